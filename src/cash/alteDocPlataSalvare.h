#pragma once

#include <QString>
#include <QVariant>

namespace platform {
class Database;
}

// Saving an other cash or bank document: the entry window reads itself into
// DateAltDocPlata and asks every question first; SalvareAltDocPlata then
// writes the document row and, when its payment is taken on the spot, the
// payment row that points back to it, in one transaction. A deadlock or
// serialization failure runs the whole transaction again.
struct RandAltDocPlata
{
    int idOperatiune = 1;          // 1 collection, 2 payment
    int idOperatiuneBanca = 1;     // the direction in the bank register; 0 stores none
    QVariant idGrupa;
    QVariant codModPlata;
    QVariant idFirma;
    QVariant tipDoc;               // NULL on a payment row
    QString serieDoc;
    QString descriere;
    QString dataSql;               // "yyyy-mm-dd"
    QVariant dataScadentaSql;
    QString codValuta;
    QVariant cotaTva;
    QVariant valoareFaraTva;
    QVariant valoareTva;
    QVariant valoare;
    QVariant docCasa;              // 1 or NULL
    QVariant idCasierie;
    QVariant cursSchimb;
    QVariant docBanca;             // 1 or NULL
    QVariant idEmiContBanca;
};

struct DateAltDocPlata
{
    RandAltDocPlata document;
    bool cuPlata = false;          // the payment row is written too
    RandAltDocPlata plata;         // its link to the document is set by the save
};

struct RezultatAltDocPlata
{
    int idDocument = 0;
    int idPlata = 0;               // 0 without a payment row
};

class SalvareAltDocPlata
{
public:
    // Committed, or rolled back and raised as platform::DbError.
    static RezultatAltDocPlata salveaza(platform::Database &db, const DateAltDocPlata &date);
    // One row of alte_doc_plata inside the caller's transaction; its id.
    static int insereaza(platform::Database &db, const RandAltDocPlata &rand, const QVariant &idDocumentPlatit);
};
