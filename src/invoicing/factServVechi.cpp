/*
 * Shows the issued invoices in a grid, with filters, a search by number and sorting by column. The
 * common SELECT is built once into sqlLista, and the filter run and the number search each append
 * their conditions to it, bind the parameters and reopen fsVechiQ, which feeds the grid. Each
 * keeps its finished text without an order, and modLista tells the sort by column which one to run
 * again (1 the search, 2 the filters). FormShow has to come first, because it builds sqlLista and
 * fills in the dates. The filter controls hold the state themselves: their handlers only trigger a
 * new run, which reads every control again.
 */
#include "invoicing/factServVechi.h"

#include "app/calendar.h"
#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "stock/evidentiereOptiuni.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QMenuBar>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// The grid's columns, in order: field, title, starting width (0 hidden at design).
struct ColoanaFactServVechi
{
    // The name of a field of fsVechiQ's result. DBGrid1TitleClick also looks it up there to find
    // the column to sort by.
    const char *camp;
    const char *titlu;
    int latime;
};

// The position in this array is the column number in the grid. The constants below and the column
// range in aplicaVizibilitateEchivalente count on it, so a column added or moved in front of those
// places means changing them too.
const ColoanaFactServVechi kColoaneFactServVechi[] = {
    {"zona", "Zona", 80},
    {"descrtipfact", "Tip", 70},
    {"nrfactura", "Nr. doc.", 80},
    {"denfactura", "Descriere factura", 140},
    {"datafactura", "Data doc.", 75},
    {"codfiscal", "CodFiscal", 90},
    {"denfirma", "Denumire firma", 180},
    {"total", "TOTAL", 80},
    {"v5", "Fara TVA", 80},
    {"v6", "TVA", 0},
    {"codvaluta", "Moneda", 0},
    {"codvalutaechivalent", "Echivalent", 0},
    {"totalron", "Total", 0},
    {"v7", "FaraTVA", 0},
    {"v8", "TVA", 0},
    {"nume", "Delegat", 90},
    {"nrtransp", "Transport", 80},
    {"denstatus", "STATUS", 90},
    {"acciza", "ACCIZA", 60},
    {"stvalaincasare", "TVA LA INCASARE", 60},
    {"username", "Utilizator", 80},
    {"agent", "Agent", 90},
    {"denfirmapunctlucru", "Firma Punct Lucru", 120},
    {"adrfirmapunctlucru", "Adresa Punct Lucru", 120},
    {"codjudetpunctlucru", "Judet Punct Lucru", 60},
    {"codtarapunctlucru", "Tara Punct Lucru", 60},
    {"descmodplata", "Mod Plata", 90},
    {"totalfaratva", "TotalFaraTVA", 80},
    {"totaltva", "TotalTVA", 80},
    {"totalcutvapozitie", "TotalCUTVA", 80},
    {"cotatvapozitie", "CotaTVA%", 60},
    {"datascadenta", "DataScadenta", 75},
    {"nrcomandaclient", "ComandaClient", 80},
    {"datacomandaclient", "DataComandaClient", 80},
    {"uit", "UIT ANAF", 90},
};
constexpr int kColoanaZona = 0;
// Counted from 0 in the array above; FormShow shows or hides the excise column through it.
constexpr int kColoanaAcciza = 18;

// Draws every cell of a row in the colours of its invoice.
class DelegatCulori : public QStyledItemDelegate
{
public:
    // The window is both the delegate's parent and the source of its colours, so the pointer stays
    // valid as long as the delegate lives.
    DelegatCulori(TfsVechiFM *fereastra) : QStyledItemDelegate(fereastra), w(fereastra) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base call comes first because it fills the option from the model, the background
        // included, and would overwrite colours set before it.
        QStyledItemDelegate::initStyleOption(option, index);
        const TfsVechiFM::CuloriRand c = w->DBGrid1DrawColumnCell(index.row());
        // An invalid colour means the invoice asks for nothing special, and the cell keeps the
        // look of the grid.
        if (c.fundal.isValid())
            option->backgroundBrush = c.fundal;
        if (c.font.isValid()) {
            // Both palette roles are set, so the text of a selected row keeps the invoice's colour
            // too.
            option->palette.setColor(QPalette::Text, c.font);
            option->palette.setColor(QPalette::HighlightedText, c.font);
        }
    }

private:
    TfsVechiFM *w;
};

// Leaves out invoices linked to a document of type 'C'. An invoice with no linked document stays
// in the list: its iddoc is null, the inner query then returns no rows, and NOT IN over an empty
// set is true.
const QString kFaraChitante =
    QStringLiteral(" AND df.iddoc NOT IN (SELECT iddoc FROM doc AS d1 WHERE d1.tipdoc = 'C' AND df.iddoc = d1.iddoc) ");

// A text filter: the typed words match in order, anything between them.
QString potrivire(const QString &expresie, const QString &parametru)
{
    // The typed text travels only as a parameter, while the expression and the parameter's name
    // become part of the SQL. With the caller's percent signs "ion pop" is matched as "%ION%POP%".
    // Whoever adds this condition also has to set that parameter.
    return QStringLiteral(" AND UPPER(") + expresie + QStringLiteral(") LIKE REPLACE(UPPER(:") + parametru
           + QStringLiteral("), ' ', '%') ");
}

} // namespace

TfsVechiFM *fsVechiFM()
{
    return platform::ui::instance<TfsVechiFM>();
}

