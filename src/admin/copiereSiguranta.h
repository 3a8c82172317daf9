#pragma once

#include "admin/bazaDateFirma.h"
#include "platform/ui/form.h"

class QLineEdit;
class QPushButton;

// Backup of a company database to a file (pg_dump, plain SQL) and restore of
// such a file into a new database (psql). Both run the PostgreSQL programs
// with an argument list, the password handed to them through their
// environment only. Return false with the reason.
bool salveazaBazaDate(const ContServerBazeDate &server, const QString &baza, const QString &fisier,
                      QString *eroare);
// The new database must not exist; on any failure it is dropped again.
bool restaureazaBazaDate(const ContServerBazeDate &server, const QString &fisier, const QString &bazaNoua,
                         QString *eroare);

// The connection of the logged-in user: server and port of the company's
// data source, the user's own name, and the password he typed again (empty:
// the PostgreSQL password file is used).
ContServerBazeDate contServerConectat(const QString &parola);
// The database of the company's data source.
QString bazaDateConectata();

// "Salvare baza de date": the company database saved to a file, or a saved
// file restored into a new database. For an administrator only.
class TcopiereSigurantaFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TcopiereSigurantaFM(QWidget *parent = nullptr);
    ~TcopiereSigurantaFM() override;

    void alegeFisierSalvareBBClick();
    void salveazaBBClick();
    void alegeFisierRestaurareBBClick();
    void restaureazaBBClick();
    void inchideBBClick();

    // The user's password, asked again for the PostgreSQL programs.
    QLineEdit *parolaEB = nullptr;
    QLineEdit *fisierSalvareEB = nullptr;
    QPushButton *alegeFisierSalvareBB = nullptr;
    QPushButton *salveazaBB = nullptr;
    QLineEdit *fisierRestaurareEB = nullptr;
    QPushButton *alegeFisierRestaurareBB = nullptr;
    QLineEdit *bazaNouaEB = nullptr;
    QPushButton *restaureazaBB = nullptr;
    QPushButton *inchideBB = nullptr;

protected:
    void FormShow() override;
    void FormActivate() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    bool verificaAdministrator();
};

TcopiereSigurantaFM *copiereSigurantaFM();
