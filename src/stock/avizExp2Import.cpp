// What the delivery-note window looks up outside the note while it is
// composed: the tax item a product brings along, the quantity bonus of the
// client, the lines of a goods-received note, an EDI order file, the
// warehouse bindings of a series and the total stock of a product.
#include "stock/avizExp2.h"

#include "stock/avizExp2Interne.h"

#include "platform/db/query.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace avizexp2;

namespace {

// Fills the note from data kept outside it, mostly through the controls of the form. A tax item
// passes through the line editor and the normal add, so it replaces what the editor held, while
// the lines of a received note are written straight into ListView1. The bonus check only updates
// its own panel, and the order import hands the chosen file to a callback. Numbers are formatted
// with separators that the whole program shares, so separatoriFirma() has to run before values are
// written in the company's format.
const QString sqlTaxe = QStringLiteral(
    "SELECT rt.*, n.cod, dr.denreper_ro, g.den FROM reperetaxe AS rt "
    "LEFT JOIN nomenclator AS n ON rt.idrepertaxa = n.idreper "
    "LEFT JOIN denreper AS dr ON n.iddenreper = dr.iddenreper "
    "LEFT JOIN gestiune AS g ON rt.idgestiune = g.idgestiune "
    "WHERE rt.idreper = :pidreper AND rt.datastart <= :pdata AND (rt.datafinal >= :pdata OR rt.datafinal IS NULL) ");

// The digits after the decimal point of a stored value, as its text shows them
// (the whole length of the text when it has none).
int zecimaleText(const QString &text)
{
    const int punct = text.indexOf(QLatin1Char('.'));
    // Examples: "12.345" gives 6 - 2 - 1 = 3, and "19" gives 2.
    return punct < 0 ? text.size() : text.size() - punct - 1;
}

} // namespace

// ---------------------------------------------------------------- taxes

void TavizExp2FM::adaugaTaxeProdus()
{
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    const QString idReper = idreperEB->text().trimmed();
    // Without a product in the editor there is nothing to look up.
    if (idReper.isEmpty())
        return;
    const QString data = u->convertesteDataPentruSql(dataEB->text());
    platform::Query q(p->facturareDB);
    // The shared query ends with a space so that this condition can follow it. An empty end date
    // there means the tax is still valid.
    q.setSql(sqlTaxe + QStringLiteral("AND rt.idgestiune = :pidgestiune"));
    q.setParam(QStringLiteral("pidreper"), idReper.toInt());
    q.setParam(QStringLiteral("pdata"), data);
    // The open warehouse list has priority; the hidden id is used when the list is closed or
    // empty. This must be read before denGestQ is reopened for the tax item below.
    q.setParam(QStringLiteral("pidgestiune"),
               denGestQ->isActive() && !denGestQ->isEmpty() ? denGestQ->field(QStringLiteral("idgestiune")).asInteger()
                                                             : idGestEB->text().trimmed().toInt());
    q.open();
    // Anything but exactly one match, none as well as several, leads to a second search without
    // the warehouse. If that is not unique either, no tax line is added.
    if (q.recordCount() != 1) {
        q.close();
        q.setSql(sqlTaxe);
        q.setParam(QStringLiteral("pidreper"), idReper.toInt());
        q.setParam(QStringLiteral("pdata"), data);
        q.open();
    }
    if (q.recordCount() != 1)
        return;
    q.first();
    // Stays true until the nested adaugProdBBClick() has returned, so that code run by the add can
    // tell a tax line from a product line.
    adaugaLinieTaxa = true;
    // Saved before the editor is overwritten, because the tax quantity is calculated from the
    // product quantity.
    const QString cantitateProdus = cantEB->text();
    pozEB->clear();
    const int idTaxa = q.field(QStringLiteral("idrepertaxa")).asInteger();
    idreperEB->setText(QString::number(idTaxa));
    codReperEB->setText(q.field(QStringLiteral("cod")).asString());
    denEB->setText(q.field(QStringLiteral("denreper_ro")).asString());
    // Read back from the edit so that both hold the same text, even if the edit cut the name to
    // its maximum length.
    denumireProdusNomenclator = denEB->text();
    umLCB->setKeyValue(q.field(QStringLiteral("um")).asString());
    // Reopened for the tax item, so the combo offers the warehouses of the tax and no longer those
    // of the product.
    denGestQ->close();
    denGestQ->setParam(QStringLiteral("pidreper"), idTaxa);
    denGestQ->open();
    denGestDBLCB->setDataset(denGestQ, QStringLiteral("idgestiune"), QStringLiteral("den"));
    idGestEB->setText(q.field(QStringLiteral("idgestiune")).asExactText());
    denGestDBLCB->setKeyValue(idGestEB->text());
    denGestEB->setText(q.field(QStringLiteral("den")).asString());
    platform::formatSettings().thousandSeparator = QLatin1Char('.');
    platform::formatSettings().decimalSeparator = QLatin1Char(',');
    // A product quantity of 10 with a ratio of 0.5 gives a tax quantity of 5.
    const double cantitate = u->textInNumar(cantitateProdus) * q.field(QStringLiteral("raport")).asFloat();
    cantEB->setText(formatat(cantitate, p->optiune29));
    idrepernirEB->clear();
    // The tax value is without VAT when the tax item says so.
    (q.field(QStringLiteral("faratva")).asInteger() == 1 ? faraTvaRB : cuTvaRB)->setChecked(true);
    pretEB->setText(formatat(q.field(QStringLiteral("valoaretaxa")).asFloat(), p->optiune133));
    separatoriFirma();
    tvaEB->setText(u->formateazaNumarGeneral(q.field(QStringLiteral("cotatva")).asFloat()));
    lotEB->clear();
    idrepernirLotEB->clear();
    dataExpirareEB->clear();
    // The discount in the program's number format, as every coefficient of a line.
    const QString discount = u->formateazaNumarGeneral(q.field(QStringLiteral("discountprocent")).asFloat());
    // The add reports no result, so the line count before and after it shows whether a line was
    // added.
    const int inainte = numarLinii();
    adaugProdBBClick();
    // The discount belongs to the tax line just added, not to a line the add refused.
    if (numarLinii() > inainte) {
        const int ultima = numarLinii() - 1;
        seteazaTextLinie(ultima, colCoef, discount);
        seteazaTextLinie(ultima, colDescriereCoef, QStringLiteral("REDUCERE"));
        seteazaTextLinie(ultima, colTvaCoeficient, textLinie(ultima, colCotaTva));
        ListView1->setColumnWidth(colCoef + 1, 50);
        ListView1->setColumnWidth(colDescriereCoef + 1, 70);
        // The discount was written after the add, so the totals have to be calculated again to
        // include it.
        calculeazaTotalAviz();
    }
    adaugaLinieTaxa = false;
}

