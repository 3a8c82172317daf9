/*
 * Prints several products per band by stepping through the query itself. The report asks needData
 * whether another band follows, which moves m_rand on by the number of slots; the band's
 * beforePrint then copies one row into each slot.
 */
#include "catalog/rapEtichetaSloturi.h"

#include "app/principal.h"
#include "platform/db/query.h"
#include "platform/report/expression.h"

using namespace platform::report;

TrapEtichetaSloturiFM::TrapEtichetaSloturiFM(const QString &nume, double inaltimeBanda)
    : ReportForm(nume)
{
    raport->units = Unit::Pixels;
    raport->page.setPaper(PaperSize::A4);
    raport->previewSettings.zoom = PreviewZoom::PageWidth;
    Query1 = new platform::Query(principalFM()->facturareDB, this);
    Query1->setObjectName(QStringLiteral("Query1"));
    raport->addDataSet(Query1);
    QRBand1 = raport->addBand(QStringLiteral("QRBand1"), BandKind::Detail, inaltimeBanda);

    // Every generation (the preview's, then the printer's) starts at the first row.
    raport->beforePrint = [this](Report &, bool &) { m_inceput = true; };
    // With 3 slots and 7 rows m_rand goes 0, 3, 6 and then 9, which ends the report. A derived
    // class must append at least one slot, or m_rand would never advance.
    raport->needData = [this](Report &, bool &maiSunt) {
        if (m_inceput) {
            m_inceput = false;
            m_rand = 0;
        } else {
            m_rand += int(sloturi.size());
        }
        maiSunt = Query1->isActive() && m_rand < Query1->recordCount();
    };
    QRBand1->beforePrint = [this](Band &, bool &) { completeazaSloturi(); };
}

void TrapEtichetaSloturiFM::completeazaSloturi()
{
    // Rows count from 0. For 7 rows the band at 6 shows row 6 in all three slots; an empty query
    // gives -1 and leaves the captions alone.
    const int ultimul = Query1->recordCount() - 1;
    for (int k = 0; k < sloturi.size(); ++k) {
        const int rand = std::min(m_rand + k, ultimul);
        if (rand < 0)
            break;
        Query1->setRecNo(rand);
        sloturi[k].denumire->caption = Query1->field(QStringLiteral("denreper_ro")).asString();
        const platform::Field pret = Query1->field(QStringLiteral("pretcutva"));
        // A NULL price leaves the box blank instead of printing 0.00.
        sloturi[k].pret->caption = pret.isNull() ? QString() : formatNumber(pret.asFloat(), QStringLiteral("###########0.00"));
    }
}
