// The invoice printed two or three times on one A4 page, with or without the
// receipt beside every copy: the fill of those four layouts from the invoice
// window, for the preview of the unsaved invoice and after the save.
#include "invoicing/facturaServ.h"
#include "invoicing/facturaServTiparire.h"
#include "invoicing/formularTiparire.h"
#include "invoicing/rapFacturiPePagina.h"

#include "app/principal.h"
#include "common/tiparireSabloane.h"
#include "common/tiparireSigla.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/report/components.h"
#include "platform/report/expression.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <exception>

using namespace platform::report;

namespace {

const QString kMasca5 = QStringLiteral("###,###,###,##0.00000");

// A component of the form that must exist: its layout names every one.
template <class C>
C *parte(TrapFacturiPePaginaFM *rap, const QString &nume)
{
    C *c = rap->component<C>(nume);
    Q_ASSERT_X(c, "parte", qPrintable(nume));
    return c;
}

Label *eticheta(TrapFacturiPePaginaFM *rap, const QString &nume)
{
    return parte<Label>(rap, nume);
}

Label *eticheta(TrapFacturiPePaginaFM *rap, const char *stem, int numar)
{
    // The layouts put the number before the QRL suffix: stem nrFact with number 3 gives
    // nrFact3QRL. Labels that do not follow this pattern go through the overload above with their
    // full name.
    return parte<Label>(rap, QLatin1String(stem) + QString::number(numar) + QStringLiteral("QRL"));
}

// A long buyer name or address takes a smaller font in its copy's block, so
// that it stays inside the narrow block of a copy.
void latesteBlocCumparatorCopie(TrapFacturiPePaginaFM *rap, int h, int lungimeNume, int lungimeAdresa)
{
    // The limits count characters, and the three-copy page has the lower ones. With two copies a
    // name of 30 characters keeps its font and one of 31 drops to 5 points; the address is judged
    // on its own, past 70.
    const int limitaNume = rap->numarCopii() == 2 ? 30 : 26;
    const int limitaAdresa = rap->numarCopii() == 2 ? 70 : 60;
    if (lungimeNume > limitaNume)
        eticheta(rap, "cumparator", h)->font.setPointSize(5);
    if (lungimeAdresa > limitaAdresa)
        eticheta(rap, "adresa", h)->font.setPointSize(4);
}

} // namespace

// Joins the remark lines into one caption, each with a space before it, so a and b on two lines
// become " a b". Empty remarks return early, because split gives one empty part for an empty text
// and the result would be a lone space.
QString TfacturaServFM::compuneTextObservatii()
{
    QString text;
    const QStringList linii = Memo1->toPlainText().split(QLatin1Char('\n'));
    if (Memo1->toPlainText().isEmpty())
        return text;
    for (const QString &l : linii)
        text += QLatin1Char(' ') + l;
    return text;
}

QString TfacturaServFM::textUrmatorulNumarFactura() const
{
    QString radacina;
    int numar = 0;
    // The current row of serieQ gives the series; without one, the key of the box is read, and a
    // key that is not a number becomes 0.
    const int idSerie = serieQ->isActive() && !serieQ->isEmpty()
                            ? serieQ->field(QStringLiteral("idseriedoc")).asInteger()
                            : seriaDBLCB->keyValue().toInt();
    utilityFM()->citesteUrmatorulNumarSerie(idSerie, radacina, numar);
    return QStringLiteral("Seria ") + radacina + QStringLiteral(" nr. ") + QString::number(numar);
}

