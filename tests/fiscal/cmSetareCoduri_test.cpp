// The register code tables of a model: departments and groups within the
// model's number ranges, payment codes not repeated among active rows, VAT
// groups given unused rates only, service departments, and at most five
// advertising lines.

#include "fiscal/cmSetareCoduri.h"
#include "fixturaCasaMarcat.h"

#include "platform/db/query.h"
#include "platform/ui/widgets.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// The tests work the code-table windows by hand: choose a model, open the panel with the add
// button, fill it, confirm, and compare the stored rows with what was typed. The windows share
// this pattern and the names of their main controls, which lets one helper open them all. Refusals
// are scripted as dialogs before the confirming click. A refused panel keeps its values, so
// several tests correct one field and confirm again without pressing add.
class SetareCoduriTest : public CasaMarcatTest
{
protected:
    // A template because the windows are of different types: the caller gets back its own type,
    // with the fields particular to that window.
    template <class T>
    T *deschide(T *w, int model)
    {
        w->show();
        // The choice of model decides which rows the window lists and stores, so a failed
        // selection here would make the later checks meaningless.
        EXPECT_TRUE(w->cmModelDBLCB->setKeyValue(QString::number(model)));
        return w;
    }
};

TEST_F(SetareCoduriTest, DepartmentsAndGroupsMustFallInsideARangeOfTheModel)
{
    // The columns are model, first and last number. Departments of model 1 may be 1 to 8 or 20 to
    // 29, ends included, so 8 and 25 pass while 9 falls in the gap.
    company.exec(QStringLiteral("INSERT INTO cmdepartament VALUES (1, 1, 8), (1, 20, 29)"));
    company.exec(QStringLiteral("INSERT INTO cmgrupadearticole VALUES (1, 1, 9)"));
    struct Caz
    {
        bool grupe;
        const char *numar;
        bool primit;
    };
    // Number 9 is tried in both windows: refused as a department, accepted as a group because the
    // group range ends at 9. This shows that each window checks against its own table.
    for (const Caz &c : {Caz{false, "8", true}, Caz{false, "25", true}, Caz{false, "9", false},
                         Caz{true, "9", true}, Caz{true, "10", false}}) {
        SCOPED_TRACE(c.numar);
        // The cast gives both branches one type. The rest of the loop then handles the groups
        // window through the department window's members, so nrdepartamentEB holds a group number
        // there.
        TcmSetareDepartamenteFM *w = c.grupe ? static_cast<TcmSetareDepartamenteFM *>(deschide(cmSetareGrupaFM(), 1))
                                             : deschide(cmSetareDepartamenteFM(), 1);
        w->Adaugamesaj1Click();
        w->nrdepartamentEB->setText(QString::fromLatin1(c.numar));
        w->dendepartamentEB->setText(QStringLiteral("Alimente"));
        testsupport::ScriptedDialogs d;
        if (!c.primit)
            d.expect(c.grupe ? "Atentie! Numarul grupei nu se incadreaza" : "Atentie! Numarul departamenului nu se "
                                                                              "incadreaza",
                     platform::ui::Ok, "Atentionare");
        w->BitBtn1Click();
        d.verify();
    }
    // The refused numbers must be missing from the tables: no department 9 and no group 10.
    EXPECT_TEXT(company.scalar("SELECT string_agg(nrdepartamentcasa::text, ',' ORDER BY 1) FROM cmdepartamentecasa"),
                "8,25");
    EXPECT_TEXT(company.scalar("SELECT string_agg(nrgrupacasa::text, ',') FROM cmgrupacasa"), "9");

    // A model without ranges accepts no department; missing fields are refused first.
    TcmSetareDepartamenteFM *w = deschide(cmSetareDepartamenteFM(), 2);
    EXPECT_EQ(w->codQ->recordCount(), 0);
    testsupport::ScriptedDialogs d;
    // The panel is opened once and confirmed three times. Each refusal leads to the next check, in
    // the order number, name, ranges.
    w->Adaugamesaj1Click();
    d.expect("Atentie! Nu ati completat numarul departamenului!.", platform::ui::Ok, "Atentionare");
    w->BitBtn1Click();
    w->nrdepartamentEB->setText(QStringLiteral("3"));
    d.expect("Atentie! Nu ati completat denumirea departamenului!.", platform::ui::Ok, "Atentionare");
    w->BitBtn1Click();
    w->dendepartamentEB->setText(QStringLiteral("X"));
    d.expect("nu ati definit nici o lita de valori pentru departamente!.", platform::ui::Ok, "Atentionare");
    w->BitBtn1Click();
    d.verify();

    // The same window is switched to model 1 and must now list the two departments stored by the
    // loop.
    w->cmModelDBLCB->setKeyValue(QStringLiteral("1"));
    ASSERT_EQ(w->codQ->recordCount(), 2);
    w->Stergemesaj1Click();
    EXPECT_EQ(company.scalar("SELECT count(*) FROM cmdepartamentecasa"), "1");
}

