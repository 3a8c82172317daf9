/*
 * Builds the printed receipt as one, two or three copies stacked on an A4 page and handles the
 * events of its print run. The protected constructor lays out the bands and keeps pointers to the
 * components of each copy in m_copii, through which they are filled and the handlers reach them.
 * The public state fields steer those handlers, so they must be set before the report runs. The
 * two free functions at the end keep a single receipt form alive at a time.
 */
#include "invoicing/rapChitanta.h"

#include "app/principal.h"
#include "invoicing/rapFactServ2007.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"

#include <QImage>

using namespace platform::report;

namespace {

Label *legenda(Container *c, const QString &nume, const QString &text, double x, double y, double w, double h,
               bool bold = false, int marime = 8)
{
    Label *l = c->addCaption(nume, text, x, y, w, h);
    l->font.setPointSize(marime);
    l->font.setBold(bold);
    return l;
}

// Adds an empty label to be filled later. Text wraps just in boxes taller than 5 mm: the 8 mm
// boxes emAdrQRL and litereQRL wrap, the 4 mm ones keep one line.
Label *camp(Container *c, const QString &nume, double x, double y, double w, double h, bool bold = false,
            int marime = 8)
{
    Label *l = c->addLabel(nume, x, y, w, h);
    l->font.setPointSize(marime);
    l->font.setBold(bold);
    l->wordWrap = h > 5;
    return l;
}

} // namespace

TrapChitantaFM::TrapChitantaFM()
    : TrapChitantaFM(QStringLiteral("rapChitantaFM"), 3)
{
}

TrapChitantaFM1::TrapChitantaFM1()
    : TrapChitantaFM(QStringLiteral("rapChitantaFM1"), 1)
{
}

TrapChitantaFM2::TrapChitantaFM2()
    : TrapChitantaFM(QStringLiteral("rapChitantaFM2"), 2)
{
}

