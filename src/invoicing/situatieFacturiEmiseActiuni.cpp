// What the collection situation does to its rows: collections and receipts
// taken through their windows, deleting, attaching and detaching collections,
// the collected mark, the description, zone and due date of an invoice, and
// the status histories and explanations.
#include "invoicing/situatieFacturiEmise.h"

#include "app/principal.h"
#include "cash/chitanta.h"
#include "cash/chitantaMultipla.h"
#include "cash/incasare.h"
#include "cash/incasareMultipla.h"
#include "catalog/modifZonaFirma.h"
#include "common/office/officeLookups.h"
#include "common/statusDocument.h"
#include "common/utility.h"
#include "fiscal/cmEmiteBonFiscal.h"
#include "invoicing/facturaSalvataTiparire.h"
#include "invoicing/modiDataScadenta.h"
#include "invoicing/modifTexteFactura.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>

using platform::ui::Icon;

// Turns the current row of one of the form's lists into a command. The window-opening actions copy
// that row's values into another form, run it modally, then read the list again so that its
// figures match the database. Attaching, detaching and saving explanations write to factura_plati
// and plati directly through principalFM()->facturareDB. The queries fsVechiQ, listaPlatiFacturaQ
// and alteIncasariClientQ are shared state whose cursors mean "selected", so ids and values have
// to be taken before anything reopens them. A current id of 0 stands for no selection and ends an
// action before it changes anything.
void TsituatieFacturiEmiseFM::redeschideIncasariFactura()
{
    // The id is taken before the collections are read again, because the new result no longer
    // holds the old cursor position; locate then looks for the same collection. With nothing
    // selected (0) the cursor stays where the reading left it.
    const int idPlata = idPlataCurenta();
    afiseazaIncasariFactura();
    if (idPlata > 0)
        listaPlatiFacturaQ->locate(QStringLiteral("idplata"), idPlata);
}

// Prepares the single-collection window from the selected invoice, offering the outstanding
// restplata as the amount. The window is shown only if verificaSeriaDataFactura accepts the number
// and date just written into it, so those fields have to be filled before the check. The list, the
// total and the collections are read again in either case.
void TsituatieFacturiEmiseFM::preiaIncasareFactura()
{
    if (idFacturaCurenta() == 0)
        return;
    TincasareFM *w = incasareFM();
    const QString nr = camp(QStringLiteral("nrfactura"));
    const QString data = dataCamp(QStringLiteral("datafactura"));
    w->facturaSeriaEB->setText(nr);
    w->reprezEB->setText(QStringLiteral("Plata contravaloare factura ") + nr + QStringLiteral(" din ") + data);
    w->Edit1->setText(camp(QStringLiteral("denfirma")));
    w->dataFacturaEB->setText(data);
    w->leiEB->setText(fsVechiQ->field(QStringLiteral("restplata")).asString());
    w->modDeschidere = 1;
    // The partner id goes into the window first and is then passed to incarcaFirma from there, so
    // the preselection and the loaded partner cannot differ.
    w->idFirmaPreselectata = fsVechiQ->field(QStringLiteral("idfirma")).asInteger();
    w->incarcaFirma(w->idFirmaPreselectata);
    w->codValutaPreselectata = camp(QStringLiteral("codvaluta"));
    if (w->verificaSeriaDataFactura())
        platform::ui::showModal(w);
    redeschideLaRand();
    calculeazaTotalNeincasat();
    afiseazaIncasariFactura();
}

