// The corrections of the cash book: deleting an other cash document, moving
// a document to another cash desk and changing a document's date, each one
// statement in its own transaction, after which the list is rebuilt.
#include "cash/registruCasa.h"

#include "admin/setariDiverse.h"
#include "app/calendarOKCancel.h"
#include "app/principal.h"
#include "cash/parametriSql.h"
#include "cash/prelCasierii.h"
#include "catalog/utilityNomenclator.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QFrame>
#include <QScrollBar>
#include <QTreeWidgetItem>

using platform::ui::Icon;

namespace {

// The caption comes second here, while ask takes it first, so the two arguments change places in
// the call. OK is the only button, so no answer is returned.
void avertizare(const QString &text, const QString &titlu)
{
    platform::ui::ask({titlu, text, Icon::Warning, platform::ui::Ok, platform::ui::Ok});
}

// Matches the document with this id and series, plus the rows its i_idaltedocplata points to. For
// document 12 of series A with i_idaltedocplata 7, it selects 12/A and also id 7, the latter by id
// alone, whatever its series. The count and the DELETE share this text, so both work on the same
// set of rows.
const QString conditieDocument = QStringLiteral(
    "(idaltedocplata = :pidaltedocplata AND seriedoc = :pseriedoc) OR idaltedocplata IN (SELECT i_idaltedocplata FROM "
    "alte_doc_plata WHERE idaltedocplata = :pidaltedocplata AND seriedoc = :pseriedoc)");

// Zero means that no row has this id and series: without such a row the subselect is empty too, so
// neither half of the condition can match.
int numaraDocumente(int id, const QString &seria)
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT count(*) FROM alte_doc_plata WHERE ") + conditieDocument);
    q.setParam(QStringLiteral("pidaltedocplata"), id);
    q.setParam(QStringLiteral("pseriedoc"), seria);
    q.open();
    return q.field(0).asInteger();
}

// One statement in its own transaction.
void executaRegistruCasaCorectii(const QString &sql, const ParametriSql &parametri)
{
    platform::Database &db = principalFM()->facturareDB;
    // A DbError raised by the statement leaves through here to the caller; stergeAltDocument turns
    // it into a message and a false result.
    platform::runTransaction(db, [&] { executaSql(db, sql, parametri); });
}

} // namespace

void TregistruCasaFM::reconstruiesteLaRand(int rand)
{
    // Read before the rebuild, because afiseazaBBClick fills the list again and the old scroll
    // position would be lost.
    const int derulare = ListView1->verticalScrollBar()->value();
    afiseazaBBClick();
    ListView1->setFocus();
    if (ListView1->itemCount() > 0) {
        // The list may have become shorter, so the row is clamped: row 9 in a list of 8 becomes 7,
        // and -1 (no selection) becomes 0. With an empty list the upper bound would be -1, hence
        // the itemCount test above.
        ListView1->selectRow(qBound(0, rand, ListView1->itemCount() - 1));
        // Set after selectRow, since selecting a row may itself scroll the list.
        ListView1->verticalScrollBar()->setValue(derulare);
    }
}

void TregistruCasaFM::N1Click()
{
    const int rand = ListView1->selectedRow();
    // Column 0 holds the document id and the sub-items start at column 1, hence the + 1 on the col
    // constants. Without a selected row three empty strings are passed; the id then fails to
    // convert and stergeAltDocument reports that nothing is selected.
    if (stergeAltDocument(rand >= 0 ? ListView1->text(rand, 0) : QString(),
                          rand >= 0 ? ListView1->text(rand, colSeria + 1) : QString(),
                          rand >= 0 ? ListView1->text(rand, colDeUnde + 1) : QString())) {
        afiseazaBBClick();
        avertizare(QStringLiteral("Documentul a fost sters!"), QStringLiteral("Succes"));
    }
}

// Works only from its arguments and never touches the list, so callers must refresh their own
// display after a true result.
bool TregistruCasaFM::stergeAltDocument(const QString &idText, const QString &seria, const QString &deUnde)
{
    bool numar = false;
    const int id = idText.toInt(&numar);
    if (!numar) {
        avertizare(QStringLiteral("Atentie, nu ati selectat un document!"), QStringLiteral("Atentionare"));
        return false;
    }
    if (platform::ui::ask({QStringLiteral("Atentionare"),
                           QStringLiteral("Atentie, vor fi sterse si documentele pentru care s-a facut plata!\n\nContinuati?"),
                           Icon::Warning, platform::ui::Yes | platform::ui::No, platform::ui::Yes})
        != platform::ui::Yes)
        return false;
    // Only lines marked "1" come from alte_doc_plata. The mark is tested first, so for other lines
    // the count query is not run at all; this refusal comes after the question has been answered.
    if (deUnde != QLatin1String("1") || numaraDocumente(id, seria) == 0) {
        avertizare(QStringLiteral("Nu puteti sterge acest document din acest meniu!\r\n"), QStringLiteral("Atentionare"));
        return false;
    }
    try {
        executaRegistruCasaCorectii(QStringLiteral("DELETE FROM alte_doc_plata WHERE ") + conditieDocument,
                {{QStringLiteral("pidaltedocplata"), id}, {QStringLiteral("pseriedoc"), seria}});
    } catch (const platform::DbError &) {
        avertizare(QStringLiteral("Documentul NU a fost sters!"), QStringLiteral("Atentionare"));
        return false;
    }
    return true;
}

