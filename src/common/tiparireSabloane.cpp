/*
 * Reads and writes the layout templates and their stored properties through the main window's
 * invoicing connection, with a new query object in each operation. Readers let database errors
 * through and turn a missing row into 0 or false. Writes of templates and properties come in two
 * layers: the FaraMesaj methods run the SQL and let errors escape, while the methods around them
 * show a message and then either rethrow or carry on. Since 0 is also a valid stored value,
 * existaProprietate is what tells a missing property from a zero one. Activating a template clears
 * the others in the same transaction, which the readers of the active template rely on.
 */
#include "common/tiparireSabloane.h"

#include "app/principal.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"

namespace {

// Goes through principalFM() at each call, so the main window has to exist before any method here
// is used.
platform::Database &bdTiparireSabloane()
{
    return principalFM()->facturareDB;
}

// Form name written with the properties added from the designer's box; the other inserts get
// theirs from the caller.
const QString kRaportFactura = QStringLiteral("rapFactServ2007FM");

// A message with an empty title and an OK button.
void mesajSimplu(const QString &text)
{
    platform::ui::message(text, QString(), platform::ui::Icon::None);
}

// Opens the query itself, so SQL and parameters must be set beforehand. Only the first row is
// read, from a column that must be called valoare.
double primaValoare(platform::Query &q)
{
    q.open();
    return q.isEmpty() ? 0.0 : q.field(QStringLiteral("valoare")).asFloat();
}

} // namespace

// Takes the first row without an ORDER BY, which is unambiguous as long as a single invoice
// template is active, the state activeazaSablon sets up.
int TtiparireSabloane::citesteSablonFacturaActiv()
{
    platform::Query q(bdTiparireSabloane());
    q.setSql(QStringLiteral("select idsablon from sablonraport where tipdoc='F' and activ=1"));
    q.open();
    return q.isEmpty() ? 0 : q.field(QStringLiteral("idsablon")).asInteger();
}

// The template is found through the join, so callers need no id. A result of 0 can mean a stored
// zero, an absent row or no active template.
double TtiparireSabloane::citesteProprietateSablonActiv(const QString &numeCamp, const QString &proprietate)
{
    platform::Query q(bdTiparireSabloane());
    q.setSql(QStringLiteral("select sp.valoare from setariproprietati sp "
                            "inner join sablonraport s on s.idsablon = sp.idsablon "
                            "where s.tipdoc = 'F' and s.activ = 1 and sp.proprietate = :pproprietate "
                            "and sp.dencamp = :pdencamp"));
    q.setParam(QStringLiteral("pproprietate"), proprietate);
    q.setParam(QStringLiteral("pdencamp"), numeCamp);
    return primaValoare(q);
}

// Name and kind are compared as stored, with no trimming or case folding, unlike the check in
// verificaDenumireSablon: "model a" does not find "Model A".
int TtiparireSabloane::citesteIdSablon(const QString &tipDocument, const QString &denumireSablon)
{
    platform::Query q(bdTiparireSabloane());
    q.setSql(QStringLiteral("select * from sablonraport where tipdoc=:pptipdoc and denumiresablon=:ppdensablon "));
    q.setParam(QStringLiteral("pptipdoc"), tipDocument);
    q.setParam(QStringLiteral("ppdensablon"), denumireSablon);
    q.open();
    return q.isEmpty() ? 0 : q.field(QStringLiteral("idsablon")).asInteger();
}

// The only reader that also filters by report form, so the same field name can hold different
// values on different forms.
double TtiparireSabloane::citesteValoareProprietate(int idSablon, const QString &numeRaport, const QString &numeCamp,
                                                    const QString &proprietate)
{
    platform::Query q(bdTiparireSabloane());
    q.setSql(QStringLiteral("select valoare from setariproprietati where idsablon = :pidsablon "
                            "and numeraport = :pnumeraport and dencamp = :pdencamp and proprietate = :pproprietate"));
    q.setParam(QStringLiteral("pidsablon"), idSablon);
    q.setParam(QStringLiteral("pnumeraport"), numeRaport);
    q.setParam(QStringLiteral("pdencamp"), numeCamp);
    q.setParam(QStringLiteral("pproprietate"), proprietate);
    return primaValoare(q);
}

