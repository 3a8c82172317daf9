#pragma once

#include <QString>

#include <functional>

// Windows of other areas that the invoice window opens from its buyer panel
// and its line entry: the lot picker, the price lists of a product, the
// partner's agenda, credit limit, payment terms and invoice situation. Each
// window's module sets its entry here when it exists; while an entry is empty
// the command that opens it does nothing. Each entry receives what the invoice
// window presets and, for the pickers, returns what it reads back.
namespace facturaserv {

// The row current in the lot picker when it closed (all empty for an empty list).
struct LotAles
{
    QString lot;
    QString idReperNir;   // the goods-received line, as text
    QString dataExpirare; // "dd.mm.yyyy", empty when none
};

// The price row current in the list of earlier sale prices when it closed.
struct PretAnteriorAles
{
    bool faraTva = false; // the price is without VAT
    double pret = 0.0;
};

struct FerestreExterne
{
    // Modal; lot = the trimmed lot typed, ids 0 when none.
    std::function<LotAles(const QString &lot, int idReper, int idGestiune)> selecteazaLot;
    // Modal; earlier sale prices of the product to the buyer.
    std::function<PretAnteriorAles(const QString &denProdus, int idReper, const QString &denFirma, int idFirma)>
        listaPreturiVanzare;
    // Not modal; last receipt and sale prices of the product.
    std::function<void(const QString &denProdus, int idReper)> listaPreturiIntrare;
    // Modal; prices by delivered quantity.
    std::function<void(const QString &denProdus)> preturiDiscountCantitate;
    // Modal; discount coefficients per product group and partner.
    std::function<void()> coeficientiGrupaProdusFirma;
    // Modal; the partner's agenda, searched by name.
    std::function<void(const QString &denFirma)> agendaFirma;
    // Modal; credit limits, searched by the partner's name.
    std::function<void(const QString &denFirma)> limitaCreditareFirma;
    // Modal; payment terms of client invoices.
    std::function<void()> setariTermenPlataClienti;
    // Not modal; the situation of the partner's issued invoices.
    std::function<void(const QString &denFirma)> situatieFacturiEmise;
};

FerestreExterne &ferestreExterne();

} // namespace facturaserv
