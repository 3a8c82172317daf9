#pragma once

#include "platform/db/database.h"
#include "platform/ui/form.h"

#include <QStringList>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace platform::ui {
class ListView;
}

// Copies the rows of tables of one database into the same tables of another:
// the destination's rows are replaced, the columns both tables have are
// copied by name and the destination's key sequences are moved past the keys
// copied. All in one transaction of the destination: on any error nothing is
// changed and platform::DbError is raised. Returns the number of rows copied.
int transferaTabele(platform::Database &sursa, platform::Database &destinatie, const QStringList &tabele);

// The tables of the database's public schema.
QStringList tabeleBazaDate(platform::Database &bd);

// The transfer of tables between the company's database and a second data
// source. For an administrator only.
class TtransferTabeleFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TtransferTabeleFM(QWidget *parent = nullptr);
    ~TtransferTabeleFM() override;

    // Opens the second data source with the user and password typed.
    void conecteazaBBClick();
    void transferaBBClick();
    void inchideBBClick();

    QComboBox *sursaDateCB = nullptr;
    QLineEdit *utilizatorEB = nullptr;
    QLineEdit *parolaEB = nullptr;
    QPushButton *conecteazaBB = nullptr;
    // 0: from the company into the second data source; 1: the other way.
    QComboBox *directieCB = nullptr;
    platform::ui::ListView *tabeleLV = nullptr;
    QPushButton *transferaBB = nullptr;
    QPushButton *inchideBB = nullptr;

    // The second data source.
    platform::Database transferDB{QStringLiteral("transferDB")};

protected:
    void FormShow() override;
    void FormActivate() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    bool verificaAdministrator();
    void incarcaTabele();
};

TtransferTabeleFM *transferTabeleFM();
