/*
 * Window that ties a computer, by its IP, to the register connected to it: logical number, program
 * and file paths, serial settings and text lengths, one row per association in cmnumarlogic.
 * Choosing a model reloads the grid, decides which boxes are visible and preloads the panel; the
 * menu then shows the panel and BitBtn1Click stores it. Visibility is part of the data path,
 * because the save reads it to decide which values become NULL. For model 1 the save also writes
 * two program options, whose copies in the main window are read when the panel opens next.
 */
#include "fiscal/cmSetareNumarLogic.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// Shown in the path boxes when the model has no rows yet; ClickInCamp makes a click on the box
// open the file dialog, as the text says.
const QString kClickSelectie = QStringLiteral("click aici pentru selectie");

// A whole number of a box; the conversion message and false when it is not one.
bool intregCmSetareNumarLogic(const QString &text, int &valoare)
{
    // Spaces around the number are accepted, but an empty text, letters or a value beyond the
    // range of int all fail and show the message with the text as typed.
    bool ok = false;
    valoare = text.trimmed().toInt(&ok);
    if (!ok)
        platform::ui::error(QStringLiteral("'") + text + QStringLiteral("' is not a valid integer value"),
                            QStringLiteral("Eroare"));
    return ok;
}

// A length box: NULL when empty or below 1.
bool lungime(QLineEdit *camp, QVariant &valoare)
{
    // Starts as a NULL of type int, so the early return for an empty box already has its result.
    // Thus an empty box and "0" both give NULL, "16" gives 16, and "abc" shows the message and
    // returns false, which is kept apart from the valid NULL.
    valoare = QVariant(QMetaType::fromType<int>());
    if (camp->text().trimmed().isEmpty())
        return true;
    int n = 0;
    if (!intregCmSetareNumarLogic(camp->text(), n))
        return false;
    if (n >= 1)
        valoare = n;
    return true;
}

} // namespace

namespace {

// The file the user picks in a file dialog shown through the modal service; "" when cancelled.
QString alegeFisier(QWidget *parinte, const QString &filtru, const QString &numeInitial)
{
    // The filter text lists its entries separated by ";;": "exe (*.exe);;all files (*)" becomes
    // two filters. Cancelling and an empty selection both return an empty string, which the
    // callers take as nothing chosen.
    QFileDialog d(parinte);
    d.setFileMode(QFileDialog::ExistingFile);
    // Qt's own dialog is a normal widget, which can be run through showModal like the program's
    // other dialogs.
    d.setOption(QFileDialog::DontUseNativeDialog);
    if (!filtru.isEmpty())
        d.setNameFilters(filtru.split(QStringLiteral(";;")));
    if (!numeInitial.isEmpty())
        d.selectFile(numeInitial);
    if (platform::ui::showModal(&d) != QDialog::Accepted || d.selectedFiles().isEmpty())
        return QString();
    return d.selectedFiles().constFirst();
}

// Clicking into a path field presses its "..." button.
class ClickInCamp : public QObject
{
public:
    // The field is the parent, so the filter is destroyed with it and nobody has to keep a
    // pointer. The button is only referred to, not owned.
    ClickInCamp(QWidget *camp, QPushButton *buton)
        : QObject(camp)
        , m_buton(buton)
    {
        camp->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        // The click is queued, so the button's handler, which opens a modal dialog, runs after the
        // mouse press has been dealt with and not inside its event filter.
        if (e->type() == QEvent::MouseButtonPress)
            QMetaObject::invokeMethod(m_buton, &QPushButton::click, Qt::QueuedConnection);
        // The event is not consumed: the field still gets the press and takes the focus as usual.
        return false;
    }

private:
    QPushButton *m_buton;
};

} // namespace

