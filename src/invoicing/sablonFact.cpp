/*
 * Lets the user fit the invoice fields onto a pre-printed form and keep the result as a named
 * template. Each entry of kCampuri becomes a row in m_randuri that ties a clickable caption and
 * its x, y and width labels to a report component and a stored name. Those labels are the working
 * copy: they are filled from the chosen template or the report form, changed through the edit
 * boxes and "Seteaza", and read back by both preview and save. FormShow has to run first, since it
 * creates the private report form and opens the template list; FormClose releases both. The two
 * radio buttons decide whether an existing template is changed or a new one added, and
 * idSablonAles() turns that choice into an id.
 */
#include "invoicing/sablonFact.h"

#include "app/principal.h"
#include "common/tiparireSabloane.h"
#include "common/tiparireSigla.h"
#include "common/tiparireStil.h"
#include "common/utility.h"
#include "invoicing/facturaServTiparire.h"
#include "invoicing/rapFactServ2007.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/report/reportform.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>
#include <stdexcept>

using namespace platform::report;

TsablonFactFM *sablonFactFM()
{
    return platform::ui::instance<TsablonFactFM>();
}

namespace {

// Template values are read and added under this report name, so both sides must take it from here.
const QString kRaport = QStringLiteral("rapFactServ2007FM");

// VCL colour values of the labels (blue, green, red from the high byte down).
QColor culoare(int vcl)
{
    // The low byte is red. For example 11532532 is 0xAFF8F4, which gives red 244, green 248 and
    // blue 175.
    return QColor(vcl & 0xFF, (vcl >> 8) & 0xFF, (vcl >> 16) & 0xFF);
}

const int kXNeselectat = 11532532;
const int kXSelectat = 4714471;
const int kYNeselectat = 15654879;
const int kYSelectat = 13608357;
// The width label has one shade only, because selecting a field recolours just its caption, x and
// y.
const int kW = 12961221;

void coloreazaSablonFact(QLabel *l, const QColor &c)
{
    // Rows without a width have no w label, and reseteazaCulori() passes that null pointer on.
    if (!l)
        return;
    // A QLabel does not paint its palette background unless this is switched on.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, c);
    l->setPalette(p);
}

// The field table: number, field label, caption, component, stored name, width.
struct Definitie
{
    // Counts from 1, while m_randuri is indexed from 0: field 16 is m_randuri[15]. The special
    // cases in the code (19, 20 to 25, 28, 37, 38, 39) test this number, and the value labels are
    // named after it.
    int numar;
    const char *eticheta;
    const char *titlu;
    // Name used to find the component on the report form. Empty for the two rows that have nothing
    // to place.
    const char *componenta;
    // Name under which the values are stored. It can differ from the component: field 29 moves
    // biQRL but is stored as nbiQRL. An empty name makes the row inactive, see activ().
    const char *stocat;
    bool latime;
};

// The order matters: the constructor lays out the miniature invoice by index into this list, so an
// entry inserted in the middle would shift the cells after it into the wrong places.
const Definitie kCampuri[] = {
    {1, "emitentLL", "Denumire Emitent", "emitentQRL", "emitentQRL", false},
    {2, "emNrRegLL", "Nr Registrul Comertului", "emNrRegQRL", "emNrRegQRL", false},
    {3, "emAdrLL", "Adresa Emitent", "emAdrQRL", "emAdrQRL", false},
    {4, "emJudetLL", "Judet", "emJudetQRL", "emJudetQRL", false},
    {5, "emCifLL", "Cod Inregistrare Fiscala", "emCifQRL", "emCifQRL", false},
    {6, "emContLL", "Cod IBAN", "emContQRL", "emContQRL", false},
    {7, "emBancaLL", "Banca", "emBancaQRL", "emBancaQRL", false},
    {8, "emCsLL", "Capital social", "emCsQRL", "emCsQRL", false},
    {9, "cumparatorLL", "Denumire Beneficiar", "cumparatorQRL", "cumparatorQRL", true},
    {10, "nrregcomCLL", "Nr Registrul Comertului", "nrregcomQRL", "nrregcomQRL", false},
    {11, "sediuCLL", "Adresa Beneficiar", "sediuCQRL", "sediuCQRL", true},
    {12, "judetCLL", "Judet", "judetCQRL", "judetCQRL", false},
    {13, "codfiscalCLL", "Cod Inregistrare Fiscala", "codfiscalCQRL", "codfiscalCQRL", false},
    {14, "contCLL", "Cod IBAN", "contCQRL", "contCQRL", false},
    {15, "bancaCLL", "Banca", "bancaCQRL", "bancaCQRL", false},
    {16, "nrfactLL", "Nr. factura generat automat", "nrfactQRL", "nrfactQRL", false},
    {17, "dataLL", "Data factura", "dataQRL", "dataQRL", false},
    {18, "cotatvaLL", "CotaTVA", "QRLabel32", "QRLabel32", false},
    {19, "nrcrtLL", "Nr.crt.", "QRSysData1", "QRSysData1", false},
    {20, "denProdLL", "Denumire produs", "denprodQRE", "denprodQRE", true},
    {21, "umLL", "UM", "umQRE", "umQRE", false},
    {22, "cantLL", "Cantitate", "cantQRE", "cantQRE", false},
    {23, "pretLL", "Pret fara TVA", "pretQRE", "pretQRE", false},
    {24, "valLL", "Valoare", "valoareQRE", "valoareQRE", false},
    {25, "tvaLL", "ValoareTVA", "valtvaQRE", "valtvaQRE", false},
    {26, "modPlataLL", "Modalitate de plata", "modPlataQRL", "modPlataQRL", false},
    {27, "numeDelegLL", "Nume delegat", "numeDlgQRL", "numeDlgQRL", false},
    {28, "serieLL", "Serie", "", "", false},
    {29, "nrBiDelegLL", "Nr buletin Delegat", "biQRL", "nbiQRL", false},
    {30, "tipTranspLL", "Tip transport", "transpQRL", "transpQRL", false},
    {31, "nrTranspLL", "Nr. transport", "nrTranspQRL", "nrTranspQRL", false},
    {32, "tcol5LL", "Total col.5", "QRLabel57", "QRLabel57", false},
    {33, "tcol6LL", "Total col.6", "QRLabel58", "QRLabel58", false},
    {34, "totalLL", "Total", "QRLabel59", "QRLabel59", false},
    {35, "numeOpLL", "Numele persoanei care a intocmit factura", "intocmitQRL", "intocmitQRL", false},
    {36, "cnpOpLL", "CNP-ul persoanei care a intocmit factura", "cnpQRL", "cnpQRL", false},
    {37, "subsolLL", "Inaltime subsol (footer)", "QRBand5", "QRBand5", false},
    {38, "headerLL", "Inaltime header", "QRBand1", "QRBand1", false},
    {39, "topmarginLL", "Margine superioara/stanga", "", "", false},
};

// Inactive rows are 28 and 39. They take no part in loading, selecting, previewing or saving.
bool activ(const TsablonFactFM::Rand &r)
{
    return !r.numeStocat.isEmpty();
}

// A number in its shortest decimal form, with the program's separator.
QString numarScurt(double v)
{
    // Fifteen significant digits hide binary rounding noise, so 0.1 + 0.2 appears as 0.3. With a
    // decimal comma, 12.5 becomes "12,5".
    return QString::number(v, 'g', 15).replace(QLatin1Char('.'), platform::formatSettings().decimalSeparator);
}

// A value label's number cut toward zero.
int intregSablonFact(const QLabel *l)
{
    // Both signs move toward zero: 12.7 gives 12 and -3.9 gives -3.
    return int(std::trunc(utilityFM()->textInNumar(l->text())));
}

} // namespace

