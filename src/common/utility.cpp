// The helper module itself: its members, the server clock, the option
// readers and the connection check.
#include "common/utility.h"

#include "app/principal.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/exit.h"
#include "platform/ui/instances.h"

#include <QLocale>

namespace {

// A locale may have no group separator; the empty text then gives the null QChar, where at(0)
// would read out of range.
QChar primulCaracter(const QString &text)
{
    return text.isEmpty() ? QChar() : text.at(0);
}

} // namespace

// valoarecurenta of a numbered option; 0 when the row is missing or empty.
int TutilityFM::valoareSetare(int idSetare)
{
    // Inside SetariMemorate the answer comes from the hash, whose value() gives 0 for an unknown
    // id, the same result as the query below for a missing row.
    if (m_nivelMemorare > 0) {
        incarcaSetari();
        return m_valoriSetari.value(idSetare);
    }
    platform::Query q(bd());
    q.setSql(QStringLiteral("SELECT valoarecurenta FROM setaridiverse WHERE idsetaridiverse = :pidsetare"));
    q.setParam(QStringLiteral("pidsetare"), idSetare);
    q.open();
    return q.isEmpty() ? 0 : q.field(QStringLiteral("valoarecurenta")).asInteger();
}

// Updates an existing row only; an id without a row stays without one and keeps reading as 0.
void TutilityFM::scrieSetare(int idSetare, int valoare)
{
    platform::Query q(bd());
    q.setSql(QStringLiteral(
        "UPDATE setaridiverse SET valoarecurenta = :pvaloarecurenta WHERE idsetaridiverse = :pidsetaridiverse"));
    q.setParam(QStringLiteral("pvaloarecurenta"), valoare);
    q.setParam(QStringLiteral("pidsetaridiverse"), idSetare);
    q.exec();
    // Drops the remembered options, so the next read inside SetariMemorate loads them again
    // instead of answering with the old value.
    m_setariIncarcate = false;
}

// Fills both hashes with one statement: the value of every option and, through EXISTS, whether the
// logged-in user has an exception row for it. Does nothing while the loaded values still hold.
void TutilityFM::incarcaSetari()
{
    if (m_setariIncarcate)
        return;
    platform::Query q(bd());
    q.setSql(QStringLiteral("SELECT s.idsetaridiverse, s.valoarecurenta, EXISTS (SELECT 1 FROM dreptsetaridiverseuser d "
                            "WHERE d.idsetaridiverse = s.idsetaridiverse AND d.username = :pusername) AS exceptie "
                            "FROM setaridiverse s"));
    q.setParam(QStringLiteral("pusername"), principalFM()->numeUtilizator);
    q.open();
    // A reload can follow scrieSetare, so entries of the previous load must go first; an old
    // exception would otherwise survive, since only true ones are inserted.
    m_valoriSetari.clear();
    m_exceptiiSetari.clear();
    for (q.first(); !q.eof(); q.next()) {
        const int id = q.field(0).asInteger();
        m_valoriSetari.insert(id, q.field(1).asInteger());
        if (q.field(2).asBoolean())
            m_exceptiiSetari.insert(id, true);
    }
    // Set last: if the query raises DbError, the flag stays false and the next read tries again.
    m_setariIncarcate = true;
}

// Counts levels instead of setting a flag, so these objects may be nested. Nothing is loaded here;
// the first option read does that.
TutilityFM::SetariMemorate::SetariMemorate()
{
    ++utilityFM()->m_nivelMemorare;
}

TutilityFM::SetariMemorate::~SetariMemorate()
{
    TutilityFM *u = utilityFM();
    // Only the outermost object discards the values: with two nested, the count goes 2, 1, 0 and
    // the memory is dropped at 0. The next SetariMemorate therefore starts from the database.
    if (--u->m_nivelMemorare == 0)
        u->m_setariIncarcate = false;
}

TutilityFM::TutilityFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("utilityFM"));

    // separatorMii and separatorZecimal already hold "." and "," here, because their in-class
    // initialisers run before the constructor body.
    setariFormat.thousandSeparator = separatorMii;
    setariFormat.decimalSeparator = separatorZecimal;
    setariFormat.dateSeparator = QLatin1Char('.');
    setariFormat.shortDateFormat = QStringLiteral("dd.MM.yyyy");
    const QLocale regional = QLocale::system();
    setariFormat.separatorMiiRegional = primulCaracter(regional.groupSeparator());
    setariFormat.separatorZecimalRegional = primulCaracter(regional.decimalPoint());
    // The whole program reads and writes numbers and dates this way.
    platform::formatSettings() = setariFormat;

    // Kept apart from the program-wide format set above, so XML output does not change how the
    // windows read and write numbers.
    formatNumarXml.decimalSeparator = QLatin1Char('.');
    formatNumarXml.thousandSeparator = QChar();
    formatNumarXml.dateSeparator = QLatin1Char('-');
    formatNumarXml.shortDateFormat = QStringLiteral("yyyy-MM-dd");

    coloaneImportNomenclator
        = {QStringLiteral("Cod produs"),         QStringLiteral("Denumire produs"), QStringLiteral("UM"),
           QStringLiteral("Pret de baza"),       QStringLiteral("Moneda"),          QStringLiteral("Pret discount"),
           QStringLiteral("Cantitate discount"), QStringLiteral("Cota TVA produs")};
    // Pads the 8 captions with 12 empty ones, so that indexes 0 to 19 are all valid.
    while (coloaneImportNomenclator.size() < 20)
        coloaneImportNomenclator.append(QString());

    aplicatiiOle
        = {QStringLiteral("Excel.Application"), QStringLiteral("com.sun.star.ServiceManager"), QStringLiteral("Adobe")};

    textSubsolDocument
        = QStringLiteral("Document generat cu aplicatia Merivalto - Facturare - Gestiune - eFactura - eTransport");
}

