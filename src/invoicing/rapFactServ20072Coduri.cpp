/*
 * Picks the base invoice's two-code layout under its own form name and exposes the live form.
 */
#include "invoicing/rapFactServ20072Coduri.h"

TrapFactServ20072CoduriFM::TrapFactServ20072CoduriFM()
    : TrapFactServ2007FM(QStringLiteral("rapFactServ20072CoduriFM"), Varianta::DouaCoduri)
{
}

TrapFactServ20072CoduriFM *rapFactServ20072CoduriFM()
{
    return platform::report::GlobalForm<TrapFactServ20072CoduriFM>::form;
}
