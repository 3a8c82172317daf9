// The window catalogue, the users' rights to windows, series and warehouse
// stocks, and the per-user column layouts of lists.
#include "common/utility.h"

#include "app/principal.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextEdit>

#include <stdexcept>

namespace {

// The ids of a one-column integer query, each preceded by a comma.
QString listaIduri(platform::Query &q, const QString &camp)
{
    // Returns an empty string for no rows and ",4,9" for ids 4 and 9, so the caller has to put a
    // first element in front, as both filter builders here do. Reading through asInteger means
    // that only numbers can enter the SQL text.
    QString ids;
    for (q.first(); !q.eof(); q.next())
        ids += QLatin1Char(',') + QString::number(q.field(camp).asInteger());
    return ids;
}

} // namespace

// Looks the window up by name, ignoring case, then either inserts it or fills in a missing
// caption. For a window already in the catalogue, descriere, vizibil and modul are ignored, so
// changing those arguments in a caller does not alter an existing row.
void TutilityFM::inregistreazaFereastra(const QString &fereastra, const QString &descriere, const QString &caption,
                                        int vizibil, const QString &modul)
{
    platform::Query q(bd());
    q.setSql(QStringLiteral("SELECT idfereastra, caption FROM ferestre WHERE upper(fereastra) = upper(:pfereastra) "
                            "ORDER BY idfereastra LIMIT 1"));
    q.setParam(QStringLiteral("pfereastra"), fereastra);
    q.open();

    if (q.isEmpty()) {
        // Texts longer than their columns are cut by the server, so the insert
        // does not fail (and abort a caller's transaction) for them; any other
        // failure leaves the window unregistered and still lets it open.
        try {
            platform::Query ins(bd());
            ins.setSql(QStringLiteral("INSERT INTO ferestre (fereastra, descriere, caption, vizibil, modul) "
                                      "VALUES (left(:pfereastra, 100), left(:pdescriere, 250), left(:pcaption, 250), "
                                      ":pvizibil, left(:pmodul, 100))"));
            ins.setParam(QStringLiteral("pfereastra"), fereastra);
            ins.setParam(QStringLiteral("pdescriere"), descriere);
            ins.setParam(QStringLiteral("pcaption"), caption);
            ins.setParam(QStringLiteral("pvizibil"), vizibil);
            // An empty module is stored as NULL: a QVariant built from a type alone is null but
            // still tells the driver that the parameter is text.
            ins.setParam(QStringLiteral("pmodul"), modul.isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                                                   : QVariant(modul));
            ins.exec();
        } catch (const platform::DbError &) {
        }
        return;
    }

    // A caption already present is kept, even if it differs from the one passed in. One made only
    // of spaces counts as missing.
    if (q.field(QStringLiteral("caption")).asString().trimmed().isEmpty()) {
        platform::Query upd(bd());
        upd.setSql(QStringLiteral("UPDATE ferestre SET caption = left(:pcaption, 250) WHERE idfereastra = :pidfereastra"));
        upd.setParam(QStringLiteral("pcaption"), caption);
        upd.setParam(QStringLiteral("pidfereastra"), q.field(QStringLiteral("idfereastra")).asInteger());
        upd.exec();
    }
}

