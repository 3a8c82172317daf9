// The main menu of the main window: every command, where it sits, how it
// shows its window and when it is visible. A command opens its window only
// once the module of that window has wired it (leagaComanda); until then it
// stays in the menu, disabled.
#include "app/principal.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"

#include <QAction>
#include <QDialog>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

namespace {

// When an entry is visible.
enum Regula {
    // Regula values travel as plain int: m_reguli holds one per component name and the lambda in
    // aplicaVizibilitateMeniu switches on it. A new rule needs a case there, since its default
    // branch answers true and would show the entry at all times.
    Mereu,           // always
    // Also needs an open session: with nobody logged on, the menu stays hidden even if nivelDrept
    // happens to be 0.
    Administrator,   // right level 0
    // This rule and the two option rules below treat any non-zero option value as on. They ignore
    // the session, so at log-off such an entry can stay in view, merely disabled.
    Teren,           // documents issued in the field (option 7)
    Optiune46,       // currency groups per product
    Optiune72,       // warehouse locations
    RegistreBanca,   // bank registers of the configured company
    // Carried by a single entry, ImportNOMENCLATOR1. It has its own branch in the entry loop of
    // aplicaVizibilitateMeniu; on a menu the rule would fall into the default case and behave like
    // Mereu.
    LaCerere,        // hidden at start and at log-off; the options window shows it
    Niciodata,       // kept hidden
};

using Afisare = TprincipalFM::Afisare;
// Short names for the display column of kIntrari. Ascunde hides the main window while the dialog
// runs, Vizibil leaves it on screen behind the dialog, and Nemodal shows the window and lets
// executaComanda return while it is still open.
constexpr Afisare Ascunde = Afisare::ModalAscundePrincipal;
constexpr Afisare Vizibil = Afisare::ModalPrincipalVizibil;
constexpr Afisare Nemodal = Afisare::Nemodal;

// One row per menu or submenu. The pointers refer to string literals, so they stay valid for the
// life of the program and nobody frees them.
struct Meniu
{
    // Must name a row higher up in kMeniuri: the parent is looked up among the menus built so far
    // and used without a null test.
    const char *parinte;  // component name of the parent menu; "" for the menu bar
    const char *titlu;
    const char *componenta;
    // Decides the visibility of the whole menu. Hiding a menu takes everything below it out of
    // reach, so the rows under Administrare1 can carry Mereu and still be out of sight for other
    // users.
    Regula regula;
};

// One row per command entry. Three different keys are derived from it: the menu name finds the
// parent, the component name identifies the action and its rule, and the command name finds the
// wiring and the display mode.
struct Intrare
{
    // Must be a component name from kMeniuri, spelled exactly, since the menu found under it is
    // used without a null test.
    const char *meniu;       // component name of the menu that holds it
    const char *titlu;
    // Key in m_actiuni, m_comenzi and m_reguli. A repeated name would overwrite the earlier row in
    // these maps while both actions stayed in the menu, so the first one would no longer be
    // updated. m_reguli also holds the menus, so the name must differ from theirs too.
    const char *componenta;  // unique name of the entry
    // Lets several entries open the same window with one wiring. NomenclatorGestiuni1 and
    // Gestiuni1 both run "Gestiuni", so a single leagaComanda("Gestiuni", ...) enables the two of
    // them.
    const char *comanda;     // what it runs; nullptr: the component name
    // Stored per command, not per entry: where rows share a command, the last one read decides for
    // all. Such rows must therefore agree, as the two for EliminaAdaugaseriiRGZ do with Nemodal.
    Afisare afisare;
    // Stored per component, so two entries with the same command may follow different rules. It
    // governs what the menu shows; executaComanda does not consult it.
    Regula regula;
};

// Row order matters twice. A parent must come before its children, and menus with the same parent
// appear in the order given here. All these rows are added before the first row of kIntrari, so
// submenus stand above the plain entries: Nomenclatoare1 begins with its two submenus and
// "Produse" follows them.
const Meniu kMeniuri[] = {
    {"", "Administrare", "Administrare1", Administrator},
    {"Administrare1", "Setari diverse", "Setaridiverse1", Mereu},
    {"", "Nomenclatoare", "Nomenclatoare1", Mereu},
    {"Nomenclatoare1", "Grupe curs valutar (pe produse)", "Grupecursvalutar1", Optiune46},
    {"Nomenclatoare1", "Asocieri EDInet", "AsocieriEDInet1", Mereu},
    {"", "Avansat+", "Avansat1", Mereu},
    {"Avansat1", "Distributie - vanzare", "Distributievanzare1", Mereu},
    {"Avansat1", "Setari functionale", "Setarifunctionale1", Mereu},
    {"Avansat1", "CARDURI bonus", "CARDURIbonus1", Mereu},
    {"", "Gestiune", "Gestiune1", Mereu},
    {"", "Facturare", "Facturare1", Mereu},
    {"Facturare1", "Vizualizare / Situatii", "Vizualizare1", Mereu},
    {"Vizualizare1", "Situatii diverse", "Situatiidiverse1", Mereu},
    {"Facturare1", "Generare/Preluare Documente", "GenerarePreluareDocumente1", Mereu},
    {"Facturare1", "Preluare documente emise pe teren", "Preluaredocumenteemisepeteren1", Teren},
    {"", "Casa de Marcat", "CasadeMarcat1", Mereu},
    {"CasadeMarcat1", "Setari", "SetariCasaMarcat1", Mereu},
    {"", "Casa", "Casa1", Mereu},
    {"", "Alte operatiuni", "Alteoperatiuni1", Mereu},
    {"Alteoperatiuni1", "Monetare", "Monetare1", Mereu},
    {"Alteoperatiuni1", "Dispozii de PLATA/INCASARE", "DispoziiPLATAINCASARE1", Mereu},
    {"Alteoperatiuni1", "Raport de Gestiune Zilnic", "RaportdeGestiuneZilnic1", Mereu},
    {"RaportdeGestiuneZilnic1", "Alte operatiuni in Raportul de Gestiune Zilnic", "AlteoperatiuniRGZ1", Mereu},
    {"RaportdeGestiuneZilnic1", "Definire / Setari", "DefinireSetariRGZ1", Mereu},
    {"", "Comenzi", "Comenzi1", Mereu},
    {"", "Devize Service", "DevizeService1", Mereu},
    {"DevizeService1", "Nomenclatoare", "NomenclatoareService1", Mereu},
    {"DevizeService1", "COMANDA - DEVIZ", "COMANDADEVIZ1", Mereu},
    {"DevizeService1", "Vizualizare situatii", "Vizualizaresituatii1", Mereu},
    {"DevizeService1", "Registru Inspectii", "RegistruInspectii1", Mereu},
    {"", "Declaratii", "Declaratii1", Mereu},
    {"", "Reciclare", "Reciclare1", Mereu},
    {"Reciclare1", "Configurari", "Configurari1", Mereu},
};

// Rows with the same menu appear in the order given here, even when rows of other menus lie
// between them: "Firme" follows "Vizualizare Curs Valutar" although the Grupecursvalutar1 rows
// come in between. Component names are compared with case, which keeps the entry
// VizualizareSituatii1 apart from the menu Vizualizaresituatii1.
const Intrare kIntrari[] = {
    // Administrare
    {"Setaridiverse1", "Genereaza SERII NOI de DOCUMENTE", "GenereazaSERIINOIdeDOCUMENTE1", nullptr, Ascunde, Mereu},
    {"Setaridiverse1", "Elimina / Adauga serii de documente in raportul zilnic de gestiune", "EliminaAdaugaseriiRGZ1",
     "EliminaAdaugaseriiRGZ", Nemodal, Mereu},
    {"Setaridiverse1", "Tipareste pe documente Capitalul Social", "TiparestepedocumenteCapitalulSocial1", nullptr, Ascunde, Mereu},
    {"Setaridiverse1", "Tipareste pe documente in antet alte informatii", "Tiparestepedocumenteinantetalteinformatii1",
     nullptr, Ascunde, Mereu},
    {"Setaridiverse1", "Tipareste pe documente mesaj la observatii", "Tiparestepedocumentemesajlaobservatii1", nullptr,
     Ascunde, Mereu},
    {"Setaridiverse1", "Adauga cont bancar/Schimba conturile afisate pentru firma emitenta", "Adaugacontbancar1", nullptr,
     Ascunde, Mereu},
    {"Setaridiverse1", "Seteaza formulare", "Seteazaformulare1", nullptr, Vizibil, Mereu},
    {"Setaridiverse1", "Configurare Sigla", "ConfigurareSigla1", nullptr, Ascunde, Mereu},
    {"Setaridiverse1", "Dictionar pentru tiparirea in alta limba", "Dictionarpentrutiparireainaltalimba1", nullptr, Ascunde, Mereu},
    {"Setaridiverse1", "Stabileste si configureaza incadrarea in formular tipizat de FACTURA",
     "StabilestesiconfigureazaincadrareainformulartipizatdeFACTURA1", nullptr, Ascunde, Mereu},
    {"Administrare1", "Configurare APLICATIE", "ConfigurareAPLICATIE1", nullptr, Ascunde, Mereu},

    // Nomenclatoare
    {"Nomenclatoare1", "Produse", "Preluarenomenclatorproduse1", nullptr, Ascunde, Mereu},
    {"Nomenclatoare1", "Gestiuni", "NomenclatorGestiuni1", "Gestiuni", Ascunde, Mereu},
    {"Nomenclatoare1", "Locatii in gestiune (RAFT, ZONA, etc...)", "locatiiInGestiune", nullptr, Ascunde, Optiune72},
    {"Nomenclatoare1", "Grupe (Categorii) produse", "GrupeCategoriiproduse1", nullptr, Ascunde, Mereu},
    {"Nomenclatoare1", "Unitati de masura", "Unitatidemasura1", nullptr, Ascunde, Mereu},
    {"Nomenclatoare1", "Accize", "NomenclatorAccize1", nullptr, Ascunde, Mereu},
    {"Nomenclatoare1", "Asociere Cod produs intern - Cod produs firma", "Asocierecodproduscodprodusbeneficiar1", nullptr,
     Ascunde, Mereu},
    {"Nomenclatoare1", "Import NOMENCLATOR PRODUSE", "ImportNOMENCLATOR1", nullptr, Ascunde, LaCerere},
    {"Nomenclatoare1", "Cota TVA noua", "CotaTVAnoua1", nullptr, Ascunde, Mereu},
    {"Nomenclatoare1", "Preluare Curs Valutar", "PreluareCursValutar1", nullptr, Ascunde, Mereu},
    {"Nomenclatoare1", "Vizualizare Curs Valutar", "VizualizareCursValutar1", nullptr, Ascunde, Mereu},
    {"Grupecursvalutar1", "Definire Grupe Produse - Curs Valutar", "PreluareGrupeCursValutar1", nullptr, Ascunde, Mereu},
    {"Grupecursvalutar1", "Preluare Curs Valutar / Grupe", "PreluareCursValutarGrupe1", nullptr, Ascunde, Mereu},
    {"Grupecursvalutar1", "Vizualizare Curs Valutar Grupe", "VizualizareCursValutarGrupe1", nullptr, Ascunde, Mereu},
    {"Nomenclatoare1", "Firme", "Firme1", nullptr, Ascunde, Mereu},
    {"Nomenclatoare1", "Tari", "Tari1", nullptr, Ascunde, Mereu},
    {"Nomenclatoare1", "Firme - puncte de lucru", "Firmepunctedelucru1", "PuncteLucruFirme", Ascunde, Mereu},
    {"Nomenclatoare1", "Agenda firme - date contact, agenti, observatii, etc...", "Agendafirme1", nullptr, Ascunde, Mereu},
    {"Nomenclatoare1", "Banci", "Banci1", nullptr, Ascunde, Mereu},
    {"Nomenclatoare1", "Seteaza termen de plata facturi la clienti", "Seteazatermendeplatafacturilaclienti1", nullptr,
     Vizibil, Mereu},
    {"Nomenclatoare1", "Coduri vamale (TARIC)", "CoduriTARIC1", nullptr, Ascunde, Mereu},
    {"AsocieriEDInet1", "Firme - informatii necesare pentru EDInet", "FirmeinformatiiEDInet1", "PuncteLucruFirme", Ascunde,
     Mereu},
    {"AsocieriEDInet1", "UM interne / UM EDI echivalent", "UMinterneUMEDI1", nullptr, Ascunde, Mereu},
    {"AsocieriEDInet1", "UM interne / UM DI echivalent / customer (utilizat pentru Facturi LEROY - EDI)",
     "UMinterneUMDIcustomer1", nullptr, Ascunde, Mereu},
    {"AsocieriEDInet1", "Setari cale preluare/trimitere fisiere XML", "Setaricalefisierexml1", nullptr, Ascunde, Mereu},
    {"AsocieriEDInet1", "Seteaza cod intern Cumparator (buyerSellerId)", "SeteazacodinternCumparator1", nullptr, Ascunde, Mereu},
    {"AsocieriEDInet1", "EDInet - Asociere/Corectie informatii specifice reper ( EAN,  cod produs furnizor- beneficiar/cod  vamal)",
     "EDInetAsociereCorectieinformatiispecificereperEANcodprodusfurnizorbeneficiarcodvamal1", nullptr, Ascunde, Mereu},

    // Avansat+
    {"Distributievanzare1", "Definire Zone - Regiuni (distributie, vanzare)", "DefinireZone1", nullptr, Ascunde, Mereu},
    {"Distributievanzare1", "Asociere Zone - Judete", "AsociereZoneJudete1", nullptr, Ascunde, Mereu},
    {"Distributievanzare1", "Asociere Agenti - Firme", "AsociereAgentiFirme1", nullptr, Ascunde, Mereu},
    {"Avansat1", "Stocuri cantitative la nivel de GESTIUNE in alte PUNCTE DE LUCRU",
     "StocuricantitativelaniveldeGESTIUNE1", nullptr, Nemodal, Mereu},
    {"Setarifunctionale1", "Preluare/Modificare preturi discount functie de cantitate",
     "Preluarepreturidiscountlacantitate1", nullptr, Ascunde, Mereu},
    {"Setarifunctionale1", "Setare Bonus Cantitate Produs Client", "SetareBonusCantitateProdusClient1", nullptr, Ascunde, Mereu},
    {"Setarifunctionale1", "Setare discount la nivel de Gestiune/Firma/Produs",
     "PrelaureSetarediscountlaniveldeGestiuneFirmaProdus1", nullptr, Ascunde, Mereu},
    {"Setarifunctionale1", "Setare discount la nivel de Grupa Produs / Firma", "SetarediscountlaniveldeGrupaProdusFirma1",
     nullptr, Vizibil, Mereu},
    {"Setarifunctionale1", "Preluare/Modificare taxe/produse bonus la produse",
     "PreluareModificaretaxeprodusebonuslaproduse1", nullptr, Ascunde, Mereu},
    {"Setarifunctionale1", "Defineste/Configureaza TOMBOLA", "DefinesteConfigureazaTOMBOLA1", nullptr, Ascunde, Mereu},
    {"Setarifunctionale1", "Limita creditare firme", "Limitacreditarefirme1", nullptr, Ascunde, Mereu},
    {"CARDURIbonus1", "Definire LIMITE DISCOUNT CARD functie de volum vanzare", "DefinireLIMITEDISCOUNTCARD1", nullptr,
     Nemodal, Mereu},
    {"Avansat1", "Marketplace (DEDMEAN, eMAG)", "Marketplace1", nullptr, Nemodal, Mereu},

    // Gestiune
    {"Gestiune1", "Stocuri", "STOCURI1", nullptr, Ascunde, Mereu},
    {"Gestiune1", "Alerta stocuri", "Alertastocuri1", nullptr, Vizibil, Mereu},
    {"Gestiune1", "Situatie stocuri pe furnizori", "Situatiestocuripefurnizori1", nullptr, Nemodal, Mereu},
    {"Gestiune1", "Intocmeste NIR", "IntocmesteNIR1", nullptr, Ascunde, Mereu},
    {"Gestiune1", "Preluare NIR emis pe TEREN", "PreluareNIRemispeTEREN1", nullptr, Ascunde, Teren},
    {"Gestiune1", "Preluare Factura la AVIZELE DE INTRARE cu NIR", "Facturiintrate1", nullptr, Ascunde, Mereu},
    {"Gestiune1", "Vizualizare / Anulare - NIR", "VizualizareNIR2", nullptr, Ascunde, Mereu},
    {"Gestiune1", "Situatia Platilor la Facturile de Intrare", "Plati1", nullptr, Ascunde, Mereu},
    {"Gestiune1", "Situatie INTRARI MARFA", "MARFAINTRATA1", nullptr, Ascunde, Mereu},
    {"Gestiune1", "Registru intrari/iesiri (LOT-uri)", "situatieLOTMI", nullptr, Ascunde, Mereu},
    {"Gestiune1", "Situatie cumparari pe perioade", "Situatievanzaripeperioade2", nullptr, Nemodal, Mereu},
    {"Gestiune1", "Emite Bon consum", "EmiteBonconsum1", nullptr, Ascunde, Mereu},
    {"Gestiune1", "Preluare Bon Consum (emis pe teren, blanco)", "PreluareBonConsum1", nullptr, Ascunde, Teren},
    {"Gestiune1", "Vizualizare / Anulare - Bon Consum", "VizualizareBonConsum1", nullptr, Ascunde, Mereu},
    {"Gestiune1", "Emite Bon Transfer intre gestiuni", "EmiteBonTransfer1", nullptr, Ascunde, Mereu},
    {"Gestiune1", "Preluare Bon Tranfer (emis pe teren, blanco)", "PreluareBonTransfer1", nullptr, Ascunde, Teren},
    {"Gestiune1", "Vizualizare / Anulare - Bon Transfer intre gestiuni", "VizualizareBonTransfer1", nullptr, Ascunde, Mereu},
    {"Gestiune1", "Nomenclator Lucrari(Comenzi) pentru Bon Consum", "NomenclatorLucrariComenzi1", nullptr, Ascunde, Mereu},
    {"Gestiune1", "Emite PV CUSTODIE", "EmitePVCUSTODIE1", nullptr, Ascunde, Mereu},
    {"Gestiune1", "Vizualizare PV CUSTODII", "VizualizareCUSTOII1", nullptr, Ascunde, Mereu},
    {"Gestiune1", "Preluare Fisa de Inventar", "IntocmesteFisadeInventar1", nullptr, Ascunde, Mereu},
    {"Gestiune1", "Vizualizare Fisa de Inventar", "VizualizareFisadeInventar1", nullptr, Ascunde, Mereu},
    {"Gestiune1", "Proces Verbal modificare pret", "ProcesVerbalmodificarepret1", nullptr, Nemodal, Mereu},
    {"Gestiune1", "Proces Verbal modificare pret emis pe TEREN", "ProcesVerbalmodificarepretemispeTEREN1", nullptr,
     Nemodal, Teren},
    {"Gestiune1", "Vizualizare / Anulare - Proces Verbal modificare pret",
     "VizualizareAnulareProcesVerbalmodificarepret1", nullptr, Nemodal, Mereu},

    // Facturare
    {"Facturare1", "Emite Factura - fara avize ( Facturi Servicii, Marfa, Facturi Proforme, etc.)",
     "EmiteFacturafaraavize1", nullptr, Ascunde, Mereu},
    {"Facturare1", "Facturi fara avize emise pe teren", "Facturifaraavizeemisepeteren1", nullptr, Ascunde, Teren},
    {"Facturare1", "Genereaza OFERTA", "GenereazaOFERTA1", nullptr, Ascunde, Mereu},
    {"Facturare1", "Emite Factura - pe baza de avize ( Fact. Marfa)", "Factura1", nullptr, Ascunde, Mereu},
    {"Facturare1", "Facturi pe baza de avize - emise pe teren", "N24", nullptr, Ascunde, Teren},
    {"Facturare1", "Emite Aviz de Expeditie", "Preluareavize", nullptr, Ascunde, Mereu},
    {"Facturare1", "Avize emise pe teren", "Avizeemisepeteren1", nullptr, Ascunde, Teren},
    {"Facturare1", "Modificari Delegati", "ModificariDelegati1", nullptr, Ascunde, Mereu},
    {"Facturare1", "Preluare/Setare Modalitati de Incasare/Plata", "PreluareSetareModalitatideIncasarePlata1", nullptr,
     Ascunde, Mereu},
    {"Facturare1", "Coeficienti produse", "Coeficienti1", nullptr, Ascunde, Mereu},
    {"Vizualizare1", "Vizualizare / Anulare - Factura fara avize ( Facturi Servicii, Facturi Proforme)",
     "VizualizareAnulareFacturafaraavizeFactServiciietc1", nullptr, Ascunde, Mereu},
    {"Vizualizare1", "Vizualizare / Anulare - Factura pe baza de avize ( Fact. Marfa)",
     "VizualizareFacturapebazadeavizeFactMarfaetc1", nullptr, Ascunde, Mereu},
    {"Vizualizare1", "Vizualizare OFERTE", "VizualizareOFERTE1", nullptr, Ascunde, Mereu},
    {"Vizualizare1", "Vizualizare / Anulare - Aviz de Expeditie", "VizualizareAnulareAvizdeExpeditie1", nullptr, Ascunde, Mereu},
    {"Vizualizare1", "Vizualizare / Anulare Chitante Emise", "VizualizareChitante1", nullptr, Ascunde, Mereu},
    {"Vizualizare1", "Lista Documente Emise in Excel", "Listafacturi1", nullptr, Ascunde, Mereu},
    {"Vizualizare1", "Lista Facturi cu Discount", "ListaFacturicudiscount1", nullptr, Ascunde, Mereu},
    {"Vizualizare1", "Vizualizare / Anulare Documente Blanco", "VizualizareAnulareDocumenteBlanco1", nullptr, Ascunde, Mereu},
    {"Vizualizare1", "Raport vanzari - pe baza facturilor si avizelor emise",
     "Situatiavanzarilorpebazafacturilorsauavizeloremise1", nullptr, Ascunde, Mereu},
    {"Vizualizare1", "Situatie Calcul ADAOS Facturi Avize Marfa Livrata", "CalculADAOSFacturiAvizeMarfaLivrata1", nullptr,
     Ascunde, Niciodata},
    {"Vizualizare1", "Situatie AVIZE NEFACTURATE (CUSTODII)", "SituatgieAVIZENEFACTURATECUSTODII1", nullptr, Ascunde, Mereu},
    {"Situatiidiverse1", "Situatie vanzari pe perioade", "Situatievanzaripeperioade1", nullptr, Nemodal, Mereu},
    {"Situatiidiverse1", "Statitica - cumparari / vanzari pe perioade", "Statiticacumararivanzaripeperi1", nullptr,
     Nemodal, Mereu},
    {"Situatiidiverse1", "Situatia incasarilor la facturile emise pe grupe de produs", "Situatiaincasarilorpegrupe1",
     nullptr, Vizibil, Mereu},
    {"GenerarePreluareDocumente1", "Preluare Document de Incasare la Factura Emisa", "PreluareDocumentdeIncasare1",
     nullptr, Ascunde, Mereu},
    {"GenerarePreluareDocumente1", "Preluare Document de Incasare (la una sau mai multe facturi emise sau de avans)",
     "PreluareDocumentdeIncasareMultipla1", nullptr, Ascunde, Mereu},
    {"GenerarePreluareDocumente1", "Emite Chitanta (incasare la una sau mai multe facturi emise sau de avans)",
     "EmiteChitantaMultipla1", nullptr, Ascunde, Mereu},
    {"GenerarePreluareDocumente1", "Emite Chitanta la o singura factura", "EmiteChitantalaosingurafactura1", nullptr,
     Ascunde, Niciodata},
    {"Preluaredocumenteemisepeteren1", "Chitante emise pe teren", "Chitanteemisepeteren1", nullptr, Ascunde, Mereu},

    // Casa de Marcat
    {"CasadeMarcat1", "Emite BON FISCAL la CASA DE MARCAT", "emitebonfiscal1", nullptr, Ascunde, Mereu},
    {"CasadeMarcat1", "Lista Bonuri Fiscale Emise", "ListaBonuriemise1", nullptr, Ascunde, Mereu},
    {"CasadeMarcat1", "Raport vanzari pe baza bonurilor fiscale emise",
     "Situatieproduseserviciilivratepebazabonurilorfiscaleemise1", nullptr, Ascunde, Mereu},
    {"CasadeMarcat1", "SERTAR - Introducere/Scoatere numerar", "SERTARIntroducereScoaterenumerar1", nullptr, Ascunde, Mereu},
    {"CasadeMarcat1", "TASTATURA - Blocheaza/Deblocheaza", "TASTATURABlocheazaDeblocheaza1", nullptr, Ascunde, Mereu},
    {"SetariCasaMarcat1", "Asociere : Setari casa de marcat <-> Calculator", "AsociereSetaricasademarcatCalculator1",
     nullptr, Ascunde, Mereu},
    {"SetariCasaMarcat1", "Asociere : Grupe TVA Casa de Marcat <-> Cote TVA program", "AsociereGrupeTVA1", nullptr,
     Ascunde, Mereu},
    {"SetariCasaMarcat1", "Asociere : Departamente casa de marcat", "AsociereDepartamente1", nullptr, Ascunde, Mereu},
    {"SetariCasaMarcat1", "Asociere : Subgrupe casa de marcat", "AsociereSubgrupe1", nullptr, Ascunde, Mereu},
    {"SetariCasaMarcat1", "Asociere : Mod plata Program <-> Casa de marcat", "AsociereModplata1", nullptr, Ascunde, Mereu},
    {"SetariCasaMarcat1", "Mesaj publicitar", "Mesajpublicitar1", nullptr, Ascunde, Niciodata},
    {"SetariCasaMarcat1", "Asociere : Departament casa de marcat - Manopera/Lucrari Service auto",
     "AsociereDepartamentService1", nullptr, Vizibil, Mereu},
    {"SetariCasaMarcat1", "Asociere : Produse  <-> Departamente, grupe in casa de marcat", "AsociereProduseDepartamente1",
     nullptr, Ascunde, Mereu},
    {"SetariCasaMarcat1", "Asociere/Setari Afisaj Client <-> calculator", "AsociereSetariAfisajClient1", "AfisajClient",
     Ascunde, Mereu},
    {"SetariCasaMarcat1", "Setari / Configurare", "SetariConfigurare1", "AfisajClient", Ascunde, Mereu},
    {"SetariCasaMarcat1", "Setari Cantar Cu Driver sau Conexiune Directa", "SetariCantar1", nullptr, Ascunde, Mereu},

    // Casa / Banca
    {"Casa1", "Preluare Documente CASA / BANCA / Alte operatiuni", "PreluareDocumenteCASABANCA1", nullptr, Ascunde, Mereu},
    {"Casa1", "Documente Preluate", "DocumentePreluate1", nullptr, Ascunde, Mereu},
    {"Casa1", "Registrul de CASA", "RegistruldeCASA1", nullptr, Ascunde, Mereu},
    {"Casa1", "Registru BANCA", "RegistruBANCA1", nullptr, Ascunde, RegistreBanca},
    {"Casa1", "Registru INCASARI PLATI", "RegistruINCASARIPLATI1", nullptr, Ascunde, RegistreBanca},
    {"Casa1", "Nomenclator Grupe Documente Casa (conturi)", "NomenclatorGrupeDocumenteCasa1", nullptr, Ascunde, Mereu},
    {"Casa1", "Asociere Serie Chitante Emise - Casa", "AsociereSerieChitanteEmiseCasa1", nullptr, Ascunde, Mereu},
    {"Casa1", "Casierii", "Casierii1", "Casierii", Ascunde, Mereu},
    {"Casa1", "Situatie Incasari Facturi Emise  -  Preluare Incasari", "SituatieIncasariFacturiEmise1", nullptr, Ascunde, Mereu},
    {"Casa1", "Situatie Rulaje/Solduri Incasari Facturi Emise - Preluare Incasari", "SituatieRulajeSolduriIncasari1",
     nullptr, Ascunde, Mereu},

    // Alte operatiuni
    {"Monetare1", "Preluare Monetar zilnic (raportul Z - casa de marcat)", "PreluareMonetarzilnic1", nullptr, Ascunde, Mereu},
    {"Monetare1", "Vizualizare", "VizualizareMonetare1", nullptr, Ascunde, Mereu},
    {"DispoziiPLATAINCASARE1", "Emitere DP/DI", "EmitereDPDI1", nullptr, Ascunde, Mereu},
    {"DispoziiPLATAINCASARE1", "Preluare DP/DI emise pe teren", "PreluareDPDIemisepeteren1", nullptr, Ascunde, Teren},
    {"DispoziiPLATAINCASARE1", "Vizualizare/Situatii", "VizualizareSituatii1", nullptr, Vizibil, Mereu},
    {"RaportdeGestiuneZilnic1", "Genereaza Raport Gestiune Zilnic", "Obtinere1", nullptr, Ascunde, Mereu},
    {"AlteoperatiuniRGZ1", "Preluare", "Preluare2", nullptr, Ascunde, Mereu},
    {"AlteoperatiuniRGZ1", "Vizualizare/Stergere", "VizualizareStergere1", nullptr, Ascunde, Mereu},
    {"DefinireSetariRGZ1", "Raport Gestiune Zilnic", "Definire1", nullptr, Ascunde, Mereu},
    {"DefinireSetariRGZ1", "Casierii", "CasieriiRGZ1", "Casierii", Ascunde, Mereu},
    {"DefinireSetariRGZ1", "Gestiuni", "Gestiuni1", "Gestiuni", Ascunde, Mereu},
    {"DefinireSetariRGZ1", "Elimina / Adauga serii de documente in raportul zilnic de gestiune", "EliminaAdaugaseriiRGZ2",
     "EliminaAdaugaseriiRGZ", Nemodal, Mereu},

    // Comenzi
    {"Comenzi1", "Preluare comenzi", "Preluarecomenzi1", nullptr, Ascunde, Mereu},
    {"Comenzi1", "Situatie comenzi", "Situatiecomenzi1", nullptr, Ascunde, Mereu},
    {"Comenzi1", "Generare comanda", "Generarecomanda1", nullptr, Ascunde, Mereu},
    {"Comenzi1", "Vizualizare comenzi", "Vizualizarecomenzi1", nullptr, Nemodal, Mereu},
    {"Comenzi1", "OFERTA Varianta 2", "OFERTAVarianta21", nullptr, Nemodal, Mereu},
    {"Comenzi1", "STATUS documente", "STATUSdocumente1", nullptr, Ascunde, Mereu},

    // Devize Service
    {"NomenclatoareService1", "Marci", "Marci1", nullptr, Ascunde, Mereu},
    {"NomenclatoareService1", "Nomenclator Tipuri Lucrari", "NomenclatorTipuriLucrari1", nullptr, Ascunde, Mereu},
    {"NomenclatoareService1", "Nomenclator Lucrari", "NomenclatorLucrari1", nullptr, Ascunde, Mereu},
    {"NomenclatoareService1", "Tarif general pe tipuri de lucrari", "Tarifgeneralpetipuridelucrari1", nullptr, Ascunde, Mereu},
    {"NomenclatoareService1", "Text GARANTIE", "TextGARANTIE1", nullptr, Ascunde, Mereu},
    {"COMANDADEVIZ1", "DESCHIDE COMANDA", "DESCHIDECOMANDA1", nullptr, Ascunde, Mereu},
    {"Vizualizaresituatii1", "Vizualizare / modificare comenzi", "Vizualizaremodificarecomenzi1", nullptr, Ascunde, Mereu},
    {"Vizualizaresituatii1", "Situatie lucrari angajati", "Situatielucrariangajati1", nullptr, Nemodal, Mereu},
    {"RegistruInspectii1", "Preluare", "PreluareRegistruInspectii1", nullptr, Ascunde, Mereu},
    {"RegistruInspectii1", "Vizualizare", "VizualizareRegistruInspectii1", nullptr, Ascunde, Mereu},

    // Declaratii, Reciclare
    {"Declaratii1", "Declaratia 394", "Declaratia3941", nullptr, Ascunde, Mereu},
    {"Configurari1", "Definire AUTO", "DefinireAUTO1", nullptr, Vizibil, Mereu},
    {"Configurari1", "Definire Localitati traseee colectare", "DefinireLocalitati1", nullptr, Vizibil, Mereu},
    {"Configurari1", "Definire strazi colectare din localitati", "Definirestrazicolectaredinlocalitati1", nullptr,
     Vizibil, Mereu},
    {"Configurari1", "Asociere Auto - Angajati, Nomenclator trasee colectare", "AsociereAutoAngajati1", nullptr, Vizibil,
     Mereu},
    {"Configurari1", "Definire/Corectie asociere Traseu - Firme - Puncte Colectare", "DefinireFirmePuncteColectare1",
     nullptr, Vizibil, Mereu},
    {"Configurari1", "Definire traseu - puncte colectare - visible = false", "Definiretraseupunctecolectare1", nullptr,
     Vizibil, Niciodata},
    {"Reciclare1", "Genereaza numere documente", "Genereazanumeredocumente1", nullptr, Vizibil, Mereu},
};

// Decodes a table string as UTF-8, so titles may hold characters outside ASCII as long as the
// source is saved in that encoding. An empty string gives an empty QString, which
// construiesteMeniul reads as "no parent".
QString text(const char *s)
{
    return QString::fromUtf8(s);
}

} // namespace

