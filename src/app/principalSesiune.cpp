// The session of the main window: LogON (first-run setup, login dialog,
// session set-up), LogOFF, the automatic login and the numbered options.
#include "app/principal.h"

#include "common/utility.h"

#include "app/configurare.h"
#include "app/dateAdm.h"
#include "app/logare.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/sys/host.h"
#include "platform/sys/odbcini.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>

namespace {

// Each option member and the option it copies.
struct MembruOptiune
{
    // Key of the option in setaridiverse.idsetaridiverse; incarcaOptiuni looks the stored value up
    // by it.
    int id;
    int TprincipalFM::*membru;
};

// One number yields both the id and the member: MERIVALTO_OPTIUNE(85) becomes {85,
// &TprincipalFM::optiune85}. The two cannot drift apart, and a number without a matching member
// does not compile.
#define MERIVALTO_OPTIUNE(n) {n, &TprincipalFM::optiune##n}
// This table drives both incarcaOptiuni, which fills the members, and reseteazaSesiunea, which
// sets them to 0. A new optiuneN member has to be listed here, otherwise neither of them touches
// it.
const MembruOptiune kOptiuni[] = {
    MERIVALTO_OPTIUNE(1),   MERIVALTO_OPTIUNE(2),   MERIVALTO_OPTIUNE(3),   MERIVALTO_OPTIUNE(4),
    MERIVALTO_OPTIUNE(5),   MERIVALTO_OPTIUNE(7),   MERIVALTO_OPTIUNE(8),   MERIVALTO_OPTIUNE(22),
    MERIVALTO_OPTIUNE(27),  MERIVALTO_OPTIUNE(29),  MERIVALTO_OPTIUNE(33),  MERIVALTO_OPTIUNE(45),
    MERIVALTO_OPTIUNE(46),  MERIVALTO_OPTIUNE(60),  MERIVALTO_OPTIUNE(68),  MERIVALTO_OPTIUNE(69),
    MERIVALTO_OPTIUNE(70),  MERIVALTO_OPTIUNE(71),  MERIVALTO_OPTIUNE(72),  MERIVALTO_OPTIUNE(73),
    MERIVALTO_OPTIUNE(74),  MERIVALTO_OPTIUNE(75),  MERIVALTO_OPTIUNE(76),  MERIVALTO_OPTIUNE(80),
    MERIVALTO_OPTIUNE(81),  MERIVALTO_OPTIUNE(84),  MERIVALTO_OPTIUNE(85),  MERIVALTO_OPTIUNE(86),
    MERIVALTO_OPTIUNE(87),  MERIVALTO_OPTIUNE(89),  MERIVALTO_OPTIUNE(91),  MERIVALTO_OPTIUNE(92),
    MERIVALTO_OPTIUNE(93),  MERIVALTO_OPTIUNE(95),  MERIVALTO_OPTIUNE(96),  MERIVALTO_OPTIUNE(97),
    MERIVALTO_OPTIUNE(98),  MERIVALTO_OPTIUNE(99),  MERIVALTO_OPTIUNE(100), MERIVALTO_OPTIUNE(101),
    MERIVALTO_OPTIUNE(102), MERIVALTO_OPTIUNE(103), MERIVALTO_OPTIUNE(105), MERIVALTO_OPTIUNE(106),
    MERIVALTO_OPTIUNE(107), MERIVALTO_OPTIUNE(109), MERIVALTO_OPTIUNE(110), MERIVALTO_OPTIUNE(111),
    MERIVALTO_OPTIUNE(112), MERIVALTO_OPTIUNE(113), MERIVALTO_OPTIUNE(116), MERIVALTO_OPTIUNE(117),
    MERIVALTO_OPTIUNE(119), MERIVALTO_OPTIUNE(120), MERIVALTO_OPTIUNE(121), MERIVALTO_OPTIUNE(122),
    MERIVALTO_OPTIUNE(123), MERIVALTO_OPTIUNE(124), MERIVALTO_OPTIUNE(127), MERIVALTO_OPTIUNE(129),
    MERIVALTO_OPTIUNE(131), MERIVALTO_OPTIUNE(132), MERIVALTO_OPTIUNE(133), MERIVALTO_OPTIUNE(134),
    MERIVALTO_OPTIUNE(135), MERIVALTO_OPTIUNE(136), MERIVALTO_OPTIUNE(137), MERIVALTO_OPTIUNE(138),
    MERIVALTO_OPTIUNE(140), MERIVALTO_OPTIUNE(141), MERIVALTO_OPTIUNE(142), MERIVALTO_OPTIUNE(143),
    MERIVALTO_OPTIUNE(144), MERIVALTO_OPTIUNE(145), MERIVALTO_OPTIUNE(146), MERIVALTO_OPTIUNE(147),
    MERIVALTO_OPTIUNE(149), MERIVALTO_OPTIUNE(150), MERIVALTO_OPTIUNE(151), MERIVALTO_OPTIUNE(152),
    MERIVALTO_OPTIUNE(153), MERIVALTO_OPTIUNE(154), MERIVALTO_OPTIUNE(155), MERIVALTO_OPTIUNE(156),
    MERIVALTO_OPTIUNE(157), MERIVALTO_OPTIUNE(158), MERIVALTO_OPTIUNE(159), MERIVALTO_OPTIUNE(160),
    MERIVALTO_OPTIUNE(161), MERIVALTO_OPTIUNE(162), MERIVALTO_OPTIUNE(163), MERIVALTO_OPTIUNE(164),
    MERIVALTO_OPTIUNE(165), MERIVALTO_OPTIUNE(167), MERIVALTO_OPTIUNE(168), MERIVALTO_OPTIUNE(169),
    MERIVALTO_OPTIUNE(171), MERIVALTO_OPTIUNE(172), MERIVALTO_OPTIUNE(173), MERIVALTO_OPTIUNE(174),
    MERIVALTO_OPTIUNE(175), MERIVALTO_OPTIUNE(176), MERIVALTO_OPTIUNE(177), MERIVALTO_OPTIUNE(178),
    MERIVALTO_OPTIUNE(179), MERIVALTO_OPTIUNE(180), MERIVALTO_OPTIUNE(181), MERIVALTO_OPTIUNE(182),
    MERIVALTO_OPTIUNE(183), MERIVALTO_OPTIUNE(184), MERIVALTO_OPTIUNE(185), MERIVALTO_OPTIUNE(186),
    MERIVALTO_OPTIUNE(188), MERIVALTO_OPTIUNE(189), MERIVALTO_OPTIUNE(190),
};
#undef MERIVALTO_OPTIUNE

// Options read with their stored value even when the user has an exception row.
constexpr int kFaraExceptie[] = {85};

// Asked by incarcaOptiuni only for a yes/no option that has an exception row for the user; true
// means that the row is ignored.
bool faraExceptie(int id)
{
    for (const int i : kFaraExceptie) {
        if (i == id)
            return true;
    }
    return false;
}

// Until the company chooses a folder for its e-invoice files (EDI setting
// 4), they go to one under the user's documents. A failure here does not
// stop the login: the export says what is wrong when it writes.
void completeazaDosarEFactura(platform::Database &db)
{
    try {
        platform::Query q(db);
        q.setSql(QStringLiteral("SELECT valoaresetareedi FROM edisetari WHERE idsetareedi = 4"));
        q.open();
        // Without a row for setting 4 nothing is created, and a folder that is already chosen is
        // left as it is.
        if (q.isEmpty() || !q.field(QStringLiteral("valoaresetareedi")).asString().trimmed().isEmpty())
            return;
        QString documente = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // Qt returns an empty path when it cannot determine the documents folder; the home folder
        // then takes its place.
        if (documente.isEmpty())
            documente = QDir::homePath();
        const QString dosar = QDir(documente).filePath(QStringLiteral("Merivalto/E-Factura"));
        // mkpath creates the missing parent folders too and also succeeds when the folder already
        // exists. The setting is written only after that, so a folder that could not be made is
        // never stored.
        if (!QDir().mkpath(dosar))
            return;
        platform::Query u(db);
        // The blank test is repeated inside the UPDATE, so a folder saved from another computer
        // after the SELECT above is not overwritten. The coalesce makes NULL count as blank as
        // well.
        u.setSql(QStringLiteral("UPDATE edisetari SET valoaresetareedi = :pdosar WHERE idsetareedi = 4 "
                                "AND coalesce(trim(valoaresetareedi), '') = ''"));
        u.setParam(QStringLiteral("pdosar"), dosar);
        u.exec();
    } catch (const platform::DbError &) {
    }
}

// Keeps the digits in their order and drops everything else: "RO 12-34" gives "1234", and a text
// without digits gives an empty string.
QString cifrePrincipalSesiune(const QString &text)
{
    QString r;
    for (const QChar c : text) {
        if (c.isDigit())
            r.append(c);
    }
    return r;
}

} // namespace

