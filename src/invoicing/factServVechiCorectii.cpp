// Corrections of the register's selected invoice: the guards every correction
// shares (the tax-authority lock, the right to correct, the cancelled state)
// and the commands that hand the invoice to their dialogs.
#include "invoicing/factServVechi.h"

#include "app/principal.h"
#include "app/calendar.h"
#include "common/utility.h"
#include "invoicing/modifContBancarPeFactura.h"
#include "invoicing/modifGestiuneaRepereFactura.h"
#include "invoicing/modifTexteFactura.h"
#include "invoicing/schFirma.h"
#include "invoicing/schimbaDelegat.h"
#include "invoicing/schimbaFormatA4A5.h"
#include "invoicing/schimbaModPlata.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMenu>

namespace {

using platform::ui::Icon;

// The helper takes the text first, while the aggregate passed to ask wants the caption first, so
// the two swap places here. Ok is passed in both button positions, and the answer is dropped
// because there is nothing to choose.
void mesajOk(const QString &text, const QString &captie, Icon icon = Icon::Information)
{
    platform::ui::ask({captie, text, icon, platform::ui::Ok, platform::ui::Ok});
}

} // namespace

// Returns true when the correction must stop, and by then the user has already seen the reason, so
// callers simply return. It reads the current row of fsVechiQ without testing for one, so the
// caller must first make sure the list is open and not empty. The argument is a Romanian
// participle placed inside the sentence: "modificata" gives "Nu poate fi modificata."
bool TfsVechiFM::esteFacturaSelectataBlocataANAF(const QString &actiune)
{
    if (!esteFacturaTrimisaANAF(this, fsVechiQ->field(QStringLiteral("nrfactura")).asString(),
                                fsVechiQ->field(QStringLiteral("codfiscal")).asString(),
                                fsVechiQ->field(QStringLiteral("datafactura")).asDate()))
        return false;
    mesajOk(QStringLiteral("Aceasta factura a fost incarcata pe ANAF. Nu poate fi ") + actiune
                + QStringLiteral(".\r\nPentru a putea acces la aceasta functionalitate puteti activa optiunea 188 din "
                                 "Administrare->Configurare aplicatie ."),
            QStringLiteral("Atentionare"), Icon::Warning);
    return true;
}

// Grants the correction in two steps: first to the user whose name is stored on the invoice, then
// to a user whose drept in dreptprog is 0. It needs a selected row, because the invoice id comes
// from the list. Nothing is shown on refusal; verificaCorectie builds that message.
bool TfsVechiFM::poateCorectaFactura()
{
    platform::Database &db = principalFM()->facturareDB;
    platform::Query f(db);
    f.setSql(QStringLiteral("select username from factura where idfactura = :pidfactura"));
    f.setParam(QStringLiteral("pidfactura"), fsVechiQ->field(QStringLiteral("idfactura")).value());
    f.open();
    // Both names are trimmed before the comparison, so padding in the stored column does not turn
    // the creator away. Letter case still counts.
    const QString utilizator = principalFM()->numeUtilizator.trimmed();
    if (!f.isEmpty() && f.field(0).asString().trimmed() == utilizator)
        return true;
    // Reached when the names differ, and also when the invoice row is not found. The null test
    // below comes before the comparison with 0, so a missing right is not taken for the
    // administrator value.
    platform::Query d(db);
    d.setSql(QStringLiteral("select drept from dreptprog where username = :pusername"));
    d.setParam(QStringLiteral("pusername"), principalFM()->numeUtilizator);
    d.open();
    // A user without a rights row has no administrator right.
    return !d.isEmpty() && !d.field(0).isNull() && d.field(0).asInteger() == 0;
}

// The user meant here is the one stored on the selected invoice row, not the one logged in. The
// inner join needs both a rights row and an employee row; if either is missing the result is a
// single space, which leaves the name blank in the refusal message of verificaCorectie.
QString TfsVechiFM::citesteNumeAngajatUtilizator()
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("select a.nume, a.prenume from dreptprog d join angajat a on a.idang = d.idang "
                            "where d.username = :pusername"));
    q.setParam(QStringLiteral("pusername"), fsVechiQ->field(QStringLiteral("username")).asString());
    q.open();
    if (q.isEmpty())
        return QStringLiteral(" ");
    return q.field(QStringLiteral("nume")).asString() + QLatin1Char(' ') + q.field(QStringLiteral("prenume")).asString();
}

