// Printing the receipts-and-payments register: its document and balance
// lines go into the print table rapregincasariplati, which the journal form
// prints (registers in lei only).
#include "cash/registruIncasariPlati.h"
#include "cash/rapRegIncasariPlati.h"

#include "app/principal.h"
#include "common/utility.h"
#include "invoicing/facturaServTiparire.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/report/components.h"
#include "platform/report/report.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QLineEdit>
#include <QTreeWidgetItem>

#include <exception>

// Copies the rows of ListView1 into a new temporary table, so the report shows what the list holds
// rather than the result of a fresh query. The table must not exist yet; BitBtn2Click drops it
// beforehand. On a handled error the user is told, the table is dropped and false is returned, so
// the report does not run on a half-filled table.
bool TregistruIncasariPlatiFM::completeazaTabelaRaport()
{
    TutilityFM *u = utilityFM();
    platform::Database &db = principalFM()->facturareDB;
    // Returns false so that a catch block can report, clean up and leave in one statement.
    auto eroare = [u](const QString &text, const QString &mesaj) {
        platform::ui::ask({QStringLiteral("Atentie"), text + mesaj, platform::ui::Icon::Warning, platform::ui::Ok,
                           platform::ui::Ok});
        u->stergeTabelaTemporara(QStringLiteral("rapregincasariplati"));
        return false;
    };
    try {
        platform::Query q(db);
        // CHAR(250) pads the text with spaces, which is why the report query in BitBtn2Click trims
        // these columns.
        q.setSql(QStringLiteral("CREATE TEMP TABLE rapregincasariplati (explicatii CHAR(250), denfirma CHAR(250), "
                                "datadocplata DATE, document CHAR(250), seria CHAR(250), incasarenumerar DECIMAL(15,5), "
                                "platanumerar DECIMAL(15,5), incasarebanca DECIMAL(15,5), platabanca DECIMAL(15,5), "
                                "cursschimb DECIMAL(15,4), echivalentron DECIMAL(15,4), deunde CHAR(1))"));
        q.exec();
    } catch (const platform::DbError &e) {
        return eroare(QStringLiteral("Eroare creare REGISTRU INCASARI-PLATI!\r\n"), e.message());
    }
    const QString mii(principalFM()->separatorMii);
    try {
        for (int r = 0; r < ListView1->itemCount(); ++r) {
            // Rows without a date are the period totals and stay out of the table. Balance rows
            // have a date and go in.
            if (ListView1->text(r, colData).isEmpty())
                continue;
            // A blank cell becomes a NULL of type double, so the absence of an amount does not
            // reach the number parser.
            auto numar = [&](int c) {
                const QString t = ListView1->text(r, c).trimmed();
                return t.isEmpty() ? QVariant(QMetaType(QMetaType::Double)) : QVariant(u->textInNumarFaraSeparator(t, mii));
            };
            const QString deUnde = ListView1->text(r, colDeUnde);
            platform::Query q(db);
            // The value columns follow the list here, both receipts before both payments, unlike
            // in the CREATE TABLE. Naming the columns is what puts pib and ppn in the right place.
            q.setSql(QStringLiteral(
                "INSERT INTO rapregincasariplati (explicatii, denfirma, datadocplata, document, seria, incasarenumerar, "
                "incasarebanca, platanumerar, platabanca, cursschimb, echivalentron, deunde) VALUES (:pexplicatii, "
                ":pdenfirma, CAST(:pdata AS DATE), :pdocument, :pseria, :pin, :pib, :ppn, :ppb, :pcurs, :pechivalent, "
                ":pdeunde)"));
            q.setParam(QStringLiteral("pexplicatii"), ListView1->text(r, colExplicatii));
            q.setParam(QStringLiteral("pdenfirma"), ListView1->text(r, colFirma));
            q.setParam(QStringLiteral("pdata"), u->convertesteDataPentruSql(ListView1->text(r, colData)));
            q.setParam(QStringLiteral("pdocument"), ListView1->text(r, colDocument));
            q.setParam(QStringLiteral("pseria"), ListView1->text(r, colSeria));
            q.setParam(QStringLiteral("pin"), numar(colIncasareNumerar));
            q.setParam(QStringLiteral("pib"), numar(colIncasareBanca));
            q.setParam(QStringLiteral("ppn"), numar(colPlataNumerar));
            q.setParam(QStringLiteral("ppb"), numar(colPlataBanca));
            q.setParam(QStringLiteral("pcurs"), numar(colCursSchimb));
            q.setParam(QStringLiteral("pechivalent"), numar(colEchivalentRon));
            // Balance rows have no origin mark and get NULL, which sets them apart from documents
            // marked 0, 1 or 2.
            q.setParam(QStringLiteral("pdeunde"),
                       deUnde.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(deUnde));
            q.exec();
        }
    } catch (const platform::DbError &e) {
        return eroare(QStringLiteral("Eroare la vizualizare\r\n"), e.message());
    } catch (const std::invalid_argument &e) {
        // An invalid argument, as opposed to a database error, ends the same way: message, table
        // dropped, nothing printed.
        return eroare(QStringLiteral("Eroare la vizualizare\r\n"), QString::fromUtf8(e.what()));
    }
    return true;
}

