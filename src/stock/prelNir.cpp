// The goods-received note window: showing and resetting it, the note's date,
// series and warehouse, the supplier and its document, and the currency.
#include "stock/prelNir.h"

#include "admin/adaugaSerieFactura.h"
#include "admin/cursBnr.h"
#include "admin/cursValutar.h"
#include "admin/setariDiverse.h"
#include "catalog/gestPrima.h"
#include "catalog/prelUM.h"
#include "admin/utilityCurs.h"
#include "app/principal.h"
#include "catalog/prelClienti.h"
#include "catalog/utilityNomenclator.h"
#include "common/utility.h"
#include "invoicing/delegat.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "stock/prelNirInterne.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Only an explicit Yes counts as consent; whatever else the dialog returns is taken as a refusal.
bool intreabaDa(const QString &text, const QString &titlu)
{
    return platform::ui::ask(
               {titlu, text, platform::ui::Icon::Warning, platform::ui::Yes | platform::ui::No, platform::ui::No})
        == platform::ui::Yes;
}

} // namespace

// The format settings are shared by the whole program, so the price methods call this before they
// read or write numbers, in case the separators were changed elsewhere since the last calculation.
void TprelNirFM::separatoriFirma()
{
    platform::formatSettings().thousandSeparator = principalFM()->separatorMii;
    platform::formatSettings().decimalSeparator = principalFM()->separatorZecimal;
}

QString TprelNirFM::formateaza(double valoare, int zecimale) const
{
    return TutilityFM::formateazaValoare(valoare, zecimale);
}

// The key is the codvaluta column that deschideListe names for the box, for example RON, not the
// longer text shown to the user.
QString TprelNirFM::codValuta() const
{
    return monedaDBLCB->keyValue();
}

// Meant to run once for a window: connections made with lambdas add up, so after a second call one
// click would run its handler twice.
void TprelNirFM::conecteazaHandlere()
{
    onExit(dataEB, [this] { dataEBExit(); });
    conecteazaMeniuriCampuri();
    // QComboBox::activated comes only from a choice made by the user. Code that sets a key itself
    // therefore has to call the matching handler, as reinitializeazaFereastra does for the
    // document type.
    connect(seriaDBLCB, &QComboBox::activated, this, [this] { seriaDBLCBCloseUp(); });
    // The clicked signal is not sent by setChecked, so clearing the tick from code during a reset
    // does not run ok1CBClick and cannot start a save.
    connect(ok1CB, &QCheckBox::clicked, this, [this] { ok1CBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });
    connect(salveazaBB, &QPushButton::clicked, this, [this] { salveazaBBClick(); });
    connect(vizualizBB, &QPushButton::clicked, this, [this] { vizualizBBClick(); });
    connect(adaugProdBB, &QPushButton::clicked, this, [this] { adaugProdBBClick(); });
    connect(tipDocLivDBLCB, &QComboBox::activated, this, [this] { aranjeazaPanouDocumentLivrare(); });
    connect(monedaDBLCB, &QComboBox::activated, this, [this] { schimbaMoneda(); });
    connect(nirInValutaCB, &QCheckBox::clicked, this, [this] { nirInValutaCBClick(); });
    onExit(cifFurnizEB, [this] { cifFurnizEBExit(); });
    // textEdited reports typing only. The code written back with setText when a partner is found
    // does not start another search. The 0 stands for any key other than Enter, which sends
    // cifFurnizEBKeyUp to its search branch.
    connect(cifFurnizEB, &QLineEdit::textEdited, this, [this] { cifFurnizEBKeyUp(0); });
    onKeyDown(cifFurnizEB, [this](int tasta, Qt::KeyboardModifiers) {
        if (tasta != Qt::Key_Return && tasta != Qt::Key_Enter)
            return false;
        cifFurnizEBKeyUp(Qt::Key_Return);
        return true;
    });
    connect(cautaFirmaBB, &QPushButton::clicked, this, [this] { cautaFirmaBBClick(); });
    onKeyPress(nrDocLivEB, [this](QChar &tasta) { nrDocLivEBKeyPress(tasta); });
    connect(delegBB, &QPushButton::clicked, this, [this] { delegBBClick(); });
    // The delegate panel in Enter order, then the payment document for an
    // invoice or a fiscal receipt, else the product.
    const QList<QPair<QWidget *, std::function<QWidget *()>>> ordineDelegat{
        {delegBB, [this]() -> QWidget * { return numeDelegEB; }},
        {numeDelegEB, [this]() -> QWidget * { return serieBuletinEB; }},
        {serieBuletinEB, [this]() -> QWidget * { return nrBuletinEB; }},
        {nrBuletinEB, [this]() -> QWidget * { return transportLCB; }},
        {transportLCB, [this]() -> QWidget * { return nrTranspEB; }},
        {nrTranspEB, [this]() -> QWidget * {
             // The type is read when Enter is pressed, not when the handlers are connected, so the
             // next field follows the document type chosen at that moment.
             const QString tip = tipDocLivDBLCB->keyValue().toUpper();
             if (tip == QLatin1String("FI") || tip == QLatin1String("BF"))
                 return preiaDocPlataCB;
             return alegeMaterBB;
         }}};
    for (const auto &o : ordineDelegat) {
        // The function is copied into the handler because ordineDelegat is local and gone when
        // this method returns; a reference to it would dangle at the first key press.
        auto urm = o.second;
        onKeyDown(o.first, [urm](int tasta, Qt::KeyboardModifiers) {
            if (tasta != Qt::Key_Return && tasta != Qt::Key_Enter)
                return false;
            urm()->setFocus();
            return true;
        });
    }
    onExit(gestDBLCB, [this] { gestDBLCBExit(); });
    connect(gestDBLCB, &QComboBox::activated, this, [this] { gestDBLCBCloseUp(); });
    onKeyPress(descrDocLivEB, [this](QChar &tasta) { descrDocLivEBKeyPress(tasta); });
    onKeyPress(denEB, [this](QChar &tasta) {
        // The note's header is checked at each key, and an incomplete one swallows the key, so no
        // product name can be typed before date, series and warehouse are set. A null character is
        // how these handlers refuse a key.
        if (!verificaAntetNir()) {
            tasta = QChar();
            return;
        }
        // Ctrl+F: the picker with an empty search.
        if (tasta == QChar(6)) {
            tasta = QChar();
            // Marks that the picker was opened from the name field; denEBEnter resets the mark the
            // next time the field is entered.
            alegereDinDenumire = true;
            alegeMaterBBClick();
        }
    });
    connect(alegeMaterBB, &QPushButton::clicked, this, [this] { alegeMaterBBClick(); });
    for (QLineEdit *e : {valfaratvaEB, tvaEB, totalEB})
        onExit(e, [this] { completeazaTotalDocumentLivrare(); });
    // Leaving the code field looks the product up by its code, while the name field has its own
    // exit handler; both can work on the same product fields.
    onExit(codEB, [this] { cautaProdusDupaCod(); });
    onExit(denEB, [this] { denEBExit(); });
    onExit(pretValutaFEB, [this] { convertestePretValutaFurnizor(); });
    onExit(pretValutaREB, [this] { convertestePretValutaReceptie(); });
    conecteazaCalculator();
    conecteazaPlata();
    // The storno check comes first, then the second quantity is proposed from the first. With 10
    // in cant1EB an empty cant2EB becomes 10, while a quantity already typed there, say 9, is
    // kept.
    onExit(cant1EB, [this] {
        verificaPozitieStorno();
        if (prelnir::gol(cant2EB))
            cant2EB->setText(cant1EB->text());
    });
    // The item clicked is turned into its row index, since the loading method works by position in
    // the list.
    connect(ListView1, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { incarcaPozitieInCampuri(ListView1->indexOfTopLevelItem(item)); });
    // Numbers: "." becomes "," and anything but digits, "," and "-" is refused.
    const QList<QPair<QLineEdit *, QString>> numerice{
        {cant1EB, QStringLiteral("Cantitatea accepta numai CIFRE !")},
        {cant2EB, QStringLiteral("Cantitatea accepta numai CIFRE !")},
        {pret1EB, QStringLiteral("Pretul accepta numai CIFRE !")},
        {pret2EB, QStringLiteral("Pretul accepta numai CIFRE !")},
        {pretValutaFEB, QStringLiteral("Pretul accepta numai CIFRE !")},
        {pretValutaREB, QStringLiteral("Pretul accepta numai CIFRE !")},
        {totalFaraTVAFurnizEB, QStringLiteral("Valoarea accepta numai CIFRE !")},
        {adaosEB, QStringLiteral("Adaosul accepta numai CIFRE !")}};
    // Enter moves to the next entry field.
    const QList<QPair<QLineEdit *, std::function<QWidget *()>>> urmatorul{
        {cant1EB,
         [this]() -> QWidget * {
             // The kind of document is looked up at each Enter. For a type whose tipdoc is INV the
             // cursor jumps straight to pret2EB, past the second quantity and the supplier's
             // price; with no row found the usual order applies.
             platform::Query q(principalFM()->facturareDB);
             q.setSql(QStringLiteral("SELECT tipdoc FROM tipfactura WHERE tipfactura = :ptip"));
             q.setParam(QStringLiteral("ptip"), tipDocLivDBLCB->keyValue());
             q.open();
             const bool inventar = !q.isEmpty() && q.field(0).asString() == QLatin1String("INV");
             return inventar ? static_cast<QWidget *>(pret2EB) : static_cast<QWidget *>(cant2EB);
         }},
        {cant2EB, [this]() -> QWidget * { return pret1EB; }},
        {pret1EB, [this]() -> QWidget * { return totalFaraTVAFurnizEB; }},
        {totalFaraTVAFurnizEB, [this]() -> QWidget * { return tva1EB; }},
        {pret2EB, [this]() -> QWidget * { return tva2EB; }},
        {codEB, [this]() -> QWidget * { return cant1EB; }},
        {pretValutaREB, [this]() -> QWidget * { return cant1EB; }}};
    // As with the delegate fields, the target is fetched when Enter is pressed and the function is
    // captured by value. Other keys return false and stay with the field.
    for (const auto &u : urmatorul) {
        auto urm = u.second;
        onKeyDown(u.first, [urm](int tasta, Qt::KeyboardModifiers) {
            if (tasta != Qt::Key_Return && tasta != Qt::Key_Enter)
                return false;
            urm()->setFocus();
            return true;
        });
    }
    onKeyDown(ListView1, [this](int tasta, Qt::KeyboardModifiers) {
        if (tasta != Qt::Key_Delete)
            return false;
        Stergepozitiacurenta1Click();
        return true;
    });
    // VAT on collection depends on the document's date as well as on the supplier, so the check is
    // made again when the date is left.
    onExit(dataDocLivEB, [this] { verificaTvaLaIncasare(); });
    for (const auto &n : numerice) {
        const QString text = n.second;
        onKeyPress(n.first, [text](QChar &tasta) {
            // The replacement comes before the test, so typing 12.5 leaves 12,5 in the field
            // instead of bringing up the message.
            if (tasta == QLatin1Char('.'))
                tasta = QLatin1Char(',');
            // Characters 8 and 13 are Backspace and Enter. They arrive here as key presses too and
            // must pass, or correcting a number and moving on would bring up the message.
            if (tasta.isDigit() || tasta == QLatin1Char(',') || tasta == QLatin1Char('-') || tasta == QChar(8)
                || tasta == QChar(13))
                return;
            platform::ui::message(text, QStringLiteral("Mesaj"));
            tasta = QChar();
        });
    }
}

