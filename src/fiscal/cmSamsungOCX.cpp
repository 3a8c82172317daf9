/*
 * Drives a fiscal register through direct calls on a control object, turning a receipt into a
 * sequence of sale, discount, note and payment calls. Control calls report failure through a
 * nonzero status plus an error text, which is shown to the user. The form keeps the last port that
 * answered, the day state and a text trace of the receipt being sent; connecting, selling and
 * logging share them. A receipt needs a connection and an open day first, and its trace must be
 * logged before the next receipt clears it. EroareAC260 is caught only while connecting and while
 * opening the day, so elsewhere it reaches the caller.
 */
#include "fiscal/cmSamsungOCX.h"

#include "common/utility.h"
#include "fiscal/casaMarcat.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"

#include <QDateTime>
#include <QTreeWidget>

#include <cmath>

using platform::ui::Icon;

namespace {

// A function-local static is built on first use, so a factory can be set from another static
// initializer without depending on initialization order.
std::function<std::unique_ptr<IAC260>()> &creareControl()
{
    static std::function<std::unique_ptr<IAC260>()> f;
    return f;
}

TcmSamsungOCXFM *g_forma = nullptr;

// Ok is both the only button and the default, so the answer carries nothing and is dropped.
void atentie(const QString &text, Icon icon = Icon::Warning)
{
    intreaba(QStringLiteral("Atentie"), text, icon, platform::ui::Ok, platform::ui::Ok);
}

// With a dot as thousands separator, "1.234,50" becomes "1234,50"; the decimal separator is left
// as it is.
QString faraSeparatorMii(const QString &text)
{
    return QString(text).remove(utilityFM()->setariFormat.thousandSeparator);
}

const QString kNuEsteConectata = QStringLiteral("Casa de marcat nu este conectata la calculator. Verificati starea "
                                                "casei de marcat.");

} // namespace

std::unique_ptr<IAC260> creeazaControlAC260()
{
    // An empty factory raises the same exception type as a control that fails to start, so callers
    // handle both in one place.
    if (!creareControl())
        throw EroareAC260(QStringLiteral("Class not registered"));
    return creareControl()();
}

void seteazaCreareControlAC260(std::function<std::unique_ptr<IAC260>()> creare)
{
    // Affects only controls made afterwards. A form that already exists keeps the control it got
    // in its constructor, so the factory has to be set before the first creeazaCmSamsungOCXFM
    // call.
    creareControl() = std::move(creare);
}

TcmSamsungOCXFM *cmSamsungOCXFM()
{
    return g_forma;
}

TcmSamsungOCXFM *creeazaCmSamsungOCXFM()
{
    // The pointer is assigned only after the constructor finishes. If the control throws, it stays
    // null and the next call tries again from the start.
    if (!g_forma) {
        g_forma = new TcmSamsungOCXFM();
        // The cleanup also clears the pointer, so cmSamsungOCXFM returns nullptr afterwards
        // instead of a dangling address.
        platform::ui::registerInstance(reinterpret_cast<void **>(&g_forma), [] {
            delete g_forma;
            g_forma = nullptr;
        });
    }
    return g_forma;
}

// The control is created in the initializer list, so a failure leaves before any widget is made.
TcmSamsungOCXFM::TcmSamsungOCXFM()
    : samsungOCX(creeazaControlAC260())
{
    setWindowTitle(QStringLiteral("SamsungOCX"));
    // Qt deletes the list together with the form, its parent, so the destructor does not need to.
    ListView1 = new QTreeWidget(this);
}

TcmSamsungOCXFM::~TcmSamsungOCXFM() = default;

// --- Connection and day ---

