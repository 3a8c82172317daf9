// The price calculator of the line being entered on a goods-received note
// (markup from the prices, reception price from the markup, the markup
// check), the invoice discount applied once per line, and the spread of the
// supplier document's transport costs into the supplier price of the line.
#include "stock/prelNir.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "stock/calculAdaos.h"
#include "stock/prelNirInterne.h"

#include <QAction>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

using platform::ui::Icon;

namespace {

// Callers in this calculator mostly wrap this in a try block, because text that is not a number
// surfaces as std::invalid_argument.
double numarPrelNirCalculator(const QLineEdit *e)
{
    return utilityFM()->textInNumar(e->text());
}

// A number typed with the main window's thousands separator; blank reads 0.
double numarFaraSeparator(const QString &text)
{
    return utilityFM()->textInNumarFaraSeparator(text, QString(principalFM()->separatorMii));
}

using calculadaos::textAdaos;

// A value with the given decimals, of at most 15 significant digits.
QString textPretPrelNirCalculator(double pret, int zecimale)
{
    // The trip through 15 significant digits strips binary noise before the rounding to decimals:
    // 0.1 + 0.2, held as 0.30000000000000004, comes back as 0.3.
    return TutilityFM::formateazaValoare(QString::number(pret, 'g', 15).toDouble(), zecimale);
}

// A rate box read trimmed, a blank box counting as 0.
double cota(const QLineEdit *e)
{
    return utilityFM()->textInNumar(e->text().trimmed());
}

// Event filter that calls a handler when its box receives the focus. It is a child of the box it
// watches, so Qt deletes it together with the box.
class IntrareCamp : public QObject {
public:
    IntrareCamp(QWidget *camp, std::function<void()> handler)
        : QObject(camp)
        , m_handler(std::move(handler))
    {
        camp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            const auto motiv = static_cast<QFocusEvent *>(event)->reason();
            // Focus that comes back after a window switch or a closed popup is not a new entry.
            // Counting it as one would overwrite the text remembered at entry, for instance after
            // the context menu of the markup box, and the exit handler would then miss an edit.
            if (motiv != Qt::ActiveWindowFocusReason && motiv != Qt::PopupFocusReason)
                m_handler();
        }
        // Returning false lets the event go on to the box, whose own focus handling runs after the
        // handler.
        return false;
    }

private:
    std::function<void()> m_handler;
};

} // namespace

void TprelNirFM::onEnter(QWidget *camp, std::function<void()> handler)
{
    // The filter needs no stored pointer, since the box becomes its owner.
    new IntrareCamp(camp, std::move(handler));
}

