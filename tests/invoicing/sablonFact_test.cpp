// The invoice layout template designer: choosing and editing a template,
// the sample preview, the save (new, changed, refused, rolled back), the
// activation, and a designed template moving the fields of a printed invoice
// to where its preview showed them.
//
// With MERIVALTO_ECRAN set to a file name the designer is saved as a picture.
#include "common/tiparireSabloane.h"
#include "invoicing/rapFactServ2007.h"
#include "invoicing/sablonFact.h"
#include "support/poza.h"
#include "tiparireFixtura.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace platform::report;

namespace {

class SablonFactTest : public TiparireTest
{
protected:
    // The designer is closed before the base fixture tears down; w is null when a test never
    // opened it.
    void TearDown() override
    {
        if (w)
            w->close();
        TiparireTest::TearDown();
    }

    // Adds an invoice template, inactive unless told otherwise, and returns its id. Templates have
    // to exist before deschide(), because opening decides the mode and the selected template from
    // them.
    int sablon(const char *nume, int activ = 0)
    {
        return company.insertRow("sablonraport", {{"tipdoc", "F"}, {"denumiresablon", nume}, {"activ", activ}},
                                 "idsablon")
            .toInt();
    }

    TsablonFactFM *deschide()
    {
        w = sablonFactFM();
        w->show();
        return w;
    }

    // A click on the field, new values typed into the boxes, "Seteaza".
    void seteaza(const QString &camp, const QString &x, const QString &y, const QString &latime = QString())
    {
        // The click comes first because it loads the field's current values into the boxes and
        // would overwrite anything typed earlier. The exit handlers are called by hand, since
        // setText moves no focus.
        w->campClick(camp);
        w->xEB->setText(x);
        w->xEBExit();
        w->yEB->setText(y);
        w->yEBExit();
        // An empty width leaves the width box as the click filled it; some fields have no width at
        // all.
        if (!latime.isEmpty()) {
            w->wEB->setText(latime);
            w->wEBExit();
        }
        w->okXYBBClick();
    }

    int randuri(int id)
    {
        return company.scalar(QStringLiteral("SELECT count(*) FROM setariproprietati WHERE idsablon = %1").arg(id)).toInt();
    }

    // A property without a row reads as 0, so this value alone cannot tell a missing row from a
    // stored 0.
    double stocat(int id, const char *camp, const char *proprietate)
    {
        return TtiparireSabloane::citesteValoareProprietate(id, "rapFactServ2007FM", camp, proprietate);
    }

    static QPointF colt(const Page &p, const char *componenta)
    {
        // A component not on the page gives a point far off any paper instead of a null access.
        const PageItem *i = p.find(QLatin1String(componenta));
        return i ? i->rect.topLeft() : QPointF(-1e6, -1e6);
    }

