#pragma once

#include "platform/report/reportform.h"

namespace platform {
class Query;
}

// The printed daily takings document, landscape A4: the issuing company and
// the document's series, number, date and cash desk, one line per
// denomination (pieces x face value = value), the total in its currency, the
// explanation and the two cashiers' signatures. TrapMonetar1FM prints one copy
// on the left of the page, TrapMonetarFM the same copy twice side by side.
class TrapMonetar1FM : public platform::report::ReportForm
{
public:
    TrapMonetar1FM();

    // The labels of one copy.
    struct Exemplar
    {
        platform::report::Label *emitentQRL = nullptr;
        platform::report::Label *emCifQRL = nullptr;
        platform::report::Label *emNrRegQRL = nullptr;
        platform::report::Label *emAdrQRL = nullptr;
        platform::report::Label *emJudetQRL = nullptr;
        platform::report::Label *nrfactQRL = nullptr;
        platform::report::Label *dataQRL = nullptr;
        platform::report::Label *casieriaQRL = nullptr;
    };

    platform::Query *Query1 = nullptr;
    Exemplar exemplar1;
    Exemplar exemplar2; // the two-copies form only

    platform::report::Label *&emitentQRL = exemplar1.emitentQRL;
    platform::report::Label *&emCifQRL = exemplar1.emCifQRL;
    platform::report::Label *&emNrRegQRL = exemplar1.emNrRegQRL;
    platform::report::Label *&emAdrQRL = exemplar1.emAdrQRL;
    platform::report::Label *&emJudetQRL = exemplar1.emJudetQRL;
    platform::report::Label *&nrfactQRL = exemplar1.nrfactQRL;
    platform::report::Label *&dataQRL = exemplar1.dataQRL;
    platform::report::Label *&casieriaQRL = exemplar1.casieriaQRL;

    bool douaExemplare() const { return exemplar2.emitentQRL != nullptr; }

protected:
    explicit TrapMonetar1FM(bool douaExemplare);
};

class TrapMonetarFM : public TrapMonetar1FM
{
public:
    TrapMonetarFM();
};
