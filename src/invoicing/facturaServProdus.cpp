// Product lookup of the invoice window: by code or bar code (weighed articles
// too), by name, or picked from the catalogue; fills the line-entry fields and
// gives them their keys.
#include "invoicing/facturaServ.h"

#include "admin/cursValutar.h"
#include "admin/cursValutarGrupe.h"
#include "admin/utilityCurs.h"
#include "app/principal.h"
#include "catalog/alegeMaterial.h"
#include "catalog/cautareProdus.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "stock/stocLaData.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <stdexcept>

namespace {

// A warehouse is listed when gest_nom ties it to the product and it has no closing date, or one on
// or after pdata. A warehouse closed on the invoice date itself is therefore still offered, and
// one closed the day before is not.
const QString sqlGestiuniProdus = QStringLiteral(
    "SELECT * FROM gestiune WHERE idgestiune IN (SELECT idgestiune FROM gest_nom WHERE idreper = :pidreper)\n"
    "AND (desfiintare IS NULL OR desfiintare >= :pdata)");

// The union adds a blank unit to the real ones and drops duplicates. Both halves read from um, so
// an empty table gives no blank row either.
const QString sqlUnitatiMasura = QStringLiteral("select um\n  from um\nunion\nselect ' '\nfrom um\norder by 1");

const QString textUltimulPret = QStringLiteral("Ultimul pret vanzare client");

platform::Database &bdFacturaServProdus()
{
    return principalFM()->facturareDB;
}

// Changes the shared format settings and does not put them back. It is called just before a price
// is written through textNumarFix, which reads the decimal separator. The number boxes set the
// company's separators again when they are entered.
void seteazaSeparatoriPunctVirgula()
{
    platform::formatSettings().thousandSeparator = QLatin1Char('.');
    platform::formatSettings().decimalSeparator = QLatin1Char(',');
}

// Whole-number ids as the lists hold them ("" and unreadable texts are 0).
int intreg(const QString &text)
{
    return text.trimmed().toInt();
}

double stocLaData(int idReper, int idGestiune, const QDate &data)
{
    return utilityFM()->stocLaData(idReper, idGestiune, data);
}

// faraTva is an output: callers take 1 as a price without VAT. They treat a result of zero or less
// as no earlier sale and then use another source for the price.
double citesteUltimulPretVanzare(int idReper, int idFirma, int &faraTva)
{
    return utilityFM()->citesteUltimulPretVanzare(idReper, idFirma, faraTva);
}

// A text that is not exactly dd.MM.yyyy gives an invalid QDate instead of an error, so callers
// that need a real date have to test isValid().
QDate dataFactura(const QLineEdit *dataEB)
{
    return QDate::fromString(dataEB->text().trimmed(), QStringLiteral("dd.MM.yyyy"));
}

// The quantity a weighed-article code carries in its last six characters:
// a decimal comma before the third of them, leading zeros dropped while more
// than one digit stays before the comma.
QString cantitateArticolCantarit(const QString &cod)
{
    // For 2112345001250 the last six characters are 001250. They become 00,1250, and the loop
    // drops one zero to give 0,1250. It stops there because the comma is now at index 1, so one
    // digit stays in front of it.
    const QString sase = cod.right(6);
    QString cantitate = sase.left(2) + QLatin1Char(',') + sase.mid(2);
    while (cantitate.indexOf(QLatin1Char(',')) > 1 && cantitate.startsWith(QLatin1Char('0')))
        cantitate.remove(0, 1);
    return cantitate;
}


// Runs a handler when a box is double-clicked, entered or left; the focus
// moving to or back from another window (a picker shown modally, a message)
// neither enters nor leaves the box.
class EvenimentCamp : public QObject
{
public:
    // The box becomes the parent, so the filter lives exactly as long as the box and the callers
    // can drop the pointer returned by new. One object watches one event type; a box that needs
    // several handlers gets several objects.
    EvenimentCamp(QWidget *camp, QEvent::Type tip, std::function<void()> handler)
        : QObject(camp)
        , m_tip(tip)
        , m_handler(std::move(handler))
    {
        camp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != m_tip)
            return false;
        // Without this test, the modal picker opened from the name or code box would count as
        // leaving the box and start a second lookup while the first is still running.
        if (m_tip == QEvent::FocusIn || m_tip == QEvent::FocusOut) {
            const Qt::FocusReason motiv = static_cast<QFocusEvent *>(event)->reason();
            if (motiv == Qt::ActiveWindowFocusReason || motiv == Qt::PopupFocusReason)
                return false;
        }
        m_handler();
        // Returning false lets the box go on to process the event itself. The handler runs before
        // the box does, so a focus handler sees the box as it was before its own focus processing.
        return false;
    }

private:
    QEvent::Type m_tip;
    std::function<void()> m_handler;
};

} // namespace

// ------------------------------------------------------------------ set-up

