// The save of the till: checks, printing on this computer's register, the
// receipt log, the payments, and one transaction for the lines and their
// stock exits.
//
// A sale is never lost between the register and the database: everything the
// save writes is first copied out of the window (lines, payments, flags), and
// when the register has printed (or the log row stands) but a later write
// fails, that copy is kept. The next press of the save button writes what is
// still missing from it without printing the receipt again, and the window
// will not close while such a receipt waits.

#include "fiscal/cmEmiteBonFiscal.h"
#include "fiscal/cmEmiteBonFiscalInterne.h"
#include "fiscal/cmEmiteBonFiscalBon.h"

#include "app/principal.h"
#include "catalog/reguliPret.h"
#include "common/utility.h"
#include "fiscal/casaMarcat.h"
#include "fiscal/liniiBonFiscal.h"
#include "fiscal/verificariBonFiscal.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "stock/metodaStoc.h"
#include "stock/motorStoc.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cmath>

using platform::ui::DialogRequest;
using platform::ui::Icon;

namespace {

using reguliPret::numarSql;

// Asks a Yes/No question with No preselected. Anything other than an explicit Yes comes back as
// false, so callers must treat false as the cautious answer.
bool intreabaDa(const QString &text)
{
    DialogRequest r;
    r.caption = QStringLiteral("Atentionare");
    r.text = text;
    r.icon = Icon::Question;
    r.buttons = platform::ui::Yes | platform::ui::No;
    r.defaultButton = platform::ui::No;
    return platform::ui::ask(r) == platform::ui::Yes;
}

// A line that failed inside the transaction: its messages are shown once the
// transaction has been rolled back.
class EroareLinie : public std::runtime_error
{
public:
    // The text is kept twice: as UTF-8 inside runtime_error, so generic handlers still get it
    // through what(), and as a QString for the dialogs. mesaje holds one entry per dialog, in the
    // order they are shown.
    EroareLinie(const QStringList &mesaje, const QString &eroare)
        : std::runtime_error(eroare.toStdString())
        , mesaje(mesaje)
        , eroare(eroare)
    {
    }
    QStringList mesaje;
    QString eroare;
};

// Gives one readable text for either kind of failure. The cast picks out database errors, which
// carry a QString of their own; other exceptions have only the bytes of what(), read as UTF-8 to
// match the toStdString() used when this file throws.
QString textEroare(const std::exception &e)
{
    if (const auto *db = dynamic_cast<const platform::DbError *>(&e))
        return db->message();
    return QString::fromUtf8(e.what());
}

} // namespace


// Defined here, where BonTiparit is a complete type, because deleting the pending copy held in
// m_bonTiparit needs its full definition.
TcmEmiteBonFiscalFM::~TcmEmiteBonFiscalFM() = default;

// --- Checks ---

