#pragma once

#include "platform/report/reportform.h"

#include <QVector>

#include <functional>

namespace platform {
class Query;
}
namespace platform::report {
class Band;
class Expr;
class Image;
class Label;
class Memo;
class Shape;
} // namespace platform::report

// The printed goods-received note ("Nota Intrare - Receptie"), landscape A4:
// the issuer, the title box and the supplier, the supplier document and the
// delegate, one row per line in eighteen numbered columns, the totals and the
// remarks. A filler creates it for one print, fills its labels and queries,
// shows or prints it and releases it.
class TraportNirFM : public platform::report::ReportForm
{
public:
    TraportNirFM();

    // Set by the filler.
    int contorLinii = 0;          // detail rows printed so far (the shading)
    int iddoc = 0;                // the printed note; 0 for an unsaved preview
    int raportGenerat = 0;        // 1 once the report was generated
    int vizualizareNesalvata = 0; // 1 for the preview of an unsaved note

    platform::Query *Query1 = nullptr;
    platform::Query *totaluriNirQ = nullptr;
    platform::Query *totaluriPartialeTVAQ = nullptr;

    platform::report::Band *QRBand1 = nullptr; // title
    platform::report::Band *QRBand2 = nullptr; // column header
    platform::report::Band *QRBand3 = nullptr; // detail
    platform::report::Band *QRBand5 = nullptr; // summary
    platform::report::Band *QRBand4 = nullptr; // page footer

    platform::report::Label *QRLabel1 = nullptr; // the title
    platform::report::Label *QRLabel3 = nullptr; // "CNP:"
    platform::report::Label *emitentQRL = nullptr;
    platform::report::Label *emCifQRL = nullptr;
    platform::report::Label *emNrRegQRL = nullptr;
    platform::report::Label *emJudetQRL = nullptr;
    platform::report::Label *emAdrQRL = nullptr;
    platform::report::Label *emCsQRL = nullptr;
    platform::report::Label *gestQRL = nullptr;
    platform::report::Label *nrnirQRL = nullptr;
    platform::report::Label *dataQRL = nullptr;
    platform::report::Label *furnizorQRL = nullptr;
    platform::report::Label *furnCifQRL = nullptr;
    platform::report::Label *furnNrRegQRL = nullptr;
    platform::report::Label *furnJudetQRL = nullptr;
    platform::report::Label *furnAdrQRL = nullptr;
    platform::report::Label *tipdoclivQRL = nullptr;
    platform::report::Label *doclivrareQRL = nullptr;
    platform::report::Label *codvalutaQRL = nullptr;
    platform::report::Label *numeDlgQRL = nullptr;
    platform::report::Label *biQRL = nullptr;
    platform::report::Label *transpQRL = nullptr;
    platform::report::Label *nrTranspQRL = nullptr;
    platform::report::Label *intocmitQRL = nullptr;
    platform::report::Label *cnpQRL = nullptr;
    platform::report::Label *gestionarQRL = nullptr;
    platform::report::Label *semnaturaLumentarQRL = nullptr;
    platform::report::Image *QRImage1 = nullptr;
    platform::report::Memo *QRMemo1 = nullptr;

    platform::report::Expr *totalvalfurnizQRE = nullptr;
    platform::report::Expr *totalAdaosQRE = nullptr;
    platform::report::Expr *totalTVaQRE = nullptr;
    platform::report::Expr *totvalftvaQRE = nullptr;
    platform::report::Expr *totalValQRE = nullptr;

    // The vertical lines between the columns of a row.
    QVector<platform::report::Shape *> liniiDetaliu; // linia1QRS ... linia17QRS

    // The columns for a company that is or is not a VAT payer: without VAT
    // the reception price and value with VAT are left out and the VAT-free
    // captions used.
    void aranjeazaColoane(bool neplatitorTva);

    // The issuer's and the supplier's captions from the fields of their row
    // (by column name, empty when there is none); a blank share capital
    // prints as "-".
    using CampRand = std::function<QString(const char *camp)>;
    void completeazaEmitent(const CampRand &camp);
    void completeazaFurnizor(const CampRand &camp);

    // Events of the report.
    void raportBeforePrint(bool &print);
    void QRBand3BeforePrint(platform::report::Band &band);
    void raportStartPage();
    void raportAfterPrint();

private:
    struct Coloana {
        double latime = 0;
        QList<platform::report::Component *> componente; // header, number, value, total
    };
    QVector<Coloana> m_coloane;
    platform::report::Label *m_captie5 = nullptr;
    platform::report::Label *m_captie7 = nullptr;
    platform::report::Label *m_captie8 = nullptr;
    platform::report::Label *m_captie16 = nullptr;
    platform::report::Label *m_total = nullptr;
};

// The form's instance while a note is printed (null otherwise).
TraportNirFM *raportNirFM();
