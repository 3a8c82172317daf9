// The quantity of the invoice window's line entry: a negative one may reverse
// a line of an invoice issued earlier to the same buyer, chosen in the storno
// picker; any other picks the product's quantity price break. Also the tax
// line a product brings along when it is added.
#include "invoicing/facturaServ.h"
#include "invoicing/campuriFactura.h"
#include "invoicing/listaFacturaStorno.h"

#include "admin/utilityCurs.h"
#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QDate>
#include <QLineEdit>
#include <QRadioButton>

// Tidies the typed quantity, then sends it one of two ways: below zero to the storno question,
// otherwise to the price break lookup. When the formatter returns nothing, the typed text stays as
// it was.
void TfacturaServFM::cantEBExit()
{
    const QString formatat = utilityFM()->formateazaNumar(cantEB->text(), principalFM()->optiune29);
    if (!formatat.isEmpty())
        cantEB->setText(formatat);
    const QString text = cantEB->text().trimmed();
    if (text.startsWith(QLatin1Char('-'))) {
        // A minus sign in front of zero is not a reversal, so nothing is asked. The return below
        // covers both cases, so text with a leading minus does not reach the price breaks.
        if (numarFaraSeparatorMii(text) < 0)
            propuneStorno();
        return;
    }
    aplicaPretCantitate();
}

// Replaces the price and the VAT choice with those of the matching quantity break. When no break
// applies, both stay as they were.
void TfacturaServFM::aplicaPretCantitate()
{
    const QString idReper = idreperEB->text().trimmed();
    if (idReper.isEmpty() || cantEB->text().trimmed().isEmpty())
        return;
    TutilityFM *u = utilityFM();
    // Without a current warehouse row the lookup uses -1, so it finds only breaks stored under
    // that id.
    int idGestiune = -1;
    if (denGestQ->isActive() && !denGestQ->isEmpty() && !denGestQ->eof()
        && denGestQ->field(QStringLiteral("idgestiune")).asInteger() > 0)
        idGestiune = denGestQ->field(QStringLiteral("idgestiune")).asInteger();
    platform::Query q(principalFM()->facturareDB);
    // The highest threshold not above the quantity wins. With breaks at 1, 10 and 50, a quantity
    // of 25 takes the one at 10, and 0.5 finds none.
    q.setSql(QStringLiteral("SELECT pret, codvaluta, faratva FROM preturirepercantitate WHERE idreper = :pidreper "
                            "AND idgestiune = :pidgestiune AND cantminima <= CAST(:pcantitate AS numeric) "
                            "ORDER BY cantminima DESC LIMIT 1"));
    q.setParam(QStringLiteral("pidreper"), idReper.toInt());
    q.setParam(QStringLiteral("pidgestiune"), idGestiune);
    q.setParam(QStringLiteral("pcantitate"), u->textInNumar(cantEB->text()));
    q.open();
    if (q.isEmpty())
        return;
    const double pret = q.field(QStringLiteral("pret")).asFloat();
    const QString valuta = q.field(QStringLiteral("codvaluta")).asString().trimmed();
    // A break priced in another currency is converted with the rate and date typed on this
    // invoice, so those should be filled in before the quantity is left.
    if (valuta.compare(monedaDBLCB->keyValue().trimmed(), Qt::CaseInsensitive) != 0)
        pretEB->setText(textNumarSimplu(curs::convertesteCuCursulDocumentului(
            pret, monedaDBLCB->keyValue(), valuta, cursSchimbEB->text(), dataEB->text())));
    else
        pretEB->setText(u->formateazaNumar(textNumarFix(pret, nrZecimalePret), nrZecimalePret));
    (q.field(QStringLiteral("faratva")).asInteger() != 0 ? faraTvaRB : cuTvaRB)->setChecked(true);
}