bool TcmSamsungOCXFM::conecteazaCasa(bool arataMesaj)
{
    // Starts as a failure, so an exception from PortOpen leads into the port scan just as a
    // nonzero status does.
    int raspuns = -1;
    QString eroare = textEroareGol();
    try {
        // The remembered port is tried first, which keeps repeated connects during one receipt
        // from scanning again.
        raspuns = samsungOCX->PortOpen(portCasa, 9600, 1000, eroare);
        if (raspuns == 0)
            return true;
    } catch (const EroareAC260 &) {
    }
    QString mesaj;
    // The increment at the top of the loop makes 0 the first port scanned.
    portCasa = -1;
    // Stops at the first port that returns 0, leaving its number in portCasa. If the remembered
    // port and ports 0 to 4 fail and port 5 answers, portCasa ends as 5.
    while (portCasa < 20 && raspuns != 0) {
        ++portCasa;
        eroare = textEroareGol();
        try {
            // If this throws, raspuns keeps its earlier nonzero value, so the scan goes on to the
            // next port.
            raspuns = samsungOCX->PortOpen(portCasa, 9600, 1000, eroare);
        } catch (const EroareAC260 &e) {
            // Assigned, not appended: only the last port that threw is described in the final
            // message.
            mesaj = QStringLiteral("\r\nEroare la portul ") + QString::number(portCasa)
                    + QStringLiteral(" cod PortOpen = ") + QString::number(raspuns) + QLatin1Char(' ') + eroare
                    + QStringLiteral(" - ") + e.mesaj();
        }
    }
    if (portCasa == 20 || raspuns != 0) {
        mesaj += QStringLiteral("\r\nNu s-a putut realiza conexiunea intre calculator si casa de marcat. Verificati "
                                "STATUS-ul casei prin program.");
        // Forgets the port so that the next connect does not start from one that failed.
        portCasa = -1;
    } else {
        mesaj += QStringLiteral("Conexiune realizata cu SUCCES prin portul ") + QString::number(portCasa)
                 + QStringLiteral(" rezultat PortOpen = ") + QString::number(raspuns) + QLatin1Char(' ') + eroare;
    }
    if (raspuns != 0 || arataMesaj) {
        atentie(mesaj);
        portCasa = -1;
    }
    return raspuns == 0 && portCasa >= 1 && portCasa <= 19;
}

bool TcmSamsungOCXFM::verificaZiDeschisa(bool arataMesaj)
{
    short deschisa = 0;
    QString eroare = textEroareGol();
    const int stare = samsungOCX->DayOpenStatus(deschisa, eroare);
    bool rezultat = true;
    // A failed query says nothing about the day, so it counts as not open. This message appears
    // even when arataMesaj is false, which silences only the closed-day notice.
    if (stare != 0) {
        atentie(QStringLiteral("Eroare comunicatie DayOpenStatus = ") + QString::number(stare) + QLatin1Char(' ')
                    + eroare + QStringLiteral("\r\n") + QString::number(deschisa),
                Icon::None);
        rezultat = false;
    } else if (deschisa == 0) {
        if (arataMesaj)
            atentie(QStringLiteral("Ziua este inchisa la casa de marcat.\r\nPentru a putea emite bonuri trebuie "
                                   "deschisa ziua de lucru la casa de marcat (meniul Alte operatiuni in casa de "
                                   "marcat SAMSUNG -> DESCHIDE ZI de lucru")
                    + QStringLiteral("\r\n---------------------------------------------------\r\n")
                    + QStringLiteral("DayOpenStatus = ") + QString::number(deschisa));
        rezultat = false;
    }
    // The cached flag and the return value are the same, so callers may use either after the call.
    ziDeschisa = rezultat;
    return rezultat;
}

