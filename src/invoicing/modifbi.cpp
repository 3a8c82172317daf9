/*
 * Replaces the series and number of one delegate's identity card. Input is checked twice: the key
 * handlers filter and adjust each typed character, and the save click tests the finished text,
 * which may also have been pasted. The edits are emptied on each showing, so both values are
 * entered anew, while idDelegat must be set beforehand to select the row. A failed test shows a
 * message and keeps the form open.
 */
#include "invoicing/modifbi.h"

#include "invoicing/delegat.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

TmodifbiFM *modifbiFM()
{
    return platform::ui::instance<TmodifbiFM>();
}

namespace {

// Accepts only the ASCII digits; QChar::isDigit would also let through decimal digits of other
// scripts.
bool esteCifra(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

TmodifbiFM::TmodifbiFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("modifbiFM"));
    setWindowTitle(QStringLiteral("Modificare Buletin"));

    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    serieEB = new QLineEdit(this);
    serieEB->setObjectName(QStringLiteral("serieEB"));
    serieEB->setMaxLength(2);
    nrEB = new QLineEdit(this);
    nrEB->setObjectName(QStringLiteral("nrEB"));
    nrEB->setMaxLength(6);
    BitBtn1 = new QPushButton(QStringLiteral("Salvez"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Iesire"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    auto *l = new QGridLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Nume-prenume:"), this), 0, 0);
    l->addWidget(Label4, 0, 1);
    l->addWidget(new QLabel(QStringLiteral("Serie BI:"), this), 1, 0);
    l->addWidget(serieEB, 1, 1);
    l->addWidget(new QLabel(QStringLiteral("Nr BI:"), this), 2, 0);
    l->addWidget(nrEB, 2, 1);
    l->addWidget(BitBtn1, 3, 0);
    l->addWidget(BitBtn2, 3, 1);

    // The handlers take the character by reference, so they can replace it, as with upper case, or
    // set it to a null QChar to reject it.
    onKeyPress(serieEB, [this](QChar &tasta) { serieEBKeyPress(tasta); });
    onKeyPress(nrEB, [this](QChar &tasta) { nrEBKeyPress(tasta); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

TmodifbiFM::~TmodifbiFM() = default;

void TmodifbiFM::FormShow()
{
    serieEB->clear();
    nrEB->clear();
}

void TmodifbiFM::serieEBKeyPress(QChar &tasta)
{
    const bool stergere = tasta == QLatin1Char('\b');
    // A third character or a space is dropped without a message. Backspace is exempt from the
    // length test, as otherwise a full field could not be corrected from the keyboard.
    if ((serieEB->text().size() >= 2 && !stergere) || tasta == QLatin1Char(' ')) {
        tasta = QChar();
        return;
    }
    if (stergere)
        return;
    // Letters are raised to upper case as they are typed, so "rx" is entered as "RX".
    if (tasta.isLetter()) {
        tasta = tasta.toUpper();
        return;
    }
    platform::ui::message(QStringLiteral("Numai caractere !"), QStringLiteral("Mesaj"));
    tasta = QChar();
}

void TmodifbiFM::nrEBKeyPress(QChar &tasta)
{
    const bool stergere = tasta == QLatin1Char('\b');
    // Same order as for the series: a seventh character or a space is dropped silently, backspace
    // passes, and only then does a character that is not a digit bring up the message.
    if ((nrEB->text().size() >= 6 && !stergere) || tasta == QLatin1Char(' ')) {
        tasta = QChar();
        return;
    }
    if (stergere || esteCifra(tasta))
        return;
    platform::ui::message(QStringLiteral("Numarul accepta numai CIFRE !"), QStringLiteral("Mesaj"));
    tasta = QChar();
}

void TmodifbiFM::BitBtn1Click()
{
    const QString serie = serieEB->text().trimmed();
    const QString numar = nrEB->text().trimmed();
    if (serie.isEmpty()) {
        platform::ui::message(QStringLiteral("Completati seria buletinului."), QStringLiteral("Mesaj"));
        return;
    }
    // The length is tested after trimming, so a pasted "12345 " counts as five characters and is
    // refused.
    if (numar.size() != 6) {
        platform::ui::message(QStringLiteral("Numarul buletinului trebuie sa fie din 6 cifre."),
                              QStringLiteral("Mesaj"));
        return;
    }
    // Digits only: a sign or a blank would pass as a number but is no card number.
    if (!std::all_of(numar.begin(), numar.end(), esteCifra)) {
        platform::ui::message(QStringLiteral("Numarul trebuie sa contina numai cifre."), QStringLiteral("Mesaj"));
        return;
    }
    // The number is passed as text, not converted, so the leading zeros of "004512" are kept in
    // the parameter.
    modificaDelegat(idDelegat, QStringLiteral("seriebi=:pserie, nrbi=:pnr"),
                    {{QStringLiteral("pserie"), serie}, {QStringLiteral("pnr"), numar}});
    close();
}

void TmodifbiFM::BitBtn2Click()
{
    close();
}
