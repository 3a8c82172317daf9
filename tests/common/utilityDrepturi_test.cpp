// The window catalogue and window rights, the series and stock-warehouse
// fragments of a user, and the per-user column layouts of lists.
#include "utilityFixture.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/form.h"
#include "platform/ui/widgets.h"
#include "support/scripteddialogs.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Exercises what a user may see: which windows open, which series and warehouses his lists
// contain, and how his columns are laid out. Rights are rows keyed by user name, so the tests
// insert rows for ana, the logged-in user, next to rows for ion that must not affect her. The SQL
// fragments are judged by running them inside a query and comparing the rows that come back, as
// well as by their text.
class UtilityDrepturi : public UtilityBdTest {
protected:
    // Joins the catalogue rows of one window, in any case of its name, in the order of their ids.
    // A duplicate registration would appear after a semicolon. The coalesce calls are needed
    // because || with a NULL gives NULL and string_agg would then skip the row.
    QString ferestre(const QString &fereastra)
    {
        return company.scalar("SELECT string_agg(fereastra || '|' || coalesce(descriere, '-') || '|' || "
                              "coalesce(caption, '-') || '|' || vizibil || '|' || coalesce(modul, 'NULL'), ';' "
                              "ORDER BY idfereastra) FROM ferestre WHERE upper(fereastra) = upper(:f)",
                              {{"f", fereastra}});
    }
    // Returns the first column of each row as text, in query order; no rows give an empty list.
    QStringList randuri(const QString &sql)
    {
        // Reads through the connection of the test database and not through the one the helpers
        // use.
        platform::Query q(company.fixture());
        q.setSql(sql);
        q.open();
        QStringList r;
        for (q.first(); !q.eof(); q.next())
            r << q.field(0).asString();
        return r;
    }
};

// A window with one control of each kind the refusal disables, and a query.
class FereastraProba : public platform::ui::Form
{
public:
    // The widgets, the action and the query have the form as parent, so the form deletes them and
    // a walk over its children can find them.
    explicit FereastraProba(platform::Database &bd)
    {
        // The object name is the key by which the rights and the catalogue know the window; the
        // tests insert rows with this same name.
        setObjectName("facturaServFM");
        auto *l = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        buton = new QPushButton("Salveaza", this);
        grid = new platform::ui::DbGrid(this);
        eticheta = new QLabel("text", this);
        l->addWidget(edit);
        l->addWidget(buton);
        l->addWidget(grid);
        l->addWidget(eticheta);
        actiune = new QAction("Sterge", this);
        q = new platform::Query(bd, this);
        // Opened here so that a refusal has an active query to close.
        q->setSql("SELECT 1 AS x");
        q->open();
    }
    QLineEdit *edit;
    QPushButton *buton;
    platform::ui::DbGrid *grid;
    QLabel *eticheta;
    QAction *actiune;
    platform::Query *q;
};

} // namespace

// Registers windows repeatedly to show which stored values win over the ones passed in.
TEST_F(UtilityDrepturi, WindowRegistersOnceAndGetsItsCaptionWhenTheStoredOneIsEmpty)
{
    // An empty module is stored as NULL.
    u->inregistreazaFereastra("facturaServFM", "Emitere Facturi", "Factura", 1, "");
    // The name differs in case alone, so it is the same window: no second row, and the stored
    // texts stay. The module stays NULL as well, although this call brings one; of the stored
    // values, an empty caption is what gets filled in later.
    u->inregistreazaFereastra("FACTURASERVFM", "alta descriere", "alt titlu", 1, "facturare");
    EXPECT_EQ(ferestre("facturaServFM"), "facturaServFM|Emitere Facturi|Factura|1|NULL");

    // A caption of two blanks counts as empty and is replaced with "Receptie", while the
    // description and module already stored are kept.
    company.exec("INSERT INTO ferestre (fereastra, descriere, caption, vizibil, modul) "
                 "VALUES ('nirFM', 'NIR', '  ', 1, 'stoc')");
    u->inregistreazaFereastra("nirFM", "alta", "Receptie", 1, "x");
    EXPECT_EQ(ferestre("nirFM"), "nirFM|NIR|Receptie|1|stoc");
}

