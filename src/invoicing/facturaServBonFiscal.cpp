// The fiscal receipt of an invoice paid by fiscal receipt: printed on this
// computer's cash register through the driver of its model, logged with its
// lines, then the invoice is saved, which links the receipt to it.
#include "invoicing/facturaServ.h"

#include "app/principal.h"
#include "common/utility.h"
#include "fiscal/casaMarcat.h"
#include "fiscal/liniiBonFiscal.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>
#include <stdexcept>

namespace {

// An inactive, empty or exhausted query, or one without the field, gives an empty string, so the
// receipt texts can be composed even with no buyer at hand. Otherwise the value comes from the
// current record, so the query must already stand on the invoice's buyer.
QString campCumparator(const platform::Query *q, const QString &camp)
{
    if (!q->isActive() || q->isEmpty() || q->eof() || !q->hasField(camp))
        return QString();
    return q->field(camp).asString();
}

// The invoice's lines laid out as the receipt-line writer reads them: the
// invoice list keeps the coefficient's VAT rate before the service work and
// the alternative code, one column further than the till's list.
std::unique_ptr<platform::ui::ListView> liniiInOrdineaCasei(const TfacturaServFM &f)
{
    auto lista = std::make_unique<platform::ui::ListView>();
    // One column more than there are cells, because the item's own text takes the first column and
    // the empty cells follow it.
    lista->setColumnCount(coloanaBon::Numar + 1);
    for (int r = 0; r < f.numarLinii(); ++r) {
        QStringList celule;
        for (int c = 0; c < coloanaBon::Numar; ++c)
            celule << QString();
        auto *item = lista->addItem(f.textLinie(r, f.colDenumire), celule);
        Q_UNUSED(item);
        // Up to the service work both lists number their columns alike, so these cells go across
        // one to one. The two after them are fetched through the invoice's own column numbers.
        for (int c = coloanaBon::Cantitate; c < coloanaBon::IdNomenclatorLucrariService; ++c)
            scrieCelulaBon(lista.get(), r, c, f.textLinie(r, c));
        scrieCelulaBon(lista.get(), r, coloanaBon::IdNomenclatorLucrariService, f.textLinie(r, f.colIdLucrareService));
        scrieCelulaBon(lista.get(), r, coloanaBon::CodAlternativ, f.textLinie(r, f.colCodAlternativ));
    }
    return lista;
}

// Pads with blanks on the right. A longer text is kept whole, since truncation is switched off.
QString completeazaLa(const QString &text, int lungime)
{
    return text.leftJustified(lungime, QLatin1Char(' '), false);
}

} // namespace

void TfacturaServFM::initBonFiscal()
{
    connect(emiteBonFiscalBB, &QPushButton::clicked, this, [this] { emiteBonFiscalBBClick(); });
}

// Each step pads the whole text so far, so the widths are cumulative: the tax code ends at 18, the
// name at 48, the address at 158. For the code RO123456 the first part has 11 characters and gets
// 7 blanks, so the name starts at offset 18.
QString TfacturaServFM::compuneTextClientBonFiscal() const
{
    QString text = completeazaLa(QStringLiteral("Rd0") + campCumparator(listaFirmeQ, QStringLiteral("codfiscal")), 18);
    text = completeazaLa(text + campCumparator(listaFirmeQ, QStringLiteral("denfirma")), 48);
    return completeazaLa(text + campCumparator(listaFirmeQ, QStringLiteral("adrfirma")), 158);
}

// Gathers lines, payments, total and currency from the window's fields; the texts that depend on
// the register model are filled in afterwards by emiteBonFiscalBBClick.
BonFiscal TfacturaServFM::bonFiscalFactura() const
{
    BonFiscal bon;
    bon.linii = liniiPentruCasa(ListView2);
    const platform::ui::LookupCombo *combo[3] = {DBLookupComboBox2, DBLookupComboBox3, DBLookupComboBox4};
    platform::Query *lista[3] = {modPlataBFQ2, modPlataBFQ3, modPlataBFQ4};
    const QLineEdit *sume[3] = {sumaIncasataEB2, sumaIncasataEB3, sumaIncasataEB4};
    // The three arrays run in parallel: payment slot i belongs to the combo, query and amount
    // field at the same index.
    for (int i = 0; i < 3; ++i) {
        PlataBonFiscal &p = bon.plati[size_t(i)];
        p.denumire = combo[i]->currentText();
        p.suma = sume[i]->text();
        const QString id = combo[i]->keyValue();
        // The id and code are set only when the chosen key is found in its list; otherwise they
        // keep the defaults of PlataBonFiscal, while the name and amount are still passed on as
        // typed. A successful search also moves the query to that record, which the next read of
        // the code relies on.
        if (!id.isEmpty() && lista[i]->isActive()
            && lista[i]->locate(QStringLiteral("idcmmodplatabf"), id)) {
            p.idModPlata = id.toInt();
            p.codModPlata = lista[i]->field(QStringLiteral("codcmmodplatabf")).asInteger();
        }
    }
    bon.total = totalFactEB->text();
    bon.codValuta = monedaDBLCB->keyValue().isEmpty() ? QStringLiteral("RON") : monedaDBLCB->keyValue();
    return bon;
}

