// The register of goods-received notes: notes saved through the note window
// listed by period and filters or found by number, their colours, the
// commands of the menu (cancel under sold goods, delete, number shift, print
// density), the printed note and the detailed spreadsheet as the spreadsheet
// program reads it back.
#include "stock/bonConsum.h"
#include "stock/corectieNIRObs.h"
#include "stock/nirVechi.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/report/pagemodel.h"
#include "platform/report/report.h"
#include "platform/sheet/workbook.h"
#include "platform/sheet_support.h"
#include "platform/sys/host.h"
#include "platform/ui/widgets.h"
#include "stock/metodaStoc.h"
#include "stock/motorStoc.h"
#include "stock/prelNir.h"
#include "stock/raportNir.h"
#include "stock/schFirmaNIR.h"
#include "stock/nirSalvatFixtura.h"
#include "stock/nirVechiBonConsum.h"
#include "stock/nirVechiModifGestiune.h"
#include "support/fixturaNir.h"
#include "support/poza.h"
#include "support/scripteddialogs.h"

#include <QAction>
#include <QDialog>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

namespace {

using platform::ui::Ok;
using platform::ui::Yes;

// Each test saves its notes through the inherited salveazaNir(), opens the register with
// registru() and then calls the window's handlers directly. With a fresh series the first saved
// note is NR21 and the next NR22, and the expected texts rely on that order.
class NirVechiTest : public NirSalvatTest {
protected:
    void SetUp() override
    {
        // The base setup has to come first, since the inserts below go through company. The number
        // format is taken from the program itself, which is why later inputs and expected texts
        // use a decimal comma, as in "7,60".
        NirSalvatTest::SetUp();
        platform::formatSettings() = utilityFM()->setariFormat;
        // The issuer's name is read back from the printed note. The second supplier, RO333, gives
        // the filters something to tell apart from RO222, the default of salveazaNir().
        company.exec(QStringLiteral("INSERT INTO emitent (denemitent, codfiscal) VALUES ('EMITENT NIR SRL', 'RO999')"));
        company.insertRow(QStringLiteral("firma"), {{"denfirma", "ALT FURNIZOR"}, {"codfiscal", "RO333"}, {"codtara", "RO"}},
                          "idfirma");
    }

    // A note of `cantitate` A1 and, unless `faraStoc` is empty, a line of a
    // product the catalogue lacks that stays out of stock.
    int salveazaNir(const QString &cantitate, const QString &furnizor = QStringLiteral("RO222"),
                    const QString &faraStoc = QString())
    {
        // The text in faraStoc doubles as the switch: an empty string means no second line, any
        // other text both asks for the line and names its product.
        return NirSalvatTest::salveazaNir(cantitate, !faraStoc.isEmpty(), false, furnizor, faraStoc);
    }

    // The register shown on today's notes.
    TnirVechiFM *registru()
    {
        // The period boxes are emptied before show(), and the window fills them and runs the
        // listing as it appears. That is why tests read the list straight after this call, without
        // pressing the display button first.
        TnirVechiFM *r = nirVechiFM();
        r->delaEB->clear();
        r->panalaEB->clear();
        r->show();
        return r;
    }

    // "nrdoc|Furnizor" of every listed row, in the list's order.
    static QString lista(TnirVechiFM *r)
    {
        // Rows are read by index, so the check does not depend on which row is current. A query
        // that is not open gives "<closed>", which keeps it apart from a listing that ran and
        // found nothing, which gives an empty string.
        QStringList l;
        platform::Query *q = r->nirVechiQ;
        if (!q->isActive())
            return QStringLiteral("<closed>");
        for (int i = 0; i < q->recordCount(); ++i)
            l << q->fieldAt(i, q->fieldIndex(QStringLiteral("nrdoc"))).asString().trimmed() + QLatin1Char('|')
                     + q->fieldAt(i, q->fieldIndex(QStringLiteral("denfirma"))).asString().trimmed();
        return l.join(QLatin1Char(';'));
    }

