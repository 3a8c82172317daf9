/*
 * Switches a delivery note between A4 and A5 by writing the a5 column of doc. The stored format is
 * not read here: the opener supplies idDoc and checks the matching button, and the save turns the
 * checked button into the column value. The title, date box, buttons and messages come from the
 * base class.
 */
#include "invoicing/schimbaFormatAviz.h"

#include "app/principal.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/instances.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

TschimbaFormatAvizFM *schimbaFormatAvizFM()
{
    return platform::ui::instance<TschimbaFormatAvizFM>();
}

TschimbaFormatAvizFM::TschimbaFormatAvizFM(QWidget *parent)
    : TschimbaFormatBazaFM(parent, QStringLiteral("schimbaFormatAvizFM"), QStringLiteral("Schimba Formatul Avizului"))
{
    a4RB = new QRadioButton(QStringLiteral("Aviz A4"), this);
    a5RB = new QRadioButton(QStringLiteral("Aviz A5"), this);
    auto *grup = new QButtonGroup(this);
    grup->addButton(a4RB);
    grup->addButton(a5RB);
    // One of the two buttons is on from the start, so the save has only to test a5RB and takes the
    // rest as A4.
    a4RB->setChecked(true);
    maiMulteCB = new QCheckBox(QStringLiteral("Restrange reperele in Aviz"), this);
    maiMulteCB->hide();
    Panel2 = new QFrame(this);
    auto *niveluri = new QHBoxLayout(Panel2);
    niveluri->addWidget(new QRadioButton(QStringLiteral("nivel1"), Panel2));
    niveluri->addWidget(new QRadioButton(QStringLiteral("nivel2"), Panel2));
    Panel2->hide();
    creeazaButoane();

    auto *g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Data aviz"), this), 0, 0);
    g->addWidget(dataFactEB, 0, 1);
    g->addWidget(a4RB, 1, 0);
    g->addWidget(a5RB, 1, 1);
    g->addWidget(maiMulteCB, 2, 0);
    g->addWidget(Panel2, 2, 1);
    aseazaFereastra(g);
}

TschimbaFormatAvizFM::~TschimbaFormatAvizFM() = default;

void TschimbaFormatAvizFM::salveazaModificariBBClick()
{
    platform::Database &db = principalFM()->facturareDB;
    try {
        platform::Transaction t(db);
        platform::Query q(db);
        // A4 is written as NULL, not as 0; after a save the column holds either 1 or nothing.
        q.setSql(a5RB->isChecked() ? QStringLiteral("update doc set a5=1 where iddoc=:piddoc")
                                   : QStringLiteral("update doc set a5=NULL where iddoc=:piddoc"));
        q.setParam(QStringLiteral("piddoc"), idDoc);
        q.exec();
        // The success message and the closing follow the commit. On a DbError the window stays
        // open, so the user can try again.
        t.commit();
    } catch (const platform::DbError &) {
        anunta(QStringLiteral("Modificarea de formatare nu a fost realizata"));
        return;
    }
    anunta(QStringLiteral("Modificare realizata."));
    close();
}

void TschimbaFormatAvizFM::BitBtn1Click()
{
    close();
}