// Follows the same path as preiaIncasareFactura, but through the receipt window: the number field
// is hidden, and the currency is put straight into its combo once the partner has been loaded.
void TsituatieFacturiEmiseFM::emiteChitantaFactura()
{
    if (idFacturaCurenta() == 0)
        return;
    TchitantaFM *w = chitantaFM();
    const QString nr = camp(QStringLiteral("nrfactura"));
    const QString data = dataCamp(QStringLiteral("datafactura"));
    w->facturaSeriaEB->setText(nr);
    w->reprezEB->setText(QStringLiteral("Plata contravaloare factura ") + nr + QStringLiteral(" din ") + data);
    w->Edit1->setText(camp(QStringLiteral("denfirma")));
    w->dataFacturaEB->setText(data);
    w->leiEB->setText(fsVechiQ->field(QStringLiteral("restplata")).asString());
    w->modDeschidere = 1;
    w->nrChiEB->hide();
    // Ticked before incarcaFirma runs, so that the option is already in force when the partner of
    // an old invoice is looked up.
    w->inclusivFirmeInchiseCB->setChecked(true);
    w->idFirmaPreselectata = fsVechiQ->field(QStringLiteral("idfirma")).asInteger();
    w->incarcaFirma(w->idFirmaPreselectata);
    w->monedaDBLCB->setKeyValue(camp(QStringLiteral("codvaluta")));
    if (w->verificaSeriaDataFactura())
        platform::ui::showModal(w);
    redeschideLaRand();
    calculeazaTotalNeincasat();
    afiseazaIncasariFactura();
}

// Order matters here: the new receipt is initialised first, since fields filled earlier would be
// exposed to that reset, and the invoice is searched for only after its series and number are in
// place. The receipt then gets one prepared line with quantity 1 and the outstanding amount as
// price.
void TsituatieFacturiEmiseFM::EmiteBONFISCALlafacturaselectata1Click()
{
    if (idFacturaCurenta() == 0)
        return;
    TcmEmiteBonFiscalFM *w = cmEmiteBonFiscalFM();
    w->initializeazaBonNou();
    // Its showing keeps what is prepared here.
    w->pastreazaPozitiile = true;
    w->bfLaFacturaCB->setVisible(true);
    w->bfLaFacturaCB->setChecked(true);
    const QString serie = camp(QStringLiteral("serie"));
    const QString nr = camp(QStringLiteral("nr"));
    w->seriaFacturaEB->setText(serie);
    w->numarFacturaEB->setText(nr);
    w->cautaFacturaDupaSerieNumar();
    // For series AB and number 12 the line reads "Inc FACT AB12/" followed by the invoice date. It
    // uses the separate serie and nr columns, the same two values the search above was given.
    w->descrServEB->setText(QStringLiteral("Inc FACT ") + serie + nr + QLatin1Char('/') + dataCamp(QStringLiteral("datafactura")));
    w->cantEB->setText(QStringLiteral("1"));
    // The price is formatted with two decimals, so a remainder of 60.5 is entered with both
    // decimals; the other windows receive restplata through asString instead.
    w->pretEB->setText(TutilityFM::formateazaValoare(fsVechiQ->field(QStringLiteral("restplata")).asFloat(), 2));
    platform::ui::showModal(w);
    redeschideLaRand();
    calculeazaTotalNeincasat();
    afiseazaIncasariFactura();
}

// The selected invoice serves only to choose the partner and the currency. No invoice number or
// amount is handed over, and therefore no number and date check precedes the window. The receipt
// date comes from utilityFM's server date, not from the workstation clock.
void TsituatieFacturiEmiseFM::emiteChitantaMaiMulteFacturi()
{
    if (idFacturaCurenta() == 0)
        return;
    TchitantaMultiplaFM *w = chitantaMultiplaFM();
    w->Edit1->setText(camp(QStringLiteral("denfirma")));
    w->dataEB->setText(utilityFM()->dataServer.date().toString(QStringLiteral("dd.MM.yyyy")));
    w->nrChiEB->hide();
    w->inclusivFirmeInchiseCB->setChecked(true);
    w->modDeschidere = 1;
    w->idFirmaPreselectata = fsVechiQ->field(QStringLiteral("idfirma")).asInteger();
    w->incarcaFirma(w->idFirmaPreselectata);
    w->monedaDBLCB->setKeyValue(camp(QStringLiteral("codvaluta")));
    platform::ui::showModal(w);
    redeschideLaRand();
    calculeazaTotalNeincasat();
    afiseazaIncasariFactura();
}

