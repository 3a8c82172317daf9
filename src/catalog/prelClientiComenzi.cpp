// Commands on the current partner of the partner window: its menus, closing,
// reopening, blocking at sale and deleting it, its bank accounts and contact
// persons, the guard before an identity correction and the doors to the
// side windows.
#include "catalog/prelClienti.h"

#include "admin/ajutorFerestre.h"
#include "admin/tabelaFirma.h"
#include "app/principal.h"
#include "cash/prelBanca.h"
#include "catalog/agendaFirma.h"
#include "catalog/asociereFirmaAgent.h"
#include "catalog/modifAdr.h"
#include "catalog/modifCif.h"
#include "catalog/modifContAnaliticFirma.h"
#include "catalog/modifDenFirma.h"
#include "catalog/modifNrRegCom.h"
#include "catalog/modifZonaFirma.h"
#include "catalog/prelClientiDataTVALaIncasare.h"
#include "catalog/prelClientiPunctLucru.h"
#include "catalog/utilityNomenclator.h"
#include "common/office/officeGridExport.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Builds the menus of the partner window and carries out their commands on the current list row. A
// handler either fills a side window from that row and shows it modally, or writes to the database
// itself. The handlers share idFirmaCurenta and the open listaFirmeQ, and a change shows in the
// list only once that query is reopened or refreshed. Corrections of name, address, registry
// number and fiscal code first pass a guard that counts the partner's documents. Bank accounts and
// contact persons work the same way, from the current rows of conturiBancaQ and persoaneContactQ.
const QString kIntrebareGarda = QStringLiteral(
    "Au fost emise mai mult de 5 documente pentru aceasta firma. \nModificarea se va reflecta si in documentele deja "
    "emise.\nDaca doriti sa nu modificati documentele emise luati o noua firma cu datele corecte. \n\nModificati?");
// Differs from kIntrebareGarda only in one line break, \r\n before "Daca". The corrections of
// registry number and fiscal code ask with this text, those of name and address with the other.
const QString kIntrebareGardaCod = QStringLiteral(
    "Au fost emise mai mult de 5 documente pentru aceasta firma. \nModificarea se va reflecta si in documentele deja "
    "emise.\r\nDaca doriti sa nu modificati documentele emise luati o noua firma cu datele corecte. \n\nModificati?");

// True means the user agreed, so callers drop the command on false.
bool intreabaMesaj(const QString &text, const QString &titlu = QStringLiteral("Mesaj"))
{
    return interfata::intreabaDaNu(text, titlu, platform::ui::Icon::Warning);
}

} // namespace