    // Makes the note the current row, which is the one the menu commands act on. ASSERT_TRUE
    // leaves only this helper when the number is missing; the calling test records the failure and
    // carries on.
    static void mergiLa(TnirVechiFM *r, const QString &nrdoc)
    {
        ASSERT_TRUE(r->nirVechiQ->locate(QStringLiteral("nrdoc"), nrdoc)) << nrdoc.toStdString();
    }
};

// One register window goes through all the searches in turn, so each step has to undo its own
// filter or the next expectation would be measured on a narrowed list.
TEST_F(NirVechiTest, FiltersNumberSearchAndColours)
{
    // Two notes of today that differ in quantity, supplier and stock: NR21 has only a catalogue
    // product, while NR22 adds a line that stays out of stock, needed for both the product-name
    // filter and the grey row.
    salveazaNir(QStringLiteral("10"));                                              // NR21, in stock
    salveazaNir(QStringLiteral("5"), QStringLiteral("RO333"), QStringLiteral("ABC 12 DEF")); // NR22
    // A note of another day with no supplier document in the period.
    const int vechi = salveazaNir(QStringLiteral("1"));
    // The new number NR9 shares no text with NR21 or NR22, so the number search further down can
    // match this note alone. Moving the date back 40 days takes it out of today's period.
    company.exec(QStringLiteral("UPDATE doc SET datadoc = datadoc - 40, nrdoc = 'NR9', nr = 9 WHERE iddoc = %1").arg(vechi));
    // The supplier document has its own date and must be moved as well; otherwise the listing by
    // document date would still show this note.
    company.exec(QStringLiteral("UPDATE factura SET datafactura = datafactura - 40 WHERE idfactura = (SELECT idfactura "
                                "FROM doc_factura WHERE iddoc = %1)")
                     .arg(vechi));

    TnirVechiFM *r = registru();
    // Today's notes, newest first; the period fields hold today without leading zeros.
    const QDate d = QDate::currentDate();
    EXPECT_TEXT(r->delaEB->text(), QStringLiteral("%1.%2.%3").arg(d.day()).arg(d.month()).arg(d.year()));
    EXPECT_TEXT(lista(r), "NR22|ALT FURNIZOR;NR21|FURNIZOR SRL");
    ASSERT_EQ(r->listaGestiuniLV->itemCount(), 1);
    EXPECT_TEXT(r->listaGestiuniLV->text(0, 1), "Depozit");

    struct Caz
    {
        const char *nume;
        QLineEdit *camp;
        const char *text;
        const char *asteptat;
    };
    // An empty expected text means the query ran and found no row. "abc def" finds "ABC 12 DEF"
    // because the words may have others between them and case is ignored, but their order counts.
    // "alt srl" takes one word from each supplier name, so it fails as a single piece of text.
    const Caz cazuri[] = {
        {"supplier name contains", r->beneficiarEB, "alt furn", "NR22|ALT FURNIZOR"},
        {"the words of a product name in order", r->denProdusEB, "abc def", "NR22|ALT FURNIZOR"},
        {"the words in the other order", r->denProdusEB, "def abc", ""},
        {"supplier name: words are not split", r->beneficiarEB, "alt srl", ""},
        {"supplier document number", r->nrDocFurnizorEB, "f 2", "NR22|ALT FURNIZOR"},
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.nume);
        c.camp->setText(QLatin1String(c.text));
        r->afiseazaBBClick();
        EXPECT_TEXT(lista(r), QLatin1String(c.asteptat));
        // Without this the filters would add up, and a later case could pass or fail because of an
        // earlier one.
        c.camp->clear();
    }
    // A ticked warehouse narrows the list; none ticked lists all.
    r->listaGestiuniLV->item(0)->setCheckState(0, Qt::Checked);
    // There is a single warehouse here, so ticking it cannot shorten the list. What is pinned is
    // the condition itself, including the blanks at both ends, and that the query still runs with
    // it.
    EXPECT_TEXT(r->compuneFiltruGestiuniBifate(), QStringLiteral(" AND g.idgestiune IN( %1) ").arg(idGestiune));
    EXPECT_TEXT(r->compuneTextGestiuniBifate(), "G1/Depozit");
    r->afiseazaBBClick();
    EXPECT_TEXT(lista(r), "NR22|ALT FURNIZOR;NR21|FURNIZOR SRL");

