// The e-transport declaration file, built from the stored rows only, and
// its writing by the declaration window.
#include "taxauthority/etransportXml.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "taxauthority/anafPrelRoTransport.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QPlainTextEdit>

namespace etransport {

namespace {

// Operations whose goods enter the country: a border crossing point is where
// their road route starts; for the others it is where it ends.
bool esteIntrare(const QString &tip)
{
    // Built once and compared as text, so the caller passes a trimmed code. A code outside this
    // list, even an empty one, counts as not entering the country.
    static const QStringList intrari{"10", "12", "14", "40", "60"};
    return intrari.contains(tip);
}

// Reads the row on which the query stands, so in the loops of compuneXml the result changes with
// each next().
QString text(const platform::Query &q, const char *camp)
{
    return q.field(QLatin1String(camp)).asString();
}

// Optional attributes go through here: a blank value leaves the attribute out of the element
// instead of writing it empty, and a filled one is written trimmed.
void atributDacaExista(QDomElement &e, const char *nume, const QString &valoare)
{
    if (!valoare.trimmed().isEmpty())
        e.setAttribute(QLatin1String(nume), valoare.trimmed());
}

// The place of one end of the road route: an address, or else the border
// crossing point or the customs office that stands for it.
void capatTraseu(QDomDocument &doc, QDomElement &parinte, const char *nume, const platform::Query &a,
                 const QString &prefix, bool ptfAici, bool birouAici)
{
    QDomElement capat = doc.createElement(QLatin1String(nume));
    // The two ends share this code through the column prefix: "locincarcare_" with "codjudet"
    // reads locincarcare_codjudet, "locdescarcare_" reads the same field of the other end.
    const auto col = [&](const char *c) { return a.field(prefix + QLatin1String(c)).asString(); };
    // A county code above zero is what marks an address as filled in. It wins over the border
    // point and the customs office, even when those columns hold a value.
    if (a.field(prefix + QStringLiteral("codjudet")).asInteger() > 0) {
        QDomElement loc = doc.createElement(QStringLiteral("locatie"));
        loc.setAttribute(QStringLiteral("codJudet"), col("codjudet"));
        loc.setAttribute(QStringLiteral("denumireLocalitate"), col("denlocalitate").trimmed());
        loc.setAttribute(QStringLiteral("denumireStrada"), col("denstrada").trimmed());
        for (const char *c : {"codpostal", "numar", "bloc", "scara", "etaj", "apartament", "alteinfo"}) {
            // Maps the lower-case column names to the mixed-case attribute names. Inside this loop
            // `nume` is the map and hides the parameter with the element's name. A column added to
            // the list above needs its pair here.
            static const QHash<QString, const char *> nume{{"codpostal", "codPostal"}, {"numar", "numar"},
                                                           {"bloc", "bloc"},           {"scara", "scara"},
                                                           {"etaj", "etaj"},           {"apartament", "apartament"},
                                                           {"alteinfo", "alteInfo"}};
            atributDacaExista(loc, nume.value(QLatin1String(c)), col(c));
        }
        capat.appendChild(loc);
    } else if (ptfAici && !text(a, "codptf").trimmed().isEmpty()) {
        // codptf and codbirouvamal have no prefix, so one stored value serves the whole
        // declaration and the flags decide which end may use it. Under operation 30 only the end
        // of the route may take codptf; under 40 only the start may take either, codptf first.
        capat.setAttribute(QStringLiteral("codPtf"), text(a, "codptf").trimmed());
    } else if (birouAici && !text(a, "codbirouvamal").trimmed().isEmpty()) {
        capat.setAttribute(QStringLiteral("codBirouVamal"), text(a, "codbirouvamal").trimmed());
    }
    // Appended even when no branch applied, so both ends of the route are present in the file, if
    // need be without content.
    parinte.appendChild(capat);
}

} // namespace

// Rounds to two decimals first and then formats; QString::number ignores the user's locale, so
// 1234.5 becomes "1234.50" whatever the regional settings.
QString numarXml(double valoare)
{
    return QString::number(utilityFM()->rotunjesteValoare(valoare, 2), 'f', 2);
}

QString codScopXml(const QString &codScop, const QString &codTipOperatiune)
{
    const QString cod = codScop.trimmed();
    const QString tip = codTipOperatiune.trimmed();
    // The prefix is cut only when exactly four characters follow the operation type, which keeps a
    // short code that happens to start with the same digits whole. "300101" under "30" leaves
    // "0101", and toInt drops the leading zero to give "101"; "101" under "10" is one character
    // long after the type and stays "101".
    if (!tip.isEmpty() && cod.size() == tip.size() + 4 && cod.startsWith(tip))
        return QString::number(cod.mid(tip.size()).toInt());
    return cod;
}

// Joins four queries bound to the same declaration id: `a` is the declaration's own row, `b` the
// goods, `d` the transport documents and `n` the earlier notifications. The elements are appended
// in the order in which they stand in the file, so moving a block changes the output.
QString compuneXml(platform::Database &bd, int id, const QString &codDeclarant)
{
    platform::Query a(bd);
    a.setSql(QStringLiteral("SELECT * FROM rot_anaf_etransport WHERE id = :pid"));
    a.setParam(QStringLiteral("pid"), id);
    a.open();
    platform::Query b(bd);
    b.setSql(QStringLiteral("SELECT * FROM rot_anaf_etransport_bunuri WHERE id_rot_anaf_etransport = :pid ORDER BY "
                            "nrcrt ASC"));
    b.setParam(QStringLiteral("pid"), id);
    b.open();
    platform::Query d(bd);
    d.setSql(QStringLiteral("SELECT * FROM rot_anaf_etransport_documentetransport WHERE id_rot_anaf_etransport = :pid"));
    d.setParam(QStringLiteral("pid"), id);
    d.open();
    platform::Query n(bd);
    n.setSql(QStringLiteral("SELECT * FROM rot_anaf_etransport_notificareanterioara WHERE id_rot_anaf_etransport = :pid"));
    n.setParam(QStringLiteral("pid"), id);
    n.open();

    QDomDocument doc;
    doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"),
                                                    QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    QDomElement radacina = doc.createElementNS(QLatin1String(kNamespace), QStringLiteral("eTransport"));
    radacina.setAttribute(QStringLiteral("xmlns:xsi"), QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"));
    radacina.setAttribute(QStringLiteral("xsi:schemaLocation"),
                          QLatin1String(kNamespace) + QStringLiteral(" schema_ETR_v2.xsd"));
    radacina.setAttribute(QStringLiteral("codDeclarant"), utilityFM()->codNumericFirma(codDeclarant));
    // The declaration's own row id travels in the file as the declarant's reference, which ties
    // the file back to the stored row.
    radacina.setAttribute(QStringLiteral("refDeclarant"), QString::number(id));
    doc.appendChild(radacina);
    // Creates the element in the declaration's namespace, like the root.
    auto element = [&doc](const char *nume) { return doc.createElementNS(QLatin1String(kNamespace), QLatin1String(nume)); };

    // Trimmed once here because the purpose codes and both ends of the route are decided by
    // comparing this text exactly.
    const QString tip = text(a, "codtipoperatiune").trimmed();
    QDomElement notificare = element("notificare");
    notificare.setAttribute(QStringLiteral("codTipOperatiune"), tip);
    radacina.appendChild(notificare);
    // The correction element, with the UIT it refers to, appears only when corectie_uit is filled
    // in; otherwise the declaration goes out without it.
    if (!text(a, "corectie_uit").trimmed().isEmpty()) {
        QDomElement c = element("corectie");
        c.setAttribute(QStringLiteral("uit"), text(a, "corectie_uit").trimmed());
        notificare.appendChild(c);
    }
    // One element for each goods row, in nrcrt order. With no rows the loop adds nothing.
    for (b.first(); !b.eof(); b.next()) {
        QDomElement e = element("bunuriTransportate");
        e.setAttribute(QStringLiteral("codScopOperatiune"), codScopXml(text(b, "codscopoperatiune"), tip));
        // Only the first four characters of the tariff code are written: "07020000" gives "0702".
        // An empty code leaves the attribute out.
        atributDacaExista(e, "codTarifar", text(b, "codtarifar").left(4));
        e.setAttribute(QStringLiteral("denumireMarfa"), text(b, "denumiremarfa").trimmed());
        e.setAttribute(QStringLiteral("cantitate"), numarXml(b.field(QStringLiteral("cantitate")).asFloat()));
        e.setAttribute(QStringLiteral("codUnitateMasura"), text(b, "codunitatemasura"));
        // The weights come from the row's total columns, so they are written as stored, with no
        // multiplication by the quantity.
        e.setAttribute(QStringLiteral("greutateNeta"), numarXml(b.field(QStringLiteral("totalgreutateneta")).asFloat()));
        e.setAttribute(QStringLiteral("greutateBruta"), numarXml(b.field(QStringLiteral("totalgreutatebruta")).asFloat()));
        e.setAttribute(QStringLiteral("valoareLeiFaraTva"),
                       numarXml(b.field(QStringLiteral("valoareleifaratva")).asFloat()));
        notificare.appendChild(e);
    }
    QDomElement partener = element("partenerComercial");
    partener.setAttribute(QStringLiteral("codTara"), text(a, "partener_codtara").trimmed());
    // A partner without a fiscal code is a person: the file names it "PF".
    const QString codPartener = text(a, "partener_cod").trimmed();
    // A stored "0" is treated like an empty code, so both give "PF".
    partener.setAttribute(QStringLiteral("cod"), codPartener.isEmpty() || codPartener == QLatin1String("0")
                                                     ? QStringLiteral("PF")
                                                     : codPartener);
    partener.setAttribute(QStringLiteral("denumire"), text(a, "partener_denumire").trimmed());
    notificare.appendChild(partener);
    QDomElement transport = element("dateTransport");
    transport.setAttribute(QStringLiteral("nrVehicul"), text(a, "nrvehicul"));
    atributDacaExista(transport, "nrRemorca1", text(a, "nrremorca1"));
    atributDacaExista(transport, "nrRemorca2", text(a, "nrremorca2"));
    transport.setAttribute(QStringLiteral("codTaraOrgTransport"), text(a, "codtaratransportator").trimmed());
    atributDacaExista(transport, "codOrgTransport", text(a, "codtransportator"));
    transport.setAttribute(QStringLiteral("denumireOrgTransport"), text(a, "denumiretransportator").trimmed());
    // The file takes dates as year-month-day, for example "2024-01-31", unlike the dd.mm.yyyy form
    // used in the windows.
    transport.setAttribute(QStringLiteral("dataTransport"),
                           a.field(QStringLiteral("datatransport")).asDate().toString(QStringLiteral("yyyy-MM-dd")));
    notificare.appendChild(transport);
    // The flags for the two ends are opposites as regards the border point, so codPtf can land on
    // one end only. The customs office is allowed at the start for operation 40 and at the end for
    // operation 50.
    capatTraseu(doc, notificare, "locStartTraseuRutier", a, QStringLiteral("locincarcare_"), esteIntrare(tip),
                tip == QLatin1String("40"));
    capatTraseu(doc, notificare, "locFinalTraseuRutier", a, QStringLiteral("locdescarcare_"), !esteIntrare(tip),
                tip == QLatin1String("50"));
    for (d.first(); !d.eof(); d.next()) {
        QDomElement e = element("documenteTransport");
        e.setAttribute(QStringLiteral("tipDocument"), text(d, "tipdocument"));
        atributDacaExista(e, "numarDocument", text(d, "numardocument"));
        e.setAttribute(QStringLiteral("dataDocument"),
                       d.field(QStringLiteral("datadocument")).asDate().toString(QStringLiteral("yyyy-MM-dd")));
        atributDacaExista(e, "observatii", text(d, "observatii"));
        notificare.appendChild(e);
    }
    // Each earlier notification must carry its UIT, written even when blank; the remarks and the
    // declarant's reference are optional.
    for (n.first(); !n.eof(); n.next()) {
        QDomElement e = element("notificareAnterioara");
        e.setAttribute(QStringLiteral("uit"), text(n, "uit").trimmed());
        atributDacaExista(e, "observatii", text(n, "observatii"));
        atributDacaExista(e, "refDeclarant", text(n, "referintadeclarant"));
        notificare.appendChild(e);
    }
    // An indent of -1 makes QDom add no whitespace or line breaks between elements.
    return doc.toString(-1);
}

} // namespace etransport

// Creates the file empty, or empties an existing one, to find out whether the folder can be
// written to before the real content is saved. Returns 1 on success; on failure it tells the user
// and returns -1, and the caller stops.
int TanafPrelRoTransportFM::creeazaFisierDeclaratie(const QString &cale)
{
    QFile f(cale);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        platform::ui::message(QStringLiteral("Eroare generare fisier XML pentru ETransport!\r\nFisierul nu a putut fi "
                                             "creat!\r\nVerificati daca aveti drepturi de creare fisiere in ")
                                  + cale,
                              QStringLiteral("eroare"), platform::ui::Icon::None);
        return -1;
    }
    f.close();
    return 1;
}