// The grids, the buttons, contEB and the window's layout must exist before this runs, because it
// connects to them and hangs the menu bar on the layout. A command such as StergeFirma1 is one
// QAction added to two menus, so hiding, disabling or connecting it once holds for both places.
void TprelClientiFM::construiesteMeniuri()
{
    PopupMenu2 = new QMenu(this);
    // Actions made here belong to PopupMenu2 and are only borrowed by the other menus, so
    // PopupMenu2 must live as long as they do. The order of the calls is the order on screen.
    const auto actiune = [this](const char *titlu) { return PopupMenu2->addAction(QString::fromUtf8(titlu)); };
    FirmaNoua1 = actiune("Firma Noua");
    PopupMenu2->addSeparator();
    CorecteazaDenumirea1 = actiune("Corecteaza Denumirea Firmei");
    CorecteazaAdresa1 = actiune("Corecteaza Adresa Firmei / Localitatea");
    CorecteazaNrRegCom1 = actiune("Corecteaza Nr.Registrul Comertului");
    CorecteazaCif1 = actiune("Corecteaza Cod Inregistrare Fiscala");
    PopupMenu2->addSeparator();
    Agendafirma1 = actiune("Agenda firma                               - date contact, mesaje, istoric");
    Adaugapersoanecontactfirma1 = actiune("Adauga persoane contact firma");
    Stabilesteordinea1 = actiune("Stabileste ordinea afisare");
    Stabilestelimita1 = actiune("Stabileste limita de creditare");
    ContAnalitic1 = actiune("Seteaza/modifica Cont Analitic asociat firmei (CIEL)");
    schimbaZonaMI = actiune("Schimba zona");
    PopupMenu2->addSeparator();
    StergeFirma1 = actiune("Sterge Firma                                - daca nu au fost emise documente pentru "
                           "aceasta firma");
    InchideFirma1 = actiune("Inchide Firma                               - nu mai afiseaza in lista");
    DeschideFirma1 = actiune("Deschide Firma                            - afiseaza in liste");
    PopupMenu2->addSeparator();
    TvaIncasareStart1 = actiune("Seteaza data de cand se aplica TVA LA INCASARE pentru firma selectata");
    TvaIncasareFinal1 = actiune("Data de cand nu se mai aplica TVA LA INCASARE pentru firma selectata");
    TermenPlata1 = actiune("Seteaza termen de plata pentru facturi la clienti");
    PopupMenu2->addSeparator();
    AsociazaAgenti1 = actiune("Asociaza Agenti - Firma");
    PuncteLucru1 = actiune("Adauga puncte de lucru la firma selectata");
    SAGAexportlistafirme1 = actiune("SAGA export lista firme");
    PopupMenu2->addSeparator();
    afiseazaBlocataMI = actiune("Afiseaza mesaj atentionare la vanzare - FIRMA BLOCATA LA VANZARE");
    nuAfiseazaBlocataMI = actiune("NU afiseaza mesaj atentionare la vanzare - FIRMA BLOCATA LA VANZARE");
    // The credit limit and the payment terms belong to windows this program does not have yet.
    Stabilestelimita1->setVisible(false);
    TermenPlata1->setVisible(false);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        // Which commands are visible depends on the current row, so the menu is prepared before it
        // is shown.
        PopupMenu2Popup();
        // A scroll area reports the click in coordinates of its viewport, so the point is mapped
        // through viewport(); mapping it through the grid itself would shift the menu by the
        // height of the column titles.
        PopupMenu2->popup(DBGrid1->viewport()->mapToGlobal(p));
    });

    // The window menu repeats the list's commands (the same actions) and adds the help.
    auto *bara = new QMenuBar(this);
    functionalitatiMM = bara->addMenu(QStringLiteral("Functionalitati in Fereastra"));
    auto *adaugaFirma = functionalitatiMM->addAction(QStringLiteral("Adauga Firma Noua"));
    connect(adaugaFirma, &QAction::triggered, this, [this] { adaugFirmaBBClick(); });
    functionalitatiMM->addActions({CorecteazaDenumirea1, CorecteazaAdresa1, CorecteazaNrRegCom1, CorecteazaCif1,
                                   Agendafirma1, Stabilesteordinea1, Stabilestelimita1, ContAnalitic1,
                                   schimbaZonaMI, StergeFirma1, InchideFirma1, DeschideFirma1, TvaIncasareStart1});
    // This menu has its own action for the end date, with another caption, instead of borrowing
    // TvaIncasareFinal1. Both call TvaIncasare1Click(true), so a change of behaviour belongs in
    // that method.
    auto *tvaFinal = functionalitatiMM->addAction(
        QStringLiteral("Data de cand nu se aplica aplica TVA LA INCASARE pentru firma selectata"));
    connect(tvaFinal, &QAction::triggered, this, [this] { TvaIncasare1Click(true); });
    functionalitatiMM->addActions({TermenPlata1, SAGAexportlistafirme1});
    auto *adaugaTara = functionalitatiMM->addAction(QStringLiteral("Adauga TARA"));
    connect(adaugaTara, &QAction::triggered, this, [this] { AdaugaTara1Click(); });
    QMenu *persoane = functionalitatiMM->addMenu(QStringLiteral("Persoane contact firma"));
    QMenu *conturi = functionalitatiMM->addMenu(QStringLiteral("Cont bancar firma client/furnizor"));
    Help1 = bara->addAction(QStringLiteral("Help"));
    layout()->setMenuBar(bara);
    // Opening from the menu bar does not pass through the grid's context-menu handler, so the same
    // preparation is tied to aboutToShow.
    connect(functionalitatiMM, &QMenu::aboutToShow, this, [this] { PopupMenu2Popup(); });

    persoaneContactePM = new QMenu(this);
    AdaugaPersoaneContact1 = persoaneContactePM->addAction(QStringLiteral("Adauga Persoane Contact"));
    NuAfisaPersoana1 = persoaneContactePM->addAction(QStringLiteral("Nu afisa persoana selectata"));
    AfiseazaPersoana1 = persoaneContactePM->addAction(QStringLiteral("Afiseaza persoana selectata"));
    AtribuieCARD1 = persoaneContactePM->addAction(QStringLiteral("Atribuie CARD"));
    NotificareSold1 = persoaneContactePM->addAction(QStringLiteral("Persoana selectata va fi notificata cu soldul "
                                                                   "neincasat"));
    ScoateNotificareSold1 =
        persoaneContactePM->addAction(QStringLiteral("Scoate persoana selectata din notificare sold"));
    persoane->addAction(Adaugapersoanecontactfirma1);
    persoane->addActions({NuAfisaPersoana1, AfiseazaPersoana1});
    // The two borrowed actions are enabled according to the current contact person, who may have
    // changed since the last opening, so their state is worked out again each time.
    connect(persoane, &QMenu::aboutToShow, this, [this] { persoaneContactePMPopup(); });
    persoaneContactDBG->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(persoaneContactDBG, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        persoaneContactePMPopup();
        persoaneContactePM->popup(persoaneContactDBG->viewport()->mapToGlobal(p));
    });

    conturiBancaPM = new QMenu(this);
    StergeContBancar1 = conturiBancaPM->addAction(QStringLiteral("Sterge contul bancar selectat"));
    auto *adaugaCont = conturi->addAction(QStringLiteral("Adauga cont banca la firma selectata"));
    conturi->addAction(StergeContBancar1);
    connect(adaugaCont, &QAction::triggered, this, [this] { adaugContBBClick(); });
    DBGrid2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { conturiBancaPM->popup(DBGrid2->viewport()->mapToGlobal(p)); });

    tvaIncasarePM = new QMenu(this);
    tvaIncasarePM->addActions({TvaIncasareStart1, TvaIncasareFinal1});
    firmaTvaLaIncasareDBG->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(firmaTvaLaIncasareDBG, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        tvaIncasarePM->popup(firmaTvaLaIncasareDBG->viewport()->mapToGlobal(p));
    });

    connect(FirmaNoua1, &QAction::triggered, this, [this] { pregatesteFirmaNoua(); });
    connect(CorecteazaDenumirea1, &QAction::triggered, this, [this] { CorecteazaDenumirea1Click(); });
    connect(CorecteazaAdresa1, &QAction::triggered, this, [this] { CorecteazaAdresa1Click(); });
    connect(CorecteazaNrRegCom1, &QAction::triggered, this, [this] { CorecteazaNrRegCom1Click(); });
    connect(CorecteazaCif1, &QAction::triggered, this, [this] { CorecteazaCif1Click(); });
    connect(ContAnalitic1, &QAction::triggered, this, [this] { ContAnalitic1Click(); });
    connect(schimbaZonaMI, &QAction::triggered, this, [this] { SchimbaZona1Click(); });
    connect(Agendafirma1, &QAction::triggered, this, [this] { Agendafirma1Click(); });
    connect(Stabilesteordinea1, &QAction::triggered, this, [this] { Stabilesteordinea1Click(); });
    connect(StergeFirma1, &QAction::triggered, this, [this] { StergeFirma1Click(); });
    connect(InchideFirma1, &QAction::triggered, this, [this] { InchideFirma1Click(); });
    connect(DeschideFirma1, &QAction::triggered, this, [this] { DeschideFirma1Click(); });
    connect(TvaIncasareStart1, &QAction::triggered, this, [this] { TvaIncasare1Click(false); });
    connect(TvaIncasareFinal1, &QAction::triggered, this, [this] { TvaIncasare1Click(true); });
    connect(AsociazaAgenti1, &QAction::triggered, this, [this] { AsociazaAgenti1Click(); });
    connect(PuncteLucru1, &QAction::triggered, this, [this] { PuncteLucru1Click(); });
    connect(SAGAexportlistafirme1, &QAction::triggered, this, [this] { SAGAexportlistafirme1Click(); });
    connect(afiseazaBlocataMI, &QAction::triggered, this, [this] { afiseazaBlocataMIClick(); });
    connect(nuAfiseazaBlocataMI, &QAction::triggered, this, [this] { nuAfiseazaBlocataMIClick(); });
    // All three commands lead to the same contact window; giving a card has no handler of its own
    // here.
    for (QAction *a : {Adaugapersoanecontactfirma1, AdaugaPersoaneContact1, AtribuieCARD1})
        connect(a, &QAction::triggered, this, [this] { deschidePersoaneContact(); });
    // Each pair of commands shares one handler: the first argument names the flag column, the
    // second says whether to set or clear it.
    connect(NuAfisaPersoana1, &QAction::triggered, this, [this] { seteazaPersoana("nuafisa", true); });
    connect(AfiseazaPersoana1, &QAction::triggered, this, [this] { seteazaPersoana("nuafisa", false); });
    connect(NotificareSold1, &QAction::triggered, this, [this] { seteazaPersoana("notificaresold", true); });
    connect(ScoateNotificareSold1, &QAction::triggered, this, [this] { seteazaPersoana("notificaresold", false); });
    connect(StergeContBancar1, &QAction::triggered, this, [this] { StergeContBancar1Click(); });
    connect(Help1, &QAction::triggered, this, [this] { Help1Click(); });
    connect(adaugContBB, &QPushButton::clicked, this, [this] { adaugContBBClick(); });
    connect(bancaNouaBB, &QPushButton::clicked, this, [this] { bancaNouaBBClick(); });
    connect(salvezContBB, &QPushButton::clicked, this, [this] { salvezContBBClick(); });
    connect(renuntaContBB, &QPushButton::clicked, GroupBox2, &QWidget::hide);
    connect(BitBtn9, &QPushButton::clicked, this, [this] { BitBtn9Click(); });
    onKeyPress(contEB, [](QChar &tasta) { tasta = tasta.toUpper(); });
    onExit(contEB, [this] { contEBExit(); });
    // Enter moves on to the save button and is consumed by returning true; other keys return false
    // and go on to the box. The move of focus also leaves contEB, so the IBAN check of contEBExit
    // runs before the user can press the button.
    onKeyDown(contEB, [this](int tasta, Qt::KeyboardModifiers) {
        if (tasta != Qt::Key_Return && tasta != Qt::Key_Enter)
            return false;
        salvezContBB->setFocus();
        return true;
    });
}

