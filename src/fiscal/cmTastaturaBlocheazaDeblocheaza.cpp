/*
 * Builds a small dialog with two radio buttons, a picture and an execute button, and turns the
 * chosen option into one command for the register. Showing the form clears the choice and reads
 * the register settings, which okBBClick then hands to a Datecs driver. Ticking an option changes
 * the picture only; nothing is sent until the button is clicked.
 */
#include "fiscal/cmTastaturaBlocheazaDeblocheaza.h"

#include "fiscal/comandaCasaMarcat.h"
#include "fiscal/datecsMP55.h"
#include "platform/sys/host.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TcmTastaturaBlocheazaDeblocheazaFM::TcmTastaturaBlocheazaDeblocheazaFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("cmTastaturaBlocheazaDeblocheazaFM"));
    setWindowTitle(QStringLiteral("TASTATURA - Blocheaza / Deblocheaza"));
    deblocheazaTastaturaCB = new QRadioButton(QStringLiteral("Deblocheaza TASTATURA"), this);
    deblocheazaTastaturaCB->setStyleSheet(QStringLiteral("color: green; font-weight: bold"));
    blocheazaTastaturaCB = new QRadioButton(QStringLiteral("Blocheaza TASTATURA"), this);
    blocheazaTastaturaCB->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    Image1 = new QLabel(this);
    Image1->setMinimumSize(120, 90);
    Image1->setAlignment(Qt::AlignCenter);
    okBB = new QPushButton(QStringLiteral("Executa comanda"), this);
    iesBB = new QPushButton(QStringLiteral("IESIRE"), this);

    auto *radiouri = new QVBoxLayout;
    radiouri->addWidget(deblocheazaTastaturaCB);
    radiouri->addWidget(blocheazaTastaturaCB);
    radiouri->addStretch();
    auto *sus = new QHBoxLayout;
    sus->addLayout(radiouri);
    sus->addWidget(Image1);
    auto *jos = new QHBoxLayout;
    jos->addWidget(okBB);
    jos->addStretch();
    jos->addWidget(iesBB);
    auto *l = new QVBoxLayout(this);
    l->addLayout(sus);
    l->addLayout(jos);

    // toggled also fires on the button that loses its tick, so the test on bifat lets just the
    // newly ticked one load its picture.
    connect(deblocheazaTastaturaCB, &QRadioButton::toggled, this, [this](bool bifat) {
        if (bifat)
            arataImagine(QStringLiteral("casademarcatUnlock.jpg"));
    });
    connect(blocheazaTastaturaCB, &QRadioButton::toggled, this, [this](bool bifat) {
        if (bifat)
            arataImagine(QStringLiteral("casademarcatLock.jpg"));
    });
    connect(okBB, &QPushButton::clicked, this, [this] { okBBClick(); });
    connect(iesBB, &QPushButton::clicked, this, [this] { close(); });
}

TcmTastaturaBlocheazaDeblocheazaFM::~TcmTastaturaBlocheazaDeblocheazaFM() = default;

void TcmTastaturaBlocheazaDeblocheazaFM::arataImagine(const QString &fisier)
{
    const QString gasit = platform::host::findFileCaseInsensitive(fisier);
    QPixmap imagine;
    // An empty path skips the load. Either failure clears the label, so the picture of the other
    // operation cannot stay beside the new choice.
    if (gasit.isEmpty() || !imagine.load(gasit)) {
        Image1->clear();
        platform::ui::message(QStringLiteral("Imaginea ") + QDir::current().filePath(fisier)
                                  + QStringLiteral(" nu a putut fi incarcata."),
                              QStringLiteral("Eroare"), platform::ui::Icon::Error);
        return;
    }
    // The ratio is kept inside the label's current size: a 400x200 picture in a 120x90 label is
    // drawn 120x60.
    Image1->setPixmap(imagine.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TcmTastaturaBlocheazaDeblocheazaFM::debifeaza()
{
    // Qt does not let the ticked button of an exclusive group be unticked by setChecked(false), so
    // exclusivity is lifted for that call and then restored. The toggled(false) it raises is
    // ignored by the handlers, so the picture stays as it was.
    for (QRadioButton *r : {deblocheazaTastaturaCB, blocheazaTastaturaCB}) {
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
    }
}

void TcmTastaturaBlocheazaDeblocheazaFM::FormShow()
{
    debifeaza();
    casaMarcatQ = casaMarcatCurenta();
}

void TcmTastaturaBlocheazaDeblocheazaFM::FormClose(platform::ui::CloseAction &)
{
    // Drops the settings read at show; FormShow reads them afresh at the next opening.
    casaMarcatQ = SetariCasaMarcat();
}

void TcmTastaturaBlocheazaDeblocheazaFM::okBBClick()
{
    // Neither option is ticked after debifeaza, so this case is normal on a first click.
    if (!deblocheazaTastaturaCB->isChecked() && !blocheazaTastaturaCB->isChecked()) {
        platform::ui::warning(QStringLiteral("Selectati operatiunea dorita "));
        blocheazaTastaturaCB->setFocus();
        return;
    }
    // The keyboard commands exist in the Datecs syntax only: that driver
    // writes them whatever the register's model.
    DatecsMP55 casa(casaMarcatQ);
    ComandaUnicaCasaMarcat c;
    c.cod = deblocheazaTastaturaCB->isChecked() ? QStringLiteral("F") : QStringLiteral("H");
    trimiteComandaUnica(casa, c);
    // Unticking here means a second click needs a fresh choice and cannot repeat the command by
    // accident.
    debifeaza();
}

TcmTastaturaBlocheazaDeblocheazaFM *cmTastaturaBlocheazaDeblocheazaFM()
{
    return platform::ui::instance<TcmTastaturaBlocheazaDeblocheazaFM>();
}
