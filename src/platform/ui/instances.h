#pragma once

#include <functional>

namespace platform::ui {

// Every window exists once for the whole run and is reached through its
// global accessor (facturaServFM()), which creates it on first use. Tests
// destroy them all between tests.
void registerInstance(void **slot, std::function<void()> destroy);
void destroyAllInstances();

template <class T>
T *instance()
{
    static T *window = nullptr;
    if (!window) {
        window = new T();
        registerInstance(reinterpret_cast<void **>(&window), [] {
            delete window;
            window = nullptr;
        });
    }
    return window;
}

} // namespace platform::ui