// Turns the two tables into menus and actions and fills the maps that the other methods search. It
// must run once, and before the first leagaComanda or aplicaVizibilitateMeniu: a second run would
// append everything again and leave the maps pointing at the newer copies. It sets no visibility
// or enabled state itself; that waits for aplicaVizibilitateMeniu.
void TprincipalFM::construiesteMeniul()
{
    QMenuBar *bara = menuBar();
    for (const Meniu &m : kMeniuri) {
        const QString parinte = text(m.parinte);
        // An empty parent puts the menu on the bar. Otherwise the parent comes from the rows
        // already handled: "SituatiiDiverse" style nesting works to any depth because each new
        // menu is recorded before the next row is read.
        QMenu *meniuNou = parinte.isEmpty() ? bara->addMenu(text(m.titlu)) : m_meniuri.value(parinte)->addMenu(text(m.titlu));
        meniuNou->setObjectName(text(m.componenta));
        // The menu and the action that represents it in its parent get the same name, because
        // actiune() hands out that action under the component name of the menu.
        meniuNou->menuAction()->setObjectName(text(m.componenta));
        m_meniuri.insert(text(m.componenta), meniuNou);
        // Menus and entries share m_reguli, so one lambda can judge both in
        // aplicaVizibilitateMeniu.
        m_reguli.insert(text(m.componenta), m.regula);
    }
    // The second pass needs the complete m_meniuri, which is why it cannot be merged with the
    // first.
    for (const Intrare &i : kIntrari) {
        const QString componenta = text(i.componenta);
        // For NomenclatorGestiuni1 the command is "Gestiuni"; for STOCURI1, whose column is
        // nullptr, it is "STOCURI1" itself.
        const QString comanda = i.comanda ? text(i.comanda) : componenta;
        QAction *a = m_meniuri.value(text(i.meniu))->addAction(text(i.titlu));
        a->setObjectName(componenta);
        m_actiuni.insert(componenta, a);
        m_comenzi.insert(componenta, comanda);
        m_reguli.insert(componenta, i.regula);
        // Keyed by command, because executaComanda receives only the command and does not know
        // which entry, button or handler started it.
        m_afisare.insert(comanda, i.afisare);
        // The command is captured by value, as the local string is gone once the iteration ends.
        // Passing this as context drops the connection when the window is destroyed.
        connect(a, &QAction::triggered, this, [this, comanda] { executaComanda(comanda); });
    }

    // The session commands stand on the menu bar itself.
    QAction *logon = bara->addAction(QStringLiteral("LogON"));
    logon->setObjectName(QStringLiteral("Logon1"));
    // Connected to its own handler and not to executaComanda, which returns at once without a
    // session and so could never open one.
    connect(logon, &QAction::triggered, this, [this] { Logon1Click(); });
    // Recorded in m_actiuni, so actiune("Logon1") finds it, but left out of m_comenzi. The missing
    // command is what makes the entry loop of aplicaVizibilitateMeniu pass over it; the same holds
    // for Logoff1.
    m_actiuni.insert(logon->objectName(), logon);
    QAction *logoff = bara->addAction(QStringLiteral("LogOFF"));
    logoff->setObjectName(QStringLiteral("Logoff1"));
    connect(logoff, &QAction::triggered, this, [this] { Logoff1Click(); });
    m_actiuni.insert(logoff->objectName(), logoff);
}

