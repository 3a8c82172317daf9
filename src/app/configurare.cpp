/*
 * Reads the program's settings from an INI file, found whatever the case of its name, and tells
 * whether the login marker exists.
 */
#include "app/configurare.h"

#include "platform/sys/host.h"

#include <QSettings>

Configurare Configurare::citeste(const QString &director)
{
    Configurare c;
    const QString fisier = platform::host::findFileCaseInsensitive(QStringLiteral("merivalto.ini"), director);
    if (fisier.isEmpty())
        return c;
    QSettings s(fisier, QSettings::IniFormat);
    // The part before the slash is the INI section. A missing key gives an empty string, just as a
    // missing file does.
    c.firmaAutomata = s.value(QStringLiteral("conectare/firma")).toString().trimmed();
    c.utilizatorAutomat = s.value(QStringLiteral("conectare/utilizator")).toString().trimmed();
    c.adresaActualizare = s.value(QStringLiteral("actualizare/adresa")).toString().trimmed();
    c.firmaRegistreBanca = s.value(QStringLiteral("registreBanca/firma")).toString().trimmed();
    return c;
}

bool Configurare::existaMarcajConectareAutomata(const QString &director)
{
    return !platform::host::findFileCaseInsensitive(QStringLiteral("conexiune.txt"), director).isEmpty();
}