// Each field's menu: on a right click, and popped up beside the field when it
// is entered (option 15).
void TprelNirFM::conecteazaMeniuriCampuri()
{
    // Builds the menu of one field and hands it back, so that the caller can keep it and also pop
    // it up when the field is entered. The window is the menu's parent and deletes it. Each
    // handler is copied into its connection, because the list of commands lives only during the
    // call.
    auto meniu = [this](QWidget *camp, const QList<QPair<QString, std::function<void()>>> &comenzi) {
        auto *m = new QMenu(this);
        for (const auto &c : comenzi) {
            auto handler = c.second;
            connect(m->addAction(c.first), &QAction::triggered, this, [handler] { handler(); });
        }
        camp->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(camp, &QWidget::customContextMenuRequested, this,
                [m, camp](const QPoint &p) { m->popup(camp->mapToGlobal(p)); });
        return m;
    };
    PopupMenuSerie = meniu(seriaDBLCB, {{QStringLiteral("Genereaza serie noua de NIR"),
                                         [this] { GenereazaserienouadeNIR1Click(); }}});
    PopupMenuGestiune = meniu(gestDBLCB, {{QStringLiteral("Adauga Gestiune"), [this] {
                                               // The warehouse window is modal, so the list is read
                                               // again after it closes. The chosen key is saved
                                               // first and put back after the reload, which
                                               // rebuilds the entries of the box.
                                               platform::ui::showModal(gestPrimaFM());
                                               const QString id = gestDBLCB->keyValue();
                                               gestQ->refresh();
                                               gestDBLCB->reload();
                                               gestDBLCB->setKeyValue(id);
                                           }}});
    PopupMenuModPlata = meniu(modPlataDBLCB, {{QStringLiteral("Modalitate noua"), [this] { Modalitatenoua1Click(); }}});
    // The object name lets the action be found by name and not by its position in the menu.
    PopupMenuModPlata->actions().constFirst()->setObjectName(QStringLiteral("Modalitatenoua1"));
    // The payment details field shares the menu of the payment method, so it gets only the
    // right-click connection and no menu of its own.
    infoModPlataEB->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(infoModPlataEB, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenuModPlata->popup(infoModPlataEB->mapToGlobal(p)); });
    PopupMenu7 = meniu(pretNomenclatorEB, {{QStringLiteral("Modifica pret produs in NOMECLATOR"),
                                             [this] { ModificapretinNOMECLATOR1Click(); }}});
    PopupMenuLocatie = meniu(locatieDBLCB, {{QStringLiteral("Adauga Locatie in Gestiune"),
                                              [this] { AdaugaLocatieinGestiune1Click(); }}});
    PopupMenuGrupa = meniu(grupaProdusDBLCB, {{QStringLiteral("Adauga Grupa (Categorie) Produs"),
                                                [this] { AdaugaGrupaCategorieProdus1Click(); }}});
    PopupMenuPretFurnizor = meniu(
        pret1EB, {{QStringLiteral("Afiseaza lista cu ultimele preturi de receptie de la furnizori si preturile de "
                                  "vanzare catre clienti"),
                   [this] { Afiseazaultimelepreturideintraredelafurnizoripentruprodusulselectat1Click(); }}});
    // The last-prices window belongs to the reports; without it the command is off.
    PopupMenuPretFurnizor->actions().constFirst()->setEnabled(existaListaPreturiIntrare());
    onKeyPress(pretNomenclatorEB, [this](QChar &tasta) { pretNomenclatorEBKeyPress(tasta); });
    connect(completeazaAutomatDenumireaCB, &QCheckBox::clicked, this, [this] { completeazaAutomatDenumireaCBClick(); });
    PopupMenuDenumire = meniu(denEB, {{QStringLiteral("Goleste campuri"), [this] { golesteCampuriProdus(); }}});
    PopupMenuUm = meniu(umLCB, {{QStringLiteral("Adauga unitate de masura"), [this] {
                                     // The units are closed and opened again so that a unit just
                                     // added is in the list before it is selected. The key set
                                     // last is the one the unit window left in umSelectata.
                                     TumFM *um = umFM();
                                     platform::ui::showModal(um);
                                     umQ->close();
                                     umQ->open();
                                     umLCB->reload();
                                     umLCB->setKeyValue(um->umSelectata);
                                 }}});
    PopupMenuLista = meniu(ListView1, {{QStringLiteral("Sterge pozitia curenta"),
                                        [this] { Stergepozitiacurenta1Click(); }},
                                       {QStringLiteral("Repartizeaza cheltuieli transport"),
                                        [this] { Repartizeazacheltuielitransport1Click(); }}});
    PopupMenuMoneda = meniu(
        monedaDBLCB,
        {{QStringLiteral("Preluare curs valutar"),
          [this] {
              platform::ui::showModal(cursValutarFM());
              schimbaMoneda(); // reads the day's rate again
          }},
         {QStringLiteral("Vizualizare curs valutar"),
          [] {
              const QString comanda = QStringLiteral("VizualizareCursValutar1");
              // The command is run only when something is bound to it; otherwise the menu entry
              // does nothing.
              if (principalFM()->esteComandaLegata(comanda))
                  principalFM()->executaComanda(comanda);
          }},
         {QStringLiteral("Vizualizeaza curs BNR pe internet"),
          [] {
              const QString adresa = utilityFM()->citesteSetareAlta(bnr::kSetareAdresaPagina).trimmed();
              if (!adresa.isEmpty())
                  utilityFM()->deschidePaginaWeb(adresa);
          }},
         {QStringLiteral("Converteste pret din VALUTA in RON - la FURNIZOR"), [this] { convertestePretValutaFurnizor(); }},
         {QStringLiteral("Converteste pret din VALUTA in RON - la RECEPTIE"),
          [this] { convertestePretValutaReceptie(); }}});
    onEnter(seriaDBLCB, [this] { seriaDBLCBEnter(); });
    onEnter(gestDBLCB, [this] { gestDBLCBEnter(); });
    onEnter(modPlataDBLCB, [this] { modPlataDBLCBEnter(); });
    onEnter(denEB, [this] { denEBEnter(); });
    onEnter(umLCB, [this] { umLCBEnter(); });
    onEnter(ListView1, [this] { ListView1Enter(); });
    Image1->setToolTip(QStringLiteral("Modificare setari curente -> Configurare APLICATIE"));
    connect(Image1, &QPushButton::clicked, this, [this] { Image1Click(); });
}

