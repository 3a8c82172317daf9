/*
 * Turns a receipt into a text file of Daisy commands, runs the serial program on it and checks the
 * answer. emiteBonFiscal fills the command fields for one line and calls scrieComanda, which picks
 * the fields to write by codComanda. Those fields are shared state, so initializeazaLinieComanda
 * resets them between lines of different kinds. The file holds the sales, then the free text, the
 * client code, the payments and a closing T line. Products are sold by the register's own codes,
 * which codProdusCasaMarcat finds in cmcodprodusumtva.
 */
#include "fiscal/cmDaisy.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"

CMDaisy::CMDaisy(const SetariCasaMarcat &s)
    : CasaMarcat(s)
{
    portCom = QStringLiteral("COM") + s.com;
    valoriImplicite(s, 22, 26);
    captionStergere = QStringLiteral("Eroare");
    stergereCuAvertizare = true;
}

void CMDaisy::initializeazaLinieComanda()
{
    // The base fields are reset first, then those of this class. codProdusComanda gets its real
    // value before each R line, while emiteBonFiscal leaves vanzareComanda at this 0.
    CasaMarcat::initializeazaLinieComanda();
    umComanda.clear();
    codProdusComanda = QStringLiteral("1");
    vanzareComanda = QStringLiteral("0");
    coeficientComanda.clear();
    valoareLinieUrmatoare.clear();
    codClientComanda.clear();
}

QString CMDaisy::formateazaZecimale(const QString &valoare, const QString &separatorMii,
                                    const QString &separatorZecimal, int zecimale)
{
    return taieZecimale(valoare, separatorMii, separatorZecimal, zecimale);
}

int CMDaisy::codProdusCasaMarcat(int idModel, const QString &departament, const QString &um, const QString &cotaTva)
{
    const double cota = utilityFM()->textInNumar(cotaTva);
    platform::Query q(principalFM()->facturareDB);
    // Runs one search with a variable tail of conditions. The two flags must match the
    // placeholders in that tail, since they decide which extra parameters are bound. Of several
    // matching rows, the one with the lowest id wins.
    const auto cauta = [&](const QString &conditii, bool cuUm, bool cuDepartament) {
        q.setSql(QStringLiteral("SELECT codprodus FROM cmcodprodusumtva WHERE "
                                "idcmmodel = :pidcmmodel AND cotatva = "
                                ":pcotatva")
                 + conditii + QStringLiteral(" ORDER BY idcmcodprodusumtva LIMIT 1"));
        // The searches bind different parameters, so those of the previous one are dropped first.
        q.clearParams();
        q.setParam(QStringLiteral("pidcmmodel"), idModel);
        q.setParam(QStringLiteral("pcotatva"), cota);
        if (cuUm)
            q.setParam(QStringLiteral("pum"), um);
        if (cuDepartament)
            q.setParam(QStringLiteral("pdep"), departament.trimmed().toInt());
        q.open();
        return q.isEmpty() ? -1 : q.field(QStringLiteral("codprodus")).asInteger();
    };
    int cod = -1;
    // The searches go from the narrowest match to the widest: unit with department, unit alone,
    // then the rate alone. For department 2 and unit KG, a row for KG in department 3 is missed
    // here but found by the second search. A blank department skips this step.
    if (!departament.trimmed().isEmpty())
        cod = cauta(QStringLiteral(" AND um = :pum AND departament = :pdep"), true, true);
    if (cod == -1)
        cod = cauta(QStringLiteral(" AND um = :pum"), true, false);
    if (cod == -1)
        cod = cauta(QString(), false, false);
    return cod;
}

QString CMDaisy::prefix() const
{
    // With codComanda R and numarLogic 1 this gives "R,1,______,_,__;", to which scrieComanda adds
    // the fields of the command.
    return codComanda + QLatin1Char(',') + numarLogic + QStringLiteral(",______,_,__;");
}