// numarCopii must be from 1 to 3, because the band and name tables below have three entries.
TrapChitantaFM::TrapChitantaFM(const QString &nume, int numarCopii)
    : ReportForm(nume)
{
    // The margins are given in inches (0.5 in is 12.7 mm); the unit then changes to millimetres
    // before the first band is added, as the positions below are in millimetres.
    raport->units = Unit::Inches;
    raport->page.setPaper(PaperSize::A4);
    raport->setTopMargin(0.5);
    raport->setBottomMargin(0.5);
    raport->setLeftMargin(0.5);
    raport->setRightMargin(0.5);
    raport->units = Unit::Millimetres;

    static const BandKind benzi[] = {BandKind::Title, BandKind::Summary, BandKind::PageFooter};
    static const char *const numeMoneda[] = {"QRLabel3", "QRLabel60", "QRLabel33"};
    static const char *const numeTitlu[] = {"QRLabel20", "QRLabel28", "QRLabel32"};
    static const char *const numeCnp[] = {"QRLabel18", "QRLabel72", "QRLabel42"};
    // Three bands of 88 mm take 264 mm and fit the 271.6 mm that A4 leaves between the margins
    // (297 less twice 12.7). Above about 90.5 mm the third copy would no longer fit.
    const double inaltime = 88.0;
    for (int k = 0; k < numarCopii; ++k) {
        // Fields take this suffix, while the fixed captions made by fix() are numbered from 1: the
        // first copy has emitentQRL and etichetaEmitent1, the second emitentQRL2 and
        // etichetaEmitent2.
        const QString s = k == 0 ? QString() : QString::number(k + 1);
        auto n = [&](const char *radacina) -> QString { return QLatin1String(radacina) + s; };
        auto fix = [&](const char *radacina) -> QString { return QStringLiteral("eticheta") + QLatin1String(radacina) + QString::number(k + 1); };
        Copie c;
        c.banda = raport->addBand(QStringLiteral("QRBand") + QString::number(k + 1), benzi[k], inaltime);
        // Rule between copies: of three bands, the first two get it.
        c.banda->frame.bottom = k + 1 < numarCopii;
        Band *b = c.banda;

        legenda(b, fix("Emitent"), QStringLiteral("EMITENT:"), 0, 2, 20, 4, true);
        c.emitentQRL = camp(b, n("emitentQRL"), 20, 2, 60, 4, true);
        legenda(b, fix("Cif"), QStringLiteral("CIF:"), 0, 6.5, 20, 4);
        c.emCifQRL = camp(b, n("emCifQRL"), 20, 6.5, 60, 4);
        legenda(b, fix("NrReg"), QStringLiteral("Nr. O.R.C./an:"), 0, 11, 20, 4);
        c.emNrRegQRL = camp(b, n("emNrRegQRL"), 20, 11, 60, 4);
        legenda(b, fix("Adresa"), QStringLiteral("Adresa:"), 0, 15.5, 20, 4);
        c.emAdrQRL = camp(b, n("emAdrQRL"), 20, 15.5, 60, 8);
        legenda(b, fix("Judet"), QStringLiteral("Judet:"), 0, 24, 20, 4);
        c.emJudetQRL = camp(b, n("emJudetQRL"), 20, 24, 60, 4);
        legenda(b, fix("Cs"), QStringLiteral("Capital social"), 0, 28.5, 20, 4);
        c.emCsQRL = camp(b, n("emCsQRL"), 20, 28.5, 60, 4);
        legenda(b, fix("Cont"), QStringLiteral("Cod IBAN:"), 0, 33, 20, 4);
        c.emContQRL = camp(b, n("emContQRL"), 20, 33, 60, 4);
        legenda(b, fix("Banca"), QStringLiteral("Banca:"), 0, 37.5, 20, 4);
        c.emBancaQRL = camp(b, n("emBancaQRL"), 20, 37.5, 60, 4);

        legenda(b, fix("Chitanta"), QStringLiteral("CHITANTA"), 85, 3, 45, 6, true, 14);
        c.nrchiQRL = camp(b, n("nrchiQRL"), 85, 10, 50, 4.5, true, 9);
        legenda(b, fix("Data"), QStringLiteral("Data (zi, luna, an)"), 85, 15, 28, 4);
        c.dataQRL = camp(b, n("dataQRL"), 113, 15, 25, 4);
        c.titluValuta = legenda(b, QLatin1String(numeTitlu[k]), QStringLiteral("PENTRU OPERATIUNI IN VALUTA"), 85, 20,
                                60, 4, true);
        c.sigla = b->addImage(QStringLiteral("QRImage") + QString::number(4 + k), 145, 2, 39, 20);
        c.sigla->stretch = true;
        // 273 by 65 pixels are about 72 by 17 mm. raportBeforePrint() sets the same size in
        // pixels, so change both together.
        c.specimen = b->addImage(QStringLiteral("QRImage") + QString::number(1 + k), 85, 24, 273 * kMmPerInch / kPixelsPerInch,
                                 65 * kMmPerInch / kPixelsPerInch);
        c.specimen->picture = imagineSpecimen();
        c.specimen->stretch = true;

        legenda(b, fix("Primit"), QStringLiteral("Am primit de la:"), 0, 44, 25, 4);
        c.cumpQRL = camp(b, n("cumpQRL"), 25, 44, 159, 4, true);
        legenda(b, fix("AdresaC"), QStringLiteral("Adresa :"), 0, 49, 25, 4);
        c.adresaQRL = camp(b, n("adresaQRL"), 25, 49, 159, 4);
        legenda(b, fix("Suma"), QStringLiteral("Suma de:"), 0, 54, 25, 4);
        c.sumaQRL = camp(b, n("sumaQRL"), 25, 54, 30, 4, true);
        c.moneda = legenda(b, QLatin1String(numeMoneda[k]), QStringLiteral(" LEI"), 55, 54, 12, 4, true);
        c.echivalentRONQRL = camp(b, n("echivalentRONQRL"), 68, 54, 116, 4);
        legenda(b, fix("Adica"), QStringLiteral("Adica: "), 0, 59, 25, 4);
        c.litereQRL = camp(b, n("litereQRL"), 25, 59, 159, 8);
        legenda(b, fix("Reprez"), QStringLiteral("Reprezentand: "), 0, 67.5, 25, 4);
        c.reprezQRL = camp(b, n("reprezQRL"), 25, 67.5, 159, 4);
        c.alteDate = b->addMemo(QStringLiteral("QRMemo4") + QString::number(1 + k), 0, 72, 110, 7);
        c.alteDate->font.setPointSize(7);
        legenda(b, fix("Intocmit"), QStringLiteral("Intocmit:"), 0, 80, 14, 4);
        c.intocmitQRL = camp(b, n("intocmitQRL"), 14, 80, 60, 4);
        c.legendaCnp = legenda(b, QLatin1String(numeCnp[k]), QStringLiteral("CNP:"), 75, 80, 8, 4);
        c.cnpQRL = camp(b, n("cnpQRL"), 83, 80, 40, 4);
        legenda(b, fix("Casier"), QStringLiteral("Casier"), 150, 72, 30, 4);
        legenda(b, fix("CasierLinie"), QStringLiteral("................."), 150, 77, 30, 4);
        c.stampila = b->addImage(QStringLiteral("QRImageStampila") + QString::number(4 + k), 112, 62, 35, 18);
        c.stampila->stretch = true;
        c.semnaturaLumentarQRL = camp(b, n("semnaturaLumentarQRL"), 0, 84.5, 184, 3, false, 6);
        m_copii.append(c);
    }

    raport->beforePrint = [this](Report &r, bool &print) { raportBeforePrint(r, print); };
    raport->afterPrint = [this](Report &r) { raportAfterPrint(r); };
    raport->startPage = [this](Report &r) { raportStartPage(r); };
}