void TregistruCasaFM::N3Click()
{
    // Closed and opened again on each call, so that desks defined since the last time are offered
    // too.
    casierieNouaTT->close();
    casierieNouaTT->setSql(QStringLiteral("SELECT idcasierie, dencasierie FROM casierie ORDER BY dencasierie"));
    casierieNouaTT->open();
    casierieNouaDBLCB->setDataset(casierieNouaTT, QStringLiteral("idcasierie"), QStringLiteral("dencasierie"));
    // Starts with no desk chosen, because BitBtn3Click takes an empty text as giving up the move.
    casierieNouaDBLCB->setCurrentIndex(-1);
    schimbaCasaPanel->setVisible(true);
}

void TregistruCasaFM::BitBtn3Click()
{
    if (casierieNouaDBLCB->currentText().trimmed().isEmpty()) {
        casierieNouaTT->close();
        schimbaCasaPanel->setVisible(false);
        return;
    }
    // The row is read at confirmation, not when the panel was opened, so the document moved is the
    // one selected now.
    const int rand = ListView1->selectedRow();
    const int idCasierie = casierieNouaDBLCB->keyValue().toInt();
    if (rand >= 0) {
        bool numar = false;
        const int id = ListView1->text(rand, 0).toInt(&numar);
        // The mark decides which table the id belongs to, as the same number can exist in both:
        // "0" updates plati by idplata, "1" updates alte_doc_plata by idaltedocplata. With another
        // mark or a caption that is not a number nothing is updated, though the list is still
        // rebuilt.
        const QString deUnde = ListView1->text(rand, colDeUnde + 1);
        if (numar && deUnde == QLatin1String("0"))
            executaRegistruCasaCorectii(QStringLiteral("UPDATE plati SET idcasierie = :pidcasierie WHERE idplata = :pid"),
                    {{QStringLiteral("pidcasierie"), idCasierie}, {QStringLiteral("pid"), id}});
        else if (numar && deUnde == QLatin1String("1"))
            executaRegistruCasaCorectii(QStringLiteral("UPDATE alte_doc_plata SET idcasierie = :pidcasierie WHERE idaltedocplata = :pid"),
                    {{QStringLiteral("pidcasierie"), idCasierie}, {QStringLiteral("pid"), id}});
    }
    schimbaCasaPanel->setVisible(false);
    reconstruiesteLaRand(rand);
    casierieNouaTT->close();
}

void TregistruCasaFM::Modificadatadocumentului1Click()
{
    const int rand = ListView1->selectedRow();
    // Stays false when no row is selected, so that case and a line without a numeric id both end
    // in the silent return below.
    bool numar = false;
    const int id = rand >= 0 ? ListView1->text(rand, 0).toInt(&numar) : 0;
    if (!numar)
        return;
    if (numaraDocumente(id, ListView1->text(rand, colSeria + 1)) == 0) {
        avertizare(QStringLiteral("Nu puteti modifca data documentului din acest meniu!\r\n"), QStringLiteral("Atentionare"));
        return;
    }
    TcalendarOKCancelFM *calendar = calendarOKCancelFM();
    calendar->setWindowTitle(QStringLiteral("Modifica data documentului"));
    platform::ui::showModal(calendar);
    const QString data = calendar->dataAleasa;
    // The count above looks only at id and series, which a line from another table could share, so
    // the mark is tested as well. An empty date leaves the document as it was.
    if (!data.isEmpty() && ListView1->text(rand, colDeUnde + 1) == QLatin1String("1"))
        executaRegistruCasaCorectii(QStringLiteral("UPDATE alte_doc_plata SET data = CAST(:pdata AS DATE) WHERE idaltedocplata = :pid"),
                {{QStringLiteral("pdata"), utilityFM()->convertesteDataPentruSql(data)}, {QStringLiteral("pid"), id}});
    // Restores the position, not the document: after a date change the line may stand elsewhere or
    // fall outside the period.
    reconstruiesteLaRand(rand);
}

void TregistruCasaFM::DefinesteCasierie1Click()
{
    platform::ui::showModal(prelCasieriiFM());
    if (casierieTT->isActive()) {
        // The chosen desk is kept by key, because reopening the query can shift its index. If that
        // desk no longer exists, setKeyValue returns false and the choice is cleared.
        const QString ales = casierieDBLCB->keyValue();
        casierieTT->close();
        casierieTT->open();
        casierieDBLCB->reload();
        if (!casierieDBLCB->setKeyValue(ales))
            casierieDBLCB->setCurrentIndex(-1);
    }
}

void TregistruCasaFM::DefinesteCasierie2Click()
{
    const QString sfat = QStringLiteral("SFAT!\r\nDaca doriti utilizarea registrului de casa separat pe mai multe casierii "
                                        "trebuie activata optiunea 26 din Configurare APLICATIE.");
    // optiuneCasierii does not change in this method, so the hint appears both before and after
    // the dialog, or not at all.
    if (optiuneCasierii == 0)
        platform::ui::ask({QStringLiteral("Sfat"), sfat, Icon::Information, platform::ui::Ok, platform::ui::Ok});
    DefinesteCasierie1Click();
    if (optiuneCasierii == 0)
        platform::ui::ask({QStringLiteral("Sfat"), sfat, Icon::Information, platform::ui::Ok, platform::ui::Ok});
}

void TregistruCasaFM::SetariDIVERSE1Click()
{
    platform::ui::showModal(setariDiverseFM());
    // Read again once the dialog has closed, so that code testing optiuneCasierii sees the new
    // value without reopening the form.
    optiuneCasierii = citesteSetareCamp(26, QStringLiteral("valoarecurenta"));
}
