// The commands of the catalogue list's context menu that act on the current
// row through their own routines or windows.
#include "catalog/nomenclator.h"

#include "catalog/modifCoeficientProdusGestFirma.h"
#include "admin/modifGrupaCursReper.h"
#include "catalog/modifAcciza.h"
#include "catalog/modifDenReper.h"
#include "catalog/modifEtichetaReper.h"
#include "catalog/modifFractie.h"
#include "catalog/modifGreutateProdus.h"
#include "catalog/modifGrupaProdus.h"
#include "catalog/modifObsnomenclator.h"
#include "catalog/modifTva.h"
#include "catalog/modifUMProdus.h"
#include "catalog/inlocuiesteReper.h"
#include "catalog/nomenclatorCodAlternativ.h"
#include "catalog/modifLocGestiune.h"
#include "catalog/modifPret.h"
#include "catalog/modifPretProcent.h"
#include "catalog/modifPretZecimale.h"
#include "catalog/modifStocMinim.h"
#include "catalog/reguliPret.h"
#include "catalog/utilityNomenclator.h"
#include "catalog/stergereReper.h"
#include "common/office/officeLookups.h"
#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"

#include "platform/ui/widgets.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

// A copy of the row a command acts on, taken from the list query before any window opens, so the
// ids and texts stay fixed while the command runs. The zero ids and empty texts are what remains
// when the list has no row, and the group and location commands rely on them.
struct RandCurent
{
    int idReper = 0;
    // Together with idReper this picks the gest_nom row, where the data kept per warehouse lives.
    // scrieFlag reads 0 as "no warehouse to bind".
    int idGestiune = 0;
    QString cod;
    QString denReper;
    // Filled from the list column `den`, which holds the warehouse name in the row.
    QString denGestiune;
};

// Returns false and leaves `r` untouched when the query is closed or has no rows. A caller that
// ignores the result therefore goes on with whatever `r` held before, which for a fresh RandCurent
// means the defaults.
bool citesteRand(platform::Query *q, RandCurent &r)
{
    if (!q->isActive() || q->isEmpty())
        return false;
    r.idReper = q->field(QStringLiteral("idreper")).asInteger();
    r.idGestiune = q->field(QStringLiteral("idgestiune")).asInteger();
    r.cod = q->field(QStringLiteral("cod")).asString();
    r.denReper = q->field(QStringLiteral("denreper_ro")).asString();
    r.denGestiune = q->field(QStringLiteral("den")).asString();
    return true;
}

// Runs a correction window on the current row: `deschide` makes the window
// ready from the row and shows it. Then the list is read again at the same
// row and, with `panou`, the edit panel shows the row. Nothing on an empty list.
template<typename Deschide>
void corecteazaRandul(TnomenclatorFM *f, Deschide deschide, bool panou = true)
{
    // The row is read first, so `deschide` is not called at all when there is nothing to correct.
    RandCurent r;
    if (!citesteRand(f->repereQ, r))
        return;
    deschide(r);
    // This has to come after `deschide`: the handlers show their window modally inside it, so
    // changes saved there are in the database by now. The panel is filled last because it takes
    // its values from the reloaded list.
    office::reimprospateazaSetDate(f->repereQ);
    if (panou)
        f->completeazaPanouDinLista();
}

// The window with the row's code and name in its boxes.
template<typename Fereastra>
Fereastra *cuCodSiDenumire(Fereastra *w, const RandCurent &r)
{
    // Works for any window type that has codEB and denEB. The same pointer comes back, so a call
    // can wrap the window's getter and initialise a variable or go straight into showModal.
    w->codEB->setText(r.cod);
    w->denEB->setText(r.denReper);
    return w;
}

// The stored price of the row, its basis and currency, for the price windows.
struct PretStocat
{
    QString cod;
    QString denumire;
    // Already formatted text, ready for an edit box, not a number to calculate with.
    QString pret;
    bool faraTva = false;
};

// Takes the values from the tables instead of the list row. Two queries are needed because the
// code and name depend on the product alone, while the price and its VAT basis depend on the
// product and warehouse together.
PretStocat citestePret(int idReper, int idGestiune)
{
    PretStocat p;
    platform::Database &db = principalFM()->facturareDB;
    platform::Query q(db);
    q.setSql(QStringLiteral("select cod, denreper_ro from nomenclator n, denreper dr where n.idreper=:pidreper and "
                            "n.iddenreper=dr.iddenreper"));
    q.setParam(QStringLiteral("pidreper"), idReper);
    q.open();
    p.cod = q.field(QStringLiteral("cod")).asString();
    p.denumire = q.field(QStringLiteral("denreper_ro")).asString();
    platform::Query g(db);
    g.setSql(QStringLiteral("select pret, codvaluta, faratva from gest_nom where idreper=:pidreper and "
                            "idgestiune=:pidgestiune"));
    g.setParam(QStringLiteral("pidreper"), idReper);
    g.setParam(QStringLiteral("pidgestiune"), idGestiune);
    g.open();
    // The separators are applied before a number is turned into text, here and in the other
    // formatting code below. Keep this call ahead of scrieNumar and formateazaNumar.
    reguliPret::aplicaSeparatori();
    // The number of decimals for prices. The label window further down uses the same setting, so
    // both show a price with equal precision.
    const int d = principalFM()->optiune3;
    // `d` goes to both calls: scrieNumar writes the value with that many decimals and
    // formateazaNumar formats the resulting text with the same count. Change them together.
    p.pret = utilityFM()->formateazaNumar(reguliPret::scrieNumar(g.field(QStringLiteral("pret")).asFloat(), d), d);
    // Only the value 1 marks a price without VAT; other values count as a price with VAT.
    p.faraTva = g.field(QStringLiteral("faratva")).asInteger() == 1;
    return p;
}

