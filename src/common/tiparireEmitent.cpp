#include "common/tiparireEmitent.h"

#include "app/principal.h"
#include "platform/db/query.h"

QString TtiparireEmitent::compuneTextEmitent()
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("select e.*, j.denjudet from emitent e left join judet j on j.codjudet = e.codjudet "
                            "LIMIT 1"));
    q.open();
    const auto camp = [&q](const char *nume) {
        return q.isEmpty() ? QString() : q.field(QLatin1String(nume)).asString();
    };
    const QString capital = camp("capitalsocial").trimmed();
    return QStringLiteral("\r\n Emitent : ") + camp("denemitent") + QStringLiteral("\r\n CUI     : ")
           + camp("codfiscal") + QStringLiteral("\r\n Nr. R.C.: ") + camp("nrregcom")
           + QStringLiteral("\r\n Adresa  : ") + camp("adremitent") + QStringLiteral("\r\n Judet   : ")
           + camp("denjudet") + QStringLiteral("\r\n Capital social : ")
           + (capital.isEmpty() ? QStringLiteral("-") : capital);
}

QString TtiparireEmitent::construiesteSelectConturiEmitent(bool cuData, bool doarTiparite)
{
    QString sql = QStringLiteral("SELECT ecb.*, b.denbanca FROM emicontbanca ecb LEFT JOIN banca b ON b.idbanca = "
                                 "ecb.idbanca WHERE 1 = 1");
    sql += cuData ? QStringLiteral(" AND (ecb.enddate IS NULL OR ecb.enddate >= :pdata) ")
                  : QStringLiteral(" AND (ecb.enddate IS NULL OR ecb.enddate >= current_date) ");
    if (doarTiparite)
        sql += QStringLiteral(" AND implicit = '1' ");
    return sql + QStringLiteral(" ORDER BY ecb.ordine ");
}
