#pragma once

#include <QString>

// The issuing company as printed documents show it: its identity block and
// the bank accounts printed on documents.
class TtiparireEmitent
{
public:
    // "\r\n Emitent : " name, "\r\n CUI     : " fiscal code, "\r\n Nr. R.C.: "
    // trade-register number, "\r\n Adresa  : " address, "\r\n Judet   : " county
    // name and "\r\n Capital social : " the share capital, or "-" when it is empty.
    static QString compuneTextEmitent();

    // The statement of the issuing company's accounts with their banks that are
    // open at :pdata (bound by the caller) or, without a date, today; only those
    // marked for printing when asked; in their printing order.
    static QString construiesteSelectConturiEmitent(bool cuData, bool doarTiparite);
};
