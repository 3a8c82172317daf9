/*
 * Writes a receipt as "q;" records, runs the register's program on them and judges the result by
 * the size of its answer file. Shared fields hold the record being built, while valoareBon and
 * sumeModPlata gather what the closing "q;4" record needs. That record is written by this class's
 * inchideFisierComanda, so both must be final before it is called; closing through CasaMarcat
 * leaves the record out. Amounts are whole hundredths and quantities whole thousandths, without a
 * sign, since the record code tells a reversal from a sale.
 */
#include "fiscal/cmOptimus.h"

#include "platform/ui/dialogs.h"

#include <QFile>

using platform::ui::Icon;

CMOptimus::CMOptimus(const SetariCasaMarcat &s)
    : CasaMarcat(s)
{
    // Both settings are stored as ready program arguments, "CP=" and "CS=" included; a blank speed
    // stays empty so that executaComanda can leave the argument out.
    portCom = QStringLiteral("CP=") + s.com;
    vitezaCom = s.viteza.trimmed().isEmpty() ? QString() : QStringLiteral("CS=") + s.viteza;
    modRezident.clear();
    departamentComanda = QStringLiteral("1");
    grupaComanda = QStringLiteral("1");
    maxLungimeProdus = 18;
    maxLungimeMesajPublicitar = 18;
    captionStergere = QStringLiteral("Eroare");
    stergereCuAvertizare = true;
}

// With three decimals "-1,25" gives "1250". Both separators are removed at the end, because
// scrieComanda reads the result as an integer.
QString CMOptimus::formateazaCantitate(const QString &valoare, const QString &separatorMii,
                                       const QString &separatorZecimal, int zecimale)
{
    QString t = valoare;
    t.remove(QLatin1Char('-'));
    t = taieZecimale(t, separatorMii, separatorZecimal, zecimale);
    t.remove(QLatin1Char('.'));
    t.remove(QLatin1Char(','));
    // An unsigned whole number: 0,5 gives 500.
    while (t.size() > 1 && t.startsWith(QLatin1Char('0')))
        t.remove(0, 1);
    return t;
}

// Same path with two decimals, so the sign is lost here too: "-12,50" gives "1250", and callers
// must note the sign beforehand.
QString CMOptimus::formateazaPret(const QString &valoare, const QString &separatorMii, const QString &separatorZecimal)
{
    return formateazaCantitate(valoare, separatorMii, separatorZecimal, 2);
}

void CMOptimus::scrieComanda(int handleFisier, int)
{
    textComanda = textComanda.left(18);
    QString linie = codComanda + QLatin1Char(';');
    // 1,5 at 2,35 arrives as 1500 and 235; 1500 x 235 / 1000 is 352.5, written as 352. Text that
    // is no whole number counts as 0 in this product.
    if (codComanda == QLatin1String("q;1") || codComanda == QLatin1String("q;2")) {
        // Value in hundredths: quantity (thousandths) x price (hundredths) / 1000, the rest dropped.
        const long long valoare = cantitateComanda.toLongLong() * pretComanda.toLongLong() / 1000;
        linie += textComanda + QLatin1Char(';') + grupaTvaComanda + QLatin1Char(';') + pretComanda + QLatin1Char(';')
                 + cantitateComanda + QLatin1Char(';') + QString::number(valoare) + QStringLiteral(";;;");
    } else if (codComanda == QLatin1String("q;5") || codComanda == QLatin1String("q;9")) {
        linie += textComanda + QStringLiteral(";;;");
    } else if (codComanda == QLatin1String("q;E")) {
        linie += textComanda + QStringLiteral(";;");
    } else if (codComanda == QLatin1String("q;4")) {
        // Unused payment codes stay as empty fields, which keeps each amount in the column of its
        // code. A total of 25,00 paid with code 0 gives "q;4;2500;2500;;;;;;".
        QStringList sume;
        for (const QString &s : sumeModPlata)
            sume << s;
        linie += QString::number(valoareBon) + QLatin1Char(';') + sume.join(QLatin1Char(';')) + QLatin1Char(';');
    } else {
        linie += textComanda;
    }
    scrieTextInFisier(linie + QStringLiteral("\r\n"), handleFisier);
}

// Adds the total and payments as the last record before the file is closed, overwriting codComanda
// on the way.
void CMOptimus::inchideFisierComanda(int handleFisier)
{
    codComanda = QStringLiteral("q;4");
    scrieComanda(handleFisier, 0);
    CasaMarcat::inchideFisierComanda(handleFisier);
}