// Builds the strip of shortcut buttons and returns it for the caller to place. The strip is a Qt
// child of parinte and the buttons are children of the strip, so they are deleted along with it.
// It must run before aplicaVizibilitateMeniu, which uses the button members without testing them.
QWidget *TprincipalFM::construiesteButoanele(QWidget *parinte)
{
    auto *bara = new QWidget(parinte);
    auto *layout = new QHBoxLayout(bara);
    layout->setContentsMargins(0, 0, 0, 0);
    // Creates one button, adds it to the strip and returns it for the member that keeps it.
    // Capturing by reference is fine because the lambda is used only while this function runs.
    // Call order is the order from left to right.
    auto buton = [&](const QString &nume, const QString &titlu, const QString &indiciu) {
        auto *b = new QToolButton(bara);
        b->setObjectName(nume);
        b->setText(titlu);
        b->setToolTip(indiciu);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // A lower bound only: a longer caption can still widen a button. The captions below break
        // over two lines.
        b->setMinimumSize(120, 48);
        layout->addWidget(b);
        return b;
    };
    emiteFacturaBB = buton(QStringLiteral("emiteFacturaBB"), QStringLiteral("Emite\nFactura"), QStringLiteral("Emite Factura"));
    p_fmBB = buton(QStringLiteral("p_fmBB"), QStringLiteral("Factura\nla Aviz"), QStringLiteral("Emite Factura la Aviz"));
    p_avBB = buton(QStringLiteral("p_avBB"), QStringLiteral("Emite\nAVIZ"), QStringLiteral("Emite AVIZ"));
    avizeEmiseBB = buton(QStringLiteral("avizeEmiseBB"), QStringLiteral("AVIZE\nEmise"),
                         QStringLiteral("Vizualizare / Situatii AVIZE Emise"));
    // This button and the next start without caption or tooltip and are hidden straight away.
    // Calling show() alone would display them blank, so text has to be set as well.
    v_fsBB = buton(QStringLiteral("v_fsBB"), QString(), QString());
    v_fmBB = buton(QStringLiteral("v_fmBB"), QString(), QString());
    // A hidden widget takes no room in the layout, so the visible buttons close up without a gap.
    v_fsBB->hide();
    v_fmBB->hide();
    // Takes up the spare width at the right, so the buttons stay together at the left when the
    // window grows.
    layout->addStretch(1);
    // Goes through its own handler because this button may have to open a session first. The other
    // buttons need one that is already open.
    connect(emiteFacturaBB, &QToolButton::clicked, this, [this] { emiteFacturaBBClick(); });
    connect(p_fmBB, &QToolButton::clicked, this, [this] { p_fmBBClick(); });
    connect(p_avBB, &QToolButton::clicked, this, [this] { p_avBBClick(); });
    // Runs the command directly, without a named handler in between.
    connect(avizeEmiseBB, &QToolButton::clicked, this,
            [this] { executaComanda(QStringLiteral("VizualizareAnulareAvizdeExpeditie1")); });
    connect(v_fsBB, &QToolButton::clicked, this, [this] { v_fsBBClick(); });
    connect(v_fmBB, &QToolButton::clicked, this, [this] { v_fmBBClick(); });
    return bara;
}

