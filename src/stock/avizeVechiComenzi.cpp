// The register's context menu and what its commands do to the selected note:
// the refusals and questions first, then the change (one transaction where
// more than one row moves), then the list reopened on the same note.
#include "stock/avizeVechi.h"

#include "app/calendar.h"
#include "admin/dictionar.h"
#include "app/principal.h"
#include "common/tiparireFisiere.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "stock/anulareAviz.h"
#include "stock/avizExp2.h"
#include "stock/schFirmaAviz.h"
#include "taxauthority/etransportRegistre.h"
#include "invoicing/modifTexteFactura.h"
#include "invoicing/schimbaDelegat.h"
#include "invoicing/schimbaFormatAviz.h"
#include "stock/sqlCuParametri.h"
#include "stock/dataCalendar.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <exception>

namespace {

using platform::ui::Icon;

// Name of the dynamic property in which an action keeps what the enabling rule decided. It is
// stored apart from Qt's enabled state because the two can differ: the till commands have a rule
// that is true and stay disabled while no till is registered.
const char *const kActivRegula = "activDupaRegula";
const QString kCaptieAtentie = QStringLiteral("         ***  A T E N T I E  ***   ");

// OK and Cancel, Cancel the default: true on OK.
bool confirma(const QString &text)
{
    // Anything other than an explicit OK counts as a refusal, and with Cancel as the default
    // button a stray Enter does not start the change.
    return platform::ui::ask({kCaptieAtentie, text, Icon::Error, platform::ui::Ok | platform::ui::Cancel,
                              platform::ui::Cancel})
           == platform::ui::Ok;
}

// Runs one statement on the selected note's id and returns what exec() gives. The SQL must name
// its parameter :piddoc. No transaction is opened here, so callers that want one wrap the call in
// runTransaction.
int executaAvizeVechiComenzi(const QString &sql, int idDoc)
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(sql);
    q.setParam(QStringLiteral("piddoc"), idDoc);
    return q.exec();
}

// Packs the current row into the record that the cancel, delete and stock-removal routines take.
// The query must stand on a row, which the callers ensure by testing idDocSelectat() first.
AvizEmis avizSelectat(const platform::Query &q)
{
    AvizEmis a;
    a.idDoc = q.field(QStringLiteral("iddoc")).asInteger();
    a.serie = q.field(QStringLiteral("serie")).asString().trimmed();
    a.nr = q.field(QStringLiteral("nr")).asInteger();
    a.an = q.field(QStringLiteral("an")).asInteger();
    // The same option decides below whether the user is told to run a stock refresh after a delete
    // or a stock command.
    a.validareStoc = principalFM()->optiune2 != 0;
    return a;
}

} // namespace

// findChild searches the whole tree of children, so commands inside submenus are found as well.
// The names are those given in construiesteMeniurile, and changing one there means changing each
// place that looks it up by text.
QAction *TavizeVechiFM::comanda(const QString &componenta) const
{
    return findChild<QAction *>(componenta);
}

// A null command, and an action on which the property was never set, both give false. False
// therefore does not prove that a command is disabled: "Schimbadelegat1", for example, has no rule
// in PopupMenu1Popup and stays enabled.
bool TavizeVechiFM::activDupaRegula(const QAction *comanda)
{
    return comanda && comanda->property(kActivRegula).toBool();
}

