/*
 * Adds the administration entries to the main menu and ties each one to the function that returns
 * its window. A single string serves as the action's object name and as the command key, so
 * choosing an entry leads through executaComanda to the function registered under that name. The
 * last step gives the helper module a callback that opens the options window with a filter already
 * typed.
 */
#include "admin/comenziAdministrare.h"

#include "admin/angajati.h"
#include "admin/consolaSql.h"
#include "admin/copiereSiguranta.h"
#include "admin/setariDiverse.h"
#include "admin/transferTabele.h"
#include "admin/utilizatori.h"
#include "app/principal.h"
#include "common/utility.h"
#include "platform/ui/dialogs.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>

namespace {

// An entry of the "Administrare" menu that runs its command; the menu itself
// is shown to right level 0 only.
void adaugaIntrare(const QString &componenta, const QString &titlu)
{
    TprincipalFM *p = principalFM();
    QMenu *administrare = p->meniu(QStringLiteral("Administrare1"));
    // The object name set below is what this search finds, so a repeated call adds no second
    // entry.
    if (!administrare || administrare->findChild<QAction *>(componenta))
        return;
    QAction *a = administrare->addAction(titlu);
    a->setObjectName(componenta);
    QObject::connect(a, &QAction::triggered, p, [p, componenta] { p->executaComanda(componenta); });
}

} // namespace

void leagaComenziAdministrare()
{
    TprincipalFM *p = principalFM();
    // Only bound to its window; no menu entry is added for it here.
    p->leagaComanda(QStringLiteral("ConfigurareAPLICATIE1"), [] { return setariDiverseFM(); });

    const struct
    {
        const char *componenta;
        const char *titlu;
        // The window functions return different types. The cast to QDialog gives the lambdas one
        // signature, and without captures they convert to plain function pointers.
        QDialog *(*fereastra)();
    } intrari[] = {
        {"Utilizatorisidrepturi1", "Utilizatori si drepturi", [] { return static_cast<QDialog *>(utilizatoriFM()); }},
        {"Angajati1", "Angajati", [] { return static_cast<QDialog *>(angajatiFM()); }},
        {"Salvarebazadedate1", "Salvare baza de date", [] { return static_cast<QDialog *>(copiereSigurantaFM()); }},
        {"ConsolaSQL1", "Consola SQL", [] { return static_cast<QDialog *>(consolaSqlFM()); }},
        {"Transfertabele1", "Transfer tabele intre baze de date",
         [] { return static_cast<QDialog *>(transferTabeleFM()); }},
    };
    for (const auto &i : intrari) {
        const QString componenta = QLatin1String(i.componenta);
        adaugaIntrare(componenta, QLatin1String(i.titlu));
        p->leagaComanda(componenta, i.fereastra);
    }

    // The stock-validation reminder offers the options filtered on a word.
    utilityFM()->deschideSetariFiltrate = [](const QString &filtru) {
        TsetariDiverseFM *setari = setariDiverseFM();
        // The filter is set before the modal display, which holds the flow until the window
        // closes.
        setari->Edit2->setText(filtru);
        platform::ui::showModal(setari);
    };
}
