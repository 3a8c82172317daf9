#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

#include <stdexcept>

class TprelNirFM;

namespace platform {
class Database;
}

// Saving a goods-received note.
//
// The window is read once, on the GUI thread, into DateNir: every text
// converted, every computed column worked out (a text that is not a number or
// a date stops the save there, before anything is written). SalvareNir then
// writes the rows on the connection it is given, touching neither the window
// nor the session, so the same routine serves the window and a connection of
// another thread.

using ColoaneNir = QList<QPair<QString, QVariant>>;

// One line of the note as its reperenir row will hold it.
struct LinieNir {
    int pozitie = 0;          // 1-based
    int idReper = 0;          // 0: no catalogue product (yet)
    ColoaneNir coloane;       // every reperenir column but iddoc, idgestiune and idreper
    QString cantitateRecep;   // the received quantity, plain decimal text
    int idRepernirStorno = 0; // the reversed line; 0 on an ordinary line
    int idGestiuneLinie = 0;  // the warehouse the product was chosen in; 0 when typed
    bool salveaza = false;    // "Salveaza": the product goes into the note's warehouse
    QString um;

    // A product the catalogue lacks, created by the save ("Salveaza" ticked).
    bool produsNou = false;
    // A catalogue product that gets its row in the note's warehouse.
    bool adaugaInGestiune = false;
    QString cod;                  // trimmed
    QString denumireCatalog;      // the name as typed (no suffixes)
    QString cotaTvaRecep;         // plain decimal text
    QVariant pretCatalog;         // the reception price the warehouse row takes
    int faraTvaCatalog = 0;       // 1: that price is without VAT
    QVariant pretValutaCatalog;   // the reception price in currency, NULL when none
    QVariant codValutaPretValuta; // its currency, NULL when no such price
};

struct DateNir {
    // Number and header
    bool numarTastat = false;
    int numarTastatValoare = 0;
    int idSerie = 0;
    QString radacinaSerie;
    QString data;    // "dd.mm.yyyy"
    QString dataSql; // "yyyy-m-d"
    int idGestiune = 0;
    int idFirma = 0;
    int idAngajat = 0;
    QString numeUtilizator;
    QString numeCalculator;
    QString codValutaNir; // the note's currency: the document's when kept in it,
                          // else "RON"
    QVariant observatii;  // NULL: the column is left out
    bool neplatitorTva = false;
    bool maiMulte = false;
    bool leagaSerieDeGestiune = false; // option 33 off
    bool validareStoc = false;         // option 2

    // Supplier document
    QString tipDocument; // "FI", "AI", "BF", ...
    QString nrDocument;  // trimmed
    QString denDocument; // "MARFA" when nothing was typed
    QVariant valoareDocument;
    QString codValutaDocument;
    QString dataDocumentSql;
    QVariant rataSchimb;  // NULL when no rate was typed
    QVariant cecChitanta; // NULL unless a payment is taken
    QVariant scadentZile;
    QVariant dataScadenta;
    QVariant tvaLaIncasare;
    QVariant v5, v6, total;
    QVariant transportFaraTva, transportTva, transportTotal;

    // Who brought the goods, stored with the supplier document; a blank name
    // stores nothing.
    QString numeDelegat; // as typed
    QString serieBi;     // as typed; blank: not a search key, not stored
    QString nrBi;
    QVariant idMijlocTransport; // NULL: no means of transport chosen
    QString nrTransport;        // without spaces

    // A payment taken over with the note (none for payment at a term, 6).
    bool plataLaReceptie = false;
    int codModPlata = 0;
    QVariant nrDocPlata, dataDocPlata, cursSchimbPlata; // NULL: left out
    QVariant valoarePlata;
    QString observatiiPlata;

    // Totals row of the note (rounded to 2 decimals)
    QVariant totalFurnizFaraTva, totalFurnizCuTva, totalAdaos, totalTva, totalRecepFaraTva, totalRecepCuTva;

    QVector<LinieNir> linii;
};

struct RezultatSalvareNir {
    int idDoc = 0;
    int idFactura = 0;
    int numarNir = 0;
    QString serieNumarNir; // series root followed by the number
    QString nrDocNir;      // "Seria " + root + " nr. " + number
    int incercari = 0;     // transactions run (more than 1 after a deadlock)
};

// A step of the save that failed: its own message (shown after the rollback,
// before the general one) and the database's text.
class EroareSalvareNir : public std::runtime_error {
public:
    EroareSalvareNir(const QString &mesaj, const QString &titlu, const QString &text);
    QString mesaj() const { return m_mesaj; }
    QString titlu() const { return m_titlu; }
    QString text() const { return m_text; }
    // Raised over a deadlock or serialization failure: the save may run again.
    bool conflict() const { return m_conflict; }

private:
    QString m_mesaj;
    QString m_titlu;
    QString m_text;
    bool m_conflict = false;
};

class SalvareNir {
public:
    // The data are copied: product ids found by the save never reach the
    // caller's data, so a save rolled back can be run again as it was.
    SalvareNir(platform::Database &db, const DateNir &date);

    // The rows of one note inside the caller's open transaction. The series
    // number is taken last, so the series row stays locked only for the end
    // of the transaction. Raises EroareSalvareNir (or the stock engine's error).
    RezultatSalvareNir scrie();

    // The same in a transaction of its own, run again from the start (a few
    // times) when the server ends it for a deadlock or a serialization
    // failure; committed, or rolled back and raised.
    static RezultatSalvareNir salveaza(platform::Database &db, const DateNir &date);


private:
    void blocheazaLiniiStornate();
    int salveazaAntetNir();
    void salveazaProduseNoi();
    void salveazaPozitiiNir(int idDoc);
    void salveazaMiscareIntrare(const LinieNir &linie, int idRepernir, int idDoc);
    int salveazaFacturaFurnizor(int idDoc);
    void salveazaDelegatSiExpediere(int idFactura);
    void salveazaPlataLaReceptie(int idFactura);
    void salveazaTotaluriNir(int idDoc);
    void genereazaNumarNir(int idDoc);

    platform::Database &m_db;
    DateNir m_date;
    RezultatSalvareNir m_rezultat;
};

// Reads the window into the data of one save (GUI thread). Raises
// std::invalid_argument for a text that is not a number or a date.
DateNir colecteazaDateNir(TprelNirFM &fereastra);

// An amount at 2 decimals, a tie going to the even neighbour (the note's
// totals).
double rotunjesteNirLaPar(double valoare);
