// Stands in for the cash-register makers' programs in the driver tests. It
// reads the command file a driver wrote, checks every line strictly against
// that model's syntax, and answers the way the maker's program does.
//
// Run by a driver (the program path of the register settings):
//   casaMarcatStandin <the model's own arguments>
// As a resident service, started by a test:
//   casaMarcatStandin --rezident <print file> <delay ms>
//
// The environment tells it what to be:
//   CASA_STANDIN_MODEL    activa | datecs | ...
//   CASA_STANDIN_RASPUNS  the answer file, for models whose program is not told
//   it CASA_STANDIN_EROARE   the error file of models that write one
//   CASA_STANDIN_MOD      ok (default) | eroare:<code> | tacere | gol
//   CASA_STANDIN_LATIME   width of product names (Activa, Partner) or of
//                         text lines (FiscalNet)
//   CASA_STANDIN_COMENTARIU  width of comment lines (Partner)
//   CASA_STANDIN_RAPORT   where a report run notes its arguments (Partner)
// A command file that breaks the syntax is answered "EROARE SINTAXA" with
// the line, and the program ends with status 3.

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QThread>

#include <cstdio>
#include <functional>

namespace {

// A variable that is set but empty counts as unset, so the default applies to it as well. The
// bytes are decoded in the system's local 8-bit encoding, so paths outside ASCII depend on the
// locale.
QString env(const char *nume, const QString &implicit = QString())
{
    const QByteArray v = qgetenv(nume);
    return v.isEmpty() ? implicit : QString::fromLocal8Bit(v);
}

// True only when the pattern covers the whole text. The added group keeps an alternation inside
// both anchors: with "00|10|01", a text such as "00x" is refused, while without the group its
// first alternative would match. \z, unlike $, also refuses a trailing line feed.
bool potriveste(const QString &text, const QString &model)
{
    return QRegularExpression(QStringLiteral("\\A(?:") + model + QStringLiteral(")\\z")).match(text).hasMatch();
}

// Carries the outcome of one check through linii and the model's check. An empty text means no
// fault so far, so a check can go on after a fault and need not hand back a result of its own.
struct Verificare
{
    QString eroare; // empty when the file is well formed
    // Line numbers are counted from 1. Callers pass 0 when the fault lies in the arguments or in
    // the file as a whole.
    void lipsa(int linie, const QString &text, const QString &motiv)
    {
        // The first fault wins; later ones are often just consequences of it. Text and reason are
        // filled in by one two-argument arg call, so a "%3" inside a faulty command line is not
        // taken for a placeholder.
        if (eroare.isEmpty())
            eroare = QStringLiteral("linia %1 (%2): %3").arg(linie).arg(text, motiv);
    }
};

// Splits a command file into lines; every line must end in CR LF.
QStringList linii(const QByteArray &continut, Verificare &v)
{
    QStringList rez;
    // Empty content fails here too, so a command file that could not be read ends up as a syntax
    // error and not as an empty receipt.
    if (!continut.endsWith("\r\n"))
        v.lipsa(0, QString(), QStringLiteral("fisierul nu se termina cu CR LF"));
    const QList<QByteArray> parti = continut.split('\n');
    // Splitting at LF leaves one piece after the last LF, which the loop skips: "A\r\nB\r\n" gives
    // "A\r", "B\r" and "", so two lines are returned. When the final CR LF is missing, that last
    // piece is text and is dropped, but the fault has already been noted above.
    for (int i = 0; i + 1 < parti.size(); ++i) {
        QByteArray l = parti.at(i);
        if (!l.endsWith('\r'))
            v.lipsa(i + 1, QString::fromLatin1(l), QStringLiteral("linie fara CR"));
        // Takes off the CR. On a line that had none this removes a real character, which does no
        // harm because the fault is already recorded with the full line.
        l.chop(1);
        if (l.contains('\r'))
            v.lipsa(i + 1, QString::fromLatin1(l), QStringLiteral("CR in interiorul liniei"));
        // Latin-1 keeps every byte as one character, so widths count bytes.
        rez << QString::fromLatin1(l);
    }
    return rez;
}

// --- Activa: the ZEKA file ---
void verificaActiva(const QStringList &l, const QStringList &argumente, bool royal, Verificare &v)
{
    // value() gives an empty string for a missing index, and the count is tested first, so a short
    // argument list is reported and cannot be read out of range.
    if (argumente.size() != 3 || !potriveste(argumente.value(1), QStringLiteral("[A-Za-z0-9]+"))
        || !potriveste(argumente.value(2), QStringLiteral("COM[0-9]+")))
        v.lipsa(0, argumente.join(QLatin1Char('|')), QStringLiteral("argumente: fisier, serie, port"));
    // The width goes into the sale pattern as an exact count, not a maximum: with 20, a name must
    // be padded or cut to exactly 20 characters.
    const int latime = env("CASA_STANDIN_LATIME", royal ? QStringLiteral("24") : QStringLiteral("20")).toInt();
    // The sale line: Royal has no unit, the new models one of three characters.
    const QString vanzare = royal ? QStringLiteral("\\*.{%1}[0-9]{8}2[0-9]{9}[0-9A-Z][0-9]+0").arg(latime)
                                  : QStringLiteral("Rp[^`]{%1}`.{3}[0-9]{8}2[0-9]{9}[0-9A-Z][0-9]+0").arg(latime);
    // Must return on a fault, since the code below indexes from both ends. Past this point the
    // list has at least two lines, because one line cannot be both "ZEKA" and "END ZEKA".
    if (l.isEmpty() || l.first() != QLatin1String("ZEKA") || l.last() != QLatin1String("END ZEKA")) {
        v.lipsa(0, QString(), QStringLiteral("ZEKA ... END ZEKA"));
        return;
    }
    // A drawer cash in or out: the cash line, an empty line, text lines and
    // the closing line.
    if (l.size() > 2 && l.at(1).startsWith(QLatin1String("RI"))) {
        // The amount needs at least five digits, followed by a fixed 2: "RI+012502  Cash0" is read
        // as 01250, then 2, two spaces and Cash0.
        if (!potriveste(l.at(1), QStringLiteral("RI[-+][0-9]{5,}2  Cash0")))
            v.lipsa(2, l.at(1), QStringLiteral("numerar in sertar"));
        // The last line is "END ZEKA", so the drawer's closing line is the one before it.
        if (l.at(l.size() - 2) != QLatin1String("T0000010000   lei"))
            v.lipsa(l.size() - 1, l.at(l.size() - 2), QStringLiteral("inchiderea sertarului"));
        // Covers what lies between the cash line and the closing line, leaving out the last two
        // lines of the file. Empty lines are accepted at each of these positions, not just right
        // after the cash line.
        for (int i = 2; i + 2 < l.size(); ++i)
            if (!l.at(i).isEmpty() && !potriveste(l.at(i), royal ? QStringLiteral("P.+") : QStringLiteral("P.{1,40}")))
                v.lipsa(i + 1, l.at(i), QStringLiteral("text"));
        return;
    }
    // The state of the receipt: plata is set by the first payment line and forbids further sales,
    // inchis is set by the T line and forbids anything more before "END ZEKA".
    bool plata = false, inchis = false;
    for (int i = 1; i + 1 < l.size(); ++i) {
        const QString &t = l.at(i);
        // The buyer line is recognised only directly after "ZEKA". It has to be caught before the
        // tests below, where its leading R would make it a payment.
        if (i == 1 && t.startsWith(QLatin1String("Rd0"))) {
            if (t.size() < 158)
                v.lipsa(i + 1, t, QStringLiteral("linia cumparatorului are sub 158 de caractere"));
            continue;
        }
        // Only notes the fault and goes on; the line is still examined, but a second fault on it
        // would not replace this one.
        if (inchis)
            v.lipsa(i + 1, t, QStringLiteral("linie dupa inchiderea bonului"));
        // The order of these tests matters. On the new models a sale starts with "Rp" and a
        // payment with "R", so the sale has to be tried first; Royal sales start with "*" and
        // cannot be confused with payments.
        if (t.startsWith(royal ? QLatin1String("*") : QLatin1String("Rp"))) {
            if (plata)
                v.lipsa(i + 1, t, QStringLiteral("vanzare dupa plata"));
            if (!potriveste(t, vanzare))
                v.lipsa(i + 1, t, QStringLiteral("vanzare"));
        } else if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
            // Sign, eight digits, a fixed 2 and one last digit or capital letter: "-0000050021"
            // splits into -, 00000500, 2 and 1.
            if (!potriveste(t, QStringLiteral("[-+][0-9]{8}2[0-9A-Z]")))
                v.lipsa(i + 1, t, QStringLiteral("rabat sau adaos"));
        } else if (t.startsWith(QLatin1Char('P'))) {
            if (!potriveste(t, royal ? QStringLiteral("P.+") : QStringLiteral("P.{1,40}")))
                v.lipsa(i + 1, t, QStringLiteral("text"));
        } else if (t.startsWith(QLatin1Char('R'))) {
            // The optional Q part names a payment type from 1 to 3 on Royal and from 1 to 9 on the
            // new models. Then come exactly ten characters of any kind, eight digits and a fixed
            // 2.
            if (!potriveste(t, royal ? QStringLiteral("R(Q[1-3])?.{10}[0-9]{8}2")
                                     : QStringLiteral("R(Q[1-9])?.{10}[0-9]{8}2")))
                v.lipsa(i + 1, t, QStringLiteral("plata"));
            // Set even when the payment line itself was malformed, so a sale after it is still
            // seen as out of order.
            plata = true;
        } else if (t.startsWith(QLatin1Char('T'))) {
            if (t != QLatin1String("T0000010000  CASH"))
                v.lipsa(i + 1, t, QStringLiteral("inchidere"));
            inchis = true;
        } else {
            v.lipsa(i + 1, t, QStringLiteral("comanda necunoscuta"));
        }
    }
    // The loop accepts a receipt that just stops, so the missing closing line has to be looked for
    // separately.
    if (!inchis)
        v.lipsa(l.size(), QString(), QStringLiteral("lipseste inchiderea T"));
}

