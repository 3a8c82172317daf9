/*
 * Lists the alternative codes of one product and adds, changes or deletes them in the table
 * nomenclatorcodalternativ. FormShow opens the list for idReper, so that field has to be set
 * before the form is shown. Saving takes two steps: a radio button or menu item picks adding or
 * changing through adaugaCBClick or modificaCBClick, then salveazaBBClick writes the two boxes
 * according to the flags they left. Deleting needs no mode and acts on the current row.
 */
#include "catalog/nomenclatorCodAlternativ.h"

#include "app/principal.h"
#include "catalog/aspectLista.h"
#include "common/office/officeLookups.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TnomenclatorCodAlternativFM::TnomenclatorCodAlternativFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("nomenclatorCodAlternativFM"));
    setWindowTitle(QStringLiteral("nomenclatorCodAlternativFM"));
    resize(560, 460);
    nomenclatorCodAlternativQ = new platform::Query(principalFM()->facturareDB, this);
    // The select has to keep returning idnomenclatorcodalternativ, although the grid has no column
    // for it: changing and deleting read it from the current row. Rows with equal codes are
    // ordered by name.
    nomenclatorCodAlternativQ->setSql(QStringLiteral("select * from nomenclatorcodalternativ where idreper = :pidreper "
                                                     "order by codalternativ, denreperalternativ"));
    codReperLL = new QLabel(this);
    denumireReperLL = new QLabel(this);
    nomenclatorCodAlternativDBG = new platform::ui::DbGrid(this);
    nomenclatorCodAlternativDBG->setDataset(nomenclatorCodAlternativQ);
    (new ColoaneLista(nomenclatorCodAlternativDBG))
        ->seteaza({{QStringLiteral("codalternativ"), QStringLiteral("Cod Alternativ"), 150},
                   {QStringLiteral("denreperalternativ"), QStringLiteral("Denumire Alternativa Reper"), 250}});
    // Without this policy the grid would not emit customContextMenuRequested, and the menu would
    // not open.
    nomenclatorCodAlternativDBG->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(this);
    Adaugacodalternativ1 = PopupMenu1->addAction(QStringLiteral("Adauga cod alternativ"));
    PopupMenu1->addSeparator();
    Modificacodulalternativselectata1 = PopupMenu1->addAction(QStringLiteral("Modifica codul alternativ selectat"));
    PopupMenu1->addSeparator();
    STERGEcodulalternativselectat1 = PopupMenu1->addAction(QStringLiteral("STERGE codul alternativ selectat"));
    codAlternativEB = new QLineEdit(this);
    denumireAlternativaEB = new QLineEdit(this);
    adaugaCB = new QRadioButton(QStringLiteral("Adauga cod nou"), this);
    modificaCB = new QRadioButton(QStringLiteral("Modifica codul selectat"), this);
    auto *grup = new QButtonGroup(this);
    // With exclusivity off, ticking one button no longer unticks the other, so adaugaCBClick and
    // modificaCBClick do that themselves.
    grup->setExclusive(false); // "Renunta" unticks both
    grup->addButton(adaugaCB);
    grup->addButton(modificaCB);
    salveazaBB = new QPushButton(QStringLiteral("S A L V E A Z A"), this);
    BitBtn1 = new QPushButton(QStringLiteral("Renunta"), this);
    BitBtn1->setToolTip(QStringLiteral("Renunta fara salvare"));
    BitBtn3 = new QPushButton(QStringLiteral("IESIRE"), this);

    auto *sus = new QFormLayout;
    sus->addRow(QStringLiteral("Cod reper"), codReperLL);
    sus->addRow(QStringLiteral("Denumire reper"), denumireReperLL);
    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("Cod alternativ"), codAlternativEB);
    f->addRow(QStringLiteral("Denumire alternativa"), denumireAlternativaEB);
    auto *moduri = new QHBoxLayout;
    moduri->addWidget(adaugaCB);
    moduri->addWidget(modificaCB);
    auto *b = new QHBoxLayout;
    b->addWidget(salveazaBB);
    b->addWidget(BitBtn1);
    b->addStretch();
    b->addWidget(BitBtn3);
    auto *l = new QVBoxLayout(this);
    l->addLayout(sus);
    l->addWidget(nomenclatorCodAlternativDBG, 1);
    l->addLayout(f);
    l->addLayout(moduri);
    l->addLayout(b);

    connect(nomenclatorCodAlternativDBG, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        // A scroll area reports the point in viewport coordinates, so it is mapped through the
        // viewport and not through the grid.
        PopupMenu1->popup(nomenclatorCodAlternativDBG->viewport()->mapToGlobal(p));
    });
    // setChecked does not emit clicked, so the menu item has to call the handler itself; otherwise
    // the button would be ticked while the flags and the caption stayed unchanged.
    connect(Adaugacodalternativ1, &QAction::triggered, this, [this] {
        adaugaCB->setChecked(true);
        adaugaCBClick();
    });
    connect(Modificacodulalternativselectata1, &QAction::triggered, this, [this] {
        modificaCB->setChecked(true);
        modificaCBClick();
    });
    connect(STERGEcodulalternativselectat1, &QAction::triggered, this,
            [this] { STERGEcodulalternativselectat1Click(); });
    connect(adaugaCB, &QRadioButton::clicked, this, [this] { adaugaCBClick(); });
    connect(modificaCB, &QRadioButton::clicked, this, [this] { modificaCBClick(); });
    connect(salveazaBB, &QPushButton::clicked, this, [this] { salveazaBBClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { close(); });
}

