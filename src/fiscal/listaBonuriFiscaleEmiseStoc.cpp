// The delete and stock commands of the issued-receipts list. None of them
// talks to the register: its fiscal memory keeps the receipt.

#include "fiscal/listaBonuriFiscaleEmise.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"

#include <QRadioButton>

namespace {

// True for an explicit Yes and for no other result, so a dialog left in another way counts as a
// refusal. No is the default button, so pressing Enter by reflex does not touch the stock.
bool intreabaListaBonuriFiscaleEmiseStoc(const QString &text, const QString &caption)
{
    platform::ui::DialogRequest r;
    r.caption = caption;
    r.text = text;
    r.icon = platform::ui::Icon::Warning;
    r.buttons = platform::ui::Yes | platform::ui::No;
    r.defaultButton = platform::ui::No;
    return platform::ui::ask(r) == platform::ui::Yes;
}

// Movements are tied to receipt lines, not to the receipt, so they are found through
// reperebonfiscal. The statement therefore has to run while the lines still exist. It serves both
// the deletion of a receipt and the cancelling of its stock decrease.
const QString kStergeMiscari = QStringLiteral(
    "DELETE FROM miscare WHERE idreperbonfiscal IN (SELECT idreperbonfiscal FROM reperebonfiscal WHERE "
    "idcmlogbonfiscal = :pidcmlogbonfiscal)");

// The exit movement of each line of the selection that has a product and no
// movement yet, dated at the receipt's sending moment.
void scoateDinStoc(platform::Database &db, const QString &conditie, const QString &parametru, int valoare)
{
    platform::Query q(db);
    // The LEFT JOIN with "m.idmiscare IS NULL" keeps the lines that have no movement, so running
    // the command twice does not take the goods out twice. The quantity is stored negated: 3
    // pieces sold become -3, and a stock of 10, read as the sum of movements, drops to 7. The
    // condition is pasted into the SQL text, so callers pass fixed text and send the value through
    // the parameter.
    q.setSql(QStringLiteral("INSERT INTO miscare (idgestiune, idreper, cantitate, um, datadoc, idtipmiscare, "
                            "idreperbonfiscal) SELECT r.idgestiune, r.idreper, 0 - r.cantitate, r.um, "
                            "CAST(lb.momenttrimitere AS date), 2, r.idreperbonfiscal FROM reperebonfiscal r "
                            "JOIN cmlogbonfiscal lb ON lb.idcmlogbonfiscal = r.idcmlogbonfiscal "
                            "LEFT JOIN miscare m ON m.idreperbonfiscal = r.idreperbonfiscal "
                            "WHERE m.idmiscare IS NULL AND r.idreper > 0 AND ")
             + conditie + QStringLiteral(" ORDER BY r.idreper, r.idreperbonfiscal"));
    // The name given here must be the placeholder used inside the condition, without its colon.
    q.setParam(parametru, valoare);
    q.exec();
}

} // namespace

// Asks the user to rebuild the stock by hand when optiune2 is 1. The stock commands call it as
// their last step, after the database work has succeeded, so a failed command does not send the
// user to a rebuild.
void TlistaBonuriFiscaleEmiseFM::memento()
{
    if (principalFM()->optiune2 == 1)
        platform::ui::warning(QStringLiteral("Dupa aceasta operatiune intrati in Gestiune->Stocuri si efectuati "
                                             "Refacere STOC."),
                              QStringLiteral("ATENTIONARE"));
}

