// The users window: the rights of the selected user, each tab a list whose
// ticked rows are the user's rows of one rights table.
#include "admin/utilizatori.h"

#include "app/principal.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/keyfilters.h"
#include "platform/ui/widgets.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// One tab of rights: the rows offered and the user's table behind the ticks.
struct ListaDrepturi
{
    platform::ui::ListView *lista;
    const char *tabela;      // rights table
    const char *cheie;       // its key column besides username
    const char *sqlOferte;   // rows offered: caption, key, other columns
};

// The internal name of the window in the list of windows.
constexpr int kColoanaNumeFereastra = 3;

// Expects the key as the second heading, since column 1 is the one hidden. The check boxes are not
// made here; incarcaLista gives each row its own when it sets a check state.
platform::ui::ListView *listaBifabila(QWidget *parinte, const QStringList &coloane, const QList<int> &latimi)
{
    auto *lista = new platform::ui::ListView(parinte);
    lista->setColumns(coloane, latimi);
    lista->setColumnHidden(TutilizatoriFM::kColoanaCheie, true);
    return lista;
}

// The keys come back as the text kept in the hidden column. Being a set, a key ticked on two rows
// is returned once, and the order of the rows is lost.
QSet<QString> cheiBifate(platform::ui::ListView *lista)
{
    QSet<QString> chei;
    for (int r = 0; r < lista->itemCount(); ++r) {
        if (lista->item(r)->checkState(0) == Qt::Checked)
            chei.insert(lista->text(r, TutilizatoriFM::kColoanaCheie));
    }
    return chei;
}

// Fills the list with the rows of the query (caption, key, other columns),
// ticking those whose key is among the granted ones.
void incarcaLista(platform::ui::ListView *lista, platform::Query &q, const QSet<QString> &acordate)
{
    // The old rows go first, so a reload replaces the list instead of adding to it.
    lista->clear();
    for (q.first(); !q.eof(); q.next()) {
        QStringList texte;
        // Field 0 becomes the caption, so the loop starts at 1 and field c lands in column c:
        // field 1 is the key in the hidden column, field 2 the first extra column. A query whose
        // columns are reordered would put something else where cheiBifate reads the keys.
        for (int c = 1; c < q.fieldCount(); ++c)
            texte << q.field(c).asString();
        QTreeWidgetItem *element = lista->addItem(q.field(0).asString(), texte);
        // The comparison is on text, so the key of the offer and the granted value must be written
        // alike. For windows both queries apply upper() for this reason.
        element->setCheckState(0, acordate.contains(q.field(1).asString()) ? Qt::Checked : Qt::Unchecked);
    }
}

// Collects the first column of the query as text, the form incarcaLista compares with. A query
// without rows gives an empty set, and then no row is ticked.
QSet<QString> valori(platform::Query &q)
{
    QSet<QString> rezultat;
    for (q.first(); !q.eof(); q.next())
        rezultat.insert(q.field(0).asString());
    return rezultat;
}

} // namespace

