// The invoice for the mobile printer from the invoice window's save (option
// 155) and from the register of issued invoices (Ctrl+I).

#include "invoicing/facturaCompusaFixtura.h"

#include "app/principal.h"
#include "fiscal/imprimantaMobila.h"
#include "invoicing/factServVechi.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

// Drives the real windows and then reads what printing left behind: factura.txt in the printer
// folder and the rows of logimprimantamobila. SetUp points the shared folder setting at a
// temporary directory and puts a script there that just succeeds, so no printer is needed. Option
// 155 decides whether a save prints, so the test switches it on around one save and off again.
// TearDown puts back both the option and the folder for the tests that follow.
class ImprimantaMobilaFacturaTest : public FacturaCompusaTest
{
protected:
    void SetUp() override
    {
        FacturaCompusaTest::SetUp();
        principalFM()->optiune159 = 1;
        // dosarImprimantaMobila() hands out a reference to a shared setting, so the old value has
        // to be kept before the next line overwrites it.
        dosarInainte = dosarImprimantaMobila();
        dosarImprimantaMobila() = dosar.filePath(QStringLiteral("imprimantaMobila"));
        QDir().mkpath(dosarImprimantaMobila() + QStringLiteral("/log"));
        QFile s(dosarImprimantaMobila() + QStringLiteral("/tiparesteFactura.bat"));
        ASSERT_TRUE(s.open(QIODevice::WriteOnly));
        s.write("exit 0\n");
    }
    void TearDown() override
    {
        principalFM()->optiune155 = 0;
        dosarImprimantaMobila() = dosarInainte;
        FacturaCompusaTest::TearDown();
    }
    static QByteArray tiparit()
    {
        QFile f(dosarImprimantaMobila() + QStringLiteral("/factura.txt"));
        // A file that cannot be opened reads as empty, which lets the test use isEmpty() for
        // "nothing was printed".
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString jurnal()
    {
        // Sorted by document id, not by the time of printing, so a later print of an older invoice
        // comes first in the result.
        return company.scalar(QStringLiteral("SELECT string_agg(tipdoc || iddoc, ';' ORDER BY iddoc) FROM logimprimantamobila"));
    }

    QTemporaryDir dosar;
    QString dosarInainte;
};

TEST_F(ImprimantaMobilaFacturaTest, InvoiceWindowSaveAndRegisterPrint)
{
    FacturaCompusa c;
    c.numar = QStringLiteral("FSM7");
    c.idFirma = idFirma;
    c.linii = {LinieCompusa(QStringLiteral("Consultanta"), QStringLiteral("2"), QStringLiteral("50"))};
    const int fara = salveaza(c);
    EXPECT_TRUE(tiparit().isEmpty()) << "printed without option 155";

    principalFM()->optiune155 = 1;
    c.numar = QStringLiteral("FSM8");
    const int cu = salveaza(c);
    principalFM()->optiune155 = 0;
    const QString idDoc = company.scalar("SELECT iddoc FROM doc_factura WHERE idfactura = :i", {{"i", cu}});
    EXPECT_TRUE(tiparit().contains("FSM8/")) << tiparit().constData();
    EXPECT_TRUE(tiparit().contains("1. Consultanta\r\n2 BUC X 50 = 100"));
    EXPECT_EQ(jurnal(), QStringLiteral("F") + idDoc);

    // The register prints its selected row: the first invoice.
    principalFM()->optiune7 = 0;
    principalFM()->optiune131 = 0;
    TfsVechiFM *w = fsVechiFM();
    w->delaEB->setText(azi);
    w->panalaEB->setText(azi);
    w->construiesteSqlLista();
    w->Edit1->setText(QStringLiteral("FSM7"));
    w->okBBClick();
    // The print command takes the current row, so the cursor must stand on FSM7 first.
    ASSERT_TRUE(w->fsVechiQ->locate("idfactura", fara)) << w->fsVechiQ->recordCount();
    const QString idDocFara = company.scalar("SELECT iddoc FROM doc_factura WHERE idfactura = :i", {{"i", fara}});
    auto *comanda = w->findChild<QAction *>(QStringLiteral("TiparestefacturalaIMPRIMANTAMOBILA1"));
    ASSERT_NE(comanda, nullptr);
    EXPECT_EQ(comanda->shortcut(), QKeySequence(QStringLiteral("Ctrl+I")));
    comanda->trigger();
    EXPECT_TRUE(tiparit().contains("FSM7/")) << tiparit().constData();
    auto *dinMeniu = w->findChild<QAction *>(QStringLiteral("TiparestefacturalaIMPRIMANTAMOBILA2"));
    ASSERT_NE(dinMeniu, nullptr);
    EXPECT_TRUE(dinMeniu->isEnabled());
    // FSM7 was printed last but has the lower iddoc, hence its place in front.
    EXPECT_EQ(jurnal(), QStringList({QStringLiteral("F") + idDocFara, QStringLiteral("F") + idDoc}).join(QLatin1Char(';')));
}

} // namespace