    TsablonFactFM *w = nullptr;
};

TEST_F(SablonFactTest, DeschidereaAlegeAlDoileaSablonSiSelecteazaCampuri)
{
    const int a = sablon("A");
    const int b = sablon("B");
    sablon("C");
    // It has the same document type as the other three, so only its name can keep it out of the
    // list.
    sablon("SIGLAFACTURA");
    company.insertRow("setariproprietati", {{"idsablon", b}, {"numeraport", "rapFactServ2007FM"},
                                            {"dencamp", "cumparatorQRL"}, {"proprietate", "PozitionareStanga"},
                                            {"valoare", 0}});
    company.insertRow("setariproprietati", {{"idsablon", b}, {"numeraport", "rapFactServ2007FM"},
                                            {"dencamp", "cumparatorQRL"}, {"proprietate", "PozitionareSus"},
                                            {"valoare", 33}});
    deschide();
    EXPECT_TRUE(w->configRB->isChecked());
    EXPECT_EQ(w->sablonDBLCB->keyValue().toInt(), b);
    EXPECT_EQ(w->sablonDBLCB->findText("SIGLAFACTURA"), -1) << "logo templates are not offered";
    // B is not active, so the button to activate is offered and the one to deactivate is hidden.
    EXPECT_TRUE(w->actiBB->isVisibleTo(w));
    EXPECT_FALSE(w->dezactiBB->isVisibleTo(w));

    // A stored 0 shows the form's own left on the label and 0 in the box.
    TsablonFactFM::Rand *cumparator = w->rand("cumparatorQRL");
    // The expected left is read from the report form itself, so the test holds if the form's
    // layout changes.
    const int stanga = w->raport()->cumparatorQRL->left();
    EXPECT_EQ(cumparator->x->text(), QString::number(stanga));
    EXPECT_EQ(cumparator->y->text(), "33");
    // A field can be selected through its caption's name: "cumparatorLL" leads to the report field
    // "cumparatorQRL".
    w->campClick("cumparatorLL");
    EXPECT_EQ(w->xEB->text(), "0");
    EXPECT_EQ(w->yEB->text(), "33");
    EXPECT_EQ(w->denCampLL->text(), "cumparatorQRL");
    EXPECT_TRUE(w->wEB->isVisibleTo(w));

    // "Total col.6" by its value label; "Serie" does nothing.
    w->campClick("y33LL");
    EXPECT_EQ(w->denCampLL->text(), "QRLabel58");
    // This background marks the value label of the selected field.
    EXPECT_EQ(w->rand("QRLabel58")->x->palette().color(QPalette::Window), QColor(0xE7, 0xEF, 0x47));
    EXPECT_FALSE(w->wEB->isVisibleTo(w));
    w->campClick("serieLL");
    // A click on a name that leads to no field keeps the earlier selection.
    EXPECT_EQ(w->denCampLL->text(), "QRLabel58");
    w->campClick("subsolLL");
    // For a band the y box takes a height instead of a position, so its caption changes.
    EXPECT_EQ(w->Label4->text(), "Inaltime subsol");

    // "Seteaza" for a field with a width adds the template's missing "Width" row at once.
    EXPECT_EQ(stocat(b, "cumparatorQRL", "Width"), 0);
    seteaza("cumparatorLL", "500", "40", "180");
    EXPECT_EQ(stocat(b, "cumparatorQRL", "Width"), 180);
    EXPECT_EQ(stocat(b, "cumparatorQRL", "PozitionareStanga"), 0) << "x and y wait for the save";
    // The tooltip shows x, y and width as just set, while the stored left is still 0.
    EXPECT_EQ(cumparator->camp->toolTip(), "(500, 40, 180)");

    // Nothing chosen in configure mode: selecting warns.
    w->sablonDBLCB->setCurrentIndex(-1);
    testsupport::ScriptedDialogs dialogs;
    dialogs.expect("Selectati Sablonul sau bifati 'Sablon NOU'");
    w->campClick("emitentLL");
    dialogs.verify();
    Q_UNUSED(a);
}

TEST_F(SablonFactTest, CaseteleAcceptaNumaiCifre)
{
    deschide();
    struct Caz
    {
        // The key handler receives the character by reference and may change it: a dot comes back
        // as a comma, and a refused key comes back as null. Backspace passes unchanged.
        QChar tasta;
        QChar rezultat;
    };
    const Caz cazuri[] = {{'5', '5'}, {'.', ','}, {',', ','}, {'-', '-'}, {'\b', '\b'}};
    for (const Caz &c : cazuri) {
        QChar t = c.tasta;
        w->xEBKeyPress(t);
        EXPECT_EQ(t, c.rezultat);
    }
    testsupport::ScriptedDialogs dialogs;
    dialogs.expect("Sunt acceptate numai CIFRE !", platform::ui::Ok, "Mesaj atentionare");
    QChar litera('a');
    w->yEBKeyPress(litera);
    EXPECT_TRUE(litera.isNull());
    dialogs.verify();

    // The y box gets a text its own exit handler would format. Only the width handler runs, so a
    // change here would mean that it wrote to the wrong box.
    w->yEB->setText("7");
    w->wEB->setText("12,5");
    w->wEBExit();
    EXPECT_EQ(w->wEB->text(), "12,50");
    EXPECT_EQ(w->yEB->text(), "7") << "each box formats its own text";
}

TEST_F(SablonFactTest, SablonNouSalvatActivatSiAplicatLaTiparire)
{
    sablon("Existent");
    deschide();
    // An existing template makes the designer open in configure mode, so the mode for a new one
    // has to be chosen.
    w->sablNouRBClick();
    // The name check ignores letter case and outer blanks: "  existent " collides with "Existent".
    w->denSablonEB->setText("  existent ");
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Exista un sablon cu aceasta denumire.");
        w->salveazaBBClick();
        dialogs.verify();
    }
    EXPECT_EQ(company.scalar("SELECT count(*) FROM setariproprietati").toInt(), 0);

