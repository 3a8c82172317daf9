#pragma once

#include "platform/report/reportform.h"

namespace platform {
class Query;
}

// The two mailing layouts of the invoice register, both reading the buyers
// of the chosen invoices from the temporary table borderouFacturiTMP
// (idfirma, denfirma, adrfirmacorespondenta), those with a correspondence
// address only, in name order.

// Addresses for envelopes, one addressee after another.
class TrapAdresaPlicFM : public platform::report::ReportForm
{
public:
    TrapAdresaPlicFM();
    platform::Query *Query1;
};

// The national post's list of registered letters handed in together; the
// rows are numbered (ROWNUM).
class TrapBorderouPostaRomanaFM : public platform::report::ReportForm
{
public:
    TrapBorderouPostaRomanaFM();
    platform::Query *Query1;
};
