// The till's customer display: what the cashier types, the selected line and
// the total echoed on it; the welcome text while no sale goes on; stand-by
// after the set time.

#include "fiscal/cmEmiteBonFiscal.h"

#include "app/principal.h"
#include "common/utility.h"
#include "common/utilityAfisajClient.h"
#include "fiscal/liniiBonFiscal.h"
#include "platform/db/query.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidgetItem>

#include <cmath>

namespace {

// Runs a handler each time a widget receives an event of a type.
class LaEveniment : public QObject
{
public:
    // The widget is the parent, so the filter is destroyed with it and callers need not keep a
    // pointer. Whatever the handler captures must live as long as the widget.
    LaEveniment(QWidget *w, QEvent::Type tip, std::function<void()> f)
        : QObject(w)
        , m_tip(tip)
        , m_f(std::move(f))
    {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == m_tip)
            m_f();
        // False lets the event go on to the widget: the handler runs before the widget's own focus
        // or resize handling and does not replace it.
        return false;
    }

private:
    QEvent::Type m_tip;
    std::function<void()> m_f;
};

} // namespace

// Each call adds a filter of its own, so handlers pile up on a widget instead of replacing each
// other; Qt runs the one installed last first.
void TcmEmiteBonFiscalFM::laIntrare(QWidget *w, std::function<void()> f)
{
    new LaEveniment(w, QEvent::FocusIn, std::move(f));
}

void TcmEmiteBonFiscalFM::laRedimensionare(QWidget *w, std::function<void()> f)
{
    new LaEveniment(w, QEvent::Resize, std::move(f));
}

// To be run once, after Timer1 and the widgets exist: a second run would connect each handler
// twice. No timer is started while it runs; incarcaSetariAfisaj does that once the settings are
// known.
void TcmEmiteBonFiscalFM::construiesteAfisaj()
{
    TimerStandBy = new QTimer(this);
    TimerStandBy->setInterval(15000);
    dezactiveazaTimerCB->setToolTip(QStringLiteral("Nu afiseaza doar totalul pe displey dupa un interval de timp"));
    dezactiveazaTimerCB->setChecked(true);
    dezactiveazaTimerCB->setVisible(false);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(TimerStandBy, &QTimer::timeout, this, [this] { TimerStandByTimer(); });
    // clicked comes from a click, not from setChecked, so incarcaSetariAfisaj has to apply the
    // box's state to Timer1 itself. Checked means the timer is stopped.
    connect(dezactiveazaTimerCB, &QCheckBox::clicked, this, [this] {
        if (dezactiveazaTimerCB->isChecked())
            Timer1->stop();
        else
            Timer1->start();
    });

    // Input echo: only what the cashier types (the field has the focus or is the keypad's field).
    const auto echo = [this](QLineEdit *e, std::function<void()> scrie) {
        // textChanged also fires when code sets the text, which is why the handler first tests
        // where the cashier is.
        connect(e, &QLineEdit::textChanged, this, [this, e, scrie] {
            // The keypad's field counts while the keypad is in use: a field the
            // program fills while the cashier works elsewhere is not echoed.
            if (e->hasFocus() || (e == campEvidentiat && panelTastatura && !panelTastatura->isHidden()))
                scrie();
        });
    };
    echo(descrServEB, [this] { scrieAfisaj(QStringLiteral("Produs "), descrServEB->text().trimmed()); });
    echo(cantEB, [this] { scrieAfisaj(QStringLiteral("Cantitate "), cantEB->text().trimmed()); });
    echo(textPeBonEB, [this] { scrieAfisaj(textPeBonEB->text().trimmed(), QString()); });
    // Both fields write the joined pair, so a change in either shows it whole: series AB and
    // number 123 give AB123.
    const auto factura = [this] {
        scrieAfisaj(seriaFacturaEB->text().trimmed() + numarFacturaEB->text().trimmed(), QString());
    };
    echo(seriaFacturaEB, factura);
    echo(numarFacturaEB, factura);
    // Entering a field changes no text, so textChanged stays silent; these two handlers show the
    // present content at once.
    laIntrare(textPeBonEB, [this] { scrieAfisaj(textPeBonEB->text().trimmed(), QString()); });
    laIntrare(totalFactEB, [this] { scrieAfisaj(QStringLiteral("Total "), totalFactEB->text()); });
    connect(ListView2, &QTreeWidget::itemClicked, this, [this] {
        afiseazaLinieSelectataPeAfisaj();
        if (principalFM()->optiune140)
            afiseazaBonPeAfisaj();
    });

    auto *inchide = new QAction(QStringLiteral("Inchide afisajul client"), ListView2);
    inchide->setObjectName(QStringLiteral("Inchideafisajulclient1"));
    ListView2->addAction(inchide);
    connect(inchide, &QAction::triggered, this, [this] { Inchideafisajulclient1Click(); });
}

