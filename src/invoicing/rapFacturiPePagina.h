#pragma once

#include "platform/report/reportform.h"

// The invoice printed two or three times on one A4 page, to be cut apart,
// with or without its receipt beside each copy. No query: one title band
// holds every copy, each invoice line a fixed row of labels. The components
// of copy k (1, 2, 3) are named by the copy's numbers: h = 2k - 1 for the
// invoice part (emitent1QRL, nrFact3QRL ...), r = 2k for the receipt part
// (nrChi2QRL ...), line rows n = (k - 1) * R + 1 .. k * R (R = 6 lines per
// copy on two copies a page, 3 on three), totals total{3k-2..3k}QRL.
class TrapFacturiPePaginaFM : public platform::report::ReportForm
{
public:
    QString nrDocumentListat;
    int raportGenerat = 0;
    int modVizualizare = 0;

    int numarCopii() const { return m_copii; }
    bool cuChitanta() const { return m_cuChitanta; }
    // Invoice lines each copy holds.
    int liniiPeCopie() const { return m_copii == 2 ? 6 : 3; }

    platform::report::Band *QRBand1;

    void raportBeforePrint(platform::report::Report &report, bool &print);
    void raportStartPage(platform::report::Report &report);

protected:
    TrapFacturiPePaginaFM(const QString &nume, int copii, bool cuChitanta);

private:
    void construiesteCopie(int k, double sus, double inaltime);

    int m_copii;
    bool m_cuChitanta;
};

// "Factura Format 2/A4": two copies of the invoice.
class Trap2FactFM : public TrapFacturiPePaginaFM
{
public:
    Trap2FactFM();
};

// Two copies of invoice and receipt.
class Trap2Fact2ChiFM : public TrapFacturiPePaginaFM
{
public:
    Trap2Fact2ChiFM();
};

// "Factura Format 3/A4": three copies of the invoice.
class Trap3FactFM : public TrapFacturiPePaginaFM
{
public:
    Trap3FactFM();
};

// Three copies of invoice and receipt.
class Trap3Fact3ChiFM : public TrapFacturiPePaginaFM
{
public:
    Trap3Fact3ChiFM();
};