// Returns true when the window may be used. A refusal does more than return false: the window is
// disabled, hidden if it was visible, and the user is told before the call returns. The tests run
// from the most general to the most specific, and the first that grants access ends the check.
bool TutilityFM::verificaDreptFereastra(QWidget *fereastra)
{
    TprincipalFM *principal = principalFM();
    // Option 81 switches the whole check on; at 0 no table is read and every window is open.
    if (principal->optiune81 == 0)
        return true;

    platform::Query q(bd());
    q.setSql(QStringLiteral("SELECT count(*) AS nr FROM dreptferestre WHERE username = :pusername"));
    q.setParam(QStringLiteral("pusername"), principal->numeUtilizator);
    q.open();
    // A user with no rows of his own is not restricted at all. The first row added for a user
    // therefore changes his standing: from then on each window needs a matching row. The count
    // needs no isEmpty test, because count(*) gives one row even when nothing matches.
    if (q.field(QStringLiteral("nr")).asInteger() == 0)
        return true;

    // The object name of the widget is the key into both dreptferestre and ferestre, so renaming a
    // form also cuts it off from the rights saved for it.
    const QString nume = fereastra->objectName();
    q.close();
    // A window is granted by a row for this user or by a row for his level. With a single row for
    // window A, window B is still allowed if some row for B carries his nivelDrept. The value of
    // pusername is not set again: it has to carry over from the first statement.
    q.setSql(QStringLiteral("SELECT count(*) AS nr FROM dreptferestre WHERE upper(fereastra) = upper(:pfereastra) "
                            "AND (username = :pusername OR drept = :pdrept)"));
    q.setParam(QStringLiteral("pfereastra"), nume);
    q.setParam(QStringLiteral("pdrept"), principal->nivelDrept);
    q.open();
    if (q.field(QStringLiteral("nr")).asInteger() > 0)
        return true;

    // Both stay empty when the window is not in the catalogue, and the message is then shown
    // without an id and title. They are there so that the administrator can be told which window
    // to grant.
    QString id;
    QString titlu;
    platform::Query f(bd());
    f.setSql(QStringLiteral("SELECT idfereastra, caption FROM ferestre WHERE upper(fereastra) = upper(:pfereastra) "
                            "ORDER BY idfereastra LIMIT 1"));
    f.setParam(QStringLiteral("pfereastra"), nume);
    f.open();
    if (!f.isEmpty()) {
        id = f.field(QStringLiteral("idfereastra")).asString();
        titlu = f.field(QStringLiteral("caption")).asString();
    }

    dezactiveazaComponenteFereastra(fereastra);
    // Hidden before the message, so that getting the focus back does not
    // activate it (and check it) again; a modal showing ends here.
    if (fereastra->isVisible())
        fereastra->hide();

    platform::ui::DialogRequest cerere;
    cerere.caption = QStringLiteral("Atentionare");
    cerere.icon = platform::ui::Icon::Warning;
    cerere.text = QStringLiteral("Atentie!\r\nAccesul la aceasta fereastra este limitat.\r\n"
                                 "Pentru a avea acces la aceasta fereastra solicitati acceptul administratorului "
                                 "aplicatiei. ")
        + QStringLiteral("\r\nFereastra are \r\nID = ") + id + QStringLiteral("\r\nTitlu = ") + titlu;
    platform::ui::ask(cerere);
    return false;
}

// Works on the widgets that exist at the time of the call, at any depth, since findChildren
// searches recursively. Anything created in the window later stays enabled. The window itself and
// plain labels are not touched.
void TutilityFM::dezactiveazaComponenteFereastra(QWidget *fereastra)
{
    const QList<QWidget *> componente = fereastra->findChildren<QWidget *>();
    for (QWidget *w : componente) {
        if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)
            || qobject_cast<QAbstractItemView *>(w) || qobject_cast<QAbstractSpinBox *>(w)
            || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w) || qobject_cast<QGroupBox *>(w))
            w->setEnabled(false);
    }
    // Actions are not widgets, so the loop above misses them; left enabled, they could still be
    // triggered by a shortcut or a menu.
    const QList<QAction *> actiuni = fereastra->findChildren<QAction *>();
    for (QAction *a : actiuni)
        a->setEnabled(false);
    // Only queries that have the window, or one of its descendants, as parent are found and
    // closed.
    const QList<platform::Query *> interogari = fereastra->findChildren<platform::Query *>();
    for (platform::Query *q : interogari)
        q->close();
}

// Returns a condition to append to an existing WHERE clause. Warehouses 3 and 7 give " AND
// idgestiune IN ( -1,3,7) ". A user with no rows gets only -1 and so matches no stock, the reverse
// of the series filter below, where no rows means no restriction.
QString TutilityFM::construiesteFiltruGestiuniStoc()
{
    platform::Query q(bd());
    q.setSql(QStringLiteral("SELECT idgestiune FROM dreptgestiuneuserstoc WHERE username = :pusername "
                            "ORDER BY idgestiune"));
    q.setParam(QStringLiteral("pusername"), principalFM()->numeUtilizator);
    q.open();
    // -1 is no warehouse: the list is never empty.
    return QStringLiteral(" AND idgestiune IN ( -1") + listaIduri(q, QStringLiteral("idgestiune"))
        + QStringLiteral(") ");
}

