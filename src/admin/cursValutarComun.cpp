/*
 * Runs the editing of exchange rates for both rate windows, with m_grupe deciding the table, the
 * group field and a few details. FormShow opens the currency lists, sets the date and lists the
 * stored rates. okBBClick checks the inputs and puts a line in ListView1, which is only a pending
 * list; salvBBClick then compares its lines with the database and calls adaugaCurs or
 * modificaCurs. Image1Click can fill in the value from the central bank, but the user still has to
 * add and save it.
 */
#include "admin/cursValutarComun.h"

#include "admin/ajutorFerestre.h"
#include "admin/cursBnr.h"
#include "admin/monedaNoua.h"
#include "app/calendar.h"
#include "app/principal.h"
#include "common/office/officeAutomation.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/net/http.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Shared by the currency and the reference lists, so both offer the same rows in the same order. A
// currency with dataf filled in can no longer be chosen, though its stored rates are still listed.
const QString kMonede = QStringLiteral("select * from valuta where dataf is null order by ordine");

void avertizeazaCursValutarComun(const QString &text, const QString &titlu = QStringLiteral("Mesaj"))
{
    interfata::mesaj(text, titlu, platform::ui::Icon::Warning);
}

// The number with that many decimals and the company's separators.
QString formateazaCuZecimale(double valoare, int zecimale)
{
    // The digits are grouped without their sign, which is put back at the end: left in, "-123"
    // would count as four characters and get a separator right after the minus.
    QString text = QString::number(std::fabs(valoare), 'f', zecimale);
    QString intreg = text.section(QLatin1Char('.'), 0, 0);
    const QString fractie = text.section(QLatin1Char('.'), 1);
    // Goes from right to left so that an insertion does not shift the positions still to come.
    // 1234567.891 with 2 decimals gives "1234567" and "89"; separators go in at 4 and then at 1,
    // and with a point for thousands and a comma for decimals the result is "1.234.567,89".
    for (int i = intreg.size() - 3; i > 0; i -= 3)
        intreg.insert(i, principalFM()->separatorMii);
    QString rezultat = valoare < 0 ? QStringLiteral("-") + intreg : intreg;
    // With zero decimals there is no fraction, and the decimal separator is left out too.
    if (!fractie.isEmpty())
        rezultat += principalFM()->separatorZecimal + fractie;
    return rezultat;
}

// Rates are kept with 7 decimals: a value that rounds to the stored one is the same.
bool valoriEgale(double a, double b)
{
    // Compares whole numbers of ten-millionths, because a value read from the database and one
    // converted from text may differ in their last binary digits. 4.97651234 and 4.9765123 both
    // become 49765123 and are equal; 4.9765 and 4.9766 become 49765000 and 49766000 and are not.
    return std::llround(a * 1e7) == std::llround(b * 1e7);
}

} // namespace

