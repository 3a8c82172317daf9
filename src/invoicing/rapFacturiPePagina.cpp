/*
 * Draws two or three copies of an invoice on one A4 page, optionally with a receipt strip at the
 * left of each copy. The constructor lays out everything in a single title band, calling one
 * builder per copy with its top offset and height. The builder mostly creates empty named labels;
 * the name stems and number suffixes are the contract with whoever fills them in. At print time
 * two handlers look components up by those same names, one for preview mode and one for hiding the
 * CNP. Renaming a component therefore breaks lookups without a compile error.
 */
#include "invoicing/rapFacturiPePagina.h"

#include "app/principal.h"
#include "invoicing/rapFactServ2007.h"
#include "platform/ui/dialogs.h"

#include <QImage>

using namespace platform::report;

namespace {

// A4 is 210 mm wide; less the side margins of 17.78 and 7.62 mm set in the constructor, 184.6 mm
// remain. Change the margins and this value together.
constexpr double kLatime = 184.6;     // printable width, mm
constexpr double kChitanta = 47.0;    // receipt strip of each copy

// A null caption gives an empty field to be filled later, any other a fixed text. Only boxes
// taller than 3.5 mm wrap, so a one-row field of 3 or 3.5 mm stays on one line while a 5 mm one
// may break. The y passed here counts from the top of the band, not of the copy.
Label *textRapFacturiPePagina(Container *c, const QString &nume, const QString &caption, double x, double y, double w, double h,
            int marime, bool bold = false)
{
    Label *l = caption.isNull() ? c->addLabel(nume, x, y, w, h) : c->addCaption(nume, caption, x, y, w, h);
    l->font.setPointSize(marime);
    l->font.setBold(bold);
    l->wordWrap = h > 3.5;
    return l;
}

} // namespace

// The four concrete forms differ only in the report name, the number of copies and the receipt
// flag; the layout itself follows from the last two.
Trap2FactFM::Trap2FactFM()
    : TrapFacturiPePaginaFM(QStringLiteral("rap2FactFM"), 2, false)
{
}

Trap2Fact2ChiFM::Trap2Fact2ChiFM()
    : TrapFacturiPePaginaFM(QStringLiteral("rap2Fact2ChiFM"), 2, true)
{
}

Trap3FactFM::Trap3FactFM()
    : TrapFacturiPePaginaFM(QStringLiteral("rap3FactFM"), 3, false)
{
}

// The tightest layout: each copy has 90 mm of height, three invoice lines, and gives up 49 mm of
// its width to the receipt.
Trap3Fact3ChiFM::Trap3Fact3ChiFM()
    : TrapFacturiPePaginaFM(QStringLiteral("rap3Fact3ChiFM"), 3, true)
{
}

// The copy count and receipt flag must be set before any copy is built, since the builder reads
// both members for widths and row counts. Any count other than 2 is laid out as three copies.
TrapFacturiPePaginaFM::TrapFacturiPePaginaFM(const QString &nume, int copii, bool cuChitanta)
    : ReportForm(nume)
    , m_copii(copii)
    , m_cuChitanta(cuChitanta)
{
    raport->page.setPaper(PaperSize::A4);
    raport->page.setMargins(7.62, 12.7, 17.78, 7.62);
    // One band fills the page: 297 mm less the vertical margins of 12.7 and 7.62 leaves 276.68,
    // and the copies end at 147 + 129 = 276 or 184 + 90 = 274 mm.
    QRBand1 = raport->addBand(QStringLiteral("QRBand1"), BandKind::Title, 276.22);
    if (copii == 2) {
        // The first copy ends at 136 and the second starts at 147, which leaves an 11 mm gap
        // around the cut. With three copies the step is 92 mm for 90 mm of height, so the gap is 2
        // mm.
        construiesteCopie(1, 0, 136);
        construiesteCopie(2, 147, 129);
    } else {
        for (int k = 1; k <= 3; ++k)
            construiesteCopie(k, (k - 1) * 92.0, 90);
    }
    raport->beforePrint = [this](Report &r, bool &print) { raportBeforePrint(r, print); };
    // The page-start handler only blanks CNP texts, and it is hooked up only for the forms with
    // receipts.
    if (cuChitanta)
        raport->startPage = [this](Report &r) { raportStartPage(r); };
}

