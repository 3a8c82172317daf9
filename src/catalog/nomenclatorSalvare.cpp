// Saving what the catalogue's edit panel holds: a new product (its name,
// product and warehouse rows) or an existing product in one more warehouse.
// A saved product is never changed here.
#include "catalog/nomenclator.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <stdexcept>

namespace {

void mesaj(const QString &text, const QString &titlu = QStringLiteral("Mesaj"))
{
    platform::ui::message(text, titlu, platform::ui::Icon::None);
}

// Empty text becomes a null QVariant that still carries the string type, so the column receives
// NULL and not an empty string. Nothing is trimmed here: two spaces would be stored as two spaces,
// so the callers trim first.
QVariant textSauNullNomenclatorSalvare(const QString &text)
{
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

// The number travels to the database as text with up to 15 significant digits. QString::number
// writes a decimal point whatever the locale, so 1234.5 gives "1234.5" and 0.1 + 0.2 gives "0.3".
// From 1e15 upwards the 'g' format turns to exponent form, "1e+15".
QVariant numar(double valoare)
{
    return QString::number(valoare, 'g', 15);
}

// Runs a statement that has no parameters and returns no rows, here the savepoint commands. A
// DbError is not caught, so it reaches the caller.
void executa(platform::Database &db, const QString &sql)
{
    platform::Query q(db);
    q.setSql(sql);
    q.exec();
}

// The id of the name row: the stored name equal without regard to case, or a
// new row. When the new row cannot be written the name is looked up once more
// (it may have been stored meanwhile); with no row at all the save cannot go on.
int idDenumire(platform::Database &db, const QString &denumire, const QString &eticheta)
{
    platform::Query q(db);
    // With upper() on both sides "Surub M8" finds a stored "SURUB M8". The stored spelling then
    // stays as it is and eticheta is not used.
    q.setSql(QStringLiteral("select * from denreper where upper(denreper_ro) = upper(:pdenreper)"));
    q.setParam(QStringLiteral("pdenreper"), denumire);
    q.open();
    if (!q.isEmpty())
        return q.field(QStringLiteral("iddenreper")).asInteger();
    try {
        // Needs the transaction that salvezBBClick has already opened. A database such as
        // PostgreSQL refuses further statements in a transaction after one has failed; the
        // savepoint confines a failed insert, so the second lookup below can still run.
        executa(db, QStringLiteral("SAVEPOINT salvare_denumire"));
        platform::Query ins(db);
        ins.setSql(QStringLiteral("insert into denreper (denreper_ro, eticheta) values (:pdenrep, :peticheta)"));
        ins.setParam(QStringLiteral("pdenrep"), denumire);
        ins.setParam(QStringLiteral("peticheta"), textSauNullNomenclatorSalvare(eticheta));
        ins.exec();
        // The sequence is read straight after the insert, while its current value still belongs to
        // the new row. A DbError raised here also goes to the rollback below, which takes the new
        // name away again.
        const int id = principalFM()->valoareCurentaSecventa(QStringLiteral("denreper_iddenreper_seq"));
        executa(db, QStringLiteral("RELEASE SAVEPOINT salvare_denumire"));
        return id;
    } catch (const platform::DbError &) {
        // Undoes the insert but leaves the caller's transaction open. If this command fails as
        // well, its DbError leaves the function, because a catch block does not guard itself.
        executa(db, QStringLiteral("ROLLBACK TO SAVEPOINT salvare_denumire"));
    }
    platform::Query din(db);
    din.setSql(QStringLiteral("SELECT iddenreper FROM denreper WHERE upper(denreper_ro) = upper(:pdenreper_ro)"));
    din.setParam(QStringLiteral("pdenreper_ro"), denumire);
    din.open();
    if (din.isEmpty())
        throw platform::DbError(QStringLiteral("Denumirea produsului nu a putut fi salvata."));
    return din.field(QStringLiteral("iddenreper")).asInteger();
}

} // namespace

// True when this exact code already has a row in the given warehouse. The inner join on gest_nom
// matters: a code known in warehouse 1 and asked for in warehouse 2 gives false, so that product
// can still be added there. Unlike names, codes are compared with regard to case.
bool TnomenclatorFM::verificaCodLaGestiune(const QString &cod, int idGestiune)
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT n.idreper FROM nomenclator n INNER JOIN gest_nom gn ON n.idreper = gn.idreper "
                            "WHERE n.cod = :pcod AND gn.idgestiune = :pidgestiune"));
    q.setParam(QStringLiteral("pcod"), cod);
    q.setParam(QStringLiteral("pidgestiune"), idGestiune);
    q.open();
    return !q.isEmpty();
}

