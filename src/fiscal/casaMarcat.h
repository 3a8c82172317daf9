#pragma once

#include "fiscal/bonFiscal.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace platform {
class Query;
}
namespace platform::ui {
enum class Icon;
}

// The cash register set up on this computer: one row of cmnumarlogic.
struct SetariCasaMarcat
{
    int idModel = 0;
    QString fisierPrint;       // cmprintfile: the command file the driver writes
    QString fisierRaspuns;     // cmanswerfile: where the maker's program answers
    QString caleFisierComanda; // cmcalefisiercomanda: the maker's program
    QString numarLogic;        // cmnumarlogic
    QString seriaFiscala;      // cmseriafiscala
    QString com;               // cmcom: port number
    QString viteza;            // cmviteza
    QString modRezident;       // residentmode: "1" when a resident program takes the file
    QString tipDriver;         // tipdriver (driver version)
    QString timpRaspuns;       // timpraspuns: seconds
    int maxLungimeProdus = 0;
    int maxLungimeMesajPublicitar = 0;
    int tvaDepartament = 0;

    // The current row of a query over cmnumarlogic.
    static SetariCasaMarcat dinRand(const platform::Query &rand);
    // This computer's row (its local address, else "127.0.0.1"); an empty
    // model id when none is set up.
    static SetariCasaMarcat aCalculatorului();
};

// The contract every cash-register driver keeps. A driver lives for one
// operation: a receipt, a report or a one-off command file. It writes the
// command file in its model's syntax at the print-file path, has the maker's
// program print it (started with an argument list, never through a shell)
// or leaves it to the maker's resident program, looks at the answer, and logs
// a printed receipt in cmlogbonfiscal.
class CasaMarcat
{
public:
    explicit CasaMarcat(const SetariCasaMarcat &setari);
    virtual ~CasaMarcat();
    CasaMarcat(const CasaMarcat &) = delete;
    CasaMarcat &operator=(const CasaMarcat &) = delete;

    // The driver of a register model; nullptr for a model without one here.
    static std::unique_ptr<CasaMarcat> creeaza(const SetariCasaMarcat &setari);

    int idModel() const { return m_idModel; }

    // --- The role operations ---
    // True when the register printed the receipt (or the operator confirmed it).
    virtual bool emiteBonFiscal(const BonFiscal &bon) = 0;
    // Inserts the receipt-log row of a printed receipt; returns its id.
    // A database error is shown and thrown on to the caller.
    int salveazaLogBonFiscal(const BonFiscal &bon);
    // The receipt-log insert itself, for a register of any model with the
    // texts sent and answered.
    static int inregistreazaLogBonFiscal(int idModel, const BonFiscal &bon, const QString &textTrimis,
                                         const QString &textRaspuns);

    // Deletes a file at the path and creates it empty; 1, or -1 after a message.
    virtual int creeazaFisierComanda(const QString &cale);
    // Removes an old answer, creates the command file and writes the model's
    // header; -1 when the file could not be made.
    virtual int deschideFisierComanda();
    // Writes the current command line (the members below) in the model's syntax.
    virtual void scrieComanda(int handleFisier, int indexLinie) = 0;
    // Empties the current command line: code, texts, amounts, department and
    // groups, with the logical number "1".
    virtual void initializeazaLinieComanda();
    // Writes the model's closing lines and closes the file.
    virtual void inchideFisierComanda(int handleFisier);
    // Runs the maker's program (or waits for the resident one) and checks
    // the answer: true when taken as printed.
    virtual bool executaComanda();
    // 1 answer found, 0 printed on the operator's word, -1 not printed.
    virtual int verificaRaspuns();
    // The payment lines of a receipt under `cod`: one per payment with an
    // amount, its fields set by `completeaza`; with none, one bare line under
    // `codFaraPlata` (the register then takes the total in cash).
    void scriePlati(int handleFisier, const BonFiscal &bon, const QString &cod, const QString &codFaraPlata,
                    const std::function<void(const PlataBonFiscal &)> &completeaza);
    // Appends a text to the command file as it stands (no line end added).
    void scrieTextInFisier(const QString &text, int handleFisier);

    // --- The current command line ---
    QString codComanda;
    QString numarLogic;
    QString textComanda;
    QString pretComanda;
    QString cantitateComanda;
    QString departamentComanda;
    QString grupaComanda;
    QString grupaTvaComanda;
    QString umComanda;

    // --- Settings ---
    QString fisierPrint;
    QString fisierRaspuns;
    QString caleFisierComanda;
    QString portCom;
    QString vitezaCom;
    QString seriaFiscala;
    QString modRezident;
    int maxLungimeMesajPublicitar = 0;
    int maxLungimeProdus = 0;

    // The response-time box of the point-of-sale window: whole seconds the
    // resident mode waits. A driver that waits puts its default into a blank
    // box and makes the box visible; the caller reads both back.
    QString timpRaspuns;
    bool timpRaspunsVizibil = false;

    // Length of one "second" of the response time, and the longest wait for
    // a started maker's program: a program still running then is stopped and
    // the run counts as failed. Settable so tests can run quickly.
    static int milisecundePeSecunda;
    static int timpMaximProgramMs;

