#pragma once

#include "stock/cantitateStoc.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

#include <stdexcept>

class TavizExp2FM;

namespace platform {
class Database;
}

// Saving a delivery note of the delivery-note window.
//
// The window is read once, on the GUI thread, into DateAviz (every text
// converted; a text that is not a number or a date stops the save there).
// SalvareAviz then writes the rows on the connection it is given, inside the
// caller's transaction, touching neither the window nor the session: the
// rows it locks are taken in one order (products, entry lines, reversed
// lines, each by id) and the series number is taken last, so the series row
// stays locked for a single round trip.

struct LinieAviz
{
    int pozitie = 0;
    QString cod;                 // trimmed
    QString denumire;            // as printed
    QString um;
    CantitateStoc cantitate;     // negative on a reversal line
    double pret = 0;             // as typed: without VAT when faraTva is 1
    int faraTva = 0;
    double cotaTva = 0;
    bool areCoeficient = false;
    double coeficient = 0;
    QString descriereCoeficient;
    QVariant cotaTvaCoeficient;  // NULL when empty
    int idReper = 0;             // 0: a free-text line
    int idGestiune = 0;
    QVariant dataExpirare;       // "yyyy-m-d" or NULL
    QVariant lot;
    QVariant idRepernirLot;
    int idReperAvizStorno = 0;   // the line reversed; 0 none
    QVariant nrComandaClient;
    QVariant dataComandaClient;
    bool bonus = false;
    int idRepernir = 0;          // the entry line the goods were taken from; 0 none
    bool faraValidareStoc = false;
};

struct DateAviz
{
    bool blanco = false;
    bool emisPeTeren = false;
    QString numarTastat;         // field mode: as typed
    int idSerie = 0;
    QString radacinaSerie;       // the series text
    QString dataSql;             // "yyyy-m-d"
    QString data;                // "dd.mm.yyyy"

    int idFirma = 0;
    QVariant idFirmaPunctLucru;
    int idAngajat = 0;
    QString numeUtilizator;
    QString numeCalculator;
    double valoare = 0;          // total without VAT
    QString codValuta;
    QVariant descriere;          // trimmed, NULL when empty
    QVariant observatii;         // NULL when every line is blank
    QVariant observatiiBeneficiar;
    int maiMultePePagina = 0;    // 0 normal, 1 or 2
    int idGestiune = 0;          // the warehouse of the last line that has one
    bool docIntern = false;
    bool nuAfiseazaPret = false;
    bool nuAfiseazaTotal = false;
    QString alteDate;
    bool a5 = false;
    QVariant dataLivrare;
    QVariant oraLivrare;
    bool inchis = false;
    bool afiseazaCuTva = false;

    QVector<LinieAviz> linii;
    int zecimalePret = 2;        // option 133
    bool validareStoc = false;   // option 2

    bool areContBancar = false;
    QString nrCont;
    QVariant idContBanca;
    QString numeDelegat;
    QString prenumeDelegat;
    QString serieBuletin;
    QString numarBuletin;
    QVariant idMijlocTransport;
    QString numarTransport;      // every space removed

    int idDocumentSursa = 0;
};

struct RezultatSalvareAviz
{
    int idDoc = 0;
    int numar = 0;
    QString nrDoc;               // series root followed by the number
    QString textSerieNumar;      // "Serie " + root + " nr. " + number
};

// A step of the save failed: its own message (caption and text) and the
// database's text, shown by the window after the rollback.
class EroareSalvareAviz : public std::runtime_error
{
public:
    EroareSalvareAviz(const QString &titlu, const QString &mesaj, const QString &textEroare);
    QString titlu;
    QString mesaj;
    QString textEroare;
    bool conflict = false;       // a deadlock or serialization failure: may be run again
};

class SalvareAviz
{
public:
    SalvareAviz(platform::Database &db, const DateAviz &date);

    // The rows of one note inside the caller's open transaction; every
    // failure is raised as EroareSalvareAviz.
    RezultatSalvareAviz scrie();
    // The same in a transaction of its own, run again (up to three times) when
    // the server gives it up for a deadlock or a serialization failure.
    static RezultatSalvareAviz salveaza(platform::Database &db, const DateAviz &date);

private:
    void blocheaza();
    void verificaStornari();
    int salveazaAntetAviz();
    void salveazaContBancarAviz(int idDoc);
    void salveazaPozitiiAviz(int idDoc);
    // The exit movement of a line, written in the line's own statement.
    QString sqlIesireStoc(int idDoc, const LinieAviz &linie, QList<QPair<QString, QVariant>> &parametri);
    // The delegate found by name and identity card (added when new), tied to
    // the client, and the dispatch row: one statement.
    void salveazaExpediere(int idDoc);
    void preiaNumarTastat();
    void genereazaNumarAviz(int idDoc);
    void salveazaBlanco();

    platform::Database &m_db;
    const DateAviz &m_date;
    RezultatSalvareAviz m_rezultat;
};

// Reads the window into the data of one save (GUI thread). Raises
// std::invalid_argument for a text that is not a number or a date.
DateAviz colecteazaDateAviz(TavizExp2FM &fereastra);
