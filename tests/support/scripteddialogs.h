#pragma once

#include "platform/ui/dialogs.h"

#include <QList>
#include <QStringList>

namespace testsupport {

// Plays the user's part for messages and questions: each expected dialog is
// matched in order by a part of its text (and its caption when given) and
// answered. An unexpected dialog fails the test, and so does an expected one
// that never came. Blocks nest: when an inner block ends, the outer one
// answers again.
class ScriptedDialogs : public platform::ui::DialogService
{
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    // A message or question whose text contains `text`; answered with `answer`.
    ScriptedDialogs &expect(const QString &text, int answer = platform::ui::Ok,
                            const QString &caption = QString());
    ScriptedDialogs &answerYes(const QString &text) { return expect(text, platform::ui::Yes); }
    ScriptedDialogs &answerNo(const QString &text) { return expect(text, platform::ui::No); }

    int ask(const platform::ui::DialogRequest &request) override;

    // Every dialog shown so far, as "caption: text".
    QStringList seen() const { return m_seen; }
    // Checks now that every expected dialog came (also done at destruction).
    void verify();

private:
    struct Expectation
    {
        QString text;
        QString caption;
        int answer;
    };
    QList<Expectation> m_expected;
    QStringList m_seen;
    bool m_verified = false;
};

// Replaces the modal showing of windows for the lifetime of the object.
class ModalHookGuard
{
public:
    explicit ModalHookGuard(platform::ui::ModalHook hook);
    ~ModalHookGuard();
};

} // namespace testsupport
