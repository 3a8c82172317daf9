// A goods-received note composed through its window and saved: every row it
// writes, column by column, and the reversal of a line of an earlier note.
// With MERIVALTO_ECRAN set to a file name, the window is also saved as a
// picture just before the save.
#include "stock/prelNir.h"

#include "app/principal.h"
#include "platform/ui/widgets.h"
#include "support/fixturaNir.h"
#include "support/scripteddialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Composes a note through the window, saves it and compares the stored rows with hand-computed
// figures. compuneNirDouaLinii() fills the supplier document and adds two lines, one priced
// without VAT and one with VAT, so both directions of the price calculation are covered. A test
// then ticks ok1CB and clicks salveazaBB, and the figures move from the list into the note, its
// lines, stock movements, supplier document and totals. The reversal test goes through this path
// twice, because its second note needs the ids stored by the first.
class NirSalvareTest : public NirTest {
protected:
    // A1 from the catalogue (10 at 5, received at 8 without VAT, lot L1) and a
    // product the catalogue lacks (4 "Cafea" at 2,50, received at 4 with VAT 9
    // %).
    void compuneNirDouaLinii()
    {
        // The document agrees with the two lines: 10 x 5 + 4 x 2,50 = 60 without VAT, and 19 % of
        // 50 plus 9 % of 10 gives 9,50 + 0,90 = 10,40.
        pregatesteNir(QStringLiteral("60"), QStringLiteral("10,40"));
        adaugaLinie({.cod = QStringLiteral("A1"),
                     .cantFurniz = QStringLiteral("10"),
                     .cantRecep = QStringLiteral("10"),
                     .pretFurniz = QStringLiteral("5"),
                     .pretRecep = QStringLiteral("8"),
                     .lot = QStringLiteral("L1")});
        // Only a name is given, so no catalogue id is attached and the product has to be created
        // by the save.
        adaugaLinie({.denumire = QStringLiteral("Cafea"),
                     .cantFurniz = QStringLiteral("4"),
                     .cantRecep = QStringLiteral("4"),
                     .pretFurniz = QStringLiteral("2,50"),
                     .pretRecep = QStringLiteral("4"),
                     .cuTva = true,
                     .tvaFurniz = QStringLiteral("9"),
                     .tvaRecep = QStringLiteral("9")});
    }
};

