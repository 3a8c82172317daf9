#include "stock/nirVechiBonConsum.h"

#include "platform/db/query.h"

QList<PozitieBonConsumDinNir> pozitiiBonConsumDinNir(platform::Database &db, int idDoc, bool optiune75,
                                                     bool optiune76, bool optiune69)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT r.*, n.cod AS codnomenclator, dr.denreper_ro FROM reperenir r LEFT JOIN doc d ON "
                            "d.iddoc = r.iddoc LEFT JOIN gestiune g ON g.idgestiune = r.idgestiune LEFT JOIN "
                            "nomenclator n ON n.idreper = r.idreper LEFT JOIN denreper dr ON dr.iddenreper = "
                            "n.iddenreper WHERE r.iddoc = :piddoc"));
    q.setParam(QStringLiteral("piddoc"), idDoc);
    q.open();
    const bool cuExpirare = optiune75 || (optiune76 && optiune69);
    QList<PozitieBonConsumDinNir> pozitii;
    for (q.first(); !q.eof(); q.next()) {
        auto text = [&q](const char *camp) { return q.field(QLatin1String(camp)).asExactText(); };
        PozitieBonConsumDinNir p;
        p.idReper = text("idreper");
        p.codReper = text("codnomenclator");
        p.denumire = text("denreper_ro");
        p.cantitate = text("cantrecep");
        p.um = text("um");
        p.faraTva = q.field(QStringLiteral("faratva")).asInteger() == 1;
        p.pret = text(p.faraTva ? "pretftvarecep" : "pretctvarecep");
        p.moneda = text("codvaluta");
        p.cotaTva = text("cotatvarecep");
        p.idGestiune = text("idgestiune");
        p.idRepernir = text("idrepernir");
        if (optiune76) {
            p.lot = text("lot");
            p.idRepernirLot = p.idRepernir;
        }
        if (cuExpirare)
            p.dataExpirare = text("dataexpirare");
        pozitii << p;
    }
    return pozitii;
}
