/*
 * Replaces the payment method of an issued invoice, as long as the invoice has no rows in
 * factura_plati. The choice follows one of two paths: a due date, stored on the invoice itself, or
 * a payment document, inserted into plati and then tied to the invoice. Method code 6 takes the
 * due date path even with preiaDocIncasareCB ticked; for the other codes the tick decides.
 * FormShow resets the controls and looks for payments, the handlers show the fields of the current
 * path, and the save checks those fields and writes everything in one transaction.
 */
#include "invoicing/schimbaModPlata.h"
#include "invoicing/modPlata.h"

#include "admin/ajutorFerestre.h"
#include "app/calendar.h"
#include "app/principal.h"
#include "common/utility.h"
#include "invoicing/situatieFacturiEmise.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QAction>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Serves both to write the date boxes and to parse them back, and also to parse dataFactLL. Text
// in another form gives an invalid QDate, and no due date is then computed from it.
const QString formatDataSchimbaModPlata = QStringLiteral("dd.MM.yyyy");
constexpr int codScadenta = 6; // the method paid on a due date

// intre is what separates the two halves of the sentence: the label in the window passes line
// breaks and tabs, the warning at save a single space.
QString textPlatiSpecificate(const QString &intre)
{
    return QStringLiteral("Aceasta factura are plati specificate!\n\nPentru a schimba modalitatea de plata, trebuie "
                          "rezolvata situatia platilor")
        + intre + QStringLiteral("din meniul 'Situatie incasari facturi emise'");
}

void atentionareSchimbaModPlata(const QString &text)
{
    platform::ui::ask({QString(), text, platform::ui::Icon::Warning, platform::ui::Ok, platform::ui::Ok});
}

} // namespace

TschimbaModPlataFM *schimbaModPlataFM()
{
    return platform::ui::instance<TschimbaModPlataFM>();
}

