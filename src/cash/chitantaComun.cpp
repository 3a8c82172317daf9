// The procedure every receipt window follows: partner, series and number,
// cash desk, currency and rate, checks, save, print and reset.
#include "cash/chitantaComun.h"
#include "cash/campuriChitanta.h"
#include "cash/filtruTasteSuma.h"
#include "cash/listaFirme.h"
#include "cash/listaMonede.h"
#include "cash/serieDocumentCasa.h"
#include "cash/tiparireChitanta.h"

#include "admin/ajutorFerestre.h"
#include "admin/utilityCurs.h"
#include "app/calendar.h"
#include "app/principal.h"
#include "catalog/prelClienti.h"
#include "common/utility.h"
#include "fiscal/imprimantaMobila.h"
#include "invoicing/facturaServTiparire.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextStream>
#include <QVBoxLayout>

#include <cmath>

using platform::ui::Icon;

// Rounds to whole hundredths before splitting, so a carry reaches the integer part: 0.999 becomes
// 100 hundredths and gives 1 and 00. The sign is dropped for the arithmetic and put back only when
// something is left after rounding, so -0.001 prints as zero without a minus.
QString formateazaSuma(double valoare)
{
    const platform::FormatSettings &f = platform::formatSettings();
    const long long sute = std::llround(std::abs(valoare) * 100);
    QString intreg = QString::number(sute / 100);
    // Separators go in from the right, so an insertion does not shift the positions still to come.
    // For 1234567 the loop inserts at 4 and then at 1, giving 1.234.567 with a point as separator;
    // with three digits or fewer it does not run.
    for (int i = intreg.size() - 3; i > 0; i -= 3)
        intreg.insert(i, f.thousandSeparator);
    return (valoare < 0 && sute > 0 ? QStringLiteral("-") : QString()) + intreg + f.decimalSeparator
        + QStringLiteral("%1").arg(sute % 100, 2, 10, QLatin1Char('0'));
}

