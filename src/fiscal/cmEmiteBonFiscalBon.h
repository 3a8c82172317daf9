#pragma once

// The receipt a save of the till writes, copied out of the window before the
// register prints it (private to the window's modules).

#include "fiscal/casaMarcat.h"
#include "fiscal/cmEmiteBonFiscal.h"
#include "platform/ui/widgets.h"

#include <QVariant>

#include <memory>

// Everything the save writes, taken from the window before the register is driven.
struct TcmEmiteBonFiscalFM::BonTiparit
{
    std::unique_ptr<platform::ui::ListView> linii; // a copy of the receipt lines
    BonFiscal bon;                                 // as handed to the register
    std::unique_ptr<CasaMarcat> casa;              // the driver, until the log row stands
    bool deLogat = false;                          // printed or recorded: the log row is due
    bool tiparit = false;
    int idLog = 0;
    bool platiSalvate = false;

    // Payments.
    QString data;
    QString moneda;
    double rest = 0;
    QString denumiri[3];
    QString sume[3];
    QVariant idFirma;
    int idFacturaPlati = 0;
    QString referinta;

    // Lines.
    bool scrieLinii = true;
    bool doarBon = false;
    bool reseteaza = true;
    int idModel = 0;
    int idFacturaLinii = 0;
    QString card;
    QString cardDiscount;
    bool comandaService = false;
    int idComanda = 0;
    bool mesajDoarBon = false; // the F6 box alone, No to the stock question
};
