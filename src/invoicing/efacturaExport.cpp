/*
 * Turns stored invoices into UBL XML files and records each written file in a log table and in the
 * queue for the tax authority. scrieFacturaUBL drives one invoice: Context supplies the constants,
 * citesteDate collects and checks the data, a copy of the parsed template is filled and saved, and
 * the two database rows are then written or postponed. While a SesiuneExport lives, calls share
 * one Constante through g_sesiune, so the template, counties and payment codes are read once.
 * After planifica, invoice data is also read ahead and the rows recorded in batches; without a
 * session a call builds and drops its own Constante.
 */
#include "invoicing/efacturaExport.h"

#include "app/principal.h"
#include "common/utility.h"
#include "invoicing/calculTva.h"
#include "invoicing/efacturaUbl.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"

#include <QComboBox>
#include <QDateTime>
#include <QDomDocument>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QRegularExpression>

#include <memory>
#include <stdexcept>
#include <utility>
#include <unistd.h>

namespace efactura {

namespace {

platform::Database &bd()
{
    return principalFM()->facturareDB;
}

// A null that still carries the string type. It replaces the file text when a row is retried
// without its content.
QVariant textNul()
{
    return QVariant(QMetaType(QMetaType::QString));
}

// Faults of the template or of the output file leave as this exception, while an invoice refused
// for its data comes back from scrieFacturaUBL as a report line.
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

// Hundredths of an exact decimal text of the server.
qint64 baniText(const QString &text)
{
    // "12.34" gives 1234. Empty text converts to 0, so a missing amount, such as an invoice
    // without payments, counts as zero.
    return calcultva::bani(text.trimmed().toDouble());
}

// Upper case without diacritics, blanks folded.
QString simplu(const QString &text)
{
    // Decomposition splits a letter from its diacritic, and the loop then drops the combining
    // marks: "Iași" ends as "IASI". Without this step a precomposed letter would pass through
    // unchanged and the look-ups would miss it.
    QString t = text.normalized(QString::NormalizationForm_D);
    QString r;
    r.reserve(t.size());
    for (const QChar c : t)
        if (c.category() != QChar::Mark_NonSpacing)
            r += c;
    return r.toUpper().simplified();
}

// The constants of one export run.
struct Constante
{
    // Set by citesteConstante on its first call; later calls on the same object return at once.
    bool citit = false;
    QString codFirma;
    QString dosar;
    QString ip;
    QString calculator;
    QString utilizator;
    bool emitentNeplatitor = false;
    // The template, parsed once; each invoice fills a copy.
    bool areSablon = false;
    // Why the template could not be opened or parsed. Reading the constants does not fail because
    // of it; scrieFacturaUBL throws it when a file is really wanted.
    QString eroareSablon;
    QDomDocument sablon;
    // True once a tax scheme of the seller in the template carries the identifier "VAT".
    // citesteDate refuses invoices with lines subject to VAT when it is false.
    bool furnizorCuTva = false;
    // Problems of the seller's block, found once by pregatesteFurnizor. When not empty it is added
    // to the problems of each invoice checked, so no file is written in that run.
    QString eroareFurnizor;
    // Payment method -> (code, description); a method whose code has several
    // descriptions keeps the default.
    QHash<int, QPair<QString, QString>> coduriPlata;
    // County code or simplified name -> county code.
    QHash<QString, QString> judete;
    // The rows the run will export, in order, and where each invoice is
    // among them: the data of the following invoices is read with it.
    QList<RandFactura> plan;
    // Invoice id -> index in plan; for an id planned twice, the index of its first place.
    QHash<int, int> pozitiePlan;
    // The data of the invoices read last together: the rows of each invoice
    // and the list row each was read for.
    std::unique_ptr<platform::Query> lot;
    // Invoice id -> half-open range of rows in lot: {3, 5} means rows 3 and 4. The ranges are
    // meaningful for the current lot alone and are replaced together with it.
    QHash<int, QPair<int, int>> randuriLot;
    // The list row each range was read for. randuriFactura compares it with the row at hand, so
    // data read for other values is not reused.
    QHash<int, RandFactura> cereriLot;
    // Files written by a planned run whose log and queue rows are still to
    // be written, and their invoice numbers.
    struct Fisier
    {
        RandFactura rand;
        QString cif, denFirma, cale, text;
    };
    // Emptied by scrieRanduriAmanate: when 100 files have gathered, when a number comes up again,
    // on SesiuneExport::scrieRanduri and when the session ends.
    QList<Fisier> deScris;
    // Lets scrieFacturaUBL notice that a number is already waiting in deScris. Both are cleared
    // together.
    QSet<QString> numereDeScris;
};

void scrieRanduriAmanate(Constante &c);

// Null outside a session. The SesiuneExport that created the object owns it; nested sessions and
// Context just borrow it. There is no lock around it, so exports must stay on one thread.
Constante *g_sesiune = nullptr;

// Fills the county table with two keys per county, its code and its simplified name, so that both
// "CJ" and "Cluj" lead to "CJ". Keys must have the form simplu gives, because judetDin simplifies
// the text before looking it up.
void citesteJudete(Constante &c)
{
    platform::Query q(bd());
    q.setSql(QStringLiteral("SELECT codjudet, denjudet FROM judet"));
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const QString cod = q.field(QStringLiteral("codjudet")).asString().trimmed().toUpper();
        c.judete.insert(cod, cod);
        c.judete.insert(simplu(q.field(QStringLiteral("denjudet")).asString()), cod);
    }
    // judetDin strips the county prefixes but not "MUN." or "MUNICIPIUL", so these spellings need
    // keys of their own. Being inserted after the table's rows, they win over an equal key read
    // from it.
    c.judete.insert(QStringLiteral("MUNICIPIUL BUCURESTI"), QStringLiteral("B"));
    c.judete.insert(QStringLiteral("MUN. BUCURESTI"), QStringLiteral("B"));
    c.judete.insert(QStringLiteral("BUCURESTI"), QStringLiteral("B"));
}

// Finds the county code in free text, empty when the county is unknown. "RO-CJ" loses its prefix
// and gives "CJ"; "Jud. Cluj" becomes "JUD. CLUJ", then "CLUJ", and gives "CJ" through the name
// key.
QString judetDin(const Constante &c, const QString &text)
{
    QString t = simplu(text);
    if (t.startsWith(QLatin1String("RO-")))
        t = t.mid(3);
    // The blank at the end of each prefix belongs to the match: it keeps a name that merely starts
    // with the same letters from being cut.
    for (const char *prefix : {"JUDETUL ", "JUD. ", "JUD "})
        if (t.startsWith(QLatin1String(prefix)))
            t = t.mid(int(qstrlen(prefix))).trimmed();
    return c.judete.value(t);
}

QString sector(const QString &localitate, const QString &adresa)
{
    // Accepts SECT, SECTOR or SECTORUL, then an optional dot and blanks, then one digit from 1 to
    // 6: "Sect. 3" gives "SECTOR3". The closing word boundary rejects "SECTOR 12", which would
    // otherwise be taken for sector 1.
    static const QRegularExpression re(QStringLiteral("\\bSECT(?:OR(?:UL)?)?\\s*\\.?\\s*([1-6])\\b"));
    // The locality is searched before the address, so a sector named in both is taken from the
    // locality.
    for (const QString &t : {localitate, adresa}) {
        const QRegularExpressionMatch m = re.match(simplu(t));
        if (m.hasMatch())
            return QStringLiteral("SECTOR") + m.captured(1);
    }
    return QString();
}

// The seller's block of the template, checked and normalised once: the
// county as its code, a Bucharest locality as its sector, and a tax scheme
// without identifier named as the issuer's tax registration.
void pregatesteFurnizor(Constante &c)
{
    // A missing element gives a null element that can still be asked for children, so the chain
    // needs one check at its end. A template without the seller's party is left unchecked and
    // unchanged.
    QDomElement party = c.sablon.documentElement()
                            .firstChildElement(QStringLiteral("cac:AccountingSupplierParty"))
                            .firstChildElement(QStringLiteral("cac:Party"));
    if (party.isNull())
        return;
    // Replaces the whole content of an element. The element is passed by value, but a QDomElement
    // is a handle on the shared node, so the template itself changes. Removing the old children
    // first keeps the new text from being appended to the old one.
    auto text = [](QDomElement e, const QString &t) {
        while (e.hasChildNodes())
            e.removeChild(e.firstChild());
        e.appendChild(e.ownerDocument().createTextNode(t));
    };
    QDomElement adresa = party.firstChildElement(QStringLiteral("cac:PostalAddress"));
    const QString tara = adresa.firstChildElement(QStringLiteral("cac:Country"))
                             .firstChildElement(QStringLiteral("cbc:IdentificationCode"))
                             .text()
                             .trimmed();
    QDomElement strada = adresa.firstChildElement(QStringLiteral("cbc:StreetName"));
    QDomElement oras = adresa.firstChildElement(QStringLiteral("cbc:CityName"));
    QDomElement subdiviziune = adresa.firstChildElement(QStringLiteral("cbc:CountrySubentity"));
    const QString numeFurnizor =
        party.firstChildElement(QStringLiteral("cac:PartyLegalEntity")).firstChildElement(QStringLiteral("cbc:RegistrationName")).text();
    // Problems are gathered instead of stopping at the first, so one message tells everything
    // there is to correct.
    QStringList probleme;
    if (strada.text().trimmed().isEmpty())
        probleme << QStringLiteral("lipseste adresa (strada)");
    // The county is checked just for a Romanian seller whose template has the county element; a
    // missing element is not reported.
    if (tara == QLatin1String("RO") && !subdiviziune.isNull()) {
        const QString judet = judetDin(c, subdiviziune.text());
        if (judet.isEmpty()) {
            probleme << QStringLiteral("judetul \"") + subdiviziune.text() + QStringLiteral("\" nu este un cod de judet");
        } else {
            // Written back into the template, so the copies made for the invoices already carry
            // the code: "Cluj" becomes "RO-CJ". judetDin accepts this form too.
            text(subdiviziune, QStringLiteral("RO-") + judet);
            if (judet == QLatin1String("B")) {
                // For Bucharest the locality must be a sector. A city "Bucuresti" with a street
                // ending in "sector 3" turns the city element into "SECTOR3".
                const QString s = sector(oras.text(), strada.text());
                if (s.isEmpty())
                    probleme << QStringLiteral("localitatea din Bucuresti nu numeste sectorul (SECTOR1 ... SECTOR6)");
                else if (!oras.isNull())
                    text(oras, s);
            }
        }
    }
    // A seller may have several tax schemes. One without an identifier receives "TVA", which does
    // not set furnizorCuTva; an identifier "VAT" sets it; other identifiers are left as they are.
    for (QDomElement pts = party.firstChildElement(QStringLiteral("cac:PartyTaxScheme")); !pts.isNull();
         pts = pts.nextSiblingElement(QStringLiteral("cac:PartyTaxScheme"))) {
        QDomElement schema = pts.firstChildElement(QStringLiteral("cac:TaxScheme"));
        QDomElement id = schema.firstChildElement(QStringLiteral("cbc:ID"));
        if (id.isNull()) {
            id = c.sablon.createElement(QStringLiteral("cbc:ID"));
            id.appendChild(c.sablon.createTextNode(QStringLiteral("TVA")));
            schema.appendChild(id);
        } else if (id.text() == QLatin1String("VAT")) {
            c.furnizorCuTva = true;
        }
    }
    // Kept as text rather than thrown, because the constants also serve callers that write no
    // file, such as codJudetNormalizat.
    if (!probleme.isEmpty())
        c.eroareFurnizor = QStringLiteral("Emitentul ") + numeFurnizor + QStringLiteral(": ")
                           + probleme.join(QStringLiteral("; ")) + QStringLiteral(" (datele e-Factura ale firmei).");
}

void citesteConstante(Constante &c)
{
    if (c.citit)
        return;
    c.citit = true;
    c.codFirma = codFirma();
    c.ip = utilityFM()->citesteAdresaIpLocala();
    c.calculator = principalFM()->numeCalculator();
    c.utilizator = principalFM()->numeUtilizator;

    platform::Query q(bd());
    // Both settings come as subqueries of a SELECT without FROM, so there is one row even when a
    // setting is missing; its value is then null. The fields can therefore be read without testing
    // for an empty result.
    q.setSql(QStringLiteral(
        "SELECT (SELECT valoaresetareedi FROM edisetari WHERE idsetareedi = 4) AS dosar, "
        "(SELECT valoarecurenta FROM setaridiverse WHERE idsetaridiverse = 4) AS neplatitor"));
    q.open();
    c.dosar = q.field(QStringLiteral("dosar")).asString();
    c.emitentNeplatitor = q.field(QStringLiteral("neplatitor")).asInteger() == 1;

    // The codes of all payment methods in one read. MIN picks one description so that the subquery
    // gives one value, and the count tells whether it was the only one. COALESCE makes a null
    // description count as well, since COUNT skips nulls. The order by id puts a method's first
    // association first.
    q.setSql(QStringLiteral(
        "SELECT x.codmodplata, x.paymentmeanscode, "
        "(SELECT MIN(p.paymentmeanscodedescription) FROM xml_paymentmeanscode p "
        "WHERE p.paymentmeanscode = x.paymentmeanscode) AS descriere, "
        "(SELECT COUNT(DISTINCT COALESCE(p.paymentmeanscodedescription, '')) FROM xml_paymentmeanscode p "
        "WHERE p.paymentmeanscode = x.paymentmeanscode) AS descrieri "
        "FROM xml_paymentmeanscode_modplata x ORDER BY x.codmodplata, x.id"));
    q.open();
    QSet<int> vazute;
    for (q.first(); !q.eof(); q.next()) {
        const int mod = q.field(QStringLiteral("codmodplata")).asInteger();
        if (vazute.contains(mod))
            continue;
        // Marked as seen before the descriptions are counted: when the first association is
        // rejected for having several, a later one of the same method must not take its place.
        vazute.insert(mod);
        // The first association of the method; a code with several
        // descriptions makes the look-up fail, as a single look-up does.
        if (q.field(QStringLiteral("descrieri")).asInteger() <= 1)
            c.coduriPlata.insert(mod, {q.field(QStringLiteral("paymentmeanscode")).asString(),
                                       q.field(QStringLiteral("descriere")).asString()});
    }
    // The counties must be loaded before pregatesteFurnizor runs, because it looks up the seller's
    // county in them.
    citesteJudete(c);

    // A relative name, looked for in the working directory of the process and not in the export
    // folder. The company code in it selects the template of the current company.
    const QString sablon = QStringLiteral("UBI_Invoice_") + c.codFirma + QStringLiteral(".xml");
    QFile fs(sablon);
    if (!fs.open(QIODevice::ReadOnly)) {
        c.eroareSablon = QStringLiteral("Cannot open ") + sablon + QStringLiteral(": ") + fs.errorString();
        return;
    }
    QString eroare;
    if (!c.sablon.setContent(fs.readAll(), &eroare)) {
        c.eroareSablon = QStringLiteral("Cannot read ") + sablon + QStringLiteral(": ") + eroare;
        return;
    }
    c.areSablon = true;
    pregatesteFurnizor(c);
}

// The constants of the current run, or of a run of one invoice.
class Context
{
public:
    // Takes the session's constants when there is a session, otherwise creates its own.
    // citesteConstante runs in both cases and costs nothing once a session has been read.
    Context()
    {
        if (!g_sesiune) {
            m_propriu = std::make_unique<Constante>();
            m_c = m_propriu.get();
        } else {
            m_c = g_sesiune;
        }
        citesteConstante(*m_c);
    }
    Constante &operator*() { return *m_c; }
    Constante *operator->() { return m_c; }

private:
    // Set outside a session only; it frees the constants when the Context goes. Within a session
    // it stays empty and m_c points to the shared object.
    std::unique_ptr<Constante> m_propriu;
    Constante *m_c = nullptr;
};

} // namespace

