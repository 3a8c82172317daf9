/*
 * Builds and runs the window that defines numbering series for documents: the user picks a
 * document kind, a root, a starting number and a year, and the entry goes through a chain of
 * checks before it is inserted into seriedoc. One query, seriedocQR, feeds the grid, the menus and
 * the row colours, so whatever changes a series ends by reading the list again. FormShow must run
 * before the list is useful, since it fills the year box the list is filtered by. Closing the
 * window recomputes the existence flags that a calling window reads afterwards.
 */
#include "admin/adaugaSerieFactura.h"

#include "admin/ajutorFerestre.h"
#include "admin/decizieSerii.h"
#include "app/calendar.h"
#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The document kinds a caller selects by number, in the order of the numbers.
const char *const kTipuriPreselectate[] = {"AE", "F",  "C",   "FP",  "NIR", "BT", "BC", "INV", "DI",
                                           "DP", "CCC", "CS", "CSO", "CUS", "CT", "OF", "RD", "M"};

// The series kind under which a series of the document kind is stored.
QString tipFacturaPentru(const QString &tipDoc)
{
    // Document kind and stored series kind differ for two codes: "AE" is stored as "AL" and "F" as
    // "FIN". Any other code passes through, so "NIR" stays "NIR". Queries that compare tipfactura
    // directly, such as existaSerieInAnulCurent, need the stored code.
    if (tipDoc == QLatin1String("AE"))
        return QStringLiteral("AL");
    if (tipDoc == QLatin1String("F"))
        return QStringLiteral("FIN");
    return tipDoc;
}

// The list shows nrajuns as 0 until the series has been used: with a start of 100 and a stored 99
// it gives 0, with a stored 100 it gives 100. A NULL also gives 0, because the comparison is then
// not true. The trailing space matters, as conditions are appended directly. ORDER BY clauses
// refer to these columns by position, so adding or moving a column changes the sorting.
const QString kSelectSerii = QStringLiteral(
    "SELECT idseriedoc, radacinaserie, nrstart, "
    "case when seriedoc.nrajuns >= seriedoc.nrstart then seriedoc.nrajuns else 0 end as nrajuns, anul, "
    "(SELECT descrtipdoc FROm tipdoc WHERE tipdoc.tipdoc IN (SELECT tipdoc FROM tipfactura WHERE tipfactura.tipfactura = seriedoc.tipfactura)) AS descrtipdoc"
    ", nuafisa FROM seriedoc ");

} // namespace

QString selectSeriiDocument()
{
    return kSelectSerii;
}

namespace {

void avertizeaza(const QString &text, const QString &titlu = QStringLiteral("Atentionare"))
{
    interfata::mesaj(text, titlu, platform::ui::Icon::Warning);
}

} // namespace