void TfacturaServFM::initProdus()
{
    // Only the text of the warehouse query is set here. The query is opened in
    // redeschideGestiuniProdus, once there is a product and a date to give it.
    denGestQ->setSql(sqlGestiuniProdus);
    denGestDBLCB->setToolTip(QStringLiteral("Gestiune din care se vinde produsul"));
    umQ->setSql(sqlUnitatiMasura);
    descrServEB->setMaxLength(250);
    descrServEB->setToolTip(QStringLiteral(
        "**  Click-dreapta - Nomenclator;      ** Dubluclick - goleste campuri; CTRL+F - cauta produs"));
    // The units do not depend on the product, so they are loaded at once, but only on an open
    // connection.
    if (principalFM()->facturareDB.isOpen())
        incarcaUnitatiMasura();

    // Leaving the code or the name box is what starts its lookup. Anything that moves the focus
    // out of them, including setFocus() in the key handlers below, therefore runs the search too.
    new EvenimentCamp(codReperEB, QEvent::FocusOut, [this] { codReperEBExit(); });
    new EvenimentCamp(descrServEB, QEvent::FocusOut, [this] { descrServEBExit(); });
    onKeyPress(cantEB, [this](QChar &t) { cantEBKeyPress(t); });
    onExit(cantEB, [this] { cantEBExit(); });
    onKeyPress(pretEB, [this](QChar &t) { pretEBKeyPress(t); });
    onKeyPress(tvaEB, [this](QChar &t) { tvaEBKeyPress(t); });
    onKeyDown(descrServEB, [this](int t, Qt::KeyboardModifiers m) { return descrServEBKeyDown(t, m); });
    onKeyDown(codReperEB, [this](int t, Qt::KeyboardModifiers m) { return codReperEBKeyDown(t, m); });
    onKeyDown(cantEB, [this](int t, Qt::KeyboardModifiers m) { return cantEBKeyDown(t, m); });
    onKeyDown(pretEB, [this](int t, Qt::KeyboardModifiers m) { return pretEBKeyDown(t, m); });
    onKeyDown(tvaEB, [this](int t, Qt::KeyboardModifiers m) { return tvaEBKeyDown(t, m); });
    onKeyDown(umLCB, [this](int t, Qt::KeyboardModifiers m) { return umLCBKeyDown(t, m); });

    new EvenimentCamp(descrServEB, QEvent::MouseButtonDblClick, [this] { descrServEBDblClick(); });
    new EvenimentCamp(codReperEB, QEvent::MouseButtonDblClick, [this] { codReperEBDblClick(); });
    // Entering the name box clears the mark left by the Down key, so that an old pick does not
    // suppress the lookup for a name typed now.
    new EvenimentCamp(descrServEB, QEvent::FocusIn, [this] { alegereProdusCuSageata = false; });
    // Numbers are typed in the company's separators.
    for (QLineEdit *camp : {cantEB, pretEB, tvaEB})
        new EvenimentCamp(camp, QEvent::FocusIn, [] {
            // These settings are shared, and the lookups below switch them to point and comma when
            // they write a price. They have to be set again on each entry into a number box, not
            // once at set-up.
            platform::formatSettings().thousandSeparator = principalFM()->separatorMii;
            platform::formatSettings().decimalSeparator = principalFM()->separatorZecimal;
        });
    connect(adprodDinNomBB, &QPushButton::clicked, this, [this] { adprodDinNomBBClick(); });
    connect(completeazaAutomatDenumireaCB, &QCheckBox::clicked, this, [this] { completeazaAutomatDenumireaCBClick(); });
    // textChanged also fires when code changes the text, so each lookup that writes a different
    // product id, or clears it, updates the price locks and the discount notice without a call of
    // its own.
    connect(idreperEB, &QLineEdit::textChanged, this, [this] { idreperEBChange(); });
    // This signal also fires when the selection is changed by code, so the handler has to cope
    // with a list that is being refilled.
    connect(denGestDBLCB, &QComboBox::currentIndexChanged, this, [this] { denGestDSDataChange(); });
    // The label shows the cash register's own department number, while the list is keyed by the
    // database id. The row is located again to get from one to the other.
    connect(departamentDBLCB, &QComboBox::currentIndexChanged, this, [this] {
        if (departamentQ->isActive()
            && departamentQ->locate(QStringLiteral("idcmdepartamentecasa"), departamentDBLCB->keyValue()))
            departamentLL->setText(departamentQ->field(QStringLiteral("nrdepartamentcasa")).asString());
    });
    connect(grupaDBLCB, &QComboBox::currentIndexChanged, this, [this] {
        if (grupaQ->isActive() && grupaQ->locate(QStringLiteral("idcmgrupacasa"), grupaDBLCB->keyValue()))
            grupaLL->setText(grupaQ->field(QStringLiteral("nrgrupacasa")).asString());
    });
}

void TfacturaServFM::incarcaUnitatiMasura()
{
    // The chosen unit is remembered first because setDataset fills the list again, and is selected
    // again at the end if there was one.
    const QString um = umLCB->keyValue();
    umQ->close();
    umQ->open();
    umLCB->setDataset(umQ, QStringLiteral("um"), QStringLiteral("um"));
    if (!um.isEmpty())
        umLCB->setKeyValue(um);
}

QString TfacturaServFM::textNumarFix(double valoare, int zecimale) const
{
    // The helper writes 15 significant digits rounded half away from zero,
    // grouped by thousands; multiplying by 1 keeps the value.
    QString text = QString::number(valoare, 'f', 12);
    // The helper takes the number as text in the current separators, so the point written by
    // QString::number is replaced first. With a comma set, 12.5 goes in as 12,500000000000. The
    // VAT rate passed is 0, so the price is only rounded and formatted.
    text.replace(QLatin1Char('.'), platform::formatSettings().decimalSeparator);
    return utilityFM()->calculeazaPretCuTvaZecimale(text, QStringLiteral("0"), zecimale);
}

QString TfacturaServFM::textNumarSimplu(double valoare) const
{
    return utilityFM()->formateazaNumarGeneral(valoare);
}

void TfacturaServFM::redeschideGestiuniProdus()
{
    // Read before the list is refilled: a change of selection in the list runs
    // denGestDSDataChange, which can write another warehouse into idGestEB.
    const QString idGestiune = idGestEB->text().trimmed();
    bool idCitit = false;
    const int idReper = idreperEB->text().trimmed().toInt(&idCitit);
    const QDate data = dataFactura(dataEB);
    // Without a product or a date the list keeps the parameters it had.
    if (idCitit && data.isValid()) {
        denGestQ->setParam(QStringLiteral("pidreper"), idReper);
        denGestQ->setParam(QStringLiteral("pdata"), data);
    }
    // Until a first product and a valid date have been seen, the parameters have no values and the
    // query cannot run, so the list is left alone.
    if (!denGestQ->param(QStringLiteral("pidreper")).isValid() || !denGestQ->param(QStringLiteral("pdata")).isValid())
        return;
    denGestQ->close();
    denGestQ->open();
    denGestDBLCB->setDataset(denGestQ, QStringLiteral("idgestiune"), QStringLiteral("den"));
    // The selection made while filling the fields was against the list of the previous product.
    // Choosing the id again here applies it to the new list.
    if (!idGestiune.isEmpty())
        denGestDBLCB->setKeyValue(idGestiune);
}

