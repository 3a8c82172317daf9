// A saved delivery note on paper: the standard form filled from the note's
// stored header, partner, dispatch and lines.
#include "stock/tiparireAviz.h"

#include "common/tiparireTraducere.h"

#include "app/principal.h"
#include "common/tiparireEmitent.h"
#include "common/tiparireLinii.h"
#include "common/tiparireSigla.h"
#include "common/tiparireTexte.h"
#include "common/utility.h"
#include "common/tiparireStil.h"
#include "invoicing/facturaServTiparire.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/report/components.h"
#include "platform/report/report.h"
#include "stock/avizExp2Interne.h"
#include "stock/rapAvizLivrare.h"

#include <QPrinter>

using platform::report::Expr;
using platform::report::Label;
using platform::report::Memo;

namespace {

// Shortens the many reads of a column as text; camp must be plain Latin-1, as the literals passed
// to it are.
QString textTiparireAviz(const platform::Query &q, const char *camp)
{
    return q.field(QLatin1String(camp)).asString();
}

} // namespace

// Fills the issuer's block from the first row of emitent and from its accounts, then adds the
// note's own extra text. Without an emitent row, the captions designed on the form stay.
void completeazaEmitentAviz(TrapAvizLivrareFM &r, const QString &alteDate)
{
    platform::Database &db = principalFM()->facturareDB;
    platform::Query e(db);
    e.setSql(QStringLiteral("SELECT e.*, j.denjudet FROM emitent e LEFT JOIN judet j ON j.codjudet = e.codjudet "
                            "ORDER BY 1 LIMIT 1"));
    e.open();
    if (!e.isEmpty()) {
        r.c<Label>("emitentQRL")->caption = textTiparireAviz(e, "denemitent");
        r.c<Label>("emNrRegQRL")->caption = textTiparireAviz(e, "nrregcom");
        r.c<Label>("emAdrQRL")->caption = textTiparireAviz(e, "adremitent");
        r.c<Label>("emJudetQRL")->caption = textTiparireAviz(e, "denjudet");
        r.c<Label>("emCifQRL")->caption = textTiparireAviz(e, "codfiscal");
        // A missing share capital prints as a dash, so its heading does not stand before an empty
        // space.
        const QString capital = textTiparireAviz(e, "capitalsocial").trimmed();
        r.c<Label>("emCsQRL")->caption = capital.isEmpty() ? QStringLiteral("-") : capital;
    }
    Memo *memo = r.c<Memo>("QRMemo4");
    platform::Query c(db);
    c.setSql(TtiparireEmitent::construiesteSelectConturiEmitent(false, true));
    c.open();
    int n = 0;
    // At most three accounts are printed: the first in its own labels, the second and third as
    // lines of the memo. The order is the one given by the select, so that decides which account
    // is the main one.
    for (c.first(); !c.eof() && n < 3; c.next(), ++n) {
        if (n == 0) {
            r.c<Label>("emContQRL")->caption = textTiparireAviz(c, "nrcont");
            r.c<Label>("emBancaQRL")->caption = textTiparireAviz(c, "denbanca");
        } else {
            memo->lines << textTiparireAviz(c, "nrcont") + QLatin1Char(' ') + textTiparireAviz(c, "denbanca");
        }
    }
    // Added after the accounts, so the note's text closes the memo.
    if (!alteDate.trimmed().isEmpty())
        memo->lines << alteDate;
}

