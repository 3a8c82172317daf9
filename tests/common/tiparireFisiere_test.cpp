// Documents written as files: the delivery note as a text file (bytes, line
// ends, prices, a number that would leave the folder) and the sale-purchase
// contract (placeholders, escaping, the missing template, the test contract,
// a file in use).
#include "common/tiparireFisiere.h"
#include "support/scripteddialogs.h"
#include "utilityFixture.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// Catches the page the contract opens instead of starting a browser.
class Deschideri : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    // Stores the local path instead of the URL, so tests can compare it with the path they build.
    void deschide(const QUrl &url) { adrese << url.toLocalFile(); }

public:
    // Paths in the order they were opened. The list is not cleared between calls, so a test that
    // makes several contracts counts them all.
    QStringList adrese;
};

// Sends both output folders into a temporary directory and catches opened pages, so that no test
// writes to the real folders or starts a browser. The fixture also provides the issuer and one
// client.
class TiparireFisiereTest : public UtilityBdTest
{
protected:
    void SetUp() override
    {
        UtilityBdTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The folder functions return references to settings that outlive the test, so the old
        // values are kept here and put back in TearDown.
        vechiAvize = TtiparireFisiere::dosarAvize();
        vechiContracte = TtiparireFisiere::dosarContracte();
        TtiparireFisiere::dosarAvize() = dir.filePath(QStringLiteral("avize/clienti"));
        TtiparireFisiere::dosarContracte() = dir.filePath(QStringLiteral("contracte"));
        // Qt calls the handler by method name, so "deschide" must remain a slot that takes a QUrl;
        // a rename would still compile.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &deschideri, "deschide");
        // Option 80 allows the text file and option 151 adds the second-code column; the tests
        // start with the first on and the second off.
        principalFM()->optiune80 = 1;
        principalFM()->optiune151 = 0;
        company.insertRow("emitent", {{"denemitent", "VANZATOR & FIUL SRL"},
                                      {"adremitent", "Str. Unirii 3"},
                                      {"codfiscal", "RO111"},
                                      {"nrregcom", "J12/3/2001"},
                                      {"persoanacontact", "Ion Pop"}});
        // The client's name holds angle brackets and quotes: they must stay as they are in the
        // text file and be escaped in the contract.
        idFirma = company
                      .insertRow("firma", {{"denfirma", "CLIENT <B> \"SRL\""},
                                           {"codfiscal", "RO222"},
                                           {"nrregcom", "J40/9/2010"},
                                           {"adrfirma", "Bd. Mare 1"}},
                                 "idfirma")
                      .toInt();
    }

    // The handler is unset while deschideri still exists, otherwise Qt would keep a pointer to a
    // destroyed object.
    void TearDown() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        TtiparireFisiere::dosarAvize() = vechiAvize;
        TtiparireFisiere::dosarContracte() = vechiContracte;
        UtilityBdTest::TearDown();
    }

    // Inserts a delivery note and returns its iddoc. The fixed date comes back as 03.02.2024 in
    // the note's first line and in contract file names; state "A" makes a cancelled note.
    int aviz(const char *nrdoc, const char *stare = "9")
    {
        return company
            .insertRow("doc", {{"tipdoc", "AE"}, {"nrdoc", nrdoc}, {"stare", stare}, {"idfirma", idFirma},
                               {"datadoc", "2024-02-03"}},
                       "iddoc")
            .toInt();
    }

    // Works on a copy of the values and sets iddoc last, so the line belongs to idDoc even if the
    // map already had that key.
    void linie(int idDoc, const QVariantMap &valori)
    {
        QVariantMap l = valori;
        l.insert("iddoc", idDoc);
        company.insertRow("repereaviz", l);
    }

    // Opened without the Text flag, so CR LF and code page bytes arrive unchanged. A file that
    // cannot be opened records a failure and gives an empty array.
    QByteArray citeste(const QString &cale)
    {
        QFile f(cale);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << cale.toStdString();
        return f.readAll();
    }

    // The template is row 1 of formulare. Deleting it first lets one test set several templates in
    // turn, and binding the text avoids SQL quoting.
    void contract(const QString &sablon)
    {
        company.exec("DELETE FROM formulare WHERE idformular = 1");
        company.exec("INSERT INTO formulare (idformular, denformular, continutformular) VALUES (1, 'CVC', :t)",
                     {{"t", sablon}});
    }

    QTemporaryDir dir;
    Deschideri deschideri;
    QString vechiAvize;
    QString vechiContracte;
    int idFirma = 0;
};

