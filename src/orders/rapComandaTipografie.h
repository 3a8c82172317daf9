#pragma once

#include "platform/report/reportform.h"

namespace platform {
class Query;
}

// The printed printing-shop order: the order's data in the title band (the
// print routine fills its labels), one detail row per material line of the
// order, and its print zones after them. The form's own three queries take
// the order's id as :pidtipografiedoc.
class TrapComandaTipografieFM : public platform::report::ReportForm
{
public:
    TrapComandaTipografieFM();

    platform::Query *comandaQ; // the order row
    platform::Query *repereQ;  // its material lines, by position
    platform::Query *zoneQ;    // its print zones, in id order

    platform::report::Label *anulataQRL;
    platform::report::Label *comandaNrQRL;
    platform::report::Label *dataComandaQRL;
    platform::report::Label *dataLivrareQRL;
    platform::report::Label *beneficiarQRL;
    platform::report::Label *denLucrareQRL;
    platform::report::Label *tipComandaQRL;
    platform::report::Label *stantaNrQRL;
    platform::report::Memo *descrLucrareQRM;
    platform::report::Label *responsabilLucrareQRL;
    platform::report::Label *modalitateTaiereQRL;
    platform::report::Label *formatTiparQRL;
    platform::report::Label *romayorQRL;
    platform::report::Label *adastQRL;
    platform::report::Label *legatorieQRL;
    platform::report::Label *digitalQRL;
    platform::report::Label *seGumeazaQRL;
    platform::report::Label *pretConvenitQRL;
    platform::report::Label *monedaQRL;
    platform::report::Memo *obsQRM;
    platform::report::Memo *zoneQRM;
};
