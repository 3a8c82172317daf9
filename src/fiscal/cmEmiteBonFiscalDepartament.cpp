// The till's ticket for the department printer: the lines collected so far as
// a "PROFORMA" text file, a line per product in the day's log, and the site's
// print script run on it; a big button then clears the list for the next
// customer.

#include "fiscal/cmEmiteBonFiscal.h"

#include "app/principal.h"
#include "common/office/officeAutomation.h"
#include "common/utility.h"
#include "fiscal/liniiBonFiscal.h"
#include "platform/sys/host.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QBoxLayout>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include <unistd.h>

namespace {

// Gives the starting folder. It is used while the program's static data is being set up, so it
// must not depend on the application object or on a window.
QString implicitDosarDepartament()
{
#ifdef Q_OS_WIN
    return QStringLiteral("c:/imprimantaDepartament");
#else
    return QDir::homePath() + QStringLiteral("/imprimantaDepartament");
#endif
}

// Reads the time anew at each call, so the lines of one ticket may carry slightly different times
// in the log.
QString moment()
{
    return office::citesteMomentServer().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

} // namespace

// Shared by all instances of the window and read at each print, so a new value takes effect from
// the next ticket.
QString TcmEmiteBonFiscalFM::dosarImprimantaDepartament = implicitDosarDepartament();

// Adds the big clear button, hidden until a ticket is printed, and the print action on the list.
// ListView2 must exist by then.
void TcmEmiteBonFiscalFM::construiesteImprimantaDepartament()
{
    stergeProduseleBB = new QPushButton(QStringLiteral("S T E R G E   P R O D U S E L E   D I N   I N   L I S T A "),
                                        this);
    stergeProduseleBB->setObjectName(QStringLiteral("stergeProduseleBB"));
    stergeProduseleBB->setMinimumHeight(60);
    QFont f = stergeProduseleBB->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    stergeProduseleBB->setFont(f);
    stergeProduseleBB->hide();
    // Under the receipt list.
    for (int i = 0; layout() && i < layout()->count(); ++i)
        if (auto *l = qobject_cast<QBoxLayout *>(layout()->itemAt(i)->layout()); l && l->indexOf(ListView2) >= 0) {
            l->insertWidget(l->indexOf(ListView2) + 1, stergeProduseleBB);
            break;
        }
    connect(stergeProduseleBB, &QPushButton::clicked, this, [this] { stergeProduseleBBClick(); });
    // After a successful print the focus rests on this button, so the till's keys have to be
    // handled here as well or they would be lost.
    onKeyDown(stergeProduseleBB, [this](int tasta, Qt::KeyboardModifiers) {
        switch (tasta) {
        case Qt::Key_F5:
        case Qt::Key_F6:
        case Qt::Key_F10:
        case Qt::Key_F12:
        case Qt::Key_Equal:
            // F5 becomes 116, F6 117, F10 121 and F12 123. The equals sign lies outside that row
            // and gets its own code, 187. The code is stored before emiteBonDinTastatura is
            // called, as that takes no argument.
            ultimaTastaApasata = tasta == Qt::Key_Equal ? 187 : 112 + (tasta - Qt::Key_F1);
            emiteBonDinTastatura();
            return true;
        case Qt::Key_F9:
            ultimaTastaApasata = 120;
            tiparesteBonImprimantaDepartament();
            return true;
        default:
            return false;
        }
    });

    auto *tipareste = new QAction(
        QStringLiteral("Tipareste bon la imprimanta (tasta F9 pentru printare direct la imprimanta)"), ListView2);
    tipareste->setObjectName(QStringLiteral("Tiparestebonlaimprimanta1"));
    // Being one of the list's actions, it also appears in the pop-up that construiesteCautare
    // fills on a double click.
    ListView2->addAction(tipareste);
    connect(tipareste, &QAction::triggered, this, [this] { tiparesteBonImprimantaDepartament(); });
}

// Writes the ticket and the log, closes both files and only then runs the script, waiting for it
// to end. The receipt list is left as it is, so the sale can still be issued or cleared
// afterwards. An empty list still gives a ticket, with the heading and the total alone.
void TcmEmiteBonFiscalFM::tiparesteBonImprimantaDepartament()
{
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    stergeProduseleBB->show();
    const QString dosar = QDir::cleanPath(dosarImprimantaDepartament);
    const QString caleBon = dosar + QStringLiteral("/bon.txt");
    const QString caleLog =
        dosar + QStringLiteral("/log/") + office::citesteMomentServer().toString(QStringLiteral("yyyyMMdd"));
    // The log carries the date in its name, so tickets of one day share a file. It is optional: a
    // negative descriptor merely skips the log, while the ticket file is required and its failure
    // ends the printing.
    const int log = u->deschideSauCreeazaFisier(caleLog);
    const int bon = u->creeazaFisier(caleBon);
    if (bon < 0) {
        if (log >= 0)
            ::close(log);
        platform::ui::warning(QStringLiteral("Nu s-a generat fisierul ") + QDir::toNativeSeparators(caleBon)
                                  + QStringLiteral(" . Verificati drepturile pe calculator sau daca exista directorul ")
                                  + QDir::toNativeSeparators(dosar) + QLatin1Char(' '),
                              QStringLiteral("Atentie"));
        return;
    }

    const QString sfarsit = QStringLiteral("\r\n");
    QString textBon = p->denumireEmitent + sfarsit + QString(24, QLatin1Char('-')) + sfarsit + QStringLiteral("PROFORMA")
                      + sfarsit;
    QString textLog;
    for (int r = 0; r < ListView2->itemCount(); ++r) {
        const QString nume = celulaBon(ListView2, r, colProdus);
        const QString cant = celulaBon(ListView2, r, colCantitate);
        const QString um = celulaBon(ListView2, r, colUm);
        const QString pret = celulaBon(ListView2, r, colPretCuTva);
        const QString valoare = celulaBon(ListView2, r, colValoare);
        textBon += nume + sfarsit + QStringLiteral("     ") + cant + QLatin1Char(' ') + um + QStringLiteral(" X ") + pret
                   + QStringLiteral(" = ") + valoare + sfarsit;
        // One log line holds name, quantity, unit, price, value, user and time, separated by "@",
        // with the values taken as the list shows them.
        textLog += QStringList{nume, cant, um, pret, valoare, p->numeUtilizator, moment()}.join(QLatin1Char('@'))
                   + sfarsit;
    }
    // The total is the text of the window's total field and is not added up from the lines here.
    textBon += QString(19, QLatin1Char('-')) + sfarsit + QStringLiteral("Total de plata : ") + totalFactEB->text()
               + sfarsit + sfarsit + QStringLiteral("Va multumim!") + sfarsit + moment()
               + QStringLiteral("\r\n\r\n\r\n\r\n.\r\n\r\n ");
    // The five separators stand for the five empty product fields, so the user and the time fall
    // in the same columns as on the product lines.
    textLog += QStringLiteral("@@@@@") + p->numeUtilizator + QLatin1Char('@') + moment()
               + QStringLiteral("@Total de plata@") + totalFactEB->text() + sfarsit + QString(19, QLatin1Char('-'))
               + sfarsit;
    u->scrieLaSfarsitFisier(bon, textBon);
    ::close(bon);
    if (log >= 0) {
        u->scrieLaSfarsitFisier(log, textLog);
        ::close(log);
    }

    // The site's script gets the path as an argument, never through a command line.
    const QString script = QDir::toNativeSeparators(dosar + QStringLiteral("/tiparesteBon.bat"));
#ifdef Q_OS_WIN
    const QString program = QStringLiteral("cmd");
    const QStringList argumente{QStringLiteral("/c"), script};
#else
    const QString program = QStringLiteral("/bin/sh");
    const QStringList argumente{script};
#endif
    // Runs in the ticket's folder, so the script can use relative names. The window waits here
    // until the script ends.
    const platform::host::ProcessResult rez = platform::host::runAndWait(program, argumente, dosar);
    // A script that does not start and one that ends with a code other than 0 are treated alike:
    // the command is shown and the focus returns to an emptied quantity. The files already written
    // stay in place.
    if (!rez.started || rez.exitCode != 0) {
        platform::ui::message(QStringLiteral("Executia comenzii de printare!\r\n") + QStringLiteral("Comanda executata este\r\n")
                                  + program + QLatin1Char(' ') + argumente.join(QLatin1Char(' '))
                                  + QStringLiteral("\r\n\r\nVerificati calea si numele fisierului pentru a identifica "
                                                   "erorile aparute."),
                              QStringLiteral("Eroare"), platform::ui::Icon::Warning);
        cantEB->clear();
        cantEB->setFocus();
        return;
    }
    stergeProduseleBB->setFocus();
}

void TcmEmiteBonFiscalFM::stergeProduseleBBClick()
{
    stergeProduseleBB->hide();
    ListView2->clear();
    // The code field gets the focus only if it can take it, as a hidden or disabled field would
    // not; otherwise the name field does.
    if (principalFM()->optiune45 && codReperEB->isVisible() && codReperEB->isEnabled())
        codReperEB->setFocus();
    else
        descrServEB->setFocus();
}
