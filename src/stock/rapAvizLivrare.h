#pragma once

#include "platform/report/reportform.h"

namespace platform {
class Query;
}

// The printed delivery note, standard layout: issuer, title, number and
// date, buyer, the lines (name, unit, quantity, unit price, value), the
// remarks, the delegate and transport, the total. The fill routine writes
// the labels and gives the line query `Query1`.
class TrapAvizLivrareFM : public platform::report::ReportForm
{
public:
    TrapAvizLivrareFM();

    // The two-codes layout: the issuer's and the buyer's product codes before
    // the name and the line weights after the value.
    const bool doiCoduri = false;

    platform::Query *Query1 = nullptr;
    // iddoc of a saved note whose paper prints are counted; 0 counts nothing.
    int idDoc = 0;
    int previzualizareNesalvata = 0;
    int pregatit = 0;
    int nrLinie = 0;

    template <class T>
    T *c(const char *nume) const
    {
        return component<T>(QLatin1String(nume));
    }

protected:
    TrapAvizLivrareFM(const QString &nume, bool doiCoduri);
};

// The layout with the product codes of both parties and the weights.
class TrapAvizLivrare2CoduriFM : public TrapAvizLivrareFM
{
public:
    TrapAvizLivrare2CoduriFM();
};

// The form's instance while a note is printed (null otherwise).
TrapAvizLivrareFM *rapAvizLivrareFM();
