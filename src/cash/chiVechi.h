/*
 * Declares a receipts window as one form class plus a free accessor function that returns a
 * pointer to it. Widgets, menu actions and the query are public pointers, so code outside the
 * class can reach them directly. The click handlers are public too, while the helpers that open
 * the list, read it again and fetch values from it are private.
 */
#pragma once

#include "platform/ui/form.h"

// Forward declarations are enough because the class only holds pointers to these types. Code that
// calls into them has to include their full headers.
class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QWidget;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
}

// "Lista Chitante Emise": the issued receipts of a period or of a number,
// with what may still be done to one: cancel, delete (the series stepping
// back when it held the last number), date and explanation corrections, the
// two print switches, printing one or all, and the list export.
class TchiVechiFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TchiVechiFM(QWidget *parent = nullptr);
    ~TchiVechiFM() override;

    bool printareInSerie = false;

    // Each pointer from here to chiVechiQ starts as null and stays so until it is assigned, so
    // none may be dereferenced before that.
    QLineEdit *delaEB = nullptr;
    QLineEdit *panalaEB = nullptr;
    QLineEdit *beneficiarEB = nullptr;
    QLineEdit *usernameEB = nullptr;
    QLineEdit *agentEB = nullptr;
    QPushButton *afiseazaBB = nullptr;
    QLineEdit *nrChitantaEB = nullptr;
    QPushButton *okBB = nullptr;
    QCheckBox *tiparesteDateSuplimentareCB = nullptr;
    QCheckBox *faraStampilaCB = nullptr;
    platform::ui::DbGrid *DBGrid1 = nullptr;
    QPushButton *BitBtn4 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *vizualizBB = nullptr;
    QPushButton *printeazaInSerieBB = nullptr;
    QPushButton *iesireBB = nullptr;
    QWidget *panelReprezinta = nullptr;
    QLineEdit *reprezintaEB = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *AnuleazaChitantaselectata1 = nullptr;
    QAction *AfiseazaNrRegComCUIbeneficiarpechitanta1 = nullptr;
    QAction *AfiseazaechivalentRON1 = nullptr;
    QAction *CorecteazaDATAdeintocmireachitantei1 = nullptr;
    QAction *Corecteazaexplicatiilachitantaselectatacereprezinta1 = nullptr;
    QAction *StergeChitantaselectata1 = nullptr;
    QAction *iparestechitantalaIMPRIMANTAMOBILA1 = nullptr;
    platform::Query *chiVechiQ = nullptr;

    // These handlers are not in a slots section, so string-based SLOT() connections would not find
    // them; connect through a member pointer or a lambda.
    void afiseazaBBClick();
    void okBBClick();
    void AnuleazaChitantaselectata1Click();
    void StergeChitantaselectata1Click();
    void CorecteazaDATAdeintocmireachitantei1Click();
    void Corecteazaexplicatiilachitantaselectatacereprezinta1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void AfiseazaNrRegComCUIbeneficiarpechitanta1Click();
    void AfiseazaechivalentRON1Click();
    void iparestechitantalaIMPRIMANTAMOBILA1Click();
    void vizualizBBClick();
    void printeazaInSerieBBClick();
    void BitBtn4Click();
    void BitBtn1Click();
    void chiVechiDSDataChange();

protected:
    void FormShow() override;
    void FormActivate() override;

private:
    // Values travel as name and value pairs beside the SQL text, so they need not be spliced into
    // it.
    void deschideLista(const QString &sql, const QList<QPair<QString, QVariant>> &parametri);
    void recitesteLista(int idDoc);
    int idDocCurent() const;
    QString campCurent(const QString &nume) const;
};

TchiVechiFM *chiVechiFM();
