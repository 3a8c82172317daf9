#pragma once

#include "invoicing/calculTva.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

class TfacturaServFM;

namespace platform {
class Database;
class DbError;
}

// Saving a free invoice, proforma invoice or offer of the invoice entry window.
//
// The window reads itself once, on the GUI thread, into DateFacturaServ: every
// text converted, every choice resolved (a text that is not a number or a date
// stops the save there, before anything is written). SalvareFacturaServ then
// writes the rows on the connection it is given, inside the caller's
// transaction, touching neither the window nor the session; so the same
// routine serves the window and any connection of another thread.

// One invoice line as the save writes it.
struct LinieFacturaServ
{
    QString denumire;          // the item caption
    QString cod;               // trimmed
    bool areCantitate = false; // the quantity text is not blank
    double cantitate = 0;
    QString um;
    double pret = 0;           // in the basis that faraTva states
    double valoare = 0;        // quantity x price, money-rounded to 2 decimals
    QString faraTva;           // "1" without VAT, "0" with VAT
    bool areCoeficient = false;
    double coeficient = 0;
    QString descriereCoeficient;
    QVariant cotaTvaCoeficient; // NULL when blank
    bool areCotaTva = false;
    double cotaTva = 0;
    int idReper = 0;            // 0: a free-text line
    int idGestiune = 0;
    QVariant idReperAvizStorno; // the reversed line, NULL when none
    QVariant idAcciza;
    QVariant valAcciza;
    QVariant taxareInversa;
    QVariant dataExpirare;      // "yyyy-m-d" or NULL
    QString dataExpirareText;   // as typed, for the composed name
    QVariant lot;
    QVariant idReperNirLot;
    bool bonus = false;
    QVariant codAlternativ;
    int idReperNir = 0;         // the receipt line the exit goes to; 0 none
    QString faraValidareStoc;   // "0": entered with stock validation

    // A line of an invoice of delivery notes: the note line it invoices and
    // the quantity that line still had to invoice when the window loaded it.
    int idReperAviz = 0;
    double cantitateRamasaIncarcata = 0;
    QVariant pozAviz;
    QVariant cursSchimbLinie;   // the rate the note's prices were converted at
    QVariant nrComandaClient;
    QVariant dataComandaClient; // "yyyy-m-d" or NULL
};

// A tax on the whole invoice (invoices of delivery notes).
struct TaxaFactura
{
    QString denumire;
    double valoare = 0;
    double cota = 0;
};

// The payment zone as texts, for the payment text and the payment rows.
struct PlataFacturaServ
{
    int codModPlata = 0;        // 0: no method chosen
    QString denumireModPlata;   // the method's name as the combo shows it
    bool docBanca = false;      // the method's docbanca is 1
    bool preiaDocument = false; // "document"
    bool chitantaAutomata = false;        // "genereaza automat nr. chitanta" ticked
    bool chitantaAutomataVizibila = false;
    int idSerieChitanta = 0;
    QString radacinaChitanta;
    QString numarChitanta;      // zileEB: receipt number (code 2) or due days
    bool zileVizibil = false;
    QString dataScadenta;
    QVariant dataScadentaSql;   // "yyyy-m-d", NULL when blank
    bool dataScadentaVizibila = false;
    QString valoareChitanta;    // valChiEB as shown
    double valoareChitantaNumar = 0;
    QString seriaDocPlata;
    QString dataDocPlata;
    QVariant dataDocPlataSql;   // "yyyy-m-d"; the invoice date when blank
    QString valoarePlataText;
    double valoarePlata = 0;
    QString denumireModPlataBf[3];
    double sumaIncasataBf[3] = {0, 0, 0};
    bool areSumaBf[3] = {false, false, false};
    double restDePlata = 0;
    bool butonBonFiscalVizibil = false; // the fiscal receipt was not printed from the window
    QString contBancarEmitent;          // the issuer account shown on the invoice
    bool optiune31 = false;

    bool esteBonFiscal() const { return codModPlata == 99 && !denumireModPlata.trimmed().isEmpty(); }
    bool genereazaChitanta() const { return codModPlata == 2 && chitantaAutomata && preiaDocument; }
};

