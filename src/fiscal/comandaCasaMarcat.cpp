/*
 * Finds the settings row of this computer's register and sends one-off commands through a register
 * driver. Sending follows a fixed order: open the file, write the lines, close it, run it. The
 * driver's line fields are shared state, so they are reset before each kind of line.
 */
#include "fiscal/comandaCasaMarcat.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/query.h"

SetariCasaMarcat casaMarcatCurenta()
{
    // The look-up of this computer's register, read from the table here.
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT * FROM cmnumarlogic WHERE (ip = :pip OR ip = '127.0.0.1') "
                            "AND ((SELECT count(*) FROM cmnumarlogic) < 2 OR idcmmodel = :pidcmmodel)"));
    q.setParam(QStringLiteral("pip"), utilityFM()->citesteAdresaIpLocala());
    q.setParam(QStringLiteral("pidcmmodel"), principalFM()->idModelCasaMarcatCurenta);
    q.open();
    return q.isEmpty() ? SetariCasaMarcat() : SetariCasaMarcat::dinRand(q);
}

QStringList bucatiText(const QString &text, int latime)
{
    QStringList bucati;
    // A negative width would make mid return the whole text at every pass, and the loop would
    // never end.
    if (latime < 1)
        return bucati;
    for (int i = 0;; ++i) {
        // "ABCDEFG" at width 3 gives "ABC", "DEF" and "G"; the next mid starts past the end, is
        // empty and stops the loop.
        const QString b = text.mid(i * latime, latime);
        if (b.trimmed().isEmpty())
            break;
        bucati << b;
    }
    return bucati;
}

bool trimiteComandaUnica(const SetariCasaMarcat &setari, const ComandaUnicaCasaMarcat &comanda)
{
    std::unique_ptr<CasaMarcat> casa = CasaMarcat::creeaza(setari);
    return casa && trimiteComandaUnica(*casa, comanda);
}

bool trimiteComandaUnica(CasaMarcat &c, const ComandaUnicaCasaMarcat &comanda)
{
    CasaMarcat *casa = &c;
    const int h = casa->deschideFisierComanda();
    if (h < 0)
        return false;
    casa->initializeazaLinieComanda();
    casa->codComanda = comanda.cod;
    casa->textComanda = comanda.text;
    casa->pretComanda = comanda.pret;
    casa->scrieComanda(h, 0);
    if (!comanda.bucati.isEmpty()) {
        // One reset serves all the pieces, as only the text differs between them; it keeps the
        // first line's price out of them.
        casa->initializeazaLinieComanda();
        casa->codComanda = comanda.codText;
        for (const QString &b : comanda.bucati) {
            casa->textComanda = b;
            casa->scrieComanda(h, 0);
        }
    }
    if (!comanda.codInchidere.isEmpty()) {
        casa->initializeazaLinieComanda();
        casa->codComanda = comanda.codInchidere;
        casa->scrieComanda(h, 0);
    }
    // Closing comes before running, since a driver may still add its final lines here, as
    // DatecsMP55 does.
    casa->inchideFisierComanda(h);
    return casa->executaComanda();
}
