// The line entry's lot, expiry date and quantity bonus, the product's earlier
// prices, and the supplier price and markup of offers.
#include "invoicing/facturaServ.h"

#include "app/calendar.h"
#include "app/principal.h"
#include "common/utility.h"
#include "invoicing/facturaServFerestre.h"
#include "platform/ui/eventfilter.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "stock/stocLaData.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

#include <cmath>
#include <stdexcept>

namespace {


// The main window's separators become the program's own.
void aplicaSeparatoriPrincipal()
{
    // These settings are shared, so the change outlives the caller. textSimpluFacturaServLoturi
    // takes its decimal separator from here, while textCuZecimale reads the main window directly.
    platform::formatSettings().thousandSeparator = principalFM()->separatorMii;
    platform::formatSettings().decimalSeparator = principalFM()->separatorZecimal;
}

// A number with thousand separators and exactly that many decimals, in the
// main window's separators; halves go away from zero.
QString textCuZecimale(double valoare, int zecimale)
{
    // A negative count of decimals is treated as 0.
    zecimale = qMax(0, zecimale);
    const double rotunjit = utilityFM()->rotunjesteValoare(valoare, zecimale);
    // The sign is left out until the end, so that grouping sees digits only. With 0 decimals there
    // is no point in the text and the fraction part stays empty.
    QString text = QString::number(std::fabs(rotunjit), 'f', zecimale);
    QString intreg = text.section(QLatin1Char('.'), 0, 0);
    const QString fractie = text.section(QLatin1Char('.'), 1);
    // Works from right to left, so an insertion does not shift the places still to come: 1234567
    // is split at 4 and then at 1, giving groups 1, 234 and 567. Three digits or fewer get no
    // separator.
    for (int i = intreg.size() - 3; i > 0; i -= 3)
        intreg.insert(i, principalFM()->separatorMii);
    text = intreg;
    if (!fractie.isEmpty())
        text += principalFM()->separatorZecimal + fractie;
    // The minus is added only when a non-zero digit is left, so -0.004 with two decimals is shown
    // as zero without a sign.
    if (rotunjit < 0 && text.contains(QRegularExpression(QStringLiteral("[1-9]"))))
        text.prepend(QLatin1Char('-'));
    return text;
}

// A number as it is, with all its decimals and no grouping.
QString textSimpluFacturaServLoturi(double valoare)
{
    // Fifteen significant digits hide binary rounding noise, so 0.1 + 0.2 comes out as 0.3, and
    // trailing zeros are dropped: 2.50 becomes 2.5 before the separator is replaced.
    QString text = QString::number(valoare, 'g', 15);
    text.replace(QLatin1Char('.'), platform::formatSettings().decimalSeparator);
    return text;
}

int idDinText(const QString &text)
{
    // Blank, non-numeric and out-of-range text all give 0, so a caller cannot tell them from a
    // real 0.
    bool ok = false;
    const int id = text.trimmed().toInt(&ok);
    return ok ? id : 0;
}

// The key filter of the numeric boxes of this module: "." becomes ",", the
// digits, ",", "-" and control keys pass, anything else is refused.
bool filtreazaCifre(QChar &key, const QString &mesaj, const QString &titlu)
{
    // The replacement comes before the test, so a typed point is accepted as a comma. Each key is
    // judged alone: a second comma or a minus in the middle passes here and is left to the number
    // conversion.
    if (key == QLatin1Char('.'))
        key = QLatin1Char(',');
    if (key.isDigit() || key == QLatin1Char(',') || key == QLatin1Char('-') || key.unicode() < 0x20)
        return true;
    // The key is emptied before the message appears, so the caller gets a null character back for
    // a refused key.
    key = QChar();
    platform::ui::message(mesaj, titlu, platform::ui::Icon::Information);
    return false;
}

} // namespace

