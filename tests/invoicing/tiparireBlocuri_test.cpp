// The buyer, delegate and issuer blocks of printed invoices, the receipt
// forms of the three receipt models, and the 80 mm roll layout.
#include "tiparireFixtura.h"

#include "invoicing/facturaServTiparire.h"
#include "invoicing/rapChitanta.h"
#include "invoicing/rapFactServ2007.h"
#include "invoicing/rapFacturaChitanta.h"
#include "invoicing/rapFacturaChitanta80.h"
#include "invoicing/rapFactServ2007Client.h"
#include "invoicing/rapFactServ20072Coduri.h"
#include "invoicing/rapFacturiPePagina.h"
#include "invoicing/rapMailing.h"
#include "invoicing/raportFact2007.h"
#include "platform/report/components.h"

#include <QCheckBox>
#include <QLabel>
#include <QMap>
#include <QRadioButton>

using namespace platform::report;

namespace {

// Returns the text of each text item with this name on the page, one per line in the order findAll
// gives them. A component in a repeated band prints once per row, so a column comes back as
// "Cafea\nCeai". Items of other kinds are skipped, and with no text item at all the result is
// empty.
QString textComponenta(const Page &pagina, const QString &nume)
{
    QStringList t;
    for (const PageItem *i : pagina.findAll(nume))
        if (i->type == PageItem::Type::Text)
            t << i->text;
    return t.join(QLatin1Char('\n'));
}

} // namespace

TEST_F(TiparireTest, BlocurileCumparatoruluiSiDelegatului)
{
    struct Caz
    {
        // A QVariant and not a string, so that the last case can store NULL as the country.
        QVariant codtara;
        QString adresa;
        QString tiparita;
    };
    // RO prints the address alone. For another country its name is added after " - ", unless the
    // address already holds it in whatever letter case, as "Berlin, germania" does. An address of
    // spaces leaves just the country name. When no country is found, the separator is still
    // printed, as in "Cluj - ".
    const QList<Caz> cazuri{
        {"RO", "Str. Romania 1", "Str. Romania 1"},
        {"DE", "Berlin, germania", "Berlin, germania"},
        {"DE", "Berlin", "Berlin - GERMANIA"},
        {"DE", "  ", "Germania"},
        {"ro", "Cluj", "Cluj - "}, // the code is compared as stored: no such country
        {QVariant(), "Cluj", "Cluj - "},
    };
    TrapFactServ2007FM *rap = createGlobalForm<TrapFactServ2007FM>();
    auto cumparator = [&] {
        TiparireFacturaServ::completeazaDateCumparator(*f, rap->cumparatorQRL, rap->nrregcomQRL, rap->codfiscalCQRL,
                                                       rap->sediuCQRL, rap->judetCQRL, rap->contCQRL, rap->bancaCQRL);
    };
    // The order inside the loop matters: the company row is changed, the window is prepared again,
    // and only then are the labels filled, so that each expectation is about the row just written.
    for (const Caz &c : cazuri) {
        company.exec(QStringLiteral("UPDATE firma SET codtara = :t, adrfirma = :a WHERE idfirma = :id"),
                     {{"t", c.codtara}, {"a", c.adresa}, {"id", idFirma}});
        pregatesteFereastra();
        cumparator();
        EXPECT_EQ(rap->sediuCQRL->caption, c.tiparita) << c.adresa.toStdString();
    }
    // The updates touch only the country and the address, so the bank is checked once, on the
    // labels left by the last case.
    EXPECT_EQ(rap->bancaCQRL->caption, "BANCA CLIENT");

    struct Delegat
    {
        QString nume, prenume, serie, numar;
        QString delegat, buletin;
    };
    // The full case joins both pairs with a space. With surname and series both empty, the first
    // name and the number are left out too: the delegate is empty and the identity label is a
    // single space. A first name of spaces leaves no trailing space after "Ionescu", whereas a
    // missing number does leave one after "CJ".
    for (const Delegat &d : QList<Delegat>{{"Ionescu", "Dan", "CJ", "1", "Ionescu Dan", "CJ 1"},
                                           {"", "Dan", "", "1", "", " "},
                                           {"Ionescu", " ", "CJ", "", "Ionescu", "CJ "}}) {
        scrie(f->numeDelegEB, d.nume);
        scrie(f->prenDelegEB, d.prenume);
        scrie(f->serieBuletinEB, d.serie);
        scrie(f->nrBuletinEB, d.numar);
        TiparireFacturaServ::completeazaDateDelegat(*f, rap->numeDlgQRL, rap->biQRL, rap->transpQRL, rap->nrTranspQRL);
        EXPECT_EQ(rap->numeDlgQRL->caption, d.delegat);
        EXPECT_EQ(rap->biQRL->caption, d.buletin);
    }
    // A transport number made of spaces gives one space in both labels, the one for the means of
    // transport included.
    scrie(f->nrTranspEB, QStringLiteral("  "));
    TiparireFacturaServ::completeazaDateDelegat(*f, rap->numeDlgQRL, rap->biQRL, rap->transpQRL, rap->nrTranspQRL);
    EXPECT_EQ(rap->transpQRL->caption, " ");
    EXPECT_EQ(rap->nrTranspQRL->caption, " ");

    // The issuer: an empty share capital prints "-"; of four printed
    // accounts the first goes into the labels, the next two into the memo.
    company.exec(QStringLiteral("UPDATE emitent SET capitalsocial = '  '"));
    TiparireFacturaServ::completeazaDateEmitent(*f, rap->emitentQRL, rap->emNrRegQRL, rap->emAdrQRL, rap->emJudetQRL,
                                                rap->emCifQRL, rap->emCsQRL, rap->emContQRL, rap->emBancaQRL,
                                                rap->QRMemo4);
    EXPECT_EQ(rap->emCsQRL->caption, "-");
    EXPECT_EQ(rap->emContQRL->caption, "RO00EMIT0001");
    const QString blanc26(26, ' ');
    // Each account takes two memo lines, the number and then its bank, both indented by 26 spaces.
    // The phone line closes the memo without an indent.
    EXPECT_EQ(rap->QRMemo4->lines, (QStringList{blanc26 + "RO00EMIT0002", blanc26 + "BANCA EMITENT",
                                                blanc26 + "RO00EMIT0003", blanc26 + "BANCA EMITENT",
                                                "Telefon 0264 000000"}));
    // The same lines are also left in the window's alteDateMM, the field that the receipt test
    // below expects to see printed as QRMemo41.
    EXPECT_EQ(f->alteDateMM->toPlainText(), rap->QRMemo4->lines.join('\n'));
}

