// The distribution of a client's quantities over the open delivery-note
// lines listed in the invoice-from-notes window: each note line gives the
// staged lines of its product what they still need, up to what it has left
// to invoice, and becomes one invoice line of the window. Only the staged
// lines are written here; the invoice window's save lowers the notes.
#include "stock/importFacturaLaAviz.h"

#include "admin/utilityCurs.h"
#include "app/principal.h"
#include "common/office/officeLookups.h"
#include "common/utility.h"
#include "invoicing/facturaFM.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "stock/importDocumentText.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidgetItem>

namespace {

// The working copy of one staged row. The distribution raises distribuit here and writes the same
// value to the table, so the two must change together. Price and rate stay as text, because they
// are parsed only when the list's prices are used.
struct LinieStagiata
{
    int id = 0;
    int idReper = 0; // 0: no product
    double cantitate = 0;
    double distribuit = 0;
    QString pret;
    QString cota;
};

// "#0.##": at most two decimals, none written when they are zero.
QString textScurtImportFacturaLaAvizDistributie(double valoare)
{
    // Rounding comes first, then the fixed format guarantees two decimals, so stripping zeros
    // cannot reach the whole part: 100.00 becomes "100." and then "100", and 12.50 becomes "12.5".
    QString t = QString::number(utilityFM()->rotunjesteValoare(valoare, 2), 'f', 2);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    // A tiny negative amount such as -0.001 can come out as "-0" after rounding and stripping; the
    // sign is removed.
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    return t.replace(QLatin1Char('.'), platform::formatSettings().decimalSeparator);
}

} // namespace

