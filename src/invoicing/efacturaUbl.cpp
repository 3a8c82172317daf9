#include "invoicing/efacturaUbl.h"

#include "common/utility.h"

#include <QDomDocument>
#include <QDomElement>

#include <cmath>

namespace efactura {

namespace {

const QString kCbc = QStringLiteral("cbc:");
const QString kCac = QStringLiteral("cac:");

double numar(const QString &text)
{
    return text.trimmed().toDouble();
}

// Amounts as whole cents, so that sums and comparisons are exact.
qint64 centi(double valoare)
{
    return static_cast<qint64>(std::llround(utilityFM()->rotunjesteValoare(valoare, 2) * 100.0));
}

class Scriitor
{
public:
    Scriitor(QDomDocument &document, const DateUbl &factura) : doc(document), f(factura) {}

    QDomElement element(const QString &nume, const QString &text = QString())
    {
        QDomElement e = doc.createElement(nume);
        if (!text.isNull())
            e.appendChild(doc.createTextNode(text));
        return e;
    }
    QDomElement suma(const QString &nume, const QString &valoare)
    {
        QDomElement e = element(nume, valoare);
        e.setAttribute(QStringLiteral("currencyID"), f.codValuta);
        return e;
    }
    QDomElement copil(QDomElement &parinte, const QString &nume, const QString &text = QString())
    {
        QDomElement e = element(nume, text);
        parinte.appendChild(e);
        return e;
    }

    // Category of a rate: zero-rated or standard; an issuer outside VAT
    // writes every line as not subject to VAT.
    QString categorie(const QString &cota) const
    {
        if (f.emitentNeplatitorTva)
            return QStringLiteral("O");
        return numar(cota) > 0 ? QStringLiteral("S") : QStringLiteral("Z");
    }
    void categorieTva(QDomElement &parinte, const QString &numeElement, const QString &cota, bool cuMotiv)
    {
        QDomElement c = copil(parinte, kCac + numeElement);
        const QString cat = categorie(cota);
        copil(c, kCbc + QStringLiteral("ID"), cat);
        if (cat == QLatin1String("O")) {
            if (cuMotiv)
                copil(c, kCbc + QStringLiteral("TaxExemptionReasonCode"), QStringLiteral("VATEX-EU-O"));
        } else {
            copil(c, kCbc + QStringLiteral("Percent"), formaStocata(cota));
        }
        QDomElement schema = copil(c, kCac + QStringLiteral("TaxScheme"));
        copil(schema, kCbc + QStringLiteral("ID"), QStringLiteral("VAT"));
    }

    void completeazaAntet()
    {
        QDomElement radacina = doc.documentElement();
        for (QDomElement e = radacina.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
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
                notaSablon = e;
            } else if (nume == QLatin1String("cbc:DocumentCurrencyCode"))
                valoare = f.codValuta;
            else
                potrivit = false;
            if (!potrivit)
                continue;
            while (e.hasChildNodes())
                e.removeChild(e.firstChild());
            e.appendChild(doc.createTextNode(valoare));
        }
    }

    void insereazaNote()
    {
        QStringList note;
        note << QStringLiteral("Cod IBAN Emitent ") + f.nrCont + QLatin1Char(' ') + f.denBanca;
        note << taieInBucati(f.alteDate);
        note << taieInBucati(f.observatii);
        QDomElement radacina = doc.documentElement();
        QDomNode inainte = notaSablon.isNull() ? radacina.firstChild() : QDomNode(notaSablon);
        for (const QString &text : note) {
            QDomElement n = element(kCbc + QStringLiteral("Note"), text);
            if (inainte.isNull())
                radacina.appendChild(n);
            else
                radacina.insertBefore(n, inainte);
        }
    }

    // An invoice in another currency states RON as the currency of its VAT
    // accounting, right after the document currency.
    void monedaTva()
    {
        if (f.codValuta.compare(QLatin1String("RON"), Qt::CaseInsensitive) == 0 || f.codValuta.isEmpty())
            return;
        QDomElement radacina = doc.documentElement();
        QDomElement moneda = radacina.firstChildElement(QStringLiteral("cbc:DocumentCurrencyCode"));
        QDomElement tc = element(kCbc + QStringLiteral("TaxCurrencyCode"), QStringLiteral("RON"));
        if (moneda.isNull())
            radacina.appendChild(tc);
        else
            radacina.insertAfter(tc, moneda);
    }

