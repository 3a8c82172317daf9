// Corrections of the register's selected invoice: the guards every correction
// shares (the tax-authority lock, the right to correct, the cancelled state)
// and the commands that hand the invoice to their dialogs.
#include "invoicing/factServVechi.h"

#include "app/principal.h"
#include "invoicing/schFirma.h"
#include "invoicing/schimbaDelegat.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"

#include <QLabel>
#include <QMenu>

namespace {

using platform::ui::Icon;

void mesajOk(const QString &text, const QString &captie, Icon icon = Icon::Information)
{
    platform::ui::ask({captie, text, icon, platform::ui::Ok, platform::ui::Ok});
}

} // namespace

bool TfsVechiFM::esteFacturaSelectataBlocataANAF(const QString &actiune)
{
    if (!esteFacturaTrimisaANAF(this, fsVechiQ->field(QStringLiteral("nrfactura")).asString(),
                                fsVechiQ->field(QStringLiteral("codfiscal")).asString(),
                                fsVechiQ->field(QStringLiteral("datafactura")).asDate()))
        return false;
    mesajOk(QStringLiteral("Aceasta factura a fost incarcata pe ANAF. Nu poate fi ") + actiune
                + QStringLiteral(".\r\nPentru a putea acces la aceasta functionalitate puteti activa optiunea 188 din "
                                 "Administrare->Configurare aplicatie ."),
            QStringLiteral("Atentionare"), Icon::Warning);
    return true;
}

bool TfsVechiFM::poateCorectaFactura()
{
    platform::Database &db = principalFM()->facturareDB;
    platform::Query f(db);
    f.setSql(QStringLiteral("select username from factura where idfactura = :pidfactura"));
    f.setParam(QStringLiteral("pidfactura"), fsVechiQ->field(QStringLiteral("idfactura")).value());
    f.open();
    const QString utilizator = principalFM()->numeUtilizator.trimmed();
    if (!f.isEmpty() && f.field(0).asString().trimmed() == utilizator)
        return true;
    platform::Query d(db);
    d.setSql(QStringLiteral("select drept from dreptprog where username = :pusername"));
    d.setParam(QStringLiteral("pusername"), principalFM()->numeUtilizator);
    d.open();
    // A user without a rights row has no administrator right.
    return !d.isEmpty() && !d.field(0).isNull() && d.field(0).asInteger() == 0;
}

QString TfsVechiFM::citesteNumeAngajatUtilizator()
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("select a.nume, a.prenume from dreptprog d join angajat a on a.idang = d.idang "
                            "where d.username = :pusername"));
    q.setParam(QStringLiteral("pusername"), fsVechiQ->field(QStringLiteral("username")).asString());
    q.open();
    if (q.isEmpty())
        return QStringLiteral(" ");
    return q.field(QStringLiteral("nume")).asString() + QLatin1Char(' ') + q.field(QStringLiteral("prenume")).asString();
}

bool TfsVechiFM::verificaCorectie(bool testListaGoala, bool testANAF, bool testDrept)
{
    const bool goala = !fsVechiQ->isActive() || fsVechiQ->isEmpty();
    if (testListaGoala && goala)
        return false;
    if (testANAF && !goala && esteFacturaSelectataBlocataANAF(QStringLiteral("modificata")))
        return false;
    if (testDrept && !goala && !poateCorectaFactura()) {
        mesajOk(QStringLiteral("Numai utilizatorul cu drepturi de administrare sau care a creat factura poate opera "
                               "modificari.\nFactura a fost preluata de utilizatorul '")
                    + fsVechiQ->field(QStringLiteral("username")).asString() + QStringLiteral("' = ")
                    + citesteNumeAngajatUtilizator() + QStringLiteral(" ."),
                QStringLiteral("Mesaj"));
        return false;
    }
    return !goala;
}

void TfsVechiFM::Corectiilafactura1Click()
{
    if (!fsVechiQ->isActive() || fsVechiQ->isEmpty())
        return;
    esteFacturaSelectataBlocataANAF(QStringLiteral("modificata"));
}

void TfsVechiFM::Schimbafirma1Click()
{
    if (!verificaCorectie(true, true, true))
        return;
    if (fsVechiQ->field(QStringLiteral("stare")).asString().trimmed() == QLatin1String("A")) {
        mesajOk(QStringLiteral("Nu poate fi schimbata firma pentru o factura ANULATA."), QStringLiteral("Mesaj"));
        return;
    }
    TschFirmaFM *d = schFirmaFM();
    d->idFactura = fsVechiQ->field(QStringLiteral("idfactura")).asInteger();
    d->nrFactura = fsVechiQ->field(QStringLiteral("nrfactura")).asString();
    d->Label1->setText(QStringLiteral("Factura ") + d->nrFactura + QStringLiteral(" a fost creata pentru firma ")
                       + fsVechiQ->field(QStringLiteral("denfirma")).asString());
    platform::ui::showModal(d);
    reimprospateazaLista();
}

void TfsVechiFM::Schimbadelegatullafactura1Click()
{
    if (!verificaCorectie(true, true, true))
        return;
    if (fsVechiQ->field(QStringLiteral("stare")).asString().trimmed() == QLatin1String("A")
        || fsVechiQ->field(QStringLiteral("ajunsa")).asString().trimmed() == QLatin1String("A")) {
        mesajOk(QStringLiteral("Nu poate fi schimbat delegatul pentru o factura ANULATA."), QStringLiteral("Mesaj"));
        return;
    }
    TschimbaDelegatFM *d = schimbaDelegatFM();
    d->idDoc = -1;
    d->idFactura = fsVechiQ->field(QStringLiteral("idfactura")).asInteger();
    d->nrDocument = fsVechiQ->field(QStringLiteral("nrdoc")).asString();
    d->idFirma = fsVechiQ->field(QStringLiteral("idfirma")).asInteger();
    d->Label1->setText(QStringLiteral("Factura ") + fsVechiQ->field(QStringLiteral("nrfactura")).asString());
    platform::ui::showModal(d);
    reimprospateazaLista();
}