// A session opened inside another joins it. Only the one that created the shared object has
// m_proprie set and releases it, so the outer session has to outlive the inner ones.
SesiuneExport::SesiuneExport()
{
    if (!g_sesiune) {
        g_sesiune = new Constante;
        m_proprie = true;
    }
}

// Announces the rows about to be exported. A plan that is not empty switches on both reading ahead
// in randuriFactura and postponing the log and queue rows in scrieFacturaUBL.
void SesiuneExport::planifica(const QList<RandFactura> &randuri)
{
    if (!g_sesiune)
        return;
    g_sesiune->plan = randuri;
    g_sesiune->pozitiePlan.clear();
    // Runs backwards because insert overwrites: for an invoice at positions 0 and 3, position 3 is
    // stored first and then replaced by 0, so the first place wins.
    for (int i = randuri.size() - 1; i >= 0; --i)
        g_sesiune->pozitiePlan.insert(randuri.at(i).idFactura, i);
}

// Writes the postponed rows without ending the session, for a caller that needs them in the
// database earlier. Unlike in the destructor, an exception reaches the caller.
void SesiuneExport::scrieRanduri()
{
    if (g_sesiune)
        scrieRanduriAmanate(*g_sesiune);
}

SesiuneExport::~SesiuneExport()
{
    if (m_proprie) {
        try {
            // The waiting rows live in the shared object, so they are written before it is
            // deleted. Nothing may escape from here, since an exception leaving a destructor ends
            // the program.
            scrieRanduriAmanate(*g_sesiune);
        } catch (...) {
            // Each row left had its own fall-back and warning.
        }
        delete g_sesiune;
        g_sesiune = nullptr;
    }
}

