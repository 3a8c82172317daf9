// "SALVEAZA si genereaza NIR": the checks, the window read once into the data
// of the save, the transaction (prelNirSalvare.cpp), then the print and the
// reset for the next note.
#include "stock/prelNir.h"
#include "stock/prelNirSalvare.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "stock/prelNirInterne.h"
#include "stock/sqlCuParametri.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <cfenv>
#include <cmath>

namespace {

// At `zecimale` decimals, a tie going to the even neighbour.
double rotunjesteLaParZecimale(double valoare, int zecimale)
{
    // Works by scaling up, rounding to a whole number and scaling back. nearbyint follows the
    // thread's current rounding mode, so the mode is forced to nearest-even first and put back
    // afterwards; otherwise later arithmetic on this thread would inherit it. With 2 decimals,
    // 0.125 becomes 12.5, then 12, then 0.12.
    const double f = std::pow(10.0, zecimale);
    const int mod = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(valoare * f) / f;
    std::fesetround(mod);
    return r;
}

// The value as its own 15-digit text read back: what a computed amount is
// "carried through its text form".
double prinText(double valoare)
{
    // Fifteen digits drop the binary noise of a product or sum: 0.1 + 0.2 is held as
    // 0.30000000000000004 and comes back as 0.3. Both conversions use the C locale, so the
    // window's separators play no part.
    return QString::number(valoare, 'g', 15).toDouble();
}

// Counts the characters after the last decimal separator, without checking that they are digits.
// With a comma as separator, "12,50" gives 2, while "12" and "12," both give 0.
int numaraZecimalePrelNirSalvareDate(const QString &text)
{
    const QString t = text.trimmed();
    const int poz = t.lastIndexOf(principalFM()->separatorZecimal);
    return poz < 0 ? 0 : int(t.size() - poz - 1);
}

// A blank text becomes a null QVariant rather than an empty string; other text is stored trimmed.
QVariant textSauNull(const QString &text)
{
    return text.trimmed().isEmpty() ? QVariant() : QVariant(text.trimmed());
}

// Blank means NULL, while "0" stays a real 0. Text that is not a whole number, such as "30 zile",
// throws and so ends the collecting before a row is written.
QVariant intregSauNull(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QVariant();
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok)
        throw std::invalid_argument("intreg");
    return v;
}

// Picks the most specific text: the database's own message, then the database text kept by a
// failed save step, then what(). A conversion that failed in this code therefore shows its short
// tag, such as "intreg".
QString textEroarePrelNirSalvareDate(const std::exception &e)
{
    if (const auto *db = dynamic_cast<const platform::DbError *>(&e))
        return db->message();
    if (const auto *s = dynamic_cast<const EroareSalvareNir *>(&e))
        return s->text();
    return QString::fromUtf8(e.what());
}

} // namespace

// Scales by 0.01 in both directions instead of by a power of ten, so the last binary digits can
// differ from rotunjesteLaParZecimale. 0.125 gives 0.12 and 0.375 gives 0.38. The rounding mode is
// restored before returning.
double rotunjesteNirLaPar(double valoare)
{
    const int mod = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(valoare / 0.01) * 0.01;
    std::fesetround(mod);
    return r;
}

