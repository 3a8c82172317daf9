/*
 * Lets the operator tie a customer display model, with its port, size, standby time and greeting,
 * to a computer's IP, and lists the ties already stored for the chosen model. The constructor
 * builds the widgets and prepares both queries but opens neither. FormShow loads the models into
 * the combo, and the selected model becomes the parameter of the query behind the grid. Saving and
 * deleting write through short-lived queries of their own and then refresh that grid query, so
 * they rely on FormShow having run first. The test button sends the values on screen to the
 * display without storing them.
 */
#include "fiscal/cmSetariAfisajClient.h"
#include "fiscal/campIntreg.h"

#include "admin/setariDiverse.h"
#include "app/principal.h"
#include "common/utility.h"
#include "common/utilityAfisajClient.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the form in code: queries, widgets, layouts, then signal connections. principalFM() must
// already be usable here, because its facturareDB connection is bound to both member queries.
// Queries and widgets get this form as parent.
TcmSetariAfisajClientFM::TcmSetariAfisajClientFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("cmSetariAfisajClientFM"));
    setWindowTitle(QStringLiteral("Setari afisaj client (customer display)"));
    resize(900, 600);
    platform::Database &db = principalFM()->facturareDB;
    cmModelQ = new platform::Query(db, this);
    cmModelQ->setSql(QStringLiteral("SELECT * FROM cmafisajclient ORDER BY dencmafisajclient"));
    cmAsociereQ = new platform::Query(db, this);
    cmAsociereQ->setSql(QStringLiteral("SELECT *"));
    cmAsociereQ->addSql(QStringLiteral("FROM cmafisajclientsetari  AS cmacs"));
    // The join supplies dencmafisajclient for the grid's model column. Being a LEFT JOIN, it keeps
    // a settings row listed even when its model row is gone, with the name left null.
    cmAsociereQ->addSql(
        QStringLiteral("LEFT JOIN cmafisajclient AS cmac ON cmac.idcmafisajclient = cmacs.idcmafisajclient"));
    // The parameter is filled in by cmModelDSDataChange, which must run before the query is first
    // opened.
    cmAsociereQ->addSql(QStringLiteral("WHERE cmacs.idcmafisajclient = :pidcmafisajclient "));
    cmAsociereQ->addSql(QStringLiteral("ORDER BY ip, ipname"));

    cmModelDBLCB = new platform::ui::LookupCombo(this);
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(cmAsociereQ);
    // Field names and captions are two parallel lists matched by position, eight in each; add,
    // remove or reorder entries in both together.
    DBGrid1->setColumns({QStringLiteral("ip"), QStringLiteral("ipname"), QStringLiteral("dencmafisajclient"),
                         QStringLiteral("com"), QStringLiteral("timpinchidereafisaj"), QStringLiteral("numarlinii"),
                         QStringLiteral("numarcaracterepelinie"), QStringLiteral("mesajpedisplay")},
                        {QStringLiteral("IP"), QStringLiteral("Computer Name"), QStringLiteral("Model display client"),
                         QStringLiteral("COM"), QStringLiteral("StandBy (minute)"), QStringLiteral("Linii"),
                         QStringLiteral("CaracterePeLinie"), QStringLiteral("Mesaj intampinare")});
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The grid is read-only, so a stored row changes only by being deleted and entered again.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(this);
    Stergeasociere1 = PopupMenu1->addAction(QStringLiteral("Sterge asociere"));

    ipEB = new QLineEdit(QStringLiteral("127.0.0.1"), this);
    computerNameEB = new QLineEdit(this);
    comCB = new QComboBox(this);
    // The dash at index 0 means that no port was chosen. BitBtn1Click tests for that index, so
    // this entry has to stay first.
    comCB->addItem(QStringLiteral("-"));
    // With the dash at index 0, the index of each entry here equals its port number: index 3 is
    // COM3, up to COM29 at index 29.
    for (int i = 1; i <= 29; ++i)
        comCB->addItem(QStringLiteral("COM%1").arg(i));
    comCB->addItem(QString());
    numarliniiEB = new QLineEdit(QStringLiteral("2"), this);
    numarcaracterepelinieEB = new QLineEdit(QStringLiteral("20"), this);
    standByEB = new QLineEdit(QStringLiteral("5"), this);
    // Three characters cap these numbers at 999. The limit is on length only, so letters can still
    // be typed; BitBtn1Click does the numeric check.
    for (QLineEdit *e : {numarliniiEB, numarcaracterepelinieEB, standByEB})
        e->setMaxLength(3);
    mesajDisplayClientEB = new QLineEdit(QStringLiteral("BINE ATI VENIT !"), this);
    mesajDisplayClientEB->setMaxLength(100);
    text2MM = new QPlainTextEdit(this);
    BitBtn1 = new QPushButton(QStringLiteral("Asociaza"), this);
    BitBtn2 = new QPushButton(QStringLiteral("Testeaza setari"), this);
    mesajSetariDiverse140LL = new QPushButton(QStringLiteral("Activati optiunea 140 din Configurare APLICATIE"), this);
    mesajSetariDiverse140LL->setFlat(true);
    mesajSetariDiverse140LL->setStyleSheet(QStringLiteral("color: red"));
    mesajSetariDiverse140LL->setCursor(Qt::PointingHandCursor);
    mesajSetariDiverse140LL->setToolTip(QStringLiteral("Modificare setari curente -> Configurare APLICATIE"));
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);

    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("Model afisaj client"), cmModelDBLCB);
    f->addRow(QStringLiteral("IP"), ipEB);
    f->addRow(QString(), new QLabel(QStringLiteral("(IP = 127.0.0.1 - > setarile sunt identice la toate casele de marcat)"), this));
    f->addRow(QStringLiteral("Computer Name (optional)"), computerNameEB);
    f->addRow(QStringLiteral("Afisajul este conectat la"), comCB);
    f->addRow(QStringLiteral("Numar de linii pe afisaj"), numarliniiEB);
    f->addRow(QStringLiteral("Numar de caractere pe linie"), numarcaracterepelinieEB);
    auto *sb = new QHBoxLayout;
    sb->addWidget(standByEB);
    sb->addWidget(new QLabel(QStringLiteral("minute (0 = nu se inchide)"), this));
    f->addRow(QStringLiteral("Afisajul intra in stand by dupa"), sb);
    f->addRow(QStringLiteral("Mesaj intampinare client"), mesajDisplayClientEB);
    f->addRow(QStringLiteral("Text test"), text2MM);
    auto *butoane = new QHBoxLayout;
    butoane->addWidget(BitBtn1);
    butoane->addWidget(BitBtn2);
    butoane->addWidget(mesajSetariDiverse140LL);
    butoane->addStretch();
    butoane->addWidget(iesireBB);
    auto *l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Corespondeta intre IP-ul calculatorului si afisajul client conectat"), this));
    l->addWidget(new QLabel(QStringLiteral("(click dreapta pentru optiuni)"), this));
    l->addWidget(DBGrid1, 1);
    l->addLayout(f);
    l->addLayout(butoane);

    // Filling the combo in FormShow also emits this signal. The m_incarcare flag mutes it then, so
    // the grid query does not run for half-loaded selections.
    connect(cmModelDBLCB, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_incarcare)
            cmModelDSDataChange();
    });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
    connect(Stergeasociere1, &QAction::triggered, this, [this] { Stergeasociere1Click(); });
    // For a scrolling view Qt reports the point in viewport coordinates, hence the mapping through
    // viewport() and not through the grid itself.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    connect(mesajSetariDiverse140LL, &QPushButton::clicked, this, [this] { mesajSetariDiverse140LLClick(); });
}

