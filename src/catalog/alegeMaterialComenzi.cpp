// The picker's corrections of the product under the cursor (price, VAT rate,
// remarks, fraction, flags, removal from the warehouse, exchange rates, the
// stock-validation options) and its on-screen keyboard.
#include "catalog/alegeMaterial.h"

#include "admin/modifGrupaCursReper.h"
#include "admin/setariDiverse.h"
#include "app/principal.h"
#include "catalog/modifFractie.h"
#include "catalog/modifObsnomenclator.h"
#include "catalog/modifPret.h"
#include "catalog/modifTva.h"
#include "catalog/reguliPret.h"
#include "catalog/stergereReper.h"
#include "catalog/utilityNomenclator.h"
#include "common/office/officeLookups.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Reads from the row under the cursor, so the handlers below call it after their test for an empty
// list.
QString text(const platform::Query *q, const char *camp)
{
    return q->field(QString::fromLatin1(camp)).asString();
}

} // namespace

// Adds the correction commands to the grid's menu, connects them, and builds the remarks menu and
// the on-screen keyboard. It expects PopupMenu1, obsnomenclatorMM and the three actions connected
// further down to exist already. It must run once: a second call would add every command again and
// make the connected ones run twice.
void TalegeMaterialFM::construiesteComenziProdus()
{
    // Makes a menu entry that calls the given method of this window. The menu owns the action; the
    // returned pointer is kept so that PopupMenu1Popup() and callers can reach it. Entries appear
    // in the order of these calls.
    auto adauga = [this](const char *nume, const char *titlu, void (TalegeMaterialFM::*f)()) {
        QAction *a = PopupMenu1->addAction(QString::fromLatin1(titlu));
        a->setObjectName(QString::fromLatin1(nume));
        connect(a, &QAction::triggered, this, [this, f] { (this->*f)(); });
        return a;
    };
    Modificapretulreperuluiselectat1 = adauga("Modificapretulreperuluiselectat1", "Modifica pretul reperului selectat",
                                              &TalegeMaterialFM::Modificapretulreperuluiselectat1Click);
    ModificaTVAulreperuluiselectat1 = adauga("ModificaTVAulreperuluiselectat1", "Modifica TVA-ul reperului selectat",
                                             &TalegeMaterialFM::ModificaTVAulreperuluiselectat1Click);
    Modificaalteinformatiidesprereperulselectat1 =
        adauga("Modificaalteinformatiidesprereperulselectat1", "Modifica alte informatii la reperul selectat",
               &TalegeMaterialFM::Modificaalteinformatiidesprereperulselectat1Click);
    Stergereperulselectatdinnomenclator1 =
        adauga("Stergereperulselectatdinnomenclator1", "Sterge reperul selectat din nomenclator, de la gestiunea selectata",
               &TalegeMaterialFM::Stergereperulselectatdinnomenclator1Click);
    ProdusfaraSTOC1 = adauga("ProdusfaraSTOC1", "Produs FARA STOC", &TalegeMaterialFM::ProdusfaraSTOC1Click);
    ProdusCUSTOC1 = adauga("ProdusCUSTOC1", "Produs CU STOC", &TalegeMaterialFM::ProdusCUSTOC1Click);
    permiteDiscountMI = adauga("permiteDiscountMI", "PERMITE DISCOUNT la produsul selectat",
                               &TalegeMaterialFM::permiteDiscountMIClick);
    nupermiteDiscountMI = adauga("nupermiteDiscountMI", "NU PERMITE DISCOUNT la produsul selectat",
                                 &TalegeMaterialFM::nupermiteDiscountMIClick);
    // This command and the next open an entry of the main menu by its name. They need no product
    // row and do not read the list again afterwards.
    AdaugaCursulValutar1 = PopupMenu1->addAction(QStringLiteral("Adauga Cursul Valutar"));
    AdaugaCursulValutar1->setObjectName(QStringLiteral("AdaugaCursulValutar1"));
    connect(AdaugaCursulValutar1, &QAction::triggered, this,
            [] { deschideComandaMeniu(QStringLiteral("PreluareCursValutar1")); });
    VizualizareCursValutar1 = PopupMenu1->addAction(QStringLiteral("Vizualizare Curs Valutar"));
    VizualizareCursValutar1->setObjectName(QStringLiteral("VizualizareCursValutar1"));
    connect(VizualizareCursValutar1, &QAction::triggered, this,
            [] { deschideComandaMeniu(QStringLiteral("VizualizareCursValutar1")); });
    ActiveazaValidareadeStoc1 = adauga("ActiveazaValidareadeStoc1", "Activeaza Validarea de Stoc",
                                       &TalegeMaterialFM::ActiveazaValidareadeStoc1Click);
    // These three actions are not created here, just given their handlers.
    connect(Produscantaribil1, &QAction::triggered, this, [this] { Produscantaribil1Click(); });
    connect(ModificaFractie1, &QAction::triggered, this, [this] { ModificaFractie1Click(); });
    connect(AsociazaModificaGrupaCursSchimb1, &QAction::triggered, this,
            [this] { AsociazaModificaGrupaCursSchimb1Click(); });
    // The row under the cursor changes between openings, so the entries are adjusted each time the
    // menu is about to show.
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] { PopupMenu1Popup(); });

    // The remarks box offers the same correction as the grid's menu, through the same handler. The
    // two action members differ by a single letter in their names, so take care which one is
    // meant.
    obsnomenclatorPM = new QMenu(this);
    Modificaalteiformatiidesprereperulselectat1 =
        obsnomenclatorPM->addAction(QStringLiteral("Modifica alte informatii la reperul selectat"));
    connect(Modificaalteiformatiidesprereperulselectat1, &QAction::triggered, this,
            [this] { Modificaalteinformatiidesprereperulselectat1Click(); });
    // With this policy Qt sends a signal instead of opening the text box's standard menu. The
    // position arrives in the coordinates of the box and has to be mapped to the screen for
    // popup().
    obsnomenclatorMM->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(obsnomenclatorMM, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { obsnomenclatorPM->popup(obsnomenclatorMM->mapToGlobal(p)); });

    // The on-screen keyboard: letters, digits and the editing keys.
    touchscreenCB = new QCheckBox(QStringLiteral("Afiseaza tastatura TOUCHSCREEN"), this);
    panelTastatura = new QWidget(this);
    auto *taste = new QGridLayout(panelTastatura);
    taste->setSpacing(2);
    // A caption is also the key's identity: apasaTastaTactila() compares these exact texts, so a
    // caption changed here must be changed there. Case counts: "V" types the letter, "v" is the
    // down arrow.
    const QList<QStringList> randuri = {
        {"Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "TAB", "Del ->", "<- Bksp"},
        {"A", "S", "D", "F", "G", "H", "J", "K", "L", "Z", "X", "C", "V", "B", "N", "M", "ENTER", "S P A C E"},
        {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "-", "Clear", ",", "Esc", "Home", "End", "<", ">", "^", "v"},
    };
    for (int r = 0; r < randuri.size(); ++r)
        for (int c = 0; c < randuri[r].size(); ++c) {
            const QString t = randuri[r][c];
            auto *b = new QPushButton(t, panelTastatura);
            // A key must not take the focus when pressed, or the box being typed into would lose
            // it at every touch.
            b->setFocusPolicy(Qt::NoFocus);
            b->setObjectName(QStringLiteral("tasta_") + t);
            connect(b, &QPushButton::clicked, this, [this, t] { apasaTastaTactila(t); });
            taste->addWidget(b, r, c);
        }
    // Without a layout the check box and the panel still belong to the window, but nothing places
    // them.
    if (QLayout *l = layout()) {
        l->addWidget(touchscreenCB);
        l->addWidget(panelTastatura);
    }
    // clicked() is sent for the user's click and not for setChecked(), so the code can change the
    // tick without running this handler.
    connect(touchscreenCB, &QCheckBox::clicked, this, [this] { touchscreenCBClick(); });
    // Gives the check box and the panel their starting state according to the option.
    afiseazaTastaturaTactila();
}

