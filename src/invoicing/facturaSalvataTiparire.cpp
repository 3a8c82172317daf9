// A stored invoice printed again on the standard invoice form: the header,
// the parties, the lines, the summary lines and the totals, all read from the
// invoice's rows. The invoice register and the situation of issued invoices
// preview their selected invoice through it.
#include "invoicing/facturaSalvataTiparire.h"

#include "app/principal.h"
#include "common/tiparireEmitent.h"
#include "common/tiparireSigla.h"
#include "common/tiparireStil.h"
#include "common/tiparireTexte.h"
#include "common/tiparireTraducere.h"
#include "common/utility.h"
#include "invoicing/facturaServTiparire.h"
#include "invoicing/formularTiparire.h"
#include "invoicing/rapFactServ2007.h"
#include "invoicing/rapFactServ20072Coduri.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/report/components.h"
#include "platform/report/expression.h"
#include "platform/ui/dialogs.h"

#include <QRegularExpression>

#include <exception>

using namespace platform::report;

namespace {

// Looks the connection up on the main form at each call instead of caching it, so principalFM()
// has to be ready before a query in this file is built.
platform::Database &bd()
{
    return principalFM()->facturareDB;
}

// Takes its mask from TiparireFacturaServ, so the summary and total amounts composed here follow
// the same pattern as the amounts that use that constant elsewhere.
QString sumaFacturaSalvataTiparire(double valoare)
{
    return formatNumber(valoare, TiparireFacturaServ::kMascaSuma);
}

// Reads a column of the current row as text and gives an empty string when the query returned no
// row. Callers can therefore fill captions from an optional record without testing for it first.
QString textFacturaSalvataTiparire(platform::Query &q, const char *camp)
{
    return q.isEmpty() ? QString() : q.field(QLatin1String(camp)).asString();
}

} // namespace

// Loads the invoice, its document and the partner's name and address in one row. An unknown id
// raises no error here: the default-constructed structure comes back, so a caller has to look at
// its content to tell that nothing was found.
FacturaSalvata FacturaSalvata::citeste(int idFactura)
{
    FacturaSalvata f;
    // The joins are outer, so an invoice without a matching document or partner still yields a
    // row. An invoice linked to several documents gives several rows; the sort puts rows with a
    // matching document first, lowest iddoc leading, and LIMIT 1 keeps that one. The kind test is
    // a pattern, so it accepts whatever document kind begins with F, besides OF.
    platform::Query q(bd());
    // The invoice's own document is the one of kind F, FP or OF linked to it.
    q.setSql(QStringLiteral(
        "SELECT fa.idfactura, fa.tipdoc, fa.serie, fa.idfirma, fa.ajunsa, COALESCE(fa.idemicontbanca, 0) AS "
        "idemicontbanca, COALESCE(fa.idtiptva, 0) AS idtiptva, fa.cota, COALESCE(fa.tvalaincasare, 0) AS "
        "tvalaincasare, COALESCE(fa.codvalutaechivalent, '') AS codvalutaechivalent, COALESCE(fa.a5, 0) AS a5, "
        "COALESCE(fa.idmodelfactura, 0) AS idmodelfactura, COALESCE(fa.factchi, 0) AS factchi, fa.codvaluta, "
        "d.iddoc, d.nrdoc, d.datadoc, d.stare, COALESCE(d.idang, 0) AS idang, d.datalivrare, d.oralivrare, "
        "fi.denfirma, fi.adrfirma "
        "FROM factura AS fa LEFT JOIN doc_factura AS df ON df.idfactura = fa.idfactura "
        "LEFT JOIN doc AS d ON d.iddoc = df.iddoc AND (d.tipdoc LIKE 'F%' OR d.tipdoc = 'OF') "
        "LEFT JOIN firma AS fi ON fi.idfirma = fa.idfirma "
        "WHERE fa.idfactura = :pidfactura ORDER BY (d.iddoc IS NULL), d.iddoc LIMIT 1"));
    q.setParam(QStringLiteral("pidfactura"), idFactura);
    q.open();
    if (q.isEmpty())
        return f;
    // Reads the current row directly, without the empty-result test of the text helper, so it may
    // be used only after the isEmpty() check above.
    auto intreg = [&](const char *c) { return q.field(QLatin1String(c)).asInteger(); };
    f.idFactura = intreg("idfactura");
    f.idDoc = intreg("iddoc");
    f.idFirma = intreg("idfirma");
    f.idEmiContBanca = intreg("idemicontbanca");
    f.idTipTva = intreg("idtiptva");
    f.idAng = intreg("idang");
    f.a5 = intreg("a5");
    f.idModelFactura = intreg("idmodelfactura");
    f.tvaLaIncasare = intreg("tvalaincasare");
    f.factChi = intreg("factchi");
    // Trimmed because the title choice in completeazaFormular compares it with the exact codes FS,
    // OF and FP.
    f.tipDoc = textFacturaSalvataTiparire(q, "tipdoc").trimmed();
    f.ajunsa = textFacturaSalvataTiparire(q, "ajunsa");
    f.nrDoc = textFacturaSalvataTiparire(q, "nrdoc");
    f.dataDoc = textFacturaSalvataTiparire(q, "datadoc");
    // Trimmed and upper-cased once here, since the print steps compare the state with exact
    // literals such as Z, X, I, 6 and 10. A padded or lower-case value would otherwise fall
    // through to the ordinary invoice layout.
    f.stare = textFacturaSalvataTiparire(q, "stare").trimmed().toUpper();
    f.codValuta = textFacturaSalvataTiparire(q, "codvaluta").trimmed();
    f.cota = textFacturaSalvataTiparire(q, "cota");
    f.codValutaEchivalent = textFacturaSalvataTiparire(q, "codvalutaechivalent").trimmed();
    f.serie = textFacturaSalvataTiparire(q, "serie").trimmed();
    f.denFirma = textFacturaSalvataTiparire(q, "denfirma");
    f.adrFirma = textFacturaSalvataTiparire(q, "adrfirma");
    f.dataLivrare = textFacturaSalvataTiparire(q, "datalivrare");
    f.oraLivrare = textFacturaSalvataTiparire(q, "oralivrare");
    return f;
}