namespace {

// Returns the receipt header text from a file named by a relative path, so the working directory
// of the process decides which file is read. A file that cannot be opened gives an empty text and
// no message.
QString citesteAlteDate()
{
    QFile f(QStringLiteral("punctdelucru.txt"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QTextStream(&f).readAll();
}

} // namespace

// Creates the shared widgets and wires their signals but sets no layout: a derived constructor
// must call construieste() for that, once its own widgets exist. The handlers connected here run
// later and then reach the derived overrides.
TchitantaBazaFM::TchitantaBazaFM(const QString &nume, const QString &titlu, QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(nume);
    setWindowTitle(titlu);
    platform::Database &db = principalFM()->facturareDB;
    listaFirmeQ = new platform::Query(db, this);
    contbancaQ = new platform::Query(db, this);
    monedaQ = new platform::Query(db, this);
    serieQ = new platform::Query(db, this);
    casierieTT = new platform::Query(db, this);

    dataEB = new QLineEdit(this);
    dataEB->setReadOnly(true);
    seriaDBLCB = new platform::ui::LookupCombo(this);
    numarLL = new QLabel(this);
    nrChiEB = new QLineEdit(this);
    nrChiEB->setVisible(false);
    casierieLL = new QLabel(QStringLiteral("CASA"), this);
    casierieDBLCB = new platform::ui::LookupCombo(this);
    alteDateMM = new QPlainTextEdit(this);
    alteDateMM->setToolTip(QStringLiteral("Aceste informatii vor apare in antetul chitantei"));
    alteDateMM->setMaximumHeight(50);
    Edit1 = new QLineEdit(this);
    Edit1->setToolTip(QStringLiteral("Dublu click - sterge tot din aceasta casuta de editare"));
    Edit2 = new QLineEdit(this);
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(listaFirmeQ);
    firmaLL = new QLabel(this);
    DBGrid2 = new platform::ui::DbGrid(this);
    DBGrid2->setDataset(contbancaQ);
    DBGrid2->setMaximumHeight(80);
    inclusivFirmeInchiseCB = new QCheckBox(QStringLiteral("Inclusiv firmele inchise"), this);
    BitBtn3 = new QPushButton(QStringLiteral("Adaugare Firma Noua"), this);
    leiEB = new QLineEdit(this);
    reprezEB = new QLineEdit(this);
    reprezEB->setMaxLength(250);
    monedaDBLCB = new platform::ui::LookupCombo(this);
    cursSchimbEB = new QLineEdit(this);
    cursSchimbLL = new QLabel(QStringLiteral("Cursul de schimb"), this);
    cursSchimb2LL = new QLabel(QStringLiteral("RON"), this);
    vizualizChiBB = new QPushButton(QStringLiteral("Vizualizare CHITANTA NESALVATA"), this);
    ok1CB = new QCheckBox(QStringLiteral("Chitanta corecta"), this);
    salveazaBB = new QPushButton(QStringLiteral("SALVEAZA si genereaza CHITANTA"), this);
    salveazaBB->setToolTip(QStringLiteral("Documentele salvate nu mai pot fi modificate"));
    salveazaBB->setVisible(false);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);
    blancoCB = new QCheckBox(QStringLiteral("Chitanta BLANCO"), this);
    faraStampilaCB = new QCheckBox(QStringLiteral("Nu tipari stampila"), this);
    tiparesteDateSuplimentareCB = new QCheckBox(QStringLiteral("Nu tipari date suplimentare pe chitanta"), this);
    for (QWidget *w : {static_cast<QWidget *>(cursSchimbEB), static_cast<QWidget *>(cursSchimbLL),
                       static_cast<QWidget *>(cursSchimb2LL), static_cast<QWidget *>(casierieLL),
                       static_cast<QWidget *>(casierieDBLCB)})
        w->setVisible(false);

    onKeyPress(leiEB, filtruTasteSuma(QStringLiteral("Pretul accepta numai CIFRE !")));
    onKeyPress(cursSchimbEB, filtruTasteSuma(QStringLiteral("Valoarea accepta numai CIFRE !")));
    onKeyPress(nrChiEB, [](QChar &tasta) {
        if (tasta.isDigit() || tasta == QLatin1Char('-') || tasta == QChar(8) || tasta == QChar(13))
            return;
        tasta = QChar();
        platform::ui::message(QStringLiteral("Accepta numai CIFRE, numere intregi !"), QStringLiteral("Mesaj"));
    });
    onExit(leiEB, [this] { leiEBExit(); });
    // The series depend on the year of the date and the rate on the date itself. The series come
    // first because incarcaSeriiLaData() also fills in an empty date, which afiseazaCursSchimb()
    // needs.
    onExit(dataEB, [this] {
        incarcaSeriiLaData();
        afiseazaCursSchimb();
    });
    interfata::laClick(dataEB, [this] { dataEBClick(); });
    // The two searches exclude each other: typing in one box empties the other before the list is
    // searched. clear() raises no key release, so the two handlers do not set each other off.
    interfata::laTastaEliberata(Edit1, [this] {
        Edit2->clear();
        afiseazaBBClick();
    });
    interfata::laTastaEliberata(Edit2, [this] {
        Edit1->clear();
        afiseazaBBClick();
    });
    for (QLineEdit *e : {Edit1, Edit2})
        interfata::laDubluClick(e, [this] {
            Edit1->clear();
            Edit2->clear();
            afiseazaBBClick();
        });
    connect(inclusivFirmeInchiseCB, &QCheckBox::clicked, this, [this] { afiseazaBBClick(); });
    connect(DBGrid1, &platform::ui::DbGrid::currentRowChanged, this, [this](int) { firmaSchimbata(); });
    connect(listaFirmeQ, &platform::Query::reopened, this, [this] { firmaSchimbata(); });
    connect(serieQ, &platform::Query::moved, this, [this] { afiseazaNumarSerie(); });
    // serieQ has to be moved to the chosen series first, because afiseazaNumarSerie() reads the
    // number from the query's current row and not from the combo.
    connect(seriaDBLCB, &QComboBox::activated, this, [this](int) {
        serieQ->locate(QStringLiteral("idseriedoc"), seriaDBLCB->keyValue().toInt());
        afiseazaNumarSerie();
    });
    connect(monedaDBLCB, &QComboBox::activated, this, [this](int) { afiseazaCursSchimb(); });
    // showModal() returns when the partner window closes. The list is searched again before
    // locate(), since a partner just added there is absent from the rows already loaded.
    connect(BitBtn3, &QPushButton::clicked, this, [this] {
        platform::ui::showModal(prelClientiFM());
        afiseazaBBClick();
        listaFirmeQ->locate(QStringLiteral("idfirma"), prelClientiFM()->idFirmaAleasa);
        firmaSchimbata();
        DBGrid2->setFocus();
    });
    // clicked is emitted for the operator's clicks but not for setChecked(), so golesteFereastra()
    // can untick the box without running the checks.
    connect(ok1CB, &QCheckBox::clicked, this, [this] { ok1CBClick(); });
    connect(salveazaBB, &QPushButton::clicked, this, [this] { salveazaBBClick(); });
    connect(vizualizChiBB, &QPushButton::clicked, this, [this] { vizualizChiBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });
}

void TchitantaBazaFM::construieste(QWidget *zonaProprie)
{
    auto *antet = new QGridLayout;
    interfata::adaugaRand(antet, 0, QStringLiteral("Data chitantei"), dataEB);
    interfata::adaugaRand(antet, 1, QStringLiteral("Seria chitantei"), seriaDBLCB);
    interfata::adaugaRand(antet, 2, QStringLiteral("Numar"), numarLL);
    antet->addWidget(nrChiEB, 2, 2);
    antet->addWidget(casierieLL, 3, 0);
    antet->addWidget(casierieDBLCB, 3, 1);
    antet->addWidget(alteDateMM, 0, 3, 4, 1);
    auto *cautare = new QHBoxLayout;
    cautare->addWidget(new QLabel(QStringLiteral("Cauta Firma dupa Denumire"), this));
    cautare->addWidget(Edit1, 2);
    cautare->addWidget(new QLabel(QStringLiteral("CIF/CNP"), this));
    cautare->addWidget(Edit2, 1);
    cautare->addWidget(inclusivFirmeInchiseCB);
    cautare->addWidget(BitBtn3);
    auto *cumparator = new QHBoxLayout;
    cumparator->addWidget(new QLabel(QStringLiteral("Cumparator :"), this));
    cumparator->addWidget(firmaLL, 1);
    auto *suma = new QGridLayout;
    interfata::adaugaRand(suma, 0, QStringLiteral("Suma"), leiEB);
    suma->addWidget(monedaDBLCB, 0, 2);
    suma->addWidget(cursSchimbLL, 0, 3);
    suma->addWidget(cursSchimbEB, 0, 4);
    suma->addWidget(cursSchimb2LL, 0, 5);
    interfata::adaugaRand(suma, 1, QStringLiteral("Reprezentand"), reprezEB);
    auto *butoane = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(blancoCB), static_cast<QWidget *>(faraStampilaCB),
                       static_cast<QWidget *>(tiparesteDateSuplimentareCB)})
        butoane->addWidget(w);
    butoane->addStretch(1);
    for (QWidget *w : {static_cast<QWidget *>(vizualizChiBB), static_cast<QWidget *>(ok1CB),
                       static_cast<QWidget *>(salveazaBB), static_cast<QWidget *>(iesireBB)})
        butoane->addWidget(w);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(antet);
    layout->addLayout(cautare);
    layout->addWidget(DBGrid1, 2);
    layout->addLayout(cumparator);
    layout->addWidget(DBGrid2);
    layout->addLayout(suma);
    // A null zonaProprie leaves this row out. The partner grid and the window's own area have the
    // same stretch, so they share the spare height equally.
    if (zonaProprie)
        layout->addWidget(zonaProprie, 2);
    layout->addLayout(butoane);
}

