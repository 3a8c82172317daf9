// A new invoice built in the invoice window from the register's selected
// invoice or proforma: buyer, currency, VAT mode, payment, delegate, texts and
// every line are copied; nothing is written until the operator saves there.
#include "invoicing/factServVechi.h"

#include "app/principal.h"
#include "common/utility.h"
#include "invoicing/facturaServ.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <cmath>

namespace {

// Runs a query with one parameter and returns the first column of its first row, or an empty
// string when nothing matches. The parameter name is given without the colon it has in the SQL.
QString textUnic(const QString &sql, const QString &parametru, const QVariant &valoare)
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(sql);
    q.setParam(parametru, valoare);
    q.open();
    return q.isEmpty() ? QString() : q.field(0).asString();
}

// The figure with thousands separators and exactly that many decimals.
QString grupat(double valoare, int zecimale)
{
    return TutilityFM::formateazaValoare(valoare, zecimale);
}

// The same, without decimals for a whole number.
QString compact(double valoare, int zecimale)
{
    // The test looks at the unrounded figure: 12.0 is asked for with 0 decimals, but 12.001 with 2
    // decimals still gets both of them.
    return TutilityFM::formateazaValoare(valoare, std::trunc(valoare) == valoare ? 0 : zecimale);
}

} // namespace

// An id that is not a number turns into 0 and is looked up as such, so text that cannot be read
// gives no error here.
QString TfsVechiFM::citesteCodProdus(const QString &idReper)
{
    return textUnic(QStringLiteral("select cod from nomenclator where idreper=:pidreper"), QStringLiteral("pidreper"),
                    idReper.toInt());
}

QString TfsVechiFM::citesteDenumireGestiune(const QString &idGestiune)
{
    return textUnic(QStringLiteral("select den from gestiune where idgestiune=:pidgest"), QStringLiteral("pidgest"),
                    idGestiune.toInt());
}

