/*
 * Builds a grid of buttons from rows of text and turns each click into key events for another
 * widget. The label is also the key's identity: the constructor hands it to apasaTasta, which
 * compares it with fixed names, so a label changed in kRanduri must be changed there or in
 * kTasteNumite too.
 */
#include "app/tastatura.h"

#include "platform/ui/instances.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace {

// A space separates two keys and '|' stands for a space inside a label, so "<-|Bksp" becomes the
// one key "<- Bksp".
const char *const kRanduri[] = {
    "1 2 3 4 5 6 7 8 9 0 - <-|Bksp",
    "Q W E R T Y U I O P Del|->",
    "A S D F G H J K L . , ENTER",
    "Z X C V B N M / * + Clear Esc",
    "Home S|P|A|C|E End",
};

struct TastaNumita
{
    const char *eticheta;
    int cod;
};

const TastaNumita kTasteNumite[] = {
    {"<- Bksp", Qt::Key_Backspace}, {"Del ->", Qt::Key_Delete}, {"ENTER", Qt::Key_Return},
    {"Esc", Qt::Key_Escape},        {"Home", Qt::Key_Home},     {"End", Qt::Key_End},
};

void trimite(QWidget *tinta, int cod, const QString &text)
{
    QKeyEvent apasare(QEvent::KeyPress, cod, Qt::NoModifier, text);
    QKeyEvent eliberare(QEvent::KeyRelease, cod, Qt::NoModifier, text);
    // sendEvent delivers at once and does not take ownership, which is why both events can live on
    // the stack.
    QApplication::sendEvent(tinta, &apasare);
    QApplication::sendEvent(tinta, &eliberare);
}

} // namespace

TtastaturaFM::TtastaturaFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("tastaturaFM"));
    setWindowTitle(QStringLiteral("Tastatura"));
    // A keyboard that took the focus would take it from the box it types into.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto *layout = new QGridLayout(this);
    int rand = 0;
    for (const char *r : kRanduri) {
        int coloana = 0;
        for (QString eticheta : QString::fromLatin1(r).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            eticheta.replace(QLatin1Char('|'), QLatin1Char(' '));
            auto *b = new QPushButton(eticheta, this);
            b->setFocusPolicy(Qt::NoFocus);
            b->setMinimumSize(56, 48);
            // A label longer than two characters spans two columns: "Home" takes two, "Q" takes
            // one.
            const int latime = eticheta.size() > 2 ? 2 : 1;
            layout->addWidget(b, rand, coloana, 1, latime);
            coloana += latime;
            connect(b, &QPushButton::clicked, this, [this, eticheta] { apasaTasta(eticheta); });
        }
        ++rand;
    }
}

TtastaturaFM::~TtastaturaFM() = default;

TtastaturaFM *tastaturaFM()
{
    return platform::ui::instance<TtastaturaFM>();
}

void TtastaturaFM::apasaTasta(const QString &tasta)
{
    // campCurent is a QPointer, so it turns null when its widget is destroyed and the focused
    // widget is used instead.
    QWidget *tinta = campCurent ? campCurent.data() : QApplication::focusWidget();
    if (!tinta || tinta == this || isAncestorOf(tinta))
        return;
    if (tasta == QLatin1String("Clear")) {
        if (auto *e = qobject_cast<QLineEdit *>(tinta))
            e->clear();
        else if (auto *p = qobject_cast<QPlainTextEdit *>(tinta))
            p->clear();
        else if (auto *t = qobject_cast<QTextEdit *>(tinta))
            t->clear();
        return;
    }
    if (tasta == QLatin1String("S P A C E")) {
        trimite(tinta, Qt::Key_Space, QStringLiteral(" "));
        return;
    }
    for (const TastaNumita &n : kTasteNumite) {
        if (tasta == QLatin1String(n.eticheta)) {
            // Return carries "\r" as its text; the other named keys carry none and act through
            // their code alone.
            trimite(tinta, n.cod, n.cod == Qt::Key_Return ? QStringLiteral("\r") : QString());
            return;
        }
    }
    if (tasta.size() == 1) {
        const QChar c = tasta.at(0);
        // For letters and digits the upper-case character equals the Qt key code, so "Q" sends
        // Qt::Key_Q; signs such as "/" go with code 0 and are typed from the text.
        trimite(tinta, c.isLetterOrNumber() ? c.toUpper().unicode() : 0, c);
    }
}