TfsVechiFM::TfsVechiFM(QWidget *parent) : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("fsVechiFM"));
    setWindowTitle(QStringLiteral("Lista Facturi fara avize ( Facturi Servicii, Facturi Proforme, etc.)"));
    platform::Database &db = principalFM()->facturareDB;
    // All four queries run on the main window's connection and are children of this window, which
    // deletes them.
    fsVechiQ = new platform::Query(db, this);
    coloaneQ = new platform::Query(db, this);
    statusIstoricQ = new platform::Query(db, this);
    docScanateQ = new platform::Query(db, this);

    auto *radacina = new QVBoxLayout(this);
    construiesteMeniurile();
    radacina->setMenuBar(MainMenu1);
    radacina->addWidget(construiestePanouFiltre());

    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid1->setDataset(fsVechiQ);
    // Three lists of the same length, one entry per column, because setColumns takes fields,
    // titles and widths apart.
    QStringList campuri, titluri;
    QList<int> latimi;
    for (const ColoanaFactServVechi &c : kColoaneFactServVechi) {
        campuri << QString::fromLatin1(c.camp);
        titluri << QString::fromLatin1(c.titlu);
        latimi << c.latime;
    }
    DBGrid1->setColumns(campuri, titluri, latimi);
    // A width of 0 marks a column that starts hidden; it is shown later only by code that also
    // gives it a width.
    for (int i = 0; i < campuri.size(); ++i)
        DBGrid1->setColumnHidden(i, latimi[i] == 0);
    DBGrid1->setItemDelegate(new DelegatCulori(this));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // PopupMenu1Popup runs before the menu opens. The point arrives relative to the grid's
    // viewport and has to be turned into a screen position for the menu.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        PopupMenu1Popup();
        PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p));
    });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { DBGrid1TitleClick(c); });
    connect(DBGrid1, &platform::ui::DbGrid::activated, this, [this] { DBGrid1DblClick(); });
    // A move to another row and a reopened query can both change the current invoice, so both
    // signals lead to the same handler.
    connect(fsVechiQ, &platform::Query::moved, this, [this] { fsVechiDSDataChange(); });
    connect(fsVechiQ, &platform::Query::reopened, this, [this] { fsVechiDSDataChange(); });
    radacina->addWidget(DBGrid1, 1);

    auto *jos = new QHBoxLayout;
    jos->addWidget(construiestePanouOptiuni(), 1);
    construiesteTaburiStatus();
    jos->addWidget(PageControl1, 1);
    PageControl1->setMaximumHeight(190);
    radacina->addLayout(jos);

    auto *butoane = new QHBoxLayout;
    // The button goes into the member passed by reference, so each call creates it, names it and
    // appends it to the row in one step.
    auto buton = [&](QPushButton *&b, const QString &nume, const QString &text) {
        b = new QPushButton(text, this);
        b->setObjectName(nume);
        butoane->addWidget(b);
    };
    // The postal list and the accounting exports are other windows' work:
    // their buttons are here and do nothing yet.
    buton(vizualizareFacturaBB, QStringLiteral("vizualizareFacturaBB"), QStringLiteral("Vizualizare Factura "));
    buton(borderouFacturiPostaRomanaBB, QStringLiteral("borderouFacturiPostaRomanaBB"),
          QStringLiteral("Borderou facturi"));
    buton(exportInCIELBB, QStringLiteral("exportInCIELBB"), QStringLiteral("Exporta in CIEL"));
    buton(exportInCIELXLSBB, QStringLiteral("exportInCIELXLSBB"), QStringLiteral("CIEL Excel"));
    for (QPushButton *b : {borderouFacturiPostaRomanaBB, exportInCIELBB, exportInCIELXLSBB})
        b->setEnabled(false);
    connect(vizualizareFacturaBB, &QPushButton::clicked, this, [this] { vizualizBBClick(); });
    butoane->addStretch();
    buton(iesireBB, QStringLiteral("iesireBB"), QStringLiteral("IESIRE"));
    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });
    radacina->addLayout(butoane);
    // Room for the list on a 1366x768 screen.
    resize(1340, 690);
}

TfsVechiFM::~TfsVechiFM() = default;

