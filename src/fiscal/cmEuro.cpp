/*
 * Turns a receipt into a text file of semicolon-separated commands and judges from an answer file
 * whether it was printed. emiteBonFiscal fills the shared command fields (codComanda, textComanda,
 * pretComanda and the like) and scrieComanda turns them into one line, so the fields must be reset
 * with initializeazaLinieComanda before a new article, coefficient or text. The file is closed
 * before executaComanda, which runs the external program unless modRezident is "1".
 * verificaRaspuns then reads the answer, asking the operator when it is empty or not a success.
 */
#include "fiscal/cmEuro.h"

#include "common/utility.h"
#include "platform/ui/dialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

// Any positive s.tvaDepartament turns the flag on, which lets a line's department stand in for its
// VAT group.
CMEuro::CMEuro(const SetariCasaMarcat &s)
    : CasaMarcat(s)
    , tvaDepartament(s.tvaDepartament > 0)
{
    valoriImplicite(s, 22, 17);
    captionStergere = QStringLiteral("Eroare");
    stergereCuAvertizare = true;
}

// Two decimals and no separator, so 12,50 is written as 1250.
QString CMEuro::formateazaPret(const QString &valoare, const QString &separatorMii, const QString &separatorZecimal)
{
    return formateazaCantitate(valoare, separatorMii, separatorZecimal, 2);
}

QString CMEuro::formateazaCantitate(const QString &valoare, const QString &separatorMii,
                                    const QString &separatorZecimal, int zecimale)
{
    // A whole number: leading zeros go (0,5 gives 500), the sign stays.
    QString t = taieZecimale(valoare, separatorMii, separatorZecimal, zecimale).remove(QLatin1Char('.'));
    // Keeps a minus sign out of the zero stripping: -050 becomes -50.
    const int start = t.startsWith(QLatin1Char('-')) ? 1 : 0;
    // Stops with one digit left, so 000 becomes 0 and not an empty field.
    while (t.size() > start + 1 && t.at(start) == QLatin1Char('0'))
        t.remove(start, 1);
    return t;
}

int CMEuro::deschideFisierComanda()
{
    // An answer left by an earlier receipt must not vouch for this one.
    if (!fisierRaspuns.isEmpty() && QFile::exists(fisierRaspuns))
        QFile::remove(fisierRaspuns);
    return creeazaFisierComanda(fisierPrint);
}

// Writes one command line whose shape depends on codComanda. indexLinie counts from zero and is
// raised by one for the operator's messages. Answering no to a negative price or quantity returns
// before the write, leaving that line out.
void CMEuro::scrieComanda(int handleFisier, int indexLinie)
{
    // Command 3 matches none of the branches below, so its line is the bare digit without a
    // semicolon.
    QString linie = codComanda + (codComanda == QLatin1String("3") ? QString() : QStringLiteral(";"));
    const bool areText = !textComanda.trimmed().isEmpty();
    // For these codes textComanda is not a product name and must not be cut to maxLungimeProdus.
    static const QStringList faraNume = {QStringLiteral("5"), QStringLiteral("3"), QStringLiteral("7"),
                                         QStringLiteral("40")};
    if (!faraNume.contains(codComanda) && areText) {
        linie += textComanda.left(maxLungimeProdus) + QLatin1Char(';');
        if (codComanda == QLatin1String("1")) {
            // A price that cannot be parsed stays 0 here, so no question is asked and its text is
            // written unchanged.
            double pret = 0;
            try {
                pret = numar(pretComanda);
            } catch (const std::invalid_argument &) {
            }
            if (pret < 0
                && !intrebaDaNu(QStringLiteral("Atentionare"),
                                textCasaMarcat::pretNegativ(indexLinie + 1, pretComanda)))
                return;
            if (cantitateComanda.toLongLong() < 0
                && !intrebaDaNu(
                    QStringLiteral("Atentionare"),
                    textCasaMarcat::cantitateNegativa(indexLinie + 1, cantitateComanda, QStringLiteral("CORECTIE"))))
                return;
            // Product Paine in department 1, VAT group 2, price 3,50 and quantity 1 gives
            // 1;Paine;0;1;2;350;1000;0;1.
            linie += QStringLiteral("0;") + departamentComanda + QLatin1Char(';') + grupaTvaComanda + QLatin1Char(';')
                     + pretComanda + QLatin1Char(';') + cantitateComanda + QStringLiteral(";0;1");
        }
    } else if (codComanda == QLatin1String("40") && areText) {
        // Code 40 never reaches the file: the line is rebuilt as a command 1 with fixed fields.
        // codComanda is overwritten too, so it must be set anew before the next command.
        codComanda = QStringLiteral("1;");
        linie = QStringLiteral("1;") + textComanda + QStringLiteral(";8;0;0;0;1;0;1");
    } else if (codComanda == QLatin1String("5") && areText) {
        // The amount goes before the payment code: 25,00 with code 1 gives 5;2500;1;0;0.
        linie += pretComanda + QLatin1Char(';') + textComanda + QStringLiteral(";0;0");
    } else if (codComanda == QLatin1String("7") && areText) {
        linie += QStringLiteral("0;1;") + pretComanda + QStringLiteral(";0");
    }
    scrieTextInFisier(linie + QStringLiteral("\r\n"), handleFisier);
}

