// The payment zone of the invoice window: the payment method, the due days
// and date, the payment document received at issue, the receipt issued with
// the invoice, and the payment types and amounts of a fiscal receipt. Nothing
// here writes to the database: the save reads the zone.
#include "invoicing/facturaServ.h"
#include "invoicing/campuriFactura.h"

#include "admin/adaugaSerieFactura.h"
#include "admin/ajutorFerestre.h"
#include "app/calendar.h"
#include "app/principal.h"
#include "common/utility.h"
#include "invoicing/modPlata.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <stdexcept>

namespace {

// Digits, Backspace, "," and "-" pass ("." becomes ","); any other key is
// refused with the message.
void doarCifre(QChar &tasta, const QString &mesaj)
{
    // The point is converted before the test, so "." reaches it as "," and passes.
    if (tasta == QLatin1Char('.'))
        tasta = QLatin1Char(',');
    // Only the single character is judged, not the whole text, so "1,,2" can be typed.
    // sumaFacturaServPlata counts as 0 what cannot be read. A null key was already consumed and
    // brings up no message.
    if (tasta.isNull() || tasta.isDigit() || tasta == QLatin1Char(',') || tasta == QLatin1Char('-')
        || tasta == QChar(8))
        return;
    platform::ui::message(mesaj, QStringLiteral("Mesaj"));
    tasta = QChar();
}

// An amount typed in the zone, without thousand separators; empty or
// unreadable counts 0.
double sumaFacturaServPlata(const QLineEdit *camp)
{
    const QString text = camp->text().trimmed();
    if (text.isEmpty())
        return 0;
    // The conversion reports bad text by throwing. Catching it here lets the sums be recalculated
    // at every change of text, even while an amount is half typed.
    try {
        return numarFaraSeparatorMii(text);
    } catch (const std::exception &) {
        return 0;
    }
}

QString dataZzLlAaaaFacturaServPlata(const QDate &d)
{
    // An invalid date gives an empty string. 5 March 2024 gives "05.03.2024".
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

// Radio buttons of one group are unticked only with their exclusivity lifted.
void debifeaza(std::initializer_list<QRadioButton *> butoane)
{
    for (QRadioButton *b : butoane) {
        b->setAutoExclusive(false);
        // setChecked does not emit clicked, so handlers attached to a click do not run from here.
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
}

QDate alegeData()
{
    // The shared date format is set before the calendar opens, to the same pattern that
    // dataZzLlAaaaFacturaServPlata writes.
    platform::formatSettings().dateSeparator = QLatin1Char('.');
    platform::formatSettings().shortDateFormat = QStringLiteral("dd.MM.yyyy");
    platform::ui::showModal(calendarFM());
    return calendarFM()->citesteData();
}

} // namespace

// Connects the zone's controls to their handlers. The choice between textEdited, which only typing
// fires, and textChanged, which setText fires too, decides which fields may update each other
// without going round in circles.
void TfacturaServFM::initPlata()
{
    // The method's row follows the combo; the change runs the zone's layout.
    connect(DBLookupComboBox1, &QComboBox::currentIndexChanged, this, [this] {
        // The query has to stand on the chosen row before modplataDSDataChange runs, because that
        // method reads tvalaincasare from the current row.
        if (modplataQ->isActive() && !DBLookupComboBox1->keyValue().isEmpty())
            modplataQ->locate(QStringLiteral("codmodplata"), DBLookupComboBox1->keyValue());
        modplataDSDataChange();
    });
    // activated fires only for a choice made by the user, after the index change has been handled.
    // Selecting a method from code therefore runs the layout but not DBLookupComboBox1CloseUp.
    connect(DBLookupComboBox1, &QComboBox::activated, this, [this] { DBLookupComboBox1CloseUp(); });
    onExit(DBLookupComboBox1, [this] { DBLookupComboBox1Exit(); });
    connect(modPlBB, &QPushButton::clicked, this, [this] { modPlBBClick(); });
    connect(preiaDocIncasareCB, &QCheckBox::clicked, this, [this] { preiaDocIncasareCBClick(); });

    GenereazaSERIEDECHITANTA1 = new QAction(QStringLiteral("Genereaza SERIE DE CHITANTA"), this);
    connect(GenereazaSERIEDECHITANTA1, &QAction::triggered, this, [this] { GenereazaSERIEDECHITANTA1Click(); });
    for (QWidget *w : std::initializer_list<QWidget *>{tastezRB, autoRB, serieChiDBLCB}) {
        w->addAction(GenereazaSERIEDECHITANTA1);
        // With this policy the right-click menu of each control is made from the actions added to
        // it.
        w->setContextMenuPolicy(Qt::ActionsContextMenu);
    }

    onKeyPress(zileEB, [this](QChar &tasta) { zileEBKeyPress(tasta); });
    // textEdited ignores setText, so when dataScadentaEBClick writes the number of days, the date
    // just picked is not calculated again.
    connect(zileEB, &QLineEdit::textEdited, this, [this] { zileEBKeyUp(); });
    onExit(zileEB, [this] { zileEBExit(); });
    interfata::laClick(dataScadentaEB, [this] { dataScadentaEBClick(); });
    // Every key is swallowed and opens the calendar instead, so the due date cannot be typed by
    // hand.
    onKeyPress(dataScadentaEB, [this](QChar &tasta) {
        tasta = QChar();
        dataScadentaEBClick();
    });
    interfata::laClick(dataDocPlataEB, [this] { dataDocPlataEBClick(); });
    onKeyDown(seriaDocPlataEB, [this](int tasta, Qt::KeyboardModifiers) {
        if (tasta != Qt::Key_Return && tasta != Qt::Key_Enter)
            return false;
        dataDocPlataEB->setFocus();
        return true;
    });
    onKeyPress(valoarePlataEB, [](QChar &tasta) { doarCifre(tasta, QStringLiteral("valoarea accepta numai CIFRE !")); });
    onKeyDown(valoarePlataEB, [this](int tasta, Qt::KeyboardModifiers) {
        if (tasta != Qt::Key_Return && tasta != Qt::Key_Enter)
            return false;
        numeDelegEB->setFocus();
        return true;
    });
    // The copy goes one way and also follows changes made by code. Typing in valoarePlataEB does
    // not alter valChiEB.
    connect(valChiEB, &QLineEdit::textChanged, this, [this](const QString &t) { valoarePlataEB->setText(t); });

    // The fiscal receipt's amounts.
    connect(DBLookupComboBox2, &QComboBox::currentIndexChanged, this, [this] {
        if (modPlataBFQ2->isActive() && !DBLookupComboBox2->keyValue().isEmpty())
            modPlataBFQ2->locate(QStringLiteral("idcmmodplatabf"), DBLookupComboBox2->keyValue());
        modPlataBFDS2DataChange();
    });
    connect(sumaIncasataEB2, &QLineEdit::textChanged, this, [this] {
        // An emptied amount is refilled with the invoice total as long as a payment type is
        // chosen. The second pass finds the text filled and goes on to the calculation. If the
        // total is empty too, the text does not change and the signal does not repeat.
        if (sumaIncasataEB2->text().trimmed().isEmpty() && !DBLookupComboBox2->currentText().isEmpty()) {
            sumaIncasataEB2->setText(totalFactEB->text()); // runs this handler again
            return;
        }
        calculeazaRestDePlata();
    });
    for (QLineEdit *e : {sumaIncasataEB3, sumaIncasataEB4})
        connect(e, &QLineEdit::textChanged, this, [this] { calculeazaRestDePlata(); });
    for (QLineEdit *e : {sumaIncasataEB2, sumaIncasataEB3, sumaIncasataEB4}) {
        onKeyPress(e, [](QChar &tasta) {
            // Enter is consumed before doarCifre sees it, otherwise it would bring up the digits
            // message.
            if (tasta == QLatin1Char('\r')) {
                tasta = QChar();
                return;
            }
            doarCifre(tasta, QStringLiteral("Accepta numai CIFRE !"));
        });
    }
    connect(restDePlataEB, &QLineEdit::textChanged, this, [this] { restDePlataEBChange(); });
}

bool TfacturaServFM::esteCodModPlata(int cod) const
{
    // The empty key is excluded before the conversion because toInt would turn it into 0, which
    // would then match a method with code 0. A closed or empty query also gives false.
    return modplataQ->isActive() && !modplataQ->isEmpty() && !DBLookupComboBox1->keyValue().isEmpty()
           && DBLookupComboBox1->keyValue().toInt() == cod;
}

bool TfacturaServFM::estePlataBonFiscal() const
{
    // The caption must be filled in as well, so code 99 alone is not enough.
    return esteCodModPlata(99) && !DBLookupComboBox1->currentText().trimmed().isEmpty();
}

// ------------------------------------------------------------ method

void TfacturaServFM::modplataDSDataChange()
{
    if (modplataQ->isActive()) {
        // An offer takes no payment document: the box is unticked and the layout is left as it
        // stands.
        if (ofertaCB->isChecked()) {
            preiaDocIncasareCB->setChecked(false);
            return;
        }
        // Code 99 and code 2 issue a document ("Emite"), while the other methods take one over
        // ("Preia"). The last branch also undoes what code 99 set: it hides the receipt controls,
        // shows blancoCB again and restores the price decimals from optiune133.
        if (estePlataBonFiscal()) {
            Label26->setText(QStringLiteral("Emite"));
            blancoCB->setVisible(false);
            blancoCB->setChecked(false);
            if (limiteazaZecimaleCasa)
                nrZecimalePret = 2;
        } else if (esteCodModPlata(2)) {
            Label26->setText(QStringLiteral("Emite"));
            // Ticking from code does not emit clicked, so the click handler is called explicitly.
            preiaDocIncasareCB->setChecked(true);
            preiaDocIncasareCBClick();
        } else {
            Label26->setText(QStringLiteral("Preia"));
            bonfiscalPanel->setVisible(false);
            emiteBonFiscalBB->setVisible(false);
            blancoCB->setVisible(true);
            nrZecimalePret = principalFM()->optiune133;
        }
        // isVisibleTo(this) is true for a control that is not hidden itself even while the window
        // is not yet on screen; isVisible would be false then. hasField guards against a query
        // without the column.
        if (principalFM()->optiune131 != 0 && tvaLaIncasareCB->isVisibleTo(this) && !modplataQ->isEmpty()
            && modplataQ->hasField(QStringLiteral("tvalaincasare")))
            tvaLaIncasareCB->setChecked(modplataQ->field(QStringLiteral("tvalaincasare")).asInteger() == 1);
    }
    afiseazaControalePlata();
}

void TfacturaServFM::afiseazaControalePlata()
{
    // Starts from the collapsed layout, then opens at most one variant: the receipt controls for
    // code 2, the fiscal receipt panel for code 99, or the document panel. Without the tick only
    // code 6 goes further.
    afiseazaDocumentPlata(false);
    platform::formatSettings().dateSeparator = QLatin1Char('.');
    platform::formatSettings().shortDateFormat = QStringLiteral("dd.MM.yyyy");
    actualizeazaEticheteFormat(false);
    if (!modplataQ->isActive() || (!preiaDocIncasareCB->isChecked() && !esteCodModPlata(6)))
        return;
    if (esteCodModPlata(2)) {
        afiseazaControaleChitanta();
        afiseazaTotaluri();
        return;
    }
    if (estePlataBonFiscal()) {
        bonfiscalPanel->setVisible(true);
        zileEB->setVisible(false);
        dataScadentaEB->setVisible(false);
        return;
    }
    afiseazaDocumentPlata(true);
}

// The parameter decides only whether panelPlata shows, and code 6 ignores it: there the panel
// stays hidden and the due date fields are shown and emptied, ticked or not.
void TfacturaServFM::afiseazaDocumentPlata(bool arata)
{
    for (QWidget *w : std::initializer_list<QWidget *>{valChiLL, valChiEB, valChi2LL, bonfiscalPanel})
        w->setVisible(false);
    const bool cod6 = esteCodModPlata(6);
    if (preiaDocIncasareCB->isChecked()) {
        // A ticked box means that a payment document replaces the due date, so the due fields are
        // hidden and emptied, except for code 6.
        if (!cod6) {
            for (QWidget *w : std::initializer_list<QWidget *>{dataScadentaLL, dataScadentaEB, Label15, zileEB})
                w->setVisible(false);
            dataScadentaEB->clear();
            zileEB->clear();
        }
        valoarePlataEB->setVisible(!cod6);
    } else {
        for (QWidget *w : std::initializer_list<QWidget *>{dataScadentaLL, dataScadentaEB, Label15, zileEB})
            w->setVisible(true);
        // afiseazaControaleChitanta uses the same label for "nr.chitanta", so the caption has to
        // be put back here.
        Label15->setText(QStringLiteral("Scadent nr. zile"));
    }
    ascundeControaleChitanta();
    if (cod6) {
        panelPlata->setVisible(false);
        for (QWidget *w : std::initializer_list<QWidget *>{dataScadentaLL, dataScadentaEB, Label15, zileEB})
            w->setVisible(true);
        dataScadentaEB->clear();
        zileEB->clear();
    } else {
        panelPlata->setVisible(arata);
    }
}

void TfacturaServFM::ascundeControaleChitanta()
{
    // zileEB holds either the due days or a receipt number. Emptying it here keeps a value from
    // one use from being read as the other. As afiseazaDocumentPlata calls this method, each new
    // layout of the zone empties the field.
    zileEB->clear();
    zileEB->setReadOnly(false);
    tastezRB->setVisible(false);
    autoRB->setVisible(false);
    debifeaza({autoRB});
    for (QWidget *w : std::initializer_list<QWidget *>{serieChiDBLCB, valChiLL, valChiEB, valChi2LL})
        w->setVisible(false);
}

void TfacturaServFM::afiseazaControaleChitanta()
{
    autoRB->setVisible(!modNumarTastat);
    autoRB->setEnabled(!modNumarTastat);
    tastezRB->setVisible(true);
    bool existaSerie = false;
    try {
        // A date that cannot be used is reported by an exception and treated like a year without a
        // series, which leads to the typed number below.
        existaSerie = utilityFM()->existaSerieChitantaInAn(dataEB->text());
    } catch (const std::invalid_argument &) {
        existaSerie = false; // no invoice date yet
    }
    if (existaSerie) {
        // Both unticked first, so that ticking "automat" runs its click.
        debifeaza({tastezRB, autoRB});
        // Automatic numbering is preselected only while nrFactEB is hidden. autoRBClick is called
        // by hand because setChecked does not emit clicked.
        if (nrFactEB->isHidden()) {
            autoRB->setChecked(true);
            autoRBClick();
        }
        return;
    }
    autoRB->setEnabled(true);
    // Without a series the receipt number is typed, and zileEB takes it under a changed caption.
    // zileEBKeyPress knows this use from the ticked box and a code other than 6, and lets every
    // key through.
    Label15->setText(QStringLiteral("nr.chitanta"));
    for (QWidget *w : std::initializer_list<QWidget *>{Label15, zileEB, valChiEB, valChi2LL})
        w->setVisible(true);
}

void TfacturaServFM::DBLookupComboBox1CloseUp()
{
    if (ofertaCB->isChecked()) {
        preiaDocIncasareCB->setChecked(false);
        return;
    }
    if (!estePlataBonFiscal())
        return;
    // Choosing code 99 ticks the box by itself, then runs the click handler for the layout and the
    // payment types.
    preiaDocIncasareCB->setChecked(true);
    preiaDocIncasareCBClick();
    // Issuing the fiscal receipt needs both ticks, as in preiaDocIncasareCBClick.
    emiteBonFiscalBB->setVisible(preiaDocIncasareCB->isChecked() && ok1CB->isChecked());
}

void TfacturaServFM::DBLookupComboBox1Exit()
{
    // Recorded only when the focus leaves the combo, so the field keeps its earlier value while
    // the user is still choosing.
    plataBonFiscalCurenta = estePlataBonFiscal();
}

void TfacturaServFM::modPlBBClick()
{
    TmodPlataFM *m = modPlataFM();
    platform::ui::showModal(m);
    // The key is saved first because the query and the combo are reloaded below. A method just
    // added in the dialog is selected; with codModPlataNou at 0 the earlier choice comes back, and
    // an empty key restores nothing.
    const QString cod = DBLookupComboBox1->keyValue();
    modplataQ->close();
    modplataQ->open();
    DBLookupComboBox1->reload();
    if (m->codModPlataNou != 0) {
        DBLookupComboBox1->setKeyValue(QString::number(m->codModPlataNou));
        if (preiaDocIncasareCB->isChecked())
            afiseazaDocumentPlata(true);
    } else if (!cod.isEmpty()) {
        DBLookupComboBox1->setKeyValue(cod);
    }
}

void TfacturaServFM::GenereazaSERIEDECHITANTA1Click()
{
    // Has to be set before the dialog is shown.
    adaugaSerieDocumentFM()->tipDocumentInitial = 0;
    platform::ui::showModal(adaugaSerieDocumentFM());
}

void TfacturaServFM::preiaDocIncasareCBClick()
{
    // The untick comes before the layout, so on an offer the code below already sees the box
    // empty.
    if (ofertaCB->isChecked())
        preiaDocIncasareCB->setChecked(false);
    if (preiaDocIncasareCB->isChecked())
        afiseazaControalePlata();
    else
        afiseazaDocumentPlata(false);
    // What follows concerns code 99 only; the other methods are finished once the layout is done.
    if (!modplataQ->isActive() || !estePlataBonFiscal())
        return;
    if (preiaDocIncasareCB->isChecked()) {
        for (int i = 0; i < numarLinii(); ++i)
            if (verificaZecimalePretCasa(textLinie(i, colPretFaraTva), i + 1))
                break;
    }
    emiteBonFiscalBB->setVisible(preiaDocIncasareCB->isChecked() && ok1CB->isChecked());
    utilityFM()->seteazaModPlataNumerar(DBLookupComboBox2, DBLookupComboBox3, DBLookupComboBox4, idModelCasaMarcat);
    // Only an untouched "0" is replaced by the total; an amount already entered stays.
    if (sumaIncasataEB2->text().trimmed() == QLatin1String("0"))
        sumaIncasataEB2->setText(totalFactEB->text());
}

// ------------------------------------------------------------- due date

void TfacturaServFM::zileEBKeyPress(QChar &tasta)
{
    if (!esteCodModPlata(6) && preiaDocIncasareCB->isChecked())
        return; // the field holds a receipt number
    // Enter (13) passes here, unlike in doarCifre. A comma passes too, but zileEBKeyUp then finds
    // no whole number and leaves the date alone.
    if (tasta.isNull() || tasta.isDigit() || tasta == QLatin1Char(',') || tasta == QLatin1Char('-')
        || tasta == QChar(8) || tasta == QChar(13))
        return;
    platform::ui::message(QStringLiteral("Introduceti o cifra!"), QStringLiteral("Atentionare"));
    tasta = QChar();
}

void TfacturaServFM::zileEBKeyUp()
{
    const QString text = zileEB->text().trimmed();
    // An empty field leaves the date alone while the user retypes the number; zileEBExit clears it
    // only if the field is still empty on leaving.
    if (text.isEmpty())
        return;
    bool ok = false;
    // Only whole numbers move the date: "30" is passed on as 30 days from the invoice date, "30,5"
    // is ignored. An invalid result also leaves the date as it was.
    const int zile = text.toInt(&ok);
    if (!ok)
        return;
    const QDateTime scadenta = utilityFM()->adaugaZileLaData(zile, dataEB->text());
    if (scadenta.isValid())
        dataScadentaEB->setText(dataZzLlAaaaFacturaServPlata(scadenta.date()));
}

void TfacturaServFM::zileEBExit()
{
    if (zileEB->text().trimmed().isEmpty())
        dataScadentaEB->clear();
}

void TfacturaServFM::dataScadentaEBClick()
{
    // The reverse of zileEBKeyUp: the date is picked and the days follow from it. If the
    // difference cannot be calculated, for example for lack of a usable invoice date, the days
    // become 0.
    dataScadentaEB->setText(dataZzLlAaaaFacturaServPlata(alegeData()));
    int zile = 0;
    try {
        zile = utilityFM()->calculeazaZileIntreDate(dataScadentaEB->text(), dataEB->text());
    } catch (const std::exception &) {
        zile = 0;
    }
    zileEB->setText(QString::number(zile));
}

void TfacturaServFM::dataDocPlataEBClick()
{
    dataDocPlataEB->setText(dataZzLlAaaaFacturaServPlata(alegeData()));
    dataDocPlataEB->setFocus();
}

// ----------------------------------------------------- fiscal receipt

void TfacturaServFM::modPlataBFDS2DataChange()
{
    // Fills in the amounts only while nothing has been split yet: no second or third payment type
    // and a first amount of "0". A first amount of 50 is therefore kept when the type changes.
    // With the query closed the amounts are reset in any case.
    if (modPlataBFQ2->isActive()
        && !(DBLookupComboBox3->currentText().isEmpty() && DBLookupComboBox4->currentText().isEmpty()
             && sumaIncasataEB2->text().trimmed() == QLatin1String("0")))
        return;
    sumaIncasataEB2->setText(totalFactEB->text());
    sumaIncasataEB3->setText(QStringLiteral("0"));
    sumaIncasataEB4->setText(QStringLiteral("0"));
}

void TfacturaServFM::calculeazaRestDePlata()
{
    // An amount without a payment type falls back to its default: the whole total for the first, 0
    // for the others. Each setText that changes a field runs this method again through
    // textChanged; the repeat writes the same text, which emits nothing, so it ends.
    if (DBLookupComboBox2->currentText().isEmpty())
        sumaIncasataEB2->setText(totalFactEB->text());
    if (DBLookupComboBox3->currentText().isEmpty())
        sumaIncasataEB3->setText(QStringLiteral("0"));
    if (DBLookupComboBox4->currentText().isEmpty())
        sumaIncasataEB4->setText(QStringLiteral("0"));
    // Paid minus total: positive means paid too much, negative means still owed. Paying 100 of
    // 120.50 gives -20.50.
    const double rest = sumaFacturaServPlata(sumaIncasataEB2) + sumaFacturaServPlata(sumaIncasataEB3) + sumaFacturaServPlata(sumaIncasataEB4) - sumaFacturaServPlata(totalFactEB);
    // The colour is decided on whole hundredths, with the rest cut off: -20.50 becomes -2050 and
    // red, while 0.004 becomes 0 and green.
    const long long centi = static_cast<long long>(std::trunc(rest * 100));
    const QString culoare = centi > 0 ? QStringLiteral("blue") : centi == 0 ? QStringLiteral("green")
                                                                             : QStringLiteral("red");
    restDePlataLL->setStyleSheet(QStringLiteral("color: ") + culoare);
    restDePlataEB->setStyleSheet(QStringLiteral("color: ") + culoare);
    // Written last, because a change of this text starts restDePlataEBChange, which reads the
    // amounts set above.
    restDePlataEB->setText(textNumarFix(rest, 2));
}

void TfacturaServFM::restDePlataEBChange()
{
    if (!estePlataBonFiscal())
        return;
    const double platit = sumaFacturaServPlata(sumaIncasataEB2) + sumaFacturaServPlata(sumaIncasataEB3) + sumaFacturaServPlata(sumaIncasataEB4);
    const double total = sumaFacturaServPlata(totalFactEB);
    // The payment value is the smaller of the two sums, so money given back is not counted. With a
    // total of 120.50, paying 150 records 120.50 and paying 100 records 100.
    valoarePlataEB->setText(total >= platit ? textNumarFix(platit, 2) : textNumarSimplu(total));
}