QWidget *TfsVechiFM::construiestePanouFiltre()
{
    auto *panou = new QWidget(this);
    auto *orizontal = new QHBoxLayout(panou);

    // The text filters in three columns of captions and boxes, so the list
    // keeps most of the window's height.
    auto *texte = new QGridLayout;
    texte->setVerticalSpacing(2);
    // Places are filled downwards, five to a column pair: place 7 gives row 2 and column 2 for the
    // caption, column 3 for the box. The thirteen boxes leave rows 3 and 4 of the last pair free
    // for the value and the client buttons below, so a further box would land on top of them.
    int pozitie = 0;
    auto aseaza = [&](QWidget *eticheta, QWidget *e) {
        const int rand = pozitie % 5;
        const int coloana = (pozitie / 5) * 2;
        texte->addWidget(eticheta, rand, coloana, Qt::AlignRight);
        texte->addWidget(e, rand, coloana + 1);
        texte->setColumnStretch(coloana + 1, 1);
        // Wide enough for a whole date in the current font, with 16 pixels for the frame and
        // margins.
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 16);
        ++pozitie;
    };
    auto camp = [&](QLineEdit *&e, const QString &nume, const QString &eticheta) {
        e = new QLineEdit(panou);
        e->setObjectName(nume);
        auto *l = new QLabel(eticheta, panou);
        l->setBuddy(e);
        aseaza(l, e);
    };
    // Short captions first, the long ones in the last column.
    camp(delaEB, QStringLiteral("delaEB"), QStringLiteral("De la data"));
    camp(panalaEB, QStringLiteral("panalaEB"), QStringLiteral("Pana la data"));
    camp(beneficiarEB, QStringLiteral("beneficiarEB"), QStringLiteral("La beneficiar"));
    camp(denProdusEB, QStringLiteral("denProdusEB"), QStringLiteral("Denumire produs"));
    camp(delegatEB, QStringLiteral("delegatEB"), QStringLiteral("Delegat"));
    camp(nrTransportEB, QStringLiteral("nrTransportEB"), QStringLiteral("Nr. transport"));
    camp(usernameEB, QStringLiteral("usernameEB"), QStringLiteral("Generat de user"));
    camp(agentEB, QStringLiteral("agentEB"), QStringLiteral("Agent"));
    camp(adresaEB, QStringLiteral("adresaEB"), QStringLiteral("Contin in adresa firmei"));
    // Built by hand instead of with camp() because its caption is kept in a member: box and
    // caption are shown and hidden together, depending on facturiLaAvizeCB.
    nrAvizEB = new QLineEdit(panou);
    nrAvizEB->setObjectName(QStringLiteral("nrAvizEB"));
    nrAvizLL = new QLabel(QStringLiteral("Factura la aviz numar"), panou);
    nrAvizLL->setBuddy(nrAvizEB);
    aseaza(nrAvizLL, nrAvizEB);
    camp(observatiiEB, QStringLiteral("observatiiEB"), QStringLiteral("Contin la observatii (sub lista de produse)"));
    camp(observatiibeneficiarEB, QStringLiteral("observatiibeneficiarEB"),
         QStringLiteral("Contin la observatii beneficiar (sub date beneficiar)"));
    camp(adresapunctlucruEB, QStringLiteral("adresapunctlucruEB"),
         QStringLiteral("Contin in adresa punct de lucru beneficiar"));
    orizontal->addLayout(texte, 3);

    // The dates come only from the calendar: a click or any key opens it.
    for (QLineEdit *data : {delaEB, panalaEB}) {
        data->installEventFilter(this);
        // The key is cleared before the calendar opens, so nothing typed reaches the box. The
        // pointer is captured by value because the handler outlives the loop.
        onKeyPress(data, [this, data](QChar &tasta) {
            tasta = QChar();
            alegeData(data);
        });
    }

    // The kinds in a column of their own; the value, the clients, "Afiseaza"
    // and the search by number under the text filters.
    auto *tipuri = new QVBoxLayout;
    tipuri->setSpacing(2);
    auto bifa = [&](QCheckBox *&c, const QString &nume, const QString &text) {
        c = new QCheckBox(text, panou);
        c->setObjectName(nume);
        tipuri->addWidget(c);
    };
    bifa(facturiFaraAvizeCB, QStringLiteral("facturiFaraAvizeCB"), QStringLiteral("Facturi fara avize"));
    bifa(facturiLaAvizeCB, QStringLiteral("facturiLaAvizeCB"), QStringLiteral("Facturi la avize"));
    bifa(facturiProformeCB, QStringLiteral("facturiProformeCB"), QStringLiteral("Facturi proforme"));
    bifa(oferteCB, QStringLiteral("oferteCB"), QStringLiteral("O F E R T E"));
    bifa(defalcatCB, QStringLiteral("defalcatCB"), QStringLiteral("Defalcat pe cote TVA"));
    bifa(neexportateEFacturaCB, QStringLiteral("neexportateEFacturaCB"),
         QStringLiteral("Doar facturile care nu au fost exportate pentru trimitere E-Factura"));
    // Connected to clicked, which only the user's action raises. Code that uses setChecked has to
    // call the handler itself, as FormShow does.
    connect(facturiFaraAvizeCB, &QCheckBox::clicked, this, [this] { facturiFaraAvizeCBClick(); });
    connect(facturiLaAvizeCB, &QCheckBox::clicked, this, [this] { facturiLaAvizeCBClick(); });
    connect(facturiProformeCB, &QCheckBox::clicked, this, [this] { facturiProformeCBClick(); });
    // Shares the handler of the proforma box: that handler only runs the list again, and the list
    // reads both boxes.
    connect(oferteCB, &QCheckBox::clicked, this, [this] { facturiProformeCBClick(); });
    connect(defalcatCB, &QCheckBox::clicked, this, [this] { defalcatCBClick(); });
    connect(neexportateEFacturaCB, &QCheckBox::clicked, this, [this] { faraStampilaCBClick(); });

    auto *valoare = new QHBoxLayout;
    valoare->addWidget(new QLabel(QStringLiteral("Valoare"), panou));
    semnCBX = new QComboBox(panou);
    semnCBX->setObjectName(QStringLiteral("semnCBX"));
    // The same five operators are listed in filtreazaListaFacturi, which accepts no others; the
    // first is the default in both places.
    semnCBX->addItems({QStringLiteral(">="), QStringLiteral(">"), QStringLiteral("="), QStringLiteral("<"),
                       QStringLiteral("<=")});
    valoare->addWidget(semnCBX);
    valoareBonEB = new QLineEdit(panou);
    valoareBonEB->setObjectName(QStringLiteral("valoareBonEB"));
    onKeyPress(valoareBonEB, [this](QChar &tasta) { valoareBonEBKeyPress(tasta); });
    valoare->addWidget(valoareBonEB);
    texte->addLayout(valoare, 3, 4, 1, 2);

    auto *clienti = new QHBoxLayout;
    auto radio = [&](QRadioButton *&r, const QString &nume, const QString &text) {
        r = new QRadioButton(text, panou);
        r->setObjectName(nume);
        clienti->addWidget(r);
    };
    // The three buttons have the same parent, so Qt lets only one be checked at a time. The last
    // one stands for no condition on the client.
    radio(pfRB, QStringLiteral("pfRB"), QStringLiteral("Persoane Fizice"));
    radio(pjRB, QStringLiteral("pjRB"), QStringLiteral("Persoane Juridice"));
    radio(RadioButton3, QStringLiteral("RadioButton3"), QStringLiteral("TOTI CLIENTII"));
    RadioButton3->setChecked(true);
    texte->addLayout(clienti, 4, 4, 1, 2);
    connect(pfRB, &QRadioButton::clicked, this, [this] { pfRBClick(); });
    connect(pjRB, &QRadioButton::clicked, this, [this] { pjRBClick(); });
    connect(RadioButton3, &QRadioButton::clicked, this, [this] { RadioButton3Click(); });

    BitBtn2 = new QPushButton(QStringLiteral("Afiseaza"), panou);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    texte->addWidget(BitBtn2, 5, 4, 1, 2);

    auto *cautare = new QGroupBox(QStringLiteral(" Numar Factura  "), panou);
    auto *lc = new QHBoxLayout(cautare);
    Edit1 = new QLineEdit(cautare);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->installEventFilter(this);
    onKeyPress(Edit1, [this](QChar &tasta) { Edit1KeyPress(tasta); });
    okBB = new QPushButton(QStringLiteral("Cauta factura"), cautare);
    okBB->setObjectName(QStringLiteral("okBB"));
    connect(okBB, &QPushButton::clicked, this, [this] { okBBClick(); });
    cautareExactaCB = new QCheckBox(QStringLiteral("Cautare exacta"), cautare);
    cautareExactaCB->setObjectName(QStringLiteral("cautareExactaCB"));
    // Exact search is the default, and okBBClick restores it after each search.
    cautareExactaCB->setChecked(true);
    cautareExactaCB->setToolTip(
        QStringLiteral("Cauta factura dupa seria si numarul exact asa cum este scris pe factura"));
    lc->addWidget(Edit1);
    lc->addWidget(okBB);
    lc->addWidget(cautareExactaCB);
    // Row 5 lies under the five rows of filters. The search spans the first two column pairs and
    // the "Afiseaza" button the third.
    texte->addWidget(cautare, 5, 0, 1, 4);
    tipuri->addStretch();
    orizontal->addLayout(tipuri);
    return panou;
}

