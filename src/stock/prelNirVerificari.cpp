// The checks of a goods-received note: of the line being added, and of the
// whole note before it is saved.
#include "stock/prelNir.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "stock/prelNirInterne.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <optional>

using platform::ui::Icon;

namespace {

// Puts a Yes/No question and returns true only for Yes, so whatever else the dialog gives back
// counts as a refusal. implicitNu moves the preselected button from Yes to No; a question answered
// without reading then refuses instead of accepting.
bool intreabaPrelNirVerificari(const QString &text, const QString &titlu, Icon icon = Icon::Warning, bool implicitNu = false)
{
    return platform::ui::ask({titlu, text, icon, platform::ui::Yes | platform::ui::No,
                              implicitNu ? platform::ui::No : platform::ui::Yes})
        == platform::ui::Yes;
}

// The number of a box; nothing when it is not one.
std::optional<double> numarPrelNirVerificari(const QLineEdit *e)
{
    // textInNumar signals unreadable text by throwing std::invalid_argument. The empty optional
    // lets the callers test the box with a plain if and still tell it apart from a real 0. Other
    // exceptions pass through.
    try {
        return utilityFM()->textInNumar(e->text());
    } catch (const std::invalid_argument &) {
        return std::nullopt;
    }
}

// Refuses with the message and puts the focus on the box.
bool refuzaPrelNirVerificari(const QString &text, const QString &titlu, Icon icon, QWidget *focus)
{
    // Message first, focus second, so the cursor is waiting in the box once the user is back on
    // the form.
    prelnir::mesajAtentie(text, titlu, icon);
    // A null focus is allowed, for refusals that no single box explains, such as a note without
    // lines.
    if (focus)
        focus->setFocus();
    // The result is false in every case, which lets a check end in one statement that both reports
    // and returns.
    return false;
}

} // namespace

