// The report of delivery-note lines not yet invoiced: notes composed in the
// note window and saved, invoiced in part through the invoice-from-notes
// window and its save, one of those invoices cancelled; the quantity left at
// the period's end, which lines are listed under each filter, and the
// spreadsheet in its three modes as Excel and as Calc receive it.
#include "avizExp2Fixtura.h"
#include "../invoicing/facturaFMFixtura.h"

#include "app/calendar.h"
#include "common/utility.h"
#include "invoicing/anulareFactura.h"
#include "platform/sheet/workbook.h"
#include "platform/sheet_support.h"
#include "stock/anulareAviz.h"
#include "stock/listaAvizeNefacturate.h"
#include "support/poza.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <vector>

using testsupport::ScriptedDialogs;

namespace {

// The note fixture with the invoice series and the printed-invoice list the
// invoice-from-notes fixture expects.
class AvizCuFacturiTest : public AvizTest
{
protected:
    void SetUp() override
    {
        AvizTest::SetUp();
        const int an = QDate::currentDate().year();
        for (auto [tip, radacina, nr] : {std::tuple{"FIN", "FS", 10}, std::tuple{"C", "CH", 14}})
            company.insertRow(QStringLiteral("seriedoc"),
                              {{"tipfactura", tip}, {"anul", an}, {"radacinaserie", radacina}, {"nrajuns", nr}},
                              "idseriedoc");
    }
    QList<QPair<int, int>> tiparite;
};

class ListaAvizeNefacturateTest : public FacturaFMTestT<AvizCuFacturiTest>
{
protected:
    void SetUp() override
    {
        FacturaFMTestT<AvizCuFacturiTest>::SetUp();
        company.exec(QStringLiteral("INSERT INTO emitent (denemitent, codfiscal) SELECT 'EMITENT SRL', 'RO999' WHERE NOT "
                                    "EXISTS (SELECT 1 FROM emitent)"));
        r = listaAvizeNefacturateFM();
    }

    // A note saved through the note window; its iddoc.
    int avizSalvat(const QString &cantitate, bool cuTransport = false, bool intern = false, int firma = 0)
    {
        notaNoua();
        if (firma)
            f->incarcaFirma(firma, QStringLiteral("FIRMA PROPRIE"), QStringLiteral("RO1"), QString(), QString(), QString(),
                            QString(), 0, QString(), QString(), QString(), QString(), QStringLiteral("RO"));
        else
            alegeClient();
        f->numeDelegEB->setText(QStringLiteral("Ionescu"));
        f->avizInternCB->setChecked(intern);
        linieProdus(idProdusA, QStringLiteral("A1"), QStringLiteral("Produs A"), cantitate, QStringLiteral("10"), true,
                    QStringLiteral("20"), nirA);
        if (cuTransport)
            linieText(QStringLiteral("Transport"), QStringLiteral("1"), QStringLiteral("50"));
        if (intern) {
            // The question comes when the note is marked correct.
            ScriptedDialogs d;
            d.answerYes(QStringLiteral("NU VOR FI SCAZUTE din GESTIUNE"));
            f->ok1CB->click();
            d.verify();
            ScriptedDialogs dinNou;
            dinNou.answerYes(QStringLiteral("NU VOR FI SCAZUTE din GESTIUNE"));
            f->salvezBB->click();
        } else {
            f->ok1CB->click();
            f->salvezBB->click();
        }
        return company.scalar(QStringLiteral("SELECT max(iddoc) FROM doc WHERE tipdoc = 'AE'")).toInt();
    }
    // `cantitate` of the note's first line on a new invoice made in its window; the invoice's id.
    int factureaza(const QString &nrAviz, const QString &cantitate)
    {
        deschide();
        bifeaza(nrAviz);
        modifica(0, cantitate);
        return salveaza();
    }
    // The report's period, with everything else as a new window has it.
    void perioada(const QString &dela, const QString &panala)
    {
        r->delaEB->setText(dela);
        r->panalaEB->setText(panala);
    }
    // "nrdoc:denprodus=cantitate_ramasa" of each line the filters give.
    QString linii()
    {
        utilityFM()->stergeTabelaTemporara(QStringLiteral("vanzariexcel"));
        if (!r->creeazaTabelaVanzariExcel() || !r->incarcaLiniiAvize())
            return QStringLiteral("<failed>");
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral("SELECT trim(nrdoc) || ':' || trim(denprodus) || '=' || cantitate_ramasa::numeric(9,2) "
                                "AS t FROM vanzariexcel ORDER BY nrdoc, denprodus"));
        q.open();
        QStringList t;
        for (q.first(); !q.eof(); q.next())
            t << q.field(0).asString();
        utilityFM()->stergeTabelaTemporara(QStringLiteral("vanzariexcel"));
        return t.join(QLatin1Char(';'));
    }
    // The cells of a row: numbers in their shortest form, texts as written.
    QString randFoaie(const platform::sheet::Sheet &s, int rand, int prima, int ultima)
    {
        QStringList t;
        for (int c = prima; c <= ultima; ++c) {
            const platform::sheet::Cell *celula = s.cell(rand, c);
            if (!celula)
                t << QString();
            else if (celula->kind == platform::sheet::Cell::Kind::Number)
                t << QString::number(celula->number, 'g', 15);
            else
                t << celula->text;
        }
        return t.join(QLatin1Char('|'));
    }
    FacturaEmisa facturaEmisa(int idFactura)
    {
        FacturaEmisa e;
        e.idFactura = idFactura;
        e.tipDoc = QStringLiteral("FM");
        e.serie = QStringLiteral("FS");
        e.nr = company.scalar(QStringLiteral("SELECT nrfactura FROM factura WHERE idfactura = %1").arg(idFactura))
                   .mid(2)
                   .toInt();
        e.an = QDate::currentDate().year();
        return e;
    }

