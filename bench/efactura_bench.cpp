// The e-invoice export of a whole register list: 1,000 issued invoices of 10
// lines each (two VAT rates), exported through the register window's export
// of one invoice, row after row, as "Exporta in SERIE TOATE" does (file, log
// row and queue row each); the validator is not run. Run through
// scripts/bench-efactura, which starts a throw-away server with one company
// database (the invoices are generated on first use):
//   MERIVALTO_BENCH_DSN_EFACTURA  the company database's data source
//   MERIVALTO_BENCH_PASSFILE      the administrator's password file
#include "bazaBench.h"
#include "invoicing/efacturaExport.h"
#include "invoicing/factServVechi.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using bench::executa;
using bench::scalar;

constexpr int facturi = 1000;
constexpr int liniiPeFactura = 10;

const char *const kSablon = R"(<?xml version="1.0" encoding="UTF-8"?>
<Invoice xmlns="urn:oasis:names:specification:ubl:schema:xsd:Invoice-2" xmlns:cac="urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2" xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2">
 <cbc:CustomizationID>urn:cen.eu:en16931:2017#compliant#urn:efactura.mfinante.ro:CIUS-RO:1.0.1</cbc:CustomizationID>
 <cbc:ID/>
 <cbc:IssueDate/>
 <cbc:DueDate/>
 <cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode>
 <cbc:Note/>
 <cbc:DocumentCurrencyCode/>
 <cac:AccountingSupplierParty>
  <cac:Party>
   <cac:PostalAddress>
    <cbc:StreetName>Str. Lunga nr. 10</cbc:StreetName>
    <cbc:CityName>SECTOR3</cbc:CityName>
    <cbc:CountrySubentity>RO-B</cbc:CountrySubentity>
    <cac:Country><cbc:IdentificationCode>RO</cbc:IdentificationCode></cac:Country>
   </cac:PostalAddress>
   <cac:PartyTaxScheme>
    <cbc:CompanyID>RO1234567</cbc:CompanyID>
    <cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme>
   </cac:PartyTaxScheme>
   <cac:PartyLegalEntity>
    <cbc:RegistrationName>FIRMA BENCH SRL</cbc:RegistrationName>
    <cbc:CompanyID>J40/100/2020</cbc:CompanyID>
   </cac:PartyLegalEntity>
  </cac:Party>
 </cac:AccountingSupplierParty>
</Invoice>
)";

// Invoices as the save writes them: document, invoice, link, totals, lines
// (rates 19 and 9 alternately) and totals per rate.
void genereazaDate()
{
    if (scalar(QStringLiteral("SELECT count(*) FROM factura")) != QLatin1String("0"))
        return;
    std::fprintf(stderr, "Generating %d invoices...\n", facturi);
    QElapsedTimer t;
    t.start();
    const QStringList pasi = {
        QStringLiteral("INSERT INTO banca (idbanca, denbanca) VALUES (1, 'BANCA BENCH')"),
        QStringLiteral("INSERT INTO emicontbanca (idemicontbanca, idbanca, nrcont) VALUES (1, 1, "
                       "'RO49AAAA1B31007593840000')"),
        QStringLiteral("INSERT INTO um (um, xml_unitcode) VALUES ('BUC', 'H87'), ('KG', 'KGM')"),
        QStringLiteral("INSERT INTO firma (idfirma, denfirma, codfiscal, nrregcom, adrfirma, localitatea, codjudet, "
                       "codtara) SELECT i, 'CLIENT ' || i || ' SRL', 'RO' || (1000000 + i), 'J12/' || i || '/2010', "
                       "'Str. Clientului ' || i, 'Cluj-Napoca', 'CJ', 'RO' FROM generate_series(1, 50) i"),
        QStringLiteral("SELECT setval('firma_idfirma_seq', 50)"),
        QStringLiteral("INSERT INTO doc (iddoc, tipdoc, nrdoc, serie, nr, datadoc, idfirma, codvaluta, obsnir) "
                       "SELECT i, 'F', 'BEN' || i, 'BEN', i, DATE '2026-01-01' + i % 300, 1 + i % 50, 'RON', "
                       "'Livrare conform comenzii ' || i FROM generate_series(1, %1) i")
            .arg(facturi),
        QStringLiteral("SELECT setval('doc_iddoc_seq', %1)").arg(facturi),
        QStringLiteral("INSERT INTO repereaviz (iddoc, pozfact, denprodus, cantitate, um, pretfaratva, valfaratva, "
                       "faratva, cotatva, nrzecimalepu, coeficient, cotatvacoef) SELECT i, p, 'Produs ' || p || ' pentru "
                       "factura ' || i, p, CASE WHEN p % 2 = 0 THEN 'KG' ELSE 'BUC' END, 10 + (i * p) % 90, p * (10 + "
                       "(i * p) % 90), 1, CASE WHEN p % 2 = 0 THEN 9 ELSE 19 END, 2, CASE WHEN p = 3 THEN -10 END, "
                       "CASE WHEN p = 3 THEN 19 END "
                       "FROM generate_series(1, %1) i CROSS JOIN generate_series(1, %2) p")
            .arg(facturi)
            .arg(liniiPeFactura),
        QStringLiteral("INSERT INTO factura (idfactura, tipdoc, nrfactura, serie, nr, denfactura, idfirma, datafactura, "
                       "codvaluta, idemicontbanca, ajunsa, username) SELECT iddoc, 'FS', nrdoc, serie, nr::text, "
                       "'Factura', idfirma, datadoc, 'RON', 1, '9', 'bench' FROM doc"),
        QStringLiteral("SELECT setval('factura_idfactura_seq', %1)").arg(facturi),
        QStringLiteral("INSERT INTO doc_factura (iddoc, idfactura) SELECT iddoc, iddoc FROM doc"),
        // Per line: the net value, its coefficient's net value, and the VAT of
        // each rounded once, as the invoice's VAT computation does.
        QStringLiteral("INSERT INTO facturatotaluritva (idfactura, cotatva, totalfaratva, totaltva) "
                       "SELECT iddoc, cotatva, SUM(valfaratva + c), "
                       "SUM(ROUND(valfaratva * cotatva / 100, 2) + ROUND(c * cotatva / 100, 2)) FROM (SELECT iddoc, "
                       "cotatva, valfaratva, COALESCE(ROUND(valfaratva * coeficient / 100, 2), 0) c "
                       "FROM repereaviz) x GROUP BY iddoc, cotatva"),
        QStringLiteral("INSERT INTO totaluri (idfactura, v5, v6, total, codvaluta) SELECT idfactura, "
                       "SUM(totalfaratva), SUM(totaltva), SUM(totalfaratva + totaltva), 'RON' "
                       "FROM facturatotaluritva GROUP BY idfactura"),
        QStringLiteral("UPDATE factura f SET valoare = t.v5 FROM totaluri t WHERE t.idfactura = f.idfactura"),
        QStringLiteral("ANALYZE"),
    };
    for (const QString &pas : pasi)
        executa(pas);
    std::fprintf(stderr, "Generated in %.1f s.\n", t.elapsed() / 1000.0);
}