// Runs the login dialog in a loop around conecteaza. A refused login and a freshly created
// administrator both lead to another round with a proposed user name; an opened session, a failure
// after the connection was made, or cancelling the dialog ends it.
void TprincipalFM::Logon1Click()
{
    if (esteConectat)
        return;
    if (sursaDateFirma().isEmpty()) {
        platform::ui::message(QStringLiteral("Nu exista nicio firma pe acest calculator!"), QStringLiteral("Atentionare"),
                              platform::ui::Icon::Warning);
        return;
    }
    // Lives outside the loop so that a name set in one round reaches pregateste in the next; it is
    // empty in the first round.
    QString utilizatorPropus;
    for (;;) {
        TlogareFM *logare = logareFM();
        logare->pregateste(bazaCB->currentText(), utilizatorPropus);
        if (platform::ui::showModal(logare) != QDialog::Accepted) {
            // The password is wiped from the edit on both ways out of the dialog, here on cancel
            // and below as soon as it has been copied.
            logare->parolaEB->clear();
            return;
        }
        const QString utilizator = logare->utilizatorEB->text().trimmed();
        const QString parola = logare->parolaEB->text();
        logare->parolaEB->clear();
        QString administratorNou;
        const RezultatConectare rezultat = conecteaza(utilizator, parola, &administratorNou);
        if (rezultat == RezultatConectare::AutentificareEsuata) {
            // A mistyped password: the login window comes back with the user's name.
            utilizatorPropus = utilizator;
            continue;
        }
        if (rezultat == RezultatConectare::Sesiune) {
            // Tokens about to expire are announced once per login; the results are not used.
            try {
                // The session is already open at this point, so a database error in these checks
                // is swallowed and does not undo the login. An error in the first check also skips
                // the second.
                utilityFM()->verificaExpirareTokenAnaf(QStringLiteral("E-Factura"));
                utilityFM()->verificaExpirareTokenAnaf(QStringLiteral("E-Transport"));
            } catch (const platform::DbError &) {
            }
        }
        // Sesiune and Esec both leave the loop; conecteaza has already shown the message where an
        // error caused the failure.
        if (rezultat != RezultatConectare::AutentificareAdministrator)
            break;
        // The setup created the administrator: he logs in now.
        utilizatorPropus = administratorNou;
    }
}