// Creates the widgets, both queries and the connections, but opens no query; that waits for
// FormShow. The initial order sorts by year, kind description, root and id, which are columns 5,
// 6, 2 and 1 of the list's SELECT.
TadaugaSerieDocumentFM::TadaugaSerieDocumentFM(QWidget *parent)
    : platform::ui::Form(parent)
    , m_conditieLista(QStringLiteral("WHERE anul = :panul "))
    , m_ordineLista(QStringLiteral("ORDER BY 5, 6, 2, 1"))
{
    setObjectName(QStringLiteral("adaugaSerieDocumentFM"));
    setWindowTitle(QStringLiteral("Adauga serie si numar document"));
    resize(760, 560);

    platform::Database &bd = principalFM()->facturareDB;
    tipdocQ = new platform::Query(bd, this);
    tipdocQ->setSql(QStringLiteral("SELECT tipdoc, descrtipdoc FROM tipdoc WHERE genereazaserie = 1 "
                                   "ORDER BY descrtipdoc"));
    // Gets its SQL in deschideListaSerii, because the condition and the order change while the
    // window is in use.
    seriedocQR = new platform::Query(bd, this);

    tipdocDBLCB = new platform::ui::LookupCombo(this);
    tipdocDBLCB->setMinimumWidth(320);
    serieEB = new QLineEdit(this);
    serieEB->setMaxLength(10);
    // Ten characters can hold more than an int does: 3000000000 fits the box but exceeds
    // 2147483647, so the save must still check the conversion.
    nrEB = new QLineEdit(this);
    nrEB->setMaxLength(10);
    anulEB = new QLineEdit(this);
    anulEB->setMaxLength(4);
    totiAniiCB = new QCheckBox(QStringLiteral("Afiseaza toti anii"), this);
    BitBtn1 = new QPushButton(QStringLiteral("Salveaza"), this);
    BitBtn3 = new QPushButton(QStringLiteral("Genereaza decizie"), this);
    BitBtn3->setVisible(false);
    BitBtn2 = new QPushButton(QStringLiteral("IESIRE"), this);

    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(seriedocQR);
    // The delegate asks back for the font and colour by row number, which lets
    // DBGrid1DrawColumnCell colour rows other than the current one.
    DBGrid1->setItemDelegate(new interfata::StilRanduri(
        [this](int rand, QFont &font, QColor &culoare) { DBGrid1DrawColumnCell(rand, font, culoare); }, DBGrid1));

    PopupMenu1 = new QMenu(this);
    StergeSeriaGenerata1 = PopupMenu1->addAction(QStringLiteral("Sterge Seria Generata"));
    nuafisaMI = PopupMenu1->addAction(QStringLiteral("Nu afisa seria la emiterea de documente"));
    afisaMI = PopupMenu1->addAction(QStringLiteral("Afiseaza seria la emiterea de documente"));
    afisaMI->setVisible(false);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports this position in the coordinates of its viewport, so the viewport has
    // to do the mapping; mapping from the grid itself would shift the menu by the header and
    // frame.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });

    auto *meniu = new QMenuBar(this);
    QMenu *functionalitati = meniu->addMenu(QStringLiteral("Functionalitati in Fereastra"));
    // The menu bar gets its own actions, copying just the text of the popup's. Visibility is not
    // shared between the pairs, so seriedocDSDataChange has to set it on both.
    StergeSeriaGenerata2 = functionalitati->addAction(StergeSeriaGenerata1->text());
    nuafisaMI2 = functionalitati->addAction(nuafisaMI->text());
    afisaMI2 = functionalitati->addAction(afisaMI->text());
    afisaMI2->setVisible(false);
    Help1 = meniu->addAction(QStringLiteral("Help"));

    auto *titlu = new QLabel(QStringLiteral("Definire Serie si Numar de pornire Documente"), this);
    QFont font = titlu->font();
    font.setBold(true);
    titlu->setFont(font);

    auto *grila = new QGridLayout;
    interfata::adaugaRand(grila, 0, QStringLiteral("Tip document"), tipdocDBLCB);
    interfata::adaugaRand(grila, 1, QStringLiteral("Serie"), serieEB);
    interfata::adaugaRand(grila, 2, QStringLiteral("Numar de pornire"), nrEB);
    interfata::adaugaRand(grila, 3, QStringLiteral("Anul in care se utilizeaza"), anulEB);
    grila->addWidget(totiAniiCB, 4, 1);

    auto *butoane = new QHBoxLayout;
    butoane->addWidget(BitBtn1);
    butoane->addWidget(BitBtn3);
    butoane->addStretch(1);
    butoane->addWidget(BitBtn2);

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(meniu);
    layout->addWidget(titlu);
    layout->addLayout(grila);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(butoane);

    // Uppercases the root as it is typed. BitBtn1Click uppercases it again, so the stored value
    // does not depend on this handler.
    onKeyPress(serieEB, [](QChar &tasta) { tasta = tasta.toUpper(); });
    onKeyDown(serieEB, [this](int tasta, Qt::KeyboardModifiers) {
        if (tasta != Qt::Key_Return && tasta != Qt::Key_Enter)
            return false;
        nrEB->setFocus();
        return true;
    });
    for (QLineEdit *caseta : {nrEB, anulEB}) {
        onKeyPress(caseta, [](QChar &tasta) {
            // Digits pass, and so do control characters below 32, such as Backspace (8), without
            // which the boxes could not be edited normally. Other characters are replaced by a
            // null one before the message appears.
            if (tasta.isDigit() || tasta.unicode() < 32)
                return;
            tasta = QChar();
            interfata::mesaj(QStringLiteral("Numarul accepta numai CIFRE !"), QStringLiteral("Mesaj"),
                             platform::ui::Icon::None);
        });
        onKeyDown(caseta, [this](int tasta, Qt::KeyboardModifiers) {
            if (tasta != Qt::Key_Return && tasta != Qt::Key_Enter)
                return false;
            BitBtn1->setFocus();
            return true;
        });
    }
    onExit(anulEB, [this] { anulEBExit(); });
    interfata::laIntrare(DBGrid1, [this] { DBGrid1Enter(); });

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    // Default action for the decision button. It is a public member, so it can be replaced or
    // emptied from outside; FormShow looks at it again at each showing.
    genereazaDecizie = [this] { decizieSerii::genereaza(*this); };
    connect(totiAniiCB, &QCheckBox::clicked, this, [this] { totiAniiCBClick(); });
    for (QAction *a : {StergeSeriaGenerata1, StergeSeriaGenerata2})
        connect(a, &QAction::triggered, this, [this] { StergeSeriaGenerata1Click(); });
    for (QAction *a : {nuafisaMI, nuafisaMI2})
        connect(a, &QAction::triggered, this, [this] { nuafisaMIClick(); });
    for (QAction *a : {afisaMI, afisaMI2})
        connect(a, &QAction::triggered, this, [this] { afisaMIClick(); });
    connect(Help1, &QAction::triggered, this, [this] { Help1Click(); });
    // The hide and show entries depend on the current row, so they are refreshed both when the row
    // changes and when the list is read again, for example after a series has been hidden.
    connect(seriedocQR, &platform::Query::moved, this, [this] { seriedocDSDataChange(); });
    connect(seriedocQR, &platform::Query::reopened, this, [this] { seriedocDSDataChange(); });
}