TsablonFactFM::TsablonFactFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("sablonFactFM"));
    setWindowTitle(QStringLiteral("Macheta pentru incadrarea datelor in formular tipizat de FACTURA"));

    // Owned by the form through its parent. It stays closed until deschideListaSabloane() opens
    // it.
    listaSabloaneQ = new platform::Query(principalFM()->facturareDB, this);
    listaSabloaneQ->setObjectName(QStringLiteral("listaSabloaneQ"));
    // Invoice templates only; names containing SIGLA are left out in any letter case, because the
    // name is compared in capitals.
    listaSabloaneQ->setSql(QStringLiteral("SELECT idsablon, denumiresablon FROM sablonraport WHERE tipdoc = 'F' "
                                          "AND upper(denumiresablon) NOT LIKE '%SIGLA%' ORDER BY denumiresablon"));

    auto *tot = new QVBoxLayout(this);

    // ---- top band: mode and template
    auto *panelSus = new QFrame(this);
    panelSus->setObjectName(QStringLiteral("panelSus"));
    auto *sus = new QHBoxLayout(panelSus);
    configRB = new QRadioButton(QStringLiteral("Configurez Sablonul :"), panelSus);
    configRB->setObjectName(QStringLiteral("configRB"));
    sablonDBLCB = new platform::ui::LookupCombo(panelSus);
    sablonDBLCB->setObjectName(QStringLiteral("sablonDBLCB"));
    // The key is the template id and the text its name. idSablonAles() relies on the key, while
    // the checks for a missing choice look at the text.
    sablonDBLCB->setDataset(listaSabloaneQ, QStringLiteral("idsablon"), QStringLiteral("denumiresablon"));
    sablonDBLCB->setMinimumWidth(220);
    sablNouRB = new QRadioButton(QStringLiteral("Sablon NOU :"), panelSus);
    sablNouRB->setObjectName(QStringLiteral("sablNouRB"));
    // Groups the name box and its caption so that modConfigurare() can show or hide them together.
    Panel3 = new QWidget(panelSus);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto *p3 = new QHBoxLayout(Panel3);
    p3->setContentsMargins(0, 0, 0, 0);
    Label21 = new QLabel(QStringLiteral("Denumire Sablon :"), Panel3);
    Label21->setObjectName(QStringLiteral("Label21"));
    denSablonEB = new QLineEdit(Panel3);
    denSablonEB->setObjectName(QStringLiteral("denSablonEB"));
    denSablonEB->setMinimumWidth(200);
    p3->addWidget(Label21);
    p3->addWidget(denSablonEB);
    sus->addWidget(configRB);
    sus->addWidget(sablonDBLCB);
    sus->addSpacing(24);
    sus->addWidget(sablNouRB);
    sus->addWidget(Panel3);
    sus->addStretch();
    tot->addWidget(panelSus);

    // ---- instructions
    Label12 = new QLabel(QStringLiteral("La inceput bifati 'Afiseaza(x,y)' pentru a vedea valorile curente. "), this);
    Label12->setObjectName(QStringLiteral("Label12"));
    Label9 = new QLabel(QStringLiteral("Pentru a modifica x, sau y, dati click pe denumirea campului, modificati, apoi "
                                       "apasati Seteaza. La sfarsit SALVATI noile setari."),
                        this);
    Label9->setObjectName(QStringLiteral("Label9"));
    Label2 = new QLabel(QStringLiteral("( Listati si suprapuneti cu tipizatul pentru verificarea incadrarii )"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    tot->addWidget(Label12);
    tot->addWidget(Label9);

    // ---- the miniature invoice and the editing block beside it
    auto *mijloc = new QHBoxLayout;
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Box);
    Panel1->setAutoFillBackground(true);
    {
        QPalette p = Panel1->palette();
        p.setColor(QPalette::Window, Qt::white);
        Panel1->setPalette(p);
    }
    Panel4 = new QFrame(Panel1);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFrameShape(QFrame::Box);
    // Has to come after Panel1, which becomes the parent of the labels, and before the celula()
    // calls below, which index m_randuri.
    construiesteRanduri();

    auto *factura = new QVBoxLayout(Panel1);
    auto axa = [this](const QString &text) {
        auto *l = new QLabel(text, Panel1);
        l->setStyleSheet(QStringLiteral("color: gray;"));
        return l;
    };
    // Header: issuer left, number and date in the middle, buyer right.
    auto *antet = new QGridLayout;
    antet->addWidget(axa(QStringLiteral("0 \u2192 X  (antet)  \u2193 Y")), 0, 0, 1, 3);
    // Grid row 0 holds the axis caption, so fields 1 to 8 go on rows 1 to 8.
    for (int i = 0; i < 8; ++i)
        antet->addWidget(celula(m_randuri[i]), i + 1, 0);
    // Fields 16 to 18 in the middle column: index 15 lands on row 15 - 14 = 1.
    for (int i = 15; i < 18; ++i)
        antet->addWidget(celula(m_randuri[i]), i - 14, 1);
    // Fields 9 to 15 in the right column: index 8 lands on row 8 - 7 = 1.
    for (int i = 8; i < 15; ++i)
        antet->addWidget(celula(m_randuri[i]), i - 7, 2);
    factura->addLayout(antet);
    // Lines.
    auto *linii = new QHBoxLayout(Panel4);
    // Fields 19 to 25, the columns of an invoice line. celula() makes them children of Panel1, and
    // adding them to this layout moves them into Panel4.
    for (int i = 18; i < 25; ++i)
        linii->addWidget(celula(m_randuri[i]));
    factura->addWidget(axa(QStringLiteral("0 \u2192 X  (linii)")));
    factura->addWidget(Panel4);
    // Footer.
    auto *subsol = new QGridLayout;
    subsol->addWidget(axa(QStringLiteral("0 \u2192 X  (subsol)  \u2193 Y")), 0, 0, 1, 3);
    // Indexes, not field numbers, in the order in which the footer is filled. Operator name and
    // CNP (34, 35) come before the totals (31 to 33) so that they end the second column.
    const int coloaneSubsol[] = {25, 26, 27, 28, 29, 30, 34, 35, 31, 32, 33};
    int k = 0;
    for (int i : coloaneSubsol) {
        // Fills downward, four cells to a column. The sixth entry has k = 5 and goes to row 1 + 5
        // % 4 = 2, column 5 / 4 = 1.
        subsol->addWidget(celula(m_randuri[i]), 1 + k % 4, k / 4);
        ++k;
    }
    factura->addLayout(subsol);
    auto *benzi = new QHBoxLayout;
    // Footer height, header height and margin. The labels of the margin row are hidden, so its
    // cell looks empty.
    for (int i = 36; i < 39; ++i)
        benzi->addWidget(celula(m_randuri[i]));
    benzi->addStretch();
    factura->addLayout(benzi);
    mijloc->addWidget(Panel1, 1);

    auto *editare = new QGridLayout;
    Label3 = new QLabel(QStringLiteral("PozitionareStanga"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label7 = new QLabel(QStringLiteral("(X)"), this);
    Label7->setObjectName(QStringLiteral("Label7"));
    xEB = new QLineEdit(this);
    xEB->setObjectName(QStringLiteral("xEB"));
    Label4 = new QLabel(QStringLiteral("PozitionareSus"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label8 = new QLabel(QStringLiteral("(Y)"), this);
    Label8->setObjectName(QStringLiteral("Label8"));
    yEB = new QLineEdit(this);
    yEB->setObjectName(QStringLiteral("yEB"));
    Label15 = new QLabel(QStringLiteral("Latime"), this);
    Label15->setObjectName(QStringLiteral("Label15"));
    Label16 = new QLabel(QStringLiteral("(W)"), this);
    Label16->setObjectName(QStringLiteral("Label16"));
    wEB = new QLineEdit(this);
    wEB->setObjectName(QStringLiteral("wEB"));
    // Never shown: it remembers the stored name of the selected field for okXYBBClick(). Empty
    // text means that no field is selected.
    denCampLL = new QLabel(this);
    denCampLL->setObjectName(QStringLiteral("denCampLL"));
    denCampLL->hide();
    okXYBB = new QPushButton(QStringLiteral("Seteaza"), this);
    okXYBB->setObjectName(QStringLiteral("okXYBB"));
    afisXYCB = new QCheckBox(QStringLiteral("Afiseaza (x,y)"), this);
    afisXYCB->setObjectName(QStringLiteral("afisXYCB"));
    vizualizareBB = new QPushButton(QStringLiteral("Vizualizare Factura DEMO"), this);
    vizualizareBB->setObjectName(QStringLiteral("vizualizareBB"));
    editare->addWidget(Label3, 0, 0);
    editare->addWidget(Label7, 0, 1);
    editare->addWidget(xEB, 0, 2);
    editare->addWidget(Label4, 1, 0);
    editare->addWidget(Label8, 1, 1);
    editare->addWidget(yEB, 1, 2);
    editare->addWidget(Label15, 2, 0);
    editare->addWidget(Label16, 2, 1);
    editare->addWidget(wEB, 2, 2);
    editare->addWidget(okXYBB, 3, 0, 1, 3);
    editare->addWidget(afisXYCB, 4, 0, 1, 3);
    editare->addWidget(vizualizareBB, 5, 0, 1, 3);
    editare->addWidget(Label2, 6, 0, 1, 3);
    Label2->setWordWrap(true);
    editare->setRowStretch(7, 1);
    mijloc->addLayout(editare);
    tot->addLayout(mijloc, 1);

    // ---- activation panel
    actiP = new QFrame(this);
    actiP->setObjectName(QStringLiteral("actiP"));
    actiP->setFrameShape(QFrame::StyledPanel);
    auto *a = new QHBoxLayout(actiP);
    actiLL = new QLabel(actiP);
    actiLL->setObjectName(QStringLiteral("actiLL"));
    actiLL->setWordWrap(true);
    actiBB = new QPushButton(QStringLiteral("Activeaza Sablonul"), actiP);
    actiBB->setObjectName(QStringLiteral("actiBB"));
    dezactiBB = new QPushButton(QStringLiteral("Dezactiveaza sablonul"), actiP);
    dezactiBB->setObjectName(QStringLiteral("dezactiBB"));
    a->addWidget(actiLL, 1);
    a->addWidget(actiBB);
    a->addWidget(dezactiBB);
    tot->addWidget(actiP);

    // ---- bottom band
    auto *jos = new QHBoxLayout;
    salveazaBB = new QPushButton(QStringLiteral("SALVEAZA noile setari"), this);
    salveazaBB->setObjectName(QStringLiteral("salveazaBB"));
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);
    iesireBB->setObjectName(QStringLiteral("iesireBB"));
    jos->addStretch();
    jos->addWidget(salveazaBB);
    jos->addWidget(iesireBB);
    tot->addLayout(jos);

    // clicked is sent for user actions but not for setChecked(), so modConfigurare() can switch
    // the buttons from code without running these handlers again.
    connect(configRB, &QRadioButton::clicked, this, [this] { configRBClick(); });
    connect(sablNouRB, &QRadioButton::clicked, this, [this] { sablNouRBClick(); });
    // activated comes only from a choice made by the user, so setting the key or index from code
    // does not reach this handler.
    connect(sablonDBLCB, qOverload<int>(&QComboBox::activated), this, [this] { sablonDBLCBCloseUp(); });
    // The filter watches for the focus entering the name box, which switches the form to a new
    // template.
    denSablonEB->installEventFilter(this);
    connect(okXYBB, &QPushButton::clicked, this, [this] { okXYBBClick(); });
    connect(afisXYCB, &QCheckBox::clicked, this, [this] { afisXYCBClick(); });
    connect(vizualizareBB, &QPushButton::clicked, this, [this] { vizualizareBBClick(); });
    connect(actiBB, &QPushButton::clicked, this, [this] { actiBBClick(); });
    connect(dezactiBB, &QPushButton::clicked, this, [this] { dezactiBBClick(); });
    connect(salveazaBB, &QPushButton::clicked, this, [this] { salveazaBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });
    // The key is passed by reference, so a handler can replace it or blank it out.
    onKeyPress(xEB, [this](QChar &t) { xEBKeyPress(t); });
    onKeyPress(yEB, [this](QChar &t) { yEBKeyPress(t); });
    // The width box shares the handler of the y box, so Enter leads from either one to "Seteaza".
    onKeyPress(wEB, [this](QChar &t) { yEBKeyPress(t); });
    onExit(xEB, [this] { xEBExit(); });
    onExit(yEB, [this] { yEBExit(); });
    onExit(wEB, [this] { wEBExit(); });
}

TsablonFactFM::~TsablonFactFM()
{
    // The report form is created without a parent, so it must be deleted here. After FormClose()
    // the pointer is null and this does nothing.
    delete m_raport;
}

// Creates the caption and value labels of each field and adds the finished rows to m_randuri. The
// list is not changed afterwards, which keeps the pointers handed out by rand() valid.
void TsablonFactFM::construiesteRanduri()
{
    for (const Definitie &d : kCampuri) {
        Rand r;
        r.numar = d.numar;
        r.numeEticheta = QLatin1String(d.eticheta);
        r.componenta = QLatin1String(d.componenta);
        r.numeStocat = QLatin1String(d.stocat);
        r.areLatime = d.latime;
        // For the two bands the y value is a height, not a position.
        r.esteBanda = d.numar == 37 || d.numar == 38;
        r.camp = new QLabel(QLatin1String(d.titlu), Panel1);
        r.camp->setObjectName(r.numeEticheta);
        r.camp->setCursor(Qt::PointingHandCursor);
        r.x = new QLabel(Panel1);
        // Gives names such as x16LL and y16LL, which rand() also accepts.
        r.x->setObjectName(QStringLiteral("x%1LL").arg(d.numar));
        r.y = new QLabel(Panel1);
        r.y->setObjectName(QStringLiteral("y%1LL").arg(d.numar));
        // w exists exactly when areLatime is set; code that tests the flag may use the label
        // without checking it.
        if (d.latime) {
            r.w = new QLabel(Panel1);
            r.w->setObjectName(QStringLiteral("w%1LL").arg(d.numar));
        }
        // QLabel has no click signal, so eventFilter() catches the mouse presses on the caption
        // and the value labels.
        for (QLabel *l : {r.camp, r.x, r.y, r.w})
            if (l)
                l->installEventFilter(this);
        // These rows have no component to place, so they show no coordinates. The caption "Serie"
        // stays visible, that of the margin does not.
        if (d.numar == 28 || d.numar == 39) {
            r.x->hide();
            r.y->hide();
            if (d.numar == 39)
                r.camp->hide();
        }
        m_randuri << r;
    }
}

// Puts the caption and the existing value labels of one row side by side in a small widget, which
// the caller places in a layout.
QWidget *TsablonFactFM::celula(Rand &r)
{
    auto *w = new QWidget(Panel1);
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(1, 1, 1, 1);
    l->setSpacing(3);
    l->addWidget(r.camp);
    for (QLabel *v : {r.x, r.y, r.w})
        if (v) {
            v->setMinimumWidth(28);
            l->addWidget(v);
        }
    // Takes up the spare width, so the labels stay together at the left of the cell.
    l->addStretch();
    return w;
}

// Finds a row by its stored name or by the object name of its caption, x, y or w label, and
// returns null when nothing matches. The pointer leads into m_randuri itself, so changes made
// through it stay.
TsablonFactFM::Rand *TsablonFactFM::rand(const QString &nume)
{
    for (Rand &r : m_randuri)
        if (r.numeStocat == nume || r.numeEticheta == nume || r.x->objectName() == nume
            || r.y->objectName() == nume || (r.w && r.w->objectName() == nume))
            return &r;
    return nullptr;
}

// Returns 0 for a new template. A key that is not a number also becomes 0 through toInt(), so
// callers test for an id above 0.
int TsablonFactFM::idSablonAles() const
{
    if (!configRB->isChecked())
        return 0;
    return sablonDBLCB->keyValue().toInt();
}

// Reads a property from the private report form. Gives 0 when there is no form, the row has no
// component or the component is not found; a name other than the two position properties means the
// width.
double TsablonFactFM::valoareCurenta(const Rand &r, const char *proprietate) const
{
    if (!m_raport || r.componenta.isEmpty())
        return 0;
    const Component *c = m_raport->findComponent(r.componenta);
    if (!c)
        return 0;
    const QLatin1String p(proprietate);
    if (p == QLatin1String("PozitionareStanga"))
        return c->left();
    // Bands are stored under the same property name as fields, but the number is their height.
    if (p == QLatin1String("PozitionareSus"))
        return r.esteBanda ? c->height() : c->top();
    return c->width();
}

// Uses the stored name and not the component name; the two differ for field 29.
double TsablonFactFM::valoareStocata(const Rand &r, const char *proprietate) const
{
    return TtiparireSabloane::citesteValoareProprietate(idSablonAles(), kRaport, r.numeStocat,
                                                        QLatin1String(proprietate));
}

// Fills the value labels and tooltips of the active rows. It depends on the mode and on the chosen
// template, so callers set both before they call it.
void TsablonFactFM::incarcaValoriCampuri()
{
    const bool stocat = idSablonAles() > 0;
    auto valoare = [&](const Rand &r, const char *proprietate) {
        const double v = stocat ? valoareStocata(r, proprietate) : 0.0;
        // A stored 0 counts as no value and the position on the report form is used instead:
        // stored 0 with a current 47 shows 47.
        return v != 0.0 ? v : valoareCurenta(r, proprietate);
    };
    for (Rand &r : m_randuri) {
        if (!activ(r))
            continue;
        r.x->setText(numarScurt(valoare(r, "PozitionareStanga")));
        r.y->setText(numarScurt(valoare(r, "PozitionareSus")));
        if (r.w)
            r.w->setText(numarScurt(valoare(r, "Width")));
        // A field at 12, 40 with width 150 reads "(12, 40) (150)"; without a width it reads "(12,
        // 40)".
        r.camp->setToolTip(r.areLatime ? afiseazaPozitieSiLatimeCamp(r) : afiseazaPozitieCamp(r));
    }
}

QString TsablonFactFM::afiseazaPozitieCamp(Rand &r)
{
    return QLatin1Char('(') + r.x->text() + QStringLiteral(", ") + r.y->text() + QLatin1Char(')');
}

QString TsablonFactFM::afiseazaPozitieSiLatimeCamp(Rand &r)
{
    return afiseazaPozitieCamp(r) + QStringLiteral(" (") + r.w->text() + QLatin1Char(')');
}

bool TsablonFactFM::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // A press on the x, y or w label selects the field just as a press on its caption does.
        for (const Rand &r : std::as_const(m_randuri))
            if (watched == r.camp || watched == r.x || watched == r.y || (r.w && watched == r.w)) {
                campClick(r.numeEticheta);
                // The press has been dealt with here and must not go on to the label.
                return true;
            }
    }
    // Not consumed: the event goes on below, so the box still receives the focus.
    if (watched == denSablonEB && event->type() == QEvent::FocusIn)
        denSablonEBEnter();
    return platform::ui::Form::eventFilter(watched, event);
}

void TsablonFactFM::campClick(const QString &numeEticheta)
{
    Rand *r = rand(numeEticheta);
    if (!r || !activ(*r))
        return; // "Serie" and the margin have no action
    if (r->areLatime)
        selecteazaCampCuLatime(*r);
    else
        selecteazaCamp(*r);
}

// Clears the marks on all rows, so that after selecting a field only that one stands out.
void TsablonFactFM::reseteazaCulori()
{
    for (Rand &r : m_randuri) {
        coloreazaSablonFact(r.camp, Qt::white);
        coloreazaSablonFact(r.x, culoare(kXNeselectat));
        coloreazaSablonFact(r.y, culoare(kYNeselectat));
        coloreazaSablonFact(r.w, culoare(kW));
    }
}

// Returns true, after a warning, when an existing template is to be changed but none is chosen. In
// the mode for a new template it lets everything pass.
bool TsablonFactFM::lipsesteSablonSelectat()
{
    if (configRB->isChecked() && sablonDBLCB->currentText().trimmed().isEmpty()) {
        platform::ui::message(QStringLiteral("Selectati Sablonul sau bifati 'Sablon NOU'"), QStringLiteral("Mesaj"),
                              platform::ui::Icon::Warning);
        return true;
    }
    return false;
}

void TsablonFactFM::selecteazaCamp(Rand &r)
{
    // Done before the check, so a refused selection leaves no field highlighted.
    reseteazaCulori();
    if (lipsesteSablonSelectat())
        return;
    coloreazaSablonFact(r.camp, Qt::yellow);
    coloreazaSablonFact(r.x, culoare(kXSelectat));
    coloreazaSablonFact(r.y, culoare(kYSelectat));
    // From here on "Seteaza" acts on this field.
    denCampLL->setText(r.numeStocat);
    // The caption follows the meaning of y: a height for the footer (37) and the header (38), a
    // position for the others.
    Label4->setText(r.numar == 37 ? QStringLiteral("Inaltime subsol")
                                  : (r.numar == 38 ? QStringLiteral("Inaltime header") : QStringLiteral("PozitionareSus")));
    const bool stocat = idSablonAles() > 0;
    auto valoare = [&](const char *proprietate) {
        // With a template chosen the boxes start from its stored values, otherwise from the report
        // form.
        return stocat ? valoareStocata(r, proprietate) : valoareCurenta(r, proprietate);
    };
    xEB->setText(numarScurt(valoare("PozitionareStanga")));
    yEB->setText(numarScurt(valoare("PozitionareSus")));
    if (r.areLatime)
        wEB->setText(numarScurt(valoare("Width")));
    // The casts give the list a single element type, since labels and a line edit are mixed.
    // Fields without a width do not show the width box.
    for (QWidget *w : {static_cast<QWidget *>(Label15), static_cast<QWidget *>(Label16), static_cast<QWidget *>(wEB)})
        w->setVisible(r.areLatime);
}

void TsablonFactFM::selecteazaCampCuLatime(Rand &r)
{
    selecteazaCamp(r);
}

void TsablonFactFM::okXYBBClick()
{
    // The empty name is sorted out first, because rand() would match it with the row "Serie",
    // whose stored name is empty.
    Rand *r = denCampLL->text().isEmpty() ? nullptr : rand(denCampLL->text());
    if (!r)
        return;
    if (r->areLatime)
        aplicaXYW(*r);
    else
        aplicaXY(*r);
}

// Copies the texts as they stand. They are turned into numbers only when the template is previewed
// or saved.
void TsablonFactFM::aplicaXY(Rand &r)
{
    r.x->setText(xEB->text());
    r.y->setText(yEB->text());
    r.camp->setToolTip(afiseazaPozitieCamp(r));
}

void TsablonFactFM::aplicaXYW(Rand &r)
{
    r.x->setText(xEB->text());
    r.y->setText(yEB->text());
    r.w->setText(wEB->text());
    r.camp->setToolTip(QLatin1Char('(') + r.x->text() + QStringLiteral(", ") + r.y->text() + QStringLiteral(", ")
                       + r.w->text() + QLatin1Char(')'));
    // A width that cannot be read as a number stays 0 instead of stopping the handler.
    double latime = 0;
    try {
        latime = utilityFM()->textInNumar(wEB->text());
    } catch (const std::invalid_argument &) {
    }
    // The width is handed over for storing at once, together with the mode and the template id,
    // whereas x and y wait for the save button.
    TtiparireSabloane::salveazaProprietateLipsa(configRB->isChecked(), idSablonAles(), r.numeStocat,
                                                QStringLiteral("Width"), latime);
}

void TsablonFactFM::afisXYCBClick()
{
    if (afisXYCB->isChecked()) {
        if (lipsesteSablonSelectat()) {
            // Takes back the tick the user has just set. setChecked() sends no clicked signal, so
            // this handler does not run again.
            afisXYCB->setChecked(false);
            return;
        }
        afiseazaEticheteXY();
    } else {
        ascundeEticheteXY();
    }
}

void TsablonFactFM::afiseazaEticheteXY()
{
    // Only active rows are shown; the coordinate labels of "Serie" and of the margin stay hidden.
    for (Rand &r : m_randuri)
        if (activ(r))
            for (QLabel *l : {r.x, r.y, r.w})
                if (l)
                    l->show();
}

void TsablonFactFM::ascundeEticheteXY()
{
    for (Rand &r : m_randuri)
        for (QLabel *l : {r.x, r.y, r.w})
            if (l)
                l->hide();
}

// Shared key filter of the number boxes. A key is let through as it is, changed in place, or
// blanked with QChar() when it must not reach the box.
void TsablonFactFM::tasteCaseta(QLineEdit *caseta, QWidget *urmatorul, QChar &tasta)
{
    Q_UNUSED(caseta);
    // Enter works like Tab: the key is swallowed and the next control gets the focus.
    if (tasta == QLatin1Char('\r') || tasta == QLatin1Char('\n')) {
        tasta = QChar();
        urmatorul->setFocus();
        return;
    }
    // The point always stands for the program's decimal separator, so with a decimal comma typing
    // 12.5 writes 12,5.
    if (tasta == QLatin1Char('.'))
        tasta = utilityFM()->separatorZecimal;
    // Backspace arrives as a character too and has to be let through, or nothing could be deleted.
    // Minus is accepted for negative offsets.
    if (tasta.isDigit() || tasta == QLatin1Char('\b') || tasta == QLatin1Char(',') || tasta == QLatin1Char('-')
        || tasta == utilityFM()->separatorZecimal)
        return;
    tasta = QChar();
    platform::ui::message(QStringLiteral("Sunt acceptate numai CIFRE !"), QStringLiteral("Mesaj atentionare"),
                          platform::ui::Icon::Warning);
}

void TsablonFactFM::xEBKeyPress(QChar &tasta)
{
    tasteCaseta(xEB, yEB, tasta);
}

void TsablonFactFM::yEBKeyPress(QChar &tasta)
{
    tasteCaseta(yEB, okXYBB, tasta);
}

void TsablonFactFM::xEBExit()
{
    // Leaving the box rewrites its text in the program's number format, and aplicaXY() then copies
    // that text into the label.
    xEB->setText(utilityFM()->formateazaNumar(xEB->text(), 2));
}

void TsablonFactFM::yEBExit()
{
    yEB->setText(utilityFM()->formateazaNumar(yEB->text(), 2));
}

void TsablonFactFM::wEBExit()
{
    wEB->setText(utilityFM()->formateazaNumar(wEB->text(), 2));
}

// ------------------------------------------------------------- modes

void TsablonFactFM::deschideListaSabloane()
{
    // Closing and opening again reads the table afresh, which is how a template just saved gets
    // into the list. The combo is reloaded last because it takes its entries from this query.
    listaSabloaneQ->close();
    listaSabloaneQ->open();
    sablonDBLCB->reload();
}

// Switches the mode: both radio buttons and the name panel always change together.
void TsablonFactFM::modConfigurare(bool configurare)
{
    // The radio buttons share a parent, so Qt keeps one of them checked and ignores the unchecking
    // of that one. When switching to a new template it is the second call that clears this button.
    configRB->setChecked(configurare);
    sablNouRB->setChecked(!configurare);
    Panel3->setVisible(!configurare);
}

// The panel needs an existing template. It is hidden when none is chosen, otherwise it offers
// either activation or deactivation according to the stored state.
void TsablonFactFM::arataPanouActivare()
{
    if (idSablonAles() <= 0) {
        actiP->hide();
        return;
    }
    actiP->show();
    if (TtiparireSabloane::esteSablonActiv(idSablonAles()))
        arataSablonActiv();
    else
        arataSablonInactiv();
}

void TsablonFactFM::FormShow()
{
    // A form of its own: an invoice printed meanwhile takes the global one.
    delete m_raport;
    // Newly built on each showing, so the fields start from the layout's own positions and not
    // from those of an earlier preview.
    m_raport = new TrapFactServ2007FM();
    reseteazaCulori();
    afisXYCB->setChecked(false);
    denSablonEB->clear();
    deschideListaSabloane();
    // The list must be open by now, as the count decides the starting mode.
    const int n = listaSabloaneQ->recordCount();
    if (n > 0) {
        modConfigurare(true);
        // With two or more templates the second in name order is preselected; with a single one,
        // that one.
        listaSabloaneQ->first();
        if (n > 1)
            listaSabloaneQ->next();
        sablonDBLCB->setKeyValue(listaSabloaneQ->field(QStringLiteral("idsablon")).asString());
        arataPanouActivare();
    } else {
        // Without any template the form starts with a new one and the cursor waits in the name
        // box.
        modConfigurare(false);
        sablonDBLCB->setCurrentIndex(-1);
        actiP->hide();
        denSablonEB->setFocus();
    }
    xEB->clear();
    yEB->clear();
    // With the name cleared, "Seteaza" does nothing until a field is clicked.
    denCampLL->clear();
    for (QWidget *w : {static_cast<QWidget *>(Label15), static_cast<QWidget *>(Label16), static_cast<QWidget *>(wEB)})
        w->hide();
    ascundeEticheteXY();
    // Comes last because the values depend on the mode and the template set above.
    incarcaValoriCampuri();
}

void TsablonFactFM::configRBClick()
{
    // The mode goes first: idSablonAles() gives 0 until configRB is checked, and the two calls
    // below would then ignore the template.
    modConfigurare(true);
    incarcaValoriCampuri();
    arataPanouActivare();
}

void TsablonFactFM::sablNouRBClick()
{
    modConfigurare(false);
    sablonDBLCB->setCurrentIndex(-1);
    // In this mode no template id applies, so the labels take the report form's own values as a
    // starting point.
    incarcaValoriCampuri();
    actiP->hide();
    // Moving the focus leads to denSablonEBEnter(), which finds sablNouRB already checked and
    // stops there.
    denSablonEB->setFocus();
}

void TsablonFactFM::denSablonEBEnter()
{
    // Without this test the handler and sablNouRBClick(), which sets the focus to the same box,
    // could call each other again.
    if (!sablNouRB->isChecked())
        sablNouRBClick();
}

void TsablonFactFM::sablonDBLCBCloseUp()
{
    // Picking from the list means configuring, whatever mode was on before.
    modConfigurare(true);
    incarcaValoriCampuri();
    reseteazaCulori();
    if (idSablonAles() > 0) {
        arataPanouActivare();
    } else {
        // An entry without a usable id is treated as the wish for a new template.
        sablNouRBClick();
    }
}

void TsablonFactFM::arataSablonInactiv()
{
    actiLL->setText(QStringLiteral("Daca listati pe imprimate tipizate, v-ati configurat unul sau mai multe sabloane. "
                                   "Un singur sablon poate fi activ la un moment dat. Prin activarea unui sablon, "
                                   "celelalte sabloane se dezactiveaza. "));
    actiLL->setStyleSheet(QStringLiteral("color: black;"));
    actiP->setMinimumHeight(41);
    actiLL->setContentsMargins(8, 0, 0, 0);
    // Exactly one of the two buttons is visible; arataSablonActiv() does the reverse.
    actiBB->show();
    dezactiBB->hide();
}

void TsablonFactFM::arataSablonActiv()
{
    actiLL->setText(QStringLiteral("Acest sablon este cel activ.      Cand nu veti mai dori sa listati pe formulare "
                                   "tipizate, va trebui sa dezactivati acest sablon."));
    actiLL->setStyleSheet(QStringLiteral("color: navy;"));
    actiP->setMinimumHeight(26);
    actiLL->setContentsMargins(52, 0, 0, 0);
    actiBB->hide();
    dezactiBB->show();
}

void TsablonFactFM::actiBBClick()
{
    const int id = idSablonAles();
    if (id <= 0)
        return;
    TtiparireSabloane::activeazaSablon(id);
    // The state is read back after the change, so the panel switches only when the template really
    // is active.
    if (TtiparireSabloane::esteSablonActiv(id))
        arataSablonActiv();
}

void TsablonFactFM::dezactiBBClick()
{
    const int id = idSablonAles();
    if (id <= 0)
        return;
    // Nothing is changed without a yes, because afterwards invoices are printed in full and not
    // onto the pre-printed form.
    if (!platform::ui::questionYesNo(
            QStringLiteral("Acesta este singurul sablon activ. Prin dezactivarea acestui sablon renuntati sa mai "
                           "listati facturile pe formulare tipizate.\r\n(Se poate reveni in orice moment la "
                           "imprimarea pe tipizate)\r\nContinuati?"),
            QStringLiteral("Se comuta de pe listarea pe tipizate catre listarea integrala a facturilor la imprimanta"),
            false))
        return;
    TtiparireSabloane::dezactiveazaSablon(id);
    // The user is told only once the stored state confirms that the template is no longer active.
    if (!TtiparireSabloane::esteSablonActiv(id))
        platform::ui::message(QStringLiteral("Facturile pe care le veti tipari acum vor fi complet tiparite la "
                                             "imprimanta. "),
                              QString(), platform::ui::Icon::None);
    // The inactive text and buttons, keeping the text's colour.
    const QString stil = actiLL->styleSheet();
    arataSablonInactiv();
    actiLL->setStyleSheet(stil);
}

// ------------------------------------------------------------- preview

void TsablonFactFM::stergeLiniiDemo()
{
    // Only tidies up, so a failed drop is ignored. It runs before each preview because a temporary
    // table lives as long as the connection, and after a failure in creeazaLiniiDemo().
    try {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral("drop table if exists reperetemp"));
        q.exec();
    } catch (const platform::DbError &) {
    }
}