// Builds the grid, the hidden panel and the connections. No rows are read here: the query gets its
// model and is opened in cmModelDSDataChange.
TcmSetareNumarLogicFM::TcmSetareNumarLogicFM(QWidget *parent)
    : FereastraModelCasa(parent)
{
    setObjectName(QStringLiteral("cmSetareNumarLogicFM"));
    setWindowTitle(QStringLiteral("Setare corespondenta casa de marcat / calculator"));
    resize(1000, 640);
    platform::Database &db = principalFM()->facturareDB;

    cmAsociereQ = new platform::Query(db, this);
    m_randuriModel = cmAsociereQ;
    // The extra column x turns the flag residentmode into an X or an empty text, so the grid can
    // show it without code of its own; the ResidentMode column below is bound to x.
    cmAsociereQ->setSql(QStringLiteral("SELECT *, CAST(case when residentmode=1 then 'X' else '' end AS CHAR(254)) AS x "
                                       "FROM cmnumarlogic WHERE idcmmodel = :pidcmmodel ORDER BY ip, ipname"));

    cmModelDBLCB->setObjectName(QStringLiteral("cmModelDBLCB"));
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(cmAsociereQ);
    DBGrid1->setColumns({QStringLiteral("ip"), QStringLiteral("ipname"), QStringLiteral("cmnumarlogic"),
                         QStringLiteral("cmnumarzecimale"), QStringLiteral("cmcalefisiercomanda"),
                         QStringLiteral("cmprintfile"), QStringLiteral("cmanswerfile"), QStringLiteral("cmseriafiscala"),
                         QStringLiteral("cmcom"), QStringLiteral("cmviteza"), QStringLiteral("x"),
                         QStringLiteral("timpraspuns"), QStringLiteral("maxlungimemesajpublicitar"),
                         QStringLiteral("maxlungimeprodus"), QStringLiteral("tvadepartament")},
                        {QStringLiteral("IP"), QStringLiteral("Computer Name"), QStringLiteral("Nr Logic"),
                         QStringLiteral("Nr zecimale"), QStringLiteral("Fisier comanda casa de marcat"),
                         QStringLiteral("Print file"), QStringLiteral("Answer file"), QStringLiteral("SERIA FISCALA"),
                         QStringLiteral("COM"), QStringLiteral("Viteza Transfer"), QStringLiteral("ResidentMode"),
                         QStringLiteral("Timp Raspuns(secunde)"), QStringLiteral("Lungime text liber"),
                         QStringLiteral("Caractere produs"), QStringLiteral("TVA ca departament")});
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(this);
    Adaugamesaj1 = PopupMenu1->addAction(QStringLiteral("Seteaza IP - Computer Name - Numar Logic Casa de Marcat"));
    PopupMenu1->addSeparator();
    Stergemesaj1 = PopupMenu1->addAction(QStringLiteral("Sterge asociere"));

    panelAsociere = new QWidget(this);
    ipEB = new QLineEdit(panelAsociere);
    computerNameEB = new QLineEdit(panelAsociere);
    cmNumarLogicCBX = new QComboBox(panelAsociere);
    // Item n has index n - 1 here, so the logical number is always taken from the text. The port
    // list further down starts with "-", which makes its index equal to the port number instead.
    for (int i = 1; i <= 10; ++i)
        cmNumarLogicCBX->addItem(QString::number(i));
    cmNumarZecimaleCBX = new QComboBox(panelAsociere);
    cmNumarZecimaleCBX->addItems({QStringLiteral("0"), QStringLiteral("2")});
    caleFisierComandaEB = new QLineEdit(panelAsociere);
    Button1 = new QPushButton(QStringLiteral("..."), panelAsociere);
    residentModeCB = new QCheckBox(QStringLiteral("Resident Mode"), panelAsociere);
    printFileEB = new QLineEdit(panelAsociere);
    Button2 = new QPushButton(QStringLiteral("..."), panelAsociere);
    answerFileEB = new QLineEdit(panelAsociere);
    Button3 = new QPushButton(QStringLiteral("..."), panelAsociere);
    maxLungimeMesajPublicitarEB = new QLineEdit(panelAsociere);
    maxLungimeMesajPublicitarEB->setMaxLength(3);
    maxLungimeProdusEB = new QLineEdit(panelAsociere);
    maxLungimeProdusEB->setMaxLength(3);
    for (QLineEdit *e : {maxLungimeMesajPublicitarEB, maxLungimeProdusEB})
        e->setToolTip(QStringLiteral("Se completeaza optional conforme setarilor casei de marcat"));
    tvadepartamentCB = new QCheckBox(QStringLiteral("Utilizez cotele de TVA ca departamente"), panelAsociere);
    setezComunicatiaCB =
        new QCheckBox(QStringLiteral("Setez comunicatia pentru fiecare casa de marcat din retea"), panelAsociere);

    activaRoyalPanel = new QWidget(panelAsociere);
    seriaFiscalaLL = new QLabel(QStringLiteral("Seria fiscala CM"), activaRoyalPanel);
    seriaFiscalaEB = new QLineEdit(activaRoyalPanel);
    comCBX = new QComboBox(activaRoyalPanel);
    // The first item means no port: index 0 is "-", index 1 is COM1 and index 10 is COM10. The
    // save stores this index, and preincarcaPanel rebuilds the item text from it, so the order
    // must not change.
    comCBX->addItem(QStringLiteral("-"));
    for (int i = 1; i <= 10; ++i)
        comCBX->addItem(QStringLiteral("COM%1").arg(i));
    vitezaCBX = new QComboBox(activaRoyalPanel);
    // The leading "-" means that no speed is set; the save turns it into NULL, and the check for
    // model 1 refuses it.
    vitezaCBX->addItems({QStringLiteral("-"), QStringLiteral("2400"), QStringLiteral("4800"), QStringLiteral("9600"),
                         QStringLiteral("14400"), QStringLiteral("19200"), QStringLiteral("28800"),
                         QStringLiteral("38400"), QStringLiteral("57600"), QStringLiteral("115200")});
    auto *lRoyal = new QFormLayout(activaRoyalPanel);
    lRoyal->addRow(seriaFiscalaLL, seriaFiscalaEB);
    lRoyal->addRow(QStringLiteral("Port Comunicatie"), comCBX);
    lRoyal->addRow(QStringLiteral("Viteza Comunicatie"), vitezaCBX);

    Memo1 = new QPlainTextEdit(panelAsociere);
    Memo1->setReadOnly(true);
    Memo1->setPlainText(QStringLiteral("Euro 2000T Alpha 1 /o:18\nEuro 500T Handy 10 /o:18\nEuro 500TX Handy 13 /o:18\n"
                                       "Euro 200TX 30 /o:18\nEuro 100T Handy 26 /o:18\nEuro 2100 23 /o:18\n"
                                       "in loc de /o:18 se poate scrie /o:81 (se testeaza)"));
    Memo1->hide();

    modelDatecsGB = new QGroupBox(QStringLiteral(" Model casa DATECS "), panelAsociere);
    mp55RB = new QRadioButton(QStringLiteral("MP55 (simplu)"), modelDatecsGB);
    dp25RB = new QRadioButton(QStringLiteral("DP25"), modelDatecsGB);
    altModelDatecsRB = new QRadioButton(QStringLiteral("Alt model DATECS"), modelDatecsGB);
    // The three buttons share one group box as parent, so checking one clears the others; the last
    // one is the neutral starting state.
    altModelDatecsRB->setChecked(true);
    auto *lDatecs = new QHBoxLayout(modelDatecsGB);
    lDatecs->addWidget(mp55RB);
    lDatecs->addWidget(dp25RB);
    lDatecs->addWidget(altModelDatecsRB);
    driverACLASGB = new QGroupBox(QStringLiteral(" Driver ACLAS "), panelAsociere);
    versiunea2012RB = new QRadioButton(QStringLiteral("versiunea 2012"), driverACLASGB);
    versiunea2013RB = new QRadioButton(QStringLiteral("versiunea 2013"), driverACLASGB);
    versiunea2012RB->setChecked(true);
    auto *lAclas = new QHBoxLayout(driverACLASGB);
    lAclas->addWidget(versiunea2012RB);
    lAclas->addWidget(versiunea2013RB);
    BitBtn1 = new QPushButton(QStringLiteral("Asociaza"), panelAsociere);
    iesBB = new QPushButton(QStringLiteral("IESIRE"), this);

    // Puts a path box and its "..." button on one line; the stretch goes to the box.
    auto cale = [](QLineEdit *e, QPushButton *b) {
        auto *l = new QHBoxLayout;
        l->addWidget(e, 1);
        l->addWidget(b);
        return l;
    };
    auto *lPanel = new QGridLayout(panelAsociere);
    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("IP"), ipEB);
    f->addRow(QStringLiteral("Computer Name"), computerNameEB);
    f->addRow(QStringLiteral("Numar logic"), cmNumarLogicCBX);
    f->addRow(QStringLiteral("Numar zecimale"), cmNumarZecimaleCBX);
    f->addRow(QStringLiteral("Cale fisier comanda casa de marcat"), cale(caleFisierComandaEB, Button1));
    f->addRow(QString(), residentModeCB);
    f->addRow(QStringLiteral("Cale fisier generare bon fiscal (Print file)"), cale(printFileEB, Button2));
    f->addRow(QStringLiteral("Cale fisier raspuns (Answer file)"), cale(answerFileEB, Button3));
    f->addRow(QStringLiteral("Numar caractere text liber (mesaj)/line"), maxLungimeMesajPublicitarEB);
    f->addRow(QStringLiteral("Numar caractere denumire produs/linie"), maxLungimeProdusEB);
    lPanel->addLayout(f, 0, 0, 4, 1);
    lPanel->addWidget(setezComunicatiaCB, 0, 1);
    lPanel->addWidget(activaRoyalPanel, 1, 1);
    lPanel->addWidget(tvadepartamentCB, 2, 1);
    lPanel->addWidget(modelDatecsGB, 3, 1);
    lPanel->addWidget(driverACLASGB, 4, 1);
    lPanel->addWidget(Memo1, 4, 0);
    lPanel->addWidget(BitBtn1, 5, 1);

    auto *sus = new QFormLayout;
    sus->addRow(QStringLiteral("Model casa de marcat"), cmModelDBLCB);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(sus);
    layout->addWidget(new QLabel(QStringLiteral("Corespondeta intre IP-ul calculatorului si numarul logic setat la casa "
                                                "de marcat conectata"),
                                 this));
    layout->addWidget(new QLabel(QStringLiteral("(click dreapta pentru optiuni)"), this));
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(panelAsociere);
    auto *jos = new QHBoxLayout;
    jos->addStretch();
    jos->addWidget(iesBB);
    layout->addLayout(jos);
    // The panel starts hidden and is shown only from the menu.
    panelAsociere->hide();

    // A move in the grid or a reload hides the panel through the same handler, so an entry left
    // open does not stay beside another row.
    connect(cmAsociereQ, &platform::Query::moved, this, [this] { cmAsociereDSDataChange(); });
    connect(cmAsociereQ, &platform::Query::reopened, this, [this] { cmAsociereDSDataChange(); });
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    connect(Adaugamesaj1, &QAction::triggered, this, [this] { Adaugamesaj1Click(); });
    connect(Stergemesaj1, &QAction::triggered, this, [this] { Stergemesaj1Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(iesBB, &QPushButton::clicked, this, [this] { iesBBClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    // No pointer is kept, because each filter belongs to its field.
    new ClickInCamp(caleFisierComandaEB, Button1);
    new ClickInCamp(printFileEB, Button2);
    new ClickInCamp(answerFileEB, Button3);
    connect(residentModeCB, &QCheckBox::clicked, this, [this] { residentModeCBClick(); });
    connect(setezComunicatiaCB, &QCheckBox::clicked, this, [this] { setezComunicatiaCBClick(); });
    connect(dp25RB, &QRadioButton::clicked, this, [this] { dp25RBClick(); });
    connect(mp55RB, &QRadioButton::clicked, this, [this] { mp55RBClick(); });
    connect(altModelDatecsRB, &QRadioButton::clicked, this, [this] { altModelDatecsRBClick(); });
    // Each path is checked when its box loses the focus, not at save time.
    for (QLineEdit *e : {caleFisierComandaEB, printFileEB, answerFileEB})
        onExit(e, [this, e] { verificaCale(e); });
    // Keys are filtered while typing; lungime still converts and checks the text at save time,
    // which also covers pasted text.
    for (QLineEdit *e : {maxLungimeMesajPublicitarEB, maxLungimeProdusEB})
        onKeyPress(e, [](QChar &k) { utilityFM()->filtreazaTastaNumarIntreg(k); });
    onExit(seriaFiscalaEB, [this] { Memo1->hide(); });
    // Memo1 explains the text expected for model 9 and is visible only while that box has the
    // focus: it is shown here and hidden by the exit handler above. With this window as context
    // the connection ends when the window is destroyed.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *acum) {
        if (acum == seriaFiscalaEB && modelAles() == 9)
            Memo1->show();
    });
}

TcmSetareNumarLogicFM::~TcmSetareNumarLogicFM() = default;

// Adapts the window to the chosen model; it also serves as the reload after a save or a delete.
// The order matters: the list is opened first because preincarcaPanel reads it, and the default
// text for model 9 is set before that call, so a stored value can replace it.
void TcmSetareNumarLogicFM::cmModelDSDataChange()
{
    const int model = modelAles();
    cmAsociereQ->close();
    cmAsociereQ->setParam(QStringLiteral("pidcmmodel"), model);
    cmAsociereQ->open();
    setezComunicatiaCB->setVisible(model == 1);
    // Models 2, 3, 9 and 21 show the serial boxes at once, model 1 only while its communication
    // box is ticked. BitBtn1Click reads this visibility back to decide whether serial number, port
    // and speed are stored.
    activaRoyalPanel->setVisible(model == 2 || model == 3 || model == 9 || model == 21
                                 || (model == 1 && setezComunicatiaCB->isChecked()));
    if (model == 9) {
        seriaFiscalaLL->setText(QStringLiteral("Tip CM"));
        // For model 9 the box holds a type with an option instead of a serial number, so its label
        // changes too. This default survives only when the model has no row yet.
        seriaFiscalaEB->setText(QStringLiteral("1 /o:18"));
    } else {
        seriaFiscalaLL->setText(QStringLiteral("Seria fiscala CM"));
    }
    preincarcaPanel(model);
    // The flag is offered for model 9 only and is ticked in advance there. It follows the model
    // and is not read from the stored row.
    tvadepartamentCB->setVisible(model == 9);
    tvadepartamentCB->setChecked(model == 9);
}

// Fills the panel before it is shown. Model 3 gets its fixed file names whatever is stored;
// another model without rows gets the local address and the click hint; otherwise the first stored
// row is used.
void TcmSetareNumarLogicFM::preincarcaPanel(int model)
{
    if (model == 3) {
        printFileEB->setText(QStringLiteral("DATA_IN.TXT"));
        answerFileEB->setText(QStringLiteral("ERROR.TXT"));
        return;
    }
    if (cmAsociereQ->isEmpty()) {
        ipEB->setText(QStringLiteral("127.0.0.1"));
        computerNameEB->clear();
        caleFisierComandaEB->setText(kClickSelectie);
        printFileEB->setText(kClickSelectie);
        answerFileEB->setText(kClickSelectie);
        return;
    }
    // The panel is loaded from the first row in the order of ip and ipname, whichever row is
    // selected in the grid afterwards.
    cmAsociereQ->first();
    auto camp = [this](const char *c) { return cmAsociereQ->field(QString::fromLatin1(c)).asString(); };
    ipEB->setText(camp("ip"));
    computerNameEB->setText(camp("ipname"));
    // findText returns -1 for a value that is not in the list; qMax turns that into the first
    // item, so the box never ends up without a selection.
    cmNumarLogicCBX->setCurrentIndex(qMax(0, cmNumarLogicCBX->findText(camp("cmnumarlogic"))));
    cmNumarZecimaleCBX->setCurrentIndex(qMax(0, cmNumarZecimaleCBX->findText(camp("cmnumarzecimale"))));
    caleFisierComandaEB->setText(camp("cmcalefisiercomanda"));
    printFileEB->setText(camp("cmprintfile"));
    answerFileEB->setText(camp("cmanswerfile"));
    seriaFiscalaEB->setText(camp("cmseriafiscala"));
    const QString com = camp("cmcom");
    // The port is stored as a number: 3 becomes "COM3" and selects index 3. Empty and 0 both stand
    // for no port and select "-".
    comCBX->setCurrentIndex(com.isEmpty() || com == QLatin1String("0")
                                ? 0
                                : qMax(0, comCBX->findText(QStringLiteral("COM") + com)));
    vitezaCBX->setCurrentIndex(qMax(0, vitezaCBX->findText(camp("cmviteza"))));
}

// Runs on each move and reopening of the list, including those caused by cmModelDSDataChange
// itself.
void TcmSetareNumarLogicFM::cmAsociereDSDataChange()
{
    arataPanel(false);
}

void TcmSetareNumarLogicFM::arataPanel(bool vizibil)
{
    panelAsociere->setVisible(vizibil);
}

// Shows the panel with the choices that fit the model: the DATECS group for model 1, the ACLAS
// driver for model 7. For model 1 the button is restored from the two options kept in the main
// window.
void TcmSetareNumarLogicFM::Adaugamesaj1Click()
{
    const int model = modelAles();
    arataPanel(true);
    modelDatecsGB->setVisible(model == 1);
    driverACLASGB->setVisible(model == 7);
    if (model == 1) {
        // setChecked does not emit clicked, so each handler is called by hand to set the message
        // length that goes with the button. The neutral choice comes first and the options may
        // replace it; if both were 1, DP25 would win because it is applied last.
        altModelDatecsRB->setChecked(true);
        altModelDatecsRBClick();
        if (principalFM()->optiune60 == 1) {
            mp55RB->setChecked(true);
            mp55RBClick();
        }
        if (principalFM()->optiune127 == 1) {
            dp25RB->setChecked(true);
            dp25RBClick();
        }
    }
}

// Deletes the current row by its id; a closed or empty list has nothing to delete.
void TcmSetareNumarLogicFM::Stergemesaj1Click()
{
    if (!cmAsociereQ->isActive() || cmAsociereQ->isEmpty())
        return;
    try {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral("DELETE FROM cmnumarlogic WHERE idcmnumarlogic = :pidcmnumarlogic"));
        q.setParam(QStringLiteral("pidcmnumarlogic"), cmAsociereQ->field(QStringLiteral("idcmnumarlogic")).asInteger());
        q.exec();
    } catch (const platform::DbError &e) {
        platform::ui::error(e.message());
    }
    // A full reload is used instead of a mere refresh, so the panel is also preloaded from a row
    // that still exists.
    cmModelDSDataChange();
}