TadaugaSerieDocumentFM::~TadaugaSerieDocumentFM() = default;

TadaugaSerieDocumentFM *adaugaSerieDocumentFM()
{
    return platform::ui::instance<TadaugaSerieDocumentFM>();
}

// Keeps a year already in the box and otherwise takes it from the calendar window's date. The
// order counts: the lookup needs its dataset before a key can be selected, and the series list
// needs the year box filled.
void TadaugaSerieDocumentFM::FormShow()
{
    if (anulEB->text().trimmed().isEmpty())
        anulEB->setText(QString::number(calendarFM()->citesteData().year()));
    BitBtn3->setVisible(bool(genereazaDecizie));

    tipdocQ->close();
    tipdocQ->open();
    tipdocDBLCB->setDataset(tipdocQ, QStringLiteral("tipdoc"), QStringLiteral("descrtipdoc"));
    // The numbers start at 1 and the array at 0: 4 reads index 3 and selects "FP". Values outside
    // the array, including the default 0, select the first row, or none when the list is empty.
    if (tipDocumentInitial >= 1 && tipDocumentInitial <= int(std::size(kTipuriPreselectate)))
        tipdocDBLCB->setKeyValue(QString::fromLatin1(kTipuriPreselectate[tipDocumentInitial - 1]));
    else
        tipdocDBLCB->setCurrentIndex(tipdocDBLCB->count() > 0 ? 0 : -1);

    deschideListaSerii();
}

void TadaugaSerieDocumentFM::FormActivate()
{
    utilityFM()->inregistreazaFereastra(objectName(), QStringLiteral("Definire serii documente"), windowTitle(), 1,
                                        QString());
    utilityFM()->verificaDreptFereastra(this);
}

void TadaugaSerieDocumentFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    // The flags use stored series kinds, hence "AL" and "FIN" rather than "AE" and "F". Each call
    // runs its own query, so series added or deleted while the window was open are taken into
    // account.
    existaSerieAL = existaSerieInAnulCurent(QStringLiteral("AL"));
    existaSerieFIN = existaSerieInAnulCurent(QStringLiteral("FIN"));
    existaSerieFP = existaSerieInAnulCurent(QStringLiteral("FP"));
    existaSerieC = existaSerieInAnulCurent(QStringLiteral("C"));
    existaSerieNIR = existaSerieInAnulCurent(QStringLiteral("NIR"));
    existaSerieBT = existaSerieInAnulCurent(QStringLiteral("BT"));
    existaSerieBC = existaSerieInAnulCurent(QStringLiteral("BC"));
    existaSerieINV = existaSerieInAnulCurent(QStringLiteral("INV"));
    existaSerieDI = existaSerieInAnulCurent(QStringLiteral("DI"));
    existaSerieDP = existaSerieInAnulCurent(QStringLiteral("DP"));
    existaSerieM = existaSerieInAnulCurent(QStringLiteral("M"));
    existaSeriePVM = existaSerieInAnulCurent(QStringLiteral("PVM"));
    existaSerieCS = existaSerieInAnulCurent(QStringLiteral("CS"));
    existaSerieOF = existaSerieInAnulCurent(QStringLiteral("OF"));
    existaSerieRD = existaSerieInAnulCurent(QStringLiteral("RD"));
    tipdocQ->close();
    seriedocQR->close();
}

