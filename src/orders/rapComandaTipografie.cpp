/*
 * Lays out the A4 print of one tipografiedoc order. The constructor prepares three queries that
 * share the parameter pidtipografiedoc but neither binds nor opens them, so that has to happen
 * before printing, with the same order id in each. The title band holds the order's own fields,
 * kept as members so they can be filled after construction; the detail band prints the rows of
 * repereQ, and the summary band lists the zones, whose text is put together from zoneQ just before
 * printing.
 */
#include "orders/rapComandaTipografie.h"

#include "app/principal.h"
#include "platform/db/query.h"
#include "platform/report/components.h"
#include "platform/report/report.h"

using namespace platform::report;

namespace {

// The returned label matters only where the caption has to be reached later, as with romayorQRL.
Label *legenda(Container *c, const char *nume, const char *text, double x, double y, double w, bool bold = false)
{
    Label *l = c->addCaption(QLatin1String(nume), QLatin1String(text), x, y, w, 5);
    l->font.setPointSize(9);
    l->font.setBold(bold);
    return l;
}

// A value field, created without text and with a dotted line under it, like a blank on a paper
// form.
Label *camp(Container *c, const char *nume, double x, double y, double w, bool bold = true)
{
    Label *l = c->addLabel(QLatin1String(nume), x, y, w, 5);
    l->font.setPointSize(9);
    l->font.setBold(bold);
    l->frame.bottom = true;
    l->frame.style = Qt::DotLine;
    return l;
}

Memo *memo(Container *c, const char *nume, double x, double y, double w, double h)
{
    Memo *m = c->addMemo(QLatin1String(nume), x, y, w, h);
    m->font.setPointSize(9);
    m->wordWrap = true;
    m->frame.setAll(true);
    return m;
}

} // namespace