    TlistaAvizeNefacturateFM *r = nullptr;
};

// AV11 (5 of A) invoiced 2 on FS11 and 1 on FS12; AV12 (3 of A and a
// transport line) not invoiced. The quantity left agrees with what the
// invoice save left on the note line, until the invoice dates and a cancel
// make the report's own rules differ from it.
TEST_F(ListaAvizeNefacturateTest, QuantityLeftFollowsTheInvoicesOfThePeriodInEachSheetMode)
{
    const int av11 = avizSalvat(QStringLiteral("5"));
    avizSalvat(QStringLiteral("3"), true);
    const int fs11 = factureaza(QStringLiteral("AV11"), QStringLiteral("2"));
    const int fs12 = factureaza(QStringLiteral("AV11"), QStringLiteral("1"));
    ASSERT_GT(fs11, 0);
    ASSERT_GT(fs12, fs11);
    const QString linieAv11 = idLinieAviz(av11);
    EXPECT_TEXT(ramas(linieAv11), "2.00");
    perioada(azi, azi);
    EXPECT_TEXT(linii(), "AV11:Produs A=2.00;AV12:Produs A=3.00;AV12:Transport=1.00");

    sheettest::FakeDesktop desktop;
    auto exporta = [&](bool cumulat, bool detalii, bool complet) {
        r->cumulatCB->setChecked(false);
        r->detaliiFacturareCB->setChecked(detalii);
        r->detaliiFacturareCBClick();
        r->detaliiFacturareCompletCB->setChecked(complet);
        r->cumulatCB->setChecked(cumulat);
        r->cumulatCBClick();
        r->excelBBClick();
        EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename = 'vanzariexcel'")), "0");
        return desktop.lastSheet();
    };

    // Detailed with the invoice lines: two invoice rows, their total, an empty row.
    {
        const platform::sheet::Sheet &s = exporta(false, true, false);
        EXPECT_EQ(desktop.shown.back().programId, "Excel.Application");
        EXPECT_TEXT(s.displayText(3, 1), QStringLiteral("Situatie produse / servicii livrate pe baza de avize, nefacturate, "
                                                        "in perioada %1 - %1").arg(azi));
        EXPECT_TEXT(s.displayText(5, 1), "Facturile sunt afisate in limita intervalului de date selectat ");
        EXPECT_TEXT(randFoaie(s, 7, 1, 14), "Gestiune|Cod|Denumire Produs|Cantitate Document Iesire|Cantitate Nefacturata|UM|"
                                            "Pret fara TVA|Pret cu TVA|Moneda vanzare|Nr. Document|Data|CIF Client|"
                                            "Firma Client|Adresa");
        EXPECT_EQ(s.format(7, 1).fillColorIndex, 36);
        EXPECT_EQ(s.cell(9, 4)->number, 5);
        EXPECT_EQ(s.cell(9, 5)->number, 2);
        EXPECT_EQ(s.format(9, 5).fillColorIndex, 20);
        EXPECT_TEXT(randFoaie(s, 9, 1, 3) + QLatin1Char('|') + randFoaie(s, 9, 6, 13),
                    QStringLiteral("Magazie|A1|Produs A|BUC|10|11.9|RON|AV11|%1|RO111|CLIENT SRL").arg(azi));
        EXPECT_TEXT(randFoaie(s, 10, 5, 13), QStringLiteral("2|BUC|10|11.9|RON|FS11|%1|RO111|CLIENT SRL").arg(azi));
        EXPECT_TEXT(randFoaie(s, 11, 5, 10), "1|BUC|10|11.9|RON|FS12");
        EXPECT_TEXT(s.displayText(12, 4), "Total Facturat");
        EXPECT_EQ(s.cell(12, 5)->number, 3);
        EXPECT_TEXT(randFoaie(s, 13, 1, 14).remove(QLatin1Char('|')), "");
        // AV12's lines have no invoice: no empty row after them.
        EXPECT_TEXT(randFoaie(s, 14, 3, 5) + QLatin1Char('|') + s.displayText(14, 10), "Produs A|3|3|AV12");
        EXPECT_TEXT(randFoaie(s, 15, 3, 5) + QLatin1Char('|') + s.displayText(15, 2), "Transport|1|1|");
        EXPECT_TEXT(s.displayText(18, 1), QStringLiteral("Pe coloana cantitate_ramasa este afisata valoarea ramasa de "
                                                         "facturat care era la data %1").arg(azi));
        EXPECT_TRUE(s.displayText(20, 1).startsWith(QStringLiteral("Documentul a fost generat la ")));
        ASSERT_TRUE(s.autoFilter().has_value());
    }
    // Cumulated (it wins over the invoice lines): A at 10 is 2 + 3.
    {
        const platform::sheet::Sheet &s = exporta(true, false, false);
        EXPECT_FALSE(r->detaliiFacturareCB->isChecked());
        EXPECT_TRUE(s.displayText(3, 1).endsWith(QStringLiteral(" cumulat pe cantitati si preturi")));
        EXPECT_TEXT(randFoaie(s, 7, 1, 10), "Gestiune|Cod|Denumire Produs|Cantitate Nefacturata|UM|Pret fara TVA|"
                                            "Pret cu TVA|Valoare fara TVA|Valoare cu TVA|Moneda vanzare");
        EXPECT_TEXT(randFoaie(s, 9, 1, 10), "Magazie|A1|Produs A|5|BUC|10|11.9|50|59.5|RON");
        EXPECT_TEXT(randFoaie(s, 10, 1, 10), "||Transport|1|BUC|50|59.5|50|59.5|RON");
        EXPECT_TEXT(s.displayText(11, 1), "");
    }

    // FS12 dated after the period: it no longer lowers the quantity and is
    // shown only when every invoice is asked for.
    company.exec(QStringLiteral("UPDATE factura SET datafactura = datafactura + 1 WHERE idfactura = %1").arg(fs12));
    EXPECT_TEXT(linii(), "AV11:Produs A=3.00;AV12:Produs A=3.00;AV12:Transport=1.00");
    {
        const platform::sheet::Sheet &s = exporta(false, true, false);
        EXPECT_EQ(s.cell(9, 5)->number, 3);
        EXPECT_TEXT(s.displayText(10, 10), "FS11");
        // One invoice line: no total, one empty row.
        EXPECT_TEXT(randFoaie(s, 11, 1, 14).remove(QLatin1Char('|')), "");
        EXPECT_TEXT(s.displayText(12, 10), "AV12");
    }
    {
        const platform::sheet::Sheet &s = exporta(false, true, true);
        EXPECT_TEXT(s.displayText(5, 1), "Facturile sunt afisate TOATE");
        EXPECT_EQ(s.cell(9, 5)->number, 3);
        EXPECT_TEXT(s.displayText(10, 10) + QLatin1Char('|') + s.displayText(11, 10), "FS11|FS12");
        EXPECT_EQ(s.cell(12, 5)->number, 3);
        EXPECT_TEXT(s.displayText(19, 1), "Sunt afisate toate facturile emise la aviz pana in prezent indiferent de "
                                          "intevalul selectat pentru raport");
    }

    // FS11 cancelled: its line stays tied to the note but counts no more.
    ASSERT_EQ(anuleazaFacturaLaAvizeEmisa(principalFM()->facturareDB, facturaEmisa(fs11)), RezultatAnulare::Anulata);
    perioada(azi, QDate::currentDate().addDays(1).toString(QStringLiteral("dd.MM.yyyy")));
    EXPECT_TEXT(linii(), "AV11:Produs A=4.00;AV12:Produs A=3.00;AV12:Transport=1.00");
    EXPECT_TEXT(ramas(linieAv11), "4.00");
    {
        const platform::sheet::Sheet &s = exporta(false, true, false);
        EXPECT_TEXT(s.displayText(10, 10), "FS12");
        EXPECT_TEXT(s.displayText(11, 4), "");
    }
    EXPECT_EQ(desktop.shown.size(), 5u);
}