// --------------------------------------------------------- lookup by code

void TfacturaServFM::codReperEBExit()
{
    TprincipalFM *p = principalFM();
    codReperEB->setText(codReperEB->text().trimmed());
    // With option 45 on, an empty quantity becomes 1 when the check box is shown and not ticked.
    // This comes before the lookup so that the quantity read from a weighed code can replace it.
    if (cantEB->text().trimmed().isEmpty() && p->optiune45 != 0 && nuCompletaAutomatCantitateaCB->isVisibleTo(this)
        && !nuCompletaAutomatCantitateaCB->isChecked())
        cantEB->setText(QStringLiteral("1"));
    // True means that a product was filled in or that the picker was opened, so the product id
    // still has to be checked afterwards. On false the warehouse list and the focus stay
    // untouched.
    if (!cautaProdusDupaCod())
        return;
    // The picker opened for several warehouses and closed without a product.
    if (idreperEB->text().trimmed().isEmpty())
        return;
    redeschideGestiuniProdus();
    idrepernirEB->setText(QStringLiteral("0"));
    // With option 45 the line is finished here: the focus goes to the quantity if the operator has
    // to type it, otherwise the Add button is pressed at once. This has to stay last, after the
    // product, warehouse and quantity are in place.
    if (!codReperEB->text().trimmed().isEmpty() && p->optiune45 != 0) {
        if (!nuCompletaAutomatCantitateaCB->isVisibleTo(this) || nuCompletaAutomatCantitateaCB->isChecked())
            cantEB->setFocus();
        else
            adaugaBB->click();
    }
}

// Fills the entry fields when the code gives exactly one row and opens the picker when it gives
// several. It returns false for an empty code, an unknown one, or one with no row at the invoice
// date.
bool TfacturaServFM::cautaProdusDupaCod()
{
    const QString cod = codReperEB->text().trimmed();
    if (cod.isEmpty())
        return false;
    // The text is first tried as a plain code. Only when no product has it is it split as a
    // weighed article, so a long ordinary bar code that exists in the catalogue is never cut up.
    int numar = cautareprodus::numaraProduseCuCod(codReperEB->text());
    // Two characters of prefix and six of quantity take up eight, so more than eight are needed to
    // leave at least one for the product code.
    if (numar == 0 && utilityFM()->citesteSetare(53) && cod.size() > 8) {
        // A weighed article: two characters of prefix, the product code, then
        // the quantity in the last six characters.
        const QString codInterior = cod.mid(2, cod.size() - 8);
        // The inner code is counted as well before any field changes. For 2112345001250 it is
        // 12345, and the boxes are rewritten only if that product exists.
        numar = cautareprodus::numaraProduseCuCod(codInterior);
        if (numar > 0) {
            cantEB->setText(cantitateArticolCantarit(cod));
            codReperEB->setText(codInterior);
        }
    }
    // With option 45 an unknown code also empties the name, so that the name of the previous
    // product does not stay beside a code it does not belong to.
    if (numar < 1) {
        if (principalFM()->optiune45 != 0)
            descrServEB->clear();
        return false;
    }

    platform::Query q(bdFacturaServProdus());
    // The code is read from the box again, not from cod, because for a weighed article the box now
    // holds the inner code.
    cautareprodus::deschideDupaCod(q, codReperEB->text(), utilityFM()->convertesteDataPentruSql(dataEB->text()));
    if (q.recordCount() >= 2) {
        denGestDBLCB->show();
        // The warehouse now selected is handed to the picker as its starting one. The return value
        // is true even if the picker is closed without a choice; codReperEBExit tells that case by
        // the empty product id.
        deschideAlegereProdus(false, codReperEB->text(), intreg(denGestDBLCB->keyValue()));
        return true;
    }
    // The code is known but none of its warehouses is open at the invoice date.
    if (q.isEmpty())
        return false;

    const int idGestiune = q.field(QStringLiteral("idgestiune")).asInteger();
    idGestEB->setText(q.field(QStringLiteral("idgestiune")).asExactText());
    denGestDBLCB->setKeyValue(idGestEB->text());
    idaccizaEB->setText(q.field(QStringLiteral("idacciza")).asExactText());
    const QString acciza = q.field(QStringLiteral("valacciza")).asString();
    valaccizaEB->setText(acciza.isEmpty() ? QString() : acciza);
    const bool faraTva = q.field(QStringLiteral("faratva")).asInteger() == 1;
    (faraTva ? faraTvaRB : cuTvaRB)->setChecked(true);
    tvaEB->setText(q.field(QStringLiteral("cotatva")).asString());
    completeazaCampuriProdus(q.field(QStringLiteral("idreper")).asExactText(), q.field(QStringLiteral("cod")).asString(),
                             q.field(QStringLiteral("denreper_ro")).asString(), q.field(QStringLiteral("um")).asString(),
                             q.field(QStringLiteral("pret")).asFloat(), q.field(QStringLiteral("codvaluta")).asString(),
                             q.field(QStringLiteral("faratva")).asExactText(),
                             q.field(QStringLiteral("idcotatva")).asInteger(), idGestiune);
    descrServEB->setText(q.field(QStringLiteral("denreper_ro")).asString());
    // Has to follow completeazaCampuriProdus, because the product id is read back from the box
    // which that method fills.
    stocEB->setText(textNumarSimplu(stocLaData(intreg(idreperEB->text()), idGestiune, dataFactura(dataEB))));
    return true;
}

