// The register's menus and what their commands do to the selected note: the
// refusals and questions first, then the change in one transaction, then
// the list reopened on the same note.
#include "stock/nirVechi.h"

#include "admin/setariDiverse.h"
#include "app/calendar.h"
#include "app/principal.h"
#include "catalog/utilityNomenclator.h"
#include "common/utility.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "stock/corectieNIRObs.h"
#include "stock/modifRepNir.h"
#include "stock/motorStoc.h"
#include "stock/nirVechiModifGestiune.h"
#include "stock/nirVechiOperatii.h"
#include "stock/prelNir.h"
#include "stock/schFirmaNIR.h"
#include "stock/sqlCuParametri.h"
#include "stock/dataCalendar.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <exception>

namespace {

using platform::ui::Icon;

// Yes and No, No the default: true on Yes.
bool intreabaNirVechiComenzi(const QString &text, const QString &captie, Icon icon)
{
    // Any answer other than Yes counts as a refusal, so callers can simply return on false.
    return platform::ui::ask({captie, text, icon, platform::ui::Yes | platform::ui::No, platform::ui::No})
           == platform::ui::Yes;
}

} // namespace

QAction *TnirVechiFM::comanda(const QString &componenta) const
{
    // The search goes down through the submenus and matches the object names set in
    // construiesteMeniurile, so renaming an entry there breaks its lookup here. Submenus carry
    // their name on the QMenu, not on its action, and are therefore not found this way.
    return findChild<QAction *>(componenta);
}

