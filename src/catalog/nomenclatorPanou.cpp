// The edit panel of the catalogue: shows the product chosen in the list and
// takes a new one, looking the catalogue up as a code or a name is typed.
#include "catalog/nomenclator.h"

#include "app/principal.h"
#include "catalog/gestPrimaLocatii.h"
#include "catalog/prelAccize.h"
#include "catalog/prelGrupaProdus.h"
#include "catalog/prelUM.h"
#include "catalog/utilityNomenclator.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// For key press handlers, which receive a character: Enter may arrive as a carriage return or as a
// line feed.
bool esteEnterNomenclatorPanou(QChar k)
{
    return k == QLatin1Char('\r') || k == QLatin1Char('\n');
}

// For key down handlers, which receive a Qt key code: Key_Return is the main key and Key_Enter the
// one on the number pad.
bool esteEnterNomenclatorPanou(int tasta)
{
    return tasta == Qt::Key_Return || tasta == Qt::Key_Enter;
}

// The keys of a number box: "." becomes ","; a digit, Backspace, "," and "-"
// pass; anything else is refused with the box's message.
void filtreazaNumar(QChar &k, const QString &mesaj)
{
    // The point is converted before the test, so typing 12.5 gives 12,5. Only the single key is
    // judged here, not the text it makes together with what is already in the box.
    if (k == QLatin1Char('.'))
        k = QLatin1Char(',');
    if (k.isDigit() || k == QLatin1Char('\b') || k == QLatin1Char(',') || k == QLatin1Char('-'))
        return;
    platform::ui::message(mesaj, QStringLiteral("Mesaj"), platform::ui::Icon::None);
    // A null character tells the caller's key press handler that the key is dropped.
    k = QChar();
}

// Makes a box that turns typed text into capitals. textEdited fires for edits by the user and not
// for setText, so the setText in the handler does not call it again, and codes set by the program
// keep their case.
QLineEdit *casetaMajuscule(QWidget *parinte, int lungime)
{
    auto *e = new QLineEdit(parinte);
    e->setMaxLength(lungime);
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
        // setText moves the cursor to the end, so the position is put back. Typing b between A and
        // C leaves the cursor at 2, right after the new B, and not at 3.
        const int poz = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(poz);
    });
    return e;
}

} // namespace

