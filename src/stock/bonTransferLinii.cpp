// The lines of the transfer note: the product and lot pickers, the checks
// before a line is added, the derived prices, copying a line back into the
// editor and deleting it.
#include "stock/bonTransfer.h"

#include "admin/utilityCurs.h"
#include "app/principal.h"
#include "catalog/alegeMaterial.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "stock/bonuriInterne.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

QString fmt2(double valoare)
{
    return utilityFM()->formateazaNumar(TutilityFM::formateazaValoare(valoare, 2), 2);
}

} // namespace

// Empties the line editor first, so each early return leaves it blank. A picked product is copied
// in only after its store matches the note's source and its currency matches every line already
// listed.
void TbonTransferFM::alegeProdus()
{
    TprincipalFM *p = principalFM();
    golesteCampuriPozitie();
    if (idGestiuneIesire <= 0) {
        platform::ui::message(QStringLiteral("Atentie ! \n\nSelectati gestiunea din care emiteti bonul de transfer."),
                              QStringLiteral("Atentionare"), platform::ui::Icon::Warning);
        gestDBLCB->setFocus();
        return;
    }
    TalegeMaterialFM *alege = alegeMaterialFM();
    alege->idGestiuneInitiala = gestDBLCB->keyValue().toInt();
    alege->modAlegere = 0;
    // The in-stock filter is offered when either stock option is on.
    alege->dinStocCB->setVisible(p->optiune2 != 0 || p->optiune106 != 0);
    // Zeroed before the modal call, because a non-zero idReper afterwards is the only sign that a
    // product was picked. Without the reset, a value left from an earlier use could pass for a new
    // choice.
    alege->idReper = 0;
    platform::ui::showModal(alege);
    if (alege->idReper != 0) {
        // The store chosen in the picker wins; when it is 0 or less, the picker's other store
        // field is used instead.
        const int gestiuneAleasa = alege->idGestiuneAleasa > 0 ? alege->idGestiuneAleasa : alege->idGestiune;
        if (gestiuneAleasa != idGestiuneIesire) {
            platform::ui::message(
                QStringLiteral("Atentie ! \n\nNu puteti emite un bonsum de transfer cu repere din alta gestiune decat cea "
                               "selectata!\n\rSelectati produsul din gestiunea corecta sau schimbati gestiunea pentru "
                               "care emiteti bonul de transfer."),
                QStringLiteral("Mesaj atentionare"), platform::ui::Icon::Warning);
            return;
        }
        // With no lines yet the loop does nothing, so the first product sets the currency that
        // later ones must match.
        for (int i = 0; i < numarLinii(); ++i) {
            if (textLinie(i, colMonedaIesire) != alege->codValuta) {
                platform::ui::message(
                    QStringLiteral("Atentie ! \n\nNu puteti emite un bonsum de transfer in alta moneda decat cea a "
                                   "produselor selectate din gestiune.\r\nSelectati moneda corespunzatoare pentru bonul "
                                   "de transfer.\r\nDaca aveti monede diferite la produse efectuati bonuri de transfer "
                                   "corespunzator fiecarei monede."),
                    QStringLiteral("Atentionare"), platform::ui::Icon::Warning);
                monedaDBLCB->setFocus();
                return;
            }
        }
        preiaProdusAles(alege, gestiuneAleasa);
        monedaDBLCB->setKeyValue(alege->codValuta);
        if (alege->pret != 0) {
            platform::formatSettings().thousandSeparator = QLatin1Char('.');
            platform::formatSettings().decimalSeparator = QLatin1Char(',');
            const double pret = curs::convertesteLaCursulDinData(alege->pret, alege->codValuta, alege->codValuta,
                                                                 dataEB->text());
            pretIesireEB->setText(TutilityFM::formateazaValoare(pret, p->optiune3));
            // The transfer price starts equal to the exit price, and both carry the same VAT mode
            // from the picker, so an untouched line has no markup.
            pretTransferEB->setText(pretIesireEB->text());
        }
        if (alege->faraTva == 1) {
            faraTVAIesireRB->setChecked(true);
            faraTvaRB->setChecked(true);
        } else {
            cuTVAIesireRB->setChecked(true);
            cuTvaRB->setChecked(true);
        }
        // Fifteen significant digits keep the value without padding it: a rate of 19 is shown as
        // "19".
        tvaEB->setText(QString::number(alege->cotaTva, 'g', 15));
        codReperLL->show();
        codReperEB->show();
        stocEB->setText(QString::number(alege->stocDisponibil, 'g', 15));
    }
    // This part also runs when the picker closes without a choice. The code field is then empty
    // and the checkbox is hidden.
    afiseazaCodProdusCB->setVisible(!codReperEB->text().isEmpty());
    // isVisibleTo asks whether the box would show once its window does, so the answer does not
    // depend on the window being on screen already.
    if (afiseazaCodProdusCB->isVisibleTo(this))
        afiseazaCodProdusCB->setChecked(utilityFM()->citesteSetare(8));
    idMetodaStocLL->setText(QString::number(alege->idMetodaStoc));
    afiseazaStocProdus();
    cantTransferEB->setFocus();
}

