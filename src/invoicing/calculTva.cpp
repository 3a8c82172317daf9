#include "invoicing/calculTva.h"

#include "common/utility.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace calcultva {

QString codCategorie(Categorie c)
{
    switch (c) {
    case Categorie::S: return QStringLiteral("S");
    case Categorie::Z: return QStringLiteral("Z");
    case Categorie::E: return QStringLiteral("E");
    case Categorie::AE: return QStringLiteral("AE");
    case Categorie::K: return QStringLiteral("K");
    case Categorie::G: return QStringLiteral("G");
    case Categorie::O: return QStringLiteral("O");
    }
    return QStringLiteral("S");
}

bool taraUE(const QString &codTara)
{
    static const QSet<QString> tari{
        QStringLiteral("AT"), QStringLiteral("BE"), QStringLiteral("BG"), QStringLiteral("CY"), QStringLiteral("CZ"),
        QStringLiteral("DE"), QStringLiteral("DK"), QStringLiteral("EE"), QStringLiteral("ES"), QStringLiteral("FI"),
        QStringLiteral("FR"), QStringLiteral("GR"), QStringLiteral("EL"), QStringLiteral("HR"), QStringLiteral("HU"),
        QStringLiteral("IE"), QStringLiteral("IT"), QStringLiteral("LT"), QStringLiteral("LU"), QStringLiteral("LV"),
        QStringLiteral("MT"), QStringLiteral("NL"), QStringLiteral("PL"), QStringLiteral("PT"), QStringLiteral("RO"),
        QStringLiteral("SE"), QStringLiteral("SI"), QStringLiteral("SK")};
    return tari.contains(codTara.trimmed().toUpper());
}

qint64 bani(double valoare)
{
    return static_cast<qint64>(std::llround(utilityFM()->rotunjesteValoare(valoare, 2) * 100.0));
}

QString textBani(qint64 b)
{
    const qint64 a = b < 0 ? -b : b;
    return (b < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 100) + QLatin1Char('.')
           + QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
}

bool faraTvaCategorie(Categorie c)
{
    return c != Categorie::S;
}

Categorie categorie(double cota, bool taxareInversa, const Regim &regim)
{
    // No VAT at all: an issuer outside VAT, or the modes "Neplatitor de TVA"
    // (1) and "Taxare inversa" (4), which take the VAT out of the totals.
    if (regim.emitentNeplatitor || regim.idTipTva == 1)
        return Categorie::O;
    if (regim.idTipTva == 4 || taxareInversa)
        return Categorie::AE;
    if (cota > 0)
        return Categorie::S;
    // A line without VAT: what the invoice's mode says it is.
    switch (regim.idTipTva) {
    case 2: // exempt with the right of deduction: intra-community supply or export
        if (regim.zona == ZonaCumparator::UniuneaEuropeana)
            return Categorie::K;
        if (regim.zona == ZonaCumparator::InAfaraUE)
            return Categorie::G;
        return Categorie::E;
    case 3: // exempt without the right of deduction
        return Categorie::E;
    case 10: // outside the scope of VAT
        return Categorie::O;
    default:
        return Categorie::Z;
    }
}

namespace {

// Exact amounts rounded once as a sum, shared out in hundredths so that the
// shares add up to the rounded sum (the largest remainders take the odd cents).
QList<qint64> imparte(const QList<double> &exacte)
{
    double suma = 0;
    QList<qint64> parti;
    parti.reserve(exacte.size());
    qint64 sumaParti = 0;
    for (const double v : exacte) {
        suma += v;
        parti << bani(v);
        sumaParti += parti.last();
    }
    qint64 rest = bani(suma) - sumaParti;
    while (rest != 0) {
        const qint64 pas = rest > 0 ? 1 : -1;
        int ales = -1;
        double celMaiMare = -1;
        for (int i = 0; i < exacte.size(); ++i) {
            const double diferenta = (exacte.at(i) * 100.0 - static_cast<double>(parti.at(i))) * static_cast<double>(pas);
            if (diferenta > celMaiMare) {
                celMaiMare = diferenta;
                ales = i;
            }
        }
        parti[ales] += pas;
        rest -= pas;
    }
    return parti;
}

Suma suma(qint64 net, qint64 tva, double cota, bool taxareInversa, const Regim &regim)
{
    Suma s;
    s.net = net;
    s.cotaLinie = cota;
    s.categorie = categorie(cota, taxareInversa, regim);
    s.cota = s.categorie == Categorie::S ? cota : 0;
    // Only a taxed amount carries VAT; the other categories charge none.
    if (s.categorie == Categorie::S || s.categorie == Categorie::Z)
        s.tva = tva;
    return s;
}

} // namespace