    // The number search ignores period and filters.
    r->beneficiarEB->setText(QStringLiteral("nimeni"));
    // NR9 would be hidden twice over, by its date and by a supplier filter that matches nobody, so
    // finding it shows that neither is applied. The lower-case text shows that case does not
    // matter.
    r->nrNIREB->setText(QStringLiteral("nr9"));
    r->BitBtn2Click();
    EXPECT_TRUE(r->cautareDupaNumar);
    EXPECT_TEXT(lista(r), "NR9|FURNIZOR SRL");
    r->beneficiarEB->clear();
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Scrieti numarul NIR-ului sau un o parte a acestuia."), Ok, QStringLiteral("Mesaj"));
        r->nrNIREB->clear();
        r->BitBtn2Click();
    }
    // A refused search does not leave the previous result on screen: the query is closed, so the
    // list reads "<closed>" and not "NR9|FURNIZOR SRL". The next display click opens it again.
    EXPECT_TEXT(lista(r), "<closed>");

    // By supplier-document date: the old note's document is outside the period.
    r->dataDocRB->setChecked(true);
    r->afiseazaBBClick();
    EXPECT_TEXT(lista(r), "NR22|ALT FURNIZOR;NR21|FURNIZOR SRL");
    r->dataNIRRB->setChecked(true);

    // Colours: a line out of stock greys the row; a cancelled note is red.
    r->afiseazaBBClick();
    mergiLa(r, QStringLiteral("NR22"));
    const int randGri = r->nirVechiQ->recNo();
    // An invalid QColor stands for "keep the default colour". The row with a line out of stock
    // therefore changes only its background, and the plain note checked next has no background of
    // its own.
    EXPECT_EQ(r->DBGrid1DrawColumnCell(randGri).fundal, QColor(0xC0, 0xC0, 0xC0));
    EXPECT_FALSE(r->DBGrid1DrawColumnCell(randGri).font.isValid());
    mergiLa(r, QStringLiteral("NR21"));
    EXPECT_FALSE(r->DBGrid1DrawColumnCell(r->nirVechiQ->recNo()).fundal.isValid());
    testsupport::salveazaPoza(r);
}

// Two notes of 10 with 6 sold leave enough in the second note to carry the whole sale, so the
// first can be cancelled although goods have already left it.
TEST_F(NirVechiTest, CancelUnderSoldGoodsAsksTwiceThenChargesTheExitToTheOtherNote)
{
    const int nir1 = salveazaNir(QStringLiteral("10"));
    const int nir2 = salveazaNir(QStringLiteral("10"));
    const int iesire = vinde(QStringLiteral("6"));
    TnirVechiFM *r = registru();
    mergiLa(r, QStringLiteral("NR21"));
    {
        testsupport::ScriptedDialogs dialogs;
        // Both questions need a Yes before the cancel goes ahead; they appear because of the sale.
        // Cancelling a note with no exits, as the later tests do, shows only the closing message.
        dialogs.answerYes(QStringLiteral("Documentul are deja iesiri preluate."))
            .answerYes(QStringLiteral("Dupa operatiunee de anulare dati REFACERE STOC"))
            .expect(QStringLiteral("Anulati NIR-ul nr. - NR21"), Ok);
        r->AnuleazaNIRulselectat1Click();
    }
    EXPECT_TEXT(rand(QStringLiteral("SELECT stare FROM doc WHERE iddoc = %1").arg(nir1)), "A");
    // Follows the sale from its stock movement to the entry it draws from and on to that entry's
    // note. Exits are stored as negative quantities, hence the minus sign. The single row "nir2|6"
    // shows that the whole quantity moved, with nothing left on the cancelled note.
    EXPECT_TEXT(randuri(QStringLiteral("SELECT rn.iddoc, trim_scale(-ms.cantitate_iesire) FROM miscarestoc ms JOIN "
                                       "miscare me ON me.idmiscare = ms.idmiscare_intrare JOIN reperenir rn ON "
                                       "rn.idrepernir = me.idrepernir WHERE ms.idmiscare_iesire = %1")
                            .arg(iesire)),
                QStringLiteral("%1|6").arg(nir2));
    // The list is already up to date without a display click. The cancelled note keeps its place,
    // and the supplier column shows the cancel mark instead of the name.
    EXPECT_TEXT(lista(r), "NR22|FURNIZOR SRL;NR21|** ANULAT **");
    mergiLa(r, QStringLiteral("NR21"));
    EXPECT_EQ(r->DBGrid1DrawColumnCell(r->nirVechiQ->recNo()).font, QColor(Qt::red));
    {
        testsupport::ScriptedDialogs dialogs;
        // A second cancel stops at this message: no question is asked.
        dialogs.expect(QStringLiteral("Acest NIR este deja ANULAT"));
        r->AnuleazaNIRulselectat1Click();
    }
}

