// Product look-ups of the delivery-note line entry (by code or scale bar
// code, by name, from one catalogue row), the keys and exits of the name,
// code, unit and VAT boxes, the warehouse of the line, and the price sources:
// another currency, earlier sales to the client, receipt and quantity
// prices, and the last delivery price put on every line.
#include "stock/avizExp2.h"

#include "stock/avizExp2Interne.h"

#include "admin/cursValutar.h"
#include "admin/utilityCurs.h"
#include "catalog/alegeMaterial.h"
#include "catalog/cautareProdus.h"
#include "catalog/prelUM.h"
#include "catalog/reguliPret.h"
#include "invoicing/convertestePret.h"
#include "invoicing/facturaServFerestre.h"
#include "platform/db/query.h"
#include "platform/ui/eventfilter.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QDate>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace avizexp2;

namespace {

// Accepts only the dd.MM.yyyy form, after trimming. Any other text gives an invalid QDate, which
// the callers pass on to stocLaData without a test of their own.
QDate dataAviz(const QLineEdit *dataEB)
{
    return QDate::fromString(dataEB->text().trimmed(), QStringLiteral("dd.MM.yyyy"));
}

// These settings are shared with the rest of the program and nothing here puts the former values
// back. Code that needs the user's own separators has to set them again before it reads or writes
// numbers, as colecteazaDateAviz does.
void separatoriPunctVirgula()
{
    platform::formatSettings().thousandSeparator = QLatin1Char('.');
    platform::formatSettings().decimalSeparator = QLatin1Char(',');
}

// Prices in "." and "," with the given decimals (the separators stay so).
QString textPret(double pret, int zecimale)
{
    separatoriPunctVirgula();
    return formateazaCantitate(utilityFM()->rotunjesteValoare(pret, zecimale), zecimale);
}

} // namespace

// Reloads the list of warehouses for the product in idreperEB and selects again the warehouse that
// idGestEB held. The caller must therefore have written both boxes first.
void TavizExp2FM::redeschideGestiuniProdus()
{
    bool citit = false;
    const int idReper = idreperEB->text().trimmed().toInt(&citit);
    // An empty or non-numeric product id, as on a free-text line, leaves the list as it was.
    if (!citit)
        return;
    // Copied before the query is closed, because denGestDSDataChange overwrites idGestEB with the
    // key of the list.
    const QString idGestiune = idGestEB->text().trimmed();
    denGestQ->close();
    denGestQ->setParam(QStringLiteral("pidreper"), idReper);
    denGestQ->open();
    denGestDBLCB->setDataset(denGestQ, QStringLiteral("idgestiune"), QStringLiteral("den"));
    if (!idGestiune.isEmpty()) {
        denGestDBLCB->setKeyValue(idGestiune);
        // Setting the key selects the entry in the list; locate moves the query to the same
        // warehouse. cautaProdusDupaDenumire reads the warehouse from the query's current row, so
        // the two have to agree.
        denGestQ->locate(QStringLiteral("idgestiune"), idGestiune.toInt());
    }
}

// ---------------------------------------------------------------- by code

