/*
 * Records payment documents received from firms for invoices already issued to them. The
 * documentPlata helpers get their queries and widgets as arguments, so they hold no state of their
 * own and are not tied to this window. In TincasareFM, FormShow opens the lists, and changes of
 * firm or payment method refresh the dependent fields. The current row of listaFirmeQ is the
 * chosen firm throughout. Saving checks the input, builds a RandPlata from the fields, then writes
 * the payment and its link to the invoice in one transaction.
 */
#include "cash/incasare.h"
#include "cash/filtruTasteSuma.h"
#include "cash/listaFirme.h"
#include "cash/listaMonede.h"

#include "admin/ajutorFerestre.h"
#include "app/calendar.h"
#include "app/principal.h"
#include "catalog/prelClienti.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using platform::ui::Icon;

namespace documentPlata {

// Reloads the payment methods while keeping the user's choice. With faraTermen set, code 6 is left
// out of the list.
void deschideModuriPlata(platform::Query *q, platform::ui::LookupCombo *combo, bool faraTermen)
{
    // Read before the query is closed and the combo gets its data again, since either step may
    // disturb the selection.
    const QString ales = combo->keyValue();
    q->close();
    q->setSql(QStringLiteral("SELECT codmodplata, descmodplata, doccasa, docbanca FROM modplata ")
              + (faraTermen ? QStringLiteral("WHERE codmodplata <> 6 ") : QString()) + QStringLiteral("ORDER BY codmodplata"));
    q->open();
    combo->setDataset(q, QStringLiteral("codmodplata"), QStringLiteral("descmodplata"));
    // When nothing was chosen before, or the old code is no longer listed, the combo is left
    // without a selection instead of falling on the first method.
    if (ales.isEmpty() || !combo->setKeyValue(ales))
        combo->setCurrentIndex(-1);
}

// Shows the cash desk and own-account choices that fit the current row of modPlata, so the caller
// must place that query on the chosen method first. With no row both flags stay false and both
// choices are hidden.
void aplicaVizibilitate(platform::Query *modPlata, int optiune26, QLabel *casierieLL, platform::ui::LookupCombo *casierie,
                        platform::Query *casierieTT, QLabel *contLL, platform::ui::LookupCombo *cont)
{
    bool casa = false;
    bool banca = false;
    if (modPlata->isActive() && !modPlata->isEmpty()) {
        casa = modPlata->field(QStringLiteral("doccasa")).asInteger() == 1;
        banca = modPlata->field(QStringLiteral("docbanca")).asInteger() == 1;
    }
    // The cash desk needs two things: a method marked doccasa and the option switched on. With
    // doccasa at 1 and optiune26 at 0 it stays hidden.
    const bool cuCasa = casa && optiune26 == 1;
    casierieLL->setVisible(cuCasa);
    casierie->setVisible(cuCasa);
    // The list is loaded when it is first needed and then left open, so going from one cash method
    // to another keeps the chosen desk. Nothing is preselected, which makes the user pick one.
    if (cuCasa && !casierieTT->isActive()) {
        casierieTT->setSql(QStringLiteral("SELECT * FROM casierie ORDER BY dencasierie"));
        casierieTT->open();
        casierie->setDataset(casierieTT, QStringLiteral("idcasierie"), QStringLiteral("dencasierie"));
        casierie->setCurrentIndex(-1);
    } else if (!cuCasa) {
        // Closing it here means the next cash method reloads the list and starts again without a
        // selection.
        casierieTT->close();
    }
    // Own accounts matter only while the bank register is in use; deschideConturiProprii leaves
    // its query closed under the same condition.
    const bool cuCont = banca && principalFM()->registruBancaActiv;
    contLL->setVisible(cuCont);
    cont->setVisible(cuCont);
}

// Fills the list of the company's own accounts and shows the bank of the first one. When the bank
// register is off, the query stays closed, so later readers have to test isActive.
void deschideConturiProprii(platform::Query *q, platform::ui::LookupCombo *combo, QLabel *eticheta)
{
    q->close();
    if (!principalFM()->registruBancaActiv)
        return;
    q->setSql(QStringLiteral("SELECT ec.idemicontbanca, ec.nrcont, b.denbanca FROM emicontbanca ec "
                             "LEFT JOIN banca b ON b.idbanca = ec.idbanca ORDER BY ec.idemicontbanca"));
    q->open();
    combo->setDataset(q, QStringLiteral("idemicontbanca"), QStringLiteral("nrcont"));
    // A freshly opened query stands on its first row, so the bank name read below belongs to the
    // account preselected at index 0.
    combo->setCurrentIndex(q->isEmpty() ? -1 : 0);
    if (!q->isEmpty()) {
        eticheta->setText(q->field(QStringLiteral("denbanca")).asString());
        combo->setToolTip(eticheta->text());
    }
}

// Tells whether a document number was already used with this payment method for an invoice of the
// firm. Case is ignored, so "ab12" matches "AB12". The joins go through factura_plati, so a
// payment not linked to an invoice does not count.
bool existaLaFirma(const QString &nrDocPlata, int codModPlata, int idFirma)
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT count(*) FROM plati p JOIN factura_plati fp ON fp.idplata = p.idplata JOIN factura f "
                            "ON f.idfactura = fp.idfactura WHERE UPPER(p.nrdocplata) = UPPER(:pnrdocplata) AND "
                            "p.codmodplata = :pcodmodplata AND f.idfirma = :pidfirma"));
    q.setParam(QStringLiteral("pnrdocplata"), nrDocPlata);
    q.setParam(QStringLiteral("pcodmodplata"), codModPlata);
    q.setParam(QStringLiteral("pidfirma"), idFirma);
    q.open();
    // count(*) without grouping returns exactly one row, so the field can be read without testing
    // for an empty result.
    return q.field(0).asInteger() > 0;
}

