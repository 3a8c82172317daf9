#pragma once

#include "platform/ui/form.h"

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
class ListView;
}

// Gives partners a sales agent (an employee): the partners without one are
// ticked and saved with the agent chosen; the associations are listed,
// filtered, exported and deleted.
class TasociereFirmaAgentFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TasociereFirmaAgentFM(QWidget *parent = nullptr);
    ~TasociereFirmaAgentFM() override;

    QLineEdit *cautaFirmaEB = nullptr;
    platform::ui::ListView *listaFirmaLV = nullptr;
    platform::ui::ListView *listaAgentiLV = nullptr;
    QPushButton *BitBtn1 = nullptr; // "SALVEAZA ASOCIEREA"
    QLineEdit *agentEB = nullptr;
    QLineEdit *firmaEB = nullptr;
    platform::ui::DbGrid *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Stergeasociereaselectata1 = nullptr;
    QPushButton *BitBtn4 = nullptr; // "Exporta lista in fisier EXCEL"
    QPushButton *iesireBB = nullptr;
    platform::Query *asocieriQ = nullptr;

    void afiseazaFirmeFaraAgent();
    void afiseazaAgenti();
    void cautaFirmaEBChange();
    void BitBtn1Click();
    void agentEBChange();
    void firmaEBChange();
    void Stergeasociereaselectata1Click();
    void BitBtn4Click();
    void iesireBBClick();

protected:
    void FormShow() override;

private:
    void filtreazaAsocieri(const QString &agent, const QString &firma);
};

TasociereFirmaAgentFM *asociereFirmaAgentFM();