// Builds the tabs and sets the list and box pointers, which are null until then. It has to run
// before golesteDrepturi, incarcaDrepturi or the save, because these use the pointers without
// testing them.
void TutilizatoriFM::construiesteDrepturi()
{
    auto *ferestre = new QWidget(drepturiPC);
    auto *ferestreLayout = new QVBoxLayout(ferestre);
    titularFerestreCB = new QComboBox(ferestre);
    // The position of an entry is its meaning: 0 is the selected user, and any other index minus 1
    // is the right level, so index 3 stands for level 2. Loading and saving both count on this
    // order.
    titularFerestreCB->addItems({QStringLiteral("Utilizatorul selectat"), QStringLiteral("Toti utilizatorii de nivel 0"),
                                 QStringLiteral("Toti utilizatorii de nivel 1"),
                                 QStringLiteral("Toti utilizatorii de nivel 2")});
    // Each window by its caption; its internal name stays in a hidden column.
    ferestreLV = listaBifabila(ferestre, {QStringLiteral("Fereastra"), QStringLiteral("cheie"), QStringLiteral("Descriere"),
                                          QStringLiteral("nume")},
                               {300, 0, 320, 0});
    // listaBifabila hides only the key column. The name is hidden too, but it has to stay in the
    // row because the save writes it to the database.
    ferestreLV->setColumnHidden(kColoanaNumeFereastra, true);
    ferestreLV->setObjectName(QStringLiteral("ferestreLV"));
    auto *nota = new QLabel(QStringLiteral("Drepturile pe ferestre se aplica numai cu optiunea 81 activata si numai "
                                           "utilizatorilor care au cel putin o fereastra bifata."),
                            ferestre);
    nota->setWordWrap(true);
    ferestreLayout->addWidget(titularFerestreCB);
    ferestreLayout->addWidget(ferestreLV, 1);
    ferestreLayout->addWidget(nota);
    drepturiPC->addTab(ferestre, QStringLiteral("Ferestre"));

    seriiLV = listaBifabila(drepturiPC, {QStringLiteral("Serie"), QStringLiteral("cheie"), QStringLiteral("Tip document"),
                                         QStringLiteral("Anul")},
                            {120, 0, 120, 60});
    seriiLV->setObjectName(QStringLiteral("seriiLV"));
    drepturiPC->addTab(seriiLV, QStringLiteral("Serii documente"));

    gestiuniLV = listaBifabila(drepturiPC, {QStringLiteral("Gestiune"), QStringLiteral("cheie"), QStringLiteral("Cod")},
                               {240, 0, 80});
    gestiuniLV->setObjectName(QStringLiteral("gestiuniLV"));
    drepturiPC->addTab(gestiuniLV, QStringLiteral("Gestiuni"));

    // Same columns as the warehouse list above, but its ticks live in another table, so the two
    // are loaded and saved independently.
    gestiuniStocLV = listaBifabila(drepturiPC, {QStringLiteral("Gestiune"), QStringLiteral("cheie"), QStringLiteral("Cod")},
                                   {240, 0, 80});
    gestiuniStocLV->setObjectName(QStringLiteral("gestiuniStocLV"));
    drepturiPC->addTab(gestiuniStocLV, QStringLiteral("Stocuri vizibile"));

    optiuniLV = listaBifabila(drepturiPC, {QStringLiteral("Optiune"), QStringLiteral("cheie"), QStringLiteral("Valoare firma")},
                              {520, 0, 90});
    optiuniLV->setObjectName(QStringLiteral("optiuniLV"));
    drepturiPC->addTab(optiuniLV, QStringLiteral("Exceptii optiuni"));

    auto *data = new QWidget(drepturiPC);
    auto *dataLayout = new QFormLayout(data);
    dataLimitaEB = new QLineEdit(data);
    dataLimitaEB->setPlaceholderText(QStringLiteral("zz.ll.aaaa"));
    nrZileEB = new QLineEdit(data);
    // The filter works on single keys; the save still converts the whole text and refuses what is
    // not a number of 0 or more.
    onKeyPress(nrZileEB, [](QChar &k) { platform::ui::filterIntegerKey(k); });
    dataLayout->addRow(QStringLiteral("Data minima de lucru"), dataLimitaEB);
    dataLayout->addRow(QStringLiteral("sau numar de zile in urma"), nrZileEB);
    drepturiPC->addTab(data, QStringLiteral("Data de lucru"));
}

// Empties what is shown and leaves the database alone. The holder chosen in titularFerestreCB is
// kept, so the next load shows the windows of the same kind of holder.
void TutilizatoriFM::golesteDrepturi()
{
    for (platform::ui::ListView *lista : {ferestreLV, seriiLV, gestiuniLV, gestiuniStocLV, optiuniLV})
        lista->clear();
    dataLimitaEB->clear();
    nrZileEB->clear();
}

