/*
 * Runs the window that issues cash payment (DP) and cash collection (DI) orders, either numbered
 * from a series, as blanks, or as a re-entry of orders already written in the field. Document type
 * and date select the list of series, the chosen series gives the next number, and the customer
 * search gives the partner. verificaDispozitie guards both preview and save; colecteazaDate then
 * turns the widgets into a DateChitanta for SalvareChitanta to store. tipDocument and
 * dispozitiePeTeren steer these steps, so both must be set before series are loaded or a document
 * is checked.
 */
#include "cash/dispozitiepi.h"
#include "cash/campuriChitanta.h"
#include "cash/chitantaComun.h"
#include "cash/filtruTasteSuma.h"
#include "cash/listaFirme.h"
#include "cash/listaMonede.h"
#include "cash/raportDispozitiePI.h"
#include "cash/serieDocumentCasa.h"
#include "cash/tiparireDispozitie.h"

#include "admin/ajutorFerestre.h"
#include "admin/utilityCurs.h"
#include "app/calendar.h"
#include "app/principal.h"
#include "catalog/prelClienti.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/report/components.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using platform::ui::Icon;

// Builds the widgets, the layout and the signal wiring, but runs no query. Data is loaded in
// FormShow, so each opening of the window starts from fresh lists. The queries have the form as
// parent and are destroyed with it.
TdispozitiepiFM::TdispozitiepiFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("dispozitiepiFM"));
    setWindowTitle(QStringLiteral("Emitere DISPOZITIE PLATA/INCASARE"));
    resize(900, 680);
    platform::Database &db = principalFM()->facturareDB;
    tipDocQ = new platform::Query(db, this);
    serieQ = new platform::Query(db, this);
    casierieTT = new platform::Query(db, this);
    listaFirmeQ = new platform::Query(db, this);
    contbancaQ = new platform::Query(db, this);
    monedaQ = new platform::Query(db, this);

    tipDocDBLCB = new platform::ui::LookupCombo(this);
    dataEB = new QLineEdit(this);
    dataEB->setReadOnly(true);
    seriaDBLCB = new platform::ui::LookupCombo(this);
    numarLL = new QLabel(this);
    nrChiEB = new QLineEdit(this);
    // The typed number is for orders written in the field; FormShow shows it when
    // dispozitiePeTeren is set. In the other mode the number comes from the series and appears in
    // numarLL.
    nrChiEB->setVisible(false);
    casierieLL = new QLabel(QStringLiteral("CASA"), this);
    casierieDBLCB = new platform::ui::LookupCombo(this);
    Label5 = new QLabel(QStringLiteral("Cumparator :"), this);
    firmaLL = new QLabel(this);
    Edit1 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    inclusivFirmeInchiseCB = new QCheckBox(QStringLiteral("Inclusiv firmele inchise"), this);
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(listaFirmeQ);
    BitBtn3 = new QPushButton(QStringLiteral("Firma/Persoana Noua"), this);
    functiaEB = new QLineEdit(this);
    leiEB = new QLineEdit(this);
    monedaDBLCB = new platform::ui::LookupCombo(this);
    cursSchimbLL = new QLabel(QStringLiteral("Cursul de schimb"), this);
    cursSchimbEB = new QLineEdit(this);
    cursSchimb2LL = new QLabel(QStringLiteral("RON"), this);
    Label7 = new QLabel(QStringLiteral("Reprezentand"), this);
    reprezEB = new QLineEdit(this);
    reprezEB->setMaxLength(250);
    actidentitateEB = new QLineEdit(this);
    actidentitateEB->setMaxLength(250);
    serieBIEB = new QLineEdit(this);
    serieBIEB->setMaxLength(250);
    blancoCB = new QCheckBox(QStringLiteral("Document BLANCO"), this);
    ok1CB = new QCheckBox(QStringLiteral("Preluare corecta"), this);
    salveazaBB = new QPushButton(QStringLiteral("SALVEAZA si genereaza DISPOZITIE"), this);
    salveazaBB->setToolTip(QStringLiteral("Documentele salvate nu mai pot fi modificate"));
    // Hidden until the user ticks ok1CB; golesteFereastra hides it again after a save.
    salveazaBB->setVisible(false);
    vizualizChiBB = new QPushButton(QStringLiteral("Vizualizare DISPOZITIE NESALVATA"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);
    // The casts give the braced list a single element type, which the loop needs because labels,
    // edits and combos are different classes. Rate and cash desk fields start hidden, and their
    // visibility later decides whether verificaDispozitie asks for them.
    for (QWidget *w : {static_cast<QWidget *>(cursSchimbLL), static_cast<QWidget *>(cursSchimbEB),
                       static_cast<QWidget *>(cursSchimb2LL), static_cast<QWidget *>(casierieLL),
                       static_cast<QWidget *>(casierieDBLCB)})
        w->setVisible(false);

    auto *antet = new QGridLayout;
    antet->addWidget(tipDocDBLCB, 0, 0, 1, 2);
    interfata::adaugaRand(antet, 1, QStringLiteral("Data"), dataEB);
    interfata::adaugaRand(antet, 2, QStringLiteral("Seria"), seriaDBLCB);
    interfata::adaugaRand(antet, 3, QStringLiteral("Numar"), numarLL);
    antet->addWidget(nrChiEB, 3, 2);
    antet->addWidget(casierieLL, 4, 0);
    antet->addWidget(casierieDBLCB, 4, 1);
    auto *cautare = new QHBoxLayout;
    cautare->addWidget(new QLabel(QStringLiteral("Cautare dupa Denumire"), this));
    cautare->addWidget(Edit1, 2);
    cautare->addWidget(new QLabel(QStringLiteral("CIF/CNP"), this));
    cautare->addWidget(Edit2, 1);
    cautare->addWidget(inclusivFirmeInchiseCB);
    cautare->addWidget(BitBtn3);
    auto *partener = new QHBoxLayout;
    partener->addWidget(Label5);
    partener->addWidget(firmaLL, 1);
    auto *suma = new QGridLayout;
    interfata::adaugaRand(suma, 0, QStringLiteral("Functia :"), functiaEB);
    interfata::adaugaRand(suma, 1, QStringLiteral("Suma"), leiEB);
    suma->addWidget(monedaDBLCB, 1, 2);
    suma->addWidget(cursSchimbLL, 1, 3);
    suma->addWidget(cursSchimbEB, 1, 4);
    suma->addWidget(cursSchimb2LL, 1, 5);
    suma->addWidget(Label7, 2, 0);
    suma->addWidget(reprezEB, 2, 1, 1, 5);
    auto *beneficiar = new QGroupBox(QStringLiteral("Date suplimentare privind beneficiarul sumei"), this);
    auto *b = new QGridLayout(beneficiar);
    b->addWidget(new QLabel(QStringLiteral("Se completeaza numai pentru plati"), this), 0, 0, 1, 4);
    interfata::adaugaRand(b, 1, QStringLiteral("Act de identitate"), actidentitateEB);
    interfata::adaugaRand(b, 1, QStringLiteral("Serie numar :"), serieBIEB, 2);
    auto *butoane = new QHBoxLayout;
    butoane->addWidget(blancoCB);
    butoane->addStretch(1);
    for (QWidget *w : {static_cast<QWidget *>(vizualizChiBB), static_cast<QWidget *>(ok1CB),
                       static_cast<QWidget *>(salveazaBB), static_cast<QWidget *>(iesireBB)})
        butoane->addWidget(w);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(antet);
    layout->addLayout(cautare);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(partener);
    layout->addLayout(suma);
    layout->addWidget(beneficiar);
    layout->addLayout(butoane);

    onKeyPress(leiEB, filtruTasteSuma(QStringLiteral("Pretul accepta numai CIFRE !")));
    onKeyPress(cursSchimbEB, filtruTasteSuma(QStringLiteral("Valoarea accepta numai CIFRE !")));
    // Replacing the key with a null QChar discards it. Codes 8 and 13 are Backspace and Enter,
    // which must pass so that the field can still be edited and left; a minus sign is accepted
    // too.
    onKeyPress(nrChiEB, [](QChar &tasta) {
        if (tasta.isDigit() || tasta == QLatin1Char('-') || tasta == QChar(8) || tasta == QChar(13))
            return;
        tasta = QChar();
        platform::ui::message(QStringLiteral("Accepta numai CIFRE, numere intregi !"), QStringLiteral("Mesaj"));
    });
    // The date is never typed: a key press is discarded and opens the calendar instead, so the
    // text keeps the dd.MM.yyyy form that incarcaSeriiLaData parses.
    onKeyPress(dataEB, [this](QChar &tasta) {
        tasta = QChar();
        dataEBClick();
    });
    onExit(leiEB, [this] { leiEB->setText(utilityFM()->formateazaNumar(leiEB->text(), 2)); });
    // The year of the date selects the series and the date itself the exchange rate, so both are
    // refreshed on leaving the field. An empty date is left alone here.
    onExit(dataEB, [this] {
        if (dataEB->text().trimmed().isEmpty())
            return;
        incarcaSeriiLaData();
        afiseazaCursSchimb();
    });
    interfata::laClick(dataEB, [this] { dataEBClick(); });
    // Name and tax code are alternative search keys. Typing in one clears the other, so the search
    // never combines a new value with a forgotten one.
    interfata::laTastaEliberata(Edit1, [this] {
        Edit2->clear();
        afiseazaBBClick();
    });
    interfata::laTastaEliberata(Edit2, [this] {
        Edit1->clear();
        afiseazaBBClick();
    });
    connect(inclusivFirmeInchiseCB, &QCheckBox::clicked, this, [this] { afiseazaBBClick(); });
    connect(DBGrid1, &platform::ui::DbGrid::currentRowChanged, this, [this](int) { firmaSchimbata(); });
    connect(tipDocDBLCB, &QComboBox::activated, this, [this](int) { tipDocSchimbat(); });
    // afiseazaNumarSerie reads the current row of serieQ, so the query must first be moved to the
    // series picked in the combo. Without this the number and cash desk of another series could be
    // shown.
    connect(seriaDBLCB, &QComboBox::activated, this, [this](int) {
        serieQ->locate(QStringLiteral("idseriedoc"), seriaDBLCB->keyValue().toInt());
        afiseazaNumarSerie();
    });
    connect(monedaDBLCB, &QComboBox::activated, this, [this](int) { afiseazaCursSchimb(); });
    // The search is repeated after the customer window closes, so that a newly added customer can
    // appear in the list, and only then is the chosen one located. If the search text still
    // filters that customer out, there is no row to move to.
    connect(BitBtn3, &QPushButton::clicked, this, [this] {
        platform::ui::showModal(prelClientiFM());
        afiseazaBBClick();
        listaFirmeQ->locate(QStringLiteral("idfirma"), prelClientiFM()->idFirmaAleasa);
        firmaSchimbata();
    });
    connect(ok1CB, &QCheckBox::clicked, this, [this] { ok1CBClick(); });
    connect(salveazaBB, &QPushButton::clicked, this, [this] { salveazaBBClick(); });
    connect(vizualizChiBB, &QPushButton::clicked, this, [this] { vizualizChiBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });
}