// The handlers are called directly, so the commands can be tested although option 23 hides their
// menu group.
TEST_F(NirVechiTest, DeleteAndNumberShiftFromTheMenuFollowOption23)
{
    salveazaNir(QStringLiteral("1"));
    salveazaNir(QStringLiteral("1"));
    TnirVechiFM *r = registru();
    // Option 23 off: the group is hidden in the context menu, disabled in the main menu.
    EXPECT_FALSE(r->findChild<QMenu *>(QStringLiteral("AlteoperatiuniNIR1"))->menuAction()->isVisible());

    mergiLa(r, QStringLiteral("NR22"));
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.answerYes(QStringLiteral("Doriti sa stergeti NIR-ul NR22 .\n\rStergeti?"))
            .expect(QStringLiteral("Stergere realizata."), Ok, QStringLiteral("Atentie"));
        r->StergeNIRulselectat1Click();
    }
    // Deleting the highest number also takes the series counter back from 22 to 21, so the number
    // can be given again.
    EXPECT_TEXT(nrajunsSerie(), "21");
    EXPECT_TEXT(lista(r), "NR21|FURNIZOR SRL");
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.answerYes(QStringLiteral("NIR-ul selectat va fi deplasat cu o unitate!"));
        r->DeplaseazacuounitatenumereleinsereazaNIR1Click();
    }
    // The shift renames the remaining note from NR21 to NR22 and moves the counter with it; a
    // counter left at 21 would hand out 22 a second time.
    EXPECT_TEXT(lista(r), "NR22|FURNIZOR SRL");
    EXPECT_TEXT(nrajunsSerie(), "22");

    // Print density: "Normal" stores NULL.
    for (int nivel : {2, 0}) {
        // Level 2 is stored first so that level 0 has a value to clear; in the other order a NULL
        // could simply be the starting state. The helper shows NULL as "~", and the query needs no
        // WHERE because one note is left.
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Modificare efectuata cu SUCCES!"), Ok, QStringLiteral("SUCCES"));
        r->seteazaRestrangere(nivel);
        EXPECT_TEXT(rand(QStringLiteral("SELECT maimultepepagina FROM doc")), nivel ? "2" : "~");
    }
}

TEST_F(NirVechiTest, PrintedNoteOfACancelledNoteKeepsItsLines)
{
    salveazaNir(QStringLiteral("10"));
    TnirVechiFM *r = registru();
    QList<platform::report::Document> pagini;
    QList<bool> laImprimanta;
    // Replaces the register's output step: each report is prepared and kept on the spot, together
    // with the flag that tells printing from viewing, so nothing is shown or printed.
    r->afiseazaRaport = [&](bool imprimanta) {
        pagini << raportNirFM()->raport->prepare();
        laImprimanta << imprimanta;
    };
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Anulati NIR-ul nr. - NR21"), Ok);
        r->AnuleazaNIRulselectat1Click();
    }
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Modificare efectuata cu SUCCES!"));
        // The density can still be changed after the cancel, and the page checked below is
        // produced with it.
        r->seteazaRestrangere(2);
    }
    r->vizualizBBClick();
    ASSERT_EQ(pagini.size(), 1);
    const platform::report::Page &p = pagini.first().pages.first();
    auto text = [&](const char *componenta) {
        const platform::report::PageItem *i = p.find(QLatin1String(componenta));
        return i ? i->text : QStringLiteral("<none>");
    };
    EXPECT_TEXT(text("QRLabel1"), "Nota Intrare - Receptie **** ANULAT ****");
    EXPECT_TEXT(text("nrnirQRL"), "Seria NR nr. 21");
    EXPECT_TEXT(text("furnizorQRL"), "FURNIZOR SRL");
    EXPECT_TEXT(text("emitentQRL"), "EMITENT NIR SRL");
    // The supplier document went with the cancel.
    EXPECT_TEXT(text("doclivrareQRL"), " data: ");
    EXPECT_TEXT(text("denprodusQRE"), "Produs A");
    // The line value survives the cancel: 10 pieces at 8 without VAT make 80,00.
    EXPECT_TEXT(text("totvalftvaQRE"), "80,00");
    EXPECT_FALSE(laImprimanta.first());

    // In series: every listed note straight to the printer.
    salveazaNir(QStringLiteral("2"));
    // The new note was saved after the last listing, and printing in series goes through the
    // listed rows, so the list has to be refreshed first.
    r->afiseazaBBClick();
    pagini.clear();
    laImprimanta.clear();
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.answerYes(QStringLiteral("Doriti printarea tuturor NIR-urilor"));
        r->printeazaInSerieBBClick();
    }
    // Two notes are listed, one of them cancelled, and both go to the printer. The extra
    // parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(laImprimanta, (QList<bool>{true, true}));
    // The direct-print switch must be off again after the series, or the next single view would go
    // to the printer.
    EXPECT_FALSE(r->tiparireDirecta);
}

