/*
 * Lets the user find an issued delivery note of one client and pick the line to be reversed.
 * afiseazaBBClick fills nirVechiQ with the notes, afiseazaContinutAviz fills continutNirQR with
 * the lines of the current note, and selecteazaBBClick checks the current line and copies it into
 * the window's result fields. idFirma, idReper and idGestiune must be set before the search, as
 * they restrict both the list and the choice. cantitateStornabila stands apart from the window's
 * state and reads the remaining quantity straight from the database.
 */
#include "stock/listaAvizStorno.h"

#include "app/calendar.h"
#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TlistaAvizStornoFM *listaAvizStornoFM()
{
    return platform::ui::instance<TlistaAvizStornoFM>();
}

namespace {

void atentionare(const QString &text, const QString &titlu)
{
    platform::ui::ask({titlu, text, platform::ui::Icon::Warning, platform::ui::Ok, platform::ui::Ok});
}

// "%" + text + "%", upper-cased, every apostrophe and blank matching any run.
QString tiparCautare(const QString &text)
{
    // Trimming comes first, so that outer blanks do not turn into wildcards: " surub m8 " becomes
    // %SURUB%M8%. The upper case matches the upper() applied to the column in the query.
    QString t = text.trimmed().toUpper();
    t.replace(QLatin1Char('\''), QLatin1Char('%'));
    t.replace(QLatin1Char(' '), QLatin1Char('%'));
    return QLatin1Char('%') + t + QLatin1Char('%');
}

} // namespace

TlistaAvizStornoFM::TlistaAvizStornoFM(QWidget *parent)
    : TlistaStornoFM({QStringLiteral("listaAvizStornoFM"), QStringLiteral("Lista AVIZE EMISE la care se face STORNO"),
                      QStringLiteral("Continut AVIZ (dublu click pe reper pentru selectie sau apasati butonul "
                                     "selecteaza reper)")},
                     parent)
{
    gestiuneaLL = new QLabel(this);
    randDenumire()->addWidget(new QLabel(QStringLiteral("Din gestiunea"), this));
    randDenumire()->addWidget(gestiuneaLL);
}

TlistaAvizStornoFM::~TlistaAvizStornoFM() = default;

// Reloads the lines when the current note changes, but not while the window is hidden.
void TlistaAvizStornoFM::documentSchimbat()
{
    if (isVisible())
        afiseazaContinutAviz();
}

// A change of the product name filter matters only once a list of notes is open.
void TlistaAvizStornoFM::denumireSchimbata()
{
    if (nirVechiQ->isActive())
        afiseazaContinutAviz();
}

