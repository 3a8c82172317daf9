/*
 * Shows the documents prepared for the tax authority, lets the user filter, block, unblock and
 * delete them, and has the local connector send them or ask for their status. The texts, SQL,
 * table and connector paths come from a TexteListaAnaf, so the same window can serve several kinds
 * of document. The filters become the SQL of listaQ, and the row selected there drives the audit
 * query below the list. Requests go out through actiuneConector, which locks the buttons; the
 * connector's answer or error unlocks them and reloads the list, so results are read from the
 * database.
 */
#include "taxauthority/listaTrimitereAnaf.h"

#include "admin/ajutorFerestre.h"
#include "app/calendar.h"
#include "app/principal.h"
#include "common/office/officeLookups.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "taxauthority/conectorLocal.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

const QString kAtentie = QStringLiteral("         ***  A T E N T I E  ***   ");

// Each pair is the text shown and the value kept in the database column. The value sits in column
// 1, where filtruBife reads it back.
void adaugaBife(platform::ui::ListView *lista, const QList<QPair<QString, QString>> &randuri)
{
    for (const auto &r : randuri) {
        QTreeWidgetItem *i = lista->addItem(r.first, {r.second});
        i->setFlags(i->flags() | Qt::ItemIsUserCheckable);
        // Qt draws a check box only once a check state has been set, so the flag above is not
        // enough by itself.
        i->setCheckState(0, Qt::Unchecked);
    }
}

// " AND ( a OR b ) " of the ticked rows, the values bound as parameters;
// nothing when no row or every row is ticked.
QString filtruBife(platform::ui::ListView *lista, const QString &coloana, const QString &prefix, QVariantMap *parametri)
{
    // Example: with the first and last of the four rows ticked, for column stare and prefix
    // pstare, the result is an OR of upper(stare) = upper(:pstare0) and stare IS NULL.
    QStringList conditii;
    for (int r = 0; r < lista->itemCount(); ++r) {
        if (lista->item(r)->checkState(0) != Qt::Checked)
            continue;
        const QString valoare = lista->text(r, 1);
        // A row with an empty value stands for documents whose column is NULL; in SQL an equality
        // test never matches NULL, so it needs its own condition and no parameter.
        if (valoare.isEmpty()) {
            conditii << QStringLiteral(" ") + coloana + QStringLiteral(" IS NULL ");
        } else {
            // The row number makes the parameter name unique within the list, and the prefix keeps
            // the names of the two lists apart in the shared map.
            const QString p = prefix + QString::number(r);
            conditii << QStringLiteral(" upper(") + coloana + QStringLiteral(") = upper(:") + p + QStringLiteral(") ");
            parametri->insert(p, valoare);
        }
    }
    if (conditii.isEmpty() || conditii.size() == lista->itemCount())
        return {};
    return QStringLiteral(" AND ( ") + conditii.join(QStringLiteral(" OR ")) + QStringLiteral(" ) ");
}

} // namespace