// A price window preset from the row: the product, its warehouse, its stored
// price and whether that price holds VAT.
template<typename Fereastra>
void pregatestePret(Fereastra *w, const RandCurent &r)
{
    // The ids are set as well as the visible boxes, so the window knows which gest_nom row it is
    // about. Any window type with these members can be passed.
    w->idReper = r.idReper;
    w->idGestiune = r.idGestiune;
    w->gestLL->setText(r.denGestiune);
    const PretStocat p = citestePret(r.idReper, r.idGestiune);
    w->codEB->setText(p.cod);
    w->denEB->setText(p.denumire);
    // Modificapretul1Click copies its starting price out of this box, so the box must be filled
    // before that copy is made.
    w->pretEB->setText(p.pret);
    (p.faraTva ? w->faraTvaRB : w->cuTvaRB)->setChecked(true);
}

} // namespace

// Ties menu actions to handlers through a table of object names and member function pointers. A
// name must match the QAction's objectName exactly; one that is not found is skipped silently and
// its handler stays unconnected. Run this once per form, because a second run would connect the
// actions again and each click would then start its handler twice.
void TnomenclatorFM::leagaComenziLista()
{
    const QList<QPair<const char *, void (TnomenclatorFM::*)()>> comenzi = {
        {"Stergereperdinnomenclator1", &TnomenclatorFM::Stergereperdinnomenclator1Click},
        {"Excludereperuldinlistapentrureperelecarenupotfisterse1",
         &TnomenclatorFM::Excludereperuldinlistapentrureperelecarenupotfisterse1Click},
        {"Afiseazareperulinlistadacaafostexclus1", &TnomenclatorFM::Afiseazareperulinlistadacaafostexclus1Click},
        {"AfiseazaTOATErepereexclusedinlista1", &TnomenclatorFM::AfiseazaTOATErepereexclusedinlista1Click},
        {"AsociazaincarcareautomataCotadiscountFirmaProdusGestiune1",
         &TnomenclatorFM::AsociazaincarcareautomataCotadiscountFirmaProdusGestiune1Click},
        {"Modificapretul1", &TnomenclatorFM::Modificapretul1Click},
        {"ModificaPretulcuunanumnitprocentlaprodusulselectatsaulatoateprodusele1",
         &TnomenclatorFM::ModificaPretulcuunanumnitprocentlaprodusulselectatsaulatoateprodusele1Click},
        {"Rotunjestepreturilefunctiedevaloare1", &TnomenclatorFM::Rotunjestepreturilefunctiedevaloare1Click},
        {"ModificaGrupaCategorieProdus1", &TnomenclatorFM::ModificaGrupaCategorieProdus1Click},
        {"ModificaLoculProdusuluiinGestiune1", &TnomenclatorFM::ModificaLoculProdusuluiinGestiune1Click},
        {"SeteazaSTOCMINIMdeatentionare1", &TnomenclatorFM::SeteazaSTOCMINIMdeatentionare1Click},
        {"Produscantaribil1", &TnomenclatorFM::Produscantaribil1Click},
        {"ProdusFARASTOC1", &TnomenclatorFM::ProdusFARASTOC1Click},
        {"ProdusCUSTOC1", &TnomenclatorFM::ProdusCUSTOC1Click},
        {"permiteDiscountMI", &TnomenclatorFM::permiteDiscountMIClick},
        {"nupermiteDiscountMI", &TnomenclatorFM::nupermiteDiscountMIClick},
        {"CompleteazaOBLIGATORIULOTlaprodus1", &TnomenclatorFM::CompleteazaOBLIGATORIULOTlaprodus1Click},
        {"NUcompleteazaOBLIGATORIULOTlaprodus1", &TnomenclatorFM::NUcompleteazaOBLIGATORIULOTlaprodus1Click},
        {"AsociazaModificaGrupaCursValutar1", &TnomenclatorFM::AsociazaModificaGrupaCursValutar1Click},
        {"Adaugaproduseleintoategestiunile1", &TnomenclatorFM::Adaugaproduseleintoategestiunile1Click},
        {"Adaugaproduseledingestiuneaselectatasiincelelaltegestiuni1",
         &TnomenclatorFM::Adaugaproduseledingestiuneaselectatasiincelelaltegestiuni1Click},
        {"Corecteazadenumireareperului1", &TnomenclatorFM::Corecteazadenumireareperului1Click},
        {"SeteazaCorecteazaEtichetaprodus1", &TnomenclatorFM::SeteazaCorecteazaEtichetaprodus1Click},
        {"ModificaFractie1", &TnomenclatorFM::ModificaFractie1Click},
        {"ModificagreutateaprodusuluiUM1", &TnomenclatorFM::ModificagreutateaprodusuluiUM1Click},
        {"Corecteazaobservatiilareper1", &TnomenclatorFM::Corecteazaobservatiilareper1Click},
        {"ModificaUMlaprodusulselectat1", &TnomenclatorFM::ModificaUMlaprodusulselectat1Click},
        {"ModificaTVAulreperuluiselectat1", &TnomenclatorFM::ModificaTVAulreperuluiselectat1Click},
        {"Modificaaccizareperuluiselectat1", &TnomenclatorFM::Modificaaccizareperuluiselectat1Click},
        {"Adaugacodurialternativelaprodusulselectat1", &TnomenclatorFM::Adaugacodurialternativelaprodusulselectat1Click},
        {"Inlocuiesteprodusulselectatcuunaltprodusdinlista1",
         &TnomenclatorFM::Inlocuiesteprodusulselectatcuunaltprodusdinlista1Click},
    };
    // The member pointer is copied into the lambda as `f`, since the table is a local variable and
    // is gone by the time an action is triggered.
    for (const auto &c : comenzi)
        if (QAction *a = PopupMenu1->findChild<QAction *>(QString::fromLatin1(c.first)))
            connect(a, &QAction::triggered, this, [this, f = c.second] { (this->*f)(); });
    // The alternative-code grid's own menu opens the same window.
    if (QAction *a = findChild<QAction *>(QStringLiteral("AdaugaModificaStergeCodAlternativ1")))
        connect(a, &QAction::triggered, this, [this] { Adaugacodurialternativelaprodusulselectat1Click(); });
}