// Prepares the window in order of dependency: the date before the series, which are chosen by its
// year, and the currency list before the rate, which needs the selected currency. With
// modDeschidere 0 the fields are emptied and the partner search runs; otherwise preset fields stay
// and the list opens on idFirmaPreselectata.
void TchitantaBazaFM::FormShow()
{
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    tiparesteDateSuplimentareCB->setChecked(p->optiune132 == 1);
    optiune26 = u->citesteSetare(26) ? 1 : 0;
    if (dataEB->text().trimmed().isEmpty())
        dataEB->setText(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    incarcaSeriiLaData();
    if (modDeschidere == 0) {
        golesteFereastra();
        afiseazaNumarSerie();
        afiseazaBBClick();
    } else {
        incarcaFirma(idFirmaPreselectata);
    }
    firmaSchimbata();
    // A hand-written receipt takes its number from nrChiEB, so that box is shown and the blank
    // option is unticked and hidden. A blank receipt would end the checks in verificaAntet()
    // before the typed number is tested.
    nrChiEB->setVisible(chitantaPeTeren);
    if (chitantaPeTeren)
        blancoCB->setChecked(false);
    blancoCB->setVisible(!chitantaPeTeren);

    listaMonede::redeschide(monedaQ, monedaDBLCB);
    afiseazaCursSchimb();
    dataEB->setFocus();
}

// A ticked ok1CB stands for a receipt confirmed but not saved, so closing is refused until it is
// unticked; a completed save unticks it through golesteFereastra(). Emptying the date lets the
// next FormShow() fill in today's, unless an opener sets one first.
void TchitantaBazaFM::FormCloseQuery(bool &canClose)
{
    if (ok1CB->isChecked()) {
        platform::ui::message(QStringLiteral("Atentie! Nu ati salvat documentul! \nDaca doriti sa iesiti fara salvare "
                                             "debifati 'Chitanta Corecta'."),
                              QStringLiteral("Atentie"));
        canClose = false;
        return;
    }
    numarLL->clear();
    dataEB->clear();
}

void TchitantaBazaFM::iesireBBClick()
{
    close();
}

void TchitantaBazaFM::incarcaFirma(int idFirma)
{
    listaFirme::deschide(listaFirmeQ, idFirma);
    listaFirme::coloane(DBGrid1);
}

void TchitantaBazaFM::afiseazaBBClick()
{
    listaFirme::cauta(listaFirmeQ, Edit1->text(), Edit2->text(), inclusivFirmeInchiseCB->isChecked());
    listaFirme::coloane(DBGrid1);
    firmaSchimbata();
}

// Works for an empty list too: the name is emptied and the accounts are queried for partner id 0.
// Accounts with a value in inchis are left out, while the LEFT JOIN keeps an account whose bank is
// not found in banca, with no bank name.
void TchitantaBazaFM::firmaSchimbata()
{
    const bool areFirma = listaFirmeQ->isActive() && !listaFirmeQ->isEmpty();
    firmaLL->setText(areFirma ? listaFirmeQ->field(QStringLiteral("denfirma")).asString() : QString());
    contbancaQ->close();
    contbancaQ->setSql(QStringLiteral("SELECT c.nrcont, b.denbanca FROM contbanca c LEFT JOIN banca b ON b.idbanca = c.idbanca "
                                      "WHERE c.idfirma = :pidfirma AND c.inchis IS NULL ORDER BY b.denbanca"));
    contbancaQ->setParam(QStringLiteral("pidfirma"), areFirma ? listaFirmeQ->field(QStringLiteral("idfirma")).asInteger() : 0);
    contbancaQ->open();
    DBGrid2->setColumns({QStringLiteral("nrcont"), QStringLiteral("denbanca")},
                        {QStringLiteral("Cod IBAN"), QStringLiteral("Denumire Banca")});
}

void TchitantaBazaFM::dataEBClick()
{
    platform::ui::showModal(calendarFM());
    dataEB->setText(calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy")));
    incarcaSeriiLaData();
    afiseazaCursSchimb();
    Edit1->setFocus();
}

void TchitantaBazaFM::incarcaSeriiLaData()
{
    TutilityFM *u = utilityFM();
    if (dataEB->text().trimmed().isEmpty())
        dataEB->setText(u->dataServer.date().toString(QStringLiteral("dd.MM.yyyy")));
    const int an = QDate::fromString(dataEB->text().trimmed(), QStringLiteral("dd.MM.yyyy")).year();
    // The series to return to is read before the query is reopened: the combo's current key, or
    // the last one remembered in seriaAleasa when the combo has none.
    const QString inainte = seriaDBLCB->keyValue().isEmpty() ? seriaAleasa : seriaDBLCB->keyValue();
    // Handed over as a function for the loader to run; it captures locals by reference, so it must
    // not outlive this method. filtruSeriiUtilizator is joined in as SQL text before ORDER BY, so
    // it has to be empty or a valid continuation of the WHERE clause.
    auto deschide = [&] {
        serieQ->close();
        serieQ->setSql(QStringLiteral("SELECT idseriedoc, radacinaserie, nrajuns FROM seriedoc WHERE tipfactura = 'C' "
                                      "AND anul = :panul AND nuafisa IS NULL ")
                       + principalFM()->filtruSeriiUtilizator + QStringLiteral(" ORDER BY ordine, radacinaserie"));
        serieQ->setParam(QStringLiteral("panul"), an);
        serieQ->open();
    };
    if (!serieDocumentCasa::incarca(serieQ, seriaDBLCB, deschide,
                                    QStringLiteral("Nu ati stabilit SERIA si NUMARUL de pornire pentru CHITANTE!\nIntrati in "
                                                   "meniul Administrare->Genereaza serii noi de documente !"),
                                    3, inainte)) {
        // With no series loaded the date is emptied, which makes verificaAntet() refuse the
        // receipt at its first check and afiseazaCursSchimb() return at once.
        dataEB->clear();
        numarLL->clear();
        return;
    }
    afiseazaNumarSerie();
}

// Shows nrajuns + 1, so 41 is displayed as 42. This is a preview: after a save the label gets the
// number returned in ultimaChitanta. The series id is remembered for the next reload of the list.
void TchitantaBazaFM::afiseazaNumarSerie()
{
    if (!serieQ->isActive() || serieQ->isEmpty()) {
        numarLL->clear();
        return;
    }
    seriaAleasa = serieQ->field(QStringLiteral("idseriedoc")).asString();
    numarLL->setText(QString::number(serieQ->field(QStringLiteral("nrajuns")).asInteger() + 1));
    serieDocumentCasa::afiseazaCasieria(optiune26 == 1, casierieLL, casierieDBLCB, casierieTT, seriaAleasa.toInt());
}

// The rate widgets are hidden first and shown again only for a currency other than RON, compared
// without regard to case. Their visibility also steers the checks: verificaNumarTastat() asks
// about an empty rate only while the box is visible. Without a date nothing changes, as there is
// no day to look up a rate for.
void TchitantaBazaFM::afiseazaCursSchimb()
{
    if (dataEB->text().trimmed().isEmpty())
        return;
    for (QWidget *w : {static_cast<QWidget *>(cursSchimbEB), static_cast<QWidget *>(cursSchimbLL),
                       static_cast<QWidget *>(cursSchimb2LL)})
        w->setVisible(false);
    const QString moneda = monedaDBLCB->keyValue();
    if (moneda.isEmpty() || moneda.compare(QLatin1String("RON"), Qt::CaseInsensitive) == 0)
        return;
    cursSchimbEB->setText(curs::citesteCursLaData(moneda, dataEB->text().trimmed()));
    for (QWidget *w : {static_cast<QWidget *>(cursSchimbEB), static_cast<QWidget *>(cursSchimbLL),
                       static_cast<QWidget *>(cursSchimb2LL)})
        w->setVisible(true);
}

void TchitantaBazaFM::leiEBExit()
{
    leiEB->setText(utilityFM()->formateazaNumar(leiEB->text(), 2));
}

// The fixed false result lets a check show its message and stop in one statement, "return
// refuza(...)". The focus widget may be null.
bool TchitantaBazaFM::refuza(const QString &text, const QString &titlu, QWidget *focus, int icon)
{
    platform::ui::ask({titlu, text, static_cast<Icon>(icon), platform::ui::Ok, platform::ui::Ok});
    if (focus)
        focus->setFocus();
    return false;
}

// The result has to be read together with gata: false means stop, true with gata set means a blank
// receipt that is finished with checks, and true with gata unset means the caller must go on with
// its own.
bool TchitantaBazaFM::verificaAntet(bool &gata, const QString &intrebareData)
{
    gata = false;
    const QString incomplet = QStringLiteral("Preluare incompleta!");
    if (dataEB->text().trimmed().isEmpty())
        return refuza(QStringLiteral("Nu ati selectat data emiterii chitantei!"), incomplet, dataEB);
    // A date other than the current one is accepted after confirmation; an answer other than Yes
    // returns to the date box.
    if (!utilityFM()->esteDataCurenta(dataEB->text().trimmed())
        && platform::ui::ask({QStringLiteral("Atentie"), intrebareData, Icon::Warning, platform::ui::Yes | platform::ui::No,
                              platform::ui::No})
            != platform::ui::Yes) {
        dataEB->setFocus();
        return false;
    }
    if (blancoCB->isChecked()) {
        gata = true;
        return true;
    }
    if (casierieDBLCB->isVisible() && casierieDBLCB->keyValue().isEmpty())
        return refuza(QStringLiteral("Nu ati selectat CASA in care se face operatiunea!"), incomplet, casierieDBLCB,
                      int(Icon::Warning));
    if (leiEB->text().trimmed().isEmpty())
        return refuza(QStringLiteral("Nu ati completat valoarea chitantei!"), incomplet, leiEB);
    if (reprezEB->text().trimmed().isEmpty())
        return refuza(QStringLiteral("Nu ati completat ce reprezinta chitanta!"), incomplet, reprezEB);
    return true;
}

bool TchitantaBazaFM::verificaNumarTastat()
{
    if (cursSchimbEB->isVisible() && cursSchimbEB->text().trimmed().isEmpty()
        && platform::ui::ask({QStringLiteral("Mesaj"),
                              QStringLiteral("Nu ati completat cursul de schimb!\r\nContinuati salvarea documentului?"),
                              Icon::Warning, platform::ui::Yes | platform::ui::No, platform::ui::No})
            != platform::ui::Yes) {
        cursSchimbEB->setFocus();
        return false;
    }
    if (!chitantaPeTeren)
        return true;
    const QString teren = QStringLiteral("Ati intrat pentru a prelua o chitanta care a fost emisa pe teren.\n\n");
    const QString numar = nrChiEB->text().trimmed();
    if (numar.isEmpty())
        return refuza(teren + QStringLiteral("Completati numarul chitantei."), QString(), nrChiEB, int(Icon::Warning));
    // The number looked up is the series text followed by the typed number, so series ABC and
    // number 15 become ABC15. The count is limited to the year of the receipt date, so the same
    // number in another year is no duplicate.
    const QString nrDoc = seriaDBLCB->listText().trimmed() + numar;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT count(*) FROM doc WHERE tipdoc = 'C' AND nrdoc = :pnrdoc AND "
                            "EXTRACT(year FROM datadoc) = EXTRACT(year FROM CAST(:pdata AS DATE))"));
    q.setParam(QStringLiteral("pnrdoc"), nrDoc);
    q.setParam(QStringLiteral("pdata"), utilityFM()->convertesteDataPentruSql(dataEB->text().trimmed()));
    q.open();
    if (q.field(0).asInteger() > 0)
        return refuza(teren + QStringLiteral("Numarul de chitanta specificat (") + nrDoc + QStringLiteral(") deja exista."),
                      QString(), nrChiEB, int(Icon::Warning));
    return true;
}

