#pragma once

#include "stock/importDocument.h"

class QCheckBox;
class QRadioButton;

// "Import lista de facturat": a client's list of goods to invoice (its own
// product codes, the product codes or the names, with quantities and, when
// it wishes, prices and VAT rates) is staged, every line's product found
// (by the client's code, then the code, then the name), and the quantities
// spread over the client's open delivery-note lines listed in the
// invoice-from-notes window, whose invoice lines the distribution appends.
// The window is not modal; it stays open after a distribution.
//
// importFacturaLaAviz.cpp holds the window, the checks and the matching;
// importFacturaLaAvizDistributie.cpp the distribution.
class TimportFacturaLaAvizFM : public TimportDocumentFM
{
    Q_OBJECT

public:
    explicit TimportFacturaLaAvizFM(QWidget *parent = nullptr);
    ~TimportFacturaLaAvizFM() override;

    // The client whose notes the invoice window lists (firma.idfirma as text).
    QString idFirmaClient;

    QRadioButton *primulRB = nullptr;
    QRadioButton *ultimulRB = nullptr;
    QCheckBox *preturiDinFereastraCB = nullptr;
    QCheckBox *doarBifateCB = nullptr;
    QPushButton *BitBtn2 = nullptr; // "Exporta in fisier"

    void completeazaColoaneDisponibile();
    void BitBtn1Click() override;
    void verificaDateBBClick();
    bool verificaDateImport();
    void reinitializeazaVerificari() override;
    void identificaProduse();
    void confirmCBClick();
    void Stergetoateinregistrarilecueroare1Click();
    void Asociazacodurireperfirmaclientcodreperintern1Click();
    void BitBtn2Click();
    void doarBifateCBClick();
    void executaImportBBClick();
    // The distribution over the notes of the invoice window, from the first
    // listed note or from the last.
    void distribuieLaAvize(bool deLaPrimul);

protected:
    void FormShow() override;
    void aplicaTitluriGrila() override;
    void stilRand(int rand, QStyleOptionViewItem &optiune) override;
};

TimportFacturaLaAvizFM *importFacturaLaAvizFM();