    void cumparator()
    {
        QDomElement radacina = doc.documentElement();
        QDomElement parte = copil(radacina, kCac + QStringLiteral("AccountingCustomerParty"));
        QDomElement party = copil(parte, kCac + QStringLiteral("Party"));
        QDomElement nume = copil(party, kCac + QStringLiteral("PartyName"));
        copil(nume, kCbc + QStringLiteral("Name"), f.denFirma);
        QDomElement adresa = copil(party, kCac + QStringLiteral("PostalAddress"));
        copil(adresa, kCbc + QStringLiteral("StreetName"), f.adrFirma);
        copil(adresa, kCbc + QStringLiteral("CityName"),
              f.localitatea.trimmed().isEmpty() ? QStringLiteral("---") : f.localitatea);
        copil(adresa, kCbc + QStringLiteral("CountrySubentity"), f.codTara + QLatin1Char('-') + f.codJudet);
        QDomElement tara = copil(adresa, kCac + QStringLiteral("Country"));
        copil(tara, kCbc + QStringLiteral("IdentificationCode"), f.codTara);

        QString cod = f.codFiscal;
        cod.remove(QLatin1Char(' '));
        QDomElement pts = copil(party, kCac + QStringLiteral("PartyTaxScheme"));
        copil(pts, kCbc + QStringLiteral("CompanyID"), cod);
        QDomElement schema = copil(pts, kCac + QStringLiteral("TaxScheme"));
        // An issuer outside VAT may not name the buyer's VAT number: the
        // scheme stays empty as for a code without RO.
        if (f.codFiscal.contains(QLatin1String("RO")) && !f.emitentNeplatitorTva)
            copil(schema, kCbc + QStringLiteral("ID"), QStringLiteral("VAT"));
        QDomElement legal = copil(party, kCac + QStringLiteral("PartyLegalEntity"));
        copil(legal, kCbc + QStringLiteral("RegistrationName"), f.denFirma);
        copil(legal, kCbc + QStringLiteral("CompanyID"), cod);
        copil(party, kCac + QStringLiteral("Contact"));
    }

    void plata()
    {
        QDomElement radacina = doc.documentElement();
        QDomElement pm = copil(radacina, kCac + QStringLiteral("PaymentMeans"));
        QDomElement cod = copil(pm, kCbc + QStringLiteral("PaymentMeansCode"), f.codPlata);
        cod.setAttribute(QStringLiteral("name"), f.descrierePlata);
    }

    void subtotal(QDomElement &total, const QString &baza, const QString &tva, const QString &cota)
    {
        QDomElement st = copil(total, kCac + QStringLiteral("TaxSubtotal"));
        st.appendChild(suma(kCbc + QStringLiteral("TaxableAmount"), baza));
        st.appendChild(suma(kCbc + QStringLiteral("TaxAmount"), tva));
        categorieTva(st, QStringLiteral("TaxCategory"), cota, true);
    }

    void totalTva()
    {
        QDomElement radacina = doc.documentElement();
        QDomElement total = copil(radacina, kCac + QStringLiteral("TaxTotal"));
        total.appendChild(suma(kCbc + QStringLiteral("TaxAmount"), formaStocata(f.v6)));
        if (f.maiMulteCote) {
            for (const SubtotalTva &s : f.subtotaluri)
                subtotal(total, formaDouaZecimale(s.totalFaraTva), formaDouaZecimale(s.totalTva), s.cotaTva);
        } else {
            const QString cota = f.linii.isEmpty() ? QStringLiteral("0") : f.linii.first().cotaTva;
            subtotal(total, formaStocata(f.v5), formaStocata(f.v6), cota);
        }
        if (!f.tvaInRon.isEmpty() && f.codValuta.compare(QLatin1String("RON"), Qt::CaseInsensitive) != 0) {
            QDomElement ron = copil(radacina, kCac + QStringLiteral("TaxTotal"));
            QDomElement s = element(kCbc + QStringLiteral("TaxAmount"), formaStocata(f.tvaInRon));
            s.setAttribute(QStringLiteral("currencyID"), QStringLiteral("RON"));
            ron.appendChild(s);
        }
    }

    void totaluri()
    {
        QDomElement radacina = doc.documentElement();
        QDomElement t = copil(radacina, kCac + QStringLiteral("LegalMonetaryTotal"));
        t.appendChild(suma(kCbc + QStringLiteral("LineExtensionAmount"), formaStocata(f.v5)));
        t.appendChild(suma(kCbc + QStringLiteral("TaxExclusiveAmount"), formaStocata(f.v5)));
        t.appendChild(suma(kCbc + QStringLiteral("TaxInclusiveAmount"), formaStocata(f.total)));
        t.appendChild(suma(kCbc + QStringLiteral("PayableAmount"), formaStocata(f.total)));
    }

