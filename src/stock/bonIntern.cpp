// What the consumption-note and transfer-note windows share: the series of
// the date's year and the next number, the warehouse of the series, the gate
// and the exit, the list of lines with its menu and the common line fields.
#include "stock/bonIntern.h"

#include "admin/adaugaSerieFactura.h"
#include "app/principal.h"
#include "catalog/alegeMaterial.h"
#include "common/office/officeLookups.h"
#include "common/tiparireTexte.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/widgets.h"
#include "stock/bonuriInterne.h"
#include "stock/stocLaData.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextStream>
#include <QTreeWidgetItem>

// The descriptor is copied into a const member, so the caller's object may go once the constructor
// returns. The object name is set from numeFereastra because the column widths are saved under
// objectName() but loaded under numeFereastra in FormActivate; the two have to stay equal.
TbonInternFM::TbonInternFM(const DescriereBonIntern &descriere, QWidget *parent)
    : platform::ui::Form(parent)
    , m_descriere(descriere)
{
    setObjectName(descriere.numeFereastra);
    // incarcaSerii appends its own WHERE and ORDER BY to this text, so a replacement has to end
    // before any WHERE clause.
    selectSerii = QStringLiteral("SELECT * FROM seriedoc ");
}

TbonInternFM::~TbonInternFM() = default;

QLabel *TbonInternFM::eticheta(const QString &text, QWidget *parinte)
{
    return new QLabel(text, parinte);
}

// The controls are used here directly, so all of them must have been created before the call. The
// lambdas call the handlers through this, so a window's own override of a virtual handler such as
// salveazaBBClick is the one that runs.
void TbonInternFM::leagaEvenimenteComune()
{
    // The date is typed only through the calendar.
    onKeyPress(dataEB, [this](QChar &k) {
        // The typed character is replaced by a null one, so the field's text comes from the
        // calendar alone; the focus then moves on to the series.
        k = QChar();
        dataEB->setText(bonuri::dataCalendar());
        seriaDBLCB->setFocus();
    });
    onExit(gestDBLCB, [this] { gestDBLCBExit(); });
    connect(ok1CB, &QCheckBox::clicked, this, [this] { ok1CBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });
    connect(vizualizBB, &QPushButton::clicked, this, [this] { vizualizBBClick(); });
    connect(salveazaBB, &QPushButton::clicked, this, [this] { salveazaBBClick(); });

    onKeyDown(descrServEB, [this](int key, Qt::KeyboardModifiers m) {
        // Down or Ctrl+F opens the product picker and reports the key as handled; other keys
        // return false and keep their usual effect in the field.
        if (key == Qt::Key_Down || (key == Qt::Key_F && (m & Qt::ControlModifier))) {
            alegeProdus();
            return true;
        }
        return false;
    });
    connect(adaugaBB, &QPushButton::clicked, this, [this] { adaugaBBClick(); });
    onKeyDown(lotEB, [this](int key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Down)
            return false;
        alegeLot();
        return true;
    });
    onKeyPress(dataExpirareEB, [this](QChar &k) {
        // The key is copied before it is blanked, since the test below still needs it. A point or
        // a backspace (character 8) empties the expiry date, and any other key opens the calendar.
        const QChar tasta = k;
        k = QChar();
        if (tasta == QLatin1Char('.') || tasta == QChar(8))
            dataExpirareEB->clear();
        else
            dataExpirareEB->setText(bonuri::dataCalendar());
    });

    onKeyDown(ListView1, [this](int key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Delete)
            return false;
        utilityFM()->stergeElementSelectat(ListView1);
        utilityFM()->afiseazaPozitieInDocument(ListView1, pozTotalLL);
        return true;
    });
    // Qt counts header sections from 0 while the sorting routine is handed a number counted from
    // 1: a click on the first column passes 1.
    connect(ListView1->header(), &QHeaderView::sectionClicked, this,
            [this](int coloana) { utilityFM()->ordoneazaListaDupaColoana(coloana + 1, ListView1); });
}

