// What the payment situation of received invoices does to its rows: taking
// payments, deleting an invoice or a payment, the due date, the paid mark,
// attaching and detaching payments, and the status histories.
#include "cash/preiaPlata.h"
#include "cash/preiaPlataMultipla.h"
#include "cash/situatiePlati.h"

#include "app/calendar.h"
#include "app/principal.h"
#include "common/statusDocument.h"
#include "common/utility.h"
#include "invoicing/modiDataScadenta.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>

using platform::ui::Icon;

// Reads the invoice id before reopening the list, because deschideLista rebuilds the rows and the
// current position goes with them, then looks the same invoice up again. An invoice that no longer
// meets the filters is simply not found, and without a selected invoice no lookup is tried.
void TsituatiePlatiFM::redeschideLaRand()
{
    const int id = idFacturaCurenta();
    deschideLista();
    if (id > 0)
        fsVechiQ->locate(QStringLiteral("idfactura"), id);
}

// Does for the payments grid what redeschideLaRand does for the invoices: the payment id has to be
// taken before incarcaDetaliiFactura reads the details again, or there would be nothing left to
// search for.
void TsituatiePlatiFM::redeschidePlatiFactura()
{
    const int idPlata = idPlataCurenta();
    incarcaDetaliiFactura();
    if (idPlata > 0)
        listaPlatiFacturaQ->locate(QStringLiteral("idplata"), idPlata);
}

// Hands the selected invoice to the payment window and reads everything again once that window
// closes, whether or not a payment was taken. cuTotaluri lets the caller leave out the
// recalculation of the totals.
void TsituatiePlatiFM::preiaPlataFacturaSelectata(bool cuTotaluri)
{
    if (!fsVechiQ->isActive() || fsVechiQ->isEmpty())
        return;
    // An invoice already marked OK can still take an extra payment, but only after an explicit
    // Yes; No is the preselected answer, so a hasty Enter changes nothing.
    if (camp(QStringLiteral("achitata")) == QLatin1String("OK")
        && platform::ui::ask({QStringLiteral("Mesaj"),
                              QStringLiteral("Aceasta factura a fost achitata integral. Doriti preluarea unei plati "
                                             "suplimentare la aceasta factura ? Factura va apare ca achitata suplimentar in "
                                             "lista."),
                              Icon::Warning, platform::ui::Yes | platform::ui::No, platform::ui::No})
            != platform::ui::Yes)
        return;
    // The window is filled from the current list row, so all of this has to happen before
    // showModal and before the list is reopened. Only idFactura and idFirma are passed as numbers;
    // the rest are texts for its labels.
    TpreiaPlataFM *w = preiaPlataFM();
    w->idFactura = idFacturaCurenta();
    w->idFirma = fsVechiQ->field(QStringLiteral("idfirma")).asInteger();
    w->nrFactLL->setText(camp(QStringLiteral("nrfactura")));
    w->dataFactLL->setText(fsVechiQ->field(QStringLiteral("datafactura")).asDate().toString(QStringLiteral("dd.MM.yyyy")));
    w->furnizorLL->setText(camp(QStringLiteral("denfirma")));
    w->tarajudetLL->setText(camp(QStringLiteral("dentara")) + QStringLiteral(" / ") + camp(QStringLiteral("denjudet")));
    w->monedaLL->setText(camp(QStringLiteral("codvaluta")));
    platform::ui::showModal(w);
    redeschideLaRand();
    redeschidePlatiFactura();
    if (cuTotaluri)
        calculeazaTotaluri();
}

// Opens the multiple-payment window for the supplier of the selected invoice, not for that invoice
// alone: the supplier id is passed and its data loaded, and the rest still to pay on the selected
// row becomes the starting amount. No invoice id is handed over.
void TsituatiePlatiFM::preiaPlataMaiMulteFacturi()
{
    if (!fsVechiQ->isActive() || fsVechiQ->isEmpty())
        return;
    TpreiaPlataMultiplaFM *w = preiaPlataMultiplaFM();
    const int idFirma = fsVechiQ->field(QStringLiteral("idfirma")).asInteger();
    w->Edit1->setText(camp(QStringLiteral("denfirma")));
    w->valPlatitaEB->setText(camp(QStringLiteral("restplata")));
    w->modDeschidere = 1;
    w->idFirma = idFirma;
    w->incarcaFirma(idFirma);
    w->codValuta = camp(QStringLiteral("codvaluta"));
    platform::ui::showModal(w);
    redeschideLaRand();
    calculeazaTotaluri();
}

