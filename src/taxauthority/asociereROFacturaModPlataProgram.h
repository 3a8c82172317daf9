/*
 * Declares the window that links payment methods to ROFactura codes; its asociazaModPlata and
 * stergeBBClick change the links, and the show and close overrides manage the queries.
 */
#pragma once

#include "platform/ui/form.h"

// Forward declarations are enough here because the class holds just pointers to these types; code
// that uses the members must include the full headers.
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
}

// Links each payment method of the program to a payment means code of the
// e-invoice profile.
class TasociereROFacturaModPlataProgramFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TasociereROFacturaModPlataProgramFM(QWidget *parent = nullptr);
    ~TasociereROFacturaModPlataProgramFM() override;

    platform::ui::DbGrid *modPlataDBG = nullptr;
    platform::ui::DbGrid *xmlPaymentMeansCodeDBG = nullptr;
    platform::ui::DbGrid *asocieriDBG = nullptr;
    QPushButton *adaugaBB = nullptr;
    QPushButton *stergeBB = nullptr;
    QPushButton *iesireBB = nullptr;
    platform::Query *modPlataProgramQ = nullptr;
    platform::Query *xmlPaymentMeansCodeQ = nullptr;
    platform::Query *asocieriQ = nullptr;

    void asociazaModPlata();
    void stergeBBClick();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;
};

TasociereROFacturaModPlataProgramFM *asociereROFacturaModPlataProgramFM();
