/*
 * Lists the goods invoiced in a period, split by document, product group and VAT rate, and works
 * out how much of each part has been collected. FormShow fills in the dates and product groups,
 * BitBtn2Click turns the filter boxes into one parameterised query on listaQ, and the grid shows
 * its rows with CuloareDiferenta painting the cells. BitBtn1Click exports the rows already loaded
 * and then runs BitBtn2Click again. The filter boxes are shared state: both the query and
 * subtitluExport read them.
 */
#include "cash/situatieIncasariPeGrupe.h"
#include "cash/parametriSql.h"

#include "admin/ajutorFerestre.h"
#include "app/calendar.h"
#include "app/principal.h"
#include "common/office/officeGridExport.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// A row whose collected share differs from its goods value is drawn on red.
class CuloareDiferenta : public QStyledItemDelegate
{
public:
    CuloareDiferenta(platform::Query *q, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_q(q)
    {
    }

protected:
    // Runs for each cell being painted, so the colour follows whatever listaQ holds at that
    // moment; the columns are looked up by name and do not depend on the grid's column order.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const int marfa = m_q->fieldIndex(QStringLiteral("valoaremarfa"));
        const int echivalent = m_q->fieldIndex(QStringLiteral("echivalentincasat"));
        // A closed or differently shaped query lacks these columns, and a row past the loaded
        // records has no values to compare; both keep the base style.
        if (marfa < 0 || echivalent < 0 || index.row() >= m_q->recordCount())
            return;
        // Both amounts are compared as whole hundredths, so floating point noise cannot colour a
        // row. Goods of 119.00 become 11900 and a share of 59.50 becomes 5950, which differ. A
        // share above the goods value is marked as well.
        const qint64 a = qRound64(m_q->fieldAt(index.row(), marfa).asFloat() * 100);
        const qint64 b = qRound64(m_q->fieldAt(index.row(), echivalent).asFloat() * 100);
        if (a != b)
            option->backgroundBrush = QColor(Qt::red);
    }

private:
    platform::Query *m_q;
};

} // namespace

TsituatieIncasariPeGrupeFM::TsituatieIncasariPeGrupeFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("situatieIncasariPeGrupeFM"));
    setWindowTitle(QStringLiteral("Situatia incasarilor pe grupe de produs vandute"));
    resize(1150, 650);
    listaQ = new platform::Query(principalFM()->facturareDB, this);
    delaEB = new QLineEdit(this);
    panalaEB = new QLineEdit(this);
    beneficiarEB = new QLineEdit(this);
    denProdusEB = new QLineEdit(this);
    grupeProdusLV = new platform::ui::ListView(this);
    // Column 1 is hidden but carries the group id that BitBtn2Click reads back with text(i, 1);
    // column 0 supplies the names for subtitluExport. Changing the column order means changing
    // both methods.
    grupeProdusLV->setColumns({QStringLiteral("Grupa produs"), QStringLiteral("id"), QStringLiteral("Cod grupa")},
                              {180, 0, 80});
    grupeProdusLV->setColumnHidden(1, true);
    grupeProdusLV->setMaximumHeight(110);
    BitBtn2 = new QPushButton(QStringLiteral("Afiseaza"), this);
    listaDBG = new platform::ui::DbGrid(this);
    listaDBG->setDataset(listaQ);
    // The grid is the delegate's parent because a Qt view does not take ownership of its delegate.
    listaDBG->setItemDelegate(new CuloareDiferenta(listaQ, listaDBG));
    BitBtn1 = new QPushButton(QStringLiteral("Genereaza lista in Excel"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);

    auto *grup = new QGroupBox(QStringLiteral("  Afiseaza Situatia pentru Facturile emise in perioada  "), this);
    auto *g = new QGridLayout(grup);
    interfata::adaugaRand(g, 0, QStringLiteral("De la data"), delaEB);
    interfata::adaugaRand(g, 0, QStringLiteral("Pana la data"), panalaEB, 2);
    interfata::adaugaRand(g, 1, QStringLiteral("La beneficiar"), beneficiarEB);
    interfata::adaugaRand(g, 2, QStringLiteral("Denumire produs"), denProdusEB);
    g->addWidget(grupeProdusLV, 0, 4, 3, 1);
    g->addWidget(BitBtn2, 2, 3);
    auto *jos = new QHBoxLayout;
    jos->addWidget(BitBtn1);
    jos->addStretch(1);
    jos->addWidget(iesireBB);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grup);
    layout->addWidget(listaDBG, 1);
    layout->addLayout(jos);

    for (QLineEdit *data : {delaEB, panalaEB}) {
        data->setReadOnly(true);
        // The lambda captures the pointer by value because it is called long after the loop
        // variable is gone.
        auto alege = [data] {
            platform::ui::showModal(calendarFM());
            data->setText(calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy")));
        };
        interfata::laClick(data, alege);
        // The typed character is cleared before the calendar opens, so a key press picks a date
        // and never enters text.
        onKeyPress(data, [alege](QChar &tasta) {
            tasta = QChar();
            alege();
        });
    }
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
}

