// The fields of the till's line editor: the highlight of the field entered,
// the catalogue picker, the price by quantity, the key filters and checks of
// the quantity, price and VAT, the description that turns a line into a
// free-text item, and the pop-ups of the price field and of the lines list.

#include "fiscal/cmEmiteBonFiscal.h"
#include "fiscal/cmEmiteBonFiscalInterne.h"

#include "admin/ajutorFerestre.h"
#include "admin/cursValutar.h"
#include "admin/utilityCurs.h"
#include "app/principal.h"
#include "catalog/alegeMaterial.h"
#include "common/utility.h"
#include "invoicing/facturaServFerestre.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "stock/motorStocCautari.h"
#include "stock/stocLaData.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

using platform::ui::DialogRequest;
using platform::ui::Icon;

namespace {

// Digits, Backspace, "," and "-" pass and "." becomes ","; any other key is
// refused with the field's message.
void filtruNumar(QChar &c, const QString &text, const QString &caption)
{
    // The test is per character, with no look at the rest of the field: "1,,2-" gets through here,
    // so the text still has to be parsed before it is used as a number.
    if (c == QLatin1Char('.'))
        c = QLatin1Char(',');
    if (c.isDigit() || c == QLatin1Char(',') || c == QLatin1Char('-') || c == QChar(8))
        return;
    fereastraBon::mesaj(caption, text);
    c = QChar();
}

// Numbers are typed in the company's separators.
void separatoriFirma()
{
    // These are shared settings, not the field's own: the separators stay in force after the field
    // is left and apply to whatever reads or formats numbers through them next.
    platform::formatSettings().thousandSeparator = principalFM()->separatorMii;
    platform::formatSettings().decimalSeparator = principalFM()->separatorZecimal;
}

// The key handlers test for Enter before calling filtruNumar, which would otherwise refuse it with
// a message.
bool esteEnter(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

// The number is also written out in the message shown when the limit is reached; change both
// together.
const int lungimeMaximaDenumire = 250;

} // namespace

// To be run once: it creates the menus and adds handlers, and a second run would double them.
// Enter leads from the description to the quantity, then to the unit or the price, then to the
// VAT, and from there adds the line; confirmaCantitatea and the price handler can shorten the way.
void TcmEmiteBonFiscalFM::conecteazaCampuriLinie()
{
    descrServEB->setPlaceholderText(QStringLiteral("Selecteaza / Scrie produs"));
    descrServEB->setToolTip(
        QStringLiteral("** F12 - emite bon fiscal **  Sageata jos - cauta produs;      ** Dubluclick - goleste campuri;"));
    cantEB->setToolTip(QStringLiteral("F9 pentru FRACTIE"));

    for (QLineEdit *e : {descrServEB, cantEB, pretEB, tvaEB})
        interfata::laIntrare(e, [this, e] { evidentiazaCamp(e, true); });
    for (QLineEdit *e : {cantEB, pretEB, tvaEB})
        interfata::laIntrare(e, [] { separatoriFirma(); });
    // The unit list is not made campEvidentiat, so the last edit field keeps that role. That is
    // also why the list needs its own exit handler below to take its highlight off.
    interfata::laIntrare(umLCB, [this] { evidentiazaCamp(umLCB, false); });
    // pretPM is created further down; the lambda reads the member when the field is entered, not
    // now.
    interfata::laIntrare(pretEB, [this] { utilityFM()->afiseazaMeniuContextual(pretPM, pretEB); });
    interfata::laDubluClick(descrServEB, [this] { descrServEBDblClick(); });
    interfata::laDubluClick(codReperEB, [this] { codReperEBDblClick(); });
    // "=" typed after an emission key is not a code.
    interfata::laTastaEliberata(codReperEB, [this] {
        if (codReperEB->text() == QLatin1String("="))
            codReperEB->clear();
    });

    onKeyPress(descrServEB, [this](QChar &c) {
        if (esteEnter(c)) {
            c = QChar();
            cantEB->setFocus();
            return;
        }
        // Backspace and other non-printing keys add nothing, and a key typed over a selection
        // replaces it, so these pass even at the limit.
        const bool adaugaCaracter = c != QChar(8) && c.isPrint() && !descrServEB->hasSelectedText();
        // Outer spaces do not count. At 249 characters one more is accepted and makes 250; the
        // next is refused.
        if (adaugaCaracter && descrServEB->text().trimmed().size() >= lungimeMaximaDenumire) {
            fereastraBon::mesaj(QString(),
                                QStringLiteral("S-a atins lungimea maxima de 250 de caractere.\nPuteti scrie mai mult "
                                               "daca doriti in rubrica Explicatii/Observatii "));
            c = QChar();
        }
    });
    onExit(descrServEB, [this] { descrServEBExit(); });

    onKeyPress(cantEB, [this](QChar &c) {
        if (esteEnter(c)) {
            c = QChar();
            confirmaCantitatea();
            return;
        }
        filtruNumar(c, QStringLiteral("Cantitatea accepta numai CIFRE !"), QStringLiteral("Mesaj"));
    });
    onExit(cantEB, [this] { cantEBExit(); });

    onKeyPress(pretEB, [this](QChar &c) {
        if (esteEnter(c)) {
            c = QChar();
            // With a catalogue item and a VAT rate present the line is complete and is added at
            // once. A free-text item has no idreperEB, so the cashier is sent on to the VAT field
            // first.
            if (!idreperEB->text().trimmed().isEmpty() && !tvaEB->text().trimmed().isEmpty())
                adaugaBB->click();
            else
                tvaEB->setFocus();
            return;
        }
        filtruNumar(c, QStringLiteral("Pretul accepta numai CIFRE !"), QStringLiteral("Mesaj"));
    });
    onExit(pretEB, [this] { pretEBExit(); });

    onKeyPress(tvaEB, [this](QChar &c) {
        if (esteEnter(c)) {
            c = QChar();
            adaugaBB->click();
            return;
        }
        filtruNumar(c, QStringLiteral("TVA-ul accepta numai CIFRE !"), QStringLiteral("Mesaj atentionare"));
    });
    onExit(tvaEB, [this] { tvaEBExit(); });

    onKeyDown(umLCB, [this](int tasta, Qt::KeyboardModifiers) {
        // False leaves the other keys to the list itself, such as the arrows that move through the
        // units.
        if (tasta != Qt::Key_Return && tasta != Qt::Key_Enter)
            return false;
        pretEB->setFocus();
        return true;
    });
    onExit(umLCB, [this] { utilityFM()->coloreazaPerecheCampuri(umLCB, nullptr); });

    // The price field's pop-up.
    pretPM = new QMenu(this);
    pretPM->setObjectName(QStringLiteral("pretPM"));
    connect(pretPM->addAction(QStringLiteral("Selecteaza pret din livrarile anterioare")), &QAction::triggered, this,
            [this] { Selecteazapretdinlivrarileanterioare1Click(); });
    connect(pretPM->addAction(QStringLiteral("Afiseaza Preturi Discount")), &QAction::triggered, this,
            [this] { AfiseazaPreturiDiscount2Click(); });
    // The custom policy puts pretPM in place of the edit field's standard cut, copy and paste
    // menu.
    pretEB->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pretEB, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { pretPM->popup(pretEB->mapToGlobal(p)); });