// Adds to what the invoice window already holds: lines are appended to its list and notes to its
// two memos. The caller must therefore have cleared them. Lines come in pozfact order.
void TfsVechiFM::incarcaPozitiiInFactura(int idDoc)
{
    TfacturaServFM *f = facturaServFM();
    TutilityFM *u = utilityFM();
    TprincipalFM *p = principalFM();
    platform::Query q(p->facturareDB);
    q.setSql(QStringLiteral("SELECT ra.*, d.obsnir, d.obsbeneficiar FROM repereaviz AS ra JOIN doc AS d ON d.iddoc = "
                            "ra.iddoc WHERE ra.iddoc = :piddoc ORDER BY ra.pozfact"));
    q.setParam(QStringLiteral("piddoc"), idDoc);
    q.open();

    // Must be set before the amounts below are formatted. It is a reference, so the new separators
    // stay in force after this method returns.
    platform::FormatSettings &format = platform::formatSettings();
    format.thousandSeparator = QLatin1Char('.');
    format.decimalSeparator = QLatin1Char(',');

    // The document id is taken from the first line found, not from the argument. A document
    // without lines therefore brings no notes, even if it has some.
    const QString idDocLinii = q.isEmpty() ? QString() : q.field(QStringLiteral("iddoc")).asString();
    f->Memo1->appendPlainText(idDocLinii.isEmpty() ? QString()
                                                   : u->citesteCampTextLung(QStringLiteral("doc"), QStringLiteral("obsnir"),
                                                                            QStringLiteral("iddoc"), idDocLinii));
    f->Memo2->appendPlainText(idDocLinii.isEmpty()
                                  ? QString()
                                  : u->citesteCampTextLung(QStringLiteral("doc"), QStringLiteral("obsbeneficiar"),
                                                           QStringLiteral("iddoc"), idDocLinii));
    // These two settings are numbers of decimals: n3 is used for prices as stored, n29 for
    // quantities and line values.
    const int n3 = p->optiune3;
    const int n29 = p->optiune29;
    const int zecimaleAcciza = u->citesteSetare(22);
    for (q.first(); !q.eof(); q.next()) {
        const auto camp = [&](const char *nume) { return q.field(QLatin1String(nume)); };
        const int i = f->adaugaLinieGoala(camp("denprodus").asString());
        const double cantitate = camp("cantitate").asFloat();
        const double pret = camp("pretfaratva").asFloat();
        const double cota = camp("cotatva").asFloat();
        f->seteazaTextLinie(i, f->colCantitate, grupat(cantitate, n29));
        f->seteazaTextLinie(i, f->colUm, camp("um").asString());
        f->seteazaTextLinie(i, f->colPretNomenclator, compact(pret, n3));
        f->seteazaTextLinie(i, f->colValoareFaraTva, compact(pret * cantitate, n29));
        // The stored position is reduced by one for the window: a line saved as 1 is shown as 0.
        f->seteazaTextLinie(i, f->colPoz, QString::number(camp("pozfact").asInteger() - 1));
        // Checked as text, so that a stored coefficient of 0 is still copied and only a blank one
        // is skipped.
        if (!camp("coeficient").asString().trimmed().isEmpty()) {
            f->seteazaTextLinie(i, f->colProcentCoef, grupat(camp("coeficient").asFloat(), 2));
            f->seteazaTextLinie(i, f->colDescriereCoef, camp("descrcoef").asString());
        }
        f->seteazaTextLinie(i, f->colCotaTva, compact(cota, 2));
        const QString idReper = camp("idreper").asString().trimmed();
        // A line without a product id, such as one typed freely, keeps its product and warehouse
        // columns unset. For the others, the code and the warehouse name are each read with a
        // separate query per line.
        if (!idReper.isEmpty()) {
            const QString idGestiune = camp("idgestiune").asString().trimmed();
            f->seteazaTextLinie(i, f->colIdReper, idReper);
            f->seteazaTextLinie(i, f->colCodReper, citesteCodProdus(idReper));
            f->seteazaTextLinie(i, f->colIdGestiune, idGestiune);
            f->seteazaTextLinie(i, f->colGestiune, citesteDenumireGestiune(idGestiune));
        }
        // Field pretfaratva holds the price as it was entered, and faratva tells how to read it.
        // With "0" it includes VAT: 119 at 19% gives 119 / 1.19 = 100 without VAT. With "1" it
        // excludes VAT: 100 at 19% gives 100 * 1.19 = 119 with VAT. The entered price keeps n3
        // decimals and the computed one gets at most 2. With another value neither price column is
        // written.
        const QString faraTva = camp("faratva").asString().trimmed();
        if (faraTva == QLatin1String("0")) {
            f->seteazaTextLinie(i, f->colPretFaraTva, compact(pret / (1 + cota / 100), 2));
            f->seteazaTextLinie(i, f->colPretCuTva, grupat(pret, n3));
        } else if (faraTva == QLatin1String("1")) {
            f->seteazaTextLinie(i, f->colPretFaraTva, grupat(pret, n3));
            f->seteazaTextLinie(i, f->colPretCuTva, compact(pret * (1 + cota / 100), 2));
        }
        f->seteazaTextLinie(i, f->colFaraTva, faraTva);
        // As with the coefficient, a blank id means there is no excise on the line and both
        // columns stay unset.
        if (!camp("idacciza").asString().trimmed().isEmpty()) {
            f->seteazaTextLinie(i, f->colIdAcciza, camp("idacciza").asString());
            f->seteazaTextLinie(i, f->colAcciza, grupat(camp("valacciza").asFloat(), zecimaleAcciza));
        }
        f->seteazaTextLinie(i, f->colTvaCoeficient, compact(cota, 2));
    }
    q.close();
    // Called once, after the last line is in the list.
    f->completeazaListaPozitii();
}