// All four layouts are filled here, so copii has to be 2 or 3: another number would take the
// three-copy form while the loops and the title arrays run by copii. The form must exist before
// the question about the template, since a refusal releases it. After a save, numarFacturaText and
// textSerieNumarFactura must already be filled, as they are read here and not set.
void TfacturaServFM::tiparesteFacturiPePagina(int mod, int copii, bool cuChitanta)
{
    TutilityFM *u = utilityFM();
    TprincipalFM *p = principalFM();

    // 1. The window's lines into the temporary table, as every print does.
    stergeTabelaRepereTemp();
    if (!creeazaTabelaRepereTemp())
        return;

    // 2. The form of the layout.
    TrapFacturiPePaginaFM *rap = nullptr;
    // The casts give both arms of the conditional one type, as pointers to two unrelated form
    // classes have no common type by themselves.
    if (copii == 2)
        rap = cuChitanta ? static_cast<TrapFacturiPePaginaFM *>(creeazaFormularTiparire<Trap2Fact2ChiFM>())
                         : creeazaFormularTiparire<Trap2FactFM>();
    else
        rap = cuChitanta ? static_cast<TrapFacturiPePaginaFM *>(creeazaFormularTiparire<Trap3Fact3ChiFM>())
                         : creeazaFormularTiparire<Trap3FactFM>();
    if (!rap)
        return;
    // The release is a template on the form class, and the base pointer cannot tell it which one,
    // so the choice made above is repeated here. A new layout has to be added in both places.
    const auto elibereaza = [&] {
        if (copii == 2 && cuChitanta)
            elibereazaFormularTiparire<Trap2Fact2ChiFM>();
        else if (copii == 2)
            elibereazaFormularTiparire<Trap2FactFM>();
        else if (cuChitanta)
            elibereazaFormularTiparire<Trap3Fact3ChiFM>();
        else
            elibereazaFormularTiparire<Trap3FactFM>();
    };

    // 3. Separators of every number below.
    platform::FormatSettings &format = platform::formatSettings();
    // format refers to the program's shared settings and is not a copy, so these separators stay
    // in force after the method returns.
    format.thousandSeparator = p->separatorMii;
    format.decimalSeparator = p->separatorZecimal;
    // The VAT text made by formatNumber is parsed back further down with this thousands separator,
    // so it has to be the one set above.
    const QString mii(p->separatorMii);

    // 4. The multi-copy layouts print without the invoice template.
    if (TtiparireSabloane::citesteSablonFacturaActiv() != 0) {
        const QString numeListare = QStringLiteral("Factura %1%2 pe aceeasi pagina")
                                        .arg(cuChitanta ? QStringLiteral("si Chitanta ") : QString())
                                        .arg(copii == 2 ? QStringLiteral("2X2") : QStringLiteral("3X3"));
        const int raspuns = platform::ui::ask(
            {QString(),
             QStringLiteral("Ati configurat aplicatia sa tipareasca factura pe formular tipizat. \nListarea '")
                 + numeListare
                 + QStringLiteral("' nu va tine cont de sablonul de factura pe care il aveti activat.\n\n"
                                  "Continuati sa listati?"),
             platform::ui::Icon::Warning, platform::ui::Yes | platform::ui::No, platform::ui::No});
        // Any answer but Yes gives up. Both the form and the temporary table exist by now, so both
        // are dropped.
        if (raspuns != platform::ui::Yes) {
            elibereaza();
            stergeTabelaRepereTemp();
            return;
        }
    }

    // Numbers of the invoice part (h) and receipt part (r) of copy k.
    const auto h = [](int k) { return 2 * k - 1; };
    // Invoice and receipt labels share one numbering, odd for the invoice and even for the
    // receipt: copy 2 has invoice labels 3 and receipt labels 4. The even labels are asked for
    // under cuChitanta, because parte expects every name it is given to be in the layout.
    const auto r = [](int k) { return 2 * k; };
    static const char *const titluri[] = {"QRLabel14", "QRLabel74", "QRLabel117"};
    static const char *const monede[] = {"QRLabel95", "QRLabel263", "QRLabel138"};

    // 5, 6. Titles and currency.
    for (int k = 1; k <= copii; ++k)
        eticheta(rap, QLatin1String(titluri[k - 1]))->caption = QStringLiteral("FACTURA");
    const QString moneda = monedaDBLCB->keyValue();
    if (moneda.compare(QStringLiteral("RON"), Qt::CaseInsensitive) != 0)
        for (int k = 1; k <= copii; ++k)
            eticheta(rap, QLatin1String(monede[k - 1]))->caption = moneda;

    // 7. Number and mode.
    rap->raportGenerat = 0;
    QString textNumar;
    // An unsaved invoice shows the next number of the series and leaves nrDocumentListat empty; a
    // saved one shows the number it got.
    if (mod == 1) {
        rap->modVizualizare = 1;
        rap->nrDocumentListat.clear();
        textNumar = textUrmatorulNumarFactura();
    } else {
        rap->modVizualizare = 0;
        rap->nrDocumentListat = numarFacturaText;
        textNumar = textSerieNumarFactura;
    }

    const QString serie = seriaDBLCB->listText();
    const QString subsol = u->compuneTextSubsolDocument(QStringLiteral(" - Zoruvaz ezazovarevudi "));
    const QString coteTva = compuneTextCotaTva(true);
    const QString observatii = compuneTextObservatii();
    for (int k = 1; k <= copii; ++k) {
        eticheta(rap, "nrFact", h(k))->caption = textNumar;
        // 8, 9, 10, 11: date, prepared by, signature line, VAT rates.
        TiparireFacturaServ::completeazaDataRaport(*this, eticheta(rap, "data", h(k)));
        TiparireFacturaServ::completeazaIntocmitRaport(*this, eticheta(rap, "intocmit", h(k)), eticheta(rap, "cnp", h(k)));
        if (cuChitanta)
            TiparireFacturaServ::completeazaIntocmitRaport(*this, eticheta(rap, "intocmit", r(k)),
                                                           eticheta(rap, "cnp", r(k)));
        eticheta(rap, "semnaturaLumentar", k)->caption = subsol;
        eticheta(rap, "tva", h(k))->caption = coteTva;
        // 12, 13, 14: issuer, buyer, delegate.
        TiparireFacturaServ::completeazaDateEmitent(
            *this, eticheta(rap, "emitent", h(k)), eticheta(rap, "emNrReg", h(k)), eticheta(rap, "emAdr", h(k)),
            eticheta(rap, "emJudet", h(k)), eticheta(rap, "emCif", h(k)), eticheta(rap, "emCs", h(k)),
            eticheta(rap, "emCont", h(k)), eticheta(rap, "emBanca", h(k)),
            parte<Memo>(rap, QStringLiteral("QRMemo") + QString::number(h(k))));
        TiparireFacturaServ::completeazaDateCumparator(
            *this, eticheta(rap, "cumparator", h(k)), eticheta(rap, "nrRegCom", h(k)), eticheta(rap, "cif", h(k)),
            eticheta(rap, "adresa", h(k)), eticheta(rap, "judet", h(k)), eticheta(rap, "codiban", h(k)),
            eticheta(rap, "banca", h(k)));
        // The transport text takes two labels in each invoice part, numbered 2k - 1 and 2k, so
        // copy 2 uses 3 and 4; here the even number does not mean a receipt.
        TiparireFacturaServ::completeazaDateDelegat(*this, eticheta(rap, "delegat", h(k)), eticheta(rap, "bi", h(k)),
                                                    eticheta(rap, "transp", 2 * k - 1), eticheta(rap, "transp", 2 * k));
        // 15, 16: stamp and payment.
        TtiparireSigla::afiseazaStampila(parte<Image>(rap, QStringLiteral("QRImageStampila") + QString::number(k)),
                                         serie, faraStampilaCB->isChecked());
        TiparireFacturaServ::completeazaModPlataRaport(*this, eticheta(rap, "modPlata", h(k)));
        // 17: the specimen pictures show on the preview of an unsaved invoice only.
        Image *specimen = parte<Image>(rap, QStringLiteral("QRImage") + QString::number(h(k)));
        specimen->setWidth(mod == 1 ? 169 : 0);
        specimen->setHeight(mod == 1 ? 81 : 0);
        if (cuChitanta) {
            Image *s = parte<Image>(rap, QStringLiteral("QRImage") + QString::number(r(k)));
            s->setWidth(mod == 1 ? 153 : 0);
            s->setHeight(mod == 1 ? 81 : 0);
        }
        // 18: remarks.
        eticheta(rap, "obs", h(k))->caption = observatii;
    }

    // 19. Lines: each on its row of every copy; those past the rows count in the totals only.
    const int randuri = rap->liniiPeCopie();
    double sumaValoare = 0;
    double sumaTva = 0;
    const int n = numarLinii();
    for (int i = 0; i < n; ++i) {
        const double cantitate = u->textInNumarFaraSeparator(textLinie(i, colCantitate), mii);
        const double pret = u->textInNumarFaraSeparator(textLinie(i, colPretFaraTva), mii);
        const double pretCuTva = u->textInNumarFaraSeparator(textLinie(i, colPretCuTva), mii);
        const double cota = u->textInNumarFaraSeparator(textLinie(i, colCotaTva), mii);
        double valoare = 0;
        double tva = 0;
        if (textLinie(i, colFaraTva) == QLatin1String("1")) {
            // The price without VAT is the base: price 100, quantity 2 and rate 19 give a value of
            // 200 and VAT of 19 * 200 * 0.01 = 38.
            valoare = pret * cantitate;
            tva = cota * valoare * 0.01;
        } else {
            // The price with VAT is the base: 119 / 1.19 * 2 gives a value of 200, and the VAT is
            // what remains of 238, that is 38. Taking the remainder keeps value plus VAT equal to
            // price times quantity.
            valoare = pretCuTva / (cota * 0.01 + 1) * cantitate;
            tva = pretCuTva * cantitate - valoare;
        }
        const QString textValoare = formatNumber(valoare, kMasca5);
        const QString textTva = formatNumber(tva, kMasca5);
        // The VAT is read back from its printed text, so the total adds it with five decimals. The
        // value is not read back and keeps its full precision up to the rounding below.
        tva = u->textInNumarFaraSeparator(textTva, mii);

        // The name grows by optional parts in a fixed order: code, bar code, lot, expiry date.
        // Each needs its setting on and a text that is not empty. Name Surub, code S1, bar code
        // 123 and lot 7 give "Surub (S1)(123)(LOT 7)".
        QString denumire = textLinie(i, colDenumire);
        const QString cod = textLinie(i, colCodReper).trimmed();
        if (afiseazaCodProdusCB->isChecked() && !cod.isEmpty())
            denumire += QStringLiteral(" (") + cod + QLatin1Char(')');
        const QString idReper = textLinie(i, colIdReper).trimmed();
        if (p->optiune149 != 0 && !idReper.isEmpty()) {
            const QString codBare = u->citesteCodBareProdus(idReper);
            if (!codBare.trimmed().isEmpty())
                denumire += QLatin1Char('(') + codBare + QLatin1Char(')');
        }
        const QString lot = textLinie(i, colLot).trimmed();
        if (p->optiune70 != 0 && !lot.isEmpty())
            denumire += QStringLiteral("(LOT ") + lot + QLatin1Char(')');
        const QString expirare = textLinie(i, colDataExpirare).trimmed();
        if (p->optiune71 != 0 && !expirare.isEmpty())
            denumire += QStringLiteral("(Data Expirare ") + expirare + QLatin1Char(')');

        if (i < randuri) {
            for (int k = 1; k <= copii; ++k) {
                // The rows of all copies are numbered in one run, copy after copy. With 10 rows in
                // a copy, the third line (i = 2) goes to row 3 in copy 1 and row 13 in copy 2.
                const int rand = i + 1 + (k - 1) * randuri;
                u->completeazaLinieRaport3Facturi(eticheta(rap, "nrcrt", rand), eticheta(rap, "den", rand),
                                                  eticheta(rap, "um", rand), eticheta(rap, "cant", rand),
                                                  eticheta(rap, "pret", rand), eticheta(rap, "val", rand),
                                                  eticheta(rap, "valTVa", rand), QString::number(i + 1), denumire,
                                                  textLinie(i, colUm), textLinie(i, colCantitate),
                                                  textLinie(i, colPretFaraTva), textValoare, textTva);
            }
        }
        // Each line is rounded to two decimals before it is added, so the total matches a sum of
        // rounded lines: three lines of 0.333 give 0.99 and not 1.00.
        sumaValoare += u->rotunjesteValoare(valoare, 2);
        sumaTva += u->rotunjesteValoare(tva, 2);
    }

    // 20. Rows left without a line are empty in every copy.
    for (int j = qMax(n, 1); j < randuri; ++j)
        for (int k = 1; k <= copii; ++k)
            for (const char *stem : {"nrcrt", "den", "um", "cant", "pret", "val", "valTVa"})
                eticheta(rap, stem, j + 1 + (k - 1) * randuri)->caption.clear();

    // 21. Totals of every copy.
    for (int k = 1; k <= copii; ++k) {
        // Each copy has three labels in the order value, VAT, sum: copy 2 has total4, total5 and
        // total6. The sum adds the two totals already rounded by line.
        eticheta(rap, "total", 3 * k - 2)->caption = formatNumber(sumaValoare, TiparireFacturaServ::kMascaSuma);
        eticheta(rap, "total", 3 * k - 1)->caption = formatNumber(sumaTva, TiparireFacturaServ::kMascaSuma);
        eticheta(rap, "total", 3 * k)->caption = formatNumber(sumaValoare + sumaTva, TiparireFacturaServ::kMascaSuma);
    }

    // 22. The receipt beside every copy.
    const bool areCumparator = listaFirmeQ->isActive() && !listaFirmeQ->isEmpty();
    // Gives an empty text when there is no current buyer row, so that the code below needs no test
    // of its own.
    const auto cumparator = [&](const char *camp) {
        return areCumparator ? listaFirmeQ->field(QLatin1String(camp)).asString() : QString();
    };
    if (cuChitanta) {
        const QString codValuta = monedaQ->isActive() && !monedaQ->isEmpty()
                                      ? monedaQ->field(QStringLiteral("codvaluta")).asString()
                                      : moneda;
        // The amount in words is made once for all copies, and the space after the currency is put
        // in before the copies take it.
        QString adica = transformaSumaInLitere(valChiEB->text().trimmed(), codValuta);
        adica = u->insereazaSpatiuDupaMoneda(codValuta, adica);
        for (int k = 1; k <= copii; ++k) {
            eticheta(rap, QLatin1String(k == 1 ? "QRLabel39" : k == 2 ? "QRLabel42" : "QRLabel116"))->caption
                = QStringLiteral("CHITANTA");
            eticheta(rap, "nrChi", r(k))->caption = QStringLiteral("Seria ") + serieChiDBLCB->listText()
                                                    + QStringLiteral(" nr. ") + zileEB->text();
            eticheta(rap, "data", r(k))->caption = dataEB->text();
            TiparireFacturaServ::completeazaDateEmitent(
                *this, eticheta(rap, "emitent", r(k)), eticheta(rap, "emNrReg", r(k)), eticheta(rap, "emAdr", r(k)),
                eticheta(rap, "emJudet", r(k)), eticheta(rap, "emCif", r(k)), eticheta(rap, "emCs", h(k)),
                eticheta(rap, "emCont", r(k)), eticheta(rap, "emBanca", r(k)),
                parte<Memo>(rap, QStringLiteral("QRMemo") + QString::number(h(k))));
            eticheta(rap, "cumparator", r(k))->caption
                = cumparator("denfirma")
                  + TiparireFacturaServ::formeazaTextRegComCodFiscal(cumparator("nrregcom"), cumparator("codfiscal"));
            eticheta(rap, "adresa", r(k))->caption = cumparator("adrfirma") + QStringLiteral(" - ")
                                                     + cumparator("denjudet");
            eticheta(rap, "suma", r(k))->caption = valChiEB->text() + QLatin1Char(' ') + codValuta;
            eticheta(rap, "adica", r(k))->caption = adica;
            eticheta(rap, "reprez", r(k))->caption = QStringLiteral("contravaloare factura ") + seriaDBLCB->listText()
                                                     + numarLL->text();
        }
    }

    // 23, 24. Buyer block, left pictures, print style.
    for (int k = 1; k <= copii; ++k)
        latesteBlocCumparatorCopie(rap, h(k), cumparator("denfirma").size(), cumparator("adrfirma").size());
    // The lookup goes straight to component here, not through parte, because a layout without one
    // of these pictures is accepted and passed over.
    for (const char *baner : {"banerStangaQRI", "banerStangaQRI2", "banerStangaQRI3"})
        if (Image *i = rap->component<Image>(QLatin1String(baner)))
            u->incarcaImagineStanga(i);
    TiparireFacturaServ::aplicaStilRaport(rap);

    // 25, 26. Proforma title and the delivery line.
    const QString livrare = u->formeazaTextDataLivrare(dataLivrareEB->text(), oraLivrareME->text(), afiseazaDataLivrare);
    for (int k = 1; k <= copii; ++k) {
        if (proformaCB->isChecked())
            eticheta(rap, QLatin1String(titluri[k - 1]))->caption = QStringLiteral("FACTURA PROFORMA");
        // The number stands after QRL in these names, so the overload with a stem cannot build
        // them.
        eticheta(rap, QStringLiteral("dataOraQRL") + QString::number(k))->caption = livrare;
    }

    // 27. Preview, then the form goes.
    previzualizareDeschisa = true;
    // The preview works on the form, so the release waits until it returns; the temporary table is
    // dropped last, in the reverse order of creation.
    rap->raport->preview();
    elibereaza();
    previzualizareDeschisa = false;
    stergeTabelaRepereTemp();
}

// This and the three methods below just fix the layout and pass mod on: 1 for the unsaved invoice,
// anything else for a saved one.
void TfacturaServFM::tiparesteDouaFacturiPePagina(int mod)
{
    tiparesteFacturiPePagina(mod, 2, false);
}

void TfacturaServFM::tiparesteDouaFacturiChitante(int mod)
{
    tiparesteFacturiPePagina(mod, 2, true);
}

void TfacturaServFM::tiparesteTreiFacturiPePagina(int mod)
{
    tiparesteFacturiPePagina(mod, 3, false);
}

void TfacturaServFM::tiparesteTreiFacturiChitante(int mod)
{
    tiparesteFacturiPePagina(mod, 3, true);
}