// Opens the database, runs the first-run setup if there is no company yet, then prepares the
// session. With any result other than Sesiune, the database is left unopened or closed again and
// its parameters hold no user or password. The caller decides from the result whether to ask
// again. administratorNou may be null and is filled only for AutentificareAdministrator.
TprincipalFM::RezultatConectare TprincipalFM::conecteaza(const QString &utilizator, const QString &parola,
                                                         QString *administratorNou)
{
    const QString sursa = sursaDateFirma();
    facturareDB.setParams(sursa, utilizator, parola);
    try {
        facturareDB.open();
    } catch (const platform::DbError &e) {
        // Credentials are not kept after a failed attempt.
        facturareDB.setParams(sursa, QString(), QString());
        platform::ui::error(QStringLiteral("Autentificare esuata!\r\nVerificati numele utilizatorului si parola, "
                                           "apoi incercati din nou.\r\n\r\nDetalii: ")
                            + e.message());
        return RezultatConectare::AutentificareEsuata;
    }
    try {
        // A database without a company row gets the setup dialog first, because pregatesteSesiunea
        // loads the company's data from that row.
        if (!esteFirmaConfigurata()) {
            TdateAdmFM *setare = dateAdmFM();
            setare->pregateste(utilizator);
            platform::ui::showModal(setare);
            // Leaving the setup without saving ends the attempt: there is still no company to open
            // a session for.
            if (!setare->salvat) {
                facturareDB.close();
                facturareDB.setParams(sursa, QString(), QString());
                return RezultatConectare::Esec;
            }
            // The session must belong to the administrator named in the setup. If "setup" logged
            // in and the dialog saved "admin", the connection is closed and "admin" is handed back
            // for the next login round. If the names are identical, case included, the current
            // connection goes straight on to the session.
            if (setare->utilizatorAdministrator != utilizator) {
                facturareDB.close();
                facturareDB.setParams(sursa, QString(), QString());
                // The automatic login passes nullptr, as it has no dialog in which to propose the
                // name.
                if (administratorNou)
                    *administratorNou = setare->utilizatorAdministrator;
                return RezultatConectare::AutentificareAdministrator;
            }
        }
        pregatesteSesiunea(utilizator);
    } catch (const platform::DbError &e) {
        // pregatesteSesiunea can throw halfway, even after it has set esteConectat, so the partly
        // loaded state is cleared here. The reset comes before the close because it also closes
        // the cash register query that runs on this connection.
        reseteazaSesiunea();
        facturareDB.close();
        facturareDB.setParams(sursa, QString(), QString());
        aplicaVizibilitateMeniu();
        platform::ui::error(QStringLiteral("Eroare la deschiderea sesiunii!\r\nVerificati legatura cu serverul si "
                                           "incercati din nou; daca eroarea se repeta, anuntati administratorul."
                                           "\r\n\r\nDetalii: ")
                            + e.message());
        return RezultatConectare::Esec;
    }
    return RezultatConectare::Sesiune;
}