// Builds the context menu, the window's menu bar and the language box's menu. It has to run before
// PopupMenu1Popup, which fetches its commands by the object names set here and uses them without a
// null test.
void TavizeVechiFM::construiesteMeniurile()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Adds one command and connects it to its handler. A null handler leaves the action
    // unconnected, and both callers that pass one disable the action at once. The action is
    // returned so that further properties can be set on it.
    auto adauga = [this](QMenu *meniu, const char *nume, const QString &text, void (TavizeVechiFM::*handler)()) {
        QAction *a = meniu->addAction(text);
        a->setObjectName(QLatin1String(nume));
        if (handler)
            connect(a, &QAction::triggered, this, handler);
        return a;
    };
    QMenu *m = PopupMenu1;
    adauga(m, "AnuleazaAvuzulselectat1", QStringLiteral("Anuleaza Avizul selectat"),
           &TavizeVechiFM::AnuleazaAvuzulselectat1Click);
    m->addSeparator();
    QMenu *corectie = m->addMenu(QStringLiteral("Corectie la avizul SELECTAT"));
    corectie->setObjectName(QStringLiteral("CorectielaavizulSELECTAT1"));
    adauga(corectie, "SchimbaformatavizA4A51", QStringLiteral("Schimba format aviz A4/A5"),
           &TavizeVechiFM::SchimbaformatavizA4A51Click);
    adauga(corectie, "Schimbafirmaclient1", QStringLiteral("Schimba firma client / Punct Lucru"),
           &TavizeVechiFM::Schimbafirmaclient1Click);
    adauga(corectie, "Schimbadelegat1", QStringLiteral("Schimba delegat"), &TavizeVechiFM::Schimbadelegat1Click);
    QMenu *restrangere = corectie->addMenu(QStringLiteral("Restrangere reperele in aviz"));
    adauga(restrangere, "Normal1", QStringLiteral("Normal"), &TavizeVechiFM::Normal1Click);
    adauga(restrangere, "RestranseNivel11", QStringLiteral("Restranse (Nivel 1)"), &TavizeVechiFM::RestranseNivel11Click);
    adauga(restrangere, "FoarterestranseNivel21", QStringLiteral("Foarte restranse (Nivel 2)"),
           &TavizeVechiFM::FoarterestranseNivel21Click);
    adauga(corectie, "Corecteazainformatiiscrisesubrubricabeneficiar1",
           QStringLiteral("Corecteaza informatii scrise sub rubrica beneficiar"),
           &TavizeVechiFM::Corecteazainformatiiscrisesubrubricabeneficiar1Click);
    adauga(corectie, "Corecteazaobservatiilaavizsublistadeproduse1",
           QStringLiteral("Corecteaza observatii la aviz (sub lista de produse)"),
           &TavizeVechiFM::Corecteazaobservatiilaavizsublistadeproduse1Click);
    adauga(corectie, "CorecteazaDESCRIEREAVIZ1", QStringLiteral("Corecteaza DESCRIERE AVIZ"),
           &TavizeVechiFM::CorecteazaDESCRIEREAVIZ1Click);
    adauga(m, "Corecetazadataintocmiriiavizului1", QStringLiteral("Corecteaza DATA intocmirii AVIZULUI"),
           &TavizeVechiFM::Corecetazadataintocmiriiavizului1Click);
    m->addSeparator();
    adauga(m, "inchisMI", QStringLiteral("ANULEAZA optiunea Avizul NU SE FACTUREAZA la documentul selectat"),
           &TavizeVechiFM::inchisMIClick);
    adauga(m, "avizulNuSeFactureazaMI", QStringLiteral("AVIZUL NU SE FACTUREAZA - scrie pe aviz"),
           &TavizeVechiFM::avizulNuSeFactureazaMIClick);
    adauga(m, "docinternMI", QStringLiteral("Seteaza Aviz intern, custodii la documentul selectat"),
           &TavizeVechiFM::docinternMIClick);
    QAction *sterge = adauga(m, "STERGEAVIZULselectat1", QStringLiteral("STERGE AVIZUL selectat"),
                             &TavizeVechiFM::STERGEAVIZULselectat1Click);
    sterge->setProperty("stergereDocument", true);
    // Decided once, while the menu is built; PopupMenu1Popup does not revisit it. The test for an
    // open database comes first so that the setting is not read without a connection, in which
    // case the command stays hidden.
    sterge->setVisible(principalFM()->facturareDB.isOpen() && utilityFM()->citesteSetare(23));
    m->addSeparator();
    adauga(m, "ScadepozitiiledinAVIZdinSTOC1",
           QStringLiteral("Adauga pozitiile din AVIZ in miscare STOC (le adauga in miscare)"),
           &TavizeVechiFM::ScadepozitiiledinAVIZdinSTOC1Click);
    adauga(m, "NUSCADEdinstocpozitiiledinAVIZ1", QStringLiteral("NU SCADE din stoc pozitiile din AVIZ (le scoate din miscare)"),
           &TavizeVechiFM::NUSCADEdinstocpozitiiledinAVIZ1Click);
    m->addSeparator();
    adauga(m, "DuplicaAVIZ1", QStringLiteral("Duplica AVIZ"), &TavizeVechiFM::DuplicaAVIZ1Click);
    adauga(m, "DuplicaAVIZpreluareavizpeteren1", QStringLiteral("Duplica AVIZ - preluare aviz pe teren"),
           &TavizeVechiFM::DuplicaAVIZpreluareavizpeteren1Click);
    adauga(m, "Exportavizulinfisier1", QStringLiteral("Export avizul in fisier"),
           &TavizeVechiFM::Exportavizulinfisier1Click);
    m->addSeparator();
    adauga(m, "afiseazacutvaMI", QStringLiteral("Implicit afiseaza avizul CU TVA"), &TavizeVechiFM::afiseazacutvaMIClick);
    adauga(m, "afiseazafaratvaMI", QStringLiteral("Implicit afiseaza avizul FARA TVA"),
           &TavizeVechiFM::afiseazafaratvaMIClick);
    m->addSeparator();
    // Always on by their rule; enabled while the program has a till to send the lines to.
    QMenu *bon = m->addMenu(QStringLiteral("Genereaza bon fiscal cu produsele din avizul selectat"));
    bon->setObjectName(QStringLiteral("Genereazabonfiscalcuprodusele1"));
    // The entries of a braced list are evaluated from left to right, so the two commands enter the
    // submenu in the order written here while the loop gives both the same treatment.
    for (QAction *a : {adauga(bon, "Pastreazaproduseledejaincarcate1", QStringLiteral("Pastreaza produsele deja incarcate"),
                              &TavizeVechiFM::Pastreazaproduseledejaincarcate1Click),
                       adauga(bon, "NUpastraproduseledejaincarcate1", QStringLiteral("NU pastra produsele deja incarcate"),
                              &TavizeVechiFM::NUpastraproduseledejaincarcate1Click)}) {
        // Set here once and for all: PopupMenu1Popup refreshes the enabled state of these two
        // commands but leaves this property alone.
        a->setProperty(kActivRegula, true);
        // A till registered after this point is still picked up, because the same test is repeated
        // each time PopupMenu1Popup runs.
        a->setEnabled(static_cast<bool>(avizevechi::bonFiscalDinAviz()));
    }
    QMenu *edinet = m->addMenu(QStringLiteral("EDINET"));
    edinet->setObjectName(QStringLiteral("EDINET1"));
    adauga(edinet, "GenereazafisierlEDIXML1", QStringLiteral("Genereaza fisier EDI XML"),
           &TavizeVechiFM::GenereazafisierlEDIXML1Click);
    // The order set by the partner's platform and the accounting export belong
    // to programs this one does not carry: their commands stay disabled.
    adauga(edinet, "SeteazaComandaDataComandaEDINET1",
           QStringLiteral("Seteaza Comanda / Data comanda generata in EDINET la avizul selectat"), nullptr)
        ->setEnabled(false);
    QMenu *etransport = m->addMenu(QStringLiteral("E-Transport"));
    etransport->setObjectName(QStringLiteral("ETransport1"));
    adauga(etransport, "GenereazaDECLARATIEETransportlafacturaselectata1",
           QStringLiteral("Genereaza DECLARATIE E-Transport la avizul selectat"),
           &TavizeVechiFM::GenereazaDECLARATIEETransportlafacturaselectata1Click);
    adauga(etransport, "GenereazaDECLARATIEETransportfarapreluareautomatafacturilor1",
           QStringLiteral("Genereaza DECLARATIE E-Transport (fara preluare automat a facturilor)"),
           &TavizeVechiFM::GenereazaDECLARATIEETransportfarapreluareautomatafacturilor1Click);
    adauga(etransport, "SituatieDECLARATIIETransport1", QStringLiteral("Situatie DECLARATII E-Transport"),
           &TavizeVechiFM::SituatieDECLARATIIETransport1Click);
    // The handler does not share the command's object name here, so a search for the name in the
    // handlers finds nothing; the work is done in seteazaUitAviz.
    adauga(etransport, "SeteazaModificaUITlafacturaselectata1", QStringLiteral("Seteaza/Modifica UIT la avizul selectat"),
           &TavizeVechiFM::seteazaUitAviz);
    adauga(etransport, "Scriepedocumentdatedeclaratietransport1",
           QStringLiteral("Scrie pe document date declaratie transport"),
           &TavizeVechiFM::Scriepedocumentdatedeclaratietransport1Click);
    adauga(m, "SAGAexportavize1", QStringLiteral("SAGA - export avize"), nullptr)->setEnabled(false);

    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    QMenu *functionalitati = MainMenu1->addMenu(QStringLiteral("Functionalitati in Fereastra"));
    adauga(functionalitati, "Clickaicipenturavedeameniuriledisponibile1",
           QStringLiteral("Meniu disponibil in zona Lista cu AVIZE"),
           &TavizeVechiFM::Clickaicipenturavedeameniuriledisponibile1Click);
    adauga(functionalitati, "DeschideDictionar1", QStringLiteral("Deschide Dictionar"),
           &TavizeVechiFM::DeschideDictionar1Click);
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    adauga(PopupMenu2, "Dictionar1", QStringLiteral("Deschide Dictionar"), &TavizeVechiFM::Dictionar1Click);
}