// Option 120 chooses one, two or three copies; every copy carries the same
// texts; a receipt in RON has no foreign-currency title; a blank invoice's
// receipt is dotted; the unsaved preview shows the specimen on every copy.
TEST_F(TiparireTest, ChitantaPeModeleleDeFormular)
{
    // The 15 written here comes back in the receipt number, "Seria CH nr. 15", which the loop
    // expects on every copy.
    scrie(f->zileEB, QStringLiteral("15"));
    scrie(f->valChiEB, QStringLiteral("119,00"));
    f->numarLL->setText(QStringLiteral("11"));
    f->alteDateMM->setPlainText(QStringLiteral("Alte date emitent"));
    struct Caz
    {
        int model;
        int copii;
        bool blanco;
        int mod;
    };
    // Models 0 and 3 both expect three copies. The blank receipt goes with model 2, so a second
    // copy exists for the checks on dotted text. Mode 1 is the unsaved preview, the one that must
    // carry the specimen image.
    for (const Caz &c : QList<Caz>{{1, 1, false, 2}, {2, 2, true, 1}, {0, 3, false, 1}, {3, 3, false, 2}}) {
        principalFM()->optiune120 = c.model;
        bifeaza(f->blancoCB, c.blanco);
        const QList<Document> documente = previzualizari([&] { f->tiparesteChitanta(c.mod, 0); });
        // The copies share the first page of a single document and are not separate documents.
        // They are told apart by the suffix of the component name: nrchiQRL, nrchiQRL2, nrchiQRL3.
        ASSERT_EQ(documente.size(), 1);
        const Page &p = documente.first().pages.first();
        EXPECT_TRUE(documente.first().placeholdersShown().isEmpty())
            << documente.first().placeholdersShown().join(' ').toStdString();
        // Copies that are not printed give an empty text and are left out, so the list has one
        // entry per printed copy. Comparing it with a list of c.copii equal strings checks the
        // number of copies and their text at once.
        QStringList numere;
        for (const QString &s : {QString(), QStringLiteral("2"), QStringLiteral("3")})
            if (!textComponenta(p, "nrchiQRL" + s).isEmpty())
                numere << textComponenta(p, "nrchiQRL" + s);
        EXPECT_EQ(numere, QStringList(c.copii, QStringLiteral("Seria CH nr. 15"))) << c.model;
        EXPECT_EQ(textComponenta(p, "QRLabel3"), "RON");
        EXPECT_EQ(textComponenta(p, "QRLabel20"), " ");
        EXPECT_EQ(textComponenta(p, "emitentQRL"), "EMITENT PRINT SRL");
        EXPECT_EQ(textComponenta(p, "QRMemo41"), "Alte date emitent");
        EXPECT_EQ(bool(p.find("QRImage1")), c.mod == 1) << c.model;
        if (c.blanco) {
            // The dots are read from the second copy, which shows that the blank form is carried
            // over to it as well.
            EXPECT_EQ(textComponenta(p, "sumaQRL2"), QString(62, '.'));
            EXPECT_EQ(textComponenta(p, "cnpQRL2"), QString(48, '.'));
        } else {
            EXPECT_EQ(textComponenta(p, "cumpQRL"), "KUNDE GMBH"); // option 48 off
            EXPECT_EQ(textComponenta(p, "sumaQRL"), "119,00");
            EXPECT_EQ(textComponenta(p, "cnpQRL"), "2800101123456");
            if (c.model == 1)
                textPdf(documente.first(), QStringLiteral("chitanta-1.pdf"));
        }
    }
    // After all four previews have closed, the window must no longer count one as open.
    EXPECT_FALSE(f->previzualizareDeschisa);

    // The bottom margin grows by option 14 (tenths of an inch).
    setare(14, 5);
    principalFM()->optiune120 = 1;
    bifeaza(f->blancoCB, false);
    // The second callback runs while the preview is still up, which is when the report form can be
    // reached. Option 120 is 1 here, hence the global form of TrapChitantaFM1, read through
    // TrapChitantaFM. A failing ASSERT_TRUE leaves only this callback and not the whole test.
    previzualizari([&] { f->tiparesteChitanta(2, 0); }, [&](PreviewWindow *) {
        TrapChitantaFM *rap = GlobalForm<TrapChitantaFM1>::form;
        ASSERT_TRUE(rap);
        // Option 14 is 5, so it adds 0.5 inch, or 12.7 mm. The expected 25.4 mm is that plus a
        // margin of 12.7 mm already on the form.
        EXPECT_NEAR(rap->raport->page.bottomMarginMm, 25.4, 1e-6);
    });
}

