/*
 * Prints a cash payment or collection order on a global report form and shows it in preview. One
 * routine fills the form from a ready-made data structure, for filled, blank and specimen orders
 * alike. The other builds that structure from a saved document, found by its id, and passes it to
 * the first, so the layout rules stay in one place.
 */
#include "cash/tiparireDispozitie.h"
#include "cash/chitantaComun.h"
#include "cash/dispozitiepi.h"
#include "cash/raportDispozitiePI.h"

#include "app/principal.h"
#include "common/utility.h"
#include "invoicing/facturaServTiparire.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/report/components.h"
#include "platform/report/report.h"
#include "platform/ui/dialogs.h"

#include <QDate>

#include <exception>

using namespace platform::report;

namespace {

// Ties the release of the global form to the scope, so that it happens on a normal return and on
// an exception alike. It is declared after the creation succeeded, because a failed one leaves
// through the catch.
struct Eliberare
{
    ~Eliberare() { releaseGlobalForm<TraportDispozitiePIFM>(); }
};

} // namespace

// Fills the form in three steps: what every order shows, then either the cleared or the completed
// fields, then the equivalent, the cancelled mark and the specimen image. There is no direct
// printing here, only the preview.
void tiparesteDispozitie(const DateTiparireDispozitie &d)
{
    TraportDispozitiePIFM *r = nullptr;
    try {
        r = createGlobalForm<TraportDispozitiePIFM>();
    } catch (const std::exception &e) {
        platform::ui::message(QStringLiteral("Imprimanta 'default' a calculatorului este inchisa.\r\n")
                                  + QString::fromUtf8(e.what()),
                              QStringLiteral("Nu e valida imprimanta!"));
        return;
    }
    Eliberare eliberare;
    TdispozitiepiFM::completeazaDenumireEmitent();
    // Only the exact text "DP" means a payment; any other type is printed as a collection. The
    // heading and the wording before the amount both follow from this flag.
    const bool plata = d.tipDoc == QLatin1String("DP");
    r->serieNrQRL->caption = d.serieNumar;
    r->dataQRL->caption = d.data;
    r->tipDispozitieQRL->caption = plata ? QStringLiteral("PLATA") : QStringLiteral("INCASARE");
    r->QRLabel24->caption = plata ? QStringLiteral("Platit suma de") : QStringLiteral("Incasat suma de");
    r->casaQRL->caption = d.casa.isEmpty() ? QString() : QStringLiteral("Casa ") + d.casa;
    for (Label *l : {r->monedaQRL, r->monedaQRL1, r->monedaQRL2})
        l->caption = d.moneda;
    // Clears the personal, amount, date and signature fields for completion by hand. Series and
    // number, the date at the top, type, cash desk and currency are already set and remain.
    if (d.blanco) {
        for (Label *l : {r->numePrenumeQRL, r->functiaQRL, r->sumaQRL, r->sumaLitereQRL, r->scopQRL, r->actidentitateQRL,
                         r->serieBIQRL, r->sumaQRL1, r->dataQRL1, r->QRLabel22, r->sumaQRL2, r->dataQRL2, r->intocmitQRL,
                         r->cnpQRL, r->intocmitQRL1, r->cnpQRL1})
            l->caption.clear();
    } else {
        // The global separators are saved and restored around the conversion to words, so that it
        // cannot alter how amounts are shown elsewhere.
        const platform::FormatSettings separatori = platform::formatSettings();
        const QString litere = transformaSumaInLitere(d.suma.trimmed(), d.moneda).trimmed();
        platform::formatSettings() = separatori;
        // Figures and words joined in the form "suma (litere)", used in both confirmation blocks
        // lower on the page.
        const QString sumaSiLitere = d.suma + QStringLiteral(" (") + litere + QLatin1Char(')');
        r->numePrenumeQRL->caption = d.partener.trimmed();
        r->functiaQRL->caption = d.functia;
        r->sumaQRL->caption = d.suma;
        r->sumaLitereQRL->caption = litere;
        r->scopQRL->caption = d.scop;
        // Without an identity document the whole block is emptied, even its currency label. That
        // label was set in the loop above, so this has to come later or a lone currency would stay
        // on the page. Spaces alone count as no document.
        if (d.actIdentitate.trimmed().isEmpty()) {
            for (Label *l : {r->actidentitateQRL, r->serieBIQRL, r->sumaQRL1, r->monedaQRL1, r->dataQRL1})
                l->caption.clear();
        } else {
            r->actidentitateQRL->caption = d.actIdentitate;
            r->serieBIQRL->caption = d.serieAct;
            r->sumaQRL1->caption = sumaSiLitere;
            r->dataQRL1->caption = d.data;
        }
        r->QRLabel22->caption.clear();
        r->sumaQRL2->caption = sumaSiLitere;
        r->dataQRL2->caption = d.data;
        TutilityFM *u = utilityFM();
        u->afiseazaNumeSiCnpAngajat(r->intocmitQRL, r->cnpQRL, d.idAngajat);
        u->afiseazaNumeSiCnpAngajat(r->intocmitQRL1, r->cnpQRL1, d.idAngajat);
    }
    r->echivalentRONQRL->caption = d.echivalent;
    r->anulataQRL->caption = d.anulata ? QStringLiteral("***  A N U L A T A ***") : QString();
    // The image is hidden by reducing it to zero size; only a specimen keeps the size it has on
    // the form.
    if (!d.specimen) {
        r->QRImage1->setWidth(0);
        r->QRImage1->setHeight(0);
    }
    TiparireFacturaServ::aplicaStilRaport(r);
    r->raport->preview();
}

