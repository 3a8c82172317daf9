// The demonstration company as scripts/run creates it: its administrator
// logs in, issues an invoice through the invoice window with a product in
// stock and a service, and the register exports it as an e-invoice the tax
// authority's rules accept, with no set-up in between.
#include "support/firmatest.h"

#include "app/principal.h"
#include "common/utility.h"
#include "invoicing/comenziFactura.h"
#include "invoicing/factServVechi.h"
#include "invoicing/facturaServ.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "support/scripteddialogs.h"
#include "support/validareEFactura.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Loads db/demo/demo.sql the way scripts/run does: psql, one transaction,
// the administrator's name as a variable.
QString incarcaDemonstratia(const QString &baza, const QString &administrator)
{
    // The settings come from the shared test server, so the script is loaded into the same server
    // the company database was created on.
    const testsupport::Server &s = testsupport::Server::get();
    QProcess psql;
    QProcessEnvironment mediu = QProcessEnvironment::systemEnvironment();
    // psql reads the password from PGPASSWORD, so it does not stop to prompt for one; the rest of
    // the environment is passed on because psql is found through PATH.
    mediu.insert(QStringLiteral("PGPASSWORD"), s.adminPassword);
    psql.setProcessEnvironment(mediu);
    // psql writes its errors to the error channel; merging it into the output lets one readAll
    // return the reason of a failure.
    psql.setProcessChannelMode(QProcess::MergedChannels);
    // Without ON_ERROR_STOP psql goes on after a failed statement and still ends with code 0.
    // Together with the single transaction, a script that fails leaves nothing behind and is
    // reported; -X keeps the user's own psqlrc out of the run.
    psql.start(QStringLiteral("psql"),
               {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                QStringLiteral("--single-transaction"), QStringLiteral("-v"), QStringLiteral("admin=") + administrator,
                QStringLiteral("-h"), s.host, QStringLiteral("-p"), s.port, QStringLiteral("-U"), s.adminUser,
                QStringLiteral("-d"), baza, QStringLiteral("-f"),
                QStringLiteral(MERIVALTO_SOURCE_DIR "/db/demo/demo.sql")});
    // waitForFinished is false both when psql could not start and when a minute passes, so the
    // exit code is read only after a real end.
    if (!psql.waitForFinished(60000) || psql.exitCode() != 0)
        return QStringLiteral("psql failed: ") + QString::fromLocal8Bit(psql.readAll());
    // An empty string means the script was loaded; otherwise the caller gets the text to show.
    return QString();
}

} // namespace

