/*
 * Takes a product out of one warehouse, or hides it by a flag on its nomenclator row, after a
 * yes/no question in both cases. Removal checks stock first, then whether documents refer to the
 * product; that decides if the product's own rows may go together with its last gest_nom row.
 * Hiding changes only nuafisa, which the two routines at the end clear again. Counts and changes
 * run on the same main-window connection, so a count made inside a transaction sees the deletes
 * made just before it.
 */
#include "catalog/stergereReper.h"

#include "app/principal.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "stock/motorStoc.h"

namespace {

// The statement must name :pidreper and return a row whose first column is the number, as a
// count(*) does even when nothing matches.
int numarStergereReper(const QString &sql, int idReper)
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(sql);
    q.setParam(QStringLiteral("pidreper"), idReper);
    q.open();
    return q.field(0).asInteger();
}

void mesajStergereReper(const QString &text, const QString &titlu = QStringLiteral("Mesaj"))
{
    platform::ui::DialogRequest r;
    r.caption = titlu;
    r.text = text;
    r.icon = platform::ui::Icon::Warning;
    platform::ui::ask(r);
}

// An idGestiune of 0 means that the statement has no :pidgestiune, and nothing is bound for it. A
// statement that does name it, such as kStergeGestNom, therefore needs a non-zero warehouse id.
void executaStergereReper(platform::Database &db, const QString &sql, int idReper, int idGestiune = 0)
{
    platform::Query q(db);
    q.setSql(sql);
    q.setParam(QStringLiteral("pidreper"), idReper);
    if (idGestiune != 0)
        q.setParam(QStringLiteral("pidgestiune"), idGestiune);
    q.exec();
}

const char *const kStergeGestNom = "delete from gest_nom where idreper=:pidreper and idgestiune=:pidgestiune";

} // namespace

void stergeReperDinGestiune(int idReper, int idGestiune, const QString &cod, const QString &denGestiune,
                            const QString &denReper)
{
    platform::ui::DialogRequest r;
    r.caption = QStringLiteral("Mesaj");
    r.text = QStringLiteral("Doriti sa stergeti de la gestiunea ") + denGestiune
             + QStringLiteral(" reperul: \n\tDenumire reper = ") + denReper + QStringLiteral("\n\tCod reper = ") + cod
             + QStringLiteral("\n\n Continuati?");
    r.icon = platform::ui::Icon::Warning;
    r.buttons = platform::ui::Yes | platform::ui::No;
    // No is preselected here because the answer leads to deleted rows; the exclusion question
    // below preselects Yes, as hiding can be undone.
    r.defaultButton = platform::ui::No;
    if (platform::ui::ask(r) != platform::ui::Yes)
        return;
    // This comes before the split on documents, so neither branch below has to look at the stock
    // again.
    if (!MotorStoc::principal().verificaFaraStoc(
            idReper, idGestiune,
            QStringLiteral("Acest produs nu poate fi sters de la gestiunea selectata deoarece are stoc. ")))
        return;

    platform::Database &db = principalFM()->facturareDB;
    // The two counts are added, so the result is 0 only when the product is in neither table: 0 in
    // repereaviz and 3 in reperenir give 3, and the product counts as used on documents.
    const bool peDocumente
        = numarStergereReper(QStringLiteral("SELECT (SELECT count(*) FROM repereaviz WHERE idreper = :pidreper) + (SELECT count(*) "
                               "FROM reperenir WHERE idreper = :pidreper)"),
                idReper)
          > 0;
    // The count includes the warehouse being removed. A value of 1 means the product would be left
    // in none, while 2 leaves it in one other.
    const int gestiuni = numarStergereReper(QStringLiteral("select count(*) from gest_nom where idreper=:pidreper"), idReper);
    if (peDocumente) {
        if (gestiuni <= 1) {
            mesajStergereReper(QStringLiteral("Acest reper este atasat la cel putin un document, si nu se afla numai in gestiunea "
                                 "din care doriti sa-l stergeti.\n\n Un produs pentru care s-au emis/intocmit "
                                 "documente poate fi sters din gestiunea dorita numai daca este incarcat la o alta "
                                 "gestiune."));
            return;
        }
        try {
            // Only the warehouse link goes here. The nomenclator and denreper rows stay, since
            // documents still refer to the product.
            platform::Transaction t(db);
            executaStergereReper(db, QString::fromLatin1(kStergeGestNom), idReper, idGestiune);
            t.commit();
        } catch (const platform::DbError &e) {
            mesajStergereReper(QStringLiteral("A aparut o eroare la stergere.\r\n") + e.message());
        }
        return;
    }
    try {
        // The link and the product's own rows are deleted in one transaction, and the commit is
        // reached only when every statement has succeeded.
        platform::Transaction t(db);
        executaStergereReper(db, QString::fromLatin1(kStergeGestNom), idReper, idGestiune);
        // Counted again after the delete, so 0 means that the row just removed was the last one. A
        // product held in two warehouses gives 1 here and keeps its name, product and EDI rows.
        if (numarStergereReper(QStringLiteral("select count(*) from gest_nom where idreper=:pidreper"), idReper) == 0) {
            // The name row must go first: its iddenreper is found through the nomenclator row, and
            // once that is deleted the subquery would match nothing and the name would stay
            // behind.
            executaStergereReper(db,
                    QStringLiteral("delete from denreper where iddenreper in (select iddenreper from nomenclator "
                                   "where idreper=:pidreper)"),
                    idReper);
            executaStergereReper(db, QStringLiteral("delete from nomenclator where idreper=:pidreper"), idReper);
            executaStergereReper(db, QStringLiteral("delete from nomenclatoredi where idreper=:pidreper"), idReper);
        }
        t.commit();
    } catch (const platform::DbError &e) {
        mesajStergereReper(QStringLiteral("Eroare la stergere.") + e.message());
    }
}