// Tells whether the first-run setup is still needed. An aggregate without GROUP BY returns exactly
// one row even for an empty table, so nr can be read without an isEmpty test.
bool TprincipalFM::esteFirmaConfigurata()
{
    platform::Query q(facturareDB);
    q.setSql(QStringLiteral("SELECT count(*) AS nr FROM emitent"));
    q.open();
    return q.field(QStringLiteral("nr")).asInteger() > 0;
}

// Loads everything the session depends on, in a fixed order. Database errors from the direct steps
// are not caught here; they reach conecteaza, which takes the session down again.
void TprincipalFM::pregatesteSesiunea(const QString &utilizator)
{
    // Set first, because the queries for rights, filters and options all bind numeUtilizator.
    numeUtilizator = utilizator;
    incarcaDrepturiUtilizator();
    incarcaDateEmitent();

    // Dates are typed and shown as "dd.mm.yyyy" for the whole session.
    platform::formatSettings().dateSeparator = QLatin1Char('.');
    // In Qt date patterns MM is the month and mm the minutes, hence the capitals.
    platform::formatSettings().shortDateFormat = QStringLiteral("dd.MM.yyyy");
    // Has to run before dataServer is copied on the next line, so that the login moment comes from
    // this reading and not from an earlier one.
    utilityFM()->citesteDataServer();
    momentServerLaLogare = utilityFM()->dataServer;

    construiesteFiltre();
    // The argument true also loads option 5, which later reloads leave alone.
    incarcaOptiuni(true);
    completeazaDosarEFactura(facturareDB);
    // Must be set before actualizeazaTitlul, which shows only the program name while this is
    // false.
    esteConectat = true;
    // The company's name goes into its data source, so the company list shows
    // it before the next login.
    if (!denumireEmitent.trimmed().isEmpty()
        && platform::odbc::readValue(sursaDateFirma(), QStringLiteral("Description")) != denumireEmitent.trimmed()) {
        // Reached only when the trimmed name is not blank and differs from the stored description,
        // so an unchanged name causes no write at each login.
        platform::odbc::writeValue(sursaDateFirma(), QStringLiteral("Description"), denumireEmitent.trimmed());
        denumireFirmaLL->setText(denumireEmitent.trimmed());
    }
    actualizeazaTitlul();
    // The company cannot be switched while its database is open; Logoff1Click enables the list
    // again.
    bazaCB->setEnabled(false);
    deschideCasaMarcatCurenta();
    calculeazaRegistruBanca();
}

