/*
 * Prints receipts on Eltrade registers by exchanging files with a resident program. emiteBonFiscal
 * fills the command fields line by line, scrieComanda turns them into text, and
 * inchideFisierComanda adds the closing payment line and keeps a copy of what was sent.
 * verificaRaspuns then judges the outcome by three files with the same base path: the print file
 * should disappear, an error file means trouble, and a response file holds the answer. An old
 * error file must therefore be gone before a new receipt starts, which creeazaFisierComanda sees
 * to.
 */
#include "fiscal/cmEltrade.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"

#include <QFile>

using platform::ui::Icon;

namespace {

// The print-file path up to and including its first "." followed by the
// extension.
QString caleVecina(const QString &fisierPrint, const QString &extensie)
{
    // "C:\bon\print.txt" with "rep" gives "C:\bon\print.rep".
    const int punct = fisierPrint.indexOf(QLatin1Char('.'));
    return (punct >= 0 ? fisierPrint.left(punct + 1) : QString()) + extensie;
}

// The register's code of the model's payment method of that name; 0 when none.
int codModPlataCasa(int idModel, const QString &denumire)
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT codcmmodplatabf FROM cmmodplatabf WHERE "
                            "idcmmodel = :pidcmmodel AND "
                            "upper(trim(dencmmodplatabf)) = upper(trim(:pden)) "
                            "ORDER BY idcmmodplatabf"));
    // Spaces at the ends and letter case don't matter in the match; when several rows fit, the one
    // with the lowest id is used.
    q.setParam(QStringLiteral("pidcmmodel"), idModel);
    q.setParam(QStringLiteral("pden"), denumire);
    q.open();
    return q.isEmpty() ? 0 : q.field(QStringLiteral("codcmmodplatabf")).asInteger();
}

QString textRaspunsLipsa(const QString &fisierRaspuns)
{
    return QStringLiteral("Atentie! Fisierul de raspuns de la casa de marcat nu "
                          "a putut fi generat sau au fost erori la "
                          "generarea bonului!")
           + QStringLiteral("\r\nVerificati daca exista sau drepturile pe care le "
                            "aveti in directorul ")
           + fisierRaspuns
           + QStringLiteral("\r\nContactati suportul tehnic daca este "
                            "cazul!\r\n\r\nCalea o puteti seta in meniul Casa "
                            "de marcat->Setari->Asociere : Setari casa de marcat "
                            "<-> Calculator");
}

} // namespace

CMEltrade::CMEltrade(const SetariCasaMarcat &s)
    : CasaMarcat(s)
{
    // The answer and error files are found from the print file's path, so changing that path in
    // the settings moves all three together.
    fisierRaspuns = caleVecina(s.fisierPrint, QStringLiteral("rep"));
    fisierEroare = caleVecina(s.fisierPrint, QStringLiteral("err"));
    portCom.clear();
    vitezaCom.clear();
    seriaFiscala.clear();
    // Commands travel by file here, so the serial port and speed above are left empty.
    modRezident = QStringLiteral("1");
    valoriImplicite(s, 22, 17);
    captionStergere = QStringLiteral("Eroare");
    stergereCuAvertizare = true;
}

QString CMEltrade::formateazaZecimale(const QString &valoare, const QString &separatorMii,
                                      const QString &separatorZecimal, int zecimale)
{
    return taieZecimale(valoare, separatorMii, separatorZecimal, zecimale);
}

QString CMEltrade::formateazaPret(const QString &valoare, const QString &separatorMii, const QString &separatorZecimal)
{
    // Dropping the point turns the price into hundredths: a formatted "12.50" becomes "1250".
    return formateazaZecimale(valoare, separatorMii, separatorZecimal, 2).remove(QLatin1Char('.'));
}

QString CMEltrade::formateazaCantitate(const QString &valoare, const QString &separatorMii,
                                       const QString &separatorZecimal)
{
    // Quantities keep three decimals and so become thousandths: "2.500" gives "2500", and one
    // whole piece is the "1000" used for a partial payment.
    return formateazaZecimale(valoare, separatorMii, separatorZecimal, 3).remove(QLatin1Char('.'));
}

