#include "platform/ui/dialogs.h"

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
        const struct { int ours; QMessageBox::StandardButton theirs; } map[] = {
            {Ok, QMessageBox::Ok},       {Cancel, QMessageBox::Cancel}, {Yes, QMessageBox::Yes},
            {No, QMessageBox::No},       {Abort, QMessageBox::Abort},   {Retry, QMessageBox::Retry},
            {Ignore, QMessageBox::Ignore},
        };
        for (const auto &m : map) {
            if (request.buttons & m.ours) {
                QPushButton *b = box.addButton(m.theirs);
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
    return ask({caption, text, Icon::Question, Yes | No, defaultYes ? Yes : No}) == Yes;
}

int showModal(QDialog *dialog)
{
    if (g_modalHook)
        return g_modalHook(dialog);
    return dialog->exec();
}

void setModalHook(ModalHook hook)
{
    g_modalHook = std::move(hook);
}

} // namespace platform::ui