// ---------------------------------------------------------------- blocks

void TiparireFacturaSalvata::citesteContBancarFactura(int idFactura, QString &cont, QString &banca)
{
    platform::Query q(bd());
    // The account number comes from the invoice's own row and the bank name through two outer
    // joins, so the number can be found while the bank stays empty. If the invoice has several
    // account rows, the one returned first is used.
    q.setSql(QStringLiteral("select fcb.nrcont, b.denbanca from fact_contbanca AS fcb LEFT JOIN contbanca AS cb ON "
                            "fcb.nrcont=cb.nrcont LEFT JOIN banca AS b ON cb.idbanca=b.idbanca "
                            "where fcb.idfactura=:pidfactura"));
    q.setParam(QStringLiteral("pidfactura"), idFactura);
    q.open();
    // Both outputs are overwritten even when no row is found, so the caller does not keep earlier
    // values.
    cont = textFacturaSalvataTiparire(q, "nrcont");
    banca = textFacturaSalvataTiparire(q, "denbanca");
}

// Picks the height of a detail line from the level stored as the value of the invoice's row of
// kind 'p' in reperefact. Level 1 gives 18, level 2 gives 14, and a missing row or another level
// gives 24. The value is cut to an integer before the choice, so 2.0 selects 14.
int TiparireFacturaSalvata::calculeazaInaltimeBandaDetaliu(int idFactura)
{
    platform::Query q(bd());
    q.setSql(QStringLiteral("select valfaratva AS cate from reperefact where idfactura=:pidfactura and tiprepfact='p'"));
    q.setParam(QStringLiteral("pidfactura"), idFactura);
    q.open();
    if (q.isEmpty())
        return 24;
    // The program stores only the two levels; any other reads as normal lines.
    switch (int(q.field(QStringLiteral("cate")).asFloat())) {
    case 1:
        return 18;
    case 2:
        return 14;
    default:
        return 24;
    }
}

// Fills the issuing company's identity through TiparireFacturaServ, then its account from the row
// the invoice points to, not from a general default. If that row does not exist, both account
// captions become empty. The labels are passed in by role, which lets completeazaFormular send
// this data to the buyer's block on self-billing.
void TiparireFacturaSalvata::completeazaEmitentRaport(const FacturaSalvata &factura, Label *nume, Label *nrRegCom,
                                                      Label *adresa, Label *judet, Label *codFiscal,
                                                      Label *capitalSocial, Label *cont, Label *banca)
{
    TiparireFacturaServ::completeazaIdentitateEmitent(nume, nrRegCom, adresa, judet, codFiscal, capitalSocial);
    platform::Query q(bd());
    q.setSql(QStringLiteral("select ecb.idemicontbanca, ecb.nrcont, b.denbanca from emicontbanca AS ecb LEFT JOIN "
                            "banca AS b ON ecb.idbanca=b.idbanca WHERE idemicontbanca = :pidemicontbanca "
                            "order by idemicontbanca"));
    q.setParam(QStringLiteral("pidemicontbanca"), factura.idEmiContBanca);
    q.open();
    cont->caption = textFacturaSalvataTiparire(q, "nrcont");
    banca->caption = textFacturaSalvataTiparire(q, "denbanca");
}

// Fills the partner's identity from its current record in firma, so later changes to the partner
// show on a reprint. The account comes from the invoice instead. The label order differs from
// completeazaEmitentRaport: here the fiscal code stands before the address and county.
void TiparireFacturaSalvata::completeazaCumparatorRaport(const FacturaSalvata &factura, Label *nume, Label *nrRegCom,
                                                         Label *codFiscal, Label *adresa, Label *judet, Label *cont,
                                                         Label *banca)
{
    {
        platform::Query q(bd());
        q.setSql(QStringLiteral("select f.denfirma, f.nrregcom, f.codfiscal, f.adrfirma, j.denjudet, f.codtara, "
                                "t.dentara from firma AS f LEFT outer JOIN judet AS j ON f.codjudet=j.codjudet "
                                "LEFT JOIN tara AS t ON f.codtara=t.codtara where f.idfirma = :pidfirma"));
        q.setParam(QStringLiteral("pidfirma"), factura.idFirma);
        q.open();
        // The helper reads its columns from this open query, so the select list above and the
        // fields it expects have to change together.
        TiparireFacturaServ::completeazaIdentitateCumparator(&q, nume, nrRegCom, codFiscal, adresa, judet);
    }
    QString nrCont;
    QString denBanca;
    citesteContBancarFactura(factura.idFactura, nrCont, denBanca);
    // Account and bank are printed as a pair. If one of them is missing, both captions are
    // emptied, so a number never appears without its bank.
    const bool complet = !nrCont.isEmpty() && !denBanca.isEmpty();
    cont->caption = complet ? nrCont : QString();
    banca->caption = complet ? denBanca : QString();
}

