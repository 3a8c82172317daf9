#pragma once

// A company with its queue, a stand-in of the tax authority's servers the
// company's settings point at, a private key folder for the protected
// secrets and a private folder and port for the local connector.
#include "standInAnaf.h"
#include "support/fixturaNomenclator.h"

#include "app/principal.h"
#include "connector/serverConector.h"
#include "connector/vireltum.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/sys/localservice.h"
#include "platform/sys/secret.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPixmap>
#include <QWidget>
#include <QTcpServer>
#include <QTemporaryDir>

#include <memory>
#include <thread>

// With MERIVALTO_ECRANE naming a folder, the window is saved there as a
// picture (used for the documentation).
inline void fotografiaza(QWidget *fereastra, const char *nume)
{
    // An unset and an empty variable both give an empty string, so ordinary runs take no picture.
    const QString dosar = qEnvironmentVariable("MERIVALTO_ECRANE");
    if (dosar.isEmpty())
        return;
    // Pending layout and paint events run before the grab, or the picture could show the window in
    // an earlier state.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // Saving does not create the folder, so it must exist: "lista" with /tmp/x gives
    // /tmp/x/lista.png.
    fereastra->grab().save(dosar + QLatin1Char('/') + QLatin1String(nume) + QStringLiteral(".png"));
}

class AnafTest : public NomenclatorTest
{
protected:
    void SetUp() override
    {
        NomenclatorTest::SetUp();
        qputenv("MERIVALTO_SECRET_DIR", QFile::encodeName(dosar.filePath(QStringLiteral("chei"))));
        qputenv("MERIVALTO_CONECTOR_DIR", QFile::encodeName(dosar.filePath(QStringLiteral("conector"))));
        qputenv("MERIVALTO_CONECTOR_PORT", QByteArray::number(portLiber()));
        // The first item added to an empty combo becomes the current one. The same code is given
        // to conector() and to the server's parameters; change all three together.
        principalFM()->bazaCB->clear();
        principalFM()->bazaCB->addItem(QStringLiteral("12345678"));
        seteaza(131, stand.adresa());
        seteaza(132, stand.adresa() + QStringLiteral("/prod/FCTEL/rest"));
        seteaza(134, stand.adresa() + QStringLiteral("/prod/ETRANSPORT/ws/v1"));
        seteaza(141, stand.fisierCertificat());
        seteaza(142, QStringLiteral("2"));
        company.connect(bdConector);
    }
    void TearDown() override
    {
        // The thread stops before its connection and company go away, and bdConector closes before
        // the base dismantles the company.
        opresteServer();
        bdConector.close();
        NomenclatorTest::TearDown();
        // The environment belongs to the whole process: a later test would otherwise inherit the
        // path of a deleted folder.
        for (const char *v : {"MERIVALTO_SECRET_DIR", "MERIVALTO_CONECTOR_DIR", "MERIVALTO_CONECTOR_PORT"})
            qunsetenv(v);
    }

    // Port 0 lets the system choose a free port. The socket closes when s goes out of scope, which
    // leaves the number for the connector to bind.
    static int portLiber()
    {
        QTcpServer s;
        s.listen(QHostAddress::LocalHost, 0);
        return s.serverPort();
    }

    // An UPDATE that matches no row changes nothing, so the id must already be in setarialtele.
    void seteaza(int id, const QString &valoare)
    {
        company.exec(QStringLiteral("UPDATE setarialtele SET valoarecurenta = :v WHERE idsetarialtele = :id"),
                     {{"v", valoare}, {"id", id}});
    }

    // EXPECT is used because ASSERT cannot stand in a function that returns a value; after a
    // failure the test is marked failed but goes on.
    static QString protejeaza(const QString &clar)
    {
        QString stocat;
        EXPECT_TRUE(platform::sys::encryptSecret(clar, &stocat));
        return stocat;
    }

    // The configuration of the stand-in's client, its secret protected as the settings window keeps it.
    void configurare(const QString &serviciu = QStringLiteral("E-Factura"))
    {
        company.insertRow(QStringLiteral("anaf_config"),
                          {{"denumire_aplicatie", "Merivalto"}, {"callback_url", stand.redirectUri},
                           {"client_id", stand.clientId}, {"client_secret", protejeaza(stand.clientSecret)},
                           {"serviciu", serviciu}});
    }