bool TavizExp2FM::cautaProdusDupaCod()
{
    // Returns true when one product row filled the line, and also when the choice was handed to
    // the picking window. False means that no product was found and the line was not filled.
    TutilityFM *u = utilityFM();
    const QString cod = codReperEB->text().trimmed();
    if (cod.isEmpty())
        return false;
    // The code is counted exactly as typed first, so a product whose own code is long is found
    // before the text is tried as a scale code.
    int numar = cautareprodus::numaraProduseCuCod(cod);
    // Prefix and quantity take eight characters, so at least nine are needed to leave a product
    // code. For example 2100123015000 splits into prefix 21, code 00123 and digits 015000, which
    // become the quantity 01,5000.
    if (numar == 0 && u->citesteSetare(53) && cod.size() > 8) {
        // A scale bar code: two characters of prefix, the product code, then
        // the quantity in the last six digits (two whole, four decimals).
        const QString codProdus = cod.mid(2, cod.size() - 8);
        numar = cautareprodus::numaraProduseCuCod(codProdus);
        if (numar > 0) {
            // The boxes change only once the shortened code is known to exist. Otherwise the typed
            // code and the quantity stay as they were.
            const QString sase = cod.right(6);
            cantEB->setText(sase.left(2) + QLatin1Char(',') + sase.mid(2));
            codReperEB->setText(codProdus);
        }
    }
    platform::Query q(principalFM()->facturareDB);
    // Reads the box and not cod, since the scale branch may have replaced the box's text with the
    // shorter product code.
    if (numar > 0)
        cautareprodus::deschideDupaCod(q, codReperEB->text(), u->convertesteDataPentruSql(dataEB->text()));
    // With a count of 0 the query was never opened, so the count has to be tested before
    // q.isEmpty(). A code that is counted but gives no row for the date of the note ends here too.
    if (numar == 0 || q.isEmpty()) {
        if (principalFM()->optiune45 != 0)
            denEB->clear();
        denGestDBLCB->setVisible(false);
        return false;
    }
    denGestDBLCB->setVisible(true);
    if (q.recordCount() >= 2) {
        // The product is kept in several warehouses: the operator picks the row.
        TalegeMaterialFM *alege = alegeMaterialFM();
        alege->codRB->setChecked(true);
        alege->denmatEB->setText(codReperEB->text());
        // While the note has no lines the window is opened as if by its button. Once it has lines,
        // the warehouse selected in the list is handed over first; an empty key becomes 0.
        if (ListView3->itemCount() == 0) {
            alegeMaterBBClick();
            return true;
        }
        alege->idGestiuneInitiala = denGestDBLCB->keyValue().toInt();
        alegeProdus();
        cantEB->setFocus();
        return true;
    }
    const int idGestiune = q.field(QStringLiteral("idgestiune")).asInteger();
    idGestEB->setText(QString::number(idGestiune));
    denGestDBLCB->setKeyValue(idGestEB->text());
    // Only the exact text "1" means a price without VAT; any other value, empty included, selects
    // the price with VAT.
    const QString faraTva = q.field(QStringLiteral("faratva")).asExactText();
    (faraTva == QLatin1String("1") ? faraTvaRB : cuTvaRB)->setChecked(true);
    tvaEB->setText(q.field(QStringLiteral("cotatva")).asString());
    completeazaCampuriProdus(q.field(QStringLiteral("idreper")).asExactText(), q.field(QStringLiteral("cod")).asString(),
                             q.field(QStringLiteral("denreper_ro")).asString(), q.field(QStringLiteral("um")).asString(),
                             q.field(QStringLiteral("pret")).asFloat(), q.field(QStringLiteral("codvaluta")).asString(),
                             faraTva, q.field(QStringLiteral("idcotatva")).asInteger(), idGestiune);
    denEB->setText(q.field(QStringLiteral("denreper_ro")).asString());
    // Has to follow completeazaCampuriProdus, which fills the product box and the warehouse list
    // that the stock is computed from.
    stocEB->setText(u->formateazaNumarGeneral(
        u->stocLaData(idreperEB->text().toInt(), denGestDBLCB->keyValue().toInt(), dataAviz(dataEB))));
    return true;
}

// Fills the line from one catalogue row and turns the price into the currency of the note. The
// look-ups by code and by name both end here when exactly one row is left.
void TavizExp2FM::completeazaCampuriProdus(const QString &idReper, const QString &cod, const QString &denumire,
                                           const QString &um, double pret, const QString &codValuta,
                                           const QString &faraTva, int idCotaTva, int idGestiune)
{
    // The product and warehouse ids go in before redeschideGestiuniProdus, which reads them from
    // these boxes.
    idreperEB->setText(idReper);
    idGestEB->setText(QString::number(idGestiune));
    redeschideGestiuniProdus();
    // Set here as well because redeschideGestiuniProdus returns early, without selecting anything,
    // when the product id is not a number.
    denGestDBLCB->setKeyValue(QString::number(idGestiune));
    codReperEB->setText(cod.trimmed());
    denEB->setText(denumire);
    // Remembered so that denEBExit can tell a catalogue name from one the operator has changed. It
    // must be set together with denEB, or the next exit would clear the product from the line.
    denumireProdusNomenclator = denumire;
    umLCB->setKeyValue(um);
    cantEB->setFocus();
    // A catalogue price of 0 skips the conversion, and pretEB keeps whatever it held.
    if (pret != 0) {
        const QString moneda = monedaQ->isActive() && !monedaQ->isEmpty()
                                   ? monedaQ->field(QStringLiteral("codvaluta")).asString().trimmed()
                                   : monedaDBLCB->keyValue().trimmed();
        // A price in a foreign currency goes only into a note in RON.
        const bool alteValute = codValuta.trimmed().compare(moneda, Qt::CaseInsensitive) != 0
                                && moneda.compare(QStringLiteral("RON"), Qt::CaseInsensitive) != 0;
        // A price of 10 EUR is passed as 10 for a note in EUR or RON, but as 0.0 for a note in
        // USD.
        const double convertit = curs::convertesteLaCursulDinData(alteValute ? 0.0 : pret, monedaDBLCB->keyValue(),
                                                                  codValuta.trimmed(), dataEB->text());
        // A result of 0 means there is no usable price: pretEB is left alone and the exchange-rate
        // window opens. The conversion is not repeated after that window closes.
        if (convertit != 0)
            pretEB->setText(textPret(convertit, principalFM()->optiune133));
        else
            platform::ui::showModal(cursValutarFM());
    }
    (faraTva == QLatin1String("1") ? faraTvaRB : cuTvaRB)->setChecked(true);
    // The rate shown comes from the cotatva table by its id; an id without a row empties the box.
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("select * from cotatva where idcotatva=:pidcotatva"));
    q.setParam(QStringLiteral("pidcotatva"), idCotaTva);
    q.open();
    tvaEB->setText(q.isEmpty() ? QString() : q.field(QStringLiteral("cotatva")).asString());
}

