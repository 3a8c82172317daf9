#pragma once

#include "platform/db/dberror.h"

#include <QString>
#include <QVariant>
#include <QVector>

namespace platform {
class Database;
}

// Saving a cash receipt (and the cash desk's dispositions, which are written
// the same way): the window reads itself into DateChitanta, asks every
// question, then SalvareChitanta writes the rows in one transaction on the
// connection it is given. The series counter is taken last, in one statement
// that also writes the number into the rows, so the series row stays locked
// only for the commit; a deadlock or serialization failure runs the whole
// transaction again.
struct DateChitanta
{
    struct Aplicare
    {
        int idFactura = 0;
        double suma = 0;
    };

    QString tipDoc = QStringLiteral("C"); // 'C' receipt, 'DI' / 'DP' dispositions
    int codModPlata = 2;
    int idOperatiune = 1;                 // 1 collection, 2 payment
    bool blanco = false;                  // consumes a number, writes doc_blanco only
    bool peTeren = false;                 // the number was written out by hand and is typed
    QString numarTastat;                  // trimmed, in typed-number mode
    int idSerie = 0;
    QString radacina;                     // trimmed series root
    QString data;                         // "dd.mm.yyyy"
    QString dataSql;                      // "yyyy-mm-dd"
    int idFirma = 0;
    QString reprezentand;
    double valoare = 0;
    QString codValuta;
    QVariant cursDoc;                     // doc.cursschimb: NULL for RON, 0 when not typed
    QVariant cursPlata;                   // plati.cursschimb: the typed rate or NULL
    QString alteDate;
    QVariant functie;                     // doc.obs of a disposition, NULL on receipts
    QVariant obsBeneficiar;               // doc.obsbeneficiar of a disposition, NULL on receipts
    QVariant idCasierie;
    int idFacturaLegata = 0;              // doc_factura link, 0 none
    QVector<Aplicare> aplicari;           // factura_plati rows, in display order
    QString utilizator;
    QString calculator;
    int idAngajat = 0;
};

struct RezultatChitanta
{
    int idDoc = 0;                        // 0 for a blank document
    int idPlata = 0;
    int numar = 0;
    QString nrDoc;                        // root followed by the number
};

// A failed statement of the save, with the step it belongs to.
class EroareSalvareChitanta : public platform::DbError
{
public:
    enum class Pas { Numar, Document, Legatura, Plata, Blanco };
    EroareSalvareChitanta(Pas pas, const platform::DbError &e)
        : platform::DbError(e.message(), e.sql(), e.sqlState())
        , pas(pas)
    {
    }
    Pas pas;
};

class SalvareChitanta
{
public:
    // Committed, or rolled back and raised as EroareSalvareChitanta.
    static RezultatChitanta salveaza(platform::Database &db, const DateChitanta &date);

private:
    static RezultatChitanta scrie(platform::Database &db, const DateChitanta &date);
};

// True for the failures after which the same transaction may simply run again.
bool esteConflictTranzactie(const std::exception &e);
