// Supplier invoices recorded after the goods: the incoming delivery notes of
// the chosen supplier still to invoice, the amounts, due date and payment,
// the checks, and the invoice saved with its totals, payment and note links.
#include "stock/factIntrate.h"

#include "app/calendar.h"
#include "app/principal.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "stock/prelNir.h"
#include "support/fixturaNir.h"
#include "support/poza.h"
#include "support/scripteddialogs.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

using testsupport::ScriptedDialogs;

namespace {

class FactIntrateTest : public NirTest {
protected:
    void SetUp() override
    {
        NirTest::SetUp();
        // A second supplier whose notes must never show.
        altFurnizor = company
                          .insertRow(QStringLiteral("firma"),
                                     {{"denfirma", "ALT FURNIZOR SRL"}, {"codfiscal", "RO333"}, {"codtara", "RO"}},
                                     "idfirma")
                          .toInt();
    }

    // A goods-received note drawn up on the supplier's delivery note `nrAviz`.
    void nirPeAviz(const QString &nrAviz, const QString &cif = QStringLiteral("RO222"),
                   const QString &moneda = QStringLiteral("RON"))
    {
        ScriptedDialogs dialogs;
        nirtest::pregatesteNir(f, azi, idGestiune, cif, QStringLiteral("50"), QStringLiteral("9,50"), nrAviz);
        f->tipDocLivDBLCB->setKeyValue(QStringLiteral("AI"));
        f->aranjeazaPanouDocumentLivrare();
        adaugaLinie({.cod = QStringLiteral("A1"),
                     .cantFurniz = QStringLiteral("10"),
                     .cantRecep = QStringLiteral("10"),
                     .pretFurniz = QStringLiteral("5"),
                     .pretRecep = QStringLiteral("8")});
        f->ok1CB->click();
        f->salveazaBBClick();
        dialogs.verify();
        if (moneda != QLatin1String("RON"))
            company.exec(QStringLiteral("UPDATE factura SET codvaluta = '%1' WHERE nrfactura = '%2'")
                             .arg(moneda, nrAviz));
        f->close();
    }

    // The window shown with the supplier found by fiscal code.
    void deschide(const QString &cif = QStringLiteral("RO222"))
    {
        w = factIntrateFM();
        w->show();
        w->cifEB->setText(cif);
        w->afiseazaBBClick();
    }

    testsupport::ModalHookGuard calendar(const QDate &d)
    {
        return testsupport::ModalHookGuard([d](QDialog *dlg) {
            if (auto *c = qobject_cast<TcalendarFM *>(dlg)) {
                c->MonthCalendar1->setSelectedDate(d);
                c->okBBClick();
            }
            return QDialog::Accepted;
        });
    }

    // Invoice "FZ 9" of 100 at 19 %, dated 01.03.2024, the amounts through
    // their boxes' exits.
    void completeazaFactura(const QString &numar = QStringLiteral("FZ9"))
    {
        w->serieFactEB->setText(numar);
        w->descrFactEB->setText(QStringLiteral("Marfa februarie"));
        {
            auto hook = calendar(QDate(2024, 3, 1));
            w->dataFactEBClick();
        }
        w->valFaraTVaEB->setText(QStringLiteral("100"));
        w->valFaraTVaEBExit();
        w->cotaTVaEB->setText(QStringLiteral("19"));
        w->cotaTVaEBExit();
        w->monedaDBLCB->setKeyValue(QStringLiteral("RON"));
        w->modPlataDBLCB->setKeyValue(QStringLiteral("2"));
    }

    void bifeaza(int rand) { w->ListView1->item(rand)->setCheckState(0, Qt::Checked); }