// Reloads the list after the routine returns and then puts the panel in new-product mode. The
// panel is not filled from the list, unlike after a correction, because the row it was showing may
// no longer be there.
void TnomenclatorFM::Stergereperdinnomenclator1Click()
{
    RandCurent r;
    if (!citesteRand(repereQ, r))
        return;
    stergeReperDinGestiune(r.idReper, r.idGestiune, r.cod, r.denGestiune, r.denReper);
    office::reimprospateazaSetDate(repereQ);
    seteazaModProdusNou(true);
    denEB->clear();
}

void TnomenclatorFM::Excludereperuldinlistapentrureperelecarenupotfisterse1Click()
{
    RandCurent r;
    if (!citesteRand(repereQ, r))
        return;
    // A false result ends the command here, so the list, the panel and the name box stay exactly
    // as they were.
    if (!excludeReperDinLista(r.idReper, r.idGestiune, r.cod, r.denGestiune, r.denReper))
        return;
    office::reimprospateazaSetDate(repereQ);
    seteazaModProdusNou(true);
    denEB->clear();
}

// Needs only the product id, not the warehouse. The list is read again so that the row appears
// with its new state, and the panel is left alone.
void TnomenclatorFM::Afiseazareperulinlistadacaafostexclus1Click()
{
    RandCurent r;
    if (!citesteRand(repereQ, r))
        return;
    afiseazaReperExclus(r.idReper);
    office::reimprospateazaSetDate(repereQ);
}

// Has no check for a current row, so it also works when the list is empty, for instance when the
// products that would fill it are all excluded.
void TnomenclatorFM::AfiseazaTOATErepereexclusedinlista1Click()
{
    afiseazaToateRepereleExcluse();
    office::reimprospateazaSetDate(repereQ);
}

void TnomenclatorFM::AsociazaincarcareautomataCotadiscountFirmaProdusGestiune1Click()
{
    // The last argument is false, so after the window closes the list is reloaded but the edit
    // panel keeps its contents.
    corecteazaRandul(
        this,
        [](const RandCurent &r) { platform::ui::showModal(cuCodSiDenumire(modifCoeficientProdusGestFirmaFM(), r)); },
        false);
}

// pregatestePret loads the stored price first, then the new price and the currency start from the
// present values. Saving without an edit would thus begin from what the product already has.
void TnomenclatorFM::Modificapretul1Click()
{
    corecteazaRandul(this, [this](const RandCurent &r) {
        TmodifPretFM *w = modifPretFM();
        pregatestePret(w, r);
        // Copied from the box that pregatestePret has just filled, so both prices begin as
        // identical text.
        w->pretNouEB->setText(w->pretEB->text());
        // The currency list is opened before its key is set, so that there are entries among which
        // the row's currency can be selected.
        w->deschideMonede();
        w->monedaDBLCB->setKeyValue(repereQ->field(QStringLiteral("codvaluta")).asString());
        platform::ui::showModal(w);
    });
}