// Puts the buyer's name into the window's field and then runs the window's own button handler, so
// the field must be set first.
void TfsVechiFM::preiaCumparatorInFactura()
{
    TfacturaServFM *f = facturaServFM();
    f->Edit1->setText(fsVechiQ->field(QStringLiteral("denfirma")).asString());
    f->afiseazaBBClick();
}

// Fills the invoice window from the row under the cursor, then shows it modally, so the call
// returns only when the operator closes it. peTeren makes the number field visible and switches on
// the typed number mode. Proformas, offers and invoices to be duplicated all take this path.
void TfsVechiFM::genereazaFacturaDinSelectata(bool peTeren)
{
    if (!fsVechiQ->isActive() || fsVechiQ->isEmpty())
        return;
    TfacturaServFM *f = facturaServFM();
    // Reads the current row afresh at each call, down to the invoice name near the end, so nothing
    // in between may move the list cursor.
    const auto rand = [&](const char *nume) { return fsVechiQ->field(QLatin1String(nume)); };

    f->modDocumentPreluat = true;
    // The window is reused, and the loading below only appends, so leftovers of an earlier
    // document must go first.
    f->ListView2->clear();
    f->Memo1->clear();
    f->Memo2->clear();

    // Each lookup here is reopened and its combo reloaded before a key is set, so that the key is
    // sought among fresh rows.
    f->monedaQ->close();
    f->monedaQ->open();
    f->monedaDBLCB->reload();
    f->monedaDBLCB->setKeyValue(rand("codvaluta").asString().trimmed());
    f->echivalentMonedaQ->close();
    f->echivalentMonedaQ->open();
    f->echivalentMonedaDBLCB->reload();
    const QString echivalent = rand("codvalutaechivalent").asString().trimmed();
    // No equivalent currency on the source means no choice in the combo, which also drops one left
    // from before.
    if (echivalent.isEmpty())
        f->echivalentMonedaDBLCB->setCurrentIndex(-1);
    else
        f->echivalentMonedaDBLCB->setKeyValue(echivalent);

    // A date already present in the window is kept; only a blank one becomes today.
    if (f->dataEB->text().trimmed().isEmpty())
        f->dataEB->setText(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));

    // Only a proforma (FP) or an offer (OF) is named as the source in the notes. Other types, such
    // as a duplicated invoice, add no line. It is written before the document's own notes are
    // loaded, so it stands above them.
    const QString tip = rand("tipdoc").asString().trimmed();
    const QString sursa = rand("nrfactura").asString() + QStringLiteral(" din data ")
                          + rand("datafactura").asDate().toString(QStringLiteral("dd.MM.yyyy"));
    if (tip == QLatin1String("FP"))
        f->Memo1->appendPlainText(QStringLiteral("Factura proforma ") + sursa);
    else if (tip == QLatin1String("OF"))
        f->Memo1->appendPlainText(QStringLiteral("OFERTA ") + sursa);

    f->modTaxTVaQ->close();
    f->modTaxTVaQ->open();
    f->modTaxTVaDBLCB->reload();
    // A source with no VAT mode is given key 0.
    const QString modTva = rand("idtiptva").asString().trimmed();
    f->modTaxTVaDBLCB->setKeyValue(modTva.isEmpty() ? QStringLiteral("0") : modTva);
    f->afiseazaCursEchivalent();

    // One of the two figures is enough to show the equivalent. isVisibleTo is asked instead of
    // isVisible because the window may not be on screen yet, and isVisible would then be false.
    const bool areEchivalent = !rand("v7").isNull() || !rand("v8").isNull();
    if (areEchivalent && f->afiseazaValoareInRONCB->isVisibleTo(f)) {
        // The handler is called explicitly after ticking the box, and skipped when the box is
        // already ticked, so it does not run again for the same state.
        if (!f->afiseazaValoareInRONCB->isChecked()) {
            f->afiseazaValoareInRONCB->setChecked(true);
            f->afiseazaValoareInRONCBClick();
        }
    }

    incarcaPozitiiInFactura(rand("iddoc").asInteger());
    preiaCumparatorInFactura();

    f->modplataQ->close();
    f->modplataQ->setSql(QStringLiteral("SELECT * FROM modplata ORDER BY ordine, codmodplata"));
    f->modplataQ->open();
    f->DBLookupComboBox1->reload();
    f->DBLookupComboBox1->setKeyValue(rand("codmodplata").asString().trimmed());

    f->nrFactEB->setVisible(peTeren);
    f->modNumarTastat = peTeren;

    // The left join keeps a delegate whose shipment names no means of transport. Shipments whose
    // nrtransp begins with F- are left out, and so are those where it is NULL, since the
    // comparison is then not true. If several remain, the first row returned is used.
    platform::Query d(principalFM()->facturareDB);
    d.setSql(QStringLiteral("SELECT d.nume, d.prenume, d.seriebi, d.nrbi, d.eliberat, e.nrtransp, m.denmijltr, m.idmijltr "
                            "FROM delegat AS d JOIN expediere AS e ON e.iddelegat = d.iddelegat LEFT JOIN mijloctransp "
                            "AS m ON m.idmijltr = e.idmijltr WHERE e.iddoc = :piddoc AND substr(nrtransp,1,2)<>'F-'"));
    d.setParam(QStringLiteral("piddoc"), rand("iddoc").asInteger());
    d.open();
    // Gives an empty text when no shipment was found, so the delegate fields are blanked and do
    // not keep an earlier person's data.
    const auto delegat = [&](const char *nume) { return d.isEmpty() ? QString() : d.field(QLatin1String(nume)).asString(); };
    f->numeDelegEB->setText(delegat("nume"));
    f->prenDelegEB->setText(delegat("prenume"));
    f->serieBuletinEB->setText(delegat("seriebi"));
    f->nrBuletinEB->setText(delegat("nrbi"));
    f->nrTranspEB->setText(delegat("nrtransp"));
    f->mijlTranspQ->close();
    f->mijlTranspQ->open();
    f->transportLCB->reload();
    // A missing or unreadable id becomes 0, and anything below 1 falls back to key 1.
    const int mijloc = delegat("idmijltr").toInt();
    f->transportLCB->setKeyValue(QString::number(mijloc >= 1 ? mijloc : 1));

    f->descrEB->setText(rand("denfactura").asString());
    f->adaugaCursFacturareInObservatii();
    platform::ui::showModal(f);
}

