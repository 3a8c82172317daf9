#pragma once

#include "stock/importDocument.h"

class QLabel;

// "Import AVIZ": the lines of the delivery note being drawn up, from a
// delimited text file or from pasted text, in the column order the operator
// sets. The verify button checks units, VAT rates and numbers, writes the
// catalogue's code and name into the lines of known products and matches
// them; the hand-off asks whether matched products missing from the chosen
// warehouse are added to it, computes the prices without VAT and fills the
// note's lines.
class TimportAvizFM : public TimportDocumentFM
{
    Q_OBJECT

public:
    explicit TimportAvizFM(QWidget *parent = nullptr);
    ~TimportAvizFM() override;

    QLabel *mesajLL = nullptr;

    void completeazaColoaneDisponibile();
    void BitBtn2Click();
    bool verificaDateImport();
    void asociazaProduseNomenclator();
    void afiseazaMesajProduseNoi();
    void confirmCBClick();
    // False when the operator gives up (Cancel).
    bool verificaProduseInGestiune();
    void executaImportBBClick();

protected:
    void FormShow() override;
    void stilRand(int rand, QStyleOptionViewItem &optiune) override;

private:
    void potrivesteProduse();
    void predaLinii();
};

TimportAvizFM *importAvizFM();