bool CMOptimus::emiteBonFiscal(const BonFiscal &bon)
{
    // Cleared at the start because a refused line closes the file through inchideFisierComanda,
    // which would otherwise write the totals of the previous receipt.
    valoareBon = 0;
    sumeModPlata = {};
    // A receipt already marked as partial skips the question; otherwise the operator's answer may
    // switch partial on or stop the receipt.
    bool partial = bon.plataPartiala;
    if (!partial && !confirmaPlataPartiala(bon, partial))
        return false;
    initializeazaLinieComanda();
    const int h = deschideFisierComanda();
    if (h < 0)
        return false;
    const QString mii = QStringLiteral(".");
    const QString zec = QStringLiteral(",");
    // Group 1 gives "A" (character 65) and 26 gives "Z"; anything else, text included, gives an
    // empty string that the check on sale lines refuses.
    const auto litera = [](const QString &grupa) {
        bool ok = false;
        const int n = grupa.trimmed().toInt(&ok);
        return ok && n >= 1 && n <= 26 ? QString(QChar(64 + n)) : QString();
    };
    // Shared exit for a line that cannot be sold: warn, close the file and report failure without
    // starting the program.
    const auto opreste = [&](const QString &mesaj) {
        avertizeaza(QStringLiteral("Atentionare"), mesaj);
        inchideFisierComanda(h);
        return false;
    };
    // One sale of quantity 1 stands for the whole receipt, priced at the sum of the payments and
    // taxed in the group of the first line.
    if (partial) {
        initializeazaLinieComanda();
        codComanda = QStringLiteral("q;1");
        textComanda = bon.textPeBon + QStringLiteral(" PLATA PARTIALA");
        pretComanda = formateazaPret(sumaPlatilor(bon), mii, zec);
        cantitateComanda = formateazaCantitate(QStringLiteral("1"), mii, zec, 3);
        if (!bon.linii.isEmpty())
            grupaTvaComanda = litera(grupaTVACasaMarcat(3, bon.linii.first().cotaTva));
        scrieComanda(h, 0);
    } else {
        for (int i = 0; i < bon.linii.size(); ++i) {
            const LinieBonFiscal &l = bon.linii.at(i);
            const QString p = QString::number(i + 1);
            initializeazaLinieComanda();
            double pret = 0;
            // A price that cannot be read counts as 0 in the sign test below instead of ending the
            // receipt with an exception.
            try {
                pret = numar(l.pretCuTva);
            } catch (const std::invalid_argument &) {
            }
            // A reversal is recognised by a linked document id, a negative price or a negative
            // quantity. The quantity is compared as text, where "-2" sorts before "0". This must
            // be settled from the raw values, as the formatting below drops the signs.
            const bool storno =
                l.idReperAvizStorno.trimmed().toInt() > 0 || pret < 0 || l.cantitate < QStringLiteral("0");
            codComanda = storno ? QStringLiteral("q;2") : QStringLiteral("q;1");
            textComanda = l.denumire;
            if (textComanda.trimmed().size() < 2)
                return opreste(QStringLiteral("ATENTIE!\r\n") + QStringLiteral("La pozitia ") + p
                               + QStringLiteral(" din bonul fiscal denumirea produsului are un singur caracter!\r\n"
                                                "Produsul trebuie sa aiba cel putin 2 carcatere.\r\nModificati "
                                                "denumirea pentru a putea genera bonul.\r\nBonul nu poate fi listat!"));
            pretComanda = formateazaCantitate(l.pretCuTva, mii, zec, 2);
            cantitateComanda = formateazaCantitate(l.cantitate, mii, zec, 3);
            grupaTvaComanda = litera(grupaTVACasaMarcat(3, l.cotaTva));
            // The empty test is needed because a string always contains the empty string. What
            // passes is groups 1 to 5 and 26.
            if (!QStringLiteral("ABCDEZ").contains(grupaTvaComanda) || grupaTvaComanda.isEmpty())
                return opreste(QStringLiteral("ATENTIE!\r\n") + QStringLiteral("La pozitia ") + p
                               + QStringLiteral(" din bonul fiscal cota de tva nu este corecta sau nu exista asocierea "
                                                "corespunzatoare!\r\nBonul nu poate fi listat!"));
            scrieComanda(h, i);
            if (!l.coeficient.trimmed().isEmpty()) {
                initializeazaLinieComanda();
                // The percentage travels in the text field as unsigned hundredths, with the
                // direction in the code: -10 gives "q;5;1000;;;" and 10 gives "q;9;1000;;;".
                textComanda = formateazaPret(l.coeficient, mii, zec);
                codComanda = numar(l.coeficient) < 0 ? QStringLiteral("q;5") : QStringLiteral("q;9");
                scrieComanda(h, i);
            }
        }
    }
    if (!bon.textPeBon.trimmed().isEmpty()) {
        initializeazaLinieComanda();
        codComanda = QStringLiteral("q;E");
        // scrieComanda cuts the text at 18 characters and "Fact " takes five, so 13 remain for the
        // receipt's own text.
        textComanda = QStringLiteral("Fact ") + bon.textPeBon;
        scrieComanda(h, 0);
    }
    initializeazaLinieComanda();
    sumeModPlata = {};
    long long achitat = 0;
    for (const PlataBonFiscal &pl : bon.plati) {
        const QString s = pl.suma.trimmed();
        if (s.isEmpty() || s == QLatin1String("0"))
            continue;
        // The register knows the codes 0 to 5; another code pays nothing here
        // and the underpayment question below tells the operator.
        if (pl.codModPlata < 0 || pl.codModPlata > 5)
            continue;
        sumeModPlata[size_t(pl.codModPlata)] = formateazaPret(pl.suma, mii, zec);
        // Added up from the formatted amounts, in hundredths, so that it can be compared with
        // valoareBon.
        achitat += sumeModPlata[size_t(pl.codModPlata)].toLongLong();
    }
    // Dropping the separators yields hundredths only if the total is written with two decimals:
    // "1.234,50" becomes 123450.
    QString total = bon.total;
    total.remove(QLatin1Char(','));
    total.remove(QLatin1Char('.'));
    valoareBon = total.trimmed().toLongLong();
    // Yes goes back to the window: the file is closed without its "q;4" record and nothing is run.
    // No, the preselected answer, sends the receipt as it stands.
    if (valoareBon > achitat
        && intreaba(
               QStringLiteral("Atentie"),
               QStringLiteral("ATENTIE!\r\n")
                   + QStringLiteral("Valoarea achitata este mai mica decat valoarea bonului fiscal!\r\n")
                   + QStringLiteral("Valoare achitata = ") + QString::number(achitat)
                   + QStringLiteral("\r\nValoare bon fiscal = ") + QString::number(valoareBon)
                   + QStringLiteral("\r\n\r\nVa rugam faceti corectiile necesare (treceti o suma incasata numerar "
                                    "mai mare).\r\n\r\nLa emiterea bonului este posibil sa apara erori la "
                                    "generarea bonului in casa de marcat.\r\nDoriti sa reveniti pentru a efectua "
                                    "corectiiile necesare ?\r\n\r\nYES - se revine in fereastra fara a genera bonul "
                                    "fiscal \r\nNO - se emite bonul fiscal (posibil cu erori)"),
               Icon::Error, platform::ui::Yes | platform::ui::No, platform::ui::No)
               == platform::ui::Yes) {
        CasaMarcat::inchideFisierComanda(h);
        return false;
    }
    inchideFisierComanda(h);
    return executaComanda();
}