// Needs ListView1 to exist already. The three line actions are kept in members, while the two
// column actions live only in the menu.
void TbonInternFM::construiesteMeniuLista(QMenu *meniu)
{
    const QString &document = m_descriere.documentInMeniu;
    Stergepozitiaselectata1 = meniu->addAction(QStringLiteral("Sterge pozitia selectata"));
    Refapozitiile1 = meniu->addAction(QStringLiteral("Refa pozitiile in ") + document
                                      + QStringLiteral(" din ultima salvare temporara"));
    SalveazaTemporar1 = meniu->addAction(QStringLiteral("Salveaza TEMPORAR pozitiile din ") + document
                                         + QStringLiteral(" pentru a continua preluarea mai tarziu"));
    meniu->addSeparator();
    connect(meniu->addAction(QStringLiteral("Seteaza vizibilitatea coloanelor si latimea lor")), &QAction::triggered,
            this, [this] { bonuri::seteazaColoaneLista(this, ListView1, m_descriere.titluColoane); });
    connect(meniu->addAction(QStringLiteral("Salveaza latimea coloanelor din lista asa cum sunt acum")),
            &QAction::triggered, this, [this] { utilityFM()->salveazaLatimeColoaneLista(ListView1, objectName()); });

    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The point arrives in the coordinates of the viewport, not of the whole list with its header,
    // so it is mapped from the viewport to the screen.
    connect(ListView1, &QWidget::customContextMenuRequested, this,
            [this, meniu](const QPoint &p) { meniu->popup(ListView1->viewport()->mapToGlobal(p)); });
    connect(Stergepozitiaselectata1, &QAction::triggered, this, [this] { stergePozitiaSelectata(); });
    // Restoring, saving from the menu and the automatic save in salveazaTemporarLaPrag share one
    // key, so each save goes to the same place this action reads from.
    connect(Refapozitiile1, &QAction::triggered, this,
            [this] { utilityFM()->refaceListaDinTemporara(m_descriere.cheieListaTemporara, ListView1); });
    connect(SalveazaTemporar1, &QAction::triggered, this,
            [this] { utilityFM()->salveazaListaInTemporara(m_descriere.cheieListaTemporara, ListView1); });
}

// The connection is checked before anything that may need the database, and the columns are
// initialised before the user's settings are applied to them. The rights are checked last, on a
// window already registered.
void TbonInternFM::FormActivate()
{
    TutilityFM *u = utilityFM();
    u->verificaConexiunea();
    u->initializeazaColoaneLista(ListView1, m_descriere.numeFereastra);
    u->aplicaColoaneLista(ListView1, m_descriere.numeFereastra);
    u->inregistreazaFereastra(m_descriere.numeFereastra, m_descriere.titluInregistrare, windowTitle(), 1, QString());
    u->verificaDreptFereastra(this);
}

// ---------------------------------------------------------------- series and warehouse

void TbonInternFM::completeazaDataImplicita()
{
    // A date already in the field is kept. Otherwise the server's date is used, read only when no
    // valid one is held yet.
    if (!dataEB->text().trimmed().isEmpty())
        return;
    TutilityFM *u = utilityFM();
    if (!u->dataServer.isValid())
        u->citesteDataServer();
    dataEB->setText(u->dataServer.date().toString(QStringLiteral("dd.MM.yyyy")));
}

