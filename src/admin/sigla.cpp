/*
 * Lets the user place the company logo on three printed documents, the invoice, the delivery note
 * and the receipt, and stores the position for each. A click on a mock-up loads its stored values
 * into the boxes, the preview applies them to report forms owned by this window, and only then
 * does the save button appear. The save replaces the stored properties in one transaction. The
 * text of Label30 is the only record of which document is chosen, and valoriNesalvate decides
 * whether the user is asked before leaving the values. The report forms live from FormShow to
 * FormClose.
 */
#include "admin/sigla.h"

#include "admin/ajutorFerestre.h"
#include "app/principal.h"
#include "catalog/utilityNomenclator.h"
#include "common/tiparireSabloane.h"
#include "common/tiparireSigla.h"
#include "common/utility.h"
#include "invoicing/facturaServTiparire.h"
#include "invoicing/rapChitanta.h"
#include "invoicing/rapFactServ2007.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/report/components.h"
#include "platform/report/report.h"
#include "platform/report/reportform.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <exception>
#include <stdexcept>

using namespace platform::report;

namespace {

const QString kTextLabel35 = QStringLiteral(
    "- sigla firmei trebuie sa fie in directorul curent al aplicatiei scrisa cu litere mici in fisier format jpg, cu "
    "denumirea sigla.jpg / siglacodfiscal.jpg (ex. : siglaro232323.jpg) / siglacodfiscalseriedocument.jpg");
const QString kIntrebareNesalvat = QStringLiteral("Dupa vizualizare nu ati salvat valorile de pozitionare a siglei "
                                                  "in document.")
                                   + QLatin1Char('\n') + QStringLiteral("Doriti sa le salvati?");
// The receipt's second copy stands this much lower in its band than the others.
constexpr int kDecalajCopiaDoua = 91;

// What a layout is stored as and previewed with.
struct DateMacheta
{
    // Together with denumireSablon it finds the template's id, and it fills the new sablonraport
    // row when there is none yet.
    QString tipDoc;
    QString denumireSablon;
    // Stored as numeraport with each property and passed again when the values are read, so a
    // changed name no longer finds the saved rows.
    QString numeRaport;
    QStringList campuri; // the logo boxes, first copy first
    QString nume;        // as Label30 shows it
    QString sufix;       // of the button captions
};

// Niciuna gives an empty record whose campuri has no elements. Callers that take campuri.first()
// must therefore pass one of the three real layouts.
DateMacheta date(TsiglaFM::Macheta m)
{
    switch (m) {
    case TsiglaFM::Macheta::Factura:
        return {QStringLiteral("F"), QStringLiteral("SIGLAFACTURA"), QStringLiteral("rapFactServ2007FM"),
                {QStringLiteral("QRImage2")}, QStringLiteral("FACTURA"), QStringLiteral("Factura")};
    case TsiglaFM::Macheta::Aviz:
        return {QStringLiteral("AE"), QStringLiteral("SIGLAAVIZ"), QStringLiteral("rapAvizLivrareFM"),
                {QStringLiteral("QRImage2")}, QStringLiteral("AVIZ"), QStringLiteral("Aviz")};
    // The order of the boxes matters: incarcaValori shows the values of the first one, and
    // salvBBClick moves QRImage5, the second copy, lower.
    case TsiglaFM::Macheta::Chitanta:
        return {QStringLiteral("C"), QStringLiteral("SIGLACHITANTA"), QStringLiteral("rapChitantaFM"),
                {QStringLiteral("QRImage4"), QStringLiteral("QRImage5"), QStringLiteral("QRImage6")},
                QStringLiteral("CHITANTA"), QStringLiteral("Chitanta")};
    case TsiglaFM::Macheta::Niciuna:
        break;
    }
    return {};
}

// The picture the mock-ups and the preview show when the company has no logo file.
QImage imagineMostra()
{
    QImage img(153, 81, QImage::Format_RGB32);
    img.fill(QColor(0xdd, 0xe6, 0xf5));
    QPainter p(&img);
    p.setPen(QColor(0x1f, 0x3c, 0x88));
    // drawRect puts its right and bottom lines one pixel past the given size, so one less keeps
    // the frame inside the picture.
    p.drawRect(0, 0, img.width() - 1, img.height() - 1);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(26);
    p.setFont(f);
    p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("SIGLA"));
    return img;
}

// Sample texts whose length stands for a typical value: (component, text).
using Mostre = QList<QPair<const char *, const char *>>;

// The names must be those of the labels on the invoice form; completeazaMostre passes over a name
// it does not find. The list is built once, at the first call.
const Mostre &mostreFactura()
{
    static const Mostre m{{"emitentQRL", "XXemitentXXXXXXXX"},    {"emNrRegQRL", "XXnrregistruEXXXX"},
                          {"emAdrQRL", "XXadresaXXXXXXXXXXXXXX"}, {"emJudetQRL", "XXjudetXX"},
                          {"emCifQRL", "XXcifXX"},                {"emContQRL", "XXcodIBANXXXXXXXXXX"},
                          {"emBancaQRL", "XXbancaXXXXXXXXXXXX"},  {"emCsQRL", "XXCapSocialXXXXXXXX"},
                          {"cumparatorQRL", "XXcumparatorXXXXXXX"}, {"nrregcomQRL", "XXnrregistruXXXXXX"},
                          {"sediuCQRL", "XXsediuXXXXXXXXXXX"},    {"judetCQRL", "XXjudetXX"},
                          {"codfiscalCQRL", "XXcifXX"},           {"contCQRL", "XXcodIBANXXXXXXXXXXXXX"},
                          {"bancaCQRL", "XXbancaXXXXXXXXXXX"},    {"nrfactQRL", "XXnrfactXX"},
                          {"dataQRL", "XXdataXX"},                {"QRLabel32", "XXtvaXX"},
                          {"modPlataQRL", "XXmodplataXX"},        {"numeDlgQRL", "XXdelegatXX XXXXX"},
                          {"biQRL", "XXXXXX"},                    {"transpQRL", "XXtrsp"},
                          {"nrTranspQRL", "XXnrtrXX"},            {"QRLabel57", "X.XXX.XXX,XX"},
                          {"QRLabel59", "X.XXX.XXX,XX"},          {"QRLabel58", "X.XXX,XX"},
                          {"intocmitQRL", "XXXXXXXXXXXXXXXXX"},   {"cnpQRL", "XXXXXXXXXXXXX"}};
    return m;
}