// Fills the print table, creates the report form, previews it and cleans up. For a currency other
// than RON the table and the form are still built and then released, without a preview.
void TregistruIncasariPlatiFM::BitBtn2Click()
{
    TutilityFM *u = utilityFM();
    TprincipalFM *p = principalFM();
    u->stergeTabelaTemporara(QStringLiteral("rapregincasariplati"));
    if (!completeazaTabelaRaport())
        return;
    TrapRegIncasariPlatiTestFM *f = nullptr;
    try {
        // A standard exception while the form is being created is reported to the user as a
        // printer problem. The table is already filled at this point, so this exit has to drop it
        // too.
        f = platform::report::createGlobalForm<TrapRegIncasariPlatiTestFM>();
    } catch (const std::exception &) {
        platform::ui::message(QStringLiteral("Imprimanta 'default' a calculatorului este inchisa."),
                              QStringLiteral("Nu e valida imprimanta!"));
        u->stergeTabelaTemporara(QStringLiteral("rapregincasariplati"));
        return;
    }
    // Set again before the preview, from the same main form values the list was formatted with.
    platform::formatSettings().thousandSeparator = p->separatorMii;
    platform::formatSettings().decimalSeparator = p->separatorZecimal;
    if (valutaDBLCB->keyValue() == QLatin1String("RON")) {
        platform::Query emitent(p->facturareDB);
        emitent.setSql(QStringLiteral("SELECT e.denemitent, e.codfiscal, e.adremitent, j.denjudet FROM emitent e LEFT "
                                      "JOIN judet j ON j.codjudet = e.codjudet LIMIT 1"));
        emitent.open();
        f->firmaQRL->caption = emitent.field(QStringLiteral("denemitent")).asString();
        f->cifQRL->caption = emitent.field(QStringLiteral("codfiscal")).asString();
        f->adresaQRL->caption = emitent.field(QStringLiteral("adremitent")).asString();
        f->judetQRL->caption = emitent.field(QStringLiteral("denjudet")).asString();
        // Missing amounts become 0 for the report, so a receipt of 50 arrives with 0 as its
        // payment. The rate and the RON equivalent stay NULL when absent.
        f->Query1->setSql(QStringLiteral("SELECT trim(explicatii) AS explicatii, trim(denfirma) AS denfirma, "
                                         "datadocplata, trim(document) AS document, trim(seria) AS seria, "
                                         "COALESCE(incasarenumerar, 0) AS incasarenumerar, COALESCE(platanumerar, 0) "
                                         "AS platanumerar, COALESCE(incasarebanca, 0) AS incasarebanca, "
                                         "COALESCE(platabanca, 0) AS platabanca, cursschimb, echivalentron FROM "
                                         "rapregincasariplati"));
        f->Query1->open();
        TiparireFacturaServ::aplicaStilRaport(f);
        f->raport->preview();
    }
    // The form goes before the table, because its Query1 selects from the table dropped on the
    // next line.
    platform::report::releaseGlobalForm<TrapRegIncasariPlatiTestFM>();
    u->stergeTabelaTemporara(QStringLiteral("rapregincasariplati"));
}
