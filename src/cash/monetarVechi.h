#pragma once

#include "platform/ui/form.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
class LookupCombo;
}

// "Lista Monetarelor Emise": the daily takings documents of a period, for one
// cash desk or all; a document is deleted, put into or out of the cash book,
// or previewed, and the list goes to a spreadsheet.
class TmonetarVechiFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TmonetarVechiFM(QWidget *parent = nullptr);
    ~TmonetarVechiFM() override;

    // Position of the "Reg.Casa" column.
    static constexpr int colRegCasa = 6;

    int optiuneCasierii = 0;

    platform::Query *monetarVechiQ = nullptr;
    platform::Query *casierieQ = nullptr;

    QLineEdit *delaEB = nullptr;
    QLineEdit *panalaEB = nullptr;
    QPushButton *afiseazaBB = nullptr;
    QLabel *casierieLL = nullptr;
    platform::ui::LookupCombo *casierieDBLCB = nullptr;
    QCheckBox *casierieCB = nullptr;
    platform::ui::DbGrid *DBGrid1 = nullptr;
    QRadioButton *a41RB = nullptr;
    QRadioButton *a42RB = nullptr;
    QPushButton *vizualizBB = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *iesireBB = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *stergeMonetarulSelectatMI = nullptr;
    QAction *NUadaugamonetarulinRegistrudeCasa1 = nullptr;
    QAction *AdaugamonetarulinRegistruldeCasa1 = nullptr;

    void afiseazaBBClick();
    void perioadaSchimbata();
    void vizualizBBClick();
    void stergeMonetarulSelectatMIClick();
    void seteazaInRegistrulDeCasa(bool inRegistru);
    void bcVechiDSDataChange();
    void BitBtn1Click();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    void alegeData(QLineEdit *camp);
    void arataCasieriile(bool vizibile);
    void deschideCasieriile();
    int idSelectat() const;
    void arataColoanaRegCasa(bool vizibila);
    bool coloanaRegCasaVizibila = false;
};

TmonetarVechiFM *monetarVechiFM();