void TutilizatoriFM::incarcaDrepturi()
{
    // Clearing comes before the test, so that when no user is selected nothing of the previous one
    // stays on screen.
    golesteDrepturi();
    if (utilizatorSelectat.isEmpty())
        return;
    platform::Database &bd = principalFM()->facturareDB;
    // One entry for each list with integer keys. The column order of each query follows the
    // headings set in construiesteDrepturi. For the options, the caption joins number and name, so
    // option 81 reads "81. " and its name, and any value other than 0 is shown as 'activata'. The
    // windows are not here because they are matched by name and depend on the chosen holder.
    const ListaDrepturi liste[] = {
        {seriiLV, "dreptseriedocuser", "idseriedoc",
         "SELECT coalesce(radacinaserie, ''), idseriedoc, tipfactura, anul FROM seriedoc "
         "ORDER BY anul DESC, tipfactura, radacinaserie"},
        {gestiuniLV, "dreptgestiuneuser", "idgestiune",
         "SELECT coalesce(den, ''), idgestiune, cod FROM gestiune ORDER BY ordine, den"},
        {gestiuniStocLV, "dreptgestiuneuserstoc", "idgestiune",
         "SELECT coalesce(den, ''), idgestiune, cod FROM gestiune ORDER BY ordine, den"},
        {optiuniLV, "dreptsetaridiverseuser", "idsetaridiverse",
         "SELECT CAST(idsetaridiverse AS text) || '. ' || coalesce(densetare, ''), idsetaridiverse, "
         "CASE WHEN valoarecurenta <> 0 THEN 'activata' ELSE 'dezactivata' END FROM setaridiverse "
         "WHERE tipsetare = 'B' ORDER BY idsetaridiverse"},
    };
    try {
        for (const ListaDrepturi &l : liste) {
            platform::Query acordate(bd);
            // Table and column names cannot be bound as parameters, so they are put into the text
            // from the constants above. The user name is data and is bound.
            acordate.setSql(QStringLiteral("SELECT %1 FROM %2 WHERE username = :puser")
                                .arg(QLatin1String(l.cheie), QLatin1String(l.tabela)));
            acordate.setParam(QStringLiteral("puser"), utilizatorSelectat);
            acordate.open();
            platform::Query oferte(bd);
            oferte.setSql(QLatin1String(l.sqlOferte));
            oferte.open();
            incarcaLista(l.lista, oferte, valori(acordate));
        }
        platform::Query data(bd);
        data.setSql(QStringLiteral("SELECT datalimita, nrzile FROM dreptdatauser WHERE username = :puser"));
        data.setParam(QStringLiteral("puser"), utilizatorSelectat);
        data.open();
        // A user without a row here has no limit, and the boxes stay empty as golesteDrepturi left
        // them.
        if (!data.isEmpty()) {
            const QDate limita = data.field(QStringLiteral("datalimita")).asDate();
            // An invalid date stands for a limit given in days only, and leaves the date box
            // empty.
            dataLimitaEB->setText(limita.isValid() ? limita.toString(QStringLiteral("dd.MM.yyyy")) : QString());
            nrZileEB->setText(data.field(QStringLiteral("nrzile")).asString());
        }
    } catch (const platform::DbError &e) {
        platform::ui::error(QStringLiteral("Eroare la citirea drepturilor!\r\n") + e.message());
    }
    // Stands outside the try block because it catches its own errors, so the windows are read even
    // when one of the other lists failed.
    incarcaFerestre();
}

