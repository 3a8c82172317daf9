/*
 * Builds the printed delivery notice (AVIZ DE INSOTIRE A MARFII) in code, band by band, in a
 * one-code or a two-codes layout chosen by a constructor flag. Small helpers place fixed texts,
 * empty boxes and expressions; the boxes are created blank and known by name, while the detail
 * lines and the total weight take their values from Query1 as the report runs. One table of
 * columns drives the headings, the line fields and the vertical rules, so these stay aligned.
 * Handlers set at the end react to printing: they shade lines, warn about unsaved data, count
 * printed copies and hide two boxes.
 */
#include "stock/rapAvizLivrare.h"

#include "app/principal.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/report/components.h"
#include "platform/report/report.h"
#include "platform/ui/dialogs.h"

using namespace platform::report;

namespace {

// Places a fixed text. The returned label lets the caller set the alignment in the same statement.
Label *textRapAvizLivrare(Container *c, const char *nume, const QString &caption, double x, double y, double w, double h,
            bool bold = false, int marime = 8)
{
    Label *l = c->addCaption(QLatin1String(nume), caption, x, y, w, h);
    l->font.setPointSize(marime);
    l->font.setBold(bold);
    return l;
}

// Places a box for a value that is not known yet. The caption is cleared so that a box nobody
// fills prints as blank; the name is the handle by which it is found later, as startPage does with
// cnpQRL.
Label *camp(Container *c, const char *nume, double x, double y, double w, double h, bool bold = false, int marime = 8)
{
    Label *l = c->addLabel(QLatin1String(nume), x, y, w, h);
    l->caption.clear();
    l->font.setPointSize(marime);
    l->font.setBold(bold);
    return l;
}

// Places a field computed by the report. Callers give only the horizontal alignment, since
// vertical centring is added here, and an empty mask means no number format.
Expr *expresie(Container *c, const char *nume, const QString &text, double x, double y, double w, double h,
               Qt::Alignment aliniere, const QString &masca = QString())
{
    Expr *e = c->addExpr(QLatin1String(nume), text, x, y, w, h);
    e->font.setPointSize(9);
    e->alignment = aliniere | Qt::AlignVCenter;
    e->mask = masca;
    return e;
}

} // namespace

TrapAvizLivrareFM *rapAvizLivrareFM()
{
    return GlobalForm<TrapAvizLivrareFM>::form;
}

// Differs from the base form only in its name and in the flag that selects the two-codes layout.
TrapAvizLivrare2CoduriFM::TrapAvizLivrare2CoduriFM()
    : TrapAvizLivrareFM(QStringLiteral("rapAvizLivrare2CoduriFM"), true)
{
}

TrapAvizLivrareFM::TrapAvizLivrareFM()
    : TrapAvizLivrareFM(QStringLiteral("rapAvizLivrareFM"), false)
{
}

