/*
 * Writes receipts and exits straight into the tables and reads back balances and charges as short
 * texts that tests can compare. Each receipt or exit is a document, a line and a movement,
 * inserted in that order because each refers to the ids before it. Nothing here charges exits to
 * entries: iesire leaves the receipt balances alone, and alocari shows the miscarestoc rows that
 * other code has written. The helpers write through company, while db is a second connection for
 * the code under test.
 */
#include "support/fixturaStoc.h"

#include "platform/db/query.h"
#include "stock/cantitateStoc.h"

#include <QVariantMap>

#include <atomic>

namespace {

QString dataSql(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QString normal(const QString &text)
{
    // Passes the text through CantitateStoc so that trailing zeros do not matter in a comparison;
    // an empty text, such as a missing balance, stays empty and is not parsed.
    return text.isEmpty() ? QString() : CantitateStoc::dinText(text).text();
}

// Numbers the connections of this process, "stoc0", "stoc1" and so on; atomic, so fixtures built
// in different threads still get different names.
std::atomic<int> contor{0};

} // namespace

QDate zi(int ziua, int luna, int an)
{
    // The parameters go day, month, year, the reverse of QDate: zi(5) is 5 February 2024 with the
    // defaults.
    return QDate(an, luna, ziua);
}

FixturaStoc::FixturaStoc()
    : db(QStringLiteral("stoc%1").arg(contor++))
{
    // company is declared before db in the class, so its database already exists when db connects
    // to it.
    company.connect(db);
}

int FixturaStoc::gestiune(const QString &den)
{
    // The code is the first 10 characters of the name, so names that begin alike share a code.
    return company.insertRow(QStringLiteral("gestiune"), {{"den", den}, {"cod", den.left(10)}}, "idgestiune").toInt();
}

int FixturaStoc::produs(const QString &cod, const QString &um)
{
    const QString idDen =
        company.insertRow(QStringLiteral("denreper"), {{"denreper_ro", QString(QStringLiteral("Produs ") + cod)}}, "iddenreper");
    return company.insertRow(QStringLiteral("nomenclator"), {{"cod", cod}, {"um", um}, {"iddenreper", idDen}},
                             "idreper")
        .toInt();
}

int FixturaStoc::document(const QString &tipdoc, const QDate &data, const QString &stare)
{
    return company
        .insertRow(QStringLiteral("doc"),
                   {{"tipdoc", tipdoc}, {"datadoc", dataSql(data)}, {"stare", stare}, {"nrdoc", QString(tipdoc + "-1")}},
                   "iddoc")
        .toInt();
}

FixturaStoc::Intrare FixturaStoc::receptie(int idGestiune, int idReper, const QString &cantitate, const QDate &data,
                                           const QString &tipdoc, const QString &lot, int idDoc, const QString &um)
{
    Intrare r;
    // A given id puts another line on the same document; data then dates only the movement, so
    // pass the document's own date.
    r.idDoc = idDoc > 0 ? idDoc : document(tipdoc, data);
    // The prices agree with the rate: 10 without VAT at 19% is 11.9 with it. The balance starts
    // equal to the received quantity.
    QVariantMap linie{{"iddoc", r.idDoc},       {"idreper", idReper},        {"idgestiune", idGestiune},
                      {"cantrecep", cantitate}, {"stoc_ramas_recep", cantitate}, {"um", um},
                      {"pretftvarecep", "10"},  {"pretctvarecep", "11.9"},   {"cotatvarecep", "19"}};
    // A null lot leaves the column out, while an empty one is written as given.
    if (!lot.isNull())
        linie.insert("lot", lot);
    r.idRepernir = company.insertRow(QStringLiteral("reperenir"), linie, "idrepernir").toInt();
    r.idMiscare = company
                      .insertRow(QStringLiteral("miscare"),
                                 {{"iddoc", r.idDoc},
                                  {"idgestiune", idGestiune},
                                  {"idreper", idReper},
                                  {"cantitate", cantitate},
                                  {"um", um},
                                  {"datadoc", dataSql(data)},
                                  {"idtipmiscare", 1},
                                  {"idrepernir", r.idRepernir}},
                                 "idmiscare")
                      .toInt();
    return r;
}

FixturaStoc::Iesire FixturaStoc::iesire(int idGestiune, int idReper, const QString &cantitate, const QDate &data,
                                        int idDoc, const QString &lot, int idMiscareStorno, const QString &um)
{
    Iesire r;
    r.idDoc = idDoc > 0 ? idDoc : document(QStringLiteral("AE"), data);
    QVariantMap linie{{"iddoc", r.idDoc}, {"idreper", idReper}, {"idgestiune", idGestiune},
                      {"cantitate", cantitate}, {"um", um}};
    if (!lot.isNull())
        linie.insert("lot", lot);
    r.idReperAviz = company.insertRow(QStringLiteral("repereaviz"), linie, "idreperaviz").toInt();
    // The movement carries the opposite sign of the line: an exit of "3" moves -3, and a reversal
    // line of "-3" moves 3 back in.
    QVariantMap miscare{{"iddoc", r.idDoc},
                        {"idgestiune", idGestiune},
                        {"idreper", idReper},
                        {"cantitate", (-CantitateStoc::dinText(cantitate)).text()},
                        {"um", um},
                        {"datadoc", dataSql(data)},
                        {"idtipmiscare", 2},
                        {"idreperaviz", r.idReperAviz}};
    // Links a reversal to the exit movement it undoes; with 0 the column is left out.
    if (idMiscareStorno > 0)
        miscare.insert("idmiscarestorno", idMiscareStorno);
    r.idMiscare = company.insertRow(QStringLiteral("miscare"), miscare, "idmiscare").toInt();
    return r;
}

QString FixturaStoc::sold(int idRepernir)
{
    return normal(company.scalar(QStringLiteral("SELECT stoc_ramas_recep FROM reperenir WHERE idrepernir = :p"),
                                 {{"p", idRepernir}}));
}

QStringList FixturaStoc::alocari(int idMiscareIesire)
{
    // Reads on the fixture's connection and not on db, so changes that db has not committed do not
    // show up here.
    platform::Query q(company.fixture());
    // PostgreSQL sorts nulls last, so a charge without an entry comes after the others.
    q.setSql(QStringLiteral("SELECT idmiscare_intrare, cantitate_iesire, stoc_ramas, idmetodastoc FROM miscarestoc "
                            "WHERE idmiscare_iesire = :p ORDER BY idmiscare_intrare"));
    q.setParam(QStringLiteral("p"), idMiscareIesire);
    q.open();
    QStringList rows;
    for (q.first(); !q.eof(); q.next()) {
        const platform::Field intrare = q.field(QStringLiteral("idmiscare_intrare"));
        // A charge of 3 on entry 12 that leaves 7, by method 1, reads "12:3:7:1".
        rows << (intrare.isNull() ? QStringLiteral("-") : intrare.asExactText()) + QLatin1Char(':')
                    + normal(q.field(QStringLiteral("cantitate_iesire")).asExactText()) + QLatin1Char(':')
                    + normal(q.field(QStringLiteral("stoc_ramas")).asExactText()) + QLatin1Char(':')
                    + q.field(QStringLiteral("idmetodastoc")).asExactText();
    }
    return rows;
}

void FixturaStoc::stergeMiscariDocument(int idDoc)
{
    // Only the document's state and its movements change here. The balances in reperenir are not
    // touched, so the engine's undo has to give the quantities back before this call.
    company.exec(QStringLiteral("UPDATE doc SET stare = 'A' WHERE iddoc = :p"), {{"p", idDoc}});
    company.exec(QStringLiteral("DELETE FROM miscare WHERE iddoc = :p"), {{"p", idDoc}});
}
