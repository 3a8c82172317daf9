#pragma once

#include "platform/report/reportform.h"

namespace platform {
class Query;
}

// The printed receipts-and-payments journal, portrait A4: the issuing
// company, one row per line with cash and bank collections and payments,
// the page's totals at each foot and the general totals with the balance.
class TrapRegIncasariPlatiTestFM : public platform::report::ReportForm
{
public:
    TrapRegIncasariPlatiTestFM();

    platform::Query *Query1 = nullptr;
    platform::report::Label *firmaQRL = nullptr;
    platform::report::Label *cifQRL = nullptr;
    platform::report::Label *adresaQRL = nullptr;
    platform::report::Label *judetQRL = nullptr;
    platform::report::Expr *dataopQRE = nullptr;
    platform::report::Expr *documentQRE = nullptr;
    platform::report::Expr *seriaQRE = nullptr;
    platform::report::Expr *explicatiiQRE = nullptr;
    platform::report::Expr *firmaQRE = nullptr;
    platform::report::Expr *incasareNumerarQRE = nullptr;
    platform::report::Expr *incasareBancaQRE = nullptr;
    platform::report::Expr *plataNumerarQRE = nullptr;
    platform::report::Expr *plataBancaQRE = nullptr;
};