void CMDaisy::scrieComanda(int handleFisier, int)
{
    QString linie = prefix();
    // Empty fields keep their semicolons, so each value stays in its place: code 5, quantity
    // 2.000, price 10.00, no coefficient and no joined line give "5;2.000;0;;10.00;;".
    if (codComanda == QLatin1String("R")) {
        linie += codProdusComanda + QLatin1Char(';') + cantitateComanda + QLatin1Char(';') + vanzareComanda
                 + QLatin1Char(';') + coeficientComanda + QLatin1Char(';') + pretComanda + QLatin1Char(';')
                 + valoareLinieUrmatoare + QLatin1Char(';');
    } else if (codComanda == QLatin1String("P")) {
        // Long text is cut into pieces of this length, each on a line of its own: with 22, a text
        // of 50 characters gives pieces of 22, 22 and 6. The length must be above zero, or the
        // loop would not advance.
        const int l = maxLungimeMesajPublicitar;
        bool primul = true;
        for (int p = 0; p < textComanda.size(); p += l) {
            const QString bucata = textComanda.mid(p, l);
            if (bucata.trimmed().isEmpty())
                continue;
            // Each written piece after the first starts a new line with its own prefix; the last
            // line break comes from the end of the method. Blank pieces are skipped without
            // clearing primul, so they leave no gap.
            if (!primul)
                linie += QStringLiteral("\r\n") + prefix();
            linie += bucata + QStringLiteral(";;;;;");
            primul = false;
        }
    } else if (codComanda == QLatin1String("39")) {
        if (!codClientComanda.trimmed().isEmpty())
            linie += codClientComanda + QLatin1Char(';');
    } else if (codComanda == QLatin1String("T")) {
        // An empty textComanda leaves the prefix alone on the line, which is the closing T that
        // inchideFisierComanda writes.
        if (!textComanda.trimmed().isEmpty())
            linie += textComanda + QLatin1Char(';') + pretComanda + QLatin1Char(';');
    } else if (codComanda == QLatin1String("X") || codComanda == QLatin1String("Z")) {
        if (!textComanda.trimmed().isEmpty())
            linie += textComanda;
    } else if (codComanda == QLatin1String("S")) {
        // The partly paid receipt: one sale of the amount paid.
        linie += textComanda + QLatin1Char(';') + pretComanda + QLatin1Char(';') + cantitateComanda + QLatin1Char(';')
                 + departamentComanda + QLatin1Char(';') + grupaComanda + QLatin1Char(';') + grupaTvaComanda
                 + QLatin1Char(';');
    } else if (codComanda == QLatin1String("I")) {
        // Cash put into (0) or taken out of (1) the drawer.
        linie += textComanda + QLatin1Char(';') + pretComanda + QLatin1Char(';');
    }
    // A code with no branch above, such as the C sent after a coefficient, goes out as the bare
    // prefix.
    scrieTextInFisier(linie + QStringLiteral("\r\n"), handleFisier);
}

void CMDaisy::inchideFisierComanda(int handleFisier)
{
    // The closing T has to be written before the base method finishes with the file. Text and
    // price are cleared because the last payment left its values in them.
    codComanda = QStringLiteral("T");
    textComanda.clear();
    pretComanda.clear();
    scrieComanda(handleFisier, 0);
    CasaMarcat::inchideFisierComanda(handleFisier);
}