// Does not look at the report form: a row stored for any form of the template counts as present.
bool TtiparireSabloane::existaProprietate(int idSablon, const QString &numeCamp, const QString &proprietate)
{
    platform::Query q(bdTiparireSabloane());
    q.setSql(QStringLiteral("select 1 from setariproprietati where idsablon = :pidsablon and dencamp = :pdencamp "
                            "and proprietate = :pproprietate"));
    q.setParam(QStringLiteral("pidsablon"), idSablon);
    q.setParam(QStringLiteral("pdencamp"), numeCamp);
    q.setParam(QStringLiteral("pproprietate"), proprietate);
    q.open();
    return !q.isEmpty();
}

void TtiparireSabloane::adaugaProprietateDinCaseta(int idSablon, const QString &numeCamp, const QString &proprietate,
                                                   double valoare)
{
    // The error ends here, so a caller adding several properties in turn goes on with the next one
    // and gets no sign of the failure beyond the message.
    try {
        adaugaValoareProprietateFaraMesaj(idSablon, kRaportFactura, numeCamp, proprietate, valoare);
    } catch (const platform::DbError &) {
        mesajSimplu(QStringLiteral("Eroare la salvarea proprietatilor x,y"));
    }
}

void TtiparireSabloane::salveazaProprietateLipsa(bool modConfigurare, int idSablon, const QString &numeCamp,
                                                 const QString &proprietate, double valoare)
{
    // The cheap tests come first, so outside configure mode, or with id 0 (no template), the
    // database is not queried. Because of the existence test, repeated calls do not overwrite a
    // value saved earlier. That test runs outside any try block, so its own database error does
    // reach the caller.
    if (modConfigurare && idSablon > 0 && !existaProprietate(idSablon, numeCamp, proprietate))
        adaugaProprietateDinCaseta(idSablon, numeCamp, proprietate, valoare);
}

int TtiparireSabloane::adaugaSablonFaraMesaj(const QString &denumire)
{
    // New templates are always of kind F and start inactive, so adding one does not disturb the
    // template in use.
    platform::Query q(bdTiparireSabloane());
    q.setSql(QStringLiteral("insert into sablonraport (tipdoc, denumiresablon, activ) "
                            "values ('F', :pdenumiresablon, 0)"));
    q.setParam(QStringLiteral("pdenumiresablon"), denumire);
    q.exec();
    // The id is read from the table's sequence, so this must directly follow the insert; another
    // insert into sablonraport in between would yield the wrong id.
    return principalFM()->valoareCurentaSecventa(QStringLiteral("sablonraport_idsablon_seq"));
}

int TtiparireSabloane::adaugaSablon(const QString &denumire)
{
    try {
        return adaugaSablonFaraMesaj(denumire);
    } catch (const platform::DbError &) {
        // The text suggests a duplicate name, but every database error of the insert ends up here.
        platform::ui::message(QStringLiteral("Salvare sablon nereusita. Verificati daca nu exista deja un sablon "
                                             "cu aceasta denumire."),
                              QStringLiteral("Atentie"), platform::ui::Icon::Warning);
        // Rethrown because there is no id to return.
        throw;
    }
}

// Unlike adaugaProprietateDinCaseta, this rethrows after the message, so the caller can stop its
// save.
void TtiparireSabloane::adaugaValoareProprietate(int idSablon, const QString &numeRaport, const QString &numeCamp,
                                                 const QString &proprietate, double valoare)
{
    try {
        adaugaValoareProprietateFaraMesaj(idSablon, numeRaport, numeCamp, proprietate, valoare);
    } catch (const platform::DbError &) {
        mesajSimplu(QStringLiteral("Eroare la salvarea valorilor"));
        throw;
    }
}

// A plain insert that does not look for an existing row; callers that need this test
// existaProprietate first, as salveazaProprietateLipsa does.
void TtiparireSabloane::adaugaValoareProprietateFaraMesaj(int idSablon, const QString &numeRaport,
                                                          const QString &numeCamp, const QString &proprietate,
                                                          double valoare)
{
    platform::Query q(bdTiparireSabloane());
    q.setSql(QStringLiteral("insert into setariproprietati (idsablon, numeraport, dencamp, proprietate, valoare) "
                            "values (:pidsablon, :pnumeraport, :pdencamp, :pproprietate, :pvaloare)"));
    q.setParam(QStringLiteral("pidsablon"), idSablon);
    q.setParam(QStringLiteral("pnumeraport"), numeRaport);
    q.setParam(QStringLiteral("pdencamp"), numeCamp);
    q.setParam(QStringLiteral("pproprietate"), proprietate);
    q.setParam(QStringLiteral("pvaloare"), valoare);
    q.exec();
}

