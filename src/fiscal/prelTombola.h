#pragma once

#include "platform/ui/form.h"

#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
class LookupCombo;
}

// Raffles: a sale worth at least a value, within a period, earns a prize
// product at a discount. Defines, opens, closes and deletes the raffles and
// keeps the products each one gives from a warehouse.
class TprelTombolaFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TprelTombolaFM(QWidget *parent = nullptr);
    ~TprelTombolaFM() override;

    QLineEdit *valoareEB;
    QLineEdit *discounttombolaEB;
    QLineEdit *dataStartEB;
    QLineEdit *dataFinalEB;
    QPushButton *seteazaBB;
    platform::ui::DbGrid *tombolaDBG;
    QMenu *tombolaPM;
    QAction *Deschidetombolaselectataincepandcudata1;
    QAction *Inchidetombolaselectataincepandcudata1;
    QAction *Stergetombolaselectata1;
    QRadioButton *denRB;
    QRadioButton *codRB;
    QLineEdit *denMatEB;
    QPushButton *cautaBB;
    platform::ui::LookupCombo *denGestDBLCB;
    platform::ui::DbGrid *produseDBG;
    QLabel *denProdusSelectatLL;
    QMenu *produsePM;
    QAction *Adaugaprodusulselectatintombola1;
    QAction *adaugaproduseleselectatedinlistaintombola1;
    QAction *Adaugatoateproduseledinlistaintombola1;
    QCheckBox *doarTombolaSelectataCB;
    QCheckBox *doarProduseFiltrateCB;
    QPushButton *BitBtn2;
    platform::ui::DbGrid *repereTombolaDBG;
    QMenu *repereTombolaPM;
    QAction *Scoateprodusulselectatdintombola1;
    QAction *Excludeproduseleselectatadintombola1;
    QAction *Excludetoateproduseledintombolaselectata1;

    platform::Query *denGestQ;
    platform::Query *tombolaQ;
    platform::Query *produseQ;
    platform::Query *repereTombolaQ;

    void seteazaBBClick();
    void cautaBBClick();
    void incarcaProduseTombola();
    void Deschidetombolaselectataincepandcudata1Click();
    void Inchidetombolaselectataincepandcudata1Click();
    void Stergetombolaselectata1Click();
    void Adaugaprodusulselectatintombola1Click();
    void adaugaproduseleselectatedinlistaintombola1Click();
    void Adaugatoateproduseledinlistaintombola1Click();
    void Scoateprodusulselectatdintombola1Click();
    void Excludeproduseleselectatadintombola1Click();
    void Excludetoateproduseledintombolaselectata1Click();
    void BitBtn2Click();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    void schimbaTombola(bool deschide);
    int idTombolaCurenta() const;
    // Inserts the current product row into the current raffle (throws DbError).
    void adaugaProdusCurent();
    // Every row of `lista` (only the selected ones when `doarSelectate`), each
    // in its own transaction; a failed row is rolled back and skipped.
    void parcurge(platform::Query *lista, platform::ui::DbGrid *grila, bool doarSelectate,
                  const std::function<void()> &pas);
};

TprelTombolaFM *prelTombolaFM();