// Prepares the sample invoice lines and returns true only when all of them are in the table. On
// failure it drops the table and tells the user.
bool TsablonFactFM::creeazaLiniiDemo()
{
    TprincipalFM *p = principalFM();
    // The separators are set for the whole program, not just for this preview; numarScurt() uses
    // the decimal one as well.
    platform::formatSettings().thousandSeparator = p->separatorMii;
    platform::formatSettings().decimalSeparator = p->separatorZecimal;
    platform::Query q(p->facturareDB);
    try {
        // All columns are text, even the amounts, because the sample consists of X characters that
        // show how much room a value takes.
        q.setSql(QStringLiteral("create temporary table reperetemp (denprodus CHAR(50), cantitate CHAR(4), um CHAR(3), "
                                "pretfaratva CHAR(11), valfaratva CHAR(11), valtva CHAR(7))"));
        q.exec();
    } catch (const platform::DbError &) {
        platform::ui::message(QStringLiteral("Eroare la vizualizare"), QStringLiteral("Atentie"),
                              platform::ui::Icon::Warning);
        stergeLiniiDemo();
        return false;
    }
    try {
        q.setSql(QStringLiteral("insert into reperetemp (denprodus, cantitate, um, pretfaratva, valfaratva, valtva) "
                                "values ('XXXXXXXXXXXXXXXXXXX XXXXXXXXXX XXXXXXXXXXXXXXX XXX', 'XXXX', 'XXX', "
                                "'XXXXXXXXXXX', 'XXXXXXXXXXX', 'XXXXXXX')"));
        // The same insert runs four times, giving four identical lines.
        for (int i = 0; i < 4; ++i)
            q.exec();
    } catch (const platform::DbError &) {
        stergeLiniiDemo();
        platform::ui::message(QStringLiteral("Eroare la vizualizare."), QStringLiteral("Eroare"),
                              platform::ui::Icon::Error);
        return false;
    }
    return true;
}