// Runs the checks from required fields to duplicates, stock, currency, lot and VAT rate. A false
// result means the line must not be added. It can also change the window, since going past a stock
// shortage ticks faraValidareStocCB.
bool TbonTransferFM::valideazaPozitie()
{
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    bonuri::copiazaSeparatori();
    if (cantTransferEB->text().trimmed().isEmpty()) {
        platform::ui::message(QStringLiteral("Nu ati completat cantitatea!"), QStringLiteral("Atentionare"));
        cantTransferEB->setFocus();
        return false;
    }
    if (pretTransferEB->text().trimmed().isEmpty()) {
        platform::ui::message(QStringLiteral("Nu ati completat pretul!"), QStringLiteral("Atentionare"));
        pretTransferEB->setFocus();
        return false;
    }
    if (monedaLL->text().trimmed().isEmpty()) {
        platform::ui::message(QStringLiteral("Selectai moneda produsului!\r\nSelectati produsul din nomenclator!"),
                              QStringLiteral("Atentionare"));
        alegeMaterBB->setFocus();
        return false;
    }
    // Column 0 of the list holds the product id, so duplicates are found by id and not by code or
    // name. A repeated product is allowed once the user agrees.
    const QString idReper = idreperEB->text().trimmed();
    for (int i = 0; i < numarLinii(); ++i) {
        if (ListView1->text(i, 0) != idReper)
            continue;
        if (!platform::ui::questionYesNo(
                QStringLiteral("Acest produs este deja in lista.\r\nAdaugati de mai multe ori acelasi produs pe document?"),
                QStringLiteral("Atentionare")))
            return false;
    }
    const double cantitate = u->textInNumar(cantTransferEB->text());
    const bool stocActiv = p->optiune2 != 0 || p->optiune106 != 0;
    // The comparison needs a visible, filled stock field and an active stock option. Stock 5
    // against quantity 8 leads to the question, while 8 against 8 passes because only a smaller
    // stock counts.
    if (stocEB->isVisibleTo(this) && stocActiv && !stocEB->text().trimmed().isEmpty()
        && u->textInNumar(stocEB->text()) < cantitate) {
        // A box already ticked means the shortage was accepted, so the question is not asked
        // again.
        if (!faraValidareStocCB->isChecked()) {
            if (!bonuri::intreaba(QStringLiteral("ATENTIE!\r\n\r\nCantitatea pe care doriti sa o transferati este mai mare decat "
                                         "STOCUL existent!Continuati sa adaugati produsul in bon ?"),
                          QStringLiteral("ATENTIONARE")))  {
                cantTransferEB->setFocus();
                return false;
            }
        }
        // The tick goes with the line: a line saved with the no-validation mark is not charged to
        // the source's entry lines. golesteCampuriPozitie clears it before the next product.
        faraValidareStocCB->setChecked(true);
    }
    const QString moneda = monedaLL->text();
    const QString monedaIntrare =
        monedaQ->isActive() && monedaQ->locate(QStringLiteral("codvaluta"), monedaDBLCB->keyValue())
            ? monedaQ->field(QStringLiteral("codvaluta")).asString()
            : monedaDBLCB->keyValue();
    // All lines must share the exit currency, because colecteazaDateBonTransfer takes the currency
    // of the whole note from the first line.
    for (int i = 0; i < numarLinii(); ++i) {
        if (textLinie(i, colMonedaIesire) != moneda) {
            platform::ui::message(
                QStringLiteral("ATENTIE! Puteti genera bonuri de transfer doar cu produse avand aceeasi moneda din "
                               "gestiunea de iesire.\r\nPentru produse cu monede diferite intocmiti bonuri de transfer "
                               "corespunzator fiecarei monede in parte. "),
                QStringLiteral("Atentionare"));
            return false;
        }
        if (textLinie(i, colMonedaIesire) != monedaIntrare) {
            platform::ui::message(
                QStringLiteral("ATENTIE! Puteti genera bonuri de transfer doar cu produse avand aceeasi moneda in "
                               "gestiunea de intrare.\r\nPentru produse cu monede diferite intocmiti bonuri de transfer "
                               "corespunzator fiecarei monede in parte. "),
                QStringLiteral("Atentionare"));
            return false;
        }
    }
    if (!verificaLotCompletat())
        return false;
    return confirmaLotSiCotaTva(cantitate);
}

