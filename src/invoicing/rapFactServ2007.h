#pragma once

#include "platform/report/reportform.h"

class QImage;

namespace platform {
class Query;
}

// The standard invoice of the invoice window (also the proforma invoice, the
// offer, the blank invoice and the A5 variant), A4 portrait: page header with
// the issuer, title and buyer blocks, column captions, one detail band per
// line of Query1, the discount and subtotal lines in the summary, and the
// payment, dispatch, signature and totals block in the page footer. The
// column lines are drawn on the page; the geometry routine of the invoice
// window places them for A4 or A5.
//
// The same class builds the layout with two product-code columns
// (TrapFactServ20072CoduriFM): every other component has the same name.
class TrapFactServ2007FM : public platform::report::ReportForm
{
public:
    using Label = platform::report::Label;
    TrapFactServ2007FM();

    // Members set by the fill routine, read by the report's own handlers.
    int nrRandDetaliu = 0;       // detail rows of the current generation
    QString nrDocumentListat;    // number of the document whose print counter rises
    int tipContorListari = 0;    // 3: the invoice's own 'F' document; 2: its delivery notes
    int raportGenerat = 0;       // 1 from the first generation (the preview) on
    int modVizualizare = 0;      // 1: an unsaved invoice shown as a specimen

    bool douaCoduri() const { return m_douaCoduri; }

    platform::Query *Query1;

    platform::report::Band *QRBand1;
    platform::report::Band *QRBand2;
    platform::report::Band *QRBand3;
    platform::report::Band *QRBand4;
    platform::report::Band *QRBand5;

    // Page header
    platform::report::Image *QRImage1; // specimen mark
    platform::report::Image *QRImage2; // logo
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
    platform::report::Shape *QRShape5;
    platform::report::Label *QRLabel8;  // "FACTURA "
    platform::report::Label *QRLabel17; // "FACTURA  PROFORMA"
    platform::report::Label *nrfactQRL;
    platform::report::Label *QRLabel10; // "Data (zi, luna, an)"
    platform::report::Label *dataQRL;
    platform::report::Label *duplicatQRL;
    platform::report::Label *uitQRL;
    platform::report::Label *QRLabel31; // "COTA TVA"
    platform::report::Label *QRLabel32;
    platform::report::Label *moneQRL;
    platform::report::Label *monedaQRL;
    platform::report::Label *QRLabel22; // "Pagina"
    platform::report::Expr *paginaQRE;

    // Column header
    platform::report::Shape *QRShape1;

    // Detail
    platform::report::SysData *QRSysData1;
    platform::report::Expr *QRExpr3; // two-code layout: own code
    platform::report::Expr *QRExpr4; // two-code layout: the buyer's code
    platform::report::Expr *denprodQRE;
    platform::report::Expr *umQRE;
    platform::report::Expr *cantQRE;
    platform::report::Expr *pretQRE;
    platform::report::Expr *valoareQRE;
    platform::report::Expr *valtvaQRE;

    // Summary
    platform::report::Memo *QRMemo1;
    platform::report::Memo *QRMemo2;
    platform::report::Memo *QRMemo3;

    // Page footer
    platform::report::Label *modPlataQRL;
    platform::report::Image *QRImageStampila;
    platform::report::Label *numeDlgQRL;
    platform::report::Label *biQRL;
    platform::report::Label *transpQRL;
    platform::report::Label *nrTranspQRL;
    platform::report::Label *dataOraQRL;
    platform::report::Label *intocmitQRL;
    platform::report::Label *QRLabel18; // "CNP:"
    platform::report::Label *cnpQRL;
    platform::report::Label *QRLabel60; // "TOTAL"
    platform::report::Label *QRLabel57;
    platform::report::Label *QRLabel58;
    platform::report::Label *moneda2QRL;
    platform::report::Label *QRLabel59;
    platform::report::Label *QRLabel24;
    platform::report::Label *QRLabel64;
    platform::report::Label *QRLabel65;
    platform::report::Label *QRLabel66;
    platform::report::Label *QRLabel67;
    platform::report::Label *QRLabel68;
    platform::report::Label *QRLabel69;

    // On the page
    platform::report::Shape *QRShape9;
    platform::report::Shape *QRShape15; // two-code layouts, invoice with receipt, invoices from notes
    platform::report::Shape *QRShape16; // two-code layouts, invoice with receipt
    platform::report::Shape *QRShape6 = nullptr; // invoice from notes with two codes
    platform::report::Shape *QRShape2;
    platform::report::Shape *QRShape10;
    platform::report::Shape *QRShape11;
    platform::report::Shape *QRShape12;
    platform::report::Shape *QRShape13;
    platform::report::Image *banerStangaQRI;
    platform::report::Label *semnaturaLumentarQRL;

    // Handlers of the report (also called by tests).
    void raportBeforePrint(platform::report::Report &report, bool &print);
    void raportAfterPrint(platform::report::Report &report);
    void raportStartPage(platform::report::Report &report);
    void QRBand3BeforePrint(platform::report::Band &band, bool &print);
    void QRBand5BeforePrint(platform::report::Band &band, bool &print);

protected:
    // The band layouts built on the standard one.
    enum class Varianta { Standard, DouaCoduri, Client, FacturaChitanta, DinAvize, DinAvizeDouaCoduri };
    TrapFactServ2007FM(const QString &nume, Varianta varianta);
    Varianta varianta() const { return m_varianta; }

    // The rules of the report's own handlers that this layout follows.
    struct Reguli
    {
        bool numarPagina = true;        // option 144 hides the page number
        bool cnpLaInceputPagina = true; // option 158 blanks "CNP:"
        bool umbrireRanduri = true;     // option 100 shades even rows
        bool subsolUltimaPagina = true; // option 145: totals on the last page only
        bool optiune162 = true;         // option 162 prints the specimen without warning
        bool contorListari = true;      // a print from the preview is counted
        QString textAvertizare = QStringLiteral("Pentru listare bifati 'Factura Corecta' si mergeti pe butonul "
                                                "'Salveaza datele si genereaza documentele'.");
    } reguli;
    // Hides a fixed caption of the layout, found by its text.
    void ascundeLegenda(const QString &text);
    Label *legendaDupaText(const QString &text) const;

private:
    void construieste();

    Varianta m_varianta;
    bool m_douaCoduri;
    double m_inaltimeSubsol = 0;
};

// The live global instances (null when none is being printed).
TrapFactServ2007FM *rapFactServ2007FM();

// The picture of the specimen mark of unsaved documents: the outlined words
// SPECIMEN and DOCUMENT NESALVAT.
QImage imagineSpecimen();

// After a print from the preview: raises by 2 the print counter (doc.copie)
// of the invoice's own 'F' document (kind 3) or of its delivery notes (kind
// 2) numbered `numar`, in a transaction of its own; any other kind counts
// nothing. A failure is shown and changes nothing.
void inregistreazaListareFactura(int tipContor, const QString &numar);