// Passes false, so the number field is hidden. Duplicating an invoice makes the same call, as the
// source type is read from the row itself.
void TfsVechiFM::GenereazaFacturapebazauneiFacturiProforme1Click()
{
    genereazaFacturaDinSelectata(false);
}

void TfsVechiFM::GenereazaFacturapebazauneiFacturiProforme2Click()
{
    GenereazaFacturapebazauneiFacturiProforme1Click();
}

// Passes true: the number field is shown and the number is typed by the operator.
void TfsVechiFM::facturaFpMeniuClick()
{
    genereazaFacturaDinSelectata(true);
}

void TfsVechiFM::GenereazaFacturaPeTerenpebazauneiFacturiProforme1Click()
{
    facturaFpMeniuClick();
}

// Same path as for a proforma; for a plain invoice the difference is that no source line goes into
// the notes.
void TfsVechiFM::GenereazaFacturacuacelasicontinutDUPLICAFacturaClick()
{
    genereazaFacturaDinSelectata(false);
}

void TfsVechiFM::GenereazaFacturacuacelasicontinutDUPLICAFactura2Click()
{
    GenereazaFacturacuacelasicontinutDUPLICAFacturaClick();
}

void TfsVechiFM::GenereazaFacturacuacelasicontinutDUPLICAFactura1Click()
{
    genereazaFacturaDinSelectata(true);
}

void TfsVechiFM::GenereazaFacturaPeTerencuacelasicontinutDUPLICAFactura1Click()
{
    GenereazaFacturacuacelasicontinutDUPLICAFactura1Click();
}