// Registers how a command gets its window. fereastra supplies the dialog, inainte may refuse to
// show it, and dupa runs after a modal dialog has closed; the last two may be empty. The key is
// the command name, which differs from the component name in rows that fill the comanda column.
// The menu and the buttons must exist already, because the state of both is refreshed here.
void TprincipalFM::leagaComanda(const QString &comanda, std::function<QDialog *()> fereastra,
                                std::function<bool()> inainte, std::function<void()> dupa)
{
    // Wiring the same command again replaces the earlier functions. Presence of the key is what
    // enables the entries, so fereastra has to be callable: executaComanda leaves without showing
    // anything when it is empty.
    m_legaturi.insert(comanda, Legatura{std::move(fereastra), std::move(inainte), std::move(dupa)});
    // Makes the change visible at once: with a session open, the entries and buttons of this
    // command become available without waiting for the next log-on.
    aplicaVizibilitateMeniu();
}

// Common path for menu entries, buttons and named handlers. The steps run in a fixed order:
// session, wiring, window, inainte, display, dupa. A failure at any of the first four ends the
// call silently, and the caller gets no result telling it so.
void TprincipalFM::executaComanda(const QString &comanda)
{
    // Needed although the menu disables its entries at log-off, since buttons and named handlers
    // call this method directly.
    if (!esteConectat)
        return;
    const auto it = m_legaturi.constFind(comanda);
    if (it == m_legaturi.constEnd() || !it->fereastra)
        return;
    // A copy, not the iterator: a modal dialog keeps the event loop running, and a leagaComanda
    // call during that time could change m_legaturi and invalidate the iterator before dupa is
    // reached.
    const Legatura legatura = *it;
    // The window is obtained before inainte is asked, so inainte can already work on it. This
    // method never deletes the dialog; its lifetime stays with the side that wired the command.
    QDialog *fereastra = legatura.fereastra();
    if (!fereastra)
        return;
    // A refusal leaves the window as fereastra returned it, not shown, and dupa does not run.
    if (legatura.inainte && !legatura.inainte())
        return;
    // The fallback applies to a command that is wired but has no row in kIntrari: it is shown
    // modally with the main window hidden.
    switch (m_afisare.value(comanda, Afisare::ModalAscundePrincipal)) {
    case Afisare::ModalAscundePrincipal:
        // The three calls depend on their order: showModal has to return only after the dialog has
        // closed, so that the main window reappears afterwards and not on top of it.
        hide();
        platform::ui::showModal(fereastra);
        show();
        break;
    case Afisare::ModalPrincipalVizibil:
        platform::ui::showModal(fereastra);
        break;
    case Afisare::Nemodal:
        // show() does nothing for a window that is already visible, so raise() and
        // activateWindow() are what bring an open one to the front when the command is chosen a
        // second time.
        fereastra->show();
        fereastra->raise();
        fereastra->activateWindow();
        // Returns instead of breaking because the window is still open; dupa is meant for the
        // moment after closing and is not run for non-modal commands.
        return;
    }
    // At this point the dialog is closed and the main window is on screen again, so dupa can
    // refresh what it shows.
    if (legatura.dupa)
        legatura.dupa();
}