// PostgreSQL refuses further statements in a transaction after an error until it is rolled back. A
// registration that failed inside a save would therefore lose the user's work, which is why it
// must not raise an error here.
TEST_F(UtilityDrepturi, RegistrationInsideATransactionNeverBreaksIt)
{
    platform::Database &bd = principalFM()->facturareDB;
    // Opened on the main window's connection, so the registration runs inside this same
    // transaction.
    platform::Transaction t(bd);
    platform::Query q(bd);
    q.setSql("INSERT INTO angajat (nume) VALUES ('Pop')");
    q.exec();
    // Longer than its column: cut, not refused.
    EXPECT_NO_THROW(u->inregistreazaFereastra("lungFM", QString(300, 'x'), "Lung", 1, ""));
    q.setSql("INSERT INTO angajat (nume) VALUES ('Ion')");
    EXPECT_NO_THROW(q.exec());
    t.commit();
    EXPECT_EQ(company.scalar("SELECT count(*) FROM angajat WHERE nume IN ('Pop', 'Ion')"), "2");
    // 300 characters went in and 250 were kept, the part that fits the column.
    EXPECT_EQ(company.scalar("SELECT length(descriere) FROM ferestre WHERE fereastra = 'lungFM'"), "250");
}

// Runs one window through the ways a right can be granted or missing. Rights start to apply when
// the option is on and the user has at least one row of his own; then the window needs a row with
// his name or with his level.
TEST_F(UtilityDrepturi, WindowRightsByOptionUserRowsNameAndLevel)
{
    const struct
    {
        int optiune81;
        const char *randuri;  // rows of dreptferestre: username, drept, fereastra
        int nivel;
        bool permis;
    } cazuri[] = {
        {0, "('ana', NULL, 'altaFM')", 1, true},             // rights not enforced
        {1, "('ion', NULL, 'altaFM')", 1, true},             // the user has no rows
        {1, "('ana', NULL, 'FACTURASERVFM')", 1, true},      // granted by name, any case
        {1, "('ana', NULL, 'altaFM'), (NULL, 1, 'facturaServFM')", 1, true},  // granted to his level
        {1, "('ana', NULL, 'altaFM'), (NULL, 2, 'facturaServFM')", 1, false}, // to another level
        {1, "('ana', NULL, 'altaFM'), ('ion', NULL, 'facturaServFM')", 1, false},
    };
    // Each case clears the table first and builds a new window, because a refusal leaves the
    // window disabled and would spoil the next case.
    for (const auto &c : cazuri) {
        SCOPED_TRACE(c.randuri);
        company.exec("DELETE FROM dreptferestre");
        company.exec(QStringLiteral("INSERT INTO dreptferestre (username, drept, fereastra) VALUES ") + c.randuri);
        principalFM()->optiune81 = c.optiune81;
        principalFM()->nivelDrept = c.nivel;
        FereastraProba f(principalFM()->facturareDB);
        testsupport::ScriptedDialogs dialoguri;
        // Part of the message is enough here; the full text is compared in the next test.
        if (!c.permis)
            dialoguri.expect("Accesul la aceasta fereastra este limitat.");
        EXPECT_EQ(u->verificaDreptFereastra(&f), c.permis);
        // The button stands for the whole window: still usable when allowed, disabled when
        // refused.
        EXPECT_EQ(f.buton->isEnabled(), c.permis);
    }
}

