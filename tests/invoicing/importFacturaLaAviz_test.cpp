// The client's list of quantities to invoice, opened from the invoice-from-
// notes window: staged from pasted text, checked, matched by the client's
// code, the code or the name, and spread over the client's open notes into
// the window's lines, which the window's own save then invoices.
#include "facturaFMFixtura.h"

#include "platform/db/query.h"
#include "stock/importFacturaLaAviz.h"
#include "support/poza.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Stages pasted quantities, checks them and spreads them over delivery notes, driving the
// importer's own controls and click handlers against a test company database. A case creates its
// notes with aviz and opens the invoice window with deschide before deschideImport, which starts
// the importer from that window. stagiaza then loads text under a column layout, verifica checks
// and confirms it, and executaImportBBClick writes the invoice lines. Results are read from the
// staging table through stagiate and from the window through liniiFactura. The helpers share imp
// and w, so a call starts from whatever the previous one left in the forms.
class ImportFacturaLaAvizTest : public FacturaFMTest
{
protected:
    void SetUp() override
    {
        FacturaFMTest::SetUp();
        imp = importFacturaLaAvizFM();
    }

    // Opens the importer from the lines' menu (the notes listed must be of one client).
    void deschideImport()
    {
        // The handler is called directly, and the visibility check catches a refusal. A fatal
        // assertion here leaves only this helper, so the calling test still runs its next
        // statement.
        w->importCantitatiMIClick();
        ASSERT_TRUE(imp->isVisible());
    }
    // The columns in order, the text pasted, the price mode; then the view button.
    void stagiaza(const QStringList &structura, const QString &text, bool cuTva = false)
    {
        // Emptied first so that each call defines its whole layout; columns left from an earlier
        // call would shift the fields of the new text.
        imp->structuraFisierLV->clear();
        for (const QString &c : structura) {
            bool gasit = false;
            // Columns are found by their visible caption. itemCount is read again on each pass,
            // which keeps the loop in range even if adding a column shortens the list.
            for (int r = 0; r < imp->coloaneLV->itemCount(); ++r)
                if (imp->coloaneLV->text(r, 0) == c) {
                    imp->coloaneLV->selectRow(r);
                    imp->addBBClick();
                    gasit = true;
                }
            // A caption that is not offered fails here by its name, instead of showing up later as
            // a wrongly staged value.
            EXPECT_TRUE(gasit) << c.toStdString();
        }
        imp->RadioButton2->setChecked(true);
        imp->deImportatMemo->setPlainText(text);
        (cuTva ? imp->cuTVARB : imp->faraTVARB)->setChecked(true);
        // The load comes last, when the layout, the text and the price mode are already in place.
        imp->BitBtn1Click();
    }
    void verifica()
    {
        imp->verificaDateBBClick();
        // setChecked does not emit clicked, so the box's click handler is called by hand. This
        // also covers a box still ticked from an earlier check, where setChecked changes nothing.
        imp->confirmCB->setChecked(true);
        imp->confirmCBClick();
    }
    // Every staged line: the columns given, "|"-joined, lines ";"-separated.
    QString stagiate(const QStringList &coloane)
    {
        platform::Query q(principalFM()->facturareDB);
        // The expected strings rely on this order; without it the database could return the rows
        // in any order.
        q.setSql(QStringLiteral("SELECT * FROM fisierImportFacturaAvizTMP ORDER BY idinregistrare"));
        q.open();
        QStringList randuri;
        for (int r = 0; r < q.recordCount(); ++r) {
            QStringList t;
            for (const QString &c : coloane)
                t << q.fieldAt(r, q.fieldIndex(c)).asString().trimmed();
            randuri << t.join(QLatin1Char('|'));
        }
        return randuri.join(QLatin1Char(';'));
    }
    // The invoice lines: note and quantity.
    QString liniiFactura()
    {
        QStringList t;
        // Quantities come as the window formats them, with a decimal comma and five decimals, so 8
        // reads "AV1:8,00000".
        for (int r = 0; r < w->numarLinii(); ++r)
            t << w->textLinie(r, w->colPozNrAviz) + QLatin1Char(':') + w->textLinie(r, w->colPozCantitate);
        return t.join(QLatin1Char(';'));
    }

    // Fetched in SetUp after the base fixture has run. The helpers use it without a null check,
    // and this class does not delete it.
    TimportFacturaLaAvizFM *imp = nullptr;
};

