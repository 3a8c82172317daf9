/*
 * Drives a cash register through a text command file: a receipt or report becomes
 * semicolon-separated lines, which the maker's program or a resident one takes and answers. The
 * emitting methods fill the shared current-command members, scrieComanda turns them into one line,
 * and executaComanda and verificaRaspuns settle the outcome. The members must therefore be reset
 * between commands, and the file closed before execution. Two dialects run through the code,
 * chosen by versiune2013(): they differ in number format, field order, payment lines and the file
 * watched in resident mode.
 */
#include "fiscal/cmAclas.h"

#include "common/utility.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"

#include <QFile>
#include <QRegularExpression>

using platform::ui::Icon;

namespace {

// Text that the given reader rejects with std::invalid_argument counts as not negative, so a blank
// or malformed amount raises no question. Other exceptions pass through to the caller.
bool esteNegativCmAclas(double (*citeste)(const QString &), const QString &text)
{
    try {
        return citeste(text) < 0;
    } catch (const std::invalid_argument &) {
        return false;
    }
}

} // namespace

CMAclas::CMAclas(const SetariCasaMarcat &s)
    : CasaMarcat(s)
{
    // With no port number set this stays the bare "COM", which executaComanda recognises by its
    // length of 3 and leaves off the run line.
    portCom = QStringLiteral("COM") + s.com;
    vitezaCom.clear();
    valoriImplicite(s, 22, 17);
    captionStergere = QStringLiteral("Eroare");
    stergereCuAvertizare = true;
}

void CMAclas::initializeazaLinieComanda()
{
    CasaMarcat::initializeazaLinieComanda();
    // The base class does not know this member; without the reset, a product code would carry over
    // into the next command.
    codProdusComanda.clear();
}

// Cuts or pads to the fixed number of decimals, then for version 2013 drops the separators,
// leaving the decimals implied by position. With 2 decimals "12,5" becomes "12.50", or "1250" for
// version 2013; a quantity of "1" with 3 decimals becomes "1.000" or "1000".
QString CMAclas::formateazaZecimale(const QString &valoare, const QString &separatorMii,
                                    const QString &separatorZecimal, int zecimale) const
{
    QString t = taieZecimale(valoare, separatorMii, separatorZecimal, zecimale);
    if (versiune2013()) {
        t.remove(QLatin1Char('.'));
        t.remove(QLatin1Char(','));
    }
    return t;
}

// The order of the branches matters: "T" is settled first because it is valid without text, then
// any other command with blank text shrinks to its bare code, and only after that do the layouts
// with text apply. Only some layouts use the text cut to maxLungimeProdus; "T", "P", "R" and "A"
// send it whole.
void CMAclas::scrieComanda(int handleFisier, int indexLinie)
{
    const bool areText = !textComanda.trimmed().isEmpty();
    const QString text = textComanda.left(maxLungimeProdus);
    QString linie;
    if (codComanda == QLatin1String("T")) {
        linie =
            versiune2013() && areText ? QStringLiteral("T;") + textComanda + QLatin1Char(';') : QStringLiteral("T;");
    } else if (!areText) {
        linie = codComanda == QLatin1String("P") ? codComanda : codComanda + QLatin1Char(';');
    } else if (codComanda == QLatin1String("S") || codComanda == QLatin1String("V")) {
        if (esteNegativCmAclas([](const QString &t) { return utilityFM()->textInNumar(t); }, pretComanda)
            && !intrebaDaNu(QStringLiteral("Atentionare"), textCasaMarcat::pretNegativ(indexLinie + 1, pretComanda)))
            return;
        if (esteNegativCmAclas(
                [](const QString &t) { return utilityFM()->textInNumarFaraSeparator(t, QStringLiteral(".")); },
                cantitateComanda)
            && !intrebaDaNu(
                QStringLiteral("Atentionare"),
                textCasaMarcat::cantitateNegativa(indexLinie + 1, cantitateComanda, QStringLiteral("CORECTIE"))))
            return;
        // The last two fields swap between versions: version 2013 gives "S;Paine;1000;1250;1;123"
        // (group, then code), the others "S;Paine;1.000;12.50;123;1" (code, then group).
        linie = codComanda + QLatin1Char(';') + text + QLatin1Char(';') + cantitateComanda + QLatin1Char(';')
                + pretComanda + QLatin1Char(';')
                + (versiune2013() ? grupaTvaComanda + QLatin1Char(';') + codProdusComanda
                                  : codProdusComanda + QLatin1Char(';') + grupaTvaComanda);
    } else if (codComanda == QLatin1String("D")) {
        // The discount value travels in the text field. A coefficient of "5" gives "D;500;" for
        // version 2013 and "D;5.00;0" otherwise.
        linie = QStringLiteral("D;") + text + QLatin1Char(';') + (versiune2013() ? QString() : pretComanda);
    } else if (codComanda == QLatin1String("P")) {
        linie = QStringLiteral("P;") + textComanda + QLatin1Char(';') + pretComanda + QLatin1Char(';');
    } else if (codComanda == QLatin1String("R")) {
        linie = QStringLiteral("R;") + textComanda + QLatin1Char(';') + pretComanda;
    } else if (codComanda == QLatin1String("A")) {
        linie = QStringLiteral("A;") + textComanda;
    } else if (codComanda == QLatin1String("F")) {
        linie = QStringLiteral("F;");
    } else {
        linie = codComanda + QLatin1Char(';') + text + QLatin1Char(';') + pretComanda;
    }
    scrieTextInFisier(linie + QStringLiteral("\r\n"), handleFisier);
}