TschimbaModPlataFM::TschimbaModPlataFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("schimbaModPlataFM"));
    setWindowTitle(QStringLiteral("Schimba Modalitatea de Plata"));
    modPlataQ = new platform::Query(principalFM()->facturareDB, this);
    modPlataQ->setSql(QStringLiteral("select * from modplata order by codmodplata"));

    auto *meniu = new QMenuBar(this);
    // nrFactura is read at the moment of the click, so the window opened from here gets the number
    // of the invoice being changed.
    connect(meniu->addAction(QStringLiteral("Situatie incasari facturi emise")), &QAction::triggered, this, [this] {
        TsituatieFacturiEmiseFM *w = situatieFacturiEmiseFM();
        w->Edit1->setText(nrFactura);
        w->modDeschidere = 1;
        platform::ui::showModal(w);
    });

    Label1 = new QLabel(this);
    QFont titlu = Label1->font();
    titlu.setBold(true);
    titlu.setPointSize(titlu.pointSize() + 2);
    Label1->setFont(titlu);
    dataFactLL = new QLabel(this);
    monedaLL = new QLabel(this);
    modPlataLL = new QLabel(this);
    arePlatiLL = new QLabel(this);
    arePlatiLL->setStyleSheet(QStringLiteral("color: #b00000"));

    Panel1 = new QFrame(this);
    Panel1->setFrameShape(QFrame::StyledPanel);
    DBLookupComboBox1 = new platform::ui::LookupCombo(Panel1);
    // The code is the key and the description is the text shown. codAles therefore works from
    // keyValue, while compuneTextModPlata takes the method's name from listText.
    DBLookupComboBox1->setDataset(modPlataQ, QStringLiteral("codmodplata"), QStringLiteral("descmodplata"));
    modPlBB = new QPushButton(QStringLiteral("+"), Panel1);
    modPlBB->setToolTip(QStringLiteral("Adauga o modalite noua de plata"));
    preiaDocIncasareCB = new QCheckBox(QStringLiteral("document"), Panel1);
    Label15 = new QLabel(QStringLiteral("Scadent nr. zile"), Panel1);
    zileEB = new QLineEdit(Panel1);
    zileEB->setMaxLength(5);
    dataScadentaLB = new QLabel(QStringLiteral("Scadent la data"), Panel1);
    dataScadentaEB = new QLineEdit(Panel1);
    dataScadentaEB->setReadOnly(true);
    panelPlata = new QGroupBox(QStringLiteral("Informatii document plata"), Panel1);
    seriaDocPlataEB = new QLineEdit(panelPlata);
    dataDocPlataEB = new QLineEdit(panelPlata);
    dataDocPlataEB->setReadOnly(true);
    valoarePlataEB = new QLineEdit(panelPlata);
    salveazaModificariBB = new QPushButton(QStringLiteral("SALVEAZA Modificarile"), Panel1);
    BitBtn1 = new QPushButton(QStringLiteral("IESIRE"), this);

    auto *gp = new QGridLayout(panelPlata);
    interfata::adaugaRand(gp, 0, QStringLiteral("Seria"), seriaDocPlataEB);
    interfata::adaugaRand(gp, 1, QStringLiteral("Data"), dataDocPlataEB);
    interfata::adaugaRand(gp, 2, QStringLiteral("Valoare"), valoarePlataEB);

    auto *g = new QGridLayout(Panel1);
    g->addWidget(new QLabel(QStringLiteral("Alege alta Modalitate de plata"), Panel1), 0, 0, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Modalitate plata"), Panel1), 1, 0);
    g->addWidget(DBLookupComboBox1, 1, 1);
    g->addWidget(modPlBB, 1, 2);
    auto *preia = new QHBoxLayout;
    preia->addWidget(new QLabel(QStringLiteral("Preia"), Panel1));
    preia->addWidget(preiaDocIncasareCB);
    preia->addWidget(new QLabel(QStringLiteral("plata"), Panel1));
    preia->addStretch(1);
    g->addLayout(preia, 2, 1);
    g->addWidget(Label15, 3, 0);
    g->addWidget(zileEB, 3, 1);
    g->addWidget(dataScadentaLB, 4, 0);
    g->addWidget(dataScadentaEB, 4, 1);
    g->addWidget(panelPlata, 5, 0, 1, 3);
    g->addWidget(salveazaModificariBB, 6, 1);

    auto *antet = new QGridLayout;
    antet->addWidget(Label1, 0, 0, 1, 2);
    antet->addWidget(new QLabel(QStringLiteral("Data facturii:"), this), 1, 0);
    antet->addWidget(dataFactLL, 1, 1);
    antet->addWidget(new QLabel(QStringLiteral("Moneda facturii:"), this), 2, 0);
    antet->addWidget(monedaLL, 2, 1);
    antet->addWidget(modPlataLL, 3, 0, 1, 2);
    auto *l = new QVBoxLayout(this);
    l->setMenuBar(meniu);
    l->addLayout(antet);
    l->addWidget(arePlatiLL);
    l->addWidget(Panel1);
    l->addWidget(BitBtn1, 0, Qt::AlignRight);

    // activated comes from the user's pick and not from setCurrentIndex, so clearing the combo in
    // reinitializeaza does not rearrange the fields.
    connect(DBLookupComboBox1, QOverload<int>::of(&QComboBox::activated), this,
            [this] { DBLookupComboBox1CloseUp(); });
    connect(preiaDocIncasareCB, &QCheckBox::clicked, this, [this] { preiaDocIncasareCBClick(); });
    connect(modPlBB, &QPushButton::clicked, this, [this] { modPlBBClick(); });
    // Judges single keys, not the whole text: "1,5" gets through here and is refused by the toInt
    // check at save. QChar(8) is backspace; a refused key is replaced by a null character.
    onKeyPress(zileEB, [](QChar &tasta) {
        if (tasta.isDigit() || tasta == QChar(8) || tasta == QLatin1Char(',') || tasta == QLatin1Char('-')
            || tasta == QLatin1Char('\r'))
            return;
        platform::ui::warning(QStringLiteral("Introduceti o cifra!"));
        tasta = QChar();
    });
    // textEdited reports typing but not setText, so the day count written by dataScadentaEBClick
    // does not start a second computation of the date.
    connect(zileEB, &QLineEdit::textEdited, this, [this] { zileEBChange(); });
    onExit(zileEB, [this] { zileEBExit(); });
    interfata::laClick(dataScadentaEB, [this] { dataScadentaEBClick(); });
    interfata::laClick(dataDocPlataEB, [this] { dataDocPlataEBClick(); });
    connect(seriaDocPlataEB, &QLineEdit::returnPressed, this, [this] { dataDocPlataEB->setFocus(); });
    // The dot becomes a comma before the key is judged, so typing 12.5 leaves 12,5 in the box.
    onKeyPress(valoarePlataEB, [](QChar &tasta) {
        if (tasta == QLatin1Char('.'))
            tasta = QLatin1Char(',');
        if (tasta.isDigit() || tasta == QChar(8) || tasta == QLatin1Char(',') || tasta == QLatin1Char('-'))
            return;
        platform::ui::message(QStringLiteral("valoarea accepta numai CIFRE !"));
        tasta = QChar();
    });
    connect(salveazaModificariBB, &QPushButton::clicked, this, [this] { salveazaModificariBBClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { close(); });
}

TschimbaModPlataFM::~TschimbaModPlataFM() = default;

// Fields are reset first; arataPlati then decides whether the panel holding them is shown at all.
void TschimbaModPlataFM::FormShow()
{
    reinitializeaza();
    arataPlati();
}

void TschimbaModPlataFM::reinitializeaza()
{
    // The query is run again at each showing, so methods added in the meantime are listed; the
    // combo is reloaded once the new rows are open.
    modPlataQ->close();
    modPlataQ->open();
    DBLookupComboBox1->reload();
    seriaDocPlataEB->clear();
    dataDocPlataEB->clear();
    valoarePlataEB->clear();
    // No method is preselected, and the save refuses to go on until one is picked.
    DBLookupComboBox1->setCurrentIndex(-1);
    Label15->hide();
    zileEB->hide();
    dataScadentaLB->hide();
    dataScadentaEB->hide();
    panelPlata->hide();
    preiaDocIncasareCB->setChecked(false);
}

bool TschimbaModPlataFM::existaPlatiFactura()
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("select idfactura from factura_plati where idfactura = :pidfactura"));
    q.setParam(QStringLiteral("pidfactura"), idFactura);
    q.open();
    return !q.isEmpty();
}

