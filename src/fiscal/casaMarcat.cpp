/*
 * Turns a settings row into the driver for its register model and gives the drivers the common
 * steps of a receipt: checking, writing, sending and logging. incepeBon settles a partial payment
 * and creates the command file, to which text is then appended piece by piece. Sending either runs
 * the maker's program or waits for a resident one to take the file away. The answer file then
 * decides whether the receipt counts as printed, and the user decides when it is empty. These
 * steps share the command fields and the paths fisierPrint and fisierRaspuns, which the log reads
 * again, so it must be written while those files still exist.
 */
#include "fiscal/casaMarcat.h"

#include "app/principal.h"
#include "common/utility.h"
#include "common/utilityText.h"
#include "fiscal/activaModelNou.h"
#include "fiscal/activaROYAL.h"
#include "fiscal/cmAclas.h"
#include "fiscal/cmDaisy.h"
#include "fiscal/cmEltrade.h"
#include "fiscal/cmEuro.h"
#include "fiscal/cmEuro50Mini.h"
#include "fiscal/cmFiscalnet.h"
#include "fiscal/cmOptimus.h"
#include "fiscal/cmPartner.h"
#include "fiscal/datecsMP55.h"
#include "fiscal/datecsModelNou.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/sys/host.h"
#include "platform/ui/dialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <cmath>

using platform::ui::DialogRequest;
using platform::ui::Icon;

// Length of one "second" in asteaptaTimpRaspuns. It is static and not constant, so changing it
// alters the waits of every driver at once.
int CasaMarcat::milisecundePeSecunda = 1000;
// Limit handed to runAndWait for the maker's program: 300000 ms is 5 minutes.
int CasaMarcat::timpMaximProgramMs = 300000;

namespace textCasaMarcat {
const QString intrebarePlataPartiala = QStringLiteral("ATENTIE !\r\nDocumentul este achitat partial?\r\n\r\nYES - "
                                                      "pe bon nu vor fi scrise produsele\r\n      va fi "
                                                      "scris doar 'PLATA PARTIALA' si suma achitata!\r\nNO - nu "
                                                      "se va emite bonul fiscal");
// Both waiting methods depend on the meanings given here: YES ends the waiting, NO waits another
// round, CANCEL deletes the command file and gives up. Change the text and the handling together.
const QString intrebareFinalizare = QStringLiteral("Bonul fiscal s-a finalizat de tiparit ?\r\nApasati YES "
                                                   "numai dupa tiparirea completa a bonului "
                                                   "fiscal.\r\nCANCEL = renuntare la emiterea bonului "
                                                   "fiscal\r\nNO = se asteapta finalizarea tipariri bonului "
                                                   "fiscal");
// raspunsGol calls this while it is itself being initialised at program start. As a function it is
// usable at that moment wherever it stands, which a constant defined further down would not be.
QString intrebareConfirmareTiparire()
{
    return QStringLiteral("\r\nBONUL FISCAL A FOST TIPARIT CORECT LA CASA "
                          "DEMARCAT ?\r\nDACA BONUL A FOST TIPARIT "
                          "CORECT APASATI YES altfel apasati NO.");
}
const QString raspunsGol = QStringLiteral("Atentie! Nu s-a generat raspunsul de la casa de marcat!")
                           + QStringLiteral("\r\nVerificati daca bonul fiscal a fost tiparit!") + QStringLiteral("\r\n")
                           + QStringLiteral("\r\n") + QStringLiteral("\r\nSunt urmatoarele posibilitati")
                           + QStringLiteral("\r\n  1 - bonul a fost tiparit : verificati setarile din "
                                            "program sau de comunicatie!")
                           + QStringLiteral("\r\n  2 - bonul NU fost tiparit : verificati casa de "
                                            "marcat daca este deschisa, conectarea sau "
                                            "setarile de comunicatie!")
                           + QStringLiteral("\r\n  3 - daca nu identificati problema (sau daca aceasta "
                                            "eroare persista) contactati suportul "
                                            "tehnic!")
                           + QStringLiteral("\r\n") + QStringLiteral("\r\n") + intrebareConfirmareTiparire();
QString raspunsLipsa(const QString &fisierRaspuns)
{
    return QStringLiteral("Atentie! Fisierul de raspuns de la casa de marcat nu "
                          "a putut fi generat!")
           + QStringLiteral("\r\nVerificati daca exista sau drepturile pe care le "
                            "aveti in directorul ")
           + fisierRaspuns
           + QStringLiteral("\r\nContactati suportul tehnic daca este "
                            "cazul!\r\n\r\nCalea o puteti seta in meniul Casa "
                            "de marcat->Setari->Asociere : Setari casa de marcat "
                            "<-> Calculator");
}
QString programLipsa(const QString &cale)
{
    return QStringLiteral("Verificati calea fisierului de comanda pentru Casa de "
                          "Marcat!\r\nAcest fisier nu este in "
                          "locatia specificata\r\n")
           + cale + QStringLiteral("\r\n\r\nBonul fiscal NU a fost trimis spre tiparire!");
}
QString executieEronata(const QString &linie)
{
    return QStringLiteral("Executia comenzii de tiparire a bonului fiscal eronata!\r\n")
           + QStringLiteral("Comanda executata este\r\n") + linie;
}
const QString bonCuErori = QStringLiteral("Bonul fiscal a fost generat cu erori!");
const QString bonCorect = QStringLiteral("Bon fiscal generat corect!");
QString pretNegativ(int pozitie, const QString &pret)
{
    return QStringLiteral("ATENTIE!\r\nLinia") + QString::number(pozitie)
           + QStringLiteral(" are valoare negativa la pret ") + pret
           + QStringLiteral("\r\nAceasta pozitie este corecta? Reprezinta STORNO sau Corectie ?\r\n\r\n")
           + QStringLiteral("Continuati generarea bonului fiscal ?");
}
QString cantitateNegativa(int pozitie, const QString &cantitate, const QString &felPozitie)
{
    return QStringLiteral("ATENTIE!\r\nLinia ") + QString::number(pozitie)
           + QStringLiteral(" are valoare negativa la cantitate ") + cantitate
           + QStringLiteral("\r\nAceasta pozitie trebuie corectata. Bonul fiscal o va tipari cu valoare "
                            "pozitiva(aduna in loc sa scada)!\r\n\r\nDaca doriti sa efectuati un reglaj la "
                            "incasarile prin casa de marcat sau o corectie preluati minus la cantitate si plus "
                            "la pret.")
           + QStringLiteral("Continuati generarea bonului fiscal cu aceasta pozitie ?\r\nYES - se va genera "
                            "bonul fiscal cu pozitia ")
           + felPozitie + QStringLiteral(" cu minus\r\nNO - Bonul SE VA TIPARI FARA POZITIA CU MINUS !");
}
QString valoareNegativaAdunata(int pozitie, const QString &marime, const QString &valoare)
{
    return QStringLiteral("ATENTIE!\r\nLinia") + QString::number(pozitie) + QStringLiteral(" are valoare negativa la ")
           + marime + QLatin1Char(' ') + valoare
           + QStringLiteral("\r\nAceasta pozitie trebuie corectata. Bonul fiscal o va tipari cu valoare "
                            "pozitiva(aduna in loc sa scada)!\r\n\r\n")
           + QStringLiteral("Continuati generarea bonului fiscal cu aceasta pozitie eronata?");
}
QString tranzactieNefinalizata()
{
    return QStringLiteral("Atentie! Tranzactia la casa de marcat nu s-a finalizat!")
           + QStringLiteral("\r\nAsteptati sa se finalizeze?");
}
} // namespace textCasaMarcat

