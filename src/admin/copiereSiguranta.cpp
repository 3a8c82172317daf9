/*
 * Backs up the connected company's PostgreSQL database to a plain SQL file with pg_dump, and
 * restores such a file into a newly created database with psql. The window's button handlers check
 * the administrator right and the typed fields, build the connection from the company's data
 * source plus the typed password, and pass it to salveazaBazaDate or restaureazaBazaDate. Both
 * start their programs through ruleaza and report failure as false plus a text, which the handler
 * shows. The password box is emptied after each run and when the window closes.
 */
#include "admin/copiereSiguranta.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/sys/host.h"
#include "platform/sys/odbcini.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QVBoxLayout>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// The product is 7,200,000, two hours in milliseconds, and still fits an int. It bounds one
// program run, so a restore made of several psql runs can last longer in total.
constexpr int kTimpMaxim = 2 * 60 * 60 * 1000;

// A PostgreSQL program run against a database of the server.
platform::host::ProcessResult ruleaza(const QString &program, const ContServerBazeDate &server,
                                      const QString &baza, const QStringList &argumente)
{
    QStringList toate{QStringLiteral("-h"), server.host, QStringLiteral("-p"), server.port, QStringLiteral("-U"),
                      server.utilizator, QStringLiteral("-d"), baza};
    toate += argumente;
    // The password reaches the child through its environment, never its
    // command line; without one the password file is read.
    QStringList mediu{QStringLiteral("PGCONNECT_TIMEOUT=10")};
    // PGCONNECT_TIMEOUT counts seconds and covers only the connecting, so an unreachable server is
    // reported quickly; the work after that is bounded by kTimpMaxim.
    if (!server.parola.isEmpty())
        mediu << QStringLiteral("PGPASSWORD=") + server.parola;
    return platform::host::runAndWait(program, toate, QString(), mediu, kTimpMaxim);
}

platform::host::ProcessResult psqlCopiereSiguranta(const ContServerBazeDate &server, const QString &baza, QStringList argumente)
{
    // Each prepend goes in front of the one before, so the final order is -X -q -v ON_ERROR_STOP=1
    // and then the caller's arguments; -v must stay directly before its assignment. Without
    // ON_ERROR_STOP psql carries on after a failed statement in a script and still exits with 0,
    // which reusit would take for success. -X skips the user's psqlrc, whose settings could change
    // the output that is compared later.
    argumente.prepend(QStringLiteral("ON_ERROR_STOP=1"));
    argumente.prepend(QStringLiteral("-v"));
    argumente.prepend(QStringLiteral("-q"));
    argumente.prepend(QStringLiteral("-X"));
    return ruleaza(QStringLiteral("psql"), server, baza, argumente);
}

// The exit code counts only for a program that did start, so both conditions are needed.
bool reusit(const platform::host::ProcessResult &r)
{
    return r.started && r.exitCode == 0;
}

// Picks the most useful text for the user: the start error if the program never ran, otherwise
// what it wrote to standard error, and errorText when it wrote nothing there.
QString motivCopiereSiguranta(const QString &program, const platform::host::ProcessResult &r)
{
    if (!r.started)
        return program + QStringLiteral(" nu poate fi pornit: ") + r.errorText;
    const QString text = QString::fromLocal8Bit(r.standardError).trimmed();
    return text.isEmpty() ? r.errorText : text;
}

// Returns false in every case, so a caller can store the reason and leave in one statement. A null
// eroare means that the caller does not want the reason.
bool esec(QString *eroare, const QString &text)
{
    if (eroare)
        *eroare = text;
    return false;
}

// Database names this window creates: plain lower-case identifiers.
bool esteNumeBazaValid(const QString &nume)
{
    // One leading letter or underscore plus up to 62 more characters gives 63, PostgreSQL's usual
    // limit for an identifier; a longer name would be cut by the server. db12345678 matches, while
    // 12db, Db1 and db-1 do not.
    static const QRegularExpression simplu(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
    return simplu.match(nume).hasMatch();
}

} // namespace

