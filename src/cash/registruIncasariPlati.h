#pragma once

#include "platform/ui/form.h"

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class ListView;
class LookupCombo;
}

// "Registrul de Incasari Plati": the cash and the bank collections and
// payments of a period in one currency, in four value columns, between the
// balance before the first day with movements and the balance up to the last
// one (both counted from the first of January of their year), with the
// period's totals.
class TregistruIncasariPlatiFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TregistruIncasariPlatiFM(QWidget *parent = nullptr);
    ~TregistruIncasariPlatiFM() override;

    // Columns of the list (the caption, column 0, holds the source id).
    static constexpr int colData = 1;
    static constexpr int colDocument = 2;
    static constexpr int colSeria = 3;
    static constexpr int colExplicatii = 4;
    static constexpr int colFirma = 5;
    static constexpr int colIncasareNumerar = 6;
    static constexpr int colIncasareBanca = 7;
    static constexpr int colPlataNumerar = 8;
    static constexpr int colPlataBanca = 9;
    static constexpr int colMoneda = 10;
    static constexpr int colCursSchimb = 11;
    static constexpr int colEchivalentRon = 12;
    static constexpr int colCasa = 13;
    static constexpr int colDeUnde = 14;

    QString monedaLaIntrare;

    platform::Query *valutaQR = nullptr;
    QLineEdit *dataStartEB = nullptr;
    QLineEdit *dataFinalEB = nullptr;
    platform::ui::LookupCombo *valutaDBLCB = nullptr;
    QPushButton *afiseazaBB = nullptr;
    platform::ui::ListView *ListView1 = nullptr;
    QPushButton *genereazaBB = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *iesireBB = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *N1 = nullptr;

    void afiseazaBBClick();
    void calculeazaSoldLaData(const QString &data, const QString &sufix);
    void adaugaLiniiSold(const QString &data);
    void adaugaLiniiTotalPerioada(double incasari, double plati, double incasariNumerar, double platiNumerar,
                                  double incasariBanca, double platiBanca);
    void valutaDBLCBEnter();
    void valutaDBLCBCloseUp();
    void ListView1Click();
    void N1Click();
    void BitBtn2Click();
    bool completeazaTabelaRaport();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    void alegeData(QLineEdit *camp);
};

TregistruIncasariPlatiFM *registruIncasariPlatiFM();