// Both queries are closed before the dates are checked, so a refused search leaves no old results
// open to choose from.
void TlistaAvizStornoFM::afiseazaBBClick()
{
    nirVechiQ->close();
    continutNirQR->close();
    if (delaEB->text().trimmed().isEmpty() || panalaEB->text().trimmed().isEmpty()) {
        platform::ui::message(delaEB->text().trimmed().isEmpty()
                                  ? QStringLiteral("Alegeti data de pornire pentru intervalul in care doriti lista "
                                                   "FACTURILOR/AVIZELOR.")
                                  : QStringLiteral("Alegeti data de final pentru intervalul in care doriti lista "
                                                   "FACTURILOR/AVIZELOR."),
                              QStringLiteral("Mesaj"));
        return;
    }
    // Cancelled notes are listed too, with '** ANULAT **' in place of the client, but
    // afiseazaContinutAviz shows no lines for them. The EXISTS keeps notes with at least one line
    // that is not itself a reversal. Its bracket stays open so that the product and stock
    // conditions below apply to that same line.
    QString sql = QStringLiteral(
        "SELECT DISTINCT d.nrdoc, d.iddoc, d.idfirma, d.idfirmapunctlucru, d.stare, d.datadoc, d.valdoc, d.obsnir, "
        "d.idang, f.adrfirma, j.denjudet, CASE WHEN d.stare = 'A' THEN '** ANULAT **' ELSE f.denfirma END AS denfirma, "
        "d.neplatitortva, d.codvaluta, d.nrdoc AS nrfactura, d.datadoc AS datafactura, "
        "(SELECT descrtipfact FROM tipfactura WHERE tipfactura = 'AI' LIMIT 1) AS tipdoc "
        "FROM doc d LEFT JOIN firma f ON d.idfirma = f.idfirma "
        "LEFT JOIN firmapunctlucru fpl ON d.idfirmapunctlucru = fpl.idfirmapunctlucru "
        "LEFT JOIN judet j ON f.codjudet = j.codjudet "
        "WHERE d.tipdoc = 'AE' AND d.datadoc BETWEEN CAST(:pdela AS date) AND CAST(:ppanala AS date) "
        "AND d.idfirma = :pidfirma AND EXISTS (SELECT 1 FROM repereaviz ra WHERE ra.iddoc = d.iddoc "
        "AND ra.idreperavizstorno IS NULL");
    if (idReper > 0)
        sql += QStringLiteral(" AND ra.idreper = :pidreper");
    if (idGestiune > 0)
        sql += QStringLiteral(" AND ra.idgestiune = :pidgestiune");
    sql += QLatin1Char(')');
    if (!beneficiarEB->text().trimmed().isEmpty())
        sql += QStringLiteral(" AND upper(f.denfirma) LIKE :pbeneficiar");
    if (!observatiiEB->text().trimmed().isEmpty())
        sql += QStringLiteral(" AND upper(d.obsnir) LIKE :pobservatii");
    sql += QStringLiteral(" ORDER BY d.datadoc DESC, d.iddoc DESC");
    nirVechiQ->setSql(sql);
    TutilityFM *u = utilityFM();
    nirVechiQ->setParam(QStringLiteral("pdela"), u->convertesteDataPentruSql(delaEB->text()));
    nirVechiQ->setParam(QStringLiteral("ppanala"), u->convertesteDataPentruSql(panalaEB->text()));
    nirVechiQ->setParam(QStringLiteral("pidfirma"), idFirma);
    // A parameter is bound under the same condition that added its clause to the SQL; the two sets
    // of tests must be changed together.
    if (idReper > 0)
        nirVechiQ->setParam(QStringLiteral("pidreper"), idReper);
    if (idGestiune > 0)
        nirVechiQ->setParam(QStringLiteral("pidgestiune"), idGestiune);
    // 0x25 is the percent sign. Unlike in tiparCautare, blanks inside the text are matched
    // literally here.
    if (!beneficiarEB->text().trimmed().isEmpty())
        nirVechiQ->setParam(QStringLiteral("pbeneficiar"), QString(QLatin1Char(0x25) + beneficiarEB->text().trimmed().toUpper() + QLatin1Char(0x25)));
    if (!observatiiEB->text().trimmed().isEmpty())
        nirVechiQ->setParam(QStringLiteral("pobservatii"), QString(QLatin1Char(0x25) + observatiiEB->text().trimmed().toUpper() + QLatin1Char(0x25)));
    nirVechiQ->open();
    DBGrid1->setDataset(nirVechiQ);
    DBGrid1->setColumns({QStringLiteral("nrdoc"), QStringLiteral("datadoc"), QStringLiteral("denfirma"),
                         QStringLiteral("tipdoc"), QStringLiteral("nrfactura"), QStringLiteral("datafactura")},
                        {QStringLiteral("Nr.doc."), QStringLiteral("Data"), QStringLiteral("Beneficiar"),
                         QStringLiteral("Doc. beneficiar"), QStringLiteral("Serie"), QStringLiteral("Data")});
    afiseazaContinutAviz();
}

