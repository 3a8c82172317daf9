// The cash receipt for the mobile printer: a receipt saved through the
// receipt window, then the print file (copies as option 159 asks), the dated
// copy, the audit row and the installation's script; a failing script and a
// missing folder.

#include "cash/fixturaIncasari.h"

#include "cash/chiVechi.h"
#include "cash/chitanta.h"
#include "invoicing/facturaServSalvare.h"
#include "common/office/officeAutomation.h"
#include "fiscal/imprimantaMobila.h"

#include <QCheckBox>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Saves receipts and an invoice, prints them for the mobile printer and compares the resulting
// files, audit rows and dialogs with full expected texts. SetUp fills in the issuer and the
// employee that appear in those texts and redirects the printer folder to a temporary directory,
// where a small shell script plays the printer. The tests print either by calling the generating
// function with a document id or through the windows' own commands. The folder, the options and
// the employee are shared program state, so a test that changes them affects whatever runs after
// it unless they are put back.
class ImprimantaMobilaTest : public IncasariTest
{
protected:
    void SetUp() override
    {
        IncasariTest::SetUp();
        TprincipalFM *p = principalFM();
        p->denumireEmitent = QStringLiteral("Magazinul Nostru SRL");
        p->codFiscalEmitent = QStringLiteral("RO100");
        p->nrRegComEmitent = QStringLiteral("J12/3/2020");
        p->adresaEmitent = QStringLiteral("Str. Mare 2");
        p->judetEmitent = QStringLiteral("Cluj");
        p->capitalSocialEmitent = QStringLiteral("200");
        // Two copies: the print file is therefore expected to hold the whole text twice, while the
        // dated copy and the audit row hold it once.
        p->optiune159 = 2;
        // The printed "Intocmit" block takes its name and CNP from this employee, so the row must
        // exist before anything is printed.
        p->idAngajatUtilizator =
            company.insertRow(QStringLiteral("angajat"), {{"nume", "Pop"}, {"prenume", "Ana"}, {"cnp", "2900101123456"}},
                              "idang")
                .toInt();
        dosarInainte = dosarImprimantaMobila();
        dosarImprimantaMobila() = dosar.filePath(QStringLiteral("imprimantaMobila"));
        QDir().mkpath(dosarImprimantaMobila() + QStringLiteral("/log"));
        // Appending instead of copying makes a second run visible: imprimanta.txt equals
        // factura.txt only if the script ran exactly once. The relative names also require the
        // script to be started with the printer folder as its working directory.
        script(QStringLiteral("cat factura.txt >> imprimanta.txt\n"));
    }
    void TearDown() override
    {
        dosarImprimantaMobila() = dosarInainte;
        // The employee row belongs to this test's company data, so its id must not stay behind in
        // the main window.
        principalFM()->idAngajatUtilizator = 0;
        IncasariTest::TearDown();
    }
    // Replaces the whole script, so a test can turn the succeeding printer into a failing one. The
    // file is closed when f goes out of scope, before any print starts it.
    void script(const QString &text)
    {
        QFile f(cale(QStringLiteral("tiparesteFactura.bat")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toLatin1());
    }
    // Reads the folder setting on each call, so the paths follow a test that moves the folder
    // halfway through.
    static QString cale(const QString &nume) { return dosarImprimantaMobila() + QLatin1Char('/') + nume; }
    // Returns a marker for a file that cannot be opened, so a missing file and an empty one give
    // different failures in a comparison.
    static QByteArray citeste(const QString &fisier)
    {
        QFile f(fisier);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<lipsa>");
    }
    // Replaces a full date and time such as 05.03.2026 14:07:09 with a fixed word, since the stamp
    // differs from run to run. A date without a time does not match the pattern, so the document
    // date in the text is still compared.
    static QString faraMoment(const QString &text)
    {
        return QString(text).replace(QRegularExpression(QStringLiteral("\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d")),
                                     QStringLiteral("<moment>"));
    }
    // A receipt of 1234,50 lei for the customer, saved through the window.
    int chitanta()
    {
        TchitantaFM *w = chitantaFM();
        w->modDeschidere = 0;
        w->show();
        w->Edit1->setText(QStringLiteral("CLIENT"));
        w->afiseazaBBClick();
        w->leiEB->setText(QStringLiteral("1234,5"));
        w->reprezEB->setText(QStringLiteral("avans"));
        {
            // Both helpers live just for this block, so they cover the dialogs and previews of the
            // save and are gone before the caller sets up its own.
            PreviewuriAcceptate preview;
            testsupport::ScriptedDialogs d;
            w->ok1CB->click();
            w->salveazaBBClick();
        }
        // The highest id among documents of type C is taken as the receipt just saved. With no
        // such document the empty result converts to 0, which callers rule out with ASSERT_GT.
        return company.scalar(QStringLiteral("SELECT max(iddoc) FROM doc WHERE tipdoc = 'C'")).toInt();
    }

    QTemporaryDir dosar;
    QString dosarInainte;
};

TEST_F(ImprimantaMobilaTest, ReceiptTextCopiesDatedCopyAuditRowAndScript)
{
    const int idDoc = chitanta();
    ASSERT_GT(idDoc, 0);
    genereazaChitantaImprimantaMobila(idDoc);
    // The amount was typed as 1234,5 and must come out as 1.234,50. %1 is today's date and %2 the
    // amount in words, built with the program's own function, so this test checks that the words
    // are present and not how they are formed.
    const QString text = QStringLiteral("EMITENT\r\n"
                                        "Magazinul Nostru SRL\r\n"
                                        "CIF RO100, J12/3/2020\r\n"
                                        "Adresa Str. Mare 2 Jud.Cluj Cap.soc.:200\r\n"
                                        "\r\n"
                                        "CHITANTA CH15/%1\r\n"
                                        "Am primit de la CLIENT SRL\r\n"
                                        "Adresa Str. Unu 1 -  suma de 1.234,50 RON adica %2\r\n"
                                        "Reprezentand avans\r\n"
                                        "Intocmit \r\n"
                                        "Pop Ana CNP:2900101123456\r\n"
                                        "\r\n\r\n\r\n\r\n")
                             .arg(azi, transformaSumaInLitere(QStringLiteral("1234,5"), QStringLiteral("RON")));
    EXPECT_TEXT(QString::fromLatin1(citeste(cale(QStringLiteral("factura.txt")))), text + text);
    // Shows that the script ran, ran once and found the finished print file.
    EXPECT_EQ(citeste(cale(QStringLiteral("imprimanta.txt"))), citeste(cale(QStringLiteral("factura.txt"))));
    // The name carries the receipt number and the day, so prints of one receipt on the same day
    // share a file. The day comes from citesteMomentServer(), as the local clock could disagree
    // around midnight.
    const QString datat = cale(QStringLiteral("log/chitantaCH15_")
                               + office::citesteMomentServer().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".txt"));
    EXPECT_TEXT(faraMoment(QString::fromLatin1(citeste(datat))), text + QStringLiteral("\r\n<moment>"));
    // The audit row keeps the same single text and stamp as the dated copy, together with the
    // document and the user.
    EXPECT_TEXT(faraMoment(randuri(QStringLiteral("SELECT iddoc, tipdoc, datadoc, continut, username FROM "
                                                  "logimprimantamobila"))),
                QStringLiteral("%1|C|%2|%3\r\n<moment>|ana")
                    .arg(idDoc)
                    .arg(azi, text));