// Stores the panel as the row of the given IP. It checks the required boxes, converts the numbers,
// collects the values in one map, tries an insert and falls back to an update, then saves the
// options of model 1 and reloads the window.
void TcmSetareNumarLogicFM::BitBtn1Click()
{
    const int model = modelAles();
    if (ipEB->text().trimmed().isEmpty()) {
        platform::ui::warning(QStringLiteral("Atentie! Nu ati setat IP-ul calculatorului!."));
        ipEB->setFocus();
        return;
    }
    // Only model 1 with its communication box ticked makes serial number, port and speed
    // mandatory; index 0 is the "-" item and counts as not chosen. The other models that show
    // these boxes may leave them unset.
    if (model == 1 && setezComunicatiaCB->isChecked()) {
        if (seriaFiscalaEB->text().trimmed().isEmpty()) {
            platform::ui::warning(QStringLiteral("Atentie! Nu ati setat seria fiscala a casei de marcat!."));
            seriaFiscalaEB->setFocus();
            return;
        }
        if (comCBX->currentIndex() <= 0) {
            platform::ui::warning(QStringLiteral("Atentie! Nu ati setat portul de comunicatie la casa de marcat!."));
            comCBX->setFocus();
            return;
        }
        if (vitezaCBX->currentIndex() <= 0) {
            platform::ui::warning(
                QStringLiteral("Atentie! Nu ati setat viteza de comunicatie intre calculator si casa de marcat!."));
            vitezaCBX->setFocus();
            return;
        }
    }
    int numarLogic = 0;
    int zecimale = 0;
    QVariant lungimeMesaj;
    QVariant lungimeProdus;
    // The chain stops at the first box that does not convert, so one message at most is shown and
    // nothing has been written yet.
    if (!intregCmSetareNumarLogic(cmNumarLogicCBX->currentText(), numarLogic) || !intregCmSetareNumarLogic(cmNumarZecimaleCBX->currentText(), zecimale)
        || !lungime(maxLungimeMesajPublicitarEB, lungimeMesaj) || !lungime(maxLungimeProdusEB, lungimeProdus))
        return;
    // Typed NULLs, one for numbers and one for texts, so the parameters keep their type even
    // without a value.
    const QVariant nul(QMetaType::fromType<int>());
    const QVariant nulText(QMetaType::fromType<QString>());
    // isVisibleTo asks whether the boxes would show inside the panel, so the answer depends on the
    // model and the tick and not on the panel itself being on screen. Values of hidden boxes are
    // stored as NULL, even if text from another model is still in them.
    const bool cuSerie = activaRoyalPanel->isVisibleTo(panelAsociere);
    QVariantMap v;
    v[QStringLiteral("pip")] = ipEB->text().trimmed();
    v[QStringLiteral("pipname")] = computerNameEB->text().trimmed();
    v[QStringLiteral("pcmnumarlogic")] = numarLogic;
    v[QStringLiteral("pidcmmodel")] = model;
    v[QStringLiteral("pcmnumarzecimale")] = zecimale;
    v[QStringLiteral("pcmcalefisiercomanda")] = caleFisierComandaEB->text();
    v[QStringLiteral("pcmprintfile")] = printFileEB->text();
    v[QStringLiteral("pcmanswerfile")] = answerFileEB->text();
    v[QStringLiteral("pcmseriafiscala")] = cuSerie ? QVariant(seriaFiscalaEB->text().trimmed()) : nulText;
    // The index is the port number: COM3 is stored as 3, and "-" as 0 while the boxes are visible.
    // The speed differs: its text is stored, such as 9600, and "-" becomes NULL.
    v[QStringLiteral("pcmcom")] = cuSerie ? QVariant(comCBX->currentIndex()) : nul;
    v[QStringLiteral("pcmviteza")] =
        cuSerie && vitezaCBX->currentIndex() > 0 ? QVariant(vitezaCBX->currentText().toInt()) : nul;
    v[QStringLiteral("presidentmode")] = residentModeCB->isChecked() ? QVariant(1) : nul;
    // The driver version belongs to model 7 only; for the others the column is set to NULL, so
    // nothing remains from an earlier choice.
    v[QStringLiteral("ptipdriver")] =
        model == 7 ? QVariant(versiunea2013RB->isChecked() ? QStringLiteral("2013") : QStringLiteral("2012")) : nulText;
    v[QStringLiteral("pmaxlungimemesajpublicitar")] = lungimeMesaj;
    v[QStringLiteral("pmaxlungimeprodus")] = lungimeProdus;
    v[QStringLiteral("ptvadepartament")] =
        tvadepartamentCB->isVisibleTo(panelAsociere) && tvadepartamentCB->isChecked() ? QVariant(1) : nul;

    platform::Database &db = principalFM()->facturareDB;
    // Takes only the names that the statement uses out of the shared map, so the same map serves
    // the insert and the shorter update. An error leaves it as a platform::DbError, which the
    // fallback below relies on.
    auto ruleaza = [&](const QString &sql) {
        platform::Query q(db);
        q.setSql(sql);
        for (const QString &p : q.paramNames())
            q.setParam(p, v.value(p));
        q.exec();
    };
    try {
        ruleaza(QStringLiteral(
            "INSERT INTO cmnumarlogic (ip, ipname, cmnumarlogic, idcmmodel, cmnumarzecimale, cmcalefisiercomanda, "
            "cmprintfile, cmanswerfile, cmseriafiscala, cmcom, cmviteza, residentmode, tipdriver, "
            "maxlungimemesajpublicitar, maxlungimeprodus, tvadepartament) VALUES (:pip, :pipname, :pcmnumarlogic, "
            ":pidcmmodel, :pcmnumarzecimale, :pcmcalefisiercomanda, :pcmprintfile, :pcmanswerfile, :pcmseriafiscala, "
            ":pcmcom, :pcmviteza, :presidentmode, :ptipdriver, :pmaxlungimemesajpublicitar, :pmaxlungimeprodus, "
            ":ptvadepartament)"));
    } catch (const platform::DbError &) {
        // The address has its row already: it takes the new settings and keeps
        // its lengths, VAT-as-department flag and response time.
        try {
            // The row is found by the IP alone and idcmmodel is among the columns set, so saving
            // an address under another model moves its row to that model instead of adding a
            // second one.
            ruleaza(QStringLiteral(
                "UPDATE cmnumarlogic SET ipname = :pipname, cmnumarlogic = :pcmnumarlogic, idcmmodel = :pidcmmodel, "
                "cmnumarzecimale = :pcmnumarzecimale, cmcalefisiercomanda = :pcmcalefisiercomanda, "
                "cmprintfile = :pcmprintfile, cmanswerfile = :pcmanswerfile, cmcom = :pcmcom, "
                "cmseriafiscala = :pcmseriafiscala, cmviteza = :pcmviteza, residentmode = :presidentmode, "
                "tipdriver = :ptipdriver WHERE ip = :pip"));
        } catch (const platform::DbError &e) {
            // Reached only when both statements failed. The code goes on to the reload, which puts
            // the stored values back into the grid.
            platform::ui::warning(QStringLiteral("Actualizare nereusita!\r\n") + e.message());
        }
    }
    // The two program options are touched only for model 1 and only while the group with its
    // buttons is part of the panel.
    if (modelDatecsGB->isVisibleTo(panelAsociere) && model == 1)
        salveazaModelDatecs();
    cmModelDSDataChange();
    arataPanel(false);
    // The main window's query may not exist or may be closed; when it is open it is read again, so
    // it does not keep the settings from before the save.
    if (principalFM()->casaMarcatCurentaQ && principalFM()->casaMarcatCurentaQ->isActive())
        principalFM()->casaMarcatCurentaQ->refresh();
}

