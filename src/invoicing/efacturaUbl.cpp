/*
 * Fills an invoice template, already loaded as a DOM document, with the values of one DateUbl.
 * completeazaDocument drives a Scriitor, which first overwrites or inserts elements among those of
 * the template and then appends the buyer, delivery, payment, tax, totals and lines at the end of
 * the root. The order of those calls is therefore the order of the elements in the result, and
 * several steps depend on an earlier one. Amounts travel as whole hundredths and become text only
 * when written, while quantities and prices arrive as server text and pass through formaStocata.
 */
#include "invoicing/efacturaUbl.h"

#include "common/utility.h"

#include <QDomDocument>
#include <QDomElement>

#include <cmath>

namespace efactura {

using calcultva::Categorie;

namespace {

const QString kCbc = QStringLiteral("cbc:");
const QString kCac = QStringLiteral("cac:");

QString formaCota(double cota)
{
    return formaStocata(QString::number(cota, 'f', 2));
}

// Why an amount carries no VAT, as code and text of the exemption.
void motivScutire(Categorie c, int idTipTva, QString &cod, QString &text)
{
    // Both are cleared first, so a category without a case below leaves them empty and
    // categorieTva writes neither reason element.
    cod.clear();
    text.clear();
    switch (c) {
    case Categorie::E:
        // This category has a text but no code. Only idTipTva 2 selects the wording with the right
        // of deduction; every other value gets the one without it.
        text = idTipTva == 2 ? QStringLiteral("Scutit cu drept de deducere")
                             : QStringLiteral("Scutit fara drept de deducere");
        break;
    case Categorie::AE:
        cod = QStringLiteral("VATEX-EU-AE");
        text = QStringLiteral("Taxare inversa");
        break;
    case Categorie::K:
        cod = QStringLiteral("VATEX-EU-IC");
        text = QStringLiteral("Livrare intracomunitara scutita");
        break;
    case Categorie::G:
        cod = QStringLiteral("VATEX-EU-G");
        text = QStringLiteral("Export scutit");
        break;
    case Categorie::O:
        cod = QStringLiteral("VATEX-EU-O");
        // The code is the same for the whole category; only the text depends on idTipTva, where 10
        // selects the operation outside the scope of VAT.
        text = idTipTva == 10 ? QStringLiteral("Operatiune in afara sferei TVA") : QStringLiteral("Neplatitor de TVA");
        break;
    default:
        break;
    }
}

// Builds the elements of one document. It keeps only references, so the document and the DateUbl
// must outlive it. QDomElement is a handle to a shared node, which is why the helpers can return
// elements by value and a change made through such a copy still reaches the document.
class Scriitor
{
public:
    Scriitor(QDomDocument &document, const DateUbl &factura) : doc(document), f(factura) {}

    // Makes an element that is not yet in the tree; the caller has to append it. A null text (the
    // default) adds no text node, while an empty but non-null text still adds an empty one.
    QDomElement element(const QString &nume, const QString &text = QString())
    {
        QDomElement e = doc.createElement(nume);
        if (!text.isNull())
            e.appendChild(doc.createTextNode(text));
        return e;
    }
    // Labels the amount with the invoice's currency. An amount in another currency must not go
    // through here, so totalTva builds its RON amount from element() instead.
    QDomElement suma(const QString &nume, const QString &valoare)
    {
        QDomElement e = element(nume, valoare);
        e.setAttribute(QStringLiteral("currencyID"), f.codValuta);
        return e;
    }
    // Takes the name without its prefix and the amount in hundredths, so 119050 is written as
    // "1190.50".
    void adaugaSuma(QDomElement &parinte, const QString &nume, qint64 bani)
    {
        parinte.appendChild(suma(kCbc + nume, calcultva::textBani(bani)));
    }
    // Appends at the end of the parent, so the order of the calls is the order of the children.
    // The UBL schema fixes that order, so moving a call can make the document invalid.
    QDomElement copil(QDomElement &parinte, const QString &nume, const QString &text = QString())
    {
        QDomElement e = element(nume, text);
        parinte.appendChild(e);
        return e;
    }
    QDomElement radacina() { return doc.documentElement(); }