// Goes through Context for the county table, so outside a session one call reads all the
// constants, template included. Many calls in a row belong inside a SesiuneExport.
QString codJudetNormalizat(const QString &judet)
{
    Context c;
    return judetDin(*c, judet);
}

QString sectorBucuresti(const QString &localitate, const QString &adresa)
{
    return sector(localitate, adresa);
}

// Copies a list row into a plain value. A negative rand means the query's current record;
// otherwise the row is read by index, without moving the query's cursor.
RandFactura RandFactura::dinLista(const platform::Query &q, int rand)
{
    auto camp = [&](const QString &nume) {
        const int coloana = rand < 0 ? -1 : q.fieldIndex(nume);
        return coloana < 0 ? q.field(nume) : q.fieldAt(rand, coloana);
    };
    RandFactura r;
    r.idFactura = camp(QStringLiteral("idfactura")).asInteger();
    r.idDoc = camp(QStringLiteral("iddoc")).asInteger();
    r.nrFactura = camp(QStringLiteral("nrfactura")).asString();
    r.dataFactura = camp(QStringLiteral("datafactura")).asDate();
    r.dataScadenta = camp(QStringLiteral("datascadenta")).asDate();
    r.tipDoc = camp(QStringLiteral("tipdoc")).asString();
    r.ajunsa = camp(QStringLiteral("ajunsa")).asString();
    r.idFirma = camp(QStringLiteral("idfirma")).asInteger();
    r.codFiscal = camp(QStringLiteral("codfiscal")).asString();
    r.codValuta = camp(QStringLiteral("codvaluta")).asString();
    r.idEmiContBanca = camp(QStringLiteral("idemicontbanca")).asInteger();
    r.tvaLaIncasare = camp(QStringLiteral("tvalaincasare")).asInteger();
    // The stored net amount, VAT and total stay as text here. citesteDate converts them to
    // hundredths and compares them with the amounts recomputed from the lines.
    r.v5 = camp(QStringLiteral("v5")).asExactText();
    r.v6 = camp(QStringLiteral("v6")).asExactText();
    r.total = camp(QStringLiteral("total")).asExactText();
    return r;
}

// The company chosen in the main window, empty when its combo box does not exist. It becomes part
// of the template's name and of the names of the written files.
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
        // SELECT DISTINCT stands where one value is expected, so a code with several different
        // descriptions makes the statement fail, and the defaults above are returned.
        // citesteConstante reaches the same result for a whole run by counting the descriptions.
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

// Gives the UBL code of a unit of measure, and "EA" when the unit is unknown, has a blank code or
// the read fails. citesteDate applies the same default to units without a code.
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

// Tells whether anything on the document reverses something: a line that points to a reversed
// line, or one with a negative quantity. The lines are searched by document when idDoc is
// positive, by invoice otherwise.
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

// The lines of the invoice's document, or of the invoice when its document
// has none, with what the document shows of them and the invoice each
// reversal line reverses.
const char *const kSqlLinii =
    "SELECT 1 AS arelinie, r.pozfact, n.cod AS codprodus, r.denprodus, COALESCE(r.cantitate, 0) AS cantitate, "
    "COALESCE(u.xml_unitcode, '') AS xml_unitcode, COALESCE(r.cotatva, 0) AS cotatva, "
    "COALESCE(r.coeficient, 0) AS coeficient, r.cotatvacoef, COALESCE(r.taxareinversa, 0) AS taxareinversa, "
    "COALESCE(r.faratva, 0) AS faratva, COALESCE(r.idtiptva, 0) AS idtiptvalinie, COALESCE(r.pretfaratva, 0) AS pret, "
    "TRIM(COALESCE(ct.codtaric, '')) AS codtaric, "
    "CASE WHEN r.faratva = 1 THEN r.pretfaratva "
    "ELSE ROUND(r.pretfaratva / (1 + COALESCE(r.cotatva, 0) / 100), GREATEST(COALESCE(r.nrzecimalepu, 2), 2)) "
    "END AS pretnet, "
    "fs.nrfactura AS nrstorno, fs.datafactura AS datastorno "
    "FROM repereaviz r "
    "LEFT JOIN nomenclator n ON n.idreper = r.idreper "
    "LEFT JOIN coduritaric ct ON ct.idcodtaric = n.idcodtaric "
    "LEFT JOIN um u ON u.um = r.um "
    "LEFT JOIN repereaviz rs ON rs.idreperaviz = r.idreperavizstorno "
    "LEFT JOIN doc_factura dfs ON dfs.iddoc = rs.iddoc AND rs.idfactura IS NULL "
    "LEFT JOIN factura fs ON fs.idfactura = COALESCE(rs.idfactura, dfs.idfactura) "
    "WHERE r.iddoc = p.iddoc OR (r.idfactura = p.idfactura "
    "AND NOT EXISTS (SELECT 1 FROM repereaviz r2 WHERE r2.iddoc = p.iddoc))";

// The size up to which a long text is read with the rest of the invoice; a
// longer one is read in pieces, as every long text is.
int marimeBucata()
{
    // Values under 50 are replaced by 150: 49 gives 150, while 50 and 400 stay. citesteLot and
    // citesteDate must use this same limit, because the first leaves out the texts that the second
    // then fetches separately.
    const int marime = principalFM()->optiune182;
    return marime < 50 ? 150 : marime;
}

// For company F1, number 12 and buyer RO99, when cleaning changes nothing, the name is
// "UBI_invoice_F1_12_RO99.xml", or "UBI_invoice_F1_12_RETUR_RO99.xml" for a reversal. Exporting
// the same invoice again gives the same path and replaces the file.
QString caleFisier(const Constante &c, const RandFactura &r, bool retur)
{
    return c.dosar + QStringLiteral("/UBI_invoice_") + c.codFirma + QLatin1Char('_')
           + utilityFM()->curataNumeFisier(r.nrFactura) + (retur ? QStringLiteral("_RETUR") : QString())
           // The buyer's code is the partner's text: it is cleaned like the
           // number, so that a slash in it cannot lead the file elsewhere.
           + QLatin1Char('_') + utilityFM()->curataNumeFisier(r.codFiscal) + QStringLiteral(".xml");
}