// Stores the chosen button as two options of which at most one is 1. Both are reset first and one
// is then set: with DP25 checked, 60 and 127 become 0 and then 127 becomes 1; with the neutral
// button both stay 0.
void TcmSetareNumarLogicFM::salveazaModelDatecs()
{
    try {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral("UPDATE setaridiverse SET valoarecurenta = 0 WHERE idsetaridiverse IN (60, 127)"));
        q.exec();
        if (mp55RB->isChecked() || dp25RB->isChecked()) {
            q.setSql(QStringLiteral("UPDATE setaridiverse SET valoarecurenta = 1 WHERE idsetaridiverse = :pid"));
            q.setParam(QStringLiteral("pid"), mp55RB->isChecked() ? 60 : 127);
            q.exec();
        }
    } catch (const platform::DbError &e) {
        platform::ui::error(e.message());
    }
    // Keeps the copies in the main window in line with the buttons, because Adaugamesaj1Click
    // reads these and not the table.
    principalFM()->optiune60 = mp55RB->isChecked() ? 1 : 0;
    principalFM()->optiune127 = dp25RB->isChecked() ? 1 : 0;
}

void TcmSetareNumarLogicFM::iesBBClick()
{
    close();
}

// Works out the print and answer files from the program path for models 4 and 5; for other models
// it returns false and leaves both arguments untouched. For "C:/casa/vsu.exe" the print file is
// "C:/casa/vsu.bon"; the answer file is "C:/casa/vsu.rep" for model 4 and "C:/casa/vsuerr.log" for
// model 5.
bool TcmSetareNumarLogicFM::fisiereDerivate(int idModel, const QString &program, QString &printFile,
                                            QString &answerFile)
{
    if (idModel != 4 && idModel != 5)
        return false;
    const int punct = program.indexOf(QLatin1Char('.'));
    // The dot is kept in baza, so the extensions added below are written without one.
    const QString baza = punct < 0 ? QString() : program.left(punct + 1);
    printFile = baza + QStringLiteral("bon");
    if (idModel == 4)
        answerFile = baza + QStringLiteral("rep");
    else
        answerFile = QString(program).replace(
            QRegularExpression(QStringLiteral("vsu\\.exe"), QRegularExpression::CaseInsensitiveOption),
            QStringLiteral("vsuerr.log"));
    return true;
}