    // Used for the subtotals, with the exemption reason, and for the lines, without it. The
    // children follow the schema's sequence: ID, Percent, reason code, reason and, last,
    // TaxScheme.
    void categorieTva(QDomElement &parinte, const QString &numeElement, Categorie cat, double cota, bool cuMotiv)
    {
        QDomElement c = copil(parinte, kCac + numeElement);
        copil(c, kCbc + QStringLiteral("ID"), calcultva::codCategorie(cat));
        // "Not subject to VAT" has no rate.
        if (cat != Categorie::O)
            copil(c, kCbc + QStringLiteral("Percent"), formaCota(cota));
        if (cuMotiv) {
            QString cod;
            QString text;
            motivScutire(cat, f.idTipTva, cod, text);
            // Code and text are tested separately because a category can have one without the
            // other: E comes with a text and no code.
            if (!cod.isEmpty())
                copil(c, kCbc + QStringLiteral("TaxExemptionReasonCode"), cod);
            if (!text.isEmpty())
                copil(c, kCbc + QStringLiteral("TaxExemptionReason"), text);
        }
        QDomElement schema = copil(c, kCac + QStringLiteral("TaxScheme"));
        copil(schema, kCbc + QStringLiteral("ID"), QStringLiteral("VAT"));
    }

    // Overwrites only what the template already has: a header element missing there is not
    // created. The loop visits direct children of the root, so a cbc:ID nested deeper, such as one
    // inside a party, keeps its value.
    void completeazaAntet()
    {
        for (QDomElement e = radacina().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            const QString nume = e.tagName();
            QString valoare;
            bool potrivit = true;
            if (nume == QLatin1String("cbc:ID"))
                valoare = f.nrFactura;
            else if (nume == QLatin1String("cbc:IssueDate"))
                valoare = f.dataFactura.toString(QStringLiteral("yyyy-MM-dd"));
            else if (nume == QLatin1String("cbc:DueDate"))
                valoare = (f.dataScadenta.isValid() ? f.dataScadenta : f.dataFactura)
                              .toString(QStringLiteral("yyyy-MM-dd"));
            else if (nume == QLatin1String("cbc:Note")) {
                valoare = f.tvaLaIncasare > 0 ? QStringLiteral("Societatea APLICA TVA LA INCASARE")
                                              : QStringLiteral("Societatea NU APLICA TVA LA INCASARE");
                // Kept as the anchor for insereazaNote. When the template has several notes, each
                // gets this text and the last one is remembered.
                notaSablon = e;
            } else if (nume == QLatin1String("cbc:DocumentCurrencyCode"))
                valoare = f.codValuta;
            else
                potrivit = false;
            if (!potrivit)
                continue;
            // The children are removed before the new text is added; otherwise the template's
            // sample value would stay in front of the invoice's own.
            while (e.hasChildNodes())
                e.removeChild(e.firstChild());
            e.appendChild(doc.createTextNode(valoare));
        }
    }

    void insereazaNote()
    {
        QDomElement r = radacina();
        // One anchor serves all the notes. Each is inserted directly before it, so notes A and B
        // end up as A, B, template note, in the order of the list. Without a note in the template
        // the anchor is the root's first child.
        QDomNode inainte = notaSablon.isNull() ? r.firstChild() : QDomNode(notaSablon);
        for (const QString &text : note(f)) {
            QDomElement n = element(kCbc + QStringLiteral("Note"), text);
            if (inainte.isNull())
                r.appendChild(n);
            else
                r.insertBefore(n, inainte);
        }
    }