    // Again the same day: the dated copy gets a second block right after the stamp.
    genereazaChitantaImprimantaMobila(idDoc);
    EXPECT_TEXT(faraMoment(QString::fromLatin1(citeste(datat))),
                text + QStringLiteral("\r\n<moment>") + text + QStringLiteral("\r\n<moment>"));
    // The print file is rewritten by each print: after two prints it still holds two copies, not
    // four.
    EXPECT_TEXT(QString::fromLatin1(citeste(cale(QStringLiteral("factura.txt")))), text + text);
}

TEST_F(ImprimantaMobilaTest, FailingScriptAndMissingFolder)
{
    // The receipt is saved while the script still succeeds, so the failure below can come only
    // from the explicit print.
    const int idDoc = chitanta();
    script(QStringLiteral("exit 2\n"));
    {
        testsupport::ScriptedDialogs d;
        // An exit code other than 0 must reach the user, with the full path of the command in
        // native separators.
        d.expect(QStringLiteral("Executia comenzii de printare!\r\nComanda executata este\r\n")
                     + QDir::toNativeSeparators(cale(QStringLiteral("tiparesteFactura.bat"))),
                 platform::ui::Ok, QStringLiteral("Eroare"));
        genereazaChitantaImprimantaMobila(idDoc);
    }
    // Written before the script ran.
    EXPECT_TRUE(citeste(cale(QStringLiteral("factura.txt"))).startsWith("EMITENT\r\n"));
    // The row is there although the script failed, so it records that the text was generated, not
    // that paper came out.
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT count(*) FROM logimprimantamobila")), QStringLiteral("1"));

    // This folder is never created, so no file can be written in it and there is no script to
    // start.
    dosarImprimantaMobila() = dosar.filePath(QStringLiteral("lipsa"));
    {
        testsupport::ScriptedDialogs d;
        // The dialogs are expected in this order: two generation errors, then the message naming
        // the print file. cale() already points to the missing folder here, so the path in the
        // message is the new one.
        d.expect(QStringLiteral("Eroare generare fisier!"))
            .expect(QStringLiteral("Eroare generare fisier!"))
            .expect(QStringLiteral("Nu s-a generat fisierul ") + QDir::toNativeSeparators(cale(QStringLiteral("factura.txt"))),
                    platform::ui::Ok, QStringLiteral("Atentie"));
        genereazaChitantaImprimantaMobila(idDoc);
    }
    // Still the row of the first print: an attempt that produced no file leaves no audit row.
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT count(*) FROM logimprimantamobila")), QStringLiteral("1"));
}

