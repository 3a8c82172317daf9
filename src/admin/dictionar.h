#pragma once

#include "platform/ui/form.h"

class QFrame;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace platform {
class Query;
}
namespace platform::ui {
class LookupCombo;
}

// The dictionary of the captions printed in other languages: one row per
// caption of a report form, one column per language. The translations are
// typed in the grid and kept as soon as a cell is left; a language is added
// or dropped as a whole column.
class TdictionarFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TdictionarFM(QWidget *parent = nullptr);
    ~TdictionarFM() override;

    QTableWidget *DBGrid2 = nullptr;
    QLineEdit *languageEB = nullptr;
    QPushButton *salvezBB = nullptr;
    QFrame *panelSterge = nullptr;
    platform::ui::LookupCombo *delLanguageDBLCB = nullptr;
    QPushButton *stergeBB = nullptr;
    QPushButton *iesireBB = nullptr;
    platform::Query *limbiQ = nullptr;

    void salvezBBClick();
    void stergeBBClick();

    // The grid's columns after the fixed ones: "engleza", then the added languages.
    QStringList coloaneLimbi() const { return m_limbi; }

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    void incarcaTabel();
    void deschideListaLimbi();
    void scrieCelula(QTableWidgetItem *celula);

    QStringList m_limbi;
    bool m_incarcare = false;
};

TdictionarFM *dictionarFM();