// Sets the level of rights, the linked employee and the employee's name for numeUtilizator. The
// name is compared in upper case on both sides, so "Ana" and "ANA" find the same row.
void TprincipalFM::incarcaDrepturiUtilizator()
{
    platform::Query q(facturareDB);
    q.setSql(QStringLiteral("SELECT drept, idang FROM dreptprog WHERE upper(username) = upper(:puser)"));
    q.setParam(QStringLiteral("puser"), numeUtilizator);
    q.open();
    // A user without a row of rights is a restricted operator.
    nivelDrept = (q.isEmpty() || q.field(QStringLiteral("drept")).isNull()) ? 2 : q.field(QStringLiteral("drept")).asInteger();
    // 0 stands for a user with no employee attached; the name lookup below is then skipped.
    idAngajatUtilizator = q.isEmpty() ? 0 : q.field(QStringLiteral("idang")).asInteger();

    // Cleared before the lookup, so a user without an employee does not keep an earlier name.
    // actualizeazaTitlul falls back to the user name when this is empty.
    m_numeAngajat.clear();
    if (idAngajatUtilizator > 0) {
        platform::Query a(facturareDB);
        a.setSql(QStringLiteral("SELECT nume, prenume FROM angajat WHERE idang = :pidang"));
        a.setParam(QStringLiteral("pidang"), idAngajatUtilizator);
        a.open();
        // The trim removes the joining space when one of the two parts is blank.
        if (!a.isEmpty())
            m_numeAngajat = QString(a.field(QStringLiteral("nume")).asString() + QLatin1Char(' ')
                                    + a.field(QStringLiteral("prenume")).asString())
                                .trimmed();
    }
}

// Copies the company's data into members, each of them empty when there is no row. The outer join
// keeps the company row even when its codjudet matches no county; an inner join would lose all the
// other fields too.
void TprincipalFM::incarcaDateEmitent()
{
    platform::Query q(facturareDB);
    q.setSql(QStringLiteral("SELECT e.denemitent, e.codfiscal, e.nrregcom, e.adremitent, e.capitalsocial, j.denjudet "
                            "FROM emitent e LEFT OUTER JOIN judet j ON j.codjudet = e.codjudet LIMIT 1"));
    q.open();
    denumireEmitent = q.isEmpty() ? QString() : q.field(QStringLiteral("denemitent")).asString();
    codFiscalEmitent = q.isEmpty() ? QString() : q.field(QStringLiteral("codfiscal")).asString();
    nrRegComEmitent = q.isEmpty() ? QString() : q.field(QStringLiteral("nrregcom")).asString();
    adresaEmitent = q.isEmpty() ? QString() : q.field(QStringLiteral("adremitent")).asString();
    judetEmitent = q.isEmpty() ? QString() : q.field(QStringLiteral("denjudet")).asString();
    capitalSocialEmitent = q.isEmpty() ? QString() : q.field(QStringLiteral("capitalsocial")).asString().trimmed();
    // A missing share capital is shown as a dash, so after loading this member is never empty.
    if (capitalSocialEmitent.isEmpty())
        capitalSocialEmitent = QStringLiteral("-");
}