// Shows one dialog and returns the button pressed. butoane combines platform::ui button flags with
// "|", implicit is the one preselected. The questions asked in these methods preselect No, so
// confirming a dialog without reading it does not approve a receipt.
int intreaba(const QString &caption, const QString &text, platform::ui::Icon icon, int butoane, int implicit)
{
    platform::ui::DialogRequest r;
    r.caption = caption;
    r.text = text;
    r.icon = icon;
    r.buttons = butoane;
    r.defaultButton = implicit;
    return platform::ui::ask(r);
}

void CasaMarcat::avertizeaza(const QString &caption, const QString &text)
{
    avertizeaza(caption, text, Icon::Warning);
}

void CasaMarcat::avertizeaza(const QString &caption, const QString &text, Icon icon)
{
    intreaba(caption, text, icon, platform::ui::Ok, platform::ui::Ok);
}

// Only an explicit Yes gives true; whatever else the dialog returns counts as a refusal.
bool CasaMarcat::intrebaDaNu(const QString &caption, const QString &text)
{
    return intreaba(caption, text, Icon::Warning, platform::ui::Yes | platform::ui::No, platform::ui::No)
           == platform::ui::Yes;
}

namespace {

QString textColoana(const platform::Query &q, const char *coloana)
{
    const QString c = QString::fromLatin1(coloana);
    return q.hasField(c) ? q.field(c).asString() : QString();
}

} // namespace

// A column absent from the query gives a blank text or 0 instead of an error, so the row may come
// from queries with different column lists. The zeros have a meaning later: an idModel of 0 makes
// creeaza return null, and a width of 0 makes valoriImplicite use the driver's own default.
SetariCasaMarcat SetariCasaMarcat::dinRand(const platform::Query &q)
{
    SetariCasaMarcat s;
    s.idModel = q.hasField(QStringLiteral("idcmmodel")) ? q.field(QStringLiteral("idcmmodel")).asInteger() : 0;
    s.fisierPrint = textColoana(q, "cmprintfile");
    s.fisierRaspuns = textColoana(q, "cmanswerfile");
    s.caleFisierComanda = textColoana(q, "cmcalefisiercomanda");
    s.numarLogic = textColoana(q, "cmnumarlogic");
    s.seriaFiscala = textColoana(q, "cmseriafiscala");
    s.com = textColoana(q, "cmcom");
    s.viteza = textColoana(q, "cmviteza");
    s.modRezident = textColoana(q, "residentmode");
    s.tipDriver = textColoana(q, "tipdriver");
    s.timpRaspuns = textColoana(q, "timpraspuns");
    const auto intreg = [&](const char *c) {
        const QString n = QString::fromLatin1(c);
        return q.hasField(n) ? q.field(n).asInteger() : 0;
    };
    s.maxLungimeProdus = intreg("maxlungimeprodus");
    s.maxLungimeMesajPublicitar = intreg("maxlungimemesajpublicitar");
    s.tvaDepartament = intreg("tvadepartament");
    return s;
}

