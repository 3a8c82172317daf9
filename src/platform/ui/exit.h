#pragma once

#include <functional>

namespace platform::ui {

// Ends the program with the given exit code. The default ends the process at
// once (std::exit); tests install a hook to observe the request instead.
void terminateProcess(int code);

// Replaces what terminateProcess does; an empty function restores the default.
void setTerminateHook(std::function<void(int)> hook);

} // namespace platform::ui