// Creates the widgets first, then places them in a grid of eight columns (0 to 7) with r as the
// running row, and connects the buttons last. Keyboard handling is left to legaTastelePanoului.
// Several labels are members because seteazaModProdusNou or arataCampuriAcciza changes them later;
// the others are fixed captions.
void TnomenclatorFM::construiestePanoul(QWidget *p)
{
    codEB = casetaMajuscule(p, 50);
    codBareEB = casetaMajuscule(p, 50);
    denEB = new QLineEdit(p);
    denEB->setMaxLength(250);
    gestLCB = new platform::ui::LookupCombo(p);
    umLCB = new platform::ui::LookupCombo(p);
    adaugaUMBB = new QPushButton(QStringLiteral("Adauga UM"), p);
    pretFaraTVaEB = new QLineEdit(p);
    pretFaraTVaEB->setMaxLength(15);
    // Radio buttons with the same parent exclude each other, so checking one is enough to clear
    // the other. That is why the loading methods set just one of them.
    cuTvaRB = new QRadioButton(QStringLiteral("cu"), p);
    cuTvaRB->setChecked(true);
    faraTvaRB = new QRadioButton(QStringLiteral("fara"), p);
    monedaDBLCB = new platform::ui::LookupCombo(p);
    tvaDBLCB = new platform::ui::LookupCombo(p);
    adaugTvaBB = new QPushButton(QStringLiteral("Adauga TVA"), p);
    accizeCB = new QCheckBox(QStringLiteral("Are acciza"), p);
    accizeDBLCB = new platform::ui::LookupCombo(p);
    accizaLL = new QLabel(QStringLiteral("Valoarea accizei la unitatea de produs (RON)"), p);
    accizaEB = new QLineEdit(p);
    adaugaAccizaBB = new QPushButton(QStringLiteral("Adauga denumire Acciza"), p);
    fractieLL = new QLabel(QStringLiteral("Fractie"), p);
    fractieEB = new QLineEdit(p);
    fractieEB->setMaxLength(15);
    umFractieDBLCB = new platform::ui::LookupCombo(p);
    greutateLL = new QLabel(QStringLiteral("Greutate KG/UM NETA "), p);
    greutateEB = new QLineEdit(p);
    greutateBrutaLL = new QLabel(QStringLiteral("BRUTA"), p);
    greutateBrutaEB = new QLineEdit(p);
    cantPachetEB = new QLineEdit(p);
    cantReferintaEB = new QLineEdit(p);
    umReferintaDBLCB = new platform::ui::LookupCombo(p);
    pretReferintaEB = new QLineEdit(p);
    // The reference price is computed by calculeazaPretReferintaPanou and cannot be typed.
    pretReferintaEB->setReadOnly(true);
    pretReferintaEB->setEnabled(false);
    obsnomenclatorMM = new QPlainTextEdit(p);
    obsnomenclatorMM->setMaximumHeight(48);
    etichetaMM = new QPlainTextEdit(p);
    etichetaMM->setMaximumHeight(48);
    existaLaAltaGestLL = new QLabel(QStringLiteral("Acest produs exista in nomenclator, dar la alta gestiune"), p);
    existaLaAltaGestLL->setStyleSheet(QStringLiteral("color: red"));
    existaLaAltaGestLL->hide();
    salvezBB = new QPushButton(QStringLiteral("Salveaza"), p);

    umLL = new QLabel(QStringLiteral("UM"), p);
    pretLL = new QLabel(QStringLiteral("Pret"), p);
    monedaLL = new QLabel(QStringLiteral("Moneda"), p);
    tvaLL = new QLabel(QStringLiteral("TVA"), p);
    tva2LL = new QLabel(QStringLiteral("TVA"), p);
    obsnomenclatorLL = new QLabel(QStringLiteral("Alte informatii despre produs"), p);

    // The stock limits, the product group and the location each sit in a widget of their own, so a
    // caption and its boxes can be shown or hidden together.
    stocMinimPanel = new QWidget(p);
    stocMinimEB = new QLineEdit(stocMinimPanel);
    stocMaximEB = new QLineEdit(stocMinimPanel);
    auto *stoc = new QHBoxLayout(stocMinimPanel);
    stoc->setContentsMargins(0, 0, 0, 0);
    stoc->addWidget(new QLabel(QStringLiteral("Stoc minim in gestiunea curenta"), stocMinimPanel));
    stoc->addWidget(stocMinimEB);
    stoc->addWidget(new QLabel(QStringLiteral("Stoc maxim in gestiunea curenta"), stocMinimPanel));
    stoc->addWidget(stocMaximEB);

    grupaProdusPanel = new QWidget(p);
    grupaProdusDBLCB = new platform::ui::LookupCombo(grupaProdusPanel);
    adaugaGrupaBB = new QPushButton(QStringLiteral("Adauga grupa (categorie) produs"), grupaProdusPanel);
    auto *grupa = new QHBoxLayout(grupaProdusPanel);
    grupa->setContentsMargins(0, 0, 0, 0);
    grupa->addWidget(new QLabel(QStringLiteral("Grupa (categorie) produs"), grupaProdusPanel));
    grupa->addWidget(grupaProdusDBLCB, 1);
    grupa->addWidget(adaugaGrupaBB);

    locGestiunePanel = new QWidget(p);
    locGestiuneDBLCB = new platform::ui::LookupCombo(locGestiunePanel);
    adaugaLocGestiuneBB = new QPushButton(QStringLiteral("Adauga locatie in gestiune"), locGestiunePanel);
    auto *locatie = new QHBoxLayout(locGestiunePanel);
    locatie->setContentsMargins(0, 0, 0, 0);
    locatie->addWidget(new QLabel(QStringLiteral("Locatie in gestiune"), locGestiunePanel));
    locatie->addWidget(locGestiuneDBLCB, 1);
    locatie->addWidget(adaugaLocGestiuneBB);

    // The grid is created without a parent because the vertical layout below is the one installed
    // on the panel; a widget can have only one top layout.
    auto *g = new QGridLayout;
    int r = 0;
    g->addWidget(new QLabel(QStringLiteral("Alege Gestiunea"), p), r, 0);
    g->addWidget(gestLCB, r, 1, 1, 3);
    g->addWidget(existaLaAltaGestLL, r, 4, 1, 4);
    ++r;
    g->addWidget(new QLabel(QStringLiteral("Cod Produs"), p), r, 0);
    g->addWidget(codEB, r, 1);
    g->addWidget(new QLabel(QStringLiteral("(optional, unic, cod principal, cod intern sau cod de bare)"), p), r, 2, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Cod secundar"), p), r, 4);
    g->addWidget(codBareEB, r, 5);
    g->addWidget(new QLabel(QStringLiteral("(optional, cod secundar, cod de bare sau cod intern)"), p), r, 6, 1, 2);
    ++r;
    g->addWidget(new QLabel(QStringLiteral("Denumire Produs"), p), r, 0);
    g->addWidget(denEB, r, 1, 1, 7);
    ++r;
    g->addWidget(umLL, r, 0);
    g->addWidget(umLCB, r, 1);
    g->addWidget(adaugaUMBB, r, 2);
    g->addWidget(pretLL, r, 3);
    g->addWidget(pretFaraTVaEB, r, 4);
    auto *radio = new QHBoxLayout;
    radio->addWidget(cuTvaRB);
    radio->addWidget(faraTvaRB);
    radio->addWidget(tva2LL);
    g->addLayout(radio, r, 5);
    g->addWidget(monedaLL, r, 6);
    g->addWidget(monedaDBLCB, r, 7);
    ++r;
    g->addWidget(tvaLL, r, 0);
    g->addWidget(tvaDBLCB, r, 1);
    g->addWidget(adaugTvaBB, r, 2);
    g->addWidget(accizeCB, r, 3);
    g->addWidget(accizeDBLCB, r, 4);
    g->addWidget(accizaLL, r, 5);
    g->addWidget(accizaEB, r, 6);
    g->addWidget(adaugaAccizaBB, r, 7);
    ++r;
    g->addWidget(fractieLL, r, 0);
    g->addWidget(fractieEB, r, 1);
    g->addWidget(umFractieDBLCB, r, 2);
    g->addWidget(greutateLL, r, 3);
    g->addWidget(greutateEB, r, 4);
    g->addWidget(greutateBrutaLL, r, 5);
    g->addWidget(greutateBrutaEB, r, 6);
    ++r;
    g->addWidget(new QLabel(QStringLiteral("Cant pachet"), p), r, 0);
    g->addWidget(cantPachetEB, r, 1);
    g->addWidget(new QLabel(QStringLiteral("Cant referinta"), p), r, 2);
    g->addWidget(cantReferintaEB, r, 3);
    g->addWidget(new QLabel(QStringLiteral("UM referinta"), p), r, 4);
    g->addWidget(umReferintaDBLCB, r, 5);
    g->addWidget(new QLabel(QStringLiteral("Pret referinta"), p), r, 6);
    g->addWidget(pretReferintaEB, r, 7);
    ++r;
    g->addWidget(obsnomenclatorLL, r, 0);
    g->addWidget(obsnomenclatorMM, r, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Eticheta produs (optional)"), p), r, 4);
    g->addWidget(etichetaMM, r, 5, 1, 3);
    ++r;
    g->addWidget(stocMinimPanel, r, 0, 1, 4);
    g->addWidget(grupaProdusPanel, r, 4, 1, 4);
    ++r;
    g->addWidget(locGestiunePanel, r, 0, 1, 4);
    g->addWidget(salvezBB, r, 7);

    auto *layout = new QVBoxLayout(p);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(g);

    connect(salvezBB, &QPushButton::clicked, this, [this] { salvezBBClick(); });
    connect(accizeCB, &QCheckBox::clicked, this, [this] { accizeCBClick(); });
    connect(adaugaUMBB, &QPushButton::clicked, this, [this] { adaugaUMBBClick(); });
    connect(adaugTvaBB, &QPushButton::clicked, this, [this] { adaugTvaBBClick(); });
    connect(adaugaAccizaBB, &QPushButton::clicked, this, [this] { adaugaAccizaBBClick(); });
    connect(adaugaGrupaBB, &QPushButton::clicked, this, [this] { adaugaGrupaBBClick(); });
    connect(adaugaLocGestiuneBB, &QPushButton::clicked, this, [this] { adaugaLocGestiuneBBClick(); });
    // textChanged fires for typing and for setText alike, so the reference price also follows when
    // a product is loaded, cleared or reformatted, with no separate call.
    for (QLineEdit *e : {pretFaraTVaEB, cantPachetEB, cantReferintaEB})
        connect(e, &QLineEdit::textChanged, this, [this] { calculeazaPretReferintaPanou(); });
}

// Sets the path of the Enter key and the checks on leaving a box. From a code Enter goes to the
// name, then to the unit, price, currency, VAT and either the excise or the save button. The
// package quantity leads to the reference quantity and its unit, which joins the path at the
// price. Leaving a code or the name starts the database lookups.
void TnomenclatorFM::legaTastelePanoului()
{
    // Gives one widget a plain jump on Enter. The handler returns true for the key it has used and
    // false for the rest, which are left to the widget.
    auto muta = [this](QWidget *camp, QWidget *tinta) {
        onKeyDown(camp, [tinta](int k, Qt::KeyboardModifiers) {
            if (!esteEnterNomenclatorPanou(k))
                return false;
            tinta->setFocus();
            return true;
        });
    };
    muta(codEB, denEB);
    muta(codBareEB, denEB);
    muta(umLCB, pretFaraTVaEB);
    muta(umFractieDBLCB, pretFaraTVaEB);
    muta(umReferintaDBLCB, pretFaraTVaEB);
    muta(monedaDBLCB, tvaDBLCB);
    onExit(codEB, [this] { cautaDenumireDupaCod(); });
    // Leaving the secondary code runs the same lookup, which reads the text of codEB and not that
    // of codBareEB.
    onExit(codBareEB, [this] { cautaDenumireDupaCod(); });
    // The stock label belongs to the product shown before, so it is hidden and reset once the name
    // has been looked up.
    onExit(denEB, [this] {
        incarcaProdusDupaDenumire();
        stocLL->hide();
        stocLL->setText(QStringLiteral("Stoc = "));
    });
    onKeyDown(denEB, [this](int k, Qt::KeyboardModifiers) {
        if (!esteEnterNomenclatorPanou(k))
            return false;
        // The unit is disabled while a known product is shown, and a disabled widget cannot take
        // focus. The price box is then enabled to receive it, but stays read-only as
        // seteazaModProdusNou left it.
        if (umLCB->isEnabled()) {
            umLCB->setFocus();
        } else {
            pretFaraTVaEB->setEnabled(true);
            pretFaraTVaEB->setFocus();
        }
        return true;
    });
    onKeyDown(tvaDBLCB, [this](int k, Qt::KeyboardModifiers) {
        if (!esteEnterNomenclatorPanou(k))
            return false;
        // The excise list is visible only while the excise fields are shown; otherwise Enter goes
        // straight to saving.
        if (accizeDBLCB->isVisible())
            accizeDBLCB->setFocus();
        else
            salvezBB->setFocus();
        return true;
    });
    // Enter must be handled before the number filter, which would refuse it with a message. It is
    // dropped even when the save button is disabled and the focus stays where it is.
    onKeyPress(pretFaraTVaEB, [this](QChar &k) {
        seteazaSeparatori();
        if (esteEnterNomenclatorPanou(k)) {
            if (salvezBB->isEnabled())
                monedaDBLCB->setFocus();
            k = QChar();
            return;
        }
        filtreazaNumar(k, QStringLiteral("Pretul accepta numai CIFRE !"));
    });
    // The price is formatted on leaving the box and not while typing, so the text does not change
    // under the cursor. incarcaProdusDupaDenumire uses the same optiune3 for a loaded price.
    onExit(pretFaraTVaEB, [this] {
        seteazaSeparatori();
        pretFaraTVaEB->setText(utilityFM()->formateazaNumar(pretFaraTVaEB->text(), principalFM()->optiune3));
    });
    onKeyPress(accizaEB, [this](QChar &k) {
        seteazaSeparatori();
        if (esteEnterNomenclatorPanou(k)) {
            salvezBB->setFocus();
            k = QChar();
            return;
        }
        filtreazaNumar(k, QStringLiteral("Valoarea accizei accepta numai CIFRE !"));
    });
    onExit(accizaEB, [this] {
        seteazaSeparatori();
        // The setting read here is also the one used when an excise value is loaded, so typed and
        // loaded values are formatted alike.
        accizaEB->setText(utilityFM()->formateazaNumar(accizaEB->text(), citesteSetareCamp(22, QStringLiteral("valoarecurenta"))));
    });
    for (QLineEdit *e : {stocMinimEB, stocMaximEB}) {
        onKeyPress(e, [](QChar &k) {
            seteazaSeparatori();
            filtreazaNumar(k, QStringLiteral("Accepta numai CIFRE !"));
        });
    }
    onKeyPress(cantPachetEB, [this](QChar &k) {
        seteazaSeparatori();
        if (esteEnterNomenclatorPanou(k)) {
            if (salvezBB->isEnabled())
                cantReferintaEB->setFocus();
            k = QChar();
            return;
        }
        filtreazaNumar(k, QStringLiteral("Cantitatea accepta numai CIFRE !"));
    });
    onKeyPress(cantReferintaEB, [this](QChar &k) {
        seteazaSeparatori();
        if (esteEnterNomenclatorPanou(k)) {
            if (salvezBB->isEnabled())
                umReferintaDBLCB->setFocus();
            k = QChar();
            return;
        }
        filtreazaNumar(k, QStringLiteral("Cantitatea accepta numai CIFRE !"));
    });
    onKeyPress(fractieEB, [](QChar &k) {
        seteazaSeparatori();
        utilityFM()->filtreazaTastaNumarIntreg(k);
    });
    // Both weights are filtered key by key and formatted on exit with the same argument, 4, that
    // completeazaPanouDinLista uses when it loads them.
    for (QLineEdit *e : {greutateEB, greutateBrutaEB}) {
        onKeyPress(e, [](QChar &k) {
            seteazaSeparatori();
            utilityFM()->filtreazaTastaNumarZecimal(k);
        });
        onExit(e, [e] {
            seteazaSeparatori();
            e->setText(utilityFM()->formateazaNumar(e->text(), 4));
        });
    }
}

// Changes visibility only; the values stay. A caller that hides the fields for good has to clear
// them too, as accizeCBClick does.
void TnomenclatorFM::arataCampuriAcciza(bool vizibil)
{
    accizeDBLCB->setVisible(vizibil);
    accizaLL->setVisible(vizibil);
    accizaEB->setVisible(vizibil);
    adaugaAccizaBB->setVisible(vizibil);
}

// Hides or shows three add buttons together with the save button. The buttons for group and
// location are not touched. Showing brings back the excise button whatever the state of the excise
// check box.
void TnomenclatorFM::ascundeButoaneAdaugare(bool ascunde)
{
    adaugaUMBB->setVisible(!ascunde);
    adaugTvaBB->setVisible(!ascunde);
    adaugaAccizaBB->setVisible(!ascunde);
    salvezBB->setVisible(!ascunde);
}

// Runs on a click by the user, since clicked is not emitted by setChecked. Code that ticks the box
// itself therefore calls arataCampuriAcciza as well.
void TnomenclatorFM::accizeCBClick()
{
    arataCampuriAcciza(accizeCB->isChecked());
    // Unticking empties the fields, so no excise value stays behind in boxes that are no longer
    // visible.
    if (!accizeCB->isChecked()) {
        accizeDBLCB->setCurrentIndex(-1);
        accizaEB->clear();
    }
}

// Called at each change of the price or of the two quantities, so half-typed input is normal here.
// A refused number empties the result instead of leaving a price that no longer matches the boxes.
void TnomenclatorFM::calculeazaPretReferintaPanou()
{
    try {
        pretReferintaEB->setText(utilityFM()->calculeazaPretReferinta(pretFaraTVaEB->text(), cantPachetEB->text(),
                                                                       cantReferintaEB->text()));
    } catch (const std::invalid_argument &) {
        pretReferintaEB->clear(); // a number still being typed
    }
}

// With true, clears the product's values and unlocks them for entry; with false, locks them but
// keeps what was loaded. The code, the name and the warehouse are left alone in both cases,
// because they are what the lookups start from.
void TnomenclatorFM::seteazaModProdusNou(bool nou)
{
    if (nou) {
        umLCB->setCurrentIndex(-1);
        umReferintaDBLCB->setCurrentIndex(-1);
        pretFaraTVaEB->clear();
        accizaEB->clear();
        cantPachetEB->clear();
        cantReferintaEB->clear();
        tvaDBLCB->setCurrentIndex(-1);
        accizeDBLCB->setCurrentIndex(-1);
        accizeCB->setChecked(false);
        arataCampuriAcciza(false);
        existaLaAltaGestLL->hide();
    }
    // Labels are switched together with their fields, so they look disabled too. The fraction,
    // weights and label text are not in this list and keep their state.
    for (QWidget *w : std::initializer_list<QWidget *>{
             umLCB, pretFaraTVaEB, cuTvaRB, faraTvaRB, tvaDBLCB, umLL, pretLL, monedaLL, tvaLL, tva2LL, monedaDBLCB,
             accizeCB, accizeDBLCB, accizaLL, accizaEB, obsnomenclatorLL, obsnomenclatorMM, cantPachetEB,
             cantReferintaEB, umReferintaDBLCB})
        w->setEnabled(nou);
    // Read-only is set besides the enabled state because Enter in the name box enables the price
    // again to give it focus.
    pretFaraTVaEB->setReadOnly(!nou);
    salvezBB->setVisible(nou);
    adaugaUMBB->setVisible(nou);
    adaugTvaBB->setVisible(nou);
    // The excise button is hidden in both modes; ticking the excise box brings it back through
    // arataCampuriAcciza.
    adaugaAccizaBB->setVisible(false);
}

// Copies the current row of repereQ into the panel without querying the product again. The
// locations and groups are opened only when they are needed.
void TnomenclatorFM::completeazaPanouDinLista()
{
    // A closed or empty list has no current row to read, so the panel keeps what it shows.
    if (!repereQ->isActive() || repereQ->isEmpty())
        return;
    auto camp = [this](const char *nume) { return repereQ->field(QString::fromLatin1(nume)); };
    codEB->setText(camp("cod").asString());
    codBareEB->setText(camp("codbare").asString());
    denEB->setText(camp("denreper_ro").asString());
    // The lookup lists are set by key and not by position, so the order of their rows does not
    // matter.
    umLCB->setKeyValue(camp("um").asString());
    pretFaraTVaEB->setText(camp("pret").asString());
    monedaDBLCB->setKeyValue(camp("codvaluta").asString());
    cantPachetEB->setText(camp("cantpachet").asString());
    cantReferintaEB->setText(camp("cantreferinta").asString());
    umReferintaDBLCB->setKeyValue(camp("umreferinta").asString());
    tvaDBLCB->setKeyValue(camp("idcotatva").asExactText());
    fractieEB->setText(QString::number(camp("fractie").asInteger()));
    umFractieDBLCB->setKeyValue(camp("umfractie").asString());
    if (camp("faratva").asInteger() == 1)
        faraTvaRB->setChecked(true);
    else
        cuTvaRB->setChecked(true);
    // Here a product counts as having excise when the excise value is not empty, so a stored 0
    // also shows the fields. incarcaProdusDupaDenumire decides by idacciza instead.
    if (!camp("valacciza").asString().isEmpty()) {
        accizeCB->setChecked(true);
        arataCampuriAcciza(true);
        accizeDBLCB->setKeyValue(camp("idacciza").asExactText());
        accizaEB->setText(utilityFM()->formateazaNumar(camp("valacciza").asString(),
                                                       citesteSetareCamp(22, QStringLiteral("valoarecurenta"))));
    } else {
        accizeCB->setChecked(false);
        arataCampuriAcciza(false);
        accizeDBLCB->setCurrentIndex(-1);
        accizaEB->clear();
    }
    TprincipalFM *p = principalFM();
    // A product that already has a location shows it even when optiune72 is 0. Otherwise the query
    // is closed and the list reloaded, so no location of the previous product remains. The group
    // below follows the same rule with optiune73.
    if (p->optiune72 != 0 || !camp("idlocgestiune").isNull()) {
        deschideLocatii();
        locGestiuneDBLCB->setKeyValue(camp("idlocgestiune").asExactText());
    } else {
        locGestiuneQ->close();
        locGestiuneDBLCB->reload();
    }
    if (p->optiune73 != 0 || !camp("idgrupaprodus").isNull()) {
        deschideGrupe();
        grupaProdusDBLCB->setKeyValue(camp("idgrupaprodus").asExactText());
    } else {
        grupaProdusQ->close();
        grupaProdusDBLCB->reload();
    }
    obsnomenclatorMM->setPlainText(camp("obsnomenclator").asString());
    etichetaMM->setPlainText(camp("eticheta").asString());
    seteazaSeparatori();
    greutateEB->setText(utilityFM()->formateazaNumar(camp("greutate").asString(), 4));
    greutateBrutaEB->setText(utilityFM()->formateazaNumar(camp("greutatebruta").asString(), 4));
    // This comes last because arataCampuriAcciza(true) above makes the excise button visible
    // again.
    ascundeButoaneAdaugare(true);
}

// Turns a code into a name and goes no further: the rest of the product is loaded by
// incarcaProdusDupaDenumire when the name box is left.
void TnomenclatorFM::cautaDenumireDupaCod()
{
    const QString cod = codEB->text().trimmed();
    // Without a code the panel goes to new product mode and returns at once, leaving the name, the
    // stock label and the list as they are.
    if (cod.isEmpty()) {
        seteazaModProdusNou(true);
        return;
    }
    platform::Query q(principalFM()->facturareDB);
    // Both sides are put in capitals, so ab1 finds AB1 and the other way round. If several
    // products share the code, the one with the lowest idreper gives the name.
    q.setSql(QStringLiteral("SELECT dr.denreper_ro FROM nomenclator n INNER JOIN denreper dr "
                            "ON n.iddenreper = dr.iddenreper WHERE upper(n.cod) = upper(:pcod) ORDER BY n.idreper"));
    q.setParam(QStringLiteral("pcod"), cod);
    q.open();
    if (q.isEmpty())
        seteazaModProdusNou(true);
    else
        denEB->setText(q.field(QStringLiteral("denreper_ro")).asString());
    stocLL->hide();
    stocLL->setText(QStringLiteral("Stoc = "));
    // Without SQL for the list there is nothing to reopen. Closing first makes the query run
    // again.
    if (!sqlListaRepere.isEmpty()) {
        repereQ->close();
        repereQ->open();
    }
}

// Finds the typed name, then its product, then the price in the chosen warehouse. A known product
// is shown locked; saving is offered again only if that warehouse does not have it yet. Duplicates
// are settled by the lowest id at each step.
void TnomenclatorFM::incarcaProdusDupaDenumire()
{
    if (denEB->text().trimmed().isEmpty()) {
        seteazaModProdusNou(true);
        return;
    }
    platform::Database &db = principalFM()->facturareDB;
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT denreper_ro, iddenreper FROM denreper WHERE upper(denreper_ro) = upper(:pdenreper) "
                            "ORDER BY iddenreper"));
    q.setParam(QStringLiteral("pdenreper"), denEB->text());
    q.open();
    // Declared outside the block because the test below needs it. For an unknown name it stays
    // unopened, and the test on q stops before reaching it.
    platform::Query produs(db);
    if (!q.isEmpty()) {
        produs.setSql(QStringLiteral("SELECT cod, um, idcotatva, idreper, idacciza, valacciza, cantpachet, "
                                     "cantreferinta, umreferinta FROM nomenclator WHERE iddenreper = :piddenreper "
                                     "ORDER BY idreper"));
        produs.setParam(QStringLiteral("piddenreper"), q.field(QStringLiteral("iddenreper")).asInteger());
        produs.open();
    }
    // A name kept without a product is taken as a new product of that name.
    if (q.isEmpty() || produs.isEmpty()) {
        // The stored spelling replaces the typed one, since the search ignores case.
        if (!q.isEmpty())
            denEB->setText(q.field(QStringLiteral("denreper_ro")).asString());
        seteazaModProdusNou(true);
        incarcaListaRepere();
        return;
    }
    codEB->clear();
    denEB->setText(q.field(QStringLiteral("denreper_ro")).asString());
    codEB->setText(produs.field(QStringLiteral("cod")).asString());
    umLCB->setKeyValue(produs.field(QStringLiteral("um")).asString());
    cantPachetEB->setText(produs.field(QStringLiteral("cantpachet")).asString());
    cantReferintaEB->setText(produs.field(QStringLiteral("cantreferinta")).asString());
    umReferintaDBLCB->setKeyValue(produs.field(QStringLiteral("umreferinta")).asString());
    tvaDBLCB->setKeyValue(produs.field(QStringLiteral("idcotatva")).asExactText());
    seteazaSeparatori();
    if (produs.field(QStringLiteral("idacciza")).asInteger() != 0) {
        accizeCB->setChecked(true);
        arataCampuriAcciza(true);
        accizeDBLCB->setKeyValue(produs.field(QStringLiteral("idacciza")).asExactText());
        accizaEB->setText(utilityFM()->formateazaNumar(produs.field(QStringLiteral("valacciza")).asString(),
                                                       citesteSetareCamp(22, QStringLiteral("valoarecurenta"))));
    } else {
        accizeCB->setChecked(false);
        arataCampuriAcciza(false);
    }
    // The place of this call matters. It hides the excise button that arataCampuriAcciza may have
    // shown, so it comes after the excise fields, and it hides the save button that the price
    // lookup may show, so it comes before that lookup.
    seteazaModProdusNou(false);

    const int idReper = produs.field(QStringLiteral("idreper")).asInteger();
    platform::Query pret(db);
    pret.setSql(QStringLiteral("SELECT pret, codvaluta, faratva FROM gest_nom WHERE idreper = :pidreper "
                               "AND idgestiune = :pidgestiune"));
    pret.setParam(QStringLiteral("pidreper"), idReper);
    pret.setParam(QStringLiteral("pidgestiune"), idGestiuneAleasa());
    pret.open();
    // The product exists but not in the chosen warehouse: the save button and the red notice
    // appear, and the price is taken from the warehouse with the lowest idgestiune as a starting
    // value.
    if (pret.isEmpty()) {
        salvezBB->setVisible(true);
        existaLaAltaGestLL->setVisible(true);
        pret.close();
        pret.setSql(QStringLiteral("SELECT pret, codvaluta, faratva FROM gest_nom WHERE idreper = :pidreper "
                                   "ORDER BY idgestiune LIMIT 1"));
        pret.open();
    } else {
        existaLaAltaGestLL->hide();
    }
    if (!pret.isEmpty()) {
        pretFaraTVaEB->setText(
            utilityFM()->formateazaNumar(pret.field(QStringLiteral("pret")).asString(), principalFM()->optiune3));
        if (pret.field(QStringLiteral("faratva")).asInteger() == 1)
            faraTvaRB->setChecked(true);
        else
            cuTvaRB->setChecked(true);
        monedaDBLCB->setKeyValue(pret.field(QStringLiteral("codvaluta")).asString());
    }
    incarcaListaRepere();
}

