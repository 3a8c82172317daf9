// Printing the selected invoice of the register again.
#include "invoicing/factServVechi.h"
#include "invoicing/facturaSalvataTiparire.h"

#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QLineEdit>

#include <exception>

void TfsVechiFM::vizualizBBClick()
{
    if (!fsVechiQ->isActive() || fsVechiQ->isEmpty())
        return;
    try {
        const FacturaSalvata factura = FacturaSalvata::citeste(fsVechiQ->field(QStringLiteral("idfactura")).asInteger());
        // Invoices from delivery notes, and those issued with their receipt or
        // several to a page, keep their own layouts: not printed from here yet.
        if (factura.idFactura <= 0 || factura.idDoc <= 0)
            return;
        if (factura.tipDoc == QLatin1String("FM") || factura.factChi != 0) {
            platform::ui::message(QStringLiteral("Factura selectata are un format de tiparire care nu poate fi "
                                                 "previzualizat din aceasta fereastra."),
                                  QStringLiteral("Atentie"));
            return;
        }
        OptiuniTiparireFactura o;
        const QString limba = limbaDBLCB->keyValue().trimmed();
        if (!limba.isEmpty())
            o.limba = limba;
        o.faraStampila = faraStampilaCB->isChecked();
        if (duplicatCB->isChecked())
            o.textCopie = duplicatEB->text();
        o.faraValoareEchivalent = nuAfisaValoareaInRONCB->isChecked();
        o.culoare = culoareFactura;
        TiparireFacturaSalvata::tiparesteFactura(factura, o);
    } catch (const std::exception &) {
        // A reprint that fails ends quietly; the register stays as it was.
    }
}