bool TfsVechiFM::eventFilter(QObject *obiect, QEvent *eveniment)
{
    // Releases are not consumed: after the handler the event goes on to the base class and the
    // control still gets it.
    if (eveniment->type() == QEvent::MouseButtonRelease) {
        if (obiect == delaEB)
            delaEBClick();
        else if (obiect == panalaEB)
            panalaEBClick();
        else if (obiect == Label7)
            Label7Click();
        else if (obiect == culoareLL)
            culoareLLClick();
    } else if (eveniment->type() == QEvent::MouseButtonDblClick && obiect == Edit1) {
        Edit1DblClick();
        // Consumed, so the box does not also react to the double click by selecting a word.
        return true;
    }
    return platform::ui::Form::eventFilter(obiect, eveniment);
}

// --- Show, activation, closing ---

void TfsVechiFM::FormShow()
{
    // The options decide only whether these buttons are seen; the constructor has already disabled
    // them.
    borderouFacturiPostaRomanaBB->setVisible(principalFM()->optiune92 != 0);
    exportInCIELBB->setVisible(principalFM()->optiune96 != 0);
    exportInCIELXLSBB->setVisible(principalFM()->optiune96 != 0);
    tiparireInSerie = false;
    DBGrid1->setColumnHidden(kColoanaZona, !utilityFM()->existaFirmeCuZona());
    DBGrid1->setColumnWidth(kColoanaZona, 80);
    DBGrid1->setColumnHidden(kColoanaAcciza, principalFM()->optiune105 == 0);
    DBGrid1->setColumnWidth(kColoanaAcciza, 60);

    evidentiazaOptiuniBifate(this);
    // filtreazaListaFacturi refuses to run with no kind of invoice checked, so one is made sure of
    // here. setChecked raises no click, hence the direct call. On the first show the dates are
    // still blank, so BitBtn2Click returns before sqlLista is needed.
    if (!facturiFaraAvizeCB->isChecked()) {
        facturiFaraAvizeCB->setChecked(true);
        facturiFaraAvizeCBClick();
    }
    // One blank box resets both dates; when both are filled, the interval chosen earlier is kept.
    if (delaEB->text().trimmed().isEmpty() || panalaEB->text().trimmed().isEmpty()) {
        // The last 60 days up to the calendar's date: a register that opens
        // on today alone looks empty most of the time.
        const QDate azi = calendarFM()->citesteData();
        delaEB->setText(azi.addDays(-60).toString(QStringLiteral("dd.MM.yyyy")));
        panalaEB->setText(azi.toString(QStringLiteral("dd.MM.yyyy")));
    }

    // Set to 0 while the common SELECT is rebuilt; it becomes 2 just before the filtered list
    // runs, so that sorting then starts from sqlListaFiltrata.
    modLista = 0;
    // Built again at each show, because its text takes in the filter of types and series from
    // utilityFM() and the state of defalcatCB.
    construiesteSqlLista();
    fsVechiQ->close();
    fsVechiQ->setSql(sqlLista);
    Edit1->clear();
    Edit1->setFocus();
    // The state of the check box may be left from earlier, so the box for the delivery note number
    // is brought into line with it here too.
    nrAvizEB->setVisible(facturiLaAvizeCB->isChecked());
    nrAvizLL->setVisible(facturiLaAvizeCB->isChecked());

    modLista = 2;
    filtreazaListaFacturi();

    coloaneQ->close();
    // Takes the names of the columns of traducere, without the three listed ones. The query is
    // opened before limbaDBLCB reloads, and "romana" is chosen only after that.
    coloaneQ->setSql(QStringLiteral("select column_name ") + QStringLiteral("   from information_schema.columns ")
                     + QStringLiteral("where table_name='traducere' and column_name not in ( 'denraport', "
                                      "'dencamp', 'document')"));
    coloaneQ->open();
    limbaDBLCB->reload();
    limbaDBLCB->setKeyValue(QStringLiteral("romana"));
    const QString culoare = utilityFM()->citesteSetareAlta(1).trimmed();
    bool ok = false;
    const int valoare = culoare.toInt(&ok);
    // A stored number holds red in its lowest byte, then green, then blue: 255 is pure red and
    // 16711680 is pure blue. Any other text is taken as a colour name, and an empty one as black.
    culoareFactura = ok ? QColor::fromRgb(valoare & 0xFF, (valoare >> 8) & 0xFF, (valoare >> 16) & 0xFF)
                        : QColor(culoare.isEmpty() ? QStringLiteral("black") : culoare);
    // A name Qt does not know gives an invalid colour; black replaces it before the sample is
    // painted.
    if (!culoareFactura.isValid())
        culoareFactura = Qt::black;
    seteazaCuloareEsantion();
    // The main window is hidden last, once the list and the colour sample have been prepared.
    principalFM()->hide();
}

void TfsVechiFM::FormActivate()
{
    utilityFM()->inregistreazaFereastra(objectName(), QStringLiteral("Situatie facturi emise"), windowTitle(),
                                        isVisible() ? 1 : 0, QStringLiteral("factServVechi"));
    utilityFM()->verificaDreptFereastra(this);
}

void TfsVechiFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    fsVechiQ->close();
    coloaneQ->close();
    statusIstoricQ->close();
}

void TfsVechiFM::iesireBBClick()
{
    close();
}

// --- The list ---