// Builds the context menu and the menu bar side by side. Entries present in both are separate
// actions with different object names but the same handler, so a command behaves the same wherever
// it is chosen.
void TnirVechiFM::construiesteMeniurile()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    QMenu *principal = MainMenu1->addMenu(QStringLiteral("Functionalitati in Fereastra"));
    principal->setObjectName(QStringLiteral("FunctionalitatiinFereastra1"));

    using Handler = void (TnirVechiFM::*)();
    // Adds one entry and gives it the name comanda() looks for. A null handler leaves the entry in
    // the menu but greyed.
    auto adauga = [this](QMenu *meniu, const char *nume, const QString &text, Handler handler) {
        QAction *a = meniu->addAction(text);
        a->setObjectName(QLatin1String(nume));
        if (handler)
            connect(a, &QAction::triggered, this, handler);
        else
            a->setEnabled(false); // its window is not part of the program yet
        return a;
    };
    // A command in both menus: the main-menu twin runs the context item's handler.
    auto dubla = [&](const char *numeContext, const char *numePrincipal, const QString &text,
                     const QString &textPrincipal, Handler handler) {
        adauga(PopupMenu1, numeContext, text, handler);
        // An empty textPrincipal repeats the context menu's text. Only the supplier document
        // command passes a text of its own, which leaves out the word "tip".
        adauga(principal, numePrincipal, textPrincipal.isEmpty() ? text : textPrincipal, handler);
    };

    adauga(principal, "CorecteazaobservatiilaNIR2", QStringLiteral("Corecteaza observatii la NIR"),
           &TnirVechiFM::CorecteazaobservatiilaNIR1Click);
    dubla("SchimbafirmaFurnizor1", "SchimbafirmadataseriavaloarelaDocumentFurnizor1",
          QStringLiteral("Schimba firma/data/seria/valoare/tip la Document Furnizor"),
          QStringLiteral("Schimba firma/data/seria/valoare la Document Furnizor"), &TnirVechiFM::SchimbafirmaFurnizor1Click);
    dubla("AnuleazaNIRulselectat1", "AnuleazaNIRulselectat2", QStringLiteral("Anuleaza NIR-ul selectat"), QString(),
          &TnirVechiFM::AnuleazaNIRulselectat1Click);
    dubla("AdaugareStergerereperdinNIR1", "AdaugareStergerereperdinNIR2", QStringLiteral("Corectie la NIR-ul selectat"),
          QString(), &TnirVechiFM::AdaugareStergerereperdinNIR1Click);
    dubla("CorecteazadataintocmireNIR1", "CorecteazadataintocmireNIR2", QStringLiteral("Corecteaza data intocmire NIR"),
          QString(), &TnirVechiFM::CorecteazadataintocmireNIR1Click);
    // Each menu gets its own copy of the submenu, because the names must differ for a lookup to
    // tell the twins apart: Normal1 in the context menu and Normal2 in the bar both set level 0.
    for (QMenu *m : {PopupMenu1, principal}) {
        const bool context = m == PopupMenu1;
        QMenu *r = m->addMenu(QStringLiteral("Restrange afisarea reperelor in NIR"));
        r->setObjectName(context ? QStringLiteral("RestrangeafisareareperelorinNIR1")
                                 : QStringLiteral("RestrangeafisareareperelorinNIR2"));
        adauga(r, context ? "Normal1" : "Normal2", QStringLiteral("Normal"), &TnirVechiFM::Normal1Click);
        adauga(r, context ? "Nivel1derestrangere1" : "Nivel1derestrangere2", QStringLiteral("Condensat"),
               &TnirVechiFM::Nivel1derestrangere1Click);
        adauga(r, context ? "Foartecondensat1" : "Foartecondensat2", QStringLiteral("Foarte condensat"),
               &TnirVechiFM::Foartecondensat1Click);
    }
    // The numbering group follows option 23 until log-off.
    const bool stergere = principalFM()->facturareDB.isOpen() && utilityFM()->citesteSetare(23);
    // The option was read once above, so both menus follow the same value. With the database
    // closed it counts as off.
    for (QMenu *m : {PopupMenu1, principal}) {
        const bool context = m == PopupMenu1;
        QAction *separator = m->addSeparator();
        QMenu *alte = m->addMenu(QStringLiteral("Alte operatiuni NIR"));
        alte->setObjectName(context ? QStringLiteral("AlteoperatiuniNIR1") : QStringLiteral("AlteoperatiuniNIR2"));
        adauga(alte, context ? "PreluareNIRemispeTEREN1" : "PreluareNIRemispeTEREN2",
               QStringLiteral("Preluare NIR emis pe TEREN"), &TnirVechiFM::PreluareNIRemispeTEREN1Click);
        adauga(alte, context ? "DeplaseazacuounitatenumereleinsereazaNIR1" : "DeplaseazacuounitatenumereleinsereazaNIR2",
               QStringLiteral("Deplaseaza cu + o unitate numarul de NIR selectat (insereaza NIR)"),
               &TnirVechiFM::DeplaseazacuounitatenumereleinsereazaNIR1Click);
        // The two names here do not follow the usual 1 and 2 endings, and the longer one speaks of
        // all numbers. Both entries run the same handler, which passes a step of -1 for the
        // selected note.
        adauga(alte,
               context ? "DeplaseazacuounitatetoatenumereleinsereazaNIRinclusivNIRulselectat1"
                       : "DeplaseazacuounitatenumaruldeNIRselectat1",
               QStringLiteral("Deplaseaza cu - o unitate numarul de NIR selectat"),
               &TnirVechiFM::DeplaseazacuounitatetoatenumereleinsereazaNIRinclusivNIRulselectat1Click);
        adauga(alte, context ? "StergeNIRulselectat1" : "StergeNIRulselectat2", QStringLiteral("Sterge NIR-ul selectat"),
               &TnirVechiFM::StergeNIRulselectat1Click);
        // With the option off, the context menu hides the group together with its separator, which
        // would otherwise be left as a stray line. The menu bar keeps the group in view but
        // greyed.
        if (context) {
            separator->setVisible(stergere);
            alte->menuAction()->setVisible(stergere);
        } else {
            alte->menuAction()->setEnabled(stergere);
        }
    }
    dubla("ActualizeazapreturileinnomenclatorlaproduseledinNIRulselectat1",
          "ActualizeazapreturileinnomenclatorlaproduseledinNIRulselectat2",
          QStringLiteral("Actualizeaza preturile in nomenclator la produsele din NIR-ul selectat"), QString(),
          &TnirVechiFM::ActualizeazapreturileinnomenclatorlaproduseledinNIRulselectat1Click);
    // The separator is named so that PopupMenu1Popup can find it and hide it along with the two
    // TARIC commands below it.
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N14"));
    adauga(PopupMenu1, "ActualizeazalaproduseledinNIRcodurileTARIC1",
           QStringLiteral("Actualizeaza la produsele din NIR codurile TARIC"),
           &TnirVechiFM::ActualizeazalaproduseledinNIRcodurileTARIC1Click);
    adauga(PopupMenu1, "ActualizeazalaproduseledinTOATENIRuriledinlistacodurileTARIC1",
           QStringLiteral("Actualizeaza la produsele din TOATE NIR-urile din lista codurile TARIC"),
           &TnirVechiFM::ActualizeazalaproduseledinTOATENIRuriledinlistacodurileTARIC1Click);
    adauga(PopupMenu1, "ModificagestiuneapenturcaresaintocmitNIRul1",
           QStringLiteral("Modifica gestiunea pentru care s-a intocmit NIR-ul"),
           &TnirVechiFM::ModificagestiuneapenturcaresaintocmitNIRul1Click);
    adauga(PopupMenu1, "GenereazaNIRcuaceleasiproduseDUPLICANIR1",
           QStringLiteral("Genereaza NIR cu aceleasi produse (DUPLICA NIR)"),
           &TnirVechiFM::GenereazaNIRcuaceleasiproduseDUPLICANIR1Click);
    adauga(PopupMenu1, "GenereazaBonConsumdinNIRulselectat1", QStringLiteral("Genereaza Bon Consum din NIR-ul selectat"),
           &TnirVechiFM::GenereazaBonConsumdinNIRulselectat1Click);
    // The null handler makes this entry a greyed placeholder.
    adauga(PopupMenu1, "SAGAexportaintrari1", QStringLiteral("SAGA - exporta intrari ..."), nullptr);
    adauga(PopupMenu1, "AdauganomenclatorulcuproduseledingestiuneaNIRuluiincelelaltegestiuni1",
           QStringLiteral("Adauga nomenclatorul cu produsele din gestiunea NIR-ului in celelalte gestiuni"),
           &TnirVechiFM::AdauganomenclatorulcuproduseledingestiuneaNIRuluiincelelaltegestiuni1Click);
    adauga(principal, "ConfigurareAPLICATIE1", QStringLiteral("Configurare APLICATIE"),
           &TnirVechiFM::ConfigurareAPLICATIE1Click);
    QAction *ajutor = MainMenu1->addAction(QStringLiteral("Help"));
    ajutor->setObjectName(QStringLiteral("Help1"));
    connect(ajutor, &QAction::triggered, this, [this] { Help1Click(); });
}