// The invoice on 80 mm roll paper: three rows per line, the buyer's fiscal
// code left of the printable area.
TEST_F(TiparireTest, FacturaPeRola80mm)
{
    TrapFacturaChitanta80FM *rap = createGlobalForm<TrapFacturaChitanta80FM>();
    // The captions are set by hand under the component names, without the fill routines, so this
    // test is about the layout alone. Each key must name an existing Label, since the result of
    // the lookup is used at once.
    const QMap<QString, QString> texte{
        {"nrfactQRL", "Seria FS nr. 11"}, {"dataQRL", "15.03.2024"}, {"emitentQRL", "EMITENT PRINT SRL"},
        {"emCifQRL", "RO12345678"}, {"emNrRegQRL", "J12/1/2020"}, {"emAdrQRL", "Str. Tiparului 1"},
        {"emJudetQRL", "CLUJTEST"}, {"emCsQRL", "200 RON"}, {"emContQRL", "RO00EMIT0001"},
        {"emBancaQRL", "BANCA EMITENT"}, {"cumparatorQRL", "KUNDE GMBH"}, {"codfiscalCQRL", "DE999"},
        {"nrregcomQRL", "HRB 42"}, {"sediuCQRL", "Hauptstrasse 5, Berlin - GERMANIA"}, {"judetCQRL", "CLUJTEST"},
        {"contCQRL", "DE00CLIENT01"}, {"bancaCQRL", "BANCA CLIENT"}, {"monedaQRL", "RON"}, {"QRLabel57", "25,00"},
        {"QRLabel58", "4,75"}, {"QRLabel59", "29,75"}, {"numeDlgQRL", "Ionescu Dan"}, {"biQRL", "CJ 123456"},
        {"transpQRL", "AUTO"}, {"nrTranspQRL", "CJ 01 ABC"}, {"intocmitQRL", "Popescu Ana"}, {"cnpQRL", ""}};
    for (auto it = texte.begin(); it != texte.end(); ++it)
        rap->component<Label>(it.key())->caption = it.value();
    // With no width the image takes up no room on the roll.
    rap->QRImage1->setWidth(0);
    // The third row is a pure note: it has a name, but zero quantity, price and value, and shows
    // how such a line is printed.
    rap->Query1->setSql(QStringLiteral(
        "SELECT * FROM (VALUES ('Cafea', 2.0, 'BUC', 11.9, 20.0, 3.8), ('Ceai', 1.0, 'BUC', 5.95, 5.0, 0.95), "
        "('Nota de servire', 0.0, '', 0.0, 0.0, 0.0)) AS t(denprodus, cantitate, um, pretcutva, valfaratva, valtva)"));
    rap->Query1->open();
    const Document doc = rap->raport->prepare();
    ASSERT_EQ(doc.pages.size(), 1);
    const Page &p = doc.pages.first();
    EXPECT_NEAR(p.size.width(), 79.9, 1e-6);
    EXPECT_EQ(textComponenta(p, "denprodQRE"), "Cafea\nCeai\nNota de servire");
    EXPECT_TRUE(doc.placeholdersShown().isEmpty()) << doc.placeholdersShown().join(' ').toStdString();
    // The line value includes VAT: 2 x 11.90 = 23.80, the same as 20.00 + 3.80. The note still
    // prints its zero here.
    EXPECT_EQ(textComponenta(p, "QRExpr1"), "23,80\n5,95\n0,00");
    // Unlike the value, a price of zero is printed as a space, so the note line shows no price.
    EXPECT_EQ(textComponenta(p, "pretQRE"), "11,90\n5,95\n ");
    // The fiscal code is still an item of the page and can be found by name, but it ends before
    // the 5 mm mark. The PDF text checked below must therefore not contain it.
    const PageItem *cif = p.find("codfiscalCQRL");
    ASSERT_TRUE(cif);
    EXPECT_LT(cif->rect.right(), 5.0);
    const QString pdf = textPdf(doc, QStringLiteral("factura-80mm.pdf"));
    EXPECT_TRUE(pdf.contains("Nota de servire"));
    EXPECT_TRUE(pdf.contains("29,75"));
    EXPECT_FALSE(pdf.contains("DE999"));
    releaseGlobalForm<TrapFacturaChitanta80FM>();
}