TEST_F(ListaAvizeNefacturateTest, WhichNotesEachFilterLists)
{
    avizSalvat(QStringLiteral("1"));                   // AV11
    avizSalvat(QStringLiteral("2"), true);             // AV12
    const int av13 = avizSalvat(QStringLiteral("3"));  // AV13, cancelled
    avizSalvat(QStringLiteral("4"), false, true);      // AV14, not taken out of stock
    // AV15 to the company itself, its code stored with a blank; AV16 to a
    // client without a fiscal code.
    const QString cod = company.scalar(QStringLiteral("SELECT codfiscal FROM emitent"));
    const int proprie = company.insertRow(QStringLiteral("firma"), {{"denfirma", "FIRMA PROPRIE"},
                                                                    {"codfiscal", QString(cod.left(2) + QLatin1Char(' ') + cod.mid(2))}},
                                          "idfirma").toInt();
    avizSalvat(QStringLiteral("5"), false, false, proprie);
    const int faraCod = company.insertRow(QStringLiteral("firma"), {{"denfirma", "FARA COD"}}, "idfirma").toInt();
    avizSalvat(QStringLiteral("6"), false, false, faraCod);
    AvizEmis anulat;
    anulat.idDoc = av13;
    anulat.serie = QStringLiteral("AV");
    anulat.nr = 13;
    anulat.an = QDate::currentDate().year();
    anulat.validareStoc = true;
    ASSERT_EQ(anuleazaAvizEmis(principalFM()->facturareDB, anulat), RezultatAviz::Efectuat);
    perioada(azi, azi);

    struct Caz
    {
        const char *nume;
        std::function<void()> filtru;
        const char *linii;
    };
    const std::vector<Caz> cazuri = {
        {"period", [] {}, "AV11:Produs A=1.00;AV12:Produs A=2.00;AV12:Transport=1.00"},
        {"internal notes too", [&] { r->interneCB->setChecked(true); },
         "AV11:Produs A=1.00;AV12:Produs A=2.00;AV12:Transport=1.00;AV14:Produs A=4.00"},
        {"client, two words in order", [&] { r->denFirmaEB->setText(QStringLiteral(" cli srl ")); },
         "AV11:Produs A=1.00;AV12:Produs A=2.00;AV12:Transport=1.00"},
        {"client, words out of order", [&] { r->denFirmaEB->setText(QStringLiteral("srl client")); }, ""},
        {"product", [&] { r->denProdusEB->setText(QStringLiteral("trans")); }, "AV12:Transport=1.00"},
        {"from number only",
         [&] {
             r->filtruNumarCB->setChecked(true);
             r->delanumarulEB->setText(QStringLiteral("12"));
         },
         "AV12:Produs A=2.00;AV12:Transport=1.00"},
        {"to number only",
         [&] {
             r->filtruNumarCB->setChecked(true);
             r->lanumarulEB->setText(QStringLiteral("11"));
         },
         "AV11:Produs A=1.00"},
        {"number filter ticked, both empty", [&] { r->filtruNumarCB->setChecked(true); },
         "AV11:Produs A=1.00;AV12:Produs A=2.00;AV12:Transport=1.00"},
        {"numbers not ticked", [&] { r->lanumarulEB->setText(QStringLiteral("11")); },
         "AV11:Produs A=1.00;AV12:Produs A=2.00;AV12:Transport=1.00"},
        {"another period", [&] { perioada(QStringLiteral("01.01.2020"), QStringLiteral("31.12.2020")); }, ""},
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.nume);
        perioada(azi, azi);
        r->interneCB->setChecked(false);
        r->filtruNumarCB->setChecked(false);
        for (QLineEdit *e : {r->denFirmaEB, r->denProdusEB, r->delanumarulEB, r->lanumarulEB})
            e->clear();
        c.filtru();
        EXPECT_TEXT(linii(), QLatin1String(c.linii));
    }

    // A bound that is not a whole number (the key filter lets "-" through).
    r->filtruNumarCB->setChecked(true);
    r->delanumarulEB->setText(QStringLiteral("1-"));
    {
        ScriptedDialogs d;
        d.expect(QStringLiteral("Eroare la incarcarea datelor"), platform::ui::Ok, QStringLiteral("Mesaj"));
        EXPECT_TEXT(linii(), "<failed>");
    }
}

