#pragma once

// The progress window of the exports that walk many rows.

namespace office {

// How a bar of W pixels follows N written rows: its maximum is W; with at least
// as many rows as pixels it advances one pixel every N div W rows, re-spread
// over the rows left after each advance; with fewer rows it advances W div N
// pixels per row.
class PasiProgres
{
public:
    PasiProgres(int numarRanduri, int latimeBara);

    int pozitie() const { return m_pozitie; }
    int pas() const { return m_pas; }
    int maxim() const { return m_maxim; }
    int randuriPePas() const { return m_randuriPePas; }
    // After each written row; true when the bar advanced.
    bool randScris();

private:
    int m_ramase;
    int m_contor = 0;
    int m_randuriPePas;
    int m_pas;
    int m_pozitie = 0;
    int m_maxim;
};

// The progress window for one export: set up and shown when created (before
// the spreadsheet program starts), advanced row by row, closed at the end.
class ProgresExport
{
public:
    explicit ProgresExport(int numarRanduri);
    ~ProgresExport();
    ProgresExport(const ProgresExport &) = delete;
    ProgresExport &operator=(const ProgresExport &) = delete;

    void randScris();
    void inchide();

private:
    PasiProgres m_pasi;
    bool m_deschis = true;
};

} // namespace office
