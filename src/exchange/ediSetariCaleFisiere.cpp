/*
 * Builds the window that edits the five message folders and moves their values between `edisetari`
 * and the read-only edits. Showing the window loads the rows. A panel's button or its edit calls
 * alegeFolder, which remembers the setting in setareAleasa and opens the picker, and a double
 * click there puts the folder in that setting's edit. Nothing reaches the database until
 * salvezBBClick writes all five values. Setting numbers run from 1 to 5 throughout, while the
 * lists of titles and edits count from 0.
 */
#include "exchange/ediSetariCaleFisiere.h"

#include "admin/ajutorFerestre.h"
#include "app/principal.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

TEDI_setariCaleFisiereFM::TEDI_setariCaleFisiereFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("EDI_setariCaleFisiereFM"));
    setWindowTitle(QStringLiteral("Setari cale fisiere generare/preluare Facturi Comenzi EDI XML"));
    // The order here is the order of the setting ids: position 0 belongs to id 1 and position 4 to
    // id 5. The names and edits below, and the array in caseta, must keep the same order, or a
    // folder would be shown and saved under another setting.
    m_titluri = {QStringLiteral("Calea unde se va genera fisierul XML - FACTURI"),
                 QStringLiteral("Calea de unde se va prelua fisierul XML - COMENZI"),
                 QStringLiteral("Calea de unde se va genera fisierul XML - AVIZE"),
                 QStringLiteral("Calea unde se va genera fisierul XML - RO E-Factura"),
                 QStringLiteral("Calea unde se va genera fisierul XML - RO E-Transport")};
    const char *nume[] = {"caleFisierFacturiXMLEB", "caleFisierComandaXMLEB", "caleFisierAvizeXMLEB",
                          "caleFisierROFacturaXMLEB", "caleFisierETransportXMLEB"};
    QLineEdit **casete[] = {&caleFisierFacturiXMLEB, &caleFisierComandaXMLEB, &caleFisierAvizeXMLEB,
                            &caleFisierROFacturaXMLEB, &caleFisierETransportXMLEB};
    auto *radacina = new QVBoxLayout(this);
    for (int i = 0; i < 5; ++i) {
        auto *panou = new QGroupBox(m_titluri.at(i), this);
        auto *l = new QHBoxLayout(panou);
        auto *e = new QLineEdit(panou);
        e->setObjectName(QLatin1String(nume[i]));
        // A path gets into the edit only from the stored row or from the picker, not by typing.
        e->setReadOnly(true);
        *casete[i] = e;
        auto *b = new QPushButton(QStringLiteral("..."), panou);
        b->setObjectName(QStringLiteral("Button%1").arg(i + 1));
        b->setMaximumWidth(32);
        l->addWidget(e, 1);
        l->addWidget(b);
        radacina->addWidget(panou);
        // The id is copied into each handler, since the loop counter is gone by the time a click
        // arrives.
        const int id = i + 1;
        connect(b, &QPushButton::clicked, this, [this, id] { alegeFolder(id); });
        // A double click does what the panel's button does (a single click
        // on the e-transport folder).
        if (id == 5)
            interfata::laClick(e, [this, id] { alegeFolder(id); });
        else
            interfata::laDubluClick(e, [this, id] { alegeFolder(id); });
    }

    panelDirector = new QWidget(this);
    auto *pd = new QVBoxLayout(panelDirector);
    Label3 = new QLabel(panelDirector);
    DriveComboBox1 = new QComboBox(panelDirector);
    for (const QFileInfo &d : QDir::drives())
        DriveComboBox1->addItem(d.absolutePath().toUpper());
    directoare = new QFileSystemModel(this);
    // Folders only, without "." but with "..", which is the way to the parent folder in this flat
    // list.
    directoare->setFilter(QDir::AllDirs | QDir::NoDot);
    directoare->setRootPath(QString());
    DirectoryListBox1 = new QListView(panelDirector);
    DirectoryListBox1->setModel(directoare);
    BitBtn2 = new QPushButton(QStringLiteral("X"), panelDirector);
    auto *sus = new QHBoxLayout;
    sus->addWidget(Label3, 1);
    sus->addWidget(DriveComboBox1);
    sus->addWidget(BitBtn2);
    pd->addLayout(sus);
    pd->addWidget(DirectoryListBox1);
    panelDirector->hide();
    radacina->addWidget(panelDirector, 1);

    salvezBB = new QPushButton(QStringLiteral("S A L V E A Z A"), this);
    BitBtn1 = new QPushButton(QStringLiteral("I e s i r e"), this);
    auto *jos = new QHBoxLayout;
    jos->addStretch(1);
    jos->addWidget(salvezBB);
    jos->addWidget(BitBtn1);
    radacina->addLayout(jos);
    resize(720, 520);

    // cleanPath resolves the ".." entry before the list moves: "C:/work/.." becomes "C:/", so the
    // list opens the real parent.
    const auto mergiLa = [this](const QString &cale) {
        DirectoryListBox1->setRootIndex(directoare->index(QDir::cleanPath(cale)));
    };
    // Connected after the drives were added, because the first item added to an empty combo box
    // already emits this signal, at a time when the model and the list did not exist yet.
    connect(DriveComboBox1, &QComboBox::currentTextChanged, this, mergiLa);
    // A click opens a folder, a double click chooses the folder open.
    connect(DirectoryListBox1, &QListView::clicked, this,
            [this, mergiLa](const QModelIndex &i) { mergiLa(directoare->filePath(i)); });
    connect(DirectoryListBox1, &QListView::doubleClicked, this, [this] { DirectoryListBox1DblClick(); });
    connect(BitBtn2, &QPushButton::clicked, panelDirector, &QWidget::hide);
    connect(salvezBB, &QPushButton::clicked, this, [this] { salvezBBClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { close(); });
}

