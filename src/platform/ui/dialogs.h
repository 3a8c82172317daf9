#pragma once

#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace platform::ui {

enum class Icon { None, Information, Warning, Error, Question };

enum Button {
    NoButton = 0,
    Ok = 0x1,
    Cancel = 0x2,
    Yes = 0x4,
    No = 0x8,
    Abort = 0x10,
    Retry = 0x20,
    Ignore = 0x40,
};

// One message or question put to the user. Lines of text are separated by "\r\n".
struct DialogRequest
{
    QString caption;
    QString text;
    Icon icon = Icon::Information;
    int buttons = Ok;
    int defaultButton = Ok;
};

// Every message box and question goes through the one service, so tests can
// answer from a script.
class DialogService
{
public:
    virtual ~DialogService() = default;
    // Returns the button chosen.
    virtual int ask(const DialogRequest &request) = 0;
};

DialogService *dialogService();
// nullptr puts the real message boxes back.
void setDialogService(DialogService *service);

int ask(const DialogRequest &request);

// While it lives, a plain message (an OK button only) whose caption and text
// are `repeated` is not shown again; every other message and question goes
// to the user as usual. Used so that a box refusing key after key tells why
// once.
class RepeatedMessageFilter : public DialogService
{
public:
    explicit RepeatedMessageFilter(const QString &repeated);
    ~RepeatedMessageFilter() override;
    int ask(const DialogRequest &request) override;
    // Caption and text of the last plain message shown (or held back) while it lived.
    QString lastMessage() const { return m_last; }

    static QString key(const DialogRequest &request);

private:
    DialogService *m_previous;
    QString m_repeated;
    QString m_last;
};
// A message with the application's title as caption.
void showMessage(const QString &text);
// A message with its caption ("Mesaj", "Atentionare", "Atentie", "Eroare").
void message(const QString &text, const QString &caption = QStringLiteral("Mesaj"), Icon icon = Icon::Information);
void warning(const QString &text, const QString &caption = QStringLiteral("Atentionare"));
void error(const QString &text, const QString &caption = QStringLiteral("Eroare"));
// A Yes/No question; a risky one (the default) answers No on Enter.
bool questionYesNo(const QString &text, const QString &caption = QStringLiteral("Atentie"), bool defaultYes = false);

// Modal showing of a window. Tests replace the hook to play the user's part.
using ModalHook = std::function<int(QDialog *)>;
int showModal(QDialog *dialog);
void setModalHook(ModalHook hook); // an empty hook restores exec()

} // namespace platform::ui