void TcmSamsungOCXFM::deschideZiua()
{
    // A port of 1 or more means an earlier connect succeeded, and it is reused without opening it
    // again.
    if (portCasa < 1 && !conecteazaCasa(false))
        return;
    // Asked quietly, because a closed day is the expected case here and needs no notice.
    ziDeschisa = verificaZiDeschisa(false);
    if (ziDeschisa) {
        atentie(QStringLiteral("Ziua de lucru este deschisa in casa de marcat."));
        return;
    }
    int stare = -1;
    QString eroare = textEroareGol();
    // Captures by reference, so the text shows the status and error as they are when the message
    // is built, not when the lambda is defined.
    const auto mesajEsec = [&]() -> QString {
        return QStringLiteral(" Cod openPort = ") + QString::number(stare) + QLatin1Char(' ') + eroare
               + QStringLiteral("\r\nEroare comunicatie! Verificati parametrii casei de marcat sau conexiunea. Ziua "
                                "de lucru nu a fost deschisa.\r\n");
    };
    try {
        QString dataCasa;
        stare = samsungOCX->GetDateTime(dataCasa, eroare);
        // Cutting at the first colon leaves date and hour: "2024.03.05 14:07:09" becomes
        // "2024.03.05 14", the same form as the computer's time below. Without a colon the whole
        // text is compared.
        const int doua = dataCasa.indexOf(QLatin1Char(':'));
        const QString oraCasa = doua >= 0 ? dataCasa.left(doua) : dataCasa;
        const QString oraCalculator = QDateTime::currentDateTime().toString(QStringLiteral("yyyy.MM.dd hh"));
        // Differing minutes pass unnoticed within the same hour, but 13:59 against 14:01 asks the
        // question. No is the default button, and any answer other than Yes leaves the day closed.
        if (oraCasa.compare(oraCalculator, Qt::CaseInsensitive) != 0
            && intreaba(QStringLiteral("ATENTIONARE"),
                        QStringLiteral("A T E N T I E !\r\n\r\n")
                            + QStringLiteral("Data (ora) calculatorului (format AAAA.LL.ZZ HH) ") + oraCalculator
                            + QStringLiteral(" difera de data (ora) casei de marcat ") + oraCasa
                            + QStringLiteral("\r\nDoriti sa deschideti ziua in casa de marcat cu data ") + dataCasa
                            + QStringLiteral(" (format AAAA.LL.ZZ HH:MM:SS)(aceasta este data casei de marcat)?\r\n")
                            + QStringLiteral("\r\n\r\nY - se va deschide ziua in casa de marcat cu data in casa ")
                            + dataCasa
                            + QStringLiteral("\r\nATENTIE! O deschidere de zi in casa de marcat cu o data eronata "
                                             "poate duce pana la necesitatea schimbarii memoriei fiscale!")
                            + QStringLiteral("\r\n\r\nN - nu se va deschide ziua in casa de marcat, verificati "
                                             "cauzele diferentei dintre cele doua date (RECOMANDAT)\r\n"),
                        Icon::Warning, platform::ui::Yes | platform::ui::No, platform::ui::No)
                   != platform::ui::Yes)
            return;
        // GetDateTime may have written into the text, so it is blanked again before the next call.
        eroare = textEroareGol();
        stare = samsungOCX->DayOpen(dataCasa, eroare);
        // The day is opened with the register's own date, not the computer's. ziDeschisa stays
        // false here; emiteBonFiscal then asks the register and sets it.
        if (stare == 0)
            atentie(QStringLiteral("Ziua de lucru a fost deschisa in casa de marcat cu SUCCES cu data ") + dataCasa);
        else
            atentie(mesajEsec());
    } catch (const EroareAC260 &e) {
        atentie(mesajEsec() + e.mesaj());
    }
}

// --- Receipt ---

int TcmSamsungOCXFM::vindeArticol(const QString &denumire, const QString &tarif, const QString &grupaTva,
                                  const QString &cantitate, const QString &um, const QString &pret,
                                  const QString &valoare, QString &textEroare)
{
    // Parses and rewrites the number with a fixed count of decimals, then drops thousands
    // separators, so the control gets one plain form however the amount was typed.
    const auto numar = [](const QString &text, int zecimale) {
        const double v = utilityFM()->textInNumar(text);
        return faraSeparatorMii(CasaMarcat::scrieNumar(v, zecimale));
    };
    // Quantities carry three decimals and unit prices two; valoare is passed on exactly as
    // received.
    const QString cant = numar(cantitate, 3);
    const QString pretUnitar = numar(pret, 2);
    textEroare = textEroareGol();
    // Returns the raw status, 0 for success, and leaves the message to the caller, which knows the
    // receipt position.
    return samsungOCX->SellItem(denumire, tarif, grupaTva, cant, um, pretUnitar, valoare, textEroare);
}

bool TcmSamsungOCXFM::platesteBon(const QString &suma, int codModPlata)
{
    if (!conecteazaCasa(false)) {
        atentie(kNuEsteConectata);
        return false;
    }
    // Blank buffers passed to Pay alongside the error text; their contents are not read
    // afterwards.
    QString rest(21, QLatin1Char(' ')), deDat(21, QLatin1Char(' '));
    QString eroare = textEroareGol();
    // Only thousands separators are removed from the amount; unlike in vindeArticol, its decimals
    // are not rewritten.
    const int stare = samsungOCX->Pay(faraSeparatorMii(suma), QString(), codModPlata, 1, rest, deDat, eroare);
    if (stare != 0) {
        atentie(QStringLiteral("\r\nAtentie! A aparut o eroare la inchiderea bonului fiscal.!\r\n")
                + QStringLiteral("OpenPort = ") + QString::number(stare) + QStringLiteral(" - ") + QLatin1Char(' ')
                + eroare);
        return false;
    }
    return true;
}