// Returns true only when a row is selected and every requested test has passed. The tests run in a
// fixed order, so a user who is stopped by both the lock and the right sees just the lock message.
// An empty list gives false even with testListaGoala off: the other two tests are skipped and the
// last line returns !goala.
bool TfsVechiFM::verificaCorectie(bool testListaGoala, bool testANAF, bool testDrept)
{
    const bool goala = !fsVechiQ->isActive() || fsVechiQ->isEmpty();
    if (testListaGoala && goala)
        return false;
    // The lock and right tests both read fields of the current row, so !goala has to be evaluated
    // before them.
    if (testANAF && !goala && esteFacturaSelectataBlocataANAF(QStringLiteral("modificata")))
        return false;
    if (testDrept && !goala && !poateCorectaFactura()) {
        mesajOk(QStringLiteral("Numai utilizatorul cu drepturi de administrare sau care a creat factura poate opera "
                               "modificari.\nFactura a fost preluata de utilizatorul '")
                    + fsVechiQ->field(QStringLiteral("username")).asString() + QStringLiteral("' = ")
                    + citesteNumeAngajatUtilizator() + QStringLiteral(" ."),
                QStringLiteral("Mesaj"));
        return false;
    }
    return !goala;
}

void TfsVechiFM::Corectiilafactura1Click()
{
    if (!fsVechiQ->isActive() || fsVechiQ->isEmpty())
        return;
    // The result is ignored on purpose of control flow: this click only shows the warning and
    // stops nothing. Commands that depend on the lock test it again themselves.
    esteFacturaSelectataBlocataANAF(QStringLiteral("modificata"));
}

void TfsVechiFM::Schimbafirma1Click()
{
    if (!verificaCorectie(true, true, true))
        return;
    // The state is compared after trimming, so a padded "A" still counts as cancelled. This test
    // stays outside verificaCorectie because other corrections do not apply it.
    if (fsVechiQ->field(QStringLiteral("stare")).asString().trimmed() == QLatin1String("A")) {
        mesajOk(QStringLiteral("Nu poate fi schimbata firma pentru o factura ANULATA."), QStringLiteral("Mesaj"));
        return;
    }
    // The fields must be filled before showModal, which blocks until the dialog closes. The list
    // is refreshed afterwards however the dialog was closed.
    TschFirmaFM *d = schFirmaFM();
    d->idFactura = fsVechiQ->field(QStringLiteral("idfactura")).asInteger();
    d->nrFactura = fsVechiQ->field(QStringLiteral("nrfactura")).asString();
    d->Label1->setText(QStringLiteral("Factura ") + d->nrFactura + QStringLiteral(" a fost creata pentru firma ")
                       + fsVechiQ->field(QStringLiteral("denfirma")).asString());
    platform::ui::showModal(d);
    reimprospateazaLista();
}

void TfsVechiFM::Schimbadelegatullafactura1Click()
{
    if (!verificaCorectie(true, true, true))
        return;
    // An "A" in either column is enough to refuse, unlike the change of firm, which looks at stare
    // alone.
    if (fsVechiQ->field(QStringLiteral("stare")).asString().trimmed() == QLatin1String("A")
        || fsVechiQ->field(QStringLiteral("ajunsa")).asString().trimmed() == QLatin1String("A")) {
        mesajOk(QStringLiteral("Nu poate fi schimbat delegatul pentru o factura ANULATA."), QStringLiteral("Mesaj"));
        return;
    }
    TschimbaDelegatFM *d = schimbaDelegatFM();
    // The document id is set to -1 instead of the row's iddoc; the invoice itself is passed
    // through idFactura. Note that nrDocument comes from nrdoc, while the label shows nrfactura.
    d->idDoc = -1;
    d->idFactura = fsVechiQ->field(QStringLiteral("idfactura")).asInteger();
    d->nrDocument = fsVechiQ->field(QStringLiteral("nrdoc")).asString();
    d->idFirma = fsVechiQ->field(QStringLiteral("idfirma")).asInteger();
    d->Label1->setText(QStringLiteral("Factura ") + fsVechiQ->field(QStringLiteral("nrfactura")).asString());
    platform::ui::showModal(d);
    reimprospateazaLista();
}

