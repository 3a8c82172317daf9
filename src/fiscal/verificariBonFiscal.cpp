/*
 * Checks a price text for decimals a cash register cannot take and nudges quantities before they
 * are compared. The price check works on the text, not on a number, so it sees the decimals
 * exactly as written.
 */
#include "fiscal/verificariBonFiscal.h"

#include "platform/ui/dialogs.h"

bool verificaZecimalePretCasa(const QString &pret, int pozitie)
{
    const QString text = pret.trimmed();
    const int virgula = text.indexOf(QLatin1Char(','));
    if (virgula < 0)
        return false;
    const QString zecimale = text.mid(virgula + 1);
    if (zecimale.size() <= 2)
        return false;
    bool douaSemnificative = true;
    // Zeros after the second decimal are harmless: "12,3400" passes, "12,345" warns. Without a
    // comma there is nothing to check, and the count shown in the warning includes trailing zeros.
    for (int i = 2; i < zecimale.size(); ++i)
        if (zecimale.at(i) != QLatin1Char('0'))
            douaSemnificative = false;
    if (douaSemnificative)
        return false;
    platform::ui::DialogRequest r;
    r.caption = QStringLiteral("Atentionare");
    r.icon = platform::ui::Icon::Warning;
    r.text = QStringLiteral("ATENTIE !\r\n") +
             QStringLiteral("Casele de marcat lucreaza cu preturi fara TVA care au cel mult 2 zecimale.\r\n") +
             QStringLiteral("La pozitia ") + QString::number(pozitie) + QStringLiteral(" pretul fara TVA ") + pret +
             QStringLiteral(" are ") + QString::number(zecimale.size()) + QStringLiteral(" zecimale!\r\n") +
             QStringLiteral("Pot sa apara erori sau diferente de calcul la generarea bonului fiscal.\r\n\r\nDupa caz "
                            "corectati sau nu aceasta valoare sau setati numarul de zecimale la pretul din nomenclator "
                            "la 2 pentru rotunjire automata la 2 zecimale (Administrare->Configurare APLICATIE).");
    platform::ui::ask(r);
    return true;
}

double corecteazaRotunjire(double x)
{
    // Worked example: 2.5 becomes 25000.1 and then 2.50001. A negative value also moves up, from
    // -2.5 to -2.49999.
    return (x * 10000.0f + 0.1L) * 0.0001L;
}
