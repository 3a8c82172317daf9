// The login announces the tokens of both services that are about to expire.
#include "app/principal.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "support/firmatest.h"
#include "support/scripteddialogs.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace {

// Only one announcement is scripted for two tokens. E-Factura's 7776000 seconds are 90 days;
// E-Transport's token counts from 01:00 today and ends at 01:00 three days later, whatever the
// hour of the run.
TEST(LogareTokenTest, LoginAnnouncesATokenAboutToExpire)
{
    FirmaTest firma;
    firma.configureaza();
    RolTest rol;
    const QString idang = firma.company.insertRow(QStringLiteral("angajat"), {{"nume", "Popescu"}, {"prenume", "Ion"}},
                                                  QStringLiteral("idang"));
    firma.company.exec(QStringLiteral("INSERT INTO dreptprog (username, drept, idang) VALUES (:pu, 1, :pid)"),
                       {{"pu", rol.nume}, {"pid", idang.toInt()}});
    // E-Factura's token has long to go, E-Transport's ends in three days.
    firma.company.exec(QStringLiteral("INSERT INTO anaf_token (aplicatia, update_at, expires_in) VALUES "
                                      "('E-Factura', now(), 7776000), "
                                      "('E-Transport', date_trunc('day', now()) + interval '1 hour', 3 * 86400)"));
    // The companies are read and this one chosen before autentifica, which is given only the user
    // and the password.
    TprincipalFM *p = principalFM();
    p->incarcaFirme();
    p->bazaCB->setCurrentIndex(p->bazaCB->findText(firma.cod));
    {
        testsupport::ScriptedDialogs d;
        // The expected text stops before the date, which changes with the day of the run.
        d.expect(QStringLiteral("Tokenul pentru E-Transport expira la "), platform::ui::Ok, QStringLiteral("ATENTIONARE"));
        autentifica(rol.nume, rol.parola);
        EXPECT_TRUE(p->esteConectat);
    }
    platform::ui::destroyAllInstances();
}

} // namespace
