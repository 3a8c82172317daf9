#pragma once

#include "platform/ui/form.h"

#include <functional>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTextBrowser;
class QToolButton;

namespace platform {
class Query;
}
namespace platform::ui {
class ListView;
class LookupCombo;
}

// What the daily-rate window and the group-rate window share: the user picks
// a date, a currency, a reference currency and a value (for a group of
// products too), collects such lines in a pending list and saves the list;
// the value against RON can be taken from the central bank's feed. The two
// windows differ only where the rates are kept and in small details, chosen
// by `grupe`.
class TcursValutarBaza : public platform::ui::Form
{
    Q_OBJECT

public:
    TcursValutarBaza(bool grupe, QWidget *parent);
    ~TcursValutarBaza() override;

    // The listing of stored rates, set by its module; the commands that open
    // it are shown only once it is set.
    std::function<void()> vizualizeazaCursuri;

    QLineEdit *dataEB = nullptr;
    platform::ui::LookupCombo *monedaDBLCB = nullptr;
    platform::ui::LookupCombo *referintaDBLCB = nullptr;
    platform::ui::LookupCombo *grupaCursDBLCB = nullptr; // group rates only
    QLineEdit *valoareEB = nullptr;
    QPushButton *okBB = nullptr;
    QPushButton *salvBB = nullptr;
    QPushButton *iesireBB = nullptr;
    QPushButton *BitBtn1 = nullptr; // "Vizualizeaza Cursul Valutar"
    QToolButton *Image1 = nullptr;  // takes the value from the central bank
    QLabel *Label6 = nullptr;       // warning shown after taking a value from the feed
    QTextBrowser *CppWebBrowser1 = nullptr;
    QCheckBox *acceseazaPaginaBNRCB = nullptr; // daily rates only
    platform::ui::ListView *ListView1 = nullptr; // pending lines
    platform::ui::ListView *ListView2 = nullptr; // rates of the last seven days
    QPushButton *ajutor1BB = nullptr;
    QPushButton *ajutor2BB = nullptr;
    QGroupBox *ajutor1Panel = nullptr;
    QGroupBox *ajutor2Panel = nullptr;
    QMenu *monedaPM = nullptr;
    QAction *AdaugaMonedaNoua1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Stergedinlista1 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QAction *VizualizareCursValutar1 = nullptr;
    QMenu *imaginePM = nullptr;
    QAction *DeschidepaginaBNR1 = nullptr;

    platform::Query *monedaQ = nullptr;
    platform::Query *referintaQ = nullptr;
    platform::Query *grupaQ = nullptr;

    void okBBClick();
    void salvBBClick();
    void iesireBBClick();
    void Image1Click();
    void BitBtn1Click();
    void dataEBClick();
    void valoareEBEnter();
    void valoareEBExit();
    void valoareEBKeyPress(QChar &tasta);
    void AdaugaMonedaNoua1Click();
    void Stergedinlista1Click();
    void DeschidepaginaBNR1Click();
    void acceseazaPaginaBNRCBClick();
    void ListView1Enter();
    void ListView2Enter();

    void incarcaUltimeleCursuri();
    // Loads the central bank's rate page into the embedded browser.
    void incarcaPaginaBnr();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

    // Stores a new rate, or replaces a stored one, each in a transaction of
    // its own; a failure is told to the user and passed on.
    void adaugaCurs(const QString &moneda, const QString &dataSql, double valoare, const QString &referinta,
                    const QString &idGrupa);
    void modificaCurs(const QString &moneda, const QString &dataSql, double valoare, const QString &referinta,
                      const QString &idGrupa, const QString &textValoare);

private:
    enum Coloana { ColData, ColMoneda, ColDescriere, ColValoare, ColReferinta, ColIdGrupa, ColGrupa };
    void deschideListeMonede();
    QString adresaPaginaBnr() const;

    bool m_grupe;
};