// --- Datecs MP55 ---
// `nou`: the newer registers (model 11): prices with a decimal point, the unit
// after a sale, the buyer line "K", a closing total line in every receipt.
void verificaDatecs(const QStringList &l, const QStringList &argumente, const QString &program, bool nou, Verificare &v)
{
    // The program name decides both the argument rules and the price format. It is argv[0] in
    // upper case, path included, so a link's letter case does not matter. In a resident run the
    // name is empty and, for the older model, neither set of argument rules applies.
    const bool fprint = nou || program.toUpper().contains(QLatin1String("FPRINT"));
    const bool datprint = program.toUpper().contains(QLatin1String("DATPRINT"));
    // The size test guarantees a line between H and F. The total must stand directly before F, and
    // its body is the "0;;;;;" form that the T check below also allows.
    if (nou && l.size() > 2 && l.first() == QLatin1String("H,1,______,_,__;")
        && l.at(l.size() - 2) != QLatin1String("T,1,______,_,__;0;;;;;"))
        v.lipsa(l.size() - 1, l.at(l.size() - 2), QStringLiteral("linia de total inainte de F"));
    if (datprint && argumente.size() != 2)
        v.lipsa(0, argumente.join(QLatin1Char('|')), QStringLiteral("argumente DATPRINT: fisier, raspuns"));
    if (fprint && argumente.size() != 1 && argumente.size() != 4)
        v.lipsa(0, argumente.join(QLatin1Char('|')), QStringLiteral("argumente FPRINT"));
    // Only the four-argument form carries a port and a speed; main takes the third argument of
    // that form as the command file.
    if (fprint && argumente.size() == 4
        && (!potriveste(argumente.at(0), QStringLiteral("COM[0-9]+"))
            || !potriveste(argumente.at(1), QStringLiteral("[0-9]+"))))
        v.lipsa(0, argumente.join(QLatin1Char('|')), QStringLiteral("port si viteza FPRINT"));
    // FPRINT amounts have a point and two decimals, the others are bare digits, at least two of
    // them: 12.50 is written "12.50" for the first and "1250" for the second.
    const QString pret = fprint ? QStringLiteral("-?[0-9]+\\.[0-9]{2}") : QStringLiteral("-?[0-9]{2,}");
    // Captures the command letter, the number after it and the body. The underscores between them
    // are fixed text and must match literally.
    const QRegularExpression prefix(QStringLiteral("\\A([A-Z]),([0-9]+),______,_,__;(.*)\\z"));
    if (l.isEmpty() || !l.first().startsWith(QLatin1String("H,")) || !l.last().startsWith(QLatin1String("F,"))) {
        v.lipsa(0, QString(), QStringLiteral("H ... F"));
        return;
    }
    // Lines are judged one by one, with no memory of earlier sales or payments. Apart from H first
    // and F last, order matters only for the K line and, on the newer registers, the closing
    // total.
    for (int i = 0; i < l.size(); ++i) {
        const auto m = prefix.match(l.at(i));
        if (!m.hasMatch()) {
            v.lipsa(i + 1, l.at(i), QStringLiteral("prefixul liniei"));
            continue;
        }
        const QString cod = m.captured(1);
        const QString corp = m.captured(3);
        // Only the first line may carry a number other than 1.
        if (i > 0 && m.captured(2) != QLatin1String("1"))
            v.lipsa(i + 1, l.at(i), QStringLiteral("numarul logic dupa antet"));
        bool bun = true;
        // Each code has its own body pattern, and a code without a branch is refused. A good sale
        // body is "PAINE;4.50;1.000;1;1;1;0;0;", which the newer registers may follow with a unit
        // such as "buc;". T is either empty, a payment with an amount, or the bare "0;;;;;".
        if (cod == QLatin1String("H") || cod == QLatin1String("F"))
            bun = corp.isEmpty();
        else if (cod == QLatin1String("S"))
            bun = potriveste(corp, QStringLiteral("[^;]{1,22};%1;-?[0-9]+\\.[0-9]{3};[0-9]+;[0-9]+;[0-9A-Z]+;0;0;%2")
                                       .arg(pret, nou ? QStringLiteral("([^;]{1,3};)?") : QString()));
        else if (cod == QLatin1String("K"))
            bun = nou && i == 1 && potriveste(corp, QStringLiteral("[A-Z0-9]{5,};"));
        else if (cod == QLatin1String("C"))
            bun = potriveste(corp, QStringLiteral("[01];[0-9]+\\.[0-9]{2};;;;;"));
        else if (cod == QLatin1String("T"))
            bun = corp.isEmpty() || potriveste(corp, QStringLiteral("[0-9];%1;;;;|0;;;;;").arg(pret));
        else if (cod == QLatin1String("P"))
            bun = potriveste(corp, QStringLiteral("[^;]{1,17};;;;;"));
        else if (cod == QLatin1String("A"))
            bun = potriveste(corp, QStringLiteral(";;[XZ];;;"));
        else if (cod == QLatin1String("I"))
            bun = potriveste(corp, QStringLiteral("[01];[0-9.]*;;;;;;?"));
        else
            bun = false;
        if (!bun)
            v.lipsa(i + 1, l.at(i), QStringLiteral("corpul liniei ") + cod);
    }
}

