// Printing saved goods-received notes from the register: everything read
// from the database by the note's id onto the note's report form, previewed,
// or sent to the printer one note after the other.
#include "stock/nirVechi.h"

#include "app/principal.h"
#include "common/tiparireEmitent.h"
#include "common/tiparireInSerie.h"
#include "common/tiparireLinii.h"
#include "common/utility.h"
#include "invoicing/facturaServTiparire.h"
#include "platform/db/query.h"
#include "platform/report/components.h"
#include "platform/report/report.h"
#include "platform/ui/dialogs.h"
#include "stock/raportNir.h"
#include "stock/prelNirInterne.h"

#include <exception>

namespace {

// One row of a query by the note's id; empty texts when there is none.
class Rand
{
public:
    // The query runs in the constructor, so the row can be read as soon as the object exists. The
    // id is bound only when the statement names :piddoc; the issuer's statement does not, and the
    // 0 passed with it goes unused.
    Rand(const QString &sql, int idDoc)
        : q(principalFM()->facturareDB)
    {
        q.setSql(sql);
        if (sql.contains(QStringLiteral(":piddoc")))
            q.setParam(QStringLiteral("piddoc"), idDoc);
        q.open();
    }
    // A missing row, a NULL and an empty value all come back as the same empty text, so the label
    // code can trim and join values without checks. The row test stands first: with no row, no
    // field value is read.
    QString operator()(const char *camp) const
    {
        return q.isEmpty() || q.field(QLatin1String(camp)).isNull() ? QString() : q.field(QLatin1String(camp)).asString();
    }
    bool gasit() const { return !q.isEmpty(); }

private:
    platform::Query q;
};

} // namespace

void TnirVechiFM::afiseazaDateFurnizor(int idDoc)
{
    const Rand c(QStringLiteral("SELECT f.*, j.denjudet FROM doc d JOIN firma f ON f.idfirma = d.idfirma "
                                "LEFT JOIN judet j ON j.codjudet = f.codjudet WHERE d.iddoc = :piddoc"),
                 idDoc);
    // The lambda borrows c by reference, which holds only until this method returns.
    raportNirFM()->completeazaFurnizor([&c](const char *camp) { return c(camp); });
}

void TnirVechiFM::afiseazaDateEmitent()
{
    const Rand c(QStringLiteral("SELECT e.*, j.denjudet FROM emitent e LEFT JOIN judet j ON j.codjudet = e.codjudet "
                                "LIMIT 1"),
                 0);
    raportNirFM()->completeazaEmitent([&c](const char *camp) { return c(camp); });
}

void TnirVechiFM::afiseazaGestiune(int idDoc)
{
    TraportNirFM *r = raportNirFM();
    const Rand c(QStringLiteral("SELECT g.den FROM doc d JOIN gestiune g ON g.idgestiune = d.idgestiune "
                                "WHERE d.iddoc = :piddoc"),
                 idDoc);
    r->gestQRL->caption = c("den");
    r->gestionarQRL->caption.clear();
}

void TnirVechiFM::afiseazaDocumentFurnizor(int idDoc)
{
    TraportNirFM *r = raportNirFM();
    // A note may be tied to several invoices through doc_factura; the one with the lowest
    // idfactura is printed. afiseazaDelegat chooses by the same order, so the document and the
    // delegate belong to the same invoice.
    const Rand c(QStringLiteral("SELECT fact.nrfactura, to_char(fact.datafactura, 'DD.MM.YYYY') AS datafactura, "
                                "tf.descrtipfact FROM doc_factura df JOIN factura fact ON fact.idfactura = df.idfactura "
                                "LEFT JOIN tipfactura tf ON tf.tipfactura = fact.tipdoc WHERE df.iddoc = :piddoc "
                                "ORDER BY df.idfactura LIMIT 1"),
                 idDoc);
    r->tipdoclivQRL->caption = c("descrtipfact").trimmed();
    // With no invoice tied to the note, both values are empty and the label keeps only its fixed
    // middle part.
    r->doclivrareQRL->caption = c("nrfactura").trimmed() + QStringLiteral(" data: ") + c("datafactura");
}

