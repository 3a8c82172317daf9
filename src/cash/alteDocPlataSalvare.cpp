/*
 * Inserts a document row into alte_doc_plata and, when asked, a second row for its payment.
 * salveaza runs both inserts in one runTransaction call, while insereaza binds one row and returns
 * the id the database gave it. That id links the payment to its document through i_idaltedocplata,
 * so the document must be written first.
 */
#include "cash/alteDocPlataSalvare.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

int SalvareAltDocPlata::insereaza(platform::Database &db, const RandAltDocPlata &r, const QVariant &idDocumentPlatit)
{
    platform::Query q(db);
    q.setSql(QStringLiteral(
        "INSERT INTO alte_doc_plata (idoperatiune, idgrupa, codmodplata, idfirma, tipdoc, seriedoc, descrieredoc, data, "
        "datascadenta, codvaluta, cotatva, valoareftva, valoaretva, valoare, doccasa, i_idaltedocplata, idcasierie, "
        "cursschimb, docbanca, idemicontbanca, idoperatiunebanca) VALUES (:pidoperatiune, :pidgrupa, :pcodmodplata, "
        ":pidfirma, :ptipdoc, :pseriedoc, :pdescrieredoc, CAST(:pdata AS DATE), CAST(:pdatascadenta AS DATE), "
        ":pcodvaluta, :pcotatva, :pvaloareftva, :pvaloaretva, :pvaloare, :pdoccasa, :pi_idaltedocplata, :pidcasierie, "
        ":pcursschimb, :pdocbanca, :pidemicontbanca, :pidoperatiunebanca) RETURNING idaltedocplata"));
    // An unset QVariant carries no type, so it is replaced by a null of the column's type: an
    // unset idFirma is bound as an integer NULL.
    auto sauNull = [](const QVariant &v, QMetaType tip) { return v.isValid() ? v : QVariant(tip); };
    const QMetaType intreg(QMetaType::Int);
    const QMetaType real(QMetaType::Double);
    const QMetaType text(QMetaType::QString);
    q.setParam(QStringLiteral("pidoperatiune"), r.idOperatiune);
    q.setParam(QStringLiteral("pidgrupa"), sauNull(r.idGrupa, intreg));
    q.setParam(QStringLiteral("pcodmodplata"), sauNull(r.codModPlata, intreg));
    q.setParam(QStringLiteral("pidfirma"), sauNull(r.idFirma, intreg));
    q.setParam(QStringLiteral("ptipdoc"), sauNull(r.tipDoc, text));
    q.setParam(QStringLiteral("pseriedoc"), r.serieDoc);
    q.setParam(QStringLiteral("pdescrieredoc"), r.descriere);
    // Dates are bound as text and cast to DATE in the statement; an unset due date is a text NULL,
    // which casts to a NULL date.
    q.setParam(QStringLiteral("pdata"), r.dataSql);
    q.setParam(QStringLiteral("pdatascadenta"), sauNull(r.dataScadentaSql, text));
    q.setParam(QStringLiteral("pcodvaluta"), r.codValuta);
    q.setParam(QStringLiteral("pcotatva"), sauNull(r.cotaTva, real));
    q.setParam(QStringLiteral("pvaloareftva"), sauNull(r.valoareFaraTva, real));
    q.setParam(QStringLiteral("pvaloaretva"), sauNull(r.valoareTva, real));
    q.setParam(QStringLiteral("pvaloare"), sauNull(r.valoare, real));
    q.setParam(QStringLiteral("pdoccasa"), sauNull(r.docCasa, intreg));
    q.setParam(QStringLiteral("pi_idaltedocplata"), sauNull(idDocumentPlatit, intreg));
    q.setParam(QStringLiteral("pidcasierie"), sauNull(r.idCasierie, intreg));
    q.setParam(QStringLiteral("pcursschimb"), sauNull(r.cursSchimb, real));
    q.setParam(QStringLiteral("pdocbanca"), sauNull(r.docBanca, intreg));
    q.setParam(QStringLiteral("pidemicontbanca"), sauNull(r.idEmiContBanca, intreg));
    // Zero or a negative direction is stored as NULL: 1 stays 1, 0 becomes NULL.
    q.setParam(QStringLiteral("pidoperatiunebanca"),
               r.idOperatiuneBanca > 0 ? QVariant(r.idOperatiuneBanca) : QVariant(intreg));
    // The insert is opened like a select because RETURNING yields a row with the new id.
    q.open();
    return q.field(0).asInteger();
}

RezultatAltDocPlata SalvareAltDocPlata::salveaza(platform::Database &db, const DateAltDocPlata &date)
{
    RezultatAltDocPlata rezultat;
    platform::runTransaction(db, [&] {
        // The body can run more than once, so ids left by a rolled-back attempt are cleared before
        // each run.
        rezultat = {};
        // The empty QVariant gives the document row a NULL link, as it pays no other document.
        rezultat.idDocument = insereaza(db, date.document, QVariant());
        if (date.cuPlata)
            rezultat.idPlata = insereaza(db, date.plata, rezultat.idDocument);
    });
    return rezultat;
}