TEST_F(NirSalvareTest, ComposedNoteIsStoredRowByRowWithOneEntryPerLine)
{
    testsupport::ScriptedDialogs dialogs;
    QList<int> tiparite;
    // Printing is replaced by a recorder, which later shows how many times the save printed and
    // for which document.
    f->tiparesteNir = [&](int idDoc) { tiparite << idDoc; };
    compuneNirDouaLinii();
    // The lines as the list holds them: computed prices, markup and values.
    ASSERT_EQ(f->numarLinii(), 2);
    // The price typed without VAT is the base: 8 x 1,19 = 9,52. Markup is (8 - 5) / 5 = 60 %, or 3
    // x 10 = 30 for the line; VAT is 1,52 x 10 = 15,20 and the value with VAT 95,20. The last
    // column is empty because A1 is already in the warehouse.
    EXPECT_TEXT(f->textLinie(0, f->colPretRecepFaraTva) + " " + f->textLinie(0, f->colPretRecepCuTva) + " "
                    + f->textLinie(0, f->colAdaosProcent) + " " + f->textLinie(0, f->colAdaosTotal) + " "
                    + f->textLinie(0, f->colTvaRecepTotal) + " " + f->textLinie(0, f->colValRecepCuTva) + " "
                    + f->textLinie(0, f->colTotalFurnizFaraTva) + " " + f->textLinie(0, f->colSalveaza),
                "8,00 9,5200 60,00 30,00 15,20 95,20 50,00 ");
    // Here the price with VAT is the base: 4 / 1,09 = 3,6697. The unit markup is 3,6697 - 2,50 =
    // 1,1697, which is 46,79 % of 2,50 and 4,68 over 4 units; the value without VAT is 16 / 1,09 =
    // 14,68. The id is empty and the X marks the product to be saved.
    EXPECT_TEXT(f->textLinie(1, f->colPretRecepFaraTva) + " " + f->textLinie(1, f->colPretRecepCuTva) + " "
                    + f->textLinie(1, f->colAdaosProcent) + " " + f->textLinie(1, f->colAdaosTotal) + " "
                    + f->textLinie(1, f->colValRecepFaraTva) + " " + f->textLinie(1, f->colIdReper) + " "
                    + f->textLinie(1, f->colSalveaza),
                "3,6697 4,00 46,79 4,68 14,68  X");
    // The supplier total is 60 + 10,40 and the markup total 30 + 4,68.
    EXPECT_TEXT(f->totalFurnizLL->text() + " " + f->totalTVAFurnizLL->text() + " " + f->totalAdaosLL->text(),
                "70,40 10,40 34,68");

    f->ok1CB->click();
    // click() also works on a hidden button, so the save further down would not reveal a button
    // that never appeared. This has to be checked on its own.
    ASSERT_TRUE(f->salveazaBB->isVisibleTo(f));
    const QByteArray ecran = qgetenv("MERIVALTO_ECRAN");
    if (!ecran.isEmpty())
        f->grab().save(QString::fromLocal8Bit(ecran));
    f->salveazaBB->click();
    dialogs.verify();

    const QString idDoc = company.scalar(QStringLiteral("SELECT iddoc FROM doc WHERE tipdoc = 'NIR'"));
    // The list must hold this one id: a missing print, a second print or a wrong document all fail
    // here. The ASSERT stops the test because the queries below depend on idDoc.
    ASSERT_EQ(tiparite, QList<int>{idDoc.toInt()});
    // Ids are compared in the SELECT and read 1 when they match, so the expected text needs no
    // generated values. The document number NR21 is the series followed by the number.
    EXPECT_TEXT(rand(QStringLiteral("SELECT tipdoc, nrdoc, serie, nr, datadoc::text, "
                                    "stare, idgestiune = %1, idfirma = %2, "
                                    "idang, username, codvaluta, obsnir, neplatitortva, "
                                    "maimultepepagina, idseriedoc = %3 "
                                    "FROM doc")
                         .arg(idGestiune)
                         .arg(idFurnizor)
                         .arg(idSerieNir)),
                "NIR|NR21|NR|21|" + aziSql + "|2|1|1|7|ana|RON|Comisia de receptie: |~|~|1");
    // The series records 21 as its last used number, while the window already offers 22 and an
    // empty list, ready for the next note.
    EXPECT_TEXT(nrajunsSerie(), "21");
    EXPECT_TEXT(f->nrDocNir, "Seria NR nr. 21");
    EXPECT_TEXT(f->numarLL->text(), "22");
    EXPECT_EQ(f->numarLinii(), 0);

    // Each line, every column.
    const QString coloane = QStringLiteral("poznir, iddoc = %1, idgestiune = %2, idreper = %3, cod, denprodus, um, "
                                           "trim_scale(cantfurniz), "
                                           "trim_scale(cantrecep), trim_scale(stoc_ramas_recep), "
                                           "trim_scale(pretftvafurniz), trim_scale(cotatvafurniz), "
                                           "trim_scale(totalftvafurniz), trim_scale(totaltvafurniz), faratvafurniz, "
                                           "trim_scale(pretftvarecep), "
                                           "trim_scale(pretctvarecep), trim_scale(cotatvarecep), "
                                           "trim_scale(tvaunitarrecep), tvatotalrecep, totalftvarecep, "
                                           "totalcutvarecep, trim_scale(adaosprocent), trim_scale(adaosunitar), "
                                           "adaosftvatotal, faratva, neplatitortva, "
                                           "codvaluta, codvalutafurnizor, pretvaluta, pretvalutareceptie, "
                                           "cursschimb, lot, dataexpirare, idrepernirstorno, "
                                           "idlocgestiune, idgrupaprodus, idacciza, valacciza, greutate, "
                                           "idcodtaric, codtaraorigine, nrzecimalepretfurniz, "
                                           "nrzecimalepretrecep, transportftvafurnizunitar, "
                                           "transportftvafurniztotal, codalternativ FROM reperenir ORDER BY poznir");
    // The product was created by the save, so its id can be found only through its name.
    const QString idCafea
        = company.scalar(QStringLiteral("SELECT n.idreper FROM nomenclator n JOIN denreper d USING (iddenreper) "
                                        "WHERE d.denreper_ro = 'Cafea'"));
    // An empty id would break the SQL built from it below, so the test stops here.
    ASSERT_FALSE(idCafea.isEmpty());
    // This reads the row with poznir 1. The remaining stock starts equal to the received quantity,
    // 10, which is the amount later reversals draw on. The markup is stored three ways: 60
    // percent, 3 per unit and 30.00 for the line.
    EXPECT_TEXT(rand(QStringLiteral("SELECT ") + coloane.arg(idDoc).arg(idGestiune).arg(idProdusA)),
                "1|1|1|1|A1|Produs "
                "A|BUC|10|10|10|5|19|50|9.5|1|8|9.52|19|1.52|15.20|80.00|95.20|"
                "60|3|30.00|1|~|RON|~|~|~|~|"
                "L1|~|~|~|~|~|~|~|~|~|0|2|~|~|~");
    // section(';', 1) drops the first row, whose product would not match the id passed here. Unit
    // figures keep four decimals, 3.6697 + 0.3303 = 4, while line totals have two, 14.68 + 1.32 =
    // 16.00.
    EXPECT_TEXT(randuri(QStringLiteral("SELECT ") + coloane.arg(idDoc).arg(idGestiune).arg(idCafea)).section(';', 1),
                "2|1|1|1|~|Cafea|BUC|4|4|4|2.5|9|10|0.9|1|3.6697|4|9|0.3303|1.32|"
                "14.68|16.00|46.79|1.1697|4.68|0|~|RON|~|~|"
                "~|~|~|~|~|~|~|~|~|~|~|~|2|2|~|~|~");
    // One entry movement per line, in the note's warehouse at its date.
    EXPECT_TEXT(randuri(QStringLiteral("SELECT m.iddoc = %1, m.idgestiune = %2, "
                                       "m.idreper = r.idreper, trim_scale(m.cantitate), "
                                       "m.um, m.datadoc::text, m.idtipmiscare, "
                                       "m.idmiscarestorno FROM miscare m "
                                       "JOIN reperenir r ON r.idrepernir = m.idrepernir "
                                       "ORDER BY r.poznir")
                            .arg(idDoc)
                            .arg(idGestiune)),
                "1|1|1|10|BUC|" + aziSql + "|1|~;1|1|1|4|BUC|" + aziSql + "|1|~");
    // The new product, with its name, VAT rate and price in the note's warehouse.
    EXPECT_TEXT(rand(QStringLiteral("SELECT n.cod, n.um, n.idcotatva = %1, n.codvaluta, "
                                    "trim_scale(g.pret), g.faratva, "
                                    "g.codvaluta, g.idgestiune = %2 FROM nomenclator n "
                                    "JOIN gest_nom g USING (idreper) "
                                    "WHERE n.idreper = %3")
                         .arg(idTva9)
                         .arg(idGestiune)
                         .arg(idCafea)),
                "~|BUC|1|RON|4|0|RON|1");
    // Both products are tied to the supplier, the known one as well as the new one. Ordering by id
    // puts A1 first because the other was created later, by the save.
    EXPECT_TEXT(randuri(QStringLiteral("SELECT idreper, idfirma = %1 FROM "
                                       "reperfurnizori ORDER BY idreper")
                            .arg(idFurnizor)),
                QString::number(idProdusA) + "|1;" + idCafea + "|1");
    // The supplier's document, its totals and its link to the note.
    EXPECT_TEXT(rand(QStringLiteral("SELECT f.idfirma = %1, nrfactura, denfactura, "
                                    "valoare, codvaluta, username, ajunsa, "
                                    "datafactura::text, data_prel IS NOT NULL, tipdoc, "
                                    "idemicontbanca, rataschimb, "
                                    "codvalutaechivalent, cecchitanta, scadentzile, "
                                    "datascadenta, tvalaincasare, "
                                    "(SELECT count(*) FROM doc_factura df WHERE "
                                    "df.idfactura = f.idfactura AND df.iddoc = %2) "
                                    "FROM factura f")
                         .arg(idFurnizor)
                         .arg(idDoc)),
                "1|F100|MARFA|70.40|RON|ana|0|" + aziSql + "|1|FI|0|~|~|~|~|~|~|1");
    // The supplier's totals keep the amounts typed on the document, 60.00 and 10.40, with their
    // sum 70.40.
    EXPECT_TEXT(rand(QStringLiteral("SELECT v5, v6, total, codvaluta, transportfaratva, "
                                    "transporttva, transporttotal "
                                    "FROM totaluri")),
                "60.00|10.40|70.40|RON|~|~|~");
    // Totals rounded once: 80 + 14.6789 at reception, 15.20 + 1.3211 VAT.
    EXPECT_TEXT(rand(QStringLiteral("SELECT iddoc = %1, totvalfurnizftva, "
                                    "totvalfurnizcutva, totaladaos, totaltva, "
                                    "totvalrecepftva, totvalrecepcutva FROM totalurinir")
                         .arg(idDoc)),
                "1|60.00|70.40|34.68|16.52|94.68|111.20");
    // Option 33 off: the series is now bound to the note's warehouse.
    EXPECT_TEXT(rand(QStringLiteral("SELECT idseriedoc = %1, idgestiune = %2 FROM seriedocgestiune")
                         .arg(idSerieNir)
                         .arg(idGestiune)),
                "1|1");
}

