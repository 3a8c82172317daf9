/*
 * Declares a form that pairs each current label value with an editable new one, apart from the new
 * reference price, which is calculated. The unit list has its own query, opened on request.
 */
#pragma once

#include "platform/ui/form.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace platform {
class Query;
}
namespace platform::ui {
class LookupCombo;
}

// The label text of a product and its package and reference quantities; the
// reference price is shown, never stored.
class TmodifEtichetaReperFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TmodifEtichetaReperFM(QWidget *parent = nullptr);
    ~TmodifEtichetaReperFM() override;

    // Both ids come from the opener: idDenReper selects the row with the label text, idReper the
    // row with the quantities and the unit.
    int idDenReper = 0;
    int idReper = 0;

    QLineEdit *codEB;
    QLineEdit *denEB;
    QPlainTextEdit *etichetaMM;
    QLineEdit *cantPachetEB;
    QLineEdit *cantReferintaEB;
    QLineEdit *umReferintaEB;
    QLineEdit *pretReferintaEB;
    QLineEdit *pretEB;
    QRadioButton *cuTvaRB;
    QRadioButton *faraTvaRB;
    QPlainTextEdit *etichetaNouaMM;
    QLineEdit *cantPachetNouaEB;
    QLineEdit *cantReferintaNouaEB;
    platform::ui::LookupCombo *umReferintaNouaDBLCB;
    QLineEdit *pretReferintaNouaEB;
    QPushButton *modifBB;
    QPushButton *iesireBB;
    platform::Query *umReferintaQ;

    // Call before showing the form; the constructor does not load the units.
    void deschideUM();
    void recalculeazaPretReferinta();
    void modifBBClick();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;
};

TmodifEtichetaReperFM *modifEtichetaReperFM();