    // The lot field's pop-up, double click and Down: the lot picker.
    verificaStocLotPM = new QMenu(this);
    verificaStocLotPM->setObjectName(QStringLiteral("verificaStocLotPM"));
    connect(verificaStocLotPM->addAction(QStringLiteral("Selecteaza LOT")), &QAction::triggered, this,
            [this] { selecteazaLot(); });
    verificaStocLotPM->addSeparator();
    connect(verificaStocLotPM->addAction(QStringLiteral("Verifica STOC LOT")), &QAction::triggered, this,
            [this] { VerificaSTOCLOT1Click(); });
    lotEB->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lotEB, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { verificaStocLotPM->popup(lotEB->mapToGlobal(p)); });
    interfata::laDubluClick(lotEB, [this] { selecteazaLot(); });
    onKeyDown(lotEB, [this](int tasta, Qt::KeyboardModifiers) {
        if (tasta != Qt::Key_Down)
            return false;
        selecteazaLot();
        return true;
    });
    for (QLineEdit *e : {lotEB, dataExpirareEB})
        interfata::laIntrare(e, [this, e] { evidentiazaCamp(e, true); });

    // The lines list's pop-up: delete the selected line.
    auto *sterge = new QAction(QStringLiteral("Sterge Pozitia Curenta"), ListView2);
    sterge->setObjectName(QStringLiteral("Stergepozitiacurenta1"));
    ListView2->addAction(sterge);
    connect(sterge, &QAction::triggered, this, [this] { Stergepozitiacurenta1Click(); });

    // clicked is also emitted by click(), which tastaFractie calls, so F9 and the mouse take the
    // same path; setChecked alone would not switch the display.
    connect(afiseazaFractieCB, &QCheckBox::clicked, this, [this] { comutaAfisareFractie(); });
    connect(pretEB, &QLineEdit::textChanged, this, [this] { pretEBChange(); });
    // Entering amount 2 or 3 empties it for the amount typed; the highlight follows.
    interfata::laIntrare(codReperEB, [this] { evidentiazaCamp(codReperEB, true); });
    interfata::laIntrare(sumaIncasataEB1, [this] { sumaIncasataEB1Enter(); });
    for (QLineEdit *e : {sumaIncasataEB2, sumaIncasataEB3})
        interfata::laIntrare(e, [this, e] {
            e->clear();
            evidentiazaCamp(e, true);
        });
    interfata::laIntrare(restDePlataEB, [this] { utilityFM()->coloreazaPerecheCampuri(nullptr, restDePlataEB); });
    onKeyDown(cantEB, [this](int tasta, Qt::KeyboardModifiers) { return tastaFractie(tasta); });
    onKeyDown(pretEB, [this](int tasta, Qt::KeyboardModifiers) { return tastaFractie(tasta); });
    onKeyDown(afiseazaFractieCB, [this](int tasta, Qt::KeyboardModifiers) { return tastaFractie(tasta); });

    // Starts from the warehouse chosen last, like deschideAlegereProdus, but leaves the picker's
    // search text and its choice of name or code as they were.
    connect(adprodDinNomBB, &QPushButton::clicked, this, [this] {
        TalegeMaterialFM *alege = alegeMaterialFM();
        alege->idGestiuneInitiala = alege->idGestiuneAleasa;
        alegeProdusDinNomenclator();
    });
}