// Builds and connects the widgets but reads nothing: the queries only get their SQL here and are
// opened by deschideListeMonede. m_grupe also decides which members exist. grupaQ and
// grupaCursDBLCB stay null for daily rates, and acceseazaPaginaBNRCB stays null for group rates,
// so code that runs in both windows must test for them.
TcursValutarBaza::TcursValutarBaza(bool grupe, QWidget *parent)
    : platform::ui::Form(parent)
    , m_grupe(grupe)
{
    resize(1000, 680);
    platform::Database &bd = principalFM()->facturareDB;
    monedaQ = new platform::Query(bd, this);
    monedaQ->setSql(kMonede);
    referintaQ = new platform::Query(bd, this);
    referintaQ->setSql(kMonede);

    dataEB = new QLineEdit(this);
    // The date can be changed only through the calendar, which keeps the text in the dd.MM.yyyy
    // form that the save later converts.
    dataEB->setReadOnly(true);
    monedaDBLCB = new platform::ui::LookupCombo(this);
    referintaDBLCB = new platform::ui::LookupCombo(this);
    valoareEB = new QLineEdit(this);
    okBB = new QPushButton(QStringLiteral("Adauga in lista"), this);
    salvBB = new QPushButton(QStringLiteral("SALVEAZA  Valorile"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);
    BitBtn1 = new QPushButton(QStringLiteral("Vizualizeaza Cursul Valutar"), this);
    Image1 = new QToolButton(this);
    Image1->setText(QStringLiteral("BNR"));
    Image1->setToolTip(QStringLiteral("Preia curs de pe Internet"));
    Image1->setMinimumSize(64, 40);
    Label6 = new QLabel(
        QStringLiteral("ATENTIE! Este preluat ultimul curs existent pe site-ul BNR indiferent de data care ati selectat-o ! Modificati dupa caz !"),
        this);
    Label6->setWordWrap(true);
    Label6->setStyleSheet(QStringLiteral("color: red"));
    Label6->setVisible(false);
    CppWebBrowser1 = new QTextBrowser(this);
    // A click on a link in the shown page must not make the browser navigate away from it.
    CppWebBrowser1->setOpenLinks(false);

    auto *grila = new QGridLayout;
    interfata::adaugaRand(grila, 0, QStringLiteral("Data"), dataEB);
    interfata::adaugaRand(grila, 1, QStringLiteral("Moneda"), monedaDBLCB);
    interfata::adaugaRand(grila, 2, QStringLiteral("Moneda de referinta"), referintaDBLCB);
    // Counts the grid rows, since the group row pushes the rest down by one. For daily rates the
    // value is on row 3, the button on 4 and the warning on 5; for group rates they are on 4, 5
    // and 6.
    int rand = 3;
    if (m_grupe) {
        grupaQ = new platform::Query(bd, this);
        grupaQ->setSql(QStringLiteral("SELECT * FROM grupacurs"));
        grupaCursDBLCB = new platform::ui::LookupCombo(this);
        interfata::adaugaRand(grila, rand++, QStringLiteral("Grupa"), grupaCursDBLCB);
    }
    interfata::adaugaRand(grila, rand++, QStringLiteral("Valoare"), valoareEB);
    auto *imagine = new QVBoxLayout;
    imagine->addWidget(new QLabel(QStringLiteral("Incarca Valoare (Click aici)"), this));
    imagine->addWidget(Image1);
    grila->addLayout(imagine, 0, 2, 3, 1);
    grila->addWidget(okBB, rand, 1);
    grila->addWidget(Label6, rand + 1, 0, 1, 3);

    ListView1 = new platform::ui::ListView(this);
    ListView2 = new platform::ui::ListView(this);
    // The column order must match the Coloana enum, because okBBClick fills the pending lines and
    // salvBBClick reads them back by those positions.
    QStringList coloane{QStringLiteral("Data"), QStringLiteral("Moneda"), QStringLiteral("Descriere Moneda"),
                        QStringLiteral("Valoare (RON)"), QStringLiteral("Moneda de referinta")};
    if (m_grupe) {
        ListView1->setColumns(coloane + QStringList{QStringLiteral("idgrupacurs"), QStringLiteral("Grupa produs")},
                              {80, 60, 140, 90, 80, 0, 120});
        // The group id is kept in a hidden column so that the save has the key, while the user
        // sees only the name. ListView2 has no such column: its sixth one is the group name, so
        // ColIdGrupa must not be used on it.
        ListView1->setColumnHidden(ColIdGrupa, true);
        ListView2->setColumns(coloane + QStringList{QStringLiteral("Grupa")}, {80, 60, 140, 90, 80, 120});
    } else {
        ListView1->setColumns(coloane, {80, 60, 140, 90, 80});
        ListView2->setColumns(coloane, {80, 60, 140, 90, 80});
    }

    auto *stanga = new QVBoxLayout;
    stanga->addLayout(grila);
    stanga->addWidget(ListView1, 1);
    auto *butoane = new QHBoxLayout;
    butoane->addWidget(salvBB);
    butoane->addWidget(BitBtn1);
    butoane->addStretch(1);
    butoane->addWidget(iesireBB);
    stanga->addLayout(butoane);
    stanga->addWidget(new QLabel(QStringLiteral("Valorile ultimelor 7 zile salvate"), this));
    stanga->addWidget(ListView2, 1);

    // The two help panels, hidden at every showing.
    ajutor1BB = new QPushButton(QStringLiteral("?"), this);
    ajutor2BB = new QPushButton(QStringLiteral("?"), this);
    ajutor1Panel = new QGroupBox(this);
    ajutor2Panel = new QGroupBox(this);
    const QStringList ajutor1{
        QStringLiteral("  Selectati Data, apoi adaugati pe rand cursurile de schimb pentru  EUR, USD."),
        QStringLiteral("Dupa adaugarea in lista a cursurilor de schimb dintr-o zi, se salveaza valorile si se continua cu selectarea altei date. ")};
    const QStringList ajutor2{QStringLiteral(
        "Daca doriti sa modificati cursul de schimb preluat pentru o anumita data, reintroduceti datele inregistrarii pe care doriti sa o inlocuiti, si la salvare va fi afisata o intrebare daca modificati sau nu valoarea monedei din ziua respectiva.")};
    for (auto [panou, texte] : {std::pair{ajutor1Panel, ajutor1}, std::pair{ajutor2Panel, ajutor2}}) {
        auto *l = new QVBoxLayout(panou);
        for (const QString &t : texte) {
            auto *eticheta = new QLabel(t, panou);
            eticheta->setWordWrap(true);
            l->addWidget(eticheta);
        }
        auto *x = new QPushButton(QStringLiteral("X"), panou);
        l->addWidget(x, 0, Qt::AlignRight);
        // The panel itself is the receiver, so each X closes its own panel and the two can be open
        // independently.
        connect(x, &QPushButton::clicked, panou, &QWidget::hide);
        panou->setVisible(false);
    }
    connect(ajutor1BB, &QPushButton::clicked, ajutor1Panel, &QWidget::show);
    connect(ajutor2BB, &QPushButton::clicked, ajutor2Panel, &QWidget::show);

    auto *dreapta = new QVBoxLayout;
    auto *antetPagina = new QHBoxLayout;
    antetPagina->addWidget(new QLabel(QStringLiteral("Pagina BNR"), this));
    antetPagina->addStretch(1);
    // Only the daily window offers this box. With internet access turned off, the group window
    // therefore has no way of loading the page into its browser.
    if (!m_grupe) {
        acceseazaPaginaBNRCB = new QCheckBox(QStringLiteral("Acceseaza pagina BNR"), this);
        antetPagina->addWidget(acceseazaPaginaBNRCB);
        connect(acceseazaPaginaBNRCB, &QCheckBox::clicked, this, [this] { acceseazaPaginaBNRCBClick(); });
    }
    antetPagina->addWidget(ajutor1BB);
    antetPagina->addWidget(ajutor2BB);
    dreapta->addLayout(antetPagina);
    dreapta->addWidget(ajutor1Panel);
    dreapta->addWidget(ajutor2Panel);
    dreapta->addWidget(CppWebBrowser1, 1);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(stanga, 3);
    layout->addLayout(dreapta, 2);

    monedaPM = new QMenu(this);
    AdaugaMonedaNoua1 = monedaPM->addAction(QStringLiteral("Adauga Moneda Noua"));
    PopupMenu1 = new QMenu(this);
    Stergedinlista1 = PopupMenu1->addAction(QStringLiteral("Sterge din lista"));
    PopupMenu2 = new QMenu(this);
    VizualizareCursValutar1 = PopupMenu2->addAction(QStringLiteral("Vizualizare Curs Valutar"));
    imaginePM = new QMenu(this);
    DeschidepaginaBNR1 = imaginePM->addAction(QStringLiteral("Deschide pagina BNR de pe internet pentru verificare"));
    const auto meniuContextual = [this](QWidget *w, QMenu *m) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        // The widget and the menu are captured by value because the slot runs long after this
        // helper has returned. The click position is relative to the widget, while popup wants
        // screen coordinates, hence mapToGlobal.
        connect(w, &QWidget::customContextMenuRequested, this, [w, m](const QPoint &p) { m->popup(w->mapToGlobal(p)); });
    };
    meniuContextual(monedaDBLCB, monedaPM);
    meniuContextual(ListView1, PopupMenu1);
    meniuContextual(ListView2, PopupMenu2);
    meniuContextual(Image1, imaginePM);

    interfata::laClick(dataEB, [this] { dataEBClick(); });
    onKeyPress(dataEB, [this](QChar &tasta) {
        // The typed character is dropped, and any key that gives one opens the calendar just as a
        // click does.
        tasta = QChar();
        dataEBClick();
    });
    interfata::laIntrare(valoareEB, [this] { valoareEBEnter(); });
    onExit(valoareEB, [this] { valoareEBExit(); });
    onKeyPress(valoareEB, [this](QChar &tasta) { valoareEBKeyPress(tasta); });
    onKeyDown(valoareEB, [this](int tasta, Qt::KeyboardModifiers) {
        if (tasta != Qt::Key_Return && tasta != Qt::Key_Enter)
            return false;
        // Enter in the value box does the same as the add button. The focus has not left the box
        // at this point, so the line gets the text as typed, before valoareEBExit has formatted
        // it.
        okBBClick();
        return true;
    });
    interfata::laIntrare(ListView1, [this] { ListView1Enter(); });
    interfata::laIntrare(ListView2, [this] { ListView2Enter(); });

    connect(okBB, &QPushButton::clicked, this, [this] { okBBClick(); });
    connect(salvBB, &QPushButton::clicked, this, [this] { salvBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(Image1, &QToolButton::clicked, this, [this] { Image1Click(); });
    connect(AdaugaMonedaNoua1, &QAction::triggered, this, [this] { AdaugaMonedaNoua1Click(); });
    connect(Stergedinlista1, &QAction::triggered, this, [this] { Stergedinlista1Click(); });
    connect(VizualizareCursValutar1, &QAction::triggered, this, [this] { BitBtn1Click(); });
    connect(DeschidepaginaBNR1, &QAction::triggered, this, [this] { DeschidepaginaBNR1Click(); });
}

TcursValutarBaza::~TcursValutarBaza() = default;

// Closes each query before opening it, so that rows added meanwhile are read. It runs at every
// showing and again after the new-currency dialog. The currency list shows descriptions but is
// keyed by code, and the code is what goes into the pending list and the database; the reference
// list shows the code itself.
void TcursValutarBaza::deschideListeMonede()
{
    monedaQ->close();
    monedaQ->open();
    referintaQ->close();
    referintaQ->open();
    monedaDBLCB->setDataset(monedaQ, QStringLiteral("codvaluta"), QStringLiteral("descrvaluta"));
    referintaDBLCB->setDataset(referintaQ, QStringLiteral("codvaluta"), QStringLiteral("codvaluta"));
    if (m_grupe) {
        grupaQ->close();
        grupaQ->open();
        grupaCursDBLCB->setDataset(grupaQ, QStringLiteral("idgrupacurs"), QStringLiteral("dengrupacurs"));
    }
}

QString TcursValutarBaza::adresaPaginaBnr() const
{
    return utilityFM()->citesteSetareAlta(bnr::kSetareAdresaPagina).trimmed();
}

void TcursValutarBaza::FormShow()
{
    // Has to come first, as the default reference currency below is the first row of the list just
    // loaded, by ordine. An empty list gives -1, meaning no choice, and okBBClick then asks for
    // one.
    deschideListeMonede();
    referintaDBLCB->setCurrentIndex(referintaDBLCB->count() > 0 ? 0 : -1);

    // The proposed day is the server's, not that of the workstation. It is read only if no valid
    // date is held yet.
    if (!utilityFM()->dataServer.isValid())
        utilityFM()->citesteDataServer();
    dataEB->setText(utilityFM()->dataServer.date().toString(QStringLiteral("dd.MM.yyyy")));
    valoareEB->clear();

    incarcaUltimeleCursuri();
    ajutor1Panel->setVisible(false);
    ajutor2Panel->setVisible(false);
    // Read at each showing, so the listing command has to be set before the window is shown, as
    // the daily window does in its constructor.
    BitBtn1->setVisible(bool(vizualizeazaCursuri));
    VizualizareCursValutar1->setVisible(bool(vizualizeazaCursuri));

    // When this setting is on, the page is not fetched by itself; in the daily window the box
    // appears, unticked, and ticking it loads the page on request.
    const bool internetOprit = utilityFM()->citesteSetare(65);
    if (acceseazaPaginaBNRCB) {
        acceseazaPaginaBNRCB->setVisible(internetOprit);
        acceseazaPaginaBNRCB->setChecked(false);
    }
    // The page arrives after the window is up, so a slow site does not hold it.
    if (!internetOprit)
        QTimer::singleShot(0, this, [this] { incarcaPaginaBnr(); });
}

void TcursValutarBaza::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    monedaQ->close();
    referintaQ->close();
    // Null in the daily window, which has no group query.
    if (grupaQ)
        grupaQ->close();
}

// Fills only the browser panel and never touches the value box or the lists. Without a configured
// address it leaves the panel as it is. A failed request puts its error text in the panel instead
// of opening a message, since the load normally starts without the user asking for it.
void TcursValutarBaza::incarcaPaginaBnr()
{
    const QString adresa = adresaPaginaBnr();
    if (adresa.isEmpty())
        return;
    const platform::net::HttpResult pagina = platform::net::get(adresa, 30);
    if (!pagina.ok) {
        CppWebBrowser1->setPlainText(pagina.errorText);
        return;
    }
    const QString text = QString::fromUtf8(pagina.body);
    // Only text with an html tag, in upper or lower case, is rendered as a page. An XML feed has
    // none, so it is shown as plain text with its tags visible.
    if (text.contains(QLatin1String("<html"), Qt::CaseInsensitive))
        CppWebBrowser1->setHtml(text);
    else
        CppWebBrowser1->setPlainText(text);
}

void TcursValutarBaza::acceseazaPaginaBNRCBClick()
{
    // The box also reports a click when it is unticked; only ticking loads the page, and unticking
    // leaves it on show.
    if (acceseazaPaginaBNRCB && acceseazaPaginaBNRCB->isChecked())
        incarcaPaginaBnr();
}

// Rebuilds the lower list from the database. The limit counts distinct days that have rates, not
// calendar days or rows: with two currencies stored per day, up to 14 lines appear, and days
// without rates are passed over.
void TcursValutarBaza::incarcaUltimeleCursuri()
{
    ListView2->clear();
    platform::Query q(principalFM()->facturareDB);
    // Every rate of the seven newest days that have rates.
    if (m_grupe) {
        // The outer join keeps a rate even if its group is no longer in grupacurs; its group name
        // is then blank. The currency description comes from a subquery for the same reason, and
        // it does not test dataf, so older currencies keep their description.
        q.setSql(QStringLiteral(
            "SELECT c.valoare, c.datacurs, c.codvaluta, c.codreferinta, g.dengrupacurs, "
            "(SELECT descrvaluta FROM valuta WHERE valuta.codvaluta = c.codvaluta) AS descrvaluta "
            "FROM cursvalutargrupe c LEFT OUTER JOIN grupacurs g ON g.idgrupacurs = c.idgrupacurs "
            "WHERE c.datacurs IN (SELECT DISTINCT datacurs FROM cursvalutargrupe ORDER BY datacurs DESC LIMIT 7) "
            "ORDER BY c.datacurs DESC, descrvaluta"));
    } else {
        q.setSql(QStringLiteral(
            "SELECT valoare, datacurs, codvaluta, codreferinta, "
            "(SELECT descrvaluta FROM valuta WHERE valuta.codvaluta = cursvalutar.codvaluta) AS descrvaluta "
            "FROM cursvalutar "
            "WHERE datacurs IN (SELECT DISTINCT datacurs FROM cursvalutar ORDER BY datacurs DESC LIMIT 7) "
            "ORDER BY datacurs DESC, descrvaluta"));
    }
    q.open();
    if (q.isEmpty()) {
        // A single line of text takes the place of the rates when the table is empty.
        ListView2->addItem(QStringLiteral("Nu exista valori"));
        return;
    }
    for (q.first(); !q.eof(); q.next()) {
        // The values follow the columns after the first one, since the date is handed to addItem
        // separately. The group name has to stay last.
        QStringList rand{q.field(QStringLiteral("codvaluta")).asString(),
                         q.field(QStringLiteral("descrvaluta")).asString(),
                         q.field(QStringLiteral("valoare")).asString(),
                         q.field(QStringLiteral("codreferinta")).asString()};
        if (m_grupe)
            rand << q.field(QStringLiteral("dengrupacurs")).asString();
        ListView2->addItem(q.field(QStringLiteral("datacurs")).asDate().toString(QStringLiteral("dd.MM.yyyy")), rand);
    }
}

void TcursValutarBaza::dataEBClick()
{
    // The modal call returns only once the calendar has closed, so the date must be read after it.
    platform::ui::showModal(calendarFM());
    dataEB->setText(calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy")));
}

void TcursValutarBaza::valoareEBEnter()
{
    // These separators are shared by the whole application, so they are set to the company's each
    // time the value box is entered, before anything is typed.
    platform::formatSettings().thousandSeparator = principalFM()->separatorMii;
    platform::formatSettings().decimalSeparator = principalFM()->separatorZecimal;
}

void TcursValutarBaza::valoareEBExit()
{
    // Both windows go through the same formatting, with 4 for group rates and 6 for daily ones.
    valoareEB->setText(utilityFM()->formateazaNumar(valoareEB->text(), m_grupe ? 4 : 6));
}

void TcursValutarBaza::valoareEBKeyPress(QChar &tasta)
{
    // The point is turned into a comma while typing, so a number entered as 4.97 appears as 4,97.
    if (tasta == QLatin1Char('.')) {
        tasta = QLatin1Char(',');
        return;
    }
    // Codes below 32 are control keys such as Backspace (8) and must pass, or the text could not
    // be corrected. Each character is judged alone, not the number it becomes part of; whether the
    // whole text converts is found out only at the save.
    if (tasta.isDigit() || tasta == QLatin1Char(',') || tasta == QLatin1Char('-') || tasta.unicode() < 32)
        return;
    tasta = QChar();
    interfata::mesaj(QStringLiteral("Accepta numai CIFRE !"), QStringLiteral("Mesaj atentionare"),
                     platform::ui::Icon::None);
}

// Checks the inputs in turn and stops at the first one missing, with the focus moved to it.
// Nothing is written to the database here. The inputs are not cleared after adding, so the next
// currency of the same day needs only a new currency and value.
void TcursValutarBaza::okBBClick()
{
    Label6->setVisible(false);
    if (dataEB->text().trimmed().isEmpty()) {
        avertizeazaCursValutarComun(QStringLiteral("Completati Data."));
        dataEB->setFocus();
        return;
    }
    if (valoareEB->text().trimmed().isEmpty()) {
        avertizeazaCursValutarComun(QStringLiteral("Completati Valoarea."));
        valoareEB->setFocus();
        return;
    }
    const QString moneda = monedaDBLCB->keyValue();
    if (moneda.isEmpty()) {
        avertizeazaCursValutarComun(QStringLiteral("Selectati Moneda."));
        monedaDBLCB->setFocus();
        return;
    }
    const QString referinta = referintaDBLCB->keyValue();
    if (referinta.isEmpty()) {
        avertizeazaCursValutarComun(QStringLiteral("Selectati Moneda de referinta."));
        referintaDBLCB->setFocus();
        return;
    }
    // A rate links two different currencies, so EUR against EUR is turned down.
    if (moneda == referinta) {
        avertizeazaCursValutarComun(QStringLiteral("Selectati Monede diferite."));
        referintaDBLCB->setFocus();
        return;
    }
    // The id is taken from the combo only for group rates; in the daily window the combo does not
    // exist.
    const QString idGrupa = m_grupe ? grupaCursDBLCB->keyValue() : QString();
    if (m_grupe && idGrupa.isEmpty()) {
        avertizeazaCursValutarComun(QStringLiteral("Selectati Grupa din care face parte."));
        grupaCursDBLCB->setFocus();
        return;
    }

    // The pending list holds one line per currency, or per currency and group. The date is not
    // compared: a EUR line for another day also leads to the question. In the group window, EUR
    // for group 2 and EUR for group 3 stand side by side, while a second EUR for group 2 asks
    // first.
    for (int i = 0; i < ListView1->itemCount(); ++i) {
        if (ListView1->text(i, ColMoneda) != moneda || (m_grupe && ListView1->text(i, ColIdGrupa) != idGrupa))
            continue;
        if (interfata::intreabaDaNu(
                QStringLiteral("Aceasta moneda are o valoare in lista. Inlocuiti cu noua valoare?"),
                QStringLiteral("Mesaj"))) {
            ListView1->setText(i, ColData, dataEB->text());
            ListView1->setText(i, ColValoare, valoareEB->text());
        }
        // Returns after the first match whatever the answer was; going on would add a second line
        // for the same currency.
        return;
    }
    // Follows the Coloana order from ColMoneda on, with the date passed as the first column. The
    // group id comes before the name because ColIdGrupa precedes ColGrupa.
    QStringList rand{moneda, monedaDBLCB->listText(), valoareEB->text(), referinta};
    if (m_grupe)
        rand << idGrupa << grupaCursDBLCB->listText();
    ListView1->addItem(dataEB->text(), rand);
}

// Inserts one line and commits it at once. salvBBClick must have found no row with the same key,
// and dataSql must already be in the form used for SQL.
void TcursValutarBaza::adaugaCurs(const QString &moneda, const QString &dataSql, double valoare,
                                  const QString &referinta, const QString &idGrupa)
{
    platform::Database &bd = principalFM()->facturareDB;
    try {
        platform::Transaction tranzactie(bd);
        platform::Query q(bd);
        if (m_grupe) {
            q.setSql(QStringLiteral("insert into cursvalutargrupe( codvaluta, datacurs, valoare, codreferinta, idgrupacurs)"
                                    " values( :pcodvaluta, :pdata, :pval, :pcodreferinta, :pidgrupacurs)"));
            q.setParam(QStringLiteral("pidgrupacurs"), idGrupa.toInt());
        } else {
            q.setSql(QStringLiteral("insert into cursvalutar( codvaluta, datacurs, valoare, codreferinta) "
                                    "values( :pcodvaluta, :pdata, :pval, :pcodreferinta)"));
        }
        q.setParam(QStringLiteral("pcodvaluta"), moneda);
        q.setParam(QStringLiteral("pdata"), dataSql);
        q.setParam(QStringLiteral("pval"), valoare);
        q.setParam(QStringLiteral("pcodreferinta"), referinta);
        q.exec();
        tranzactie.commit();
    } catch (const platform::DbError &e) {
        avertizeazaCursValutarComun(QStringLiteral("Eroare la salvarea cursului valutar.") + (m_grupe ? QString() : e.message()),
                    QStringLiteral("Mesaj atentionare"));
        // Passing the error on ends the loop in salvBBClick before the pending list is cleared. If
        // the second of three lines fails, the first stays stored and all three stay in the list;
        // the next save finds the first unchanged and skips it.
        throw;
    }
}

// Changes only the value of a row already stored, after the user has agreed to it in salvBBClick.
void TcursValutarBaza::modificaCurs(const QString &moneda, const QString &dataSql, double valoare,
                                    const QString &referinta, const QString &idGrupa, const QString &textValoare)
{
    Q_UNUSED(textValoare);
    platform::Database &bd = principalFM()->facturareDB;
    try {
        platform::Transaction tranzactie(bd);
        platform::Query q(bd);
        if (m_grupe) {
            q.setSql(QStringLiteral(
                "update cursvalutargrupe set valoare=:pvaloare where codvaluta=:pcodvaluta and datacurs=:pdata and codreferinta=:pcodreferinta AND idgrupacurs = :pidgrupacurs"));
            q.setParam(QStringLiteral("pidgrupacurs"), idGrupa.toInt());
        } else {
            // The conditions are the same as in the select of salvBBClick, so the row changed is
            // the one the user was asked about. A field added to the key has to be added in both
            // places.
            q.setSql(QStringLiteral(
                "update cursvalutar set valoare=:pvaloare where codvaluta=:pcodvaluta and datacurs=:pdata and codreferinta=:pcodreferinta"));
        }
        q.setParam(QStringLiteral("pvaloare"), valoare);
        q.setParam(QStringLiteral("pcodvaluta"), moneda);
        q.setParam(QStringLiteral("pdata"), dataSql);
        q.setParam(QStringLiteral("pcodreferinta"), referinta);
        q.exec();
        tranzactie.commit();
    } catch (const platform::DbError &) {
        // The 1 stands for one unit of the currency: with a decimal comma, 4.976512 reads "Noua
        // valoare 1EUR=4,9765 RON nu a fost salvata". The four decimals affect only this text, not
        // the value sent to the database.
        avertizeazaCursValutarComun(QStringLiteral("Noua valoare 1") + moneda + QStringLiteral("=") + formateazaCuZecimale(valoare, 4)
                        + QStringLiteral(" ") + referinta + QStringLiteral(" nu a fost salvata"),
                    QStringLiteral("Mesaj atentionare"));
        throw;
    }
}

// Looks up each pending line by currency, day and reference currency, and by group where there is
// one. A missing row is inserted, one with the same value is skipped without a question, and one
// with another value is replaced only if the user agrees. Lines are committed one by one, not as a
// whole.
void TcursValutarBaza::salvBBClick()
{
    Label6->setVisible(false);
    if (ListView1->itemCount() == 0)
        return;

    enum class Rezultat { Nedecis, Salvat, Refuzat };
    Rezultat rezultat = Rezultat::Nedecis;
    platform::Database &bd = principalFM()->facturareDB;
    for (int i = 0; i < ListView1->itemCount(); ++i) {
        const QString data = ListView1->text(i, ColData);
        const QString moneda = ListView1->text(i, ColMoneda);
        const QString textValoare = ListView1->text(i, ColValoare);
        const QString referinta = ListView1->text(i, ColReferinta);
        const QString idGrupa = m_grupe ? ListView1->text(i, ColIdGrupa) : QString();
        // A date or a value that does not convert stops the save here.
        const QString dataSql = utilityFM()->convertesteDataPentruSql(data);
        const double valoare = utilityFM()->textInNumar(textValoare);

        platform::Query q(bd);
        if (m_grupe) {
            q.setSql(QStringLiteral(
                "select valoare from cursvalutargrupe where codvaluta=:pcodvaluta and datacurs=:pdatacurs and codreferinta=:pcodreferinta AND idgrupacurs = :pidgrupacurs"));
            q.setParam(QStringLiteral("pidgrupacurs"), idGrupa.toInt());
        } else {
            q.setSql(QStringLiteral(
                "select valoare from cursvalutar where codvaluta=:pcodvaluta and datacurs=:pdatacurs and codreferinta=:pcodreferinta"));
        }
        q.setParam(QStringLiteral("pcodvaluta"), moneda);
        q.setParam(QStringLiteral("pdatacurs"), dataSql);
        q.setParam(QStringLiteral("pcodreferinta"), referinta);
        q.open();
        if (q.isEmpty()) {
            adaugaCurs(moneda, dataSql, valoare, referinta, idGrupa);
            rezultat = Rezultat::Salvat;
            continue;
        }
        // The number serves for the comparison only; the question below shows the stored value as
        // the database field gives it.
        const double existenta = q.field(QStringLiteral("valoare")).asFloat();
        if (valoriEgale(existenta, valoare))
            continue;
        if (interfata::intreabaDaNu(QStringLiteral("La data ") + data + QStringLiteral(" exista salvat cursul de 1")
                                        + moneda + QStringLiteral(" = ") + q.field(QStringLiteral("valoare")).asString()
                                        + QStringLiteral(" ") + referinta
                                        + QStringLiteral(" .\nSalvati noua valoare peste valoarea existenta?"),
                                    QStringLiteral("Valori existente!"))) {
            modificaCurs(moneda, dataSql, valoare, referinta, idGrupa, textValoare);
            rezultat = Rezultat::Salvat;
        } else {
            rezultat = Rezultat::Refuzat;
        }
    }
    // Lines that all stood already with their value count as saved: the
    // database holds what the list shows.
    if (rezultat == Rezultat::Refuzat)
        return;
    // With the date emptied, okBBClick takes no further line until a day is picked again. Emptying
    // the pending list also lets iesireBBClick close without its question.
    dataEB->clear();
    ListView1->clear();
    ListView2->clear();
    incarcaUltimeleCursuri();
    interfata::mesaj(QStringLiteral("Salvare realizata."), QString(), platform::ui::Icon::None);
}

void TcursValutarBaza::iesireBBClick()
{
    // The question comes up only while lines are pending, and answering no keeps the window open
    // with its list untouched.
    if (ListView1->itemCount() > 0
        && !interfata::intreabaDaNu(
            QStringLiteral("Nu ati salvat cursurile preluate! Doriti sa inchideti fereastra fara salvare ?"),
                                    QStringLiteral("Atentionare")))
        return;
    close();
}

// Only fills the value box; okBBClick and salvBBClick are still needed to keep the rate. The
// setting that turns internet access off is tested here for group rates alone.
void TcursValutarBaza::Image1Click()
{
    if (m_grupe && utilityFM()->citesteSetare(65)) {
        avertizeazaCursValutarComun(
            QStringLiteral("Optiunea de acces la internet a fost dezactivata. Scrieti cursul fara sa il preluati automat de pe internet."),
                    QStringLiteral("Atentionare"));
        valoareEB->setFocus();
        return;
    }
    const QString moneda = monedaDBLCB->keyValue();
    if (moneda.isEmpty()) {
        avertizeazaCursValutarComun(QStringLiteral("Selectati moneda pentru care doriti cursul"), QStringLiteral("Atentionare"));
        monedaDBLCB->setFocus();
        return;
    }
    // The values fetched are in RON, so with another reference currency they would be stored under
    // the wrong one.
    if (referintaDBLCB->keyValue() != QLatin1String("RON")) {
        avertizeazaCursValutarComun(QStringLiteral("Pentru a putea lua de pe internet cursul valutar selectati moneda RON"),
                    QStringLiteral("Atentionare"));
        referintaDBLCB->setFocus();
        return;
    }
    Label6->setVisible(true);
    // The chosen date takes no part in the request or in the search below, which is why Label6 has
    // just been shown. The warning stays until a line is added or the list is saved.
    const bnr::Cursuri flux = bnr::preiaCursuri(utilityFM()->citesteSetareAlta(bnr::kSetareAdresaCursuri));
    // A reply that is not a usable feed is not yet a failure: its text, cut into lines, is
    // searched for the currency first, and the connection error is reported only if that finds
    // nothing.
    if (!flux.ok) {
        // A rate page in HTML instead of the feed: its rate table.
        const QString dinTabel = bnr::cautaCursInTabelHtml(flux.text.split(QLatin1Char('\n')), moneda);
        if (!dinTabel.isEmpty()) {
            valoareEB->setText(dinTabel);
            return;
        }
        avertizeazaCursValutarComun(QStringLiteral("Aplicatia nu s-a putut conecta la site-ul BNR") + QStringLiteral("\r\n")
                        + flux.eroare,
                    QStringLiteral("Atentionare"));
        return;
    }
    // A currency that the feed does not have gives null, and the value box keeps what it held.
    if (const bnr::Curs *curs = bnr::ultimulCurs(flux.cursuri, moneda)) {
        // The point in the fetched value is changed to the company's decimal separator, so where
        // that is a comma 4.9765 becomes "4,9765", as if it had been typed.
        valoareEB->setText(office::inlocuiesteCaracter(curs->valoare, QStringLiteral("."),
                                                       QString(principalFM()->separatorZecimal)));
    }
}

void TcursValutarBaza::BitBtn1Click()
{
    // Calling an empty std::function throws, so it is tested here even though FormShow hides both
    // commands that lead to this method.
    if (vizualizeazaCursuri)
        vizualizeazaCursuri();
}

void TcursValutarBaza::AdaugaMonedaNoua1Click()
{
    TmonedaNouaFM *monedaNoua = monedaNouaFM();
    platform::ui::showModal(monedaNoua);
    // The lists have to be read again before the selection below, because a currency just added is
    // not yet among the rows loaded earlier.
    deschideListeMonede();
    monedaDBLCB->setKeyValue(monedaNoua->codValutaSelectata);
}

void TcursValutarBaza::Stergedinlista1Click()
{
    const int rand = ListView1->selectedRow();
    // A negative row means that nothing is selected. Only the pending line goes; a rate already
    // stored is not affected.
    if (rand >= 0)
        ListView1->removeRow(rand);
}

void TcursValutarBaza::DeschidepaginaBNR1Click()
{
    // Uses the same configured address as the embedded browser, but only at the user's request and
    // without looking at the internet setting.
    utilityFM()->deschidePaginaWeb(adresaPaginaBnr());
}

void TcursValutarBaza::ListView1Enter()
{
    utilityFM()->afiseazaMeniuContextual(PopupMenu1, ListView1);
}

void TcursValutarBaza::ListView2Enter()
{
    // This menu has a single command, hidden by FormShow when no listing is set, so it can be left
    // with nothing to show.
    utilityFM()->afiseazaMeniuContextual(PopupMenu2, ListView2);
}