bool TadaugaSerieDocumentFM::existaSerieInAnulCurent(const QString &tipFactura)
{
    // dataServer is refreshed first because the year parameter below is taken from it; the year
    // typed in the window plays no part here.
    utilityFM()->citesteDataServer();
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("select * from seriedoc where tipfactura=:pptipdoc and anul=:pan"));
    q.setParam(QStringLiteral("pptipdoc"), tipFactura);
    q.setParam(QStringLiteral("pan"), utilityFM()->dataServer.date().year());
    q.open();
    return !q.isEmpty();
}

// Empty or non-numeric text gives 0. The list then looks for year 0, while BitBtn1Click calls this
// after its own checks have ruled that case out.
int TadaugaSerieDocumentFM::anulDinCaseta() const
{
    bool ok = false;
    const int an = anulEB->text().trimmed().toInt(&ok);
    return ok ? an : 0;
}

// Rebuilds the statement from the fixed SELECT, the current condition and the current order, then
// binds the year. Every condition put in m_conditieLista must therefore contain :panul and end
// with a space.
void TadaugaSerieDocumentFM::deschideListaSerii()
{
    seriedocQR->close();
    seriedocQR->setSql(kSelectSerii + m_conditieLista + m_ordineLista);
    seriedocQR->setParam(QStringLiteral("panul"), anulDinCaseta());
    seriedocQR->open();
    DBGrid1->setColumns({QStringLiteral("descrtipdoc"), QStringLiteral("radacinaserie"), QStringLiteral("nrstart"),
                         QStringLiteral("nrajuns"), QStringLiteral("anul")},
                        {QStringLiteral("Tip document"), QStringLiteral("Seria"), QStringLiteral("Nr. Pornire"),
                         QStringLiteral("Nr. ajuns"), QStringLiteral("Anul")},
                        {260, 90, 90, 90, 60});
}

// Empty text passes, so the box can be left blank; the save refuses an empty year by itself. The
// upper limit is the server's year plus one: with a server date in 2030, 2031 passes and 2032 is
// refused. A refused year is cleared, so a repeated save stops at the empty-year check.
bool TadaugaSerieDocumentFM::verificaAnul()
{
    const QString text = anulEB->text().trimmed();
    if (text.isEmpty())
        return true;
    bool ok = false;
    const int an = text.toInt(&ok);
    if (!ok) {
        avertizeaza(QStringLiteral("Nu ati completat corect anul !"));
        anulEB->setFocus();
        return false;
    }
    utilityFM()->citesteDataServer();
    if (an > utilityFM()->dataServer.date().year() + 1) {
        avertizeaza(QStringLiteral("Nu puteti seta serii de documente decat in anul curent sau in anul urmator !"));
        anulEB->clear();
        return false;
    }
    return true;
}

void TadaugaSerieDocumentFM::anulEBExit()
{
    verificaAnul();
}

// Looks through all series kinds that tipfactura links to the document kind, not just the one
// tipFacturaPentru would store. The same root may be used again for another year or another
// document kind.
bool TadaugaSerieDocumentFM::esteSerieDuplicata(const QString &tipDoc, const QString &radacina, int an)
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral(
        "SELECT * FROM seriedoc WHERE tipfactura IN (SELECT  tipfactura FROM tipfactura WHERE tipdoc = :ptipdoc) AND upper(radacinaserie) = upper(:pradacinaserie) AND anul = :panul"));
    q.setParam(QStringLiteral("ptipdoc"), tipDoc);
    q.setParam(QStringLiteral("pradacinaserie"), radacina.trimmed());
    q.setParam(QStringLiteral("panul"), an);
    q.open();
    if (q.isEmpty())
        return false;
    interfata::mesaj(QStringLiteral("Seria ") + radacina + QStringLiteral(" a fost deja definita pentru anul ")
                         + QString::number(an) + QStringLiteral(" la ") + tipdocDBLCB->listText(),
                     QStringLiteral("Mesaj"), platform::ui::Icon::None);
    return true;
}

