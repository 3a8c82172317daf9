#include "app/principal.h"

#include "platform/db/query.h"
#include "platform/sys/host.h"
#include "platform/ui/instances.h"

#include <QComboBox>

TprincipalFM::TprincipalFM(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Merivalto"));
    bazaCB = new QComboBox(this);
}

TprincipalFM::~TprincipalFM() = default;

int TprincipalFM::valoareCurentaSecventa(const QString &numeSecventa)
{
    // currval() of this session: the id this connection drew last.
    platform::Query q(facturareDB);
    q.setSql(QStringLiteral("SELECT currval(CAST(:psecventa AS regclass)) AS vid"));
    q.setParam(QStringLiteral("psecventa"), numeSecventa);
    q.open();
    return q.field(QStringLiteral("vid")).asInteger();
}

QString TprincipalFM::numeCalculator()
{
    return platform::host::computerName();
}

TprincipalFM *principalFM()
{
    return platform::ui::instance<TprincipalFM>();
}