void TavizExp2FM::codReperEBExit()
{
    TprincipalFM *p = principalFM();
    codReperEB->setText(codReperEB->text().trimmed());
    // The default of 1 is written before the look-up, so that the quantity read from a scale bar
    // code can still replace it. A quantity already typed is kept.
    if (cantEB->text().trimmed().isEmpty() && p->optiune45 != 0 && nuCompletaAutomatCantitateaCB->isVisibleTo(this)
        && !nuCompletaAutomatCantitateaCB->isChecked())
        cantEB->setText(QStringLiteral("1"));
    if (!cautaProdusDupaCod())
        return;
    // The look-up may have gone through the picking window, so the list is reloaded for whichever
    // product the line holds now.
    redeschideGestiuniProdus();
    idrepernirEB->setText(QStringLiteral("0"));
    if (codReperEB->text().isEmpty() || p->optiune45 == 0)
        return;
    // With the automatic quantity in use the add handler runs at once, with no stop in the
    // quantity box. Otherwise the operator is taken there to type it.
    if (!nuCompletaAutomatCantitateaCB->isVisibleTo(this) || nuCompletaAutomatCantitateaCB->isChecked())
        cantEB->setFocus();
    else
        adaugProdBBClick();
}

// Moves the focus and may fill in the default quantity, but does no look-up of its own; that is
// the work of codReperEBExit.
void TavizExp2FM::codReperEBKeyUp()
{
    if (principalFM()->optiune45 == 0) {
        cantEB->setFocus();
        return;
    }
    if (!nuCompletaAutomatCantitateaCB->isVisibleTo(this) || nuCompletaAutomatCantitateaCB->isChecked()) {
        // An empty code keeps the focus where it is.
        if (!codReperEB->text().trimmed().isEmpty())
            cantEB->setFocus();
        return;
    }
    if (cantEB->text().trimmed().isEmpty())
        cantEB->setText(QStringLiteral("1"));
    adaugProdBB->setFocus();
}

// ---------------------------------------------------------------- by name

