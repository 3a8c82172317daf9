#pragma once

#include <QList>
#include <QString>

class QColor;
class TfacturaServFM;
class TrapFactServ2007FM;
class TraportFact2007FM;

namespace platform {
class Field;
class Query;
}
namespace platform::report {
class Band;
class Image;
class Label;
class Memo;
class Report;
class ReportForm;
}

// The buyer's address as the invoice prints it: a foreign buyer's country
// is added unless the address already names it.
QString adresaCumparatorTiparita(const QString &adresa, const QString &tara, const QString &codTara);

// The fill helpers of the invoice window's printing that take report
// components: blocks, texts and totals written into the labels a fill routine
// passes (one call per invoice copy on its page), and the small print helpers
// the invoice forms share (black print, frame colour, VAT columns, buyer-block
// widening, currency, equivalent in lei, positions of a discount).
struct TiparireFacturaServ
{
    // The company code (digits of the fiscal code) of the one customer whose
    // invoices print on the customer-specific layout while option 31 is on;
    // empty: none but the sample company "0000000".
    static QString &codClientFormularDedicat();
    // True when the selected company is that customer or the sample company.
    static bool esteFirmaClientDedicat();
    // The language a saved invoice prints in: a column of the print
    // dictionary; "romana" (the default) prints captions and names as they are.
    static QString &limbaTiparire();

    using Label = platform::report::Label;
    using Memo = platform::report::Memo;

    // ---- blocks of the invoice window's forms
    // The buyer: name, registry number, fiscal code, address (a foreign
    // buyer's address names the country), county, account and bank. Dots for
    // a blank invoice.
    static void completeazaDateCumparator(TfacturaServFM &f, Label *nume, Label *nrRegCom, Label *codFiscal,
                                          Label *adresa, Label *judet, Label *cont, Label *banca);
    // The delegate, identity card, means of transport and its number. Dots
    // for a blank invoice.
    static void completeazaDateDelegat(TfacturaServFM &f, Label *delegat, Label *buletin, Label *transport,
                                       Label *nrTransport);
    // The issuer: name, registry number, address, county, fiscal code, share
    // capital ("-" when empty), first printed account and its bank; the
    // second and third accounts, the work point file and the issuer's other
    // information into the memo (and into the window's alteDateMM).
    static void completeazaDateEmitent(TfacturaServFM &f, Label *nume, Label *nrRegCom, Label *adresa,
                                       Label *judet, Label *codFiscal, Label *capitalSocial, Label *cont,
                                       Label *banca, Memo *memo);
    // The issuer as the emitent row holds it: name, registry number, address,
    // county, fiscal code and share capital ("-" when empty).
    static void completeazaIdentitateEmitent(Label *nume, Label *nrRegCom, Label *adresa, Label *judet,
                                             Label *codFiscal, Label *capitalSocial);
    // The buyer from the current row of a query of its company with denjudet,
    // dentara and codtara: name, registry number, fiscal code, address (a
    // foreign buyer's address names the country) and county.
    static void completeazaIdentitateCumparator(platform::Query *q, Label *nume, Label *nrRegCom, Label *codFiscal,
                                                Label *adresa, Label *judet);
    static void completeazaObservatiiRaport(TfacturaServFM &f, Memo *memo);
    static void completeazaObservatiiBeneficiarRaport(TfacturaServFM &f, Memo *memo);
    static void completeazaModPlataRaport(TfacturaServFM &f, Label *modPlata);
    static void seteazaInaltimeBandaDetaliu(TfacturaServFM &f, platform::report::Band *banda);
    // Total without VAT, VAT (empty under VAT modes 1 and 4), total, excise,
    // then the equivalent-currency row; emptied for a blank invoice.
    static void completeazaTotaluriRaport(TfacturaServFM &f, const QString &baza, const QString &tva,
                                          const QString &total, const QString &acciza, Label *acciza24,
                                          Label *baza57, Label *tva58, Label *total59, Label *total60,
                                          Label *moneda64, Label *baza65, Label *tva66, Label *bara67,
                                          Label *text68, Label *total69);
    static void completeazaEchivalentValutaRaport(TfacturaServFM &f, const QString &baza, const QString &tva,
                                                  Label *total60, Label *moneda64, Label *baza65, Label *tva66,
                                                  Label *bara67, Label *text68, Label *total69);
    static void completeazaIntocmitRaport(TfacturaServFM &f, Label *nume, Label *cnp);
    static void completeazaDataRaport(TfacturaServFM &f, Label *data);
    static void completeazaMonedaRaport(TfacturaServFM &f, Label *legenda, Label *moneda, Label *moneda2);

    // ---- shared print helpers
    // The mask of amounts on the invoice prints: thousands grouped, two decimals.
    inline static const QString kMascaSuma = QStringLiteral("###,###,###,##0.00");
    // The text of a column of the current row; "" when the query is missing,
    // closed, empty or has no such column.
    static QString campCurent(platform::Query *q, const QString &nume);