// Called before either menu with these commands opens. Exactly one of the close and reopen
// commands is visible, chosen by the end date of the current row.
void TprelClientiFM::PopupMenu2Popup()
{
    // campCurent gives "" on an empty list, which counts as not closed, so the close command is
    // the one shown then.
    const bool inchisa = !campCurent("enddate").trimmed().isEmpty();
    InchideFirma1->setVisible(!inchisa);
    DeschideFirma1->setVisible(inchisa);
    ContAnalitic1->setEnabled(principalFM()->optiune96 != 0);
}

// The two halves of the query return rows only when their own count is above 5, so an empty result
// means that neither limit is passed. With 5 documents and 5 invoices the result is empty and the
// answer is true, although the sum is 10; with 6 documents and no invoice six rows come back and
// the answer is false.
bool firmaAreCelMultCinciDocumente(int idFirma)
{
    platform::Query q(principalFM()->facturareDB);
    // Invoices count only with ajunsa = '9', in the listing as well as in the inner count; the two
    // conditions must stay the same or the limit would be tested on other rows than those
    // returned.
    q.setSql(QStringLiteral(
        "SELECT iddoc AS id FROM doc WHERE idfirma = :pidfirma AND (SELECT count(*) FROM doc WHERE idfirma = "
        ":pidfirma) > 5 UNION SELECT idfactura AS id FROM factura WHERE idfirma = :pidfirma AND ajunsa = '9' "
        "AND (SELECT count(*) FROM factura WHERE idfirma = :pidfirma AND ajunsa = '9') > 5"));
    q.setParam(QStringLiteral("pidfirma"), idFirma);
    q.open();
    return q.isEmpty();
}