bool TcmSamsungOCXFM::emiteBonFiscal(const BonFiscal &bon)
{
    if (!conecteazaCasa(false)) {
        atentie(kNuEsteConectata);
        return false;
    }
    // Starts a new trace, so salveazaLogBonFiscal cannot mix two receipts.
    textBonTrimis.clear();
    // The register is asked only while the flag is false; once the day is known to be open, later
    // receipts skip the query.
    if (!ziDeschisa && !verificaZiDeschisa(true))
        return false;
    bool partial = false;
    // When the three payments do not cover the total, the user must agree to a partial receipt;
    // any answer other than Yes stops before anything is sold.
    if (!CasaMarcat::verificaPlatileAcoperaTotalul(bon.total, bon.plati[0].suma, bon.plati[1].suma,
                                                   bon.plati[2].suma)) {
        if (intreaba(QStringLiteral("Atentionare"), textCasaMarcat::intrebarePlataPartiala, Icon::Warning,
                     platform::ui::Yes | platform::ui::No, platform::ui::No)
            != platform::ui::Yes)
            return false;
        partial = true;
    }
    // Called before the sale, so the trace also holds the item whose sale failed.
    const auto urmaArticol = [this](const QStringList &campuri) {
        textBonTrimis += QStringLiteral("/articol/") + campuri.join(QLatin1Char('/')) + QStringLiteral("/endarticol/");
    };
    const auto cod = [](int stare, const QString &eroare) -> QString {
        return QStringLiteral("Eroare OpenPort = ") + QString::number(stare) + QStringLiteral(" - ")
               + QLatin1Char(' ') + eroare;
    };
    QString eroare;
    if (partial) {
        // value(0) gives a default line when the receipt has none, where at(0) would be out of
        // range.
        const LinieBonFiscal prima = bon.linii.value(0);
        // Adds up what is actually paid, counting blank amounts as zero: payments of 30, blank and
        // 20 give one item priced 50.00.
        double suma = 0;
        for (const PlataBonFiscal &p : bon.plati)
            suma += p.suma.trimmed().isEmpty() ? 0.0 : utilityFM()->textInNumar(p.suma);
        const QString denumire = bon.textPeBon + QStringLiteral(" PLATA PARTIALA");
        // The single partial item takes its VAT group from the first line, whatever rates the
        // other lines have.
        const QString grupa = CasaMarcat::grupaTVACasaMarcat(6, prima.cotaTva);
        const QString pret = CasaMarcat::scrieNumar(suma, 2);
        urmaArticol({denumire, QString(), grupa, QStringLiteral("1"), prima.um, pret, QStringLiteral("0")});
        const int stare = vindeArticol(denumire, QString(), grupa, QStringLiteral("1"), prima.um, pret,
                                       QStringLiteral("0"), eroare);
        if (stare != 0) {
            atentie(QStringLiteral("Atentie! A aparut o eroare la emiterea bonului fiscal.!\r\n") + cod(stare, eroare));
            return false;
        }
    } else {
        for (int i = 0; i < bon.linii.size(); ++i) {
            const LinieBonFiscal &l = bon.linii.at(i);
            const QString grupa = CasaMarcat::grupaTVACasaMarcat(6, l.cotaTva);
            urmaArticol({l.denumire, QString(), grupa, l.cantitate, QString(), l.pretCuTva, QStringLiteral("0")});
            const int stare = vindeArticol(l.denumire, QString(), grupa, l.cantitate, QString(), l.pretCuTva,
                                           QStringLiteral("0"), eroare);
            // Positions are shown counting from one, as a reader of the receipt would count them.
            const QString pozitie = QString::number(i + 1);
            if (stare != 0) {
                atentie(QStringLiteral("Atentie! A aparut o eroare la emiterea bonului fiscal.!\r\n")
                        + QStringLiteral("Pozitia ") + pozitie + QStringLiteral(" din bonul fiscal\r\n")
                        + cod(stare, eroare));
                return false;
            }
            // Only a blank coefficient means no discount; a written one always leads to a
            // PriceDiscount call.
            if (l.coeficient.trimmed().isEmpty())
                continue;
            // The coefficient is a percentage of the line value and its sign is dropped: a value
            // of 50 with -10 gives a reduction of 5.00.
            const double reducere =
                std::fabs(utilityFM()->textInNumar(l.valoare) * utilityFM()->textInNumar(l.coeficient) / 100.0);
            const QString suma = CasaMarcat::scrieNumar(reducere, 2);
            textBonTrimis += QStringLiteral("/discount/") + l.denumire + QLatin1Char('/') + suma
                             + QStringLiteral("/enddiscount/");
            eroare = textEroareGol();
            // Sent right after the item's sale and before the next one, with the same name, so the
            // reduction follows its own line.
            const int s = samsungOCX->PriceDiscount(0, l.denumire, suma, eroare);
            if (s != 0) {
                atentie(QStringLiteral("Atentie! A aparut o eroare la acordare discount bonul fiscal.!\r\n")
                        + QStringLiteral("\r\nPozitia ") + pozitie + QStringLiteral("\r\nOpenPort = ")
                        + QString::number(s) + QStringLiteral(" - ") + QLatin1Char(' ') + eroare);
                return false;
            }
        }
    }
    // The note goes after all items and before the first payment.
    if (!bon.textPeBon.trimmed().isEmpty()) {
        eroare = textEroareGol();
        const int s = samsungOCX->NotePrint(bon.textPeBon, eroare);
        if (s != 0) {
            atentie(QStringLiteral("Atentie! A aparut o eroare la scriere mesaj pe bon.!\r\n")
                    + QStringLiteral("OpenPort = ") + QString::number(s) + QStringLiteral(" - ") + QLatin1Char(' ')
                    + eroare);
            return false;
        }
    }
    for (int k = 0; k < 3; ++k) {
        const PlataBonFiscal &p = bon.plati[size_t(k)];
        // Blank and plain "0" amounts are skipped, so unused payment slots cause no Pay call.
        const QString suma = p.suma.trimmed();
        if (suma.isEmpty() || suma == QLatin1String("0"))
            continue;
        // If a later payment fails, the method returns false although earlier ones have already
        // gone to the register.
        if (!platesteBon(p.suma, p.codModPlata))
            return false;
        // Unlike items, payments enter the trace only after they succeed. The slot number counts
        // from one.
        textBonTrimis += QStringLiteral("/plata/") + QString::number(k + 1) + QLatin1Char('/') + p.suma
                         + QLatin1Char('/') + QString::number(p.codModPlata) + QStringLiteral("/endplata/");
    }
    return true;
}