// Runs the checks in order and stops at the first that fails, so the user meets one problem at a
// time and later checks can use numbers already parsed. True means that every check passed or that
// the user accepted the doubtful ones. This is not a pure test: it trims some boxes, may click the
// transport button, may look the product up and may clear the supplier total.
bool TprelNirFM::verificaPozitie()
{
    // Both checks call this before any box is read as a number; keep it ahead of the textInNumar
    // calls.
    separatoriFirma();
    TutilityFM *u = utilityFM();
    const QString atentie = QStringLiteral("Atentie");
    const QString atentieExcl = QStringLiteral("Atentie!");
    const QString atentionare = QStringLiteral("Atentionare");

    // 1-3: name, the save-in-warehouse warning, unit.
    if (prelnir::gol(denEB))
        return refuzaPrelNirVerificari(QStringLiteral("Tastati denumirea produsului! "), atentie, Icon::None, denEB);
    // isVisibleTo(this) asks whether the box is hidden within the form, not whether the form
    // itself is on screen. The question appears only with option 37 off and option 42 on, so
    // either setting can silence it.
    if (salveazaProdusCB->isVisibleTo(this) && !salveazaProdusCB->isChecked() && !optiune37 && optiune42) {
        const bool corect = intreabaPrelNirVerificari(QStringLiteral("Atentie!\r\nOptiunea de salvare produs in gestiunea "
                                                    "curenta nu este bifata!\r\nProdusul nu va fi "
                                                    "salvat in nomenclator in gestiunea curenta a NIR-ului "
                                                    "si aceasta intrare nu se va regasi in "
                                                    "STOC!.\r\n\r\nCORECT ?"),
                                     atentie, Icon::Warning, true);
        // Runs after either answer. The two settings are read back at once because the fields
        // holding them decide whether the next line gets this warning again.
        u->intreabaRepetareAvertizare(42);
        optiune37 = u->citesteSetare(37);
        optiune42 = u->citesteSetare(42);
        if (!corect) {
            salveazaProdusCB->setFocus();
            return false;
        }
    }
    if (umLCB->currentText().trimmed().isEmpty())
        return refuzaPrelNirVerificari(QStringLiteral("Alegeti unitatea de masura! "), atentie, Icon::None, umLCB);

    // 4: one code, one name.
    const QString cod = codEB->text().trimmed().toUpper();
    // Code and name are trimmed and uppercased on both sides, so " surub m8" and "SURUB M8" count
    // as the same product.
    const QString den = denEB->text().trimmed().toUpper();
    for (int i = 0; i < numarLinii(); ++i) {
        const QString codRand = ListView1->text(i, 0).trimmed().toUpper();
        const QString denRand = textLinie(i, colDenumire).trimmed().toUpper();
        const bool salvat = textLinie(i, colSalveaza) == QLatin1String("X");
        QString text;
        // With a saved row A1/SURUB in the list, A1/PIULITA is refused here and B2/SURUB by the
        // next branch. Empty codes are left out here, otherwise any two products without a code
        // would clash. Only rows marked X count, and for the name also rows with a value in
        // colIdReper; a row with neither never blocks the line.
        if (cod == codRand && den != denRand && !codRand.isEmpty() && salvat)
            text = QStringLiteral("Acest produs deja exista in lista!\r\nNu puteti "
                                  "avea doua produse cu acelasi cod si "
                                  "denumiri diferite.\r\nCodul si/sau denumirea "
                                  "produsului trebuie sa fie unice.");
        else if (cod != codRand && den == denRand && (salvat || !textLinie(i, colIdReper).trimmed().isEmpty()))
            text = QStringLiteral("Acest produs deja exista in lista!\r\nNu puteti "
                                  "avea doua produse cu aceeasi denumire "
                                  "si coduri diferite.\r\nCodul si/sau denumirea "
                                  "produsului trebuie sa fie unice.");
        // The clashing row is selected and the list gets the focus, so the user sees which entry
        // stands in the way.
        if (!text.isEmpty()) {
            prelnir::mesajAtentie(text, atentie, Icon::Error);
            ListView1->setFocus();
            ListView1->selectRow(i);
            return false;
        }
    }

    // 5-8: quantities.
    if (prelnir::gol(cant1EB))
        return refuzaPrelNirVerificari(QStringLiteral("Cantitatea furnizata nu este completata"), atentieExcl, Icon::Warning, cant1EB);
    // Kept beyond this test: it is compared with the received quantity and multiplied by the
    // supplier price further down.
    const auto cantFurniz = numarPrelNirVerificari(cant1EB);
    if (!cantFurniz)
        return refuzaPrelNirVerificari(QStringLiteral("Cantitatea furnizata nu este corecta"), atentieExcl, Icon::Warning, cant1EB);
    // Neither answer refuses the line; No simply goes on without distributing. click() runs the
    // connected slots before it returns, so the received quantity and the prices below are read as
    // they stand after the distribution. The supplied quantity has already been read.
    if (repartizeazaBB->isVisibleTo(this) && !prelnir::gol(cheltuieliTransportEB)
        && intreabaPrelNirVerificari(QStringLiteral("Nu ati repartizat cheltuielile de transport. "
                                                    "Doriti repartizarea lor ?\r\n\r\nYES - se "
                                                    "repartizeaza cheltuielile se adauga produsul in "
                                                    "NIR\r\nNO - nu se repartizeaza "
                                                    "cheltuielile si se adauga produsul in NIR"),
                                     atentieExcl))
        repartizeazaBB->click();
    if (prelnir::gol(cant2EB)) {
        calculeazaValoareFurnizor();
        return refuzaPrelNirVerificari(QStringLiteral("Cantitatea receptionata nu este completata"), atentieExcl, Icon::Warning,
                      cant2EB);
    }
    const auto cantRecep = numarPrelNirVerificari(cant2EB);
    if (!cantRecep)
        return refuzaPrelNirVerificari(QStringLiteral("Cantitatea receptionata nu este corecta"), atentieExcl, Icon::Warning, cant2EB);
    // A received quantity that differs from the supplied one is legal but must be confirmed, with
    // Yes preselected. With 10 supplied, 12 asks here, 9 asks in the next check and 10 asks
    // nothing.
    if (*cantRecep > *cantFurniz
        && !intreabaPrelNirVerificari(QStringLiteral("Cantitatea receptionata nu poate fi mai mare "
                                    "decat cantitatea furnizata!\n Este "
                                    "corect? Continuati?"),
                     atentieExcl)) {
        cant2EB->setFocus();
        return false;
    }
    if (*cantRecep < *cantFurniz
        && !intreabaPrelNirVerificari(QStringLiteral("Cantitatea receptionata este mai mica decat "
                                    "cantitatea furnizata!\n Este corect? "
                                    "Continuati?"),
                     atentieExcl)) {
        cant2EB->setFocus();
        return false;
    }

    // 9-11: supplier price and total.
    if (prelnir::gol(pret1EB))
        return refuzaPrelNirVerificari(QStringLiteral("Pretul la furnizor nu este completat"), atentieExcl, Icon::Warning, pret1EB);
    const auto pretFurniz = numarPrelNirVerificari(pret1EB);
    if (!pretFurniz)
        return refuzaPrelNirVerificari(QStringLiteral("Pretul la furnizor nu este corect"), atentieExcl, Icon::Warning, pret1EB);
    if (prelnir::gol(totalFaraTVAFurnizEB))
        return refuzaPrelNirVerificari(QStringLiteral("Total valoare fara TVA la furnizor nu este completata!"), atentieExcl,
                      Icon::Warning, totalFaraTVAFurnizEB);
    const auto totalFurniz = numarPrelNirVerificari(totalFaraTVAFurnizEB);
    if (!totalFurniz)
        return refuzaPrelNirVerificari(QStringLiteral("Total valoare fara TVA la furnizor nu este corecta!"), atentieExcl, Icon::Warning,
                      totalFaraTVAFurnizEB);
    // Price and quantity are each scaled by 100, so their product is scaled by 10000, and the
    // total is brought to the same scale. A price of 2.50 for 3 pieces against a total of 7.50
    // gives 250 * 300 - 75000 = 0; against 7.60 it gives -1000 and the question is asked.
    const double d = std::trunc((*pretFurniz * 100) * (*cantFurniz * 100) - *totalFurniz * 10000);
    // On this scale 100 stands for 0.01, so a rounding difference of one hundredth passes without
    // a question, in either direction.
    if (std::fabs(d) > 100
        && !intreabaPrelNirVerificari(QStringLiteral("Cantitate furnizata X Pret unitar furnizor DIFERA de "
                                    "Total Fara TVA la "
                                    "Furnizor!\r\nCorect?\r\n\r\nAdaugati pozitia in NIR?"),
                     atentieExcl)) {
        pret1EB->setFocus();
        // After a No the total is emptied, so the next attempt stops at the empty-total check
        // until the box is filled again.
        totalFaraTVAFurnizEB->clear();
        return false;
    }

    // 12-14: supplier VAT.
    tva1EB->setText(tva1EB->text().trimmed());
    if (prelnir::gol(tva1EB))
        return refuzaPrelNirVerificari(QStringLiteral("TVA (furnizor) nu are completata valoarea !"), atentionare, Icon::None, tva1EB);
    // Only readability is tested here. The rate stays as text, which is what the comparisons and
    // esteCotaTvaValabila below work with.
    if (!numarPrelNirVerificari(tva1EB))
        return refuzaPrelNirVerificari(QStringLiteral("TVA-ul (la furnizor) trebuie sa fie numeric !"), atentionare, Icon::None, tva1EB);
    // Setting 4 chooses what the reception rate is held against. With it on, the expected rate is
    // 0, and text that is not a number also raises the question, because the numeric check of
    // tva2EB comes later. With it off, the two rates are compared as text, and only while
    // codTaraEB holds RO.
    if (u->citesteSetare(4)) {
        const auto tvaRecep = numarPrelNirVerificari(tva2EB);
        if ((!tvaRecep || *tvaRecep != 0)
            && !intreabaPrelNirVerificari(QStringLiteral("ATENTIE!\r\nCota de TVA la receptie este  "
                                        "diferita de 0?\r\n  Corect?"),
                         atentionare, Icon::Warning, true)) {
            tva2EB->setFocus();
            return false;
        }
    } else if (tva2EB->text() != tva1EB->text() && codTaraEB->text().trimmed().toUpper() == QLatin1String("RO")
               && !intreabaPrelNirVerificari(QStringLiteral("TVA la furnizor difera de TVA-ul la beneficiar! Corect?"), atentionare)) {
        tva1EB->setFocus();
        return false;
    }
    // The rate is judged together with the date in dataEB, so a rate may pass on one note and be
    // questioned on another. An unknown rate is not refused outright, but No is preselected and
    // only an explicit Yes goes on.
    if (!u->esteCotaTvaValabila(tva1EB->text(), dataEB->text())
        && !intreabaPrelNirVerificari(QStringLiteral("Cota de TVA la FURNIZOR completata ne se "
                                    "regaseste in COTELE de TVA predefinite sau nu "
                                    "este valida pentru data documentului !\n\nCota "
                                    "de TVA preluata este CORECTA ? Data "
                                    "este corecta ?"),
                     atentionare, Icon::Warning, true)) {
        tva1EB->setFocus();
        return false;
    }

    // 15-19: reception price, reception VAT, markup and its check.
    if (prelnir::gol(pret2EB))
        return refuzaPrelNirVerificari(QStringLiteral("Pretul la receptie nu este completat"), atentieExcl, Icon::Warning, pret2EB);
    if (!numarPrelNirVerificari(pret2EB))
        return refuzaPrelNirVerificari(QStringLiteral("Pretul la receptie nu este corect"), atentieExcl, Icon::Warning, pret2EB);
    tva2EB->setText(tva2EB->text().trimmed());
    if (prelnir::gol(tva2EB))
        return refuzaPrelNirVerificari(QStringLiteral("TVA (la receptie) nu are completata valoarea !"), atentionare, Icon::None,
                      tva2EB);
    if (!numarPrelNirVerificari(tva2EB))
        return refuzaPrelNirVerificari(QStringLiteral("TVA-ul (la receptie) trebuie sa fie numeric !"), atentionare, Icon::None, tva2EB);
    // The reception rate gets its own question, so a line with two unusual rates asks twice, once
    // for each box.
    if (!u->esteCotaTvaValabila(tva2EB->text(), dataEB->text())
        && !intreabaPrelNirVerificari(QStringLiteral("Cota de TVA (la RECEPTIE) completata ne se "
                                    "regaseste in COTELE de TVA predefinite sau "
                                    "nu este valida pentru data documentului "
                                    "!\n\nCota de TVA preluata este CORECTA ? "
                                    "Data este corecta ?"),
                     atentionare, Icon::Warning, true)) {
        tva2EB->setFocus();
        return false;
    }
    if (prelnir::gol(adaosEB))
        return refuzaPrelNirVerificari(QStringLiteral("Completati adaosul comercial !\r\nPentru completare "
                                     "automata apasati click dreapta "
                                     "pe casuta de preluare a adaosului comercial."),
                      atentionare, Icon::None, adaosEB);
    // When verificaAdaos returns false the check ends here without adding a message of its own.
    if (!verificaAdaos())
        return false;

    // 20-21: the catalogue once more, and the same product twice.
    if (prelnir::gol(idreperEB))
        cautaProdusDupaDenumire();
    // The question about repeated products is put only while pozEB is empty; a filled pozEB skips
    // the whole loop.
    if (prelnir::gol(pozEB)) {
        for (int i = 0; i < numarLinii(); ++i) {
            if (textLinie(i, colDenumire).toUpper() != den)
                continue;
            // Asked again for each row with this name: a product already listed twice brings two
            // questions, and the first No refuses the line.
            if (!intreabaPrelNirVerificari(QStringLiteral("Acest produs este deja in lista.\r\nAdaugati de "
                                         "mai multe ori acelasi produs pe "
                                         "document?"),
                          atentionare, Icon::Question, true))
                return false;
        }
    }

    // 22-24: the payment of the supplier document.
    if (!preiaDocPlataCB->isChecked())
        return true;
    // Key 6 is payment due in a number of days, as its messages say. infoModPlataEB then holds the
    // days and dataPlataEB the due date; for the other keys the same two boxes hold the series and
    // the date of the payment document.
    if (modPlataDBLCB->keyValue() == QLatin1String("6")) {
        if (prelnir::gol(infoModPlataEB))
            return refuzaPrelNirVerificari(QStringLiteral("Modalitatea de plata este 'Scadent la ... "
                                         "zile'. Completati nr. zile"),
                          atentie, Icon::None, infoModPlataEB);
        infoModPlataEB->setText(infoModPlataEB->text().trimmed());
        bool intreg = false;
        // Only the success flag is used, the value is dropped: "30" passes, while "30 zile" leaves
        // intreg false and is refused.
        infoModPlataEB->text().toInt(&intreg);
        if (!intreg)
            return refuzaPrelNirVerificari(QStringLiteral("Nr.zile trebuie sa contina un numar de zile"), atentie, Icon::None, nullptr);
        if (prelnir::gol(dataPlataEB))
            return refuzaPrelNirVerificari(QStringLiteral("Modalitatea de plata este 'Scadent la ... "
                                         "zile'. Completati data scadenta"),
                          atentie, Icon::None, infoModPlataEB);
        // Returns ahead of the paid-amount check, so payment on a term needs no value in
        // valPlatitaEB.
        return true;
    }
    if (prelnir::gol(infoModPlataEB))
        return refuzaPrelNirVerificari(QStringLiteral("Atentie! NU ati completat seria documentului de plata!"), atentie, Icon::Warning,
                      infoModPlataEB);
    if (prelnir::gol(dataPlataEB))
        return refuzaPrelNirVerificari(QStringLiteral("Completati data documentului de plata!"), atentie, Icon::None, dataPlataEB);
    if (prelnir::gol(valPlatitaEB))
        return refuzaPrelNirVerificari(QStringLiteral("Completati valoarea documentului de plata!"), atentie, Icon::None, valPlatitaEB);
    return true;
}