// Each check warns and stops the save, mostly putting the focus on the box at fault. The insert is
// reached with a chosen kind, a non-blank root, a start of at least 1 and a numeric year.
void TadaugaSerieDocumentFM::BitBtn1Click()
{
    if (tipdocDBLCB->listText().trimmed().isEmpty() || tipdocDBLCB->keyValue().isEmpty()) {
        avertizeaza(QStringLiteral("Nu ati selectat tipul documentului!"));
        tipdocDBLCB->setFocus();
        return;
    }
    if (serieEB->text().trimmed().isEmpty()) {
        avertizeaza(QStringLiteral("Nu ati completat seria documentului!"));
        serieEB->setFocus();
        return;
    }
    if (nrEB->text().trimmed().isEmpty()) {
        avertizeaza(QStringLiteral("Nu ati completat numarul documentului!"));
        nrEB->setFocus();
        return;
    }
    if (anulEB->text().trimmed().isEmpty()) {
        avertizeaza(QStringLiteral("Nu ati completat anul de pornire!"));
        anulEB->setFocus();
        return;
    }
    // The year box is checked when it is left; a save that comes without
    // leaving it gets the same check.
    if (!verificaAnul())
        return;
    bool ok = false;
    const int nrStart = nrEB->text().trimmed().toInt(&ok);
    if (!ok) {
        avertizeaza(QStringLiteral("Numar pornire incorect!"), QStringLiteral("Numar incorect"));
        nrEB->setFocus();
        return;
    }
    // A start of at least 1 also keeps the list consistent: an unused series is shown with 0
    // reached, which must stay below its start for the deletion test to work.
    if (nrStart < 1) {
        avertizeaza(QStringLiteral("Numarul trebuie sa fie mai mare decat zero!"), QStringLiteral("Numar incorect"));
        nrEB->setFocus();
        return;
    }
    const int an = anulDinCaseta();
    const QString tipDoc = tipdocDBLCB->keyValue();
    const QString radacina = serieEB->text().toUpper();
    if (esteSerieDuplicata(tipDoc, radacina, an))
        return;

    // Stays 0 when the save fails, and the list is then read again without looking for a new row.
    int idSerie = 0;
    try {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral("insert into seriedoc( tipfactura, radacinaserie, nrstart, nrajuns, anul)"
                                "values( :ptipdoc, :pserie, :pnrstart, :pnrajuns, :panul)"));
        q.setParam(QStringLiteral("ptipdoc"), tipFacturaPentru(tipDoc));
        q.setParam(QStringLiteral("pserie"), radacina);
        q.setParam(QStringLiteral("pnrstart"), nrStart);
        // The last number reached is set one below the start: a start of 100 stores 99. That marks
        // the series as unused, both for the list's CASE and for the DELETE condition.
        q.setParam(QStringLiteral("pnrajuns"), nrStart - 1);
        q.setParam(QStringLiteral("panul"), an);
        q.exec();
        // Read after the insert, so that the sequence's current value belongs to the new row;
        // locate uses it below to select that row.
        idSerie = principalFM()->valoareCurentaSecventa(QStringLiteral("seriedoc_idseriedoc_seq"));
    } catch (const platform::DbError &) {
        interfata::mesaj(QStringLiteral("Eroare salvare Serie-Numar Document! "), QStringLiteral("Mesaj"));
    }

    deschideListaSerii();
    if (idSerie > 0)
        seriedocQR->locate(QStringLiteral("idseriedoc"), idSerie);
    serieEB->clear();
    nrEB->clear();
}

void TadaugaSerieDocumentFM::BitBtn2Click()
{
    close();
}

void TadaugaSerieDocumentFM::BitBtn3Click()
{
    if (genereazaDecizie)
        genereazaDecizie();
}

