// The controls of the goods-received note window and their handlers.
#include "stock/prelNir.h"

#include "app/principal.h"
#include "platform/db/query.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "stock/controaleNumite.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

TprelNirFM *prelNirFM()
{
    return platform::ui::instance<TprelNirFM>();
}

TprelNirFM::TprelNirFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    // The order matters: the controls must exist before handlers can be connected to them. The
    // print callback captures this window, so a copy of it must not be called after the window is
    // gone.
    setObjectName(QStringLiteral("prelNirFM"));
    setWindowTitle(QStringLiteral("Intocmeste NIR"));
    construiesteControale();
    conecteazaHandlere();
    conecteazaAjutoareLinie();
    construiesteMeniuPrincipal();
    tiparesteNir = [this](int idDoc) { tiparesteNirSalvat(idDoc); };
}

// The controls are children of the window, so Qt deletes them with it and no manual cleanup is
// needed.
TprelNirFM::~TprelNirFM() = default;

namespace {

// A caption above its box, as the entry rows show them.
QWidget *cuEticheta(QWidget *parinte, const QString &text, QWidget *camp, QLabel **eticheta = nullptr)
{
    // Builds a small panel with the caption over the field. The optional last argument hands the
    // label back to the caller, which needs it to change or hide the caption later; hiding the
    // field alone leaves its caption on screen.
    auto *w = new QWidget(parinte);
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(1);
    auto *e = new QLabel(text, w);
    if (eticheta)
        *eticheta = e;
    l->addWidget(e);
    // Adding the field to this layout moves it under the new panel, whatever parent it was created
    // with. The caller's pointer to it stays valid.
    l->addWidget(camp);
    return w;
}

} // namespace

