// The totals of the invoice being composed (walked from the line list at
// every call), the coefficient amounts, the per-rate rows of a printed
// invoice and the invoice-wide VAT mode.
#include "invoicing/facturaServ.h"

#include "app/principal.h"
#include "common/utility.h"
#include "invoicing/calculTva.h"
#include "invoicing/campuriFactura.h"
#include "invoicing/tabeleCoeficienti.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace {

// Every routine that formats or reads amounts works in the company's separators.
void puneSeparatoriFirma()
{
    // This changes the process-wide settings and leaves them changed. textTotal reads both
    // separators from there, so the routines below call this before formatting.
    platform::FormatSettings &format = platform::formatSettings();
    format.thousandSeparator = principalFM()->separatorMii;
    format.decimalSeparator = principalFM()->separatorZecimal;
}

// x rounded to cents, halves to even (the processor's rounding).
double rotunjesteLaBani(double x)
{
    // Works in hundredths: 19.126 becomes 1912.6, then 1913, then 19.13. nearbyint follows the
    // current rounding mode, which is half to even by default.
    return std::nearbyint(x / 0.01) * 0.01;
}

// Adds one unit at the last digit of a digit string.
QString adaugaUnu(QString cifre)
{
    // The carry runs from the right: "1299" gives "1300". When every digit is 9 the loop runs out
    // and a leading 1 is added, so "999" gives the longer "1000".
    for (int i = cifre.size() - 1; i >= 0; --i) {
        if (cifre[i] != QLatin1Char('9')) {
            cifre[i] = QChar(cifre[i].unicode() + 1);
            return cifre;
        }
        cifre[i] = QLatin1Char('0');
    }
    return QLatin1Char('1') + cifre;
}

// A total as the window shows it: the value taken to 15 significant digits,
// then to 2 decimals (halves away from zero), thousands grouped, in the
// process-wide separators ("1.234,56").
QString textTotal(double valoare)
{
    QString intreg = QStringLiteral("0");
    QString fractie;
    const bool negativ = valoare < 0;
    // Zero, NaN and infinity skip the digit work and come out as a plain zero amount without a
    // sign.
    if (valoare != 0.0 && std::isfinite(valoare)) {
        char text[64];
        // Taking 15 significant digits first removes the binary residue: 1.005 is stored slightly
        // below its value, yet gives the digits 100500000000000 and so "1,01", not "1,00".
        std::snprintf(text, sizeof text, "%.14e", std::fabs(valoare));
        const QString s = QString::fromLatin1(text);
        const int e = s.indexOf(QLatin1Char('e'));
        const QString cifre = s.left(e).remove(QLatin1Char('.'));
        // The exponent plus one is the number of digits before the decimal point. 1234.565 has
        // exponent 3, so "1234" goes to intreg and the rest to fractie. 0.05 has exponent -2, so
        // inainte is -1 and one zero goes in front of the digits.
        const int inainte = s.mid(e + 1).toInt() + 1;
        if (inainte <= 0) {
            fractie = QString(-inainte, QLatin1Char('0')) + cifre;
        } else if (inainte >= cifre.size()) {
            intreg = cifre + QString(inainte - cifre.size(), QLatin1Char('0'));
        } else {
            intreg = cifre.left(inainte);
            fractie = cifre.mid(inainte);
        }
    }
    // The padding guarantees a third decimal, which decides the rounding, even when fractie is
    // empty.
    fractie += QStringLiteral("000");
    // Whole part and cents are rounded as one digit string so that a carry can cross the decimal
    // point: 0.999 gives "099", then "100", which splits into "1" and "00".
    QString cifre = intreg + fractie.left(2);
    if (fractie.at(2) >= QLatin1Char('5'))
        cifre = adaugaUnu(cifre);
    intreg = cifre.left(cifre.size() - 2);
    while (intreg.size() > 1 && intreg.startsWith(QLatin1Char('0')))
        intreg.remove(0, 1);
    fractie = cifre.right(2);
    const platform::FormatSettings &format = platform::formatSettings();
    // A null separator turns grouping off. Working from the right, an insertion does not move the
    // positions still to come: 1234567 is split at 4, then at 1.
    if (!format.thousandSeparator.isNull())
        for (int i = intreg.size() - 3; i > 0; i -= 3)
            intreg.insert(i, format.thousandSeparator);
    // The sign goes when the rounded amount is zero, so -0.004 does not show as "-0,00".
    const bool zero = intreg == QLatin1String("0") && fractie == QLatin1String("00");
    return (negativ && !zero ? QStringLiteral("-") : QString()) + intreg + format.decimalSeparator + fractie;
}

} // namespace