// Builds a condition to append to an existing WHERE clause, limiting documents to the kinds and
// series roots granted to the user. The two arguments name the columns of the caller's query that
// hold them.
QString TutilityFM::construiesteFiltruTipuriSiSerii(const QString &coloanaTip, const QString &coloanaSerie)
{
    // Column names cannot be bound as parameters and are pasted into the SQL, so only a plain
    // identifier with at most one qualifier passes: "tip" and "f.tip" do, "a.b.c" and "f tip"
    // throw before the database is touched.
    static const QRegularExpression coloana(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    if (!coloana.match(coloanaTip).hasMatch() || !coloana.match(coloanaSerie).hasMatch())
        throw std::invalid_argument("construiesteFiltruTipuriSiSerii: column name expected");

    platform::Query q(bd());
    q.setSql(QStringLiteral("SELECT idseriedoc FROM dreptseriedocuser WHERE username = :pusername "
                            "ORDER BY idseriedoc"));
    q.setParam(QStringLiteral("pusername"), principalFM()->numeUtilizator);
    q.open();
    // No granted series means no filter: the empty text leaves the caller's query unrestricted.
    if (q.isEmpty())
        return QString();
    // Only the ids of the granted series enter the text; the kinds and roots
    // are read by the server from those series.
    const QString serii = QStringLiteral("0") + listaIduri(q, QStringLiteral("idseriedoc"));
    // The leading 0 takes the place before the first comma from listaIduri, so series 5 and 9 give
    // "0,5,9", used in both subqueries.
    return QStringLiteral(" AND ") + coloanaTip
        + QStringLiteral(" IN (SELECT tf.tipdoc FROM seriedoc sd JOIN tipfactura tf ON tf.tipfactura = sd.tipfactura "
                         "WHERE sd.idseriedoc IN (")
        + serii + QStringLiteral(")) AND ") + coloanaSerie
        + QStringLiteral(" IN (SELECT sd.radacinaserie FROM seriedoc sd WHERE sd.idseriedoc IN (") + serii
        + QStringLiteral(")) ");
}

// --- Column layouts of lists ---

void TutilityFM::initializeazaColoaneLista(platform::ui::ListView *lista, const QString &fereastra)
{
    // Saves the present columns as the user's first layout for this list. Once any row exists
    // nothing is written, so the call can be repeated without overwriting later choices. The key
    // is the window name, the list's object name and the user.
    const QString utilizator = principalFM()->numeUtilizator;
    platform::Query q(bd());
    q.setSql(QStringLiteral("SELECT count(*) AS nr FROM setarecoloanegridfereastra WHERE denfereastra = :pdenfereastra "
                            "AND componenta = :pcomponenta AND username = :pusername"));
    q.setParam(QStringLiteral("pdenfereastra"), fereastra);
    q.setParam(QStringLiteral("pcomponenta"), lista->objectName());
    q.setParam(QStringLiteral("pusername"), utilizator);
    q.open();
    if (q.field(QStringLiteral("nr")).asInteger() > 0)
        return;

    // All columns go in under one transaction. A partial set would make the count above nonzero,
    // and a later call would then never add the missing columns.
    platform::Transaction t(bd());
    platform::Query ins(bd());
    // The same platime fills both latime and latimeimplicita, so the width at this moment becomes
    // the default that later saves preserve.
    ins.setSql(QStringLiteral("INSERT INTO setarecoloanegridfereastra (denfereastra, componenta, coloana, titlucoloana, "
                              "vizibila, latime, latimeimplicita, username) VALUES (:pdenfereastra, :pcomponenta, "
                              ":pcoloana, :ptitlucoloana, 1, :platime, :platime, :pusername)"));
    ins.setParam(QStringLiteral("pdenfereastra"), fereastra);
    ins.setParam(QStringLiteral("pcomponenta"), lista->objectName());
    ins.setParam(QStringLiteral("pusername"), utilizator);
    for (int c = 0; c < lista->columnCount(); ++c) {
        ins.setParam(QStringLiteral("pcoloana"), c);
        ins.setParam(QStringLiteral("ptitlucoloana"), lista->headerItem()->text(c));
        ins.setParam(QStringLiteral("platime"), lista->header()->sectionSize(c));
        ins.exec();
    }
    t.commit();
}

// Puts the saved layout on the list. Columns without a saved row keep their present look, so a
// user with no layout sees the list unchanged.
void TutilityFM::aplicaColoaneLista(platform::ui::ListView *lista, const QString &fereastra)
{
    platform::Query q(bd());
    q.setSql(QStringLiteral("SELECT coloana, vizibila, latime FROM setarecoloanegridfereastra "
                            "WHERE denfereastra = :pdenfereastra AND componenta = :pcomponenta "
                            "AND username = :pusername ORDER BY coloana"));
    q.setParam(QStringLiteral("pdenfereastra"), fereastra);
    q.setParam(QStringLiteral("pcomponenta"), lista->objectName());
    q.setParam(QStringLiteral("pusername"), principalFM()->numeUtilizator);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const int c = q.field(QStringLiteral("coloana")).asInteger();
        // Saved rows may refer to columns the list does not have; with 5 columns, a row for column
        // 7 is skipped.
        if (c < 0 || c >= lista->columnCount())
            continue;
        // Hidden and zero width are treated as one state. A row with vizibila 1 and latime 120
        // shows the column at 120; vizibila 0 with latime 120, or vizibila 1 with latime 0, hides
        // it.
        const int latime
            = q.field(QStringLiteral("vizibila")).asInteger() == 1 ? q.field(QStringLiteral("latime")).asInteger() : 0;
        lista->setColumnHidden(c, latime <= 0);
        if (latime > 0)
            lista->setColumnWidth(c, latime);
    }
}