// The buyer as the rules want it: county code, Bucharest sector, the VAT
// number only when there is one, a person without code under the code of
// thirteen zeros. Gives what is missing or too long, empty when nothing.
QString completeazaCumparator(const Constante &c, DateUbl &f, const QString &codFiscal, const QString &judet)
{
    QStringList probleme;
    // Reports a text that is too long and does not shorten it: for the name, 200 characters pass
    // and 201 are a problem.
    auto lungime = [&](const QString &camp, const QString &text, int maxim) {
        if (text.size() > maxim)
            probleme << camp + QStringLiteral(" are ") + QString::number(text.size())
                            + QStringLiteral(" caractere, cel mult ") + QString::number(maxim) + QStringLiteral(" sunt permise");
    };
    // A buyer without a country is treated as Romanian. citesteDate later chooses the VAT zone
    // from this value, so the default has to be set here first.
    f.codTara = f.codTara.trimmed().toUpper();
    if (f.codTara.isEmpty())
        f.codTara = QStringLiteral("RO");
    f.denFirma = f.denFirma.trimmed();
    f.adrFirma = f.adrFirma.trimmed();
    f.localitatea = f.localitatea.trimmed();
    if (f.denFirma.isEmpty())
        probleme << QStringLiteral("lipseste denumirea");
    lungime(QStringLiteral("denumirea"), f.denFirma, 200);
    if (f.adrFirma.isEmpty())
        probleme << QStringLiteral("lipseste adresa (strada)");
    lungime(QStringLiteral("adresa"), f.adrFirma, 150);
    if (f.codTara == QLatin1String("RO")) {
        f.codJudet = judetDin(c, judet);
        // When the county is empty or not recognised, a locality that mentions Bucharest still
        // settles it, and no county problem is reported.
        if (f.codJudet.isEmpty() && simplu(f.localitatea).contains(QLatin1String("BUCURESTI")))
            f.codJudet = QStringLiteral("B");
        if (judet.trimmed().isEmpty() && f.codJudet.isEmpty())
            probleme << QStringLiteral("lipseste judetul");
        else if (f.codJudet.isEmpty())
            probleme << QStringLiteral("judetul \"") + judet.trimmed() + QStringLiteral("\" nu este un judet cunoscut");
        if (f.codJudet == QLatin1String("B")) {
            const QString s = sector(f.localitatea, f.adrFirma);
            if (s.isEmpty())
                probleme << QStringLiteral("localitatea din Bucuresti nu numeste sectorul (SECTOR1 ... SECTOR6)");
            else
                f.localitatea = s;
        }
    } else {
        // The counties of other countries are not in the table, so the text is passed on as typed.
        f.codJudet = judet.trimmed();
    }
    // Measured after a Bucharest locality has been replaced by its sector, because the limit
    // applies to the text that is sent.
    lungime(QStringLiteral("localitatea"), f.localitatea, 50);

    QString cod = codFiscal;
    cod.remove(QLatin1Char(' '));
    cod = cod.toUpper();
    // The thirteen zeros stand in just for a Romanian buyer without a code; for a foreign buyer
    // without one the legal identifier stays empty.
    f.idLegal = cod.isEmpty() && f.codTara == QLatin1String("RO") ? QStringLiteral("0000000000000") : cod;
    f.idTva.clear();
    // Decides whether a code from another member state already has a country prefix. For Germany
    // "123456789" becomes "DE123456789" and "DE123456789" stays; for Greece "123456789" becomes
    // "EL123456789".
    const bool prefixTara = cod.size() > 2 && cod.at(0).isLetter() && cod.at(1).isLetter();
    if (f.codTara == QLatin1String("RO")) {
        // The RO prefix is what marks a Romanian buyer as registered for VAT. A bare number is
        // kept as legal identifier, and the VAT number stays empty.
        if (cod.startsWith(QLatin1String("RO")))
            f.idTva = cod;
    } else if (calcultva::taraUE(f.codTara) && !cod.isEmpty()) {
        // A number of another member state is a VAT number, with its
        // country's prefix (Greece writes EL).
        f.idTva = prefixTara ? cod : (f.codTara == QLatin1String("GR") ? QStringLiteral("EL") : f.codTara) + cod;
    }
    if (probleme.isEmpty())
        return QString();
    return QStringLiteral("Cumparatorul ") + (f.denFirma.isEmpty() ? cod : f.denFirma) + QStringLiteral(": ")
           + probleme.join(QStringLiteral("; ")) + QLatin1Char('.');
}

// The invoices read in one statement when a run has planned its rows.
constexpr int kFacturiPeLot = 100;

// The same exclusions scrieFacturaUBL begins with, cancelled, proforma and offer. Keep the two in
// step: an invoice let through here but refused there would be read for nothing.
bool exportabila(const RandFactura &r)
{
    return r.ajunsa != QLatin1String("A") && r.tipDoc != QLatin1String("FP") && r.tipDoc != QLatin1String("OF");
}

// The list row's values the invoice's data is read with.
bool aceeasiCerere(const RandFactura &a, const RandFactura &b)
{
    // Compares the values citesteLot puts into its request; of the date only the year, because the
    // acceptance check uses no more. A value added to the request must be added here, or stale
    // data would be reused.
    return a.idFactura == b.idFactura && a.idDoc == b.idDoc && a.idFirma == b.idFirma
           && a.idEmiContBanca == b.idEmiContBanca && a.nrFactura == b.nrFactura && a.codFiscal == b.codFiscal
           && a.dataFactura.year() == b.dataFactura.year();
}