// Builds copy k with its top edge at sus. k must be 1 to 3, because it indexes tables of three
// names. Component names must stay unique within the form, so each one carries a number derived
// from k.
void TrapFacturiPePaginaFM::construiesteCopie(int k, double sus, double inaltime)
{
    Band *b = QRBand1;
    // Odd numbers mark the invoice part and even ones the receipt: copy 2 has nrFact3QRL and
    // nrChi4QRL.
    const int h = 2 * k - 1;
    const int r = 2 * k;
    const QString sh = QString::number(h);
    const QString sk = QString::number(k);
    int nrEticheta = 0;
    // Fixed captions get running names such as eticheta2_1, eticheta2_2, so adding one in the
    // middle renumbers those after it. Both lambdas add sus to y; direct calls to the helper or to
    // the band have to add it themselves.
    auto fix = [&](const QString &caption, double x, double y, double w, double hh, int marime, bool bold = false) {
        return textRapFacturiPePagina(b, QStringLiteral("eticheta%1_%2").arg(k).arg(++nrEticheta), caption, x, sus + y, w, hh, marime, bold);
    };
    auto camp = [&](const QString &nume, double x, double y, double w, double hh, int marime = 6, bool bold = false) {
        return textRapFacturiPePagina(b, nume, QString(), x, sus + y, w, hh, marime, bold);
    };
    // With receipts the invoice starts 2 mm right of the 47 mm strip, at 49, and is 135.6 mm wide;
    // without them it starts at 0 and takes all 184.6. Positions given as fractions of w adapt to
    // both cases.
    const double x0 = m_cuChitanta ? kChitanta + 2 : 0;
    const double w = kLatime - x0;
    const double coloanaTitlu = x0 + w * 0.38;
    const double coloanaCumparator = x0 + w * 0.64;
    const double rand = 2.6;

    // Issuer
    const QStringList legendeEmitent{QStringLiteral("EMITENT:"), QStringLiteral("CIF:"), QStringLiteral("Nr. O.R.C./an:"),
                                     QStringLiteral("Adresa:"), QStringLiteral("Judet:"), QStringLiteral("Capital social:"),
                                     QStringLiteral("Banca:"), QStringLiteral("Cod IBAN:")};
    // Runs parallel to the legend list above: entry i is the field beside legend i, so both must
    // keep the same order and length.
    const QStringList campuriEmitent{QStringLiteral("emitent"), QStringLiteral("emCif"), QStringLiteral("emNrReg"),
                                     QStringLiteral("emAdr"), QStringLiteral("emJudet"), QStringLiteral("emCs"),
                                     QStringLiteral("emBanca"), QStringLiteral("emCont")};
    for (int i = 0; i < legendeEmitent.size(); ++i) {
        fix(legendeEmitent.at(i), x0, 1 + i * rand, 15, rand, 5, i == 0);
        camp(campuriEmitent.at(i) + sh + QStringLiteral("QRL"), x0 + 15, 1 + i * rand, coloanaTitlu - x0 - 16, rand, 6,
             i == 0);
    }
    // Takes the two rows under the eight issuer rows: from 21.8 to 27 mm, exactly where the table
    // header begins.
    b->addMemo(QStringLiteral("QRMemo") + sh, x0, 1 + 8 * rand, coloanaTitlu - x0 - 1, 2 * rand)->font.setPointSize(5);

    // Title
    static const char *const titluri[] = {"QRLabel14", "QRLabel74", "QRLabel117"};
    // These names follow no formula, so they come from a table indexed by k - 1. The width w *
    // 0.26 is the space between the title column at 0.38 and the buyer column at 0.64.
    textRapFacturiPePagina(b, QLatin1String(titluri[k - 1]), QStringLiteral("FACTURA"), coloanaTitlu, sus + 2, w * 0.26, 5, 10, true)
        ->alignment = Qt::AlignHCenter;
    camp(QStringLiteral("nrFact") + sh + QStringLiteral("QRL"), coloanaTitlu, 7.5, w * 0.26, 3.5, 7, true)->alignment
        = Qt::AlignHCenter;
    fix(QStringLiteral("Data (zi,luna,an):"), coloanaTitlu, 11.5, 20, 3, 5);
    camp(QStringLiteral("data") + sh + QStringLiteral("QRL"), coloanaTitlu + 20, 11.5, w * 0.26 - 20, 3, 6);
    fix(QStringLiteral("Cota TVA:"), coloanaTitlu, 15, 12, 3, 5);
    camp(QStringLiteral("tva") + sh + QStringLiteral("QRL"), coloanaTitlu + 12, 15, w * 0.26 - 12, 3, 6);
    // The first copy's label has no number; the next ones are duplicat3QRL and duplicat5QRL.
    textRapFacturiPePagina(b, k == 1 ? QStringLiteral("duplicatQRL") : QStringLiteral("duplicat") + sh + QStringLiteral("QRL"), QString(""),
         coloanaTitlu, sus + 18.5, w * 0.26, 4, 10);
    // The picture size is given in pixels and converted to the millimetres used by the layout.
    Image *specimen = b->addImage(QStringLiteral("QRImage") + sh, coloanaTitlu, sus + 4, 169 * kMmPerInch / kPixelsPerInch,
                                  81 * kMmPerInch / kPixelsPerInch);
    specimen->picture = imagineSpecimen();
    specimen->stretch = true;

    // Buyer
    const QStringList legendeCumparator{QStringLiteral("CUMPARATOR:"), QStringLiteral("CIF:"),
                                        QStringLiteral("Nr. O.R.C./an:"), QStringLiteral("Adresa:"),
                                        QStringLiteral("Judet:"), QStringLiteral("Banca:"), QStringLiteral("Cod IBAN:")};
    const QStringList campuriCumparator{QStringLiteral("cumparator"), QStringLiteral("cif"), QStringLiteral("nrRegCom"),
                                        QStringLiteral("adresa"), QStringLiteral("judet"), QStringLiteral("banca"),
                                        QStringLiteral("codiban")};
    for (int i = 0; i < legendeCumparator.size(); ++i) {
        fix(legendeCumparator.at(i), coloanaCumparator, 1 + i * rand, 15, rand, 5, i == 0);
        camp(campuriCumparator.at(i) + sh + QStringLiteral("QRL"), coloanaCumparator + 15, 1 + i * rand,
             kLatime - coloanaCumparator - 15, rand, 6, i == 0);
    }

    // Lines
    const double susLinii = 1 + 10 * rand;
    // Eight edges bound seven columns, so col.at(i + 1) is valid for the last column too. The
    // number column is a fixed 6 mm; the other edges scale with w.
    const QList<double> col{x0, x0 + 6, x0 + w * 0.52, x0 + w * 0.59, x0 + w * 0.68, x0 + w * 0.78, x0 + w * 0.89, kLatime};
    const QStringList capete{QStringLiteral("Nr. crt."), QStringLiteral("Denumirea Produselor/Serviciilor"),
                             QStringLiteral("UM"), QStringLiteral("Cantitate"), QStringLiteral("Pret unitar fara TVA"),
                             QStringLiteral("Valoare fara TVA"), QStringLiteral("Valoare TVA")};
    for (int i = 0; i < capete.size(); ++i)
        fix(capete.at(i), col.at(i), susLinii, col.at(i + 1) - col.at(i), 4, 5, true)->alignment = Qt::AlignHCenter;
    b->addShape(QStringLiteral("linieCap") + sk, ShapeKind::HorizontalLine, x0, sus + susLinii + 4, w, 0.3);
    const int linii = liniiPeCopie();
    // Fewer lines per copy and lower rows go together: 6 rows of 6 mm take 36 mm, 3 rows of 5 mm
    // take 15.
    const double inaltimeRand = m_copii == 2 ? 6.0 : 5.0;
    static const char *const stemLinie[] = {"nrcrt", "den", "um", "cant", "pret", "val", "valTVa"};
    for (int j = 0; j < linii; ++j) {
        // Row numbers run on across the copies: with three lines per copy, the first row of copy 2
        // is (2 - 1) * 3 + 0 + 1 = 4, hence den4QRL.
        const int n = (k - 1) * linii + j + 1;
        const double y = susLinii + 4.5 + j * inaltimeRand;
        for (int i = 0; i < 7; ++i) {
            // Only the description gets nearly the full row height, 5.5 or 4.5 mm, which is above
            // the helper's wrapping limit; the other cells are 3 mm high and stay on one line.
            Label *l = camp(QLatin1String(stemLinie[i]) + QString::number(n) + QStringLiteral("QRL"), col.at(i), y,
                            col.at(i + 1) - col.at(i) - 0.5, i == 1 ? inaltimeRand - 0.5 : 3, 6);
            if (i >= 3)
                l->alignment = Qt::AlignRight;
        }
    }
    // Everything below the table hangs from this offset: 31.5 + 36 = 67.5 mm on two copies, 31.5 +
    // 15 = 46.5 on three.
    const double susObs = susLinii + 4.5 + linii * inaltimeRand;
    camp(QStringLiteral("obs") + sh + QStringLiteral("QRL"), x0, susObs, w * 0.66, 6, 5);

    // Totals
    static const char *const moneda[] = {"QRLabel95", "QRLabel263", "QRLabel138"};
    fix(QStringLiteral("TOTAL"), col.at(4), susObs, col.at(5) - col.at(4) - 9, 3.5, 7, true);
    textRapFacturiPePagina(b, QLatin1String(moneda[k - 1]), QStringLiteral("(RON)"), col.at(5) - 9, sus + susObs, 9, 3.5, 5);
    // The first two totals stand under the value and VAT columns; the third goes one row lower and
    // spans both. Copy 2 gets total4QRL to total6QRL.
    for (int t = 0; t < 3; ++t) {
        const double x = t == 0 ? col.at(5) : (t == 1 ? col.at(6) : col.at(5));
        const double wt = t == 2 ? kLatime - col.at(5) : (t == 0 ? col.at(6) - col.at(5) : kLatime - col.at(6));
        camp(QStringLiteral("total%1QRL").arg(3 * k - 2 + t), x, susObs + (t == 2 ? 3.5 : 0), wt - 0.5, 3.5, 7, true)
            ->alignment = Qt::AlignRight;
    }

    // Payment, dispatch, drawn up by, signatures
    const double susJos = susObs + 8;
    fix(QStringLiteral("Modalitate de plata:"), x0, susJos, 22, 3, 5);
    camp(QStringLiteral("modPlata") + sh + QStringLiteral("QRL"), x0 + 22, susJos, w * 0.4, 3, 6);
    fix(QStringLiteral("Delegat:"), x0, susJos + 3, 10, 3, 5);
    camp(QStringLiteral("delegat") + sh + QStringLiteral("QRL"), x0 + 10, susJos + 3, 35, 3, 6);
    fix(QStringLiteral("B.I.:"), x0 + 46, susJos + 3, 6, 3, 5);
    camp(QStringLiteral("bi") + sh + QStringLiteral("QRL"), x0 + 52, susJos + 3, 25, 3, 6);
    fix(QStringLiteral("Transport:"), x0, susJos + 6, 12, 3, 5);
    // Here the odd and even numbers are both invoice fields, side by side: copy 2 uses transp3QRL
    // and transp4QRL.
    camp(QStringLiteral("transp%1QRL").arg(2 * k - 1), x0 + 12, susJos + 6, 25, 3, 6);
    camp(QStringLiteral("transp%1QRL").arg(2 * k), x0 + 38, susJos + 6, 25, 3, 6);
    fix(QStringLiteral("Intocmit:"), x0, susJos + 9, 11, 3, 5);
    camp(QStringLiteral("intocmit") + sh + QStringLiteral("QRL"), x0 + 11, susJos + 9, 35, 3, 6);
    camp(QStringLiteral("cnp") + sh + QStringLiteral("QRL"), x0 + 47, susJos + 9, 25, 3, 6);
    fix(QStringLiteral("Semnatura si stampila emitent"), x0 + w * 0.55, susJos, 30, 3, 5);
    fix(QStringLiteral("Semnatura de primire"), x0 + w * 0.8, susJos, 30, 3, 5);
    Image *stampila = b->addImage(QStringLiteral("QRImageStampila") + sk, x0 + w * 0.55, sus + susJos + 3, 25, 10);
    stampila->stretch = true;
    camp(QStringLiteral("dataOraQRL") + sk, x0 + w * 0.8, susJos + 3, w * 0.2, 3, 5);
    // Placed from the bottom of the copy rather than after the table, and across the full width,
    // under the receipt strip as well.
    camp(QStringLiteral("semnaturaLumentar") + sk + QStringLiteral("QRL"), 0, inaltime - 3, kLatime, 2.5, 5);

    // The left picture of the first, middle and last copies.
    const QString baner = k == 1 ? QStringLiteral("banerStangaQRI")
                                 : (k == m_copii ? QStringLiteral("banerStangaQRI3") : QStringLiteral("banerStangaQRI2"));
    // The negative x puts the picture in the left page margin, outside the printable width.
    b->addImage(baner, -17.7, sus, 17.7, inaltime)->stretch = true;
    b->addShape(QStringLiteral("linieTaiere") + sk, ShapeKind::HorizontalLine, 0, sus + inaltime, kLatime, 0.3);

    // From here on components exist only on forms with receipts; code that looks them up must
    // allow for their absence.
    if (!m_cuChitanta)
        return;
    // The receipt strip.
    const QString sr = QString::number(r);
    static const char *const chitanta[] = {"QRLabel39", "QRLabel42", "QRLabel116"};
    static const char *const cnp[] = {"QRLabel50", "QRLabel182", "QRLabel149"};
    const QStringList legende{QStringLiteral("EMITENT:"), QStringLiteral("CIF:"), QStringLiteral("Nr. O.R.C.:"),
                              QStringLiteral("Adresa:"), QStringLiteral("Judet:"), QStringLiteral("Banca:"),
                              QStringLiteral("Cod IBAN:")};
    const QStringList campuri{QStringLiteral("emitent"), QStringLiteral("emCif"), QStringLiteral("emNrReg"),
                              QStringLiteral("emAdr"), QStringLiteral("emJudet"), QStringLiteral("emBanca"),
                              QStringLiteral("emCont")};
    for (int i = 0; i < legende.size(); ++i) {
        fix(legende.at(i), 0, 1 + i * rand, 12, rand, 5, i == 0);
        camp(campuri.at(i) + sr + QStringLiteral("QRL"), 12, 1 + i * rand, kChitanta - 12, rand, 5, i == 0);
    }
    // Starts 1 mm below the seven issuer rows: 1 + 18.2 + 1 = 20.2 mm from the top of the copy.
    const double y = 1 + 7 * rand + 1;
    textRapFacturiPePagina(b, QLatin1String(chitanta[k - 1]), QStringLiteral("CHITANTA"), 0, sus + y, kChitanta, 4, 9, true)->alignment
        = Qt::AlignHCenter;
    camp(QStringLiteral("nrChi") + sr + QStringLiteral("QRL"), 0, y + 4, kChitanta, 3, 6, true)->alignment
        = Qt::AlignHCenter;
    fix(QStringLiteral("Data (zi,luna,an):"), 0, y + 7.5, 20, 3, 5);
    camp(QStringLiteral("data") + sr + QStringLiteral("QRL"), 20, y + 7.5, kChitanta - 20, 3, 6);
    fix(QStringLiteral("Am primit de la:"), 0, y + 11, 18, 3, 5);
    camp(QStringLiteral("cumparator") + sr + QStringLiteral("QRL"), 0, y + 14, kChitanta, 5, 6, true);
    fix(QStringLiteral("Adresa :"), 0, y + 19.5, 10, 3, 5);
    camp(QStringLiteral("adresa") + sr + QStringLiteral("QRL"), 10, y + 19.5, kChitanta - 10, 5, 5, true);
    fix(QStringLiteral("Suma de  :"), 0, y + 25, 11, 3, 5);
    camp(QStringLiteral("suma") + sr + QStringLiteral("QRL"), 11, y + 25, kChitanta - 11, 3, 6);
    fix(QStringLiteral("Adica:"), 0, y + 28.5, 8, 3, 5);
    camp(QStringLiteral("adica") + sr + QStringLiteral("QRL"), 8, y + 28.5, kChitanta - 8, 6, 5);
    fix(QStringLiteral("Reprezentand: "), 0, y + 35, 16, 3, 5);
    camp(QStringLiteral("reprez") + sr + QStringLiteral("QRL"), 16, y + 35, kChitanta - 16, 3, 5, true);
    fix(QStringLiteral("Intocmit:"), 0, y + 39, 10, 3, 5);
    camp(QStringLiteral("intocmit") + sr + QStringLiteral("QRL"), 10, y + 39, kChitanta - 10, 3, 5);
    // The caption has a fixed name, unlike the other legends, because the page-start handler must
    // find it to blank it.
    textRapFacturiPePagina(b, QLatin1String(cnp[k - 1]), QStringLiteral("CNP:"), 0, sus + y + 42, 6, 3, 5);
    camp(QStringLiteral("cnp") + sr + QStringLiteral("QRL"), 6, y + 42, kChitanta - 6, 3, 5);
    fix(QStringLiteral("Casier :"), 28, y + 45.5, 18, 3, 5);
    fix(QStringLiteral("................."), 28, y + 48.5, 18, 3, 5);
    Image *specimenChitanta = b->addImage(QStringLiteral("QRImage") + sr, 0, sus + y, 153 * kMmPerInch / kPixelsPerInch,
                                          81 * kMmPerInch / kPixelsPerInch);
    specimenChitanta->picture = imagineSpecimen();
    specimenChitanta->stretch = true;
    b->addShape(QStringLiteral("linieChitanta") + sk, ShapeKind::VerticalLine, kChitanta + 0.5, sus, 0.3, inaltime);
}