bool salveazaBazaDate(const ContServerBazeDate &server, const QString &baza, const QString &fisier,
                      QString *eroare)
{
    if (baza.isEmpty() || fisier.isEmpty())
        return esec(eroare, QStringLiteral("Baza de date sau fisierul lipsesc."));
    // The dump goes to a new file beside the target, readable by its owner
    // only (it holds the whole company), and replaces the target only once
    // pg_dump has finished: a failed backup leaves the previous one whole.
    const QFileInfo tinta(fisier);
    // The temporary file must be in the target's own directory, because rename() cannot move a
    // file from one file system to another. Qt replaces XXXXXX with a unique part, so two backups
    // to the same target do not share a partial file.
    QTemporaryFile temporar(tinta.absolutePath() + QLatin1Char('/') + tinta.fileName()
                            + QStringLiteral(".XXXXXX.partial"));
    if (!temporar.open())
        return esec(eroare, QStringLiteral("Fisierul ") + fisier + QStringLiteral(" nu poate fi creat: ")
                                + temporar.errorString());
    // The rights are narrowed while the file is still empty, before pg_dump writes any data into
    // it.
    temporar.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Closing releases the handle but keeps the file and its name, which pg_dump then opens itself
    // through -f.
    temporar.close();
    // Plain SQL without owners: the file restores for whoever runs it.
    const auto r = ruleaza(QStringLiteral("pg_dump"), server, baza,
                           {QStringLiteral("--no-owner"), QStringLiteral("--encoding=UTF8"), QStringLiteral("-f"),
                            temporar.fileName()});
    // Leaving here destroys temporar, which deletes the partial dump; the target has not been
    // touched yet.
    if (!reusit(r))
        return esec(eroare, motivCopiereSiguranta(QStringLiteral("pg_dump"), r));
    // rename() replaces the old file in one step.
    if (std::rename(QFile::encodeName(temporar.fileName()).constData(), QFile::encodeName(fisier).constData()) != 0)
        return esec(eroare, QStringLiteral("Fisierul ") + fisier + QStringLiteral(" nu poate fi inlocuit: ")
                                + QString::fromLocal8Bit(std::strerror(errno)));
    // After the rename the temporary name no longer exists, so the destructor has nothing left to
    // remove.
    temporar.setAutoRemove(false);
    return true;
}

bool restaureazaBazaDate(const ContServerBazeDate &server, const QString &fisier, const QString &bazaNoua,
                         QString *eroare)
{
    // Checked here as well as in the window, because the name is placed straight into SQL text
    // below and this function can be called from elsewhere.
    if (!esteNumeBazaValid(bazaNoua))
        return esec(eroare, QStringLiteral("Nume de baza de date invalid: ") + bazaNoua);
    if (!QFileInfo(fisier).isFile())
        return esec(eroare, QStringLiteral("Fisierul ") + fisier + QStringLiteral(" nu exista."));

    // The name passed the check above: it enters the statements as a quoted identifier.
    const auto exista = psqlCopiereSiguranta(server, QStringLiteral("postgres"),
                             {QStringLiteral("-tAc"),
                              QStringLiteral("SELECT 1 FROM pg_database WHERE datname = '%1'").arg(bazaNoua)});
    // A failed query must be told apart from an empty answer: only a successful run with no row
    // means that the name is free.
    if (!reusit(exista))
        return esec(eroare, motivCopiereSiguranta(QStringLiteral("psql"), exista));
    // -t and -A strip headers and padding, so a found database prints a bare 1 and a free name
    // prints nothing.
    if (QString::fromLocal8Bit(exista.standardOutput).trimmed() == QLatin1String("1"))
        return esec(eroare, QStringLiteral("Baza de date ") + bazaNoua + QStringLiteral(" exista deja."));

    // Runs on the postgres database because the new one does not exist yet, and in a psql run of
    // its own because CREATE DATABASE is not allowed inside a transaction block. template0 accepts
    // an encoding different from that of the server's default template. If the name was taken
    // since the check, this statement fails and the function leaves before the DROP below, so a
    // database it did not create is not dropped.
    const auto creata = psqlCopiereSiguranta(server, QStringLiteral("postgres"),
                             {QStringLiteral("-c"),
                              QStringLiteral("CREATE DATABASE \"%1\" ENCODING 'UTF8' TEMPLATE template0").arg(bazaNoua)});
    if (!reusit(creata))
        return esec(eroare, motivCopiereSiguranta(QStringLiteral("psql"), creata));

    // A single transaction together with ON_ERROR_STOP rolls the whole script back at the first
    // error, so no half-loaded tables are committed.
    const auto restaurata
        = psqlCopiereSiguranta(server, bazaNoua, {QStringLiteral("--single-transaction"), QStringLiteral("-f"), fisier});
    if (!reusit(restaurata)) {
        const QString text = motivCopiereSiguranta(QStringLiteral("psql"), restaurata);
        // The drop connects to postgres, since a database cannot be dropped from a session
        // connected to it. FORCE ends other sessions that would otherwise block the drop, and IF
        // EXISTS keeps a missing database from being an error.
        psqlCopiereSiguranta(server, QStringLiteral("postgres"),
             {QStringLiteral("-c"), QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(bazaNoua)});
        // The reason reported is that of the failed restore, not the outcome of the cleanup.
        return esec(eroare, text);
    }
    return true;
}

