/*
 * Lists the cash movements of a period in one currency, day by day, with the balance before each
 * day, the day's documents and its totals, and a closing balance. FormShow loads the currencies,
 * cash desks and dates and then calls afiseazaBBClick, which reads the lines through surseLinii
 * and the opening balance through calculeazaSoldLaData and surseSold. Those sources, the line
 * order, the filter and the empty-period message are overridable, so a derived register reuses the
 * same loop. The filter is not stored: it is read from the widgets each time, so a query must be
 * built and bound without a change to them in between.
 */
#include "cash/registruCasa.h"

#include "admin/ajutorFerestre.h"
#include "app/calendar.h"
#include "app/principal.h"
#include "catalog/utilityNomenclator.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTextStream>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

namespace {

// The listing's SQL writes its dates as DD.MM.YYYY, the same shape, because both the date fields
// and the day text taken from a line go through convertesteDataPentruSql.
const QString formatDataRegistruCasa = QStringLiteral("dd.MM.yyyy");

// Dates and series centred, amounts to the right, whatever the line.
class AliniereColoane : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base call comes first because it fills the option from the model and would otherwise
    // overwrite the alignment. Column numbers drop by one to match the col constants, which do not
    // count the caption column.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const int c = index.column() - 1;
        if (c == TregistruCasaFM::colData || c == TregistruCasaFM::colSeria)
            option->displayAlignment = Qt::AlignHCenter | Qt::AlignVCenter;
        else if (c == TregistruCasaFM::colIncasare || c == TregistruCasaFM::colPlata)
            option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
};

} // namespace

