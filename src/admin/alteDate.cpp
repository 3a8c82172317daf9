/*
 * Edits one free text, the altedate column of emitent, in a window with a text box and two
 * buttons. FormShow fills the box from the database, the save button writes it back in a
 * transaction and closes the window, and the exit button closes it without writing. The box is the
 * only place where the edited text lives between these steps, so nothing reaches the database
 * before a successful save.
 */
#include "admin/alteDate.h"

#include "admin/ajutorFerestre.h"
#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/instances.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TalteDateFM::TalteDateFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("alteDateFM"));
    setWindowTitle(QStringLiteral("Tipareste alte date pe documente"));
    resize(560, 360);

    alteDateMM = new QPlainTextEdit(this);
    BitBtn1 = new QPushButton(QStringLiteral("SALVEAZA"), this);
    BitBtn2 = new QPushButton(QStringLiteral("IESIRE"), this);

    auto *explicatie = new QLabel(
        QStringLiteral("datele de mai jos vor apare in antetul facturilor si avizelor generate in zona furnizor (telefon, mail, punct de lucru, etc...)"),
        this);
    explicatie->setWordWrap(true);
    auto *butoane = new QHBoxLayout;
    butoane->addWidget(BitBtn1);
    butoane->addStretch(1);
    butoane->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Informatii care sa apara pe documente"), this));
    layout->addWidget(explicatie);
    layout->addWidget(alteDateMM, 1);
    layout->addLayout(butoane);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

TalteDateFM::~TalteDateFM() = default;

TalteDateFM *alteDateFM()
{
    return platform::ui::instance<TalteDateFM>();
}

void TalteDateFM::FormShow()
{
    // Each showing starts from the stored value, so text typed earlier and left unsaved does not
    // come back.
    alteDateMM->clear();
    alteDateMM->setPlainText(utilityFM()->citesteCampTextPeBucati(QStringLiteral("emitent"), QStringLiteral("altedate"),
                                                                   QString(), QString()));
}

void TalteDateFM::FormActivate()
{
    utilityFM()->inregistreazaFereastra(objectName(),
                                        QStringLiteral("Alte informatii care sa apara pe documentele emise"),
                                        windowTitle(), 1, QString());
    // Runs on activation rather than once in the constructor, so the right is checked again
    // whenever the window becomes active.
    utilityFM()->verificaDreptFereastra(this);
}

void TalteDateFM::BitBtn1Click()
{
    // The question is asked only when the memo check fails, since saving then wipes the stored
    // text. Answering No returns before the database is touched and leaves the window open.
    if (!utilityFM()->verificaMemoCompletat(alteDateMM)
        && !interfata::intreabaDaNu(
            QStringLiteral("Doriti stergerea datelor setate anterior care apar pe documente?\nAcestea nu vor mai apare pe documentele emise."),
                                    QStringLiteral("Mesaj")))
        return;
    platform::Database &bd = principalFM()->facturareDB;
    try {
        platform::Transaction tranzactie(bd);
        platform::Query q(bd);
        // The statement has no WHERE, so it sets the text on every row of emitent.
        q.setSql(QStringLiteral("update emitent set altedate=:paltedate"));
        // Bound as a parameter, so quotes and line breaks in the text need no escaping.
        q.setParam(QStringLiteral("paltedate"), alteDateMM->toPlainText());
        q.exec();
        tranzactie.commit();
    } catch (const platform::DbError &) {
        interfata::mesaj(QStringLiteral("Datele nu au putut fi salvate! "), QStringLiteral("Mesaj"));
        // Returning here skips close(), so the typed text stays in the box and the save can be
        // tried again.
        return;
    }
    close();
}

void TalteDateFM::BitBtn2Click()
{
    close();
}