ContServerBazeDate contServerConectat(const QString &parola)
{
    platform::Database &bd = principalFM()->facturareDB;
    ContServerBazeDate cont;
    cont.host = platform::odbc::readValue(bd.dataSource(), QStringLiteral("Servername"), QStringLiteral("127.0.0.1"));
    cont.port = platform::odbc::readValue(bd.dataSource(), QStringLiteral("Port"), QStringLiteral("5432"));
    cont.utilizator = bd.userName();
    cont.parola = parola;
    return cont;
}

// No fallback is passed here, and salveazaBazaDate refuses an empty name, so a data source without
// a database ends in an error message instead of a dump of some default database.
QString bazaDateConectata()
{
    return platform::odbc::readValue(principalFM()->facturareDB.dataSource(), QStringLiteral("Database"));
}

TcopiereSigurantaFM::TcopiereSigurantaFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("copiereSigurantaFM"));
    setWindowTitle(QStringLiteral("Salvare baza de date"));
    resize(640, 300);
    auto *layout = new QVBoxLayout(this);

    auto *cont = new QHBoxLayout;
    parolaEB = new QLineEdit(this);
    parolaEB->setEchoMode(QLineEdit::Password);
    cont->addWidget(new QLabel(QStringLiteral("Parola utilizatorului conectat"), this));
    cont->addWidget(parolaEB, 1);
    layout->addLayout(cont);

    auto *salvare = new QGroupBox(QStringLiteral("Salvare baza de date firma curenta"), this);
    auto *salvareLayout = new QGridLayout(salvare);
    fisierSalvareEB = new QLineEdit(salvare);
    alegeFisierSalvareBB = new QPushButton(QStringLiteral("..."), salvare);
    salveazaBB = new QPushButton(QStringLiteral("S A L V E A Z A"), salvare);
    salvareLayout->addWidget(new QLabel(QStringLiteral("Fisier"), salvare), 0, 0);
    salvareLayout->addWidget(fisierSalvareEB, 0, 1);
    salvareLayout->addWidget(alegeFisierSalvareBB, 0, 2);
    salvareLayout->addWidget(salveazaBB, 1, 1, 1, 2, Qt::AlignRight);
    layout->addWidget(salvare);

    auto *restaurare = new QGroupBox(QStringLiteral("Restaurare intr-o baza de date noua"), this);
    auto *restaurareLayout = new QGridLayout(restaurare);
    fisierRestaurareEB = new QLineEdit(restaurare);
    alegeFisierRestaurareBB = new QPushButton(QStringLiteral("..."), restaurare);
    bazaNouaEB = new QLineEdit(restaurare);
    // The same 63 characters that esteNumeBazaValid accepts, so an overlong name is stopped while
    // typing.
    bazaNouaEB->setMaxLength(63);
    restaureazaBB = new QPushButton(QStringLiteral("R E S T A U R E A Z A"), restaurare);
    restaurareLayout->addWidget(new QLabel(QStringLiteral("Fisier"), restaurare), 0, 0);
    restaurareLayout->addWidget(fisierRestaurareEB, 0, 1);
    restaurareLayout->addWidget(alegeFisierRestaurareBB, 0, 2);
    restaurareLayout->addWidget(new QLabel(QStringLiteral("Baza de date noua"), restaurare), 1, 0);
    restaurareLayout->addWidget(bazaNouaEB, 1, 1);
    restaurareLayout->addWidget(restaureazaBB, 2, 1, 1, 2, Qt::AlignRight);
    layout->addWidget(restaurare);

    auto *jos = new QHBoxLayout;
    inchideBB = new QPushButton(QStringLiteral("I N C H I D E"), this);
    jos->addStretch(1);
    jos->addWidget(inchideBB);
    layout->addLayout(jos);

    // The buttons are wired through lambdas to plain methods, which can therefore also be called
    // directly, without a click.
    connect(alegeFisierSalvareBB, &QPushButton::clicked, this, [this] { alegeFisierSalvareBBClick(); });
    connect(salveazaBB, &QPushButton::clicked, this, [this] { salveazaBBClick(); });
    connect(alegeFisierRestaurareBB, &QPushButton::clicked, this, [this] { alegeFisierRestaurareBBClick(); });
    connect(restaureazaBB, &QPushButton::clicked, this, [this] { restaureazaBBClick(); });
    connect(inchideBB, &QPushButton::clicked, this, [this] { inchideBBClick(); });
}