// With option 155 the receipt window prints the receipt it saved; the register
// of receipts prints the selected one from its menu (Ctrl+I).
TEST_F(ImprimantaMobilaTest, ReceiptWindowAndRegisterPrint)
{
    principalFM()->optiune155 = 1;
    const int idDoc = chitanta();
    principalFM()->optiune155 = 0;
    ASSERT_GT(idDoc, 0);
    EXPECT_TRUE(citeste(cale(QStringLiteral("factura.txt"))).startsWith("EMITENT\r\n"));
    EXPECT_TEXT(randuri(QStringLiteral("SELECT iddoc, tipdoc FROM logimprimantamobila")), QStringLiteral("%1|C").arg(idDoc));

    // Without the option the save prints nothing.
    QFile::remove(cale(QStringLiteral("factura.txt")));
    // The previous print file was removed just above, so finding one now could only mean that this
    // save printed.
    chitanta();
    EXPECT_FALSE(QFile::exists(cale(QStringLiteral("factura.txt"))));

    TchiVechiFM *r = chiVechiFM();
    r->show();
    // Two receipts exist by now. The cursor is placed on the older one, so that printing the
    // newest instead of the selected one would show up below.
    ASSERT_TRUE(r->chiVechiQ->locate(QStringLiteral("iddoc"), idDoc));
    QAction *comanda = nullptr;
    // The action is looked up by its visible text, so a change of the menu wording makes the
    // ASSERT_NE below fail.
    for (QAction *a : r->actions())
        if (a->text() == QLatin1String("Tipareste chitanta la IMPRIMANTA MOBILA"))
            comanda = a;
    ASSERT_NE(comanda, nullptr);
    EXPECT_EQ(comanda->shortcut(), QKeySequence(QStringLiteral("Ctrl+I")));
    comanda->trigger();
    EXPECT_TRUE(citeste(cale(QStringLiteral("factura.txt"))).contains("CHITANTA CH15/"));
    // Both rows carry the same id, one from the save and one from the register. The second
    // receipt, saved without the option, must not appear.
    EXPECT_TEXT(randuri(QStringLiteral("SELECT iddoc, tipdoc FROM logimprimantamobila ORDER BY 1")),
                QStringLiteral("%1|C;%1|C").arg(idDoc));
}