// The standard form's own rules while it is generated: shaded even rows
// (option 100), the totals footer on the last page only (145), the page
// number (144) and the "CNP:" caption (158).
TEST_F(TiparireTest, RegulileFormularuluiStandardLaGenerare)
{
    struct Caz
    {
        int umbrire, subsolUltima, pagina, faraCnp;
    };
    // The two cases give all four options opposite values, so each rule is seen both on and off.
    // Option 158 works in reverse: 1 takes the "CNP:" caption away.
    for (const Caz &c : QList<Caz>{{1, 1, 0, 1}, {0, 0, 1, 0}}) {
        TprincipalFM *p = principalFM();
        p->optiune100 = c.umbrire;
        p->optiune145 = c.subsolUltima;
        p->optiune144 = c.pagina;
        p->optiune158 = c.faraCnp;
        TrapFactServ2007FM *rap = createGlobalForm<TrapFactServ2007FM>();
        // A text found nowhere else on the form, so that the pages holding it are the pages that
        // print the totals footer.
        rap->QRLabel59->caption = QStringLiteral("TOTAL-X");
        // Forty lines are enough for two pages, without which a footer on the last page could not
        // be told from a footer on every page.
        rap->Query1->setSql(QStringLiteral("SELECT 'Linia ' || n AS denprodus, 1 AS cantitate, 'BUC' AS um, "
                                           "1 AS pretfaratva, 1 AS valfaratva, 0.19 AS valtva, 0 AS taxareinversa "
                                           "FROM generate_series(1, 40) n"));
        rap->Query1->open();
        rap->raport->setDataSet(rap->Query1);
        const Document doc = rap->raport->prepare();
        ASSERT_EQ(doc.pages.size(), 2);
        // QRBand3 leaves an item on the page only for a shaded row. Every second one of the 40
        // lines is shaded, so 20 are expected over both pages, and none with option 100 off.
        int umbrite = 0;
        for (const Page &pg : doc.pages)
            umbrite += pg.findAll("QRBand3").size();
        EXPECT_EQ(umbrite, c.umbrire ? 20 : 0);
        // pagesWithText counts pages from 1, so {2} is the last page alone.
        EXPECT_EQ(doc.pagesWithText("TOTAL-X"), (c.subsolUltima ? QList<int>{2} : QList<int>{1, 2}));
        EXPECT_EQ(doc.pagesWithText("Pagina").isEmpty(), c.pagina == 0);
        EXPECT_EQ(doc.pagesWithText("CNP:").isEmpty(), c.faraCnp == 1);
        releaseGlobalForm<TrapFactServ2007FM>();
    }
}

