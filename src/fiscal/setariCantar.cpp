/*
 * Manages which scale model is set up on which computer, and with what reading parameters. The
 * model picked in the combo is the current row of cantarQ, and cantarDSDataChange passes its id to
 * cmAsociereQ, which fills the grid with that model's settings. New rows come from the panel under
 * the grid and are inserted by BitBtn1Click; an existing row can be deleted but is not edited
 * here. After each write cmAsociereQ is read again so the grid matches the table. The remaining
 * buttons open the scale test, the application settings and the online help.
 */
#include "fiscal/setariCantar.h"

#include "admin/setariDiverse.h"
#include "app/principal.h"
#include "catalog/aspectLista.h"
#include "common/office/officeLookups.h"
#include "common/utility.h"
#include "fiscal/testeazaCantar.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// The page of this window in the online help.
const char *const kAjutor = "https://merivalto.ro/ajutor/setari-cantar";

// Blank text becomes a NULL that still carries the string type, so the column holds no value
// instead of an empty string. With taie set, " ab " is stored as "ab"; without it the blanks are
// kept. Text made only of blanks gives NULL either way.
QVariant textSauNull(const QString &text, bool taie)
{
    return text.trimmed().isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(taie ? text.trimmed() : text);
}

// Turns a field into a whole number or NULL: "" gives NULL, " 12 " gives 12, and "2x" throws
// std::invalid_argument with the text quoted. An empty field is thus a valid "not set", while a
// mistyped one stops the caller.
QVariant intregSauNull(const QString &text)
{
    if (text.trimmed().isEmpty())
        return QVariant(QMetaType(QMetaType::Int));
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    // toInt returns 0 on failure, so the flag is what tells a typed 0 from text that is not a
    // number.
    if (!ok)
        throw std::invalid_argument("'" + text.toStdString() + "' nu este un numar intreg valid");
    return n;
}

// A file picked through the dialog service's modal hook; empty when cancelled.
QString alegeFisierSetariCantar(QWidget *parinte, const QString &filtru)
{
    QFileDialog d(parinte);
    d.setNameFilter(filtru);
    d.setFileMode(QFileDialog::ExistingFile);
    // Uses Qt's own dialog instead of the system's, so what showModal displays is this widget.
    d.setOption(QFileDialog::DontUseNativeDialog);
    // An accepted dialog with no selection counts as cancelled. Callers take the empty string as a
    // sign to leave their fields untouched.
    if (platform::ui::showModal(&d) != QDialog::Accepted || d.selectedFiles().isEmpty())
        return QString();
    return d.selectedFiles().first();
}

} // namespace

TsetariCantarFM *setariCantarFM()
{
    return platform::ui::instance<TsetariCantarFM>();
}

// Derives the response file from the program path by replacing what follows the first dot. For "
// cantar.exe " the trimmed text has its dot at index 6, left(7) keeps "cantar." and the result is
// "cantar.txt".
QString TsetariCantarFM::caleRaspunsDinProgram(const QString &program)
{
    const QString t = program.trimmed();
    const int punct = t.indexOf(QLatin1Char('.'));
    return (punct >= 0 ? t.left(punct + 1) : QString()) + QStringLiteral("txt");
}