bool CMAclas::emiteBonFiscal(const BonFiscal &bon)
{
    bool partial = false;
    const int h = incepeBon(bon, partial);
    if (h < 0)
        return false;
    const QString mii = QStringLiteral(".");
    const QString zec = QStringLiteral(",");
    static const QRegularExpression intreg(QStringLiteral("^-?[0-9]+$"));
    // A partial payment replaces the receipt's lines with a single sale worth the sum of the
    // payments, under the VAT group of the first line.
    if (partial) {
        initializeazaLinieComanda();
        codComanda = QStringLiteral("S");
        textComanda = bon.textPeBon + QStringLiteral(" PLATA PARTIALA");
        pretComanda = formateazaZecimale(sumaPlatilor(bon), mii, zec, 2);
        cantitateComanda = formateazaZecimale(QStringLiteral("1"), mii, zec, 3);
        if (!bon.linii.isEmpty())
            grupaTvaComanda = grupaTVACasaMarcat(7, bon.linii.first().cotaTva);
        scrieComanda(h, 0);
    } else {
        for (int i = 0; i < bon.linii.size(); ++i) {
            const LinieBonFiscal &l = bon.linii.at(i);
            initializeazaLinieComanda();
            codComanda = QStringLiteral("S");
            textComanda = l.denumire;
            pretComanda = formateazaZecimale(l.pretCuTva, mii, zec, 2);
            cantitateComanda = formateazaZecimale(l.cantitate, mii, zec, 3);
            QString cantitate = l.cantitate;
            cantitate.remove(platform::formatSettings().thousandSeparator);
            if (esteNegativCmAclas([](const QString &t) { return utilityFM()->textInNumar(t); }, cantitate)) {
                // A negative quantity is sent as a "V" command with the sign removed: "-2" becomes
                // "V" with "2.000", or "2000" for version 2013. Having lost its sign, it no longer
                // triggers the negative-quantity question in scrieComanda.
                codComanda = QStringLiteral("V");
                cantitateComanda.remove(QLatin1Char('-'));
            }
            const QString cod = l.codProdus.trimmed();
            // Only whole-number product codes are sent; any other code leaves the field empty.
            codProdusComanda = intreg.match(cod).hasMatch() ? cod : QString();
            grupaTvaComanda = grupaTVACasaMarcat(7, l.cotaTva);
            // Without a VAT group the whole receipt is abandoned. The file is closed before it is
            // removed, and in resident mode it must go, or the resident program could take an
            // unfinished receipt.
            if (grupaTvaRefuzata(grupaTvaComanda)) {
                mesajGrupaTvaLipsa(i + 1);
                inchideFisierComanda(h);
                if (modRezident == QLatin1String("1"))
                    QFile::remove(fisierPrint);
                return false;
            }
            scrieComanda(h, i);
            if (!l.coeficient.trimmed().isEmpty()) {
                initializeazaLinieComanda();
                codComanda = QStringLiteral("D");
                pretComanda = QStringLiteral("0");
                textComanda = formateazaZecimale(l.coeficient, mii, zec, 2);
                if (versiune2013())
                    textComanda.remove(QLatin1Char('-'));
                scrieComanda(h, i);
            }
        }
    }
    if (versiune2013() && !bon.textPeBon.trimmed().isEmpty()) {
        initializeazaLinieComanda();
        codComanda = QStringLiteral("T");
        textComanda = bon.textPeBon;
        scrieComanda(h, 0);
    }
    // The test is on the text, not the value: blank or exactly "0" means the payment is not used.
    const auto folosita = [](const PlataBonFiscal &p) {
        const QString s = p.suma.trimmed();
        return !s.isEmpty() && s != QLatin1String("0");
    };
    // Counted only for version 2013; for the others n stays 0, so the "0000" amount below is never
    // chosen for them.
    int n = 0;
    if (versiune2013())
        for (const PlataBonFiscal &p : bon.plati)
            n += folosita(p) ? 1 : 0;
    initializeazaLinieComanda();
    codComanda = QStringLiteral("P");
    int scrise = 0;
    for (const PlataBonFiscal &p : bon.plati) {
        if (!folosita(p))
            continue;
        textComanda = QString::number(p.codModPlata);
        // In version 2013 a single payment goes out as "P;1;0000;" in place of its amount. Two
        // payments of 50 and 30 give "P;1;5000;" and "P;2;3000;", followed by the closing
        // "P;0;0000;" written after the loop.
        pretComanda = n == 1 ? QStringLiteral("0000") : formateazaZecimale(p.suma, mii, zec, 2);
        scrieComanda(h, 0);
        ++scrise;
    }
    // With no payment used, the receipt ends in a bare "T;"; the reset clears the text so that
    // version 2013 writes the same short form.
    if (scrise == 0) {
        initializeazaLinieComanda();
        codComanda = QStringLiteral("T");
        scrieComanda(h, 0);
    } else if (versiune2013() && n > 1) {
        codComanda = QStringLiteral("P");
        textComanda = QStringLiteral("0");
        pretComanda = QStringLiteral("0000");
        scrieComanda(h, 0);
    }
    inchideFisierComanda(h);
    return executaComanda();
}

