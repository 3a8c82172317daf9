// The register's menus, the rules that enable their commands, the condense
// levels and the print options held for reprinting.
#include "invoicing/factServVechi.h"
#include "invoicing/situatieFacturiEmise.h"

#include "admin/dictionar.h"
#include "admin/traducereNomenclator.h"
#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/widgets.h"
#include "taxauthority/anafConfigANAF.h"
#include "taxauthority/anaf_DeclaratiiETransport.h"
#include "taxauthority/etransportRegistre.h"
#include "taxauthority/anaf_Facturi.h"
#include "taxauthority/asociereROFacturaModPlataProgram.h"
#include "taxauthority/asociereUMROFactura.h"
#include "taxauthority/prelCoduriTaric.h"
#include "taxauthority/roFacturaDateEmitent.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

namespace {

// Names of two properties kept on each command made by adaugaComanda. The first says whether a
// handler is connected and is fixed at creation; the second holds the latest verdict of the
// enabling rules. A command is enabled when both are true, so a rule cannot wake a command that
// has nothing to run.
const char *const kLegata = "legata";
const char *const kActivRegula = "activRegula";

} // namespace

// Creates one command and registers it under componenta, the name by which comanda() and the
// enabling rules find it later. Names have to be unique within the window, because the lookup
// returns a single match. The handler may be null.
QAction *TfsVechiFM::adaugaComanda(QMenu *meniu, const QString &componenta, const QString &text,
                                   void (TfsVechiFM::*handler)())
{
    QAction *a = meniu->addAction(text);
    a->setObjectName(componenta);
    a->setProperty(kLegata, handler != nullptr);
    // Until a rule says otherwise the command counts as allowed, so commands without a rule stay
    // enabled if they have a handler.
    a->setProperty(kActivRegula, true);
    // A command whose window is not part of the program yet stays disabled.
    a->setEnabled(handler != nullptr);
    // Calling through a null member pointer would be undefined behaviour, so nothing is connected
    // without a handler. Passing the window as context ends the connection when the window is
    // destroyed.
    if (handler)
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    // Returned so that the caller can hide the command or give it a shortcut.
    return a;
}

void TfsVechiFM::N28Click()
{
    platform::ui::showModal(roFacturaDateEmitentFM());
}

void TfsVechiFM::raducereFacturaSeteazamodificaDictionar1Click()
{
    platform::ui::showModal(dictionarFM());
}

void TfsVechiFM::Traducerenomenclatorproduse1Click()
{
    // Opened without blocking, unlike the dictionary above, so the register can still be used
    // beside it.
    traducereNomenclatorFM()->show();
}

void TfsVechiFM::Definiredatefurnizor1Click()
{
    platform::ui::showModal(roFacturaDateEmitentFM());
}

void TfsVechiFM::SituatieTrimitereFacturiANAF1Click()
{
    // show() does nothing visible for a window that is already open behind others; raise() then
    // brings it to the front.
    anaf_FacturiFM()->show();
    anaf_FacturiFM()->raise();
}

void TfsVechiFM::AsociereUMaplicatiecodUMROFactura1Click()
{
    platform::ui::showModal(asociereUMROFacturaFM());
}

void TfsVechiFM::AsocierimodplataprogramcodplataROFactura1Click()
{
    platform::ui::showModal(asociereROFacturaModPlataProgramFM());
}

void TfsVechiFM::INTRASTATpreluaredefinirecoduriTARIC1Click()
{
    platform::ui::showModal(prelCoduriTaricFM());
}

void TfsVechiFM::ParametriANAF1Click()
{
    platform::ui::showModal(anafConfigANAFFM());
}

void TfsVechiFM::SituatieDECLARATIIETransport1Click()
{
    // Shown and raised for the same reason as the invoice window: it may already be open
    // underneath.
    anaf_DeclaratiiETransportFM()->show();
    anaf_DeclaratiiETransportFM()->raise();
}

namespace {

// The selected invoice as the e-transport actions take it.
etransport::DocumentRegistru facturaSelectataFactServVechiComenzi(platform::Query *q)
{
    // Reads the current row, so callers have to make sure there is one. The result is a plain
    // value that stays usable after the list is reopened.
    etransport::DocumentRegistru d;
    d.idFactura = q->field(QStringLiteral("idfactura")).asInteger();
    d.idDoc = q->field(QStringLiteral("iddoc")).asInteger();
    d.numar = q->field(QStringLiteral("nrfactura")).asString();
    d.nrDoc = q->field(QStringLiteral("nrdoc")).asString();
    // The date travels as text, day first: 5 March 2024 becomes 05.03.2024.
    d.data = q->field(QStringLiteral("datafactura")).asDate().toString(QStringLiteral("dd.MM.yyyy"));
    d.denFirma = q->field(QStringLiteral("denfirma")).asString();
    // The UIT is looked up in doc by the document's id instead of being taken from the list, so it
    // is current even when the list was loaded earlier.
    d.uit = utilityFM()->citesteValoareCamp(QStringLiteral("doc"), QStringLiteral("uit"), QStringLiteral("iddoc"),
                                            QString::number(d.idDoc));
    return d;
}

} // namespace

void TfsVechiFM::GenereazaDECLARATIEETransportlafacturaselectata1Click()
{
    // Worked out first because fields can be read only on a row. With no row, an empty record and
    // the flag are handed over, and the conditional leaves facturaSelectataFactServVechiComenzi
    // uncalled.
    const bool gol = !fsVechiQ->isActive() || fsVechiQ->isEmpty();
    etransport::genereazaDeclaratie(gol ? etransport::DocumentRegistru() : facturaSelectataFactServVechiComenzi(fsVechiQ), gol);
}

void TfsVechiFM::initializeazafisierETransport1Click()
{
    // Takes nothing from the selected row, so it needs no check of the list.
    etransport::arataDeclaratieGoala();
}

void TfsVechiFM::modificaUITFactura()
{
    // The permission check comes before the row is read; when it says no, nothing has been
    // touched.
    if (!verificaCorectie(true, false, true))
        return;
    const etransport::DocumentRegistru d = facturaSelectataFactServVechiComenzi(fsVechiQ);
    etransport::modificaUit(d, QStringLiteral("Factura ") + d.numar);
    // Reopened whatever the outcome, since the call above gives back nothing to test.
    reimprospateazaLista();
}