// Reads the delegate, the identity document and the transport through the document's dispatch
// record. Without such a record the four captions become a single space.
void TiparireFacturaSalvata::completeazaDelegatRaport(const FacturaSalvata &factura, Label *delegat, Label *buletin,
                                                      Label *transport, Label *nrTransport)
{
    platform::Query q(bd());
    // The condition on e.iddoc drops delegates without a dispatch record, so the first outer join
    // acts as an inner one here. Transport numbers beginning with F- are left out together with
    // their delegate, and so is a row with a null number, because the comparison is then not true.
    q.setSql(QStringLiteral("select d.nume, d.prenume, d.seriebi, d.nrbi, d.eliberat, e.nrtransp, m.denmijltr, "
                            "m.idmijltr from delegat AS d LEFT JOIN expediere AS e ON d.iddelegat=e.iddelegat "
                            "LEFT JOIN mijloctransp AS m ON e.idmijltr = m.idmijltr where e.iddoc = :piddoc and "
                            "substr(nrtransp,1,2)<>'F-'"));
    q.setParam(QStringLiteral("piddoc"), factura.idDoc);
    q.open();
    const QString nume = textFacturaSalvataTiparire(q, "nume");
    delegat->caption = nume.trimmed().isEmpty() ? QStringLiteral(" ") : nume + QLatin1Char(' ') + textFacturaSalvataTiparire(q, "prenume");
    const QString serie = textFacturaSalvataTiparire(q, "seriebi");
    QString numar = textFacturaSalvataTiparire(q, "nrbi");
    // A five-character number gets a leading zero, so 12345 prints as 012345; other lengths are
    // printed as stored.
    if (numar.trimmed().size() == 5)
        numar = QLatin1Char('0') + numar;
    buletin->caption = serie.trimmed().isEmpty() ? QStringLiteral(" ") : serie + QLatin1Char(' ') + numar;
    const QString nrTransp = textFacturaSalvataTiparire(q, "nrtransp");
    // The means of transport depends on the number: without a number, its name is not printed
    // either, even if the dispatch record has one.
    if (nrTransp.trimmed().isEmpty()) {
        transport->caption = QStringLiteral(" ");
        nrTransport->caption = QStringLiteral(" ");
    } else {
        transport->caption = textFacturaSalvataTiparire(q, "denmijltr");
        nrTransport->caption = nrTransp;
    }
}

void TiparireFacturaSalvata::completeazaMentiuniTvaRaport(const FacturaSalvata &factura, Label *nota)
{
    QString s;
    if (factura.stare == QLatin1String("Z")) {
        s = QStringLiteral("0");
    } else {
        platform::Query q(bd());
        q.setSql(QStringLiteral("select cotatva, idreperaviz, pozfact, taxareinversa from repereaviz where "
                                "iddoc=:piddoc order by idreperaviz"));
        q.setParam(QStringLiteral("piddoc"), factura.idDoc);
        q.open();
        QStringList chei;
        // Collects the distinct rates in line order. A reverse-charge line counts under one common
        // key whatever its rate, so a document with reverse-charge lines at two rates still has a
        // single key, while reverse charge mixed with a normal rate has two.
        for (q.first(); !q.eof(); q.next()) {
            const QString cheie = q.field(QStringLiteral("taxareinversa")).asInteger() == 1
                                      ? QStringLiteral("TaxareInversa")
                                      : TiparireFacturaServ::textNumarScurt(q.field(QStringLiteral("cotatva")));
            if (!chei.contains(cheie))
                chei << cheie;
        }
        // With keys 19 and 9 the note stays empty at this point and the two options are switched
        // on in the main form. They are shared state, which tiparesteFactura sets back after the
        // print.
        if (chei.size() > 1) {
            // Each line prints its own rate after its name.
            principalFM()->optiune160 = 1;
            principalFM()->optiune161 = 1;
        } else if (chei.size() == 1) {
            // One common rate fits in the note, so the key 19 gives "19%"; the reverse-charge key
            // is printed without a percent sign.
            s = chei.first() == QLatin1String("TaxareInversa") ? chei.first() : chei.first() + QLatin1Char('%');
        } else {
            s = QStringLiteral("%");
        }
    }
    if (factura.stare == QLatin1String("X"))
        s += QStringLiteral("  - TAXARE INVERSA");
    // No regime is stored as 0 as well as empty.
    if (factura.idTipTva > 0) {
        // Assigns instead of appending, so an invoice with a regime loses the rate and the state X
        // suffix built above. If the regime's row is missing, the note becomes empty.
        platform::Query q(bd());
        q.setSql(QStringLiteral("select tiptva from tiptva where idtiptva=:pidtiptva"));
        q.setParam(QStringLiteral("pidtiptva"), factura.idTipTva);
        q.open();
        s = textFacturaSalvataTiparire(q, "tiptva");
    }
    if (factura.stare == QLatin1String("I") || factura.stare == QLatin1String("6"))
        s = factura.cota;
    if (factura.tvaLaIncasare == 1)
        s += QStringLiteral(" Se aplica TVA LA INCASARE");
    nota->caption = s;
}