TEDI_setariCaleFisiereFM::~TEDI_setariCaleFisiereFM() = default;

TEDI_setariCaleFisiereFM *EDI_setariCaleFisiereFM()
{
    return platform::ui::instance<TEDI_setariCaleFisiereFM>();
}

// Gives null for an id outside 1 to 5, which includes the 0 that setareAleasa holds before a first
// choice.
QLineEdit *TEDI_setariCaleFisiereFM::caseta(int idSetare) const
{
    QLineEdit *const casete[] = {caleFisierFacturiXMLEB, caleFisierComandaXMLEB, caleFisierAvizeXMLEB,
                                 caleFisierROFacturaXMLEB, caleFisierETransportXMLEB};
    return idSetare >= 1 && idSetare <= 5 ? casete[idSetare - 1] : nullptr;
}

void TEDI_setariCaleFisiereFM::FormShow()
{
    incarcaCaiFisiere();
}

// Fills the edits from the stored rows, matching each row to its edit by id and not by position. A
// setting without a row leaves its edit as it was, while a folder picked earlier but not saved is
// replaced by the stored value.
void TEDI_setariCaleFisiereFM::incarcaCaiFisiere()
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT * FROM edisetari WHERE idsetareedi IN (1, 2, 3, 4, 5) ORDER BY idsetareedi"));
    q.open();
    for (q.first(); !q.eof(); q.next())
        if (QLineEdit *e = caseta(q.field(QStringLiteral("idsetareedi")).asInteger()))
            e->setText(q.field(QStringLiteral("valoaresetareedi")).asString());
}

// Needs an id from 1 to 5, because the edit is used below without a null check.
void TEDI_setariCaleFisiereFM::alegeFolder(int idSetare)
{
    setareAleasa = idSetare;
    Label3->setText(m_titluri.value(idSetare - 1) + QStringLiteral(" apoi dublu click pentru selectie"));
    const QString curent = caseta(idSetare)->text().trimmed();
    // The picker starts in the setting's present folder, or in the program's current directory
    // when the edit is blank.
    DirectoryListBox1->setRootIndex(directoare->index(curent.isEmpty() ? QDir::currentPath() : curent));
    panelDirector->show();
    DirectoryListBox1->setFocus();
}

void TEDI_setariCaleFisiereFM::DirectoryListBox1DblClick()
{
    // No setting has been chosen for yet, so there is no edit to fill.
    QLineEdit *e = caseta(setareAleasa);
    if (!e)
        return;
    // The list's current entry is taken; when there is none, the folder whose content is listed is
    // used instead.
    const QModelIndex ales = DirectoryListBox1->currentIndex();
    e->setText(QDir::toNativeSeparators(
        directoare->filePath(ales.isValid() ? ales : DirectoryListBox1->rootIndex())));
    e->setFocus();
    panelDirector->hide();
}

// Writes all five settings, changed or not, through one statement whose two parameters are set
// again before each run. A database error is not caught here, so the closing message appears only
// when all five runs have returned.
void TEDI_setariCaleFisiereFM::salvezBBClick()
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("UPDATE edisetari SET valoaresetareedi = :pvaloaresetareedi WHERE idsetareedi = "
                            ":pidsetareedi"));
    // An empty folder stands for the root of the current directory's drive.
    const QString radacina = QDir::toNativeSeparators(QDir::currentPath()).left(3);
    // Keeps what was really sent to the database, with the replacement for blank edits, so that
    // the message below shows those values. Position 0 holds id 1, as in the titles.
    QStringList valori;
    for (int id = 1; id <= 5; ++id) {
        QString valoare = caseta(id)->text().trimmed();
        if (valoare.isEmpty())
            valoare = radacina;
        q.setParam(QStringLiteral("pvaloaresetareedi"), valoare);
        q.setParam(QStringLiteral("pidsetareedi"), id);
        q.exec();
        valori << valoare;
    }
    platform::ui::message(QStringLiteral("Salvarea s-a efectuat cu succes. Au fost salvate urmatorele valori :")
                              + QStringLiteral("\r\nCale generare fisier XML - Facturare : ") + valori.at(0)
                              + QStringLiteral("\r\nCale preluare fisier XML - Comenzi   : ") + valori.at(1)
                              + QStringLiteral("\r\nCale generare fisier XML - Avize   : ") + valori.at(2)
                              + QStringLiteral("\r\nCale generare fisier XML - ROFactura   : ") + valori.at(3)
                              + QStringLiteral("\r\nCale generare fisier XML - ETransport  : ") + valori.at(4),
                          QStringLiteral("Atentie"), platform::ui::Icon::Information);
    panelDirector->hide();
}