bool CMDaisy::emiteBonFiscal(const BonFiscal &bon)
{
    bool partial = false;
    const int h = incepeBon(bon, partial);
    if (h < 0)
        return false;
    const QString mii = QStringLiteral(".");
    const QString zec = QStringLiteral(",");
    // Text that can't be read as a number counts as not negative, so such a line is sold by
    // itself.
    const auto negativ = [](const QString &t) {
        try {
            return numar(t) < 0;
        } catch (const std::invalid_argument &) {
            return false;
        }
    };
    if (partial) {
        // All product lines give way to one sale worth the sum of the payments. One line carries
        // one VAT group, and it is taken from the first product.
        initializeazaLinieComanda();
        codComanda = QStringLiteral("S");
        textComanda = bon.textPeBon + QStringLiteral(" PLATA PARTIALA");
        pretComanda = formateazaZecimale(sumaPlatilor(bon), mii, zec, 2);
        cantitateComanda = QStringLiteral("1.000");
        departamentComanda = QStringLiteral("1");
        grupaComanda = QStringLiteral("1");
        if (!bon.linii.isEmpty())
            grupaTvaComanda = grupaTVACasaMarcat(10, bon.linii.first().cotaTva);
        scrieComanda(h, 0);
    } else {
        for (int i = 0; i < bon.linii.size(); ++i) {
            const LinieBonFiscal &l = bon.linii.at(i);
            const int p = i + 1;
            initializeazaLinieComanda();
            codComanda = QStringLiteral("P");
            textComanda = l.denumire;
            scrieComanda(h, i);
            const LinieBonFiscal *urmatoare = nullptr;
            if (i + 1 < bon.linii.size()
                && (negativ(bon.linii.at(i + 1).cantitate) || negativ(bon.linii.at(i + 1).pozitie))) {
                urmatoare = &bon.linii.at(i + 1);
                textComanda = urmatoare->denumire;
                scrieComanda(h, i + 1);
            }
            initializeazaLinieComanda();
            // Must come after the reset above, which clears this field.
            if (urmatoare)
                valoareLinieUrmatoare = formateazaZecimale(urmatoare->valoare, mii, zec, 2);
            departamentComanda = l.departament.trimmed().isEmpty() ? QString() : l.departament;
            codProdusComanda = QString::number(codProdusCasaMarcat(10, l.departament, l.um, l.cotaTva));
            cantitateComanda = formateazaZecimale(l.cantitate, mii, zec, 3);
            pretComanda = formateazaZecimale(l.pretCuTva, mii, zec, 2);
            coeficientComanda =
                l.coeficient.trimmed().isEmpty() ? QString() : formateazaZecimale(l.coeficient, mii, zec, 3);
            codComanda = QStringLiteral("R");
            textComanda = codProdusComanda;
            // This compares text, not numbers: "-1", the result when no code is found, sorts
            // before "1" because the minus sign comes before the digits, and so does "0".
            if (codProdusComanda < QStringLiteral("1"))
                avertizeaza(QStringLiteral("Eroare identificare produs in CASA DE MARCAT"),
                            QStringLiteral("Eoare la generare identificare produs!\r\n")
                                + QStringLiteral("Produsul din pozitia ") + QString::number(p)
                                + QStringLiteral(" nu are asociata cotata de TVA corespunzator "
                                                 "in CASA DE MARCAT. Acest "
                                                 "produs nu va fi tiparit pe bonul fiscal.")
                                + QStringLiteral("\r\nProdusul este ") + l.denumire);
            scrieComanda(h, i);
            if (!l.coeficient.trimmed().isEmpty()) {
                initializeazaLinieComanda();
                codComanda = QStringLiteral("C");
                scrieComanda(h, i);
            }
            if (urmatoare)
                ++i;
        }
    }
    if (!bon.textPeBon.trimmed().isEmpty()) {
        initializeazaLinieComanda();
        codComanda = QStringLiteral("P");
        textComanda = bon.textPeBon;
        scrieComanda(h, 0);
    }
    if (!bon.codFiscalClient.trimmed().isEmpty()) {
        initializeazaLinieComanda();
        codComanda = QStringLiteral("39");
        codClientComanda = bon.codFiscalClient;
        scrieComanda(h, 0);
    }
    // The callback only fills in the method and the amount of each payment; scriePlati is given T
    // as the command code.
    scriePlati(h, bon, QStringLiteral("T"), QStringLiteral("T"), [&](const PlataBonFiscal &pl) {
        textComanda = QString::number(pl.codModPlata);
        pretComanda = formateazaZecimale(pl.suma, mii, zec, 2);
    });
    inchideFisierComanda(h);
    return executaComanda();
}

bool CMDaisy::executaComanda()
{
    return executaProgramSerial(argumenteSeriale());
}

int CMDaisy::verificaRaspuns()
{
    // In resident mode the command file must first be taken over; a result other than 1 ends the
    // check and is passed on as it is.
    if (modRezident == QLatin1String("1")) {
        const int preluat = asteaptaPreluareaFisierului(4);
        if (preluat != 1)
            return preluat;
    }
    if (fisierRaspuns.trimmed().isEmpty()) {
        avertizeaza(QStringLiteral("Atentionare"), textCasaMarcat::raspunsLipsa(fisierRaspuns));
        return -1;
    }
    return verificaFisierRaspuns(false);
}

QString CMDaisy::textTrimisPentruLog() const
{
    if (modRezident == QLatin1String("1"))
        return QStringLiteral("ResidentMode") + citesteFisierText(fisierRaspuns);
    return CasaMarcat::textTrimisPentruLog();
}

void CMDaisy::emiteRaport(const QString &tipRaport)
{
    const int h = deschideFisierComanda();
    if (h < 0)
        return;
    initializeazaLinieComanda();
    codComanda = QStringLiteral("X");
    // For type "2" the text is "XZREPORT;2;;". The command code stays X for either report, and
    // this field alone tells them apart.
    textComanda = QStringLiteral("XZREPORT;") + tipRaport + QStringLiteral(";;");
    scrieComanda(h, 0);
    // The base method is called directly, so a report gets no closing T line.
    CasaMarcat::inchideFisierComanda(h);
    executaComanda();
}
