/*
 * Takes in cash receipts that may be tied to one issued invoice, adding the invoice number and
 * date to the shared receipt form. Both fields are filled or both are left empty, and
 * verificaChitanta enforces this before a receipt is accepted. The invoice id is not stored in the
 * form: each check, and the final filling of the receipt data, looks it up again from the two
 * fields and the current firm.
 */
#include "cash/chitanta.h"

#include "admin/ajutorFerestre.h"
#include "app/calendar.h"
#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TchitantaFM::TchitantaFM(QWidget *parent)
    : TchitantaBazaFM(QStringLiteral("chitantaFM"), QStringLiteral("Preluare CHITANTE"), parent)
{
    facturaSeriaEB = new QLineEdit(this);
    facturaSeriaEB->setPlaceholderText(QStringLiteral("optional"));
    dataFacturaEB = new QLineEdit(this);
    // Typing is blocked so that the text comes from the calendar in one fixed format; releasing a
    // key empties the field, which is how a chosen date is removed.
    dataFacturaEB->setReadOnly(true);
    dinDataLL = new QLabel(this);
    auto *zona = new QWidget(this);
    auto *grila = new QGridLayout(zona);
    grila->setContentsMargins(0, 0, 0, 0);
    interfata::adaugaRand(grila, 0, QStringLiteral("Factura Seria"), facturaSeriaEB);
    interfata::adaugaRand(grila, 0, QStringLiteral("din data"), dataFacturaEB, 2);
    grila->addWidget(dinDataLL, 0, 4);
    // The strip is complete before it is handed to the base layout.
    construieste(zona);
    resize(900, 700);

    interfata::laClick(dataFacturaEB, [this] { dataFacturaEBClick(); });
    interfata::laTastaEliberata(dataFacturaEB, [this] { dataFacturaEB->clear(); });
    // The lookup depends on the current firm, so a click in the grid repeats the check.
    interfata::laClick(DBGrid1, [this] { verificaSeriaDataFactura(); });
}

TchitantaFM::~TchitantaFM() = default;

TchitantaFM *chitantaFM()
{
    return platform::ui::instance<TchitantaFM>();
}

void TchitantaFM::FormActivate()
{
    TutilityFM *u = utilityFM();
    u->inregistreazaFereastra(objectName(), QStringLiteral("Emitere chitante incasare"), windowTitle(), 1,
                              QStringLiteral("cash"));
    u->verificaDreptFereastra(this);
}

void TchitantaFM::dataFacturaEBClick()
{
    platform::ui::showModal(calendarFM());
    // Read only after the modal calendar has returned. 5 March 2024 becomes 05.03.2024, the form
    // in which the lookup receives it.
    dataFacturaEB->setText(calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy")));
}

int TchitantaFM::idFacturaGasita()
{
    // With the firm list closed or empty the lookup gets firm id 0.
    const int idFirma = listaFirmeQ->isActive() && !listaFirmeQ->isEmpty()
        ? listaFirmeQ->field(QStringLiteral("idfirma")).asInteger()
        : 0;
    return utilityFM()->cautaFacturaDupaNumarSiData(facturaSeriaEB->text().trimmed(), dataFacturaEB->text().trimmed(),
                                                    idFirma, dinDataLL);
}

// False has two meanings: a field is empty, with no message, or the invoice was not found, after
// an error message. Callers that need to tell them apart must test the fields first, as
// verificaChitanta does.
bool TchitantaFM::verificaSeriaDataFactura()
{
    dinDataLL->clear();
    if (facturaSeriaEB->text().trimmed().isEmpty() || dataFacturaEB->text().trimmed().isEmpty())
        return false;
    if (idFacturaGasita() > 0)
        return true;
    platform::ui::error(QStringLiteral("Factura cu seria/data specificata nu exista sau nu a fost emisa pentru firma "
                                       "selectata!\nVerificati seria si data facturii, firma selectata sau lasati "
                                       "campul gol."),
                        QStringLiteral("Eroare"));
    facturaSeriaEB->setFocus();
    return false;
}

bool TchitantaFM::verificaChitanta()
{
    bool gata = false;
    if (!verificaAntet(gata, QStringLiteral("Data chitantei difera de data calculatorului. \r\nContinuati salvarea "
                                            "documentului cu data specificata ?")))
        return false;
    // When verificaAntet succeeds and sets gata, the receipt is accepted here and the invoice,
    // number and cash limit checks below are skipped.
    if (gata)
        return true;
    const bool areNumar = !facturaSeriaEB->text().trimmed().isEmpty();
    const bool areData = !dataFacturaEB->text().trimmed().isEmpty();
    // Refuses a half-filled pair: a number without a date gives true against false, and the empty
    // date field is passed along with the message.
    if (areNumar != areData)
        return refuza(QStringLiteral("Daca chitanta reprezinta contravaloarea unei facturi emise completati seria si data "
                                     "facturii pentru care se face incasarea!\r\nIn caz contrar lasati ambele campuri "
                                     "necompletate."),
                      QStringLiteral("Preluare incompleta!"), areNumar ? dataFacturaEB : facturaSeriaEB);
    // With both fields empty the receipt has no invoice and the lookup is skipped.
    if (areNumar && !verificaSeriaDataFactura())
        return false;
    if (!verificaNumarTastat())
        return false;
    if (!utilityFM()->verificaLimitaNumerar(utilityFM()->textInNumar(leiEB->text()))) {
        leiEB->setFocus();
        return false;
    }
    return true;
}

void TchitantaFM::completeazaFacturi(DateChitanta &date)
{
    // Testing the number alone is enough after verificaChitanta, which does not let a number
    // through without its date unless gata ended the checks early.
    if (facturaSeriaEB->text().trimmed().isEmpty())
        return;
    const int idFactura = idFacturaGasita();
    if (idFactura <= 0)
        return;
    date.idFacturaLegata = idFactura;
    // The whole receipt amount goes to this one invoice, so date.valoare must be set before the
    // call; a receipt of 250 adds one entry of 250.
    date.aplicari.append({idFactura, date.valoare});
}

QString TchitantaFM::reprezentandTiparit() const
{
    // A typed explanation wins. If it is blank and the invoice field holds AB 12, the printed text
    // is "contravaloare factura AB 12".
    if (reprezEB->text().trimmed().isEmpty() && !facturaSeriaEB->text().trimmed().isEmpty())
        return QStringLiteral("contravaloare factura ") + facturaSeriaEB->text();
    return reprezEB->text();
}

void TchitantaFM::golesteCampuriProprii()
{
    facturaSeriaEB->clear();
    dataFacturaEB->clear();
    // The label is cleared along with the fields so that it does not keep text from the previous
    // invoice.
    dinDataLL->clear();
}
