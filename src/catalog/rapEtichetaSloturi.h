#pragma once

#include "platform/report/reportform.h"

#include <QList>

namespace platform {
class Query;
}

// Labels of several products side by side: each detail band shows the next
// `sloturi` rows of Query1, one per slot, left to right; when the rows run
// out the remaining slots of the last band repeat the last product. The
// caller sets and opens Query1 (columns `denreper_ro` and `pretcutva`).
class TrapEtichetaSloturiFM : public platform::report::ReportForm
{
public:
    platform::Query *Query1;

protected:
    struct Slot
    {
        platform::report::Label *denumire;
        platform::report::Label *pret;
    };
    TrapEtichetaSloturiFM(const QString &nume, double inaltimeBanda);
    // The band the slots are placed on.
    platform::report::Band *QRBand1;
    QList<Slot> sloturi;

private:
    void completeazaSloturi();
    int m_rand = 0;
    bool m_inceput = true;
};