// Passes the product, warehouse and buyer to the picker, waits for it to close, then copies the
// chosen line into the entry fields. Declining the question, having no buyer or choosing nothing
// leaves the entry unchanged, with the negative quantity still in it.
void TfacturaServFM::propuneStorno()
{
    if (!platform::ui::questionYesNo(
            QStringLiteral("Pozitia pe care o preluati in documente este STORNO la o factura emisa anterior?"),
            QStringLiteral("ATENTIONARE")))
        return;
    TlistaFacturaStornoFM *s = listaFacturaStornoFM();
    // An empty product or warehouse field becomes 0 here.
    s->idReperCautat = idreperEB->text().trimmed().toInt();
    s->idGestiuneCautata = idGestEB->text().trimmed().toInt();
    if (!listaFirmeQ->isActive() || listaFirmeQ->isEmpty() || listaFirmeQ->eof()) {
        platform::ui::warning(QStringLiteral("Selectati firma beneficiar!"), QStringLiteral("ATENTIONARE"));
        DBGrid1->setFocus();
        return;
    }
    s->idFirmaCautata = listaFirmeQ->field(QStringLiteral("idfirma")).asInteger();
    s->beneficiarEB->setText(listaFirmeQ->field(QStringLiteral("denfirma")).asString());
    s->denprodusEB->setText(utilityFM()->citesteDenumireReperRo(idreperEB->text().trimmed()));
    platform::ui::showModal(s);
    // An id below 1 means no line was chosen, so none of the picker's other results may be read.
    if (s->idReperAvizAles < 1)
        return;
    (s->faraTvaAles == 1 ? faraTvaRB : cuTvaRB)->setChecked(true);
    pretEB->setText(TutilityFM::formateazaValoare(s->pretAles, nrZecimalePret));
    idrepernirLotEB->setText(s->idReperNirLotAles);
    lotEB->setText(s->lotAles);
    dataExpirareEB->setText(s->dataExpirareAleasa);
    umLCB->setKeyValue(s->umAleasa);
    idrepernirEB->setText(QString::number(s->idReperNirAles));
    const double cantitate = numarFaraSeparatorMii(cantEB->text());
    // No more can be reversed than is left on the chosen line. Typing -10 with 4 left gives -4,
    // while -3 stays. Both sides are negative, so "less than" here means a larger reversal.
    if (cantitate < -s->cantitateDeStornat) {
        const double ramas = -s->cantitateDeStornat;
        const int zecimale = principalFM()->optiune29;
        cantEB->setText(utilityFM()->formateazaNumar(textNumarFix(ramas, zecimale), zecimale));
    }
    // This id marks the entry as a reversal: textStornoLinie returns its text only when the field
    // holds 1 or more.
    idreperavizstornoEB->setText(QString::number(s->idReperAvizAles));
}

// Builds the note naming the reversed document and position. The details come from the picker, not
// from the entry, so it has to be called before the picker is used for another line.
QString TfacturaServFM::textStornoLinie() const
{
    if (idreperavizstornoEB->text().trimmed().toInt() < 1)
        return QString();
    const TlistaFacturaStornoFM *s = listaFacturaStornoFM();
    return QStringLiteral(" (Storno la ") + s->nrDocAles + QLatin1Char('/') + s->dataDocAles
           + QStringLiteral(" poz. ") + QString::number(s->pozitieAleasa) + QLatin1Char(')');
}