TregistruCasaFM::TregistruCasaFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("registruCasaFM"));
    setWindowTitle(QStringLiteral("Registrul de casa"));
    resize(1180, 700);
    platform::Database &db = principalFM()->facturareDB;
    valutaQR = new platform::Query(db, this);
    casierieTT = new platform::Query(db, this);
    casierieNouaTT = new platform::Query(db, this);

    dataStartEB = new QLineEdit(this);
    dataFinalEB = new QLineEdit(this);
    for (QLineEdit *e : {dataStartEB, dataFinalEB}) {
        // The fields cannot be typed into; their text comes from the calendar, which keeps it in
        // the one format the queries convert.
        e->setReadOnly(true);
        e->setMaximumWidth(110);
    }
    valutaDBLCB = new platform::ui::LookupCombo(this);
    casierieLL = new QLabel(QStringLiteral("Casa"), this);
    casierieDBLCB = new platform::ui::LookupCombo(this);
    casierieDBLCB->setMinimumWidth(180);
    casierieCB = new QCheckBox(QStringLiteral("         Registru de Casa UNIC"), this);
    for (QWidget *w : std::initializer_list<QWidget *>{casierieLL, casierieDBLCB, casierieCB})
        w->setVisible(false);
    afiseazaBB = new QPushButton(QStringLiteral("Afiseaza"), this);
    ListView1 = new platform::ui::ListView(this);
    // Column 0 holds the document's id, or S for a balance and T for a day total, and is only one
    // pixel wide. The currency and deunde columns have width 0 and merely carry data;
    // ListView1Click reads deunde from there. The order must match the fields that the listing's
    // query joins together.
    ListView1->setColumns(
        {QStringLiteral("idplata"), QStringLiteral("Explicatii"), QStringLiteral("Firma"), QStringLiteral("Data"),
            QStringLiteral("Document"), QStringLiteral("Seria"), QStringLiteral("Incasare   "),
            QStringLiteral("Plata     "), QStringLiteral("Moneda"), QStringLiteral("Curs Schimb"),
            QStringLiteral("Echivalent RON"), QStringLiteral("Casa"), QStringLiteral("deunde")},
        {1, 190, 170, 80, 100, 75, 90, 90, 0, 80, 100, 100, 0});
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setItemDelegate(new AliniereColoane(ListView1));
    ListView1->header()->setStretchLastSection(false);
    for (int c : {colIncasare + 1, colPlata + 1})
        ListView1->headerItem()->setTextAlignment(c, Qt::AlignRight);
    genereazaBB = new QPushButton(QStringLiteral("Genereaza Fisier"), this);
    genereazaBB->setEnabled(false);
    BitBtn1 = new QPushButton(QStringLiteral("Raport"), this);
    pageNumberEB = new QLineEdit(this);
    pageNumberEB->setMaximumWidth(60);
    pageNumberEB->setToolTip(QStringLiteral("Scrieti numarul ultimei pagini din registrul de casa "
                                            "daca doriti numerotarea "
                                            "paginilor. Daca nu doriti ca paginile sa fie numerotate "
                                            "nu completati nimic"));
    alteDateMM = new QPlainTextEdit(this);
    alteDateMM->setMaximumHeight(60);
    alteDateMM->setToolTip(QStringLiteral("Aceste informatii vor apare in antetul chitantei"));
    schimbaCasaPanel = new QFrame(this);
    schimbaCasaPanel->setFrameShape(QFrame::StyledPanel);
    schimbaCasaPanel->setVisible(false);
    casierieNouaDBLCB = new platform::ui::LookupCombo(schimbaCasaPanel);
    BitBtn3 = new QPushButton(QStringLiteral("Muta documentul selectat"), schimbaCasaPanel);
    iesireBB = new QPushButton(QStringLiteral("I E S I R E"), this);

    PopupMenu1 = new QMenu(this);
    N1 = PopupMenu1->addAction(QStringLiteral("Sterge documentul selectat"));
    N2 = PopupMenu1->addSeparator();
    N3 = PopupMenu1->addAction(QStringLiteral("Muta documentul de casa in alt Registru de Casa (Casierie)"));
    N2->setVisible(false);
    N3->setVisible(false);
    PopupMenu1->addSeparator();
    Modificadatadocumentului1 = PopupMenu1->addAction(QStringLiteral("Modifica data documentului"));
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The row is evaluated before the menu opens, so that the entries shown fit the current
    // selection.
    connect(ListView1, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        ListView1Click();
        PopupMenu1->popup(ListView1->viewport()->mapToGlobal(p));
    });
    auto *casieriePM = new QMenu(this);
    connect(casieriePM->addAction(QStringLiteral("Defineste Casierie")), &QAction::triggered, this,
        [this] { DefinesteCasierie1Click(); });
    casierieDBLCB->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(casierieDBLCB, &QWidget::customContextMenuRequested, this,
        [this, casieriePM](const QPoint &p) { casieriePM->popup(casierieDBLCB->mapToGlobal(p)); });

    auto *sus = new QHBoxLayout;
    sus->addWidget(new QLabel(QStringLiteral("Data start"), this));
    sus->addWidget(dataStartEB);
    sus->addWidget(new QLabel(QStringLiteral("Data final"), this));
    sus->addWidget(dataFinalEB);
    Label3 = new QLabel(QStringLiteral("Casa in"), this);
    sus->addWidget(Label3);
    sus->addWidget(valutaDBLCB);
    sus->addWidget(casierieLL);
    sus->addWidget(casierieDBLCB);
    sus->addWidget(casierieCB);
    sus->addWidget(afiseazaBB);
    sus->addStretch(1);
    auto *panou = new QHBoxLayout(schimbaCasaPanel);
    panou->addWidget(new QLabel(QStringLiteral("Casa NOUA"), schimbaCasaPanel));
    panou->addWidget(casierieNouaDBLCB, 1);
    panou->addWidget(BitBtn3);
    auto *jos = new QGridLayout;
    alteDateLL = new QLabel(QStringLiteral("Tipareste in antet alte informatii"), this);
    jos->addWidget(alteDateLL, 0, 0);
    jos->addWidget(alteDateMM, 1, 0, 2, 1);
    pageNumberLL = new QLabel(QStringLiteral("Numarul ultimei pagini din registrul de casa"), this);
    jos->addWidget(pageNumberLL, 0, 1);
    jos->addWidget(pageNumberEB, 1, 1);
    jos->addWidget(BitBtn1, 1, 2);
    jos->addWidget(genereazaBB, 1, 3);
    jos->addWidget(iesireBB, 2, 3);
    jos->setColumnStretch(0, 1);
    auto *bara = new QMenuBar(this);
    meniuFereastra = bara;
    QMenu *functii = bara->addMenu(QStringLiteral("Functionalitati in Fereastra"));
    connect(functii->addAction(QStringLiteral("Sterge documentul selectat")), &QAction::triggered, this,
            [this] { Stergedocumentulselectat1Click(); });
    functii->addSeparator();
    connect(functii->addAction(QStringLiteral("Muta documentul de casa in alt Registru de Casa (Casierie)")),
            &QAction::triggered, this, [this] { MutadocumentuldecasainaltRegistrudeCasaCasierie1Click(); });
    functii->addSeparator();
    connect(functii->addAction(QStringLiteral("Defineste Casierie")), &QAction::triggered, this,
            [this] { DefinesteCasierie2Click(); });
    functii->addSeparator();
    connect(functii->addAction(QStringLiteral("Configurare APLICATIE")), &QAction::triggered, this,
            [this] { SetariDIVERSE1Click(); });
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(bara);
    // The menu bar is not an item of the layout, so this row is item 0. The bank register finds it
    // by that position to insert its account controls.
    layout->addLayout(sus);
    layout->addWidget(ListView1, 1);
    layout->addWidget(schimbaCasaPanel);
    layout->addLayout(jos);

    interfata::laClick(dataStartEB, [this] { alegeData(dataStartEB); });
    interfata::laClick(dataFinalEB, [this] { alegeData(dataFinalEB); });
    // Any key in a date field is swallowed and opens the calendar instead, just as a click does.
    for (QLineEdit *e : {dataStartEB, dataFinalEB})
        onKeyPress(e, [this, e](QChar &tasta) {
            tasta = QChar();
            alegeData(e);
        });
    onKeyPress(pageNumberEB, [](QChar &tasta) { utilityFM()->filtreazaTastaNumarIntreg(tasta); });
    interfata::laIntrare(valutaDBLCB, [this] { valutaDBLCBEnter(); });
    // activated fires only when the user picks an entry, not when FormShow sets the index, so
    // filling the combo does not start a listing of its own.
    connect(valutaDBLCB, &QComboBox::activated, this, [this](int) { valutaDBLCBCloseUp(); });
    connect(afiseazaBB, &QPushButton::clicked, this, [this] { afiseazaBBClick(); });
    connect(ListView1, &QTreeWidget::itemClicked, this, [this] { ListView1Click(); });
    connect(N1, &QAction::triggered, this, [this] { N1Click(); });
    connect(N3, &QAction::triggered, this, [this] { N3Click(); });
    connect(Modificadatadocumentului1, &QAction::triggered, this, [this] { Modificadatadocumentului1Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });
}

