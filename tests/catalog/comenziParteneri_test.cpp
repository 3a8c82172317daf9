// The main-menu commands of the partners open their windows.
#include "catalog/comenziParteneri.h"

#include "app/principal.h"
#include "catalog/agendaFirma.h"
#include "catalog/asociereFirmaAgent.h"
#include "catalog/asociereZonaJudet.h"
#include "catalog/prelClienti.h"
#include "catalog/prelClientiPunctLucru.h"
#include "catalog/prelTara.h"
#include "catalog/preluareZona.h"
#include "support/fixturaNomenclator.h"
#include "support/scripteddialogs.h"

#include <QDialog>

namespace {

using ComenziParteneriTest = NomenclatorTest;

// Binds the partner commands, runs each one by name and expects the very dialog object that its
// accessor returns.
TEST_F(ComenziParteneriTest, EachCommandShowsItsWindowModally)
{
    leagaComenziParteneri();
    const QList<QPair<QString, QDialog *>> comenzi = {
        {QStringLiteral("Firme1"), prelClientiFM()},
        {QStringLiteral("Tari1"), prelTaraFM()},
        {QStringLiteral("PuncteLucruFirme"), prelClientiPunctLucruFM()}, // both menu entries
        {QStringLiteral("Agendafirme1"), agendaFirmaFM()},
        {QStringLiteral("DefinireZone1"), preluareZonaFM()},
        {QStringLiteral("AsociereZoneJudete1"), asociereZonaJudetFM()},
        {QStringLiteral("AsociereAgentiFirme1"), asociereFirmaAgentFM()},
    };
    QDialog *aratata = nullptr;
    // Takes the place of the user: it remembers which dialog was opened and returns immediately,
    // so the loop can go on.
    testsupport::ModalHookGuard hook([&](QDialog *d) {
        aratata = d;
        return 0;
    });
    for (const auto &c : comenzi) {
        // Emptied on each turn, so a command that opens no window fails instead of passing on the
        // dialog left by the one before it.
        aratata = nullptr;
        principalFM()->executaComanda(c.first);
        EXPECT_EQ(aratata, c.second) << c.first.toStdString();
    }
}

} // namespace
