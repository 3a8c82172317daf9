// The register's e-invoice commands: export of the selected invoice, of the
// selected rows and of the whole list, the export report and the check of an
// invoice the tax authority has accepted.
#include "invoicing/factServVechi.h"

#include "invoicing/efacturaExport.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QSet>

namespace {

void succes(const QString &text)
{
    platform::ui::message(text, QStringLiteral("Succes"));
}

} // namespace

// Works on the row the list cursor stands on, so a caller that wants another invoice must move the
// cursor first. A closed or empty list gives an empty string and writes nothing; otherwise the
// result is the text returned by the export function, which the callers put into their report.
QString TfsVechiFM::scrieFacturaUBL()
{
    if (!fsVechiQ->isActive() || fsVechiQ->isEmpty())
        return QString();
    return efactura::scrieFacturaUBL(efactura::RandFactura::dinLista(*fsVechiQ));
}

void TfsVechiFM::scrieRaportExportUBL(const QString &text)
{
    efactura::scrieRaportExportUBL(text);
}

bool TfsVechiFM::esteFacturaTrimisaANAF(QObject *owner, const QString &nrFactura, const QString &codFiscal,
                                        const QDate &dataFactura)
{
    Q_UNUSED(owner);
    return efactura::esteFacturaTrimisaANAF(nrFactura, codFiscal, dataFactura);
}

// The code comes back twice, in cod and as the return value, while descriere is passed on for the
// export function to fill. With no invoice under the cursor the lookup is made for id 0.
QString TfsVechiFM::citesteCodModPlataUBL(QString &cod, QString &descriere)
{
    const int idFactura =
        fsVechiQ->isActive() && !fsVechiQ->isEmpty() ? fsVechiQ->field(QStringLiteral("idfactura")).asInteger() : 0;
    cod = efactura::citesteCodModPlataUBL(idFactura, descriere);
    return cod;
}

QString TfsVechiFM::citesteCodUMUBL(const QString &um)
{
    return efactura::citesteCodUMUBL(um);
}

void TfsVechiFM::ExportaFacturainXMLformatUBL1Click()
{
    if (!fsVechiQ->isActive() || fsVechiQ->isEmpty())
        return;
    // The session is not passed to the write below; what matters is its lifetime, which spans the
    // write, the message and the report.
    efactura::SesiuneExport sesiune;
    const QString text = QStringLiteral("S-a generat fisierul ") + scrieFacturaUBL();
    succes(text);
    scrieRaportExportUBL(text);
}

// Walks the list twice: first to collect the chosen rows into a plan, then to write them one at a
// time. Returns one line per invoice, each ended by CR LF, or an empty text if the list is closed.
// The numbers in selectate are zero-based list positions, not invoice ids.
QString TfsVechiFM::exportaListaUBL(efactura::SesiuneExport &sesiune, const QSet<int> *selectate)
{
    QString text;
    if (!fsVechiQ->isActive())
        return text;
    // A null pointer means every row, while an empty set means no row, so the two must not be
    // swapped.
    const auto ales = [selectate](int r) { return !selectate || selectate->contains(r); };
    QList<efactura::RandFactura> plan;
    for (int r = 0; r < fsVechiQ->recordCount(); ++r)
        if (ales(r))
            plan << efactura::RandFactura::dinLista(*fsVechiQ, r);
    // The session gets the whole plan before the first file is written, in the same row order as
    // the loop that follows.
    sesiune.planifica(plan);
    // The flag is true just while the loop moves the cursor. The catch lowers it before
    // rethrowing, so an invoice that fails cannot leave it raised.
    parcurgereSerie = true;
    try {
        for (int r = 0; r < fsVechiQ->recordCount(); ++r) {
            if (!ales(r))
                continue;
            // Must come before the write, which reads the current row and takes no row number.
            fsVechiQ->setRecNo(r);
            text += scrieFacturaUBL() + QStringLiteral("\r\n");
        }
    } catch (...) {
        parcurgereSerie = false;
        throw;
    }
    parcurgereSerie = false;
    // Reached only when every chosen invoice went through; an exception in the loop skips it,
    // along with the return to the first row.
    sesiune.scrieRanduri();
    fsVechiQ->first();
    return text;
}

void TfsVechiFM::ExportainSERIEDOARFACTURILESELECTATEinXMLformatUBL1Click()
{
    QSet<int> selectate;
    // The selection is copied into a set before the export starts, because the export moves the
    // list cursor.
    for (const QModelIndex &i : DBGrid1->selectionModel()->selectedRows())
        selectate.insert(i.row());
    efactura::SesiuneExport sesiune;
    const QString text = QStringLiteral("S-au generat fisierele : \r\n") + exportaListaUBL(sesiune, &selectate);
    succes(text);
    scrieRaportExportUBL(text);
}

void TfsVechiFM::ExportainSERIETOATEFacturiledinlistainXMLformatUBI1Click()
{
    // With the box ticked the export starts at once. Otherwise the operator must confirm, with No
    // as the default button, and any answer other than Yes leaves without a change.
    if (!neexportateEFacturaCB->isChecked()) {
        platform::ui::DialogRequest intrebare;
        intrebare.caption = QStringLiteral("Atentionare");
        intrebare.icon = platform::ui::Icon::Warning;
        intrebare.buttons = platform::ui::Yes | platform::ui::No;
        intrebare.defaultButton = platform::ui::No;
        intrebare.text = QStringLiteral(
            "Atentie nu este bifata in fereastra optiunea Doar facturile care nu au fost exportate pentru trimitere "
            "E-Factura!\r\nSe vor exporta pentru trimitere prin E-Factura ANAF toate facturile din lista.\r\nDoriti "
            "exportul tuturor facturilor din lista ?\r\n\r\nYES - se vor exporta toate facturile din lista chiar daca "
            "ele au fst deja exportate odata\r\n\r\nNO - nu se exporta si se revine in fereastra fara alte actiuni "
            "(pentru adisarea doar a facturilor neexportate se poate bifa optiunea de afisare doar a facturilor "
            "neexportate din fereastra)");
        if (platform::ui::ask(intrebare) != platform::ui::Yes)
            return;
    }
    efactura::SesiuneExport sesiune;
    const QString text = QStringLiteral("S-au generat fisierele : \r\n") + exportaListaUBL(sesiune, nullptr);
    succes(text);
    scrieRaportExportUBL(text);
    // Unlike the export of selected rows, this one reloads the list at the end, after the report
    // is written.
    if (fsVechiQ->isActive())
        reimprospateazaLista();
}