TEST_F(TiparireFisiereTest, AvizulInFisierTextOctetCuOctet)
{
    // The barcode reaches the file only once option 151 is on.
    const int idReper = company.insertRow("nomenclator", {{"cod", "P001"}, {"codbare", "5940000000017"}}, "idreper")
                            .toInt();
    const int id = aviz("AL125");
    // 0.42 without VAT becomes 0.42 x 1.19 = 0.4998, which is 0.50 at two decimals and is written
    // "0,5".
    linie(id, {{"idreper", idReper}, {"cod", "P001"}, {"denprodus", "Surub M6@inox"}, {"cantitate", 100},
               {"um", "buc"}, {"pretfaratva", "0.42"}, {"faratva", 1}, {"cotatva", 19}, {"nrzecimalepu", 2}});
    // Stored with VAT: it stays 119 in the first export and becomes 119 / 1.19 = 100 in the one
    // without VAT. No product is linked, so there is no second code to find.
    linie(id, {{"cod", "P002"}, {"denprodus", QString::fromUtf8("Vopsea albă")}, {"cantitate", "2.5"}, {"um", "l"},
               {"pretfaratva", "119"}, {"faratva", 0}, {"cotatva", 19}, {"nrzecimalepu", 2}});

    ASSERT_TRUE(TtiparireFisiere::exportaAvizInFisierText(id, true));
    const QString cale = QDir(TtiparireFisiere::dosarAvize()).filePath("AVIZ-AL125.txt");
    // Windows-1250 bytes, CR LF between lines and none after the last, "@"
    // kept inside a value; the price stored without VAT gets it (0,42 x 1,19).
    QByteArray asteptat = "Aviz AL125/03.02.2024 catre CLIENT <B> \"SRL\"\r\n"
                          "Preturile sunt INCLUSIV TVA\r\n"
                          "Coloanele sunt in ordinea : cod@denumire produs@cantitate@um@pret@tva\r\n"
                          "P001@Surub M6@inox@100@buc@0,5@19\r\n"
                          "P002@Vopsea alb\xE3@2,5@l@119@19";
    // The whole file is compared, so a stray line end or a UTF-8 byte fails too. In the expected
    // text the escape \xE3 ends at "@", which is not a hex digit.
    EXPECT_EQ(citeste(cale), asteptat);

    // Without VAT, with the second code; the line stored with VAT loses it.
    principalFM()->optiune151 = 1;
    ASSERT_TRUE(TtiparireFisiere::exportaAvizInFisierText(id, false));
    // Splitting at LF leaves the CR on each line but the last. Three heading lines and two
    // products make five; the second export has replaced the first under the same name.
    const QList<QByteArray> randuri = citeste(cale).split('\n');
    ASSERT_EQ(randuri.size(), 5);
    EXPECT_EQ(randuri.at(1), "Preturile sunt FARA TVA\r");
    EXPECT_EQ(randuri.at(2), "Coloanele sunt in ordinea : cod@codSecundar@denumire produs@cantitate@um@pret@tva\r");
    EXPECT_EQ(randuri.at(3), "P001@5940000000017@Surub M6@inox@100@buc@0,42@19\r");
    // The missing second code still gets its separator, so the later columns stay in place.
    EXPECT_EQ(randuri.at(4), "P002@@Vopsea alb\xE3@2,5@l@100@19");

    // A cancelled note without lines: its own file, three lines.
    const int anulat = aviz("AL126", "A");
    ASSERT_TRUE(TtiparireFisiere::exportaAvizInFisierText(anulat, true));
    EXPECT_EQ(citeste(QDir(TtiparireFisiere::dosarAvize()).filePath("AVIZ-AL126-ANULAT.txt")).count("\r\n"), 2);

    // Option 80 off: nothing written, nothing said.
    principalFM()->optiune80 = 0;
    // The earlier export is removed first; otherwise the check below would find that old file.
    QFile::remove(cale);
    EXPECT_FALSE(TtiparireFisiere::exportaAvizInFisierText(id, true));
    EXPECT_FALSE(QFile::exists(cale));
}