// Fits the paired commands to the product's flags. Of the stock pair one entry is visible, of the
// discount pair one is enabled. For a product with farastoc = 1 the menu offers "Produs CU STOC",
// which clears the flag.
void TalegeMaterialFM::PopupMenu1Popup()
{
    const bool are = areRanduri();
    // On an empty list no field is read and both flags count as not set. The entries then offered
    // do nothing, since schimbaFlagProdus() checks the list again.
    const bool faraStocProdus = are && listaMatQ->field(QStringLiteral("farastoc")).asInteger() == 1;
    ProdusCUSTOC1->setVisible(faraStocProdus);
    ProdusfaraSTOC1->setVisible(!faraStocProdus);
    const bool faraDiscount = are && listaMatQ->field(QStringLiteral("faradiscount")).asInteger() == 1;
    permiteDiscountMI->setEnabled(faraDiscount);
    nupermiteDiscountMI->setEnabled(!faraDiscount);
}

// Like the other corrections with a window of their own: fill the window from the row, show it,
// and read the list again when it closes, whichever way it was closed. On an empty list nothing
// opens.
void TalegeMaterialFM::Modificapretulreperuluiselectat1Click()
{
    if (!areRanduri())
        return;
    TmodifPretFM *w = modifPretFM();
    w->idReper = listaMatQ->field(QStringLiteral("idreper")).asInteger();
    // The warehouse of the box, which differs from the row's when the list
    // shows every warehouse.
    w->idGestiune = DBLookupComboBox1->keyValue().toInt();
    w->gestLL->setText(DBLookupComboBox1->listText());
    w->codEB->setText(text(listaMatQ, "cod"));
    w->denEB->setText(text(listaMatQ, "denreper_ro"));
    // The separators are set before the price is turned into text, so that the boxes get it in the
    // expected form.
    reguliPret::aplicaSeparatori();
    const QString pret = utilityFM()->formateazaNumar(
        reguliPret::scrieNumar(listaMatQ->field(QStringLiteral("pret")).asFloat(), 2), 2);
    // Both boxes start with the current price, so the user edits the new one from there.
    w->pretEB->setText(pret);
    w->pretNouEB->setText(pret);
    (listaMatQ->field(QStringLiteral("faratva")).asInteger() == 1 ? w->faraTvaRB : w->cuTvaRB)->setChecked(true);
    // The currencies are opened for the time the window is shown and closed right after it.
    w->deschideMonede();
    platform::ui::showModal(w);
    w->monedaQ->close();
    office::reimprospateazaSetDate(listaMatQ);
}

