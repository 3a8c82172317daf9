/*
 * Prints a receipt by filling a shared global form and then previewing it or sending it to the
 * default printer. The print routine creates the form, places logo and stamp, has the issuer block
 * filled from the database, writes the receipt data on each copy, applies the styles and shows the
 * result, releasing the form on the way out. The issuer routine takes no form as argument: it
 * finds the current one through the receipt model option, so it has an effect only while that form
 * exists.
 */
#include "cash/tiparireChitanta.h"

#include "app/principal.h"
#include "common/tiparireSigla.h"
#include "common/utility.h"
#include "invoicing/facturaServTiparire.h"
#include "invoicing/rapChitanta.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/report/components.h"
#include "platform/report/report.h"
#include "platform/ui/dialogs.h"

#include <QPrinter>
#include <QPrinterInfo>

#include <exception>

using namespace platform::report;

namespace {

// The three models live in separate global pointers, and the option is read at each call, so it
// must still have the value it had when the form was created. The result is null when that model
// has no form at the moment.
TrapChitantaFM *formularCurent()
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

// Gives an empty text when the query returned no row, so a missing issuer or default account
// leaves blank labels instead of a read from a row that is not there.
QString campTiparireChitanta(platform::Query &q, const QString &nume)
{
    return q.isEmpty() ? QString() : q.field(nume).asString();
}

} // namespace

// Reads issuer and account once and writes them on all copies. Without a current form it returns
// before any query.
void completeazaDateEmitentChitanta()
{
    TrapChitantaFM *rap = formularCurent();
    if (!rap)
        return;
    platform::Database &db = principalFM()->facturareDB;
    platform::Query q(db);
    // The outer join keeps the issuer even when its county code matches nothing. The bank join
    // below does the same for an account without a known bank.
    q.setSql(QStringLiteral("select e.denemitent, e.adremitent, e.nrregcom, e.codfiscal, e.capitalsocial, j.denjudet "
                            "from emitent AS e LEFT OUTER JOIN judet AS j ON e.codjudet = j.codjudet"));
    q.open();
    platform::Query cont(db);
    cont.setSql(QStringLiteral("select ec.nrcont, b.denbanca from emicontbanca AS ec "
                               "LEFT JOIN banca AS b ON ec.idbanca = b.idbanca WHERE ec.implicit = '1'"));
    cont.open();
    for (const TrapChitantaFM::Copie &c : rap->copii()) {
        c.emitentQRL->caption = campTiparireChitanta(q, QStringLiteral("denemitent"));
        c.emNrRegQRL->caption = campTiparireChitanta(q, QStringLiteral("nrregcom"));
        c.emAdrQRL->caption = campTiparireChitanta(q, QStringLiteral("adremitent"));
        c.emJudetQRL->caption = campTiparireChitanta(q, QStringLiteral("denjudet"));
        c.emCifQRL->caption = campTiparireChitanta(q, QStringLiteral("codfiscal"));
        c.emCsQRL->caption = campTiparireChitanta(q, QStringLiteral("capitalsocial"));
        c.emContQRL->caption = campTiparireChitanta(cont, QStringLiteral("nrcont"));
        c.emBancaQRL->caption = campTiparireChitanta(cont, QStringLiteral("denbanca"));
    }
}