TEST_F(TiparireFisiereTest, NumarulAvizuluiNuIeseDinDosar)
{
    // Parent steps, a plain slash and a backslash: each number must be refused with the error
    // message instead of being cleaned up and used.
    for (const char *numar : {"../../evadat", "AL/1", "..\\x"}) {
        const int id = aviz(numar);
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Eroare generare fisier aviz!");
        EXPECT_FALSE(TtiparireFisiere::exportaAvizInFisierText(id, true)) << numar;
        dialogs.verify();
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("evadat.txt")));
    EXPECT_FALSE(QFile::exists(dir.filePath("avize/evadat.txt")));
    // "AVIZ-../../evadat.txt" resolves by text to a file in this very folder, since ".." cancels
    // the name "AVIZ-..", so the folder itself must hold no file either.
    EXPECT_EQ(QDir(TtiparireFisiere::dosarAvize()).entryList(QDir::Files).size(), 0);
}

TEST_F(TiparireFisiereTest, FisierulOcupatSeReincearcaLaCerere)
{
    const int id = aviz("AL200");
    // A folder in the file's place cannot be removed, like a file another program holds.
    const QString cale = QDir(TtiparireFisiere::dosarAvize()).filePath("AVIZ-AL200.txt");
    // The inner folder keeps the obstacle from being empty, so removing it as an empty folder
    // would fail as well.
    ASSERT_TRUE(QDir().mkpath(cale + "/ocupat"));
    testsupport::ScriptedDialogs dialogs;
    dialogs.answerNo("Reincercati acum exportul in fisier?");
    EXPECT_FALSE(TtiparireFisiere::exportaAvizInFisierText(id, true));
    dialogs.verify();

    // Yes tries again, the folder is still in the way and the question returns; No then ends the
    // export with false.
    dialogs.answerYes("exista dar nu a putut fi sters");
    dialogs.answerNo("exista dar nu a putut fi sters");
    EXPECT_FALSE(TtiparireFisiere::exportaAvizInFisierText(id, true));
    dialogs.verify();
}

TEST_F(TiparireFisiereTest, ContractulCompletatSiEscapat)
{
    const int idFactura = company
                              .insertRow("factura", {{"nrfactura", "FS 77"}, {"idfirma", idFirma},
                                                     {"datafactura", "2024-05-06"}, {"codvaluta", "RON"},
                                                     {"cecchitanta", "OP & numerar"}},
                                         "idfactura")
                              .toInt();
    company.insertRow("totaluri", {{"idfactura", idFactura}, {"total", "1190.50"}});
    const int banca = company.insertRow("banca", {{"denbanca", "BANCA <X>"}}, "idbanca").toInt();
    company.insertRow("contbanca", {{"idfirma", idFirma}, {"idbanca", banca}, {"nrcont", "RO49CONT"}});
    company.insertRow("fact_contbanca", {{"idfactura", idFactura}, {"nrcont", "RO49CONT"}});
    const int fara = company.insertRow("delegat", {{"nume", "Fara"}, {"prenume", "Numar"}}, "iddelegat").toInt();
    const int cuF = company.insertRow("delegat", {{"nume", "Din"}, {"prenume", "Factura"}}, "iddelegat").toInt();
    const int bun = company.insertRow("delegat", {{"nume", "Ionescu"}, {"prenume", "Dan"}}, "iddelegat").toInt();
    // Two rows that must be passed over come before the good one: one has no transport number, the
    // other has "F-1". Taking simply the first dispatch row would print the wrong delegate.
    company.insertRow("expediere", {{"idfactura", idFactura}, {"iddelegat", fara}});
    company.insertRow("expediere", {{"idfactura", idFactura}, {"iddelegat", cuF}, {"nrtransp", "F-1"}});
    company.insertRow("expediere", {{"idfactura", idFactura}, {"iddelegat", bun}, {"nrtransp", "CJ01"}});
    for (int poz : {2, 1})
        company.insertRow("repereaviz", {{"idfactura", idFactura}, {"pozfact", poz},
                                         {"denprodus", poz == 1 ? "Cutie <mare>" : "Banda"}, {"cantitate", poz},
                                         {"um", "buc"}});
    // Mixed capitals and a repeated delegate show that placeholders match in any case and are
    // replaced at each occurrence. paramProdus stands last so that the product table can be
    // checked as the page's ending.
    contract("<p>PARAMVANZATOR / paramCumparator / paramDelegat+paramdelegat</p>"
             "<p>paramCBCumparator; paramTotalFactura paramMoneda; paramModalitatePlata; paramNrFactura "
             "paramDataFactura; paramAdministrator</p>paramProdus");

    ASSERT_TRUE(TtiparireFisiere::genereazaContractDinFactura(idFactura));
    // The name is built from the invoice number, its blank kept, and the date as day.month.year.
    const QString cale = QDir(TtiparireFisiere::dosarContracte()).filePath("CVC-FS 77_06.05.2024.html");
    ASSERT_EQ(deschideri.adrese, QStringList{cale});
    const QString pagina = QString::fromLatin1(citeste(cale));
    // Escaping applies to the inserted values alone; the template's own <p> tags come through as
    // markup.
    EXPECT_TRUE(pagina.startsWith("<p>VANZATOR &amp; FIUL SRL / CLIENT &lt;B&gt; &quot;SRL&quot; / Ionescu Dan+Ionescu "
                                  "Dan</p>"))
        << pagina.toStdString();
    // The bank name is reached through the account number on the invoice, and the administrator is
    // the issuer's contact person.
    EXPECT_TRUE(pagina.contains("<p>BANCA &lt;X&gt; RO49CONT; 1190,5 RON; OP &amp; numerar; FS 77 06.05.2024; Ion "
                                "Pop</p>"))
        << pagina.toStdString();
    EXPECT_TRUE(pagina.endsWith(
        "<TABLE align = \"center\" width=\"90%\"><TR valing=\"top\" ><TD align=\"center\" width=\"2%\" >1</TD>"
        "<TD>Cutie &lt;mare&gt;</TD><TD align=\"center\" width=\"2%\" >1</TD><TD align=\"left\" width=\"2%\" >buc"
        "</TD></TR><TR valing=\"top\" ><TD align=\"center\" width=\"2%\" >2</TD><TD>Banda</TD><TD align=\"center\" "
        "width=\"2%\" >2</TD><TD align=\"left\" width=\"2%\" >buc</TD></TR></TABLE>"))
        << pagina.toStdString();
}