TnomenclatorCodAlternativFM::~TnomenclatorCodAlternativFM() = default;

void TnomenclatorCodAlternativFM::FormShow()
{
    // Closed first so that a form shown again runs the select with the present idReper and not
    // with the previous product's rows.
    nomenclatorCodAlternativQ->close();
    nomenclatorCodAlternativQ->setParam(QStringLiteral("pidreper"), idReper);
    nomenclatorCodAlternativQ->open();
}

void TnomenclatorCodAlternativFM::FormClose(platform::ui::CloseAction &)
{
    // Once closed, the list counts as having no row for the isActive checks made before a change
    // or a delete.
    nomenclatorCodAlternativQ->close();
}

void TnomenclatorCodAlternativFM::adaugaCBClick()
{
    // In a non-exclusive group a click can also untick the button; only a ticked one selects the
    // mode.
    if (!adaugaCB->isChecked())
        return;
    modificaCB->setChecked(false);
    // The two flags are set together so that at most one is true; salveazaBBClick tests
    // esteAdaugare first and takes the other case as a change.
    esteAdaugare = true;
    esteModificare = false;
    salveazaBB->setText(QStringLiteral("A D A U G A"));
}

void TnomenclatorCodAlternativFM::modificaCBClick()
{
    if (!modificaCB->isChecked())
        return;
    adaugaCB->setChecked(false);
    esteModificare = true;
    esteAdaugare = false;
    salveazaBB->setText(QStringLiteral("M O D I F I C A"));
}

// Leaves the mode without writing to the database. The text in the boxes stays, and saving is
// refused until a mode is picked again.
void TnomenclatorCodAlternativFM::BitBtn1Click()
{
    esteAdaugare = false;
    esteModificare = false;
    adaugaCB->setChecked(false);
    modificaCB->setChecked(false);
    salveazaBB->setText(QStringLiteral("S A L V E A Z A"));
}

void TnomenclatorCodAlternativFM::salveazaBBClick()
{
    if (!esteAdaugare && !esteModificare) {
        platform::ui::message(QStringLiteral("Bifati una din optiunile Adauga sau Modifica"), QStringLiteral("Mesaj"),
                              platform::ui::Icon::None);
        return;
    }
    // isActive is tested first, so a closed list is not asked whether it is empty. Adding does not
    // need a row, which lets the first code go into an empty list.
    const bool areRand = nomenclatorCodAlternativQ->isActive() && !nomenclatorCodAlternativQ->isEmpty();
    if (esteModificare && !areRand)
        return; // nothing selected to change
    // A separate query does the writing, so the list stays open and its current row can still
    // supply the key below.
    platform::Query q(principalFM()->facturareDB);
    if (esteAdaugare) {
        q.setSql(QStringLiteral("INSERT INTO nomenclatorcodalternativ (idreper, codalternativ, denreperalternativ) "
                                "VALUES (:pidreper, :pcodalternativ, :pdenreperalternativ)"));
    } else {
        q.setSql(QStringLiteral("UPDATE nomenclatorcodalternativ SET idreper = :pidreper, codalternativ = "
                                ":pcodalternativ, denreperalternativ = :pdenreperalternativ \tWHERE "
                                "idnomenclatorcodalternativ = :pidnomenclatorcodalternativ"));
        // The key is read at the moment of saving: if the user picks row 7, chooses to change and
        // then moves to row 9, row 9 is updated. Only the UPDATE has this parameter, so it is
        // bound in this branch alone.
        q.setParam(QStringLiteral("pidnomenclatorcodalternativ"),
                   nomenclatorCodAlternativQ->field(QStringLiteral("idnomenclatorcodalternativ")).asInteger());
    }
    q.setParam(QStringLiteral("pidreper"), idReper);
    // Both texts are stored trimmed and in capitals, so " ab-12 " becomes "AB-12".
    q.setParam(QStringLiteral("pcodalternativ"), codAlternativEB->text().trimmed().toUpper());
    q.setParam(QStringLiteral("pdenreperalternativ"), denumireAlternativaEB->text().trimmed().toUpper());
    q.exec();
    office::reimprospateazaSetDate(nomenclatorCodAlternativQ);
}

void TnomenclatorCodAlternativFM::STERGEcodulalternativselectat1Click()
{
    if (!nomenclatorCodAlternativQ->isActive() || nomenclatorCodAlternativQ->isEmpty())
        return;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("DELETE FROM nomenclatorcodalternativ WHERE idnomenclatorcodalternativ = :pid"));
    q.setParam(QStringLiteral("pid"),
               nomenclatorCodAlternativQ->field(QStringLiteral("idnomenclatorcodalternativ")).asInteger());
    q.exec();
    // Reopening drops the deleted row from the grid. pidreper is not bound again here; the value
    // set in FormShow is the one relied on.
    nomenclatorCodAlternativQ->close();
    nomenclatorCodAlternativQ->open();
}

TnomenclatorCodAlternativFM *nomenclatorCodAlternativFM()
{
    // Callers still have to set idReper on the returned form before showing it, since FormShow
    // reads it.
    return platform::ui::instance<TnomenclatorCodAlternativFM>();
}