void TfacturaServFM::initTotaluri()
{
    // The second select adds a placeholder row with id 0 and ordine -1, which sorts ahead of modes
    // numbered from 0 up. It yields one copy per row of tiptva, and union merges them into one.
    modTaxTVaQ->setSql(QStringLiteral("select idtiptva, tiptva, scrieincoloanatva, scrie, ordine from tiptva"));
    modTaxTVaQ->addSql(QStringLiteral("union"));
    modTaxTVaQ->addSql(QStringLiteral("select 0,'Selecteaza daca e cazul', NULL, 0, -1 from tiptva"));
    modTaxTVaQ->addSql(QStringLiteral("order by ordine, 1"));
    modTaxTVaDBLCB->setDataset(modTaxTVaQ, QStringLiteral("idtiptva"), QStringLiteral("tiptva"));
    modTaxTVaDBLCB->setToolTip(
        QStringLiteral("Selecteaza alta forma de taxare TVA care se aplica la nivel de intreaga factura"));
    connect(modTaxTVaQ, &platform::Query::reopened, this, [this] {
        modTaxTVaDBLCB->reload();
        modTaxTVaDSDataChange();
    });
    connect(modTaxTVaQ, &platform::Query::moved, this, [this] { modTaxTVaDSDataChange(); });
    // The list follows the mode chosen in the combo.
    connect(modTaxTVaDBLCB, &QComboBox::currentIndexChanged, this, [this] {
        const QString cheie = modTaxTVaDBLCB->keyValue();
        // An empty key would convert to 0 and move the query to the placeholder row, so it is
        // ignored.
        if (modTaxTVaQ->isActive() && !cheie.isEmpty())
            modTaxTVaQ->locate(QStringLiteral("idtiptva"), cheie.toInt());
    });
    // A choice with the mouse or the keyboard (close-up and key release).
    connect(modTaxTVaDBLCB, &QComboBox::activated, this, [this] { modTaxTVaDBLCBCloseUp(); });

    totalFactEB->setText(QStringLiteral("0.00"));
    totalFactEB->setStyleSheet(QStringLiteral("QLineEdit { background: #C0DCC0; }"));
    tvaLaIncasareCB->setToolTip(QStringLiteral("Scrie pe factura TVA LA INCASARE"));
    // clicked fires for the user's clicks but not for setChecked, so modTaxTVaDBLCBCloseUp can set
    // tvaDiferitCB without causing a second recalculation.
    connect(tvaDiferitCB, &QCheckBox::clicked, this, [this] { tvaDiferitCBClick(); });
    connect(tvaLaIncasareCB, &QCheckBox::clicked, this, [this] { tvaLaIncasareCBClick(); });
}

// ---------------------------------------------------------------- totals