void TnirVechiFM::afiseazaDelegat(int idDoc)
{
    TraportNirFM *r = raportNirFM();
    const Rand c(QStringLiteral("select d.nume, d.prenume, d.seriebi, d.nrbi, d.eliberat, e.nrtransp, m.denmijltr "
                                "from delegat d join expediere e on e.iddelegat = d.iddelegat left join mijloctransp m "
                                "on m.idmijltr = e.idmijltr where e.idfactura = (select df.idfactura from doc_factura df "
                                "where df.iddoc = :piddoc order by df.idfactura limit 1) limit 1"),
                 idDoc);
    r->numeDlgQRL->caption = prelnir::gol(c("nume")) ? QStringLiteral(" ")
                                                     : c("nume").trimmed() + QLatin1Char(' ') + c("prenume").trimmed();
    QString nrBi = c("nrbi").trimmed();
    // A five-character number gets a leading zero, so 12345 prints as 012345; other lengths stay
    // as stored.
    if (nrBi.size() == 5)
        nrBi.prepend(QLatin1Char('0'));
    r->biQRL->caption
        = prelnir::gol(c("seriebi")) ? QStringLiteral(" ") : c("seriebi").trimmed() + QLatin1Char(' ') + nrBi;
    // The means of transport is printed only together with its number: an empty nrtransp blanks
    // both labels, even when denmijltr has a value.
    const bool cuNumar = !prelnir::gol(c("nrtransp"));
    r->transpQRL->caption = cuNumar ? c("denmijltr").trimmed() : QStringLiteral(" ");
    r->nrTranspQRL->caption = cuNumar ? c("nrtransp").trimmed() : QStringLiteral(" ");
}

void TnirVechiFM::afiseazaObservatii(int idDoc)
{
    // The text is appended, not set, so the memo must be emptied before this call, as tiparesteNir
    // does. The VAT breakdown is added under it later.
    raportNirFM()->QRMemo1->lines
        << utilityFM()->citesteCampTextLung(QStringLiteral("doc"), QStringLiteral("obsnir"), QStringLiteral("iddoc"),
                                            QString::number(idDoc));
}

void TnirVechiFM::vizualizBBClick()
{
    if (idDocSelectat() <= 0)
        return;
    tiparesteNir();
}