namespace {

// Presets the percent or rounding window from the current row and shows it.
void arataFereastraPret(TmodifPretDomeniuFM *w, const RandCurent &r, const QString &codValuta)
{
    // Both the percent and the rounding window are passed as TmodifPretDomeniuFM, which is why one
    // routine can prepare either of them.
    pregatestePret(w, r);
    // Here the currency is only shown in a label, whereas Modificapretul1Click offers it in a
    // selection box.
    w->monedaLL->setText(codValuta);
    platform::ui::showModal(w);
}

} // namespace

void TnomenclatorFM::ModificaPretulcuunanumnitprocentlaprodusulselectatsaulatoateprodusele1Click()
{
    corecteazaRandul(this, [this](const RandCurent &r) {
        // RandCurent does not carry the currency, so it is read directly from the list. This
        // happens before the window opens, while the query still stands on the row that was copied
        // into `r`.
        arataFereastraPret(modifPretProcentFM(), r, repereQ->field(QStringLiteral("codvaluta")).asString());
    });
}

void TnomenclatorFM::Rotunjestepreturilefunctiedevaloare1Click()
{
    corecteazaRandul(this, [this](const RandCurent &r) {
        arataFereastraPret(modifPretZecimaleFM(), r, repereQ->field(QStringLiteral("codvaluta")).asString());
    });
}

namespace {

// The group or location window preset from the row: the product, its
// warehouse, and its code and name as stored (a product without a name row
// keeps its code).
template<typename Fereastra>
void pregatesteInGestiune(Fereastra *w, const RandCurent &r)
{
    // With the defaults of an empty list both ids are 0 and the warehouse label is blank. The
    // window is still prepared without reading the list.
    w->idReper = r.idReper;
    w->idGestiune = r.idGestiune;
    w->gestLL->setText(r.denGestiune);
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("select n.cod, dr.denreper_ro from nomenclator n left join denreper dr on "
                            "n.iddenreper=dr.iddenreper where n.idreper=:pidreper"));
    q.setParam(QStringLiteral("pidreper"), r.idReper);
    q.open();
    // When no product has this id the boxes are cleared, so they do not keep the texts of an
    // earlier opening.
    w->codEB->setText(q.isEmpty() ? QString() : q.field(QStringLiteral("cod")).asString());
    w->denEB->setText(q.isEmpty() ? QString() : q.field(QStringLiteral("denreper_ro")).asString());
}

} // namespace

// An empty list still opens the group and location dialogs, for product 0.
void TnomenclatorFM::ModificaGrupaCategorieProdus1Click()
{
    RandCurent r;
    // The result is ignored on purpose: without a row `r` keeps its zero ids and empty texts, and
    // the window is prepared from those.
    citesteRand(repereQ, r);
    TmodifGrupaProdusFM *w = modifGrupaProdusFM();
    pregatesteInGestiune(w, r);
    // The groups are loaded before the key is set, so the row's group can be found among them.
    w->deschideGrupe();
    // An empty list has no group to read, so the key "0" is used in its place.
    w->grupaProdusDBLCB->setKeyValue(repereQ->isEmpty() ? QStringLiteral("0")
                                                        : repereQ->field(QStringLiteral("idgrupaprodus")).asString());
    platform::ui::showModal(w);
    // The same closing steps as in corecteazaRandul, written out here because that helper would
    // return at once on an empty list and the window would not open.
    office::reimprospateazaSetDate(repereQ);
    completeazaPanouDinLista();
}

void TnomenclatorFM::ModificaLoculProdusuluiinGestiune1Click()
{
    RandCurent r;
    citesteRand(repereQ, r);
    TmodifLocGestiuneFM *w = modifLocGestiuneFM();
    pregatesteInGestiune(w, r);
    // The locations are opened for the row's warehouse, so this must run before the key is set
    // below. On an empty list the warehouse passed is 0.
    w->deschideLocatii(r.idGestiune);
    w->locGestiuneDBLCB->setKeyValue(repereQ->isEmpty() ? QStringLiteral("0")
                                                        : repereQ->field(QStringLiteral("idlocgestiune")).asString());
    platform::ui::showModal(w);
    office::reimprospateazaSetDate(repereQ);
    completeazaPanouDinLista();
}

void TnomenclatorFM::SeteazaSTOCMINIMdeatentionare1Click()
{
    corecteazaRandul(this, [this](const RandCurent &r) {
        TmodifStocMinimFM *w = modifStocMinimFM();
        // Opens the warehouse query that the end of this handler positions with locate and finally
        // closes.
        w->deschideGestiuni();
        // Shows a stock limit as a whole number. qRound64 rounds halves away from zero, so 12.4
        // becomes "12" and 12.5 becomes "13".
        auto intreg = [this](const char *camp) {
            return QString::number(qRound64(repereQ->field(QString::fromLatin1(camp)).asFloat()));
        };
        cuCodSiDenumire(w, r);
        w->umFractieEB->setText(repereQ->field(QStringLiteral("um")).asString());
        w->stocMinimEB->setText(intreg("stocminim"));
        // The new limits start equal to the stored ones, so the user changes only the limit that
        // needs it.
        w->stocMinimNouEB->setText(intreg("stocminim"));
        w->stocMaximEB->setText(intreg("stocmaxim"));
        w->stocMaximNouEB->setText(intreg("stocmaxim"));
        w->idReper = r.idReper;
        // The order matters: the selection box gets the warehouse, then gestQ moves to the same
        // warehouse, and only then is the data-change handler called by hand, so it runs with both
        // in agreement.
        w->gestLCB->setKeyValue(QString::number(r.idGestiune));
        w->gestQ->locate(QStringLiteral("idgestiune"), r.idGestiune);
        w->gestDSDataChange();
        platform::ui::showModal(w);
        // Closed only after the modal window has returned, because the window's warehouse
        // selection works with this query while it is open.
        w->gestQ->close();
    });
}