TEST_F(ImportFacturaLaAvizTest, TheCommandWantsTheNotesOfOneClient)
{
    deschide();
    {
        testsupport::ScriptedDialogs d;
        d.expect(QStringLiteral("Nu aveti nici un aviz in lista."), platform::ui::Ok, QStringLiteral("Atentionare"));
        // Triggering the action also covers the menu wiring, which the direct handler calls
        // elsewhere skip.
        w->importCantitatiMI->trigger();
    }
    EXPECT_FALSE(imp->isVisible());

    const int alta = company.insertRow(QStringLiteral("firma"), {{"denfirma", "ALT CLIENT"}, {"codfiscal", "RO999"}},
                                       "idfirma").toInt();
    aviz(QStringLiteral("AV1"), {{QStringLiteral("Mere"), "1", "1"}});
    aviz(QStringLiteral("AV2"), {{QStringLiteral("Pere"), "1", "1"}}, QStringLiteral("RON"), alta);
    // The notes were added after the window was opened, so its list has to be read again before
    // the command can see them.
    w->incarcaListaAvize();
    {
        testsupport::ScriptedDialogs d;
        d.expect(QStringLiteral("Selectati firma pentru care doriti sa faceti importul!"));
        // The list now mixes the notes of two clients and none is selected, so the command asks
        // for one and the importer stays closed.
        w->importCantitatiMIClick();
    }
    EXPECT_FALSE(imp->isVisible());

    // With the client's id filled in, the reloaded list holds notes of that client alone, which is
    // what the command requires.
    w->idfirmaxEB->setText(QString::number(idFirma));
    w->incarcaListaAvize();
    deschideImport();
    EXPECT_EQ(imp->idFirmaClient, QString::number(idFirma));
    EXPECT_FALSE(imp->isModal());
    EXPECT_TEXT(w->GroupBox1->title(), " Beneficiar CLIENT SRL Produse care se factureaza ");
    // stagiaza looks its columns up by these exact captions, so renaming one here means changing
    // the layouts in the other tests too.
    QStringList oferite;
    for (int r = 0; r < imp->coloaneLV->itemCount(); ++r)
        oferite << imp->coloaneLV->text(r, 0);
    EXPECT_TEXT(oferite.join(QLatin1Char('|')),
                "Denumire produs|UM|Cantitate|TVA %|Pret FACTURARE|Cod produs|Cod reper Client");
}