    // An invoice in another currency states RON as the currency of its VAT
    // accounting, right after the document currency.
    void monedaTva()
    {
        // An empty currency is treated like RON here, and the comparison ignores case, so "ron"
        // adds no second currency either.
        if (f.codValuta.compare(QLatin1String("RON"), Qt::CaseInsensitive) == 0 || f.codValuta.isEmpty())
            return;
        QDomElement r = radacina();
        QDomElement moneda = r.firstChildElement(QStringLiteral("cbc:DocumentCurrencyCode"));
        QDomElement tc = element(kCbc + QStringLiteral("TaxCurrencyCode"), QStringLiteral("RON"));
        if (moneda.isNull())
            r.appendChild(tc);
        else
            r.insertAfter(tc, moneda);
    }

    // A reversal names the invoices it reverses, before the parties.
    void referinte()
    {
        QDomElement r = radacina();
        // Each reference goes in front of the supplier, so several of them keep the order of
        // f.referinte. Without a supplier in the template they are appended at the end.
        QDomElement furnizor = r.firstChildElement(QStringLiteral("cac:AccountingSupplierParty"));
        for (const auto &ref : f.referinte) {
            QDomElement br = element(kCac + QStringLiteral("BillingReference"));
            QDomElement idr = copil(br, kCac + QStringLiteral("InvoiceDocumentReference"));
            copil(idr, kCbc + QStringLiteral("ID"), ref.first);
            // The date is optional: a reference without a valid one carries only the number of the
            // invoice.
            if (ref.second.isValid())
                copil(idr, kCbc + QStringLiteral("IssueDate"), ref.second.toString(QStringLiteral("yyyy-MM-dd")));
            if (furnizor.isNull())
                r.appendChild(br);
            else
                r.insertBefore(br, furnizor);
        }
    }

    // An invoice of delivery notes names its note as the despatch advice,
    // after the references and before the other documents and the parties.
    void avizExpeditie()
    {
        if (f.avizExpeditie.isEmpty())
            return;
        QDomElement r = radacina();
        QDomElement dr = element(kCac + QStringLiteral("DespatchDocumentReference"));
        copil(dr, kCbc + QStringLiteral("ID"), f.avizExpeditie);
        QDomElement inainte;
        // The names stand in the order the schema gives them, so the first one present is the
        // earliest element that has to follow the despatch advice. The search runs after
        // referinte() has inserted its elements; run before it, the despatch advice would stand
        // ahead of references inserted at the supplier.
        for (const char *nume : {"cac:ReceiptDocumentReference", "cac:OriginatorDocumentReference",
                                 "cac:ContractDocumentReference", "cac:AdditionalDocumentReference",
                                 "cac:ProjectReference", "cac:AccountingSupplierParty"}) {
            inainte = r.firstChildElement(QLatin1String(nume));
            if (!inainte.isNull())
                break;
        }
        if (inainte.isNull())
            r.appendChild(dr);
        else
            r.insertBefore(dr, inainte);
    }

    // "Not subject to VAT" names no VAT number of the seller: its code stays
    // as a tax registration identifier.
    void furnizorFaraTva()
    {
        // One subtotal of category O is enough to change the seller's registration; with none, the
        // template's supplier stays untouched.
        bool areO = false;
        for (const calcultva::Subtotal &s : f.subtotaluri)
            areO = areO || s.categorie == Categorie::O;
        if (!areO)
            return;
        // firstChildElement on a null element gives a null element again, so a template without a
        // supplier or a party simply makes the loop below run zero times.
        QDomElement party = radacina()
                                .firstChildElement(QStringLiteral("cac:AccountingSupplierParty"))
                                .firstChildElement(QStringLiteral("cac:Party"));
        for (QDomElement pts = party.firstChildElement(QStringLiteral("cac:PartyTaxScheme")); !pts.isNull();
             pts = pts.nextSiblingElement(QStringLiteral("cac:PartyTaxScheme"))) {
            QDomElement id = pts.firstChildElement(QStringLiteral("cac:TaxScheme")).firstChildElement(QStringLiteral("cbc:ID"));
            if (id.text() != QLatin1String("VAT"))
                continue;
            QDomElement cod = pts.firstChildElement(QStringLiteral("cbc:CompanyID"));
            QString text = cod.text().trimmed();
            // The country prefix belongs to the VAT number, not to the plain fiscal code: "RO 123"
            // becomes "123". A code without the prefix is only trimmed.
            if (text.startsWith(QLatin1String("RO"), Qt::CaseInsensitive))
                text = text.mid(2).trimmed();
            cod.firstChild().setNodeValue(text);
            // With the scheme renamed the entry no longer states a VAT registration. The text node
            // is changed in place; it exists because the id was just compared with "VAT".
            id.firstChild().setNodeValue(QStringLiteral("TVA"));
        }
    }