SetariCasaMarcat SetariCasaMarcat::aCalculatorului()
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT * FROM cmnumarlogic WHERE (ip = :pip OR ip = '127.0.0.1') "
                            "ORDER BY (ip = '127.0.0.1'), idcmnumarlogic LIMIT 1"));
    q.setParam(QStringLiteral("pip"), utilityFM()->citesteAdresaIpLocala());
    q.open();
    return q.isEmpty() ? SetariCasaMarcat() : dinRand(q);
}

CasaMarcat::CasaMarcat(const SetariCasaMarcat &s)
    : fisierPrint(s.fisierPrint)
    , fisierRaspuns(s.fisierRaspuns)
    , caleFisierComanda(s.caleFisierComanda)
    , portCom(s.com)
    , vitezaCom(s.viteza)
    , seriaFiscala(s.seriaFiscala)
    , modRezident(s.modRezident)
    , timpRaspuns(s.timpRaspuns)
    , m_idModel(s.idModel)
{
    numarLogic = s.numarLogic;
}

CasaMarcat::~CasaMarcat() = default;

// Chooses the driver class by the model id; the caller owns the result. Ids without a case, such
// as 6 or 0, give null, so the result must be tested before use.
std::unique_ptr<CasaMarcat> CasaMarcat::creeaza(const SetariCasaMarcat &setari)
{
    switch (setari.idModel) {
    case 1:
        return std::make_unique<DatecsMP55>(setari);
    case 2:
        return std::make_unique<ActivaROYAL>(setari);
    case 3:
        return std::make_unique<CMOptimus>(setari);
    case 4:
        return std::make_unique<CMEltrade>(setari);
    case 5:
        return std::make_unique<CMPartner>(setari);
    case 7: {
        // Kept as CMAclas until versiuneDriver is filled in, because the field is set through the
        // concrete type before the pointer is returned as a CasaMarcat.
        auto casa = std::make_unique<CMAclas>(setari);
        casa->versiuneDriver = setari.tipDriver.trimmed();
        return casa;
    }
    case 8:
        return std::make_unique<CMEURO50MINI>(setari);
    case 9:
        return std::make_unique<CMEuro>(setari);
    case 10:
        return std::make_unique<CMDaisy>(setari);
    case 11:
        return std::make_unique<DatecsModelNou>(setari);
    case 12:
        return std::make_unique<CMFiscalnet>(setari);
    case 21:
        return std::make_unique<ActivaModelNou>(setari);
    default:
        return nullptr;
    }
}

// --- Numbers and texts ---

double CasaMarcat::numar(const QString &text)
{
    return utilityFM()->textInNumar(text);
}

QString CasaMarcat::scrieNumar(double valoare, int zecimale)
{
    return TutilityFM::formateazaValoare(valoare, zecimale);
}

// Rewrites a number typed in the user's format with "." as decimal mark and exactly zecimale
// decimals. It works on the text alone, so digits are cut off, not rounded: "1.234,567" with "."
// and "," and 2 decimals becomes "1234,567", then "1234.567", then "1234.56". A whole "12" becomes
// "12.00".
QString CasaMarcat::taieZecimale(const QString &valoare, const QString &separatorMii, const QString &separatorZecimal,
                                 int zecimale)
{
    // The thousands separator has to go first. If the decimal separator were replaced by "."
    // before that, a thousands separator of "." would remove the new decimal mark as well.
    QString t = valoare;
    if (!separatorMii.isEmpty())
        t.remove(separatorMii);
    if (!separatorZecimal.isEmpty())
        t.replace(separatorZecimal, QStringLiteral("."));
    const int punct = t.indexOf(QLatin1Char('.'));
    if (punct >= 0) {
        while (t.size() - punct - 1 < zecimale)
            t += QLatin1Char('0');
        // Keeps the point and the wanted decimals. With zecimale 0 the text still ends in the
        // point, which the chop below removes: "12.7" becomes "12." and then "12".
        t.truncate(punct + 1 + zecimale);
        if (zecimale == 0)
            t.chop(1);
    } else if (zecimale > 0) {
        t += QLatin1Char('.') + QString(zecimale, QLatin1Char('0'));
    }
    return t;
}

QByteArray CasaMarcat::codifica(const QString &text)
{
    return utilityText::codificaCp1250(text);
}