    void linie(int numar, const QString &cantitate, const QString &codUm, const QString &valoare,
               const QString &text, const LinieUbl &sursa, const QString &pret)
    {
        QDomElement radacina = doc.documentElement();
        QDomElement l = copil(radacina, kCac + QStringLiteral("InvoiceLine"));
        copil(l, kCbc + QStringLiteral("ID"), QString::number(numar));
        QDomElement q = copil(l, kCbc + QStringLiteral("InvoicedQuantity"), cantitate);
        q.setAttribute(QStringLiteral("unitCode"), codUm);
        l.appendChild(suma(kCbc + QStringLiteral("LineExtensionAmount"), valoare));
        QDomElement item = copil(l, kCac + QStringLiteral("Item"));
        const QString scurt = text.trimmed();
        if (scurt.size() <= 100) {
            copil(item, kCbc + QStringLiteral("Name"), scurt);
        } else {
            copil(item, kCbc + QStringLiteral("Description"), text.mid(100, 200));
            copil(item, kCbc + QStringLiteral("Name"), text.left(100));
        }
        QDomElement sid = copil(item, kCac + QStringLiteral("SellersItemIdentification"));
        QString cod = sursa.codTaric;
        if (cod.isEmpty())
            cod = sursa.codProdus.trimmed().isEmpty() ? QStringLiteral("---") : sursa.codProdus;
        copil(sid, kCbc + QStringLiteral("ID"), cod);
        categorieTva(item, QStringLiteral("ClassifiedTaxCategory"), sursa.cotaTva, false);
        QDomElement p = copil(l, kCac + QStringLiteral("Price"));
        p.appendChild(suma(kCbc + QStringLiteral("PriceAmount"), pret));
    }

    void linii()
    {
        const qint64 v = centi(numar(f.v5));
        qint64 s = 0;
        int nr = 0;
        for (int i = 0; i < f.linii.size(); ++i) {
            const LinieUbl &l = f.linii.at(i);
            const bool ultima = i == f.linii.size() - 1;
            ++nr;
            QString text = l.denProdus;
            if (!l.codProdus.trimmed().isEmpty())
                text += QStringLiteral(" - ") + l.codProdus.trimmed();
            const qint64 net = centi(numar(l.valFaraTva));
            const qint64 discount = l.coeficient != 0 ? centi(numar(l.valoareDiscount)) : 0;
            QString valoare = formaStocata(l.valFaraTva);
            // The last line takes what the rounding of the others left, so
            // that the line amounts add up to the invoice's net total; a
            // coefficient line keeps its own amount.
            if (ultima && net + discount + s != v)
                valoare = formaDouaZecimale(static_cast<double>(v - s - discount) / 100.0);
            linie(nr, formaStocata(l.cantitate), l.codUm, valoare, text, l, formaStocata(l.pretFaraTva));
            s += net;
            if (l.coeficient != 0) {
                // As the program shows numbers: a decimal comma only when there are decimals.
                const QString procent =
                    QString::number(l.coeficient, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
                const QString nume = (l.coeficient < 0 ? QStringLiteral("Discount ") : QStringLiteral("Adaos "))
                                     + procent + QLatin1Char('%');
                linie(nr, l.coeficient < 0 ? QStringLiteral("-1") : QStringLiteral("1"), l.codUm,
                      formaStocata(l.valoareDiscount), nume, l, formaStocata(l.pretDiscount));
                s += discount;
            }
        }
    }

    QDomDocument &doc;
    const DateUbl &f;
    QDomElement notaSablon;
};

} // namespace

QString formaStocata(const QString &textServer)
{
    QString t = textServer.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.contains(QLatin1Char('.')) && !t.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
        if (t == QLatin1String("-0") || t.isEmpty() || t == QLatin1String("-"))
            t = QStringLiteral("0");
    }
    return t;
}

QString formaDouaZecimale(double valoare)
{
    const qint64 c = centi(valoare);
    const qint64 a = c < 0 ? -c : c;
    return (c < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 100) + QLatin1Char('.')
           + QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
}

QStringList taieInBucati(const QString &text)
{
    QStringList bucati;
    const int lungime = text.trimmed().size();
    for (int k = 0; 60 * k < lungime; ++k) {
        const QString bucata = text.mid(60 * k, 60).trimmed();
        if (!bucata.isEmpty())
            bucati << bucata;
    }
    return bucati;
}

bool completeazaDocument(QDomDocument &document, const DateUbl &factura)
{
    if (document.documentElement().firstChildElement().isNull())
        return false;
    Scriitor s(document, factura);
    s.completeazaAntet();
    s.insereazaNote();
    s.monedaTva();
    s.cumparator();
    s.plata();
    s.totalTva();
    s.totaluri();
    s.linii();
    return true;
}

} // namespace efactura