// Reads the grants of one holder, then the windows on offer, and ticks the matches without regard
// to letter case. It touches only the window list, so it can run alone when the holder changes.
void TutilizatoriFM::incarcaFerestre()
{
    ferestreLV->clear();
    const int titular = titularFerestreCB->currentIndex();
    // Only the user's own grants need a selected user; those of a level can be read without one.
    if (titular == 0 && utilizatorSelectat.isEmpty())
        return;
    platform::Database &bd = principalFM()->facturareDB;
    try {
        platform::Query acordate(bd);
        if (titular == 0) {
            acordate.setSql(QStringLiteral("SELECT upper(fereastra) FROM dreptferestre WHERE username = :puser"));
            acordate.setParam(QStringLiteral("puser"), utilizatorSelectat);
        } else {
            // A grant to a whole level has no username and carries the level in drept. The IS NULL
            // test keeps rows that belong to a single user out of this list.
            acordate.setSql(QStringLiteral("SELECT upper(fereastra) FROM dreptferestre "
                                           "WHERE username IS NULL AND drept = :pdrept"));
            acordate.setParam(QStringLiteral("pdrept"), titular - 1);
        }
        acordate.open();
        // The catalogue, and any window granted before it registered itself.
        platform::Query oferte(bd);
        // The title is the caption, or the description if that is blank, or else the name.
        // DISTINCT ON keeps one row for names that differ only in case, the one with the lowest
        // idfereastra. The second half adds granted names absent from the catalogue; without it
        // they would have no row to tick, and the save, which deletes before it inserts, would
        // lose them. ORDER BY 1 sorts the joined result by title.
        oferte.setSql(QStringLiteral(
            "SELECT coalesce(nullif(trim(caption), ''), nullif(trim(descriere), ''), fereastra) AS titlu, "
            "upper(fereastra) AS cheie, descriere, fereastra FROM ("
            "SELECT DISTINCT ON (upper(fereastra)) fereastra, descriere, caption FROM ferestre "
            "WHERE coalesce(fereastra, '') <> '' ORDER BY upper(fereastra), idfereastra) f "
            "UNION ALL SELECT DISTINCT d.fereastra, upper(d.fereastra), '', d.fereastra FROM dreptferestre d "
            "WHERE NOT EXISTS (SELECT 1 FROM ferestre f WHERE upper(f.fereastra) = upper(d.fereastra)) "
            "ORDER BY 1"));
        oferte.open();
        incarcaLista(ferestreLV, oferte, valori(acordate));
    } catch (const platform::DbError &e) {
        platform::ui::error(QStringLiteral("Eroare la citirea drepturilor pe ferestre!\r\n") + e.message());
    }
}