void TalegeMaterialFM::ModificaTVAulreperuluiselectat1Click()
{
    if (!areRanduri())
        return;
    TmodifTvaFM *w = modifTvaFM();
    w->codEB->setText(text(listaMatQ, "cod"));
    w->denEB->setText(text(listaMatQ, "denreper_ro"));
    reguliPret::aplicaSeparatori();
    w->tvaEB->setText(reguliPret::scrieNumar(listaMatQ->field(QStringLiteral("cotatva")).asFloat(), 2));
    w->deschideTva();
    // The product's own rate is selected after the rates have been opened, so that the box has a
    // list to find it in.
    w->tvaDBLCB->setKeyValue(text(listaMatQ, "idcotatva"));
    w->idReper = listaMatQ->field(QStringLiteral("idreper")).asInteger();
    platform::ui::showModal(w);
    office::reimprospateazaSetDate(listaMatQ);
}

void TalegeMaterialFM::Stergereperulselectatdinnomenclator1Click()
{
    if (!areRanduri())
        return;
    // Here the warehouse is the row's own, unlike in the price correction, so with several
    // warehouses listed the product leaves the one shown on that row.
    stergeReperDinGestiune(listaMatQ->field(QStringLiteral("idreper")).asInteger(),
                           listaMatQ->field(QStringLiteral("idgestiune")).asInteger(), text(listaMatQ, "cod"),
                           text(listaMatQ, "den"), text(listaMatQ, "denreper_ro"));
    // The row may be gone, so the list is simply closed and opened again with the same statement
    // and parameters, without looking for the old place.
    listaMatQ->close();
    listaMatQ->open();
}

// Needs no product row, since it deals with the program's settings and not with a product.
void TalegeMaterialFM::ActiveazaValidareadeStoc1Click()
{
    platform::ui::showModal(setariDiverseFM());
    TprincipalFM *p = principalFM();
    // The options are read after the settings window has closed, so a change made there takes
    // effect at once. Any one of the three is enough to show the stock panel.
    const bool validare = p->optiune2 != 0 || p->optiune106 != 0 || p->optiune185 != 0;
    stocPanel->setVisible(validare);
    if (validare)
        afiseazaStocReper();
}

// Works in both modes, because both statements select dengrupacurs.
void TalegeMaterialFM::AsociazaModificaGrupaCursSchimb1Click()
{
    if (!areRanduri())
        return;
    TmodifGrupaCursReperFM *w = modifGrupaCursReperFM();
    w->codEB->setText(text(listaMatQ, "cod"));
    w->denEB->setText(text(listaMatQ, "denreper_ro"));
    w->idReper = listaMatQ->field(QStringLiteral("idreper")).asInteger();
    w->grupaCursEB->setText(text(listaMatQ, "dengrupacurs"));
    platform::ui::showModal(w);
    office::reimprospateazaSetDate(listaMatQ);
}