// Finds the action for any component name: entries and the two session commands first, then menus
// through the action that represents them. An unknown name gives nullptr, so callers must test the
// result. Visibility or enabled state set on it lasts until the next aplicaVizibilitateMeniu,
// except the visibility of a LaCerere entry during a session.
QAction *TprincipalFM::actiune(const QString &componenta) const
{
    if (QAction *a = m_actiuni.value(componenta))
        return a;
    QMenu *m = m_meniuri.value(componenta);
    return m ? m->menuAction() : nullptr;
}

// Looks among menus only; the name of an entry or an unknown name gives nullptr.
QMenu *TprincipalFM::meniu(const QString &componenta) const
{
    return m_meniuri.value(componenta);
}

// Recomputes the state of all menus, entries and command buttons from the session flag, the right
// level, the options, registruBancaActiv and the wiring. It keeps no state between calls and can
// be repeated freely, but it has to be called after any of these values change. The order inside
// matters: menus first, then entries, then the check for menus with nothing to choose.
void TprincipalFM::aplicaVizibilitateMeniu()
{
    // Answers whether a rule allows its item to be seen. The parameter is int because the rules
    // are kept that way.
    auto vizibil = [this](int regula) {
        switch (regula) {
        case Administrator: return esteConectat && nivelDrept == 0;
        case Teren: return optiune7 != 0;
        case Optiune46: return optiune46 != 0;
        case Optiune72: return optiune72 != 0;
        case RegistreBanca: return registruBancaActiv;
        case Niciodata: return false;
        // Covers Mereu. LaCerere entries are dealt with before this lambda would be asked about
        // them.
        default: return true;
        }
    };
    for (auto it = m_meniuri.constBegin(); it != m_meniuri.constEnd(); ++it) {
        const int regula = m_reguli.value(it.key());
        QAction *a = it.value()->menuAction();
        a->setVisible(vizibil(regula));
        // Example with optiune46 = 1: at log-off Grupecursvalutar1 is visible but grey, and after
        // log-on it can be opened. With optiune46 = 0 it is hidden and disabled in both cases.
        a->setEnabled(esteConectat && vizibil(regula));
    }
    for (auto it = m_actiuni.constBegin(); it != m_actiuni.constEnd(); ++it) {
        // Leaves out Logon1 and Logoff1, which have no command. Without this test they would be
        // disabled here as unwired, although the session alone decides about them further down.
        if (!m_comenzi.contains(it.key()))
            continue;
        const int regula = m_reguli.value(it.key());
        // Entries shown on request keep what the options window decided
        // during a session; they are hidden again at log-off.
        if (regula == LaCerere) {
            // On the first call, before any log-on, this also produces the hidden starting state.
            // During a session the visibility is not touched, so a leagaComanda call that
            // refreshes the menu does not undo what was shown on request.
            if (!esteConectat)
                it.value()->setVisible(false);
        } else {
            it.value()->setVisible(vizibil(regula));
        }
        // The wiring is looked up by command, not by component: wiring "Casierii" enables both
        // Casierii1 and CasieriiRGZ1. An entry can therefore be visible and grey either because
        // nobody is logged on or because its window is not wired yet.
        it.value()->setEnabled(esteConectat && m_legaturi.contains(m_comenzi.value(it.key())));
    }
    // A menu none of whose entries can be chosen is disabled itself.
    const auto meniuriBara = menuBar()->actions();
    // Walks the menus on the bar. LogON and LogOFF stand there too but have no menu, so the test
    // inside skips them.
    for (QAction *a : meniuriBara) {
        // Only ever switches off. Switching back on is done by the menu loop above, which is why
        // that loop must run first in each call. The entries must have their new state by now as
        // well, because the answer depends on it.
        if (a->menu() && !platform::ui::updateSubmenus(a->menu()))
            a->setEnabled(false);
    }
    // The title follows the same flag that shows RegistruBANCA1 and RegistruINCASARIPLATI1, so the
    // menu mentions the bank exactly when those entries can be seen.
    m_meniuri.value(QStringLiteral("Casa1"))
        ->setTitle(registruBancaActiv ? QStringLiteral("Casa / Banca") : QStringLiteral("Casa"));

    // Of the two session commands exactly one is enabled at any time.
    m_actiuni.value(QStringLiteral("Logon1"))->setEnabled(!esteConectat);
    m_actiuni.value(QStringLiteral("Logoff1"))->setEnabled(esteConectat);

    // Buttons follow the session and the wiring but no visibility rule. The names passed below
    // serve as both component and command, since their rows leave the comanda column at nullptr.
    auto butonDupaComanda = [this](QToolButton *b, const QString &comanda) {
        b->setEnabled(esteConectat && m_legaturi.contains(comanda));
    };
    butonDupaComanda(p_fmBB, QStringLiteral("Factura1"));
    butonDupaComanda(p_avBB, QStringLiteral("Preluareavize"));
    butonDupaComanda(avizeEmiseBB, QStringLiteral("VizualizareAnulareAvizdeExpeditie1"));
    // The invoice button logs in by itself when the marker file is there.
    emiteFacturaBB->setEnabled(m_legaturi.contains(QStringLiteral("EmiteFacturafaraavize1")));
}

