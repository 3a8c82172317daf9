// Payment methods: a new name is added with its flags stored as 1 or NULL,
// the selected method's own name changes only its flags, the predefined and
// the used methods are never deleted.
#include "invoicing/modPlata.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "support/poza.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

using testsupport::ScriptedDialogs;

// Both sides pass through QString to std::string, so a QString, a literal and a concatenation
// compare alike and a failure prints readable text.
#define EXPECT_TEXT(a, b) EXPECT_EQ(QString(a).toStdString(), QString(b).toStdString())

class ModPlataTest : public ::testing::Test
{
protected:
    // The database is connected before the window is created: the tests call locate on modplataQ
    // straight after show(), so the query must already be open on this company's data.
    void SetUp() override
    {
        company.connect(principalFM()->facturareDB);
        principalFM()->numeUtilizator = QStringLiteral("ana");
        platform::formatSettings() = utilityFM()->setariFormat;
        w = modPlataFM();
        w->show();
    }
    // The window is destroyed here while the company member still exists, because members are
    // released only after TearDown. The next test gets a new window from its own SetUp.
    void TearDown() override { platform::ui::destroyAllInstances(); }

    // Returns one method as "code|cash|bank|VAT", with ~ for a NULL flag, for example "2|1|~|~".
    // COALESCE is needed because joining a NULL with || would make the whole text NULL. The name
    // is matched exactly, blanks included.
    QString metoda(const QString &nume)
    {
        return company.scalar(QStringLiteral("SELECT codmodplata || '|' || COALESCE(doccasa::text, '~') || '|' || "
                                             "COALESCE(docbanca::text, '~') || '|' || COALESCE(tvalaincasare::text, "
                                             "'~') FROM modplata WHERE descmodplata = :n"),
                              {{"n", nume}});
    }
    // Sets all three boxes on each call, so no tick left by the row selected before can reach the
    // save.
    void bife(bool casa, bool banca, bool tva)
    {
        w->plataPrinCasaCB->setChecked(casa);
        w->plataPrinBancaCB->setChecked(banca);
        w->tvalaincasareCB->setChecked(tva);
    }

    testsupport::CompanyDatabase company;
    TmodPlataFM *w = nullptr;
};

} // namespace

TEST_F(ModPlataTest, ANewNameIsAddedAndTheSelectedNameChangesOnlyItsFlags)
{
    // Selecting a row shows its name and flags.
    ASSERT_TRUE(w->modplataQ->locate(QStringLiteral("codmodplata"), 2));
    // The handler is called directly after locate, so the boxes are sure to show the located row
    // before they are checked.
    w->modplataDSDataChange();
    EXPECT_TEXT(w->modplataEB->text(), "Chitanta");
    EXPECT_TRUE(w->plataPrinCasaCB->isChecked());
    EXPECT_FALSE(w->plataPrinBancaCB->isChecked());

    // A blank name writes nothing.
    const QString inainte = company.scalar(QStringLiteral("SELECT count(*) FROM modplata"));
    w->modplataEB->setText(QStringLiteral("   "));
    w->okBBClick();
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM modplata")), inainte);

    // A new name, kept with its blanks, with NULL for the boxes not ticked.
    w->modplataEB->setText(QStringLiteral(" Compensare "));
    bife(false, true, true);
    w->okBBClick();
    // The code is generated by the insert, so the expected text is built from the one the window
    // reports. For code 9 it would be "9|~|1|1".
    const QString cod = QString::number(w->codModPlataNou);
    EXPECT_TEXT(metoda(QStringLiteral(" Compensare ")), cod + "|~|1|1");
    EXPECT_TEXT(metoda(QStringLiteral("Chitanta")), "2|1|~|~") << "the selected method is not touched";
    EXPECT_TRUE(w->modplataEB->text().isEmpty());

    // The selected method's own name: its flags change, its name stays.
    ASSERT_TRUE(w->modplataQ->locate(QStringLiteral("codmodplata"), 2));
    // The add emptied the name box, so the row is selected again to bring "Chitanta" back. The
    // ticks must be set after this call, which loads the stored flags into the boxes.
    w->modplataDSDataChange();
    bife(false, true, true);
    w->okBBClick();
    // Compared with "2|1|~|~" before, the cleared cash box has replaced the stored 1 with NULL,
    // not with 0.
    EXPECT_TEXT(metoda(QStringLiteral("Chitanta")), "2|~|1|1");
    // One row more than at the start, the one for " Compensare ", shows that the second save
    // updated its row and did not insert another.
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM modplata")), QString::number(inainte.toInt() + 1));
    testsupport::salveazaPoza(w);
}

TEST_F(ModPlataTest, PredefinedAndUsedMethodsAreNeverDeleted)
{
    // Inserts a method by name alone, straight into the table, and returns its generated code.
    const auto adauga = [&](const char *nume) {
        return company.insertRow(QStringLiteral("modplata"), {{"descmodplata", nume}}, "codmodplata").toInt();
    };
    const int peFactura = adauga("Pe factura");
    const int peDocument = adauga("Pe document");
    const int libera = adauga("Libera");
    // A method can be in use through either of two tables, so each gets a row naming a different
    // method. "Libera" stays without any reference.
    company.insertRow(QStringLiteral("factura"), {{"codmodplata", peFactura}}, "idfactura");
    company.insertRow(QStringLiteral("alte_doc_plata"), {{"codmodplata", peDocument}}, "idaltedocplata");
    const struct
    {
        int cod;
        // Null means that the deletion must go through without a message.
        const char *mesaj;
        bool ramane;
    } cazuri[] = {
        {1, "Aceasta modalitate de plata nu poate fi stearsa. (este predefinita)", true},
        {6, "Aceasta modalitate de plata nu poate fi stearsa. (este predefinita)", true},
        {peFactura, "Aceasta modalitate de plata a fost aleasa in documente.\nNu poate fi stearsa.", true},
        {peDocument, "Aceasta modalitate de plata a fost aleasa in documente.\nNu poate fi stearsa.", true},
        {libera, nullptr, false},
    };
    // The three methods were inserted behind the window's back; the query is reopened so that
    // locate can find them.
    w->modplataQ->close();
    w->modplataQ->open();
    for (const auto &c : cazuri) {
        SCOPED_TRACE(c.cod);
        ASSERT_TRUE(w->modplataQ->locate(QStringLiteral("codmodplata"), c.cod));
        ScriptedDialogs dialogs;
        if (c.mesaj)
            dialogs.expect(QString::fromUtf8(c.mesaj), platform::ui::Ok, QStringLiteral("Mesaj"));
        w->Stergemodalitatedeplatadacanuafostspecificatapeniciundocument2->trigger();
        dialogs.verify();
        // The count is 1 while the row exists and 0 once it is deleted, so comparing it with "1"
        // gives the same true or false as ramane.
        EXPECT_EQ(company.scalar(QStringLiteral("SELECT count(*) FROM modplata WHERE codmodplata = :c"), {{"c", c.cod}})
                      == QLatin1String("1"),
                  c.ramane);
    }
}
