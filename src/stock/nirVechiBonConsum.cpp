/*
 * Hands the lines of the register's current note to the consumption note window. One query reads
 * the lines with their catalogue code and name as text; the command then rewrites numbers and
 * dates the way the window's fields take them, adds one position per line to the emptied list and
 * opens the window modally. The decimal separator has to be set before the numbers are written,
 * and the source note's id is handed over before the window opens.
 */
#include "stock/nirVechiBonConsum.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "stock/bonConsum.h"
#include "stock/nirVechi.h"

#include <QDate>

QList<PozitieBonConsumDinNir> pozitiiBonConsumDinNir(platform::Database &db, int idDoc, bool optiune75,
                                                     bool optiune76, bool optiune69)
{
    platform::Query q(db);
    // All joins are LEFT, so a line whose product or name is no longer in the catalogue still
    // comes back, with a null code or name.
    q.setSql(QStringLiteral("SELECT r.*, n.cod AS codnomenclator, dr.denreper_ro FROM reperenir r LEFT JOIN doc d ON "
                            "d.iddoc = r.iddoc LEFT JOIN gestiune g ON g.idgestiune = r.idgestiune LEFT JOIN "
                            "nomenclator n ON n.idreper = r.idreper LEFT JOIN denreper dr ON dr.iddenreper = "
                            "n.iddenreper WHERE r.iddoc = :piddoc"));
    q.setParam(QStringLiteral("piddoc"), idDoc);
    q.open();
    // With option 76 on but 75 and 69 off, the lot is copied and the expiry date stays empty.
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
        // The price must match the flag: faratva 1 takes pretftvarecep, any other value takes
        // pretctvarecep.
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

namespace {

// A number as the database writes it ("10.00000000"), written the way the
// consumption note's fields take it: the program's decimal separator, no
// thousands separator, no trailing zeros. Empty stays empty.
QString numarInFereastra(const QString &text)
{
    if (text.trimmed().isEmpty())
        return QString();
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? utilityFM()->formateazaNumarGeneral(v) : text;
}

} // namespace

void TnirVechiFM::GenereazaBonConsumdinNIRulselectat1Click()
{
    TprincipalFM *p = principalFM();
    const QList<PozitieBonConsumDinNir> linii =
        pozitiiBonConsumDinNir(p->facturareDB, idDocSelectat(), p->optiune75, p->optiune76, p->optiune69);
    TbonConsumFM *bon = bonConsumFM();
    bon->ListView1->clear();
    platform::formatSettings().decimalSeparator = p->separatorZecimal;
    for (const PozitieBonConsumDinNir &l : linii) {
        PozitieBonConsum poz;
        poz.idReper = l.idReper.toInt();
        poz.cod = l.codReper;
        poz.denumire = l.denumire;
        poz.cantitate = numarInFereastra(l.cantitate);
        poz.um = l.um;
        poz.pret = numarInFereastra(l.pret);
        poz.pretFaraTva = l.faraTva;
        poz.moneda = l.moneda;
        poz.cotaTva = numarInFereastra(l.cotaTva);
        poz.idGestiune = l.idGestiune.toInt();
        poz.idRepernir = l.idRepernir.toInt();
        poz.lot = l.lot;
        // With option 76 off this text is empty, and toInt turns it into 0.
        poz.idRepernirLot = l.idRepernirLot.toInt();
        // Only the first ten characters count, so "2024-05-31 00:00:00" becomes "31.05.2024". An
        // empty or unreadable date gives empty text.
        const QDate expirare = QDate::fromString(l.dataExpirare.left(10), QStringLiteral("yyyy-MM-dd"));
        poz.dataExpirare = expirare.isValid() ? expirare.toString(QStringLiteral("dd.MM.yyyy")) : QString();
        bon->adaugaPozitie(poz);
    }
    bon->idDocImportat = idDocSelectat();
    platform::ui::showModal(bon);
}
