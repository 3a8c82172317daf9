// Discount coefficients of the delivery-note lines: the coefficient panel,
// attaching a coefficient to lines or including it in their price, cancelling
// them, and the coefficient and per-rate lines that the printed note carries
// under its lines.
#include "stock/avizExp2.h"

#include "stock/avizExp2Interne.h"

#include "app/principal.h"
#include "common/utility.h"
#include "invoicing/facturaServFerestre.h"
#include "invoicing/facturaServTiparire.h"
#include "invoicing/tabeleCoeficienti.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <stdexcept>

using namespace avizexp2;

namespace {

// A stored number as the printed text shows it: no trailing zeros.
QString textScurt(double valoare)
{
    return utilityFM()->formateazaNumarGeneral(valoare);
}

} // namespace

// ---------------------------------------------------------------- panel

void TavizExp2FM::BitBtn5Click()
{
    // The same button opens and closes the panel. Closing returns at once, so the include option
    // and the column widths are worked out again only at the next opening.
    if (panelSelectieDiscount->isVisible()) {
        panelSelectieDiscount->setVisible(false);
        return;
    }
    panelSelectieDiscount->setVisible(true);
    // Any value of option 154 other than 0 locks the include mode. The box must also be unticked,
    // because okCoefBBClick and the cancel command read its state, not whether it is enabled.
    const bool include = principalFM()->optiune154 == 0;
    includeInPretCB->setEnabled(include);
    if (!include)
        includeInPretCB->setChecked(false);
    // The column members are sub-item indexes counted from the caption at -1, while setColumnWidth
    // counts the caption as column 0, hence the + 1: colCoef is 4, so its width is set on column
    // 5.
    ListView1->setColumnWidth(colCoef + 1, 50);
    ListView1->setColumnWidth(colDescriereCoef + 1, 66);
}

// Rereads the coefficients and keeps the operator's choice if its row still exists. The key is
// read before the query closes, and locate puts the query back on the chosen row, so that the
// percent refreshed at the end belongs to it.
void TavizExp2FM::BitBtn4Click()
{
    // The coefficients window belongs to the invoice entry; until it exists
    // the list is only read again.
    const QString ales = coefLCB->keyValue();
    coefQ->close();
    coefQ->open();
    coefLCB->reload();
    if (!ales.isEmpty() && coefQ->locate(QStringLiteral("idcoef"), ales))
        coefLCB->setKeyValue(ales);
    coefDSDataChange();
}

// Writes the percent of the current coefficient into coefLL. That label is more than display:
// okCoefBBClick and includeCoeficientInPret take the percent to apply from its text, so it must
// follow each move of coefQ. Without a current row it is left empty.
void TavizExp2FM::coefDSDataChange()
{
    if (!coefQ->isActive() || coefQ->isEmpty()) {
        coefLL->clear();
        return;
    }
    separatoriFirma();
    coefLL->setText(utilityFM()->formateazaNumarGeneral(coefQ->field(QStringLiteral("procent")).asFloat()));
}

void TavizExp2FM::Definestecoeficientdiscountlaniveldefirma1Click()
{
    // The window is an optional hook, called only when one is installed. The group discounts are
    // refreshed either way, provided their query is already open.
    if (auto &fereastra = facturaserv::ferestreExterne().coeficientiGrupaProdusFirma)
        fereastra();
    if (reduceriGrupeQ->isActive())
        reduceriGrupeQ->refresh();
}

// ---------------------------------------------------------------- attach and include

