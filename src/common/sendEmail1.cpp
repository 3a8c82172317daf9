/*
 * Edits the mail account: FormShow loads it into the boxes through incarcaCont, and the save
 * button replaces the stored row inside one transaction. Loading only checks whether a password is
 * stored; saving either encrypts the typed one or carries the stored encrypted value over. A
 * failure shows a message and leaves the boxes as they were.
 */
#include "common/sendEmail1.h"

#include "app/principal.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/sys/secret.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/keyfilters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Used only as placeholder text, which QLineEdit does not return from text(), so it cannot be
// taken for a typed password.
const QString parolaPastrata = QStringLiteral("(parola salvata - lasati gol pentru a o pastra)");

} // namespace

TsendEmail1FM::TsendEmail1FM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Configurare email"));

    numeEB = new QLineEdit(this);
    emailFromEB = new QLineEdit(this);
    userEB = new QLineEdit(this);
    passEB = new QLineEdit(this);
    passEB->setEchoMode(QLineEdit::Password);
    emailreplytoEB = new QLineEdit(this);
    emailccEB = new QLineEdit(this);
    serverEB = new QLineEdit(this);
    portEB = new QLineEdit(this);
    usesslCB = new QCheckBox(QStringLiteral("Conexiune securizata SSL/TLS"), this);
    metodaCB = new QComboBox(this);
    metodaCB->addItems({QStringLiteral("sslvTLSv1"), QStringLiteral("sslvSSLv2"), QStringLiteral("sslvSSLv3"),
                        QStringLiteral("sslvSSLv23")});
    semnaturaMM = new QPlainTextEdit(this);
    salveazaBB = new QPushButton(QStringLiteral("Salveaza"), this);
    iesireBB = new QPushButton(QStringLiteral("Iesire"), this);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Nume expeditor"), numeEB);
    form->addRow(QStringLiteral("Email de la care se trimite:"), emailFromEB);
    form->addRow(QStringLiteral("User conectare server email :"), userEB);
    form->addRow(QStringLiteral("Parola"), passEB);
    form->addRow(QStringLiteral("Reply To"), emailreplytoEB);
    form->addRow(QStringLiteral("Email CC"), emailccEB);
    form->addRow(QStringLiteral("Server email (SMTP)"), serverEB);
    form->addRow(QStringLiteral("Port"), portEB);
    form->addRow(QString(), usesslCB);
    form->addRow(QStringLiteral("Metoda SSL"), metodaCB);
    form->addRow(QStringLiteral("Semnatura email"), semnaturaMM);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(salveazaBB);
    buttons->addWidget(iesireBB);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    onKeyPress(portEB, [](QChar &key) { platform::ui::filterIntegerKey(key); });
    connect(salveazaBB, &QPushButton::clicked, this, [this] { salveazaBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });
}

TsendEmail1FM::~TsendEmail1FM() = default;

// Loads the account again, so edits that were not saved give way to the stored values when the
// read succeeds.
void TsendEmail1FM::FormShow()
{
    incarcaCont();
}

void TsendEmail1FM::incarcaCont()
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT * FROM emailconfigclient"));
    try {
        // A failed read returns before any box is changed.
        q.open();
    } catch (const platform::DbError &e) {
        platform::ui::error(QStringLiteral("A aparut o eroare la citirea configurarii emailului!\r\n") + e.message());
        return;
    }
    // With no row every field reads empty.
    auto text = [&q](const char *field) { return q.field(QLatin1String(field)).asString(); };
    numeEB->setText(text("name"));
    emailFromEB->setText(text("fromemail"));
    userEB->setText(text("username"));
    passEB->clear();
    // Only whether the stored value is empty matters here; the encrypted text itself is not put in
    // the window.
    passEB->setPlaceholderText(text("pass").isEmpty() ? QString() : parolaPastrata);
    emailreplytoEB->setText(text("emailreplyto"));
    emailccEB->setText(text("emailcc"));
    serverEB->setText(text("outgoingmailserver"));
    portEB->setText(text("outgoingserverport"));
    // Compared as text with "1", the counterpart of the 1 or 0 written by salveazaBBClick.
    usesslCB->setChecked(text("usessl") == QLatin1String("1"));
    const QString metoda = text("method");
    // A stored method outside the four fixed ones is added to the list. Without this findText
    // would give -1, nothing would be selected, and the next save would lose the method.
    if (!metoda.isEmpty() && metodaCB->findText(metoda) < 0)
        metodaCB->addItem(metoda);
    // With no stored method the first entry, sslvTLSv1, is selected, and the next save stores it.
    metodaCB->setCurrentIndex(metoda.isEmpty() ? 0 : metodaCB->findText(metoda));
    semnaturaMM->setPlainText(text("semnaturaemail"));
}