// ---------------------------------------------------------------- bonus

void TavizExp2FM::verificaBonusProdus()
{
    if (idFirma() <= 0)
        return;
    TutilityFM *u = utilityFM();
    double bonus = 0;
    double marja = 0;
    const QString idReper = idreperEB->text().trimmed();
    // The order of the conditions matters: the lookup runs only with a date and a product, and it
    // fills bonus and marja.
    const bool areBonus = !dataEB->text().trimmed().isEmpty() && !idReper.isEmpty()
                          && u->citesteBonusCantitate(dataEB->text(), idReper.toInt(), idFirma(), bonus, marja);
    bonusCB->setVisible(areBonus);
    bonusPanel->setVisible(areBonus);
    if (!areBonus) {
        for (QLineEdit *e : {cantitateAjunsaEB, marjaCantitateEB, bonusCantitateEB, bonusRecomandatEB})
            e->clear();
        return;
    }
    separatoriFirma();
    const double livrat = u->calculeazaCantitateFaraBonus(dataEB->text(), idReper.toInt(), idFirma());
    bonusCantitateEB->setText(u->formateazaNumarGeneral(bonus));
    marjaCantitateEB->setText(u->formateazaNumarGeneral(marja));
    cantitateAjunsaEB->setText(u->formateazaNumarGeneral(livrat));
    // Exactly at the limit the value stays navy; only a quantity above it turns red.
    cantitateAjunsaEB->setStyleSheet(livrat > marja ? QStringLiteral("color: red;") : QStringLiteral("color: navy;"));
    // Proportional and not rounded: 150 delivered, with 5 free per 100, recommends 7.5. A limit of
    // 0 gives 0 and avoids a division by zero.
    bonusRecomandatEB->setText(u->formateazaNumarGeneral(marja == 0 ? 0.0 : livrat * bonus / marja));
}

// Closes the panel only; the bonus check box and the calculated values stay as they are.
void TavizExp2FM::BitBtn3Click()
{
    bonusPanel->setVisible(false);
}