// Loads the staged rows, walks the notes in the chosen direction and lets each note line serve the
// rows of its product in staged order. Every note line that supplies something becomes one line of
// the invoice window, even when it serves several rows. At the end each row gets its distribution
// state. Quantities already distributed are kept, so a further run hands out only what is still
// missing.
void TimportFacturaLaAvizFM::distribuieLaAvize(bool deLaPrimul)
{
    TprincipalFM *p = principalFM();
    TfacturaFM *f = facturaFM();
    platform::FormatSettings &format = platform::formatSettings();
    // The separators are set before anything is formatted, since
    // textScurtImportFacturaLaAvizDistributie takes its decimal separator from these shared
    // settings.
    format.thousandSeparator = p->separatorMii;
    format.decimalSeparator = p->separatorZecimal;
    platform::Database &db = p->facturareDB;

    const bool laPreturileListei = preturiDinFereastraCB->isChecked();
    // Refused before any row is written or any invoice line added. Price and VAT rate are required
    // only when the list's prices are used; otherwise the note's own prices serve.
    if (!areInStructura(QStringLiteral("Cantitate"))
        || (laPreturileListei && (!areInStructura(QStringLiteral("Pret FACTURARE")) || !areInStructura(QStringLiteral("TVA %"))))) {
        avertizeaza(laPreturileListei
                        ? QStringLiteral("Pentru distribuirea la preturile din aceasta fereastra lista trebuie sa "
                                         "contina coloanele Cantitate, Pret FACTURARE si TVA %.")
                        : QStringLiteral("Lista de importat trebuie sa contina coloana Cantitate."));
        return;
    }

    // The staged lines in the grid's order, with what they received so far.
    QList<LinieStagiata> linii;
    {
        // The rows are read from the table, not from the grid, and in idinregistrare order, which
        // decides who is served first when a product occurs on several rows.
        platform::Query s(db);
        s.setSql(QStringLiteral("SELECT * FROM ") + tabela() + QStringLiteral(" ORDER BY idinregistrare"));
        s.open();
        for (int r = 0; r < s.recordCount(); ++r) {
            auto camp = [&](const char *nume) {
                const int c = s.fieldIndex(QLatin1String(nume));
                return c < 0 ? QString() : s.fieldAt(r, c).asExactText().trimmed();
            };
            LinieStagiata l;
            l.id = camp("idinregistrare").toInt();
            // An empty idreper converts to 0, the value that stands for no product.
            l.idReper = camp("idreper").toInt();
            l.cantitate = importdocument::numar(camp("cantitate"));
            l.distribuit = importdocument::numar(camp("cantitatedistribuita"));
            l.pret = camp("pretfacturare");
            l.cota = camp("cotatva");
            linii.append(l);
        }
    }

    platform::Query scrie(db);
    scrie.setSql(QStringLiteral("UPDATE ") + tabela()
                 + QStringLiteral(" SET cantitatedistribuita = :pcantitatedistribuita WHERE idinregistrare = :pidinregistrare"));
    const bool stornoDistinct = f->stornoDistinctCB->isChecked();
    // The net remainder adds to a note line what is left on the storno lines that point to it: 10
    // left with a storno line of -3 gives 7. When stornoDistinctCB is checked the line's own
    // remainder is used instead and the storno lines are left out of the sum.
    const QString ramasNet = QStringLiteral(
        "ra.cantitate_ramasa + COALESCE((SELECT SUM(rs.cantitate_ramasa) FROM repereaviz rs LEFT JOIN doc ds ON ds.iddoc = "
        "rs.iddoc LEFT JOIN factura fs ON fs.idfactura = rs.idfactura WHERE rs.idreperavizstorno = ra.idreperaviz AND "
        "(ds.stare <> 'A' OR fs.ajunsa <> 'A')), 0)");
    const QString ramas = stornoDistinct ? QStringLiteral("ra.cantitate_ramasa") : ramasNet;
    // The SQL counterpart of importdocument::numar for a staged quantity: commas dropped and empty
    // read as 0, so "1,200" is 1200 on both sides. The two must agree, or the query would choose
    // other rows than the loop serves.
    const QString cantitateStagiata = QStringLiteral("CAST(COALESCE(NULLIF(replace(trim(t.cantitate), ',', ''), ''), '0') AS NUMERIC)");
    platform::Query avizQ(db);
    // Fetches the lines of one note that still have something to invoice and whose product is
    // still needed by some staged row. The subquery looks at the staging table at each opening, so
    // it takes into account what the earlier notes have supplied. The price is returned as stored
    // and also in both VAT forms, because ra.faratva says which form the stored one has.
    avizQ.setSql(
        QStringLiteral("SELECT ra.denprodus, ra.um, ") + ramas
        + QStringLiteral(
            " AS cantitate_ramasa, ra.pretfaratva AS pret, CASE WHEN ra.faratva = 1 THEN ra.pretfaratva ELSE "
            "ra.pretfaratva / (1 + COALESCE(ra.cotatva, 0) / 100) END AS pretfaratva, CASE WHEN ra.faratva = 1 THEN "
            "ra.pretfaratva * (1 + COALESCE(ra.cotatva, 0) / 100) ELSE ra.pretfaratva END AS pretcutva, ra.faratva, "
            "ra.idreperaviz, ra.pozaviz, ra.idreper, ra.cotatva, ra.iddoc, ra.idgestiune, ra.coeficient, ra.descrcoef, "
            "ra.cotatvacoef, nom.cod, nom.idacciza, nom.valacciza, d.codvaluta FROM repereaviz AS ra JOIN doc AS d ON "
            "d.iddoc = ra.iddoc LEFT JOIN nomenclator AS nom ON nom.idreper = ra.idreper WHERE ra.iddoc = :piddoc AND "
            "ra.cantitate_ramasa <> 0 AND ra.cantitate > 0 AND ra.idreper IN (SELECT t.idreper FROM ")
        + tabela() + QStringLiteral(" AS t WHERE t.cantitatedistribuita < ") + cantitateStagiata + QStringLiteral(")")
        + (stornoDistinct ? QString() : QStringLiteral(" AND ") + ramasNet + QStringLiteral(" <> 0"))
        + QStringLiteral(" ORDER BY pozaviz "));

    // Allows the walk to stop early. Rows without a product count too, so a single one with a
    // positive quantity keeps the walk going to the last note.
    auto totulDistribuit = [&] {
        for (const LinieStagiata &l : std::as_const(linii))
            if (l.cantitate > l.distribuit + 1e-9)
                return false;
        return true;
    };
    // A setting of zero or less falls back to two price decimals.
    const int zecimalePret = p->optiune133 > 0 ? p->optiune133 : 2;
    // One less than the list's columns, because the line number is handed to addItem apart from
    // the cells. Cell positions are therefore one lower than the widget's column numbers, hence
    // the + 1 wherever a column is addressed directly.
    const int coloane = f->ListView1->columnCount() - 1;

    platform::ui::ListView *avize = f->ListView3;
    const int numarAvize = avize->itemCount();
    for (int pas = 0; pas < numarAvize; ++pas) {
        // From the last note, three notes are visited as rows 2, 1, 0.
        const int rand = deLaPrimul ? pas : numarAvize - 1 - pas;
        QTreeWidgetItem *aviz = avize->item(rand);
        const QString nrAviz = aviz->text(0);
        if (doarBifateCB->isChecked() && aviz->checkState(0) != Qt::Checked)
            continue;
        avize->setCurrentItem(aviz);
        avizQ.setParam(QStringLiteral("piddoc"), avize->text(rand, f->colAvizIdDoc + 1).toInt());
        avizQ.open();
        const QString monedaAviz = avizQ.isEmpty() ? QString() : avizQ.fieldAt(0, avizQ.fieldIndex(QStringLiteral("codvaluta"))).asString();
        // An invoice without a currency takes that of the first visited note that has one; later
        // notes find it set and do not change it.
        if (f->monedaDBLCB->keyValue().trimmed().isEmpty())
            f->monedaDBLCB->setKeyValue(monedaAviz);
        const QString monedaFactura = f->citesteCodValuta();
        const QString monedaBifat = f->citesteValutaAvizBifat();
        if (monedaFactura.compare(monedaBifat, Qt::CaseInsensitive) != 0) {
            f->cursSchimbEB->setVisible(true);
            // The rate is looked up only when the invoice has a currency and a date and the rate
            // field is empty, so a rate already entered is kept.
            if (!monedaFactura.trimmed().isEmpty() && !f->dataEB->text().trimmed().isEmpty()
                && f->cursSchimbEB->text().trimmed().isEmpty())
                f->cursSchimbEB->setText(curs::citesteCursFataDeMoneda(monedaFactura, f->dataEB->text(), monedaBifat));
        }

        for (avizQ.first(); !avizQ.eof(); avizQ.next()) {
            auto t = [&](const char *camp) { return avizQ.field(QLatin1String(camp)).asString(); };
            // rest is what this note line can still give; it falls as the staged rows are served
            // and belongs to this line alone.
            double rest = avizQ.field(QStringLiteral("cantitate_ramasa")).asFloat();
            const int idReper = avizQ.field(QStringLiteral("idreper")).asInteger();
            int i = 0;
            // Finds the first staged row of this product that still needs something. When there is
            // none the note line is skipped, so no invoice line with a zero quantity is added. The
            // search is needed although the query filters by product, since earlier lines of the
            // same note may have covered the need.
            while (i < linii.size() && !(linii.at(i).idReper == idReper && linii.at(i).distribuit < linii.at(i).cantitate))
                ++i;
            if (i >= linii.size())
                continue;
            double luat = 0;
            double pretFaraTva = avizQ.field(QStringLiteral("pretfaratva")).asFloat();
            double pretCuTva = avizQ.field(QStringLiteral("pretcutva")).asFloat();
            // Continues from the row just found until the note line is used up or the rows end.
            // The tiny thresholds keep floating-point residue from counting as a quantity.
            for (; i < linii.size() && qAbs(rest) > 1e-12; ++i) {
                LinieStagiata &l = linii[i];
                if (l.idReper != idReper || qAbs(l.cantitate - l.distribuit) < 1e-12)
                    continue;
                // The list holds one price, and cuTVARB says whether it includes VAT; the other
                // form is derived from the row's own rate. At a rate of 19, a price of 119 with
                // VAT gives 100 without, and 100 without gives 119 with.
                if (laPreturileListei) {
                    const double pret = importdocument::numar(l.pret);
                    const double cota = importdocument::numar(l.cota);
                    pretCuTva = cuTVARB->isChecked() ? pret : (1 + cota * 0.01) * pret;
                    pretFaraTva = cuTVARB->isChecked() ? pret / (1 + cota * 0.01) : pret;
                }
                const double nevoie = l.cantitate - l.distribuit;
                // Each row takes the smaller of its need and the remainder. With 10 left and needs
                // of 4 and 8, the first row gets 4 and the second gets 6; luat ends at 10, and the
                // missing 2 are left for later note lines.
                if (rest <= nevoie) {
                    l.distribuit += rest;
                    luat += rest;
                    rest = 0;
                } else {
                    l.distribuit = l.cantitate;
                    luat += nevoie;
                    rest -= nevoie;
                }
                // Written with a decimal point and no grouping, the form that
                // importdocument::numar and the numeric casts read back. Saving after every step
                // keeps the table in line with the memory copy, which the next note's query
                // depends on.
                scrie.setParam(QStringLiteral("pcantitatedistribuita"), QString::number(l.distribuit, 'g', 15));
                scrie.setParam(QStringLiteral("pidinregistrare"), l.id);
                scrie.exec();
                office::reimprospateazaSetDate(fisierImportQ);
            }

            // The values are computed from the unrounded prices and rounded only when formatted,
            // so they can differ slightly from the quantity times the displayed price.
            double valFaraTva = luat * pretFaraTva;
            double valCuTva = luat * pretCuTva;
            // The stored price is the one the save invoices: at the list's
            // prices it is the list's, in the note line's mode (with or
            // without VAT), or the invoice would keep the note's price.
            double pretStocat = avizQ.field(QStringLiteral("pret")).asFloat();
            if (laPreturileListei && luat != 0)
                pretStocat = avizQ.field(QStringLiteral("faratva")).asInteger() == 1 ? pretFaraTva : pretCuTva;
            const QString monedaRand = t("codvaluta");
            const QString cursText = f->cursSchimbEB->text().trimmed();
            // Conversion depends on the currency of the note line itself and needs a rate; without
            // one the amounts stay in the note's currency. Prices and values are all converted, so
            // that the cells of one invoice line share a currency.
            if (monedaFactura.compare(monedaRand, Qt::CaseInsensitive) != 0 && !cursText.isEmpty()) {
                auto conv = [&](double x) {
                    return curs::convertesteCuCursulDocumentului(x, monedaFactura, monedaRand, cursText, f->dataEB->text());
                };
                pretFaraTva = conv(pretFaraTva);
                valFaraTva = conv(valFaraTva);
                pretStocat = conv(pretStocat);
                pretCuTva = conv(pretCuTva);
                valCuTva = conv(valCuTva);
            }
            const double cota = avizQ.field(QStringLiteral("cotatva")).asFloat();
            const bool cuCurs = monedaFactura.compare(monedaBifat, Qt::CaseInsensitive) != 0
                                && f->cursSchimbEB->isVisibleTo(f) && !cursText.isEmpty();
            QStringList celule(coloane, QString());
            // A column position outside the row is ignored, so a column the invoice list does not
            // have costs only its cell.
            auto pune = [&](int col, const QString &text) {
                if (col >= 0 && col < celule.size())
                    celule[col] = text;
            };
            pune(f->colPozDenProdus, t("denprodus"));
            pune(f->colPozUm, t("um"));
            pune(f->colPozCantitate, TutilityFM::formateazaValoare(luat, 5));
            pune(f->colPozPretFaraTva, TutilityFM::formateazaValoare(pretFaraTva, zecimalePret));
            pune(f->colPozValFaraTva, TutilityFM::formateazaValoare(valFaraTva, 2));
            pune(f->colPozCotaTva, t("cotatva"));
            pune(f->colPozValTva, textScurtImportFacturaLaAvizDistributie(cota * 0.01 * valFaraTva));
            pune(f->colPozNrAviz, nrAviz);
            pune(f->colPozCoef, t("coeficient"));
            pune(f->colPozDescrCoef, t("descrcoef"));
            pune(f->colPozIdReperAviz, t("idreperaviz"));
            pune(f->colPozIdReper, t("idreper").isEmpty() ? QStringLiteral(" ") : t("idreper"));
            pune(f->colPozPret, TutilityFM::formateazaValoare(pretStocat, zecimalePret));
            pune(f->colPozFaraTva, t("faratva"));
            // This is the remainder as the query read it, before the quantity taken here is
            // subtracted.
            pune(f->colPozCantitateRamasa, t("cantitate_ramasa"));
            pune(f->colPozIdDoc, t("iddoc"));
            pune(f->colPozPozAviz, t("pozaviz"));
            pune(f->colPozIdGestiune, t("idgestiune"));
            pune(f->colPozIdAcciza, t("idacciza"));
            pune(f->colPozAcciza, t("valacciza"));
            pune(f->colPozCursSchimb, cuCurs ? cursText : QString());
            pune(f->colPozValCuTva, TutilityFM::formateazaValoare(valCuTva, 2));
            pune(f->colPozCotaTvaCoef, t("cotatvacoef"));
            pune(f->colPozCod, t("cod").trimmed());
            // Numbering continues after the lines already in the window, since the count is taken
            // before the new line is added.
            QTreeWidgetItem *it = f->ListView1->addItem(QString::number(f->numarLinii() + 1), celule);
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            it->setCheckState(0, Qt::Unchecked);
            // The coefficient columns are given a width only when a line has a coefficient to
            // show.
            if (!t("coeficient").trimmed().isEmpty()) {
                f->ListView1->setColumnWidth(f->colPozCoef + 1, 50);
                f->ListView1->setColumnWidth(f->colPozDescrCoef + 1, 66);
            }
        }
        avizQ.close();
        // Checked after a whole note, so its remaining lines are still visited once everything is
        // served, but they find no row in need and add nothing.
        if (totulDistribuit())
            break;
    }

    f->adaugaCursSchimbInExplicatii();
    platform::Query q(db);
    // The statements run in this order on purpose for a row with quantity 0: it satisfies the
    // first and the last, and the last one decides, giving NEDISTRIBUIT. Otherwise a quantity of
    // 10 with 10 distributed is INTEGRAL, with 4 PARTIAL and with 0 NEDISTRIBUIT.
    for (const QString &sql :
         {QStringLiteral(" SET staredistribuire = 'INTEGRAL' WHERE CAST(cantitate AS NUMERIC)= CAST(cantitatedistribuita AS NUMERIC)"),
          QStringLiteral(" SET staredistribuire = 'PARTIAL' WHERE CAST(cantitate AS NUMERIC) <> CAST(cantitatedistribuita AS "
                         "NUMERIC) AND CAST(cantitatedistribuita AS NUMERIC) <> 0"),
          QStringLiteral(" SET staredistribuire = 'NEDISTRIBUIT' WHERE CAST(cantitatedistribuita AS NUMERIC) = 0")}) {
        // The plain cast would fail on an empty quantity or one with grouping commas, so it is
        // replaced by the tolerant form used in the notes query. The cast of cantitatedistribuita
        // has a different text and is left as it is.
        q.setSql(QStringLiteral("UPDATE ") + tabela() + QString(sql).replace(
                     QStringLiteral("CAST(cantitate AS NUMERIC)"),
                     QStringLiteral("CAST(COALESCE(NULLIF(replace(trim(cantitate), ',', ''), ''), '0') AS NUMERIC)")));
        q.exec();
    }
    // The states were written directly to the table, so the grid is reopened to show them; the
    // invoice totals are then refreshed for the appended lines.
    redeschideGrila();
    f->afiseazaTotaluri();
}
