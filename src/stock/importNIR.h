#pragma once

#include "stock/importDocument.h"

// "Import N.I.R.": fills the lines of the goods-received note being drawn up
// from a delimited text file (a stock list, or the lines of an incoming
// invoice or delivery note). The verify button also refuses duplicated codes
// and names and lines that pair a code and a name otherwise than the
// catalogue does (unless the products are declared to be in the catalogue),
// then matches the lines in three walks; the hand-off computes reception
// prices, VAT, values and markup and marks new products for saving with the
// note.
class TimportNIRFM : public TimportDocumentFM
{
    Q_OBJECT

public:
    explicit TimportNIRFM(QWidget *parent = nullptr);
    ~TimportNIRFM() override;

    // Filled once, when the window is created.
    void completeazaColoaneDisponibile();
    void BitBtn1Click() override;
    void BitBtn2Click();
    bool verificaDateImport();
    bool marcheazaLiniiNecorespunzatoare();
    void asociazaProduseNomenclator();
    void confirmCBClick();
    void executaImportBBClick();

protected:
    void FormShow() override;
    void aplicaTitluriGrila() override;

private:
    void potrivesteProduse();
    bool handOff();
};

TimportNIRFM *importNIRFM();
