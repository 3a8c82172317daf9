#include "platform/ui/exit.h"

#include <cstdlib>

namespace platform::ui {

namespace {

std::function<void(int)> &terminateHook()
{
    static std::function<void(int)> hook;
    return hook;
}

} // namespace

void terminateProcess(int code)
{
    if (auto &hook = terminateHook()) {
        hook(code);
        return;
    }
    // A modal window may hold its own event loop, so end at once rather than
    // asking the application's loop to quit.
    std::exit(code);
}

void setTerminateHook(std::function<void(int)> hook)
{
    terminateHook() = std::move(hook);
}

} // namespace platform::ui