TEST_F(NirVechiTest, DetailedSpreadsheetAsTheSpreadsheetProgramReadsIt)
{
    // Has to exist before the export runs: it receives the workbook in place of a real desktop and
    // keeps it for the checks.
    sheettest::FakeDesktop desktop;
    salveazaNir(QStringLiteral("10"));
    salveazaNir(QStringLiteral("5"), QStringLiteral("RO333"));
    TnirVechiFM *r = registru();
    mergiLa(r, QStringLiteral("NR21"));
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Anulati NIR-ul nr. - NR21"), Ok);
        r->AnuleazaNIRulselectat1Click();
    }
    {
        testsupport::ScriptedDialogs dialogs;
        r->BitBtn1Click();
    }
    ASSERT_EQ(desktop.shown.size(), 1u);
    EXPECT_EQ(desktop.shown.back().programId, "Excel.Application");
    const platform::sheet::Sheet &s = desktop.lastSheet();
    // Joins the displayed texts of columns 1 to ultima of one row. Inside it r is the row number,
    // not the register, and the lambda's name hides the fixture's rand() for the rest of the test.
    auto rand = [&](int r, int ultima) {
        QStringList t;
        for (int c = 1; c <= ultima; ++c)
            t << s.displayText(r, c);
        return t.join(QLatin1Char('|'));
    };
    EXPECT_TRUE(s.displayText(1, 2).startsWith(QStringLiteral("Lista NIR-urilor intocmite in perioada ")));
    EXPECT_TEXT(rand(5, 6), "Nr. NIR|Data document|Gestiunea|Furnizor|CIF Furnizor|Total furnizor fara TVA");
    // By number: the cancelled note shows who and when only and adds nothing.
    EXPECT_TEXT(rand(7, 6), QStringLiteral("NR21|%1|Depozit|** ANULAT **|RO222|").arg(azi));
    EXPECT_TEXT(rand(8, 10).section(QLatin1Char('|'), 0, 4),
                QStringLiteral("NR22|%1|Depozit|ALT FURNIZOR|RO333").arg(azi));
    // 5 pieces at 8 make 40. The total below is also 40, not 120, because the 80 of the cancelled
    // note is left out.
    EXPECT_EQ(s.cell(8, 9)->number, 40);
    EXPECT_TEXT(s.displayText(9, 5), "Total");
    EXPECT_EQ(s.cell(9, 9)->number, 40);
    EXPECT_TRUE(s.displayText(11, 1).startsWith(QStringLiteral("Documentul a fost generat la ")));
    // The export works through a table of this name, which must be gone from the database
    // afterwards.
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename = 'listanirexcel'")), "0");

    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // The checks on the workbook have already run by now; only the reading by the real program is
    // skipped.
    if (soffice.isEmpty())
        GTEST_SKIP() << "the spreadsheet program (soffice) is not installed here";
    QTemporaryDir dir;
    // A profile of its own inside the temporary folder keeps the conversion apart from the user's
    // settings and from an instance that is already running.
    const auto rez = platform::host::runAndWait(
        soffice, {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profil")),
                  QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                  QStringLiteral("csv"), QStringLiteral("--outdir"), dir.path(), desktop.shown.back().fileName});
    ASSERT_EQ(rez.exitCode, 0) << rez.standardError.toStdString();
    // The converter names its output after the source file, with only the extension changed.
    QFile csv(dir.filePath(QFileInfo(desktop.shown.back().fileName).completeBaseName() + QStringLiteral(".csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << csv.fileName().toStdString();
    const QStringList linii = QString::fromUtf8(csv.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList note;
    // "NR2" picks out NR21 and NR22, while the heading "Nr. NIR" differs in case and is passed
    // over. Cutting at commas is enough because the first four columns hold none here.
    for (const QString &l : linii)
        if (l.startsWith(QStringLiteral("NR2")))
            note << l.section(QLatin1Char(','), 0, 0) + QLatin1Char('|') + l.section(QLatin1Char(','), 3, 3);
    EXPECT_EQ(note.join(QLatin1Char(';')).toStdString(), "NR21|** ANULAT **;NR22|ALT FURNIZOR");
}

// The note's prices go first to the catalogue of its own warehouse and from there the product is
// offered to the others, so the order of the two commands matters for the price expected in
// Magazin.
TEST_F(NirVechiTest, CataloguePricesFromANoteAndProductsCopiedToTheOtherWarehouses)
{
    salveazaNir(QStringLiteral("10"));
    const int g2 = gestiune(QStringLiteral("G2"), QStringLiteral("Magazin"));
    const int g3 = gestiune(QStringLiteral("G3"), QStringLiteral("Rampa"));
    TnirVechiFM *r = registru();
    // A1 was received at 8 without VAT: the catalogue sells at that price.
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Preturi actualizate cu succes in nomenclator pentru NIR-ul selectat"), Ok,
                       QStringLiteral("SUCCES"));
        r->ActualizeazapreturileinnomenclatorlaproduseledinNIRulselectat1Click();
    }
    // Price 8, the flag 1 for a price without VAT, and the currency.
    EXPECT_TEXT(rand(QStringLiteral("SELECT trim_scale(pret), faratva, codvaluta FROM gest_nom WHERE idreper = %1 AND "
                                    "idgestiune = %2")
                         .arg(idProdusA)
                         .arg(idGestiune)),
                "8|1|RON");
    // Only the warehouse answered Yes gets the products; a second run adds nothing.
    for (int runda = 0; runda < 2; ++runda) {
        // Both rounds get the same questions and must end with the same single row: a duplicate
        // for Magazin or any row for Rampa would change the text compared below.
        testsupport::ScriptedDialogs dialogs;
        dialogs.answerYes(QStringLiteral("Doriti actualizarea nomenclatorului in gestiunea Magazin"))
            .answerNo(QStringLiteral("Doriti actualizarea nomenclatorului in gestiunea Rampa"))
            .expect(QStringLiteral("Operatiune efectuata cu SUCCES!"), Ok, QStringLiteral("SUCCES"));
        r->AdauganomenclatorulcuproduseledingestiuneaNIRuluiincelelaltegestiuni1Click();
        EXPECT_TEXT(randuri(QStringLiteral("SELECT idgestiune, idreper, trim_scale(pret) FROM gest_nom WHERE idgestiune "
                                           "IN (%1, %2) ORDER BY 1, 2")
                                .arg(g2)
                                .arg(g3)),
                    QStringLiteral("%1|%2|8").arg(g2).arg(idProdusA));
    }
}

TEST_F(NirVechiTest, DuplicatingANoteFillsTheEntryWindowWithItsLines)
{
    salveazaNir(QStringLiteral("10"), QStringLiteral("RO222"), QStringLiteral("Cafea"));
    TnirVechiFM *r = registru();
    int ferestre = 0;
    {
        // Stands in for the user: it accepts each modal window at once and counts only those that
        // are the entry window f, whose lines remain available for the checks.
        testsupport::ModalHookGuard hook([&](QDialog *d) {
            ferestre += d == f ? 1 : 0;
            return int(QDialog::Accepted);
        });
        r->GenereazaNIRcuaceleasiproduseDUPLICANIR1Click();
    }
    EXPECT_EQ(ferestre, 1);
    ASSERT_EQ(f->numarLinii(), 2);
    QStringList linii;
    for (int i = 0; i < 2; ++i)
        linii << f->ListView1->text(i, 0) + QLatin1Char('|') + f->textLinie(i, f->colDenumire) + QLatin1Char('|')
                     + f->textLinie(i, f->colPoz) + QLatin1Char('|') + f->textLinie(i, f->colDinNirVechi);
    // Positions count from 0. The second line has no code because its product is not in the
    // catalogue, yet it is copied by name, and both lines carry the mark X for coming from an old
    // note.
    EXPECT_TEXT(linii.join(QLatin1Char(';')), "A1|Produs A|0|X;|Cafea|1|X");
    EXPECT_TEXT(f->textLinie(0, f->colIdReper), QString::number(idProdusA));
}

TEST_F(NirVechiTest, SupplierDocumentChangedThroughItsWindow)
{
    const int nir = salveazaNir(QStringLiteral("10"));
    TnirVechiFM *r = registru();
    TschFirmaNIRFM *w = schFirmaNIRFM();
    {
        // Accepting at once ends the modal run but leaves the window filled with the note's data,
        // so the test can go on working with it directly.
        testsupport::ModalHookGuard hook([](QDialog *) { return int(QDialog::Accepted); });
        r->SchimbafirmaFurnizor1Click();
    }
    EXPECT_TEXT(w->Label1->text(), "NIR NR21 are ca furnizor firma FURNIZOR SRL");
    EXPECT_TEXT(w->seriaFacturiiEB->text(), "F1");
    w->show();
    // The values, then the supplier (which closes the window).
    w->valfaratvaEB->setText(QStringLiteral("40"));
    w->tvaEB->setText(QStringLiteral("7,60"));
    // 40 plus 7,60 gives 47,60; the sum is then stored both as the total and as the value of the
    // supplier document.
    w->calculeazaTotal();
    EXPECT_TEXT(w->totalEB->text(), "47,60");
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.answerYes(QStringLiteral("Schimbati vechile valori pentru NR21"))
            .expect(QStringLiteral("Corectie efectuata cu SUCCES!"), Ok, QStringLiteral("SUCCES"));
        w->Button1Click();
    }
    w->Edit1->setText(QStringLiteral("ALT"));
    w->afiseazaBBClick();
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.answerYes(QStringLiteral("Ati ales firma ALT FURNIZOR"));
        w->BitBtn1Click();
    }
    // The supplier is held in two places, on the note and on its supplier document, so the query
    // reads both names: changing only one would show two different firms.
    EXPECT_TEXT(rand(QStringLiteral("SELECT f.denfirma, fo.denfirma, trim_scale(t.v5), trim_scale(t.total), "
                                    "trim_scale(fa.valoare) FROM doc d JOIN firma f ON f.idfirma = d.idfirma JOIN "
                                    "doc_factura df ON df.iddoc = d.iddoc JOIN factura fa ON fa.idfactura = df.idfactura "
                                    "JOIN firma fo ON fo.idfirma = fa.idfirma JOIN totaluri t ON t.idfactura = "
                                    "fa.idfactura WHERE d.iddoc = %1")
                         .arg(nir)),
                "ALT FURNIZOR|ALT FURNIZOR|40|47.6|47.6");
    // A cancelled note keeps its supplier.
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Anulati NIR-ul nr. - NR21"), Ok);
        r->AnuleazaNIRulselectat1Click();
    }
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Nu poate fi schimbata firma pentru un NIR ANULAT."), Ok, QStringLiteral("Mesaj"));
        r->SchimbafirmaFurnizor1Click();
    }
}