// With devineEvidentiat the field also becomes campEvidentiat, the one whose highlight the next
// call removes. Entering the same field again passes no old field, so it is not reset and
// highlighted in one call. campCurent follows every field entered, the unit list included.
void TcmEmiteBonFiscalFM::evidentiazaCamp(QWidget *camp, bool devineEvidentiat)
{
    // The field left gets the normal background, the one entered the highlight.
    utilityFM()->coloreazaPerecheCampuri(devineEvidentiat && campEvidentiat != camp ? campEvidentiat : nullptr, camp);
    if (devineEvidentiat)
        campEvidentiat = camp;
    campCurent = camp;
}

void TcmEmiteBonFiscalFM::sumaIncasataEB1Enter()
{
    // The first amount is typed afresh each time it is entered.
    evidentiazaCamp(sumaIncasataEB1, true);
    sumaIncasataEB1->clear();
}

// --- The catalogue picker ---

void TcmEmiteBonFiscalFM::deschideAlegereProdus(bool dupaDenumire, const QString &text)
{
    // The search text goes into denmatEB for both kinds of search; the radio button says whether
    // it is a name or a code. All of it is set before the call below, which shows the picker and
    // returns only when it closes.
    TalegeMaterialFM *alege = alegeMaterialFM();
    (dupaDenumire ? alege->denRB : alege->codRB)->setChecked(true);
    alege->denmatEB->setText(text);
    alege->idGestiuneInitiala = alege->idGestiuneAleasa;
    alegeProdusDinNomenclator();
}