// Panel1 holds the save button as well as the fields, so hiding it leaves the user with the menu
// and the exit button while payments exist.
void TschimbaModPlataFM::arataPlati()
{
    const bool arePlati = existaPlatiFactura();
    arePlatiLL->setText(arePlati ? textPlatiSpecificate(QStringLiteral("\n\n\t\t")) : QString());
    Panel1->setVisible(!arePlati);
}

// toInt gives 0 for an empty key or one that is not a number, which does not match codScadenta.
int TschimbaModPlataFM::codAles() const
{
    return DBLookupComboBox1->keyValue().toInt();
}

// Shows the fields of the current path. Code 6 gets the due date fields, emptied, whether or not
// the box is ticked. Another code gets the payment document group when the box is ticked, and
// otherwise the due date fields with only the day count cleared.
void TschimbaModPlataFM::aranjeazaCampuri()
{
    const bool document = preiaDocIncasareCB->isChecked();
    const int cod = codAles();
    panelPlata->hide();
    for (QWidget *w : {static_cast<QWidget *>(Label15), static_cast<QWidget *>(zileEB), static_cast<QWidget *>(dataScadentaLB),
                       static_cast<QWidget *>(dataScadentaEB)})
        w->setVisible(!document);
    Label15->setText(QStringLiteral("Scadent nr. zile"));
    // A due date from an earlier choice is dropped when the payment document path is taken.
    if (document && cod != codScadenta)
        dataScadentaEB->clear();
    zileEB->clear();
    if (!document && cod != codScadenta)
        return;
    // With the box ticked the loop above has just hidden these fields; code 6 needs a due date, so
    // they are shown again.
    if (cod == codScadenta) {
        Label15->setText(QStringLiteral("Scadent nr.zile"));
        for (QWidget *w : {static_cast<QWidget *>(Label15), static_cast<QWidget *>(zileEB),
                           static_cast<QWidget *>(dataScadentaLB), static_cast<QWidget *>(dataScadentaEB)})
            w->show();
        dataScadentaEB->clear();
        return;
    }
    panelPlata->show();
}