    // Appended after everything the template holds, so the template should end with the supplier;
    // anything it has after that would stand before the buyer.
    void cumparator()
    {
        QDomElement r = radacina();
        QDomElement parte = copil(r, kCac + QStringLiteral("AccountingCustomerParty"));
        QDomElement party = copil(parte, kCac + QStringLiteral("Party"));
        QDomElement nume = copil(party, kCac + QStringLiteral("PartyName"));
        copil(nume, kCbc + QStringLiteral("Name"), f.denFirma);
        QDomElement adresa = copil(party, kCac + QStringLiteral("PostalAddress"));
        copil(adresa, kCbc + QStringLiteral("StreetName"), f.adrFirma);
        // A blank locality is written as "---", so the element is never left empty.
        copil(adresa, kCbc + QStringLiteral("CityName"),
              f.localitatea.trimmed().isEmpty() ? QStringLiteral("---") : f.localitatea);
        // The region joins country and county, so "RO" and "CJ" give "RO-CJ". Without a county the
        // element is left out, unlike in livrare(), which falls back to the country.
        if (!f.codJudet.isEmpty())
            copil(adresa, kCbc + QStringLiteral("CountrySubentity"), f.codTara + QLatin1Char('-') + f.codJudet);
        QDomElement tara = copil(adresa, kCac + QStringLiteral("Country"));
        copil(tara, kCbc + QStringLiteral("IdentificationCode"), f.codTara);

        // Only a VAT number is written as a tax scheme: an empty scheme is
        // refused by the rules.
        if (!f.idTva.isEmpty()) {
            QDomElement pts = copil(party, kCac + QStringLiteral("PartyTaxScheme"));
            copil(pts, kCbc + QStringLiteral("CompanyID"), f.idTva);
            QDomElement schema = copil(pts, kCac + QStringLiteral("TaxScheme"));
            copil(schema, kCbc + QStringLiteral("ID"), QStringLiteral("VAT"));
        }
        QDomElement legal = copil(party, kCac + QStringLiteral("PartyLegalEntity"));
        copil(legal, kCbc + QStringLiteral("RegistrationName"), f.denFirma);
        // The fiscal code is written here even for a buyer without a VAT number, so the buyer can
        // still be identified when the tax scheme above is skipped.
        copil(legal, kCbc + QStringLiteral("CompanyID"), f.idLegal);
        copil(party, kCac + QStringLiteral("Contact"));
    }

    // An intra-community supply states where and when the goods went.
    void livrare()
    {
        bool areK = false;
        for (const calcultva::Subtotal &s : f.subtotaluri)
            areK = areK || s.categorie == Categorie::K;
        if (!areK)
            return;
        QDomElement r = radacina();
        QDomElement d = copil(r, kCac + QStringLiteral("Delivery"));
        // The invoice date stands for the delivery date and the buyer's address for the place,
        // since DateUbl carries no separate delivery data.
        copil(d, kCbc + QStringLiteral("ActualDeliveryDate"), f.dataFactura.toString(QStringLiteral("yyyy-MM-dd")));
        QDomElement loc = copil(d, kCac + QStringLiteral("DeliveryLocation"));
        QDomElement adresa = copil(loc, kCac + QStringLiteral("Address"));
        copil(adresa, kCbc + QStringLiteral("StreetName"), f.adrFirma);
        copil(adresa, kCbc + QStringLiteral("CityName"),
              f.localitatea.trimmed().isEmpty() ? QStringLiteral("---") : f.localitatea);
        // A delivery address names its region: the county, or abroad the country.
        copil(adresa, kCbc + QStringLiteral("CountrySubentity"),
              f.codJudet.isEmpty() ? f.codTara : f.codTara + QLatin1Char('-') + f.codJudet);
        QDomElement tara = copil(adresa, kCac + QStringLiteral("Country"));
        copil(tara, kCbc + QStringLiteral("IdentificationCode"), f.codTara);
    }

