/*
 * Provides the shared widget helpers used by the windows: event handlers for plain widgets,
 * row-dependent painting, labelled boxes and short dialogs. The four event functions all end in
 * leaga, which finds or creates the filter of a widget and stores the handler under its event
 * type; when Qt delivers an event, the filter looks that type up and runs what it finds.
 * StilRanduri works apart from this, as a delegate that lets a callback adjust each cell before it
 * is drawn.
 */
#include "admin/ajutorFerestre.h"

#include <QEvent>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QWidget>

namespace interfata {

namespace {

// One filter per widget, owned by it, holding a handler per event type.
class FiltruEvenimente : public QObject
{
public:
    explicit FiltruEvenimente(QWidget *widget)
        : QObject(widget)
    {
        widget->installEventFilter(this);
    }

    static FiltruEvenimente *pentru(QWidget *widget)
    {
        // Searching the children keeps a second binding on the same filter, so one event does not
        // pass through several of them. The class has no Q_OBJECT, hence dynamic_cast instead of
        // qobject_cast.
        for (QObject *copil : widget->children()) {
            if (auto *filtru = dynamic_cast<FiltruEvenimente *>(copil))
                return filtru;
        }
        return new FiltruEvenimente(widget);
    }

    QHash<int, std::function<void()>> handlere;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const auto it = handlere.constFind(int(event->type()));
        if (it != handlere.constEnd() && *it) {
            // A copy: the handler may replace the handlers of this widget.
            const std::function<void()> handler = *it;
            handler();
        }
        // The base returns false, so the widget still handles the event itself after the handler
        // has run.
        return QObject::eventFilter(watched, event);
    }
};

void leaga(QWidget *widget, QEvent::Type tip, std::function<void()> handler)
{
    // insert replaces: a second laClick on one widget drops the first handler, while its FocusIn
    // handler stays.
    FiltruEvenimente::pentru(widget)->handlere.insert(int(tip), std::move(handler));
}

} // namespace

void laClick(QWidget *widget, std::function<void()> handler)
{
    leaga(widget, QEvent::MouseButtonPress, std::move(handler));
}

void laDubluClick(QWidget *widget, std::function<void()> handler)
{
    leaga(widget, QEvent::MouseButtonDblClick, std::move(handler));
}

void laIntrare(QWidget *widget, std::function<void()> handler)
{
    leaga(widget, QEvent::FocusIn, std::move(handler));
}

void laTastaEliberata(QWidget *widget, std::function<void()> handler)
{
    leaga(widget, QEvent::KeyRelease, std::move(handler));
}

StilRanduri::StilRanduri(Stil stil, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_stil(std::move(stil))
{
}

void StilRanduri::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // The base call must come first, because it fills the font and palette that the callback then
    // changes.
    QStyledItemDelegate::initStyleOption(option, index);
    QColor culoare = option->palette.color(QPalette::Text);
    m_stil(index.row(), option->font, culoare);
    option->palette.setColor(QPalette::Text, culoare);
    // Selected cells draw with HighlightedText, so without this line the row would lose its colour
    // when selected.
    option->palette.setColor(QPalette::HighlightedText, culoare);
}

QLabel *adaugaRand(QGridLayout *grila, int rand, const QString &eticheta, QWidget *caseta, int coloana)
{
    auto *label = new QLabel(eticheta, caseta->parentWidget());
    // A mnemonic in the label text (&) moves the focus to the box. With coloana 2 the label sits
    // in column 2 and the box in 3.
    label->setBuddy(caseta);
    grila->addWidget(label, rand, coloana);
    grila->addWidget(caseta, rand, coloana + 1);
    return label;
}

bool intreabaDaNu(const QString &text, const QString &titlu, platform::ui::Icon icon)
{
    platform::ui::DialogRequest cerere;
    cerere.caption = titlu;
    cerere.text = text;
    cerere.icon = icon;
    cerere.buttons = platform::ui::Yes | platform::ui::No;
    cerere.defaultButton = platform::ui::No;
    // Any answer other than Yes counts as a refusal.
    return platform::ui::ask(cerere) == platform::ui::Yes;
}

void mesaj(const QString &text, const QString &titlu, platform::ui::Icon icon)
{
    platform::ui::message(text, titlu, icon);
}

} // namespace interfata
