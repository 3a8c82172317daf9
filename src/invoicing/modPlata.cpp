/*
 * Keeps the list of payment methods and edits it through one name field and three flag boxes under
 * the grid. Each move in modplataQ copies the current row into those controls, so the boxes start
 * from the selected method. Saving first tries to insert the name as a new method and, when the
 * table refuses it, writes the flags to the selected row instead. Deleting checks the method's
 * code and its use in documents first. Both actions reopen the query afterwards so that the grid
 * shows what the table holds.
 */
#include "invoicing/modPlata.h"

#include "admin/ajutorFerestre.h"
#include "app/principal.h"
#include "catalog/utilityNomenclator.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A flag box as the table stores it: 1, or NULL when not ticked.
QVariant flag(const QCheckBox *c)
{
    // The null is typed as Int to match the value 1. Readers of these columns test for 1 alone, so
    // a null shows as an empty cell in the grid and as a box that is not ticked.
    return c->isChecked() ? QVariant(1) : QVariant(QMetaType(QMetaType::Int));
}

} // namespace

TmodPlataFM::TmodPlataFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("modPlataFM"));
    setWindowTitle(QStringLiteral("Specificarea unei noi modallitati de plata"));
    resize(640, 480);

    modplataQ = new platform::Query(principalFM()->facturareDB, this);
    // The star brings the raw flags, which modplataDSDataChange reads into the boxes. The three
    // CASE columns turn the same flags into 'X' or an empty text for the grid alone.
    modplataQ->setSql(QStringLiteral("select * , CASE doccasa WHEN 1 THEN 'X' ELSE '' END AS platacasa, \n"
                                     " CASE docbanca WHEN 1 THEN 'X' ELSE '' END AS platabanca,\n"
                                     " CASE tvalaincasare WHEN 1 THEN 'X' ELSE '' END AS stvalaincasare\n"
                                     "from modplata\norder by codmodplata"));
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(modplataQ);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);

    modplataEB = new QLineEdit(this);
    modplataEB->setObjectName(QStringLiteral("modplataEB"));
    plataPrinCasaCB = new QCheckBox(QStringLiteral("Plata/Incasare prin CASA"), this);
    plataPrinCasaCB->setObjectName(QStringLiteral("plataPrinCasaCB"));
    plataPrinBancaCB = new QCheckBox(QStringLiteral("Plata/Incasare prin BANCA"), this);
    plataPrinBancaCB->setObjectName(QStringLiteral("plataPrinBancaCB"));
    tvalaincasareCB = new QCheckBox(QStringLiteral("TVA LA INCASARE"), this);
    tvalaincasareCB->setObjectName(QStringLiteral("tvalaincasareCB"));
    okBB = new QPushButton(QStringLiteral("SALVEAZA"), this);
    okBB->setObjectName(QStringLiteral("okBB"));
    iesireBB = new QPushButton(QStringLiteral("I e s i r e"), this);
    iesireBB->setObjectName(QStringLiteral("iesireBB"));

    const QString textSterge = QStringLiteral("Sterge modalitate de plata (daca nu a fost specificata pe nici un document)");
    PopupMenu1 = new QMenu(this);
    Stergemodalitatedeplatadacanuafostspecificatapeniciundocument1 = PopupMenu1->addAction(textSterge);
    Stergemodalitatedeplatadacanuafostspecificatapeniciundocument1->setObjectName(
        QStringLiteral("Stergemodalitatedeplatadacanuafostspecificatapeniciundocument1"));
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    QMenu *functii = MainMenu1->addMenu(QStringLiteral("Functionalitati in Fereastra"));
    // The menu bar repeats the action of the grid's context menu; both are connected to the same
    // delete method below.
    Stergemodalitatedeplatadacanuafostspecificatapeniciundocument2 = functii->addAction(textSterge);
    Stergemodalitatedeplatadacanuafostspecificatapeniciundocument2->setObjectName(
        QStringLiteral("Stergemodalitatedeplatadacanuafostspecificatapeniciundocument2"));
    Help1 = MainMenu1->addAction(QStringLiteral("Help"));
    Help1->setObjectName(QStringLiteral("Help1"));

    auto *panou = new QGroupBox(QStringLiteral("Modalitate de plata/incasare noua/modificare"), this);
    auto *g = new QGridLayout(panou);
    g->addWidget(modplataEB, 0, 0, 1, 2);
    g->addWidget(plataPrinCasaCB, 1, 0);
    g->addWidget(new QLabel(QStringLiteral("(operatiunea apare in registrul de Casa)"), panou), 1, 1);
    g->addWidget(plataPrinBancaCB, 2, 0);
    g->addWidget(tvalaincasareCB, 3, 0);
    g->addWidget(okBB, 4, 0);
    auto *jos = new QHBoxLayout;
    jos->addStretch(1);
    jos->addWidget(iesireBB);
    auto *l = new QVBoxLayout(this);
    l->setMenuBar(MainMenu1);
    l->addWidget(new QLabel(QStringLiteral("Lista modalitati plata"), this));
    l->addWidget(new QLabel(QStringLiteral("( click dreapta pentru a sterge o modalitate preluata )"), this));
    l->addWidget(DBGrid1, 1);
    l->addWidget(panou);
    l->addLayout(jos);

    // Keeps the name field and the boxes in step with the selected row. It also means that a
    // reload can write into them, so the methods that want an empty name clear it last.
    connect(modplataQ, &platform::Query::moved, this, [this] { modplataDSDataChange(); });
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    interfata::laIntrare(DBGrid1, [this] { utilityFM()->afiseazaMeniuContextual(PopupMenu1, DBGrid1); });
    // Enter in the name field saves, just as the button does. The key is blanked before the save
    // so that it is not handled again as input.
    onKeyPress(modplataEB, [this](QChar &tasta) {
        if (tasta != QLatin1Char('\r'))
            return;
        tasta = QChar();
        okBBClick();
    });
    connect(okBB, &QPushButton::clicked, this, [this] { okBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
    for (QAction *a : {Stergemodalitatedeplatadacanuafostspecificatapeniciundocument1,
                       Stergemodalitatedeplatadacanuafostspecificatapeniciundocument2})
        connect(a, &QAction::triggered, this,
                [this] { Stergemodalitatedeplatadacanuafostspecificatapeniciundocument1Click(); });
    connect(Help1, &QAction::triggered, this, [] {
        const QString adresa = adresaAjutor(QStringLiteral("modplata"));
        if (!adresa.isEmpty())
            utilityFM()->deschideAdresaWeb(adresa);
    });
}

TmodPlataFM::~TmodPlataFM() = default;

TmodPlataFM *modPlataFM()
{
    return platform::ui::instance<TmodPlataFM>();
}

// Reloads the list at each showing and ticks the boxes from the current row. The name is cleared
// after modplataDSDataChange, which would otherwise fill it again, so the user starts with an
// empty name but with the row's flags.
void TmodPlataFM::FormShow()
{
    modplataQ->close();
    modplataQ->open();
    // The columns follow the opened list.
    DBGrid1->setColumns({QStringLiteral("descmodplata"), QStringLiteral("platacasa"), QStringLiteral("platabanca"),
                         QStringLiteral("stvalaincasare")},
                        {QStringLiteral("Modalitate de plata/incasare"), QStringLiteral("Prin CASA"),
                         QStringLiteral("BANCA"), QStringLiteral("TVA LA INCASARE")},
                        {300, 70, 70, 110});
    modplataDSDataChange();
    modplataEB->clear();
}

void TmodPlataFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    modplataQ->close();
}

