/*
 * Writes a delivery note from the database as an EDI despatch advice in XML. scrieAvizEdi drives
 * the work: it parses the template, reads the note and its related records, fills the header and
 * the four parties in place, rebuilds the packaging lines and saves the result. The small helpers
 * above it split the job into finding or writing XML elements and fetching single values or party
 * identities through the one shared billing connection. Elements missing from the template are
 * skipped silently, so the template decides which header and party fields appear. A template or
 * file failure is reported by throwing EroareFisierEdi, and the log entry comes only after the
 * file is in place.
 */
#include "exchange/ediAviz.h"

#include "app/principal.h"
#include "common/utility.h"
#include "exchange/ediSetari.h"
#include "platform/db/query.h"

#include <QDate>
#include <QDomDocument>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace edi {

// Built-in template, used when no EDI_advice.xml exists. Its element names and nesting must match
// the names looked up in scrieAvizEdi and scrieParte, because a field that is not found is left
// out without an error. Packaging is empty here since its content is built from the note's lines.
const char *const kSablonAvizEdi =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<DespatchAdvice>"
    "<DesadvHeader><DesadvNumber/><DesadvDate/><PlannedDeliveryDate/>"
    "<ReferenceDocs><OrderAtBuyer><DocID/><DocDate/></OrderAtBuyer></ReferenceDocs></DesadvHeader>"
    "<DesadvParty>"
    "<BuyerParty><ILN/><Name/><AddressDetails><Street/><HouseNumber/><PostalCode/><City/><CountryCode/>"
    "</AddressDetails></BuyerParty>"
    "<ShipToParty><ILN/><Name/><AddressDetails><Street/><HouseNumber/><PostalCode/><City/><CountryCode/>"
    "</AddressDetails></ShipToParty>"
    "<SellerParty><ILN/><IDInBuyerSys/><Name/><AddressDetails><Street/><HouseNumber/><PostalCode/><City/>"
    "<CountryCode/></AddressDetails></SellerParty>"
    "<ShipFromParty><ILN/><IDInBuyerSys/><Name/><AddressDetails><Street/><HouseNumber/><PostalCode/><City/>"
    "<CountryCode/></AddressDetails></ShipFromParty>"
    "</DesadvParty>"
    "<DesadvDetail><Packaging/></DesadvDetail>"
    "</DespatchAdvice>\n";