// Builds the whole layout once; both public constructors end up here. The bands are filled with
// fixed coordinates, so moving or resizing one item means checking its neighbours by hand.
TrapAvizLivrareFM::TrapAvizLivrareFM(const QString &nume, bool doiCoduri)
    : ReportForm(nume)
    , doiCoduri(doiCoduri)
{
    Query1 = new platform::Query(principalFM()->facturareDB, this);
    // The expressions below refer to fields as Query1.something, so this name and those texts must
    // change together.
    Query1->setObjectName(QStringLiteral("Query1"));
    // The margins are given in millimetres and everything after them in pixels, so the switch back
    // has to come before the first band. A4 less the side margins leaves about 185 mm, roughly 700
    // pixels at 96 dpi, which is the width the columns fill.
    raport->units = Unit::Millimetres;
    raport->page.setPaper(PaperSize::A4);
    raport->setTopMargin(12.7);
    raport->setBottomMargin(12.7);
    raport->setLeftMargin(17.78);
    raport->setRightMargin(7.112);
    raport->units = Unit::Pixels;

    // ---- page header: issuer, title, buyer
    Band *antet = raport->addBand(QStringLiteral("QRBand1"), BandKind::PageHeader, doiCoduri ? 244 : 217);
    antet->frame.setAll(true);
    textRapAvizLivrare(antet, "QRLabel2", QStringLiteral("Emitent :"), 4, 4, 50, 14);
    camp(antet, "emitentQRL", 54, 4, 180, 14, true);
    const char *const eticheteEmitent[] = {"CIF", "Nr. O.R.C./an", "Judetul", "Adresa", "Capital social", "Cod IBAN", "Banca"};
    const char *const campuriEmitent[] = {"emCifQRL", "emNrRegQRL", "emJudetQRL", "emAdrQRL", "emCsQRL", "emContQRL", "emBancaQRL"};
    // The three arrays run in parallel: entry i gives the caption, the value box and the label
    // number of one row. A new row needs an entry in each, and the loop bound has to follow.
    const int numeEtichetaEmitent[] = {6, 3, 5, 4, 9, 10, 12};
    for (int i = 0; i < 7; ++i) {
        // The temporary byte array behind constData() lives until the end of this call, so the
        // name may be used inside the helper but the pointer must not be kept.
        textRapAvizLivrare(antet, QStringLiteral("QRLabel%1").arg(numeEtichetaEmitent[i]).toLatin1().constData(),
             QLatin1String(eticheteEmitent[i]), 4,
             20 + 15 * i, 76, 14);
        // Rows are 15 pixels apart, from 20 to 110, and the last ends at 124, just above the image
        // at 126. Row 3, the address, is the one that may wrap.
        Label *l = camp(antet, campuriEmitent[i], 82, 20 + 15 * i, 140, 14);
        l->wordWrap = i == 3;
    }
    antet->addImage(QStringLiteral("QRImage2"), 4, 126, 120, 40);
    Memo *altele = antet->addMemo(QStringLiteral("QRMemo4"), 4, 168, 218, 46);
    altele->font.setPointSize(7);
    antet->addShape(QStringLiteral("QRShape1"), ShapeKind::Rectangle, 226, 8, 246, 90);
    Label *titlu = textRapAvizLivrare(antet, "QRLabel15", QStringLiteral("AVIZ DE INSOTIRE A MARFII"), 228, 14, 242, 18, true, 11);
    titlu->alignment = Qt::AlignHCenter;
    Label *numar = camp(antet, "nrAvizQRL", 228, 40, 242, 16, true, 10);
    numar->alignment = Qt::AlignHCenter;
    textRapAvizLivrare(antet, "QRLabel18", QStringLiteral("Data ( zi, luna, an)"), 240, 64, 110, 14);
    camp(antet, "dataAvizQRL", 352, 64, 110, 14, true);
    Label *duplicat = camp(antet, "duplicatQRL", 230, 104, 238, 30, true, 20);
    duplicat->alignment = Qt::AlignHCenter;
    // Created with no size, so it takes no room until it is given one; stretch then fits the
    // picture to that size.
    Image *specimen = antet->addImage(QStringLiteral("QRImage1"), 226, 140, 0, 0);
    specimen->stretch = true;
    textRapAvizLivrare(antet, "QRLabel17", QStringLiteral("Cumparator :"), 478, 4, 70, 14);
    camp(antet, "cumparatorCQRL", 550, 4, 146, 28, true)->wordWrap = true;
    const char *const eticheteCumparator[] = {"CIF", "Nr. O.R.C./an", "Judetul", "Adresa"};
    const char *const campuriCumparator[] = {"codfiscalCQRL", "regcomertCQRL", "judetCQRL", "sediuCQRL"};
    const int numeEtichetaCumparator[] = {46, 43, 45, 44};
    for (int i = 0; i < 4; ++i) {
        textRapAvizLivrare(antet, QStringLiteral("QRLabel%1").arg(numeEtichetaCumparator[i]).toLatin1().constData(),
             QLatin1String(eticheteCumparator[i]),
             478, 34 + 15 * i, 76, 14);
        // The address is the last row and gets double height: it starts at 79 and ends at 107,
        // clear of the memo at 112.
        Label *l = camp(antet, campuriCumparator[i], 556, 34 + 15 * i, 140, i == 3 ? 28 : 14);
        l->wordWrap = i == 3;
    }
    Memo *beneficiar = antet->addMemo(QStringLiteral("QRMemo5"), 478, 112, 218, 70);
    beneficiar->font.setPointSize(7);
    textRapAvizLivrare(antet, "moneQRL", QStringLiteral("Moneda documentului "), 478, 196, 110, 14);
    camp(antet, "monedaQRL", 590, 196, 60, 14, true);

    // ---- column header
    Band *coloane = raport->addBand(QStringLiteral("QRBand2"), BandKind::ColumnHeader, 48);
    coloane->frame.setAll(true);
    // One column of the table: heading name, heading text, left edge and width. In both lists each
    // column starts where the previous one ends and the last ends at 700, so changing a width
    // means shifting the columns after it.
    struct Coloana
    {
        const char *nume;
        const char *text;
        double x, w;
    };
    // The two-codes layout adds the issuer's and the buyer's codes before the
    // name and the weights after the value.
    const QList<Coloana> capete =
        doiCoduri ? QList<Coloana>{{"QRLabel19", "Nr.crt.", 0, 30},          {"QRLabel52", "Emitent", 30, 60},
                                   {"QRLabel53", "Cumparator", 90, 60},      {"QRLabel20", "Denumirea Produselor", 150, 200},
                                   {"QRLabel23", "UM", 350, 30},             {"QRLabel24", "Cantitate", 380, 60},
                                   {"QRLabel25", "Pret unitar", 440, 70},    {"QRLabel27", "Valoare", 510, 70},
                                   {"QRLabel29", " KG UM", 580, 55},         {"QRLabel22", "Total KG", 635, 65}}
                  : QList<Coloana>{{"QRLabel19", "Nr.crt.", 0, 40},       {"QRLabel20", "Denumirea Produselor", 40, 330},
                                   {"QRLabel23", "UM", 370, 40},          {"QRLabel24", "Cantitate", 410, 80},
                                   {"QRLabel25", "Pret unitar", 490, 100}, {"QRLabel27", "Valoare", 590, 110}};
    // Finds a column by its heading name, so the fields below follow the table of whichever layout
    // is in use. An unknown name gives a column of zero width at the left edge instead of an
    // error.
    auto coloana = [&](const char *nume) {
        for (const Coloana &c : capete)
            if (qstrcmp(c.nume, nume) == 0)
                return c;
        return Coloana{nume, "", 0, 0};
    };
    // The two code headings, at x 30 and 90, sit lower to leave room for the shared heading above
    // them, which spans both (60 + 60 = 120). The test uses these literal positions, so moving the
    // code columns means changing it too.
    for (const Coloana &c : capete)
        textRapAvizLivrare(coloane, c.nume, QLatin1String(c.text), c.x, doiCoduri && (c.x == 30 || c.x == 90) ? 14 : 2, c.w, 14, true)
            ->alignment = Qt::AlignHCenter;
    if (doiCoduri)
        textRapAvizLivrare(coloane, "QRLabel54", QStringLiteral("Cod produs conform"), 30, 2, 120, 12, true)->alignment = Qt::AlignHCenter;
    const Coloana pret = coloana("QRLabel25");
    const Coloana valoare = coloana("QRLabel27");
    textRapAvizLivrare(coloane, "QRLabel26", doiCoduri ? QStringLiteral("(fara TVA)") : QStringLiteral("(fara TVA) lei"), pret.x, 16,
         pret.w, 12, false, doiCoduri ? 6 : 8)
        ->alignment = Qt::AlignHCenter;
    textRapAvizLivrare(coloane, "QRLabel28", QStringLiteral("RON"), valoare.x, 16, valoare.w, 12)->alignment = Qt::AlignHCenter;
    coloane->addShape(QStringLiteral("QRShape7"), ShapeKind::HorizontalLine, 0, 30, 700, 2);
    // Numbers the columns below the rule, starting after Nr.crt., which gets none. The names run
    // from QRLabel60 to QRLabel64 with one code and to QRLabel68 with two.
    for (int i = 1; i < capete.size(); ++i)
        textRapAvizLivrare(coloane, QStringLiteral("QRLabel%1").arg(59 + i).toLatin1().constData(),
             QString::number(i), capete[i].x, 32, capete[i].w, 14)
            ->alignment = Qt::AlignHCenter;
    // On the two-codes layout this box moves to the page header, at y 226, within the extra height
    // that layout gives the header; otherwise it shares the column header.
    Label *uit = camp(doiCoduri ? antet : coloane, "uitQRL", 40, doiCoduri ? 226 : 16, 200, 12);
    uit->color = Qt::yellow;
    // Still created on the two-codes layout, but with zero width, so the name exists in both.
    camp(coloane, "QRLabel11", 250, 16, doiCoduri ? 0 : 100, 12);

    // ---- lines
    const int inaltimeLinie = doiCoduri ? 14 : 24;
    Band *linii = raport->addBand(QStringLiteral("QRBand3"), BandKind::Detail, inaltimeLinie);
    linii->frame.left = linii->frame.right = true;
    SysData *nr = linii->addSysData(QStringLiteral("QRSysData1"), SystemData::DetailNumber, 0, doiCoduri ? 0 : 4,
                                    coloana("QRLabel19").w - 4, inaltimeLinie - 4);
    nr->alignment = Qt::AlignRight | Qt::AlignVCenter;
    // Places a field of the detail line under its heading, 2 pixels in from each side: the price
    // column at 490 with width 100 gives a field at 492 with width 96.
    auto linie = [&](const char *nume, const QString &expr, const char *coloanaAntet, Qt::Alignment aliniere,
                     const QString &masca = QString()) {
        const Coloana c = coloana(coloanaAntet);
        Expr *e = expresie(linii, nume, expr, c.x + 2, doiCoduri ? 0 : 4, c.w - 4, doiCoduri ? 14 : 16, aliniere, masca);
        // Replaces the 9 points set by expresie, because the two-codes line is only 14 pixels
        // high.
        if (doiCoduri)
            e->font.setPointSize(7);
        return e;
    };
    Expr *denumire = linie("denprodQRE", QStringLiteral("Query1.den_produs"), "QRLabel20", Qt::AlignLeft);
    // A long product name wraps and the field grows downwards instead of being cut at the column
    // edge.
    denumire->autoStretch = true;
    denumire->wordWrap = true;
    linie("umQRE", QStringLiteral("Query1.um"), "QRLabel23", Qt::AlignHCenter);
    linie("cantQRE", QStringLiteral("Query1.cantitate"), "QRLabel24", Qt::AlignHCenter, QStringLiteral("###,###,###,##0.###"));
    // A zero price prints as a blank, and so does any price on a line with nuafiseazapret = 1. The
    // mask shows at least two decimals and up to five. The value column below follows the same
    // rule with exactly two decimals.
    linie("pretQRE", QStringLiteral("IF(Query1.pretfaratva=0,' ',IF(Query1.nuafiseazapret=1,' ',Query1.pretfaratva))"),
          "QRLabel25", Qt::AlignRight, QStringLiteral("###,###,###,##0.00###"));
    linie("valoareQRE", QStringLiteral("IF(Query1.valoare=0,' ',IF(Query1.nuafiseazapret=1,' ',Query1.valoare))"),
          "QRLabel27", Qt::AlignRight, QStringLiteral("###,###,###,##0.00"));
    if (doiCoduri) {
        linie("QRExpr3", QStringLiteral("Query1.cod"), "QRLabel52", Qt::AlignLeft);
        linie("QRExpr4", QStringLiteral("Query1.codreperfirma"), "QRLabel53", Qt::AlignLeft);
        linie("greutateQRE", QStringLiteral("Query1.greutate"), "QRLabel29", Qt::AlignRight);
        linie("greutateTotalQRE", QStringLiteral("Query1.greutatecolet"), "QRLabel22", Qt::AlignRight,
              QStringLiteral("###,###,###,##0.###"));
    }
    // Two expressions with no text and no size; they print nothing as created here.
    expresie(linii, "QRExpr1", QString(), 0, 0, 0, 0, Qt::AlignLeft);
    expresie(linii, "QRExpr2", QString(), 0, 0, 0, 0, Qt::AlignLeft);
    linii->beforePrint = [this](Band &banda, bool &) {
        // Every second line shaded while option 101 is on.
        ++nrLinie;
        const bool umbrit = principalFM()->optiune101 != 0 && nrLinie % 2 == 0;
        banda.color = umbrit ? QColor(210, 210, 210) : QColor(Qt::white);
        banda.transparent = !umbrit;
    };

    // ---- remarks and coefficient lines
    Band *sumar = raport->addBand(QStringLiteral("QRBand4"), BandKind::Summary, 22);
    // Remarks on the left and values on the right are two separate memos that both grow with their
    // text.
    Memo *observatii = sumar->addMemo(QStringLiteral("QRMemo1"), 40, 2, 440, 18);
    observatii->autoStretch = true;
    Memo *valori = sumar->addMemo(QStringLiteral("QRMemo2"), 490, 2, 206, 18);
    valori->alignment = Qt::AlignRight;
    valori->autoStretch = true;

    // ---- page footer: stamp, issued by, dispatch, total
    Band *subsol = raport->addBand(QStringLiteral("QRBand5"), BandKind::PageFooter, 112);
    subsol->frame.setAll(true);
    subsol->addImage(QStringLiteral("QRImageStampila"), 4, 30, 100, 60);
    textRapAvizLivrare(subsol, "QRLabel35", QStringLiteral("Semnatura si stampila"), 4, 4, 130, 12);
    textRapAvizLivrare(subsol, "QRLabel36", QStringLiteral("furnizorului"), 4, 16, 130, 12);
    textRapAvizLivrare(subsol, "QRLabel13", QStringLiteral("Intocmit:"), 4, 80, 50, 12);
    camp(subsol, "intocmitQRL", 54, 80, 150, 12);
    textRapAvizLivrare(subsol, "QRLabel1", QStringLiteral("CNP:"), 4, 94, 50, 12);
    camp(subsol, "cnpQRL", 54, 94, 150, 12);
    textRapAvizLivrare(subsol, "QRLabel37", QStringLiteral("Date privind expeditia"), 210, 4, 200, 12, true);
    textRapAvizLivrare(subsol, "QRLabel38", QStringLiteral("Numele delegatului"), 210, 20, 112, 12);
    camp(subsol, "delegatQRL", 324, 20, 160, 12);
    textRapAvizLivrare(subsol, "QRLabel39", QStringLiteral("B.I."), 210, 36, 30, 12);
    camp(subsol, "seriaBiQRL", 244, 36, 40, 12);
    camp(subsol, "nrBiQRL", 288, 36, 100, 12);
    textRapAvizLivrare(subsol, "QRLabel40", QStringLiteral("Transport"), 210, 52, 64, 12);
    camp(subsol, "transpQRL", 278, 52, 92, 12);
    textRapAvizLivrare(subsol, "QRLabel48", QStringLiteral("nr."), 374, 52, 20, 12);
    camp(subsol, "nrTranspQRL", 394, 52, 90, 12);
    textRapAvizLivrare(subsol, "QRLabel41", QStringLiteral("Semnatura"), 210, 68, 80, 12);
    camp(subsol, "dataOraQRL", 210, 90, 270, 12);
    textRapAvizLivrare(subsol, "QRLabel7", QStringLiteral("TOTAL"), 490, 4, 60, 16, true, 10);
    // A plain box, filled from outside the report, unlike the total weight below, which the report
    // sums itself from the lines.
    Label *total = camp(subsol, "totalQRL", 550, 4, 146, 16, true, 10);
    total->alignment = Qt::AlignRight | Qt::AlignVCenter;
    subsol->addShape(QStringLiteral("QRShape8"), ShapeKind::HorizontalLine, 490, 80, 206, 2);
    textRapAvizLivrare(subsol, "QRLabel8", QStringLiteral("Semnatura de primire"), 490, 84, 206, 12)->alignment = Qt::AlignHCenter;
    // The total weight: a band of its own before the footer, or in the
    // summary on the two-codes layout.
    Container *greutate = doiCoduri ? static_cast<Container *>(sumar) : subsol->addChildBand(QStringLiteral("ChildBand1"), 23);
    const double yGreutate = doiCoduri ? 22 : 4;
    if (doiCoduri) {
        // The summary grows from 22 to 42 so that the framed weight, from 20 to 40, fits below the
        // remarks.
        sumar->setHeight(42);
        sumar->addShape(QStringLiteral("QRShape16"), ShapeKind::Rectangle, 488, 20, 210, 20);
    }
    textRapAvizLivrare(greutate, "QRLabel47", QStringLiteral(" Greutate colet KG"), 490, yGreutate, 110, 14);
    // Adds up the same greutatecolet field that the two-codes layout prints on each line; the
    // one-code layout shows only this sum.
    expresie(greutate, "totalGreutateQRE", QStringLiteral("SUM(Query1.greutatecolet)"), 600, yGreutate, 96, 14,
             Qt::AlignRight, QStringLiteral("###,###,###,##0.##"));
    // Starts at 104 with height 8 and so ends exactly at the footer's 112; anything taller needs a
    // higher band.
    Label *semnatura = camp(subsol, "semnaturaLumentarQRL", 4, 104, 690, 8, false, 6);
    semnatura->alignment = Qt::AlignLeft;
    // The lines between the columns: QRShape2 to QRShape6, then QRShape10, 11, 14 and 15.
    const int numeLinii[] = {2, 3, 4, 5, 6, 10, 11, 14, 15};
    // One rule at the left edge of each column but the first. Ten columns use all nine numbers in
    // the array and six use the first five, so another column also needs another number.
    for (int i = 1; i < capete.size(); ++i)
        linii->addShape(QStringLiteral("QRShape%1").arg(numeLinii[i - 1]), ShapeKind::VerticalLine, capete[i].x - 1, 0, 2,
                        inaltimeLinie);
    antet->addImage(QStringLiteral("banerStangaQRI"), 0, 0, 0, 0);

    // ---- events
    raport->beforePrint = [this](Report &, bool &) {
        // Tests pregatit before the lines below raise it, so the first run only marks the report
        // as prepared and the message can come from the second run on. Swapping the two steps
        // would show it at once. Option 162 turns it off.
        if (previzualizareNesalvata == 1 && pregatit == 1 && principalFM()->optiune162 == 0)
            platform::ui::error(QStringLiteral("Sunteti in vizualizare! Datele nu sunt salvate. \nPentru listare bifati "
                                               "'Aviz Corect' si mergeti pe butonul 'Salveaza datele si genereaza "
                                               "documentele'."));
        if (pregatit == 0)
            pregatit = 1;
    };
    raport->afterPrint = [this](Report &) {
        // Without a document id there is no row whose copies could be counted.
        if (idDoc == 0)
            return;
        platform::Database &db = principalFM()->facturareDB;
        try {
            platform::runTransaction(db, [&] {
                platform::Query q(db);
                // COALESCE turns a NULL counter into 0, so the first printing stores 1. The
                // addition is done by the database itself, without reading the old value here
                // first.
                q.setSql(QStringLiteral("update doc set copie = COALESCE(copie, 0) + 1 where iddoc = :piddoc"));
                q.setParam(QStringLiteral("piddoc"), idDoc);
                q.exec();
            });
        } catch (const std::exception &) {
            // By now the report has been printed, so a failed count is only reported to the user
            // and the exception goes no further.
            platform::ui::message(QStringLiteral("Eroare la inregistrarea listarii."), QStringLiteral("A aparut o eroare"));
        }
    };
    raport->startPage = [this](Report &) {
        // With option 158 on, the CNP label and its value are emptied together as each page
        // starts, which also removes a value filled in beforehand.
        if (principalFM()->optiune158 != 0) {
            c<Label>("QRLabel1")->caption.clear();
            c<Label>("cnpQRL")->caption.clear();
        }
    };
}