bool TprelClientiFM::areCelMultCinciDocumente()
{
    return firmaAreCelMultCinciDocumente(idFirmaCurenta);
}

// Reopens the list so that changed data shows, then goes back to the row the user was on. When
// that row is no longer in the result, the position stays where the reopening left it.
void TprelClientiFM::reimprospateazaListaFirme()
{
    // Without an open list there is no row to return to, so the full list statement runs instead.
    if (!listaFirmeQ->isActive())
        return afiseazaBBClick();
    // Both values are copied before the query closes, because every change of row rewrites
    // idFirmaCurenta and the reopening would replace the partner being looked for.
    const int idFirma = idFirmaCurenta;
    const QString punct = campCurent("idfirmapunctlucru");
    listaFirmeQ->close();
    listaFirmeQ->open();
    const int colFirma = listaFirmeQ->fieldIndex(QStringLiteral("idfirma"));
    const int colPunct = listaFirmeQ->fieldIndex(QStringLiteral("idfirmapunctlucru"));
    for (int r = 0; r < listaFirmeQ->recordCount(); ++r) {
        // The partner alone does not identify a row, since the list also carries a work point. For
        // a partner listed with work points 3 and 4, standing on 4, a test of idfirma only would
        // stop at the row of 3.
        if (listaFirmeQ->fieldAt(r, colFirma).asInteger() == idFirma
            && listaFirmeQ->fieldAt(r, colPunct).asString() == punct) {
            listaFirmeQ->setRecNo(r);
            break;
        }
    }
}

// The tests run from left to right: no current partner ends the command silently, at most five
// documents of each kind let it through, and only above that is the user asked. The other three
// identity corrections use the same guard.
void TprelClientiFM::CorecteazaDenumirea1Click()
{
    if (!areFirmaCurenta() || (!areCelMultCinciDocumente() && !intreabaMesaj(kIntrebareGarda)))
        return;
    TmodifDenFirmaFM *f = modifDenFirmaFM();
    // The window works on the partner named by idFirma, so this and the boxes are filled before
    // showModal. The label keeps the present name in view while the edit box starts from it.
    f->idFirma = idFirmaCurenta;
    f->firmaLL->setText(campCurent("denfirma"));
    f->modifDenFirmaEB->setText(campCurent("denfirma"));
    platform::ui::showModal(f);
    // No result is read from the window, so the list is reopened whether or not something was
    // saved.
    reimprospateazaListaFirme();
}

void TprelClientiFM::CorecteazaAdresa1Click()
{
    if (!areFirmaCurenta() || (!areCelMultCinciDocumente() && !intreabaMesaj(kIntrebareGarda)))
        return;
    TmodifAdrFM *f = modifAdrFM();
    f->idFirma = idFirmaCurenta;
    f->firmaLL->setText(campCurent("denfirma"));
    f->adrFirmaLL->setText(campCurent("adrfirma"));
    f->modifAdrEB->setText(campCurent("adrfirma"));
    f->localitateaLL->setText(campCurent("localitatea"));
    f->modifLocalitateaEB->setText(campCurent("localitatea"));
    // The county goes over as its code from the current row, unlike the address and the locality,
    // which are handed over as text.
    f->deschideJudete(campCurent("codjudet"));
    platform::ui::showModal(f);
    reimprospateazaListaFirme();
}

// Opened only after the document guard. The present number goes both to the label, for comparison,
// and to the box, as the text to correct.
void TprelClientiFM::CorecteazaNrRegCom1Click()
{
    if (!areFirmaCurenta() || (!areCelMultCinciDocumente() && !intreabaMesaj(kIntrebareGardaCod)))
        return;
    TmodifNrRegComFM *f = modifNrRegComFM();
    f->idFirma = idFirmaCurenta;
    f->firmaLL->setText(campCurent("denfirma"));
    f->adrFirmaLL->setText(campCurent("adrfirma"));
    f->nrRegComLL->setText(campCurent("nrregcom"));
    f->nrRegComEB->setText(campCurent("nrregcom"));
    platform::ui::showModal(f);
    reimprospateazaListaFirme();
}