// Builds SQL fragments that start with AND, to be appended to an existing WHERE clause. An empty
// fragment adds no condition.
void TprincipalFM::construiesteFiltre()
{
    // " AND idseriedoc IN ( 0 ,<id>,<id>) " of the series granted to the user;
    // empty when the user has no series rows (every series allowed).
    {
        platform::Query q(facturareDB);
        q.setSql(QStringLiteral("SELECT idseriedoc FROM dreptseriedocuser WHERE username = :puser ORDER BY idseriedoc"));
        q.setParam(QStringLiteral("puser"), numeUtilizator);
        q.open();
        filtruSeriiUtilizator.clear();
        if (!q.isEmpty()) {
            // The leading 0 lets every id be added with a comma before it, with no special case
            // for the first, and also lets rows with id 0 through. Ids 3 and 7 give " AND
            // idseriedoc IN ( 0 ,3,7) ".
            filtruSeriiUtilizator = QStringLiteral(" AND idseriedoc IN ( 0 ");
            for (q.first(); !q.eof(); q.next())
                filtruSeriiUtilizator += QLatin1Char(',') + QString::number(q.field(QStringLiteral("idseriedoc")).asInteger());
            filtruSeriiUtilizator += QStringLiteral(") ");
        }
    }
    // " AND idgestiune IN ( 0,<id>,<id>) " of the warehouses granted to the
    // user; empty when the user has no warehouse rows.
    {
        platform::Query q(facturareDB);
        q.setSql(QStringLiteral("SELECT idgestiune FROM dreptgestiuneuser WHERE username = :puser ORDER BY idgestiune"));
        q.setParam(QStringLiteral("puser"), numeUtilizator);
        q.open();
        // Emptied before the test, so a user without rows ends with no restriction rather than
        // with the previous filter.
        filtruGestiuniUtilizator.clear();
        if (!q.isEmpty()) {
            filtruGestiuniUtilizator = QStringLiteral(" AND idgestiune IN ( 0");
            for (q.first(); !q.eof(); q.next())
                filtruGestiuniUtilizator += QLatin1Char(',') + QString::number(q.field(QStringLiteral("idgestiune")).asInteger());
            filtruGestiuniUtilizator += QStringLiteral(") ");
        }
    }
    // Rebuilt by the stock window of other work points each time it is shown.
    filtruGestiuniStocUtilizator.clear();
}

// Reads all the settings in one query, applies the user's exceptions, copies the results into the
// members of kOptiuni and then refreshes the menu. laLogare is true only when a session is being
// opened; with false, option 5 keeps the value it had.
void TprincipalFM::incarcaOptiuni(bool laLogare)
{
    platform::Query q(facturareDB);
    // The exceptions are counted in a subquery rather than joined, so each setting gives one row
    // however many exception rows the user has.
    q.setSql(QStringLiteral("SELECT s.idsetaridiverse, s.tipsetare, s.valoarecurenta, "
                            "(SELECT count(*) FROM dreptsetaridiverseuser d WHERE d.idsetaridiverse = s.idsetaridiverse "
                            "AND d.username = :puser) AS exceptie FROM setaridiverse s"));
    q.setParam(QStringLiteral("puser"), numeUtilizator);
    q.open();
    QHash<int, int> valori;
    for (q.first(); !q.eof(); q.next()) {
        const int id = q.field(QStringLiteral("idsetaridiverse")).asInteger();
        int v = q.field(QStringLiteral("valoarecurenta")).asInteger();
        // Other types keep their stored number, and an exception row has no effect on them.
        if (q.field(QStringLiteral("tipsetare")).asString() == QLatin1String("B")) {
            // Yes/no: on when the stored value is not 0, inverted by a row of the user.
            bool da = v != 0;
            // A stored 1 with an exception row becomes 0, and a stored 0 becomes 1. Option 85 is
            // in kFaraExceptie, so a stored 1 stays 1.
            if (q.field(QStringLiteral("exceptie")).asInteger() > 0 && !faraExceptie(id))
                da = !da;
            // Normalised to 0 or 1: a stored 7 without an exception gives 1.
            v = da ? 1 : 0;
        }
        valori.insert(id, v);
    }
    for (const MembruOptiune &o : kOptiuni) {
        // The invoice model is read at login only.
        if (o.id == 5 && !laLogare)
            continue;
        // An option with no row in the table becomes 0. Rows whose id is not in kOptiuni are read
        // but not used.
        this->*o.membru = valori.value(o.id, 0);
    }
    // Only 1, 2 and 3 are accepted; anything else, including the 0 of a missing row, becomes 1.
    // This has to follow the loop, which would overwrite it.
    if (optiune159 < 1 || optiune159 > 3)
        optiune159 = 1;
    // Values below 50 are replaced by 150, not raised to 50: 49 becomes 150, while 50 stays.
    if (optiune182 < 50)
        optiune182 = 150;
    culoareRandAlternativ = 0xD2D2D2;

    platform::Query coduri(facturareDB);
    // NULL and blank codes are not counted, so one item with a real bar code is enough to turn
    // cuCoduriDeBare on.
    coduri.setSql(QStringLiteral("SELECT count(*) AS nr FROM nomenclator WHERE trim(coalesce(codbare, '')) <> ''"));
    coduri.open();
    cuCoduriDeBare = coduri.field(QStringLiteral("nr")).asInteger() > 0;

    // Comes last, once the options and cuCoduriDeBare hold their new values.
    aplicaVizibilitateMeniu();
}