void TrapChitantaFM::raportBeforePrint(Report &report, bool &print)
{
    Q_UNUSED(report);
    Q_UNUSED(print);
    // The first run finds randat false, so the preview gives no message; a later run of the same
    // unsaved receipt sets the mark to full size and warns. print is left untouched, so the
    // message does not cancel the run.
    if (esteVizualizareNesalvata == 1 && randat && principalFM()->optiune162 == 0) {
        for (const Copie &c : m_copii) {
            c.specimen->setWidth(273);
            c.specimen->setHeight(65);
        }
        platform::ui::error(QStringLiteral("Sunteti in vizualizare! Datele nu sunt salvate. \n"
                                           "Pentru listare bifati 'Chitanta Corecta' si mergeti pe butonul "
                                           "'Salveaza datele si genereaza documentele'."));
    }
    randat = true;
}

void TrapChitantaFM::raportAfterPrint(Report &report)
{
    Q_UNUSED(report);
    if (idDocument <= 0)
        return;
    platform::Database &db = principalFM()->facturareDB;
    try {
        platform::Transaction t(db);
        platform::Query q(db);
        // COALESCE lets a NULL counter start from 0, so the first run gives 1 and the next 2.
        q.setSql(QStringLiteral("UPDATE doc SET copie = COALESCE(copie, 0) + 1 WHERE iddoc = :piddoc"));
        q.setParam(QStringLiteral("piddoc"), idDocument);
        q.exec();
        t.commit();
    } catch (const platform::DbError &) {
        platform::ui::message(QStringLiteral("Eroare la inregistrarea listarii."), QStringLiteral("A aparut o eroare"));
    }
}

void TrapChitantaFM::raportStartPage(Report &report)
{
    Q_UNUSED(report);
    if (principalFM()->optiune158 != 1)
        return;
    // The CNP caption and value are emptied as the page starts, after the fields were filled, so
    // what was written into them does not print.
    for (const Copie &c : m_copii) {
        c.legendaCnp->caption.clear();
        c.cnpQRL->caption.clear();
    }
}

TrapChitantaFM *creeazaFormularChitanta()
{
    // Each class has a global instance of its own and option 120 may have changed since the last
    // call, so all three are released first. Pointers to the earlier form must not be used
    // afterwards.
    elibereazaFormularChitanta();
    switch (principalFM()->optiune120) {
    case 1:
        return createGlobalForm<TrapChitantaFM1>();
    case 2:
        return createGlobalForm<TrapChitantaFM2>();
    // A value other than 1 or 2 gives the three-copy form.
    default:
        return createGlobalForm<TrapChitantaFM>();
    }
}

void elibereazaFormularChitanta()
{
    releaseGlobalForm<TrapChitantaFM1>();
    releaseGlobalForm<TrapChitantaFM2>();
    releaseGlobalForm<TrapChitantaFM>();
}