// Resets the line, runs the picker and copies the choice from the picker's members into the line's
// fields. After a cancel the line stays reset, and the steps after the copying still run.
void TcmEmiteBonFiscalFM::alegeProdusDinNomenclator()
{
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    initializeazaCampuriLinie();

    TalegeMaterialFM *alege = alegeMaterialFM();
    alege->modAlegere = 0;
    alege->doarGestiuniCasaMarcat = true;
    // Zero marks "nothing chosen"; without this reset a cancel would bring back the item of the
    // previous call.
    alege->idReper = 0;
    platform::ui::showModal(alege);

    if (alege->idReper != 0) {
        idreperEB->setText(QString::number(alege->idReper));
        codReperEB->setText(alege->codReper);
        idGestEB->setText(QString::number(alege->idGestiune));
        descrServEB->setText(alege->denumireReper);
        // descrServEBExit compares the description with this name; if it were not kept, leaving
        // the field would turn the chosen item into a free-text one.
        denumireProdusAles = alege->denumireReper;
        umLCB->setKeyValue(alege->umReper);
        idaccizaEB->setText(QString::number(alege->idAcciza));
        idrepernirEB->setText(QString::number(alege->idReperNir));
        // At least 1, because prices and stocks are divided by this value.
        fractieLL->setText(QString::number(alege->fractie > 0 ? alege->fractie : 1));
        alege->completeazaLot(lotEB, idrepernirLotEB, dataExpirareEB);
        // An item without an excise text gets an empty field, not a zero.
        valaccizaEB->setText(alege->textValoareAcciza.isEmpty() ? QString()
                                                                : u->formateazaNumarGeneral(alege->valoareAcciza));
        if (!alege->codReper.trimmed().isEmpty()) {
            afiseazaCodProdusCB->setVisible(true);
            afiseazaCodProdusCB->setChecked(u->citesteSetare(8));
        }

        const bool faraTva = alege->faraTva == 1;
        if (alege->pret != 0) {
            separatoriFirma();
            const double convertit = curs::convertesteCuCursulDocumentului(
                alege->pret, monedaDBLCB->keyValue().isEmpty() ? QStringLiteral("RON") : monedaDBLCB->keyValue(),
                alege->codValuta.isEmpty() ? QStringLiteral("RON") : alege->codValuta, cursSchimbEB->text(),
                dataEB->text());
            // A result of 0 is taken as a missing exchange rate: the price stays empty and the
            // rates window opens.
            if (convertit == 0) {
                pretEB->clear();
                platform::ui::showModal(cursValutarFM());
            } else {
                const int zecimale = faraTva ? p->optiune3 : 2;
                // The price is per fraction only while the fraction field is shown. A price of 30
                // with fraction 10 gives 30 in pretReferintaEB and 3 in pretEB;
                // comutaAfisareFractie needs the whole price to switch back.
                const bool peFractie = p->optiune91 && !fractieLL->isHidden() && !fractieLL->text().trimmed().isEmpty();
                const double fractie = peFractie ? u->textInNumar(fractieLL->text()) : 1;
                pretReferintaEB->setText(TutilityFM::formateazaValoare(convertit, zecimale));
                pretEB->setText(TutilityFM::formateazaValoare(fractie != 0 ? convertit / fractie : convertit, zecimale));
            }
        }
        (faraTva ? faraTvaRB : cuTvaRB)->setChecked(true);
        tvaEB->setText(u->formateazaNumarGeneral(alege->cotaTva));
        codReperEB->setVisible(true);
        denGestDBLCB->setVisible(true);
        stocEB->setText(u->formateazaNumarGeneral(alege->stocDisponibil));
        if (p->optiune2 || p->optiune106) {
            faraValidareStocCB->setVisible(true);
            faraValidareStocCB->setChecked(alege->faraStoc == 1);
        }
        incarcaGestiuni(idreperEB->text().trimmed());
        denGestDBLCB->setKeyValue(idGestEB->text());
        cantEB->setFocus();
    }

    // The field is read only after locate() has found the warehouse, as it belongs to the query's
    // current row. An inactive query or an unknown warehouse means the price is kept.
    const bool nuCompleta = denGestQ->isActive() &&
                            denGestQ->locate(QStringLiteral("idgestiune"), idGestEB->text().trimmed()) &&
                            denGestQ->field(QStringLiteral("nucompletapret")).asInteger() == 1;
    // Done after the copying, so that it also removes a price just filled in from the picker;
    // pretReferintaEB is not touched.
    if (nuCompletaPretulCB->isChecked() || nuCompleta)
        pretEB->clear();
    asociazaDepartamentGrupa();
    afiseazaCampStoc();
}