void TfsVechiFM::Scriepedocumentdatedeclaratietransport1Click()
{
    // Does nothing without a selected row. Of the record built here just the UIT is passed on.
    if (fsVechiQ->isActive() && !fsVechiQ->isEmpty())
        etransport::scrieDatePeDocument(facturaSelectataFactServVechiComenzi(fsVechiQ).uit);
}

// Reads the present folder from row 4 of edisetari, lets the user choose another and writes it
// back to the same row. The id stands in both the read and the UPDATE, so the two must be changed
// together.
void TfsVechiFM::SeteazaDosarEFactura1Click()
{
    const QString actual = utilityFM()->citesteValoareCamp(QStringLiteral("edisetari"), QStringLiteral("valoaresetareedi"),
                                                           QStringLiteral("idsetareedi"), QStringLiteral("4"));
    // When alegeDosarEFactura is set it replaces the folder dialog. It follows the same contract:
    // it receives the present folder and returns the chosen one, or an empty text for no choice.
    const QString ales = alegeDosarEFactura
                             ? alegeDosarEFactura(actual)
                             : QFileDialog::getExistingDirectory(this, QStringLiteral("Folderul fisierelor XML RO E-Factura"),
                                                                 actual);
    // The dialog returns an empty text when cancelled; stopping here keeps the stored folder.
    if (ales.isEmpty())
        return;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("UPDATE edisetari SET valoaresetareedi = :pvaloare WHERE idsetareedi = 4"));
    // Doubled and trailing separators are removed, so "D:/xml//facturi/" is stored as
    // "D:/xml/facturi". Binding it as a parameter means that quotes in a folder name need no
    // escaping.
    q.setParam(QStringLiteral("pvaloare"), QDir::cleanPath(ales));
    q.exec();
    platform::ui::message(QStringLiteral("Fisierele XML RO E-Factura se vor salva in\r\n") + QDir::cleanPath(ales));
}

QAction *TfsVechiFM::comanda(const QString &componenta) const
{
    // The search goes down through nested menus, so a command is found at whatever depth it was
    // added. An unknown name gives null, which both functions below accept.
    return findChild<QAction *>(componenta);
}

bool TfsVechiFM::activDupaRegula(const QAction *comanda)
{
    // Answers from the stored verdict, not from isEnabled(). A command without a handler can thus
    // be allowed by its rule and still be grey; a null command counts as not allowed.
    return comanda && comanda->property(kActivRegula).toBool();
}

void TfsVechiFM::seteazaActiv(const QString &componenta, bool activ)
{
    QAction *a = comanda(componenta);
    // A name that matches no command is ignored silently, so a misspelt name shows up as a rule
    // without effect.
    if (!a)
        return;
    // The verdict is stored before it is combined with the handler flag, which keeps it readable
    // through activDupaRegula. With activ true and no handler, the property becomes true and the
    // command stays disabled.
    a->setProperty(kActivRegula, activ);
    a->setEnabled(activ && a->property(kLegata).toBool());
}

