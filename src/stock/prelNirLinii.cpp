// The line list of the goods-received note window: adding, rewriting and
// deleting lines, their computed columns and the note's totals, and filling
// the line being typed from the catalogue.
#include "stock/prelNir.h"

#include "admin/utilityCurs.h"
#include "app/principal.h"
#include "catalog/alegeMaterial.h"
#include "common/utility.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QColor>
#include <QFont>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

namespace {

// Decimals typed after the decimal separator; 2 when none was typed.
int numaraZecimale(const QString &text)
{
    // Counts what follows the last decimal separator, so with a comma as separator "12,50" gives 5
    // - 2 - 1 = 2, "12," gives 0 and "12" falls back to 2.
    const QString t = text.trimmed();
    const int poz = t.lastIndexOf(principalFM()->separatorZecimal);
    return poz < 0 ? 2 : int(t.size() - poz - 1);
}

// The supplier VAT rate of the product's newest received line; option 85 when
// none.
QString ultimaCotaTvaFurnizor(const QString &idReper)
{
    // A blank id means a line without a catalogue product; the query is skipped and the rate of
    // option 85 is used. The highest idrepernir counts as the newest received line, and lines
    // without a supplier rate are passed over.
    if (!idReper.trimmed().isEmpty()) {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral("SELECT cotatvafurniz FROM reperenir WHERE idreper "
                                "= :pidreper AND cotatvafurniz IS NOT NULL "
                                "ORDER BY idrepernir DESC LIMIT 1"));
        q.setParam(QStringLiteral("pidreper"), idReper.trimmed().toInt());
        q.open();
        if (!q.isEmpty())
            return utilityFM()->formateazaNumar(q.field(0).asString(), 2);
    }
    return QString::number(principalFM()->optiune85);
}

// Decimals for the reception price that is computed rather than typed; option 134 counts only when
// positive, otherwise 2.
int zecimaleReceptie()
{
    const int z = principalFM()->optiune134;
    return z > 0 ? z : 2;
}

} // namespace

// Rows are numbered from 0, so this count is also the index the next added row will get.
int TprelNirFM::numarLinii() const
{
    return ListView1->itemCount();
}

// The product code sits in column 0 of the widget and has no col constant, so logical column n is
// widget column n + 1. The code itself has to be read with ListView1->text(rand, 0).
QString TprelNirFM::textLinie(int rand, int coloana) const
{
    return ListView1->text(rand, coloana + 1);
}

// Same shift by one as textLinie; it cannot reach the code in widget column 0.
void TprelNirFM::seteazaTextLinie(int rand, int coloana, const QString &text)
{
    ListView1->setText(rand, coloana + 1, text);
}

// ------------------------------------------------------------ adding a line

void TprelNirFM::adaugProdBBClick()
{
    // A refused line leaves the entry fields and the list as they are, so the operator can correct
    // it and press again.
    if (!verificaPozitie())
        return;
    verificaPozitieStorno();
    // The first line brings the work point's lines and the company's message
    // into the observations.
    if (numarLinii() == 0) {
        // The name is relative, so the file is looked for in the process's working directory. When
        // it cannot be opened, the step is passed over without a message.
        QFile fisier(QStringLiteral("punctdelucru.txt"));
        if (fisier.open(QIODevice::ReadOnly | QIODevice::Text)) {
            QString text = QString::fromLocal8Bit(fisier.readAll());
            // The file's text goes in front of what is already in the observations; the added line
            // break keeps its last line from running into them.
            if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
                text += QLatin1Char('\n');
            obsMM->setPlainText(text + obsMM->toPlainText());
        }
        utilityFM()->incarcaMesajEmitentInMemo(obsMM, QStringLiteral("NIR"));
    }
    // A foreign document kept in RON: its rate heads the observations once.
    if (cursSchimbEB->isVisibleTo(this) && !nirInValutaCB->isChecked()
        && !obsMM->toPlainText().contains(QLatin1String("Curs schimb "))) {
        // The text must go on starting with "Curs schimb ", since that is what the condition above
        // searches for to avoid adding the rate again with the next line. A rate of 4,97 gives
        // "Curs schimb  calculat : 1EUR = 4,97RON".
        obsMM->setPlainText(QStringLiteral("Curs schimb  calculat : 1") + monedaDBLCB->currentText()
                            + QStringLiteral(" = ") + cursSchimbEB->text() + QStringLiteral("RON\n")
                            + obsMM->toPlainText() + QStringLiteral("\n"));
    }
    int rand = -1;
    // An empty pozEB means a new line; a filled one names the row to rewrite. The answer is kept
    // now because golesteCampuriProdus empties the box before the parking test below needs it.
    const bool linieNoua = pozEB->text().trimmed().isEmpty();
    if (!linieNoua) {
        // The position can serve directly as a row index because renumeroteazaPozitii keeps colPoz
        // equal to the row.
        rand = pozEB->text().trimmed().toInt();
        completeazaPozitieInLista(rand, rand);
    } else {
        // The count is taken before the row is added, which makes it the index of that new row.
        // The row must exist before completeazaPozitieInLista writes into it.
        rand = numarLinii();
        ListView1->addItem(QString(), QStringList());
        completeazaPozitieInLista(rand, rand);
    }
    // This has to run before golesteCampuriProdus, which empties the product id and the reception
    // price that the update reads.
    if (actualizeazaPretCB->isVisibleTo(this) && actualizeazaPretCB->isChecked())
        actualizeazaPretNomenclatorProdusCurent();
    golesteCampuriProdus();
    // The totals are summed from the rows of the list, not from the entry fields, so they are
    // refreshed only after the row has been written.
    actualizeazaTotaluri();
    // Option 45 decides whether the next line starts from the code or from the name.
    if (principalFM()->optiune45 != 0)
        codEB->setFocus();
    else
        denEB->setFocus();
    // Hidden until arataStareCatalog finds the next product in the note's warehouse; the price
    // update above tests this visibility.
    actualizeazaPretCB->setVisible(false);
    renumeroteazaPozitii();
    // A long note is parked once, when its lines reach the number the
    // options name.
    if (linieNoua && pozitiiSalvareTemporara > 0 && numarLinii() == pozitiiSalvareTemporara)
        SalveazatemporarpozitiiledinNIRpentruacontinuapreluareamaitarziu1Click();
}

