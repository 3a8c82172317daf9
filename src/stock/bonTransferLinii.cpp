// The lines of the transfer note: the product and lot pickers, the checks
// before a line is added, the derived prices, copying a line back into the
// editor and deleting it.
#include "stock/bonTransfer.h"

#include "admin/utilityCurs.h"
#include "app/principal.h"
#include "catalog/alegeMaterial.h"
#include "common/tiparireTexte.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "stock/bonuriInterne.h"
#include "stock/stocLaData.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// A price derived by the window: option 3's decimals, a whole value without.
QString fmt(double valoare)
{
    const int zecimale = principalFM()->optiune3;
    return utilityFM()->formateazaNumar(TutilityFM::formateazaValoare(valoare, zecimale), zecimale);
}

QString fmt2(double valoare)
{
    return utilityFM()->formateazaNumar(TutilityFM::formateazaValoare(valoare, 2), 2);
}

void copiazaSeparatori()
{
    platform::formatSettings().thousandSeparator = principalFM()->separatorMii;
    platform::formatSettings().decimalSeparator = principalFM()->separatorZecimal;
}

bool intreabaBonTransferLinii(const QString &text, const QString &titlu, platform::ui::Icon icon)
{
    return platform::ui::ask({titlu, text, icon, platform::ui::Yes | platform::ui::No, platform::ui::No})
           == platform::ui::Yes;
}

} // namespace

int TbonTransferFM::numarLinii() const
{
    return ListView1->itemCount();
}

QString TbonTransferFM::textLinie(int linie, int coloana) const
{
    return ListView1->text(linie, coloana + 1);
}

void TbonTransferFM::afiseazaStocProdus()
{
    const bool stoc = principalFM()->optiune2 != 0 || principalFM()->optiune106 != 0;
    stocLL->setVisible(stoc);
    stocEB->setVisible(stoc);
    descrServEB->setMinimumWidth(stoc ? 431 : 497);
}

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
    alege->dinStocCB->setVisible(p->optiune2 != 0 || p->optiune106 != 0);
    alege->idReper = 0;
    platform::ui::showModal(alege);
    if (alege->idReper != 0) {
        const int gestiuneAleasa = alege->idGestiuneAleasa > 0 ? alege->idGestiuneAleasa : alege->idGestiune;
        if (gestiuneAleasa != idGestiuneIesire) {
            platform::ui::message(
                QStringLiteral("Atentie ! \n\nNu puteti emite un bonsum de transfer cu repere din alta gestiune decat cea "
                               "selectata!\n\rSelectati produsul din gestiunea corecta sau schimbati gestiunea pentru "
                               "care emiteti bonul de transfer."),
                QStringLiteral("Mesaj atentionare"), platform::ui::Icon::Warning);
            return;
        }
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
        idreperEB->setText(QString::number(alege->idReper));
        codReperEB->setText(alege->codReper);
        idGestEB->setText(QString::number(gestiuneAleasa));
        gestDBLCB->setKeyValue(idGestEB->text());
        descrServEB->setText(alege->denumireReper);
        umLL->setText(alege->umReper);
        umStocLL->setText(alege->umReper);
        monedaLL->setText(alege->codValuta);
        monedaDBLCB->setKeyValue(alege->codValuta);
        idrepernirEB->setText(QString::number(alege->idReperNir));
        if (alege->lot.trimmed().isEmpty()) {
            lotEB->clear();
            idrepernirLotEB->clear();
        } else {
            lotEB->setText(alege->lot);
            idrepernirLotEB->setText(QString::number(alege->idReperNir));
        }
        dataExpirareEB->setText(alege->dataExpirare);
        if (alege->pret != 0) {
            platform::formatSettings().thousandSeparator = QLatin1Char('.');
            platform::formatSettings().decimalSeparator = QLatin1Char(',');
            const double pret = curs::convertesteLaCursulDinData(alege->pret, alege->codValuta, alege->codValuta,
                                                                 dataEB->text());
            pretIesireEB->setText(TutilityFM::formateazaValoare(pret, p->optiune3));
            pretTransferEB->setText(pretIesireEB->text());
        }
        if (alege->faraTva == 1) {
            faraTVAIesireRB->setChecked(true);
            faraTvaRB->setChecked(true);
        } else {
            cuTVAIesireRB->setChecked(true);
            cuTvaRB->setChecked(true);
        }
        tvaEB->setText(QString::number(alege->cotaTva, 'g', 15));
        codReperLL->show();
        codReperEB->show();
        stocEB->setText(QString::number(alege->stocDisponibil, 'g', 15));
    }
    afiseazaCodProdusCB->setVisible(!codReperEB->text().isEmpty());
    if (afiseazaCodProdusCB->isVisibleTo(this))
        afiseazaCodProdusCB->setChecked(utilityFM()->citesteSetare(8));
    idMetodaStocLL->setText(QString::number(alege->idMetodaStoc));
    afiseazaStocProdus();
    cantTransferEB->setFocus();
}