// The window's help page, whose address is in the program's settings file.
void TnirVechiFM::Help1Click()
{
    const QString adresa = adresaAjutor(QStringLiteral("nirVechiFM"));
    // An empty address means that no help page is set for this window, and the command then does
    // nothing.
    if (!adresa.isEmpty())
        utilityFM()->deschideAdresaWeb(adresa);
}

void TnirVechiFM::PopupMenu1Popup()
{
    // Option 107 is read each time the menu opens.
    const bool taric = principalFM()->facturareDB.isOpen() && utilityFM()->citesteSetare(107);
    // The separator and both TARIC commands are shown or hidden together. The names must be the
    // ones given in construiesteMeniurile; one that is not found is skipped.
    for (const char *nume : {"N14", "ActualizeazalaproduseledinNIRcodurileTARIC1",
                             "ActualizeazalaproduseledinTOATENIRuriledinlistacodurileTARIC1"})
        if (QAction *a = comanda(QLatin1String(nume)))
            a->setVisible(taric);
}

// Takes a copy of the current row's key values, which the cancel, delete and renumber commands
// pass on to the operation. The copy no longer depends on the list, so it still names the same
// note after the questions have been answered.
NirSelectat TnirVechiFM::nirSelectat() const
{
    NirSelectat n;
    // With an empty list the id is 0 and the remaining members keep their initial values. Callers
    // must test idDoc before using anything else.
    n.idDoc = idDocSelectat();
    if (n.idDoc <= 0)
        return n;
    n.idFactura = nirVechiQ->field(QStringLiteral("idfactura")).asInteger();
    n.serie = nirVechiQ->field(QStringLiteral("serie")).asString().trimmed();
    n.nr = nirVechiQ->field(QStringLiteral("nr")).asInteger();
    n.an = nirVechiQ->field(QStringLiteral("an")).asInteger();
    // The option is a number here and any value other than 0 turns validation on. The cancel
    // command also hands this flag to MotorStoc.
    n.validareStoc = principalFM()->optiune2 != 0;
    return n;
}

// ---------------------------------------------------------------- cancel

void TnirVechiFM::AnuleazaNIRulselectat1Click()
{
    const NirSelectat n = nirSelectat();
    if (n.idDoc <= 0)
        return;
    // State "A" marks a cancelled note. The value comes from the list as it was last opened, so
    // anuleazaNir can still report DejaAnulat further down.
    if (nirVechiQ->field(QStringLiteral("stare")).asString().trimmed() == QLatin1String("A")) {
        platform::ui::message(QStringLiteral("Acest NIR este deja ANULAT"), QString());
        return;
    }
    // Goods already issued from this note add two warnings before the usual confirmation. A note
    // with issues is therefore cancelled after three agreements, one without issues after a single
    // one.
    if (MotorStoc(principalFM()->facturareDB, n.validareStoc).existaAlocariPeDocument(n.idDoc)) {
        if (!intreabaNirVechiComenzi(QStringLiteral("Documentul are deja iesiri preluate. Un document de intrare care are iesiri nu se "
                                     "recomanda fi anulat!\r\nAceasta operatiune  afecteaza STOCURILE!\r\n\\r\nDaca "
                                     "totusi doriti sa anulati acest NIR puteti continua operatiunea.\r\n\r\nDoriti sa "
                                     "ANULATI NIR-ul selectat ?"),
                      QStringLiteral("ATENTIONARE"), Icon::Warning))
            return;
        if (!intreabaNirVechiComenzi(QStringLiteral("Dupa operatiunee de anulare dati REFACERE STOC pentru stocuri.\r\n\r\nContinuati "
                                     "sa ANULATI NIR-ul selectat ?"),
                      QStringLiteral("ATENTIONARE"), Icon::Warning))
            return;
    }
    // This confirmation is asked in both cases. Cancel is the default button, and every answer but
    // Ok leaves the note as it is.
    if (platform::ui::ask({QStringLiteral("         ***  A T E N T I E  ***   "),
                           QStringLiteral("Anulati NIR-ul nr. - ") + nirVechiQ->field(QStringLiteral("nrdoc")).asString()
                               + QStringLiteral(".\n\n     ** Continuati? **\n\n\nDupa anulare nu mai puteti reveni "
                                                "asupra acestei operatiuni pentru documentul selectat.\n"),
                           Icon::Error, platform::ui::Ok | platform::ui::Cancel, platform::ui::Cancel})
        != platform::ui::Ok)
        return;
    RezultatNir rezultat;
    // On an exception the user sees the error text and the method ends here, without reopening the
    // list.
    try {
        rezultat = anuleazaNir(principalFM()->facturareDB, n);
    } catch (const std::exception &e) {
        platform::ui::message(QStringLiteral("Documentul nu a fost anulat!\r\n") + sqlstoc::textEroare(e), QString());
        return;
    }
    // Reached when the note was cancelled after the list had been read, so the earlier test on the
    // row did not catch it.
    if (rezultat == RezultatNir::DejaAnulat)
        platform::ui::message(QStringLiteral("Acest NIR este deja ANULAT"), QString());
    // Unlike the other commands, which return to the same note through reimprospateazaLista, this
    // one reopens the list and goes to its first row.
    nirVechiQ->close();
    nirVechiQ->open();
    nirVechiQ->first();
}

