#pragma once

#include "platform/ui/form.h"

#include <QPointer>

// The on-screen keyboard for touch screens: a window that never takes the
// focus and types into the box that has it (or into campCurent when set).
class TtastaturaFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TtastaturaFM(QWidget *parent = nullptr);
    ~TtastaturaFM() override;

    // The box the keys go to; when empty, the box with the focus.
    QPointer<QWidget> campCurent;

    // Types one key: a character, or one of the named keys
    // ("<- Bksp", "Del ->", "S P A C E", "ENTER", "Clear", "Esc", "Home", "End").
    void apasaTasta(const QString &tasta);
};

TtastaturaFM *tastaturaFM();