// --- Flags of the product and copying to other warehouses ---

namespace {

// One flag statement for the product (and the warehouse when bound); the
// flags hold 1 or NULL, never 0.
void scrieFlag(const QString &sql, int idReper, int idGestiune = 0)
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(sql);
    q.setParam(QStringLiteral("pidreper"), idReper);
    // Zero means that the statement has no :pidgestiune placeholder. For example, the stock flags
    // pass 0 and bind only the product, while the lot flags pass the row's warehouse and bind
    // both.
    if (idGestiune != 0)
        q.setParam(QStringLiteral("pidgestiune"), idGestiune);
    q.exec();
}

// A flag statement for the current row, then the list read again at the same
// row; nothing on an empty list.
void schimbaFlag(platform::Query *repereQ, const QString &sql, bool cuGestiune)
{
    RandCurent r;
    if (!citesteRand(repereQ, r))
        return;
    // `cuGestiune` has to agree with the text of the statement: true when it contains
    // :pidgestiune, false otherwise. Flags in nomenclator belong to the product in all warehouses,
    // those in gest_nom to one product in one warehouse.
    scrieFlag(sql, r.idReper, cuGestiune ? r.idGestiune : 0);
    office::reimprospateazaSetDate(repereQ);
}

// Products of the source rows that the warehouse lacks, in ascending idreper.
const char *const kCopiazaInGestiune =
    "INSERT INTO gest_nom (idreper, idgestiune, pret, codvaluta, faratva, pretvaluta, codvalutafurnizor, "
    "lotobligatoriu, idgrupaprodus) SELECT DISTINCT ON (s.idreper) s.idreper, :pidgestiune, %1, s.codvaluta, "
    "s.faratva, s.pretvaluta, s.codvalutafurnizor, s.lotobligatoriu, s.idgrupaprodus FROM gest_nom s WHERE %2 AND "
    "NOT EXISTS (SELECT 1 FROM gest_nom t WHERE t.idreper = s.idreper AND t.idgestiune = :pidgestiune) ORDER BY "
    "s.idreper, s.idgestiune";

} // namespace

// A toggle, unlike the paired on and off commands that follow. The new value depends on the row,
// so it is bound as a parameter and schimbaFlag, which takes fixed statements, is not used.
void TnomenclatorFM::Produscantaribil1Click()
{
    RandCurent r;
    if (!citesteRand(repereQ, r))
        return;
    const bool cantaribil = repereQ->field(QStringLiteral("cantaribil")).asInteger() == 1;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("UPDATE nomenclator SET cantaribil = :pcantaribil WHERE idreper = :pidreper"));
    // A row that shows 1 binds a null of type int, which stores NULL; a row with another value
    // binds 1. Two clicks in a row on an unflagged product thus set the flag and clear it again.
    q.setParam(QStringLiteral("pcantaribil"), cantaribil ? QVariant(QMetaType::fromType<int>()) : QVariant(1));
    q.setParam(QStringLiteral("pidreper"), r.idReper);
    q.exec();
    office::reimprospateazaSetDate(repereQ);
}

// The flag sits in nomenclator, so it holds for the product in every warehouse, not only the one
// in the current row.
void TnomenclatorFM::ProdusFARASTOC1Click()
{
    schimbaFlag(repereQ, QStringLiteral("UPDATE nomenclator SET farastoc = 1 WHERE idreper = :pidreper "), false);
}

void TnomenclatorFM::ProdusCUSTOC1Click()
{
    schimbaFlag(repereQ, QStringLiteral("UPDATE nomenclator SET farastoc = NULL WHERE idreper = :pidreper "), false);
}

// The column is a negative flag: allowing discounts means clearing faradiscount, and forbidding
// them means setting it to 1.
void TnomenclatorFM::permiteDiscountMIClick()
{
    schimbaFlag(repereQ, QStringLiteral("UPDATE nomenclator SET faradiscount = NULL WHERE idreper = :pidreper "),
                false);
}

void TnomenclatorFM::nupermiteDiscountMIClick()
{
    schimbaFlag(repereQ, QStringLiteral("UPDATE nomenclator SET faradiscount = 1 WHERE idreper = :pidreper "), false);
}

