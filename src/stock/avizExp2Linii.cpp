// The line editor of the delivery-note window: the product pick, the checks
// of a line, adding or replacing it, reversal lines, deleting and
// renumbering, the totals and the preview table of the unsaved note.
#include "stock/avizExp2.h"

#include "stock/avizExp2Interne.h"

#include "admin/utilityCurs.h"
#include "app/principal.h"
#include "admin/cursValutar.h"
#include "catalog/alegeMaterial.h"
#include "catalog/utilityNomenclator.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "stock/listaAvizStorno.h"
#include "stock/motorStoc.h"
#include "stock/stocLaData.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <stdexcept>

using namespace avizexp2;

// ---------------------------------------------------------------- editor

void TavizExp2FM::golesteCampuriLinie()
{
    // Emptying pozEB is what puts the editor in add mode: verificaPozitieAviz and adaugProdBBClick
    // take an empty pozEB as a new line and a filled one as the position to replace.
    // idreperavizstornoEB is emptied with it, so a reversal link cannot pass from one line to the
    // next.
    for (QLineEdit *e : {denEB, codReperEB, denGestEB, cantEB, pretEB, pozEB, idreperEB, idGestEB, idrepernirEB,
                         idreperavizstornoEB, lotEB, idrepernirLotEB, dataExpirareEB, coefEB, descrCoefEB,
                         tvadiscountEB})
        e->clear();
    denumireProdusNomenclator.clear();
    // Only the selection is dropped. denGestQ is not closed here, so the combo can still hold the
    // stores of the last picked product.
    denGestDBLCB->setCurrentIndex(-1);
    // The VAT rate is the one value that survives the clearing: a rate already in the field stays
    // for the next line, and optiune84 only fills an empty one.
    if (tvaEB->text().trimmed().isEmpty())
        tvaEB->setText(QString::number(principalFM()->optiune84));
    // bonusCB is hidden but not unticked. That is enough, because adaugProdBBClick ignores the
    // tick of a hidden box.
    for (QWidget *w : {static_cast<QWidget *>(coef2LL), static_cast<QWidget *>(coef3LL),
                       static_cast<QWidget *>(coefEB), static_cast<QWidget *>(descrCoefEB),
                       static_cast<QWidget *>(bonusCB), bonusPanel})
        w->setVisible(false);
    for (QLineEdit *e : {cantitateAjunsaEB, marjaCantitateEB, bonusCantitateEB, bonusRecomandatEB})
        e->clear();
    // The number the next added line would get: with three lines in the list it reads Pozitia 4.
    pozLL->setText(QStringLiteral("Pozitia %1").arg(numarLinii() + 1));
    utilityFM()->afiseazaPozitieInDocument(ListView1, pozTotalLL);
}

void TavizExp2FM::alegeMaterBBClick()
{
    // A beneficiary has to be there first, since alegeProdus looks up the last sale price for that
    // firm and the customer order check reads the firm's id.
    if (ListView3->itemCount() == 0) {
        mesajAtentie(QStringLiteral("Selectati firma beneficiar."), QStringLiteral("Atentionare"),
                     platform::ui::Icon::Warning);
        alegeFirmaBB->setFocus();
        return;
    }
    // Must be set before alegeProdus opens the picker. The value is the store of the last line
    // that names one, or 0 when no line does.
    alegeMaterialFM()->idGestiuneInitiala = citesteGestiuneAviz();
    alegeProdus();
    cantEB->setFocus();
}

void TavizExp2FM::alegeProdus()
{
    TprincipalFM *p = principalFM();
    // The editor is cleared before the picker opens, so leaving the picker without a choice gives
    // empty fields and not the previous product. After a choice the picker's own fields are copied
    // over one by one, and later steps may replace the price and the VAT mode.
    golesteCampuriLinie();
    TalegeMaterialFM *alege = alegeMaterialFM();
    alege->modAlegere = 0;
    platform::ui::showModal(alege);
    // The same pair of options switches on the stock comparison in verificaPozitieAviz, so the
    // figure is shown exactly when it can be checked.
    const bool cuStoc = p->optiune2 != 0 || p->optiune106 != 0;
    // An id of 0 means that no product was chosen.
    if (alege->idReper == 0) {
        stocLL->setVisible(false);
        stocEB->clear();
        stocEB->setVisible(false);
    } else {
        idreperEB->setText(QString::number(alege->idReper));
        codReperEB->setText(alege->codReper.trimmed());
        denGestEB->setText(alege->denumireGestiune);
        idGestEB->setText(QString::number(alege->idGestiune));
        denEB->setText(alege->denumireReper);
        denumireProdusNomenclator = alege->denumireReper;
        umLCB->setKeyValue(alege->umReper);
        idrepernirEB->setText(QString::number(alege->idReperNir));
        observatiiPretLL->clear();
        if (alege->pret != 0) {
            // The catalogue price is brought from the product's currency to the note's currency at
            // the rate of the note's date. A result of 0 is taken as a missing rate: the rate
            // window opens and pretEB stays empty unless the last sale price below fills it.
            const double pret = curs::convertesteLaCursulDinData(alege->pret, monedaDBLCB->keyValue(),
                                                                 alege->codValuta, dataEB->text());
            if (pret != 0) {
                platform::formatSettings().thousandSeparator = QLatin1Char('.');
                platform::formatSettings().decimalSeparator = QLatin1Char(',');
                pretEB->setText(formateazaCantitate(utilityFM()->rotunjesteValoare(pret, p->optiune133), p->optiune133));
            } else {
                platform::ui::showModal(cursValutarFM());
            }
        }
        (alege->faraTva == 1 ? faraTvaRB : cuTvaRB)->setChecked(true);
        // With setting 52 on and a known firm, the last price sold to that firm replaces the
        // catalogue price. The VAT button has to change together with it, because adaugProdBBClick
        // reads the typed price as with or without VAT from that button. A last price of 0 or less
        // keeps the catalogue price.
        if (utilityFM()->citesteSetare(52) && idFirma() > 0) {
            int faraTvaVanzare = 0;
            const double ultimul = utilityFM()->citesteUltimulPretVanzare(alege->idReper, idFirma(), faraTvaVanzare);
            if (ultimul > 0) {
                pretEB->setText(formateazaCantitate(utilityFM()->rotunjesteValoare(ultimul, p->optiune133),
                                                    p->optiune133));
                (faraTvaVanzare == 1 ? faraTvaRB : cuTvaRB)->setChecked(true);
                observatiiPretLL->setText(QStringLiteral("Ultimul pret vanzare client"));
            }
        }
        // Replaces the rate that golesteCampuriLinie left in the field.
        tvaEB->setText(QString::number(alege->cotaTva));
        alege->completeazaLot(lotEB, idrepernirLotEB, dataExpirareEB);
        // The query is reopened so that it lists the stores for the new product id. setKeyValue
        // then selects the store in the combo, and locate moves the query itself to the same row.
        // Both are needed, because verificaPozitieAviz reads the store id from the current row of
        // denGestQ and not from the combo.
        denGestQ->close();
        denGestQ->setParam(QStringLiteral("pidreper"), alege->idReper);
        denGestQ->open();
        denGestDBLCB->setDataset(denGestQ, QStringLiteral("idgestiune"), QStringLiteral("den"));
        denGestDBLCB->setKeyValue(QString::number(alege->idGestiune));
        denGestQ->locate(QStringLiteral("idgestiune"), alege->idGestiune);
        // Written after the combo is filled, so the store chosen in the picker has the last word
        // over anything the selection did to these fields.
        idGestEB->setText(QString::number(alege->idGestiune));
        denGestEB->setText(alege->denumireGestiune);
        for (QWidget *w : {static_cast<QWidget *>(codReperLL), static_cast<QWidget *>(codReperEB),
                           static_cast<QWidget *>(denGestLL), static_cast<QWidget *>(denGestEB),
                           static_cast<QWidget *>(denGestDBLCB)})
            w->setVisible(true);
        if (cuStoc) {
            stocLL->setVisible(true);
            stocEB->setVisible(true);
            // Two decimals match the hundredths in which verificaPozitieAviz compares stock with
            // quantity.
            stocEB->setText(formatat(alege->stocDisponibil, 2));
        }
        verificaBonusProdus();
        cantEB->setFocus();
    }
    if (cuStoc) {
        // Each pick starts with the box visible and unticked, the state in which
        // verificaPozitieAviz does compare the stock. A Yes given for an earlier product therefore
        // does not carry over.
        faraValidareStocCB->setVisible(true);
        faraValidareStocCB->setChecked(false);
    }
}