// Like the multiple receipt, this passes no invoice number, but it does offer the selected
// invoice's restplata as the starting amount. The currency is stored before incarcaFirma is
// called, so it is available while the partner loads.
void TsituatieFacturiEmiseFM::preiaIncasareMaiMulteFacturi()
{
    if (idFacturaCurenta() == 0)
        return;
    TincasareMultiplaFM *w = incasareMultiplaFM();
    w->Edit1->setText(camp(QStringLiteral("denfirma")));
    w->leiEB->setText(fsVechiQ->field(QStringLiteral("restplata")).asString());
    w->modDeschidere = 1;
    w->idFirmaPreselectata = fsVechiQ->field(QStringLiteral("idfirma")).asInteger();
    w->codValutaPreselectata = camp(QStringLiteral("codvaluta"));
    w->incarcaFirma(w->idFirmaPreselectata);
    platform::ui::showModal(w);
    redeschideLaRand();
    calculeazaTotalNeincasat();
    afiseazaIncasariFactura();
}

// The document number, date and id are all read from the current collection and passed on before
// the lists are reopened, as a reopened query may stand on another row. The deletion itself is
// done by utilityFM.
void TsituatieFacturiEmiseFM::stergeIncasareSelectata()
{
    const int idPlata = idPlataCurenta();
    if (idPlata == 0)
        return;
    utilityFM()->stergeIncasareDocument(listaPlatiFacturaQ->field(QStringLiteral("nrdocplata")).asString(),
                                        listaPlatiFacturaQ->field(QStringLiteral("datadocplata")).asString(), idPlata);
    afiseazaIncasariFactura();
    redeschideLaRand();
    afiseazaIncasariFactura();
}

// Links the selected unattached collection to the selected invoice with its whole amount; the
// collection is not split. Both lists must have a current row. Pass redeschideLista as false to
// refresh just the invoice's collections and leave the main list as it was last read.
void TsituatieFacturiEmiseFM::ataseazaIncasareLaFactura(bool redeschideLista)
{
    if (!alteIncasariClientQ->isActive() || alteIncasariClientQ->isEmpty() || idFacturaCurenta() == 0)
        return;
    platform::Query q(principalFM()->facturareDB);
    // The same parameter fills both the amount and the equivalent, which agrees with the fixed
    // rate of 1: a collection of 250 is stored as 250 at rate 1, equivalent 250. The spreadsheet
    // relies on that rate to leave out the equivalent columns.
    q.setSql(QStringLiteral("INSERT INTO factura_plati (idfactura, idplata, valoareplatafp, cursschimb, echivalent) "
                            "VALUES (:pidfactura, :pidplata, :pvaloareplatafp, 1, :pvaloareplatafp ) "));
    q.setParam(QStringLiteral("pidfactura"), idFacturaCurenta());
    q.setParam(QStringLiteral("pidplata"), alteIncasariClientQ->field(QStringLiteral("idplata")).asInteger());
    // The amount travels as exact text rather than through a double, so no binary rounding can
    // creep into the stored value.
    q.setParam(QStringLiteral("pvaloareplatafp"), alteIncasariClientQ->field(QStringLiteral("valoareplata")).asExactText());
    q.exec();
    afiseazaIncasariFactura();
    if (redeschideLista)
        redeschideLaRand();
}

// Removes the links between a collection and its invoices; the row in plati stays, so the money
// can be attached again. The deletion goes by idplata alone, which is why other invoices may be
// affected and the links are counted first. With 1 link there is no question; with 3 the user is
// asked, and Yes deletes all 3 rows. No is the default button.
void TsituatieFacturiEmiseFM::scoateIncasareDeLaFactura()
{
    const int idPlata = idPlataCurenta();
    if (idPlata == 0)
        return;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT count(*) AS nr FROM factura_plati WHERE idplata = :pidplata "));
    q.setParam(QStringLiteral("pidplata"), idPlata);
    q.open();
    if (q.field(QStringLiteral("nr")).asInteger() > 1
        && platform::ui::ask({QStringLiteral("Atentionare"),
                              QStringLiteral("ATENTIE!\r\nDocumentul de plata selectat reprezinta o incasare pentru mai "
                                             "multe facturi, se vor sterge si asocierie de la celelalte facturi pentru "
                                             "documentul selectat!\r\n\r\nContinuati ?"),
                              Icon::Warning, platform::ui::Yes | platform::ui::No, platform::ui::No})
            != platform::ui::Yes)
        return;
    utilityFM()->marcheazaFacturaIncasata(false, idFacturaCurenta());
    q.close();
    q.setSql(QStringLiteral("DELETE FROM factura_plati WHERE idplata = :pidplata "));
    q.setParam(QStringLiteral("pidplata"), idPlata);
    q.exec();
    afiseazaIncasariFactura();
    redeschideLaRand();
}