void TfsVechiFM::construiesteSqlLista()
{
    // Builds the part that the filtered list and the number search share. The text stops inside
    // the WHERE clause, so both go on by appending conditions that begin with AND. It has to be
    // rebuilt whenever defalcatCB changes, because the columns and one join depend on it.
    const bool defalcat = defalcatCB->isChecked();
    // DISTINCT folds identical rows that the joins below may produce. Values that can have several
    // source rows, such as the agent, the last status or the client's order, come from subqueries
    // limited to one row, so they do not multiply the invoice. nusuntinmiscare counts the
    // document's lines with no row in miscare, and the grid colours rows by it.
    QString s = QStringLiteral(
        "SELECT DISTINCT fa.idfactura, fa.nrfactura, fa.serie, fa.nr, DATE_PART('YEAR', fa.datafactura) AS an, "
        "fa.tipdoc, tf.descrtipfact, CASE WHEN fa.ajunsa = 'A' THEN '** ANULATA **' ELSE fa.denfactura END AS "
        "denfactura, fa.ajunsa, fa.dataajuns, fa.datafactura, fa.datascadenta, fa.username, fa.codmodplata, "
        "fa.idemicontbanca, fa.codvaluta, fa.cota, fa.a5, fa.factchi, fa.idmodelfactura, fa.idtiptva, "
        "fa.tvalaincasare, CASE WHEN fa.tvalaincasare = 1 THEN 'X' ELSE '' END AS stvalaincasare, "
        "tot.v5, tot.v6, tot.total, tot.v7, tot.v8, tot.v7 + tot.v8 AS totalron, "
        "COALESCE(fa.codvalutaechivalent, '') AS codvalutaechivalent, "
        "d.iddoc, d.nrdoc, d.datadoc, d.stare, d.idang, d.datalivrare, d.oralivrare, d.afisnrregcodf, "
        "fa.idfirma, f.codfiscal, f.denfirma, f.adrfirma, f.contanalitic, f.adrfirmacorespondenta, z.zona, "
        "(SELECT a.nume || ' ' || a.prenume FROM firmaagent fag JOIN angajat a ON a.idang = fag.idang "
        "WHERE fag.idfirma = fa.idfirma ORDER BY fag.idfirmaagent LIMIT 1) AS agent, "
        "e.nrtransp, deleg.nume, "
        "(SELECT s.denstatus FROM statusdoc sd LEFT JOIN status s ON s.idstatus = sd.idstatus "
        "WHERE sd.idfactura = fa.idfactura ORDER BY sd.data DESC, sd.moment DESC LIMIT 1) AS denstatus, "
        "(SELECT ra.nrcomandaclient FROM repereaviz ra WHERE ra.iddoc = df.iddoc OR ra.idfactura = fa.idfactura "
        "ORDER BY ra.idreperaviz LIMIT 1) AS nrcomandaclient, "
        "(SELECT ra.datacomandaclient FROM repereaviz ra WHERE ra.iddoc = df.iddoc OR ra.idfactura = fa.idfactura "
        "ORDER BY ra.idreperaviz LIMIT 1) AS datacomandaclient, "
        "(SELECT SUM(ra.cantitate * ra.valacciza) FROM repereaviz ra WHERE ra.iddoc = d.iddoc) AS acciza, "
        "(SELECT COUNT(*) FROM repereaviz ra WHERE ra.iddoc = d.iddoc AND NOT EXISTS "
        "(SELECT 1 FROM miscare mi WHERE mi.idreperaviz = ra.idreperaviz)) AS nusuntinmiscare, "
        "fpl.*, fa.*, f.*, epc.edipaymentcode, epc.descredipaymentcodero, epc.descredipaymentcodeeng, m.*, t.*, "
        "(SELECT COUNT(*) FROM firmatvalaincasare ftv WHERE ftv.idfirma = fa.idfirma AND ftv.datastart <= "
        "fa.datafactura AND (ftv.dataend >= fa.datafactura OR ftv.dataend IS NULL)) AS tvalaincasare");
    // Adds the totals per VAT rate. Together with the join below, an invoice with two rows of
    // different rates in facturatotaluritva takes two rows in the list.
    if (defalcat)
        s += QStringLiteral(", ROUND(fttva.totalfaratva, 2) AS totalfaratva, ROUND(fttva.totaltva, 2) AS totaltva, "
                            "ROUND(fttva.totalfaratva + fttva.totaltva, 2) AS totalcutvapozitie, "
                            "fttva.cotatva AS cotatvapozitie");
    // The joins are left joins, so an invoice with no delegate, zone or payment method still
    // appears. The condition on d.tipdoc stands in the join and not in the WHERE: a linked
    // document of another type leaves the d columns null instead of dropping the invoice, which
    // the 'FM' invoices can rely on.
    s += QStringLiteral(
        ", d.* FROM factura AS fa "
        "LEFT JOIN doc_factura AS df ON df.idfactura = fa.idfactura "
        "LEFT JOIN doc AS d ON d.iddoc = df.iddoc AND (d.tipdoc LIKE 'F%' OR d.tipdoc = 'OF') "
        "LEFT JOIN modplata AS m ON m.codmodplata = fa.codmodplata "
        "LEFT JOIN firma AS f ON f.idfirma = fa.idfirma "
        "LEFT JOIN tara AS t ON t.codtara = f.codtara "
        "LEFT JOIN totaluri AS tot ON tot.idfactura = fa.idfactura "
        "LEFT JOIN expediere AS e ON e.idfactura = fa.idfactura "
        "LEFT JOIN delegat AS deleg ON deleg.iddelegat = e.iddelegat "
        "LEFT JOIN tipfactura AS tf ON fa.tipdoc = tf.tipfactura "
        "LEFT JOIN zona AS z ON z.idzona = f.idzona "
        "LEFT JOIN firmapunctlucru AS fpl ON fpl.idfirmapunctlucru = fa.idfirmapunctlucru "
        "LEFT JOIN edipaymentcodemodplata AS epcmp ON epcmp.codmodplata = fa.codmodplata "
        "LEFT JOIN edipaymentcode AS epc ON epc.edipaymentcode = epcmp.edipaymentcode ");
    if (defalcat)
        s += QStringLiteral("LEFT JOIN facturatotaluritva AS fttva ON fttva.idfactura = fa.idfactura ");
    // Only these two states are listed, 'A' being the one shown as cancelled. The WHERE is opened
    // here, which is why later additions can start with AND.
    s += QStringLiteral(" WHERE (fa.ajunsa='9' or fa.ajunsa='A') ");
    s += utilityFM()->construiesteFiltruTipuriSiSerii(QStringLiteral("d.tipdoc"), QStringLiteral("d.serie"));
    sqlLista = s;
}

QString TfsVechiFM::conditieTipuri(bool cuOferte) const
{
    // At least one kind that counts has to be checked; with none the result would be an empty pair
    // of brackets, which is not valid SQL. filtreazaListaFacturi makes sure of it before calling.
    QStringList conditii;
    if (facturiFaraAvizeCB->isChecked())
        conditii << QStringLiteral("(d.tipdoc='F' and fa.tipdoc='FS')");
    if (facturiProformeCB->isChecked())
        conditii << QStringLiteral("d.tipdoc='FP'");
    if (cuOferte && oferteCB->isChecked())
        conditii << QStringLiteral("d.tipdoc='OF'");
    if (facturiLaAvizeCB->isChecked())
        conditii << QStringLiteral("fa.tipdoc='FM'");
    // The brackets keep the alternatives together against the conditions joined with AND. With the
    // proforma and the delivery note boxes checked this gives " and (d.tipdoc='FP' OR
    // fa.tipdoc='FM' ) ".
    return QStringLiteral(" and (") + conditii.join(QStringLiteral(" OR ")) + QStringLiteral(" ) ");
}