TdispozitiepiFM::~TdispozitiepiFM() = default;

TdispozitiepiFM *dispozitiepiFM()
{
    return platform::ui::instance<TdispozitiepiFM>();
}

// Puts the issuer's name into the report header. The caption becomes empty when the emitent table
// has no row, and nothing happens when there is no report window.
void TdispozitiepiFM::completeazaDenumireEmitent()
{
    TraportDispozitiePIFM *r = raportDispozitiePIFM();
    if (!r)
        return;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT denemitent FROM emitent LIMIT 1"));
    q.open();
    r->unitateaQRL->caption = q.isEmpty() ? QString() : q.field(0).asString().trimmed();
}

// The object name set in the constructor is what gets registered, so renaming the form also
// changes its registered entry. Registration comes before the check of the user's right to the
// window.
void TdispozitiepiFM::FormActivate()
{
    TutilityFM *u = utilityFM();
    u->inregistreazaFereastra(objectName(), QStringLiteral("Emitere dispozitii de plata si incasare"), windowTitle(), 1,
                              QStringLiteral("cash"));
    u->verificaDreptFereastra(this);
}

// Prepares the window for a new document on each showing. The order matters: the cash desk option
// and the document type must be known before tipDocSchimbat loads the series, and the currencies
// must be reopened before the exchange rate is looked up.
void TdispozitiepiFM::FormShow()
{
    optiuneCasierie = utilityFM()->citesteSetare(26) ? 1 : 0;
    // The type is remembered before the query is reopened, so the last choice survives closing the
    // window. If it is empty or no longer listed, the first row is taken, which is DI when both
    // types exist because of the ORDER BY; an empty list gives index -1.
    const QString tip = tipDocDBLCB->keyValue();
    tipDocQ->close();
    tipDocQ->setSql(QStringLiteral("SELECT tipdoc, descrtipdoc FROM tipdoc WHERE tipdoc IN ('DI', 'DP') ORDER BY tipdoc"));
    tipDocQ->open();
    tipDocDBLCB->setDataset(tipDocQ, QStringLiteral("tipdoc"), QStringLiteral("descrtipdoc"));
    if (tip.isEmpty() || !tipDocDBLCB->setKeyValue(tip))
        tipDocDBLCB->setCurrentIndex(tipDocQ->isEmpty() ? -1 : 0);
    tipDocSchimbat();
    golesteFereastra();
    afiseazaBBClick();
    nrChiEB->setVisible(dispozitiePeTeren);
    // verificaDispozitie returns early for a blank document and would then skip the checks on the
    // typed number, so the tick is removed as well as the box being hidden.
    if (dispozitiePeTeren)
        blancoCB->setChecked(false);
    blancoCB->setVisible(!dispozitiePeTeren);
    dataEB->setFocus();
    listaMonede::redeschide(monedaQ, monedaDBLCB);
    afiseazaCursSchimb();
}