// Serves both the grid's menu and the menu of the remarks box.
void TalegeMaterialFM::Modificaalteinformatiidesprereperulselectat1Click()
{
    if (!areRanduri())
        return;
    TmodifObsnomenclatorFM *w = modifObsnomenclatorFM();
    w->codEB->setText(text(listaMatQ, "cod"));
    w->denEB->setText(text(listaMatQ, "denreper_ro"));
    w->idreperEB->setText(text(listaMatQ, "idreper"));
    // The old and the new text start out equal; the second box is the one for the new remarks.
    w->obsnomenclatorMM->setPlainText(text(listaMatQ, "obsnomenclator"));
    w->obsnomenclatornoiMM->setPlainText(text(listaMatQ, "obsnomenclator"));
    platform::ui::showModal(w);
    office::reimprospateazaSetDate(listaMatQ);
}

void TalegeMaterialFM::ModificaFractie1Click()
{
    if (!areRanduri())
        return;
    TmodifFractieFM *w = modifFractieFM();
    w->idReper = listaMatQ->field(QStringLiteral("idreper")).asInteger();
    w->codEB->setText(text(listaMatQ, "cod"));
    w->denEB->setText(text(listaMatQ, "denreper_ro"));
    // The number is shown as stored. A 0 appears here as 0, although FormClose() hands it back as
    // 1.
    const QString fractie = QString::number(listaMatQ->field(QStringLiteral("fractie")).asInteger());
    w->fractieEB->setText(fractie);
    w->fractieNouEB->setText(fractie);
    w->deschideUM();
    platform::ui::showModal(w);
    office::reimprospateazaSetDate(listaMatQ);
}

namespace {

// Runs one UPDATE for one product. The flag statements carry their value in the text and leave the
// third argument out; only the statement for cantaribil takes it as a parameter.
void actualizeaza(const QString &sql, int idReper, const QVariant &valoare = QVariant())
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(sql);
    q.setParam(QStringLiteral("pidreper"), idReper);
    // The default argument is an invalid QVariant, so nothing more is bound for a statement
    // without this placeholder. Looking for the name in the text makes sure that a statement which
    // has it gets a value even when that value is invalid.
    if (valoare.isValid() || sql.contains(QLatin1String(":pcantaribil")))
        q.setParam(QStringLiteral("pcantaribil"), valoare);
    q.exec();
}

// A flag statement for the product under the cursor, then the list read
// again at the same row; nothing on an empty list.
void schimbaFlagProdus(TalegeMaterialFM *w, const QString &sql)
{
    // areRanduri() is private to the window and cannot be called from this free function, so the
    // test is made on the query itself.
    if (!w->listaMatQ->isActive() || w->listaMatQ->isEmpty())
        return;
    // The id is taken from the current row before the list is read again.
    actualizeaza(sql, w->listaMatQ->field(QStringLiteral("idreper")).asInteger());
    office::reimprospateazaSetDate(w->listaMatQ);
}

} // namespace

// Switches the flag over: a product with 1 gets NULL, any other gets 1. Clearing to NULL instead
// of 0 matches the other product flags, and the catalogue statement tests for = 1, so both would
// read as not set.
void TalegeMaterialFM::Produscantaribil1Click()
{
    if (!areRanduri())
        return;
    const bool cantaribil = listaMatQ->field(QStringLiteral("cantaribil")).asInteger() == 1;
    // A QVariant made from a type alone is null but still valid, so the database receives a NULL
    // of integer type.
    actualizeaza(QStringLiteral("UPDATE nomenclator SET cantaribil = :pcantaribil WHERE idreper = :pidreper"),
                 listaMatQ->field(QStringLiteral("idreper")).asInteger(),
                 cantaribil ? QVariant(QMetaType::fromType<int>()) : QVariant(1));
    office::reimprospateazaSetDate(listaMatQ);
}

// After the reread the catalogue list shows an 'X' in xfarastoc for the product, and the menu
// offers the opposite command.
void TalegeMaterialFM::ProdusfaraSTOC1Click()
{
    schimbaFlagProdus(this, QStringLiteral("UPDATE nomenclator SET farastoc = 1 WHERE idreper = :pidreper "));
}

