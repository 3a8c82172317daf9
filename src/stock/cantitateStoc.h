#pragma once

#include <QString>
#include <QtGlobal>

#include <compare>

// A stock quantity held exactly, as a whole number of hundred-millionths: the
// scale of the quantity columns (numeric with 8 decimals). Balances are walked
// down by repeated subtraction, which doubles would leave a hair off zero.
class CantitateStoc
{
public:
    static constexpr int zecimale = 8;
    static constexpr qint64 unitate = 100000000;

    constexpr CantitateStoc() = default;

    static constexpr CantitateStoc dinUnitati(qint64 unitati)
    {
        CantitateStoc c;
        c.m_unitati = unitati;
        return c;
    }
    // Rounded to 8 decimals, halves away from zero.
    static CantitateStoc dinDouble(double valoare);
    // The server's text of a number ("12.50000000", "-3", ""); an empty text is 0.
    // More than 8 decimals round half away from zero. Sets *ok to false (and
    // answers 0) for a text that is not a number.
    static CantitateStoc dinText(const QString &text, bool *ok = nullptr);

    constexpr qint64 unitati() const { return m_unitati; }
    double valoare() const { return static_cast<double>(m_unitati) / unitate; }
    // Plain decimal text with "." and no trailing zeros: the form bound to SQL.
    QString text() const;

    constexpr bool esteZero() const { return m_unitati == 0; }

    constexpr CantitateStoc operator-() const { return dinUnitati(-m_unitati); }
    constexpr CantitateStoc operator+(CantitateStoc o) const { return dinUnitati(m_unitati + o.m_unitati); }
    constexpr CantitateStoc operator-(CantitateStoc o) const { return dinUnitati(m_unitati - o.m_unitati); }
    CantitateStoc &operator+=(CantitateStoc o)
    {
        m_unitati += o.m_unitati;
        return *this;
    }
    CantitateStoc &operator-=(CantitateStoc o)
    {
        m_unitati -= o.m_unitati;
        return *this;
    }
    friend constexpr auto operator<=>(CantitateStoc, CantitateStoc) = default;

private:
    qint64 m_unitati = 0;
};