TsituatieIncasariPeGrupeFM::~TsituatieIncasariPeGrupeFM() = default;

TsituatieIncasariPeGrupeFM *situatieIncasariPeGrupeFM()
{
    return platform::ui::instance<TsituatieIncasariPeGrupeFM>();
}

void TsituatieIncasariPeGrupeFM::FormShow()
{
    // One missing date resets both to the calendar's date; a complete period from an earlier
    // showing is kept.
    if (delaEB->text().trimmed().isEmpty() || panalaEB->text().trimmed().isEmpty()) {
        const QString azi = calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy"));
        delaEB->setText(azi);
        panalaEB->setText(azi);
    }
    utilityFM()->incarcaGrupeProduseInLista(grupeProdusLV);
    // Groups start unticked at each showing, which BitBtn2Click treats as no group filter.
    for (int r = 0; r < grupeProdusLV->itemCount(); ++r)
        grupeProdusLV->item(r)->setCheckState(0, Qt::Unchecked);
}

void TsituatieIncasariPeGrupeFM::BitBtn2Click()
{
    TutilityFM *u = utilityFM();
    // The inner query sums the goods, adding VAT where faratva is 1; the outer one shares out the
    // collections in proportion. With 595 collected on an invoice of 1190, goods of 238 get 595 *
    // 238 / 1190 = 119.00. A zero total gives NULL instead of a division by zero. COALESCE keeps
    // documents whose state is NULL, which a bare comparison with 'A' would drop.
    QString sql = QStringLiteral(
        "SELECT x.*, CASE WHEN x.totalfactura <> 0 THEN round(x.totalincasat * x.valoaremarfa / x.totalfactura, 2) END "
        "AS echivalentincasat FROM (SELECT f.codfiscal, f.denfirma, fa.nrfactura, fa.datafactura, t.v5 AS valfaratva, "
        "t.v6 AS valtva, t.total AS totalfactura, (SELECT sum(fp.valoareplatafp) FROM factura_plati fp WHERE fp.idfactura = "
        "fa.idfactura) AS totalincasat, gp.dengrupaprodus, round(sum(CASE WHEN r.faratva = 1 THEN r.pretfaratva * "
        "r.cantitate * (1 + r.cotatva / 100) ELSE r.pretfaratva * r.cantitate END), 2) AS valoaremarfa, r.cotatva, "
        "d.iddoc FROM repereaviz r JOIN doc d ON d.iddoc = r.iddoc AND d.tipdoc = 'F' AND COALESCE(d.stare, '') <> 'A' "
        "LEFT JOIN gest_nom gn ON gn.idreper = r.idreper AND gn.idgestiune = r.idgestiune "
        "LEFT JOIN grupaprodus gp ON gp.idgrupaprodus = gn.idgrupaprodus "
        "JOIN doc_factura df ON df.iddoc = d.iddoc JOIN factura fa ON fa.idfactura = df.idfactura "
        "LEFT JOIN totaluri t ON t.idfactura = fa.idfactura LEFT JOIN firma f ON f.idfirma = fa.idfirma "
        "WHERE fa.datafactura BETWEEN CAST(:pdela AS DATE) AND CAST(:ppanala AS DATE) ");
    ParametriSql p{{QStringLiteral("pdela"), u->convertesteDataPentruSql(delaEB->text().trimmed())},
                   {QStringLiteral("ppanala"), u->convertesteDataPentruSql(panalaEB->text().trimmed())}};
    if (!beneficiarEB->text().trimmed().isEmpty()) {
        sql += QStringLiteral("AND UPPER(f.denfirma) LIKE :pbeneficiar ");
        p.append({QStringLiteral("pbeneficiar"), tiparCautare(beneficiarEB->text(), false)});
    }
    if (!denProdusEB->text().trimmed().isEmpty()) {
        p.append({QStringLiteral("pdenprodus"), tiparCautare(denProdusEB->text())});
        sql += QStringLiteral("AND UPPER(r.denprodus) LIKE :pdenprodus ");
    }
    QStringList grupe;
    for (int i = 0; i < grupeProdusLV->itemCount(); ++i) {
        if (grupeProdusLV->item(i)->checkState(0) != Qt::Checked)
            continue;
        // The parameter name comes from the row number, so ticking rows 0 and 2 gives IN
        // (:pgrupa0, :pgrupa2), with the ids bound as values.
        const QString nume = QStringLiteral("pgrupa%1").arg(i);
        grupe << QLatin1Char(':') + nume;
        p.append({nume, grupeProdusLV->text(i, 1).toInt()});
    }
    // With nothing ticked the condition is left out, since an empty IN () is not valid SQL. Goods
    // without a product group then stay in the list; any ticked group excludes them.
    if (!grupe.isEmpty())
        sql += QStringLiteral("AND gn.idgrupaprodus IN (") + grupe.join(QStringLiteral(", ")) + QStringLiteral(") ");
    // fa.idfactura is grouped because the subquery for the collected sum refers to it. Ordering by
    // iddoc keeps the parts of one document together.
    sql += QStringLiteral("GROUP BY t.v5, t.v6, t.total, fa.idfactura, fa.nrfactura, fa.datafactura, f.codfiscal, "
                          "f.denfirma, r.cotatva, gp.dengrupaprodus, r.faratva, d.iddoc) x ORDER BY x.iddoc");
    listaQ->close();
    listaQ->setSql(sql);
    // The previous run may have bound names, such as pbeneficiar, that the new text no longer
    // contains.
    listaQ->clearParams();
    legaParametri(*listaQ, p);
    listaQ->open();
    listaDBG->setColumns({QStringLiteral("codfiscal"), QStringLiteral("denfirma"), QStringLiteral("nrfactura"),
                          QStringLiteral("datafactura"), QStringLiteral("valfaratva"), QStringLiteral("valtva"),
                          QStringLiteral("totalfactura"), QStringLiteral("totalincasat"), QStringLiteral("dengrupaprodus"),
                          QStringLiteral("valoaremarfa"), QStringLiteral("echivalentincasat"), QStringLiteral("cotatva")},
                         {QStringLiteral("Cod fiscal"), QStringLiteral("Firma client"), QStringLiteral("Factura"),
                          QStringLiteral("Data factura"), QStringLiteral("Valoare factura fara TVA"),
                          QStringLiteral("Valoare TVA"), QStringLiteral("Total Factura"), QStringLiteral("Total Incasat"),
                          QStringLiteral("Grupa produs"), QStringLiteral("Valoare marfa inclusiv TVA"),
                          QStringLiteral("Echivalent INCASAT"), QStringLiteral("Cota TVA %")});
}