// Opens the context menu from the menu bar. The enabling runs first so that the commands match the
// current row. QMenu::popup takes screen coordinates, hence the mapping of a point 100 pixels
// below the grid's top left corner.
void TavizeVechiFM::Clickaicipenturavedeameniuriledisponibile1Click()
{
    PopupMenu1Popup();
    PopupMenu1->popup(DBGrid1->mapToGlobal(QPoint(0, 100)));
}

// Recomputes from the current row which commands make sense. Each rule starts from areRand, so
// with a closed or empty list the commands handled through seteaza are all disabled and no field
// is read.
void TavizeVechiFM::PopupMenu1Popup()
{
    // isActive() is tested first, so isEmpty() is not asked of a query that is not open.
    const bool areRand = avizeVechiQ->isActive() && !avizeVechiQ->isEmpty();
    auto camp = [&](const char *nume) { return avizeVechiQ->field(QLatin1String(nume)); };
    // Writes the decision to the property and to the enabled state together, so that
    // activDupaRegula and the menu agree. The name must belong to an action built in
    // construiesteMeniurile, because the pointer is used without a test.
    auto seteaza = [this](const char *nume, bool activ) {
        QAction *a = comanda(QLatin1String(nume));
        a->setProperty(kActivRegula, activ);
        a->setEnabled(activ);
    };
    // Read this by its condition rather than its name: it is true when nusuntinmiscare is above
    // zero and the note is not cancelled, which is when adding to the movements is offered. With 3
    // in that column and a state other than "A", adding is enabled and removing disabled; with 0,
    // or on a cancelled note, it is the other way round.
    const bool inMiscare = areRand && camp("nusuntinmiscare").asInteger() > 0
                           && camp("stare").asString().trimmed() != QLatin1String("A");
    seteaza("ScadepozitiiledinAVIZdinSTOC1", inMiscare);
    seteaza("NUSCADEdinstocpozitiiledinAVIZ1", areRand && !inMiscare);
    // Offers the levels the note does not already have. At level 1, Normal and level 2 are enabled
    // and level 1 is disabled; at 0, Normal is disabled and both condensed levels are enabled.
    // Normal1Click stores NULL, while the other two store 1 and 2.
    const int nivel = areRand ? camp("maimultepepagina").asInteger() : 0;
    seteaza("Normal1", areRand && (nivel == 1 || nivel == 2));
    seteaza("RestranseNivel11", areRand && nivel != 1);
    seteaza("FoarterestranseNivel21", areRand && nivel != 2);
    // Setting and clearing the "not invoiced" mark exclude each other, so on a selected note
    // exactly one of the two commands is enabled. The value 1 is the one
    // avizulNuSeFactureazaMIClick writes, and inchisMIClick puts NULL back.
    const bool inchis = areRand && camp("inchis").asInteger() == 1;
    seteaza("inchisMI", inchis);
    seteaza("avizulNuSeFactureazaMI", areRand && !inchis);
    // The test is for NULL, not for a value other than 1: once anything is stored in the column
    // the command goes off. docinternMIClick writes 1, and this menu has no command that clears it
    // again.
    seteaza("docinternMI", areRand && camp("docintern").isNull());
    // Shows which default is in force by disabling its command: with 1 stored, only the change to
    // "without VAT" is offered, and otherwise only the change to "with VAT".
    const bool cuTva = areRand && camp("afiseazacutva").asInteger() == 1;
    seteaza("afiseazafaratvaMI", cuTva);
    seteaza("afiseazacutvaMI", areRand && !cuTva);
    // These two depend on the till and not on the row, so they stay enabled even over an empty
    // list. They bypass seteaza, which would overwrite the rule stored when the menu was built.
    for (const char *nume : {"Pastreazaproduseledejaincarcate1", "NUpastraproduseledejaincarcate1"})
        comanda(QLatin1String(nume))->setEnabled(static_cast<bool>(avizevechi::bonFiscalDinAviz()));
}