// Shows the lines of the current note with the quantity still open for reversal. It is called
// after a search and on changes of note or name filter, and leaves the line list closed when there
// is no note.
void TlistaAvizStornoFM::afiseazaContinutAviz()
{
    continutNirQR->close();
    if (!nirVechiQ->isActive() || nirVechiQ->isEmpty())
        return;
    const bool validare = principalFM()->optiune2 != 0;
    // Reversed and invoiced quantities of a line; the documents that count are
    // those not cancelled (or without a document row).
    const QString storno = QStringLiteral(
        "COALESCE((SELECT -sum(s.cantitate) FROM repereaviz s LEFT JOIN doc ds ON ds.iddoc = s.iddoc "
        "WHERE s.idreperavizstorno = ra.idreperaviz AND (ds.iddoc IS NULL OR ds.stare <> 'A')), 0)");
    QString sql;
    // Reversals are stored with negative quantities, hence -sum. A line of 10 with a reversal of
    // -3 and 2 invoiced has 10 - 3 - 2 = 5 available. The joins on stock movements return one row
    // per stock entry the line was taken from, so a line can appear several times:
    // cantitate_alocata is the share of that entry, while totaldisponibil is for the whole line
    // and repeats.
    if (validare)
        sql = QStringLiteral("SELECT ra.*, ra.cantitate - ") + storno
              + QStringLiteral(" - COALESCE((SELECT sum(fi.cantitate) FROM repereaviz fi LEFT JOIN doc df ON df.iddoc = "
                               "fi.iddoc WHERE fi.i_idreperaviz = ra.idreperaviz AND (df.iddoc IS NULL OR df.stare <> "
                               "'A')), 0) AS totaldisponibil, -ms.cantitate_iesire AS cantitate_alocata, "
                               "me.idrepernir AS idrepernir_intrare, ra.idrepernir AS idrepernirstorno "
                               "FROM repereaviz ra JOIN doc d ON d.iddoc = ra.iddoc "
                               "LEFT JOIN miscare m ON m.idreperaviz = ra.idreperaviz "
                               "LEFT JOIN miscarestoc ms ON ms.idmiscare_iesire = m.idmiscare "
                               "LEFT JOIN miscare me ON me.idmiscare = ms.idmiscare_intrare ");
    else
        sql = QStringLiteral("SELECT ra.*, ra.cantitate - COALESCE((SELECT -sum(s.cantitate) FROM repereaviz s "
                             "WHERE s.idreperavizstorno = ra.idreperaviz), 0) AS totaldisponibil, "
                             "ra.cantitate AS cantitate_alocata, 0 AS idrepernir_intrare, 0 AS idrepernirstorno "
                             "FROM repereaviz ra JOIN doc d ON d.iddoc = ra.iddoc ");
    // Lines that are reversals themselves, recognised by a nonzero idreperavizstorno, cannot be
    // chosen, and a cancelled note yields nothing.
    sql += QStringLiteral("WHERE ra.iddoc = :piddoc AND d.stare <> 'A' AND (ra.idreperavizstorno IS NULL OR "
                          "ra.idreperavizstorno = 0)");
    if (!denprodusEB->text().trimmed().isEmpty())
        sql += QStringLiteral(" AND upper(ra.denprodus) LIKE :pdenprodus");
    sql += QStringLiteral(" ORDER BY ra.pozaviz");
    continutNirQR->setSql(sql);
    continutNirQR->setParam(QStringLiteral("piddoc"), nirVechiQ->field(QStringLiteral("iddoc")).asInteger());
    if (!denprodusEB->text().trimmed().isEmpty())
        continutNirQR->setParam(QStringLiteral("pdenprodus"), tiparCautare(denprodusEB->text()));
    continutNirQR->open();
    DBGrid2->setDataset(continutNirQR);
    DBGrid2->setColumns({QStringLiteral("pozaviz"), QStringLiteral("denprodus"), QStringLiteral("cantitate_alocata"),
                         QStringLiteral("um"), QStringLiteral("pretfaratva"), QStringLiteral("totaldisponibil")},
                        {QStringLiteral("Poz"), QStringLiteral("Produs"), QStringLiteral("Cantitate"), QStringLiteral("UM"),
                         QStringLiteral("Pret Vanzare"), QStringLiteral("Disponibil de stornat")});
}

