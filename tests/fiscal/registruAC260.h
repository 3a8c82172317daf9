#pragma once

// An AC260 register behind its control, for the tests: it answers on one
// port, keeps the working day and an open receipt, and is strict about what
// the control is handed (the 40-blank error text, the port settings, number
// texts in the program's format, the order of the calls). Every call is
// noted, and any operation can be made to fail with a status or to throw.

#include "fiscal/ac260.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>

class RegistruAC260 : public IAC260
{
public:
    int portRegistru = 3;          // the port the register answers on; -1 none
    bool ziDeschisa = true;
    QString dataOra;               // "yyyy.mm.dd hh:mm:ss"
    // The forced status is returned before the operation's own checks and changes. A stored 0 does
    // not stop the operation, because callers go on when fortat returns 0.
    QHash<QString, int> stareFortata; // operation -> status returned
    // Looked up before stareFortata, so an operation named in both throws. The call is already in
    // apeluri by then.
    QStringList aruncaLa;          // operations that throw
    QStringList apeluri;           // "Operation(arg|arg|...)"
    QString tiparit;               // what the paper shows, one line per entry

    bool portDeschis = false;
    bool bonDeschis = false;
    bool nefiscalDeschis = false;
    // Kept as whole hundredths so that sums and comparisons are exact: a price of 3,50 counts as
    // 350.
    long long totalBon = 0; // hundredths
    // Above zero only between a partial payment and the one that completes it; in that span
    // SellItem and PriceDiscount are refused.
    long long platit = 0;
    // Amount of the latest SellItem, also in hundredths; it is the ceiling for a discount given
    // with subtotal 0.
    long long ultimaLinie = 0;