// The delivery note names some labels differently, such as cumparatorCQRL for the invoice's
// cumparatorQRL, so it has a list of its own.
const Mostre &mostreAviz()
{
    static const Mostre m{{"emitentQRL", "XXemitentXXXXXXXX"},       {"emNrRegQRL", "XXnrregistruEXXXX"},
                          {"emAdrQRL", "XXadresaXXXXXXXXXXXXXX"},    {"emJudetQRL", "XXjudetXX"},
                          {"emCifQRL", "XXcifXX"},                   {"cumparatorCQRL", "XXcumparatorXXXXXXX"},
                          {"regcomertCQRL", "XXnrregistruXXXXXX"},   {"sediuCQRL", "XXsediuXXXXXXXXXXX"},
                          {"judetCQRL", "XXjudetXX"},                {"codfiscalCQRL", "XXcifXX"},
                          {"nrAvizQRL", "XXnravizXX"},               {"dataAvizQRL", "XXdataXX"},
                          {"delegatQRL", "XXdelegatXX XXXXX"},       {"nrBiQRL", "XXXXXX"},
                          {"transpQRL", "XXtrsp"},                   {"nrTranspQRL", "XXnrtrXX"},
                          {"totalQRL", "X.XXX.XXX,XX"},              {"intocmitQRL", "XXXXXXXXXXXXXXXXX"},
                          {"cnpQRL", "XXXXXXXXXXXXX"}};
    return m;
}

// Names of the first copy only. The other two copies use the same names followed by 2 and 3, which
// completeazaMostre adds.
const Mostre &mostreChitanta()
{
    static const Mostre m{
        {"emitentQRL", "XXemitentXXXXXXXX"},
        {"emCifQRL", "XXcifXX"},
        {"emNrRegQRL", "XXnrregistruEXXXX"},
        {"emAdrQRL", "XXadresaXXXXXXXXXXXXXX"},
        {"emJudetQRL", "XXjudetXX"},
        {"emBancaQRL", "XXbancaXXXXXXXXXXXX"},
        {"emContQRL", "XXcodIBANXXXXXXXXXX"},
        {"emCsQRL", "XCapSocX"},
        {"nrchiQRL", "XXnrfactXX"},
        {"dataQRL", "XXdataXX"},
        {"cumpQRL", "XXXX XXXXX SRL"},
        {"adresaQRL", "Str. XXXX XX, Nr. XX, XXXXXX XXXX"},
        {"sumaQRL", "X.XXX.XXX,XX"},
        {"litereQRL", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
        {"reprezQRL", "XXXX XXX XX XXXXXXXXXXXXXx XXXXXXXXXXXxx XXXXXXXXXXXXXXXXXXXx XXXXXXXXXXX"},
        {"intocmitQRL", "XXXXXXXXXXXXXXXXX"},
        {"cnpQRL", "XXXXXXXXXXXXX"}};
    return m;
}

// Writes the samples once for each suffix. The default list holds one empty suffix, so the plain
// names are used; with "2", emCifQRL becomes emCifQRL2. A name with no matching label on the form
// is skipped.
void completeazaMostre(ReportForm *formular, const Mostre &mostre, const QStringList &sufixe = {QString()})
{
    for (const QString &sufix : sufixe)
        for (const auto &[nume, text] : mostre)
            if (Label *l = formular->component<Label>(QLatin1String(nume) + sufix))
                l->caption = QLatin1String(text);
}

// A number of a box as the print reads it: whole, toward zero.
int numarCaseta(const QLineEdit *caseta)
{
    // 12.7 becomes 12 and -3.9 becomes -3. Callers must be ready for std::invalid_argument when
    // the text is no number.
    return static_cast<int>(std::trunc(utilityFM()->textInNumar(caseta->text().trimmed())));
}

QFrame *panou(QWidget *parinte, const QColor &culoare)
{
    auto *p = new QFrame(parinte);
    p->setFrameShape(QFrame::Box);
    // Without this the frame would not paint its own Window colour, and the white or yellow set by
    // coloreaza would not show.
    p->setAutoFillBackground(true);
    QPalette pal = p->palette();
    pal.setColor(QPalette::Window, culoare);
    p->setPalette(pal);
    return p;
}

void coloreaza(QFrame *p, const QColor &culoare)
{
    QPalette pal = p->palette();
    pal.setColor(QPalette::Window, culoare);
    p->setPalette(pal);
}

// A white mock-up of a printed document: its clickable logo, then its text lines.
QFrame *macheta(QWidget *parinte, QFrame **panouSigla, QLabel **imagine, const QStringList &randuri)
{
    // Returns the outer frame and hands back, through the two pointers, the logo's frame and the
    // logo's label: the first is coloured when its document is chosen, the second receives the
    // click. The widgets have Qt parents, so the window frees them.
    QFrame *p = panou(parinte, Qt::white);
    auto *l = new QVBoxLayout(p);
    *panouSigla = panou(p, Qt::white);
    auto *ls = new QHBoxLayout(*panouSigla);
    ls->setContentsMargins(4, 4, 4, 4);
    *imagine = new QLabel(*panouSigla);
    (*imagine)->setPixmap(QPixmap::fromImage(imagineMostra()).scaled(90, 48));
    (*imagine)->setToolTip(QStringLiteral("Click aici pentru a efectua setarile"));
    (*imagine)->setCursor(Qt::PointingHandCursor);
    ls->addWidget(*imagine);
    l->addWidget(*panouSigla, 0, Qt::AlignLeft);
    for (const QString &r : randuri) {
        auto *t = new QLabel(r, p);
        QFont f = t->font();
        f.setPointSize(7);
        t->setFont(f);
        l->addWidget(t);
    }
    // The stretch takes the spare height, so the logo and the lines stay at the top of the page.
    l->addStretch(1);
    return p;
}

} // namespace