// Shared by the code and name lookups once a single row is left. It writes the product into the
// entry fields, converts its price and reads the VAT rate by id. The callers set the stock
// afterwards.
void TfacturaServFM::completeazaCampuriProdus(const QString &idReper, const QString &cod, const QString &denumire,
                                              const QString &um, double pret, const QString &codValuta,
                                              const QString &faraTva, int idCotaTva, int idGestiune)
{
    // Writing the id runs idreperEBChange, which may disable the price and VAT boxes. That stops
    // only typing; the setText calls below still work.
    idreperEB->setText(idReper);
    idGestEB->setText(QString::number(idGestiune));
    denGestDBLCB->setKeyValue(QString::number(idGestiune));
    codReperEB->setText(cod.trimmed());
    descrServEB->setText(denumire);
    // Keeps the name as the catalogue gave it. descrServEBExit compares the box with it to tell an
    // untouched product from a name edited by hand.
    denumireProdusIncarcat = denumire;
    umLCB->setKeyValue(um);
    cantEB->setFocus();
    idrepernirEB->setText(QStringLiteral("0"));

    // A product without a price skips the conversion and leaves the price box as it is.
    if (pret != 0) {
        QString monedaFactura = monedaDBLCB->keyValue().trimmed();
        // When nothing is selected in the currency list, the current row of its query is used,
        // provided that the query is open, has rows and has the column.
        if (monedaFactura.isEmpty() && monedaQ->isActive() && !monedaQ->isEmpty()
            && monedaQ->hasField(QStringLiteral("codvaluta")))
            monedaFactura = monedaQ->field(QStringLiteral("codvaluta")).asString().trimmed();
        // A product priced in one foreign currency cannot be put on an invoice
        // in another one: the conversion is left to the operator.
        const bool alteValute = codValuta.compare(monedaFactura, Qt::CaseInsensitive) != 0
                                && monedaFactura.compare(QStringLiteral("RON"), Qt::CaseInsensitive) != 0;
        // A product in EUR on an invoice in USD passes 0 instead of its price, so no converted
        // price is written. On an invoice in RON the second comparison fails, alteValute is false
        // and the real price is converted with the rate in cursSchimbEB.
        const double convertit = curs::convertesteCuCursulDocumentului(
            alteValute ? 0.0 : pret, QStringLiteral("RON"), codValuta, cursSchimbEB->text(), dataEB->text());
        if (convertit != 0) {
            // Moving the focus to the quantity above can have put the company's separators back,
            // so they are set again right before the price is written.
            seteazaSeparatoriPunctVirgula();
            pretEB->setText(textNumarFix(convertit, nrZecimalePret));
        } else {
            // A result of 0 means that no price could be worked out. The exchange rate window
            // opens and the price box keeps its text.
            platform::ui::showModal(cursValutarFM());
        }
    }
    (faraTva == QLatin1String("1") ? faraTvaRB : cuTvaRB)->setChecked(true);

    platform::Query q(bdFacturaServProdus());
    q.setSql(QStringLiteral("select * from cotatva where idcotatva=:pidcotatva"));
    q.setParam(QStringLiteral("pidcotatva"), idCotaTva);
    q.open();
    // An id without a row in cotatva empties the VAT box, replacing the rate that the caller wrote
    // from its own query.
    tvaEB->setText(q.isEmpty() ? QString() : q.field(QStringLiteral("cotatva")).asString());
}

// --------------------------------------------------------- lookup by name

void TfacturaServFM::descrServEBExit()
{
    // The product was already chosen in the picker opened with Down. Searching again by its name
    // could match several products and open the picker a second time. The mark is cleared so that
    // it counts for one exit only.
    if (alegereProdusCuSageata) {
        alegereProdusCuSageata = false;
        return;
    }
    cautaProdusDupaDenumire();
    descrServEB->setText(descrServEB->text().trimmed());
    // The lookup has had its chance to load a product by now, so the names are compared after it.
    // Case and outer blanks do not count: " Ciment" and "CIMENT" are the same name.
    if (denumireProdusIncarcat.trimmed().toUpper() != descrServEB->text().trimmed().toUpper()) {
        // The name no longer is the catalogue's: the line becomes free text.
        for (QLineEdit *camp : {codReperEB, denGestEB, idGestEB, pozEB, valaccizaEB, idaccizaEB, idrepernirEB,
                                idreperavizstornoEB, idreperEB, stocEB})
            camp->clear();
        // Without a selection denGestDSDataChange returns at once, so the warehouse id cleared
        // above is not written back.
        denGestDBLCB->setCurrentIndex(-1);
        adaugaBB->setText(QStringLiteral("Adauga"));
        faraValidareStocCB->setChecked(false);
        faraValidareStocCB->setVisible(principalFM()->optiune2 != 0 || principalFM()->optiune106 != 0);
    }
    afiseazaDepartamentGrupaCasa();
}

void TfacturaServFM::completeazaAutomatDenumireaCBClick()
{
    // Repeats the exit of the name box, so that the new state of the check box applies at once to
    // the name already typed.
    if (!descrServEB->text().trimmed().isEmpty())
        descrServEBExit();
}

