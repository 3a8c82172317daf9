#pragma once

#include <QString>

namespace platform {
class Database;
}

// Cancelling and deleting an issued invoice, without any window: each runs in
// one transaction of its own on the connection it is given (run again from
// the start on a deadlock or serialization failure), so a failure anywhere
// leaves the invoice, its lines, its stock charges and its payments as they
// were. The stock exits are given back to the entry lines they consumed
// through the stock engine, the entry lines being locked first in the order
// every save uses; the series row, when a deletion gives its number back, is
// locked last.
//
// Every failure is raised as platform::DbError; `etapa` (when given) then
// holds the step that failed, so that the caller can name it.

// The invoice as the register's selected row gives it.
struct FacturaEmisa
{
    int idFactura = 0;
    int idDoc = 0;          // the invoice's own document
    QString tipDoc;         // FS, FP, OF or FM
    QString serie;          // the series root
    int nr = 0;             // the number within the series
    int an = 0;             // the year of the invoice date
    bool validareStoc = false; // option 2
};

enum class RezultatAnulare {
    Anulata,
    DejaAnulata, // cancelled (or deleted) meanwhile: nothing written
    AreIncasari, // kinds FS, FP and OF with a payment recorded: nothing written
};

enum class EtapaAnulare { Document, Factura, Totaluri, Miscari, DocFactura, CantitatiAvize, Serie, Randuri };

// Kinds FS, FP and OF: the invoice and its own 'F' documents become 'A', its
// totals row goes and, for FS, its stock exits are given back and deleted.
RezultatAnulare anuleazaFacturaEmisa(platform::Database &db, const FacturaEmisa &factura,
                                     EtapaAnulare *etapa = nullptr);

// Kind FM: the same for the documents holding the invoice's lines, whose links
// go too; the delivery-note lines it invoiced get their quantities back.
RezultatAnulare anuleazaFacturaLaAvizeEmisa(platform::Database &db, const FacturaEmisa &factura,
                                            EtapaAnulare *etapa = nullptr);

enum class RezultatStergere {
    Stearsa,
    NuExista,    // deleted meanwhile
    AreIncasari, // kinds FS, FP and OF with a payment recorded: nothing written
};

// Kinds FS, FP and OF: the invoice and every row depending on it; its stock
// exits are given back first. The series steps back when the invoice held its
// last number.
RezultatStergere stergeFacturaEmisa(platform::Database &db, const FacturaEmisa &factura,
                                    EtapaAnulare *etapa = nullptr);

// Kind FM: the invoice, its lines, its own documents and links; the
// delivery-note lines get their quantities back unless a cancellation already
// gave them.
RezultatStergere stergeFacturaLaAvizeEmisa(platform::Database &db, const FacturaEmisa &factura,
                                           EtapaAnulare *etapa = nullptr);

// The series kind of an invoice kind: "FP", "OF", else "FIN".
QString tipSerieFactura(const QString &tipDoc);