void TfacturaServFM::emiteBonFiscalBBClick()
{
    if (!verificaListareAnterioara() || !valideazaFactura())
        return;
    if (DBLookupComboBox2->currentText().trimmed().isEmpty() && DBLookupComboBox3->currentText().trimmed().isEmpty()
        && DBLookupComboBox4->currentText().trimmed().isEmpty()) {
        platform::ui::warning(QStringLiteral("Nu ati selectat nici o modalitate de incasare!"),
                              QStringLiteral("Atentionare"));
        DBLookupComboBox2->setFocus();
        return;
    }
    reincarcaPozitiiPlataBonFiscal();

    const int model = idModelCasaMarcat;
    SetariCasaMarcat setari;
    if (setariCasaMarcat && setariCasaMarcat->isActive() && !setariCasaMarcat->isEmpty())
        setari = SetariCasaMarcat::dinRand(*setariCasaMarcat);
    // Set after the settings row is read, so the window's model wins over whatever the row holds.
    setari.idModel = model;
    std::unique_ptr<CasaMarcat> casa = CasaMarcat::creeaza(setari);
    if (!casa)
        return; // a model without a driver here: no receipt, no message

    const QString serieNumar = seriaDBLCB->currentText() + numarLL->text();
    BonFiscal bon = bonFiscalFactura();
    // The text printed and the text logged may differ: models 5 and 6 print the bare number, yet
    // the log still gets series and number. Models 10 to 12 log the full printed text.
    QString textLog = serieNumar;
    switch (model) {
    case 3:
        bon.textPeBon = serieNumar;
        bon.plataPartiala = true;
        break;
    case 5:
    case 6:
        bon.textPeBon = numarLL->text();
        break;
    case 10:
    case 11:
    case 12:
        bon.textPeBon = QStringLiteral("Inc.Fact.") + serieNumar + QLatin1Char('/')
                        + campCumparator(listaFirmeQ, QStringLiteral("denfirma"));
        textLog = bon.textPeBon;
        if (principalFM()->optiune180 != 0)
            bon.codFiscalClient = campCumparator(listaFirmeQ, QStringLiteral("codfiscal")).trimmed();
        break;
    case 21:
        textClientBonFiscal = compuneTextClientBonFiscal();
        bon.textPeBon = serieNumar;
        bon.linieClient = textClientBonFiscal;
        break;
    default:
        bon.textPeBon = serieNumar;
        break;
    }
    if (!casa->emiteBonFiscal(bon))
        return; // the driver showed why; the operator may try again

    // From here on the receipt is already printed, so the log text can replace the printed one in
    // the same structure.
    bon.textPeBon = textLog;
    int idLog = 0;
    try {
        idLog = casa->salveazaLogBonFiscal(bon); // shows its own message on failure
        casa.reset();
        const auto lista = liniiInOrdineaCasei(*this);
        for (int r = 0; r < lista->itemCount(); ++r)
            salveazaLinieBonFiscal(principalFM()->facturareDB, lista.get(), r, model, 0, idLog, -1, QString(),
                                   QString(), QString());
    } catch (const platform::DbError &e) {
        // A zero id means the log itself failed and has already shown its message; a positive one
        // means the failure came while writing the lines, which nobody has reported yet.
        if (idLog > 0)
            platform::ui::message(QStringLiteral("Salvare pozitii bon fiscal in baza de date nereusita!\r\n")
                                      + QString::fromUtf8(e.what()),
                                  QStringLiteral("Atentie"), platform::ui::Icon::Error);
        return;
    } catch (const std::exception &e) {
        platform::ui::message(QString::fromUtf8(e.what()), QStringLiteral("Atentie"), platform::ui::Icon::Error);
        return;
    }
    // Must be set before the save button is clicked, because the save reads the receipt's id from
    // it.
    idBonFiscalEmis = idLog;
    emiteBonFiscalBB->setVisible(false);
    // isHidden looks at the button's own hidden flag, so a hidden parent does not count as a
    // hidden button here.
    if (!salveazaBB->isHidden())
        salveazaBB->click();
}