calcultva::Rezultat TfacturaServFM::calculeazaValoriTva()
{
    puneSeparatoriFirma();
    QList<calcultva::Linie> linii;
    linii.reserve(numarLinii());
    // Each list line gives one Linie, in list order and with none skipped, because callers match
    // linii.at(i) of the result to line i of the list.
    for (int i = 0; i < numarLinii(); ++i) {
        calcultva::Linie l;
        l.cantitate = numarFaraSeparatorMii(textLinie(i, colCantitate));
        l.pret = numarFaraSeparatorMii(textLinie(i, colPretNomenclator));
        l.cota = numarFaraSeparatorMii(textLinie(i, colCotaTva));
        l.faraTva = textLinie(i, colFaraTva) == QLatin1String("1");
        l.coeficient = numarFaraSeparatorMii(textLinie(i, colProcentCoef));
        const QString cotaCoeficient = textLinie(i, colTvaCoeficient);
        l.cotaCoeficient = numarFaraSeparatorMii(cotaCoeficient);
        l.taxareInversa = textLinie(i, colTaxareInversa).trimmed() == QLatin1String("1");
        linii << l;
    }
    calcultva::Regim regim;
    regim.idTipTva = idModTva();
    platform::Query q(principalFM()->facturareDB);
    // The setting is read from the database at every call; a missing row leaves emitentNeplatitor
    // false.
    q.setSql(QStringLiteral("SELECT valoarecurenta FROM setaridiverse WHERE idsetaridiverse = 4"));
    q.open();
    regim.emitentNeplatitor = !q.isEmpty() && q.field(0).asInteger() == 1;
    return calcultva::calculeaza(linii, regim);
}

// With mod 2 it also produces the report's coefficient and subtotal lines. afiseazaTotaluri passes
// 1 and so touches no temporary table. The three texts are set in both cases.
void TfacturaServFM::calculeazaTotaluriFactura(QString &baza, QString &tva, QString &total, int mod)
{
    // Each amount is rounded once, per line; the totals are exact sums of
    // them, so the VAT is the sum of the VAT per rate and nothing is left
    // for a rounding gap. Under modes that charge no VAT the lines carry none.
    const calcultva::Rezultat valori = calculeazaValoriTva();
    if (mod == 2) {
        QString bazaCoeficienti;
        QString tvaCoeficienti;
        calculeazaTotaluriCoeficienti(bazaCoeficienti, tvaCoeficienti, mod);
        calculeazaTotaluriPartialeTva(mod);
    }
    puneSeparatoriFirma();
    // The calculated amounts are in cents: 123456 becomes 1234.56 before formatting.
    baza = textTotal(valori.baza / 100.0);
    tva = textTotal(valori.tva / 100.0);
    total = textTotal(valori.total() / 100.0);
}

// With mod 2 the order is drop, create, fill, hand over to the report, drop. coeftemp does not
// outlive the call, so scrieCoeficientiInRaport has to finish reading it before it returns. With
// another mod only the two amounts are added up.
void TfacturaServFM::calculeazaTotaluriCoeficienti(QString &bazaCoeficienti, QString &tvaCoeficienti, int mod)
{
    const calcultva::Rezultat valori = calculeazaValoriTva();
    puneSeparatoriFirma();
    bool tabela = false;
    if (mod == 2) {
        stergeTabelaCoeficienti();
        tabela = creeazaTabelaCoeficienti();
    }
    // Starting from tabela keeps the loop from inserting when there is no table, and the first
    // failed insert stops the later ones.
    bool randuriScrise = tabela;
    qint64 cb = 0;
    qint64 cv = 0;
    for (int i = 0; i < numarLinii(); ++i) {
        if (textLinie(i, colProcentCoef).trimmed().isEmpty())
            continue;
        const calcultva::Suma &s = valori.linii.at(i).coeficient;
        // A row that cannot be written leaves the report without coefficient
        // lines; the amounts still count in the totals.
        if (randuriScrise)
            randuriScrise = adaugaCoeficientTemporar(textLinie(i, colDescriereCoef), QString::number(i + 1),
                                                     textTotal(s.net / 100.0), textTotal(s.tva / 100.0),
                                                     numarFaraSeparatorMii(textLinie(i, colTvaCoeficient)),
                                                     numarFaraSeparatorMii(textLinie(i, colProcentCoef)));
        cb += s.net;
        cv += s.tva;
    }
    bazaCoeficienti = textTotal(cb / 100.0);
    tvaCoeficienti = textTotal(cv / 100.0);
    if (!tabela)
        return;
    // A failed insert leaves the table incomplete, so the user gets a message and the report hook
    // is not called.
    if (!randuriScrise) {
        platform::ui::message(QStringLiteral("A aparut o eroare la calcularea coeficientilor"),
                              QStringLiteral("Mesaj eroare"), platform::ui::Icon::Error);
    } else if (scrieCoeficientiInRaport) {
        scrieCoeficientiInRaport();
    }
    stergeTabelaCoeficienti();
}