// ---------------------------------------------------------------- rights

QString TavizeVechiFM::numeAngajatAviz()
{
    platform::Query q(principalFM()->facturareDB);
    // Goes from the note to the user who issued it, from that user to the employee in dreptprog,
    // and from there to the name. LIMIT 1 keeps the subquery to a single value when a user has
    // several rows in dreptprog.
    q.setSql(QStringLiteral("SELECT a.nume || ' ' || a.prenume FROM angajat a WHERE a.idang = (SELECT dp.idang FROM "
                            "dreptprog dp WHERE dp.username = (SELECT username FROM doc WHERE iddoc = :piddoc) "
                            "LIMIT 1)"));
    q.setParam(QStringLiteral("piddoc"), idDocSelectat());
    q.open();
    // An empty name is a normal result, for instance when the note's user is not linked to an
    // employee; the refusal message is then shown without one.
    return q.isEmpty() ? QString() : q.field(0).asString();
}

// ---------------------------------------------------------------- e-transport

etransport::DocumentRegistru TavizeVechiFM::avizPentruETransport() const
{
    // Copies the current row into the record the e-transport module works with. It does not check
    // that a row exists, so each caller tests idDocSelectat() before calling it.
    etransport::DocumentRegistru d;
    d.idDoc = avizeVechiQ->field(QStringLiteral("iddoc")).asInteger();
    d.numar = avizeVechiQ->field(QStringLiteral("nrdoc")).asString();
    d.nrDoc = d.numar;
    // The date travels as text with the day first and two digits for day and month: 5 March 2024
    // becomes 05.03.2024.
    d.data = avizeVechiQ->field(QStringLiteral("datadoc")).asDate().toString(QStringLiteral("dd.MM.yyyy"));
    d.denFirma = avizeVechiQ->field(QStringLiteral("denfirma")).asString();
    d.uit = avizeVechiQ->field(QStringLiteral("uit")).asString();
    return d;
}

void TavizeVechiFM::GenereazaDECLARATIEETransportlafacturaselectata1Click()
{
    // Without a selected note the declaration is still generated, from an empty record and with
    // the flag raised to say so. The conditional below also keeps the row's fields from being read
    // in that case.
    const bool gol = idDocSelectat() <= 0;
    etransport::genereazaDeclaratie(gol ? etransport::DocumentRegistru() : avizPentruETransport(), gol);
}

void TavizeVechiFM::GenereazaDECLARATIEETransportfarapreluareautomatafacturilor1Click()
{
    etransport::arataDeclaratieGoala();
}

void TavizeVechiFM::SituatieDECLARATIIETransport1Click()
{
    etransport::arataListaDeclaratii();
}

void TavizeVechiFM::seteazaUitAviz()
{
    // The order matters: poateModificaAviz shows a message when it refuses, so it must not be
    // asked when there is no note to refuse.
    if (idDocSelectat() <= 0 || !poateModificaAviz())
        return;
    const etransport::DocumentRegistru d = avizPentruETransport();
    etransport::modificaUit(d, QStringLiteral("Aviz ") + d.numar);
    // Done whatever the outcome of the UIT change, because its result is not reported here. At
    // worst the list is reopened with the same data.
    reimprospateazaLista();
}

void TavizeVechiFM::Scriepedocumentdatedeclaratietransport1Click()
{
    // Only the UIT is handed over, without the note's id, so the data written is found through the
    // UIT alone.
    if (idDocSelectat() > 0)
        etransport::scrieDatePeDocument(avizPentruETransport().uit);
}

// Lets through the note's author and administrators. A refusal is explained to the user here, so
// callers simply return on false and must not add a message of their own. The author is read from
// the database rather than from the list.
bool TavizeVechiFM::poateModificaAviz()
{
    platform::Database &db = principalFM()->facturareDB;
    platform::Query q(db);
    q.setSql(QStringLiteral("select username from doc where iddoc=:piddoc"));
    q.setParam(QStringLiteral("piddoc"), idDocSelectat());
    q.open();
    const QString autor = q.isEmpty() ? QString() : q.field(0).asString();
    platform::Query d(db);
    d.setSql(QStringLiteral("select drept from dreptprog where username=:puser"));
    d.setParam(QStringLiteral("puser"), principalFM()->numeUtilizator);
    d.open();
    // The value 0 marks an administrator. NULL is excluded explicitly so that a user without a
    // recorded right is not taken for one, and a user missing from dreptprog is not an
    // administrator either.
    const bool administrator = !d.isEmpty() && !d.field(0).isNull() && d.field(0).asInteger() == 0;
    // Both names are trimmed, so padding from the database does not lock authors out of their own
    // notes. The comparison still distinguishes upper and lower case.
    if (autor.trimmed() == principalFM()->numeUtilizator.trimmed() || administrator)
        return true;
    platform::ui::message(
        QStringLiteral("Numai utilizatorul cu drepturi de administrare sau care a creat avizul poate opera "
                       "modificari.\nAvizul a fost preluat de utilizatorul '")
            + autor + QStringLiteral("' = ") + numeAngajatAviz() + QStringLiteral(" ."),
        QStringLiteral("Mesaj"));
    return false;
}