// Turns the entry fields into one row of the list. Both reception prices, the markup and the
// line's values are worked out first, then written together with the raw fields, and the row is
// coloured last.
void TprelNirFM::completeazaPozitieInLista(int rand, int pozitie)
{
    separatoriFirma();
    TutilityFM *u = utilityFM();
    const double qr = u->textInNumar(cant2EB->text());
    const double pf = u->textInNumar(pret1EB->text());
    const double tf = u->textInNumar(totalFaraTVAFurnizEB->text());
    const double vf = u->textInNumar(tva1EB->text());
    const double v = u->textInNumar(tva2EB->text());
    const double p = u->textInNumar(pret2EB->text());
    const double a = u->textInNumar(adaosEB->text());
    const bool cuTva = cuTvaRB->isChecked();
    // One price is typed and the other derived through the VAT factor. At 19% kv is 1.19: 119
    // typed with VAT gives pn = 100, and 100 typed without VAT gives pg = 119.
    const double kv = 1 + v / 100;
    const double pn = cuTva ? p / kv : p;
    const double pg = cuTva ? p : p * kv;
    // The typed price keeps the decimals it was typed with, while the derived one gets those of
    // the options. With 2 in the options, "11,9" typed with VAT at 19% is kept with one decimal
    // and its price without VAT, 10, is written with two.
    const int zecimaleTastate = numaraZecimale(pret2EB->text());
    const QString textPn = formateaza(pn, cuTva ? zecimaleReceptie() : zecimaleTastate);
    const QString textPg = formateaza(pg, cuTva ? zecimaleTastate : zecimaleReceptie());

    // The percentage only decides whether there is a markup; the amount comes from the prices.
    // With different rates and no reception VAT, the supplier's VAT counts as cost: 10 pieces, pn
    // 150, pf 100, vf 19 give 10 * (150 - 119) = 310. With equal rates the supplier total is used
    // instead of the supplier price: 10 pieces at pg 142.80, tf 1000, 19% give (1428 - 1190) /
    // 1.19 = 200.
    double m = 0;
    if (a != 0) {
        if (tva1EB->text().trimmed() != tva2EB->text().trimmed())
            m = v != 0 ? qr * (pn - pf) : qr * (pn - pf * (1 + vf / 100));
        else
            m = cuTva ? (qr * pg - tf * (1 + vf / 100)) / kv : qr * pn - tf;
    }
    // VAT is extracted from a price that includes it and added on top of one that does not: 10
    // pieces at 119 with VAT give 19 * 1190 / 119 = 190, and 10 at 100 without VAT give 19 * 1000
    // * 0.01 = 190. The unrounded prices are used, so the rounding of the displayed prices does
    // not enter the values.
    const double tvaTotal = cuTva ? v * (qr * pg) / (v + 100) : v * (qr * pn) * 0.01;
    const double valFaraTva = cuTva ? (qr * pg) / kv : qr * pn;
    const double valCuTva = cuTva ? qr * pg : kv * (qr * pn);

    // A field with nothing but blanks is stored as empty; other text is stored exactly as typed,
    // without trimming.
    auto copie = [](const QLineEdit *e) { return e->text().trimmed().isEmpty() ? QString() : e->text(); };
    // The code is written through the item because seteazaTextLinie starts at the column after it.
    // The row is not tested here, so it must already exist.
    ListView1->item(rand)->setText(0, copie(codEB));
    seteazaTextLinie(rand, colDenumire, denEB->text());
    seteazaTextLinie(rand, colUm, umLCB->currentText());
    seteazaTextLinie(rand, colCantFurniz, copie(cant1EB));
    seteazaTextLinie(rand, colCantRecep, copie(cant2EB));
    seteazaTextLinie(rand, colPretFurniz, copie(pret1EB));
    seteazaTextLinie(rand, colTvaFurniz, copie(tva1EB));
    seteazaTextLinie(rand, colPretRecepFaraTva, textPn);
    seteazaTextLinie(rand, colTvaRecep, copie(tva2EB));
    seteazaTextLinie(rand, colPretRecepCuTva, textPg);
    seteazaTextLinie(rand, colAdaosProcent, copie(adaosEB));
    // The markup is stored rounded to 2 decimals, and calculeazaTotalAdaos adds up these stored
    // texts, so the note's total agrees with the lines shown.
    seteazaTextLinie(rand, colAdaosTotal, formateaza(m, 2));
    seteazaTextLinie(rand, colPretValutaFurnizor, copie(pretValutaFEB));
    seteazaTextLinie(rand, colIdReper, copie(idreperEB));
    // 0 marks a price typed with VAT, 1 a price typed without. Reloading the line and updating the
    // catalogue both use this flag to find the typed price again.
    seteazaTextLinie(rand, colCuFaraTva, cuTva ? QStringLiteral("0") : QStringLiteral("1"));
    seteazaTextLinie(rand, colPoz, QString::number(pozitie));
    seteazaTextLinie(rand, colIdGest, copie(idgestEB));
    // The tick counts only while its box is visible, so a leftover tick in a hidden box does not
    // mark the line for saving.
    seteazaTextLinie(rand, colSalveaza,
                     salveazaProdusCB->isVisibleTo(this) && salveazaProdusCB->isChecked() ? QStringLiteral("X")
                                                                                          : QString());
    seteazaTextLinie(rand, colAfiseazaCod, QString());
    seteazaTextLinie(rand, colIdRepernirStorno, copie(idrepernirStornoEB));
    seteazaTextLinie(rand, colStorno, copie(stornoEB));
    seteazaTextLinie(rand, colTvaRecepTotal, formateaza(tvaTotal, 2));
    seteazaTextLinie(rand, colValRecepFaraTva, formateaza(valFaraTva, 2));
    seteazaTextLinie(rand, colValRecepCuTva, formateaza(valCuTva, 2));
    seteazaTextLinie(rand, colTotalFurnizFaraTva, copie(totalFaraTVAFurnizEB));
    seteazaTextLinie(rand, colPretValutaReceptie, copie(pretValutaREB));
    seteazaTextLinie(rand, colLot, copie(lotEB));
    seteazaTextLinie(rand, colLotInDenumire, lotCB->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // The location's key is stored only together with its text; an empty box leaves both columns
    // empty. The product group below follows the same rule.
    const bool cuLocatie = !locatieDBLCB->currentText().trimmed().isEmpty();
    seteazaTextLinie(rand, colLocatie, cuLocatie ? locatieDBLCB->currentText() : QString());
    seteazaTextLinie(rand, colIdLocGestiune, cuLocatie ? locatieDBLCB->keyValue() : QString());
    const bool cuGrupa = !grupaProdusDBLCB->currentText().trimmed().isEmpty();
    seteazaTextLinie(rand, colGrupa, cuGrupa ? grupaProdusDBLCB->currentText() : QString());
    seteazaTextLinie(rand, colIdGrupaProdus, cuGrupa ? grupaProdusDBLCB->keyValue() : QString());
    seteazaTextLinie(rand, colExpirare, copie(dataExpirareEB));
    seteazaTextLinie(rand, colExpirareInDenumire,
                     dataExpirareCB->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    seteazaTextLinie(rand, colTransportUnitar, copie(transportUnitarEB));
    seteazaTextLinie(rand, colTransportTotal, copie(transportTotalEB));
    // Rewriting a line also clears its mark of coming from an earlier note, so it is no longer
    // shown in italics.
    seteazaTextLinie(rand, colDinNirVechi, QString());
    seteazaTextLinie(rand, colCodAlternativ, copie(codAlternativReperEB));
    // The colours depend on the save mark, the product id and the old note mark, so this must come
    // after those columns are written.
    coloreazaLinie(rand);
}

// A line that will not enter stock (no catalogue product, not to be saved
// into it) on silver in red; a line taken over from an earlier note in italics.
void TprelNirFM::coloreazaLinie(int rand)
{
    // A row that does not exist is ignored.
    QTreeWidgetItem *item = ListView1->item(rand);
    if (!item)
        return;
    const bool inAfaraStocului
        = textLinie(rand, colSalveaza) != QLatin1String("X") && textLinie(rand, colIdReper).trimmed().isEmpty();
    // The font starts from the list's own and both colours are set in either case, so a line
    // rewritten with a catalogue product loses its earlier look.
    QFont font = ListView1->font();
    font.setItalic(textLinie(rand, colDinNirVechi) == QLatin1String("X"));
    for (int c = 0; c < ListView1->columnCount(); ++c) {
        item->setBackground(c, inAfaraStocului ? QColor(Qt::lightGray) : QColor(Qt::white));
        item->setForeground(c, inAfaraStocului ? QColor(Qt::red) : QColor(Qt::black));
        item->setFont(c, font);
    }
}

namespace {

// Writes the sale price of a product in a warehouse's catalogue row.
void actualizeazaPretGestiune(double pret, int faraTva, const QString &codValuta, int idReper, int idGestiune,
                              bool cuMesaj)
{
    // A database error is reported here and goes no further, so when a whole note is being updated
    // the loop carries on with the next line.
    try {
        platform::Query q(principalFM()->facturareDB);
        // Changes only a row that exists already; a product the warehouse does not hold is not
        // added to gest_nom by this.
        q.setSql(QStringLiteral("UPDATE gest_nom SET pret = CAST(:ppret AS numeric), faratva = :pfaratva, codvaluta = "
                                ":pcodvaluta WHERE idreper = :pidreper AND idgestiune = :pidgestiune"));
        // QString::number writes a decimal point whatever the locale, which is what the cast to
        // numeric needs. Fifteen significant digits keep binary noise out: 0.1 + 0.2 is sent as
        // 0.3.
        q.setParam(QStringLiteral("ppret"), QString::number(pret, 'g', 15));
        q.setParam(QStringLiteral("pfaratva"), faraTva);
        q.setParam(QStringLiteral("pcodvaluta"), codValuta);
        q.setParam(QStringLiteral("pidreper"), idReper);
        q.setParam(QStringLiteral("pidgestiune"), idGestiune);
        q.exec();
        if (cuMesaj)
            platform::ui::message(QStringLiteral("Pretul produsului a fost actualizat in nomenclator!"));
    } catch (const platform::DbError &e) {
        platform::ui::ask({QString(), QStringLiteral("A aparut o eroare la actualizarea pretului.\r\n") + e.message(),
                           platform::ui::Icon::Warning, platform::ui::Ok, platform::ui::Ok});
    }
}

} // namespace

void TprelNirFM::actualizeazaPretNomenclatorProdusCurent()
{
    // A line without a catalogue product has no price row to update.
    if (idreperEB->text().trimmed().isEmpty())
        return;
    separatoriFirma();
    const QString moneda = verificaNirInValuta() ? codValuta() : QStringLiteral("RON");
    // The price goes in as typed, with faratva telling whether it lacks VAT. The warehouse is the
    // one of the note, not idgestEB, which may name another warehouse the product was found in.
    actualizeazaPretGestiune(utilityFM()->textInNumar(pret2EB->text()), cuTvaRB->isChecked() ? 0 : 1, moneda,
                             idreperEB->text().trimmed().toInt(), gestDBLCB->keyValue().toInt(), true);
}

// Does for the lines in the list what actualizeazaPretNomenclatorProdusCurent does for the entry
// fields. Lines without a product id are skipped.
void TprelNirFM::actualizeazaPreturiNomenclatorPozitii()
{
    separatoriFirma();
    const QString moneda = verificaNirInValuta() ? codValuta() : QStringLiteral("RON");
    for (int i = 0; i < numarLinii(); ++i) {
        const QString idReper = textLinie(i, colIdReper).trimmed();
        if (idReper.isEmpty())
            continue;
        // The flag picks the column with the price that was typed, so the catalogue does not
        // receive the derived and differently rounded one.
        const int faraTva = textLinie(i, colCuFaraTva).trimmed().toInt();
        const double pret
            = utilityFM()->textInNumar(textLinie(i, faraTva != 0 ? colPretRecepFaraTva : colPretRecepCuTva));
        // The message for each product is turned off here and replaced by a single one after the
        // loop; errors are still shown line by line.
        actualizeazaPretGestiune(pret, faraTva, moneda, idReper.toInt(), gestDBLCB->keyValue().toInt(), false);
    }
    platform::ui::message(
        QStringLiteral("Preturile produselor existente au fost actualizate in nomenclator la gestiunea "
                       "selectata!"));
}

QString TprelNirFM::textTotalDocument() const
{
    // An empty text when the total is not wanted, so the result can be appended without a test.
    if (!totalDocumentInObservatii)
        return QString();
    // The amounts are taken from the boxes as they are displayed; nothing is recalculated from the
    // lines.
    return QStringLiteral("\r\nTOTAL ") + tipDocLivDBLCB->currentText() + QStringLiteral(" : Fara TVA = ")
        + valfaratvaEB->text() + QStringLiteral(" / TVA = ") + tvaEB->text() + QStringLiteral("  / Total = ")
        + totalEB->text() + QStringLiteral("  ") + monedaDBLCB->keyValue() + QStringLiteral("\r\n");
}

// ------------------------------------------------------------------ totals

double TprelNirFM::calculeazaTotalAdaos()
{
    separatoriFirma();
    double total = 0;
    for (int i = 0; i < numarLinii(); ++i)
        total += utilityFM()->textInNumar(textLinie(i, colAdaosTotal));
    return total;
}

// Returns the supplier total with VAT and, as a side effect, writes the VAT part to its own label.
// A line of 1000 at 19% adds 1000 to total and 190 to tva, giving 1190. VAT is summed unrounded
// and rounded only for display.
double TprelNirFM::calculeazaTotalFurnizor()
{
    separatoriFirma();
    double total = 0;
    double tva = 0;
    for (int i = 0; i < numarLinii(); ++i) {
        const double t = utilityFM()->textInNumar(textLinie(i, colTotalFurnizFaraTva));
        const double parteTva = t * utilityFM()->textInNumar(textLinie(i, colTvaFurniz)) * 0.01;
        total += t;
        tva += parteTva;
    }
    totalTVAFurnizLL->setText(formateaza(tva, 2));
    return total + tva;
}

// To be called after a change to the rows; the labels do not follow the list by themselves.
void TprelNirFM::actualizeazaTotaluri()
{
    totalAdaosLL->setText(formateaza(calculeazaTotalAdaos(), 2));
    totalFurnizLL->setText(formateaza(calculeazaTotalFurnizor(), 2));
}

// ------------------------------------------------ deleting, clearing, loading

void TprelNirFM::Stergepozitiacurenta1Click()
{
    const int rand = ListView1->selectedRow();
    if (rand >= 0) {
        ListView1->removeRow(rand);
        // The line being typed may have been loaded from the removed row. Without its position the
        // next press adds a new line instead of overwriting whichever row has moved into that
        // place.
        idreperEB->clear();
        idgestEB->clear();
        pozEB->clear();
        actualizeazaTotaluri();
        adaugProdBB->setText(QStringLiteral("Adauga pozitie in NIR"));
    }
    // The rows below have moved up: after deleting row 1 of three, the line with position 2
    // becomes position 1.
    renumeroteazaPozitii();
}

// Positions start at 0 and equal the row index. Rewriting a line depends on this, since
// adaugProdBBClick uses the stored position as the row.
void TprelNirFM::renumeroteazaPozitii()
{
    for (int i = 0; i < numarLinii(); ++i)
        seteazaTextLinie(i, colPoz, QString::number(i));
}

void TprelNirFM::golesteCampuriProdus()
{
    denumireNomenclator.clear();
    // The two VAT rates are not in this list, so they stay for the next line. Emptying pozEB ends
    // the rewriting of a row.
    for (QLineEdit *e :
         {codEB, denEB, idreperEB, idgestEB, cant1EB, cant2EB, pret1EB, pret2EB, adaosEB, pretValutaFEB, pretValutaREB,
          pozEB, totalFaraTVAFurnizEB, lotEB, dataExpirareEB, codAlternativReperEB, stornoEB, idrepernirStornoEB})
        e->clear();
    umLCB->setCurrentIndex(-1);
    afiseazaCodProdusCB->setVisible(principalFM()->optiune8 != 0);
    stornoLL->setVisible(false);
    stornoEB->setVisible(false);
    codAlternativReperEB->setVisible(false);
    // No product, no warehouse price.
    for (QWidget *w : {static_cast<QWidget *>(pretNomenclatorLL), static_cast<QWidget *>(pretNomenclatorEB),
                       static_cast<QWidget *>(monedaNomenclatorEB)})
        w->setVisible(false);
    pretNomenclatorEB->clear();
    monedaNomenclatorEB->clear();
    // A visible lot box keeps its tick from one line to the next. A hidden one must not keep it,
    // because completeazaPozitieInLista reads the tick without looking at visibility.
    if (!lotCB->isVisibleTo(this))
        lotCB->setChecked(false);
    if (dataExpirareCB->isVisibleTo(this))
        dataExpirareCB->setChecked(false);
    adaugProdBB->setText(QStringLiteral("Adauga pozitie in NIR"));
    // The discount percentage stays; the next line gets it once again.
    discountAplicat = false;
    amAplicatDiscountCB->setChecked(false);
    // The transport boxes start from zero while the button that spreads the transport is visible,
    // and stay empty otherwise.
    const QString transport = repartizeazaBB->isVisibleTo(this) ? QStringLiteral("0.00") : QString();
    transportUnitarEB->setText(transport);
    transportTotalEB->setText(transport);
}

// A row of the list back into the entry fields, to be rewritten in place.
void TprelNirFM::incarcaPozitieInCampuri(int rand)
{
    // Covers -1 as well, the row number used when nothing is selected.
    if (rand < 0 || rand >= numarLinii())
        return;
    codEB->setText(ListView1->text(rand, 0));
    denEB->setText(textLinie(rand, colDenumire));
    umLCB->setKeyValue(textLinie(rand, colUm));
    cant1EB->setText(textLinie(rand, colCantFurniz));
    cant2EB->setText(textLinie(rand, colCantRecep));
    pret1EB->setText(textLinie(rand, colPretFurniz));
    totalFaraTVAFurnizEB->setText(textLinie(rand, colTotalFurnizFaraTva));
    tva1EB->setText(textLinie(rand, colTvaFurniz));
    // Only "0" means with VAT. The price typed originally is the one loaded back, so rewriting the
    // line derives the other price from the same figure.
    const bool cuTva = textLinie(rand, colCuFaraTva) == QLatin1String("0");
    cuTvaRB->setChecked(cuTva);
    faraTvaRB->setChecked(!cuTva);
    pret2EB->setText(textLinie(rand, cuTva ? colPretRecepCuTva : colPretRecepFaraTva));
    tva2EB->setText(textLinie(rand, colTvaRecep));
    adaosEB->setText(textLinie(rand, colAdaosProcent));
    pretValutaFEB->setText(textLinie(rand, colPretValutaFurnizor));
    pretValutaREB->setText(textLinie(rand, colPretValutaReceptie));
    idreperEB->setText(textLinie(rand, colIdReper));
    idgestEB->setText(textLinie(rand, colIdGest));
    idrepernirStornoEB->setText(textLinie(rand, colIdRepernirStorno));
    stornoEB->setText(textLinie(rand, colStorno));
    lotEB->setText(textLinie(rand, colLot));
    dataExpirareEB->setText(textLinie(rand, colExpirare));
    // When the key cannot be set, the box is emptied; otherwise the location of the line loaded
    // before would be written into this one. The product group is treated the same way.
    if (!locatieDBLCB->setKeyValue(textLinie(rand, colIdLocGestiune)))
        locatieDBLCB->setCurrentIndex(-1);
    if (!grupaProdusDBLCB->setKeyValue(textLinie(rand, colIdGrupaProdus)))
        grupaProdusDBLCB->setCurrentIndex(-1);
    codAlternativReperEB->setText(textLinie(rand, colCodAlternativ));
    salveazaProdusCB->setChecked(textLinie(rand, colSalveaza) == QLatin1String("X"));
    // For a catalogue product the loaded name counts as the catalogue's, so denEBExit keeps the
    // product id and the position as long as the name still matches.
    denumireNomenclator = textLinie(rand, colIdReper).trimmed().isEmpty() ? QString() : denEB->text();
    // The filled position is what makes the next press of the button rewrite this row.
    pozEB->setText(textLinie(rand, colPoz));
    adaugProdBB->setText(QStringLiteral("Modifica pozitie"));
}

// Supplier total = price x quantity, when the total is still empty.
void TprelNirFM::calculeazaValoareFurnizor()
{
    // A total already typed is not overwritten, even if it differs from price times quantity.
    if (pret1EB->text().trimmed().isEmpty() || !totalFaraTVAFurnizEB->text().trimmed().isEmpty())
        return;
    separatoriFirma();
    // The supplier's quantity is used, not the received one: 4 pieces at 12.50 give 50.00. Text
    // that is not a number leaves the total empty.
    try {
        TutilityFM *u = utilityFM();
        totalFaraTVAFurnizEB->setText(formateaza(u->textInNumar(pret1EB->text()) * u->textInNumar(cant1EB->text()), 2));
    } catch (const std::invalid_argument &) {
        // The line's checks name the box that is not a number.
    }
}

// ------------------------------------------------------------- product look-up

bool TprelNirFM::existaProdusInGestiuneCurenta(const QString &idReper)
{
    // Without a product or a chosen warehouse the answer is no, and the database is not asked.
    if (idReper.trimmed().isEmpty() || gestDBLCB->keyValue().isEmpty())
        return false;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT 1 FROM gest_nom WHERE idreper = :pidreper "
                            "AND idgestiune = :pidgestiune"));
    q.setParam(QStringLiteral("pidreper"), idReper.trimmed().toInt());
    q.setParam(QStringLiteral("pidgestiune"), gestDBLCB->keyValue().toInt());
    q.open();
    return !q.isEmpty();
}