// Holds the maker of the delivery-note form as a replaceable function, so this window needs no
// knowledge of the form's class. It returns a reference, which lets a caller assign the maker.
// Until that happens the function is empty and FormShow leaves m_aviz null.
std::function<ReportForm *()> &TsiglaFM::creeazaFormularAviz()
{
    static std::function<ReportForm *()> f;
    return f;
}

TsiglaFM::TsiglaFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("siglaFM"));
    setWindowTitle(QStringLiteral("Macheta pentru pozitionarea siglei in document"));
    resize(900, 600);

    auto *meniu = new QMenuBar(this);
    HelpPozitionareSigla1 = meniu->addAction(QStringLiteral("Help"));
    HelpPozitionareSigla1->setObjectName(QStringLiteral("HelpPozitionareSigla1"));

    Label31 = new QLabel(QStringLiteral("- click pe sigla care doriti sa o configurati -"), this);
    Label1 = new QLabel(QStringLiteral("Pozitionarea siglei in FACTURA"), this);
    Label27 = new QLabel(QStringLiteral("Pozitionarea siglei in AVIZ"), this);
    Label7 = new QLabel(QStringLiteral("Pozitionarea siglei in CHITANTA"), this);
    const QStringList antet{QStringLiteral("Furnizor: ....................        Cumparator: ...................."),
                            QStringLiteral("Nr. ........  Data ........"),
                            QStringLiteral("Nr. | Denumire | U.M. | Cant. | Pret | Valoare")};
    // The invoice and the delivery note share the same heading lines; the receipt has its own.
    // Panel7, Panel8 and Panel9 receive the logo frames that alegeMacheta turns yellow.
    Panel1 = macheta(this, &Panel7, &Image1, antet);
    Panel2 = macheta(this, &Panel8, &Image2, antet);
    Panel5 = macheta(this, &Panel9, &Image3,
                     {QStringLiteral("Furnizor: ...................."), QStringLiteral("Nr. ........  Data ........"),
                      QStringLiteral("Am primit de la "
                                     "................................................................................")});

    Label29 = new QLabel(QStringLiteral("Pozitionarea siglei in "), this);
    Label30 = new QLabel(this);
    QFont ingrosat = Label30->font();
    ingrosat.setBold(true);
    Label30->setFont(ingrosat);
    vizibilaCB = new QCheckBox(QStringLiteral("Vizibila"), this);
    autodimCB = new QCheckBox(QStringLiteral("Auto-dimensionare"), this);
    xEB = new QLineEdit(this);
    yEB = new QLineEdit(this);
    latimeEB = new QLineEdit(this);
    inaltimeEB = new QLineEdit(this);
    serieDocLL = new QLabel(QStringLiteral("Serie document"), this);
    serieDocEB = new QLineEdit(this);
    serieDocEB->setToolTip(QStringLiteral("Scrieti seria pentru care doriti sa vizualizati"));
    vizualizBB = new QPushButton(this);
    vizualizBB->setToolTip(
        QStringLiteral("click pentru a vedea pozitionarea in document; puteti lista documentul;"));
    salvBB = new QPushButton(this);
    Label32 = new QLabel(QStringLiteral("(dupa Vizualizare se activeaza butonul Salvare)"), this);
    BitBtn1 = new QPushButton(QStringLiteral("IESIRE"), this);
    Label35 = new QLabel(this);
    Label35->setWordWrap(true);

    auto *machete = new QGridLayout;
    machete->addWidget(Label1, 0, 0);
    machete->addWidget(Label27, 0, 1);
    machete->addWidget(Label7, 0, 2);
    machete->addWidget(Panel1, 1, 0);
    machete->addWidget(Panel2, 1, 1);
    machete->addWidget(Panel5, 1, 2);

    auto *editare = new QGridLayout;
    auto *titlu = new QHBoxLayout;
    titlu->addWidget(Label29);
    titlu->addWidget(Label30);
    titlu->addStretch(1);
    editare->addLayout(titlu, 0, 0, 1, 4);
    editare->addWidget(vizibilaCB, 1, 0);
    editare->addWidget(autodimCB, 1, 1);
    // Kept in a member because ascundeEditarea and alegeMacheta hide and show these captions with
    // their boxes. The order is X, Y, width, height, and the indexes below rely on it.
    m_eticheteCasete = {new QLabel(QStringLiteral("PozitionareStanga (X) = "), this),
                        new QLabel(QStringLiteral("PozitionareSus (Y)      ="), this),
                        new QLabel(QStringLiteral("Latime ="), this), new QLabel(QStringLiteral("Inaltime="), this)};
    editare->addWidget(m_eticheteCasete[0], 2, 0);
    editare->addWidget(xEB, 2, 1);
    editare->addWidget(m_eticheteCasete[1], 3, 0);
    editare->addWidget(yEB, 3, 1);
    editare->addWidget(m_eticheteCasete[2], 2, 2);
    editare->addWidget(latimeEB, 2, 3);
    editare->addWidget(m_eticheteCasete[3], 3, 2);
    editare->addWidget(inaltimeEB, 3, 3);
    editare->addWidget(serieDocLL, 4, 0);
    editare->addWidget(serieDocEB, 4, 1);
    editare->addWidget(vizualizBB, 5, 0, 1, 2);
    editare->addWidget(salvBB, 5, 2, 1, 2);
    editare->addWidget(Label32, 6, 2, 1, 2);

    auto *jos = new QHBoxLayout;
    jos->addWidget(Label35, 1);
    jos->addWidget(BitBtn1);

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(meniu);
    layout->addWidget(Label31);
    layout->addLayout(machete, 1);
    layout->addLayout(editare);
    layout->addLayout(jos);

    // A QLabel has no clicked signal, so the pictures get their click through this helper.
    interfata::laClick(Image1, [this] { Image1Click(); });
    interfata::laClick(Image2, [this] { Image2Click(); });
    interfata::laClick(Image3, [this] { Image3Click(); });
    connect(vizualizBB, &QPushButton::clicked, this, [this] { vizualizBBClick(); });
    connect(salvBB, &QPushButton::clicked, this, [this] { salvBBClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(HelpPozitionareSigla1, &QAction::triggered, this, [this] { HelpPozitionareSigla1Click(); });

    // Digits, backspace, the decimal comma ("." becomes one), "-" for the
    // position only; Enter goes to the next box.
    const QList<QPair<QLineEdit *, QLineEdit *>> casete{
        {xEB, yEB}, {yEB, latimeEB}, {latimeEB, inaltimeEB}, {inaltimeEB, nullptr}};
    for (const auto &[caseta, urmatoarea] : casete) {
        // Only the position may be negative; a minus sign is refused in the width and height
        // boxes.
        const bool negativ = caseta == xEB || caseta == yEB;
        // A plain copy, because C++17 does not let a lambda capture a structured binding.
        QLineEdit *urm = urmatoarea;
        onKeyPress(caseta, [urm, negativ](QChar &tasta) {
            // Enter moves on to the next box, or stays in place in the last one. The key is then
            // emptied so that it goes no further.
            if (tasta == QLatin1Char('\r')) {
                if (urm)
                    urm->setFocus();
                tasta = QChar();
                return;
            }
            // Done before the test below, which accepts the comma but not the point.
            if (tasta == QLatin1Char('.'))
                tasta = QLatin1Char(',');
            if (tasta.isDigit() || tasta == QLatin1Char('\b') || tasta == QLatin1Char(',')
                || (negativ && tasta == QLatin1Char('-')))
                return;
            // An emptied key is dropped, so the refused character does not reach the box.
            tasta = QChar();
            platform::ui::message(QStringLiteral("Sunt acceptate numai CIFRE !"), QStringLiteral("Mesaj atentionare"),
                                  platform::ui::Icon::Warning);
        });
        // Marked on a key release and not on a text change, so values put in by incarcaValori do
        // not count as edits.
        interfata::laTastaEliberata(caseta, [this] { valoriNesalvate = true; });
    }
}

TsiglaFM::~TsiglaFM()
{
    // The report forms are created without a parent, so nothing else frees them if the window is
    // destroyed without being closed.
    elibereazaFormulare();
}

TsiglaFM *siglaFM()
{
    return platform::ui::instance<TsiglaFM>();
}

// Returns the window to the state with no document chosen: editing controls hidden, boxes empty,
// logo frames white and no unsaved mark. FormShow and alegeMacheta both start from here.
void TsiglaFM::ascundeEditarea()
{
    // The casts give the list one element type; with mixed widget pointers the loop's type could
    // not be deduced.
    for (QWidget *w : {static_cast<QWidget *>(Label29), static_cast<QWidget *>(Label30),
                       static_cast<QWidget *>(Label32), static_cast<QWidget *>(vizibilaCB),
                       static_cast<QWidget *>(autodimCB), static_cast<QWidget *>(xEB), static_cast<QWidget *>(yEB),
                       static_cast<QWidget *>(latimeEB), static_cast<QWidget *>(inaltimeEB),
                       static_cast<QWidget *>(serieDocLL), static_cast<QWidget *>(serieDocEB),
                       static_cast<QWidget *>(vizualizBB), static_cast<QWidget *>(salvBB)})
        w->setVisible(false);
    for (QLabel *l : m_eticheteCasete)
        l->setVisible(false);
    for (QLineEdit *e : {xEB, yEB, latimeEB, inaltimeEB})
        e->clear();
    // With this text gone, machetaAleasa returns Niciuna.
    Label30->clear();
    for (QFrame *p : {Panel7, Panel8, Panel9})
        coloreaza(p, Qt::white);
    valoriNesalvate = false;
}

// Called from FormShow, FormClose and the destructor. Deleting a null pointer does nothing, and
// setting the pointers to null afterwards lets these calls follow one another without freeing a
// form twice.
void TsiglaFM::elibereazaFormulare()
{
    delete m_factura;
    delete m_chitanta;
    delete m_aviz;
    m_factura = nullptr;
    m_chitanta = nullptr;
    m_aviz = nullptr;
}

void TsiglaFM::FormShow()
{
    ascundeEditarea();
    // Adds the file name that carries the chosen database: with "FIRMA1" in bazaCB the text ends
    // in "sau siglafirma1.jpg (cu litere mici)".
    Label35->setText(kTextLabel35 + QStringLiteral(" sau sigla") + principalFM()->bazaCB->currentText().toLower()
                     + QStringLiteral(".jpg (cu litere mici)"));

    // Fresh forms of the window's own for this opening, apart from those the
    // prints make; their designed logo boxes give the defaults.
    elibereazaFormulare();
    // An exception ends the sequence where it stands, so the form being built and those after it
    // stay null. The code that uses these pointers tests for that: the invoice preview then
    // returns false and the receipt preview simply returns.
    try {
        m_factura = new TrapFactServ2007FM();
        // The first call gives the stored function, the second pair of brackets runs it. The
        // window takes ownership of the form returned.
        if (creeazaFormularAviz())
            m_aviz = creeazaFormularAviz()();
        m_chitanta = new TrapChitantaFM();
    } catch (const std::exception &) {
        platform::ui::message(QStringLiteral("Imprimanta 'default' a calculatorului este inchisa."),
                              QStringLiteral("Nu e valida imprimanta!"), platform::ui::Icon::None);
    }
}

void TsiglaFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    // The forms go away with the window, and the next FormShow builds new ones.
    elibereazaFormulare();
}