// Set in gest_nom for the row's warehouse only. The same product in another warehouse keeps its
// own value.
void TnomenclatorFM::CompleteazaOBLIGATORIULOTlaprodus1Click()
{
    schimbaFlag(repereQ,
                QStringLiteral("UPDATE gest_nom SET lotobligatoriu = 1 where idreper = :pidreper AND idgestiune = "
                               ":pidgestiune"),
                true);
}

void TnomenclatorFM::NUcompleteazaOBLIGATORIULOTlaprodus1Click()
{
    schimbaFlag(repereQ,
                QStringLiteral("UPDATE gest_nom SET lotobligatoriu = NULL where idreper = :pidreper AND idgestiune = "
                               ":pidgestiune"),
                true);
}

// Passes the product id and shows the name of its present group. The panel is not refilled
// afterwards; only the list is read again.
void TnomenclatorFM::AsociazaModificaGrupaCursValutar1Click()
{
    corecteazaRandul(
        this,
        [this](const RandCurent &r) {
            TmodifGrupaCursReperFM *w = cuCodSiDenumire(modifGrupaCursReperFM(), r);
            w->idReper = r.idReper;
            w->grupaCursEB->setText(repereQ->field(QStringLiteral("dengrupacurs")).asString());
            platform::ui::showModal(w);
        },
        false);
}

void TnomenclatorFM::Adaugaproduseleintoategestiunile1Click()
{
    platform::Database &db = principalFM()->facturareDB;
    try {
        platform::Query gestiuni(db);
        gestiuni.setSql(QStringLiteral("SELECT idgestiune FROM gestiune "));
        gestiuni.open();
        platform::Query q(db);
        // Price 0 is inserted and any other warehouse can be the source. DISTINCT ON with the
        // ordering keeps, for each product, the source row with the lowest idgestiune. If product
        // 7 is in warehouses 2 and 5 but not in 3, then 3 gets one row copied from warehouse 2,
        // with price 0.
        q.setSql(QString::fromLatin1(kCopiazaInGestiune)
                     .arg(QStringLiteral("0"), QStringLiteral("s.idgestiune <> :pidgestiune")));
        // One insert runs per warehouse, with only the target changing. Products already present
        // are filtered out by NOT EXISTS, so running the command again adds no second row for them
        // and leaves their prices alone.
        for (gestiuni.first(); !gestiuni.eof(); gestiuni.next()) {
            q.setParam(QStringLiteral("pidgestiune"), gestiuni.field(QStringLiteral("idgestiune")).asInteger());
            q.exec();
        }
    } catch (const platform::DbError &e) {
        // An error ends the command with this message, and the return keeps the success message
        // from following it.
        platform::ui::message(QStringLiteral("Operatiune nereusita!\r\n") + e.message(), QStringLiteral("Eroare"),
                              platform::ui::Icon::None);
        return;
    }
    platform::ui::message(QStringLiteral("Operatiune efectuata cu SUCCES!"), QStringLiteral("SUCCES"),
                          platform::ui::Icon::None);
}

void TnomenclatorFM::Adaugaproduseledingestiuneaselectatasiincelelaltegestiuni1Click()
{
    // The source is the warehouse the catalogue shows.
    const int sursa = idGestiuneAleasa();
    // Without a chosen warehouse there is no source to copy from, so nothing is asked or written.
    if (sursa == 0)
        return;
    platform::Database &db = principalFM()->facturareDB;
    try {
        platform::Query tinte(db);
        // The source itself is left out, so the user is asked only about the other warehouses.
        tinte.setSql(QStringLiteral("SELECT * FROM gestiune WHERE idgestiune <> :pidgestiune"));
        tinte.setParam(QStringLiteral("pidgestiune"), sursa);
        tinte.open();
        platform::Query q(db);
        // Here the price comes from the source row, and only the chosen warehouse is a source. A
        // product priced 12.50 in the source arrives at 12.50 in a target that lacks it; a target
        // that already has the product keeps its own price.
        q.setSql(QString::fromLatin1(kCopiazaInGestiune)
                     .arg(QStringLiteral("s.pret"), QStringLiteral("s.idgestiune = :psursa")));
        for (tinte.first(); !tinte.eof(); tinte.next()) {
            platform::ui::DialogRequest r;
            r.caption = QStringLiteral("ATENTIONARE");
            r.text = QStringLiteral("Doriti actualizarea nomenclatorului in gestiunea ")
                     + tinte.field(QStringLiteral("den")).asString();
            r.icon = platform::ui::Icon::Warning;
            r.buttons = platform::ui::Yes | platform::ui::No;
            // No is the default button, so confirming by habit does not write to a warehouse.
            r.defaultButton = platform::ui::No;
            // Any answer but Yes skips this one warehouse and the loop goes on with the next.
            if (platform::ui::ask(r) != platform::ui::Yes)
                continue;
            q.setParam(QStringLiteral("pidgestiune"), tinte.field(QStringLiteral("idgestiune")).asInteger());
            q.setParam(QStringLiteral("psursa"), sursa);
            q.exec();
        }
    } catch (const platform::DbError &e) {
        platform::ui::message(QStringLiteral("Operatiune nereusita!\r\n") + e.message(), QStringLiteral("Eroare"),
                              platform::ui::Icon::None);
        return;
    }
    platform::ui::message(QStringLiteral("Operatiune efectuata cu SUCCES!"), QStringLiteral("SUCCES"),
                          platform::ui::Icon::None);
}