// Builds one list row from the editor. Each side, exit and entry, stores the price both without
// and with VAT plus a flag for the one that was entered; saving relies on that flag to choose the
// price.
void TbonTransferFM::adaugaBBClick()
{
    if (!valideazaPozitie())
        return;
    TutilityFM *u = utilityFM();
    const double v = u->textInNumar(tvaEB->text());
    // The factor between the two prices: a rate of 19 gives 1.19.
    const double k = 1 + v * 0.01;
    QStringList campuri;
    // One cell fewer than the columns, because column 0, the product id, is handed to addItem
    // separately. The cells must exist before they are filled by index.
    for (int i = 0; i < numarColoane - 1; ++i)
        campuri << QString();
    campuri[colCod] = codReperEB->text();
    campuri[colDenumire] = descrServEB->text();
    campuri[colCantitate] = cantTransferEB->text();
    campuri[colUm] = umStocLL->text();
    // A missing exit price leaves its cells empty instead of 0. Saving reads the empty cell as "no
    // price" and stores NULL in the exit row.
    if (!pretIesireEB->text().trimmed().isEmpty()) {
        const double pret = u->textInNumar(pretIesireEB->text());
        // At 19% VAT, an entered 119 with VAT gives 100 and 119; an entered 100 without VAT gives
        // the same pair.
        if (cuTVAIesireRB->isChecked()) {
            campuri[colPretFaraTvaIesire] = bonuri::formateazaPret(pret / k);
            campuri[colPretCuTvaIesire] = bonuri::formateazaPret(pret);
        } else {
            campuri[colPretFaraTvaIesire] = bonuri::formateazaPret(pret);
            campuri[colPretCuTvaIesire] = bonuri::formateazaPret(pret * k);
        }
        campuri[colMonedaIesire] = monedaLL->text();
    }
    // "0" means the price includes VAT and "1" that it does not; the entry side uses the same
    // coding.
    campuri[colFaraTvaIesire] = cuTVAIesireRB->isChecked() ? QStringLiteral("0") : QStringLiteral("1");
    const double pret = u->textInNumar(pretTransferEB->text());
    if (cuTvaRB->isChecked()) {
        campuri[colPretFaraTvaIntrare] = bonuri::formateazaPret(pret / k);
        // The text is kept as typed, since saving counts the decimals of the entered price from
        // this cell.
        campuri[colPretCuTvaIntrare] = pretTransferEB->text();
        campuri[colMonedaIntrare] = monedaDBLCB->currentText();
        campuri[colFaraTvaIntrare] = QStringLiteral("0");
    } else if (gestiuneCuCasaMarcatCB->isChecked()) {
        // A store with a cash register works with VAT-inclusive prices at two decimals. The gross
        // price is rounded first and the net one derived from it, so the two agree: 10.55 at 19%
        // is 12.5545, shown as 12.55, and the net becomes about 10.546.
        cuTvaRB->setChecked(true);
        pretTransferEB->setText(fmt2(pret * k));
        campuri[colPretFaraTvaIntrare] = bonuri::formateazaPret(u->textInNumar(pretTransferEB->text()) / k);
        campuri[colPretCuTvaIntrare] = pretTransferEB->text();
        campuri[colMonedaIntrare] = monedaDBLCB->currentText();
        campuri[colFaraTvaIntrare] = QStringLiteral("0");
    } else {
        campuri[colPretFaraTvaIntrare] = pretTransferEB->text();
        campuri[colPretCuTvaIntrare] = fmt2(pret * k);
        campuri[colMonedaIntrare] = monedaDBLCB->keyValue();
        campuri[colFaraTvaIntrare] = QStringLiteral("1");
    }
    campuri[colCotaTva] = tvaEB->text();
    scrieCampuriStoc(campuri, coloaneStoc());
    // "X" asks for the destination's existing price to be overwritten at saving;
    // incarcaPozitieInCampuri looks for the same letter.
    campuri[colActualizeazaPret] = actualizeazaPretInNomenclatorCB->isChecked() ? QStringLiteral("X") : QString();
    QTreeWidgetItem *item = ListView1->addItem(idreperEB->text(), campuri);
    evidentiazaFaraValidare(item, campuri[colFaraValidareStoc], numarColoane);
    if (!campuri[colActualizeazaPret].isEmpty()) {
        // Italics show which rows will update the price.
        QFont f = item->font(0);
        f.setItalic(true);
        for (int c = 0; c < numarColoane; ++c)
            item->setFont(c, f);
    }
    salveazaTemporarLaPrag();
    // Must come after the row is built, as the cells are read from these same fields.
    golesteCampuriPozitie();
}

