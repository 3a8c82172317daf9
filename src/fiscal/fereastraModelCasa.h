#pragma once

#include "platform/ui/form.h"

namespace platform {
class Query;
}
namespace platform::ui {
class LookupCombo;
}

// A window over what one register model keeps: the model is chosen at the
// top (the list of models opens with the window, its first model chosen) and
// the model's rows below are read again whenever another model is chosen.
class FereastraModelCasa : public platform::ui::Form
{
public:
    explicit FereastraModelCasa(QWidget *parent);

    platform::Query *cmModelQ;
    platform::ui::LookupCombo *cmModelDBLCB;

    // The model chosen at the top; 0 when the list is empty.
    int modelAles() const;
    // Opens the models' list and reads the chosen model's rows, or closes both.
    void activeazaInterogari(bool activ);
    // Reads the chosen model's rows.
    virtual void cmModelDSDataChange() = 0;

protected:
    // The query of the model's rows; closed with the window.
    platform::Query *m_randuriModel = nullptr;

    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    bool m_incarcare = false;
};