void TchitantaBazaFM::ok1CBClick()
{
    bifaCorecta(ok1CB, salveazaBB, [this] { return verificaChitanta(); }, [this] { salveazaBBClick(); });
}

// The invoice rows are added after the common fields because d.blanco decides whether they are
// wanted: a blank receipt skips them. An exception raised here is left to salveazaBBClick(), which
// reports it.
DateChitanta TchitantaBazaFM::colecteazaDate()
{
    DateChitanta d;
    citesteCampuriChitanta(d, {blancoCB, nrChiEB, seriaDBLCB, dataEB, listaFirmeQ, reprezEB, leiEB, monedaDBLCB,
                               cursSchimbEB, casierieDBLCB});
    d.peTeren = chitantaPeTeren;
    d.alteDate = alteDateMM->toPlainText();
    if (!d.blanco)
        completeazaFacturi(d);
    return d;
}

// Runs check, collect, save, print and reset in that order. Until the commit a failure leaves the
// fields filled, so the operator can correct them and try again; after it a failure is reported as
// a print or refresh problem, since saving again would create a second receipt.
void TchitantaBazaFM::salveazaBBClick()
{
    // The checks are repeated because fields may have changed since ok1CB was ticked.
    if (!verificaChitanta())
        return;
    DateChitanta date;
    try {
        // Collected before the save is called, so a failure while reading the fields ends the
        // method with nothing written.
        date = colecteazaDate();
    } catch (const std::exception &e) {
        platform::ui::message(QStringLiteral("Chitanta nu a fost salvata!\r\n") + QString::fromUtf8(e.what()),
                              QStringLiteral("Eroare la salvarea chitantei."));
        return;
    }
    try {
        ultimaChitanta = SalvareChitanta::salveaza(principalFM()->facturareDB, date);
    } catch (const EroareSalvareChitanta &e) {
        // The transaction is rolled back: now the operator is told.
        switch (e.pas) {
        // The failed step selects a first message; the common one after the switch adds the
        // error's own text.
        case EroareSalvareChitanta::Pas::Numar:
            platform::ui::message(QStringLiteral("A aparut o eroare la generarea numarului de chitanta."), QString());
            break;
        case EroareSalvareChitanta::Pas::Document:
            platform::ui::message(QStringLiteral("Eroare la salvarea chitantei.\r\n") + e.message(),
                                  QStringLiteral("Atentie"), Icon::Warning);
            break;
        case EroareSalvareChitanta::Pas::Legatura:
            platform::ui::message(QStringLiteral("Eroare la salvarea legaturii dintre chitanta si factura."),
                                  QStringLiteral("Atentie"), Icon::Warning);
            break;
        case EroareSalvareChitanta::Pas::Plata:
            platform::ui::error(QStringLiteral("Salvare document plata nereusita"), QStringLiteral("Eroare"));
            break;
        case EroareSalvareChitanta::Pas::Blanco:
            platform::ui::message(QStringLiteral("Generarea documentului nereusita!"), QStringLiteral("Atentie"));
            break;
        }
        platform::ui::message(QStringLiteral("Chitanta nu a fost salvata!\r\n") + e.message(),
                              QStringLiteral("Eroare la salvarea chitantei."));
        return;
    } catch (const platform::DbError &e) {
        platform::ui::message(QStringLiteral("Chitanta nu a fost salvata!\r\n") + e.message(),
                              QStringLiteral("Eroare la salvarea chitantei."));
        return;
    }

    // Committed: nothing below reports the save as failed.
    numarLL->setText(QString::number(ultimaChitanta.numar));
    // The print data is read from the window, so this must come after the label gets the final
    // number and before golesteFereastra() empties the fields.
    try {
        tiparesteChitanta(2, ultimaChitanta.idDoc);
    } catch (const std::exception &) {
        platform::ui::message(QStringLiteral("CHITANTA ESTE SALVATA.\nA aparut o eroare la vizualizarea documentului.\n"
                                             "Pentru listare/vizualizare mergeti in meniul de vizualizare chitante!"),
                              QStringLiteral("Eroare afisare chitanta"));
    }
    // A blank receipt has no document to print.
    if (principalFM()->optiune155 && ultimaChitanta.idDoc > 0) {
        // Has its own try, so a failure here does not skip the reset below.
        try {
            genereazaChitantaImprimantaMobila(ultimaChitanta.idDoc);
        } catch (const std::exception &e) {
            platform::ui::warning(QStringLiteral("Chitanta nu a putut fi generata!\r\n") + QString::fromUtf8(e.what()),
                                  QStringLiteral("Eroare"));
        }
    }
    try {
        // The series key is put aside before the reset and passed to reciteste(), so the operator
        // can stay on the same series while nrajuns is read afresh. Without that new read the
        // label would offer the number just used.
        const QString serie = seriaDBLCB->keyValue();
        golesteFereastra();
        serieDocumentCasa::reciteste(serieQ, seriaDBLCB, serie);
        afiseazaNumarSerie();
        dupaSalvare();
        Edit1->setFocus();
    } catch (const std::exception &e) {
        platform::ui::message(QStringLiteral("Chitanta a fost salvata, dar fereastra nu a putut fi reimprospatata.\r\n")
                                  + QString::fromUtf8(e.what()),
                              QStringLiteral("Atentie"));
    }
}