// A ticked ok1CB means a document was confirmed but not saved, so closing is refused until the
// user unticks it. A successful save unticks it through golesteFereastra. The date is emptied on
// the way out so that the next showing starts from the current day.
void TdispozitiepiFM::FormCloseQuery(bool &canClose)
{
    if (ok1CB->isChecked()) {
        platform::ui::message(QStringLiteral("Atentie! Nu ati salvat documentul! \nDaca doriti sa iesiti fara salvare "
                                             "debifati 'Dispozitie Corecta'."),
                              QStringLiteral("Atentie"));
        canClose = false;
        return;
    }
    numarLL->clear();
    dataEB->clear();
}

void TdispozitiepiFM::iesireBBClick()
{
    close();
}

// tipDocument is set first because the series query filters by it; loading the series earlier
// would list those of the previous type. The two captions then switch between payment and
// collection wording, with any type other than DP treated as a collection.
void TdispozitiepiFM::tipDocSchimbat()
{
    tipDocument = tipDocDBLCB->keyValue();
    incarcaSeriiLaData();
    const bool plata = tipDocument == QLatin1String("DP");
    Label5->setText(plata ? QStringLiteral("Plata catre") : QStringLiteral("Incasare de la"));
    Label7->setText(plata ? QStringLiteral("Scopul platii") : QStringLiteral("Scopul incasarii"));
}