TEST_F(TiparireFisiereTest, ContractDeTestFaraSablonSiDinDocument)
{
    // The test contract fills the issuer only; a character outside the code
    // page becomes a character reference.
    contract(QString::fromUtf8("paramVanzator – paramCumparator ș"));
    // The id -1 asks for the test contract. The buyer's placeholder stays unreplaced, the dash
    // becomes byte 0x96 of the code page, and U+0219, which the page lacks, becomes 537 in
    // decimal.
    ASSERT_TRUE(TtiparireFisiere::genereazaContractDinDocument(-1));
    const QString test = QDir(TtiparireFisiere::dosarContracte()).filePath("CVC-FACTURATEST.html");
    EXPECT_EQ(citeste(test), "VANZATOR &amp; FIUL SRL \x96 paramCumparator &#537;");

    // A document without an invoice: empty total, a lone blank for the bank
    // account and for a delegate whose dispatch row has no transport number.
    const int id = aviz("AV 9");
    const int d = company.insertRow("delegat", {{"nume", "X"}, {"prenume", "Y"}}, "iddelegat").toInt();
    company.insertRow("expediere", {{"iddoc", id}, {"iddelegat", d}});
    // The brackets make an empty value "[]" distinguishable from a lone blank "[ ]".
    contract("[paramTotalFactura][paramCBCumparator][paramDelegat][paramCumparator]");
    ASSERT_TRUE(TtiparireFisiere::genereazaContractDinDocument(id));
    EXPECT_EQ(citeste(QDir(TtiparireFisiere::dosarContracte()).filePath("CVC-AV 9_03.02.2024.html")),
              "[][ ][ ][CLIENT &lt;B&gt; &quot;SRL&quot;]");

    // No template: the file says so and is still opened.
    contract("   ");
    // A template of blanks counts as none. The file has the same name as the previous contract, so
    // reading the message also proves that the old page was replaced.
    ASSERT_TRUE(TtiparireFisiere::genereazaContractDinDocument(id));
    EXPECT_EQ(citeste(QDir(TtiparireFisiere::dosarContracte()).filePath("CVC-AV 9_03.02.2024.html")),
              "Nu aveti setat nici un model de contract vanzare cumparare!");
    // One opening each for the test contract, the filled one and the one without a template.
    EXPECT_EQ(deschideri.adrese.size(), 3);

    // A number that would leave the folder is refused.
    const int rau = aviz("../../x");
    testsupport::ScriptedDialogs dialogs;
    dialogs.expect("Eroare generare fisier contract!");
    EXPECT_FALSE(TtiparireFisiere::genereazaContractDinDocument(rau));
    dialogs.verify();
    EXPECT_FALSE(QFile::exists(dir.filePath("x_03.02.2024.html")));
}

} // namespace

#include "tiparireFisiere_test.moc"