QString CasaMarcat::decodifica(const QByteArray &octeti)
{
    return utilityText::decodificaCp1250(octeti);
}

// Looks up the register's VAT group for a rate, separately for each model. "-1" means no usable
// group, whether the rate is not a number or no association exists in the tables; callers must
// test for it before writing the line. With several associations the one with the lowest
// idcmgrupatva is used.
QString CasaMarcat::grupaTVACasaMarcat(int idModel, const QString &cotaTva)
{
    double cota = 0;
    try {
        cota = utilityFM()->textInNumarFaraSeparator(cotaTva, QStringLiteral("."));
    } catch (const std::invalid_argument &) {
        return QStringLiteral("-1");
    }
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT grupatva FROM cmgrupatva WHERE idcotatva IN "
                            "(SELECT idcotatva FROM cotatva "
                            "WHERE cotatva = :pcotatva) AND idcmmodel = "
                            ":pidcmmodel ORDER BY idcmgrupatva"));
    q.setParam(QStringLiteral("pcotatva"), cota);
    q.setParam(QStringLiteral("pidcmmodel"), idModel);
    q.open();
    return q.isEmpty() ? QStringLiteral("-1") : q.field(QStringLiteral("grupatva")).asString();
}

// True when the three payments reach the total; paying more is accepted too. A blank amount counts
// as 0.
bool CasaMarcat::verificaPlatileAcoperaTotalul(const QString &total, const QString &suma1, const QString &suma2,
                                               const QString &suma3)
{
    const auto valoare = [](const QString &t) {
        return std::round(utilityFM()->textInNumar(t.trimmed().isEmpty() ? QStringLiteral("0") : t) * 100.0) / 100.0;
    };
    // Each amount is already rounded to two decimals, but their difference can still carry a tiny
    // binary error, so it is compared as whole hundredths. A total of 10.00 paid with 5.00 and
    // 4.99 leaves 0.01, that is 1, and the result is false; an error like 0.0000001 rounds to 0
    // and passes.
    const double rest = valoare(total) - (valoare(suma1) + valoare(suma2) + valoare(suma3));
    return std::llround(rest * 100.0) <= 0;
}

// Never fails towards the caller: a blank path, an absent file or one that cannot be opened gives
// a Romanian message containing the path. The log methods pass that message on, so it may be
// stored in place of the file's content.
QString CasaMarcat::citesteFisierText(const QString &cale)
{
    QFile f(cale);
    if (cale.trimmed().isEmpty() || !f.exists() || !f.open(QIODevice::ReadOnly))
        return QStringLiteral("nu exista fisierul ") + cale;
    return decodifica(f.readAll());
}

// Length in characters as the database counts it, 0 when there is no message for the receipt.
// Together with citesteFragmentMesajBon it lets a long message be read in pieces.
int CasaMarcat::citesteLungimeMesajBon()
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT emitentmesaj, length(emitentmesaj) AS "
                            "lungimesir FROM emitentmesaj WHERE tipdoc "
                            "= :ptipdoc"));
    q.setParam(QStringLiteral("ptipdoc"), QStringLiteral("BF"));
    q.open();
    return q.isEmpty() ? 0 : q.field(QStringLiteral("lungimesir")).asInteger();
}

// pozitie counts from 1, as substr does in SQL. A message of 50 characters read 22 at a time
// therefore needs positions 1, 23 and 45, the last piece having 6 characters.
QString CasaMarcat::citesteFragmentMesajBon(int pozitie, int caractere)
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT substr(emitentmesaj, :poz, "
                            ":pcaracterePeLinieBon) AS emitentmesaj FROM "
                            "emitentmesaj WHERE tipdoc = :ptipdoc"));
    q.setParam(QStringLiteral("poz"), pozitie);
    q.setParam(QStringLiteral("pcaracterePeLinieBon"), caractere);
    q.setParam(QStringLiteral("ptipdoc"), QStringLiteral("BF"));
    q.open();
    return q.isEmpty() ? QString() : q.field(QStringLiteral("emitentmesaj")).asString();
}

QString CasaMarcat::sumaPlatilor(const BonFiscal &bon)
{
    double suma = 0;
    for (const PlataBonFiscal &p : bon.plati)
        suma += numar(p.suma);
    return scrieNumar(suma, 2);
}

// Clears what the previous command left, so that no price or group slips into the next one.
// numarLogic is the exception: it returns to "1" and not to blank.
void CasaMarcat::initializeazaLinieComanda()
{
    codComanda.clear();
    numarLogic = QStringLiteral("1");
    textComanda.clear();
    pretComanda.clear();
    cantitateComanda.clear();
    departamentComanda.clear();
    grupaComanda.clear();
    grupaTvaComanda.clear();
}

// --- Files ---