// Writes one summary line per group of lines sharing coefficient, description and both VAT rates,
// and hands back the formatted sums. The amounts are worked out in SQL from the document's lines.
// A failure inside the block is swallowed, so the print goes on with what was written up to then.
void TiparireFacturaSalvata::completeazaCoeficientiRaport(const FacturaSalvata &factura, QString &totalValoare,
                                                          QString &totalTva, Memo *texte, Memo *valori, Memo *tva)
{
    double sumaValoare = 0;
    double sumaTva = 0;
    try {
        platform::Query q(bd());
        // Each line is first brought to its net value, rounded to two decimals, then summed and
        // multiplied by the coefficient. With faratva = 0, a line of 119 at 19% has the net 100,
        // so a coefficient of 10 gives 10.00 and a VAT of 19 * 10 / 100 = 1.90. With faratva = 1
        // the value is already net: 100 stays 100 and its VAT is 100 * 19 / 100 = 19 before the
        // coefficient.
        q.setSql(QStringLiteral(
            "select sum(round(ra.valfaratva/(1+(case when faratva = 1 then 0 else COTATVA end )/100),2)) AS "
            "valfaratva, coeficient, descrcoef, cotatva, cotatvacoef, (sum(round(ra.valfaratva/(1+(case when "
            "faratva = 1 then 0 else COTATVA end )/100),2)) )*coeficient/100 AS valtaxa , sum(case when cotatva > 0 "
            "then round(ra.valfaratva*(cotatvacoef/(100+(case when faratva = 1 then 0 else cotatvacoef end ))),2) "
            "else 0 end )*coeficient/100 AS tvataxa from repereaviz AS ra where iddoc=:piddoc and coeficient is not "
            "null and coeficient <> 0 group by 2, 3, 4, 5 order by descrcoef"));
        q.setParam(QStringLiteral("piddoc"), factura.idDoc);
        q.open();
        // The positions follow a group's text when the lines fall in more
        // than one group, those without a discount counted too.
        int grupuri = 0;
        {
            platform::Query g(bd());
            g.setSql(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM repereaviz WHERE iddoc=:piddoc "
                                    "GROUP BY coeficient, descrcoef, cotatva, faratva) AS g"));
            g.setParam(QStringLiteral("piddoc"), factura.idDoc);
            g.open();
            grupuri = g.field(0).asInteger();
        }
        for (q.first(); !q.eof(); q.next()) {
            const QString descriere = q.field(QStringLiteral("descrcoef")).asString();
            const QString linie = TtiparireTexte::compuneTextCoeficientTva(
                                      descriere.trimmed(),
                                      TiparireFacturaServ::textNumarScurt(q.field(QStringLiteral("coeficient"))),
                                      TiparireFacturaServ::textNumarScurt(q.field(QStringLiteral("cotatvacoef"))))
                                  + TtiparireTexte::compuneTextPozitiiCoeficient(
                                      descriere, factura.idDoc, QStringLiteral(" iddoc=:piddoc AND "),
                                      QStringLiteral("repereaviz"), q.field(QStringLiteral("cotatva")).asFloat(),
                                      grupuri);
            const double valoare = q.field(QStringLiteral("valtaxa")).asFloat();
            const double tvaGrup = q.field(QStringLiteral("tvataxa")).asFloat();
            // The three memos get their entries together, one per row, so the same position in
            // them describes the same group. An entry added to one alone would shift the amounts
            // against their texts.
            texte->lines << linie;
            valori->lines << sumaFacturaSalvataTiparire(valoare);
            tva->lines << sumaFacturaSalvataTiparire(tvaGrup);
            sumaValoare += valoare;
            sumaTva += tvaGrup;
        }
    } catch (const std::exception &) {
        // The lines already written stay; the totals are those of the rows read.
    }
    // Set outside the try block, so the two outputs receive formatted text, zero sums included,
    // even if the query could not be read.
    totalValoare = sumaFacturaSalvataTiparire(sumaValoare);
    totalTva = sumaFacturaSalvataTiparire(sumaTva);
}

// Adds a subtotal per VAT rate when the document really has several. Two tests have to pass: more
// than one distinct rate on the lines, and more than one stored total row. The amounts are the
// stored ones, not recalculated from the lines.
void TiparireFacturaSalvata::completeazaTotaluriCoteTvaRaport(const FacturaSalvata &factura, Memo *texte,
                                                              Memo *valori, Memo *tva)
{
    {
        platform::Query cote(bd());
        cote.setSql(QStringLiteral("SELECT COUNT(DISTINCT cotatva) FROM repereaviz WHERE iddoc = :piddoc"));
        cote.setParam(QStringLiteral("piddoc"), factura.idDoc);
        cote.open();
        if (cote.field(0).asInteger() <= 1)
            return;
    }
    platform::Query q(bd());
    // The totals are kept per invoice, so the document id is first turned into its invoice ids
    // through doc_factura.
    q.setSql(QStringLiteral("select totalfaratva AS valfaratva, totaltva AS valtva, cotatva from facturatotaluritva fa "
                            "where idfactura in (select idfactura from doc_factura where iddoc=:piddoc) "
                            "order by cotatva"));
    q.setParam(QStringLiteral("piddoc"), factura.idDoc);
    q.open();
    if (q.recordCount() <= 1)
        return;
    // Continues the memos that completeazaCoeficientiRaport filled and keeps the same rule of one
    // entry in each per row.
    for (q.first(); !q.eof(); q.next()) {
        texte->lines << TtiparireTexte::compuneTextTotalPartialTva(
            TiparireFacturaServ::textNumarScurt(q.field(QStringLiteral("cotatva"))));
        valori->lines << sumaFacturaSalvataTiparire(q.field(QStringLiteral("valfaratva")).asFloat());
        tva->lines << sumaFacturaSalvataTiparire(q.field(QStringLiteral("valtva")).asFloat());
    }
}