// Prints a saved order from its document id. The second argument is unnamed and has no effect.
// When the document is not found it returns without a message and leaves inPrevizualizare
// untouched.
void tiparesteDispozitieCasa(int idDoc, int, bool &inPrevizualizare)
{
    platform::Query q(principalFM()->facturareDB);
    // The outer joins keep the document even without partner, payment or cash desk. A document
    // with several payments would come back as several rows, hence LIMIT 1.
    q.setSql(QStringLiteral(
        "SELECT d.tipdoc, d.nrdoc, d.datadoc, d.obs, d.obsnir, d.altedate, d.obsbeneficiar, d.valdoc, d.codvaluta, "
        "d.stare, d.idang, d.afiscurschi, f.denfirma, c.dencasierie FROM doc d LEFT JOIN firma f ON f.idfirma = d.idfirma "
        "LEFT JOIN plati p ON p.iddoc = d.iddoc LEFT JOIN casierie c ON c.idcasierie = p.idcasierie "
        "WHERE d.iddoc = :piddoc LIMIT 1"));
    q.setParam(QStringLiteral("piddoc"), idDoc);
    q.open();
    if (q.isEmpty())
        return;
    auto camp = [&q](const char *nume) { return q.field(QLatin1String(nume)).asString(); };
    DateTiparireDispozitie d;
    // Trimmed because the type is later compared exactly with "DP"; with a trailing space a
    // payment would be printed as a collection.
    d.tipDoc = camp("tipdoc").trimmed();
    d.serieNumar = camp("nrdoc");
    d.data = q.field(QStringLiteral("datadoc")).asDate().toString(QStringLiteral("dd.MM.yyyy"));
    d.casa = camp("dencasierie").trimmed();
    d.partener = camp("denfirma");
    d.functia = camp("obs");
    // As the window shows an amount: with the company's separators.
    d.suma = formateazaSuma(q.field(QStringLiteral("valdoc")).asFloat());
    d.moneda = camp("codvaluta").trimmed();
    d.scop = camp("obsnir");
    d.actIdentitate = camp("altedate");
    d.serieAct = camp("obsbeneficiar");
    d.echivalent = TiparireFacturaServ::formeazaTextEchivalentLei(idDoc);
    d.idAngajat = q.field(QStringLiteral("idang")).asInteger();
    d.anulata = camp("stare") == QLatin1String("A");
    d.specimen = false;
    // Tells the caller, through its own variable, that a preview is on the screen; it is set only
    // for the duration of the call below.
    inPrevizualizare = true;
    tiparesteDispozitie(d);
    inPrevizualizare = false;
}