int CasaMarcat::creeazaFisierComanda(const QString &cale)
{
    // Cleared before anything can fail, so that after a failed creation scrieTextInFisier writes
    // nothing, even if the previous receipt was never closed.
    m_fisierDeschis = false;
    // An old file that cannot be deleted stops the receipt here, before new commands are written.
    // stergereCuAvertizare changes only the icon of the message; the result is -1 either way.
    if (QFile::exists(cale) && !QFile::remove(cale)) {
        const QString text = QStringLiteral("Eroare initializare bon fiscal!\r\n") + cale
                             + QStringLiteral(" exista dar nu a putut fi sters.\r\nVerificati daca "
                                              "aveti drepturile "
                                              "corespunzatoare asupra fisierului sau daca nu este "
                                              "deschis/utilizat de "
                                              "alta aplicatie.");
        if (stergereCuAvertizare)
            avertizeaza(captionStergere, text, Icon::Warning);
        else
            avertizeaza(captionStergere, text, Icon::None);
        return -1;
    }
    QFile f(cale);
    if (cale.trimmed().isEmpty() || !f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        avertizeaza(QStringLiteral("eroare"),
                    QStringLiteral("Eroare generare bon fiscal!\r\nFisierul pentru generarea bonului "
                                   "nu a putut fi "
                                   "creat!\r\nVerificati daca aveti drepturi de creare fisiere in ")
                        + cale,
                    Icon::None);
        return -1;
    }
    m_fisierDeschis = true;
    return 1;
}

// The answer to the previous receipt is deleted before the new command file is created. Left in
// place, verificaFisierRaspuns would find it non-empty and take it as the answer to this receipt.
int CasaMarcat::deschideFisierComanda()
{
    if (!fisierRaspuns.isEmpty() && QFile::exists(fisierRaspuns))
        QFile::remove(fisierRaspuns);
    return creeazaFisierComanda(fisierPrint);
}

void CasaMarcat::inchideFisierComanda(int)
{
    m_fisierDeschis = false;
}

// Opens and closes the file for each piece of text, so the handle serves only as a check: a
// negative one, or a file not marked open, makes the call do nothing. The text is converted to
// code page 1250 on the way.
void CasaMarcat::scrieTextInFisier(const QString &text, int handleFisier)
{
    if (handleFisier < 0 || !m_fisierDeschis)
        return;
    // Append is essential, since opening with WriteOnly alone would empty the file and leave just
    // the last piece written.
    QFile f(fisierPrint);
    if (f.open(QIODevice::WriteOnly | QIODevice::Append))
        f.write(codifica(text));
}

// --- Running the maker's program ---

bool CasaMarcat::verificaProgramul()
{
    if (!caleFisierComanda.isEmpty() && QFileInfo(caleFisierComanda).isFile())
        return true;
    avertizeaza(QStringLiteral("Eroare"), textCasaMarcat::programLipsa(caleFisierComanda));
    return false;
}

// Checks the settings that end up as program arguments. cuvinte may hold only ASCII letters and
// digits, and an empty one passes because it means the setting is not filled in; cai may hold
// anything except a double quote. The first unsuitable value is shown to the user and ends the
// check.
bool CasaMarcat::verificaArgumentele(const QStringList &cuvinte, const QStringList &cai)
{
    static const QRegularExpression cuvant(QStringLiteral("^[A-Za-z0-9]*$"));
    for (const QString &c : cuvinte)
        if (!cuvant.match(c).hasMatch()) {
            avertizeaza(QStringLiteral("Eroare"), QStringLiteral("Setarea casei de marcat \"") + c
                                                      + QStringLiteral("\" poate contine doar litere si "
                                                                       "cifre.\r\n\r\nBonul fiscal NU a fost trimis "
                                                                       "spre tiparire!"));
            return false;
        }
    for (const QString &c : cai)
        if (c.contains(QLatin1Char('"'))) {
            avertizeaza(QStringLiteral("Eroare"), QStringLiteral("Calea \"") + c
                                                      + QStringLiteral("\" din setarile casei de marcat contine "
                                                                       "ghilimele.\r\n\r\nBonul fiscal NU a "
                                                                       "fost trimis spre tiparire!"));
            return false;
        }
    return true;
}

// Builds the command line for messages only; the program itself receives the separate arguments.
// An argument with a space or a slash of either kind is quoted, so a file path appears in quotes
// while a plain word such as COM1 does not.
QString CasaMarcat::linieComandaAfisata(const QStringList &argumente) const
{
    QStringList parti;
    parti << QLatin1Char('"') + caleFisierComanda + QLatin1Char('"');
    for (const QString &a : argumente)
        parti << (a.contains(QLatin1Char(' ')) || a.contains(QLatin1Char('\\')) || a.contains(QLatin1Char('/'))
                      ? QLatin1Char('"') + a + QLatin1Char('"')
                      : a);
    return parti.join(QLatin1Char(' '));
}