void TdispozitiepiFM::dataEBClick()
{
    platform::ui::showModal(calendarFM());
    dataEB->setText(calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy")));
    incarcaSeriiLaData();
    afiseazaCursSchimb();
    Edit1->setFocus();
}

// Lists the series of the current document type for the year of the chosen date, then shows the
// next number. It runs on a change of type or date, since either can make the present series
// invalid.
void TdispozitiepiFM::incarcaSeriiLaData()
{
    int an = 0;
    if (dataEB->text().trimmed().isEmpty()) {
        dataEB->setText(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
        an = calendarFM()->citesteData().year();
    } else {
        // Only the year matters to the series query: 05.03.2024 gives 2024, so moving the date
        // within one year keeps the same list.
        an = QDate::fromString(dataEB->text().trimmed(), QStringLiteral("dd.MM.yyyy")).year();
    }
    // The series in use is noted before reloading, because refilling the combo can lose its key.
    // When the combo has none, the series last recorded by afiseazaNumarSerie is used.
    const QString inainte = seriaDBLCB->keyValue().isEmpty() ? seriaAleasa : seriaDBLCB->keyValue();
    // The query is wrapped in a function because serieDocumentCasa::incarca is the one to run it.
    // The lambda captures by reference, so it is valid only during this call.
    // filtruSeriiUtilizator is pasted in as SQL text and has to be empty or a valid continuation
    // of the WHERE clause.
    auto deschide = [&] {
        serieQ->close();
        serieQ->setSql(QStringLiteral("SELECT idseriedoc, radacinaserie, nrajuns FROM seriedoc WHERE tipfactura = :ptip "
                                      "AND anul = :panul AND nuafisa IS NULL ")
                       + principalFM()->filtruSeriiUtilizator + QStringLiteral(" ORDER BY ordine, radacinaserie"));
        serieQ->setParam(QStringLiteral("ptip"), tipDocument);
        serieQ->setParam(QStringLiteral("panul"), an);
        serieQ->open();
    };
    // Used only in the message about missing series; the bare type code stands in when the list of
    // types is closed or empty.
    const QString descriere = tipDocQ->isActive() && !tipDocQ->isEmpty()
        ? tipDocQ->field(QStringLiteral("descrtipdoc")).asString().trimmed()
        : tipDocument;
    // Without a usable series the date is cleared too, and an empty date makes verificaDispozitie
    // refuse the document, so nothing can be saved without a series.
    if (!serieDocumentCasa::incarca(serieQ, seriaDBLCB, deschide,
                                    QStringLiteral("Nu ati stabilit SERIA si NUMARUL de pornire pentru ") + descriere
                                        + QStringLiteral(" !\nIntrati in meniul Administrare->Genereaza serii noi de "
                                                         "documente !"),
                                    tipDocument == QLatin1String("DI") ? 9 : 10, inainte)) {
        dataEB->clear();
        numarLL->clear();
        return;
    }
    afiseazaNumarSerie();
}

// Records the current row of serieQ as the chosen series and shows its next number. serieQ must
// already stand on the right row.
void TdispozitiepiFM::afiseazaNumarSerie()
{
    if (!serieQ->isActive() || serieQ->isEmpty()) {
        numarLL->clear();
        return;
    }
    seriaAleasa = serieQ->field(QStringLiteral("idseriedoc")).asString();
    // nrajuns is the last number used, so a stored 41 is shown as 42. This is a forecast for the
    // user; after a save the real number is taken from the result of SalvareChitanta.
    numarLL->setText(QString::number(serieQ->field(QStringLiteral("nrajuns")).asInteger() + 1));
    afiseazaCasieria();
}

void TdispozitiepiFM::afiseazaCasieria()
{
    serieDocumentCasa::afiseazaCasieria(optiuneCasierie == 1, casierieLL, casierieDBLCB, casierieTT,
                                        seriaAleasa.toInt());
}

// Looks up the rate for a foreign currency and shows the rate fields; an empty currency or RON in
// any letter case hides them. Their visibility is also a signal, as verificaDispozitie asks for a
// rate only while cursSchimbEB is visible.
void TdispozitiepiFM::afiseazaCursSchimb()
{
    if (dataEB->text().trimmed().isEmpty())
        return;
    const QString moneda = monedaDBLCB->keyValue();
    const bool valuta = !moneda.isEmpty() && moneda.compare(QLatin1String("RON"), Qt::CaseInsensitive) != 0;
    if (valuta)
        cursSchimbEB->setText(curs::citesteCursLaData(moneda, dataEB->text().trimmed()));
    for (QWidget *w : {static_cast<QWidget *>(cursSchimbEB), static_cast<QWidget *>(cursSchimbLL),
                       static_cast<QWidget *>(cursSchimb2LL)})
        w->setVisible(valuta);
}

void TdispozitiepiFM::afiseazaBBClick()
{
    listaFirme::cauta(listaFirmeQ, Edit1->text(), Edit2->text(), inclusivFirmeInchiseCB->isChecked());
    listaFirme::coloane(DBGrid1);
    // Called directly so that the partner name follows the new result even if the grid reports no
    // change of row.
    firmaSchimbata();
}

// Keeps the partner label and the account query in step with the current row of the customer list.
// With no current customer the label is emptied, which also leaves the partner empty on a printout
// made from the form.
void TdispozitiepiFM::firmaSchimbata()
{
    const int idFirma = listaFirme::idFirmaCurenta(listaFirmeQ);
    firmaLL->setText(idFirma > 0 ? listaFirmeQ->field(QStringLiteral("denfirma")).asString() : QString());
    // The accounts are read as on the receipt; this window shows no grid of them.
    contbancaQ->close();
    contbancaQ->setSql(QStringLiteral("SELECT c.nrcont, c.idbanca FROM contbanca c WHERE c.idfirma = :pidfirma AND "
                                      "c.inchis IS NULL"));
    contbancaQ->setParam(QStringLiteral("pidfirma"), idFirma);
    contbancaQ->open();
}

// Clears what belongs to one document and withdraws the confirmation. Date, type, series, currency
// and functiaEB are not touched, so they carry over to the next document.
void TdispozitiepiFM::golesteFereastra()
{
    for (QLineEdit *e : {reprezEB, leiEB, Edit1, Edit2, actidentitateEB, serieBIEB, nrChiEB})
        e->clear();
    numarLL->clear();
    firmaLL->clear();
    salveazaBB->setVisible(false);
    ok1CB->setChecked(false);
}

// Shows the reason for a refusal and moves the focus to the field at fault, if one is given. It
// returns false in all cases so that a check can report and leave in one statement.
bool TdispozitiepiFM::refuza(const QString &text, const QString &titlu, QWidget *focus, bool avertizare)
{
    platform::ui::ask({titlu, text, avertizare ? Icon::Warning : Icon::None, platform::ui::Ok, platform::ui::Ok});
    if (focus)
        focus->setFocus();
    return false;
}

// Decides whether the document may be previewed or saved, stopping at the first problem. Missing
// data refuses outright, while an unusual date or a missing exchange rate only asks, with No as
// the default answer.
bool TdispozitiepiFM::verificaDispozitie()
{
    const QString incomplet = QStringLiteral("Preluare incompleta!");
    auto gol = [](QLineEdit *e) { return e->text().trimmed().isEmpty(); };
    if (gol(dataEB))
        return refuza(QStringLiteral("Nu ati selectat data emiterii chitantei!"), incomplet, dataEB);
    if (!utilityFM()->esteDataCurenta(dataEB->text().trimmed())
        && platform::ui::ask({QStringLiteral("Atentie"),
                              QStringLiteral("Data chitantei difera de data calculatorului. \r\nContinuati salvarea "
                                             "documentului cu data specificata ?"),
                              Icon::Warning, platform::ui::Yes | platform::ui::No, platform::ui::No})
            != platform::ui::Yes) {
        dataEB->setFocus();
        return false;
    }
    // A blank order is meant to be filled in by hand, so only its date is checked and amount,
    // purpose and person may stay empty.
    if (blancoCB->isChecked())
        return true;
    if (casierieDBLCB->isVisible() && casierieDBLCB->keyValue().isEmpty())
        return refuza(QStringLiteral("Selectati CASA in care se face operatiunea!"), incomplet, casierieDBLCB, true);
    if (gol(leiEB))
        return refuza(QStringLiteral("Completati valoarea documentului!"), incomplet, leiEB);
    if (gol(reprezEB))
        return refuza(QStringLiteral("Completati ce reprezinta suma platita/incasata!"), incomplet, reprezEB);
    if (cursSchimbEB->isVisible() && gol(cursSchimbEB)
        && platform::ui::ask({QStringLiteral("Mesaj"), QStringLiteral("Completati cursul de schimb!\r\nContinuati salvarea "
                                                                      "documentului?"),
                              Icon::Warning, platform::ui::Yes | platform::ui::No, platform::ui::No})
            != platform::ui::Yes) {
        cursSchimbEB->setFocus();
        return false;
    }
    // A number written in the field is typed by the user and may already be in use, so it is
    // looked up before saving. Numbers from the series counter do not go through this lookup.
    if (dispozitiePeTeren) {
        if (gol(nrChiEB))
            return refuza(QStringLiteral("Ati intrat pentru a prelua o dispozitie care a fost emisa pe teren.\n\nCompletati "
                                         "numarul dispozitiei."),
                          QString(), nrChiEB, true);
        // The stored document number is series text plus number, so series AB and number 17 are
        // searched as AB17. A match counts only for the same document type and the same year, so
        // AB17 from another year does not block it.
        const QString nrDoc = seriaDBLCB->listText().trimmed() + nrChiEB->text().trimmed();
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral("SELECT count(*) FROM doc WHERE nrdoc = :pnrdoc AND tipdoc = :ptip AND "
                                "EXTRACT(year FROM datadoc) = EXTRACT(year FROM CAST(:pdata AS DATE))"));
        q.setParam(QStringLiteral("pnrdoc"), nrDoc);
        q.setParam(QStringLiteral("ptip"), tipDocument);
        q.setParam(QStringLiteral("pdata"), utilityFM()->convertesteDataPentruSql(dataEB->text().trimmed()));
        q.open();
        if (q.field(0).asInteger() > 0)
            return refuza(QStringLiteral("Ati intrat pentru a prelua o dispozitie de incasare/plata care a fost emisa pe "
                                         "teren.\n\nNumarul de chitanta specificat (")
                              + nrDoc + QStringLiteral(") deja exista."),
                          QString(), nrChiEB, true);
    }
    if (gol(functiaEB))
        return refuza(QStringLiteral("Completati functia persoanei care ridica/depune suma!"), incomplet, functiaEB);
    // Identity papers are required only when money is handed out; a collection may leave them
    // empty.
    if (tipDocument == QLatin1String("DP")) {
        if (gol(actidentitateEB))
            return refuza(QStringLiteral("Completati tipul actului de identitate (CI, BI, pasaport, etc...)!"), incomplet,
                          actidentitateEB);
        if (gol(serieBIEB))
            return refuza(QStringLiteral("Completati seria actului de identitate!"), incomplet, serieBIEB);
    }
    return true;
}

// The check and the save are passed as functions to bifaCorecta, which is shared cash code and
// knows nothing of this window's fields.
void TdispozitiepiFM::ok1CBClick()
{
    bifaCorecta(ok1CB, salveazaBB, [this] { return verificaDispozitie(); }, [this] { salveazaBBClick(); });
}

// Collects the form into the record to be saved. The common fields are read by
// citesteCampuriChitanta, and those specific to an order are added here.
DateChitanta TdispozitiepiFM::colecteazaDate()
{
    DateChitanta d;
    // The widgets are matched by position, so their order must stay in step with the declaration
    // of the structure. The partner is taken from the current row of listaFirmeQ and not from the
    // label.
    citesteCampuriChitanta(d, {blancoCB, nrChiEB, seriaDBLCB, dataEB, listaFirmeQ, reprezEB, leiEB, monedaDBLCB,
                               cursSchimbEB, casierieDBLCB});
    d.tipDoc = tipDocument;
    const bool plata = tipDocument == QLatin1String("DP");
    // The two codes go together: DP gives 32 and 2, anything else 31 and 1. Changing one without
    // the other would store an order whose payment mode and operation disagree.
    d.codModPlata = plata ? 32 : 31;
    d.idOperatiune = plata ? 2 : 1;
    d.peTeren = dispozitiePeTeren;
    d.alteDate = actidentitateEB->text();
    d.functie = functiaEB->text();
    d.obsBeneficiar = serieBIEB->text();
    return d;
}

// Saves in three stages: check and collect, store, then print and reset. A failure before or
// during storing returns early and leaves the fields as typed, so the user can correct them and
// try again.
void TdispozitiepiFM::salveazaBBClick()
{
    // Checked again even though ticking ok1CB already did so, because the fields may have been
    // edited since.
    if (!verificaDispozitie())
        return;
    const QString neSalvat = QStringLiteral("Documentul nu a fost salvat!\r\n");
    const QString titluEroare = QStringLiteral("Eroare la salvarea documentului.");
    DateChitanta date;
    // A separate block, since an error while reading the fields occurs before anything is sent to
    // SalvareChitanta.
    try {
        date = colecteazaDate();
    } catch (const std::exception &e) {
        platform::ui::message(neSalvat + QString::fromUtf8(e.what()), titluEroare);
        return;
    }
    try {
        ultimaDispozitie = SalvareChitanta::salveaza(principalFM()->facturareDB, date);
    } catch (const EroareSalvareChitanta &e) {
        // Rolled back: the counter, the blank record and both rows are undone.
        switch (e.pas) {
        case EroareSalvareChitanta::Pas::Numar:
            if (date.peTeren)
                platform::ui::message(QStringLiteral("A aparut o eroare la actualizarea numarului la care s-a ajuns.\r\n")
                                          + e.message(),
                                      QString());
            else
                platform::ui::message(QStringLiteral("A aparut o eroare la generarea numarului de chitanta."), QString());
            break;
        // The payment step shows its own error and then falls through to the general document
        // message, so the user sees both before the closing message below.
        case EroareSalvareChitanta::Pas::Plata:
            platform::ui::error(QStringLiteral("Salvare document plata nereusita in plati!"), QStringLiteral("Eroare"));
            [[fallthrough]];
        case EroareSalvareChitanta::Pas::Document:
        case EroareSalvareChitanta::Pas::Legatura:
            platform::ui::message(QStringLiteral("Eroare la salvarea documentului.\r\n") + e.message(),
                                  QStringLiteral("Atentie"));
            break;
        case EroareSalvareChitanta::Pas::Blanco:
            platform::ui::message(QStringLiteral("Generarea documentului nereusita!"), QStringLiteral("Atentie"));
            break;
        }
        // Comes after the message of whichever step failed, so each failure ends with the plain
        // statement that the document was not saved.
        platform::ui::message(neSalvat + e.message(), titluEroare);
        return;
    } catch (const platform::DbError &e) {
        platform::ui::message(neSalvat + e.message(), titluEroare);
        return;
    }
    // Must be set before printing, because a saved blank takes its number from numarDocument.
    numarDocument = ultimaDispozitie.nrDoc;
    numarDispozitie = ultimaDispozitie.numar;

    // Committed: nothing below reports the save as failed.
    try {
        // A blank is printed from the form with its saved number, while a normal order is printed
        // by its document id. Printing has to come before golesteFereastra, which empties the
        // fields the first path reads.
        if (date.blanco) {
            tiparesteDispozitieNesalvata(true);
        } else {
            bool inPrevizualizare = false;
            tiparesteDispozitieCasa(ultimaDispozitie.idDoc, 0, inPrevizualizare);
        }
    } catch (const std::exception &) {
        platform::ui::message(QStringLiteral("DOCUMENTUL ESTE SALVAT.\nA aparut o eroare la vizualizarea documentului.\n"
                                             "Pentru listare/vizualizare mergeti in meniul de vizualizare chitante!"),
                              QStringLiteral("Eroare afisare chitanta"));
    }
    golesteFereastra();
    Edit1->setFocus();
    // The saved document may have moved the counter, so the series are read again before the
    // number is shown. If 42 was just stored as the last number, the label now shows 43.
    serieDocumentCasa::reciteste(serieQ, seriaDBLCB, seriaAleasa);
    afiseazaNumarSerie();
}

// Passes the same checks as a save but stores nothing, so a preview never uses up a number.
void TdispozitiepiFM::vizualizChiBBClick()
{
    if (!verificaDispozitie())
        return;
    tiparesteDispozitieNesalvata();
}

// Prints straight from the widgets, for a preview or for a blank that has just been saved.
// blancoSalvat selects the second case and makes the printout use the stored number.
void TdispozitiepiFM::tiparesteDispozitieNesalvata(bool blancoSalvat)
{
    DateTiparireDispozitie d;
    d.tipDoc = tipDocument;
    if (blancoSalvat)
        d.serieNumar = numarDocument;
    else
        d.serieNumar = seriaDBLCB->listText() + (dispozitiePeTeren ? nrChiEB->text() : numarLL->text());
    d.data = dataEB->text();
    // The cash desk is printed only while its combo is in use; a key left in the hidden combo must
    // not reach the paper.
    d.casa = casierieDBLCB->isVisible() ? casierieDBLCB->listText() : QString();
    d.moneda = monedaDBLCB->keyValue();
    d.blanco = blancoCB->isChecked() || blancoSalvat;
    d.partener = firmaLL->text();
    d.functia = functiaEB->text();
    d.suma = leiEB->text();
    d.scop = reprezEB->text();
    d.actIdentitate = actidentitateEB->text();
    d.serieAct = serieBIEB->text();
    d.idAngajat = principalFM()->idAngajatUtilizator;
    d.specimen = true;
    tiparesteDispozitie(d);
}
