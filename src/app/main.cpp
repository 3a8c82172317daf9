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
#include <QTimer>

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
        try {
            return QApplication::notify(receiver, event);
        } catch (const platform::DbError &e) {
            platform::ui::error(e.message());
        } catch (const std::exception &e) {
            platform::ui::error(QString::fromLocal8Bit(e.what()));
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
    QTimer::singleShot(0, principal, [principal] { principal->conecteazaAutomat(); });
    return app.exec();
}