// ------------------------------------------------------------- lifecycle

void TprelNirFM::citesteSetariFereastra()
{
    incarcaSetariFereastra();
}

// The options the window works by, into its members; on/off options with
// the user's exception.
void TprelNirFM::incarcaSetariFereastra()
{
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    // Read before a reset of the window: reinitializeazaFereastra uses it to choose the VAT rate
    // proposed at reception.
    firmaNeplatitoareTva = u->esteFirmaNeplatitoareTva();
    setareNeplatitorTva = citesteSetareCamp(4, QStringLiteral("valoarecurenta"));
    totalDocumentInObservatii = u->citesteSetare(36);
    optiune37 = u->citesteSetare(37);
    optiune42 = u->citesteSetare(42);
    pozitiiSalvareTemporara = citesteSetareCamp(28, QStringLiteral("valoarecurenta"));
    preiaUltimulPretFurnizor = u->citesteSetare(20);
    copiazaPretFurnizorLaReceptie = u->citesteSetare(55);
    arataPretNomenclator = u->citesteSetare(56);
    validareStoc = p->optiune2 != 0;
    // The number of decimals falls back in steps: the value of setting 1 when positive, else
    // optiune1 when positive, else 2. With setting 1 at 0 and optiune1 at 4, supplier prices get 4
    // decimals.
    const int zecimale = citesteSetareCamp(1, QStringLiteral("valoarecurenta"));
    nrZecimalePret = zecimale > 0 ? zecimale : (p->optiune1 > 0 ? p->optiune1 : 2);
    nrZecimalePretFurnizor = nrZecimalePret;
    // The reception price has its own number of decimals, from optiune134, with 2 when that is not
    // positive.
    nrZecimalePretReceptie = p->optiune134 > 0 ? p->optiune134 : 2;
}

// The options window from the settings picture; what it changes holds in
// the open window at once.
void TprelNirFM::Image1Click()
{
    platform::ui::showModal(setariDiverseFM());
    incarcaSetariFereastra();
}

void TprelNirFM::seriaDBLCBEnter()
{
    utilityFM()->afiseazaMeniuContextual(PopupMenuSerie, seriaDBLCB);
}

void TprelNirFM::modPlataDBLCBEnter()
{
    utilityFM()->afiseazaMeniuContextual(PopupMenuModPlata, modPlataDBLCB);
}

void TprelNirFM::denEBEnter()
{
    // A fresh visit to the name field starts as ordinary typing; only Ctrl+F sets the mark again.
    alegereDinDenumire = false;
    utilityFM()->afiseazaMeniuContextual(PopupMenuDenumire, denEB);
}

void TprelNirFM::umLCBEnter()
{
    utilityFM()->afiseazaMeniuContextual(PopupMenuUm, umLCB);
}

void TprelNirFM::ListView1Enter()
{
    utilityFM()->afiseazaMeniuContextual(PopupMenuLista, ListView1);
}

// Can be called repeatedly: a query already open is not run again and a box that has entries is
// not refilled, so a reset keeps the choices made. FormClose closes the queries and empties the
// boxes, which makes the next showing read the lists anew.
void TprelNirFM::deschideListe()
{
    auto deschide = [](platform::Query *q, const QString &sql) {
        if (q->isActive())
            return;
        q->setSql(sql);
        q->open();
    };
    deschide(tipdocQ, QStringLiteral("select * from tipfactura where flag='1'"));
    // Only currencies without a dataf are offered. The order by ordine matters beyond display,
    // because the reset takes the first row as the default currency.
    deschide(monedaQ,
             QStringLiteral("select codvaluta, descrvaluta, ordine, "
                            "cast(codvaluta || ' - ' || descrvaluta AS "
                            "char(254)) AS moneda from valuta where "
                            "dataf is null order by ordine"));
    deschide(modplataQ, QStringLiteral("SELECT * FROM modplata ORDER BY ordine, codmodplata"));
    deschide(mijlTranspQ, QStringLiteral("SELECT * FROM mijloctransp"));
    deschide(umQ, QStringLiteral("select um from um order by 1"));
    if (tipDocLivDBLCB->count() == 0)
        tipDocLivDBLCB->setDataset(tipdocQ, QStringLiteral("tipfactura"), QStringLiteral("descrtipfact"));
    if (monedaDBLCB->count() == 0)
        monedaDBLCB->setDataset(monedaQ, QStringLiteral("codvaluta"), QStringLiteral("moneda"));
    if (modPlataDBLCB->count() == 0)
        modPlataDBLCB->setDataset(modplataQ, QStringLiteral("codmodplata"), QStringLiteral("descmodplata"));
    if (transportLCB->count() == 0)
        transportLCB->setDataset(mijlTranspQ, QStringLiteral("idmijltr"), QStringLiteral("denmijltr"));
    if (umLCB->count() == 0)
        umLCB->setDataset(umQ, QStringLiteral("um"), QStringLiteral("um"));
}

