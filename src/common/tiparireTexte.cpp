// Texts of printed documents around the currency, the partner and the blanks
// of a document filled in by hand, the last sale price proposed on a line, the
// raw reading of an option and the barcode test of the catalogue.
#include "common/tiparireTexte.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/report/components.h"
#include "platform/ui/widgets.h"

#include <QRegularExpression>

#include <cmath>

using platform::report::Label;

namespace {

// The main window's connection, handed out by reference, so the main window must exist before a
// query here is built.
platform::Database &bdTiparireTexte()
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
    // The code is compared exactly, in capitals. With "EUR", or with "RON" while option 34 is on,
    // both currency labels show the code and the heading is left alone.
    if (codValuta == QLatin1String("RON") && !citesteSetare(34)) {
        golesteEticheteMoneda(legenda, moneda, codValuta, moneda2);
        return;
    }
    moneda->caption = codValuta;
    moneda2->caption = codValuta;
}

// The currency code plays no part; the labels are emptied whatever it is.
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
    // Name and address get two runs of dots with a blank between them, 105 and 143 characters in
    // all; the other fields get one run of 71.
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
    // A flag of 0, or one below -1, gives an empty text without the option being read.
    if ((afiseaza == -1 || afiseaza > 0) && citesteSetare(48))
        return QStringLiteral("   ") + nrRegCom + QLatin1Char(' ') + codFiscal;
    return QString();
}

QString TtiparireTexte::formeazaTextEchivalentLei(int idDoc)
{
    if (!citesteSetare(49))
        return QString();
    platform::Query q(bdTiparireTexte());
    // The cast makes the rounding to two decimals work on a decimal number. A value of 100 at a
    // rate of 4.97 comes back as 497.00.
    q.setSql(QStringLiteral("select cursschimb, round(CAST (valdoc*cursschimb AS numeric),2) AS valoare, afiscurschi "
                            "from doc WHERE iddoc = :piddoc"));
    q.setParam(QStringLiteral("piddoc"), idDoc);
    q.open();
    // The equivalent read as a whole number: below one leu it is not printed.
    if (q.isEmpty() || q.field(QStringLiteral("afiscurschi")).asInteger() != 1
        || std::trunc(q.field(QStringLiteral("valoare")).asFloat()) == 0)
        return QString();
    // The whole number served only for the test above; the printed text carries the value with its
    // decimals, as the query returned it.
    return QStringLiteral("Echivalent ") + q.field(QStringLiteral("valoare")).asString() + QStringLiteral("RON  la curs ")
           + q.field(QStringLiteral("cursschimb")).asString() + QStringLiteral("RON");
}

// The flag comes back from the helper as a number, and only 1 means without VAT. faraTva is
// overwritten on every normal return, so its earlier value does not matter.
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
    // A query parameter can stand for a value but not for a column, so the name has to be joined
    // into the text and is checked first. A bad name raises an error before any query is built.
    if (!identificator.match(coloana).hasMatch())
        throw platform::DbError(QStringLiteral("Coloana necunoscuta: ") + coloana);
    platform::Query q(bdTiparireTexte());
    q.setSql(QStringLiteral("select minim, ") + coloana
             + QStringLiteral(" from setaridiverse where idsetaridiverse=:pidsetaridiverse"));
    q.setParam(QStringLiteral("pidsetaridiverse"), idSetare);
    q.open();
    // The result does not tell a missing option from one stored as 0.
    return q.isEmpty() ? 0 : q.field(coloana).asInteger();
}

bool TtiparireTexte::existaCoduriDeBare()
{
    // One row is enough for the answer, so the query stops at the first product with a barcode and
    // the count is 0 or 1.
    platform::Query q(bdTiparireTexte());
    q.setSql(QStringLiteral(
        "select codbare from nomenclator where codbare IS NOT NULL AND length(trim(codbare)) > 0 LIMIT 1"));
    q.open();
    return q.recordCount() == 1;
}

namespace {

// Serves both public variants; a negative coloanaTaxareInversa turns the reverse charge test off.
// The columns passed in are sub-item numbers, hence the + 1 in each read of the list.
QString textCoteTva(const platform::ui::ListView *linii, int coloanaCota, int coloanaTaxareInversa)
{
    QStringList distincte;
    for (int i = 0; i < linii->itemCount(); ++i) {
        const QString valoare = coloanaTaxareInversa >= 0
                                        && linii->text(i, coloanaTaxareInversa + 1) == QLatin1String("1")
                                    ? QStringLiteral("TaxareInversa")
                                    : linii->text(i, coloanaCota + 1);
        // The values are compared as text, so "19" and "19.00" count as two different rates.
        if (!distincte.contains(valoare))
            distincte << valoare;
    }
    // Besides the empty text, the caller gets a side effect: both options on the main window
    // become 1. With a single rate they are not set back to 0 here, so their earlier values stand.
    if (distincte.size() > 1) {
        principalFM()->optiune160 = 1;
        principalFM()->optiune161 = 1;
        return QString();
    }
    // A list without lines gives a bare "%", while one where each line has "19" gives "19%".
    if (distincte.isEmpty())
        return QStringLiteral("%");
    return distincte.first() == QLatin1String("TaxareInversa") && coloanaTaxareInversa >= 0
               ? distincte.first()
               : distincte.first() + QLatin1Char('%');
}

} // namespace

