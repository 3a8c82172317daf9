/*
 * Lists the VAT rates in a grid and leaves the chosen one in cotaTvaAleasa for the caller to read
 * after closing. The query is opened when the window shows and closed when it closes, and the rate
 * is taken from the query's current row.
 */
#include "invoicing/alegTva.h"

#include "app/principal.h"
#include "platform/db/query.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TalegTvaFM::TalegTvaFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("alegTvaFM"));
    setWindowTitle(QStringLiteral("TVA"));
    resize(380, 300);
    tvaQ = new platform::Query(principalFM()->facturareDB, this);
    tvaQ->setSql(QStringLiteral("SELECT * FROM cotatva ORDER BY cotatva"));
    tvaDBG = new platform::ui::DbGrid(this);
    tvaDBG->setObjectName(QStringLiteral("tvaDBG"));
    tvaDBG->setDataset(tvaQ);
    tvaDBG->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvaDBG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    BitBtn1 = new QPushButton(QStringLiteral("Ok"), this);
    auto *jos = new QHBoxLayout;
    jos->addStretch(1);
    jos->addWidget(BitBtn1);
    auto *l = new QVBoxLayout(this);
    l->addWidget(tvaDBG, 1);
    l->addLayout(jos);
    connect(tvaDBG, &QAbstractItemView::clicked, this, [this] { cotaTvaAleasa = cotaCurenta(); });
    // Activating a row only closes the window; FormClose then picks up the rate, as it does for
    // the Ok button.
    connect(tvaDBG, &platform::ui::DbGrid::activated, this, [this] { close(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { close(); });
}

TalegTvaFM::~TalegTvaFM() = default;

TalegTvaFM *alegTvaFM()
{
    return platform::ui::instance<TalegTvaFM>();
}

double TalegTvaFM::cotaCurenta() const
{
    // Without a current row the answer is 0.0, which a rate of 0 also gives.
    return tvaQ->isActive() && !tvaQ->isEmpty() && !tvaQ->eof() ? tvaQ->field(QStringLiteral("cotatva")).asFloat()
                                                               : 0.0;
}

void TalegTvaFM::FormShow()
{
    // Closed first so that each showing runs the SELECT again and picks up rates changed since.
    tvaQ->close();
    tvaQ->open();
}

void TalegTvaFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    // Must come before the close: on an inactive query cotaCurenta answers 0.0. It also overrides
    // the last click if the current row has moved since.
    cotaTvaAleasa = cotaCurenta();
    tvaQ->close();
}
