#pragma once

#include "platform/ui/form.h"

#include <QColor>

class QAction;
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
}

// "STATUS documente": the names of the stages a document goes through. A
// status some document has reached is never deleted, only closed, so that
// the lists stop offering it while the histories keep it. Callers show the
// window and reopen their own status lists afterwards.
class TprelStatusFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TprelStatusFM(QWidget *parent = nullptr);
    ~TprelStatusFM() override;

    // The colour as stored in status.culoarefont: one of the twenty standard
    // names, or "0x" and eight hex digits of the value whose lowest byte is
    // red. Reading accepts the names in any case and numbers in decimal or
    // in hex after "0x" or "$"; a text that is no colour gives an invalid one.
    static QString textCuloare(const QColor &culoare);
    static QColor culoareDinText(const QString &text);

    platform::Query *statusQ = nullptr;
    platform::ui::DbGrid *DBGrid1 = nullptr;
    QLineEdit *statusEB = nullptr;
    QLabel *culoareLL = nullptr;
    QLineEdit *ordineEB = nullptr;
    QRadioButton *adaugaRB = nullptr;
    QRadioButton *modificaRB = nullptr;
    QPushButton *adaugaBB = nullptr;
    QPushButton *iesireBB = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *nuAfisaMI = nullptr;
    QAction *afiseazaMI = nullptr;

    // The colour shown by the label and the one last confirmed in the dialog.
    QColor culoareAleasa = Qt::black;
    QColor culoareDialog = Qt::black;

    void incarcaStatusSelectat();
    void adaugaBBClick();
    void culoareLLClick();
    void PopupMenu1Popup();
    void nuAfisaMIClick();
    void afiseazaMIClick();
    void seteazaActiva(int valoare);

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    void deschideLista();
    void arataCuloare();
    int idStatusCurent() const;
    QString ultimaDenumire;
};

TprelStatusFM *prelStatusFM();