// Visibility decides whether a choice applies: a hidden combo may still hold a key from an earlier
// payment method, and that key must not reach the payment. Qt reports a widget inside a hidden
// window as not visible, so call this while the window is on screen.
void completeazaCasaSiCont(TutilityFM::RandPlata &plata, platform::ui::LookupCombo *casierie,
                           platform::ui::LookupCombo *cont)
{
    if (casierie->isVisible() && !casierie->keyValue().isEmpty())
        plata.idCasierie = casierie->keyValue().toInt();
    if (cont->isVisible() && !cont->keyValue().isEmpty())
        plata.idEmiContBanca = cont->keyValue().toInt();
    TprincipalFM *p = principalFM();
    plata.utilizator = p->numeUtilizator;
    plata.calculator = p->numeCalculator();
}

} // namespace documentPlata

// Creates the widgets and queries with the form as parent and wires them together. The queries get
// no SQL here; FormShow opens them each time the window is shown.
TincasareFM::TincasareFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("incasareFM"));
    setWindowTitle(QStringLiteral("Preluare Documente Incasare pentru Facturile emise"));
    resize(900, 640);
    platform::Database &db = principalFM()->facturareDB;
    modplataQ = new platform::Query(db, this);
    casierieTT = new platform::Query(db, this);
    emiContBancaQ = new platform::Query(db, this);
    listaFirmeQ = new platform::Query(db, this);
    contbancaQ = new platform::Query(db, this);
    monedaQ = new platform::Query(db, this);

    dataEB = new QLineEdit(this);
    // The date is not typed: a click opens the calendar, which guarantees the dd.MM.yyyy form that
    // the later conversion receives.
    dataEB->setReadOnly(true);
    seriaEB = new QLineEdit(this);
    modplataDBLCB = new platform::ui::LookupCombo(this);
    casierieLL = new QLabel(QStringLiteral("CASA"), this);
    casierieDBLCB = new platform::ui::LookupCombo(this);
    emiContBancaLL = new QLabel(this);
    emiContBancaDBLCB = new platform::ui::LookupCombo(this);
    atentionareLL = new QLabel(
        QStringLiteral("ATENTIE ! Aici se preiau doar CHITANTELE care nu sunt generate(emise) prin aceasta aplicatie. In "
                       "cazul in care doriti sa preluati plata cu o chitanta care a fost sau va fi generata automat NU "
                       "UTILIZATI aceasta macheta (utilizati meniul Emitere Chitante) !"),
        this);
    atentionareLL->setWordWrap(true);
    atentionareLL->setStyleSheet(QStringLiteral("color: red"));
    atentionareLL->setVisible(false);
    Edit1 = new QLineEdit(this);
    Edit1->setToolTip(QStringLiteral("Dublu click - sterge tot din aceasta casuta de editare"));
    Edit2 = new QLineEdit(this);
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(listaFirmeQ);
    firmaLL = new QLabel(this);
    DBGrid2 = new platform::ui::DbGrid(this);
    DBGrid2->setDataset(contbancaQ);
    DBGrid2->setMaximumHeight(80);
    BitBtn3 = new QPushButton(QStringLiteral("Adaugare Firma Noua"), this);
    leiEB = new QLineEdit(this);
    reprezEB = new QLineEdit(this);
    reprezEB->setMaxLength(250);
    facturaSeriaEB = new QLineEdit(this);
    dataFacturaEB = new QLineEdit(this);
    dataFacturaEB->setReadOnly(true);
    dinDataLL = new QLabel(this);
    monedaDBLCB = new platform::ui::LookupCombo(this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);
    salveazaBB = new QPushButton(QStringLiteral("SALVEAZA  INCASAREA"), this);
    // Hidden until aplicaVizibilitate finds a payment method that needs them. The casts give the
    // braced list one element type; labels and combos together would not let the compiler deduce
    // it.
    for (QWidget *w : {static_cast<QWidget *>(casierieLL), static_cast<QWidget *>(casierieDBLCB),
                       static_cast<QWidget *>(emiContBancaLL), static_cast<QWidget *>(emiContBancaDBLCB)})
        w->setVisible(false);

    auto *antet = new QGridLayout;
    interfata::adaugaRand(antet, 0, QStringLiteral("Modalitate incasare"), modplataDBLCB);
    interfata::adaugaRand(antet, 0, QStringLiteral("Document Data"), dataEB, 2);
    interfata::adaugaRand(antet, 1, QStringLiteral("Serie numar"), seriaEB);
    antet->addWidget(casierieLL, 1, 2);
    antet->addWidget(casierieDBLCB, 1, 3);
    antet->addWidget(emiContBancaLL, 2, 0);
    antet->addWidget(emiContBancaDBLCB, 2, 1);
    antet->addWidget(atentionareLL, 3, 0, 1, 4);
    auto *cautare = new QHBoxLayout;
    cautare->addWidget(new QLabel(QStringLiteral("denumire"), this));
    cautare->addWidget(Edit1, 2);
    cautare->addWidget(new QLabel(QStringLiteral("cautare dupa CIF/CNP"), this));
    cautare->addWidget(Edit2, 1);
    cautare->addWidget(BitBtn3);
    auto *cumparator = new QHBoxLayout;
    cumparator->addWidget(new QLabel(QStringLiteral("Cumparator :"), this));
    cumparator->addWidget(firmaLL, 1);
    auto *suma = new QGridLayout;
    interfata::adaugaRand(suma, 0, QStringLiteral("Valoare"), leiEB);
    suma->addWidget(monedaDBLCB, 0, 2);
    interfata::adaugaRand(suma, 1, QStringLiteral("Reprezentand"), reprezEB);
    interfata::adaugaRand(suma, 2, QStringLiteral("Factura Seria"), facturaSeriaEB);
    interfata::adaugaRand(suma, 2, QStringLiteral("din data"), dataFacturaEB, 2);
    suma->addWidget(dinDataLL, 2, 4);
    auto *jos = new QHBoxLayout;
    jos->addStretch(1);
    jos->addWidget(salveazaBB);
    jos->addWidget(iesireBB);
    auto *layout = new QVBoxLayout(this);
    layoutPrincipal = layout;
    layout->addLayout(antet);
    layout->addLayout(cautare);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(cumparator);
    layout->addWidget(DBGrid2);
    layout->addLayout(suma);
    layout->addLayout(jos);

    // Spaces are swallowed while typing, so "AB 12" is entered as "AB12" and compares equal to the
    // same number typed without a space.
    for (QLineEdit *e : {seriaEB, facturaSeriaEB})
        onKeyPress(e, [](QChar &tasta) {
            if (tasta == QLatin1Char(' '))
                tasta = QChar();
        });
    onKeyPress(leiEB, filtruTasteSuma(QStringLiteral("Pretul accepta numai CIFRE !")));
    // Reformatted when the box is left and not at each key, so the cursor is not disturbed in the
    // middle of a number.
    onExit(leiEB, [this] { leiEB->setText(utilityFM()->formateazaNumar(leiEB->text(), 2)); });
    interfata::laClick(dataEB, [this] {
        // The modal call returns once the calendar is closed, and only then is the date read from
        // it.
        platform::ui::showModal(calendarFM());
        dataEB->setText(calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy")));
        seriaEB->setFocus();
    });
    interfata::laClick(dataFacturaEB, [this] {
        platform::ui::showModal(calendarFM());
        dataFacturaEB->setText(calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy")));
    });
    // Uses key release because the box already contains the new character by then; on key press
    // the search would run one letter behind.
    interfata::laTastaEliberata(Edit1, [this] { cautaFirme(); });
    interfata::laTastaEliberata(Edit2, [this] {
        // Clearing the name first makes a search by tax code independent of what was typed in the
        // other box.
        Edit1->clear();
        cautaFirme();
    });
    for (QLineEdit *e : {Edit1, Edit2})
        interfata::laDubluClick(e, [this] {
            Edit1->clear();
            Edit2->clear();
            cautaFirme();
        });
    // Choosing another firm can make the invoice already entered wrong, so it is checked again.
    // The check stays silent while the series or the date is blank.
    interfata::laClick(DBGrid1, [this] { verificaSeriaDataFactura(); });
    // The firm can change by moving in the grid or by reloading the list, so both lead to
    // firmaSchimbata.
    connect(DBGrid1, &platform::ui::DbGrid::currentRowChanged, this, [this](int) { firmaSchimbata(); });
    connect(listaFirmeQ, &platform::Query::reopened, this, [this] { firmaSchimbata(); });
    connect(modplataDBLCB, &QComboBox::currentIndexChanged, this, [this](int) {
        // The combo's selection does not stand for the query's position. Without this locate,
        // modPlataSchimbata would read the doccasa and docbanca flags of another row.
        modplataQ->locate(QStringLiteral("codmodplata"), modplataDBLCB->keyValue().toInt());
        modPlataSchimbata();
    });
    connect(emiContBancaDBLCB, &QComboBox::currentIndexChanged, this, [this](int) {
        // The combo may signal while the query is closed, hence the isActive test. The locate
        // brings the query to the chosen account, so the bank shown is that account's.
        if (emiContBancaQ->isActive() && emiContBancaQ->locate(QStringLiteral("idemicontbanca"),
                                                               emiContBancaDBLCB->keyValue().toInt())) {
            emiContBancaLL->setText(emiContBancaQ->field(QStringLiteral("denbanca")).asString());
            emiContBancaDBLCB->setToolTip(emiContBancaLL->text());
        }
    });
    // After the client window closes, the list is read again so that it can contain the new firm,
    // and then placed on the one chosen there.
    connect(BitBtn3, &QPushButton::clicked, this, [this] {
        platform::ui::showModal(prelClientiFM());
        listaFirmeQ->refresh();
        listaFirmeQ->locate(QStringLiteral("idfirma"), prelClientiFM()->idFirmaAleasa);
        firmaSchimbata();
        DBGrid2->setFocus();
    });
    connect(salveazaBB, &QPushButton::clicked, this, [this] { salveazaBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
}

TincasareFM::~TincasareFM() = default;

TincasareFM *incasareFM()
{
    return platform::ui::instance<TincasareFM>();
}

// Prepares the window for one of two uses. With modDeschidere 1 it takes the preselected firm and
// currency and does not clear the fields; otherwise it starts blank with a general firm list. The
// payment methods must be loaded before modPlataSchimbata, which reads their current row.
void TincasareFM::FormShow()
{
    // Reduced to 1 or 0 because aplicaVizibilitate compares the option with 1.
    optiuneCasierie = utilityFM()->citesteSetare(26) ? 1 : 0;
    listaMonede::deschide(monedaQ, monedaDBLCB);
    monedaDBLCB->setCurrentIndex(monedaQ->isEmpty() ? -1 : 0);
    if (modDeschidere == 1) {
        // Comes after the first currency was selected above, so the preselected one replaces that
        // default.
        monedaDBLCB->setKeyValue(codValutaPreselectata);
        listaFirme::deschide(listaFirmeQ, idFirmaPreselectata, false);
        listaFirme::coloane(DBGrid1);
    } else {
        golesteCampuri();
        cautaFirme();
    }
    firmaSchimbata();
    documentPlata::deschideModuriPlata(modplataQ, modplataDBLCB, true);
    documentPlata::deschideConturiProprii(emiContBancaQ, emiContBancaDBLCB, emiContBancaLL);
    // Called directly because the combo does not signal when its index stays the same, as when the
    // window is shown again.
    modPlataSchimbata();
    dataEB->setFocus();
}

void TincasareFM::FormActivate()
{
    TutilityFM *u = utilityFM();
    u->inregistreazaFereastra(objectName(), QStringLiteral("Preluare documente incasare la facturi emise"), windowTitle(),
                              1, QStringLiteral("cash"));
    u->verificaDreptFereastra(this);
}

void TincasareFM::incarcaFirma(int idFirma)
{
    listaFirme::deschide(listaFirmeQ, idFirma, false);
    listaFirme::coloane(DBGrid1);
}

// Searches with both boxes, sets up the grid columns for the new result and brings the firm name
// and accounts in line with it.
void TincasareFM::cautaFirme()
{
    listaFirme::cauta(listaFirmeQ, Edit1->text(), Edit2->text(), false);
    listaFirme::coloane(DBGrid1);
    firmaSchimbata();
}

// Refreshes what depends on the chosen firm. Without one the label is emptied, and
// verificaCampuriIncasare takes that empty label to mean that no firm was selected.
void TincasareFM::firmaSchimbata()
{
    const int idFirma = listaFirme::idFirmaCurenta(listaFirmeQ);
    firmaLL->setText(idFirma > 0 ? listaFirmeQ->field(QStringLiteral("denfirma")).asString() : QString());
    contbancaQ->close();
    // Accounts with inchis filled in are left out. The LEFT JOIN keeps an account whose bank is
    // not found, with an empty bank name.
    contbancaQ->setSql(QStringLiteral("SELECT c.nrcont, b.denbanca FROM contbanca c LEFT JOIN banca b ON b.idbanca = c.idbanca "
                                      "WHERE c.idfirma = :pidfirma AND c.inchis IS NULL ORDER BY b.denbanca"));
    contbancaQ->setParam(QStringLiteral("pidfirma"), idFirma);
    contbancaQ->open();
    DBGrid2->setColumns({QStringLiteral("nrcont"), QStringLiteral("denbanca")},
                        {QStringLiteral("Cod IBAN"), QStringLiteral("Denumire Banca")});
}

// Relies on modplataQ already standing on the selected method. The red warning against entering
// receipts generated by the application appears for code 2.
void TincasareFM::modPlataSchimbata()
{
    documentPlata::aplicaVizibilitate(modplataQ, optiuneCasierie, casierieLL, casierieDBLCB, casierieTT, emiContBancaLL,
                                      emiContBancaDBLCB);
    atentionareLL->setVisible(modplataDBLCB->keyValue() == QLatin1String("2"));
}

// True means that the invoice was found for the current firm. False covers two cases: a blank
// series or date, which gives no message, and an invoice that was not found, which gives an error
// and moves the focus.
bool TincasareFM::verificaSeriaDataFactura()
{
    // Cleared first, so the result of an earlier check does not remain beside a different invoice.
    dinDataLL->clear();
    if (facturaSeriaEB->text().trimmed().isEmpty() || dataFacturaEB->text().trimmed().isEmpty())
        return false;
    if (utilityFM()->cautaFacturaDupaNumarSiData(facturaSeriaEB->text().trimmed(), dataFacturaEB->text().trimmed(),
                                                 listaFirme::idFirmaCurenta(listaFirmeQ), dinDataLL)
        > 0)
        return true;
    platform::ui::error(QStringLiteral("Factura cu seria/data specificata nu exista sau nu a fost emisa pentru firma "
                                       "selectata!\nVerificati seria si data facturii, firma selectata sau lasati campul "
                                       "gol."),
                        QStringLiteral("Eroare"));
    facturaSeriaEB->setFocus();
    return false;
}

bool TincasareFM::existaDocumentPlataFirma()
{
    return documentPlata::existaLaFirma(seriaEB->text().trimmed(), modplataDBLCB->keyValue().toInt(),
                                        listaFirme::idFirmaCurenta(listaFirmeQ));
}

// Returns true when the value is missing, after warning and moving the focus. Chained with ||, the
// first missing field ends the check, so the user sees one message at a time.
bool TincasareFM::lipseste(bool gol, const QString &text, QWidget *focus)
{
    if (!gol)
        return false;
    platform::ui::message(text, QStringLiteral("Preluare incompleta!"), Icon::Warning);
    focus->setFocus();
    return true;
}

// With both the date and the amount blank, only the date is reported; the amount comes up at the
// next attempt. The cash desk is required only while its combo is visible.
bool TincasareFM::verificaCampuriIncasare()
{
    return !(lipseste(modplataDBLCB->keyValue().isEmpty(), QStringLiteral("Nu ati selectat modalitatea de incasare!"),
                      modplataDBLCB)
             || lipseste(dataEB->text().trimmed().isEmpty(), QStringLiteral("Nu ati selectat data emiterii chitantei!"),
                         dataEB)
             || lipseste(seriaEB->text().trimmed().isEmpty(),
                         QStringLiteral("Nu ati completat seria documentului de incasare!"), seriaEB)
             || lipseste(casierieDBLCB->isVisible() && casierieDBLCB->keyValue().isEmpty(),
                         QStringLiteral("Nu ati selectat CASA in care se face operatiunea!"), casierieDBLCB)
             || lipseste(firmaLL->text().trimmed().isEmpty(),
                         QStringLiteral("Nu ati selectat firma de la care se face incasarea!"), reprezEB)
             || lipseste(leiEB->text().trimmed().isEmpty(),
                         QStringLiteral("Nu ati completat valoarea documentului de incasare!"), leiEB)
             || lipseste(reprezEB->text().trimmed().isEmpty(), QStringLiteral("Nu ati completat ce reprezinta incasarea!"),
                         reprezEB));
}

// A repeated document number is not an error in itself, since one document may pay several
// invoices. The user is asked only when the number exists already; No returns to the series box
// and stops the save.
bool TincasareFM::confirmaDocumentPreluat()
{
    if (existaDocumentPlataFirma()
        && platform::ui::ask({QStringLiteral("Preluare incompleta!"),
                              QStringLiteral("ATENTIE!\n\nAcest document a fost preluat. Cu acest document s-au platit mai "
                                             "multe facturi?"),
                              Icon::Warning, platform::ui::Yes | platform::ui::No, platform::ui::Yes})
            != platform::ui::Yes) {
        seriaEB->setFocus();
        return false;
    }
    return true;
}

// Turns the fields into a payment row. It must run before golesteCampuri, and while the window is
// shown, because completeazaCasaSiCont goes by the visibility of the combos.
TutilityFM::RandPlata TincasareFM::randIncasare()
{
    TutilityFM *u = utilityFM();
    TutilityFM::RandPlata plata;
    plata.idOperatiune = 1;
    plata.codModPlata = modplataDBLCB->keyValue().toInt();
    plata.nrDocPlata = seriaEB->text();
    plata.dataSql = u->convertesteDataPentruSql(dataEB->text().trimmed());
    plata.valoare = u->textInNumar(leiEB->text().trimmed());
    plata.codValuta = monedaDBLCB->keyValue();
    plata.observatii = reprezEB->text();
    plata.idFirma = listaFirme::idFirmaCurenta(listaFirmeQ);
    documentPlata::completeazaCasaSiCont(plata, casierieDBLCB, emiContBancaDBLCB);
    return plata;
}

// Saves a payment together with whatever aplica adds to it. The callback runs inside the
// transaction and gets the new payment's id, so the dependent rows are committed with the payment.
bool TincasareFM::salveazaIncasare(const TutilityFM::RandPlata &plata,
                                   const std::function<void(platform::Database &db, int idPlata)> &aplica)
{
    platform::Database &db = principalFM()->facturareDB;
    try {
        platform::Transaction t(db);
        // The insert is an argument of aplica, so it has finished before the callback starts. A
        // DbError from either one skips the commit, shows the message and returns false.
        aplica(db, TutilityFM::insereazaPlata(db, plata));
        t.commit();
    } catch (const platform::DbError &e) {
        platform::ui::ask({QStringLiteral("Eroare la salvarea documentului de incasare."),
                           QStringLiteral("Documentul de incasare nu a fost salvat!\r\n") + e.message(), Icon::None,
                           platform::ui::Ok, platform::ui::Ok});
        return false;
    }
    platform::ui::message(QStringLiteral("Documentul de incasare a fost salvat cu SUCCES!"), QStringLiteral("SUCCES"));
    return true;
}

// Goes from cheap to costly: filled fields first, then the invoice, then its currency, and last
// the question about a repeated document, which is asked only when the rest is in order.
bool TincasareFM::verificaIncasare()
{
    if (!verificaCampuriIncasare()
        || lipseste(facturaSeriaEB->text().trimmed().isEmpty(),
                    QStringLiteral("Nu ati completat factura pentru care se face incasarea!"), facturaSeriaEB)
        || lipseste(dataFacturaEB->text().trimmed().isEmpty(),
                    QStringLiteral("Nu ati completat data facturii pentru care se face incasarea!"), dataFacturaEB))
        return false;
    if (!verificaSeriaDataFactura())
        return false;
    const QString monedaFactura = utilityFM()->citesteMonedaFacturaDupaNumar(facturaSeriaEB->text().trimmed(),
                                                                             listaFirme::idFirmaCurenta(listaFirmeQ));
    // Payment and invoice must be in the same currency, since the amount is booked on the invoice
    // as entered: RON chosen for a EUR invoice is refused. Both codes are trimmed, so padding does
    // not make equal codes differ.
    if (monedaFactura.trimmed() != monedaDBLCB->keyValue().trimmed()) {
        platform::ui::ask({QStringLiteral("Preluare incorecta!"),
                           QStringLiteral("Nu ati selectat corect moneda in care se face plata! Moneda in care s-a "
                                          "facturat este diferita de moneda in care se face plata."),
                           Icon::None, platform::ui::Ok, platform::ui::Ok});
        monedaDBLCB->setFocus();
        return false;
    }
    return confirmaDocumentPreluat();
}

void TincasareFM::salveazaBBClick()
{
    if (!verificaIncasare())
        return;
    TutilityFM *u = utilityFM();
    const int idFirma = listaFirme::idFirmaCurenta(listaFirmeQ);
    // Stricter than confirmaDocumentPreluat: the same document may cover several invoices, but on
    // one invoice it is refused without a question.
    if (u->existaPlataPentruFactura(modplataDBLCB->keyValue().toInt(), seriaEB->text().trimmed(),
                                    facturaSeriaEB->text().trimmed(),
                                    u->convertesteDataPentruSql(dataFacturaEB->text().trimmed()), idFirma)) {
        platform::ui::message(QStringLiteral("Documentul de incasare a fost preluat la factura specificata!\r\nNu puteti "
                                             "prelua un document de incasare cu aceeasi serie de mai multe ori la aceeasi "
                                             "factura."),
                              QStringLiteral("Atentionare"), Icon::Warning);
        return;
    }
    // The document as it stands, before the transaction.
    const int idFactura = u->cautaFacturaDupaNumarSiData(facturaSeriaEB->text().trimmed(), dataFacturaEB->text().trimmed(),
                                                         idFirma, nullptr);
    const TutilityFM::RandPlata plata = randIncasare();

    // The callback may capture by reference because salveazaIncasare runs it before returning. The
    // whole amount goes to this one invoice.
    if (!salveazaIncasare(plata, [&](platform::Database &db, int idPlata) {
            TutilityFM::adaugaPlataFactura(db, idFactura, idPlata, plata.valoare);
        }))
        return;
    // Reached only after a successful save; a failed one leaves the input in place for another
    // try.
    golesteCampuri();
    seriaEB->setFocus();
    // Opened for a preselected firm, the window has done its job after one payment; otherwise it
    // stays open for the next document.
    if (modDeschidere == 1)
        close();
}

// The document date, payment method, currency and search boxes are kept, which helps when entering
// several documents in a row. Emptying firmaLL makes the next check report a missing firm until
// firmaSchimbata fills it again.
void TincasareFM::golesteCampuri()
{
    for (QLineEdit *e : {reprezEB, leiEB, facturaSeriaEB, dataFacturaEB, seriaEB})
        e->clear();
    firmaLL->clear();
    dinDataLL->clear();
}