// Shows one of two boxes: updating the price for a product the warehouse holds, saving the product
// for one it does not. When bifeazaSalvarea is false, the save tick stays as the operator left it.
void TprelNirFM::arataStareCatalog(bool inGestiune, bool bifeazaSalvarea)
{
    actualizeazaPretCB->setVisible(inGestiune);
    salveazaProdusCB->setVisible(!inGestiune);
    if (inGestiune)
        salveazaProdusCB->setChecked(false);
    else if (bifeazaSalvarea)
        salveazaProdusCB->setChecked(true);
}

// The product picker, on the note's warehouse, also offering the products of
// other warehouses that this one does not hold yet.
void TprelNirFM::alegeMaterBBClick()
{
    // The header is checked before the fields are emptied, so a refusal does not lose what was
    // typed.
    if (!verificaAntetNir())
        return;
    // The fields are emptied before the picker opens, so closing it without a choice leaves an
    // empty line.
    golesteCampuriProdus();
    TalegeMaterialFM *picker = alegeMaterialFM();
    picker->idGestiuneInitiala = gestDBLCB->keyValue().toInt();
    picker->modAlegere = 1;
    platform::ui::showModal(picker);
    const bool ales = !picker->denumireReper.trimmed().isEmpty();
    if (ales) {
        completeazaProdus(QString::number(picker->idReper), picker->codReper.trimmed(), picker->denumireReper,
                          picker->umReper, picker->pret, picker->codValuta, QString::number(picker->faraTva),
                          picker->idCotaTva, picker->idGestiune);
        // completeazaProdus has put the focus on the quantity; a visible supplier currency price
        // comes before it.
        if (pretValutaFEB->isVisibleTo(this))
            pretValutaFEB->setFocus();
        else
            cant1EB->setFocus();
    }
    // A product chosen from another warehouse has an id but no row in this one, so it is offered
    // for saving with the box ticked. The same happens when nothing was chosen.
    arataStareCatalog(ales && existaProdusInGestiuneCurenta(idreperEB->text()), true);
}

