// The users window: the list of the company's users and their creation,
// change and removal as database roles.
#include "admin/utilizatori.h"

#include "admin/utilizatoriRoluri.h"
#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Column positions in utilizatoriLV. The order must match the headings set in the constructor and
// the values added in incarcaUtilizatori.
enum ColoanaUtilizator { ColUtilizator, ColNivel, ColAngajat, ColIdAngajat };

// The position of a text is the level stored in dreptprog.drept, so the order must not change. The
// same list fills nivelCB and the level column, and selecteazaUtilizator finds the level again by
// comparing the text.
const QStringList &denumiriNivel()
{
    static const QStringList denumiri{QStringLiteral("0 - Administrator"), QStringLiteral("1 - Operator"),
                                      QStringLiteral("2 - Operator restrictionat")};
    return denumiri;
}

// Binds each map entry as a named parameter and runs a statement that returns no rows. Nothing is
// caught here: a database error goes up to the button handlers, leaving any open transaction of
// the caller uncommitted.
void executa(platform::Database &bd, const QString &sql, const QVariantMap &parametri)
{
    platform::Query q(bd);
    q.setSql(sql);
    for (auto it = parametri.cbegin(); it != parametri.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.exec();
}

// Reads the first field of the first row without checking for an empty result, so it fits only
// statements that always return a row, such as select count(*).
int numara(platform::Database &bd, const QString &sql, const QVariantMap &parametri)
{
    platform::Query q(bd);
    q.setSql(sql);
    for (auto it = parametri.cbegin(); it != parametri.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    return q.field(0).asInteger();
}

} // namespace

TutilizatoriFM::TutilizatoriFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("utilizatoriFM"));
    setWindowTitle(QStringLiteral("Administrare utilizatori si drepturi"));
    resize(1000, 640);
    auto *layout = new QVBoxLayout(this);
    auto *imparte = new QSplitter(this);
    layout->addWidget(imparte, 1);

    auto *stanga = new QWidget(imparte);
    auto *stangaLayout = new QVBoxLayout(stanga);
    stangaLayout->setContentsMargins(0, 0, 0, 0);
    utilizatoriLV = new platform::ui::ListView(stanga);
    utilizatoriLV->setObjectName(QStringLiteral("utilizatoriLV"));
    utilizatoriLV->setColumns({QStringLiteral("Utilizator"), QStringLiteral("Nivel"), QStringLiteral("Angajat"),
                               QStringLiteral("idang")},
                              {140, 150, 180, 0});
    // The employee id stays in the list only so that selecteazaUtilizator can find the employee in
    // angajatLCB.
    utilizatoriLV->setColumnHidden(ColIdAngajat, true);
    stangaLayout->addWidget(utilizatoriLV, 1);

    auto *date = new QFormLayout;
    utilizatorEB = new QLineEdit(stanga);
    // The same limit as in the message of creeazaUtilizator about valid names.
    utilizatorEB->setMaxLength(63);
    parolaEB = new QLineEdit(stanga);
    parolaEB->setEchoMode(QLineEdit::Password);
    confirmareParolaEB = new QLineEdit(stanga);
    confirmareParolaEB->setEchoMode(QLineEdit::Password);
    nivelCB = new QComboBox(stanga);
    nivelCB->addItems(denumiriNivel());
    angajatLCB = new platform::ui::LookupCombo(stanga);
    date->addRow(QStringLiteral("Utilizator"), utilizatorEB);
    date->addRow(QStringLiteral("Parola"), parolaEB);
    date->addRow(QStringLiteral("Confirmare parola"), confirmareParolaEB);
    date->addRow(QStringLiteral("Nivel drepturi"), nivelCB);
    date->addRow(QStringLiteral("Angajat"), angajatLCB);
    stangaLayout->addLayout(date);

    auto *butoane = new QHBoxLayout;
    adaugaBB = new QPushButton(QStringLiteral("Utilizator nou"), stanga);
    salveazaBB = new QPushButton(QStringLiteral("S A L V E A Z A"), stanga);
    stergeBB = new QPushButton(QStringLiteral("S T E R G E"), stanga);
    butoane->addWidget(adaugaBB);
    butoane->addWidget(salveazaBB);
    butoane->addWidget(stergeBB);
    stangaLayout->addLayout(butoane);

    auto *dreapta = new QWidget(imparte);
    auto *dreaptaLayout = new QVBoxLayout(dreapta);
    dreaptaLayout->setContentsMargins(0, 0, 0, 0);
    drepturiPC = new QTabWidget(dreapta);
    dreaptaLayout->addWidget(drepturiPC, 1);
    // Runs before the connections below, because titularFerestreCB is used there and this
    // constructor does not assign it directly.
    construiesteDrepturi();
    salveazaDrepturiBB = new QPushButton(QStringLiteral("Salveaza drepturile"), dreapta);
    dreaptaLayout->addWidget(salveazaDrepturiBB, 0, Qt::AlignRight);

    auto *jos = new QHBoxLayout;
    inchideBB = new QPushButton(QStringLiteral("I N C H I D E"), this);
    jos->addStretch(1);
    jos->addWidget(inchideBB);
    layout->addLayout(jos);

    // Owned by the window through its parent and opened only in FormShow. The coalesce calls keep
    // a name with one missing half: a null nume and the prenume "Ion" give "Ion", where a plain
    // concatenation would give null.
    angajatQ = new platform::Query(principalFM()->facturareDB, this);
    angajatQ->setSql(QStringLiteral("SELECT idang, trim(coalesce(nume, '') || ' ' || coalesce(prenume, '')) "
                                    "AS numeprenume FROM angajat ORDER BY nume, prenume, idang"));

    // The current item is null when the list loses its selection; that case is ignored, since the
    // fields are then set by adaugaBBClick.
    connect(utilizatoriLV, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *curent) {
        if (curent)
            selecteazaUtilizator(utilizatoriLV->indexOfTopLevelItem(curent));
    });
    connect(titularFerestreCB, &QComboBox::currentIndexChanged, this, [this] { incarcaFerestre(); });
    connect(adaugaBB, &QPushButton::clicked, this, [this] { adaugaBBClick(); });
    connect(salveazaBB, &QPushButton::clicked, this, [this] { salveazaBBClick(); });
    connect(stergeBB, &QPushButton::clicked, this, [this] { stergeBBClick(); });
    connect(salveazaDrepturiBB, &QPushButton::clicked, this, [this] { salveazaDrepturiBBClick(); });
    connect(inchideBB, &QPushButton::clicked, this, [this] { inchideBBClick(); });
}