// Grants the change in two steps: first to the user stored on the invoice, compared without
// surrounding spaces, and otherwise to a user whose drept is 0. The owner is read from factura
// itself, so an outdated list cannot decide it.
bool TsituatieFacturiEmiseFM::areDreptModificareFactura()
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("select username from factura where idfactura=:pidfactura"));
    q.setParam(QStringLiteral("pidfactura"), idFacturaCurenta());
    q.open();
    if (!q.isEmpty() && q.field(0).asString().trimmed() == principalFM()->numeUtilizator.trimmed())
        return true;
    q.close();
    q.setSql(QStringLiteral("select drept from dreptprog where username=:puser"));
    q.setParam(QStringLiteral("puser"), principalFM()->numeUtilizator);
    q.open();
    // A missing row or a NULL right refuses the change. NULL has to be tested separately because 0
    // is the value that grants access, and an empty column must not pass for it.
    return !q.isEmpty() && !q.field(0).isNull() && q.field(0).asInteger() == 0;
}

// Finds the employee behind the username on the selected row, for the refusal message. A user with
// no linked employee yields an empty string, and the message then shows just the username.
QString TsituatieFacturiEmiseFM::numeAutorFactura()
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT trim(a.nume) || ' ' || trim(a.prenume) FROM dreptprog d JOIN angajat a ON "
                            "a.idang = d.idang WHERE d.username = :puser"));
    q.setParam(QStringLiteral("puser"), camp(QStringLiteral("username")));
    q.open();
    return q.isEmpty() ? QString() : q.field(0).asString();
}

// The right is checked before the editor opens, so a refused user sees who owns the invoice and no
// window. Only the list is reopened afterwards, since a description changes neither the total nor
// the collections.
void TsituatieFacturiEmiseFM::Modificadescrierefactura1Click()
{
    if (idFacturaCurenta() == 0)
        return;
    if (!areDreptModificareFactura()) {
        platform::ui::message(QStringLiteral("Numai utilizatorul cu drepturi de administrare sau care a creat factura poate "
                                             "opera modificari.\nFactura a fost preluata de utilizatorul '")
                                  + camp(QStringLiteral("username")) + QStringLiteral("' = ") + numeAutorFactura()
                                  + QStringLiteral(" ."),
                              QStringLiteral("Mesaj"));
        return;
    }
    TmodifDescriereFacturaFM *w = modifDescriereFacturaFM();
    w->Label1->setText(QStringLiteral("Factura ") + camp(QStringLiteral("nrfactura")));
    w->idFactura = idFacturaCurenta();
    w->idDoc = 0;
    w->descriereFacturaEB->setText(camp(QStringLiteral("denfactura")));
    platform::ui::showModal(w);
    redeschideLaRand();
}

// The zone belongs to the partner, so the window receives idfirma and no invoice id. A new zone
// therefore concerns the partner's other invoices as well, which is one reason to read the whole
// list again and not just this row.
void TsituatieFacturiEmiseFM::Modificazonafirma1Click()
{
    if (idFacturaCurenta() == 0)
        return;
    TmodifZonaFirmaFM *w = modifZonaFirmaFM();
    w->idFirma = fsVechiQ->field(QStringLiteral("idfirma")).asInteger();
    w->firmaLL->setText(camp(QStringLiteral("denfirma")));
    w->adrFirmaLL->setText(camp(QStringLiteral("adrfirma")));
    w->zonaLL->setText(camp(QStringLiteral("zona")));
    w->deschideZone();
    platform::ui::showModal(w);
    redeschideLaRand();
}