void TavizExp2FM::okCoefBBClick()
{
    if (!verificaListareFinalizata())
        return;
    // A coefficient reaches a line in one of two ways. Included, it changes the price and the
    // value and is remembered in colCoefInPret; attached, as below, it leaves both untouched and
    // is kept in colCoef, its description and its own VAT rate.
    if (includeInPretCB->isChecked()) {
        includeCoeficientInPret();
        return;
    }
    TutilityFM *u = utilityFM();
    const QString procent = coefLL->text();
    const QString descriere = coefQ->isActive() && !coefQ->isEmpty()
                                  ? coefQ->field(QStringLiteral("descrcoef")).asString()
                                  : QString();
    // A coefficient marked faratva is stored with VAT rate 0, any other with the rate of the line
    // it is attached to. The printed coefficient lines later compute their VAT from this stored
    // rate, not from colCotaTva.
    const bool faraTva = coefQ->isActive() && !coefQ->isEmpty()
                         && coefQ->field(QStringLiteral("faratva")).asInteger() == 1;
    auto blocata = [&](int i) { return u->esteProdusFaraDiscount(textLinie(i, colIdReper), i + 1, true); };
    auto ataseaza = [&](int i) {
        seteazaTextLinie(i, colCoef, procent);
        seteazaTextLinie(i, colDescriereCoef, descriere);
        seteazaTextLinie(i, colTvaCoeficient, faraTva ? QStringLiteral("0") : textLinie(i, colCotaTva));
    };
    const int n = numarLinii();
    // With a single line the selection in pozitiiLB is not consulted; the coefficient goes to that
    // line unless its product is excluded from discounts.
    if (n == 1) {
        if (!blocata(0))
            ataseaza(0);
    } else {
        bool servita = false;
        for (int i = 0; i < n; ++i) {
            if (blocata(i))
                continue;
            // Positions are matched by their text, which is the row index plus one: row 0 is the
            // item "1". The list must therefore hold plain line numbers in step with ListView1, or
            // the coefficient lands on another line.
            const QList<QListWidgetItem *> gasite = pozitiiLB->findItems(QString::number(i + 1), Qt::MatchExactly);
            if (!gasite.isEmpty() && gasite.first()->isSelected()) {
                ataseaza(i);
                servita = true;
            }
        }
        // When no selected line took the coefficient, it goes to all lines that are not blocked,
        // and the whole list is then shown as selected. The include mode differs here: it asks for
        // a selection instead.
        if (!servita) {
            for (int i = 0; i < n; ++i)
                if (!blocata(i))
                    ataseaza(i);
            pozitiiLB->selectAll();
        }
    }
    calculeazaTotalAviz();
}

// Replaces the percent already included in the price and value of the chosen lines with the one in
// coefLL. The old percent is taken out before the new one is put in, so repeated use does not
// compound: with 10 included and 5 applied, the line ends with 5 alone.
void TavizExp2FM::includeCoeficientInPret()
{
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    separatoriFirma();
    const QString procentNou = coefLL->text();
    auto blocata = [&](int i) { return u->esteProdusFaraDiscount(textLinie(i, colIdReper), i + 1, true); };
    // The price-with-VAT and price-without-VAT helpers serve here as plain percentage arithmetic:
    // the coefficient is passed where a VAT rate would go. Empty texts are replaced with "0"
    // before they reach the helpers.
    auto include = [&](int i) {
        QString inclus = textLinie(i, colCoefInPret).trimmed();
        if (inclus.isEmpty())
            inclus = QStringLiteral("0");
        QString valoare = textLinie(i, colValFaraTva);
        if (valoare.trimmed().isEmpty())
            valoare = QStringLiteral("0");
        seteazaTextLinie(i, colValFaraTva, u->calculeazaPretCuTva(u->calculeazaPretFaraTva(valoare, inclus), procentNou));
        QString pret = textLinie(i, colPret);
        if (pret.trimmed().isEmpty())
            pret = QStringLiteral("0");
        seteazaTextLinie(i, colPret,
                         u->calculeazaPretCuTvaZecimale(u->calculeazaPretFaraTvaZecimale(pret, inclus, p->optiune133),
                                                        procentNou, p->optiune133));
        // This stored percent is the only record of what the price contains. It must be written
        // together with the new price, since the next inclusion or a cancellation uses it to work
        // back to the earlier amount.
        seteazaTextLinie(i, colCoefInPret, procentNou);
    };
    const int n = numarLinii();
    if (n == 1) {
        if (blocata(0))
            return;
        include(0);
    } else {
        bool servita = false;
        for (int i = 0; i < n; ++i) {
            if (blocata(i))
                continue;
            const QList<QListWidgetItem *> gasite = pozitiiLB->findItems(QString::number(i + 1), Qt::MatchExactly);
            if (!gasite.isEmpty() && gasite.first()->isSelected()) {
                include(i);
                servita = true;
            }
        }
        // Nothing is applied by default: without a line served, the operator gets a message, and
        // prices, values and totals stay as they were.
        if (!servita) {
            mesajAtentie(QStringLiteral("Selectati pentru ce pozitii se aplica coeficientul. "), QStringLiteral("Mesaj"));
            return;
        }
    }
    calculeazaTotalAviz();
}