TutilizatoriFM::~TutilizatoriFM() = default;

TutilizatoriFM *utilizatoriFM()
{
    return platform::ui::instance<TutilizatoriFM>();
}

// Asks for a live connection and level 0. It runs when the window is shown and again before each
// save or deletion of a user, so a change of session while the window is open is noticed. On
// refusal the window is hidden first and the warning comes after, so the user list is not left
// behind the message.
bool TutilizatoriFM::verificaAdministrator()
{
    if (principalFM()->esteConectat && principalFM()->nivelDrept == 0)
        return true;
    if (isVisible())
        hide();
    platform::ui::warning(QStringLiteral("Numai utilizatorul cu drepturi de administrare are acces la "
                                         "administrarea utilizatorilor!"));
    return false;
}

void TutilizatoriFM::FormShow()
{
    if (!verificaAdministrator())
        return;
    try {
        angajatQ->close();
        angajatQ->open();
        angajatLCB->setDataset(angajatQ, QStringLiteral("idang"), QStringLiteral("numeprenume"));
    } catch (const platform::DbError &e) {
        // A failure here does not stop the loading: the users are still listed, only the employee
        // choice is affected.
        platform::ui::error(QStringLiteral("Eroare la citirea angajatilor!\r\n") + e.message());
    }
    incarcaUtilizatori();
}

void TutilizatoriFM::FormActivate()
{
    // The window is registered before its right is checked, under the object name set in the
    // constructor.
    utilityFM()->inregistreazaFereastra(objectName(), QStringLiteral("Administrare utilizatori si drepturi"),
                                        windowTitle(), 1, QStringLiteral("admin"));
    utilityFM()->verificaDreptFereastra(this);
}