// Returns false if the receipt cannot be started or a VAT group is refused; otherwise the result
// is executaComanda's.
bool CMEuro::emiteBonFiscal(const BonFiscal &bon)
{
    bool partial = false;
    const int h = incepeBon(bon, partial);
    if (h < 0)
        return false;
    const QString mii = QStringLiteral(".");
    const QString zec = QStringLiteral(",");
    // An empty department becomes 1. With tvaDepartament on, department 3 also gives VAT group 3;
    // with an empty department or the flag off, the group comes from the line's VAT rate.
    const auto departamentSiGrupa = [&](const LinieBonFiscal &l) {
        departamentComanda = l.departament.trimmed().isEmpty() ? QStringLiteral("1") : l.departament;
        grupaTvaComanda =
            tvaDepartament && !l.departament.trimmed().isEmpty() ? l.departament : grupaTVACasaMarcat(9, l.cotaTva);
    };
    // A partial payment is written as one article worth the sum of the payments, with department
    // and VAT group taken from the first line.
    if (partial) {
        initializeazaLinieComanda();
        codComanda = QStringLiteral("1");
        textComanda = bon.textPeBon + QStringLiteral(" PLATA PARTIALA");
        pretComanda = formateazaPret(sumaPlatilor(bon), mii, zec);
        cantitateComanda = formateazaCantitate(QStringLiteral("1"), mii, zec, 3);
        if (!bon.linii.isEmpty())
            departamentSiGrupa(bon.linii.first());
        scrieComanda(h, 0);
    } else {
        for (int i = 0; i < bon.linii.size(); ++i) {
            const LinieBonFiscal &l = bon.linii.at(i);
            initializeazaLinieComanda();
            codComanda = QStringLiteral("1");
            textComanda = l.denumire;
            pretComanda = formateazaPret(l.pretCuTva, mii, zec);
            // Quantities carry three decimals: 1 is written as 1000.
            cantitateComanda = formateazaCantitate(l.cantitate, mii, zec, 3);
            grupaComanda = l.grupa.trimmed().isEmpty() ? QStringLiteral("1") : l.grupa;
            departamentSiGrupa(l);
            // Checked before the line is written. The file is closed on this way out too, and
            // nothing is sent.
            if (grupaTvaRefuzata(grupaTvaComanda)) {
                mesajGrupaTvaLipsa(i + 1);
                CasaMarcat::inchideFisierComanda(h);
                return false;
            }
            scrieComanda(h, i);
            // The coefficient follows its article as a separate command 7 with two decimals, so 10
            // is written as 1000.
            if (!l.coeficient.trimmed().isEmpty()) {
                initializeazaLinieComanda();
                codComanda = QStringLiteral("7");
                textComanda = numar(l.coeficient) > 0 ? QStringLiteral("0") : QStringLiteral("1");
                pretComanda = formateazaCantitate(l.coeficient, mii, zec, 2);
                scrieComanda(h, i);
            }
        }
    }
    if (!bon.textPeBon.trimmed().isEmpty()) {
        initializeazaLinieComanda();
        codComanda = QStringLiteral("40");
        textComanda = bon.textPeBon;
        scrieComanda(h, 0);
    }
    scriePlati(h, bon, QStringLiteral("5"), QStringLiteral("3"), [&](const PlataBonFiscal &p) {
        textComanda = QString::number(p.codModPlata);
        pretComanda = formateazaPret(p.suma, mii, zec);
    });
    CasaMarcat::inchideFisierComanda(h);
    return executaComanda();
}