void TprelNirFM::cautaProdusDupaCod()
{
    const QString cod = codEB->text().trimmed();
    if (cod.isEmpty())
        return;
    platform::Query q(principalFM()->facturareDB);
    // The typed text may be the code, the barcode or an alternative code, compared without case or
    // outer blanks. There is a row for each warehouse of a product; the note's own is sorted ahead
    // of the others and only the first row is used. The outer joins keep products that are in no
    // warehouse.
    q.setSql(QStringLiteral("SELECT n.idreper, n.cod, n.um, n.idcotatva, d.denreper_ro, "
                            "gn.idgestiune, gn.pret, gn.codvaluta, gn.faratva, "
                            "(SELECT ca.codalternativ FROM nomenclatorcodalternativ ca WHERE "
                            "ca.idreper = n.idreper AND "
                            "upper(trim(ca.codalternativ)) = upper(trim(:pcodreper)) LIMIT 1) AS "
                            "codalternativ "
                            "FROM nomenclator n INNER JOIN denreper d ON d.iddenreper = n.iddenreper "
                            "LEFT OUTER JOIN gest_nom gn ON gn.idreper = n.idreper "
                            "LEFT OUTER JOIN gestiune g ON g.idgestiune = gn.idgestiune "
                            "WHERE (upper(trim(n.cod)) = upper(trim(:pcodreper)) OR "
                            "upper(trim(n.codbare)) = upper(trim(:pcodreper)) "
                            "OR n.idreper IN (SELECT idreper FROM nomenclatorcodalternativ WHERE "
                            "upper(trim(codalternativ)) = "
                            "upper(trim(:pcodreper)))) AND g.nucasamarcat IS NULL "
                            "ORDER BY (gn.idgestiune = :pidgestiune) DESC, n.idreper"));
    q.setParam(QStringLiteral("pcodreper"), cod);
    q.setParam(QStringLiteral("pidgestiune"), gestDBLCB->keyValue().toInt());
    q.open();
    // An unknown code leaves the fields as typed.
    if (q.isEmpty())
        return;
    completeazaProdus(q.field(QStringLiteral("idreper")).asString(), q.field(QStringLiteral("cod")).asString(),
                      q.field(QStringLiteral("denreper_ro")).asString(), q.field(QStringLiteral("um")).asString(),
                      q.field(QStringLiteral("pret")).asFloat(), q.field(QStringLiteral("codvaluta")).asString(),
                      q.field(QStringLiteral("faratva")).asString(), q.field(QStringLiteral("idcotatva")).asInteger(),
                      q.field(QStringLiteral("idgestiune")).asInteger());
    codEB->setText(q.field(QStringLiteral("cod")).asString());
    // Filled only when the typed text matches one of the product's alternative codes; after a
    // search by code or barcode it is normally empty and the box is hidden.
    const QString alternativ = q.field(QStringLiteral("codalternativ")).asString();
    codAlternativReperEB->setText(alternativ);
    codAlternativReperEB->setVisible(!alternativ.trimmed().isEmpty());
    const bool inGestiune = existaProdusInGestiuneCurenta(idreperEB->text());
    arataStareCatalog(inGestiune, true);
}