// Binds the boxes of the line to their handlers. The discount box, its check box and the transport
// hint are created in construiestePanouTransport, so that must have run first.
void TprelNirFM::conecteazaCalculator()
{
    onEnter(pret1EB, [this] { pret1EBEnter(); });
    onExit(pret1EB, [this] { pret1EBExit(); });
    // textChanged also fires when code writes the box, so pret1EBChange itself tests the focus to
    // tell typing from a computed value.
    connect(pret1EB, &QLineEdit::textChanged, this, [this] { pret1EBChange(); });
    onEnter(pret2EB, [this] { pret2EBEnter(); });
    onExit(pret2EB, [this] { pret2EBExit(); });
    onExit(tva1EB, [this] { tva1EBExit(); });
    onExit(tva2EB, [this] { tva2EBExit(); });
    onEnter(adaosEB, [this] { adaosEBEnter(); });
    onExit(adaosEB, [this] { adaosEBExit(); });
    onExit(pretValutaFEB, [this] { pretValutaFEBExit(); });
    onEnter(totalFaraTVAFurnizEB, [this] { totalFaraTVAFurnizEBEnter(); });
    onExit(totalFaraTVAFurnizEB, [this] { totalFaraTVAFurnizEBExit(); });
    connect(totalFaraTVAFurnizEB, &QLineEdit::textChanged, this, [this] { totalFaraTVAFurnizEBChange(); });
    // clicked is emitted for the user's action but not for setChecked, so code that switches these
    // buttons must call the click handlers itself when it wants the markup redone.
    connect(cuTvaRB, &QRadioButton::clicked, this, [this] { cuTvaRBClick(); });
    connect(faraTvaRB, &QRadioButton::clicked, this, [this] { faraTvaRBClick(); });
    // A share is computed for a given quantity, so a change in either quantity starts the
    // displayed shares again.
    for (QLineEdit *cant : {cant1EB, cant2EB})
        connect(cant, &QLineEdit::textChanged, this, [this] { reinitializeazaTransportPozitie(); });

    // The calculator's popup on the reception price and the markup.
    PopupMenu4 = new QMenu(this);
    // The numbers are the modes of calculeazaAdaosSiPret: 1 writes the markup, 2 the reception
    // price without VAT, 3 the reception price with VAT.
    const QList<QPair<QString, int>> comenzi{{QStringLiteral("Calculeaza adaosul"), 1},
                                             {QStringLiteral("Calculeaza pretul de receptie (fara TVA)"), 2},
                                             {QStringLiteral("Calculeaza pretul de receptie (cu TVA)"), 3}};
    for (const auto &c : comenzi) {
        const int mod = c.second;
        connect(PopupMenu4->addAction(c.first), &QAction::triggered, this, [this, mod] { calculeazaAdaosSiPret(mod); });
    }
    // The custom policy replaces the standard edit menu of these two boxes with the calculator's
    // commands.
    for (QLineEdit *e : {pret2EB, adaosEB}) {
        e->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(e, &QWidget::customContextMenuRequested, this,
                [this, e](const QPoint &p) { PopupMenu4->popup(e->mapToGlobal(p)); });
    }

    // Key filters of the rates, the markup and the discount.
    struct Filtru {
        QLineEdit *camp;
        QString refuz;
        bool minus;
        QWidget *urmatorul;
    };
    // Each row gives the box, the message for a refused key, whether a minus sign is accepted, and
    // the box that Enter moves to. The VAT rates take no minus; the discount needs one, because a
    // reduction is typed as a negative percentage.
    const QList<Filtru> filtre{
        {tva1EB, QStringLiteral("TVA-ul accepta numai CIFRE !"), false, pret2EB},
        {tva2EB, QStringLiteral("TVA-ul accepta numai CIFRE !"), false, adaosEB},
        {adaosEB, QStringLiteral("Adaosul accepta numai CIFRE !"), true, adaugProdBB},
        {discountFacturaEB, QStringLiteral("Cantitatea accepta numai CIFRE !"), true, pret1EB},
        {cheltuieliTransportEB, QStringLiteral("Valoarea accepta numai CIFRE !"), true, preiaDocPlataCB},
        {tvaTransportEB, QStringLiteral("Valoarea accepta numai CIFRE !"), true, totalTransportEB},
        {totalTransportEB, QStringLiteral("Valoarea accepta numai CIFRE !"), true, preiaDocPlataCB}};
    for (const Filtru &f : filtre) {
        const Filtru filtru = f;
        onKeyPress(f.camp, [filtru](QChar &tasta) {
            // The dot is turned into a comma before the tests below, so both keys enter the
            // decimal comma.
            if (tasta == QLatin1Char('.'))
                tasta = QLatin1Char(',');
            // Enter is swallowed and used as a move to the next box.
            if (tasta == QChar(13)) {
                tasta = QChar();
                filtru.urmatorul->setFocus();
                return;
            }
            // Character 8 is Backspace, which has to pass or typed digits could not be deleted.
            if (tasta.isDigit() || tasta == QLatin1Char(',') || tasta == QChar(8)
                || (filtru.minus && tasta == QLatin1Char('-')))
                return;
            platform::ui::message(filtru.refuz, QStringLiteral("Mesaj"));
            tasta = QChar();
        });
    }

    onExit(discountFacturaEB, [this] { discountFacturaEBExit(); });
    onEnter(discountFacturaEB, [this] {
        // The highlight set here is taken off by discountFacturaEBExit once the percentage is
        // accepted.
        separatoriFirma();
        QPalette p = discountFacturaEB->palette();
        p.setColor(QPalette::Base, utilityFM()->alegeCuloareFundal(true));
        discountFacturaEB->setPalette(p);
    });
    connect(amAplicatDiscountCB, &QCheckBox::clicked, this, [this] { amAplicatDiscountCBClick(); });

    connect(cheltuieliTransportEB, &QLineEdit::textChanged, this, [this] { cheltuieliTransportEBChange(); });
    onEnter(cheltuieliTransportEB, [this] {
        separatoriFirma();
        // The hint about costs without VAT appears only for documents in RON and is hidden again
        // on leaving the box.
        if (codValuta().compare(QLatin1String("RON"), Qt::CaseInsensitive) == 0)
            cheltuieliTransportMesajMM->setVisible(true);
    });
    onExit(cheltuieliTransportEB, [this] { cheltuieliTransportEBExit(); });
    connect(repartizeazaBB, &QPushButton::clicked, this, [this] { repartizeazaBBClick(); });
}

// ------------------------------------------------------------- calculator