// Checks the boxes first, then replaces the user's rows in each rights table by what is ticked,
// within one transaction. For windows only the holder shown is rewritten. A selected user is
// required even when the windows of a level are shown.
void TutilizatoriFM::salveazaDrepturiBBClick()
{
    if (!verificaAdministrator() || utilizatorSelectat.isEmpty())
        return;
    // The working-date limit: a date, or a number of days, or neither.
    QVariant dataLimita = QVariant(QMetaType(QMetaType::QDate));
    // Both values start as typed nulls. They stay null unless a box is filled, which tells "no
    // limit" apart from 0 days and lets the unused one be stored as NULL.
    QVariant nrZile = QVariant(QMetaType(QMetaType::Int));
    const QString textData = dataLimitaEB->text().trimmed();
    const QString textZile = nrZileEB->text().trimmed();
    if (!textData.isEmpty() && !textZile.isEmpty()) {
        platform::ui::warning(QStringLiteral("Completati fie data minima de lucru, fie numarul de zile!"));
        return;
    }
    if (!textData.isEmpty()) {
        // Single d and M accept one or two digits, so both 5.3.2024 and the 05.03.2024 written by
        // incarcaDrepturi are read as 5 March 2024.
        const QDate data = QDate::fromString(textData, QStringLiteral("d.M.yyyy"));
        if (!data.isValid()) {
            platform::ui::warning(QStringLiteral("Data minima de lucru nu este corecta (zz.ll.aaaa)!"));
            dataLimitaEB->setFocus();
            return;
        }
        dataLimita = data;
    }
    if (!textZile.isEmpty()) {
        bool ok = false;
        const int zile = textZile.toInt(&ok);
        // Zero is accepted. Text that is not a whole number, or is too large for an int, leaves ok
        // false and is refused like a negative one.
        if (!ok || zile < 0) {
            platform::ui::warning(QStringLiteral("Numarul de zile trebuie sa fie un numar intreg pozitiv!"));
            nrZileEB->setFocus();
            return;
        }
        nrZile = zile;
    }

    platform::Database &bd = principalFM()->facturareDB;
    // These tables and key columns must match the entries in incarcaDrepturi, or the ticks would
    // be read from one table and saved to another.
    const struct
    {
        platform::ui::ListView *lista;
        const char *tabela;
        const char *cheie;
    } liste[] = {{seriiLV, "dreptseriedocuser", "idseriedoc"},
                 {gestiuniLV, "dreptgestiuneuser", "idgestiune"},
                 {gestiuniStocLV, "dreptgestiuneuserstoc", "idgestiune"},
                 {optiuniLV, "dreptsetaridiverseuser", "idsetaridiverse"}};
    try {
        platform::Transaction t(bd);
        platform::Query q(bd);
        for (const auto &l : liste) {
            // The query is reused for every list, so the pcheie left by the previous one is
            // dropped before a DELETE that does not name it.
            q.clearParams();
            q.setSql(QStringLiteral("DELETE FROM %1 WHERE username = :puser").arg(QLatin1String(l.tabela)));
            q.setParam(QStringLiteral("puser"), utilizatorSelectat);
            q.exec();
            // puser keeps the value bound for the DELETE, so inside the loop only the key changes
            // from one INSERT to the next.
            q.setSql(QStringLiteral("INSERT INTO %1 (username, %2) VALUES (:puser, :pcheie)")
                         .arg(QLatin1String(l.tabela), QLatin1String(l.cheie)));
            for (const QString &cheie : cheiBifate(l.lista)) {
                q.setParam(QStringLiteral("pcheie"), cheie.toInt());
                q.exec();
            }
        }

        q.clearParams();
        q.setSql(QStringLiteral("DELETE FROM dreptdatauser WHERE username = :puser"));
        q.setParam(QStringLiteral("puser"), utilizatorSelectat);
        q.exec();
        // With neither value there is nothing to insert, and the DELETE above has already removed
        // the former limit.
        if (!dataLimita.isNull() || !nrZile.isNull()) {
            q.setSql(QStringLiteral("INSERT INTO dreptdatauser (username, datalimita, nrzile) "
                                    "VALUES (:puser, :pdatalimita, :pnrzile)"));
            q.setParam(QStringLiteral("pdatalimita"), dataLimita);
            q.setParam(QStringLiteral("pnrzile"), nrZile);
            q.exec();
        }

        // Window grants of the holder shown.
        const int titular = titularFerestreCB->currentIndex();
        // The statements for a level do not name puser, so the bindings of the date limit are
        // cleared before either branch.
        q.clearParams();
        if (titular == 0) {
            q.setSql(QStringLiteral("DELETE FROM dreptferestre WHERE username = :puser"));
            q.setParam(QStringLiteral("puser"), utilizatorSelectat);
            q.exec();
            q.setSql(QStringLiteral("INSERT INTO dreptferestre (username, fereastra) VALUES (:puser, :pfereastra)"));
        } else {
            // Removes only the grants of this level; those of single users and of the other levels
            // stay.
            q.setSql(QStringLiteral("DELETE FROM dreptferestre WHERE username IS NULL AND drept = :pdrept"));
            q.setParam(QStringLiteral("pdrept"), titular - 1);
            q.exec();
            // Leaves username out, so it is stored as NULL unless the table says otherwise, which
            // is how incarcaFerestre recognises a level's grant.
            q.setSql(QStringLiteral("INSERT INTO dreptferestre (drept, fereastra) VALUES (:pdrept, :pfereastra)"));
        }
        // Walks the rows itself instead of calling cheiBifate, because the value to store is the
        // window name as spelled in the list, not the upper-case key.
        for (int r = 0; r < ferestreLV->itemCount(); ++r) {
            if (ferestreLV->item(r)->checkState(0) != Qt::Checked)
                continue;
            q.setParam(QStringLiteral("pfereastra"), ferestreLV->text(r, kColoanaNumeFereastra));
            q.exec();
        }
        // Reached only when every statement has succeeded; an error jumps to the catch block and
        // skips both the commit and the final message.
        t.commit();
    } catch (const platform::DbError &e) {
        platform::ui::error(QStringLiteral("Eroare la salvarea drepturilor!\r\n") + e.message());
        return;
    }
    platform::ui::message(QStringLiteral("Modificare efectuata"));
}