// Cuts the exchange rate note out of a text, from the phrase to the end of its line, in whatever
// letter case it is written. Text before the phrase and the line break itself remain: "abc Curs
// facturare 4.9" followed by a second line becomes "abc " followed by that second line.
QString TiparireFacturaSalvata::stergeNotaCursFacturare(const QString &text)
{
    static const QString nota = QStringLiteral("CURS FACTURARE");
    QString rezultat = text;
    qsizetype i = 0;
    // The search resumes at the place of the cut, where the rest of the text has moved up, so
    // several notes are removed in one pass. The cut includes at least the phrase itself, so the
    // loop ends.
    while ((i = rezultat.indexOf(nota, i, Qt::CaseInsensitive)) >= 0) {
        const qsizetype sfarsit = rezultat.indexOf(QLatin1Char('\n'), i);
        qsizetype capat = sfarsit < 0 ? rezultat.size() : sfarsit;
        // A Windows line break keeps its carriage return with it.
        if (capat > i && rezultat.at(capat - 1) == QLatin1Char('\r'))
            --capat;
        rezultat.remove(i, capat - i);
    }
    return rezultat;
}

void TiparireFacturaSalvata::completeazaObservatiiRaport(const FacturaSalvata &factura, bool faraCursFacturare,
                                                         Memo *observatii, Memo *alteDate)
{
    // An empty text adds no empty line to the memo.
    TutilityFM *u = utilityFM();
    // The document's remark is added after the entries already in the memo. When the equivalent
    // value is not wanted, the clean-up that follows goes through the whole memo, the summary
    // lines included, and not just this remark.
    const QString obs = u->citesteCampTextLung(QStringLiteral("doc"), QStringLiteral("obsnir"), QStringLiteral("iddoc"),
                                               QString::number(factura.idDoc));
    if (!obs.isEmpty())
        observatii->lines << obs;
    if (faraCursFacturare)
        for (QString &linie : observatii->lines)
            linie = stergeNotaCursFacturare(linie);
    const QString alte = u->citesteCampTextPeBucati(QStringLiteral("factura"), QStringLiteral("altedate"),
                                                    QStringLiteral("idfactura"), QString::number(factura.idFactura));
    if (!alte.isEmpty())
        alteDate->lines << alte;
}

// Collects the remark meant for the buyer and the work points in one memo, in that order, leaving
// out whichever is blank.
void TiparireFacturaSalvata::completeazaObservatiiBeneficiarRaport(const FacturaSalvata &factura, Memo *memo)
{
    const QString obs = utilityFM()->citesteCampTextPeBucati(QStringLiteral("doc"), QStringLiteral("obsbeneficiar"),
                                                             QStringLiteral("iddoc"), QString::number(factura.idDoc));
    if (!obs.isEmpty())
        memo->lines << obs;
    const QString puncte = citestePuncteLucruFactura(factura.idFactura);
    if (!puncte.trimmed().isEmpty())
        memo->lines << puncte;
}

// Joins the work points of the invoice's documents in name order, as in "A/address A; B" when the
// second has no address. Without work points the result is empty, which the caller uses to skip
// the line.
QString TiparireFacturaSalvata::citestePuncteLucruFactura(int idFactura)
{
    platform::Query q(bd());
    q.setSql(QStringLiteral("SELECT DISTINCT * from firmapunctlucru WHERE idfirmapunctlucru IN (SELECT "
                            "idfirmapunctlucru FROM doc WHERE iddoc IN (SELECT iddoc FROM doc_factura WHERE "
                            "idfactura = :pidfactura)) ORDER BY denfirmapunctlucru"));
    q.setParam(QStringLiteral("pidfactura"), idFactura);
    q.open();
    QString s;
    for (q.first(); !q.eof(); q.next()) {
        // The separator depends on text already collected, not on the row's position, so the
        // result does not start with "; ".
        if (!s.trimmed().isEmpty())
            s += QStringLiteral("; ");
        s += q.field(QStringLiteral("denfirmapunctlucru")).asString().trimmed();
        const QString adresa = q.field(QStringLiteral("adrfirmapunctlucru")).asString().trimmed();
        if (!adresa.isEmpty())
            s += QLatin1Char('/') + adresa;
    }
    return s;
}

// Chooses the payment text by priority: a cheque or receipt number stored on the invoice wins,
// then payment mode 6 prints the term, for example "Scadent la 30 zile", and otherwise the mode's
// description is used. If the invoice is not found the caption becomes empty, because the empty
// test comes before the direct field read.
void TiparireFacturaSalvata::completeazaModPlataRaport(const FacturaSalvata &factura, Label *modPlata)
{
    platform::Query q(bd());
    q.setSql(QStringLiteral("select m.codmodplata, m.descmodplata, f.scadentzile, f.valoare, f.cecchitanta, "
                            "f.datascadenta from factura AS f LEFT outer JOIN modplata AS m ON "
                            "f.codmodplata=m.codmodplata where f.idfactura=:pidfactura"));
    q.setParam(QStringLiteral("pidfactura"), factura.idFactura);
    q.open();
    const QString cec = textFacturaSalvataTiparire(q, "cecchitanta");
    if (!cec.trimmed().isEmpty())
        modPlata->caption = QStringLiteral(" - ") + cec;
    else if (!q.isEmpty() && q.field(QStringLiteral("codmodplata")).asInteger() == 6)
        modPlata->caption = QStringLiteral("Scadent la ") + textFacturaSalvataTiparire(q, "scadentzile") + QStringLiteral(" zile");
    else
        modPlata->caption = textFacturaSalvataTiparire(q, "descmodplata");
}

