/*
 * Assembles the SQL text of printed lines from fragments, without running it. The main window's
 * options are read at each call and decide which suffixes follow the product name, while the
 * number of decimals is spliced into the text as a digit. Per row, faratva tells whether the
 * stored price excludes VAT (1) or includes it (0), and CASE expressions convert it to the form
 * the printout needs. Saved and unsaved notes share one column list, as do the two goods-received
 * variants, so a column changed there changes in both. The fragments depend on fixed aliases (ra,
 * n, d, rn), which the FROM part has to provide.
 */
#include "common/tiparireLinii.h"

#include "app/principal.h"

namespace {

// Options are integers; zero is off and every other value is on.
bool optiune(int valoare)
{
    return valoare != 0;
}

// The VAT rate after a printed name: " (TVA 19.00%)". A line without a rate
// keeps its name.
QString textCotaTva()
{
    // In SQL a null operand makes the whole concatenation null, so COALESCE wraps the entire
    // suffix: a null rate then adds an empty text instead of wiping out the name.
    return QStringLiteral(" || COALESCE(' (TVA ' || ra.cotatva || '%)', '')");
}

// The barcode after a printed name: " (123)", nothing when it is blank.
QString textCodBare()
{
    // Needs the catalogue joined as n. When that is a left join without a match, codbare is null
    // and the inner COALESCE leads to the empty suffix.
    return QStringLiteral(" || CASE WHEN trim(COALESCE(n.codbare, '')) <> '' "
                          "THEN ' (' || trim(n.codbare) || ')' ELSE '' END");
}

// The catalogue code and the partner's code of the line's product.
QString coloaneCoduriFactura()
{
    // Subselects rather than joins, so the caller's FROM stays simple and the codes cannot
    // multiply the invoice lines. The partner is taken from the line's own document. LIMIT 1 keeps
    // the second subselect scalar when a product has several codes for the same partner. The text
    // ends in a comma because it is pasted into the middle of a column list.
    return QStringLiteral("(SELECT nc.cod FROM nomenclator nc WHERE nc.idreper = ra.idreper) AS cod, "
                          "(SELECT ncf.codreperfirma FROM nomenclatorcodreperfirma ncf, doc dcf "
                          "WHERE ncf.idreper = ra.idreper AND dcf.iddoc = ra.iddoc AND ncf.idfirma = dcf.idfirma "
                          "LIMIT 1) AS codreperfirma, ");
}

// The name expression is taken by value because the VAT suffix is appended to it here.
QString selectLiniiFactura(int nrZecimale, QString denumire)
{
    const QString n = QString::number(nrZecimale);
    if (optiune(principalFM()->optiune160))
        denumire += textCotaTva();
    // With faratva 0, a rate of 19, a price of 119 and a line value of 238, the net price is 119 /
    // 1.19 = 100, the net value 200 and the VAT 238 * 19 / 119 = 38. With faratva 1 the price is
    // already net, and pretcutva is the one multiplied by 1.19. Writing 100.0 keeps the division
    // from being an integer one. Names such as um and cotatva are unqualified, so a second table
    // in FROM carrying them would make the query ambiguous.
    return QStringLiteral("select ") + denumire
           + QStringLiteral(" AS denprodus, ra.cantitate AS cantitate, um, "
                            "CASE WHEN faratva = 1 THEN round(pretfaratva, ")
           + n + QStringLiteral(") ELSE round(pretfaratva / (1 + cotatva / 100.0), ") + n
           + QStringLiteral(") END AS pretfaratva, "
                            "CASE WHEN faratva = 1 THEN round(valfaratva, 2) "
                            "ELSE round(valfaratva / (1 + cotatva / 100.0), 5) END AS valfaratva, "
                            "CASE WHEN faratva = 1 THEN round(valfaratva * cotatva / 100.0, 2) "
                            "ELSE round(valfaratva * (cotatva / (100.0 + cotatva)), 5) END AS valtva, "
                            "taxareinversa, ")
           + coloaneCoduriFactura()
           + QStringLiteral("CASE WHEN faratva = 0 THEN round(pretfaratva, ") + n
           + QStringLiteral(") ELSE round(pretfaratva * (1 + cotatva / 100.0), ") + n
           + QStringLiteral(") END AS pretcutva, cotatva ");
}

// A fixed text of the program as an SQL literal.
QString literal(const QString &text)
{
    // Works on a copy, since replace changes the string in place. Inner quotes are doubled, so AE
    // becomes 'AE' and a'b becomes 'a''b'.
    QString t = text;
    return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// The supplier price and total are the only parts that differ between the callers; both arrive as
// SQL expressions over rn. The markup total is forced to 0 when the percentage is 0 or null. The
// price with VAT is net plus unit VAT, for example 10.00 + 1.90 = 11.90, when faratva is 1 or no
// stored price with VAT exists; otherwise the stored one is used.
QString selectLiniiNir(const QString &pretFurnizor, const QString &totalFurnizor)
{
    return QStringLiteral("select rn.denprodus, rn.um, rn.cantfurniz, rn.cantrecep, ") + pretFurnizor
           + QStringLiteral(" AS pretftvafurniz, rn.cotatvafurniz, ") + totalFurnizor
           + QStringLiteral(" AS totalftvafurniz, rn.pretftvarecep, rn.cotatvarecep, rn.adaosprocent, "
                            "rn.adaosunitar, "
                            "CASE WHEN COALESCE(rn.adaosprocent, 0) = 0 THEN 0 ELSE rn.adaosftvatotal END "
                            "AS adaosftvatotal, "
                            "rn.tvaunitarrecep, rn.tvatotalrecep, rn.totalftvarecep, rn.totalcutvarecep, rn.poznir, "
                            "CASE WHEN rn.faratva = 1 OR rn.pretctvarecep IS NULL "
                            "THEN rn.pretftvarecep + rn.tvaunitarrecep ELSE rn.pretctvarecep END AS pretcutvarecep "
                            "from reperenir rn where rn.iddoc = :piddoc order by rn.poznir");
}

} // namespace

QString TtiparireLinii::construiesteSelectLiniiFactura(int nrZecimale)
{
    return selectLiniiFactura(nrZecimale, QStringLiteral("ra.denprodus"));
}

QString TtiparireLinii::construiesteSelectLiniiFacturaTradusa(int nrZecimale, const QString &limba)
{
    // This text does not mention traducere, so the caller needs no translation join for it. The
    // comparison is exact: any other spelling takes the translated branch.
    if (limba == QLatin1String("romana"))
        return construiesteSelectLiniiFactura(nrZecimale);
    // A product without a translation keeps its own name. A translated one gets its catalogue code
    // in brackets, "Surub" with code 55 giving "Surub(55)"; a null code nulls the bracketed part,
    // which COALESCE then drops.
    return selectLiniiFactura(
        nrZecimale,
        QStringLiteral("CASE WHEN traducere IS NULL THEN ra.denprodus ELSE traducere || COALESCE('(' || "
                       "(SELECT nt.cod FROM nomenclator nt WHERE nt.idreper = ra.idreper) || ')', '') END"));
}

// The condition on d.tipdoc also discards lines whose document is missing, despite the left join,
// so an id of another document kind gives no lines.
QString TtiparireLinii::construiesteSelectLiniiAviz(int nrZecimale, bool cuTva, const QString &tipDocument)
{
    return selectLiniiAviz(nrZecimale, cuTva,
                           QStringLiteral("from repereaviz ra LEFT JOIN doc d ON d.iddoc = ra.iddoc "
                                          "LEFT JOIN nomenclator n ON n.idreper = ra.idreper "
                                          "where ra.iddoc = :piddoc AND d.tipdoc = ")
                               + literal(tipDocument));
}

// The subselect named d takes the place of the doc row, so the shared column list can read the
// buyer, the date and the two display flags in the same way. It always yields exactly one row, so
// the cross join does not multiply the lines.
QString TtiparireLinii::construiesteSelectLiniiAvizNesalvat(int nrZecimale, bool cuTva)
{
    // The note-level values come from the preview table's own columns, the
    // buyer from :pidfirma; its fixed-width texts lose their padding.
    return selectLiniiAviz(nrZecimale, cuTva,
                           QStringLiteral("from (SELECT rtrim(x.denprodus) AS denprodus, rtrim(x.um) AS um, x.cantitate, x.pretfaratva, "
                                          "x.cod, x.idreper, x.cotatva, x.faratva, x.pozaviz, x.lot FROM reperetemp x) ra "
                                          "CROSS JOIN (SELECT CAST(:pidfirma AS integer) AS idfirma, "
                                          "(SELECT max(t.datadoc) FROM reperetemp t) AS datadoc, "
                                          "(SELECT max(t.nuafiseazapret) FROM reperetemp t) AS nuafiseazapret, "
                                          "(SELECT max(t.nuafiseazatotal) FROM reperetemp t) AS nuafiseazatotal) d "
                                          "LEFT JOIN nomenclator n ON n.idreper = ra.idreper"));
}

QString TtiparireLinii::selectLiniiAviz(int nrZecimale, bool cuTva, const QString &sursa)
{
    const QString n = QString::number(nrZecimale);
    // The suffixes are added in a fixed order: with all three options on, a name prints as "Surub
    // (123)(LOT7) (TVA 19.00%)".
    QString denumire = QStringLiteral("ra.denprodus");
    if (optiune(principalFM()->optiune149))
        denumire += textCodBare();
    if (optiune(principalFM()->optiune70))
        denumire += QStringLiteral(" || CASE WHEN trim(COALESCE(ra.lot, '')) <> '' "
                                   "THEN '(LOT' || trim(ra.lot) || ')' ELSE '' END");
    if (optiune(principalFM()->optiune161))
        denumire += textCotaTva();

    QString pret;
    QString valoare;
    // The output column is called pretfaratva in both branches, since the forms read that name,
    // but here it holds the price with VAT: a net 10 at 19% gives 11.90.
    if (cuTva) {
        pret = QStringLiteral("CASE WHEN ra.faratva = 0 THEN round(ra.pretfaratva, ") + n
               + QStringLiteral(") ELSE round(ra.pretfaratva * (1 + ra.cotatva / 100.0), 2) END");
        // The value starts from the stored price, not the rounded one above, so rounding happens
        // once: 3 * 10.333 * 1.19 gives 36.89, whereas 3 * 12.30 would give 36.90.
        valoare = QStringLiteral("CASE WHEN ra.faratva = 0 THEN round(ra.cantitate * ra.pretfaratva, 2) "
                                 "ELSE round(ra.cantitate * ra.pretfaratva * (1 + ra.cotatva / 100.0), 2) END");
    } else {
        pret = QStringLiteral("CASE WHEN ra.faratva = 1 THEN ra.pretfaratva "
                              "ELSE round(ra.pretfaratva / (1 + ra.cotatva / 100.0), ")
               + n + QStringLiteral(") END");
        valoare = QStringLiteral("CASE WHEN ra.faratva = 1 THEN round(ra.cantitate * ra.pretfaratva, 2) "
                                 "ELSE round(ra.cantitate * ra.pretfaratva / (1 + ra.cotatva / 100.0), 2) END");
    }
    // The supplier price comes from the latest goods-received note dated no later than this
    // document: with receipts on 1 and 5 March and a note on 3 March, the one of 1 March counts.
    // On equal dates the higher iddoc wins, then the first line in it. Without such a receipt the
    // column is null.
    return QStringLiteral("select ") + denumire + QStringLiteral(" AS den_produs, ra.um, ra.cantitate, ") + pret
           + QStringLiteral(" AS pretfaratva, ") + valoare
           + QStringLiteral(" AS valoare, ra.cotatva, ra.pozaviz, d.nuafiseazapret, d.nuafiseazatotal, n.cod, "
                            "(SELECT ncf.codreperfirma FROM nomenclatorcodreperfirma ncf "
                            "WHERE ncf.idreper = ra.idreper AND ncf.idfirma = d.idfirma LIMIT 1) AS codreperfirma, "
                            "n.greutate, n.greutate * ra.cantitate AS greutatecolet, "
                            "(SELECT rn.pretftvafurniz FROM reperenir rn JOIN doc dn ON dn.iddoc = rn.iddoc "
                            "WHERE dn.tipdoc = 'NIR' AND rn.idreper = ra.idreper AND dn.datadoc <= d.datadoc "
                            "ORDER BY dn.datadoc DESC, dn.iddoc DESC, rn.poznir, rn.idrepernir LIMIT 1) "
                            "AS pretftvafurniz ")
           + sursa + QStringLiteral(" order by ra.pozaviz");
}

// The invoice lines are rows of repereaviz found by idfactura; i_idreperaviz leads to the
// originating note line and from there to its document. Left joins keep lines that have no origin
// or no catalogue entry.
QString TtiparireLinii::construiesteSelectLiniiFacturaDinAvize(int nrZecimale, bool afiseazaAviz)
{
    const QString n = QString::number(nrZecimale);
    QString denumire = QStringLiteral("ra.denprodus");
    if (optiune(principalFM()->optiune149))
        denumire += textCodBare();
    // Appends the number and date of the originating note, such as " (12/05-03-2024)". Each part
    // has its own COALESCE, so a null number or date does not null the product name.
    if (afiseazaAviz)
        denumire += QStringLiteral(" || CASE WHEN da.iddoc IS NULL THEN '' ELSE ' (' || COALESCE(da.nrdoc, '') "
                                   "|| '/' || COALESCE(to_char(da.datadoc, 'DD-MM-YYYY'), '') || ')' END");
    // Amounts taken out of a price with VAT keep 5 decimals, the others nrZecimale. For 2 pieces
    // at 11.90 including 19%, valoare is 20 and valtva 23.80 * 19 / 119 = 3.80. The parameter
    // :pidfactura occurs twice, in the partner code subselect and in the final condition.
    return QStringLiteral("select ") + denumire
           + QStringLiteral(" AS den_produs, ra.um, ra.cantitate, "
                            "CASE WHEN ra.faratva = 1 THEN ra.pretfaratva "
                            "ELSE round(ra.pretfaratva / (1 + ra.cotatva / 100.0), ")
           + n
           + QStringLiteral(") END AS pretfaratva, "
                            "CASE WHEN ra.faratva = 1 THEN round(ra.cantitate * ra.pretfaratva, ")
           + n
           + QStringLiteral(") ELSE round(ra.cantitate * ra.pretfaratva / (1 + ra.cotatva / 100.0), 5) END "
                            "AS valoare, "
                            "CASE WHEN ra.faratva = 1 THEN round(ra.cantitate * ra.pretfaratva * ra.cotatva / 100.0, ")
           + n
           + QStringLiteral(") ELSE round(ra.cantitate * ra.pretfaratva * (ra.cotatva / (100.0 + ra.cotatva)), 5) "
                            "END AS valtva, "
                            "ra.pozfact, ra.coeficient, ra.descrcoef, ra.cotatva, n.cod, "
                            "(SELECT ncf.codreperfirma FROM nomenclatorcodreperfirma ncf, factura f "
                            "WHERE ncf.idreper = ra.idreper AND f.idfactura = :pidfactura "
                            "AND ncf.idfirma = f.idfirma LIMIT 1) AS codreperfirma, ra.faratva "
                            "from repereaviz ra LEFT JOIN nomenclator n ON n.idreper = ra.idreper "
                            "LEFT JOIN repereaviz rav ON rav.idreperaviz = ra.i_idreperaviz "
                            "LEFT JOIN doc da ON da.iddoc = rav.iddoc "
                            "where ra.idfactura = :pidfactura order by ra.pozfact");
}

QString TtiparireLinii::construiesteSelectLiniiNir()
{
    return selectLiniiNir(QStringLiteral("rn.pretftvafurniz"), QStringLiteral("rn.totalftvafurniz"));
}

// Here faratvafurniz decides per line: a supplier price of 11.90 stored with 19% VAT comes out as
// 10, left unrounded, and the total is treated the same way.
QString TtiparireLinii::construiesteSelectLiniiNirTransfer()
{
    return selectLiniiNir(QStringLiteral("CASE WHEN rn.faratvafurniz = 1 THEN rn.pretftvafurniz "
                                         "ELSE rn.pretftvafurniz / (1 + rn.cotatvafurniz / 100.0) END"),
                          QStringLiteral("CASE WHEN rn.faratvafurniz = 1 THEN rn.totalftvafurniz "
                                         "ELSE rn.totalftvafurniz / (1 + rn.cotatvafurniz / 100.0) END"));
}
