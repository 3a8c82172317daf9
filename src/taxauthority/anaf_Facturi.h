#pragma once

#include "taxauthority/listaTrimitereAnaf.h"

// The e-invoices queued for the tax authority ("Facturi ANAF - EFactura").
class Tanaf_FacturiFM : public ListaTrimitereAnaf
{
    Q_OBJECT

public:
    explicit Tanaf_FacturiFM(QWidget *parent = nullptr);
    ~Tanaf_FacturiFM() override;

    QAction *GenereazaTokenMI = nullptr;     // pop-up menu
    QAction *GenereazaTokenConfigMI = nullptr; // main menu "Configurari"

    void GenereazaTokenClick();

protected:
    void exportaLista() override;
    QString adresaTrimiteSelectat() override;
    void inainteDeTrimiteToate() override;
    QString titluAudit() override;
};

Tanaf_FacturiFM *anaf_FacturiFM();
