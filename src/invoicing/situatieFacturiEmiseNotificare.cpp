// Balance reminders by e-mail from the collection situation: one message per
// partner to its contacts that asked for balance notices, or one message with
// the whole list to a typed address, then a report to the sender.
#include "invoicing/situatieFacturiEmise.h"

#include "app/principal.h"
#include "common/sendEmail1.h"
#include "common/situatieEmailuriTrimise.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/net/smtp.h"
#include "platform/ui/dialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

using platform::ui::Icon;

namespace {

// The invoice line of a situation row.
QString linieFactura(const platform::Query &q, int r)
{
    // Values are read by row index, so the caller can walk the rows and look ahead without moving
    // the query's current record.
    auto t = [&](const char *c) { return q.fieldAt(r, q.fieldIndex(QLatin1String(c))).asString().trimmed(); };
    auto n = [&](const char *c) {
        return utilityFM()->formateazaNumarGeneral(q.fieldAt(r, q.fieldIndex(QLatin1String(c))).asFloat());
    };
    return t("nrfactura") + QStringLiteral(" din ") + t("datafactura") + QStringLiteral(" in valoare de ") + n("valoare")
        + t("codvaluta") + QStringLiteral(" din care achitat ") + n("valoareplata") + QStringLiteral(" Rest plata ")
        + n("restplata") + t("codvaluta") + QStringLiteral(" scadenta la data ") + t("datascadenta");
}

QString suma(double valoare)
{
    return TutilityFM::formateazaValoare(valoare, 3);
}

} // namespace

// Ticking the box fills the panel from the stored mail configuration. The user may then change the
// boxes, and trimiteNotificareBBClick sends with what they hold; from the configuration itself it
// reads just usessl.
void TsituatieFacturiEmiseFM::trimiteNotificareCBClick()
{
    const bool arata = trimiteNotificareCB->isChecked();
    panelNotificare->setVisible(arata);
    if (!arata) {
        frazaEmailConfigQ->close();
        return;
    }
    // Closing first makes the open read the configuration again instead of keeping an older
    // result.
    frazaEmailConfigQ->close();
    frazaEmailConfigQ->open();
    auto t = [this](const char *c) {
        // Without a configuration row the boxes are emptied rather than read from a missing
        // record.
        return frazaEmailConfigQ->isEmpty() ? QString() : frazaEmailConfigQ->field(QLatin1String(c)).asString().trimmed();
    };
    persoanaFromEB->setText(t("name"));
    emailFromEB->setText(t("fromemail"));
    userEB->setText(t("username"));
    // The stored password is never copied into the window: an empty box makes
    // the sending routine use the account's own.
    passEB->clear();
    emailreplytoEB->setText(t("emailreplyto"));
    emailccEB->setText(t("emailcc"));
}

void TsituatieFacturiEmiseFM::emailToEBChange()
{
    const QString text = emailToEB->text().trimmed();
    const int aron = text.indexOf(QLatin1Char('@')) + 1;
    const int punct = text.indexOf(QLatin1Char('.')) + 1;
    const bool adresa = !text.isEmpty() && aron >= 3 && punct >= 6;
    notificareDoarLaClientRB->setText(adresa ? QStringLiteral("La ") + emailToEB->text() : QStringLiteral("-"));
    notificareDoarLaClientRB->setChecked(adresa);
    notificareLaToataListaRB->setChecked(!adresa);
}

