/*
 * Builds the common frame of the windows that change a page format. A derived constructor goes
 * through it in order: the base constructor makes the title and the date box, the window adds its
 * own controls, creeazaButoane makes the buttons and aseazaFereastra lays everything out.
 */
#include "invoicing/schimbaFormatBaza.h"

#include "platform/ui/dialogs.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TschimbaFormatBazaFM::TschimbaFormatBazaFM(QWidget *parent, const QString &numeObiect, const QString &titlu)
    : platform::ui::Form(parent)
{
    setObjectName(numeObiect);
    setWindowTitle(titlu);
    m_titlu = new QLabel(titlu, this);
    QFont f = m_titlu->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    m_titlu->setFont(f);
    Label1 = new QLabel(this);
    Label1->setFont(f);
    dataFactEB = new QLineEdit(this);
    dataFactEB->setReadOnly(true);
}

TschimbaFormatBazaFM::~TschimbaFormatBazaFM() = default;

void TschimbaFormatBazaFM::creeazaButoane()
{
    salveazaModificariBB = new QPushButton(QStringLiteral("SALVEAZA Modificarea"), this);
    BitBtn1 = new QPushButton(QStringLiteral("IESIRE"), this);
    // The lambda calls a pure virtual method, so the click reaches the save of the derived window.
    connect(salveazaModificariBB, &QPushButton::clicked, this, [this] { salveazaModificariBBClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { close(); });
}

// creeazaButoane must have run before, since both button pointers are null until then. The grid
// passes into the window's layout, which takes ownership of it.
void TschimbaFormatBazaFM::aseazaFereastra(QGridLayout *grila)
{
    auto *butoane = new QHBoxLayout;
    butoane->addWidget(salveazaModificariBB);
    butoane->addStretch(1);
    butoane->addWidget(BitBtn1);
    auto *l = new QVBoxLayout(this);
    l->addWidget(m_titlu);
    l->addWidget(Label1);
    l->addLayout(grila);
    l->addLayout(butoane);
}

void TschimbaFormatBazaFM::anunta(const QString &text)
{
    platform::ui::ask({QString(), text, platform::ui::Icon::Information, platform::ui::Ok, platform::ui::Ok});
}
