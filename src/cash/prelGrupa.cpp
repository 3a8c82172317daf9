/*
 * Lists the rows of table grupa and adds new ones, identified by a code that must be unique
 * regardless of case. FormShow opens grupaQ for the grid and FormClose closes it again, so the
 * rows are read anew at every showing. An addition runs through adaugaBancaBBClick, which
 * validates the two boxes, looks for the code, inserts in a transaction, and then rereads the list
 * and selects the new row.
 */
#include "cash/prelGrupa.h"

#include "admin/ajutorFerestre.h"
#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TprelGrupaFM::TprelGrupaFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("prelGrupaFM"));
    setWindowTitle(QStringLiteral("Nomenclator Grupe Documente Casa"));
    resize(520, 480);

    grupaQ = new platform::Query(principalFM()->facturareDB, this);
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(grupaQ);
    // The grid cannot be edited in place, so new rows go through the checks in adaugaBancaBBClick.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    codGrupaEB = new QLineEdit(this);
    // The length limits here and on the name box cut the input while it is typed, before it
    // reaches the INSERT.
    codGrupaEB->setMaxLength(50);
    denGrupaEB = new QLineEdit(this);
    denGrupaEB->setMaxLength(250);
    adaugaBancaBB = new QPushButton(QStringLiteral("Adauga"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);

    PopupMenu1 = new QMenu(this);
    StergeGrupa1 = PopupMenu1->addAction(QStringLiteral("Sterge Grupa (Cont)"));
    StergeGrupa1->setEnabled(false);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });

    auto *adaugare = new QGroupBox(QStringLiteral("  Adauga Grupa  "), this);
    auto *grila = new QGridLayout(adaugare);
    interfata::adaugaRand(grila, 0, QStringLiteral("Cod Grupa (Cont)"), codGrupaEB);
    interfata::adaugaRand(grila, 1, QStringLiteral("Denumire"), denGrupaEB);
    grila->addWidget(adaugaBancaBB, 1, 2);
    auto *jos = new QHBoxLayout;
    jos->addStretch(1);
    jos->addWidget(iesireBB);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Lista  Grupa de operatiuni (conturi)"), this));
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(adaugare);
    layout->addLayout(jos);

    // Enter leads from the code to the name and then to the add button, so a group can be entered
    // without the mouse. Saving still takes a press on the button.
    onKeyDown(codGrupaEB, [this](int tasta, Qt::KeyboardModifiers) {
        if (tasta != Qt::Key_Return && tasta != Qt::Key_Enter)
            return false;
        denGrupaEB->setFocus();
        return true;
    });
    onKeyDown(denGrupaEB, [this](int tasta, Qt::KeyboardModifiers) {
        if (tasta != Qt::Key_Return && tasta != Qt::Key_Enter)
            return false;
        adaugaBancaBB->setFocus();
        return true;
    });
    interfata::laIntrare(DBGrid1, [this] { utilityFM()->afiseazaMeniuContextual(PopupMenu1, DBGrid1); });
    connect(adaugaBancaBB, &QPushButton::clicked, this, [this] { adaugaBancaBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });
}

TprelGrupaFM::~TprelGrupaFM() = default;

TprelGrupaFM *prelGrupaFM()
{
    return platform::ui::instance<TprelGrupaFM>();
}

// Closes the query before giving it the SQL again, so the same method serves the first showing and
// the reread after an insert. The three lists passed to setColumns are parallel: field, title and
// width at the same position belong together.
void TprelGrupaFM::deschideLista()
{
    grupaQ->close();
    grupaQ->setSql(QStringLiteral("SELECT idgrupa, codgrupa, dengrupa FROM grupa ORDER BY codgrupa, dengrupa"));
    grupaQ->open();
    DBGrid1->setColumns({QStringLiteral("idgrupa"), QStringLiteral("codgrupa"), QStringLiteral("dengrupa")},
                        {QStringLiteral("idgrupa"), QStringLiteral("Cod grupa (Cont)"), QStringLiteral("Denumire")},
                        {60, 120, 260});
}

void TprelGrupaFM::FormShow()
{
    deschideLista();
}

// Releases the result set while the window is hidden; deschideLista opens it again at the next
// showing.
void TprelGrupaFM::FormClose(platform::ui::CloseAction &)
{
    grupaQ->close();
}

// Both values are trimmed first, so a box holding just spaces counts as empty. The code is checked
// before the name, and the focus goes to the box that has to be completed. After a refusal or a
// failed insert the typed values remain in place.
void TprelGrupaFM::adaugaBancaBBClick()
{
    const QString cod = codGrupaEB->text().trimmed();
    const QString denumire = denGrupaEB->text().trimmed();
    if (cod.isEmpty()) {
        interfata::mesaj(QStringLiteral("Nu ati completat codul grupei (contul)."), QStringLiteral("Atentionare"));
        codGrupaEB->setFocus();
        return;
    }
    if (denumire.isEmpty()) {
        interfata::mesaj(QStringLiteral("Nu ati completat denumirea grupei."), QStringLiteral("Atentionare"));
        denGrupaEB->setFocus();
        return;
    }
    platform::Database &bd = principalFM()->facturareDB;
    platform::Query exista(bd);
    // Compares whole codes in upper case on both sides: with "401A" stored, "401a" is refused but
    // "401" is accepted. The parameter must be upper-cased here, because the SQL converts only the
    // column. Names are not compared, so two groups may share one.
    exista.setSql(QStringLiteral("select * from grupa where upper(codgrupa)=:pcodgrupa"));
    exista.setParam(QStringLiteral("pcodgrupa"), cod.toUpper());
    exista.open();
    if (!exista.isEmpty()) {
        interfata::mesaj(QStringLiteral("Acest cod de grupa (cont) exista"), QStringLiteral("Mesaj"));
        return;
    }
    // The boxes are cleared only after the commit, since the error branch returns before reaching
    // that step.
    try {
        platform::Transaction tranzactie(bd);
        platform::Query q(bd);
        q.setSql(QStringLiteral("INSERT INTO grupa( codgrupa, dengrupa) values( :pcodgrupa, :pdengrupa)"));
        q.setParam(QStringLiteral("pcodgrupa"), cod);
        q.setParam(QStringLiteral("pdengrupa"), denumire);
        q.exec();
        tranzactie.commit();
    } catch (const platform::DbError &) {
        interfata::mesaj(QStringLiteral("Adaugare nerealizata."), QStringLiteral("Eroare"));
        return;
    }
    codGrupaEB->clear();
    denGrupaEB->clear();
    // The reread has to come before locate, as the old result set does not hold the new row. The
    // code is searched as it was typed because it was stored that way, not in upper case.
    deschideLista();
    grupaQ->locate(QStringLiteral("codgrupa"), cod);
}

void TprelGrupaFM::iesireBBClick()
{
    close();
}