// The same path as for the registry number; the address and the registry number are shown only to
// identify the partner.
void TprelClientiFM::CorecteazaCif1Click()
{
    if (!areFirmaCurenta() || (!areCelMultCinciDocumente() && !intreabaMesaj(kIntrebareGardaCod)))
        return;
    TmodifCifFM *f = modifCifFM();
    f->idFirma = idFirmaCurenta;
    f->firmaLL->setText(campCurent("denfirma"));
    f->cifLL->setText(campCurent("codfiscal"));
    f->cifNouEB->setText(campCurent("codfiscal"));
    f->adrFirmaLL->setText(campCurent("adrfirma"));
    f->nrRegComLL->setText(campCurent("nrregcom"));
    platform::ui::showModal(f);
    reimprospateazaListaFirme();
}

// Asks for no confirmation and counts no documents; a current partner is enough. PopupMenu2Popup
// enables the command only when optiune96 is not 0.
void TprelClientiFM::ContAnalitic1Click()
{
    if (!areFirmaCurenta())
        return;
    TmodifContAnaliticFirmaFM *f = modifContAnaliticFirmaFM();
    f->idFirma = idFirmaCurenta;
    f->firmaLL->setText(campCurent("denfirma"));
    f->adrFirmaLL->setText(campCurent("adrfirma"));
    f->nrRegComLL->setText(campCurent("nrregcom"));
    f->contAnaliticLL->setText(campCurent("contanalitic"));
    f->contAnaliticNouEB->setText(campCurent("contanalitic"));
    platform::ui::showModal(f);
    reimprospateazaListaFirme();
}

void TprelClientiFM::SchimbaZona1Click()
{
    if (!areFirmaCurenta())
        return;
    TmodifZonaFirmaFM *f = modifZonaFirmaFM();
    f->idFirma = idFirmaCurenta;
    f->firmaLL->setText(campCurent("denfirma"));
    f->adrFirmaLL->setText(campCurent("adrfirma"));
    f->zonaLL->setText(campCurent("zona"));
    // The zones are loaded after the partner's data is in place and before the window is shown.
    f->deschideZone();
    platform::ui::showModal(f);
    reimprospateazaListaFirme();
}

// Closing keeps the partner and only stamps enddate, the column from which PopupMenu2Popup decides
// between closing and reopening. DeschideFirma1Click undoes it.
void TprelClientiFM::InchideFirma1Click()
{
    if (!intreabaMesaj(QStringLiteral("Firma ") + campCurent("denfirma")
                       + QStringLiteral(" va fi inchisa cu data de azi. Continuati operatia de inchidere?")))
        return;
    try {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral("update firma set enddate=now() where idfirma=:pidfirma"));
        // The time comes from the database through now(), not from the clock of this computer.
        q.setParam(QStringLiteral("pidfirma"), idFirmaCurenta);
        q.exec();
    } catch (const platform::DbError &) {
        platform::ui::message(QStringLiteral("Eroare la inchiderea firmei!"), QStringLiteral("Mesaj"));
    }
    // Runs after a failure too, so the list shows what the database really holds. The earlier row
    // is not searched for, unlike in reimprospateazaListaFirme.
    listaFirmeQ->close();
    listaFirmeQ->open();
}

void TprelClientiFM::DeschideFirma1Click()
{
    if (!intreabaMesaj(QStringLiteral("Firma ") + campCurent("denfirma")
                       + QStringLiteral(" va fi deschisa. Continuati operatia de deschidere?")))
        return;
    try {
        platform::Query q(principalFM()->facturareDB);
        // Reopening sets the end date to NULL, so it reads as empty text and the menu offers
        // closing again.
        q.setSql(QStringLiteral("update firma set enddate=NULL where idfirma=:pidfirma"));
        q.setParam(QStringLiteral("pidfirma"), idFirmaCurenta);
        q.exec();
    } catch (const platform::DbError &) {
        platform::ui::message(QStringLiteral("Eroare la deschiderea firmei!"), QStringLiteral("Mesaj"));
    }
    listaFirmeQ->close();
    listaFirmeQ->open();
}

// Sets a flag on the partner and does not touch enddate, so blocking at sale and closing are
// independent of each other.
void TprelClientiFM::afiseazaBlocataMIClick()
{
    if (!intreabaMesaj(QStringLiteral("Pentru firma ") + campCurent("denfirma")
                       + QStringLiteral(" va apare mesaj de atentionare FIRMA BLOCATA LA VANZARE. Continuati operatia "
                                        "de blocare?")))
        return;
    try {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral("update firma set blocata=1 where idfirma=:pidfirma"));
        q.setParam(QStringLiteral("pidfirma"), idFirmaCurenta);
        q.exec();
    } catch (const platform::DbError &) {
        platform::ui::message(QStringLiteral("Eroare la blocarea firmei!"), QStringLiteral("Mesaj"));
    }
    reimprospateazaListaFirme();
}