QString TtiparireTexte::compuneTextCoteTva(const platform::ui::ListView *linii, int coloanaCota)
{
    return textCoteTva(linii, coloanaCota, -1);
}

QString TtiparireTexte::compuneTextCoteTvaTaxareInversa(const platform::ui::ListView *linii, int coloanaCota,
                                                        int coloanaTaxareInversa)
{
    return textCoteTva(linii, coloanaCota, coloanaTaxareInversa);
}

QString TtiparireTexte::compuneTextCoeficientTva(const QString &descriere, const QString &procent, const QString &cota)
{
    // "Reducere", "5" and "19" give "Reducere 5% (cota TVA 19%) ", with a blank at the end that a
    // caller joining texts has to count on.
    return descriere + QLatin1Char(' ') + procent + QStringLiteral("% (cota TVA ") + cota + QStringLiteral("%) ");
}

QString TtiparireTexte::compuneTextTotalPartialTva(const QString &cota)
{
    return QStringLiteral(" Total partial (TVA ") + cota + QStringLiteral(" %) ");
}

// Expects the positions in ascending order, as the query of compuneTextPozitiiCoeficient delivers
// them. The positions 1, 2, 3, 5, 6, 9 give "poz.1-3;5;6;9". numar only decides whether there is a
// text at all; it is not compared with the length of the list.
QString TtiparireTexte::compuneTextPozitii(const QList<int> &pozitii, int numar)
{
    if (numar <= 1)
        return QString();
    QString text = QStringLiteral("poz.");
    int anterior = -1;
    int continuari = 0;
    // Writes the end of the run that is open: nothing for a single position, ";6" after 5 when the
    // run has two, "-3" after 1 when it has three. It uses anterior, so it must run before that is
    // moved on.
    auto inchide = [&] {
        if (continuari == 1)
            text += QLatin1Char(';') + QString::number(anterior);
        else if (continuari >= 2)
            text += QLatin1Char('-') + QString::number(anterior);
    };
    for (const int p : pozitii) {
        // The test for anterior keeps a first position of 0 from passing as the follower of the
        // starting -1, which would leave its number out. A repeated position is no follower either
        // and is printed again.
        if (p == anterior + 1 && anterior >= 0) {
            ++continuari;
        } else {
            inchide();
            // "poz." alone is four characters long, so the first position gets no semicolon before
            // it.
            if (text.trimmed().size() > 4)
                text += QLatin1Char(';');
            text += QString::number(p);
            continuari = 0;
        }
        anterior = p;
    }
    // The last run has no later position to close it; without this call 4, 5, 6 would end as
    // "poz.4" instead of "poz.4-6".
    inchide();
    return text;
}

QString TtiparireTexte::compuneTextPozitiiCoeficient(const QString &descriere, int idDoc,
                                                     const QString &prefixConditie, const QString &tabela, double cota,
                                                     int numar)
{
    if (numar <= 1)
        return QString();
    // The table becomes part of the statement: only a plain name passes.
    static const QRegularExpression identificator(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // The table name cannot be a parameter either, so it is checked before it is joined in. The
    // prefix is joined in unchecked and must remain a fixed text of the calling code.
    if (!identificator.match(tabela).hasMatch())
        throw platform::DbError(QStringLiteral("Tabela necunoscuta: ") + tabela);
    platform::Query q(bdTiparireTexte());
    q.setSql(QStringLiteral("SELECT pozfact FROM ") + tabela + QStringLiteral(" WHERE ") + prefixConditie
             + QStringLiteral(" descrcoef = :pdescrcoef AND cotatva=:pcotatva ORDER BY pozfact"));
    q.setParam(QStringLiteral("pdescrcoef"), descriere);
    q.setParam(QStringLiteral("pcotatva"), cota);
    // Without a prefix the statement has no :piddoc to bind, and the search then covers the whole
    // table whatever idDoc is.
    if (!prefixConditie.trimmed().isEmpty())
        q.setParam(QStringLiteral("piddoc"), idDoc);
    q.open();
    QList<int> pozitii;
    for (q.first(); !q.eof(); q.next())
        pozitii << q.field(QStringLiteral("pozfact")).asInteger();
    return compuneTextPozitii(pozitii, numar);
}