void TprelNirFM::denEBExit()
{
    // The flag says that the picker has already loaded the line. It is used up by one exit, so the
    // next change of the name is looked up again.
    if (alegereDinDenumire) {
        alegereDinDenumire = false;
        return;
    }
    completeazaDenumireDinNomenclator();
    if (alegereDinDenumire) { // several matches: the picker has loaded the line
        alegereDinDenumire = false;
        return;
    }
    // A name that differs from the catalogue's breaks the link to the product: without this, the
    // new name would be stored under the old product's id, or over the row being rewritten.
    if (denEB->text() != denumireNomenclator) {
        for (QLineEdit *e : {codEB, idreperEB, pozEB, idgestEB})
            e->clear();
        adaugProdBB->setText(QStringLiteral("Adauga pozitie in NIR"));
    }
    cautaProdusDupaDenumire();
}

void TprelNirFM::cautaProdusDupaDenumire()
{
    // Besides the name, the header must be filled: the warehouse orders the results, and the date
    // is needed to convert a price in another currency.
    if (dataEB->text().trimmed().isEmpty() || seriaDBLCB->currentText().trimmed().isEmpty()
        || gestDBLCB->keyValue().isEmpty() || denEB->text().trimmed().isEmpty())
        return;
    platform::Database &db = principalFM()->facturareDB;
    platform::Query d(db);
    // The whole name must match, apart from case; of several equal names the one with the lowest
    // iddenreper is taken.
    d.setSql(QStringLiteral("select * from denreper where upper(denreper_ro) = "
                            "upper(:pdenrep) ORDER BY iddenreper"));
    d.setParam(QStringLiteral("pdenrep"), denEB->text().trimmed());
    d.open();
    // A name not in the catalogue is treated as a new product: it can be saved, and its code can
    // be typed.
    if (d.isEmpty()) {
        actualizeazaPretCB->setVisible(false);
        salveazaProdusCB->setVisible(true);
        codEB->setEnabled(true);
        return;
    }
    platform::Query n(db);
    // Only products held by at least one warehouse are found here. The note's own warehouse comes
    // first, so its price is preferred to that of another.
    n.setSql(QStringLiteral("select gn.*, n.idreper, n.cod, n.um, n.idcotatva, gn.idgestiune from "
                            "nomenclator n, gest_nom gn "
                            "where n.iddenreper=:piddenreper and n.idreper=gn.idreper "
                            "ORDER BY (gn.idgestiune = :pidgestiune) DESC, n.idreper"));
    n.setParam(QStringLiteral("piddenreper"), d.field(QStringLiteral("iddenreper")).asInteger());
    n.setParam(QStringLiteral("pidgestiune"), gestDBLCB->keyValue().toInt());
    n.open();
    if (!n.isEmpty())
        completeazaProdus(n.field(QStringLiteral("idreper")).asString(), n.field(QStringLiteral("cod")).asString(),
                          d.field(QStringLiteral("denreper_ro")).asString(), n.field(QStringLiteral("um")).asString(),
                          n.field(QStringLiteral("pret")).asFloat(), n.field(QStringLiteral("codvaluta")).asString(),
                          n.field(QStringLiteral("faratva")).asString(),
                          n.field(QStringLiteral("idcotatva")).asInteger(),
                          n.field(QStringLiteral("idgestiune")).asInteger());
    // Unlike the picker and the search by code, a search by name does not tick the save box by
    // itself.
    arataStareCatalog(existaProdusInGestiuneCurenta(idreperEB->text()), false);
    codEB->setEnabled(true);
}