TregistruCasaFM::~TregistruCasaFM() = default;

TregistruCasaFM *registruCasaFM()
{
    return platform::ui::instance<TregistruCasaFM>();
}

void TregistruCasaFM::alegeData(QLineEdit *camp)
{
    // How the calendar was closed is not examined: the date it holds afterwards is written into
    // the field in any case.
    platform::ui::showModal(calendarFM());
    camp->setText(calendarFM()->citesteData().toString(formatDataRegistruCasa));
}

// The steps run from the settings and lists to the final listing, which reads the currency, dates
// and cash desk from the widgets prepared here.
void TregistruCasaFM::FormShow()
{
    optiuneCasierii = citesteSetareCamp(26, QStringLiteral("valoarecurenta"));
    valutaQR->close();
    // The currencies in use, read by stepping through the currency indexes
    // (a few look-ups each) rather than reading every document.
    valutaQR->setSql(QStringLiteral(
        "WITH RECURSIVE a AS (SELECT min(codvaluta) AS c FROM alte_doc_plata UNION ALL SELECT (SELECT "
        "min(x.codvaluta) FROM alte_doc_plata x WHERE x.codvaluta > a.c) FROM a WHERE a.c IS NOT NULL), "
        "p AS (SELECT min(codvaluta) AS c FROM plati UNION ALL SELECT (SELECT min(x.codvaluta) FROM plati x "
        "WHERE x.codvaluta > p.c) FROM p WHERE p.c IS NOT NULL) "
        "SELECT u.codvaluta FROM (SELECT c::varchar AS codvaluta FROM a UNION SELECT trim(c)::varchar FROM p) u "
        "LEFT JOIN valuta v ON v.codvaluta = u.codvaluta WHERE u.codvaluta IS NOT NULL "
        "ORDER BY v.ordine, u.codvaluta"));
    // Each recursion step takes the smallest code greater than the last, for instance EUR, then
    // RON, then null, which stops it; the outer WHERE drops that null. Codes from plati are
    // trimmed so that the UNION merges equal ones. Currencies without an entry in valuta have no
    // ordine and sort last.
    valutaQR->open();
    valutaDBLCB->setDataset(valutaQR, QStringLiteral("codvaluta"), QStringLiteral("codvaluta"));
    valutaDBLCB->setCurrentIndex(valutaQR->isEmpty() ? -1 : 0);
    // A period already entered is kept. If either field is blank, both are set to the calendar's
    // date, so that the range is never half given.
    if (dataStartEB->text().trimmed().isEmpty() || dataFinalEB->text().trimmed().isEmpty()) {
        const QString azi = calendarFM()->citesteData().toString(formatDataRegistruCasa);
        dataStartEB->setText(azi);
        dataFinalEB->setText(azi);
    }
    casierieTT->close();
    casierieTT->setSql(QStringLiteral("SELECT idcasierie, dencasierie FROM casierie ORDER BY dencasierie"));
    casierieTT->open();
    // Cash desks matter only when option 26 is on and at least one is defined. Otherwise their
    // controls are hidden, which casierieAleasa takes as no restriction.
    const bool cuCasierii = optiuneCasierii > 0 && !casierieTT->isEmpty();
    if (!cuCasierii) {
        casierieTT->close();
    } else {
        casierieDBLCB->setDataset(casierieTT, QStringLiteral("idcasierie"), QStringLiteral("dencasierie"));
        // No desk is preselected, so the book opens with all of them together.
        casierieDBLCB->setCurrentIndex(-1);
        ListView1->setColumnWidth(colCursSchimb + 1, 70);
    }
    for (QWidget *w : std::initializer_list<QWidget *>{casierieLL, casierieDBLCB, casierieCB})
        w->setVisible(cuCasierii);
    N2->setVisible(cuCasierii);
    N3->setVisible(cuCasierii);
    alteDateMM->clear();
    alteDateMM->setPlainText(utilityFM()->citesteCampTextPeBucati(
        QStringLiteral("emitent"), QStringLiteral("altedate"), QString(), QString()));
    // A punctdelucru.txt in the working directory replaces the text from the database, even when
    // the file is empty.
    QFile fisier(QStringLiteral("punctdelucru.txt"));
    if (fisier.open(QIODevice::ReadOnly | QIODevice::Text))
        alteDateMM->setPlainText(QTextStream(&fisier).readAll());
    afiseazaBBClick();
}

