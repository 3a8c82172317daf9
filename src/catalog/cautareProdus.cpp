/*
 * Looks up products by code, bar code or name with parameterised SQL. The count uses a local query
 * on facturareDB, while the two open functions replace the statement of the caller's query and
 * leave it open on the rows.
 */
#include "catalog/cautareProdus.h"

#include "app/principal.h"
#include "platform/db/query.h"

namespace cautareprodus {

int numaraProduseCuCod(const QString &cod)
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT count(*) AS nr FROM nomenclator n WHERE trim(upper(n.cod))=trim(upper(:pcodreper)) "
                            "OR trim(upper(n.codbare))=trim(upper(:pcodreper))"));
    q.setParam(QStringLiteral("pcodreper"), cod);
    q.open();
    return q.field(QStringLiteral("nr")).asInteger();
}

// The outer joins keep a product that has no warehouse row, since its desfiintare is then NULL.
// The date test is strict: for 2024-05-10 a warehouse closed that day drops out and one closed on
// 2024-05-11 stays.
void deschideDupaCod(platform::Query &q, const QString &cod, const QString &dataSql)
{
    q.close();
    q.setSql(QStringLiteral(
        "SELECT DISTINCT g.ordine, n.idreper, n.iddenreper, n.cod, n.codbare, n.um, n.idcotatva, n.idacciza, "
        "n.valacciza, n.nuafisa, denreper_ro, gn.idgestiune, gn.*, \t   (SELECT cotatva FROM cotatva WHERE idcotatva = "
        "n.idcotatva) AS cotatva \t   from denreper dr,nomenclator n LEFT OUTER JOIN gest_nom AS gn ON  "
        "n.idreper=gn.idreper \t   LEFT JOIN gestiune AS g ON gn.idgestiune = g.idgestiune \t   WHERE (upper(n.cod) = "
        "upper(:pcodreper) OR upper(n.codbare) = upper(:pcodreper)) and  n.iddenreper = dr.iddenreper \t   AND ( "
        "g.desfiintare > :pdata OR g.desfiintare IS NULL ) \t   ORDER BY g.ordine "));
    q.setParam(QStringLiteral("pcodreper"), cod);
    q.setParam(QStringLiteral("pdata"), dataSql);
    q.open();
}

// Blanks become % before the trim, and LIKE must match the whole name: 'ulei masline' finds names
// that start with ulei and end with masline, while ' ulei ' finds ulei anywhere.
void deschideDupaDenumire(platform::Query &q, const QString &tipar, int idGestiune)
{
    q.close();
    q.setSql(QStringLiteral(
        "SELECT n.idreper, n.iddenreper, n.cod, n.um, n.idcotatva, n.idacciza, n.valacciza, n.nuafisa, denreper_ro, "
        "gn.idgestiune, gn.*, \t(SELECT cotatva FROM cotatva WHERE idcotatva = n.idcotatva) AS cotatva, cantaribil, "
        "n.fractie \tFROM denreper dr, nomenclator n \tLEFT OUTER JOIN gest_nom AS gn ON  n.idreper=gn.idreper \tWHERE "
        "UPPER(TRIM(dr.denreper_ro)) LIKE UPPER(TRIM(REPLACE(:pdenreper, ' ', '%'))) and  n.iddenreper = "
        "dr.iddenreper ")
             + (idGestiune > 0 ? QStringLiteral("AND gn.idgestiune = :pidgestiune ") : QString())
             + QStringLiteral("ORDER BY idgestiune "));
    q.setParam(QStringLiteral("pdenreper"), tipar);
    // The parameter is set only when the statement holds its placeholder.
    if (idGestiune > 0)
        q.setParam(QStringLiteral("pidgestiune"), idGestiune);
    q.open();
}

} // namespace cautareprodus