// Reads the data of the given invoices in one statement: per invoice its
// header columns on each of its lines (one row without lines when it has
// none), in the order given, the lines by their position.
void citesteLot(Constante &c, const QList<RandFactura> &facturi)
{
    QJsonArray cereri;
    for (int i = 0; i < facturi.size(); ++i) {
        const RandFactura &r = facturi.at(i);
        // Without blanks, as scrieFacturaUBL stores the code in the queue, so that the acceptance
        // check finds the earlier row.
        QString cif = r.codFiscal;
        cif.remove(QLatin1Char(' '));
        // ord is the index in facturi and leads the result rows back to their invoice. an is a
        // LIKE pattern for the year, "%2024%" for an invoice of 2024.
        cereri.append(QJsonObject{
            {QStringLiteral("ord"), i},
            {QStringLiteral("idfactura"), r.idFactura},
            {QStringLiteral("iddoc"), r.idDoc},
            {QStringLiteral("idfirma"), r.idFirma},
            {QStringLiteral("idemicontbanca"), r.idEmiContBanca},
            {QStringLiteral("nrfactura"), r.nrFactura},
            {QStringLiteral("cif"), cif},
            {QStringLiteral("an"), QString(QLatin1Char('%')
                                           + QString::number(r.dataFactura.year()).rightJustified(4, QLatin1Char('0'))
                                           + QLatin1Char('%'))},
        });
    }
    auto q = std::make_unique<platform::Query>(bd());
    // Both lateral joins are LEFT JOINs on true, and the header part starts from a one-row select.
    // A request therefore gives at least one row even when the partner, the totals or the lines
    // are missing; arelinie is null when there are no lines. The line query refers to p, so it
    // works only inside this statement.
    q->setSql(QStringLiteral(
        "SELECT p.ord AS ordinelot, h.*, l.* FROM json_to_recordset(CAST(:pfacturi AS json)) AS p(ord integer, "
        "idfactura integer, iddoc integer, idfirma integer, idemicontbanca integer, nrfactura text, cif text, an text) "
        "LEFT JOIN LATERAL (SELECT f.denfirma, f.codfiscal, f.adrfirma, f.localitatea, f.codjudet, f.codtara, "
        "e.nrcont, b.denbanca, fa.codmodplata, COALESCE(fa.idtiptva, 0) AS idtiptva, "
        "CASE WHEN LENGTH(fa.altedate) <= :pmarime THEN fa.altedate END AS altedate, "
        "COALESCE(LENGTH(fa.altedate), 0) AS laltedate, "
        "CASE WHEN LENGTH(fa.obs) <= :pmarime THEN fa.obs END AS obs, COALESCE(LENGTH(fa.obs), 0) AS lobs, "
        "CASE WHEN LENGTH(d.obsnir) <= :pmarime THEN d.obsnir END AS obsnir, "
        "COALESCE(LENGTH(d.obsnir), 0) AS lobsnir, "
        // The accepted-invoice check (esteFacturaTrimisaANAF).
        "(SELECT COUNT(*) FROM anaf_efactura WHERE nr_factura = p.nrfactura AND cif_beneficiar = p.cif "
        "AND data_factura LIKE p.an AND executionstatus = '0' AND UPPER(stare) = 'OK') AS acceptata, "
        // Paid when it was issued.
        "(SELECT SUM(fp.valoareplatafp) FROM factura_plati fp JOIN plati pl ON pl.idplata = fp.idplata "
        "WHERE fp.idfactura = p.idfactura AND pl.datadocplata <= fa.datafactura) AS platit, "
        // The first delivery note an invoice of notes invoices.
        "(SELECT da.nrdoc FROM doc_factura df JOIN doc da ON da.iddoc = df.iddocaviz "
        "WHERE df.idfactura = p.idfactura ORDER BY da.iddoc LIMIT 1) AS nraviz, "
        "CASE WHEN UPPER(t.codvalutaechivalent) = 'RON' AND t.v8 IS NOT NULL THEN t.v8 "
        "ELSE ROUND(t.v6 * COALESCE(NULLIF(fa.rataschimb, 0), 1), 2) END AS tvaron "
        "FROM (SELECT 1) AS unu "
        "LEFT JOIN firma f ON f.idfirma = p.idfirma "
        "LEFT JOIN emicontbanca e ON e.idemicontbanca = p.idemicontbanca "
        "LEFT JOIN banca b ON b.idbanca = e.idbanca "
        "LEFT JOIN factura fa ON fa.idfactura = p.idfactura "
        "LEFT JOIN totaluri t ON t.idfactura = p.idfactura "
        "LEFT JOIN doc d ON d.iddoc = p.iddoc) h ON true "
        "LEFT JOIN LATERAL (")
              + QString::fromLatin1(kSqlLinii) + QStringLiteral(") l ON true ORDER BY p.ord, l.pozfact"));
    // The whole batch travels as one JSON parameter, so the statement's text is the same for one
    // invoice and for a hundred.
    q->setParam(QStringLiteral("pfacturi"), QString::fromUtf8(QJsonDocument(cereri).toJson(QJsonDocument::Compact)));
    // A text longer than this comes back null with just its length, and citesteDate fetches it in
    // pieces.
    q->setParam(QStringLiteral("pmarime"), marimeBucata());
    q->open();
    // The previous batch is replaced only after the new statement has opened; if that throws, the
    // old rows and their ranges still match each other.
    c.lot = std::move(q);
    c.randuriLot.clear();
    c.cereriLot.clear();
    const int coloana = c.lot->fieldIndex(QStringLiteral("ordinelot"));
    // Relies on the order by p.ord, which keeps the rows of an invoice together. Ordinals 0, 0, 0,
    // 1, 2, 2 give the ranges {0, 3}, {3, 4} and {4, 6}.
    for (int rand = 0; rand < c.lot->recordCount();) {
        const int ord = c.lot->valueAt(rand, coloana).toInt();
        int sfarsit = rand + 1;
        while (sfarsit < c.lot->recordCount() && c.lot->valueAt(sfarsit, coloana).toInt() == ord)
            ++sfarsit;
        const RandFactura &r = facturi.at(ord);
        c.randuriLot.insert(r.idFactura, {rand, sfarsit});
        c.cereriLot.insert(r.idFactura, r);
        rand = sfarsit;
    }
}

// The rows of the invoice's data: read with the invoices planned after it
// when the run planned it, alone otherwise.
QPair<int, int> randuriFactura(Constante &c, const RandFactura &r)
{
    // Data read ahead serves only the same request: if the list row has changed its partner,
    // number or document since then, the invoice is read again.
    const auto gasit = c.randuriLot.constFind(r.idFactura);
    if (gasit != c.randuriLot.constEnd() && aceeasiCerere(c.cereriLot.value(r.idFactura), r))
        return *gasit;
    // The invoice asked for goes first, whether or not it is in the plan, so the range looked up
    // at the end exists.
    QList<RandFactura> facturi{r};
    QSet<int> incluse{r.idFactura};
    const int pozitie = c.pozitiePlan.value(r.idFactura, -1);
    if (pozitie >= 0 && aceeasiCerere(c.plan.at(pozitie), r)) {
        // Looks forward only. With 250 different exportable invoices taken in order, the reads
        // happen at positions 0, 100 and 200. Repeated ids are skipped because randuriLot keeps
        // one range per invoice.
        for (int i = pozitie + 1; i < c.plan.size() && facturi.size() < kFacturiPeLot; ++i) {
            const RandFactura &urm = c.plan.at(i);
            if (exportabila(urm) && !incluse.contains(urm.idFactura)) {
                facturi << urm;
                incluse.insert(urm.idFactura);
            }
        }
    }
    citesteLot(c, facturi);
    return c.randuriLot.value(r.idFactura);
}