// ---------------------------------------------------------------- delete and numbers

void TnirVechiFM::StergeNIRulselectat1Click()
{
    const NirSelectat n = nirSelectat();
    if (n.idDoc <= 0)
        return;
    // The text is shared by two refusals: the check before the question, and the one stergeNir
    // reports if a payment has appeared in the meantime.
    const QString refuz = QStringLiteral(
        "Factura are plati specificate. Pentru a sterge factura, trebuie rezolvata situatia inacasarilor din meniul "
        "'Situatia Platilor la Facturile de Intrare'\r\nsau din lista de chitante emise (meniul Vizualizare chitante "
        "emise).");
    {
        // The inner block ends the life of this query before the question is asked and the
        // deletion starts.
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral("select * from factura_plati where idfactura=:pidfactura"));
        q.setParam(QStringLiteral("pidfactura"), n.idFactura);
        q.open();
        // Payments block the deletion only when the note has an invoice id above 0. For a note
        // with id 0, rows found under that value are ignored.
        if (n.idFactura > 0 && !q.isEmpty()) {
            platform::ui::message(refuz, QStringLiteral("Atentionare"), Icon::Warning);
            return;
        }
    }
    if (platform::ui::ask({QString(),
                           QStringLiteral("Doriti sa stergeti NIR-ul ") + nirVechiQ->field(QStringLiteral("nrdoc")).asString()
                               + QStringLiteral(" .\n\rStergeti?"),
                           Icon::Question, platform::ui::Yes | platform::ui::No, platform::ui::No})
        != platform::ui::Yes)
        return;
    RezultatNir rezultat;
    try {
        // The payment check above can be out of date by the time the user answers, so the result
        // is examined as well and not just the absence of an exception.
        rezultat = stergeNir(principalFM()->facturareDB, n);
    } catch (const std::exception &) {
        // The cause is not shown here, only that the deletion failed; the list stays as it was.
        platform::ui::message(QStringLiteral("Eroare la stergere!"), QStringLiteral("Atentie"));
        return;
    }
    if (rezultat == RezultatNir::ArePlati) // paid meanwhile
        platform::ui::message(refuz, QStringLiteral("Atentionare"), Icon::Warning);
    else if (rezultat == RezultatNir::Efectuat)
        platform::ui::message(QStringLiteral("Stergere realizata."), QStringLiteral("Atentie"));
    // Reached after a refusal as well as after a deletion, so the list shows the present state in
    // both cases.
    reimprospateazaLista();
}

// Serves both renumbering commands: pas is 1 for the one that moves the number up to make room for
// an insertion, and -1 for the one that moves it down.
void TnirVechiFM::deplaseazaNumarNir(int pas)
{
    const NirSelectat n = nirSelectat();
    if (n.idDoc <= 0)
        return;
    if (platform::ui::ask({QString(),
                           QStringLiteral("ATENTIE ! \r\nNIR-ul selectat va fi deplasat cu o unitate!\r\n\r\nContinuati ?"),
                           Icon::Question, platform::ui::Yes | platform::ui::No, platform::ui::No})
        != platform::ui::Yes)
        return;
    // The call in this block needs its leading "::". Inside the class the plain name finds this
    // method, which hides the free function of the same name and takes other arguments.
    try {
        ::deplaseazaNumarNir(principalFM()->facturareDB, n, pas);
    } catch (const std::exception &e) {
        platform::ui::message(QStringLiteral("Operatiune nerealizata!\r\n") + sqlstoc::textEroare(e), QString());
    }
    // The list is reopened even after an error, unlike in the cancel and delete commands, which
    // return from their catch block.
    reimprospateazaLista();
}

// ---------------------------------------------------------------- date

void TnirVechiFM::CorecteazadataintocmireNIR1Click()
{
    const int idDoc = idDocSelectat();
    if (idDoc <= 0)
        return;
    // The question and the choice of date are left to corecteazaDataDocument, which receives the
    // actual change as a callback. The id is captured by value, so the change goes to the note
    // selected at the start. The list is reopened only on a true result.
    if (corecteazaDataDocument(
            QStringLiteral("ATENTIE!\r\nDoriti modificarea datei de intocmire a NIR-ului?"),
            [idDoc](const QString &data) { corecteazaDataNir(principalFM()->facturareDB, idDoc, data); }))
        reimprospateazaLista();
}