int CMEltrade::creeazaFisierComanda(const QString &cale)
{
    const int h = CasaMarcat::creeazaFisierComanda(cale);
    if (h < 0)
        return h;
    // verificaRaspuns takes the mere presence of this file as an error of the current receipt, so
    // one left from an earlier receipt would raise a false alarm. If it can't be deleted, the
    // receipt is given up with -1.
    if (QFile::exists(fisierEroare) && !QFile::remove(fisierEroare)) {
        avertizeaza(QStringLiteral("Eroare"), QStringLiteral("Eroare initializare bon fiscal!\r\n") + fisierEroare
                                                  + QStringLiteral(" exista dar nu a putut fi "
                                                                   "sters.\r\nVerificati daca aveti drepturile "
                                                                   "corespunzatoare asupra fisierului sau daca nu "
                                                                   "este deschis/utilizat de alta "
                                                                   "aplicatie."));
        m_fisierDeschis = false;
        return -1;
    }
    return h;
}

bool CMEltrade::verificaValoareNegativa(const QString &valoare, int indexLinie, const QString &eticheta)
{
    double v = 0;
    try {
        v = utilityFM()->textInNumarFaraSeparator(valoare, QStringLiteral("."));
    } catch (const std::invalid_argument &) {
        // Text that can't be read as a number is judged by its sign alone: with a minus in it the
        // user is asked, otherwise it passes as 0.
        v = valoare.contains(QLatin1Char('-')) ? -1 : 0;
    }
    if (v >= 0)
        return true;
    return intrebaDaNu(QStringLiteral("Atentionare"),
                       textCasaMarcat::valoareNegativaAdunata(indexLinie + 1, eticheta, valoare));
}

void CMEltrade::scrieComanda(int handleFisier, int indexLinie)
{
    QString linie;
    if (codComanda.startsWith(QLatin1Char('%'))) {
        // A No to either question leaves this sale line out of the file. A refused price also
        // skips the question about the quantity.
        if (!verificaValoareNegativa(pretComanda, indexLinie, QStringLiteral("pret"))
            || !verificaValoareNegativa(cantitateComanda, indexLinie, QStringLiteral("cantitate")))
            return;
        // A first product at 4.50, two pieces, in VAT group 1 gives "%1^Paine^450^2000^1".
        linie = codComanda + QLatin1Char('^') + textComanda + QLatin1Char('^') + pretComanda + QLatin1Char('^')
                + cantitateComanda + QLatin1Char('^') + grupaTvaComanda;
        // Department and group are added only as a pair, so a sale line has either five fields or
        // seven.
        if (!departamentComanda.trimmed().isEmpty() && !grupaComanda.trimmed().isEmpty())
            linie += QLatin1Char('^') + departamentComanda + QLatin1Char('^') + grupaComanda;
    } else if (codComanda.startsWith(QLatin1String("#E")) || codComanda.startsWith(QLatin1String("#P"))
               || codComanda == QLatin1String(":")) {
        linie = codComanda + textComanda;
    } else {
        linie = codComanda;
    }
    scrieTextInFisier(linie + QStringLiteral("\r\n"), handleFisier);
}

void CMEltrade::inchideFisierComanda(int handleFisier)
{
    // Closes the receipt with the register's code for "Numerar" and no amount; when the model has
    // no such method the line is "#E0".
    codComanda = QStringLiteral("#E") + QString::number(codModPlataCasa(4, QStringLiteral("Numerar")));
    textComanda.clear();
    scrieComanda(handleFisier, 0);
    CasaMarcat::inchideFisierComanda(handleFisier);
    // Read after the base method has finished with the file, and before verificaRaspuns, which
    // expects the file to disappear.
    textTrimis = citesteFisierText(fisierPrint);
}