// The order matters. The warehouses are read again with the user's filter, the settings are loaded
// before the reset that depends on them, and only then are the date and number emptied. The user
// starts at the date, because leaving that field is what loads the series.
void TprelNirFM::FormShow()
{
    TprincipalFM *p = principalFM();
    utilityFM()->verificaConexiunea();
    tvaLaIncasareCB->setVisible(p->optiune131 != 0);
    gestQ->close();
    gestQ->setSql(QStringLiteral("SELECT * FROM gestiune WHERE desfiintare IS NULL ") + p->filtruGestiuniUtilizator
                  + QStringLiteral(" ORDER BY ordine, den"));
    gestQ->open();
    gestDBLCB->setDataset(gestQ, QStringLiteral("idgestiune"), QStringLiteral("den"));
    citesteSetariFereastra();
    preiaDocPlataCB->setChecked(false);
    Panel8->setVisible(false);
    afiseazaCodProdusCB->setChecked(p->optiune8 != 0);
    // Hidden before the reset, not after it: the reset may choose the document type FI, and
    // arranging the panels for it shows Panel2 again.
    Panel2->setVisible(false);
    reinitializeazaFereastra();
    dataEB->clear();
    numarLL->clear();
    if (!gestQ->isEmpty()) {
        gestQ->first();
        gestDBLCB->setKeyValue(gestQ->field(QStringLiteral("idgestiune")).asString());
    }
    // Called by hand because setting the key in code raises no entry event. It records the
    // warehouse as the previous one, which gestDBLCBCloseUp needs for its comparison.
    gestDBLCBEnter();
    dataEB->setFocus();
}

void TprelNirFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    // The flag does not outlive the window: the next showing starts with an empty list of lines.
    pastreazaPozitiile = false;
    for (platform::Query *q : {gestQ, umQ, tipdocQ, listaFirmeQ, monedaQ, modplataQ, mijlTranspQ})
        q->close();
    // The boxes are emptied along with their queries, since deschideListe fills only a box with no
    // entries and would otherwise leave the old ones in place.
    for (platform::ui::LookupCombo *c : {tipDocLivDBLCB, monedaDBLCB, modPlataDBLCB, transportLCB, umLCB})
        c->clear();
}

// Brings the window back to an empty note. Two things can survive on request: the supplier with
// its delegate, when pastreazaFurnizorulCB is ticked, and the lines, when pastreazaPozitiile is
// set. The lists are opened midway, because the defaults for currency, document type and payment
// are chosen from them.
void TprelNirFM::reinitializeazaFereastra()
{
    TprincipalFM *p = principalFM();
    pozEB->clear();
    if (!pastreazaFurnizorulCB->isChecked()) {
        for (QLineEdit *e : {cifFurnizEB, numeDelegEB, serieBuletinEB, nrBuletinEB, nrTranspEB, descrDocLivEB})
            e->clear();
        denFurnizLL->clear();
    }
    nrDocLivEB->clear();
    dataDocLivEB->clear();
    codTaraEB->clear();
    // The rates are proposed only in empty boxes, so a rate the user typed stays for the next
    // note. A firm that does not pay VAT gets 0 at reception, while the supplier's rate still
    // comes from optiune85.
    if (prelnir::gol(tva1EB))
        tva1EB->setText(QString::number(p->optiune85));
    if (prelnir::gol(tva2EB))
        tva2EB->setText(firmaNeplatitoareTva ? QStringLiteral("0") : QString::number(p->optiune86));
    // Save button and tick go together: the button shows only while the note is marked correct, so
    // a fresh note starts with neither.
    salveazaBB->setVisible(false);
    ok1CB->setChecked(false);
    obsMM->setPlainText(QStringLiteral("Comisia de receptie: "));
    golesteCampuriProdus();
    deschideListe();
    if (!monedaQ->isEmpty()) {
        monedaQ->first();
        monedaDBLCB->setKeyValue(monedaQ->field(QStringLiteral("codvaluta")).asString());
    }
    // Recorded after the default is set; otherwise the next call to schimbaMoneda would take the
    // default for a change made by the user.
    monedaAnterioara = codValuta();
    for (QLineEdit *e : {cursSchimbEB, valfaratvaEB, tvaEB, totalEB})
        e->clear();
    if (serieQ->isActive()) {
        // The series chosen is put back by its id, because the reload rebuilds the entries of the
        // box.
        const QString id = seriaDBLCB->keyValue();
        serieQ->refresh();
        seriaDBLCB->reload();
        seriaDBLCB->setKeyValue(id);
    }
    // FI is only a starting value: a document type already chosen stays. The panels are arranged
    // by hand, since setting a key in code does not send activated.
    if (tipDocLivDBLCB->currentText().isEmpty()) {
        tipDocLivDBLCB->setKeyValue(QStringLiteral("FI"));
        aranjeazaPanouDocumentLivrare();
    }
    // The key is set only when the payment method exists among the rows read; otherwise the box
    // keeps what it had.
    if (modplataQ->locate(QStringLiteral("codmodplata"), 2))
        modPlataDBLCB->setKeyValue(QStringLiteral("2"));
    infoModPlataLL->setText(QStringLiteral("Nr.documentPlata"));
    for (QLineEdit *e : {infoModPlataEB, dataPlataEB, valPlatitaEB, scadentZileEB, scadentDataEB})
        e->clear();
    for (QLabel *l : {totalAdaosLL, totalTVAFurnizLL, totalFurnizLL})
        l->clear();
    // The casts are needed for the list in braces: its elements must share one type, and these are
    // labels, edits and a check box. The currency fields start hidden; schimbaMoneda and
    // verificaNirInValuta show them when a foreign currency is chosen.
    for (QWidget *w : {static_cast<QWidget *>(pretValuta1LL), static_cast<QWidget *>(pretValuta2LL),
                       static_cast<QWidget *>(pretValutaFEB), static_cast<QWidget *>(pretValuta3LL),
                       static_cast<QWidget *>(pretValutaREB), static_cast<QWidget *>(cursSchimbEB),
                       static_cast<QWidget *>(nirInValutaCB), static_cast<QWidget *>(cursSchimbLL),
                       static_cast<QWidget *>(cursSchimb2LL)})
        w->setVisible(false);
    pretValutaFEB->clear();
    pretValutaREB->clear();
    if (!pastreazaPozitiile)
        ListView1->clear();
    // The optional line fields follow their options.
    const bool cuLot = p->optiune69 != 0;
    const bool cuExpirare = p->optiune68 != 0;
    for (QWidget *w : {static_cast<QWidget *>(lotEB), static_cast<QWidget *>(lotLL), static_cast<QWidget *>(lotCB)})
        w->setVisible(cuLot);
    for (QWidget *w : {static_cast<QWidget *>(dataExpirareEB), static_cast<QWidget *>(dataExpirareLL),
                       static_cast<QWidget *>(dataExpirareCB)})
        w->setVisible(cuExpirare);
    lotEB->clear();
    dataExpirareEB->clear();
    // The panel around the label is shown or hidden, which takes everything in it along, so option
    // 72 needs no list of widgets; option 73 works the same way for the product group.
    locatieLL->parentWidget()->setVisible(p->optiune72 != 0);
    grupaProdusLL->parentWidget()->setVisible(p->optiune73 != 0);
    deschideLocatiiSiGrupe();
    actualizeazaPreturiImportCB->setVisible(false);
    actualizeazaPreturiImportCB->setChecked(false);
    salveazaProdusCB->setChecked(true);
    afiseazaPanouTransport(true);
}