void TprelClientiFM::nuAfiseazaBlocataMIClick()
{
    if (!intreabaMesaj(QStringLiteral("Pentru firma ") + campCurent("denfirma")
                       + QStringLiteral(" NU va apare mesaj de atentionare FIRMA BLOCATA LA VANZARE. Continuati "
                                        "operatia de deblocare?")))
        return;
    try {
        platform::Query q(principalFM()->facturareDB);
        // The flag is cleared to NULL and not to 0, so code that tests blocata must treat NULL as
        // not blocked.
        q.setSql(QStringLiteral("update firma set blocata=NULL where idfirma=:pidfirma"));
        q.setParam(QStringLiteral("pidfirma"), idFirmaCurenta);
        q.exec();
    } catch (const platform::DbError &) {
        platform::ui::message(QStringLiteral("Eroare la blocarea firmei!"), QStringLiteral("Mesaj"));
    }
    reimprospateazaListaFirme();
}

void TprelClientiFM::firmaBlocataPanelClick()
{
    firmaBlocataPanel->setVisible(false);
}

// Deletes a partner only when no document is tied to it. This test is stricter than the guard of
// the corrections: there five documents still pass, here a single one refuses the command.
void TprelClientiFM::StergeFirma1Click()
{
    if (!areFirmaCurenta())
        return;
    platform::Database &bd = principalFM()->facturareDB;
    platform::Query documente(bd);
    // The two counts are added into one row, so the result is never empty and field("nr") can be
    // read without a test. Two documents and one invoice with ajunsa = '9' give 3, and the
    // deletion is refused.
    documente.setSql(QStringLiteral(
        "SELECT (SELECT count(*) FROM doc WHERE idfirma = :pidfirma) + (SELECT count(*) FROM factura WHERE "
        "idfirma = :pidfirma AND ajunsa = '9') AS nr"));
    documente.setParam(QStringLiteral("pidfirma"), idFirmaCurenta);
    documente.open();
    if (documente.field(QStringLiteral("nr")).asInteger() > 0) {
        platform::ui::message(QStringLiteral("Au fost emise documente pentru aceasta firma. \nNu poate fi stearsa o "
                                             "firma pentru care s-au emis documente."),
                              QStringLiteral("Mesaj"), platform::ui::Icon::Warning);
        return;
    }
    if (!interfata::intreabaDaNu(QStringLiteral("Sigur doriti stergerea firmei : ") + campCurent("denfirma")
                                     + QStringLiteral(" ? "),
                                 QStringLiteral("Doriti stergerea firmei?")))
        return;
    try {
        // Both deletions belong to one transaction, and the commit is reached only when neither
        // has thrown.
        platform::Transaction tranzactie(bd);
        platform::Query q(bd);
        // The value is bound once, ahead of the first statement, and serves both; they must
        // therefore keep the same parameter name.
        q.setParam(QStringLiteral("pidfirma"), idFirmaCurenta);
        // The accounts go first because they refer to the partner through idfirma; the other order
        // would leave them, for a moment, without their partner.
        q.setSql(QStringLiteral("DELETE FROM contbanca WHERE idfirma = :pidfirma"));
        q.exec();
        q.setSql(QStringLiteral("DELETE FROM firma WHERE idfirma = :pidfirma"));
        q.exec();
        tranzactie.commit();
    } catch (const platform::DbError &) {
        platform::ui::message(QStringLiteral("A aparut o eroare la stergerea firmei. "), QStringLiteral("Atentie"),
                              platform::ui::Icon::Warning);
    }
    listaFirmeQ->refresh();
}

// One method serves the start and the end of VAT on collection, and the flag only picks the radio
// button selected at opening. The parameter name is legal, since final is a special word in C++
// only in class and virtual method declarations.
void TprelClientiFM::TvaIncasare1Click(bool final)
{
    TprelClientiDataTVALaIncasareFM *f = prelClientiDataTVALaIncasareFM();
    (final ? f->dataFinalizareRB : f->dataIncepereRB)->setChecked(true);
    f->idFirma = idFirmaCurenta;
    f->denFirma = campCurent("denfirma");
    // isActive and isEmpty are tested before the field is read, so a closed or empty period list
    // gives 0 instead of reading a row that is not there.
    f->idFirmaTvaLaIncasare = firmaTvaLaIncasareQ->isActive() && !firmaTvaLaIncasareQ->isEmpty()
                                  ? firmaTvaLaIncasareQ->field(QStringLiteral("idfirmatvalaincasare")).asInteger()
                                  : 0;
    // The window receives the pointer to this window's own query, not a copy, so whatever it does
    // to the query's state or position is seen here as well.
    f->perioadeQ = firmaTvaLaIncasareQ;
    platform::ui::showModal(f);
}

void TprelClientiFM::Stabilesteordinea1Click()
{
    platform::ui::showModal(platform::ui::instance<TtabelaFirmaFM>());
}

void TprelClientiFM::AsociazaAgenti1Click()
{
    platform::ui::showModal(asociereFirmaAgentFM());
    // The association may change what the list shows for the current partner, so the list is
    // reopened and the row found again.
    reimprospateazaListaFirme();
}