// ---------------------------------------------------------------- cancel and delete

void TavizeVechiFM::AnuleazaAvuzulselectat1Click()
{
    if (idDocSelectat() <= 0)
        return;
    // "A" is the cancelled state, trimmed because the column may come padded. It is read from the
    // open list, so it is as fresh as the last time the list was loaded.
    if (avizeVechiQ->field(QStringLiteral("stare")).asString().trimmed() == QLatin1String("A")) {
        platform::ui::message(QStringLiteral("Acest aviz este deja ANULAT."), QString(), Icon::Warning);
        return;
    }
    // Checked before the question, so that the user is not asked to confirm something that will be
    // refused and sees at once which invoices stand in the way. anuleazaAvizEmis can still answer
    // AreFacturi afterwards.
    const QString facturi = listaFacturiAviz(principalFM()->facturareDB, idDocSelectat());
    const QString refuz = QStringLiteral("Avizul are factura atasata! Avizul poate fi anulat numai daca se anuleaza si "
                                         "factura. \r\n");
    if (!facturi.trimmed().isEmpty()) {
        platform::ui::message(refuz + facturi, QStringLiteral("ATENTIONARE"), Icon::Warning);
        return;
    }
    if (!confirma(QStringLiteral("Anulati Avizul nr. - ") + avizeVechiQ->field(QStringLiteral("nrdoc")).asString()
                  + QStringLiteral(".\n\n     ** Continuati? **\n\n\nDupa anulare nu mai puteti reveni asupra acestei "
                                   "operatiuni pentru documentul selectat.\n")))
        return;
    RezultatAviz rezultat;
    // An exception ends the command with its text shown and the list left as it is, so rezultat is
    // read further down only after it has been assigned.
    try {
        rezultat = anuleazaAvizEmis(principalFM()->facturareDB, avizSelectat(*avizeVechiQ));
    } catch (const std::exception &e) {
        platform::ui::message(QStringLiteral("Documentul nu a fost anulat!\r\n") + sqlstoc::textEroare(e), QString());
        return;
    }
    if (rezultat == RezultatAviz::AreFacturi) // invoiced meanwhile
        platform::ui::message(refuz + listaFacturiAviz(principalFM()->facturareDB, idDocSelectat()),
                              QStringLiteral("ATENTIONARE"), Icon::Warning);
    // Reached after a refusal too, so the list catches up with whatever changed the note in the
    // meantime.
    reimprospateazaLista();
}

// Follows the steps of the cancel command with two differences: the note's state is not looked at,
// so a cancelled note can be deleted too, and the list is repositioned by row number because the
// note itself will be gone.
void TavizeVechiFM::STERGEAVIZULselectat1Click()
{
    if (idDocSelectat() <= 0)
        return;
    const QString facturi = listaFacturiAviz(principalFM()->facturareDB, idDocSelectat());
    const QString refuz = QStringLiteral("Avizul are factura atasata! Avizul poate fi sters numai daca se "
                                         "anuleaza/sterge si factura. \r\n");
    if (!facturi.trimmed().isEmpty()) {
        platform::ui::message(refuz + facturi, QStringLiteral("ATENTIONARE"), Icon::Warning);
        return;
    }
    if (!confirma(QStringLiteral("STERGETI Avizul nr. - ") + avizeVechiQ->field(QStringLiteral("nrdoc")).asString()
                  + QStringLiteral(".\n\n     ** Continuati? **")))
        return;
    // Remembered before the delete, because afterwards the row can no longer be found by its id,
    // as reimprospateazaLista would need.
    const int pozitie = avizeVechiQ->recNo();
    RezultatAviz rezultat;
    try {
        rezultat = stergeAvizEmis(principalFM()->facturareDB, avizSelectat(*avizeVechiQ));
    } catch (const std::exception &e) {
        platform::ui::message(QStringLiteral("Documentul NU A FOST STERS!\r\n") + sqlstoc::textEroare(e), QString());
        return;
    }
    // The note still exists here, so the command stops before the success message and before the
    // list is reopened.
    if (rezultat == RezultatAviz::AreFacturi) {
        platform::ui::message(refuz + listaFacturiAviz(principalFM()->facturareDB, idDocSelectat()),
                              QStringLiteral("ATENTIONARE"), Icon::Warning);
        return;
    }
    // Success is announced for this result alone; with any other that gets this far, the list is
    // reopened without a message. The hint about refreshing the stock is added when the stock
    // option is on.
    if (rezultat == RezultatAviz::Efectuat)
        platform::ui::message(principalFM()->optiune2 != 0 ? QStringLiteral(
                                  "Documentul A FOST STERS cu SUCCES!\r\nPentru refacerea stocurilor mergeti in meniul "
                                  "Gestiune->STOCURI si efectuati o REFACERE de STOC")
                                                           : QStringLiteral("Documentul A FOST STERS cu SUCCES!"),
                              QString());
    avizeVechiQ->close();
    avizeVechiQ->open();
    // Rows count from 0, so the next row moves up into the place of the deleted one. When the last
    // of 10 is deleted, position 9 no longer exists and min(9, 9 - 1) selects row 8. An empty list
    // has no row to go to and is skipped.
    if (!avizeVechiQ->isEmpty())
        avizeVechiQ->setRecNo(qMin(pozitie, avizeVechiQ->recordCount() - 1));
}

// ---------------------------------------------------------------- stock movements

