// The partner exports: the clients and suppliers of a period written into the
// accounting program's dBase tables (read back with the dBase library), and
// the partner list as shown written to a spreadsheet.
#include "app/principal.h"
#include "catalog/prelClienti.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/sheet/workbook.h"
#include "platform/sheet_support.h"
#include "platform/sys/odbcini.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <shapefil.h>

namespace {

// The accounting program's partner tables: the fields it defines, with their widths.
struct Camp
{
    // Field name as it stands in the dBase header.
    const char *nume;
    DBFFieldType tip;
    // Width in characters; creeazaTabela() gives all fields 0 decimals.
    int latime;
};
// The order counts: citeste() joins values in field order, so the expected rows below follow this
// list. The widths matter too, since ADRESA at 48 cuts the longer address used in the test.
const Camp kClienti[] = {{"COD", FTString, 8},       {"DENUMIRE", FTString, 48}, {"COD_FISCAL", FTString, 13},
                         {"REG_COM", FTString, 13},  {"ANALITIC", FTString, 16}, {"ADRESA", FTString, 48},
                         {"JUDET", FTString, 2},     {"TIP_TERT", FTString, 1},  {"TARA", FTString, 2},
                         {"IS_TVA", FTInteger, 1}};
// Unlike the clients' table this one has no REG_COM and no JUDET, so its rows are two values
// shorter.
const Camp kFurnizori[] = {{"COD", FTString, 8},      {"DENUMIRE", FTString, 48}, {"COD_FISCAL", FTString, 13},
                           {"ANALITIC", FTString, 16}, {"ADRESA", FTString, 48},   {"TIP_TERT", FTString, 1},
                           {"TARA", FTString, 2},      {"IS_TVA", FTInteger, 1}};

// The array size is deduced, so a field added to a list above is created without a count to
// update. randuriVechi is the number of leftover records that the export has to clear.
template <size_t N>
void creeazaTabela(const QString &cale, const Camp (&campuri)[N], int randuriVechi)
{
    DBFHandle h = DBFCreate(QFile::encodeName(cale).constData());
    // ASSERT leaves this helper only, not the test that called it.
    ASSERT_NE(h, nullptr);
    for (const Camp &c : campuri)
        DBFAddField(h, c.nume, c.tip, c.latime, 0);
    // Writing at the index just past the last record appends one. The first field alone is filled,
    // which is enough to recognise an old record.
    for (int r = 0; r < randuriVechi; ++r)
        DBFWriteStringAttribute(h, r, 0, "VECHI");
    // Closing writes the table out, which has to happen before the export opens it.
    DBFClose(h);
}

// Every record of a table as "FIELD=value" texts, and the widths of its fields.
struct Citit
{
    // One text per record, the values joined by '|', as in "00013|O CIFRA|5|401.00013||I||0". An
    // empty field leaves nothing between its bars.
    QStringList randuri;
    // One "NAME:width" text per field, as in "COD:8".
    QStringList latimi;
};
// Reads a table independently of the export code. A table that cannot be opened gives no rows and
// no widths.
Citit citeste(const QString &cale)
{
    Citit c;
    DBFHandle h = DBFOpen(QFile::encodeName(cale).constData(), "rb");
    if (!h)
        return c;
    for (int f = 0; f < DBFGetFieldCount(h); ++f) {
        // Room for a dBase field name of up to 11 characters and the closing zero.
        char nume[12] = {};
        int latime = 0;
        DBFGetFieldInfo(h, f, nume, &latime, nullptr);
        c.latimi << QString("%1:%2").arg(nume).arg(latime);
    }
    for (int r = 0; r < DBFGetRecordCount(h); ++r) {
        QStringList valori;
        // The library returns a pointer into its own buffer, which the next read may reuse, so the
        // bytes are copied at once. They are decoded from windows-1250, and trimming drops the
        // padding of fixed-width fields.
        for (int f = 0; f < DBFGetFieldCount(h); ++f)
            valori << QString(QStringDecoder("windows-1250").decode(QByteArray(DBFReadStringAttribute(h, r, f)))).trimmed();
        c.randuri << valori.join('|');
    }
    DBFClose(h);
    return c;
}

// Gives each test its own company database behind the main window's connection, with a logged-in
// user and known options. firma() and doc() fill in partners and their documents; the tests then
// work the partner window as a user would and read the results from the dBase files or the
// captured sheets.
class ExportFirmeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        company.connect(principalFM()->facturareDB);
        principalFM()->numeUtilizator = QStringLiteral("ana");
        principalFM()->esteConectat = true;
        principalFM()->optiune175 = 0;
        // The number and date formats are global to the program, so they are set again here and do
        // not depend on what ran before.
        platform::formatSettings() = utilityFM()->setariFormat;
    }
    void TearDown() override
    {
        // Runs after tests that never created the source as well, so the test without a data
        // source finds none whatever the order of the tests.
        platform::odbc::removeDataSource(QStringLiteral("sagaDBF"));
        // Windows are shared instances; destroying them keeps typed dates and open queries out of
        // the next test.
        platform::ui::destroyAllInstances();
    }

    // idfirma is put in last and replaces one given in valori, so the id argument decides. Columns
    // not named are left to the database.
    void firma(int id, const QVariantMap &valori)
    {
        QVariantMap v = valori;
        v.insert("idfirma", id);
        company.insertRow("firma", v);
    }
    // A document ties a partner to a day. Its type decides the table: in the test below FS and AE
    // make a client, NIR makes a supplier.
    void doc(int idFirma, const char *tip, const char *data)
    {
        company.insertRow("doc", {{"tipdoc", tip}, {"idfirma", idFirma}, {"datadoc", data}}, "iddoc");
    }

    testsupport::CompanyDatabase company;
};