// Puts placeholder texts into the header and footer labels of the private report form. The columns
// of the invoice lines are missing here, since they come from reperetemp.
void TsablonFactFM::completeazaTexteDemo()
{
    TrapFactServ2007FM *r = m_raport;
    const QList<std::pair<Label *, const char *>> texte{
        {r->emitentQRL, "XXemitentXXXXXXXX"},      {r->emNrRegQRL, "XXnrregistruEXXXX"},
        {r->emAdrQRL, "XXadresaXXXXXXXXXXXXXX"},   {r->emJudetQRL, "XXjudetXX"},
        {r->emCifQRL, "XXcifXX"},                  {r->emContQRL, "XXcodIBANXXXXXXXXXX"},
        {r->emBancaQRL, "XXbancaXXXXXXXXXXXX"},    {r->emCsQRL, "XXCapSocialXXXXXXXX"},
        {r->cumparatorQRL, "XXcumparatorXXXXXXX"}, {r->nrregcomQRL, "XXnrregistruXXXXXX"},
        {r->sediuCQRL, "XXsediuXXXXXXXXXXX"},      {r->judetCQRL, "XXjudetXX"},
        {r->codfiscalCQRL, "XXcifXX"},             {r->contCQRL, "XXcodIBANXXXXXXXXXXXXX"},
        {r->bancaCQRL, "XXbancaXXXXXXXXXXX"},      {r->nrfactQRL, "XXnrfactXX"},
        {r->dataQRL, "XXdataXX"},                  {r->QRLabel32, "XXtvaXX"},
        {r->modPlataQRL, "XXmodplataXX"},          {r->numeDlgQRL, "XXdelegatXX XXXXX"},
        {r->biQRL, "XXXXXX"},                      {r->transpQRL, "XXtrsp"},
        {r->nrTranspQRL, "XXnrtrXX"},              {r->QRLabel57, "X.XXX.XXX,XX"},
        {r->QRLabel58, "X.XXX,XX"},                {r->QRLabel59, "X.XXX.XXX,XX"},
        {r->intocmitQRL, "XXXXXXXXXXXXXXXXXXX"},   {r->cnpQRL, "XXXXXXXXXXXXX"}};
    for (const auto &[l, text] : texte)
        l->caption = QLatin1String(text);
    // Looked up by name, and a name the form does not have is passed over.
    for (const char *nume : {"QRLabel64", "QRLabel65", "QRLabel66", "QRLabel67", "QRLabel24", "QRLabel69"})
        if (auto *l = r->component<Label>(QLatin1String(nume)))
            l->caption.clear();
}