void TavizExp2FM::cautaProdusDupaDenumire()
{
    // Nothing is searched for a blank name or while completeazaAutomatDenumireaCB is not ticked,
    // so the operator can write free text.
    if (denEB->text().trimmed().isEmpty() || !completeazaAutomatDenumireaCB->isChecked())
        return;
    TutilityFM *u = utilityFM();
    // The typed text goes between two percent signs, as in %lapte%, to match it anywhere in a
    // name.
    const QString tipar = QLatin1Char('%') + denEB->text() + QLatin1Char('%');
    platform::Query q(principalFM()->facturareDB);
    cautareprodus::deschideDupaDenumire(q, tipar);
    // When the results include the warehouse now selected, the search is repeated for that
    // warehouse alone; otherwise the full results stay. A product kept in warehouses 3 and 5, with
    // 3 selected, is thus cut from two rows to one and fills the line without a question.
    if (denGestQ->isActive() && !denGestQ->isEmpty() && !denGestDBLCB->currentText().isEmpty()) {
        const int idGestiune = denGestQ->field(QStringLiteral("idgestiune")).asInteger();
        if (q.locate(QStringLiteral("idgestiune"), idGestiune))
            cautareprodus::deschideDupaDenumire(q, tipar, idGestiune);
    }
    if (q.recordCount() == 1) {
        q.first();
        denGestDBLCB->setVisible(true);
        const int idGestiune = q.field(QStringLiteral("idgestiune")).asInteger();
        idGestEB->setText(q.field(QStringLiteral("idgestiune")).asExactText());
        denGestDBLCB->setKeyValue(idGestEB->text());
        const QString faraTva = q.field(QStringLiteral("faratva")).asExactText();
        (faraTva == QLatin1String("1") ? faraTvaRB : cuTvaRB)->setChecked(true);
        tvaEB->setText(q.field(QStringLiteral("cotatva")).asString());
        completeazaCampuriProdus(q.field(QStringLiteral("idreper")).asExactText(),
                                 q.field(QStringLiteral("cod")).asString(),
                                 q.field(QStringLiteral("denreper_ro")).asString(),
                                 q.field(QStringLiteral("um")).asString(), q.field(QStringLiteral("pret")).asFloat(),
                                 q.field(QStringLiteral("codvaluta")).asString(), faraTva,
                                 q.field(QStringLiteral("idcotatva")).asInteger(), idGestiune);
        denEB->setText(q.field(QStringLiteral("denreper_ro")).asString());
        // Computed last, from the product and warehouse that completeazaCampuriProdus has just put
        // in the boxes.
        stocEB->setText(u->formateazaNumarGeneral(
            u->stocLaData(idreperEB->text().toInt(), denGestDBLCB->keyValue().toInt(), dataAviz(dataEB))));
    } else if (q.recordCount() > 1) {
        // Several matches go to the picking window with the typed name as its search text. With no
        // match at all neither branch runs, and denEBExit decides what becomes of the line.
        denGestDBLCB->setVisible(true);
        TalegeMaterialFM *alege = alegeMaterialFM();
        alege->denRB->setChecked(true);
        alege->denmatEB->setText(denEB->text());
        alegeMaterBBClick();
    }
}

// Runs the whole exit step again for a name already typed. Unticking skips the search, but the
// comparison with the catalogue name still takes place.
void TavizExp2FM::completeazaAutomatDenumireaCBClick()
{
    if (!denEB->text().trimmed().isEmpty())
        denEBExit();
}

void TavizExp2FM::denEBEnter()
{
    // A fresh visit to the box starts with the flag down, so a request to skip the exit never
    // outlives the visit it was made in.
    ignoraIesireDenumire = false;
    QPalette paleta = denEB->palette();
    paleta.setColor(QPalette::Base, utilityFM()->alegeCuloareFundal(true));
    denEB->setPalette(paleta);
}

void TavizExp2FM::denEBExit()
{
    QPalette paleta = denEB->palette();
    paleta.setColor(QPalette::Base, utilityFM()->alegeCuloareFundal(false));
    denEB->setPalette(paleta);
    // denEBKeyDown raises the flag before it opens the picking window. The exit that follows must
    // neither search nor clear the line, and the flag serves for that one exit.
    if (ignoraIesireDenumire) {
        ignoraIesireDenumire = false;
        return;
    }
    // The search comes before the comparison because a single match replaces both the text and the
    // remembered catalogue name, which makes them equal.
    cautaProdusDupaDenumire();
    // If "Lapte 1l" is changed to "Lapte 1l bio" and no product matches, the code, ids, warehouse
    // and stock are cleared, while quantity, unit, price and VAT stay.
    if (denEB->text().trimmed() == denumireProdusNomenclator.trimmed())
        return;
    // The name is no longer the catalogue's: the line becomes free text.
    for (QLineEdit *e : {codReperEB, idGestEB, idreperEB, denGestEB, pozEB, stocEB})
        e->clear();
    denGestDBLCB->setCurrentIndex(-1);
    adaugProdBB->setText(QStringLiteral("Adauga"));
}

void TavizExp2FM::denEBKeyPress(QChar &tasta)
{
    // 13 is the Enter key. Emptying tasta, which is passed by reference, withdraws the character
    // from the caller.
    if (tasta == QChar(13)) {
        tasta = QChar();
        cantEB->setFocus();
    } else if (tasta == QChar(6)) { // Ctrl+F
        tasta = QChar();
        alegeMaterialFM()->denmatEB->clear();
        alegeMaterBBClick();
    }
}