// Ticking marks the note as correct and uncovers the save button; unticking hides it again. With
// setting 79 on, the tick itself also saves at once.
void TprelNirFM::ok1CBClick()
{
    salveazaBB->setVisible(ok1CB->isChecked());
    if (ok1CB->isChecked() && utilityFM()->citesteSetare(79))
        salveazaBBClick();
}

void TprelNirFM::iesireBBClick()
{
    // A ticked box means the note was declared correct, so leaving is refused until it is
    // unticked. The reset clears the tick, and an unticked window closes without a question.
    if (ok1CB->isChecked()) {
        prelnir::mesajAtentie(
            QStringLiteral("Atentie! Nu ati salvat documentul! \nDaca doriti sa iesiti fara salvare debifati 'NIR "
                           "Corect'."));
        return;
    }
    close();
}

// ----------------------------------------------------- date, series, warehouse

void TprelNirFM::dataEBExit()
{
    // An empty or unreadable date changes nothing: the series already loaded and the number shown
    // stay as they were. The date must be in the form 15.03.2024.
    if (prelnir::gol(dataEB))
        return;
    const QDate data = QDate::fromString(dataEB->text().trimmed(), QStringLiteral("dd.MM.yyyy"));
    if (!data.isValid())
        return;
    serieQ->close();
    // The series depend on the year of the note, so a date of 15.03.2024 lists the NIR series with
    // anul=2024, limited by the user's filter. sqlSerii must not have a WHERE of its own, because
    // the condition is joined directly to it.
    serieQ->setSql(sqlSerii + QStringLiteral(" WHERE tipfactura='NIR' and anul=") + QString::number(data.year())
                   + QStringLiteral(" AND nuafisa IS NULL ") + principalFM()->filtruSeriiUtilizator
                   + QStringLiteral(" ORDER BY ordine, radacinaserie"));
    serieQ->open();
    if (serieQ->isEmpty()) {
        serieQ->close();
        prelnir::mesajAtentie(QStringLiteral("Nu ati stabilit SERIA si NUMARUL de pornire pentru "
                                             "NIR-uri!\n\nFie incarcati datele "
                                             "necesare in macheta care se va deschide, fie intrati ulterior in "
                                             "meniul "
                                             "'Administrare->Genereaza serii noi de documente' !\n\n\n"),
                              QStringLiteral("Atentionare"));
        // Without a series for that year the date is taken back, so verificaAntetNir keeps
        // refusing product entry until a date with a series is given.
        dataEB->clear();
        numarLL->clear();
        return;
    }
    seriaDBLCB->setDataset(serieQ, QStringLiteral("idseriedoc"), QStringLiteral("radacinaserie"));
    serieQ->first();
    seriaDBLCB->setKeyValue(serieQ->field(QStringLiteral("idseriedoc")).asString());
    // nrajuns is the last number reached, so 41 shows 42 as the next one. The number is only
    // displayed here; nothing is written to the database.
    numarLL->setText(QString::number(serieQ->field(QStringLiteral("nrajuns")).asInteger() + 1));
    // Choosing a series from code has to bring its warehouse along, just as a choice made by the
    // user does.
    selecteazaGestiuneaSeriei(1);
}

void TprelNirFM::seriaDBLCBCloseUp()
{
    if (seriaDBLCB->currentText().trimmed().isEmpty())
        return;
    if (!serieQ->isActive()) {
        prelnir::mesajAtentie(QStringLiteral("Seria se va afisa automat dupa selectarea datei"), QString());
        return;
    }
    // The query has to stand on the chosen series before nrajuns is read, or the label would show
    // the next number of another series.
    serieQ->locate(QStringLiteral("idseriedoc"), seriaDBLCB->keyValue().toInt());
    numarLL->setText(QString::number(serieQ->field(QStringLiteral("nrajuns")).asInteger() + 1));
    selecteazaGestiuneaSeriei(1);
}

// Option 33 off: the warehouse the series is bound to is chosen with it
// (none when the series has no warehouse yet).
void TprelNirFM::selecteazaGestiuneaSeriei(int mod)
{
    Q_UNUSED(mod);
    if (principalFM()->optiune33 != 0)
        return;
    // Three outcomes: a row with a positive id selects that warehouse, no row at all clears the
    // box, and a row with 0 leaves the current choice as it is.
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT idgestiune FROM seriedocgestiune WHERE idseriedoc = :pidseriedoc"));
    q.setParam(QStringLiteral("pidseriedoc"), seriaDBLCB->keyValue().toInt());
    q.open();
    if (!q.isEmpty() && q.field(0).asInteger() > 0)
        gestDBLCB->setKeyValue(q.field(0).asString());
    else if (q.isEmpty())
        gestDBLCB->setCurrentIndex(-1);
    // The choice made here counts as the previous warehouse from now on, so a later pick by the
    // user is compared with it and not with an older one.
    gestDBLCBEnter();
}

namespace {

// The series box cleared with the number it showed.
void golesteSeria(TprelNirFM *f)
{
    f->seriaDBLCB->setCurrentIndex(-1);
    f->numarLL->clear();
}

// An empty box gives an empty key, which toInt turns into 0, so a missing series or warehouse
// reaches the check as id 0. Option 33 is passed on as the third argument.
bool serieLaGestiune(TprelNirFM *f)
{
    return utilityFM()->verificaSerieInGestiune(f->seriaDBLCB->keyValue().toInt(), f->gestDBLCB->keyValue().toInt(),
                                                principalFM()->optiune33 != 0);
}

} // namespace

// Returns false at the first thing missing and names only that one. The date is asked for first
// because the list of series is loaded from it. The name field calls this at each key, so it must
// stay cheap and query nothing.
bool TprelNirFM::verificaAntetNir()
{
    if (prelnir::gol(dataEB)) {
        prelnir::mesajAtentie(QStringLiteral("Alegeti data NIR-ului si selectati gestiunea in care lucrati"), QString(),
                              platform::ui::Icon::Warning);
        dataEB->setFocus();
        return false;
    }
    if (seriaDBLCB->currentText().trimmed().isEmpty()) {
        prelnir::mesajAtentie(QStringLiteral("Alegeti seria NIR-ului"), QString(), platform::ui::Icon::Warning);
        return false;
    }
    if (gestDBLCB->currentText().trimmed().isEmpty()) {
        prelnir::mesajAtentie(QStringLiteral("Alegeti gestiunea in care intra marfa"), QString(),
                              platform::ui::Icon::Warning);
        return false;
    }
    return true;
}

void TprelNirFM::gestDBLCBEnter()
{
    // Remembers the warehouse before the user changes it; gestDBLCBCloseUp needs it to notice a
    // real change and to put the old one back.
    gestiuneAnterioara = gestDBLCB->keyValue();
    utilityFM()->afiseazaMeniuContextual(PopupMenuGestiune, gestDBLCB);
}

// Leaving the box with a series that does not fit clears the series without a message; the
// explanation is given by gestDBLCBCloseUp when the warehouse is picked.
void TprelNirFM::gestDBLCBExit()
{
    if (!serieLaGestiune(this))
        golesteSeria(this);
}