void TcmEmiteBonFiscalFM::afiseazaCampStoc()
{
    TprincipalFM *p = principalFM();
    const bool vizibil = p->optiune2 || p->optiune106 || p->optiune129;
    stocLL->setVisible(vizibil);
    stocEB->setVisible(vizibil);
}

// --- Price by quantity ---

void TcmEmiteBonFiscalFM::completeazaPretDupaCantitate()
{
    // Cleared before the early returns, so no PROMO mark survives when no rule applies. The method
    // runs from confirmaCantitatea and again when the quantity field is left; a rule that matches
    // replaces a price typed by hand.
    promoLL->clear();
    const QString idReper = idreperEB->text().trimmed();
    if (idReper.isEmpty() || cantEB->text().trimmed().isEmpty())
        return;
    TutilityFM *u = utilityFM();
    // The rules of the warehouse chosen; none apply without one.
    int idGestiune = -1;
    if (denGestQ->isActive() && denGestDBLCB->keyValue().toInt() > 0)
        idGestiune = denGestDBLCB->keyValue().toInt();
    platform::Query q(principalFM()->facturareDB);
    // The rule with the highest minimum not above the quantity wins: with minimums 1, 10 and 50, a
    // quantity of 12 takes the price from 10.
    q.setSql(QStringLiteral("SELECT * FROM preturirepercantitate WHERE idreper = :pidreper AND cantminima <= "
                            "CAST(:pcantitate AS numeric) AND idgestiune = :pidgestiune \t\tORDER BY cantminima DESC "
                            "LIMIT 1"));
    q.setParam(QStringLiteral("pidreper"), idReper.toInt());
    q.setParam(QStringLiteral("pcantitate"), u->textInNumar(cantEB->text()));
    q.setParam(QStringLiteral("pidgestiune"), idGestiune);
    q.open();
    // Without a rule the price already in the field stands.
    if (q.isEmpty())
        return;
    const double pret = q.field(QStringLiteral("pret")).asFloat();
    const QString valuta = q.field(QStringLiteral("codvaluta")).asString().trimmed();
    const QString monedaBon = monedaDBLCB->keyValue().isEmpty() ? QStringLiteral("RON") : monedaDBLCB->keyValue();
    // Only a price in another currency than the receipt's is converted, at the rate and date in
    // the window; letter case does not count.
    if (valuta.compare(monedaBon.trimmed(), Qt::CaseInsensitive) != 0)
        pretEB->setText(u->formateazaNumarGeneral(
            curs::convertesteCuCursulDocumentului(pret, monedaBon, valuta, cursSchimbEB->text(), dataEB->text())));
    else
        pretEB->setText(TutilityFM::formateazaValoare(pret, principalFM()->optiune3));
    (q.field(QStringLiteral("faratva")).asInteger() != 0 ? faraTvaRB : cuTvaRB)->setChecked(true);
    // Set after the price: pretEBChange clears the mark on a price change while the price field
    // has the focus.
    promoLL->setText(QStringLiteral("PROMO"));
}