// Goes through the header, the supplier document, the delegate and the payment, then makes one
// pass over the grid that builds the lines and adds up the note's totals. The exchange rate has to
// be read before that pass, because the lines carry it too. When a conversion throws, the
// half-filled local data are dropped and the caller's copy stays untouched.
DateNir colecteazaDateNir(TprelNirFM &f)
{
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    // The separators are put in the shared format settings before the first number is converted,
    // and they stay set after this function returns.
    platform::formatSettings().thousandSeparator = p->separatorMii;
    platform::formatSettings().decimalSeparator = p->separatorZecimal;
    const QString mii(p->separatorMii);
    auto nr = [u](const QString &text) { return u->textInNumar(text); };
    // This second converter is handed the thousands separator explicitly. In the lines it reads
    // the supplier's quantity and the currency price meant for the warehouse row; the other
    // amounts go through nr.
    auto nrFaraSep = [u, &mii](const QString &text) { return u->textInNumarFaraSeparator(text, mii); };
    // Number of decimals for unit prices, unit markup and unit VAT; a setting of zero or less
    // falls back to 2.
    const int z134 = p->optiune134 > 0 ? p->optiune134 : 2;
    auto d = [](double v, int zecimale) { return TutilityFM::formateazaValoare(v, zecimale); };

    DateNir date;
    // The number box counts only when it is shown in the window. Once shown it must hold a whole
    // number: a blank box fails the save instead of falling back to a generated number.
    date.numarTastat = f.nrNIREB->isVisibleTo(&f);
    if (date.numarTastat) {
        bool ok = false;
        date.numarTastatValoare = f.nrNIREB->text().trimmed().toInt(&ok);
        if (!ok)
            throw std::invalid_argument("numar NIR");
    }
    date.idSerie = f.seriaDBLCB->keyValue().toInt();
    date.radacinaSerie = f.seriaDBLCB->currentText();
    date.data = f.dataEB->text().trimmed();
    date.dataSql = u->convertesteDataPentruSql(date.data);
    date.idGestiune = f.gestDBLCB->keyValue().toInt();
    date.idFirma = f.listaFirmeQ->field(QStringLiteral("idfirma")).asInteger();
    date.idAngajat = p->idAngajatUtilizator;
    date.numeUtilizator = p->numeUtilizator;
    date.numeCalculator = p->numeCalculator();
    const bool inValuta = f.esteNirInValuta();
    const QString moneda = f.codValuta();
    date.codValutaNir = inValuta ? moneda : QStringLiteral("RON");
    date.neplatitorTva = f.firmaNeplatitoareTva;
    date.maiMulte = f.maiMulteCB->isChecked();
    date.leagaSerieDeGestiune = p->optiune33 == 0;
    date.validareStoc = f.validareStoc;
    // The notes are stored when at least one line has more than spaces, or when the document total
    // has to appear there. Otherwise the value stays NULL. The text from textTotalDocument() goes
    // in front in both cases.
    const QString obs = f.obsMM->toPlainText();
    bool areObservatii = false;
    for (const QString &l : obs.split(QLatin1Char('\n')))
        areObservatii = areObservatii || !l.trimmed().isEmpty();
    if (areObservatii || f.totalDocumentInObservatii)
        date.observatii = QString(f.textTotalDocument() + obs);

    // Supplier document.
    date.tipDocument = f.tipDocLivDBLCB->keyValue();
    date.nrDocument = f.nrDocLivEB->text().trimmed();
    date.denDocument
        = f.descrDocLivEB->text().trimmed().isEmpty() ? QStringLiteral("MARFA") : f.descrDocLivEB->text().trimmed();
    date.valoareDocument = sqlstoc::numar(nr(f.totalEB->text()));
    date.codValutaDocument = moneda;
    date.dataDocumentSql = u->convertesteDataPentruSql(f.dataDocLivEB->text().trimmed());
    // No typed rate leaves this NULL, which also keeps the cursschimb column out of the lines
    // below.
    if (!f.cursSchimbEB->text().trimmed().isEmpty())
        date.rataSchimb = sqlstoc::numar(nr(f.cursSchimbEB->text()));
    // The same box has two readings. With a payment taken over its text is kept as typed, but for
    // mode "6" it is also the number of days and must then be a whole number. In the other modes
    // the due days and due date stay NULL. Without a payment, both come from their own boxes.
    if (f.preiaDocPlataCB->isChecked()) {
        date.cecChitanta = f.infoModPlataEB->text();
        if (f.modPlataDBLCB->keyValue() == QLatin1String("6")) {
            date.scadentZile = intregSauNull(f.infoModPlataEB->text());
            date.dataScadenta = u->convertesteDataPentruSql(f.dataPlataEB->text().trimmed());
        }
    } else {
        date.scadentZile = intregSauNull(f.scadentZileEB->text());
        if (!f.scadentDataEB->text().trimmed().isEmpty())
            date.dataScadenta = u->convertesteDataPentruSql(f.scadentDataEB->text().trimmed());
    }
    // Stored as 1 or left NULL; a 0 is never written here.
    if (f.tvaLaIncasareCB->isVisibleTo(&f) && f.tvaLaIncasareCB->isChecked())
        date.tvaLaIncasare = 1;
    date.v5 = sqlstoc::numar(nr(f.valfaratvaEB->text()));
    date.v6 = sqlstoc::numar(nr(f.tvaEB->text()));
    date.total = sqlstoc::numar(nr(f.totalEB->text()));
    // Keeps a blank transport cost (NULL) apart from a typed 0.
    auto transport = [&](const QLineEdit *e) {
        return e->text().trimmed().isEmpty() ? QVariant() : sqlstoc::numar(nr(e->text()));
    };
    date.transportFaraTva = transport(f.cheltuieliTransportEB);
    date.transportTva = transport(f.tvaTransportEB);
    date.transportTotal = transport(f.totalTransportEB);

    // Delegate and transport.
    date.numeDelegat = f.numeDelegEB->text();
    date.serieBi = f.serieBuletinEB->text();
    date.nrBi = f.nrBuletinEB->text();
    // The vehicle number is taken only together with a chosen means of transport; a number typed
    // without one is ignored.
    if (!f.transportLCB->currentText().trimmed().isEmpty()) {
        date.idMijlocTransport = f.transportLCB->keyValue().toInt();
        date.nrTransport = u->eliminaSpatii(f.nrTranspEB->text().trimmed());
    }

    // Payment at reception.
    if (f.preiaDocPlataCB->isChecked()) {
        // Also set for mode 6, so codModPlata is what tells payment at a term from the others. The
        // document number, date and rate stay NULL when their boxes are blank, but the paid amount
        // is converted in all cases.
        date.plataLaReceptie = true;
        date.codModPlata = f.modPlataDBLCB->keyValue().toInt();
        if (!f.infoModPlataEB->text().trimmed().isEmpty())
            date.nrDocPlata = f.infoModPlataEB->text().trimmed();
        if (!f.dataPlataEB->text().trimmed().isEmpty())
            date.dataDocPlata = u->convertesteDataPentruSql(f.dataPlataEB->text().trimmed());
        if (!f.cursSchimbEB->text().trimmed().isEmpty())
            date.cursSchimbPlata = sqlstoc::numar(nr(f.cursSchimbEB->text()));
        date.valoarePlata = sqlstoc::numar(nr(f.valPlatitaEB->text()));
        date.observatiiPlata = QStringLiteral("Plata ") + f.tipDocLivDBLCB->currentText() + QLatin1Char(' ')
            + f.nrDocLivEB->text() + QStringLiteral(" din data ") + f.dataDocLivEB->text();
    }

    // Lines and the note's totals.
    const bool platitor = !f.firmaNeplatitoareTva;
    const QVariant curs = date.rataSchimb;
    // Running totals, kept unrounded until after the loop: supplier value without VAT, supplier
    // value with VAT, reception VAT and reception value without VAT.
    double sf = 0, sc = 0, tv = 0, rf = 0;
    for (int r = 0; r < f.numarLinii(); ++r) {
        auto cell = [&](int col) { return f.textLinie(r, col); };
        const QString cod = f.ListView1->text(r, 0);
        LinieNir l;
        l.pozitie = r + 1;
        // A blank product id becomes 0, which together with the save tick marks the line below as
        // a new product.
        l.idReper = cell(f.colIdReper).trimmed().isEmpty() ? 0 : cell(f.colIdReper).trimmed().toInt();
        l.idGestiuneLinie = cell(f.colIdGest).trimmed().toInt();
        l.salveaza = !cell(f.colSalveaza).trimmed().isEmpty();
        l.um = cell(f.colUm);
        l.cod = cod.trimmed();
        l.denumireCatalog = cell(f.colDenumire);
        l.idRepernirStorno
            = cell(f.colIdRepernirStorno).trimmed().isEmpty() ? 0 : cell(f.colIdRepernirStorno).trimmed().toInt();
        const bool storno = l.idRepernirStorno > 0;

        // Only the name stored on the line collects suffixes, in a fixed order: code, lot, expiry,
        // reversed note. "Lapte" with code A1 and lot 77 becomes "Lapte (A1) (LOT77)". The
        // catalogue name was copied before this and stays as typed.
        QString den = cell(f.colDenumire);
        if (f.afiseazaCodProdusCB->isChecked() && !cod.trimmed().isEmpty())
            den += QStringLiteral(" (") + cod + QStringLiteral(")");
        if (cell(f.colLotInDenumire) == QLatin1String("1") && !cell(f.colLot).trimmed().isEmpty())
            den += QStringLiteral(" (LOT") + cell(f.colLot).trimmed() + QStringLiteral(")");
        if (cell(f.colExpirareInDenumire) == QLatin1String("1") && !cell(f.colExpirare).trimmed().isEmpty())
            den += QStringLiteral(" (Exp.") + cell(f.colExpirare).trimmed() + QStringLiteral(")");
        if (storno)
            den += QStringLiteral(" (storno la nir ") + cell(f.colStorno) + QStringLiteral(")");

        const double qF = nrFaraSep(cell(f.colCantFurniz));
        const double qR = nr(cell(f.colCantRecep));
        const double pF = nr(cell(f.colPretFurniz));
        const double rF = nr(cell(f.colTvaFurniz));
        const double pR = nr(cell(f.colPretRecepFaraTva));
        const double rR = nr(cell(f.colTvaRecep));
        const double pG = nr(cell(f.colPretRecepCuTva));
        const QString flag = cell(f.colCuFaraTva).trimmed();
        // For a firm that does not pay VAT, the supplier's VAT is part of the cost. A price of 10
        // at 19% becomes 11.90 with 2 decimals, and 3 received pieces give a supplier value of
        // 35.70. A VAT payer keeps the plain price and the total already shown in the grid.
        const double pS = platitor ? pF : u->rotunjesteValoare(pF * (1 + rF / 100), z134);
        const double s = platitor ? nr(cell(f.colTotalFurnizFaraTva)) : prinText(pS * qR);
        // The unit markup is measured against the same cost basis, then formatted and read back so
        // that it has exactly the configured decimals. At a reception price of 12.50 against 10
        // plus 19% VAT, a payer gets 2.50 and a non-payer 0.60.
        const double a = nr(d(platitor ? pR - pF : pR - pF * (1 + rF / 100), z134));
        double n = 0, v = 0;
        // With flag 1 the price without VAT leads and VAT is added on top. Otherwise the price
        // with VAT leads and the tax is extracted from it: 2 pieces at 119 with 19% give 238 /
        // 1.19 = 200 net and 238 * 19 / 119 = 38 VAT.
        if (flag == QLatin1String("1")) {
            n = prinText(qR * pR);
            v = prinText(qR * pR * rR * 0.01);
        } else {
            n = prinText(qR * pG / (rR * 0.01 + 1));
            v = prinText(qR * pG * rR / (100 + rR));
        }
        // The totals row takes the values before the supplier's value replaces N.
        sf += qF * pF;
        sc += (qF * pF) * (rF * 0.01 + 1);
        tv += v;
        rf += n;
        // With no markup, the line's net value takes over the supplier's total, so the two agree
        // to the last digit. The VAT is not recomputed. The gross value g must come after this
        // step, since it is the sum of both.
        if (pR - pS == 0)
            n = s;
        const double g = prinText(n + v);
        const double t = nr(d(s * rF / 100, 2));
        const double unitar = nr(d(pR * rR / 100, z134));

        l.cantitateRecep = QString::number(qR, 'g', 15);
        const QString faraTvaText = cell(f.colCuFaraTva).trimmed();
        const QString pretFurnizText = cell(f.colPretFurniz).trimmed();
        const QString pretRecepText
            = faraTvaText == QLatin1String("0") ? cell(f.colPretRecepCuTva) : cell(f.colPretRecepFaraTva);
        // A reception price typed without decimals counts as having 2, whereas the supplier price
        // further down counts as having 0.
        const int zecRecep = pretRecepText.contains(p->separatorZecimal) ? numaraZecimalePrelNirSalvareDate(pretRecepText) : 2;

        ColoaneNir &c = l.coloane;
        // Pairs of column name and value; the names must match the reperenir columns. A reversal
        // line starts with no remaining stock, an ordinary one with the whole received quantity.
        // For a non-payer the supplier price includes VAT and is rounded half to even at optiune1
        // decimals, separately from the pS used in the calculations above.
        c << qMakePair(QStringLiteral("cod"), QVariant(cod)) << qMakePair(QStringLiteral("denprodus"), QVariant(den))
          << qMakePair(QStringLiteral("um"), QVariant(cell(f.colUm)))
          << qMakePair(QStringLiteral("cantfurniz"), sqlstoc::numar(qF))
          << qMakePair(QStringLiteral("cantrecep"), sqlstoc::numar(qR))
          << qMakePair(QStringLiteral("stoc_ramas_recep"), storno ? sqlstoc::numar(0) : sqlstoc::numar(qR))
          << qMakePair(QStringLiteral("pretftvafurniz"),
                       platitor ? sqlstoc::numar(pF)
                                : sqlstoc::numar(rotunjesteLaParZecimale(pF * (1 + rF / 100), p->optiune1)))
          << qMakePair(QStringLiteral("cotatvafurniz"), sqlstoc::numar(rF))
          << qMakePair(QStringLiteral("totalftvafurniz"), sqlstoc::numar(s))
          << qMakePair(QStringLiteral("totaltvafurniz"), platitor ? sqlstoc::numar(t) : sqlstoc::numar(0))
          << qMakePair(QStringLiteral("pretctvarecep"), sqlstoc::numar(pG))
          << qMakePair(QStringLiteral("faratva"), QVariant(faraTvaText.toInt()));
        // The currency columns, the rate and the reversed line are added only when they have a
        // value, so otherwise they are missing from the list. Lot, expiry or location, by
        // contrast, are listed with an explicit NULL.
        if (!cell(f.colPretValutaFurnizor).trimmed().isEmpty())
            c << qMakePair(QStringLiteral("pretvaluta"), sqlstoc::numar(nr(cell(f.colPretValutaFurnizor))));
        if (!cell(f.colPretValutaReceptie).trimmed().isEmpty()) {
            c << qMakePair(QStringLiteral("pretvalutareceptie"), sqlstoc::numar(nr(cell(f.colPretValutaReceptie))));
            c << qMakePair(QStringLiteral("codvalutafurnizor"), QVariant(moneda));
        }
        c << qMakePair(QStringLiteral("codvaluta"), QVariant(inValuta ? moneda : QStringLiteral("RON")));
        if (!curs.isNull())
            c << qMakePair(QStringLiteral("cursschimb"), curs);
        if (storno)
            c << qMakePair(QStringLiteral("idrepernirstorno"), QVariant(l.idRepernirStorno));
        // Net, VAT and gross are each rounded to 2 decimals here, while the note's totals add the
        // unrounded values. Three lines of 0.334 are stored as 0.33 each, yet the total is 1.00,
        // so the stored lines need not add up to the totals row.
        c << qMakePair(QStringLiteral("pretftvarecep"), sqlstoc::numar(pR))
          << qMakePair(QStringLiteral("cotatvarecep"), sqlstoc::numar(rR))
          << qMakePair(QStringLiteral("adaosprocent"), sqlstoc::numar(nr(cell(f.colAdaosProcent))))
          << qMakePair(QStringLiteral("adaosunitar"), sqlstoc::numar(a))
          << qMakePair(QStringLiteral("adaosftvatotal"),
                       sqlstoc::numar(u->rotunjesteValoare(nr(cell(f.colAdaosTotal)), 2)))
          << qMakePair(QStringLiteral("tvaunitarrecep"), sqlstoc::numar(unitar))
          << qMakePair(QStringLiteral("tvatotalrecep"), sqlstoc::numar(u->rotunjesteValoare(v, 2)))
          << qMakePair(QStringLiteral("totalftvarecep"), sqlstoc::numar(u->rotunjesteValoare(n, 2)))
          << qMakePair(QStringLiteral("totalcutvarecep"), sqlstoc::numar(u->rotunjesteValoare(g, 2)))
          << qMakePair(QStringLiteral("poznir"), QVariant(r + 1))
          << qMakePair(QStringLiteral("neplatitortva"), platitor ? QVariant() : QVariant(1))
          << qMakePair(QStringLiteral("lot"), textSauNull(cell(f.colLot)))
          << qMakePair(QStringLiteral("idlocgestiune"), intregSauNull(cell(f.colIdLocGestiune)))
          << qMakePair(QStringLiteral("idgrupaprodus"), intregSauNull(cell(f.colIdGrupaProdus)))
          << qMakePair(QStringLiteral("dataexpirare"),
                       cell(f.colExpirare).trimmed().isEmpty()
                           ? QVariant()
                           : QVariant(u->convertesteDataPentruSql(cell(f.colExpirare).trimmed())))
          << qMakePair(QStringLiteral("nrzecimalepretfurniz"),
                       QVariant(pretFurnizText.contains(p->separatorZecimal)
                                    ? numaraZecimalePrelNirSalvareDate(pretFurnizText)
                                    : 0))
          << qMakePair(QStringLiteral("nrzecimalepretrecep"), QVariant(zecRecep))
          << qMakePair(QStringLiteral("faratvafurniz"), QVariant(platitor ? 1 : 0));
        // The unit cost decides for both transport columns: when it is blank, the total is stored
        // as NULL too, whatever its cell holds.
        const bool cuTransport = !cell(f.colTransportUnitar).trimmed().isEmpty();
        c << qMakePair(QStringLiteral("transportftvafurnizunitar"),
                       cuTransport ? sqlstoc::numar(nr(cell(f.colTransportUnitar))) : QVariant())
          << qMakePair(QStringLiteral("transportftvafurniztotal"),
                       cuTransport ? sqlstoc::numar(nr(cell(f.colTransportTotal))) : QVariant())
          << qMakePair(QStringLiteral("codalternativ"), textSauNull(cell(f.colCodAlternativ)));

        // The warehouse row of a product created or added by the save.
        l.produsNou = l.salveaza && l.idReper == 0;
        l.adaugaInGestiune = l.salveaza && l.idReper > 0;
        l.cotaTvaRecep = QString::number(rR, 'g', 15);
        l.faraTvaCatalog = faraTvaText == QLatin1String("1") ? 1 : 0;
        // The price and its VAT flag must agree: flag 1 goes with the price without VAT, 0 with
        // the price including it.
        l.pretCatalog = sqlstoc::numar(l.faraTvaCatalog ? pR : pG);
        if (!cell(f.colPretValutaReceptie).trimmed().isEmpty()) {
            l.pretValutaCatalog = sqlstoc::numar(nrFaraSep(cell(f.colPretValutaReceptie)));
            l.codValutaPretValuta = moneda;
        }
        date.linii << l;
    }
    // The gross total is formed before rounding, so it may differ by a cent from the rounded
    // parts: 10.004 + 1.004 is stored as 11.01, beside 10.00 and 1.00. The markup is taken against
    // the supplier value without VAT for a payer and with VAT for a non-payer.
    const double rc = rf + tv;
    const double adaos = platitor ? rf - sf : rf - sc;
    date.totalFurnizFaraTva = sqlstoc::numar(rotunjesteNirLaPar(sf));
    date.totalFurnizCuTva = sqlstoc::numar(rotunjesteNirLaPar(sc));
    date.totalAdaos = sqlstoc::numar(rotunjesteNirLaPar(adaos));
    date.totalTva = sqlstoc::numar(rotunjesteNirLaPar(tv));
    date.totalRecepFaraTva = sqlstoc::numar(rotunjesteNirLaPar(rf));
    date.totalRecepCuTva = sqlstoc::numar(rotunjesteNirLaPar(rc));
    return date;
}