// ---------------------------------------------------------------- line checks

bool TavizExp2FM::verificaPozitieAviz()
{
    // The checks run in order and the first that fails refuses the line. The order matters:
    // quantity, price and VAT rate are each proved numeric by esteNumar before textInNumar reads
    // them for a calculation, since that call throws std::invalid_argument on bad text. The method
    // also has effects of its own: it may tick faraValidareStocCB and it calls
    // adaugaSerieLaGestiune.
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    separatoriFirma();
    if (denEB->isVisibleTo(this) && denEB->text().trimmed().isEmpty()) {
        mesajAtentie(QStringLiteral("Tastati denumirea produsului! "), QStringLiteral("Atentie"));
        denEB->setFocus();
        return false;
    }
    if (pretEB->text().trimmed().isEmpty()) {
        // With optiune45 on, an empty price is refused without a message and only the focus moves
        // to the price.
        if (p->optiune45 == 0)
            mesajAtentie(QStringLiteral("Completati pretul! "), QString());
        pretEB->setFocus();
        return false;
    }
    if (umLCB->currentText().trimmed().isEmpty()) {
        mesajAtentie(QStringLiteral("Alegeti unitatea de masura! "), QStringLiteral("Atentie"));
        umLCB->setFocus();
        return false;
    }
    if (cantEB->text().trimmed().isEmpty() || !esteNumar(cantEB->text())) {
        mesajAtentie(cantEB->text().trimmed().isEmpty() ? QStringLiteral("Nu ati completat cantitatea!")
                                                        : QStringLiteral("Cantitatea nu este corecta"),
                     QStringLiteral("Atentie!"), platform::ui::Icon::Warning);
        cantEB->setFocus();
        return false;
    }
    if (!esteNumar(pretEB->text())) {
        mesajAtentie(QStringLiteral("Pretul nu este corect"), QStringLiteral("Atentie!"), platform::ui::Icon::Warning);
        pretEB->setFocus();
        return false;
    }
    const QString idReper = idreperEB->text().trimmed();
    // The current row of denGestQ is preferred, as it is the row alegeProdus located. Without an
    // open query or without rows, the id kept in idGestEB is used.
    const QString idGest = denGestQ->isActive() && !denGestQ->isEmpty()
                               ? denGestQ->field(QStringLiteral("idgestiune")).asExactText()
                               : idGestEB->text().trimmed();
    if (StocLaData::principal().verificaLotObligatoriu(idReper, idGest) && lotEB->text().trimmed().isEmpty()) {
        mesajAtentie(QStringLiteral("Pentru acest produs la gestiunea selectata trebuie completat lotul produsului."),
                     QStringLiteral("Atentionare"));
        // The line is refused either way; the focus only moves when the lot field can be seen.
        if (lotEB->isVisibleTo(this))
            lotEB->setFocus();
        return false;
    }
    // Only new lines are compared, since a line being replaced would find itself in the list. The
    // match here is on the exact name, which also covers lines without a product id;
    // adaugProdBBClick looks again by product id.
    if (pozEB->text().trimmed().isEmpty() && p->optiune45 == 0) {
        for (int i = 0; i < numarLinii(); ++i)
            if (textLinie(i, colDenumire) == denEB->text()
                && !intrebare(QStringLiteral("Acest produs este deja in lista.\r\nAdaugati de mai multe ori acelasi "
                                             "produs pe document?"),
                              QStringLiteral("Atentionare"), platform::ui::Icon::Question))
                return false;
    }
    if (tvaEB->text().trimmed().isEmpty()) {
        mesajAtentie(QStringLiteral("Nu ati preluat cota de TVA aferenta produsului."), QStringLiteral("Atentionare"));
        tvaEB->setFocus();
        return false;
    }
    // The trimmed text goes back into the field because adaugProdBBClick copies the field as it
    // stands into colCotaTva.
    tvaEB->setText(tvaEB->text().trimmed());
    if (!esteNumar(tvaEB->text())) {
        mesajAtentie(QStringLiteral("TVA-ul trebuie sa fie numeric !"), QStringLiteral("Atentionare"));
        tvaEB->setFocus();
        return false;
    }
    // A rate that is not valid on the note's date is not refused outright: the user may confirm
    // it, and only a No sends the focus back.
    if (!u->esteCotaTvaValabila(tvaEB->text(), dataEB->text())
        && !intrebare(QStringLiteral("Cota de TVA completata ne se regaseste in COTELE de TVA predefinite sau nu este "
                                     "valida pentru data documentului !\n\nCota de TVA preluata este CORECTA ? Data "
                                     "este corecta ?"),
                      QStringLiteral("Atentionare"), platform::ui::Icon::Warning)) {
        tvaEB->setFocus();
        return false;
    }
    // The stock comparison needs a product id, a visible stock figure and a visible, unticked
    // faraValidareStocCB. It is left out for notes issued in the field.
    if (!avizEmisPeTeren && (p->optiune2 != 0 || p->optiune106 != 0) && stocEB->isVisibleTo(this)
        && !idReper.isEmpty() && faraValidareStocCB->isVisibleTo(this) && !faraValidareStocCB->isChecked()) {
        // Both sides are turned into whole hundredths so that binary fractions cannot tip the
        // comparison. Two lines of 0.1 and 0.2 need 10 + 20 = 30 against a stock of 0.3, also 30,
        // and pass, while the plain doubles would sum to slightly more than 0.3.
        const double disponibil = std::round(u->textInNumar(stocEB->text()) * 100);
        double necesar = std::round(u->textInNumar(cantEB->text()) * 100);
        int pozitie = 0;
        // A new line must share the stock with lines already on the note. With stock 10, a counted
        // line of 7 at position 2 and a new quantity of 4, necesar becomes 400 + 700 = 1100
        // against 1000, so the question appears and names position 2. If several lines count, the
        // last one is named.
        if (pozEB->text().trimmed().isEmpty()) {
            for (int i = 0; i < numarLinii(); ++i) {
                if (textLinie(i, colIdReper).trimmed() != idReper)
                    continue;
                // With optiune106 on, every line of the same product counts. With only optiune2
                // on, a line counts when its idrepernir matches too, because the stock shown then
                // belongs to that entry.
                const bool numara =
                    (p->optiune2 != 0 && textLinie(i, colIdRepernir).trimmed() == idrepernirEB->text().trimmed())
                    || p->optiune106 != 0;
                if (!numara)
                    continue;
                necesar += std::round(u->textInNumar(textLinie(i, colCantitate)) * 100);
                pozitie = i + 1;
            }
        }
        if (necesar > disponibil) {
            QString text = QStringLiteral("Nu exista pe stoc cantitatea dorita. ");
            if (pozitie > 0)
                text += QStringLiteral("\r\nProdusul mai este adaugat in aviz la pozitia ") + QString::number(pozitie);
            text += QStringLiteral("\r\nDoriti sa adaugati acest produs in aviz chiar daca nu exista pe stoc?");
            if (!intrebare(text, QStringLiteral("Mesaj atentionare"), platform::ui::Icon::Warning)) {
                cantEB->setFocus();
                return false;
            }
            // A Yes is recorded by ticking the box, and adaugProdBBClick stores it in the line as
            // colFaraValidareStoc.
            faraValidareStocCB->setChecked(true);
        }
    }
    // preiaLinieStorno makes the same check but only moves the focus when it fails, so it has to
    // be repeated here to keep an excessive reversal off the note.
    if (!verificaCantitateStornare())
        return false;
    // Lines without a customer order skip this check.
    if (!comandaClientEB->text().trimmed().isEmpty()) {
        try {
            if (!u->verificaComandaDejaLivrata(comandaClientEB->text().trimmed(), idreperEB->text(),
                                               textFirma(colFirmaId)))
                return false;
        } catch (const std::exception &e) {
            // An unreadable id or a failed query refuses the line.
            platform::ui::error(QString::fromUtf8(e.what()));
            return false;
        }
    }
    // Only lines with a store are held to the series; an empty id converts to 0 and skips the
    // block. adaugaSerieLaGestiune comes first, so the check that follows sees whatever that call
    // recorded.
    const QString idGestiune = idGestEB->text().trimmed();
    if (p->optiune184 != 0 && idGestiune.toInt() > 0) {
        const int idSerie = serieDBLCB->keyValue().toInt();
        u->adaugaSerieLaGestiune(idSerie, idGestiune.toInt());
        if (!u->verificaSerieInGestiune(idSerie, idGestiune.toInt(), true)) {
            mesajAtentie(QStringLiteral("Gestiunea produsului nu corespunde gestiunii pentru care este seria de aviz "
                                        "utilizata. \r\nNu este validata corelarea intre serie aviz si gestiunea "
                                        "produselor de pe aviz. Dezactivati optiunea de corelare serie aviz - gestiune "
                                        "184 daca doriti adaugarea prodului pe factura. "),
                         QStringLiteral("Atentie"));
            return false;
        }
    }
    return true;
}