struct DateFacturaServ
{
    // Kind and number
    bool blanco = false;
    bool proforma = false;
    bool oferta = false;
    bool numarTastat = false;   // issued in the field: the number is typed
    QString numarTastatText;    // trimmed
    int idSerie = 0;
    QString radacinaSerie;
    QString data;               // "dd.mm.yyyy"
    QString dataSql;            // "yyyy-m-d"
    QDate dataFactura;

    // Document and invoice header
    QString descriere;          // as typed
    QString observatii;         // obsnir; null text: the column is left out
    QString observatiiBeneficiar;
    int idFirma = 0;
    QVariant idFirmaPunctLucru;
    QString codValuta;
    QString codValutaEchivalent;
    QVariant cursSchimb;        // the typed rate when the equivalent currency differs
    QString stare;
    int idTipTva = 0;
    bool tvaLaIncasare = false;
    QVariant dataLivrare;
    QVariant oraLivrare;
    QString cotaTvaText;
    int idEmiContBanca = 0;
    QString alteDate;
    bool a5 = false;
    int modelFactura = 0;       // option 5
    QVariant rataSchimb;
    QVariant codValutaEchivalentFactura;
    QVariant factChi;           // layout code or NULL
    bool factChiCuChitanta = false;    // "Factura Format 1/A4" ticked and shown
    bool factChi2X2 = false;
    bool factChi3X3 = false;
    bool maiMulte = false;
    bool nivel1 = false;
    bool nivel2 = false;

    // Totals
    double baza = 0;
    double tva = 0;
    double total = 0;
    // The rows of facturatotaluritva, from the same computation as the totals.
    QList<calcultva::TotalCota> totaluriPeCote;
    QVariant acciza;
    QVariant bazaEchivalent;
    QVariant tvaEchivalent;
    QVariant codValutaEchivalentTotaluri;

    // Lines
    QVector<LinieFacturaServ> linii;
    bool afiseazaCodProdus = false;
    int zecimalePret = 2;
    QVariant cursSchimbLinii;
    QVariant idTipTvaLinii;
    QVariant cardFidelitate;
    QVariant cardFidelitateCotaDiscount;

    // Side rows
    bool areContBancar = false;
    QString nrContBancar;
    int idContBancar = 0;
    QString numeDelegat;
    QString prenumeDelegat;
    QString serieBuletin;
    QString numarBuletin;
    int idMijlocTransport = 0;
    QString numarTransport;     // without spaces
    PlataFacturaServ plata;
    QString cursSchimbText;     // the rate as typed, for the receipt
    QVariant cursSchimbPlata;   // the rate of payments in a foreign currency
    int idLogBonFiscal = 0;
    bool comandaService = false;
    int idComandaService = 0;

    // An invoice of delivery notes (kind "FM", or "FS" for internal notes
    // not taken out of stock): one doc_factura link per note; its lines lower
    // the quantity left to invoice of the note lines and take the goods out of
    // stock only when the notes did not.
    bool laAvize = false;
    QString tipFactura;
    QList<int> idDocAvize;
    bool iesiriDinFactura = false;
    QVariant dataAjuns;         // "yyyy-m-d"
    QVariant obs;               // remarks; NULL: not written
    QVariant obsBeneficiarFactura;
    QList<TaxaFactura> alteTaxe;

    // Session
    QString numeUtilizator;
    int idAngajat = 0;
    QString numeCalculator;
    bool validareStoc = false;  // option 2
    bool numeCuLot = false;     // option 70
    bool numeCuDataExpirare = false; // option 71
    bool numeCuCodBare = false; // option 149
};

struct RezultatSalvareFactura
{
    int idDoc = 0;
    int idFactura = 0;
    int idDocChitanta = 0;
    QString nrFactura;          // series root followed by the number
    int numarFactura = 0;       // taken from the series (automatic mode)
    QString textSerieNumar;
    QString numarChitanta;      // the receipt number, taken at saving in automatic mode
    bool marketplace = false;   // the marketplace lists products (its stock is updated after the commit)
};

class SalvareFacturaServ
{
public:
    SalvareFacturaServ(platform::Database &db, const DateFacturaServ &date);