void TbonTransferFM::alegeLot()
{
    bonuri::alegeLot(lotEB, idreperEB, idGestEB, idrepernirLotEB, dataExpirareEB);
}

bool TbonTransferFM::valideazaPozitie()
{
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    copiazaSeparatori();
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
    if (stocEB->isVisibleTo(this) && stocActiv && !stocEB->text().trimmed().isEmpty()
        && u->textInNumar(stocEB->text()) < cantitate) {
        if (!faraValidareStocCB->isChecked()) {
            if (!intreabaBonTransferLinii(QStringLiteral("ATENTIE!\r\n\r\nCantitatea pe care doriti sa o transferati este mai mare decat "
                                         "STOCUL existent!Continuati sa adaugati produsul in bon ?"),
                          QStringLiteral("ATENTIONARE"), platform::ui::Icon::Warning)) {
                cantTransferEB->setFocus();
                return false;
            }
        }
        faraValidareStocCB->setChecked(true);
    }
    const QString moneda = monedaLL->text();
    const QString monedaIntrare =
        monedaQ->isActive() && monedaQ->locate(QStringLiteral("codvaluta"), monedaDBLCB->keyValue())
            ? monedaQ->field(QStringLiteral("codvaluta")).asString()
            : monedaDBLCB->keyValue();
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
    StocLaData stoc = StocLaData::principal();
    if (gestQ->isActive() && lotEB->text().trimmed().isEmpty()
        && stoc.verificaLotObligatoriu(idReper, gestDBLCB->keyValue())) {
        platform::ui::message(
            QStringLiteral("Pentru acest produs la gestiunea selectata trebuie completat lotul produsului."),
            QStringLiteral("Atentionare"));
        if (lotEB->isVisibleTo(this))
            lotEB->setFocus();
        return false;
    }
    const QString lot = lotEB->text().trimmed();
    if (lotEB->isVisibleTo(this) && !lot.isEmpty() && !idReper.isEmpty() && !idGestEB->text().trimmed().isEmpty()) {
        const double s = stoc.calculeazaStocLot(lot, idReper.toInt(), idGestEB->text().trimmed().toInt(),
                                                idrepernirLotEB->text().trimmed());
        const QString textStoc = TutilityFM::formateazaValoare(s, 2);
        const QString intrebare = bonuri::intrebareStocLot(lot, s, cantitate, textStoc);
        if (!intrebare.isEmpty() && !intreabaBonTransferLinii(intrebare, QStringLiteral("Atentionare"), platform::ui::Icon::Warning))
            return false;
    }
    if (!tvaEB->text().trimmed().isEmpty() && !u->esteCotaTvaValabila(tvaEB->text(), dataEB->text())) {
        if (!intreabaBonTransferLinii(bonuri::intrebareCotaTva(),
                      QStringLiteral("Atentionare"), platform::ui::Icon::Warning)) {
            tvaEB->setFocus();
            return false;
        }
    }
    return true;
}