bool CMEltrade::emiteBonFiscal(const BonFiscal &bon)
{
    bool partial = false;
    const int h = incepeBon(bon, partial);
    if (h < 0)
        return false;
    const QString mii = QStringLiteral(".");
    const QString zec = QStringLiteral(",");
    // Sets the fields that a normal sale and the partial-payment sale both take from a product
    // line. It must run after initializeazaLinieComanda, or the reset would undo it.
    const auto campuriLinie = [&](const LinieBonFiscal &l) {
        departamentComanda = l.departament.trimmed().isEmpty() ? QString() : l.departament;
        grupaComanda = l.grupa.trimmed().isEmpty() ? QString() : l.grupa;
        grupaTvaComanda = grupaTVACasaMarcat(4, l.cotaTva);
    };
    if (partial) {
        initializeazaLinieComanda();
        codComanda = QStringLiteral("%1");
        textComanda = bon.textPeBon.left(18) + QStringLiteral(" PLATA PARTIALA");
        pretComanda = formateazaPret(sumaPlatilor(bon), mii, zec);
        cantitateComanda = QStringLiteral("1000");
        if (!bon.linii.isEmpty())
            campuriLinie(bon.linii.first());
        scrieComanda(h, 0);
    } else {
        for (int i = 0; i < bon.linii.size(); ++i) {
            const LinieBonFiscal &l = bon.linii.at(i);
            initializeazaLinieComanda();
            codComanda = QStringLiteral("%") + QString::number(i + 1);
            // "^" separates the fields of a sale line, so one inside a name would shift everything
            // after it. The name is cut to 18 characters first, and the replacement keeps that
            // length.
            textComanda = l.denumire.left(18).replace(QLatin1Char('^'), QLatin1Char('~'));
            pretComanda = formateazaPret(l.pretCuTva, mii, zec);
            cantitateComanda = formateazaCantitate(l.cantitate, mii, zec);
            campuriLinie(l);
            // Without a VAT group the whole receipt is dropped. The base method closes the file
            // here, since this class's own version would add the closing payment line.
            if (grupaTvaComanda.trimmed().isEmpty()) {
                mesajGrupaTvaLipsa(i + 1);
                CasaMarcat::inchideFisierComanda(h);
                // The resident program must not print the unfinished file.
                QFile::remove(fisierPrint);
                return false;
            }
            scrieComanda(h, i);
            if (!l.coeficient.trimmed().isEmpty()) {
                initializeazaLinieComanda();
                // A positive coefficient needs its plus sign written out, while a negative one
                // brings its own minus: 10 formatted as "10.00" gives "#P+1000", and -5 as "-5.00"
                // gives "#P-500".
                codComanda = numar(l.coeficient) > 0 ? QStringLiteral("#P+") : QStringLiteral("#P");
                textComanda = formateazaPret(l.coeficient, mii, zec);
                scrieComanda(h, i);
            }
        }
    }
    if (!bon.textPeBon.trimmed().isEmpty()) {
        initializeazaLinieComanda();
        codComanda = QStringLiteral(":");
        textComanda = bon.textPeBon;
        scrieComanda(h, 0);
    }
    initializeazaLinieComanda();
    // Set once for all payments, because scrieComanda leaves the fields unchanged and only the
    // text differs from one payment to the next.
    codComanda = QStringLiteral("#E");
    for (const PlataBonFiscal &p : bon.plati) {
        const QString s = p.suma.trimmed();
        if (s.isEmpty() || s == QLatin1String("0"))
            continue;
        // The amount follows the method code directly and, unlike a price, keeps its decimal
        // point: method 1 with a formatted "25.50" gives "#E125.50".
        textComanda = QString::number(p.codModPlata) + formateazaZecimale(p.suma, mii, zec, 2);
        scrieComanda(h, 0);
    }
    inchideFisierComanda(h);
    return executaComanda();
}

bool CMEltrade::executaComanda()
{
    // The base class runs the command only once this check has passed; otherwise the receipt is
    // reported as not issued.
    if (!verificaProgramul())
        return false;
    return CasaMarcat::executaComanda();
}