    void plata()
    {
        QDomElement r = radacina();
        QDomElement pm = copil(r, kCac + QStringLiteral("PaymentMeans"));
        QDomElement cod = copil(pm, kCbc + QStringLiteral("PaymentMeansCode"), f.codPlata);
        cod.setAttribute(QStringLiteral("name"), f.descrierePlata);
        // The issuer's account the invoice names, where the buyer pays.
        if (!f.nrCont.trimmed().isEmpty()) {
            QDomElement cont = copil(pm, kCac + QStringLiteral("PayeeFinancialAccount"));
            // The IBAN is written without the blanks used for reading it in groups of four. A
            // blank account leaves out the whole element, the bank name included.
            QString iban = f.nrCont;
            iban.remove(QLatin1Char(' '));
            copil(cont, kCbc + QStringLiteral("ID"), iban);
            if (!f.denBanca.trimmed().isEmpty())
                copil(cont, kCbc + QStringLiteral("Name"), f.denBanca.trimmed().left(200));
        }
    }

    void totalTva()
    {
        // The first TaxTotal gives the VAT in the invoice's currency, split by category and rate.
        // The subtotals are written in the order they have in f.subtotaluri.
        QDomElement r = radacina();
        QDomElement total = copil(r, kCac + QStringLiteral("TaxTotal"));
        adaugaSuma(total, QStringLiteral("TaxAmount"), f.tva);
        for (const calcultva::Subtotal &s : f.subtotaluri) {
            QDomElement st = copil(total, kCac + QStringLiteral("TaxSubtotal"));
            adaugaSuma(st, QStringLiteral("TaxableAmount"), s.baza);
            adaugaSuma(st, QStringLiteral("TaxAmount"), s.tva);
            categorieTva(st, QStringLiteral("TaxCategory"), s.categorie, s.cota, true);
        }
        if (!f.tvaInRon.isEmpty() && f.codValuta.compare(QLatin1String("RON"), Qt::CaseInsensitive) != 0) {
            QDomElement ron = copil(r, kCac + QStringLiteral("TaxTotal"));
            // The second TaxTotal holds a single amount without subtotals. The currency is set by
            // hand because suma() would write the invoice's own.
            QDomElement s = element(kCbc + QStringLiteral("TaxAmount"), formaStocata(f.tvaInRon));
            s.setAttribute(QStringLiteral("currencyID"), QStringLiteral("RON"));
            ron.appendChild(s);
        }
    }

    void totaluri()
    {
        QDomElement r = radacina();
        QDomElement t = copil(r, kCac + QStringLiteral("LegalMonetaryTotal"));
        // The net amount is written twice because discounts and markups are lines of their own, so
        // nothing at document level separates the sum of the lines from the total before VAT.
        adaugaSuma(t, QStringLiteral("LineExtensionAmount"), f.baza);
        adaugaSuma(t, QStringLiteral("TaxExclusiveAmount"), f.baza);
        adaugaSuma(t, QStringLiteral("TaxInclusiveAmount"), f.total);
        // Paid when it was issued: the rest is what is left to pay.
        if (f.platit != 0)
            adaugaSuma(t, QStringLiteral("PrepaidAmount"), f.platit);
        // Written even when nothing is left to pay. A total of 119000 with 19000 paid gives
        // "1000.00"; a fully paid invoice gives "0.00".
        adaugaSuma(t, QStringLiteral("PayableAmount"), f.total - f.platit);
    }