void TprelClientiFM::Agendafirma1Click()
{
    TagendaFirmaFM *agenda = agendaFirmaFM();
    // The partner is handed over by name and not by id, as text in the window's box;
    // PuncteLucru1Click does the same.
    agenda->Edit1->setText(campCurent("denfirma"));
    platform::ui::showModal(agenda);
}

void TprelClientiFM::PuncteLucru1Click()
{
    TprelClientiPunctLucruFM *puncte = prelClientiPunctLucruFM();
    puncte->Edit1->setText(campCurent("denfirma"));
    // Cleared so that a text left in the box does not stay beside the name just written.
    puncte->Edit2->clear();
    platform::ui::showModal(puncte);
}

// Works as a switch: the first press opens the account box, the next one closes it without saving.
void TprelClientiFM::adaugContBBClick()
{
    // An account needs a saved partner to belong to, so while the detail panel is open the user is
    // sent to its save button. isVisibleTo asks whether the panel is shown within this window, not
    // whether it can be seen on the screen.
    if (panelJos->isVisibleTo(this)) {
        platform::ui::message(QStringLiteral("Salvati datele firmei preluate si apoi preluati conturile bancare al "
                                             "afirmei! "),
                              QStringLiteral("Atentionare"));
        BitBtn1->setFocus();
        return;
    }
    if (GroupBox2->isVisibleTo(this)) {
        GroupBox2->setVisible(false);
        return;
    }
    GroupBox2->setVisible(true);
    // Reopened at every showing, so that banks added in the meantime are in the lookup.
    bancaQ->close();
    bancaQ->open();
    bancaLCB->setDataset(bancaQ, QStringLiteral("idbanca"), QStringLiteral("denbanca"));
}

void TprelClientiFM::bancaNouaBBClick()
{
    TprelBancaFM *banci = prelBancaFM();
    platform::ui::showModal(banci);
    // The order matters: the query is read again first, so that a bank just added is among the
    // rows, then tied to the lookup, and only then is the chosen key set.
    bancaQ->close();
    bancaQ->open();
    bancaLCB->setDataset(bancaQ, QStringLiteral("idbanca"), QStringLiteral("denbanca"));
    bancaLCB->setKeyValue(QString::number(banci->idBancaSelectata));
}

// The check on leaving the box warns but does not forbid: an empty box and a valid IBAN pass
// silently, and for an invalid one the user decides.
void TprelClientiFM::contEBExit()
{
    const QString cod = contEB->text().trimmed();
    if (cod.isEmpty() || utilityFM()->verificaIban(cod))
        return;
    if (!interfata::intreabaDaNu(
            QStringLiteral("ATENTIE!\r\nCodul IBAN preluat este incorect.\r\n\r\nContinuati salvarea lui?"),
            QStringLiteral("ATENTIONARE")))
        contEB->setFocus();
}

// Checks the number, the partner and the bank in this order and stops at the first one missing,
// with the focus sent to the list or to the bank when one of those is the cause. Nothing is
// written until all three are present.
void TprelClientiFM::salvezContBBClick()
{
    if (contEB->text().trimmed().isEmpty()) {
        platform::ui::message(QStringLiteral("Nu ati preluat codul IBAN! "), QStringLiteral("Mesaj"));
        return;
    }
    if (!areFirmaCurenta()) {
        platform::ui::message(QStringLiteral("Nu ati selectat nici o firma! "), QStringLiteral("Mesaj atentionare"));
        DBGrid1->setFocus();
        return;
    }
    // An account without its bank would print without the bank's name.
    if (bancaLCB->keyValue().isEmpty()) {
        platform::ui::message(QStringLiteral("Alegeti banca!"), QStringLiteral("Mesaj"));
        bancaLCB->setFocus();
        return;
    }
    // The box closes before the insert, so after a failed one it has to be opened again with
    // adaugContBB.
    GroupBox2->setVisible(false);
    persoaneContactDBG->setVisible(true);
    platform::Database &bd = principalFM()->facturareDB;
    try {
        platform::Transaction tranzactie(bd);
        platform::Query q(bd);
        q.setSql(QStringLiteral("INSERT INTO contbanca (idbanca, nrcont, idfirma) VALUES (:pidbanca, :pnrcont, "
                                ":pidfirma)"));
        q.setParam(QStringLiteral("pidbanca"), bancaLCB->keyValue().toInt());
        q.setParam(QStringLiteral("pnrcont"), contEB->text());
        q.setParam(QStringLiteral("pidfirma"), idFirmaCurenta);
        q.exec();
        tranzactie.commit();
    } catch (const platform::DbError &) {
        platform::ui::message(QStringLiteral("Cont bancar existent!"), QStringLiteral("Atentie"));
        // Leaves before the refresh, so after a failed insert the accounts on screen stay as they
        // were.
        return;
    }
    // The bank list serves only the account box, which is closed by now; adaugContBBClick opens it
    // again when needed.
    bancaQ->close();
    conturiBancaQ->refresh();
    adaugContBB->setVisible(true);
}

