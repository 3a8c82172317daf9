/*
 * Shows the stored text templates in a list and lets the user replace the body of the selected
 * one. A move in the list ends in afiseazaFormular, which refills the three memos from the current
 * record, so the text on screen and the id used by the save belong to the same template. The body
 * stays locked until the check box is ticked. A save writes the body, locks it again and reads the
 * list anew, and opening the window also starts from the locked state.
 */
#include "admin/seteazaFormular.h"

#include "admin/ajutorFerestre.h"
#include "app/principal.h"
#include "common/office/officeLookups.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TseteazaFormularFM::TseteazaFormularFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("seteazaFormularFM"));
    setWindowTitle(QStringLiteral("Seteaza formular document"));
    resize(900, 640);

    formulareQ = new platform::Query(principalFM()->facturareDB, this);
    // All columns are read because afiseazaFormular also needs idformular, explicatii and
    // parametri, which the grid does not show.
    formulareQ->setSql(QStringLiteral("SELECT * FROM formulare ORDER BY denformular"));
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(formulareQ);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);

    explicatiiMM = new QPlainTextEdit(this);
    explicatiiMM->setReadOnly(true);
    parametriMM = new QPlainTextEdit(this);
    parametriMM->setReadOnly(true);
    parametriMM->setToolTip(QStringLiteral("Acesti parametri pot fi adaugati in formularul utilizat"));

    auto *continut = new QGroupBox(QStringLiteral("Salvati textul pentru formularul selectat"), this);
    continutFormularMM = new QPlainTextEdit(continut);
    continutFormularMM->setLineWrapMode(QPlainTextEdit::NoWrap);
    continutFormularMM->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    continutFormularMM->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    modificaCB = new QCheckBox(QStringLiteral("Modifica continutul formularului"), continut);
    salveazaBB = new QPushButton(QStringLiteral("S A L V E A Z A   N O U L   C O N T I N U T"), continut);
    auto *continutLayout = new QVBoxLayout(continut);
    continutLayout->addWidget(continutFormularMM, 1);
    auto *comenzi = new QHBoxLayout;
    comenzi->addWidget(modificaCB);
    comenzi->addStretch(1);
    comenzi->addWidget(salveazaBB);
    continutLayout->addLayout(comenzi);

    BitBtn1 = new QPushButton(QStringLiteral("I E S I R E"), this);
    BitBtn2 = new QPushButton(QStringLiteral("Vizualizeaza formularul selectat"), this);
    // The contract generator that previews the template is not part of this program yet.
    BitBtn2->setEnabled(false);

    auto *lista = new QVBoxLayout;
    lista->addWidget(new QLabel(QStringLiteral("Selectat modelul de document"), this));
    lista->addWidget(DBGrid1, 1);
    auto *explicatii = new QVBoxLayout;
    explicatii->addWidget(new QLabel(QStringLiteral("  Explicatii"), this));
    explicatii->addWidget(explicatiiMM, 1);
    auto *parametri = new QVBoxLayout;
    parametri->addWidget(new QLabel(QStringLiteral("  Parametri posibili in formular"), this));
    parametri->addWidget(parametriMM, 1);
    auto *sus = new QHBoxLayout;
    sus->addLayout(lista, 2);
    sus->addLayout(explicatii, 2);
    sus->addLayout(parametri, 2);
    auto *jos = new QHBoxLayout;
    jos->addWidget(BitBtn2);
    jos->addStretch(1);
    jos->addWidget(BitBtn1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(sus, 2);
    layout->addWidget(continut, 3);
    layout->addLayout(jos);

    // Enter does not break the line; Ctrl+Enter does.
    onKeyDown(continutFormularMM, [this](int tasta, Qt::KeyboardModifiers mod) {
        // False hands the key back to the editor, so other keys type as usual.
        if (tasta != Qt::Key_Return && tasta != Qt::Key_Enter)
            return false;
        if (mod & Qt::ControlModifier)
            continutFormularMM->insertPlainText(QStringLiteral("\n"));
        // True marks the key as handled: plain Enter adds nothing, and Ctrl+Enter adds only the
        // line break inserted above.
        return true;
    });
    // Connected once the widgets exist, because afiseazaFormular writes to all three memos.
    connect(formulareQ, &platform::Query::moved, this, [this] { afiseazaFormular(); });
    connect(modificaCB, &QCheckBox::toggled, this, [this] { modificaCBClick(); });
    connect(salveazaBB, &QPushButton::clicked, this, [this] { salveazaBBClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { close(); });
}

TseteazaFormularFM::~TseteazaFormularFM() = default;

TseteazaFormularFM *seteazaFormularFM()
{
    return platform::ui::instance<TseteazaFormularFM>();
}

void TseteazaFormularFM::FormShow()
{
    // Closed first, so a window shown a second time reads the templates again instead of keeping
    // the earlier rows.
    formulareQ->close();
    formulareQ->open();
    DBGrid1->setColumns({QStringLiteral("denformular"), QStringLiteral("calegenerare")},
                        {QStringLiteral("Formular"), QStringLiteral("Cale generare fisier")});
    modificaCB->setChecked(false);
    // Called directly because toggled is emitted only on a change: if the box was already clear,
    // setChecked(false) signals nothing and the editor would stay enabled.
    modificaCBClick();
    afiseazaFormular();
}

// The check box is the lock: the editor and the save button are enabled together, so a save can be
// started only while the text can be edited.
void TseteazaFormularFM::modificaCBClick()
{
    const bool modifica = modificaCB->isChecked();
    continutFormularMM->setEnabled(modifica);
    salveazaBB->setEnabled(modifica);
    if (modifica)
        continutFormularMM->setFocus();
}

void TseteazaFormularFM::afiseazaFormular()
{
    // Cleared before the check, so an empty list leaves blank memos and not the text of the
    // template shown before.
    continutFormularMM->clear();
    explicatiiMM->clear();
    parametriMM->clear();
    if (!formulareQ->isActive() || formulareQ->isEmpty())
        return;
    explicatiiMM->setPlainText(formulareQ->field(QStringLiteral("explicatii")).asString());
    parametriMM->setPlainText(formulareQ->field(QStringLiteral("parametri")).asString());
    // The body comes through the shared long-text reader, addressed by table, text column, key
    // column and the current idformular as text.
    continutFormularMM->setPlainText(utilityFM()->citesteCampTextLung(
        QStringLiteral("formulare"), QStringLiteral("continutformular"), QStringLiteral("idformular"),
        formulareQ->field(QStringLiteral("idformular")).asString()));
}

void TseteazaFormularFM::salveazaBBClick()
{
    // Without a current record there is no idformular to update.
    if (!formulareQ->isActive() || formulareQ->isEmpty())
        return;
    try {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral(
            "UPDATE formulare SET continutformular = :pcontinutformular WHERE idformular = :pidformular"));
        // Bound as a parameter, so quotes and line breaks in the template need no escaping.
        q.setParam(QStringLiteral("pcontinutformular"), continutFormularMM->toPlainText());
        q.setParam(QStringLiteral("pidformular"), formulareQ->field(QStringLiteral("idformular")).asInteger());
        q.exec();
        // Reached only when exec did not throw, so the success message follows a finished update.
        interfata::mesaj(QStringLiteral("Salvare efectuata cu SUCCES!"), QStringLiteral("Atentie"),
                         platform::ui::Icon::None);
    } catch (const platform::DbError &e) {
        interfata::mesaj(QStringLiteral("Eroare la salvarea datelor!\r\n") + e.message(), QStringLiteral("Atentie"));
    }
    // Unticking fires toggled, and modificaCBClick then locks the editor and the save button.
    modificaCB->setChecked(false);
    office::reimprospateazaSetDate(formulareQ);
    // Puts back the text as the database now holds it, in place of what was typed.
    afiseazaFormular();
}