// Removes the receipt's lines, movements and payments but keeps its row in cmlogbonfiscal, marked
// with sters = '1', and records who deleted it in cmlogbonfiscalsters.
void TlistaBonuriFiscaleEmiseFM::stergeBonMIClick()
{
    if (!listaBonuriQ->isActive() || listaBonuriQ->isEmpty())
        return;
    // Read once, before the question, so the id used by every statement below is that of the
    // receipt selected when the command started.
    const int idBon = listaBonuriQ->field(QStringLiteral("idcmlogbonfiscal")).asInteger();
    platform::ui::DialogRequest r;
    r.caption = QStringLiteral("Atentie");
    r.text = QStringLiteral("ATENTIE!") + QStringLiteral(
                 "Bonul fiscal selectat va fi sters din baza de date. Aceasta operatiune nu afecteaza in nici un fel "
                 "inregistrarile in casa de marcat.\r\nDoriti stergerea bonului fiscal selectat ?");
    r.icon = platform::ui::Icon::Warning;
    r.buttons = platform::ui::Yes | platform::ui::No;
    r.defaultButton = platform::ui::No;
    if (platform::ui::ask(r) == platform::ui::No)
        return;
    // The address and the computer name are fetched before the transaction opens, so these lookups
    // do not prolong it.
    const QString ip = utilityFM()->citesteAdresaIpLocala();
    const QString calculator = principalFM()->numeCalculator();
    // The lines, their movements, the payments and the flag go together or not at all.
    try {
        platform::runTransaction(principalFM()->facturareDB, [&] {
            platform::Query q(principalFM()->facturareDB);
            // The order matters, because two of the deletes find their rows through a table that
            // is emptied later. Movements are reached through reperebonfiscal and factura_plati
            // through plati. If the parent rows went first, the subselects would find nothing and
            // the dependent rows would be left behind.
            for (const QString &sql :
                 {kStergeMiscari, QStringLiteral("DELETE FROM reperebonfiscal WHERE idcmlogbonfiscal = :pidcmlogbonfiscal"),
                  QStringLiteral("DELETE FROM reperebonfiscaldoarbon WHERE idcmlogbonfiscal = :pidcmlogbonfiscal"),
                  QStringLiteral("DELETE FROM factura_plati WHERE idplata IN (SELECT idplata FROM plati WHERE "
                                 "idcmlogbonfiscal = :pidcmlogbonfiscal)"),
                  QStringLiteral("DELETE FROM plati WHERE idcmlogbonfiscal = :pidcmlogbonfiscal"),
                  QStringLiteral("UPDATE cmlogbonfiscal SET sters = '1' WHERE idcmlogbonfiscal = :pidcmlogbonfiscal")}) {
                q.setSql(sql);
                // The same query object runs all the statements, so the parameters of the previous
                // one are dropped before the new one is bound.
                q.clearParams();
                q.setParam(QStringLiteral("pidcmlogbonfiscal"), idBon);
                q.exec();
            }
            // The trace of the deletion is written in the same transaction. If this insert fails,
            // the receipt is not deleted either.
            q.setSql(QStringLiteral("INSERT INTO cmlogbonfiscalsters  (idcmlogbonfiscal, username, ip, computername) "
                                    "VALUES (:pidcmlogbonfiscal, :pusername, :pip, :pcomputername)"));
            q.clearParams();
            q.setParam(QStringLiteral("pidcmlogbonfiscal"), idBon);
            q.setParam(QStringLiteral("pusername"), principalFM()->numeUtilizator);
            q.setParam(QStringLiteral("pip"), ip);
            q.setParam(QStringLiteral("pcomputername"), calculator);
            q.exec();
        });
    } catch (const platform::DbError &e) {
        // The error leaves runTransaction before it is caught here, so the work has already been
        // abandoned when the message appears. Returning now also skips the refresh.
        platform::ui::error(platform::plainErrorText(e.message(), e.sqlState()));
        return;
    }
    listaBonuriQ->refresh();
}

// Inserts the missing exit movements for all the product lines of the selected receipt. With three
// product lines, one of them already taken out, two movements are added.
void TlistaBonuriFiscaleEmiseFM::scadeStocBon()
{
    if (!listaBonuriQ->isActive() || listaBonuriQ->isEmpty())
        return;
    // Without this field the current row does not name a single receipt, so the command stops
    // before asking anything.
    if (!listaBonuriQ->hasField(QStringLiteral("idcmlogbonfiscal"))) {
        platform::ui::error(QStringLiteral("Field 'idcmlogbonfiscal' not found"));
        return;
    }
    if (!intreabaListaBonuriFiscaleEmiseStoc(QStringLiteral("ATENTIE!\r\nProdusele de pe bonul fiscal selectat VOR FI SCAZUTE DIN STOC. Aceasta "
                                 "operatiune are impact asupra stocurilor!\r\n\r\nContinuati?"),
                  QStringLiteral("ATENTIONARE")))
        return;
    const int idBon = listaBonuriQ->field(QStringLiteral("idcmlogbonfiscal")).asInteger();
    try {
        // Lines of one receipt are taken out together: an error on one of them leaves none of the
        // new movements behind.
        platform::runTransaction(principalFM()->facturareDB, [&] {
            scoateDinStoc(principalFM()->facturareDB, QStringLiteral("r.idcmlogbonfiscal = :pidcmlogbonfiscal"),
                          QStringLiteral("pidcmlogbonfiscal"), idBon);
        });
    } catch (const platform::DbError &e) {
        platform::ui::error(platform::plainErrorText(e.message(), e.sqlState()));
        return;
    }
    listaBonuriQ->refresh();
    memento();
}