// Any exception while the form is being built is reported to the user as a printer that is not
// available, and nothing else is done.
void tiparesteChitanta(const DateTiparireChitanta &d)
{
    TrapChitantaFM *rap = nullptr;
    try {
        rap = creeazaFormularChitanta();
    } catch (const std::exception &) {
        platform::ui::message(QStringLiteral("Imprimanta 'default' a calculatorului este inchisa."),
                              QStringLiteral("Nu e valida imprimanta!"));
        return;
    }
    // Declared only after the form was created, so a failed creation releases nothing, while every
    // later exit, by return or by exception, does. The catch-all is needed because an exception
    // leaving a destructor would end the program.
    struct Eliberare
    {
        ~Eliberare()
        {
            try {
                elibereazaFormularChitanta();
            } catch (...) {
            }
        }
    } eliberare;

    for (const TrapChitantaFM::Copie &c : rap->copii()) {
        TtiparireSigla::pozitioneazaSigla(QStringLiteral("C"), QStringLiteral("SIGLACHITANTA"),
                                          QStringLiteral("rapChitantaFM"), c.sigla->name(), c.sigla, 0, d.serie);
        TtiparireSigla::afiseazaStampila(QStringLiteral("rapChitantaFM"), c.stampila->name(), c.stampila, d.serie,
                                         d.faraStampila);
        // The specimen image gets its size, 273 by 65, only for an unsaved receipt (mod 1); for a
        // saved one it shrinks to 0 by 0 and so does not appear.
        c.specimen->setWidth(d.mod == 1 ? 273 : 0);
        c.specimen->setHeight(d.mod == 1 ? 65 : 0);
    }
    rap->randat = false;
    rap->idDocument = d.idDoc;
    rap->esteVizualizareNesalvata = d.mod == 1 ? 1 : 0;
    completeazaDateEmitentChitanta();

    TutilityFM *u = utilityFM();
    QString litere;
    if (!d.blanco) {
        // The separators are global settings, so they are copied before the conversion to words
        // and put back after it; whatever the conversion changes there does not reach the rest of
        // the program. A blank receipt has no amount to convert.
        const platform::FormatSettings separatori = platform::formatSettings();
        litere = transformaSumaInLitere(d.sumaPentruLitere.trimmed(), d.moneda);
        platform::formatSettings() = separatori;
    }
    const QString subsol = u->compuneTextSubsolDocument(QStringLiteral(" - Zoruvaz ezazovarevudi "));
    for (const TrapChitantaFM::Copie &c : rap->copii()) {
        c.nrchiQRL->caption = d.numarText;
        // A blank receipt gets rows of dots to be filled in by hand, but keeps its number, the
        // issuer block and the footer.
        if (d.blanco) {
            c.dataQRL->caption = QString(20, QLatin1Char('.'));
            c.cumpQRL->caption = QString(160, QLatin1Char('.'));
            c.adresaQRL->caption = QString(168, QLatin1Char('.'));
            c.sumaQRL->caption = QString(62, QLatin1Char('.'));
            c.litereQRL->caption = QString(168, QLatin1Char('.'));
            c.reprezQRL->caption = QString(168, QLatin1Char('.'));
            c.echivalentRONQRL->caption.clear();
            u->completeazaLiniiPunctate(c.intocmitQRL, c.cnpQRL);
        } else {
            c.dataQRL->caption = d.data;
            c.cumpQRL->caption = d.platitor;
            c.adresaQRL->caption = d.adresa;
            c.sumaQRL->caption = d.suma;
            c.litereQRL->caption = litere;
            c.reprezQRL->caption = d.reprezentand;
            c.echivalentRONQRL->caption = d.echivalent;
            u->afiseazaNumeSiCnpAngajat(c.intocmitQRL, c.cnpQRL, d.idAngajat);
        }
        c.semnaturaLumentarQRL->caption = subsol;
        // The lines are appended to what the component already holds, not put in its place.
        if (!d.faraDateSuplimentare)
            c.alteDate->lines << d.alteDate;
        if (!d.blanco)
            c.moneda->caption = d.moneda;
        // The comparison ignores case, so "ron" and "RON" both leave a single space here, while
        // "EUR" brings the foreign currency title.
        c.titluValuta->caption = d.moneda.compare(QLatin1String("RON"), Qt::CaseInsensitive) != 0
                                     ? QStringLiteral("PENTRU OPERATIUNI IN VALUTA")
                                     : QStringLiteral(" ");
    }

    // A cancelled receipt says so in its title.
    for (int k = 0; k < rap->copii().size() && !d.titluSufix.isEmpty(); ++k)
        if (auto *titlu = dynamic_cast<Label *>(
                rap->raport->findComponent(QStringLiteral("etichetaChitanta") + QString::number(k + 1))))
            titlu->caption += d.titluSufix;

    TiparireFacturaServ::aplicaTiparNegruRaport(rap);
    TiparireFacturaServ::aplicaStilRaport(rap);

    // Both branches need the form alive, and it is released as soon as this function returns, so
    // preview has to hold control until the user has finished with it.
    if (d.directLaImprimanta) {
        QPrinter imprimanta(QPrinterInfo::defaultPrinter());
        rap->raport->printTo(imprimanta);
    } else {
        rap->raport->preview();
    }
}