// --- Corrections of a saved product ---

namespace {

// Reads from the row the query stands on at that moment, so call it before the list is reloaded.
QString campText(platform::Query *q, const char *camp)
{
    return q->field(QString::fromLatin1(camp)).asString();
}

// The same formatting as for the stored price, but with the number of decimals chosen by the
// caller: the price setting, 4 for weights, or a separate setting for the excise value.
QString scrieCuZecimale(double valoare, int zecimale)
{
    reguliPret::aplicaSeparatori();
    return utilityFM()->formateazaNumar(reguliPret::scrieNumar(valoare, zecimale), zecimale);
}

} // namespace

void TnomenclatorFM::Corecteazadenumireareperului1Click()
{
    corecteazaRandul(this, [this](const RandCurent &r) {
        TmodifDenReperFM *w = cuCodSiDenumire(modifDenReperFM(), r);
        w->codBareEB->setText(campText(repereQ, "codbare"));
        // The name is stored in denreper under its own key, so the window gets that key as well as
        // the product id.
        w->idDenReper = repereQ->field(QStringLiteral("iddenreper")).asInteger();
        w->idreperEB->setText(QString::number(r.idReper));
        platform::ui::showModal(w);
    });
}

void TnomenclatorFM::SeteazaCorecteazaEtichetaprodus1Click()
{
    corecteazaRandul(this, [this](const RandCurent &r) {
        TmodifEtichetaReperFM *w = modifEtichetaReperFM();
        w->idDenReper = repereQ->field(QStringLiteral("iddenreper")).asInteger();
        w->idReper = r.idReper;
        cuCodSiDenumire(w, r);
        w->etichetaMM->setPlainText(campText(repereQ, "eticheta"));
        w->etichetaNouaMM->setPlainText(campText(repereQ, "eticheta"));
        w->cantPachetEB->setText(campText(repereQ, "cantpachet"));
        w->cantReferintaEB->setText(campText(repereQ, "cantreferinta"));
        w->umReferintaEB->setText(campText(repereQ, "umreferinta"));
        // The flag decides both which price column is shown and which radio button is checked: 1
        // takes pretfaratva, anything else pretcutva. Keep the two choices in step.
        const bool faraTva = repereQ->field(QStringLiteral("faratva")).asInteger() == 1;
        w->pretEB->setText(scrieCuZecimale(
            repereQ->field(faraTva ? QStringLiteral("pretfaratva") : QStringLiteral("pretcutva")).asFloat(),
            principalFM()->optiune3));
        (faraTva ? w->faraTvaRB : w->cuTvaRB)->setChecked(true);
        reguliPret::aplicaSeparatori();
        // Calculated from the texts in the boxes, so the price, pack quantity and reference
        // quantity must all be filled in before this call.
        w->pretReferintaEB->setText(utilityFM()->calculeazaPretReferinta(w->pretEB->text(), w->cantPachetEB->text(),
                                                                          w->cantReferintaEB->text()));
        // The new values are copied from the current ones, so the window opens with no difference
        // between the two sets.
        w->cantPachetNouaEB->setText(w->cantPachetEB->text());
        w->cantReferintaNouaEB->setText(w->cantReferintaEB->text());
        w->deschideUM();
        // The unit list was opened just above, so the current reference unit can be selected in
        // it.
        w->umReferintaNouaDBLCB->setKeyValue(w->umReferintaEB->text());
        w->pretReferintaNouaEB->setText(w->pretReferintaEB->text());
        platform::ui::showModal(w);
    });
}

void TnomenclatorFM::ModificaFractie1Click()
{
    corecteazaRandul(this, [this](const RandCurent &r) {
        TmodifFractieFM *w = modifFractieFM();
        w->deschideUM();
        cuCodSiDenumire(w, r);
        // Read as an integer and used for both the current and the new box.
        const QString fractie = QString::number(repereQ->field(QStringLiteral("fractie")).asInteger());
        w->fractieEB->setText(fractie);
        w->fractieNouEB->setText(fractie);
        w->umFractieEB->setText(campText(repereQ, "umfractie"));
        w->idReper = r.idReper;
        w->umNouaDBLCB->setKeyValue(campText(repereQ, "umfractie"));
        platform::ui::showModal(w);
        // The unit query serves the selection box while the window is shown, so it is closed only
        // after showModal returns.
        w->umQ->close();
    });
}