// Shows the receipt from the fields without saving it, hence document id 0. The amount is tested
// ahead of the rest, so its message comes before the date question; then the same checks apply as
// for a save.
void TchitantaBazaFM::vizualizChiBBClick()
{
    if (!blancoCB->isChecked() && leiEB->text().trimmed().isEmpty()) {
        refuza(QStringLiteral("Nu ati completat valoarea chitantei!"), QStringLiteral("Preluare incompleta!"), leiEB);
        return;
    }
    if (!verificaChitanta())
        return;
    tiparesteChitanta(1, 0);
}

// Empties what belongs to one receipt but leaves date, series, currency and the blank option for
// the next one. Clearing the search boxes does not search again, because the search is tied to key
// release.
void TchitantaBazaFM::golesteFereastra()
{
    for (QLineEdit *e : {reprezEB, leiEB, Edit1, Edit2, nrChiEB})
        e->clear();
    numarLL->clear();
    firmaLL->clear();
    salveazaBB->setVisible(false);
    ok1CB->setChecked(false);
    // Read from the file again, so header text typed for one receipt does not carry over to the
    // next.
    alteDateMM->setPlainText(citesteAlteDate());
    golesteCampuriProprii();
}

QString TchitantaBazaFM::reprezentandTiparit() const
{
    return reprezEB->text();
}