// Every invoice and mailing layout: its components have names of their own
// (the fill routines and the templates find them by name), and once its data
// labels are written it prints without a design caption showing.
TEST_F(TiparireTest, FormulareleFacturilorSiAleCorespondenteiSeTiparesc)
{
    platform::Database &db = principalFM()->facturareDB;
    {
        // A temporary table exists only in the database session that created it, so it is made
        // through facturareDB, the connection of the main form.
        platform::Query q(db);
        q.setSql(QStringLiteral("create temporary table borderouFacturiTMP (idfirma integer, denfirma text, "
                                "adrfirmacorespondenta text)"));
        q.exec();
        q.setSql(QStringLiteral("insert into borderouFacturiTMP values (1, 'BETA SRL', 'Str. B 2'), "
                                "(2, 'ALFA SRL', 'Str. A 1'), (3, 'FARA ADRESA', ' ')"));
        q.exec();
    }
    // One row with the columns of all the line layouts together, such as both pretfaratva and
    // pretcutva, so that the same SQL can feed each of them.
    const QString linii = QStringLiteral(
        "SELECT * FROM (VALUES ('Cafea', 2.0, 'BUC', 10.0, 20.0, 20.0, 3.8, 0, 'C1', 'K1', 11.9)) AS t(denprodus, "
        "cantitate, um, pretfaratva, valfaratva, valoare, valtva, taxareinversa, cod, codreperfirma, pretcutva)");
    struct Caz
    {
        // A function and not a ready form, so that each form is created only when its own case
        // runs.
        std::function<ReportForm *()> creeaza;
        // A third value, "-", keeps the SQL that the form's own Query1 already has.
        QString sql;         // the lines; empty: a layout without a query
        QString textAsteptat;
    };
    // The layouts without a query expect the name of one of their labels, such as "den12QRL",
    // because the loop below writes the names into the captions.
    const QList<Caz> cazuri{
        {[] { return createGlobalForm<TrapFactServ2007FM>(); }, linii, "Cafea"},
        {[] { return createGlobalForm<TrapFactServ20072CoduriFM>(); }, linii, "K1"},
        {[] { return createGlobalForm<TrapFactServ2007ClientFM>(); }, linii, "Factura :"},
        {[] { return createGlobalForm<TrapFacturaChitantaFM>(); }, linii, "CHITANTA"},
        {[] { return createGlobalForm<TrapFacturaChitanta80FM>(); }, linii, "Cafea"},
        {[] { return createGlobalForm<TraportFact2007FM>(); }, linii, "Nr. aviz"},
        {[] { return createGlobalForm<TraportFact20072CoduriFM>(); }, linii, "CANT"},
        {[] { return createGlobalForm<Trap2FactFM>(); }, QString(), "den12QRL"},
        {[] { return createGlobalForm<Trap2Fact2ChiFM>(); }, QString(), "nrChi4QRL"},
        {[] { return createGlobalForm<Trap3FactFM>(); }, QString(), "total9QRL"},
        {[] { return createGlobalForm<Trap3Fact3ChiFM>(); }, QString(), "adica6QRL"},
        {[] { return createGlobalForm<TrapAdresaPlicFM>(); }, QStringLiteral("-"), "Str. A 1"},
        {[] { return createGlobalForm<TrapBorderouPostaRomanaFM>(); }, QStringLiteral("-"), "BORDEROU"},
    };
    for (const Caz &c : cazuri) {
        ReportForm *form = c.creeaza();
        const std::string nume = form->name().toStdString();
        QStringList nume2;
        QStringList dubluri;
        // Names are gathered one by one, and a name already in the list is a duplicate. The list
        // of duplicates goes into the failure message together with the form's name.
        for (Component *comp : form->components()) {
            if (nume2.contains(comp->name()))
                dubluri << comp->name();
            nume2 << comp->name();
            // A label whose caption is still its own name is a data label nobody has filled. In
            // layouts without a query it gets its name plus a space: no longer equal to the name,
            // yet found by the trimmed comparison below. Elsewhere it gets "x".
            if (auto *l = dynamic_cast<Label *>(comp); l && l->caption == l->name())
                l->caption = c.sql.isEmpty() ? l->name() + QStringLiteral(" ") : QStringLiteral("x");
        }
        EXPECT_TRUE(dubluri.isEmpty()) << nume << ": " << dubluri.join(' ').toStdString();
        // Forms without a Query1 go straight to prepare(). For the others the query is opened
        // before it is handed to the report.
        if (auto *q = form->findChild<platform::Query *>(QStringLiteral("Query1"))) {
            if (c.sql != QLatin1String("-"))
                q->setSql(c.sql);
            q->open();
            form->raport->setDataSet(q);
        }
        const Document doc = form->raport->prepare();
        ASSERT_EQ(doc.pages.size(), 1) << nume;
        EXPECT_TRUE(doc.placeholdersShown().isEmpty()) << nume << ": " << doc.placeholdersShown().join(' ').toStdString();
        // A text counts only when the whole item equals the expected one after trimming; a longer
        // text that merely contains it does not.
        bool gasit = false;
        for (const QString &t : doc.pages.first().texts())
            gasit = gasit || t.trimmed() == c.textAsteptat;
        EXPECT_TRUE(gasit) << nume << " " << c.textAsteptat.toStdString();
    }
}