// --- Eltrade: taken by the resident program only ---
void verificaEltrade(const QStringList &l, Verificare &v)
{
    // This command stands alone in its file and needs no closing line, so it must be let through
    // before the #E test.
    if (l.size() == 1 && l.first() == QLatin1String("$FI"))
        return;
    // For an empty list value(-1) yields an empty string, so the fault can be reported without
    // reading out of range.
    if (l.isEmpty() || !potriveste(l.last(), QStringLiteral("#E[0-9]+"))) {
        v.lipsa(l.size(), l.value(l.size() - 1), QStringLiteral("inchiderea #E"));
        return;
    }
    // Sales, corrections and text are accepted only while this is false; after a payment, only
    // more payments may come before the closing line.
    bool plata = false;
    // The last line is left out, having been checked above. Payment and closing both start with
    // "#E" and differ in the decimals: "#E012.50" is a payment of type 0 and 12.50, while a final
    // "#E0" closes.
    for (int i = 0; i + 1 < l.size(); ++i) {
        const QString &t = l.at(i);
        bool bun = false;
        if (t.startsWith(QLatin1Char('%')))
            bun = !plata
                  && potriveste(t, QStringLiteral("%[0-9]+\\^[^^]{1,18}\\^-?[0-9]+\\^-?[0-"
                                                  "9]+\\^[0-9A-Z]+(\\^[0-9]+\\^[0-9]+)?"));
        else if (t.startsWith(QLatin1String("#P")))
            bun = !plata && potriveste(t, QStringLiteral("#P[-+]?[0-9]+"));
        else if (t.startsWith(QLatin1Char(':')))
            bun = !plata;
        else if (t.startsWith(QLatin1String("#E")))
            bun = plata = potriveste(t, QStringLiteral("#E[0-9]-?[0-9]+\\.[0-9]{2}"));
        if (!bun)
            v.lipsa(i + 1, t, QStringLiteral("linie Eltrade"));
    }
}