void TiparireFacturaSalvata::completeazaTotaluriRaport(const FacturaSalvata &factura, bool faraEchivalent,
                                                       Label *acciza24, Label *baza57, Label *tva58, Label *total59,
                                                       Label *total60, Label *moneda64, Label *baza65, Label *tva66,
                                                       Label *bara67, Label *text68, Label *total69)
{
    TutilityFM *u = utilityFM();
    QString baza, tva, total, acciza, bazaEchivalent, tvaEchivalent;
    u->citesteTotaluriFacturaComplete(factura.idFactura, baza, tva, total, acciza, bazaEchivalent, tvaEchivalent);
    const bool faraTva = factura.stare == QLatin1String("X") || factura.stare == QLatin1String("I")
                         || factura.stare == QLatin1String("6");
    acciza24->caption = acciza;
    baza57->caption = baza;
    tva58->caption = faraTva ? QString() : tva;
    total59->caption = total;
    // Cleared before the branch, so the early return does not leave the form's design-time
    // captions on paper.
    bara67->caption.clear();
    text68->caption.clear();
    total69->caption.clear();
    if (faraEchivalent || (bazaEchivalent.trimmed().isEmpty() && tvaEchivalent.trimmed().isEmpty())) {
        moneda64->caption.clear();
        baza65->caption.clear();
        tva66->caption.clear();
        return;
    }
    TiparireFacturaServ::rearanjeazaTotalFactura(total60, moneda64, baza57, tva58, bara67);
    // With two currencies on the form the total's label has to say which one it is in, so the
    // invoice currency is added to it.
    total60->caption = QStringLiteral("TOTAL ") + u->citesteMonedaFactura(factura.idFactura);
    moneda64->caption = factura.codValutaEchivalent;
    baza65->caption = bazaEchivalent;
    tva66->caption = tvaEchivalent;
    if (!baza.trimmed().isEmpty() && !tva.trimmed().isEmpty()) {
        const QString mii(principalFM()->separatorMii);
        // The amounts arrive as formatted text, so the thousands separator has to go before they
        // can be added. A blank part counts as zero: a base of 1000 and no VAT give 1000, while a
        // base of 1000 and a VAT of 190 give 1190.
        auto numar = [&](const QString &t) { return t.trimmed().isEmpty() ? 0.0 : u->textInNumarFaraSeparator(t, mii); };
        text68->caption = QStringLiteral("Echivalent ") + factura.codValutaEchivalent + QStringLiteral(" la data facturarii");
        total69->caption = sumaFacturaSalvataTiparire(numar(bazaEchivalent) + numar(tvaEchivalent));
    }
    // Done after the sum, so for these states the equivalent VAT is hidden but still included in
    // the equivalent total.
    if (factura.stare == QLatin1String("I") || factura.stare == QLatin1String("6"))
        tva66->caption.clear();
}

// ---------------------------------------------------------------- the form