    // The print style of every document: line and band-frame thickness
    // (options 62, 63, 64 when above 1), black print (option 6), and no
    // vertical lines (option 51), in that order.
    static void aplicaStilRaport(platform::report::ReportForm *formular);
    // Option 6: frames, shapes, band frames and label fonts in black.
    static void aplicaTiparNegruRaport(platform::report::ReportForm *formular);
    // The frame and pen colour of the report, its bands, shapes and rounded
    // frames, from the setting's colour text; colour 0 changes nothing.
    static void coloreazaChenareRaport(platform::report::ReportForm *formular, const QString &culoare);
    // With a layout template active: the fixed captions, frames, column lines
    // and the column captions leave the page, then every value field goes to
    // the place the template gives it.
    static void ascundeElementeFixeFactServ2007(TrapFactServ2007FM *formular);
    static void aplicaSablonFacturaServ(TrapFactServ2007FM *formular);
    // The same on the form of invoices from delivery notes: its footer rule
    // also leaves, the signature line only narrows to nothing, the lines band
    // keeps its top frame and the operator captions stay where they are.
    static void ascundeElementeFixeFactura2007(TrapFactServ2007FM *formular);
    // The header of an invoice from delivery notes: the lines band height,
    // the print state (unsaved flag, not yet rendered, its notes' copy
    // counter under `numarDocument`), the specimen picture's size, number,
    // dates, the notes' numbers after "Nr.aviz:" (neither under option 152),
    // who drew it up and the program's signature line.
    static void completeazaAntetRaportFactura2007(TraportFact2007FM *formular, bool nesalvata, int inaltimeBanda,
                                                  int inaltimeSpecimen, int latimeSpecimen,
                                                  const QString &numarDocument, const QString &textNumar,
                                                  const QString &data, const QString &dataLivrare,
                                                  const QString &avize, int idAngajat);
    static void aplicaSablonFacturaDinAvize(TrapFactServ2007FM *formular);
    // Invoice model 1: the VAT captions and cells take no room and the value
    // column moves into their place.
    static void ascundeColoaneTvaFactServ2007(TrapFactServ2007FM *formular, int modelFactura);
    // A long buyer name (over 30) or address (over 70) widens the buyer block
    // to the left, by at most 120 units; a smaller font beyond that.
    static void latesteBlocCumparatorFacturaServ(TrapFactServ2007FM *formular, int lungimeNume, int lungimeAdresa);
    // ---- the standard invoice form, shared by every fill of it
    // The title: "FACTURA " for an invoice, "OFERTA" for an offer, the
    // proforma caption for a proforma invoice.
    static void seteazaTitluFactura(TrapFactServ2007FM *formular, bool proforma, bool oferta);
    // The saved document's lines into the form's Query1, in their order, the
    // product names in the print language when it is not "romana" (a line
    // without a translation keeps its own name), and the report walks them.
    static void deschideLiniiFacturaSalvata(TrapFactServ2007FM *formular, int idDoc, int nrZecimale,
                                            const QString &limba);
    // The quantity mask by the first line, and the name, quantity, unit and
    // value fields on the plain columns of the lines query.
    static void leagaColoaneLinii(TrapFactServ2007FM *formular);
    // The page geometry for A4 or A5: margins from options 57 and 14, the
    // header and its title block, the column lines.
    static void aranjeazaFormatFactura(TrapFactServ2007FM *formular, bool a5);
    // With a layout template active, the template places the fields;
    // otherwise the A4/A5 geometry, the VAT columns of invoice model 1 (when
    // `cuModel`) and the left picture as tall as the A5 page.
    static void aranjeazaPaginaFactura(TrapFactServ2007FM *formular, bool a5, int modelFactura, bool cuModel = true);
    // The margins in inches of an invoice page: A5 a bottom margin of 6.2;
    // A4 the top margin of option 57 (when set) and the bottom margin of
    // option 14, both in tenths and half an inch more. Gives the two
    // options' values in inches (0 on A5) that the column lines shorten by.
    struct MarginiPagina
    {
        double sus = 0;
        double jos = 0;
    };
    static MarginiPagina aplicaMarginiPagina(platform::report::Report *raport, bool a5);
    // The picture down the left of the page; on A5 as tall as the five bands
    // of the form and 48 more.
    static void incarcaImagineStanga(TrapFactServ2007FM *formular, bool a5);
    // A number as the database returns it, without trailing zeros, in the
    // program's separators: 19.00 -> "19", 5.50 -> "5,5".
    static QString textNumarScurt(const platform::Field &camp);

    // TOTAL row moved up for the equivalent row; the bar turns silver.
    static void rearanjeazaTotalFactura(Label *total60, Label *moneda64, Label *baza57, Label *tva58, Label *bara67);
    // The invoice currency into the two currency labels; all three empty for
    // RON while option 34 is off.
    static void afiseazaMonedaPeRaport(Label *legenda, Label *moneda, Label *moneda2, const QString &codValuta);
    // Option 48: three blanks, the registry number, a blank and the fiscal code.
    static QString formeazaTextRegComCodFiscal(const QString &nrRegCom, const QString &codFiscal);
    // Option 49 and a receipt marked to show its rate: its value in lei and the rate.
    static QString formeazaTextEchivalentLei(int idDocChitanta);
    static QString compuneTextCoeficientTva(const QString &descriere, const QString &coeficient,
                                            const QString &cotaTva);
    // "poz." and the positions: a run of three or more as first-last, every
    // other neighbour after ";". Empty for a count of 1 or less.
    static QString compuneTextPozitii(const QList<int> &pozitii, int numar);
    static QString compuneTextPozitiiCoeficient(const QString &descriere, const QString &cotaTva, int numar);
    static QString compuneTextTotalPartialTva(const QString &cotaTva);

private:
    static void aplicaSablon(TrapFactServ2007FM *formular, bool cuLegendeOperator);
};
