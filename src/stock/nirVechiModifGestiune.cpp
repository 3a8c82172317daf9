/*
 * A window that shows a saved note's number, date and warehouse and moves the note to the
 * warehouse picked in the combo. Showing it loads the note given by iddoc; the button runs
 * modificaGestiunea, which hands the work to corecteaza of the base class as a callback. The
 * target is read from the current row of gestiuneQ and not from the combo, so the two must be kept
 * in step.
 */
#include "stock/nirVechiModifGestiune.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "stock/nirVechiOperatii.h"

#include <QGridLayout>
#include <QLabel>

TnirVechiModifGestiuneFM *nirVechiModifGestiuneFM()
{
    return platform::ui::instance<TnirVechiModifGestiuneFM>();
}

TnirVechiModifGestiuneFM::TnirVechiModifGestiuneFM(QWidget *parent)
    : TcorectieNirSalvatFM(parent, QStringLiteral("nirVechiModifGestiuneFM"), QStringLiteral("Corectie observatii NIR"))
{
    gestiuneQ = new platform::Query(principalFM()->facturareDB, this);
    gestiuneQ->setSql(QStringLiteral("SELECT idgestiune, den FROM gestiune ORDER BY ordine, den"));
    grila->addWidget(new QLabel(QStringLiteral("Selecteaza gestiunea noua la NIR"), this), 3, 0);
    DBLookupComboBox1 = new platform::ui::LookupCombo(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setDataset(gestiuneQ, QStringLiteral("idgestiune"), QStringLiteral("den"));
    grila->addWidget(DBLookupComboBox1, 3, 1);
    adaugaButoane(QStringLiteral("Modifica gestiunea"));
    // The warehouse picked in the combo is the current row of the list.
    connect(DBLookupComboBox1, &QComboBox::activated, this, [this] {
        gestiuneQ->locate(QStringLiteral("idgestiune"), DBLookupComboBox1->keyValue().toInt());
    });
}

void TnirVechiModifGestiuneFM::FormShow()
{
    afiseazaDateNir(iddoc);
}

void TnirVechiModifGestiuneFM::FormActivate()
{
    utilityFM()->verificaDreptFereastra(this);
}

void TnirVechiModifGestiuneFM::afiseazaDateNir(int idDoc)
{
    platform::Query q(principalFM()->facturareDB);
    // The warehouse shown comes from the note's lines. DISTINCT folds lines of one warehouse into
    // a single row, and a note without lines leaves the three labels empty.
    q.setSql(QStringLiteral("SELECT DISTINCT d.nrdoc, d.datadoc, g.den FROM doc d JOIN reperenir rn ON rn.iddoc = "
                            "d.iddoc LEFT JOIN gestiune g ON g.idgestiune = rn.idgestiune WHERE d.iddoc = :piddoc"));
    q.setParam(QStringLiteral("piddoc"), idDoc);
    q.open();
    numarLL->setText(q.isEmpty() ? QString() : q.field(0).asString().trimmed());
    dataLL->setText(q.isEmpty() ? QString() : q.field(1).asDate().toString(QStringLiteral("dd.MM.yyyy")));
    gestiuneaLL->setText(q.isEmpty() ? QString() : q.field(2).asString().trimmed());
    // Reopening the query loses the position, so row and chosen key are kept and put back. If the
    // list shrank from five rows to three, row 4 becomes row 2, the last one.
    const QString ales = DBLookupComboBox1->keyValue();
    const int rand = gestiuneQ->isActive() ? gestiuneQ->recNo() : 0;
    gestiuneQ->close();
    gestiuneQ->open();
    if (!gestiuneQ->isEmpty())
        gestiuneQ->setRecNo(qMin(rand, gestiuneQ->recordCount() - 1));
    DBLookupComboBox1->reload();
    if (!ales.isEmpty())
        DBLookupComboBox1->setKeyValue(ales);
}

void TnirVechiModifGestiuneFM::modificaGestiunea()
{
    corecteaza(QStringLiteral("gestiunea"), platform::ui::Icon::Warning, [this] {
        // Without a warehouse list there is no target, and false tells corecteaza that nothing was
        // changed.
        if (!gestiuneQ->isActive() || gestiuneQ->isEmpty())
            return false;
        const int idGestiune = gestiuneQ->field(QStringLiteral("idgestiune")).asInteger();
        mutaNirInGestiune(principalFM()->facturareDB, iddoc, idGestiune, principalFM()->optiune2 != 0);
        return true;
    });
}

void TnirVechiModifGestiuneFM::BitBtn1Click()
{
    modificaGestiunea();
    // The window closes whatever came of the correction.
    close();
}