TEST_F(NirVechiTest, TheConsumptionNoteTakesEachLineWithItsPriceLotAndExpiryByTheOptions)
{
    const int nir = salveazaNir(QStringLiteral("10"), QStringLiteral("RO222"), QStringLiteral("Cafea"));
    // Both lines get the lot and the expiry date, so what comes back empty below is due to the
    // options and not to missing data.
    company.exec(QStringLiteral("UPDATE reperenir SET lot = 'L1', dataexpirare = '2030-12-31' WHERE iddoc = %1").arg(nir));
    // The second line was priced with VAT.
    company.exec(QStringLiteral("UPDATE reperenir SET faratva = NULL WHERE iddoc = %1 AND poznir = 2").arg(nir));
    struct Caz
    {
        bool o75, o76, o69;
        const char *lotSiExpirare; // of the first position: lot|line of the lot|expiry
    };
    // Option 69 alone brings nothing. Option 76 brings the lot and the line it belongs to, and 69
    // adds the expiry only on top of it. Option 75 brings the expiry without the lot.
    const Caz cazuri[] = {
        {false, false, true, "||"},
        {false, true, false, "L1|X|"},
        {false, true, true, "L1|X|2030-12-31"},
        {true, false, false, "||2030-12-31"},
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.lotSiExpirare);
        const QList<PozitieBonConsumDinNir> p =
            pozitiiBonConsumDinNir(principalFM()->facturareDB, nir, c.o75, c.o76, c.o69);
        ASSERT_EQ(p.size(), 2);
        // The lines are told apart by code, so the test does not depend on the order in which they
        // are returned.
        const PozitieBonConsumDinNir &a = p[0].codReper == QLatin1String("A1") ? p[0] : p[1];
        const PozitieBonConsumDinNir &b = p[0].codReper == QLatin1String("A1") ? p[1] : p[0];
        EXPECT_TEXT(a.lot + "|" + (a.idRepernirLot.isEmpty() ? QString() : QStringLiteral("X")) + "|" + a.dataExpirare,
                    QString::fromUtf8(c.lotSiExpirare));
        // The quantity comes back as the database writes it, with eight decimals; the consumption
        // window later shows the same value as 10.
        EXPECT_TEXT(a.idReper + "|" + a.denumire + "|" + a.cantitate + "|" + (a.faraTva ? "fara" : "cu"),
                    QString::number(idProdusA) + "|Produs A|10.00000000|fara");
        EXPECT_EQ(a.pret.toDouble(), 8);
        // A product the catalogue lacks: no id, no code, no name.
        EXPECT_TEXT(b.idReper + "|" + b.codReper + "|" + b.denumire + "|" + (b.faraTva ? "fara" : "cu"), "|||cu");
    }

    // The register's command: the consumption window gets the lines, in the
    // program's number format, with lot and expiry under options 76 and 69.
    principalFM()->optiune75 = 0;
    principalFM()->optiune76 = 1;
    principalFM()->optiune69 = 1;
    TnirVechiFM *r = registru();
    r->nirVechiQ->locate(QStringLiteral("iddoc"), QString::number(nir));
    QStringList randuri;
    int importat = 0;
    {
        // The lines are read while the window is open. The column constants count one less than
        // the list's own columns, hence the + 1.
        testsupport::ModalHookGuard hook([&](QDialog *d) {
            auto *bon = qobject_cast<TbonConsumFM *>(d);
            EXPECT_NE(bon, nullptr);
            if (!bon)
                return 0;
            importat = bon->idDocImportat;
            for (int k = 0; k < bon->ListView1->itemCount(); ++k)
                randuri << QStringList({bon->ListView1->text(k, bon->colCod + 1),
                                        bon->ListView1->text(k, bon->colCantitate + 1),
                                        bon->ListView1->text(k, bon->colLot + 1),
                                        bon->ListView1->text(k, bon->colDataExpirare + 1)})
                               .join(QLatin1Char('|'));
            return 1;
        });
        r->findChild<QAction *>(QStringLiteral("GenereazaBonConsumdinNIRulselectat1"))->trigger();
    }
    EXPECT_EQ(importat, nir);
    // Sorting makes the comparison independent of the list's order; "A1" comes before the line
    // without a code because "|" sorts after letters.
    randuri.sort();
    ASSERT_EQ(randuri.size(), 2);
    EXPECT_TEXT(randuri.join(QLatin1Char(';')), "A1|10|L1|31.12.2030;|4|L1|31.12.2030");
    // The options were set straight on the main window object, so they are put back by hand.
    principalFM()->optiune76 = 0;
    principalFM()->optiune69 = 0;
}

