/*
 * Shows and replaces the minimum and maximum stock of one product, kept per warehouse in gest_nom.
 * The product is idReper, which the caller sets along with the product fields. deschideGestiuni
 * fills the warehouse list; picking an entry in gestLCB moves gestQ to the same row, and
 * gestDSDataChange then reads the current limits for it. The position of gestQ is thus shared
 * state: modifBBClick takes the warehouse from it, not from the combo, unless toateCB asks for all
 * of them.
 */
#include "catalog/modifStocMinim.h"

#include "app/principal.h"
#include "catalog/corectieReper.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// Blank text becomes a null that still has the type int, so the column is set to NULL. " 12 "
// gives 12, while "1.5", "abc" or a value too large for int, such as 3000000000, throws
// std::invalid_argument.
QVariant intregSauNull(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QVariant(QMetaType::fromType<int>());
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok)
        throw std::invalid_argument("numar intreg");
    return v;
}

} // namespace

TmodifStocMinimFM::TmodifStocMinimFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("modifStocMinimFM"));
    setWindowTitle(QStringLiteral("Modifica STOC MINIM la produs"));
    gestQ = new platform::Query(principalFM()->facturareDB, this);
    // Rows with a value in desfiintare are not offered. The update for all warehouses has no such
    // condition and reaches the product's rows there as well.
    gestQ->setSql(QStringLiteral("select idgestiune, cod, den from gestiune where desfiintare is null"));
    codEB = new QLineEdit(this);
    denEB = new QLineEdit(this);
    stocMinimEB = new QLineEdit(this);
    stocMaximEB = new QLineEdit(this);
    umFractieEB = new QLineEdit(this);
    for (QLineEdit *e : {codEB, denEB, stocMinimEB, stocMaximEB, umFractieEB})
        e->setReadOnly(true);
    stocMinimNouEB = new QLineEdit(this);
    stocMaximNouEB = new QLineEdit(this);
    gestLCB = new platform::ui::LookupCombo(this);
    gestLCB->setDataset(gestQ, QStringLiteral("idgestiune"), QStringLiteral("den"));
    toateCB = new QCheckBox(QStringLiteral("Modifica la toate gestiunile"), this);
    modifBB = new QPushButton(QStringLiteral("Modifica STOC MINIM/MAXIM"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);
    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("Cod produs"), codEB);
    f->addRow(QStringLiteral("Denumire produs"), denEB);
    f->addRow(QStringLiteral("Gestiunea"), gestLCB);
    f->addRow(QStringLiteral("UM"), umFractieEB);
    f->addRow(QStringLiteral("Valoare curenta STOC MINIM"), stocMinimEB);
    f->addRow(QStringLiteral("STOC MAXIM"), stocMaximEB);
    f->addRow(QStringLiteral("Valoarea noua STOC MINIM"), stocMinimNouEB);
    f->addRow(QStringLiteral("STOC MAXIM"), stocMaximNouEB);
    f->addRow(toateCB);
    auto *l = new QVBoxLayout(this);
    l->addLayout(f);
    l->addLayout(corectieReper::bareButoane(modifBB, iesireBB));
    // e is captured by value because the handler outlives the loop. Enter goes from the new
    // minimum to the new maximum and then to the button, and clearing k keeps the key from being
    // handled as input; other keys pass through the integer filter.
    for (QLineEdit *e : {stocMinimNouEB, stocMaximNouEB})
        onKeyPress(e, [this, e](QChar &k) {
            if (k == QLatin1Char('\r') || k == QLatin1Char('\n')) {
                k = QChar();
                (e == stocMinimNouEB ? static_cast<QWidget *>(stocMaximNouEB) : modifBB)->setFocus();
                return;
            }
            utilityFM()->filtreazaTastaNumarIntreg(k);
        });
    // The combo index serves directly as the record number, which holds as long as the combo lists
    // the rows of gestQ in the same order, unsorted and unfiltered. Index -1 means no selection
    // and leaves gestQ where it was.
    connect(gestLCB, &QComboBox::currentIndexChanged, this, [this] {
        if (gestQ->isActive() && gestLCB->currentIndex() >= 0) {
            gestQ->setRecNo(gestLCB->currentIndex());
            gestDSDataChange();
        }
    });
    connect(modifBB, &QPushButton::clicked, this, [this] { modifBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
}

TmodifStocMinimFM::~TmodifStocMinimFM() = default;

void TmodifStocMinimFM::FormShow()
{
    stocMinimNouEB->setFocus();
}

void TmodifStocMinimFM::deschideGestiuni()
{
    gestQ->close();
    gestQ->open();
    // The blocker silences currentIndexChanged while the list is rebuilt, so reloading does not
    // run gestDSDataChange; a caller that wants the current limits shown calls it afterwards, with
    // idReper already set.
    const QSignalBlocker b(gestLCB);
    gestLCB->reload();
}

void TmodifStocMinimFM::gestDSDataChange()
{
    // Cleared before the early returns, so that limits of the previously chosen warehouse do not
    // stay on screen when this one has no row for the product.
    stocMinimEB->clear();
    stocMaximEB->clear();
    if (!gestQ->isActive() || gestQ->isEmpty())
        return;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT * FROM gest_nom WHERE idreper=:pidreper AND idgestiune = :pidgestiune"));
    q.setParam(QStringLiteral("pidreper"), idReper);
    q.setParam(QStringLiteral("pidgestiune"), gestQ->field(QStringLiteral("idgestiune")).asInteger());
    q.open();
    if (q.isEmpty())
        return;
    stocMinimEB->setText(q.field(QStringLiteral("stocminim")).asString());
    stocMaximEB->setText(q.field(QStringLiteral("stocmaxim")).asString());
}

void TmodifStocMinimFM::modifBBClick()
{
    // Both texts are converted before the transaction opens, so one that is not a whole number
    // stops the method with nothing written. The two columns are always set together: a new
    // minimum of 5 with a blank maximum stores 5 and NULL, and does not keep the old maximum.
    const QVariant minim = intregSauNull(stocMinimNouEB->text());
    const QVariant maxim = intregSauNull(stocMaximNouEB->text());
    platform::Database &db = principalFM()->facturareDB;
    try {
        platform::Transaction t(db);
        platform::Query q(db);
        if (toateCB->isChecked()) {
            // Reaches the warehouses that already have a gest_nom row for the product; being an
            // UPDATE, it creates none for the others.
            q.setSql(QStringLiteral(
                "update gest_nom set stocminim=:pstocminim, stocmaxim=:pstocmaxim where idreper=:pidreper"));
        } else {
            q.setSql(QStringLiteral("update gest_nom set stocminim=:pstocminim, stocmaxim=:pstocmaxim where "
                                    "idreper=:pidreper AND idgestiune = :pidgestiune"));
            // An empty gestQ has no current row to read an id from, so -1 is bound in its place.
            q.setParam(QStringLiteral("pidgestiune"), gestQ->isEmpty()
                                                          ? -1
                                                          : gestQ->field(QStringLiteral("idgestiune")).asInteger());
        }
        q.setParam(QStringLiteral("pstocminim"), minim);
        q.setParam(QStringLiteral("pstocmaxim"), maxim);
        q.setParam(QStringLiteral("pidreper"), idReper);
        q.exec();
        t.commit();
    } catch (const platform::DbError &e) {
        platform::ui::message(QStringLiteral("A aparut o eroare la modificarea stocului minim.\r\n") + e.message(),
                              QString(), platform::ui::Icon::None);
    }
    // Reached after a reported database error too: an exec that throws skips the commit, and the
    // window closes once the message has been shown.
    close();
}

TmodifStocMinimFM *modifStocMinimFM()
{
    return platform::ui::instance<TmodifStocMinimFM>();
}
