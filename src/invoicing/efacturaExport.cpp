#include "invoicing/efacturaExport.h"

#include "app/principal.h"
#include "common/utility.h"
#include "invoicing/efacturaUbl.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"

#include <QComboBox>
#include <QDateTime>
#include <QDomDocument>
#include <QFile>
#include <QTextStream>

#include <stdexcept>
#include <unistd.h>

namespace efactura {

namespace {

platform::Database &bd()
{
    return principalFM()->facturareDB;
}

QVariant textNul()
{
    return QVariant(QMetaType(QMetaType::QString));
}

[[noreturn]] void eroareFisier(const QString &text)
{
    throw std::runtime_error(text.toStdString());
}

void avertizare(const QString &text)
{
    platform::ui::message(text, QStringLiteral("ATENTIONARE"), platform::ui::Icon::Warning);
}

QString textExact(const platform::Query &q, const QString &camp)
{
    return q.field(camp).asExactText();
}

// The lines of the invoice's document, or of the invoice when its document
// has none, with the net values the document shows.
const char *const kSqlLinii =
    "SELECT 1 AS arelinie, x.*, "
    "ROUND(ROUND(x.pretnet, 2) * x.cantitate * x.coeficient / 100, 2) AS valoarediscountfaratva, "
    "ROUND(ROUND(x.pretnet, 2) * x.cantitate * ABS(x.coeficient) / 100, 2) AS pretdiscountfaratva "
    "FROM (SELECT r.pozfact, n.cod AS codprodus, r.denprodus, COALESCE(r.cantitate, 0) AS cantitate, r.um, "
    "COALESCE(u.xml_unitcode, '') AS xml_unitcode, COALESCE(r.cotatva, 0) AS cotatva, "
    "COALESCE(r.coeficient, 0) AS coeficient, TRIM(COALESCE(ct.codtaric, '')) AS codtaric, "
    "CASE WHEN r.faratva = 1 THEN r.pretfaratva "
    "ELSE ROUND(r.pretfaratva / (1 + COALESCE(r.cotatva, 0) / 100), COALESCE(r.nrzecimalepu, 2)) END AS pretnet, "
    "CASE WHEN r.faratva = 1 THEN r.valfaratva "
    "ELSE ROUND(r.valfaratva / (1 + COALESCE(r.cotatva, 0) / 100), 2) END AS valnet "
    "FROM repereaviz r "
    "LEFT JOIN nomenclator n ON n.idreper = r.idreper "
    "LEFT JOIN coduritaric ct ON ct.idcodtaric = n.idcodtaric "
    "LEFT JOIN um u ON u.um = r.um "
    "WHERE r.iddoc = :piddoc OR (r.idfactura = :pidfactura "
    "AND NOT EXISTS (SELECT 1 FROM repereaviz r2 WHERE r2.iddoc = :piddoc))) x";

QString caleFisier(const RandFactura &r, const QString &dosar, bool retur)
{
    return dosar + QStringLiteral("/UBI_invoice_") + codFirma() + QLatin1Char('_')
           + utilityFM()->curataNumeFisier(r.nrFactura) + (retur ? QStringLiteral("_RETUR") : QString())
           // The buyer's code is the partner's text: it is cleaned like the
           // number, so that a slash in it cannot lead the file elsewhere.
           + QLatin1Char('_') + utilityFM()->curataNumeFisier(r.codFiscal) + QStringLiteral(".xml");
}

// The written file read back as lines joined with CR LF, the last one too.
QString citesteFisierScris(const QString &cale)
{
    QFile f(cale);
    if (!f.open(QIODevice::ReadOnly))
        eroareFisier(QStringLiteral("Cannot read ") + cale + QStringLiteral(": ") + f.errorString());
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    QString text;
    QString rand;
    while (in.readLineInto(&rand))
        text += rand + QStringLiteral("\r\n");
    return text;
}

void scrieLog(const RandFactura &r, const QString &cale, const QString &text)
{
    platform::Query q(bd());
    q.setSql(QStringLiteral("INSERT INTO logedixml (idfactura, tipdoc, numefisier, fisier, ip, computername, username) "
                            "VALUES (:pidfactura, :ptipdoc, :pnumefisier, :pfisier, :pip, :pcomputername, :pusername)"));
    q.setParam(QStringLiteral("pidfactura"), r.idFactura);
    q.setParam(QStringLiteral("ptipdoc"), r.tipDoc);
    q.setParam(QStringLiteral("pnumefisier"), cale);
    q.setParam(QStringLiteral("pfisier"), text.size() > kLungimeMaximaFisier ? textNul() : QVariant(text));
    q.setParam(QStringLiteral("pip"), utilityFM()->citesteAdresaIpLocala());
    q.setParam(QStringLiteral("pcomputername"), cale);
    q.setParam(QStringLiteral("pusername"), principalFM()->numeUtilizator);
    try {
        q.exec();
    } catch (const platform::DbError &) {
        try {
            q.setParam(QStringLiteral("pfisier"), textNul());
            q.exec();
        } catch (const platform::DbError &e) {
            avertizare(QStringLiteral("Eroare salvare in log!\r\n") + e.message());
        }
    }
}

void scrieInCoada(const RandFactura &r, const DateUbl &date, const QString &cale, const QString &text)
{
    QString cif = date.codFiscal;
    cif.remove(QLatin1Char(' '));
    const QString marime = QString::number(text.size());
    try {
        // Older unprocessed rows of the number are retired by the same
        // statement that queues the new one, which the retire does not see.
        platform::Query q(bd());
        q.setSql(QStringLiteral(
            "WITH retrase AS (UPDATE anaf_efactura SET executionstatus = '-1' "
            "WHERE nr_factura = :pnr_factura AND executionstatus IS NULL) "
            "INSERT INTO anaf_efactura (iddoc, idfactura, nr_factura, data_factura, cif_beneficiar, den_beneficiar, "
            "filename, file_content, ip, computername, username) VALUES (:piddoc, :pidfactura, :pnr_factura, "
            ":pdata_factura, :pcif_beneficiar, :pden_beneficiar, :pfilename, :pfile_content, :pip, :pcomputername, "
            ":pusername)"));
        q.setParam(QStringLiteral("piddoc"), r.idDoc);
        q.setParam(QStringLiteral("pidfactura"), r.idFactura);
        q.setParam(QStringLiteral("pnr_factura"), r.nrFactura);
        q.setParam(QStringLiteral("pdata_factura"), r.dataFactura.toString(QStringLiteral("yyyy-MM-dd")));
        q.setParam(QStringLiteral("pcif_beneficiar"), cif);
        q.setParam(QStringLiteral("pden_beneficiar"), date.denFirma);
        q.setParam(QStringLiteral("pfilename"), cale);
        q.setParam(QStringLiteral("pip"), utilityFM()->citesteAdresaIpLocala());
        q.setParam(QStringLiteral("pcomputername"), principalFM()->numeCalculator());
        q.setParam(QStringLiteral("pusername"), principalFM()->numeUtilizator);
        if (text.size() > kLungimeMaximaFisier) {
            q.setParam(QStringLiteral("pfile_content"), textNul());
            avertizare(QStringLiteral("Factura cu numarul ") + r.nrFactura
                       + QStringLiteral(" nu a putut fi exportata pentru trimitere automata catre ANAF!\r\n\r\n"
                                        "Fisierul XML a fost generat. Acesta trebuie incarcat pe site-ul ANAF manual!")
                       + QStringLiteral("\r\n\r\nMarimea fisierului este ") + marime);
        } else {
            q.setParam(QStringLiteral("pfile_content"), text);
        }
        try {
            q.exec();
        } catch (const platform::DbError &prima) {
            q.setParam(QStringLiteral("pfile_content"), textNul());
            q.exec();
            avertizare(QStringLiteral("Factura cu numarul ") + r.nrFactura
                       + QStringLiteral(" nu a putut fi exportata pentru trimitere catre ANAF!\r\n\r\n"
                                        "Fisierul XML a fost generat. Acesta trebuie incarcat pe site-ul ANAF manual!")
                       + QStringLiteral("\r\n\r\nMarimea fisierului este ") + marime + QStringLiteral("\r\n\r\n")
                       + prima.message());
        }
    } catch (const platform::DbError &e) {
        avertizare(QStringLiteral("Eroare salvare in ANAF_EFACTURA!\r\n") + e.message());
    }
}

// The log row and the queue row of a file of ordinary size in one statement:
// false, with nothing written, when it fails, and the caller then writes them
// one by one with their own fall-backs.
bool scrieLogSiCoada(const RandFactura &r, const DateUbl &date, const QString &cale, const QString &text)
{
    QString cif = date.codFiscal;
    cif.remove(QLatin1Char(' '));
    platform::Query q(bd());
    q.setSql(QStringLiteral(
        "WITH jurnal AS (INSERT INTO logedixml (idfactura, tipdoc, numefisier, fisier, ip, computername, username) "
        "VALUES (:pidfactura, :ptipdoc, :pfilename, :pfile_content, :pip, :pfilename, :pusername)), "
        "retrase AS (UPDATE anaf_efactura SET executionstatus = '-1' "
        "WHERE nr_factura = :pnr_factura AND executionstatus IS NULL) "
        "INSERT INTO anaf_efactura (iddoc, idfactura, nr_factura, data_factura, cif_beneficiar, den_beneficiar, "
        "filename, file_content, ip, computername, username) VALUES (:piddoc, :pidfactura, :pnr_factura, "
        ":pdata_factura, :pcif_beneficiar, :pden_beneficiar, :pfilename, :pfile_content, :pip, :pcomputername, "
        ":pusername)"));
    q.setParam(QStringLiteral("pidfactura"), r.idFactura);
    q.setParam(QStringLiteral("ptipdoc"), r.tipDoc);
    q.setParam(QStringLiteral("piddoc"), r.idDoc);
    q.setParam(QStringLiteral("pnr_factura"), r.nrFactura);
    q.setParam(QStringLiteral("pdata_factura"), r.dataFactura.toString(QStringLiteral("yyyy-MM-dd")));
    q.setParam(QStringLiteral("pcif_beneficiar"), cif);
    q.setParam(QStringLiteral("pden_beneficiar"), date.denFirma);
    q.setParam(QStringLiteral("pfilename"), cale);
    q.setParam(QStringLiteral("pfile_content"), text);
    q.setParam(QStringLiteral("pip"), utilityFM()->citesteAdresaIpLocala());
    q.setParam(QStringLiteral("pcomputername"), principalFM()->numeCalculator());
    q.setParam(QStringLiteral("pusername"), principalFM()->numeUtilizator);
    try {
        q.exec();
        return true;
    } catch (const platform::DbError &) {
        return false;
    }
}

} // namespace

RandFactura RandFactura::dinLista(const platform::Query &q)
{
    RandFactura r;
    r.idFactura = q.field(QStringLiteral("idfactura")).asInteger();
    r.idDoc = q.field(QStringLiteral("iddoc")).asInteger();
    r.nrFactura = q.field(QStringLiteral("nrfactura")).asString();
    r.dataFactura = q.field(QStringLiteral("datafactura")).asDate();
    r.dataScadenta = q.field(QStringLiteral("datascadenta")).asDate();
    r.tipDoc = q.field(QStringLiteral("tipdoc")).asString();
    r.ajunsa = q.field(QStringLiteral("ajunsa")).asString();
    r.idFirma = q.field(QStringLiteral("idfirma")).asInteger();
    r.codFiscal = q.field(QStringLiteral("codfiscal")).asString();
    r.codValuta = q.field(QStringLiteral("codvaluta")).asString();
    r.idEmiContBanca = q.field(QStringLiteral("idemicontbanca")).asInteger();
    r.tvaLaIncasare = q.field(QStringLiteral("tvalaincasare")).asInteger();
    r.v5 = textExact(q, QStringLiteral("v5"));
    r.v6 = textExact(q, QStringLiteral("v6"));
    r.total = textExact(q, QStringLiteral("total"));
    return r;
}

QString codFirma()
{
    return principalFM()->bazaCB ? principalFM()->bazaCB->currentText() : QString();
}

QString citesteCodModPlataUBL(int idFactura, QString &descriere)
{
    QString cod = QStringLiteral("1");
    descriere = QStringLiteral("Instrument not defined");
    try {
        platform::Query q(bd());
        q.setSql(QStringLiteral(
            "SELECT x.paymentmeanscode, (SELECT DISTINCT p.paymentmeanscodedescription FROM xml_paymentmeanscode p "
            "WHERE p.paymentmeanscode = x.paymentmeanscode) AS paymentmeanscodedescription "
            "FROM xml_paymentmeanscode_modplata x "
            "WHERE x.codmodplata = (SELECT codmodplata FROM factura WHERE idfactura = :pidfactura) ORDER BY x.id"));
        q.setParam(QStringLiteral("pidfactura"), idFactura);
        q.open();
        if (!q.isEmpty()) {
            q.first();
            cod = q.field(QStringLiteral("paymentmeanscode")).asString();
            descriere = q.field(QStringLiteral("paymentmeanscodedescription")).asString();
        }
    } catch (const platform::DbError &) {
        // The values set so far stay.
    }
    return cod;
}

QString citesteCodUMUBL(const QString &um)
{
    try {
        platform::Query q(bd());
        q.setSql(QStringLiteral("select * FROM um WHERE um =:pum "));
        q.setParam(QStringLiteral("pum"), um);
        q.open();
        if (!q.isEmpty()) {
            const QString cod = q.field(QStringLiteral("xml_unitcode")).asString();
            if (!cod.trimmed().isEmpty())
                return cod;
        }
    } catch (const platform::DbError &) {
    }
    return QStringLiteral("EA");
}

bool areLiniiStorno(int idDoc, int idFactura)
{
    platform::Query q(bd());
    const bool peDocument = idDoc > 0;
    q.setSql(QStringLiteral("SELECT COUNT(*) AS nr FROM repereaviz WHERE ")
             + (peDocument ? QStringLiteral("iddoc = :pid") : QStringLiteral("idfactura = :pid"))
             + QStringLiteral(" AND (COALESCE(idreperavizstorno, 0) > 0 OR cantitate < 0)"));
    q.setParam(QStringLiteral("pid"), peDocument ? idDoc : idFactura);
    q.open();
    return q.field(QStringLiteral("nr")).asInteger() > 0;
}

namespace {

// The size up to which a long text is read with the rest of the invoice; a
// longer one is read in pieces, as every long text is.
int marimeBucata()
{
    const int marime = principalFM()->optiune182;
    return marime < 50 ? 150 : marime;
}

// Everything of the invoice that one row can give (buyer, bank account, the
// issuer's VAT status, the e-invoice folder, the short long-texts, the return
// mark, the number of rates, the accepted-invoice count, the payment code and
// the totals per rate), with the invoice lines joined to it: one statement,
// because an export of a whole list reads it for every invoice.
DateUbl citesteDate(const RandFactura &r, bool *retur, QString *dosar, bool *acceptata)
{
    DateUbl f;
    f.nrFactura = r.nrFactura;
    f.dataFactura = r.dataFactura;
    f.dataScadenta = r.dataScadenta;
    f.tvaLaIncasare = r.tvaLaIncasare;
    f.codValuta = r.codValuta;
    f.v5 = r.v5;
    f.v6 = r.v6;
    f.total = r.total;

    platform::Query q(bd());
    q.setSql(QStringLiteral("SELECT h.*, l.* FROM (") + QStringLiteral(
        "SELECT f.denfirma, f.codfiscal, f.adrfirma, f.localitatea, f.codjudet, f.codtara, e.nrcont, b.denbanca, "
        "(SELECT valoarecurenta FROM setaridiverse WHERE idsetaridiverse = 4) AS neplatitor, "
        "(SELECT valoaresetareedi FROM edisetari WHERE idsetareedi = 4) AS dosar, "
        "CASE WHEN LENGTH(fa.altedate) <= :pmarime THEN fa.altedate END AS altedate, "
        "COALESCE(LENGTH(fa.altedate), 0) AS laltedate, "
        "CASE WHEN LENGTH(fa.obs) <= :pmarime THEN fa.obs END AS obs, COALESCE(LENGTH(fa.obs), 0) AS lobs, "
        "CASE WHEN LENGTH(d.obsnir) <= :pmarime THEN d.obsnir END AS obsnir, "
        "COALESCE(LENGTH(d.obsnir), 0) AS lobsnir, "
        "(SELECT COUNT(*) FROM repereaviz ra WHERE CASE WHEN :piddoc > 0 THEN ra.iddoc = :piddoc "
        "ELSE ra.idfactura = :pidfactura END AND (COALESCE(ra.idreperavizstorno, 0) > 0 OR ra.cantitate < 0)) "
        "AS storno, "
        "(SELECT COUNT(DISTINCT cotatva) FROM repereaviz WHERE iddoc = :piddoc) AS nd, "
        "(SELECT COUNT(DISTINCT cotatva) FROM repereaviz WHERE idfactura = :pidfactura) AS nf, "
        // The accepted-invoice check (esteFacturaTrimisaANAF).
        "(SELECT COUNT(*) FROM anaf_efactura WHERE nr_factura = :pnrfactura AND cif_beneficiar = :pcif_beneficiar "
        "AND data_factura LIKE :panfactura AND executionstatus = '0' AND UPPER(stare) = 'OK') AS acceptata, "
        // The payment-means code (citesteCodModPlataUBL): the first association,
        // unless a code of the method has several descriptions.
        "pm.paymentmeanscode AS pmcod, "
        "(SELECT MIN(p.paymentmeanscodedescription) FROM xml_paymentmeanscode p "
        "WHERE p.paymentmeanscode = pm.paymentmeanscode) AS pmdescriere, "
        "(SELECT COUNT(*) FROM xml_paymentmeanscode_modplata x WHERE x.codmodplata = fa.codmodplata AND "
        "(SELECT COUNT(DISTINCT COALESCE(p.paymentmeanscodedescription, '')) FROM xml_paymentmeanscode p "
        "WHERE p.paymentmeanscode = x.paymentmeanscode) > 1) AS pmambiguu, "
        "(SELECT string_agg(cotatva || ';' || COALESCE(totalfaratva, 0) || ';' || COALESCE(totaltva, 0), '|' "
        "ORDER BY cotatva) FROM facturatotaluritva WHERE idfactura = :pidfactura) AS cote "
        "FROM (SELECT 1) AS unu "
        "LEFT JOIN firma f ON f.idfirma = :pidfirma "
        "LEFT JOIN emicontbanca e ON e.idemicontbanca = :pidemicontbanca "
        "LEFT JOIN banca b ON b.idbanca = e.idbanca "
        "LEFT JOIN factura fa ON fa.idfactura = :pidfactura "
        "LEFT JOIN doc d ON d.iddoc = :piddoc "
        "LEFT JOIN LATERAL (SELECT x.paymentmeanscode FROM xml_paymentmeanscode_modplata x "
        "WHERE x.codmodplata = fa.codmodplata ORDER BY x.id LIMIT 1) pm ON true")
             + QStringLiteral(") h LEFT JOIN (") + QString::fromLatin1(kSqlLinii)
             + QStringLiteral(") l ON true ORDER BY l.pozfact"));
    q.setParam(QStringLiteral("pmarime"), marimeBucata());
    q.setParam(QStringLiteral("piddoc"), r.idDoc);
    q.setParam(QStringLiteral("pidfactura"), r.idFactura);
    q.setParam(QStringLiteral("pidfirma"), r.idFirma);
    q.setParam(QStringLiteral("pidemicontbanca"), r.idEmiContBanca);
    QString cif = r.codFiscal;
    cif.remove(QLatin1Char(' '));
    q.setParam(QStringLiteral("pnrfactura"), r.nrFactura);
    q.setParam(QStringLiteral("pcif_beneficiar"), cif);
    q.setParam(QStringLiteral("panfactura"),
               QString(QLatin1Char('%') + QString::number(r.dataFactura.year()).rightJustified(4, QLatin1Char('0'))
                       + QLatin1Char('%')));
    q.open();
    q.first();
    if (acceptata)
        *acceptata = principalFM()->optiune188 == 0 && q.field(QStringLiteral("acceptata")).asInteger() > 0;
    if (!q.field(QStringLiteral("pmcod")).isNull() && q.field(QStringLiteral("pmambiguu")).asInteger() == 0) {
        f.codPlata = q.field(QStringLiteral("pmcod")).asString();
        f.descrierePlata = q.field(QStringLiteral("pmdescriere")).asString();
    }
    const QString cote = q.field(QStringLiteral("cote")).asString();
    f.denFirma = q.field(QStringLiteral("denfirma")).asString();
    f.codFiscal = q.field(QStringLiteral("codfiscal")).asString();
    f.adrFirma = q.field(QStringLiteral("adrfirma")).asString();
    f.localitatea = q.field(QStringLiteral("localitatea")).asString();
    f.codJudet = q.field(QStringLiteral("codjudet")).asString();
    f.codTara = q.field(QStringLiteral("codtara")).asString();
    f.nrCont = q.field(QStringLiteral("nrcont")).asString();
    f.denBanca = q.field(QStringLiteral("denbanca")).asString();
    f.emitentNeplatitorTva = q.field(QStringLiteral("neplatitor")).asInteger() == 1;
    f.maiMulteCote = q.field(QStringLiteral("nd")).asInteger() > 1 || q.field(QStringLiteral("nf")).asInteger() > 1;
    if (retur)
        *retur = q.field(QStringLiteral("storno")).asInteger() > 0;
    if (dosar)
        *dosar = q.field(QStringLiteral("dosar")).asString();

    const QString idFactura = QString::number(r.idFactura);
    auto textLung = [&](const QString &camp, const QString &tabela, const QString &cheie, const QString &valoare) {
        if (q.field(QStringLiteral("l") + camp).asInteger() <= marimeBucata())
            return q.field(camp).asString();
        return utilityFM()->citesteCampTextPeBucati(tabela, camp, cheie, valoare);
    };
    f.alteDate = textLung(QStringLiteral("altedate"), QStringLiteral("factura"), QStringLiteral("idfactura"), idFactura);
    if (r.tipDoc == QLatin1String("FM"))
        f.observatii = textLung(QStringLiteral("obs"), QStringLiteral("factura"), QStringLiteral("idfactura"), idFactura);
    else if (r.idDoc > 0)
        f.observatii =
            textLung(QStringLiteral("obsnir"), QStringLiteral("doc"), QStringLiteral("iddoc"), QString::number(r.idDoc));


    for (q.first(); !q.eof(); q.next()) {
        if (q.field(QStringLiteral("arelinie")).isNull())
            continue;
        LinieUbl l;
        l.codProdus = q.field(QStringLiteral("codprodus")).asString();
        l.denProdus = q.field(QStringLiteral("denprodus")).asString();
        l.cantitate = textExact(q, QStringLiteral("cantitate"));
        l.codUm = q.field(QStringLiteral("xml_unitcode")).asString();
        if (l.codUm.trimmed().isEmpty())
            l.codUm = QStringLiteral("EA");
        l.pretFaraTva = textExact(q, QStringLiteral("pretnet"));
        l.valFaraTva = textExact(q, QStringLiteral("valnet"));
        l.cotaTva = textExact(q, QStringLiteral("cotatva"));
        l.coeficient = q.field(QStringLiteral("coeficient")).asFloat();
        l.valoareDiscount = textExact(q, QStringLiteral("valoarediscountfaratva"));
        l.pretDiscount = textExact(q, QStringLiteral("pretdiscountfaratva"));
        l.codTaric = q.field(QStringLiteral("codtaric")).asString();
        f.linii << l;
    }

    if (f.maiMulteCote) {
        // The totals per rate came with the invoice; without any they are
        // rebuilt and read again.
        if (cote.isEmpty()) {
            utilityFM()->recalculeazaTotaluriTva(r.idFactura);
            platform::Query t(bd());
            t.setSql(QStringLiteral("select * from facturatotaluritva where idfactura = :pidfactura order by cotatva "));
            t.setParam(QStringLiteral("pidfactura"), r.idFactura);
            t.open();
            for (t.first(); !t.eof(); t.next())
                f.subtotaluri << SubtotalTva{textExact(t, QStringLiteral("cotatva")),
                                             t.field(QStringLiteral("totalfaratva")).asFloat(),
                                             t.field(QStringLiteral("totaltva")).asFloat()};
        } else {
            for (const QString &rand : cote.split(QLatin1Char('|'))) {
                const QStringList v = rand.split(QLatin1Char(';'));
                if (v.size() == 3)
                    f.subtotaluri << SubtotalTva{v[0], v[1].toDouble(), v[2].toDouble()};
            }
        }
    }

    if (!r.codValuta.isEmpty() && r.codValuta.compare(QLatin1String("RON"), Qt::CaseInsensitive) != 0) {
        // The VAT in RON: the equivalent when the invoice keeps it in RON, else
        // the VAT at the invoice's rate.
        q.clearParams();
        q.setSql(QStringLiteral(
            "SELECT CASE WHEN UPPER(t.codvalutaechivalent) = 'RON' AND t.v8 IS NOT NULL THEN t.v8 "
            "ELSE ROUND(t.v6 * COALESCE(NULLIF(fa.rataschimb, 0), 1), 2) END AS tvaron "
            "FROM factura fa JOIN totaluri t ON t.idfactura = fa.idfactura WHERE fa.idfactura = :pidfactura"));
        q.setParam(QStringLiteral("pidfactura"), r.idFactura);
        q.open();
        f.tvaInRon = q.isEmpty() ? QStringLiteral("0") : textExact(q, QStringLiteral("tvaron"));
    }
    return f;
}

} // namespace

DateUbl citesteDateUbl(const RandFactura &r)
{
    return citesteDate(r, nullptr, nullptr, nullptr);
}

QString scrieFacturaUBL(const RandFactura &r)
{
    if (r.ajunsa == QLatin1String("A"))
        return QStringLiteral("- Factura ") + r.nrFactura + QStringLiteral(" este ANULATA. Nu a fost exportata pentru ANAF!");

    const QString sablon = QStringLiteral("UBI_Invoice_") + codFirma() + QStringLiteral(".xml");
    QFile fs(sablon);
    if (!fs.open(QIODevice::ReadOnly))
        eroareFisier(QStringLiteral("Cannot open ") + sablon + QStringLiteral(": ") + fs.errorString());
    QDomDocument document;
    QString eroare;
    const bool citit = document.setContent(fs.readAll(), &eroare);
    fs.close();
    if (!citit)
        eroareFisier(QStringLiteral("Cannot read ") + sablon + QStringLiteral(": ") + eroare);

    if (document.documentElement().firstChildElement().isNull())
        return QStringLiteral("Document configurat incorect!");

    bool retur = false;
    bool acceptata = false;
    QString dosar;
    const DateUbl date = citesteDate(r, &retur, &dosar, &acceptata);
    // An invoice the tax authority has accepted is never queued again: a
    // second upload would register it twice.
    if (acceptata)
        return QStringLiteral("- Factura ") + r.nrFactura
               + QStringLiteral(" a fost deja acceptata de ANAF. Nu a fost exportata din nou!");
    completeazaDocument(document, date);

    const QString cale = caleFisier(r, dosar, retur);
    QFile iesire(cale);
    if (!iesire.open(QIODevice::WriteOnly | QIODevice::Truncate))
        eroareFisier(QStringLiteral("Cannot write ") + cale + QStringLiteral(": ") + iesire.errorString());
    iesire.write(document.toByteArray(1));
    iesire.close();

    const QString text = citesteFisierScris(cale);
    if (text.size() > kLungimeMaximaFisier || !scrieLogSiCoada(r, date, cale, text)) {
        scrieLog(r, cale, text);
        scrieInCoada(r, date, cale, text);
    }
    return QStringLiteral("- ") + cale;
}

void scrieRaportExportUBL(const QString &text)
{
    const QDateTime acum = QDateTime::currentDateTime();
    const QString dosar =
        utilityFM()->citesteValoareCamp(QStringLiteral("edisetari"), QStringLiteral("valoaresetareedi"),
                                        QStringLiteral("idsetareedi"), QStringLiteral("4"));
    const QString cale = dosar + QStringLiteral("/UBI_invoice_ExportReport_") + codFirma() + QLatin1Char('_')
                         + acum.toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral(".txt");
    const int fisier = utilityFM()->creeazaFisier(cale);
    if (fisier < 0)
        return;
    utilityFM()->adaugaTextInFisier(text + QStringLiteral("\r\nFacturi exportate la ")
                                        + acum.toString(QStringLiteral("yyyy.MM.dd HH:mm:ss"))
                                        + QStringLiteral("\r\nUtilizator  ") + principalFM()->numeUtilizator,
                                    fisier);
    ::close(fisier);
}

bool esteFacturaTrimisaANAF(const QString &nrFactura, const QString &codFiscal, const QDate &dataFactura)
{
    if (principalFM()->optiune188)
        return false;
    QString cif = codFiscal;
    cif.remove(QLatin1Char(' '));
    platform::Query q(bd());
    q.setSql(QStringLiteral("select count(*) nr from anaf_efactura WHERE nr_factura = :pnrfactura AND cif_beneficiar = "
                            ":pcif_beneficiar AND data_factura like :panfactura AND executionstatus = '0' AND "
                            "upper(stare) = 'OK'"));
    q.setParam(QStringLiteral("pnrfactura"), nrFactura);
    q.setParam(QStringLiteral("pcif_beneficiar"), cif);
    q.setParam(QStringLiteral("panfactura"),
               QString(QLatin1Char('%') + QString::number(dataFactura.year()).rightJustified(4, QLatin1Char('0'))
                       + QLatin1Char('%')));
    q.open();
    return q.field(QStringLiteral("nr")).asInteger() > 0;
}

} // namespace efactura