// Deletes the selected invoice with its dependent rows, but only when no payment is linked to it.
// The checks run from cheapest to final: a row is selected, the user agrees, factura_plati holds
// nothing for the invoice, and only then the deletes start.
void TsituatiePlatiFM::stergeFacturaSelectata()
{
    const int id = idFacturaCurenta();
    if (id == 0)
        return;
    if (platform::ui::ask({QStringLiteral("Atentionare"),
                           QStringLiteral("Doriti sa stergeti factura ") + camp(QStringLiteral("nrfactura"))
                               + QStringLiteral(" din data ")
                               + fsVechiQ->field(QStringLiteral("datafactura")).asDate().toString(QStringLiteral("dd.MM.yyyy"))
                               + QStringLiteral(" de la firma ") + camp(QStringLiteral("denfirma"))
                               + QStringLiteral("\n\n\tContinuati sa stergeti ?"),
                           Icon::Warning, platform::ui::Yes | platform::ui::No, platform::ui::Yes})
        != platform::ui::Yes)
        return;
    // Counted in the database rather than taken from the payments grid, so the decision rests on
    // what is stored at this moment. A single link is enough to refuse; the user must first delete
    // the payments one by one.
    platform::Database &db = principalFM()->facturareDB;
    platform::Query plati(db);
    plati.setSql(QStringLiteral("SELECT count(*) FROM factura_plati WHERE idfactura = :pidfactura"));
    plati.setParam(QStringLiteral("pidfactura"), id);
    plati.open();
    if (plati.field(0).asInteger() > 0) {
        platform::ui::message(QStringLiteral("Aceasta factura are plati specificate. \nPentru a putea fi stearsa, trebuie "
                                             "stearsa fiecare plata pe rand."),
                              QString(), Icon::Warning);
        return;
    }
    // The four deletes share one transaction and commit is reached only after the last one, so an
    // error on any table skips it and leads to the message and an early return, with the list left
    // as it was.
    try {
        platform::Transaction t(db);
        platform::Query q(db);
        // A table name cannot be a bound parameter, so it is joined into the text from this fixed
        // list, while the id stays bound. A new table that holds rows by idfactura would have to
        // be added here.
        for (const char *tabela : {"totaluri", "factintr_avintr", "factura", "doc_factura"}) {
            q.setSql(QStringLiteral("DELETE FROM ") + QLatin1String(tabela) + QStringLiteral(" WHERE idfactura = :pidfactura"));
            q.setParam(QStringLiteral("pidfactura"), id);
            q.exec();
        }
        t.commit();
    } catch (const platform::DbError &e) {
        platform::ui::message(QStringLiteral("A aparut o eroare la stergerea facturii. Factura nu a putut fi stearsa.\r\n")
                                  + e.message(),
                              QString());
        return;
    }
    platform::ui::message(QStringLiteral("Factura a fost stearsa."), QString());
    // Plain deschideLista instead of redeschideLaRand: the invoice is gone, so there is no row to
    // return to.
    deschideLista();
    calculeazaTotaluri();
}

// Deletes the payment document itself, unlike detaseazaPlata, which removes only its links and
// keeps the row in plati.
void TsituatiePlatiFM::stergePlata()
{
    const int idPlata = idPlataCurenta();
    if (idPlata == 0)
        return;
    if (platform::ui::ask({QStringLiteral("Atentionare"),
                           QStringLiteral("Doriti sa stergeti documentul de plata ")
                               + listaPlatiFacturaQ->field(QStringLiteral("nrdocplata")).asString(),
                           Icon::Warning, platform::ui::Yes | platform::ui::No, platform::ui::Yes})
        != platform::ui::Yes)
        return;
    platform::Database &db = principalFM()->facturareDB;
    try {
        platform::Transaction t(db);
        platform::Query q(db);
        // Links go before the payment they point to. The condition is on idplata alone, so a
        // payment spread over three invoices disappears from all three, not just from the selected
        // one.
        q.setSql(QStringLiteral("DELETE FROM factura_plati WHERE idplata = :pidplata"));
        q.setParam(QStringLiteral("pidplata"), idPlata);
        q.exec();
        q.setSql(QStringLiteral("DELETE FROM plati WHERE idplata = :pidplata"));
        q.setParam(QStringLiteral("pidplata"), idPlata);
        q.exec();
        t.commit();
    } catch (const platform::DbError &) {
        platform::ui::message(QStringLiteral("Plata nu a fost stearsa!"), QStringLiteral("Mesaj atentionare"), Icon::Warning);
    }
    // Reached after a failed delete too, so both grids again show what the database holds,
    // whatever the outcome.
    incarcaDetaliiFactura();
    redeschideLaRand();
}