void TadaugaSerieDocumentFM::totiAniiCBClick()
{
    // The condition for all years is written around the year so that :panul remains in the
    // statement, as deschideListaSerii binds it either way. It matches every row whose year is not
    // NULL.
    m_conditieLista = totiAniiCB->isChecked() ? QStringLiteral("WHERE anul <= :panul or anul >= :panul ")
                                              : QStringLiteral("WHERE anul = :panul ");
    m_ordineLista = QStringLiteral("ORDER BY 4, 5, 1, 2");
    deschideListaSerii();
}

void TadaugaSerieDocumentFM::StergeSeriaGenerata1Click()
{
    const auto refuza = [] {
        avertizeaza(QStringLiteral("Nu puteti sterge o serie pentru care s-au emis documente !"));
    };
    if (!seriedocQR->isActive() || seriedocQR->isEmpty()) {
        refuza();
    } else if (seriedocQR->field(QStringLiteral("nrajuns")).asInteger()
               >= seriedocQR->field(QStringLiteral("nrstart")).asInteger()) {
        refuza();
    } else {
        // The condition is checked again by the statement: a number taken on
        // another computer since the list was read keeps the series.
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral("DELETE FROM seriedoc WHERE idseriedoc = :pidseriedoc "
                                "AND (nrajuns IS NULL OR nrajuns < nrstart)"));
        q.setParam(QStringLiteral("pidseriedoc"), seriedocQR->field(QStringLiteral("idseriedoc")).asInteger());
        // No row deleted means that the condition no longer held or the series was already gone.
        // The list is read again below in every case, so the user sees the present state.
        if (q.exec() == 0)
            refuza();
    }
    deschideListaSerii();
}

void TadaugaSerieDocumentFM::seteazaAscundereSerie(bool ascunde)
{
    if (!seriedocQR->isActive() || seriedocQR->isEmpty())
        return;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("UPDATE seriedoc SET nuafisa = :pnuafisa WHERE idseriedoc = :pidseriedoc"));
    // A hidden series holds 1 and a visible one NULL; the typed empty variant is what binds as an
    // integer NULL.
    q.setParam(QStringLiteral("pnuafisa"), ascunde ? QVariant(1) : QVariant(QMetaType(QMetaType::Int)));
    q.setParam(QStringLiteral("pidseriedoc"), seriedocQR->field(QStringLiteral("idseriedoc")).asInteger());
    q.exec();
    // Reopens with the SQL and year already set instead of calling deschideListaSerii, so an edit
    // in the year box since the last read does not change which series are listed.
    seriedocQR->close();
    seriedocQR->open();
}

void TadaugaSerieDocumentFM::nuafisaMIClick()
{
    seteazaAscundereSerie(true);
}

void TadaugaSerieDocumentFM::afisaMIClick()
{
    seteazaAscundereSerie(false);
}

// With no current row the menu entries keep their last state. Otherwise exactly one of the hide
// and show entries is visible in each menu, according to the row's nuafisa.
void TadaugaSerieDocumentFM::seriedocDSDataChange()
{
    if (!seriedocQR->isActive() || seriedocQR->isEmpty())
        return;
    const bool ascunsa = seriedocQR->field(QStringLiteral("nuafisa")).asInteger() > 0;
    nuafisaMI->setVisible(!ascunsa);
    afisaMI->setVisible(ascunsa);
    nuafisaMI2->setVisible(!ascunsa);
    afisaMI2->setVisible(ascunsa);
}

void TadaugaSerieDocumentFM::DBGrid1DrawColumnCell(int rand, QFont &font, QColor &culoareText)
{
    Q_UNUSED(font);
    const int coloana = seriedocQR->fieldIndex(QStringLiteral("nuafisa"));
    // Reads the row being painted, not the current one. If the query has no nuafisa column the
    // index is negative, and the row counts as visible and is painted black.
    const bool ascunsa = coloana >= 0 && seriedocQR->fieldAt(rand, coloana).asInteger() > 0;
    culoareText = ascunsa ? QColor(Qt::red) : QColor(Qt::black);
}

void TadaugaSerieDocumentFM::DBGrid1Enter()
{
    utilityFM()->afiseazaMeniuContextual(PopupMenu1, DBGrid1);
}

void TadaugaSerieDocumentFM::Help1Click()
{
    // The path is built from the process's working directory, so the help page is found only while
    // that directory contains the help folder.
    utilityFM()->deschideAdresaWeb(QDir::current().filePath(QStringLiteral("help/adaugaSerieFactura.html")));
}