void TcmEmiteBonFiscalFM::confirmaCantitatea()
{
    if (descrServEB->text().trimmed().isEmpty() && codReperEB->text().trimmed().isEmpty()) {
        (principalFM()->optiune45 ? static_cast<QWidget *>(codReperEB) : descrServEB)->setFocus();
        return;
    }
    // The rule's price must be in place before the tests below, since one of them adds the line
    // only if there is a price.
    completeazaPretDupaCantitate();
    // With this box ticked the cashier always stops at the price, even if a rule has just filled
    // it.
    if (nuCompletaPretulCB->isChecked()) {
        pretEB->setFocus();
        return;
    }
    // Here Enter on the quantity ends the line. Without a price it falls through to the unit, if
    // that is empty, or to the price field.
    if ((produsCantaribil || principalFM()->optiune45) && !pretEB->text().trimmed().isEmpty()) {
        adaugaBB->click();
        return;
    }
    if (umLCB->currentText().trimmed().isEmpty())
        umLCB->setFocus();
    else
        pretEB->setFocus();
}

// --- Fractions ---

bool TcmEmiteBonFiscalFM::tastaFractie(int tasta)
{
    // F9 is reported as handled even with optiune91 off, when it does nothing; other keys go on to
    // the field.
    if (tasta != Qt::Key_F9)
        return false;
    if (principalFM()->optiune91)
        afiseazaFractieCB->click();
    return true;
}

void TcmEmiteBonFiscalFM::comutaAfisareFractie()
{
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    if (!p->optiune91) {
        fractieLLLabel->setVisible(false);
        fractieLL->setVisible(false);
        return;
    }
    // The first switch keeps the price as the reference, for items whose price did not come from
    // the picker.
    if (pretReferintaEB->text().trimmed().isEmpty() && !pretEB->text().trimmed().isEmpty())
        pretReferintaEB->setText(pretEB->text());
    // The state is read from the label, not from the box: a hidden label means the switch is to
    // fractions. The label and field change over even if there is no price to convert.
    const bool peFractie = fractieLLLabel->isHidden();
    fractieLLLabel->setVisible(peFractie);
    fractieLL->setVisible(peFractie);
    if (pretEB->text().trimmed().isEmpty() || fractieLL->text().trimmed().isEmpty())
        return;
    const QString separator(p->separatorMii);
    const double fractie = u->textInNumarFaraSeparator(fractieLL->text(), separator);
    if (fractie == 0)
        return;
    // The stock follows the price: in fractions while the price is of one fraction.
    const QString stoc = stocEB->text().trimmed();
    // Price 30, stock 5 and fraction 10 become price 3 and stock 50. Going back, the stock is
    // divided again, but the price comes from pretReferintaEB, because rounding would not restore
    // it: 10 / 3 gives 3,33, and three times that is 9,99.
    if (peFractie) {
        const double pret = u->textInNumarFaraSeparator(pretEB->text(), separator);
        pretEB->setText(TutilityFM::formateazaValoare(pret / fractie, cuTvaRB->isChecked() ? 2 : p->optiune3));
        if (!stoc.isEmpty())
            stocEB->setText(u->formateazaNumarGeneral(u->textInNumarFaraSeparator(stoc, separator) * fractie));
    } else {
        pretEB->setText(pretReferintaEB->text());
        if (!stoc.isEmpty())
            stocEB->setText(u->formateazaNumarGeneral(u->textInNumarFaraSeparator(stoc, separator) / fractie));
    }
}

void TcmEmiteBonFiscalFM::pretEBChange()
{
    TprincipalFM *p = principalFM();
    // Runs for prices set by code too, so the focus tells a price the cashier types, which is no
    // longer a promotion, from one filled in by a rule.
    if (pretEB->hasFocus())
        promoLL->clear();
    adaosLL->setVisible(p->optiune177 != 0);
    if (!p->optiune177)
        return;
    if (idreperEB->text().trimmed().isEmpty() || pretEB->text().trimmed().isEmpty())
        return;
    adaosLL->clear();
    // The markup is worked out from a price that includes VAT, and the rate is needed to take the
    // VAT off.
    if (!cuTvaRB->isChecked() || tvaEB->text().trimmed().isEmpty())
        return;
    TutilityFM *u = utilityFM();
    try {
        // At 19 % VAT, 119 / 1,19 gives 100, the price the markup is computed for. What the call
        // below returns is shown as the percentage itself.
        const double faraTva = u->textInNumar(pretEB->text()) / (u->textInNumar(tvaEB->text()) * 0.01 + 1);
        const double adaos = cautariStoc::citesteUltimulPretFurnizor(p->facturareDB, idreperEB->text().trimmed().toInt(), faraTva);
        adaosLL->setText(QStringLiteral("Adaos ") + TutilityFM::formateazaValoare(adaos, 2) + QStringLiteral(" %"));
    } catch (const std::invalid_argument &) {
        // A price being typed that is not a number yet: no markup.
    }
}