// Builds the context menu, the menu bar and the language box's menu. Many commands exist twice
// under names that differ in a final 1 or 2, so a rule has to be applied to both names to reach
// both copies. Texts can be changed freely, but object names are what the rules look up.
void TfsVechiFM::construiesteMeniurile()
{
    using W = TfsVechiFM;
    // The window is the parent, which frees the menu with it and puts its commands within reach of
    // findChild.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QMenu *p = PopupMenu1;
    // Connected straight to the cancelling code; the copy in the menu bar gets there through
    // AnuleazaFacturaSelectata1Click.
    adaugaComanda(p, QStringLiteral("AnuleazaFacturaSelectata1"), QStringLiteral("Anuleaza Factura Selectata"),
                  &W::Anularefactura1Click);
    p->addSeparator();
    // This command and the next are for proformas; PopupMenu1Popup enables them by document type,
    // and the second also needs optiune7.
    adaugaComanda(p, QStringLiteral("GenereazaFacturapebazauneiFacturiProforme1"),
                  QStringLiteral("Genereaza Factura pe baza unei Facturi Proforme"),
                  &W::GenereazaFacturapebazauneiFacturiProforme1Click);
    adaugaComanda(p, QStringLiteral("GenereazaFacturaPeTerenpebazauneiFacturiProforme1"),
                  QStringLiteral("Genereaza Factura Pe Teren pe baza unei Facturi Proforme"),
                  &W::facturaFpMeniuClick);
    // Duplicating excludes the two commands above: a proforma enables those, and a document that
    // is neither FP nor FM enables this pair.
    adaugaComanda(p, QStringLiteral("GenereazaFacturacuacelasicontinut1"),
                  QStringLiteral("Genereaza Factura cu acelasi continut (DUPLICA Factura)"),
                  &W::GenereazaFacturacuacelasicontinutDUPLICAFacturaClick);
    adaugaComanda(p, QStringLiteral("GenereazaFacturaPeTerencuacelasicontinut1"),
                  QStringLiteral("Genereaza Factura Pe Teren cu acelasi continut (DUPLICA Factura)"),
                  &W::GenereazaFacturacuacelasicontinutDUPLICAFactura1Click);
    p->addSeparator();
    adaugaComanda(p, QStringLiteral("SituatiaincasarilorlaFacturaSelectata1"),
                  QStringLiteral("Situatia incasarilor la Factura Selectata"),
                  &W::SituatiaincasarilorlaFacturaSelectata1Click);
    QMenu *corectii = p->addMenu(QStringLiteral("Corectii la Factura Selectata"));
    // The name goes on the submenu's own action, which adaugaComanda did not create. It therefore
    // has no handler property, and seteazaActiv on this name would leave the submenu disabled.
    corectii->menuAction()->setObjectName(QStringLiteral("CorectiilaFacturaSelectata1"));
    // Runs each time the submenu is about to open, so its state follows the invoice selected at
    // that moment.
    connect(corectii, &QMenu::aboutToShow, this, [this] { Corectiilafactura1Click(); });
    adaugaComanda(corectii, QStringLiteral("SchimbaFirma1"), QStringLiteral("Schimba Firma / Punct Lucru"),
                  &W::Schimbafirma1Click);
    adaugaComanda(corectii, QStringLiteral("CompleteazaModificaStergeObservatii1"),
                  QStringLiteral("Completeaza / Modifica / Sterge Observatii"), &W::completeazaObservatii1Click);
    adaugaComanda(corectii, QStringLiteral("ModificaFormatulFacturii1"),
                  QStringLiteral("Modifica Formatul Facturii (A4, A5, 2X2, 3X3 ...)"),
                  &W::ModificaFormatulFacturiiA4A52X23X31Click);
    adaugaComanda(corectii, QStringLiteral("CorecteazaModalitateadePlata1"),
                  QStringLiteral("Corecteaza Modalitatea de Plata inscrisa pe Factura"),
                  &W::CorecteazaModalitateadePlatainscrisapeFactura1Click);
    adaugaComanda(corectii, QStringLiteral("Schimbadelegatullafactura1"), QStringLiteral("Schimba delegatul la factura"),
                  &W::Schimbadelegatullafactura1Click);
    adaugaComanda(corectii, QStringLiteral("Modificadescrierefactura1"), QStringLiteral("Modifica descriere factura "),
                  &W::Modificadescrierefactura1Click);
    adaugaComanda(corectii, QStringLiteral("Modificaobservatiilabeneficiar1"),
                  QStringLiteral("Modifica observatii la beneficiar factura (sub date beneficiar factura)"),
                  &W::Modificaobservatiilabeneficiarfacturasubdatebeneficiarfactura1Click);
    adaugaComanda(corectii, QStringLiteral("CorecteazaDATAintocmiriifacturii1"),
                  QStringLiteral("Corecteaza DATA intocmirii facturii"), &W::Corecteazadataintocmiriifacturii1Click);
    adaugaComanda(corectii, QStringLiteral("CorecteazaALTEDATEinantetfactura1"),
                  QStringLiteral("Corecteaza ALTE DATE in antet factura (punct de lucru, etc...)"),
                  &W::Corecteazaaltedateinantetfacturapunctdelucruetc1Click);
    adaugaComanda(corectii, QStringLiteral("Modificaconturilebancarepefactura1"),
                  QStringLiteral("Modifica conturile bancare pe factura"),
                  &W::Modificaconturilebancarepefactura1Click);
    adaugaComanda(corectii, QStringLiteral("SeteazaModificaUITlafacturaselectata1"),
                  QStringLiteral("Seteaza/Modifica UIT la factura selectata"), &W::modificaUITFactura);
    // Three exclusive levels. PopupMenu1Popup disables the one already in force on the selected
    // invoice, so this branch also shows the present level.
    QMenu *restrangere = corectii->addMenu(QStringLiteral("Restrangere reperele in factura"));
    adaugaComanda(restrangere, QStringLiteral("Normal1"), QStringLiteral("Normal"), &W::Normal1Click);
    adaugaComanda(restrangere, QStringLiteral("Restransenivel11"), QStringLiteral("Restranse (nivel 1)"),
                  &W::Restransenivel11Click);
    adaugaComanda(restrangere, QStringLiteral("FoarterestranseNivel21"), QStringLiteral("Foarte restranse (Nivel 2)"),
                  &W::FoarterestranseNivel21Click);
    // Passing no handler is what keeps this entry grey; giving it one here is enough to enable it.
    adaugaComanda(corectii, QStringLiteral("Factura80mm1"),
                  QStringLiteral("Factura latime 80mm (RESTAURANT) - beta"));
    // A separator has no object name here, so this property is what tells it apart from the other
    // separators, next to the delete command it precedes.
    p->addSeparator()->setProperty("stergereDocument", true);
    QAction *sterge = adaugaComanda(p, QStringLiteral("StergeFacturaSelectata1"),
                                    QStringLiteral("Sterge Factura Selectata"), &W::StergeFacturaselectata1Click);
    // Hidden, not disabled. seteazaActiv does not change visibility, so enabling the command would
    // not make it appear.
    sterge->setVisible(false);
    // One of a pair with the next: fsVechiDSDataChange enables at most one, by the invoice's
    // present tvalaincasare.
    adaugaComanda(p, QStringLiteral("ScriepefacturaTVALAINCASARE1"), QStringLiteral("Scrie pe factura TVA LA INCASARE"),
                  &W::ScriepefacturaTVALAINCASARE1Click);
    adaugaComanda(p, QStringLiteral("NUscriepefacturaTVALAINCASARE1"),
                  QStringLiteral("NU scrie pe factura TVA LA INCASARE"), &W::NUscriepefacturaTVALAINCASARE1Click);
    adaugaComanda(p, QStringLiteral("Modificagestiunea1"),
                  QStringLiteral("Modifica gestiunea din care s-au scos produsele de pe factura"),
                  &W::Modificagestiuneadincaresauscosprodusele1Click);
    adaugaComanda(p, QStringLiteral("GenereazacontinutfacturainfisierExcel1"),
                  QStringLiteral("Genereaza continut factura in fisier Excel"));
    adaugaComanda(p, QStringLiteral("Genereazacontinutulfacturilorinexcel1"),
                  QStringLiteral("Genereaza continutul facturilor in excel pentru toata lista"));
    // One of a pair with SCADEDINSTOC1. PopupMenu1Popup enables exactly one of them, according to
    // the sign of nusuntinmiscare.
    adaugaComanda(p, QStringLiteral("NUSCADEdinstoc1"), QStringLiteral("NU SCADE din stoc produsele din factura selectata"),
                  &W::Nuscoateproduseledinstoc1Click);
    adaugaComanda(p, QStringLiteral("SCADEDINSTOC1"), QStringLiteral("SCADE DIN STOC produsele din factura selectata"),
                  &W::SCADEDINSTOCproduseledinfacturaselectata1Click);
    adaugaComanda(p, QStringLiteral("Genereazacontractvanzarecumparare1"),
                  QStringLiteral("Genereaza contract vanzare cumparare la factura selectata"),
                  &W::Genereazacontractvanzarecumpararelafacturaselectata1Click);
    QAction *mobila = adaugaComanda(p, QStringLiteral("TiparestefacturalaIMPRIMANTAMOBILA1"),
                                    QStringLiteral("Tipareste factura la IMPRIMANTA MOBILA"),
                                    &W::TiparestefacturalaIMPRIMANTAMOBILA1Click);
    // The menu bar's copy has no shortcut on purpose of uniqueness: Qt treats a key shared by two
    // active actions as ambiguous and triggers neither.
    mobila->setShortcut(QKeySequence(QStringLiteral("Ctrl+I")));

    // The e-invoice menu stands in both menus with the same handlers.
    auto meniuEFactura = [this](QMenu *ef, const QString &sufix, const QString &numeDefinire) {
        // The suffix keeps the two sets of names apart: with "1" this is
        // ExportaFacturainXMLformatUBL1, with "2" ExportaFacturainXMLformatUBL2. Without it a
        // lookup would reach just one of the copies.
        adaugaComanda(ef, QStringLiteral("ExportaFacturainXMLformatUBL") + sufix,
                      QStringLiteral("Exporta Factura SELECTATA in XML format UBL"),
                      &W::ExportaFacturainXMLformatUBL1Click);
        adaugaComanda(ef, QStringLiteral("ExportainSERIEDOARFACTURILESELECTATEinXMLformatUBL") + sufix,
                      QStringLiteral("Exporta in SERIE DOAR FACTURILE SELECTATE in XML format UBL"),
                      &W::ExportainSERIEDOARFACTURILESELECTATEinXMLformatUBL1Click);
        adaugaComanda(ef, QStringLiteral("ExportainSERIETOATEFacturiledinlistainXMLformatUBI") + sufix,
                      QStringLiteral("Exporta in SERIE TOATE Facturile din lista in XML format UBL"),
                      &W::ExportainSERIETOATEFacturiledinlistainXMLformatUBI1Click);
        adaugaComanda(ef, QStringLiteral("SituatieTrimitereFacturiANAF") + sufix,
                      QStringLiteral("E-Factura ANAF - vizualizare / trimitere / situatie stare trimitere"),
                      &W::SituatieTrimitereFacturiANAF1Click);
        QMenu *cfg = ef->addMenu(QStringLiteral("Configurari"));
        adaugaComanda(cfg, QStringLiteral("AsociereUMaplicatiecodUMROFactura") + sufix,
                      QStringLiteral("Asociere UM aplicatie cod UM ROFactura"), &W::AsociereUMaplicatiecodUMROFactura1Click);
        // This name is passed in whole because the two copies, N28 and N43, do not differ by the
        // suffix alone.
        adaugaComanda(cfg, numeDefinire, QStringLiteral("--"), &W::N28Click);
        adaugaComanda(cfg, QStringLiteral("AsocierimodplataprogramcodplataROFactura") + sufix,
                      QStringLiteral("Asocieri mod plata program - cod plata ROFactura"),
                      &W::AsocierimodplataprogramcodplataROFactura1Click);
        adaugaComanda(cfg, QStringLiteral("INTRASTATpreluaredefinirecoduriTARIC") + sufix,
                      QStringLiteral("INTRASTAT - preluare / definire coduri TARIC"),
                      &W::INTRASTATpreluaredefinirecoduriTARIC1Click);
        adaugaComanda(cfg, QStringLiteral("ParametriANAF") + sufix,
                      QStringLiteral("Parametri ANAF (generare/regenerare token eFactura, eTransport)"),
                      &W::ParametriANAF1Click);
        adaugaComanda(cfg, QStringLiteral("SeteazaDosarEFactura") + sufix,
                      QStringLiteral("Folderul fisierelor XML RO E-Factura ..."), &W::SeteazaDosarEFactura1Click);
        // The configuration submenu is handed back so that each menu can add entries of its own
        // after the common ones.
        return cfg;
    };
    QMenu *ef = p->addMenu(QStringLiteral("E-Factura"));
    QMenu *cfg1 = meniuEFactura(ef, QStringLiteral("1"), QStringLiteral("N28"));
    // Hidden in the context menu, while the copy added to the menu bar further down stays visible.
    adaugaComanda(cfg1, QStringLiteral("Definiredatefurnizor1"),
                  QStringLiteral("Definire date furnizor (initializare fisier XML)"), &W::Definiredatefurnizor1Click)
        ->setVisible(false);
    adaugaComanda(cfg1, QStringLiteral("DeimplementatAsocieriFirmaClient1"),
                  QStringLiteral("De implementat - Asocieri Firma Client - Mod plata - Cod IBAN"))
        ->setVisible(false);
    adaugaComanda(ef, QStringLiteral("Scriepedocumentdatedeclaratietransport1"),
                  QStringLiteral("Scrie pe document date declaratie transport"),
                  &W::Scriepedocumentdatedeclaratietransport1Click);
    QMenu *et = p->addMenu(QStringLiteral("E-Transport"));
    adaugaComanda(et, QStringLiteral("GenereazaDECLARATIEETransport1"),
                  QStringLiteral("Genereaza DECLARATIE E-Transport la factura selectata"),
                  &W::GenereazaDECLARATIEETransportlafacturaselectata1Click);
    adaugaComanda(et, QStringLiteral("GenereazaDECLARATIEETransportfarapreluare1"),
                  QStringLiteral("Genereaza DECLARATIE E-Transport (fara preluare automat a facturilor)"),
                  &W::initializeazafisierETransport1Click);
    adaugaComanda(et, QStringLiteral("SituatieDECLARATIIETransport1"), QStringLiteral("Situatie DECLARATII E-Transport"),
                  &W::SituatieDECLARATIIETransport1Click);
    // Here the ending 2 does not mean the menu bar: the command ending in 1 is in this same
    // context menu, under the corrections. The transport data entry below is doubled in the same
    // way, with its first copy under E-Factura.
    adaugaComanda(et, QStringLiteral("SeteazaModificaUITlafacturaselectata2"),
                  QStringLiteral("Seteaza/Modifica UIT la factura selectata"), &W::modificaUITFactura);
    adaugaComanda(et, QStringLiteral("Scriepedocumentdatedeclaratietransport2"),
                  QStringLiteral("Scrie pe document date declaratie transport"),
                  &W::Scriepedocumentdatedeclaratietransport1Click);
    // None of the entries under this submenu has a handler, so the whole branch turns grey through
    // the submenu update at the end of this method.
    QMenu *edi = p->addMenu(QStringLiteral("Functii EDI - XML"));
    adaugaComanda(edi, QStringLiteral("SeteazalaFacturaDataComandaClient1"),
                  QStringLiteral("Seteaza la Factura Data/Comanda Client"));
    QMenu *edinet = edi->addMenu(QStringLiteral("EDINET  DEDEMAN / METRO"));
    adaugaComanda(edinet, QStringLiteral("SeteazaNIRDatareceptieMETRO1"),
                  QStringLiteral("Seteaza NIR/Data receptie METRO (obligatoriu inainte de generare)"));
    adaugaComanda(edinet, QStringLiteral("GenereazaXMLEDINETDEDEMANMETRO1"),
                  QStringLiteral("Genereaza XML - EDINET DEDEMAN/METRO"));
    adaugaComanda(edinet, QStringLiteral("GenereazainserieXMLEDINETDEDEMANMETRO1"),
                  QStringLiteral("Genereaza in serie XML - EDINET DEDEMAN/METRO"));
    adaugaComanda(edi, QStringLiteral("EDINETLEROYGenereazaXML1"), QStringLiteral("EDINET  LEROY - Genereaza XML"));
    adaugaComanda(edi, QStringLiteral("EDINETBRICOGenereazaXML1"), QStringLiteral("EDINET  BRICO - Genereaza XML"));
    adaugaComanda(edi, QStringLiteral("DocProcessLivrare1"),
                  QStringLiteral("DocProcess (LEROY MERLIN / CORA) - Genereaza XML - Factura LIVRARE MARFA"));
    adaugaComanda(edi, QStringLiteral("DocProcessRetur1"),
                  QStringLiteral("DocProcess (LEROY MERLIN / CORA) - Genereaza XML - Factura RETUR MARFA"));
    adaugaComanda(p, QStringLiteral("SAGAexportafacturi1"), QStringLiteral("SAGA - exporta facturi ..."));

    // The window's own menu.
    MainMenu1 = new QMenuBar(this);
    // From here on the menu bar is filled. Its commands share most handlers with the context menu,
    // but they are separate actions with their own enabled state.
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    QMenu *f = MainMenu1->addMenu(QStringLiteral("Functionalitati in Fereastra"));
    // Not the same handler as in the context menu: this one leaves the exact search box as it is,
    // while the other ticks it.
    adaugaComanda(f, QStringLiteral("SituatiaincasarilorlaFacturaSelectata2"),
                  QStringLiteral("Situatia incasarilor la Factura Selectata"),
                  &W::SituatiaincasarilorlaFacturaSelectata2Click);
    adaugaComanda(f, QStringLiteral("AnuleazaFacturaSelectata2"), QStringLiteral("Anuleaza Factura Selectata"),
                  &W::AnuleazaFacturaSelectata1Click);
    adaugaComanda(f, QStringLiteral("GenereazaFacturapebazauneiFacturiProforme2"),
                  QStringLiteral("Genereaza Factura pe baza unei Facturi Proforme"),
                  &W::GenereazaFacturapebazauneiFacturiProforme2Click);
    adaugaComanda(f, QStringLiteral("GenereazaFacturaPeTerenpebazauneiFacturiProforme2"),
                  QStringLiteral("Genereaza Factura Pe Teren pe baza unei Facturi Proforme"),
                  &W::GenereazaFacturaPeTerenpebazauneiFacturiProforme1Click);
    adaugaComanda(f, QStringLiteral("GenereazaFacturacuacelasicontinut2"),
                  QStringLiteral("Genereaza Factura cu acelasi continut (DUPLICA Factura)"),
                  &W::GenereazaFacturacuacelasicontinutDUPLICAFactura2Click);
    adaugaComanda(f, QStringLiteral("GenereazaFacturaPeTerencuacelasicontinut2"),
                  QStringLiteral("Genereaza Factura Pe Teren cu acelasi continut (DUPLICA Factura)"),
                  &W::GenereazaFacturaPeTerencuacelasicontinutDUPLICAFactura1Click);
    QMenu *c2 = f->addMenu(QStringLiteral("Corectii la Factura Selectata"));
    adaugaComanda(c2, QStringLiteral("SchimbaFirma2"), QStringLiteral("Schimba Firma"), &W::Schimbafirma1Click);
    adaugaComanda(c2, QStringLiteral("CompleteazaModificaStergeObservatii2"),
                  QStringLiteral("Completeaza / Modifica / Sterge Observatii"), &W::completeazaObservatii1Click);
    adaugaComanda(c2, QStringLiteral("ModificaFormatulFacturii2"),
                  QStringLiteral("Modifica Formatul Facturii (A4, A5, 2X2, 3X3 ...)"),
                  &W::ModificaFormatulFacturiiA4A52X23X31Click);
    adaugaComanda(c2, QStringLiteral("CorecteazaModalitateadePlata2"),
                  QStringLiteral("Corecteaza Modalitatea de Plata inscrisa pe Factura"),
                  &W::CorecteazaModalitateadePlatainscrisapeFactura1Click);
    adaugaComanda(c2, QStringLiteral("Schimbadelegatullafactura2"), QStringLiteral("Schimba delegatul la factura"),
                  &W::Schimbadelegatullafactura1Click);
    adaugaComanda(c2, QStringLiteral("Modificadescrierefactura2"), QStringLiteral("Modifica descriere factura"),
                  &W::Modificadescrierefactura1Click);
    adaugaComanda(c2, QStringLiteral("CorecteazaDATAintocmiriifacturii2"),
                  QStringLiteral("Corecteaza DATA intocmirii facturii"), &W::Corecteazadataintocmiriifacturii1Click);
    QMenu *r2 = c2->addMenu(QStringLiteral("Restrangere reperele in factura"));
    // The three levels here go through handlers of their own, which forward to those of the
    // context menu.
    adaugaComanda(r2, QStringLiteral("Normal2"), QStringLiteral("Normal"), &W::Normal2Click);
    adaugaComanda(r2, QStringLiteral("Restransenivel12"), QStringLiteral("Restranse (nivel 1)"),
                  &W::Restransenivel12Click);
    adaugaComanda(r2, QStringLiteral("FoarterestranseNivel22"), QStringLiteral("Foarte restranse (Nivel 2)"),
                  &W::FoarterestranseNivel22Click);
    f->addSeparator()->setProperty("stergereDocument", true);
    // Hidden like its twin in the context menu, so both have to be made visible when deleting is
    // offered.
    adaugaComanda(f, QStringLiteral("StergeFacturaSelectata2"), QStringLiteral("Sterge Factura Selectata"),
                  &W::StergeFacturaselectata2Click)
        ->setVisible(false);
    adaugaComanda(f, QStringLiteral("raducereFacturaSeteazamodificaDictionar1"),
                  QStringLiteral("Traducere Factura - seteaza / modifica Dictionar"),
                  &W::raducereFacturaSeteazamodificaDictionar1Click);
    adaugaComanda(f, QStringLiteral("Traducerenomenclatorproduse1"), QStringLiteral("Traducere nomenclator produse"),
                  &W::Traducerenomenclatorproduse1Click);
    adaugaComanda(f, QStringLiteral("PreluareCorectienomenclatorSTATUS1"),
                  QStringLiteral("Preluare/Corectie nomenclator STATUS"), &W::PreluareCorectienomenclatorSTATUS1Click);
    // The names of this pair contain "selectata", unlike the context menu's, so the rule in
    // fsVechiDSDataChange has to list four names.
    adaugaComanda(f, QStringLiteral("ScriepefacturaselectataTVALAINCASARE1"),
                  QStringLiteral("Scrie pe factura selectata TVA LA INCASARE"), &W::ScriepefacturaTVALAINCASARE1Click);
    adaugaComanda(f, QStringLiteral("NUscriepefacturaselectataTVALAINCASARE1"),
                  QStringLiteral("NU scrie pe factura selectata TVA LA INCASARE"),
                  &W::NUscriepefacturaTVALAINCASARE1Click);
    adaugaComanda(f, QStringLiteral("TiparestefacturalaIMPRIMANTAMOBILA2"),
                  QStringLiteral("Tipareste factura la IMPRIMANTA MOBILA"), &W::TiparestefacturalaIMPRIMANTAMOBILA1Click);
    QMenu *ef2 = MainMenu1->addMenu(QStringLiteral("E-Factura"));
    QMenu *cfg2 = meniuEFactura(ef2, QStringLiteral("2"), QStringLiteral("N43"));
    adaugaComanda(cfg2, QStringLiteral("Definiredatefurnizor2"),
                  QStringLiteral("Definire date furnizor (initializare fisier XML)"), &W::Definiredatefurnizor1Click);
    MainMenu1->addMenu(QStringLiteral("Help"));

    // The language box's menu.
    PopupMenu2 = new QMenu(this);
    // Opened by a right click on limbaDBLCB, which is connected in construiestePanouOptiuni; this
    // menu has to exist before that click happens.
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    adaugaComanda(PopupMenu2, QStringLiteral("Deschidedictionar1"),
                  QStringLiteral("Traducere Factura - seteaza / modifica Dictionar"),
                  &W::raducereFacturaSeteazamodificaDictionar1Click);
    adaugaComanda(PopupMenu2, QStringLiteral("Traducerenomenclatorproduse2"),
                  QStringLiteral("Traducere nomenclator produse"), &W::Traducerenomenclatorproduse1Click);

    // A submenu whose every command is disabled is disabled when its menu opens.
    const auto meniuri = findChildren<QMenu *>();
    // Must stay after the last menu has been added: the list is a snapshot, and a menu created
    // later would not be covered.
    for (QMenu *m : meniuri)
        platform::ui::keepSubmenusUpdated(m);
}