void TprelNirFM::calculeazaAdaosSiPret(int mod)
{
    // Mode 1 reads both prices and writes the markup; modes 2 and 3 read the supplier price and
    // the markup and write the reception price. The supplier price is an input in all three and is
    // not changed here.
    separatoriFirma();
    TutilityFM *u = utilityFM();
    if (mod == 1) {
        // Without a reception VAT rate the markup is left as it stands.
        if (prelnir::gol(tva2EB))
            return;
        const bool ratesDiffer = tva2EB->text().trimmed() != tva1EB->text().trimmed();
        double a = 0;
        try {
            const double p1 = numarPrelNirCalculator(pret1EB);
            const double p2 = numarPrelNirCalculator(pret2EB);
            // The rates become multipliers: 19 gives 1.19, so multiplying adds the VAT and
            // dividing takes it out.
            const double k1 = 1 + numarPrelNirCalculator(tva1EB) / 100;
            const double k2 = 1 + numarPrelNirCalculator(tva2EB) / 100;
            // A zero supplier price leaves nothing to divide by, so the markup is fixed at 100
            // when the reception price is not zero.
            if (p1 == 0 && p2 != 0)
                a = 100;
            else if (p1 == p2 && faraTvaRB->isChecked())
                a = 0;
            else if (cuTvaRB->isChecked()) {
                // With a supplier price of 100 at 19% and a reception price of 178.5 with VAT, a
                // payer at the same reception rate gets 178.5 / 1.19 = 150, a markup of 50. A
                // company that is not a payer, with reception rate 0, compares 178.5 with its full
                // cost of 119 and also gets 50.
                if (ratesDiffer)
                    a = firmaNeplatitoareTva ? (p2 / (p1 * k1) - 1) * 100 : ((p2 / k2) / p1 - 1) * 100;
                else
                    a = p1 == 0 ? 0 : (p2 / k2 - p1) / p1 * 100;
            } else if (ratesDiffer && firmaNeplatitoareTva)
                a = (p2 * k2 - p1 * k1) / (p1 * k1) * 100;
            else
                a = (p2 - p1) / p1 * 100;
            // Two zero prices can still reach a 0 / 0 above, for example with the VAT-included
            // button on and different rates; the result is then shown as 0.
            if (!std::isfinite(a))
                a = 0;
        } catch (const std::invalid_argument &) {
            // While a box holds something that is not a number the markup reads 0 instead of
            // stopping the user in the middle of typing.
            a = 0;
        }
        adaosEB->setText(textAdaos(a));
        return;
    }
    if (mod != 2 && mod != 3)
        return;
    const bool neplatitor = u->citesteSetare(4);
    const double p1 = numarPrelNirCalculator(pret1EB);
    const double k1 = 1 + cota(tva1EB) / 100;
    const double k2 = 1 + cota(tva2EB) / 100;
    const double m = 1 + cota(adaosEB) / 100;
    double p2 = 0;
    // Supplier price 100, markup 50: mode 2 gives a payer 150, and mode 3 at a reception rate of
    // 19 gives 150 * 1.19 = 178.5. For a non-payer with supplier rate 19 and reception rate 0 both
    // modes give 119 * 1.5 = 178.5. In mode 3 a non-payer's zero supplier price keeps the
    // reception price already typed.
    if (mod == 2)
        p2 = neplatitor ? p1 * k1 * m / k2 : p1 * m;
    else if (neplatitor)
        p2 = p1 == 0 ? numarPrelNirCalculator(pret2EB) : p1 * k1 * m / k2;
    else
        p2 = p1 * m * k2;
    pret2EB->setText(textPretPrelNirCalculator(p2, nrZecimalePretReceptie));
    QRadioButton *buton = mod == 2 ? faraTvaRB : cuTvaRB;
    // The button must say what the new price contains, or the next markup would be computed on the
    // wrong basis. setChecked does not emit clicked, hence the direct call; that handler runs mode
    // 1, which returns without touching the buttons, so the recursion stops after one step.
    if (!buton->isChecked()) {
        buton->setChecked(true);
        if (mod == 2)
            faraTvaRBClick();
        else
            cuTvaRBClick();
    }
}

// The markup typed must be the one the prices give, to its hundredths.
bool TprelNirFM::verificaAdaos()
{
    separatoriFirma();
    try {
        QString s;
        // The comparison works on the raw texts and the state of the VAT button; s receives the
        // markup that the prices give, for use in the warning.
        const calculadaos::Verificare v = calculadaos::verifica(
            {pret1EB->text(), pret2EB->text(), tva1EB->text(), tva2EB->text(), adaosEB->text(), cuTvaRB->isChecked()},
            &s);
        // A missing reception rate fails the check with no message and no move of the focus.
        if (v == calculadaos::Verificare::FaraCotaReceptie)
            return false;
        if (v == calculadaos::Verificare::Corect)
            return true;
        platform::ui::ask({QStringLiteral("Atentionare"),
                           QStringLiteral("Calculul adaosului nu se verifica\nDin calcule rezulta Adaos comercial = ")
                               + s
                               + QStringLiteral("%\nClick dreapta in casuta 'Adaos comercial' daca doriti sa "
                                                "schimbati una din valori."),
                           Icon::Warning, platform::ui::Ok, platform::ui::Ok});
    } catch (const std::invalid_argument &) {
        platform::ui::message(QStringLiteral("Adaosul accepta numai CIFRE !"), QStringLiteral("Mesaj"));
    }
    // Reached both after the mismatch warning and after an unreadable number, so the user lands on
    // the markup in either case.
    adaosEB->setFocus();
    return false;
}

// The supplier total (when still empty), then the calculator.
void TprelNirFM::recalculeazaLinie(int mod)
{
    // The total is handled before the calculator, which does not read it.
    calculeazaValoareFurnizor();
    calculeazaAdaosSiPret(mod);
}

// Unlike recalculeazaLinie, this overwrites a total that is already filled in. It is used after a
// discount on the supplier price, when the old total no longer fits: 90 * 3 replaces 300 with 270.
void TprelNirFM::recalculeazaTotalSiPreturi(int mod)
{
    separatoriFirma();
    if (!prelnir::gol(cant1EB) && !prelnir::gol(pret1EB)) {
        try {
            totalFaraTVAFurnizEB->setText(TutilityFM::formateazaValoare(numarPrelNirCalculator(pret1EB) * numarPrelNirCalculator(cant1EB), 2));
        } catch (const std::invalid_argument &) {
            // The line's checks name the box that is not a number.
        }
    }
    calculeazaAdaosSiPret(mod);
}

// The reverse direction: supplier price from the line total. An emptied total empties the price
// too, while a quantity of 0 leaves the price as it was.
void TprelNirFM::recalculeazaPretDinTotal()
{
    separatoriFirma();
    if (prelnir::gol(totalFaraTVAFurnizEB)) {
        pret1EB->clear();
        return;
    }
    try {
        const double cantitate = numarPrelNirCalculator(cant1EB);
        if (cantitate == 0)
            return;
        const double total = numarPrelNirCalculator(totalFaraTVAFurnizEB);
        // The division seldom comes out even, so the price is rounded to its own number of
        // decimals: a total of 100 over 3 pieces gives 33.3333 at four decimals.
        pret1EB->setText(textPretPrelNirCalculator(total / cantitate, nrZecimalePretFurnizor));
        // The currency price follows only when its box is in use and a rate is given. Total 500,
        // rate 5 and quantity 10 give 10 in currency beside 50 in the supplier price.
        if (pretValutaFEB->isVisibleTo(this) && !prelnir::gol(cursSchimbEB)) {
            const double curs = numarPrelNirCalculator(cursSchimbEB);
            // A rate of 0 gives no price in currency.
            if (curs != 0)
                pretValutaFEB->setText(textPretPrelNirCalculator(total / curs / cantitate, nrZecimalePret));
        }
    } catch (const std::invalid_argument &) {
        // The line's checks name the box that is not a number.
    }
}