void TprelNirFM::construiesteControale()
{
    // Creates every control first under the window itself, then places it; the layouts give it its
    // final parent. A control that is never placed must be hidden, or it would be drawn at the
    // window's top left corner. Vertical order follows the calls on radacina: header row, payment,
    // transport panel, lines with list and totals, bottom row.
    platform::Database &db = principalFM()->facturareDB;
    // Queries get no SQL here and start closed. Code that reads them therefore tests isActive()
    // first, as afiseazaPretNomenclator does with gestQ.
    auto interogare = [&](const char *nume) {
        auto *q = new platform::Query(db, this);
        q->setObjectName(QLatin1String(nume));
        return q;
    };
    // For edit boxes the width is an upper limit, and 0 means no limit.
    auto camp = [&](const char *nume, int latime = 0) {
        auto *e = controale::numit(new QLineEdit(this), nume);
        if (latime > 0)
            e->setMaximumWidth(latime);
        return e;
    };
    auto eticheta
        = [&](const char *nume, const QString &text) { return controale::numit(new QLabel(text, this), nume); };
    auto bifa
        = [&](const char *nume, const QString &text) { return controale::numit(new QCheckBox(text, this), nume); };
    auto buton
        = [&](const char *nume, const QString &text) { return controale::numit(new QPushButton(text, this), nume); };
    // For combos the width is a lower limit instead, so a combo can grow with its column.
    auto lista = [&](const char *nume, int latime = 0) {
        auto *c = controale::numit(new platform::ui::LookupCombo(this), nume);
        if (latime > 0)
            c->setMinimumWidth(latime);
        return c;
    };

    serieQ = interogare("serieQ");
    gestQ = interogare("gestQ");
    umQ = interogare("umQ");
    tipdocQ = interogare("tipdocQ");
    monedaQ = interogare("monedaQ");
    listaFirmeQ = interogare("listaFirmeQ");
    modplataQ = interogare("modplataQ");
    mijlTranspQ = interogare("mijlTranspQ");
    locatieQ = interogare("locatieQ");
    grupaProdusQ = interogare("grupaProdusQ");

    auto *radacina = new QVBoxLayout(this);
    radacina->setContentsMargins(6, 6, 6, 6);
    radacina->setSpacing(4);

    // Header and supplier document, side by side.
    auto *sus = new QHBoxLayout;
    auto *antet = controale::numit(new QGroupBox(QStringLiteral("N.I.R."), this), "Panel1");
    auto *ga = new QGridLayout(antet);
    dataEB = camp("dataEB", 90);
    dataEB->setReadOnly(true);
    seriaDBLCB = lista("seriaDBLCB", 90);
    numarLL = eticheta("numarLL", QString());
    nrNIREB = camp("nrNIREB", 70);
    nrNIREB->setVisible(false);
    gestDBLCB = lista("gestDBLCB", 160);
    ga->addWidget(new QLabel(QStringLiteral("Data N.I.R."), antet), 0, 0);
    ga->addWidget(dataEB, 0, 1);
    ga->addWidget(new QLabel(QStringLiteral("Serie N.I.R."), antet), 1, 0);
    ga->addWidget(seriaDBLCB, 1, 1);
    ga->addWidget(new QLabel(QStringLiteral("Numar N.I.R."), antet), 2, 0);
    // The number label and the number box share one grid cell. The box starts hidden and takes no
    // room, so only the label shows at first.
    auto *numar = new QHBoxLayout;
    numar->addWidget(numarLL);
    numar->addWidget(nrNIREB);
    ga->addLayout(numar, 2, 1);
    ga->addWidget(new QLabel(QStringLiteral("Selecteaza Gestiunea"), antet), 3, 0);
    ga->addWidget(gestDBLCB, 3, 1);
    sus->addWidget(antet);

    auto *document = controale::numit(new QGroupBox(QStringLiteral("Document livrare"), this), "Panel5");
    Panel5 = document;
    auto *gd = new QGridLayout(document);
    tipDocLivDBLCB = lista("tipDocLivDBLCB", 130);
    descrDocLivEB = camp("descrDocLivEB");
    nrDocLivEB = camp("nrDocLivEB", 110);
    // The limit also applies to text set from code: a longer value is cut to its first 30
    // characters.
    nrDocLivEB->setMaxLength(30);
    dataDocLivEB = camp("dataDocLivEB", 90);
    cifFurnizEB = camp("cifFurnizEB", 120);
    denFurnizLL = eticheta("denFurnizLL", QString());
    codTaraEB = camp("codTaraEB");
    // This box is in no layout; it only holds text for the code, so it has to stay hidden.
    codTaraEB->setVisible(false);
    monedaDBLCB = lista("monedaDBLCB", 120);
    cursSchimbLL = eticheta("cursSchimbLL", QStringLiteral("Cursul de schimb"));
    cursSchimbEB = camp("cursSchimbEB", 80);
    cursSchimb2LL = eticheta("cursSchimb2LL", QStringLiteral("RON"));
    nirInValutaCB = bifa("nirInValutaCB", QStringLiteral("Intocmeste NIR in MONEDA SELECTATA"));
    valfaratvaEB = camp("valfaratvaEB", 100);
    tvaEB = camp("tvaEB", 90);
    totalEB = camp("totalEB", 100);
    tvaLaIncasareCB = bifa("tvaLaIncasareCB", QStringLiteral("TVA LA INCASARE"));
    cheltuieliTransportEB = camp("cheltuieliTransportEB", 80);
    tvaTransportEB = camp("tvaTransportEB", 70);
    totalTransportEB = camp("totalTransportEB", 80);
    repartizeazaBB = buton("repartizeazaBB", QStringLiteral("Repartizeaza Transport"));
    // The transport controls start hidden, and nothing in this method shows them again.
    repartizeazaBB->setVisible(false);
    for (QWidget *w : {static_cast<QWidget *>(cheltuieliTransportEB), static_cast<QWidget *>(tvaTransportEB),
                       static_cast<QWidget *>(totalTransportEB)})
        w->setVisible(false);
    gd->addWidget(cuEticheta(document, QStringLiteral("Tip document"), tipDocLivDBLCB), 0, 0);
    gd->addWidget(cuEticheta(document, QStringLiteral("Serie-Nr."), nrDocLivEB), 0, 1);
    gd->addWidget(cuEticheta(document, QStringLiteral("Data "), dataDocLivEB), 0, 2);
    cautaFirmaBB = buton("cautaFirmaBB", QStringLiteral("..."));
    cautaFirmaBB->setToolTip(QStringLiteral("Cauta / adauga firma furnizor"));
    cautaFirmaBB->setMaximumWidth(28);
    // cuEticheta accepts a single widget, so the tax code box and its search button are first
    // joined in one panel. The two are added before the layout has an owner and get their parent
    // when setLayout attaches it to the panel.
    auto *cif = new QHBoxLayout;
    cif->setSpacing(2);
    cif->addWidget(cifFurnizEB);
    cif->addWidget(cautaFirmaBB, 0, Qt::AlignBottom);
    auto *cifPanou = new QWidget(document);
    cifPanou->setLayout(cif);
    cif->setContentsMargins(0, 0, 0, 0);
    gd->addWidget(cuEticheta(document, QStringLiteral("CIF Furnizor"), cifPanou), 0, 3);
    // font() gives the label's current font; a copy is made bold and set back, so family and size
    // stay as they were.
    QFont gros = denFurnizLL->font();
    gros.setBold(true);
    denFurnizLL->setFont(gros);
    gd->addWidget(denFurnizLL, 0, 4, 1, 2, Qt::AlignBottom);
    gd->addWidget(cuEticheta(document, QStringLiteral("Descriere document livrare"), descrDocLivEB), 1, 0, 1, 2);
    gd->addWidget(cuEticheta(document, QStringLiteral("Moneda facturii"), monedaDBLCB), 1, 2);
    auto *curs = new QHBoxLayout;
    curs->addWidget(cursSchimbLL);
    curs->addWidget(cursSchimbEB);
    curs->addWidget(cursSchimb2LL);
    curs->addWidget(nirInValutaCB);
    curs->addStretch();
    gd->addLayout(curs, 1, 3, 1, 3, Qt::AlignBottom);
    gd->addWidget(cuEticheta(document, QStringLiteral("Valoare fara TVA"), valfaratvaEB), 2, 0);
    gd->addWidget(cuEticheta(document, QStringLiteral("ValoareTVA"), tvaEB), 2, 1);
    gd->addWidget(cuEticheta(document, QStringLiteral("TOTAL Valoare"), totalEB), 2, 2);
    gd->addWidget(tvaLaIncasareCB, 2, 3, Qt::AlignBottom);
    // Column 5 absorbs the spare width, which keeps the fields together on the left. The supplier
    // name spans columns 4 and 5, so a long name can use that room.
    gd->setColumnStretch(5, 1);
    // The stretch factor gives the document box the extra width when the window grows, while the
    // note header next to it keeps its size.
    sus->addWidget(document, 1);
    Image1 = buton("Image1", QString());
    Image1->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    // A flat button draws no frame, so it looks like a plain icon but still takes clicks.
    Image1->setFlat(true);
    sus->addWidget(Image1, 0, Qt::AlignTop);

    // Payment of the supplier document.
    auto *plata = controale::numit(new QGroupBox(QStringLiteral("Informatii privind plata facturii"), this), "Panel2");
    Panel2 = plata;
    auto *gp = new QGridLayout(plata);
    modPlataDBLCB = lista("modPlataDBLCB", 130);
    preiaDocPlataCB = bifa("preiaDocPlataCB", QStringLiteral("Preia documentul de plata"));
    infoModPlataEB = camp("infoModPlataEB", 100);
    dataPlataEB = camp("dataPlataEB", 90);
    valPlatitaEB = camp("valPlatitaEB", 100);
    scadentZileEB = camp("scadentZileEB", 60);
    scadentDataEB = camp("scadentDataEB", 90);
    // Users cannot type the due date; only code can write it. The number of days beside it stays
    // editable.
    scadentDataEB->setReadOnly(true);
    gp->addWidget(cuEticheta(plata, QStringLiteral("Modalitatea de plata"), modPlataDBLCB), 0, 0);
    gp->addWidget(preiaDocPlataCB, 0, 1);
    // The payment document, shown while "Preia documentul de plata" is ticked.
    Panel8 = controale::numit(new QWidget(plata), "Panel8");
    auto *h8 = new QHBoxLayout(Panel8);
    h8->setContentsMargins(0, 0, 0, 0);
    h8->addWidget(cuEticheta(Panel8, QString(), infoModPlataEB, &infoModPlataLL));
    // Labels made by cuEticheta have no object name, unlike the controls made through
    // controale::numit, so these get theirs by hand. This can only happen after the call that
    // fills the pointer.
    infoModPlataLL->setObjectName(QStringLiteral("infoModPlataLL"));
    infoModPlataLL->setText(QStringLiteral("Nr.documentPlata"));
    h8->addWidget(cuEticheta(Panel8, QStringLiteral("Din data"), dataPlataEB, &dataPlataLL));
    dataPlataLL->setObjectName(QStringLiteral("dataPlataLL"));
    h8->addWidget(cuEticheta(Panel8, QStringLiteral("Valoarea platita"), valPlatitaEB, &valPlatitaLL));
    valPlatitaLL->setObjectName(QStringLiteral("valPlatitaLL"));
    // The three boxes and their captions now live inside Panel8, so this one call hides them
    // together. The due date fields are placed outside it and do not follow its visibility.
    Panel8->setVisible(false);
    gp->addWidget(Panel8, 0, 2);
    gp->addWidget(cuEticheta(plata, QStringLiteral("Scadent nr. zile"), scadentZileEB, &scadentZileLL), 0, 3);
    gp->addWidget(cuEticheta(plata, QStringLiteral("Scadent la data"), scadentDataEB, &scadentDataLL), 0, 4);
    gp->setColumnStretch(5, 1);
    // The whole payment group starts hidden. Showing it later does not bring Panel8 back, because
    // that panel was hidden explicitly on its own.
    plata->setVisible(false);

    // Delegate and transport (stored with the supplier document).
    numeDelegEB = camp("numeDelegEB", 160);
    serieBuletinEB = camp("serieBuletinEB", 40);
    nrBuletinEB = camp("nrBuletinEB", 80);
    transportLCB = lista("transportLCB", 90);
    nrTranspEB = camp("nrTranspEB", 90);
    // These limits cut text set from code as well as typed text: a seven-character value put in
    // nrBuletinEB keeps its first six.
    numeDelegEB->setMaxLength(30);
    serieBuletinEB->setMaxLength(2);
    nrBuletinEB->setMaxLength(6);
    nrTranspEB->setMaxLength(15);
    delegBB = buton("delegBB", QStringLiteral("Delegat"));
    auto *delegat = new QHBoxLayout;
    delegat->setSpacing(2);
    delegat->setContentsMargins(0, 0, 0, 0);
    delegat->addWidget(delegBB);
    delegat->addWidget(numeDelegEB, 1);
    // The delegate row goes into the last row of the supplier document grid, so its panel is
    // created under that box.
    auto *delegatPanou = new QWidget(document);
    delegatPanou->setLayout(delegat);
    gd->addWidget(cuEticheta(document, QStringLiteral("Delegat"), delegatPanou), 3, 0);
    gd->addWidget(cuEticheta(document, QStringLiteral("BI/CI Seria"), serieBuletinEB), 3, 1);
    gd->addWidget(cuEticheta(document, QStringLiteral("Nr."), nrBuletinEB), 3, 2);
    gd->addWidget(cuEticheta(document, QStringLiteral("Transport"), transportLCB), 3, 3);
    gd->addWidget(cuEticheta(document, QStringLiteral("Nr."), nrTranspEB), 3, 4);
    // Attached only now, after the header row is fully built. These two calls fix positions 0 and
    // 1 in the window's layout, which the transport panel insertion further down relies on.
    radacina->addLayout(sus);
    radacina->addWidget(plata);

    // Line entry.
    auto *linii = controale::numit(new QGroupBox(QStringLiteral("Produse receptionate"), this), "Panel3");
    auto *gl = new QGridLayout(linii);
    gl->setHorizontalSpacing(4);
    codEB = camp("codEB", 90);
    denEB = camp("denEB");
    denEB->setMinimumWidth(200);
    umLCB = lista("umLCB", 60);
    cant1EB = camp("cant1EB", 70);
    cant2EB = camp("cant2EB", 70);
    pret1EB = camp("pret1EB", 80);
    totalFaraTVAFurnizEB = camp("totalFaraTVAFurnizEB", 90);
    tva1EB = camp("tva1EB", 40);
    pret2EB = camp("pret2EB", 80);
    tva2EB = camp("tva2EB", 40);
    // Radio buttons exclude each other only among siblings. Both go into the same row below and so
    // end up with the same parent; placed in different panels, they could both be checked at once.
    cuTvaRB = controale::numit(new QRadioButton(QStringLiteral("cu TVA"), this), "cuTvaRB");
    faraTvaRB = controale::numit(new QRadioButton(QStringLiteral("fara TVA"), this), "faraTvaRB");
    // A new line starts with the reception price taken as without VAT, so one of the two buttons
    // is checked from the beginning.
    faraTvaRB->setChecked(true);
    adaosEB = camp("adaosEB", 60);
    pretValutaFEB = camp("pretValutaFEB", 70);
    pretValutaREB = camp("pretValutaREB", 70);
    // From here to stornoLL the controls carry the state of the line being entered rather than
    // something to type. An empty idreperEB means the line has no catalogue product, which is how
    // the catalogue price and price-change code read it.
    idreperEB = camp("idreperEB");
    idgestEB = camp("idgestEB");
    pozEB = camp("pozEB");
    idrepernirStornoEB = camp("idrepernirStornoEB");
    stornoEB = camp("stornoEB");
    stornoLL = eticheta("stornoLL", QStringLiteral("STORNO"));
    // None of these is put in a layout, so hiding them is what keeps them off the window.
    for (QWidget *w : {static_cast<QWidget *>(idreperEB), static_cast<QWidget *>(idgestEB),
                       static_cast<QWidget *>(pozEB), static_cast<QWidget *>(idrepernirStornoEB),
                       static_cast<QWidget *>(stornoEB), static_cast<QWidget *>(stornoLL)})
        w->setVisible(false);
    lotEB = camp("lotEB", 80);
    lotCB = bifa("lotCB", QStringLiteral("in denumire"));
    dataExpirareEB = camp("dataExpirareEB", 80);
    dataExpirareCB = bifa("dataExpirareCB", QStringLiteral("in denumire"));
    locatieDBLCB = lista("locatieDBLCB", 104);
    grupaProdusDBLCB = lista("grupaProdusDBLCB", 104);
    pretNomenclatorLL = eticheta("pretNomenclatorLL", QStringLiteral("Pret Nomenclator"));
    pretNomenclatorEB = camp("pretNomenclatorEB", 80);
    // Display only: afiseazaPretNomenclator writes the price, and changes go through the separate
    // price window. The box can still take focus and key presses.
    pretNomenclatorEB->setReadOnly(true);
    monedaNomenclatorEB = camp("monedaNomenclatorEB", 40);
    monedaNomenclatorEB->setReadOnly(true);
    // The caption, price and currency are shown and hidden as a group. They appear once
    // afiseazaPretNomenclator has looked up a price for a product and a warehouse.
    for (QWidget *w : {static_cast<QWidget *>(pretNomenclatorLL), static_cast<QWidget *>(pretNomenclatorEB),
                       static_cast<QWidget *>(monedaNomenclatorEB)})
        w->setVisible(false);
    // Starts unticked, and completeazaDenumireDinNomenclator returns at once while it is, so a
    // typed name is left alone until the user asks for completion.
    completeazaAutomatDenumireaCB =
        bifa("completeazaAutomatDenumireaCB", QStringLiteral("Completeaza denumirea din nomenclator"));
    codAlternativReperEB = camp("codAlternativReperEB", 90);
    codAlternativReperEB->setVisible(false);
    transportUnitarEB = camp("transportUnitarEB");
    transportTotalEB = camp("transportTotalEB");
    // Both boxes do get grid cells below, but hidden widgets take no width there until they are
    // shown.
    transportUnitarEB->setVisible(false);
    transportTotalEB->setVisible(false);
    salveazaProdusCB = bifa("salveazaProdusCB", QStringLiteral("Salveaza produs in gestiunea curenta"));
    // Ticked at the start, so saving the product into the current warehouse is the default and the
    // user has to opt out.
    salveazaProdusCB->setChecked(true);
    actualizeazaPretCB = bifa("actualizeazaPretCB", QStringLiteral("Actualizeaza pret in nomenclator"));
    actualizeazaPretCB->setVisible(false);
    afiseazaCodProdusCB = bifa("afiseazaCodProdusCB", QStringLiteral("Afiseaza cod produs in NIR"));
    adaugProdBB = buton("adaugProdBB", QStringLiteral("Adauga pozitie in NIR"));
    alegeMaterBB = buton("alegeMaterBB", QStringLiteral("..."));
    alegeMaterBB->setToolTip(QStringLiteral("Adauga/Selecteaza produs din nomenclator"));

    // The counter numbers the columns as widgets are added, so inserting a field shifts the ones
    // after it without renumbering. The first row fills columns 0 to 9.
    int c = 0;
    gl->addWidget(cuEticheta(linii, QStringLiteral("Cod produs"), codEB, &codLL), 0, c++);
    gl->addWidget(cuEticheta(linii, QStringLiteral("Denumire produs"), denEB), 0, c++);
    gl->addWidget(alegeMaterBB, 0, c++, Qt::AlignBottom);
    gl->addWidget(cuEticheta(linii, QStringLiteral("UM"), umLCB), 0, c++);
    {
        // Built by hand because it has a second label beside the box, which cuEticheta cannot
        // produce. Both labels are kept as members so they can be shown or hidden along with the
        // box.
        auto *valuta = new QWidget(linii);
        auto *lv = new QVBoxLayout(valuta);
        lv->setContentsMargins(0, 0, 0, 0);
        lv->setSpacing(1);
        pretValuta1LL = eticheta("pretValuta1LL", QStringLiteral("Pret in valuta"));
        pretValuta2LL = eticheta("pretValuta2LL", QStringLiteral("Furnizor"));
        auto *rand = new QHBoxLayout;
        rand->addWidget(pretValuta2LL);
        rand->addWidget(pretValutaFEB);
        lv->addWidget(pretValuta1LL);
        lv->addLayout(rand);
        gl->addWidget(valuta, 0, c++);
    }
    gl->addWidget(cuEticheta(linii, QStringLiteral("Cant(furniz)"), cant1EB), 0, c++);
    gl->addWidget(cuEticheta(linii, QStringLiteral("Cant(recep)"), cant2EB), 0, c++);
    gl->addWidget(cuEticheta(linii, QStringLiteral("Pret furniz. fTVA"), pret1EB), 0, c++);
    gl->addWidget(cuEticheta(linii, QStringLiteral("Total furniz. fTVA"), totalFaraTVAFurnizEB), 0, c++);
    gl->addWidget(cuEticheta(linii, QStringLiteral("TVA%"), tva1EB), 0, c++);
    // Column 1 holds the product name and takes the spare width. The number is fixed, so putting a
    // field before the name above means changing it here too.
    gl->setColumnStretch(1, 1);
    // The second row starts again at column 0 and shares its column widths with the first, so its
    // fields line up under unrelated ones.
    c = 0;
    gl->addWidget(cuEticheta(linii, QStringLiteral("Recep."), pretValutaREB, &pretValuta3LL), 1, c++);
    gl->addWidget(cuEticheta(linii, QStringLiteral("Pret la receptie RON"), pret2EB, &Label10), 1, c++);
    auto *tvaRecep = new QHBoxLayout;
    tvaRecep->addWidget(cuTvaRB);
    tvaRecep->addWidget(faraTvaRB);
    // The pair of radio buttons covers columns 2 and 3. The increment here moves past only one of
    // them, so the extra one below skips the other and the reception VAT rate lands in column 4.
    gl->addLayout(tvaRecep, 1, c++, 1, 2);
    c++;
    gl->addWidget(cuEticheta(linii, QStringLiteral("TVA% recep."), tva2EB), 1, c++);
    gl->addWidget(cuEticheta(linii, QStringLiteral("Adaos %"), adaosEB), 1, c++);
    gl->addWidget(cuEticheta(linii, QStringLiteral("Lot"), lotEB, &lotLL), 1, c++);
    gl->addWidget(lotCB, 1, c++, Qt::AlignBottom);
    gl->addWidget(cuEticheta(linii, QStringLiteral("Locatie"), locatieDBLCB, &locatieLL), 1, c++);
    gl->addWidget(cuEticheta(linii, QStringLiteral("Grupa (categ.)"), grupaProdusDBLCB, &grupaProdusLL), 1, c++);
    gl->addWidget(cuEticheta(linii, QStringLiteral("Data expirare"), dataExpirareEB, &dataExpirareLL), 1, c++);
    gl->addWidget(dataExpirareCB, 1, c++, Qt::AlignBottom);
    {
        auto *pretCatalog = new QHBoxLayout;
        pretCatalog->addWidget(pretNomenclatorLL);
        pretCatalog->addWidget(pretNomenclatorEB);
        pretCatalog->addWidget(monedaNomenclatorEB);
        gl->addLayout(pretCatalog, 1, c++, Qt::AlignBottom);
    }
    // Has to run before the next line, which places repartizeazaCheltuieliTransportPanel. That
    // panel is not created in this method, and neither is panelDiscount, used a little further
    // down.
    construiestePanouTransport(this);
    // The position is computed from the payment group: that group is at index 1, so the panel goes
    // in at 2, directly under it. The line area and the bottom row are added later and follow it.
    radacina->insertWidget(radacina->indexOf(plata) + 1, repartizeazaCheltuieliTransportPanel);
    gl->addWidget(transportUnitarEB, 1, c++, Qt::AlignBottom);
    gl->addWidget(transportTotalEB, 1, c++, Qt::AlignBottom);
    auto *butoane = new QHBoxLayout;
    butoane->addWidget(panelDiscount);
    butoane->addWidget(repartizeazaBB);
    butoane->addWidget(salveazaProdusCB);
    butoane->addWidget(actualizeazaPretCB);
    butoane->addWidget(afiseazaCodProdusCB);
    butoane->addWidget(completeazaAutomatDenumireaCB);
    butoane->addWidget(codAlternativReperEB);
    butoane->addStretch();
    butoane->addWidget(adaugProdBB);
    // The button row spans ten columns, the same 0 to 9 that the first row uses. The second row
    // runs on to column 14.
    gl->addLayout(butoane, 2, 0, 1, 10);

    ListView1 = controale::numit(new platform::ui::ListView(this), "ListView1");
    // Captions and widths are two parallel lists of 38 entries, matched by position, so a column
    // must be added or removed in both. A width of 0 keeps a value with the line without giving it
    // room: idreper, at index 13, is one. Among the later columns only Salveaza, Lot and Expirare
    // have a width. Moving a column changes its index for code that addresses cells by number.
    ListView1->setColumns({QStringLiteral("Cod"),
                           QStringLiteral("Denumire produs"),
                           QStringLiteral("UM"),
                           QStringLiteral("Cant(furniz)"),
                           QStringLiteral("Cant(recep)"),
                           QStringLiteral("Pret fTVA(furniz)"),
                           QStringLiteral("tva(frnz)"),
                           QStringLiteral("Pret fTVA(recep)"),
                           QStringLiteral("tva(rcp)"),
                           QStringLiteral("Pret cuTVA(recep)"),
                           QStringLiteral("Adaos%"),
                           QStringLiteral("AdaosTotal"),
                           QStringLiteral("PretValutaFurnizor"),
                           QStringLiteral("idreper"),
                           QStringLiteral("cufaraTVA"),
                           QStringLiteral("Poz"),
                           QStringLiteral("idgest"),
                           QStringLiteral("Salveaza"),
                           QStringLiteral("Afiseazacodprodusinnir"),
                           QStringLiteral("idrepernirstorno"),
                           QStringLiteral("Storno"),
                           QStringLiteral("tvareceptotal"),
                           QStringLiteral("valrecepftva"),
                           QStringLiteral("valrecepcutva"),
                           QStringLiteral("totfaratvafurniz"),
                           QStringLiteral("PretValutaReceptie"),
                           QStringLiteral("Lot"),
                           QStringLiteral("lotindenumire"),
                           QStringLiteral("Locatie"),
                           QStringLiteral("idlocgestiune"),
                           QStringLiteral("Grupa"),
                           QStringLiteral("idgrupaprodus"),
                           QStringLiteral("Expirare"),
                           QStringLiteral("dataexpirareindenumire"),
                           QStringLiteral("Transport UNITAR FTV inclus"),
                           QStringLiteral("Transport TOTAL FTVA inclus"),
                           QStringLiteral("DinNIRVechi"),
                           QStringLiteral("CodAlternativ")},
                          {60, 220, 40, 75, 75, 95, 55, 95, 55, 95, 55, 80, 0, 0,  0, 0, 0, 60, 0,
                           0,  0,   0,  0,  0,  0,  0,  60, 0,  0,  0,  0,  0, 70, 0, 0, 0, 0,  0});
    auto *totaluri = new QHBoxLayout;
    // The three totals start empty and are kept as members so they can be filled later; their
    // fixed captions are anonymous labels.
    totalFurnizLL = eticheta("totalFurnizLL", QString());
    totalTVAFurnizLL = eticheta("totalTVAFurnizLL", QString());
    totalAdaosLL = eticheta("totalAdaosLL", QString());
    totaluri->addWidget(new QLabel(QStringLiteral("Total la furnizor (cu TVA)"), this));
    totaluri->addWidget(totalFurnizLL);
    totaluri->addSpacing(12);
    totaluri->addWidget(new QLabel(QStringLiteral("TVA"), this));
    totaluri->addWidget(totalTVAFurnizLL);
    totaluri->addSpacing(12);
    totaluri->addWidget(new QLabel(QStringLiteral("Total adaos comercial NIR (fara TVA)"), this));
    totaluri->addWidget(totalAdaosLL);
    totaluri->addStretch();
    BitBtn4 = buton("BitBtn4", QString());
    BitBtn4->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    BitBtn4->setToolTip(QStringLiteral("Exporta in fisier EXCEL lista"));
    totaluri->addWidget(BitBtn4);
    // The list gets the stretch inside this column, and the column gets it inside the window. Both
    // are needed for the list to take the extra height when the window is enlarged.
    auto *vl = new QVBoxLayout;
    vl->addWidget(linii);
    vl->addWidget(ListView1, 1);
    vl->addLayout(totaluri);
    radacina->addLayout(vl, 1);

    // Observations and buttons.
    auto *jos = controale::numit(new QWidget(this), "Panel10");
    auto *hj = new QHBoxLayout(jos);
    hj->setContentsMargins(0, 0, 0, 0);
    obsMM = controale::numit(new QPlainTextEdit(this), "obsMM");
    // The cap keeps the notes box to a few lines, so the height goes to the product list; longer
    // notes scroll.
    obsMM->setMaximumHeight(54);
    hj->addWidget(cuEticheta(jos, QStringLiteral("   Observatii ( comisia de receptie, etc.)"), obsMM), 1);
    auto *optiuni = new QVBoxLayout;
    maiMulteCB = bifa("maiMulteCB", QStringLiteral("Restrange reperele in NIR"));
    pastreazaFurnizorulCB = bifa("pastreazaFurnizorulCB", QStringLiteral("Pastreaza furnizorul"));
    actualizeazaPreturiImportCB
        = bifa("actualizeazaPreturiImportCB", QStringLiteral("La import actualizeaza toate preturile in NOMENCLATOR"));
    // Left out of the options column and of every other layout here, so it must remain hidden
    // unless it is placed first.
    actualizeazaPreturiImportCB->setVisible(false);
    optiuni->addWidget(maiMulteCB);
    optiuni->addWidget(pastreazaFurnizorulCB);
    hj->addLayout(optiuni);
    ok1CB = bifa("ok1CB", QStringLiteral("NIR corect"));
    iesireBB = buton("iesireBB", QStringLiteral("IESIRE"));
    salveazaBB = buton("salveazaBB", QStringLiteral("SALVEAZA si genereaza NIR"));
    salveazaBB->setToolTip(QStringLiteral("Documentele salvate nu mai pot fi modificate"));
    // Saving is not offered when the window opens; the button keeps its place in the row and
    // appears there once shown. As its tooltip says, a saved document can no longer be changed,
    // while the preview button beside it is available from the start.
    salveazaBB->setVisible(false);
    vizualizBB = buton("vizualizBB", QStringLiteral("Vizualizare NIR NESALVAT"));
    hj->addWidget(vizualizBB);
    hj->addWidget(ok1CB);
    hj->addWidget(salveazaBB);
    hj->addWidget(iesireBB);
    radacina->addWidget(jos);
    resize(1340, 720);
}
