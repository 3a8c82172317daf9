// The printed takings document of a saved takings document.
#include "cash/prelMonetar.h"
#include "cash/rapMonetar.h"

#include "app/principal.h"
#include "invoicing/facturaServTiparire.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/report/components.h"
#include "platform/report/report.h"
#include "platform/ui/dialogs.h"

#include <exception>

using namespace platform::report;

namespace {

// T is the one-copy or the two-copy form. The second derives from the first, so one body serves
// both and asks the form itself how many copies to fill.
template <class T>
void tipareste(int idMonetar)
{
    T *r = nullptr;
    try {
        r = createGlobalForm<T>();
    } catch (const std::exception &) {
        platform::ui::message(QStringLiteral("Imprimanta 'default' a calculatorului este inchisa."),
                              QStringLiteral("Nu e valida imprimanta!"));
        return;
    }
    // Declared after the creation succeeded, so a failed creation releases nothing, while every
    // later exit, exceptions included, releases the form. The form therefore has to outlive the
    // preview call below.
    struct Eliberare
    {
        ~Eliberare() { releaseGlobalForm<T>(); }
    } eliberare;
    platform::formatSettings().thousandSeparator = principalFM()->separatorMii;
    platform::formatSettings().decimalSeparator = principalFM()->separatorZecimal;
    // The parameter must be set before Query1 opens, since it selects the document to print.
    r->Query1->setParam(QStringLiteral("pidmonetar"), idMonetar);
    platform::Query emitent(principalFM()->facturareDB);
    emitent.setSql(QStringLiteral("SELECT e.denemitent, e.adremitent, j.denjudet, e.nrregcom, e.codfiscal, "
                                  "e.capitalsocial FROM emitent e LEFT JOIN judet j ON j.codjudet = e.codjudet LIMIT 1"));
    emitent.open();
    r->Query1->open();
    // The second copy joins the list just when the form has drawn it; otherwise its label pointers
    // lead to no components.
    QList<TrapMonetar1FM::Exemplar *> exemplare{&r->exemplar1};
    if (r->douaExemplare())
        exemplare << &r->exemplar2;
    for (TrapMonetar1FM::Exemplar *e : exemplare) {
        e->emitentQRL->caption = emitent.field(QStringLiteral("denemitent")).asString().trimmed();
        e->emCifQRL->caption = emitent.field(QStringLiteral("codfiscal")).asString().trimmed();
        e->emNrRegQRL->caption = emitent.field(QStringLiteral("nrregcom")).asString().trimmed();
        e->emAdrQRL->caption = emitent.field(QStringLiteral("adremitent")).asString().trimmed();
        e->emJudetQRL->caption = emitent.field(QStringLiteral("denjudet")).asString().trimmed();
        // The issuer captions come from their own query and are set regardless; the ones below
        // need a row of the document, so they are skipped when it returns none.
        if (r->Query1->isEmpty())
            continue;
        e->casieriaQRL->caption = r->Query1->field(QStringLiteral("dencasierie")).asString().trimmed();
        e->nrfactQRL->caption = QStringLiteral("Seria ") + r->Query1->field(QStringLiteral("serie")).asString().trimmed()
                                + QStringLiteral(" numar ") + r->Query1->field(QStringLiteral("numar")).asString();
        e->dataQRL->caption = r->Query1->field(QStringLiteral("datadoc")).asString();
    }
    // Back to the first row before the report walks the lines.
    r->Query1->first();
    TiparireFacturaServ::aplicaStilRaport(r);
    r->raport->previewSettings.maximised = true;
    r->raport->previewSettings.zoom = PreviewZoom::Percent100;
    r->raport->preview();
    r->Query1->close();
}

} // namespace

void TprelMonetarFM::vizualizeazaMonetar(int idMonetar, bool unExemplar)
{
    // Both forms print the same data; the flag decides only whether the page carries one copy or
    // two.
    if (unExemplar)
        tipareste<TrapMonetar1FM>(idMonetar);
    else
        tipareste<TrapMonetarFM>(idMonetar);
}
