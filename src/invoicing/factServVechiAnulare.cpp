// Cancelling and deleting the register's selected invoice: the refusals and
// the question come first, then one transaction (anulareFactura.cpp), then
// the message and the list reopened on the same row.
#include "invoicing/factServVechi.h"

#include "app/principal.h"
#include "invoicing/anulareFactura.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"

#include <exception>

namespace {

using platform::ui::Icon;

// Shared by two questions, cancelling and deleting an FM invoice; the plain delete question has no
// caption.
const QString kCaptieAtentie = QStringLiteral("         ***  A T E N T I E  ***   ");

// Turns a caught exception into message text; the catch blocks below append it to their own
// opening words.
QString textEroareAnulare(const std::exception &e)
{
    // The database type is tried first because its message() can be returned as it is, with no
    // decoding.
    if (const auto *db = dynamic_cast<const platform::DbError *>(&e))
        return db->message();
    // what() gives bytes with no stated encoding, so they are read in the local 8-bit one.
    return QString::fromLocal8Bit(e.what());
}

// Ok is the one button offered, so the answer carries no information and is dropped.
void mesajAnulare(const QString &text, const QString &captie, Icon icon)
{
    platform::ui::ask({captie, text, icon, platform::ui::Ok, platform::ui::Ok});
}

// Copies the current row into a plain value, so the transaction no longer depends on where the
// list stands. The query must be open on a row; the click handlers check that first.
FacturaEmisa facturaSelectata(const platform::Query &q)
{
    FacturaEmisa f;
    f.idFactura = q.field(QStringLiteral("idfactura")).asInteger();
    f.idDoc = q.field(QStringLiteral("iddoc")).asInteger();
    // Trimmed, as in the FM comparisons below, so that padding from the column cannot spoil a
    // match.
    f.tipDoc = q.field(QStringLiteral("tipdoc")).asString().trimmed();
    f.serie = q.field(QStringLiteral("serie")).asString();
    f.nr = q.field(QStringLiteral("nr")).asInteger();
    f.an = q.field(QStringLiteral("an")).asInteger();
    // This one comes from the program's options, not from the row. It also decides whether the
    // success message of anuleazaFactura asks for a stock rebuild.
    f.validareStoc = principalFM()->optiune2 != 0;
    return f;
}

// Used twice in anuleazaFactura: for the check made beforehand and for the same refusal coming
// back from the transaction.
const QString kTextPlatiAnulare =
    QStringLiteral("Aceasta factura are plati specificate. \n\nPentru Stergerea/Anularea platilor mergeti in "
                   "fereastra\r\nSituatieIncasariFacturiEmise sau in Vizualizare Chitante, dupa caz.");
const QString kTextPlatiStergere =
    QStringLiteral("Factura are plati specificate. Pentru a sterge factura, trebuie rezolvata situatia inacasarilor "
                   "din meniul 'Situatie incasari facturi emise'\r\nsau din lista de chitante emise (meniul Vizualizare "
                   "chitante emise).");

} // namespace

// --- Cancel ---

void TfsVechiFM::Anularefactura1Click()
{
    if (!fsVechiQ->isActive() || fsVechiQ->isEmpty())
        return;
    // The list's own row is tested here and may be older than the database, so the transaction can
    // still answer DejaAnulata later.
    if (fsVechiQ->field(QStringLiteral("ajunsa")).asString().trimmed() == QLatin1String("A")) {
        mesajAnulare(QStringLiteral("Aceasta factura este deja ANULATA."), QString(), Icon::Warning);
        return;
    }
    const QString nrFactura = fsVechiQ->field(QStringLiteral("nrfactura")).asString();
    // A blocked invoice ends here before the question is put; the argument is the word for the
    // refused action, "stearsa" when deleting.
    if (esteFacturaSelectataBlocataANAF(QStringLiteral("modificata")))
        return;
    const int raspuns = platform::ui::ask(
        {kCaptieAtentie,
         QStringLiteral("Anulati Factura nr. - ") + nrFactura
             + QStringLiteral(".\n\n     ** Continuati? **\n\n\nDupa anulare nu mai puteti reveni asupra acestei "
                              "operatiuni pentru documentul selectat.\n"),
         Icon::Error, platform::ui::Yes | platform::ui::No, platform::ui::No});
    // Anything but an explicit Yes leaves the invoice as it was.
    if (raspuns != platform::ui::Yes)
        return;
    // FM invoices have their own transaction, and on that path this code makes no areIncasari
    // check.
    if (fsVechiQ->field(QStringLiteral("tipdoc")).asString().trimmed() == QLatin1String("FM"))
        anuleazaFacturaLaAvize();
    else
        anuleazaFactura();
    // Both branches return normally after a refusal or a caught error, so the list is reopened
    // then as well.
    reimprospateazaLista();
}

void TfsVechiFM::AnuleazaFacturaSelectata1Click()
{
    Anularefactura1Click();
}

