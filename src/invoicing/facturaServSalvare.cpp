// "SALVEAZA si genereaza FACTURA": from the click to an empty window ready for
// the next invoice. The checks and confirmations run first; the window is
// then read once and the rows are written in one transaction on the
// company connection (SalvareFacturaServ); after the commit come the
// marketplace stock update, the print and the reset.
#include "invoicing/facturaServ.h"
#include "invoicing/facturaServSalvare.h"
#include "invoicing/facturaServSalvareInterne.h"

#include "admin/setariDiverse.h"
#include "app/principal.h"
#include "common/utility.h"
#include "fiscal/imprimantaMobila.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QUrl>

using salvarefactura::mesaj;
using salvarefactura::textEroare;

namespace {

void mesajFacturaNesalvata(const std::exception &e)
{
    platform::ui::ask({QStringLiteral("Eroare la salvarea facturii"),
                       QStringLiteral("Factura nu a fost salvata.!\r\n\r\n") + textEroare(e), platform::ui::Icon::None,
                       platform::ui::Ok, platform::ui::Ok});
}

// The wait cursor while the save runs (it may wait for another computer's
// save of the same series or products).
class CursorAsteptare
{
public:
    CursorAsteptare() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorAsteptare() { sfarseste(); }
    void sfarseste()
    {
        if (m_activ)
            QApplication::restoreOverrideCursor();
        m_activ = false;
    }

private:
    bool m_activ = true;
};

bool intreabaFacturaServSalvare(const QString &text, const QString &titlu)
{
    return platform::ui::ask({titlu, text, platform::ui::Icon::Question, platform::ui::Yes | platform::ui::No,
                              platform::ui::No})
        == platform::ui::Yes;
}

// Asks the marketplace connector to refresh the stock of every product of
// the invoice that the marketplace lists, one request a second. Runs only
// when the marketplace lists products (known from the save); the invoice's
// listed codes come in one statement. Errors end the step silently: the
// invoice is saved already.
void actualizeazaStocMarketplace(TfacturaServFM &f, const RezultatSalvareFactura &rezultat)
{
    if (!rezultat.marketplace)
        return;
    try {
        QStringList produse;
        for (int i = 0; i < f.numarLinii(); ++i) {
            bool ok = false;
            const int idReper = f.textLinie(i, f.colIdReper).trimmed().toInt(&ok);
            if (ok && !produse.contains(QString::number(idReper)))
                produse << QString::number(idReper);
        }
        if (produse.isEmpty())
            return;
        platform::Query listate(principalFM()->facturareDB);
        listate.setSql(QStringLiteral("SELECT DISTINCT e.idreper, trim(e.ean) AS ean FROM nomenclatoredi e "
                                      "WHERE e.idreper IN (%1) AND trim(e.ean) <> '' AND EXISTS (SELECT 1 FROM "
                                      "marketplace_emag m WHERE trim(CAST(m.ean AS text)) = trim(e.ean))")
                           .arg(produse.join(QLatin1Char(','))));
        listate.open();
        QStringList coduri;
        // In the order of the invoice's lines, each code once.
        for (const QString &idReper : std::as_const(produse)) {
            if (listate.locate(QStringLiteral("idreper"), idReper)) {
                const QString cod = listate.field(QStringLiteral("ean")).asString();
                if (!coduri.contains(cod))
                    coduri << cod;
            }
        }
        const QString adresa = coduri.isEmpty() ? QString() : utilityFM()->citesteSetareAlta(6);
        for (const QString &cod : std::as_const(coduri)) {
            utilityFM()->incarcaPaginaWeb(adresa + QStringLiteral("/emag/updateStocToMarketPlaceEmag?ean=")
                                              + QString::fromLatin1(QUrl::toPercentEncoding(cod)),
                                          false);
            QThread::msleep(1000);
        }
    } catch (const std::exception &) {
    }
}

} // namespace

void TfacturaServFM::initSalvare()
{
    connect(salveazaBB, &QPushButton::clicked, this, [this] { salveazaBBClick(); });
    connect(maiMulteCB, &QCheckBox::clicked, this, [this] { maiMulteCBClick(); });
}

