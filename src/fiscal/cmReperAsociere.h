/*
 * Declares a Qt form that holds its queries, lookup combos, filters and product grid as plain
 * public members, so code outside the class can reach them directly. The platform form drives it
 * through the FormShow, FormActivate and FormClose overrides, while the click and refresh methods
 * act on the shared widgets and queries.
 */
#pragma once

#include "platform/ui/form.h"

// Forward declarations are enough here because the class holds these types only through pointers;
// code that uses the members needs the full headers.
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
class ListView;
class LookupCombo;
}

// Gives catalogue products their register department (for every warehouse or
// one) and their register group on a model.
class TcmReperAsociereFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TcmReperAsociereFM(QWidget *parent = nullptr);
    ~TcmReperAsociereFM() override;

    // The pointers from here on have no initializer, so they hold no usable value until the
    // constructor assigns them.
    platform::Query *cmModelQ;
    platform::Query *departamentQ;
    platform::Query *grupaQ;
    platform::Query *gestiuneaQ;
    platform::Query *produseQ;
    platform::ui::LookupCombo *cmModelDBLCB;
    platform::ui::LookupCombo *departamentDBLCB;
    QLabel *departamentLL;
    platform::ui::LookupCombo *grupaDBLCB;
    QLabel *grupaLL;
    platform::ui::LookupCombo *gestiuneaDBLCB;
    QCheckBox *toateGestiunileCB;
    QRadioButton *departamentRB;
    QRadioButton *grupaRB;
    QLineEdit *denProdusEB;
    QCheckBox *CheckBox1;
    platform::ui::ListView *ListView1;
    QPushButton *BitBtn3;
    QPushButton *BitBtn1;
    QRadioButton *afiseazaToateRB;
    QRadioButton *afiseazaSelectataRB;
    QCheckBox *doarDinDepartamentSelectatCB;
    QCheckBox *doarDinGrupaSelectatCB;
    QLineEdit *produseEB;
    QPushButton *BitBtn2;
    platform::ui::DbGrid *produseDBG;
    QMenu *PopupMenu1;
    QAction *doarlaprodusulselectat2;
    QAction *Latoateprodusele2;
    QAction *Stergeasociereaselectata1;
    QAction *StergeTOATEasocierile1;
    QPushButton *iesBB;
    QString frazaProduse;

    void cmModelDSDataChange();
    void afiseazaAsocieri();
    void afiseazaProduseNeasociate();
    void actualizeazaTextSalvare();
    void BitBtn1Click();
    void asociazaGrupa(bool toate);
    void Stergeasociereaselectata1Click();
    void StergeTOATEasocierile1Click();
    void definesteDepartament();
    void definesteGrupa();

protected:
    void FormShow() override;
    void FormActivate() override;
    // The action comes in by reference, so the override can change what closing does.
    void FormClose(platform::ui::CloseAction &action) override;

private:
    QString ales(platform::ui::LookupCombo *combo, platform::Query *lista, const QString &camp) const;
    int idModel() const;
    void golesteLista();
    // Initialized here, so it is already false while the constructor body runs.
    bool m_incarcare = false;
};

TcmReperAsociereFM *cmReperAsociereFM();