// Rebuilds the list and returns to the user held in utilizatorSelectat. Callers choose the outcome
// through that field: salveazaBBClick puts the saved name there, stergeBBClick empties it. When
// the name is not found, or the reading failed before reaching it, the window goes to the state
// for a new user.
void TutilizatoriFM::incarcaUtilizatori()
{
    const QString pastreaza = utilizatorSelectat;
    {
        // Signals are blocked while the list is rebuilt, otherwise a change of current item would
        // load a user halfway and overwrite utilizatorSelectat. The block ends with this scope,
        // before a row is selected.
        const QSignalBlocker blocat(utilizatoriLV);
        utilizatoriLV->clear();
        try {
            platform::Query q(principalFM()->facturareDB);
            q.setSql(QStringLiteral("SELECT d.username, d.drept, d.idang, trim(coalesce(a.nume, '') || ' ' || "
                                    "coalesce(a.prenume, '')) AS numeprenume FROM dreptprog d "
                                    "LEFT OUTER JOIN angajat a ON a.idang = d.idang ORDER BY d.username"));
            q.open();
            for (q.first(); !q.eof(); q.next()) {
                const platform::Field drept = q.field(QStringLiteral("drept"));
                // A missing level counts as 2, the most restricted one. A number outside the known
                // levels is shown as it is, so 7 appears as "7".
                const int nivel = drept.isNull() ? 2 : drept.asInteger();
                utilizatoriLV->addItem(q.field(QStringLiteral("username")).asString(),
                                       {denumiriNivel().value(nivel, QString::number(nivel)),
                                        q.field(QStringLiteral("numeprenume")).asString(),
                                        q.field(QStringLiteral("idang")).asString()});
            }
        } catch (const platform::DbError &e) {
            platform::ui::error(QStringLiteral("Eroare la citirea utilizatorilor!\r\n") + e.message());
        }
    }
    for (int r = 0; r < utilizatoriLV->itemCount(); ++r) {
        if (utilizatoriLV->text(r, ColUtilizator) == pastreaza) {
            utilizatoriLV->selectRow(r);
            // Called directly so that the fields are filled even if selecting the row does not
            // change the current item.
            selecteazaUtilizator(r);
            return;
        }
    }
    adaugaBBClick();
}

// Loads one row into the fields and switches the window to changing an existing user. A row
// outside the list is ignored, which covers the -1 given for an item that is not found.
void TutilizatoriFM::selecteazaUtilizator(int rand)
{
    if (rand < 0 || rand >= utilizatoriLV->itemCount())
        return;
    // Set before incarcaDrepturi, which gets no argument. A name here also makes salveazaBBClick
    // change this user instead of creating one.
    utilizatorSelectat = utilizatoriLV->text(rand, ColUtilizator);
    utilizatorEB->setText(utilizatorSelectat);
    // The name is the key of the user's rows and of the database role, and saving never renames
    // it.
    utilizatorEB->setReadOnly(true);
    parolaEB->clear();
    confirmareParolaEB->clear();
    nivelCB->setCurrentIndex(qMax(0, denumiriNivel().indexOf(utilizatoriLV->text(rand, ColNivel))));
    if (!angajatLCB->setKeyValue(utilizatoriLV->text(rand, ColIdAngajat)))
        angajatLCB->setCurrentIndex(-1);
    stergeBB->setEnabled(true);
    salveazaDrepturiBB->setEnabled(true);
    incarcaDrepturi();
}

// Switches the window to entering a new user: an empty utilizatorSelectat is the mark that
// salveazaBBClick reads. Deleting and saving rights are disabled because there is no user yet to
// apply them to. The level starts at 1, operator.
void TutilizatoriFM::adaugaBBClick()
{
    utilizatorSelectat.clear();
    {
        const QSignalBlocker blocat(utilizatoriLV);
        utilizatoriLV->setCurrentItem(nullptr);
        utilizatoriLV->clearSelection();
    }
    utilizatorEB->clear();
    utilizatorEB->setReadOnly(false);
    parolaEB->clear();
    confirmareParolaEB->clear();
    nivelCB->setCurrentIndex(1);
    angajatLCB->setCurrentIndex(-1);
    stergeBB->setEnabled(false);
    salveazaDrepturiBB->setEnabled(false);
    golesteDrepturi();
    utilizatorEB->setFocus();
}

