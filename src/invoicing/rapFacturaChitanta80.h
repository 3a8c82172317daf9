#pragma once

#include "platform/report/reportform.h"

namespace platform {
class Query;
}

// The invoice on 80 mm roll paper: one column 69.85 mm wide; the title band
// holds the title, the issuer and buyer blocks one under the other, the VAT
// rate and currency; each invoice line takes three rows; the summary holds the
// totals, the dispatch data and the signatures. No column header, page
// footer, column lines, stamp or signature line.
class TrapFacturaChitanta80FM : public platform::report::ReportForm
{
public:
    TrapFacturaChitanta80FM();

    int nrRandDetaliu = 0;
    QString nrDocumentListat;
    int raportGenerat = 0;
    int modVizualizare = 0;

    platform::Query *Query1;

    platform::report::Band *QRBand1; // title
    platform::report::Band *QRBand3; // detail
    platform::report::Band *QRBand4; // summary

    platform::report::Label *QRLabel8;
    platform::report::Label *nrfactQRL;
    platform::report::Label *dataQRL;
    platform::report::Label *duplicatQRL;
    platform::report::Label *emitentQRL;
    platform::report::Label *emCifQRL;
    platform::report::Label *emNrRegQRL;
    platform::report::Label *emAdrQRL;
    platform::report::Label *emJudetQRL;
    platform::report::Label *emCsQRL;
    platform::report::Label *emContQRL;
    platform::report::Label *emBancaQRL;
    platform::report::Memo *QRMemo4;
    platform::report::Label *cumparatorQRL;
    platform::report::Label *codfiscalCQRL;
    platform::report::Label *nrregcomQRL;
    platform::report::Label *sediuCQRL;
    platform::report::Label *judetCQRL;
    platform::report::Label *contCQRL;
    platform::report::Label *bancaCQRL;
    platform::report::Memo *QRMemo5;
    platform::report::Label *QRLabel32;
    platform::report::Label *monedaQRL;
    platform::report::Image *QRImage1;
    platform::report::Image *QRImage2;

    platform::report::SysData *QRSysData1;
    platform::report::Expr *denprodQRE;
    platform::report::Expr *cantQRE;
    platform::report::Expr *umQRE;
    platform::report::Expr *pretQRE;
    platform::report::Expr *valoareQRE;
    platform::report::Expr *valtvaQRE;
    platform::report::Expr *QRExpr1;

    platform::report::Label *QRLabel57;
    platform::report::Label *QRLabel58;
    platform::report::Label *QRLabel59;
    platform::report::Label *numeDlgQRL;
    platform::report::Label *biQRL;
    platform::report::Label *transpQRL;
    platform::report::Label *nrTranspQRL;
    platform::report::Label *intocmitQRL;
    platform::report::Label *cnpQRL;

    void raportBeforePrint(platform::report::Report &report, bool &print);
    void QRBand3BeforePrint(platform::report::Band &band, bool &print);
};

TrapFacturaChitanta80FM *rapFacturaChitanta80FM();