void TprelNirFM::gestDBLCBCloseUp()
{
    // Picking the same warehouse again, or changing it while the list is empty, raises no
    // question. Otherwise the lines belong to the old warehouse: Yes empties the list and
    // recalculates the totals, any other answer puts the old key back and ends here with nothing
    // else changed.
    if (gestDBLCB->keyValue() != gestiuneAnterioara && numarLinii() > 0) {
        if (platform::ui::ask(
                {QString(),
                 QStringLiteral("Aveti produse incarcate in NIR, si doriti sa schimbati gestiunea. \n\nAceasta "
                                "actiune va goli toata lista de produse.               \n\nContinuati sa "
                                "schimbati gestiunea?"),
                 platform::ui::Icon::Question, platform::ui::Yes | platform::ui::No, platform::ui::No})
            != platform::ui::Yes) {
            gestDBLCB->setKeyValue(gestiuneAnterioara);
            return;
        }
        ListView1->clear();
        actualizeazaTotaluri();
    }
    // Reached only when the new warehouse stands. It becomes the one to compare with next time,
    // and the locations and groups are opened again for it.
    gestiuneAnterioara = gestDBLCB->keyValue();
    deschideLocatiiSiGrupe();
    if (!serieLaGestiune(this)) {
        prelnir::mesajAtentie(
            QStringLiteral("Atentie! Corelati corect gestiunea cu seria de NIR.\nO serie de NIR poate fi doar la o "
                           "singura gestiune.\n\nAlegeti o serie de NIR corespunzatoare gestiunii selectate."),
            QStringLiteral("Atentionare"), platform::ui::Icon::Warning);
        golesteSeria(this);
    }
}

void TprelNirFM::descrDocLivEBKeyPress(QChar &tasta)
{
    QString text;
    // The mismatch is tested before the empty series, so the first message wins when both hold. An
    // empty text means nothing is wrong and the key goes through; otherwise the series is cleared
    // and the key dropped. The document number field runs the same check.
    if (!serieLaGestiune(this))
        text = QStringLiteral(
            "Atentie! Nu ati corelat corect gestiunea cu seria de NIR.\nO serie de NIR poate fi doar la o "
            "singura gestiune.\n\nAlegeti o serie de NIR corespunzatoare gestiunii selectate.");
    else if (seriaDBLCB->currentText().trimmed().isEmpty())
        text = QStringLiteral("Atentie! Alegeti seria de NIR");
    if (text.isEmpty())
        return;
    prelnir::mesajAtentie(text, QStringLiteral("Atentionare"), platform::ui::Icon::Warning);
    golesteSeria(this);
    tasta = QChar();
}

// The supplier document's number: no blanks, Enter to its date, and typed
// only once the note's series fits its warehouse.
void TprelNirFM::nrDocLivEBKeyPress(QChar &tasta)
{
    // Blank and Enter are dealt with before the series check, so Enter moves on to the date even
    // when the series does not fit the warehouse.
    if (tasta == QLatin1Char(' ')) {
        tasta = QChar();
        return;
    }
    if (tasta == QChar(13)) {
        tasta = QChar();
        dataDocLivEB->setFocus();
        return;
    }
    descrDocLivEBKeyPress(tasta);
}

void TprelNirFM::GenereazaserienouadeNIR1Click()
{
    TadaugaSerieDocumentFM *serii = adaugaSerieDocumentFM();
    serii->tipDocumentInitial = 5;
    platform::ui::showModal(serii);
    // A series was created while no list was open, which happens when the date's year had none.
    // Running the date's exit handler loads the list and selects the first series. This needs the
    // date still in its box.
    if (serii->existaSerieNIR && !serieQ->isActive() && !prelnir::gol(dataEB)) {
        dataEBExit();
        return;
    }
    if (!serieQ->isActive())
        return;
    const QString id = seriaDBLCB->keyValue();
    serieQ->refresh();
    seriaDBLCB->reload();
    // The series chosen before is kept if it is still in the list; if not, the query's current row
    // takes its place, provided there is one.
    if (!seriaDBLCB->setKeyValue(id) && !serieQ->isEmpty())
        seriaDBLCB->setKeyValue(serieQ->field(QStringLiteral("idseriedoc")).asString());
}

// ----------------------------------------------------- supplier and document

// Partners whose fiscal code or name contains the text; the rows stay in
// listaFirmeQ, the supplier holder of the window.
int TprelNirFM::cautaFirmaDupaCodFiscal(const QString &text)
{
    // One parameter serves both comparisons, with % on each side: the text 123 finds the code
    // RO12345 as well as a name containing 123. Partners with an enddate are left out. Callers act
    // on the count, since 0, 1 and several matches mean different things.
    listaFirmeQ->close();
    listaFirmeQ->setSql(QStringLiteral(
        "SELECT f.*, j.denjudet FROM firma f LEFT JOIN judet j ON j.codjudet = f.codjudet WHERE f.enddate IS NULL "
        "AND (upper(trim(f.codfiscal)) LIKE upper(trim(:pcodfiscal)) "
        "OR upper(trim(f.denfirma)) LIKE upper(trim(:pcodfiscal))) ORDER BY f.denfirma"));
    listaFirmeQ->setParam(QStringLiteral("pcodfiscal"), QString(QStringLiteral("%") + text + QStringLiteral("%")));
    listaFirmeQ->open();
    return listaFirmeQ->recordCount();
}

// The partner found stands in the box with its stored code and country.
void TprelNirFM::corecteazaCodFiscalFurnizor()
{
    if (prelnir::gol(cifFurnizEB) || !listaFirmeQ->isActive() || listaFirmeQ->isEmpty())
        return;
    const QString cod = listaFirmeQ->field(QStringLiteral("codfiscal")).asString();
    // The box is rewritten only when it differs from the stored code, for example 12345 typed for
    // a partner stored as RO12345. The country is filled in the same step.
    if (cod != cifFurnizEB->text().trimmed()) {
        cifFurnizEB->setText(cod);
        codTaraEB->setText(listaFirmeQ->field(QStringLiteral("codtara")).asString());
    }
}

// While the code is typed: the partner's name as soon as the text names one.
void TprelNirFM::cifFurnizEBKeyUp(int tasta)
{
    if (tasta == Qt::Key_Return || tasta == Qt::Key_Enter) {
        // Enter first completes the code from the partner found, then moves to the currency. With
        // an empty box the cursor stays where it is.
        corecteazaCodFiscalFurnizor();
        if (!prelnir::gol(cifFurnizEB))
            monedaDBLCB->setFocus();
        return;
    }
    // Below two characters no search is made. The query is closed as well as the name cleared,
    // because the rest of the window takes an open listaFirmeQ with a row as a supplier being
    // chosen.
    if (cifFurnizEB->text().size() < 2) {
        denFurnizLL->clear();
        listaFirmeQ->close();
        return;
    }
    // The name appears only when exactly one partner matches. With none or several the result is
    // discarded, so no method can take the first of several for the supplier.
    if (cautaFirmaDupaCodFiscal(cifFurnizEB->text().trimmed()) == 1) {
        denFurnizLL->setText(listaFirmeQ->field(QStringLiteral("denfirma")).asString());
    } else {
        denFurnizLL->clear();
        listaFirmeQ->close();
    }
}