// Reverses scadeStocBon by deleting the movements of all the receipt's lines, including those made
// one by one with scadeStocLinie. The lines remain, so scadeStocBon can create the movements
// again, with the receipt's own sending date.
void TlistaBonuriFiscaleEmiseFM::anuleazaScadereStocBon()
{
    if (!listaBonuriQ->isActive() || listaBonuriQ->isEmpty())
        return;
    if (!listaBonuriQ->hasField(QStringLiteral("idcmlogbonfiscal"))) {
        platform::ui::error(QStringLiteral("Field 'idcmlogbonfiscal' not found"));
        return;
    }
    if (!intreabaListaBonuriFiscaleEmiseStoc(QStringLiteral("ATENTIE!\r\nProdusele de pe bonul fiscal selectat nu vor fi scazute din stoc. Aceasta "
                                 "operatiune are impact asupra stocurilor!\r\n\r\nContinuati?"),
                  QStringLiteral("ATENTIONARE")))
        return;
    try {
        // A single DELETE is the whole change, so it runs without the transaction wrapper used by
        // the commands above.
        platform::Query q(principalFM()->facturareDB);
        q.setSql(kStergeMiscari);
        q.setParam(QStringLiteral("pidcmlogbonfiscal"),
                   listaBonuriQ->field(QStringLiteral("idcmlogbonfiscal")).asInteger());
        q.exec();
    } catch (const platform::DbError &e) {
        platform::ui::error(platform::plainErrorText(e.message(), e.sqlState()));
        return;
    }
    listaBonuriQ->refresh();
    memento();
}

// Takes one line out of stock with the same insert as scadeStocBon, narrowed to the line's id. A
// line that already has a movement is left alone.
void TlistaBonuriFiscaleEmiseFM::scadeStocLinie()
{
    if (!bonQ->isActive() || bonQ->isEmpty())
        return;
    if (!intreabaListaBonuriFiscaleEmiseStoc(QStringLiteral("ATENTIE!\r\nProdusul selectat VA FI SCAZUT DIN STOC. Aceasta operatiune are impact "
                                 "asupra stocurilor!\r\n\r\nContinuati?"),
                  QStringLiteral("ATENTIONARE")))
        return;
    // A line of a receipt issued without a stock decrease is not in the
    // stock table: the statement finds nothing to take out.
    const bool doarBon = distinctRB->isChecked()
                         && !listaBonuriQ->field(QStringLiteral("doarbon")).asString().trimmed().isEmpty();
    // In the per-receipt view a filled doarbon field marks such a receipt; the per-day view is
    // refused whatever the line is. The field is read after distinctRB has been tested, so the
    // other views do not have to supply it.
    if (doarBon || peZileRB->isChecked()) {
        platform::ui::error(QStringLiteral("Field 'idreperbonfiscal' not found"));
        return;
    }
    {
        try {
            platform::runTransaction(principalFM()->facturareDB, [&] {
                // The id of the line comes from bonQ, while the check above looks at the receipt
                // in listaBonuriQ, so the two queries have to stand on the same receipt.
                scoateDinStoc(principalFM()->facturareDB, QStringLiteral("r.idreperbonfiscal = :pidreperbonfiscal"),
                              QStringLiteral("pidreperbonfiscal"),
                              bonQ->field(QStringLiteral("idreperbonfiscal")).asInteger());
            });
        } catch (const platform::DbError &e) {
            platform::ui::error(platform::plainErrorText(e.message(), e.sqlState()));
            return;
        }
    }
    listaBonuriQ->refresh();
    memento();
}

// Deletes the movement of the selected line directly by the line's id. The other lines of the
// receipt keep theirs.
void TlistaBonuriFiscaleEmiseFM::anuleazaScadereStocLinie()
{
    if (!bonQ->isActive() || bonQ->isEmpty())
        return;
    if (!intreabaListaBonuriFiscaleEmiseStoc(QStringLiteral("ATENTIE!\r\nProdusul selectat nu va fi scazut din stoc. Aceasta operatiune are "
                                 "impact asupra stocurilor!\r\n\r\nContinuati?"),
                  QStringLiteral("ATENTIONARE")))
        return;
    try {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral("DELETE FROM miscare WHERE idreperbonfiscal = :pidreperbonfiscal"));
        q.setParam(QStringLiteral("pidreperbonfiscal"), bonQ->field(QStringLiteral("idreperbonfiscal")).asInteger());
        q.exec();
    } catch (const platform::DbError &e) {
        platform::ui::error(platform::plainErrorText(e.message(), e.sqlState()));
        return;
    }
    // The list of lines is read again before the reminder appears, so it already reflects the
    // deletion.
    bonQ->refresh();
    memento();
}