TEST_F(SetareCoduriTest, APaymentCodeIsTakenOnceAmongTheActiveRows)
{
    // An inactive row holding code 2 is in place before the window opens, to show that it does not
    // reserve the code.
    company.insertRow(QStringLiteral("cmmodplatabf"),
                      {{"idcmmodel", 1}, {"codcmmodplatabf", 2}, {"dencmmodplatabf", "Vechi"}, {"activ", 0}});
    TcmSetareModPlataFM *w = deschide(cmSetareModPlataFM(), 1);
    // Both codes get the same name, which is accepted: uniqueness concerns the code and not the
    // name.
    for (const char *cod : {"1", "2"}) {
        w->Adaugamesaj1Click();
        w->nrgrupaEB->setText(QString::fromLatin1(cod));
        w->dengrupaCB->setCurrentText(QStringLiteral("Numerar"));
        w->BitBtn1Click(); // code 2 is free: its row is inactive
    }
    EXPECT_EQ(w->codQ->recordCount(), 2);
    w->Adaugamesaj1Click();
    w->nrgrupaEB->setText(QStringLiteral("1"));
    // A different name does not help, since code 1 already belongs to an active row.
    w->dengrupaCB->setCurrentText(QStringLiteral("CARD"));
    testsupport::ScriptedDialogs d;
    d.expect("Atentie! Codul specificat deja are asociata o modalitate de plata!.", platform::ui::Ok, "Atentionare");
    w->BitBtn1Click();
    d.verify();
    EXPECT_EQ(company.scalar("SELECT count(*) FROM cmmodplatabf WHERE activ = 1"), "2");
}

