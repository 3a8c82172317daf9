#pragma once

#include "platform/ui/form.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

// Rewrites the observations of a saved goods-received note while the note is
// inside the correction interval (option 16).
class TcorectieNIRObsFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TcorectieNIRObsFM(QWidget *parent = nullptr);

    int iddoc = 0; // the note; set by the opener, 0 once the window closes

    QLabel *numarLL = nullptr;
    QLabel *dataLL = nullptr;
    QLabel *gestiuneaLL = nullptr;
    QPlainTextEdit *obsMM = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

    void incarcaDateNir(int idDoc);
    bool esteNirInIntervalCorectie(int idDoc);
    void salveazaObservatii();
    void BitBtn1Click();

protected:
    void FormShow() override;
    void FormActivate() override;
    void FormClose(platform::ui::CloseAction &action) override;
};

TcorectieNIRObsFM *corectieNIRObsFM();