void TavizeVechiFM::ScadepozitiiledinAVIZdinSTOC1Click()
{
    // Writes the note's lines into the movements as exits: the quantity changes sign, so a line of
    // 5 is stored as -5. Each movement takes the note's date and keeps the id of its line in
    // idreperaviz, which is what the NOT EXISTS test recognises on a second run.
    const int idDoc = idDocSelectat();
    if (idDoc <= 0)
        return;
    // Lines with a product and no movement yet, so twice adds nothing.
    executaAvizeVechiComenzi(QStringLiteral("INSERT INTO miscare (iddoc, idgestiune, idreper, cantitate, um, datadoc, idtipmiscare, "
                           "idreperaviz) SELECT ra.iddoc, ra.idgestiune, ra.idreper, 0 - ra.cantitate, ra.um, d.datadoc, 2, "
                           "ra.idreperaviz FROM repereaviz ra JOIN doc d ON d.iddoc = ra.iddoc WHERE ra.iddoc = :piddoc "
                           "AND ra.idreper > 0 AND NOT EXISTS (SELECT 1 FROM miscare m WHERE m.idreperaviz = "
                           "ra.idreperaviz)"),
            idDoc);
    // Besides showing the change, this reloads nusuntinmiscare, from which PopupMenu1Popup decides
    // whether to offer adding or removing.
    reimprospateazaLista();
    if (principalFM()->optiune2 != 0)
        platform::ui::message(
            QStringLiteral("Dupa aceasta operatiune intrati in Gestiune->Stocuri si efectuati Refacere STOC."),
            QStringLiteral("ATENTIONARE"), Icon::Warning);
}

// The counterpart of the previous command: takes the note's lines out of the movements and leaves
// the note in place. After the list is reopened, adding them again can be offered.
void TavizeVechiFM::NUSCADEdinstocpozitiiledinAVIZ1Click()
{
    if (idDocSelectat() <= 0)
        return;
    // The charges of the movements go back to their entry lines with them:
    // a batch never stays consumed by an exit that no longer exists.
    scoateAvizDinMiscare(principalFM()->facturareDB, avizSelectat(*avizeVechiQ));
    reimprospateazaLista();
    if (principalFM()->optiune2 != 0)
        platform::ui::message(
            QStringLiteral("Dupa aceasta operatiune intrati in Gestiune->Stocuri si efectuati Refacere STOC."),
            QStringLiteral("ATENTIONARE"), Icon::Warning);
}

// ---------------------------------------------------------------- flags

void TavizeVechiFM::seteazaFlag(const QString &sql)
{
    // Common path of the flag commands that ask nothing: one statement on the selected note, then
    // the list reopened so that the menu rules see the new value. The SQL passed in must use
    // :piddoc.
    const int idDoc = idDocSelectat();
    if (idDoc <= 0)
        return;
    executaAvizeVechiComenzi(sql, idDoc);
    reimprospateazaLista();
}

void TavizeVechiFM::Normal1Click()
{
    // Normal is stored as NULL, not as a level of its own. PopupMenu1Popup enables this command
    // for levels 1 and 2 only, so it goes off once the list is reloaded.
    seteazaFlag(QStringLiteral("UPDATE doc SET maimultepepagina = NULL WHERE iddoc = :piddoc"));
}

void TavizeVechiFM::RestranseNivel11Click()
{
    seteazaFlag(QStringLiteral("UPDATE doc SET maimultepepagina = 1 WHERE iddoc = :piddoc"));
}

void TavizeVechiFM::FoarterestranseNivel21Click()
{
    seteazaFlag(QStringLiteral("UPDATE doc SET maimultepepagina = 2 WHERE iddoc = :piddoc"));
}

void TavizeVechiFM::afiseazacutvaMIClick()
{
    seteazaFlag(QStringLiteral("update doc set afiseazacutva = 1 where iddoc=:piddoc"));
}

void TavizeVechiFM::afiseazafaratvaMIClick()
{
    // The default without VAT is the absence of a value; PopupMenu1Popup reads only 1 as "with
    // VAT".
    seteazaFlag(QStringLiteral("update doc set afiseazacutva = NULL where iddoc=:piddoc"));
}

void TavizeVechiFM::inchisMIClick()
{
    // The id is taken before the question, so the update acts on the note that was selected when
    // the command started.
    const int idDoc = idDocSelectat();
    if (idDoc <= 0)
        return;
    if (!confirma(QStringLiteral("ANULATI setarea AVIZUL NU SE FACTUREAZA la Avizul nr. - ")
                  + avizeVechiQ->field(QStringLiteral("nrdoc")).asString() + QStringLiteral(" ?")))
        return;
    try {
        platform::runTransaction(principalFM()->facturareDB,
                                 [&] { executaAvizeVechiComenzi(QStringLiteral("update doc set inchis = NULL where iddoc=:piddoc"), idDoc); });
    } catch (const std::exception &) {
        platform::ui::message(QStringLiteral("Setarea nu a putut fi efectuata!"), QString());
        return;
    }
    reimprospateazaLista();
}

void TavizeVechiFM::docinternMIClick()
{
    // Works like inchisMIClick in the other direction: it stores 1, after which PopupMenu1Popup
    // stops offering the command for this note.
    const int idDoc = idDocSelectat();
    if (idDoc <= 0)
        return;
    if (!confirma(QStringLiteral("Setati avizul ca fiind INTERN (se aplica pentru aviz intern, custodii, etc...) ? "
                                 "Avizul nr. - ")
                  + avizeVechiQ->field(QStringLiteral("nrdoc")).asString()))
        return;
    try {
        platform::runTransaction(principalFM()->facturareDB,
                                 [&] { executaAvizeVechiComenzi(QStringLiteral("update doc set docintern = 1 where iddoc=:piddoc"), idDoc); });
    } catch (const std::exception &) {
        platform::ui::message(QStringLiteral("Setarea nu a putut fi efectuata!"), QString());
        return;
    }
    reimprospateazaLista();
}

