// The receipt issued with a free invoice, on the receipt form of the receipt
// model: every copy with the issuer, the payer, the amount in figures and in
// words, what it pays, the currency, logo and stamp.
#include "invoicing/facturaServ.h"
#include "invoicing/facturaServTiparire.h"
#include "invoicing/rapChitanta.h"

#include "app/principal.h"
#include "catalog/utilityNomenclator.h"
#include "common/tiparireSigla.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/report/components.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <exception>

using namespace platform::report;

namespace {

// The model comes from optiune120: 1 and 2 have their own form, and any other value falls to the
// base one. The two fill methods below reach the form through here instead of getting it as a
// parameter, so this choice has to agree with the form creeazaFormularChitanta returned; otherwise
// they would fill a different form from the one previewed. Both of them test the pointer for null.
TrapChitantaFM *formularChitanta()
{
    switch (principalFM()->optiune120) {
    case 1:
        return GlobalForm<TrapChitantaFM1>::form;
    case 2:
        return GlobalForm<TrapChitantaFM2>::form;
    default:
        return GlobalForm<TrapChitantaFM>::form;
    }
}

} // namespace

// Each value is worked out once and then written to every copy, so the copies agree. Pictures come
// first, then captions, then margin and style, and last the preview. With mod equal to 1 the
// receipt is shown as not yet saved; any other value prints it without the specimen picture.
void TfacturaServFM::tiparesteChitanta(int mod, int idDocChitanta)
{
    TrapChitantaFM *rap = nullptr;
    try {
        rap = creeazaFormularChitanta();
    } catch (const std::exception &) {
        // Any std::exception from the creation is reported as a closed default printer, and
        // nothing has been filled yet.
        platform::ui::message(QStringLiteral("Imprimanta 'default' a calculatorului este inchisa."),
                              QStringLiteral("Nu e valida imprimanta!"));
        return;
    }
    TutilityFM *u = utilityFM();
    TprincipalFM *p = principalFM();
    const QString serieChitanta = serieChiDBLCB->listText();
    const bool blanco = blancoCB->isChecked();

    for (const TrapChitantaFM::Copie &c : rap->copii()) {
        TtiparireSigla::pozitioneazaSigla(QStringLiteral("C"), QStringLiteral("SIGLACHITANTA"),
                                          QStringLiteral("rapChitantaFM"), c.sigla->name(), c.sigla, 0, serieChitanta);
        TtiparireSigla::afiseazaStampila(QStringLiteral("rapChitantaFM"), c.stampila->name(), c.stampila, serieChitanta,
                                         faraStampilaCB->isChecked());
    }

    rap->randat = false;
    rap->idDocument = idDocChitanta;
    rap->esteVizualizareNesalvata = mod == 1 ? 1 : 0;
    for (const TrapChitantaFM::Copie &c : rap->copii()) {
        // A zero size takes the specimen picture off a saved receipt. Both sizes are set on either
        // path, so the result does not depend on what the layout holds.
        c.specimen->setWidth(mod == 1 ? 273 : 0);
        c.specimen->setHeight(mod == 1 ? 65 : 0);
    }

    completeazaEmitentChitanta();

    const QString codValuta = TiparireFacturaServ::campCurent(monedaQ, QStringLiteral("codvaluta")).isEmpty()
                                  ? monedaDBLCB->keyValue()
                                  : TiparireFacturaServ::campCurent(monedaQ, QStringLiteral("codvaluta"));
    QString data;
    QString platitor;
    QString adresa;
    QString suma;
    QString litere;
    QString reprezentand;
    QString echivalent;
    if (blanco) {
        // A blank receipt gets dots to be filled in by hand, with a run sized for each field. The
        // RON equivalent stays empty, while series, number, currency and issuer are still printed.
        data = QString(20, QLatin1Char('.'));
        platitor = QString(160, QLatin1Char('.'));
        adresa = QString(168, QLatin1Char('.'));
        suma = QString(62, QLatin1Char('.'));
        litere = QString(168, QLatin1Char('.'));
        reprezentand = QString(168, QLatin1Char('.'));
    } else {
        data = dataEB->text();
        platitor = TiparireFacturaServ::campCurent(listaFirmeQ, QStringLiteral("denfirma"))
                   + TiparireFacturaServ::formeazaTextRegComCodFiscal(TiparireFacturaServ::campCurent(listaFirmeQ, QStringLiteral("nrregcom")),
                                                                      TiparireFacturaServ::campCurent(listaFirmeQ, QStringLiteral("codfiscal")));
        adresa = TiparireFacturaServ::campCurent(listaFirmeQ, QStringLiteral("adrfirma")) + QStringLiteral(" - ")
                 + TiparireFacturaServ::campCurent(listaFirmeQ, QStringLiteral("denjudet"));
        suma = valChiEB->text();
        // The copy is taken before the conversion to words and put back after it, so a change of
        // separators made on the way does not reach later number texts.
        const platform::FormatSettings separatori = platform::formatSettings();
        litere = transformaSumaInLitere(suma.trimmed(), codValuta);
        platform::formatSettings() = separatori;
        reprezentand = QStringLiteral("contravaloare factura ") + seriaDBLCB->listText() + numarLL->text();
        echivalent = TiparireFacturaServ::formeazaTextEchivalentLei(idDocChitanta);
    }

    const QString subsol = u->compuneTextSubsolDocument(QStringLiteral(" - Zoruvaz ezazovarevudi "));
    for (const TrapChitantaFM::Copie &c : rap->copii()) {
        // zileEB supplies the receipt number here, in spite of its name.
        c.nrchiQRL->caption = QStringLiteral("Seria ") + serieChitanta + QStringLiteral(" nr. ") + zileEB->text();
        c.dataQRL->caption = data;
        c.cumpQRL->caption = platitor;
        c.echivalentRONQRL->caption = echivalent;
        c.adresaQRL->caption = adresa;
        c.sumaQRL->caption = suma;
        c.litereQRL->caption = litere;
        c.reprezQRL->caption = reprezentand;
        c.semnaturaLumentarQRL->caption = subsol;
        if (p->optiune132 == 0)
            c.alteDate->lines << alteDateMM->toPlainText();
    }
    completeazaIntocmitChitanta();

    for (const TrapChitantaFM::Copie &c : rap->copii()) {
        c.moneda->caption = codValuta;
        // The comparison ignores case, so RON and ron both give a blank title, while EUR gives the
        // foreign currency one.
        c.titluValuta->caption = codValuta.compare(QLatin1String("RON"), Qt::CaseInsensitive) != 0
                                     ? QStringLiteral("PENTRU OPERATIUNI IN VALUTA")
                                     : QStringLiteral(" ");
    }

    // Extra bottom margin, tenths of an inch (option 14).
    const double v = citesteSetareCamp(14, QStringLiteral("valoarecurenta")) * 0.1;
    if (v > 0) {
        // The unit is set before the margin is read, so that both terms of the sum are inches: a
        // setting of 3 gives v = 0.3, added to the margin the layout has. Zero or less leaves
        // units and margin alone.
        rap->raport->units = Unit::Inches;
        rap->raport->setBottomMargin(rap->raport->bottomMargin() + v);
    }

    TiparireFacturaServ::aplicaTiparNegruRaport(rap);
    TiparireFacturaServ::aplicaStilRaport(rap);

    previzualizareDeschisa = true;
    rap->raport->preview();
    try {
        // An exception from the release is swallowed so that the flag below is still cleared.
        elibereazaFormularChitanta();
    } catch (...) {
    }
    previzualizareDeschisa = false;
}

