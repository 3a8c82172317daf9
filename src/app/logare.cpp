/*
 * Collects a user name and password for a company and reports the outcome as a modal result. The
 * caller runs pregateste before showing the window; FormShow then places the cursor according to
 * what was filled in. After acceptance the typed values remain in the edit boxes, where the caller
 * can read them.
 */
#include "app/logare.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TlogareFM::TlogareFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("logareFM"));
    setWindowTitle(QStringLiteral("Autentificare"));
    auto *layout = new QFormLayout(this);
    firmaLL = new QLabel(this);
    utilizatorEB = new QLineEdit(this);
    utilizatorEB->setObjectName(QStringLiteral("utilizatorEB"));
    parolaEB = new QLineEdit(this);
    parolaEB->setObjectName(QStringLiteral("parolaEB"));
    parolaEB->setEchoMode(QLineEdit::Password);
    layout->addRow(QStringLiteral("Firma"), firmaLL);
    layout->addRow(QStringLiteral("Utilizator"), utilizatorEB);
    layout->addRow(QStringLiteral("Parola"), parolaEB);

    auto *butoane = new QHBoxLayout;
    okBB = new QPushButton(QStringLiteral("O K"), this);
    // Enter pressed in either edit box triggers this button.
    okBB->setDefault(true);
    renuntaBB = new QPushButton(QStringLiteral("Renunta"), this);
    butoane->addStretch(1);
    butoane->addWidget(okBB);
    butoane->addWidget(renuntaBB);
    layout->addRow(butoane);

    connect(okBB, &QPushButton::clicked, this, [this] { okBBClick(); });
    connect(renuntaBB, &QPushButton::clicked, this, [this] { renuntaBBClick(); });
}

TlogareFM::~TlogareFM() = default;

void TlogareFM::pregateste(const QString &firma, const QString &utilizator)
{
    firmaLL->setText(firma);
    utilizatorEB->setText(utilizator);
    // The window is reused between logins, so a password left from an earlier one must be removed
    // here.
    parolaEB->clear();
}

void TlogareFM::FormShow()
{
    // With a proposed name such as "ana" only the password is left to type.
    if (utilizatorEB->text().isEmpty())
        utilizatorEB->setFocus();
    else
        parolaEB->setFocus();
}

void TlogareFM::okBBClick()
{
    // Trimming serves only the check: "  " is refused, while " ana " passes and keeps its spaces
    // in the box. An empty password is not stopped here.
    if (utilizatorEB->text().trimmed().isEmpty()) {
        platform::ui::message(QStringLiteral("Completati numele utilizatorului!"), QStringLiteral("Atentionare"),
                              platform::ui::Icon::Warning);
        utilizatorEB->setFocus();
        return;
    }
    setModalResult(QDialog::Accepted);
}

void TlogareFM::renuntaBBClick()
{
    // Unlike acceptance, cancelling leaves no typed password in the window, which outlives its
    // closing.
    parolaEB->clear();
    setModalResult(QDialog::Rejected);
}

TlogareFM *logareFM()
{
    return platform::ui::instance<TlogareFM>();
}