// Reads the choice back from the title on screen. The three texts must stay equal to the nume
// values in date(); if one is changed alone, its preview and save do nothing.
TsiglaFM::Macheta TsiglaFM::machetaAleasa() const
{
    const QString t = Label30->text();
    if (t == QLatin1String("FACTURA"))
        return Macheta::Factura;
    if (t == QLatin1String("AVIZ"))
        return Macheta::Aviz;
    if (t == QLatin1String("CHITANTA"))
        return Macheta::Chitanta;
    return Macheta::Niciuna;
}

void TsiglaFM::Image1Click()
{
    alegeMacheta(Macheta::Factura);
}

void TsiglaFM::Image2Click()
{
    alegeMacheta(Macheta::Aviz);
}

void TsiglaFM::Image3Click()
{
    alegeMacheta(Macheta::Chitanta);
}

// Opens the editing part for a document, or closes it when the same logo is clicked again. The
// save button is left out of the controls shown here, since it appears only after a preview.
void TsiglaFM::alegeMacheta(Macheta macheta)
{
    if (valoriNesalvate && interfata::intreabaDaNu(kIntrebareNesalvat, QStringLiteral("Mesaj")))
        return; // the user saves first
    // Compared before ascundeEditarea runs, because that call clears Label30 and with it the
    // current choice.
    if (machetaAleasa() == macheta) {
        ascundeEditarea();
        return;
    }
    ascundeEditarea();
    const DateMacheta d = date(macheta);
    coloreaza(macheta == Macheta::Factura ? Panel7 : macheta == Macheta::Aviz ? Panel8 : Panel9, Qt::yellow);
    Label30->setText(d.nume);
    // Fills the boxes after the reset above, which would otherwise empty them again.
    incarcaValori(macheta);
    vizualizBB->setText(QStringLiteral("Vizualizare ") + d.sufix + QStringLiteral(" DEMO"));
    salvBB->setText(QStringLiteral("Salveaza pozitionarea in ") + d.sufix);
    for (QWidget *w : {static_cast<QWidget *>(Label29), static_cast<QWidget *>(Label30),
                       static_cast<QWidget *>(Label32), static_cast<QWidget *>(vizibilaCB),
                       static_cast<QWidget *>(autodimCB), static_cast<QWidget *>(xEB), static_cast<QWidget *>(yEB),
                       static_cast<QWidget *>(latimeEB), static_cast<QWidget *>(inaltimeEB),
                       static_cast<QWidget *>(serieDocLL), static_cast<QWidget *>(serieDocEB),
                       static_cast<QWidget *>(vizualizBB)})
        w->setVisible(true);
    for (QLabel *l : m_eticheteCasete)
        l->setVisible(true);
    // Values just loaded are the stored ones, so leaving them needs no question.
    valoriNesalvate = false;
}