// --- Field handlers ---

void TcmEmiteBonFiscalFM::descrServEBDblClick()
{
    // One gesture, two uses: on a filled field it resets the whole line, on an empty one it opens
    // the picker by name.
    if (!descrServEB->text().trimmed().isEmpty())
        initializeazaCampuriLinie();
    else
        deschideAlegereProdus(true, descrServEB->text());
}

void TcmEmiteBonFiscalFM::codReperEBDblClick()
{
    // A filled code is cleared alone; the rest of the line stays, unlike the double click on the
    // description.
    if (!codReperEB->text().trimmed().isEmpty()) {
        codReperEB->clear();
        return;
    }
    TalegeMaterialFM *alege = alegeMaterialFM();
    alege->codRB->setChecked(true);
    alege->denmatEB->setText(codReperEB->text());
    // Read before the call below, which resets the line's fields. The line's own warehouse goes
    // first, then the one chosen last in the picker.
    alege->idGestiuneInitiala =
        idGestEB->text().trimmed().isEmpty() ? alege->idGestiuneAleasa : idGestEB->text().trimmed().toInt();
    alegeProdusDinNomenclator();
}

void TcmEmiteBonFiscalFM::descrServEBExit()
{
    descrServEB->setText(descrServEB->text().trimmed());
    // Case and outer spaces do not matter, so retyping the same name keeps the item; changing one
    // letter cuts the link to the catalogue.
    if (descrServEB->text().toUpper() != denumireProdusAles.trimmed().toUpper()) {
        // Not the catalogue's name any more: a free-text item.
        codReperEB->clear();
        // A free-text item also needs a warehouse: one already set stays, otherwise the query's
        // current row supplies it.
        if (idGestEB->text().trimmed().isEmpty() && denGestQ->isActive() && !denGestQ->isEmpty() &&
            !denGestQ->eof()) {
            idGestEB->setText(denGestQ->field(QStringLiteral("idgestiune")).asString());
            denGestDBLCB->setKeyValue(idGestEB->text());
        }
        adaugaBB->setText(QStringLiteral("Adauga"));
        // With idreperEB empty, completeazaPretDupaCantitate applies no rule and Enter on the
        // price goes to the VAT field.
        for (QLineEdit *e : {valaccizaEB, idaccizaEB, idrepernirEB, idrepernirLotEB, idreperavizstornoEB, idreperEB,
                             stocEB})
            e->clear();
        // The box is ticked and taken out of the cashier's reach, as the stock field has just been
        // emptied too.
        faraValidareStocCB->setChecked(true);
        faraValidareStocCB->setVisible(false);
    }
    asociazaDepartamentGrupa();
}

void TcmEmiteBonFiscalFM::cantEBExit()
{
    if (!cantEB->text().trimmed().isEmpty())
        completeazaPretDupaCantitate();
}

void TcmEmiteBonFiscalFM::pretEBExit()
{
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    if (pretEB->text().trimmed().isEmpty())
        return;
    // A register of model 10 takes a return (negative or no quantity) at price 0.
    bool verifica = true;
    // A quantity of -1, or none, skips the price check on this model; with any other model a price
    // of 0 brings the warning.
    if (idModelCasa() == 10) {
        const QString cantitate = u->formateazaNumar(cantEB->text(), p->optiune29);
        verifica = !(cantitate.isEmpty() || cantitate.startsWith(QLatin1Char('-')));
    }
    if (verifica) {
        bool valid = true;
        double pret = 0;
        try {
            pret = u->textInNumar(pretEB->text());
        } catch (const std::invalid_argument &) {
            // Text that is not a number is treated like a price of zero or less: same warning, and
            // the focus returns to the field with its text unchanged. An empty price has already
            // been let through above.
            valid = false;
        }
        if (!valid || pret <= 0) {
            fereastraBon::mesaj(QStringLiteral("Atentionare"),
                                QStringLiteral("Atentie! Casele de marcat nu accepta valori negative sau zero la pret"),
                                Icon::Warning);
            pretEB->setFocus();
            return;
        }
    }
    // Two decimals for a price with VAT, optiune3 decimals for one without.
    pretEB->setText(u->formateazaNumar(pretEB->text(), cuTvaRB->isChecked() ? 2 : p->optiune3));
}