TutilityFM::~TutilityFM() = default;

TutilityFM *utilityFM()
{
    return platform::ui::instance<TutilityFM>();
}

platform::Database &TutilityFM::bd()
{
    return principalFM()->facturareDB;
}

// --- Server date and time ---

void TutilityFM::citesteDataServer()
{
    platform::Query q(bd());
    q.setSql(QStringLiteral("SELECT now() AS today"));
    q.open();
    dataServer = q.field(QStringLiteral("today")).asDateTime();
}

// Refreshes dataServer as a side effect. The hour is not padded but the minute is: five past nine
// gives "9:05".
QString TutilityFM::citesteOraServer()
{
    citesteDataServer();
    const QTime ora = dataServer.time();
    return QStringLiteral("%1:%2").arg(ora.hour()).arg(ora.minute(), 2, 10, QLatin1Char('0'));
}

// Compares texts, not dates: on 5 March 2024 "05.03.2024" matches but "5.3.2024" does not. It also
// resets the process-wide date format through seteazaFormatData.
bool TutilityFM::esteDataCurenta(const QString &data)
{
    seteazaFormatData();
    platform::Query q(bd());
    q.setSql(QStringLiteral("SELECT CURRENT_DATE AS today"));
    q.open();
    return data == q.field(QStringLiteral("today")).asDate().toString(QStringLiteral("dd.MM.yyyy"));
}

// The option's value is a number of days back from the server's date: with 3, on the 10th,
// documents dated from the 7th on qualify. With 0 or a missing option only those dated today or
// later do. There is no upper bound, and an unknown idDoc gives false.
bool TutilityFM::esteDocumentInIntervalEditare(int idDoc, int idSetare)
{
    // Read with valoareSetare, since the number itself is needed; the user's exceptions play no
    // part.
    const int interval = valoareSetare(idSetare);
    platform::Query q(bd());
    q.setSql(QStringLiteral("SELECT count(*) AS nr FROM doc WHERE iddoc=:piddoc "
                            "AND datadoc >= current_date - CAST(:pinterval AS integer)"));
    q.setParam(QStringLiteral("piddoc"), idDoc);
    q.setParam(QStringLiteral("pinterval"), interval);
    q.open();
    return q.field(QStringLiteral("nr")).asInteger() > 0;
}

// --- Options and settings ---

bool TutilityFM::citesteSetare(int idSetare)
{
    // Any value other than 0 counts as on. A row for the user in dreptsetaridiverseuser then
    // inverts the result: an option at 1 reads false for that user, one at 0 reads true.
    bool activa = valoareSetare(idSetare) != 0;
    if (m_nivelMemorare > 0)
        return m_exceptiiSetari.value(idSetare) ? !activa : activa;
    platform::Query q(bd());
    q.setSql(QStringLiteral("SELECT count(*) AS nr FROM dreptsetaridiverseuser "
                            "WHERE idsetaridiverse = :pidsetare AND username = :pusername"));
    q.setParam(QStringLiteral("pidsetare"), idSetare);
    q.setParam(QStringLiteral("pusername"), principalFM()->numeUtilizator);
    q.open();
    if (q.field(QStringLiteral("nr")).asInteger() > 0)
        activa = !activa;
    return activa;
}

QString TutilityFM::citesteSetareAlta(int idSetare)
{
    // The frame colour of documents is black while black print is on.
    if (idSetare == 1 && citesteSetare(6))
        return QStringLiteral("0");
    platform::Query q(bd());
    q.setSql(QStringLiteral("SELECT valoarecurenta, valoareimplicita FROM setarialtele "
                            "WHERE idsetarialtele = :pidsetarialtele"));
    q.setParam(QStringLiteral("pidsetarialtele"), idSetare);
    q.open();
    // An unknown id reads as an empty text. For a known one valoareimplicita is used only when
    // valoarecurenta is NULL; an empty current value is returned as it is.
    if (q.isEmpty())
        return QString();
    const platform::Field curenta = q.field(QStringLiteral("valoarecurenta"));
    if (!curenta.isNull())
        return curenta.asString();
    return q.field(QStringLiteral("valoareimplicita")).asString();
}