// ---------------------------------------------------------------- warehouse

void TnirVechiFM::ModificagestiuneapenturcaresaintocmitNIRul1Click()
{
    const int idDoc = idDocSelectat();
    if (idDoc <= 0)
        return;
    TnirVechiModifGestiuneFM *w = nirVechiModifGestiuneFM();
    // The window learns which note to work on from this member alone, so it must be set before the
    // window is shown.
    w->iddoc = idDoc;
    platform::ui::showModal(w);
    // The result of the modal window is not examined: the list is reopened however the window was
    // closed.
    reimprospateazaLista();
}

// ---------------------------------------------------------------- observations

void TnirVechiFM::CorecteazaobservatiilaNIR1Click()
{
    const int idDoc = idDocSelectat();
    if (idDoc <= 0)
        return;
    TcorectieNIRObsFM *w = corectieNIRObsFM();
    // Set before each opening; otherwise the window would still hold the id of the note it was
    // last opened for.
    w->iddoc = idDoc;
    platform::ui::showModal(w);
    reimprospateazaLista();
}

// ---------------------------------------------------------------- line correction

void TnirVechiFM::AdaugareStergerereperdinNIR1Click()
{
    const int idDoc = idDocSelectat();
    if (idDoc <= 0)
        return;
    // The permitted period is checked before the correction window is touched, so a refusal leaves
    // that window's contents unchanged. The refusal names the number of days returned by
    // valoareIntervalCorectii.
    if (!utilityFM()->esteDocumentInIntervalEditare(idDoc, 16)) {
        platform::ui::message(QStringLiteral("Nu puteti modifica NIR-ul selectat.\r\nIntervalul de ")
                                  + valoareIntervalCorectii()
                                  + QStringLiteral(" zile permis pentru corectii s-a depasit!"),
                              QStringLiteral("Atentionare"), Icon::Warning);
        return;
    }
    // The note's heading is copied from the current row of the list, not queried again, so it
    // shows what the list held when it was last opened. The row must be read before the window
    // opens, since the list is reopened afterwards.
    TmodifRepNirFM *w = modifRepNirFM();
    w->iddoc = idDoc;
    w->idgestiune = nirVechiQ->field(QStringLiteral("idgestiune")).asInteger();
    w->idfirma = nirVechiQ->field(QStringLiteral("idfirma")).asInteger();
    w->nrNirLL->setText(nirVechiQ->field(QStringLiteral("nrdoc")).asString().trimmed());
    w->dataNirLL->setText(nirVechiQ->field(QStringLiteral("datadoc")).asDate().toString(QStringLiteral("dd.MM.yyyy")));
    w->gestLL->setText(nirVechiQ->field(QStringLiteral("den")).asString().trimmed());
    w->firmaLL->setText(nirVechiQ->field(QStringLiteral("denfirma")).asString().trimmed());
    w->codValutaNirLL->setText(nirVechiQ->field(QStringLiteral("codvaluta")).asString().trimmed());
    w->esteNeplatitorTvaLL->setText(nirVechiQ->field(QStringLiteral("neplatitortva")).asExactText());
    w->obsMM->clear();
    // The observations are the exception: they are read from the doc table by the note's id, so
    // they are current even if the list is older.
    w->obsMM->setPlainText(utilityFM()->citesteCampTextLung(QStringLiteral("doc"), QStringLiteral("obsnir"),
                                                            QStringLiteral("iddoc"), QString::number(idDoc)));
    platform::ui::showModal(w);
    reimprospateazaLista();
}

// ---------------------------------------------------------------- catalogue from the note

