/*
 * Declares the e-transport variant of the ANAF sending list, which adds an audit export button and
 * overrides the list export, the single-send address and the audit caption.
 */
#pragma once

#include "taxauthority/listaTrimitereAnaf.h"

// The e-transport declarations queued for the tax authority ("Declaratii E-Transport").
class Tanaf_DeclaratiiETransportFM : public ListaTrimitereAnaf
{
    Q_OBJECT

public:
    explicit Tanaf_DeclaratiiETransportFM(QWidget *parent = nullptr);
    ~Tanaf_DeclaratiiETransportFM() override;

    QPushButton *BitBtn2 = nullptr;
    void BitBtn2Click();

protected:
    void exportaLista() override;
    QString adresaTrimiteSelectat() override;
    QString titluAudit() override;
};

Tanaf_DeclaratiiETransportFM *anaf_DeclaratiiETransportFM();
