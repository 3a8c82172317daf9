#pragma once

#include "platform/ui/form.h"

#include <QString>

namespace platform::net {
class SmtpClient;
}

// The helper module every window uses: settings, numbers and dates, series
// numbers, lookups, input checks, temporary tables, the connection check,
// the amount in words and e-mail. A window that is never shown.
class TutilityFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TutilityFM(QWidget *parent = nullptr);
    ~TutilityFM() override;

    // --- E-mail (utilityEmail.cpp) ---
    bool verificaAdresaEmail(const QString &adresa);
    bool conecteazaSmtpSsl(platform::net::SmtpClient &smtp, const QString &utilizator, const QString &parola);
    bool conecteazaSmtpFaraSsl(platform::net::SmtpClient &smtp, const QString &utilizator, const QString &parola);
    bool trimiteEmail(platform::net::SmtpClient &smtp, int idFirma, const QString &deLaAdresa,
                      const QString &deLaNume, const QString &catre, const QString &cc, const QString &raspunsLa,
                      const QString &subiect, const QString &corp, const QString &utilizator,
                      const QString &parola);
    void deconecteazaSmtp(platform::net::SmtpClient &smtp);
};

// The helper module, created on first use.
TutilityFM *utilityFM();