void TcmEmiteBonFiscalFM::tvaEBExit()
{
    tvaEB->setText(utilityFM()->formateazaNumar(tvaEB->text(), 2));
}

void TcmEmiteBonFiscalFM::Selecteazapretdinlivrarileanterioare1Click()
{
    // The list is a hook that may not be set; the menu entry then does nothing.
    auto &lista = facturaserv::ferestreExterne().listaPreturiVanzare;
    if (!lista)
        return;
    const facturaserv::PretAnteriorAles ales = lista(descrServEB->text(), idreperEB->text().trimmed().toInt(),
                                                     QString(), 0);
    (ales.faraTva ? faraTvaRB : cuTvaRB)->setChecked(true);
    // The VAT choice is set before the price because this setText fires pretEBChange, which reads
    // cuTvaRB to decide on the markup.
    pretEB->setText(TutilityFM::formateazaValoare(ales.pret, principalFM()->optiune3));
}

void TcmEmiteBonFiscalFM::AfiseazaPreturiDiscount2Click()
{
    if (auto &preturi = facturaserv::ferestreExterne().preturiDiscountCantitate)
        preturi(descrServEB->text());
}

void TcmEmiteBonFiscalFM::selecteazaLot()
{
    auto &alege = facturaserv::ferestreExterne().selecteazaLot;
    if (!alege)
        return;
    const facturaserv::LotAles ales = alege(lotEB->text().trimmed(), idreperEB->text().trimmed().toInt(),
                                            idGestEB->text().trimmed().toInt());
    // The three fields describe one lot and are replaced together; VerificaSTOCLOT1Click passes
    // both the lot and idrepernirLotEB to the stock calculation.
    lotEB->setText(ales.lot);
    idrepernirLotEB->setText(ales.idReperNir);
    dataExpirareEB->setText(ales.dataExpirare);
}

void TcmEmiteBonFiscalFM::VerificaSTOCLOT1Click()
{
    const QString lot = lotEB->text().trimmed();
    // The check needs a visible lot field, a lot, an item and a warehouse; if one is missing it
    // ends without a message.
    if (lotEB->isHidden() || lot.isEmpty() || idreperEB->text().trimmed().isEmpty() || idGestEB->text().isEmpty())
        return;
    TprincipalFM *p = principalFM();
    StocLaData stocuri(p->facturareDB, p->optiune3);
    const double ramas = stocuri.calculeazaStocLot(lot, idreperEB->text().trimmed().toInt(),
                                                   idGestEB->text().trimmed().toInt(), idrepernirLotEB->text().trimmed());
    // Set before the quantity is formatted, so that the message shows it with the company's
    // separators.
    separatoriFirma();
    const QString text = QStringLiteral("Stocul pentru lotul ") + lot + QStringLiteral(" este ") +
                         TutilityFM::formateazaValoare(ramas, 2) +
                         QStringLiteral("\r\nModificati cantitatea care se factureaza corespunzator stocului existent "
                                        "pentru lotul specificat sau modificati lotul.");
    // A remainder of exactly 0 counts as no stock and gets the warning, with the same text after
    // ATENTIE!
    if (ramas > 0)
        fereastraBon::mesaj(QStringLiteral("Atentionare"), text, Icon::Information);
    else
        fereastraBon::mesaj(QStringLiteral("Atentionare"), QStringLiteral("ATENTIE! ") + text, Icon::Warning);
}

void TcmEmiteBonFiscalFM::Stergepozitiacurenta1Click()
{
    stergeLinieSelectata();
}