// Builds "Merivalto - company - employee - Server: name" from the session members. The server part
// is left out when numeServer() is empty, and the user name stands in for a missing employee name.
void TprincipalFM::actualizeazaTitlul()
{
    if (!esteConectat) {
        setWindowTitle(QStringLiteral("Merivalto"));
        return;
    }
    const QString angajat = m_numeAngajat.isEmpty() ? numeUtilizator : m_numeAngajat;
    const QString server = numeServer();
    setWindowTitle(QStringLiteral("Merivalto - ") + denumireEmitent + QStringLiteral(" - ") + angajat
                   + (server.isEmpty() ? QString() : QStringLiteral(" - Server: ") + server));
}

// Opens the list of cash registers, or refreshes it if it is already open, ties it to the combo
// box and then sets the current model from it.
void TprincipalFM::deschideCasaMarcatCurenta()
{
    if (casaMarcatCurentaQ->isActive())
        casaMarcatCurentaQ->refresh();
    else
        casaMarcatCurentaQ->open();
    casaMarcatCurentaDBLCB->setDataset(casaMarcatCurentaQ, QStringLiteral("idcmnumarlogic"), QStringLiteral("ipname"));
    casaMarcatCurentaQDataChange();
}

// Works out the cash register model of this computer, with -1 meaning none. The address lookup
// gives a first answer; when the list has more than one register, its current row overrides that
// answer and the selector is shown.
void TprincipalFM::casaMarcatCurentaQDataChange()
{
    idModelCasaMarcatCurenta = -1;
    // This path sends no query, which reseteazaSesiunea relies on after closing the list.
    if (!casaMarcatCurentaQ->isActive()) {
        casaMarcatCurentaLL->hide();
        casaMarcatCurentaDBLCB->hide();
        return;
    }
    // The register of this computer: its own row, else the row that serves
    // every computer.
    try {
        platform::Query q(facturareDB);
        q.setSql(QStringLiteral("SELECT idcmmodel FROM cmnumarlogic WHERE (ip = '127.0.0.1' OR ip = :pip) "
                                "ORDER BY (ip = '127.0.0.1'), idcmnumarlogic LIMIT 1"));
        q.setParam(QStringLiteral("pip"), platform::host::localIpAddress());
        q.open();
        if (!q.isEmpty() && !q.field(QStringLiteral("idcmmodel")).isNull())
            idModelCasaMarcatCurenta = q.field(QStringLiteral("idcmmodel")).asInteger();
    } catch (const platform::DbError &) {
        // The error is not passed on: the login continues without a model, and the list below may
        // still supply one.
        idModelCasaMarcatCurenta = -1;
    }
    // With one register or none there is nothing to choose, so the label and the combo box stay
    // hidden.
    const bool maiMulte = casaMarcatCurentaQ->recordCount() > 1;
    if (maiMulte && !casaMarcatCurentaQ->eof()) {
        idModelCasaMarcatCurenta = casaMarcatCurentaQ->field(QStringLiteral("idcmmodel")).asInteger();
        casaMarcatCurentaDBLCB->setKeyValue(casaMarcatCurentaQ->field(QStringLiteral("idcmnumarlogic")).asString());
    }
    casaMarcatCurentaLL->setVisible(maiMulte);
    casaMarcatCurentaDBLCB->setVisible(maiMulte);
}