// Collects all the data of one invoice: header, cleaned buyer, lines, computed amounts and
// references. Any of the three pointers may be null; without eroare the final checks are skipped
// and the data is returned as it is. Database errors pass through to the caller.
DateUbl citesteDate(Constante &c, const RandFactura &r, bool *retur, bool *acceptata, QString *eroare)
{
    DateUbl f;
    f.nrFactura = r.nrFactura;
    f.dataFactura = r.dataFactura;
    f.dataScadenta = r.dataScadenta;
    f.tvaLaIncasare = r.tvaLaIncasare;
    f.codValuta = r.codValuta;

    const QPair<int, int> randuri = randuriFactura(c, r);
    // A reference into the current batch. It would dangle after another citesteLot, so no further
    // invoice may be requested while it is in use.
    platform::Query &q = *c.lot;
    const int primul = randuri.first;
    const int sfarsit = randuri.second;
    // The header columns repeat on each row of the invoice, so its first row is enough for them.
    q.setRecNo(primul);
    if (acceptata)
        *acceptata = principalFM()->optiune188 == 0 && q.field(QStringLiteral("acceptata")).asInteger() > 0;
    // A method without a usable code leaves the payment fields of DateUbl at their initial values.
    const auto plata = c.coduriPlata.constFind(q.field(QStringLiteral("codmodplata")).asInteger());
    if (plata != c.coduriPlata.constEnd()) {
        f.codPlata = plata->first;
        f.descrierePlata = plata->second;
    }
    f.idTipTva = q.field(QStringLiteral("idtiptva")).asInteger();
    f.denFirma = q.field(QStringLiteral("denfirma")).asString();
    f.adrFirma = q.field(QStringLiteral("adrfirma")).asString();
    f.localitatea = q.field(QStringLiteral("localitatea")).asString();
    f.codTara = q.field(QStringLiteral("codtara")).asString();
    f.nrCont = q.field(QStringLiteral("nrcont")).asString();
    f.denBanca = q.field(QStringLiteral("denbanca")).asString();
    // The VAT in lei: the stored equivalent when its currency is RON, otherwise the VAT times the
    // exchange rate. A VAT of 10.00 at a rate of 4.97 gives 49.70; a missing or zero rate counts
    // as 1.
    f.tvaInRon = textExact(q, QStringLiteral("tvaron"));
    // Works on the fields just copied and rewrites them, so it has to follow the raw reads above
    // and precede the choice of the VAT zone below.
    const QString problemaCumparator = completeazaCumparator(c, f, q.field(QStringLiteral("codfiscal")).asString(),
                                                             q.field(QStringLiteral("codjudet")).asString());

    const QString idFactura = QString::number(r.idFactura);
    // Reads a text from the batch when it fits the limit, otherwise from its table in pieces. The
    // length column must be named "l" plus the column's name, as "lobs" for "obs".
    auto textLung = [&](const QString &camp, const QString &tabela, const QString &cheie, const QString &valoare) {
        if (q.field(QStringLiteral("l") + camp).asInteger() <= marimeBucata())
            return q.field(camp).asString();
        return utilityFM()->citesteCampTextPeBucati(tabela, camp, cheie, valoare);
    };
    f.alteDate = textLung(QStringLiteral("altedate"), QStringLiteral("factura"), QStringLiteral("idfactura"), idFactura);
    // An FM invoice takes its remarks from the invoice row and names the first delivery note;
    // other types take them from their document, if they have one.
    if (r.tipDoc == QLatin1String("FM")) {
        f.observatii = textLung(QStringLiteral("obs"), QStringLiteral("factura"), QStringLiteral("idfactura"), idFactura);
        f.avizExpeditie = q.field(QStringLiteral("nraviz")).asString().trimmed();
    }
    else if (r.idDoc > 0)
        f.observatii =
            textLung(QStringLiteral("obsnir"), QStringLiteral("doc"), QStringLiteral("iddoc"), QString::number(r.idDoc));

    // The lines' amounts and the totals come from the invoice's one VAT
    // computation, run on the stored lines.
    // A mode that takes the VAT out is kept on the lines (the invoice row
    // keeps none for "Neplatitor de TVA").
    for (int i = primul; i < sfarsit && f.idTipTva <= 0; ++i)
        f.idTipTva = q.fieldAt(i, q.fieldIndex(QStringLiteral("idtiptvalinie"))).asInteger();
    calcultva::Regim regim;
    regim.idTipTva = f.idTipTva;
    regim.emitentNeplatitor = c.emitentNeplatitor;
    regim.zona = f.codTara == QLatin1String("RO") ? calcultva::ZonaCumparator::Romania
                 : calcultva::taraUE(f.codTara)   ? calcultva::ZonaCumparator::UniuneaEuropeana
                                                  : calcultva::ZonaCumparator::InAfaraUE;
    QList<calcultva::Linie> linii;
    bool storno = false;
    for (int i = primul; i < sfarsit; ++i) {
        q.setRecNo(i);
        // The single row of an invoice without lines is passed over, otherwise an empty line would
        // appear in the document.
        if (q.field(QStringLiteral("arelinie")).isNull())
            continue;
        LinieUbl l;
        l.codProdus = q.field(QStringLiteral("codprodus")).asString();
        l.denProdus = q.field(QStringLiteral("denprodus")).asString();
        l.cantitate = textExact(q, QStringLiteral("cantitate"));
        l.codUm = q.field(QStringLiteral("xml_unitcode")).asString();
        if (l.codUm.trimmed().isEmpty())
            l.codUm = QStringLiteral("EA");
        // The unit price without VAT as shown in the document. A stored price of 119 that includes
        // 19% gives 119 / 1.19 = 100.00; a price already without VAT is taken as it is.
        l.pretFaraTva = textExact(q, QStringLiteral("pretnet"));
        l.coeficient = q.field(QStringLiteral("coeficient")).asFloat();
        l.codTaric = q.field(QStringLiteral("codtaric")).asString();
        f.linii << l;

        calcultva::Linie v;
        v.cantitate = l.cantitate.toDouble();
        // The computation receives the stored price and its flag instead of the rounded net price
        // above, so the rounding of the unit price does not enter the line's amount.
        v.pret = textExact(q, QStringLiteral("pret")).toDouble();
        v.faraTva = q.field(QStringLiteral("faratva")).asInteger() == 1;
        v.cota = textExact(q, QStringLiteral("cotatva")).toDouble();
        v.coeficient = l.coeficient;
        v.cotaCoeficient = textExact(q, QStringLiteral("cotatvacoef")).toDouble();
        v.taxareInversa = q.field(QStringLiteral("taxareinversa")).asInteger() == 1;
        linii << v;

        const QString nrStorno = q.field(QStringLiteral("nrstorno")).asString();
        // One reversal line, by quantity or by reference, is enough to mark the whole invoice as a
        // return, which puts "_RETUR" in the file's name.
        storno = storno || v.cantitate < 0 || !nrStorno.isEmpty();
        if (!nrStorno.isEmpty()) {
            const QPair<QString, QDate> ref{nrStorno, q.field(QStringLiteral("datastorno")).asDate()};
            // Several lines may reverse the same invoice; it is referred to once.
            if (!f.referinte.contains(ref))
                f.referinte << ref;
        }
    }
    if (retur)
        *retur = storno;

    const calcultva::Rezultat valori = calcultva::calculeaza(linii, regim);
    // Entry i of the result belongs to line i: the loop above appends to f.linii and linii
    // together, and a skipped row is added to neither.
    for (int i = 0; i < f.linii.size(); ++i) {
        LinieUbl &l = f.linii[i];
        const calcultva::LinieCalculata &v = valori.linii.at(i);
        l.valoare = v.linie.net;
        l.categorie = v.linie.categorie;
        l.cota = v.linie.cota;
        l.valoareCoeficient = v.coeficient.net;
        l.categorieCoeficient = v.coeficient.categorie;
        l.cotaCoeficient = v.coeficient.cota;
    }
    f.subtotaluri = valori.subtotaluri;
    f.baza = valori.baza;
    f.tva = valori.tva;
    f.total = valori.total();
    // "Not subject to VAT" names no VAT number of the buyer either.
    for (const calcultva::Subtotal &s : f.subtotaluri)
        if (s.categorie == calcultva::Categorie::O)
            f.idTva.clear();
    // Keeps the paid amount between zero and the total: 120.00 paid on a total of 100.00 counts as
    // 100.00, and on a reversal with a negative total it is 0.
    f.platit = qBound<qint64>(0, baniText(textExact(q, QStringLiteral("platit"))), f.total > 0 ? f.total : 0);

    // All problems are gathered into one text; an empty result means that the invoice may be
    // exported.
    if (eroare) {
        QStringList probleme;
        if (!c.eroareFurnizor.isEmpty())
            probleme << c.eroareFurnizor;
        if (!problemaCumparator.isEmpty())
            probleme << problemaCumparator;
        // The stored totals are those printed: a document with other amounts
        // is not sent.
        if (f.baza != baniText(r.v5) || f.tva != baniText(r.v6) || f.total != baniText(r.total))
            probleme << QStringLiteral("Totalurile salvate ale facturii (") + r.v5 + QStringLiteral(" + ") + r.v6
                            + QStringLiteral(") nu corespund liniilor ei (") + calcultva::textBani(f.baza)
                            + QStringLiteral(" + ") + calcultva::textBani(f.tva) + QStringLiteral(").");
        bool areO = false;
        bool altele = false;
        bool cuTva = false;
        bool areK = false;
        for (const calcultva::Subtotal &s : f.subtotaluri) {
            areO = areO || s.categorie == calcultva::Categorie::O;
            altele = altele || s.categorie != calcultva::Categorie::O;
            areK = areK || s.categorie == calcultva::Categorie::K;
        }
        // Any category other than O needs the seller's VAT number, so an invoice made up of O
        // lines alone passes without it.
        cuTva = altele;
        if (areO && altele)
            probleme << QStringLiteral("Liniile fara TVA ale unei operatiuni in afara sferei TVA nu pot sta pe aceeasi "
                                       "factura cu linii cu TVA.");
        // Left out when the seller's block already has a problem of its own, since that is
        // reported first.
        if (cuTva && !c.furnizorCuTva && c.eroareFurnizor.isEmpty())
            probleme << QStringLiteral("Emitentul nu are cod de TVA (RO) in datele e-Factura ale firmei, dar factura "
                                       "are linii supuse TVA.");
        if (areK && f.idTva.isEmpty())
            probleme << QStringLiteral("Cumparatorul ") + f.denFirma
                            + QStringLiteral(": lipseste codul de TVA, necesar unei livrari intracomunitare.");
        // Payment by credit transfer names the account paid into.
        if ((f.codPlata == QLatin1String("30") || f.codPlata == QLatin1String("58")) && f.nrCont.trimmed().isEmpty())
            probleme << QStringLiteral("Plata prin transfer bancar fara contul IBAN al emitentului pe factura.");
        // One note is added to those of note(f) before comparing with the limit: 19 pass as 20,
        // while 20 count as 21 and are refused.
        const int nrNote = note(f).size() + 1;
        if (nrNote > 20)
            probleme << QStringLiteral("Observatiile si alte datele facturii sunt prea lungi: ") + QString::number(nrNote)
                            + QStringLiteral(" note, cel mult 20 sunt permise.");
        *eroare = probleme.join(QLatin1Char(' '));
    }
    return f;
}