// Marks the note as not to be invoiced, provided no invoice is linked to it. The count before the
// update exists to give the user a reason, while the condition inside the update is what enforces
// the rule at the moment of writing.
void TavizeVechiFM::avizulNuSeFactureazaMIClick()
{
    const int idDoc = idDocSelectat();
    if (idDoc <= 0)
        return;
    if (!confirma(QStringLiteral("Setati AVIZUL NU SE FACTUREAZA la Avizul nr. - ")
                  + avizeVechiQ->field(QStringLiteral("nrdoc")).asString() + QStringLiteral(" ?")))
        return;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT COUNT(*) AS nr FROM doc_factura WHERE iddoc=:piddoc"));
    q.setParam(QStringLiteral("piddoc"), idDoc);
    q.open();
    // COUNT returns one row even when nothing matches, so the field can be read without testing
    // for an empty result.
    if (q.field(0).asInteger() > 0) {
        platform::ui::message(
            QStringLiteral("ATENTIE!\r\nAvizul are facturi atasate. Nu puteti seta AVIZUL NU SE FACTUREAZA daca sunt "
                           "facturi emise la avizul selectat!"),
            QStringLiteral("ATENTIONARE"), Icon::Warning);
        return;
    }
    try {
        // The check again in the statement: another computer may invoice the note meanwhile.
        platform::runTransaction(principalFM()->facturareDB, [&] {
            // The IS NOT NULL filter is essential: a single NULL in the subquery's list would make
            // NOT IN unknown for every uninvoiced note, and the update would change nothing.
            executaAvizeVechiComenzi(QStringLiteral("UPDATE doc SET inchis = 1 WHERE iddoc=:piddoc AND iddoc NOT IN (SELECT iddoc FROM "
                                   "doc_factura WHERE iddoc IS NOT NULL)"),
                    idDoc);
        });
    } catch (const std::exception &e) {
        platform::ui::message(QStringLiteral("Setarea nu a putut fi efectuata!\r\n") + sqlstoc::textEroare(e),
                              QStringLiteral("EROARE"));
        return;
    }
    // If an invoice appeared after the count, the update matched no row and raised no error; the
    // reopened list, with the mark still missing, is what shows it.
    reimprospateazaLista();
}

// ---------------------------------------------------------------- date

void TavizeVechiFM::Corecetazadataintocmiriiavizului1Click()
{
    const int idDoc = idDocSelectat();
    if (idDoc <= 0)
        return;
    // The question and the choice of the date belong to corecteazaDataDocument, which receives the
    // write as a function taking the date as text. The id is captured by value, so the write stays
    // tied to this note.
    const bool corectata = corecteazaDataDocument(
        QStringLiteral("ATENTIE!\r\nDoriti modificarea DATEI de intocmire a AVIZULUI ?"), [idDoc](const QString &data) {
            // The note and its movements carry the same date, since the movements copy it when
            // they are created. One transaction keeps them equal: if the second update fails, the
            // first is not kept either.
            platform::runTransaction(principalFM()->facturareDB, [&] {
                for (const char *sql : {"update doc set datadoc = CAST(:pdata AS DATE) where iddoc = :piddoc",
                                        "update miscare set datadoc = CAST(:pdata AS DATE) where iddoc = :piddoc"})
                    sqlstoc::executa(principalFM()->facturareDB, QLatin1String(sql),
                                     {{QStringLiteral("pdata"), data}, {QStringLiteral("piddoc"), idDoc}});
            });
        });
    // Without a correction nothing has changed, so the list is left alone.
    if (corectata)
        reimprospateazaLista();
}

// ---------------------------------------------------------------- client

void TavizeVechiFM::SchimbaformatavizA4A51Click()
{
    if (idDocSelectat() <= 0)
        return;
    // The dialog is filled before it is shown: the label and date for the user, the id for the
    // change, and the radio button from the a5 column, where 1 means A5 and anything else A4.
    TschimbaFormatAvizFM *s = schimbaFormatAvizFM();
    s->Label1->setText(QStringLiteral("Aviz ") + avizeVechiQ->field(QStringLiteral("nrdoc")).asString());
    s->idDoc = idDocSelectat();
    s->dataFactEB->setText(avizeVechiQ->field(QStringLiteral("datadoc")).asDate().toString(QStringLiteral("dd.MM.yyyy")));
    (avizeVechiQ->field(QStringLiteral("a5")).asInteger() == 1 ? s->a5RB : s->a4RB)->setChecked(true);
    platform::ui::showModal(s);
    // The dialog's result is not examined, so the list is reopened after a cancelled dialog too.
    reimprospateazaLista();
}

void TavizeVechiFM::Exportavizulinfisier1Click()
{
    if (idDocSelectat() <= 0)
        return;
    // Success is reported only when the export returns true; on false nothing is shown from here.
    // The note does not change, so the list is not reopened.
    if (TtiparireFisiere::exportaAvizInFisierText(idDocSelectat(), true))
        platform::ui::message(QStringLiteral("Fisierul a fost generat cu succes"), QStringLiteral("SUCCES"),
                              Icon::Warning);
}

void TavizeVechiFM::Dictionar1Click()
{
    platform::ui::showModal(dictionarFM());
}

void TavizeVechiFM::DeschideDictionar1Click()
{
    // The menu bar and the language box offer the same dictionary, and going through one handler
    // keeps both entries alike.
    Dictionar1Click();
}