// Common end of the picker, the code search and the name search: fills the entry fields from a
// catalogue row, brings the price into the note's currency and sets the VAT rates. The supplier's
// last price and the warehouse price are asked for last, when the product fields are filled.
void TprelNirFM::completeazaProdus(const QString &idReper, const QString &cod, const QString &denumire,
                                   const QString &um, double pret, const QString &codValutaPret, const QString &faraTva,
                                   int idCotaTva, int idGestiune)
{
    TprincipalFM *p = principalFM();
    idreperEB->setText(idReper);
    // This is the warehouse the row was found in, which may differ from the one chosen on the
    // note.
    idgestEB->setText(QString::number(idGestiune));
    codEB->setText(cod.trimmed());
    // The box for showing the code is offered when the product has a code or option 8 is on, but
    // it is ticked only by the option.
    afiseazaCodProdusCB->setVisible(cod.trimmed().isEmpty() ? p->optiune8 != 0 : true);
    afiseazaCodProdusCB->setChecked(p->optiune8 != 0);
    denEB->setText(denumire);
    denumireNomenclator = denumire;
    umLCB->setKeyValue(um);
    cant1EB->setFocus();
    // A catalogue price of zero leaves the reception price box as it was.
    if (pret != 0) {
        const QString monedaPret = codValutaPret.trimmed().isEmpty() ? QStringLiteral("RON") : codValutaPret.trimmed();
        const QString monedaDoc = codValuta();
        // This local does not hide the namespace of the same name: before :: the compiler looks up
        // only namespaces, types and templates, so curs::convertesteCuCursulDocumentului still
        // resolves.
        const QString curs = cursSchimbEB->text().trimmed();
        const QString data = dataEB->text().trimmed();
        double valoare = 0;
        // A note kept in foreign currency gets the price in the document's currency. On a note
        // kept in RON, a RON price is taken as it is and a foreign one is converted to RON.
        if (verificaNirInValuta()) {
            valoare = curs::convertesteCuCursulDocumentului(pret, monedaDoc, monedaPret, curs, data);
        } else if (monedaPret.compare(QLatin1String("RON"), Qt::CaseInsensitive) == 0) {
            valoare = pret;
        } else {
            // The document's rate belongs to its own currency. For a EUR document kept in RON, a
            // EUR price is passed with its amount, while a USD price is passed as 0 so that the
            // EUR rate is not applied to it.
            const bool altaMoneda = monedaPret.compare(monedaDoc, Qt::CaseInsensitive) != 0
                && monedaDoc.compare(QLatin1String("RON"), Qt::CaseInsensitive) != 0;
            valoare = curs::convertesteCuCursulDocumentului(altaMoneda ? 0 : pret, QStringLiteral("RON"), monedaPret,
                                                            curs, data);
        }
        // Without a rate the reception price is left for the operator.
        if (valoare != 0) {
            separatoriFirma();
            pret2EB->setText(formateaza(valoare, zecimaleReceptie()));
        }
    }
    // Only "1" means a price without VAT; an empty value selects the price with VAT.
    const bool faraTvaBifat = faraTva == QLatin1String("1");
    faraTvaRB->setChecked(faraTvaBifat);
    cuTvaRB->setChecked(!faraTvaBifat);
    platform::Query c(p->facturareDB);
    c.setSql(QStringLiteral("select * from cotatva where idcotatva=:pidcotatva"));
    c.setParam(QStringLiteral("pidcotatva"), idCotaTva);
    c.open();
    // A product whose rate is not found leaves the reception VAT empty instead of keeping the rate
    // of the previous line.
    tva2EB->setText(c.isEmpty() ? QString()
                                : utilityFM()->formateazaNumar(c.field(QStringLiteral("cotatva")).asString(), 0));
    // A supplier from another country gets a supplier VAT of 0. An empty country code counts as
    // domestic and, like RO, takes the rate last used for the product or the one of option 85.
    const QString tara = codTaraEB->text().trimmed().toUpper();
    if (!tara.isEmpty() && tara != QLatin1String("RO"))
        tva1EB->setText(QStringLiteral("0"));
    else
        tva1EB->setText(ultimaCotaTvaFurnizor(idReper));
    completeazaUltimulPretFurnizor();
    afiseazaPretNomenclator();
}
