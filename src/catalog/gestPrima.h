#pragma once

#include "platform/ui/form.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
}
class ColoaneLista;

// The company's warehouses: add, change, close and reopen, block or allow
// sales through the cash register, switch the automatic sale price, delete a
// warehouse never used. Hands back the warehouse chosen or just added in
// idGestiune (0: none).
class TgestPrimaFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TgestPrimaFM(QWidget *parent = nullptr);
    ~TgestPrimaFM() override;

    // Set to 0 when shown; the opener reads it after the window closes.
    int idGestiune = 0;

    QLabel *Label1;
    QToolButton *Image1;
    QLineEdit *gnEB;
    QLineEdit *gn2EB;
    QLineEdit *ordineEB;
    QLineEdit *gnSagaEB;
    QLineEdit *gn2SagaEB;
    QLabel *Label7;
    QCheckBox *modificaCB;
    QPushButton *gnokBB;
    platform::ui::DbGrid *DBGrid1;
    QPushButton *BitBtn3;
    QMenu *PopupMenu1;
    QAction *Stergegestiuneaselectatadacanuareproduse1;
    QAction *N1;
    QAction *locatiiGestiune;
    QAction *N2;
    QAction *Incarcapretuldinnomenclator;
    QAction *NUIncarcapretuldinnomenclator;
    QAction *N3;
    QAction *InchidegestiuneaselectatanuseafiseazainlistapentrufacturareintocmireNIR1;
    QAction *Deschidegestiuneaselectata1;
    QAction *N4;
    QAction *Nupermitevanzareprincasademarcat1;
    QAction *Permitevanzareprincasademarcatlagestiuneaselectata1;

    platform::Query *gestQ;

    void gnokBBClick();
    void BitBtn3Click();
    void Image1Click();
    void preiaGestiuneaSelectata();
    void DBGrid1KeyUp();
    void DBGrid1MouseUp();
    void ordineEBKeyPress(QChar &tasta);
    bool verificaCodDenumireUnice();
    void Stergegestiuneaselectatadacanuareproduse1Click();
    void locatiiGestiuneClick();
    void IncarcapretuldinnomenclatorClick();
    void NUIncarcapretuldinnomenclatorClick();
    void InchidegestiuneaselectatanuseafiseazainlistapentrufacturareintocmireNIR1Click();
    void Deschidegestiuneaselectata1Click();
    void Nupermitevanzareprincasademarcat1Click();
    void Permitevanzareprincasademarcatlagestiuneaselectata1Click();
    void PopupMenu1Popup();
    void DBGrid1TitleClick(const QString &titlu);
    void DBGrid1Enter();

protected:
    void FormShow() override;
    void FormActivate() override;

private:
    int idGestiuneCurenta() const;
    void deschideLista();
    // One UPDATE of the current warehouse in a transaction, then the message.
    void modificaGestiuneaCurenta(const QString &sql, const QString &succes, const QString &esec, bool cuTextEroare);
    void seteazaCompletarePret(const QString &sql);

    ColoaneLista *m_coloane = nullptr;
    QString m_ordonare = QStringLiteral(" order by ordine, den");
};

TgestPrimaFM *gestPrimaFM();
