/*
 * Prints one order through the global report form and shows its preview. The title band is filled
 * from a query of its own that joins the order to its firm, the two long texts come through the
 * utility form, and the form's own three queries are then reopened on the same id. Style is
 * applied once everything is filled, just before the preview. A guard object closes the queries
 * and releases the form on every way out after its creation.
 */
#include "orders/tiparireComandaTipografie.h"

#include "app/principal.h"
#include "common/tiparireStil.h"
#include "common/utility.h"
#include "orders/rapComandaTipografie.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/report/components.h"
#include "platform/ui/dialogs.h"

#include <exception>

using namespace platform::report;

namespace {

// Exists only once the form has been created, so its pointer is not null. The try block keeps an
// error from leaving the destructor, which would end the program; if one close fails the later
// ones are skipped, but the form is still released.
struct Eliberare
{
    TrapComandaTipografieFM *formular;
    ~Eliberare()
    {
        // The form's queries in the reverse order, then the form; nothing here is reported.
        try {
            formular->zoneQ->close();
            formular->repereQ->close();
            formular->comandaQ->close();
        } catch (...) {
        }
        releaseGlobalForm<TrapComandaTipografieFM>();
    }
};

// Gives an empty text for a null date, otherwise day first with leading zeros: 5 March 2024
// becomes 05.03.2024. The callers check for an empty result before asking for the field.
QString data(const platform::Query &q, const char *coloana)
{
    const platform::Field f = q.field(QLatin1String(coloana));
    return f.isNull() ? QString() : f.asDate().toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

void tiparesteComandaTipografie(int idTipografieDoc, bool &inPrevizualizare)
{
    TrapComandaTipografieFM *r = nullptr;
    try {
        r = createGlobalForm<TrapComandaTipografieFM>();
    } catch (const std::exception &e) {
        platform::ui::message(QStringLiteral("Imprimanta 'default' a calculatorului este inchisa.\r\n")
                                  + QString::fromUtf8(e.what()),
                              QStringLiteral("Nu e valida imprimanta!"));
        return;
    }
    Eliberare eliberare{r};

    {
        platform::Query q(principalFM()->facturareDB);
        // In SQL, joining null to a text gives null, so without coalesce a cancelled order with no
        // name would lose its mark. "Pliante" becomes "Pliante - ANULATA". The outer join keeps an
        // order whose firm is not found.
        q.setSql(QStringLiteral(
            "SELECT CASE WHEN t.stare = 'A' THEN coalesce(t.denumirelucrare, '') || ' - ANULATA' "
            "ELSE t.denumirelucrare END AS denumirelucrare, t.stare, t.romayor, t.adast, t.legatorie, t.digital, "
            "t.segumeaza, t.serienrdoc, t.datadoc, t.termenlivrare, t.tipcomanda, t.stantanr, t.responsabillucrare, "
            "t.modalitatetaiere, t.formattipar, t.pretconvenit, t.moneda, f.denfirma "
            "FROM tipografiedoc t LEFT OUTER JOIN firma f ON f.idfirma = t.idfirma "
            "WHERE t.idtipografiedoc = :pidtipografiedoc"));
        q.setParam(QStringLiteral("pidtipografiedoc"), idTipografieDoc);
        q.open();
        // With no row every text is empty, so an unknown id leaves blank labels. Trimming lets the
        // comparisons below ignore padding.
        auto text = [&q](const char *c) { return q.isEmpty() ? QString() : q.field(QLatin1String(c)).asString().trimmed(); };
        r->anulataQRL->caption = text("stare") == QLatin1String("A") ? QStringLiteral("ANULATA") : QString();
        const QList<std::pair<Label *, const char *>> marcaje{
            {r->romayorQRL, "romayor"}, {r->adastQRL, "adast"}, {r->legatorieQRL, "legatorie"}, {r->digitalQRL, "digital"}};
        // Only "1" makes a mark bold; null, another value or a missing row strikes it out.
        for (const auto &[l, coloana] : marcaje) {
            if (text(coloana) == QLatin1String("1"))
                l->font.setBold(true);
            else
                l->font.setStrikeOut(true);
        }
        r->seGumeazaQRL->caption = text("segumeaza") == QLatin1String("1") ? QStringLiteral("DA") : QStringLiteral("NU");
        r->comandaNrQRL->caption = text("serienrdoc");
        r->dataComandaQRL->caption = q.isEmpty() ? QString() : data(q, "datadoc");
        r->dataLivrareQRL->caption = q.isEmpty() ? QString() : data(q, "termenlivrare");
        r->beneficiarQRL->caption = text("denfirma");
        r->denLucrareQRL->caption = q.isEmpty() ? QString() : q.field(QStringLiteral("denumirelucrare")).asString();
        r->tipComandaQRL->caption = text("tipcomanda");
        r->stantaNrQRL->caption = text("stantanr");
        r->responsabilLucrareQRL->caption = text("responsabillucrare");
        r->modalitateTaiereQRL->caption = text("modalitatetaiere");
        r->formatTiparQRL->caption = text("formattipar");
        r->pretConvenitQRL->caption = text("pretconvenit");
        r->monedaQRL->caption = text("moneda");
    }
    TutilityFM *u = utilityFM();
    const QString id = QString::number(idTipografieDoc);
    r->descrLucrareQRM->lines = QStringList{u->citesteCampTextLung(QStringLiteral("tipografiedoc"),
                                                                   QStringLiteral("descrierelucrare"),
                                                                   QStringLiteral("idtipografiedoc"), id)};
    r->obsQRM->lines = QStringList{u->citesteCampTextLung(QStringLiteral("tipografiedoc"), QStringLiteral("obs"),
                                                          QStringLiteral("idtipografiedoc"), id)};
    // Closing first lets each query run again with this order's id, even if it was already open.
    for (platform::Query *q : {r->comandaQ, r->repereQ, r->zoneQ}) {
        q->close();
        q->setParam(QStringLiteral("pidtipografiedoc"), idTipografieDoc);
        q->open();
    }
    TtiparireStil::aplicaStilRaport(r);
    // Raised only after filling and styling, so an error before this point leaves the caller's
    // flag untouched.
    inPrevizualizare = true;
    r->raport->preview();
    inPrevizualizare = false;
}