// Creates the print option controls and returns their panel for the caller to place. The controls
// are kept as members because other methods read and change them after the panel is built.
QWidget *TfsVechiFM::construiestePanouOptiuni()
{
    auto *panou = new QWidget(this);
    auto *g = new QGridLayout(panou);
    duplicatCB = new QCheckBox(QStringLiteral("TIPARESTE pe factura"), panou);
    duplicatCB->setObjectName(QStringLiteral("duplicatCB"));
    duplicatEB = new QLineEdit(QStringLiteral("DUPLICAT"), panou);
    duplicatEB->setObjectName(QStringLiteral("duplicatEB"));
    // Matches the unticked box beside it; duplicatCBClick keeps the two in step from then on.
    duplicatEB->setReadOnly(true);
    // clicked is sent for the user's action, not for setChecked() from code. Code that ticks the
    // box itself has to update duplicatEB too.
    connect(duplicatCB, &QCheckBox::clicked, this, [this] { duplicatCBClick(); });
    g->addWidget(duplicatCB, 0, 0);
    g->addWidget(duplicatEB, 0, 1);

    g->addWidget(new QLabel(QStringLiteral("Traduc factura in :"), panou), 1, 0);
    limbaDBLCB = new platform::ui::LookupCombo(panou);
    limbaDBLCB->setObjectName(QStringLiteral("limbaDBLCB"));
    // The list offers the column names held in coloaneQ; the same field serves for both arguments.
    limbaDBLCB->setDataset(coloaneQ, QStringLiteral("column_name"), QStringLiteral("column_name"));
    // This policy replaces the box's standard context menu with a signal, which the next statement
    // uses to show PopupMenu2.
    limbaDBLCB->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in the box's own coordinates, while popup() expects screen coordinates,
    // hence the mapping. PopupMenu2 is read at the moment of the click, so it may be created after
    // this panel.
    connect(limbaDBLCB, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu2->popup(limbaDBLCB->mapToGlobal(pos)); });
    g->addWidget(limbaDBLCB, 1, 1);

    Label7 = new QLabel(QStringLiteral("Culoare factura"), panou);
    Label7->setObjectName(QStringLiteral("Label7"));
    culoareLL = new QLabel(QStringLiteral("      "), panou);
    culoareLL->setObjectName(QStringLiteral("culoareLL"));
    // A label normally leaves its background unpainted. Without this the colour set by
    // seteazaCuloareEsantion would not be seen.
    culoareLL->setAutoFillBackground(true);
    culoareLL->setFixedHeight(22);
    // QLabel has no clicked signal, so the window watches the events of both labels through its
    // event filter.
    Label7->installEventFilter(this);
    culoareLL->installEventFilter(this);
    g->addWidget(Label7, 2, 0);
    g->addWidget(culoareLL, 2, 1);

    faraStampilaCB = new QCheckBox(QStringLiteral("Nu tipari stampila"), panou);
    faraStampilaCB->setObjectName(QStringLiteral("faraStampilaCB"));
    scrieAvizCB = new QCheckBox(QStringLiteral("Scrie avizele la produse"), panou);
    scrieAvizCB->setObjectName(QStringLiteral("scrieAvizCB"));
    nuAfisaValoareaInRONCB = new QCheckBox(QStringLiteral("Nu afisa valoarea in RON"), panou);
    nuAfisaValoareaInRONCB->setObjectName(QStringLiteral("nuAfisaValoareaInRONCB"));
    // Starts hidden; fsVechiDSDataChange shows it for invoices that have something in v7 or v8.
    nuAfisaValoareaInRONCB->setVisible(false);
    connect(faraStampilaCB, &QCheckBox::clicked, this, [this] { faraStampilaCBClick(); });
    connect(scrieAvizCB, &QCheckBox::clicked, this, [this] { scrieAvizCBClick(); });
    g->addWidget(faraStampilaCB, 3, 0);
    g->addWidget(scrieAvizCB, 3, 1);
    g->addWidget(nuAfisaValoareaInRONCB, 4, 0);
    return panou;
}

