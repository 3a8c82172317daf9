// The payment panel of the goods-received note window: the due date as days
// or as a date, and the payment document taken over with the note, laid out
// by payment method.
#include "stock/prelNir.h"

#include "app/calendar.h"
#include "app/principal.h"
#include "common/utility.h"
#include "invoicing/modPlata.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "stock/prelNirInterne.h"
#include "stock/dataCalendar.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

// Calls a handler when a field is clicked, for widgets such as QLineEdit that have no clicked
// signal. The object is a child of the field, which deletes it, so it can be created with new and
// not stored.
class ClickCamp : public QObject {
public:
    ClickCamp(QWidget *camp, std::function<void()> handler)
        : QObject(camp)
        , m_handler(std::move(handler))
    {
        camp->installEventFilter(this);
    }

protected:
    // Reacts to the release of the left button and returns false, so the field still receives the
    // event and keeps its normal behaviour.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_handler();
        return false;
    }

private:
    std::function<void()> m_handler;
};

QString dataText(const QDate &d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

// Wires the payment panel. The clicked, activated and textEdited signals used here come from the
// user's actions and not from values set by code, so the methods below can fill each other's boxes
// without starting a loop. The price of this is that code which changes the method itself has to
// call aranjeazaPanouPlata.
void TprelNirFM::conecteazaPlata()
{
    connect(preiaDocPlataCB, &QCheckBox::clicked, this, [this] { preiaDocPlataCBClick(); });
    connect(modPlataDBLCB, &QComboBox::activated, this, [this] { aranjeazaPanouPlata(); });
    connect(scadentZileEB, &QLineEdit::textEdited, this, [this] { scadentZileEBKeyUp(); });
    onExit(scadentZileEB, [this] { scadentZileEBExit(); });
    // Lets through digits, comma, minus, Backspace (8) and Enter (13). The comma passes here, but
    // "3,5" is not a whole number, so scadentZileEBKeyUp leaves the due date unchanged for it.
    onKeyPress(scadentZileEB, [](QChar &tasta) {
        if (tasta.isDigit() || tasta == QLatin1Char(',') || tasta == QLatin1Char('-') || tasta == QChar(8)
            || tasta == QChar(13))
            return;
        platform::ui::message(QStringLiteral("Introduceti o cifra!"), QStringLiteral("Atentionare"));
        tasta = QChar();
    });
    new ClickCamp(scadentDataEB, [this] { scadentDataEBClick(); });
    // Any key opens the calendar and is itself discarded, so the due date is not typed by hand and
    // keeps the calendar's format.
    onKeyPress(scadentDataEB, [this](QChar &tasta) {
        tasta = QChar();
        scadentDataEBClick();
    });
    new ClickCamp(dataPlataEB, [this] { dataPlataEBClick(); });
    connect(infoModPlataEB, &QLineEdit::textEdited, this, [this] { infoModPlataEBKeyUp(); });
    onExit(infoModPlataEB, [this] { infoModPlataEBExit(); });
    onExit(valPlatitaEB, [this] { valPlatitaEBExit(); });
}

void TprelNirFM::preiaDocPlataCBClick()
{
    // The panel is shown or hidden first, because aranjeazaPanouPlata derives the visibility of
    // the due-date labels from it.
    Panel8->setVisible(preiaDocPlataCB->isChecked());
    aranjeazaPanouPlata();
}

// The payment fields relabelled and pre-filled for the method chosen.
void TprelNirFM::aranjeazaPanouPlata()
{
    // isVisibleTo tells whether the panel would be shown within the window, so the answer also
    // holds before the window itself is on screen. The due-date labels and the payment panel take
    // turns.
    scadentZileLL->setVisible(!Panel8->isVisibleTo(this));
    scadentDataLL->setVisible(!Panel8->isVisibleTo(this));
    if (!preiaDocPlataCB->isChecked())
        return;
    // The payment number starts as the delivery document's number, except for document type BF,
    // where the box keeps what it had.
    if (tipDocLivDBLCB->keyValue().toUpper() != QLatin1String("BF"))
        infoModPlataEB->setText(nrDocLivEB->text());
    dataPlataEB->setText(dataDocLivEB->text());
    valPlatitaEB->setText(totalEB->text());
    // An empty or non-numeric key turns into 0, which the lines below treat as no method chosen.
    const int cod = modPlataDBLCB->keyValue().toInt();
    QString numar = QStringLiteral("Nr.documentPlata");
    switch (cod) {
    case 1:
        numar = QStringLiteral("Nr.filaCEC");
        break;
    case 2:
        numar = QStringLiteral("Nr.Chitanta");
        break;
    case 3:
        numar = QStringLiteral("Nr.Ordin de plata");
        break;
    case 4:
        numar = QStringLiteral("Nr.Bilet la ordin");
        break;
    case 6:
        numar = QStringLiteral("nr.zile");
        break;
    default:
        break;
    }
    infoModPlataLL->setText(numar);
    dataPlataLL->setText(cod == 6 ? QStringLiteral("La data") : QStringLiteral("din data"));
    // Method 0 shows none of the payment fields. Method 6 shows number and date but no value, as
    // its number box holds days. The other methods, for example 2, show number, date and value.
    const bool arataNumar = cod != 0;
    const bool arataValoare = cod != 0 && cod != 6;
    for (QWidget *w : {static_cast<QWidget *>(infoModPlataEB), static_cast<QWidget *>(infoModPlataLL),
                       static_cast<QWidget *>(dataPlataEB), static_cast<QWidget *>(dataPlataLL)})
        w->setVisible(arataNumar);
    valPlatitaEB->setVisible(arataValoare);
    valPlatitaLL->setVisible(arataValoare);
    // The general filling above has put a document number and a total in these boxes; for a method
    // counted in days they must be emptied again.
    if (cod == 6) {
        infoModPlataEB->clear();
        valPlatitaEB->clear();
    }
    if (cod == 0) {
        dataPlataEB->clear();
        valPlatitaEB->clear();
    }
    if (arataNumar)
        infoModPlataEB->setFocus();
}

// Due days into the due date, from the note's date.
void TprelNirFM::scadentZileEBKeyUp()
{
    if (prelnir::gol(scadentZileEB))
        return;
    // Half-typed text such as a lone minus sign is not a whole number and leaves the date alone.
    // With a note dated 15.01.2024, typing 30 gives 14.02.2024.
    bool intreg = false;
    const int zile = scadentZileEB->text().trimmed().toInt(&intreg);
    if (!intreg)
        return;
    const QDateTime d = utilityFM()->adaugaZileLaData(zile, dataEB->text());
    if (d.isValid())
        scadentDataEB->setText(dataText(d.date()));
}

// The date is cleared on leaving the box and not while typing, so emptying the days in order to
// retype them does not lose the date at once.
void TprelNirFM::scadentZileEBExit()
{
    if (prelnir::gol(scadentZileEB))
        scadentDataEB->clear();
}

// The due date from the picker; the days from the note's date to it.
void TprelNirFM::scadentDataEBClick()
{
    scadentDataEB->setText(dataDinCalendar());
    // The later date goes first and the note's date second, the reverse of the calculation in
    // scadentZileEBKeyUp, so days and date stay in step.
    scadentZileEB->setText(
        QString::number(utilityFM()->calculeazaZileIntreDate(scadentDataEB->text(), dataEB->text())));
}

void TprelNirFM::dataPlataEBClick()
{
    dataPlataEB->setText(dataDinCalendar());
    // Under method 6 the date is a term, so the number box gets the days counted from the delivery
    // document's date. Without that date nothing can be counted, and the focus goes to the box
    // that is missing.
    if (modPlataDBLCB->keyValue() == QLatin1String("6")) {
        if (prelnir::gol(dataDocLivEB)) {
            platform::ui::ask({QStringLiteral("Atentionare"),
                               QStringLiteral("Nu ati completat data documentului de livrare"),
                               platform::ui::Icon::Warning, platform::ui::Ok, platform::ui::Ok});
            dataDocLivEB->setFocus();
            return;
        }
        infoModPlataEB->setText(
            QString::number(utilityFM()->calculeazaZileIntreDate(dataPlataEB->text(), dataDocLivEB->text())));
    }
    // The value box is hidden for method 6, and the focus must not be sent to a hidden field.
    if (valPlatitaEB->isVisibleTo(this))
        valPlatitaEB->setFocus();
}

// Method 6: the days typed give the due date from the document's date.
void TprelNirFM::infoModPlataEBKeyUp()
{
    // For the other methods this box holds a document number, which says nothing about the date.
    if (modPlataDBLCB->keyValue() != QLatin1String("6"))
        return;
    if (prelnir::gol(dataDocLivEB)) {
        platform::ui::ask({QStringLiteral("Atentionare"), QStringLiteral("Nu ati completat data documentului de livrare"),
                           platform::ui::Icon::Warning, platform::ui::Ok, platform::ui::Ok});
        dataDocLivEB->setFocus();
        return;
    }
    bool intreg = false;
    const int zile = infoModPlataEB->text().trimmed().toInt(&intreg);
    if (!intreg)
        return;
    const QDateTime d = utilityFM()->adaugaZileLaData(zile, dataDocLivEB->text());
    if (d.isValid())
        dataPlataEB->setText(dataText(d.date()));
}

void TprelNirFM::infoModPlataEBExit()
{
    if (prelnir::gol(infoModPlataEB))
        infoModPlataEB->clear();
}

void TprelNirFM::valPlatitaEBExit()
{
    // The paid value is rewritten with two decimals when the box is left, after the company's
    // separators are set.
    separatoriFirma();
    valPlatitaEB->setText(utilityFM()->formateazaNumar(valPlatitaEB->text(), 2));
}

// A payment method added in the methods window, selected at once.
void TprelNirFM::Modalitatenoua1Click()
{
    TmodPlataFM *metode = modPlataFM();
    platform::ui::showModal(metode);
    // The query is run again before the combo box reloads; otherwise the method just added would
    // not be in the list when its key is selected. A code of 0 means there is nothing to select.
    modplataQ->close();
    modplataQ->open();
    modPlataDBLCB->reload();
    if (metode->codModPlataNou != 0) {
        modPlataDBLCB->setKeyValue(QString::number(metode->codModPlataNou));
        // Setting the key from code does not emit activated, so the panel has to be laid out by an
        // explicit call.
        aranjeazaPanouPlata();
    }
}