void TfacturaServFM::calculeazaTotaluriPartialeTva(int mod)
{
    // Subtotals exist only for the report, and a nonzero optiune163 turns them off.
    if (mod != 2 || principalFM()->optiune163 != 0)
        return;
    const calcultva::Rezultat valori = calculeazaValoriTva();
    stergeTabelaTotaluriPartialeTva();
    if (!creeazaTabelaTotaluriPartialeTva())
        return;
    puneSeparatoriFirma();
    for (int i = 0; i < numarLinii(); ++i) {
        const QString textCota = textLinie(i, colCotaTva);
        // A line's coefficient amounts count under the line's own rate: 10000 cents with a
        // coefficient amount of -1000 give 9000, written as 90 with two decimals.
        const calcultva::LinieCalculata &l = valori.linii.at(i);
        adaugaTotalPartialTva(QStringLiteral("Cota TVA ") + textCota + QStringLiteral(" % "), QString::number(i + 1),
                              textTotal((l.linie.net + l.coeficient.net) / 100.0),
                              textTotal((l.linie.tva + l.coeficient.tva) / 100.0),
                              rotunjesteLaBani(numarFaraSeparatorMii(textCota)), 0);
    }
    if (scrieTotaluriPartialeInRaport)
        scrieTotaluriPartialeInRaport();
    stergeTabelaTotaluriPartialeTva();
}

// The products are added unrounded and only the sum is rounded: 3 units at 0.125 give 0.375, shown
// as 0.38 in the company's separators. The text is empty when no line has an excise value, but a
// zero amount when the values are 0.
void TfacturaServFM::calculeazaTotalAcciza(QString &totalAcciza)
{
    puneSeparatoriFirma();
    double suma = 0;
    bool areAcciza = false;
    for (int i = 0; i < numarLinii(); ++i) {
        const QString acciza = textLinie(i, colAcciza);
        areAcciza = areAcciza || !acciza.trimmed().isEmpty();
        suma += numarFaraSeparatorMii(textLinie(i, colCantitate)) * numarFaraSeparatorMii(acciza);
    }
    totalAcciza = areAcciza ? textTotal(suma) : QString();
}

// Applies the same blank test as calculeazaTotaluriCoeficienti, so true means that at least one
// line counts there.
bool TfacturaServFM::existaCoeficientiPePozitii()
{
    for (int i = 0; i < numarLinii(); ++i)
        if (!textLinie(i, colProcentCoef).trimmed().isEmpty())
            return true;
    return false;
}

// Nothing is cached, so this has to run after a change of lines or VAT mode. It overwrites the
// payment fields too: sumaIncasataEB2 takes the whole total and the next two go to 0, before
// calculeazaRestDePlata runs.
void TfacturaServFM::afiseazaTotaluri()
{
    QString baza;
    QString tva;
    QString total;
    calculeazaTotaluriFactura(baza, tva, total, 1);
    if (DBLookupComboBox1->keyValue().toInt() == 2) {
        valChiEB->setText(total);
        valoarePlataEB->setText(total);
    }
    totalFactEB->setText(total);
    valoarePlataEB->setText(total);
    sumaIncasataEB2->setText(totalFactEB->text());
    sumaIncasataEB3->setText(QStringLiteral("0"));
    sumaIncasataEB4->setText(QStringLiteral("0"));
    calculeazaRestDePlata();
    utilityFM()->afiseazaPozitieInDocument(ListView2, pozTotalLL);
}

// ------------------------------------------------------- temporary tables