// Composes the XML, writes it to a file, then stores the same text in the declaration's mesaj_xml
// and reports the path. A failure to create or write the file returns early, so the row and
// ultimulFisier keep their earlier values.
void TanafPrelRoTransportFM::genereazaXMLDeclaratie(int id)
{
    platform::Database &bd = principalFM()->facturareDB;
    const QString companie = principalFM()->bazaCB->currentText();
    const QString xml = etransport::compuneXml(bd, id, companie);
    platform::Query a(bd);
    // These two names are needed only for the file name; the XML text is already complete.
    a.setSql(QStringLiteral("SELECT denumiretransportator, partener_denumire FROM rot_anaf_etransport WHERE id = :pid"));
    a.setParam(QStringLiteral("pid"), id);
    a.open();
    QString dosar = utilityFM()
                        ->citesteValoareCamp(QStringLiteral("edisetari"), QStringLiteral("valoaresetareedi"),
                                             QStringLiteral("idsetareedi"), QStringLiteral("5"))
                        .trimmed();
    // The folder comes from setting 5 of edisetari; when it is blank the program's current folder
    // is used.
    if (dosar.isEmpty())
        dosar = QDir::currentPath();
    // Names go into the file name without spaces and without the characters
    // a file name may not hold.
    auto nume = [](const QString &t) { return utilityFM()->curataNumeFisier(t).remove(QLatin1Char(' ')); };
    // The time down to the second keeps successive files of the same partner apart, as in
    // UBL_ETransport_Firma_Transportator_Partener_20240131154500.xml.
    const QString cale = QDir(dosar).filePath(
        QStringLiteral("UBL_ETransport_") + nume(companie) + QLatin1Char('_')
        + nume(a.field(QStringLiteral("denumiretransportator")).asString()) + QLatin1Char('_')
        + nume(a.field(QStringLiteral("partener_denumire")).asString()) + QLatin1Char('_')
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")) + QStringLiteral(".xml"));
    if (creeazaFisierDeclaratie(cale) < 0)
        return;
    QFile f(cale);
    // toUtf8 has to match the encoding announced in the XML header. A write result below zero
    // counts as failure, as does a file that cannot be opened again.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(xml.toUtf8()) < 0) {
        platform::ui::error(QStringLiteral("Fisierul ") + cale + QStringLiteral(" nu a putut fi scris.\r\n") + f.errorString());
        return;
    }
    f.close();
    platform::Query u(bd);
    u.setSql(QStringLiteral("UPDATE rot_anaf_etransport SET mesaj_xml = :pmesaj_xml WHERE id = :pid"));
    u.setParam(QStringLiteral("pmesaj_xml"), xml);
    u.setParam(QStringLiteral("pid"), id);
    u.exec();
    // Remembered only after both the file and the row have been written.
    ultimulFisier = cale;
    const QString mesaj = QStringLiteral("S-a generat fisierul ") + cale;
    platform::ui::ask({QStringLiteral("Succes"), mesaj, platform::ui::Icon::None, platform::ui::Ok, platform::ui::Ok});
    // The newest message goes on top, above those of earlier runs.
    rezultatGenerareMM->setPlainText(rezultatGenerareMM->toPlainText().isEmpty()
                                         ? mesaj
                                         : mesaj + QLatin1Char('\n') + rezultatGenerareMM->toPlainText());
}