void TsendEmail1FM::salveazaBBClick()
{
    // A typed password replaces the stored one; an empty box keeps it, as long
    // as there is a user to log in with.
    QString parolaCriptata;
    const QString parolaNoua = passEB->text();
    QString eroare;
    // Encryption runs before the transaction, so a failure here leaves the stored account
    // untouched. The password is taken exactly as typed, without trimming. An empty box passes
    // through here too, and that result is kept only when the user box is blank as well.
    if (!platform::sys::encryptSecret(parolaNoua, &parolaCriptata, &eroare)) {
        platform::ui::error(QStringLiteral("Parola nu a putut fi criptata!\r\n") + eroare);
        return;
    }

    platform::Database &db = principalFM()->facturareDB;
    try {
        // The delete and the insert belong together: if the insert failed after a separate delete,
        // the account would be lost. An exception from any query skips commit().
        platform::Transaction t(db);
        // This must run before the DELETE, which removes the row holding the old password. The
        // value read is already encrypted and is written back as it is; encrypting it again would
        // make it unusable for login.
        if (parolaNoua.isEmpty() && !userEB->text().trimmed().isEmpty()) {
            platform::Query vechi(db);
            vechi.setSql(QStringLiteral("SELECT pass FROM emailconfigclient"));
            vechi.open();
            parolaCriptata = vechi.field(QStringLiteral("pass")).asString();
        }
        // There is no WHERE, so whatever the table held, a successful save leaves exactly one row.
        platform::Query sterge(db);
        sterge.setSql(QStringLiteral("DELETE FROM emailconfigclient"));
        sterge.exec();

        platform::Query q(db);
        q.setSql(QStringLiteral(
            "INSERT INTO emailconfigclient (name, fromemail, username, pass, emailreplyto, emailcc, usessl, "
            "outgoingmailserver, outgoingserverport, method, semnaturaemail) VALUES (:pname, :pfromemail, "
            ":pusername, :ppass, :pemailreplyto, :pemailcc, :pusessl, :poutgoingmailserver, "
            ":poutgoingserverport, :pmethod, :psemnaturaemail)"));
        // The single-line boxes are trimmed before storing, apart from the password; the signature
        // keeps its spaces and line breaks.
        q.setParam(QStringLiteral("pname"), numeEB->text().trimmed());
        q.setParam(QStringLiteral("pfromemail"), emailFromEB->text().trimmed());
        q.setParam(QStringLiteral("pusername"), userEB->text().trimmed());
        q.setParam(QStringLiteral("ppass"), parolaCriptata);
        q.setParam(QStringLiteral("pemailreplyto"), emailreplytoEB->text().trimmed());
        q.setParam(QStringLiteral("pemailcc"), emailccEB->text().trimmed());
        q.setParam(QStringLiteral("pusessl"), usesslCB->isChecked() ? 1 : 0);
        q.setParam(QStringLiteral("poutgoingmailserver"), serverEB->text().trimmed());
        bool numar = false;
        const int port = portEB->text().trimmed().toInt(&numar);
        // Text that toInt cannot read, blank included, is stored as NULL with an integer type:
        // "587" gives 587, "" gives NULL.
        q.setParam(QStringLiteral("poutgoingserverport"), numar ? QVariant(port) : QVariant(QMetaType(QMetaType::Int)));
        q.setParam(QStringLiteral("pmethod"), metodaCB->currentText());
        q.setParam(QStringLiteral("psemnaturaemail"), semnaturaMM->toPlainText());
        q.exec();
        t.commit();
    } catch (const platform::DbError &e) {
        platform::ui::error(QStringLiteral("A aparut o eroare la salvarea configurarii emailului!\r\n") + e.message());
        return;
    }
    // Reached only after the commit, so a failed save keeps the typed password in the box for
    // another try. The placeholder is then set from what was just stored, without reading the row
    // again.
    passEB->clear();
    passEB->setPlaceholderText(parolaCriptata.isEmpty() ? QString() : parolaPastrata);
    platform::ui::message(QStringLiteral("Configurarea emailului a fost salvata cu SUCCES!"));
}

void TsendEmail1FM::iesireBBClick()
{
    close();
}

TsendEmail1FM *sendEmail1FM()
{
    return platform::ui::instance<TsendEmail1FM>();
}
