#pragma once

#include "platform/ui/form.h"

class QAction;
class QCheckBox;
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

// Which scale each computer has and how it is read: directly on a serial
// port, or through the scale maker's program and its answer file. Every
// save adds a row; the point of sale takes its computer's row.
class TsetariCantarFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TsetariCantarFM(QWidget *parent = nullptr);
    ~TsetariCantarFM() override;

    platform::ui::LookupCombo *cantarDBLCB;
    platform::ui::DbGrid *DBGrid1;
    QMenu *PopupMenu1;
    QAction *asociazaNou1;
    QAction *testeaza1;
    QAction *Stergeasociere1;
    QWidget *asociazaPanel;
    QLineEdit *ipEB;
    QLineEdit *computerNameEB;
    QComboBox *comCB;
    QLineEdit *cantarserialEB;
    QLineEdit *cantarumEB;
    QLineEdit *separatorzecimalEB;
    QLineEdit *cantarcalefisiercomandaEB;
    QPushButton *Button1;
    QLineEdit *cantarcalefisierraspunsEB;
    QPushButton *Button2;
    QCheckBox *cantarCoenectatDirectCB;
    QLineEdit *linieCantitateEB;
    QLineEdit *lungimeCaractereUMEB;
    QCheckBox *rezidentCB;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;
    QPushButton *BitBtn3;
    QLabel *mesajSetariDiverse142LL;
    QPushButton *Image2;
    QPushButton *Image3;
    QPushButton *iesireBB;

    platform::Query *cantarQ;
    platform::Query *cmAsociereQ;

    void BitBtn1Click();
    void Stergeasociere1Click();
    void Button1Click();
    void Button2Click();
    void testeazaClick();
    void Image2Click();
    void Image3Click();
    void cantarDSDataChange();

    // The answer file the maker's program writes beside itself: the program's
    // path up to its first "." followed by "txt".
    static QString caleRaspunsDinProgram(const QString &program);

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;
};

TsetariCantarFM *setariCantarFM();