// Replaces the fixed captions with their translation. The texts are looked up under
// rapAvizLivrareFM for both forms, so the form with two codes shares them.
void traduceEticheteAviz(TrapAvizLivrareFM &formular, const QString &limba)
{
    static const char *const kEtichete[] = {
        "QRLabel2",  "QRLabel6",  "QRLabel3",  "QRLabel5",  "QRLabel4",  "QRLabel17", "QRLabel46", "QRLabel43",
        "QRLabel45", "QRLabel44", "QRLabel15", "QRLabel18", "moneQRL",   "QRLabel19", "QRLabel20", "QRLabel7",
        "QRLabel23", "QRLabel24", "QRLabel25", "QRLabel26", "QRLabel27", "QRLabel28", "QRLabel35", "QRLabel36",
        "QRLabel13", "QRLabel1",  "QRLabel37", "QRLabel38", "QRLabel39", "QRLabel40", "QRLabel41", "QRLabel8",
    };
    // A label the form does not have is skipped, which lets one list of names serve both forms.
    for (const char *nume : kEtichete)
        if (auto *eticheta = formular.component<Label>(QLatin1String(nume)))
            eticheta->caption = TtiparireTraducere::traduceCampRaport(QStringLiteral("rapAvizLivrareFM"),
                                                                     QLatin1String(nume), limba);
}