TEST(Demonstratie, TheDemonstrationCompanyIssuesAndExportsAValidEInvoiceWithoutSetUp)
{
    MERIVALTO_CERE_VALIDATOR_EFACTURA();
    FirmaTest firma;
    RolTest rol;
    const QString eroare = incarcaDemonstratia(firma.company.name(), rol.nume);
    ASSERT_TRUE(eroare.isEmpty()) << eroare.toStdString();

    QTemporaryDir lucru;
    ASSERT_TRUE(lucru.isValid());
    // The current directory belongs to the whole process, so the old one is kept to be put back at
    // the end.
    const QString dosarVechi = QDir::currentPath();
    // This must come before the copy, whose target is a bare file name and so lands in the
    // temporary folder.
    QDir::setCurrent(lucru.path());
    // The template scripts/run puts beside the program, under this company's code.
    ASSERT_TRUE(QFile::copy(QStringLiteral(MERIVALTO_SOURCE_DIR "/db/demo/UBI_Invoice_12345678.xml"),
                            QStringLiteral("UBI_Invoice_") + firma.cod + QStringLiteral(".xml")));

    TprincipalFM *p = principalFM();
    // The list has to be filled before the company's code can be looked up in it.
    p->incarcaFirme();
    p->bazaCB->setCurrentIndex(p->bazaCB->findText(firma.cod));
    autentifica(rol.nume, rol.parola);
    ASSERT_TRUE(p->esteConectat);
    EXPECT_EQ(p->nivelDrept, 0);
    // The export goes to the folder the login chose; here, one of the test's.
    const QString iesire = lucru.filePath(QStringLiteral("efactura"));
    QDir().mkpath(iesire);
    // Login itself writes a folder into row 4, so an update made before it could be lost.
    firma.company.exec(QStringLiteral("UPDATE edisetari SET valoaresetareedi = :p WHERE idsetareedi = 4"),
                       {{QStringLiteral("p"), iesire}});

    // The command run by name below has to be wired to its window first.
    leagaComenziFactura();
    TfacturaServFM *w = facturaServFM();
    int tiparite = 0;
    // The printing step is replaced by a counter, which must end at 1: one saved invoice, printed
    // once.
    w->tiparesteFacturaSalvata = [&](int, int) { ++tiparite; };
    testsupport::ScriptedDialogs dialoguri; // any message or question fails the test
    bool aratata = false;
    // The hook stands in for the operator while the window is modal: the whole sale is played
    // inside it, and executaComanda returns only afterwards. For another dialog it returns 0,
    // which is QDialog::Rejected.
    testsupport::ModalHookGuard hook([&](QDialog *d) {
        if (d != w)
            return 0;
        // If the hook never saw the window, the checks in it would be skipped silently; this flag
        // turns that into a failure.
        aratata = true;
        w->show();
        w->Edit1->setText(QStringLiteral("alfa"));
        w->afiseazaBBClick();
        EXPECT_EQ(w->firmaLL->text().toStdString(), "CLIENT ALFA SRL");
        const struct
        {
            const char *cod, *cantitate;
        } linii[] = {{"P001", "10"}, {"S001", "2"}};
        for (const auto &l : linii) {
            w->codReperEB->setText(QLatin1String(l.cod));
            // The exit handler is called by hand because setting the text moves no focus.
            w->codReperEBExit();
            w->cantEB->setText(QLatin1String(l.cantitate));
            w->adaugaBBClick();
        }
        EXPECT_EQ(w->numarLinii(), 2);
        // 250 + 300 without VAT, 21% VAT.
        EXPECT_EQ(w->totalFactEB->text().toStdString(), "665,50");
        w->numeDelegEB->setText(QStringLiteral("Ionescu Dan"));
        w->serieBuletinEB->setText(QStringLiteral("CJ"));
        w->nrBuletinEB->setText(QStringLiteral("123456"));
        // Paid by payment order.
        EXPECT_TRUE(w->DBLookupComboBox1->setKeyValue(QStringLiteral("3")));
        w->ok1CB->click();
        w->salveazaBB->click();
        w->close();
        return 0;
    });
    p->executaComanda(QStringLiteral("EmiteFacturafaraavize1"));
    ASSERT_TRUE(aratata);
    dialoguri.verify();
    EXPECT_EQ(tiparite, 1);
    EXPECT_EQ(firma.company.scalar(QStringLiteral("SELECT nrfactura FROM factura")).toStdString(), "DMF1");
    // The goods left the warehouse; the service has no stock.
    EXPECT_EQ(firma.company.scalar(QStringLiteral("SELECT CAST(sum(m.cantitate) AS integer) FROM miscare m "
                                                  "JOIN nomenclator n USING (idreper) WHERE n.cod = 'P001'")),
              QStringLiteral("190"));

    TfsVechiFM *r = fsVechiFM();
    // A day on each side of today keeps the invoice in the range even if midnight passes between
    // saving and listing.
    r->delaEB->setText(QDate::currentDate().addDays(-1).toString(QStringLiteral("dd.MM.yyyy")));
    r->panalaEB->setText(QDate::currentDate().addDays(1).toString(QStringLiteral("dd.MM.yyyy")));
    r->facturiFaraAvizeCB->setChecked(true);
    r->construiesteSqlLista();
    r->BitBtn2Click();
    ASSERT_EQ(r->fsVechiQ->recordCount(), 1);
    // The result is a report line, "- " followed by the file's path; mid(2) below cuts those two
    // characters to get the path alone.
    const QString linie = r->scrieFacturaUBL();
    ASSERT_TRUE(linie.startsWith(QStringLiteral("- ") + iesire)) << linie.toStdString();
    MERIVALTO_CERE_VALIDATOR_EFACTURA();
    const QStringList verdicte = testsupport::valideazaEFacturi({linie.mid(2)});
    // There is one verdict for the one file, and an empty verdict means the rules found nothing to
    // object to.
    EXPECT_EQ(verdicte, QStringList{QString()}) << verdicte.join(QLatin1Char('\n')).toStdString();

    // The process leaves the temporary folder before its destructor deletes it at the end of the
    // test.
    QDir::setCurrent(dosarVechi);
    platform::ui::destroyAllInstances();
}
