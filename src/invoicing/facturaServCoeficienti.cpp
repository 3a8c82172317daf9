// Discounts of the invoice window: coefficients attached to chosen lines or
// included in their prices, cancelling them, the loyalty-card discount and
// the raffle product with its discount.
#include "invoicing/facturaServ.h"

#include "app/principal.h"
#include "common/utility.h"
#include "invoicing/coef.h"
#include "common/tiparireSabloane.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTreeWidget>

void TfacturaServFM::initCoeficienti()
{
    connect(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(okCoefBB, &QPushButton::clicked, this, [this] { okCoefBBClick(); });
    connect(anulareCoefBB, &QPushButton::clicked, this, [this] { anulareCoefBBClick(); });
    connect(coefLCB, qOverload<int>(&QComboBox::activated), this, [this] { coefLCBCloseUp(); });
    onKeyDown(coefLCB, [this](int, Qt::KeyboardModifiers) {
        coefLCBKeyUp();
        return false;
    });
    connect(descrCoefEB, &QLineEdit::textChanged, this, [this] { descrCoefEBChange(); });
    onKeyPress(cardFidelitateEB, [this](QChar &tasta) { cardFidelitateEBKeyPress(tasta); });
    connect(aplicaDiscountCardBB, &QPushButton::clicked, this, [this] { aplicaDiscountCardBBClick(); });
    // Ties the raffle button to the total: whichever code changes the text of the total also
    // rechecks whether a raffle applies.
    connect(totalFactEB, &QLineEdit::textChanged, this, [this] { totalFactEBChange(); });
    tombolaBB->setToolTip(QStringLiteral("Click pentru a adauga un produs din tombola"));
    connect(tombolaBB, &QPushButton::clicked, this, [this] { tombolaBBClick(); });

    // The list's pop-up menu and the window's menu run the same handlers.
    AnuleazaCoeficientPozitie1->setEnabled(true);
    AnuleazaCoeficientiToate1->setEnabled(true);
    connect(AnuleazaCoeficientPozitie1, &QAction::triggered, this,
            [this] { AnuleazacoeficientlaPOZITIACURENTA1Click(); });
    connect(AnuleazaCoeficientiToate1, &QAction::triggered, this, [this] { Stergecoeficientpozitie1Click(); });
    AnuleazacoeficientlaPOZITIACURENTA1 = new QAction(QStringLiteral("Anuleaza Coeficient la POZITIA CURENTA"), this);
    AnuleazacoeficientlaPOZITIACURENTA1->setObjectName(QStringLiteral("AnuleazacoeficientlaPOZITIACURENTA1"));
    Stergecoeficientpozitie1 = new QAction(QStringLiteral("Anuleaza Coeficienti la TOATE POZITIILE din document"), this);
    Stergecoeficientpozitie1->setObjectName(QStringLiteral("Stergecoeficientpozitie1"));
    connect(AnuleazacoeficientlaPOZITIACURENTA1, &QAction::triggered, this,
            [this] { AnuleazacoeficientlaPOZITIACURENTA1Click(); });
    connect(Stergecoeficientpozitie1, &QAction::triggered, this, [this] { Stergecoeficientpozitie1Click(); });
}

// ---------------------------------------------------------------- panel

void TfacturaServFM::BitBtn5Click()
{
    if (Panel5->isVisible()) {
        Panel5->setVisible(false);
        return;
    }
    Panel5->setVisible(true);
    // When option 154 is set, coefficients may not be included in prices. The box is unticked as
    // well as disabled, because okCoefBBClick and the cancelling of all positions choose their way
    // of working by its state.
    const bool include = principalFM()->optiune154 == 0;
    includeInPretCB->setEnabled(include);
    if (!include)
        includeInPretCB->setChecked(false);
    // The column constants count from the first cell after the item's own text, while the list
    // widget counts that text as column 0, hence the +1.
    ListView2->setColumnWidth(colProcentCoef + 1, 50);
    ListView2->setColumnWidth(colDescriereCoef + 1, 66);
}

void TfacturaServFM::BitBtn4Click()
{
    TcoefFM *fereastra = coefFM();
    platform::ui::showModal(fereastra);
    // Reopened so that coefficients added or changed in the window just closed are seen, then the
    // combo is refilled from the new rows.
    coefQ->close();
    coefQ->open();
    coefLCB->reload();
    const QString ales = QString::number(fereastra->idcoefAles);
    if (coefQ->locate(QStringLiteral("idcoef"), ales))
        coefLCB->setKeyValue(ales);
    // Selecting a key from code does not emit activated, so the percentage label is refreshed by
    // hand.
    coefLCBCloseUp();
}

// Besides showing the percentage, this moves coefQ to the chosen coefficient. okCoefBBClick and
// ataseazaCoeficientLinie later read the description and the VAT flag from that current record, so
// the combo and the query must stay in step.
void TfacturaServFM::coefLCBCloseUp()
{
    if (!coefQ->isActive() || coefQ->isEmpty())
        return;
    const QString ales = coefLCB->keyValue();
    if (!ales.isEmpty())
        coefQ->locate(QStringLiteral("idcoef"), ales);
    coefLL->setText(coefQ->field(QStringLiteral("procent")).asString());
}

void TfacturaServFM::coefLCBKeyUp()
{
    coefLCBCloseUp();
}

void TfacturaServFM::descrCoefEBChange()
{
    descrCoefEB->setToolTip(descrCoefEB->text());
}

// ---------------------------------------------------------------- attach

void TfacturaServFM::ataseazaCoeficientLinie(int linie, const QString &procent, const QString &descriere)
{
    const bool faraTva = coefQ->isActive() && !coefQ->isEmpty()
                         && coefQ->field(QStringLiteral("faratva")).asInteger() == 1;
    seteazaTextLinie(linie, colProcentCoef, procent);
    seteazaTextLinie(linie, colDescriereCoef, descriere);
    // The coefficient normally takes the VAT rate of its line; one flagged as without VAT gets 0
    // instead.
    seteazaTextLinie(linie, colTvaCoeficient, faraTva ? QStringLiteral("0") : textLinie(linie, colCotaTva));
}

// Returns zero-based line indexes in ascending order. Lines whose product accepts no discount are
// left out even when selected, and existaBlocate tells the caller that there were some.
QList<int> TfacturaServFM::liniiAlese(bool &existaBlocate)
{
    TutilityFM *u = utilityFM();
    QList<int> alese;
    existaBlocate = false;
    for (int i = 0; i < numarLinii(); ++i) {
        if (u->esteProdusFaraDiscount(textLinie(i, colIdReper), i + 1, true)) {
            existaBlocate = true;
            continue;
        }
        const QList<QListWidgetItem *> gasite = pozitiiLB->findItems(QString::number(i + 1), Qt::MatchExactly);
        if (!gasite.isEmpty() && gasite.first()->isSelected())
            alese << i;
    }
    return alese;
}

namespace {

// Attaches a coefficient the way both the panel and the loyalty card do: the
// only line, else the chosen positions, else every line not blocked (whose
// positions then end up selected).
void ataseazaPeLinii(TfacturaServFM *f, const std::function<void(int)> &ataseaza)
{
    TutilityFM *u = utilityFM();
    const int n = f->numarLinii();
    // With a single line the selection is not consulted at all, so the operator need not pick the
    // position.
    if (n == 1) {
        if (!u->esteProdusFaraDiscount(f->textLinie(0, f->colIdReper), 1, true))
            ataseaza(0);
        return;
    }
    bool blocate = false;
    const QList<int> alese = f->liniiAlese(blocate);
    for (int i : alese)
        ataseaza(i);
    if (!alese.isEmpty())
        return;
    for (int i = 0; i < n; ++i)
        if (!u->esteProdusFaraDiscount(f->textLinie(i, f->colIdReper), i + 1, true))
            ataseaza(i);
    f->pozitiiLB->selectAll();
}

} // namespace

// The two ways of working leave different traces: including rewrites the prices and notes the
// percentage in colCoefInPret, while attaching leaves the prices and fills the coefficient cells.
// The print layout is checked before the totals are shown.
void TfacturaServFM::okCoefBBClick()
{
    if (!verificaListareAnterioara())
        return;
    if (includeInPretCB->isChecked()) {
        includeCoeficientInPret();
    } else {
        const QString procent = coefLL->text();
        const QString descriere = coefQ->isActive() && !coefQ->isEmpty()
                                      ? coefQ->field(QStringLiteral("descrcoef")).asString()
                                      : QString();
        ataseazaPeLinii(this, [&](int i) { ataseazaCoeficientLinie(i, procent, descriere); });
    }
    verificaFormatCuCoeficienti();
    afiseazaTotaluri();
}

// Replaces the coefficient inside the price instead of stacking a new one on top. The one already
// included is taken out first, then the new one is applied: a price of 110 that includes 10 goes
// back to 100, and with 20 becomes 120.
void TfacturaServFM::includeCoeficientInPret()
{
    TutilityFM *u = utilityFM();
    const int d = nrZecimalePret;
    const int zecimaleValoare = principalFM()->optiune3;
    const QString procent = coefLL->text();
    QList<int> linii;
    if (numarLinii() == 1) {
        if (u->esteProdusFaraDiscount(textLinie(0, colIdReper), 1, true))
            return;
        linii << 0;
    } else {
        bool blocate = false;
        linii = liniiAlese(blocate);
        // Unlike attaching, including in the price does not fall back to all lines; with several
        // lines the operator must select some.
        if (linii.isEmpty()) {
            platform::ui::message(QStringLiteral("Selectati pentru ce pozitii se aplica coeficientul. "));
            return;
        }
    }
    const int preturi[] = {colPretNomenclator, colPretFaraTva, colPretCuTva};
    for (int i : linii) {
        QString inclus = textLinie(i, colCoefInPret).trimmed();
        // An empty cell means nothing is included yet, and taking out 0 percent leaves the price
        // as it was apart from rounding.
        if (inclus.isEmpty())
            inclus = QStringLiteral("0");
        // The VAT helpers serve here as plain percentage arithmetic: one takes a percentage out,
        // the other adds it. Both round to the price decimals, and empty prices stay empty.
        for (int c : preturi) {
            const QString x = textLinie(i, c);
            if (!x.trimmed().isEmpty())
                seteazaTextLinie(i, c,
                                 u->calculeazaPretCuTvaZecimale(u->calculeazaPretFaraTvaZecimale(x, inclus, d), procent,
                                                                d));
        }
        // The line value is converted by the same two steps but with its own number of decimals,
        // from option 3, and is not recomputed from the rounded price.
        const QString valoare = textLinie(i, colValoareFaraTva);
        if (!valoare.trimmed().isEmpty())
            seteazaTextLinie(i, colValoareFaraTva,
                             u->calculeazaPretCuTvaZecimale(
                                 u->calculeazaPretFaraTvaZecimale(valoare, inclus, zecimaleValoare), procent,
                                 zecimaleValoare));
        // Stored last, since the old value was needed above. A later inclusion or cancellation
        // relies on this cell to know what to take out.
        seteazaTextLinie(i, colCoefInPret, procent);
    }
}

// ---------------------------------------------------------------- cancel

void TfacturaServFM::anulareCoefBBClick()
{
    if (verificaListareAnterioara())
        anuleazaCoeficientiToatePozitiile();
}

// Despite the singular name, this cancels the coefficients of all positions, with the same check
// of an earlier printing as the button.
void TfacturaServFM::Stergecoeficientpozitie1Click()
{
    anulareCoefBBClick();
}

void TfacturaServFM::AnuleazacoeficientlaPOZITIACURENTA1Click()
{
    QTreeWidgetItem *curenta = ListView2->currentItem();
    // Qt can keep a current item after its selection is cleared, so both are required before a
    // line is changed.
    if (curenta && curenta->isSelected())
        anuleazaCoeficientPozitie(ListView2->indexOfTopLevelItem(curenta));
}

// The include box decides what is cancelled. Ticked, the included percentage is taken out of
// prices and value, so 120 with 20 included returns to 100. Unticked, the attached coefficient
// cells are emptied.
void TfacturaServFM::anuleazaCoeficientiToatePozitiile()
{
    TutilityFM *u = utilityFM();
    const int d = nrZecimalePret;
    const int zecimaleValoare = principalFM()->optiune3;
    const int preturi[] = {colPretNomenclator, colPretFaraTva, colPretCuTva};
    for (int i = 0; i < numarLinii(); ++i) {
        if (includeInPretCB->isChecked()) {
            QString inclus = textLinie(i, colCoefInPret).trimmed();
            if (inclus.isEmpty())
                inclus = QStringLiteral("0");
            for (int c : preturi) {
                const QString x = textLinie(i, c);
                if (!x.trimmed().isEmpty())
                    seteazaTextLinie(i, c, u->calculeazaPretFaraTvaZecimale(x, inclus, d));
            }
            const QString valoare = textLinie(i, colValoareFaraTva);
            if (!valoare.trimmed().isEmpty())
                seteazaTextLinie(i, colValoareFaraTva,
                                 u->calculeazaPretFaraTvaZecimale(valoare, inclus, zecimaleValoare));
            // Cleared once the prices are restored, so a second cancellation finds 0 percent to
            // take out and does not lower them again.
            seteazaTextLinie(i, colCoefInPret, QString());
        } else {
            // These cells are left holding a single blank, not an empty text, so a test for a
            // missing coefficient has to trim them.
            seteazaTextLinie(i, colProcentCoef, QStringLiteral(" "));
            seteazaTextLinie(i, colDescriereCoef, QStringLiteral(" "));
            seteazaTextLinie(i, colCoefInPret, QString());
            seteazaTextLinie(i, colTvaCoeficient, QString());
        }
    }
    afiseazaTotaluri();
}

void TfacturaServFM::anuleazaCoeficientPozitie(int linie)
{
    // Also covers the -1 that indexOfTopLevelItem gives for an item that is not a line of its own.
    if (linie < 0 || linie >= numarLinii())
        return;
    seteazaTextLinie(linie, colProcentCoef, QStringLiteral(" "));
    seteazaTextLinie(linie, colDescriereCoef, QStringLiteral(" "));
    afiseazaTotaluri();
}

void TfacturaServFM::verificaFormatCuCoeficienti()
{
    // Nothing changes unless some position carries a coefficient and one of the two dense layouts
    // is ticked.
    if (!existaCoeficientiPePozitii() || !(factChi2X2CB->isChecked() || factChi3X3CB->isChecked()))
        return;
    // With an active invoice template the layout boxes stay as the operator set them.
    if (TtiparireSabloane::citesteSablonFacturaActiv() > 0)
        return;
    // The 2- and 3-per-page layouts have no room for coefficient rows.
    for (QCheckBox *c : {a5CB, factChi2X2CB, factChi3X3CB})
        c->setChecked(false);
    blancoCB->setChecked(false);
}

// ---------------------------------------------------------------- loyalty card

void TfacturaServFM::cardFidelitateEBKeyPress(QChar &tasta)
{
    if (tasta != QLatin1Char('\r'))
        return;
    // The Enter is consumed here, then the lookup gets the fields for the discount rate, the sales
    // value and the beneficiary. aplicaDiscountCardBBClick later takes its percentage from that
    // rate field.
    tasta = QChar();
    utilityFM()->aplicaCardFidelitate(cardFidelitateEB->text().trimmed(), cardFidelitateCotaDiscountEB,
                                      valoareVanzareEB, beneficiarLL);
    // With no lines yet there is nothing to discount, so the operator goes on to the product name;
    // otherwise the apply button comes next.
    if (numarLinii() == 0)
        descrServEB->setFocus();
    else
        aplicaDiscountCardBB->setFocus();
}

void TfacturaServFM::aplicaDiscountCardBBClick()
{
    const QString procent = cardFidelitateCotaDiscountEB->text().trimmed();
    if (procent.isEmpty()) {
        platform::ui::message(QStringLiteral("Nu se aplica discount!"), QStringLiteral("Atentionare"));
        return;
    }
    // Uses the same choice of lines as the coefficient panel, but attaches the discount whatever
    // the include box says, so prices are not rewritten.
    ataseazaPeLinii(this,
                    [&](int i) { ataseazaCoeficientLinie(i, procent, QStringLiteral("CARD FIDELITATE")); });
    afiseazaTotaluri();
}

// ---------------------------------------------------------------- raffle

void TfacturaServFM::totalFactEBChange()
{
    const QDate data = QDate::fromString(dataEB->text().trimmed(), QStringLiteral("dd.MM.yyyy"));
    // The date must read strictly as dd.MM.yyyy. Testing it first avoids asking for active raffles
    // with a date that cannot be used.
    if (numarLinii() == 0 || !data.isValid()) {
        tombolaBB->setVisible(false);
        return;
    }
    TutilityFM *u = utilityFM();
    tombolaBB->setVisible(u->existaTombolaActiva(dataEB->text(), u->textInNumar(totalFactEB->text())));
}

void TfacturaServFM::tombolaBBClick()
{
    adaugaProdusTombola();
}

// Draws one product from the raffles that cover the invoice date and whose minimum sale is reached
// by the total, then adds it as an ordinary line with the raffle's discount. A raffle without an
// end date counts as still running. The products of all matching raffles form one pool in which
// each row has the same chance.
void TfacturaServFM::adaugaProdusTombola()
{
    if (!QDate::fromString(dataEB->text().trimmed(), QStringLiteral("dd.MM.yyyy")).isValid())
        return;
    TutilityFM *u = utilityFM();
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral(
        "SELECT idreper, idgestiune, \t(SELECT denreper_ro FROM denreper WHERE iddenreper IN (SELECT iddenreper FROM "
        "nomenclator WHERE idreper = reperetombola.idreper )) AS denreper, \t(SELECT discounttombola FROM tombola "
        "WHERE idtombola = reperetombola.idtombola) AS discounttombola \tFROM reperetombola WHERE idtombola IN "
        "(SELECT idtombola nr FROM tombola WHERE datastart <= CAST(:pdata AS DATE) and (datafinal >= CAST(:pdata AS "
        "DATE) OR datafinal IS NULL) AND valoarevanzare <= CAST(:pvaloarevanzare AS numeric)) "));
    q.setParam(QStringLiteral("pdata"), u->convertesteDataPentruSql(dataEB->text()));
    q.setParam(QStringLiteral("pvaloarevanzare"), u->textInNumar(totalFactEB->text()));
    q.open();
    // Running raffles without a prize product: nothing to draw.
    if (q.isEmpty())
        return;
    // Gives 0 to count - 1 steps from the first row: with 5 rows, 3 steps land on the fourth. The
    // empty result was turned away above because a range of zero has nothing to draw from.
    const int pasi = static_cast<int>(QRandomGenerator::global()->bounded(static_cast<quint32>(q.recordCount())));
    q.first();
    for (int k = 0; k < pasi; ++k) {
        q.next();
        // Wraps to the first row, so the walk ends on a real record even if the reported count
        // were larger than the rows delivered.
        if (q.eof())
            q.first();
    }
    const QString procent = q.field(QStringLiteral("discounttombola")).asString();
    // The prize goes through the normal entry fields, the product search and the add button, so it
    // passes the same checks as a line typed by hand. Whatever stood in the name and quantity
    // fields is replaced.
    descrServEB->setText(q.field(QStringLiteral("denreper")).asString());
    cautaProdusDupaDenumire();
    cantEB->setText(QStringLiteral("1"));
    const int inainte = numarLinii();
    adaugaBBClick();
    // Adding can be refused. Without this comparison the discount would then land on the previous
    // last line, which is not the prize.
    if (numarLinii() <= inainte)
        return;
    // The new line is taken to be the last one, so adaugaBBClick must keep appending at the end of
    // the list.
    const int ultima = numarLinii() - 1;
    seteazaTextLinie(ultima, colProcentCoef, procent);
    seteazaTextLinie(ultima, colDescriereCoef, QStringLiteral("Discount tombola"));
    // The coefficient columns are widened here too, because the panel that normally does it may
    // not have been opened.
    ListView2->setColumnWidth(colProcentCoef + 1, 50);
    ListView2->setColumnWidth(colDescriereCoef + 1, 66);
    afiseazaTotaluri();
}