// An invoice of a line entered with VAT and one without VAT carrying a
// discount coefficient, sent by a means of transport without a delegate name.
TEST_F(ImprimantaMobilaTest, InvoiceTextWithLinesDiscountAndTransport)
{
    const int idMijloc = company.insertRow(QStringLiteral("mijloctransp"), {{"denmijltr", "Auto"}}, "idmijltr").toInt();
    // The invoice is built as data and saved directly, without the window, so that the lines can
    // combine VAT modes, a discount and transport as needed.
    DateFacturaServ d;
    const QDate data = QDate::currentDate();
    d.idSerie = idSerieFactura;
    d.radacinaSerie = QStringLiteral("FS");
    d.data = azi;
    d.dataSql = data.toString(QStringLiteral("yyyy-M-d"));
    d.dataFactura = data;
    d.descriere = QStringLiteral("FACTURA");
    d.idFirma = idFirma;
    d.codValuta = QStringLiteral("RON");
    d.stare = QStringLiteral("1");
    d.idMijlocTransport = idMijloc;
    d.numarTransport = QStringLiteral("CJ01ABC");
    d.numeUtilizator = QStringLiteral("ana");
    d.idAngajat = principalFM()->idAngajatUtilizator;
    d.plata.codModPlata = 1;
    d.plata.denumireModPlata = QStringLiteral("Numerar");
    LinieFacturaServ cu;
    cu.denumire = QStringLiteral("Servicii");
    cu.areCantitate = true;
    cu.cantitate = 2;
    cu.um = QStringLiteral("BUC");
    cu.pret = 119;
    cu.valoare = 238;
    // "0" marks a price that includes VAT: 119 at 19% is 100 without VAT, so two pieces give 200
    // plus 38 VAT.
    cu.faraTva = QStringLiteral("0");
    cu.areCotaTva = true;
    cu.cotaTva = 19;
    // Starts as a copy, so the unit and the flags saying that quantity and VAT rate are present
    // carry over. Everything that differs must be set below.
    LinieFacturaServ fara = cu;
    fara.denumire = QStringLiteral("Paine");
    fara.cantitate = 3;
    fara.pret = 10;
    fara.valoare = 30;
    // "1" marks a price without VAT: 3 x 10 = 30, and 9% of it is the 2,70 VAT.
    fara.faraTva = QStringLiteral("1");
    fara.cotaTva = 9;
    fara.areCoeficient = true;
    // A percentage of the line value: -10% of 30 is -3, and 9% VAT on that is -0,27. The text
    // prints it as a discount row of its own, while the line above it keeps its full 30.
    fara.coeficient = -10;
    fara.descriereCoeficient = QStringLiteral("Reducere");
    fara.cotaTvaCoeficient = 9;
    d.linii = {cu, fara};
    // 200 + 30 - 3 without VAT, 38 + 2,70 - 0,27 VAT.
    d.baza = 227;
    d.tva = 40.43;
    // 227 + 40,43, which must agree with the lines above. By line it is 238 + 32,70 - 3,27.
    d.total = 267.43;
    const RezultatSalvareFactura r = SalvareFacturaServ::salveaza(company.fixture(), d);
    ASSERT_GT(r.idDoc, 0);

    genereazaFacturaImprimantaMobila(r.idDoc);
    // The type name, the number and the payment text are read back from the database, so the
    // expected text follows what the save stored instead of repeating its numbering here.
    const QString tip = company.scalar(
        QStringLiteral("SELECT descrtipdoc FROM tipdoc WHERE tipdoc = (SELECT tipdoc FROM doc WHERE iddoc = %1)").arg(r.idDoc));
    const QString nrdoc = company.scalar(QStringLiteral("SELECT trim(nrdoc) FROM doc WHERE iddoc = %1").arg(r.idDoc));
    const QString plata = company.scalar(QStringLiteral("SELECT cecchitanta FROM factura WHERE idfactura = %1").arg(r.idFactura));
    // Number formats differ by place: the line VAT is 2,7 and the net total 227, while the
    // discount shows two decimals, -3,00. The customer has no register number, which leaves
    // "RO111, " with nothing after the comma, and the missing delegate name leaves "Delegat "
    // directly before the transport.
    const QString text = tip + QStringLiteral(" ") + nrdoc + QStringLiteral("/") + azi + QStringLiteral("\r\n")
                         + QStringLiteral("--------------------------\r\n"
                                          "-- FURNIZOR --\r\n"
                                          "Magazinul Nostru SRL\r\n"
                                          "CIF RO100, J12/3/2020\r\n"
                                          "Adresa Str. Mare 2 Jud.Cluj Cap.soc.:200\r\n"
                                          "-- CUMPARATOR --\r\n"
                                          "CLIENT SRL\r\n"
                                          "CIF RO111, \r\n"
                                          "Adresa:Str. Unu 1\r\n"
                                          "--------------------------\r\n"
                                          "\r\n"
                                          "\r\n"
                                          "Denumire produs\r\n"
                                          "Cant UM X PretFTVA = TotalFaraTVA TotalTVA CotaTVA\r\n"
                                          "1. Servicii\r\n"
                                          "2 BUC X 100 = 200  TVA 38 19%\r\n"
                                          "2. Paine\r\n"
                                          "3 BUC X 10 = 30  TVA 2,7 9%\r\n"
                                          "Discount factura fara TVA -3,00 TVA -0,27\r\n"
                                          "--------------------------\r\n"
                                          "TotalFaraTVA  227  TotalTVA 40,43\r\n"
                                          "Total Factura 267,43 RON\r\n"
                                          "Delegat Transport:Auto CJ01ABC\r\n"
                                          "Modalitate plata : ")
                         + plata
                         + QStringLiteral("\r\n"
                                          "Intocmit \r\n"
                                          "Pop Ana CNP:2900101123456\r\n"
                                          "\r\n\r\n\r\n\r\n");
    EXPECT_TEXT(QString::fromLatin1(citeste(cale(QStringLiteral("factura.txt")))), text + text);
    const QString datat = cale(QStringLiteral("log/factura") + nrdoc + QLatin1Char('_')
                               + office::citesteMomentServer().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".txt"));
    EXPECT_TEXT(faraMoment(QString::fromLatin1(citeste(datat))), text + QStringLiteral("\r\n<moment>"));
    // Invoices are logged with type F, where receipts have C.
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT tipdoc || iddoc FROM logimprimantamobila")),
                QStringLiteral("F%1").arg(r.idDoc));
}

} // namespace