// The id comes from idDocSelectat, while state, currency, date and the other header values come
// from the current row of nirVechiQ, so both must point at the same note. Labels are filled first,
// then the queries are opened, and the output comes last.
void TnirVechiFM::tiparesteNir()
{
    const int idDoc = idDocSelectat();
    auto camp = [this](const char *nume) { return nirVechiQ->field(QLatin1String(nume)); };
    TraportNirFM *r = nullptr;
    // A standard exception while the form is created is reported as a printer problem and ends the
    // job before the release guard exists.
    try {
        r = platform::report::createGlobalForm<TraportNirFM>();
    } catch (const std::exception &) {
        platform::ui::ask({QStringLiteral("Nu e valida imprimanta!"),
                           QStringLiteral("Imprimanta 'default' a calculatorului este inchisa."),
                           platform::ui::Icon::Information, platform::ui::Ok, platform::ui::Ok});
        return;
    }
    // The destructor runs on every way out from here on, an exception from a query included, and
    // closes the queries before the form is released. It lets nothing escape, since a throw during
    // unwinding would end the program.
    struct LaFinal
    {
        ~LaFinal()
        {
            try {
                if (TraportNirFM *r = raportNirFM()) {
                    r->Query1->close();
                    r->totaluriNirQ->close();
                }
                platform::report::releaseGlobalForm<TraportNirFM>();
            } catch (...) {
                // Releasing after the print: nothing left to report.
            }
        }
    } laFinal;

    if (camp("stare").asString().trimmed() == QLatin1String("A"))
        r->QRLabel1->caption = QStringLiteral("Nota Intrare - Receptie **** ANULAT ****");
    r->iddoc = idDoc;
    r->raportGenerat = 0;
    r->vizualizareNesalvata = 0;
    r->QRImage1->setWidth(0);
    r->QRImage1->setHeight(0);
    QString serieNumar, uit;
    TtiparireEmitent::compuneSerieNumarDocument(idDoc, serieNumar, uit);
    r->nrnirQRL->caption = serieNumar;
    r->codvalutaQRL->caption = camp("codvaluta").asString().trimmed();
    r->dataQRL->caption = camp("datadoc").asDate().toString(QStringLiteral("dd.MM.yyyy"));
    TutilityFM *u = utilityFM();
    u->afiseazaNumeSiCnpAngajat(r->intocmitQRL, r->cnpQRL, camp("idang").asInteger());
    r->semnaturaLumentarQRL->caption = u->compuneTextSubsolDocument(QString());
    r->QRMemo1->lines.clear();
    afiseazaDateFurnizor(idDoc);
    afiseazaDateEmitent();
    afiseazaGestiune(idDoc);
    afiseazaDocumentFurnizor(idDoc);
    afiseazaDelegat(idDoc);
    afiseazaObservatii(idDoc);

    QString select = TtiparireLinii::construiesteSelectLiniiNir();
    // Keeps only the column list: "select a, b from x" becomes "select a, b ". The FROM added next
    // reads this note's saved lines instead, so the columns must resolve against the alias rn. The
    // cut falls at the first lower-case "from ", which no expression in the list may contain.
    select = select.left(select.indexOf(QStringLiteral("from ")));
    r->Query1->setSql(select + QStringLiteral(" from reperenir rn where rn.iddoc = :piddoc order by poznir"));
    r->Query1->setParam(QStringLiteral("piddoc"), idDoc);
    r->Query1->open();
    r->totaluriNirQ->setParam(QStringLiteral("piddoc"), idDoc);
    r->totaluriNirQ->open();
    r->totaluriPartialeTVAQ->setParam(QStringLiteral("piddoc"), idDoc);
    r->totaluriPartialeTVAQ->open();
    // With a single VAT rate no breakdown is added. With more, each rate gets a line with the
    // supplier's sums on the left and the reception's on the right, such as "19% 100 / 19 / 119
    // ->   150 / 28.5 / 178.5".
    if (r->totaluriPartialeTVAQ->recordCount() > 1) {
        r->QRMemo1->lines << QStringLiteral("Cota TVA% / TotalFaraTVAFurnizor / TVA Furnizor / Total Furnizor -> "
                                            "TotalfaraTVAReceptie / TVA Receptie / Total RECEPTIE");
        for (r->totaluriPartialeTVAQ->first(); !r->totaluriPartialeTVAQ->eof(); r->totaluriPartialeTVAQ->next()) {
            auto v = [&](const char *nume) { return r->totaluriPartialeTVAQ->field(QLatin1String(nume)).asString(); };
            r->QRMemo1->lines << v("cotatvarecep") + QStringLiteral("% ") + v("totalftvafurniz") + QStringLiteral(" / ")
                                     + v("totaltvafurniz") + QStringLiteral(" / ") + v("totalfurnizor")
                                     + QStringLiteral("    ->   ") + v("totalftvarecep") + QStringLiteral(" / ")
                                     + v("totaltvarecep") + QStringLiteral(" / ") + v("totalcutvarecep");
        }
    }
    r->totaluriPartialeTVAQ->close();
    r->aranjeazaColoane(camp("neplatitortva").asInteger() == 1);
    TiparireFacturaServ::aplicaStilRaport(r);
    // NULL counts as 0. Only 1 and 2 change the line height; another value keeps the height the
    // form came with.
    const int densitate = camp("maimultepepagina").isNull() ? 0 : camp("maimultepepagina").asInteger();
    if (densitate == 2)
        r->QRBand3->setUnitHeight(3.5);
    else if (densitate == 1)
        r->QRBand3->setUnitHeight(4.5);

    // When set, afiseazaRaport takes over the output and is told whether to print directly. It has
    // to be done with the form before it returns, because laFinal releases the form right
    // afterwards.
    if (afiseazaRaport)
        afiseazaRaport(tiparireDirecta);
    else if (tiparireDirecta)
        r->raport->print();
    else
        r->raport->preview();
}

void TnirVechiFM::printeazaInSerieBBClick()
{
    // The step passed on is the preview button's own handler. It reads the selection afresh at
    // each call, so the note printed is the one current at that moment.
    tiparesteListaInSerie(*nirVechiQ, QStringLiteral("NIR-urilor"), tiparireDirecta, [this] { vizualizBBClick(); });
}