// Checks the two passwords, then creates or changes the user depending on whether
// utilizatorSelectat is empty. Both helpers return false after telling the user why, and throw on
// a database error; in either case the list is not reloaded and the name, level and employee stay
// as typed, apart from what a helper corrects itself.
void TutilizatoriFM::salveazaBBClick()
{
    if (!verificaAdministrator())
        return;
    const QString nume = utilizatorSelectat.isEmpty() ? utilizatorEB->text().trimmed() : utilizatorSelectat;
    const int nivel = nivelCB->currentIndex();
    // No employee is sent as a null of integer type, so the idang column is emptied and not set to
    // 0.
    const QVariant idAng = angajatLCB->keyValue().isEmpty() ? QVariant(QMetaType(QMetaType::Int))
                                                            : QVariant(angajatLCB->keyValue().toInt());
    // Two empty boxes match and pass: for an existing user that means the password stays as it is,
    // while creeazaUtilizator asks for one when the role is new.
    if (parolaEB->text() != confirmareParolaEB->text()) {
        parolaEB->clear();
        confirmareParolaEB->clear();
        platform::ui::warning(QStringLiteral("Parola si confirmarea parolei nu coincid!"));
        parolaEB->setFocus();
        return;
    }
    bool salvat = false;
    try {
        salvat = utilizatorSelectat.isEmpty() ? creeazaUtilizator(nume, nivel, idAng)
                                              : modificaUtilizator(nume, nivel, idAng);
    } catch (const platform::DbError &e) {
        platform::ui::error(QStringLiteral("Eroare la salvarea utilizatorului!\r\n") + e.message());
    }
    // The password does not stay in the window.
    parolaEB->clear();
    confirmareParolaEB->clear();
    if (!salvat)
        return;
    // A user just created becomes the selected one, so the reload below finds his row and opens
    // his rights.
    utilizatorSelectat = nume;
    incarcaUtilizatori();
    platform::ui::message(QStringLiteral("Modificare efectuata"));
}

// Makes the checks and asks the questions first, and opens the transaction only when nothing is
// left to refuse. A name can be new to this company and still exist as a role on the server, so
// dreptprog and the roles are looked up separately.
bool TutilizatoriFM::creeazaUtilizator(const QString &nume, int nivel, const QVariant &idAng)
{
    if (!esteNumeUtilizatorValid(nume)) {
        platform::ui::warning(QStringLiteral("Numele utilizatorului poate contine numai litere mici (fara diacritice), "
                                             "cifre si caracterul _ si trebuie sa inceapa cu o litera "
                                             "(cel mult 63 de caractere)!"));
        utilizatorEB->setFocus();
        return false;
    }
    platform::Database &bd = principalFM()->facturareDB;
    if (numara(bd, QStringLiteral("SELECT count(*) FROM dreptprog WHERE username = :puser"),
               {{QStringLiteral("puser"), nume}})
        > 0) {
        platform::ui::warning(QStringLiteral("Utilizatorul ") + nume + QStringLiteral(" exista deja!"));
        return false;
    }
    const bool rolExistent = existaRol(bd, nume);
    if (rolExistent) {
        // A user of another company of the server joins this one as he is.
        if (!esteMembruGrupUtilizatori(bd, nume)) {
            platform::ui::warning(QStringLiteral("Numele ") + nume
                                  + QStringLiteral(" este folosit pe server de un rol care nu este utilizator al "
                                                   "aplicatiei! Alegeti alt nume."));
            return false;
        }
        if (!platform::ui::questionYesNo(QStringLiteral("Utilizatorul ") + nume
                                         + QStringLiteral(" exista deja pe server (la alta firma).\r\n"
                                                          "Il adaugati la aceasta firma? Parola lui nu se schimba.")))
            return false;
    } else if (parolaEB->text().isEmpty()) {
        platform::ui::warning(QStringLiteral("Completati parola utilizatorului!"));
        parolaEB->setFocus();
        return false;
    }

    // The role and the dreptprog row belong to one transaction, and commit is reached only when
    // both steps succeed.
    platform::Transaction t(bd);
    if (!rolExistent)
        creeazaRolUtilizator(bd, nume, parolaEB->text(), nivel == 0);
    else if (nivel == 0)
        seteazaAdministrareRol(bd, nume, true);
    executa(bd, QStringLiteral("INSERT INTO dreptprog (username, drept, idang) VALUES (:puser, :pdrept, :pidang)"),
            {{QStringLiteral("puser"), nume}, {QStringLiteral("pdrept"), nivel}, {QStringLiteral("pidang"), idAng}});
    t.commit();
    return true;
}