// ---------------------------------------------------------- box handlers

void TprelNirFM::pret1EBEnter()
{
    // The text at entry is kept so that the exit handler recalculates only after a real change.
    // Merely passing through the box then leaves a markup typed by hand alone.
    textPret1LaIntrare = pret1EB->text().trimmed();
}

void TprelNirFM::pret2EBEnter()
{
    textPret2LaIntrare = pret2EB->text().trimmed();
}

void TprelNirFM::adaosEBEnter()
{
    textAdaosLaIntrare = adaosEB->text().trimmed();
    // Entering the box refreshes the markup from the two prices, so the user starts from a figure
    // that agrees with them.
    if (!prelnir::gol(pret1EB) && !prelnir::gol(pret2EB))
        calculeazaAdaosSiPret(1);
}

namespace {

// The discount once per line: d % added to the amount just left.
bool aplicaDiscount(TprelNirFM *f, QLineEdit *suma)
{
    // One flag covers the supplier price, the currency price and the total: whichever filled box
    // is left first takes the discount, and the others are then skipped.
    if (f->discountAplicat || prelnir::gol(f->discountFacturaEB) || prelnir::gol(suma))
        return false;
    try {
        const double d = numarFaraSeparator(f->discountFacturaEB->text());
        if (d == 0)
            return false;
        // The sign decides the direction: -10 turns 200 into 180, while 10 would turn it into 220.
        suma->setText(textPretPrelNirCalculator(numarFaraSeparator(suma->text()) * (1 + d / 100), f->nrZecimalePret));
    } catch (const std::invalid_argument &) {
        // The flag stays unset here, so the discount can still be applied once the number is
        // corrected.
        return false;
    }
    // The flag and the check box must agree. setChecked does not emit clicked, so
    // amAplicatDiscountCBClick does not run and the flag is set directly.
    f->discountAplicat = true;
    f->amAplicatDiscountCB->setChecked(true);
    return true;
}

} // namespace

void TprelNirFM::pret1EBExit()
{
    separatoriFirma();
    // The discount comes first, because the total and the markup below have to be based on the
    // reduced price.
    if (aplicaDiscount(this, pret1EB))
        recalculeazaTotalSiPreturi(1);
    if (prelnir::gol(totalFaraTVAFurnizEB))
        calculeazaValoareFurnizor();
    // Storing the new text after the calculation keeps a second call, such as the one from
    // repartizeazaTransport, from repeating it for an unchanged price.
    if (!prelnir::gol(pret1EB) && !prelnir::gol(pret2EB) && pret1EB->text().trimmed() != textPret1LaIntrare) {
        calculeazaAdaosSiPret(1);
        textPret1LaIntrare = pret1EB->text().trimmed();
    }
}

void TprelNirFM::pret1EBChange()
{
    // The old markup belonged to the old price, so it goes on any change, including one written by
    // code. The recalculation below runs only while the box has the focus; code that writes the
    // price has to ask for its own.
    adaosEB->clear();
    afiseazaRepartizareTransport();
    if (pret1EB->hasFocus())
        recalculeazaLinie(1);
}

void TprelNirFM::pret2EBExit()
{
    if (!prelnir::gol(pret1EB) && !prelnir::gol(pret2EB) && pret2EB->text().trimmed() != textPret2LaIntrare) {
        calculeazaAdaosSiPret(1);
        textPret2LaIntrare = pret2EB->text().trimmed();
    }
    // The currency price is filled in only if blank, so a value already entered is kept.
    if (pretValutaREB->isVisibleTo(this) && prelnir::gol(pretValutaREB))
        calculeazaPretValutaReceptie();
}

void TprelNirFM::tva1EBExit()
{
    separatoriFirma();
    tva1EB->setText(utilityFM()->formateazaNumar(tva1EB->text(), 2));
    // The reception rate is proposed before the calculator is called, because mode 1 gives up on a
    // blank one. A company that is not a VAT payer gets 0, others the supplier's rate; a rate
    // already filled in is kept.
    if (prelnir::gol(tva2EB))
        tva2EB->setText(firmaNeplatitoareTva ? QStringLiteral("0") : tva1EB->text());
    calculeazaAdaosSiPret(1);
}

void TprelNirFM::tva2EBExit()
{
    separatoriFirma();
    tva2EB->setText(utilityFM()->formateazaNumar(tva2EB->text(), 0));
    if (!prelnir::gol(pret1EB) && !prelnir::gol(pret2EB))
        calculeazaAdaosSiPret(1);
}

void TprelNirFM::adaosEBExit()
{
    separatoriFirma();
    adaosEB->setText(utilityFM()->formateazaNumar(adaosEB->text(), 2));
    if (!prelnir::gol(pret1EB) && !prelnir::gol(adaosEB) && adaosEB->text().trimmed() != textAdaosLaIntrare) {
        // The mode follows the button already chosen, so a typed markup changes the reception
        // price but not whether it includes VAT.
        calculeazaAdaosSiPret(faraTvaRB->isChecked() ? 2 : 3);
        textAdaosLaIntrare = adaosEB->text().trimmed();
    }
}