// Passes the invoice to the due-date window, which gets the id to work on and ready-made texts to
// show. The list is reopened afterwards because due date and days are read from its rows, and the
// payments grid keeps its selected payment.
void TsituatiePlatiFM::modificaDataScadenta()
{
    const int id = idFacturaCurenta();
    if (id == 0)
        return;
    TmodiDataScadentaFM *w = modiDataScadentaFM();
    const QString nr = camp(QStringLiteral("nrfactura"));
    w->idFactura = id;
    w->nrFactura = nr;
    w->nrFacturaLL->setText(QStringLiteral("FACTURA: ") + nr);
    w->dataFactEB->setText(fsVechiQ->field(QStringLiteral("datafactura")).asDate().toString(QStringLiteral("dd.MM.yyyy")));
    w->zileScadentaLL->setText(QStringLiteral("Zile Scadenta : ") + camp(QStringLiteral("scadentzile")));
    w->dataScadentaLL->setText(QStringLiteral("Data Scadenta(zz.ll.aaaa) : ")
                               + fsVechiQ->field(QStringLiteral("datascadenta")).asDate().toString(QStringLiteral("dd.MM.yyyy")));
    platform::ui::showModal(w);
    redeschideLaRand();
    redeschidePlatiFactura();
}

// One path for both values of the mark: the flag goes with the invoice id to the shared utility
// form, then the list and the totals are read again so that they agree with the stored mark.
void TsituatiePlatiFM::marcheazaFactura(bool incasata)
{
    const int id = idFacturaCurenta();
    if (id == 0)
        return;
    utilityFM()->marcheazaFacturaIncasata(incasata, id);
    redeschideLaRand();
    calculeazaTotaluri();
}

// Links the payment selected among the supplier's unattached ones to the current invoice. Both
// sides must exist: a row in that grid and a selected invoice, otherwise nothing is done.
void TsituatiePlatiFM::ataseazaPlata()
{
    if (!altePlatiFurnizoriQ->isActive() || altePlatiFurnizoriQ->isEmpty() || idFacturaCurenta() == 0)
        return;
    platform::Query q(principalFM()->facturareDB);
    // INSERT ... SELECT takes the amount from plati itself, not from the grid, and puts the whole
    // payment on the invoice at rate 1: a payment of 500 gives valoareplatafp 500, cursschimb 1,
    // echivalent 500. If the payment has meanwhile been deleted, the SELECT returns no row and
    // nothing is inserted.
    q.setSql(QStringLiteral("INSERT INTO factura_plati (idfactura, idplata, valoareplatafp, cursschimb, echivalent) "
                            "SELECT :pidfactura, p.idplata, p.valoareplata, 1, p.valoareplata FROM plati p "
                            "WHERE p.idplata = :pidplata"));
    q.setParam(QStringLiteral("pidfactura"), idFacturaCurenta());
    q.setParam(QStringLiteral("pidplata"), altePlatiFurnizoriQ->field(QStringLiteral("idplata")).asInteger());
    q.exec();
    incarcaDetaliiFactura();
    redeschideLaRand();
}

// Removes the links of the selected payment but leaves its row in plati, so the document is kept
// and can be attached again.
void TsituatiePlatiFM::detaseazaPlata()
{
    const int idPlata = idPlataCurenta();
    if (idPlata == 0)
        return;
    platform::Database &db = principalFM()->facturareDB;
    platform::Query q(db);
    // The delete below works by idplata and so frees the payment from every invoice it covers.
    // With one link no question is asked; from two upwards the user is warned, with No
    // preselected.
    q.setSql(QStringLiteral("SELECT count(*) FROM factura_plati WHERE idplata = :pidplata"));
    q.setParam(QStringLiteral("pidplata"), idPlata);
    q.open();
    if (q.field(0).asInteger() > 1
        && platform::ui::ask({QStringLiteral("Atentionare"),
                              QStringLiteral("ATENTIE!\r\nDocumentul de plata selectat reprezinta o plata pentru mai multe "
                                             "facturi, se vor sterge si asocierie de la celelalte facturi pentru documentul "
                                             "selectat!\r\n\r\nContinuati ?"),
                              Icon::Warning, platform::ui::Yes | platform::ui::No, platform::ui::No})
            != platform::ui::Yes)
        return;
    q.setSql(QStringLiteral("DELETE FROM factura_plati WHERE idplata = :pidplata"));
    q.setParam(QStringLiteral("pidplata"), idPlata);
    q.exec();
    incarcaDetaliiFactura();
    redeschideLaRand();
}