// Needs construiesteAfisaj to have run, since TimerStandBy is created there. With no row found the
// port, sizes and message keep their earlier values, but afisajClientActiv is false and
// scrieAfisaj returns before using them.
void TcmEmiteBonFiscalFM::incarcaSetariAfisaj()
{
    TprincipalFM *p = principalFM();
    platform::Query q(p->facturareDB);
    // Of this computer's row and the shared one, the longer address wins.
    q.setSql(QStringLiteral("SELECT *, length(ip) FROM cmAfisajClientSetari WHERE (ip='127.0.0.1' OR ip = :pip) "
                            "ORDER BY length(ip) DESC LIMIT 1 "));
    q.setParam(QStringLiteral("pip"), utilityFM()->citesteAdresaIpLocala());
    q.open();
    afisajClientActiv = !q.isEmpty() && p->optiune140 != 0;
    int minuteStandBy = 0;
    intervalInchidereAfisaj = 0;
    if (!q.isEmpty()) {
        portAfisajClient = q.field(QStringLiteral("com")).asString();
        numarLiniiAfisaj = q.field(QStringLiteral("numarlinii")).asInteger();
        numarCaracterePeLinieAfisaj = q.field(QStringLiteral("numarcaracterepelinie")).asInteger();
        mesajAfisajClient = q.field(QStringLiteral("mesajpedisplay")).asString();
        minuteStandBy = q.field(QStringLiteral("timpinchidereafisaj")).asInteger();
        // Minutes to milliseconds: 5 becomes 300000.
        intervalInchidereAfisaj = minuteStandBy * 60000;
    }
    // Taken as connected until the first write returns the real state.
    afisajClientConectat = true;
    afisajClientInStandBy = false;
    dezactiveazaTimerCB->setVisible(p->optiune140 != 0);
    if (dezactiveazaTimerCB->isChecked())
        Timer1->stop();
    else
        Timer1->start();
    // A stand-by time of 0 never clears the display.
    TimerStandBy->stop();
    if (minuteStandBy > 0) {
        TimerStandBy->setInterval(intervalInchidereAfisaj);
        TimerStandBy->start();
    }
}

void TcmEmiteBonFiscalFM::scrieAfisaj(const QString &linia1, const QString &linia2)
{
    if (!afisajClientActiv)
        return;
    // The state goes in and the result replaces it, so each write is told how the previous one
    // ended.
    afisajClientConectat = afisajClient::scrieAfisajClient(linia1, linia2, portAfisajClient, numarLiniiAfisaj,
                                                     numarCaracterePeLinieAfisaj, afisajClientConectat);
}

namespace {

// Quantity, unit, "X", price with VAT, "=", value: the second display line of a receipt line.
QString detaliuLinie(const TcmEmiteBonFiscalFM *w, int rand)
{
    // The cells are joined without spaces: 2, BUC, 5,00 and 10,00 read 2BUCX5,00=10,00.
    const platform::ui::ListView *l = w->ListView2;
    return celulaBon(l, rand, w->colCantitate) + celulaBon(l, rand, w->colUm) + QStringLiteral("X") +
           celulaBon(l, rand, w->colPretCuTva) + QStringLiteral("=") + celulaBon(l, rand, w->colValoare);
}

} // namespace

void TcmEmiteBonFiscalFM::afiseazaLinieSelectataPeAfisaj()
{
    const int rand = ListView2->selectedRow();
    if (rand < 0)
        return;
    scrieAfisaj(celulaBon(ListView2, rand, colProdus), detaliuLinie(this, rand));
}

void TcmEmiteBonFiscalFM::afiseazaUltimaLiniePeAfisaj()
{
    const int n = ListView2->itemCount();
    if (n > 0)
        scrieAfisaj(celulaBon(ListView2, n - 1, colProdus), detaliuLinie(this, n - 1));
}

void TcmEmiteBonFiscalFM::afiseazaBonPeAfisaj()
{
    const int n = ListView2->itemCount();
    // A receipt line takes two display lines, hence the half, rounded up. Rows up to k places
    // before the last are kept, at most k + 1 of them: with 4 display lines k is 2, and of 5 rows
    // those with index 2, 3 and 4 stay.
    const int k = static_cast<int>(std::ceil(numarLiniiAfisaj * 0.5));
    QString text;
    for (int i = 0; i < n; ++i) {
        if (n - i - 1 > k)
            continue;
        // The name is cut to the display's width; the detail goes in whole.
        text += celulaBon(ListView2, i, colProdus).left(numarCaracterePeLinieAfisaj) + QStringLiteral("\r\n") +
                detaliuLinie(this, i) + QStringLiteral("\r\n");
    }
    text += QStringLiteral("\r\nTotal = ") + totalFactEB->text();
    if (afisajClientActiv)
        afisajClientConectat = afisajClient::scrieTextAfisajClient(QStringLiteral("@"), text, portAfisajClient, numarLiniiAfisaj,
                                                             numarCaracterePeLinieAfisaj, afisajClientConectat) != 0;
}

// Each tick also sets the wait for the next one: about 17 minutes after the welcome text, 15
// seconds after a total. Setting the interval of a running QTimer restarts it.
void TcmEmiteBonFiscalFM::Timer1Timer()
{
    if (ListView2->itemCount() == 0) {
        scrieAfisaj(mesajAfisajClient, dataEB->text());
        Timer1->setInterval(1000000);
    } else {
        scrieAfisaj(QStringLiteral("Total ") + totalFactEB->text(), QString());
        Timer1->setInterval(15000);
    }
}

void TcmEmiteBonFiscalFM::TimerStandByTimer()
{
    // The timer repeats, so the display is cleared again at each period. Timer1 gets a period of
    // over 27 hours to keep it from soon writing on the cleared display.
    afisajClientInStandBy = afisajClient::golesteAfisajClient(portAfisajClient) != 0;
    Timer1->setInterval(100000000);
}

void TcmEmiteBonFiscalFM::Inchideafisajulclient1Click()
{
    // Unlike the stand-by tick, this leaves Timer1's period alone: if that timer runs, its next
    // tick writes on the display again.
    afisajClientInStandBy = afisajClient::golesteAfisajClient(portAfisajClient) != 0;
}

void TcmEmiteBonFiscalFM::inchideAfisaj()
{
    // A display already cleared stays so; otherwise the welcome text is what remains on it. Both
    // timers then stop, so no later tick writes over it.
    if (!afisajClientInStandBy)
        scrieAfisaj(mesajAfisajClient, dataEB->text());
    Timer1->stop();
    TimerStandBy->stop();
}