void TbonTransferFM::adaugaBBClick()
{
    if (!valideazaPozitie())
        return;
    TutilityFM *u = utilityFM();
    const double v = u->textInNumar(tvaEB->text());
    const double k = 1 + v * 0.01;
    QStringList campuri;
    for (int i = 0; i < numarColoane - 1; ++i)
        campuri << QString();
    campuri[colCod] = codReperEB->text();
    campuri[colDenumire] = descrServEB->text();
    campuri[colCantitate] = cantTransferEB->text();
    campuri[colUm] = umStocLL->text();
    if (!pretIesireEB->text().trimmed().isEmpty()) {
        const double pret = u->textInNumar(pretIesireEB->text());
        if (cuTVAIesireRB->isChecked()) {
            campuri[colPretFaraTvaIesire] = fmt(pret / k);
            campuri[colPretCuTvaIesire] = fmt(pret);
        } else {
            campuri[colPretFaraTvaIesire] = fmt(pret);
            campuri[colPretCuTvaIesire] = fmt(pret * k);
        }
        campuri[colMonedaIesire] = monedaLL->text();
    }
    campuri[colFaraTvaIesire] = cuTVAIesireRB->isChecked() ? QStringLiteral("0") : QStringLiteral("1");
    const double pret = u->textInNumar(pretTransferEB->text());
    if (cuTvaRB->isChecked()) {
        campuri[colPretFaraTvaIntrare] = fmt(pret / k);
        campuri[colPretCuTvaIntrare] = pretTransferEB->text();
        campuri[colMonedaIntrare] = monedaDBLCB->currentText();
        campuri[colFaraTvaIntrare] = QStringLiteral("0");
    } else if (gestiuneCuCasaMarcatCB->isChecked()) {
        cuTvaRB->setChecked(true);
        pretTransferEB->setText(fmt2(pret * k));
        campuri[colPretFaraTvaIntrare] = fmt(u->textInNumar(pretTransferEB->text()) / k);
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
    campuri[colIdMetodaStoc] = idMetodaStocLL->text();
    campuri[colMetodaStoc] = metodaStocEB->text();
    campuri[colIdGestiune] = idGestEB->text();
    campuri[colIdRepernir] = idrepernirEB->text();
    const bool cuLot = lotEB->isVisibleTo(this) && !lotEB->text().trimmed().isEmpty();
    campuri[colLot] = cuLot ? lotEB->text().trimmed() : QString();
    campuri[colDataExpirare] = dataExpirareEB->isVisibleTo(this) && !dataExpirareEB->text().trimmed().isEmpty()
                                   ? dataExpirareEB->text().trimmed()
                                   : QString();
    campuri[colIdRepernirLot] =
        cuLot && !idrepernirLotEB->text().trimmed().isEmpty() ? idrepernirLotEB->text().trimmed() : QString();
    campuri[colFaraValidareStoc] = faraValidareStocCB->isChecked() || !faraValidareStocCB->isVisibleTo(this)
                                       ? QStringLiteral("1")
                                       : QStringLiteral("0");
    campuri[colActualizeazaPret] = actualizeazaPretInNomenclatorCB->isChecked() ? QStringLiteral("X") : QString();
    QTreeWidgetItem *item = ListView1->addItem(idreperEB->text(), campuri);
    const bool stocActiv = principalFM()->optiune2 != 0 || principalFM()->optiune106 != 0;
    if (stocActiv && campuri[colFaraValidareStoc] == QLatin1String("1"))
        for (int c = 0; c < numarColoane; ++c) {
            item->setBackground(c, QColor(0xFD, 0xDA, 0xD9)); // 14277885
            item->setForeground(c, Qt::red);
        }
    if (!campuri[colActualizeazaPret].isEmpty()) {
        QFont f = item->font(0);
        f.setItalic(true);
        for (int c = 0; c < numarColoane; ++c)
            item->setFont(c, f);
    }
    if (TtiparireTexte::citesteSetareCamp(28, QStringLiteral("valoarecurenta")) == numarLinii())
        u->salveazaListaInTemporara(QStringLiteral("bt"), ListView1);
    golesteCampuriPozitie();
}

void TbonTransferFM::golesteCampuriPozitie()
{
    for (QLineEdit *e : {idreperEB, idGestEB, idrepernirEB, stocEB, codReperEB, descrServEB, cantTransferEB,
                         pretTransferEB, pretIesireEB, tvaEB, lotEB, dataExpirareEB})
        e->clear();
    for (QLabel *l : {umLL, umStocLL, monedaLL, idMetodaStocLL})
        l->clear();
    for (QRadioButton *r : {cuTVAIesireRB, faraTVAIesireRB}) {
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
    }
    faraValidareStocCB->setChecked(false);
    a5CB->setChecked(utilityFM()->citesteSetare(10));
    utilityFM()->afiseazaPozitieInDocument(ListView1, pozTotalLL);
}

void TbonTransferFM::incarcaPozitieInCampuri(int linie)
{
    if (linie < 0 || linie >= numarLinii())
        return;
    idreperEB->setText(ListView1->text(linie, 0));
    codReperEB->setText(textLinie(linie, colCod));
    descrServEB->setText(textLinie(linie, colDenumire));
    cantTransferEB->setText(textLinie(linie, colCantitate));
    umStocLL->setText(textLinie(linie, colUm));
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
    idMetodaStocLL->setText(textLinie(linie, colIdMetodaStoc));
    metodaStocEB->setText(textLinie(linie, colMetodaStoc));
    idGestEB->setText(textLinie(linie, colIdGestiune));
    idrepernirEB->setText(textLinie(linie, colIdRepernir));
    lotEB->setText(textLinie(linie, colLot));
    dataExpirareEB->setText(textLinie(linie, colDataExpirare));
    idrepernirLotEB->setText(textLinie(linie, colIdRepernirLot));
    faraValidareStocCB->setChecked(textLinie(linie, colFaraValidareStoc) == QLatin1String("1"));
    actualizeazaPretInNomenclatorCB->setChecked(textLinie(linie, colActualizeazaPret) == QLatin1String("X"));
}

void TbonTransferFM::calculeazaPretIntrareCasaMarcat()
{
    TutilityFM *u = utilityFM();
    if (!gestiuneCuCasaMarcatCB->isChecked() || cuTvaRB->isChecked() || pretTransferEB->text().trimmed().isEmpty()
        || tvaEB->text().trimmed().isEmpty())
        return;
    const double v = u->textInNumar(tvaEB->text());
    if (v == 0)
        return;
    cuTvaRB->setChecked(true);
    pretTransferEB->setText(fmt2(u->textInNumar(pretTransferEB->text()) * (1 + v * 0.01)));
}

void TbonTransferFM::stergePozitiaSelectata()
{
    const int linie = ListView1->selectedRow();
    if (linie >= 0)
        ListView1->removeRow(linie);
    utilityFM()->afiseazaPozitieInDocument(ListView1, pozTotalLL);
}