void TsablonFactFM::vizualizareBBClick()
{
    if (!m_raport)
        return;
    // The table left by the previous preview would make the create statement fail.
    stergeLiniiDemo();
    if (!creeazaLiniiDemo())
        return;
    TrapFactServ2007FM *r = m_raport;
    TiparireFacturaServ::ascundeElementeFixeFactServ2007(r);
    completeazaTexteDemo();
    for (Rand &rand : m_randuri) {
        // The bands get their heights further down, and the row counter (19) keeps its place.
        if (!activ(rand) || rand.numar == 19 || rand.esteBanda)
            continue;
        Component *c = r->findComponent(rand.componenta);
        if (!c)
            continue;
        c->setLeft(intregSablonFact(rand.x));
        // Fields 20 to 25 belong to the repeated invoice line, so only their horizontal place is
        // taken over. Field 22 gets a new left edge only, field 26 both left and top.
        if (rand.numar < 20 || rand.numar > 25)
            c->setTop(intregSablonFact(rand.y));
        if (rand.w)
            c->setWidth(intregSablonFact(rand.w));
    }
    // The operator captions go on the row of their values.
    Label *intocmit = nullptr;
    // This caption is found by its text among children of mixed types, hence the cast. If several
    // matched, the last one would be used.
    for (Component *c : r->QRBand5->children())
        if (auto *l = dynamic_cast<Label *>(c); l && l->caption == QLatin1String("Intocmit:"))
            intocmit = l;
    if (intocmit) {
        // Ends the caption 5 units before its value: a value at 100 and a caption 20 wide give 100
        // - 20 - 5 = 75.
        intocmit->setLeft(r->intocmitQRL->left() - intocmit->width() - 5);
        intocmit->setTop(r->intocmitQRL->top());
    }
    // QRLabel18 is placed beside the CNP in the same way, which needs cnpQRL to have been moved
    // already.
    r->QRLabel18->setLeft(r->cnpQRL->left() - r->QRLabel18->width() - 5);
    r->QRLabel18->setTop(r->cnpQRL->top());
    // Both names are in kCampuri, so rand() finds a row here and the result can be used directly.
    r->QRBand5->setHeight(intregSablonFact(rand(QStringLiteral("QRBand5"))->y));
    r->QRBand1->setHeight(intregSablonFact(rand(QStringLiteral("QRBand1"))->y));
    for (Label *l : {r->moneQRL, r->monedaQRL, r->moneda2QRL})
        l->caption.clear();

    // The sample lines are texts: the fields show them as they stand.
    r->denprodQRE->expression = QStringLiteral("Query1.denprodus");
    r->cantQRE->expression = QStringLiteral("Query1.cantitate");
    r->umQRE->expression = QStringLiteral("Query1.um");
    r->pretQRE->expression = QStringLiteral("Query1.pretfaratva");
    r->valoareQRE->expression = QStringLiteral("Query1.valfaratva");
    r->valtvaQRE->expression = QStringLiteral("Query1.valtva");
    for (Expr *e : {r->cantQRE, r->pretQRE, r->valoareQRE, r->valtvaQRE})
        e->mask.clear();
    // Closed and cleared of parameters first, because the new select has none.
    r->Query1->close();
    r->Query1->clearParams();
    r->Query1->setSql(QStringLiteral("select denprodus, cantitate, um, pretfaratva, valfaratva, valtva from reperetemp"));
    r->Query1->open();
    r->raport->setDataSet(r->Query1);
    r->modVizualizare = 0;
    r->raportGenerat = 0;

    // The logo is placed using the header height, so this has to follow the change of QRBand1
    // above.
    TtiparireSigla::pozitioneazaSigla(QStringLiteral("F"), QStringLiteral("SIGLAFACTURA"), kRaport,
                                      QStringLiteral("QRImage2"), r->QRImage2, r->QRBand1->height(), QString());
    TtiparireStil::aplicaTiparNegruRaport(r);
    TtiparireStil::coloreazaChenareRaport(r, TtiparireStil::culoareDinText(utilityFM()->citesteSetareAlta(1)));
    TtiparireStil::aplicaStilRaport(r);
    r->raport->preview();
    // The report reads its lines from this query, so it is closed only after preview() has
    // returned.
    r->Query1->close();
}