bool CMAclas::executaComanda()
{
    if (modRezident != QLatin1String("1")) {
        if (!verificaProgramul())
            return false;
        if (!verificaArgumentele({portCom, vitezaCom, seriaFiscala}, {fisierPrint}))
            return false;
        QStringList argumente{fisierPrint};
        if (portCom.trimmed().size() > 3)
            argumente << portCom;
        if (!vitezaCom.isEmpty())
            argumente << vitezaCom;
        if (!seriaFiscala.isEmpty())
            argumente << seriaFiscala;
        QString linie;
        const int stare = ruleazaProgram(argumente, &linie);
        // A failed run is final only when the answer file has content. A missing or empty one has
        // size 0, and the decision then passes to the base class's answer check.
        if (stare != 0 && !fisierRaspuns.trimmed().isEmpty() && QFile(fisierRaspuns).size() > 0) {
            avertizeaza(QStringLiteral("Eroare"), textCasaMarcat::executieEronata(linie));
            return false;
        }
    }
    return CasaMarcat::executaComanda();
}

// Returns 1, 0 or -1 as the base class does. In resident mode it first waits until the watched
// file disappears or the operator ends the wait: Cancel fails the operation, Yes leaves the loop,
// and No waits again.
int CMAclas::verificaRaspuns()
{
    const bool rezident = modRezident == QLatin1String("1");
    if (rezident) {
        // Version 2013 watches the answer file, the other versions the print file.
        const QString urmarit = versiune2013() ? fisierRaspuns : fisierPrint;
        asteaptaTimpRaspuns(4);
        while (QFile::exists(urmarit)) {
            const int r = intreaba(QStringLiteral("Eroare"), textCasaMarcat::intrebareFinalizare, Icon::Question,
                                   platform::ui::Yes | platform::ui::No | platform::ui::Cancel, platform::ui::No);
            if (r == platform::ui::Cancel) {
                if (!versiune2013())
                    QFile::remove(fisierPrint);
                return -1;
            }
            if (r == platform::ui::Yes)
                break;
            asteaptaTimpRaspuns(4);
        }
        // Reached with the file still present only after a Yes, so the operator must confirm the
        // printing. Version 2013 deletes the answer file only on a No; the others delete the print
        // file either way, so that the resident program cannot take it later.
        if (QFile::exists(urmarit)) {
            const bool da =
                intrebaDaNu(QStringLiteral("Atentionare"),
                            textCasaMarcat::tranzactieNefinalizata()
                                + (versiune2013() ? textCasaMarcat::intrebareConfirmareTiparire()
                                                  : QStringLiteral("\r\n\r\n\r\nBONUL FISCAL A FOST TIPARIT "
                                                                   "CORECT LA CASA DE MARCAT ?\r\nDACA BONUL A "
                                                                   "FOST TIPARIT CORECT APASATI YES altfel "
                                                                   "apasati NO.")));
            if (versiune2013()) {
                if (!da) {
                    QFile::remove(fisierRaspuns);
                    return -1;
                }
            } else {
                QFile::remove(fisierPrint);
                if (!da)
                    return -1;
            }
        }
    }
    if (fisierRaspuns.trimmed().isEmpty())
        return 0;
    // For a resident version 2013 the answer file's absence is the expected end of the wait, so it
    // counts as printed without an answer.
    if (!QFile::exists(fisierRaspuns) && rezident && versiune2013())
        return 0;
    return verificaFisierRaspuns(false);
}

QString CMAclas::textTrimisPentruLog() const
{
    // Outside version 2013 the print file is gone once the resident wait has succeeded, so the
    // answer file supplies the logged text instead.
    if (modRezident == QLatin1String("1"))
        return QStringLiteral("ResidentMode") + citesteFisierText(versiune2013() ? fisierPrint : fisierRaspuns);
    return CasaMarcat::textTrimisPentruLog();
}

QString CMAclas::textRaspunsPentruLog() const
{
    // Version 2013 logs a fixed sentence and does not read the answer file.
    return versiune2013() ? QStringLiteral("Bon fiscal emis corect") : CasaMarcat::textRaspunsPentruLog();
}

// The report type is itself the command code. As the text is blank, a type "X" is written as "X;".
// The outcome of the run is not returned to the caller.
void CMAclas::emiteRaport(const QString &tipRaport)
{
    const int h = deschideFisierComanda();
    if (h < 0)
        return;
    initializeazaLinieComanda();
    codComanda = tipRaport;
    scrieComanda(h, 0);
    inchideFisierComanda(h);
    executaComanda();
}