void TnirVechiFM::ActualizeazapreturileinnomenclatorlaproduseledinNIRulselectat1Click()
{
    // Carries the reception prices of the note into gest_nom, the price list kept per product and
    // warehouse. The currency comes from the note's heading, while the price and VAT flag come
    // from each line.
    const int idDoc = idDocSelectat();
    platform::Database &db = principalFM()->facturareDB;
    platform::Query valuta(db);
    valuta.setSql(QStringLiteral("SELECT codvaluta FROM doc WHERE iddoc = :piddoc "));
    valuta.setParam(QStringLiteral("piddoc"), idDoc);
    valuta.open();
    // One currency serves all lines of the note. If the note is not found, the text is empty.
    const QString codValuta = valuta.isEmpty() ? QString() : valuta.field(0).asString().trimmed();
    platform::Query linii(db);
    linii.setSql(QStringLiteral("SELECT * FROM reperenir WHERE iddoc = :piddoc"));
    linii.setParam(QStringLiteral("piddoc"), idDoc);
    linii.open();
    // Lines are taken as the database returns them. If a product appears twice for the same
    // warehouse, the later line overwrites the price written by the earlier one.
    for (linii.first(); !linii.eof(); linii.next()) {
        const int idReper = linii.field(QStringLiteral("idreper")).asInteger();
        // A line without a valid product id has no row of its own in the price list and is passed
        // over.
        if (idReper <= 0)
            continue;
        // A null flag is treated as 0, a price with VAT. So 0 or null selects pretctvarecep below,
        // and 1 selects pretftvarecep; the flag is stored with the price so that the two agree.
        const int faraTva = linii.field(QStringLiteral("faratva")).isNull() ? 0 : linii.field(QStringLiteral("faratva")).asInteger();
        // The try block is inside the loop, so an error on one line is reported and the next line
        // is still attempted. Each line is a separate update, not part of a transaction opened
        // here.
        try {
            platform::Query q(db);
            // Only existing rows are changed. A product that is missing from the warehouse's price
            // list is not added by this command.
            q.setSql(QStringLiteral("UPDATE gest_nom SET pret = :ppret, faratva = :pfaratva, codvaluta = :pcodvaluta "
                                    "WHERE idreper = :pidreper AND idgestiune = :pidgestiune"));
            // The price travels as exact text, which avoids rounding it through a floating-point
            // number.
            q.setParam(QStringLiteral("ppret"),
                       linii.field(faraTva != 0 ? QStringLiteral("pretftvarecep") : QStringLiteral("pretctvarecep"))
                           .asExactText());
            q.setParam(QStringLiteral("pfaratva"), faraTva);
            q.setParam(QStringLiteral("pcodvaluta"), codValuta);
            q.setParam(QStringLiteral("pidreper"), idReper);
            q.setParam(QStringLiteral("pidgestiune"), linii.field(QStringLiteral("idgestiune")).asInteger());
            q.exec();
        } catch (const platform::DbError &e) {
            platform::ui::message(QStringLiteral("A aparut o eroare la actualizarea pretului.\r\n") + e.message(),
                                  QString(), Icon::Warning);
        }
    }
    platform::ui::message(QStringLiteral("Preturi actualizate cu succes in nomenclator pentru NIR-ul selectat"),
                          QStringLiteral("SUCCES"));
}

namespace {

// Copies the TARIC code and country of origin from the catalogue to the lines of one note. It
// opens no transaction and catches no error, leaving both to its callers.
void actualizeazaCoduriTaric(platform::Database &db, int idDoc)
{
    platform::Query q(db);
    // The test for NULL is needed because NULL <> 'RO' is not true in SQL. Lines whose product has
    // origin 'DE' or none are updated, and those with 'RO' keep their values. For a product
    // without an origin, the line's own origin is overwritten with null.
    q.setSql(QStringLiteral("UPDATE reperenir SET idcodtaric = (SELECT idcodtaric FROM nomenclator WHERE idreper = "
                            "reperenir.idreper), codtaraorigine = (SELECT codtaraorigine FROM nomenclator WHERE idreper = "
                            "reperenir.idreper) WHERE iddoc = :piddoc AND idreper IN (SELECT idreper FROM nomenclator "
                            "WHERE codtaraorigine <> 'RO' OR codtaraorigine IS NULL )"));
    q.setParam(QStringLiteral("piddoc"), idDoc);
    q.exec();
}

} // namespace

void TnirVechiFM::ActualizeazalaproduseledinNIRcodurileTARIC1Click()
{
    const int idDoc = idDocSelectat();
    platform::Database &db = principalFM()->facturareDB;
    try {
        // An error leaves the method through the catch block, so the success message is shown only
        // after the transaction has gone through.
        platform::runTransaction(db, [&] { actualizeazaCoduriTaric(db, idDoc); });
    } catch (const platform::DbError &e) {
        platform::ui::message(QStringLiteral("Operatiune nerealizata!\r\n") + e.message(), QStringLiteral("Eroare"));
        return;
    }
    platform::ui::message(QStringLiteral("Operatiune efectuata cu SUCCES!"), QStringLiteral("SUCCES"));
}

void TnirVechiFM::ActualizeazalaproduseledinTOATENIRuriledinlistacodurileTARIC1Click()
{
    // Without an open list there are no rows to go through, and the command ends without a
    // message.
    if (!nirVechiQ->isActive())
        return;
    // The ids are collected by row index before the transaction starts, so the updates do not
    // depend on the list or its current row.
    QList<int> note;
    for (int i = 0; i < nirVechiQ->recordCount(); ++i)
        note << nirVechiQ->fieldAt(i, nirVechiQ->fieldIndex(QStringLiteral("iddoc"))).asInteger();
    platform::Database &db = principalFM()->facturareDB;
    try {
        // All notes share one transaction: if the third of five fails, the changes to the first
        // two are undone as well.
        platform::runTransaction(db, [&] {
            for (const int idDoc : note)
                actualizeazaCoduriTaric(db, idDoc);
        });
    } catch (const platform::DbError &e) {
        platform::ui::message(QStringLiteral("Operatiune nerealizata!\r\n") + e.message(), QStringLiteral("Eroare"));
        return;
    }
    platform::ui::message(QStringLiteral("Operatiune efectuata cu SUCCES!"), QStringLiteral("SUCCES"));
}