void TavizExp2FM::denEBKeyDown()
{
    // Must be raised before the window opens, since the name box can lose the focus at that
    // moment.
    ignoraIesireDenumire = true;
    TalegeMaterialFM *alege = alegeMaterialFM();
    alege->denRB->setChecked(true);
    alege->denmatEB->setText(denEB->text());
    alegeMaterBBClick();
}

void TavizExp2FM::denEBDblClick()
{
    golesteCampuriLinie();
}

// ---------------------------------------------------------------- unit, VAT, warehouse

void TavizExp2FM::umLCBKeyPress(QChar &tasta)
{
    if (tasta == QChar(13)) {
        tasta = QChar();
        pretEB->setFocus();
    }
}

void TavizExp2FM::umLCBEnter()
{
    utilityFM()->afiseazaMeniuContextual(umPM, umLCB);
}

void TavizExp2FM::cantEBEnter()
{
    utilityFM()->afiseazaMeniuContextual(cantPM, cantEB);
    reguliPret::aplicaSeparatori();
}

void TavizExp2FM::pretEBEnter()
{
    reguliPret::aplicaSeparatori();
}

void TavizExp2FM::tvaEBEnter()
{
    reguliPret::aplicaSeparatori();
}

void TavizExp2FM::tvaEBKeyPress(QChar &tasta)
{
    // Enter passes through untouched. Of the rest, digits, Backspace (8) and the comma are let in,
    // and a point is turned into a comma first.
    if (tasta == QChar(13))
        return;
    if (tasta == QLatin1Char('.'))
        tasta = QLatin1Char(',');
    if (tasta.isDigit() || tasta == QChar(8) || tasta == QLatin1Char(','))
        return;
    tasta = QChar();
    mesajAtentie(QStringLiteral("TVA-ul accepta numai CIFRE !"), QStringLiteral("Mesaj atentionare"));
}

void TavizExp2FM::Adaugaunitatedemasura1Click()
{
    TumFM *um = umFM();
    platform::ui::showModal(um);
    // The query and the list are reloaded before the key is set, so that a unit added in the
    // window is already among the entries.
    umQ->close();
    umQ->open();
    umLCB->reload();
    umLCB->setKeyValue(um->umSelectata);
}

// Brings the warehouse id, its name and the stock into line with the selected warehouse. An
// exception part way is swallowed, so the boxes may then be only partly updated.
void TavizExp2FM::denGestDSDataChange()
{
    try {
        idGestEB->setText(denGestDBLCB->keyValue());
        // With the list hidden only the id is carried over; the name is cleared and the stock box
        // is not touched.
        if (!denGestDBLCB->isVisibleTo(this)) {
            denGestEB->clear();
            return;
        }
        TutilityFM *u = utilityFM();
        stocEB->setText(idreperEB->text().trimmed().isEmpty()
                            ? QStringLiteral("0")
                            : u->formateazaNumarGeneral(u->stocLaData(idreperEB->text().trimmed().toInt(),
                                                                      denGestDBLCB->keyValue().toInt(),
                                                                      dataAviz(dataEB))));
        if (denGestQ->isActive() && denGestQ->locate(QStringLiteral("idgestiune"), denGestDBLCB->keyValue().toInt()))
            denGestEB->setText(denGestQ->field(QStringLiteral("den")).asString());
    } catch (const std::exception &) {
        // The fields stay as far as they got.
    }
}

void TavizExp2FM::denGestDBLCBCloseUp()
{
    denGestDSDataChange();
}

// ---------------------------------------------------------------- price sources

void TavizExp2FM::Convertestepretdinaltamoneda1Click()
{
    TconvertestePretFM *conversie = convertestePretFM();
    platform::ui::showModal(conversie);
    // A blank result means there is no converted price to take, so the price already in the line
    // stays.
    if (conversie->pretEchivalentEB->text().trimmed().isEmpty())
        return;
    pretEB->setText(conversie->pretEchivalentEB->text());
    pretEB->setFocus();
}

