/*
 * Lets the user edit the company's share capital, a free text such as 5000RON. Showing the window
 * loads the current value through utilityFM(), and saving writes the box back to the emitent table
 * in one transaction. The window closes after a successful save and stays open with the typed text
 * after a database error.
 */
#include "admin/cs.h"

#include "admin/ajutorFerestre.h"
#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/instances.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TcsFM::TcsFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("csFM"));
    setWindowTitle(QStringLiteral("Inregistreaza / Modifica  Capitalul Social"));

    csEB = new QLineEdit(this);
    BitBtn1 = new QPushButton(QStringLiteral("SALVEAZA"), this);
    BitBtn2 = new QPushButton(QStringLiteral("IESIRE"), this);

    auto *rand = new QHBoxLayout;
    rand->addWidget(new QLabel(QStringLiteral("Capital Social"), this));
    rand->addWidget(csEB, 1);
    auto *butoane = new QHBoxLayout;
    butoane->addWidget(BitBtn1);
    butoane->addStretch(1);
    butoane->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(rand);
    layout->addWidget(new QLabel(QStringLiteral("Exemplu :  5000RON"), this));
    layout->addLayout(butoane);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

TcsFM::~TcsFM() = default;

TcsFM *csFM()
{
    return platform::ui::instance<TcsFM>();
}

void TcsFM::FormShow()
{
    // Reloaded at each showing, so text left from an abandoned edit is replaced.
    csEB->setText(utilityFM()->citesteCapitalSocial());
}

void TcsFM::FormActivate()
{
    utilityFM()->inregistreazaFereastra(objectName(), QStringLiteral("Modifica capitalul social definit in aplicatie"),
                                        windowTitle(), 1, QString());
    utilityFM()->verificaDreptFereastra(this);
}

void TcsFM::BitBtn1Click()
{
    // Trimmed first, so a box holding only spaces counts as a deletion and needs the user's
    // confirmation; any other text is saved without a format check.
    const QString capital = csEB->text().trimmed();
    if (capital.isEmpty()
        && !interfata::intreabaDaNu(
            QStringLiteral("Doriti stergerea capitalului social al firmei?\nAcesta nu va mai apare pe documentele emise."),
                                    QStringLiteral("Mesaj")))
        return;
    platform::Database &bd = principalFM()->facturareDB;
    try {
        platform::Transaction tranzactie(bd);
        platform::Query q(bd);
        // There is no where clause, so the value goes into every row of emitent. The text is bound
        // as a parameter, so quotes in it cannot break the statement.
        q.setSql(QStringLiteral("update emitent set capitalsocial=:pcs"));
        q.setParam(QStringLiteral("pcs"), capital);
        q.exec();
        tranzactie.commit();
    } catch (const platform::DbError &) {
        interfata::mesaj(QStringLiteral("A aparut o eroare la salvarea Capitalului Social! "), QStringLiteral("Mesaj"));
        // Returning before close() keeps the typed value for another try.
        return;
    }
    close();
}

void TcsFM::BitBtn2Click()
{
    close();
}