int TcmSamsungOCXFM::salveazaLogBonFiscal(const BonFiscal &bon)
{
    // Reads the trace left by the last emiteBonFiscal, so it has to run before another receipt
    // starts.
    return CasaMarcat::inregistreazaLogBonFiscal(6, bon, textBonTrimis, QStringLiteral("fisier OCX"));
}

// --- Single commands ---

namespace {

void raporteaza(const QString &prefix, int stare, const QString &eroare)
{
    // Silent on success; only a nonzero status brings up a message.
    if (stare != 0)
        atentie(prefix + QString::number(stare) + QLatin1Char(' ') + eroare);
}

} // namespace

void TcmSamsungOCXFM::emiteRaportX()
{
    QString eroare = textEroareGol();
    const int s = samsungOCX->XReport(QString(), eroare);
    raporteaza(QStringLiteral(" Status operatiune raport informativ (raport X) = "), s, eroare);
}

void TcmSamsungOCXFM::emiteRaportZ()
{
    QString eroare;
    const int s = samsungOCX->DayClose(eroare);
    raporteaza(QStringLiteral(" Status operatiune inchidere zilnica (raport Z) = "), s, eroare);
    // Reads the day state back from the register instead of assuming the close worked, so the
    // cached flag matches it and the next receipt checks again if the day is closed.
    ziDeschisa = verificaZiDeschisa(true);
}

void TcmSamsungOCXFM::deschideSertar()
{
    QString eroare = textEroareGol();
    const int s = samsungOCX->CassaOpen(eroare);
    raporteaza(QStringLiteral(" Cod operatiune CassaOpen () = "), s, eroare);
}

void TcmSamsungOCXFM::opresteMesajEroare()
{
    QString eroare = textEroareGol();
    const int s = samsungOCX->SendClear(eroare);
    raporteaza(QStringLiteral(" Status operatiune oprire mesaj eroare = "), s, eroare);
}

void TcmSamsungOCXFM::depuneNumerar(const QString &suma, const QString &nota, int codModPlata)
{
    conecteazaCasa(false);
    QString eroare = textEroareGol();
    const int s = samsungOCX->CashIn(suma, codModPlata, nota, eroare);
    raporteaza(QStringLiteral(" Status operatiune depunere numerar = "), s, eroare);
}

void TcmSamsungOCXFM::retrageNumerar(const QString &suma, const QString &nota, int codModPlata)
{
    conecteazaCasa(false);
    QString eroare = textEroareGol();
    const int s = samsungOCX->CashOut(suma, codModPlata, nota, eroare);
    raporteaza(QStringLiteral(" Status operatiune retragere numrar = "), s, eroare);
}