TcmSetariAfisajClientFM::~TcmSetariAfisajClientFM() = default;

// Reloads the models and selects the first one. With m_incarcare raised, the combo's change
// signals are ignored, and the single call at the end loads the grid once for the final selection.
void TcmSetariAfisajClientFM::FormShow()
{
    // The red reminder shows only while option 140 is not 1; the option is looked at again each
    // time this method runs.
    mesajSetariDiverse140LL->setVisible(principalFM()->optiune140 != 1);
    m_incarcare = true;
    cmModelQ->close();
    cmModelQ->open();
    cmModelDBLCB->setDataset(cmModelQ, QStringLiteral("idcmafisajclient"), QStringLiteral("dencmafisajclient"));
    // Index -1 means no selection, which is the case when the model table has no rows.
    cmModelDBLCB->setCurrentIndex(cmModelDBLCB->count() > 0 ? 0 : -1);
    m_incarcare = false;
    cmModelDSDataChange();
}

// Closing cmAsociereQ also matters for the next showing: cmModelDSDataChange then finds it
// inactive and opens it afresh.
void TcmSetariAfisajClientFM::FormClose(platform::ui::CloseAction &)
{
    cmModelQ->close();
    cmAsociereQ->close();
}

// Points the grid query at the selected model. The parameter is set first so that the refresh or
// the first open runs with the new key.
void TcmSetariAfisajClientFM::cmModelDSDataChange()
{
    cmAsociereQ->setParam(QStringLiteral("pidcmafisajclient"), cmModelDBLCB->keyValue().toInt());
    if (cmAsociereQ->isActive())
        cmAsociereQ->refresh();
    else
        cmAsociereQ->open();
}

