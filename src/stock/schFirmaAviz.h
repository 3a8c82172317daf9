#pragma once

#include "invoicing/schFirma.h"

// Gives a saved document another partner and delivery point: the partner
// search and its bank accounts are the invoice's window; saving changes the
// two partner columns of the document's row and nothing else.
class TschFirmaAvizFM : public TschFirmaFM
{
    Q_OBJECT

public:
    explicit TschFirmaAvizFM(QWidget *parent = nullptr);

    int idDoc = 0;
    QString nrDoc; // shown in the question before saving

    void BitBtn1Click() override;
};

TschFirmaAvizFM *schFirmaAvizFM();