    TfactIntrateFM *w = nullptr;
    int altFurnizor = 0;
};

TEST_F(FactIntrateTest, InvoiceCoversTheTickedNotesWithItsTotalsAndPayment)
{
    nirPeAviz(QStringLiteral("AV1"));
    nirPeAviz(QStringLiteral("AV2"), QStringLiteral("RO222"), QStringLiteral("EUR"));
    nirPeAviz(QStringLiteral("AV9"), QStringLiteral("RO333"));
    const QString nirAv2 = company.scalar(QStringLiteral(
        "SELECT d.nrdoc FROM doc d JOIN doc_factura df ON df.iddoc = d.iddoc JOIN factura a ON "
        "a.idfactura = df.idfactura WHERE a.nrfactura = 'AV2' AND d.tipdoc = 'NIR'"));

    ScriptedDialogs dialogs;
    deschide();
    EXPECT_TEXT(w->denFurnizLL->text(), "FURNIZOR SRL");
    // The supplier's own notes only, by date and number, with the note's number.
    ASSERT_EQ(w->ListView1->itemCount(), 2);
    EXPECT_TEXT(w->ListView1->text(0, 0), "AV1");
    EXPECT_TEXT(w->ListView1->text(1, 0), "AV2");
    EXPECT_TEXT(w->ListView1->text(1, TfactIntrateFM::colNir), nirAv2);
    EXPECT_TEXT(w->ListView1->text(1, TfactIntrateFM::colValoare), "59,50");

    completeazaFactura();
    // Net 100 at 19 %: the VAT, the total and the amount paid.
    EXPECT_TEXT(w->cotaTVaEB->text(), "19");
    EXPECT_TEXT(w->valoareTVaEB->text(), "19,00");
    EXPECT_TEXT(w->valFactEB->text(), "119,00");
    EXPECT_TEXT(w->valDocPlataEB->text(), "119,00");
    // The invoice takes the currency of the ticked note.
    w->monedaDBLCB->setKeyValue(QStringLiteral("RON"));
    bifeaza(1);
    EXPECT_TEXT(w->monedaDBLCB->keyValue(), "EUR");

    w->preiaPlataCB->click();
    EXPECT_TRUE(w->Panel2->isVisibleTo(w));
    EXPECT_FALSE(w->Panel3->isVisibleTo(w));
    w->serieDocPlataEB->setText(QStringLiteral("CH7"));
    {
        auto hook = calendar(QDate(2024, 3, 5));
        w->dataDocPlataEBClick();
    }
    w->valDocPlataEB->setText(QStringLiteral("100"));
    testsupport::salveazaPoza(w);
    dialogs.expect(QStringLiteral(" Datele au fost salvate."));
    w->salveazaBBClick();
    dialogs.verify();

    const QString idFactura = company.scalar(QStringLiteral("SELECT idfactura FROM factura WHERE tipdoc = 'FI'"));
    EXPECT_TEXT(rand(QStringLiteral("SELECT idfirma = %1, nrfactura, denfactura, trim_scale(valoare), codvaluta, "
                                    "ajunsa, datafactura, codmodplata, cota, idemicontbanca, cecchitanta, "
                                    "scadentzile, datascadenta, data_prel IS NOT NULL FROM factura WHERE tipdoc = 'FI'")
                         .arg(idFurnizor)),
                "1|FZ9|Marfa februarie|119|EUR|0|2024-03-01|2|19|1|CH7|~|~|1");
    EXPECT_TEXT(rand(QStringLiteral("SELECT trim_scale(v5), trim_scale(v6), trim_scale(total), codvaluta FROM totaluri "
                                    "WHERE idfactura = %1")
                         .arg(idFactura)),
                "100|19|119|EUR");
    EXPECT_TEXT(rand(QStringLiteral("SELECT idoperatiune, codmodplata, nrdocplata, datadocplata, "
                                    "trim_scale(valoareplata), codvaluta, observatii, idfirma = %1 FROM plati p "
                                    "JOIN factura_plati fp ON fp.idplata = p.idplata WHERE fp.idfactura = %2")
                         .arg(idFurnizor)
                         .arg(idFactura)),
                "2|2|CH7|2024-03-05|100|EUR|Plata factura FZ9 din data 01.03.2024|1");
    EXPECT_TEXT(randuri(QStringLiteral("SELECT a.nrfactura FROM factintr_avintr l JOIN factura a ON "
                                       "a.idfactura = l.i_idfactaviz WHERE l.idfactura = %1")
                            .arg(idFactura)),
                "AV2");
    // Cleared for the next invoice: the linked note is gone, currency and
    // method stay chosen, the payment panel is closed.
    ASSERT_EQ(w->ListView1->itemCount(), 1);
    EXPECT_TEXT(w->ListView1->text(0, 0), "AV1");
    EXPECT_TEXT(w->serieFactEB->text(), "");
    EXPECT_TEXT(w->monedaDBLCB->keyValue(), "EUR");
    EXPECT_TEXT(w->modPlataDBLCB->keyValue(), "2");
    EXPECT_FALSE(w->preiaPlataCB->isChecked());
    w->close();
}

// The checks in order; the same number of another supplier is accepted, of
// the same supplier refused. A payment at a term stores the due days and
// date; without the payment document an emptied days box writes no due date.
TEST_F(FactIntrateTest, ChecksAndDueDates)
{
    ScriptedDialogs dialogs;
    company.insertRow(QStringLiteral("factura"),
                      {{"tipdoc", "FI"}, {"nrfactura", "FZ9"}, {"idfirma", altFurnizor}}, "idfactura");
    deschide();
    ASSERT_EQ(w->ListView1->itemCount(), 0);
    dialogs.expect(QStringLiteral("Completati seria/numarul facturii"));
    w->salveazaBBClick();
    completeazaFactura();
    w->valoareTVaEB->clear();
    dialogs.expect(QStringLiteral("Completati valoarea TVA -ului facturii"));
    w->salveazaBBClick();
    w->valoareTVaEB->setText(QStringLiteral("19"));
    w->preiaPlataCB->click();
    w->modPlataDBLCB->setKeyValue(QStringLiteral("6"));
    w->schimbaEtichetePlata();
    EXPECT_TEXT(w->serieDocPlataLL->text(), "Scadent nr.zile");
    EXPECT_TEXT(w->dataDocPlataLL->text(), "Scadent la data");
    dialogs.expect(QStringLiteral("Completati seria documentului de plata"));
    w->salveazaBBClick();
    w->serieDocPlataEB->setText(QStringLiteral("30"));
    {
        auto hook = calendar(QDate(2024, 3, 31));
        w->dataDocPlataEBClick();
    }
    dialogs.expect(QStringLiteral(" Datele au fost salvate."));
    w->salveazaBBClick();
    dialogs.verify();
    EXPECT_TEXT(rand(QStringLiteral("SELECT cecchitanta, scadentzile, datascadenta FROM factura WHERE tipdoc = 'FI' "
                                    "AND idfirma = %1")
                         .arg(idFurnizor)),
                "30|30|2024-03-31");
    EXPECT_TEXT(rand(QStringLiteral("SELECT nrdocplata, datadocplata FROM plati")), "30|2024-03-31");

    // The same number again for this supplier.
    completeazaFactura();
    dialogs.expect(QStringLiteral("Exista o factura de intrare de la furnizorul FURNIZOR SRL avand seria/numarul FZ9"));
    w->salveazaBBClick();
    dialogs.verify();

    // No payment document: the days give the due date, emptying them drops it.
    completeazaFactura(QStringLiteral("FZ10"));
    w->scadentZileEB->setText(QStringLiteral("15"));
    w->scadentZileEBKeyUp();
    EXPECT_TEXT(w->scadentDataEB->text(), "16.03.2024");
    w->scadentZileEB->clear();
    w->scadentZileEBExit();
    EXPECT_TEXT(w->scadentDataEB->text(), "");
    dialogs.expect(QStringLiteral(" Datele au fost salvate."));
    w->salveazaBBClick();
    dialogs.verify();
    EXPECT_TEXT(rand(QStringLiteral("SELECT scadentzile, datascadenta, cecchitanta FROM factura WHERE nrfactura = "
                                    "'FZ10'")),
                "~|~|~");
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM plati")), "1");
    w->close();
}

// A net amount that is not a number empties the amounts; an amount that is
// still not a number at the save stops it before any row is written.
TEST_F(FactIntrateTest, AmountsThatAreNotNumbersAreNotStored)
{
    ScriptedDialogs dialogs;
    deschide();
    completeazaFactura();
    w->valFaraTVaEB->setText(QStringLiteral("1a"));
    w->valFaraTVaEBExit();
    EXPECT_TEXT(w->valFaraTVaEB->text(), "");
    EXPECT_TEXT(w->valoareTVaEB->text(), "");
    EXPECT_TEXT(w->valFactEB->text(), "");
    w->valFaraTVaEB->setText(QStringLiteral("100"));
    w->valoareTVaEB->setText(QStringLiteral("19"));
    w->valFactEB->setText(QStringLiteral("11x9"));
    dialogs.expect(QStringLiteral("Eroare la salvarea facturii de intrare. Factura nu a fost salvata."));
    w->salveazaBBClick();
    dialogs.verify();
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM factura WHERE tipdoc = 'FI'")), "0");
    EXPECT_TEXT(w->serieFactEB->text(), "FZ9");
    w->close();
}

} // namespace
