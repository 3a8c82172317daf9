#pragma once

#include "fiscal/fereastraModelCasa.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
class LookupCombo;
}

// The fiscal register set up for each computer (one cmnumarlogic row per
// address; "127.0.0.1" serves every computer).
class TcmSetareNumarLogicFM : public FereastraModelCasa
{
    Q_OBJECT

public:
    explicit TcmSetareNumarLogicFM(QWidget *parent = nullptr);
    ~TcmSetareNumarLogicFM() override;

    platform::Query *cmAsociereQ;
    platform::ui::DbGrid *DBGrid1;
    QMenu *PopupMenu1;
    QAction *Adaugamesaj1;
    QAction *Stergemesaj1;

    QWidget *panelAsociere;
    QLineEdit *ipEB;
    QLineEdit *computerNameEB;
    QComboBox *cmNumarLogicCBX;
    QComboBox *cmNumarZecimaleCBX;
    QLineEdit *caleFisierComandaEB;
    QPushButton *Button1;
    QCheckBox *residentModeCB;
    QLineEdit *printFileEB;
    QPushButton *Button2;
    QLineEdit *answerFileEB;
    QPushButton *Button3;
    QLineEdit *maxLungimeMesajPublicitarEB;
    QLineEdit *maxLungimeProdusEB;
    QCheckBox *tvadepartamentCB;
    QCheckBox *setezComunicatiaCB;
    QWidget *activaRoyalPanel;
    QLabel *seriaFiscalaLL;
    QLineEdit *seriaFiscalaEB;
    QComboBox *comCBX;
    QComboBox *vitezaCBX;
    QPlainTextEdit *Memo1;
    QGroupBox *modelDatecsGB;
    QRadioButton *mp55RB;
    QRadioButton *dp25RB;
    QRadioButton *altModelDatecsRB;
    QGroupBox *driverACLASGB;
    QRadioButton *versiunea2012RB;
    QRadioButton *versiunea2013RB;
    QPushButton *BitBtn1;
    QPushButton *iesBB;

    void cmModelDSDataChange() override;
    void cmAsociereDSDataChange();
    void Adaugamesaj1Click();
    void Stergemesaj1Click();
    void BitBtn1Click();
    void iesBBClick();
    // The file dialogs: the chosen path (empty when cancelled) goes through
    // alegeProgram/alegePrintFile/alegeAnswerFile.
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void alegeProgram(const QString &cale);
    void alegePrintFile(const QString &cale);
    void alegeAnswerFile(const QString &cale);
    // False when the operator wants to correct the path (the focus goes back).
    bool verificaCale(QLineEdit *camp);
    void residentModeCBClick();
    void setezComunicatiaCBClick();
    void dp25RBClick();
    void mp55RBClick();
    void altModelDatecsRBClick();
    void salveazaModelDatecs();

    // The command and answer files a maker's program implies: model 4 the
    // ".bon" and ".rep" files next to the program, model 5 the ".bon" file and
    // "vsuerr.log"; false for the other models.
    static bool fisiereDerivate(int idModel, const QString &program, QString &printFile, QString &answerFile);

private:
    void arataPanel(bool vizibil);
    void preincarcaPanel(int idModel);
};

TcmSetareNumarLogicFM *cmSetareNumarLogicFM();