int CMEltrade::verificaRaspuns()
{
    // Cleared first, because several paths below return without reading an answer and would leave
    // the previous receipt's text in place. The result is 1 when an answer was read, 0 when the
    // user confirms the printing without one, and -1 otherwise.
    textRaspuns.clear();
    asteaptaTimpRaspuns(8);
    // The print file still being there means that the receipt was not taken over. Cancel deletes
    // it and gives up, Yes leaves the loop with the file in place, and No waits again before the
    // next look.
    while (QFile::exists(fisierPrint)) {
        const int r = intreaba(QStringLiteral("Eroare"), textCasaMarcat::intrebareFinalizare, Icon::Question,
                               platform::ui::Yes | platform::ui::No | platform::ui::Cancel, platform::ui::No);
        if (r == platform::ui::Cancel) {
            QFile::remove(fisierPrint);
            return -1;
        }
        if (r == platform::ui::Yes)
            break;
        asteaptaTimpRaspuns(8);
    }
    if (QFile::exists(fisierPrint)) {
        const bool da = intrebaDaNu(QStringLiteral("Atentionare"), textCasaMarcat::tranzactieNefinalizata()
                                                                       + textCasaMarcat::intrebareConfirmareTiparire());
        // The file is deleted whatever the answer, so that the resident program can't print this
        // receipt later, after its outcome has been settled.
        QFile::remove(fisierPrint);
        if (!da)
            return -1;
    }
    // The question is asked only when an error file exists. A Yes doesn't end the check: the
    // response file below still decides the result.
    if (QFile::exists(fisierEroare)
        && !intrebaDaNu(
            QStringLiteral("Atentionare"),
            QStringLiteral("Atentie! Nu s-a generat raspunsul de la casa de marcat!")
                + QStringLiteral("\r\nVerificati daca bonul fiscal a fost tiparit!") + QStringLiteral("\r\n")
                + QStringLiteral("\r\n") + QStringLiteral("\r\nSunt urmatoarele posibilitati")
                + QStringLiteral("\r\n  1 - bonul a fost tiparit : verificati "
                                 "setarile din program sau de comunicatie!")
                + QStringLiteral("\r\n  2 - bonul NU fost tiparit : verificati "
                                 "casa de marcat daca este deschisa, "
                                 "conectarea sau setarile de comunicatie!")
                + QStringLiteral("\r\n  3 - produsele au erori!")
                + QStringLiteral("\r\n  4 - daca nu identificati problema (sau "
                                 "daca aceasta eroare persista) contactati "
                                 "suportul tehnic!")
                + QStringLiteral("\r\n") + QStringLiteral("\r\n") + textCasaMarcat::intrebareConfirmareTiparire()))
        return -1;
    QFile raspuns(fisierRaspuns);
    if (raspuns.exists()) {
        // An empty response file proves nothing by itself, so the user decides between 0 and -1.
        if (raspuns.size() == 0)
            return intrebaDaNu(QStringLiteral("Atentionare"), textCasaMarcat::raspunsGol) ? 0 : -1;
        textRaspuns = citesteFisierText(fisierRaspuns);
        return 1;
    }
    avertizeaza(QStringLiteral("Atentionare"), textRaspunsLipsa(fisierRaspuns));
    return intrebaDaNu(QStringLiteral("Atentionare"),
                       textRaspunsLipsa(fisierRaspuns) + textCasaMarcat::intrebareConfirmareTiparire())
               ? 0
               : -1;
}

void CMEltrade::scrieRaport()
{
    initializeazaLinieComanda();
    const int h = deschideFisierComanda();
    if (h < 0)
        return;
    initializeazaLinieComanda();
    // The code matches none of the special forms in scrieComanda, so the line is just "$FI". The
    // base method then closes the file without a payment line, and executaComanda is not called.
    codComanda = QStringLiteral("$FI");
    scrieComanda(h, 0);
    CasaMarcat::inchideFisierComanda(h);
}

void CMEltrade::emiteRaportX()
{
    scrieRaport();
}

void CMEltrade::emiteRaportZ()
{
    // The file is written only after a Yes; any other answer leaves everything as it was.
    if (intrebaDaNu(QStringLiteral("Atentionare"), QStringLiteral("ATENTIONARE - SE VA EMITE RAPORTUL Z DE "
                                                                  "INCHIDERE CASA!\r\n\r\nContinuati se "
                                                                  "emiteti RAPORTUL Z ?")))
        scrieRaport();
}