void TfacturaServFM::cautaProdusDupaDenumire()
{
    observatiiPretLL->clear();
    // On an ordinary invoice the box switches the lookup on, on a proforma off.
    if (proformaCB->isChecked() == completeazaAutomatDenumireaCB->isChecked())
        return;
    if (descrServEB->text().trimmed().isEmpty())
        return;

    // The name may stand anywhere in the catalogue's: typing ciment searches for %ciment%.
    const QString tipar = QLatin1Char('%') + descrServEB->text() + QLatin1Char('%');
    platform::Query q(bdFacturaServProdus());
    cautareprodus::deschideDupaDenumire(q, tipar);

    // The first search covers all warehouses. If the selected one is among the results, the search
    // is repeated for it alone, which can reduce several rows to one and avoid the picker. If it
    // is not, the wider result is kept.
    if (denGestQ->isActive() && !denGestDBLCB->currentText().isEmpty()) {
        const QString idGestiune = denGestDBLCB->keyValue();
        if (!idGestiune.isEmpty() && q.locate(QStringLiteral("idgestiune"), intreg(idGestiune))) {
            cautareprodus::deschideDupaDenumire(q, tipar, intreg(idGestiune));
        }
    }

    // One row fills the line and several open the picker. With none nothing is filled, and
    // descrServEBExit then treats the name as free text unless it is still that of the loaded
    // product.
    if (q.recordCount() == 1) {
        q.first();
        denGestDBLCB->show();
        const int idGestiune = q.field(QStringLiteral("idgestiune")).asInteger();
        idGestEB->setText(q.field(QStringLiteral("idgestiune")).asExactText());
        denGestDBLCB->setKeyValue(idGestEB->text());
        idaccizaEB->setText(q.field(QStringLiteral("idacciza")).asExactText());
        valaccizaEB->setText(q.field(QStringLiteral("valacciza")).asString());
        const QString faraTva = q.field(QStringLiteral("faratva")).asExactText();
        (faraTva == QLatin1String("1") ? faraTvaRB : cuTvaRB)->setChecked(true);
        tvaEB->setText(q.field(QStringLiteral("cotatva")).asString());

        const int idReper = q.field(QStringLiteral("idreper")).asInteger();
        double pret = q.field(QStringLiteral("pret")).asFloat();
        if (utilityFM()->citesteSetare(52)) {
            int idFirma = 0;
            // Without a buyer at hand, 0 is passed as the company id.
            if (listaFirmeQ->isActive() && !listaFirmeQ->isEmpty())
                idFirma = listaFirmeQ->field(QStringLiteral("idfirma")).asInteger();
            int faraTvaVanzare = 0;
            const double ultimul = citesteUltimulPretVanzare(idReper, idFirma, faraTvaVanzare);
            if (ultimul > 0) {
                seteazaSeparatoriPunctVirgula();
                pretEB->setText(textNumarFix(ultimul, nrZecimalePret));
                (faraTvaVanzare == 1 ? faraTvaRB : cuTvaRB)->setChecked(true);
                observatiiPretLL->setText(textUltimulPret);
                // completeazaCampuriProdus writes the price box again from pret, so the last price
                // has to replace the catalogue price here as well.
                pret = ultimul;
            }
        }
        completeazaCampuriProdus(q.field(QStringLiteral("idreper")).asExactText(),
                                 q.field(QStringLiteral("cod")).asString(),
                                 q.field(QStringLiteral("denreper_ro")).asString(),
                                 q.field(QStringLiteral("um")).asString(), pret,
                                 q.field(QStringLiteral("codvaluta")).asString(), faraTva,
                                 q.field(QStringLiteral("idcotatva")).asInteger(), idGestiune);
        descrServEB->setText(q.field(QStringLiteral("denreper_ro")).asString());
        stocEB->setText(textNumarSimplu(stocLaData(idReper, idGestiune, dataFactura(dataEB))));
        afiseazaBonusCantitate();
    } else if (q.recordCount() > 1) {
        denGestDBLCB->show();
        deschideAlegereProdus(true, descrServEB->text());
    }
}

// ---------------------------------------------------------------- picker

void TfacturaServFM::adprodDinNomBBClick()
{
    TalegeMaterialFM *alege = alegeMaterialFM();
    // The picker starts in the warehouse chosen in it last time.
    alege->idGestiuneInitiala = alege->idGestiuneAleasa;
    alegeProdusDinNomenclator();
}

void TfacturaServFM::cautaProdusInNomenclator()
{
    // The search kind of the picker stays as it was.
    alegeMaterialFM()->denmatEB->clear();
    adprodDinNomBBClick();
}

void TfacturaServFM::deschideAlegereProdus(bool dupaDenumire, const QString &text, int idGestiune)
{
    TalegeMaterialFM *alege = alegeMaterialFM();
    (dupaDenumire ? alege->denRB : alege->codRB)->setChecked(true);
    // The search text is copied into the picker before alegeProdusDinNomenclator, which empties
    // the line-entry fields the text came from.
    alege->denmatEB->setText(text);
    // A warehouse above 0 given by the caller wins; otherwise the picker starts in the one chosen
    // last.
    alege->idGestiuneInitiala = idGestiune > 0 ? idGestiune : alege->idGestiuneAleasa;
    alegeProdusDinNomenclator();
}