// --- Daisy ---
void verificaDaisy(const QStringList &l, const QStringList &argumente, Verificare &v)
{
    // Zero arguments are allowed for the resident service, which has none to pass. With one
    // argument it is the command file; with four, the file is the third.
    if (argumente.size() != 1 && argumente.size() != 4 && argumente.size() != 0)
        v.lipsa(0, argumente.join(QLatin1Char('|')), QStringLiteral("argumente Daisy"));
    if (argumente.size() == 4
        && (!potriveste(argumente.at(0), QStringLiteral("COM[0-9]+"))
            || !potriveste(argumente.at(1), QStringLiteral("[0-9]+"))
            || !potriveste(argumente.at(3), QStringLiteral("[A-Za-z0-9]+"))))
        v.lipsa(0, argumente.join(QLatin1Char('|')), QStringLiteral("port, viteza, serie"));
    const QRegularExpression prefix(QStringLiteral("\\A(R|P|C|T|39|X|S|I),1,______,_,__;(.*)\\z"));
    // A file holding just an X line is a report and is excused from the closing T.
    const bool raport = l.size() == 1 && l.first().startsWith(QLatin1String("X,"));
    // The closing T has an empty body. A T with a type and an amount, such as "0;12.50;", is a
    // payment and cannot be the last line.
    if (!raport && (l.isEmpty() || l.last() != QLatin1String("T,1,______,_,__;")))
        v.lipsa(l.size(), l.value(l.size() - 1), QStringLiteral("inchiderea T"));
    for (int i = 0; i < l.size(); ++i) {
        const auto m = prefix.match(l.at(i));
        if (!m.hasMatch()) {
            v.lipsa(i + 1, l.at(i), QStringLiteral("prefixul liniei"));
            continue;
        }
        const QString cod = m.captured(1), corp = m.captured(2);
        bool bun = false;
        // The prefix pattern admits only codes that have a branch here, so an unknown code never
        // gets this far. In the R body two fields may be empty while their separators stay:
        // "12;1.000;0;;4.50;;" is accepted.
        if (cod == QLatin1String("R"))
            bun = potriveste(corp, QStringLiteral("-?[0-9]+;-?[0-9]+\\.[0-9]{3};0;(-?[0-9]+\\.[0-9]{3})?"
                                                  ";-?[0-9]+\\.[0-9]{2};(-?[0-9]+\\.[0-9]{2})?;"));
        else if (cod == QLatin1String("P"))
            bun = potriveste(corp, QStringLiteral("[^;]{1,26};;;;;"));
        else if (cod == QLatin1String("C"))
            bun = corp.isEmpty();
        else if (cod == QLatin1String("T"))
            bun = corp.isEmpty() || potriveste(corp, QStringLiteral("[0-9];[0-9]+\\.[0-9]{2};"));
        else if (cod == QLatin1String("39"))
            bun = potriveste(corp, QStringLiteral("[A-Z0-9]+;"));
        else if (cod == QLatin1String("X"))
            bun = potriveste(corp, QStringLiteral("XZREPORT;[02];;"));
        else if (cod == QLatin1String("S"))
            bun = potriveste(corp, QStringLiteral("[^;]*;[0-9]+\\.[0-9]{2};1\\.000;[0-9]+;[0-9]+;[0-9A-Z-]+;"));
        else if (cod == QLatin1String("I"))
            bun = potriveste(corp, QStringLiteral("[01];[0-9]+\\.[0-9]{2};"));
        if (!bun)
            v.lipsa(i + 1, l.at(i), QStringLiteral("corpul liniei ") + cod);
    }
}

// --- Aclas, both driver versions (CASA_STANDIN_VERSIUNE) ---
void verificaAclas(const QStringList &l, const QStringList &argumente, Verificare &v)
{
    // Any value other than "2013", or none, selects the other syntax.
    const bool v2013 = env("CASA_STANDIN_VERSIUNE") == QLatin1String("2013");
    // An empty list is accepted because the resident service has no arguments; otherwise all three
    // are needed.
    if (!argumente.isEmpty()
        && (argumente.size() != 3 || !potriveste(argumente.at(1), QStringLiteral("COM[0-9]+"))
            || !potriveste(argumente.at(2), QStringLiteral("[A-Za-z0-9]+"))))
        v.lipsa(0, argumente.join(QLatin1Char('|')), QStringLiteral("argumente Aclas: fisier, port, serie"));
    // A report command must be the only line of its file.
    if (l.size() == 1 && potriveste(l.first(), QStringLiteral("[XZI];")))
        return;
    // The 2013 version writes quantities and amounts as whole numbers, the other one with three
    // and two decimals. The sale patterns below also differ in order: the last two fields change
    // places between the versions.
    const QString cant = v2013 ? QStringLiteral("[0-9]+") : QStringLiteral("[0-9]+\\.[0-9]{3}");
    const QString suma = v2013 ? QStringLiteral("-?[0-9]+") : QStringLiteral("-?[0-9]+\\.[0-9]{2}");
    bool plata = false;
    for (int i = 0; i < l.size(); ++i) {
        const QString &t = l.at(i);
        bool bun = false;
        // Sales, voids and discounts must come before the first payment. A bare "T;" is accepted
        // only as the last line, whereas "T;" with text is a 2013 line and must precede the
        // payments. P sets plata to the result of its own match.
        if (t.startsWith(QLatin1String("S;")) || t.startsWith(QLatin1String("V;")))
            bun = !plata
                  && potriveste(t, v2013 ? QStringLiteral("[SV];[^;]{1,22};%1;%2;[0-9A-Z]+;[0-9]*").arg(cant, suma)
                                         : QStringLiteral("[SV];[^;]{1,22};%1;%2;[0-9]*;[0-9A-Z]+").arg(cant, suma));
        else if (t.startsWith(QLatin1String("D;")))
            bun = !plata
                  && potriveste(t, v2013 ? QStringLiteral("D;[0-9]+;") : QStringLiteral("D;-?[0-9]+\\.[0-9]{2};0"));
        else if (t.startsWith(QLatin1String("T;")))
            bun = t == QLatin1String("T;") ? i == l.size() - 1
                                           : (v2013 && !plata && potriveste(t, QStringLiteral("T;[^;]+;")));
        else if (t.startsWith(QLatin1String("P;")))
            bun = plata = potriveste(t, QStringLiteral("P;[0-9];%1;").arg(v2013 ? QStringLiteral("[0-9]+") : suma));
        if (!bun)
            v.lipsa(i + 1, t, QStringLiteral("linie Aclas"));
    }
}