void TprelNirFM::cuTvaRBClick()
{
    // The click keeps the reception price and reads it differently. For a payer with supplier
    // price 100 and 19% VAT, 178.5 is a markup of 78.5 without VAT and of 50 with VAT included.
    if (!prelnir::gol(pret1EB) && !prelnir::gol(pret2EB))
        calculeazaAdaosSiPret(1);
}

void TprelNirFM::faraTvaRBClick()
{
    // Both buttons share one handler, since the calculator reads the checked state itself.
    cuTvaRBClick();
}

void TprelNirFM::pretValutaFEBExit()
{
    separatoriFirma();
    // The discount has to come before the conversion, so that the converted price is the reduced
    // one.
    aplicaDiscount(this, pretValutaFEB);
    convertestePretValutaFurnizor();
}

void TprelNirFM::totalFaraTVAFurnizEBEnter()
{
    separatoriFirma();
    if (!prelnir::gol(pret1EB) && prelnir::gol(totalFaraTVAFurnizEB))
        calculeazaTotalSauPretFurnizor(1);
}

void TprelNirFM::totalFaraTVAFurnizEBExit()
{
    separatoriFirma();
    // Here the discount went into the total, so the price is derived from the total and not the
    // other way round.
    if (aplicaDiscount(this, totalFaraTVAFurnizEB))
        recalculeazaPretDinTotal();
    // Whichever of price and total is blank is completed from the other; when both are filled,
    // neither is overwritten at this step.
    if (!prelnir::gol(pret1EB)) {
        if (prelnir::gol(totalFaraTVAFurnizEB))
            calculeazaTotalSauPretFurnizor(1);
    } else {
        calculeazaTotalSauPretFurnizor(2);
    }
}

void TprelNirFM::calculeazaTotalSauPretFurnizor(int mod)
{
    separatoriFirma();
    try {
        // Mode 1 writes price times quantity into the total, mode 2 total over quantity into the
        // price. A blank operand means that nothing is written.
        if (mod == 1 && !prelnir::gol(cant1EB) && !prelnir::gol(pret1EB))
            totalFaraTVAFurnizEB->setText(TutilityFM::formateazaValoare(numarPrelNirCalculator(pret1EB) * numarPrelNirCalculator(cant1EB), 2));
        // A quantity of 0 gives no price.
        if (mod == 2 && !prelnir::gol(cant1EB) && !prelnir::gol(totalFaraTVAFurnizEB)
            && numarPrelNirCalculator(cant1EB) != 0)
            pret1EB->setText(textPretPrelNirCalculator(numarPrelNirCalculator(totalFaraTVAFurnizEB) / numarPrelNirCalculator(cant1EB), nrZecimalePret));
    } catch (const std::invalid_argument &) {
        // The line's checks name the box that is not a number.
    }
}

void TprelNirFM::completeazaUltimulPretFurnizor()
{
    // Needs an item on the line, the option switched on and an open supplier list with a current
    // row, whose idfirma goes into the query.
    if (prelnir::gol(idreperEB) || !preiaUltimulPretFurnizor || !listaFirmeQ->isActive() || listaFirmeQ->isEmpty())
        return;
    separatoriFirma();
    platform::Query q(principalFM()->facturareDB);
    // Takes this item's row from the supplier's newest goods-received note whose state is not 'A'.
    // Notes of the same date are ordered by the higher document id, and an item listed twice on a
    // note by its lowest position, so the single row is well determined.
    q.setSql(QStringLiteral("SELECT rn.pretftvafurniz, rn.cotatvafurniz, rn.faratvafurniz, rn.pretvaluta, "
                            "rn.pretvalutareceptie FROM reperenir rn JOIN doc d ON d.iddoc = rn.iddoc "
                            "WHERE rn.idreper = :pidreper AND d.tipdoc = 'NIR' AND d.stare <> 'A' "
                            "AND d.idfirma = :pidfirma ORDER BY d.datadoc DESC, d.iddoc DESC, rn.poznir LIMIT 1"));
    q.setParam(QStringLiteral("pidreper"), idreperEB->text().trimmed().toInt());
    q.setParam(QStringLiteral("pidfirma"), listaFirmeQ->field(QStringLiteral("idfirma")).asInteger());
    q.open();
    if (q.isEmpty())
        return;
    const double cotaTva = q.field(QStringLiteral("cotatvafurniz")).asFloat();
    // For a row stored with VAT, 119 at a rate of 19 becomes 119 / 1.19 = 100.
    double pret = q.field(QStringLiteral("pretftvafurniz")).asFloat();
    // A price stored with VAT (a company that is not a VAT payer) is given
    // back without it.
    if (q.field(QStringLiteral("faratvafurniz")).asInteger() == 0)
        pret = pret / (1 + cotaTva / 100);
    // Writing the price triggers pret1EBChange, which clears the markup.
    pret1EB->setText(textPretPrelNirCalculator(pret, nrZecimalePret));
    tva1EB->setText(TutilityFM::formateazaValoare(cotaTva, 0));
    const double valutaF = q.field(QStringLiteral("pretvaluta")).asFloat();
    const double valutaR = q.field(QStringLiteral("pretvalutareceptie")).asFloat();
    // A stored currency price of 0 counts as absent and leaves the box as it is.
    if (valutaF != 0)
        pretValutaFEB->setText(textPretPrelNirCalculator(valutaF, nrZecimalePret));
    if (valutaR != 0)
        pretValutaREB->setText(textPretPrelNirCalculator(valutaR, nrZecimalePretReceptie));
    // A payer receives the net price unchanged, marked as without VAT. A non-payer bears the VAT
    // as cost, so 100 at 19% becomes 119, marked as with VAT. Setting the buttons from code does
    // not start the markup calculation.
    if (copiazaPretFurnizorLaReceptie && !prelnir::gol(pret1EB)) {
        if (firmaNeplatitoareTva) {
            pret2EB->setText(textPretPrelNirCalculator(pret * (1 + cotaTva / 100), nrZecimalePretReceptie));
            cuTvaRB->setChecked(true);
        } else {
            pret2EB->setText(pret1EB->text());
            faraTvaRB->setChecked(true);
        }
    }
}