// Marks the product as a bonus by hand, without asking whether a bonus rule exists for the buyer.
void TavizExp2FM::ProdusBONUS1Click()
{
    bonusCB->setVisible(true);
    bonusCB->setChecked(true);
    bonusPanel->setVisible(true);
}

// ---------------------------------------------------------------- imports

bool TavizExp2FM::verificaMonedaAleasa()
{
    if (!monedaDBLCB->currentText().trimmed().isEmpty())
        return true;
    mesajAtentie(QStringLiteral("Atentie ! \n\nSelectati moneda in care se intocmeste avizul."),
                 QStringLiteral("Atentionare"), platform::ui::Icon::Warning);
    monedaDBLCB->setFocus();
    return false;
}

void TavizExp2FM::ImportaproduseleinAVIZdinNIR1Click()
{
    if (!verificaMonedaAleasa() || !alegeNirPentruImport)
        return;
    // Reset first, so that a note chosen in an earlier import is not taken again when the
    // selection ends without a choice.
    idNirImportat = 0;
    alegeNirPentruImport();
    importaProduseDinNir();
}

void TavizExp2FM::importaProduseDinNir()
{
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    // A number found here means that notes were already made from this document. Answering no
    // leaves before the list is cleared, so the current lines remain.
    if (idNirImportat > 0) {
        const QString numar = u->citesteNumarDocumentImportat(idNirImportat);
        if (!numar.isEmpty()) {
            QString generate;
            for (const QString &n : u->citesteNumereDocumenteGenerate(idNirImportat))
                generate += n + QLatin1Char(' ');
            if (!intrebare(QStringLiteral("La NIR-ul ") + numar + QStringLiteral(" s-a intocmit aviz ") + generate
                               + QStringLiteral(".\r\nGenerati mai multe avize la acelasi NIR?"),
                           QStringLiteral("ATENTIONARE"), platform::ui::Icon::Information)) {
                idNirImportat = 0;
                return;
            }
        }
    }
    platform::Query q(p->facturareDB);
    q.setSql(QStringLiteral("SELECT rn.*, n.cod AS codreper, d.nrdoc AS nrnir, g.den AS gestiune FROM reperenir AS rn "
                            "LEFT JOIN nomenclator AS n ON rn.idreper = n.idreper "
                            "LEFT JOIN doc AS d ON rn.iddoc = d.iddoc "
                            "LEFT JOIN gestiune AS g ON rn.idgestiune = g.idgestiune "
                            "WHERE rn.iddoc = :piddoc ORDER BY rn.poznir, rn.idrepernir"));
    q.setParam(QStringLiteral("piddoc"), idNirImportat);
    q.open();
    // The import replaces the lines already in the note and does not add to them.
    ListView1->clear();
    separatoriFirma();
    for (q.first(); !q.eof(); q.next()) {
        auto camp = [&q](const char *nume) { return q.field(QLatin1String(nume)); };
        const bool faraTva = camp("faratva").asInteger() == 1;
        const int i = adaugaLinieGoala();
        seteazaTextLinie(i, colDenumire, camp("denprodus").asString());
        seteazaTextLinie(i, colCod, camp("codreper").asString());
        seteazaTextLinie(i, colUm, camp("um").asString());
        seteazaTextLinie(i, colCantitate, formatat(camp("cantrecep").asFloat(), p->optiune133));
        seteazaTextLinie(i, colPretFaraTva, formatat(camp("pretftvarecep").asFloat(), p->optiune133));
        seteazaTextLinie(i, colValFaraTva, formatat(camp("totalftvarecep").asFloat(), p->optiune133));
        seteazaTextLinie(i, colDepozit, camp("gestiune").asString());
        seteazaTextLinie(i, colIdGest, camp("idgestiune").asExactText());
        // The price follows the VAT flag of the received line, and the flag is stored with it,
        // since the price alone does not say whether VAT is included.
        const QString pret = camp(faraTva ? "pretftvarecep" : "pretctvarecep").asExactText();
        seteazaTextLinie(i, colPret, formatat(pret.toDouble(), zecimaleText(pret)));
        seteazaTextLinie(i, colFaraTva, faraTva ? QStringLiteral("1") : QStringLiteral("0"));
        seteazaTextLinie(i, colIdReper, camp("idreper").asExactText());
        const QString cota = camp("cotatvarecep").asExactText();
        // A missing rate stays blank, because converting it would turn it into a rate of 0.
        seteazaTextLinie(i, colCotaTva, cota.isEmpty() ? QString() : formatat(cota.toDouble(), zecimaleText(cota)));
        seteazaTextLinie(i, colFaraValidareStoc, QStringLiteral("0"));
        seteazaTextLinie(i, colIdRepernir, camp("idrepernir").asExactText());
        seteazaTextLinie(i, colLot, camp("lot").asString());
        const QDate expirare = camp("dataexpirare").asDate();
        if (expirare.isValid())
            seteazaTextLinie(i, colDataExpirare, expirare.toString(QStringLiteral("dd.MM.yyyy")));
        seteazaTextLinie(i, colIdRepernirLot, camp("idrepernir").asExactText());
    }
}