// --- Texts, header data and date ---

namespace {

// Decides where the texts of an invoice are stored, so corecteazaObservatii and
// completeazaObservatii1Click must both use it to agree on table and column. Padding is ignored,
// and an empty type gives false.
bool esteFacturaLibera(const QString &tip)
{
    const QString t = tip.trimmed();
    return t == QLatin1String("FS") || t == QLatin1String("FP") || t == QLatin1String("OF");
}

} // namespace

// Shared path of the two remarks commands. tipDocument and idDocument are references to the
// dialog's own fields, so assigning them here hands the values to the dialog; this has to happen
// before showModal. The column named by coloana must exist in the table chosen below.
void TfsVechiFM::corecteazaObservatii(TmodifTextDocumentFM *dialog, QString &tipDocument, int &idDocument,
                                      const QString &coloana)
{
    if (!verificaCorectie(true, true, true))
        return;
    dialog->Label1->setText(QStringLiteral("Factura ") + fsVechiQ->field(QStringLiteral("nrfactura")).asString());
    dialog->Memo1->clear();
    tipDocument = fsVechiQ->field(QStringLiteral("tipdoc")).asString().trimmed();
    // The free invoices keep their texts on their document, the others on the invoice.
    const bool inDocument = esteFacturaLibera(tipDocument);
    // For example, a tipdoc of "FP " is trimmed to "FP", so the id is iddoc and the text is read
    // from doc; a type outside the three free ones takes idfactura and reads from factura. Id,
    // table and key column must switch together, or the text of an unrelated record would be
    // loaded.
    idDocument = fsVechiQ->field(inDocument ? QStringLiteral("iddoc") : QStringLiteral("idfactura")).asInteger();
    dialog->Memo1->setPlainText(utilityFM()->citesteCampTextLung(
        inDocument ? QStringLiteral("doc") : QStringLiteral("factura"), coloana,
        inDocument ? QStringLiteral("iddoc") : QStringLiteral("idfactura"), QString::number(idDocument)));
    platform::ui::showModal(dialog);
    reimprospateazaLista();
}

// The column name differs between the two tables: obsnir in doc, obs in factura. It is chosen
// before corecteazaObservatii runs its guard, so the empty list is handled here too: the type
// becomes an empty string, "obs" is picked, and the guard returns before the column is used.
void TfsVechiFM::completeazaObservatii1Click()
{
    TmodifObsFM *d = modifObsFM();
    const bool libera = esteFacturaLibera(fsVechiQ->isActive() && !fsVechiQ->isEmpty()
                                              ? fsVechiQ->field(QStringLiteral("tipdoc")).asString()
                                              : QString());
    corecteazaObservatii(d, d->tipDocument, d->idDocument, libera ? QStringLiteral("obsnir") : QStringLiteral("obs"));
}

void TfsVechiFM::Modificaobservatiilabeneficiarfacturasubdatebeneficiarfactura1Click()
{
    TmodifObsBeneficiarFM *d = modifObsBeneficiarFM();
    // The column has the same name in both tables, so no choice by document type is needed here.
    corecteazaObservatii(d, d->tipDocument, d->idDocument, QStringLiteral("obsbeneficiar"));
}