void TfacturaServFM::completeazaEmitentChitanta()
{
    TrapChitantaFM *rap = formularChitanta();
    if (!rap)
        return;
    platform::Database &db = principalFM()->facturareDB;
    {
        // This query lives in its own block and is gone before the next one is opened on the same
        // database. The issuer is read once, and the row stays current while the loop copies it to
        // each receipt.
        platform::Query q(db);
        // The outer join keeps the issuer's row when its county code has no match; denjudet is
        // then null.
        q.setSql(QStringLiteral("select e.denemitent, e.adremitent, e.nrregcom, e.codfiscal, e.capitalsocial, j.denjudet "
                                "from emitent AS e LEFT OUTER JOIN judet AS j ON e.codjudet = j.codjudet"));
        q.open();
        for (const TrapChitantaFM::Copie &c : rap->copii()) {
            c.emitentQRL->caption = TiparireFacturaServ::campCurent(&q, QStringLiteral("denemitent"));
            c.emNrRegQRL->caption = TiparireFacturaServ::campCurent(&q, QStringLiteral("nrregcom"));
            c.emAdrQRL->caption = TiparireFacturaServ::campCurent(&q, QStringLiteral("adremitent"));
            c.emJudetQRL->caption = TiparireFacturaServ::campCurent(&q, QStringLiteral("denjudet"));
            c.emCifQRL->caption = TiparireFacturaServ::campCurent(&q, QStringLiteral("codfiscal"));
            c.emCsQRL->caption = TiparireFacturaServ::campCurent(&q, QStringLiteral("capitalsocial"));
        }
    }
    platform::Query q(db);
    // Just the account marked implicit is asked for. An account with no matching bank still gives
    // its number.
    q.setSql(QStringLiteral("select ec.idemicontbanca, ec.nrcont, b.denbanca from emicontbanca AS ec "
                            "LEFT JOIN banca AS b ON ec.idbanca = b.idbanca WHERE ec.implicit = '1'"));
    q.open();
    for (const TrapChitantaFM::Copie &c : rap->copii()) {
        c.emContQRL->caption = TiparireFacturaServ::campCurent(&q, QStringLiteral("nrcont"));
        c.emBancaQRL->caption = TiparireFacturaServ::campCurent(&q, QStringLiteral("denbanca"));
    }
}

void TfacturaServFM::completeazaIntocmitChitanta()
{
    TrapChitantaFM *rap = formularChitanta();
    if (!rap)
        return;
    for (const TrapChitantaFM::Copie &c : rap->copii()) {
        // A blank receipt gets dotted lines for the name and CNP; otherwise they are those of the
        // employee in idAngajatUtilizator.
        if (blancoCB->isChecked())
            utilityFM()->completeazaLiniiPunctate(c.intocmitQRL, c.cnpQRL);
        else
            utilityFM()->afiseazaNumeSiCnpAngajat(c.intocmitQRL, c.cnpQRL, principalFM()->idAngajatUtilizator);
    }
}