// NULL stands for a product with stock; the menu and the list treat every value other than 1 the
// same way.
void TalegeMaterialFM::ProdusCUSTOC1Click()
{
    schimbaFlagProdus(this, QStringLiteral("UPDATE nomenclator SET farastoc = NULL WHERE idreper = :pidreper "));
}

// The column holds the prohibition, so allowing a discount means clearing it.
void TalegeMaterialFM::permiteDiscountMIClick()
{
    schimbaFlagProdus(this, QStringLiteral("UPDATE nomenclator SET faradiscount = NULL WHERE idreper = :pidreper "));
}

// Sets the prohibition, after which the menu enables the command that allows the discount again.
void TalegeMaterialFM::nupermiteDiscountMIClick()
{
    schimbaFlagProdus(this, QStringLiteral("UPDATE nomenclator SET faradiscount = 1 WHERE idreper = :pidreper "));
}

void TalegeMaterialFM::touchscreenCBClick()
{
    evidentiazaOptiuniBifate(this);
    // The click moved the focus to the check box. It goes back to the search box, so that typing
    // can go on there.
    denmatEB->setFocus();
    afiseazaTastaturaTactila();
}

// Option 137 at 0 takes away the check box and the panel. The tick is removed too, so the keyboard
// does not appear by itself if the option is switched on later. Otherwise the panel follows the
// tick.
void TalegeMaterialFM::afiseazaTastaturaTactila()
{
    if (principalFM()->optiune137 == 0) {
        touchscreenCB->setEnabled(false);
        touchscreenCB->setChecked(false);
        touchscreenCB->setVisible(false);
        panelTastatura->setVisible(false);
        return;
    }
    touchscreenCB->setVisible(true);
    touchscreenCB->setEnabled(true);
    panelTastatura->setVisible(touchscreenCB->isChecked());
}

// Handles three kinds of keys. "Esc" and the comma are dealt with on the spot; the captions in the
// table are sent as key presses to the current control, which may be the grid; the rest change the
// text of the current edit box directly.
void TalegeMaterialFM::apasaTastaTactila(const QString &tasta)
{
    static const QHash<QString, int> taste = {
        {QStringLiteral("ENTER"), Qt::Key_Return}, {QStringLiteral("TAB"), Qt::Key_Tab},
        {QStringLiteral("<"), Qt::Key_Left},        {QStringLiteral(">"), Qt::Key_Right},
        {QStringLiteral("^"), Qt::Key_Up},          {QStringLiteral("v"), Qt::Key_Down},
        {QStringLiteral("Home"), Qt::Key_Home},     {QStringLiteral("End"), Qt::Key_End},
        {QStringLiteral("Clear"), Qt::Key_Backspace},
    };
    // Closes the keyboard, not the window. Removing the tick in code does not send clicked(), so
    // the panel has to be hidden here as well.
    if (tasta == QLatin1String("Esc")) {
        touchscreenCB->setChecked(false);
        panelTastatura->setVisible(false);
        return;
    }
    if (tasta == QLatin1String(","))
        return; // the comma key has no action
    if (taste.contains(tasta)) {
        // Before any control has been noted, the key goes to the search box. The focus is set
        // first, so the control handles the key as if it had been typed there.
        QWidget *tinta = controlCurent ? controlCurent : denmatEB;
        tinta->setFocus();
        // sendEvent() delivers at once and does not take ownership, so the events can live on the
        // stack. Press and release are sent as a pair, as from a real keyboard.
        QKeyEvent apasat(QEvent::KeyPress, taste.value(tasta), Qt::NoModifier);
        QApplication::sendEvent(tinta, &apasat);
        QKeyEvent eliberat(QEvent::KeyRelease, taste.value(tasta), Qt::NoModifier);
        QApplication::sendEvent(tinta, &eliberat);
        return;
    }
    // A control that is not a line edit gives a null pointer here, and the key is dropped.
    auto *edit = qobject_cast<QLineEdit *>(controlEditareCurent ? controlEditareCurent : denmatEB);
    if (!edit)
        return;
    // backspace() and del() remove the selection when there is one, and insert() replaces it, as
    // when typing. Letters arrive in upper case, which makes no difference to the catalogue
    // search, since it compares in upper case.
    if (tasta == QLatin1String("<- Bksp"))
        edit->backspace();
    else if (tasta == QLatin1String("Del ->"))
        edit->del();
    else if (tasta == QLatin1String("S P A C E"))
        edit->insert(QStringLiteral(" "));
    else
        edit->insert(tasta);
}