void TschimbaModPlataFM::DBLookupComboBox1CloseUp()
{
    aranjeazaCampuri();
}

void TschimbaModPlataFM::modPlBBClick()
{
    platform::ui::showModal(modPlataFM());
    modPlataQ->close();
    modPlataQ->open();
    DBLookupComboBox1->reload();
    // Read after the window has closed; 0 means there is no new method to select. The combo has
    // been reloaded by then in either case.
    const int nou = modPlataFM()->codModPlataNou;
    if (nou == 0)
        return;
    DBLookupComboBox1->setKeyValue(QString::number(nou));
    modPlataQ->locate(QStringLiteral("codmodplata"), nou);
    if (!preiaDocIncasareCB->isChecked())
        return;
    // With the box ticked, the new method goes straight to the payment document fields, and a day
    // count or due date left from before is emptied.
    panelPlata->show();
    for (QWidget *w : {static_cast<QWidget *>(Label15), static_cast<QWidget *>(zileEB),
                       static_cast<QWidget *>(dataScadentaLB), static_cast<QWidget *>(dataScadentaEB)})
        w->hide();
    zileEB->clear();
    dataScadentaEB->clear();
}

// Ticking leaves the arrangement to aranjeazaCampuri, because the method code matters there.
// Unticking leads to the due date for every method, so the four fields can be shown directly.
void TschimbaModPlataFM::preiaDocIncasareCBClick()
{
    if (preiaDocIncasareCB->isChecked()) {
        aranjeazaCampuri();
        return;
    }
    panelPlata->hide();
    for (QWidget *w : {static_cast<QWidget *>(Label15), static_cast<QWidget *>(zileEB), static_cast<QWidget *>(dataScadentaLB),
                       static_cast<QWidget *>(dataScadentaEB)})
        w->show();
    zileEB->clear();
}

// Due date = invoice date + days: an invoice of 15.01.2024 with 30 days falls due on 14.02.2024. A
// minus sign is accepted, so -5 gives a date before the invoice. An empty or unreadable count
// leaves the date as it was.
void TschimbaModPlataFM::zileEBChange()
{
    const QString text = zileEB->text().trimmed();
    if (text.isEmpty())
        return;
    bool ok = false;
    const int zile = text.toInt(&ok);
    const QDate dataFactura = QDate::fromString(dataFactLL->text().trimmed(), formatDataSchimbaModPlata);
    if (ok && dataFactura.isValid())
        dataScadentaEB->setText(dataFactura.addDays(zile).toString(formatDataSchimbaModPlata));
}

// The date is cleared on leaving the box, not while typing, so it stays in view while the number
// is deleted and typed again.
void TschimbaModPlataFM::zileEBExit()
{
    if (zileEB->text().trimmed().isEmpty())
        dataScadentaEB->clear();
}

// The reverse of zileEBChange: the day count is worked out from the chosen date. An invoice of
// 28.02.2024 due on 01.03.2024 gives 2, as that February has 29 days. If either date is invalid
// the count is 0.
void TschimbaModPlataFM::dataScadentaEBClick()
{
    platform::ui::showModal(calendarFM());
    const QDate scadenta = calendarFM()->citesteData();
    dataScadentaEB->setText(scadenta.toString(formatDataSchimbaModPlata));
    const QDate dataFactura = QDate::fromString(dataFactLL->text().trimmed(), formatDataSchimbaModPlata);
    zileEB->setText(QString::number(dataFactura.isValid() && scadenta.isValid() ? dataFactura.daysTo(scadenta) : 0));
}