void TfsVechiFM::Modificadescrierefactura1Click()
{
    // The lock test is switched off, so for the description only a selected row and the right to
    // correct count.
    if (!verificaCorectie(true, false, true))
        return;
    TmodifDescriereFacturaFM *d = modifDescriereFacturaFM();
    d->idFactura = fsVechiQ->field(QStringLiteral("idfactura")).asInteger();
    d->idDoc = fsVechiQ->field(QStringLiteral("iddoc")).asInteger();
    d->Label1->setText(QStringLiteral("Factura ") + fsVechiQ->field(QStringLiteral("nrfactura")).asString());
    // The stored description: the list shows "** ANULATA **" for a cancelled invoice.
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("select denfactura from factura where idfactura = :pidfactura"));
    q.setParam(QStringLiteral("pidfactura"), d->idFactura);
    q.open();
    // The text is set even when the query finds nothing, so the field does not keep an earlier
    // description.
    d->descriereFacturaEB->setText(q.isEmpty() ? QString() : q.field(0).asString());
    platform::ui::showModal(d);
    reimprospateazaLista();
}

void TfsVechiFM::Corecteazaaltedateinantetfacturapunctdelucruetc1Click()
{
    const bool goala = !fsVechiQ->isActive() || fsVechiQ->isEmpty();
    // The lock is tested here, ahead of the right, and testANAF is therefore off in the call
    // below, which avoids a second lookup. The !goala test protects the field reads; the empty
    // list itself is turned away by verificaCorectie.
    if (!goala && esteFacturaSelectataBlocataANAF(QStringLiteral("modificata")))
        return;
    if (!verificaCorectie(true, false, true))
        return;
    TmodifAlteDateFM *d = modifAlteDateFM();
    d->Label1->setText(QStringLiteral("Factura ") + fsVechiQ->field(QStringLiteral("nrfactura")).asString());
    // Cleared first because the text is set only if the query returns a row.
    d->Memo1->clear();
    d->idFactura = fsVechiQ->field(QStringLiteral("idfactura")).asInteger();
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("select altedate from factura where idfactura=:pidfactura"));
    q.setParam(QStringLiteral("pidfactura"), d->idFactura);
    q.open();
    if (!q.isEmpty())
        d->Memo1->setPlainText(q.field(0).asString());
    platform::ui::showModal(d);
}