void TrapFacturiPePaginaFM::raportBeforePrint(Report &report, bool &print)
{
    Q_UNUSED(report);
    Q_UNUSED(print);
    // The first run only sets raportGenerat to 1, so the message appears from the second run on,
    // and only in view mode. The print flag is left alone, so the report is not cancelled here.
    if (modVizualizare == 1 && raportGenerat == 1) {
        for (int k = 1; k <= m_copii; ++k) {
            if (auto *i = component<Image>(QStringLiteral("QRImage") + QString::number(2 * k - 1))) {
                i->setWidth(169);
                i->setHeight(81);
            }
            // The even-numbered picture belongs to the receipt, so forms without one skip the
            // lookup.
            if (auto *i = m_cuChitanta ? component<Image>(QStringLiteral("QRImage") + QString::number(2 * k)) : nullptr) {
                i->setWidth(153);
                i->setHeight(81);
            }
        }
        platform::ui::error(QStringLiteral("Sunteti in vizualizare! Datele nu sunt salvate. \n"
                                           "Pentru listare bifati 'Factura Corecta' si mergeti pe butonul "
                                           "'Salveaza datele si genereaza documentele'."));
    }
    if (raportGenerat == 0)
        raportGenerat = 1;
}

void TrapFacturiPePaginaFM::raportStartPage(Report &report)
{
    Q_UNUSED(report);
    // Only the value 1 of this option hides the CNP; with any other value the fields print as
    // filled in.
    if (principalFM()->optiune158 != 1)
        return;
    // The same names, in the same order, as the caption table in the receipt part of the builder;
    // the two must be changed together.
    static const char *const legende[] = {"QRLabel50", "QRLabel182", "QRLabel149"};
    for (int k = 1; k <= m_copii; ++k) {
        if (auto *l = component<Label>(QLatin1String(legende[k - 1])))
            l->caption.clear();
        // Clears the number on both parts: for copy 2 these are cnp3QRL on the invoice and cnp4QRL
        // on the receipt. The texts themselves are emptied, so they must be filled again if a
        // later print is to show them.
        for (int c : {2 * k - 1, 2 * k})
            if (auto *l = component<Label>(QStringLiteral("cnp%1QRL").arg(c)))
                l->caption.clear();
    }
}