TcopiereSigurantaFM::~TcopiereSigurantaFM() = default;

TcopiereSigurantaFM *copiereSigurantaFM()
{
    return platform::ui::instance<TcopiereSigurantaFM>();
}

// Passes only for a logged-in user with right level 0. Otherwise it hides the window before
// showing the warning and returns false, and the caller must stop at once.
bool TcopiereSigurantaFM::verificaAdministrator()
{
    if (principalFM()->esteConectat && principalFM()->nivelDrept == 0)
        return true;
    if (isVisible())
        hide();
    platform::ui::warning(QStringLiteral("Numai utilizatorul cu drepturi de administrare poate salva sau restaura "
                                         "baza de date!"));
    return false;
}

void TcopiereSigurantaFM::FormShow()
{
    if (!verificaAdministrator())
        return;
    // Proposes a name only when the box is blank, so a path chosen earlier survives reopening the
    // window. For database db12345678 on 5 March 2024 at 14:07 the proposal is
    // db12345678_20240305_1407.sql in the home directory; the minute in the name keeps later
    // backups apart.
    if (fisierSalvareEB->text().trimmed().isEmpty())
        fisierSalvareEB->setText(QDir::home().filePath(
            bazaDateConectata() + QLatin1Char('_')
            + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmm")) + QStringLiteral(".sql")));
}

void TcopiereSigurantaFM::FormActivate()
{
    utilityFM()->inregistreazaFereastra(objectName(), QStringLiteral("Salvare / restaurare baza de date"),
                                        windowTitle(), 1, QStringLiteral("admin"));
    utilityFM()->verificaDreptFereastra(this);
}

void TcopiereSigurantaFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    // Covers closing without a run: a password typed but not used must not be there when the
    // window is shown again. The close action is left as it came.
    parolaEB->clear();
}

void TcopiereSigurantaFM::alegeFisierSalvareBBClick()
{
    const QString fisier = QFileDialog::getSaveFileName(this, QStringLiteral("Salvare baza de date"),
                                                        fisierSalvareEB->text(),
                                                        QStringLiteral("Fisiere SQL (*.sql)"));
    // A cancelled dialog returns an empty string, and the path already in the box is then kept.
    if (!fisier.isEmpty())
        fisierSalvareEB->setText(fisier);
}

void TcopiereSigurantaFM::alegeFisierRestaurareBBClick()
{
    const QString fisier = QFileDialog::getOpenFileName(this, QStringLiteral("Restaurare baza de date"),
                                                        fisierRestaurareEB->text(),
                                                        QStringLiteral("Fisiere SQL (*.sql)"));
    if (!fisier.isEmpty())
        fisierRestaurareEB->setText(fisier);
}

void TcopiereSigurantaFM::salveazaBBClick()
{
    // The right is checked again at the click, because the login state may have changed since the
    // window was shown.
    if (!verificaAdministrator())
        return;
    const QString fisier = fisierSalvareEB->text().trimmed();
    if (fisier.isEmpty()) {
        platform::ui::warning(QStringLiteral("Alegeti fisierul in care se salveaza baza de date!"));
        return;
    }
    // Asked here because the path can be typed by hand, without passing through the file dialog.
    // Answering no leaves before anything is started.
    if (QFileInfo::exists(fisier)
        && !platform::ui::questionYesNo(QStringLiteral("Fisierul ") + fisier
                                        + QStringLiteral(" exista deja. Il inlocuiti?")))
        return;
    // Override cursors form a stack, so each set needs its restore. The restore comes before the
    // result is examined, so the message boxes appear with the normal cursor on both outcomes.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString eroare;
    const bool ok = salveazaBazaDate(contServerConectat(parolaEB->text()), bazaDateConectata(), fisier, &eroare);
    QApplication::restoreOverrideCursor();
    // The password is typed again for each backup; it does not stay in the box.
    parolaEB->clear();
    if (!ok) {
        platform::ui::error(QStringLiteral("Salvarea bazei de date a esuat! Un fisier salvat anterior cu acelasi nume a ramas neschimbat.\r\n"
                                           "Verificati parola, serverul si spatiul liber pe disc, apoi incercati din nou."
                                           "\r\n\r\nDetalii: ")
                            + eroare);
        return;
    }
    platform::ui::message(QStringLiteral("Baza de date a fost salvata in fisierul\r\n") + fisier);
}

void TcopiereSigurantaFM::restaureazaBBClick()
{
    if (!verificaAdministrator())
        return;
    const QString fisier = fisierRestaurareEB->text().trimmed();
    const QString baza = bazaNouaEB->text().trimmed();
    if (fisier.isEmpty()) {
        platform::ui::warning(QStringLiteral("Alegeti fisierul salvat!"));
        return;
    }
    // The same test as in restaureazaBazaDate, made earlier so that the user gets an example of a
    // good name and the focus in the right box before any program runs.
    if (!esteNumeBazaValid(baza)) {
        platform::ui::warning(QStringLiteral("Numele bazei de date noi poate contine numai litere mici, cifre si _ "
                                             "(de exemplu db12345678 pentru firma cu codul fiscal 12345678)!"));
        bazaNouaEB->setFocus();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Kept in a variable because its host and port are needed again below for the new data source.
    const ContServerBazeDate server = contServerConectat(parolaEB->text());
    QString eroare;
    const bool ok = restaureazaBazaDate(server, fisier, baza, &eroare);
    QApplication::restoreOverrideCursor();
    // Emptied on success and failure alike, so a retry needs the password typed again.
    parolaEB->clear();
    if (!ok) {
        platform::ui::error(QStringLiteral("Restaurarea bazei de date a esuat! Nu a fost creata nicio baza de date noua.\r\n"
                                           "Verificati parola, fisierul ales si numele bazei noi, apoi incercati din nou."
                                           "\r\n\r\nDetalii: ")
                            + eroare);
        return;
    }
    // A company database ("db" + digits) gets its data source, like the others.
    static const QRegularExpression firma(QStringLiteral("^db[0-9]+$"));
    // Restoring into db12345678 writes the data source db12345678PGSQLDSN, while a name such as
    // proba is restored without one. This step comes after the failure return, so no data source
    // is written for a failed restore.
    if (firma.match(baza).hasMatch()) {
        const QString sursa = principalFM()->facturareDB.dataSource();
        // The driver is copied from the current company's source so that both use the same one.
        // Only server, port and database are passed on; the user name and password are not.
        platform::odbc::writeDataSource(
            baza + QStringLiteral("PGSQLDSN"),
            platform::odbc::readValue(sursa, QStringLiteral("Driver"), QStringLiteral("PostgreSQL ANSI")),
            {{QStringLiteral("Servername"), server.host},
             {QStringLiteral("Port"), server.port},
             {QStringLiteral("Database"), baza}});
    }
    platform::ui::message(QStringLiteral("Baza de date a fost restaurata in ") + baza + QLatin1Char('.'));
}

void TcopiereSigurantaFM::inchideBBClick()
{
    close();
}