TEST_F(SetareCoduriTest, VatGroupsTakeOnlyUnusedRates)
{
    // The rates are cut down to a single one, 19, reusing its row if there is one. The list of
    // unused rates then has one entry at most, and a single association exhausts it.
    const QString c19 = company.scalar("SELECT idcotatva FROM cotatva WHERE cotatva = 19");
    const QString id19 = c19.isEmpty() ? company.insertRow(QStringLiteral("cotatva"), {{"cotatva", 19}}, "idcotatva") : c19;
    company.exec(QStringLiteral("DELETE FROM cotatva WHERE idcotatva <> :i"), {{"i", id19}});
    // An idcotatva of 0 marks a VAT group that has no rate yet.
    company.insertRow(QStringLiteral("cmgrupatva"), {{"idcmmodel", 1}, {"grupatva", "A"}, {"idcotatva", 0}});
    company.insertRow(QStringLiteral("cmgrupatva"), {{"idcmmodel", 1}, {"grupatva", "B"}, {"idcotatva", 0}});
    TcmSetareGrupaTVAFM *w = deschide(cmSetareGrupaTVAFM(), 1);
    w->Adaugamesaj1Click();
    testsupport::ScriptedDialogs d;
    d.expect("Atentie! Nu ati selectat grupa de TVA!.", platform::ui::Ok, "Atentionare");
    w->BitBtn1Click();
    // The panel stays open after the refusal, so choosing the rate and confirming again is enough.
    ASSERT_TRUE(w->cotaTVANeutilizataDBLCB->setKeyValue(id19));
    w->BitBtn1Click();
    EXPECT_TEXT(company.scalar("SELECT idcotatva FROM cmgrupatva WHERE grupatva = 'A'"), id19);
    // Every rate is taken now.
    w->codQ->next();
    w->Adaugamesaj1Click();
    d.expect("Atentie! Nu sunt cote de TVA neasociate la casa de marcat in aplicatie!.", platform::ui::Ok,
             "Atentionare");
    w->BitBtn1Click();
    d.verify();
    // Clearing the association frees the rate.
    w->codQ->first();
    w->Stergemesaj1Click();
    EXPECT_EQ(company.scalar("SELECT count(*) FROM cmgrupatva WHERE idcotatva <> 0"), "0");
    w->Adaugamesaj1Click();
    // One entry again: the rate released by group A is offered once more.
    EXPECT_EQ(w->cotaTVANeutilizataQ->recordCount(), 1);
}

TEST_F(SetareCoduriTest, ServiceDepartmentsAndAdvertisingLines)
{
    company.insertRow(QStringLiteral("cmdepartamentecasa"),
                      {{"idcmmodel", 1}, {"nrdepartamentcasa", 1}, {"dendepartamentcasa", "Service"}});
    TcmSetareDepartamenteServiceFM *s = deschide(cmSetareDepartamenteServiceFM(), 1);
    // The one department is linked twice, with a different choice in the box each time. The number
    // is not typed: the panel takes it from the current row, hence the return to the first row.
    for (int i : {0, 1}) {
        s->codQ->first();
        s->Adaugamesaj1Click();
        EXPECT_TEXT(s->nrdepartamentEB->text(), "1");
        s->ComboBox1->setCurrentIndex(i);
        s->BitBtn1Click();
    }
    EXPECT_EQ(s->codQ->recordCount(), 2); // one line per association
    // The delete removes one association and leaves the other, although both belong to the same
    // department.
    s->Stergemesaj1Click();
    EXPECT_EQ(company.scalar("SELECT count(*) FROM cmdepartamentecasaservice"), "1");

    TcmSetareMesajPublicitarFM *w = deschide(cmSetareMesajPublicitarFM(), 1);
    // "Doi" is entered twice: equal texts are accepted and get separate order numbers, 1 and 3.
    for (const char *m : {"Doi", "Unu", "Doi", "Trei", "Patru"}) {
        w->Adaugamesaj1Click();
        w->mesajEB->setText(QString::fromLatin1(m));
        w->BitBtn1Click();
    }
    EXPECT_TEXT(company.scalar("SELECT string_agg(mesaj || ordine, ',' ORDER BY ordine) FROM cmmesajpublicitar"),
                "Doi1,Unu2,Doi3,Trei4,Patru5");
    testsupport::ScriptedDialogs d;
    d.expect("Atentie! Nu puteti adauga mai mult de 5 mesaj publicitare!", platform::ui::Ok, "Atentionare");
    // The limit is enforced when add is pressed, before anything can be typed, so the panel must
    // stay hidden.
    w->Adaugamesaj1Click();
    d.verify();
    EXPECT_FALSE(w->panel->isVisible());
    ASSERT_TRUE(w->codQ->locate(QStringLiteral("mesaj"), QStringLiteral("Doi")));
    w->Stergemesaj1Click(); // both twins go
    // Of five lines three remain: deleting goes by the text, so the twin with the other order
    // number disappears as well.
    EXPECT_EQ(company.scalar("SELECT count(*) FROM cmmesajpublicitar"), "3");
}

} // namespace