void TprelNirFM::cifFurnizEBExit()
{
    const QString text = cifFurnizEB->text().trimmed();
    // A name already shown means typing found the partner, so no new search is needed: only the
    // code is completed and the VAT on collection checked. An empty box ends here too.
    if (!denFurnizLL->text().trimmed().isEmpty() || text.isEmpty()) {
        corecteazaCodFiscalFurnizor();
        if (listaFirmeQ->isActive() && !listaFirmeQ->isEmpty())
            verificaTvaLaIncasare();
        return;
    }
    // The digits of the code: an "RO" typed before them does not matter.
    const int gasite = cautaFirmaDupaCodFiscal(utilityFM()->codNumericFirma(text));
    if (gasite == 0) {
        prelnir::mesajAtentie(QStringLiteral("Aceasta firma nu este in nomenclator.\nAdaugati firma "
                                             "noua sau selectati-o din lista!"),
                              QStringLiteral("Mesaj"), platform::ui::Icon::Warning);
        adaugaFirmaFurnizor();
        return;
    }
    if (gasite == 1) {
        // The partner is loaded again by id, so listaFirmeQ holds just that row and the boxes get
        // the stored values.
        incarcaFurnizor(listaFirmeQ->field(QStringLiteral("idfirma")).asInteger());
        return;
    }
    // Several partners: the partner window searching by the code typed.
    TprelClientiFM *clienti = prelClientiFM();
    clienti->Edit1->setText(text);
    platform::ui::showModal(clienti);
    if (clienti->idFirmaCurenta > 0)
        incarcaFurnizor(clienti->idFirmaCurenta);
}

// The partner window with the code typed in its fiscal-code box, to add the
// supplier or choose it; the partner current when it closes is loaded.
void TprelNirFM::adaugaFirmaFurnizor()
{
    TprelClientiFM *clienti = prelClientiFM();
    clienti->codFiscalEB->setText(cifFurnizEB->text().trimmed());
    platform::ui::showModal(clienti);
    // Only a positive id is loaded; closing the window with no current partner leaves the supplier
    // boxes as they are.
    if (clienti->idFirmaCurenta > 0)
        incarcaFurnizor(clienti->idFirmaCurenta);
}

void TprelNirFM::cautaFirmaBBClick()
{
    adaugaFirmaFurnizor();
}

// The supplier's delegates offered in the picker; what it hands back fills
// the delegate panel (also when no delegate was chosen).
void TprelNirFM::delegBBClick()
{
    // The supplier's id is needed to filter the delegates, so without a row in listaFirmeQ the
    // user is sent back to the fiscal code.
    if (!listaFirmeQ->isActive() || listaFirmeQ->isEmpty()) {
        prelnir::mesajAtentie(QStringLiteral("Alegeti furnizorul. "), QStringLiteral("Atentie"),
                              platform::ui::Icon::Warning);
        cifFurnizEB->setFocus();
        return;
    }
    TdelegatFM *delegati = delegatFM();
    delegati->seteazaFiltruFirma(listaFirmeQ->field(QStringLiteral("idfirma")).asString());
    platform::ui::showModal(delegati);
    numeDelegEB->setText(delegati->numeDelegat);
    serieBuletinEB->setText(delegati->serieBuletin);
    nrBuletinEB->setText(delegati->nrBuletin);
    nrTranspEB->setText(delegati->nrTransport);
    // A means of transport that is not in the list clears the box, so the one of a previous
    // delegate does not stay beside the new name.
    if (!transportLCB->setKeyValue(QString::number(delegati->idMijlocTransport)))
        transportLCB->setCurrentIndex(-1);
    numeDelegEB->setFocus();
}

// Replaces the search results with the single row of the chosen partner, which later steps read as
// the supplier. The boxes are filled with setText, which sends no textEdited and so starts no
// search. An id with no row leaves the boxes unchanged.
void TprelNirFM::incarcaFurnizor(int idFirma)
{
    listaFirmeQ->close();
    listaFirmeQ->setSql(QStringLiteral("SELECT * FROM firma WHERE idfirma = :pidfirma"));
    listaFirmeQ->setParam(QStringLiteral("pidfirma"), idFirma);
    listaFirmeQ->open();
    if (listaFirmeQ->isEmpty())
        return;
    cifFurnizEB->setText(listaFirmeQ->field(QStringLiteral("codfiscal")).asString());
    denFurnizLL->setText(listaFirmeQ->field(QStringLiteral("denfirma")).asString());
    codTaraEB->setText(listaFirmeQ->field(QStringLiteral("codtara")).asString());
    verificaTvaLaIncasare();
}

// Option 131: the supplier under VAT on collection at the document's date ticks the box.
void TprelNirFM::verificaTvaLaIncasare()
{
    if (principalFM()->optiune131 == 0) {
        tvaLaIncasareCB->setChecked(false);
        tvaLaIncasareCB->setVisible(false);
        return;
    }
    // Without a supplier or a date the question cannot be answered, and the tick stays as it was.
    // The check is repeated when either of them is filled in.
    if (!listaFirmeQ->isActive() || listaFirmeQ->isEmpty() || prelnir::gol(dataDocLivEB))
        return;
    platform::Query q(principalFM()->facturareDB);
    // A period counts when it began on or before the document's date and has not ended before it;
    // an empty dataend means it is still running. A start of 01.01.2024 with no end covers a
    // document of 15.03.2024.
    q.setSql(QStringLiteral("SELECT * FROM firmatvalaincasare WHERE idfirma=:pidfirma and datastart <=:pdata AND "
                            "(dataend >= :pdata OR dataend IS NULL)"));
    q.setParam(QStringLiteral("pidfirma"), listaFirmeQ->field(QStringLiteral("idfirma")).asInteger());
    q.setParam(QStringLiteral("pdata"), utilityFM()->convertesteDataPentruSql(dataDocLivEB->text().trimmed()));
    q.open();
    // The tick is set both ways, so changing to a supplier with no matching period also removes a
    // tick left by the previous one.
    tvaLaIncasareCB->setChecked(q.recordCount() == 1);
}

void TprelNirFM::cifFurnizEBDblClick()
{
    cifFurnizEB->clear();
    codTaraEB->clear();
    denFurnizLL->clear();
    // Closing the query is what really removes the supplier: the delegate button and the VAT check
    // look at listaFirmeQ, not at the boxes.
    listaFirmeQ->close();
}

void TprelNirFM::completeazaTotalDocumentLivrare()
{
    separatoriFirma();
    TutilityFM *u = utilityFM();
    try {
        // Net value and VAT have priority: 100 and 19 give a total of 119, replacing whatever
        // total was typed. Only when the net value is empty is it worked out backwards, so 119
        // with VAT 19 gives 100. In both cases the amount paid follows the total. Other
        // combinations change nothing.
        if (!prelnir::gol(valfaratvaEB) && !prelnir::gol(tvaEB)) {
            totalEB->setText(formateaza(u->textInNumar(valfaratvaEB->text()) + u->textInNumar(tvaEB->text()), 2));
            valPlatitaEB->setText(totalEB->text());
        } else if (prelnir::gol(valfaratvaEB) && !prelnir::gol(tvaEB) && !prelnir::gol(totalEB)) {
            valfaratvaEB->setText(formateaza(u->textInNumar(totalEB->text()) - u->textInNumar(tvaEB->text()), 2));
            valPlatitaEB->setText(totalEB->text());
        }
    } catch (const std::invalid_argument &) {
        // Not a number: the save's checks name the box.
    }
}

// The payment panel shows for a supplier invoice or fiscal receipt.
void TprelNirFM::aranjeazaPanouDocumentLivrare()
{
    // The key is compared in capitals, so the case in which the type is stored does not matter.
    const QString tip = tipDocLivDBLCB->keyValue().toUpper();
    Panel2->setVisible(tip == QLatin1String("FI") || tip == QLatin1String("BF"));
    // The transport panel comes with the payment panel, except for an
    // incoming delivery note.
    afiseazaPanouTransport(true);
    // Set last, after the transport panel has been arranged, so this line decides what the user
    // sees: Panel2 stays visible for document types other than AI.
    Panel2->setVisible(tip != QLatin1String("AI"));
}