// ---------------------------------------------------------------- cancel

void TavizExp2FM::anulareCoefBBClick()
{
    if (verificaListareFinalizata())
        anuleazaCoeficientiToatePozitiile();
}

// Cancels on every line the kind of coefficient that the includeInPretCB box selects. Ticked, the
// included percent is taken back out of the value and the price, and colCoef is left alone;
// unticked, each line goes through anuleazaCoeficientPozitie.
void TavizExp2FM::anuleazaCoeficientiToatePozitiile()
{
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    separatoriFirma();
    for (int i = 0; i < numarLinii(); ++i) {
        if (includeInPretCB->isChecked()) {
            QString inclus = textLinie(i, colCoefInPret).trimmed();
            if (inclus.isEmpty())
                inclus = QStringLiteral("0");
            QString valoare = textLinie(i, colValFaraTva);
            // An empty value or price is skipped, so it stays empty here, whereas the inclusion
            // turns it into a number.
            if (!valoare.trimmed().isEmpty())
                seteazaTextLinie(i, colValFaraTva, u->calculeazaPretFaraTvaZecimale(valoare, inclus, p->optiune3));
            QString pret = textLinie(i, colPret);
            if (!pret.trimmed().isEmpty())
                seteazaTextLinie(i, colPret, u->calculeazaPretFaraTvaZecimale(pret, inclus, p->optiune133));
            // Emptied only after both amounts have been worked back with it. A later inclusion
            // reads the empty text as 0 and so starts from the restored price.
            seteazaTextLinie(i, colCoefInPret, QString());
        } else {
            anuleazaCoeficientPozitie(i);
        }
    }
    calculeazaTotalAviz();
}

void TavizExp2FM::anuleazaCoeficientPozitie(int linie)
{
    // A row index outside the list, such as -1 for no row, is ignored.
    if (linie < 0 || linie >= numarLinii())
        return;
    // These two columns get a single space, not an empty text. Code that tests them for a
    // coefficient has to trim first, as includeCoeficientInPret and calculeazaTotaluriCoeficienti
    // do.
    seteazaTextLinie(linie, colCoefInPret, QStringLiteral(" "));
    seteazaTextLinie(linie, colCoef, QStringLiteral(" "));
    seteazaTextLinie(linie, colDescriereCoef, QString());
    seteazaTextLinie(linie, colTvaCoeficient, QString());
    calculeazaTotalAviz();
}

// ---------------------------------------------------------------- printed lines

void TavizExp2FM::calculeazaTotaluriCoeficienti()
{
    TutilityFM *u = utilityFM();
    // The work table is dropped before it is created because a run that stopped at a failed row
    // returns without dropping it, and its rows must not be added to this run's sums.
    stergeTabelaCoeficienti();
    if (!creeazaTabelaCoeficienti())
        return;
    separatoriFirma();
    for (int i = 0; i < numarLinii(); ++i) {
        // Only attached coefficients count here. A percent included in the price sits in another
        // column and is already part of the amounts, so by itself it gives no printed line.
        const QString coef = textLinie(i, colCoef).trimmed();
        if (coef.isEmpty())
            continue;
        const QString cota = textLinie(i, colTvaCoeficient);
        const double baza = u->calculeazaValoareFaraTva(textLinie(i, colCantitate), textLinie(i, colPret), cota,
                                                        textLinie(i, colFaraTva));
        // v1 is the coefficient's share of the line, with its sign, and v2 the VAT on that share.
        // For a base of 200, a coefficient of -10 and a rate of 20, v1 is -20 and v2 is -24 + 20 =
        // -4.
        const double v1 = baza * numar(coef) / 100;
        const double v2 = v1 * (1 + numar(cota) / 100) - v1;
        // A row that cannot be written ends the coefficient lines.
        if (!adaugaCoeficientTemporar(textLinie(i, colDescriereCoef), QString::number(i + 1), formatat(v1, 3),
                                      formatat(v2, 3), numar(cota), numar(coef)))
            return;
    }
    completeazaLiniiCoeficientiRaport();
    stergeTabelaCoeficienti();
}