bool TcmEmiteBonFiscalFM::verificaInainteDeSalvare()
{
    const auto atentionare = [](const QString &text) {
        fereastraBon::mesaj(QStringLiteral("Atentionare"), text, Icon::Warning);
    };
    // The checks run in order and the first refusal ends them, with the focus usually moved to the
    // field to correct. Nothing has been copied or printed yet, so a refusal leaves no state to
    // undo.
    if (!cmModelQ->isActive() || cmModelQ->isEmpty()) {
        atentionare(QStringLiteral("Atentie! Nu ati setat in program nici o casa de marcat.\r\n") +
                    QStringLiteral("Pentru a utiliza casa de marcat in program intrati in meniul \r\nCasa de "
                                   "Marcat->Setari si faceti asocierile corespunzatoare.\r\ndin fereastra "
                                   "principala\r\n") +
                    QStringLiteral("Puteti contacta suportul tehnic al aplicatiei pentru configurare."));
        return false;
    }
    if (ListView2->itemCount() == 0) {
        atentionare(QStringLiteral("Atentie!\r\n Nu ati preluat nici un produs in bonul fiscal!\r\nPentru a putea emite "
                                   "bon fiscal trebuie sa aveti cel putin un produs."));
        if (principalFM()->optiune45)
            codReperEB->setFocus();
        else
            descrServEB->setFocus();
        return false;
    }
    // One filled payment method out of the three is enough here; the amounts are tested separately
    // below.
    if (DBLookupComboBox1->currentText().trimmed().isEmpty() && DBLookupComboBox2->currentText().trimmed().isEmpty() &&
        DBLookupComboBox3->currentText().trimmed().isEmpty()) {
        atentionare(QStringLiteral("Atentie!\r\n Selectati modalitatea de incasare a bonului fiscal."));
        DBLookupComboBox1->setFocus();
        return false;
    }
    if (sumaIncasataEB1->text().trimmed().isEmpty() && sumaIncasataEB2->text().trimmed().isEmpty() &&
        sumaIncasataEB3->text().trimmed().isEmpty()) {
        atentionare(QStringLiteral("Atentie!\r\n Completati suma incasata."));
        sumaIncasataEB1->setFocus();
        // The empty amounts become 0 after the message, but this press is still refused. On the
        // next press the fields are no longer empty, so this check passes and the later ones on
        // change and total decide.
        for (QLineEdit *e : {sumaIncasataEB1, sumaIncasataEB2, sumaIncasataEB3})
            e->setText(QStringLiteral("0"));
        return false;
    }
    const double suma2 = reguliPret::numar(sumaIncasataEB2->text());
    const double suma3 = reguliPret::numar(sumaIncasataEB3->text());
    const double rest = reguliPret::numar(restDePlataEB->text());
    // Compared in upper case, so "Numerar" and "NUMERAR" both count as cash.
    const auto numerar = [](const QString &mod) { return mod.toUpper() == QLatin1String("NUMERAR"); };
    if ((suma2 != 0 || suma3 != 0) && rest != 0) {
        const QString text =
            QStringLiteral("Atentie!\r\n Daca aveti rest de dat ultima modalidate de plata trebuie sa fie NUMERAR.");
        if (suma3 != 0 && !numerar(DBLookupComboBox3->currentText())) {
            atentionare(text);
            DBLookupComboBox3->setFocus();
            return false;
        }
        if (suma2 != 0 && !numerar(DBLookupComboBox2->currentText())) {
            atentionare(text);
            DBLookupComboBox2->setFocus();
            return false;
        }
    }
    // With only the first payment in use, change can come only out of cash. For example, 100
    // received by card for a total of 80 leaves a rest of 20 and is refused, while the same
    // amounts with NUMERAR pass.
    if (suma2 == 0 && suma3 == 0 && rest != 0 && !numerar(DBLookupComboBox1->currentText())) {
        atentionare(QStringLiteral("Atentie!\r\n Nu puteti da rest la plata cu ") + DBLookupComboBox1->currentText() +
                    QStringLiteral("\r\nPentru a putea da rest trebuie sa aveti modalitate de plata NUMERAR "));
        DBLookupComboBox1->setFocus();
        return false;
    }
    if (restDePlataEB->text().trimmed().isEmpty()) {
        atentionare(QStringLiteral("Atentie!\r\n Completati rest de plata."));
        restDePlataEB->setFocus();
        return false;
    }
    // A negative total passes only when the save-without-receipt box is ticked and the
    // receipt-only box is not. A total of -10 with any other combination of the two boxes is
    // refused.
    if (reguliPret::numar(totalFactEB->text()) < 0 && !(salveazaFaraBonFiscalCB->isChecked() && !emiteDoarBonFiscalCB->isChecked())) {
        atentionare(QStringLiteral("Atentie!\r\n Valoare bonului este mai mica decat zero (negativa). Nu puteti emite "
                                   "bonuri fiscale cu total negativ. Aceasta operatiune poate duce la blocarea "
                                   "casei!\r\n\r\nVerificati valoarea bonului!"));
        ListView2->setFocus();
        return false;
    }
    // A negative rest means the amounts received do not cover the total, for example 50 taken for
    // 80.
    if (rest < 0) {
        atentionare(QStringLiteral("Atentie!\r\n Nu ati completat corect sumele incasate."));
        sumaIncasataEB1->setFocus();
        return false;
    }
    // This loop does not refuse the save; it only stops at the first row for which the price check
    // returns true, so later rows are not examined after that. Rows are passed counted from 1, as
    // the operator sees them.
    for (int r = 0; r < ListView2->itemCount(); ++r)
        if (verificaZecimalePretCasa(celulaBon(ListView2, r, colPretCuTva), r + 1))
            break;
    // A series or number was typed but no invoice id stands behind it. The operator may go on
    // without the link; any answer but Yes returns to the series field.
    if (!bfLaFacturaCB->isHidden() && bfLaFacturaCB->isChecked() && idfacturaLL->text().trimmed().isEmpty() &&
        (!seriaFacturaEB->text().trimmed().isEmpty() || !numarFacturaEB->text().trimmed().isEmpty())) {
        DialogRequest r;
        r.caption = QStringLiteral("Atentionare");
        r.text = QStringLiteral("Atentie!\r\n Factura specificata nu este corecta.\r\nContinuati sa emiteti bonul fiscal "
                                "fara sa aibe o factura asociata ?");
        r.icon = Icon::Warning;
        r.buttons = platform::ui::Yes | platform::ui::No;
        r.defaultButton = platform::ui::No;
        if (platform::ui::ask(r) != platform::ui::Yes) {
            seriaFacturaEB->setFocus();
            return false;
        }
    }
    return true;
}