// Shared by the two status panels. The column name decides which combo is read: "idplata" takes
// the payment one, any other value the invoice one, so the caller must pass the date and notes of
// the same panel.
bool TsituatiePlatiFM::salveazaStatus(const QString &coloana, int id, QLineEdit *data, QPlainTextEdit *observatii)
{
    platform::ui::LookupCombo *combo = coloana == QLatin1String("idplata") ? DBLookupComboBox2 : DBLookupComboBox1;
    // An empty choice is passed on as a null QVariant; converting the empty key with toInt would
    // give 0, which could not be told apart from a real id 0.
    return salveazaStatusDocument(coloana, id,
                                  combo->keyValue().isEmpty() ? QVariant() : QVariant(combo->keyValue().toInt()), data,
                                  observatii);
}

// Stores a status for the selected invoice. The date is checked first and gets the focus when
// missing; a failed save returns before anything is closed or reloaded, so what was typed stays on
// the screen.
void TsituatiePlatiFM::salveazaStatusBBClick()
{
    if (dataStatusEB->text().trimmed().isEmpty()) {
        platform::ui::message(QStringLiteral("Setati data STATUS.!\r\n\r\n"), QStringLiteral("ATENTIONARE"));
        dataStatusEB->setFocus();
        return;
    }
    // No status for an invoice that is not listed.
    if (idFacturaCurenta() == 0) {
        platform::ui::message(QStringLiteral("ATENTIE.!\r\n\r\n") + QStringLiteral("Nu aveti nici o factura selectata. Trebuie "
                                                                                   "sa aveti cel putin o factura selectata."),
                              QStringLiteral("ATENTIONARE"));
        return;
    }
    if (!salveazaStatus(QStringLiteral("idfactura"), idFacturaCurenta(), dataStatusEB, obsStatusMM))
        return;
    statusQ->close();
    redeschideLaRand();
    // Steps one tab back, wrapping around six positions: from 3, (3 + 5) % 6 = 2, and from 0 it
    // gives 5. Adding 5 rather than subtracting 1 avoids a negative remainder, since -1 % 6 is -1
    // in C++.
    TabSet1->setCurrentIndex((TabSet1->currentIndex() + 5) % 6);
}

// The payment counterpart of salveazaStatusBBClick. It needs a selected payment as well as a
// selected invoice, each with its own message.
void TsituatiePlatiFM::stalveazaStatusIncasareBBClick()
{
    if (dataStatusIncasareEB->text().trimmed().isEmpty()) {
        platform::ui::message(QStringLiteral("Setati data STATUS.!\r\n\r\n"), QStringLiteral("ATENTIONARE"));
        dataStatusIncasareEB->setFocus();
        return;
    }
    if (idPlataCurenta() == 0) {
        platform::ui::message(QStringLiteral("ATENTIE.!\r\n\r\n")
                                  + QStringLiteral("Nu aveti nici o incasare la factura selectata. Preluati o incasare sau "
                                                   "atasati incasarea la care doriti sa setati status. Trebuie sa aveti cel "
                                                   "putin o incasare."),
                              QStringLiteral("ATENTIONARE"));
        return;
    }
    if (idFacturaCurenta() == 0) {
        platform::ui::message(QStringLiteral("ATENTIE.!\r\n\r\n") + QStringLiteral("Nu aveti nici o factura selectata. Trebuie "
                                                                                   "sa aveti cel putin o factura selectata."),
                              QStringLiteral("ATENTIONARE"));
        return;
    }
    // Kept in a variable because the refresh below can move the current row, and the same id is
    // needed both for saving and for finding the payment again.
    const int idPlata = idPlataCurenta();
    if (!salveazaStatus(QStringLiteral("idplata"), idPlata, dataStatusIncasareEB, Memo1))
        return;
    statusPlataQ->close();
    // Only the payments grid is read again here; the invoice list is not reopened, so its position
    // needs no restoring.
    listaPlatiFacturaQ->refresh();
    listaPlatiFacturaQ->locate(QStringLiteral("idplata"), idPlata);
    TabSet1->setCurrentIndex((TabSet1->currentIndex() + 5) % 6);
}
