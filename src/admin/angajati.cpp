/*
 * Shows the employees in a grid and edits the selected one in the boxes below it. idAngajatCurent
 * ties the parts together: loading a row sets it to that row's idang, the add button sets it to 0,
 * and the save and delete buttons read it to decide what to do. Every successful change ends in
 * redeschide, which runs the query again and refills the boxes, so grid and boxes return to what
 * the database holds. Database errors are caught in each step and shown to the user.
 */
#include "admin/angajati.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Tables whose idang refers to an employee.
QStringList tabeleCuAngajat(platform::Database &bd)
{
    platform::Query q(bd);
    // The tables are found by column name in the catalogue, so a new table with an idang column in
    // the public schema is covered without a change here. angajat itself is left out, because the
    // employee's own row would count as a use and block each deletion.
    q.setSql(QStringLiteral("SELECT table_name FROM information_schema.columns WHERE table_schema = 'public' "
                            "AND column_name = 'idang' AND table_name <> 'angajat' ORDER BY table_name"));
    q.open();
    QStringList tabele;
    for (q.first(); !q.eof(); q.next())
        tabele << q.field(QStringLiteral("table_name")).asString();
    return tabele;
}

QString identificator(const QString &nume)
{
    // Quotes a name for use as an SQL identifier: a"b becomes "a""b", and capitals keep their
    // case. The QString copy is needed because replace works in place and nume is const.
    return QLatin1Char('"') + QString(nume).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

} // namespace

TangajatiFM::TangajatiFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("angajatiFM"));
    setWindowTitle(QStringLiteral("Macheta pentru administrarea angajatilor"));
    resize(720, 500);
    auto *layout = new QVBoxLayout(this);

    angajatQ = new platform::Query(principalFM()->facturareDB, this);
    // idang closes the sort, so two employees with the same name and first name keep a fixed order
    // between readings.
    angajatQ->setSql(QStringLiteral("SELECT idang, nume, prenume, cnp, data_lichidare FROM angajat "
                                    "ORDER BY nume, prenume, idang"));
    angajatiDBG = new platform::ui::DbGrid(this);
    angajatiDBG->setObjectName(QStringLiteral("angajatiDBG"));
    angajatiDBG->setDataset(angajatQ);
    angajatiDBG->setColumns({QStringLiteral("idang"), QStringLiteral("nume"), QStringLiteral("prenume"),
                             QStringLiteral("cnp"), QStringLiteral("data_lichidare")},
                            {QStringLiteral("Cod"), QStringLiteral("Nume"), QStringLiteral("Prenume"),
                             QStringLiteral("CNP"), QStringLiteral("Data lichidare")},
                            {50, 180, 180, 130, 100});
    angajatiDBG->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(angajatiDBG, 1);

    auto *date = new QFormLayout;
    numeEB = new QLineEdit(this);
    numeEB->setMaxLength(100);
    prenumeEB = new QLineEdit(this);
    prenumeEB->setMaxLength(100);
    cnpEB = new QLineEdit(this);
    cnpEB->setMaxLength(20);
    dataLichidareEB = new QLineEdit(this);
    dataLichidareEB->setPlaceholderText(QStringLiteral("zz.ll.aaaa (gol = angajat activ)"));
    date->addRow(QStringLiteral("Nume"), numeEB);
    date->addRow(QStringLiteral("Prenume"), prenumeEB);
    date->addRow(QStringLiteral("CNP"), cnpEB);
    date->addRow(QStringLiteral("Data lichidare"), dataLichidareEB);
    layout->addLayout(date);

    auto *butoane = new QHBoxLayout;
    adaugaBB = new QPushButton(QStringLiteral("A D A U G A"), this);
    salveazaBB = new QPushButton(QStringLiteral("S A L V E A Z A"), this);
    stergeBB = new QPushButton(QStringLiteral("S T E R G E"), this);
    inchideBB = new QPushButton(QStringLiteral("I N C H I D E"), this);
    butoane->addWidget(adaugaBB);
    butoane->addWidget(salveazaBB);
    butoane->addWidget(stergeBB);
    butoane->addStretch(1);
    butoane->addWidget(inchideBB);
    layout->addLayout(butoane);

    // The selection can change through the query or through the grid, so all three signals refill
    // the boxes. Text typed but not saved is overwritten when one of them fires.
    connect(angajatQ, &platform::Query::moved, this, [this] { incarcaAngajatulCurent(); });
    connect(angajatQ, &platform::Query::reopened, this, [this] { incarcaAngajatulCurent(); });
    connect(angajatiDBG, &platform::ui::DbGrid::currentRowChanged, this, [this] { incarcaAngajatulCurent(); });
    connect(adaugaBB, &QPushButton::clicked, this, [this] { adaugaBBClick(); });
    connect(salveazaBB, &QPushButton::clicked, this, [this] { salveazaBBClick(); });
    connect(stergeBB, &QPushButton::clicked, this, [this] { stergeBBClick(); });
    connect(inchideBB, &QPushButton::clicked, this, [this] { inchideBBClick(); });
}