// Shows the save button only when the chosen warehouse has no product with this name. The name is
// trimmed and compared with its case as typed, unlike the lookups above. An empty name leaves the
// button as it is.
void TnomenclatorFM::verificaProdusInGestiune()
{
    const QString den = denEB->text().trimmed();
    if (den.isEmpty())
        return;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT gn.idreper FROM gest_nom gn INNER JOIN nomenclator n ON gn.idreper = n.idreper "
                            "INNER JOIN denreper dr ON n.iddenreper = dr.iddenreper "
                            "WHERE dr.denreper_ro = :pdenreper AND gn.idgestiune = :pidgestiune"));
    q.setParam(QStringLiteral("pdenreper"), den);
    q.setParam(QStringLiteral("pidgestiune"), idGestiuneAleasa());
    q.open();
    salvezBB->setVisible(q.isEmpty());
}

// The unit and the reference unit have separate queries, so a new unit has to be read into both.
// Each query is refreshed before its list is reloaded, because the list is filled from it.
void TnomenclatorFM::adaugaUMBBClick()
{
    platform::ui::showModal(umFM());
    umQ->refresh();
    umLCB->reload();
    umReferintaQ->refresh();
    umReferintaDBLCB->reload();
}

// The VAT form is reached through its menu command and not opened directly as the other add forms
// are.
void TnomenclatorFM::adaugTvaBBClick()
{
    deschideComandaMeniu(QStringLiteral("CotaTVAnoua1"));
    tvaQ->refresh();
    tvaDBLCB->reload();
}

void TnomenclatorFM::adaugaAccizaBBClick()
{
    platform::ui::showModal(prelAccizeFM());
    accizeQR->close();
    accizeQR->open();
    accizeDBLCB->reload();
    // Selects the first excise name after the reload, which need not be the one just added. The
    // count is checked because an empty list has no row 0.
    if (accizeDBLCB->count() > 0)
        accizeDBLCB->setCurrentIndex(0);
}

// deschideGrupe is also what completeazaPanouDinLista calls, so the groups are loaded in the same
// way after an addition as for a product that has one.
void TnomenclatorFM::adaugaGrupaBBClick()
{
    platform::ui::showModal(prelGrupaProdusFM());
    deschideGrupe();
}

// Works like the group button, with deschideLocatii reading the locations again once the form is
// closed.
void TnomenclatorFM::adaugaLocGestiuneBBClick()
{
    platform::ui::showModal(gestPrimaLocatiiFM());
    deschideLocatii();
}
