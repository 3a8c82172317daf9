// The issuing company's bank accounts: adding (first shown, others hidden,
// refusals), the limit of three shown accounts, closing and reopening, and
// deleting only accounts no document refers to.
#include "admin/emiBanca.h"

#include "app/calendar.h"
#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class EmiBancaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        company.connect(principalFM()->facturareDB);
        principalFM()->numeUtilizator = QStringLiteral("ana");
        platform::formatSettings() = utilityFM()->setariFormat;
        idBanca = company.insertRow("banca", {{"denbanca", "BANCA ALFA"}}, "idbanca");
        w = emiBancaFM();
    }
    void TearDown() override { platform::ui::destroyAllInstances(); }

    QString cont(const char *iban, const char *implicit, const char *start = "2020-01-01",
                 const char *final = nullptr)
    {
        QVariantMap v{{"idbanca", idBanca.toInt()}, {"nrcont", iban}, {"startdate", start}, {"implicit", implicit}};
        if (final)
            v.insert("enddate", final);
        return company.insertRow("emicontbanca", v, "idemicontbanca");
    }
    // "iban:shown" of every account, in IBAN order; "-" marks a closed one.
    QString conturi()
    {
        return company.scalar("SELECT string_agg(nrcont || ':' || implicit || "
                              "CASE WHEN enddate IS NULL THEN '' ELSE '-' END, ',' ORDER BY nrcont) "
                              "FROM emicontbanca");
    }
    // The IBANs the window lists.
    QStringList listate()
    {
        QStringList r;
        for (w->conturiBancaQ->first(); !w->conturiBancaQ->eof(); w->conturiBancaQ->next())
            r << w->conturiBancaQ->field("nrcont").asString() + w->conturiBancaQ->field("afisat").asString();
        w->conturiBancaQ->first();
        return r;
    }
    void alege(const QString &id) { ASSERT_TRUE(w->conturiBancaQ->locate("idemicontbanca", id.toInt())); }
    void adauga(const QString &iban, QDate data)
    {
        testsupport::ModalHookGuard calendar([data](QDialog *d) {
            calendarFM()->MonthCalendar1->setSelectedDate(data);
            return d == calendarFM() ? 1 : 0;
        });
        w->dataInfiintareEBClick();
        w->codibanEB->setText(iban);
        w->salvBBClick();
    }

    testsupport::CompanyDatabase company;
    QString idBanca;
    TemiBancaFM *w = nullptr;
};

TEST_F(EmiBancaTest, TheFirstOpenAccountIsShownTheOthersAreAddedHidden)
{
    cont("RO00OLD", "1", "2019-01-01", "2019-12-31"); // closed: does not count as open
    w->show();
    ASSERT_TRUE(w->bancaLCB->setKeyValue(idBanca));

    // Nothing without an IBAN; the activation date is asked for.
    w->salvBBClick();
    w->codibanEB->setText("RO49AAAA1B31007593840000");
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Completati data de la care devine activ contul.", platform::ui::Ok, "Atentie");
        w->salvBBClick();
    }
    // A letter typed in the date box opens the picker and is not kept.
    {
        testsupport::ModalHookGuard calendar([](QDialog *) {
            calendarFM()->MonthCalendar1->setSelectedDate(QDate(2024, 3, 1));
            return 1;
        });
        QTest::keyClicks(w->dataInfiintareEB, "x");
    }
    EXPECT_EQ(w->dataInfiintareEB->text(), "01.03.2024");

    w->salvBBClick();
    adauga("RO12BBBB", QDate(2024, 3, 2));
    EXPECT_EQ(conturi(), "RO00OLD:1-,RO12BBBB:0,RO49AAAA1B31007593840000:1");
    EXPECT_EQ(listate(), (QStringList{"RO12BBBB", "RO49AAAA1B31007593840000X"}));

    // The same IBAN again is refused and the boxes stay filled.
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Cont bancar existent!\r\n\r\nDaca stiti ca aveti conturi bancare adaugate VERIFICATI data "
                       "calculatorului.",
                       platform::ui::Ok, "Atentie");
        w->salvBBClick();
    }
    EXPECT_EQ(w->codibanEB->text(), "RO12BBBB");
    EXPECT_EQ(company.scalar("SELECT count(*) FROM emicontbanca"), "3");

    // An account active only from tomorrow is listed with the closed ones alone.
    adauga("RO99FUT", QDate::currentDate().addDays(1));
    EXPECT_EQ(listate().size(), 2);
    w->CheckBox1->setChecked(true);
    w->CheckBox1Click();
    EXPECT_EQ(listate(), (QStringList{"RO00OLDX", "RO12BBBB", "RO49AAAA1B31007593840000X", "RO99FUT"}));
    // With MERIVALTO_ECRAN set to a file name the window is saved as a picture
    // (used for the documentation).
    const QByteArray ecran = qgetenv("MERIVALTO_ECRAN");
    if (!ecran.isEmpty())
        w->grab().save(QString::fromLocal8Bit(ecran));
}