TangajatiFM::~TangajatiFM() = default;

TangajatiFM *angajatiFM()
{
    return platform::ui::instance<TangajatiFM>();
}

void TangajatiFM::FormShow()
{
    // 0 asks for no particular employee, so the window opens on the row where the query lands.
    redeschide(0);
}

void TangajatiFM::FormActivate()
{
    utilityFM()->inregistreazaFereastra(objectName(), QStringLiteral("Administrare angajati"), windowTitle(), 1,
                                        QStringLiteral("admin"));
    utilityFM()->verificaDreptFereastra(this);
}

void TangajatiFM::redeschide(int idAng)
{
    try {
        // The query is closed first so that open reads the table again and shows rows just saved
        // or deleted.
        angajatQ->close();
        angajatQ->open();
    } catch (const platform::DbError &e) {
        platform::ui::error(QStringLiteral("Eroare la citirea angajatilor!\r\n") + e.message());
        return;
    }
    // Only a positive id moves the cursor. After a failed reading the method has already returned,
    // so neither the search nor the refill runs on a closed query.
    if (idAng > 0)
        angajatQ->locate(QStringLiteral("idang"), idAng);
    incarcaAngajatulCurent();
}

void TangajatiFM::incarcaAngajatulCurent()
{
    // With no current row the form goes into the same state as after the add button, so an empty
    // table opens ready for its first employee. The fields below may be read only once this test
    // has passed.
    if (!angajatQ->isActive() || angajatQ->isEmpty() || angajatQ->recNo() < 0) {
        adaugaBBClick();
        return;
    }
    idAngajatCurent = angajatQ->field(QStringLiteral("idang")).asInteger();
    numeEB->setText(angajatQ->field(QStringLiteral("nume")).asString());
    prenumeEB->setText(angajatQ->field(QStringLiteral("prenume")).asString());
    cnpEB->setText(angajatQ->field(QStringLiteral("cnp")).asString());
    const QDate lichidare = angajatQ->field(QStringLiteral("data_lichidare")).asDate();
    // A row without a leaving date shows an empty box, which salveazaBBClick turns back into NULL.
    dataLichidareEB->setText(lichidare.isValid() ? lichidare.toString(QStringLiteral("dd.MM.yyyy")) : QString());
    stergeBB->setEnabled(true);
}

void TangajatiFM::adaugaBBClick()
{
    // From here on the save button inserts instead of updating. Nothing is written to the database
    // yet, so selecting a row in the grid simply abandons the new employee.
    idAngajatCurent = 0;
    numeEB->clear();
    prenumeEB->clear();
    cnpEB->clear();
    dataLichidareEB->clear();
    // There is no stored row to delete yet; incarcaAngajatulCurent enables the button again once a
    // row is loaded.
    stergeBB->setEnabled(false);
    numeEB->setFocus();
}