void TschimbaModPlataFM::dataDocPlataEBClick()
{
    platform::ui::showModal(calendarFM());
    dataDocPlataEB->setText(calendarFM()->citesteData().toString(formatDataSchimbaModPlata));
    valoarePlataEB->setFocus();
}

// Composes the text stored in cecchitanta, in one of these forms: "Scadent la 30 zile -
// 14.02.2024" for code 6; name, series, date and value as "AB12/14.02.2024/150,00RON" after the
// method's name for a payment document; otherwise the name, followed by "; Scadent la: " and the
// date if there is one. Code 6 is tested first, matching the path the save takes.
QString TschimbaModPlataFM::compuneTextModPlata() const
{
    const QString metoda = DBLookupComboBox1->listText();
    if (codAles() == codScadenta)
        return QStringLiteral("Scadent la ") + zileEB->text() + QStringLiteral(" zile - ") + dataScadentaEB->text();
    if (preiaDocIncasareCB->isChecked())
        return metoda + QLatin1Char(' ') + seriaDocPlataEB->text() + QLatin1Char('/') + dataDocPlataEB->text()
            + QLatin1Char('/') + valoarePlataEB->text() + monedaLL->text();
    if (dataScadentaEB->text().trimmed().isEmpty())
        return metoda;
    return metoda + QStringLiteral("; Scadent la: ") + dataScadentaEB->text();
}

// Inserts the payment document and ties it to the invoice. It opens no transaction of its own: it
// runs inside the caller's, and a DbError passes through to the caller, so the payment and the
// change to the invoice stand or fall together.
void TschimbaModPlataFM::salveazaIncasare(platform::Database &db)
{
    platform::Query q(db);
    q.setSql(QStringLiteral(
        "insert into plati(codmodplata, nrdocplata, datadocplata, valoareplata, codvaluta, observatii, username, "
        "dataprel, computername, idfirma, idoperatiune)     values( :pcodmodplata, :pnrdocplata, :pdatadocplata, "
        ":pvaloareplata, :pcodvaluta, :pobservatii, :pusername, CURRENT_TIMESTAMP, :pcomputername, :pidfirma, 1) "
        "RETURNING idplata"));
    const double valoare = utilityFM()->textInNumar(valoarePlataEB->text());
    q.setParam(QStringLiteral("pcodmodplata"), codAles());
    q.setParam(QStringLiteral("pnrdocplata"), seriaDocPlataEB->text());
    q.setParam(QStringLiteral("pdatadocplata"),
               QDate::fromString(dataDocPlataEB->text().trimmed(), formatDataSchimbaModPlata).toString(Qt::ISODate));
    // Two decimals and a dot, whatever was typed in the box: a value of 150.5 is sent as 150.50.
    q.setParam(QStringLiteral("pvaloareplata"), QString::number(valoare, 'f', 2));
    q.setParam(QStringLiteral("pcodvaluta"), monedaLL->text());
    q.setParam(QStringLiteral("pobservatii"),
               QString(QStringLiteral("Incasare factura ") + nrFactura + QStringLiteral(" din data ") + dataFactLL->text()));
    q.setParam(QStringLiteral("pusername"), principalFM()->numeUtilizator);
    q.setParam(QStringLiteral("pcomputername"), principalFM()->numeCalculator());
    q.setParam(QStringLiteral("pidfirma"), idFirma);
    // Opened like a select because RETURNING makes the insert give back a row; its only field is
    // the id of the new payment, needed for the link to the invoice.
    q.open();
    TutilityFM::adaugaPlataFactura(db, idFactura, q.field(0).asInteger(), valoare);
}