// Ends the session in the order the connection requires: the last UPDATE while it is still open,
// then the reset, which closes the register query, and only then the database itself.
void TprincipalFM::Logoff1Click()
{
    if (!esteConectat)
        return;
    // Options that hold only for the session in which they were switched on.
    try {
        platform::Query q(facturareDB);
        q.setSql(QStringLiteral("UPDATE setaridiverse SET valoarecurenta = 0 WHERE idsetaridiverse IN (23, 27)"));
        q.exec();
    } catch (const platform::DbError &) {
        // A lost connection must not keep the user logged in.
    }
    reseteazaSesiunea();
    facturareDB.close();
    bazaCB->setEnabled(true);
    bazaCBChange();
    // Needs esteConectat already false, so that the window goes back to the plain program name.
    actualizeazaTitlul();
    aplicaVizibilitateMeniu();
}

// Clears the session's members and the register query for both Logoff1Click and a failed
// conecteaza. It does not close the database; the callers do that afterwards.
void TprincipalFM::reseteazaSesiunea()
{
    esteConectat = false;
    numeUtilizator.clear();
    m_numeAngajat.clear();
    idAngajatUtilizator = 0;
    // The same level incarcaDrepturiUtilizator gives a user without rights, so no higher level
    // outlasts the session.
    nivelDrept = 2;
    filtruSeriiUtilizator.clear();
    filtruGestiuniUtilizator.clear();
    filtruGestiuniStocUtilizator.clear();
    denumireEmitent.clear();
    codFiscalEmitent.clear();
    nrRegComEmitent.clear();
    adresaEmitent.clear();
    judetEmitent.clear();
    capitalSocialEmitent.clear();
    // Options 159 and 182 go to 0 as well, outside the ranges incarcaOptiuni enforces, until the
    // next login loads them again.
    for (const MembruOptiune &o : kOptiuni)
        this->*o.membru = 0;
    cuCoduriDeBare = false;
    momentServerLaLogare = QDateTime();
    // Closed before the call below, which then takes its early exit: it hides the selector and
    // does not query the database.
    casaMarcatCurentaQ->close();
    casaMarcatCurentaQDataChange();
    idModelCasaMarcatCurenta = -1;
}

// Logs in from the configuration file without a dialog and returns true only if a session is open
// at the end. A missing marker gives a silent false; a wrong company or a missing user is reported
// first.
bool TprincipalFM::conecteazaAutomat()
{
    if (esteConectat)
        return true;
    if (!Configurare::existaMarcajConectareAutomata())
        return false;
    const Configurare configurare = Configurare::citeste();
    // The company is looked up by the digits of its code, so "RO 12345" searches the list for
    // "12345". findText matches the whole item by default and returns -1 when it finds none, the
    // same value used here for a missing setting.
    const int index = configurare.firmaAutomata.isEmpty() ? -1 : bazaCB->findText(cifrePrincipalSesiune(configurare.firmaAutomata));
    if (index < 0) {
        platform::ui::error(QStringLiteral("Firma ") + configurare.firmaAutomata
                            + QStringLiteral(" din fisierul de configurare nu exista pe acest calculator!"));
        return false;
    }
    if (configurare.utilizatorAutomat.isEmpty()) {
        platform::ui::error(QStringLiteral("Utilizatorul pentru conectarea automata lipseste din fisierul de configurare!"));
        return false;
    }
    bazaCB->setCurrentIndex(index);
    // Qt emits no change signal when the index was already the current one, so the direct call
    // makes sure that bazaCBChange runs in that case too.
    bazaCBChange();
    // No password here: the PostgreSQL client reads it from the user's password file.
    return conecteaza(configurare.utilizatorAutomat, QString(), nullptr) == RezultatConectare::Sesiune;
}