// Saves a normal note, then a second one that returns part of its first line, and follows the
// reversal through the note lines, the movements and the stock link. The saved ids are read
// between the two notes, while poznir = 1 still matches a single row.
TEST_F(NirSalvareTest, ReversalLineGivesItsQuantityBackToTheLineItReverses)
{
    testsupport::ScriptedDialogs dialogs;
    compuneNirDouaLinii();
    f->ok1CB->click();
    f->salveazaBB->click();
    const QString linie = company.scalar(QStringLiteral("SELECT idrepernir FROM reperenir WHERE poznir = 1"));
    // The entry movement of the reversed line; the reversal's own movement must point back to it.
    const QString intrare
        = company.scalar(QStringLiteral("SELECT idmiscare FROM miscare WHERE idrepernir = %1").arg(linie));

    // 3 of the 10 go back to the supplier on a second note.
    f->cifFurnizEB->setText(QStringLiteral("RO222"));
    f->cifFurnizEBExit();
    f->nrDocLivEB->setText(QStringLiteral("R7"));
    f->dataDocLivEB->setText(azi);
    // Amounts are negative throughout: -3 x 5 = -15, and 19 % of that is -2,85. The total is
    // completed only after both are set.
    f->valfaratvaEB->setText(QStringLiteral("-15"));
    f->tvaEB->setText(QStringLiteral("-2,85"));
    f->completeazaTotalDocumentLivrare();
    f->codEB->setText(QStringLiteral("A1"));
    f->cautaProdusDupaCod();
    // The line as the reversal picker leaves it.
    f->idrepernirStornoEB->setText(linie);
    // This text ends up in the stored product name, in brackets after "storno la nir"; the link
    // itself is the line id set just above.
    f->stornoEB->setText(QStringLiteral("NR21/poz 1"));
    f->stornoLL->setVisible(true);
    f->stornoEB->setVisible(true);
    // The product is already on the line from the code look-up, so only quantities and prices are
    // passed. Both quantities are negative and the prices stay positive.
    adaugaLinie({.cantFurniz = QStringLiteral("-3"),
                 .cantRecep = QStringLiteral("-3"),
                 .pretFurniz = QStringLiteral("5"),
                 .pretRecep = QStringLiteral("8")});
    f->ok1CB->click();
    f->salveazaBB->click();
    dialogs.verify();

    // max(iddoc) picks the second note, the one saved last. Its own line keeps a remaining stock
    // of 0: the -3 is booked against the reversed line, not left here as negative stock.
    EXPECT_TEXT(rand(QStringLiteral("SELECT denprodus, trim_scale(cantrecep), "
                                    "trim_scale(stoc_ramas_recep), idrepernirstorno "
                                    "FROM reperenir WHERE iddoc = (SELECT max(iddoc) FROM doc)")),
                "Produs A (storno la nir NR21/poz 1)|-3|0|" + linie);
    // The first note's line drops from 10 to 7, although that note was not opened again.
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT trim_scale(stoc_ramas_recep) FROM "
                                              "reperenir WHERE idrepernir = %1")
                                   .arg(linie)),
                "7");
    // Only the reversal has a negative quantity, so this condition finds its movement without
    // knowing the id.
    const QString storno = company.scalar(QStringLiteral("SELECT idmiscare FROM miscare WHERE cantitate < 0"));
    // idmiscarestorno links movement to movement, just as idrepernirstorno links note line to note
    // line.
    EXPECT_TEXT(rand(QStringLiteral("SELECT trim_scale(cantitate), idmiscarestorno FROM "
                                    "miscare WHERE idmiscare = %1")
                         .arg(storno)),
                "-3|" + intrare);
    // The stock link joins the entry with the reversal and carries the same -3. Its stoc_ramas of
    // 7 must agree with the remaining stock on the reversed note line; a change to one update has
    // to keep the other in step.
    EXPECT_TEXT(rand(QStringLiteral("SELECT idmiscare_intrare, idmiscare_iesire, "
                                    "trim_scale(cantitate_iesire), "
                                    "trim_scale(stoc_ramas), idmetodastoc FROM miscarestoc")),
                intrare + "|" + storno + "|-3|7|4");
}

} // namespace
