#pragma once

#include "platform/ui/form.h"

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
}

// The cash desks of the company: added, renamed, hidden and deleted while no
// daily takings name them.
class TprelCasieriiFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TprelCasieriiFM(QWidget *parent = nullptr);
    ~TprelCasieriiFM() override;

    // The cash desk of the current row when the window was left with "IESIRE".
    int idCasierieAleasa = 0;

    platform::ui::DbGrid *DBGrid1 = nullptr;
    QLineEdit *gn2EB = nullptr;
    QCheckBox *modificaCB = nullptr;
    QPushButton *gnokBB = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Nuafisacasieriaselectata1 = nullptr;
    QAction *Afiseazacasieriaselectatainchisainprezent1 = nullptr;
    QAction *Stergecasieriaselectatadacanuareproduse1 = nullptr;
    platform::Query *casierieQ = nullptr;

    void gnokBBClick();
    void BitBtn3Click();
    void Stergecasieriaselectatadacanuareproduse1Click();
    void Nuafisacasieriaselectata1Click();
    void Afiseazacasieriaselectatainchisainprezent1Click();
    void PopupMenu1Popup();
    void DBGrid1TitleClick(int coloana);
    void DBGrid1DrawColumnCell(int rand, QFont &font, QColor &culoareText);
    // True when no cash desk's name contains the typed one.
    bool verificaCasierieNoua();
    void preiaCasieriaSelectata();

protected:
    void FormShow() override;

private:
    void deschideLista(const QString &ordine);
    void schimbaInchis(bool inchis);
    QString m_ordine = QStringLiteral("dencasierie");
};

TprelCasieriiFM *prelCasieriiFM();