DateTiparireChitanta TchitantaBazaFM::dateTiparire(int mod, int idDoc)
{
    DateTiparireChitanta d;
    d.mod = mod;
    d.idDoc = idDoc;
    d.serie = seriaDBLCB->listText();
    // A hand-written receipt prints the typed number, the others the one in the label, for example
    // "Seria ABC nr. 42".
    d.numarText = QStringLiteral("Seria ") + d.serie + QStringLiteral(" nr. ")
        + (chitantaPeTeren ? nrChiEB->text() : numarLL->text());
    d.data = dataEB->text();
    // Gives an empty text when no partner is loaded, so no field is read from an empty query; the
    // address is then just the dash.
    auto camp = [this](const char *nume) {
        return listaFirmeQ->isActive() && !listaFirmeQ->isEmpty() ? listaFirmeQ->field(QLatin1String(nume)).asString()
                                                                  : QString();
    };
    d.platitor = camp("denfirma").trimmed();
    if (utilityFM()->citesteSetare(48))
        d.platitor += QStringLiteral("   ") + camp("nrregcom").trimmed() + QLatin1Char(' ') + camp("codfiscal").trimmed();
    d.adresa = camp("adrfirma") + QStringLiteral(" - ") + camp("denjudet");
    const double suma = utilityFM()->textInNumar(leiEB->text());
    // The amount travels twice: d.suma is rewritten by formateazaSuma(), while sumaPentruLitere
    // keeps the text as it stands in the box.
    d.suma = formateazaSuma(suma);
    d.sumaPentruLitere = leiEB->text();
    d.reprezentand = reprezentandTiparit();
    d.moneda = monedaQ->isActive() && !monedaQ->isEmpty() ? monedaDBLCB->keyValue() : QString();
    d.alteDate = alteDateMM->toPlainText();
    d.idAngajat = principalFM()->idAngajatUtilizator;
    d.blanco = blancoCB->isChecked();
    d.faraStampila = faraStampilaCB->isChecked();
    d.faraDateSuplimentare = tiparesteDateSuplimentareCB->isChecked();
    return d;
}

// The equivalent in lei is looked up by document id, so a preview, which passes 0, goes without
// it. The leading :: selects the free print function; without it the name would resolve to this
// two-argument method.
void TchitantaBazaFM::tiparesteChitanta(int mod, int idDoc)
{
    DateTiparireChitanta d = dateTiparire(mod, idDoc);
    if (idDoc > 0)
        d.echivalent = TiparireFacturaServ::formeazaTextEchivalentLei(idDoc);
    ::tiparesteChitanta(d);
}