// Replaces the user's saved layout with the list as it looks now, by deleting the rows and
// inserting one for each column.
void TutilityFM::salveazaLatimeColoaneLista(platform::ui::ListView *lista, const QString &fereastra)
{
    const QString utilizator = principalFM()->numeUtilizator;
    // The delete and the inserts belong together: if an insert failed after a separate delete, the
    // user's layout and its default widths would be lost.
    platform::Transaction t(bd());
    platform::Query q(bd());
    // The default widths outlive the rewrite of the rows.
    QHash<int, int> implicite;
    // Rows with a NULL default are left out so that their columns fall back to the current width
    // when the rows are written again.
    q.setSql(QStringLiteral("SELECT coloana, latimeimplicita FROM setarecoloanegridfereastra "
                            "WHERE denfereastra = :pdenfereastra AND componenta = :pcomponenta "
                            "AND username = :pusername AND latimeimplicita IS NOT NULL"));
    q.setParam(QStringLiteral("pdenfereastra"), fereastra);
    q.setParam(QStringLiteral("pcomponenta"), lista->objectName());
    q.setParam(QStringLiteral("pusername"), utilizator);
    q.open();
    for (q.first(); !q.eof(); q.next())
        implicite.insert(q.field(QStringLiteral("coloana")).asInteger(),
                         q.field(QStringLiteral("latimeimplicita")).asInteger());
    q.close();
    q.setSql(QStringLiteral("DELETE FROM setarecoloanegridfereastra WHERE denfereastra = :pdenfereastra "
                            "AND componenta = :pcomponenta AND username = :pusername"));
    q.setParam(QStringLiteral("pdenfereastra"), fereastra);
    q.setParam(QStringLiteral("pcomponenta"), lista->objectName());
    q.setParam(QStringLiteral("pusername"), utilizator);
    q.exec();
    // Only the per-column values are set in the loop; window, list and user must carry over from
    // the delete above.
    q.setSql(QStringLiteral("INSERT INTO setarecoloanegridfereastra (denfereastra, componenta, coloana, titlucoloana, "
                            "vizibila, latime, latimeimplicita, username) VALUES (:pdenfereastra, :pcomponenta, "
                            ":pcoloana, :ptitlucoloana, :pvizibila, :platime, :platimeimplicita, :pusername)"));
    for (int c = 0; c < lista->columnCount(); ++c) {
        // A hidden column is stored with width 0, so its last visible width is not kept. A column
        // with default 80, widened to 150 and then hidden, is saved as vizibila 0, latime 0,
        // latimeimplicita 80.
        const int latime = lista->isColumnHidden(c) ? 0 : lista->header()->sectionSize(c);
        q.setParam(QStringLiteral("pcoloana"), c);
        q.setParam(QStringLiteral("ptitlucoloana"), lista->headerItem()->text(c));
        q.setParam(QStringLiteral("pvizibila"), latime > 0 ? 1 : 0);
        q.setParam(QStringLiteral("platime"), latime);
        // A column with no earlier default, such as one new to the list, takes its current width
        // as default, which is 0 if it is hidden.
        q.setParam(QStringLiteral("platimeimplicita"), implicite.value(c, latime));
        q.exec();
    }
    t.commit();
    // Shown after the commit, so the user is told of success only once the rows are stored, and no
    // transaction waits on the message.
    platform::ui::message(QStringLiteral("Modificare efectuata"), QStringLiteral("Mesaj"));
}