void TfacturaServFM::salveazaBBClick()
{
    // The checks, the save and the reset read the options from one reading.
    const TutilityFM::SetariMemorate setari;
    try {
        // A connection lost since the last statement is opened again here,
        // not found broken in the middle of the save.
        utilityFM()->verificaConexiunea();
        if (!nuModificaOraCB->isChecked())
            oraLivrareME->setText(utilityFM()->citesteOraServer());
        if (!verificaListareAnterioara() || !valideazaFactura())
            return;
    } catch (const std::exception &e) {
        mesajFacturaNesalvata(e);
        return;
    }

    if (blancoCB->isChecked()
        && !intreabaFacturaServSalvare(QStringLiteral("ATENTIE!\r\nAti bifat optiunea Factura BLANCO - se va genera un document gol!\r\n"
                                    "Contunati generarea unei FACTURI BLANCO ?"),
                     QStringLiteral("ATENTIONARE")))
        return;
    if (DBLookupComboBox1->keyValue() == QLatin1String("99") && !DBLookupComboBox1->currentText().trimmed().isEmpty()
        && preiaDocIncasareCB->isChecked() && emiteBonFiscalBB->isVisibleTo(this)
        && !intreabaFacturaServSalvare(QStringLiteral("ATENTIE!\r\nBonul fiscal a fost emis?\r\nContinuati salvarea si generarea facturii "
                                    "fara emiterea bonului fiscal?\r\n\r\nYES - se emite factura fara emiterea bonul "
                                    "fiscal\r\nNO - nu se salveaza si nu se emite factura cu posibilitatea reluarii "
                                    "operatiunii"),
                     QStringLiteral("ATENTIONARE"))) {
        emiteBonFiscalBB->setFocus();
        return;
    }

    // The window as it stands; a text that is not a number or a date stops
    // here, before anything is written.
    DateFacturaServ date;
    platform::Database &db = principalFM()->facturareDB;
    try {
        date = colecteazaDateFactura(*this);
        if (!pregatesteStocFactura(db, date))
            return;
    } catch (const std::exception &e) {
        mesajFacturaNesalvata(e);
        return;
    }

    // One transaction, run again from the same data on a deadlock; no box
    // opens while it holds its locks: the writers' messages wait and are
    // shown after the rollback.
    RezultatSalvareFactura rezultat;
    CursorAsteptare cursor;
    try {
        rezultat = SalvareFacturaServ::salveaza(db, date);
    } catch (const std::exception &e) {
        cursor.sfarseste();
        salvarefactura::arataMesajeAmanate();
        mesajFacturaNesalvata(e);
        return;
    }
    cursor.sfarseste();

    // Committed. Nothing from here on is told as a failed save: a failing
    // step says what it is, and the window is emptied whatever happens.
    salvarefactura::arataMesajeAmanate();
    numarFacturaText = rezultat.nrFactura;
    textSerieNumarFactura = rezultat.textSerieNumar;
    numarFacturaAlocat = rezultat.numarFactura;
    idDocFacturaSalvata = rezultat.idDoc;
    idFacturaSalvata = rezultat.idFactura;
    idDocChitantaSalvata = rezultat.idDocChitanta;
    if (date.plata.genereazaChitanta())
        zileEB->setText(rezultat.numarChitanta);

    // After the commit nothing undoes the invoice.
    // (The sale contract, option 147, has no routine in this program yet.)
    if (principalFM()->optiune155 && rezultat.idDoc > 0) {
        try {
            genereazaFacturaImprimantaMobila(rezultat.idDoc);
        } catch (const std::exception &e) {
            platform::ui::error(textEroare(e), QStringLiteral("Eroare"));
        }
    }
    actualizeazaStocMarketplace(*this, rezultat);
    if (tiparesteFacturaSalvata) {
        try {
            tiparesteFacturaSalvata(rezultat.idDoc, rezultat.idDocChitanta);
        } catch (const std::exception &e) {
            platform::ui::error(textEroare(e), QStringLiteral("Eroare"));
        }
    }
    try {
        reinitializeazaFereastra();
    } catch (const std::exception &e) {
        golesteFereastraDupaSalvare();
        platform::ui::warning(QStringLiteral("Factura ") + rezultat.nrFactura
                                  + QStringLiteral(" a fost salvata.\r\nFereastra nu a putut fi pregatita pentru "
                                                   "factura urmatoare:\r\n")
                                  + textEroare(e),
                              QStringLiteral("Atentie"));
    }
    modDocumentPreluat = false;
    modComandaService = false;

    // The series list shows the counter just written.
    if (serieQ->isActive()) {
        const QString idSerie = QString::number(date.idSerie);
        try {
            serieQ->refresh();
            serieQ->locate(QStringLiteral("idseriedoc"), date.idSerie);
            seriaDBLCB->reload();
            seriaDBLCB->setKeyValue(idSerie);
        } catch (const std::exception &) {
        }
    }
}

void TfacturaServFM::maiMulteCBClick()
{
    const bool bifat = maiMulteCB->isChecked();
    niv1RB->setEnabled(bifat);
    niv2RB->setEnabled(bifat);
    niv1RB->setAutoExclusive(false);
    niv2RB->setAutoExclusive(false);
    niv1RB->setChecked(bifat);
    niv2RB->setChecked(false);
    niv1RB->setAutoExclusive(true);
    niv2RB->setAutoExclusive(true);
}

void TfacturaServFM::ActiveazaValidareadeStoc1Click()
{
    platform::ui::showModal(setariDiverseFM());
    afiseazaCampStoc();
}