void TfsVechiFM::filtreazaListaFacturi()
{
    // Returns before the query is closed, so the list shown so far stays on the screen behind the
    // warning.
    if (!facturiFaraAvizeCB->isChecked() && !facturiLaAvizeCB->isChecked() && !facturiProformeCB->isChecked()
        && !oferteCB->isChecked()) {
        platform::ui::warning(QStringLiteral("Bifati cel putin un tip de factura."));
        facturiFaraAvizeCB->setFocus();
        return;
    }
    fsVechiQ->close();
    // Drops the values of the previous run, which may belong to boxes now blank or to the search
    // by number.
    fsVechiQ->clearParams();
    QString s = sqlLista + conditieTipuri(true);

    struct Filtru
    {
        // One text filter: the box, the name of its parameter and the condition that uses exactly
        // that name. Condition and value are added together, so a blank box leaves neither a
        // condition nor a parameter behind.
        QLineEdit *camp;
        const char *parametru;
        QString conditie;
    };
    // The remarks for the buyer are read from the invoice for 'FM' and from the document for the
    // other kinds. The parameter appears twice under one name, so it is set once.
    const QString potrivireObsBen =
        QStringLiteral(" AND ((fa.tipdoc = 'FM' AND UPPER(fa.obsbeneficiar) LIKE REPLACE(UPPER(:pobsbeneficiar), "
                       "' ', '%')) OR ((d.tipdoc IN ('F', 'FP') OR fa.tipdoc = 'FS') AND UPPER(d.obsbeneficiar) "
                       "LIKE REPLACE(UPPER(:pobsbeneficiar), ' ', '%'))) ");
    // The product and agent filters use EXISTS, so an invoice with several matching lines or
    // agents is not repeated. The agent's condition has no REPLACE, so blanks typed there match
    // only blanks: the text must follow the form surname, one blank, first name.
    const Filtru filtre[] = {
        {beneficiarEB, "pdenfirma", potrivire(QStringLiteral("f.denfirma"), QStringLiteral("pdenfirma"))},
        {adresaEB, "padrfirma", potrivire(QStringLiteral("f.adrfirma"), QStringLiteral("padrfirma"))},
        {observatiiEB, "pobs", potrivire(QStringLiteral("d.obsnir"), QStringLiteral("pobs"))},
        {denProdusEB, "pdenprodus",
         QStringLiteral(" AND EXISTS (SELECT 1 FROM repereaviz ra WHERE (ra.iddoc = df.iddoc OR ra.idfactura = "
                        "fa.idfactura)")
             + potrivire(QStringLiteral("ra.denprodus"), QStringLiteral("pdenprodus")) + QStringLiteral(") ")},
        {delegatEB, "pdelegat", potrivire(QStringLiteral("deleg.nume"), QStringLiteral("pdelegat"))},
        {nrTransportEB, "pnrtransport", potrivire(QStringLiteral("e.nrtransp"), QStringLiteral("pnrtransport"))},
        {usernameEB, "pusername", potrivire(QStringLiteral("fa.username"), QStringLiteral("pusername"))},
        {agentEB, "pagent",
         QStringLiteral(" AND EXISTS (SELECT 1 FROM firmaagent fag JOIN angajat a ON a.idang = fag.idang WHERE "
                        "fag.idfirma = fa.idfirma AND UPPER(a.nume) || ' ' || UPPER(a.prenume) LIKE "
                        "UPPER(:pagent)) ")},
        {observatiibeneficiarEB, "pobsbeneficiar", potrivireObsBen},
        {adresapunctlucruEB, "padrpunctlucru",
         potrivire(QStringLiteral("fpl.adrfirmapunctlucru"), QStringLiteral("padrpunctlucru"))},
    };
    for (const Filtru &f : filtre) {
        const QString text = f.camp->text().trimmed();
        if (text.isEmpty())
            continue;
        s += f.conditie;
        // The percent signs at both ends make it a search for text contained anywhere in the
        // field.
        fsVechiQ->setParam(QString::fromLatin1(f.parametru), QString(QLatin1Char('%') + text + QLatin1Char('%')));
    }
    // The number counts only while the delivery note kind is checked. The box is hidden otherwise,
    // and text left in it must not narrow the list unseen.
    if (facturiLaAvizeCB->isChecked() && !nrAvizEB->text().trimmed().isEmpty()) {
        s += QStringLiteral(" AND EXISTS (SELECT 1 FROM doc_factura dfa JOIN doc da ON (da.iddoc = dfa.iddocaviz OR "
                            "da.iddoc = dfa.iddoc) WHERE dfa.idfactura = fa.idfactura AND da.tipdoc = 'AE'")
             + potrivire(QStringLiteral("da.nrdoc"), QStringLiteral("pnraviz")) + QStringLiteral(") ");
        fsVechiQ->setParam(QStringLiteral("pnraviz"), QString(QLatin1Char('%') + nrAvizEB->text().trimmed() + QLatin1Char('%')));
    }
    if (!valoareBonEB->text().isEmpty()) {
        static const QStringList semne = {QStringLiteral(">="), QStringLiteral(">"), QStringLiteral("="),
                                          QStringLiteral("<"), QStringLiteral("<=")};
        // The operator becomes part of the SQL text and cannot be a parameter, so it is taken only
        // from this list; anything else falls back to ">=".
        const QString semn = semne.contains(semnCBX->currentText()) ? semnCBX->currentText() : semne.first();
        bool ok = false;
        // Only a whole number passes; other text ends the run with an exception that names the
        // value. The query is already closed by then, so no list is open afterwards.
        const qlonglong valoare = valoareBonEB->text().trimmed().toLongLong(&ok);
        if (!ok)
            throw std::invalid_argument(
                QStringLiteral("'%1' is not a valid integer value").arg(valoareBonEB->text()).toStdString());
        s += QStringLiteral(" AND tot.total ") + semn + QStringLiteral(" :pvaloarebon ");
        fsVechiQ->setParam(QStringLiteral("pvaloarebon"), valoare);
    }
    // Clients are told apart by the shape of their codes. A 13 character code not starting with R
    // counts as an individual; a code starting with R, with a register number of at least 7
    // characters, counts as a company. A code starting with R with a shorter register number meets
    // neither condition and is listed only under all clients.
    if (pfRB->isChecked())
        s += QStringLiteral(" AND (LENGTH(f.codfiscal) > 11 OR LENGTH(f.codfiscal) < 5 OR LENGTH(TRIM(f.nrregcom)) < 7 "
                            "OR f.nrregcom IS NULL) AND SUBSTR(COALESCE(f.codfiscal, ''), 1, 1) <> 'R' ");
    else if (pjRB->isChecked())
        s += QStringLiteral(" AND ((LENGTH(f.codfiscal) >= 5 AND LENGTH(f.codfiscal) <= 11) OR SUBSTR(f.codfiscal, 1, "
                            "1) = 'R') AND LENGTH(TRIM(f.nrregcom)) >= 7 ");
    // Both ends belong to the interval, so the same date in both boxes lists that day.
    s += QStringLiteral(" and fa.datafactura >=:pdatastart and fa.datafactura <=:pdatafinal ");
    fsVechiQ->setParam(QStringLiteral("pdatastart"), utilityFM()->convertesteDataPentruSql(delaEB->text()));
    fsVechiQ->setParam(QStringLiteral("pdatafinal"), utilityFM()->convertesteDataPentruSql(panalaEB->text()));
    s += kFaraChitante;
    // An invoice counts as exported when anaf_efactura has its number together with the buyer's
    // fiscal code. Blanks are removed on both sides, so "AB 12" matches "AB12".
    if (neexportateEFacturaCB->isChecked())
        s += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM anaf_efactura ae WHERE "
                            "TRIM(REPLACE(ae.nr_factura, ' ', '')) = TRIM(REPLACE(fa.nrfactura, ' ', '')) AND "
                            "TRIM(REPLACE(ae.cif_beneficiar, ' ', '')) = TRIM(REPLACE(f.codfiscal, ' ', ''))) ");
    // Kept without an order, so that DBGrid1TitleClick can append its own. That run sets no
    // parameters, so it depends on the values set here staying in the query.
    sqlListaFiltrata = s;
    QString ordine = existaEchivalente ? QStringLiteral(" order by fa.codvaluta, fa.datafactura desc , fa.idfactura desc")
                                       : QStringLiteral(" order by fa.datafactura desc , fa.idfactura desc");
    // Keeps the rates of one invoice in ascending order. The field may be named only with this box
    // checked: otherwise its table is not joined, and with SELECT DISTINCT a sort expression also
    // has to be in the select list.
    if (defalcatCB->isChecked())
        ordine += QStringLiteral(" , fttva.cotatva");
    fsVechiQ->setSql(sqlListaFiltrata + ordine);
    fsVechiQ->open();
}