TEST_F(ImportFacturaLaAvizTest, PastedLinesAreCheckedAndFoundByClientCodeCodeOrName)
{
    const int alta = company.insertRow(QStringLiteral("firma"), {{"denfirma", "ALT"}, {"codfiscal", "RO9"}}, "idfirma").toInt();
    // The same kind of client code is given to two clients: CLB leads to product B for the
    // invoiced client, while CLA belongs to the other client and must not be accepted as a match.
    company.insertRow(QStringLiteral("nomenclatorcodreperfirma"),
                      {{"idfirma", idFirma}, {"idreper", idProdusB}, {"codreperfirma", "CLB"}});
    company.insertRow(QStringLiteral("nomenclatorcodreperfirma"),
                      {{"idfirma", alta}, {"idreper", idProdusA}, {"codreperfirma", "CLA"}});
    // A name in the name table that no product uses, for the pasted line with code Z9.
    company.insertRow(QStringLiteral("denreper"), {{"denreper_ro", "Fara produs"}});
    // The note's content does not matter here, but the importer refuses to open on an empty list
    // of notes.
    aviz(QStringLiteral("AV1"), {{QStringLiteral("Mere"), "1", "1"}});
    deschide();
    deschideImport();
    // The layout fixes the order of the values between @ signs: "CLB@A1@@1,5@10" is client code
    // CLB, code A1, no name, quantity 1,5 and price 10.
    const QStringList structura{"Cod reper Client", "Cod produs", "Denumire produs", "Cantitate", "Pret FACTURARE"};

    // A line the database refuses stops the load: nothing is staged.
    {
        testsupport::ScriptedDialogs d;
        d.expect(QStringLiteral("Eroare la linia 3\r\n"));
        stagiaza(structura, QStringLiteral("CLB@@@1@\n\nx@y@z@1@2@3@4\n"));
    }
    // The valid first line is dropped along with the refused one, and the check button stays
    // hidden because there is nothing to check.
    EXPECT_FALSE(imp->verificaDateBB->isVisibleTo(imp));
    EXPECT_TEXT(stagiate({"cod"}), "");

    // The number check: the first value that is not a number, with its line.
    for (const auto &[text, mesaj] :
         {std::pair{QStringLiteral("A1@@@1.2.3@"), QStringLiteral("campul Cantitate, linia 1\r\nValoare eronata 1.2.3")},
          std::pair{QStringLiteral("A1@@@1@\nB1@@@2@12a"), QStringLiteral("campul Pret FACTURARE, linia 2\r\nValoare eronata 12a")}}) {
        stagiaza(structura, text);
        testsupport::ScriptedDialogs d;
        d.expect(QStringLiteral("Eroare in valorile de importat ") + mesaj);
        imp->verificaDateBBClick();
        EXPECT_TRUE(imp->confirmCB->isVisibleTo(imp));
    }

    // A VAT rate the application lacks, correlated to one it has.
    stagiaza({"Cod produs", "Cantitate", "TVA %"}, QStringLiteral("A1@1@5\n"));
    {
        testsupport::ScriptedDialogs d;
        d.expect(QStringLiteral(" Fisierul de importat contine cote de TVA inexistente in aplicatie."));
        imp->verificaDateBBClick();
    }
    ASSERT_TRUE(imp->cotaTVAPanel->isVisibleTo(imp));
    // Matched by its beginning, since the entry may show more than the bare number.
    imp->cotaTVABazaDBLCB->setCurrentIndex(imp->cotaTVABazaDBLCB->findText(QStringLiteral("19"), Qt::MatchStartsWith));
    imp->coreleazaCotaTVABBClick();
    // The check is repeated after the correlation and now raises no rate message; the staged rate
    // 5 has become 19.00.
    imp->verificaDateBBClick();
    EXPECT_TRUE(imp->cotaTVACB->isChecked());
    EXPECT_TEXT(stagiate({"cotatva", "idreper"}), QStringLiteral("19.00|%1").arg(idProdusA));

    // Client code of this client; its code differs from the line's. A client
    // code of another client falls back to the code. The code alone; a name
    // alone; a name no product carries; nothing at all; case and blanks aside.
    stagiaza(structura, QStringLiteral("CLB@A1@@1,5@10\n"
                                       "CLA@a1 @@2@\n"
                                       "@ b1@@1@\n"
                                       "@@produs a@1@\n"
                                       "@Z9@Fara produs@1@\n"
                                       "@Z8@Necunoscut@1@\n"
                                       "@@@1@\n"));
    {
        testsupport::ScriptedDialogs d;
        verifica();
    }
    // The first row traces as quantity 1,5 stored as 1.5, product B found through CLB, its own
    // code B1, no error, and X for a differing code and name. A row found by name alone gets a
    // remark but no error; X in eroare marks the three rows left without a product.
    EXPECT_TEXT(stagiate({"cantitate", "idreper", "observatii", "codnomenclator", "eroare", "coddiferit", "denreper_rodiferit"}),
                QStringLiteral("1.5|%1||B1||X|X;"
                               "2|%2|CLA-NEASOCIAT LA FIRMA||||X;"
                               "1|%1|INEXISTENT||||X;"
                               "1|%2|COD INEXISTENT IN NOMENCLATOR - EXISTA DENUMIREA||||;"
                               "1||COD INEXISTENT IN NOMENCLATOR - EXISTA DENUMIREA||X||;"
                               "1||COD SI DENUMIRE INEXISTENTE IN NOMENCLATOR||X||;"
                               "1||||X||")
                    .arg(idProdusB)
                    .arg(idProdusA));
    EXPECT_TRUE(imp->executaImportBB->isVisibleTo(imp));

    // Deleting the lines without product keeps the others.
    imp->Stergetoateinregistrarilecueroare1Click();
    // Seven rows were staged and three of them carry the error mark, which leaves four.
    EXPECT_EQ(imp->fisierImportQ->recordCount(), 4);
}