    // Writes one InvoiceLine, either a product or the discount or markup that follows it. The
    // quantity and the price are taken by value because the sign may move between them.
    void linie(int numar, QString cantitate, const QString &codUm, qint64 valoare, const QString &text,
               const LinieUbl &sursa, QString pret, Categorie cat, double cota)
    {
        // A price is never negative: the sign goes on the quantity.
        if (pret.startsWith(QLatin1Char('-'))) {
            // Flipping both signs keeps their product: quantity "2" at "-5" becomes "-2" at "5",
            // and "-2" at "-5" becomes "2" at "5". The line amount is therefore written as it
            // came.
            pret.remove(0, 1);
            cantitate = cantitate.startsWith(QLatin1Char('-')) ? cantitate.mid(1) : QLatin1Char('-') + cantitate;
        }
        QDomElement r = radacina();
        QDomElement l = copil(r, kCac + QStringLiteral("InvoiceLine"));
        copil(l, kCbc + QStringLiteral("ID"), QString::number(numar));
        QDomElement q = copil(l, kCbc + QStringLiteral("InvoicedQuantity"), cantitate);
        q.setAttribute(QStringLiteral("unitCode"), codUm);
        adaugaSuma(l, QStringLiteral("LineExtensionAmount"), valoare);
        QDomElement item = copil(l, kCac + QStringLiteral("Item"));
        // The name within its 100 characters, cut between words; the rest
        // goes into the description.
        const QStringList parti = impartePeCuvinte(text, 100);
        const QString nume = parti.value(0);
        // Of a long text the first piece of up to 100 characters is the name and up to 200 more go
        // into the description; what lies beyond that is not written.
        const QString rest = parti.mid(1).join(QLatin1Char(' '));
        if (!rest.isEmpty()) {
            const QString descriere = impartePeCuvinte(rest, 200).value(0);
            copil(item, kCbc + QStringLiteral("Description"), descriere);
        }
        copil(item, kCbc + QStringLiteral("Name"), nume.isEmpty() ? QStringLiteral("---") : nume);
        QDomElement sid = copil(item, kCac + QStringLiteral("SellersItemIdentification"));
        // The tariff code is preferred, then the product code, and "---" stands in when both are
        // blank, so the identifier always has a value.
        QString cod = sursa.codTaric;
        if (cod.isEmpty())
            cod = sursa.codProdus.trimmed().isEmpty() ? QStringLiteral("---") : sursa.codProdus.trimmed();
        copil(sid, kCbc + QStringLiteral("ID"), cod);
        // Written without the exemption reason, which the tax subtotals of totalTva already give
        // for the category.
        categorieTva(item, QStringLiteral("ClassifiedTaxCategory"), cat, cota, false);
        QDomElement p = copil(l, kCac + QStringLiteral("Price"));
        p.appendChild(suma(kCbc + QStringLiteral("PriceAmount"), pret));
    }