// Accepts the current line only if it has quantity left and matches the product and stock being
// reversed. Success is signalled through m_ales, and a refusal leaves the window open for another
// choice.
void TlistaAvizStornoFM::selecteazaBBClick()
{
    // The tests for a closed or empty query come first, so the quantity is read only when there is
    // a current row.
    if (!continutNirQR->isActive() || continutNirQR->isEmpty()
        || continutNirQR->field(QStringLiteral("totaldisponibil")).asFloat() <= 0) {
        atentionare(QStringLiteral("ATENTIE.\r\nAti selectat un reper la care nu mai este cantitate disponibila pentru "
                                   "STORNO.\r\nSelectati un reper de pe un alt aviz."),
                    QStringLiteral("ATENTIONARE"));
        return;
    }
    // The search finds a note if one of its lines fits, but the lower grid shows its other lines
    // as well, so a wrong one can be clicked.
    if (continutNirQR->field(QStringLiteral("idreper")).asInteger() != idReper
        || continutNirQR->field(QStringLiteral("idgestiune")).asInteger() != idGestiune) {
        atentionare(QStringLiteral("ATENTIE.\r\nAti selectat un reper diferit de cel preluat la STORNO.\r\nSelectati "
                                   "reperul corespunzator."),
                    QStringLiteral("ATENTIONARE"));
        return;
    }
    preiaReperSelectat();
    m_ales = true;
    close();
}

// Copies the chosen line and its note into the fields the caller reads. Both queries must be open
// and on the chosen rows. The two idrepernir aliases exist in both forms of the line query, as 0
// where stock movements are not followed, so the reads here suit either.
void TlistaAvizStornoFM::preiaReperSelectat()
{
    const platform::Query *l = continutNirQR;
    idReperAviz = l->field(QStringLiteral("idreperaviz")).asInteger();
    idReperNir = l->field(QStringLiteral("idrepernir_intrare")).asInteger();
    nrDocAviz = nirVechiQ->field(QStringLiteral("nrdoc")).asString();
    dataDocAviz = nirVechiQ->field(QStringLiteral("datadoc")).asDate().toString(QStringLiteral("dd.MM.yyyy"));
    pozAviz = l->field(QStringLiteral("pozaviz")).asInteger();
    pretFaraTva = l->field(QStringLiteral("pretfaratva")).asFloat();
    faraTva = l->field(QStringLiteral("faratva")).asInteger();
    cantitateDisponibila = l->field(QStringLiteral("totaldisponibil")).asFloat();
    idReperNirStorno = QString::number(l->field(QStringLiteral("idrepernirstorno")).asInteger());
    lot = l->field(QStringLiteral("lot")).asString();
    // A line without a valid expiry date gives an empty text.
    const QDate expirare = l->field(QStringLiteral("dataexpirare")).asDate();
    dataExpirare = expirare.isValid() ? expirare.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

// After this idReperAviz is 0, which stands for no line chosen.
void TlistaAvizStornoFM::golesteSelectia()
{
    idReperAviz = 0;
    idReperNir = 0;
    nrDocAviz.clear();
    pozAviz = 0;
    cantitateDisponibila = 0;
    idReperNirStorno.clear();
    lot.clear();
    dataExpirare.clear();
}

// Returns what is left to reverse on a line by adding the line and its reversals, which are
// negative: 10 and -3 give 7. Cancelled documents are left out, and the result is 0 when nothing
// is found. Invoiced quantities are not deducted here, unlike in the line list when optiune2 is
// on.
double TlistaAvizStornoFM::cantitateStornabila(platform::Database &db, int idReperAviz, bool blocheaza)
{
    // The lock on the original line makes a second caller that also asks for it wait until the
    // first transaction ends, so both cannot count on the same quantity. It lasts only as long as
    // the transaction on db, so the caller must have one open. It needs its own statement because
    // PostgreSQL does not allow row locks on a query with sum().
    if (blocheaza) {
        platform::Query b(db);
        b.setSql(QStringLiteral("SELECT idreperaviz FROM repereaviz WHERE idreperaviz = :pid FOR NO KEY UPDATE"));
        b.setParam(QStringLiteral("pid"), idReperAviz);
        b.open();
    }
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT COALESCE(sum(ra.cantitate), 0) AS disponibil FROM repereaviz ra "
                            "LEFT JOIN doc d ON d.iddoc = ra.iddoc WHERE (ra.idreperavizstorno = :pidreperavizstorno "
                            "OR ra.idreperaviz = :pidreperavizstorno) AND (d.stare IS NULL OR d.stare <> 'A')"));
    q.setParam(QStringLiteral("pidreperavizstorno"), idReperAviz);
    q.open();
    return q.field(QStringLiteral("disponibil")).asFloat();
}
