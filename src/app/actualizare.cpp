/*
 * Offers and installs a newer version of the program. verifica reads the version published at the
 * configured address, compares it with the installed one and asks the user; descarcaSiPorneste
 * then fetches the checksum, downloads the installer, compares the two and starts it. Up to the
 * question a failure ends the check silently, while after it each failure is shown. The program
 * quits only once the installer has been started.
 */
#include "app/actualizare.h"

#include "app/configurare.h"
#include "platform/net/http.h"
#include "platform/sys/host.h"
#include "platform/ui/dialogs.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// The same name is used for the installed file and for the one at the update address.
const QString kFisierVersiune = QStringLiteral("versiuneMerivalto.txt");
const QString kProgramActualizare = QStringLiteral("merivalto-update.run");

QString primaLinie(const QByteArray &text)
{
    // Trimming also removes the carriage return of a Windows line end, so "1.2\r\n" gives "1.2".
    return QString::fromUtf8(text).section(QLatin1Char('\n'), 0, 0).trimmed();
}

// Returns lower-case hex, or an empty string if the file cannot be read. An empty result never
// equals the 64 digits already checked by the caller, so an unreadable file is refused.
QString sha256Fisier(const QString &cale)
{
    QFile f(cale);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace

Actualizare::Actualizare()
    : Actualizare(Configurare::citeste().adresaActualizare)
{
}

// The launcher is kept as a replaceable function, and by default starts the program detached, so
// that it goes on after this one quits.
Actualizare::Actualizare(const QString &adresa)
    : pornesteProgram([](const QString &program) { return platform::host::startDetached(program, {}); })
    , m_adresa(adresa.trimmed())
{
}

QString Actualizare::versiuneInstalata(const QString &director)
{
    const QString cale = platform::host::findFileCaseInsensitive(kFisierVersiune, director);
    QFile f(cale);
    // A missing or unreadable file gives an empty version, which esteVersiuneMaiNoua treats as all
    // zeros.
    if (cale.isEmpty() || !f.open(QIODevice::ReadOnly))
        return QString();
    return primaLinie(f.readAll());
}

// Compares number by number, not as text: 1.10 is newer than 1.9 because 10 > 9. Missing parts
// count as 0, so 1.2 and 1.2.0 are equal and the answer is false. An offer without digits is never
// newer.
bool Actualizare::esteVersiuneMaiNoua(const QString &oferita, const QString &instalata)
{
    static const QRegularExpression separator(QStringLiteral("[^0-9]+"));
    const QStringList a = oferita.split(separator, Qt::SkipEmptyParts);
    const QStringList b = instalata.split(separator, Qt::SkipEmptyParts);
    if (a.isEmpty())
        return false;
    for (int i = 0; i < qMax(a.size(), b.size()); ++i) {
        const qlonglong x = i < a.size() ? a[i].toLongLong() : 0;
        const qlonglong y = i < b.size() ? b[i].toLongLong() : 0;
        if (x != y)
            return x > y;
    }
    return false;
}

QString Actualizare::adresaFisier(const QString &nume) const
{
    if (m_adresa.endsWith(QLatin1Char('/')))
        return m_adresa + nume;
    return m_adresa + QLatin1Char('/') + nume;
}

void Actualizare::verifica()
{
    // An empty address turns the check off.
    if (m_adresa.isEmpty())
        return;
    const platform::net::HttpResult r = platform::net::get(adresaFisier(kFisierVersiune), 15);
    if (!r.ok)
        return;
    const QString oferita = primaLinie(r.body);
    const QString instalata = versiuneInstalata();
    if (!esteVersiuneMaiNoua(oferita, instalata))
        return;
    if (!platform::ui::questionYesNo(QStringLiteral("Este disponibila o versiune noua a programului: ") + oferita
                                         + QStringLiteral("\r\nVersiunea instalata: ")
                                         + (instalata.isEmpty() ? QStringLiteral("-") : instalata)
                                         + QStringLiteral("\r\nDoriti sa descarcati si sa instalati versiunea noua?"),
                                     QStringLiteral("Actualizare")))
        return;
    // On false the error has already been shown and the program goes on running.
    if (descarcaSiPorneste())
        QCoreApplication::quit();
}

bool Actualizare::descarcaSiPorneste()
{
    // A folder of its own (mode 0700), so no other user can swap the file
    // between the check and the start.
    QTemporaryDir temporar(QDir(directorDescarcare.isEmpty()
                                    ? QStandardPaths::writableLocation(QStandardPaths::TempLocation)
                                    : directorDescarcare)
                               .filePath(QStringLiteral("merivalto-update-XXXXXX")));
    // From here each early return lets the destructor of temporar delete the folder with whatever
    // was downloaded.
    if (!temporar.isValid()) {
        platform::ui::error(QStringLiteral("Descarcarea versiunii noi a esuat!\r\n") + temporar.errorString());
        return false;
    }
    const QString program = temporar.filePath(kProgramActualizare);

    // The checksum is read first, so without a usable one the installer is not downloaded at all.
    const platform::net::HttpResult suma = platform::net::get(adresaFisier(kProgramActualizare + QStringLiteral(".sha256")));
    // Takes the first word only, since such files often have the file name after the sum. Lower
    // case matches the output of sha256Fisier.
    const QString sumaPublicata = suma.ok ? QString::fromLatin1(suma.body).section(QRegularExpression(QStringLiteral("\\s+")), 0, 0,
                                                                                   QString::SectionSkipEmpty).toLower()
                                          : QString();
    // SHA-256 has 256 bits, which is 64 hex digits. The empty string left by a failed request does
    // not match either.
    static const QRegularExpression hex64(QStringLiteral("^[0-9a-f]{64}$"));
    if (!hex64.match(sumaPublicata).hasMatch()) {
        platform::ui::error(QStringLiteral("Nu s-a putut citi suma de control SHA-256 a versiunii noi!\r\n"
                                           "Actualizarea nu a fost descarcata.")
                            + (suma.ok ? QString() : QStringLiteral("\r\n") + suma.errorText));
        return false;
    }

    const platform::net::HttpResult descarcare = platform::net::download(adresaFisier(kProgramActualizare), program);
    if (!descarcare.ok) {
        platform::ui::error(QStringLiteral("Descarcarea versiunii noi a esuat!\r\n") + descarcare.errorText);
        return false;
    }

    if (sha256Fisier(program) != sumaPublicata) {
        QFile::remove(program);
        platform::ui::error(QStringLiteral("Fisierul descarcat nu corespunde sumei de control SHA-256 publicate!\r\n"
                                           "Fisierul a fost sters, iar actualizarea nu a fost pornita."));
        return false;
    }

    // A downloaded file is not executable by default, so the owner's execute right must be set
    // before the start; group and others get none.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // An empty launcher is handled as a failed start, since calling it would throw.
    if (!pornesteProgram || !pornesteProgram(program)) {
        platform::ui::error(QStringLiteral("Programul de actualizare nu a putut fi pornit!\r\n") + program);
        return false;
    }
    // The started program still needs its file.
    temporar.setAutoRemove(false);
    return true;
}