// Common end of every way into the picker: it empties the entry, shows the picker, copies the
// chosen product and works out its price. The warehouse list, the cash register lists and the
// stock field are refreshed even when nothing was chosen.
void TfacturaServFM::alegeProdusDinNomenclator()
{
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    initializeazaCampuriLinie();
    // The date decides which warehouses are open and which exchange rate applies, so the picker is
    // not shown without one. The entry fields have already been emptied at this point.
    if (dataEB->text().trimmed().isEmpty()) {
        platform::ui::message(QStringLiteral("Selectati data emiterii facturii!"), QStringLiteral("Atentionare"),
                              platform::ui::Icon::Warning);
        dataEB->setFocus();
        return;
    }

    TalegeMaterialFM *alege = alegeMaterialFM();
    alege->modAlegere = 0;
    const bool grupeCurs = u->citesteSetare(46);
    if (grupeCurs) {
        alege->latimeColoanaGrupaCurs(80);
        alege->AsociazaModificaGrupaCursSchimb1->setVisible(true);
    }
    platform::ui::showModal(alege);
    // The rate group column and its menu entry are shown only for this use of the picker. They are
    // hidden again straight after it closes, whether or not a product was chosen.
    alege->latimeColoanaGrupaCurs(0);
    alege->AsociazaModificaGrupaCursSchimb1->setVisible(false);

    // An id of 0 means that the picker was closed without a choice. The entry stays empty, which
    // codReperEBExit relies on.
    if (alege->idReper != 0) {
        idreperEB->setText(QString::number(alege->idReper));
        codReperEB->setText(alege->codReper);
        denGestEB->setText(alege->denumireGestiune);
        idGestEB->setText(QString::number(alege->idGestiune));
        denGestDBLCB->setKeyValue(idGestEB->text());
        descrServEB->setText(alege->denumireReper);
        denumireProdusIncarcat = alege->denumireReper;
        umLCB->setKeyValue(alege->umReper);
        idaccizaEB->setText(QString::number(alege->idAcciza));
        idrepernirEB->setText(QString::number(alege->idReperNir));
        // An excise value that is missing stays blank instead of being shown as 0.
        valaccizaEB->setText(alege->textValoareAcciza.isEmpty() ? QString()
                                                                : textNumarSimplu(alege->valoareAcciza));
        (alege->faraTva == 1 ? faraTvaRB : cuTvaRB)->setChecked(true);

        // The last price sold to the buyer, when option 52 asks for it.
        auto ultimulPretClient = [&]() {
            // Returns false without touching the price when setting 52 is off or no earlier sale
            // is found, so the caller can go on to the catalogue price. On true the price, the VAT
            // choice and the note are all set.
            if (!u->citesteSetare(52))
                return false;
            int idFirma = 0;
            if (listaFirmeQ->isActive() && !listaFirmeQ->isEmpty())
                idFirma = listaFirmeQ->field(QStringLiteral("idfirma")).asInteger();
            int faraTvaVanzare = 0;
            const double ultimul = citesteUltimulPretVanzare(alege->idReper, idFirma, faraTvaVanzare);
            if (ultimul <= 0)
                return false;
            seteazaSeparatoriPunctVirgula();
            pretEB->setText(textNumarFix(ultimul, nrZecimalePret));
            (faraTvaVanzare == 1 ? faraTvaRB : cuTvaRB)->setChecked(true);
            observatiiPretLL->setText(textUltimulPret);
            return true;
        };

        // Without a catalogue price the last sale is the only source, and if that fails too, no
        // price is written.
        if (alege->pret == 0) {
            ultimulPretClient();
        } else {
            seteazaSeparatoriPunctVirgula();
            const QString monedaFactura = monedaDBLCB->keyValue();
            const int grupa = curs::citesteGrupaCursProdus(alege->idReper);
            // The rate of the product's group comes before the last sale price. It applies only
            // when the product has a group, setting 46 is on and the product's currency is not the
            // invoice's.
            if (grupa > 0 && grupeCurs && alege->codValuta.compare(monedaFactura, Qt::CaseInsensitive) != 0) {
                const double rata = curs::citesteCursGrupaLaData(grupa, dataEB->text());
                cursSchimbLL->setText(curs::citesteDenumireGrupaCurs(grupa));
                // The invoice's rate box takes over the group's rate, so it shows the rate that
                // the price below is converted with.
                cursSchimbEB->setText(curs::textCurs(rata));
                const double convertit = curs::convertesteCuCursulDocumentului(
                    alege->pret, monedaFactura, alege->codValuta, curs::textCurs(rata), dataEB->text());
                if (convertit != 0)
                    pretEB->setText(textNumarFix(convertit, nrZecimalePret));
                else
                    platform::ui::showModal(cursValutarGrupeFM());
            } else if (!ultimulPretClient()) {
                // Reached only when there is neither a group rate to apply nor a last sale price.
                // The catalogue price is then converted with the rate already in the invoice's
                // box.
                const double convertit = curs::convertesteCuCursulDocumentului(
                    alege->pret, monedaFactura, alege->codValuta, cursSchimbEB->text(), dataEB->text());
                if (convertit != 0) {
                    seteazaSeparatoriPunctVirgula();
                    pretEB->setText(textNumarFix(convertit, nrZecimalePret));
                } else {
                    platform::ui::showModal(cursValutarFM());
                }
            }
            alege->completeazaLot(lotEB, idrepernirLotEB, dataExpirareEB);
        }

        tvaEB->setText(textNumarSimplu(alege->cotaTva));
        codReperLL->show();
        codReperEB->show();
        denGestDBLCB->show();
        stocEB->setText(textNumarSimplu(alege->stocDisponibil));
        ListView2->setColumnHidden(colGestiune + 1, false);
        ListView2->setColumnWidth(colGestiune + 1, 60);
        cantEB->setFocus();
        if (p->optiune2 != 0 || p->optiune106 != 0) {
            faraValidareStocCB->show();
            // The tick follows the chosen product: it is set when the picker marked it faraStoc
            // and cleared otherwise, so the state of the previous line is not carried over.
            faraValidareStocCB->setChecked(alege->faraStoc == 1);
        }
        afiseazaBonusCantitate();
    }

    try {
        // The list has to be reopened for the new product before the check that follows, which
        // reads nucompletapret from the selected warehouse's row. A value of 1 there empties the
        // price, whichever source it came from.
        redeschideGestiuniProdus();
    } catch (const std::invalid_argument &) {
        // An unreadable date leaves the list as it was.
    }
    // A warehouse that never proposes its prices.
    if (denGestQ->isActive() && !denGestDBLCB->keyValue().isEmpty()
        && denGestQ->locate(QStringLiteral("idgestiune"), intreg(denGestDBLCB->keyValue()))
        && denGestQ->field(QStringLiteral("nucompletapret")).asInteger() == 1)
        pretEB->clear();

    afiseazaDepartamentGrupaCasa();
    afiseazaCampStoc();
}

