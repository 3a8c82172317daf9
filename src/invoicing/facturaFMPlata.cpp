// Payment method, receipt number, due date, the buyer's bank account, the
// unpaid balance and the "Factura corecta" gate of the invoice-from-notes
// window. Nothing here writes to the database.
#include "invoicing/facturaFM.h"

#include "admin/adaugaSerieFactura.h"
#include "admin/alteDate.h"
#include "admin/emiBanca.h"
#include "admin/setariDiverse.h"
#include "app/calendar.h"
#include "app/principal.h"
#include "common/utility.h"
#include "invoicing/alegeContbancar.h"
#include "invoicing/delegat.h"
#include "invoicing/modPlata.h"
#include "platform/ui/eventfilter.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QDate>
#include <QKeyEvent>
#include <QMenu>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

// Connects the window's payment controls to handlers that keep their fields in step. A change of
// payment method goes through schimbaModPlata, which resets the layout with afiseazaCampuriPlata
// and then shows what the method code needs. zileEB does double duty, holding either the days to
// the due date or a receipt number, so the reset clears it and callers fill it afterwards. The
// open lookup queries are shared by the handlers, which locate the chosen row before reading its
// fields. initPlata has to run once per window, since a second call would connect each signal
// twice.
void TfacturaFM::initPlata()
{
    // Qt emits activated for a choice made by the user, not for a key set from code. Methods that
    // set the key themselves therefore repeat the locate and the layout call.
    connect(DBLookupComboBox1, qOverload<int>(&QComboBox::activated), this, [this] {
        modplataQ->locate(QStringLiteral("codmodplata"), DBLookupComboBox1->keyValue());
        // Option 131: VAT on collection follows the method's own flag.
        if (principalFM()->optiune131 != 0 && tvaLaIncasareCB->isVisibleTo(this) && !modplataQ->isEmpty())
            tvaLaIncasareCB->setChecked(modplataQ->field(QStringLiteral("tvalaincasare")).asInteger() == 1);
        schimbaModPlata();
    });
    // clicked ignores setChecked, so the ticks that schimbaModPlata and aplicaTermenPlataFirma set
    // from code do not re-enter here.
    connect(preiaDocIncasareCB, &QCheckBox::clicked, this, [this](bool bifat) {
        if (bifat)
            schimbaModPlata();
        else
            afiseazaCampuriPlata(false);
    });
    connect(tastezRB, &QRadioButton::clicked, this, [this] { tastezRBClick(); });
    connect(autoRB, &QRadioButton::clicked, this, [this] { autoRBClick(); });
    connect(serieChiDBLCB, qOverload<int>(&QComboBox::activated), this, [this] {
        serieChiQ->locate(QStringLiteral("idseriedoc"), serieChiDBLCB->keyValue());
        // With nrajuns at 41 the field shows 42.
        if (!serieChiQ->isEmpty())
            zileEB->setText(QString::number(serieChiQ->field(QStringLiteral("nrajuns")).asInteger() + 1));
    });
    // textChanged also fires for text set from code, so the amount follows the total that
    // schimbaModPlata writes as well as typed edits.
    connect(valChiEB, &QLineEdit::textChanged, this, [this](const QString &t) { valoarePlataEB->setText(t); });
    // textEdited fires for typing only. Days computed from a picked date, or a receipt number set
    // from a series, do not come back through zileEBKeyUp.
    connect(zileEB, &QLineEdit::textEdited, this, [this] { zileEBKeyUp(); });
    // zileEBKeyUp ignores an empty field, so the due date is cleared only on leaving it. The user
    // can delete the number and retype it without losing the date halfway.
    onExit(zileEB, [this] {
        if (zileEB->text().trimmed().isEmpty())
            dataScadentaEB->clear();
    });
    connect(dataEB, &QLineEdit::textChanged, this, [this](const QString &t) { dataDocPlataEB->setText(t); });
    connect(ok2CB, &QCheckBox::clicked, this, [this] { ok2CBClick(); });
    connect(maiMulteCB, &QCheckBox::clicked, this, [this] { maiMulteCBClick(); });
    connect(tiparesteSoldCB, &QCheckBox::clicked, this, [this] { afiseazaSoldNeincasat(); });
    connect(altCodibanBB, &QPushButton::clicked, this, [this] { altCodibanBBClick(); });
    connect(transportLCB, qOverload<int>(&QComboBox::activated), this, [this] { nrTranspEB->clear(); });
    connect(modPlBB, &QPushButton::clicked, this, [this] { modPlBBClick(); });
    connect(delegBB, &QPushButton::clicked, this, [this] { delegBBClick(); });
    // toggled, unlike clicked, also reports changes made from code, so the bold font stays right
    // when option 131 sets the box.
    connect(tvaLaIncasareCB, &QCheckBox::toggled, this, [this](bool bifat) {
        QFont font = tvaLaIncasareCB->font();
        font.setBold(bifat);
        tvaLaIncasareCB->setFont(font);
    });

    // The issuer's account: its bank beside it, and a menu of the windows
    // that change what is printed with it.
    connect(emiContBancaDBLCB, qOverload<int>(&QComboBox::activated), this, [this] {
        emiContBancaQ->locate(QStringLiteral("idemicontbanca"), emiContBancaDBLCB->keyValue());
        emiBancaLL->setText(emiContBancaQ->isEmpty() ? QString()
                                                     : emiContBancaQ->field(QStringLiteral("denbanca")).asString());
    });
    PopupMenuEmiBanca = new QMenu(this);
    connect(PopupMenuEmiBanca->addAction(
                QStringLiteral("Adauga cont bancar/Schimba conturile afisate pentru firma emitenta")),
            &QAction::triggered, this, [this] { AdaugaunnoucontbancarpentrufirmaemitentaFClick(); });
    connect(PopupMenuEmiBanca->addAction(QStringLiteral("Tipareste pe documente alte informatii")), &QAction::triggered,
            this, [] { platform::ui::showModal(alteDateFM()); });
    connect(PopupMenuEmiBanca->addAction(QStringLiteral("Setari diverse")), &QAction::triggered, this,
            [] { platform::ui::showModal(setariDiverseFM()); });
    // Without this policy Qt does not emit customContextMenuRequested, and the menu would not
    // open.
    emiContBancaDBLCB->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(emiContBancaDBLCB, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenuEmiBanca->popup(emiContBancaDBLCB->mapToGlobal(p)); });

    // Dates picked from the calendar: a click or any key opens it.
    leagaCalendar(dataLivrareEB, [this] { oraLivrareME->setFocus(); });
    leagaCalendar(dataDocPlataEB, [this] { valoarePlataEB->setFocus(); });
    // The reverse of zileEBKeyUp: here the date is chosen and the number of days is worked out
    // from it and the invoice date.
    leagaCalendar(dataScadentaEB, [this] {
        zileEB->setText(
            QString::number(utilityFM()->calculeazaZileIntreDate(dataScadentaEB->text(), dataEB->text())));
    });
    connect(dataLivEB, &QLineEdit::textChanged, this, [this] { dataLivEBChange(); });
    // Unticking the box refreshes the delivery time at once, without waiting for the next date
    // change.
    connect(nuModificaOraCB, &QCheckBox::clicked, this, [this](bool bifat) {
        if (!bifat)
            dataLivEBChange();
    });
}