// Issues an invoice in one click, also from the logged-off state, which is why this button is
// enabled by the wiring alone.
void TprincipalFM::emiteFacturaBBClick()
{
    // Has to come first, because executaComanda gives up without a session. If no session results
    // from it, the click ends there and no window opens.
    conecteazaAutomat();
    executaComanda(QStringLiteral("EmiteFacturafaraavize1"));
}

// Named handlers: each runs the command of its entry.
void TprincipalFM::StabilestesiconfigureazaincadrareainformulartipizatdeFACTURA1Click()
{
    // The menu entries are not connected to these handlers; construiesteMeniul connects them
    // straight to executaComanda. Work added to a handler would therefore run for its direct
    // callers but not when the entry is chosen from the menu. Something that must happen in both
    // cases belongs in the inainte or dupa of the wiring.
    executaComanda(QStringLiteral("StabilestesiconfigureazaincadrareainformulartipizatdeFACTURA1"));
}
// The string has to match the command name letter for letter. A name that is not wired makes
// executaComanda return without any message, so a typing mistake shows up only as a click that
// does nothing.
void TprincipalFM::Preluarenomenclatorproduse1Click() { executaComanda(QStringLiteral("Preluarenomenclatorproduse1")); }
// Passes the shared command "Gestiuni", not the component name: nothing is registered as a command
// under NomenclatorGestiuni1. The handler below opens the same window for the entry under the
// daily report.
void TprincipalFM::NomenclatorGestiuni1Click() { executaComanda(QStringLiteral("Gestiuni")); }
void TprincipalFM::Gestiuni1Click() { executaComanda(QStringLiteral("Gestiuni")); }
void TprincipalFM::locatiiInGestiuneClick() { executaComanda(QStringLiteral("locatiiInGestiune")); }
void TprincipalFM::StocuricantitativelaniveldeGESTIUNE1Click()
{
    // A Nemodal command: the call returns while the window is still open, so code placed after it
    // would not wait for the user.
    executaComanda(QStringLiteral("StocuricantitativelaniveldeGESTIUNE1"));
}
void TprincipalFM::STOCURI1Click() { executaComanda(QStringLiteral("STOCURI1")); }
// Modal, but the main window stays visible behind it, unlike STOCURI1 just above, which hides it.
void TprincipalFM::Alertastocuri1Click() { executaComanda(QStringLiteral("Alertastocuri1")); }
void TprincipalFM::Situatiestocuripefurnizori1Click() { executaComanda(QStringLiteral("Situatiestocuripefurnizori1")); }
void TprincipalFM::IntocmesteNIR1Click() { executaComanda(QStringLiteral("IntocmesteNIR1")); }
// The entry has the Teren rule, so the menu shows it only when optiune7 is non-zero. The handler
// itself does not test the option.
void TprincipalFM::PreluareNIRemispeTEREN1Click() { executaComanda(QStringLiteral("PreluareNIRemispeTEREN1")); }
void TprincipalFM::Plati1Click() { executaComanda(QStringLiteral("Plati1")); }
void TprincipalFM::MARFAINTRATA1Click() { executaComanda(QStringLiteral("MARFAINTRATA1")); }
void TprincipalFM::situatieLOTMIClick() { executaComanda(QStringLiteral("situatieLOTMI")); }
// Easy to confuse with Situatievanzaripeperioade1: this one is the purchases report under
// Gestiune, the other the sales report under Facturare. They are separate commands, each with its
// own wiring.
void TprincipalFM::Situatievanzaripeperioade2Click() { executaComanda(QStringLiteral("Situatievanzaripeperioade2")); }
void TprincipalFM::Factura1Click() { executaComanda(QStringLiteral("Factura1")); }
// Forwards to the handler of the entry instead of repeating the command name, so button and
// handler cannot drift apart. The other button handlers, for p_avBB, v_fsBB and v_fmBB, do the
// same.
void TprincipalFM::p_fmBBClick() { Factura1Click(); }
// The entry titled "Facturi pe baza de avize - emise pe teren"; its component name gives no hint
// of that, so search by this name in the table.
void TprincipalFM::N24Click() { executaComanda(QStringLiteral("N24")); }
void TprincipalFM::VizualizareAnulareFacturafaraavizeFactServiciietc1Click()
{
    executaComanda(QStringLiteral("VizualizareAnulareFacturafaraavizeFactServiciietc1"));
}
void TprincipalFM::v_fsBBClick() { VizualizareAnulareFacturafaraavizeFactServiciietc1Click(); }
void TprincipalFM::VizualizareFacturapebazadeavizeFactMarfaetc1Click()
{
    executaComanda(QStringLiteral("VizualizareFacturapebazadeavizeFactMarfaetc1"));
}
void TprincipalFM::v_fmBBClick() { VizualizareFacturapebazadeavizeFactMarfaetc1Click(); }
void TprincipalFM::VizualizareOFERTE1Click() { executaComanda(QStringLiteral("VizualizareOFERTE1")); }
void TprincipalFM::Listafacturi1Click() { executaComanda(QStringLiteral("Listafacturi1")); }
void TprincipalFM::ListaFacturicudiscount1Click() { executaComanda(QStringLiteral("ListaFacturicudiscount1")); }
void TprincipalFM::VizualizareAnulareDocumenteBlanco1Click()
{
    executaComanda(QStringLiteral("VizualizareAnulareDocumenteBlanco1"));
}
void TprincipalFM::Coeficienti1Click() { executaComanda(QStringLiteral("Coeficienti1")); }
void TprincipalFM::Situatiavanzarilorpebazafacturilorsauavizeloremise1Click()
{
    executaComanda(QStringLiteral("Situatiavanzarilorpebazafacturilorsauavizeloremise1"));
}
void TprincipalFM::CalculADAOSFacturiAvizeMarfaLivrata1Click()
{
    // The entry has the rule Niciodata, so the user cannot pick this command from the menu; a call
    // such as this one still runs it if it is wired.
    executaComanda(QStringLiteral("CalculADAOSFacturiAvizeMarfaLivrata1"));
}
void TprincipalFM::VizualizareChitante1Click() { executaComanda(QStringLiteral("VizualizareChitante1")); }
void TprincipalFM::SituatgieAVIZENEFACTURATECUSTODII1Click()
{
    executaComanda(QStringLiteral("SituatgieAVIZENEFACTURATECUSTODII1"));
}
void TprincipalFM::Situatievanzaripeperioade1Click() { executaComanda(QStringLiteral("Situatievanzaripeperioade1")); }
void TprincipalFM::Statiticacumararivanzaripeperi1Click()
{
    executaComanda(QStringLiteral("Statiticacumararivanzaripeperi1"));
}
// The component name has no trailing 1, so neither the handler nor the command has one. The p_avBB
// button and the state set in aplicaVizibilitateMeniu rely on the same spelling.
void TprincipalFM::PreluareavizeClick() { executaComanda(QStringLiteral("Preluareavize")); }
void TprincipalFM::p_avBBClick() { PreluareavizeClick(); }
void TprincipalFM::Avizeemisepeteren1Click() { executaComanda(QStringLiteral("Avizeemisepeteren1")); }
void TprincipalFM::Facturiintrate1Click() { executaComanda(QStringLiteral("Facturiintrate1")); }
void TprincipalFM::VizualizareNIR2Click() { executaComanda(QStringLiteral("VizualizareNIR2")); }
void TprincipalFM::EmiteBonconsum1Click() { executaComanda(QStringLiteral("EmiteBonconsum1")); }
void TprincipalFM::PreluareBonConsum1Click() { executaComanda(QStringLiteral("PreluareBonConsum1")); }
void TprincipalFM::VizualizareBonConsum1Click() { executaComanda(QStringLiteral("VizualizareBonConsum1")); }
// Not the same as NomenclatorLucrari1 in the service menu: this list of works belongs to the
// consumption vouchers under Gestiune.
void TprincipalFM::NomenclatorLucrariComenzi1Click() { executaComanda(QStringLiteral("NomenclatorLucrariComenzi1")); }
void TprincipalFM::EmitePVCUSTODIE1Click() { executaComanda(QStringLiteral("EmitePVCUSTODIE1")); }
void TprincipalFM::VizualizareCUSTOII1Click() { executaComanda(QStringLiteral("VizualizareCUSTOII1")); }
void TprincipalFM::IntocmesteFisadeInventar1Click() { executaComanda(QStringLiteral("IntocmesteFisadeInventar1")); }
void TprincipalFM::VizualizareFisadeInventar1Click() { executaComanda(QStringLiteral("VizualizareFisadeInventar1")); }
void TprincipalFM::ProcesVerbalmodificarepret1Click() { executaComanda(QStringLiteral("ProcesVerbalmodificarepret1")); }
void TprincipalFM::ProcesVerbalmodificarepretemispeTEREN1Click()
{
    // Teren governs its visibility and Nemodal its display, so it returns at once, like the two
    // other price-change handlers around it.
    executaComanda(QStringLiteral("ProcesVerbalmodificarepretemispeTEREN1"));
}
void TprincipalFM::VizualizareAnulareProcesVerbalmodificarepret1Click()
{
    executaComanda(QStringLiteral("VizualizareAnulareProcesVerbalmodificarepret1"));
}
void TprincipalFM::emitebonfiscal1Click() { executaComanda(QStringLiteral("emitebonfiscal1")); }
void TprincipalFM::AsociereProduseDepartamente1Click() { executaComanda(QStringLiteral("AsociereProduseDepartamente1")); }
void TprincipalFM::Situatieproduseserviciilivratepebazabonurilorfiscaleemise1Click()
{
    executaComanda(QStringLiteral("Situatieproduseserviciilivratepebazabonurilorfiscaleemise1"));
}
// The entry under DispoziiPLATAINCASARE1. The service menu Vizualizaresituatii1 differs from it by
// one capital letter, and a menu name is not a command.
void TprincipalFM::VizualizareSituatii1Click() { executaComanda(QStringLiteral("VizualizareSituatii1")); }
void TprincipalFM::Obtinere1Click() { executaComanda(QStringLiteral("Obtinere1")); }
// The generic names here and in the next two handlers belong to the daily report menus: Preluare2
// and VizualizareStergere1 sit in AlteoperatiuniRGZ1, Definire1 in DefinireSetariRGZ1.
void TprincipalFM::Preluare2Click() { executaComanda(QStringLiteral("Preluare2")); }
void TprincipalFM::VizualizareStergere1Click() { executaComanda(QStringLiteral("VizualizareStergere1")); }
void TprincipalFM::Definire1Click() { executaComanda(QStringLiteral("Definire1")); }
void TprincipalFM::Preluarecomenzi1Click() { executaComanda(QStringLiteral("Preluarecomenzi1")); }
void TprincipalFM::Situatiecomenzi1Click() { executaComanda(QStringLiteral("Situatiecomenzi1")); }
void TprincipalFM::Generarecomanda1Click() { executaComanda(QStringLiteral("Generarecomanda1")); }
void TprincipalFM::DESCHIDECOMANDA1Click() { executaComanda(QStringLiteral("DESCHIDECOMANDA1")); }
// Shown non-modally, so the user can keep working in the main window while it is open.
void TprincipalFM::Marketplace1Click() { executaComanda(QStringLiteral("Marketplace1")); }
void TprincipalFM::EDInetAsociereCorectieinformatiispecificereperEANcodprodusfurnizorbeneficiarcodvamal1Click()
{
    executaComanda(QStringLiteral("EDInetAsociereCorectieinformatiispecificereperEANcodprodusfurnizorbeneficiarcodvamal1"));
}
// The name is the title "Declaratia 394" followed by the usual suffix 1, not a form numbered 3941.
void TprincipalFM::Declaratia3941Click() { executaComanda(QStringLiteral("Declaratia3941")); }
// This and the other Reciclare handlers below run Vizibil commands: the dialog is modal but the
// main window remains on screen behind it.
void TprincipalFM::DefinireAUTO1Click() { executaComanda(QStringLiteral("DefinireAUTO1")); }
void TprincipalFM::DefinireLocalitati1Click() { executaComanda(QStringLiteral("DefinireLocalitati1")); }
void TprincipalFM::Definirestrazicolectaredinlocalitati1Click()
{
    executaComanda(QStringLiteral("Definirestrazicolectaredinlocalitati1"));
}
void TprincipalFM::AsociereAutoAngajati1Click() { executaComanda(QStringLiteral("AsociereAutoAngajati1")); }
void TprincipalFM::DefinireFirmePuncteColectare1Click() { executaComanda(QStringLiteral("DefinireFirmePuncteColectare1")); }
void TprincipalFM::Definiretraseupunctecolectare1Click()
{
    // Its entry is held back by Niciodata, so the menu never offers it, whatever the session or
    // the options are.
    executaComanda(QStringLiteral("Definiretraseupunctecolectare1"));
}
void TprincipalFM::Genereazanumeredocumente1Click() { executaComanda(QStringLiteral("Genereazanumeredocumente1")); }