TEST_F(ImportFacturaLaAvizTest, QuantitiesAreSpreadOverTheOpenNotesInTheChosenDirection)
{
    // Note AV1 (listed first) has 8 left; AV2 had 30, of which 10 are invoiced.
    aviz(QStringLiteral("AV1"), {{QStringLiteral("Produs A"), "8", "8", "10", "19", 1, idProdusA}});
    aviz(QStringLiteral("AV2"), {{QStringLiteral("Produs A"), "30", "20", "10", "19", 1, idProdusA}});
    deschide();
    ASSERT_EQ(w->ListView3->itemCount(), 2);
    // The directions in the cases below depend on the list order, so it is pinned down before they
    // run.
    ASSERT_EQ(w->ListView3->item(0)->text(0), QStringLiteral("AV1"));
    deschideImport();

    struct Caz
    {
        // True starts from the first listed note, false from the last.
        bool dePrimul;
        bool doarBifate;
        QString linii;
        // One entry per staged row: the quantity distributed and its status.
        QString stari;
    };
    // The list asks for 10 and then 5 of product A. From the first note, AV1 gives 8 and AV2 the
    // other 2 plus 5, so 7. From the last, AV2 has 20 left and covers all 15. With only AV1
    // ticked, the first row gets 8 of 10 and the second gets nothing.
    const QList<Caz> cazuri{{true, false, "AV1:8,00000;AV2:7,00000", "10|INTEGRAL;5|INTEGRAL"},
                            {false, false, "AV2:15,00000", "10|INTEGRAL;5|INTEGRAL"},
                            {true, true, "AV1:8,00000", "8|PARTIAL;0|NEDISTRIBUIT"}};
    for (const Caz &c : cazuri) {
        w->ListView1->clear();
        bifeaza(QStringLiteral("AV1"), c.doarBifate);
        // Cleared again after the tick, so that liniiFactura sees only what the import adds.
        w->ListView1->clear();
        stagiaza({"Cod produs", "Cantitate"}, QStringLiteral("A1@10\nA1@5\n"));
        verifica();
        (c.dePrimul ? imp->primulRB : imp->ultimulRB)->setChecked(true);
        imp->doarBifateCB->setChecked(c.doarBifate);
        imp->executaImportBBClick();
        EXPECT_TEXT(liniiFactura(), c.linii);
        EXPECT_TEXT(stagiate({"cantitatedistribuita", "staredistribuire"}), c.stari);
    }
    testsupport::salveazaPoza(imp);
}

TEST_F(ImportFacturaLaAvizTest, AnInvoiceAtTheListsPricesIsSavedAndLowersTheNotes)
{
    const int av1 = aviz(QStringLiteral("AV1"), {{QStringLiteral("Produs A"), "8", "8", "10", "19", 1, idProdusA}});
    // Product B's price of 109 includes its 9 % VAT, as the 0 after the rate says, while product
    // A's 10 is without VAT.
    const int av2 = aviz(QStringLiteral("AV2"), {{QStringLiteral("Produs A"), "30", "20", "10", "19", 1, idProdusA},
                                                 {QStringLiteral("Produs B"), "5", "5", "109", "9", 0, idProdusB}});
    deschide();
    deschideImport();
    stagiaza({"Cod produs", "Cantitate", "Pret FACTURARE", "TVA %"}, QStringLiteral("A1@10@119@19\nB1@2@109@9\n"), true);
    verifica();
    imp->primulRB->setChecked(true);
    // Takes the price from the pasted list: product A is invoiced at 100 without VAT, not at the
    // 10 on its notes.
    imp->preturiDinFereastraCB->setChecked(true);
    imp->executaImportBBClick();
    // Product A needs two notes and so two lines; product B fits in one.
    ASSERT_EQ(w->numarLinii(), 3);
    // 8 from AV1 and 2 from AV2 at 119 with VAT: 100 without; B at 109 with 9 %: 100.
    EXPECT_TEXT(w->textLinie(0, w->colPozPretFaraTva) + QLatin1Char('|') + w->textLinie(0, w->colPozValFaraTva)
                    + QLatin1Char('|') + w->textLinie(0, w->colPozValCuTva) + QLatin1Char('|')
                    + w->textLinie(0, w->colPozValTva),
                "100,00|800,00|952,00|152");
    EXPECT_TEXT(liniiFactura(), "AV1:8,00000;AV2:2,00000;AV2:2,00000");

    const int id = salveaza();
    ASSERT_GT(id, 0);
    // Product A gives 10 × 100 = 1000 with 190 VAT and product B 2 × 100 = 200 with 18 VAT, hence
    // 1200, 208 and 1408.
    EXPECT_TEXT(rand(QStringLiteral("SELECT v5, v6, total FROM totaluri WHERE idfactura = %1").arg(id)),
                "1200.00|208.00|1408.00");
    // Saving lowers what is left on the notes: 8 - 8 = 0 and 20 - 2 = 18 for product A, and 5 - 2
    // = 3 for product B on the second line of AV2.
    EXPECT_TEXT(ramas(idLinieAviz(av1)), "0.00");
    EXPECT_TEXT(ramas(idLinieAviz(av2)), "18.00");
    EXPECT_TEXT(ramas(idLinieAviz(av2, 2)), "3.00");
}

} // namespace