// Fills the series list for the year of the note's date and selects the first series. With none
// for that year, the series window opens modally; if nothing of this kind was added there, the
// date and number are cleared and the list is left closed, which the number methods test with
// isActive().
void TbonInternFM::incarcaSerii()
{
    completeazaDataImplicita();
    bonuri::seteazaFormatData();
    const QDate data = QDate::fromString(dataEB->text().trimmed(), QStringLiteral("dd.MM.yyyy"));
    // The year decides which series are offered: 15.03.2024 gives those of 2024. A text that is
    // not a date falls back to the workstation's current year.
    const int an = data.isValid() ? data.year() : QDate::currentDate().year();
    serieQ->close();
    // Only the year is a bound parameter. The user's series filter is pasted in as SQL between the
    // conditions and ORDER BY, so it must be empty or continue the WHERE clause, for instance
    // starting with AND.
    serieQ->setSql(selectSerii + QStringLiteral(" WHERE tipfactura='") + m_descriere.tipDoc
                   + QStringLiteral("' and anul=:panul AND nuafisa IS NULL ") + principalFM()->filtruSeriiUtilizator
                   + QStringLiteral(" ORDER BY ordine, radacinaserie"));
    serieQ->setParam(QStringLiteral("panul"), an);
    serieQ->open();
    if (serieQ->isEmpty()) {
        serieQ->close();
        platform::ui::message(m_descriere.mesajFaraSerii, QStringLiteral("Atentionare"), m_descriere.iconFaraSerii);
        TadaugaSerieDocumentFM *serii = adaugaSerieDocumentFM();
        serii->tipDocumentInitial = m_descriere.tipDocumentSerie;
        platform::ui::showModal(serii);
        // The flag is read through the descriptor's member pointer, which is null by default; each
        // descriptor has to set it before this branch can run.
        if (!(serii->*m_descriere.serieAdaugata)) {
            // Signals are blocked so that emptying the date does not set off handlers listening
            // for its changes.
            const QSignalBlocker b(dataEB);
            dataEB->clear();
            numarLL->clear();
            return;
        }
        // The same statement and year are run again, now to pick up the series just added.
        serieQ->open();
    }
    office::reimprospateazaSetDate(serieQ);
    seriaDBLCB->setDataset(serieQ, QStringLiteral("idseriedoc"), QStringLiteral("radacinaserie"));
    // The rows are ordered by ordine, then radacinaserie, so the first one is the default choice.
    serieQ->first();
    seriaDBLCB->setKeyValue(serieQ->field(QStringLiteral("idseriedoc")).asExactText());
}

// Shows the number after the last one reached: with nrajuns at 41 the label reads 42. Nothing is
// reserved or written here, so the label is only a forecast from the rows loaded earlier.
void TbonInternFM::afiseazaNumarSerie()
{
    if (!serieQ->isActive() || !serieQ->locate(QStringLiteral("idseriedoc"), seriaDBLCB->keyValue())) {
        platform::ui::message(QStringLiteral("Seria se va afisa automat dupa selectarea datei"), QString());
        return;
    }
    numarLL->setText(QString::number(serieQ->field(QStringLiteral("nrajuns")).asInteger() + 1));
}

// Unlike afiseazaNumarSerie, this rereads the rows first, because the save has moved nrajuns on,
// and it stays silent when the list is closed or the series is not found.
void TbonInternFM::afiseazaNumarulUrmator()
{
    if (!serieQ->isActive())
        return;
    serieQ->refresh();
    if (serieQ->locate(QStringLiteral("idseriedoc"), seriaDBLCB->keyValue()))
        numarLL->setText(QString::number(serieQ->field(QStringLiteral("nrajuns")).asInteger() + 1));
}

std::optional<QString> TbonInternFM::gestiuneaSeriei() const
{
    platform::Query q(principalFM()->facturareDB);
    // A series may be bound to several warehouses; the ordering makes the choice repeatable, the
    // first idgestiune being taken.
    q.setSql(QStringLiteral("SELECT idgestiune FROM seriedocgestiune WHERE idseriedoc = :pidseriedoc ORDER BY idgestiune"));
    q.setParam(QStringLiteral("pidseriedoc"), seriaDBLCB->keyValue().toInt());
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return q.field(0).asExactText();
}

// Leaving the warehouse field rechecks that it goes with the chosen series, unless the
// descriptor's setting frees the series. On a mismatch the series and its number are cleared while
// the warehouse stays, so the user must choose the series again.
void TbonInternFM::gestDBLCBExit()
{
    if (utilityFM()->verificaSerieInGestiune(seriaDBLCB->keyValue().toInt(), gestDBLCB->keyValue().toInt(),
                                             utilityFM()->citesteSetare(m_descriere.optiuneSeriiFaraGestiune)))
        return;
    seriaDBLCB->setCurrentIndex(-1);
    numarLL->clear();
}

// The memo is emptied first, so without a readable file it stays empty and citesteAntet passes it
// on as NULL. The path depends on the process's current folder, not on where the program is
// installed.
void TbonInternFM::citesteAlteDate()
{
    alteDateMM->clear();
    QFile fisier(QDir::current().filePath(QStringLiteral("punctdelucru.txt")));
    if (fisier.open(QIODevice::ReadOnly | QIODevice::Text))
        alteDateMM->setPlainText(QTextStream(&fisier).readAll());
}

