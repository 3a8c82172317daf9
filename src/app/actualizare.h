#pragma once

#include <QString>
#include <functional>

// The update check and the download of a newer version. The update site is
// the folder address of the configuration ([actualizare] adresa) and holds:
//   versiuneMerivalto.txt          the newest version ("2.4.1")
//   merivalto-update.run           the program that installs it
//   merivalto-update.run.sha256    the SHA-256 of that program, in hex
// A downloaded program is started only when its SHA-256 equals the published one.
class Actualizare
{
public:
    // Uses the configured address; an empty address turns the check off.
    Actualizare();
    explicit Actualizare(const QString &adresa);

    // The installed version: the first line of "versiuneMerivalto.txt" of the
    // working directory (or of `director`); "" when there is none.
    static QString versiuneInstalata(const QString &director = QString());
    // True when `oferita` is a later version than `instalata` (numbers compared
    // part by part: "2.10" is later than "2.9").
    static bool esteVersiuneMaiNoua(const QString &oferita, const QString &instalata);

    // Asks the site for its version; when it is newer, asks the user and
    // downloads it. A site that cannot be reached is passed over in silence.
    void verifica();
    // Downloads the program, verifies it and starts it. False when anything
    // failed (the user has been told) or the program was not started.
    bool descarcaSiPorneste();

    // Starts the verified program; tests replace it.
    std::function<bool(const QString &program)> pornesteProgram;
    // Where the private download folder is made; the system's temporary folder when empty.
    QString directorDescarcare;

private:
    QString adresaFisier(const QString &nume) const;
    QString m_adresa;
};
