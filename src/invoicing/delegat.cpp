/*
 * Offers the list of delegates with the vehicles each has used, and stores changes to their
 * records. A partner filter has to be set before the window is shown, because FormShow builds the
 * query from it; okBBClick copies the chosen row into public members, which the caller reads after
 * the modal call. construiesteSqlDelegati turns the filter and the two check boxes into SQL, and
 * the search adds its condition to that text. The vehicle list follows the current delegate
 * through the query's signals. The window is a shared instance, so FormClose resets its filter and
 * boxes for the next opening.
 */
#include "invoicing/delegat.h"

#include "admin/ajutorFerestre.h"
#include "app/principal.h"
#include "common/utility.h"
#include "invoicing/modifNumeDeleg.h"
#include "invoicing/modifbi.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

// Updates one delegate with a SET list given by the caller. The text in coloane is pasted into the
// statement as it is, so it must be SQL fixed in the code, with user input passed only as
// parameters in valori; for example nume=:pnume goes with the pair pnume and its value. A database
// error ends in a message and is not passed on to the caller.
void modificaDelegat(int idDelegat, const QString &coloane, const QList<QPair<QString, QVariant>> &valori)
{
    platform::Database &db = principalFM()->facturareDB;
    try {
        platform::Transaction tranzactie(db);
        platform::Query q(db);
        q.setSql(QStringLiteral("update delegat set ") + coloane + QStringLiteral(" where iddelegat=:piddelegat "));
        for (const auto &[nume, valoare] : valori)
            q.setParam(nume, valoare);
        q.setParam(QStringLiteral("piddelegat"), idDelegat);
        q.exec();
        tranzactie.commit();
    } catch (const platform::DbError &) {
        platform::ui::error(QStringLiteral("Eroare la modificarea datelor!"), QStringLiteral("Eroare"));
    }
}

void alegeDelegat(const QString &idFirma, const CampuriDelegat &campuri)
{
    TdelegatFM *picker = delegatFM();
    picker->seteazaFiltruFirma(idFirma);
    platform::ui::showModal(picker);
    // The members keep their values after the window closes. okBBClick puts surname and first name
    // together in numeDelegat, and prenumeDelegat stays as FormShow cleared it.
    campuri.nume->setText(picker->numeDelegat);
    campuri.prenume->setText(picker->prenumeDelegat);
    campuri.serieBuletin->setText(picker->serieBuletin);
    campuri.nrBuletin->setText(picker->nrBuletin);
    campuri.nrTransport->setText(picker->nrTransport);
    campuri.transport->setKeyValue(QString::number(picker->idMijlocTransport));
}

TdelegatFM *delegatFM()
{
    return platform::ui::instance<TdelegatFM>();
}

namespace {

// DISTINCT is needed because the join gives a delegate one row for each linked partner; without it
// someone linked to three partners would appear three times in the full list.
const QString kColoane = QStringLiteral("SELECT DISTINCT nume, prenume, seriebi, nrbi, eliberat, d.iddelegat, nuafisa");
const QString kSursa
    = QStringLiteral(" FROM delegat AS d LEFT OUTER JOIN firmadelegat AS fd ON d.iddelegat = fd.iddelegat");
// A comparison with NULL is not true in SQL, so the first test is needed to keep delegates whose
// nuafisa was never set.
const QString kFaraEliminati = QStringLiteral("(nuafisa IS NULL OR nuafisa <> 1)");
const QString kOrdine = QStringLiteral(" order by nume, prenume, seriebi, nrbi");
// Vehicles are found through shipments: mijloctransp and delegat are linked only by expediere, and
// rows without a transport number are left out.
const QString kMijloace = QStringLiteral(
    "SELECT distinct mt.idmijltr, mt.denmijltr, nrtransp, deleg.nume, deleg.iddelegat FROM mijloctransp mt, "
    "expediere exp, delegat deleg WHERE  mt.idmijltr = exp.idmijltr AND nrtransp IS NOT NULL AND exp.iddelegat = "
    "deleg.iddelegat AND deleg.iddelegat = :piddelegat ");

} // namespace