bool TiparireFacturaSalvata::completeazaFormular(TrapFactServ2007FM *rap, const FacturaSalvata &factura,
                                                 const OptiuniTiparireFactura &optiuni)
{
    TutilityFM *u = utilityFM();
    const bool douaCoduri = rap->douaCoduri();
    const QString limba = optiuni.limba.trimmed().toLower();
    // An empty language and "romana" both mean no translation. The two-code form keeps its own
    // captions, but the language still reaches the query of the lines, so product names can be
    // translated on it too.
    const bool traducere = !limba.isEmpty() && limba != QLatin1String("romana");
    if (traducere && !douaCoduri)
        TtiparireTraducere::traduceFormular(rap, limba);

    // Title by kind.
    if (factura.tipDoc == QLatin1String("FS") || factura.tipDoc == QLatin1String("OF")
        || factura.tipDoc == QLatin1String("FP"))
        TiparireFacturaServ::seteazaTitluFactura(rap, factura.tipDoc == QLatin1String("FP"),
                                                 factura.tipDoc == QLatin1String("OF"));
    // The band height is fixed from the invoice's stored level before the lines are opened.
    rap->QRBand3->setHeight(calculeazaInaltimeBandaDetaliu(factura.idFactura));
    rap->raportGenerat = 0;
    rap->tipContorListari = 3;
    rap->modVizualizare = 0;
    rap->nrDocumentListat = factura.nrDoc;
    if (factura.ajunsa == QLatin1String("A")) {
        // The cancelled mark is appended to the existing caption, and the label is made
        // self-sizing first so that the longer text fits.
        rap->QRLabel8->autoSize = true;
        rap->QRLabel8->caption += QStringLiteral(" **** ANULATA ****");
    }

    QString numar;
    QString uit;
    TtiparireEmitent::compuneSerieNumarDocument(factura.idDoc, numar, uit);
    rap->nrfactQRL->caption = numar;
    rap->uitQRL->caption = uit;
    rap->dataQRL->caption = factura.dataDoc;
    u->afiseazaNumeSiCnpAngajat(rap->intocmitQRL, rap->cnpQRL, factura.idAng);
    rap->semnaturaLumentarQRL->caption = u->compuneTextSubsolDocument(QStringLiteral(" - Zoruvaz ezazovarevudi "));
    TiparireFacturaServ::afiseazaMonedaPeRaport(rap->moneQRL, rap->monedaQRL, rap->moneda2QRL, factura.codValuta);

    // Parties; self-billing shows the partner as issuer and the company as buyer.
    if (factura.idTipTva != 5) {
        // The two party helpers take the address, county and fiscal code labels in different
        // orders. When labels are moved between the blocks, match them by role and not by
        // position.
        completeazaEmitentRaport(factura, rap->emitentQRL, rap->emNrRegQRL, rap->emAdrQRL, rap->emJudetQRL,
                                 rap->emCifQRL, rap->emCsQRL, rap->emContQRL, rap->emBancaQRL);
        completeazaCumparatorRaport(factura, rap->cumparatorQRL, rap->nrregcomQRL, rap->codfiscalCQRL, rap->sediuCQRL,
                                    rap->judetCQRL, rap->contCQRL, rap->bancaCQRL);
    } else {
        completeazaEmitentRaport(factura, rap->cumparatorQRL, rap->nrregcomQRL, rap->sediuCQRL, rap->judetCQRL,
                                 rap->codfiscalCQRL, rap->emCsQRL, rap->contCQRL, rap->bancaCQRL);
        completeazaCumparatorRaport(factura, rap->emitentQRL, rap->emNrRegQRL, rap->emCifQRL, rap->emAdrQRL,
                                    rap->emJudetQRL, rap->emContQRL, rap->emBancaQRL);
    }
    completeazaDelegatRaport(factura, rap->numeDlgQRL, rap->biQRL, rap->transpQRL, rap->nrTranspQRL);
    // Before the lines query: several rates make each line print its own.
    completeazaMentiuniTvaRaport(factura, rap->QRLabel32);

    // Lines.
    try {
        if (factura.stare == QLatin1String("Z")) {
            // No VAT on the document: the VAT column shows the net value.
            rap->Query1->close();
            // The query object belongs to the form and may hold parameters from its previous SQL,
            // so they are dropped before the new text and its parameters are set.
            rap->Query1->clearParams();
            QString numeProdus = QStringLiteral("denprodus");
            QString traduceri;
            if (traducere) {
                // A product without a translation in the requested language keeps its own name.
                // The language parameter is set in this branch alone because the SQL mentions it
                // only when the translation join is added.
                numeProdus = QStringLiteral("case when traducere is null then denprodus else traducere end as denprodus");
                traduceri = QStringLiteral(" LEFT OUTER JOIN repereaviztraducere AS rat ON ra.idreperaviz = "
                                           "rat.idreperaviz AND UPPER(TRIM(rat.limba)) = UPPER(:plimba)");
                rap->Query1->setParam(QStringLiteral("plimba"), limba);
            }
            // The result keeps the alias valtva, so the form's column needs no change. On the
            // one-code form a value of 119 at 19% with VAT included gives 119 / 1.19 = 100, and a
            // value already without VAT passes unchanged. On the two-code form the column is zero.
            rap->Query1->setSql(QStringLiteral("select ") + numeProdus
                                + QStringLiteral(", ra.cantitate, um, pretfaratva, valfaratva, ")
                                + (douaCoduri ? QStringLiteral("round(ra.valfaratva*0, 2) AS valtva")
                                              : QStringLiteral("CASE WHEN faratva = 1 THEN ra.valfaratva ELSE "
                                                               "round(ra.valfaratva/(1 + cotatva/100), 2) END AS "
                                                               "valtva"))
                                + QStringLiteral(" from repereaviz AS ra") + traduceri
                                + QStringLiteral(" where ra.iddoc = :piddoc order by pozfact"));
            rap->Query1->setParam(QStringLiteral("piddoc"), factura.idDoc);
            rap->Query1->open();
            rap->raport->setDataSet(rap->Query1);
        } else {
            // Invoices in other states share the line query of TiparireFacturaServ, with the price
            // decimals taken from the document itself so that the reprint follows them.
            TiparireFacturaServ::deschideLiniiFacturaSalvata(rap, factura.idDoc,
                                                             u->citesteZecimalePretDocument(factura.idDoc), limba);
        }
    } catch (const platform::DbError &) {
        // A database failure while opening the lines is reported here, and the false result makes
        // tiparesteFactura skip the preview. Other exceptions pass through to it.
        platform::ui::message(QStringLiteral("Eroare la vizualizare "), QString());
        return false;
    }
    // The general column binding runs before the special states, which then overwrite the
    // expression of the VAT column.
    TiparireFacturaServ::leagaColoaneLinii(rap);
    if (!rap->Query1->isEmpty()) {
        // The "fara TVA" caption under the unit price.
        Label *faraTva = nullptr;
        // The label is recognised by its exact caption. If no label has it, the pointer stays null
        // and the states below change the VAT column alone.
        for (Component *c : rap->QRBand2->children())
            if (auto *l = dynamic_cast<Label *>(c); l && l->caption == QLatin1String("fara TVA"))
                faraTva = l;
        auto textColoanaTva = [&](const QString &t) {
            if (faraTva)
                faraTva->caption.clear();
            // This is an expression and not plain text, which is why the constants passed in carry
            // their own single quotes.
            rap->valtvaQRE->expression = t;
        };
        if (factura.stare == QLatin1String("X"))
            rap->valtvaQRE->expression.clear();
        else if (factura.stare == QLatin1String("I"))
            textColoanaTva(QStringLiteral("'TVA Inclus'"));
        else if (factura.stare == QLatin1String("6"))
            textColoanaTva(QStringLiteral("'ART 152.1 CF'"));
        else if (factura.stare == QLatin1String("10"))
            textColoanaTva(douaCoduri ? QStringLiteral("'MARJA AGENTIE TURISM'")
                                      : QStringLiteral("'Marja agentie turism'"));
    }

    // Summary lines, remarks, payment and totals.
    QString valoareCoeficienti;
    QString tvaCoeficienti;
    // The next three calls write to QRMemo1 and their order matters. The first two add matching
    // entries to the three memos; the remarks go into QRMemo1 alone, so they have to come last or
    // the amounts beside the texts would slip.
    completeazaCoeficientiRaport(factura, valoareCoeficienti, tvaCoeficienti, rap->QRMemo1, rap->QRMemo2, rap->QRMemo3);
    completeazaTotaluriCoteTvaRaport(factura, rap->QRMemo1, rap->QRMemo2, rap->QRMemo3);
    completeazaObservatiiRaport(factura, optiuni.faraValoareEchivalent, rap->QRMemo1, rap->QRMemo4);
    completeazaObservatiiBeneficiarRaport(factura, rap->QRMemo5);
    completeazaModPlataRaport(factura, rap->modPlataQRL);
    completeazaTotaluriRaport(factura, optiuni.faraValoareEchivalent, rap->QRLabel24, rap->QRLabel57, rap->QRLabel58,
                              rap->QRLabel59, rap->QRLabel60, rap->QRLabel64, rap->QRLabel65, rap->QRLabel66,
                              rap->QRLabel67, rap->QRLabel68, rap->QRLabel69);
    rap->QRImage1->setWidth(0);
    rap->QRImage1->setHeight(0);

    // Page, print style, logo, stamp, copy mark, frames and delivery line.
    TiparireFacturaServ::aranjeazaPaginaFactura(rap, factura.a5 == 1, factura.idModelFactura, !douaCoduri);
    TiparireFacturaServ::aplicaTiparNegruRaport(rap);
    if (!douaCoduri)
        TiparireFacturaServ::latesteBlocCumparatorFacturaServ(rap, factura.denFirma.trimmed().size(),
                                                              factura.adrFirma.trimmed().size());
    // The base form's name is passed for the two-code form as well, so both look up their logo and
    // stamp under the same name, together with the invoice's series.
    TtiparireSigla::pozitioneazaSigla(QStringLiteral("F"), QStringLiteral("SIGLAFACTURA"),
                                      QStringLiteral("rapFactServ2007FM"), QStringLiteral("QRImage2"), rap->QRImage2,
                                      rap->QRBand1->height(), factura.serie);
    TtiparireSigla::afiseazaStampila(QStringLiteral("rapFactServ2007FM"), QStringLiteral("QRImageStampila"),
                                     rap->QRImageStampila, factura.serie, optiuni.faraStampila);
    if (!optiuni.textCopie.trimmed().isEmpty()) {
        rap->duplicatQRL->autoSize = true;
        rap->duplicatQRL->caption = optiuni.textCopie;
    }
    // A valid colour in the print options wins; otherwise the colour kept in the program's
    // settings is applied.
    if (optiuni.culoare.isValid())
        TtiparireStil::coloreazaChenareRaport(rap, optiuni.culoare);
    else
        TiparireFacturaServ::coloreazaChenareRaport(rap, u->citesteSetareAlta(1));
    // The last argument is true only when both the delivery date and the delivery hour are filled
    // in.
    rap->dataOraQRL->caption = u->formeazaTextDataLivrare(
        factura.dataLivrare, factura.oraLivrare,
        !factura.dataLivrare.trimmed().isEmpty() && !factura.oraLivrare.trimmed().isEmpty());
    TiparireFacturaServ::aplicaStilRaport(rap);
    return true;
}