// Fills the boxes from the stored properties of the document's first logo box. For the receipt
// this is QRImage4, whose top carries no added offset, so the number shown is the one the user
// typed.
void TsiglaFM::incarcaValori(Macheta macheta)
{
    const DateMacheta d = date(macheta);
    const int idSablon = TtiparireSabloane::citesteIdSablon(d.tipDoc, d.denumireSablon);
    // Reads one property by its name. The names asked for must be spelled as salvBBClick stores
    // them.
    auto citeste = [&](const char *proprietate) {
        return TtiparireSigla::citesteProprietateSigla(idSablon, d.denumireSablon, d.numeRaport, d.campuri.first(),
                                                       QLatin1String(proprietate));
    };
    // Only a stored "0" hides the logo; any other text, an empty one included, ticks the box.
    vizibilaCB->setChecked(citeste("Vizibila") != QLatin1String("0"));
    xEB->setText(citeste("PozitionareStanga"));
    yEB->setText(citeste("PozitionareSus"));
    latimeEB->setText(citeste("Latime"));
    inaltimeEB->setText(citeste("Inaltime"));
    // The stretch shown is the one the form's logo box has now.
    ReportForm *formular = macheta == Macheta::Factura ? static_cast<ReportForm *>(m_factura)
                           : macheta == Macheta::Aviz  ? m_aviz
                                                       : static_cast<ReportForm *>(m_chitanta);
    // The form may be null, for the delivery note when no maker was set; the stretch box is then
    // left unticked.
    Image *sigla = formular ? formular->component<Image>(d.campuri.first()) : nullptr;
    autodimCB->setChecked(sigla && sigla->stretch);
}