// Copies the current row into the editor. With the query closed, the list empty or the position
// past the end there is no row to read, and the controls keep what they hold.
void TmodPlataFM::modplataDSDataChange()
{
    if (!modplataQ->isActive() || modplataQ->isEmpty() || modplataQ->eof())
        return;
    modplataEB->setText(modplataQ->field(QStringLiteral("descmodplata")).asString());
    plataPrinCasaCB->setChecked(modplataQ->field(QStringLiteral("doccasa")).asInteger() == 1);
    plataPrinBancaCB->setChecked(modplataQ->field(QStringLiteral("docbanca")).asInteger() == 1);
    tvalaincasareCB->setChecked(modplataQ->field(QStringLiteral("tvalaincasare")).asInteger() == 1);
}

// Saves the editor in one transaction, either as a new method or as new flags for the selected
// one. A blank name ends the call with no message and no change. After a successful save the list
// is reloaded and the name field emptied.
void TmodPlataFM::okBBClick()
{
    if (modplataEB->text().trimmed().isEmpty())
        return;
    // Read before the save because the list is closed and reopened later. It names the row that
    // the flag updates change and the row to return to; 0 means that no row was current.
    const int selectat = modplataQ->isActive() && !modplataQ->isEmpty() && !modplataQ->eof()
                             ? modplataQ->field(QStringLiteral("codmodplata")).asInteger()
                             : 0;
    platform::Database &db = principalFM()->facturareDB;
    // Runs one statement with a query of its own. It catches nothing, so a DbError reaches the try
    // block around the call, and that block decides what to do.
    auto ruleaza = [&](const QString &sql, const QList<QPair<QString, QVariant>> &parametri = {}) {
        platform::Query q(db);
        q.setSql(sql);
        for (const auto &p : parametri)
            q.setParam(p.first, p.second);
        q.exec();
    };
    try {
        platform::Transaction t(db);
        // Stays 0 until the commit has succeeded, so a caller never takes a failed save for a new
        // method.
        codModPlataNou = 0;
        // A name already in the list is refused by the table: the refused
        // insert alone is undone and the selected method's flags change.
        ruleaza(QStringLiteral("SAVEPOINT modplatanoua"));
        try {
            ruleaza(QStringLiteral("insert into modplata ( descmodplata, doccasa, docbanca, tvalaincasare) values ( "
                                   ":pmodplata, :pdoccasa, :pdocbanca, :ptvalaincasare)"),
                    {{QStringLiteral("pmodplata"), modplataEB->text()},
                     {QStringLiteral("pdoccasa"), flag(plataPrinCasaCB)},
                     {QStringLiteral("pdocbanca"), flag(plataPrinBancaCB)},
                     {QStringLiteral("ptvalaincasare"), flag(tvalaincasareCB)}});
        } catch (const platform::DbError &) {
            // PostgreSQL refuses further statements in a transaction after an error until it is
            // rolled back to a savepoint. Without this line the updates below would fail too.
            ruleaza(QStringLiteral("ROLLBACK TO SAVEPOINT modplatanoua"));
            // One update for each flag, all on the selected row; descmodplata is not written, so
            // the method keeps its name. With only the cash box ticked, doccasa becomes 1 while
            // docbanca and tvalaincasare become NULL.
            const struct
            {
                const char *sql;
                const char *parametru;
                const QCheckBox *bifa;
            } flaguri[] = {
                {"UPDATE modplata SET doccasa = :pdoccasa WHERE codmodplata = :pcodmodplata", "pdoccasa",
                 plataPrinCasaCB},
                {"UPDATE modplata SET docbanca = :pdocbanca WHERE codmodplata = :pcodmodplata", "pdocbanca",
                 plataPrinBancaCB},
                {"UPDATE modplata SET tvalaincasare = :ptvalaincasare WHERE codmodplata = :pcodmodplata",
                 "ptvalaincasare", tvalaincasareCB},
            };
            // An error in one of these updates is thrown from inside the inner catch, so it goes
            // to the outer one, past the commit.
            for (const auto &u : flaguri)
                ruleaza(QString::fromLatin1(u.sql), {{QString::fromLatin1(u.parametru), flag(u.bifa)},
                                                     {QStringLiteral("pcodmodplata"), selectat}});
        }
        t.commit();
    } catch (const platform::DbError &e) {
        codModPlataNou = 0;
        platform::ui::error(QStringLiteral("Eroare la salvarea modalitatii de plata\r\n") + e.message());
        // Returns before the reload and the clearing, so the typed name and the boxes stay as they
        // were for another try.
        return;
    }
    codModPlataNou = principalFM()->valoareCurentaSecventa(QStringLiteral("modplata_codmodplata_seq"));
    const QVariant curent = selectat;
    modplataQ->close();
    modplataQ->open();
    // Goes back to the row that was selected before the save, not to a method just added. The move
    // may fill the name field again, which is why it is cleared after this.
    modplataQ->locate(QStringLiteral("codmodplata"), curent);
    modplataEB->clear();
}

