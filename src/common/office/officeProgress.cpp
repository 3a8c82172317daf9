/*
 * Turns a count of written rows into steps of a progress bar and keeps the progress window open
 * during one export. PasiProgres does the arithmetic without touching a window; ProgresExport
 * gives it the bar's width and moves the bar when it reports an advance.
 */
#include "common/office/officeProgress.h"

#include "app/progress.h"

#include <QLayout>
#include <QPalette>

namespace office {

PasiProgres::PasiProgres(int numarRanduri, int latimeBara)
    : m_ramase(numarRanduri)
    , m_maxim(latimeBara)
{
    // For 300 pixels, 1000 rows give 3 rows per step of 1 pixel, while 100 rows give 0 rows per
    // step and a step of 3 pixels.
    m_randuriPePas = latimeBara > 0 ? numarRanduri / latimeBara : 0;
    // With no rows the bar never moves; the step only keeps clear of dividing by zero.
    m_pas = (m_randuriPePas >= 1 || numarRanduri <= 0) ? 1 : latimeBara / numarRanduri;
}

bool PasiProgres::randScris()
{
    --m_ramase;
    ++m_contor;
    if (m_contor < m_randuriPePas)
        return false;
    m_contor = 0;
    m_pozitie = qMin(m_maxim, m_pozitie + m_pas);
    // At the maximum the divisor would be zero, so the last spacing is kept.
    if (m_pozitie != m_maxim)
        m_randuriPePas = m_ramase / (m_maxim - m_pozitie);
    return true;
}

namespace {

int latimeIndicator()
{
    TprogressFM *fereastra = progressFM();
    if (fereastra->layout())
        fereastra->layout()->activate();
    return fereastra->indicatorPB->width();
}

} // namespace

ProgresExport::ProgresExport(int numarRanduri)
    : m_pasi(numarRanduri, latimeIndicator())
{
    TprogressFM *fereastra = progressFM();
    BaraProgres *bara = fereastra->indicatorPB;
    bara->setBrushColor(QPalette().color(QPalette::ToolTipBase));
    bara->setSmooth(true);
    bara->setMinimum(0);
    bara->setMaximum(m_pasi.maxim());
    bara->setValue(0);
    bara->setStep(m_pasi.pas());
    fereastra->setWindowTitle(QStringLiteral("Obtine raport in Excel"));
    fereastra->show();
}

ProgresExport::~ProgresExport()
{
    inchide();
}

void ProgresExport::randScris()
{
    if (m_pasi.randScris())
        progressFM()->indicatorPB->stepIt();
}

void ProgresExport::inchide()
{
    // Makes a second call harmless, as when the destructor follows an explicit inchide().
    if (!m_deschis)
        return;
    m_deschis = false;
    progressFM()->close();
}

} // namespace office