// Failure reaches the caller as platform::DbError, not as false.
bool TutilityFM::salveazaSetareAlta(const QString &valoare, int idSetare)
{
    platform::Query q(bd());
    q.setSql(QStringLiteral("UPDATE setarialtele SET valoarecurenta = :pvaloarecurenta "
                            "WHERE idsetarialtele = :pidsetarialtele"));
    q.setParam(QStringLiteral("pvaloarecurenta"), valoare);
    q.setParam(QStringLiteral("pidsetarialtele"), idSetare);
    q.exec();
    return true;
}

// Only the value 1 means yes. A database error is swallowed and answers false, unlike in the other
// option readers, which let it through.
bool TutilityFM::esteFirmaNeplatitoareTva()
{
    try {
        return valoareSetare(4) == 1;
    } catch (const platform::DbError &) {
        return false;
    }
}

// Also copies the result into principalFM()->optiune5, including the 0 used when the read fails.
int TutilityFM::citesteModelFactura()
{
    int model = 0;
    try {
        model = valoareSetare(5);
    } catch (const platform::DbError &) {
        model = 0;
    }
    principalFM()->optiune5 = model;
    return model;
}

// Starts with a space so it can be appended straight to a statement: 50 gives " LIMIT 50". Zero or
// a negative value means no limit and gives an empty text.
QString TutilityFM::construiesteLimitaRanduri()
{
    const int limita = principalFM()->optiune175;
    return limita > 0 ? QStringLiteral(" LIMIT ") + QString::number(limita) : QString();
}

void TutilityFM::avertizeazaValidareStoc()
{
    // Warns only while option 2 is off and option 41, which keeps this message alive, is on for
    // the user.
    if (citesteSetare(2) || !citesteSetare(41))
        return;
    const bool repeta = platform::ui::questionYesNo(
        QStringLiteral("Validarea de stoc (optiunea 2) nu este activata.\r\n"
                       "Documentele pot scoate din gestiune cantitati care nu sunt in stoc, iar stocul "
                       "afisat nu este verificat in timp real la emiterea documentelor.\r\n"
                       "Pentru stoc in timp real activati optiunea 2.\r\n\r\n"
                       "Doriti ca acest mesaj de atentionare sa apara in continuare?"),
        QStringLiteral("Atentionare"), true);
    if (!repeta)
        scrieSetare(41, 0);
    // Calling an empty std::function would throw, so the second question is asked only when the
    // callback has been set.
    if (!deschideSetariFiltrate)
        return;
    if (platform::ui::questionYesNo(QStringLiteral("Doriti sa deschideti setarile aplicatiei (filtrate pe STOC) "
                                                   "pentru a activa validarea de stoc?"),
                                    QStringLiteral("Atentionare")))
        deschideSetariFiltrate(QStringLiteral("STOC"));
}

// The question speaks of the previous message, so the caller shows its own warning first and then
// calls this with the option that controls it. A "no" writes 0 to that option.
void TutilityFM::intreabaRepetareAvertizare(int idSetare)
{
    if (!citesteSetare(idSetare))
        return;
    if (!platform::ui::questionYesNo(
            QStringLiteral("Doriti ca mesajul anterior de atentionare sa apara in continuare?\r\n\r\n"),
            QStringLiteral("Atentionare"), true))
        scrieSetare(idSetare, 0);
}

// --- Connection check ---

void TutilityFM::verificaConexiunea()
{
    // Before login there is no connection to check or reopen.
    if (!principalFM()->esteConectat)
        return;
    try {
        platform::Query q(bd());
        // The row read does not matter, and an empty table passes too; only an error from open()
        // counts as a failed check.
        q.setSql(QStringLiteral("SELECT * FROM cotatva LIMIT 1"));
        q.open();
        return;
    } catch (const platform::DbError &) {
        // The connection is gone (server restarted, network lost): open it again.
    }
    // A successful reopen is silent, and the caller goes on as if nothing had happened.
    if (bd().reopen())
        return;
    platform::ui::DialogRequest intrebare;
    intrebare.caption = QStringLiteral("Atentionare");
    intrebare.text = QStringLiteral("Conexiunea cu serverul nu a putut fi restabilita!\r\n"
                                    "Verificati daca serverul este functional sau reporniti aplicatia!\r\n\r\n"
                                    " - verificati daca acest calculator este conectat la retea;\r\n"
                                    " - verificati daca serverul de baze de date este pornit;\r\n"
                                    " - daca problema persista, contactati administratorul retelei.\r\n"
                                    "\r\nDoriti sa inchideti aplicatia ?");
    intrebare.icon = platform::ui::Icon::Warning;
    intrebare.buttons = platform::ui::Yes | platform::ui::No;
    // "No" is the default, so pressing Enter does not close the program. Choosing it returns to
    // the caller with the connection still not restored.
    intrebare.defaultButton = platform::ui::No;
    if (platform::ui::ask(intrebare) == platform::ui::Yes)
        platform::ui::terminateProcess(48);
}