// ------------------------------------------------------------- save

void TsablonFactFM::salveazaBBClick()
{
    const bool configurare = configRB->isChecked();
    // Existing templates need a choice in the list, new ones a name that is not blank; the focus
    // goes to the control that lacks it.
    if (configurare && sablonDBLCB->currentText().trimmed().isEmpty()) {
        platform::ui::message(QStringLiteral("Selectati sablonul pe care doriti sa il configurati!"),
                              QStringLiteral("Mesaj"), platform::ui::Icon::Warning);
        sablonDBLCB->setFocus();
        return;
    }
    const QString denumire = denSablonEB->text();
    if (!configurare && denumire.trimmed().isEmpty()) {
        platform::ui::message(QStringLiteral("Completati Denumire Sablon"), QStringLiteral("Mesaj"),
                              platform::ui::Icon::Warning);
        denSablonEB->setFocus();
        return;
    }
    if (!configurare && !TtiparireSabloane::verificaDenumireSablon(denumire))
        return;

    // The 77 values, read from the value labels before anything is written.
    struct Valoare
    {
        QString camp;
        QString proprietate;
        double numar;
    };
    // Two values for each of the 37 active fields and the widths of fields 9, 11 and 20: 37 * 2 +
    // 3 = 77.
    QList<Valoare> valori;
    const int idAles = idSablonAles();
    auto eroare = [] {
        platform::ui::message(QStringLiteral("A aparut o eroare!"), QStringLiteral("Eroare la salvarea sablonului."),
                              platform::ui::Icon::Error);
    };
    // One unreadable number ends the save here, before a transaction has been opened.
    try {
        for (const Rand &r : std::as_const(m_randuri)) {
            if (!activ(r))
                continue;
            valori.append({r.numeStocat, QStringLiteral("PozitionareStanga"), utilityFM()->textInNumar(r.x->text())});
            // For the footer and header rows this number is the band height, as in
            // valoareCurenta().
            valori.append({r.numeStocat, QStringLiteral("PozitionareSus"), utilityFM()->textInNumar(r.y->text())});
            if (r.w)
                valori.append({r.numeStocat, QStringLiteral("Width"), utilityFM()->textInNumar(r.w->text())});
        }
    } catch (const std::invalid_argument &) {
        eroare();
        return;
    }

    platform::Database &db = principalFM()->facturareDB;
    // Holds the message for the step in progress. Each step sets it beforehand, so the handler
    // below reports the one that failed, and its first word selects title and icon.
    QString mesajMagazie;
    // At most three attempts. Each opens its own transaction and starts again from idAles, so no
    // id from a failed attempt is reused.
    for (int incercare = 1;; ++incercare) {
        try {
            platform::Transaction t(db);
            int id = idAles;
            if (!configurare) {
                mesajMagazie = QStringLiteral("Salvare sablon nereusita. Verificati daca nu exista deja un sablon cu "
                                              "aceasta denumire.");
                // Added in the same transaction as its values, so a template is not committed
                // without them.
                id = TtiparireSabloane::adaugaSablonFaraMesaj(denumire);
            }
            mesajMagazie = QStringLiteral("Eroare la salvarea valorilor");
            for (const Valoare &v : std::as_const(valori)) {
                // An existing template has its values updated; a new one gets them added, together
                // with the report name.
                if (configurare)
                    TtiparireSabloane::actualizeazaValoareProprietateFaraMesaj(id, v.camp, v.proprietate, v.numar);
                else
                    TtiparireSabloane::adaugaValoareProprietateFaraMesaj(id, kRaport, v.camp, v.proprietate,
                                                                         v.numar);
            }
            t.commit();
            break;
        } catch (const platform::DbError &e) {
            // Errors marked as repeatable are tried again after the first and second attempt. Any
            // other error, or a third failure, is reported and leaves the form as it was.
            if (e.canRetry() && incercare < 3)
                continue;
            platform::ui::message(mesajMagazie, mesajMagazie.startsWith(QLatin1String("Salvare")) ? QStringLiteral("Atentie")
                                                                                                 : QString(),
                                  mesajMagazie.startsWith(QLatin1String("Salvare")) ? platform::ui::Icon::Warning
                                                                                    : platform::ui::Icon::None);
            eroare();
            return;
        }
    }

    if (!configurare) {
        // The new template is not in the open list yet.
        deschideListaSabloane();
        QString gasit;
        // Takes the first name that begins with the typed one, ignoring case. In name order "Tip"
        // comes before "Tip A4", so the shorter name is met first.
        for (listaSabloaneQ->first(); !listaSabloaneQ->eof(); listaSabloaneQ->next())
            if (listaSabloaneQ->field(QStringLiteral("denumiresablon"))
                    .asString()
                    .startsWith(denumire, Qt::CaseInsensitive)) {
                gasit = listaSabloaneQ->field(QStringLiteral("idsablon")).asString();
                break;
            }
        // Must come before arataPanouActivare(), which would otherwise see id 0 and hide the
        // panel.
        modConfigurare(true);
        sablonDBLCB->setKeyValue(gasit);
        arataPanouActivare();
        denSablonEB->clear();
    }
    platform::ui::message(QStringLiteral("Salvare realizata!"), QStringLiteral("Mesaj"), platform::ui::Icon::None);
    // Ends the editing session on screen. The labels are only hidden, not reloaded, so they still
    // hold the values just saved.
    afisXYCB->setChecked(false);
    ascundeEticheteXY();
    reseteazaCulori();
}

void TsablonFactFM::iesireBBClick()
{
    close();
}

void TsablonFactFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    listaSabloaneQ->close();
    delete m_raport;
    // The form object can be shown again after closing. Null keeps FormShow() and the destructor
    // from deleting the report twice and tells valoareCurenta() and the preview that there is
    // none.
    m_raport = nullptr;
}