    void linii()
    {
        int nr = 0;
        for (const LinieUbl &l : f.linii) {
            ++nr;
            // The product code is added to the name as "name - code", and linie() then splits the
            // joined text into name and description.
            QString text = l.denProdus;
            if (!l.codProdus.trimmed().isEmpty())
                text += QStringLiteral(" - ") + l.codProdus.trimmed();
            linie(nr, formaStocata(l.cantitate), l.codUm, l.valoare, text, l, formaStocata(l.pretFaraTva),
                  l.categorie, l.cota);
            if (l.coeficient != 0) {
                // As the program shows numbers: a decimal comma only when there are decimals.
                const QString procent =
                    QString::number(l.coeficient, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
                // The sign of the coefficient picks the word and stays in the number: -10 gives
                // "Discount -10%" and 2.5 gives "Adaos 2,5%".
                const QString nume = (l.coeficient < 0 ? QStringLiteral("Discount ") : QStringLiteral("Adaos "))
                                     + procent + QLatin1Char('%');
                // Written as one unit whose price is the absolute amount: -1050 gives quantity
                // "-1", price "10.50" and line amount "-10.50".
                const qint64 v = l.valoareCoeficient;
                linie(nr, v < 0 ? QStringLiteral("-1") : QStringLiteral("1"), l.codUm, v, nume, l,
                      calcultva::textBani(v < 0 ? -v : v), l.categorieCoeficient, l.cotaCoeficient);
            }
        }
    }

    QDomDocument &doc;
    const DateUbl &f;
    // Set by completeazaAntet and read by insereazaNote; null until then, and also when the
    // template has no note.
    QDomElement notaSablon;
};

} // namespace

// Works on the text itself, so a value never passes through a double and keeps all its digits.
// "1190,500" gives "1190.5" and "10.00" gives "10"; an empty text stays empty.
QString formaStocata(const QString &textServer)
{
    QString t = textServer.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    // Zeros are cut only after a decimal point, so "100" stays whole. A text with an exponent is
    // left alone, because its last zeros can belong to the exponent.
    if (t.contains(QLatin1Char('.')) && !t.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
        // What is left of a zero amount is made plain: "-0.00" is cut to "-0" and ".00" to
        // nothing, and both become "0".
        if (t == QLatin1String("-0") || t.isEmpty() || t == QLatin1String("-"))
            t = QStringLiteral("0");
    }
    return t;
}

// Goes through the same hundredths and the same text form as the amounts of the document, so both
// are written alike.
QString formaDouaZecimale(double valoare)
{
    return calcultva::textBani(calcultva::bani(valoare));
}

// The length must be above 0; with 0 the loop would never shorten the rest. simplified() turns
// line breaks and runs of blanks into single blanks, so a text of only blanks gives an empty list.
QStringList impartePeCuvinte(const QString &text, int lungime)
{
    QStringList bucati;
    QString rest = text.simplified();
    while (!rest.isEmpty()) {
        if (rest.size() <= lungime) {
            bucati << rest;
            break;
        }
        // The search starts at index `lungime`, one past the last character that fits, so a blank
        // exactly there still allows a full piece: "abcd efgh" at 4 gives "abcd" and "efgh".
        int taietura = rest.lastIndexOf(QLatin1Char(' '), lungime);
        if (taietura <= 0)
            taietura = lungime; // one word longer than the piece
        bucati << rest.left(taietura).trimmed();
        rest = rest.mid(taietura).trimmed();
    }
    return bucati;
}

// The bank account note is always there, so the list is never empty; the other two texts add
// nothing when blank and several notes when long.
QStringList note(const DateUbl &f)
{
    QStringList n;
    n << QStringLiteral("Cod IBAN Emitent ") + f.nrCont + QLatin1Char(' ') + f.denBanca;
    // Each text in notes as long as the rules allow, so that a long remark
    // does not run over the number of notes.
    n << impartePeCuvinte(f.alteDate, 300);
    n << impartePeCuvinte(f.observatii, 300);
    return n;
}

bool completeazaDocument(QDomDocument &document, const DateUbl &factura)
{
    // Tested before anything is written, so a refused template stays as it was loaded.
    if (document.documentElement().firstChildElement().isNull())
        return false;
    Scriitor s(document, factura);
    // Must run before insereazaNote: it overwrites every note under the root, so notes inserted
    // earlier would all lose their text.
    s.completeazaAntet();
    s.insereazaNote();
    s.monedaTva();
    s.referinte();
    s.avizExpeditie();
    s.furnizorFaraTva();
    // From here on each step appends to the root, in the sequence the schema asks for: customer,
    // delivery, payment means, tax total, monetary total, lines.
    s.cumparator();
    s.livrare();
    s.plata();
    s.totalTva();
    s.totaluri();
    s.linii();
    return true;
}

} // namespace efactura