// --- What goes to the register ---

QString TcmEmiteBonFiscalFM::textPeBon(int idModel) const
{
    // Builds the free text of the receipt from the invoice and the typed text. Series AB, number
    // 12 and the text "Multumim" give "Incas.Fact.AB12 Multumim"; model 3 gets "AB12 Multumim",
    // without the prefix. A hidden invoice panel gives an empty text even if its fields are still
    // filled.
    QString text;
    if (facturaPanel->isHidden())
        return text;
    if (!seriaFacturaEB->text().trimmed().isEmpty() || !numarFacturaEB->text().trimmed().isEmpty())
        text = (idModel == 3 ? QString() : QStringLiteral("Incas.Fact.")) + seriaFacturaEB->text() +
               numarFacturaEB->text();
    if (!textPeBonEB->text().trimmed().isEmpty()) {
        if (!text.trimmed().isEmpty())
            text += QLatin1Char(' ');
        text += textPeBonEB->text().trimmed();
    }
    return text;
}

// Gathers what the register driver needs into one value. The log row is later written from the
// same value, so the log and the printed receipt come from identical data even if the window
// changes in between.
BonFiscal TcmEmiteBonFiscalFM::bonPentruCasa(const QString &text) const
{
    BonFiscal b;
    b.linii = liniiPentruCasa(ListView2);
    // The window numbers its payments 1 to 3 while the array starts at 0, hence n - 1.
    for (int n = 1; n <= 3; ++n) {
        PlataBonFiscal &p = b.plati[size_t(n - 1)];
        p.denumire = comboModPlata(n)->currentText();
        p.suma = sumaIncasata(n)->text();
        const QString id = comboModPlata(n)->keyValue();
        // locate() must succeed before the code is read, because field() takes its value from the
        // row the query stands on. When nothing is selected or found, both ids keep their initial
        // values and only the name and amount are filled in.
        if (!id.isEmpty() && modPlataQ(n)->locate(QStringLiteral("idcmmodplatabf"), id)) {
            p.idModPlata = id.toInt();
            p.codModPlata = modPlataQ(n)->field(QStringLiteral("codcmmodplatabf")).asInteger();
        }
    }
    b.total = totalFactEB->text();
    b.textPeBon = text;
    b.codValuta = monedaDBLCB->keyValue().isEmpty() ? QStringLiteral("RON") : monedaDBLCB->keyValue();
    // The client data depends on the register model: 10, 11 and 12 receive the client's fiscal
    // code, 21 receives a client line instead, and other models receive neither.
    const int model = idModelCasa();
    if (model == 10 || model == 11 || model == 12)
        b.codFiscalClient = codFiscalClientBon.trimmed();
    if (model == 21)
        b.linieClient = dateClientBon;
    return b;
}

// --- The save ---