void TregistruCasaFM::FormClose(platform::ui::CloseAction &)
{
    for (QWidget *w : std::initializer_list<QWidget *>{casierieLL, casierieDBLCB, casierieCB})
        w->setVisible(false);
    casierieTT->close();
    valutaQR->close();
}

void TregistruCasaFM::iesireBBClick()
{
    close();
}

int TregistruCasaFM::casierieAleasa() const
{
    // Returns 0 for no restriction: the combo is hidden or blank, or the single-book box is
    // ticked. isHidden is used because it tells the widget's own state even while the window is
    // not shown, unlike isVisible.
    if (casierieDBLCB->isHidden() || casierieDBLCB->currentText().trimmed().isEmpty() || casierieCB->isChecked())
        return 0;
    return casierieDBLCB->keyValue().toInt();
}

QString TregistruCasaFM::conditieCasierie(const QString &coloana) const
{
    // The placeholder is written only when a desk is chosen, and legaFiltru binds it under the
    // same test. Changing one without the other leaves a parameter unbound or binds one that is
    // not in the SQL.
    return casierieAleasa() > 0 ? QStringLiteral(" AND ") + coloana + QStringLiteral(" = :pidcasierie") : QString();
}

namespace {

// The payment methods whose payments are cash-book lines.
QString conditieModPlata()
{
    // The text needs the aliases p for plati and m for modplata. Both callers use a LEFT JOIN, so
    // under option 113 a payment with method 99 and a partner passes even if modplata has no row
    // for it. Without that option a missing method fails the doccasa test.
    return principalFM()->optiune113 != 0 ? QStringLiteral(" AND (m.doccasa = 1 OR (p.codmodplata = 99 AND "
                                                           "p.idfirma > 0))")
                                          : QStringLiteral(" AND m.doccasa = 1");
}

} // namespace

QString TregistruCasaFM::surseSold(const QString &comparatie) const
{
    // Adds up three sources: payments, other cash documents and the monetar totals, the last
    // counting only as money in. Collections add and all other operations subtract, so 100
    // collected and 30 paid give 70. The filters must stay equal to those of surseLinii, since the
    // listing carries the balance forward by adding up its lines. A source without matching rows
    // gives no row, because of the GROUP BY.
    return QStringLiteral("SELECT sum(CASE WHEN p.idoperatiune = 1 THEN p.valoareplata ELSE "
                            "-p.valoareplata END) AS "
                            "valoare, trim(p.codvaluta)::varchar AS codvaluta, CAST(:pdatatext "
                            "AS varchar) AS data "
                            "FROM plati p LEFT JOIN modplata m ON m.codmodplata = p.codmodplata "
                            "WHERE p.codvaluta = :pcodvaluta AND (p.dencmmodplatabf IS NULL OR "
                            "upper(p.dencmmodplatabf) = 'NUMERAR') AND p.datadocplata ")
        + comparatie + QStringLiteral(" CAST(:pdata AS DATE)") + conditieModPlata()
        + conditieCasierie(QStringLiteral("p.idcasierie"))
        + QStringLiteral(" GROUP BY p.codvaluta "
                         "UNION ALL SELECT sum(CASE WHEN a.idoperatiune = 1 THEN a.valoare "
                         "ELSE -a.valoare END), "
                         "a.codvaluta::varchar, CAST(:pdatatext AS varchar) FROM "
                         "alte_doc_plata a "
                         "WHERE a.doccasa = 1 AND a.codvaluta = :pcodvaluta AND a.data ")
        + comparatie + QStringLiteral(" CAST(:pdata AS DATE)") + conditieCasierie(QStringLiteral("a.idcasierie"))
        + QStringLiteral(" GROUP BY a.codvaluta "
                         "UNION ALL SELECT sum(mo.total), mo.codvaluta::varchar, "
                         "CAST(:pdatatext AS varchar) "
                         "FROM monetar mo WHERE mo.codvaluta = :pcodvaluta AND mo.datadoc ")
        + comparatie + QStringLiteral(" CAST(:pdata AS DATE) AND mo.doccasa = 1")
        + conditieCasierie(QStringLiteral("mo.idcasierie")) + QStringLiteral(" GROUP BY mo.codvaluta");
}