    w->denSablonEB->setText(" Tipizat 2024");
    seteaza("emitentLL", "40", "12");
    seteaza("denProdLL", "60", "2", "300");
    seteaza("numeOpLL", "200", "30");
    // For the header and the footer only the y value matters: it is the height of the band, stored
    // under "PozitionareSus" like a field's top.
    seteaza("headerLL", "0", "250");
    seteaza("subsolLL", "0", "120");
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Salvare realizata!");
        w->salveazaBBClick();
        dialogs.verify();
    }
    // The leading blank is part of the stored name, although the check for an existing name
    // ignores it.
    const int id = company.scalar("SELECT idsablon FROM sablonraport WHERE denumiresablon = ' Tipizat 2024'").toInt();
    ASSERT_GT(id, 0);
    // The save writes the complete set of properties, not only those of the five fields set above.
    // The next count gives the same 77 for this report's name, so no row belongs to another
    // report.
    EXPECT_EQ(randuri(id), 77);
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT count(*) FROM setariproprietati WHERE idsablon = %1 AND "
                                            "numeraport = 'rapFactServ2007FM'")
                                 .arg(id))
                  .toInt(),
              77);
    // Saving does not activate a template; that is a separate step.
    EXPECT_FALSE(TtiparireSabloane::esteSablonActiv(id));
    EXPECT_EQ(stocat(id, "emitentQRL", "PozitionareStanga"), 40);
    EXPECT_EQ(stocat(id, "denprodQRE", "Width"), 300);
    EXPECT_EQ(stocat(id, "QRBand1", "PozitionareSus"), 250);
    EXPECT_TRUE(w->configRB->isChecked()) << "the designer goes on with the saved template";
    EXPECT_EQ(w->sablonDBLCB->keyValue().toInt(), id);
    EXPECT_TRUE(w->denSablonEB->text().isEmpty());

    // A change saved on the existing template; then it becomes the active one.
    seteaza("emitentLL", "44", "14");
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Salvare realizata!");
        w->salveazaBBClick();
    }
    // The number of rows stays 77: saving an existing template replaces its values and adds no
    // rows.
    EXPECT_EQ(randuri(id), 77);
    EXPECT_EQ(stocat(id, "emitentQRL", "PozitionareStanga"), 44);
    w->actiBBClick();
    EXPECT_EQ(TtiparireSabloane::citesteSablonFacturaActiv(), id);
    EXPECT_TRUE(w->dezactiBB->isVisibleTo(w));

    // The sample preview and the printed invoice put the fields in the same places.
    QList<Document> demo = previzualizari([&] { w->vizualizareBBClick(); });
    ASSERT_EQ(demo.size(), 1);
    const Page &pDemo = demo.first().pages.first();
    EXPECT_TRUE(pDemo.texts().contains("XXemitentXXXXXXXX"));
    // The captions are still items of the page, but their right edge lies left of 0, outside the
    // paper. The text read back from the PDF confirms it, as "CUMPARATOR:" is missing there.
    for (const PageItem &i : pDemo.items) {
        if (i.text == "EMITENT:" || i.text == "TOTAL DE PLATA") {
            EXPECT_LT(i.rect.right(), 0.0) << "fixed captions leave the page";
        }
    }
    const QString textDemo = textPdf(demo.first(), QStringLiteral("sablon-demo.pdf"));
    for (const char *t : {"XXemitentXXXXXXXX", "XXcumparatorXXXXXXX", "XXnrfactXX", "XXXXXXXXXXX"})
        EXPECT_TRUE(textDemo.contains(QLatin1String(t))) << t;
    EXPECT_FALSE(textDemo.contains("CUMPARATOR:"));
    // The preview has applied the heights given as y for the header and the footer to the report's
    // bands.
    EXPECT_EQ(w->raport()->QRBand1->height(), 250);
    EXPECT_EQ(w->raport()->QRBand5->height(), 120);

    linie(QStringLiteral("Produs tipizat"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("19"));
    // The invoice is previewed without being saved. It takes the positions of the template because
    // that one was activated above; the designer passes it nothing directly.
    const QList<Document> facturi = previzualizari([&] { f->vizualizeazaFacturaNesalvata(); });
    ASSERT_EQ(facturi.size(), 1);
    const Page &pFactura = facturi.first().pages.first();
    // Both pages must agree within 0.01 mm, for fields set in this test as well as for one it
    // never touched, such as "cumparatorQRL".
    for (const char *camp : {"emitentQRL", "cumparatorQRL", "nrfactQRL", "intocmitQRL", "QRLabel59"}) {
        const QPointF a = colt(pDemo, camp);
        const QPointF b = colt(pFactura, camp);
        EXPECT_NEAR(a.x(), b.x(), 0.01) << camp;
        EXPECT_NEAR(a.y(), b.y(), 0.01) << camp;
    }
    const double stangaBanda = w->raport()->QRBand1->rectMm().left();
    // Checks the place itself, not only that both pages agree: 44 is the second left saved, in
    // pixels from the band's edge, converted to millimetres and added to that edge.
    EXPECT_NEAR(colt(pFactura, "emitentQRL").x(), stangaBanda + 44.0 * kMmPerInch / kPixelsPerInch, 0.01);

    // Deactivation asks first; No leaves it active.
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.answerNo("Acesta este singurul sablon activ.");
        w->dezactiBBClick();
    }
    EXPECT_EQ(TtiparireSabloane::citesteSablonFacturaActiv(), id);
    {
        testsupport::ScriptedDialogs dialogs;
        // After Yes a second message follows, about how invoices will be printed from now on, so
        // two dialogs are scripted.
        dialogs.answerYes("Acesta este singurul sablon activ.");
        dialogs.expect("Facturile pe care le veti tipari acum vor fi complet tiparite la imprimanta.");
        w->dezactiBBClick();
    }
    // The reader gives 0 when no template is active.
    EXPECT_EQ(TtiparireSabloane::citesteSablonFacturaActiv(), 0);
    EXPECT_TRUE(w->actiBB->isVisibleTo(w));

    // The picture: values shown, the buyer's name selected.
    w->afisXYCB->setChecked(true);
    // The box is ticked from code, so its click handler is called by hand to show the values.
    w->afisXYCBClick();
    w->campClick("cumparatorLL");
    EXPECT_TRUE(w->rand("cumparatorQRL")->w->isVisibleTo(w));
    testsupport::salveazaPoza(w);
}