// Checks the note from the top down: open preview, header boxes, payment, lines, delegate, then
// the database and finally the totals. The first failure ends it with false. Unlike
// verificaPozitie it does not change the boxes; it reads them and moves the focus.
bool TprelNirFM::valideazaNir()
{
    separatoriFirma();
    const QString atentie = QStringLiteral("Atentie");
    // An open preview stops the check before anything else is looked at.
    if (previzualizareDeschisa) {
        prelnir::mesajAtentie(QStringLiteral("ATENTIE!\r\nDeja aveti documentul deschis in "
                                             "vizualizare. Inchideti fereastra de vizualizare a "
                                             "documentului si apoi puteti continua."),
                              QStringLiteral("Mesaj atentionare"), Icon::Warning);
        return false;
    }
    if (prelnir::gol(dataEB))
        return refuzaPrelNirVerificari(QStringLiteral("Completati data NIR-ului."), atentie, Icon::None, dataEB);
    if (seriaDBLCB->currentText().trimmed().isEmpty())
        return refuzaPrelNirVerificari(QStringLiteral("Completati seria NIR-ului."), atentie, Icon::None, seriaDBLCB);
    if (gestDBLCB->currentText().trimmed().isEmpty())
        return refuzaPrelNirVerificari(QStringLiteral("Selectati gestiunea. "), atentie, Icon::None, gestDBLCB);
    // A series and a warehouse that are both filled in may still not belong together, so the pair
    // is checked too, with option 33 passed along as a flag. No box gets the focus, since either
    // of the two may be the wrong one.
    if (!utilityFM()->verificaSerieInGestiune(seriaDBLCB->keyValue().toInt(), gestDBLCB->keyValue().toInt(),
                                              principalFM()->optiune33 != 0))
        return refuzaPrelNirVerificari(QStringLiteral("Nu ati selectat corect seria de nir la gestiune. "), atentie, Icon::None,
                      nullptr);
    if (tipDocLivDBLCB->currentText().trimmed().isEmpty())
        return refuzaPrelNirVerificari(QStringLiteral("Alegeti 'Tip document livrare' "), atentie, Icon::None, tipDocLivDBLCB);
    if (prelnir::gol(nrDocLivEB))
        return refuzaPrelNirVerificari(QStringLiteral("Completati numarul documentului de livrare. "), atentie, Icon::None, nrDocLivEB);
    if (prelnir::gol(dataDocLivEB))
        return refuzaPrelNirVerificari(QStringLiteral("Completati data documentului de livrare. "), atentie, Icon::None, dataDocLivEB);
    // The name sits in a label, where nothing can be typed, so the focus goes to cifFurnizEB
    // instead.
    if (denFurnizLL->text().trimmed().isEmpty())
        return refuzaPrelNirVerificari(QStringLiteral("Alegeti furnizorul. "), atentie, Icon::None, cifFurnizEB);
    // The exchange rate is required only for a currency other than RON and only while
    // nirInValutaCB is unchecked; the comparison of totals at the end multiplies by it.
    if (codValuta().compare(QLatin1String("RON"), Qt::CaseInsensitive) != 0 && prelnir::gol(cursSchimbEB)
        && !nirInValutaCB->isChecked())
        return refuzaPrelNirVerificari(QStringLiteral("Completati cursul de schimb "), atentie, Icon::None, cursSchimbEB);
    if (prelnir::gol(totalEB))
        return refuzaPrelNirVerificari(QStringLiteral("Completati 'TOTAL Valoare' a documentului de livrare. "), atentie, Icon::None,
                      totalEB);

    // The key is uppercased before it is compared. Only FI and BF go through the block of value
    // and payment checks; the other delivery documents skip it entirely.
    const QString tip = tipDocLivDBLCB->keyValue().toUpper();
    const bool cuPlata = tip == QLatin1String("FI") || tip == QLatin1String("BF");
    const bool metoda6 = modPlataDBLCB->keyValue() == QLatin1String("6");
    if (cuPlata) {
        if (prelnir::gol(valfaratvaEB))
            return refuzaPrelNirVerificari(QStringLiteral("Completati 'Valoarea fara TVA' a documentului de livrare. "), atentie,
                          Icon::None, valfaratvaEB);
        if (prelnir::gol(tvaEB))
            return refuzaPrelNirVerificari(QStringLiteral("Completati 'Valoarea TVA' a documentului de livrare. "), atentie, Icon::None,
                          tvaEB);
        if (modPlataDBLCB->currentText().trimmed().isEmpty())
            return refuzaPrelNirVerificari(QStringLiteral("Alegeti 'Modalitatea de plata' "), atentie, Icon::None, modPlataDBLCB);
        // The paid amount is demanded only while its box is not hidden, so the user is never sent
        // to a box that cannot be seen.
        if (preiaDocPlataCB->isChecked() && valPlatitaEB->isVisibleTo(this) && prelnir::gol(valPlatitaEB))
            return refuzaPrelNirVerificari(QStringLiteral("Specificati 'Valoarea platita' "), atentie, Icon::None, valPlatitaEB);
        if (preiaDocPlataCB->isChecked() && prelnir::gol(infoModPlataEB))
            return refuzaPrelNirVerificari(metoda6 ? QStringLiteral("Completati 'Nr.zile' ")
                                  : QStringLiteral("Completati 'Valoarea platita' "),
                          atentie, Icon::None, infoModPlataEB);
        if (preiaDocPlataCB->isChecked() && prelnir::gol(dataPlataEB))
            return refuzaPrelNirVerificari(metoda6 ? QStringLiteral("Completati Data scadentei ")
                                  : QStringLiteral("Completati Data documentului de plata "),
                          atentie, Icon::None, dataPlataEB);
        // Depends only on infoModPlataEB being filled, not on preiaDocPlataCB. The lookup takes
        // payment method, series, document number, document date and firm together.
        if (!prelnir::gol(infoModPlataEB)
            && utilityFM()->existaPlataPentruFactura(modPlataDBLCB->keyValue().toInt(),
                                                     infoModPlataEB->text().trimmed(), nrDocLivEB->text(),
                                                     utilityFM()->convertesteDataPentruSql(dataDocLivEB->text()),
                                                     listaFirmeQ->field(QStringLiteral("idfirma")).asInteger())) {
            prelnir::mesajAtentie(QStringLiteral("Documentul de plata a fost preluat la factura "
                                                 "specificata!\r\nNu puteti prelua un document "
                                                 "de plata cu aceeasi serie de mai multe ori la aceeasi factura."),
                                  QStringLiteral("Atentionare"), Icon::Warning);
            return false;
        }
    }
    if (numarLinii() == 0)
        return refuzaPrelNirVerificari(QStringLiteral("Nu exista repere preluate pentru a intocmi NIR-ul. "), atentie, Icon::None,
                      nullptr);
    // The delegate's name is needed only when a means of transport and its number are both given;
    // with either one empty the note passes without it.
    if (!transportLCB->currentText().trimmed().isEmpty() && !prelnir::gol(nrTranspEB) && prelnir::gol(numeDelegEB))
        return refuzaPrelNirVerificari(QStringLiteral("Completati informatiile privind delegatul "), atentie, Icon::None, numeDelegEB);

    // 21: the supplier's document must not be recorded already.
    const int idFirma = listaFirmeQ->field(QStringLiteral("idfirma")).asInteger();
    platform::Query q(principalFM()->facturareDB);
    // Number, supplier and day are matched together, so the same number from another supplier or
    // on another day does not block the note. The check runs for every type of delivery document,
    // outside the FI/BF block above.
    q.setSql(QStringLiteral("select * from factura where nrfactura=:pnrfact and "
                            "idfirma=:pidfirma and "
                            "datafactura=CAST(:pdatafact AS DATE)"));
    q.setParam(QStringLiteral("pnrfact"), nrDocLivEB->text().trimmed());
    q.setParam(QStringLiteral("pidfirma"), idFirma);
    q.setParam(QStringLiteral("pdatafact"), utilityFM()->convertesteDataPentruSql(dataDocLivEB->text()));
    q.open();
    // A single matching row is enough to refuse. The supplier's name in the message comes from the
    // current row of listaFirmeQ, the same row that gave idFirma.
    if (!q.isEmpty()) {
        prelnir::mesajAtentie(QStringLiteral("Exista factura ") + nrDocLivEB->text().trimmed()
                                  + QStringLiteral(" din data ") + dataDocLivEB->text() + QStringLiteral(" la firma ")
                                  + listaFirmeQ->field(QStringLiteral("denfirma")).asString(),
                              QString(), Icon::Warning);
        return false;
    }

    // 22: the document's total against the lines' supplier total with VAT.
    double f = 0;
    double t = 0;
    try {
        f = utilityFM()->textInNumar(totalFurnizLL->text());
        t = utilityFM()->textInNumar(totalEB->text());
        // Brings the document's total to the currency of the lines before comparing: a total of
        // 100 at a rate of 5 is compared as 500. With nirInValutaCB hidden or checked, the total
        // is taken as typed.
        if (nirInValutaCB->isVisibleTo(this) && !nirInValutaCB->isChecked())
            t *= utilityFM()->textInNumarFaraSeparator(cursSchimbEB->text(), QString(principalFM()->separatorMii));
    } catch (const std::invalid_argument &) {
        // An unreadable number among those read above lands here, so the totals are never compared
        // with a value left at 0.
        return refuzaPrelNirVerificari(QStringLiteral("Completati 'TOTAL Valoare' a documentului de livrare. "), atentie, Icon::None,
                      totalEB);
    }
    // The difference in hundredths, cut towards zero so that binary rounding noise cannot push a
    // one-hundredth difference over the limit. Lines of 119.00 against a document of 119.03 give
    // about -3 and ask; against 119.01 they pass.
    const double d = std::trunc(100 * f - 100 * t);
    // A mismatch is a warning, not a refusal: Yes is preselected and lets the note through.
    if ((d > 1 || d < -1)
        && platform::ui::ask({QString(),
                              QStringLiteral("'TOTAL Valoare Document de Livrare'   "
                                             " este diferit de    'Total la "
                                             "furnizor(cu TVA)'\nContinuati ? "),
                              Icon::Warning, platform::ui::Yes | platform::ui::No, platform::ui::Yes})
            != platform::ui::Yes)
        return false;
    return true;
}
