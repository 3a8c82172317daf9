// The print dictionary and the product-name translations: captions edited in
// the grid, a language added and dropped as a column (with its refusals), the
// names listed per language and searched by words, a translation saved in
// place of the previous one.
#include "admin/dictionar.h"
#include "support/poza.h"
#include "admin/traducereNomenclator.h"

#include "app/principal.h"
#include "common/tiparireTraducere.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// Covers two ways of keeping translations. The print dictionary holds one column per language in
// traducere, so adding or dropping a language changes the table itself, and the tests read the
// column list back from the database. Product names hold one row per product and language in
// denrepertraducere, where saving again must replace the row. In both tests the window's widgets
// are changed first and the outcome is then read through the grid, the window's query or SQL. The
// windows are destroyed after each test, so no selection or search carries over.
class DictionarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        company.connect(principalFM()->facturareDB);
        principalFM()->numeUtilizator = QStringLiteral("ana");
        platform::formatSettings() = utilityFM()->setariFormat;
        company.exec("INSERT INTO traducere (denraport, dencamp, romana, engleza, document) VALUES "
                     "('rapFactServ2007FM', 'QRLabel8', 'FACTURA', 'INVOICE', 'Factura'), "
                     "('rapFactServ2007FM', 'QRLabel10', 'Data (zi, luna, an)', 'Date', 'Factura')");
    }
    void TearDown() override { platform::ui::destroyAllInstances(); }

    // Hidden columns are skipped, so the result is what the user sees. A visible column must have
    // a header item, since its text is read without a null check.
    QStringList titluri(QTableWidget *g)
    {
        QStringList t;
        for (int c = 0; c < g->columnCount(); ++c)
            if (!g->isColumnHidden(c))
                t << g->horizontalHeaderItem(c)->text();
        return t;
    }
    // Ordered by position, so an added language shows up last; the schema condition leaves out
    // tables of the same name elsewhere.
    QString coloaneTraducere()
    {
        return company.scalar("SELECT string_agg(column_name, ',' ORDER BY ordinal_position) FROM "
                              "information_schema.columns WHERE table_name = 'traducere' "
                              "AND table_schema = current_schema()");
    }

    testsupport::CompanyDatabase company;
};

TEST_F(DictionarTest, CaptionsEditedInTheGridAndALanguageAddedThenDropped)
{
    TdictionarFM *w = dictionarFM();
    w->show();
    QTableWidget *g = w->DBGrid2;
    EXPECT_EQ(titluri(g), QStringList({"Formular Document", "Romana", "Engleza"}));
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_FALSE(w->panelSterge->isVisible());
    // Column 1 is the Romanian caption, which the grid shows but does not let the user edit.
    EXPECT_FALSE(g->item(0, 1)->flags() & Qt::ItemIsEditable);
    // Row order: document, report, component: QRLabel10 comes first.
    EXPECT_EQ(g->item(0, 1)->text(), "Data (zi, luna, an)");
    // Setting the item's text raises the table's change signal, as typing does. The caption is
    // then looked up by report, component and language, which shows that the edit was stored
    // without a save button.
    g->item(0, 2)->setText("Date (day, month, year)");
    EXPECT_EQ(TtiparireTraducere::traduceCampRaport("rapFactServ2007FM", "QRLabel10", "engleza"),
              "Date (day, month, year)");

    // Refused without reaching the database, or refused by it.
    for (const char *nume : {"engleza", "ger mana", "x'; drop table traducere; --", "1limba", "document"}) {
        // "engleza" and "document" are columns already, "ger mana" contains a blank, the third
        // holds quotes and punctuation, and "1limba" starts with a digit.
        w->languageEB->setText(nume);
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Nu s-a reusit adaugarea unei noi coloane.", platform::ui::Ok, "Mesaj");
        w->salvezBBClick();
        dialogs.verify();
        // A refused name stays in the box for correction; a successful one empties it.
        EXPECT_EQ(w->languageEB->text(), nume);
    }
    EXPECT_EQ(coloaneTraducere(), "denraport,dencamp,romana,engleza,document");

    // Blanks around the name are cut and the column is in lower case, while the grid title has a
    // capital: "  Germana " gives column germana and title "Germana".
    w->languageEB->setText("  Germana ");
    w->salvezBBClick();
    EXPECT_EQ(coloaneTraducere(), "denraport,dencamp,romana,engleza,document,germana");
    EXPECT_EQ(titluri(g), QStringList({"Formular Document", "Romana", "Engleza", "Germana"}));
    EXPECT_TRUE(w->panelSterge->isVisible());
    // The language just added is already chosen in the list for deletion.
    EXPECT_EQ(w->delLanguageDBLCB->keyValue(), "germana");
    EXPECT_EQ(w->languageEB->text(), "");
    // Row 1 is QRLabel8, since QRLabel10 sorts before it, and column 3 is the new language.
    g->item(1, 3)->setText("RECHNUNG");
    // With MERIVALTO_ECRAN set to a file name the window is saved as a picture.
    const QByteArray ecran = qgetenv("MERIVALTO_ECRAN");
    if (!ecran.isEmpty()) {
        // Pending layout and update events are delivered first, so that the picture shows the new
        // column.
        QCoreApplication::sendPostedEvents();
        w->grab().save(QString::fromLocal8Bit(ecran));
    }
    EXPECT_EQ(TtiparireTraducere::traduceCampRaport("rapFactServ2007FM", "QRLabel8", "germana"), "RECHNUNG");
    // A language that is not a plain column name yields an empty caption.
    EXPECT_EQ(TtiparireTraducere::traduceCampRaport("rapFactServ2007FM", "QRLabel8", "romana) from x; --"), "");

    // Both No and Cancel must leave the column in place.
    for (int raspuns : {platform::ui::No, platform::ui::Cancel}) {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Doriti sa stergeti traducerea in germana? ", raspuns, "A t e n t i e!");
        w->stergeBBClick();
    }
    EXPECT_TRUE(coloaneTraducere().endsWith(",germana"));
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.answerYes("Doriti sa stergeti traducerea in germana? ");
        w->stergeBBClick();
    }
    EXPECT_EQ(coloaneTraducere(), "denraport,dencamp,romana,engleza,document");
    EXPECT_EQ(titluri(g), QStringList({"Formular Document", "Romana", "Engleza"}));
    // Romana and Engleza alone do not bring up the delete panel; it was visible only while germana
    // existed.
    EXPECT_FALSE(w->panelSterge->isVisible());
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Selectati din lista coloana pe care doriti sa o stergeti.", platform::ui::Ok, "Mesaj");
        // The panel is hidden now, so the handler is called directly to reach the message for an
        // empty selection.
        w->stergeBBClick();
    }
}