// Creates the queries, widgets and connections but reads no data; the queries are opened from
// FormShow. The main form must already exist, because its database connection is used here.
TsetariCantarFM::TsetariCantarFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("setariCantarFM"));
    setWindowTitle(QStringLiteral("Setari cantar"));
    resize(1000, 640);
    platform::Database &db = principalFM()->facturareDB;
    cantarQ = new platform::Query(db, this);
    cantarQ->setSql(QStringLiteral("SELECT * FROM cantar ORDER BY dencantar"));
    cmAsociereQ = new platform::Query(db, this);
    // The left join only adds the model name for the grid, so a settings row is listed even if its
    // model has no row in cantar. The query needs pidcantar, which cantarDSDataChange sets before
    // the first open.
    cmAsociereQ->setSql(QStringLiteral("SELECT *\nFROM cantarsetari  AS cs\nLEFT JOIN cantar AS c ON c.idcantar = "
                                       "cs.idcantar\nWHERE cs.idcantar = :pidcantar\nORDER BY ip, ipname"));

    cantarDBLCB = new platform::ui::LookupCombo(this);
    cantarDBLCB->setDataset(cantarQ, QStringLiteral("idcantar"), QStringLiteral("dencantar"));
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(cmAsociereQ);
    (new ColoaneLista(DBGrid1))
        ->seteaza({{QStringLiteral("ip"), QStringLiteral("IP"), 90},
                   {QStringLiteral("ipname"), QStringLiteral("Computer Name"), 100},
                   {QStringLiteral("dencantar"), QStringLiteral("Model cantar"), 100},
                   {QStringLiteral("com"), QStringLiteral("COM"), 50},
                   {QStringLiteral("separatorzecimal"), QStringLiteral("Separator zecimal"), 60},
                   {QStringLiteral("cantarum"), QStringLiteral("UM cantar"), 50},
                   {QStringLiteral("cantarserial"), QStringLiteral("Cheie driver"), 100},
                   {QStringLiteral("cantarcalefisiercomanda"), QStringLiteral("Cale fisier driver cantar"), 150},
                   {QStringLiteral("cantarcalefisierraspuns"), QStringLiteral("Cale fisier raspuns"), 150},
                   {QStringLiteral("cantardirect"), QStringLiteral("Cantar conectat directe"), 60},
                   {QStringLiteral("liniecantitate"), QStringLiteral("Cantitate pe linia"), 60},
                   {QStringLiteral("caractereum"), QStringLiteral("Lungime UM"), 60},
                   {QStringLiteral("rezidentmode"), QStringLiteral("Citire automata"), 60}});
    // Marks the rows of directly connected scales with red text on a pale background. The column
    // is looked up by name on each call, and a negative index, when the field is not there, leaves
    // the row in its normal style. A NULL does not equal "1", so it is not marked either.
    DBGrid1->setItemDelegate(new StilRanduri(
        [this](int rand, int, QStyleOptionViewItem &o) {
            const int c = cmAsociereQ->fieldIndex(QStringLiteral("cantardirect"));
            if (c >= 0 && cmAsociereQ->fieldAt(rand, c).asString() == QLatin1String("1")) {
                o.backgroundBrush = QColor(0xFF, 0xFB, 0xF0);
                o.palette.setColor(QPalette::Text, Qt::red);
            }
        },
        DBGrid1));
    // This policy makes the grid emit customContextMenuRequested on a right click; without it the
    // menu connected further down would not open.
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(this);
    asociazaNou1 = PopupMenu1->addAction(QStringLiteral("Asociere noua"));
    testeaza1 = PopupMenu1->addAction(QStringLiteral("Testeaza setari cantar conectat direct"));
    PopupMenu1->addSeparator();
    Stergeasociere1 = PopupMenu1->addAction(QStringLiteral("Sterge asociere"));

    asociazaPanel = new QGroupBox(
        QStringLiteral("Se vor eta corespunzator valorile pentru driver cantar sau modul de citire direct din cantar "),
        this);
    // Hidden until "Asociere noua" is chosen and hidden again after a successful insert, so the
    // grid has the space the rest of the time.
    asociazaPanel->hide();
    ipEB = new QLineEdit(QStringLiteral("127.0.0.1"), this);
    computerNameEB = new QLineEdit(this);
    computerNameEB->setPlaceholderText(QStringLiteral("(optional)"));
    comCB = new QComboBox(this);
    // The blank entry comes first and is therefore selected at the start, meaning no port. It also
    // makes the index match the number: index 1 is COM1 and index 29 is COM29, followed by a
    // second blank at 30.
    comCB->addItem(QString());
    for (int i = 1; i <= 29; ++i)
        comCB->addItem(QStringLiteral("COM%1").arg(i));
    comCB->addItem(QString());
    cantarserialEB = new QLineEdit(this);
    cantarserialEB->setMaxLength(100);
    cantarserialEB->setPlaceholderText(QStringLiteral("cheia primita de la producatorul cantarului"));
    cantarumEB = new QLineEdit(QStringLiteral("1"), this);
    cantarumEB->setMaxLength(3);
    separatorzecimalEB = new QLineEdit(QStringLiteral("."), this);
    separatorzecimalEB->setMaxLength(1);
    cantarcalefisiercomandaEB = new QLineEdit(this);
    Button1 = new QPushButton(QStringLiteral("..."), this);
    cantarcalefisierraspunsEB = new QLineEdit(this);
    Button2 = new QPushButton(QStringLiteral("..."), this);
    cantarCoenectatDirectCB = new QCheckBox(QStringLiteral("Cantar conectat direct"), this);
    linieCantitateEB = new QLineEdit(QStringLiteral("2"), this);
    // Limits the input to two characters but not to digits, so something like "a1" can still be
    // typed. It is intregSauNull that rejects it when the row is saved.
    linieCantitateEB->setMaxLength(2);
    lungimeCaractereUMEB = new QLineEdit(QStringLiteral("2"), this);
    lungimeCaractereUMEB->setMaxLength(2);
    rezidentCB = new QCheckBox(QStringLiteral("Citirea se face automat"), this);
    BitBtn1 = new QPushButton(QStringLiteral("Asociaza"), this);
    BitBtn2 = new QPushButton(QStringLiteral("Testeaza setari cantar conectat direct"), this);
    BitBtn3 = new QPushButton(QStringLiteral("Testeaza setari cantar conectat direct"), this);
    mesajSetariDiverse142LL = new QLabel(QStringLiteral("Activati optiunea 142 din Configurare APLICATIE"), this);
    mesajSetariDiverse142LL->setStyleSheet(QStringLiteral("color: red"));
    mesajSetariDiverse142LL->setCursor(Qt::PointingHandCursor);
    Image2 = new QPushButton(QStringLiteral("Configurare"), this);
    Image2->setToolTip(QStringLiteral("Modificare setari curente -> Configurare APLICATIE"));
    Image3 = new QPushButton(QStringLiteral("?"), this);
    Image3->setToolTip(QStringLiteral("HELP online"));
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);

    auto *campuri = new QFormLayout(asociazaPanel);
    auto *ip = new QHBoxLayout;
    ip->addWidget(ipEB);
    ip->addWidget(new QLabel(QStringLiteral("(IP = 127.0.0.1 - > setarile sunt identice la toate casele de marcat)"),
                             this));
    campuri->addRow(QStringLiteral("IP"), ip);
    campuri->addRow(QStringLiteral("Computer name"), computerNameEB);
    campuri->addRow(QStringLiteral("Cantarul este conectat la"), comCB);
    campuri->addRow(QStringLiteral("Cheie activare driver"), cantarserialEB);
    campuri->addRow(QStringLiteral("UM"), cantarumEB);
    campuri->addRow(QStringLiteral("Separator zecimale"), separatorzecimalEB);
    auto *program = new QHBoxLayout;
    program->addWidget(cantarcalefisiercomandaEB);
    program->addWidget(Button1);
    campuri->addRow(QStringLiteral("Cale driver cantar"), program);
    auto *raspuns = new QHBoxLayout;
    raspuns->addWidget(cantarcalefisierraspunsEB);
    raspuns->addWidget(Button2);
    campuri->addRow(QStringLiteral("Cale fisier raspuns"), raspuns);
    auto *direct = new QGroupBox(QStringLiteral("Se completeaza cand datele sunt citite direct din cantar"), this);
    auto *directL = new QFormLayout(direct);
    directL->addRow(cantarCoenectatDirectCB);
    directL->addRow(QStringLiteral("Cantitate este pe linia"), linieCantitateEB);
    directL->addRow(QStringLiteral("Lungime caractere UM"), lungimeCaractereUMEB);
    directL->addRow(rezidentCB);
    directL->addRow(BitBtn2);
    campuri->addRow(direct);
    campuri->addRow(BitBtn1);

    auto *sus = new QHBoxLayout;
    sus->addWidget(new QLabel(QStringLiteral("Model cantar"), this));
    sus->addWidget(cantarDBLCB, 1);
    sus->addWidget(BitBtn3);
    sus->addWidget(Image2);
    sus->addWidget(Image3);
    auto *jos = new QHBoxLayout;
    jos->addWidget(mesajSetariDiverse142LL);
    jos->addStretch();
    jos->addWidget(iesireBB);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(sus);
    layout->addWidget(new QLabel(QStringLiteral("(click dreapta pentru optiuni)"), this));
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(asociazaPanel);
    layout->addLayout(jos);

    // QComboBox emits activated only for a choice made by the user, not when code sets the value.
    // That is why FormShow calls cantarDSDataChange itself after it selects the first model.
    connect(cantarDBLCB, &QComboBox::activated, this, [this] {
        // Must come before cantarDSDataChange, which reads the id from the current row of cantarQ
        // and not from the combo. In the other order the grid would show the settings of the
        // previously selected model.
        cantarQ->locate(QStringLiteral("idcantar"), cantarDBLCB->keyValue());
        cantarDSDataChange();
    });
    // The position arrives in the grid's own coordinates, while popup() expects screen
    // coordinates.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    // Only shows the panel. The fields keep what was last typed, which lets a similar association
    // be added for another computer by changing just the IP or the name.
    connect(asociazaNou1, &QAction::triggered, this, [this] { asociazaPanel->show(); });
    connect(testeaza1, &QAction::triggered, this, [this] { testeazaClick(); });
    connect(Stergeasociere1, &QAction::triggered, this, [this] { Stergeasociere1Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { testeazaClick(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { testeazaClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Image2, &QPushButton::clicked, this, [this] { Image2Click(); });
    connect(Image3, &QPushButton::clicked, this, [this] { Image3Click(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
    // Makes the red label act like the Image2 button, so a click on the message opens the option
    // it asks for.
    laMouseEliberat(mesajSetariDiverse142LL, [this] { Image2Click(); });
}

TsetariCantarFM::~TsetariCantarFM() = default;

// Brings the combo, cantarQ and the grid to the same starting model each time the form is shown.
// The steps depend on one another: the models are opened, the combo is reloaded from them, the
// first one is selected, and only then are its settings read.
void TsetariCantarFM::FormShow()
{
    // The reminder appears only while option 142 is 0. The value is read at this point, so a
    // change made later from this window shows up the next time the form is shown.
    mesajSetariDiverse142LL->setVisible(principalFM()->optiune142 == 0);
    cantarQ->open();
    cantarDBLCB->reload();
    // With no models at all there is no row to take an id from, so the selection is skipped.
    // cantarDSDataChange still runs and handles that case.
    if (!cantarQ->isEmpty()) {
        cantarQ->first();
        cantarDBLCB->setKeyValue(cantarQ->field(QStringLiteral("idcantar")).asString());
    }
    cantarDSDataChange();
}

// Closes the list of models only. cmAsociereQ stays open, which is one reason cantarDSDataChange
// has to deal with a query that is already active.
void TsetariCantarFM::FormClose(platform::ui::CloseAction &)
{
    cantarQ->close();
}

void TsetariCantarFM::cantarDSDataChange()
{
    // Uses -1 as the id when cantarQ is closed or empty, so no field is read from a row that does
    // not exist. Otherwise the grid follows the current model.
    cmAsociereQ->setParam(QStringLiteral("pidcantar"), cantarQ->isActive() && !cantarQ->isEmpty()
                                                           ? cantarQ->field(QStringLiteral("idcantar")).asInteger()
                                                           : -1);
    // The parameter is set before either branch. The first call opens the query, and later ones
    // read it again with the new id.
    if (cmAsociereQ->isActive())
        office::reimprospateazaSetDate(cmAsociereQ);
    else
        cmAsociereQ->open();
}

// Saves the panel as a new row for the selected model. A missing IP gives a warning and an invalid
// number throws; in both cases nothing is inserted and the panel stays open with its values for
// correction.
void TsetariCantarFM::BitBtn1Click()
{
    if (ipEB->text().trimmed().isEmpty()) {
        platform::ui::DialogRequest r;
        r.caption = QStringLiteral("Atentionare");
        r.text = QStringLiteral("Atentie! Nu ati setat IP-ul calculatorului!.");
        r.icon = platform::ui::Icon::Warning;
        platform::ui::ask(r);
        ipEB->setFocus();
        return;
    }
    // Converted before anything is written.
    const QVariant linie = intregSauNull(linieCantitateEB->text());
    const QVariant caractere = intregSauNull(lungimeCaractereUMEB->text());
    // A NULL with the integer type, used for the two check boxes when they are not ticked. The
    // columns then hold either 1 or NULL and not 0, and the grid's row colouring relies on that 1.
    const QVariant nulIntreg(QMetaType(QMetaType::Int));
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral(
        "INSERT INTO cantarsetari (ip, ipname, idcantar, com, cantarserial, cantarum,   separatorzecimal, "
        "cantarcalefisiercomanda, cantarcalefisierraspuns,   cantardirect, liniecantitate, caractereum, "
        "rezidentmode)    VALUES (:pip, :pipname, :pidcantar, :pcom, :pcantarserial, :pcantarum, "
        ":pseparatorzecimal, :pcantarcalefisiercomanda, :pcantarcalefisierraspuns, \t :pcantardirect, "
        ":pliniecantitate, :pcaractereum, :prezidentmode) "));
    q.setParam(QStringLiteral("pip"), ipEB->text().trimmed());
    q.setParam(QStringLiteral("pipname"), computerNameEB->text().trimmed());
    q.setParam(QStringLiteral("pidcantar"), cantarDBLCB->keyValue().toInt());
    // Stored as shown, so the blank choice is saved as an empty string and not as NULL, unlike the
    // driver key and the two file paths.
    q.setParam(QStringLiteral("pcom"), comCB->currentText());
    q.setParam(QStringLiteral("pcantarserial"), textSauNull(cantarserialEB->text(), true));
    q.setParam(QStringLiteral("pcantarum"), cantarumEB->text().trimmed());
    q.setParam(QStringLiteral("pseparatorzecimal"), separatorzecimalEB->text());
    // Paths are stored exactly as entered, outer blanks included, while the driver key above is
    // trimmed. A path made only of blanks still becomes NULL.
    q.setParam(QStringLiteral("pcantarcalefisiercomanda"), textSauNull(cantarcalefisiercomandaEB->text(), false));
    q.setParam(QStringLiteral("pcantarcalefisierraspuns"), textSauNull(cantarcalefisierraspunsEB->text(), false));
    q.setParam(QStringLiteral("pcantardirect"), cantarCoenectatDirectCB->isChecked() ? QVariant(1) : nulIntreg);
    q.setParam(QStringLiteral("pliniecantitate"), linie);
    q.setParam(QStringLiteral("pcaractereum"), caractere);
    q.setParam(QStringLiteral("prezidentmode"), rezidentCB->isChecked() ? QVariant(1) : nulIntreg);
    q.exec();
    // Runs after the insert so the new row is in the grid before the panel closes. If exec()
    // throws, neither step is reached and the typed values stay on screen.
    office::reimprospateazaSetDate(cmAsociereQ);
    asociazaPanel->hide();
}

// Deletes the association on the grid's current row. The guard covers a model with no settings,
// where there is no current row to take an id from.
void TsetariCantarFM::Stergeasociere1Click()
{
    if (!cmAsociereQ->isActive() || cmAsociereQ->isEmpty())
        return;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("DELETE FROM cantarsetari\nWHERE idcantarsetari = :pidcantarsetari"));
    // Deletes by the row's own id and not by model or IP, so other associations of the same model
    // or computer are kept.
    q.setParam(QStringLiteral("pidcantarsetari"), cmAsociereQ->field(QStringLiteral("idcantarsetari")).asInteger());
    q.exec();
    office::reimprospateazaSetDate(cmAsociereQ);
}

// Choosing the program also fills in the response file, replacing anything typed there before. A
// response file with another name must therefore be set afterwards, by hand or with Button2Click.
// Cancelling changes neither field, and the focus moves to the program path either way.
void TsetariCantarFM::Button1Click()
{
    const QString program = alegeFisierSetariCantar(this, QStringLiteral("exe (*.exe);;all files (*.*)"));
    if (!program.isEmpty()) {
        cantarcalefisiercomandaEB->setText(program);
        cantarcalefisierraspunsEB->setText(caleRaspunsDinProgram(program));
    }
    cantarcalefisiercomandaEB->setFocus();
}

// Changes only the response file and leaves the program path alone, so the derived name can be
// overridden.
void TsetariCantarFM::Button2Click()
{
    const QString raspuns = alegeFisierSetariCantar(this, QStringLiteral("txt (*.txt);;all files (*.*)"));
    if (!raspuns.isEmpty())
        cantarcalefisierraspunsEB->setText(raspuns);
    cantarcalefisierraspunsEB->setFocus();
}

// Shared by the menu entry and both test buttons. The test window is given none of the values
// typed in this form.
void TsetariCantarFM::testeazaClick()
{
    platform::ui::showModal(testeazaCantarFM());
}

void TsetariCantarFM::Image2Click()
{
    TsetariDiverseFM *optiuni = setariDiverseFM();
    // Filled in before the window is shown, because showModal returns only after the user has
    // closed it. Setting it later would have no effect on what the user sees.
    optiuni->Edit1->setText(QStringLiteral("142"));
    platform::ui::showModal(optiuni);
}

void TsetariCantarFM::Image3Click()
{
    utilityFM()->deschideAdresaWeb(QString::fromLatin1(kAjutor));
}