void TcmEmiteBonFiscalFM::salveazaBBClick()
{
    // The questions and the printing can let window events through, so a second press may arrive
    // while the first is still at work. Without this flag it could start a second receipt for the
    // same sale.
    if (m_inSalvare)
        return;
    m_inSalvare = true;
    struct Iesire
    {
        bool &f;
        // Clears the flag on each way out, including the early returns and exceptions; otherwise
        // the save button would stay dead after the first refusal.
        ~Iesire() { f = false; }
    } iesire{m_inSalvare};

    // A pending copy takes priority over whatever the window shows now. The checks, the questions
    // and the printing are all skipped, since the rows to write come from the copy and those steps
    // were finished on the first press.
    if (m_bonTiparit) {
        // The register printed this receipt already: only the database is missing it.
        utilityFM()->verificaConexiunea();
        salveazaBonTiparit();
        return;
    }
    if (!verificaInainteDeSalvare())
        return;

    // K is the last key pressed and selects the variant of the save, together with A (save without
    // receipt) and B (receipt only). The key 116 skips the register without asking.
    const int K = ultimaTastaApasata;
    const bool A = salveazaFaraBonFiscalCB->isChecked();
    const bool B = emiteDoarBonFiscalCB->isChecked();
    bool emite = K != 116;
    // With key 121 a No cancels the whole save. In the next question a No only turns the printing
    // off and the save goes on.
    if (emite && K == 121 &&
        !intreabaDa(QStringLiteral("Atentie!\r\nBonul fiscal se va inregistra doar in program. Nu se va emite la casa de "
                                   "marcat.Continuati?\r\n\r\nYES - bonul fiscal NU SE VA EMITE la casa de marcat, se va "
                                   "inregistra doar in program\r\nNO - bonul fiscal NU SE VA EMITE si nu se va "
                                   "inregistra in program si produsele vor fi scazute din gestiune\r\n\r\nApasati "
                                   "corespunzator butonul dorit.")))
        return;
    if (emite && A && K != 117 &&
        !intreabaDa(QStringLiteral("Atentie!\r\nNU se va emite bonul fiscal la casa de marcat!\r\nDoriti sa emiteti si "
                                   "bonul fiscal?\r\n\r\nYES - bonul fiscal SE VA EMITE la casa de marcat\r\nNO - bonul "
                                   "fiscal NU SE VA EMITE \r\n\r\nApasati corespunzator butonul dorit.")))
        emite = false;

    // Built in a local pointer and moved to m_bonTiparit only after the printing step, so a return
    // before that point discards the copy and leaves nothing pending.
    auto d = std::make_unique<BonTiparit>();
    d->idModel = idModelCasa();
    // Which lines are written, and whether the window is cleared. The stock
    // question is asked here, before the register prints, so that nothing
    // waits on the operator between the printing and the database.
    if ((B && !A) || K == 117) {
        d->doarBon = true;
        d->reseteaza = K != 117;
    }
    if (B && K != 116 && K != 117) {
        const bool scade = intreabaDa(
            QStringLiteral("Atentie!\r\nProdusele nu vor fi scazute din gestiune!\r\nDaca apasati YES aceasta operatiune "
                           "nu va apare in fisa de magazie.\r\nDoriti ca produsele sa fie scazute din gestiune?\r\n\r\nYES "
                           "- produsele vor fi scazute din gestiune\r\nNO - produsele NU vor fi scazute din gestiune"));
        if (scade) {
            // Step 12 as written: receipt-only lines when the F6 box alone is ticked, and the window kept.
            d->reseteaza = !(B && !A);
        } else if (B && !A) {
            d->doarBon = true;
            d->reseteaza = true;
            d->mesajDoarBon = true;
        } else {
            d->scrieLinii = false; // both boxes ticked and No: nothing of the lines
            d->reseteaza = false;
        }
    }

    // The copy of the receipt that the database rows are made from.
    d->linii = std::make_unique<platform::ui::ListView>();
    d->linii->setColumnCount(ListView2->columnCount());
    for (int r = 0; r < ListView2->itemCount(); ++r)
        d->linii->addTopLevelItem(ListView2->item(r)->clone());
    d->data = dataEB->text();
    d->moneda = monedaDBLCB->keyValue().isEmpty() ? QStringLiteral("RON") : monedaDBLCB->keyValue();
    d->rest = reguliPret::numar(restDePlataEB->text());
    // The names and amounts are kept as text; salveazaPlatiBon turns the amounts into numbers and
    // needs to tell an empty field from a filled one.
    for (int n = 1; n <= 3; ++n) {
        d->denumiri[n - 1] = comboModPlata(n)->currentText();
        d->sume[n - 1] = sumaIncasata(n)->text();
    }
    const bool laFactura = bfLaFacturaCB->isChecked() && !bfLaFacturaCB->isHidden();
    // An invoice counts as complete only with id, series and number all present. A typed series
    // without an id therefore never links the receipt to an invoice.
    const bool facturaCompleta = !idfacturaLL->text().trimmed().isEmpty() &&
                                 !seriaFacturaEB->text().trimmed().isEmpty() &&
                                 !numarFacturaEB->text().trimmed().isEmpty();
    if (laFactura && !idfirmaLL->text().trimmed().isEmpty())
        d->idFirma = idfirmaLL->text().trimmed().toInt();
    // Payments and lines keep separate invoice ids because their conditions differ: the link for
    // payments needs the box ticked, the one for lines also needs the box not hidden. An
    // incomplete invoice sets neither.
    if (bfLaFacturaCB->isChecked() && facturaCompleta)
        d->idFacturaPlati = idfacturaLL->text().trimmed().toInt();
    if (laFactura && facturaCompleta)
        d->idFacturaLinii = idfacturaLL->text().trimmed().toInt();
    QString referinta = QStringLiteral(" ");
    if (!facturaPanel->isHidden() &&
        (!seriaFacturaEB->text().trimmed().isEmpty() || !numarFacturaEB->text().trimmed().isEmpty()))
        referinta += QStringLiteral("Factura ") + seriaFacturaEB->text().trimmed() + QLatin1Char('/') +
                     numarFacturaEB->text().trimmed() + QLatin1Char(' ') + textPeBonEB->text().trimmed();
    d->referinta = referinta.trimmed();
    d->card = cardFidelitateEB->text().trimmed();
    d->cardDiscount = cardFidelitateCotaDiscountEB->text().trimmed();
    d->comandaService = bonPentruComandaService;
    d->idComanda = idComandaService;
    d->bon = bonPentruCasa(textPeBon(d->idModel));

    if (emite) {
        // Without a settings row the driver is chosen from default settings, so creeaza() always
        // receives a valid object.
        const SetariCasaMarcat setari = setariCasaMarcatQ && !setariCasaMarcatQ->isEmpty()
                                            ? SetariCasaMarcat::dinRand(*setariCasaMarcatQ)
                                            : SetariCasaMarcat();
        d->casa = CasaMarcat::creeaza(setari);
        if (d->casa) {
            d->casa->timpRaspuns = timpRaspunsEB->text();
            // Key 121 still creates the driver, because the log row is written through it, but
            // sends nothing to the register.
            if (K != 121) {
                const bool tiparit = d->casa->emiteBonFiscal(d->bon);
                if (!d->casa->timpRaspuns.isEmpty())
                    timpRaspunsEB->setText(d->casa->timpRaspuns);
                timpRaspunsEB->setVisible(d->casa->timpRaspunsVizibil);
                // A failed print ends the save before anything is pending, so the operator can
                // correct the cause and start again from the checks. The remembered key is cleared
                // so that the next press does not inherit its variant.
                if (!tiparit) {
                    d->casa.reset();
                    fereastraBon::mesaj(
                        QStringLiteral("Atentie"),
                        QStringLiteral(
                            "Bonul fiscal nu a fost generat si nu a fost salvat!\r\nPuteti relua operatiunea "
                            "daca s-au corectat erorile aparute\r\nsau\r\nbifati corespunzator operatiunii "
                            "care doriti sa o efectuati."),
                        Icon::Warning);
                    ultimaTastaApasata = 0;
                    return;
                }
                // Set as soon as the register confirms. From here a later failure must keep the
                // copy, since starting over would print the receipt a second time.
                d->tiparit = true;
            }
            // Only this branch asks for a log row, and payments are written only once there is a
            // log id. A save that bypasses the register therefore writes lines alone, with log id
            // 0.
            d->deLogat = true;
        }
        // A model without a driver here drives no register: the lines are saved as with F5.
    }
    // From here the copy outlives this call. It is released by salveazaBonTiparit, either on
    // success or when nothing was printed or logged.
    m_bonTiparit = std::move(d);
    salveazaBonTiparit();
}