// ---------------------------------------------------------------- gate, exit

void TbonInternFM::ok1CBClick()
{
    // The button's state is read before it changes, since afterwards the test could no longer tell
    // a fresh tick. With setting 79 on, that first tick saves at once. isVisibleTo(this) looks at
    // the button's own state even when the window itself is not on screen.
    const bool devineVizibil = ok1CB->isChecked() && !salveazaBB->isVisibleTo(this);
    salveazaBB->setVisible(ok1CB->isChecked());
    if (devineVizibil && utilityFM()->citesteSetare(79))
        salveazaBBClick();
}

void TbonInternFM::iesireBBClick()
{
    // A ticked gate stands for a document not yet saved, so closing is refused until the user
    // unticks it.
    if (ok1CB->isChecked()) {
        // The gate is named by its caption ("Bon Consum Corect", ...).
        platform::ui::message(QStringLiteral("Atentie! Nu ati salvat documentul! \nDaca doriti sa iesiti fara salvare "
                                             "debifati '")
                                  + ok1CB->text() + QStringLiteral("'."),
                              QStringLiteral("Atentie"));
        return;
    }
    close();
}

// Appends after whatever the report memo already holds, one paragraph per line; an empty note adds
// nothing, not even a blank paragraph.
void TbonInternFM::copiazaObservatiiInRaport(QPlainTextEdit *memoRaport)
{
    if (Memo1->toPlainText().isEmpty())
        return;
    for (const QString &r : Memo1->toPlainText().split(QLatin1Char('\n')))
        memoRaport->appendPlainText(r);
}

// ---------------------------------------------------------------- lines

int TbonInternFM::numarLinii() const
{
    return ListView1->itemCount();
}

// Columns are counted as sub-items, as in ColoaneStocBon: sub-item 0 is the list's column 1,
// column 0 being the row's own caption. Passing a raw list column here would read one column too
// far.
QString TbonInternFM::textLinie(int linie, int coloana) const
{
    return ListView1->text(linie, coloana + 1);
}

// The stock is shown when either option 2 or option 106 is on; when it is hidden, the
// description's minimum width grows from 431 to 497 to use the room.
void TbonInternFM::afiseazaStocProdus()
{
    const bool stoc = principalFM()->optiune2 != 0 || principalFM()->optiune106 != 0;
    stocLL->setVisible(stoc);
    stocEB->setVisible(stoc);
    descrServEB->setMinimumWidth(stoc ? 431 : 497);
}

void TbonInternFM::preiaProdusAles(const TalegeMaterialFM *alege, int idGestiune)
{
    idreperEB->setText(QString::number(alege->idReper));
    codReperEB->setText(alege->codReper);
    idGestEB->setText(QString::number(idGestiune));
    // The combo takes its key from the hidden field just filled, so both name the same warehouse;
    // the lines are later written from the hidden field.
    gestDBLCB->setKeyValue(idGestEB->text());
    descrServEB->setText(alege->denumireReper);
    umLL->setText(alege->umReper);
    umStocLL->setText(alege->umReper);
    monedaLL->setText(alege->codValuta);
    idrepernirEB->setText(QString::number(alege->idReperNir));
    alege->completeazaLot(lotEB, idrepernirLotEB, dataExpirareEB);
}

// The list must already be long enough for every index in col, because assigning through [] does
// not extend a QStringList.
void TbonInternFM::scrieCampuriStoc(QStringList &c, const ColoaneStocBon &col) const
{
    c[col.idMetodaStoc] = idMetodaStocLL->text();
    c[col.metodaStoc] = metodaStocEB->text();
    c[col.idGestiune] = idGestEB->text();
    c[col.idRepernir] = idrepernirEB->text();
    // One condition governs both the lot and its entry line, so a line without a lot never carries
    // an entry line left over from a lot chosen earlier.
    const bool cuLot = lotEB->isVisibleTo(this) && !lotEB->text().trimmed().isEmpty();
    c[col.lot] = cuLot ? lotEB->text().trimmed() : QString();
    c[col.dataExpirare] = dataExpirareEB->isVisibleTo(this) && !dataExpirareEB->text().trimmed().isEmpty()
                              ? dataExpirareEB->text().trimmed()
                              : QString();
    c[col.idRepernirLot] =
        cuLot && !idrepernirLotEB->text().trimmed().isEmpty() ? idrepernirLotEB->text().trimmed() : QString();
    // A hidden box counts as ticked: hidden and unticked gives "1", shown and unticked gives "0".
    // citesteStocLinie reads this text back when saving.
    c[col.faraValidareStoc] = faraValidareStocCB->isChecked() || !faraValidareStocCB->isVisibleTo(this)
                                  ? QStringLiteral("1")
                                  : QStringLiteral("0");
}