// Runs the program in its own folder and waits for it. The result is its exit code, or -1 when it
// did not start or the run reported an error text. linieAfisata is filled before the start, so the
// caller can show the command even when nothing ran.
int CasaMarcat::ruleazaProgram(const QStringList &argumente, QString *linieAfisata)
{
    if (linieAfisata)
        *linieAfisata = linieComandaAfisata(argumente);
    const platform::host::ProcessResult r = platform::host::runAndWait(
        caleFisierComanda, argumente, QFileInfo(caleFisierComanda).absolutePath(), {}, timpMaximProgramMs);
    if (!r.started || !r.errorText.isEmpty())
        return -1;
    return r.exitCode;
}

// Blocks the calling thread for timpRaspuns seconds. A blank setting is replaced by the default
// and keeps that value from then on; a text such as "abc" or "-5" also waits the default but stays
// as it is. "0" is accepted and means no wait.
void CasaMarcat::asteaptaTimpRaspuns(int implicitSecunde)
{
    int secunde = implicitSecunde;
    if (timpRaspuns.trimmed().isEmpty()) {
        timpRaspuns = QString::number(implicitSecunde);
    } else {
        bool ok = false;
        const int n = timpRaspuns.trimmed().toInt(&ok);
        // A time that is not a whole number of seconds waits the default.
        secunde = ok && n >= 0 ? n : implicitSecunde;
    }
    QThread::msleep(static_cast<unsigned long>(secunde) * static_cast<unsigned long>(milisecundePeSecunda));
    timpRaspunsVizibil = true;
}

// For a resident program that deletes the command file once it has taken it, so the file's
// disappearance is the sign of success. While the file remains, the user is asked after each wait.
// False means the receipt was given up or not confirmed as printed.
bool CasaMarcat::asteaptaPreluareaRezidenta(int implicitSecunde, const QString &caption)
{
    asteaptaTimpRaspuns(implicitSecunde);
    while (QFile::exists(fisierPrint)) {
        const int r = intreaba(caption, textCasaMarcat::intrebareFinalizare, Icon::Question,
                               platform::ui::Yes | platform::ui::No | platform::ui::Cancel, platform::ui::No);
        if (r == platform::ui::Cancel) {
            QFile::remove(fisierPrint);
            return false;
        }
        if (r == platform::ui::Yes)
            break;
        asteaptaTimpRaspuns(implicitSecunde);
    }
    // Reached with the file still present when the user answered YES although the program had not
    // taken it. The claim is therefore checked by a second question, and only a Yes there lets the
    // receipt count as printed.
    if (QFile::exists(fisierPrint)) {
        const bool da = intrebaDaNu(QStringLiteral("Atentionare"), textCasaMarcat::tranzactieNefinalizata()
                                                                       + QStringLiteral("\r\n\r\n")
                                                                       + textCasaMarcat::intrebareConfirmareTiparire());
        // The file the resident program did not take is not left for it to
        // print later.
        QFile::remove(fisierPrint);
        if (!da)
            return false;
    }
    return true;
}

// Also waits for the file to disappear, but reports how the wait ended: 1 when the program took
// the file, 0 when the user declared the printing finished, -1 when the user gave up. In the last
// two cases the file is deleted here. NO repeats the wait without limit.
int CasaMarcat::asteaptaPreluareaFisierului(int implicitSecunde)
{
    for (;;) {
        asteaptaTimpRaspuns(implicitSecunde);
        if (!QFile::exists(fisierPrint))
            return 1;
        const int r = intreaba(QStringLiteral("Eroare"), textCasaMarcat::intrebareFinalizare, Icon::Question,
                               platform::ui::Yes | platform::ui::No | platform::ui::Cancel, platform::ui::No);
        if (r == platform::ui::Yes) {
            QFile::remove(fisierPrint);
            return 0;
        }
        if (r == platform::ui::Cancel) {
            QFile::remove(fisierPrint);
            return -1;
        }
    }
}

// Puts an empty answer file in place before the program runs. Afterwards an empty file means the
// register gave no answer, while an absent one points to a wrong path or missing rights, and
// verificaFisierRaspuns shows a different message for each.
void CasaMarcat::creeazaFisierRaspunsGol()
{
    if (!fisierRaspuns.isEmpty() && !QFile::exists(fisierRaspuns)) {
        QFile f(fisierRaspuns);
        f.open(QIODevice::WriteOnly);
    }
}

// Returns 1 for an answer with content, 0 when the answer is empty but the user confirms the
// printing, and -1 otherwise. Only the size is looked at, so any content counts as success here. A
// file that exists but cannot be opened is treated like an empty one.
int CasaMarcat::verificaFisierRaspuns(bool mesajSucces)
{
    QFile f(fisierRaspuns);
    if (f.exists()) {
        if (f.open(QIODevice::ReadOnly) && f.size() > 0) {
            if (mesajSucces)
                avertizeaza(QStringLiteral("SUCCES"), textCasaMarcat::bonCorect, Icon::Information);
            return 1;
        }
        const int r = intreaba(QStringLiteral("Atentionare"), textCasaMarcat::raspunsGol, Icon::Warning,
                               platform::ui::Yes | platform::ui::No, platform::ui::No);
        return r == platform::ui::Yes ? 0 : -1;
    }
    avertizeaza(QStringLiteral("Atentionare"), textCasaMarcat::raspunsLipsa(fisierRaspuns));
    return -1;
}