// --- Euro 50 Mini: records run in the sale-registration mode ---
void verificaEuro50(const QStringList &l, const QStringList &argumente, Verificare &v)
{
    // Both switches are required, in this order; main cuts the file path out of the second one.
    if (argumente.size() != 2 || argumente.at(0) != QLatin1String("/receipt:registration:sale")
        || !argumente.at(1).startsWith(QLatin1String("/file:")))
        v.lipsa(0, argumente.join(QLatin1Char('|')), QStringLiteral("argumente Euro 50 Mini"));
    bool plata = false;
    for (int i = 0; i < l.size(); ++i) {
        const QString &t = l.at(i);
        bool bun = false;
        // The name may not contain a semicolon, and the two fixed fields before the quantity must
        // be exactly "1" and "*": "SI;PAINE;4.50;1;1;*;1.000;" is a good sale. A bare "PV;" is
        // valid only as the last line, while "PV;12.50;cash;national" may be followed by more
        // payments.
        if (t.startsWith(QLatin1String("SI;")))
            bun = !plata
                  && potriveste(t,
                                QStringLiteral("SI;[^;]{1,18};-?[0-9]+\\.[0-9]{2};[0-9A-Z]+;1;\\*;[0-9]+\\.[0-9]{3};"));
        else if (t.startsWith(QLatin1String("-V;")))
            bun = !plata && potriveste(t, QStringLiteral("-V;[0-9]+([.,][0-9]{1,2})?"));
        else if (t.startsWith(QLatin1String("+%;")) || t.startsWith(QLatin1String("-%;")))
            bun = !plata && potriveste(t, QStringLiteral("[-+]%;[0-9]+([.,][0-9]+)?"));
        else if (t.startsWith(QLatin1String("PV;")))
            bun = plata = t == QLatin1String("PV;")
                              ? i == l.size() - 1
                              : potriveste(t, QStringLiteral("PV;[0-9]+\\.[0-9]{2};(cash|check|credit);national"));
        if (!bun)
            v.lipsa(i + 1, t, QStringLiteral("inregistrare Euro 50 Mini"));
    }
    // A bare "PV;" at the end also sets plata, so it satisfies this test as well as a payment with
    // an amount does.
    if (!plata)
        v.lipsa(l.size(), QString(), QStringLiteral("lipseste plata PV"));
}

// --- Euro: records and the program's switches ---
void verificaEuro(const QStringList &l, const QStringList &argumente, Verificare &v)
{
    // The order of this list is the required order of the switches: argument i is compared with
    // pattern i. A new switch has to be added at its exact position.
    const QStringList comutatoare = {QStringLiteral("/t"),
                                     QStringLiteral("/ro"),
                                     QStringLiteral("/num:[0-9]+"),
                                     QStringLiteral("/com:[0-9]+"),
                                     QStringLiteral("/speed:[0-9]+"),
                                     QStringLiteral("/ecr:[A-Za-z0-9]+"),
                                     QStringLiteral("/data_file:.+"),
                                     QStringLiteral("/err_file:.+")};
    if (argumente.size() != comutatoare.size())
        v.lipsa(0, argumente.join(QLatin1Char('|')), QStringLiteral("argumente Euro"));
    // Bounded by both lists, because a wrong count has only been noted above and the loop still
    // runs.
    for (int i = 0; i < argumente.size() && i < comutatoare.size(); ++i)
        if (!potriveste(argumente.at(i), comutatoare.at(i)))
            v.lipsa(0, argumente.at(i), QStringLiteral("argument Euro"));
    bool plata = false;
    for (int i = 0; i < l.size(); ++i) {
        const QString &t = l.at(i);
        bool bun = false;
        // Records are told apart by the whole pattern, since sales and text lines both start with
        // "1;". A text may itself contain semicolons, so its pattern is anchored by the fixed tail
        // "8;0;0;0;1;0;1". After a payment such as "5;1250;0;0;0" only further payments pass, and
        // a "3" must be the last line with no payment before it.
        if (potriveste(t, QStringLiteral("1;[^;]{1,22};0;[0-9]+;[0-9A-Z]+;-?[0-9]+;-?[0-9]+;0;1")))
            bun = !plata;
        else if (potriveste(t, QStringLiteral("1;.+;8;0;0;0;1;0;1")))
            bun = !plata;
        else if (potriveste(t, QStringLiteral("7;0;1;-?[0-9]+;0")))
            bun = !plata;
        else if (potriveste(t, QStringLiteral("5;[0-9]+;[0-9];0;0")))
            bun = plata = true;
        else if (t == QLatin1String("3"))
            bun = !plata && i == l.size() - 1;
        if (!bun)
            v.lipsa(i + 1, t, QStringLiteral("inregistrare Euro"));
    }
}

// --- Optimus: "q;" records closed by the total and six payment amounts ---
void verificaOptimus(const QStringList &l, const QStringList &argumente, Verificare &v)
{
    // The optional CS= argument comes second and pushes RT=0 from the second to the third place.
    // The last two arguments are the command file and the answer file, which main takes counting
    // from the end.
    const bool cuViteza = argumente.size() == 5;
    if ((argumente.size() != 4 && !cuViteza) || !potriveste(argumente.value(0), QStringLiteral("CP=[0-9]+"))
        || (cuViteza && !potriveste(argumente.at(1), QStringLiteral("CS=[0-9]+")))
        || argumente.value(cuViteza ? 2 : 1) != QLatin1String("RT=0"))
        v.lipsa(0, argumente.join(QLatin1Char('|')), QStringLiteral("argumente Optimus"));
    // Each of the six payment fields may be empty, but its semicolon must stay:
    // "q;4;1250;1250;;;;;;" gives the total and one payment, with five fields left empty.
    if (l.isEmpty() || !potriveste(l.last(), QStringLiteral("q;4;[0-9]+;([0-9]*;){6}"))) {
        v.lipsa(l.size(), l.value(l.size() - 1), QStringLiteral("inchiderea q;4"));
        return;
    }
    for (int i = 0; i + 1 < l.size(); ++i) {
        const QString &t = l.at(i);
        // Three record shapes are allowed before the closing line, in any order: items (1 or 2),
        // amounts (5 or 9) and text (E). Only the shape is checked, not whether the amounts add up
        // to the total.
        if (!potriveste(t, QStringLiteral("q;[12];[^;]{2,18};[A-EZ];[0-9]+;[0-9]+;[0-9]+;;;"))
            && !potriveste(t, QStringLiteral("q;[59];[0-9]+;;;")) && !potriveste(t, QStringLiteral("q;E;[^;]{1,18};;")))
            v.lipsa(i + 1, t, QStringLiteral("inregistrare Optimus"));
    }
}