bool CMOptimus::executaComanda()
{
    if (!verificaProgramul())
        return false;
    // Checked on copies without "="; the arguments themselves keep it.
    if (!verificaArgumentele({QString(portCom).remove(QLatin1Char('=')), QString(vitezaCom).remove(QLatin1Char('='))},
                             {fisierPrint, fisierRaspuns}))
        return false;
    // Has to precede the run, since afterwards the file's size is what verificaRaspuns judges by.
    creeazaFisierRaspunsGol();
    QStringList argumente{portCom};
    if (!vitezaCom.isEmpty())
        argumente << vitezaCom;
    // The program gets its arguments in this order: port, speed if set, RT=0, command file, answer
    // file.
    argumente << QStringLiteral("RT=0") << fisierPrint << fisierRaspuns;
    QString linie;
    if (ruleazaProgram(argumente, &linie) != 0) {
        avertizeaza(QStringLiteral("Eroare"), textCasaMarcat::executieEronata(linie));
        return false;
    }
    return CasaMarcat::executaComanda();
}

// Returns 1 when the answer file exists and is empty, and -1 when it is missing or unnamed. With
// any content the operator decides: yes gives 0, no gives -1.
int CMOptimus::verificaRaspuns()
{
    QFile f(fisierRaspuns);
    if (!fisierRaspuns.isEmpty() && f.exists()) {
        if (f.size() == 0) {
            avertizeaza(QStringLiteral("SUCCES"), textCasaMarcat::bonCorect, Icon::Information);
            return 1;
        }
        QString text = textCasaMarcat::raspunsGol;
        // The stock text speaks of a missing answer, but here one exists and reports errors, so
        // its opening sentence is exchanged.
        text.replace(QStringLiteral("Atentie! Nu s-a generat raspunsul de la casa de marcat!"),
                     QStringLiteral("Atentie! Bonul fiscal a fost generat cu erori!"));
        return intrebaDaNu(QStringLiteral("Atentionare"), text) ? 0 : -1;
    }
    avertizeaza(QStringLiteral("Atentionare"), textCasaMarcat::raspunsLipsa(fisierRaspuns));
    return -1;
}