bool TavizExp2FM::verificaCantitateStornare()
{
    // An empty link converts to 0, so a line that reverses nothing passes at once, even with a
    // negative quantity.
    const int idStorno = idreperavizstornoEB->text().trimmed().toInt();
    if (idStorno < 1)
        return true;
    separatoriFirma();
    // The quantity still open for reversal is asked for through the database on each call and not
    // taken from the dialog's cantitateDisponibila.
    const double disponibil = TlistaAvizStornoFM::cantitateStornabila(principalFM()->facturareDB, idStorno);
    // Reversal quantities are negative, so the sign is turned for the comparison. With 3
    // available, -3 passes because 300000000 equals 300000000, while -5 gives 500000000 and is
    // refused. A positive quantity passes whenever the available one is not negative.
    const double cantitate = utilityFM()->textInNumarFaraSeparator(cantEB->text(), QString(principalFM()->separatorMii));
    // Compared in hundred-millionths, the scale of the stored quantities.
    if (std::llround(-cantitate * 1e8) <= std::llround(disponibil * 1e8))
        return true;
    TlistaAvizStornoFM *s = listaAvizStornoFM();
    mesajAtentie(QStringLiteral("ATENTIE.\r\nCantitatea nu este disponibila pentru stornare la documentul specificat. "
                                "Cantitate care mai poate fi stornata la documentul ")
                     + s->nrDocAviz + QLatin1Char('/') + s->dataDocAviz + QStringLiteral(" poz. ")
                     + QString::number(s->pozAviz) + QStringLiteral(" este ")
                     + formatat(disponibil, principalFM()->optiune29)
                     + QStringLiteral("\r\nModificati cantitatea sau selectati pentru stornare un alt aviz."),
                 QStringLiteral("ATENTIONARE"), platform::ui::Icon::Error);
    return false;
}