// Deletes the current account of the current partner. Accounts already printed on invoices can be
// deleted too, but only after a warning, and their rows in fact_contbanca are not touched.
void TprelClientiFM::StergeContBancar1Click()
{
    if (!conturiBancaQ->isActive() || conturiBancaQ->isEmpty())
        return;
    const QString cont = conturiBancaQ->field(QStringLiteral("nrcont")).asString();
    platform::Database &bd = principalFM()->facturareDB;
    platform::Query tiparit(bd);
    // The search goes by account number alone, so a print of the same number for another partner
    // also brings up the warning.
    tiparit.setSql(QStringLiteral("SELECT count(*) AS nr FROM fact_contbanca WHERE nrcont = :pnrcont"));
    tiparit.setParam(QStringLiteral("pnrcont"), cont);
    tiparit.open();
    // The question is asked only when the count is above 0; an account that was never printed is
    // deleted without confirmation.
    if (tiparit.field(QStringLiteral("nr")).asInteger() > 0
        && !intreabaMesaj(
            QStringLiteral("ATENTIE!\r\nAcest cont bancar este afisat pe facturi/avize deja emise!\r\nEl va fi afisat "
                           "in continuare pe aceste facturi.\r\nDaca doriti sa schimbati contul bancar al firmei pe "
                           "facturile deja emise stergeti acest cont si apoi intrati in meniul \"Corectii la factura "
                           "selectata->Schimba firma\" din lista de facturi emise selectand contul bancar "
                           "corect.\r\n\r\nStergeti contul bancar?"),
            QStringLiteral("Atentionare")))
        return;
    try {
        platform::Transaction tranzactie(bd);
        platform::Query q(bd);
        // All three columns are needed to hit the one row: the same number may be stored for
        // another partner or under another bank.
        q.setSql(QStringLiteral("DELETE FROM contbanca WHERE idfirma = :pidfirma AND idbanca = :pidbanca AND nrcont "
                                "= :pnrcont"));
        q.setParam(QStringLiteral("pidfirma"), idFirmaCurenta);
        q.setParam(QStringLiteral("pidbanca"), conturiBancaQ->field(QStringLiteral("idbanca")).asInteger());
        q.setParam(QStringLiteral("pnrcont"), cont);
        q.exec();
        tranzactie.commit();
    } catch (const platform::DbError &) {
        platform::ui::message(QStringLiteral("Stergere cont nerealizata"), QStringLiteral("Atentie"));
        return;
    }
    conturiBancaQ->refresh();
}

// Enables only what would change something. On an empty grid all four commands are disabled; for a
// person with nuafisa = 1 and no notification, showing and notifying are enabled, hiding and
// removing the notification are not.
void TprelClientiFM::persoaneContactePMPopup()
{
    const bool areRand = persoaneContactQ->isActive() && !persoaneContactQ->isEmpty();
    // areRand stands first so that no field is read without a row. It also makes both flags false
    // on an empty grid, which is why the two undo commands need no further test.
    const bool ascunsa = areRand && persoaneContactQ->field(QStringLiteral("nuafisa")).asInteger() == 1;
    const bool notificata = areRand && persoaneContactQ->field(QStringLiteral("notificaresold")).asInteger() == 1;
    NuAfisaPersoana1->setEnabled(areRand && !ascunsa);
    AfiseazaPersoana1->setEnabled(ascunsa);
    NotificareSold1->setEnabled(areRand && !notificata);
    ScoateNotificareSold1->setEnabled(notificata);
}

// Sets or clears one flag of the current contact person. Set is stored as 1 and cleared as NULL,
// which matches the comparison with 1 in persoaneContactePMPopup.
void TprelClientiFM::seteazaPersoana(const char *coloana, bool valoare)
{
    if (!persoaneContactQ->isActive() || persoaneContactQ->isEmpty())
        return;
    // The column is one of two fixed names chosen by the command.
    const QString camp = QLatin1String(coloana) == QLatin1String("nuafisa") ? QStringLiteral("nuafisa")
                                                                             : QStringLiteral("notificaresold");
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("UPDATE firmapersoanecontact SET ") + camp
             + (valoare ? QStringLiteral(" = 1") : QStringLiteral(" = NULL"))
             + QStringLiteral(" WHERE idfirmapersoanecontact = :pid"));
    q.setParam(QStringLiteral("pid"), persoaneContactQ->field(QStringLiteral("idfirmapersoanecontact")).asInteger());
    q.exec();
    // The menu reads the flags from this query, so without the refresh it would go on offering the
    // command just carried out.
    persoaneContactQ->refresh();
}

// Exports the grid as it stands, then reopens the list and returns to the same partner and work
// point.
void TprelClientiFM::BitBtn9Click()
{
    office::exportaGridInExcel(DBGrid1, QStringLiteral("lista Firme"), QString());
    reimprospateazaListaFirme();
}

void TprelClientiFM::Help1Click()
{
    const QString adresa = adresaAjutor(QStringLiteral("prelClienti"));
    // An empty address means there is no help page to show for this window, and the command then
    // does nothing.
    if (!adresa.isEmpty())
        utilityFM()->deschideAdresaWeb(adresa);
}