// --- Enabling ---

void TfsVechiFM::PopupMenu1Popup()
{
    // Cleared before the check of the list, so opening the menu resets it even when there is no
    // invoice.
    exportEdiInSerie = false;
    // Without a row no rule is evaluated and the commands keep the state they had before.
    if (!fsVechiQ->isActive() || fsVechiQ->isEmpty())
        return;
    // The document type is read from factura again and not from the list, so the rules below
    // follow the stored type.
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("select tipdoc from factura where idfactura=:pidfactura"));
    q.setParam(QStringLiteral("pidfactura"), fsVechiQ->field(QStringLiteral("idfactura")).value());
    q.open();
    const QString tip = q.isEmpty() ? QString() : q.field(QStringLiteral("tipdoc")).asString();

    // The height stands for the condense level: 24 is normal, 18 level 1 and 14 level 2. With 18,
    // Restransenivel11 is disabled and the other two are enabled; with 0, which matches none, all
    // three are enabled.
    const int inaltime = calculeazaInaltimeBandaDetaliu();
    seteazaActiv(QStringLiteral("Normal1"), inaltime != 24);
    seteazaActiv(QStringLiteral("Restransenivel11"), inaltime != 18);
    seteazaActiv(QStringLiteral("FoarterestranseNivel21"), inaltime != 14);

    const bool proforma = tip == QLatin1String("FP");
    seteazaActiv(QStringLiteral("GenereazaFacturapebazauneiFacturiProforme1"), proforma);
    // On site generation needs the program option as well as a proforma.
    seteazaActiv(QStringLiteral("GenereazaFacturaPeTerenpebazauneiFacturiProforme1"),
                 proforma && principalFM()->optiune7 != 0);
    // FP gives false because it has its own two commands, and FM gives false too, so an FM invoice
    // has neither generating nor duplicating enabled.
    const bool duplica = !proforma && tip != QLatin1String("FM");
    seteazaActiv(QStringLiteral("GenereazaFacturacuacelasicontinut1"), duplica);
    seteazaActiv(QStringLiteral("GenereazaFacturaPeTerencuacelasicontinut1"), duplica);

    // The two tests complement each other: 0 leaves "NU SCADE" enabled, 1 leaves "SCADE DIN STOC"
    // enabled, and the two are not enabled together.
    const int faraMiscare = fsVechiQ->field(QStringLiteral("nusuntinmiscare")).asInteger();
    seteazaActiv(QStringLiteral("NUSCADEdinstoc1"), faraMiscare <= 0);
    seteazaActiv(QStringLiteral("SCADEDINSTOC1"), faraMiscare > 0);
}