std::unique_ptr<QTemporaryDir> lucru;

void conecteaza()
{
    static bool gata = false;
    if (gata)
        return;
    gata = true;
    principalFM()->esteConectat = true; // signed in: company 90 added to the list changes no connection
    principalFM()->bazaCB->addItem(QStringLiteral("90"));
    bench::deschideFirmaSauSpune("MERIVALTO_BENCH_DSN_EFACTURA", QStringLiteral("postgres"));
    genereazaDate();

    lucru = std::make_unique<QTemporaryDir>();
    QDir::setCurrent(lucru->path());
    QFile sablon(QStringLiteral("UBI_Invoice_90.xml"));
    sablon.open(QIODevice::WriteOnly);
    sablon.write(kSablon);
    sablon.close();
    QDir().mkpath(lucru->path() + QStringLiteral("/iesire"));
    executa(QStringLiteral("UPDATE edisetari SET valoaresetareedi = :p WHERE idsetareedi = 4"),
            {{QStringLiteral("p"), QString(lucru->path() + QStringLiteral("/iesire"))}});
}

// Plays the operator: yes to the question, OK to the message.
class Raspunsuri : public platform::ui::DialogService
{
public:
    int ask(const platform::ui::DialogRequest &cerere) override
    {
        return (cerere.buttons & platform::ui::Yes) ? platform::ui::Yes : platform::ui::Ok;
    }
};

// One iteration is the register's "Exporta in SERIE TOATE" on the list.
void BM_ExportEFacturaLista(benchmark::State &state)
{
    conecteaza();
    TfsVechiFM *w = fsVechiFM();
    w->delaEB->setText(QStringLiteral("01.01.2026"));
    w->panalaEB->setText(QStringLiteral("31.12.2026"));
    w->facturiFaraAvizeCB->setChecked(true);
    w->construiesteSqlLista();
    w->BitBtn2Click();
    if (w->fsVechiQ->recordCount() != facturi) {
        state.SkipWithError("the list does not hold the generated invoices");
        return;
    }
    Raspunsuri raspunsuri;
    platform::ui::setDialogService(&raspunsuri);
    int exportate = 0;
    for (auto _ : state) {
        w->ExportainSERIETOATEFacturiledinlistainXMLformatUBI1Click();
        exportate += facturi;
    }
    platform::ui::setDialogService(nullptr);
    state.counters["anaf_efactura"] = scalar(QStringLiteral("SELECT count(*) FROM anaf_efactura")).toDouble();
    if (exportate > 0 && state.counters["anaf_efactura"] < exportate)
        state.SkipWithError("not every invoice was queued: the export refused some");
    state.counters["facturi_pe_secunda"] = benchmark::Counter(exportate, benchmark::Counter::kIsRate);
}

// The export of one invoice alone (file, log row, queue row), row after row
// through the same list, within one run, without the command's closing
// refresh of the list.
void BM_ExportEFacturaFactura(benchmark::State &state)
{
    conecteaza();
    TfsVechiFM *w = fsVechiFM();
    if (!w->fsVechiQ->isActive() || w->fsVechiQ->recordCount() != facturi) {
        state.SkipWithError("the list does not hold the generated invoices");
        return;
    }
    w->parcurgereSerie = true;
    efactura::SesiuneExport sesiune; // the constants of the run, as a series command reads them
    int r = 0;
    for (auto _ : state) {
        w->fsVechiQ->setRecNo(r++ % facturi);
        benchmark::DoNotOptimize(w->scrieFacturaUBL());
    }
    w->parcurgereSerie = false;
    state.counters["facturi_pe_secunda"] = benchmark::Counter(state.iterations(), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_ExportEFacturaLista)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ExportEFacturaFactura)->Unit(benchmark::kMillisecond)->Iterations(3000)->UseRealTime();

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::ruleazaBenchmarks(argc, argv);
}
