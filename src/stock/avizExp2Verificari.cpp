// The checks of a whole delivery note before it is saved or previewed.
#include "stock/avizExp2.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// Tells the user why the note is refused, then puts the cursor in the field to correct. It stops
// nothing by itself: the caller still has to return false. Pass no focus when there is no single
// field to point at.
void refuza(const QString &text, const QString &titlu, QWidget *focus = nullptr,
            platform::ui::Icon icon = platform::ui::Icon::Information)
{
    platform::ui::ask({titlu, text, icon, platform::ui::Ok, platform::ui::Ok});
    if (focus)
        focus->setFocus();
}

// A Yes/No question with a warning icon; true for Yes.
bool intreaba(const QString &text, const QString &titlu, bool implicitDa)
{
    // implicitDa picks just the preselected button. The answer is compared with Yes, so anything
    // else the dialog returns counts as No.
    return platform::ui::ask({titlu, text, platform::ui::Icon::Warning, platform::ui::Yes | platform::ui::No,
                              implicitDa ? platform::ui::Yes : platform::ui::No})
        == platform::ui::Yes;
}

} // namespace

// Runs the checks in order and stops at the first one that fails, so the user gets one message at
// a time; true means the caller may go on. It also changes things on the way: the delivery hour
// and the series-warehouse pairs are handled before the later checks can refuse the note.
bool TavizExp2FM::verificaAvizInainteDeSalvare()
{
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    if (!verificaListareFinalizata())
        return false;
    // Without the tick the hour in the window is replaced by the server's at each run, even if a
    // later check then refuses the note.
    if (!nuModificaOraCB->isChecked())
        oraLivrareME->setText(u->citesteOraServer());
    const QString data = dataEB->text().trimmed();
    if (data.isEmpty()) {
        refuza(QStringLiteral("Nu ati completat data avizului."), QStringLiteral("Atentie"), dataEB);
        return false;
    }
    if (p->optiune184 != 0) {
        const int idSerie = serieDBLCB->keyValue().toInt();
        for (int i = 0; i < numarLinii(); ++i) {
            const int idGestiune = textLinie(i, colIdGest).trimmed().toInt();
            // Empty or non-numeric text converts to 0, so a line without a warehouse is skipped
            // instead of failing the series check.
            if (idGestiune <= 0)
                continue;
            u->adaugaSerieLaGestiune(idSerie, idGestiune);
            if (!u->verificaSerieInGestiune(idSerie, idGestiune, true)) {
                // The message counts positions from 1: the line with index 0 is reported as
                // position 1.
                refuza(QStringLiteral("Pe aviz sunt produse care nu corespund gestiunii pentru care este seria de aviz "
                                      "utilizata.\r\nProdusul din pozitia ")
                           + QString::number(i + 1) + QLatin1Char(' ') + textLinie(i, colDenumire)
                           + QStringLiteral("\r\nNu este validata corelarea intre serie aviz si gestiunea produselor "
                                            "de pe aviz. \r\nStergeti produsele care sunt din alta gestiune sau "
                                            "dezactivati optiunea de corelare serie aviz - gestiune 184 "),
                       QStringLiteral("Atentie"));
                return false;
            }
        }
    }
    // A blank note leaves here. The checks below, such as those for the firm, the product lines
    // and a number already in use, are not applied to it, so a check that must hold for blank
    // notes too belongs above this line.
    if (blancoCB->isChecked())
        return true;
    // The question comes up just when the date is not the current one. No is preselected, so a
    // hurried Enter returns to the date instead of saving under another day.
    if (!u->esteDataCurenta(data)
        && !intreaba(QStringLiteral("Data avizului difera de data calculatorului. \r\nContinuati salvarea "
                                    "documentului cu data specificata ?"),
                     QStringLiteral("Atentie"), false)) {
        dataEB->setFocus();
        return false;
    }
    const QString serieBi = serieBuletinEB->text().trimmed();
    static const QRegularExpression litere(QStringLiteral("^[A-Z]+$"));
    // An empty series passes, since the identity document is optional here. "AB" passes too, while
    // "ab" and "A1" are refused, with no choice to continue.
    if (!serieBi.isEmpty() && !litere.match(serieBuletinEB->text()).hasMatch()) {
        refuza(QStringLiteral("Seria buletinului trebuie sa contina numai litere A - Z. "), QStringLiteral("Atentie"),
               serieBuletinEB);
        return false;
    }
    if (!nrBuletinEB->text().trimmed().isEmpty()) {
        // Both questions about the number ask whether to correct it, so Yes, the preselected
        // answer, stops the save and No accepts the number as typed. "12345" raises this question;
        // "12A456" has six characters, passes it and raises the next one.
        if (nrBuletinEB->text().trimmed().size() != 6
            && intreaba(QStringLiteral("Numarul buletinului nu contine 6 cifre.\r\nCorectati datele din buletin?"),
                        QStringLiteral("Atentie"), true)) {
            nrBuletinEB->setFocus();
            return false;
        }
        bool intreg = false;
        // The converted value is dropped; what counts is the flag saying whether the text reads as
        // a whole number.
        nrBuletinEB->text().toLongLong(&intreg);
        if (!intreg
            && intreaba(QStringLiteral("Numarul buletinului este corect?\r\nTrebuie sa contina numai cifre 0 - 9.\r\n"
                                       "Corectati seria buletinului? "),
                        QStringLiteral("Atentie"), true)) {
            nrBuletinEB->setFocus();
            return false;
        }
    }
    if (ListView3->itemCount() == 0) {
        refuza(QStringLiteral("Alegeti firma "), QStringLiteral("Atentie"), alegeFirmaBB);
        return false;
    }
    if (numarLinii() == 0) {
        refuza(QStringLiteral("Avizul nu are repere specificate. "), QStringLiteral("Atentie"));
        return false;
    }
    // A transport number needs a transport type. The reverse is accepted: a type without a number
    // passes.
    if (!nrTranspEB->text().trimmed().isEmpty() && transportLCB->currentText().trimmed().isEmpty()) {
        refuza(QStringLiteral("Nu ati selectat tipul de transport."), QStringLiteral("Atentie"), nrTranspEB);
        return false;
    }
    if (avizEmisPeTeren) {
        if (nrAvizEB->text().trimmed().isEmpty()) {
            refuza(QStringLiteral("Ati intrat pentru a prelua un aviz care a fost emis pe teren.\n\nCompletati "
                                  "numarul avizului."),
                   QString(), nrAvizEB, platform::ui::Icon::Warning);
            return false;
        }
        // Stored numbers are compared as series and number joined: "AB" and "123" are looked up as
        // "AB123".
        const QString numar = serieDBLCB->currentText() + nrAvizEB->text();
        platform::Query q(p->facturareDB);
        // The same number is a duplicate only among AE documents dated in the year of this note;
        // in another year it may be used again.
        q.setSql(QStringLiteral("SELECT count(*) AS nr FROM doc WHERE tipdoc = 'AE' AND nrdoc = :pnrdoc "
                                "AND extract(year from datadoc) = extract(year from CAST(:pdata AS date))"));
        q.setParam(QStringLiteral("pnrdoc"), numar);
        q.setParam(QStringLiteral("pdata"), u->convertesteDataPentruSql(data));
        q.open();
        if (q.field(QStringLiteral("nr")).asInteger() > 0) {
            refuza(QStringLiteral("Ati intrat pentru a prelua un aviz care a fost emis pe teren.\n\nNumarul de aviz "
                                  "specificat (")
                       + numar + QStringLiteral(") deja exista."),
                   QString(), nullptr, platform::ui::Icon::Warning);
            return false;
        }
    }
    // Asked last, when nothing else can refuse the note. Yes is preselected; No goes back to the
    // tick so that the products can be taken out of stock.
    if (avizInternCB->isChecked()
        && !intreaba(QStringLiteral("ATENTIE !\r\nReperele de pe acest aviz NU VOR FI SCAZUTE din GESTIUNE!\r\nDaca "
                                    "doriti ca reperele sa fie scazute din gestiune debifati AVIZ INTERN.\r\n\r\n"
                                    "Continuati salvarea documentului?"),
                     QStringLiteral("ATENTIONARE"), true)) {
        avizInternCB->setFocus();
        return false;
    }
    return true;
}
