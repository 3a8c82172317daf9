#pragma once

#include "platform/report/reportform.h"

namespace platform {
class Query;
}

// The printed cash book, landscape A4, over the print table of the register's
// lines: the issuing company's header, the date box of the period's end, the
// cash desk and free header text, one row per line with its running number,
// and the cashier's signature and page label at the foot. The foreign-currency
// form adds the rate and the RON equivalent.
class TrapRegCasaFM : public platform::report::ReportForm
{
public:
    TrapRegCasaFM();

    platform::Query *Query1 = nullptr;
    platform::report::Label *QRLabel1 = nullptr;
    platform::report::Label *firmaQRL = nullptr;
    platform::report::Label *cifQRL = nullptr;
    platform::report::Label *nrregcomQRL = nullptr;
    platform::report::Label *adresaQRL = nullptr;
    platform::report::Label *judetQRL = nullptr;
    platform::report::Label *capitalsocialQRL = nullptr;
    platform::report::Label *casierieQRL = nullptr;
    platform::report::Label *valutaQRL = nullptr; // the foreign-currency form only
    platform::report::Memo *QRMemo4 = nullptr;
    platform::report::Label *ziQRL = nullptr;
    platform::report::Label *lunaQRL = nullptr;
    platform::report::Label *anQRL = nullptr;
    platform::report::Expr *explicatiiQRE = nullptr;
    platform::report::Expr *firmaQRE = nullptr;
    platform::report::Expr *dataopQRE = nullptr;
    platform::report::Expr *documentQRE = nullptr;
    platform::report::Expr *seriaQRE = nullptr;
    platform::report::Expr *incasareQRE = nullptr;
    platform::report::Expr *plataQRE = nullptr;
    platform::report::Expr *cursschimbQRE = nullptr;     // the foreign-currency form only
    platform::report::Expr *echivalentronQRE = nullptr;  // the foreign-currency form only
    platform::report::Expr *paginaQRE = nullptr;

protected:
    explicit TrapRegCasaFM(bool valuta);
};

class TrapRegCasaFMValuta : public TrapRegCasaFM
{
public:
    TrapRegCasaFMValuta();
};