// --- FiscalNet: "^"-separated commands, numbers in whole hundredths ---
void verificaFiscalnet(const QStringList &l, const QStringList &argumente, const QString &program, Verificare &v)
{
    // Run by the driver: the command file is the only argument; the resident
    // service is handed no argument at all.
    if (!program.isEmpty() && argumente.size() != 1)
        v.lipsa(0, argumente.join(QLatin1Char('|')), QStringLiteral("argumente FiscalNet: fisierul de comenzi"));
    // A report must be alone in its file; it returns here because the receipt rules below demand a
    // sale.
    if (l.size() == 1 && potriveste(l.first(), QStringLiteral("[XZ]\\^")))
        return;
    // A cash movement is followed only by its reason lines, held to a fixed 17 characters; the
    // configurable width applies to receipts alone.
    if (!l.isEmpty() && potriveste(l.first(), QStringLiteral("[IO]\\^[0-9]+\\.[0-9]{2}"))) {
        for (int i = 1; i < l.size(); ++i)
            if (!potriveste(l.at(i), QStringLiteral("TL\\^[^^]{1,17}")))
                v.lipsa(i + 1, l.at(i), QStringLiteral("motivul miscarii de numerar"));
        return;
    }
    const int latime = env("CASA_STANDIN_LATIME", QStringLiteral("28")).toInt();
    // vanzare opens the way for discounts and payments, plata closes it for the other commands.
    bool vanzare = false, plata = false;
    for (int i = 0; i < l.size(); ++i) {
        const QString &t = l.at(i);
        bool bun = false;
        // The buyer line must come first. In "S^" the unit is exactly three characters, in "VS^"
        // up to three. Discounts and payments need a sale before them, and the payment type may
        // not start with 0: "P^1^1250" passes, "P^01^1250" does not.
        if (t.startsWith(QLatin1String("CF^")))
            bun = i == 0 && potriveste(t, QStringLiteral("CF\\^[A-Za-z0-9]+"));
        else if (t.startsWith(QLatin1String("S^")) || t.startsWith(QLatin1String("VS^")))
            bun = vanzare = !plata
                            && potriveste(t, t.startsWith(QLatin1Char('S'))
                                                 ? QStringLiteral("S\\^[^^]+\\^([0-9]{1,9}|  )\\^[0-9]+\\^[^^]{3}"
                                                                  "\\^[0-9]+\\^[^^]+")
                                                 : QStringLiteral("VS\\^[^^]+\\^([0-9]{1,9}|  )\\^[0-9]+\\^[^^]{0,3}"
                                                                  "\\^[0-9]+\\^[^^]+"));
        else if (t.startsWith(QLatin1String("DP^")) || t.startsWith(QLatin1String("MP^"))
                 || t.startsWith(QLatin1String("DV^")) || t.startsWith(QLatin1String("MV^")))
            bun = vanzare && !plata && potriveste(t, QStringLiteral("[DM][PV]\\^[0-9]+"));
        else if (t.startsWith(QLatin1String("TL^")))
            bun = !plata && potriveste(t, QStringLiteral("TL\\^[^^]{1,%1}").arg(latime));
        else if (t.startsWith(QLatin1String("P^")))
            bun = plata = vanzare && potriveste(t, QStringLiteral("P\\^[1-9][0-9]*\\^[0-9]+"));
        if (!bun)
            v.lipsa(i + 1, t, QStringLiteral("comanda FiscalNet"));
    }
    // Catches receipts holding only text or a buyer line, whose lines are all well formed one by
    // one.
    if (!vanzare)
        v.lipsa(l.size(), QString(), QStringLiteral("bon fara vanzare"));
}

// --- Partner: ";"-separated lines closed by the payments ---
void verificaPartner(const QStringList &l, Verificare &v)
{
    if (!l.isEmpty() && l.first().startsWith(QLatin1String("I;"))) {
        if (!potriveste(l.first(), QStringLiteral("I;1;[-+][0-9]+\\.[0-9]{2};;;;")))
            v.lipsa(1, l.first(), QStringLiteral("miscare de numerar"));
        for (int i = 1; i < l.size(); ++i)
            if (!potriveste(l.at(i), QStringLiteral("C;[^\\r\\n]{1,30};;;;;")))
                v.lipsa(i + 1, l.at(i), QStringLiteral("motivul miscarii de numerar"));
        return;
    }
    const int latime = env("CASA_STANDIN_LATIME", QStringLiteral("24")).toInt();
    const int comentariu = env("CASA_STANDIN_COMENTARIU", QStringLiteral("23")).toInt();
    bool vanzare = false, plata = false;
    for (int i = 0; i < l.size(); ++i) {
        const QString &t = l.at(i);
        bool bun = false;
        // A D line sets vanzare just as a sale does. Comments may contain semicolons, since only
        // CR and LF are barred, so their length is counted up to the five closing ones. A receipt
        // ends either with payment lines such as "T;1;12.50;;" or with one bare "T;", accepted
        // only as the last line with no payment before it.
        if (t.startsWith(QLatin1String("S;")))
            bun = vanzare = !plata
                            && potriveste(t, QStringLiteral("S;[^;]{0,13};[^;]{1,%1};-?[0-9]+\\.[0-9]{2};-?[0-9]+\\.[0-9]{3}"
                                                            ";[0-9]+;[0-9]+;-?[0-9A-Z]+;;")
                                                 .arg(latime));
        else if (t.startsWith(QLatin1String("D;")))
            bun = vanzare = !plata && potriveste(t, QStringLiteral("D;[023];[0-9]+\\.[0-9]{2};;;;"));
        else if (t.startsWith(QLatin1String("C;")))
            bun = !plata && potriveste(t, QStringLiteral("C;[^\\r\\n]{1,%1};;;;;").arg(comentariu));
        else if (t == QLatin1String("T;"))
            bun = plata = i == l.size() - 1 && !plata;
        else if (t.startsWith(QLatin1String("T;")))
            bun = plata = potriveste(t, QStringLiteral("T;[0-9]+;[0-9]+\\.[0-9]{2};;"));
        if (!bun)
            v.lipsa(i + 1, t, QStringLiteral("linie Partner"));
    }
    // Both are needed: a file of comments has no sale, and one that stops after its sales has no
    // closing.
    if (!vanzare || !plata)
        v.lipsa(l.size(), QString(), QStringLiteral("bonul trebuie sa aiba vanzari si se inchide cu T"));
}