// Writes what the database still misses of the pending receipt; on success
// the window goes on to the next sale.
void TcmEmiteBonFiscalFM::salveazaBonTiparit()
{
    // Each step checks in the copy whether it is already done and records its result there, so the
    // function can be called again and continue from the step that failed. The order matters:
    // payments and lines both need the log id. The reference d is valid only until m_bonTiparit is
    // reset.
    BonTiparit &d = *m_bonTiparit;
    TprincipalFM *p = principalFM();
    platform::Database &db = p->facturareDB;
    // Decides the fate of the copy after a failure. It may destroy the object behind d, so the
    // caller must return at once and not touch d again.
    const auto pastreaza = [&] {
        if (d.tiparit || d.idLog > 0) {
            fereastraBon::mesaj(
                QStringLiteral("Atentie"),
                QStringLiteral("Bonul fiscal a fost emis la casa de marcat dar nu a fost salvat complet in baza de "
                               "date.\r\nCorectati cauza si apasati din nou \"Genereaza BON FISCAL\": bonul nu se va "
                               "mai emite inca o data, se vor salva doar datele lui."),
                Icon::Warning);
            // The button is enabled again because pressing it is the only way to finish a kept
            // receipt.
            ok1CB->setChecked(true);
            salveazaBB->setEnabled(true);
        } else {
            m_bonTiparit.reset(); // nothing printed, nothing written: the next save starts over
        }
    };

    // The test on idLog prevents a second log row on retry: once a row has been written, its id
    // stays in the copy and this step is passed over.
    if (d.deLogat && d.idLog == 0) {
        try {
            d.idLog = d.casa->salveazaLogBonFiscal(d.bon); // shows its own message on failure
        } catch (const std::exception &) {
            pastreaza();
            return;
        }
    }
    d.casa.reset();
    if (d.idLog > 0 && !d.platiSalvate) {
        try {
            // The payments have a transaction of their own, and platiSalvate is set only after it
            // has committed. If the lines fail later, the payments stand and the retry does not
            // insert them again.
            platform::runTransaction(db, [&] { salveazaPlatiBon(d.idLog); });
            d.platiSalvate = true;
        } catch (const std::exception &e) {
            fereastraBon::mesaj(QStringLiteral("Eroare"),
                                QStringLiteral("Salvare document plata nereusita.\r\n") + textEroare(e), Icon::Error);
            pastreaza();
            return;
        }
    }
    // Links the service order to the receipt; the idfactura column gets the log id here. A failure
    // does not stop the save, and the flag is cleared either way, so the insert is attempted once
    // and a retry cannot double it.
    if (d.idLog > 0 && d.comandaService && d.idComanda > 0) {
        try {
            platform::Query q(db);
            q.setSql(QStringLiteral("INSERT INTO s_comandafactura (idcomanda, idfactura) VALUES (:pidcomanda, "
                                    ":pidfactura)"));
            q.setParam(QStringLiteral("pidcomanda"), d.idComanda);
            q.setParam(QStringLiteral("pidfactura"), d.idLog);
            q.exec();
        } catch (...) {
        }
        d.comandaService = false;
    }
    if (d.scrieLinii) {
        try {
            // All lines and their stock exits stand or fall together. After a failure no line
            // remains in the database, so a retry can begin again from the first row without
            // creating duplicates.
            platform::runTransaction(db, [&] {
                if (d.doarBon)
                    salveazaPozitiiDoarBon(d.idLog);
                else
                    salveazaPozitiiBon(d.idLog);
            });
        } catch (const std::exception &e) {
            QString eroare = textEroare(e);
            // A line error carries its own list of messages. They are shown here, after the
            // rollback, so that no transaction stays open while a dialog waits for the operator.
            if (const auto *l = dynamic_cast<const EroareLinie *>(&e)) {
                for (const QString &m : l->mesaje)
                    fereastraBon::mesaj(QStringLiteral("Eroare"), m, Icon::Warning);
                eroare = l->eroare;
            }
            fereastraBon::mesaj(QStringLiteral("Atentie"),
                                (d.mesajDoarBon ? QStringLiteral("Salvare nerealizata doar bon!\r\n")
                                                : QStringLiteral("Salvare nerealizata!\r\n"))
                                    + eroare,
                                Icon::Warning);
            pastreaza();
            return;
        }
    }

    // Saved: the next sale.
    const bool reseteaza = d.reseteaza;
    m_bonTiparit.reset();
    if (reseteaza) {
        // The total is remembered before the window is prepared for the next sale and put back
        // afterwards, so the operator still sees the amount of the last receipt.
        totalUltimulBon = totalFactEB->text();
        bonPentruComandaService = false;
        bonPentruAviz = false;
        initializeazaBonNou();
        totalFactEB->setText(totalUltimulBon);
    } else {
        // The lines stay in the window here, so the button is disabled to keep the same sale from
        // being saved again by another press.
        ok1CB->setChecked(false);
        salveazaBB->setEnabled(false);
    }
    Timer1->setInterval(60000);
    codReperEB->clear();
}

