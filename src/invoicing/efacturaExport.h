#pragma once

#include <QDate>
#include <QString>

namespace platform {
class Query;
}

namespace efactura {

struct DateUbl;

// The columns of the register's list row that the export reads.
struct RandFactura
{
    int idFactura = 0;
    int idDoc = 0;
    QString nrFactura;
    QDate dataFactura;
    QDate dataScadenta;
    QString tipDoc;
    QString ajunsa;
    int idFirma = 0;
    QString codFiscal;
    QString codValuta;
    int idEmiContBanca = 0;
    int tvaLaIncasare = 0;
    QString v5, v6, total;

    // The current row of a list with the register's columns.
    static RandFactura dinLista(const platform::Query &lista);
};

// A file text longer than this is stored in neither the log nor the queue.
constexpr int kLungimeMaximaFisier = 34470;

// The code of the open company (the main window's company selector).
QString codFirma();

// Exports one invoice: fills the template, writes the file, its log row and
// its queue row. Returns the result line ("- " + path, or why nothing was
// written). Errors of the template, the file or the queries while the
// document is built propagate to the caller.
QString scrieFacturaUBL(const RandFactura &rand);

// The document content of an invoice, read from the database.
DateUbl citesteDateUbl(const RandFactura &rand);

// Writes the export report of a command's message text.
void scrieRaportExportUBL(const QString &text);

// True when the tax authority has accepted that invoice (off with option 188).
bool esteFacturaTrimisaANAF(const QString &nrFactura, const QString &codFiscal, const QDate &dataFactura);

// The invoice's document (or, without one, the invoice) has a line that
// reverses another or a negative quantity.
bool areLiniiStorno(int idDoc, int idFactura);

// Payment-means code of the invoice's payment method ("1" and "Instrument not
// defined" when it has none or the look-up fails).
QString citesteCodModPlataUBL(int idFactura, QString &descriere);
// E-invoice unit code of a unit of measure; "EA" when it has none.
QString citesteCodUMUBL(const QString &um);

} // namespace efactura