// Looks at everything a refusal does to a window that is already on screen: the message, the
// hiding, the disabled controls and the closed query.
TEST_F(UtilityDrepturi, RefusalTellsTheWindowsIdAndTitleDisablesItAndDoesNotLetItOpen)
{
    // A row for some other window is what makes the rights apply to ana; without rows of her own
    // she would be let in.
    company.exec("INSERT INTO dreptferestre (username, fereastra) VALUES ('ana', 'altaFM')");
    principalFM()->optiune81 = 1;
    FereastraProba f(principalFM()->facturareDB);
    // Must come before the check, since the id and the title in the message are read from the
    // catalogue.
    u->inregistreazaFereastra("facturaServFM", "Emitere Facturi", "Factura fiscala", 1, "facturare");
    const QString id = company.scalar("SELECT idfereastra FROM ferestre WHERE fereastra = 'facturaServFM'");
    // Shown first, so that being invisible afterwards is the work of the refusal.
    f.show();
    testsupport::ScriptedDialogs dialoguri;
    dialoguri.expect("Atentie!\r\nAccesul la aceasta fereastra este limitat.\r\nPentru a avea acces la aceasta "
                     "fereastra solicitati acceptul administratorului aplicatiei. \r\nFereastra are \r\nID = "
                         + id + "\r\nTitlu = Factura fiscala",
                     platform::ui::Ok, "Atentionare");
    EXPECT_FALSE(u->verificaDreptFereastra(&f));
    dialoguri.verify();
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.edit->isEnabled());
    EXPECT_FALSE(f.buton->isEnabled());
    EXPECT_FALSE(f.grid->isEnabled());
    EXPECT_FALSE(f.actiune->isEnabled());
    // The label takes no input and stays enabled, so the text remains readable.
    EXPECT_TRUE(f.eticheta->isEnabled());
    EXPECT_FALSE(f.q->isActive());
}

// For warehouses, no rows means no access, the opposite of the series fragment in the next test.
TEST_F(UtilityDrepturi, StockWarehousesOfAUserWithoutRowsAreNone)
{
    company.exec("INSERT INTO gestiune (idgestiune, cod, den) VALUES (1, 'G1', 'Magazin'), (2, 'G2', 'Depozit'), "
                 "(3, 'G3', 'Atelier')");
    const QString sql = "SELECT idgestiune FROM gestiune WHERE idgestiune > 0 %1 ORDER BY idgestiune";
    const QString faraRanduri = u->construiesteFiltruGestiuniStoc();
    // The fragment begins with AND, so it has to follow an existing condition. Without rights it
    // asks for id -1, which none of the warehouses has, and the list stays empty.
    EXPECT_EQ(faraRanduri, " AND idgestiune IN ( -1) ");
    EXPECT_TRUE(randuri(sql.arg(faraRanduri)).isEmpty());

    company.exec("INSERT INTO dreptgestiuneuserstoc (username, idgestiune) VALUES ('ana', 3), ('ana', 1), "
                 "('ion', 2)");
    // The rows are 3 and 1 for ana; the 2 of ion must not come through.
    EXPECT_EQ(randuri(sql.arg(u->construiesteFiltruGestiuniStoc())), QStringList({"1", "3"}));
}

// Four documents test kind and root as a pair: one fits the granted series, one has another root,
// one belongs to the series that was not granted, and one has the right root but the wrong kind.
TEST_F(UtilityDrepturi, SeriesFragmentLimitsDocumentsToTheKindsAndRootsOfTheGrantedSeries)
{
    const QString a = company.insertRow("seriedoc", {{"tipfactura", "FIN"}, {"radacinaserie", "AB"}, {"anul", 2024}},
                                        "idseriedoc");
    company.insertRow("seriedoc", {{"tipfactura", "AL"}, {"radacinaserie", "AV"}, {"anul", 2024}}, "idseriedoc");
    company.exec("INSERT INTO doc (tipdoc, serie, nr) VALUES ('F', 'AB', 1), ('F', 'XY', 2), ('AE', 'AV', 3), "
                 "('AE', 'AB', 4)");
    const QString sql = "SELECT d.nr FROM doc d WHERE 1 = 1 %1 ORDER BY d.nr";

    // A user without series rows is not limited, so the fragment is empty and the query runs
    // unchanged.
    EXPECT_EQ(u->construiesteFiltruTipuriSiSerii("d.tipdoc", "d.serie"), "");
    company.exec("INSERT INTO dreptseriedocuser (username, idseriedoc) VALUES ('ana', :id)", {{"id", a.toInt()}});
    // The FIN series with root AB admits documents of kind F in series AB, number 1 alone. Number
    // 4 has root AB too but kind AE, so checking the root by itself would let it in.
    EXPECT_EQ(randuri(sql.arg(u->construiesteFiltruTipuriSiSerii("d.tipdoc", "d.serie"))), QStringList({"1"}));

    // A user name that looks like SQL is only ever bound.
    principalFM()->numeUtilizator = "x' OR '1'='1";
    // Spliced into the text, this name would make the condition true and find the row of ana.
    // Bound, it is a user without rows, and the fragment is empty.
    EXPECT_EQ(u->construiesteFiltruTipuriSiSerii("d.tipdoc", "d.serie"), "");
    // Column names can't be bound as parameters, so a name that contains more than an identifier
    // is refused with an exception.
    EXPECT_THROW(u->construiesteFiltruTipuriSiSerii("d.tipdoc; DROP TABLE doc", "d.serie"), std::invalid_argument);
}