void TfsVechiFM::fsVechiDSDataChange()
{
    // Leaves at once while parcurgereSerie is set, so a walk through many rows does not run the
    // detail queries below for each of them. A negative record number means there is no current
    // row to read.
    if (parcurgereSerie || !fsVechiQ->isActive() || fsVechiQ->isEmpty() || fsVechiQ->recNo() < 0)
        return;
    // One of the two fields is enough, and blanks alone do not count as content.
    nuAfisaValoareaInRONCB->setVisible(!fsVechiQ->field(QStringLiteral("v7")).asString().trimmed().isEmpty()
                                       || !fsVechiQ->field(QStringLiteral("v8")).asString().trimmed().isEmpty());
    // Just the details of the visible tab are loaded, which keeps moving through the list cheap.
    // The tab is recognised by its title, so changing a title means changing the text compared
    // here.
    const QString tab = PageControl1->tabText(PageControl1->currentIndex());
    if (tab == QLatin1String("STATUS document - Istoric")) {
        // Closed first, then given its statement and the new invoice, and reopened. Sorting by
        // data and then by moment puts the newest status on top, also among several of the same
        // day.
        statusIstoricQ->close();
        statusIstoricQ->setSql(QStringLiteral("SELECT * FROM statusdoc AS sd LEFT JOIN status AS s ON sd.idstatus = "
                                              "s.idstatus WHERE sd.idfactura = :pidfactura ORDER BY sd.data DESC, "
                                              "sd.moment DESC"));
        statusIstoricQ->setParam(QStringLiteral("pidfactura"), fsVechiQ->field(QStringLiteral("idfactura")).value());
        statusIstoricQ->open();
    } else if (tab == QLatin1String("Scanari atasate")) {
        docScanateQ->setSql(QStringLiteral("select * from docscanate where iddoc = :piddoc"));
        docScanateQ->setParam(QStringLiteral("piddoc"), fsVechiQ->field(QStringLiteral("iddoc")).value());
        // The first visit to this tab opens the query; later row changes rerun the one already
        // open.
        if (docScanateQ->isActive())
            docScanateQ->refresh();
        else
            docScanateQ->open();
    }
    // FM invoices have no change of format. This rule runs when the row changes, not when a menu
    // opens, so it covers the copies in both menus.
    const bool format = fsVechiQ->field(QStringLiteral("tipdoc")).asString() != QLatin1String("FM");
    seteazaActiv(QStringLiteral("ModificaFormatulFacturii1"), format);
    seteazaActiv(QStringLiteral("ModificaFormatulFacturii2"), format);
    const bool optiune = principalFM()->optiune131 != 0;
    // Exactly 1 marks the invoice. With optiune131 on, a value of 1 enables the two "NU scrie"
    // commands and 0 the two "Scrie" ones; with the option off all four are disabled.
    const bool laIncasare = fsVechiQ->field(QStringLiteral("tvalaincasare")).asInteger() == 1;
    seteazaActiv(QStringLiteral("NUscriepefacturaTVALAINCASARE1"), optiune && laIncasare);
    seteazaActiv(QStringLiteral("ScriepefacturaTVALAINCASARE1"), optiune && !laIncasare);
    seteazaActiv(QStringLiteral("NUscriepefacturaselectataTVALAINCASARE1"), optiune && laIncasare);
    seteazaActiv(QStringLiteral("ScriepefacturaselectataTVALAINCASARE1"), optiune && !laIncasare);
}