    int PortOpen(int port_num, int baudrate, int timeout, QString &err_str) override
    {
        // The last argument switches off the open-port check, which would otherwise refuse the
        // very call that opens the port.
        if (const int s = inceput(QStringLiteral("PortOpen"), {QString::number(port_num), QString::number(baudrate),
                                                                QString::number(timeout)},
                                  err_str, false))
            return s;
        // Tested before the port number, so wrong settings give 20 even on a port where nothing
        // answers.
        if (baudrate != 9600 || timeout != 1000)
            return eroare(err_str, 20, QStringLiteral("setari port"));
        // With portRegistru at -1 every real port number ends here with status 1, which plays a
        // register that is not connected.
        if (port_num != portRegistru)
            return eroare(err_str, 1, QStringLiteral("port fara raspuns"));
        portDeschis = true;
        return 0;
    }
    int PortClose(QString &err_str) override
    {
        // No open port is required, so closing twice succeeds. The day and any receipt keep their
        // state across a close and a new open.
        if (const int s = inceput(QStringLiteral("PortClose"), {}, err_str, false))
            return s;
        portDeschis = false;
        return 0;
    }
    int DayOpenStatus(short &opened, QString &err_str) override
    {
        if (const int s = inceput(QStringLiteral("DayOpenStatus"), {}, err_str))
            return s;
        opened = ziDeschisa ? 1 : 0;
        return 0;
    }
    int GetDateTime(QString &date_time, QString &err_str) override
    {
        if (const int s = inceput(QStringLiteral("GetDateTime"), {}, err_str))
            return s;
        date_time = dataOra;
        return 0;
    }
    int DayOpen(const QString &date_time, QString &err_str) override
    {
        if (const int s = inceput(QStringLiteral("DayOpen"), {date_time}, err_str))
            return s;
        // The texts are compared character by character and dataOra does not advance by itself, so
        // the control must send back exactly what GetDateTime gave it.
        if (date_time != dataOra)
            return eroare(err_str, 21, QStringLiteral("data difera de ceasul casei"));
        ziDeschisa = true;
        return 0;
    }
    int DayClose(QString &err_str) override
    {
        // The form hands this one an empty text.
        apeluri << QStringLiteral("DayClose()");
        // The opposite of the rule in inceput, which wants 40 blanks; this is why DayClose records
        // the call and applies forced results itself, in the same order.
        if (!err_str.isEmpty())
            return eroare(err_str, 99, QStringLiteral("err_str"));
        if (const int s = fortat(QStringLiteral("DayClose"), err_str))
            return s;
        // A closed port and an unfinished receipt share status 2 here; the text "stare" sets it
        // apart from the "port inchis" of inceput.
        if (!portDeschis || bonDeschis)
            return eroare(err_str, 2, QStringLiteral("stare"));
        ziDeschisa = false;
        tiparit += QStringLiteral("RAPORT Z\n");
        return 0;
    }
    int XReport(const QString &note, QString &err_str) override
    {
        // The note goes into apeluri but not onto the paper, and the report is given whether the
        // day is open or not.
        if (const int s = inceput(QStringLiteral("XReport"), {note}, err_str))
            return s;
        tiparit += QStringLiteral("RAPORT X\n");
        return 0;
    }
    int SellItem(const QString &desc, const QString &tariff, const QString &vat, const QString &quantity,
                 const QString &q_unit, const QString &unit_price, const QString &Value, QString &err_str) override
    {
        if (const int s =
                inceput(QStringLiteral("SellItem"), {desc, tariff, vat, quantity, q_unit, unit_price, Value}, err_str))
            return s;
        if (!ziDeschisa)
            return eroare(err_str, 4, QStringLiteral("zi inchisa"));
        // Pay sets platit back to 0 when it closes a receipt, so this stops new lines only after a
        // partial payment, or while a non-fiscal receipt is open.
        if (platit > 0 || nefiscalDeschis)
            return eroare(err_str, 5, QStringLiteral("bonul este in plata"));
        // Exactly three decimals after a comma: "2,000" passes, while "2" and "2.000" are refused
        // with 6.
        if (!potriveste(quantity, QStringLiteral("[0-9]+,[0-9]{3}")))
            return eroare(err_str, 6, QStringLiteral("cantitate"));
        // Two decimals after a comma and no thousands separator, so "1.200,00" is refused. A minus
        // sign is allowed, and such a line lowers the total.
        if (!potriveste(unit_price, QStringLiteral("-?[0-9]+,[0-9]{2}")))
            return eroare(err_str, 7, QStringLiteral("pret"));
        if (!potriveste(vat, QStringLiteral("[0-9A-Z]")))
            return eroare(err_str, 8, QStringLiteral("grupa TVA"));
        bonDeschis = true;
        // "2,000" at "3,50" gives 2 * 3.5 * 100 = 700. llround removes the binary residue of the
        // product and takes halves away from zero, so "0,125" at "1,00" is 12.5 and becomes 13.
        ultimaLinie = std::llround(valoare(quantity) * valoare(unit_price) * 100.0);
        totalBon += ultimaLinie;
        tiparit += desc + QLatin1Char(' ') + quantity + QStringLiteral(" x ") + unit_price + QLatin1Char(' ') + vat
                   + QLatin1Char('\n');
        return 0;
    }
    int PriceDiscount(short subtotal, const QString &desc, const QString &alue, QString &err_str) override
    {
        if (const int s = inceput(QStringLiteral("PriceDiscount"), {QString::number(subtotal), desc, alue}, err_str))
            return s;
        if (!bonDeschis || platit > 0)
            return eroare(err_str, 9, QStringLiteral("fara linie"));
        // Unlike the price in SellItem, this text may hold dots as thousands separators, but it
        // may not be negative.
        if (!potriveste(alue, QStringLiteral("[0-9.]+,[0-9]{2}")))
            return eroare(err_str, 10, QStringLiteral("valoare"));
        // The dots must go before valoare turns the comma into a dot: "1.200,00" becomes "1200,00"
        // and then 120000 hundredths.
        const long long reducere = std::llround(valoare(QString(alue).remove(QLatin1Char('.'))) * 100.0);
        // Subtotal 0 measures the discount against the last line, any other value against the
        // whole receipt. With lines of 700 and 620, a discount of "6,50" is refused for the line
        // (650 > 620) but accepted for the receipt, leaving 1320 - 650 = 670. A discount equal to
        // the limit passes.
        if (reducere > (subtotal == 0 ? ultimaLinie : totalBon))
            return eroare(err_str, 11, QStringLiteral("reducere prea mare"));
        totalBon -= reducere;
        tiparit += QStringLiteral("REDUCERE ") + alue + QLatin1Char('\n');
        return 0;
    }
    int NotePrint(const QString &note, QString &err_str) override
    {
        if (const int s = inceput(QStringLiteral("NotePrint"), {note}, err_str))
            return s;
        tiparit += note + QLatin1Char('\n');
        return 0;
    }
    int Pay(const QString &paid_value, const QString &paying_mode, int pay_id, int change_id, QString &owing,
            QString &change, QString &err_str) override
    {
        if (const int s = inceput(QStringLiteral("Pay"),
                                  {paid_value, paying_mode, QString::number(pay_id), QString::number(change_id)},
                                  err_str))
            return s;
        // Both output texts must arrive as 21 blanks, as err_str must arrive as 40; a successful
        // call replaces them with amounts.
        if (owing != QString(21, QLatin1Char(' ')) || change != QString(21, QLatin1Char(' ')))
            return eroare(err_str, 98, QStringLiteral("owing/change"));
        if (!bonDeschis)
            return eroare(err_str, 12, QStringLiteral("bon inchis"));
        // Decimals are optional and their number is free, so "10", "10,5" and "10,00" all pass; a
        // sign or a dot does not.
        if (!potriveste(paid_value, QStringLiteral("[0-9]+(,[0-9]+)?")))
            return eroare(err_str, 13, QStringLiteral("suma"));
        platit += std::llround(valoare(paid_value) * 100.0);
        tiparit += QStringLiteral("PLATA ") + QString::number(pay_id) + QLatin1Char(' ') + paid_value
                   + QLatin1Char('\n');
        // For a total of 1320, paying "10,00" leaves rest 320, so owing is "3.20" and change
        // "0.00". A further "5,00" makes rest -180: owing "0.00", change "1.80", and the receipt
        // closes. The answers use a decimal dot, since QString::number ignores the locale,
        // although the amounts handed in use a comma.
        const long long rest = totalBon - platit;
        owing = QString::number(std::max(rest, 0LL) / 100.0, 'f', 2);
        change = QString::number(std::max(-rest, 0LL) / 100.0, 'f', 2);
        if (rest <= 0) {
            tiparit += QStringLiteral("BON FISCAL INCHEIAT\n");
            bonDeschis = false;
            // Both sums go back to zero together; a leftover platit would make the next SellItem
            // fail with 5.
            totalBon = platit = 0;
        }
        return 0;
    }
    int CassaOpen(QString &err_str) override { return simplu(QStringLiteral("CassaOpen"), {}, err_str); }
    int CashIn(const QString &amount, int type_id, const QString &note, QString &err_str) override
    {
        return simplu(QStringLiteral("CashIn"), {amount, QString::number(type_id), note}, err_str);
    }
    int CashOut(const QString &amount, int type_id, const QString &note, QString &err_str) override
    {
        return simplu(QStringLiteral("CashOut"), {amount, QString::number(type_id), note}, err_str);
    }
    // Recorded and checked like the drawer calls, with no effect on an open receipt or its total.
    int SendClear(QString &err_str) override { return simplu(QStringLiteral("SendClear"), {}, err_str); }
    int OpenNonFiscalReceipt(QString &err_str) override
    {
        if (const int s = inceput(QStringLiteral("OpenNonFiscalReceipt"), {}, err_str))
            return s;
        // The two kinds of receipt exclude each other: this refuses one way, and SellItem refuses
        // a fiscal line while nefiscalDeschis is set.
        if (bonDeschis)
            return eroare(err_str, 14, QStringLiteral("bon fiscal deschis"));
        nefiscalDeschis = true;
        return 0;
    }
    int CloseNonFiscalReceipt(QString &err_str) override
    {
        if (const int s = inceput(QStringLiteral("CloseNonFiscalReceipt"), {}, err_str))
            return s;
        if (!nefiscalDeschis)
            return eroare(err_str, 15, QStringLiteral("bon nefiscal inchis"));
        nefiscalDeschis = false;
        return 0;
    }
    int GetSubtotal(QString &total_value, QString &err_str) override
    {
        if (const int s = inceput(QStringLiteral("GetSubtotal"), {}, err_str))
            return s;
        // Partial payments are not subtracted; the value is the sum of the lines less the
        // discounts, with a decimal dot.
        total_value = QString::number(totalBon / 100.0, 'f', 2);
        return 0;
    }
    int GetEndOfDay(QString &date_time, QString &err_str) override
    {
        return text(QStringLiteral("GetEndOfDay"), date_time, QStringLiteral("2026.12.19 10:00:00"), err_str);
    }
    int GetSernum(QString &ser_num, QString &err_str) override
    {
        return text(QStringLiteral("GetSernum"), ser_num, QStringLiteral("AC260-0042"), err_str);
    }
    int GetStatus(QString &status_txt, QString &err_str) override
    {
        // The second and fourth fields follow the receipt and the third follows the day, so an
        // open receipt on an open day reads "1 1 1 1 0". The first and last are fixed.
        return text(QStringLiteral("GetStatus"), status_txt,
                    QStringLiteral("1 %1 %2 %3 0").arg(bonDeschis ? 1 : 0).arg(ziDeschisa ? 1 : 0).arg(bonDeschis ? 1 : 0),
                    err_str);
    }
    int GetData(QString &x_data, QString &err_str) override
    {
        return text(QStringLiteral("GetData"), x_data, QStringLiteral("A=120,00 B=45,50"), err_str);
    }
    int GetZCount(int &z_count, QString &err_str) override { return numar(QStringLiteral("GetZCount"), z_count, 17, err_str); }
    int GetKeyboardStatus(int &kb_status, QString &err_str) override
    {
        return numar(QStringLiteral("GetKeyboardStatus"), kb_status, 0, err_str);
    }
    int GetChecksum(int &csum, QString &err_str) override { return numar(QStringLiteral("GetChecksum"), csum, 4660, err_str); }
    int GetStatusBytes(int &main_status, QString &err_str) override
    {
        return numar(QStringLiteral("GetStatusBytes"), main_status, 128, err_str);
    }
    int GetPLUAllocation(int &max_plu, int &used_plu, QString &err_str) override
    {
        if (const int s = inceput(QStringLiteral("GetPLUAllocation"), {}, err_str))
            return s;
        max_plu = 2000;
        used_plu = 12;
        return 0;
    }