void TavizExp2FM::Selecteazapretdinlivrarileanterioare1Click()
{
    // The window is reached through a callable that may be unset; the command then does nothing.
    auto &lista = facturaserv::ferestreExterne().listaPreturiVanzare;
    if (!lista)
        return;
    // Besides the product and the client, the list receives the first cell of the note's first
    // line, or an empty string while the note has no lines.
    const facturaserv::PretAnteriorAles ales = lista(
        denEB->text(), idreperEB->text().trimmed().toInt(), ListView3->itemCount() > 0 ? ListView3->text(0, 0) : QString(),
        idFirma());
    (ales.faraTva ? faraTvaRB : cuTvaRB)->setChecked(true);
    pretEB->setText(formatat(ales.pret, principalFM()->optiune133));
}

void TavizExp2FM::Afiseazaultimelepreturideintraredelafurnizoripentruprodusulselectat1Click()
{
    if (auto &lista = facturaserv::ferestreExterne().listaPreturiIntrare)
        lista(denEB->text(), idreperEB->text().trimmed().toInt());
}

void TavizExp2FM::AfiseazaPreturiDiscount2Click()
{
    if (auto &preturi = facturaserv::ferestreExterne().preturiDiscountCantitate)
        preturi(denEB->text());
}

void TavizExp2FM::Preiaautomatlaproduseultmulpretdelivrarelafirmaspecificata1Click()
{
    TprincipalFM *p = principalFM();
    if (textFirma(colFirmaId).trimmed().isEmpty()) {
        mesajAtentie(QStringLiteral("Selectati firma pentru care doriti sa faceti avizul!"), QStringLiteral("Atentionare"),
                     platform::ui::Icon::Warning);
        alegeFirmaBB->setFocus();
        return;
    }
    // Sets the separators before the loop, which both reads numbers from the list and writes them
    // back as text.
    separatoriFirma();
    platform::Query q(p->facturareDB);
    // Takes the latest delivery of the product to the client: newest document date first, then the
    // highest ids to settle equal dates. The condition on d.idfirma also drops rows without a
    // document, so the LEFT JOIN behaves like an inner one.
    q.setSql(QStringLiteral("SELECT ra.* FROM repereaviz AS ra LEFT JOIN doc AS d ON ra.iddoc = d.iddoc "
                            "WHERE ra.idreper = :pidreper AND d.idfirma = :pidfirma "
                            "ORDER BY d.datadoc DESC, d.iddoc DESC, ra.idreperaviz DESC LIMIT 1"));
    for (int i = 0; i < numarLinii(); ++i) {
        const QString idReper = textLinie(i, colIdReper).trimmed();
        // A free-text line has no sales history to search, so its price and value become 0 and its
        // VAT choice stays.
        if (idReper.isEmpty()) {
            seteazaTextLinie(i, colPret, QStringLiteral("0"));
            seteazaTextLinie(i, colPretFaraTva, QStringLiteral("0"));
            seteazaTextLinie(i, colValFaraTva, QStringLiteral("0"));
            continue;
        }
        q.close();
        q.setParam(QStringLiteral("pidreper"), idReper.toInt());
        q.setParam(QStringLiteral("pidfirma"), idFirma());
        q.open();
        const QString faraTva = q.isEmpty() ? QString() : q.field(QStringLiteral("faratva")).asExactText();
        const double pret = q.isEmpty() ? 0.0 : q.field(QStringLiteral("pretfaratva")).asFloat();
        const double cantitate = numar(textLinie(i, colCantitate));
        const double cota = numar(textLinie(i, colCotaTva));
        seteazaTextLinie(i, colFaraTva, faraTva);
        // A product never delivered to this client gets an empty price, while its net price and
        // value are written as 0.
        seteazaTextLinie(i, colPret, q.isEmpty() ? QString() : formatat(pret, p->optiune133));
        if (faraTva == QLatin1String("1") || q.isEmpty()) {
            seteazaTextLinie(i, colPretFaraTva, formatat(pret, p->optiune133));
            seteazaTextLinie(i, colValFaraTva, formatat(pret * cantitate, 2));
        } else {
            // The price includes VAT here, so it is divided by the rate: 119 at 19% gives 119 /
            // 1.19 = 100 net, and for a quantity of 2 the value is 200.
            seteazaTextLinie(i, colPretFaraTva, formatat(pret / (1 + cota / 100), p->optiune133));
            // Worked out from the full price and not from the rounded net one. At 19%, a price of
            // 10 and a quantity of 100 give 840.34, where a net price rounded to 8.40 would give
            // 840.00.
            seteazaTextLinie(i, colValFaraTva, formatat(pret * cantitate / (1 + cota / 100), 2));
        }
    }
    // Once is enough, after every line has its new price.
    calculeazaTotalAviz();
}