// --- Condense levels ---

int TfsVechiFM::calculeazaInaltimeBandaDetaliu()
{
    // No selected invoice counts as the normal level, and so does an invoice without a 'p' row
    // below.
    if (!fsVechiQ->isActive() || fsVechiQ->isEmpty())
        return 24;
    platform::Query q(principalFM()->facturareDB);
    // In rows of type 'p' valfaratva holds the condense level, not an amount. When there are
    // several, the first one returned decides.
    q.setSql(QStringLiteral("SELECT valfaratva FROM reperefact WHERE idfactura = :pidfactura AND tiprepfact = 'p'"));
    q.setParam(QStringLiteral("pidfactura"), fsVechiQ->field(QStringLiteral("idfactura")).value());
    q.open();
    if (q.isEmpty())
        return 24;
    const double nivel = q.field(QStringLiteral("valfaratva")).asFloat();
    // Comparing floating values for equality works here because 1 and 2 are represented exactly.
    if (nivel == 1)
        return 18;
    if (nivel == 2)
        return 14;
    // A stored level other than 1 or 2 matches no menu entry, so PopupMenu1Popup then leaves the
    // three of them available.
    return 0;
}

namespace {

// Common end of the three level commands. The flags are (false, false) for normal, (true, false)
// for level 1 and (false, true) for level 2; the callers below do not set both.
void salveazaNivel(TfsVechiFM *w, bool nivel1, bool nivel2)
{
    // The menu bar's level commands have no rule in this code that depends on a selected row, so
    // the check is made here.
    if (!w->fsVechiQ->isActive() || w->fsVechiQ->isEmpty())
        return;
    utilityFM()->salveazaFacturiPePagina(w->fsVechiQ->field(QStringLiteral("idfactura")).asInteger(), nivel1, nivel2);
    // The list is reopened after saving, so it shows the invoice as it now stands.
    w->reimprospateazaLista();
}

} // namespace

