/*
 * Builds and wires the search part shared by the stock windows: a text box and a closed-partners
 * box drive the partners' list, and the date box opens a calendar. Each search trigger ends in the
 * virtual afiseazaBBClick, so a derived window decides which partners are listed. A derived
 * constructor must create dataEB and stocQ before the wiring, and gestiuniLV before the window is
 * shown.
 */
#include "stock/situatieStocFirme.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "stock/dataSituatieStoc.h"
#include "stock/evidentiereOptiuni.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TsituatieStocFirmeFM::TsituatieStocFirmeFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    Edit1 = new QLineEdit(this);
    afiseazaBB = new QPushButton(QStringLiteral("Afiseaza"), this);
    firmeInchiseCB = new QCheckBox(QStringLiteral("Afiseaza si firmele inchise"), this);
    listaFirmeQ = new platform::Query(principalFM()->facturareDB, this);
    DBGrid1 = new platform::ui::DbGrid(this);
}

TsituatieStocFirmeFM::~TsituatieStocFirmeFM() = default;

QHBoxLayout *TsituatieStocFirmeFM::randCautareFirme()
{
    auto *cautare = new QHBoxLayout;
    cautare->addWidget(new QLabel(QStringLiteral("Cautare dupa cod fiscal / denumire firma"), this));
    cautare->addWidget(Edit1, 1);
    cautare->addWidget(new QLabel(QStringLiteral("(contine)"), this));
    cautare->addWidget(afiseazaBB);
    return cautare;
}

void TsituatieStocFirmeFM::leagaCautareFirme()
{
    onKeyPress(dataEB, [this](QChar &k) {
        // The typed character is dropped, so the date changes through the calendar and not by free
        // typing.
        k = QChar();
        alegeDataSituatieStoc(dataEB);
    });
    dataEB->installEventFilter(this);
    Edit1->installEventFilter(this);
    connect(afiseazaBB, &QPushButton::clicked, this, [this] { afiseazaBBClick(); });
    connect(firmeInchiseCB, &QCheckBox::clicked, this, [this] { afiseazaBBClick(); });
    // The stock rows belong to the partner left behind, so they are closed until asked for again.
    connect(listaFirmeQ, &platform::Query::moved, this, [this] { stocQ->close(); });
}

bool TsituatieStocFirmeFM::eventFilter(QObject *obiect, QEvent *eveniment)
{
    if (obiect == dataEB && eveniment->type() == QEvent::MouseButtonPress) {
        alegeDataSituatieStoc(dataEB);
        // The press is consumed here and does not reach the line edit.
        return true;
    }
    // On release the box already holds the new text, which a filter on the press would not see
    // yet.
    if (obiect == Edit1 && eveniment->type() == QEvent::KeyRelease) {
        const int tasta = static_cast<QKeyEvent *>(eveniment)->key();
        afiseazaBBClick();
        if (tasta == Qt::Key_Return || tasta == Qt::Key_Enter)
            DBGrid1->setFocus();
    }
    return platform::ui::Form::eventFilter(obiect, eveniment);
}

void TsituatieStocFirmeFM::FormShow()
{
    // Only a blank date is filled in, so a date picked earlier survives hiding and showing the
    // window.
    if (dataEB->text().trimmed().isEmpty()) {
        const QDateTime server = utilityFM()->dataServer;
        dataEB->setText((server.isValid() ? server.date() : QDate::currentDate()).toString(QStringLiteral("dd.MM.yyyy")));
    }
    afiseazaBBClick();
    evidentiazaOptiuniBifate(this);
    utilityFM()->incarcaGestiuniInLista(gestiuniLV);
}
