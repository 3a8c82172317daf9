#pragma once

#include "fiscal/fereastraModelCasa.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QWidget;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
class LookupCombo;
}

// The code tables a register model keeps (departments, groups, payment modes,
// VAT groups, service departments, advertising lines): every window lists the
// codes of the model chosen at its top, adds one through a panel and deletes
// the selected one.
class TcmSetareCoduriFM : public FereastraModelCasa
{
    Q_OBJECT

public:
    explicit TcmSetareCoduriFM(QWidget *parent = nullptr);
    ~TcmSetareCoduriFM() override;

    platform::Query *codQ; // the model's codes
    platform::ui::DbGrid *DBGrid1;
    QMenu *PopupMenu1;
    QAction *Adaugamesaj1;
    QAction *Stergemesaj1;
    QWidget *panel;
    QLabel *titluPanelLL;
    QPushButton *BitBtn1;
    QPushButton *iesBB;
    QLabel *atentieLL;

    void cmModelDSDataChange() override;
    virtual void Adaugamesaj1Click();
    virtual void Stergemesaj1Click() = 0;
    virtual void BitBtn1Click() = 0;

protected:
    // Builds the list: SQL with :pidcmmodel, its columns and titles.
    void seteazaLista(const QString &sql, const QStringList &campuri, const QStringList &titluri);
    // Runs a statement with the chosen model as :pidcmmodel and the values given.
    void executa(const QString &sql, const QVariantMap &valori);
    void reincarca();
    // A warning with the focus back on the field.
    static void refuza(QWidget *camp, const QString &text);
    QWidget *adaugaCamp(const QString &eticheta, QWidget *camp);
};

// Departments and groups: a number inside one of the model's ranges and a name.
class TcmSetareDepartamenteFM : public TcmSetareCoduriFM
{
    Q_OBJECT

public:
    explicit TcmSetareDepartamenteFM(QWidget *parent = nullptr, bool grupe = false);
    QLineEdit *nrdepartamentEB;
    QLineEdit *dendepartamentEB;
    void Adaugamesaj1Click() override;
    void Stergemesaj1Click() override;
    void BitBtn1Click() override;
    bool verificaLimiteNumar(int numar);

private:
    bool m_grupe;
};

class TcmSetareGrupaFM : public TcmSetareDepartamenteFM
{
    Q_OBJECT

public:
    explicit TcmSetareGrupaFM(QWidget *parent = nullptr)
        : TcmSetareDepartamenteFM(parent, true)
    {
    }
};

class TcmSetareModPlataFM : public TcmSetareCoduriFM
{
    Q_OBJECT

public:
    explicit TcmSetareModPlataFM(QWidget *parent = nullptr);
    QLineEdit *nrgrupaEB;
    QComboBox *dengrupaCB;
    void Adaugamesaj1Click() override;
    void Stergemesaj1Click() override;
    void BitBtn1Click() override;
};

class TcmSetareGrupaTVAFM : public TcmSetareCoduriFM
{
    Q_OBJECT

public:
    explicit TcmSetareGrupaTVAFM(QWidget *parent = nullptr);
    platform::Query *cotaTVANeutilizataQ;
    platform::ui::LookupCombo *cotaTVANeutilizataDBLCB;
    void Adaugamesaj1Click() override;
    void Stergemesaj1Click() override;
    void BitBtn1Click() override;
};

class TcmSetareDepartamenteServiceFM : public TcmSetareCoduriFM
{
    Q_OBJECT

public:
    explicit TcmSetareDepartamenteServiceFM(QWidget *parent = nullptr);
    QLineEdit *nrdepartamentEB;
    QLineEdit *dendepartamentEB;
    QComboBox *ComboBox1;
    void Adaugamesaj1Click() override;
    void Stergemesaj1Click() override;
    void BitBtn1Click() override;
};

class TcmSetareMesajPublicitarFM : public TcmSetareCoduriFM
{
    Q_OBJECT

public:
    explicit TcmSetareMesajPublicitarFM(QWidget *parent = nullptr);
    QLineEdit *mesajEB;
    void Adaugamesaj1Click() override;
    void Stergemesaj1Click() override;
    void BitBtn1Click() override;
};

TcmSetareDepartamenteFM *cmSetareDepartamenteFM();
TcmSetareGrupaFM *cmSetareGrupaFM();
TcmSetareModPlataFM *cmSetareModPlataFM();
TcmSetareGrupaTVAFM *cmSetareGrupaTVAFM();
TcmSetareDepartamenteServiceFM *cmSetareDepartamenteServiceFM();
TcmSetareMesajPublicitarFM *cmSetareMesajPublicitarFM();