TEST_F(ListaAvizeNefacturateTest, ChecksControlsAndTheCalcSheet)
{
    avizSalvat(QStringLiteral("5"), true);
    sheettest::FakeDesktop desktop;

    // Shown with one date missing: both take the calendar's date.
    r->delaEB->clear();
    r->panalaEB->setText(QStringLiteral("01.01.2020"));
    r->show();
    const QString data = calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy"));
    EXPECT_TEXT(r->delaEB->text() + QLatin1Char('|') + r->panalaEB->text(), data + QLatin1Char('|') + data);
    testsupport::salveazaPoza(r);

    // The number range follows its tick; the invoice details their box.
    EXPECT_FALSE(r->delanumarulEB->isEnabled());
    r->filtruNumarCB->setChecked(true);
    r->filtruNumarCBClick();
    EXPECT_TRUE(r->delanumarulEB->isEnabled() && r->lanumarulLL->isEnabled());
    r->filtruNumarCB->setChecked(false);
    r->filtruNumarCBClick();
    r->detaliiFacturareCB->setChecked(true);
    r->detaliiFacturareCBClick();
    EXPECT_TRUE(r->detaliiFacturareCompletCB->isEnabled() && r->detaliiFacturareCompletCB->isChecked());
    r->detaliiFacturareCB->setChecked(false);
    r->detaliiFacturareCBClick();
    EXPECT_FALSE(r->detaliiFacturareCompletCB->isEnabled() || r->detaliiFacturareCompletCB->isChecked());

    // The checks of the period, then a period without notes.
    struct Caz
    {
        QString dela, panala, mesaj, captie;
    };
    const std::vector<Caz> cazuri = {
        {QString(), azi, QStringLiteral("Nu ati completat data de pornire!"), QStringLiteral("Atentie")},
        {azi, QStringLiteral("  "), QStringLiteral("Nu ati completat data de final!"), QStringLiteral("Atentie")},
        {QStringLiteral("01.01.2020"), QStringLiteral("02.01.2020"), QStringLiteral("Nu exista inregistrari."),
         QStringLiteral("Atentie")},
    };
    for (const Caz &c : cazuri) {
        perioada(c.dela, c.panala);
        ScriptedDialogs d;
        d.expect(c.mesaj, platform::ui::Ok, c.captie);
        r->excelBBClick();
    }
    EXPECT_TRUE(desktop.shown.empty());

    // Neither program: the message and no sheet.
    desktop.absent = {QStringLiteral("Excel.Application"), QStringLiteral("com.sun.star.ServiceManager")};
    perioada(azi, azi);
    {
        ScriptedDialogs d;
        d.expect(QStringLiteral("Nu aveti instalat nici un editor de texte Microsoft Excel sau OpenOffice(free) !\r\n"
                                "Instalati unul din cele doua editoare de texte si incercati din nou."),
                 platform::ui::Ok, QStringLiteral("Mesaj"));
        r->excelBBClick();
    }
    EXPECT_TRUE(desktop.shown.empty());

    // Calc first (option 121): one row lower, numbers as text, its own captions.
    desktop.absent.clear();
    principalFM()->optiune121 = 1;
    r->filtruNumarCB->setChecked(true);
    r->delanumarulEB->setText(QStringLiteral("11"));
    r->lanumarulEB->clear();
    r->excelBBClick();
    principalFM()->optiune121 = 0;
    ASSERT_EQ(desktop.shown.size(), 1u);
    EXPECT_EQ(desktop.shown.back().programId, "com.sun.star.ServiceManager");
    const platform::sheet::Sheet &s = desktop.lastSheet();
    EXPECT_TEXT(randFoaie(s, 6, 1, 1), "Documente in intervalul de numere 11 - ");
    EXPECT_TEXT(randFoaie(s, 9, 9, 11), "Moneda vanzare|Nr.document|Data document");
    EXPECT_TRUE(s.format(9, 1).bold);
    EXPECT_EQ(s.cell(11, 4)->kind, platform::sheet::Cell::Kind::Text);
    EXPECT_TEXT(randFoaie(s, 11, 3, 8), QString(QStringLiteral("Produs A|5|5|BUC|10|11") + principalFM()->separatorZecimal + QLatin1Char('9')));
    EXPECT_TEXT(randFoaie(s, 12, 3, 5), "Transport|1|1");
}

} // namespace