// Sums the work rows by description, percent and VAT rate and appends one text per group to the
// report lists. The lists are not cleared here, so what they already hold stays in front.
void TavizExp2FM::completeazaLiniiCoeficientiRaport()
{
    if (nuAfiseazaTotalurileCB->isChecked())
        return;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT descrcoef, coeficient, cotatva, sum(v1) AS v1, sum(v2) AS v2, "
                            "count(*) AS inregistrari FROM coeftemp GROUP BY descrcoef, coeficient, cotatva "
                            "ORDER BY descrcoef, coeficient, cotatva"));
    q.open();
    const int grupuri = q.recordCount();
    for (q.first(); !q.eof(); q.next()) {
        const QString cota = q.field(QStringLiteral("cotatva")).asExactText();
        // Each note line adds at most one row, so a group as large as the note is the only group
        // and n becomes 1. Otherwise n is the number of lines: with three lines, one coefficient
        // on all of them gives 1, on two of them 3.
        const int n = q.field(QStringLiteral("inregistrari")).asInteger() == numarLinii() ? grupuri : numarLinii();
        textePeRaport << TiparireFacturaServ::compuneTextCoeficientTva(
                             q.field(QStringLiteral("descrcoef")).asString().trimmed(),
                             textScurt(q.field(QStringLiteral("coeficient")).asFloat()),
                             textScurt(q.field(QStringLiteral("cotatva")).asFloat()))
                             + TiparireFacturaServ::compuneTextPozitiiCoeficient(
                                 q.field(QStringLiteral("descrcoef")).asString(), cota, n);
        // With prices hidden the text still prints but no amount is added, so the two report lists
        // need not have the same length.
        if (nuAfiseazaPreturileCB->isChecked())
            continue;
        double suma = q.field(QStringLiteral("v1")).asFloat();
        // The sums are held without VAT. If amounts are to include it, the group's own rate is
        // added: -20 at rate 20 prints as -24. Grouping by rate is what makes one factor valid for
        // the whole sum.
        if (inclusivTVACB->isChecked())
            suma *= 1 + q.field(QStringLiteral("cotatva")).asFloat() / 100;
        valoriPeRaport << formatat(suma, 2);
    }
}

// Builds the subtotals per VAT rate in their own work table, with the line coefficients taken into
// account. It does nothing unless setting 44 is on.
void TavizExp2FM::calculeazaTotaluriPartialeTva()
{
    TutilityFM *u = utilityFM();
    if (!u->citesteSetare(44))
        return;
    stergeTabelaTotaluriPartialeTva();
    if (!creeazaTabelaTotaluriPartialeTva())
        return;
    separatoriFirma();
    for (int i = 0; i < numarLinii(); ++i) {
        const QString cota = textLinie(i, colCotaTva);
        const bool faraTva = textLinie(i, colFaraTva) == QLatin1String("1");
        const double d = u->calculeazaValoareFaraTva(textLinie(i, colCantitate), textLinie(i, colPret), cota,
                                                     textLinie(i, colFaraTva));
        // g is the VAT of the line before its coefficient, o the coefficient's share and e the VAT
        // on that share. For d = 100, rate 20 and coefficient -10 they are 20, -10 and -2, so the
        // row holds 90 without VAT and 18 of VAT.
        const double g = u->rotunjesteValoare(d * numar(cota) / 100, faraTva ? 2 : 5);
        const double o = d * numar(textLinie(i, colCoef)) / 100;
        const double e = o * numar(cota) / 100;
        // A row that cannot be written is left out; the others still print.
        adaugaTotalPartialTva(QStringLiteral("Cota TVA ") + textLinie(i, colDescriereCoef) + QStringLiteral(" % "),
                              QString::number(i + 1), formatat(d + o, 3), formatat(e + g, 3), numar(cota), 0);
    }
    completeazaTotaluriPartialeTvaRaport();
    stergeTabelaTotaluriPartialeTva();
}