void TregistruCasaFM::legaFiltru(platform::Query &q) const
{
    if (casierieAleasa() > 0)
        q.setParam(QStringLiteral("pidcasierie"), casierieAleasa());
}

QString TregistruCasaFM::mesajFaraOperatiuni() const
{
    return QStringLiteral("Nu sunt operatiuni prin CASA in perioada selectata!");
}

QString TregistruCasaFM::ordineLinii() const
{
    // Collections (1) come before payments (2) within a day. The monetar rows are selected with
    // operation 1, so they stand among the collections.
    return QStringLiteral("u.idoperatiune, u.idplata, u.denfirma, u.idcasierie");
}

// Leaves its result in the temporary table soldLaDataTMP, which the callers read afterwards on the
// same database connection. The first table holds one sum per source and the second adds them up
// per currency. With no movements in the range the result has no rows, rather than a row with
// zero.
void TregistruCasaFM::calculeazaSoldLaData(const QString &data, const QString &sufix)
{
    TutilityFM *u = utilityFM();
    platform::Database &db = principalFM()->facturareDB;
    // A listing may run this twice, and creating a temporary table fails if one of that name is
    // still there in the session.
    u->stergeTabelaTemporara(QStringLiteral("soldLaDataTMP"));
    u->stergeTabelaTemporara(QStringLiteral("totaluriTMP"));
    // The suffix "=" includes the given day and gives its closing balance; anything else stops
    // before the day and gives its opening balance.
    const QString comparatie = sufix == QLatin1String("=") ? QStringLiteral("<=") : QStringLiteral("<");
    platform::Query q(db);
    q.setSql(QStringLiteral("CREATE TEMP TABLE totaluriTMP AS ") + surseSold(comparatie));
    q.setParam(QStringLiteral("pdatatext"), data);
    q.setParam(QStringLiteral("pdata"), u->convertesteDataPentruSql(data));
    q.setParam(QStringLiteral("pcodvaluta"), valutaDBLCB->keyValue());
    legaFiltru(q);
    q.exec();
    platform::Query s(db);
    s.setSql(QStringLiteral("CREATE TEMP TABLE soldLaDataTMP AS SELECT "
                            "sum(valoare) AS valoare, codvaluta FROM "
                            "totaluriTMP GROUP BY codvaluta"));
    s.exec();
}

void TregistruCasaFM::adaugaLiniiSold()
{
    // Reads what the last calculeazaSoldLaData left behind, so that call must come first. The
    // amount lands in the collections column, where the opening balances stand too.
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT valoare FROM soldLaDataTMP"));
    q.open();
    for (int r = 0; r < q.recordCount(); ++r)
        ListView1->addItem(QStringLiteral("S"),
            {QStringLiteral("Sold"), QString(), QString(), QString(), QString(),
                TutilityFM::formateazaValoare(q.fieldAt(r, 0).asFloat(), 2), QString()});
}

void TregistruCasaFM::adaugaLinieTotalZi(const QString &data, double incasari, double plati)
{
    ListView1->addItem(QStringLiteral("T"),
        {QStringLiteral("Total ziua ") + data, QString(), QString(), QString(), QString(),
            TutilityFM::formateazaValoare(incasari, 2), TutilityFM::formateazaValoare(plati, 2)});
}