bool CMEuro::executaComanda()
{
    if (modRezident != QLatin1String("1")) {
        if (!verificaProgramul())
            return false;
        if (!verificaArgumentele({numarLogic, portCom, vitezaCom, seriaFiscala}, {fisierPrint, fisierRaspuns}))
            return false;
        // The empty file lets verificaRaspuns tell an answer that was never written (size 0) from
        // a missing file.
        creeazaFisierRaspunsGol();
        // The exit status is not looked at: the error file decides.
        ruleazaProgram({QStringLiteral("/t"), QStringLiteral("/ro"), QStringLiteral("/num:") + numarLogic,
                        QStringLiteral("/com:") + portCom, QStringLiteral("/speed:") + vitezaCom,
                        QStringLiteral("/ecr:") + seriaFiscala, QStringLiteral("/data_file:") + fisierPrint,
                        QStringLiteral("/err_file:") + fisierRaspuns},
                       nullptr);
    }
    return CasaMarcat::executaComanda();
}

// Returns 0 when the receipt counts as printed and -1 when it does not.
int CMEuro::verificaRaspuns()
{
    if (modRezident == QLatin1String("1") && !asteaptaPreluareaRezidenta(4, QStringLiteral("Eroare")))
        return -1;
    if (!QFile::exists(fisierRaspuns)) {
        avertizeaza(QStringLiteral("Atentionare"), textCasaMarcat::raspunsLipsa(fisierRaspuns));
        return -1;
    }
    // An answer file that is not writable is taken as still in use. Six waits of 4 seconds pass,
    // 24 in all, before the operator is asked; yes allows six more, no goes on to judge the file
    // as it stands.
    for (int asteptari = 0, limita = 6; QFile::exists(fisierRaspuns) && !QFileInfo(fisierRaspuns).isWritable();) {
        if (asteptari >= limita) {
            if (!intrebaDaNu(QStringLiteral("Atentionare"),
                             QStringLiteral("Operatiunea de generare a bonului fiscala dureaza mai mult decat normal! "
                                            "Doriti sa asteptati generarea bonului?\r\nYES - astept\r\nNO - nu")))
                break;
            limita += 6;
        }
        QThread::msleep(4 * static_cast<unsigned long>(milisecundePeSecunda));
        ++asteptari;
    }
    if (QFileInfo(fisierRaspuns).size() == 0)
        return intrebaDaNu(QStringLiteral("Atentionare"), textCasaMarcat::raspunsGol) ? 0 : -1;
    // The text is upper-cased first, so the case of the success mark does not matter.
    if (citesteFisierText(fisierRaspuns).toUpper().contains(QLatin1String("0 OK")))
        return 0;
    // Without the mark the operator decides: yes counts the receipt as printed.
    return intrebaDaNu(
               QStringLiteral("Atentionare"),
               QStringLiteral("Atentie! A aparut o eroare la emiterea bonului fiscal!")
                   + QStringLiteral(
                       "\r\nVerificati daca bonul fiscal a fost tiparit! Pentru a identifica eroarea aparuta la "
                       "emiterea bonului verificati fisierul ")
                   + fisierRaspuns + QStringLiteral("\r\n") + QStringLiteral("\r\n")
                   + QStringLiteral("\r\nSunt urmatoarele posibilitati")
                   + QStringLiteral(
                       "\r\n  1 - bonul a fost tiparit : verificati setarile din program sau de comunicatie!")
                   + QStringLiteral("\r\n  2 - bonul NU fost tiparit : verificati casa de marcat daca este deschisa, "
                                    "conectarea sau setarile de comunicatie!")
                   + QStringLiteral(
                       "\r\n  3 - daca nu identificati problema (sau daca aceasta eroare persista) contactati "
                       "suportul tehnic!")
                   + QStringLiteral("\r\n") + QStringLiteral("\r\n") + textCasaMarcat::intrebareConfirmareTiparire())
               ? 0
               : -1;
}
