#pragma once

#include "platform/report/reportform.h"

#include <QList>

// The receipt forms: A4 portrait in inches with margins of 0.5 in, one, two
// or three identical copies of the receipt on the page (the receipt model,
// option 120, chooses the form). Each copy is a band; its components carry
// the copy's suffix ("", "2", "3") or the names the copy table gives.
class TrapChitantaFM : public platform::report::ReportForm
{
public:
    TrapChitantaFM();

    // Set by the print routine, read by the form's own handlers.
    int idDocument = 0;               // the saved receipt's document; its prints are counted
    int esteVizualizareNesalvata = 0; // 1: an unsaved receipt shown as a specimen
    bool randat = false;              // true from the first generation (the preview) on

    // The components of one copy.
    struct Copie
    {
        platform::report::Band *banda = nullptr;
        platform::report::Image *sigla = nullptr;      // QRImage4, 5, 6
        platform::report::Image *stampila = nullptr;   // QRImageStampila4, 5, 6
        platform::report::Image *specimen = nullptr;   // QRImage1, 2, 3
        platform::report::Label *emitentQRL = nullptr;
        platform::report::Label *emNrRegQRL = nullptr;
        platform::report::Label *emAdrQRL = nullptr;
        platform::report::Label *emJudetQRL = nullptr;
        platform::report::Label *emCifQRL = nullptr;
        platform::report::Label *emCsQRL = nullptr;
        platform::report::Label *emContQRL = nullptr;
        platform::report::Label *emBancaQRL = nullptr;
        platform::report::Label *nrchiQRL = nullptr;
        platform::report::Label *dataQRL = nullptr;
        platform::report::Label *cumpQRL = nullptr;
        platform::report::Label *adresaQRL = nullptr;
        platform::report::Label *sumaQRL = nullptr;
        platform::report::Label *moneda = nullptr;     // QRLabel3, QRLabel60, QRLabel33
        platform::report::Label *echivalentRONQRL = nullptr;
        platform::report::Label *litereQRL = nullptr;
        platform::report::Label *reprezQRL = nullptr;
        platform::report::Label *titluValuta = nullptr; // QRLabel20, QRLabel28, QRLabel32
        platform::report::Memo *alteDate = nullptr;     // QRMemo41, 42, 43
        platform::report::Label *intocmitQRL = nullptr;
        platform::report::Label *legendaCnp = nullptr;  // QRLabel18, QRLabel72, QRLabel42
        platform::report::Label *cnpQRL = nullptr;
        platform::report::Label *semnaturaLumentarQRL = nullptr;
    };
    const QList<Copie> &copii() const { return m_copii; }

    void raportBeforePrint(platform::report::Report &report, bool &print);
    void raportAfterPrint(platform::report::Report &report);
    void raportStartPage(platform::report::Report &report);

protected:
    TrapChitantaFM(const QString &nume, int numarCopii);

private:
    QList<Copie> m_copii;
};

// One receipt on the page (option 120 = 1).
class TrapChitantaFM1 : public TrapChitantaFM
{
public:
    TrapChitantaFM1();
};

// Two receipts on the page (option 120 = 2).
class TrapChitantaFM2 : public TrapChitantaFM
{
public:
    TrapChitantaFM2();
};

// Creates the receipt form of the receipt model (option 120) as its global
// instance, in place of any earlier one, and returns it.
TrapChitantaFM *creeazaFormularChitanta();
// Releases the receipt form that creeazaFormularChitanta made.
void elibereazaFormularChitanta();