void TfacturaServFM::stergeTabelaCoeficienti()
{
    tabelecoeficienti::sterge(QStringLiteral("coeftemp"));
}

// On failure the user has already been told and the table cleared away, so a caller only has to
// skip its report rows.
bool TfacturaServFM::creeazaTabelaCoeficienti()
{
    if (tabelecoeficienti::creeaza(QStringLiteral("coeftemp")))
        return true;
    platform::ui::message(QStringLiteral("A aparut o eroare la calcularea coeficientilor"),
                          QStringLiteral("Mesaj eroare"), platform::ui::Icon::Error);
    stergeTabelaCoeficienti();
    return false;
}

bool TfacturaServFM::adaugaCoeficientTemporar(const QString &descriere, const QString &pozitie, const QString &baza,
                                              const QString &tva, double cotaTva, double coeficient)
{
    return tabelecoeficienti::adaugaRand(QStringLiteral("coeftemp"), descriere, pozitie, baza, tva, cotaTva,
                                         coeficient);
}

void TfacturaServFM::stergeTabelaTotaluriPartialeTva()
{
    tabelecoeficienti::sterge(QStringLiteral("totaluripartialetvatemp"));
}

bool TfacturaServFM::creeazaTabelaTotaluriPartialeTva()
{
    if (tabelecoeficienti::creeaza(QStringLiteral("totaluripartialetvatemp")))
        return true;
    platform::ui::message(QStringLiteral("A aparut o eroare la calcularea totaluripartialetvatemp"),
                          QStringLiteral("Mesaj eroare"), platform::ui::Icon::Error);
    stergeTabelaTotaluriPartialeTva();
    return false;
}

bool TfacturaServFM::adaugaTotalPartialTva(const QString &descriere, const QString &pozitie, const QString &baza,
                                           const QString &tva, double cotaTva, double coeficient)
{
    return tabelecoeficienti::adaugaRand(QStringLiteral("totaluripartialetvatemp"), descriere, pozitie, baza, tva,
                                         cotaTva, coeficient);
}

// --------------------------------------------------------------- VAT mode

int TfacturaServFM::idModTva() const
{
    // An empty key reads as 0, the same as the placeholder row.
    return modTaxTVaDBLCB->keyValue().toInt();
}

void TfacturaServFM::tvaDiferitCBClick()
{
    afiseazaTotaluri();
}

void TfacturaServFM::modTaxTVaDBLCBCloseUp()
{
    // Mode 1 unticks tvaDiferitCB and every other key ticks it, 0 included. Modes 2 and 3 also
    // append a note with dots in place of the article, paragraph and line.
    switch (idModTva()) {
    case 1:
        tvaDiferitCB->setChecked(false);
        break;
    case 2:
    case 3:
        Memo1->appendPlainText(QStringLiteral("Taxare TVA conform ART. ... paragraf ... aliniat ... din COD FISCAL."));
        tvaDiferitCB->setChecked(true);
        break;
    default:
        tvaDiferitCB->setChecked(true);
        break;
    }
    afiseazaTotaluri();
}

void TfacturaServFM::modTaxTVaDBLCBKeyUp()
{
    modTaxTVaDBLCBCloseUp();
}

void TfacturaServFM::modTaxTVaDSDataChange()
{
    // This also runs when the query is reopened, and then there may be no current row to read.
    if (!modTaxTVaQ->isActive() || modTaxTVaQ->isEmpty() || modTaxTVaQ->recNo() < 0)
        return;
    modTaxTVaDBLCB->setToolTip(QStringLiteral("Tip TVA : ") + modTaxTVaQ->field(QStringLiteral("tiptva")).asString());
}

void TfacturaServFM::tvaLaIncasareCBClick()
{
    // The bold flag is set on a copy of the font, which has to be given back to the check box to
    // show.
    QFont font = tvaLaIncasareCB->font();
    font.setBold(tvaLaIncasareCB->isChecked());
    tvaLaIncasareCB->setFont(font);
}
