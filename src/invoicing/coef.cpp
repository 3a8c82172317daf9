/*
 * Keeps the coeficienti table, a list of described percentages with a mark for those that bear no
 * VAT, and lets the user add, delete and pick one. The grid shows a single query, coeficientiQ,
 * which is opened when the form is shown, closed when the form closes and run again after every
 * successful insert or delete. The outcome is left in idcoefAles: saving puts the new row's id
 * there, and the exit button overwrites it with the id of the row the list then stands on, or 0
 * when there is none.
 */
#include "invoicing/coef.h"

#include "admin/ajutorFerestre.h"
#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TcoefFM::TcoefFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("coefFM"));
    setWindowTitle(QStringLiteral("Adaugare Coeficienti la calcularea unei Facturi"));
    resize(620, 460);

    // Only the SQL is set here; the rows are fetched in FormShow. The CASE gives the grid an X for
    // faratva = 1 and an empty text for anything else, NULL included, which is what salvBBClick
    // stores for an unticked box.
    coeficientiQ = new platform::Query(principalFM()->facturareDB, this);
    coeficientiQ->setSql(QStringLiteral("SELECT *, CASE WHEN faratva = 1 THEN 'X' ELSE '' END AS xfaratva "
                                        "FROM coeficienti ORDER BY descrcoef"));
    coefEB = new QLineEdit(this);
    coefEB->setObjectName(QStringLiteral("coefEB"));
    procentEB = new QLineEdit(this);
    procentEB->setObjectName(QStringLiteral("procentEB"));
    procentEB->setMaximumWidth(90);
    faraTVACB = new QCheckBox(QStringLiteral("Nu este purtator de  TVA (taxa hoteliera, etc...)  TVA = 0 "), this);
    faraTVACB->setObjectName(QStringLiteral("faraTVACB"));
    salvBB = new QPushButton(QStringLiteral("Salveaza"), this);
    salvBB->setObjectName(QStringLiteral("salvBB"));
    BitBtn2 = new QPushButton(QStringLiteral("IESIRE"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(coeficientiQ);
    // Whole rows are selected and cells can't be edited, so the table changes only through the
    // save button and the delete menu entry.
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(this);
    QAction *sterge = PopupMenu1->addAction(QStringLiteral("Sterge coeficient din lista"));
    sterge->setObjectName(QStringLiteral("Stergecoeficientdinlistadacanuafostutilizatincalcululniciuneifacturi1"));

    auto *grila = new QGridLayout;
    interfata::adaugaRand(grila, 0, QStringLiteral("Descriere coeficient"), coefEB);
    interfata::adaugaRand(grila, 1, QStringLiteral("Valoare coeficient"), procentEB);
    grila->addWidget(new QLabel(QStringLiteral("%"), this), 1, 2);
    auto *indiciu = new QLabel(QStringLiteral("preluati valoarea cu - (minus) daca doriti sa se scada din valoarea "
                                              "facturii si fara - (minus) daca acest coeficient se aduna la valoarea "
                                              "facturii"),
                               this);
    indiciu->setWordWrap(true);
    grila->addWidget(indiciu, 2, 0, 1, 3);
    grila->addWidget(faraTVACB, 3, 0, 1, 3);
    auto *butoane = new QHBoxLayout;
    butoane->addWidget(salvBB);
    butoane->addStretch(1);
    butoane->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grila);
    layout->addLayout(butoane);
    layout->addWidget(DBGrid1, 1);

    // The handler gets the key by reference, so it can replace the character or blank it before
    // the box takes it.
    onKeyPress(procentEB, [this](QChar &k) { procentEBKeyPress(k); });
    connect(salvBB, &QPushButton::clicked, this, [this] { salvBBClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(sterge, &QAction::triggered, this,
            [this] { Stergecoeficientdinlistadacanuafostutilizatincalcululniciuneifacturi1Click(); });
    // The position arrives in the coordinates of the grid's viewport, not of the grid with its
    // headers, so it has to be mapped from the viewport for the menu to open under the pointer.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    interfata::laIntrare(DBGrid1, [this] { utilityFM()->afiseazaMeniuContextual(PopupMenu1, DBGrid1); });
}

TcoefFM::~TcoefFM() = default;

TcoefFM *coefFM()
{
    return platform::ui::instance<TcoefFM>();
}

void TcoefFM::FormShow()
{
    // Closing first makes the open run the query again, so rows changed since the last showing
    // appear.
    coeficientiQ->close();
    coeficientiQ->open();
    // The columns follow the opened list.
    DBGrid1->setColumns({QStringLiteral("descrcoef"), QStringLiteral("procent"), QStringLiteral("xfaratva")},
                        {QStringLiteral("Descriere coeficient"), QStringLiteral("Procent"), QStringLiteral("TVA = 0")},
                        {300, 90, 70});
    coefEB->clear();
    procentEB->clear();
    coefEB->setFocus();
}

void TcoefFM::FormActivate()
{
    utilityFM()->inregistreazaFereastra(objectName(),
                                        QStringLiteral("Definire Discounturi/Coeficienti produse la facturare"),
                                        windowTitle(), 1, QString());
    utilityFM()->verificaDreptFereastra(this);
}

void TcoefFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    coeficientiQ->close();
}

// Filters one typed character at a time; setting the key to a null QChar drops it. Digits,
// backspace, comma and minus pass, the minus because a negative percentage is subtracted from the
// invoice value.
void TcoefFM::procentEBKeyPress(QChar &tasta)
{
    // Enter moves on to the save button without saving, and is dropped so that it doesn't reach
    // the warning below.
    if (tasta == QLatin1Char('\r')) {
        tasta = QChar();
        salvBB->setFocus();
        return;
    }
    // The point is turned into a comma before the check, which accepts only the comma: typing 2.5
    // leaves 2,5 in the box.
    if (tasta == QLatin1Char('.'))
        tasta = QLatin1Char(',');
    if (tasta.isDigit() || tasta == QChar(8) || tasta == QLatin1Char(',') || tasta == QLatin1Char('-'))
        return;
    tasta = QChar();
    platform::ui::message(QStringLiteral("Coeficientul accepta numai CIFRE !"));
}

// Both boxes must hold more than blanks before anything is written; the first empty one gets the
// focus and the method stops. If the insert fails, the typed values stay in place and idcoefAles
// keeps its earlier value.
void TcoefFM::salvBBClick()
{
    if (coefEB->text().trimmed().isEmpty()) {
        platform::ui::message(QStringLiteral("Nu ati completat descrierea coeficientului!"),
                              QStringLiteral("Mesaj atentionare"), platform::ui::Icon::Warning);
        coefEB->setFocus();
        return;
    }
    if (procentEB->text().trimmed().isEmpty()) {
        platform::ui::message(QStringLiteral("Nu ati completat procentul corespunzator!"),
                              QStringLiteral("Mesaj atentionare"), platform::ui::Icon::Warning);
        procentEB->setFocus();
        return;
    }
    const double procent = utilityFM()->textInNumar(procentEB->text());
    TprincipalFM *p = principalFM();
    try {
        platform::Query q(p->facturareDB);
        q.setSql(QStringLiteral("INSERT INTO coeficienti (descrcoef, procent, faratva) "
                                "VALUES (:pdescrcoef, :pprocent, :pfaratva)"));
        q.setParam(QStringLiteral("pdescrcoef"), coefEB->text());
        q.setParam(QStringLiteral("pprocent"), procent);
        // A ticked box is stored as 1, an unticked one as a NULL typed as integer, not as 0. Code
        // that reads faratva must therefore test for 1 and not compare with 0, since a comparison
        // with NULL is never true in SQL.
        q.setParam(QStringLiteral("pfaratva"), faraTVACB->isChecked() ? QVariant(1) : QVariant(QMetaType(QMetaType::Int)));
        q.exec();
    } catch (const platform::DbError &) {
        platform::ui::error(QStringLiteral("Salvarea nereusita!"), QStringLiteral("Eroare salvare"));
        return;
    }
    // The insert names no idcoef, so the id is read from the sequence afterwards; read before the
    // insert, it would not be the new row's.
    idcoefAles = p->valoareCurentaSecventa(QStringLiteral("coeficienti_idcoef_seq"));
    redeschideLista(idcoefAles);
}

void TcoefFM::BitBtn2Click()
{
    // The id has to be taken before close(), because FormClose closes the query that holds the
    // row. The three checks cover a list that is not open, has no rows or stands past its last
    // one; each gives 0.
    idcoefAles = coeficientiQ->isActive() && !coeficientiQ->isEmpty() && !coeficientiQ->eof()
                     ? coeficientiQ->field(QStringLiteral("idcoef")).asInteger()
                     : 0;
    close();
}

void TcoefFM::Stergecoeficientdinlistadacanuafostutilizatincalcululniciuneifacturi1Click()
{
    if (!coeficientiQ->isActive() || coeficientiQ->isEmpty() || coeficientiQ->eof())
        return;
    // The id is copied before the question is shown, so the delete works on the row named in the
    // text.
    const int idcoef = coeficientiQ->field(QStringLiteral("idcoef")).asInteger();
    const QString text = QStringLiteral("Atentie! Doriti sa stergeti coeficietul ")
                         + coeficientiQ->field(QStringLiteral("descrcoef")).asString()
                         + coeficientiQ->field(QStringLiteral("procent")).asString() + QStringLiteral("\nContinuati?");
    // Every answer but Ok, closing the dialog included, leaves the row in place.
    if (platform::ui::ask({QStringLiteral("Mesaj"), text, platform::ui::Icon::Question,
                           platform::ui::Ok | platform::ui::Cancel, platform::ui::Ok})
        != platform::ui::Ok)
        return;
    platform::Database &db = principalFM()->facturareDB;
    try {
        platform::Transaction t(db);
        platform::Query q(db);
        q.setSql(QStringLiteral("DELETE FROM coeficienti WHERE idcoef = :pidcoef"));
        q.setParam(QStringLiteral("pidcoef"), idcoef);
        q.exec();
        // Reached only when the delete succeeded; an error in exec jumps to the handler, which
        // shows the database's message and leaves the list as it was.
        t.commit();
    } catch (const platform::DbError &e) {
        platform::ui::error(QStringLiteral("Eroare la stergerea coeficientului\r\n") + e.message());
        return;
    }
    redeschideLista(0);
}

// Running the query again loses the current row, so a positive id is looked up afterwards. After a
// save this puts the grid on the new coefficient, wherever its description sorts it; after a
// delete the caller passes 0 and no row is searched for.
void TcoefFM::redeschideLista(int idcoef)
{
    coeficientiQ->close();
    coeficientiQ->open();
    if (idcoef > 0)
        coeficientiQ->locate(QStringLiteral("idcoef"), idcoef);
}
