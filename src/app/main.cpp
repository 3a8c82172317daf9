// Start-up: the application object with its title, every shell window
// created once (the main window first, the login window second), the main
// window shown, the automatic login, then the message loop.
#include "app/ataseazaDocumentScanat.h"
#include "app/calendar.h"
#include "app/calendarOKCancel.h"
#include "app/comenzi.h"
#include "app/dateAdm.h"
#include "app/logare.h"
#include "app/principal.h"
#include "app/progress.h"
#include "app/tastatura.h"
#include "app/webBrowser.h"
#include "platform/db/dberror.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

#include <clocale>
#include <cstring>
#include <exception>

namespace {

// An error no handler caught is shown, and work goes on.
class Aplicatie : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        // The server's or the system's own text goes under the program's
        // sentence that says what happened and what to do.
        try {
            return QApplication::notify(receiver, event);
        } catch (const platform::DbError &e) {
            platform::ui::error(QStringLiteral("Operatia nu a putut fi terminata din cauza unei erori la baza de date.\r\n"
                                               "Verificati legatura cu serverul si incercati din nou; daca eroarea se "
                                               "repeta, anuntati administratorul.\r\n\r\nDetalii: ")
                                + e.message());
        } catch (const std::exception &e) {
            platform::ui::error(QStringLiteral("Operatia nu a putut fi terminata din cauza unei erori neprevazute.\r\n"
                                               "Incercati din nou; daca eroarea se repeta, anuntati administratorul."
                                               "\r\n\r\nDetalii: ")
                                + QString::fromLocal8Bit(e.what()));
        }
        return false;
    }
};

} // namespace

int main(int argc, char **argv)
{
    // The database driver takes its client encoding from the locale: it must be UTF-8.
    std::setlocale(LC_ALL, "");
    const char *ctype = std::setlocale(LC_CTYPE, nullptr);
    if (!ctype || (!std::strstr(ctype, "UTF-8") && !std::strstr(ctype, "utf8"))) {
        qputenv("LC_ALL", "C.UTF-8");
        std::setlocale(LC_ALL, "C.UTF-8");
    }

    Aplicatie app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Merivalto"));
    QApplication::setApplicationDisplayName(QStringLiteral("Merivalto"));
    // The program speaks Romanian: calendar, day and month names, and Qt's
    // own texts where the installed Qt translations have them.
    const QLocale romana(QLocale::Romanian, QLocale::Romania);
    QLocale::setDefault(romana);
    QTranslator traducereQt;
    if (traducereQt.load(romana, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&traducereQt);

    TprincipalFM *principal = principalFM();
    logareFM();
    dateAdmFM();
    calendarFM();
    calendarOKCancelFM();
    progressFM();
    webBrowserFM();
    ataseazaDocumentScanatFM();
    tastaturaFM();
    leagaComenzileFerestrelor();

    principal->show();
    // Without an automatic login, the login window of the selected company
    // opens at once.
    QTimer::singleShot(0, principal, [principal] {
        if (!principal->conecteazaAutomat() && !principal->esteConectat && !principal->sursaDateFirma().isEmpty())
            principal->Logon1Click();
    });
    return app.exec();
}
