// List views filled from the database, and the temporary tables through which
// a list is saved, restored or sorted.
#include "common/utility.h"
#include "common/tabelaTemporara.h"

#include "app/principal.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QRegularExpression>

#include <functional>

// Gives the table name ready to be placed in a statement. "Nir" saved by user "ana" becomes
// temporarnirana, so each user has a separate table for the same kind of list. User "ana-1" gives
// a name with a hyphen, which comes back in double quotes.
QString numeTabelaTemporara(const QString &nume)
{
    static const QRegularExpression identificator(QStringLiteral("^[a-z_][a-z0-9_$]*$"));
    // Lowered before the check, because the pattern accepts lower case alone and because a quoted
    // name is not folded by the database. Without it the quoted and unquoted forms could mean
    // different tables.
    const QString tabela = (QStringLiteral("temporar") + nume + principalFM()->numeUtilizator).toLower();
    if (identificator.match(tabela).hasMatch())
        return tabela;
    return QLatin1Char('"') + QString(tabela).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

namespace {

using ParametriUtilityListe = QList<QPair<QString, QVariant>>;

// Empties the list and adds one item per row: the caption and the sub-items
// are the named fields (a field name may be a function of the row).
using Texte = std::function<QStringList(const platform::Query &q, int rand)>;

// Common path of the loaders below: each supplies a statement, its parameters and a function that
// turns a row into texts. Errors are not handled here, so a DbError reaches the window that asked
// for the list.
void incarcaLista(platform::Database &bd, platform::ui::ListView *lista, const QString &sql, const ParametriUtilityListe &parametri,
                  const Texte &texte, bool bifabila)
{
    platform::Query q(bd);
    q.setSql(sql);
    for (const auto &p : parametri)
        q.setParam(p.first, p.second);
    // Opened before the list is cleared: if the statement fails, the user still sees the old
    // items.
    q.open();
    lista->clear();
    for (int r = 0; r < q.recordCount(); ++r) {
        QStringList t = texte(q, r);
        // The first text becomes the caption, the others the sub-items in order. The row function
        // must therefore return at least one text, since takeFirst() may not be called on an empty
        // list.
        const QString titlu = t.takeFirst();
        QTreeWidgetItem *element = lista->addItem(titlu, t);
        // Setting a state is what gives a tree item its check box; an item that never receives one
        // shows none. areElementeBifabile later relies on this difference.
        if (bifabila)
            element->setCheckState(0, Qt::Unchecked);
    }
}

// Reads a named field of any row without moving the dataset's current record.
QString camp(const platform::Query &q, int rand, const QString &nume)
{
    return q.fieldAt(rand, q.fieldIndex(nume)).asString();
}

// Builds the row function for plain field lists. The order of the names is the order of the
// columns, the first being the caption. The names are captured by value because the function is
// used after the argument list is gone.
Texte campuri(const QStringList &nume)
{
    return [nume](const platform::Query &q, int rand) {
        QStringList texte;
        for (const QString &n : nume)
            texte.append(camp(q, rand, n));
        return texte;
    };
}

// The columns are name, code, id and the no-lot mark. The mark is "1" when faralot is 1 and an
// empty text otherwise, so windows reading the last column must not expect a "0".
Texte campuriGestiune()
{
    return [](const platform::Query &q, int rand) {
        const bool faraLot = q.fieldAt(rand, q.fieldIndex(QStringLiteral("faralot"))).asInteger() == 1;
        return QStringList{camp(q, rand, QStringLiteral("den")), camp(q, rand, QStringLiteral("cod")),
                           camp(q, rand, QStringLiteral("idgestiune")), faraLot ? QStringLiteral("1") : QString()};
    };
}

// "temporar" + name + user: an ordinary table whose name the database folds
// to lower case. A name that is not a plain identifier is quoted (in lower
// case, so that it is the same table) and cannot change the statement.

QString coloaneText(int numar)
{
    // For 2 columns the result is "COL0 CHAR(250), COL1 CHAR(250)". The names are unquoted, so
    // PostgreSQL stores them as col0 and col1, which is how adaugaRanduri asks for them.
    QStringList coloane;
    for (int c = 0; c < numar; ++c)
        coloane.append(QStringLiteral("COL%1 CHAR(250)").arg(c));
    return coloane.join(QStringLiteral(", "));
}

// Writes every item of the list (caption and sub-items) as one row of the table.
void scrieElemente(platform::Database &bd, const QString &tabela, platform::ui::ListView *lista, int coloane,
                   bool substituieApostrof)
{
    // Three columns give ":pcol0, :pcol1, :pcol2". The INSERT names no columns, so their number
    // and order must be those with which coloaneText created the table.
    QStringList parametri;
    for (int c = 0; c < coloane; ++c)
        parametri.append(QStringLiteral(":pcol%1").arg(c));
    platform::Query q(bd);
    q.setSql(QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" VALUES (")
             + parametri.join(QStringLiteral(", ")) + QLatin1Char(')'));
    // The statement is set once and executed again for each item with new parameter values. With
    // an empty list nothing runs and the table stays empty.
    for (int r = 0; r < lista->itemCount(); ++r) {
        for (int c = 0; c < coloane; ++c) {
            QString text = lista->text(r, c);
            // The apostrophe is stored as the five characters u0027 and put back by adaugaRanduri.
            // It lengthens the text by four each time, and PostgreSQL refuses a value over 250
            // characters, which makes the whole save fail.
            if (substituieApostrof)
                text.replace(QLatin1Char('\''), QLatin1String("u0027"));
            q.setParam(QStringLiteral("pcol%1").arg(c), text);
        }
        q.exec();
    }
}

// Appends one item per row read: COL0 the caption, COL1... the sub-items.
void adaugaRanduri(const platform::Query &q, platform::ui::ListView *lista, bool bifabila, bool refaApostrof)
{
    // The same formula as in the callers that create the table, so a list without columns still
    // has its caption in col0.
    const int coloane = qMax(1, lista->columnCount());
    for (int r = 0; r < q.recordCount(); ++r) {
        QStringList texte;
        for (int c = 0; c < coloane; ++c) {
            // CHAR(250) fills each value with blanks up to its full length, so without the trim
            // every cell would come back 250 characters wide.
            QString text = q.fieldAt(r, q.fieldIndex(QStringLiteral("col%1").arg(c))).asString().trimmed();
            if (refaApostrof)
                text.replace(QLatin1String("u0027"), QLatin1String("'"), Qt::CaseInsensitive);
            texte.append(text);
        }
        const QString titlu = texte.takeFirst();
        QTreeWidgetItem *element = lista->addItem(titlu, texte);
        if (bifabila)
            element->setCheckState(0, Qt::Unchecked);
    }
}

// Judges the whole list by its first item, so it must be asked before the list is cleared. An
// empty list counts as having no check boxes.
bool areElementeBifabile(platform::ui::ListView *lista)
{
    return lista->itemCount() > 0 && lista->item(0)->data(0, Qt::CheckStateRole).isValid();
}

} // namespace