// Inserts one payment row for each amount used. It must run inside the caller's transaction,
// because a payment and its link to the invoice belong together. The fields common to all payments
// are filled once and the rest are overwritten on each round.
void TcmEmiteBonFiscalFM::salveazaPlatiBon(int idLog)
{
    const BonTiparit &d = *m_bonTiparit;
    TprincipalFM *p = principalFM();
    TutilityFM::RandPlata plata;
    plata.codModPlata = 99;
    plata.nrDocPlata = QStringLiteral("BF");
    plata.dataSql = utilityFM()->convertesteDataPentruSql(d.data);
    plata.codValuta = d.moneda;
    plata.utilizator = p->numeUtilizator;
    plata.calculator = p->numeCalculator();
    plata.idOperatiune = 1;
    plata.idFirma = d.idFirma;
    plata.idLogBonFiscal = idLog;
    for (int n = 0; n < 3; ++n) {
        if (d.sume[n].trimmed().isEmpty())
            continue;
        const double suma = reguliPret::numar(d.sume[n]);
        // Amounts that round to zero at two decimals are skipped: 0.004 gives 0.4, rounded to 0,
        // and writes no row, while 0.006 gives 1 and does.
        if (std::round(suma * 100) == 0)
            continue;
        plata.observatii = QStringLiteral("Bon fiscal ") + d.denumiri[n] + d.referinta;
        // The amount typed for cash is what the client handed over, so the change is taken off.
        // With 100 in cash and a rest of 20, the row stores 80. Other methods are stored as typed.
        plata.valoare = d.rest > 0 && d.denumiri[n].toUpper() == QLatin1String("NUMERAR") ? suma - d.rest : suma;
        plata.denumireModPlataBf = d.denumiri[n];
        const int idPlata = TutilityFM::insereazaPlata(p->facturareDB, plata);
        // The invoice receives the stored value, after the change is taken off, and not the amount
        // handed over.
        if (d.idFacturaPlati > 0)
            TutilityFM::adaugaPlataFactura(p->facturareDB, d.idFacturaPlati, idPlata, plata.valoare);
    }
}

