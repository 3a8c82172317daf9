/*
 * Draws a small window holding a text-free bar that callers advance in steps. progressFM() hands
 * out the window, and callers reach the bar through indicatorPB.
 */
#include "app/progress.h"

#include "platform/ui/instances.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QVBoxLayout>

BaraProgres::BaraProgres(QWidget *parent)
    : QProgressBar(parent)
{
    setRange(0, 1337);
    setValue(0);
    setTextVisible(false);
}

void BaraProgres::stepBy(int pas)
{
    // QProgressBar ignores a value outside its range, so the sum is capped: at 1330 of 1337, a
    // step of 10 lands on 1337 instead of leaving the bar at 1330.
    setValue(qMin(maximum(), value() + pas));
}

void BaraProgres::setSmooth(bool neted)
{
    m_neted = neted;
}

void BaraProgres::setBrushColor(const QColor &culoare)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, culoare);
    p.setColor(QPalette::Window, culoare);
    setPalette(p);
}

TprogressFM::TprogressFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("progressFM"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    indicatorPB = new BaraProgres(this);
    indicatorPB->setObjectName(QStringLiteral("indicatorPB"));
    layout->addWidget(indicatorPB);
    resize(315, 69);
    // Centring uses rect(), so it must follow resize().
    if (const QScreen *ecran = QGuiApplication::primaryScreen())
        move(ecran->availableGeometry().center() - rect().center());
}

TprogressFM::~TprogressFM() = default;

TprogressFM *progressFM()
{
    return platform::ui::instance<TprogressFM>();
}