// Reuses the line entry to add the tax as a line of its own, overwriting the product's fields. It
// must therefore run while the entry still holds the product and its quantity, and the product's
// own data is gone from the entry afterwards.
void TfacturaServFM::adaugaTaxaProdus()
{
    const QString idReper = idreperEB->text().trimmed();
    if (idReper.isEmpty())
        return;
    TutilityFM *u = utilityFM();
    const QDate data = QDate::fromString(dataEB->text().trimmed(), QStringLiteral("dd.MM.yyyy"));
    // Read now because denGestQ is reopened further down for the tax product. 0 stands for no
    // current warehouse.
    const int gestiuneLista = denGestQ->isActive() && !denGestQ->isEmpty() && !denGestQ->eof()
                                  ? denGestQ->field(QStringLiteral("idgestiune")).asInteger()
                                  : 0;
    platform::Query q(principalFM()->facturareDB);
    // Finds the taxes in force on the invoice date; an empty datafinal means no end. The warehouse
    // parameter is set only when the SQL contains it.
    auto citeste = [&](bool cuGestiune) {
        q.close();
        q.setSql(QStringLiteral("SELECT rt.*, n.cod, d.denreper_ro, g.den FROM reperetaxe rt "
                                "LEFT JOIN nomenclator n ON n.idreper = rt.idrepertaxa "
                                "LEFT JOIN denreper d ON d.iddenreper = n.iddenreper "
                                "LEFT JOIN gestiune g ON g.idgestiune = rt.idgestiune "
                                "WHERE rt.idreper = :pidreper AND rt.datastart <= :pdata "
                                "AND (rt.datafinal >= :pdata OR rt.datafinal IS NULL)")
                 + (cuGestiune ? QStringLiteral(" AND rt.idgestiune = :pidgestiune") : QString()));
        q.setParam(QStringLiteral("pidreper"), idReper.toInt());
        q.setParam(QStringLiteral("pdata"), data);
        if (cuGestiune)
            q.setParam(QStringLiteral("pidgestiune"), gestiuneLista);
        q.open();
    };
    // The current warehouse is tried first, then all of them, and exactly one row is required. If
    // the warehouse is 3 and the only tax row is for 1, that row is used; with rows for both 1 and
    // 2 the choice is ambiguous and no tax is added.
    citeste(true);
    if (q.recordCount() != 1)
        citeste(false);
    if (q.recordCount() != 1)
        return;
    q.first();
    seAdaugaLinieTaxa = true;
    idreperEB->setText(q.field(QStringLiteral("idrepertaxa")).asExactText());
    codReperEB->setText(q.field(QStringLiteral("cod")).asString());
    descrServEB->setText(q.field(QStringLiteral("denreper_ro")).asString());
    denumireProdusIncarcat = descrServEB->text();
    umLCB->setKeyValue(q.field(QStringLiteral("um")).asString());
    // The warehouse list still belongs to the product, so it is reloaded for the tax item before
    // the tax row's warehouse is selected in it.
    denGestQ->close();
    denGestQ->setParam(QStringLiteral("pidreper"), q.field(QStringLiteral("idrepertaxa")).asInteger());
    denGestQ->setParam(QStringLiteral("pdata"), data);
    denGestQ->open();
    denGestDBLCB->setDataset(denGestQ, QStringLiteral("idgestiune"), QStringLiteral("den"));
    idGestEB->setText(q.field(QStringLiteral("idgestiune")).asExactText());
    denGestDBLCB->setKeyValue(idGestEB->text());
    denGestEB->setText(q.field(QStringLiteral("den")).asString());
    // These settings are shared rather than local to this method, and they keep these values after
    // it returns.
    platform::formatSettings().thousandSeparator = QLatin1Char('.');
    platform::formatSettings().decimalSeparator = QLatin1Char(',');
    // The tax quantity follows the product's: 10 pieces with a raport of 0.5 give 5, and a
    // negative quantity gives a negative tax line.
    const double cantitate = u->textInNumar(cantEB->text()) * q.field(QStringLiteral("raport")).asFloat();
    cantEB->setText(textNumarFix(cantitate, principalFM()->optiune29));
    // These still hold the product's values, which must not be carried onto the tax line. The lot
    // fields are emptied below for the same reason.
    for (QLineEdit *e : {idaccizaEB, idrepernirEB, valaccizaEB})
        e->clear();
    (q.field(QStringLiteral("faratva")).asInteger() == 1 ? faraTvaRB : cuTvaRB)->setChecked(true);
    pretEB->setText(textNumarFix(q.field(QStringLiteral("valoaretaxa")).asFloat(), nrZecimalePret));
    tvaEB->setText(textNumarSimplu(q.field(QStringLiteral("cotatva")).asFloat()));
    for (QLineEdit *e : {lotEB, idrepernirLotEB, dataExpirareEB})
        e->clear();
    const QString discount = textNumarSimplu(q.field(QStringLiteral("discountprocent")).asFloat());
    // adaugaBBClick is not asked for a result, so the line count tells whether it added anything.
    // Without exactly one more line, the last row would belong to something else and must not
    // receive the discount.
    const int inainte = numarLinii();
    // Filling the entry runs its own handlers, which may clear the mark.
    seAdaugaLinieTaxa = true;
    adaugaBBClick();
    if (numarLinii() != inainte + 1)
        return;
    const int linie = numarLinii() - 1;
    // The discount goes straight into the new row, taken to be the last one, and uses the same VAT
    // rate as the line itself.
    seteazaTextLinie(linie, colProcentCoef, discount);
    seteazaTextLinie(linie, colDescriereCoef, QStringLiteral("REDUCERE"));
    seteazaTextLinie(linie, colTvaCoeficient, textLinie(linie, colCotaTva));
    ListView2->setColumnWidth(colProcentCoef + 1, 50);
    ListView2->setColumnWidth(colDescriereCoef + 1, 70);
    // The discount was written after the line was added, so the totals are shown again.
    afiseazaTotaluri();
}