// Writes each line and then its stock exit, inside the caller's transaction. Errors leave in two
// forms: a retryable database error passes through unchanged so the transaction can run again, and
// everything else becomes an EroareLinie, whose messages are shown later. Only the const copy is
// read, so a rerun starts from the same data.
void TcmEmiteBonFiscalFM::salveazaPozitiiBon(int idLog)
{
    const BonTiparit &d = *m_bonTiparit;
    platform::Database &db = principalFM()->facturareDB;
    for (int r = 0; r < d.linii->itemCount(); ++r) {
        // Declared per row and outside the try, so a stock failure can add its message first and
        // the outer handlers add theirs after it. Messages gathered before a rerun are lost with
        // the exception.
        QStringList mesaje;
        try {
            const int id = salveazaLinieBonFiscal(db, d.linii.get(), r, d.idModel, 0, idLog, d.idFacturaLinii, d.data,
                                                  d.card, d.cardDiscount);
            try {
                salveazaIesireStoc(r, id);
            } catch (const std::exception &e) {
                mesaje << QStringLiteral("Eroare - salvare pozitia ") + QString::number(r + 1) +
                              QStringLiteral(" din bon fiscal in fisa de magazie\r\n") + textEroare(e);
                // A bare throw keeps the exact exception type. The handler below needs it to
                // recognise a database error and ask whether it can be retried.
                throw;
            }
        } catch (const platform::DbError &e) {
            if (e.canRetry())
                throw; // the whole transaction runs again
            mesaje << QStringLiteral("Eroare - salvare bon fiscal pozitia ") + QString::number(r + 1) +
                          QStringLiteral("\r\n") + e.message();
            throw EroareLinie(mesaje, e.message());
        } catch (const EroareLinie &) {
            throw;
        } catch (const std::exception &e) {
            mesaje << QStringLiteral("Eroare - salvare bon fiscal pozitia ") + QString::number(r + 1) +
                          QStringLiteral("\r\n") + textEroare(e);
            throw EroareLinie(mesaje, textEroare(e));
        }
    }
}

// The counterpart of salveazaPozitiiBon for receipt-only lines: same transaction and retry rules,
// but the line's id is not used and no stock movement is made.
void TcmEmiteBonFiscalFM::salveazaPozitiiDoarBon(int idLog)
{
    const BonTiparit &d = *m_bonTiparit;
    platform::Database &db = principalFM()->facturareDB;
    for (int r = 0; r < d.linii->itemCount(); ++r) {
        try {
            salveazaLinieBonFiscalDoarBon(db, d.linii.get(), r, d.idModel, 0, idLog, d.idFacturaLinii, d.data);
        } catch (const platform::DbError &e) {
            if (e.canRetry())
                throw;
            throw EroareLinie({QStringLiteral("Eroare - salvare doar bon fiscal pozitia ") + QString::number(r + 1) +
                               QStringLiteral("\r\n") + e.message()},
                              e.message());
        } catch (const std::exception &e) {
            throw EroareLinie({QStringLiteral("Eroare - salvare doar bon fiscal pozitia ") + QString::number(r + 1) +
                               QStringLiteral("\r\n") + textEroare(e)},
                              textEroare(e));
        }
    }
}