void TnomenclatorFM::ModificagreutateaprodusuluiUM1Click()
{
    corecteazaRandul(this, [this](const RandCurent &r) {
        TmodifGreutateProdusFM *w = cuCodSiDenumire(modifGreutateProdusFM(), r);
        auto greutate = [this](const char *camp) {
            // A weight that was never filled in gives an empty box, so it can be told apart from a
            // stored zero. Other values are written with 4 decimals.
            const platform::Field f = repereQ->field(QString::fromLatin1(camp));
            return f.isNull() ? QString() : scrieCuZecimale(f.asFloat(), 4);
        };
        // In this window accizaEB and accizaNouEB hold the `greutate` weight, whatever their names
        // suggest; the gross weight has boxes of its own.
        w->accizaEB->setText(greutate("greutate"));
        w->accizaNouEB->setText(greutate("greutate"));
        w->greutateBrutaEB->setText(greutate("greutatebruta"));
        w->greutateBrutaNouaEB->setText(greutate("greutatebruta"));
        w->umEB->setText(campText(repereQ, "um"));
        w->idReper = r.idReper;
        platform::ui::showModal(w);
    });
}

void TnomenclatorFM::Corecteazaobservatiilareper1Click()
{
    corecteazaRandul(this, [this](const RandCurent &r) {
        TmodifObsnomenclatorFM *w = cuCodSiDenumire(modifObsnomenclatorFM(), r);
        w->idreperEB->setText(QString::number(r.idReper));
        // Both memos get the stored text, one as the present version and one as the start of the
        // new version.
        w->obsnomenclatorMM->setPlainText(campText(repereQ, "obsnomenclator"));
        w->obsnomenclatornoiMM->setPlainText(campText(repereQ, "obsnomenclator"));
        platform::ui::showModal(w);
    });
}

void TnomenclatorFM::ModificaUMlaprodusulselectat1Click()
{
    corecteazaRandul(this, [this](const RandCurent &r) {
        TmodifUMProdusFM *w = modifUMProdusFM();
        // Opened before the key is set below, and closed through umQ once the window returns.
        w->deschideUM();
        cuCodSiDenumire(w, r);
        w->umEB->setText(campText(repereQ, "um"));
        w->umNouaDBLCB->setKeyValue(campText(repereQ, "um"));
        w->idReper = r.idReper;
        platform::ui::showModal(w);
        w->umQ->close();
    });
}

void TnomenclatorFM::ModificaTVAulreperuluiselectat1Click()
{
    corecteazaRandul(this, [this](const RandCurent &r) {
        TmodifTvaFM *w = cuCodSiDenumire(modifTvaFM(), r);
        reguliPret::aplicaSeparatori();
        // The rate is always shown with 2 decimals, independent of the price setting.
        w->tvaEB->setText(utilityFM()->formateazaNumar(
            reguliPret::scrieNumar(repereQ->field(QStringLiteral("cotatva")).asFloat(), 2), 2));
        w->deschideTva();
        // The selection goes by the id of the rate, not by its percentage, so two entries with the
        // same percentage stay distinct.
        w->tvaDBLCB->setKeyValue(campText(repereQ, "idcotatva"));
        w->idReper = r.idReper;
        platform::ui::showModal(w);
    });
}

void TnomenclatorFM::Modificaaccizareperuluiselectat1Click()
{
    corecteazaRandul(this, [this](const RandCurent &r) {
        TmodifAccizaFM *w = cuCodSiDenumire(modifAccizaFM(), r);
        // The decimals come from a stored setting of their own and not from optiune3, so the
        // excise value can have another precision than prices.
        const QString acciza = scrieCuZecimale(repereQ->field(QStringLiteral("valacciza")).asFloat(),
                                               citesteSetareCamp(22, QStringLiteral("valoarecurenta")));
        w->accizaEB->setText(acciza);
        w->accizaNouEB->setText(acciza);
        w->idReper = r.idReper;
        w->deschideAccize();
        w->accizeDBLCB->setKeyValue(campText(repereQ, "idacciza"));
        platform::ui::showModal(w);
        // deschideAccize opened this query for the selection box; it is no longer needed once the
        // window is closed.
        w->accizeQR->close();
    });
}

// Does not go through corecteazaRandul, because neither the product list nor the panel is
// refreshed here; only the grid of alternative codes is.
void TnomenclatorFM::Adaugacodurialternativelaprodusulselectat1Click()
{
    RandCurent r;
    if (!citesteRand(repereQ, r))
        return;
    TnomenclatorCodAlternativFM *w = nomenclatorCodAlternativFM();
    w->idReper = r.idReper;
    w->codReperLL->setText(r.cod);
    w->denumireReperLL->setText(r.denReper);
    platform::ui::showModal(w);
    // The grid's query is read again only if it was already open, so this command does not open it
    // by itself.
    if (nomenclatorCodAlternativQ->isActive())
        office::reimprospateazaSetDate(nomenclatorCodAlternativQ);
}

void TnomenclatorFM::Inlocuiesteprodusulselectatcuunaltprodusdinlista1Click()
{
    corecteazaRandul(this, [](const RandCurent &r) {
        TinlocuiesteReperFM *w = inlocuiesteReperFM();
        // The current row is the product to be replaced. The list is reloaded afterwards, since
        // the replacement can change which rows it holds.
        w->idReperVechi = r.idReper;
        cuCodSiDenumire(w, r);
        w->idreperEB->setText(QString::number(r.idReper));
        platform::ui::showModal(w);
    });
}
