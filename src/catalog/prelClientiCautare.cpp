// The company look-up of the partner window: the public company-information
// page opened in the browser window, and its source read back into the boxes
// of the new partner when the browser window closes or is left.
#include "catalog/prelClienti.h"

#include "app/principal.h"
#include "app/webBrowser.h"
#include "catalog/cautareFirmaPagina.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/ui/widgets.h"

#include <QByteArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

namespace {

// Opens the public company page in the browser window and reads the captured source back into the
// detail boxes of the new partner. The two buttons differ in the instruction shown and the page
// address, and both go through one helper that leaves a return routine with the browser window.
// That routine calls preiaDateFirmaDinSursa, which parses the page and fills the boxes the page
// has data for.
void deschideCautarea(TprelClientiFM *fereastra, const QString &instructiune, const QString &adresa)
{
    TwebBrowserFM *browser = webBrowserFM();
    browser->modFirma = 1;
    // The lambda holds a plain pointer to the partner window, so that window must still exist
    // whenever the browser calls the routine. It is set before the page opens, so that the capture
    // has somewhere to go.
    browser->rutinaPreluareFirma = [fereastra](const QByteArray &sursa) { fereastra->preiaDateFirmaDinSursa(sursa); };
    browser->Panel2->hide();
    browser->mesajMM->clear();
    browser->mesajMM->appendPlainText(instructiune);
    utilityFM()->deschidePaginaWeb(adresa);
}

} // namespace

void TprelClientiFM::BitBtn4Click()
{
    deschideCautarea(this,
                     QStringLiteral("Intrati pe cod unic de identificare , completati codul fiscal fara RO si dati "
                                    "cautare. Dupa ce s-au afisat datele firmei inchideti fereastra, campurile "
                                    "corespunzatoare se vor completa automat in program."),
                     cautareFirma::adresaCautareCodFiscal());
}

void TprelClientiFM::BitBtn5Click()
{
    deschideCautarea(this,
                     QStringLiteral("Selectati judetul in care este inregistrata firma , completati denumirea firmei "
                                    "(o parte din ea fara SC, SRL, PFA etc...). Dupa ce s-au afisat datele firmei "
                                    "inchideti fereastra, campurile corespunzatoare se vor completa automat in "
                                    "program."),
                     cautareFirma::adresaCautareDenumire());
}

// A box is overwritten only when its flag says the page gave that value; otherwise the text
// already typed stays.
void TprelClientiFM::preiaDateFirmaDinSursa(const QByteArray &sursa)
{
    const QStringList linii = cautareFirma::liniiPagina(sursa);
    Memo2->clear();
    Memo2->setPlainText(linii.join(QLatin1Char('\n')));
    const cautareFirma::DateFirma d = cautareFirma::citestePagina(linii, cautareFirma::Tinta::Firma,
                                                                  codFiscalEB->text(),
                                                                  principalFM()->optiune141 != 0);
    if (d.areCodFiscal)
        codFiscalEB->setText(d.codFiscal);
    if (d.areDenumire)
        denClientEB->setText(d.denumire);
    if (d.areNrRegCom)
        regComertEB->setText(d.nrRegCom);
    if (d.areAdresa)
        sediuEB->setText(d.adresa);
    // An empty county text has to be stopped here: startsWith is true for an empty string, so the
    // first county of the list would be chosen.
    if (d.areJudet && !d.judet.isEmpty()) {
        // The first county whose name begins with the text, ignoring case.
        if (!judetQ->isActive())
            judetQ->open();
        // When no county matches, the loop ends without touching judetLCB and the earlier choice
        // stays.
        const int col = judetQ->fieldIndex(QStringLiteral("denjudet"));
        for (int r = 0; r < judetQ->recordCount(); ++r) {
            if (judetQ->fieldAt(r, col).asString().startsWith(d.judet, Qt::CaseInsensitive)) {
                judetLCB->setKeyValue(judetQ->fieldAt(r, judetQ->fieldIndex(QStringLiteral("codjudet"))).asString());
                break;
            }
        }
    }
}