QString TsituatieIncasariPeGrupeFM::subtitluExport() const
{
    QString s = QStringLiteral("Perioada ") + delaEB->text() + QStringLiteral(" - ") + panalaEB->text();
    if (!beneficiarEB->text().trimmed().isEmpty())
        s += QStringLiteral(" pentru firma ") + beneficiarEB->text().trimmed();
    if (!denProdusEB->text().trimmed().isEmpty())
        s += QStringLiteral(" produs ") + denProdusEB->text().trimmed();
    QStringList bifate;
    for (int i = 0; i < grupeProdusLV->itemCount(); ++i)
        if (grupeProdusLV->item(i)->checkState(0) == Qt::Checked)
            bifate << grupeProdusLV->text(i, 0);
    // All groups ticked are named by one phrase instead of a long list, and none ticked adds
    // nothing to the subtitle.
    if (bifate.size() == grupeProdusLV->itemCount())
        s += QStringLiteral(" Toate grupele de produse ");
    else if (!bifate.isEmpty())
        s += QStringLiteral(" Grupe produs :") + bifate.join(QStringLiteral(", "));
    return s;
}

void TsituatieIncasariPeGrupeFM::BitBtn1Click()
{
    office::exportaGridInExcel(listaDBG, QStringLiteral("Situatie facturi emise/incasari grupe produs"), subtitluExport());
    // The row number is taken before BitBtn2Click, which closes and reopens listaQ, and is set
    // again afterwards.
    const int rand = listaQ->recNo();
    BitBtn2Click();
    if (rand >= 0)
        listaQ->setRecNo(rand);
}