// Builds the temporary table reperetemp with four identical sample lines for a preview. The two
// documents use different column names, and the invoice has one column more, the tax value. The
// columns are text because the samples are rows of X and not numbers. It returns false after
// showing a message, and the caller then stops the preview.
bool TsiglaFM::creeazaLiniiDemonstrative(bool factura)
{
    platform::Database &bd = principalFM()->facturareDB;
    try {
        platform::Query q(bd);
        q.setSql(factura ? QStringLiteral("create temporary table reperetemp (denprodus CHAR(50), cantitate CHAR(4), "
                                          "um CHAR(3), pretfaratva CHAR(11), valfaratva CHAR(11), valtva CHAR(7))")
                         : QStringLiteral("create temporary table reperetemp (den_produs CHAR(50), cantitate CHAR(4), "
                                          "um CHAR(3), pretfaratva CHAR(11), valoare CHAR(11))"));
        q.exec();
    } catch (const platform::DbError &) {
        platform::ui::message(QStringLiteral("Eroare la vizualizare"), QStringLiteral("Atentie"),
                              platform::ui::Icon::None);
        // Drops whatever is there under this name, so the next attempt can create the table again.
        utilityFM()->stergeTabelaTemporara(QStringLiteral("reperetemp"));
        return false;
    }
    try {
        platform::Query q(bd);
        // The number of values must match the table: six for the invoice, where :t is the tax, and
        // five for the delivery note.
        q.setSql(QStringLiteral("insert into reperetemp values (:d, :c, :u, :p, :v") + (factura ? QStringLiteral(", :t)")
                                                                                                : QStringLiteral(")")));
        q.setParam(QStringLiteral("d"), QStringLiteral("XXXXXXXXXXXXXXXXXXX XXXXXXXXXX XXXXXXXXXXXXXXX XXX"));
        q.setParam(QStringLiteral("c"), QStringLiteral("XXXX"));
        q.setParam(QStringLiteral("u"), QStringLiteral("XXX"));
        q.setParam(QStringLiteral("p"), QStringLiteral("XXXXXXXXX"));
        q.setParam(QStringLiteral("v"), QStringLiteral("XXXXXXXXX"));
        if (factura)
            q.setParam(QStringLiteral("t"), QStringLiteral("XXXXXXX"));
        // The parameters stay bound, so each run inserts the same line once more.
        for (int i = 0; i < 4; ++i)
            q.exec();
    } catch (const platform::DbError &) {
        platform::ui::message(QStringLiteral("Eroare la vizualizare."), QStringLiteral("Eroare"),
                              platform::ui::Icon::None);
        utilityFM()->stergeTabelaTemporara(QStringLiteral("reperetemp"));
        return false;
    }
    return true;
}

// Previews the chosen document and, if that did not return false, shows the save button. The
// receipt preview gives no result, so for it the button always follows.
void TsiglaFM::vizualizBBClick()
{
    // From here on the values count as unsaved, even if they were not changed, until salvBBClick
    // or ascundeEditarea clears the mark.
    valoriNesalvate = true;
    // The table of an earlier preview can still exist, and creating it a second time would fail.
    utilityFM()->stergeTabelaTemporara(QStringLiteral("reperetemp"));
    switch (machetaAleasa()) {
    case Macheta::Factura:
        if (!previzualizeazaFactura())
            return;
        break;
    case Macheta::Aviz:
        if (!previzualizeazaAviz())
            return;
        break;
    case Macheta::Chitanta:
        previzualizeazaChitanta();
        break;
    case Macheta::Niciuna:
        return;
    }
    salvBB->setVisible(true);
}

namespace {

// The geometry of the boxes onto a logo box, with the sample picture or the company's.
void aplicaCasete(Image *sigla, const QString &serie, bool vizibila, bool autodim, int x, int y, int latime,
                  int inaltime)
{
    // The sample goes in first, so it remains when incarcaSigla finds no logo of the company to
    // put in its place.
    sigla->picture = imagineMostra();
    TtiparireSigla::incarcaSigla(sigla, serie);
    sigla->setLeft(x);
    sigla->setTop(y);
    // A logo that is not visible gets zero width and height; the position is set in both cases.
    if (vizibila) {
        sigla->setWidth(latime);
        sigla->setHeight(inaltime);
        sigla->stretch = autodim;
    } else {
        sigla->setWidth(0);
        sigla->setHeight(0);
    }
}

} // namespace

// Prepares the window's own invoice form with sample texts, the lines of reperetemp and the logo
// as typed in the boxes, then previews it. It returns false if the form is absent, the sample
// lines could not be made or a box holds no number.
bool TsiglaFM::previzualizeazaFactura()
{
    TrapFactServ2007FM *rap = m_factura;
    if (!rap)
        return false;
    TprincipalFM *p = principalFM();
    // This is a reference to shared settings, so the separators taken from the main window stay in
    // force after the preview.
    platform::FormatSettings &format = platform::formatSettings();
    format.thousandSeparator = p->separatorMii;
    format.decimalSeparator = p->separatorZecimal;
    if (!creeazaLiniiDemonstrative(true))
        return false;
    // Declared outside the try because the values are used after it. A box that is no number ends
    // the preview with the message of the exception.
    int x = 0, y = 0, latime = 0, inaltime = 0;
    try {
        x = numarCaseta(xEB);
        y = numarCaseta(yEB);
        latime = numarCaseta(latimeEB);
        inaltime = numarCaseta(inaltimeEB);
    } catch (const std::invalid_argument &e) {
        platform::ui::error(QString::fromUtf8(e.what()));
        return false;
    }
    completeazaMostre(rap, mostreFactura());
    // Spaces are taken out before the series is used to look up the logo: "AB 12" becomes "AB12".
    const QString serie = serieDocEB->text().remove(QLatin1Char(' '));
    aplicaCasete(rap->QRImage2, serie, vizibilaCB->isChecked(), autodimCB->isChecked(), x, y, latime, inaltime);
    // Zero size keeps the form's other picture out of the preview; the delivery note and the
    // receipt treat theirs the same way.
    rap->QRImage1->setWidth(0);
    rap->QRImage1->setHeight(0);
    rap->modVizualizare = 0;
    rap->raportGenerat = 0;
    for (Label *l : {rap->moneQRL, rap->monedaQRL, rap->moneda2QRL})
        l->caption.clear();
    // The query is closed and its old parameters are removed before it gets a statement that has
    // none.
    rap->Query1->close();
    rap->Query1->clearParams();
    rap->Query1->setSql(QStringLiteral("select denprodus, cantitate, um, pretfaratva, valfaratva, valtva "
                                       "from reperetemp"));
    rap->Query1->open();
    rap->raport->setDataSet(rap->Query1);
    // The expressions name the query and its field, so the part after the dot must match a column
    // of the SELECT above.
    rap->denprodQRE->expression = QStringLiteral("Query1.denprodus");
    rap->cantQRE->expression = QStringLiteral("Query1.cantitate");
    rap->umQRE->expression = QStringLiteral("Query1.um");
    rap->pretQRE->expression = QStringLiteral("Query1.pretfaratva");
    rap->valoareQRE->expression = QStringLiteral("Query1.valfaratva");
    rap->valtvaQRE->expression = QStringLiteral("Query1.valtva");
    rap->semnaturaLumentarQRL->caption = utilityFM()->compuneTextSubsolDocument(QString());
    TiparireFacturaServ::aplicaTiparNegruRaport(rap);
    TiparireFacturaServ::coloreazaChenareRaport(rap, utilityFM()->citesteSetareAlta(1));
    TiparireFacturaServ::aplicaStilRaport(rap);
    rap->raport->preview();
    // Closed once preview() has returned, so the form keeps no open read on reperetemp.
    rap->Query1->close();
    return true;
}