// The filter sees the event before the field does. Returning false lets the field handle it too,
// returning true swallows it. dupaAlegere runs after each calendar call, whichever way that window
// was closed.
void TfacturaFM::leagaCalendar(QLineEdit *camp, std::function<void()> dupaAlegere)
{
    camp->installEventFilter(new platform::ui::EventFilter(camp, [this, camp, dupaAlegere](QObject *, QEvent *e) {
        if (e->type() != QEvent::MouseButtonRelease && e->type() != QEvent::KeyPress)
            return false;
        if (e->type() == QEvent::KeyPress) {
            // Tab and Backtab pass through, otherwise the keyboard could not move past the field
            // without opening the calendar.
            const int tasta = static_cast<QKeyEvent *>(e)->key();
            if (tasta == Qt::Key_Tab || tasta == Qt::Key_Backtab)
                return false;
        }
        platform::ui::showModal(calendarFM());
        // The text must be set before dupaAlegere runs, because the due date callback reads it
        // back from the field.
        camp->setText(calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy")));
        dupaAlegere();
        return e->type() == QEvent::KeyPress; // the key itself is dropped
    }));
}

// Copies the delivery date, and takes the time from the server unless nuModificaOraCB protects the
// one already entered.
void TfacturaFM::dataLivEBChange()
{
    dataLivrareEB->setText(dataLivEB->text());
    if (!nuModificaOraCB->isChecked())
        oraLivrareME->setText(utilityFM()->citesteOraServer());
}

void TfacturaFM::modPlBBClick()
{
    platform::ui::showModal(modPlataFM());
    // The method window may have changed the list, so the query is reopened before the combo box
    // reloads from it.
    modplataQ->close();
    modplataQ->open();
    DBLookupComboBox1->reload();
    // Zero means no new method came back from the window, and the current choice and layout stay
    // as they are.
    if (modPlataFM()->codModPlataNou == 0)
        return;
    DBLookupComboBox1->setKeyValue(QString::number(modPlataFM()->codModPlataNou));
    modplataQ->locate(QStringLiteral("codmodplata"), DBLookupComboBox1->keyValue());
    afiseazaCampuriPlata(true);
}

void TfacturaFM::delegBBClick()
{
    // The picker empties its name and card when it opens: closing it without
    // a choice empties them here too.
    alegeDelegat(idfirmaxEB->text().trimmed().isEmpty() ? QString() : QString::number(citesteIdFirma()),
                 {numeDelegEB, prenDelegEB, serieBuletinEB, nrBuletinEB, nrTranspEB, transportLCB});
}

void TfacturaFM::altCodibanBBClick()
{
    if (ListView3->itemCount() == 0) {
        platform::ui::ask({QString(), QStringLiteral("Nu exista avize in lista. "), platform::ui::Icon::Warning,
                           platform::ui::Ok, platform::ui::Ok});
        return;
    }
    // The firm must be known before its accounts can be offered, either from the ticked notes or
    // from idfirmaxEB.
    if (citesteValutaAvizBifat().isEmpty() && idfirmaxEB->text().trimmed().isEmpty()) {
        platform::ui::ask({QString(), QStringLiteral("Bifati avizele (pentru a afla firma). "),
                           platform::ui::Icon::Warning, platform::ui::Ok, platform::ui::Ok});
        return;
    }
    TalegeContbancarFM *alege = alegeContbancarFM();
    alege->idFirma = citesteIdFirma();
    platform::ui::showModal(alege);
    bancaLL->setText(alege->denBanca);
    contbancarLL->setText(alege->nrCont);
    // A zero id is stored as empty text, so a blank label means that no bank or account is chosen.
    idbancaLL->setText(alege->idBanca == 0 ? QString() : QString::number(alege->idBanca));
    idcontbancaLL->setText(alege->idContBanca == 0 ? QString() : QString::number(alege->idContBanca));
}

void TfacturaFM::AdaugaunnoucontbancarpentrufirmaemitentaFClick()
{
    deschideConturiEmitent();
    emiContBancaDBLCB->reload();
    // alegePrimulContEmitent reads the current row without checking for one, so an empty list has
    // to be caught here.
    if (emiContBancaQ->isEmpty()) {
        emiBancaLL->clear();
        return;
    }
    alegePrimulContEmitent();
}

// Shows the accounts window with iesBB as its exit in place of iesireBB and continuaBB, then
// reopens the query so that changes made there are seen. Callers still have to reload the combo
// box.
void TfacturaFM::deschideConturiEmitent()
{
    TemiBancaFM *conturi = emiBancaFM();
    conturi->iesireBB->setVisible(false);
    conturi->continuaBB->setVisible(false);
    conturi->iesBB->setVisible(true);
    platform::ui::showModal(conturi);
    emiContBancaQ->close();
    emiContBancaQ->open();
}

// Needs emiContBancaQ open and holding at least one row.
void TfacturaFM::alegePrimulContEmitent()
{
    emiContBancaQ->first();
    emiContBancaDBLCB->setKeyValue(emiContBancaQ->field(QStringLiteral("idemicontbanca")).asExactText());
    emiBancaLL->setText(emiContBancaQ->field(QStringLiteral("denbanca")).asString());
}

// Undoes what the receipt modes change, including the read-only state that an automatic number
// puts on zileEB. It empties zileEB, so any value meant to stay must be written after this call.
void TfacturaFM::ascundeControaleChitanta()
{
    zileEB->clear();
    zileEB->setReadOnly(false);
    modPlBB->setVisible(true);
    for (QWidget *w : {static_cast<QWidget *>(tastezRB), static_cast<QWidget *>(autoRB),
                       static_cast<QWidget *>(serieChiDBLCB), static_cast<QWidget *>(valChiLL),
                       static_cast<QWidget *>(valChi2LL), static_cast<QWidget *>(valChiEB)})
        w->setVisible(false);
}

// Lays out the due date fields by preiaDocIncasareCB. Unticked shows them, ticked hides and
// empties them, and ticked with method 6 leaves them alone because schimbaModPlata sets them
// itself. In all three cases the receipt controls are hidden and zileEB ends up empty.
void TfacturaFM::afiseazaCampuriPlata(bool arataPanou)
{
    for (QWidget *w : {static_cast<QWidget *>(valChiLL), static_cast<QWidget *>(valChiEB),
                       static_cast<QWidget *>(valChi2LL)})
        w->setVisible(false);
    const QString m = DBLookupComboBox1->keyValue();
    if (!preiaDocIncasareCB->isChecked()) {
        dataScadentaLL->setVisible(true);
        dataScadentaEB->setVisible(true);
        Label15->setText(QStringLiteral("Scadent nr. zile"));
        Label15->setVisible(true);
        zileEB->setVisible(true);
    } else if (m != QLatin1String("6")) {
        for (QWidget *w : {static_cast<QWidget *>(dataScadentaLL), static_cast<QWidget *>(dataScadentaEB),
                           static_cast<QWidget *>(Label15), static_cast<QWidget *>(zileEB)})
            w->setVisible(false);
        dataScadentaEB->clear();
        zileEB->clear();
    }
    ascundeControaleChitanta();
    panelPlata->setVisible(arataPanou);
}

namespace {

// The receipt series of the year of the server's date, the first one chosen.
void deschideSeriiChitanta(TfacturaFM &f)
{
    utilityFM()->citesteDataServer();
    f.serieChiQ->close();
    // filtruSeriiUtilizator is joined into the SQL text, so it must be empty or a valid
    // continuation of the WHERE clause.
    f.serieChiQ->setSql(QStringLiteral("select idseriedoc, radacinaserie, nrajuns from seriedoc where tipfactura='C' "
                                       "and anul=:pan ") + principalFM()->filtruSeriiUtilizator
                        + QStringLiteral(" ORDER BY ordine, radacinaserie"));
    f.serieChiQ->setParam(QStringLiteral("pan"), utilityFM()->dataServer.date().year());
    f.serieChiQ->open();
    f.serieChiDBLCB->setDataset(f.serieChiQ, QStringLiteral("idseriedoc"), QStringLiteral("radacinaserie"));
    f.serieChiQ->first();
    // With no series for the year the combo box stays without a choice and no number is proposed.
    if (!f.serieChiQ->isEmpty()) {
        f.serieChiDBLCB->setKeyValue(f.serieChiQ->field(QStringLiteral("idseriedoc")).asExactText());
        f.zileEB->setText(QString::number(f.serieChiQ->field(QStringLiteral("nrajuns")).asInteger() + 1));
    }
    f.serieChiDBLCB->setVisible(true);
    f.zileEB->setVisible(true);
    // The number belongs to the chosen series, so it cannot be typed over until tastezRB or a
    // layout reset unlocks it.
    f.zileEB->setReadOnly(true);
    for (QWidget *w : {static_cast<QWidget *>(f.valChiLL), static_cast<QWidget *>(f.valChi2LL),
                       static_cast<QWidget *>(f.valChiEB)})
        w->setVisible(true);
}

} // namespace

// Starts from the plain layout each time, so nothing is left over from the previous method. Method
// 2 turns on the receipt controls and method 6 the due date. Any other method shows panelPlata,
// but only when preiaDocIncasareCB is ticked.
void TfacturaFM::schimbaModPlata()
{
    afiseazaCampuriPlata(false);
    const QString m = DBLookupComboBox1->keyValue();
    if (!preiaDocIncasareCB->isChecked() && m != QLatin1String("2") && m != QLatin1String("6"))
        return;
    if (m == QLatin1String("2")) {
        autoRB->setVisible(!emisaPeTeren);
        autoRB->setEnabled(!emisaPeTeren);
        tastezRB->setVisible(true);
        if (utilityFM()->existaSerieChitantaInAn(dataEB->text())) {
            // Setting these from code does not emit clicked, so autoRBClick does not run and the
            // series are opened by the direct call below.
            preiaDocIncasareCB->setChecked(true);
            autoRB->setChecked(true);
            deschideSeriiChitanta(*this);
        } else {
            // With no series for the year the number is typed by hand. autoRB is enabled so that,
            // where it is visible, clicking it leads to the window for adding a series.
            autoRB->setEnabled(true);
            Label15->setText(QStringLiteral("nr.chitanta"));
            Label15->setVisible(true);
            zileEB->setVisible(true);
            zileEB->setReadOnly(false);
            valChiEB->setVisible(true);
            valChi2LL->setVisible(true);
        }
        // The totals must be refreshed first, because the receipt amount is copied from
        // totalFactLL.
        afiseazaTotaluri();
        valChiEB->setText(totalFactLL->text());
        // Written directly as well, since textChanged stays silent when valChiEB already held the
        // same total.
        valoarePlataEB->setText(totalFactLL->text());
        return;
    }
    if (m == QLatin1String("6")) {
        Label15->setText(QStringLiteral("Scadent nr.zile"));
        Label15->setVisible(true);
        zileEB->clear();
        zileEB->setVisible(true);
        dataScadentaEB->clear();
        dataScadentaLL->setVisible(true);
        dataScadentaEB->setVisible(true);
        ascundeControaleChitanta();
        return;
    }
    afiseazaCampuriPlata(true);
}

// Switches to a hand-typed receipt number: the proposed one is erased and zileEB is unlocked.
void TfacturaFM::tastezRBClick()
{
    serieChiDBLCB->setVisible(false);
    zileEB->clear();
    zileEB->setReadOnly(false);
    zileEB->setVisible(true);
    Label15->setText(QStringLiteral("nr.chitanta"));
    for (QWidget *w : {static_cast<QWidget *>(valChiEB), static_cast<QWidget *>(valChiLL),
                       static_cast<QWidget *>(valChi2LL)})
        w->setVisible(true);
}

void TfacturaFM::autoRBClick()
{
    if (!utilityFM()->existaSerieChitantaInAn(dataEB->text())) {
        platform::ui::ask({QStringLiteral("Atentionare"),
                           QStringLiteral("Nu ati stabilit SERIA si NUMARUL de pornire pentru CHITANTE!\n\nFie incarcati "
                                          "datele necesare in macheta care se va deschide, fie intrati ulterior in "
                                          "meniul 'Administrare->Genereaza serii noi de documente' !\n\n\n"),
                           platform::ui::Icon::None, platform::ui::Ok, platform::ui::Ok});
        // The type has to be preset before the window is shown, so that it opens on receipts.
        adaugaSerieDocumentFM()->tipDocumentInitial = 3;
        platform::ui::showModal(adaugaSerieDocumentFM());
        // If there is still no receipt series, the fields keep their current state.
        if (!adaugaSerieDocumentFM()->existaSerieC)
            return;
    }
    deschideSeriiChitanta(*this);
}

// Empty or non-numeric text leaves the due date as it was, and so does a result that is not a
// valid date.
void TfacturaFM::zileEBKeyUp()
{
    const QString t = zileEB->text().trimmed();
    if (t.isEmpty())
        return;
    bool ok = false;
    const int zile = t.toInt(&ok);
    if (!ok)
        return;
    const QDateTime d = utilityFM()->adaugaZileLaData(zile, dataEB->text());
    if (d.isValid())
        dataScadentaEB->setText(d.date().toString(QStringLiteral("dd.MM.yyyy")));
}

// Applies the payment terms stored for a firm, using the first row that names a method. A number
// of days takes precedence over a fixed day of the month, and with neither above zero only the
// method is set.
void TfacturaFM::aplicaTermenPlataFirma(int idFirma)
{
    if (!modplataQ->isActive())
        return;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT ziletermenplata, zidinluna, codmodplata FROM firmatermenplata WHERE idfirma = "
                            ":pidfirma AND codmodplata IS NOT NULL"));
    q.setParam(QStringLiteral("pidfirma"), idFirma);
    q.open();
    if (q.isEmpty())
        return;
    DBLookupComboBox1->setKeyValue(q.field(QStringLiteral("codmodplata")).asExactText());
    modplataQ->locate(QStringLiteral("codmodplata"), DBLookupComboBox1->keyValue());
    // Unticked first so that the layout call shows the due date fields. That call also empties
    // zileEB, which is why the days are written after it.
    preiaDocIncasareCB->setChecked(false);
    afiseazaCampuriPlata(false);
    const int zile = q.field(QStringLiteral("ziletermenplata")).asInteger();
    const int ziLuna = q.field(QStringLiteral("zidinluna")).asInteger();
    const QDate data = QDate::fromString(dataEB->text().trimmed(), QStringLiteral("dd.MM.yyyy"));
    // An invoice of 15.01.2024 with 30 days falls due on 14.02.2024. If the invoice date cannot be
    // parsed, the days are still shown but no due date is computed.
    if (zile > 0) {
        zileEB->setText(QString::number(zile));
        if (data.isValid())
            dataScadentaEB->setText(data.addDays(zile).toString(QStringLiteral("dd.MM.yyyy")));
    } else if (ziLuna > 0 && data.isValid()) {
        // The fixed day always falls in the month after the invoice. Starting from day 1 also lets
        // the last day of that month be found below.
        const QDate lunaUrmatoare = QDate(data.year(), data.month(), 1).addMonths(1);
        QDate scadenta;
        // Days under 28 exist in every month. An invoice of 20.01.2024 with day 10 falls due on 10
        // February, 21 days later.
        if (ziLuna < 28) {
            scadenta = QDate(lunaUrmatoare.year(), lunaUrmatoare.month(), ziLuna);
            dataScadentaEB->setText(QStringLiteral("%1.%2.%3").arg(scadenta.day()).arg(scadenta.month()).arg(scadenta.year()));
        } else {
            // From 28 up, the last day of the month is used. An invoice of 20.01.2024 gives 1
            // February, then 1 March less one day, so 29.02.2024 and 40 days.
            scadenta = lunaUrmatoare.addMonths(1).addDays(-1);
            dataScadentaEB->setText(scadenta.toString(QStringLiteral("dd.MM.yyyy")));
        }
        zileEB->setText(QString::number(data.daysTo(scadenta)));
    }
}