void TfsVechiFM::anuleazaFactura()
{
    const FacturaEmisa f = facturaSelectata(*fsVechiQ);
    // Refuses early, before a transaction is started. The result is tested for the same case again
    // below, because this answer can be out of date by then.
    if (areIncasari(f.idFactura)) {
        mesajAnulare(kTextPlatiAnulare, QStringLiteral("Atentionare"), Icon::Warning);
        return;
    }
    // The transaction reports its progress through this pointer. A failure at Totaluri gives
    // "Documentul nu a fost anulat! (t.)", one at Miscari gives "(m.)", and one still at Document
    // gets no mark.
    EtapaAnulare etapa = EtapaAnulare::Document;
    RezultatAnulare rezultat;
    try {
        rezultat = anuleazaFacturaEmisa(principalFM()->facturareDB, f, &etapa);
    } catch (const std::exception &e) {
        QString text = QStringLiteral("Documentul nu a fost anulat!");
        if (etapa == EtapaAnulare::Totaluri)
            text += QStringLiteral(" (t.)");
        else if (etapa == EtapaAnulare::Miscari)
            text += QStringLiteral(" (m.)");
        mesajAnulare(text + QStringLiteral("\r\n") + textEroareAnulare(e), QString(), Icon::Warning);
        return;
    }
    if (rezultat == RezultatAnulare::AreIncasari) {
        // A payment recorded meanwhile.
        mesajAnulare(kTextPlatiAnulare, QStringLiteral("Atentionare"), Icon::Warning);
        return;
    }
    // Cancelled after the list was read: this comes back as a result, not as an exception.
    if (rezultat == RezultatAnulare::DejaAnulata) {
        mesajAnulare(QStringLiteral("Aceasta factura este deja ANULATA."), QString(), Icon::Warning);
        return;
    }
    QString text = QStringLiteral("Documentul a fost anulat cu SUCCES!");
    if (f.validareStoc)
        text += QStringLiteral("\r\nDupa aceasta operatiune dati Refacere de Stoc in Gestiune->Stocuri");
    mesajAnulare(text, QStringLiteral("SUCCES"), Icon::Information);
}

void TfsVechiFM::anuleazaFacturaLaAvize()
{
    try {
        // Success shows no message here; the caller reopens the list afterwards. The row is read
        // inside the try, so an exception from that reading is reported too.
        if (anuleazaFacturaLaAvizeEmisa(principalFM()->facturareDB, facturaSelectata(*fsVechiQ))
            == RezultatAnulare::DejaAnulata)
            mesajAnulare(QStringLiteral("Aceasta factura este deja ANULATA."), QString(), Icon::Warning);
    } catch (const std::exception &e) {
        mesajAnulare(QStringLiteral("Documentul nu a fost anulat! \r\n") + textEroareAnulare(e), QStringLiteral("Eroare"),
              Icon::Warning);
    }
}

// --- Delete ---

void TfsVechiFM::StergeFacturaselectata1Click()
{
    if (!fsVechiQ->isActive() || fsVechiQ->isEmpty())
        return;
    if (esteFacturaSelectataBlocataANAF(QStringLiteral("stearsa")))
        return;
    // No question has been asked yet: both branches put their own, with different buttons.
    if (fsVechiQ->field(QStringLiteral("tipdoc")).asString().trimmed() == QLatin1String("FM"))
        stergeFacturaLaAvize();
    else
        stergeFactura();
}

void TfsVechiFM::StergeFacturaselectata2Click()
{
    StergeFacturaselectata1Click();
}

void TfsVechiFM::stergeFactura()
{
    const FacturaEmisa f = facturaSelectata(*fsVechiQ);
    // Checked before the question, so nobody confirms a deletion that is then refused.
    if (areIncasari(f.idFactura)) {
        mesajAnulare(kTextPlatiStergere, QStringLiteral("Atentionare"), Icon::Warning);
        return;
    }
    const int raspuns = platform::ui::ask(
        {QString(),
         QStringLiteral("Doriti sa stergeti factura ") + fsVechiQ->field(QStringLiteral("nrfactura")).asString()
             + QStringLiteral(" .\n\rStergeti?"),
         Icon::Question, platform::ui::Yes | platform::ui::No, platform::ui::No});
    if (raspuns != platform::ui::Yes)
        return;
    RezultatStergere rezultat;
    try {
        rezultat = stergeFacturaEmisa(principalFM()->facturareDB, f);
    } catch (const std::exception &e) {
        mesajAnulare(QStringLiteral("Eroare la stergere!\r\n") + textEroareAnulare(e), QStringLiteral("Atentie"), Icon::Warning);
        return;
    }
    // Payments found by the transaction itself, after the user had already agreed.
    if (rezultat == RezultatStergere::AreIncasari) {
        mesajAnulare(kTextPlatiStergere, QStringLiteral("Atentionare"), Icon::Warning);
        return;
    }
    // Told once the transaction has ended, so no lock waits on the answer.
    mesajAnulare(QStringLiteral("Stergere realizata."), QStringLiteral("Atentie"), Icon::Information);
    // Reached after a successful deletion alone; the refusals and the error have returned above
    // and leave the list as it is.
    reimprospateazaLista();
}

void TfsVechiFM::stergeFacturaLaAvize()
{
    const int raspuns = platform::ui::ask(
        {kCaptieAtentie,
         QStringLiteral("Stergeti Factura nr. - ") + fsVechiQ->field(QStringLiteral("nrfactura")).asString()
             + QStringLiteral(".\n\n     ** Continuati? **\n\n\nDupa stergere nu mai puteti reveni asupra acestei "
                              "operatiuni pentru documentul selectat.\n"),
         Icon::Error, platform::ui::Ok | platform::ui::Cancel, platform::ui::Cancel});
    // This question offers Ok and Cancel, not Yes and No, so the test must be against Ok.
    if (raspuns != platform::ui::Ok)
        return;
    try {
        stergeFacturaLaAvizeEmisa(principalFM()->facturareDB, facturaSelectata(*fsVechiQ));
    } catch (const std::exception &e) {
        mesajAnulare(QStringLiteral("Documentul nu a fost sters!\r\n ") + textEroareAnulare(e), QStringLiteral("Mesaj"),
              Icon::Warning);
        // Skips the reopening of the list, since the deletion did not go through.
        return;
    }
    reimprospateazaLista();
}