// Expects the entry boxes and panels to exist already. It adds the lot menu, the bonus labels and
// close button, the price commands, and the hooks that lead to the handlers further down.
void TfacturaServFM::initLoturi()
{
    // Lot
    verificaStocLotPM = new QMenu(this);
    verificaStocLotPM->setObjectName(QStringLiteral("verificaStocLotPM"));
    SelecteazaLOT1 = verificaStocLotPM->addAction(QStringLiteral("Selecteaza LOT"));
    VerificaSTOCLOT1 = verificaStocLotPM->addAction(QStringLiteral("Verifica STOC LOT"));
    connect(SelecteazaLOT1, &QAction::triggered, this, [this] { alegeLot(); });
    connect(VerificaSTOCLOT1, &QAction::triggered, this, [this] { VerificaSTOCLOT1Click(); });
    lotEB->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lotEB, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &punct) { verificaStocLotPM->popup(lotEB->mapToGlobal(punct)); });
    // The Down key is one of three ways to the lot window; the menu command and a double click
    // also end in alegeLot.
    onKeyDown(lotEB, [this](int key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Down)
            return false;
        alegeLot();
        return true;
    });
    onKeyPress(dataExpirareEB, [this](QChar &key) { dataExpirareEBKeyPress(key); });

    // Bonus
    bonusCB->setText(QStringLiteral("Produs BONUS"));
    // The user cannot edit these boxes; afiseazaBonusCantitate fills them.
    for (QLineEdit *camp : {cantitateAjunsaEB, marjaCantitateEB, bonusCantitateEB, bonusRecomandatEB})
        camp->setReadOnly(true);
    BitBtn1 = new QPushButton(QStringLiteral("X"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    // The indexes rely on the four boxes already being in the layout. Each inserted label pushes
    // the following boxes one place on, so labels land at 0, 2, 4 and 6, boxes at 1, 3, 5 and 7,
    // and the button goes last.
    if (auto *l = qobject_cast<QBoxLayout *>(bonusPanel->layout())) {
        l->insertWidget(0, new QLabel(QStringLiteral("Cantitate livrata (ajunsa)\nde la ultima livrare cu bonus "), this));
        l->insertWidget(2, new QLabel(QStringLiteral("Limita Volum Cantitate "), this));
        l->insertWidget(4, new QLabel(QStringLiteral("Bonus cantitate"), this));
        l->insertWidget(6, new QLabel(QStringLiteral("Bonus recomandat"), this));
        l->addWidget(BitBtn1);
    }

    // Supplier price and markup of offers
    ultimulPretFurnizorEB->setReadOnly(true);
    ultimulPretFurnizorEB->setToolTip(QStringLiteral("Ultimul pret de vanzare de la furnizor fara TVA"));
    if (auto *l = qobject_cast<QBoxLayout *>(infoFurnizorPanel->layout()))
        l->insertWidget(0, new QLabel(QStringLiteral("Pret furniz FaraTVA"), this));
    onKeyPress(adaosProcentualEB, [this](QChar &key) { adaosProcentualEBKeyPress(key); });
    onExit(adaosProcentualEB, [this] { adaosProcentualEBExit(); });
    onKeyPress(ultimulPretFurnizorEB, [this](QChar &key) { ultimulPretFurnizorEBKeyPress(key); });
    onExit(ultimulPretFurnizorEB, [this] { ultimulPretFurnizorEBExit(); });
    // toggled also fires when code changes the choice, for example when a line is loaded, and it
    // fires for the button being switched off too. Testing bifat keeps the handler to the button
    // that was switched on.
    connect(cuTvaRB, &QRadioButton::toggled, this, [this](bool bifat) {
        if (bifat)
            cuTvaRBClick();
    });
    connect(faraTvaRB, &QRadioButton::toggled, this, [this](bool bifat) {
        if (bifat)
            faraTvaRBClick();
    });

    // Commands in the context menus of the entry boxes; other modules may add
    // their own commands to the same boxes.
    BonusCantitate1 = new QAction(QStringLiteral("Produs BONUS"), this);
    Selecteazapretdinlivrarileanterioare1 = new QAction(
        QStringLiteral("Selecteaza pret din livrarile anterioare la produsul selectat  la clientul specificat"), this);
    Afiseazalistacuultimelepreturi1 = new QAction(
        QStringLiteral("Afiseaza lista cu ultimele preturi de receptie de la furnizori si preturile de vanzare catre "
                       "clienti"),
        this);
    AfiseazaPreturiDiscount1 = new QAction(QStringLiteral("Afiseaza Preturi Discount"), this);
    // A second action with the same caption, so that the price box and the quantity box each have
    // their own; both end in the same handler.
    AfiseazaPreturiDiscount2 = new QAction(QStringLiteral("Afiseaza Preturi Discount"), this);
    connect(BonusCantitate1, &QAction::triggered, this, [this] { BonusCantitate1Click(); });
    connect(Selecteazapretdinlivrarileanterioare1, &QAction::triggered, this,
            [this] { Selecteazapretdinlivrarileanterioare1Click(); });
    connect(Afiseazalistacuultimelepreturi1, &QAction::triggered, this,
            [this] { Afiseazaultimelepreturideintraredelafurnizoripentruprodusulselectat1Click(); });
    connect(AfiseazaPreturiDiscount1, &QAction::triggered, this, [this] { AfiseazaPreturiDiscount1Click(); });
    connect(AfiseazaPreturiDiscount2, &QAction::triggered, this, [this] { AfiseazaPreturiDiscount2Click(); });
    // A widget does not take ownership of an action added to it; the window passed as parent keeps
    // it.
    descrServEB->addAction(BonusCantitate1);
    pretEB->addAction(Selecteazapretdinlivrarileanterioare1);
    pretEB->addAction(Afiseazalistacuultimelepreturi1);
    pretEB->addAction(AfiseazaPreturiDiscount2);
    cantEB->addAction(AfiseazaPreturiDiscount1);
    for (QWidget *camp : {static_cast<QWidget *>(descrServEB), static_cast<QWidget *>(pretEB),
                          static_cast<QWidget *>(cantEB)}) {
        // Only an untouched policy is replaced, so a box that was already given its own kind of
        // context menu keeps it.
        if (camp->contextMenuPolicy() == Qt::DefaultContextMenu)
            camp->setContextMenuPolicy(Qt::ActionsContextMenu);
    }

    // Clicks, releases and entering of the boxes.
    auto *filtru = new platform::ui::EventFilter(this, [this](QObject *obiect, QEvent *eveniment) {
        const QEvent::Type tip = eveniment->type();
        // Returning true consumes the double click, so the box does not also select the text under
        // the mouse.
        if (obiect == lotEB && tip == QEvent::MouseButtonDblClick) {
            alegeLot();
            return true;
        }
        // For the expiry date any mouse button release opens the calendar, and key releases go to
        // the clearing handler. Focus events of this box do not reach the branch below.
        if (obiect == dataExpirareEB) {
            if (tip == QEvent::MouseButtonRelease)
                dataExpirareEBClick();
            else if (tip == QEvent::KeyRelease)
                dataExpirareEBKeyUp(static_cast<QKeyEvent *>(eveniment)->key());
        } else if (tip == QEvent::FocusIn) {
            if (obiect == adaosProcentualEB)
                adaosProcentualEBEnter();
            else if (obiect == ultimulPretFurnizorEB)
                ultimulPretFurnizorEBEnter();
        }
        // The remaining events pass on to the boxes, which still need them for focus, cursor and
        // typing.
        return false;
    });
    for (QObject *o : {static_cast<QObject *>(lotEB), static_cast<QObject *>(dataExpirareEB),
                       static_cast<QObject *>(adaosProcentualEB), static_cast<QObject *>(ultimulPretFurnizorEB)})
        o->installEventFilter(filtru);
}

// --------------------------------------------------------------------- lots

void TfacturaServFM::alegeLot()
{
    // The lot window is reached through a replaceable function; while none is set, the command
    // does nothing.
    auto &selecteaza = facturaserv::ferestreExterne().selecteazaLot;
    if (!selecteaza)
        return;
    // A product or warehouse box without a valid number is passed on as 0.
    const facturaserv::LotAles ales
        = selecteaza(lotEB->text().trimmed(), idDinText(idreperEB->text()), idDinText(idGestEB->text()));
    // Lot, reception line and expiry date describe one choice, so all three are replaced together.
    // Empty values in the result empty the boxes as well.
    lotEB->setText(ales.lot);
    idrepernirLotEB->setText(ales.idReperNir);
    dataExpirareEB->setText(ales.dataExpirare);
}

void TfacturaServFM::VerificaSTOCLOT1Click()
{
    const QString lot = lotEB->text().trimmed();
    // Without a visible lot box, a lot, a product and a warehouse there is nothing to look up, so
    // the command ends without a message. The reception line id may be blank and is passed on as
    // it is.
    if (lotEB->isHidden() || lot.isEmpty() || idreperEB->text().trimmed().isEmpty()
        || idGestEB->text().trimmed().isEmpty())
        return;
    const double stoc = StocLaData::principal().calculeazaStocLot(
        lot, idDinText(idreperEB->text()), idDinText(idGestEB->text()), idrepernirLotEB->text().trimmed());
    aplicaSeparatoriPrincipal();
    const QString cantitate = textCuZecimale(stoc, 2);
    const QString randDoi = QStringLiteral(
        "\r\nModificati cantitatea care se factureaza corespunzator stocului existent pentru lotul specificat sau "
        "modificati lotul.");
    // Zero and negative stock both take the warning branch; positive stock is only information.
    // The advice to change the quantity or the lot is the same in both.
    if (stoc > 0)
        platform::ui::message(QStringLiteral("Stocul pentru lotul ") + lot + QStringLiteral(" este ") + cantitate
                                  + randDoi,
                              QStringLiteral("Atentionare"), platform::ui::Icon::Information);
    else
        platform::ui::message(QStringLiteral("ATENTIE! Stocul pentru lotul ") + lot + QStringLiteral(" este ")
                                  + cantitate + randDoi,
                              QStringLiteral("Atentionare"), platform::ui::Icon::Warning);
}

void TfacturaServFM::dataExpirareEBClick()
{
    // The call returns once the calendar has closed, and only then is the date read. An invalid
    // date would turn into empty text.
    platform::ui::showModal(calendarFM());
    dataExpirareEB->setText(calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy")));
    dataExpirareEB->setFocus();
}

void TfacturaServFM::dataExpirareEBKeyPress(QChar &key)
{
    if (key == QLatin1Char('\b') || key == QLatin1Char('.')) {
        dataExpirareEB->clear();
        return;
    }
    if (key.unicode() == 0x7f) // Delete: handled when released
        return;
    // Any other key that arrives here is dropped and opens the calendar instead, so the date is
    // picked and not typed digit by digit.
    key = QChar();
    dataExpirareEBClick();
}

void TfacturaServFM::dataExpirareEBKeyUp(int key)
{
    // Runs on release, after the box has handled the press, so the whole date goes and not just
    // one character.
    if (key == Qt::Key_Delete || key == Qt::Key_Backspace)
        dataExpirareEB->clear();
}

// -------------------------------------------------------------------- bonus

void TfacturaServFM::afiseazaBonusCantitate()
{
    // Both values are filled in by citesteBonusCantitate, and they are used below only when it
    // reports a rule.
    double bonus = 0.0;
    double marja = 0.0;
    const QString data = dataEB->text().trimmed();
    const int idReper = idDinText(idreperEB->text());
    const int idFirma = idFirmaCumparator();
    // The tests run from left to right, so the rule is looked up only with a date, a product and
    // an open customer list.
    const bool areRegula = !data.isEmpty() && !idreperEB->text().trimmed().isEmpty() && listaFirmeQ->isActive()
                           && utilityFM()->citesteBonusCantitate(data, idReper, idFirma, bonus, marja);
    bonusCB->setVisible(areRegula);
    bonusPanel->setVisible(areRegula);
    if (!areRegula) {
        bonusCantitateEB->clear();
        marjaCantitateEB->clear();
        bonusRecomandatEB->clear();
        return;
    }
    // Shown ungrouped and without fixed decimals, so a limit of 100 appears as 100 and a bonus of
    // 2.5 keeps its one decimal.
    bonusCantitateEB->setText(textSimpluFacturaServLoturi(bonus));
    marjaCantitateEB->setText(textSimpluFacturaServLoturi(marja));
    const double livrat = utilityFM()->calculeazaCantitateFaraBonus(data, idReper, idFirma);
    cantitateAjunsaEB->setText(textSimpluFacturaServLoturi(livrat));
    QPalette paleta = cantitateAjunsaEB->palette();
    // Red means the delivered quantity is above the limit; exactly at the limit it is still navy.
    paleta.setColor(QPalette::Text, livrat > marja ? QColor(Qt::red) : QColor(0, 0, 128));
    cantitateAjunsaEB->setPalette(paleta);
    // The bonus grows in proportion to the delivered quantity: with a bonus of 5 for a limit of
    // 100, a delivery of 250 gives 250 * 5 / 100 = 12.5, not rounded to whole pieces. A limit of 0
    // gives 0 and avoids the division.
    bonusRecomandatEB->setText(textSimpluFacturaServLoturi(marja == 0.0 ? 0.0 : livrat * bonus / marja));
}

// Marks the line as a bonus by hand, whether or not a rule exists; the boxes in the panel keep the
// values they had.
void TfacturaServFM::BonusCantitate1Click()
{
    bonusCB->setVisible(true);
    bonusCB->setChecked(true);
    bonusPanel->setVisible(true);
}

void TfacturaServFM::BitBtn1Click()
{
    // Closes only the panel; the tick in bonusCB stays, so the line is still marked as a bonus.
    bonusPanel->setVisible(false);
}

// ------------------------------------------------------------ earlier prices

void TfacturaServFM::Selecteazapretdinlivrarileanterioare1Click()
{
    auto &lista = facturaserv::ferestreExterne().listaPreturiVanzare;
    if (!lista)
        return;
    // The customer name is optional: with the query closed or the field absent, an empty name is
    // passed along with the customer id.
    const QString denFirma = listaFirmeQ->isActive() && listaFirmeQ->hasField(QStringLiteral("denfirma"))
                                 ? listaFirmeQ->field(QStringLiteral("denfirma")).asString()
                                 : QString();
    const facturaserv::PretAnteriorAles ales
        = lista(descrServEB->text(), idDinText(idreperEB->text()), denFirma, idFirmaCumparator());
    if (ales.faraTva)
        faraTvaRB->setChecked(true);
    else
        cuTvaRB->setChecked(true);
    // The price is written after the VAT choice on purpose. Changing the radio buttons can
    // recompute pretEB through cuTvaRBClick, which would overwrite the chosen price if the order
    // were reversed.
    pretEB->setText(textCuZecimale(ales.pret, nrZecimalePret));
}

void TfacturaServFM::Afiseazaultimelepreturideintraredelafurnizoripentruprodusulselectat1Click()
{
    if (auto &lista = facturaserv::ferestreExterne().listaPreturiIntrare)
        lista(descrServEB->text(), idDinText(idreperEB->text()));
}

void TfacturaServFM::AfiseazaPreturiDiscount1Click()
{
    // Only the product name is passed, and nothing happens while no function is set.
    if (auto &preturi = facturaserv::ferestreExterne().preturiDiscountCantitate)
        preturi(descrServEB->text());
}

void TfacturaServFM::AfiseazaPreturiDiscount2Click()
{
    AfiseazaPreturiDiscount1Click();
}

// ------------------------------------------------- supplier price and markup

QString TfacturaServFM::citestePretFurnizorUltimaReceptie(const QString &idReper)
{
    // A blank or non-numeric id returns empty text before the database is touched.
    if (idReper.trimmed().isEmpty())
        return QString();
    bool ok = false;
    const int id = idReper.trimmed().toInt(&ok);
    if (!ok)
        return QString();
    // Takes one reception line of the product that has a warehouse and belongs to a NIR document.
    // The last reception is the one with the highest iddoc.
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral(
        "SELECT * FROM reperenir AS rn WHERE rn.idreper = :pidreper AND rn.idgestiune IS NOT NULL  AND iddoc in "
        "(SELECT iddoc FROM doc WHERE tipdoc = 'NIR' AND rn.iddoc = doc.iddoc ORDER BY datadoc) ORDER BY iddoc desc "
        "LIMIT 1"));
    q.setParam(QStringLiteral("pidreper"), id);
    q.open();
    return textCuZecimale(q.field(QStringLiteral("pretftvafurniz")).asFloat(), nrZecimalePret);
}

// Works out the markup over the supplier price as a percentage, the reverse of
// calculeazaPretDinAdaos. With cuTva set, VAT is taken out first: a price of 121 at 21% is 100
// net, and over a supplier price of 80 that is 100 / 80 * 100 - 100 = 25.
QString TfacturaServFM::calculeazaAdaosProcentual(const QString &pret, const QString &pretFurnizor,
                                                  const QString &cotaTva, bool cuTva)
{
    if (pret.trimmed().isEmpty() || pretFurnizor.trimmed().isEmpty() || cotaTva.trimmed().isEmpty())
        return QString();
    const QString mii(principalFM()->separatorMii);
    try {
        const double p = utilityFM()->textInNumarFaraSeparator(pret, mii);
        const double s = utilityFM()->textInNumarFaraSeparator(pretFurnizor, mii);
        const double t = utilityFM()->textInNumarFaraSeparator(cotaTva, mii);
        const double faraTva = cuTva ? p / (1 + t / 100) : p;
        // A supplier price of 0, or a VAT rate of -100 on a price with VAT, leaves no meaningful
        // markup, so the result is empty text and not an infinite number.
        if (s == 0.0 || (cuTva && 1 + t / 100 == 0.0))
            return QString();
        return textCuZecimale(faraTva / s * 100 - 100, 2);
    } catch (const std::invalid_argument &) {
        // Text that cannot be read as a number gives an empty result here, so the callers need no
        // error handling of their own.
        return QString();
    }
}

QString TfacturaServFM::calculeazaPretDinAdaos(const QString &adaos, const QString &pretFurnizor,
                                               const QString &cotaTva, bool cuTva)
{
    if (pretFurnizor.trimmed().isEmpty() || adaos.trimmed().isEmpty() || tvaEB->text().trimmed().isEmpty())
        return QString();
    const QString mii(principalFM()->separatorMii);
    try {
        const double m = utilityFM()->textInNumarFaraSeparator(adaos, mii);
        const double s = utilityFM()->textInNumarFaraSeparator(pretFurnizor, mii);
        const double t = utilityFM()->textInNumarFaraSeparator(cotaTva, mii);
        // Markup is applied first and VAT on top: a supplier price of 80 with 25% markup gives
        // 100, and 121 with VAT of 21%. The number of decimals comes from optiune133.
        double pret = s * (1 + m / 100);
        if (cuTva)
            pret *= 1 + t / 100;
        return textCuZecimale(pret, principalFM()->optiune133);
    } catch (const std::invalid_argument &) {
        return QString();
    }
}

void TfacturaServFM::actualizeazaAdaosDinPret()
{
    // The markup belongs to offers, so for other documents its box is left alone.
    if (!ofertaCB->isChecked())
        return;
    // Only the markup box is written. The opposite direction, from markup to price, runs when that
    // box is left or Enter is pressed in it, so the two do not keep triggering each other.
    adaosProcentualEB->setText(calculeazaAdaosProcentual(pretEB->text(), ultimulPretFurnizorEB->text(), tvaEB->text(),
                                                         cuTvaRB->isChecked()));
}

void TfacturaServFM::adaosProcentualEBEnter()
{
    controlEvidentiat = adaosProcentualEB;
    coloreazaFundal(adaosProcentualEB, true);
}

void TfacturaServFM::adaosProcentualEBExit()
{
    // The price follows the markup on leaving the box, with the supplier price, VAT rate and VAT
    // choice read at that moment.
    pretEB->setText(calculeazaPretDinAdaos(adaosProcentualEB->text(), ultimulPretFurnizorEB->text(), tvaEB->text(),
                                           cuTvaRB->isChecked()));
    coloreazaFundal(adaosProcentualEB, false);
}

void TfacturaServFM::adaosProcentualEBKeyPress(QChar &key)
{
    // Enter recomputes the price without leaving the box, by the same calculation as the exit
    // handler. The key is emptied because it has already been dealt with.
    if (key == QLatin1Char('\r')) {
        key = QChar();
        pretEB->setText(calculeazaPretDinAdaos(adaosProcentualEB->text(), ultimulPretFurnizorEB->text(),
                                               tvaEB->text(), cuTvaRB->isChecked()));
        return;
    }
    filtreazaCifre(key, QStringLiteral("TVA-ul accepta numai CIFRE !"), QStringLiteral("Mesaj atentionare"));
}

void TfacturaServFM::ultimulPretFurnizorEBEnter()
{
    coloreazaFundal(ultimulPretFurnizorEB, true);
    controlEvidentiat = ultimulPretFurnizorEB;
    ultimulControlIntrat = ultimulPretFurnizorEB;
    // Puts the main window's separators in force before the user starts typing a price.
    aplicaSeparatoriPrincipal();
}

void TfacturaServFM::ultimulPretFurnizorEBExit()
{
    coloreazaFundal(ultimulPretFurnizorEB, false);
    // Rewrites the typed price with nrZecimalePret decimals; the markup and the sale price are not
    // recalculated here.
    ultimulPretFurnizorEB->setText(utilityFM()->formateazaNumar(ultimulPretFurnizorEB->text(), nrZecimalePret));
}

void TfacturaServFM::ultimulPretFurnizorEBKeyPress(QChar &key)
{
    filtreazaCifre(key, QStringLiteral("Pretul accepta numai CIFRE !"), QStringLiteral("Mesaj"));
}

void TfacturaServFM::cuTvaRBClick()
{
    // isHidden reports an explicit hide, not whether the panel is on screen right now. While the
    // panel is hidden, changing the VAT choice leaves the price as it is.
    if (infoFurnizorPanel->isHidden())
        return;
    // Keeps the markup and recomputes the price for the new VAT choice: with a supplier price of
    // 80, 25% markup and 21% VAT it moves between 121 and 100.
    pretEB->setText(calculeazaPretDinAdaos(adaosProcentualEB->text(), ultimulPretFurnizorEB->text(), tvaEB->text(),
                                           cuTvaRB->isChecked()));
}

void TfacturaServFM::faraTvaRBClick()
{
    // The shared body reads the state of cuTvaRB itself, so it suits both directions of the
    // change.
    cuTvaRBClick();
}