// Reads the saved note, creates the form, fills it from top to bottom, and hands it to arata,
// which shows or prints it. The form lives until this function returns, so arata must finish with
// it and keep no reference.
void tiparesteAvizEmis(int idDoc, const OptiuniTiparireAviz &o, const std::function<void(TrapAvizLivrareFM &)> &arata)
{
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    avizexp2::separatoriFirma();
    platform::Database &db = p->facturareDB;

    platform::Query d(db);
    // Partner, work point, dispatch, delegate and vehicle are joined with LEFT JOIN, so a note
    // lacking any of them still prints, with those fields empty.
    d.setSql(QStringLiteral(
        "SELECT d.*, f.denfirma AS firma, f.codfiscal AS cif, f.nrregcom AS regcom, f.adrfirma AS adresa, "
        "j.denjudet AS judet, fpl.denfirmapunctlucru, fpl.adrfirmapunctlucru, dl.nume AS numedelegat, "
        "dl.prenume AS prenumedelegat, dl.seriebi, dl.nrbi, e.nrtransp, mt.denmijltr "
        "FROM doc d LEFT JOIN firma f ON f.idfirma = d.idfirma LEFT JOIN judet j ON j.codjudet = f.codjudet "
        "LEFT JOIN firmapunctlucru fpl ON fpl.idfirmapunctlucru = d.idfirmapunctlucru "
        "LEFT JOIN expediere e ON e.iddoc = d.iddoc LEFT JOIN delegat dl ON dl.iddelegat = e.iddelegat "
        "LEFT JOIN mijloctransp mt ON mt.idmijltr = e.idmijltr WHERE d.iddoc = :piddoc"));
    d.setParam(QStringLiteral("piddoc"), idDoc);
    d.open();
    // An unknown id ends here, before a form exists, and arata is not called.
    if (d.isEmpty())
        return;

    // The cast gives both branches the same pointer type; from here on the form with two codes is
    // handled as its base class, and r->doiCoduri tells the two apart.
    TrapAvizLivrareFM *r = o.doiCoduri
                               ? static_cast<TrapAvizLivrareFM *>(platform::report::createGlobalForm<TrapAvizLivrare2CoduriFM>())
                               : platform::report::createGlobalForm<TrapAvizLivrareFM>();
    // Releases the global form on leaving the function, also when a query or arata throws. It
    // remembers which of the two classes was created, since the release must name the same one.
    struct Eliberare
    {
        bool doiCoduri;
        ~Eliberare()
        {
            if (doiCoduri)
                platform::report::releaseGlobalForm<TrapAvizLivrare2CoduriFM>();
            else
                platform::report::releaseGlobalForm<TrapAvizLivrareFM>();
        }
    } eliberare{o.doiCoduri};
    // Translation has to come first. Several of these labels are changed afterwards, such as the
    // title of a cancelled note, the currency captions and the weight heading, and a later
    // translation would overwrite them. Blank or "romana" keeps the captions of the form.
    if (!o.limba.trimmed().isEmpty() && o.limba.trimmed() != QLatin1String("romana"))
        traduceEticheteAviz(*r, o.limba.trimmed());
    const QString serie = textTiparireAviz(d, "serie").trimmed();
    TtiparireSigla::pozitioneazaSigla(QStringLiteral("AE"), QStringLiteral("SIGLAAVIZ"), QStringLiteral("rapAvizLivrareFM"),
                                      QStringLiteral("QRImage2"), r->c<platform::report::Image>("QRImage2"), 0, serie);
    TtiparireSigla::afiseazaStampila(QStringLiteral("rapAvizLivrareFM"), QStringLiteral("QRImageStampila"),
                                     r->c<platform::report::Image>("QRImageStampila"), serie, o.faraStampila);
    const int nivel = d.field(QStringLiteral("maimultepepagina")).asInteger();
    // The field maimultepepagina sets how tightly the lines are packed: 1 gives a band height of
    // 18, 2 gives 14, and any other value the normal 24.
    r->component<platform::report::Band>(QStringLiteral("QRBand3"))->setHeight(nivel == 1 ? 18 : nivel == 2 ? 14 : 24);
    if (textTiparireAviz(d, "stare").trimmed() == QLatin1String("A")) {
        Label *titlu = r->c<Label>("QRLabel15");
        // The cancelled title is longer than the usual one, so the label is allowed to grow with
        // its text.
        titlu->autoSize = true;
        titlu->caption = QStringLiteral(" AVIZ DE LIVRARE **** ANULAT ****  ");
    }
    r->pregatit = 0;
    r->previzualizareNesalvata = 0;
    // The form receives the document id only when the copies are to be counted, and 0 otherwise.
    r->idDoc = o.numaraCopiile ? idDoc : 0;
    u->afiseazaNumeSiCnpAngajat(r->c<Label>("intocmitQRL"), r->c<Label>("cnpQRL"), d.field(QStringLiteral("idang")).asInteger());
    completeazaEmitentAviz(*r, textTiparireAviz(d, "altedate"));
    r->c<Label>("semnaturaLumentarQRL")->caption = u->compuneTextSubsolDocument(QString());
    const QString nr = d.field(QStringLiteral("nr")).asExactText();
    // With a series, the number comes from nr: series AB and number 125 give "Seria AB nr. 125".
    // Without one, the text of nrdoc is used instead.
    r->c<Label>("nrAvizQRL")->caption = serie.isEmpty()
                                            ? QString(QStringLiteral("Seria nr. ") + textTiparireAviz(d, "nrdoc"))
                                            : QString(QStringLiteral("Seria ") + serie + QStringLiteral(" nr. ") + nr);
    const QString uit = textTiparireAviz(d, "uit").trimmed();
    r->c<Label>("uitQRL")->caption = uit.isEmpty() ? QString() : QString(QStringLiteral("UIT : ") + uit);
    r->c<Label>("dataAvizQRL")->caption = d.field(QStringLiteral("datadoc")).asDate().toString(QStringLiteral("dd.MM.yyyy"));
    const QString moneda = textTiparireAviz(d, "codvaluta").trimmed();
    TtiparireTexte::afiseazaMonedaPeRaport(r->c<Label>("moneQRL"), r->c<Label>("monedaQRL"), moneda, r->c<Label>("monedaQRL"));
    // Either the option or the note's own setting asks for prices with VAT. The same value drives
    // the caption and the select of the lines, so heading and figures agree.
    const bool cuTva = o.inclusivTva || textTiparireAviz(d, "afiseazacutva").trimmed() == QLatin1String("1");
    r->c<Label>("QRLabel26")->caption = QString(cuTva ? QStringLiteral("(incl. TVA)") : QStringLiteral("(fara TVA)")) + moneda;
    r->c<Label>("QRLabel28")->caption = moneda;
    r->c<Label>("duplicatQRL")->caption = o.duplicat.trimmed().isEmpty() ? QString() : o.duplicat;

    // Buyer: the partner, the work point's address under the remarks for the buyer.
    const bool anulat = textTiparireAviz(d, "stare").trimmed() == QLatin1String("A");
    // On a cancelled note the mark takes the place of the partner's name; the partner's other
    // details are still printed.
    r->c<Label>("cumparatorCQRL")->caption = anulat ? QStringLiteral("** ANULAT **") : textTiparireAviz(d, "firma");
    r->c<Label>("codfiscalCQRL")->caption = textTiparireAviz(d, "cif");
    r->c<Label>("regcomertCQRL")->caption = textTiparireAviz(d, "regcom");
    r->c<Label>("sediuCQRL")->caption = textTiparireAviz(d, "adresa");
    r->c<Label>("judetCQRL")->caption = textTiparireAviz(d, "judet");
    Memo *beneficiar = r->c<Memo>("QRMemo5");
    const QString obsBeneficiar = textTiparireAviz(d, "obsbeneficiar");
    if (!obsBeneficiar.trimmed().isEmpty())
        beneficiar->lines << obsBeneficiar.split(QLatin1Char('\n'));
    // The work point is printed only when it has an address. Its name is added above the address
    // just for partners whose name contains the text tested here, ignoring case.
    if (!textTiparireAviz(d, "adrfirmapunctlucru").trimmed().isEmpty()) {
        if (textTiparireAviz(d, "firma").toUpper().contains(QLatin1String("DEDEMAN")))
            beneficiar->lines << textTiparireAviz(d, "denfirmapunctlucru");
        beneficiar->lines << textTiparireAviz(d, "adrfirmapunctlucru");
    }

    // Delegate and transport.
    const QString nume = textTiparireAviz(d, "numedelegat").trimmed();
    const QString prenume = textTiparireAviz(d, "prenumedelegat").trimmed();
    // A family name alone is printed as it is; without a family name the label stays empty, even
    // if a first name is stored.
    r->c<Label>("delegatQRL")->caption =
        !nume.isEmpty() && !prenume.isEmpty() ? QString(nume + QLatin1Char(' ') + prenume) : nume;
    // The identity card is printed when both series and number exist; half of it would identify
    // nobody.
    const bool cuBuletin = !textTiparireAviz(d, "seriebi").trimmed().isEmpty() && !textTiparireAviz(d, "nrbi").trimmed().isEmpty();
    r->c<Label>("seriaBiQRL")->caption = cuBuletin ? textTiparireAviz(d, "seriebi") : QStringLiteral(" ");
    r->c<Label>("nrBiQRL")->caption = cuBuletin ? textTiparireAviz(d, "nrbi") : QStringLiteral(" ");
    // The vehicle's number decides for both labels, so a means of transport without a number is
    // not printed.
    const bool cuTransport = !textTiparireAviz(d, "nrtransp").trimmed().isEmpty();
    r->c<Label>("transpQRL")->caption = cuTransport ? textTiparireAviz(d, "denmijltr") : QStringLiteral(" ");
    r->c<Label>("nrTranspQRL")->caption = cuTransport ? textTiparireAviz(d, "nrtransp") : QStringLiteral(" ");
    r->c<Label>("dataOraQRL")->caption = u->formeazaTextDataLivrare(
        d.field(QStringLiteral("datalivrare")).asDate().toString(QStringLiteral("dd.MM.yyyy")), textTiparireAviz(d, "oralivrare"),
        !d.field(QStringLiteral("datalivrare")).isNull());

    // Remarks under the lines.
    const QString observatii = textTiparireAviz(d, "obsnir");
    if (!observatii.trimmed().isEmpty())
        r->c<Memo>("QRMemo1")->lines << observatii.split(QLatin1Char('\n'));

    // Lines.
    QString sql = TtiparireLinii::construiesteSelectLiniiAviz(u->citesteZecimalePretDocument(idDoc), cuTva,
                                                             QStringLiteral("AE"));
    // Showing the prices overrides the flag that hides them: the column keeps its name, so its
    // readers still find it, but holds NULL on each line. The replacement depends on the select
    // spelling the column as d.nuafiseazapret.
    if (o.afiseazaPret)
        sql.replace(QStringLiteral("d.nuafiseazapret"), QStringLiteral("NULL AS nuafiseazapret"), Qt::CaseInsensitive);
    // The lines query belongs to the form because its expressions refer to it as Query1. It is
    // closed before its text changes and opened before the report is attached to it.
    r->Query1->close();
    r->Query1->setSql(sql);
    r->Query1->setParam(QStringLiteral("piddoc"), idDoc);
    r->Query1->open();
    r->raport->setDataSet(r->Query1);
    Expr *denumire = r->c<Expr>("denprodQRE");
    // The base expression is set first, since the weight and supplier price below are appended to
    // it. It is evaluated for each line while the report runs.
    denumire->expression = QStringLiteral("Query1.den_produs");
    if (r->doiCoduri) {
        // Own weight columns, left empty while option 171 is on.
        if (p->optiune171 != 0)
            for (const char *nume : {"greutateQRE", "greutateTotalQRE", "totalGreutateQRE"})
                r->c<Expr>(nume)->expression.clear();
    } else if (p->optiune146 != 0) {
        // Weight goes on a second row under the product name. For 2.5 per BUC and 25 in total it
        // reads "2.5KG/BUC Total:25KG", and lines without a weight get nothing extra.
        r->c<Label>("QRLabel20")->caption += QStringLiteral("\nGreutate");
        denumire->expression += QStringLiteral(" + IF(Query1.greutate>0, '\n' + Query1.greutate + 'KG/' + Query1.um + "
                                               "' Total:' + Query1.greutatecolet + 'KG', '')");
    } else {
        // Without weights the extra band is both flattened and disabled, so it takes no room
        // between lines.
        r->component<platform::report::Band>(QStringLiteral("ChildBand1"))->setHeight(0);
        r->component<platform::report::Band>(QStringLiteral("ChildBand1"))->enabled = false;
    }
    // The last supplier price follows the name in brackets, on lines where it is not zero.
    if (o.ultimulPretFurnizor && !r->doiCoduri)
        denumire->expression += QStringLiteral(" + IF(Query1.pretftvafurniz<>0, '(UPF:' + Query1.pretftvafurniz + ')', '')");

    // Total, as saved (without or with VAT), unless the note hides it.
    const bool faraTotal = d.field(QStringLiteral("nuafiseazatotal")).asInteger() == 1 && !o.afiseazaTotal;
    // The total is added up from the same rows that are printed, so it follows the choice with or
    // without VAT. It is rounded to the decimals of option 3, or to 2 when that option is not
    // positive. The loop leaves the query at its end, hence the return to the first row before the
    // report runs.
    double total = 0;
    for (r->Query1->first(); !r->Query1->eof(); r->Query1->next())
        total += r->Query1->field(QStringLiteral("valoare")).asFloat();
    r->Query1->first();
    r->c<Label>("totalQRL")->caption =
        faraTotal ? QString() : avizexp2::formatat(u->rotunjesteValoare(total, p->optiune3 > 0 ? p->optiune3 : 2), 2);

    // Black stands for the form's own colours, so nothing is recoloured then.
    if (o.culoare != QColor(Qt::black))
        TtiparireStil::coloreazaChenareRaport(r, o.culoare);
    TiparireFacturaServ::aplicaStilRaport(r);
    // Called once everything is filled in; the lines query is still open because the report reads
    // it while it is shown or printed.
    arata(*r);
    r->Query1->close();
}

// Has the signature arata expects, so it can be passed directly to tiparesteAvizEmis.
void previzualizeazaAviz(TrapAvizLivrareFM &formular)
{
    formular.raport->preview();
}

// The other ready-made choice for arata: a QPrinter built without arguments stands for the
// system's default printer, and no dialog is opened here.
void imprimaAviz(TrapAvizLivrareFM &formular)
{
    QPrinter imprimanta;
    formular.raport->printTo(imprimanta);
}