QString TregistruCasaFM::surseLinii() const
{
    // All three SELECTs must keep the same column order, because a UNION takes its names from the
    // first one and the listing reads those names. deunde tells the source table of the id in
    // idplata: '0' plati, '1' alte_doc_plata, '2' monetar. incasare and plata are display columns,
    // one of them null, while semnat is the signed effect on the balance. An operation other than
    // 1 or 2 shows no amount but is subtracted, as it is in surseSold.
    return QStringLiteral("SELECT p.idoperatiune, p.idplata, trim(p.observatii) AS explicatii, "
                                         "trim(COALESCE(f.denfirma, '')) AS "
                                         "denfirma, m.descmodplata, p.nrdocplata::varchar AS seria, "
                                         "p.datadocplata AS data, CASE WHEN "
                                         "p.idoperatiune = 1 THEN p.valoareplata END AS incasare, CASE WHEN "
                                         "p.idoperatiune = 2 THEN p.valoareplata "
                                         "END AS plata, trim(p.codvaluta)::varchar AS codvaluta, "
                                         "p.idcasierie, c.dencasierie, '0' AS deunde, "
                                         "p.cursschimb, round(p.valoareplata * p.cursschimb, 2) AS "
                                         "echivalentRON, CASE WHEN p.idoperatiune = 1 "
                                         "THEN p.valoareplata ELSE -p.valoareplata END AS semnat "
                                         "FROM plati p LEFT JOIN modplata m ON m.codmodplata = p.codmodplata "
                                         "LEFT JOIN firma f ON f.idfirma = "
                                         "p.idfirma LEFT JOIN casierie c ON c.idcasierie = p.idcasierie "
                                         "WHERE p.codvaluta = :pcodvaluta AND (p.dencmmodplatabf IS NULL OR "
                                         "upper(p.dencmmodplatabf) = 'NUMERAR') "
                                         "AND p.datadocplata BETWEEN CAST(:pstart AS DATE) AND CAST(:pfinal "
                                         "AS DATE)")
        + conditieModPlata() + conditieCasierie(QStringLiteral("p.idcasierie"))
        + QStringLiteral(" UNION ALL SELECT a.idoperatiune, a.idaltedocplata, "
                         "trim(a.descrieredoc), trim(COALESCE(f.denfirma, "
                         "'')), CASE WHEN a.codmodplata > 0 THEN m.descmodplata "
                         "ELSE t.descrtipdoc END, a.seriedoc::varchar, "
                         "a.data, CASE WHEN a.idoperatiune = 1 THEN a.valoare END, "
                         "CASE WHEN a.idoperatiune = 2 THEN a.valoare "
                         "END, a.codvaluta::varchar, a.idcasierie, c.dencasierie, "
                         "'1', a.cursschimb, round(a.valoare * "
                         "a.cursschimb, 2), CASE WHEN a.idoperatiune = 1 THEN "
                         "a.valoare ELSE -a.valoare END "
                         "FROM alte_doc_plata a LEFT JOIN modplata m ON "
                         "m.codmodplata = a.codmodplata LEFT JOIN tipdoc t ON "
                         "t.tipdoc = a.tipdoc LEFT JOIN firma f ON f.idfirma = "
                         "a.idfirma LEFT JOIN casierie c ON c.idcasierie = "
                         "a.idcasierie WHERE a.doccasa = 1 AND a.codvaluta = "
                         ":pcodvaluta AND a.data BETWEEN CAST(:pstart AS "
                         "DATE) AND CAST(:pfinal AS DATE)")
        + conditieCasierie(QStringLiteral("a.idcasierie"))
        + QStringLiteral(" UNION ALL SELECT 1, mo.idmonetar, CASE WHEN "
                         "mo.explicatii IS NULL THEN 'Monetar' ELSE 'Monetar ' || "
                         "mo.explicatii END, trim(COALESCE((SELECT e.denemitent "
                         "FROM emitent e LIMIT 1), '')), 'Monetar', "
                         "mo.nrdoc::varchar, mo.datadoc, mo.total, NULL, "
                         "mo.codvaluta::varchar, mo.idcasierie, c.dencasierie, "
                         "'2', 0, 0, mo.total FROM monetar mo LEFT JOIN casierie c "
                         "ON c.idcasierie = mo.idcasierie "
                         "WHERE mo.codvaluta = :pcodvaluta AND mo.datadoc BETWEEN "
                         "CAST(:pstart AS DATE) AND CAST(:pfinal AS DATE) "
                         "AND mo.doccasa = 1")
        + conditieCasierie(QStringLiteral("mo.idcasierie"));
}