void TfsVechiFM::BitBtn2Click()
{
    // Without both dates nothing runs and no message appears. FormShow relies on this when it
    // calls a filter handler before the dates are filled.
    if (delaEB->text().trimmed().isEmpty() || panalaEB->text().trimmed().isEmpty())
        return;
    // Set before the run, so that sorting by a column starts from the filtered text and not from
    // an earlier search.
    modLista = 2;
    filtreazaListaFacturi();
    verificaEchivalente();
}

void TfsVechiFM::okBBClick()
{
    // The search stands apart from the filters: the dates, the kinds and the text boxes are not
    // applied, so an invoice is found whatever the list shows. Offers are not among the kinds
    // searched.
    modLista = 1;
    fsVechiQ->close();
    fsVechiQ->clearParams();
    QString s = sqlLista + QStringLiteral(" and ((d.tipdoc='F' and fa.tipdoc='FS') or d.tipdoc='FP' or fa.tipdoc='FM') ");
    const QString text = Edit1->text().trimmed().toUpper();
    // An empty box adds no condition, so the search then lists all invoices of these kinds.
    if (!text.isEmpty()) {
        if (cautareExactaCB->isChecked()) {
            s += QStringLiteral(" and upper(trim(fa.nrfactura)) = :pnrfactura ");
            // Compared in upper case and without outer blanks on both sides. Exact search for "12"
            // finds only "12", while the other branch also finds "F112".
            fsVechiQ->setParam(QStringLiteral("pnrfactura"), text);
        } else {
            s += QStringLiteral(" and upper(trim(fa.nrfactura)) like :pnrfactura ");
            fsVechiQ->setParam(QStringLiteral("pnrfactura"), QString(QLatin1Char('%') + text + QLatin1Char('%')));
        }
    }
    s += kFaraChitante;
    // Kept for DBGrid1TitleClick, again without an order; the parameter set above stays with the
    // query.
    sqlCautare = s;
    cautareExactaCB->setChecked(true);
    fsVechiQ->setSql(s);
    fsVechiQ->open();
    verificaEchivalente();
    DBGrid1->setFocus();
}

void TfsVechiFM::Edit1KeyPress(QChar &key)
{
    if (key == QLatin1Char('\r') || key == QLatin1Char('\n')) {
        // Clearing the key stops Enter from reaching the box after the search has run.
        key = QChar();
        okBBClick();
        return;
    }
    key = key.toUpper();
}

void TfsVechiFM::Edit1DblClick()
{
    Edit1->clear();
}

void TfsVechiFM::verificaEchivalente()
{
    // Starts from false, so a missing date hides the equivalent columns without asking the
    // database.
    existaEchivalente = false;
    if (!delaEB->text().trimmed().isEmpty() && !panalaEB->text().trimmed().isEmpty()) {
        platform::Query q(principalFM()->facturareDB);
        // Looks only at the dates and not at the other filters: one invoice in the interval with
        // v7 or v8 filled in is enough.
        q.setSql(QStringLiteral("SELECT COUNT(*) AS nr FROM totaluri tot JOIN factura fa ON fa.idfactura = tot.idfactura "
                                "WHERE (tot.v7 IS NOT NULL OR tot.v8 IS NOT NULL) AND fa.datafactura >= :pdatastart "
                                "AND fa.datafactura <= :pdatafinal"));
        q.setParam(QStringLiteral("pdatastart"), utilityFM()->convertesteDataPentruSql(delaEB->text()));
        q.setParam(QStringLiteral("pdatafinal"), utilityFM()->convertesteDataPentruSql(panalaEB->text()));
        q.open();
        existaEchivalente = q.field(QStringLiteral("nr")).asInteger() > 0;
    }
    aplicaVizibilitateEchivalente();
}

void TfsVechiFM::aplicaVizibilitateEchivalente()
{
    for (int c = 9; c <= 12; ++c) {
        DBGrid1->setColumnHidden(c, !existaEchivalente);
        // These columns have a starting width of 0 in kColoaneFactServVechi, so one that is shown
        // also needs a real width.
        if (existaEchivalente)
            DBGrid1->setColumnWidth(c, 55);
    }
}