// The print style options: thicker lines and band frames, black print, and a
// table without vertical lines, applied in that order.
TEST_F(TiparireTest, StilulDeTiparireDinOptiuni)
{
    struct Caz
    {
        // The first row of fields holds the option values to set, the two below it what the form
        // must show afterwards.
        int verticale, orizontale, benzi, negru, faraVerticale;
        int latimeVerticala, inaltimeVerticala, inaltimeOrizontala, ramaBanda;
        bool chenarDreptunghi;
    };
    // -1: the design value stays.
    for (const Caz &c : QList<Caz>{{1, 1, 1, 0, 0, 1, -1, -1, 1, true},
                                   {3, 2, 4, 1, 0, 3, -1, 2, 4, true},
                                   {3, 0, 0, 0, 1, 3, 0, -1, 1, false}}) {
        setare(62, c.verticale);
        setare(63, c.orizontale);
        setare(64, c.benzi);
        setare(6, c.negru);
        setare(51, c.faraVerticale);
        TrapFactServ2007FM *rap = createGlobalForm<TrapFactServ2007FM>();
        // Red and blue are set first so that a change to black can be seen, and so that the cases
        // without black print can show that colours are left alone.
        rap->QRShape9->penColor = Qt::red;
        rap->valoareQRE->fontColor = Qt::blue;
        // The heights are taken before the style is applied, since they are what -1 in a case is
        // compared with.
        const int inaltime = rap->QRShape9->height();
        const int inaltimeOrizontala = rap->QRShape1->height();
        TiparireFacturaServ::aplicaStilRaport(rap);
        // In the third case the vertical line is 3 wide and 0 high: its thickness is applied, and
        // the option against vertical lines then takes its height.
        EXPECT_EQ(rap->QRShape9->width(), c.latimeVerticala);
        EXPECT_EQ(rap->QRShape9->height(), c.inaltimeVerticala < 0 ? inaltime : c.inaltimeVerticala);
        // Option 63 at 0 or 1 leaves the design height here; 2 sets it to 2.
        EXPECT_EQ(rap->QRShape1->height(), c.inaltimeOrizontala < 0 ? inaltimeOrizontala : c.inaltimeOrizontala);
        // A band option of 0 still gives a frame of width 1, the same as 1 does.
        EXPECT_EQ(rap->QRBand2->frame.width, c.ramaBanda);
        // Without vertical lines QRShape5 must stop being a rectangle, as its sides would be
        // vertical lines too.
        EXPECT_EQ(rap->QRShape5->shape == ShapeKind::Rectangle, c.chenarDreptunghi);
        EXPECT_EQ(rap->QRShape9->penColor == QColor(Qt::black), c.negru == 1);
        EXPECT_EQ(rap->valoareQRE->fontColor == QColor(Qt::black), c.negru == 1);
        releaseGlobalForm<TrapFactServ2007FM>();
    }
}