// Creates the form, fills it, shows the preview and releases it. The result is false when the form
// could not be created or its lines could not be opened, and true once the preview has returned.
// Other failures are passed on to the caller after the clean-up.
bool TiparireFacturaSalvata::tiparesteFactura(const FacturaSalvata &factura, const OptiuniTiparireFactura &optiuni)
{
    TprincipalFM *p = principalFM();
    platform::FormatSettings &format = platform::formatSettings();
    // Set before the form is filled, because completeazaTotaluriRaport strips the main form's
    // thousands separator from the totals it adds. The settings are reached by reference and are
    // not put back at the end.
    format.thousandSeparator = p->separatorMii;
    format.decimalSeparator = p->separatorZecimal;

    // Read once and kept, so that the form is released under the same type it was created with
    // even if the option changes during the preview.
    const bool douaCoduri = p->optiune99 != 0;
    TrapFactServ2007FM *rap = douaCoduri
                                  ? static_cast<TrapFactServ2007FM *>(creeazaFormularTiparire<TrapFactServ20072CoduriFM>())
                                  : creeazaFormularTiparire<TrapFactServ2007FM>();
    // Nothing has to be undone at this point: no form exists and options 160 and 161 have not been
    // touched yet.
    if (!rap)
        return false;
    // Closes the line query, then releases the form. An error on closing is ignored, because
    // otherwise the form would not be released and, on the failure path, it would replace the
    // original exception.
    auto elibereaza = [&] {
        try {
            rap->Query1->close();
        } catch (...) {
        }
        if (douaCoduri)
            elibereazaFormularTiparire<TrapFactServ20072CoduriFM>();
        else
            elibereazaFormularTiparire<TrapFactServ2007FM>();
    };
    // The VAT note may switch options 160 and 161 on for this print only.
    auto refaOptiuni = [&] {
        // The values are read again from the stored settings and not from a copy taken before the
        // print, so a change saved meanwhile is respected.
        TutilityFM *u = utilityFM();
        p->optiune160 = u->citesteSetare(160) ? 1 : 0;
        p->optiune161 = u->citesteSetare(161) ? 1 : 0;
    };
    bool completat = false;
    try {
        completat = completeazaFormular(rap, factura, optiuni);
        if (completat)
            rap->raport->preview();
    } catch (...) {
        // The same two steps as on the normal path, run before rethrowing, so that a failed print
        // leaves neither an open form nor the two options switched on.
        elibereaza();
        refaOptiuni();
        throw;
    }
    // From here on rap must not be used. The form has to live until preview() returns, since the
    // report reads its data and labels from it.
    elibereaza();
    refaOptiuni();
    return completat;
}
