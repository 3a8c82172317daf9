/*
 * Looks up the message folders in `edisetari` and records written files in `logedixml`. A caller
 * builds its path with caleFisier, which gets the folder through citesteFolder, writes the file
 * itself, and then calls scrieLog. No state is kept between calls here.
 */
#include "exchange/ediSetari.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"

namespace edi {

QString citesteFolder(int idSetare)
{
    return utilityFM()->citesteValoareCamp(QStringLiteral("edisetari"), QStringLiteral("valoaresetareedi"),
                                           QStringLiteral("idsetareedi"), QString::number(idSetare));
}

QString caleFisier(int idSetare, const QString &numeFisier)
{
    QString folder = citesteFolder(idSetare);
    // A folder stored with its separator (a drive or file-system root) gets no second one.
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        folder.chop(1);
    // At most one trailing separator was cut, so "D:\xml\" and "D:\xml" both give "D:\xml/a.xml"
    // for the name a.xml.
    return folder + QLatin1Char('/') + numeFisier;
}

void scrieLog(int idDocument, const QString &tipDoc, const QString &numeFisier, const QString &fisier)
{
    TprincipalFM *p = principalFM();
    try {
        platform::Query q(p->facturareDB);
        q.setSql(QStringLiteral("INSERT INTO logedixml (idfactura, tipdoc, numefisier, fisier, ip, computername, username) "
                                "VALUES (:piddoc, :ptipdoc, :pnumefisier, :pfisier, :pip, :pcomputername, :pusername)"));
        q.setParam(QStringLiteral("piddoc"), idDocument);
        q.setParam(QStringLiteral("ptipdoc"), tipDoc);
        q.setParam(QStringLiteral("pnumefisier"), numeFisier);
        q.setParam(QStringLiteral("pfisier"), fisier);
        q.setParam(QStringLiteral("pip"), utilityFM()->citesteAdresaIpLocala());
        q.setParam(QStringLiteral("pcomputername"), p->numeCalculator());
        q.setParam(QStringLiteral("pusername"), p->numeUtilizator);
        q.exec();
    } catch (const platform::DbError &e) {
        // Only a DbError ends here. The file has been written by now, so the lost row is reported
        // and nothing is raised to the caller.
        platform::ui::ask({QStringLiteral("ATENTIONARE"), QStringLiteral("Eroare salvare in log!\r\n") + e.message(),
                           platform::ui::Icon::Warning, platform::ui::Ok, platform::ui::Ok});
    }
}

} // namespace edi
