/*
 * Opens a logged-in session on a fresh company database and writes catalogue and stock rows
 * directly with SQL, without going through the windows. The helpers return the new row's id where
 * later rows need it, so a test usually chains them: warehouse, product, then receipt or movement.
 * SetUp has to run before the helpers, because produs uses the VAT rate id it stores.
 * randuriScrise works the other way round and reads back what a save left in the tables.
 */
#include "support/fixturaNomenclator.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/formatsettings.h"
#include "platform/ui/instances.h"

void NomenclatorTest::SetUp()
{
    // Connects the main window's own database object, so the program's windows and the helpers
    // work on the same company.
    company.connect(principalFM()->facturareDB);
    TprincipalFM *p = principalFM();
    p->numeUtilizator = QStringLiteral("ana");
    p->esteConectat = true;
    p->optiune1 = 2;
    p->optiune3 = 2;
    p->optiune29 = 3;
    platform::formatSettings() = utilityFM()->setariFormat;
    idTva19 = company.insertRow(QStringLiteral("cotatva"), {{"cotatva", "19"}}, "idcotatva").toInt();
    idTva9 = company.insertRow(QStringLiteral("cotatva"), {{"cotatva", "9"}}, "idcotatva").toInt();
    company.exec(QStringLiteral("INSERT INTO um (um) VALUES ('BUC'), ('KG'), ('L')"));
}

void NomenclatorTest::TearDown()
{
    // Runs before the fixture's members are destroyed, so the windows go while the company
    // database still exists. Window pointers kept by a derived fixture are not to be used after
    // this.
    platform::ui::destroyAllInstances();
}

int NomenclatorTest::gestiune(const QString &cod, const QString &den)
{
    return company
        .insertRow(QStringLiteral("gestiune"), {{"cod", cod}, {"den", den.isEmpty() ? QString(QStringLiteral("Gestiune ") + cod) : den}},
                   "idgestiune")
        .toInt();
}

int NomenclatorTest::produs(const QString &cod, const QString &den, int idGestiune, const QString &pret,
                            const QVariant &faratva, const QVariantMap &altele)
{
    // The name lives in its own row, which must exist first because the product row refers to its
    // id.
    const QString idDen = company.insertRow(QStringLiteral("denreper"), {{"denreper_ro", den}}, "iddenreper");
    QVariantMap valori{{"iddenreper", idDen}, {"um", "BUC"}, {"idcotatva", idTva19}, {"codvaluta", "RON"}};
    // A null code leaves the column out, while an empty one is written as an empty text.
    if (!cod.isNull())
        valori.insert(QStringLiteral("cod"), cod);
    // Applied last, so a test's value replaces a default: {"um", "KG"} wins over "BUC".
    for (auto it = altele.begin(); it != altele.end(); ++it)
        valori.insert(it.key(), it.value());
    const int idReper = company.insertRow(QStringLiteral("nomenclator"), valori, "idreper").toInt();
    // With no warehouse, pret and faratva are not used.
    if (idGestiune > 0)
        inGestiune(idReper, idGestiune, pret, faratva);
    return idReper;
}

void NomenclatorTest::inGestiune(int idReper, int idGestiune, const QString &pret, const QVariant &faratva)
{
    // The price and the flag travel as text and are cast in the SQL. A null faratva is sent as a
    // null of text type, so the cast yields NULL and not 0.
    company.exec(QStringLiteral("INSERT INTO gest_nom (idreper, idgestiune, pret, faratva, codvaluta) "
                                "VALUES (:r, :g, CAST(:p AS numeric), CAST(:f AS integer), 'RON')"),
                 {{"r", idReper}, {"g", idGestiune}, {"p", pret}, {"f", faratva.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(faratva.toString())}});
}

void NomenclatorTest::miscare(int idReper, int idGestiune, const QString &cantitate, int idDoc)
{
    QVariantMap valori{{"idreper", idReper}, {"idgestiune", idGestiune}, {"cantitate", cantitate}, {"um", "BUC"}};
    // Without a document the column is left out, so no id of 0 is written.
    if (idDoc > 0)
        valori.insert(QStringLiteral("iddoc"), idDoc);
    company.insertRow(QStringLiteral("miscare"), valori);
}

int NomenclatorTest::receptie(int idReper, int idGestiune, const QString &cantitate, const QVariantMap &altele)
{
    const int idDoc = document(QStringLiteral("NIR"), QStringLiteral("2"), QStringLiteral("NIR1"), QStringLiteral("2020-01-01"));
    QVariantMap linie{{"iddoc", idDoc}, {"idreper", idReper}, {"idgestiune", idGestiune},
                      {"cantrecep", cantitate}, {"stoc_ramas_recep", cantitate}, {"um", "BUC"}};
    // Overrides the defaults of the line but not the movement below. With a quantity of "10" and
    // stoc_ramas_recep "4" in altele, the line has 4 left of 10 while the movement still enters
    // 10.
    linie.insert(altele);
    const int idLinie = company.insertRow(QStringLiteral("reperenir"), linie, "idrepernir").toInt();
    // Written after the line, because idrepernir ties the movement to it. Type 1 marks an entry;
    // randuriScrise counts type 2 as exits.
    company.insertRow(QStringLiteral("miscare"),
                      {{"iddoc", idDoc}, {"idgestiune", idGestiune}, {"idreper", idReper}, {"cantitate", cantitate},
                       {"um", "BUC"}, {"datadoc", "2020-01-01"}, {"idtipmiscare", 1}, {"idrepernir", idLinie}});
    return idLinie;
}

int NomenclatorTest::document(const QString &tipdoc, const QString &stare, const QString &nrdoc, const QString &data)
{
    return company
        .insertRow(QStringLiteral("doc"),
                   {{"tipdoc", tipdoc}, {"stare", stare}, {"nrdoc", nrdoc.isEmpty() ? tipdoc : nrdoc}, {"datadoc", data}},
                   "iddoc")
        .toInt();
}

QString NomenclatorTest::numarRanduri(const QString &tabela)
{
    // A table name cannot be a bound parameter, so it is joined into the SQL and must be a plain
    // name written in the test.
    return company.scalar(QStringLiteral("SELECT count(*) FROM ") + tabela);
}

QStringList NomenclatorTest::randuriScrise(std::initializer_list<const char *> tabele)
{
    QStringList r;
    for (const char *t : tabele) {
        const QString n = numarRanduri(QString::fromLatin1(t));
        if (n != QLatin1String("0"))
            r << QString::fromLatin1(t) + QLatin1Char(':') + n;
    }
    // Added even when the count is 0, unlike the tables above: one row in doc and none in
    // reperenir give "doc:1", "iesiri:0".
    r << QStringLiteral("iesiri:") + company.scalar(QStringLiteral("SELECT count(*) FROM miscare WHERE idtipmiscare = 2"));
    return r;
}