int CasaMarcat::verificaRaspuns()
{
    return verificaFisierRaspuns(false);
}

// Only -1 is a failure; 0, the user's own confirmation, passes like a real answer. verificaRaspuns
// is virtual, so a driver that reads its answers differently changes the outcome without replacing
// this method.
bool CasaMarcat::executaComanda()
{
    const int r = verificaRaspuns();
    if (r == -1) {
        avertizeaza(QStringLiteral("Eroare"), textCasaMarcat::bonCuErori);
        return false;
    }
    return true;
}

bool CasaMarcat::executaProgramSerial(const QStringList &argumente)
{
    // With modRezident "1" the resident program handles the file by itself, so nothing is started
    // and only the answer is checked.
    if (modRezident != QLatin1String("1")) {
        if (!verificaProgramul())
            return false;
        if (!verificaArgumentele({portCom, vitezaCom, seriaFiscala}, {fisierPrint, fisierRaspuns}))
            return false;
        creeazaFisierRaspunsGol();
        QString linie;
        // A non-zero exit code is reported but does not end the method. The answer file has the
        // last word, because the receipt may have been printed all the same.
        if (ruleazaProgram(argumente, &linie) != 0)
            avertizeaza(QStringLiteral("Eroare"), textCasaMarcat::executieEronata(linie));
    }
    // The qualified name calls the base version directly. A driver can thus call this method from
    // its own executaComanda without ending up in endless recursion.
    return CasaMarcat::executaComanda();
}

// The argument order is fixed: port, speed, command file, fiscal serial. Without a fiscal serial
// the port and speed are left out as well and only the command file is passed.
QStringList CasaMarcat::argumenteSeriale() const
{
    QStringList a;
    if (!seriaFiscala.isEmpty())
        a << portCom << vitezaCom;
    a << fisierPrint;
    if (!seriaFiscala.isEmpty())
        a << seriaFiscala;
    return a;
}

// --- Receipt checks ---

bool CasaMarcat::confirmaPlataPartiala(const BonFiscal &bon, bool &partial)
{
    partial = false;
    if (verificaPlatileAcoperaTotalul(bon.total, bon.plati[0].suma, bon.plati[1].suma, bon.plati[2].suma))
        return true;
    const int r = intreaba(QStringLiteral("Atentionare"), textCasaMarcat::intrebarePlataPartiala, Icon::Warning,
                           platform::ui::Yes | platform::ui::No, platform::ui::No);
    if (r != platform::ui::Yes)
        return false;
    partial = true;
    return true;
}

// The question about payment comes first, so a refusal returns -1 while the command and answer
// files are still untouched. Otherwise the result is that of deschideFisierComanda, which may also
// be -1; a negative value always means the receipt must not continue.
int CasaMarcat::incepeBon(const BonFiscal &bon, bool &partial)
{
    if (!confirmaPlataPartiala(bon, partial))
        return -1;
    initializeazaLinieComanda();
    return deschideFisierComanda();
}

void CasaMarcat::valoriImplicite(const SetariCasaMarcat &setari, int lungimeProdus, int lungimeMesaj)
{
    departamentComanda = QStringLiteral("1");
    grupaComanda = QStringLiteral("1");
    // A width from the settings wins only when it is positive; 0, which also stands for a missing
    // column, selects the driver's own value.
    maxLungimeProdus = setari.maxLungimeProdus > 0 ? setari.maxLungimeProdus : lungimeProdus;
    maxLungimeMesajPublicitar = setari.maxLungimeMesajPublicitar > 0 ? setari.maxLungimeMesajPublicitar : lungimeMesaj;
}

void CasaMarcat::mesajGrupaTvaLipsa(int pozitie)
{
    avertizeaza(QStringLiteral("Atentionare"), QStringLiteral("ATENTIE!\r\n") + QStringLiteral("La pozitia ")
                                                   + QString::number(pozitie)
                                                   + QStringLiteral(" din bonul fiscal cota de tva nu este corecta sau "
                                                                    "nu exista asocierea "
                                                                    "corespunzatoare!\r\nBonul nu poate fi listat!"));
}

// --- Receipt log ---

QString CasaMarcat::textTrimisPentruLog() const
{
    return citesteFisierText(fisierPrint);
}

QString CasaMarcat::textRaspunsPentruLog() const
{
    return citesteFisierText(fisierRaspuns);
}

int CasaMarcat::salveazaLogBonFiscal(const BonFiscal &bon)
{
    return inregistreazaLogBonFiscal(m_idModel, bon, textTrimisPentruLog(), textRaspunsPentruLog());
}

