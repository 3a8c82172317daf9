// The import of the checked file into the catalogue: every statement works on
// all rows of fisierImportTMP at once, in one transaction, so a file of ten
// thousand products goes in a few round trips, and any error leaves the
// catalogue as it was.
#include "catalog/importNomenclator.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QRadioButton>

namespace {

// The price-break columns of the file paired in their order: each time two
// break columns have been read, a break takes the last price and the last
// quantity seen (0 when none of that kind came yet).
QList<QPair<QString, QString>> perechiReduceri(const QStringList &coloane)
{
    QList<QPair<QString, QString>> perechi;
    QString pret = QStringLiteral("0");
    QString cantitate = QStringLiteral("0");
    int contor = 0;
    for (const QString &c : coloane) {
        if (c.contains(QLatin1String("pret_")))
            pret = QStringLiteral("r.") + c;
        else if (c.contains(QLatin1String("cantminima_")))
            cantitate = QStringLiteral("r.") + c;
        else
            continue;
        if (++contor == 2) {
            perechi.append({pret, cantitate});
            contor = 0;
        }
    }
    return perechi;
}

} // namespace

void TimportNomenclatorFM::executaImportBBClick()
{
    // What the statements take from the window, read once.
    const bool cuUM = areColoana(QStringLiteral("UM"));
    const bool cuMoneda = areColoana(QStringLiteral("Moneda"));
    const bool cuCotaTva = areColoana(QStringLiteral("Cota TVA produs"));
    const QString um = inUMDBLCB->keyValue();
    const QString moneda = inMonedaDBLCB->keyValue();
    const QString idCotaTva = inCotaTVADBLCB->keyValue();
    const int faraTva = cuTVARB->isChecked() ? 0 : 1;
    const bool toate = toateCB->isChecked();
    const int idGestiune = gestiuneaDBLCB->keyValue().toInt();

    platform::Database &db = principalFM()->facturareDB;
    platform::Query q(db);
    QStringList coloane;
    try {
        q.setSql(QStringLiteral("SELECT * FROM fisierImportTMP LIMIT 0"));
        q.open();
        coloane = q.fieldNames();
        q.close();
    } catch (const platform::DbError &e) {
        platform::ui::message(QStringLiteral("Importul datelor nereusit!\r\n\r\n") + e.message(), QStringLiteral("Error"),
                              platform::ui::Icon::Warning);
        return;
    }

    // Expressions over a row r of the file (the product id of a new row is in r.idp).
    const QString exprCod = QStringLiteral("NULLIF(TRIM(r.cod), '')");
    const QString exprUM = cuUM ? QStringLiteral("TRIM(r.um)") : QStringLiteral("CAST(:pum AS varchar)");
    const QString exprMoneda = cuMoneda ? QStringLiteral("TRIM(r.codvaluta)") : QStringLiteral("CAST(:pcodvaluta AS varchar)");
    // The first rate row of the file's rate (several rows may carry one rate).
    const QString exprCotaTva = cuCotaTva ? QStringLiteral("(SELECT ct.idcotatva FROM cotatva ct WHERE ct.cotatva = "
                                                           "r.cotatva ORDER BY ct.idcotatva LIMIT 1)")
                                          : QStringLiteral("CAST(:pidcotatva AS integer)");
    const QString gestiuni = toate ? QStringLiteral("(SELECT idgestiune FROM gestiune)")
                                   : QStringLiteral("(SELECT CAST(:pidgestiune AS integer) AS idgestiune)");
    const QString randuri = QStringLiteral(
        "(SELECT f.*, COALESCE(f.idreper, t.idreper) AS idp, t.iddenreper AS iddenrepernou "
        "FROM fisierImportTMP f LEFT JOIN importNomenclatorNouTMP t ON t.idinregistrare = f.idinregistrare)");
    auto ruleaza = [&](const QString &sql) {
        q.setSql(sql);
        q.clearParams();
        const QStringList nume = q.paramNames();
        if (nume.contains(QStringLiteral("pum")))
            q.setParam(QStringLiteral("pum"), um);
        if (nume.contains(QStringLiteral("pcodvaluta")))
            q.setParam(QStringLiteral("pcodvaluta"), moneda);
        if (nume.contains(QStringLiteral("pidcotatva")))
            q.setParam(QStringLiteral("pidcotatva"), idCotaTva.toInt());
        if (nume.contains(QStringLiteral("pidgestiune")))
            q.setParam(QStringLiteral("pidgestiune"), idGestiune);
        if (nume.contains(QStringLiteral("pfaratva")))
            q.setParam(QStringLiteral("pfaratva"), faraTva);
        q.exec();
    };

    try {
        platform::Transaction t(db);
        // Ids for the new products, drawn from the catalogue's sequences.
        ruleaza(QStringLiteral("DROP TABLE IF EXISTS importNomenclatorNouTMP"));
        ruleaza(QStringLiteral("CREATE TEMP TABLE importNomenclatorNouTMP AS SELECT idinregistrare, "
                               "nextval('denreper_iddenreper_seq') AS iddenreper, nextval('nomenclator_idreper_seq') AS "
                               "idreper FROM (SELECT idinregistrare FROM fisierImportTMP WHERE idreper IS NULL "
                               "ORDER BY cod, denreper_ro) x"));
        ruleaza(QStringLiteral("INSERT INTO denreper (iddenreper, denreper_ro) SELECT r.iddenrepernou, "
                               "CAST(r.denreper_ro AS varchar) FROM ")
                + randuri + QStringLiteral(" r WHERE r.idreper IS NULL"));
        ruleaza(QStringLiteral("INSERT INTO nomenclator (idreper, iddenreper, cod, um, idcotatva, codvaluta) SELECT r.idp, "
                               "r.iddenrepernou, ")
                + exprCod + QStringLiteral(", ") + exprUM + QStringLiteral(", ") + exprCotaTva + QStringLiteral(", ")
                + exprMoneda + QStringLiteral(" FROM ") + randuri + QStringLiteral(" r WHERE r.idreper IS NULL"));
        // Matched products: code, unit, VAT rate and currency replaced; the name stays.
        ruleaza(QStringLiteral("UPDATE nomenclator n SET cod = ") + exprCod + QStringLiteral(", um = ") + exprUM
                + QStringLiteral(", idcotatva = ") + exprCotaTva + QStringLiteral(", codvaluta = ") + exprMoneda
                + QStringLiteral(" FROM fisierImportTMP r WHERE r.idreper = n.idreper"));
        // Warehouse rows: replaced where the product has one, added elsewhere.
        ruleaza(QStringLiteral("UPDATE gest_nom gn SET codvaluta = ") + exprMoneda
                + QStringLiteral(", faratva = :pfaratva, pret = r.pret FROM ") + randuri
                + QStringLiteral(" r WHERE gn.idreper = r.idp AND gn.idgestiune IN (SELECT idgestiune FROM ") + gestiuni
                + QStringLiteral(" g)"));
        ruleaza(QStringLiteral("INSERT INTO gest_nom (idreper, idgestiune, codvaluta, faratva, pret) SELECT r.idp, "
                               "g.idgestiune, ")
                + exprMoneda + QStringLiteral(", :pfaratva, r.pret FROM ") + randuri + QStringLiteral(" r CROSS JOIN ")
                + gestiuni
                + QStringLiteral(" g WHERE NOT EXISTS (SELECT 1 FROM gest_nom x WHERE x.idreper = r.idp AND "
                                 "x.idgestiune = g.idgestiune)"));
        // Price breaks: all of the product's replaced by the file's.
        ruleaza(QStringLiteral("DELETE FROM preturirepercantitate WHERE idreper IN (SELECT idp FROM ") + randuri
                + QStringLiteral(" r)"));
        for (const auto &[pret, cantitate] : perechiReduceri(coloane)) {
            ruleaza(QStringLiteral("INSERT INTO preturirepercantitate (idreper, cantminima, pret, codvaluta, faratva, "
                                   "um) SELECT r.idp, ")
                    + cantitate + QStringLiteral(", ") + pret + QStringLiteral(", ") + exprMoneda
                    + QStringLiteral(", :pfaratva, ") + exprUM + QStringLiteral(" FROM ") + randuri + QStringLiteral(" r"));
        }
        t.commit();
    } catch (const platform::DbError &e) {
        platform::ui::message(QStringLiteral("Importul datelor nereusit!\r\n\r\n") + e.message(), QStringLiteral("Error"),
                              platform::ui::Icon::Warning);
        return;
    }
    platform::ui::message(QStringLiteral("Importul datelor a fost efectuat cu SUCCES!"), QStringLiteral("SUCCES"),
                          platform::ui::Icon::Warning);
    // The rows now stand for catalogue products: a second run updates them
    // instead of creating them again.
    try {
        potrivesteProduse();
        fisierImportQ->refresh();
    } catch (const platform::DbError &e) {
        platform::ui::error(e.message());
    }
}