// Takes one list through its layout cycle: default rows created from the list, changes applied to
// it, and the widths on screen written back.
TEST_F(UtilityDrepturi, ColumnLayoutIsCreatedOnceAppliedAndSavedPerUser)
{
    platform::ui::ListView lista;
    // Layout rows are found by user, window name and this object name.
    lista.setObjectName("ListView2");
    lista.setColumns({"Nr", "Denumire", "Pret"}, {40, 200, 80});

    u->initializeazaColoaneLista(&lista, "facturaServFM");
    // The second call must find the rows of the first and add nothing; the query below would
    // otherwise list columns twice.
    u->initializeazaColoaneLista(&lista, "facturaServFM");
    const QString sql = "SELECT coloana || ':' || titlucoloana || ':' || vizibila || ':' || latime || ':' || "
                        "latimeimplicita FROM setarecoloanegridfereastra WHERE username = 'ana' "
                        "AND denfereastra = 'facturaServFM' AND componenta = 'ListView2' ORDER BY coloana";
    // Position, title, visible, width and default width. At creation both widths are those of the
    // list.
    EXPECT_EQ(randuri(sql), QStringList({"0:Nr:1:40:40", "1:Denumire:1:200:200", "2:Pret:1:80:80"}));

    // The user hides the price and widens the name; another user is not touched.
    company.exec("UPDATE setarecoloanegridfereastra SET vizibila = 0 WHERE coloana = 2");
    company.exec("UPDATE setarecoloanegridfereastra SET latime = 260 WHERE coloana = 1");
    // Hides column 0 for ion. If the user were left out of the lookup, column 0 would vanish for
    // ana as well.
    company.exec("INSERT INTO setarecoloanegridfereastra (denfereastra, componenta, coloana, vizibila, latime, "
                 "username) VALUES ('facturaServFM', 'ListView2', 0, 0, 0, 'ion')");
    u->aplicaColoaneLista(&lista, "facturaServFM");
    EXPECT_FALSE(lista.isColumnHidden(0));
    EXPECT_EQ(lista.columnWidth(1), 260);
    EXPECT_TRUE(lista.isColumnHidden(2));

    lista.setColumnWidth(0, 55);
    testsupport::ScriptedDialogs dialoguri;
    dialoguri.expect("Modificare efectuata", platform::ui::Ok, "Mesaj");
    u->salveazaLatimeColoaneLista(&lista, "facturaServFM");
    // The width changed on screen is saved as 55, while the default stays 40. The hidden price
    // column is saved with width 0, and its default of 80 is still there.
    EXPECT_EQ(randuri(sql), QStringList({"0:Nr:1:55:40", "1:Denumire:1:260:200", "2:Pret:0:0:80"}));
    EXPECT_EQ(company.scalar("SELECT count(*) FROM setarecoloanegridfereastra WHERE username = 'ion'"), "1");
}