// Colours the row only while option 2 or 106 is on, since without stock keeping the "1" written
// for a hidden box tells the user nothing.
void TbonInternFM::evidentiazaFaraValidare(QTreeWidgetItem *item, const QString &faraValidare, int numarColoane) const
{
    const bool stocActiv = principalFM()->optiune2 != 0 || principalFM()->optiune106 != 0;
    if (!stocActiv || faraValidare != QLatin1String("1"))
        return;
    for (int col = 0; col < numarColoane; ++col) {
        item->setBackground(col, QColor(0xFD, 0xDA, 0xD9)); // 14277885
        item->setForeground(col, Qt::red);
    }
}

// The counterpart of scrieCampuriStoc for editing a line. Only the hidden warehouse field is set,
// not the warehouse combo, and the no-check flag is not read back; a caller that needs those sets
// them itself.
void TbonInternFM::citesteCampuriStoc(int linie, const ColoaneStocBon &col)
{
    idMetodaStocLL->setText(textLinie(linie, col.idMetodaStoc));
    metodaStocEB->setText(textLinie(linie, col.metodaStoc));
    idGestEB->setText(textLinie(linie, col.idGestiune));
    idrepernirEB->setText(textLinie(linie, col.idRepernir));
    lotEB->setText(textLinie(linie, col.lot));
    dataExpirareEB->setText(textLinie(linie, col.dataExpirare));
    idrepernirLotEB->setText(textLinie(linie, col.idRepernirLot));
}

// The tests run from cheapest to dearest: stock data is asked only when the warehouse list is open
// and the lot is empty. Any test that settles the matter lets the line through.
bool TbonInternFM::verificaLotCompletat()
{
    if (!gestQ->isActive() || !lotEB->text().trimmed().isEmpty()
        || !StocLaData::principal().verificaLotObligatoriu(idreperEB->text().trimmed(), gestDBLCB->keyValue()))
        return true;
    platform::ui::message(QStringLiteral("Pentru acest produs la gestiunea selectata trebuie completat lotul produsului."),
                          QStringLiteral("Atentionare"));
    // The lot field may be hidden by the options, and a hidden field cannot usefully take the
    // focus; the line is refused all the same.
    if (lotEB->isVisibleTo(this))
        lotEB->setFocus();
    return false;
}

// The lot is asked about first and the VAT rate second, so a No to the first skips the second.
// Only the VAT refusal moves the focus, back to the rate.
bool TbonInternFM::confirmaLotSiCotaTva(double cantitate)
{
    const QString lot = lotEB->text().trimmed();
    const QString idReper = idreperEB->text().trimmed();
    // The lot's stock is worked out only when the lot, product and warehouse are all known;
    // otherwise the question is skipped, not answered with a No.
    if (lotEB->isVisibleTo(this) && !lot.isEmpty() && !idReper.isEmpty() && !idGestEB->text().trimmed().isEmpty()) {
        const double s = StocLaData::principal().calculeazaStocLot(lot, idReper.toInt(), idGestEB->text().trimmed().toInt(),
                                                                   idrepernirLotEB->text().trimmed());
        const QString intrebare = bonuri::intrebareStocLot(lot, s, cantitate, TutilityFM::formateazaValoare(s, 2));
        // An empty question text means there is nothing to ask, and the line goes on without a
        // dialog.
        if (!intrebare.isEmpty() && !bonuri::intreaba(intrebare, QStringLiteral("Atentionare")))
            return false;
    }
    if (!tvaEB->text().trimmed().isEmpty() && !utilityFM()->esteCotaTvaValabila(tvaEB->text(), dataEB->text())
        && !bonuri::intreaba(bonuri::intrebareCotaTva(), QStringLiteral("Atentionare"))) {
        tvaEB->setFocus();
        return false;
    }
    return true;
}