// Checks the panel first and writes afterwards. Each failed check shows a message and returns
// before a transaction exists, so the typed values stay for correction. The writes then go in the
// order of their keys: the name id is needed by the product row, and the product id by the
// warehouse row.
void TnomenclatorFM::salvezBBClick()
{
    TprincipalFM *p = principalFM();
    // Called before separatorMii is read and before the weights and prices are parsed; keep it
    // ahead of both.
    seteazaSeparatori();
    const QString cod = codEB->text().trimmed();
    const int idGestiune = idGestiuneAleasa();
    // An empty code skips this test, as products may be saved without one; it is stored as NULL
    // further down.
    if (!cod.isEmpty() && verificaCodLaGestiune(cod, idGestiune)) {
        mesaj(QStringLiteral("Acest cod exista in nomenclator la gestiunea selectata"));
        return;
    }
    if (idGestiune == 0) {
        mesaj(QStringLiteral("Nu a fost selectata gestiunea"));
        gestLCB->setFocus();
        return;
    }
    if (denEB->text().trimmed().isEmpty()) {
        mesaj(QStringLiteral("Specificati denumirea produsului"));
        denEB->setFocus();
        return;
    }
    if (umLCB->currentText().isEmpty()) {
        mesaj(QStringLiteral("Nu ati selectat unitatea de masura"));
        umLCB->setFocus();
        return;
    }
    if (tvaDBLCB->currentText().isEmpty()) {
        mesaj(QStringLiteral("Nu ati selectat TVA-ul"));
        tvaDBLCB->setFocus();
        return;
    }
    if (pretFaraTVaEB->text().trimmed().isEmpty()) {
        mesaj(QStringLiteral("Nu ati preluat pretul produsului"));
        pretFaraTVaEB->setFocus();
        return;
    }
    const QString mii = QString(p->separatorMii);
    const QString neta = greutateEB->text().trimmed();
    const QString bruta = greutateBrutaEB->text().trimmed();
    // The weights are compared only when both are filled in. Net 2 with gross 1.5 stops the save,
    // while net 2 with gross 2 passes because the test is strictly "smaller".
    if (!neta.isEmpty() && !bruta.isEmpty()) {
        bool maiMica = false;
        try {
            maiMica = utilityFM()->textInNumarFaraSeparator(bruta, mii)
                      < utilityFM()->textInNumarFaraSeparator(neta, mii);
        } catch (const std::invalid_argument &) {
            // Not a number: the save below refuses it.
        }
        if (maiMica) {
            mesaj(QStringLiteral("Greutatea BRUTA este mai mica decat greutatea NETA!\r\nModificati una dintre greutati asfel incat Greutatea BRUTA sa fie mai mare sau egala cu Greutatea NETA"));
            greutateBrutaEB->setFocus();
            return;
        }
    }
    // A single weight counts for both: net 5 with no gross puts 5 in the gross field too. The
    // fields themselves are changed, so the insert below, which reads them again, sees the copied
    // value.
    if (!neta.isEmpty() && bruta.isEmpty())
        greutateBrutaEB->setText(greutateEB->text());
    else if (neta.isEmpty() && !bruta.isEmpty())
        greutateEB->setText(greutateBrutaEB->text());

    platform::Database &db = p->facturareDB;
    try {
        // From here on nothing counts until commit(). Each early return below leaves this block
        // without it, so a name row added by idDenumire is given up together with the rest.
        platform::Transaction t(db);
        const int idDen = idDenumire(db, denEB->text(), etichetaMM->toPlainText().trimmed());

        int idReper = 0;
        platform::Query existent(db);
        existent.setSql(QStringLiteral("SELECT cod, pret, um, idreper FROM nomenclator WHERE iddenreper = :piddenreper"));
        existent.setParam(QStringLiteral("piddenreper"), idDen);
        existent.open();
        // A product with this name leads to the warehouse row alone. If it is stored with code
        // "A1" and the panel says "A2", the save stops and shows "A1"; if the codes agree, its
        // idreper is reused and the product insert is skipped.
        if (!existent.isEmpty()) {
            const QString codStocat = existent.field(QStringLiteral("cod")).asString();
            if (codStocat != cod) {
                mesaj(QStringLiteral("Aceasta denumire este in nomenclator cu codul ") + codStocat);
                return;
            }
            idReper = existent.field(QStringLiteral("idreper")).asInteger();
        } else {
            // These two flags decide three things together: the extra columns, their placeholders
            // and the parameters set later. Testing something else in one of the places would
            // leave a placeholder without a value or a value without a placeholder.
            const bool cuAcciza = accizeCB->isChecked() && !accizaEB->text().trimmed().isEmpty();
            const bool cuFractie = p->optiune91 != 0 && !fractieEB->text().trimmed().isEmpty();
            // The optional columns come after the first five, their values after the first five values.
            QString sql = QStringLiteral("insert into nomenclator( iddenreper, cod, codbare, um, idcotatva ");
            if (cuAcciza)
                sql += QStringLiteral(" , idacciza, valacciza ");
            if (cuFractie)
                sql += QStringLiteral(" , fractie, umfractie ");
            sql += QStringLiteral(", codvaluta, obsnomenclator, greutate, greutatebruta, cantPachet, umReferinta, cantReferinta  ) values( :piddenreper, :pcod, :pcodbare, :pum, :pidcotatva ");
            if (cuAcciza)
                sql += QStringLiteral(" , :pidacciza , :pvalacciza ");
            if (cuFractie)
                sql += QStringLiteral(" , :pfractie, :pumfractie ");
            sql += QStringLiteral(", :pcodvaluta, :pobsnomenclator, :pgreutate, :pgreutatebruta, :pcantPachet, :pumReferinta, :pcantReferinta) ");
            platform::Query ins(db);
            ins.setSql(sql);
            ins.setParam(QStringLiteral("piddenreper"), idDen);
            ins.setParam(QStringLiteral("pcod"), textSauNullNomenclatorSalvare(cod));
            ins.setParam(QStringLiteral("pcodbare"), textSauNullNomenclatorSalvare(codBareEB->text().trimmed()));
            ins.setParam(QStringLiteral("pum"), umLCB->currentText());
            ins.setParam(QStringLiteral("pidcotatva"), tvaDBLCB->keyValue().toInt());
            if (cuAcciza) {
                ins.setParam(QStringLiteral("pidacciza"), accizeDBLCB->keyValue().toInt());
                ins.setParam(QStringLiteral("pvalacciza"), numar(utilityFM()->textInNumar(accizaEB->text())));
            }
            if (cuFractie) {
                bool intreg = false;
                // Only whole numbers pass: "2" is accepted, while "2.5" clears the flag. The
                // exception then goes to the last catch of this method, and the save ends
                // uncommitted.
                const int fractie = fractieEB->text().trimmed().toInt(&intreg);
                if (!intreg)
                    throw std::invalid_argument("fractie");
                ins.setParam(QStringLiteral("pfractie"), fractie);
                ins.setParam(QStringLiteral("pumfractie"), umFractieDBLCB->currentText());
            }
            ins.setParam(QStringLiteral("pcodvaluta"), monedaDBLCB->keyValue());
            ins.setParam(QStringLiteral("pobsnomenclator"), textSauNullNomenclatorSalvare(obsnomenclatorMM->toPlainText().trimmed()));
            // Read again rather than taken from neta and bruta, which were filled before one
            // weight was copied over to the other.
            const QString net = greutateEB->text().trimmed();
            const QString brut = greutateBrutaEB->text().trimmed();
            // A typed null, so that a missing weight is stored as NULL and not as 0.
            const QVariant nimic(QMetaType(QMetaType::Double));
            ins.setParam(QStringLiteral("pgreutate"),
                         net.isEmpty() ? nimic : numar(utilityFM()->textInNumarFaraSeparator(net, mii)));
            const QString greutateBruta = brut.isEmpty() ? net : brut;
            ins.setParam(QStringLiteral("pgreutatebruta"),
                         greutateBruta.isEmpty() ? nimic
                                                 : numar(utilityFM()->textInNumarFaraSeparator(greutateBruta, mii)));
            ins.setParam(QStringLiteral("pcantpachet"), numar(utilityFM()->textInNumar(cantPachetEB->text())));
            ins.setParam(QStringLiteral("pumreferinta"), umReferintaDBLCB->currentText());
            ins.setParam(QStringLiteral("pcantreferinta"), numar(utilityFM()->textInNumar(cantReferintaEB->text())));
            // Caught here, inside the outer try, so that the database's own text can be shown; the
            // outer handler returns without a message.
            try {
                ins.exec();
            } catch (const platform::DbError &e) {
                mesaj(QStringLiteral("Eroare la salvarea codului de produs!\r\n") + e.message(),
                      QStringLiteral("Erorare"));
                return;
            }
            // Must follow the insert directly: this id ties the warehouse row below to the new
            // product.
            idReper = p->valoareCurentaSecventa(QStringLiteral("nomenclator_idreper_seq"));
        }

        const QString pret = pretFaraTVaEB->text().trimmed();
        QString sql = QStringLiteral("insert into gest_nom( idreper, idgestiune, codvaluta, faratva ");
        // The price column and its placeholder are added under the same condition, and in the same
        // position, as the value set further down.
        if (!pret.isEmpty())
            sql += QStringLiteral(", pret");
        sql += QStringLiteral(", idlocgestiune, idgrupaprodus ) values( :pidrep, :pidgest, :pcodvaluta, :pfaratva ");
        if (!pret.isEmpty())
            sql += QStringLiteral(", :ppret");
        sql += QStringLiteral(", :pidlocgestiune, :pidgrupaprodus  ) ");
        platform::Query gn(db);
        gn.setSql(sql);
        gn.setParam(QStringLiteral("pidrep"), idReper);
        gn.setParam(QStringLiteral("pidgest"), idGestiune);
        gn.setParam(QStringLiteral("pcodvaluta"), monedaDBLCB->keyValue());
        // The column records "without VAT", the reverse of the button: price with VAT checked
        // gives 0, otherwise 1.
        gn.setParam(QStringLiteral("pfaratva"), cuTvaRB->isChecked() ? 0 : 1);
        if (!pret.isEmpty())
            gn.setParam(QStringLiteral("ppret"), numar(utilityFM()->textInNumar(pret)));
        const QVariant nimic(QMetaType(QMetaType::Int));
        // The text is tested before the key is used, because toInt() on a key that is not set
        // gives 0, and 0 would be stored as a group id. With the option off or nothing chosen the
        // column gets NULL; the location below follows the same rule with optiune72.
        const bool cuGrupa = p->optiune73 != 0 && !grupaProdusDBLCB->currentText().isEmpty();
        gn.setParam(QStringLiteral("pidgrupaprodus"), cuGrupa ? QVariant(grupaProdusDBLCB->keyValue().toInt()) : nimic);
        const bool cuLocatie = p->optiune72 != 0 && !locGestiuneDBLCB->currentText().isEmpty();
        gn.setParam(QStringLiteral("pidlocgestiune"),
                    cuLocatie ? QVariant(locGestiuneDBLCB->keyValue().toInt()) : nimic);
        try {
            gn.exec();
        } catch (const platform::DbError &) {
            mesaj(QStringLiteral("Produsul exista in gestiunea selectata!"), QStringLiteral("Atentionare"));
            return;
        }
        // The single commit, so that name, product and warehouse rows appear together or not at
        // all.
        t.commit();
    } catch (const platform::DbError &) {
        return; // rolled back; nothing was saved
    } catch (const std::invalid_argument &) {
        return; // a number that is not one: rolled back
    }
    // Reached only after the commit; after a refused or failed save the panel keeps its contents.
    golesteDupaSalvare();
}

// Prepares the panel for the next product. The warehouse, VAT rate and currency are not reset by
// the lines below.
void TnomenclatorFM::golesteDupaSalvare()
{
    TprincipalFM *p = principalFM();
    codEB->clear();
    denEB->clear();
    pretFaraTVaEB->clear();
    // With no unit selected, the unit check in salvezBBClick stops the next save until one is
    // chosen.
    umLCB->setCurrentIndex(-1);
    accizeDBLCB->setCurrentIndex(-1);
    accizaEB->clear();
    // With optiune74 on, both stock limits restart at "0"; otherwise they are left empty.
    const QString limita = p->optiune74 != 0 ? QStringLiteral("0") : QString();
    stocMinimEB->setText(limita);
    stocMaximEB->setText(limita);
    // Not empty on purpose of the save: with optiune91 on, a new product gets fraction 1 unless
    // another value is typed.
    fractieEB->setText(QStringLiteral("1"));
    accizeCB->setChecked(false);
    arataCampuriAcciza(false);
    existaLaAltaGestLL->hide();
    reincarcaListaGestiune();
    codEB->setFocus();
}
