/*
 * Collects the invoices and receipts of a period into temporary tables for declaration 394. The
 * form's ticks decide which SELECTs selectiiDeclaratie (totals per partner) and selectiiDocumente
 * (document lines) join into one statement; incarca binds the two dates and runs it as an INSERT.
 * The refa methods drop, create and load a table in that order, and stop at the first failure.
 * verificaComune tests the entries that the load relies on, so it belongs before them. The tables
 * are temporary, so they must be filled and read on the same connection, facturareDB.
 */
#include "taxauthority/declaratia394.h"

#include "admin/ajutorFerestre.h"
#include "app/calendar.h"
#include "app/principal.h"
#include "catalog/utilityNomenclator.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A length of 0 sets no limit of its own and leaves Qt's default; an empty hint leaves the box
// without a tooltip.
QLineEdit *casetaDeclaratia394(QWidget *parinte, int lungime = 0, const QString &indiciu = QString())
{
    auto *e = new QLineEdit(parinte);
    if (lungime > 0)
        e->setMaxLength(lungime);
    e->setToolTip(indiciu);
    return e;
}

// Not cancelled: ajunsa NULL or other than "A".
const QString kNeanulata = QStringLiteral(" AND (f.ajunsa IS NULL OR f.ajunsa <> 'A') ");

} // namespace

