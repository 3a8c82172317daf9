#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

// The AC260 register's control: one synchronous call per register operation.
// Each returns a status (0 success, otherwise the register's error code) and
// leaves the register's error text in `err_str`, which callers pass as 40
// blanks. A call may also fail by throwing EroareAC260.
class IAC260
{
public:
    virtual ~IAC260() = default;

    virtual int PortOpen(int port_num, int baudrate, int timeout, QString &err_str) = 0;
    virtual int PortClose(QString &err_str) = 0;
    virtual int DayOpenStatus(short &opened, QString &err_str) = 0;
    virtual int GetDateTime(QString &date_time, QString &err_str) = 0;
    virtual int DayOpen(const QString &date_time, QString &err_str) = 0;
    virtual int DayClose(QString &err_str) = 0;
    virtual int XReport(const QString &note, QString &err_str) = 0;
    virtual int SellItem(const QString &desc, const QString &tariff, const QString &vat, const QString &quantity,
                         const QString &q_unit, const QString &unit_price, const QString &Value, QString &err_str) = 0;
    virtual int PriceDiscount(short subtotal, const QString &desc, const QString &alue, QString &err_str) = 0;
    virtual int NotePrint(const QString &note, QString &err_str) = 0;
    virtual int Pay(const QString &paid_value, const QString &paying_mode, int pay_id, int change_id, QString &owing,
                    QString &change, QString &err_str) = 0;
    virtual int CassaOpen(QString &err_str) = 0;
    virtual int CashIn(const QString &amount, int type_id, const QString &note, QString &err_str) = 0;
    virtual int CashOut(const QString &amount, int type_id, const QString &note, QString &err_str) = 0;
    virtual int SendClear(QString &err_str) = 0;
    virtual int OpenNonFiscalReceipt(QString &err_str) = 0;
    virtual int CloseNonFiscalReceipt(QString &err_str) = 0;
    virtual int GetSubtotal(QString &total_value, QString &err_str) = 0;
    virtual int GetEndOfDay(QString &date_time, QString &err_str) = 0;
    virtual int GetSernum(QString &ser_num, QString &err_str) = 0;
    virtual int GetStatus(QString &status_txt, QString &err_str) = 0;
    virtual int GetData(QString &x_data, QString &err_str) = 0;
    virtual int GetZCount(int &z_count, QString &err_str) = 0;
    virtual int GetKeyboardStatus(int &kb_status, QString &err_str) = 0;
    virtual int GetChecksum(int &csum, QString &err_str) = 0;
    virtual int GetStatusBytes(int &main_status, QString &err_str) = 0;
    virtual int GetPLUAllocation(int &max_plu, int &used_plu, QString &err_str) = 0;
};

// An error raised by the control (or by its creation).
class EroareAC260 : public std::runtime_error
{
public:
    explicit EroareAC260(const QString &mesaj)
        : std::runtime_error(mesaj.toStdString())
        , m_mesaj(mesaj)
    {
    }
    const QString &mesaj() const { return m_mesaj; }

private:
    QString m_mesaj;
};

// Makes the control. This build has no maker's control: unless a maker is
// installed, creating it fails as an unregistered class does.
std::unique_ptr<IAC260> creeazaControlAC260();
void seteazaCreareControlAC260(std::function<std::unique_ptr<IAC260>()> creare);