TrapComandaTipografieFM::TrapComandaTipografieFM()
    : ReportForm(QStringLiteral("rapComandaTipografieFM"))
{
    platform::Database &db = principalFM()->facturareDB;
    comandaQ = new platform::Query(db, this);
    comandaQ->setObjectName(QStringLiteral("comandaQ"));
    comandaQ->setSql(QStringLiteral("SELECT * FROM tipografiedoc WHERE idtipografiedoc = :pidtipografiedoc"));
    repereQ = new platform::Query(db, this);
    // The detail expressions use repereQ as their prefix, so this object name has to stay in step
    // with them.
    repereQ->setObjectName(QStringLiteral("repereQ"));
    repereQ->setSql(QStringLiteral("SELECT poz, cod, denprodus, um, cantitate FROM tipografiereperedoc "
                                   "WHERE idtipografiedoc = :pidtipografiedoc ORDER BY poz"));
    zoneQ = new platform::Query(db, this);
    zoneQ->setObjectName(QStringLiteral("zoneQ"));
    zoneQ->setSql(QStringLiteral("SELECT * FROM tipografiedoczona WHERE idtipografiedoc = :pidtipografiedoc "
                                 "ORDER BY idtipografiedoczona"));

    // The positions below are in millimetres. The widest rows end at 188, for example 35 + 153 or
    // 158 + 30, which with side margins of 10 and 12 makes the 210 of A4.
    raport->units = Unit::Millimetres;
    raport->page.setPaper(PaperSize::A4);
    raport->page.setMargins(10, 10, 12, 10);
    // An order without items leaves repereQ empty, yet its title and zones still have to print.
    raport->options.printIfEmpty = true;

    Band *t = raport->addBand(QStringLiteral("QRBand1"), BandKind::Title, 120);
    legenda(t, "QRLabel1", "COMANDA NR.", 0, 2, 28, true);
    comandaNrQRL = camp(t, "comandaNrQRL", 28, 2, 40);
    legenda(t, "QRLabel2", "/ DATA", 70, 2, 14, true);
    dataComandaQRL = camp(t, "dataComandaQRL", 84, 2, 28);
    anulataQRL = camp(t, "anulataQRL", 150, 2, 38);
    anulataQRL->frame.bottom = false;
    anulataQRL->fontColor = Qt::red;
    legenda(t, "QRLabel3", "TERMEN LIVRARE :", 0, 9, 35, true);
    dataLivrareQRL = camp(t, "dataLivrareQRL", 35, 9, 30);
    legenda(t, "QRLabel4", "Beneficiar", 0, 16, 35);
    beneficiarQRL = camp(t, "beneficiarQRL", 35, 16, 153);
    legenda(t, "QRLabel5", "Denumire lucrare :", 0, 23, 35);
    denLucrareQRL = camp(t, "denLucrareQRL", 35, 23, 153);
    legenda(t, "QRLabel6", "Tip comanda :", 0, 30, 35);
    tipComandaQRL = camp(t, "tipComandaQRL", 35, 30, 60);
    legenda(t, "QRLabel7", "Stanta nr. :", 100, 30, 25);
    stantaNrQRL = camp(t, "stantaNrQRL", 125, 30, 63);
    legenda(t, "QRLabel8", "Descriere lucrare :", 0, 37, 35);
    descrLucrareQRM = memo(t, "descrLucrareQRM", 35, 37, 153, 16);
    legenda(t, "QRLabel9", "Responsabil lucrare :", 0, 56, 40);
    responsabilLucrareQRL = camp(t, "responsabilLucrareQRL", 40, 56, 55);
    legenda(t, "QRLabel10", "Modalitate taiere :", 100, 56, 35);
    modalitateTaiereQRL = camp(t, "modalitateTaiereQRL", 135, 56, 53);
    legenda(t, "QRLabel11", "Formatul pentru tipar :", 0, 63, 40);
    formatTiparQRL = camp(t, "formatTiparQRL", 40, 63, 55);
    // These four captions are kept as members, unlike the plain ones, so that they can be altered
    // for the order being printed.
    romayorQRL = legenda(t, "romayorQRL", "ROMAYOR", 0, 71, 30);
    adastQRL = legenda(t, "adastQRL", "ADAST", 35, 71, 25);
    legatorieQRL = legenda(t, "legatorieQRL", "LEGATORIE", 65, 71, 30);
    digitalQRL = legenda(t, "digitalQRL", "DIGITAL", 100, 71, 25);
    legenda(t, "QRLabel12", "Placile se gumeaza", 130, 71, 35);
    seGumeazaQRL = camp(t, "seGumeazaQRL", 165, 71, 20);
    legenda(t, "QRLabel13", "Pret convenit", 0, 79, 35);
    pretConvenitQRL = camp(t, "pretConvenitQRL", 35, 79, 35);
    monedaQRL = camp(t, "monedaQRL", 72, 79, 15);
    legenda(t, "QRLabel14", "Alte date pentru facturare", 0, 86, 60);
    obsQRM = memo(t, "obsQRM", 0, 92, 188, 12);
    // The column headings sit at the foot of the title band; their left edges and widths repeat
    // those of the detail columns below, and the two sets must change together.
    legenda(t, "QRLabel15", "Poz.", 0, 110, 12, true);
    legenda(t, "QRLabel16", "Cod", 12, 110, 30, true);
    legenda(t, "QRLabel17", "Material / produs", 42, 110, 100, true);
    legenda(t, "QRLabel18", "UM", 142, 110, 16, true);
    legenda(t, "QRLabel19", "Cantitate", 158, 110, 30, true);
    t->addShape(QStringLiteral("QRShape1"), ShapeKind::HorizontalLine, 0, 116, 188, 1);

    Band *d = raport->addBand(QStringLiteral("QRBand2"), BandKind::Detail, 6);
    // Name, expression, left edge and width. Each column begins where the previous one ends: 0 +
    // 12 = 12, 12 + 30 = 42, 42 + 100 = 142, 142 + 16 = 158.
    const QList<std::tuple<const char *, const char *, double, double>> coloane{
        {"pozQRE", "repereQ.poz", 0, 12},
        {"codQRE", "repereQ.cod", 12, 30},
        {"denprodusQRE", "repereQ.denprodus", 42, 100},
        {"umQRE", "repereQ.um", 142, 16},
        {"cantitateQRE", "repereQ.cantitate", 158, 30}};
    for (const auto &[nume, expresie, x, w] : coloane) {
        Expr *e = d->addExpr(QLatin1String(nume), QLatin1String(expresie), x, 0.5, w, 5);
        e->font.setPointSize(9);
    }

    Band *s = raport->addBand(QStringLiteral("QRBand3"), BandKind::Summary, 20);
    legenda(s, "QRLabel20", "Zone de tipar", 0, 2, 60, true);
    zoneQRM = memo(s, "zoneQRM", 0, 8, 188, 10);
    zoneQRM->frame.setAll(false);

    raport->setDataSet(repereQ);
    // The zones, one line each, once the form's queries are open.
    raport->beforePrint = [this](Report &, bool &) {
        // Emptied first, so that printing again does not add the zones a second time.
        zoneQRM->lines.clear();
        if (!zoneQ->isActive())
            return;
        // Going back to first() lets a repeated run read the zones from the top. Zone "A" with
        // nrcoli 2, culorifata 4 and culoriverso 1 gives "A: 2 coli, fata 4, verso 1".
        for (zoneQ->first(); !zoneQ->eof(); zoneQ->next())
            zoneQRM->lines << zoneQ->field(QStringLiteral("zona")).asString().trimmed() + QStringLiteral(": ")
                                  + zoneQ->field(QStringLiteral("nrcoli")).asString() + QStringLiteral(" coli, fata ")
                                  + zoneQ->field(QStringLiteral("culorifata")).asString().trimmed()
                                  + QStringLiteral(", verso ")
                                  + zoneQ->field(QStringLiteral("culoriverso")).asString().trimmed();
    };
}
