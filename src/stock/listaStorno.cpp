/*
 * Shared frame of the pickers that choose the document line to be reversed. The constructor builds
 * the widgets and two queries from an Aspect and routes each click, row change and filter change
 * to a virtual method of the concrete picker. Showing the window clears the old choice, fills in
 * the period and runs the first search; closing it while m_ales is false clears the choice again.
 * A picker therefore has to set m_ales before it closes with a choice.
 */
#include "stock/listaStorno.h"

#include "app/calendar.h"
#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Day and month get no leading zero: 5 March 2024 gives 5.3.2024.
QString dataScurta(const QDate &d)
{
    return QStringLiteral("%1.%2.%3").arg(d.day()).arg(d.month()).arg(d.year());
}

} // namespace

TlistaStornoFM::TlistaStornoFM(const Aspect &aspect, QWidget *parent)
    : platform::ui::Form(parent)
    , m_aspect(aspect)
{
    setObjectName(aspect.numeObiect);
    setWindowTitle(aspect.titlu);
    platform::Database &db = principalFM()->facturareDB;
    nirVechiQ = new platform::Query(db, this);
    nirVechiQ->setObjectName(QStringLiteral("nirVechiQ"));
    continutNirQR = new platform::Query(db, this);
    continutNirQR->setObjectName(QStringLiteral("continutNirQR"));

    delaEB = new QLineEdit(this);
    panalaEB = new QLineEdit(this);
    for (QLineEdit *e : {delaEB, panalaEB})
        e->setReadOnly(true);
    afiseazaBB = new QPushButton(QStringLiteral("Afiseaza"), this);
    beneficiarEB = new QLineEdit(this);
    observatiiEB = new QLineEdit(this);
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    denprodusEB = new QLineEdit(this);
    DBGrid2 = new platform::ui::DbGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    selecteazaBB = new QPushButton(QStringLiteral("Selecteaza reper la care se face STORNO"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE FARA SELECTARE STORNO"), this);

    auto *sus = new QGridLayout;
    sus->addWidget(new QLabel(QStringLiteral("De la data"), this), 0, 0);
    sus->addWidget(delaEB, 0, 1);
    sus->addWidget(new QLabel(QStringLiteral("Pana la data"), this), 0, 2);
    sus->addWidget(panalaEB, 0, 3);
    sus->addWidget(afiseazaBB, 0, 4);
    sus->addWidget(new QLabel(QStringLiteral("De la beneficiar"), this), 1, 0);
    sus->addWidget(beneficiarEB, 1, 1, 1, 2);
    sus->addWidget(new QLabel(QStringLiteral("Contin la observatii"), this), 1, 3);
    sus->addWidget(observatiiEB, 1, 4);
    m_randDenumire = new QHBoxLayout;
    m_randDenumire->addWidget(new QLabel(QStringLiteral("Denumire produs"), this));
    m_randDenumire->addWidget(denprodusEB, 1);
    auto *jos = new QHBoxLayout;
    jos->addWidget(selecteazaBB);
    jos->addWidget(iesireBB);
    auto *l = new QVBoxLayout(this);
    l->addLayout(sus);
    l->addWidget(DBGrid1, 1);
    l->addLayout(m_randDenumire);
    l->addWidget(new QLabel(aspect.explicatieLinii, this));
    l->addWidget(DBGrid2, 1);
    l->addLayout(jos);
    resize(900, 560);

    // These slots reach virtual methods, several of them pure in this class. They run on a signal,
    // after the picker is fully constructed, so the picker's own version is called; the
    // constructor itself must not call them.
    connect(afiseazaBB, &QPushButton::clicked, this, [this] { afiseazaBBClick(); });
    connect(selecteazaBB, &QPushButton::clicked, this, [this] { selecteazaBBClick(); });
    connect(DBGrid2, &platform::ui::DbGrid::activated, this, [this] { linieActivata(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });
    connect(DBGrid1, &platform::ui::DbGrid::currentRowChanged, this, [this] { documentSchimbat(); });
    connect(denprodusEB, &QLineEdit::textChanged, this, [this] { denumireSchimbata(); });
    // The period boxes take no typing: any key opens the calendar.
    for (QLineEdit *e : {delaEB, panalaEB}) {
        // The box is read-only, so its text changes only through the calendar. Focus then moves
        // from the start date to the end date, and from there to the show button.
        onKeyPress(e, [this, e](QChar &k) {
            k = QChar();
            platform::ui::showModal(calendarFM());
            const QDate d = calendarFM()->citesteData();
            e->setText(m_aspect.dataCuZerouri ? d.toString(QStringLiteral("dd.MM.yyyy")) : dataScurta(d));
            (e == delaEB ? static_cast<QWidget *>(panalaEB) : afiseazaBB)->setFocus();
        });
    }
}

void TlistaStornoFM::FormShow()
{
    m_ales = false;
    golesteSelectia();
    QDate azi = QDate::currentDate();
    try {
        // The server's date is preferred as today. If reading it throws, the local date set above
        // stays and the window still opens.
        utilityFM()->citesteDataServer();
        azi = utilityFM()->dataServer.date();
    } catch (const std::exception &) {
    }
    // Only an empty box is filled, so a period chosen earlier survives when the same window is
    // shown again. With zilePerioada 60 and 1.3.2024 as today, the start is 1.1.2024.
    if (delaEB->text().trimmed().isEmpty())
        delaEB->setText(dataScurta(azi.addDays(-m_aspect.zilePerioada)));
    if (panalaEB->text().trimmed().isEmpty())
        panalaEB->setText(dataScurta(azi));
    afiseazaBBClick();
}

void TlistaStornoFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    // Closed by the close box: no choice.
    if (!m_ales)
        golesteSelectia();
    nirVechiQ->close();
    continutNirQR->close();
}

void TlistaStornoFM::iesireBBClick()
{
    // m_ales has to be false before close(), because FormClose keeps the selection when it is
    // true. The selection is then cleared a second time, so a picker's golesteSelectia must
    // tolerate repeated calls.
    golesteSelectia();
    m_ales = false;
    close();
}