void TbonInternFM::salveazaTemporarLaPrag()
{
    // The test is for equality, so with a setting of 20 the call made at 20 lines saves the list
    // and the one at 21 does not.
    if (TtiparireTexte::citesteSetareCamp(28, QStringLiteral("valoarecurenta")) == numarLinii())
        utilityFM()->salveazaListaInTemporara(m_descriere.cheieListaTemporara, ListView1);
}

void TbonInternFM::afiseazaCampuriLot()
{
    const TprincipalFM *p = principalFM();
    // The expiry date shows with option 75 alone, or with 76 and 69 together; the lot depends on
    // 76 only. With just 76 on, the lot appears without an expiry. What is hidden here is also
    // left blank by scrieCampuriStoc.
    const bool expirare = p->optiune75 != 0 || (p->optiune76 != 0 && p->optiune69 != 0);
    dataExpirareEB->setVisible(expirare);
    dataExpirareLL->setVisible(expirare);
    lotEB->setVisible(p->optiune76 != 0);
    lotLL->setVisible(p->optiune76 != 0);
}

void TbonInternFM::alegeLot()
{
    bonuri::alegeLot(lotEB, idreperEB, idGestEB, idrepernirLotEB, dataExpirareEB);
}

void TbonInternFM::stergePozitiaSelectata()
{
    // Without a selection the row is negative and nothing is removed, but the position counter is
    // refreshed either way.
    const int linie = ListView1->selectedRow();
    if (linie >= 0)
        ListView1->removeRow(linie);
    utilityFM()->afiseazaPozitieInDocument(ListView1, pozTotalLL);
}

// ---------------------------------------------------------------- save

AntetBonIntern TbonInternFM::citesteAntet(const QLineEdit *nrTastatEB) const
{
    const TprincipalFM *p = principalFM();
    // A memo's text as stored: NULL when it holds nothing.
    auto textMemo = [](const QPlainTextEdit *memo) {
        return memo->toPlainText().isEmpty() ? QVariant() : QVariant(memo->toPlainText());
    };
    AntetBonIntern a;
    a.tipDoc = m_descriere.tipDoc;
    a.idSerie = seriaDBLCB->keyValue().toInt();
    a.textSerie = seriaDBLCB->currentText();
    a.data = dataEB->text().trimmed();
    // Both forms come from the same trimmed text, so the shown date and the one for the database
    // cannot differ. The conversion raises on a bad date, before the caller has any header to
    // save.
    a.dataSql = salvarebon::dataSql(a.data);
    a.numarTastat = numarTastat;
    // The typed number is copied whatever the mode; numarTastat beside it says whether
    // typed-number mode was on.
    a.nrTastat = nrTastatEB->text().trimmed();
    a.idAngajat = p->idAngajatUtilizator;
    a.numeUtilizator = p->numeUtilizator;
    a.a5 = a5CB->isChecked();
    a.observatii = textMemo(Memo1);
    a.alteDate = textMemo(alteDateMM);
    return a;
}

void TbonInternFM::citesteStocLinie(int linie, const ColoaneStocBon &col, StocLinieBon &l) const
{
    l.textIdRepernir = textLinie(linie, col.idRepernir).trimmed();
    const QString lot = textLinie(linie, col.lot);
    // Blank is judged on the trimmed text, but a lot that has content is passed on exactly as the
    // list holds it.
    l.lot = lot.trimmed().isEmpty() ? QVariant() : QVariant(lot);
    const QString expirare = textLinie(linie, col.dataExpirare);
    // A blank expiry becomes NULL without reaching dataSql, which raises on text that is not a
    // date.
    l.dataExpirare = expirare.trimmed().isEmpty() ? QVariant() : QVariant(salvarebon::dataSql(expirare));
    const QString lotNir = textLinie(linie, col.idRepernirLot).trimmed();
    l.idRepernirLot = lotNir.isEmpty() ? QVariant() : QVariant(lotNir);
    // Only an exact "0" asks for the stock check; "1", and also an empty text, leave the line free
    // of it.
    l.faraValidareStoc = textLinie(linie, col.faraValidareStoc) != QLatin1String("0");
}