// ------------------------------------------- entry fields of the product

void TfacturaServFM::afiseazaDepartamentGrupaCasa()
{
    bool idCitit = false;
    int idReper = idreperEB->text().trimmed().toInt(&idCitit);
    // Without a readable id the query still runs, with -1 as the product, and the lists then fall
    // back to everything defined for the cash register model.
    if (!idCitit)
        idReper = -1;

    auto alege = [&](platform::Query *q, platform::ui::LookupCombo *combo, const QString &sqlProdus,
                     const QString &sqlModel, const QString &cheie, const QString &lista,
                     std::initializer_list<QWidget *> controale) {
        // Tries the product's own rows first and, if there are none, all rows of the register
        // model. The parameters are cleared before each query because the second one has no
        // pidreper.
        q->close();
        q->setSql(sqlProdus);
        q->clearParams();
        q->setParam(QStringLiteral("pidcmmodel"), idModelCasaMarcat);
        q->setParam(QStringLiteral("pidreper"), idReper);
        q->open();
        if (q->isEmpty()) {
            q->close();
            q->setSql(sqlModel);
            q->clearParams();
            q->setParam(QStringLiteral("pidcmmodel"), idModelCasaMarcat);
            q->open();
        }
        combo->setDataset(q, cheie, lista);
        // With no rows in either query the labels are not shown and nothing is selected.
        if (q->isEmpty())
            return;
        q->first();
        for (QWidget *w : controale)
            w->show();
        // The first row becomes the default. When this changes the selection, the handlers
        // connected in initProdus write the department or group number into the label.
        combo->setKeyValue(q->field(cheie).asExactText());
    };

    departamentDBLCB->setVisible(areDepartamenteCasa);
    if (areDepartamenteCasa)
        alege(departamentQ, departamentDBLCB,
              QStringLiteral("SELECT * \t\t\tFROM cmreperdepartament AS cmrd \t\t\tLEFT OUTER JOIN cmdepartamentecasa AS "
                             "cmdc ON cmrd.idcmdepartamentecasa = cmdc.idcmdepartamentecasa \t\t\tWHERE cmrd.idcmmodel = "
                             ":pidcmmodel AND cmrd.idreper = :pidreper"),
              QStringLiteral("SELECT * FROM cmdepartamentecasa WHERE idcmmodel = :pidcmmodel"),
              QStringLiteral("idcmdepartamentecasa"), QStringLiteral("dendepartamentcasa"),
              {depLL, departamentLL, departamentDBLCB});

    grupaDBLCB->setVisible(areGrupeCasa);
    if (!areGrupeCasa)
        return;
    alege(grupaQ, grupaDBLCB,
          QStringLiteral("SELECT * \t\t\tFROM cmrepergrupa As cmrg \t\t\tLEFT OUTER JOIN cmgrupacasa AS cmdc ON "
                         "cmrg.idcmgrupacasa = cmdc.idcmgrupacasa \t\t\tWHERE cmrg.idcmmodel = :pidcmmodel AND idreper = "
                         ":pidreper"),
          QStringLiteral("SELECT * FROM cmgrupacasa WHERE idcmmodel = :pidcmmodel"), QStringLiteral("idcmgrupacasa"),
          QStringLiteral("dengrupa"), {grLL, grupaLL, grupaDBLCB});
}

void TfacturaServFM::idreperEBChange()
{
    const QString idReper = idreperEB->text().trimmed();
    // With option 95 on, the price and VAT of a catalogue product are locked. They stay open on an
    // offer and for free text, which has no product id.
    const bool liber = ofertaCB->isChecked() || idReper.isEmpty() || principalFM()->optiune95 == 0;
    for (QWidget *w : std::initializer_list<QWidget *>{pretEB, tvaEB, cuTvaRB, faraTvaRB})
        w->setEnabled(liber);
    if (!principalFM()->facturareDB.isOpen())
        return;
    nuPermiteDiscountLL->setVisible(utilityFM()->esteProdusFaraDiscount(idReper, 0, false));
    ultimulPretFurnizorEB->clear();
    // The supplier's price at the last reception is looked up on offers only; otherwise the box
    // stays empty.
    if (ofertaCB->isChecked() && !idReper.isEmpty())
        ultimulPretFurnizorEB->setText(citestePretFurnizorUltimaReceptie(idReper));
}

void TfacturaServFM::denGestDSDataChange()
{
    // A list being reloaded has no row for a moment: the warehouse stays.
    if (denGestDBLCB->keyValue().isEmpty())
        return;
    // Keeps the id box in step with the list, because redeschideGestiuniProdus reads the warehouse
    // from that box when it reloads the list.
    idGestEB->setText(denGestDBLCB->keyValue());
    if (!denGestDBLCB->isVisibleTo(this))
        return;
    const int idReper = intreg(idreperEB->text());
    const int idGestiune = intreg(denGestDBLCB->keyValue());
    const QDate data = dataFactura(dataEB);
    // Lookups set the warehouse before all the fields are filled, so this can run with no product
    // yet. The stock is read only with a product, a warehouse and a valid date.
    if (idReper <= 0 || idGestiune <= 0 || !data.isValid())
        return;
    stocEB->setText(textNumarSimplu(stocLaData(idReper, idGestiune, data)));
}

void TfacturaServFM::descrServEBDblClick()
{
    // A typed name is cleared with the whole entry; an empty one looks it up.
    if (descrServEB->text().trimmed().isEmpty())
        deschideAlegereProdus(true, descrServEB->text());
    else
        initializeazaCampuriLinie();
}

void TfacturaServFM::codReperEBDblClick()
{
    deschideAlegereProdus(false, codReperEB->text());
}