void TschimbaModPlataFM::salveazaModificariBBClick()
{
    // Asked again although FormShow has already checked: payments can be recorded while the window
    // is open, for instance through its own menu.
    if (existaPlatiFactura()) {
        atentionareSchimbaModPlata(textPlatiSpecificate(QStringLiteral(" ")));
        return;
    }
    if (DBLookupComboBox1->listText().trimmed().isEmpty() || DBLookupComboBox1->keyValue().isEmpty()) {
        atentionareSchimbaModPlata(QStringLiteral("Nu a fost aleasa nici o modalitate de plata!"));
        return;
    }
    const int cod = codAles();
    // The same rule as in aranjeazaCampuri; it decides which fields are required, which columns
    // are updated and whether a payment is inserted.
    const bool cuScadenta = cod == codScadenta || !preiaDocIncasareCB->isChecked();
    // The order is part of the logic: entries 0 and 1 belong to the due date, 2 to 4 to the
    // payment document, and the loop below picks its range by these positions.
    const struct
    {
        QLineEdit *caseta;
        const char *mesaj;
    } obligatorii[] = {
        {zileEB, "Completati Nr. zile scadenta"},
        {dataScadentaEB, "Completati Data scadentei"},
        {seriaDocPlataEB, "Completati seria documentului de plata"},
        {dataDocPlataEB, "Completati data documentului de plata"},
        {valoarePlataEB, "Completati valoarea documentului de plata"},
    };
    // Stops at the first empty box, names it and puts the cursor there, so the user is told of one
    // missing field at a time.
    for (int i = cuScadenta ? 0 : 2; i < (cuScadenta ? 2 : 5); ++i) {
        if (obligatorii[i].caseta->text().trimmed().isEmpty()) {
            atentionareSchimbaModPlata(QString::fromLatin1(obligatorii[i].mesaj));
            obligatorii[i].caseta->setFocus();
            return;
        }
    }
    // On the payment document path the day box is empty and the conversion fails, which is why the
    // result counts only with cuScadenta.
    bool zileOk = true;
    const int zile = zileEB->text().trimmed().toInt(&zileOk);
    if (cuScadenta && !zileOk) {
        platform::ui::error(QStringLiteral("'") + zileEB->text() + QStringLiteral("' is not a valid integer value"));
        return;
    }
    const QString textPlata = compuneTextModPlata();
    platform::Database &db = principalFM()->facturareDB;
    // Kept outside the try for the handler: it is true only while salveazaIncasare runs, so the
    // message about the payment document is not shown for a failure of the update or the commit.
    bool incasareRefuzata = false;
    try {
        platform::Transaction t(db);
        platform::Query q(db);
        // The due date columns enter the statement only on their own path; on the other one the
        // invoice keeps the values it already has there.
        q.setSql(QStringLiteral("update factura set ")
                 + (cuScadenta ? QStringLiteral(" scadentzile=:pscadentzile, datascadenta=:pdatascadenta, ") : QString())
                 + QStringLiteral(" cecchitanta=:pcecchitanta, codmodplata=:pcodmodplata   where idfactura=:pidfactura"));
        // These two parameters exist only in the longer statement, so they are set under the same
        // condition that added them.
        if (cuScadenta) {
            q.setParam(QStringLiteral("pscadentzile"), zile);
            q.setParam(QStringLiteral("pdatascadenta"),
                       QDate::fromString(dataScadentaEB->text().trimmed(), formatDataSchimbaModPlata).toString(Qt::ISODate));
        }
        q.setParam(QStringLiteral("pcecchitanta"), textPlata);
        q.setParam(QStringLiteral("pcodmodplata"), cod);
        q.setParam(QStringLiteral("pidfactura"), idFactura);
        q.exec();
        // Runs before the commit, so a refused payment also undoes the new method on the invoice.
        if (!cuScadenta) {
            incasareRefuzata = true;
            salveazaIncasare(db);
            incasareRefuzata = false;
        }
        t.commit();
    } catch (const platform::DbError &) {
        // Rolled back; the message comes after the transaction has ended.
        if (incasareRefuzata)
            platform::ui::error(QStringLiteral("Salvare document plata nereusita"));
        return;
    }
    platform::ui::ask({QString(), QStringLiteral("Modificare realizata."), platform::ui::Icon::Information,
                       platform::ui::Ok, platform::ui::Ok});
    // Reached only after a successful commit; the earlier returns leave the window open with the
    // data still in the boxes.
    close();
}
