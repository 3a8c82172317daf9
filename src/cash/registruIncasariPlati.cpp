/*
 * Lists the receipts and payments of a date range in one currency, framed by an opening and a
 * closing balance, and offers deletion of documents taken from alte_doc_plata. FormShow loads the
 * currencies and default dates; afiseazaBBClick then queries the movements and fills ListView1
 * with opening balance, documents, period totals and closing balance, in that order. Balances
 * travel through the temporary table soldLaDataTMP, so calculeazaSoldLaData has to run before
 * adaugaLiniiSold. The list is more than display: deletion and printing read its cells back, so
 * blank cells, empty dates and the zero-width columns carry meaning.
 */
#include "cash/registruIncasariPlati.h"

#include "admin/ajutorFerestre.h"
#include "app/calendar.h"
#include "app/principal.h"
#include "cash/registruCasa.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

namespace {

// Display format and input format at once: the text of the date fields goes back through
// convertesteDataPentruSql to become query parameters.
const QString formatDataRegistruIncasariPlati = QStringLiteral("dd.MM.yyyy");

QString suma(double v)
{
    return TutilityFM::formateazaValoare(v, 2);
}

// An amount of a shown pair: empty when 0 or null.
QString sumaSauNimic(const QVariant &v)
{
    // The blank matters for printing too: numar in completeazaTabelaRaport turns an empty cell
    // into NULL instead of parsing it.
    return v.isNull() || v.toDouble() == 0 ? QString() : suma(v.toDouble());
}

void aliniazaSume(QTreeWidgetItem *item)
{
    for (int c : {TregistruIncasariPlatiFM::colIncasareNumerar, TregistruIncasariPlatiFM::colIncasareBanca,
                  TregistruIncasariPlatiFM::colPlataNumerar, TregistruIncasariPlatiFM::colPlataBanca})
        item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace

TregistruIncasariPlatiFM::TregistruIncasariPlatiFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("registruIncasariPlatiFM"));
    setWindowTitle(QStringLiteral("Registrul de Incasari Plati"));
    resize(1180, 680);
    valutaQR = new platform::Query(principalFM()->facturareDB, this);
    dataStartEB = new QLineEdit(this);
    dataFinalEB = new QLineEdit(this);
    for (QLineEdit *e : {dataStartEB, dataFinalEB}) {
        e->setReadOnly(true);
        e->setMaximumWidth(110);
    }
    valutaDBLCB = new platform::ui::LookupCombo(this);
    afiseazaBB = new QPushButton(QStringLiteral("Afiseaza"), this);
    ListView1 = new platform::ui::ListView(this);
    // The first column holds the source id, or the S and T marks of balance and total rows. The
    // last five columns have width 0 but still carry data: ListView1Click reads deunde there, and
    // the print code reads the rate, the RON equivalent and deunde. Captions, widths and the col
    // constants must keep the same order.
    ListView1->setColumns({QString(), QStringLiteral("Data"), QStringLiteral("Document"), QStringLiteral("Seria"),
                           QStringLiteral("Explicatii"), QStringLiteral("Firma"), QStringLiteral("Incasare Numerar"),
                           QStringLiteral("Incasare Banca"), QStringLiteral("Plata Numerar"),
                           QStringLiteral("Plata Banca"), QStringLiteral("Moneda"), QStringLiteral("Curs Schimb"),
                           QStringLiteral("Echivalent RON"), QStringLiteral("Casa"), QStringLiteral("deunde")},
                          {1, 80, 100, 75, 190, 100, 100, 100, 100, 100, 0, 0, 0, 0, 0});
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Otherwise Qt would stretch the last column, the zero-width deunde, over the free space.
    ListView1->header()->setStretchLastSection(false);
    genereazaBB = new QPushButton(QStringLiteral("Genereaza Fisier"), this);
    genereazaBB->setEnabled(false);
    BitBtn2 = new QPushButton(QStringLiteral("Genereaza Raport"), this);
    iesireBB = new QPushButton(QStringLiteral("I E S I R E"), this);
    PopupMenu1 = new QMenu(this);
    N1 = PopupMenu1->addAction(QStringLiteral("Sterge documentul selectat"));
    N1->setVisible(false);
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu entry is refreshed first, so it is shown or hidden to suit the currently selected
    // row. The point arrives in viewport coordinates, hence the mapping through viewport().
    connect(ListView1, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        ListView1Click();
        PopupMenu1->popup(ListView1->viewport()->mapToGlobal(p));
    });

    auto *sus = new QHBoxLayout;
    sus->addWidget(new QLabel(QStringLiteral("Data start"), this));
    sus->addWidget(dataStartEB);
    sus->addWidget(new QLabel(QStringLiteral("Data final"), this));
    sus->addWidget(dataFinalEB);
    sus->addWidget(new QLabel(QStringLiteral("Registru in"), this));
    sus->addWidget(valutaDBLCB);
    sus->addWidget(afiseazaBB);
    sus->addStretch(1);
    auto *jos = new QHBoxLayout;
    jos->addStretch(1);
    jos->addWidget(genereazaBB);
    jos->addWidget(BitBtn2);
    jos->addWidget(iesireBB);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(sus);
    layout->addWidget(ListView1, 1);
    layout->addLayout(jos);

    for (QLineEdit *e : {dataStartEB, dataFinalEB}) {
        interfata::laClick(e, [this, e] { alegeData(e); });
        // The typed character is blanked and the calendar opens instead, so the date text comes
        // from alegeData or FormShow and keeps the fixed format.
        onKeyPress(e, [this, e](QChar &k) {
            k = QChar();
            alegeData(e);
        });
    }
    interfata::laIntrare(valutaDBLCB, [this] { valutaDBLCBEnter(); });
    // The signal fires on a user's choice, even when the same entry is picked again, but not on
    // setCurrentIndex, so FormShow can select an entry without causing a reload.
    connect(valutaDBLCB, &QComboBox::activated, this, [this](int) { valutaDBLCBCloseUp(); });
    connect(afiseazaBB, &QPushButton::clicked, this, [this] { afiseazaBBClick(); });
    connect(ListView1, &QTreeWidget::itemClicked, this, [this] { ListView1Click(); });
    connect(N1, &QAction::triggered, this, [this] { N1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
}

TregistruIncasariPlatiFM::~TregistruIncasariPlatiFM() = default;

TregistruIncasariPlatiFM *registruIncasariPlatiFM()
{
    return platform::ui::instance<TregistruIncasariPlatiFM>();
}

// Shows the calendar form modally, then copies its date into the given field. The dialog's result
// is not consulted: the field takes whatever date the calendar holds once it closes.
void TregistruIncasariPlatiFM::alegeData(QLineEdit *camp)
{
    platform::ui::showModal(calendarFM());
    camp->setText(calendarFM()->citesteData().toString(formatDataRegistruIncasariPlati));
}

// Reopens the currency query, so codes that have come into use since the last showing appear in
// the combo.
void TregistruIncasariPlatiFM::FormShow()
{
    valutaQR->close();
    valutaQR->setSql(QStringLiteral("SELECT DISTINCT codvaluta::varchar AS codvaluta FROM alte_doc_plata WHERE "
                                    "codvaluta IS NOT NULL UNION SELECT DISTINCT trim(codvaluta)::varchar FROM plati "
                                    "WHERE codvaluta IS NOT NULL"));
    valutaQR->open();
    valutaDBLCB->setDataset(valutaQR, QStringLiteral("codvaluta"), QStringLiteral("codvaluta"));
    valutaDBLCB->setCurrentIndex(valutaQR->isEmpty() ? -1 : 0);
    // Dates already in the fields are kept. If either one is blank both are reset to the
    // calendar's date, so a half-filled range does not remain.
    if (dataStartEB->text().trimmed().isEmpty() || dataFinalEB->text().trimmed().isEmpty()) {
        const QString azi = calendarFM()->citesteData().toString(formatDataRegistruIncasariPlati);
        dataStartEB->setText(azi);
        dataFinalEB->setText(azi);
    }
}

void TregistruIncasariPlatiFM::FormClose(platform::ui::CloseAction &)
{
    valutaQR->close();
}

// Keeps the currency found on entering the combo, against which valutaDBLCBCloseUp decides whether
// the choice changed.
void TregistruIncasariPlatiFM::valutaDBLCBEnter()
{
    monedaLaIntrare = valutaDBLCB->currentText();
}

// Reloads the register after a change of currency, provided rows are already shown; a first load
// waits for the Afiseaza button. If the new currency has no movements the list ends up empty, and
// the next change of currency waits for the button as well.
void TregistruIncasariPlatiFM::valutaDBLCBCloseUp()
{
    if (ListView1->itemCount() > 0 && valutaDBLCB->currentText() != monedaLaIntrare) {
        afiseazaBBClick();
        // Moves the reference on, so a second choice made without leaving the combo is compared
        // with the currency now shown.
        monedaLaIntrare = valutaDBLCB->currentText();
    }
}

// Builds soldLaDataTMP with the balance of the selected currency: receipts minus payments, cash
// and bank together, plus the monetar totals. With the suffix "=" the day itself counts, otherwise
// the sum stops the day before. For 5 March that is 1 January to 4 March without the suffix, and
// to 5 March with it. For 1 January without the suffix the range is empty, the grouped queries
// yield nothing and the table has no row.
void TregistruIncasariPlatiFM::calculeazaSoldLaData(const QString &data, const QString &sufix)
{
    TutilityFM *u = utilityFM();
    platform::Database &db = principalFM()->facturareDB;
    // The tables are created below without IF NOT EXISTS, and one display of the register can run
    // this method twice, so the previous ones must go first.
    u->stergeTabelaTemporara(QStringLiteral("soldLaDataTMP"));
    u->stergeTabelaTemporara(QStringLiteral("totaluriTMP"));
    const QString cmp = (sufix == QLatin1String("=") ? QStringLiteral(" <= ") : QStringLiteral(" < "))
                        + QStringLiteral("CAST(:pdata AS DATE)");
    // Movements of the balance date's calendar year only.
    auto an = [](const QString &coloana) -> QString {
        return QStringLiteral(" AND ") + coloana + QStringLiteral(" >= date_trunc('year', CAST(:pdata AS DATE))");
    };
    platform::Query q(db);
    // UNION ALL is essential: each branch gives a sum with the same currency and date text. If
    // cash and bank documents both sum to 100.00, a plain UNION would merge the equal rows and the
    // balance would be 100.00 instead of 200.00. The doccasa and docbanca conditions mirror those
    // in afiseazaBBClick and must change together with them.
    q.setSql(QStringLiteral("CREATE TEMP TABLE totaluriTMP AS "
                            "SELECT sum(CASE WHEN p.idoperatiune = 1 THEN p.valoareplata ELSE -p.valoareplata END) AS "
                            "valoare, trim(p.codvaluta)::varchar AS codvaluta, CAST(:pdatatext AS varchar) AS data "
                            "FROM plati p JOIN modplata m ON m.codmodplata = p.codmodplata JOIN firma f ON f.idfirma = "
                            "p.idfirma WHERE m.doccasa = 1 AND p.codvaluta = :pcodvaluta AND p.datadocplata")
             + cmp + an(QStringLiteral("p.datadocplata"))
             + QStringLiteral(" GROUP BY p.codvaluta UNION ALL SELECT sum(CASE WHEN a.idoperatiune = 1 THEN a.valoare "
                              "ELSE -a.valoare END), a.codvaluta::varchar, CAST(:pdatatext AS varchar) FROM "
                              "alte_doc_plata a WHERE a.doccasa = 1 AND COALESCE(a.docbanca, 0) <> 1 AND a.codvaluta = "
                              ":pcodvaluta AND a.data")
             + cmp + an(QStringLiteral("a.data"))
             + QStringLiteral(" GROUP BY a.codvaluta UNION ALL SELECT sum(CASE WHEN a.idoperatiunebanca = 1 THEN "
                              "a.valoare ELSE -a.valoare END), a.codvaluta::varchar, CAST(:pdatatext AS varchar) FROM "
                              "alte_doc_plata a WHERE a.docbanca = 1 AND COALESCE(a.doccasa, 0) <> 1 AND a.codvaluta = "
                              ":pcodvaluta AND a.data")
             + cmp + an(QStringLiteral("a.data"))
             + QStringLiteral(" GROUP BY a.codvaluta UNION ALL SELECT sum(mo.total), mo.codvaluta::varchar, "
                              "CAST(:pdatatext AS varchar) FROM monetar mo WHERE mo.doccasa = 1 AND mo.codvaluta = "
                              ":pcodvaluta AND mo.datadoc")
             + cmp + an(QStringLiteral("mo.datadoc")) + QStringLiteral(" GROUP BY mo.codvaluta"));
    q.setParam(QStringLiteral("pdatatext"), data);
    q.setParam(QStringLiteral("pdata"), u->convertesteDataPentruSql(data));
    q.setParam(QStringLiteral("pcodvaluta"), valutaDBLCB->keyValue());
    q.exec();
    platform::Query s(db);
    s.setSql(QStringLiteral("CREATE TEMP TABLE soldLaDataTMP AS SELECT sum(valoare) AS valoare, codvaluta FROM "
                            "totaluriTMP GROUP BY 2"));
    s.exec();
}

// Needs calculeazaSoldLaData to have run for the same date; when soldLaDataTMP is empty no row is
// added. The amount stands in the cash receipts column although it covers cash and bank. The
// deunde cell is not filled, which keeps the row from being offered for deletion.
void TregistruIncasariPlatiFM::adaugaLiniiSold(const QString &data)
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT valoare FROM soldLaDataTMP"));
    q.open();
    for (int r = 0; r < q.recordCount(); ++r)
        aliniazaSume(ListView1->addItem(QStringLiteral("S"), {data, QStringLiteral(" SOLD"), QString(), QString(),
                                                              QString(), suma(q.fieldAt(r, 0).asFloat()), QString()}));
}