// Connects once, sends the messages over that connection, then reports to the sender. The address
// typed in emailToEB chooses the mode: if verificaAdresaEmail accepts it, the whole list goes
// there in one message, otherwise one message is built per partner.
void TsituatieFacturiEmiseFM::trimiteNotificareBBClick()
{
    TutilityFM *u = utilityFM();
    if (!frazaEmailConfigQ->isActive())
        frazaEmailConfigQ->open();
    QString raport = QStringLiteral("Au fost trimise notificari la adresele : ");
    platform::net::SmtpClient smtp;
    // A missing configuration row counts as no SSL.
    const bool ssl = !frazaEmailConfigQ->isEmpty()
        && frazaEmailConfigQ->field(QStringLiteral("usessl")).asString().trimmed() == QLatin1String("1");
    const bool conectat = ssl ? u->conecteazaSmtpSsl(smtp, userEB->text(), passEB->text())
                              : u->conecteazaSmtpFaraSsl(smtp, userEB->text(), passEB->text());
    if (!conectat)
        return;

    const QString deLa = emailFromEB->text().trimmed();
    const QString numeDeLa = persoanaFromEB->text().trimmed();
    const QString utilizator = userEB->text().trimmed();
    const QString parola = passEB->text().trimmed();
    const QString perioada = QStringLiteral("Situatie sold facturi neachitate in perioada") + delaEB->text()
        + QStringLiteral(" - ") + panalaEB->text();

    // Both branches below start a new group when idfirma differs between neighbouring rows, so
    // they depend on this order to bring a partner's rows together.
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("select * from situatieIncasariTMP order by denfirma, datafactura, nrfactura"));
    q.open();
    const int cFirma = q.fieldIndex(QStringLiteral("idfirma"));
    const int cDen = q.fieldIndex(QStringLiteral("denfirma"));
    const int cRest = q.fieldIndex(QStringLiteral("restplata"));

    if (u->verificaAdresaEmail(emailToEB->text())) {
        QStringList corp{antetMM->toPlainText(), perioada};
        double sumaFirma = 0;
        double total = 0;
        for (int r = 0; r < q.recordCount(); ++r) {
            corp << linieFactura(q, r);
            const double rest = q.fieldAt(r, cRest).asFloat();
            sumaFirma += rest;
            total += rest;
            // The last-row test comes first, so row r + 1 is not read past the end. With
            // remainders 100 and 50 for one partner and 30 for the next, the subtotals are 150 and
            // 30 and the final total 180.
            if (r + 1 == q.recordCount() || q.fieldAt(r + 1, cFirma).asInteger() != q.fieldAt(r, cFirma).asInteger()) {
                corp << QStringLiteral("----------------------------------")
                     << q.fieldAt(r, cDen).asString().trimmed() + QStringLiteral(" Total sold de achitat : ")
                            + suma(sumaFirma)
                     << QString();
                sumaFirma = 0;
            }
        }
        corp << QStringLiteral("==================================")
             << QStringLiteral("Total sold de achitat : ") + suma(total);
        // The second argument is 0 here, the partner's idfirma in the other branch and -1 for the
        // report.
        u->trimiteEmail(smtp, 0, deLa, numeDeLa, emailToEB->text().trimmed(), emailccEB->text(), emailreplytoEB->text(),
                        subiectEmailEB->text(), corp.join(QStringLiteral("\r\n")), utilizator, parola);
        raport += emailToEB->text().trimmed() + QLatin1Char(';');
    } else {
        platform::Query contacte(principalFM()->facturareDB);
        contacte.setSql(QStringLiteral("SELECT * FROM firma f LEFT JOIN firmapersoanecontact fpc on f.idfirma = fpc.idfirma "
                                       "WHERE email is not null  and notificaresold is not null AND f.idfirma = :pidfirma"));
        int r = 0;
        // The inner loop over the partner's rows advances r. Row r itself carries idFirma, so that
        // loop moves at least one row and the outer one ends.
        while (r < q.recordCount()) {
            const int idFirma = q.fieldAt(r, cFirma).asInteger();
            const QString denFirma = q.fieldAt(r, cDen).asString().trimmed();
            QStringList corp{antetMM->toPlainText(), perioada};
            // The contact query is closed before its parameter changes and reopened for this
            // partner.
            contacte.close();
            contacte.setParam(QStringLiteral("pidfirma"), idFirma);
            contacte.open();
            raport += (contacte.isEmpty() ? QString() : contacte.field(QStringLiteral("denfirma")).asString().trimmed())
                + QStringLiteral(" - ");
            QString catre;
            for (int c = 0; c < contacte.recordCount(); ++c) {
                const QString email = contacte.fieldAt(c, contacte.fieldIndex(QStringLiteral("email"))).asString();
                // The SQL only asks that notificaresold is not null; a contact becomes a recipient
                // when the value is "1" and the address passes the check.
                if (contacte.fieldAt(c, contacte.fieldIndex(QStringLiteral("notificaresold"))).asString().trimmed()
                        != QLatin1String("1")
                    || !u->verificaAdresaEmail(email))
                    continue;
                if (!catre.isEmpty())
                    catre += QStringLiteral("; ");
                catre += email;
                raport += email.trimmed() + QLatin1Char(';');
            }
            contacte.close();
            double sumaFirma = 0;
            for (; r < q.recordCount() && q.fieldAt(r, cFirma).asInteger() == idFirma; ++r) {
                corp << linieFactura(q, r);
                sumaFirma += q.fieldAt(r, cRest).asFloat();
            }
            corp << QStringLiteral("==================================")
                 << denFirma + QStringLiteral(" Total sold de achitat : ") + suma(sumaFirma);
            // With no recipient collected, the subject states that the partner has no
            // correspondence address, and the message is still handed to trimiteEmail.
            const QString subiect = catre.trimmed().isEmpty()
                ? QString(denFirma + QStringLiteral(" Nu are setat email corespondenta ") + QStringLiteral(" ") + denFirma)
                : QString(subiectEmailEB->text() + QStringLiteral(" ") + denFirma);
            u->trimiteEmail(smtp, idFirma, deLa, numeDeLa, catre, emailccEB->text(), emailreplytoEB->text(), subiect,
                            corp.join(QStringLiteral("\r\n")), utilizator, parola);
        }
    }

    // The report goes to the sender's own address, without a copy. Its result picks the closing
    // message.
    const bool trimis = u->trimiteEmail(smtp, -1, deLa, numeDeLa, deLa, QString(), emailreplytoEB->text(),
                                        QStringLiteral("Raport notificari"), raport, utilizator, parola);
    // The connection is shared by the messages above, so it is closed after the last one.
    u->deconecteazaSmtp(smtp);
    if (trimis)
        platform::ui::message(QStringLiteral("Emailurile au fost trimise cu SUCCES!\r\nVerificati in Situatie emailuri"),
                              QStringLiteral("SUCCES"), Icon::Information);
    else
        platform::ui::message(QStringLiteral("A aparut o eroare la trimiterea emailurilor!\r\nVerificati in Situatie emailuri"),
                              QStringLiteral("Mesaj atentionare"), Icon::Warning);
}