void TfsVechiFM::Normal1Click()
{
    // Normal is expressed by clearing both flags; there is no separate value for it.
    salveazaNivel(this, false, false);
}

void TfsVechiFM::Restransenivel11Click()
{
    salveazaNivel(this, true, false);
}

void TfsVechiFM::FoarterestranseNivel21Click()
{
    salveazaNivel(this, false, true);
}

void TfsVechiFM::Normal2Click()
{
    // The menu bar's three handlers forward to the context menu's, so the flags of each level are
    // written in one place.
    Normal1Click();
}

void TfsVechiFM::Restransenivel12Click()
{
    Restransenivel11Click();
}

void TfsVechiFM::FoarterestranseNivel22Click()
{
    FoarterestranseNivel21Click();
}

// --- Print options ---

void TfsVechiFM::duplicatCBClick()
{
    // The text can be edited only while the box is ticked. Unticking locks it but keeps what was
    // typed, so ticking again brings it back.
    duplicatEB->setReadOnly(!duplicatCB->isChecked());
}

// Repaints the sample from culoareFactura. Nothing calls it by itself, so code that changes the
// colour has to call it afterwards.
void TfsVechiFM::seteazaCuloareEsantion()
{
    QPalette p = culoareLL->palette();
    // Window is the role that the automatic background fill paints with. The palette is changed as
    // a copy and has no effect until it is set back on the label.
    p.setColor(QPalette::Window, culoareFactura);
    culoareLL->setPalette(p);
}

void TfsVechiFM::Label7Click()
{
    // Opens on the present colour, so accepting without a choice leaves it unchanged.
    QColorDialog dialog(culoareFactura, this);
    const int rezultat = platform::ui::showModal(&dialog);
    // Cancelling does not keep the earlier colour: it goes back to black. If red was set and the
    // dialog is cancelled, the invoice colour becomes black and the sample follows.
    culoareFactura = rezultat == QDialog::Accepted ? dialog.selectedColor() : QColor(Qt::black);
    seteazaCuloareEsantion();
}

void TfsVechiFM::culoareLLClick()
{
    // A click on the sample behaves like a click on its caption, including the return to black.
    Label7Click();
}

// The collection situation of the selected invoice, found by its number.
void TfsVechiFM::SituatiaincasarilorlaFacturaSelectata1Click()
{
    if (!fsVechiQ->isActive() || fsVechiQ->isEmpty())
        return;
    // The fields are filled in before showModal, because that call returns only after the window
    // has closed.
    TsituatieFacturiEmiseFM *w = situatieFacturiEmiseFM();
    w->Edit1->setText(fsVechiQ->field(QStringLiteral("nrfactura")).asString().trimmed());
    w->modDeschidere = 1;
    // Limits the search to this exact number; without it, 12 could presumably be matched inside
    // longer numbers.
    w->cautareExactaCB->setChecked(true);
    platform::ui::showModal(w);
}

void TfsVechiFM::SituatiaincasarilorlaFacturaSelectata2Click()
{
    if (!fsVechiQ->isActive() || fsVechiQ->isEmpty())
        return;
    // Prepares the window like the handler above, but does not touch cautareExactaCB, so the
    // search runs with whatever state that box has.
    TsituatieFacturiEmiseFM *w = situatieFacturiEmiseFM();
    w->Edit1->setText(fsVechiQ->field(QStringLiteral("nrfactura")).asString().trimmed());
    w->modDeschidere = 1;
    platform::ui::showModal(w);
}
