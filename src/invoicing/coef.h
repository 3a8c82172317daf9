#pragma once

#include "platform/ui/form.h"

class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
}

// "Adaugare Coeficienti la calcularea unei Facturi": the list of discount and
// surcharge coefficients (a negative percent lowers a document's value, a
// positive one raises it). The document windows attach them to their lines;
// here they are only defined and deleted. An opener reads back `idcoefAles`.
class TcoefFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TcoefFM(QWidget *parent = nullptr);
    ~TcoefFM() override;

    // The coefficient saved last, or the row current when "IESIRE" was
    // pressed; kept from one opening to the next.
    int idcoefAles = 0;

    platform::Query *coeficientiQ = nullptr;
    QLineEdit *coefEB = nullptr;
    QLineEdit *procentEB = nullptr;
    QCheckBox *faraTVACB = nullptr;
    QPushButton *salvBB = nullptr;
    QPushButton *BitBtn2 = nullptr;
    platform::ui::DbGrid *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;

    void procentEBKeyPress(QChar &tasta);
    void salvBBClick();
    void BitBtn2Click();
    void Stergecoeficientdinlistadacanuafostutilizatincalcululniciuneifacturi1Click();

protected:
    void FormShow() override;
    void FormActivate() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    void redeschideLista(int idcoef);
};

TcoefFM *coefFM();