void TangajatiFM::salveazaBBClick()
{
    // Trimmed before the test, so a name made of spaces is refused too.
    const QString nume = numeEB->text().trimmed();
    if (nume.isEmpty()) {
        platform::ui::warning(QStringLiteral("Completati numele angajatului!"));
        numeEB->setFocus();
        return;
    }
    // A null that still carries the date type. It stays so when the box is empty, and saving it
    // also clears a leaving date stored earlier.
    QVariant lichidare = QVariant(QMetaType(QMetaType::QDate));
    const QString textData = dataLichidareEB->text().trimmed();
    if (!textData.isEmpty()) {
        // The short d and M also accept leading zeros, so both 5.3.2024 and the 05.03.2024 written
        // by incarcaAngajatulCurent are read. A day that does not exist, such as 31.2.2024, gives
        // an invalid date and stops the save.
        const QDate data = QDate::fromString(textData, QStringLiteral("d.M.yyyy"));
        if (!data.isValid()) {
            platform::ui::warning(QStringLiteral("Data lichidarii nu este corecta (zz.ll.aaaa)!"));
            dataLichidareEB->setFocus();
            return;
        }
        lichidare = data;
    }
    // Works on a copy: idAngajatCurent changes only when the saved row is loaded, so a failed
    // insert leaves the form in new-employee mode with its text intact.
    int id = idAngajatCurent;
    try {
        platform::Query q(principalFM()->facturareDB);
        if (id == 0) {
            // RETURNING hands back the key the database gave the new row, which redeschide needs
            // to find it again.
            q.setSql(QStringLiteral("INSERT INTO angajat (nume, prenume, cnp, data_lichidare) "
                                    "VALUES (:pnume, :pprenume, :pcnp, :pdata_lichidare) RETURNING idang"));
        } else {
            q.setSql(QStringLiteral("UPDATE angajat SET nume = :pnume, prenume = :pprenume, cnp = :pcnp, "
                                    "data_lichidare = :pdata_lichidare WHERE idang = :pidang"));
            // Set only in this branch, because the INSERT has no :pidang placeholder.
            q.setParam(QStringLiteral("pidang"), id);
        }
        q.setParam(QStringLiteral("pnume"), nume);
        q.setParam(QStringLiteral("pprenume"), prenumeEB->text().trimmed());
        q.setParam(QStringLiteral("pcnp"), cnpEB->text().trimmed());
        q.setParam(QStringLiteral("pdata_lichidare"), lichidare);
        if (id == 0) {
            // The INSERT gives back a row, so it is run with open and its idang is read; the
            // UPDATE gives none and uses exec.
            q.open();
            id = q.field(QStringLiteral("idang")).asInteger();
        } else {
            q.exec();
        }
    } catch (const platform::DbError &e) {
        platform::ui::error(QStringLiteral("Eroare la salvarea angajatului!\r\n") + e.message());
        return;
    }
    // Goes back to the saved employee, whose place in the list may have moved with a changed name.
    redeschide(id);
}

void TangajatiFM::stergeBBClick()
{
    // The button is disabled for a new employee, but the method is public and can be called
    // without it.
    if (idAngajatCurent == 0)
        return;
    platform::Database &bd = principalFM()->facturareDB;
    try {
        // An employee named by a user, a document or any other row stays.
        for (const QString &tabela : tabeleCuAngajat(bd)) {
            platform::Query q(bd);
            // A placeholder can stand only for a value, so the table name is quoted into the text
            // while the id is bound.
            q.setSql(QStringLiteral("SELECT count(*) AS nr FROM ") + identificator(tabela)
                     + QStringLiteral(" WHERE idang = :pidang"));
            q.setParam(QStringLiteral("pidang"), idAngajatCurent);
            q.open();
            // The first table with a matching row ends the search. With counts 0 and then 3, the
            // message names the second table and the rest are not queried.
            if (q.field(QStringLiteral("nr")).asInteger() > 0) {
                platform::ui::warning(QStringLiteral("Angajatul este folosit (") + tabela
                                      + QStringLiteral(") si nu poate fi sters!\r\n"
                                                       "Completati data lichidarii pentru un angajat plecat."));
                return;
            }
        }
        // Asked after the checks, so the user is not made to confirm a deletion that would then be
        // refused.
        if (!platform::ui::questionYesNo(QStringLiteral("Stergeti angajatul ") + numeEB->text().trimmed()
                                         + QLatin1Char(' ') + prenumeEB->text().trimmed() + QStringLiteral(" ?")))
            return;
        platform::Query q(bd);
        q.setSql(QStringLiteral("DELETE FROM angajat WHERE idang = :pidang"));
        q.setParam(QStringLiteral("pidang"), idAngajatCurent);
        q.exec();
    } catch (const platform::DbError &e) {
        // Also reached when a reference check fails, so an employee whose uses could not be
        // counted is not deleted.
        platform::ui::error(QStringLiteral("Eroare la stergerea angajatului!\r\n") + e.message());
        return;
    }
    // The deleted id can no longer be located, so 0 is passed. If that was the last employee, the
    // boxes end up empty for a new one.
    redeschide(0);
}

void TangajatiFM::inchideBBClick()
{
    close();
}