TdelegatFM::TdelegatFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("delegatFM"));
    setWindowTitle(QStringLiteral("S e l e c t a r e   D e l e g a t  -  A U T O"));

    platform::Database &db = principalFM()->facturareDB;
    delegatQ = new platform::Query(db, this);
    delegatQ->setObjectName(QStringLiteral("delegatQ"));
    mijlTranspDelegQR = new platform::Query(db, this);
    mijlTranspDelegQR->setObjectName(QStringLiteral("mijlTranspDelegQR"));

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    CheckBox1 = new QCheckBox(QStringLiteral("Toti delegatii"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    eliminatiCB = new QCheckBox(QStringLiteral("Afiseaza si pe cei eliminati"), this);
    eliminatiCB->setObjectName(QStringLiteral("eliminatiCB"));
    eliminatiCB->setVisible(false);
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(delegatQ);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setToolTip(QStringLiteral("click dreapta in tabel pentru modificari"));
    DBGrid2 = new platform::ui::DbGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setDataset(mijlTranspDelegQR);
    DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    okBB = new QPushButton(QStringLiteral("O K "), this);
    okBB->setObjectName(QStringLiteral("okBB"));
    iesireBB = new QPushButton(QStringLiteral("Iesire"), this);
    iesireBB->setObjectName(QStringLiteral("iesireBB"));
    iesireBB->setVisible(false);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Modificarebuletin1 = PopupMenu1->addAction(QStringLiteral("Modificare buletin"));
    Modificarenumeprenume1 = PopupMenu1->addAction(QStringLiteral("Modificare nume-prenume"));
    ScoateDelegatul1 = PopupMenu1->addAction(
        QStringLiteral("Scoate delegatul din lista curenta ( delegatul ramane atasat de documente)"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Nume delegat :"), this), 0, 0);
    layout->addWidget(Edit1, 0, 1);
    layout->addWidget(CheckBox1, 0, 2);
    layout->addWidget(eliminatiCB, 0, 3);
    layout->addWidget(DBGrid1, 1, 0, 1, 4);
    layout->addWidget(new QLabel(QStringLiteral("Mijloc transport delegat"), this), 2, 0, 1, 4);
    layout->addWidget(DBGrid2, 3, 0, 1, 4);
    layout->addWidget(new QLabel(QStringLiteral("Daca aveti un delegat nou preluati datele in fereastra de emitere a "
                                                "documentului. Ele vor fi salvate automat in lista cu delegati"),
                                 this),
                      4, 0, 1, 4);
    layout->addWidget(okBB, 5, 2);
    layout->addWidget(iesireBB, 5, 3);

    connect(okBB, &QPushButton::clicked, this, [this] { okBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    connect(eliminatiCB, &QCheckBox::clicked, this, [this] { eliminatiCBClick(); });
    connect(Modificarebuletin1, &QAction::triggered, this, [this] { Modificarebuletin1Click(); });
    connect(Modificarenumeprenume1, &QAction::triggered, this, [this] { Modificarenumeprenume1Click(); });
    connect(ScoateDelegatul1, &QAction::triggered, this, [this] { ScoateDelegatul1Click(); });
    // Both signals are needed: opening the list gives a current delegate without a move by the
    // user, and moving changes it without reopening.
    connect(delegatQ, &platform::Query::reopened, this, [this] { incarcaMijloaceTransport(); });
    connect(delegatQ, &platform::Query::moved, this, [this] { incarcaMijloaceTransport(); });
    connect(DBGrid1, &platform::ui::DbGrid::activated, this, [this] { okBBClick(); });
    connect(DBGrid2, &platform::ui::DbGrid::activated, this, [this] { okBBClick(); });

    onKeyPress(Edit1, [this](QChar &tasta) { Edit1KeyPress(tasta); });
    // Runs on key release, when the box already contains the typed character.
    interfata::laTastaEliberata(Edit1, [this] { cautaDupaNume(); });
    interfata::laDubluClick(Edit1, [this] { Edit1DblClick(); });
    onKeyPress(DBGrid1, [this](QChar &tasta) { DBGrid1KeyPress(tasta); });
    interfata::laIntrare(DBGrid1, [this] { utilityFM()->afiseazaMeniuContextual(PopupMenu1, DBGrid1); });
    DBGrid1->setItemDelegate(new interfata::StilRanduri(
        [this](int rand, QFont &font, QColor &culoare) { DBGrid1DrawColumnCell(rand, font, culoare); }, DBGrid1));
}

TdelegatFM::~TdelegatFM() = default;

void TdelegatFM::seteazaFiltruFirma(const QString &idFirma)
{
    // Stored as text such as idfirma=12, from which construiesteSqlDelegati takes the part after
    // the equals sign. An empty id still gives a non-blank filter, which is turned into -1 there
    // and leads to the empty list that FormShow replaces with all delegates.
    filtruDelegati = QStringLiteral("idfirma=") + idFirma;
}

// Rebuilds both query texts from the current state and leaves the queries closed, so each caller
// opens delegatQ itself.
void TdelegatFM::construiesteSqlDelegati()
{
    delegatQ->close();
    mijlTranspDelegQR->close();

    const bool modFirma = !CheckBox1->isChecked() && !filtruDelegati.trimmed().isEmpty();
    QStringList conditii;
    QString text = kColoane;
    if (modFirma) {
        text += QStringLiteral(", fd.idfirma");
        // The filter keeps the rows of that partner; an id that is not a
        // number keeps none.
        bool ok = false;
        const int idFirma = filtruDelegati.section(QLatin1Char('='), 1).trimmed().toInt(&ok);
        // cautaDupaNume replaces the query text afterwards without binding this value again, so it
        // relies on parameters surviving setSql.
        delegatQ->setParam(QStringLiteral("pidfirma"), ok ? idFirma : -1);
        conditii << QStringLiteral("fd.idfirma = :pidfirma");
    } else {
        filtruDelegati.clear();
    }
    text += kSursa;
    if (!eliminatiCB->isChecked())
        conditii << kFaraEliminati;
    if (!conditii.isEmpty())
        text += QStringLiteral(" WHERE ") + conditii.join(QStringLiteral(" AND "));
    // Kept without the ORDER BY, so that cautaDupaNume can append one more condition.
    sqlDelegati = text;
    sqlMijloaceTransport = kMijloace;
    delegatQ->setSql(sqlDelegati + kOrdine);
    mijlTranspDelegQR->setSql(sqlMijloaceTransport);
}

void TdelegatFM::cautaDupaNume()
{
    // Starting again from the base text keeps name conditions from piling up with each key.
    construiesteSqlDelegati();
    const QString conditie = QStringLiteral("UPPER(nume) LIKE UPPER(:pnumedeleg)");
    // The base text has no WHERE only when all delegates are listed, eliminated ones included;
    // then the name condition must open the clause itself.
    const QString text = sqlDelegati
                         + (sqlDelegati.contains(QLatin1String(" WHERE ")) ? QStringLiteral(" AND ")
                                                                            : QStringLiteral(" WHERE "))
                         + conditie;
    delegatQ->setSql(text + kOrdine);
    // Matches the text anywhere in the name, in either case: an gives %an%, which finds STAN. An
    // empty box gives %%, which keeps the rows whose name is not null.
    delegatQ->setParam(QStringLiteral("pnumedeleg"),
                       QString(QStringLiteral("%") + Edit1->text() + QStringLiteral("%")));
    delegatQ->open();
}

void TdelegatFM::incarcaMijloaceTransport()
{
    if (!delegatQ->isActive())
        return;
    mijlTranspDelegQR->setSql(sqlMijloaceTransport.isEmpty() ? kMijloace : sqlMijloaceTransport);
    // For an empty delegate list the id is -1, so the vehicle list is emptied too instead of
    // keeping the previous rows.
    mijlTranspDelegQR->setParam(QStringLiteral("piddelegat"), idDelegatCurent());
    mijlTranspDelegQR->open();
}

int TdelegatFM::idDelegatCurent() const
{
    if (!delegatQ->isActive() || delegatQ->isEmpty())
        return -1;
    return delegatQ->field(QStringLiteral("iddelegat")).asInteger();
}

void TdelegatFM::FormShow()
{
    construiesteSqlDelegati();
    numeDelegat.clear();
    prenumeDelegat.clear();
    serieBuletin.clear();
    nrBuletin.clear();
    eliberat.clear();
    Edit1->clear();
    delegatQ->open();
    if (delegatQ->isEmpty()) {
        // A partner without delegates falls back to the full list. setChecked does not emit
        // clicked, so the handler has to be called here.
        CheckBox1->setChecked(true);
        CheckBox1Click();
    }
}

void TdelegatFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    iesireBB->setVisible(false);
    delegatQ->close();
    mijlTranspDelegQR->close();
    filtruDelegati.clear();
    CheckBox1->setVisible(true);
    CheckBox1->setChecked(false);
    eliminatiCB->setVisible(false);
    eliminatiCB->setChecked(false);
    if (!sqlDelegati.isEmpty())
        delegatQ->setSql(sqlDelegati + kOrdine);
}

void TdelegatFM::okBBClick()
{
    // The values are read before close(), because FormClose closes both queries.
    const bool areDelegat = delegatQ->isActive() && !delegatQ->isEmpty();
    auto camp = [this, areDelegat](const char *nume) {
        return areDelegat ? delegatQ->field(QLatin1String(nume)).asString() : QString();
    };
    numeDelegat = camp("nume") + QStringLiteral(" ") + camp("prenume");
    serieBuletin = camp("seriebi");
    nrBuletin = camp("nrbi");
    eliberat = camp("eliberat");
    if (mijlTranspDelegQR->isActive() && !mijlTranspDelegQR->isEmpty()) {
        idMijlocTransport = mijlTranspDelegQR->field(QStringLiteral("idmijltr")).asInteger();
        nrTransport = mijlTranspDelegQR->field(QStringLiteral("nrtransp")).asString();
    } else {
        // No vehicle is reported as 0 and an empty number, which also clears a choice left from an
        // earlier opening.
        idMijlocTransport = 0;
        nrTransport.clear();
    }
    close();
}

void TdelegatFM::iesireBBClick()
{
    okBB->setVisible(true);
    iesireBB->setVisible(false);
    close();
}

void TdelegatFM::CheckBox1Click()
{
    // Works only in one direction: once ticked, the box hides itself and eliminatiCB appears,
    // until FormClose restores both.
    if (!CheckBox1->isChecked())
        return;
    filtruDelegati.clear();
    CheckBox1->setVisible(false);
    eliminatiCB->setVisible(true);
    construiesteSqlDelegati();
    delegatQ->open(); // the vehicle list follows the current delegate
}

void TdelegatFM::eliminatiCBClick()
{
    construiesteSqlDelegati();
    delegatQ->open();
}

void TdelegatFM::Edit1KeyPress(QChar &tasta)
{
    if (tasta == QLatin1Char(' ')) {
        tasta = QChar();
    } else if (tasta == QLatin1Char('\r')) {
        tasta = QChar();
        DBGrid1->setFocus();
    } else if (tasta.isLetter()) {
        tasta = tasta.toUpper();
    }
}

void TdelegatFM::Edit1DblClick()
{
    Edit1->clear();
    // Clearing by code causes no key release, so the search is run here to bring back the list
    // without a name condition.
    cautaDupaNume();
}

void TdelegatFM::DBGrid1KeyPress(QChar &tasta)
{
    if (tasta == QLatin1Char('\r')) {
        tasta = QChar();
        okBB->setFocus();
        return;
    }
    if (!tasta.isLetter() || !delegatQ->isActive())
        return;
    // A letter jumps to the first delegate, counted from the top, whose name begins with it.
    // Pressing the same letter again finds the same row, and without a match the current row
    // stays.
    const int coloana = delegatQ->fieldIndex(QStringLiteral("nume"));
    for (int r = 0; r < delegatQ->recordCount(); ++r) {
        if (delegatQ->fieldAt(r, coloana).asString().startsWith(tasta, Qt::CaseInsensitive)) {
            delegatQ->setRecNo(r);
            break;
        }
    }
    tasta = QChar();
}

void TdelegatFM::DBGrid1DrawColumnCell(int rand, QFont &font, QColor &culoareText)
{
    Q_UNUSED(font);
    if (!delegatQ->isActive())
        return;
    // A negative index means the column is absent, and the row keeps its normal colour. Red can
    // appear only while eliminatiCB is ticked, since otherwise such rows are not fetched.
    const int coloana = delegatQ->fieldIndex(QStringLiteral("nuafisa"));
    if (coloana >= 0 && delegatQ->fieldAt(rand, coloana).asInteger() == 1)
        culoareText = Qt::red;
}

// Reopening refreshes the rows, and locate returns to the delegate worked on. After
// ScoateDelegatul1Click that row is filtered out unless eliminatiCB is ticked, so there may be
// nothing to find.
void TdelegatFM::redeschideLaDelegat(int idDelegat)
{
    delegatQ->open();
    if (!delegatQ->isEmpty())
        delegatQ->locate(QStringLiteral("iddelegat"), idDelegat);
}

void TdelegatFM::Modificarebuletin1Click()
{
    if (!delegatQ->isActive() || delegatQ->isEmpty())
        return;
    const int id = idDelegatCurent();
    TmodifbiFM *fereastra = modifbiFM();
    fereastra->Label4->setText(delegatQ->field(QStringLiteral("nume")).asString() + QStringLiteral(" ")
                               + delegatQ->field(QStringLiteral("prenume")).asString());
    fereastra->idDelegat = id;
    platform::ui::showModal(fereastra);
    redeschideLaDelegat(id);
}

void TdelegatFM::Modificarenumeprenume1Click()
{
    if (!delegatQ->isActive() || delegatQ->isEmpty())
        return;
    const int id = idDelegatCurent();
    TmodifNumeDelegFM *fereastra = modifNumeDelegFM();
    // Here the identity card tells the user who is being edited, as the name is what changes;
    // Modificarebuletin1Click does the reverse.
    fereastra->Label2->setText(delegatQ->field(QStringLiteral("seriebi")).asString() + QStringLiteral(" ")
                               + delegatQ->field(QStringLiteral("nrbi")).asString());
    fereastra->numeEB->setText(delegatQ->field(QStringLiteral("nume")).asString());
    fereastra->idDelegat = id;
    platform::ui::showModal(fereastra);
    redeschideLaDelegat(id);
}

void TdelegatFM::ScoateDelegatul1Click()
{
    if (!delegatQ->isActive() || delegatQ->isEmpty())
        return;
    const int id = idDelegatCurent();
    platform::ui::DialogRequest intrebare;
    intrebare.caption = QStringLiteral("Mesaj");
    intrebare.text = QStringLiteral("Va fi scos din lista curenta delegatul ")
                     + delegatQ->field(QStringLiteral("nume")).asString() + QStringLiteral(" ")
                     + delegatQ->field(QStringLiteral("prenume")).asString() + QStringLiteral(".");
    intrebare.icon = platform::ui::Icon::Question;
    intrebare.buttons = platform::ui::Ok | platform::ui::Cancel;
    intrebare.defaultButton = platform::ui::Ok;
    if (platform::ui::ask(intrebare) != platform::ui::Ok)
        return;
    platform::Database &db = principalFM()->facturareDB;
    try {
        platform::Transaction tranzactie(db);
        platform::Query q(db);
        // Only marks the row. It stays in the table, so documents that refer to it by iddelegat
        // keep their delegate, and eliminatiCB can still show it.
        q.setSql(QStringLiteral("update delegat set nuafisa = 1 where iddelegat=:piddelegat"));
        q.setParam(QStringLiteral("piddelegat"), id);
        q.exec();
        tranzactie.commit();
    } catch (const platform::DbError &) {
        platform::ui::error(QStringLiteral("Eroare la scoaterea delegatului din lista!"), QStringLiteral("Eroare"));
    }
    // Runs after an error too, so the list shows what the database really holds.
    redeschideLaDelegat(id);
}