    // The rows of one invoice, inside the caller's open transaction. Every
    // failure is raised (after the writer's own message) for the caller to
    // roll back.
    RezultatSalvareFactura scrie();
    // The same in one transaction of its own: committed, or rolled back and raised.
    static RezultatSalvareFactura salveaza(platform::Database &db, const DateFacturaServ &date);

    // The payment text printed on the invoice and stored in cecchitanta.
    static QString compuneTextModPlata(const PlataFacturaServ &plata, const QString &data, const QString &codValuta);
    // R2 of the totals per VAT rate: hundredths, ties to the even neighbour.
    static double rotunjesteLaPar(double valoare);

private:
    int iaNumarChitanta();
    void numeroteazaChitanta();
    void genereazaNumarFactura();
    void numeroteazaFactura();
    // The number the series gave, into the result; or, when it failed, the
    // message and no number.
    void pastreazaNumarFactura(const QString &radacina, int numar);
    void renuntaLaNumarFactura(const platform::DbError &eroare);
    int salveazaDocumentFactura();
    int salveazaFactura(int idDoc);
    void salveazaContBancarFactura(int idFactura);
    void salveazaFacturiPePagina(int idFactura);
    void salveazaTotaluriTva(int idFactura);
    void leagaComandaServiceDeFactura(int idDoc);
    void leagaBonFiscalDeFactura(int idDoc, int idFactura);
    void salveazaRepereFactura(int idDoc);
    void blocheazaLiniiAviz();
    void scadeCantitateAviz(const LinieFacturaServ &linie);
    void leagaAvizeDeFactura(int idDoc, int idFactura);
    void salveazaAlteTaxe(int idFactura);
    QString sqlMiscareIesire(const LinieFacturaServ &linie, QList<QPair<QString, QVariant>> &parametri);
    QMap<QPair<int, int>, int> citesteMetodeStoc();
    void alocaIesire(const LinieFacturaServ &linie, int idMiscare, QMap<QPair<int, int>, int> &metode);
    QString compuneDenumireLinie(const LinieFacturaServ &linie);
    int salveazaDelegat();
    void asociazaDelegatFirma(int idDelegat);
    void salveazaExpediere(int idDelegat, int idDoc, int idFactura);
    void salveazaBlanco(const QString &tipDoc, const QString &numar, const QString &alteDate, bool a5,
                        int idEmiContBanca);
    void stergeBlanco(const QString &numar);
    void actualizeazaNumarAjunsSerie();
    int salveazaChitanta(int idFactura);
    void salveazaPlataLaEmitere(int idDocChitanta, int idFactura);
    int insereazaPlata(const QString &nrDocPlata, double valoare, const QVariant &idDocChitanta,
                       const QVariant &idLogBonFiscal, const QVariant &denumireModPlataBf);
    void adaugaPlataFactura(int idFactura, int idPlata, double valoare);

    platform::Database &m_db;
    const DateFacturaServ &m_date;
    RezultatSalvareFactura m_rezultat;
    bool m_delegatLegatDeFirma = false;
    QList<int> m_platiScrise; // payments of this save, their remarks name the invoice
    int m_idPlataChitanta = 0; // the payment recorded by the receipt issued with the invoice
};

// Before the save's transaction (GUI thread, may show a box): stores the
// stock methods the lines need and refuses, with the warning, a chosen batch
// that cannot cover its lines. False: the save stops.
bool pregatesteStocFactura(platform::Database &db, const DateFacturaServ &date);

// Reads the window into the data of one save (GUI thread). Raises
// std::invalid_argument for a text that is not a number or a date. With the
// 2/A4 or 3/A4 layout it joins the remarks memo into one line first, as the
// printed remarks of those layouts need.
DateFacturaServ colecteazaDateFactura(TfacturaServFM &fereastra);

// The payment text of the window (stored in cecchitanta and printed).
QString compuneTextModPlataFactura(TfacturaServFM &fereastra);
// The VAT-rate text of the invoice header (stored in cota); with the flag the
// "TVA LA INCASARE" words are added, as printed.
QString compuneTextCotaTvaFactura(TfacturaServFM &fereastra, bool cuTvaLaIncasare);