// The three button handlers only run the dialog and pass the path on; what a path changes is
// decided in the methods below, where an empty path means that the dialog was cancelled.
void TcmSetareNumarLogicFM::Button1Click()
{
    alegeProgram(alegeFisier(this, QStringLiteral("exe (*.exe);;all files (*)"), QStringLiteral("*.exe")));
}

void TcmSetareNumarLogicFM::Button2Click()
{
    alegePrintFile(alegeFisier(this, QString(), QString()));
}

void TcmSetareNumarLogicFM::Button3Click()
{
    alegeAnswerFile(alegeFisier(this, QString(), QString()));
}

// Takes over the chosen program and, for the models that fisiereDerivate knows, overwrites both
// file boxes with the derived names. After a cancel the boxes stay as they were and only the focus
// returns.
void TcmSetareNumarLogicFM::alegeProgram(const QString &cale)
{
    if (!cale.isEmpty()) {
        caleFisierComandaEB->setText(cale);
        QString print;
        QString raspuns;
        if (fisiereDerivate(modelAles(), cale, print, raspuns)) {
            printFileEB->setText(print);
            answerFileEB->setText(raspuns);
        }
    }
    caleFisierComandaEB->setFocus();
}

void TcmSetareNumarLogicFM::alegePrintFile(const QString &cale)
{
    if (!cale.isEmpty()) {
        printFileEB->setText(cale);
        // Models 7 and 8 drop the answer file as soon as a print file is chosen; it can still be
        // picked afterwards with its own button.
        if (modelAles() == 7 || modelAles() == 8)
            answerFileEB->clear();
    }
    printFileEB->setFocus();
}