Rezultat calculeaza(const QList<Linie> &linii, const Regim &regim)
{
    Rezultat r;
    r.linii.reserve(linii.size());
    // Coefficient amounts, exact, grouped by the category and rate they carry.
    struct Grup
    {
        Categorie categorie;
        double cota;
        QList<int> linii;
        QList<double> net;
        QList<double> tva;
    };
    QList<Grup> grupuri;
    for (int i = 0; i < linii.size(); ++i) {
        const Linie &l = linii.at(i);
        // The line's net amount and its value with VAT, each rounded by the
        // money rule; its VAT is their difference.
        const double v = l.cantitate * l.pret;
        qint64 net = 0;
        qint64 brut = 0;
        if (l.faraTva) {
            net = bani(v);
            brut = bani(v * (1 + l.cota / 100));
        } else {
            net = bani(v / (1 + l.cota / 100));
            brut = bani(v);
        }
        LinieCalculata c;
        c.linie = suma(net, brut - net, l.cota, l.taxareInversa, regim);
        c.coeficient = suma(0, 0, l.cotaCoeficient, l.taxareInversa, regim);
        if (l.coeficient != 0) {
            const double a = static_cast<double>(net) / 100.0 * l.coeficient / 100.0;
            const double d = a * (1 + l.cotaCoeficient / 100) - a;
            auto g = std::find_if(grupuri.begin(), grupuri.end(), [&](const Grup &x) {
                return x.categorie == c.coeficient.categorie && x.cota == c.coeficient.cotaLinie;
            });
            if (g == grupuri.end())
                g = grupuri.insert(grupuri.end(), Grup{c.coeficient.categorie, c.coeficient.cotaLinie, {}, {}, {}});
            g->linii << i;
            g->net << a;
            g->tva << d;
        }
        r.linii << c;
    }
    // The coefficient amounts are rounded once, as sums, and shared out.
    for (const Grup &g : std::as_const(grupuri)) {
        const QList<qint64> net = imparte(g.net);
        const QList<qint64> tva = imparte(g.tva);
        for (int k = 0; k < g.linii.size(); ++k) {
            Suma &s = r.linii[g.linii.at(k)].coeficient;
            s.net = net.at(k);
            if (s.categorie == Categorie::S || s.categorie == Categorie::Z)
                s.tva = tva.at(k);
        }
    }

    for (int i = 0; i < r.linii.size(); ++i) {
        const LinieCalculata &c = r.linii.at(i);
        for (const Suma *s : {&c.linie, &c.coeficient}) {
            if (s == &c.coeficient && linii.at(i).coeficient == 0)
                continue;
            r.baza += s->net;
            r.tva += s->tva;
            auto sub = std::find_if(r.subtotaluri.begin(), r.subtotaluri.end(), [&](const Subtotal &t) {
                return t.categorie == s->categorie && t.cota == s->cota;
            });
            if (sub == r.subtotaluri.end())
                sub = r.subtotaluri.insert(r.subtotaluri.end(), Subtotal{s->categorie, s->cota, 0, 0});
            sub->baza += s->net;
            sub->tva += s->tva;
            auto pc = std::find_if(r.peCote.begin(), r.peCote.end(),
                                   [&](const TotalCota &t) { return t.cota == s->cotaLinie; });
            if (pc == r.peCote.end())
                pc = r.peCote.insert(r.peCote.end(), TotalCota{s->cotaLinie, 0, 0});
            pc->baza += s->net;
            pc->tva += s->tva;
        }
    }
    std::stable_sort(r.subtotaluri.begin(), r.subtotaluri.end(), [](const Subtotal &a, const Subtotal &b) {
        return a.cota != b.cota ? a.cota < b.cota : static_cast<int>(a.categorie) < static_cast<int>(b.categorie);
    });
    std::stable_sort(r.peCote.begin(), r.peCote.end(),
                     [](const TotalCota &a, const TotalCota &b) { return a.cota < b.cota; });
    return r;
}

} // namespace calcultva