    // --- Shared helpers of the drivers ---
    // The register VAT group of a VAT rate on a model; "-1" when none.
    static QString grupaTVACasaMarcat(int idModel, const QString &cotaTva);
    // False when the amounts fall short of the total by a hundredth or more.
    static bool verificaPlatileAcoperaTotalul(const QString &total, const QString &suma1, const QString &suma2,
                                              const QString &suma3);
    // The whole text of a file; "nu exista fisierul " + path when there is none.
    static QString citesteFisierText(const QString &cale);
    // The company's receipt message (emitentmesaj of kind 'BF').
    static int citesteLungimeMesajBon();
    static QString citesteFragmentMesajBon(int pozitie, int caractere);
    // The text in the registers' 8-bit code page (Central European); the
    // comma-below letters become their cedilla forms, anything else outside
    // the code page "?".
    static QByteArray codifica(const QString &text);
    static QString decodifica(const QByteArray &octeti);
    // A number text of the user's format, read with the thousands separator
    // removed.
    static double numar(const QString &text);
    // A value in the user's number format with thousands grouping and `zecimale`
    // decimals.
    static QString scrieNumar(double valoare, int zecimale);
    // The fixed-point text of a value: digits with "." and exactly n decimals,
    // the surplus cut off, missing decimals filled with "0"; the separators
    // are those of the text.
    static QString taieZecimale(const QString &valoare, const QString &separatorMii, const QString &separatorZecimal,
                                int zecimale);

protected:
    // An OK-only message through the dialog service, a warning unless another
    // icon is named.
    static void avertizeaza(const QString &caption, const QString &text);
    static void avertizeaza(const QString &caption, const QString &text, platform::ui::Icon icon);
    // A Yes/No warning whose default is No; true when the operator says Yes.
    static bool intrebaDaNu(const QString &caption, const QString &text);

    // The partial-payment question; false when the operator refuses it.
    bool confirmaPlataPartiala(const BonFiscal &bon, bool &partial);
    // Starts a receipt: the partial-payment question, an empty command line
    // and the command file opened. The file's handle, or -1 when the operator
    // refused or the file could not be made.
    int incepeBon(const BonFiscal &bon, bool &partial);
    // Department and group "1" on the command line, and the lengths of the
    // settings where they are set, else these defaults.
    void valoriImplicite(const SetariCasaMarcat &setari, int lungimeProdus, int lungimeMesaj);
    // The message of a line without a register VAT group (1-based position).
    void mesajGrupaTvaLipsa(int pozitie);
    // A group is refused when it does not sort after "0" as text.
    static bool grupaTvaRefuzata(const QString &grupa) { return !(grupa > QStringLiteral("0")); }
    // The sum of the three amounts, as the user's number text with two decimals.
    static QString sumaPlatilor(const BonFiscal &bon);

    // Runs the maker's program with these arguments; `linieAfisata` is the
    // run line shown in the messages. Returns the exit status, or -1 when it
    // did not start or did not end in time.
    int ruleazaProgram(const QStringList &argumente, QString *linieAfisata);
    // The run line as a console would show it, for the messages.
    QString linieComandaAfisata(const QStringList &argumente) const;
    // True when the program exists; otherwise the missing-program message.
    bool verificaProgramul();
    // The settings values that go onto the run line as plain words must be
    // letters and digits, and paths must hold no double quote.
    bool verificaArgumentele(const QStringList &cuvinte, const QStringList &cai);

    // Waits the response time (default seconds when the box is blank).
    void asteaptaTimpRaspuns(int implicitSecunde);
    // Waits for the resident program to take the command file, asking the
    // operator while it is still there; a file it never took is deleted.
    // False when the operator gave up (the operation fails).
    bool asteaptaPreluareaRezidenta(int implicitSecunde, const QString &caption);

    // For the drivers whose program does not take over an answer file of the
    // resident mode: waits for the resident program to take the command file,
    // asking the operator while it is still there. 1 when taken, 0 when the
    // operator says it printed, -1 when he gives up; a file not taken is
    // deleted.
    int asteaptaPreluareaFisierului(int implicitSecunde);
    // The answer file exists, empty, before the maker's program starts.
    void creeazaFisierRaspunsGol();
    // The run of the programs that take the port, speed and register serial:
    // unless a resident program takes the file, the program and the settings
    // are checked, an empty answer file is left and the program is run with
    // these arguments (a failed run is told; the answer decides). Then the
    // answer check: true when taken as printed.
    bool executaProgramSerial(const QStringList &argumente);
    // [port speed] print file [register serial]: the serial settings go only
    // with a register serial set.
    QStringList argumenteSeriale() const;

    // The answer check shared by most models: 1, 0 or -1.
    int verificaFisierRaspuns(bool mesajSucces);

    // Texts logged for the receipt: the command file and the answer file.
    virtual QString textTrimisPentruLog() const;
    virtual QString textRaspunsPentruLog() const;

    // Message captions that differ between families.
    QString captionStergere = QStringLiteral("eroare");
    bool stergereCuAvertizare = false;

    int m_idModel = 0;
    bool m_fisierDeschis = false;
};

// Texts shared by the drivers' messages.
// A question to the operator through the dialog service: caption, text,
// icon, the buttons offered and the default one; the button answered.
int intreaba(const QString &caption, const QString &text, platform::ui::Icon icon, int butoane, int implicit);

namespace textCasaMarcat {
extern const QString intrebarePlataPartiala;
extern const QString intrebareFinalizare;
extern const QString raspunsGol;
QString raspunsLipsa(const QString &fisierRaspuns);
QString programLipsa(const QString &cale);
QString executieEronata(const QString &linie);
extern const QString bonCuErori;
extern const QString bonCorect;
QString intrebareConfirmareTiparire(); // the closing question on the printed receipt
// The questions on a sale line with a negative price or quantity (1-based
// position); `felPozitie` names what the line is printed as.
QString pretNegativ(int pozitie, const QString &pret);
QString cantitateNegativa(int pozitie, const QString &cantitate, const QString &felPozitie);
// The question on a negative value the register would add instead: `marime`
// is "pret" or "cantitate".
QString valoareNegativaAdunata(int pozitie, const QString &marime, const QString &valoare);
// The question when the resident program has not taken the file.
QString tranzactieNefinalizata();
} // namespace textCasaMarcat