// Exports one month, checks both tables value by value, then exports an empty period over them.
// Each partner stands for one rule of the conversion, described where it is created.
TEST_F(ExportFirmeTest, PeriodsClientsAndSuppliersRefillTheAccountingTablesFieldByField)
{
    QTemporaryDir dosar;
    // The two files differ in letter case on purpose: the export has to find both CLIENTI.DBF and
    // furnizori.dbf. Both start with old records that must be gone afterwards.
    creeazaTabela(dosar.filePath("CLIENTI.DBF"), kClienti, 3);
    creeazaTabela(dosar.filePath("furnizori.dbf"), kFurnizori, 2);
    // The export finds its folder through the data source's DefaultDir, which here points to the
    // temporary folder.
    ASSERT_TRUE(platform::odbc::writeDataSource(QStringLiteral("sagaDBF"), QStringLiteral("dBase"),
                                                {{QStringLiteral("DefaultDir"), dosar.path()}}));

    const QString adresa60 = QString(60, QLatin1Char('a'));
    // Has both an FS and a NIR document and so must land in both tables. The blanks around the
    // fiscal code are to be trimmed, and the address of 60 characters cut to the field's 48.
    firma(7, {{"denfirma", "CLIENT SI FURNIZOR"}, {"codfiscal", " RO123 "}, {"nrregcom", "J12/1/2000"},
              {"adrfirma", adresa60}, {"codjudet", "CJ"}, {"codtara", "RO"}});
    // A six-digit id is written whole, whereas 7 is padded to 00007. The fiscal code without RO
    // gives IS_TVA 0, and the end date in the past does not keep the partner out.
    firma(123456, {{"denfirma", "NUMERIC"}, {"codfiscal", "4567"}, {"codtara", "RO"}, {"codjudet", "B"},
                   {"enddate", "2020-01-01"}});
    // The code page has these letters with a cedilla but not with a comma below, so the expected
    // row uses the cedilla forms. With no fiscal code IS_TVA comes out as 1.
    firma(12, {{"denfirma", QString::fromUtf8("ȘTEFAN ȚĂRAN")}, {"codtara", "DE"}});
    // No country is given, so TARA stays empty, and the short code without RO gives IS_TVA 0.
    firma(13, {{"denfirma", "O CIFRA"}, {"codfiscal", "5"}});
    firma(14, {{"denfirma", "IN AFARA PERIOADEI"}, {"codfiscal", "RO9"}});
    doc(7, "FS", "2024-03-01");
    doc(7, "NIR", "2024-03-31");  // the period's last day counts
    doc(123456, "AE", "2024-03-15");
    doc(12, "FS", "2024-03-10");
    doc(13, "NIR", "2024-03-02");
    // One day after the period ends; partner 14 must not appear in either table.
    doc(14, "FS", "2024-04-01");

    TprelClientiFM *w = prelClientiFM();
    w->show();
    w->SAGAexportlistafirme1Click();
    EXPECT_FALSE(w->perioadaPanel->isHidden());
    {
        testsupport::ScriptedDialogs dialoguri;
        // With both dates still empty the export stops at this message and reports no table as
        // filled.
        dialoguri.expect("Completati data de inceput pentru exportul listei de firme!");
        w->inFisierDBFSagaBBClick();
    }
    w->delaEB->setText("01.03.2024");
    w->panalaEB->setText("31.03.2024");
    {
        testsupport::ScriptedDialogs dialoguri;
        dialoguri.expect("A fost completat fisierul \"clienti\"  (clienti) !");
        dialoguri.expect("A fost completat fisierul \"furnizori\"  (furnizori) !");
        w->inFisierDBFSagaBBClick();
    }

    const Citit clienti = citeste(dosar.filePath("CLIENTI.DBF"));
    // The fields and widths are unchanged, so the export refilled the existing table and did not
    // create one of its own.
    EXPECT_EQ(clienti.latimi.join(','),
              "COD:8,DENUMIRE:48,COD_FISCAL:13,REG_COM:13,ANALITIC:16,ADRESA:48,JUDET:2,TIP_TERT:1,TARA:2,IS_TVA:1");
    // Listed in sorted order, because the rows read are sorted before comparing. ANALITIC is 4111.
    // followed by the padded code, so id 7 gives 4111.00007.
    QStringList asteptat = {
        "00007|CLIENT SI FURNIZOR|RO123|J12/1/2000|4111.00007|" + QString(48, 'a') + "|CJ|I|RO|1",
        QString::fromUtf8("00012|ŞTEFAN ŢĂRAN|||4111.00012|||I|DE|1"), // in the tables' code page
        "123456|NUMERIC|4567||4111.123456||B|I|RO|0",
    };
    QStringList gasit = clienti.randuri;
    gasit.sort();
    EXPECT_EQ(gasit, asteptat);

    const Citit furnizori = citeste(dosar.filePath("furnizori.dbf"));
    EXPECT_EQ(furnizori.latimi.join(','),
              "COD:8,DENUMIRE:48,COD_FISCAL:13,ANALITIC:16,ADRESA:48,TIP_TERT:1,TARA:2,IS_TVA:1");
    gasit = furnizori.randuri;
    gasit.sort();
    // Suppliers use the prefix 401. in place of 4111. The list holds just the two partners with a
    // NIR in the period.
    EXPECT_EQ(gasit, QStringList({"00007|CLIENT SI FURNIZOR|RO123|401.00007|" + QString(48, 'a') + "|I|RO|1",
                                  "00013|O CIFRA|5|401.00013||I||0"}));
    EXPECT_EQ(w->firmeSagaClientiQ->recordCount(), 3);
    EXPECT_EQ(w->firmeSagaFurnizoriQ->recordCount(), 2);

    // A period without documents empties both tables.
    w->delaEB->setText("01.01.2030");
    w->panalaEB->setText("31.01.2030");
    {
        testsupport::ScriptedDialogs dialoguri;
        // Part of the message is enough for a match; the full text was checked in the first
        // export.
        dialoguri.expect("(clienti) !");
        dialoguri.expect("(furnizori) !");
        w->inFisierDBFSagaBBClick();
    }
    // The tables held 3 and 2 records from the first export, so empty ones show that old rows are
    // cleared even when there is nothing new to write.
    EXPECT_TRUE(citeste(dosar.filePath("CLIENTI.DBF")).randuri.isEmpty());
    EXPECT_TRUE(citeste(dosar.filePath("furnizori.dbf")).randuri.isEmpty());
}

