#pragma once

#include "platform/report/reportform.h"

// The printed cash-desk disposition, payment or collection: one A4 page whose
// named labels the caller fills (it reads no data of its own).
class TraportDispozitiePIFM : public platform::report::ReportForm
{
public:
    TraportDispozitiePIFM();

    platform::report::Label *unitateaQRL = nullptr;
    platform::report::Label *casaQRL = nullptr;
    platform::report::Label *tipDispozitieQRL = nullptr;
    platform::report::Label *serieNrQRL = nullptr;
    platform::report::Label *dataQRL = nullptr;
    platform::report::Label *numePrenumeQRL = nullptr;
    platform::report::Label *functiaQRL = nullptr;
    platform::report::Label *sumaQRL = nullptr;
    platform::report::Label *monedaQRL = nullptr;
    platform::report::Label *sumaLitereQRL = nullptr;
    platform::report::Label *echivalentRONQRL = nullptr;
    platform::report::Label *scopQRL = nullptr;
    platform::report::Label *anulataQRL = nullptr;
    platform::report::Image *QRImage1 = nullptr;
    platform::report::Label *intocmitQRL = nullptr;
    platform::report::Label *cnpQRL = nullptr;
    platform::report::Label *actidentitateQRL = nullptr;
    platform::report::Label *serieBIQRL = nullptr;
    platform::report::Label *sumaQRL1 = nullptr;
    platform::report::Label *monedaQRL1 = nullptr;
    platform::report::Label *dataQRL1 = nullptr;
    platform::report::Label *QRLabel22 = nullptr;
    platform::report::Label *QRLabel24 = nullptr;
    platform::report::Label *sumaQRL2 = nullptr;
    platform::report::Label *monedaQRL2 = nullptr;
    platform::report::Label *dataQRL2 = nullptr;
    platform::report::Label *intocmitQRL1 = nullptr;
    platform::report::Label *cnpQRL1 = nullptr;
};

// The form's instance while a disposition is printed (null otherwise).
TraportDispozitiePIFM *raportDispozitiePIFM();
