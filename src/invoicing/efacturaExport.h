#pragma once

#include <QDate>
#include <QList>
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

    // A row of a list with the register's columns (the current one when
    // `rand` is negative).
    static RandFactura dinLista(const platform::Query &lista, int rand = -1);
};

// The constants of one export command (template, folder, issuer, computer,
// payment codes, counties), read once: while an object lives, every export
// uses them instead of reading them again per invoice.
class SesiuneExport
{
public:
    SesiuneExport();
    ~SesiuneExport();
    SesiuneExport(const SesiuneExport &) = delete;
    SesiuneExport &operator=(const SesiuneExport &) = delete;

    // The list rows the run will export, in order: the data of an invoice is
    // then read together with that of the invoices after it.
    void planifica(const QList<RandFactura> &randuri);
    // Writes the log and queue rows of the files a planned run has written
    // so far (they are written in groups); the end of the object writes
    // those left too.
    void scrieRanduri();

private:
    bool m_proprie = false;
};

// The code of the open company (the main window's company selector).
QString codFirma();

// Exports one invoice: fills the template, writes the file, its log row and
// its queue row. Returns the result line ("- " + path, or why nothing was
// written: a cancelled invoice, a proforma or an offer, or data the tax
// authority would refuse, named with the invoice and the partner). Errors of
// the template, the file or the queries while the document is built
// propagate to the caller.
QString scrieFacturaUBL(const RandFactura &rand);

// The document content of an invoice, read from the database; `eroare` gets
// why the tax authority would refuse it (empty when nothing is wrong).
DateUbl citesteDateUbl(const RandFactura &rand, QString *eroare = nullptr);

// Normalised address parts: the county code of a county's code or name
// (empty when unknown), and "SECTORn" of a Bucharest locality or street
// (empty when neither names a sector).
QString codJudetNormalizat(const QString &judet);
QString sectorBucuresti(const QString &localitate, const QString &adresa);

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