bool excludeReperDinLista(int idReper, int idGestiune, const QString &cod, const QString &denGestiune,
                          const QString &denReper)
{
    platform::ui::DialogRequest r;
    r.text = QStringLiteral("Doriti sa excludeti din lista reperul : \n\tDenumire reper: ") + denReper
             + QStringLiteral("\n\tCod reper: ") + cod + QStringLiteral("\n\tGestiunea: ") + denGestiune;
    r.icon = platform::ui::Icon::Warning;
    r.buttons = platform::ui::Yes | platform::ui::No;
    r.defaultButton = platform::ui::Yes;
    if (platform::ui::ask(r) != platform::ui::Yes)
        return false;

    MotorStoc stoc = MotorStoc::principal();
    platform::Database &db = principalFM()->facturareDB;
    // With a single warehouse the stock check itself gets the refusal text. Otherwise the
    // warehouses are checked one by one and the refusal is put together here; a product in no
    // warehouse passes through the empty loop and can be excluded.
    if (numarStergereReper(QStringLiteral("select count(*) AS lacate from gest_nom where idreper=:pidreper"), idReper) == 1) {
        if (!stoc.verificaFaraStoc(idReper, idGestiune,
                                   QStringLiteral("Acest produs nu poate fi exclus din lista deoarece are stoc. ")))
            return false;
    } else {
        platform::Query g(db);
        // The left join keeps a gest_nom row even when its gestiune row does not exist, so the
        // stock of that warehouse is still checked.
        g.setSql(QStringLiteral("SELECT gn.idgestiune, g.den FROM gest_nom gn LEFT JOIN gestiune g ON g.idgestiune = "
                                "gn.idgestiune WHERE gn.idreper = :pidreper ORDER BY g.den"));
        g.setParam(QStringLiteral("pidreper"), idReper);
        g.open();
        QStringList cuStoc;
        for (g.first(); !g.eof(); g.next())
            if (!stoc.verificaFaraStoc(idReper, g.field(QStringLiteral("idgestiune")).asInteger(), QString()))
                cuStoc << QStringLiteral("   ") + g.field(QStringLiteral("den")).asString() + QStringLiteral("   ");
        // For a product in three warehouses, stock in two of them lists both names, stock in one
        // names just that one, and stock in none goes on to the update.
        if (cuStoc.size() >= 2) {
            mesajStergereReper(QStringLiteral("Acest produs nu poate fi exclus din lista deoarece are stoc in urmatoarele "
                                 "gestiuni: ")
                      + cuStoc.join(QString()),
                  QString());
            return false;
        }
        if (cuStoc.size() == 1) {
            mesajStergereReper(QStringLiteral("Acest produs nu poate fi exclus din lista deoarece are stoc la gestiunea ")
                  + cuStoc.first());
            return false;
        }
    }
    try {
        platform::Transaction t(db);
        // The flag is on the product and not on its warehouse link, which is why stock in any
        // warehouse stops the exclusion.
        executaStergereReper(db, QStringLiteral("update nomenclator set nuafisa=1 where idreper=:pidreper"), idReper);
        t.commit();
    } catch (const platform::DbError &) {
        platform::ui::message(QStringLiteral("Produsul nu a putut fi exclus din lista."), QStringLiteral("Mesaj"),
                              platform::ui::Icon::None);
        return false;
    }
    platform::ui::message(QStringLiteral("Produsul a fost exclus din lista."), QStringLiteral("Mesaj"),
                          platform::ui::Icon::None);
    return true;
}

// Showing again asks nothing and tells nothing, not even a failure: the list
// that is read again right after shows what is stored.
void afiseazaReperExclus(int idReper)
{
    try {
        executaStergereReper(principalFM()->facturareDB,
                QStringLiteral("update nomenclator set nuafisa=null where idreper=:pidreper"), idReper);
    } catch (const platform::DbError &) {
    }
}

void afiseazaToateRepereleExcluse()
{
    try {
        platform::Query q(principalFM()->facturareDB);
        // There is no where clause: the flag is cleared on every product row, whether it was set
        // or not.
        q.setSql(QStringLiteral("update nomenclator set nuafisa=null"));
        q.exec();
    } catch (const platform::DbError &) {
    }
}