    // A token of the service as the connector stores it: issued `zile` days
    // ago (update_at) and valid `secunde` from then.
    void token(const QString &acces, int zile = 0, qint64 secunde = 7776000,
               const QString &serviciu = QStringLiteral("E-Factura"))
    {
        // The default 7776000 seconds are 90 days: with zile = 89 one day is left, with zile = 91
        // the token ended a day ago.
        company.exec(QStringLiteral("INSERT INTO anaf_token (aplicatia, serviciu, client_id, client_secret, callback_url, "
                                    "access_token, refresh_token, token_type, created_on, update_at, expires_in) VALUES "
                                    "(:s, :s, :c, :sec, :cb, :a, :r, 'Bearer', now() - make_interval(days => :z), "
                                    "now() - make_interval(days => :z), :e)"),
                     {{"s", serviciu}, {"c", stand.clientId}, {"sec", protejeaza(stand.clientSecret)},
                      {"cb", stand.redirectUri}, {"a", protejeaza(acces)}, {"r", protejeaza(QStringLiteral("reinnoire-0"))},
                      {"z", zile}, {"e", secunde}});
        QMutexLocker blocare(&stand.mutex);
        stand.tokenCurent = acces;
        stand.refreshCurent = QStringLiteral("reinnoire-0");
    }

    // An e-invoice in the upload queue, queued today.
    int coada(const QString &numar, const QString &cif = QStringLiteral("RO999"))
    {
        // The number is escaped, so one holding & or < still gives well-formed XML.
        const QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Invoice "
                                           "xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\" "
                                           "xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:"
                                           "CommonBasicComponents-2\"><cbc:ID>%1</cbc:ID></Invoice>")
                                .arg(numar.toHtmlEscaped());
        return company
            .insertRow(QStringLiteral("anaf_efactura"),
                       {{"nr_factura", numar}, {"data_factura", "2026-12-17"}, {"cif_beneficiar", cif},
                        {"den_beneficiar", QString(QStringLiteral("CLIENT ") + numar)}, {"filename", QString(numar + QStringLiteral(".xml"))}, {"file_content", xml}},
                       "id")
            .toInt();
    }

    // The column name is joined into the SQL text, so pass only names written in the test. The
    // cast lets a column of another type be compared as text, and '<null>' tells a null from an
    // empty string.
    QString rand(int id, const QString &coloana)
    {
        return company.scalar(QStringLiteral("SELECT COALESCE(") + coloana
                                  + QStringLiteral("::text, '<null>') FROM anaf_efactura WHERE id = :id"),
                              {{"id", id}});
    }

    // The error texts of the row's audit, newest last.
    QString erori(int id)
    {
        // ctid orders rows that share a created_date. A null message counts as empty, so its
        // separator stays: an entry without text followed by "x" gives " | x".
        return company.scalar(QStringLiteral("SELECT string_agg(COALESCE(error_message, ''), ' | ' ORDER BY "
                                             "created_date, ctid) FROM anaf_efactura_audit WHERE id_anaf_efactura = :id"),
                              {{"id", id}});
    }

    vireltum::Conector conector() { return vireltum::Conector(bdConector, QStringLiteral("12345678")); }

    // The connector's HTTPS server, in this process, on the test's port.
    void pornesteServer()
    {
        QString eroare;
        // The certificate and key are made first, because the parameters below carry only their
        // file names.
        ASSERT_TRUE(vireltum::asiguraCertificat(platform::sys::connectorCertificateFile(),
                                                platform::sys::connectorKeyFile(), &eroare));
        vireltum::ParametriServer p;
        p.sursaDate = company.dataSource();
        p.utilizator = testsupport::Server::get().adminUser;
        p.parola = testsupport::Server::get().adminPassword;
        p.cif = QStringLiteral("12345678");
        p.port = platform::sys::connectorPort();
        p.fisierCertificat = platform::sys::connectorCertificateFile();
        p.fisierCheie = platform::sys::connectorKeyFile();
        server = std::make_unique<vireltum::ServerConector>(p);
        // Binding is done on the test's thread, so its failure is reported here; only the serving
        // loop moves to the other thread.
        ASSERT_TRUE(server->leaga(&eroare)) << eroare.toStdString();
        fir = std::thread([this] { server->ruleaza(); });
    }
    // Does nothing when no server was started, which lets TearDown call it for every test. The
    // object is released only after the join, since the thread runs inside it.
    void opresteServer()
    {
        if (!server)
            return;
        server->opreste();
        fir.join();
        server.reset();
    }

    QTemporaryDir dosar;
    StandInAnaf stand;
    platform::Database bdConector{QStringLiteral("conector-test")};
    std::unique_ptr<vireltum::ServerConector> server;
    // A std::thread destroyed while still joinable ends the program, so it must be joined before
    // the fixture goes.
    std::thread fir;
};