// Reads the lines grouped by day, takes the balance before the first listed day from history, then
// walks the lines once, keeping the day's totals and the running balance in whole cents.
// Formatting to text happens only at the end, so no rounding error builds up over a long period.
// The rows are gathered in a list and inserted together.
void TregistruCasaFM::afiseazaBBClick()
{
    TutilityFM *u = utilityFM();
    TprincipalFM *p = principalFM();
    platform::formatSettings().thousandSeparator = p->separatorMii;
    platform::formatSettings().decimalSeparator = p->separatorZecimal;
    const QString surse = surseLinii();
    // One row per day holding its lines in their order (lines separated by
    // character 30, fields by 31, amounts already formatted, sums in cents):
    // a year of documents reads as a few hundred texts.
    const QString suma = QStringLiteral("CASE WHEN u.%1 IS NULL OR u.%1 = 0 THEN '' ELSE translate(to_char(u.%1, "
                                        "'FM999,999,999,999,990.00'), ',.', "
                                        ":pseparatori) END");
    platform::Query q(p->facturareDB);
    // concat_ws skips nulls, so a null field would shift all the later ones to the left; this is
    // why nullable columns are turned into empty strings. The sixteen fields are the thirteen
    // visible columns followed by the collection, the payment and the signed movement in cents.
    q.setSql(QStringLiteral("SELECT string_agg(concat_ws(chr(31), u.idplata, "
                            "COALESCE(u.explicatii, ''), COALESCE(u.denfirma, ''), "
                            "to_char(u.data, 'DD.MM.YYYY'), COALESCE(u.descmodplata, "
                            "''), COALESCE(u.seria, ''), ")
        + suma.arg(QStringLiteral("incasare")) + QStringLiteral(", ") + suma.arg(QStringLiteral("plata"))
        + QStringLiteral(", COALESCE(u.codvaluta, ''), COALESCE(u.cursschimb::text, ''), "
                         "COALESCE(u.echivalentRON::text, ''), COALESCE(u.dencasierie, ''), "
                         "u.deunde, "
                         "COALESCE(round(u.incasare * 100), 0), COALESCE(round(u.plata * "
                         "100), 0), "
                         "COALESCE(round(u.semnat * 100), 0)), chr(30) ORDER BY ")
        + ordineLinii() + QStringLiteral(") AS linii FROM (")
        + surse + QStringLiteral(") u GROUP BY u.data ORDER BY u.data"));
    q.setParam(QStringLiteral("pcodvaluta"), valutaDBLCB->keyValue());
    q.setParam(QStringLiteral("pstart"), u->convertesteDataPentruSql(dataStartEB->text().trimmed()));
    q.setParam(QStringLiteral("pfinal"), u->convertesteDataPentruSql(dataFinalEB->text().trimmed()));
    // Two characters in this order, thousands then decimals, because translate replaces the comma
    // by the first and the point by the second in one pass. With a point and a comma as
    // separators, 1234.5 becomes 1,234.50 and then 1.234,50.
    q.setParam(QStringLiteral("pseparatori"), QString(QString(p->separatorMii) + p->separatorZecimal));
    legaFiltru(q);
    q.open();
    // The old lines go before the test for an empty result, so a period without documents leaves
    // an empty list behind the message.
    ListView1->clear();
    schimbaCasaPanel->setVisible(false);
    if (q.isEmpty()) {
        q.close();
        platform::ui::ask(
            {QStringLiteral("Atentionare"), mesajFaraOperatiuni(),
                platform::ui::Icon::Warning, platform::ui::Ok, platform::ui::Ok});
        return;
    }

    // The balance before the first day comes from all history; the balance of
    // each later day is that one plus the movements of the days listed before
    // it, which are exactly the rows the history sums would add. Sums are
    // kept in cents.
    QList<QTreeWidgetItem *> linii;
    linii.reserve(q.recordCount() * 5 / 4 + 4);
    // Filled from the last column back, so that each item sizes its columns
    // once instead of growing them one by one (the growth dominated the time
    // of a year's book).
    auto adauga = [&](const QStringList &coloane) {
        // The items have no owner until addTopLevelItems hands them to the list, so a return added
        // before that point would leak them.
        auto *linie = new QTreeWidgetItem;
        for (int c = coloane.size() - 1; c >= 0; --c)
            linie->setText(c, coloane.at(c));
        linii << linie;
    };
    // Turns cents into a formatted amount, for example 12345 into the text for 123.45.
    auto lei = [](qint64 bani) { return TutilityFM::formateazaValoare(double(bani) / 100.0, 2); };
    auto linieSold = [&](qint64 sold) {
        adauga({QStringLiteral("S"), QStringLiteral("Sold"), QString(), QString(), QString(), QString(), lei(sold),
            QString()});
    };
    auto linieTotal = [&](const QString &zi, qint64 incasari, qint64 plati) {
        adauga({QStringLiteral("T"), QStringLiteral("Total ziua ") + zi, QString(), QString(), QString(), QString(),
            lei(incasari), lei(plati)});
    };
    const QChar separator(31);
    const QChar separatorLinii(30);
    const int campuri = 13; // the caption and the twelve sub-items
    // The first line of the first row gives the first day that has documents, which may be later
    // than the start date. The early return above guarantees that the row exists.
    QString ziCurenta
        = q.fieldAt(0, 0).asString().section(separatorLinii, 0, 0).section(separator, colData + 1, colData + 1);
    // The empty suffix makes the comparison strict, so the movements of the first day are not
    // counted twice when its lines are added to the balance.
    calculeazaSoldLaData(ziCurenta, QString());
    qint64 sold = 0;
    {
        platform::Query s(p->facturareDB);
        s.setSql(QStringLiteral("SELECT round(valoare * 100) FROM soldLaDataTMP"));
        s.open();
        // With no earlier movements there is no row, so the balance starts at 0 and the first day
        // gets no Sold line above it.
        for (int r = 0; r < s.recordCount(); ++r) {
            sold += s.fieldAt(r, 0).asLargeInt();
            linieSold(s.fieldAt(r, 0).asLargeInt());
        }
    }
    qint64 incasariZi = 0;
    qint64 platiZi = 0;
    // Read piece by piece into lists sized once: splitting into growing
    // lists cost more than the rest of the work.
    QStringList coloane;
    for (int r = 0; r < q.recordCount(); ++r) {
        const QString text = q.valueAt(r, 0).toString();
        for (const QStringView linie : QStringView(text).tokenize(separatorLinii)) {
            coloane.clear();
            coloane.reserve(campuri + 3);
            // tokenize keeps empty parts, so an absent amount or partner still takes its place and
            // the fixed positions below stay valid.
            for (const QStringView camp : linie.tokenize(separator))
                coloane << camp.toString();
            const QString zi = coloane.at(colData + 1);
            // A new date closes the previous day before its own line is counted. With an opening
            // balance of 100.00 and a day of 50.00 in and 20.00 out, this writes the total 50.00
            // and 20.00, resets both sums, and starts the new day with Sold 130.00. The running
            // balance is not reset.
            if (zi != ziCurenta) {
                linieTotal(ziCurenta, incasariZi, platiZi);
                incasariZi = platiZi = 0;
                ziCurenta = zi;
                linieSold(sold);
                adauga({QString()});
            }
            // Positions 13 to 15 hold the cents and must be read before the erase, which cuts the
            // line back to the thirteen columns of the list.
            incasariZi += coloane.at(campuri).toLongLong();
            platiZi += coloane.at(campuri + 1).toLongLong();
            sold += coloane.at(campuri + 2).toLongLong();
            coloane.erase(coloane.begin() + campuri, coloane.end());
            adauga(coloane);
        }
    }
    // The loop writes a total only when the date changes, so the last day needs its own.
    linieTotal(ziCurenta, incasariZi, platiZi);
    q.close();
    // A single insertion spares the view an update per row, and from here on the list owns the
    // items.
    ListView1->addTopLevelItems(linii);
    // A register whose balances count documents that it does not list cannot close with the sum of
    // its lines, so it asks for the balance again. The cash book takes the other branch.
    if (soldFinalDinIstoric()) {
        // The closing balance, including the last day, from all history again.
        calculeazaSoldLaData(ziCurenta, QStringLiteral("="));
        adaugaLiniiSold();
    } else {
        // Every movement of the balance is a line here, so the opening
        // balance plus the lines is the closing balance.
        ListView1->addItem(QStringLiteral("S"), {QStringLiteral("Sold"), QString(), QString(), QString(), QString(),
                                                 lei(sold), QString()});
    }
}