    // The calls of one operation, without their arguments.
    QStringList nume() const
    {
        // Cutting at the first parenthesis gives the operation even when an argument holds
        // parentheses too. The order and repeats of apeluri are kept, so tests can compare whole
        // call sequences.
        QStringList n;
        for (const QString &a : apeluri)
            n << a.left(a.indexOf(QLatin1Char('(')));
        return n;
    }

private:
    static bool potriveste(const QString &t, const QString &model)
    {
        // The anchors make the model cover the whole text, including a trailing newline that "$"
        // would let through. The group keeps a model with alternatives inside both anchors.
        return QRegularExpression(QStringLiteral("\\A(?:") + model + QStringLiteral(")\\z")).match(t).hasMatch();
    }
    static double valoare(const QString &t) { return QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(); }
    // Overwrites the caller's error text and hands the code back, so a refusal is a single return.
    // A control that reuses that text without filling it with blanks again gets 99 on its next
    // call.
    static int eroare(QString &err_str, int cod, const QString &text)
    {
        err_str = QStringLiteral("E%1 ").arg(cod) + text;
        return cod;
    }
    int fortat(const QString &operatie, QString &err_str)
    {
        if (aruncaLa.contains(operatie))
            throw EroareAC260(QStringLiteral("legatura intrerupta la ") + operatie);
        if (stareFortata.contains(operatie))
            return eroare(err_str, stareFortata.value(operatie), QStringLiteral("fortat"));
        return 0;
    }
    // Notes the call, checks the error text handed in and the open port.
    int inceput(const QString &operatie, const QStringList &argumente, QString &err_str, bool cuPort = true)
    {
        // Noted before any check, so refused and throwing calls show up in apeluri as well.
        apeluri << operatie + QLatin1Char('(') + argumente.join(QLatin1Char('|')) + QLatin1Char(')');
        // Comes before the forced results, so a wrong error text gives 99 even for an operation
        // set to fail or throw.
        if (err_str != QString(40, QLatin1Char(' ')))
            return eroare(err_str, 99, QStringLiteral("err_str"));
        if (const int s = fortat(operatie, err_str))
            return s;
        if (cuPort && !portDeschis)
            return eroare(err_str, 2, QStringLiteral("port inchis"));
        return 0;
    }
    int simplu(const QString &operatie, const QStringList &argumente, QString &err_str)
    {
        return inceput(operatie, argumente, err_str);
    }
    // The output is written only on success; after a failure the caller's variable still holds
    // what it had. numar keeps the same rule.
    int text(const QString &operatie, QString &iesire, const QString &v, QString &err_str)
    {
        if (const int s = inceput(operatie, {}, err_str))
            return s;
        iesire = v;
        return 0;
    }
    int numar(const QString &operatie, int &iesire, int v, QString &err_str)
    {
        if (const int s = inceput(operatie, {}, err_str))
            return s;
        iesire = v;
        return 0;
    }
};
