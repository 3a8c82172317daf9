// The collections of issued invoices by product group and VAT rate: the
// value of each part, its share of the collections, the group filter and
// the spreadsheet subtitle.
#include "fixturaIncasari.h"
#include "support/poza.h"

#include "cash/salvareChitanta.h"
#include "cash/situatieIncasariPeGrupe.h"
#include "platform/ui/widgets.h"

#include <QLineEdit>

namespace {

// Saves one invoice with two VAT rates, then reads the window's query back as text. A test assigns
// `w` and runs BitBtn2Click() before it calls lista(), because lista() reads what the last query
// left there.
class IncasariPeGrupeTest : public IncasariTest
{
protected:
    // An invoice of two lines, 2 x 100 without VAT at 19% and 1 x 50 with
    // VAT at 9%, saved by the invoice save; 288 in all.
    int facturaCuLinii()
    {
        DateFacturaServ d;
        const QDate data = QDate::currentDate();
        d.idSerie = idSerieFactura;
        d.radacinaSerie = QStringLiteral("FS");
        d.data = data.toString(QStringLiteral("dd.MM.yyyy"));
        d.dataSql = data.toString(QStringLiteral("yyyy-MM-dd"));
        d.dataFactura = data;
        d.descriere = QStringLiteral("FACTURA");
        d.idFirma = idFirma;
        d.codValuta = QStringLiteral("RON");
        d.stare = QStringLiteral("1");
        d.numeUtilizator = QStringLiteral("ana");
        // The line value is quantity times price as typed. The "1" or "0" text tells whether that
        // price is without VAT: the cement's 200 still gets 19% on top, while the 50 of the nails
        // already holds its 9%.
        auto linie = [](const char *nume, double cantitate, double pret, const char *faraTva, double cota) {
            LinieFacturaServ l;
            l.denumire = QString::fromLatin1(nume);
            l.areCantitate = true;
            l.cantitate = cantitate;
            l.um = QStringLiteral("BUC");
            l.pret = pret;
            l.valoare = cantitate * pret;
            l.faraTva = QString::fromLatin1(faraTva);
            l.areCotaTva = true;
            l.cotaTva = cota;
            l.faraValidareStoc = QStringLiteral("1");
            return l;
        };
        d.linii << linie("CIMENT", 2, 100, "1", 19) << linie("CUIE", 1, 50, "0", 9);
        // The totals are given by hand and must agree with the lines: 200 + 50 / 1.09 = 245.87
        // without VAT, 38 + 4.13 = 42.13 VAT, 288 together.
        d.baza = 245.87;
        d.tva = 42.13;
        d.total = 288;
        return SalvareFacturaServ::salveaza(company.fixture(), d).idFactura;
    }

    // One text per row, fields parted by "|" and rows by ";". The rows are sorted as text, so the
    // expected values do not depend on the order of the query. An empty field leaves nothing
    // between its bars, as for a line without a group.
    QString lista()
    {
        QStringList r;
        platform::Query *q = w->listaQ;
        for (int i = 0; i < q->recordCount(); ++i) {
            QStringList c;
            for (const char *camp : {"nrfactura", "totalfactura", "totalincasat", "dengrupaprodus", "valoaremarfa",
                                     "echivalentincasat", "cotatva"})
                c << q->fieldAt(i, q->fieldIndex(QLatin1String(camp))).asString();
            r << c.join(QLatin1Char('|'));
        }
        r.sort();
        return r.join(QLatin1Char(';'));
    }

    // Null until the test sets it; lista() uses it unchecked.
    TsituatieIncasariPeGrupeFM *w = nullptr;
};

TEST_F(IncasariPeGrupeTest, EachGroupAndRateGetsItsShareOfTheCollections)
{
    const int idFactura = facturaCuLinii();
    // The number is given by the save, so it is read back for the expected rows.
    const QString nr = company.scalar(QStringLiteral("SELECT nrfactura FROM factura WHERE idfactura = %1").arg(idFactura));
    // The cement is a catalogue product of group G1 in its warehouse.
    const int grupa = company.insertRow(QStringLiteral("grupaprodus"), {{"dengrupaprodus", "G1"}, {"codgrupaprodus", "1"}},
                                        "idgrupaprodus").toInt();
    // G2 holds no product. It is there so that ticking G1 alone differs from ticking all the
    // groups.
    company.insertRow(QStringLiteral("grupaprodus"), {{"dengrupaprodus", "G2"}, {"codgrupaprodus", "2"}}, "idgrupaprodus");
    // The group is reached through the pair of product and warehouse, so the invoice line below
    // must get the same two values, 777 and 1. The nails get neither and stay without a group.
    company.exec(QStringLiteral("INSERT INTO gest_nom (idreper, idgestiune, idgrupaprodus) VALUES (777, 1, %1)").arg(grupa));
    company.exec(QStringLiteral("UPDATE repereaviz SET idreper = 777, idgestiune = 1 WHERE denprodus = 'CIMENT'"));

    w = situatieIncasariPeGrupeFM();
    w->show();
    w->BitBtn2Click();
    // Not collected: no share.
    EXPECT_TEXT(lista(), QStringLiteral("%1|288||G1|238||19;%1|288|||50||9").arg(nr));

    DateChitanta c;
    c.idSerie = idSerieChitanta;
    c.radacina = QStringLiteral("CH");
    c.data = azi;
    c.dataSql = QDate::currentDate().toString(Qt::ISODate);
    c.idFirma = idFirma;
    c.reprezentand = QStringLiteral("plata");
    // Half of the 288, so each part gets half of its value with VAT: 238 gives 119 and 50 gives
    // 25.
    c.valoare = 144;
    c.codValuta = QStringLiteral("RON");
    c.aplicari = {{idFactura, 144}};
    SalvareChitanta::salveaza(company.fixture(), c);
    // The list is queried again by the button; saving a receipt does not refresh it here.
    w->BitBtn2Click();
    EXPECT_TEXT(lista(), QStringLiteral("%1|288|144|G1|238|119|19;%1|288|144||50|25|9").arg(nr));
    testsupport::salveazaPoza(w);

    // A ticked group keeps its lines only; a line without a group then goes.
    ASSERT_EQ(w->grupeProdusLV->itemCount(), 2);
    w->grupeProdusLV->item(0)->setCheckState(0, Qt::Checked);
    w->BitBtn2Click();
    EXPECT_TEXT(lista(), QStringLiteral("%1|288|144|G1|238|119|19").arg(nr));
    w->beneficiarEB->setText(QStringLiteral("client"));
    w->denProdusEB->setText(QStringLiteral("cim"));
    // The subtitle is built from the boxes and ticks as they stand, without a new query. One arg()
    // fills both places of %1, as the period is a single day.
    EXPECT_TEXT(w->subtitluExport(), QStringLiteral("Perioada %1 - %1 pentru firma client produs cim Grupe produs :G1").arg(azi));
    // With both groups ticked, the subtitle says so in words instead of listing their names.
    w->grupeProdusLV->item(1)->setCheckState(0, Qt::Checked);
    EXPECT_TEXT(w->subtitluExport(),
                QStringLiteral("Perioada %1 - %1 pentru firma client produs cim Toate grupele de produse ").arg(azi));

    // A cancelled invoice document is never listed.
    company.exec(QStringLiteral("UPDATE doc SET stare = 'A' WHERE tipdoc = 'F'"));
    w->BitBtn2Click();
    EXPECT_TEXT(lista(), "");
}

} // namespace