bool TsiglaFM::previzualizeazaAviz()
{
    // Without the delivery-note form its layout is kept without a preview.
    if (!m_aviz)
        return true;
    // Only the general ReportForm type is known here, so the parts of the delivery note are found
    // by name and may be missing.
    Image *sigla = m_aviz->component<Image>(QStringLiteral("QRImage2"));
    // The order of the two tests matters: without a logo box the temporary table is not created at
    // all.
    if (!sigla || !creeazaLiniiDemonstrative(false))
        return false;
    int x = 0, y = 0, latime = 0, inaltime = 0;
    try {
        x = numarCaseta(xEB);
        y = numarCaseta(yEB);
        latime = numarCaseta(latimeEB);
        inaltime = numarCaseta(inaltimeEB);
    } catch (const std::invalid_argument &e) {
        platform::ui::error(QString::fromUtf8(e.what()));
        return false;
    }
    completeazaMostre(m_aviz, mostreAviz());
    aplicaCasete(sigla, serieDocEB->text().remove(QLatin1Char(' ')), vizibilaCB->isChecked(), autodimCB->isChecked(),
                 x, y, latime, inaltime);
    // These two parts are optional: a form without them is still previewed.
    if (Image *specimen = m_aviz->component<Image>(QStringLiteral("QRImage1"))) {
        specimen->setWidth(0);
        specimen->setHeight(0);
    }
    if (Label *s = m_aviz->component<Label>(QStringLiteral("semnaturaLumentarQRL")))
        s->caption = utilityFM()->compuneTextSubsolDocument(QString());
    TiparireFacturaServ::aplicaTiparNegruRaport(m_aviz);
    TiparireFacturaServ::coloreazaChenareRaport(m_aviz, utilityFM()->citesteSetareAlta(1));
    TiparireFacturaServ::aplicaStilRaport(m_aviz);
    m_aviz->raport->preview();
    return true;
}

// Previews the receipt, which is printed in several copies on one form. It needs no sample lines,
// so reperetemp is not created for it.
void TsiglaFM::previzualizeazaChitanta()
{
    TrapChitantaFM *rap = m_chitanta;
    if (!rap)
        return;
    int x = 0, y = 0, latime = 0, inaltime = 0;
    try {
        x = numarCaseta(xEB);
        y = numarCaseta(yEB);
        latime = numarCaseta(latimeEB);
        inaltime = numarCaseta(inaltimeEB);
    } catch (const std::invalid_argument &) {
        return; // no preview, and no message
    }
    // The empty suffix fills the first copy, and "2" and "3" fill the others.
    completeazaMostre(rap, mostreChitanta(), {QString(), QStringLiteral("2"), QStringLiteral("3")});
    const QString serie = serieDocEB->text().remove(QLatin1Char(' '));
    const QString subsol = utilityFM()->compuneTextSubsolDocument(QString());
    // Each copy gets the same logo and size, but the one at index 1 stands lower by
    // kDecalajCopiaDoua: a top of 20 is applied as 111 there and as 20 on the others.
    for (int i = 0; i < rap->copii().size(); ++i) {
        const TrapChitantaFM::Copie &c = rap->copii().at(i);
        aplicaCasete(c.sigla, serie, vizibilaCB->isChecked(), autodimCB->isChecked(), x,
                     y + (i == 1 ? kDecalajCopiaDoua : 0), latime, inaltime);
        // A copy may come without this picture or without the footer label, so both are tested.
        if (c.specimen) {
            c.specimen->setWidth(0);
            c.specimen->setHeight(0);
        }
        if (c.semnaturaLumentarQRL)
            c.semnaturaLumentarQRL->caption = subsol;
    }
    rap->esteVizualizareNesalvata = 0;
    rap->randat = false;
    TiparireFacturaServ::aplicaTiparNegruRaport(rap);
    TiparireFacturaServ::aplicaStilRaport(rap);
    rap->raport->preview();
}

