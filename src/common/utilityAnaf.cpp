// The helper module's side of the exchange with the tax authority: the probe
// of the local connector, the token checks and the product's tariff code.
#include "common/utility.h"

#include "platform/db/query.h"
#include "platform/ui/dialogs.h"

#include <QTcpSocket>

void TutilityFM::deconecteazaClientConector()
{
    if (!IdTCPClient1)
        return;
    // A failing disconnect is tried once more; the probe goes on either way.
    IdTCPClient1->abort();
    if (IdTCPClient1->state() != QAbstractSocket::UnconnectedState)
        IdTCPClient1->abort();
}

bool TutilityFM::verificaConectorPornit(const QString &host, int port, bool showMessages)
{
    if (!IdTCPClient1)
        IdTCPClient1 = new QTcpSocket(this);
    deconecteazaClientConector();
    IdTCPClient1->connectToHost(host, static_cast<quint16>(port), QIODevice::ReadWrite, QAbstractSocket::IPv4Protocol);
    if (IdTCPClient1->waitForConnected(5000))
        return true;
    IdTCPClient1->abort();
    if (showMessages)
        platform::ui::message(QStringLiteral("Vireltum-ul nu este pornit!\r\nPorniti Vireltum-ul pentru a putea comunica "
                                             "cu site-ul ANAF."),
                              QStringLiteral("ATENTIONARE"), platform::ui::Icon::Warning);
    return false;
}

int TutilityFM::verificaExpirareTokenAnaf(const QString &serviciu)
{
    const QString s = serviciu.isEmpty() ? QStringLiteral("E-Factura") : serviciu;
    platform::Query q(bd());
    q.setSql(QStringLiteral("SELECT update_at + interval '1 seconds' * expires_in AS expira FROM anaf_token "
                            "WHERE upper(aplicatia) = upper(:pserviciu) AND "
                            "(date_trunc('day', update_at + interval '1 seconds' * expires_in)::date "
                            "- (current_date + 1)) IN (30, 15, 10, 7, 5, 4, 3, 2, 1) "
                            "ORDER BY update_at DESC"));
    q.setParam(QStringLiteral("pserviciu"), s);
    q.open();
    if (q.isEmpty())
        return 1;
    platform::ui::message(QStringLiteral("Tokenul pentru ") + s + QStringLiteral(" expira la ")
                              + q.field(QStringLiteral("expira")).asString()
                              + QStringLiteral("\r\nDupa expirarea tokenului nu veti mai putea trimite catre ANAF")
                              + QStringLiteral("\r\nPuteti reinnoi tokenul sau regenera unul nou din Configurari ANAF "
                                               "(vizualizare facturi click dreapta E-Factura->Configurari->Parametri ANAF)"),
                          QStringLiteral("ATENTIONARE"), platform::ui::Icon::Information);
    return 0;
}

int TutilityFM::verificaTokenAnafActiv(const QString &serviciu, bool showMessage)
{
    const QString s = serviciu.isEmpty() ? QStringLiteral("E-Factura") : serviciu;
    // A revoked token (validity 0) is no active token, whatever its age.
    platform::Query q(bd());
    q.setSql(QStringLiteral("SELECT count(*) AS nr FROM anaf_token WHERE upper(aplicatia) = upper(:pserviciu) "
                            "AND update_at + interval '90 days' > now() AND expires_in > 0"));
    q.setParam(QStringLiteral("pserviciu"), s);
    q.open();
    if (q.field(QStringLiteral("nr")).asInteger() > 0)
        return 0;
    if (showMessage)
        platform::ui::message(
            QStringLiteral("Tokenul pentru ") + s
                + QStringLiteral(" este expirat (nu aveti nici un token activ). Token-ul expira in 90 de zile dupa generare. ")
                + QStringLiteral("\r\nDaca nu aveti nici un token activ documentele nu se vor trimite prin ANAF ")
                + QStringLiteral("\r\nPuteti regenera un token nou \r\n - din meniul de sus al ferestrei curente \r\n\r\nsau\r\n\r\n")
                + QStringLiteral(" - din Configurari ANAF (vizualizare facturi click dreapta E-Factura->Configurari->Parametri ANAF). ")
                + QStringLiteral("Daca tokenul este expirat trebuie sa aveti si semnatura digitala in calculator pentru a genera "
                                 "unul nou pentru ANAF ")
                + QStringLiteral("Stickul fizic cu semnatura digitala sau instalata semnatura virtuala pe calculator"),
            QStringLiteral("ATENTIONARE"), platform::ui::Icon::Information);
    return 1;
}

void TutilityFM::citesteCodTaricProdus(int idReper, QString &id, QString &cod, QString &denumire)
{
    platform::Query q(bd());
    q.setSql(QStringLiteral("select * FROM coduritaric WHERE idcodtaric in (select idcodtaric from nomenclator where "
                            "idreper = :pidreper) "));
    q.setParam(QStringLiteral("pidreper"), idReper);
    q.open();
    id = q.isEmpty() ? QString() : q.field(QStringLiteral("idcodtaric")).asString();
    cod = q.isEmpty() ? QString() : q.field(QStringLiteral("codtaric")).asString();
    denumire = q.isEmpty() ? QString() : q.field(QStringLiteral("dencodtaric")).asString();
}