// The log row and the queue row of a file in one statement: false, with
// nothing written, when it fails, and the caller then writes them one by one
// with their own fall-backs.
bool scrieLogSiCoada(const Constante &c, const RandFactura &r, const QString &cif, const QString &denFirma,
                     const QString &cale, const QString &text)
{
    platform::Query q(bd());
    // PostgreSQL runs the data-changing WITH parts even though nothing selects from them, and the
    // three changes succeed or fail together. The parts see the same snapshot, so the UPDATE does
    // not retire the row being queued.
    q.setSql(QStringLiteral(
        "WITH jurnal AS (INSERT INTO logedixml (idfactura, tipdoc, numefisier, fisier, ip, computername, username) "
        "VALUES (:pidfactura, :ptipdoc, :pfilename, :pfile_content, :pip, :pcomputername, :pusername)), "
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
    // The date is stored as ISO text, so the acceptance check can find its year with LIKE.
    q.setParam(QStringLiteral("pdata_factura"), r.dataFactura.toString(QStringLiteral("yyyy-MM-dd")));
    q.setParam(QStringLiteral("pcif_beneficiar"), cif);
    q.setParam(QStringLiteral("pden_beneficiar"), denFirma);
    q.setParam(QStringLiteral("pfilename"), cale);
    q.setParam(QStringLiteral("pfile_content"), text);
    q.setParam(QStringLiteral("pip"), c.ip);
    q.setParam(QStringLiteral("pcomputername"), c.calculator);
    q.setParam(QStringLiteral("pusername"), c.utilizator);
    try {
        q.exec();
        return true;
    } catch (const platform::DbError &) {
        return false;
    }
}

// Writes the log row alone. If that fails, it tries once more without the file's text, so that the
// export at least leaves its name; a second failure shows a warning and does not stop the run.
void scrieLog(const Constante &c, const RandFactura &r, const QString &cale, const QString &text)
{
    platform::Query q(bd());
    q.setSql(QStringLiteral("INSERT INTO logedixml (idfactura, tipdoc, numefisier, fisier, ip, computername, username) "
                            "VALUES (:pidfactura, :ptipdoc, :pnumefisier, :pfisier, :pip, :pcomputername, :pusername)"));
    q.setParam(QStringLiteral("pidfactura"), r.idFactura);
    q.setParam(QStringLiteral("ptipdoc"), r.tipDoc);
    q.setParam(QStringLiteral("pnumefisier"), cale);
    q.setParam(QStringLiteral("pfisier"), text);
    q.setParam(QStringLiteral("pip"), c.ip);
    q.setParam(QStringLiteral("pcomputername"), c.calculator);
    q.setParam(QStringLiteral("pusername"), c.utilizator);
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

void scrieInCoada(const Constante &c, const RandFactura &r, const QString &cif, const QString &denFirma,
                  const QString &cale, const QString &text)
{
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
        q.setParam(QStringLiteral("pden_beneficiar"), denFirma);
        q.setParam(QStringLiteral("pfilename"), cale);
        q.setParam(QStringLiteral("pip"), c.ip);
        q.setParam(QStringLiteral("pcomputername"), c.calculator);
        q.setParam(QStringLiteral("pusername"), c.utilizator);
        q.setParam(QStringLiteral("pfile_content"), text);
        try {
            q.exec();
        } catch (const platform::DbError &prima) {
            // The other parameters stay bound, and just the content becomes null. The warning
            // follows a successful retry, because the queued row has no text to send and the user
            // must upload the file; a second failure goes to the outer handler.
            q.setParam(QStringLiteral("pfile_content"), textNul());
            q.exec();
            avertizare(QStringLiteral("Factura cu numarul ") + r.nrFactura
                       + QStringLiteral(" nu a putut fi exportata pentru trimitere catre ANAF!\r\n\r\n"
                                        "Fisierul XML a fost generat. Acesta trebuie incarcat pe site-ul ANAF manual!")
                       + QStringLiteral("\r\n\r\nMarimea fisierului este ") + QString::number(text.size())
                       + QStringLiteral("\r\n\r\n") + prima.message());
        }
    } catch (const platform::DbError &e) {
        avertizare(QStringLiteral("Eroare salvare in ANAF_EFACTURA!\r\n") + e.message());
    }
}


// Tries the single statement first. After its failure nothing has been written, so the separate
// statements cannot duplicate a row.
void scrieRanduri(const Constante &c, const RandFactura &r, const QString &cif, const QString &denFirma,
                  const QString &cale, const QString &text)
{
    if (!scrieLogSiCoada(c, r, cif, denFirma, cale, text)) {
        scrieLog(c, r, cale, text);
        scrieInCoada(c, r, cif, denFirma, cale, text);
    }
}

// The log and queue rows of the files written so far by a planned run, in
// one statement; when it fails, each file's rows one by one with their
// fall-backs.
void scrieRanduriAmanate(Constante &c)
{
    if (c.deScris.isEmpty())
        return;
    // The list is emptied before anything is written, so an exception on the way cannot make a
    // later call write the same files twice.
    const QList<Constante::Fisier> fisiere = std::exchange(c.deScris, {});
    c.numereDeScris.clear();
    QJsonArray randuri;
    for (int i = 0; i < fisiere.size(); ++i) {
        const Constante::Fisier &f = fisiere.at(i);
        randuri.append(QJsonObject{
            {QStringLiteral("ord"), i},
            {QStringLiteral("idfactura"), f.rand.idFactura},
            {QStringLiteral("tipdoc"), f.rand.tipDoc},
            {QStringLiteral("iddoc"), f.rand.idDoc},
            {QStringLiteral("nr_factura"), f.rand.nrFactura},
            {QStringLiteral("data_factura"), f.rand.dataFactura.toString(QStringLiteral("yyyy-MM-dd"))},
            {QStringLiteral("cif"), f.cif},
            {QStringLiteral("den"), f.denFirma},
            {QStringLiteral("cale"), f.cale},
            {QStringLiteral("text"), f.text},
        });
    }
    platform::Query q(bd());
    // The UPDATE does not see the rows this statement inserts. Two files with the same number in
    // one batch would both stay unprocessed in the queue, which is why scrieFacturaUBL writes out
    // the waiting rows before adding a repeated number.
    q.setSql(QStringLiteral(
        "WITH v AS (SELECT * FROM json_to_recordset(CAST(:pfisiere AS json)) AS x(ord integer, idfactura integer, "
        "tipdoc text, iddoc integer, nr_factura text, data_factura text, cif text, den text, cale text, text text)), "
        "jurnal AS (INSERT INTO logedixml (idfactura, tipdoc, numefisier, fisier, ip, computername, username) "
        "SELECT idfactura, tipdoc, cale, text, :pip, :pcomputername, :pusername FROM v ORDER BY ord), "
        "retrase AS (UPDATE anaf_efactura SET executionstatus = '-1' "
        "WHERE nr_factura IN (SELECT nr_factura FROM v) AND executionstatus IS NULL) "
        "INSERT INTO anaf_efactura (iddoc, idfactura, nr_factura, data_factura, cif_beneficiar, den_beneficiar, "
        "filename, file_content, ip, computername, username) SELECT iddoc, idfactura, nr_factura, data_factura, cif, "
        "den, cale, text, :pip, :pcomputername, :pusername FROM v ORDER BY ord"));
    q.setParam(QStringLiteral("pfisiere"), QString::fromUtf8(QJsonDocument(randuri).toJson(QJsonDocument::Compact)));
    q.setParam(QStringLiteral("pip"), c.ip);
    q.setParam(QStringLiteral("pcomputername"), c.calculator);
    q.setParam(QStringLiteral("pusername"), c.utilizator);
    try {
        q.exec();
        return;
    } catch (const platform::DbError &) {
    }
    for (const Constante::Fisier &f : fisiere)
        scrieRanduri(c, f.rand, f.cif, f.denFirma, f.cale, f.text);
}

} // namespace

// Gives the data without writing anything and without requiring a usable template. Cancelled
// invoices, proformas and offers are not refused here; that is done in scrieFacturaUBL.
DateUbl citesteDateUbl(const RandFactura &r, QString *eroare)
{
    Context c;
    return citesteDate(*c, r, nullptr, nullptr, eroare);
}

// Exports one invoice and returns its line for the report, "- " and the path, or the reason for
// the refusal. Faults of the template or the file are thrown as std::runtime_error, and database
// errors while reading also pass through.
QString scrieFacturaUBL(const RandFactura &r)
{
    // These refusals come before Context, so they cost no database read.
    if (r.ajunsa == QLatin1String("A"))
        return QStringLiteral("- Factura ") + r.nrFactura + QStringLiteral(" este ANULATA. Nu a fost exportata pentru ANAF!");
    // A proforma or an offer is not an invoice: sent, it would be registered as one.
    if (r.tipDoc == QLatin1String("FP"))
        return QStringLiteral("- Factura ") + r.nrFactura
               + QStringLiteral(" este PROFORMA. Nu se exporta pentru ANAF!");
    if (r.tipDoc == QLatin1String("OF"))
        return QStringLiteral("- Oferta ") + r.nrFactura + QStringLiteral(" nu este factura. Nu se exporta pentru ANAF!");

    Context c;
    if (!c->areSablon)
        eroareFisier(c->eroareSablon);
    // A root without child elements has nothing to fill in, although it was parsed without error.
    if (c->sablon.documentElement().firstChildElement().isNull())
        return QStringLiteral("Document configurat incorect!");

    bool retur = false;
    bool acceptata = false;
    QString eroare;
    const DateUbl date = citesteDate(*c, r, &retur, &acceptata, &eroare);
    // An invoice the tax authority has accepted is never queued again: a
    // second upload would register it twice.
    if (acceptata)
        return QStringLiteral("- Factura ") + r.nrFactura
               + QStringLiteral(" a fost deja acceptata de ANAF. Nu a fost exportata din nou!");
    if (!eroare.isEmpty())
        return QStringLiteral("- Factura ") + r.nrFactura + QStringLiteral(" nu a fost exportata pentru ANAF! ") + eroare;

    // A deep copy: filling the shared template directly would leave this invoice's data in the
    // following ones.
    QDomDocument document = c->sablon.cloneNode(true).toDocument();
    completeazaDocument(document, date);

    const QString cale = caleFisier(*c, r, retur);
    const QByteArray continut = document.toByteArray(1);
    QFile iesire(cale);
    // All three steps are checked because QFile buffers its writes: a full disk may show up only
    // at flush. The log and queue rows come later, so a failed file leaves none.
    if (!iesire.open(QIODevice::WriteOnly | QIODevice::Truncate) || iesire.write(continut) != continut.size()
        || !iesire.flush())
        eroareFisier(QStringLiteral("Cannot write ") + cale + QStringLiteral(": ") + iesire.errorString());
    iesire.close();

    // The file's text as the log and the queue keep it, whole: its lines
    // joined with CR LF, the last one too.
    QString text = QString::fromUtf8(continut);
    // The file on disk keeps its plain line feeds; just the stored text is converted. "a\nb"
    // becomes "a\r\nb", and the test below adds the closing pair when the last line lacks it.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    if (!text.endsWith(QStringLiteral("\r\n")))
        text += QStringLiteral("\r\n");
    QString cif = r.codFiscal;
    cif.remove(QLatin1Char(' '));
    // Only a planned run postpones its rows. A session without a plan, like a single export,
    // writes them at once.
    if (!c->plan.isEmpty()) {
        // A number queued again retires its earlier row: the rows written
        // so far go first.
        if (c->numereDeScris.contains(r.nrFactura))
            scrieRanduriAmanate(*c);
        // The waiting entry holds copies of the row and the whole text, since the caller's row may
        // be gone when it is written.
        c->deScris.append({r, cif, date.denFirma, cale, text});
        c->numereDeScris.insert(r.nrFactura);
        if (c->deScris.size() >= kFacturiPeLot)
            scrieRanduriAmanate(*c);
    } else {
        scrieRanduri(*c, r, cif, date.denFirma, cale, text);
    }
    // In a planned run the path may be reported before the log and queue rows are in the database.
    return QStringLiteral("- ") + cale;
}

// Saves the report of a run in the export folder, closed by the time and the user. The name
// carries the time to the second. The folder is read directly, so no constants need loading.
void scrieRaportExportUBL(const QString &text)
{
    const QDateTime acum = QDateTime::currentDateTime();
    const QString dosar =
        utilityFM()->citesteValoareCamp(QStringLiteral("edisetari"), QStringLiteral("valoaresetareedi"),
                                        QStringLiteral("idsetareedi"), QStringLiteral("4"));
    const QString cale = dosar + QStringLiteral("/UBI_invoice_ExportReport_") + codFirma() + QLatin1Char('_')
                         + acum.toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral(".txt");
    // A negative descriptor means the file could not be created; the report is then dropped
    // without a message.
    const int fisier = utilityFM()->creeazaFisier(cale);
    if (fisier < 0)
        return;
    utilityFM()->adaugaTextInFisier(text + QStringLiteral("\r\nFacturi exportate la ")
                                        + acum.toString(QStringLiteral("yyyy.MM.dd HH:mm:ss"))
                                        + QStringLiteral("\r\nUtilizator  ") + principalFM()->numeUtilizator,
                                    fisier);
    ::close(fisier);
}

// Tells whether the tax authority has accepted this number for this buyer in the same year.
// citesteLot makes the same check inside its statement, so a change to the conditions belongs in
// both places.
bool esteFacturaTrimisaANAF(const QString &nrFactura, const QString &codFiscal, const QDate &dataFactura)
{
    // Any value other than zero switches the check off, as in citesteDate.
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
    // The year may stand anywhere in the stored text: "%2024%" matches "2024-05-17".
    q.setParam(QStringLiteral("panfactura"),
               QString(QLatin1Char('%') + QString::number(dataFactura.year()).rightJustified(4, QLatin1Char('0'))
                       + QLatin1Char('%')));
    q.open();
    // COUNT gives one row even when nothing matches, so the field can be read without an empty
    // test.
    return q.field(QStringLiteral("nr")).asInteger() > 0;
}

} // namespace efactura