// ---------------------------------------------------------------- currency

void TprelNirFM::schimbaMoneda()
{
    verificaNirInValuta();
    const QString moneda = codValuta();
    // The lines were priced in the old currency, so a real change asks before deleting them. The
    // comparison ignores case and uses the currency remembered at the last call, since the box
    // already shows the new one.
    if (moneda.compare(monedaAnterioara, Qt::CaseInsensitive) != 0 && numarLinii() > 0) {
        if (intreabaDa(QStringLiteral("Prin schimbarea monedei vor fi sterse "
                                      "produsele preluate in document!\n\nDoriti "
                                      "schimbarea monedei?"),
                       QStringLiteral("Mesaj atentionare"))) {
            ListView1->clear();
            pret1EB->clear();
            pret2EB->clear();
            actualizeazaTotaluri();
        } else {
            // A refusal puts the old currency back and goes on: the code below reads codValuta
            // again, so the fields are arranged for the currency that really stands.
            monedaDBLCB->setKeyValue(monedaAnterioara);
        }
    }
    monedaAnterioara = codValuta();
    if (codValuta().compare(QLatin1String("RON"), Qt::CaseInsensitive) != 0) {
        nirInValutaCB->setVisible(true);
        // The rate is the one for the note's date. With no date yet, the box keeps its content and
        // the user can type a rate.
        if (!prelnir::gol(dataEB))
            cursSchimbEB->setText(curs::citesteCursLaData(codValuta(), dataEB->text().trimmed()));
        // Called again because its result depends on whether nirInValutaCB is visible, which has
        // just changed. It shows the rate box, and only after that can the box take the focus.
        verificaNirInValuta();
        if (cursSchimbEB->isVisibleTo(this))
            cursSchimbEB->setFocus();
    } else {
        // Back to RON: the tick and its box go first, then the currency values, so that the last
        // call finds the box hidden and hides the price and rate fields with it.
        nirInValutaCB->setChecked(false);
        nirInValutaCB->setVisible(false);
        cursSchimbEB->clear();
        pretValutaFEB->clear();
        pretValutaREB->clear();
        verificaNirInValuta();
    }
    afiseazaPanouTransport(true);
}

// Arranges the currency fields and returns true only when the whole note is kept in the currency.
// There are three states: box hidden, prices in RON alone; box visible and unticked, currency
// prices with a rate; box visible and ticked, prices entered directly in the currency with no rate
// shown. The conversion methods call it for the answer and refresh the fields on the way.
bool TprelNirFM::verificaNirInValuta()
{
    // isVisibleTo(this) asks whether the box would show with the window, so the answer is right
    // even while the window itself is hidden.
    const bool vizibil = nirInValutaCB->isVisibleTo(this);
    if (!vizibil)
        nirInValutaCB->setChecked(false);
    const bool preturiInValuta = vizibil && !nirInValutaCB->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(pretValuta1LL), static_cast<QWidget *>(pretValuta2LL),
                       static_cast<QWidget *>(pretValutaFEB), static_cast<QWidget *>(cursSchimbLL),
                       static_cast<QWidget *>(cursSchimbEB), static_cast<QWidget *>(cursSchimb2LL),
                       static_cast<QWidget *>(pretValuta3LL), static_cast<QWidget *>(pretValutaREB)})
        w->setVisible(preturiInValuta);
    if (vizibil && nirInValutaCB->isChecked()) {
        Label10->setText(QStringLiteral("Pret la receptie ") + codValuta());
        return true;
    }
    Label10->setText(QStringLiteral("Pret la receptie RON"));
    pretValuta1LL->setText(QStringLiteral("Pret in valuta ") + codValuta());
    return false;
}

void TprelNirFM::nirInValutaCBClick()
{
    if (numarLinii() > 0) {
        if (platform::ui::ask({QStringLiteral("Mesaj atentionare"),
                               QStringLiteral("Prin schimbarea modului de intocmire a NIR-ului "
                                              "se vor sterge toate reperele "
                                              "adaugate!\n\nDoriti schimbarea modului de "
                                              "intocmire a NIR-ului?"),
                               platform::ui::Icon::Warning, platform::ui::Yes | platform::ui::No, platform::ui::No})
            == platform::ui::Yes) {
            ListView1->clear();
            pret1EB->clear();
            pret2EB->clear();
            actualizeazaTotaluri();
        } else {
            // The box has already changed when the click arrives, so a refusal flips it back.
            // setChecked sends no click, so the question is not asked a second time.
            nirInValutaCB->setChecked(!nirInValutaCB->isChecked());
        }
    }
    // The fields are arranged first, because the conversion that follows depends on the mode now
    // in force.
    verificaNirInValuta();
    convertestePretValutaFurnizor();
    afiseazaPanouTransport(true);
}

void TprelNirFM::convertestePretValutaFurnizor()
{
    separatoriFirma();
    if (!prelnir::gol(pretValutaFEB) && !prelnir::gol(cursSchimbEB)) {
        TutilityFM *u = utilityFM();
        // A note kept in the currency takes the price as typed. Otherwise it is multiplied by the
        // rate: 10 at a rate of 4,97 gives 49,70 with two decimals. With either box empty, pret1EB
        // keeps its value.
        if (verificaNirInValuta())
            pret1EB->setText(pretValutaFEB->text());
        else
            pret1EB->setText(formateaza(u->textInNumar(pretValutaFEB->text()) * u->textInNumar(cursSchimbEB->text()),
                                        nrZecimalePret));
    }
    // The supplier total (once the quantity is known) and the markup follow the
    // new price.
    if (!prelnir::gol(pret1EB) && !prelnir::gol(cant1EB)) {
        // The total of the old price is emptied before the supplier's value is calculated again,
        // so it does not linger beside the new price.
        totalFaraTVAFurnizEB->clear();
        calculeazaValoareFurnizor();
    }
    // Runs even when nothing was converted, so the markup also follows a price typed directly in
    // pret1EB.
    calculeazaAdaosSiPret(1);
}

void TprelNirFM::convertestePretValutaReceptie()
{
    separatoriFirma();
    // Both the price and the rate are required, even for a note kept in the currency; without them
    // pret2EB is left alone. A price of 20 at a rate of 4,97 gives 99,40 with two decimals.
    if (prelnir::gol(pretValutaREB) || prelnir::gol(cursSchimbEB))
        return;
    TutilityFM *u = utilityFM();
    if (verificaNirInValuta())
        pret2EB->setText(pretValutaREB->text());
    else
        pret2EB->setText(formateaza(u->textInNumar(pretValutaREB->text()) * u->textInNumar(cursSchimbEB->text()),
                                    principalFM()->optiune134));
}

// The way back from convertestePretValutaReceptie: the reception price gives the price in
// currency. A note kept in the currency copies it without dividing.
void TprelNirFM::calculeazaPretValutaReceptie()
{
    separatoriFirma();
    if (prelnir::gol(pret2EB) || prelnir::gol(cursSchimbEB))
        return;
    TutilityFM *u = utilityFM();
    if (verificaNirInValuta()) {
        pretValutaREB->setText(pret2EB->text());
        return;
    }
    const double curs = u->textInNumar(cursSchimbEB->text());
    // A rate of 0 converts nothing back: the price in currency is left as it was.
    if (curs == 0)
        return;
    // Rounded to two decimals, so going there and back can change the price: 100 at a rate of 3
    // gives 33,33, which converts back to 99,99.
    pretValutaREB->setText(formateaza(u->textInNumar(pret2EB->text()) / curs, 2));
}