void TnirVechiFM::AdauganomenclatorulcuproduseledingestiuneaNIRuluiincelelaltegestiuni1Click()
{
    // The source is the warehouse of the current note. The field is read only when there is a
    // current note; otherwise the source is 0.
    const int sursa = idDocSelectat() > 0 ? nirVechiQ->field(QStringLiteral("idgestiune")).asInteger() : 0;
    platform::Database &db = principalFM()->facturareDB;
    try {
        platform::Query gestiuni(db);
        gestiuni.setSql(QStringLiteral("SELECT * FROM gestiune WHERE idgestiune <> :pidgestiune"));
        gestiuni.setParam(QStringLiteral("pidgestiune"), sursa);
        gestiuni.open();
        for (gestiuni.first(); !gestiuni.eof(); gestiuni.next()) {
            // Each warehouse is confirmed separately. No skips just this one, and the loop goes on
            // to ask about the next.
            if (!intreabaNirVechiComenzi(QStringLiteral("Doriti actualizarea nomenclatorului in gestiunea ")
                              + gestiuni.field(QStringLiteral("den")).asString().trimmed(),
                          QStringLiteral("ATENTIONARE"), Icon::Warning))
                continue;
            platform::Query q(db);
            // Adds only the products the target lacks and leaves its existing prices alone: with
            // 1, 2 and 3 in the source and 2 in the target, 1 and 3 are added. The IS NOT NULL
            // condition matters, because a single null in a NOT IN list keeps the test from ever
            // being true and nothing would be inserted. The CAST gives the parameter a type in the
            // select list, where no column does so.
            q.setSql(QStringLiteral(
                "INSERT INTO gest_nom (idreper, idgestiune, pret, codvaluta, faratva, pretvaluta, codvalutafurnizor, "
                "lotobligatoriu, idgrupaprodus) SELECT DISTINCT idreper, CAST(:pidgestiuneIN AS integer), pret, "
                "codvaluta, faratva, pretvaluta, codvalutafurnizor, lotobligatoriu, idgrupaprodus FROM gest_nom WHERE "
                "idgestiune = :pidgestiuneFROM AND idreper NOT IN (SELECT idreper FROM gest_nom WHERE idgestiune = "
                ":pidgestiuneIN AND idreper IS NOT NULL) ORDER BY idreper"));
            q.setParam(QStringLiteral("pidgestiuneIN"), gestiuni.field(QStringLiteral("idgestiune")).asInteger());
            q.setParam(QStringLiteral("pidgestiuneFROM"), sursa);
            q.exec();
        }
    } catch (const platform::DbError &e) {
        // An error ends the whole run, so the remaining warehouses are not asked about.
        platform::ui::message(QStringLiteral("Operatiune nereusita!\r\n") + e.message(), QStringLiteral("Eroare"));
        return;
    }
    platform::ui::message(QStringLiteral("Operatiune efectuata cu SUCCES!"), QStringLiteral("SUCCES"));
}

// ---------------------------------------------------------------- duplicate

void TnirVechiFM::incarcaPozitiiInNirNou()
{
    // Loads the lines of the selected note into the window for new notes. It only reads from the
    // database; the copy exists in the window's list alone.
    TprelNirFM *f = prelNirFM();
    platform::Query q(principalFM()->facturareDB);
    // Sorting by poznir keeps the order of the original note, and idrepernir settles lines that
    // share a position.
    q.setSql(QStringLiteral("SELECT * FROM reperenir WHERE iddoc = :piddoc ORDER BY poznir, idrepernir"));
    q.setParam(QStringLiteral("piddoc"), idDocSelectat());
    q.open();
    // Whatever lines the window still held are dropped, so the copy does not mix with them.
    f->ListView1->clear();
    const int coloane = f->ListView1->columnCount();
    for (q.first(); !q.eof(); q.next()) {
        // A null field becomes empty text, and everything else keeps its exact digits.
        auto text = [&q](const char *camp) {
            return q.field(QLatin1String(camp)).isNull() ? QString() : q.field(QLatin1String(camp)).asExactText();
        };
        // The first column takes the product code, so the new row needs one blank fewer than there
        // are columns: with 30 columns, 29 blanks. They give every later column a cell before it
        // is filled by index.
        QStringList goale;
        for (int i = 1; i < coloane; ++i)
            goale << QString();
        f->ListView1->addItem(text("cod"), goale);
        // The row just added is the last one, hence the count less one.
        const int r = f->numarLinii() - 1;
        // Pairs each column of the window with its value from the line. The column numbers come
        // from the window itself, so rearranging its columns needs no change here. The position is
        // lowered by one, so poznir 1 becomes 0, and the "X" marks the line as taken from an
        // existing note.
        const QList<QPair<int, QString>> valori{
            {f->colDenumire, text("denprodus")},
            {f->colUm, text("um")},
            {f->colCantFurniz, text("cantfurniz")},
            {f->colCantRecep, text("cantrecep")},
            {f->colPretFurniz, text("pretftvafurniz")},
            {f->colTvaFurniz, text("cotatvafurniz")},
            {f->colPretRecepFaraTva, text("pretftvarecep")},
            {f->colTvaRecep, text("cotatvarecep")},
            {f->colPretRecepCuTva, text("pretctvarecep")},
            {f->colAdaosProcent, text("adaosprocent")},
            {f->colAdaosTotal, text("adaosftvatotal")},
            {f->colPretValutaFurnizor, text("pretvaluta")},
            {f->colIdReper, text("idreper")},
            {f->colCuFaraTva, text("faratva")},
            {f->colPoz, QString::number(q.field(QStringLiteral("poznir")).asInteger() - 1)},
            {f->colIdGest, text("idgestiune")},
            {f->colIdRepernirStorno, text("idrepernirstorno")},
            {f->colTvaRecepTotal, text("tvatotalrecep")},
            {f->colValRecepFaraTva, text("totalftvarecep")},
            {f->colValRecepCuTva, text("totalcutvarecep")},
            {f->colTotalFurnizFaraTva, text("totalftvafurniz")},
            {f->colPretValutaReceptie, text("pretvalutareceptie")},
            {f->colLot, text("lot")},
            {f->colIdLocGestiune, text("idlocgestiune")},
            {f->colIdGrupaProdus, text("idgrupaprodus")},
            {f->colDinNirVechi, QStringLiteral("X")},
        };
        for (const auto &v : valori)
            f->seteazaTextLinie(r, v.first, v.second);
    }
}