// The window gets the id for saving and ready-made texts for display. Afterwards the collections
// are reread through redeschideIncasariFactura, which tries to keep the selected collection
// current.
void TsituatieFacturiEmiseFM::ModificaDatascadenta1Click()
{
    const int id = idFacturaCurenta();
    if (id == 0)
        return;
    TmodiDataScadentaFM *w = modiDataScadentaFM();
    const QString nr = camp(QStringLiteral("nrfactura"));
    w->idFactura = id;
    w->nrFactura = nr;
    w->nrFacturaLL->setText(QStringLiteral("FACTURA: ") + nr);
    w->dataFactEB->setText(dataCamp(QStringLiteral("datafactura")));
    w->zileScadentaLL->setText(QStringLiteral("Zile Scadenta : ") + camp(QStringLiteral("scadentzile")));
    w->dataScadentaLL->setText(QStringLiteral("Data Scadenta(zz.ll.aaaa) : ") + dataCamp(QStringLiteral("datascadenta")));
    platform::ui::showModal(w);
    redeschideLaRand();
    calculeazaTotalNeincasat();
    redeschideIncasariFactura();
}

void TsituatieFacturiEmiseFM::marcheazaRIClick()
{
    marcheazaSelectata(true);
}

void TsituatieFacturiEmiseFM::demarcheazaRIClick()
{
    marcheazaSelectata(false);
}

// Shared by the two menu commands, which differ only in the flag. The dataset is refreshed before
// the uncollected total is calculated, so the total is not worked out from the old mark.
void TsituatieFacturiEmiseFM::marcheazaSelectata(bool incasata)
{
    const int id = idFacturaCurenta();
    if (id == 0)
        return;
    utilityFM()->marcheazaFacturaIncasata(incasata, id);
    office::reimprospateazaSetDate(fsVechiQ);
    calculeazaTotalNeincasat();
}

// Marks the rows whose stareincasare is exactly "OK"; partly collected invoices in any other state
// are passed over. It works on the rows loaded in fsVechiQ, so the current filters decide which
// invoices are reached.
void TsituatieFacturiEmiseFM::MarcheazatoatefacturileINCASATEINTEGRALsanumaiaparainlista1Click()
{
    if (!fsVechiQ->isActive() || fsVechiQ->isEmpty())
        return;
    // The loop addresses rows by index from 0 to recordCount() - 1 and looks the two columns up
    // once. The row number is remembered so that the user's selection can be put back at the end.
    const int rand = fsVechiQ->recNo();
    const int cs = fsVechiQ->fieldIndex(QStringLiteral("stareincasare"));
    const int ci = fsVechiQ->fieldIndex(QStringLiteral("idfactura"));
    for (int r = 0; r < fsVechiQ->recordCount(); ++r)
        if (fsVechiQ->fieldAt(r, cs).asString() == QLatin1String("OK"))
            utilityFM()->marcheazaFacturaIncasata(true, fsVechiQ->fieldAt(r, ci).asInteger());
    fsVechiQ->setRecNo(rand);
    calculeazaTotalNeincasat();
}

// --- Statuses and explanations ---

bool TsituatieFacturiEmiseFM::salveazaStatus(const QString &coloana, int id, platform::ui::LookupCombo *combo,
                                             QLineEdit *data, QPlainTextEdit *observatii)
{
    // The chosen key wins; without one, the first row of statusQ is used, and if that query is
    // closed or empty the value stays an invalid QVariant. For example, key "7" gives 7, while no
    // choice with a first idstatus of 3 gives 3.
    QVariant status;
    if (!combo->keyValue().isEmpty())
        status = combo->keyValue().toInt();
    else if (statusQ->isActive() && !statusQ->isEmpty())
        status = statusQ->fieldAt(0, statusQ->fieldIndex(QStringLiteral("idstatus"))).asInteger();
    // The column name tells whether the id is an invoice or a collection, which lets both save
    // buttons share this method. On failure statusQ stays open and the callers neither refresh nor
    // change the tab.
    if (!salveazaStatusDocument(coloana, id, status, data, observatii))
        return false;
    statusQ->close();
    return true;
}

