#pragma once

#include "platform/ui/form.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace platform {
class Query;
}
namespace platform::ui {
class ListView;
class LookupCombo;
}

// The users of the company (database roles) for an administrator: a user is
// created with its password, right level (0 administrator, 1 operator,
// 2 restricted operator) and employee, changed or removed; and the rights of
// a user: windows (also granted to a whole level), document series,
// warehouses, warehouse stocks, option exceptions and the working-date limit.
// Only a user of right level 0 works in this window.
class TutilizatoriFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TutilizatoriFM(QWidget *parent = nullptr);
    ~TutilizatoriFM() override;

    // --- Users (utilizatori.cpp) ---
    void incarcaUtilizatori();
    // Shows the user of that row of utilizatoriLV with his rights.
    void selecteazaUtilizator(int rand);
    // Empties the boxes for a new user.
    void adaugaBBClick();
    // Creates the new user, or saves the level, employee and (when typed)
    // the password of the selected one.
    void salveazaBBClick();
    void stergeBBClick();
    void inchideBBClick();

    // --- Rights of the selected user (utilizatoriDrepturi.cpp) ---
    void incarcaDrepturi();
    // The window grants of the holder chosen in titularFerestreCB.
    void incarcaFerestre();
    void salveazaDrepturiBBClick();

    platform::ui::ListView *utilizatoriLV = nullptr;
    QLineEdit *utilizatorEB = nullptr;
    QLineEdit *parolaEB = nullptr;
    QLineEdit *confirmareParolaEB = nullptr;
    QComboBox *nivelCB = nullptr;          // index = right level
    platform::ui::LookupCombo *angajatLCB = nullptr;
    QPushButton *adaugaBB = nullptr;
    QPushButton *salveazaBB = nullptr;
    QPushButton *stergeBB = nullptr;
    QPushButton *inchideBB = nullptr;

    QTabWidget *drepturiPC = nullptr;
    // Window grants of: 0 the selected user, 1 + N every user of level N.
    QComboBox *titularFerestreCB = nullptr;
    platform::ui::ListView *ferestreLV = nullptr;
    platform::ui::ListView *seriiLV = nullptr;
    platform::ui::ListView *gestiuniLV = nullptr;
    platform::ui::ListView *gestiuniStocLV = nullptr;
    platform::ui::ListView *optiuniLV = nullptr;
    QLineEdit *dataLimitaEB = nullptr;
    QLineEdit *nrZileEB = nullptr;
    QPushButton *salveazaDrepturiBB = nullptr;

    platform::Query *angajatQ = nullptr;

    // The user shown; empty while a new one is typed.
    QString utilizatorSelectat;

    // Hidden columns that carry the key of each rights row.
    static constexpr int kColoanaCheie = 1;

protected:
    void FormShow() override;
    void FormActivate() override;

private:
    // True for an administrator; tells the others and closes the window.
    bool verificaAdministrator();
    void construiesteDrepturi();
    bool creeazaUtilizator(const QString &nume, int nivel, const QVariant &idAng);
    bool modificaUtilizator(const QString &nume, int nivel, const QVariant &idAng);
    void golesteDrepturi();
};

TutilizatoriFM *utilizatoriFM();