// Replaces the stored properties of the chosen document. The old rows are deleted and the new ones
// inserted within one transaction, so after a failed step the rollback brings the old position
// back.
void TsiglaFM::salvBBClick()
{
    valoriNesalvate = false;
    const Macheta macheta = machetaAleasa();
    if (macheta == Macheta::Niciuna)
        return;
    const DateMacheta d = date(macheta);
    platform::Database &bd = principalFM()->facturareDB;
    // Flags are stored as the texts "1" and "0", the form in which incarcaValori compares
    // Vizibila.
    const QString vizibila = vizibilaCB->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    const QString autodim = autodimCB->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    // The store keeps numbers: each value as the print reads it, its whole part.
    auto intreg = [](const QLineEdit *caseta) -> QString {
        // A value of 12.7 is stored as 12. Text that is no number passes unchanged, so that the
        // insert fails on it and the message can name the property and the value.
        try {
            return QString::number(numarCaseta(caseta));
        } catch (const std::invalid_argument &) {
            return caseta->text().trimmed(); // refused by the store, which says so
        }
    };
    const QString x = intreg(xEB);
    const QString y = intreg(yEB);
    const QString latime = intreg(latimeEB);
    const QString inaltime = intreg(inaltimeEB);
    // The top is also kept as typed, because the second receipt copy needs it as a whole number to
    // add its offset.
    const QString susTastat = yEB->text().trimmed();

    // Each step says what failed; the receipt's top that is no whole number says nothing.
    struct Oprire {};
    bd.startTransaction();
    try {
        int idSablon = TtiparireSabloane::citesteIdSablon(d.tipDoc, d.denumireSablon);
        // Zero means that the template has no row yet. One is inserted and its id is taken from
        // the sequence, for the rows below to refer to.
        if (idSablon == 0) {
            try {
                platform::Query q(bd);
                q.setSql(QStringLiteral("insert into sablonraport (tipdoc, denumiresablon, activ) "
                                        "values (:ptipdoc, :pdenumiresablon, 0)"));
                q.setParam(QStringLiteral("ptipdoc"), d.tipDoc);
                q.setParam(QStringLiteral("pdenumiresablon"), d.denumireSablon);
                q.exec();
                idSablon = principalFM()->valoareCurentaSecventa(QStringLiteral("sablonraport_idsablon_seq"));
            } catch (const platform::DbError &) {
                interfata::mesaj(QStringLiteral("A aparut o eroare in procesul de salvare !"), QStringLiteral("Mesaj"));
                // The message was already shown, so the exception carries nothing; it only leaves
                // the nested steps and reaches the rollback.
                throw Oprire{};
            }
        }
        try {
            platform::Query q(bd);
            // Removes all properties of this template, not only those of one box, so the loop
            // below must write the complete set again.
            q.setSql(QStringLiteral("delete from setariproprietati where idsablon = :pidsablon"));
            q.setParam(QStringLiteral("pidsablon"), idSablon);
            q.exec();
        } catch (const platform::DbError &) {
            interfata::mesaj(QStringLiteral("Eroare la stergerea vechilor valori de pozitionare a siglei."),
                             QStringLiteral("Mesaj"));
            throw Oprire{};
        }
        // Writes six rows for each logo box: 6 for the invoice or the delivery note and 18 for the
        // receipt.
        for (const QString &camp : d.campuri) {
            QString sus = y;
            if (camp == QLatin1String("QRImage5")) {
                bool intreg = false;
                // toInt accepts a whole number only. With 20 typed, QRImage5 is stored at 111 and
                // the other two at 20. A fraction stops the save here, and the rollback also
                // removes the rows already written for QRImage4.
                const int valoare = susTastat.toInt(&intreg);
                if (!intreg)
                    throw Oprire{};
                sus = QString::number(valoare + kDecalajCopiaDoua);
            }
            const QList<QPair<QString, QString>> proprietati{{QStringLiteral("Vizibila"), vizibila},
                                                             {QStringLiteral("AutoDimensionare"), autodim},
                                                             {QStringLiteral("PozitionareStanga"), x},
                                                             {QStringLiteral("PozitionareSus"), sus},
                                                             {QStringLiteral("Latime"), latime},
                                                             {QStringLiteral("Inaltime"), inaltime}};
            // Each property is a row of its own, name and value, so a new property needs another
            // pair here and a matching read in incarcaValori.
            for (const auto &[proprietate, valoare] : proprietati) {
                try {
                    platform::Query q(bd);
                    q.setSql(QStringLiteral("insert into setariproprietati (idsablon, numeraport, dencamp, proprietate, "
                                            "valoare) values (:pidsablon, :pnumeraport, :pdencamp, :pproprietate, "
                                            ":pvaloare)"));
                    q.setParam(QStringLiteral("pidsablon"), idSablon);
                    q.setParam(QStringLiteral("pnumeraport"), d.numeRaport);
                    q.setParam(QStringLiteral("pdencamp"), camp);
                    q.setParam(QStringLiteral("pproprietate"), proprietate);
                    q.setParam(QStringLiteral("pvaloare"), valoare);
                    q.exec();
                } catch (const platform::DbError &) {
                    interfata::mesaj(QStringLiteral("A aparut o eroare la salvarea proprietatii ") + proprietate
                                         + QStringLiteral(" avand valoarea ") + valoare + QStringLiteral("."),
                                     QStringLiteral("Mesaj"));
                    throw Oprire{};
                }
            }
        }
        // Committed before the success message, so the message appears only for values that are
        // really stored.
        bd.commit();
        platform::ui::message(QStringLiteral("Noile setari au fost salvate"), QStringLiteral("Succes"));
    } catch (const Oprire &) {
        // A step that failed has ended in Oprire; undoing the transaction restores the deleted
        // rows.
        bd.rollback();
    } catch (...) {
        bd.rollback();
        // Hidden here as well, because the rethrow skips the last line of the method.
        salvBB->setVisible(false);
        throw;
    }
    // After a save, or one that was stopped, another preview is needed before the button comes
    // back.
    salvBB->setVisible(false);
}

void TsiglaFM::BitBtn1Click()
{
    // A yes keeps the window open so that the user can save; a no closes it and drops the values.
    if (valoriNesalvate && interfata::intreabaDaNu(kIntrebareNesalvat, QStringLiteral("Mesaj")))
        return;
    close();
}

void TsiglaFM::HelpPozitionareSigla1Click()
{
    utilityFM()->deschideAdresaWeb(adresaAjutor(QStringLiteral("pozitionareSigla")));
}