// Stores the fields as a new row for the selected model. The checks run one by one and stop at the
// first failure, before the database is touched.
void TcmSetariAfisajClientFM::BitBtn1Click()
{
    // Shows the warning and only then moves the focus, so the operator lands on the field to
    // correct once the dialog has been answered.
    auto refuza = [](QWidget *camp, const QString &text) {
        platform::ui::DialogRequest r;
        r.caption = QStringLiteral("Atentionare");
        r.text = text;
        r.icon = platform::ui::Icon::Warning;
        platform::ui::ask(r);
        camp->setFocus();
    };
    if (ipEB->text().trimmed().isEmpty())
        return refuza(ipEB, QStringLiteral("Atentie! Nu ati setat IP-ul calculatorului!."));
    if (standByEB->text().trimmed().isEmpty())
        return refuza(standByEB, QStringLiteral("Atentie! Nu ati setat timpul (in minute) de intrare in stand by a "
                                                "afisajului client!\r\n.0 = afisajul nu se inchide"));
    if (numarliniiEB->text().trimmed().isEmpty())
        return refuza(numarliniiEB,
                      QStringLiteral("Atentie! Nu ati specificat numarul de linii al afisajului client !"));
    if (numarcaracterepelinieEB->text().trimmed().isEmpty())
        return refuza(numarcaracterepelinieEB,
                      QStringLiteral("Atentie! Nu ati specificat numarul de caractere pe linie al afisajului client !"));
    if (comCB->currentIndex() == 0)
        return refuza(comCB, QStringLiteral("Atentie! Nu ati setat portul de comunicatie intre calculator si afisajul "
                                            "client!."));
    int linii = 0, caractere = 0, standBy = 0;
    // Filled-in text may still not be a number, such as "2x"; a false result from campIntreg ends
    // the save. Zero has a meaning for standby: the display is never switched off.
    if (!campIntreg(numarliniiEB->text(), linii) || !campIntreg(numarcaracterepelinieEB->text(), caractere)
        || !campIntreg(standByEB->text(), standBy))
        return;
    try {
        platform::Query q(principalFM()->facturareDB);
        // This is a plain INSERT with no lookup of an existing row, so whether a second row for
        // the same ip is accepted depends on the table's own constraints.
        q.setSql(QStringLiteral(
            "INSERT INTO cmafisajclientsetari (ip, ipname, idcmafisajclient, com, mesajPeDisplay, timpinchidereafisaj, "
            "numarlinii, numarcaracterepelinie)    VALUES (:pip, :pipname, :pidcmafisajclient, :pcom, :pmesajPeDisplay, "
            ":ptimpinchidereafisaj, :pnumarlinii, :pnumarcaracterepelinie) "));
        q.setParam(QStringLiteral("pip"), ipEB->text().trimmed());
        q.setParam(QStringLiteral("pipname"), computerNameEB->text().trimmed());
        q.setParam(QStringLiteral("pidcmafisajclient"), cmModelDBLCB->keyValue().toInt());
        q.setParam(QStringLiteral("pcom"), comCB->currentText());
        q.setParam(QStringLiteral("pmesajPeDisplay"), mesajDisplayClientEB->text());
        q.setParam(QStringLiteral("ptimpinchidereafisaj"), standBy);
        q.setParam(QStringLiteral("pnumarlinii"), linii);
        q.setParam(QStringLiteral("pnumarcaracterepelinie"), caractere);
        q.exec();
    } catch (const platform::DbError &e) {
        platform::ui::error(e.message());
    }
    // Runs after a failed insert too, once the error has been shown. The new row used the combo's
    // current model, the same key the grid filters on, so it appears in the list.
    cmAsociereQ->refresh();
}

// Deletes the grid's current row by its own key, so other rows with the same IP stay. There is no
// confirmation question; with an empty list the method does nothing.
void TcmSetariAfisajClientFM::Stergeasociere1Click()
{
    if (!cmAsociereQ->isActive() || cmAsociereQ->isEmpty())
        return;
    try {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral("DELETE FROM cmafisajclientsetari"));
        q.addSql(QStringLiteral("WHERE idcmafisajclientsetari = :pidcmafisajclientsetari"));
        q.setParam(QStringLiteral("pidcmafisajclientsetari"),
                   cmAsociereQ->field(QStringLiteral("idcmafisajclientsetari")).asInteger());
        q.exec();
    } catch (const platform::DbError &e) {
        platform::ui::error(e.message());
    }
    cmAsociereQ->refresh();
}

// Tries out the current fields without saving them and without the checks of BitBtn1Click. Here
// toInt() turns empty or non-numeric text into 0, where the save would stop.
void TcmSetariAfisajClientFM::BitBtn2Click()
{
    afisajClient::scrieAfisajClient(mesajDisplayClientEB->text(), text2MM->toPlainText(), comCB->currentText(),
                                   numarliniiEB->text().trimmed().toInt(),
                                   numarcaracterepelinieEB->text().trimmed().toInt(), true);
}

// The option number is put into Edit1 before the dialog is shown, so the settings form opens with
// 140 already filled in.
void TcmSetariAfisajClientFM::mesajSetariDiverse140LLClick()
{
    TsetariDiverseFM *optiuni = setariDiverseFM();
    optiuni->Edit1->setText(QStringLiteral("140"));
    platform::ui::showModal(optiuni);
}

TcmSetariAfisajClientFM *cmSetariAfisajClientFM()
{
    return platform::ui::instance<TcmSetariAfisajClientFM>();
}
