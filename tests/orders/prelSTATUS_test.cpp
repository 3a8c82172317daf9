// The status nomenclature: adding refuses a name that exists in another case,
// modifying renames the current status, the colour text form both ways, the
// order of the list, and a used status closed rather than deleted.
#include "orders/prelSTATUS.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "support/poza.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using testsupport::ScriptedDialogs;

namespace {

// The window under test works on the database held by principalFM(), so each test starts by
// pointing that connection at its own CompanyDatabase and ends by destroying the windows. Tests
// insert their rows first and only then show the window.
class PrelStatusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        company.connect(principalFM()->facturareDB);
        principalFM()->numeUtilizator = QStringLiteral("ana");
        platform::formatSettings() = utilityFM()->setariFormat;
        faraDialoguri = std::make_unique<ScriptedDialogs>();
    }
    void TearDown() override
    {
        // Windows go first, while the dialog script and the database they may still use exist;
        // company, a member of the fixture, is destroyed only after TearDown.
        platform::ui::destroyAllInstances();
        faraDialoguri.reset();
    }

    // Reads the stored rows through company.fixture(), not through the window's own dataset, so a
    // test compares what was saved with what is shown. Rows come in idstatus order, so renaming or
    // reordering a status does not move it in the text.
    QString statusuri()
    {
        // A NULL operand would make the whole concatenation NULL, hence the COALESCE to '-': a
        // status with no colour and no order reads "Livrat|-|-|1".
        platform::Query q(company.fixture());
        q.setSql(QStringLiteral("SELECT denstatus || '|' || COALESCE(culoarefont, '-') || '|' || COALESCE(ordine::text, "
                                "'-') || '|' || COALESCE(activa::text, '-') FROM status ORDER BY idstatus"));
        q.open();
        QStringList r;
        for (int i = 0; i < q.recordCount(); ++i)
            r << q.fieldAt(i, 0).asString();
        return r.join(QStringLiteral("; "));
    }

    // Joins the names in the order the window's dataset holds them, which is the order being
    // tested.
    QString lista(TprelStatusFM *w)
    {
        QStringList r;
        for (int i = 0; i < w->statusQ->recordCount(); ++i)
            r << w->statusQ->fieldAt(i, w->statusQ->fieldIndex(QStringLiteral("denstatus"))).asString();
        return r.join(QLatin1Char(','));
    }

    testsupport::CompanyDatabase company;
    std::unique_ptr<ScriptedDialogs> faraDialoguri;
};

TEST(StatusCuloareTest, ColourTextFormBothWays)
{
    struct Caz
    {
        QColor culoare;
        const char *text;
    };
    const Caz cazuri[] = {
        {QColor(0, 0, 0), "clBlack"},
        {QColor(255, 0, 0), "clRed"},
        {QColor(192, 220, 192), "clMoneyGreen"},
        {QColor(160, 160, 164), "clMedGray"},
        // Red in the lowest byte, written from the highest byte down.
        {QColor(0x12, 0x34, 0x56), "0x00563412"},
        {QColor(1, 2, 3), "0x00030201"},
    };
    // Each text serves as the expected output and then as the input. Comparing rgb() leaves alpha
    // and colour model out of the check.
    for (const Caz &c : cazuri) {
        EXPECT_EQ(TprelStatusFM::textCuloare(c.culoare).toStdString(), c.text);
        EXPECT_EQ(TprelStatusFM::culoareDinText(QString::fromLatin1(c.text)).rgb(), c.culoare.rgb()) << c.text;
    }
    // Reading accepts more than writing produces: names in any case, "$" hexadecimal and plain
    // decimal. The lowest byte is red, so $0000FF is red, and 65280, which is 0xFF00, is green.
    EXPECT_EQ(TprelStatusFM::culoareDinText(QStringLiteral("CLNAVY")), QColor(0, 0, 128));
    EXPECT_EQ(TprelStatusFM::culoareDinText(QStringLiteral("$0000FF")), QColor(255, 0, 0));
    EXPECT_EQ(TprelStatusFM::culoareDinText(QStringLiteral("65280")), QColor(0, 255, 0));
    // An unknown name gives an invalid QColor, not black.
    EXPECT_FALSE(TprelStatusFM::culoareDinText(QStringLiteral("verde")).isValid());
}