void TavizExp2FM::preiaLinieStorno()
{
    // cantEBExit has already emptied the link when it calls this method. Answering No therefore
    // leaves a plain negative line, tied to no earlier note.
    if (!intrebare(QStringLiteral("Pozitia pe care o preluati in documente este STORNO la un aviz emis anterior?"),
                   QStringLiteral("ATENTIONARE"), platform::ui::Icon::Information)) {
        if (!verificaCantitateStornare())
            cantEB->setFocus();
        return;
    }
    // The dialog is shared, so product, store and firm are all set again before it is shown;
    // values from an earlier reversal would otherwise still be there.
    TlistaAvizStornoFM *s = listaAvizStornoFM();
    s->idReper = idreperEB->text().trimmed().toInt();
    s->idGestiune = idGestEB->text().trimmed().toInt();
    s->gestiuneaLL->setText(denGestEB->text());
    s->idFirma = idFirma();
    s->beneficiarEB->setText(ListView3->itemCount() > 0 ? ListView3->text(0, 0) : QString());
    s->denprodusEB->setText(utilityFM()->citesteDenumireReperRo(idreperEB->text().trimmed()));
    if (ListView3->itemCount() == 0) {
        mesajAtentie(QStringLiteral("Selectati firma beneficiar!"), QStringLiteral("ATENTIONARE"),
                     platform::ui::Icon::Warning);
        alegeFirmaBB->setFocus();
        return;
    }
    platform::ui::showModal(s);
    // Only an id above 0 means that a position of an earlier note was chosen. Otherwise the editor
    // keeps its values and the line stays without a link.
    if (s->idReperAviz > 0) {
        separatoriFirma();
        (s->faraTva == 1 ? faraTvaRB : cuTvaRB)->setChecked(true);
        // Price, lot, expiry date and idrepernir are taken from the chosen position, so the
        // reversal carries that position's data and not what the product picker filled in.
        pretEB->setText(formatat(s->pretFaraTva, principalFM()->optiune133));
        idrepernirLotEB->setText(s->idReperNirStorno);
        lotEB->setText(s->lot);
        dataExpirareEB->setText(s->dataExpirare);
        idrepernirEB->setText(QString::number(s->idReperNir));
        // A quantity beyond what can be reversed is cut down to it: with 5 available, -8 is below
        // -5 and becomes -5, while -3 stays as typed.
        if (utilityFM()->textInNumar(cantEB->text()) < -s->cantitateDisponibila)
            cantEB->setText(utilityFM()->formateazaNumar(formatat(-s->cantitateDisponibila, 8),
                                                         principalFM()->optiune29));
        // From here on the line counts as a reversal: verificaCantitateStornare checks it, and
        // adaugProdBBClick adds the earlier note to the product name.
        idreperavizstornoEB->setText(QString::number(s->idReperAviz));
    }
    // The check can now see the new link. Sending the focus back to the quantity also means that
    // leaving the field again drops the link and repeats the question.
    if (!verificaCantitateStornare())
        cantEB->setFocus();
}

// ---------------------------------------------------------------- add or replace

