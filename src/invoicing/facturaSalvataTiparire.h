#pragma once

#include <QColor>
#include <QString>

class TrapFactServ2007FM;

namespace platform::report {
class Label;
class Memo;
}

// What the print of a stored invoice reads of it: the invoice row, its own
// document (kind F, FP or OF) and the buyer's name and address.
struct FacturaSalvata
{
    int idFactura = 0;
    int idDoc = 0;         // the invoice's own document; its lines are the invoice lines
    int idFirma = 0;
    int idEmiContBanca = 0; // the issuer's account chosen on the invoice, 0 for none
    int idTipTva = 0;      // the VAT regime of the whole invoice, 0 for none; 5 self-billing
    int idAng = 0;         // who drew it up
    int a5 = 0;
    int idModelFactura = 0;
    int tvaLaIncasare = 0;
    int factChi = 0;       // the layout it was issued on; 0 the standard one
    QString tipDoc;        // "FS", "FP", "OF", "FM"
    QString ajunsa;        // "A" cancelled
    QString nrDoc;
    QString dataDoc;
    QString stare;         // the document's state, upper-cased
    QString codValuta;
    QString cota;
    QString codValutaEchivalent;
    QString serie;
    QString denFirma;
    QString adrFirma;
    QString dataLivrare;
    QString oraLivrare;

    // The invoice and its own document; idFactura 0 when there is no such invoice.
    static FacturaSalvata citeste(int idFactura);
};

// How a stored invoice prints again: the print language ("romana" none), the
// stamp, the copy mark, the equivalent in another currency and the colour of
// the frames.
struct OptiuniTiparireFactura
{
    QString limba = QStringLiteral("romana");
    bool faraStampila = false;
    QString textCopie;               // printed when it holds more than blanks
    bool faraValoareEchivalent = false; // no equivalent row, no invoicing-rate note in the remarks
    QColor culoare;                  // frame colour; invalid: the program's setting
};

// A stored invoice printed again on the standard invoice form, read from the
// database only, never from an invoice window. Each block reads one part of
// the invoice and writes it into the labels and memos it is given, so the
// issuer and the buyer can trade places (self-billing).
class TiparireFacturaSalvata
{
public:
    using Label = platform::report::Label;
    using Memo = platform::report::Memo;

    // Fills the standard form (the two-code one while option 99 is on) and
    // shows its preview. False when it stopped before the preview: the form
    // could not be made or the lines could not be read (the reason was shown).
    // Options 160 and 161 are read back from the settings afterwards.
    static bool tiparesteFactura(const FacturaSalvata &factura, const OptiuniTiparireFactura &optiuni = {});
    // Only the fill, on a form the caller owns; throws what the database throws.
    static bool completeazaFormular(TrapFactServ2007FM *rap, const FacturaSalvata &factura,
                                    const OptiuniTiparireFactura &optiuni);

    // ---- blocks
    // The buyer's account and bank printed on the invoice; both empty without one.
    static void citesteContBancarFactura(int idFactura, QString &cont, QString &banca);
    // 24 normal lines, 18 condensed, 14 very condensed.
    static int calculeazaInaltimeBandaDetaliu(int idFactura);
    static void completeazaEmitentRaport(const FacturaSalvata &factura, Label *nume, Label *nrRegCom, Label *adresa,
                                         Label *judet, Label *codFiscal, Label *capitalSocial, Label *cont,
                                         Label *banca);
    static void completeazaCumparatorRaport(const FacturaSalvata &factura, Label *nume, Label *nrRegCom,
                                            Label *codFiscal, Label *adresa, Label *judet, Label *cont, Label *banca);
    static void completeazaDelegatRaport(const FacturaSalvata &factura, Label *delegat, Label *buletin,
                                         Label *transport, Label *nrTransport);
    // The VAT note; with lines at several rates it is empty and options 160
    // and 161 are switched on, so each line prints its own rate.
    static void completeazaMentiuniTvaRaport(const FacturaSalvata &factura, Label *nota);
    // One line per discount group; the sums of the values and of their VAT.
    static void completeazaCoeficientiRaport(const FacturaSalvata &factura, QString &totalValoare, QString &totalTva,
                                             Memo *texte, Memo *valori, Memo *tva);
    // One line per VAT rate, only for lines at more than one rate.
    static void completeazaTotaluriCoteTvaRaport(const FacturaSalvata &factura, Memo *texte, Memo *valori, Memo *tva);
    static void completeazaObservatiiRaport(const FacturaSalvata &factura, bool faraCursFacturare, Memo *observatii,
                                            Memo *alteDate);
    static void completeazaObservatiiBeneficiarRaport(const FacturaSalvata &factura, Memo *memo);
    static void completeazaModPlataRaport(const FacturaSalvata &factura, Label *modPlata);
    // The totals from the stored ones, and the row of the equivalent currency.
    static void completeazaTotaluriRaport(const FacturaSalvata &factura, bool faraEchivalent, Label *acciza24,
                                          Label *baza57, Label *tva58, Label *total59, Label *total60,
                                          Label *moneda64, Label *baza65, Label *tva66, Label *bara67,
                                          Label *text68, Label *total69);
    // The buyer's work points named on the invoice's documents: "name/address; name".
    static QString citestePuncteLucruFactura(int idFactura);
    // Every "CURS FACTURARE" note cut from the line up to its line break.
    static QString stergeNotaCursFacturare(const QString &text);
};