// ------------------------------------------------------------------- keys

namespace {

// Digits, Backspace, "," and "-" pass ("." becomes ","); any other key is
// refused with the box's message.
void filtreazaNumarFacturaServProdus(QChar &tasta, const QString &mesaj, const QString &titlu)
{
    // Both decimal keys give a comma, so 2.5 typed on the numeric pad is entered as 2,5.
    if (tasta == QLatin1Char('.'))
        tasta = QLatin1Char(',');
    // A null character passes without a message, and so does Enter (13), which the key-down
    // handlers use to move on. Only single characters are checked, not whether together they form
    // a number.
    if (tasta.isNull() || tasta.isDigit() || tasta == QLatin1Char(',') || tasta == QLatin1Char('-')
        || tasta == QChar(8) || tasta == QChar(13))
        return;
    platform::ui::message(mesaj, titlu);
    // The character is passed by reference; making it null is how the refusal gets back to the
    // caller.
    tasta = QChar();
}

bool esteEnter(int tasta)
{
    return tasta == Qt::Key_Return || tasta == Qt::Key_Enter;
}

bool esteCtrlF(int tasta, Qt::KeyboardModifiers m)
{
    return tasta == Qt::Key_F && (m & Qt::ControlModifier);
}

} // namespace

void TfacturaServFM::cantEBKeyPress(QChar &tasta)
{
    filtreazaNumarFacturaServProdus(tasta, QStringLiteral("Cantitatea accepta numai CIFRE !"), QStringLiteral("Mesaj"));
}

void TfacturaServFM::pretEBKeyPress(QChar &tasta)
{
    filtreazaNumarFacturaServProdus(tasta, QStringLiteral("Pretul accepta numai CIFRE !"), QStringLiteral("Mesaj"));
}

void TfacturaServFM::tvaEBKeyPress(QChar &tasta)
{
    filtreazaNumarFacturaServProdus(tasta, QStringLiteral("TVA-ul accepta numai CIFRE !"), QStringLiteral("Mesaj atentionare"));
}

bool TfacturaServFM::descrServEBKeyDown(int tasta, Qt::KeyboardModifiers modificatori)
{
    if (esteCtrlF(tasta, modificatori)) {
        cautaProdusInNomenclator();
        return true;
    }
    if (tasta == Qt::Key_Down) {
        // Set before the picker opens: after a choice the focus moves to the quantity, and the
        // exit from the name box that this causes must not search again.
        alegereProdusCuSageata = true;
        deschideAlegereProdus(true, descrServEB->text());
        return true;
    }
    if (esteEnter(tasta)) {
        // Moving the focus leaves the name box, and that runs the lookup by name; no direct call
        // is needed.
        cantEB->setFocus();
        return true;
    }
    return false;
}

bool TfacturaServFM::codReperEBKeyDown(int tasta, Qt::KeyboardModifiers modificatori)
{
    if (esteCtrlF(tasta, modificatori)) {
        cautaProdusInNomenclator();
        return true;
    }
    if (tasta == Qt::Key_Down) {
        deschideAlegereProdus(false, codReperEB->text());
        return true;
    }
    if (!esteEnter(tasta))
        return false;
    const bool faraCantitateAutomata =
        !nuCompletaAutomatCantitateaCB->isVisibleTo(this) || nuCompletaAutomatCantitateaCB->isChecked();
    // The operator types the quantity when option 45 is off or the automatic quantity is not in
    // use. With option 45 on, an empty code keeps the focus in the code box.
    if (principalFM()->optiune45 == 0 || faraCantitateAutomata) {
        if (principalFM()->optiune45 == 0 || !codReperEB->text().trimmed().isEmpty())
            cantEB->setFocus();
    } else {
        if (cantEB->text().trimmed().isEmpty())
            cantEB->setText(QStringLiteral("1"));
        // Leaving the code runs the lookup, which adds the line.
        adaugaBB->setFocus();
    }
    return true;
}

bool TfacturaServFM::cantEBKeyDown(int tasta, Qt::KeyboardModifiers modificatori)
{
    if (esteCtrlF(tasta, modificatori)) {
        cautaProdusInNomenclator();
        return true;
    }
    if (!esteEnter(tasta))
        return false;
    // With option 45 and a line that already has unit, price and VAT, Enter adds it and returns to
    // the code box, ready for the next product. Otherwise Enter goes on through unit, price and
    // VAT.
    if (principalFM()->optiune45 != 0 && !umLCB->currentText().trimmed().isEmpty()
        && !pretEB->text().trimmed().isEmpty() && !tvaEB->text().trimmed().isEmpty()) {
        adaugaBB->click();
        codReperEB->setFocus();
    } else {
        umLCB->setFocus();
    }
    return true;
}

bool TfacturaServFM::pretEBKeyDown(int tasta, Qt::KeyboardModifiers modificatori)
{
    if (esteCtrlF(tasta, modificatori)) {
        cautaProdusInNomenclator();
        return true;
    }
    if (!esteEnter(tasta))
        return false;
    // Enter on the price adds the line when VAT is filled in and tvaDiferitCB is not ticked. In
    // the other cases the VAT box comes first, and Enter there adds the line.
    if (!tvaDiferitCB->isChecked() && !tvaEB->text().trimmed().isEmpty())
        adaugaBB->click();
    else
        tvaEB->setFocus();
    return true;
}

bool TfacturaServFM::tvaEBKeyDown(int tasta, Qt::KeyboardModifiers)
{
    if (!esteEnter(tasta))
        return false;
    adaugaBB->click();
    return true;
}

bool TfacturaServFM::umLCBKeyDown(int tasta, Qt::KeyboardModifiers)
{
    if (!esteEnter(tasta))
        return false;
    pretEB->setFocus();
    return true;
}
