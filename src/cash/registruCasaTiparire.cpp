// Printing the cash book: its lines as they are shown go into the print table
// rapregcasa, which the RON or the foreign-currency form prints.
#include "cash/registruCasa.h"

#include "app/principal.h"
#include "cash/rapRegCasa.h"
#include "common/utility.h"
#include "invoicing/facturaServTiparire.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/report/components.h"
#include "platform/report/report.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidgetItem>

#include <memory>

using platform::ui::Icon;

// Inserts one row per list line, taking the texts as displayed. The caller must have dropped any
// earlier rapregcasa, since CREATE TEMP TABLE fails when the table exists. On false the message
// has been shown and the table dropped; on true the caller drops it after printing.
bool TregistruCasaFM::completeazaTabelaRaport()
{
    TutilityFM *u = utilityFM();
    platform::Database &db = principalFM()->facturareDB;
    // Returns false itself, so each catch can report, clean up and leave in a single return.
    auto eroare = [u](const QString &text, const platform::DbError &e) {
        platform::ui::ask({QStringLiteral("Atentie"), text + e.message(), Icon::Warning, platform::ui::Ok,
                           platform::ui::Ok});
        u->stergeTabelaTemporara(QStringLiteral("rapregcasa"));
        return false;
    };
    try {
        platform::Query q(db);
        // Joined into the text because a column size cannot be a bound parameter. It sets the
        // width of document and seria only; the other texts keep theirs.
        const QString latime = QString::number(latimeTextRaport());
        q.setSql(QStringLiteral("CREATE TEMP TABLE rapregcasa (explicatii CHAR(250), denfirma CHAR(250), datadocplata "
                                "DATE, document CHAR(") + latime + QStringLiteral("), seria CHAR(") + latime
                 + QStringLiteral("), incasare DECIMAL(15,5), plata DECIMAL(15,5), cursschimb DECIMAL(15,4), "
                                  "echivalentron DECIMAL(15,4), deunde CHAR(1))"));
        q.exec();
    } catch (const platform::DbError &e) {
        return eroare(QStringLiteral("Eroare creare registru de casa!\r\n"), e);
    }
    const QString mii(principalFM()->separatorMii);
    try {
        for (int r = 0; r < ListView1->itemCount(); ++r) {
            QTreeWidgetItem *item = ListView1->item(r);
            // The caption in column 0 is not counted, so a line that has only a caption gives 0.
            const int subItems = item->columnCount() - 1;
            // Reads past the end of a short line give an empty text. With 8 sub-items, sub(7)
            // reads column 8 and sub(8) is empty.
            auto sub = [&](int i) { return i < subItems ? item->text(i + 1) : QString(); };
            // An empty cell becomes an invalid QVariant rather than 0, so optional leaves the
            // column out and the table holds NULL there.
            auto numar = [&](int i) {
                const QString t = sub(i).trimmed();
                return t.isEmpty() ? QVariant() : QVariant(u->textInNumarFaraSeparator(t, mii));
            };
            // These five columns go into every INSERT, with a typed null where the line has no
            // value. Names here and in valori must agree, since each parameter is named "p" plus
            // its column.
            QStringList coloane{QStringLiteral("explicatii"), QStringLiteral("denfirma"), QStringLiteral("document"),
                                QStringLiteral("seria"), QStringLiteral("deunde")};
            QList<QPair<QString, QVariant>> valori{
                {QStringLiteral("explicatii"), subItems == 0 ? QStringLiteral(" ") : sub(colExplicatii)},
                {QStringLiteral("denfirma"), subItems == 0 ? QVariant(QMetaType(QMetaType::QString)) : sub(colFirma)},
                {QStringLiteral("document"), subItems == 0 ? QVariant(QMetaType(QMetaType::QString)) : sub(colDocument)},
                {QStringLiteral("seria"), subItems == 0 ? QVariant(QMetaType(QMetaType::QString)) : sub(colSeria)},
                {QStringLiteral("deunde"), subItems > 8 && !sub(colDeUnde).isEmpty() ? QVariant(sub(colDeUnde))
                                                                                     : QVariant(QMetaType(QMetaType::QString))}};
            // Extends both lists together, so a column named in the statement is never left
            // without its value.
            auto optional = [&](const QString &coloana, const QVariant &v) {
                if (v.isValid() && !v.isNull()) {
                    coloane << coloana;
                    valori << qMakePair(coloana, v);
                }
            };
            if (!sub(colData).isEmpty())
                optional(QStringLiteral("datadocplata"), u->convertesteDataPentruSql(sub(colData)));
            optional(QStringLiteral("incasare"), numar(colIncasare));
            optional(QStringLiteral("plata"), numar(colPlata));
            if (subItems > 7)
                optional(QStringLiteral("cursschimb"), numar(colCursSchimb));
            if (subItems > 8)
                optional(QStringLiteral("echivalentron"), numar(colEchivalentRon));
            QStringList parametri;
            // Follows the order of coloane, so each placeholder stands under its column. The date
            // is bound as converted text and therefore needs the CAST.
            for (const QString &c : coloane)
                parametri << (c == QLatin1String("datadocplata") ? QStringLiteral("CAST(:pdatadocplata AS DATE)")
                                                                 : QStringLiteral(":p") + c);
            platform::Query q(db);
            // The statement differs from line to line. One with only a receipt amount names
            // explicatii, denfirma, document, seria, deunde and incasare, with :pexplicatii to
            // :pincasare as values.
            q.setSql(QStringLiteral("INSERT INTO rapregcasa (") + coloane.join(QStringLiteral(", "))
                     + QStringLiteral(") VALUES (") + parametri.join(QStringLiteral(", ")) + QStringLiteral(")"));
            for (const auto &v : valori)
                q.setParam(QStringLiteral("p") + v.first, v.second);
            q.exec();
        }
    } catch (const platform::DbError &e) {
        // Rows already inserted disappear with the table, so a failure halfway never leaves a
        // partial register to print.
        return eroare(QStringLiteral("Eroare la vizualizare\r\n"), e);
    } catch (const std::invalid_argument &e) {
        // Wrapped in a DbError only so that the same lambda can show its text.
        return eroare(QStringLiteral("Eroare la vizualizare\r\n"), platform::DbError(QString::fromUtf8(e.what())));
    }
    return true;
}

