#pragma once

#include "platform/ui/form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
}

// "Genereaza Declaratia 394 ": the declarant, the period and the kinds of
// documents of the informative statement of domestic deliveries and
// acquisitions; the documents of the period gathered into two temporary
// tables and written as the XML declaration, the older text file and two
// spreadsheets.
class Tdeclaratia394FM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit Tdeclaratia394FM(QWidget *parent = nullptr);
    ~Tdeclaratia394FM() override;

    QLineEdit *dataInceputEB = nullptr;
    QLineEdit *dataFinalEB = nullptr;
    QLineEdit *lunaEB = nullptr;
    QLineEdit *anulEB = nullptr;
    QCheckBox *facturiEmiseCB = nullptr;
    QCheckBox *bonuriFiscaleEmiseCB = nullptr;
    QCheckBox *facturiIntrateCB = nullptr;
    QWidget *panelIntrari = nullptr;
    QCheckBox *cuNirCB = nullptr;
    QCheckBox *alteleCB = nullptr;
    QCheckBox *bonuriFiscalePrimiteCB = nullptr;
    QCheckBox *inclusivNeplatitoareTVACB = nullptr;
    QLineEdit *cifPEB = nullptr;
    QLineEdit *denPEB = nullptr;
    QLineEdit *adresaPEB = nullptr;
    QLineEdit *telPEB = nullptr;
    QLineEdit *faxPEB = nullptr;
    QLineEdit *emailPEB = nullptr;
    QLineEdit *codCAENEB = nullptr;
    QRadioButton *lunarRB = nullptr;
    QRadioButton *trimestrialRB = nullptr;
    QRadioButton *semestrialRB = nullptr;
    QRadioButton *anualRB = nullptr;
    QCheckBox *sistemTVACB = nullptr;
    QRadioButton *operatiuniDARB = nullptr;
    QRadioButton *operatiuniNURB = nullptr;
    QLineEdit *cifREB = nullptr;
    QLineEdit *denREB = nullptr;
    QLineEdit *functieREB = nullptr;
    QLineEdit *adresaREB = nullptr;
    QLineEdit *telREB = nullptr;
    QLineEdit *emailREB = nullptr;
    QRadioButton *pfRB = nullptr;
    QRadioButton *pjRB = nullptr;
    QLineEdit *numeREB = nullptr;
    QLineEdit *prenumeREB = nullptr;
    QLineEdit *cifIEB = nullptr;
    QLineEdit *functieIEB = nullptr;
    QLineEdit *caleFisierEB = nullptr;
    QLabel *caleFisierLL = nullptr;
    QPushButton *exportXMLBB = nullptr;
    QPushButton *exportBB = nullptr;
    QPushButton *excelBB = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *iesireBB = nullptr;
    QPushButton *Image1 = nullptr;
    platform::ui::DbGrid *DBGrid1 = nullptr;
    platform::Query *listaQ = nullptr;

    bool creeazaTabelaDeclaratie();
    bool incarcaTabelaDeclaratie();
    bool creeazaTabelaDocumente();
    bool incarcaTabelaDocumente();
    // Drop, create and fill one of the two tables; false when a step failed.
    bool refaTabelaDeclaratie();
    bool refaTabelaDocumente();

    void exportXMLBBClick();
    void exportBBClick();
    void excelBBClick();
    void BitBtn1Click();
    void caleFisierEBClick();
    void caleFisierEBExit();
    void lunaEBChange();
    void facturiIntrateCBClick();

    // Text of the last XML declaration written.
    QString ultimulXml;

protected:
    void FormShow() override;

private:
    QString selectiiDeclaratie() const;
    QString selectiiDocumente() const;
    bool verificaComune(bool cuCale, const QString &mesajOptiune);
};

Tdeclaratia394FM *declaratia394FM();