// Deletes the selected method if it is not predefined and no document uses it. The checks run from
// the cheapest to the dearest, and the first that fails shows its message and ends the call.
void TmodPlataFM::Stergemodalitatedeplatadacanuafostspecificatapeniciundocument1Click()
{
    if (!modplataQ->isActive() || modplataQ->isEmpty() || modplataQ->eof())
        return;
    const int cod = modplataQ->field(QStringLiteral("codmodplata")).asInteger();
    // Codes 1 to 6 are the predefined methods; code 7 is the first that goes on to the next check.
    if (cod >= 1 && cod <= 6) {
        platform::ui::message(QStringLiteral("Aceasta modalitate de plata nu poate fi stearsa. (este predefinita)"));
        return;
    }
    platform::Database &db = principalFM()->facturareDB;
    // The table name is put into the text because SQL cannot bind it as a parameter, and it comes
    // from this fixed list. The code itself is bound. One row is enough to prove use, hence LIMIT
    // 1.
    for (const char *tabela : {"factura", "alte_doc_plata"}) {
        platform::Query q(db);
        q.setSql(QStringLiteral("SELECT 1 FROM %1 WHERE codmodplata = :pcmp LIMIT 1").arg(QLatin1String(tabela)));
        q.setParam(QStringLiteral("pcmp"), cod);
        q.open();
        if (!q.isEmpty()) {
            platform::ui::message(
                QStringLiteral("Aceasta modalitate de plata a fost aleasa in documente.\nNu poate fi stearsa."));
            return;
        }
    }
    try {
        platform::Transaction t(db);
        platform::Query q(db);
        q.setSql(QStringLiteral("delete from modplata where codmodplata=:pcmp"));
        q.setParam(QStringLiteral("pcmp"), cod);
        q.exec();
        t.commit();
    } catch (const platform::DbError &) {
        platform::ui::error(QStringLiteral("Eroare la stergerea modalitatii de plata"));
    }
    // Runs after a failed delete as well, so the grid shows the table's real state. The editor
    // then takes the row that is current after the reload.
    modplataQ->close();
    modplataQ->open();
    modplataDSDataChange();
}