void TavizeVechiFM::Schimbafirmaclient1Click()
{
    if (idDocSelectat() <= 0)
        return;
    TschFirmaAvizFM *s = schFirmaAvizFM();
    const QString nrDoc = avizeVechiQ->field(QStringLiteral("nrdoc")).asString();
    // The dialog gets the id to work on and the number separately; the label tells the user which
    // client the note was issued for before a new one is chosen.
    s->idDoc = idDocSelectat();
    s->nrDoc = nrDoc;
    s->Label1->setText(QStringLiteral("Aviz ") + nrDoc + QStringLiteral(" a fost creata pentru firma ")
                       + avizeVechiQ->field(QStringLiteral("denfirma")).asString());
    platform::ui::showModal(s);
    reimprospateazaLista();
}

// ---------------------------------------------------------------- delegate and texts

void TavizeVechiFM::Schimbadelegat1Click()
{
    // Selection first, then the right to modify, then the cancelled state below, so the user sees
    // one reason for a refusal at a time.
    if (idDocSelectat() <= 0 || !poateModificaAviz())
        return;
    if (avizeVechiQ->field(QStringLiteral("stare")).asString().trimmed() == QLatin1String("A")) {
        platform::ui::message(QStringLiteral("Nu poate fi schimbat delegatul pentru un aviz ANULAT."),
                              QStringLiteral("Mesaj"));
        return;
    }
    TschimbaDelegatFM *d = schimbaDelegatFM();
    d->idDoc = idDocSelectat();
    d->nrDocument = avizeVechiQ->field(QStringLiteral("nrdoc")).asString();
    // The delegate dialog also receives the note's client, besides the note's id and number.
    d->idFirma = avizeVechiQ->field(QStringLiteral("idfirma")).asInteger();
    d->Label1->setText(QStringLiteral("Avizul ") + d->nrDocument);
    platform::ui::showModal(d);
    reimprospateazaLista();
}

// Shared by the two dialogs that edit a long text of the note. tipDocument and idDocument are
// references to the concrete dialog's own fields, so assigning them here prepares the dialog
// itself; this must happen before it is shown.
void TavizeVechiFM::corecteazaText(TmodifTextDocumentFM *dialog, QString &tipDocument, int &idDocument,
                                   const QString &coloana)
{
    if (idDocSelectat() <= 0 || !poateModificaAviz())
        return;
    dialog->Label1->setText(QStringLiteral("Aviz ") + avizeVechiQ->field(QStringLiteral("nrdoc")).asString());
    dialog->Memo1->clear();
    idDocument = idDocSelectat();
    tipDocument = avizeVechiQ->field(QStringLiteral("tipdoc")).asString().trimmed();
    // The text is read from the doc table and not from the list. coloana is used as a column name,
    // so it has to be a fixed name from the program, as both callers pass.
    dialog->Memo1->setPlainText(utilityFM()->citesteCampTextLung(QStringLiteral("doc"), coloana, QStringLiteral("iddoc"),
                                                                 QString::number(idDocument)));
    platform::ui::showModal(dialog);
    reimprospateazaLista();
}

void TavizeVechiFM::Corecteazaobservatiilaavizsublistadeproduse1Click()
{
    TmodifObsFM *d = modifObsFM();
    // The notes printed under the product list are kept in the column obsnir, and the dialog's own
    // fields are passed so that corecteazaText can fill them.
    corecteazaText(d, d->tipDocument, d->idDocument, QStringLiteral("obsnir"));
}

void TavizeVechiFM::Corecteazainformatiiscrisesubrubricabeneficiar1Click()
{
    TmodifObsBeneficiarFM *d = modifObsBeneficiarFM();
    corecteazaText(d, d->tipDocument, d->idDocument, QStringLiteral("obsbeneficiar"));
}

void TavizeVechiFM::CorecteazaDESCRIEREAVIZ1Click()
{
    if (idDocSelectat() <= 0 || !poateModificaAviz())
        return;
    TmodifDescriereFacturaFM *d = modifDescriereFacturaFM();
    // The dialog can hold an invoice id as well as a document id. Setting the invoice to 0 makes
    // sure that no id from an earlier use stays beside this note's.
    d->idFactura = 0;
    d->idDoc = idDocSelectat();
    d->Label1->setText(QStringLiteral("Aviz ") + avizeVechiQ->field(QStringLiteral("nrdoc")).asString());
    // Unlike the long texts edited through corecteazaText, the description is taken from the
    // current row of the list.
    d->descriereFacturaEB->setText(avizeVechiQ->field(QStringLiteral("descrieredoc")).asString());
    platform::ui::showModal(d);
    reimprospateazaLista();
}

// ---------------------------------------------------------------- duplicate

void TavizeVechiFM::DuplicaAVIZ1Click()
{
    TavizExp2FM *f = avizExp2FM();
    // Set before the note is loaded, so that the window is not told to empty itself when shown and
    // lose the copied content.
    f->golesteLaAfisare = 0;
    f->nrAvizEB->setVisible(false);
    // Both this flag and the visibility of the number field are set explicitly, because the window
    // may still carry the opposite values from the field-note variant below. The two must change
    // together.
    f->avizEmisPeTeren = false;
    incarcaAvizInFereastraAviz();
}

// Differs from DuplicaAVIZ1Click in that the number field is visible and the note is flagged as
// issued in the field; the loading of the selected note is the same.
void TavizeVechiFM::DuplicaAVIZpreluareavizpeteren1Click()
{
    TavizExp2FM *f = avizExp2FM();
    f->golesteLaAfisare = 0;
    f->nrAvizEB->setVisible(true);
    f->avizEmisPeTeren = true;
    incarcaAvizInFereastraAviz();
}