TEST_F(EmiBancaTest, AtMostThreeAccountsAreShownAndTheOnlyShownOneIsNotHidden)
{
    const QString a = cont("RO1", "1");
    const QString b = cont("RO2", "1");
    cont("RO3", "1");
    const QString d = cont("RO4", "0");
    cont("RO5", "1", "2019-01-01", "2019-12-31"); // shown but closed: not counted
    w->show();
    alege(d);
    EXPECT_TRUE(w->afiseazaContMI->isVisible());
    EXPECT_FALSE(w->nuAfiseazaContMI->isVisible());
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Nu puteti avea mai mult de trei conturi bancare afisate pe documente !\r\n(din motive de "
                       "spatiu la imprimare) ",
                       platform::ui::Ok, "Mesaj");
        w->afiseazaContMIClick();
    }
    alege(a);
    EXPECT_TRUE(w->nuAfiseazaContMI->isVisible());
    w->nuAfiseazaContMIClick();
    alege(d);
    w->afiseazaContMIClick();
    EXPECT_EQ(w->conturiBancaQ->field("idemicontbanca").asString(), d); // the current row stays
    EXPECT_TRUE(w->nuAfiseazaContMI->isVisible());
    EXPECT_EQ(conturi(), "RO1:0,RO2:1,RO3:1,RO4:1,RO5:1-");

    // Down to one shown account, which then cannot be hidden ...
    for (const char *iban : {"RO3", "RO4"}) {
        ASSERT_TRUE(w->conturiBancaQ->locate("nrcont", iban));
        w->nuAfiseazaContMIClick();
    }
    alege(b);
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Acesta este singurul cont bancar afisat pe documente la emitent.\n Preluati un nou cont "
                       "bancar sau activati inca un cont, apoi reveniti pentru a-l dezactiva pe acesta ! ",
                       platform::ui::Ok, "Mesaj");
        w->nuAfiseazaContMIClick();
    }
    // ... but can be closed: it ends yesterday, leaves the list and no account is shown.
    EXPECT_TRUE(w->inchideContMI->isVisible());
    EXPECT_FALSE(w->deschideContMI->isVisible());
    w->inchideContMIClick();
    EXPECT_EQ(company.scalar("SELECT (enddate = current_date - 1)::text || implicit FROM emicontbanca "
                             "WHERE idemicontbanca = :id",
                             {{"id", b.toInt()}}),
              "true0");
    EXPECT_FALSE(w->conturiBancaQ->locate("idemicontbanca", b.toInt()));

    // Reopened, it stays hidden.
    w->CheckBox1->setChecked(true);
    w->CheckBox1Click();
    alege(b);
    EXPECT_TRUE(w->deschideContMI->isVisible());
    EXPECT_FALSE(w->inchideContMI->isVisible());
    w->deschideContMIClick();
    EXPECT_EQ(conturi(), "RO1:0,RO2:0,RO3:0,RO4:0,RO5:1-");
}

TEST_F(EmiBancaTest, OnlyAnAccountNoDocumentRefersToIsDeleted)
{
    const QString peFactura = cont("RO1", "1");
    const QString pePlata = cont("RO2", "0");
    const QString liber = cont("RO3", "0");
    company.insertRow("factura", {{"tipdoc", "FF"}, {"idemicontbanca", peFactura.toInt()}}, "idfactura");
    company.insertRow("plati", {{"idemicontbanca", pePlata.toInt()}}, "idplata");
    w->show();
    for (const QString &id : {peFactura, pePlata}) {
        alege(id);
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Acest cont bancar a fost utilizat in emiterea documentelor! Nu poate fi sters! ",
                       platform::ui::Ok, "Mesaj");
        w->stergeContMIClick();
    }
    alege(liber);
    w->stergeContMIClick();
    EXPECT_EQ(conturi(), "RO1:1,RO2:0");
    EXPECT_EQ(listate(), (QStringList{"RO1X", "RO2"}));
}

} // namespace