// The widgets are built and given their starting ticks first and connected last, so no handler
// runs while other members are still null.
Tdeclaratia394FM::Tdeclaratia394FM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("declaratia394FM"));
    setWindowTitle(QStringLiteral("Genereaza Declaratia 394 "));
    resize(900, 720);
    listaQ = new platform::Query(principalFM()->facturareDB, this);

    auto *perioada = new QGroupBox(QStringLiteral(" Documentele din perioada  "), this);
    auto *pg = new QGridLayout(perioada);
    dataInceputEB = casetaDeclaratia394(perioada);
    dataFinalEB = casetaDeclaratia394(perioada);
    interfata::adaugaRand(pg, 0, QStringLiteral("Data inceput"), dataInceputEB);
    interfata::adaugaRand(pg, 1, QStringLiteral("Data final"), dataFinalEB);
    auto *luna = new QGroupBox(QStringLiteral(" Luna de raportare "), this);
    auto *lg = new QGridLayout(luna);
    lunaEB = casetaDeclaratia394(luna, 2);
    anulEB = casetaDeclaratia394(luna, 4);
    interfata::adaugaRand(lg, 0, QStringLiteral("Luna"), lunaEB);
    interfata::adaugaRand(lg, 1, QStringLiteral("Anul"), anulEB);

    auto *tipuri = new QGroupBox(this);
    auto *tg = new QVBoxLayout(tipuri);
    facturiEmiseCB = new QCheckBox(QStringLiteral("Facturi emise"), tipuri);
    bonuriFiscaleEmiseCB = new QCheckBox(QStringLiteral("Bonuri fiscale emise"), tipuri);
    facturiIntrateCB = new QCheckBox(QStringLiteral("Facturi intrate"), tipuri);
    // The two choices in this panel refine "Facturi intrate". The panel starts hidden because that
    // box starts unticked, while its own boxes start ticked, so ticking the main box alone brings
    // in both kinds.
    panelIntrari = new QWidget(tipuri);
    auto *ig = new QHBoxLayout(panelIntrari);
    ig->setContentsMargins(20, 0, 0, 0);
    cuNirCB = new QCheckBox(QStringLiteral("Intrari marfa (cu NIR-uri)"), panelIntrari);
    cuNirCB->setChecked(true);
    alteleCB = new QCheckBox(QStringLiteral("Alte documente primite"), panelIntrari);
    alteleCB->setChecked(true);
    ig->addWidget(cuNirCB);
    ig->addWidget(alteleCB);
    panelIntrari->hide();
    bonuriFiscalePrimiteCB = new QCheckBox(QStringLiteral("Bonuri fiscale intrate"), tipuri);
    inclusivNeplatitoareTVACB =
        new QCheckBox(QStringLiteral("Include si documentele pentru firmele neplatitoare de TVA"), tipuri);
    // The casts give the list a single element type, which the loop needs to deduce it. The order
    // of the list is the order on screen.
    for (QWidget *c : {static_cast<QWidget *>(facturiEmiseCB), static_cast<QWidget *>(bonuriFiscaleEmiseCB),
                       static_cast<QWidget *>(facturiIntrateCB), panelIntrari,
                       static_cast<QWidget *>(bonuriFiscalePrimiteCB), static_cast<QWidget *>(inclusivNeplatitoareTVACB)})
        tg->addWidget(c);

    auto *contribuabil = new QGroupBox(QStringLiteral("   Date identificare contribuabil   "), this);
    auto *cg = new QGridLayout(contribuabil);
    cifPEB = casetaDeclaratia394(contribuabil, 0, QStringLiteral("Cod de inregistrare in scopuri de TVA (11)"));
    denPEB = casetaDeclaratia394(contribuabil, 200, QStringLiteral("Denumire sau Nume si Prenume (12)"));
    adresaPEB = casetaDeclaratia394(contribuabil, 1000, QStringLiteral("Adresa domiciliu fiscal (13)"));
    telPEB = casetaDeclaratia394(contribuabil, 15, QStringLiteral("Telefon domiciliu fiscal (14)"));
    faxPEB = casetaDeclaratia394(contribuabil, 15, QStringLiteral("Fax domiciliu fiscal (15)"));
    emailPEB = casetaDeclaratia394(contribuabil, 200, QStringLiteral("e-mail domiciliu fiscal (16)"));
    codCAENEB = casetaDeclaratia394(contribuabil, 4);
    interfata::adaugaRand(cg, 0, QStringLiteral("CIF"), cifPEB);
    interfata::adaugaRand(cg, 0, QStringLiteral("Cod CAEN"), codCAENEB, 2);
    interfata::adaugaRand(cg, 1, QStringLiteral("Denumire"), denPEB);
    interfata::adaugaRand(cg, 2, QStringLiteral("Adresa"), adresaPEB);
    interfata::adaugaRand(cg, 3, QStringLiteral("Telefon"), telPEB);
    interfata::adaugaRand(cg, 3, QStringLiteral("Fax"), faxPEB, 2);
    interfata::adaugaRand(cg, 4, QStringLiteral("email"), emailPEB);

    // Moves the widgets into a group box of their own. Radio buttons exclude one another among the
    // children of one parent, so this is what keeps the choice of period apart from the DA/NU
    // choice. The buttons are made without a parent and are owned by the group from here on.
    auto grup = [this](const QString &titlu, std::initializer_list<QWidget *> w) {
        auto *g = new QGroupBox(titlu, this);
        auto *l = new QHBoxLayout(g);
        for (QWidget *x : w) {
            x->setParent(g);
            l->addWidget(x);
        }
        return g;
    };
    lunarRB = new QRadioButton(QStringLiteral("Lunar"));
    trimestrialRB = new QRadioButton(QStringLiteral("Trimestrial"));
    semestrialRB = new QRadioButton(QStringLiteral("Semestrial"));
    anualRB = new QRadioButton(QStringLiteral("Anual"));
    auto *raporteaza = grup(QStringLiteral(" Se raporteaza "), {lunarRB, trimestrialRB, semestrialRB, anualRB});
    raporteaza->setToolTip(QStringLiteral("Perioada de raportare (4)"));
    sistemTVACB = new QCheckBox(QStringLiteral("Societatea este in sistem de TVA LA INCASARE"), this);
    operatiuniDARB = new QRadioButton(QStringLiteral("DA  (implicit)"));
    operatiuniNURB = new QRadioButton(QStringLiteral("NU"));
    auto *operatiuni = grup(QStringLiteral(" S-au efectuat operatiuni in perioada de raportare "),
                            {operatiuniDARB, operatiuniNURB});
    operatiuni->setToolTip(QStringLiteral("Daca s-au efectuat operatiuni in perioada de raportare (6)"));

    auto *reprezentant = new QGroupBox(QStringLiteral("   Date identificare reprezentant fiscal    (declarant) "), this);
    auto *rg = new QGridLayout(reprezentant);
    cifREB = casetaDeclaratia394(reprezentant, 0, QStringLiteral("Cod de identificare fiscala reprezentant (20)"));
    denREB = casetaDeclaratia394(reprezentant, 200, QStringLiteral("Denumire sau Nume si Prenume reprezentant (21)"));
    functieREB = casetaDeclaratia394(reprezentant, 200, QStringLiteral("Functie reprezentant (22)"));
    adresaREB = casetaDeclaratia394(reprezentant, 1000, QStringLiteral("Adresa reprezentant (23)"));
    telREB = casetaDeclaratia394(reprezentant, 15, QStringLiteral("Telefon reprezentant (24)"));
    emailREB = casetaDeclaratia394(reprezentant, 200, QStringLiteral("E-mail reprezentant (26)"));
    interfata::adaugaRand(rg, 0, QStringLiteral("CIF"), cifREB);
    interfata::adaugaRand(rg, 0, QStringLiteral("Functie"), functieREB, 2);
    interfata::adaugaRand(rg, 1, QStringLiteral("Denumire"), denREB);
    interfata::adaugaRand(rg, 2, QStringLiteral("Adresa"), adresaREB);
    interfata::adaugaRand(rg, 3, QStringLiteral("Telefon"), telREB);
    interfata::adaugaRand(rg, 3, QStringLiteral("email"), emailREB, 2);

    // These two get their parent when they are added to the grid layout of the box below, which
    // also makes them exclude each other.
    pfRB = new QRadioButton(QStringLiteral("Persoana FIZICA"));
    pjRB = new QRadioButton(QStringLiteral("Persoana JURIDICA"));
    auto *intocmit = new QGroupBox(QStringLiteral(" Persoana care a intocmit declaratia "), this);
    intocmit->setToolTip(QStringLiteral("Tipul persoanei care a intocmit declaratia (27)"));
    auto *ing = new QGridLayout(intocmit);
    ing->addWidget(pfRB, 0, 0);
    ing->addWidget(pjRB, 0, 1);
    numeREB = casetaDeclaratia394(intocmit, 200, QStringLiteral("Denumire/nume si prenume persoana care intocmeste declaratia (28)"));
    prenumeREB = casetaDeclaratia394(intocmit, 200);
    cifIEB = casetaDeclaratia394(intocmit, 200, QStringLiteral("CIF intocmit (29)"));
    functieIEB = casetaDeclaratia394(intocmit, 200);
    interfata::adaugaRand(ing, 1, QStringLiteral("Denumire/Nume"), numeREB);
    interfata::adaugaRand(ing, 1, QStringLiteral("Prenume"), prenumeREB, 2);
    interfata::adaugaRand(ing, 2, QStringLiteral("CIF / CNP"), cifIEB);
    interfata::adaugaRand(ing, 2, QStringLiteral("Functie"), functieIEB, 2);

    auto *fisier = new QGroupBox(this);
    auto *fg = new QGridLayout(fisier);
    caleFisierEB = casetaDeclaratia394(fisier);
    caleFisierEB->setToolTip(
        QStringLiteral("Click aici pentru a selecta calea unde se va crea fisierul (selectati orice fisier)"));
    caleFisierLL = new QLabel(fisier);
    interfata::adaugaRand(fg, 0, QStringLiteral("Cale fisier"), caleFisierEB);
    fg->addWidget(new QLabel(QStringLiteral("In directorul specificat se va crea fisierul"), fisier), 1, 0);
    fg->addWidget(caleFisierLL, 1, 1);

    exportXMLBB = new QPushButton(QStringLiteral("Export in format XML pentru ANAF"), this);
    exportBB = new QPushButton(QStringLiteral("Export in format pentru ANAF"), this);
    exportBB->setToolTip(QStringLiteral("Pentru versiunile de declaratii pana la 06.2016"));
    excelBB = new QPushButton(QStringLiteral("Obtine declaratia in Excel format vechi"), this);
    BitBtn1 = new QPushButton(QStringLiteral("Obtine informatiile pentru declaratia 394 in Excel"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);
    // The grid is bound to listaQ but stays hidden and in no layout, so it takes no room in the
    // window.
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(listaQ);
    DBGrid1->hide();
    auto *nota = new QLabel(QStringLiteral("Situatile generare sunt cu titlu informativ. Pentru generarea corecta si "
                                           "completa a declaratiilor consultati departamentul  de contabilitate "
                                           "specializat"),
                            this);
    nota->setWordWrap(true);

    auto *layout = new QGridLayout(this);
    layout->addWidget(perioada, 0, 0);
    layout->addWidget(luna, 0, 1);
    layout->addWidget(tipuri, 1, 0);
    layout->addWidget(raporteaza, 1, 1);
    layout->addWidget(contribuabil, 2, 0);
    auto *dreapta = new QVBoxLayout;
    dreapta->addWidget(sistemTVACB);
    dreapta->addWidget(operatiuni);
    dreapta->addStretch(1);
    layout->addLayout(dreapta, 2, 1);
    layout->addWidget(reprezentant, 3, 0);
    layout->addWidget(intocmit, 3, 1);
    layout->addWidget(fisier, 4, 0, 1, 2);
    auto *butoane = new QGridLayout;
    butoane->addWidget(exportXMLBB, 0, 0);
    butoane->addWidget(exportBB, 0, 1);
    butoane->addWidget(excelBB, 1, 0);
    butoane->addWidget(BitBtn1, 1, 1);
    layout->addLayout(butoane, 5, 0, 1, 2);
    layout->addWidget(nota, 6, 0);
    Image1 = new QPushButton(QStringLiteral("?"), this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setToolTip(QStringLiteral("Help"));
    Image1->setMaximumWidth(28);
    auto *jos = new QHBoxLayout;
    jos->addStretch(1);
    jos->addWidget(Image1);
    jos->addWidget(iesireBB);
    layout->addLayout(jos, 6, 1);

    // The dates cannot be typed; the calendar writes them. The dd.MM.yyyy format must stay the
    // same as the one incarca parses, or the bound dates would be invalid.
    for (QLineEdit *e : {dataInceputEB, dataFinalEB}) {
        e->setReadOnly(true);
        interfata::laClick(e, [e] { e->setText(calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy"))); });
    }
    for (QLineEdit *e : {lunaEB, anulEB, cifPEB, cifREB})
        onKeyPress(e, [](QChar &t) { utilityFM()->filtreazaTastaNumarIntreg(t); });
    // Month and year are both part of the file name, so a change of either rebuilds it. The
    // setText calls in FormShow come through here too.
    connect(lunaEB, &QLineEdit::textChanged, this, [this] { lunaEBChange(); });
    connect(anulEB, &QLineEdit::textChanged, this, [this] { lunaEBChange(); });
    interfata::laClick(caleFisierEB, [this] { caleFisierEBClick(); });
    onExit(caleFisierEB, [this] { caleFisierEBExit(); });
    connect(facturiIntrateCB, &QCheckBox::toggled, this, [this] { facturiIntrateCBClick(); });
    connect(exportXMLBB, &QPushButton::clicked, this, [this] { exportXMLBBClick(); });
    connect(exportBB, &QPushButton::clicked, this, [this] { exportBBClick(); });
    connect(excelBB, &QPushButton::clicked, this, [this] { excelBBClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });

    // The captions of what is ticked or chosen stand out in bold.
    for (QAbstractButton *b : findChildren<QAbstractButton *>())
        if (qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b))
            connect(b, &QAbstractButton::toggled, this, [this] { utilityFM()->evidentiazaOptiuniBifate(this); });
    // The authority's description of the declaration's structure.
    connect(Image1, &QPushButton::clicked, this, [] {
        // An address registered under siteAnafPublic goes first; the fixed host is used only when
        // the lookup gives empty text. The same path is added to both, so a registered address
        // must not end in a slash.
        QString gazda = adresaAjutor(QStringLiteral("siteAnafPublic"));
        if (gazda.isEmpty())
            gazda = QStringLiteral("https://static.anaf.ro");
        utilityFM()->deschidePaginaWeb(gazda + QStringLiteral("/static/10/Anaf/Declaratii_R/AplicatiiDec/structD394_090816.pdf"));
    });
}

Tdeclaratia394FM::~Tdeclaratia394FM() = default;

Tdeclaratia394FM *declaratia394FM()
{
    return platform::ui::instance<Tdeclaratia394FM>();
}

// Sets the form up anew at each showing: the current month and year, then the issuing company as
// both taxpayer and declarant. Values typed earlier into the filled or cleared boxes are lost. The
// dates, the ticks and the file path are not reset here.
void Tdeclaratia394FM::FormShow()
{
    // The date comes from utilityFM()->dataServer, so it has to be refreshed before it is read on
    // the next line.
    utilityFM()->citesteDataServer();
    const QDate azi = utilityFM()->dataServer.date();
    lunaEB->setText(QString::number(azi.month()));
    anulEB->setText(QString::number(azi.year()));
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT e.* FROM emitent e LEFT JOIN judet j ON j.codjudet = e.codjudet LIMIT 1"));
    q.open();
    // Without a row in emitent the boxes keep what they held. With one, the fiscal code passes
    // through codNumericFirma before it is shown, and the same values go to both groups; the
    // declarant's can then be edited separately.
    if (!q.isEmpty()) {
        const QString cif = utilityFM()->codNumericFirma(q.field(QStringLiteral("codfiscal")).asString());
        cifPEB->setText(cif);
        cifREB->setText(cif);
        denPEB->setText(q.field(QStringLiteral("denemitent")).asString());
        denREB->setText(q.field(QStringLiteral("denemitent")).asString());
        adresaPEB->setText(q.field(QStringLiteral("adremitent")).asString());
        adresaREB->setText(q.field(QStringLiteral("adremitent")).asString());
    }
    for (QLineEdit *e : {telPEB, emailPEB, telREB, emailREB})
        e->clear();
    // The toggled signal comes only on a change, and the starting ticks were set before it was
    // connected, so the bold captions need this first call.
    utilityFM()->evidentiazaOptiuniBifate(this);
}

// Builds the name of the output file. Month 3 of 2016 gives DECL394_2016_3_, the company code and
// .xml; the month is not padded to two digits. The company code comes from the database selected
// in the main window, not from the CIF box. Only the label changes here; the path box takes the
// name when it is clicked.
void Tdeclaratia394FM::lunaEBChange()
{
    caleFisierLL->setText(QStringLiteral("DECL394_") + anulEB->text() + QLatin1Char('_') + lunaEB->text() + QLatin1Char('_')
                          + utilityFM()->codNumericFirma(principalFM()->bazaCB->currentText()) + QStringLiteral(".xml"));
}

// Only the folder of the chosen file counts; its name is replaced by the one in caleFisierLL. With
// that label at DECL394_2016_3_123.xml, choosing /home/date/x.txt gives
// /home/date/DECL394_2016_3_123.xml. On cancel the text already in the box goes through the same
// steps, so its folder stays and the file name is brought up to date.
void Tdeclaratia394FM::caleFisierEBClick()
{
    const QString ales =
        QFileDialog::getOpenFileName(this, QStringLiteral("Selectati directorul unde doriti crearea fisierului"),
                                     QString(), QStringLiteral("*.*"));
    if (!ales.isEmpty())
        caleFisierEB->setText(ales);
    QString t = caleFisierEB->text();
    // Both kinds of separator are searched and the later one wins. With neither, lastIndexOf gives
    // -1 twice, the folder becomes empty and only the file name remains.
    const int slash = qMax(t.lastIndexOf(QLatin1Char('/')), t.lastIndexOf(QLatin1Char('\\')));
    t = slash >= 0 ? t.left(slash + 1) : QString();
    caleFisierEB->setText(t + caleFisierLL->text());
}

void Tdeclaratia394FM::caleFisierEBExit()
{
    // Spaces at the two ends are ignored; one inside the path brings the warning. The path is kept
    // as it is and the cursor goes back to the box.
    const QString t = caleFisierEB->text().trimmed();
    if (t.isEmpty() || !t.contains(QLatin1Char(' ')))
        return;
    platform::ui::message(QStringLiteral("Atentie! Calea spre fisier contine spatii!\r\nPentru buna functionare a "
                                         "aplicatiei trebuie ca sa nu fie spatii in denumirile directorilor.\r\n"
                                         "RECOMADARE - mutati directorul in care este instalat utilitarul intr-o "
                                         "locatie care sa nu contina spatii in denumire!"),
                          QStringLiteral("Atentionare"), platform::ui::Icon::Information);
    caleFisierEB->setFocus();
}

void Tdeclaratia394FM::facturiIntrateCBClick()
{
    // Hiding the panel does not untick its boxes. That has no effect on the data, because both
    // selection builders also require facturiIntrateCB before they look at them.
    panelIntrari->setVisible(facturiIntrateCB->isChecked());
}

// --- the two temporary tables ---

bool Tdeclaratia394FM::creeazaTabelaDeclaratie()
{
    // Holds one row per partner and kind of operation, or per receipt. Failure is reported only
    // through the result, without a message, unlike in creeazaTabelaDocumente.
    try {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral("create temporary table declar394excel (operatiune CHAR(30), denbenef CHAR(150), "
                                "cifbenef CHAR(15), numarfacturi NUMERIC(15,0), valtotal NUMERIC(15,3), tvatotal "
                                "NUMERIC(15,3), ordine INTEGER DEFAULT 1)"));
        q.exec();
        return true;
    } catch (const platform::DbError &) {
        utilityFM()->stergeTabelaTemporara(QStringLiteral("declar394excel"));
        return false;
    }
}

// Holds one row per document line, with its rate, net amount and VAT. The load does not fill
// idseriedoc, which therefore stays NULL. On failure the user sees the database's message and the
// table name is cleared for the next attempt.
bool Tdeclaratia394FM::creeazaTabelaDocumente()
{
    try {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral("create temporary table declar394excelnoua (operatiune CHAR(30), denbenef CHAR(150), "
                                "cifbenef CHAR(15), tipdoc CHAR(10), datadoc DATE, seriedoc CHAR(25), idseriedoc "
                                "INTEGER, nr INTEGER, cotatva NUMERIC(5,2), valoarefaratva NUMERIC(15,3), valoaretva "
                                "NUMERIC(15,3), ordine INTEGER DEFAULT 1)"));
        q.exec();
        return true;
    } catch (const platform::DbError &e) {
        platform::ui::message(QStringLiteral("Eroare la creare tabela temporara.\r\n") + e.message(),
                              QStringLiteral("Mesaj"), platform::ui::Icon::Warning);
        utilityFM()->stergeTabelaTemporara(QStringLiteral("declar394excelnoua"));
        return false;
    }
}

namespace {

// What a receipt line collected: its price by its quantity, with the line's
// discount or markup (the till stores the catalogue price and the percent).
const QString kSumaBon = QStringLiteral("(cantitate * pretfaratva * (1 + COALESCE(coeficient, 0) / 100))");

// Every gathered row counts, also two that are alike: two receipts of one
// client with the same amounts, or two equal lines of one document.
const QString kReuniune = QStringLiteral(" UNION ALL ");

} // namespace

// Joins one SELECT for each ticked kind. Each must give seven columns in the order of the INSERT
// in incarcaTabelaDeclaratie: operation, name, fiscal code, count, net total, VAT total and
// ordine, which is 1 for issued and 2 for received documents. With nothing ticked the result is
// empty, which incarca turns into an error.
QString Tdeclaratia394FM::selectiiDeclaratie() const
{
    QStringList s;
    // BETWEEN includes both end dates. The spaces around the text matter, since some of the pieces
    // added after it begin directly with AND.
    const QString interval = QStringLiteral(" BETWEEN :pdatastart AND :pdatafinal ");
    // Totals the invoices of the given types per partner name and fiscal code. The count is of
    // joined rows, so it equals the number of invoices only while totaluri has one row for each.
    // Both text arguments go into the SQL as they are, so they must be literals from the code,
    // with tipuri already quoted. The invoice table must keep the alias f, which kNeanulata refers
    // to.
    auto facturi = [&](const QString &operatiune, const QString &tipuri, int ordine) -> QString {
        return QStringLiteral("SELECT CAST('") + operatiune
               + QStringLiteral("' AS CHAR(30)), fi.denfirma, fi.codfiscal, count(*), sum(t.v5), sum(t.v6), ")
               + QString::number(ordine)
               + QStringLiteral(" FROM factura f JOIN firma fi ON fi.idfirma = f.idfirma JOIN totaluri t ON t.idfactura = "
                                "f.idfactura WHERE f.tipdoc IN (")
               + tipuri + QStringLiteral(") AND f.datafactura") + interval + kNeanulata
               + QStringLiteral(" GROUP BY fi.denfirma, fi.codfiscal");
    };
    if (facturiEmiseCB->isChecked())
        s << facturi(QStringLiteral("facturi iesite"), QStringLiteral("'FM', 'FS'"), 1);
    // Gives one row per client and receipt, with the number of its payments as the count. Payments
    // linked to an invoice are left out, or the sale would appear under invoices as well. Two
    // pieces at 50 with a coeficient of 10 come to 110. At a rate of 19 that is 110.00 net and
    // 20.90 VAT when faratva is 1, otherwise 92.44 and 17.56. Lines are rounded before they are
    // summed. The LEFT JOIN keeps receipts without a known client, with NULL name and code.
    if (bonuriFiscaleEmiseCB->isChecked())
        s << QStringLiteral(
                 "SELECT CAST('bonuri fiscale iesite' AS CHAR(30)), fi.denfirma, fi.codfiscal, p.nr, r.val, r.tva, 1 FROM "
                 "(SELECT idfirma, idcmlogbonfiscal, count(*) AS nr FROM plati p WHERE codmodplata = 99 AND "
                 "idcmlogbonfiscal > 0 AND datadocplata")
                 + interval
                 + QStringLiteral(
                     "AND NOT EXISTS (SELECT 1 FROM factura_plati fp WHERE fp.idplata = p.idplata) GROUP BY idfirma, "
                     "idcmlogbonfiscal) p LEFT JOIN firma fi ON fi.idfirma = p.idfirma JOIN (SELECT idcmlogbonfiscal, "
                     "sum(CASE WHEN faratva = 1 THEN round(")
                 + kSumaBon
                 + QStringLiteral(", 2) ELSE round(") + kSumaBon
                 + QStringLiteral(" / (1 + cotatva / 100), 2) END) AS val, sum(CASE WHEN faratva = 1 THEN round(")
                 + kSumaBon + QStringLiteral(" * cotatva / 100, 2) ELSE round(") + kSumaBon
                 + QStringLiteral(" * cotatva / (100 + cotatva), 2) END) AS tva FROM reperebonfiscal GROUP BY "
                                  "idcmlogbonfiscal) r ON r.idcmlogbonfiscal = p.idcmlogbonfiscal");
    // Received documents use the same totals as issued ones, with other types and ordine 2.
    if (facturiIntrateCB->isChecked() && cuNirCB->isChecked())
        s << facturi(QStringLiteral("facturi intrate"), QStringLiteral("'FI', 'BF'"), 2);
    // These amounts are stored ready in alte_doc_plata, so they are summed without any split of
    // the VAT.
    if (facturiIntrateCB->isChecked() && alteleCB->isChecked())
        s << QStringLiteral("SELECT CAST('alte facturi intrate' AS CHAR(30)), fi.denfirma, fi.codfiscal, count(*), "
                            "sum(a.valoareftva), sum(a.valoaretva), 2 FROM alte_doc_plata a JOIN firma fi ON fi.idfirma = "
                            "a.idfirma WHERE a.idoperatiune = 2 AND a.tipdoc = 'F' AND a.data")
                 + interval + QStringLiteral(" GROUP BY fi.denfirma, fi.codfiscal");
    return s.join(kReuniune);
}

// The counterpart of selectiiDeclaratie for single lines, with the same ticks but no grouping.
// Each SELECT must give eleven columns in the order of the INSERT in incarcaTabelaDocumente; UNION
// ALL matches them by position, so a column added in one place is needed in all of them and in the
// INSERT.
QString Tdeclaratia394FM::selectiiDocumente() const
{
    QStringList s;
    const QString interval = QStringLiteral(" BETWEEN :pdatastart AND :pdatafinal ");
    // An invoice line: the amount with its coefficient added; an amount with
    // VAT (faratva 0) is split, any other is net.
    const QString suma = QStringLiteral("(ra.valfaratva + COALESCE(ra.valfaratva * ra.coeficient / 100, 0))");
    // Fills three columns at once: rate, net amount and VAT, with a comma at the end so that
    // ordine can follow. A valfaratva of 140 with a coeficient of -15 gives 119. At a rate of 19,
    // faratva 0 splits that into 100 and 19, while any other value, NULL included, takes 119 as
    // net and adds 22.61. The receipts below differ on NULL: there only faratva 1 means net.
    const QString bazaTva =
        QStringLiteral("ra.cotatva, CASE WHEN ra.faratva = 0 THEN round(%1 / (1 + ra.cotatva / 100), 2) ELSE round(%1, 2) "
                       "END, CASE WHEN ra.faratva = 0 THEN round(%1 * ra.cotatva / (100 + ra.cotatva), 2) ELSE round(%1 "
                       "* ra.cotatva / 100, 2) END, ")
            .arg(suma);
    if (facturiEmiseCB->isChecked()) {
        // Issued invoices come from two places: type F from doc and type FM from factura, each
        // with its own test for cancelled documents. Both read their lines from repereaviz, which
        // must keep the alias ra used in bazaTva.
        s << QStringLiteral("SELECT CAST('facturi iesite' AS CHAR(30)), fi.denfirma, fi.codfiscal, 'F', d.datadoc, d.nrdoc, "
                            "d.nr, ")
                 + bazaTva
                 + QStringLiteral("1 FROM repereaviz ra JOIN doc d ON d.iddoc = ra.iddoc JOIN firma fi ON fi.idfirma = "
                                  "d.idfirma WHERE d.tipdoc = 'F' AND (d.stare IS NULL OR d.stare <> 'A') AND d.datadoc")
                 + interval;
        // The invoice number is text here but the column is an integer. The pattern lets only
        // digits through to the cast, so "125" becomes 125 and "A-125" becomes 0 instead of making
        // the whole statement fail.
        s << QStringLiteral("SELECT CAST('facturi iesite' AS CHAR(30)), fi.denfirma, fi.codfiscal, 'FM', f.datafactura, "
                            "f.serie, CASE WHEN f.nr ~ '^[0-9]+$' THEN CAST(f.nr AS integer) ELSE 0 END, ")
                 + bazaTva
                 + QStringLiteral("1 FROM repereaviz ra JOIN factura f ON f.idfactura = ra.idfactura JOIN firma fi ON "
                                  "fi.idfirma = f.idfirma WHERE f.tipdoc = 'FM' AND f.datafactura")
                 + interval + kNeanulata;
    }
    if (bonuriFiscaleEmiseCB->isChecked())
        // Each receipt once, however many payments it took.
        s << QStringLiteral(
                 "SELECT CAST('bonuri fiscale iesite' AS CHAR(30)), fi.denfirma, fi.codfiscal, 'BF', p.datadocplata, '', 0, "
                 "r.cotatva, CASE WHEN r.faratva = 1 THEN round(r.suma, 2) ELSE round(r.suma / (1 + r.cotatva / 100), 2) "
                 "END, CASE WHEN r.faratva = 1 THEN round(r.suma * r.cotatva / 100, 2) ELSE round(r.suma * r.cotatva / "
                 "(100 + r.cotatva), 2) END, 1 FROM (SELECT DISTINCT idcmlogbonfiscal, idfirma, datadocplata FROM plati p "
                 "WHERE p.codmodplata = 99 AND p.idcmlogbonfiscal > 0 AND p.datadocplata")
                 + interval
                 + QStringLiteral("AND NOT EXISTS (SELECT 1 FROM factura_plati fp WHERE fp.idplata = p.idplata)) p JOIN "
                                  "(SELECT idcmlogbonfiscal, cotatva, faratva, ")
                 + kSumaBon
                 + QStringLiteral(" AS suma FROM reperebonfiscal) r ON r.idcmlogbonfiscal = p.idcmlogbonfiscal LEFT JOIN "
                                  "firma fi ON fi.idfirma = p.idfirma");
    // The lines are reached from the invoice through doc_factura to reperenir. Both joins are
    // LEFT, so an invoice with no such lines still gives one row, with NULL rate and amounts.
    // There is no number column for these documents: the number goes into the series column and 0
    // into nr.
    if (facturiIntrateCB->isChecked() && cuNirCB->isChecked())
        s << QStringLiteral("SELECT CAST('facturi intrate' AS CHAR(30)), fi.denfirma, fi.codfiscal, 'FI', f.datafactura, "
                            "f.nrfactura, 0, rn.cotatvarecep, round(rn.pretftvafurniz * rn.cantfurniz, 2), "
                            "round(rn.pretftvafurniz * rn.cantfurniz * rn.cotatvafurniz / 100, 2), 2 FROM factura f JOIN "
                            "firma fi ON fi.idfirma = f.idfirma LEFT JOIN doc_factura df ON df.idfactura = f.idfactura "
                            "LEFT JOIN reperenir rn ON rn.iddoc = df.iddoc WHERE f.tipdoc IN ('FI', 'BF') AND f.datafactura")
                 + interval + kNeanulata;
    // The box for received receipts only widens the type filter here. It has no effect unless
    // received invoices and "Alte documente primite" are ticked too.
    if (facturiIntrateCB->isChecked() && alteleCB->isChecked())
        s << QStringLiteral("SELECT CAST('alte facturi intrate' AS CHAR(30)), fi.denfirma, fi.codfiscal, '', a.data, "
                            "a.seriedoc, 0, a.cotatva, a.valoareftva, a.valoaretva, 2 FROM alte_doc_plata a JOIN firma fi "
                            "ON fi.idfirma = a.idfirma WHERE a.idoperatiune = 2 AND a.data")
                 + interval
                 + (bonuriFiscalePrimiteCB->isChecked() ? QStringLiteral(" AND a.tipdoc IN ('F', 'BF')")
                                                        : QStringLiteral(" AND a.tipdoc = 'F'"));
    return s.join(kReuniune);
}

namespace {

// Runs the load shared by both tables: the INSERT head, the joined SELECTs and one ORDER BY over
// the whole union, by operation and then partner name. A non-empty purjare runs afterwards on the
// filled table. Errors end in a message and false, and leave the table itself in place for the
// next refa call to drop.
bool incarca(const QString &insert, const QString &selectii, const QString &inceput, const QString &final,
             const QString &purjare)
{
    try {
        platform::Database &bd = principalFM()->facturareDB;
        platform::Query q(bd);
        // Without any kind chosen the statement holds no select and fails as the load does.
        q.setSql(insert + selectii + QStringLiteral(" ORDER BY 1, 2"));
        // Each SELECT repeats the same two parameter names, so the dates are set once for the
        // whole statement. Text in another format would parse to an invalid date.
        q.setParam(QStringLiteral("pdatastart"), QDate::fromString(inceput, QStringLiteral("dd.MM.yyyy")));
        q.setParam(QStringLiteral("pdatafinal"), QDate::fromString(final, QStringLiteral("dd.MM.yyyy")));
        // Thrown inside the try so that an empty choice ends in the same message and result as a
        // database error, before anything is sent.
        if (selectii.isEmpty())
            throw platform::DbError(QStringLiteral("Nu a fost ales nici un tip de documente."));
        q.exec();
        if (!purjare.isEmpty()) {
            platform::Query p(bd);
            p.setSql(purjare);
            p.exec();
        }
        return true;
    } catch (const platform::DbError &e) {
        platform::ui::message(QStringLiteral("Eroare la incarcarea datelor\r\n") + e.message(), QStringLiteral("Mesaj"),
                              platform::ui::Icon::Warning);
        return false;
    }
}

} // namespace

bool Tdeclaratia394FM::incarcaTabelaDeclaratie()
{
    // The empty last argument means that no rows are removed after the load.
    return incarca(QStringLiteral("insert into declar394excel( operatiune, denbenef, cifbenef, numarfacturi, valtotal, "
                                  "tvatotal, ordine ) "),
                   selectiiDeclaratie(), dataInceputEB->text(), dataFinalEB->text(), QString());
}

bool Tdeclaratia394FM::incarcaTabelaDocumente()
{
    // Unless the box is ticked, rows whose fiscal code does not begin with RO are deleted after
    // the load: "RO123" stays and "123" goes. Rows with a NULL code also stay, since a comparison
    // with NULL is not true; receipts without a known client are such rows. The totals table has
    // no such filter.
    return incarca(QStringLiteral("insert into declar394excelnoua( operatiune, denbenef, cifbenef, tipdoc, datadoc, "
                                  "\tseriedoc, nr, cotatva, valoarefaratva, valoaretva, ordine ) "),
                   selectiiDocumente(), dataInceputEB->text(), dataFinalEB->text(),
                   inclusivNeplatitoareTVACB->isChecked()
                       ? QString()
                       : QStringLiteral("DELETE FROM declar394excelnoua WHERE SUBSTR(TRIM(cifbenef), 1, 2) <> 'RO' "));
}

bool Tdeclaratia394FM::refaTabelaDeclaratie()
{
    // The old table is dropped first, because it lasts as long as the database session and a
    // second CREATE under the same name would fail.
    utilityFM()->stergeTabelaTemporara(QStringLiteral("declar394excel"));
    return creeazaTabelaDeclaratie() && incarcaTabelaDeclaratie();
}

bool Tdeclaratia394FM::refaTabelaDocumente()
{
    utilityFM()->stergeTabelaTemporara(QStringLiteral("declar394excelnoua"));
    // The && order matters: the load runs only once the table has been created, so a failed
    // creation does not bring a second error message.
    return creeazaTabelaDocumente() && incarcaTabelaDocumente();
}

// Tests the entries shared by the outputs and stops at the first one that fails, so the user sees
// one message at a time. cuCale is true for callers that write a file and so need a path;
// mesajOptiune is the caller's own text for a missing choice of documents.
bool Tdeclaratia394FM::verificaComune(bool cuCale, const QString &mesajOptiune)
{
    // Shows the message, puts the cursor on the entry to be filled and returns false, so that each
    // test can end the method with its result. The text goes through Latin-1, so it must not hold
    // characters outside that set.
    auto refuza = [](const char *text, QWidget *focus) {
        platform::ui::message(QLatin1String(text), QStringLiteral("Atentie"), platform::ui::Icon::Warning);
        focus->setFocus();
        return false;
    };
    if (dataInceputEB->text().trimmed().isEmpty())
        return refuza("Selectati data de inceput!", dataInceputEB);
    if (dataFinalEB->text().trimmed().isEmpty())
        return refuza("Selectati data de final!", dataFinalEB);
    if (cuCale && caleFisierEB->text().trimmed().isEmpty())
        return refuza("Selectati calea unde doriti sa se genereze fisierul!", caleFisierEB);
    // One of the two main invoice boxes must be ticked; the receipt boxes do not count for this
    // test. The temporary byte array behind constData() lives until the call has returned, so the
    // pointer stays valid while the message is shown.
    if (!facturiEmiseCB->isChecked() && !facturiIntrateCB->isChecked())
        return refuza(mesajOptiune.toLatin1().constData(), facturiEmiseCB);
    return true;
}
