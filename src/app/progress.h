#pragma once

#include "platform/ui/form.h"

#include <QProgressBar>

// The progress bar of the progress window, with the stepping its callers use.
class BaraProgres : public QProgressBar
{
    Q_OBJECT

public:
    explicit BaraProgres(QWidget *parent = nullptr);

    int step() const { return m_pas; }
    void setStep(int pas) { m_pas = pas; }
    // Advances by the step, or by `pas`; the bar stops at its maximum.
    void stepIt() { stepBy(m_pas); }
    void stepBy(int pas);
    // Smooth drawing has no blocks; the colour is the bar's background.
    void setSmooth(bool neted);
    bool smooth() const { return m_neted; }
    void setBrushColor(const QColor &culoare);

private:
    int m_pas = 1;
    bool m_neted = true;
};

// The shared progress window: shown without modality by long operations,
// which drive its bar and close it when done.
class TprogressFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TprogressFM(QWidget *parent = nullptr);
    ~TprogressFM() override;

    BaraProgres *indicatorPB = nullptr;
};

TprogressFM *progressFM();