// Shows the first account not marked closed, in order of bank name. The left join keeps an account
// whose bank row is missing, and a firm without accounts empties all four labels so the previous
// client's data does not linger.
void TfacturaFM::incarcaContBancarClient()
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT b.denbanca, c.nrcont, c.idbanca, c.idcontbanca FROM contbanca c LEFT JOIN banca b "
                            "ON b.idbanca = c.idbanca WHERE c.idfirma = :pidfirma AND c.inchis IS NULL ORDER BY "
                            "b.denbanca"));
    q.setParam(QStringLiteral("pidfirma"), citesteIdFirma());
    q.open();
    const bool are = !q.isEmpty();
    bancaLL->setText(are ? q.field(0).asString() : QString());
    contbancarLL->setText(are ? q.field(1).asString() : QString());
    idbancaLL->setText(are ? q.field(2).asString() : QString());
    idcontbancaLL->setText(are ? q.field(3).asString() : QString());
}

// Clears the memo before the checks, so a missing firm or a hidden panel leaves no balance from an
// earlier firm behind.
void TfacturaFM::afiseazaSoldNeincasat()
{
    Memo3->clear();
    // isVisibleTo tests the panel relative to this window, so it can be true even while the window
    // itself is not yet on screen.
    if (idfirmaxEB->text().trimmed().isEmpty() || !panelTiparesteSold->isVisibleTo(this))
        return;
    Memo3->setPlainText(QStringLiteral("Sold facturi neachitate anterior (soldul nu contine factura curenta) la data ")
                        + dataEB->text() + QStringLiteral(" : ")
                        + utilityFM()->formeazaTextRestDePlata(citesteIdFirma()));
}

void TfacturaFM::maiMulteCBClick()
{
    const bool bifat = maiMulteCB->isChecked();
    niv1RB->setVisible(bifat);
    niv2RB->setVisible(bifat);
    // Qt refuses to uncheck the selected button of an exclusive group, so exclusivity is lifted
    // while both are set. Ticking selects niv1RB, unticking leaves neither selected.
    niv1RB->setAutoExclusive(false);
    niv2RB->setAutoExclusive(false);
    niv1RB->setChecked(bifat);
    niv2RB->setChecked(false);
    niv1RB->setAutoExclusive(true);
    niv2RB->setAutoExclusive(true);
}

// The save button is visible only while the box is ticked. With setting 79 on, ticking it also
// saves at once, without a second click.
void TfacturaFM::ok2CBClick()
{
    salveazaBB->setVisible(ok2CB->isChecked());
    if (ok2CB->isChecked() && utilityFM()->citesteSetare(79))
        salveazaBBClick();
}