void TregistruCasaFM::valutaDBLCBEnter()
{
    // Remembered so that picking the same currency again does not repeat the queries.
    monedaLaIntrare = valutaDBLCB->currentText();
}

void TregistruCasaFM::valutaDBLCBCloseUp()
{
    // The list is rebuilt only if it already shows something and the currency really changed; with
    // an empty list the choice waits for the Afiseaza button. The remembered currency is then
    // moved on, since the focus may stay in the combo for another choice.
    if (ListView1->itemCount() > 0 && valutaDBLCB->currentText() != monedaLaIntrare) {
        afiseazaBBClick();
        monedaLaIntrare = valutaDBLCB->currentText();
    }
}

void TregistruCasaFM::ListView1Click()
{
    // The panel for moving a document belongs to the row selected before, so any new click closes
    // it.
    schimbaCasaPanel->setVisible(false);
    const int rand = ListView1->selectedRow();
    bool document = false;
    if (rand >= 0) {
        QTreeWidgetItem *item = ListView1->item(rand);
        const QString deUnde = item->text(colDeUnde + 1);
        // Only rows from plati ('0') or alte_doc_plata ('1') count as documents for the menu;
        // monetar rows ('2') do not. A document row has 13 columns, so the test sees 12, while
        // balance and total rows have 8 and the blank row between days has 1, which rules them
        // out. With nothing selected the entries are hidden as well.
        document = item->columnCount() - 1 >= 10 && (deUnde == QLatin1String("1") || deUnde == QLatin1String("0"));
    }
    N1->setVisible(document);
    N2->setVisible(document);
    N3->setVisible(document);
}