void TcmSetareNumarLogicFM::alegeAnswerFile(const QString &cale)
{
    if (!cale.isEmpty())
        answerFileEB->setText(cale);
    answerFileEB->setFocus();
}

// Lets a path that does not exist pass if the user confirms it. An empty box is accepted without a
// question; on a "no" the focus goes back to the box and the result is false.
bool TcmSetareNumarLogicFM::verificaCale(QLineEdit *camp)
{
    const QString cale = camp->text().trimmed();
    if (cale.isEmpty() || utilityFM()->verificaExistentaFisier(camp->text()))
        return true;
    if (platform::ui::questionYesNo(
            QStringLiteral("Atentie! Acest fisier nu se gaseste in calea specificata!\r\nEste corect?")))
        return true;
    camp->setFocus();
    return false;
}

// A lone "-" stands for no command file in resident mode. Ticking writes it only into an empty box
// and unticking removes only that mark, so a real path survives both clicks.
void TcmSetareNumarLogicFM::residentModeCBClick()
{
    if (residentModeCB->isChecked() && caleFisierComandaEB->text().trimmed().isEmpty())
        caleFisierComandaEB->setText(QStringLiteral("-"));
    else if (!residentModeCB->isChecked() && caleFisierComandaEB->text() == QLatin1String("-"))
        caleFisierComandaEB->clear();
}

void TcmSetareNumarLogicFM::setezComunicatiaCBClick()
{
    // The test on the model keeps this box from hiding the serial panel of models that always show
    // it.
    if (modelAles() == 1)
        activaRoyalPanel->setVisible(setezComunicatiaCB->isChecked());
}

// DP25 presets a message length of 16, which the save stores with a new row; the other two buttons
// empty the box, which is stored as NULL.
void TcmSetareNumarLogicFM::dp25RBClick()
{
    maxLungimeMesajPublicitarEB->setText(QStringLiteral("16"));
}

void TcmSetareNumarLogicFM::mp55RBClick()
{
    maxLungimeMesajPublicitarEB->clear();
}

void TcmSetareNumarLogicFM::altModelDatecsRBClick()
{
    maxLungimeMesajPublicitarEB->clear();
}

TcmSetareNumarLogicFM *cmSetareNumarLogicFM()
{
    return platform::ui::instance<TcmSetareNumarLogicFM>();
}