// Runs validation, the optional price update, collecting, the save, printing and the reset, in
// that order. A failure up to and including the save returns early and leaves the window as filled
// in, so the user can correct it and click again. Later failures are reported as problems with a
// note that is already saved.
void TprelNirFM::salveazaBBClick()
{
    const QString mesajGeneral = QStringLiteral("Eroare la salvarea documentului.\r\n");
    const QString titluGeneral = QStringLiteral("Mesaj Eroare");
    try {
        if (!valideazaNir())
            return;
    } catch (const std::exception &e) {
        prelnir::mesajAtentie(mesajGeneral + textEroarePrelNirSalvareDate(e), titluGeneral);
        return;
    }
    // Before the transaction and not undone by a later failure.
    try {
        // Since this is not rolled back, another click after a failed save runs it again if the
        // box is still ticked.
        if (actualizeazaPreturiImportCB->isVisibleTo(this) && actualizeazaPreturiImportCB->isChecked())
            actualizeazaPreturiNomenclatorPozitii();
    } catch (const std::exception &e) {
        prelnir::mesajAtentie(mesajGeneral + textEroarePrelNirSalvareDate(e), titluGeneral);
        return;
    }
    // Declared outside the try because the series id is needed again after the reset.
    DateNir date;
    try {
        date = colecteazaDateNir(*this);
    } catch (const std::exception &e) {
        prelnir::mesajAtentie(mesajGeneral + textEroarePrelNirSalvareDate(e), titluGeneral);
        return;
    }

    RezultatSalvareNir rezultat;
    try {
        rezultat = SalvareNir::salveaza(principalFM()->facturareDB, date);
    } catch (const EroareSalvareNir &e) {
        // The transaction is rolled back: the step's own message, then the general
        // one.
        prelnir::mesajAtentie(e.mesaj() + e.text(), e.titlu(), platform::ui::Icon::Warning);
        prelnir::mesajAtentie(mesajGeneral + e.text(), titluGeneral);
        // The rolled-back note has no number, so the number and texts of an earlier save must not
        // remain in the window.
        numarNir = 0;
        serieNumarNir.clear();
        nrDocNir.clear();
        return;
    } catch (const std::exception &e) {
        prelnir::mesajAtentie(mesajGeneral + textEroarePrelNirSalvareDate(e), titluGeneral);
        numarNir = 0;
        serieNumarNir.clear();
        nrDocNir.clear();
        return;
    }
    // Reached only once the transaction has been committed, so these values belong to a stored
    // note.
    numarNir = rezultat.numarNir;
    serieNumarNir = rezultat.serieNumarNir;
    nrDocNir = rezultat.nrDocNir;
    idDocSalvat = rezultat.idDoc;

    // After the commit nothing undoes the note.
    try {
        // Printing is optional: with no handler set the step is skipped. pastreazaPozitiile is
        // cleared only when printing did not throw.
        if (tiparesteNir)
            tiparesteNir(rezultat.idDoc);
        pastreazaPozitiile = false;
    } catch (const std::exception &) {
        prelnir::mesajAtentie(QStringLiteral("Documentul ESTE salvat.\nA aparut o eroare la "
                                             "vizualizare.\nPentru listare/vizualizare mergeti "
                                             "in meniul de vizualizare NIR!"),
                              QStringLiteral("Eroare vizualizare nir"));
    }
    try {
        reinitializeazaFereastra();
        // The save has advanced the series, so the query is read again before the next number is
        // shown. The series just used is selected again from the collected data, since the window
        // has been reset by now. If nrajuns is 41, the label shows 42.
        if (serieQ->isActive()) {
            serieQ->refresh();
            serieQ->locate(QStringLiteral("idseriedoc"), date.idSerie);
            seriaDBLCB->reload();
            seriaDBLCB->setKeyValue(QString::number(date.idSerie));
            numarLL->setText(QString::number(serieQ->field(QStringLiteral("nrajuns")).asInteger() + 1));
        }
    } catch (const std::exception &e) {
        prelnir::mesajAtentie(QStringLiteral("Documentul ESTE salvat.\r\n") + textEroarePrelNirSalvareDate(e),
                              QStringLiteral("Mesaj"));
    }
}