void TfsVechiFM::Corecteazadataintocmiriifacturii1Click()
{
    // Only the lock guards the date: any user may correct it.
    if (!fsVechiQ->isActive() || fsVechiQ->isEmpty())
        return;
    if (esteFacturaSelectataBlocataANAF(QStringLiteral("modificata")))
        return;
    // The result of the calendar dialog is not examined, so the question that follows is the point
    // where the user can still back out.
    platform::ui::showModal(calendarFM());
    if (!platform::ui::questionYesNo(QStringLiteral("ATENTIE!\r\nDoriti modificarea DATEI de intocmire a FACTURII?"),
                                     QStringLiteral("Mesaj")))
        return;
    // The date goes through dd.MM.yyyy text, for example 5 March 2024 as "05.03.2024", before the
    // helper turns it into the form bound as :pdata.
    const QString data = utilityFM()->convertesteDataPentruSql(
        calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy")));
    const int idFactura = fsVechiQ->field(QStringLiteral("idfactura")).asInteger();
    // Both ids are read before the updates and kept in locals, since idDoc is needed again after
    // the list has been closed and reopened. A null iddoc would match no row in the doc and
    // miscare updates.
    const QVariant idDoc = fsVechiQ->field(QStringLiteral("iddoc")).value();
    platform::Database &db = principalFM()->facturareDB;
    try {
        // The date is stored in three tables, on the invoice, its document and the document's
        // movements. The updates share one transaction so that a failure in one does not leave the
        // tables with different dates.
        platform::runTransaction(db, [&] {
            const struct
            {
                const char *sql;
                const char *cheie;
                QVariant valoare;
            } pasi[] = {
                {"update factura set datafactura = :pdata where idfactura = :pid", "pid", idFactura},
                {"update doc set datadoc = :pdata where iddoc = :pid", "pid", idDoc},
                {"update miscare set datadoc = :pdata where iddoc = :pid", "pid", idDoc},
            };
            // Each step binds the same date and its own id; the first uses the invoice id, the
            // other two the document id. A new step must keep the :pdata name and give its key
            // parameter in cheie.
            for (const auto &p : pasi) {
                platform::Query q(db);
                q.setSql(QString::fromLatin1(p.sql));
                q.setParam(QStringLiteral("pdata"), data);
                q.setParam(QString::fromLatin1(p.cheie), p.valoare);
                q.exec();
            }
        });
    } catch (const platform::DbError &e) {
        // On a database error the function returns here, so the success message is not shown and
        // the list stays open on its current row.
        platform::ui::message(QStringLiteral("Modificare data NEREALIZATA!\r\n") + e.message(), QStringLiteral("Atentie"),
                              Icon::Warning);
        return;
    }
    mesajOk(QStringLiteral("Data a fost modificata cu SUCCES!\r\n\r\nATENTIE - daca lucrati cu stocuri dupa metoda "
                           "FIFO\r\nva recomandam sa rulati REFACERE STOC din fereastra Gestiune->STOC ."),
            QStringLiteral("Mesaj"));
    // Reopening the query loads the new date, and locate then returns to the corrected invoice
    // through the iddoc saved earlier.
    fsVechiQ->close();
    fsVechiQ->open();
    fsVechiQ->locate(QStringLiteral("iddoc"), idDoc, true);
}

void TfsVechiFM::ScriepefacturaTVALAINCASARE1Click()
{
    seteazaTvaLaIncasare(true);
}

void TfsVechiFM::NUscriepefacturaTVALAINCASARE1Click()
{
    seteazaTvaLaIncasare(false);
}

// Stores the flag as 1 or NULL, never 0, so a query that looks for unmarked invoices has to test
// for NULL. The only precondition is a selected row.
void TfsVechiFM::seteazaTvaLaIncasare(bool scrie)
{
    if (!fsVechiQ->isActive() || fsVechiQ->isEmpty())
        return;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(scrie ? QStringLiteral("UPDATE factura SET tvalaincasare = 1 WHERE idfactura = :pidfactura ")
                   : QStringLiteral("UPDATE factura SET tvalaincasare = NULL WHERE idfactura = :pidfactura "));
    q.setParam(QStringLiteral("pidfactura"), fsVechiQ->field(QStringLiteral("idfactura")).value());
    q.exec();
    reimprospateazaLista();
}

// --- Bank account ---

void TfsVechiFM::Modificaconturilebancarepefactura1Click()
{
    // Only the lock guards the account.
    if (!fsVechiQ->isActive() || fsVechiQ->isEmpty())
        return;
    if (esteFacturaSelectataBlocataANAF(QStringLiteral("modificata")))
        return;
    // The dialog receives just the invoice id, and the list is not refreshed after it closes.
    TmodifContBancarPeFacturaFM *d = modifContBancarPeFacturaFM();
    d->idFactura = fsVechiQ->field(QStringLiteral("idfactura")).asInteger();
    platform::ui::showModal(d);
}

// --- Payment method ---

void TfsVechiFM::CorecteazaModalitateadePlatainscrisapeFactura1Click()
{
    if (!verificaCorectie(true, true, true))
        return;
    TschimbaModPlataFM *d = schimbaModPlataFM();
    d->Label1->setText(QStringLiteral("Factura: ") + fsVechiQ->field(QStringLiteral("nrfactura")).asString());
    d->idFactura = fsVechiQ->field(QStringLiteral("idfactura")).asInteger();
    d->nrFactura = fsVechiQ->field(QStringLiteral("nrfactura")).asString();
    d->idFirma = fsVechiQ->field(QStringLiteral("idfirma")).asInteger();
    d->dataFactLL->setText(fsVechiQ->field(QStringLiteral("datafactura")).asDate().toString(QStringLiteral("dd.MM.yyyy")));
    // idFactura must already be set on the dialog, since it is the key of this lookup. The call
    // also overwrites the member codModPlataFactura, which is not used by this command.
    d->modPlataLL->setText(QStringLiteral("Modalitatea de plata: ") + citesteModalitatePlataFactura(d->idFactura));
    d->monedaLL->setText(fsVechiQ->field(QStringLiteral("codvaluta")).asString());
    platform::ui::showModal(d);
    reimprospateazaLista();
}

void TfsVechiFM::ModificaFormatulFacturiiA4A52X23X31Click()
{
    if (!verificaCorectie(true, false, true))
        return;
    TschimbaFormatFM *d = schimbaFormatFM();
    // The label and date come from the document columns nrdoc and datadoc, not from nrfactura and
    // datafactura as in the payment method command.
    d->Label1->setText(QStringLiteral("Factura ") + fsVechiQ->field(QStringLiteral("nrdoc")).asString());
    d->idFactura = fsVechiQ->field(QStringLiteral("idfactura")).asInteger();
    d->dataFactEB->setText(fsVechiQ->field(QStringLiteral("datadoc")).asDate().toString(QStringLiteral("dd.MM.yyyy")));
    d->modPlataLL->setText(QStringLiteral("Modalitatea de plata: ") + citesteModalitatePlataFactura(d->idFactura));
    // Valid only after the call above, which leaves the payment code of this invoice in
    // codModPlataFactura as a side effect. Swapping the two lines would pass the code of an
    // earlier lookup.
    d->codModPlata = codModPlataFactura;
    platform::ui::showModal(d);
    reimprospateazaLista();
}

// Returns the payment text and also stores the payment code in codModPlataFactura for the caller.
// The text is the first that applies: the due date sentence for code 6 without a cecchitanta text,
// then cecchitanta, then the description from modplata. The left join keeps invoices without a
// matching payment method in the result.
QString TfsVechiFM::citesteModalitatePlataFactura(int idFactura)
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("select m.codmodplata, m.descmodplata, f.scadentzile, f.valoare, f.cecchitanta, "
                            "f.datascadenta from factura AS f left join modplata AS m on m.codmodplata = f.codmodplata "
                            "where f.idfactura = :pidfactura"));
    q.setParam(QStringLiteral("pidfactura"), idFactura);
    q.open();
    if (q.isEmpty()) {
        // Reset so that the code of a previously read invoice does not survive a lookup that finds
        // nothing.
        codModPlataFactura = 0;
        return QString();
    }
    codModPlataFactura = q.field(QStringLiteral("codmodplata")).asInteger();
    const QString text = q.field(QStringLiteral("cecchitanta")).asString();
    // With code 6, an empty cecchitanta, 30 days and a due date of 15 April 2024 the result is
    // "Scadent la 30 zile - 15.04.2024". If cecchitanta holds text, that text wins even for code 6
    // and is returned untrimmed.
    if (codModPlataFactura == 6 && text.trimmed().isEmpty())
        return QStringLiteral("Scadent la ") + q.field(QStringLiteral("scadentzile")).asString()
            + QStringLiteral(" zile - ")
            + q.field(QStringLiteral("datascadenta")).asDate().toString(QStringLiteral("dd.MM.yyyy"));
    if (!text.trimmed().isEmpty())
        return text;
    return q.field(QStringLiteral("descmodplata")).asString();
}

// --- Warehouse of the lines ---

void TfsVechiFM::Modificagestiuneadincaresauscosprodusele1Click()
{
    // A selected row is the only condition here; neither the lock nor the right to correct is
    // tested.
    if (!fsVechiQ->isActive() || fsVechiQ->isEmpty())
        return;
    TmodifGestiuneaRepereFacturaFM *d = modifGestiuneaRepereFacturaFM();
    d->nrFacturaEB->setText(fsVechiQ->field(QStringLiteral("nrfactura")).asString());
    d->dataFacturaEB->setText(fsVechiQ->field(QStringLiteral("datadoc")).asDate().toString(QStringLiteral("dd.MM.yyyy")));
    d->beneficiarEB->setText(fsVechiQ->field(QStringLiteral("denfirma")).asString());
    // Both ids are handed over as text in edit fields, not as integer members as in the other
    // dialogs, so these fields must be filled before showModal.
    d->iddocEB->setText(fsVechiQ->field(QStringLiteral("iddoc")).asString());
    d->idfacturaEB->setText(fsVechiQ->field(QStringLiteral("idfactura")).asString());
    platform::ui::showModal(d);
}