// Builds the whole window in code: queries first, then filters, list, popup menu, buttons and
// audit, and the connections last, once every widget they use exists. No data is loaded here; that
// is left to FormShow.
ListaTrimitereAnaf::ListaTrimitereAnaf(const TexteListaAnaf &texte, QWidget *parent)
    : platform::ui::Form(parent)
    , t(texte)
{
    setObjectName(t.obiect);
    setWindowTitle(t.titlu);
    resize(1280, 780);
    platform::Database &bd = principalFM()->facturareDB;
    listaQ = new platform::Query(bd, this);
    auditQ = new platform::Query(bd, this);
    // In spite of its name this is a request object for the connector, not a browser; it reports
    // back through the signals terminat and eroare.
    CppWebBrowser1 = new conector::Cerere(this);

    meniu = new QMenuBar(this);

    // Filters.
    grupFiltru = new QGroupBox(t.grupFiltru, this);
    delaEB = new QLineEdit(grupFiltru);
    panalaEB = new QLineEdit(grupFiltru);
    beneficiarEB = new QLineEdit(grupFiltru);
    indexEB = new QLineEdit(grupFiltru);
    dataEmiteredelaEB = new QLineEdit(grupFiltru);
    dataEmiterepanalaEB = new QLineEdit(grupFiltru);
    for (QLineEdit *e : {delaEB, panalaEB, dataEmiteredelaEB, dataEmiterepanalaEB})
        e->setMaximumWidth(110);
    afiseazaBB = new QPushButton(QStringLiteral("Afiseaza"), grupFiltru);
    BitBtn4 = new QPushButton(QStringLiteral("Excel"), grupFiltru);
    BitBtn4->setToolTip(QStringLiteral("Exporta lista facturi in fisier EXCEL"));
    stareTrimitereLV = new platform::ui::ListView(grupFiltru);
    stareTrimitereLV->setToolTip(QStringLiteral("Starile pe care le poate avea o factura"));
    stareTrimitereLV->setColumns({QStringLiteral("Raspuns ANAF"), QStringLiteral("Status ANAF")}, {250, 90});
    // The second text of each pair must match what the database holds in stare, upper or lower
    // case aside. The last row has no value and finds the documents without a status.
    adaugaBife(stareTrimitereLV, {{QStringLiteral("Validate OK - trimise la client"), QStringLiteral("ok")},
                                  {QStringLiteral("Eroare validare - netrimise la client"), QStringLiteral("nok")},
                                  {QStringLiteral("In prelucrare - asteapta raspuns ANAF"), QStringLiteral("in prelucrare")},
                                  {QStringLiteral("Fara status actualizat"), QString()}});
    statusTrimitereLV = new platform::ui::ListView(grupFiltru);
    statusTrimitereLV->setToolTip(QStringLiteral("Statusul facturii"));
    statusTrimitereLV->setColumns({QStringLiteral("Trimise spre ANAF"), QString()}, {230, 30});
    // Here the values are those of executionstatus: NULL for not sent, 0 for sent and 1 for a
    // failed upload. The row colours and the rule for deleting rely on the same values.
    adaugaBife(statusTrimitereLV, {{QStringLiteral("Netrimise"), QString()},
                                   {QStringLiteral("Trimise"), QStringLiteral("0")},
                                   {QStringLiteral("Eroare la incarcare - Netrimise"), QStringLiteral("1")}});
    for (platform::ui::ListView *l : {stareTrimitereLV, statusTrimitereLV})
        l->setMaximumHeight(110);
    auto *gf = new QGridLayout(grupFiltru);
    interfata::adaugaRand(gf, 0, QStringLiteral("Generate De la -"), delaEB);
    interfata::adaugaRand(gf, 0, QStringLiteral("Pana la data"), panalaEB, 2);
    interfata::adaugaRand(gf, 1, QStringLiteral("Contin"), beneficiarEB);
    interfata::adaugaRand(gf, 1, t.etichetaIndex, indexEB, 2);
    randDataFactura = new QWidget(grupFiltru);
    auto *gd = new QGridLayout(randDataFactura);
    gd->setContentsMargins(0, 0, 0, 0);
    interfata::adaugaRand(gd, 0, QStringLiteral("Emise De la"), dataEmiteredelaEB);
    interfata::adaugaRand(gd, 0, QStringLiteral("Pana la data"), dataEmiterepanalaEB, 2);
    gf->addWidget(randDataFactura, 2, 0, 1, 4);
    // The boxes for the invoice date exist even when the row is hidden, so the code that goes
    // through all four date boxes needs no special case.
    randDataFactura->setVisible(t.filtruDataFactura);
    gf->addWidget(stareTrimitereLV, 0, 4, 3, 1);
    gf->addWidget(statusTrimitereLV, 0, 5, 3, 1);
    auto *bf = new QVBoxLayout;
    bf->addWidget(afiseazaBB);
    bf->addWidget(BitBtn4);
    gf->addLayout(bf, 0, 6, 3, 1);

    // The list.
    auto *antet = new QLabel(t.antet, this);
    QFont fa = antet->font();
    fa.setBold(true);
    fa.setPointSize(fa.pointSize() + 2);
    antet->setFont(fa);
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(listaQ);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Styles each row from its own data: italic when blocked, on top of a colour for the sending
    // state. A failed upload is red whatever stare says; an accepted upload is green, red or
    // magenta for ok, nok or in prelucrare; other combinations keep the default colour.
    DBGrid1->setItemDelegate(new interfata::StilRanduri(
        [this](int rand, QFont &font, QColor &culoare) {
            auto valoare = [this, rand](const char *c) {
                const int i = listaQ->fieldIndex(QLatin1String(c));
                // A list whose SQL does not return the column gives an empty text here, so the row
                // just stays without that mark.
                return i < 0 ? QString() : listaQ->fieldAt(rand, i).asString().trimmed();
            };
            if (valoare("blocat") == QLatin1String("1"))
                font.setItalic(true);
            const QString status = valoare("executionstatus");
            const QString stare = valoare("stare").toLower();
            if (status == QLatin1String("1"))
                culoare = Qt::red;
            else if (status == QLatin1String("0") && stare == QLatin1String("ok"))
                culoare = QColor(0, 128, 0);
            else if (status == QLatin1String("0") && stare == QLatin1String("nok"))
                culoare = Qt::red;
            else if (status == QLatin1String("0") && stare == QLatin1String("in prelucrare"))
                culoare = QColor(255, 0, 255);
        },
        DBGrid1));
    PopupMenu1 = new QMenu(this);
    blocheazaMI = PopupMenu1->addAction(t.blocheaza);
    blocheazaMI->setToolTip(t.blocheazaIndiciu);
    deblocheazaMI = PopupMenu1->addAction(t.deblocheaza);
    deblocheazaMI->setToolTip(t.deblocheazaIndiciu);
    PopupMenu1->addSeparator();
    stergeMI = PopupMenu1->addAction(t.sterge);
    PopupMenu1->addSeparator();
    trimiteSelectatMI = PopupMenu1->addAction(t.textTrimiteSelectat);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        // The menu entries are brought in line with the selected row just before the menu appears.
        PopupMenu1Popup();
        PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p));
    });

    // Buttons, waiting panel and audit.
    trimiteFacturiBB = new QPushButton(t.textTrimiteToate, this);
    trimiteFacturiBB->setToolTip(QStringLiteral("Se trimit la ANAF facturile din lista, daca nu au fost trimise (cele care "
                                                "nu au nimic pe coloana Status Trimitere)"));
    actualizeazaStatusBB = new QPushButton(t.textStatus, this);
    actualizeazaStatusBB->setToolTip(QStringLiteral("Se interogheza statusul facturii pe site-ul ANAF, valabil pentur cele "
                                                    "care au stare In progres"));
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);
    panelMesaj = new QWidget(this);
    panelMesaj->setObjectName(QStringLiteral("panelMesaj"));
    panelMesaj->setAutoFillBackground(true);
    panelMesaj->setStyleSheet(QStringLiteral("#panelMesaj { background: #fff7c0; border: 1px solid #b08000; }"));
    mesajLL = new QLabel(panelMesaj);
    (new QHBoxLayout(panelMesaj))->addWidget(mesajLL);
    panelMesaj->hide();
    auditTrimiteriLL = new QLabel(QStringLiteral(" Lista trimiteri factura selectata"), this);
    auditDBG = new platform::ui::DbGrid(this);
    auditDBG->setDataset(auditQ);
    auditDBG->setToolTip(QStringLiteral("Audit trimiteri/interogari status factura selectata"));
    auditDBG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    panelStatusServer = new conector::PanouStatus(this);

    auto *butoane = new QHBoxLayout;
    butoane->addWidget(trimiteFacturiBB);
    butoane->addWidget(actualizeazaStatusBB);
    butoane->addWidget(panelMesaj, 1);
    butoane->addStretch(1);
    butoane->addWidget(iesireBB);
    auto *audit = new QWidget(this);
    auto *la = new QGridLayout(audit);
    la->setContentsMargins(0, 0, 0, 0);
    la->addWidget(auditTrimiteriLL, 0, 0);
    la->addWidget(auditDBG, 1, 0);
    la->addWidget(panelStatusServer, 1, 1, Qt::AlignTop);
    la->setColumnStretch(0, 1);
    auto *sus = new QWidget(this);
    auto *ls = new QVBoxLayout(sus);
    ls->setContentsMargins(0, 0, 0, 0);
    ls->addWidget(antet);
    ls->addWidget(DBGrid1, 1);
    auto *imparte = new QSplitter(Qt::Vertical, this);
    imparte->addWidget(sus);
    imparte->addWidget(audit);
    imparte->setStretchFactor(0, 3);
    imparte->setStretchFactor(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(meniu);
    layout->addWidget(grupFiltru);
    layout->addWidget(imparte, 1);
    layout->addLayout(butoane);

    connect(afiseazaBB, &QPushButton::clicked, this, [this] { afiseazaBBClick(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    // Moving to another row reloads the audit, so the lower grid follows the selection.
    connect(DBGrid1, &platform::ui::DbGrid::currentRowChanged, this, [this] { listaDSDataChange(); });
    connect(trimiteFacturiBB, &QPushButton::clicked, this, [this] { trimiteFacturiBBClick(); });
    connect(actualizeazaStatusBB, &QPushButton::clicked, this, [this] { actualizeazaStatusBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
    connect(blocheazaMI, &QAction::triggered, this, [this] { blocheazaClick(); });
    connect(deblocheazaMI, &QAction::triggered, this, [this] { deblocheazaClick(); });
    connect(stergeMI, &QAction::triggered, this, [this] { stergeClick(); });
    connect(trimiteSelectatMI, &QAction::triggered, this, [this] { trimiteSelectatClick(); });
    connect(CppWebBrowser1, &conector::Cerere::terminat, this, [this] { CppWebBrowser1NavigateComplete2(); });
    connect(CppWebBrowser1, &conector::Cerere::eroare, this, [this](const QString &m) { CppWebBrowser1NavigateError(m); });
    connect(panelStatusServer->butonPornire, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(panelStatusServer->butonOprire, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(panelStatusServer->verificaStatusBB, &QPushButton::clicked, this, [this] { verificaStatusBBClick(); });
    // All four date boxes are filled from the calendar: a click opens it, and so does a key press,
    // whose character is cleared first. This keeps the text in the dd.MM.yyyy form that the query
    // building converts.
    for (QLineEdit *e : {delaEB, panalaEB, dataEmiteredelaEB, dataEmiterepanalaEB}) {
        interfata::laClick(e, [this, e] { alegeData(e); });
        onKeyPress(e, [this, e](QChar &tasta) {
            tasta = QChar();
            alegeData(e);
        });
    }
}

// The queries, widgets and request object were created with this window or one of its children as
// parent, so Qt deletes them with it.
ListaTrimitereAnaf::~ListaTrimitereAnaf() = default;

// Gives an empty text when there is no current row, so callers can compare the result without
// checking the list first.
QString ListaTrimitereAnaf::camp(const QString &nume) const
{
    return listaGoala() ? QString() : listaQ->field(nume).asString();
}

// A query that is not open counts as empty too; isActive is tested first so that isEmpty is asked
// only of an open one.
bool ListaTrimitereAnaf::listaGoala() const
{
    return !listaQ->isActive() || listaQ->isEmpty();
}

void ListaTrimitereAnaf::alegeData(QLineEdit *caseta)
{
    // showModal returns when the calendar closes, and only then is its date read into the box.
    platform::ui::showModal(calendarFM());
    caseta->setText(calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy")));
}

void ListaTrimitereAnaf::FormShow()
{
    // If either end of the period is blank, both are set to the calendar's date. Otherwise the
    // period typed before is kept when the window is shown again.
    if (delaEB->text().trimmed().isEmpty() || panalaEB->text().trimmed().isEmpty()) {
        const QString azi = calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy"));
        delaEB->setText(azi);
        panalaEB->setText(azi);
    }
    seteazaOperatieInCurs(false);
    auditQ->close();
    afiseazaAudit();
    // The connector's state is shown before the list is loaded; it decides nothing about the
    // loading itself.
    conectorPornit = conector::estePornit(false);
    panelStatusServer->arata(conectorPornit);
    afiseazaBBClick();
}

// The common way to reload, used by the button, by FormShow and after each connector request. The
// SQL must be prepared before the refresh, and the audit comes last because it depends on the row
// then current.
void ListaTrimitereAnaf::afiseazaBBClick()
{
    seteazaOperatieInCurs(false);
    pregatesteInterogareLista();
    office::reimprospateazaSetDate(listaQ);
    DBGrid1->setColumns(t.coloane, t.titluriColoane);
    afiseazaAudit();
}

// Builds the list's SQL from the filled-in filters and binds their values. Each condition starts
// with AND, so t.sqlLista must already hold a WHERE clause, and t.ordine has to be added last. The
// texts t.filtruText and t.filtruIndex are expected to use the parameters :ptext and :pindex.
// Returns the finished SQL.
QString ListaTrimitereAnaf::pregatesteInterogareLista()
{
    QString sql = t.sqlLista;
    QVariantMap p;
    auto data = [](QLineEdit *e) { return utilityFM()->convertesteDataPentruSql(e->text().trimmed()); };
    if (!beneficiarEB->text().trimmed().isEmpty()) {
        sql += t.filtruText;
        p.insert(QStringLiteral("ptext"), QString(QStringLiteral("%") + beneficiarEB->text() + QStringLiteral("%")));
    }
    if (!delaEB->text().trimmed().isEmpty()) {
        sql += QStringLiteral(" AND created_date>= :pdatastart ");
        p.insert(QStringLiteral("pdatastart"), data(delaEB));
    }
    if (!panalaEB->text().trimmed().isEmpty()) {
        // created_date carries a time, so it is cut to the day; otherwise a document created on
        // the last day at 15:20 would fall after that day's midnight and be left out.
        sql += QStringLiteral(" AND date_trunc('day', created_date) <= :pdatafinal ");
        p.insert(QStringLiteral("pdatafinal"), data(panalaEB));
    }
    if (t.filtruDataFactura && !dataEmiteredelaEB->text().trimmed().isEmpty()) {
        // data_factura is converted from text before the comparison, so dates and not strings are
        // compared. The filter counts only for lists that show these boxes.
        sql += QStringLiteral(" AND to_date(data_factura, 'yyyy-MM-dd') >= :pdatafacturastart ");
        p.insert(QStringLiteral("pdatafacturastart"), data(dataEmiteredelaEB));
    }
    if (t.filtruDataFactura && !dataEmiterepanalaEB->text().trimmed().isEmpty()) {
        sql += QStringLiteral(" AND to_date(data_factura, 'yyyy-MM-dd') <= :pdatafacturafinal ");
        p.insert(QStringLiteral("pdatafacturafinal"), data(dataEmiterepanalaEB));
    }
    if (!indexEB->text().trimmed().isEmpty()) {
        sql += t.filtruIndex;
        p.insert(QStringLiteral("pindex"), QString(QStringLiteral("%") + indexEB->text().trimmed() + QStringLiteral("%")));
    }
    sql += filtruBife(stareTrimitereLV, QStringLiteral("stare"), QStringLiteral("pstare"), &p);
    sql += filtruBife(statusTrimitereLV, QStringLiteral("executionstatus"), QStringLiteral("pstatus"), &p);
    sql += t.ordine;
    // The statement is replaced only when its text differs. Changing just a value, such as another
    // start date, keeps the SQL and goes on to bind the new value.
    if (listaQ->sql() != sql) {
        listaQ->close();
        listaQ->setSql(sql);
    }
    // Parameters of the previous run are dropped first, as a filter emptied since then no longer
    // has its place in the SQL.
    listaQ->clearParams();
    for (auto i = p.cbegin(); i != p.cend(); ++i)
        listaQ->setParam(i.key(), i.value());
    return sql;
}

void ListaTrimitereAnaf::listaDSDataChange()
{
    afiseazaAudit();
}

// Reloads the sending history of the selected row. The old result is closed first, so if the list
// is not open the audit stays empty instead of showing another document's history.
void ListaTrimitereAnaf::afiseazaAudit()
{
    auditQ->close();
    if (!listaQ->isActive())
        return;
    auditTrimiteriLL->setText(titluAudit());
    // The ordering is added without a space in front, so t.sqlAudit must end with one. It must
    // also contain :pid.
    auditQ->setSql(t.sqlAudit + QStringLiteral("order by created_date desc"));
    // An empty list has no current id; 0 is bound in its place so that the query can still be
    // opened and the grid gets its columns.
    auditQ->setParam(QStringLiteral("pid"), listaGoala() ? 0 : listaQ->field(QStringLiteral("id")).asInteger());
    auditQ->open();
    auditDBG->setColumns(t.coloaneAudit, t.titluriAudit);
}

// Keeps the flag, the two buttons and the waiting panel in step, so the state should be changed
// only through this method. The menu entry for sending one document is not disabled here; the flag
// stops it in actiuneConector.
void ListaTrimitereAnaf::seteazaOperatieInCurs(bool inCurs)
{
    operatieInCurs = inCurs;
    trimiteFacturiBB->setEnabled(!inCurs);
    actualizeazaStatusBB->setEnabled(!inCurs);
    panelMesaj->setVisible(inCurs);
}

// The single way to start a connector request. It checks the connector again on each call, shows
// the result and gives up if the connector is stopped or another request is running. Otherwise it
// sends the path and locks the window until CppWebBrowser1NavigateComplete2 or
// CppWebBrowser1NavigateError unlocks it.
void ListaTrimitereAnaf::actiuneConector(const QString &cale, const QString &asteptare, bool inainteDeTrimitere)
{
    conectorPornit = conector::estePornit(true);
    panelStatusServer->arata(conectorPornit);
    if (!conectorPornit || operatieInCurs)
        return;
    // Runs after the checks, so a refused request does not trigger this preparation. Of the
    // callers, only the one that sends all documents asks for it.
    if (inainteDeTrimitere)
        inainteDeTrimiteToate();
    CppWebBrowser1->trimite(cale);
    mesajLL->setText(asteptare);
    seteazaOperatieInCurs(true);
}

void ListaTrimitereAnaf::trimiteFacturiBBClick()
{
    actiuneConector(t.caleTrimiteToate,
                    QStringLiteral("Se trimit facturile la ANAF ! Va rugam asteptati pana la terminarea operatiunii..."),
                    true);
}

void ListaTrimitereAnaf::actualizeazaStatusBBClick()
{
    actiuneConector(t.caleStatus,
                    QStringLiteral("Se interogheaza site-ul ANAF ! Va rugam asteptati pana la terminarea operatiunii..."));
}

void ListaTrimitereAnaf::trimiteSelectatClick()
{
    // The address is built before actiuneConector makes its checks, so it is composed even if the
    // request is then refused.
    actiuneConector(adresaTrimiteSelectat(), t.asteptareSelectat);
}

// The answer itself is not read; the new states are picked up from the database by reloading the
// list.
void ListaTrimitereAnaf::CppWebBrowser1NavigateComplete2()
{
    seteazaOperatieInCurs(false);
    afiseazaBBClick();
}

void ListaTrimitereAnaf::CppWebBrowser1NavigateError(const QString &motiv)
{
    // The user gets a general list of things to check, not the reason given by the request.
    Q_UNUSED(motiv);
    platform::ui::message(QStringLiteral("Servicul Vireltum a intampinar o eroare!\r\n Verificati :\r\n - Vireltum-ul sa fie "
                                         "pornit\r\n - configurarile connector-ului sa fie corecte\r\n - conexiunea la "
                                         "internet!\r\n\r\nNu s-a putut efectua comunicarea cu site-ul ANAF!"),
                          QString(), platform::ui::Icon::Warning);
    seteazaOperatieInCurs(false);
    // The list is reloaded after an error as well, so it shows what the database holds and not the
    // state from before the request.
    afiseazaBBClick();
}

void ListaTrimitereAnaf::BitBtn3Click()
{
    // After the start the state is asked again instead of being assumed, so the panel shows what
    // the connector reports. Stopping works the same way.
    conector::porneste();
    verificaStatusBBClick();
}

void ListaTrimitereAnaf::BitBtn1Click()
{
    conector::opreste();
    verificaStatusBBClick();
}

void ListaTrimitereAnaf::verificaStatusBBClick()
{
    conectorPornit = conector::estePornit(false);
    panelStatusServer->arata(conectorPornit);
}

// No is the default button, so pressing Enter does not confirm, and any answer other than Yes
// counts as a refusal.
bool ListaTrimitereAnaf::intreaba(const QString &text)
{
    platform::ui::DialogRequest r;
    r.caption = kAtentie;
    r.text = text;
    r.icon = platform::ui::Icon::Error;
    r.buttons = platform::ui::Yes | platform::ui::No;
    r.defaultButton = platform::ui::No;
    return platform::ui::ask(r) == platform::ui::Yes;
}

// Sets or clears the mark of the selected row; callers must first make sure that the list is not
// empty. A blocked row holds '1' and an unblocked one NULL, not '0'.
void ListaTrimitereAnaf::blocheaza(bool blocat)
{
    const int id = listaQ->field(QStringLiteral("id")).asInteger();
    try {
        platform::Query q(principalFM()->facturareDB);
        // A table name cannot be bound as a parameter, so t.tabela is joined into the text while
        // the id is bound.
        q.setSql(QStringLiteral("update ") + t.tabela
                 + (blocat ? QStringLiteral(" set blocat = '1' where id = :pid") : QStringLiteral(" set blocat = NULL where id = :pid")));
        q.setParam(QStringLiteral("pid"), id);
        q.exec();
    } catch (const platform::DbError &e) {
        platform::ui::message(blocat ? QStringLiteral("Documentul nu a fost blocat!")
                                     : QStringLiteral("Documentul nu a fost deblocat!\r\n") + e.message(),
                              QString(), platform::ui::Icon::None);
    }
    // Runs on success and on failure alike, so the grid shows the stored value.
    office::reimprospateazaSetDate(listaQ);
}

void ListaTrimitereAnaf::blocheazaClick()
{
    if (listaGoala())
        return;
    // Asked here as well as in the popup menu, so the rule does not depend on the state of the
    // menu entry.
    if (camp(QStringLiteral("blocat")).trimmed() == QLatin1String("1")) {
        platform::ui::message(t.dejaBlocata, QString(), platform::ui::Icon::Warning);
        return;
    }
    if (intreaba(t.prefixIntrebareBlocare + camp(t.campRand) + t.intrebareBlocare))
        blocheaza(true);
}

void ListaTrimitereAnaf::deblocheazaClick()
{
    if (listaGoala())
        return;
    if (intreaba(t.prefixIntrebareDeblocare + camp(t.campRand) + t.intrebareDeblocare))
        blocheaza(false);
}

// Deletes the row at once; the question and the rule about sent documents belong to stergeClick. A
// database error is reported to the user and goes no further, and the list is refreshed either
// way.
void ListaTrimitereAnaf::stergeDinLista()
{
    try {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral("delete from ") + t.tabela + QStringLiteral(" where id=:pid "));
        q.setParam(QStringLiteral("pid"), listaQ->field(QStringLiteral("id")).asInteger());
        q.exec();
        platform::ui::message(QStringLiteral("Documentul a fost sters!"), QStringLiteral("SUCCES"));
    } catch (const platform::DbError &) {
        platform::ui::message(QStringLiteral("Documentul nu a fost sters!"), QStringLiteral("ERROR"),
                              platform::ui::Icon::Warning);
    }
    office::reimprospateazaSetDate(listaQ);
}

void ListaTrimitereAnaf::stergeClick()
{
    if (listaGoala())
        return;
    // A document with executionstatus 0 has been sent and cannot be deleted. One that was never
    // sent (NULL) or failed to upload (1) can be, after confirmation.
    if (camp(QStringLiteral("executionstatus")).trimmed() == QLatin1String("0")) {
        platform::ui::message(t.trimisaNuSeSterge, QString(), platform::ui::Icon::Warning);
        return;
    }
    if (intreaba(t.prefixIntrebareStergere + camp(t.campRand) + t.intrebareStergere))
        stergeDinLista();
}

// Exactly one of the block and unblock entries is enabled. With an empty list camp gives empty
// texts, so blocking and deleting stay enabled, and their handlers return without doing anything.
void ListaTrimitereAnaf::PopupMenu1Popup()
{
    blocheazaMI->setEnabled(camp(QStringLiteral("blocat")).trimmed() != QLatin1String("1"));
    deblocheazaMI->setEnabled(!blocheazaMI->isEnabled());
    stergeMI->setEnabled(camp(QStringLiteral("executionstatus")).trimmed() != QLatin1String("0"));
}

void ListaTrimitereAnaf::BitBtn4Click()
{
    exportaLista();
}