void TprelNirFM::totalFaraTVAFurnizEBChange()
{
    // The focus test breaks a loop: a total computed from the price would otherwise be divided
    // back into the price and could change it by rounding.
    if (totalFaraTVAFurnizEB->hasFocus() && !prelnir::gol(cant2EB))
        recalculeazaPretDinTotal();
}

void TprelNirFM::amAplicatDiscountCBClick()
{
    // Unticking the box allows the discount to be applied once more to the line, and ticking it by
    // hand blocks it.
    discountAplicat = amAplicatDiscountCB->isChecked();
}

void TprelNirFM::discountFacturaEBExit()
{
    separatoriFirma();
    double d = 0;
    try {
        d = numarFaraSeparator(discountFacturaEB->text());
    } catch (const std::invalid_argument &) {
        d = 0;
    }
    // A positive percentage raises the price, for example 5 turns 100 into 105, so it needs
    // confirmation. Yes returns to the box with its highlight kept; No accepts the increase.
    // Unreadable text was read as 0 and asks nothing.
    if (d > 0
        && platform::ui::ask({QStringLiteral("ATENTIONARE"),
                              QStringLiteral("Valoare preluata la discount este pozitiva. Pretul se va mari cu ")
                                  + discountFacturaEB->text()
                                  + QStringLiteral(" % . Valoarea totala a facturii se va mari "
                                                   "corespunzator.\r\nCorectati procentul de discount (il scrieti "
                                                   "cu minus sau zero) ?"),
                              Icon::Warning, platform::ui::Yes | platform::ui::No, platform::ui::Yes})
            == platform::ui::Yes) {
        discountFacturaEB->setFocus();
        return;
    }
    QPalette p = discountFacturaEB->palette();
    p.setColor(QPalette::Base, utilityFM()->alegeCuloareFundal(false));
    discountFacturaEB->setPalette(p);
}

// ------------------------------------------------------- transport spread

void TprelNirFM::afiseazaPanouTransport(bool arata)
{
    monedaTransportLL->setText(codValuta());
    // The RON equivalent is shown only when the note itself is not kept in currency.
    const bool echivalent = !nirInValutaCB->isChecked();
    for (QLabel *l : {echivalentLL, echivalentRONLL, ronLL})
        l->setVisible(echivalent);
    repartizeazaCheltuieliTransportPanel->setVisible(arata);
}

void TprelNirFM::Repartizeazacheltuielitransport1Click()
{
    // isVisibleTo reads the panel's own state relative to the form, so the toggle also works while
    // the form is not on screen.
    afiseazaPanouTransport(!repartizeazaCheltuieliTransportPanel->isVisibleTo(this));
}

void TprelNirFM::cheltuieliTransportEBChange()
{
    separatoriFirma();
    if (prelnir::gol(cheltuieliTransportEB)) {
        echivalentRONLL->setText(QStringLiteral("0"));
    } else {
        try {
            // A blank exchange rate counts as 1. A cost of 50 at a rate of 4.9 shows 245.
            const double curs = prelnir::gol(cursSchimbEB) ? 1 : numarPrelNirCalculator(cursSchimbEB);
            echivalentRONLL->setText(textPretPrelNirCalculator(numarPrelNirCalculator(cheltuieliTransportEB) * curs, nrZecimalePret));
        } catch (const std::invalid_argument &) {
            echivalentRONLL->setText(QStringLiteral("0"));
        }
    }
    // A changed cost makes the spread available again and clears the shares shown for the old one.
    reinitializeazaTransportPozitie();
}

void TprelNirFM::cheltuieliTransportEBExit()
{
    separatoriFirma();
    valfaratvaEB->setText(utilityFM()->formateazaNumar(valfaratvaEB->text(), 2));
    if (codValuta().compare(QLatin1String("RON"), Qt::CaseInsensitive) == 0)
        cheltuieliTransportMesajMM->setVisible(false);
}

// The button shows while a transport cost is typed; the shares start again
// at 0 (a share already added stays in the price).
void TprelNirFM::reinitializeazaTransportPozitie()
{
    const bool arata = !prelnir::gol(cheltuieliTransportEB);
    repartizeazaBB->setVisible(arata);
    for (QLineEdit *e : {transportUnitarEB, transportTotalEB}) {
        e->setVisible(arata);
        e->setText(arata ? QStringLiteral("0.00") : QString());
    }
}

void TprelNirFM::repartizeazaBBClick()
{
    repartizeazaTransport();
}

