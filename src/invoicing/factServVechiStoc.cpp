// The stock exits of the register's selected invoice, removed or written
// again on demand; the invoice itself is not touched.
#include "invoicing/factServVechi.h"

#include "app/principal.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"

namespace {

// Both handlers work on the rows of miscare that belong to the document in the register's current
// row, with the helpers here framing each of them. A handler leaves at once if the register query
// is closed or empty, goes on only after a Yes, changes the rows, reloads the list and then may
// remind the user to rebuild the stock. The first deletes the document's rows; the second inserts
// one for each line that has none, so a second run after a good one finds nothing to add.
bool confirma(const QString &text)
{
    return platform::ui::ask({QStringLiteral("ATENTIONARE"), text, platform::ui::Icon::Warning,
                              platform::ui::Yes | platform::ui::No, platform::ui::No})
        == platform::ui::Yes;
}

void amintesteRefacereStoc()
{
    if (principalFM()->optiune2 != 0)
        platform::ui::ask({QStringLiteral("ATENTIONARE"),
                           QStringLiteral("Dupa aceasta operatiune intrati in Gestiune->Stocuri si efectuati Refacere "
                                          "STOC."),
                           platform::ui::Icon::Warning, platform::ui::Ok, platform::ui::Ok});
}

} // namespace

void TfsVechiFM::Nuscoateproduseledinstoc1Click()
{
    if (!fsVechiQ->isActive() || fsVechiQ->isEmpty())
        return;
    if (!confirma(QStringLiteral("ATENTIE!\r\nProdusele de pe factura selectata NU VOR FI SCAZUTE DIN STOC. Aceasta "
                                 "operatiune are impact asupra stocurilor!\r\n\r\nContinuati?")))
        return;
    platform::Query q(principalFM()->facturareDB);
    // The filter is iddoc alone, so the document's rows go whatever their idtipmiscare, not just
    // those the other handler writes. Its lines then count as having no exit and can be written
    // again.
    q.setSql(QStringLiteral("DELETE FROM miscare WHERE iddoc = :piddoc"));
    q.setParam(QStringLiteral("piddoc"), fsVechiQ->field(QStringLiteral("iddoc")).asInteger());
    q.exec();
    reimprospateazaLista();
    amintesteRefacereStoc();
}

void TfsVechiFM::SCADEDINSTOCproduseledinfacturaselectata1Click()
{
    if (!fsVechiQ->isActive() || fsVechiQ->isEmpty())
        return;
    if (!confirma(QStringLiteral("ATENTIE!\r\nPordusele de pe factura selectata VOR FI SCAZUTE DIN STOC. Aceasta "
                                 "operatiune are impact asupra stocurilor!\r\n\r\nContinuati?")))
        return;
    platform::Database &db = principalFM()->facturareDB;
    platform::Query linii(db);
    linii.setSql(QStringLiteral("SELECT ra.idreperaviz, ra.iddoc, ra.idreper, ra.idgestiune, ra.cantitate, ra.um, "
                                "d.datadoc FROM repereaviz AS ra   LEFT JOIN miscare AS m ON ra.idreperaviz = "
                                "m.idreperaviz   LEFT JOIN doc AS d ON d.iddoc = ra.iddoc   WHERE ra.iddoc = :piddoc "
                                "AND m.idreperaviz IS NULL AND ra.idreper > 0 ORDER BY ra.pozfact"));
    linii.setParam(QStringLiteral("piddoc"), fsVechiQ->field(QStringLiteral("iddoc")).asInteger());
    linii.open();
    // All the lines' exits or none: a failure midway leaves the invoice as it was.
    platform::Transaction t(db);
    for (linii.first(); !linii.eof(); linii.next()) {
        if (linii.field(QStringLiteral("idreper")).asInteger() <= 0)
            continue;
        platform::Query m(db);
        // The quantity travels as text, is cast to numeric in the database and changes sign there:
        // 2.5 is written as -2.5, and a line of -2 as 2.
        m.setSql(QStringLiteral("INSERT INTO miscare (iddoc, idgestiune, idreper, cantitate, um, datadoc, idtipmiscare, "
                                "idreperaviz) VALUES (:piddoc, :pidgestiune, :pidreper, 0 - CAST(:pcantitate AS "
                                "numeric), :pum, :pdatadoc, 2, :pidreperaviz)"));
        m.setParam(QStringLiteral("piddoc"), linii.field(QStringLiteral("iddoc")).value());
        m.setParam(QStringLiteral("pidgestiune"), linii.field(QStringLiteral("idgestiune")).value());
        m.setParam(QStringLiteral("pidreper"), linii.field(QStringLiteral("idreper")).value());
        m.setParam(QStringLiteral("pcantitate"), linii.field(QStringLiteral("cantitate")).asExactText());
        m.setParam(QStringLiteral("pum"), linii.field(QStringLiteral("um")).value());
        m.setParam(QStringLiteral("pdatadoc"), linii.field(QStringLiteral("datadoc")).asDate().toString(Qt::ISODate));
        m.setParam(QStringLiteral("pidreperaviz"), linii.field(QStringLiteral("idreperaviz")).value());
        m.exec();
    }
    // The refresh and the reminder stand after the commit, so an exception thrown before it skips
    // them too.
    t.commit();
    reimprospateazaLista();
    amintesteRefacereStoc();
}
