#pragma once

#include "fiscal/ac260.h"
#include "fiscal/bonFiscal.h"
#include "platform/ui/form.h"

#include <memory>

class QTreeWidget;

// The AC260 register (model 6), driven call by call through its control
// instead of a command file. The form is never shown; it holds the control
// for the whole run and keeps the port it answered on and the day state.
class TcmSamsungOCXFM : public platform::ui::Form
{
    Q_OBJECT

public:
    // Throws EroareAC260 when the control cannot be created.
    TcmSamsungOCXFM();
    ~TcmSamsungOCXFM() override;

    std::unique_ptr<IAC260> samsungOCX;
    QTreeWidget *ListView1 = nullptr;

    int portCasa = -1;
    bool ziDeschisa = false;
    QString textBonTrimis;

    // True when the register printed the receipt.
    bool emiteBonFiscal(const BonFiscal &bon);
    // The receipt-log row of a printed receipt; its id.
    int salveazaLogBonFiscal(const BonFiscal &bon);

    bool conecteazaCasa(bool arataMesaj);
    bool verificaZiDeschisa(bool arataMesaj);
    void deschideZiua();
    void emiteRaportX();
    void emiteRaportZ();
    void deschideSertar();
    void opresteMesajEroare();
    void depuneNumerar(const QString &suma, const QString &nota, int codModPlata);
    void retrageNumerar(const QString &suma, const QString &nota, int codModPlata);
    int vindeArticol(const QString &denumire, const QString &tarif, const QString &grupaTva, const QString &cantitate,
                     const QString &um, const QString &pret, const QString &valoare, QString &textEroare);
    bool platesteBon(const QString &suma, int codModPlata);

    // The blank error text every control call is handed.
    static QString textEroareGol() { return QString(40, QLatin1Char(' ')); }
};

// The form once the point-of-sale window has made it; nullptr before.
TcmSamsungOCXFM *cmSamsungOCXFM();
// Makes the form (and its control) on first use; throws EroareAC260.
TcmSamsungOCXFM *creeazaCmSamsungOCXFM();