TEST_F(DictionarTest, ProductNamesPerLanguageSearchedByWordsAndSavedInPlace)
{
    // Added before the window is first requested, so French is there as a second language from the
    // start.
    company.exec("ALTER TABLE traducere ADD COLUMN franceza CHAR(100)");
    auto nume = [&](const char *den) { return company.insertRow("denreper", {{"denreper_ro", den}}, "iddenreper"); };
    const QString surub = nume("Surub metric M8");
    nume("Piulita M8");
    nume("Surub lemn");
    // arg() replaces both occurrences of %1, so the two translations belong to the same product.
    company.exec(QStringLiteral("INSERT INTO denrepertraducere VALUES (%1, 'engleza', 'Metric screw'), "
                                "(%1, 'franceza', 'Vis metrique')")
                     .arg(surub));
    TtraducereNomenclatorFM *w = traducereNomenclatorFM();
    w->show();
    w->limbaDBLCB->setKeyValue("engleza");
    // Walks the window's own query and leaves it past the last row, so the current record is lost
    // after a call.
    auto lista = [&] {
        QStringList r;
        platform::Query *q = w->traducereQ;
        for (q->first(); !q->eof(); q->next())
            r << q->field("denreper_ro").asString() + ":" + q->field("denreper_tradus").asString();
        return r.join(',');
    };
    // A product without a translation in the chosen language is still listed, with nothing after
    // the colon.
    EXPECT_EQ(lista(), "Piulita M8:,Surub lemn:,Surub metric M8:Metric screw");
    w->toateLimbileCB->setChecked(true);
    // With all languages ticked there is a row per translation, so the metric screw appears twice
    // and the untranslated names once.
    EXPECT_EQ(lista(), "Piulita M8:,Surub lemn:,Surub metric M8:Metric screw,Surub metric M8:Vis metrique");
    testsupport::salveazaPoza(w);
    w->toateLimbileCB->setChecked(false);
    // The words are matched as fragments, regardless of case, and in the order typed: "sur m8"
    // finds "Surub metric M8", but "m8 sur" finds nothing.
    w->cautaReperEB->setText("sur m8");
    EXPECT_EQ(lista(), "Surub metric M8:Metric screw");
    w->cautaReperEB->setText("m8 sur");
    EXPECT_EQ(lista(), "");
    // lista() is not called after this search, so the single match stays the current record, which
    // the labels describe and the save below writes to.
    w->cautaReperEB->setText("lemn");
    EXPECT_EQ(w->denreperLL->text(), "Surub lemn");
    EXPECT_EQ(w->traducereLL->text(), "Traducere in engleza");
    EXPECT_EQ(w->BitBtn2->text(), "Salveaza traducerea in engleza");
    w->denreperTradusaEB->setText("  Wood screw ");
    w->BitBtn2Click();
    w->denreperTradusaEB->setText("Wood screw 2");
    w->BitBtn2Click();
    // A second row for the product would show up after a comma; one entry proves that the later
    // save replaced the earlier.
    EXPECT_EQ(company.scalar("SELECT string_agg(limba || '=' || denreper_tradus, ',') FROM denrepertraducere t "
                             "JOIN denreper d ON d.iddenreper = t.iddenreper WHERE d.denreper_ro = 'Surub lemn'"),
              "engleza=Wood screw 2");
    // An empty translation is kept empty.
    w->denreperTradusaEB->setText("");
    w->BitBtn2Click();
    // The brackets tell an empty text from a null, which would make the whole expression null.
    EXPECT_EQ(company.scalar("SELECT '[' || denreper_tradus || ']' FROM denrepertraducere t JOIN denreper d "
                             "ON d.iddenreper = t.iddenreper WHERE d.denreper_ro = 'Surub lemn'"),
              "[]");
    // Two rows for the metric screw and one for the wood screw, although the latter was saved
    // three times.
    EXPECT_EQ(company.scalar("SELECT count(*) FROM denrepertraducere"), "3");
}

} // namespace