bool TfsVechiFM::areIncasari(int idFactura)
{
    // COUNT returns one row even when the invoice has no payments, so the field can be read
    // without testing for an empty result.
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT COUNT(*) AS nr FROM factura_plati WHERE idfactura = :pidfactura"));
    q.setParam(QStringLiteral("pidfactura"), idFactura);
    q.open();
    return q.field(QStringLiteral("nr")).asInteger() > 0;
}

void TfsVechiFM::DBGrid1TitleClick(int coloana)
{
    // With a closed query there is nothing to sort, and a single row would look the same
    // afterwards.
    if (!fsVechiQ->isActive() || fsVechiQ->recordCount() == 1)
        return;
    if (coloana < 0 || coloana >= static_cast<int>(std::size(kColoaneFactServVechi)))
        return;
    // The column is named by its place in the select list, so that a name
    // that several joined tables share sorts by the one the grid shows.
    const int pozitie = fsVechiQ->fieldIndex(QString::fromLatin1(kColoaneFactServVechi[coloana].camp));
    // Some columns are in the result only at times, such as the totals per rate while defalcatCB
    // is checked; a title without a field is ignored.
    if (pozitie < 0)
        return;
    // Starts again from the saved text of whichever run filled the list, without its earlier
    // order, so sorts do not pile up.
    const QString baza = modLista == 1 ? sqlCautare : sqlListaFiltrata;
    if (baza.isEmpty())
        return;
    const QVariant cheie = fsVechiQ->isEmpty() ? QVariant() : fsVechiQ->field(QStringLiteral("idfactura")).value();
    fsVechiQ->close();
    // ORDER BY counts columns from 1 and fieldIndex from 0, hence the addition: nrfactura has
    // index 1 and is sorted with ORDER BY 2.
    fsVechiQ->setSql(baza + QStringLiteral(" ORDER BY ") + QString::number(pozitie + 1) + QStringLiteral(" ASC "));
    fsVechiQ->open();
    // Reopening loses the current row, so the invoice chosen before is looked up again by its id.
    if (cheie.isValid())
        fsVechiQ->locate(QStringLiteral("idfactura"), cheie);
}

TfsVechiFM::CuloriRand TfsVechiFM::DBGrid1DrawColumnCell(int rand) const
{
    CuloriRand c;
    // For a closed query or a row outside it both colours stay invalid, and DelegatCulori leaves
    // the cell as it is.
    if (!fsVechiQ->isActive() || rand < 0 || rand >= fsVechiQ->recordCount())
        return c;
    // Reads by row number, because painting covers rows other than the current one.
    auto camp = [&](const char *nume) { return fsVechiQ->fieldAt(rand, fsVechiQ->fieldIndex(QString::fromLatin1(nume))); };
    // The order of the tests is the priority of the font colour: cancelled turns black to red, and
    // idtiptva 5 turns either to magenta. The background set here stays in all those cases.
    if (camp("nusuntinmiscare").asInteger() > 0) {
        c.fundal = QColor(0xFF, 0xFF, 0xE1); // the info colour
        c.font = Qt::black;
    }
    if (camp("ajunsa").asString() == QLatin1String("A"))
        c.font = Qt::red;
    if (camp("idtiptva").asInteger() == 5)
        c.font = QColor(Qt::magenta);
    return c;
}

void TfsVechiFM::DBGrid1DblClick()
{
    // Reprinting the selected invoice belongs to the reprint window, which is
    // not part of this register yet.
}

void TfsVechiFM::reimprospateazaLista()
{
    // Runs the present SQL again with its present parameters and goes back to the same invoice, so
    // the filters, the search or the sort in force are kept.
    const QVariant cheie = fsVechiQ->isEmpty() ? QVariant() : fsVechiQ->field(QStringLiteral("idfactura")).value();
    fsVechiQ->close();
    fsVechiQ->open();
    if (cheie.isValid())
        fsVechiQ->locate(QStringLiteral("idfactura"), cheie);
}

// --- Date boxes and filter controls ---

void TfsVechiFM::alegeData(QLineEdit *camp)
{
    platform::ui::showModal(calendarFM());
    // The calendar's date is read however it was closed, since the result of the dialog is not
    // looked at. The list does not change until it is run again.
    camp->setText(calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy")));
}

void TfsVechiFM::delaEBClick()
{
    alegeData(delaEB);
}

void TfsVechiFM::panalaEBClick()
{
    alegeData(panalaEB);
}

// The common end of the filter handlers: marks the checked options and runs the list, which reads
// the controls itself, so no handler has to pass on what changed.
void TfsVechiFM::evidentiazaSiAfiseaza()
{
    evidentiazaOptiuniBifate(this);
    BitBtn2Click();
}

void TfsVechiFM::facturiFaraAvizeCBClick()
{
    evidentiazaSiAfiseaza();
}

void TfsVechiFM::facturiLaAvizeCBClick()
{
    // Only shows or hides the box. Its text is kept and applies again once the kind is checked, as
    // filtreazaListaFacturi ignores it in the meantime.
    nrAvizEB->setVisible(facturiLaAvizeCB->isChecked());
    nrAvizLL->setVisible(facturiLaAvizeCB->isChecked());
    evidentiazaSiAfiseaza();
}

void TfsVechiFM::facturiProformeCBClick()
{
    evidentiazaSiAfiseaza();
}

// The three client buttons have handlers with the same body; which group is meant is decided in
// filtreazaListaFacturi from the button that is checked.
void TfsVechiFM::RadioButton3Click()
{
    evidentiazaSiAfiseaza();
}

void TfsVechiFM::pjRBClick()
{
    evidentiazaSiAfiseaza();
}

void TfsVechiFM::pfRBClick()
{
    evidentiazaSiAfiseaza();
}

void TfsVechiFM::scrieAvizCBClick()
{
    evidentiazaSiAfiseaza();
}

// Connected to neexportateEFacturaCB, whose condition filtreazaListaFacturi adds.
void TfsVechiFM::faraStampilaCBClick()
{
    evidentiazaSiAfiseaza();
}

void TfsVechiFM::defalcatCBClick()
{
    // This option changes the columns and a join, not just a condition, so the common SELECT has
    // to be rebuilt before the list runs; without this step the old text would run with an order
    // by a table it does not join.
    construiesteSqlLista();
    evidentiazaSiAfiseaza();
}

void TfsVechiFM::valoareBonEBKeyPress(QChar &key)
{
    // Filters the keys as they are typed; the finished text is still checked by
    // filtreazaListaFacturi, which converts it to a number.
    utilityFM()->filtreazaTastaNumarIntreg(key);
}