// The trigger lets 39 rows in and raises on the next, so the save fails midway with the template
// and 39 of its 77 properties already written. Only a rollback of the whole save can leave both
// tables empty.
TEST_F(SablonFactTest, EroareaLaSalvareNuLasaNimic)
{
    // The 40th property row of a template fails.
    company.exec("CREATE FUNCTION oprire40() RETURNS trigger AS $$ BEGIN "
                 "IF (SELECT count(*) FROM setariproprietati WHERE idsablon = NEW.idsablon) >= 39 THEN "
                 "RAISE EXCEPTION 'oprire'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
    company.exec("CREATE TRIGGER oprire40 BEFORE INSERT ON setariproprietati FOR EACH ROW EXECUTE FUNCTION oprire40()");
    deschide();
    EXPECT_TRUE(w->sablNouRB->isChecked()) << "no template: a new one";
    EXPECT_TRUE(w->Panel3->isVisibleTo(w));
    EXPECT_FALSE(w->actiP->isVisibleTo(w));
    w->denSablonEB->setText("Esuat");
    testsupport::ScriptedDialogs dialogs;
    // Two messages are expected in this order: one for the values that could not be saved, then
    // one for the save of the template as a whole.
    dialogs.expect("Eroare la salvarea valorilor");
    dialogs.expect("A aparut o eroare!", platform::ui::Ok, "Eroare la salvarea sablonului.");
    w->salveazaBBClick();
    dialogs.verify();
    EXPECT_EQ(company.scalar("SELECT count(*) FROM sablonraport").toInt(), 0);
    EXPECT_EQ(company.scalar("SELECT count(*) FROM setariproprietati").toInt(), 0);
    // After the failure the designer stays in the mode for a new template, as there is no saved
    // one to go on with.
    EXPECT_TRUE(w->sablNouRB->isChecked());

    // An unreadable value label stops the save before anything is written.
    w->rand("emitentQRL")->x->setText("x1");
    // Only the general message is scripted. The trigger is still in place, so a save that got as
    // far as the property rows would also report the values and fail the test.
    dialogs.expect("A aparut o eroare!");
    w->salveazaBBClick();
    dialogs.verify();
    EXPECT_EQ(company.scalar("SELECT count(*) FROM sablonraport").toInt(), 0);
}

} // namespace