// Updates the password, the role's administration right and the dreptprog row in one transaction.
// An empty password box leaves the password unchanged.
bool TutilizatoriFM::modificaUtilizator(const QString &nume, int nivel, const QVariant &idAng)
{
    platform::Database &bd = principalFM()->facturareDB;
    TprincipalFM *p = principalFM();
    // The connected user may still change his own password or employee, but only while keeping
    // level 0. The names are compared without regard to case, and the level box is put back to
    // administrator on refusal.
    if (nume.compare(p->numeUtilizator, Qt::CaseInsensitive) == 0 && nivel != 0) {
        platform::ui::warning(QStringLiteral("Nu va puteti retrage singur drepturile de administrare!"));
        nivelCB->setCurrentIndex(0);
        return false;
    }
    platform::Query anterior(bd);
    anterior.setSql(QStringLiteral("SELECT drept FROM dreptprog WHERE username = :puser"));
    anterior.setParam(QStringLiteral("puser"), nume);
    anterior.open();
    // A user with no row or with a null level was not an administrator, in line with the list,
    // which shows a null level as 2.
    const bool eraAdministrator = !anterior.isEmpty() && !anterior.field(QStringLiteral("drept")).isNull()
                                  && anterior.field(QStringLiteral("drept")).asInteger() == 0;

    platform::Transaction t(bd);
    if (!parolaEB->text().isEmpty())
        schimbaParolaRol(bd, nume, parolaEB->text());
    // The role is touched only when the administrator status changes: from 0 to 1 the right is
    // withdrawn, from 2 to 0 it is given, from 1 to 2 nothing happens.
    if (eraAdministrator != (nivel == 0))
        seteazaAdministrareRol(bd, nume, nivel == 0);
    executa(bd, QStringLiteral("UPDATE dreptprog SET drept = :pdrept, idang = :pidang WHERE username = :puser"),
            {{QStringLiteral("puser"), nume}, {QStringLiteral("pdrept"), nivel}, {QStringLiteral("pidang"), idAng}});
    t.commit();
    return true;
}

// Removes the user's rows from the rights and settings tables and then his role, in one
// transaction. The connected user cannot remove himself. On an error the selection and the list
// stay as they were.
void TutilizatoriFM::stergeBBClick()
{
    if (!verificaAdministrator() || utilizatorSelectat.isEmpty())
        return;
    const QString nume = utilizatorSelectat;
    if (nume.compare(principalFM()->numeUtilizator, Qt::CaseInsensitive) == 0) {
        platform::ui::warning(QStringLiteral("Nu puteti sterge utilizatorul cu care sunteti conectat!"));
        return;
    }
    platform::Database &bd = principalFM()->facturareDB;
    try {
        // The count only informs the question; the gestiune rows themselves are not deleted. The
        // question comes before the transaction, so none is open while the user decides.
        const int gestiuni = numara(bd, QStringLiteral("SELECT count(*) FROM gestiune WHERE username = :puser"),
                                    {{QStringLiteral("puser"), nume}});
        QString intrebare = QStringLiteral("Stergeti utilizatorul ") + nume
                            + QStringLiteral(" ?\r\nUtilizatorul nu se va mai putea conecta la server, "
                                             "iar drepturile lui se sterg.");
        if (gestiuni > 0)
            intrebare += QStringLiteral("\r\nUtilizatorul a adaugat sau modificat ") + QString::number(gestiuni)
                         + QStringLiteral(" gestiuni.");
        if (!platform::ui::questionYesNo(intrebare))
            return;

        platform::Transaction t(bd);
        const QVariantMap rol{{QStringLiteral("puser"), nume}};
        // A table that stores rows by username for a user's rights or settings has to be listed
        // here for them to go with him. The table names are constants put into the text, while the
        // user name is always bound as a parameter.
        for (const char *tabela : {"dreptprog", "dreptferestre", "dreptseriedocuser", "dreptgestiuneuser",
                                   "dreptgestiuneuserstoc", "dreptdatauser", "dreptsetaridiverseuser",
                                   "setarecoloanegridfereastra"})
            executa(bd, QStringLiteral("DELETE FROM %1 WHERE username = :puser").arg(QLatin1String(tabela)), rol);
        // The check lets a user whose role is already gone from the server still be removed from
        // the company.
        if (existaRol(bd, nume))
            stergeRol(bd, nume);
        t.commit();
    } catch (const platform::DbError &e) {
        platform::ui::error(QStringLiteral("Eroare la stergerea utilizatorului!\r\n") + e.message());
        return;
    }
    // Emptied so that the reload does not look for the deleted name and ends in the state for a
    // new user.
    utilizatorSelectat.clear();
    incarcaUtilizatori();
}

void TutilizatoriFM::inchideBBClick()
{
    // The boxes are emptied before closing, so a password typed but not saved does not remain in
    // them.
    parolaEB->clear();
    confirmareParolaEB->clear();
    close();
}