namespace {

platform::Database &bd()
{
    return principalFM()->facturareDB;
}

// An invalid date, such as the QDate() used when the note has no lines, gives an empty string,
// which scrie turns into an empty element.
QString data(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

// The child of that name, or a null element when the template lacks it.
QDomElement copil(const QDomElement &parinte, const QString &nume)
{
    // A null parent gives a null child, so calls can be nested over several levels; a gap anywhere
    // in the path ends in scrie, which ignores null elements.
    return parinte.isNull() ? QDomElement() : parinte.firstChildElement(nume);
}

// The element's text; nothing when the template lacks the element.
void scrie(QDomElement element, const QString &text)
{
    if (element.isNull())
        return;
    // Any text preset in the template is removed first, so the new value replaces it instead of
    // being appended to it. With an empty value the element stays in the document, but without
    // content.
    while (element.hasChildNodes())
        element.removeChild(element.firstChild());
    if (!text.isEmpty())
        element.appendChild(element.ownerDocument().createTextNode(text));
}

// Stored text, or empty when it holds only blanks.
QString golSauValoare(const QString &text)
{
    // Trimming only serves the test: a value of two blanks becomes empty, while " 12A " is
    // returned with its blanks.
    return text.trimmed().isEmpty() ? QString() : text;
}

// Appends a new child and returns it, so calls can be nested to build a path, as for ReferenceDocs
// and OrderAtBuyer. Unlike scrie it never looks for an existing element: calling it twice with the
// same name gives two elements. Empty text gives an element without a text node.
QDomElement adauga(QDomElement parinte, const QString &nume, const QString &text = QString(), bool cuText = true)
{
    QDomElement e = parinte.ownerDocument().createElement(nume);
    if (cuText && !text.isEmpty())
        e.appendChild(parinte.ownerDocument().createTextNode(text));
    parinte.appendChild(e);
    return e;
}

// One party's values between the database reads and scrieParte. Fields that are not filled stay
// empty and are written as empty elements.
struct Partener
{
    QString gln, idInSistem, nume, strada, numar, codPostal, localitate;
    bool cuCodPostal = false; // the seller parties write their postal code and buyer id
};

// Runs a firmaedi query with named parameters and keeps the identity number and address. No row
// gives an empty Partener, not an error. The name is not read here: the caller must set nume
// afterwards.
Partener identitate(const QString &sql, const QList<QPair<QString, QVariant>> &parametri)
{
    Partener p;
    platform::Query q(bd());
    q.setSql(sql);
    for (const auto &x : parametri)
        q.setParam(x.first, x.second);
    q.open();
    if (q.isEmpty())
        return p;
    p.gln = golSauValoare(q.field(QStringLiteral("gln")).asString());
    p.strada = golSauValoare(q.field(QStringLiteral("strada")).asString());
    p.numar = golSauValoare(q.field(QStringLiteral("numar")).asString());
    p.localitate = golSauValoare(q.field(QStringLiteral("localitatea")).asString());
    return p;
}

// Fills one party block of the template. When cuCodPostal is false, IDInBuyerSys and PostalCode
// are not touched at all, so whatever the template holds there goes out unchanged; the other
// fields are overwritten even when the value is empty.
void scrieParte(const QDomElement &parte, const Partener &p, const QString &codTara)
{
    if (parte.isNull())
        return;
    scrie(copil(parte, QStringLiteral("ILN")), p.gln);
    if (p.cuCodPostal)
        scrie(copil(parte, QStringLiteral("IDInBuyerSys")), p.idInSistem);
    scrie(copil(parte, QStringLiteral("Name")), p.nume);
    const QDomElement adresa = copil(parte, QStringLiteral("AddressDetails"));
    scrie(copil(adresa, QStringLiteral("Street")), p.strada);
    scrie(copil(adresa, QStringLiteral("HouseNumber")), p.numar);
    if (p.cuCodPostal)
        scrie(copil(adresa, QStringLiteral("PostalCode")), p.codPostal);
    scrie(copil(adresa, QStringLiteral("City")), p.localitate);
    scrie(copil(adresa, QStringLiteral("CountryCode")), codTara);
}

// Returns the first column of the first row as text. No row and a NULL value both give an empty
// string, so callers cannot tell them apart. The emptiness test must stay first, as it keeps
// field(0) from being read without a row.
QString unLucru(const QString &sql, const QString &parametru, const QVariant &valoare)
{
    platform::Query q(bd());
    q.setSql(sql);
    q.setParam(parametru, valoare);
    q.open();
    return q.isEmpty() || q.field(0).isNull() ? QString() : q.field(0).asString();
}

} // namespace

// Up to 15 significant digits with a decimal comma and no padding zeros: 2.50 becomes "2,5" and
// 3.0 becomes "3". Fifteen digits also hide binary rounding, so 0.1 + 0.2 gives "0,3".
QString textCantitate(double cantitate)
{
    return QString::number(cantitate, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

// The relative name is resolved against the process's working directory. The built-in template is
// used only when the file does not exist; a file that exists but cannot be opened throws, so a
// customised template is not silently replaced. The file must be UTF-8, as it is decoded that way
// here and the result is encoded that way.
QString sablonAvizEdi()
{
    QFile f(QStringLiteral("EDI_advice.xml"));
    if (!f.exists())
        return QString::fromUtf8(kSablonAvizEdi);
    if (!f.open(QIODevice::ReadOnly))
        throw EroareFisierEdi(QStringLiteral("Nu se poate citi sablonul EDI_advice.xml: ") + f.errorString());
    return QString::fromUtf8(f.readAll());
}

// Returns the path of the written file. The template is parsed before the first query, so an
// invalid one stops the work early. aviz.leroy selects the variant: it changes the buyer's
// identity, the package details, the unit lookup and one element of each line.
QString scrieAvizEdi(const AvizEdi &aviz)
{
    TutilityFM *u = utilityFM();
    QDomDocument doc;
    const QString sablon = sablonAvizEdi();
    if (!doc.setContent(sablon))
        throw EroareFisierEdi(QStringLiteral("Sablonul EDI_advice.xml nu este un fisier XML valid."));
    // DOM elements are handles to shared nodes, so changes made through copies, even const ones,
    // reach this tree and are saved from radacina at the end.
    const QDomElement radacina = doc.documentElement();

    // The note.
    platform::Query d(bd());
    d.setSql(QStringLiteral("SELECT d.nrdoc, d.datadoc, d.tipdoc, d.idfirma, d.idfirmapunctlucru, f.codtara FROM doc d "
                            "LEFT JOIN firma f ON f.idfirma = d.idfirma WHERE d.iddoc = :piddoc"));
    d.setParam(QStringLiteral("piddoc"), aviz.idDoc);
    d.open();
    const QString nrDoc = d.field(QStringLiteral("nrdoc")).asString();
    const QDate dataDoc = d.field(QStringLiteral("datadoc")).asDate();
    const QString tipDoc = d.field(QStringLiteral("tipdoc")).asString().trimmed();
    const int idFirma = d.field(QStringLiteral("idfirma")).asInteger();
    // Kept apart from the number, because NULL means that the note has no work point; idPunct is
    // used in a query only when this is true.
    const bool arePunct = !d.field(QStringLiteral("idfirmapunctlucru")).isNull();
    const int idPunct = d.field(QStringLiteral("idfirmapunctlucru")).asInteger();
    const QString codTara = d.field(QStringLiteral("codtara")).asString().trimmed();

    // A reversal line names the line it reverses; ordinary lines hold NULL or 0.
    const bool storno = unLucru(QStringLiteral("SELECT count(*) FROM repereaviz WHERE iddoc = :piddoc AND "
                                               "(idreperavizstorno > 0 OR cantitate < 0)"),
                                QStringLiteral("piddoc"), aviz.idDoc)
                            .toInt()
                        > 0;
    // Finds the EDI customer whose name occurs inside the firm's name, ignoring case: "Abc"
    // matches "SC ABC SRL". Blank names are excluded because strpos finds an empty string in any
    // text, and the lowest id wins when several match. The id selects the customer's item codes
    // below.
    const QString idClientEdi = unLucru(
        QStringLiteral("SELECT idedicustomer FROM edicustomer WHERE trim(denedicustomer) <> '' AND "
                       "strpos(upper(:pdenfirma), upper(trim(denedicustomer))) > 0 ORDER BY idedicustomer LIMIT 1"),
        QStringLiteral("pdenfirma"), aviz.denFirma);

    // The header has room for one order, so one line's order is used there and for the seller id
    // lookup; each line below still writes its own order number.
    platform::Query comanda(bd());
    comanda.setSql(QStringLiteral("SELECT * FROM repereaviz WHERE iddoc = :piddoc LIMIT 1"));
    comanda.setParam(QStringLiteral("piddoc"), aviz.idDoc);
    comanda.open();
    const QString nrComanda = comanda.isEmpty() ? QString() : comanda.field(QStringLiteral("nrcomandaclient")).asString();
    const QDate dataComanda = comanda.isEmpty() ? QDate() : comanda.field(QStringLiteral("datacomandaclient")).asDate();
    const QString idVanzator = unLucru(
        QStringLiteral("SELECT osp_sellerid FROM edi_comanda_sellerparty WHERE idedi_comanda_orderheader IN (SELECT "
                       "idedi_comanda_orderheader FROM edi_comanda_orderheader WHERE buyerordernumber = "
                       ":pbuyerordernumber LIMIT 1)"),
        QStringLiteral("pbuyerordernumber"), nrComanda);

    // Header.
    const QDomElement antet = copil(radacina, QStringLiteral("DesadvHeader"));
    scrie(copil(antet, QStringLiteral("DesadvNumber")), nrDoc);
    scrie(copil(antet, QStringLiteral("DesadvDate")), data(dataDoc));
    // The note's date serves as the planned delivery date too, and again as DeliveryDate on each
    // line.
    scrie(copil(antet, QStringLiteral("PlannedDeliveryDate")), data(dataDoc));
    const QDomElement comandaCumparator = copil(copil(antet, QStringLiteral("ReferenceDocs")), QStringLiteral("OrderAtBuyer"));
    scrie(copil(comandaCumparator, QStringLiteral("DocID")), nrComanda);
    scrie(copil(comandaCumparator, QStringLiteral("DocDate")), data(dataComanda));

    // Parties.
    const QString sqlPunct = QStringLiteral("SELECT * FROM firmaedi WHERE idfirmapunctlucru = :pidfirmapunctlucru");
    const QPair<QString, QVariant> punct{QStringLiteral("pidfirmapunctlucru"), idPunct};
    const QPair<QString, QVariant> firma{QStringLiteral("pidfirma"), idFirma};
    // The buyer is the work point only in the leroy variant, otherwise the firm's row without a
    // work point. Delivery uses the work point whenever the note has one, so outside that variant
    // the two parties can carry different identities.
    Partener cumparator =
        aviz.leroy && arePunct
            ? identitate(sqlPunct, {punct})
            : identitate(QStringLiteral("SELECT * FROM firmaedi WHERE idfirma = :pidfirma AND idfirmapunctlucru IS NULL"),
                         {firma});
    Partener livrare = arePunct ? identitate(sqlPunct, {punct})
                                : identitate(QStringLiteral("SELECT * FROM firmaedi WHERE idfirma = :pidfirma"), {firma});
    cumparator.nume = aviz.denFirma;
    livrare.nume = aviz.denFirma;
    Partener vanzator;
    vanzator.cuCodPostal = true;
    {
        platform::Query e(bd());
        // The left join keeps the issuer's row even when its county code has no match.
        e.setSql(QStringLiteral("SELECT e.* FROM emitent e LEFT JOIN judet j ON j.codjudet = e.codjudet LIMIT 1"));
        e.open();
        if (!e.isEmpty()) {
            vanzator.gln = golSauValoare(e.field(QStringLiteral("gln")).asString());
            vanzator.nume = e.field(QStringLiteral("denemitent")).asString();
            vanzator.strada = e.field(QStringLiteral("stradaemitent")).asString();
            vanzator.numar = e.field(QStringLiteral("numaremitent")).asString();
            vanzator.codPostal = e.field(QStringLiteral("codpostalemitent")).asString();
            vanzator.localitate = e.field(QStringLiteral("localitate")).asString();
        }
        vanzator.idInSistem = idVanzator;
    }
    const QDomElement parti = copil(radacina, QStringLiteral("DesadvParty"));
    scrieParte(copil(parti, QStringLiteral("BuyerParty")), cumparator, codTara);
    scrieParte(copil(parti, QStringLiteral("ShipToParty")), livrare, codTara);
    scrieParte(copil(parti, QStringLiteral("SellerParty")), vanzator, codTara);
    // Goods leave from the seller, so both parties are written from the same values.
    scrieParte(copil(parti, QStringLiteral("ShipFromParty")), vanzator, codTara);

    // Detail: what the template holds under Packaging gives way to the note's lines.
    QDomElement ambalare = copil(copil(radacina, QStringLiteral("DesadvDetail")), QStringLiteral("Packaging"));
    // Without a Packaging element in the template the document is still saved, but no lines are
    // written.
    if (!ambalare.isNull()) {
        while (ambalare.hasChildNodes())
            ambalare.removeChild(ambalare.firstChild());
        adauga(ambalare, QStringLiteral("StructureLevelId"), QStringLiteral("1"));
        // Children are appended in call order, so this block must stay between StructureLevelId
        // and LineItems to keep that sequence.
        if (aviz.leroy) {
            QDomElement pachet = adauga(ambalare, QStringLiteral("PackageIdentification"));
            adauga(pachet, QStringLiteral("PackageQuantity"), aviz.numarColete);
            adauga(pachet, QStringLiteral("PackageType"), aviz.tipAmbalaj);
        }
        QDomElement linii = adauga(ambalare, QStringLiteral("LineItems"));
        platform::Query l(bd());
        // Lines in their position on the note when no invoice position orders them.
        l.setSql(QStringLiteral("SELECT ra.*, d.datadoc AS datadocument FROM repereaviz ra JOIN doc d ON d.iddoc = ra.iddoc "
                                "WHERE ra.iddoc = :piddoc ORDER BY ra.pozfact, ra.pozaviz, ra.idreperaviz"));
        l.setParam(QStringLiteral("piddoc"), aviz.idDoc);
        l.open();
        int numar = 0;
        for (l.first(); !l.eof(); l.next()) {
            // A line without an item gets an empty key instead of a number, so it is not looked up
            // under a made-up id.
            const QString idReper = l.field(QStringLiteral("idreper")).isNull()
                                        ? QString()
                                        : QString::number(l.field(QStringLiteral("idreper")).asInteger());
            const QString um = l.field(QStringLiteral("um")).asString().trimmed();
            const QString cantitate = textCantitate(l.field(QStringLiteral("cantitate")).asFloat());
            const QString ean = u->citesteValoareCamp(QStringLiteral("nomenclatoredi"), QStringLiteral("ean"),
                                                      QStringLiteral("idreper"), idReper);
            const QString codCumparator = u->citesteValoareCampDouaChei(
                QStringLiteral("nomenclatoredicustomer"), QStringLiteral("buyeritemid"), QStringLiteral("idreper"), idReper,
                QStringLiteral("idedicustomer"), idClientEdi);
            QString codVanzator = u->citesteValoareCampDouaChei(
                QStringLiteral("nomenclatoredicustomer"), QStringLiteral("selleritemid"), QStringLiteral("idreper"), idReper,
                QStringLiteral("idedicustomer"), idClientEdi);
            // A seller code that only repeats the EAN is dropped, leaving SellerItemID empty.
            if (codVanzator == ean)
                codVanzator.clear();
            QString umEdi = aviz.leroy ? unLucru(QStringLiteral("SELECT umedi FROM umedicustomer WHERE upper(customer) LIKE "
                                                                "'%LEROY%' AND um = :pum LIMIT 1"),
                                                 QStringLiteral("pum"), um)
                                       : u->citesteValoareCamp(QStringLiteral("um"), QStringLiteral("umedi"),
                                                               QStringLiteral("um"), um);
            // With no EDI unit mapped, the note's own unit is sent: "buc" without a mapping stays
            // "buc".
            if (umEdi.trimmed().isEmpty())
                umEdi = um;

            QDomElement item = adauga(linii, QStringLiteral("Item"));
            // The increment comes before the conversion, so numbering starts at 1.
            adauga(item, QStringLiteral("ItemNum"), QString::number(++numar));
            adauga(item, QStringLiteral("EAN"), ean);
            adauga(item, QStringLiteral("BuyerItemID"), codCumparator);
            adauga(item, QStringLiteral("SellerItemID"), codVanzator);
            if (!aviz.leroy)
                adauga(item, QStringLiteral("PacketContentQuantity"));
            adauga(item, QStringLiteral("QuantityValue"), cantitate);
            adauga(item, QStringLiteral("UnitOfMeasure"), umEdi);
            adauga(item, QStringLiteral("Name"), l.field(QStringLiteral("denprodus")).asString());
            adauga(item, QStringLiteral("Description"));
            adauga(item, QStringLiteral("OrderedQuantity"), cantitate);
            adauga(item, QStringLiteral("DeliveryDate"), data(l.field(QStringLiteral("datadocument")).asDate()));
            QDomElement referinta = adauga(adauga(item, QStringLiteral("ReferenceDocs")), QStringLiteral("OrderAtBuyer"));
            adauga(referinta, QStringLiteral("DocID"), l.field(QStringLiteral("nrcomandaclient")).asString());
            // A line without an order date gets no DocDate element at all, while the header keeps
            // an empty one.
            if (!l.field(QStringLiteral("datacomandaclient")).isNull())
                adauga(referinta, QStringLiteral("DocDate"), data(l.field(QStringLiteral("datacomandaclient")).asDate()));
        }
    }

    QString nume = u->curataNumeFisier(nrDoc);
    if (storno)
        nume += QStringLiteral("_STORNO");
    // For a cleaned number of 125 on a reversal note, the name is EDI_advice_125_STORNO.xml.
    const QString cale = caleFisier(FolderAvize, QStringLiteral("EDI_advice_") + nume + QStringLiteral(".xml"));
    // QSaveFile writes to a temporary file and replaces the target only at commit, so a failed
    // write leaves an earlier file intact.
    QSaveFile fisier(cale);
    // The template's own declaration, as it stands, before the filled document.
    QString text;
    // Saving the root element alone does not emit the declaration, so it is copied from the
    // template. In the built-in one "?>" is at index 36, and 36 + 2 takes the closing mark along.
    if (sablon.startsWith(QLatin1String("<?xml")) && sablon.indexOf(QLatin1String("?>")) > 0)
        text = sablon.left(sablon.indexOf(QLatin1String("?>")) + 2) + QLatin1Char('\n');
    {
        QTextStream flux(&text);
        // The stream appends to the declaration already in text. An indent of -1 adds no
        // whitespace between elements.
        radacina.save(flux, -1);
    }
    // The steps run left to right and stop at the first failure, so errorString describes the step
    // that failed.
    if (!fisier.open(QIODevice::WriteOnly) || fisier.write(text.toUtf8()) < 0 || !fisier.commit())
        throw EroareFisierEdi(QStringLiteral("Nu se poate scrie fisierul ") + cale + QStringLiteral(": ")
                              + fisier.errorString());
    scrieLog(aviz.idDoc, tipDoc, cale, QStringLiteral(""));
    return cale;
}

} // namespace edi