// A long buyer name or address widens the buyer block to the left: twice the
// characters over 30 of the name, three times those over 70 of the address,
// at most 120, with a smaller font beyond that.
TEST_F(TiparireTest, BloculCumparatoruluiSeLatesteDupaNumeSiAdresa)
{
    struct Caz
    {
        int nume, adresa, deplasare, fontNume, fontAdresa;
    };
    // A name of 31 characters moves the block by 2 and one of 90 by exactly 120; 91 would need 122
    // and is held at 120. An address of 110 also gives 40 x 3 = 120. In the last case the name
    // asks for 20 and the address for 15: the larger one is used, not their sum.
    for (const Caz &c : QList<Caz>{{30, 10, 0, 8, 7}, {31, 10, 2, 8, 7}, {90, 10, 120, 8, 7}, {91, 10, 120, 8, 7},
                                   {10, 110, 120, 8, 7}, {10, 111, 120, 8, 8}, {40, 75, 20, 8, 7}}) {
        TrapFactServ2007FM *rap = createGlobalForm<TrapFactServ2007FM>();
        // Starting from 9 makes the change to 8 visible for a name of over 90 characters.
        rap->cumparatorQRL->font.setPointSize(9);
        const int stanga = rap->cumparatorQRL->left();
        const int latime = rap->cumparatorQRL->width();
        TiparireFacturaServ::latesteBlocCumparatorFacturaServ(rap, c.nume, c.adresa);
        // The left edge moves by as much as the width grows, so the right edge of the block stays
        // where it was.
        EXPECT_EQ(stanga - rap->cumparatorQRL->left(), c.deplasare) << c.nume << " " << c.adresa;
        EXPECT_EQ(rap->cumparatorQRL->width() - latime, c.deplasare);
        // The address keeps the same left edge as the name, whichever of the two caused the
        // widening.
        EXPECT_EQ(rap->sediuCQRL->left(), rap->cumparatorQRL->left());
        EXPECT_EQ(rap->cumparatorQRL->font.pointSize(), c.nume > 90 ? c.fontNume : 9) << c.nume;
        EXPECT_EQ(rap->sediuCQRL->font.pointSize(), c.fontAdresa) << c.adresa;
        releaseGlobalForm<TrapFactServ2007FM>();
    }
}