void TavizExp2FM::ImportcomandaEDIXML1Click()
{
    if (!importaComandaEdiXml)
        return;
    TutilityFM *u = utilityFM();
    fisierComandaEdi.clear();
    const QString dosar = u->citesteValoareCamp(QStringLiteral("edisetari"), QStringLiteral("valoaresetareedi"),
                                                QStringLiteral("idsetareedi"), QStringLiteral("2"));
    // isVisibleTo() tests the combo's own state, even if the window is not on screen. A visible
    // combo with a warehouse chosen skips the question below.
    if (!denGestDBLCB->isVisibleTo(this) || denGestDBLCB->currentText().isEmpty()) {
        denGestQ->close();
        denGestQ->setSql(QStringLiteral("SELECT * FROM gestiune ORDER BY ordine, den"));
        denGestQ->open();
        denGestDBLCB->setDataset(denGestQ, QStringLiteral("idgestiune"), QStringLiteral("den"));
        if (!denGestQ->isEmpty())
            denGestDBLCB->setKeyValue(denGestQ->field(QStringLiteral("idgestiune")).asExactText());
        denGestEB->setText(denGestDBLCB->currentText());
        denGestDBLCB->setVisible(true);
        const QString gestiune = denGestDBLCB->currentText();
        // Answering no ends the command but leaves the full list open. The user picks a warehouse
        // and starts the import again, which then goes straight to the file dialog.
        if (!intrebare(QStringLiteral("Produsele vor fi scazute din gestiunea ") + gestiune
                           + QStringLiteral("\r\n\r\nContinuati cu gestiunea selectata ?")
                           + QStringLiteral("\r\n\r\nYES - produsele vor fi scazute din gestiunea ") + gestiune
                           + QStringLiteral("\r\n\r\nNO - selectez alta gestiune"),
                       QStringLiteral("ATENTIONARE"), platform::ui::Icon::Information))
            return;
    }
    const QString fisier = QFileDialog::getOpenFileName(this, QString(), dosar);
    // A cancelled dialog returns an empty name and nothing is imported.
    if (!fisier.isEmpty())
        importaComandaEdiXml(fisier, 0, -1);
}

// ---------------------------------------------------------------- series bindings, stock

void TavizExp2FM::StergecorelareSERIEAVIZGestiune1Click()
{
    try {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral("DELETE FROM seriedocgestiune WHERE idseriedoc = :pidseriedoc"));
        q.setParam(QStringLiteral("pidseriedoc"), serieDBLCB->keyValue().toInt());
        q.exec();
    } catch (const std::exception &) {
        // Returning here keeps the success message from following a failed delete.
        mesajAtentie(QStringLiteral("Eroare la stergere corelare!"), QStringLiteral("Atentionare"));
        return;
    }
    mesajAtentie(QStringLiteral("Stergere corelare executata cu SUCCES! Seria selectata nu mai are asociata nici o "
                                "gestiune."),
                 QStringLiteral("SUCCES"));
}

double TavizExp2FM::citesteStocTotalProdus(int idReper)
{
    platform::Query q(principalFM()->facturareDB);
    // Adds up the movements of all warehouses. The sum returns one row even for a product without
    // movements, and COALESCE turns its NULL into 0, so the field can be read without an empty
    // check.
    q.setSql(QStringLiteral("SELECT COALESCE(sum(cantitate), 0) AS stoc FROM miscare WHERE idreper = :pidreper"));
    q.setParam(QStringLiteral("pidreper"), idReper);
    q.open();
    return q.field(QStringLiteral("stoc")).asFloat();
}