// --- Lists from the database ---

void TutilityFM::incarcaGestiuniInLista(platform::ui::ListView *lista)
{
    const QString filtru = principalFM()->filtruGestiuniUtilizator;
    QString sql = QStringLiteral("SELECT * FROM gestiune ");
    // The condition on idgestiune gives the filter a WHERE to attach to, and it also leaves out
    // rows with an id of 0 or less whenever a filter is set.
    if (!filtru.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE idgestiune > 0 ") + filtru;
    incarcaLista(bd(), lista, sql + QStringLiteral(" ORDER BY ordine, den "), {}, campuriGestiune(), true);
}

// Same list and columns as incarcaGestiuniInLista, but limited by filtruGestiuniStocUtilizator,
// the separate stock filter of the user.
void TutilityFM::incarcaGestiuniStocInLista(platform::ui::ListView *lista)
{
    const QString filtru = principalFM()->filtruGestiuniStocUtilizator;
    QString sql = QStringLiteral("SELECT * FROM gestiune ");
    if (!filtru.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE idgestiune > 0 ") + filtru;
    incarcaLista(bd(), lista, sql + QStringLiteral(" ORDER BY ordine, den "), {}, campuriGestiune(), true);
}

void TutilityFM::incarcaGestiuniActiveLaData(platform::ui::ListView *lista, const QString &data)
{
    const QString dataSql = convertesteDataPentruSql(data);
    // WHERE is present here even without a user filter, because the date condition is always added
    // after it with AND.
    QString sql = QStringLiteral("SELECT * FROM gestiune WHERE idgestiune > 0 ");
    const QString filtru = principalFM()->filtruGestiuniUtilizator;
    if (!filtru.trimmed().isEmpty())
        sql += filtru;
    // A warehouse without a closing date is always listed, and one closed on the very day asked
    // for still is, because of the >=. The brackets keep the OR from undoing the conditions in
    // front.
    sql += QStringLiteral(" AND (desfiintare IS NULL OR desfiintare >= CAST(:pdata AS DATE)) ORDER BY ordine, den ");
    incarcaLista(bd(), lista, sql, {{QStringLiteral("pdata"), dataSql}}, campuriGestiune(), true);
}

// The group's name is the caption; its id is the first sub-item and its code the second.
void TutilityFM::incarcaGrupeProduseInLista(platform::ui::ListView *lista)
{
    incarcaLista(
        bd(), lista, QStringLiteral("SELECT * FROM grupaprodus ORDER BY dengrupaprodus "), {},
        campuri({QStringLiteral("dengrupaprodus"), QStringLiteral("idgrupaprodus"), QStringLiteral("codgrupaprodus")}),
        true);
}

// For callers that write their own SELECT: it has to name its columns camp1, camp2 and so on, plus
// campid. With numarColoane 2 the item shows camp1 and camp2 and carries campid as its last
// sub-item, so the place of the id moves with the number of columns.
void TutilityFM::incarcaListaCampuri(platform::ui::ListView *lista, const QString &textSql, int numarColoane)
{
    QStringList nume;
    for (int i = 1; i <= qMax(1, numarColoane); ++i)
        nume.append(QStringLiteral("camp%1").arg(i));
    nume.append(QStringLiteral("campid"));
    incarcaLista(bd(), lista, textSql, {}, campuri(nume), true);
}

// textSql must return denfirma, idfirma and adrfirma, in any order, since the fields are looked up
// by name. The id is the first sub-item.
void TutilityFM::incarcaListaFirme(platform::ui::ListView *lista, const QString &textSql)
{
    incarcaLista(bd(), lista, textSql, {},
                 campuri({QStringLiteral("denfirma"), QStringLiteral("idfirma"), QStringLiteral("adrfirma")}), true);
}

// Items come without check boxes, so this list suits choosing a single row. textSql must return
// denjudet and codjudet.
void TutilityFM::incarcaListaJudete(platform::ui::ListView *lista, const QString &textSql)
{
    incarcaLista(bd(), lista, textSql, {}, campuri({QStringLiteral("denjudet"), QStringLiteral("codjudet")}), false);
}

// The statement must supply zona for the caption and idzona for the sub-item; each item gets an
// empty check box.
void TutilityFM::incarcaListaZone(platform::ui::ListView *lista, const QString &textSql)
{
    incarcaLista(bd(), lista, textSql, {}, campuri({QStringLiteral("zona"), QStringLiteral("idzona")}), true);
}

void TutilityFM::incarcaListaAngajati(platform::ui::ListView *lista, const QString &textSql)
{
    incarcaLista(
        bd(), lista, textSql, {},
        [](const platform::Query &q, int rand) {
            // Family name and first name share the caption, each trimmed so that just one blank
            // stands between them. That is why this loader brings its own row function and does
            // not use campuri.
            return QStringList{camp(q, rand, QStringLiteral("nume")).trimmed() + QLatin1Char(' ')
                                   + camp(q, rand, QStringLiteral("prenume")).trimmed(),
                               camp(q, rand, QStringLiteral("idang")), camp(q, rand, QStringLiteral("nrfirme"))};
        },
        false);
}

// The cash desks tied to one report. The id is the caption here and the name the sub-item, the
// reverse of the general lists above, so code reading the selection must take the id from column
// 0.
void TutilityFM::incarcaCasieriiRaportGestiune(platform::ui::ListView *lista, int idRaport)
{
    incarcaLista(bd(), lista,
                 QStringLiteral("SELECT c.idcasierie, c.dencasierie FROM casierie c, raportgestiunecasierie r "
                                "WHERE r.idcasierie = c.idcasierie AND r.idraportgestiune = :pidraportgestiune "
                                "ORDER BY c.dencasierie"),
                 {{QStringLiteral("pidraportgestiune"), idRaport}},
                 campuri({QStringLiteral("idcasierie"), QStringLiteral("dencasierie")}), false);
}

// The warehouses tied to one report, laid out like incarcaCasieriiRaportGestiune with the id as
// the caption.
void TutilityFM::incarcaGestiuniRaportGestiune(platform::ui::ListView *lista, int idRaport)
{
    incarcaLista(bd(), lista,
                 QStringLiteral("SELECT g.idgestiune, g.den FROM gestiune g, raportgestiunegestiune r "
                                "WHERE r.idgestiune = g.idgestiune AND r.idraportgestiune = :pidraportgestiune "
                                "ORDER BY g.den"),
                 {{QStringLiteral("pidraportgestiune"), idRaport}},
                 campuri({QStringLiteral("idgestiune"), QStringLiteral("den")}), false);
}

// Shows every payment method and ticks those recorded for the report in
// raportgestiunefaramodplata. It does not use incarcaLista because the tick depends on the row.
void TutilityFM::incarcaModuriPlataRaportGestiune(platform::ui::ListView *lista, int idRaport)
{
    platform::Query q(bd());
    // EXISTS keeps one row for each payment method, however many link rows there are, and also
    // keeps the methods that have none. A join would repeat the former and lose the latter.
    q.setSql(QStringLiteral("SELECT m.codmodplata, m.descmodplata, CASE WHEN EXISTS (SELECT 1 FROM "
                            "raportgestiunefaramodplata r WHERE r.codmodplata = m.codmodplata AND r.idraportgestiune = "
                            ":pidraportgestiune) THEN 1 ELSE 0 END AS bifat FROM modplata m ORDER BY m.descmodplata"));
    q.setParam(QStringLiteral("pidraportgestiune"), idRaport);
    q.open();
    lista->clear();
    for (int r = 0; r < q.recordCount(); ++r) {
        QTreeWidgetItem *element
            = lista->addItem(camp(q, r, QStringLiteral("descmodplata")), {camp(q, r, QStringLiteral("codmodplata"))});
        element->setCheckState(
            0, q.fieldAt(r, q.fieldIndex(QStringLiteral("bifat"))).asInteger() == 1 ? Qt::Checked : Qt::Unchecked);
    }
}

// --- Temporary tables and saved lists ---

void TutilityFM::stergeTabelaTemporara(const QString &tabela)
{
    try {
        platform::Query q(bd());
        q.setSql(QStringLiteral("drop table if exists ") + tabela);
        q.exec();
    } catch (const platform::DbError &) {
        // Ignored, except inside the caller's transaction, which the failure has ended.
        if (bd().inTransaction())
            throw;
    }
}

// Saves the list's texts in the user's table for nume, replacing an earlier save after asking.
// Ticks are not stored. Database errors in the save are shown in a message and not passed on.
void TutilityFM::salveazaListaInTemporara(const QString &nume, platform::ui::ListView *lista)
{
    verificaConexiunea();
    const QString tabela = numeTabelaTemporara(nume);
    int existente = 0;
    try {
        platform::Query q(bd());
        // to_regclass gives NULL for a missing table where a direct SELECT would raise an error.
        // It reads the text as SQL does, so the quoted form of the name works here as well.
        q.setSql(QStringLiteral("SELECT CASE WHEN to_regclass(:ptabela) IS NULL THEN 0 ELSE 1 END AS exista"));
        q.setParam(QStringLiteral("ptabela"), tabela);
        q.open();
        if (q.field(QStringLiteral("exista")).asInteger() == 1) {
            // The same query object is reused, so the first result is closed before the second
            // statement is set.
            q.close();
            q.setSql(QStringLiteral("SELECT count(*) AS nr FROM ") + tabela);
            q.open();
            existente = q.field(QStringLiteral("nr")).asInteger();
        }
    } catch (const platform::DbError &) {
        existente = 0; // no earlier save
    }
    // An earlier save with no rows is replaced without a question, as nothing would be lost.
    if (existente > 0) {
        platform::ui::DialogRequest intrebare;
        intrebare.caption = QStringLiteral("Atentionare");
        intrebare.text = QStringLiteral("ATENTIE! Deja exista ") + QString::number(existente)
            + QStringLiteral(" inregistrari salvate anterior!\r\nRenuntati la vechile informatii salvate "
                             "si le salvati pe cele noi?");
        intrebare.icon = platform::ui::Icon::Warning;
        intrebare.buttons = platform::ui::Yes | platform::ui::No;
        // No is the default, so pressing Enter by habit keeps the earlier save.
        intrebare.defaultButton = platform::ui::No;
        if (platform::ui::ask(intrebare) != platform::ui::Yes)
            return;
    }
    const int coloane = qMax(1, lista->columnCount());
    try {
        // PostgreSQL lets DROP and CREATE take part in a transaction. commit() is reached after
        // the last row is written, so a failed insert does not make the loss of the earlier save
        // final. The question comes before this point, so no transaction waits for the user.
        platform::Transaction tranzactie(bd());
        platform::Query q(bd());
        q.setSql(QStringLiteral("DROP TABLE IF EXISTS ") + tabela);
        q.exec();
        q.setSql(QStringLiteral("CREATE TABLE ") + tabela + QStringLiteral(" (") + coloaneText(coloane)
                 + QLatin1Char(')'));
        q.exec();
        // The true asks for apostrophes to be replaced; refaceListaDinTemporara passes the
        // matching true to restore them, and the two must stay alike.
        scrieElemente(bd(), tabela, lista, coloane, true);
        tranzactie.commit();
    } catch (const platform::DbError &e) {
        platform::ui::message(QStringLiteral("Eroare la salvarea datelor!\r\n") + e.message(), QStringLiteral("ERROR"),
                              platform::ui::Icon::Warning);
        return;
    }
    platform::ui::message(
        QStringLiteral("Salvarea datelor a fost efectuata cu SUCCES.\r\nPuteti intrerupe preluarea si "
                       "sa continuati mai tarziu de unde ati ramas."),
        QStringLiteral("SUCCES"));
}

// Loads the user's saved table for nume back into the list. Yes replaces the present items, No
// adds the saved ones after them, and any other answer changes nothing. The table itself is kept,
// so it can be loaded again.
void TutilityFM::refaceListaDinTemporara(const QString &nume, platform::ui::ListView *lista)
{
    // An empty list skips the question and counts as a replacement, which has nothing to remove.
    bool inlocuieste = true;
    if (lista->itemCount() > 0) {
        platform::ui::DialogRequest intrebare;
        intrebare.caption = QStringLiteral("ATENTIONARE");
        intrebare.text
            = QStringLiteral(
                  "ATENTIE!\r\nDeja aveti preluate produse in lista.Refacerea din temporara va sterge ceea ce "
                  "ati preluat pana acum.\r\n\r\nContinuati sa incarcati produsele DIN TEMPORARA?")
            + QStringLiteral(
                  "\r\n\r\n YES - sterge produsele incarcate in lista (in document) si le incarca pe cele noi "
                  "din temporara")
            + QStringLiteral("\r\n NO  - nu sterge produsele incarcate in lista (in document) si le adauga pe cele noi "
                             "din temporara dupa cele existente")
            + QStringLiteral("\r\n Cancel  - se renunta la operatiune, totul ramane neschimbat");
        intrebare.icon = platform::ui::Icon::Question;
        intrebare.buttons = platform::ui::Yes | platform::ui::No | platform::ui::Cancel;
        intrebare.defaultButton = platform::ui::Cancel;
        const int raspuns = platform::ui::ask(intrebare);
        // Closing the dialog is treated like Cancel, since just the two explicit answers go on.
        if (raspuns != platform::ui::Yes && raspuns != platform::ui::No)
            return;
        inlocuieste = raspuns == platform::ui::Yes;
    }
    // The table is read before the list is touched: a failed read leaves it as it was.
    platform::Query q(bd());
    try {
        q.setSql(QStringLiteral("SELECT * FROM ") + numeTabelaTemporara(nume));
        q.open();
    } catch (const platform::DbError &e) {
        platform::ui::message(QStringLiteral("Eroare la citirea datelor!\r\nEste posibil ca sa nu existe o salvare "
                                             "anterioara a acestui tip de document.\r\n")
                                  + e.message(),
                              QStringLiteral("ERROR"), platform::ui::Icon::Warning);
        return;
    }
    // Has to be asked before clear(), after which no item is left to tell whether the list uses
    // check boxes.
    const bool bifabila = areElementeBifabile(lista);
    if (inlocuieste)
        lista->clear();
    adaugaRanduri(q, lista, bifabila, true);
    platform::ui::message(
        QStringLiteral("Refacerea datelor a fost efectuata cu SUCCES.\r\nPuteti continua preluarea de "
                       "unde ati ramas.\r\n\r\nVa recomandam sa verificati exactitatea datelor "
                       "incarcate."),
        QStringLiteral("SUCCES"));
}

// Sorts by passing the texts through a temporary table and reading them back in order. Asking for
// column 2 sorts ascending, again for 2 descending, and a third time ascending. Values compare as
// text, and items are rebuilt, so check boxes come back unticked.
void TutilityFM::ordoneazaListaDupaColoana(int coloana, platform::ui::ListView *lista)
{
    const int coloane = qMax(1, lista->columnCount());
    const bool descrescator = coloana == coloanaOrdonataLista;
    platform::Query q(bd());
    try {
        {
            // The inner block ends the transaction before the sorted read. A temporary table in
            // PostgreSQL keeps its rows after commit by default and lives as long as the session,
            // so q can still read it on the same connection.
            platform::Transaction tranzactie(bd());
            platform::Query ddl(bd());
            // The pg_temp prefix limits the drop to this session's own table, so an ordinary table
            // with the same name is not touched.
            ddl.setSql(QStringLiteral("DROP TABLE IF EXISTS pg_temp.temporarOrdonare"));
            ddl.exec();
            ddl.setSql(QStringLiteral("CREATE TEMPORARY TABLE temporarOrdonare (") + coloaneText(coloane)
                       + QLatin1Char(')'));
            ddl.exec();
            // Apostrophes are stored as they are, because the texts are read straight back. The
            // false here goes with the last false given to adaugaRanduri below.
            scrieElemente(bd(), QStringLiteral("temporarOrdonare"), lista, coloane, false);
            tranzactie.commit();
        }
        // A bare number after ORDER BY means the position of a column counted from 1, so coloana 1
        // sorts by COL0, the caption. A number outside the columns makes the statement fail and
        // leaves the list as it was.
        q.setSql(QStringLiteral("SELECT * FROM temporarOrdonare ORDER BY ") + QString::number(coloana)
                 + (descrescator ? QStringLiteral(" DESC ") : QString()));
        q.open();
    } catch (const platform::DbError &e) {
        platform::ui::message(QStringLiteral("Eroare la ordonarea datelor!\r\n") + e.message(),
                              QStringLiteral("ERROR"));
        return;
    }
    // After a descending sort the next request for any column sorts ascending.
    coloanaOrdonataLista = descrescator ? -1 : coloana;
    const bool bifabila = areElementeBifabile(lista);
    // Cleared after the sorted rows have been read. Each error path above returns earlier, with
    // both the items and the remembered column unchanged.
    lista->clear();
    adaugaRanduri(q, lista, bifabila, false);
}
