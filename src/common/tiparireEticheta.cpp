/*
 * Applies the stored layout of a price label to a report form and spreads the label over one to
 * three columns. Stored rows go first to the unsuffixed fields, then hidden fields are collapsed,
 * and last the copies take their geometry from those fields. That order matters, because the
 * copies read the final values of the first label. Components absent from the form are skipped.
 */
#include "common/tiparireEticheta.h"

#include "app/principal.h"
#include "common/tiparireStil.h"
#include "platform/db/query.h"
#include "platform/report/reportform.h"

#include <QStringList>

using namespace platform::report;

namespace {

// The fields of the label; only the name and the code take a stored height.
const QStringList kCampuri = {QStringLiteral("denReperQRE"),   QStringLiteral("codQRE"),
                              QStringLiteral("pretReferintaQRE"), QStringLiteral("pretCuTVAQRE"),
                              QStringLiteral("cantPachetQRE"), QStringLiteral("monedaQRL")};

bool areInaltime(const QString &camp)
{
    return camp == QLatin1String("denReperQRE") || camp == QLatin1String("codQRE");
}

} // namespace

// Surrounding spaces are accepted, so " 2 " gives 2, while "2.5" fails the conversion and gives 3.
// The result stays within 1 to 3, which aplicaMachetaEticheta relies on when it divides by it.
int coloaneEticheta(const QString &valoare)
{
    bool ok = false;
    const int n = valoare.trimmed().toInt(&ok);
    return ok && n >= 1 && n <= 3 ? n : 3;
}

void aplicaMachetaEticheta(ReportForm *raport, bool transparent)
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT * FROM setariproprietati WHERE UPPER(TRIM(numeraport)) = "
                            "UPPER(TRIM('rapEtichetaFM')) "));
    q.open();
    Band *banda = raport->component<Band>(QStringLiteral("QRBand1"));
    int coloane = 3;
    QStringList ascunse;
    for (q.first(); !q.eof(); q.next()) {
        const QString camp = q.field(QStringLiteral("dencamp")).asString().trimmed();
        const QString proprietate = q.field(QStringLiteral("proprietate")).asString().trimmed();
        const QString text = q.field(QStringLiteral("valoare")).asString().trimmed();
        // Handled before the number check below, because coloaneEticheta turns bad text into three
        // columns instead of skipping the row.
        if (camp == QLatin1String("coloanePagina") && proprietate == QLatin1String("coloane")) {
            coloane = coloaneEticheta(text);
            continue;
        }
        bool ok = false;
        const int valoare = text.toInt(&ok);
        if (!ok)
            continue; // a value that is no whole number leaves the design value
        if (camp == QLatin1String("QRBand1") && proprietate == QLatin1String("Height")) {
            if (banda)
                banda->setHeight(valoare);
            continue;
        }
        if (!kCampuri.contains(camp))
            continue;
        auto *c = raport->component<TextComponent>(camp);
        if (!c)
            continue;
        // A size of zero or less matches no branch here, so the design font stays.
        if (proprietate == QLatin1String("FontSize") && valoare > 0)
            c->font.setPointSize(valoare);
        else if (proprietate == QLatin1String("Top"))
            c->setTop(valoare);
        else if (proprietate == QLatin1String("Left"))
            c->setLeft(valoare);
        else if (proprietate == QLatin1String("Width"))
            c->setWidth(valoare);
        else if (proprietate == QLatin1String("Height") && areInaltime(camp))
            c->setHeight(valoare);
        else if (proprietate == QLatin1String("Visible") && valoare == 0)
            ascunse << camp;
    }
    // Hidden wins over a width stored in any order.
    for (const QString &camp : std::as_const(ascunse)) {
        // Width zero is what hides a field; the copies below take over that width and disappear
        // with it.
        if (auto *c = raport->component<TextComponent>(camp))
            c->setWidth(0);
    }

    const int latimeBanda = banda ? banda->width() : raport->raport->width();
    // Whole-number division: a band 700 wide with three columns gives 233, so the copies sit 233
    // and 466 to the right of the first label.
    const int decalaj = latimeBanda / coloane;
    for (const QString &camp : kCampuri) {
        auto *c = raport->component<TextComponent>(camp);
        if (!c)
            continue;
        for (int k = 1; k <= 2; ++k) {
            auto *copie = raport->component<TextComponent>(camp + QString::number(k));
            if (!copie)
                continue;
            copie->font.setPointSize(c->font.pointSize());
            copie->setTop(c->top());
            // Copies beyond the chosen column count get width zero: with two columns, copy 1 shows
            // and copy 2 does not.
            copie->setWidth(k < coloane ? c->width() : 0);
            if (areInaltime(camp))
                copie->setHeight(c->height());
            copie->setLeft(c->left() + k * decalaj);
        }
    }

    TtiparireStil::seteazaTransparentaRaport(raport, transparent);
}
