// The till's keyboard: function keys jump to the paid amounts, change the
// payment mode and emit the receipt from whichever field has the focus; the
// amount fields take digits only.

#include "fiscal/cmEmiteBonFiscal.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The key codes the save tells apart (F5, F6, F10) and the others of the key map.
int codTasta(int tastaQt)
{
    if (tastaQt >= Qt::Key_F1 && tastaQt <= Qt::Key_F12)
        return 112 + (tastaQt - Qt::Key_F1);
    switch (tastaQt) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Equal:
        return 187;
    default:
        return tastaQt;
    }
}

enum : int { F1 = 112, F2 = 113, F3 = 114, F5 = 116, F6 = 117, F8 = 119, F9 = 120, F10 = 121, F12 = 123, Egal = 187,
             Jos = 40 };

} // namespace

void TcmEmiteBonFiscalFM::conecteazaTaste()
{
    for (QWidget *w : std::initializer_list<QWidget *>{codReperEB, descrServEB, ListView2, DBLookupComboBox1,
                                                       DBLookupComboBox2, DBLookupComboBox3, sumaIncasataEB1,
                                                       sumaIncasataEB2, sumaIncasataEB3, restDePlataEB})
        onKeyDown(w, [this, w](int tasta, Qt::KeyboardModifiers m) {
            // Ctrl+F in the code or description field: the catalogue picker, as Down.
            if (tasta == Qt::Key_F && (m & Qt::ControlModifier) && (w == codReperEB || w == descrServEB))
                tasta = Qt::Key_Down;
            return tastaCamp(w, codTasta(tasta));
        });

    // Amounts: digits, backspace, "," and "-"; "." becomes ",".
    for (int n = 1; n <= 3; ++n)
        onKeyPress(sumaIncasata(n), [](QChar &c) {
            if (c == QLatin1Char('.'))
                c = QLatin1Char(',');
            if (c.isDigit() || c == QLatin1Char(',') || c == QLatin1Char('-') || c == QChar(8))
                return;
            platform::ui::message(QStringLiteral("Accepta numai CIFRE !"));
            c = QChar();
        });
    onKeyPress(numarFacturaEB, [](QChar &c) {
        if (c.isDigit() || c == QChar(8))
            return;
        platform::ui::message(QStringLiteral("Numarul accepta numai CIFRE !"));
        c = QChar();
    });
}

bool TcmEmiteBonFiscalFM::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    Q_UNUSED(modifiers);
    return tastaCamp(focusWidget(), codTasta(key));
}

// The key map: true when the key was taken (swallowed).
bool TcmEmiteBonFiscalFM::tastaCamp(QWidget *w, int tasta)
{
    TprincipalFM *p = principalFM();
    if (w == codReperEB)
        ultimaTastaApasata = tasta;
    const bool suma23 = w == sumaIncasataEB2 || w == sumaIncasataEB3;
    const bool combo23 = w == DBLookupComboBox2 || w == DBLookupComboBox3;
    const bool cuTasteSuma = w == codReperEB || w == descrServEB || w == ListView2 || w == DBLookupComboBox1 ||
                             w == sumaIncasataEB1 || w == restDePlataEB || suma23 || combo23;
    if (!cuTasteSuma)
        return false;
    // F9: with sale in fractions (option 91) the code and name fields toggle
    // the fraction display; everywhere else it prints the department ticket.
    if (tasta == F9 && p->optiune91 && (w == codReperEB || w == descrServEB)) {
        afiseazaFractieCB->click();
        return true;
    }
    if (tasta == F9) {
        tiparesteBonImprimantaDepartament();
        return true;
    }

    if (tasta == F1 || tasta == F2 || tasta == F3) {
        ultimaTastaApasata = tasta;
        sumaIncasata(tasta - F1 + 1)->setFocus();
        return true;
    }
    if (tasta == F8) {
        if (w == sumaIncasataEB2 || w == DBLookupComboBox2)
            urmatorulModPlata(2);
        else if (w == sumaIncasataEB3 || w == DBLookupComboBox3)
            urmatorulModPlata(3);
        else
            urmatorulModPlata(1);
        return true;
    }
    const bool emitere = tasta == F5 || tasta == F6 || tasta == F10 || tasta == F12;
    const bool egalEmite = tasta == Egal && (w == codReperEB || w == ListView2 || w == DBLookupComboBox1);
    if (emitere || egalEmite) {
        ultimaTastaApasata = tasta;
        emiteBonDinTastatura();
        return true;
    }
    if (tasta == Jos && (w == codReperEB || w == descrServEB)) {
        // The picker searches by code from the code field, by name from the description.
        deschideAlegereProdus(w == descrServEB, w == descrServEB ? descrServEB->text() : codReperEB->text());
        return true;
    }
    if (w == codReperEB && tasta == 13) {
        if (descrServEB->text().trimmed().isEmpty() && codReperEB->text().trimmed().isEmpty()) {
            descrServEB->setFocus();
        } else if (!p->optiune45 || nuCompletaPretulCB->isChecked()) {
            cantEB->setFocus();
        } else if (!nuCompletaAutomatCantitateaCB->isHidden() && !nuCompletaAutomatCantitateaCB->isChecked()) {
            if (cantEB->text().trimmed().isEmpty())
                cantEB->setText(QStringLiteral("1"));
            adaugaBB->setFocus(); // leaving the code field looks the product up
        } else {
            cantEB->setFocus();
        }
        return true;
    }
    if (w == ListView2 && tasta == 46) {
        stergeLinieSelectata();
        return true;
    }
    if (tasta == 13 && (w == sumaIncasataEB1 || suma23)) {
        if (w == sumaIncasataEB1)
            sumaIncasataEB2->setFocus();
        else if (w == sumaIncasataEB2)
            sumaIncasataEB3->setFocus();
        else
            ok1CB->setFocus();
        return true;
    }
    return false;
}

void TcmEmiteBonFiscalFM::urmatorulModPlata(int k)
{
    platform::Query *q = modPlataQ(k);
    if (q->isEmpty())
        return;
    const QString curent = comboModPlata(k)->keyValue();
    if (curent.isEmpty() || !q->locate(QStringLiteral("idcmmodplatabf"), curent)) {
        q->first();
    } else {
        q->next();
        if (q->eof())
            q->first();
    }
    comboModPlata(k)->setKeyValue(q->field(QStringLiteral("idcmmodplatabf")).asString());
}

void TcmEmiteBonFiscalFM::emiteBonDinTastatura()
{
    TprincipalFM *p = principalFM();
    const int tasta = ultimaTastaApasata;
    salveazaFaraBonFiscalCB->setChecked(tasta == F5 && p->optiune116);
    emiteDoarBonFiscalCB->setChecked(tasta == F6 && p->optiune117);
    if ((tasta == F5 && !p->optiune116) || (tasta == F6 && !p->optiune117)) {
        ultimaTastaApasata = 0;
        return;
    }
    // Leaving the code field for the save still looks up what was typed there.
    if (focusWidget() == codReperEB && !codReperEB->text().trimmed().isEmpty())
        codReperEBExit();
    ok1CB->setChecked(true);
    ok1CBClick();
    if (ok1CB->isChecked() && salveazaBB->isEnabled())
        salveazaBBClick();
    ultimaTastaApasata = 0;
    codReperEB->clear();
    if (p->optiune45)
        codReperEB->setFocus();
    else
        descrServEB->setFocus();
}