// Stores one receipt with what was sent and answered, and returns the id of the new row. Database
// errors and unreadable amounts are shown to the user and then thrown again, so the caller must
// still handle the exception.
int CasaMarcat::inregistreazaLogBonFiscal(int idModel, const BonFiscal &bon, const QString &textTrimis,
                                          const QString &textRaspuns)
{
    TprincipalFM *p = principalFM();
    platform::Query q(p->facturareDB);
    q.setSql(QStringLiteral("INSERT INTO cmlogbonfiscal (idcmlogbonfiscal, idcmmodel, "
                            "bonfiscaltrimis, momenttrimitere, ip, ipname, "
                            "username, setari, obs, idcmmodplatabf1, sumaincasata1, "
                            "idcmmodplatabf2, sumaincasata2, idcmmodplatabf3, "
                            "sumaincasata3, totalbon, codvaluta, bonfiscalraspuns, "
                            "momentraspuns, textpebon) VALUES (DEFAULT, "
                            ":pidcmmodel, :pbonfiscaltrimis, now(), :pip, :pipname, "
                            ":pusername, :psetari, :pobs, :pidcmmodplatabf1, "
                            ":psumaincasata1, :pidcmmodplatabf2, :psumaincasata2, "
                            ":pidcmmodplatabf3, :psumaincasata3, :ptotalbon, "
                            ":pcodvaluta, :pbonfiscalraspuns, now(), :ptextpebon) "
                            "RETURNING idcmlogbonfiscal"));
    try {
        const auto suma = [](const QString &t) {
            return utilityFM()->textInNumarFaraSeparator(t, QStringLiteral("."));
        };
        q.setParam(QStringLiteral("pidcmmodel"), idModel);
        q.setParam(QStringLiteral("pbonfiscaltrimis"), textTrimis);
        q.setParam(QStringLiteral("pip"), utilityFM()->citesteAdresaIpLocala());
        q.setParam(QStringLiteral("pipname"), p->numeCalculator());
        q.setParam(QStringLiteral("pusername"), p->numeUtilizator);
        q.setParam(QStringLiteral("psetari"), QString(QLatin1String("")));
        q.setParam(QStringLiteral("pobs"), QString(QLatin1String("")));
        for (int k = 0; k < 3; ++k) {
            const PlataBonFiscal &pl = bon.plati[size_t(k)];
            const QString n = QString::number(k + 1);
            // A payment without a method name is absent: its id is stored as a typed NULL and its
            // amount as 0, whatever suma contains. This also keeps the amount of an unused payment
            // from being converted.
            const bool folosita = !pl.denumire.trimmed().isEmpty();
            q.setParam(QStringLiteral("pidcmmodplatabf") + n,
                       folosita ? QVariant(pl.idModPlata) : QVariant(QMetaType(QMetaType::Int)));
            q.setParam(QStringLiteral("psumaincasata") + n, folosita ? suma(pl.suma) : 0.0);
        }
        q.setParam(QStringLiteral("ptotalbon"), suma(bon.total));
        q.setParam(QStringLiteral("pcodvaluta"), bon.codValuta);
        q.setParam(QStringLiteral("pbonfiscalraspuns"), textRaspuns);
        q.setParam(QStringLiteral("ptextpebon"), bon.textPeBon.trimmed().isEmpty()
                                                     ? QVariant(QMetaType(QMetaType::QString))
                                                     : QVariant(bon.textPeBon));
        // The INSERT is opened like a SELECT because RETURNING gives back a row, from which the
        // new id is read.
        q.open();
        const int id = q.field(QStringLiteral("idcmlogbonfiscal")).asInteger();
        q.close();
        return id;
    } catch (const platform::DbError &e) {
        avertizeaza(QStringLiteral("Atentie"),
                    QStringLiteral("Salvare bon fiscal in baza de date nereusita!\r\n") + e.message(), Icon::None);
        throw;
    } catch (const std::invalid_argument &e) {
        avertizeaza(QStringLiteral("Atentie"),
                    QStringLiteral("Salvare bon fiscal in baza de date nereusita!\r\n") + QString::fromUtf8(e.what()),
                    Icon::None);
        throw;
    }
}

// Writes one command per payment used. completeaza fills in the fields for a payment just before
// scrieComanda sends them. The fields are reset once, before the loop, so completeaza must set
// each field it needs or the previous payment's value may remain. Amounts "50", blank and "0" give
// a single line.
void CasaMarcat::scriePlati(int handleFisier, const BonFiscal &bon, const QString &cod, const QString &codFaraPlata,
                            const std::function<void(const PlataBonFiscal &)> &completeaza)
{
    initializeazaLinieComanda();
    codComanda = cod;
    int plati = 0;
    for (const PlataBonFiscal &p : bon.plati) {
        const QString suma = p.suma.trimmed();
        if (suma.isEmpty() || suma == QLatin1String("0"))
            continue;
        completeaza(p);
        scrieComanda(handleFisier, 0);
        ++plati;
    }
    // Without any payment the receipt still gets one closing line, with the code codFaraPlata and
    // otherwise freshly reset fields.
    if (plati == 0) {
        initializeazaLinieComanda();
        codComanda = codFaraPlata;
        scrieComanda(handleFisier, 0);
    }
}