TEST_F(PrelStatusTest, AddingRefusesAnExistingNameAndModifyingRenamesTheCurrentStatus)
{
    // Inserted in a different order from the one displayed, so idstatus order cannot pass for the
    // sorting by ordine.
    company.exec(QStringLiteral("INSERT INTO status (denstatus, culoarefont, ordine, activa) VALUES "
                                "('NOU', 'clRed', 2, 1), ('Livrat', NULL, NULL, 1), ('Confirmat', '0x00563412', 1, 1)"));
    TprelStatusFM *w = prelStatusFM();
    w->show();
    // Ordered by order, those without one last; the first status fills the group.
    EXPECT_EQ(lista(w).toStdString(), "Confirmat,NOU,Livrat");
    EXPECT_EQ(w->statusEB->text().toStdString(), "Confirmat");
    EXPECT_EQ(w->culoareAleasa, QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(w->ordineEB->text().toStdString(), "1");
    testsupport::salveazaPoza(w);

    // Neither mode chosen at first: the button modifies the current status.
    w->statusEB->setText(QStringLiteral("  Confirmat de client "));
    // An emptied order is stored as NULL, shown as '-' below; the colour, left untouched, is
    // written back unchanged.
    w->ordineEB->clear();
    w->adaugaBBClick();
    EXPECT_EQ(statusuri().toStdString(),
              "NOU|clRed|2|1; Livrat|-|-|1; Confirmat de client|0x00563412|-|1");
    // Positioned by the untrimmed text, which begins no name: the first row.
    EXPECT_EQ(w->statusQ->recNo(), 0);

    // One button serves both modes, so the mode has to be chosen before the click; the caption
    // follows it.
    w->adaugaRB->click();
    EXPECT_EQ(w->adaugaBB->text().toStdString(), "Adauga");
    w->statusEB->setText(QStringLiteral("nou"));
    {
        // The script must exist before the click that raises the message, and the block ends its
        // life before the next step.
        ScriptedDialogs d;
        d.expect(QStringLiteral("Aceasta denumire deja exista"), platform::ui::Ok, QStringLiteral("Mesaj"));
        w->adaugaBBClick();
    }
    w->statusEB->setText(QStringLiteral("Facturat"));
    w->ordineEB->setText(QStringLiteral("x"));
    // An order that is not a number fails with DbError and adds no row: the full list below holds
    // a single Facturat. The name and the mode stay set, so only the order is corrected for the
    // second try.
    EXPECT_THROW(w->adaugaBBClick(), platform::DbError);
    w->ordineEB->setText(QStringLiteral("3"));
    w->culoareAleasa = QColor(0, 128, 128);
    w->adaugaBBClick();
    // The added status becomes the current row, the one the next modification acts on.
    EXPECT_EQ(w->statusQ->field(QStringLiteral("denstatus")).asString().toStdString(), "Facturat");
    // A new status is offered at once.
    EXPECT_EQ(statusuri().toStdString(), "NOU|clRed|2|1; Livrat|-|-|1; Confirmat de client|0x00563412|-|1; "
                                         "Facturat|clTeal|3|1");

    // Renaming to a name that exists is not checked.
    w->modificaRB->click();
    EXPECT_EQ(w->adaugaBB->text().toStdString(), "MODIFICA");
    w->statusEB->setText(QStringLiteral("NOU"));
    w->adaugaBBClick();
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT count(*) FROM status WHERE denstatus = 'NOU'")), "2");

    w->statusEB->clear();
    ScriptedDialogs d;
    d.expect(QStringLiteral("Nu ati completat STATUS-ul."));
    w->adaugaBBClick();
}

TEST_F(PrelStatusTest, AUsedStatusIsClosedAndAnUnusedOneDeleted)
{
    company.exec(QStringLiteral("INSERT INTO status (denstatus, ordine, activa) VALUES ('Folosit', 1, 1), "
                                "('Nefolosit', 2, 1)"));
    // This statusdoc row is what makes Folosit a used status; Nefolosit gets none.
    company.exec(QStringLiteral("INSERT INTO statusdoc (idstatus, data) SELECT idstatus, CURRENT_DATE FROM status "
                                "WHERE denstatus = 'Folosit'"));
    TprelStatusFM *w = prelStatusFM();
    w->show();
    // The popup handler sets which menu entries are enabled from the current row, so it is called
    // again after the status changes.
    w->PopupMenu1Popup();
    EXPECT_TRUE(w->nuAfisaMI->isEnabled());
    EXPECT_FALSE(w->afiseazaMI->isEnabled());
    {
        ScriptedDialogs d;
        d.answerYes(QStringLiteral("Doriti inchiderea statusului Folosit ?"));
        // The same handler closes or deletes depending on use; the question asked shows which path
        // was taken.
        w->nuAfisaMIClick();
    }
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT activa FROM status WHERE denstatus = 'Folosit'")), "0");
    EXPECT_EQ(w->statusQ->field(QStringLiteral("sactiv")).asString().toStdString(), "");
    w->PopupMenu1Popup();
    EXPECT_FALSE(w->nuAfisaMI->isEnabled());
    EXPECT_TRUE(w->afiseazaMI->isEnabled());
    w->afiseazaMIClick();
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT activa FROM status WHERE denstatus = 'Folosit'")), "1");

    // Rows count from 0, so 1 is Nefolosit, second by its order.
    w->statusQ->setRecNo(1);
    {
        ScriptedDialogs d;
        // Answering no must leave both rows in place.
        d.answerNo(QStringLiteral("Doriti sa stergeti Nefolosit"));
        w->nuAfisaMIClick();
    }
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT count(*) FROM status")), "2");
    {
        ScriptedDialogs d;
        d.answerYes(QStringLiteral("Doriti sa stergeti Nefolosit"));
        w->nuAfisaMIClick();
    }
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT string_agg(denstatus, ',') FROM status")), "Folosit");
}

} // namespace
