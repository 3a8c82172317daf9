#pragma once

namespace platform::report {
class ReportForm;
}

// Geometry and colour adjustments of the document report forms, made after
// a form is filled and before its preview: the column lines drawn on the
// page (their height follows the paper, the A5 choice and the extra bottom
// margin of setting 14), the A5 page, the VAT columns of invoice model 1,
// the goods-received note of a company that pays no VAT, the TOTAL row moved
// up for a second-currency line, the buyer block widened for long names and
// addresses, and the per-document black print of the forms' fixed captions.
//
// Each routine works on the live instance of its form, found by the form's
// name (option 99 chooses the two-code variants); a form that is not being
// printed is left alone. Components are found by name and a missing one is
// skipped. Positions are report units (pixels at 96 per inch), margins
// inches. Option and template reads reach the caller on a database error.
class TtiparireGeometrie
{
public:
    using ReportForm = platform::report::ReportForm;

    // --- Column lines and page layout
    static void aranjeazaLiniiRaportAviz(bool a5);
    static void aranjeazaLiniiRaportCustodie(bool a5);
    static void aranjeazaLiniiRaportFactura2007(bool a5);
    static void ajusteazaPaginaRaportBtMulti(bool a5);
    static void ajusteazaPaginaRaportBCI(bool a5);
    static void ajusteazaPaginaRaportBCIGM(bool a5);
    static void ajusteazaPaginaRaportPVMP(bool a5);
    static void aranjeazaLiniiRaportNir(bool neplatitorTva);
    static void ascundeColoaneTvaFacturaChitanta(int modelFactura);
    static void ascundeColoaneTvaFactura2007(int modelFactura);
    // The same on a form given (the routines above choose theirs by name).
    static void aranjeazaLiniiAviz(ReportForm *formular, bool a5, bool custodie);
    static void aranjeazaLiniiFactura2007(ReportForm *formular, bool a5);
    static void ajusteazaPagina(ReportForm *formular, bool a5);
    static void aranjeazaLiniiNir(ReportForm *formular, bool neplatitorTva);
    static void ascundeColoaneTva(ReportForm *formular, int modelFactura);

    // --- Geometry adjustments
    static void rearanjeazaTotalFactura(bool facturaChitanta);
    static void rearanjeazaTotalComanda();
    static void rearanjeazaTotal(ReportForm *formular);
    static void aranjeazaLiniiRaportFacturaChitanta();
    static void aranjeazaLiniiFacturaChitanta(ReportForm *formular);
    static void latesteBlocCumparatorFacturaChitanta(int lungimeNume, int lungimeAdresa);
    static void latesteBlocCumparatorFacturaDinAvize(int lungimeNume, int lungimeAdresa);
    static void latesteBlocCumparatorAviz(int lungimeNume, int lungimeAdresa);
    static void latesteBlocCumparatorCustodie(int lungimeNume, int lungimeAdresa);
    static void latesteBlocCumparatorFactura2PePagina(int lungimeNume, int lungimeAdresa);
    static void latesteBlocCumparatorFacturaChitanta2PePagina(int lungimeNume, int lungimeAdresa);
    static void latesteBlocCumparatorFactura3PePagina(int lungimeNume, int lungimeAdresa);
    static void latesteBlocCumparatorFacturaChitanta3PePagina(int lungimeNume, int lungimeAdresa);
    // The shift of the buyer block: 0 up to the threshold, then `factor` per
    // character beyond it, at most `plafon`.
    static int deplasareBloc(int lungime, int prag, int factor, int plafon);

    // --- Black print of each document's fixed captions (option 6)
    static void aplicaTiparNegruFacturaDinAvize();
    static void aplicaTiparNegruFacturaChitanta();
    static void aplicaTiparNegruAviz();
    static void aplicaTiparNegruCustodie();
    static void aplicaTiparNegruNir();
    static void aplicaTiparNegruBonConsum();
    static void aplicaTiparNegruBonConsumMultiGestiune();
    static void aplicaTiparNegruModificarePret();
    static void aplicaTiparNegruBonTransfer();
    static void aplicaTiparNegruChitanta();
};