void TavizExp2FM::completeazaTotaluriPartialeTvaRaport()
{
    platform::Database &db = principalFM()->facturareDB;
    {
        platform::Query cote(db);
        cote.setSql(QStringLiteral("SELECT cotatva, count(*) AS randuri FROM totaluripartialetvatemp GROUP BY cotatva"));
        cote.open();
        bool repetata = false;
        for (cote.first(); !cote.eof(); cote.next())
            repetata = repetata || cote.field(QStringLiteral("randuri")).asInteger() > 1;
        // Subtotals print only if the note has at least two rates and one of them covers several
        // lines. Rates 20, 20 and 9 pass; 20 and 9 alone would just repeat the lines, and 20 and
        // 20 would give a single subtotal.
        if (cote.recordCount() < 2 || !repetata)
            return;
    }
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT descrcoef, coeficient, cotatva, sum(v1) AS v1, sum(v2) AS v2 "
                            "FROM totaluripartialetvatemp GROUP BY descrcoef, coeficient, cotatva "
                            "ORDER BY descrcoef, coeficient, cotatva"));
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        textePeRaport << TiparireFacturaServ::compuneTextTotalPartialTva(
            textScurt(q.field(QStringLiteral("cotatva")).asFloat()));
        double suma = q.field(QStringLiteral("v1")).asFloat();
        if (inclusivTVACB->isChecked())
            suma *= 1 + q.field(QStringLiteral("cotatva")).asFloat() / 100;
        valoriPeRaport << formatat(suma, 2);
    }
}

// ---------------------------------------------------------------- temporary tables

void TavizExp2FM::stergeTabelaCoeficienti()
{
    tabelecoeficienti::sterge(QStringLiteral("coeftemp"));
}

bool TavizExp2FM::creeazaTabelaCoeficienti()
{
    if (tabelecoeficienti::creeaza(QStringLiteral("coeftemp")))
        return true;
    mesajAtentie(QStringLiteral("A aparut o eroare la calcularea coeficientilor"), QStringLiteral("Mesaj eroare"),
                 platform::ui::Icon::Error);
    // A failed creation is followed by a drop, so nothing half made is left behind. The false
    // result tells the caller to give up the coefficient lines.
    stergeTabelaCoeficienti();
    return false;
}

// Both values arrive as already formatted text, while the rate and the coefficient are numbers.
// The separators are set again before the row is written, so the method does not depend on its
// caller for them.
bool TavizExp2FM::adaugaCoeficientTemporar(const QString &descriere, const QString &pozitie, const QString &v1,
                                           const QString &v2, double cotaTva, double coeficient)
{
    separatoriFirma();
    return tabelecoeficienti::adaugaRand(QStringLiteral("coeftemp"), descriere, pozitie, v1, v2, cotaTva, coeficient);
}

void TavizExp2FM::stergeTabelaTotaluriPartialeTva()
{
    tabelecoeficienti::sterge(QStringLiteral("totaluripartialetvatemp"));
}

bool TavizExp2FM::creeazaTabelaTotaluriPartialeTva()
{
    if (tabelecoeficienti::creeaza(QStringLiteral("totaluripartialetvatemp")))
        return true;
    mesajAtentie(QStringLiteral("A aparut o eroare la calcularea totaluripartialetvatemp"),
                 QStringLiteral("Mesaj eroare"), platform::ui::Icon::Error);
    stergeTabelaTotaluriPartialeTva();
    return false;
}

// Same row layout as the coefficient table, but here the values are the line's net amount and VAT
// after its coefficient, and the caller passes 0 as the coefficient. The result only reports
// success; the caller goes on after a false.
bool TavizExp2FM::adaugaTotalPartialTva(const QString &descriere, const QString &pozitie, const QString &v1,
                                        const QString &v2, double cotaTva, double coeficient)
{
    separatoriFirma();
    return tabelecoeficienti::adaugaRand(QStringLiteral("totaluripartialetvatemp"), descriere, pozitie, v1, v2,
                                         cotaTva, coeficient);
}