// Used both before picking a product and after adding a line. The transfer price's VAT mode and
// the currency picker are left as they are, so they carry over to the next line.
void TbonTransferFM::golesteCampuriPozitie()
{
    for (QLineEdit *e : {idreperEB, idGestEB, idrepernirEB, stocEB, codReperEB, descrServEB, cantTransferEB,
                         pretTransferEB, pretIesireEB, tvaEB, lotEB, dataExpirareEB})
        e->clear();
    for (QLabel *l : {umLL, umStocLL, monedaLL, idMetodaStocLL})
        l->clear();
    for (QRadioButton *r : {cuTVAIesireRB, faraTVAIesireRB}) {
        // Qt does not let the checked button of an auto-exclusive group be unchecked by itself, so
        // exclusivity is lifted for the change and then restored.
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
    }
    faraValidareStocCB->setChecked(false);
    a5CB->setChecked(utilityFM()->citesteSetare(10));
    utilityFM()->afiseazaPozitieInDocument(ListView1, pozTotalLL);
}

// The reverse of adaugaBBClick. It only copies the row into the editor; the row itself stays in
// the list.
void TbonTransferFM::incarcaPozitieInCampuri(int linie)
{
    // An index outside the list, such as -1 for no selection, leaves the editor untouched.
    if (linie < 0 || linie >= numarLinii())
        return;
    idreperEB->setText(ListView1->text(linie, 0));
    codReperEB->setText(textLinie(linie, colCod));
    descrServEB->setText(textLinie(linie, colDenumire));
    cantTransferEB->setText(textLinie(linie, colCantitate));
    umStocLL->setText(textLinie(linie, colUm));
    // An empty gross cell means the line was added without an exit price. The field is then
    // cleared and the mode falls back to VAT included.
    if (!textLinie(linie, colPretCuTvaIesire).isEmpty()) {
        if (textLinie(linie, colFaraTvaIesire).trimmed() == QLatin1String("0")) {
            cuTVAIesireRB->setChecked(true);
            pretIesireEB->setText(textLinie(linie, colPretCuTvaIesire));
        } else {
            faraTVAIesireRB->setChecked(true);
            pretIesireEB->setText(textLinie(linie, colPretFaraTvaIesire));
        }
    } else {
        cuTVAIesireRB->setChecked(true);
        pretIesireEB->clear();
    }
    // The flag picks the price that was entered, so adding the line again derives the other one
    // from the same starting value.
    if (textLinie(linie, colFaraTvaIntrare) == QLatin1String("0")) {
        pretTransferEB->setText(textLinie(linie, colPretCuTvaIntrare));
        cuTvaRB->setChecked(true);
    } else {
        pretTransferEB->setText(textLinie(linie, colPretFaraTvaIntrare));
        faraTvaRB->setChecked(true);
    }
    monedaDBLCB->setKeyValue(textLinie(linie, colMonedaIesire));
    monedaLL->setText(textLinie(linie, colMonedaIesire));
    tvaEB->setText(textLinie(linie, colCotaTva));
    citesteCampuriStoc(linie, coloaneStoc());
    faraValidareStocCB->setChecked(textLinie(linie, colFaraValidareStoc) == QLatin1String("1"));
    actualizeazaPretInNomenclatorCB->setChecked(textLinie(linie, colActualizeazaPret) == QLatin1String("X"));
}

// Turns a net transfer price into a gross one for a store with a cash register: 100 at 19% becomes
// 119,00.
void TbonTransferFM::calculeazaPretIntrareCasaMarcat()
{
    TutilityFM *u = utilityFM();
    // The VAT-included button doubles as the "already converted" mark. Since it is set below, a
    // second call returns here and VAT is not added twice.
    if (!gestiuneCuCasaMarcatCB->isChecked() || cuTvaRB->isChecked() || pretTransferEB->text().trimmed().isEmpty()
        || tvaEB->text().trimmed().isEmpty())
        return;
    const double v = u->textInNumar(tvaEB->text());
    // With a zero rate both prices are equal, so neither the price nor the mode is changed.
    if (v == 0)
        return;
    cuTvaRB->setChecked(true);
    pretTransferEB->setText(fmt2(u->textInNumar(pretTransferEB->text()) * (1 + v * 0.01)));
}