void TregistruCasaFM::BitBtn1Click()
{
    TutilityFM *u = utilityFM();
    TprincipalFM *p = principalFM();
    // Removes a table left from an earlier print, which would make the CREATE fail.
    u->stergeTabelaTemporara(QStringLiteral("rapregcasa"));
    if (!completeazaTabelaRaport())
        return;
    // Any currency other than RON gets the derived form. Both are held through the base type,
    // whose valutaQRL and cursschimbQRE may be null; hence the tests before they are used.
    const bool lei = valutaDBLCB->keyValue() == QLatin1String("RON");
    std::unique_ptr<TrapRegCasaFM> formular;
    if (lei)
        formular = std::make_unique<TrapRegCasaFM>();
    else
        formular = std::make_unique<TrapRegCasaFMValuta>();
    // These settings are shared with other code that formats numbers and are not put back at the
    // end of this method.
    platform::formatSettings().thousandSeparator = p->separatorMii;
    platform::formatSettings().decimalSeparator = p->separatorZecimal;
    // A text not in this format gives an invalid date, and the three captions then read 0. From
    // 31.03.2024 they read 31, 3 and 2024, without leading zeros.
    const QDate sfarsit = QDate::fromString(dataFinalEB->text().trimmed(), QStringLiteral("dd.MM.yyyy"));
    formular->ziQRL->caption = QString::number(sfarsit.day());
    formular->lunaQRL->caption = QString::number(sfarsit.month());
    formular->anQRL->caption = QString::number(sfarsit.year());
    platform::Query emitent(p->facturareDB);
    // The LEFT JOIN keeps the issuer even when its codjudet has no match; the county caption then
    // comes from a null field.
    emitent.setSql(QStringLiteral("SELECT e.denemitent, e.codfiscal, e.adremitent, j.denjudet, e.nrregcom, "
                                  "e.capitalsocial FROM emitent e LEFT JOIN judet j ON j.codjudet = e.codjudet LIMIT 1"));
    emitent.open();
    formular->firmaQRL->caption = emitent.field(QStringLiteral("denemitent")).asString();
    formular->cifQRL->caption = emitent.field(QStringLiteral("codfiscal")).asString();
    formular->adresaQRL->caption = emitent.field(QStringLiteral("adremitent")).asString();
    formular->judetQRL->caption = emitent.field(QStringLiteral("denjudet")).asString();
    formular->nrregcomQRL->caption = emitent.field(QStringLiteral("nrregcom")).asString();
    formular->capitalsocialQRL->caption = emitent.field(QStringLiteral("capitalsocial")).asString();
    if (formular->valutaQRL)
        formular->valutaQRL->caption = valutaDBLCB->keyValue();
    formular->QRMemo4->lines << alteDateMM->toPlainText();
    // The order of the columns matters: the expressions below take their fields by position, 0 to
    // 4 and 7 for the exchange rate.
    formular->Query1->setSql(QStringLiteral("SELECT explicatii, denfirma, datadocplata, document, seria, incasare, plata, "
                                            "cursschimb, echivalentron FROM rapregcasa"));
    formular->Query1->open();
    const QStringList campuri = formular->Query1->fieldNames();
    formular->explicatiiQRE->expression = QStringLiteral("Query1.") + campuri.value(0);
    formular->firmaQRE->expression = QStringLiteral("Query1.") + campuri.value(1);
    formular->dataopQRE->expression = QStringLiteral("Query1.") + campuri.value(2);
    formular->documentQRE->expression = QStringLiteral("Query1.") + campuri.value(3);
    formular->seriaQRE->expression = QStringLiteral("Query1.") + campuri.value(4);
    if (formular->cursschimbQRE)
        formular->cursschimbQRE->expression = QStringLiteral("Query1.") + campuri.value(7);
    bool numar = false;
    // The number typed is an offset added to the page number: with 3, a PAGENUMBER of 1 prints as
    // "Pagina 4". If the text is empty or not a whole number, the expression stays empty and no
    // page number is printed.
    const int ultima = pageNumberEB->text().trimmed().toInt(&numar);
    const QString ultimaPagina = numar ? QString::number(ultima) : QString();
    formular->paginaQRE->expression =
        ultimaPagina.isEmpty() ? QString() : QStringLiteral("'Pagina ' + (PAGENUMBER + ") + ultimaPagina + QStringLiteral(")");
    // The desk is named only when one restricts the lines; 0 stands for all desks and leaves the
    // caption empty.
    formular->casierieQRL->caption =
        casierieAleasa() > 0 ? QStringLiteral("CASA ") + casierieDBLCB->currentText() : QString();
    TiparireFacturaServ::aplicaStilRaport(formular.get());
    // Called after the common style and the captions are set, so an override has the last word on
    // the form.
    completeazaFormular(formular.get());
    formular->raport->preview();
    // The form goes before the table, because its Query1 is still open on rapregcasa.
    formular.reset();
    u->stergeTabelaTemporara(QStringLiteral("rapregcasa"));
}
