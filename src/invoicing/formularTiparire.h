#pragma once

// Creating and freeing the global instance of an invoicing print form for one
// print (the forms of the invoice windows, of blank and old documents).

#include "platform/report/reportform.h"
#include "platform/ui/dialogs.h"

#include <QString>

#include <exception>

// A fresh instance of the form class; nullptr, after telling the user that
// the default printer is closed, when the form cannot be created.
template <class T>
T *creeazaFormularTiparire()
{
    try {
        return platform::report::createGlobalForm<T>();
    } catch (const std::exception &) {
        platform::ui::message(QStringLiteral("Imprimanta 'default' a calculatorului este inchisa."),
                              QStringLiteral("Nu e valida imprimanta!"));
        return nullptr;
    }
}

// Frees the form of that class; an error freeing a print that is over is of
// no interest any more.
template <class T>
void elibereazaFormularTiparire()
{
    try {
        platform::report::releaseGlobalForm<T>();
    } catch (...) {
    }
}
