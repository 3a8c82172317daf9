#pragma once

#include "platform/ui/form.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
}

// The VAT rates with their validity periods and default marks: added,
// deleted while unused (never the last one), closed and reopened from a date.
class TtvaNouFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TtvaNouFM(QWidget *parent = nullptr);
    ~TtvaNouFM() override;

    platform::ui::DbGrid *tvaDBG = nullptr;
    QLabel *valoareTvaLL = nullptr;
    QLineEdit *tvaEB = nullptr;
    QLineEdit *dataEB = nullptr;
    QCheckBox *implicitCB = nullptr;
    QPushButton *salvBB = nullptr;
    QPushButton *BitBtn3 = nullptr; // "IESIRE"
    QMenu *PopupMenu1 = nullptr;
    QAction *StergevaloareTVA1 = nullptr;
    QAction *AdaugaTVA1 = nullptr;
    QAction *InchidecotaTVA1 = nullptr;
    QAction *DeschidecotaTVA1 = nullptr;
    QAction *implicitDaMI = nullptr;
    QAction *implicitNuMI = nullptr;

    platform::Query *tvaQ = nullptr;

    void salvBBClick();
    void BitBtn3Click();
    void StergevaloareTVA1Click();
    void AdaugaTVA1Click();
    void InchidecotaTVA1Click();
    void DeschidecotaTVA1Click();
    void implicitDaMIClick();
    void implicitNuMIClick();
    void PopupMenu1Popup();
    void tvaEBEnter();
    void tvaEBExit();
    void tvaEBKeyPress(QChar &tasta);
    // A click or a key in the date box: the date picker.
    void dataEBClick();
    void tvaDBGEnter();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    // The date chosen in the OK/Cancel picker under that caption; "" when cancelled.
    QString alegeData(const QString &titlu);
    void actualizeazaRandCurent(const QString &sql, const QString &parametru, const QVariant &valoare);
};

TtvaNouFM *tvaNouFM();