// Returns the first fault, or an empty string for a well-formed file. A new model needs a branch
// here and, if a driver runs it, also one in main to find its command file.
QString verifica(const QString &model, const QByteArray &continut, const QStringList &argumente, const QString &program)
{
    Verificare v;
    // The line endings are checked first, and as the first fault is kept, a bad CR LF is reported
    // ahead of any argument or syntax fault it leads to.
    const QStringList l = linii(continut, v);
    if (model == QLatin1String("activa"))
        verificaActiva(l, argumente, false, v);
    else if (model == QLatin1String("royal"))
        verificaActiva(l, argumente, true, v);
    else if (model == QLatin1String("datecs"))
        verificaDatecs(l, argumente, program, false, v);
    else if (model == QLatin1String("datecsnou"))
        verificaDatecs(l, argumente, program, true, v);
    else if (model == QLatin1String("daisy"))
        verificaDaisy(l, argumente, v);
    else if (model == QLatin1String("eltrade"))
        verificaEltrade(l, v);
    else if (model == QLatin1String("euro50"))
        verificaEuro50(l, argumente, v);
    else if (model == QLatin1String("euro"))
        verificaEuro(l, argumente, v);
    else if (model == QLatin1String("optimus"))
        verificaOptimus(l, argumente, v);
    else if (model == QLatin1String("aclas"))
        verificaAclas(l, argumente, v);
    else if (model == QLatin1String("fiscalnet"))
        verificaFiscalnet(l, argumente, program, v);
    else if (model == QLatin1String("partner"))
        verificaPartner(l, v);
    else
        v.lipsa(0, model, QStringLiteral("model necunoscut"));
    return v.eroare;
}

// An empty path is not an error but simply writes nothing, which lets callers pass on environment
// settings that a test left out. An existing file is replaced.
bool scrie(const QString &cale, const QByteArray &continut)
{
    if (cale.isEmpty())
        return false;
    QFile f(cale);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    f.write(continut);
    return true;
}

// A file that cannot be opened looks the same as an empty one; the check then reports it as
// lacking its final CR LF.
QByteArray citeste(const QString &cale)
{
    QFile f(cale);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The program run on a command file: its path is among the arguments.
int programulProducatorului(const QString &program, const QStringList &argumente, const QString &fisierPrint,
                            const QString &fisierRaspuns)
{
    const QString model = env("CASA_STANDIN_MODEL");
    const QString mod = env("CASA_STANDIN_MOD", QStringLiteral("ok"));
    // Silence is played before the command file is even read: no check, no answer, just a process
    // that lingers for a minute, long enough for a driver's waiting limit to be tried.
    if (mod == QLatin1String("tacere")) {
        QThread::sleep(60);
        return 0;
    }
    // The syntax is checked before any simulated outcome, so a malformed file gives status 3 even
    // when the test asked for a device error or an empty answer.
    const QString eroare = verifica(model, citeste(fisierPrint), argumente, program);
    if (!eroare.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(eroare));
        // toLatin1 turns the text back into the bytes that linii read. The same message goes to
        // stderr, which is its only outlet when no answer file is known.
        scrie(fisierRaspuns, "EROARE SINTAXA " + eroare.toLatin1() + "\r\n");
        return 3;
    }
    const bool euro = model == QLatin1String("euro");
    // FiscalNet and Partner tell a device error by their exit status and
    // leave its text in the answer file.
    if ((model == QLatin1String("fiscalnet") || model == QLatin1String("partner"))
        && mod.startsWith(QLatin1String("eroare:"))) {
        // mid(7) skips "eroare:", which is seven characters long: "eroare:12" writes "12 EROARE
        // DISPOZITIV" and ends with status 12. A code that is not a number gives status 0.
        scrie(fisierRaspuns, mod.mid(7).toLatin1() + " EROARE DISPOZITIV\r\n");
        return mod.mid(7).toInt();
    }
    if (mod.startsWith(QLatin1String("eroare:"))) {
        // Euro and Optimus report a device error in their answer file, with status 0.
        if (euro || model == QLatin1String("optimus")) {
            scrie(fisierRaspuns, mod.mid(7).toLatin1() + " EROARE DISPOZITIV\r\n");
            // Here the two models part: Euro ends with the code as its status, and only Optimus
            // ends with 0, so for Optimus the answer file is the sole sign of the error.
            return euro ? mod.mid(7).toInt() : 0;
        }
        // The remaining models use the separate error file. If the test names none, only the exit
        // status tells of the error.
        scrie(env("CASA_STANDIN_EROARE"), mod.mid(7).toLatin1() + " EROARE DISPOZITIV\r\n");
        return mod.mid(7).toInt();
    }
    // Leaves no answer file at all, unlike the resident service, which creates an empty one in
    // this mode.
    if (mod == QLatin1String("gol"))
        return 0;
    // Optimus answers a printed receipt with an empty file.
    if (model == QLatin1String("optimus"))
        return scrie(fisierRaspuns, QByteArray()) ? 0 : 1;
    // Euro puts a code before the text here too, 0 for success, in the same layout as its error
    // answer.
    scrie(fisierRaspuns, euro ? "0 OK\r\n" : "OK\r\n");
    return 0;
}