void TprelNirFM::repartizeazaTransport()
{
    separatoriFirma();
    const QString atentie = QStringLiteral("Atentie");
    // The boxes are tested in this order and the first blank one ends the run with its own
    // message. The focus moves there only if the box is visible.
    const QList<QPair<QLineEdit *, QString>> obligatorii{
        {cheltuieliTransportEB, QStringLiteral("Atentie! Nu ati completat valoarea cheltuielilor de transport .")},
        {valfaratvaEB, QStringLiteral("Atentie! Nu ati completat valoarea facturii fara TVA .")},
        {tvaEB, QStringLiteral("Atentie! Nu ati completat valoarea TVA de pe factura .")},
        {totalEB, QStringLiteral("Atentie! Nu ati completat total valoare factura.")}};
    for (const auto &o : obligatorii) {
        if (!prelnir::gol(o.first))
            continue;
        platform::ui::message(o.second, atentie);
        if (o.first->isVisibleTo(this))
            o.first->setFocus();
        return;
    }
    double v = 0, t = 0, e = 0, p = 0, q = 0;
    const bool inRon = nirInValutaCB->isChecked() || codValuta().compare(QLatin1String("RON"), Qt::CaseInsensitive) == 0;
    // The spread goes into the supplier price for RON documents and for notes kept in currency,
    // otherwise into the currency price, which is then converted.
    QLineEdit *pret = inRon ? pret1EB : pretValutaFEB;
    try {
        // These inputs are read before anything is written, so an unreadable one among them leaves
        // the line untouched.
        v = numarFaraSeparator(valfaratvaEB->text());
        t = numarFaraSeparator(cheltuieliTransportEB->text());
        e = numarFaraSeparator(echivalentRONLL->text());
        p = numarFaraSeparator(pret->text());
        q = numarFaraSeparator(cant2EB->text());
    } catch (const std::invalid_argument &) {
        platform::ui::message(QStringLiteral("Valoarea accepta numai CIFRE !"), QStringLiteral("Mesaj"));
        return;
    }
    if (v == 0)
        return;
    // The spread divides by the received quantity and, with the costs
    // included in the value, by the value without them.
    if (q == 0) {
        platform::ui::message(QStringLiteral("Atentie! Nu ati completat cantitatea receptionata."), atentie);
        cant2EB->setFocus();
        return;
    }
    const bool incluse = incluseCB->isChecked();
    if (incluse && v == t) {
        platform::ui::message(
            QStringLiteral("Atentie! Valoarea facturii fara TVA este egala cu valoarea cheltuielilor de transport."),
            atentie);
        return;
    }
    // k is the line's part of the invoice value, s its share of the cost and unitar the share per
    // piece. Price 10, quantity 20, invoice 1000 and cost 50 give k = 200 / 1000 = 0.2, s = 10 and
    // 0.5 per piece. If the cost is included, an invoice of 1050 is first reduced to 1000.
    const double k = p * q / (incluse ? v - t : v);
    const double s = t * k;
    const double unitar = s / q;
    if (inRon) {
        const double total = numarFaraSeparator(totalFaraTVAFurnizEB->text()) + s;
        totalFaraTVAFurnizEB->setText(TutilityFM::formateazaValoare(total, 2));
        // The price is derived from the rounded total so that the two boxes agree: (200 + 10) / 20
        // = 10.5.
        pret1EB->setText(textPretPrelNirCalculator(numarFaraSeparator(totalFaraTVAFurnizEB->text()) / q, nrZecimalePretFurnizor));
    } else if (pretValutaFEB->isVisibleTo(this) && !prelnir::gol(pretValutaFEB)) {
        // This must be decided before the supplier's currency price changes. A reception price
        // that is blank or equal to it follows along; one that differs is kept.
        const bool receptiaUrmeaza
            = pretValutaREB->text().trimmed() == pretValutaFEB->text().trimmed() || prelnir::gol(pretValutaREB);
        pretValutaFEB->setText(textPretPrelNirCalculator(p + unitar, nrZecimalePret));
        convertestePretValutaFurnizor();
        if (receptiaUrmeaza) {
            pretValutaREB->setText(pretValutaFEB->text());
            convertestePretValutaReceptie();
        }
        // Emptying the total makes pret1EBExit fill it again for the new price; a filled one would
        // be left at its old value.
        totalFaraTVAFurnizEB->clear();
        pret1EBExit();
    }
    // Hiding the button keeps the same cost from being added twice by a second click. A change of
    // cost or quantity brings it back through reinitializeazaTransportPozitie.
    repartizeazaBB->setVisible(false);
    // The line being entered is not yet among the counted ones, hence the + 1.
    QString nota = QStringLiteral("Cheltuieli repartizate pozitia ") + QString::number(numarLinii() + 1)
        + QStringLiteral(" total = ") + textPretPrelNirCalculator(s, nrZecimalePret) + QStringLiteral(" / unitar = ")
        + textPretPrelNirCalculator(unitar, nrZecimalePret) + QLatin1Char(' ') + monedaTransportLL->text();
    // The RON figure is the share per piece: an equivalent of 245 with k = 0.2 and quantity 20
    // gives 2.45.
    if (monedaTransportLL->text() != QLatin1String("RON") && !echivalentRONLL->text().trimmed().isEmpty())
        nota += QStringLiteral(" / ") + textPretPrelNirCalculator(e * k / q, nrZecimalePret) + QStringLiteral("RON ");
    nota += QLatin1Char(' ');
    obsMM->appendPlainText(nota);
    // Shares are added to those already shown, so the two boxes hold the sum since the last reset.
    transportUnitarEB->setText(textPretPrelNirCalculator(numarFaraSeparator(transportUnitarEB->text()) + unitar, nrZecimalePret));
    transportTotalEB->setText(textPretPrelNirCalculator(numarFaraSeparator(transportTotalEB->text()) + s, nrZecimalePret));
}