void TnirVechiFM::GenereazaNIRcuaceleasiproduseDUPLICANIR1Click()
{
    // The lines must be loaded before the modal call, which returns only once the window is
    // closed. Both steps rely on prelNirFM() giving the same window.
    incarcaPozitiiInNirNou();
    platform::ui::showModal(prelNirFM());
}

// ---------------------------------------------------------------- other windows

void TnirVechiFM::PreluareNIRemispeTEREN1Click()
{
    // A note drawn up on paper in the field is entered with its own number.
    TprelNirFM *f = prelNirFM();
    f->gestQ->refresh();
    // The number field is visible only while the window is open for this command. It is hidden
    // again afterwards because the duplicate command opens the same window and does not set the
    // field's visibility itself.
    f->nrNIREB->setVisible(true);
    platform::ui::showModal(f);
    f->nrNIREB->setVisible(false);
}

void TnirVechiFM::ConfigurareAPLICATIE1Click()
{
    platform::ui::showModal(setariDiverseFM());
}

// ---------------------------------------------------------------- supplier document

void TnirVechiFM::SchimbafirmaFurnizor1Click()
{
    if (idDocSelectat() <= 0)
        return;
    // A cancelled note is refused before the window is filled. The state is the one the list held
    // when it was last opened.
    if (nirVechiQ->field(QStringLiteral("stare")).asString().trimmed() == QLatin1String("A")) {
        platform::ui::message(QStringLiteral("Nu poate fi schimbata firma pentru un NIR ANULAT."),
                              QStringLiteral("Mesaj"));
        return;
    }
    // Gives empty text for a null field and trimmed text otherwise, so no padding reaches the edit
    // fields.
    auto text = [this](const char *camp) {
        return nirVechiQ->field(QLatin1String(camp)).isNull() ? QString()
                                                               : nirVechiQ->field(QLatin1String(camp)).asString().trimmed();
    };
    // The window is filled entirely from the current row, with no query of its own here. The ids
    // tell it which note and invoice to work on, and the rest is what the user sees at the start.
    TschFirmaNIRFM *w = schFirmaNIRFM();
    w->Edit1->setText(text("denfirma"));
    w->iddoc = idDocSelectat();
    w->idfactura = nirVechiQ->field(QStringLiteral("idfactura")).asInteger();
    w->nrNir = text("nrdoc");
    w->tipDocument = text("tipdoc");
    // A null invoice date leaves the field empty; otherwise the date is written in the form
    // 31.05.2024.
    w->dataEB->setText(nirVechiQ->field(QStringLiteral("datafactura")).isNull()
                           ? QString()
                           : nirVechiQ->field(QStringLiteral("datafactura")).asDate().toString(QStringLiteral("dd.MM.yyyy")));
    w->seriaFacturiiEB->setText(text("nrfactura"));
    w->valfaratvaEB->setText(text("v5"));
    w->tvaEB->setText(text("v6"));
    w->totalEB->setText(text("total"));
    // Both buttons are hidden before the window is shown, so it opens without them from this
    // command.
    w->modificaDataBT->hide();
    w->modificaSeriaBT->hide();
    w->Label1->setText(QStringLiteral("NIR ") + text("nrdoc") + QStringLiteral(" are ca furnizor firma ") + text("denfirma"));
    platform::ui::showModal(w);
    // The list is reopened however the window was closed, since the supplier, date, series and
    // value shown in its row may have changed.
    reimprospateazaLista();
}