// Adds two rows: the four separate sums, then receipts and payments with cash and bank put
// together. Receipts of 300 in cash and 200 by bank show as 300 and 200 in the first row and as
// 500 in the second. The date cell stays empty, which is how completeazaTabelaRaport knows to skip
// these rows.
void TregistruIncasariPlatiFM::adaugaLiniiTotalPerioada(double incasari, double plati, double incasariNumerar,
                                                        double platiNumerar, double incasariBanca, double platiBanca)
{
    const QString perioada = dataStartEB->text() + QStringLiteral(" - ") + dataFinalEB->text();
    aliniazaSume(ListView1->addItem(QStringLiteral("T"),
                       {QString(), QStringLiteral("Total Perioada ") + perioada, QString(), QString(), QString(),
                        suma(incasariNumerar), suma(incasariBanca), suma(platiNumerar), suma(platiBanca)}));
    aliniazaSume(ListView1->addItem(QStringLiteral("T"),
                       {QString(), QStringLiteral("Total Cumulat Incasari Plati Perioada ") + perioada, QString(),
                        QString(), QString(), suma(incasari), QString(), suma(plati)}));
}

void TregistruIncasariPlatiFM::afiseazaBBClick()
{
    TutilityFM *u = utilityFM();
    TprincipalFM *p = principalFM();
    // The print code later parses the list's amounts using the same separatorMii, so display and
    // parsing must agree on it.
    platform::formatSettings().thousandSeparator = p->separatorMii;
    platform::formatSettings().decimalSeparator = p->separatorZecimal;
    const QString perioada = QStringLiteral(" BETWEEN CAST(:pdatastart AS DATE) AND CAST(:pdatafinal AS DATE)");
    // %1 is the operation column and %2 the filter, so one text serves the cash and the bank
    // branch. A document flagged as both cash and bank meets neither filter and is left out, here
    // and in the balance.
    const QString altDoc = QStringLiteral(
        "SELECT a.idaltedocplata AS idplata, trim(a.descrieredoc) AS explicatii, trim(f.denfirma) AS denfirma, CASE "
        "WHEN a.codmodplata > 0 THEN m.descmodplata ELSE t.descrtipdoc END AS descmodplata, a.seriedoc::varchar AS "
        "seria, a.data, CASE WHEN a.%1 = 1 THEN a.valoare END AS incasare, CASE WHEN a.%1 = 2 THEN a.valoare END AS "
        "plata, a.codvaluta::varchar AS codvaluta, a.idcasierie, c.dencasierie, '1' AS deunde, a.cursschimb, "
        "round(a.valoare * a.cursschimb, 2) AS echivalentron, a.doccasa, a.docbanca FROM alte_doc_plata a JOIN firma f "
        "ON f.idfirma = a.idfirma LEFT JOIN modplata m ON m.codmodplata = a.codmodplata LEFT JOIN tipdoc t ON "
        "t.tipdoc = a.tipdoc LEFT JOIN casierie c ON c.idcasierie = a.idcasierie WHERE %2 AND a.codvaluta = "
        ":pcodvaluta AND a.data");
    platform::Query q(p->facturareDB);
    // The branches must keep the same column order, since UNION matches by position and ORDER BY
    // uses column numbers: date first, then id, receipt, payment, firm and casierie id. The deunde
    // mark records the origin: 0 for plati, 1 for alte_doc_plata, 2 for monetar.
    q.setSql(QStringLiteral(
                 "SELECT p.idplata, trim(p.observatii) AS explicatii, trim(f.denfirma) AS denfirma, m.descmodplata, "
                 "p.nrdocplata::varchar AS seria, p.datadocplata AS data, CASE WHEN p.idoperatiune = 1 THEN "
                 "p.valoareplata END AS incasare, CASE WHEN p.idoperatiune = 2 THEN p.valoareplata END AS plata, "
                 "trim(p.codvaluta)::varchar AS codvaluta, p.idcasierie, c.dencasierie, '0' AS deunde, p.cursschimb, "
                 "round(p.valoareplata * p.cursschimb, 2) AS echivalentron, m.doccasa, CAST(NULL AS integer) AS "
                 "docbanca FROM plati p JOIN modplata m ON m.codmodplata = p.codmodplata JOIN firma f ON f.idfirma = "
                 "p.idfirma LEFT JOIN casierie c ON c.idcasierie = p.idcasierie WHERE m.doccasa = 1 AND p.codvaluta = "
                 ":pcodvaluta AND p.datadocplata")
             + perioada + QStringLiteral(" UNION ")
             + altDoc.arg(QStringLiteral("idoperatiune"), QStringLiteral("a.doccasa = 1 AND COALESCE(a.docbanca, 0) <> 1"))
             + perioada + QStringLiteral(" UNION ")
             + altDoc.arg(QStringLiteral("idoperatiunebanca"),
                          QStringLiteral("a.docbanca = 1 AND COALESCE(a.doccasa, 0) <> 1"))
             + perioada
             + QStringLiteral(
                 " UNION SELECT 0, CASE WHEN mo.explicatii IS NULL THEN 'Monetar' ELSE 'Monetar ' || mo.explicatii "
                 "END, trim((SELECT e.denemitent FROM emitent e LIMIT 1)), 'Monetar', mo.nrdoc::varchar, mo.datadoc, "
                 "mo.total, NULL, mo.codvaluta::varchar, mo.idcasierie, c.dencasierie, '2', 0, 0, mo.doccasa, "
                 "CAST(NULL AS integer) FROM monetar mo LEFT JOIN casierie c ON c.idcasierie = mo.idcasierie WHERE "
                 "mo.doccasa = 1 AND mo.codvaluta = :pcodvaluta AND mo.datadoc")
             + perioada + QStringLiteral(" ORDER BY 6, 1, 7, 8, 3, 10"));
    q.setParam(QStringLiteral("pdatastart"), u->convertesteDataPentruSql(dataStartEB->text().trimmed()));
    q.setParam(QStringLiteral("pdatafinal"), u->convertesteDataPentruSql(dataFinalEB->text().trimmed()));
    q.setParam(QStringLiteral("pcodvaluta"), valutaDBLCB->keyValue());
    q.open();
    // Cleared before the empty check, so a period without movements leaves an empty list rather
    // than the previous register.
    ListView1->clear();
    N1->setVisible(false);
    if (q.isEmpty()) {
        q.close();
        platform::ui::ask({QStringLiteral("Atentionare"),
                           QStringLiteral("Nu sunt operatiuni prin CASA in perioada selectata!"),
                           platform::ui::Icon::Warning, platform::ui::Ok, platform::ui::Ok});
        return;
    }
    auto text = [&q](int r, const char *camp) { return q.fieldAt(r, q.fieldIndex(QString::fromLatin1(camp))); };
    // Row 0 exists because an empty result has already returned, and the sort by date makes it the
    // first day with movements. The opening balance is taken at that day, not at the chosen start
    // date.
    const QString primaZi = text(0, "data").asDate().toString(formatDataRegistruIncasariPlati);
    calculeazaSoldLaData(primaZi, QString());
    adaugaLiniiSold(primaZi);
    double incasari = 0, plati = 0, incasariNumerar = 0, platiNumerar = 0, incasariBanca = 0, platiBanca = 0;
    QString ultimaZi = primaZi;
    for (int r = 0; r < q.recordCount(); ++r) {
        const QVariant incasare = q.valueAt(r, q.fieldIndex(QStringLiteral("incasare")));
        const QVariant plata = q.valueAt(r, q.fieldIndex(QStringLiteral("plata")));
        const bool casa = text(r, "doccasa").asInteger() == 1;
        const bool banca = text(r, "docbanca").asInteger() == 1;
        const QString moneda = text(r, "codvaluta").asString();
        const bool valuta = moneda != QLatin1String("RON");
        ultimaZi = text(r, "data").asDate().toString(formatDataRegistruIncasariPlati);
        QTreeWidgetItem *item = ListView1->addItem(
            text(r, "idplata").asString(),
            {ultimaZi, text(r, "descmodplata").asString(), text(r, "seria").asString(), text(r, "explicatii").asString(),
             text(r, "denfirma").asString(), casa ? sumaSauNimic(incasare) : QString(),
             banca ? sumaSauNimic(incasare) : QString(), casa ? sumaSauNimic(plata) : QString(),
             banca ? sumaSauNimic(plata) : QString(), valuta ? moneda : QString(),
             valuta ? text(r, "cursschimb").asString() : QString(),
             valuta ? text(r, "echivalentron").asString() : QString(),
             valuta ? text(r, "dencasierie").asString() : QString(), text(r, "deunde").asString()});
        aliniazaSume(item);
        // NULL marks the side a document does not touch and counts as 0: a receipt of 50 adds 50
        // to incasari and nothing to plati. The sums use the query values, not the rounded cell
        // text.
        const double in = incasare.isNull() ? 0 : incasare.toDouble();
        const double out = plata.isNull() ? 0 : plata.toDouble();
        incasari += in;
        plati += out;
        if (text(r, "docbanca").asInteger() != 0) {
            incasariBanca += in;
            platiBanca += out;
        } else {
            incasariNumerar += in;
            platiNumerar += out;
        }
    }
    q.close();
    adaugaLiniiTotalPerioada(incasari, plati, incasariNumerar, platiNumerar, incasariBanca, platiBanca);
    // After the loop ultimaZi is the last day with movements. The closing balance is computed
    // afresh rather than from the opening one, so for a period across New Year it covers the last
    // year's movements alone.
    calculeazaSoldLaData(ultimaZi, QStringLiteral("="));
    adaugaLiniiSold(ultimaZi);
}

// Offers deletion for rows from alte_doc_plata. Other rows carry a different or empty mark and
// hide the entry, as does having no selection.
void TregistruIncasariPlatiFM::ListView1Click()
{
    const int rand = ListView1->selectedRow();
    N1->setVisible(rand >= 0 && ListView1->text(rand, colDeUnde) == QLatin1String("1"));
}

// The row's cells are read before the reload, which clears the list. Reloading ahead of the
// message means totals and balances are already recomputed when the user reads it.
void TregistruIncasariPlatiFM::N1Click()
{
    const int rand = ListView1->selectedRow();
    if (TregistruCasaFM::stergeAltDocument(rand >= 0 ? ListView1->text(rand, 0) : QString(),
                                           rand >= 0 ? ListView1->text(rand, colSeria) : QString(),
                                           rand >= 0 ? ListView1->text(rand, colDeUnde) : QString())) {
        afiseazaBBClick();
        platform::ui::ask({QStringLiteral("Succes"), QStringLiteral("Documentul a fost sters!"),
                           platform::ui::Icon::Warning, platform::ui::Ok, platform::ui::Ok});
    }
}