// The resident service: waits for the print file, takes it after the delay,
// keeps a copy beside it (".preluat") and answers.
int serviciuRezident(const QString &fisierPrint, int intarziereMs)
{
    const QString model = env("CASA_STANDIN_MODEL");
    const QString mod = env("CASA_STANDIN_MOD", QStringLiteral("ok"));
    // Looks every 10 ms and gives up with status 2 after about 30 seconds, so a test that never
    // writes the file does not leave the service running.
    for (int asteptat = 0; !QFile::exists(fisierPrint); asteptat += 10) {
        if (asteptat > 30000)
            return 2;
        QThread::msleep(10);
    }
    // The file is read only after this delay, so it also gives the writer time to finish a file
    // that has just appeared.
    QThread::msleep(static_cast<unsigned long>(intarziereMs));
    const QByteArray continut = citeste(fisierPrint);
    // The copy must be made before the file is removed, as it is what remains for a test to look
    // at; it is written for malformed files too.
    scrie(fisierPrint + QStringLiteral(".preluat"), continut);
    // The resident program takes a file in the form its program would
    // (Activa is never resident).
    const QString eroare = verifica(model, continut, {}, QString());
    // Done in every mode, silence included, and before any answer is written, so whoever sees the
    // answer can count on the print file being gone.
    QFile::remove(fisierPrint);
    // Silent here means that the file is taken and nothing answers. A syntax fault is not reported
    // either, since this comes before that test.
    if (mod == QLatin1String("tacere"))
        return 0;
    if (!eroare.isEmpty()) {
        // Uses the error file, or the answer file when the test names no error file.
        scrie(env("CASA_STANDIN_EROARE", env("CASA_STANDIN_RASPUNS")), "EROARE SINTAXA " + eroare.toLatin1() + "\r\n");
        return 3;
    }
    if (mod.startsWith(QLatin1String("eroare:"))) {
        // Unlike the program run by a driver, the service ends with 0 and puts EROARE in front of
        // the code: "eroare:12" gives "EROARE 12". Without an error file nothing is written.
        scrie(env("CASA_STANDIN_EROARE"), "EROARE " + mod.mid(7).toLatin1() + "\r\n");
        return 0;
    }
    if (mod == QLatin1String("gol")) {
        scrie(env("CASA_STANDIN_RASPUNS"), QByteArray());
        return 0;
    }
    scrie(env("CASA_STANDIN_RASPUNS"), "OK\r\n");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList toate = app.arguments();
    // Has to be tested before the model branches, which would take the switch for one of the
    // maker's arguments. A missing delay converts to 0.
    if (toate.value(1) == QLatin1String("--rezident"))
        return serviciuRezident(toate.value(2), toate.value(3).toInt());
    // The program's own name (a link named after the maker's program) and its
    // arguments.
    const QString program = QString::fromLocal8Bit(argv[0]);
    const QStringList a = toate.mid(1);
    const QString model = env("CASA_STANDIN_MODEL");
    // The answer path starts from the environment; Optimus, Euro and two-argument Datecs runs
    // replace it with the one on their command line.
    QString print, raspuns = env("CASA_STANDIN_RASPUNS");
    if (model == QLatin1String("activa") || model == QLatin1String("royal")) {
        print = a.value(0);
    } else if (model == QLatin1String("optimus")) {
        // Counted from the end, because the optional speed argument shifts everything before it.
        // With too few arguments the index is negative and value() gives an empty path.
        print = a.value(a.size() - 2);
        raspuns = a.value(a.size() - 1);
    } else if (model == QLatin1String("euro")) {
        // The paths are found by their switch, wherever it stands; the required order is checked
        // later by verificaEuro. The 11 and 10 are the lengths of "/data_file:" and "/err_file:".
        for (const QString &x : a) {
            if (x.startsWith(QLatin1String("/data_file:")))
                print = x.mid(11);
            if (x.startsWith(QLatin1String("/err_file:")))
                raspuns = x.mid(10);
        }
    } else if (model == QLatin1String("euro50")) {
        // Skips the six characters of "/file:".
        print = a.value(1).mid(6);
    } else if (model == QLatin1String("aclas")) {
        print = a.value(0);
    } else if (model == QLatin1String("daisy")) {
        print = a.value(a.size() == 4 ? 2 : 0);
    } else if (model == QLatin1String("fiscalnet")) {
        print = a.value(0);
    } else if (model == QLatin1String("partner")) {
        // A report: the switch and its code (none for an unknown kind).
        if (a.value(0) == QLatin1String("/report")) {
            // At most one code may follow the switch. A bare "/report" passes and is noted like
            // the others.
            if (a.size() > 2 || (a.size() == 2 && !potriveste(a.at(1), QStringLiteral("00|10|01")))) {
                std::fprintf(stderr, "argumente raport Partner: %s\n", qPrintable(a.join(QLatin1Char('|'))));
                return 3;
            }
            // The arguments are noted, joined by spaces, for the test to compare. A report ends
            // here with OK whatever CASA_STANDIN_MOD says, because it never reaches
            // programulProducatorului.
            scrie(env("CASA_STANDIN_RAPORT"), a.join(QLatin1Char(' ')).toLatin1());
            scrie(raspuns, "OK\r\n");
            return 0;
        }
        // A wrong command line is reported on stderr and by status 3 only; no answer file is
        // written.
        if (a.size() != 2 || a.at(0) != QLatin1String("/file")) {
            std::fprintf(stderr, "argumente Partner: /file fisier\n");
            return 3;
        }
        print = a.value(1);
    } else if (model == QLatin1String("datecs") || model == QLatin1String("datecsnou")) {
        // The four-argument form has the file third, the shorter ones first. With exactly two
        // arguments the second is the answer file and takes the place of the environment's.
        print = a.value(a.size() == 4 ? 2 : 0);
        if (a.size() == 2)
            raspuns = a.value(1);
    }
    // Eltrade and unknown models have no branch above and arrive with an empty path. Nothing is
    // read, so unless silence was asked for the run ends as a syntax error, which is how Eltrade
    // stays limited to the resident service.
    return programulProducatorului(program, a, print, raspuns);
}