void TavizExp2FM::adaugProdBBClick()
{
    // All questions are asked before the list is touched, so any refusal leaves the note as it
    // was. After that the net price is worked out, the row is created or found, its columns are
    // written from the editor, and the totals, the temporary save and the tax lines follow.
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    if (!verificaPozitieAviz())
        return;
    separatoriFirma();
    // Must be read now, because pozEB is filled further down for new lines too.
    const bool linieNoua = pozEB->text().trimmed().isEmpty();
    const QString idReper = idreperEB->text().trimmed();
    // Tax lines skip the question, since the same tax item may belong to several products on one
    // note.
    if (linieNoua && !adaugaLinieTaxa && p->optiune45 == 0) {
        for (int i = 0; i < numarLinii(); ++i) {
            const QString id = textLinie(i, colIdReper).trimmed();
            if (!id.isEmpty() && id == idReper
                && !intrebare(QStringLiteral("Acest produs este deja in lista.\r\nAdaugati de mai multe ori acelasi "
                                             "produs pe document?"),
                              QStringLiteral("Atentionare"), platform::ui::Icon::Question))
                return;
        }
    }
    const QString lot = lotEB->text().trimmed();
    if (lotEB->isVisibleTo(this) && !lot.isEmpty() && !idReper.isEmpty() && !idGestEB->text().trimmed().isEmpty()) {
        // The lot's own stock is compared in hundredths: with 5 in the lot, 5.01 gives 501 against
        // 500 and asks. A stock of 0 or less asks for any quantity. The user can go on in both
        // cases.
        const double stocLot = StocLaData::principal().calculeazaStocLot(
            lot, idReper.toInt(), idGestEB->text().trimmed().toInt(), idrepernirLotEB->text().trimmed());
        const double cantitate = u->textInNumar(cantEB->text());
        const QString sfarsit = QStringLiteral("\r\nModificati cantitatea care se factureaza corespunzator stocului "
                                               "existent pentru lotul specificat, modificati lotul sau selectati "
                                               "produsul corect.\r\n\r\nContinuati sa adaugati produsul in lista ?");
        QString intrebareLot;
        if (stocLot > 0 && std::llround(cantitate * 100) > std::llround(stocLot * 100))
            intrebareLot = QStringLiteral("ATENTIE! Stocul pentru lotul ") + lot + QStringLiteral(" este ")
                           + formatat(stocLot, 2)
                           + QStringLiteral(" mai mic decat cantitatea care doriti sa o facturati.") + sfarsit;
        else if (stocLot <= 0)
            intrebareLot =
                QStringLiteral("ATENTIE! Stocul pentru lotul ") + lot + QStringLiteral(" este ") + formatat(stocLot, 2) + sfarsit;
        if (!intrebareLot.isEmpty()
            && !intrebare(intrebareLot, QStringLiteral("Atentionare"), platform::ui::Icon::Warning))
            return;
    }

    const double cota = u->textInNumar(tvaEB->text());
    const double pretTastat = u->textInNumar(pretEB->text());
    double pretFaraTva = pretTastat;
    QString textPret = pretEB->text();
    // A price typed with VAT is divided back to the net price: 119 at 19 percent is 119 / 1.19 =
    // 100. Only the text for the list is rounded to optiune133 decimals; pretFaraTva keeps its
    // full precision for the line value.
    if (cuTvaRB->isChecked()) {
        pretFaraTva = pretTastat / (1 + cota * 0.01);
        textPret = formatat(pretFaraTva, p->optiune133);
    }
    // A new row is appended and its number put in pozEB, so adding and replacing share the code
    // below. With three lines already present the new index is 3, pozEB becomes 4 and r comes back
    // as 3.
    if (linieNoua) {
        const int i = adaugaLinieGoala();
        pozEB->setText(QString::number(i + 1));
        ListView1->selectRow(i);
        ListView1->scrollToItem(ListView1->item(i));
    }
    const int r = pozEB->text().trimmed().toInt() - 1;
    // Text that is not a number gives r = -1, and a position past the end is caught as well, so no
    // column is written to a row that does not exist.
    if (r < 0 || r >= numarLinii())
        return;
    QString denumire = denEB->text();
    const int idStorno = idreperavizstornoEB->text().trimmed().toInt();
    // The earlier note is added to the name as text. incarcaLinieCurenta cuts the name at the same
    // opening words, so the two strings must stay identical; otherwise each edit of a reversal
    // line would add the text once more.
    if (idStorno >= 1) {
        const TlistaAvizStornoFM *s = listaAvizStornoFM();
        denumire += QStringLiteral(" (Storno la ") + s->nrDocAviz + QLatin1Char('/') + s->dataDocAviz
                    + QStringLiteral(" poz. ") + QString::number(s->pozAviz) + QLatin1Char(')');
    }
    seteazaTextLinie(r, colDenumire, denumire);
    seteazaTextLinie(r, colCod, codReperEB->text());
    seteazaTextLinie(r, colUm, umLCB->currentText());
    seteazaTextLinie(r, colCantitate, cantEB->text());
    seteazaTextLinie(r, colPretFaraTva, textPret);
    // The value comes from the unrounded net price. For 100 pieces at 10 with 19 percent VAT
    // included, the net price is 8.4033... and the value 840.34, where a price first rounded to
    // 8.40 would give 840.00.
    seteazaTextLinie(r, colValFaraTva, formatat(u->textInNumar(cantEB->text()) * pretFaraTva, 2));
    seteazaTextLinie(r, colDepozit, denGestDBLCB->isVisibleTo(this) ? denGestDBLCB->currentText() : denGestEB->text());
    seteazaTextLinie(r, colIdGest, idGestEB->text());
    seteazaTextLinie(r, colIdReper, idreperEB->text());
    // The price is kept as typed, and colFaraTva says whether VAT is inside it. The totals, the
    // preview and a later edit all read this pair and not colPretFaraTva, so the two columns must
    // be written together.
    seteazaTextLinie(r, colPret, pretEB->text());
    seteazaTextLinie(r, colCotaTva, tvaEB->text());
    seteazaTextLinie(r, colFaraTva, faraTvaRB->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    seteazaTextLinie(r, colStocDisponibil, stocEB->text());
    seteazaTextLinie(r, colIdRepernir, idrepernirEB->text());
    // A hidden box is stored as 1, the same as a ticked one, because no stock comparison was made
    // for that line.
    seteazaTextLinie(r, colFaraValidareStoc,
                     !faraValidareStocCB->isVisibleTo(this) || faraValidareStocCB->isChecked() ? QStringLiteral("1")
                                                                                                : QStringLiteral("0"));
    // Text left in a hidden lot field must not reach the line, and the lot's idrepernir is kept
    // only together with a lot.
    const bool cuLot = lotEB->isVisibleTo(this) && !lot.isEmpty();
    seteazaTextLinie(r, colLot, cuLot ? lot : QString());
    seteazaTextLinie(r, colDataExpirare, dataExpirareEB->isVisibleTo(this) ? dataExpirareEB->text().trimmed() : QString());
    seteazaTextLinie(r, colIdRepernirLot,
                     cuLot && !idrepernirLotEB->text().trimmed().isEmpty() ? idrepernirLotEB->text().trimmed()
                                                                           : QString());
    seteazaTextLinie(r, colIdReperavizStorno, idreperavizstornoEB->text());
    // Products excluded from discounts get empty coefficient columns even if the editor holds a
    // value; calculeazaTotalAviz reads empty as 0 percent.
    if (!idReper.isEmpty() && u->esteProdusFaraDiscount(idReper, r + 1, true)) {
        seteazaTextLinie(r, colCoef, QString());
        seteazaTextLinie(r, colDescriereCoef, QString());
        seteazaTextLinie(r, colTvaCoeficient, QString());
    } else {
        seteazaTextLinie(r, colCoef, coefEB->text());
        seteazaTextLinie(r, colDescriereCoef, descrCoefEB->text());
        seteazaTextLinie(r, colTvaCoeficient, tvadiscountEB->text());
    }
    seteazaTextLinie(r, colComandaClient, comandaClientEB->text());
    seteazaTextLinie(r, colDataComandaClient, dataComandaClientEB->text());
    seteazaTextLinie(r, colBonus, bonusCB->isVisibleTo(this) && bonusCB->isChecked() ? QStringLiteral("X") : QString());
    // incarcaLinieCurenta set the caption to Modifica; the editor goes back to adding once the
    // line is stored.
    adaugProdBB->setText(QStringLiteral("Adauga"));
    calculeazaTotalAviz();
    // Setting 28 holds a number of lines, and 0 or less turns the save off. The test is for
    // equality: with 10 the save runs when the tenth line is stored, not at 9 or 11, and again if
    // a line is replaced while the list still has 10.
    const int salvareTemporara = citesteSetareCamp(28, QStringLiteral("valoarecurenta"));
    if (salvareTemporara > 0 && salvareTemporara == numarLinii())
        SalveazaTEMPORARpozitiiledinAVIZpentruacontinuapreluareamaitarziu1Click();
    // Taxes are looked for only after an ordinary product line. A line that is itself a tax must
    // not start the search again.
    if (!adaugaLinieTaxa) {
        try {
            adaugaTaxeProdus();
        } catch (const std::exception &) {
            // A tax item that cannot be read or added leaves the product's own line.
        }
    }
    // The mark holds for one line only, so the next product is treated as an ordinary one.
    adaugaLinieTaxa = false;
    // This also empties pozEB, so the next click adds a line and does not overwrite the one just
    // stored.
    golesteCampuriLinie();
    (p->optiune45 != 0 ? codReperEB : denEB)->setFocus();
    stocEB->clear();
}

// ---------------------------------------------------------------- totals

void TavizExp2FM::calculeazaTotalAviz()
{
    // The totals are worked out from the texts in the list each time and no running sum is kept,
    // so every change to the rows must be followed by a call. For 2 pieces at 119 with 19 percent
    // VAT included and a coefficient of -10, the net side is 200 - 20 = 180.00 and the gross side
    // 238 - 23.80 = 214.20.
    TutilityFM *u = utilityFM();
    separatoriFirma();
    double faraTva = 0;
    double cuTva = 0;
    for (int i = 0; i < numarLinii(); ++i) {
        const double cota = u->textInNumar(textLinie(i, colCotaTva));
        const QString textCoef = textLinie(i, colCoef).trimmed();
        const double coef = textCoef.isEmpty() ? 0.0 : u->textInNumar(textCoef);
        const double cantitate = u->textInNumar(textLinie(i, colCantitate));
        const double pret = u->textInNumar(textLinie(i, colPret));
        double unitarFaraTva = pret;
        double unitarCuTva = pret;
        // Any text other than 1 means that the price already contains VAT, so the net price is
        // then the derived one.
        if (textLinie(i, colFaraTva) == QLatin1String("1"))
            unitarCuTva = pret * (cota * 0.01 + 1);
        else
            unitarFaraTva = pret / (cota * 0.01 + 1);
        // Amounts are rounded per line, before and after the coefficient, so the total is a sum of
        // rounded amounts. Three lines of one piece at 0.333 give 0.33 each and 0.99 in total, not
        // 1.00.
        const double a = u->rotunjesteValoare(cantitate * unitarFaraTva, 2);
        faraTva += u->rotunjesteValoare(a + a * coef * 0.01, 2);
        const double b = u->rotunjesteValoare(cantitate * unitarCuTva, 2);
        cuTva += u->rotunjesteValoare(b + b * coef * 0.01, 2);
    }
    totvalftvaLL->setText(formatat(faraTva, 2));
    totvalcutvaLL->setText(formatat(cuTva, 2));
    // Rebuilding the list of positions here keeps it in step with the rows after each change that
    // refreshes the totals.
    completeazaListaPozitii();
}

void TavizExp2FM::completeazaListaPozitii()
{
    pozitiiLB->clear();
    for (int i = 0; i < numarLinii(); ++i)
        pozitiiLB->addItem(QString::number(i + 1));
}

// ---------------------------------------------------------------- delete, renumber, load

void TavizExp2FM::Stergeprodusulselectat1Click()
{
    // Asked before anything changes, so a refusal leaves both the editor and the list alone.
    if (!verificaListareFinalizata())
        return;
    adaugProdBB->setText(QStringLiteral("Adauga"));
    pozEB->clear();
    const int r = ListView1->selectedRow();
    if (r < 0)
        return;
    ListView1->removeRow(r);
    // The numbers must be closed up after the removal, since the first column is what a later edit
    // uses to find its row.
    renumeroteazaPozitii();
    calculeazaTotalAviz();
}

void TavizExp2FM::N1Click()
{
    ListView1->clear();
    // With no rows left there is nothing to number; calculeazaTotalAviz then writes zero totals
    // and empties the list of positions.
    renumeroteazaPozitii();
    calculeazaTotalAviz();
}

void TavizExp2FM::renumeroteazaPozitii()
{
    // Column 0 must hold the row index plus 1 without gaps: incarcaLinieCurenta copies it to
    // pozEB, and adaugProdBBClick subtracts 1 to get the row back.
    for (int i = 0; i < numarLinii(); ++i)
        ListView1->setText(i, 0, QString::number(i + 1));
}

void TavizExp2FM::incarcaLinieCurenta()
{
    // This is the reverse of the column writing in adaugProdBBClick: each value stored there has
    // to be read back here, or replacing the line would lose it.
    const int r = ListView1->selectedRow();
    if (numarLinii() == 0 || r < 0)
        return;
    // Has to come before pozEB is set, because the clearing empties pozEB and would turn the edit
    // into an addition.
    golesteCampuriLinie();
    pozEB->setText(ListView1->text(r, 0));
    QString denumire = textLinie(r, colDenumire);
    // The reversal text is cut off so that the field holds the plain product name; it is put back
    // when the line is stored. Other names give -1 and stay whole.
    const int storno = denumire.indexOf(QStringLiteral(" (Storno la "));
    if (storno >= 0)
        denumire.truncate(storno);
    denEB->setText(denumire);
    cantEB->setText(textLinie(r, colCantitate));
    umLCB->setKeyValue(textLinie(r, colUm));
    // The price as typed, not the net one, so that it fits the VAT button restored further down
    // from colFaraTva.
    pretEB->setText(textLinie(r, colPret));
    tvaEB->setText(textLinie(r, colCotaTva));
    idreperEB->setText(textLinie(r, colIdReper));
    codReperEB->setText(textLinie(r, colCod));
    idGestEB->setText(textLinie(r, colIdGest));
    denGestEB->setText(textLinie(r, colDepozit));
    // The combo can select a store only while its query is open. Store id and name are then
    // written again, so the line's stored values stand after the selection.
    if (denGestQ->isActive()) {
        const QString idGest = textLinie(r, colIdGest).trimmed();
        if (idGest.isEmpty())
            denGestDBLCB->setCurrentIndex(-1);
        else
            denGestDBLCB->setKeyValue(idGest);
        idGestEB->setText(textLinie(r, colIdGest));
        denGestEB->setText(textLinie(r, colDepozit));
    }
    (textLinie(r, colFaraTva) == QLatin1String("1") ? faraTvaRB : cuTvaRB)->setChecked(true);
    stocEB->setText(textLinie(r, colStocDisponibil));
    if (!idreperEB->text().isEmpty())
        denumireProdusNomenclator = denumire;
    idrepernirEB->setText(textLinie(r, colIdRepernir));
    // Only lines with a product id can be checked against stock, so the box is hidden for the
    // others. Anything but 0, including an empty text, counts as ticked.
    faraValidareStocCB->setVisible(!textLinie(r, colIdReper).isEmpty());
    faraValidareStocCB->setChecked(textLinie(r, colFaraValidareStoc) != QLatin1String("0"));
    lotEB->setText(textLinie(r, colLot));
    dataExpirareEB->setText(textLinie(r, colDataExpirare));
    idrepernirLotEB->setText(textLinie(r, colIdRepernirLot));
    // The stored link is kept only until the quantity field is left, when cantEBExit clears it
    // and, for a negative quantity, asks again.
    idreperavizstornoEB->setText(textLinie(r, colIdReperavizStorno));
    coefEB->setText(textLinie(r, colCoef));
    descrCoefEB->setText(textLinie(r, colDescriereCoef));
    tvadiscountEB->setText(textLinie(r, colTvaCoeficient));
    const bool cuCoeficient = !coefEB->text().isEmpty();
    for (QWidget *w : {static_cast<QWidget *>(coef2LL), static_cast<QWidget *>(coef3LL),
                       static_cast<QWidget *>(coefEB), static_cast<QWidget *>(descrCoefEB)})
        w->setVisible(cuCoeficient);
    comandaClientEB->setText(textLinie(r, colComandaClient));
    dataComandaClientEB->setText(textLinie(r, colDataComandaClient));
    const bool bonus = !textLinie(r, colBonus).isEmpty();
    // The box must be visible for the mark to last, since adaugProdBBClick stores a hidden box as
    // no bonus.
    bonusCB->setVisible(bonus);
    bonusCB->setChecked(bonus);
    adaugProdBB->setText(QStringLiteral("Modifica"));
    utilityFM()->afiseazaPozitieInDocument(ListView1, pozTotalLL);
}

int TavizExp2FM::citesteGestiuneAviz() const
{
    // The search goes from the bottom up, so the store of the latest line wins and lines without a
    // store are passed over.
    for (int i = numarLinii() - 1; i >= 0; --i) {
        const QString id = textLinie(i, colIdGest).trimmed();
        if (!id.isEmpty())
            return id.toInt();
    }
    return 0;
}

// ---------------------------------------------------------------- key filters

void TavizExp2FM::cantEBKeyPress(QChar &tasta)
{
    // Ctrl+F arrives as character 6. Emptying tasta swallows the key, and going through the
    // button's click, not straight to alegeProdus, keeps the beneficiary check in the path.
    if (tasta == QChar(6)) { // Ctrl+F
        tasta = QChar();
        alegeMaterialFM()->denmatEB->clear();
        alegeMaterBB->click();
        return;
    }
    if (tasta == QChar(13)) {
        if (pretEB->isVisibleTo(this))
            umLCB->setFocus();
        return;
    }
    // A dot is turned into a comma, so the dot of the numeric keypad also types a decimal comma.
    if (tasta == QLatin1Char('.'))
        tasta = QLatin1Char(',');
    // Character 8 is Backspace. The minus sign is let through because a negative quantity is how a
    // reversal starts; pretEBKeyPress does not accept it.
    if (tasta.isDigit() || tasta == QChar(8) || tasta == QLatin1Char(',') || tasta == QLatin1Char('-'))
        return;
    tasta = QChar();
    mesajAtentie(QStringLiteral("Cantitatea accepta numai CIFRE !"), QStringLiteral("Mesaj"));
}

void TavizExp2FM::cantEBExit()
{
    separatoriFirma();
    // The order matters: the text is first brought to optiune29 decimals, then the old link is
    // dropped, and only then may preiaLinieStorno set a new one. Clearing the link afterwards
    // would lose the user's choice.
    cantEB->setText(utilityFM()->formateazaNumar(cantEB->text(), principalFM()->optiune29));
    // A changed quantity drops any reversal link; a negative one asks for it again.
    idreperavizstornoEB->clear();
    if (!cantEB->text().isEmpty() && utilityFM()->textInNumar(cantEB->text()) < 0)
        preiaLinieStorno();
}

void TavizExp2FM::pretEBKeyPress(QChar &tasta)
{
    if (tasta == QChar(13)) {
        tasta = QChar();
        tvaEB->setFocus();
        return;
    }
    if (tasta == QLatin1Char('.'))
        tasta = QLatin1Char(',');
    // Unlike the quantity, a price takes no minus sign; the sign of a reversal is carried by the
    // quantity alone.
    if (tasta.isDigit() || tasta == QChar(8) || tasta == QLatin1Char(','))
        return;
    tasta = QChar();
    mesajAtentie(QStringLiteral("Pretul accepta numai CIFRE !"), QStringLiteral("Mesaj"));
}

void TavizExp2FM::pretEBExit()
{
    separatoriFirma();
    // The same number of decimals that adaugProdBBClick uses for the net price, so both price
    // columns show the same precision.
    pretEB->setText(utilityFM()->formateazaNumar(pretEB->text(), principalFM()->optiune133));
}

// ---------------------------------------------------------------- preview table

bool TavizExp2FM::completeazaRepereTemp()
{
    // Fills a temporary table from the list. Such a table belongs to its connection, so whoever
    // reads it must also use facturareDB. On false the table has been dropped; on true it stays
    // for the caller.
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    platform::Database &db = p->facturareDB;
    separatoriFirma();
    try {
        platform::Query q(db);
        q.setSql(QStringLiteral("CREATE TEMPORARY TABLE reperetemp (denprodus CHAR(250), um CHAR(10), cantitate "
                                "DECIMAL(15,8), pretfaratva DECIMAL(26,9), cod char(50), idreper integer, cotatva "
                                "DECIMAL(5,2), faratva INTEGER, pozaviz INTEGER, nuafiseazapret INTEGER, dataexpirare "
                                "CHAR(15), lot CHAR(100), bonus INTEGER, datadoc DATE, nuafiseazatotal INTEGER)"));
        q.exec();
    } catch (const platform::DbError &) {
        mesajAtentie(QStringLiteral("Eroare la vizualizare"), QStringLiteral("Atentie"));
        // CREATE fails if a reperetemp is left over on this connection; dropping it here lets the
        // next attempt succeed.
        u->stergeTabelaTemporara(QStringLiteral("reperetemp"));
        return false;
    }
    try {
        const QString mii = QString(p->separatorMii);
        const QString dataDoc = u->convertesteDataPentruSql(dataEB->text());
        platform::Query q(db);
        // A blank form still needs one row to print, so a single row of spaces and zeros is
        // inserted and the list is ignored.
        if (blancoCB->isChecked()) {
            q.setSql(QStringLiteral("INSERT INTO reperetemp (denprodus, um, cod, cantitate, pretfaratva, idreper, "
                                    "cotatva, faratva) VALUES (' ', ' ', ' ', 0, 0, 0, 0, 0)"));
            q.exec();
            return true;
        }
        for (int i = 0; i < numarLinii(); ++i) {
            const QString idReper = textLinie(i, colIdReper).trimmed();
            const QString cod = textLinie(i, colCod).trimmed();
            QString denumire = textLinie(i, colDenumire);
            // Up to three additions follow the name, each under its own option and only when there
            // is a value. A product Surub with code S10 and bar code 123 becomes Surub (S10)(123),
            // followed by the expiry date if that is switched on.
            if (afiseazaCodProdusCB->isChecked() && !cod.isEmpty())
                denumire += QStringLiteral(" (") + cod + QLatin1Char(')');
            if (p->optiune149 != 0 && !idReper.isEmpty()) {
                const QString codBare = u->citesteCodBareProdus(idReper).trimmed();
                if (!codBare.isEmpty())
                    denumire += QLatin1Char('(') + codBare + QLatin1Char(')');
            }
            const QString expirare = textLinie(i, colDataExpirare).trimmed();
            if (p->optiune71 != 0 && !expirare.isEmpty())
                denumire += QStringLiteral("(Exp.") + expirare + QLatin1Char(')');
            const QString lot = textLinie(i, colLot).trimmed();
            q.setSql(QStringLiteral(
                "INSERT INTO reperetemp (denprodus, um, cantitate, pretfaratva, cotatva, pozaviz, faratva, cod, "
                "idreper, dataexpirare, lot, bonus, datadoc) VALUES (:pdenprodus, :pum, CAST(:pcantitate AS numeric), "
                "CAST(:ppret AS numeric), CAST(:pcotatva AS numeric), :ppozaviz, :pfaratva, :pcod, :pidreper, "
                ":pdataexpirare, :plot, :pbonus, CAST(:pdatadoc AS date))"));
            q.setParam(QStringLiteral("pdenprodus"), denumire);
            q.setParam(QStringLiteral("pum"), textLinie(i, colUm));
            // The list text is first freed of thousand separators, then sent as text with a
            // decimal point and cast by the server. With a dot for thousands and a comma for
            // decimals, 1.234,5 goes out as 1234.5. Fifteen significant digits keep binary noise
            // out of the value.
            q.setParam(QStringLiteral("pcantitate"),
                       QString::number(u->textInNumarFaraSeparator(textLinie(i, colCantitate), mii), 'g', 15));
            // The price goes in as typed; the faratva column tells the reader of the table whether
            // VAT is inside it.
            q.setParam(QStringLiteral("ppret"),
                       QString::number(u->textInNumarFaraSeparator(textLinie(i, colPret), mii), 'g', 15));
            q.setParam(QStringLiteral("pcotatva"), QString::number(u->textInNumar(textLinie(i, colCotaTva)), 'g', 15));
            q.setParam(QStringLiteral("ppozaviz"), i + 1);
            q.setParam(QStringLiteral("pfaratva"), textLinie(i, colFaraTva).trimmed().toInt());
            // Lines without a product id store NULL for both code and id, even if the code column
            // holds text.
            q.setParam(QStringLiteral("pcod"), idReper.isEmpty() ? QVariant() : QVariant(textLinie(i, colCod)));
            q.setParam(QStringLiteral("pidreper"), idReper.isEmpty() ? QVariant() : QVariant(idReper.toInt()));
            q.setParam(QStringLiteral("pdataexpirare"),
                       expirare.isEmpty() ? QVariant() : QVariant(u->convertesteDataPentruSql(expirare)));
            q.setParam(QStringLiteral("plot"), lot.isEmpty() ? QVariant() : QVariant(lot));
            q.setParam(QStringLiteral("pbonus"),
                       textLinie(i, colBonus).trimmed().isEmpty() ? QVariant() : QVariant(1));
            q.setParam(QStringLiteral("pdatadoc"), dataDoc);
            q.exec();
        }
    } catch (const std::exception &) {
        // A failure on any row drops the whole table, so a partly filled note is never left behind
        // for the preview.
        u->stergeTabelaTemporara(QStringLiteral("reperetemp"));
        return false;
    }
    return true;
}