// The transport panel (hidden until a currency or document type is chosen)
// and the invoice discount of the line.
void TprelNirFM::construiestePanouTransport(QWidget *parinte)
{
    auto *panou = new QGroupBox(QStringLiteral("Cheltuieli transport"), parinte);
    panou->setObjectName(QStringLiteral("repartizeazaCheltuieliTransportPanel"));
    repartizeazaCheltuieliTransportPanel = panou;
    auto *h = new QHBoxLayout(panou);
    h->setContentsMargins(4, 2, 4, 2);
    // Labels made here belong to the panel and carry an object name by which they can be found.
    auto eticheta = [panou](const char *nume, const QString &text) {
        auto *l = new QLabel(text, panou);
        l->setObjectName(QLatin1String(nume));
        return l;
    };
    cheltuieliTransportEB->setParent(panou);
    cheltuieliTransportEB->setToolTip(QStringLiteral("In cazul facturilor interne se trece valoarea fara TVA a "
                                                     "transportului pentru firmele platitoare de TVA."));
    // The VAT and total of the transport are for information; the spread reads neither of them.
    tvaTransportEB->setParent(panou);
    tvaTransportEB->setToolTip(QStringLiteral("TVA-ul aferent cheltuielilor de transport (informativ)"));
    totalTransportEB->setParent(panou);
    totalTransportEB->setToolTip(QStringLiteral("Totalul aferent cheltuielilor de transport (informativ)"));
    monedaTransportLL = eticheta("monedaTransportLL", QString());
    echivalentLL = eticheta("echivalentLL", QStringLiteral("Echivalent"));
    echivalentRONLL = eticheta("echivalentRONLL", QStringLiteral("0"));
    ronLL = eticheta("ronLL", QStringLiteral("RON"));
    incluseCB = new QCheckBox(QStringLiteral("Incluse in Valoare fara TVA"), panou);
    incluseCB->setObjectName(QStringLiteral("incluseCB"));
    incluseCB->setToolTip(QStringLiteral("Incluse in Valoare fara TVA trecuta in casuta Valoare fara TVA de mai sus "
                                         "(la valoarea facturii)"));
    cheltuieliTransportMesajMM = eticheta("cheltuieliTransportMesajMM",
                                          QStringLiteral("Se va trece valoarea cheltuielilor de transport fara TVA. \n"
                                                         "Se pot trece cumulat si alte cheltuieli, dupa caz, care se "
                                                         "doresc a fi repartizate in pretul produsului la furnizor."));
    cheltuieliTransportMesajMM->setStyleSheet(QStringLiteral("color: red"));
    cheltuieliTransportMesajMM->setVisible(false);
    h->addWidget(cheltuieliTransportEB);
    h->addWidget(monedaTransportLL);
    h->addWidget(echivalentLL);
    h->addWidget(echivalentRONLL);
    h->addWidget(ronLL);
    h->addWidget(incluseCB);
    h->addWidget(new QLabel(QStringLiteral("TVA"), panou));
    h->addWidget(tvaTransportEB);
    h->addWidget(new QLabel(QStringLiteral("Total"), panou));
    h->addWidget(totalTransportEB);
    h->addWidget(cheltuieliTransportMesajMM, 1);
    // Qt hides a widget when its parent changes, so the three boxes moved into the panel must be
    // shown explicitly. They then appear and disappear together with the panel.
    for (QWidget *w : {static_cast<QWidget *>(cheltuieliTransportEB), static_cast<QWidget *>(tvaTransportEB),
                       static_cast<QWidget *>(totalTransportEB)})
        w->setVisible(true);
    panou->setVisible(false);
    repartizeazaBB->setToolTip(QStringLiteral("Repartizeaza Transport in pretul produsului"));
    // Both share boxes are read-only because repartizeazaTransport adds to what they contain.
    transportUnitarEB->setReadOnly(true);
    transportUnitarEB->setToolTip(
        QStringLiteral("Cheltuieli de transport repartizate in pretul unitar al produsului de la furnizor"));
    transportTotalEB->setReadOnly(true);
    transportTotalEB->setToolTip(
        QStringLiteral("Cheltuieli de transport repartizate in total valoare la furnizor produs"));

    panelDiscount = new QWidget(parinte);
    panelDiscount->setObjectName(QStringLiteral("panelDiscount"));
    auto *d = new QHBoxLayout(panelDiscount);
    d->setContentsMargins(0, 0, 0, 0);
    // The starting value of 0 makes aplicaDiscount do nothing and leaves its flag unset until a
    // percentage is typed.
    discountFacturaEB = new QLineEdit(QStringLiteral("0.00"), panelDiscount);
    discountFacturaEB->setObjectName(QStringLiteral("discountFacturaEB"));
    // Five characters leave room for a sign, two digits, the comma and one decimal, as in -12,5.
    discountFacturaEB->setMaxLength(5);
    discountFacturaEB->setMaximumWidth(50);
    discountFacturaEB->setToolTip(
        QStringLiteral("Se scrie discountul care s-a aplicat la factura de la furnizor pentru pozitia curenta"));
    amAplicatDiscountCB = new QCheckBox(QStringLiteral("S-a aplicat discount"), panelDiscount);
    amAplicatDiscountCB->setObjectName(QStringLiteral("amAplicatDiscountCB"));
    amAplicatDiscountCB->setToolTip(QStringLiteral("S-a aplicat discount la pozitia curenta"));
    d->addWidget(new QLabel(QStringLiteral("Discount factura :"), panelDiscount));
    d->addWidget(discountFacturaEB);
    d->addWidget(new QLabel(QStringLiteral("%"), panelDiscount));
    d->addWidget(amAplicatDiscountCB);
}