// A partner with a document in the period exists, so the missing data source is what stops the
// export. The message has to name that source.
TEST_F(ExportFirmeTest, WithoutTheDataSourceNothingIsWrittenAndTheUserIsTold)
{
    firma(1, {{"denfirma", "A"}});
    doc(1, "FS", "2024-03-01");
    TprelClientiFM *w = prelClientiFM();
    w->show();
    w->delaEB->setText("01.03.2024");
    w->panalaEB->setText("31.03.2024");
    testsupport::ScriptedDialogs dialoguri;
    dialoguri.expect("sagaDBF");
    w->inFisierDBFSagaBBClick();
}

// Exports the same list twice, first for Excel and then for Calc, because the two layouts differ
// in their first row, in some header texts and in how "=" is treated.
TEST_F(ExportFirmeTest, PartnerListSheetHasTheTitleHeaderAndOneRowPerListRow)
{
    firma(1, {{"denfirma", "ALFA =SRL"}, {"codfiscal", "RO1"}, {"adrfirma", "STR. 1"}, {"codjudet", "CJ"},
              {"codtara", "RO"}, {"datecontact", "tel 1"}, {"mesajfirma", "Mesaj"}});
    // Two work points make this partner appear twice in the list, and the sheet is expected to
    // repeat the row as the list does.
    company.exec("INSERT INTO firmapunctlucru (idfirma, denfirmapunctlucru) VALUES (1, 'P1'), (1, 'P2')");
    firma(2, {{"denfirma", "BETA"}});
    sheettest::FakeDesktop desktop;
    TprelClientiFM *w = prelClientiFM();
    w->show();

    // This option picks the spreadsheet program: 0 drives Excel and 1 drives Calc, as the
    // programId checks confirm.
    principalFM()->optiune121 = 0;
    w->BitBtn2Click();
    ASSERT_EQ(desktop.shown.size(), 1u);
    EXPECT_EQ(desktop.shown[0].programId, "Excel.Application");
    const platform::sheet::Sheet &s = desktop.lastSheet();
    EXPECT_EQ(s.cell("B1")->text, "Lista firme existente in nomenclator ");
    const QStringList antet = {"Denumire", "Cod fiscal", "Cont analitic", "Nr. Reg.Com.", "Adresa", "Judet",
                               "Tara", "Date contact", "Istoric", "Mesaj pe documente", "Zona", "Agent"};
    // columnLetters() counts from 1, so c = 0 gives column A; the header stands in row 5.
    for (int c = 0; c < antet.size(); ++c)
        EXPECT_EQ(s.cell(platform::sheet::columnLetters(c + 1) + "5")->text, antet[c]);
    // Row 6 is left empty between the header and the data, which starts in row 7.
    EXPECT_EQ(s.cell("A6"), nullptr);
    // The partner with two shown work points gives two identical rows; "=" is dropped in Excel.
    EXPECT_EQ(s.cell("A7")->text, "ALFA SRL");
    EXPECT_EQ(s.cell("A8")->text, "ALFA SRL");
    // The county is stored as the code CJ and written as its name.
    EXPECT_EQ(s.cell("F7")->text, "CLUJ");
    EXPECT_EQ(s.cell("H7")->text, "tel 1");
    EXPECT_EQ(s.cell("J8")->text, "Mesaj");
    // ALFA takes rows 7 and 8, so the second partner comes in row 9.
    EXPECT_EQ(s.cell("A9")->text, "BETA");
    // Just the start is compared, since the rest of the line depends on when the sheet was made.
    EXPECT_TRUE(s.cell("A12")->text.startsWith("Documentul a fost generat la "));
    EXPECT_EQ(w->listaFirmeQ->recNo(), 0);

    // Calc: one row lower, "=" kept.
    principalFM()->optiune121 = 1;
    w->BitBtn2Click();
    ASSERT_EQ(desktop.shown.size(), 2u);
    EXPECT_EQ(desktop.shown[1].programId, "com.sun.star.ServiceManager");
    const platform::sheet::Sheet &calc = desktop.lastSheet();
    // The shift by one row shows throughout: the title moves from B1 to B2, the header from row 5
    // to 6, the data from row 7 to 8. The registration header also has one more space than in
    // Excel.
    EXPECT_EQ(calc.cell("B2")->text, "Lista firme existente in nomenclator ");
    EXPECT_EQ(calc.cell("D6")->text, "Nr. Reg. Com.");
    EXPECT_EQ(calc.cell("A8")->text, "ALFA =SRL");
}

} // namespace
