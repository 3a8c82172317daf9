/*
 * Routes messages, questions and modal windows through replaceable globals. The helpers such as
 * warning and questionYesNo build a DialogRequest and pass it to ask, which hands it to the
 * current service: the one in g_service, or the built-in message box when that is null.
 * RepeatedMessageFilter puts itself in front of the current service while it lives and passes on
 * what it does not hold back. showModal has a separate hook of its own.
 */
#include "platform/ui/dialogs.h"

#include <utility>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

namespace platform::ui {

namespace {

class MessageBoxService : public DialogService
{
public:
    int ask(const DialogRequest &request) override
    {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(request.caption);
        QString text = request.text;
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        box.setText(text);
        switch (request.icon) {
        case Icon::Information: box.setIcon(QMessageBox::Information); break;
        case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
        case Icon::Error: box.setIcon(QMessageBox::Critical); break;
        case Icon::Question: box.setIcon(QMessageBox::Question); break;
        case Icon::None: break;
        }
        // The buttons speak the program's language whatever translations Qt has.
        const struct { int ours; QMessageBox::StandardButton theirs; const char *caption; } map[] = {
            {Ok, QMessageBox::Ok, "OK"},           {Cancel, QMessageBox::Cancel, "Renunta"},
            {Yes, QMessageBox::Yes, "Da"},         {No, QMessageBox::No, "Nu"},
            {Abort, QMessageBox::Abort, "Abandon"}, {Retry, QMessageBox::Retry, "Reincearca"},
            {Ignore, QMessageBox::Ignore, "Ignora"},
        };
        for (const auto &m : map) {
            if (request.buttons & m.ours) {
                QPushButton *b = box.addButton(m.theirs);
                b->setText(QString::fromLatin1(m.caption));
                // A default that is not among the requested buttons is ignored, because this runs
                // only for buttons being added.
                if (request.defaultButton == m.ours)
                    box.setDefaultButton(b);
            }
        }
        box.exec();
        for (const auto &m : map) {
            if (box.clickedButton() == box.button(m.theirs))
                return m.ours;
        }
        return (request.buttons & Cancel) ? Cancel : (request.buttons & No) ? No : Ok;
    }
};

MessageBoxService g_default;
// Not owned: whoever installs a service must keep it alive until it is replaced.
DialogService *g_service = nullptr;
ModalHook g_modalHook;

} // namespace

DialogService *dialogService()
{
    return g_service ? g_service : &g_default;
}

void setDialogService(DialogService *service)
{
    g_service = service;
}

int ask(const DialogRequest &request)
{
    return dialogService()->ask(request);
}

// m_previous may be null, meaning the built-in boxes. Filters nest, each remembering the one
// before, so they must be destroyed in reverse order of creation.
RepeatedMessageFilter::RepeatedMessageFilter(const QString &repeated)
    : m_previous(g_service)
    , m_repeated(repeated)
{
    g_service = this;
}

RepeatedMessageFilter::~RepeatedMessageFilter()
{
    g_service = m_previous;
}

// The text to pass as `repeated` must have this form: caption "Eroare" and text "X" give "Eroare",
// a newline, then "X".
QString RepeatedMessageFilter::key(const DialogRequest &request)
{
    return request.caption + QLatin1Char('\n') + request.text;
}

int RepeatedMessageFilter::ask(const DialogRequest &request)
{
    if (request.buttons == Ok) {
        // Recorded before the comparison, so lastMessage also reports a message held back. With an
        // empty m_repeated the filter only records.
        m_last = key(request);
        if (!m_repeated.isEmpty() && m_last == m_repeated)
            return Ok;
    }
    // The service in place before this one answers, even if the question
    // opens a window that asks more.
    DialogService *self = std::exchange(g_service, m_previous);
    // Goes through the global ask, which now finds m_previous; with this filter still in place it
    // would call itself without end. Questions asked meanwhile bypass the filter and leave m_last
    // alone.
    const int answer = platform::ui::ask(request);
    g_service = self;
    return answer;
}

void showMessage(const QString &text)
{
    ask({QApplication::applicationName(), text, Icon::None, Ok, Ok});
}

void message(const QString &text, const QString &caption, Icon icon)
{
    ask({caption, text, icon, Ok, Ok});
}

void warning(const QString &text, const QString &caption)
{
    ask({caption, text, Icon::Warning, Ok, Ok});
}

void error(const QString &text, const QString &caption)
{
    ask({caption, text, Icon::Error, Ok, Ok});
}

bool questionYesNo(const QString &text, const QString &caption, bool defaultYes)
{
    // Any answer other than Yes counts as No.
    return ask({caption, text, Icon::Question, Yes | No, defaultYes ? Yes : No}) == Yes;
}

int showModal(QDialog *dialog)
{
    // The hook stands in for exec() entirely, and its return value becomes the dialog's result.
    if (g_modalHook)
        return g_modalHook(dialog);
    return dialog->exec();
}

void setModalHook(ModalHook hook)
{
    g_modalHook = std::move(hook);
}

} // namespace platform::ui
