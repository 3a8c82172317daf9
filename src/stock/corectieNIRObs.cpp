/*
 * Lets the user rewrite the observations of one saved note, held in doc.obsnir. The opener sets
 * iddoc before the window is shown; FormShow loads the captions and the text for that id, and the
 * button hands the UPDATE to corecteaza of the base class, which checks the interval and reports
 * the outcome.
 */
#include "stock/corectieNIRObs.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TcorectieNIRObsFM *corectieNIRObsFM()
{
    return platform::ui::instance<TcorectieNIRObsFM>();
}

TcorectieNIRObsFM::TcorectieNIRObsFM(QWidget *parent)
    : TcorectieNirSalvatFM(parent, QStringLiteral("corectieNIRObsFM"), QStringLiteral("Corectie observatii NIR"))
{
    radacina->addWidget(new QLabel(QStringLiteral("Observatii NIR"), this));
    obsMM = new QPlainTextEdit(this);
    obsMM->setObjectName(QStringLiteral("obsMM"));
    radacina->addWidget(obsMM, 1);
    // Comes last because it appends the button row under whatever radacina already holds.
    adaugaButoane(QStringLiteral("Salveaza observatii"));
}

void TcorectieNIRObsFM::FormShow()
{
    incarcaDateNir(iddoc);
}

void TcorectieNIRObsFM::FormActivate()
{
    utilityFM()->inregistreazaFereastra(objectName(), QStringLiteral("Corectie observatii la NIR"), windowTitle(),
                                        isVisible() ? 1 : 0, QStringLiteral("nirVechi"));
    utilityFM()->verificaDreptFereastra(this);
}

void TcorectieNIRObsFM::incarcaDateNir(int idDoc)
{
    obsMM->clear();
    platform::Query q(principalFM()->facturareDB);
    // The join to reperenir repeats the document for each of its lines, and DISTINCT folds the
    // repeats into one row per warehouse. A note without lines gives no row, so the captions and
    // the box end up empty.
    q.setSql(QStringLiteral("SELECT DISTINCT d.nrdoc, d.datadoc, d.obsnir, g.den FROM doc d JOIN reperenir rn ON "
                            "rn.iddoc = d.iddoc JOIN gestiune g ON g.idgestiune = rn.idgestiune WHERE d.iddoc = :piddoc"));
    q.setParam(QStringLiteral("piddoc"), idDoc);
    q.open();
    const bool gasit = !q.isEmpty();
    numarLL->setText(gasit ? q.field(QStringLiteral("nrdoc")).asString().trimmed() : QString());
    dataLL->setText(gasit ? q.field(QStringLiteral("datadoc")).asDate().toString(QStringLiteral("yyyy-MM-dd")) : QString());
    gestiuneaLL->setText(gasit ? q.field(QStringLiteral("den")).asString().trimmed() : QString());
    if (gasit)
        obsMM->setPlainText(q.field(QStringLiteral("obsnir")).asString());
}

void TcorectieNIRObsFM::salveazaObservatii()
{
    // The lambda runs only once corecteaza has found the note inside the interval, and a DbError
    // thrown in it is caught there.
    corecteaza(QStringLiteral("observatiile"), platform::ui::Icon::Information, [this] {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral("UPDATE doc SET obsnir = :pobsnir WHERE iddoc=:piddoc "));
        q.setParam(QStringLiteral("pobsnir"), obsMM->toPlainText());
        q.setParam(QStringLiteral("piddoc"), iddoc);
        q.exec();
        return true;
    });
}

void TcorectieNIRObsFM::BitBtn1Click()
{
    salveazaObservatii();
    // corecteaza gives no result back, so the window closes after a refusal or an error too, and
    // FormClose then clears iddoc.
    close();
}
