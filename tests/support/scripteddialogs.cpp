/*
 * Answers the program's dialogs from a script, so tests run without a user. A ScriptedDialogs
 * block installs itself as the dialog service, takes its expectations in the order of the expect
 * calls and reports a test failure for a dialog that is unexpected, different or missing.
 * ModalHookGuard does the similar job for modal windows, through a hook that lasts as long as the
 * guard.
 */
#include "support/scripteddialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace testsupport {

namespace {

// The blocks alive, the newest last: it answers, and when it ends the one
// before it answers again (blocks may also end out of order).
std::vector<ScriptedDialogs *> &blocuriActive()
{
    static std::vector<ScriptedDialogs *> blocuri;
    return blocuri;
}

} // namespace

ScriptedDialogs::ScriptedDialogs()
{
    blocuriActive().push_back(this);
    platform::ui::setDialogService(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    // A test that has already called verify is not checked again here, so expectations added after
    // that call need another verify.
    if (!m_verified)
        verify();
    auto &blocuri = blocuriActive();
    // Removes this block wherever it stands, since the one that ends need not be the last.
    blocuri.erase(std::remove(blocuri.begin(), blocuri.end(), this), blocuri.end());
    platform::ui::setDialogService(blocuri.empty() ? nullptr : blocuri.back());
}

ScriptedDialogs &ScriptedDialogs::expect(const QString &text, int answer, const QString &caption)
{
    m_expected.append({text, caption, answer});
    return *this;
}

int ScriptedDialogs::ask(const platform::ui::DialogRequest &request)
{
    // Recorded before the checks, so unexpected dialogs are in the list too.
    m_seen.append(request.caption + QStringLiteral(": ") + request.text);
    if (m_expected.isEmpty()) {
        ADD_FAILURE() << "unexpected dialog [" << request.caption.toStdString() << "] "
                      << request.text.toStdString();
        // The failure does not stop the test, so the program still needs an answer and gets the
        // dialog's default button.
        return request.defaultButton;
    }
    // Taken off even when it does not match, so the next dialog is compared with the next
    // expectation.
    const Expectation e = m_expected.takeFirst();
    // The text may be just a part of the dialog's text, but a caption has to match in full; an
    // empty caption accepts any.
    if (!request.text.contains(e.text) || (!e.caption.isEmpty() && e.caption != request.caption)) {
        ADD_FAILURE() << "expected a dialog with \"" << e.text.toStdString() << "\", got ["
                      << request.caption.toStdString() << "] " << request.text.toStdString();
        return request.defaultButton;
    }
    return e.answer;
}

void ScriptedDialogs::verify()
{
    m_verified = true;
    for (const Expectation &e : std::as_const(m_expected))
        ADD_FAILURE() << "expected dialog never came: \"" << e.text.toStdString() << "\"";
    m_expected.clear();
}

ModalHookGuard::ModalHookGuard(platform::ui::ModalHook hook)
{
    platform::ui::setModalHook(std::move(hook));
}

ModalHookGuard::~ModalHookGuard()
{
    // Clears the hook without bringing back an earlier one, so guards are not to be nested.
    platform::ui::setModalHook({});
}

} // namespace testsupport
