/*
 * Builds a key filter that edits the typed character in place; a nulled character means the key is
 * refused.
 */
#include "cash/filtruTasteSuma.h"

#include "platform/ui/dialogs.h"

std::function<void(QChar &)> filtruTasteSuma(const QString &refuz)
{
    return [refuz](QChar &tasta) {
        // Runs before the test, so a dot passes as a comma.
        if (tasta == QLatin1Char('.'))
            tasta = QLatin1Char(',');
        if (tasta.isDigit() || tasta == QLatin1Char(',') || tasta == QLatin1Char('-') || tasta == QChar(8))
            return;
        tasta = QChar();
        platform::ui::message(refuz, QStringLiteral("Mesaj"));
    };
}