// Only database errors bring up the message; an update that matches no row passes silently.
void TtiparireSabloane::actualizeazaValoareProprietate(int idSablon, const QString &numeCamp,
                                                       const QString &proprietate, double valoare)
{
    try {
        actualizeazaValoareProprietateFaraMesaj(idSablon, numeCamp, proprietate, valoare);
    } catch (const platform::DbError &) {
        mesajSimplu(QStringLiteral("Eroare la salvarea valorilor"));
        throw;
    }
}

// The condition leaves out the report form, so one call sets the value on every form of the
// template that stores this field and property.
void TtiparireSabloane::actualizeazaValoareProprietateFaraMesaj(int idSablon, const QString &numeCamp,
                                                                const QString &proprietate, double valoare)
{
    platform::Query q(bdTiparireSabloane());
    q.setSql(QStringLiteral("update setariproprietati set valoare = :pvaloare where idsablon = :pidsablon "
                            "and dencamp = :pdencamp and proprietate = :pproprietate"));
    q.setParam(QStringLiteral("pvaloare"), valoare);
    q.setParam(QStringLiteral("pidsablon"), idSablon);
    q.setParam(QStringLiteral("pdencamp"), numeCamp);
    q.setParam(QStringLiteral("pproprietate"), proprietate);
    q.exec();
}

bool TtiparireSabloane::esteSablonActiv(int idSablon)
{
    platform::Query q(bdTiparireSabloane());
    q.setSql(QStringLiteral("select activ from sablonraport where idsablon = :pidsablon"));
    q.setParam(QStringLiteral("pidsablon"), idSablon);
    q.open();
    // The emptiness test must come first, as an id without a row has no field to read; it gives
    // false.
    return !q.isEmpty() && q.field(QStringLiteral("activ")).asInteger() == 1;
}

// The typed name is trimmed and put in upper case, and the stored names get the same treatment in
// SQL, so " model a " collides with "Model A". Templates of all kinds are compared, not just
// invoice ones.
bool TtiparireSabloane::verificaDenumireSablon(const QString &denumire)
{
    const QString nume = denumire.trimmed().toUpper();
    // A substring test, so "Factura cu sigla 2" is refused as well. It comes before the query
    // because it needs no database access.
    if (nume.contains(QLatin1String("SIGLA"))) {
        platform::ui::message(QStringLiteral("Denumiti altfel sablonul. Denumirile continand cuvantul 'sigla' "
                                             "sunt rezervate."),
                              QStringLiteral("Mesaj"), platform::ui::Icon::Warning);
        return false;
    }
    platform::Query q(bdTiparireSabloane());
    q.setSql(QStringLiteral("select * from sablonraport where upper(trim(denumiresablon))=:pdensablon "));
    q.setParam(QStringLiteral("pdensablon"), nume);
    q.open();
    if (!q.isEmpty()) {
        platform::ui::message(QStringLiteral("Exista un sablon cu aceasta denumire. Atribuiti alta denumire noului "
                                             "sablon."),
                              QStringLiteral("Mesaj"), platform::ui::Icon::Warning);
        return false;
    }
    return true;
}

void TtiparireSabloane::activeazaSablon(int idSablon)
{
    try {
        platform::Transaction t(bdTiparireSabloane());
        platform::Query q(bdTiparireSabloane());
        // Clearing has to come before setting; in reverse order the template just activated would
        // be switched off again. The commit is reached only when both updates succeed.
        q.setSql(QStringLiteral("update sablonraport set activ = 0 where tipdoc = 'F'"));
        q.exec();
        q.setSql(QStringLiteral("update sablonraport set activ = 1 where idsablon = :pidsablon"));
        q.setParam(QStringLiteral("pidsablon"), idSablon);
        q.exec();
        t.commit();
    } catch (const platform::DbError &) {
        // The error is not passed on, so a caller that must know the outcome can ask
        // esteSablonActiv.
        mesajSimplu(QStringLiteral("Eroare la activarea sablonului"));
    }
}

// No other template takes over: if this was the active one, citesteSablonFacturaActiv then returns
// 0 and the properties of the active template read as 0.
void TtiparireSabloane::dezactiveazaSablon(int idSablon)
{
    try {
        platform::Transaction t(bdTiparireSabloane());
        platform::Query q(bdTiparireSabloane());
        q.setSql(QStringLiteral("update sablonraport set activ = 0 where idsablon = :pidsablon"));
        q.setParam(QStringLiteral("pidsablon"), idSablon);
        q.exec();
        t.commit();
    } catch (const platform::DbError &) {
        mesajSimplu(QStringLiteral("Eroare la dezactivarea sablonului"));
    }
}
