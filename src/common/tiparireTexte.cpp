// Texts of printed documents around the currency, the partner and the blanks
// of a document filled in by hand, the last sale price proposed on a line, the
// raw reading of an option and the barcode test of the catalogue.
#include "common/tiparireTexte.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/report/components.h"

#include <QRegularExpression>

#include <cmath>

using platform::report::Label;

namespace {

platform::Database &bd()
{
    return principalFM()->facturareDB;
}

bool citesteSetare(int id)
{
    return utilityFM()->citesteSetare(id);
}

} // namespace

void TtiparireTexte::afiseazaMonedaPeRaport(Label *legenda, Label *moneda, const QString &codValuta, Label *moneda2)
{
    if (codValuta == QLatin1String("RON") && !citesteSetare(34)) {
        golesteEticheteMoneda(legenda, moneda, codValuta, moneda2);
        return;
    }
    moneda->caption = codValuta;
    moneda2->caption = codValuta;
}

void TtiparireTexte::golesteEticheteMoneda(Label *legenda, Label *moneda, const QString &, Label *moneda2)
{
    legenda->caption.clear();
    moneda->caption.clear();
    moneda2->caption.clear();
}

void TtiparireTexte::completeazaCumparatorCuPuncte(Label *nume, Label *nrRegCom, Label *codFiscal, Label *sediu,
                                               Label *judet, Label *cont, Label *banca)
{
    const QString p52(52, QLatin1Char('.'));
    const QString p71(71, QLatin1Char('.'));
    nume->caption = p52 + QLatin1Char(' ') + p52;
    sediu->caption = p71 + QLatin1Char(' ') + p71;
    for (Label *l : {nrRegCom, codFiscal, judet, cont, banca})
        l->caption = p71;
}

void TtiparireTexte::completeazaDelegatCuPuncte(Label *delegat, Label *buletin, Label *eliberat, Label *transport)
{
    delegat->caption = QString(45, QLatin1Char('.'));
    buletin->caption = QString(45, QLatin1Char('.'));
    eliberat->caption = QString(10, QLatin1Char('.'));
    transport->caption = QString(24, QLatin1Char('.'));
}

QString TtiparireTexte::formeazaTextRegComCodFiscal(int afiseaza, const QString &nrRegCom, const QString &codFiscal)
{
    if ((afiseaza == -1 || afiseaza > 0) && citesteSetare(48))
        return QStringLiteral("   ") + nrRegCom + QLatin1Char(' ') + codFiscal;
    return QString();
}

QString TtiparireTexte::formeazaTextEchivalentLei(int idDoc)
{
    if (!citesteSetare(49))
        return QString();
    platform::Query q(bd());
    q.setSql(QStringLiteral("select cursschimb, round(CAST (valdoc*cursschimb AS numeric),2) AS valoare, afiscurschi "
                            "from doc WHERE iddoc = :piddoc"));
    q.setParam(QStringLiteral("piddoc"), idDoc);
    q.open();
    // The equivalent read as a whole number: below one leu it is not printed.
    if (q.isEmpty() || q.field(QStringLiteral("afiscurschi")).asInteger() != 1
        || std::trunc(q.field(QStringLiteral("valoare")).asFloat()) == 0)
        return QString();
    return QStringLiteral("Echivalent ") + q.field(QStringLiteral("valoare")).asString() + QStringLiteral("RON  la curs ")
           + q.field(QStringLiteral("cursschimb")).asString() + QStringLiteral("RON");
}

double TtiparireTexte::citesteUltimulPretVanzare(int idReper, int idFirma, bool &faraTva)
{
    int fara = 0;
    const double pret = utilityFM()->citesteUltimulPretVanzare(idReper, idFirma, fara);
    faraTva = fara == 1;
    return pret;
}

int TtiparireTexte::citesteSetareCamp(int idSetare, const QString &coloana)
{
    // The column name becomes part of the statement: only a plain name passes.
    static const QRegularExpression identificator(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identificator.match(coloana).hasMatch())
        throw platform::DbError(QStringLiteral("Coloana necunoscuta: ") + coloana);
    platform::Query q(bd());
    q.setSql(QStringLiteral("select minim, ") + coloana
             + QStringLiteral(" from setaridiverse where idsetaridiverse=:pidsetaridiverse"));
    q.setParam(QStringLiteral("pidsetaridiverse"), idSetare);
    q.open();
    return q.isEmpty() ? 0 : q.field(coloana).asInteger();
}

bool TtiparireTexte::existaCoduriDeBare()
{
    platform::Query q(bd());
    q.setSql(QStringLiteral(
        "select codbare from nomenclator where codbare IS NOT NULL AND length(trim(codbare)) > 0 LIMIT 1"));
    q.open();
    return q.recordCount() == 1;
}
