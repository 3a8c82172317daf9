/*
 * Replaces the name of one delegate. idDelegat selects the row to change, so it must be set before
 * the user saves; the form itself loads nothing, and the label and the edit show whatever was put
 * into them. Saving checks the name, passes it to modificaDelegat and closes the form, while the
 * other button closes it without writing.
 */
#include "invoicing/modifNumeDeleg.h"

#include "invoicing/delegat.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TmodifNumeDelegFM *modifNumeDelegFM()
{
    return platform::ui::instance<TmodifNumeDelegFM>();
}

TmodifNumeDelegFM::TmodifNumeDelegFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("modifNumeDelegFM"));
    setWindowTitle(QStringLiteral("Modificare nume-prenume delegat"));

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    numeEB = new QLineEdit(this);
    numeEB->setObjectName(QStringLiteral("numeEB"));
    BitBtn1 = new QPushButton(QStringLiteral("Salvez"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Iesire"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    auto *l = new QGridLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Serie-Nr Card Identitate :"), this), 0, 0);
    l->addWidget(Label2, 0, 1);
    l->addWidget(new QLabel(QStringLiteral("Nume :"), this), 1, 0);
    l->addWidget(numeEB, 1, 1);
    l->addWidget(BitBtn1, 2, 0);
    l->addWidget(BitBtn2, 2, 1);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

TmodifNumeDelegFM::~TmodifNumeDelegFM() = default;

void TmodifNumeDelegFM::BitBtn1Click()
{
    const QString nume = numeEB->text().trimmed();
    // The text is already trimmed, so a name made only of blanks is refused too, and the form
    // stays open for a correction.
    if (nume.isEmpty()) {
        platform::ui::message(QStringLiteral("Completati numele."), QStringLiteral("Mesaj"));
        return;
    }
    // The second argument is the list of assignments and the third its parameters; the key pnume
    // must match the placeholder :pnume. The name travels as a parameter, so an apostrophe in it
    // needs no escaping.
    modificaDelegat(idDelegat, QStringLiteral("nume=:pnume"), {{QStringLiteral("pnume"), nume}});
    close();
}

void TmodifNumeDelegFM::BitBtn2Click()
{
    close();
}