// The date is checked first and gets the focus when blank, then the selection. Only a successful
// save refreshes the list and leaves the tab, so after a failure the user's entries are still in
// view.
void TsituatieFacturiEmiseFM::salveazaStatusBBClick()
{
    if (dataStatusEB->text().trimmed().isEmpty()) {
        platform::ui::message(QStringLiteral("Setati data STATUS.!\r\n\r\n"), QStringLiteral("ATENTIONARE"));
        dataStatusEB->setFocus();
        return;
    }
    if (idFacturaCurenta() == 0) {
        platform::ui::message(QStringLiteral("ATENTIE.!\r\n\r\n")
                                  + QStringLiteral("Nu aveti nici o factura selectata. Trebuie sa aveti cel putin o factura "
                                                   "selectata."),
                              QStringLiteral("ATENTIONARE"));
        return;
    }
    if (!salveazaStatus(QStringLiteral("idfactura"), idFacturaCurenta(), DBLookupComboBox1, dataStatusEB, obsStatusMM))
        return;
    office::reimprospateazaSetDate(fsVechiQ);
    // Four steps forward over five tabs land on the previous one: the history.
    TabSet1->setCurrentIndex((TabSet1->currentIndex() + 4) % 5);
}

void TsituatieFacturiEmiseFM::stalveazaStatusIncasareBBClick()
{
    if (dataStatusIncasareEB->text().trimmed().isEmpty()) {
        platform::ui::message(QStringLiteral("Setati data STATUS.!\r\n\r\n"), QStringLiteral("ATENTIONARE"));
        dataStatusIncasareEB->setFocus();
        return;
    }
    const int idPlata = idPlataCurenta();
    if (idPlata == 0) {
        platform::ui::message(QStringLiteral("ATENTIE.!\r\n\r\n")
                                  + QStringLiteral("Nu aveti nici o incasare la factura selectata. Preluati o incasare sau "
                                                   "atasati incasarea la care doriti sa setati status. Trebuie sa aveti cel "
                                                   "putin o incasare."),
                              QStringLiteral("ATENTIONARE"));
        return;
    }
    if (!salveazaStatus(QStringLiteral("idplata"), idPlata, DBLookupComboBox2, dataStatusIncasareEB, Memo1))
        return;
    // The collections are reread before the tab changes, so the history is shown for the
    // collection that was just given the status. From tab 4, for instance, the next step leads to
    // 8 % 5 = 3.
    redeschideIncasariFactura();
    TabSet1->setCurrentIndex((TabSet1->currentIndex() + 4) % 5);
}

void TsituatieFacturiEmiseFM::ModificaExplicatii1Click()
{
    explicatiiPanel->show();
}

// Stores the text in plati.observatii of the selected unattached collection; a blank field clears
// the explanation, because the trimmed text is written without a check. The panel is hidden after
// the update has run, so an exception there leaves it open with the text.
void TsituatieFacturiEmiseFM::salveazaExplicatiiBBClick()
{
    if (!alteIncasariClientQ->isActive() || alteIncasariClientQ->isEmpty())
        return;
    const int idPlata = alteIncasariClientQ->field(QStringLiteral("idplata")).asInteger();
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("UPDATE plati SET observatii = :pobservatii WHERE idplata = :pidplata"));
    q.setParam(QStringLiteral("pobservatii"), observatiiEB->text().trimmed());
    q.setParam(QStringLiteral("pidplata"), idPlata);
    q.exec();
    explicatiiPanel->hide();
    office::reimprospateazaSetDate(alteIncasariClientQ);
}

void TsituatieFacturiEmiseFM::tiparesteFactura()
{
    const int idFactura = idFacturaCurenta();
    if (idFactura <= 0)
        return;
    // An invoice that reads back without a positive id is not previewed. The catch covers standard
    // exceptions from both the reading and the preview.
    try {
        const FacturaSalvata factura = FacturaSalvata::citeste(idFactura);
        if (factura.idFactura > 0)
            TiparireFacturaSalvata::tiparesteFactura(factura);
    } catch (const std::exception &) {
        // The preview is only a look at the invoice: nothing to report.
    }
}