// Books the stock exit of one line: a negative movement tied to the receipt line through
// idReperBonFiscal, then, if required, its discharge from stock. Any exception leaves through
// salveazaPozitiiBon and undoes the lines already written.
void TcmEmiteBonFiscalFM::salveazaIesireStoc(int rand, int idReperBonFiscal)
{
    const BonTiparit &d = *m_bonTiparit;
    TprincipalFM *p = principalFM();
    const auto c = [&](int col) { return celulaBon(d.linii.get(), rand, col).trimmed(); };
    // A line without an item id, such as a service typed by description, has no stock to move.
    if (c(colIdReper).isEmpty())
        return;
    // Strict conversion: an empty or non-numeric cell throws instead of becoming 0, so a bad id
    // stops the save and does not book the exit on the wrong item or store.
    const auto intreg = [](const QString &t) {
        bool ok = false;
        const int v = t.toInt(&ok);
        if (!ok)
            throw std::invalid_argument(QStringLiteral("'%1' nu este un numar intreg valid").arg(t).toStdString());
        return v;
    };
    // With option 91 on and a fraction in the line, the quantity sold counts parts of a unit: 5
    // pieces at fraction 10 leave stock as 0.5. Otherwise the fraction is 1 and the quantity is
    // used as it is.
    const bool cuFractie = p->optiune91 && !c(colFractie).isEmpty();
    const int fractie = cuFractie ? intreg(c(colFractie)) : 1;
    const double cantitate = cuFractie ? reguliPret::numar(c(colCantitate)) / fractie : reguliPret::numar(c(colCantitate));
    const int idGestiune = intreg(c(colIdGestiune));
    const int idReper = intreg(c(colIdReper));
    platform::Query q(p->facturareDB);
    q.setSql(QStringLiteral("INSERT INTO miscare (idgestiune, idreper, cantitate, um, datadoc, idtipmiscare, "
                            "idreperbonfiscal, fractie) VALUES (:pidgest, :pidreper, :pcant, :pum, "
                            "CAST(:pdatadoc AS DATE), 2, :pidreperbonfiscal, :pfractie) RETURNING idmiscare"));
    q.setParam(QStringLiteral("pidgest"), idGestiune);
    q.setParam(QStringLiteral("pidreper"), idReper);
    // Exits are stored with a minus sign, so the 0.5 above is written as -0.5. The discharge below
    // is given the same signed quantity.
    q.setParam(QStringLiteral("pcant"), numarSql(-cantitate));
    q.setParam(QStringLiteral("pum"), celulaBon(d.linii.get(), rand, colUm));
    q.setParam(QStringLiteral("pdatadoc"), utilityFM()->convertesteDataPentruSql(d.data));
    q.setParam(QStringLiteral("pidreperbonfiscal"), idReperBonFiscal);
    q.setParam(QStringLiteral("pfractie"), fractie);
    // open() and not exec(), because RETURNING hands back a row: the new movement's id, which the
    // discharge needs.
    q.open();
    const int idMiscare = q.field(0).asInteger();
    // The discharge runs only with option 2 on and the line's cell holding exactly "0"; any other
    // value, including an empty one, leaves just the movement.
    if (p->optiune2 && c(colFaraValidareStoc) == QLatin1String("0")) {
        const int idRepernir = c(colIdReperNir).isEmpty() ? 0 : intreg(c(colIdReperNir));
        // A line that names its entry row is discharged from that row with method 4. Without one,
        // the method is read for this item and store at the date of the receipt, which must be in
        // the form dd.MM.yyyy to parse.
        const int metoda = idRepernir > 0 ? 4
                                          : citesteMetodaStocProdus(p->facturareDB, idReper, idGestiune,
                                                                    QDate::fromString(d.data, QStringLiteral("dd.MM.yyyy")),
                                                                    false);
        MotorStoc(p->facturareDB, true).descarcaIesireDinStoc(idRepernir, idMiscare, -cantitate, metoda);
    }
}