// The correction windows of a saved note (observations, warehouse) share one
// frame: inside the correction interval each writes its change and says so;
// once the note is older than the interval each refuses, naming what it
// would have changed, and writes nothing.
TEST_F(NirVechiTest, CorrectionWindowsWriteInsideTheIntervalAndRefuseOutsideIt)
{
    const int id = salveazaNir(QStringLiteral("3"));
    const int magazin
        = company.insertRow(QStringLiteral("gestiune"), {{"cod", "G2"}, {"den", "Magazin"}}, "idgestiune").toInt();
    company.exec(QStringLiteral("UPDATE setaridiverse SET valoarecurenta = 10 WHERE idsetaridiverse = 16"));
    TcorectieNIRObsFM *obs = corectieNIRObsFM();
    TnirVechiModifGestiuneFM *gest = nirVechiModifGestiuneFM();
    // Runs both corrections on the same note, observations first and warehouse second; the
    // scripted messages follow that order. If the warehouse is not found, ASSERT_TRUE leaves the
    // lambda before anything is changed.
    const auto corecteaza = [&](const QString &observatii, int gestiune) {
        obs->iddoc = id;
        obs->obsMM->setPlainText(observatii);
        obs->salveazaObservatii();
        gest->iddoc = id;
        gest->afiseazaDateNir(id);
        ASSERT_TRUE(gest->gestiuneQ->locate(QStringLiteral("idgestiune"), gestiune));
        gest->modificaGestiunea();
    };
    // Reads the observations, the note's warehouse and the distinct warehouses of its stock
    // movements in one text. A movement left behind would show as a second id after a comma.
    const auto nota = [&] {
        return company.scalar(
            QStringLiteral("SELECT d.obsnir || '|' || d.idgestiune || '|' || (SELECT string_agg("
                           "DISTINCT m.idgestiune::text, ',') FROM miscare m WHERE m.iddoc = d.iddoc) "
                           "FROM doc d WHERE d.iddoc = %1")
                .arg(id));
    };
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Salvarea noilor informatii s-a efectuat cu SUCCES!"), Ok,
                       QStringLiteral("SUCCES"));
        dialogs.expect(QStringLiteral("Salvarea noilor informatii s-a efectuat cu SUCCES!"), Ok,
                       QStringLiteral("SUCCES"));
        corecteaza(QStringLiteral("Marfa verificata"), magazin);
    }
    const QString corectata = QStringLiteral("Marfa verificata|%1|%1").arg(magazin);
    EXPECT_TEXT(nota(), corectata);

    // Setting 16 allows 10 days, so 11 is the first age at which a correction is refused.
    company.exec(QStringLiteral("UPDATE doc SET datadoc = current_date - 11 WHERE iddoc = %1").arg(id));
    {
        testsupport::ScriptedDialogs dialogs;
        for (const char *ce : {"observatiile", "gestiunea"})
            dialogs.expect(
                QStringLiteral("Nu puteti modifica %1 la nir.\r\nIntervalul de 10 zile permis pentru corectii "
                               "s-a depasit!")
                    .arg(QLatin1String(ce)),
                Ok, QStringLiteral("Atentionare"));
        // Both values differ from the stored ones, so a write that slipped through would show in
        // the comparison below.
        corecteaza(QStringLiteral("Alt text"), idGestiune);
    }
    EXPECT_TEXT(nota(), corectata);
}

} // namespace
