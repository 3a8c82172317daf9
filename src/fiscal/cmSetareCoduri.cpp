/*
 * Windows for editing the code tables of a cash register model, built on one base window: a grid
 * of the chosen model's rows, a context menu and an entry panel that stays hidden until it is
 * needed. A derived constructor supplies the list SQL and the panel fields; the base binds the
 * model, opens the query and routes the menu and the button to virtual handlers. Changes go
 * through executa, on a query of their own, and reincarca then reloads the grid. The current row
 * of codQ is shared state: the delete handlers and two of the save handlers take their key from
 * it.
 */
#include "fiscal/cmSetareCoduri.h"
#include "fiscal/campIntreg.h"

#include "app/principal.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

// Builds what the windows share and leaves codQ without SQL and the panel without fields; the
// derived constructor adds both through seteazaLista and adaugaCamp. The connections can be made
// this early because each lambda calls its virtual handler at click time, when the derived object
// is complete.
TcmSetareCoduriFM::TcmSetareCoduriFM(QWidget *parent)
    : FereastraModelCasa(parent)
{
    resize(640, 520);
    platform::Database &db = principalFM()->facturareDB;
    codQ = new platform::Query(db, this);
    m_randuriModel = codQ;
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(codQ);
    // Whole rows are selected and cells cannot be edited in place, so a change to the data has to
    // pass through the menu and the panel.
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(this);
    // The text is left empty because it differs from window to window; each derived constructor
    // sets it.
    Adaugamesaj1 = PopupMenu1->addAction(QString());
    PopupMenu1->addSeparator();
    Stergemesaj1 = PopupMenu1->addAction(QStringLiteral("Sterge asociere"));
    panel = new QWidget(this);
    auto *lp = new QVBoxLayout(panel);
    titluPanelLL = new QLabel(panel);
    lp->addWidget(titluPanelLL);
    // This form layout must stay the second item of the panel, right after the title label:
    // adaugaCamp finds it by index 1 and casts it without checking.
    lp->addLayout(new QFormLayout);
    BitBtn1 = new QPushButton(QStringLiteral("Asociaza la casa de marcat selectata"), panel);
    lp->addWidget(BitBtn1);
    // Hidden explicitly, since a child widget would otherwise appear together with its window.
    panel->hide();
    iesBB = new QPushButton(QStringLiteral("IESIRE"), this);
    atentieLL = new QLabel(QStringLiteral("ATENTIE !\nUmblati la aceste setari doar cu \nacordul personalului tehnic de "
                                          "\nspecialitate!"),
                           this);
    atentieLL->setStyleSheet(QStringLiteral("color: red"));

    auto *sus = new QFormLayout;
    // The model selector is inherited from the base window; only its place in the layout is
    // decided here.
    sus->addRow(QStringLiteral("Model casa de marcat"), cmModelDBLCB);
    auto *l = new QVBoxLayout(this);
    l->addLayout(sus);
    l->addWidget(new QLabel(QStringLiteral("(click dreapta pentru optiuni)"), this));
    l->addWidget(DBGrid1, 1);
    l->addWidget(panel);
    auto *jos = new QHBoxLayout;
    jos->addWidget(atentieLL);
    jos->addStretch();
    jos->addWidget(iesBB);
    l->addLayout(jos);

    // Moving to another row or reopening the list closes the panel, so the row the panel was
    // opened for is still the current one when it is saved. The VAT and service windows depend on
    // this, because their save takes the key from the current row of codQ.
    connect(codQ, &platform::Query::moved, panel, &QWidget::hide);
    connect(codQ, &platform::Query::reopened, panel, &QWidget::hide);
    // The grid reports the click in the coordinates of its viewport, while popup expects screen
    // coordinates, hence the mapping.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    connect(Adaugamesaj1, &QAction::triggered, this, [this] { Adaugamesaj1Click(); });
    connect(Stergemesaj1, &QAction::triggered, this, [this] { Stergemesaj1Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(iesBB, &QPushButton::clicked, this, [this] { close(); });
}

TcmSetareCoduriFM::~TcmSetareCoduriFM() = default;

// Only stores the SQL and the columns. The query is opened later by cmModelDSDataChange, which
// binds the model under the name pidcmmodel, so the SQL given here has to use exactly that
// parameter.
void TcmSetareCoduriFM::seteazaLista(const QString &sql, const QStringList &campuri, const QStringList &titluri)
{
    codQ->setSql(sql);
    DBGrid1->setColumns(campuri, titluri);
}

// Appends one labelled row to the panel's form and hands the same widget back. Rows appear in the
// order of the calls, so a derived constructor fixes the layout by its call order.
QWidget *TcmSetareCoduriFM::adaugaCamp(const QString &eticheta, QWidget *camp)
{
    auto *f = static_cast<QFormLayout *>(panel->layout()->itemAt(1)->layout());
    f->addRow(eticheta, camp);
    return camp;
}

// Loads the list for the model now chosen. The query is closed before the parameter changes and
// then opened again, so the rows shown belong to the new model; the panel is hidden because an
// entry begun for the previous model must not be saved under this one.
void TcmSetareCoduriFM::cmModelDSDataChange()
{
    codQ->close();
    codQ->setParam(QStringLiteral("pidcmmodel"), modelAles());
    codQ->open();
    panel->hide();
}

// Last step of the save and delete handlers: reads the list again for the model already bound and
// closes the panel.
void TcmSetareCoduriFM::reincarca()
{
    codQ->refresh();
    panel->hide();
}

// Default for a window with nothing to prepare; the derived windows override it to clear or fill
// their fields before showing the panel.
void TcmSetareCoduriFM::Adaugamesaj1Click()
{
    panel->show();
}

// Runs one statement on a local query, so codQ keeps its rows and its position until reincarca. A
// platform::DbError is not caught here: each caller wraps the call and chooses its own message.
void TcmSetareCoduriFM::executa(const QString &sql, const QVariantMap &valori)
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(sql);
    // Values are matched by the names found in the SQL. A statement may therefore leave out
    // :pidcmmodel, as the VAT updates do, and callers never have to pass the model in valori. A
    // name missing from valori gets an invalid QVariant without any message, so keys and
    // placeholders must be kept in step.
    for (const QString &p : q.paramNames())
        q.setParam(p, p == QLatin1String("pidcmmodel") ? QVariant(modelAles()) : valori.value(p));
    q.exec();
}

// Shows the warning first and moves the focus after the dialog call. camp may be null, as after a
// refused payment mode insert; then only the message is shown.
void TcmSetareCoduriFM::refuza(QWidget *camp, const QString &text)
{
    platform::ui::DialogRequest r;
    r.caption = QStringLiteral("Atentionare");
    r.text = text;
    r.icon = platform::ui::Icon::Warning;
    platform::ui::ask(r);
    if (camp)
        camp->setFocus();
}

// --- Departments and groups ---

TcmSetareDepartamenteFM::TcmSetareDepartamenteFM(QWidget *parent, bool grupe)
    : TcmSetareCoduriFM(parent)
    , m_grupe(grupe)
{
    // The flag grupe turns the same window into the group editor. It picks the names, texts and
    // list SQL here, and through m_grupe the tables that the handlers read and write.
    setObjectName(grupe ? QStringLiteral("cmSetareGrupaFM") : QStringLiteral("cmSetareDepartamenteFM"));
    setWindowTitle(grupe ? QStringLiteral("Setare corespondenta Grupa casa de marcat - grupe produse in program")
                         : QStringLiteral("Setare corespondenta Departamente casa de marcat - departamente in program"));
    // Both lists are sorted by the number used in the register, but the tables name their number
    // and name columns differently, so the grid columns have to change together with the SQL.
    if (grupe)
        seteazaLista(QStringLiteral("SELECT * FROM cmgrupacasa WHERE idcmmodel = :pidcmmodel ORDER BY nrgrupacasa"),
                     {QStringLiteral("nrgrupacasa"), QStringLiteral("dengrupa")},
                     {QStringLiteral("Numar"), QStringLiteral("Denumire")});
    else
        seteazaLista(QStringLiteral("SELECT cdc.* FROM cmDepartamenteCasa AS cdc WHERE idcmmodel = :pidcmmodel ORDER BY "
                                    "nrdepartamentcasa"),
                     {QStringLiteral("nrdepartamentcasa"), QStringLiteral("dendepartamentcasa")},
                     {QStringLiteral("Numar"), QStringLiteral("Denumire")});
    Adaugamesaj1->setText(grupe ? QStringLiteral("Asociaza : Grupa in program <-> Grupa in casa de marcat")
                                : QStringLiteral("Asociaza : Departament in program <-> Departament in casa de marcat"));
    nrdepartamentEB = new QLineEdit(panel);
    dendepartamentEB = new QLineEdit(panel);
    adaugaCamp(grupe ? QStringLiteral("Numar grupa produs in casa de marcat")
                     : QStringLiteral("Numar departament in casa de marcat"),
               nrdepartamentEB);
    adaugaCamp(grupe ? QStringLiteral("Denumire grupa produs in casa de marcat")
                     : QStringLiteral("Denumire departament in casa de marcat"),
               dendepartamentEB);
}

// Starts each entry with empty boxes, also when a refused save has left its text in them.
void TcmSetareDepartamenteFM::Adaugamesaj1Click()
{
    nrdepartamentEB->clear();
    dendepartamentEB->clear();
    panel->show();
}

// Tells whether the number lies inside at least one of the ranges stored for the chosen model.
// With no range stored the count is 0, so every number is refused until one is defined.
bool TcmSetareDepartamenteFM::verificaLimiteNumar(int numar)
{
    platform::Query q(principalFM()->facturareDB);
    // Both ends are inclusive: with a stored range of 1 to 16, number 16 gives a count of 1 and
    // passes, while 17 gives 0. Overlapping ranges only raise the count, which is why the test is
    // for more than 0. The table name comes from two fixed literals, the values go in as
    // parameters.
    q.setSql(QStringLiteral("SELECT count(*) AS n FROM ") + (m_grupe ? QStringLiteral("cmgrupadearticole")
                                                                     : QStringLiteral("cmdepartament"))
             + QStringLiteral(" WHERE minim <= :pnumar AND maxim >= :pnumar AND idcmmodel = :pidcmmodel"));
    q.setParam(QStringLiteral("pnumar"), numar);
    q.setParam(QStringLiteral("pidcmmodel"), modelAles());
    q.open();
    return q.field(QStringLiteral("n")).asInteger() > 0;
}

// Saves a new department or group. The checks run from cheap to costly: both boxes filled, the
// number convertible, the number within a range, which needs a query, and only then the insert.
// The first check that fails ends the click and leaves the panel open with its text.
void TcmSetareDepartamenteFM::BitBtn1Click()
{
    const QString ce = m_grupe ? QStringLiteral("grupei") : QStringLiteral("departamenului");
    if (nrdepartamentEB->text().trimmed().isEmpty())
        return refuza(nrdepartamentEB, QStringLiteral("Atentie! Nu ati completat numarul ") + ce + QStringLiteral("!."));
    if (dendepartamentEB->text().trimmed().isEmpty())
        return refuza(dendepartamentEB,
                      QStringLiteral("Atentie! Nu ati completat denumirea ") + ce + QStringLiteral("!."));
    int numar = 0;
    if (!campIntreg(nrdepartamentEB->text(), numar))
        return;
    // One message covers two cases, because verificaLimiteNumar returns the same false for a
    // number outside the ranges and for a model that has no ranges at all.
    if (!verificaLimiteNumar(numar))
        return refuza(nrdepartamentEB,
                      QStringLiteral("Atentie! Numarul ") + ce
                          + QStringLiteral(" nu se incadreaza in limita de valori deefinita pentru casa de marcat "
                                           "selectata\r\nsau\r\nnu ati definit nici o lita de valori pentru ")
                          + (m_grupe ? QStringLiteral("grupe") : QStringLiteral("departamente")) + QStringLiteral("!."));
    try {
        // The number is stored as the converted int, while the name goes in as typed: the trimming
        // above serves only the empty check.
        executa(m_grupe ? QStringLiteral("INSERT INTO cmgrupacasa (idcmmodel, nrgrupacasa, dengrupa) VALUES "
                                         "(:pidcmmodel, :pnumar, :pden)")
                        : QStringLiteral("INSERT INTO cmdepartamentecasa (idcmmodel, nrdepartamentcasa, "
                                         "dendepartamentcasa) VALUES (:pidcmmodel, :pnumar, :pden)"),
                {{QStringLiteral("pnumar"), numar}, {QStringLiteral("pden"), dendepartamentEB->text()}});
    } catch (const platform::DbError &e) {
        // A refused insert returns before the boxes are cleared, so the user can correct the entry
        // and press the button again.
        platform::ui::error(e.message());
        return;
    }
    nrdepartamentEB->clear();
    dendepartamentEB->clear();
    reincarca();
}

// Deletes the current row of the list. A closed or empty query has no row to take a key from, so
// the click then does nothing.
void TcmSetareDepartamenteFM::Stergemesaj1Click()
{
    if (!codQ->isActive() || codQ->isEmpty())
        return;
    // The same column name is used twice, to read the key from the list and to build the WHERE
    // clause, so both always refer to the same table.
    const QString id = m_grupe ? QStringLiteral("idcmgrupacasa") : QStringLiteral("idcmdepartamentecasa");
    try {
        executa(QStringLiteral("DELETE FROM ") + (m_grupe ? QStringLiteral("cmgrupacasa") : QStringLiteral("cmdepartamentecasa"))
                    + QStringLiteral(" WHERE ") + id + QStringLiteral(" = :pid AND idcmmodel = :pidcmmodel"),
                {{QStringLiteral("pid"), codQ->field(id).asInteger()}});
    } catch (const platform::DbError &e) {
        platform::ui::error(e.message());
    }
    // The list is reloaded after a failed delete too, so it shows what the table really holds.
    reincarca();
}

// --- Payment modes ---

TcmSetareModPlataFM::TcmSetareModPlataFM(QWidget *parent)
    : TcmSetareCoduriFM(parent)
{
    setObjectName(QStringLiteral("cmSetareModPlataFM"));
    setWindowTitle(QStringLiteral("Setare corespondenta Mod plata program - mod plata casa de marcat"));
    // Only rows with activ = 1 are listed, and the duplicate check in BitBtn1Click uses the same
    // condition, so a code counts as taken when it can be seen here.
    seteazaLista(QStringLiteral("SELECT * FROM cmmodplatabf WHERE idcmmodel = :pidcmmodel AND activ = 1 ORDER BY "
                                "codcmmodplatabf, dencmmodplatabf"),
                 {QStringLiteral("codcmmodplatabf"), QStringLiteral("dencmmodplatabf")},
                 {QStringLiteral("Numar"), QStringLiteral("Denumire")});
    Adaugamesaj1->setText(QStringLiteral("Adauga asociere noua : corespondenta mod plata program <-> casa de marcat"));
    Stergemesaj1->setText(QStringLiteral("Sterge asocierea selectata"));
    nrgrupaEB = new QLineEdit(panel);
    dengrupaCB = new QComboBox(panel);
    // The box is editable, so the items are suggestions: another name can be typed, and the save
    // takes the current text, not an index.
    dengrupaCB->setEditable(true);
    dengrupaCB->addItems({QStringLiteral("Numerar"), QStringLiteral("CARD"), QStringLiteral("CEC"),
                          QStringLiteral("CREDIT"), QStringLiteral("CUPON"), QStringLiteral("Tichet")});
    adaugaCamp(QStringLiteral("Numar cod mod plata in casa de marcat (1, 2, 3)"), nrgrupaEB);
    adaugaCamp(QStringLiteral("Denumire mod plata in casa de marcat"), dengrupaCB);
}

// Empties the code and the edit line of the combo box, so that no earlier payment mode is offered;
// the empty checks in BitBtn1Click then force a fresh choice.
void TcmSetareModPlataFM::Adaugamesaj1Click()
{
    nrgrupaEB->clear();
    dengrupaCB->setCurrentText(QString());
    panel->show();
}

// Saves a new payment mode. Unlike departments, the code is not held against ranges; it only has
// to be a whole number that no active mode of this model uses.
void TcmSetareModPlataFM::BitBtn1Click()
{
    if (nrgrupaEB->text().trimmed().isEmpty())
        return refuza(nrgrupaEB, QStringLiteral("Atentie! Nu ati completat numarul modului de plata corespunzator in "
                                                "casa de marcat!."));
    if (dengrupaCB->currentText().trimmed().isEmpty())
        return refuza(dengrupaCB, QStringLiteral("Atentie! Nu ati selectat modul de plata!."));
    int cod = 0;
    if (!campIntreg(nrgrupaEB->text(), cod))
        return;
    // Kept in a variable because two places show it: the check just below and the handler of a
    // refused insert.
    const QString existent = QStringLiteral("Atentie! Codul specificat deja are asociata o modalitate de plata!.\r\n"
                                            "Stergeti modalitatea existenta in lista sau specificati alt cod "
                                            "corespunzator din casa de marcat!");
    platform::Query q(principalFM()->facturareDB);
    // The same code may exist for another model; only an active row of the chosen model blocks it.
    // One row in the result is enough, so the query selects a constant.
    q.setSql(QStringLiteral("SELECT 1 FROM cmmodplatabf WHERE idcmmodel = :pidcmmodel AND codcmmodplatabf = :pcod AND "
                            "activ = 1"));
    q.setParam(QStringLiteral("pidcmmodel"), modelAles());
    q.setParam(QStringLiteral("pcod"), cod);
    q.open();
    if (!q.isEmpty())
        return refuza(nrgrupaEB, existent);
    try {
        // The statement does not name activ, so the new row shows up in the list only if the table
        // itself gives that column the value 1.
        executa(QStringLiteral("INSERT INTO cmmodplatabf (idcmmodel, codcmmodplatabf, dencmmodplatabf) VALUES "
                               "(:pidcmmodel, :pcod, :pden)"),
                {{QStringLiteral("pcod"), cod}, {QStringLiteral("pden"), dengrupaCB->currentText()}});
    } catch (const platform::DbError &e) {
        // The check above sees active rows only, so the table can still refuse the insert. The
        // same text is then shown with the database's message added, and the null field leaves the
        // focus where it is.
        refuza(nullptr, existent + QStringLiteral("\r\n\r\n") + e.message());
    }
    // Reached after a refused insert as well: here the entry is cleared and the panel closed in
    // both cases, while the department window keeps the text.
    nrgrupaEB->clear();
    dengrupaCB->setCurrentText(QString());
    reincarca();
}

// Removes the row itself and does not merely set activ to 0, so the code is free for a new
// association.
void TcmSetareModPlataFM::Stergemesaj1Click()
{
    if (!codQ->isActive() || codQ->isEmpty())
        return;
    try {
        executa(QStringLiteral("DELETE FROM cmmodplatabf WHERE idcmmodplatabf = :pid AND idcmmodel = :pidcmmodel"),
                {{QStringLiteral("pid"), codQ->field(QStringLiteral("idcmmodplatabf")).asInteger()}});
    } catch (const platform::DbError &e) {
        platform::ui::error(e.message());
    }
    reincarca();
}

// --- VAT groups ---

TcmSetareGrupaTVAFM::TcmSetareGrupaTVAFM(QWidget *parent)
    : TcmSetareCoduriFM(parent)
{
    setObjectName(QStringLiteral("cmSetareGrupaTVAFM"));
    setWindowTitle(QStringLiteral("Setare corespondenta Grupa de TVA casa de marcat - cota de TVA in program"));
    // The LEFT JOIN keeps groups without a rate in the list, with an empty rate column. They have
    // to be visible, because adding an association here means selecting such a row and giving it a
    // rate.
    seteazaLista(QStringLiteral("SELECT g.*, c.cotatva FROM cmgrupatva g LEFT JOIN cotatva c ON c.idcotatva = "
                                "g.idcotatva WHERE g.idcmmodel = :pidcmmodel ORDER BY g.grupatva"),
                 {QStringLiteral("grupatva"), QStringLiteral("cotatva")},
                 {QStringLiteral("Grupa TVA in CM"), QStringLiteral("Cota TVA in Program")});
    Adaugamesaj1->setText(QStringLiteral("Asociaza : Grupa TVA din casa de marcat <-> Cota TVA in program"));
    cotaTVANeutilizataQ = new platform::Query(principalFM()->facturareDB, this);
    cotaTVANeutilizataQ->setSql(QStringLiteral("SELECT * FROM cotatva"));
    // Leaves the rates that no group of this model uses yet. A group without a rate holds 0, so 0
    // is not a used rate. The same condition drops NULL values, and one NULL in the subquery would
    // make NOT IN reject every rate.
    cotaTVANeutilizataQ->addSql(QStringLiteral(
        "WHERE idcotatva NOT IN (SELECT idcotatva FROM cmgrupatva WHERE idcotatva != 0 AND idcmmodel = :pidcmmodel)"));
    cotaTVANeutilizataDBLCB = new platform::ui::LookupCombo(panel);
    adaugaCamp(QStringLiteral("Cote TVA neutilizate"), cotaTVANeutilizataDBLCB);
    BitBtn1->setText(QStringLiteral("Asociaza"));
}

// Reopens the query of unused rates each time, since the model or the associations may have
// changed since the panel was last shown, and then fills the combo box from it.
void TcmSetareGrupaTVAFM::Adaugamesaj1Click()
{
    cotaTVANeutilizataQ->close();
    cotaTVANeutilizataQ->setParam(QStringLiteral("pidcmmodel"), modelAles());
    cotaTVANeutilizataQ->open();
    cotaTVANeutilizataDBLCB->setDataset(cotaTVANeutilizataQ, QStringLiteral("idcotatva"), QStringLiteral("cotatva"));
    // No rate is preselected, so one must be picked on purpose; BitBtn1Click refuses an empty key.
    cotaTVANeutilizataDBLCB->setCurrentIndex(-1);
    panel->show();
}

// Gives the selected group the chosen rate. This is an update of an existing row, not an insert:
// the register's groups must already be in the list. The checks tell apart no free rates, no rate
// chosen and no group to change.
void TcmSetareGrupaTVAFM::BitBtn1Click()
{
    if (!cotaTVANeutilizataQ->isActive() || cotaTVANeutilizataQ->isEmpty())
        return refuza(DBGrid1, QStringLiteral("Atentie! Nu sunt cote de TVA neasociate la casa de marcat in aplicatie!."));
    if (cotaTVANeutilizataDBLCB->keyValue().isEmpty())
        return refuza(cotaTVANeutilizataDBLCB, QStringLiteral("Atentie! Nu ati selectat grupa de TVA!."));
    if (!codQ->isActive() || codQ->isEmpty())
        return;
    try {
        executa(QStringLiteral("UPDATE cmgrupatva SET idcotatva = :pidcotatva WHERE idcmgrupatva = :pid"),
                {{QStringLiteral("pidcotatva"), cotaTVANeutilizataDBLCB->keyValue().toInt()},
                 {QStringLiteral("pid"), codQ->field(QStringLiteral("idcmgrupatva")).asInteger()}});
    } catch (const platform::DbError &e) {
        platform::ui::error(e.message());
    }
    reincarca();
}

// Frees the group without deleting it: the row stays in the list and its rate becomes 0, the value
// that the query of unused rates ignores, so the rate can be offered again.
void TcmSetareGrupaTVAFM::Stergemesaj1Click()
{
    if (!codQ->isActive() || codQ->isEmpty())
        return;
    try {
        executa(QStringLiteral("UPDATE cmgrupatva SET idcotatva = 0 WHERE idcmgrupatva = :pid"),
                {{QStringLiteral("pid"), codQ->field(QStringLiteral("idcmgrupatva")).asInteger()}});
    } catch (const platform::DbError &e) {
        platform::ui::error(e.message());
    }
    reincarca();
}

// --- Service departments ---

TcmSetareDepartamenteServiceFM::TcmSetareDepartamenteServiceFM(QWidget *parent)
    : TcmSetareCoduriFM(parent)
{
    setObjectName(QStringLiteral("cmSetareDepartamenteServiceFM"));
    setWindowTitle(QStringLiteral(
        "Setare corespondenta Departamente casa de marcat - service auto - departamente in program"));
    // One row per pair of department and service. A department with both services appears twice,
    // one with none appears once with an empty service column, so it can still be selected for an
    // association.
    seteazaLista(QStringLiteral("SELECT cdc.*, s.idcmdepartamentecasaservice, s.departamentservice FROM "
                                "cmdepartamentecasa cdc LEFT JOIN cmdepartamentecasaservice s ON "
                                "s.idcmdepartamentecasa = cdc.idcmdepartamentecasa WHERE cdc.idcmmodel = :pidcmmodel "
                                "ORDER BY cdc.nrdepartamentcasa, s.idcmdepartamentecasaservice"),
                 {QStringLiteral("nrdepartamentcasa"), QStringLiteral("dendepartamentcasa"),
                  QStringLiteral("departamentservice")},
                 {QStringLiteral("Departament in CM"), QStringLiteral("Denumire"), QStringLiteral("Departament Service")});
    Adaugamesaj1->setText(QStringLiteral("Asociaza : Departament in program <-> Departament in casa de marcat"));
    nrdepartamentEB = new QLineEdit(panel);
    // Both boxes are read-only and only display the selected department, so the number and name
    // shown cannot drift from the key that the save reads from codQ.
    nrdepartamentEB->setReadOnly(true);
    dendepartamentEB = new QLineEdit(panel);
    dendepartamentEB->setReadOnly(true);
    ComboBox1 = new QComboBox(panel);
    ComboBox1->addItems({QStringLiteral("Manopera"), QStringLiteral("Piese/Materiale")});
    adaugaCamp(QStringLiteral("Numar departament in casa de marcat"), nrdepartamentEB);
    adaugaCamp(QStringLiteral("Denumire departament in casa de marcat"), dendepartamentEB);
    adaugaCamp(QStringLiteral("Selectati Manopera sau Piese"), ComboBox1);
    BitBtn1->setText(QStringLiteral("Asociaza la departament in casa de marcat selectata"));
}

// Copies the selected department into the panel. With no row the boxes are emptied, and the checks
// in BitBtn1Click then stop the save before it reads a field of codQ.
void TcmSetareDepartamenteServiceFM::Adaugamesaj1Click()
{
    const bool ales = codQ->isActive() && !codQ->isEmpty();
    nrdepartamentEB->setText(ales ? codQ->field(QStringLiteral("nrdepartamentcasa")).asString() : QString());
    dendepartamentEB->setText(ales ? codQ->field(QStringLiteral("dendepartamentcasa")).asString() : QString());
    panel->show();
}

void TcmSetareDepartamenteServiceFM::BitBtn1Click()
{
    if (nrdepartamentEB->text().trimmed().isEmpty())
        return refuza(nrdepartamentEB, QStringLiteral("Atentie! Nu ati completat numarul departamenului!."));
    if (dendepartamentEB->text().trimmed().isEmpty())
        return refuza(dendepartamentEB, QStringLiteral("Atentie! Nu ati completat denumirea departamenului!."));
    try {
        // The key comes from the current row and not from the number shown: the association points
        // to the department's id. The service is stored as the text of the combo box, so renaming
        // an item there would not change rows already saved.
        executa(QStringLiteral("INSERT INTO cmdepartamentecasaservice (idcmdepartamentecasa, departamentservice) "
                               "VALUES (:pid, :pserviciu)"),
                {{QStringLiteral("pid"), codQ->field(QStringLiteral("idcmdepartamentecasa")).asInteger()},
                 {QStringLiteral("pserviciu"), ComboBox1->currentText()}});
    } catch (const platform::DbError &e) {
        platform::ui::message(QStringLiteral("Eroare la salvarea asocierii.") + e.message(), QStringLiteral("Atentie"));
    }
    nrdepartamentEB->clear();
    dendepartamentEB->clear();
    reincarca();
}

// Deletes the association alone; the department stays and is listed with an empty service once its
// last association is gone.
void TcmSetareDepartamenteServiceFM::Stergemesaj1Click()
{
    if (!codQ->isActive() || codQ->isEmpty())
        return;
    try {
        executa(QStringLiteral("DELETE FROM cmdepartamentecasaservice WHERE idcmdepartamentecasaservice = :pid"),
                {{QStringLiteral("pid"), codQ->field(QStringLiteral("idcmdepartamentecasaservice")).asInteger()}});
    } catch (const platform::DbError &e) {
        platform::ui::error(e.message());
    }
    reincarca();
}

// --- Advertising lines ---

TcmSetareMesajPublicitarFM::TcmSetareMesajPublicitarFM(QWidget *parent)
    : TcmSetareCoduriFM(parent)
{
    setObjectName(QStringLiteral("cmSetareMesajPublicitarFM"));
    setWindowTitle(QStringLiteral("Mesaj publicitar pe bonul fiscal"));
    seteazaLista(QStringLiteral("SELECT * FROM cmMesajPublicitar WHERE idcmmodel = :pidcmmodel"),
                 {QStringLiteral("mesaj")}, {QStringLiteral("Mesaj publicitar")});
    Adaugamesaj1->setText(QStringLiteral("Adauga mesaj"));
    Stergemesaj1->setText(QStringLiteral("Sterge mesaj"));
    titluPanelLL->setText(QStringLiteral("Adauga mesaj publicitar"));
    mesajEB = new QLineEdit(panel);
    // The box itself stops at 22 characters, so BitBtn1Click does not check the length again.
    mesajEB->setMaxLength(22);
    adaugaCamp(QStringLiteral("Mesaj"), mesajEB);
    BitBtn1->setText(QStringLiteral("OK"));
    atentieLL->hide();
}

// The limit of 5 messages per model is tested here, before the panel opens, and not at save time:
// with 4 rows the panel opens, with 5 the warning is shown instead.
void TcmSetareMesajPublicitarFM::Adaugamesaj1Click()
{
    if (codQ->isActive() && codQ->recordCount() >= 5) {
        platform::ui::warning(QStringLiteral("Atentie! Nu puteti adauga mai mult de 5 mesaj publicitare!\r\nStergeti un "
                                             "mesaj existent si apoi adaugati noul mesaj daca doriti."));
        return;
    }
    panel->show();
}

void TcmSetareMesajPublicitarFM::BitBtn1Click()
{
    if (mesajEB->text().trimmed().isEmpty())
        return refuza(mesajEB, QStringLiteral("Atentie! Nu ati scris nimic la mesajul publicitar!."));
    try {
        // The subquery counts the model's messages before the insert, so with three stored the new
        // one gets ordine 4.
        executa(QStringLiteral("INSERT INTO cmmesajpublicitar (idcmmodel, mesaj, ordine) VALUES (:pidcmmodel, :pmesaj, "
                               "(SELECT count(*) + 1 FROM cmmesajpublicitar WHERE idcmmodel = :pidcmmodel))"),
                {{QStringLiteral("pmesaj"), mesajEB->text().trimmed()}});
    } catch (const platform::DbError &e) {
        platform::ui::error(e.message());
        return;
    }
    mesajEB->clear();
    reincarca();
}

void TcmSetareMesajPublicitarFM::Stergemesaj1Click()
{
    if (!codQ->isActive() || codQ->isEmpty())
        return;
    try {
        // The row is found by model and text, not by an id, so identical messages of one model are
        // deleted together.
        executa(QStringLiteral("DELETE FROM cmmesajpublicitar WHERE idcmmodel = :pidcmmodel AND mesaj = :pmesaj"),
                {{QStringLiteral("pmesaj"), codQ->field(QStringLiteral("mesaj")).asString()}});
    } catch (const platform::DbError &e) {
        platform::ui::error(e.message());
    }
    reincarca();
}

TcmSetareDepartamenteFM *cmSetareDepartamenteFM()
{
    return platform::ui::instance<TcmSetareDepartamenteFM>();
}
// The instance is picked by type alone, which is why the group window has a class of its own
// although it differs from the department window only by a flag.
TcmSetareGrupaFM *cmSetareGrupaFM()
{
    return platform::ui::instance<TcmSetareGrupaFM>();
}
TcmSetareModPlataFM *cmSetareModPlataFM()
{
    return platform::ui::instance<TcmSetareModPlataFM>();
}
TcmSetareGrupaTVAFM *cmSetareGrupaTVAFM()
{
    return platform::ui::instance<TcmSetareGrupaTVAFM>();
}
TcmSetareDepartamenteServiceFM *cmSetareDepartamenteServiceFM()
{
    return platform::ui::instance<TcmSetareDepartamenteServiceFM>();
}
TcmSetareMesajPublicitarFM *cmSetareMesajPublicitarFM()
{
    return platform::ui::instance<TcmSetareMesajPublicitarFM>();
}
