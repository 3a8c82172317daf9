// Lookups: single values and long texts, the issuer's and partners' texts,
// products and warehouses, VAT rates, bonuses, discount coefficients,
// loyalty cards and the cash register's payment modes.
#include "common/utility.h"

#include "app/principal.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

using Parametri = QList<QPair<QString, QVariant>>;

// Parameters are bound by name after the SQL is set. A name that occurs twice in the text, such as
// :pdata in the validity checks, is listed once.
void pregateste(platform::Query &q, const QString &sql, const Parametri &parametri)
{
    q.setSql(sql);
    for (const auto &p : parametri)
        q.setParam(p.first, p.second);
}

// The first column of the first row, as text; "" when there is no row.
QString primaValoareUtilityCautari(platform::Database &bd, const QString &sql, const Parametri &parametri = {})
{
    platform::Query q(bd);
    pregateste(q, sql, parametri);
    q.open();
    return q.isEmpty() ? QString() : q.field(0).asString();
}

// Has no isEmpty test, unlike primaValoareUtilityCautari. A count returns a row in all cases, but
// lookups such as citesteIdModPlataCasa rely on what field(0) gives when no row matches.
int primulIntreg(platform::Database &bd, const QString &sql, const Parametri &parametri = {})
{
    platform::Query q(bd);
    pregateste(q, sql, parametri);
    q.open();
    return q.field(0).asInteger();
}

double primulNumar(platform::Database &bd, const QString &sql, const Parametri &parametri = {})
{
    platform::Query q(bd);
    pregateste(q, sql, parametri);
    q.open();
    return q.field(0).asFloat();
}

// Called from a handler of an error the routine may ignore. Inside the
// caller's transaction the driver has already rolled that transaction back,
// so the error goes on: the rest of the save must not commit alone.
void ignoraDoarInAfaraTranzactiei(platform::Database &bd)
{
    // A bare throw passes on the exception being handled, with its type intact. Outside a catch
    // block it would end the program, so this must be called from a handler.
    if (bd.inTransaction())
        throw;
}

// A long text read whole in pieces: its length first, then successive
// substrings; the last piece is included however short.
QString citesteTextInBucati(platform::Database &bd, const QString &sqlLungime, const QString &sqlBucata,
                            const Parametri &parametri, int marime)
{
    // A size of zero would keep start from moving and the loop would not end.
    if (marime <= 0)
        marime = 150;
    const int lungime = primulIntreg(bd, sqlLungime, parametri);
    QString text;
    // substr counts from 1. A text of 320 characters read by 150 takes pieces from 1, 151 and 301,
    // the last one holding 20 characters. A length of 0 skips the loop and gives an empty text.
    for (int start = 1; start <= lungime; start += marime) {
        // Works on a fresh copy for each piece, so pstart and pmarime are added once beside the
        // caller's key. sqlBucata has to name both of them.
        Parametri p = parametri;
        p.append({QStringLiteral("pstart"), start});
        p.append({QStringLiteral("pmarime"), marime});
        text += primaValoareUtilityCautari(bd, sqlBucata, p);
    }
    return text;
}

// The piece size of the long-text readers: option 182, values under 50 count as 150.
int marimeBucata()
{
    const int marime = principalFM()->optiune182;
    return marime < 50 ? 150 : marime;
}

} // namespace

// --- Generic readers ---

QString TutilityFM::citesteValoareCamp(const QString &tabela, const QString &coloana, const QString &coloanaCheie,
                                       const QString &valoare)
{
    // A blank key answers "" without a query. The table and column names are joined into the SQL
    // as they come, because names cannot be bound, so callers must pass plain identifiers; just
    // the key value travels as a parameter.
    if (valoare.trimmed().isEmpty())
        return QString();
    return primaValoareUtilityCautari(bd(),
                        QStringLiteral("SELECT ") + coloana + QStringLiteral(" AS rezultat FROM ") + tabela
                            + QStringLiteral(" WHERE ") + coloanaCheie + QStringLiteral(" = :pvaloarecheie"),
                        {{QStringLiteral("pvaloarecheie"), valoareCheie(valoare)}});
}

QString TutilityFM::citesteValoareCampDouaChei(const QString &tabela, const QString &coloana,
                                               const QString &coloanaCheie1, const QString &valoareCheie1,
                                               const QString &coloanaCheie2, const QString &valoareCheie2)
{
    // Both keys are required: one blank key gives "" and does not widen the search to the other
    // key alone.
    if (valoareCheie1.trimmed().isEmpty() || valoareCheie2.trimmed().isEmpty())
        return QString();
    return primaValoareUtilityCautari(bd(),
                        QStringLiteral("SELECT ") + coloana + QStringLiteral(" AS rezultat FROM ") + tabela
                            + QStringLiteral(" WHERE ") + coloanaCheie1 + QStringLiteral(" = :pvaloarecheie1 AND ")
                            + coloanaCheie2 + QStringLiteral(" = :pvaloarecheie2"),
                        {{QStringLiteral("pvaloarecheie1"), valoareCheie(valoareCheie1)},
                         {QStringLiteral("pvaloarecheie2"), valoareCheie(valoareCheie2)}});
}

QString TutilityFM::citesteCampTextPeBucati(const QString &tabela, const QString &coloana, const QString &coloanaCheie,
                                            const QString &valoare)
{
    QString conditie;
    Parametri parametri;
    // Without a key column there is no WHERE and the text comes from the first row, which suits a
    // table holding a single row. With a key column, a blank value ends the call, so a missing key
    // does not fall back to that unfiltered reading.
    if (!coloanaCheie.trimmed().isEmpty()) {
        if (valoare.trimmed().isEmpty())
            return QString();
        conditie = QStringLiteral(" where ") + coloanaCheie + QStringLiteral(" =:piddoc");
        parametri.append({QStringLiteral("piddoc"), valoareCheie(valoare)});
    }
    // The length and the pieces use the same condition and the same parameters, so they describe
    // the same row. The piece size comes from option 182 through marimeBucata.
    return citesteTextInBucati(
        bd(), QStringLiteral("select length(") + coloana + QStringLiteral(") as lungimesir from ") + tabela + conditie,
        QStringLiteral("select substr(") + coloana + QStringLiteral(", :pstart, :pmarime) as observatii from ") + tabela
            + conditie,
        parametri, marimeBucata());
}

QString TutilityFM::citesteCampTextLung(const QString &tabela, const QString &coloana, const QString &coloanaCheie,
                                        const QString &valoare)
{
    // The same reading in pieces under the name other windows use.
    return citesteCampTextPeBucati(tabela, coloana, coloanaCheie, valoare);
}

int TutilityFM::numaraRanduriTabela(const QString &tabela)
{
    return primulIntreg(bd(), QStringLiteral("select count(*) AS cate from ") + tabela);
}

bool TutilityFM::areDocumentMaiMulteGestiuni(const QString &tabela, int idDoc)
{
    // DISTINCT counts each warehouse once and leaves out NULL: lines with 3, 3 and 7 count 2 and
    // give true, while lines with 3 and NULL count 1 and give false.
    return primulIntreg(bd(),
                        QStringLiteral("SELECT count(distinct idgestiune) AS nr FROM ") + tabela
                            + QStringLiteral(" WHERE iddoc = :piddoc"),
                        {{QStringLiteral("piddoc"), idDoc}})
        > 1;
}

// --- Issuer and partners ---

QString TutilityFM::citesteCapitalSocial()
{
    return primaValoareUtilityCautari(bd(), QStringLiteral("SELECT capitalsocial FROM emitent"));
}

QString TutilityFM::citesteMesajFirma(int idFirma)
{
    const Parametri firma{{QStringLiteral("pidfirma"), idFirma}};
    platform::Query q(bd());
    pregateste(
        q, QStringLiteral("SELECT mesajfirma, length(mesajfirma) AS lungimesir FROM firma WHERE idfirma = :pidfirma"),
        firma);
    q.open();
    const int lungime = q.field(QStringLiteral("lungimesir")).asInteger();
    QString mesaj;
    // The step and the 250 inside the SQL belong together. A larger step would skip characters and
    // a smaller one would repeat them.
    for (int poz = 1; poz <= lungime; poz += 250) {
        Parametri p = firma;
        p.append({QStringLiteral("poz"), poz});
        mesaj += primaValoareUtilityCautari(
            bd(),
            QStringLiteral("SELECT substr( mesajfirma, :poz, 250) AS mesajfirma FROM firma WHERE idfirma = :pidfirma"),
            p);
    }
    return mesaj;
}

QString TutilityFM::citesteMesajCumparator(int idFirma)
{
    const Parametri firma{{QStringLiteral("pidfirma"), idFirma}};
    const int lungime = primulIntreg(
        bd(), QStringLiteral("SELECT length(mesajcumparator) AS lungimesir FROM firma WHERE idfirma = :pidfirma"),
        firma);
    QString mesaj;
    // Reads by 150 characters; as in citesteMesajFirma, the step has to equal the length given to
    // substr.
    for (int poz = 1; poz <= lungime; poz += 150) {
        Parametri p = firma;
        p.append({QStringLiteral("poz"), poz});
        mesaj += primaValoareUtilityCautari(bd(),
                              QStringLiteral("SELECT substr( mesajcumparator, :poz, 150) AS mesajcumparator "
                                             "FROM firma WHERE idfirma = :pidfirma"),
                              p)
                     .trimmed();
    }
    return mesaj.trimmed();
}

// Appends the message kept for this document type after whatever the memo already shows; nothing
// is cleared here, unlike in incarcaMesajFirmaInMemo. A blank type leaves the memo as it was.
void TutilityFM::incarcaMesajEmitentInMemo(QPlainTextEdit *memo, const QString &tipDoc)
{
    if (tipDoc.trimmed().isEmpty())
        return;
    const Parametri tip{{QStringLiteral("ptipdoc"), tipDoc}};
    const int lungime = primulIntreg(
        bd(), QStringLiteral("SELECT length(emitentmesaj) AS lungimesir FROM emitentmesaj WHERE tipdoc = :ptipdoc"),
        tip);
    QString mesaj;
    for (int poz = 1; poz <= lungime; poz += 250) {
        Parametri p = tip;
        p.append({QStringLiteral("poz"), poz});
        mesaj += primaValoareUtilityCautari(
            bd(),
            QStringLiteral(
                "SELECT substr(emitentmesaj, :poz, 250) AS emitentmesaj FROM emitentmesaj WHERE tipdoc = :ptipdoc"),
            p);
    }
    // Appending an empty text would still add an empty paragraph to a memo that has content.
    if (!mesaj.isEmpty())
        memo->appendPlainText(mesaj);
}

// The memo is cleared first, so the previous partner's message goes away even when the new partner
// has none. The mesaj argument just decides whether there is something to load; the text shown is
// read again in full through citesteMesajFirma.
void TutilityFM::incarcaMesajFirmaInMemo(QPlainTextEdit *memo, const QString &mesaj, int idFirma)
{
    if (verificaMemoCompletat(memo))
        memo->clear();
    if (mesaj.trimmed().isEmpty())
        return;
    const QString text = citesteMesajFirma(idFirma);
    if (!text.isEmpty())
        memo->appendPlainText(text);
}

bool TutilityFM::existaFirmeCuZona()
{
    return primulIntreg(bd(), QStringLiteral("SELECT count(*) AS nr FROM firma WHERE idzona > 0")) > 0;
}

// Links a delegate to a partner once: a pair already present is left alone, so callers may repeat
// the call on each save.
void TutilityFM::asociazaDelegatFirma(int idDelegat, int idFirma)
{
    const Parametri pereche{{QStringLiteral("pidfirma"), idFirma}, {QStringLiteral("piddelegat"), idDelegat}};
    if (primulIntreg(
            bd(),
            QStringLiteral(
                "SELECT count(*) AS nr FROM firmadelegat WHERE idfirma = :pidfirma AND iddelegat = :piddelegat"),
            pereche)
        > 0)
        return;
    // Outside a transaction a failed insert is dropped and the caller is not told. Inside one the
    // error is thrown on, which stops the surrounding save.
    try {
        platform::Query q(bd());
        pregateste(q, QStringLiteral("INSERT INTO firmadelegat (idfirma, iddelegat) VALUES (:pidfirma, :piddelegat)"),
                   pereche);
        q.exec();
    } catch (const platform::DbError &) {
        ignoraDoarInAfaraTranzactiei(bd());
    }
}

void TutilityFM::completeazaUltimaExpediereFirma(int idFirma, QLineEdit *numeDelegat, QLineEdit *serieBi,
                                                 QLineEdit *numarBi, platform::ui::LookupCombo *mijlocTransport,
                                                 QLineEdit *numarTransport)
{
    platform::Query q(bd());
    // The joins are all inner, so a dispatch counts only if it has a transport means, a delegate
    // and a transport number. The latest one is chosen by the highest iddoc, not by the document
    // date.
    pregateste(q,
               QStringLiteral("SELECT f.idfirma, mt.idmijltr, mt.denmijltr, nrtransp, deleg.nume, deleg.iddelegat, "
                              "deleg.seriebi, deleg.nrbi FROM firma AS f, mijloctransp mt, expediere exp, doc d, "
                              "delegat deleg WHERE f.idfirma = d.idfirma AND d.iddoc = exp.iddoc AND mt.idmijltr = "
                              "exp.idmijltr AND nrtransp IS NOT NULL AND exp.iddelegat = deleg.iddelegat AND "
                              "f.idfirma = :pidfirma ORDER BY d.iddoc DESC LIMIT 1"),
               {{QStringLiteral("pidfirma"), idFirma}});
    q.open();
    // With no dispatch yet every box is emptied and no transport means is chosen.
    numeDelegat->setText(q.field(QStringLiteral("nume")).asString());
    serieBi->setText(q.field(QStringLiteral("seriebi")).asString());
    numarBi->setText(q.field(QStringLiteral("nrbi")).asString());
    mijlocTransport->setKeyValue(q.isEmpty() ? QStringLiteral("0") : q.field(QStringLiteral("idmijltr")).asExactText());
    numarTransport->setText(q.field(QStringLiteral("nrtransp")).asString());
}

// --- Products and warehouses ---

QString TutilityFM::citesteDenumireReperRo(const QString &idReper)
{
    if (idReper.trimmed().isEmpty())
        return QString();
    return primaValoareUtilityCautari(bd(),
                        QStringLiteral("SELECT d.denreper_ro FROM nomenclator n, denreper d "
                                       "WHERE d.iddenreper = n.iddenreper AND n.idreper = :pidreper"),
                        {{QStringLiteral("pidreper"), valoareCheie(idReper)}});
}

QString TutilityFM::citesteCodBareProdus(const QString &idReper)
{
    if (idReper.trimmed().isEmpty())
        return QString();
    return primaValoareUtilityCautari(bd(), QStringLiteral("SELECT codbare FROM nomenclator WHERE idreper = :pidreper "),
                        {{QStringLiteral("pidreper"), valoareCheie(idReper)}});
}

// True when no stored name equals this one, ignoring case and outer spaces. There is no id to
// leave out, so a name already saved is reported as taken even for the product that bears it;
// esteCodReperUnic does exclude the product itself.
bool TutilityFM::esteDenumireReperUnica(const QString &denumire)
{
    return primulIntreg(bd(),
                        QStringLiteral("SELECT count(*) AS nr FROM denreper WHERE  UPPER(TRIM(denreper_ro)) = "
                                       "UPPER(TRIM(:pdenreper))"),
                        {{QStringLiteral("pdenreper"), denumire}})
        == 0;
}

bool TutilityFM::esteCodReperUnic(const QString &cod, int idReper)
{
    // A missing code is accepted without a query, so several products may go without one.
    if (cod.trimmed().isEmpty())
        return true;
    // The product's own row is left out, so saving it again with an unchanged code does not count
    // as a duplicate.
    return primulIntreg(
               bd(),
               QStringLiteral("SELECT count(*) AS nr FROM nomenclator WHERE UPPER(TRIM(cod)) = UPPER(TRIM(:pcod)) "
                              "AND idreper <> :pidreper"),
               {{QStringLiteral("pcod"), cod}, {QStringLiteral("pidreper"), idReper}})
        == 0;
}

bool TutilityFM::existaObservatiiProduse()
{
    // Empty and space-only notes are excluded as well as NULL, so the answer is true only if some
    // product has visible text.
    return primulIntreg(bd(),
                        QStringLiteral("SELECT count(*) AS nr FROM nomenclator "
                                       "WHERE obsnomenclator IS NOT NULL AND TRIM(obsnomenclator) <> ''"))
        > 0;
}

bool TutilityFM::existaTraduceriProduse()
{
    return primulIntreg(bd(), QStringLiteral("SELECT count(*) AS nr FROM denrepertraducere")) > 0;
}

// Copies the translations of the product's name onto one document line with a single statement.
// The target table must have the columns idreperaviz, limba and traducere, whatever its own name.
// A product without translations inserts nothing. Existing rows of the line are not checked, so a
// repeated call adds the translations again unless the table refuses them.
void TutilityFM::copiazaTraduceriLinie(const QString &tabela, int idLinie, int idReper)
{
    platform::Query q(bd());
    pregateste(q,
               QStringLiteral("INSERT INTO ") + tabela
                   + QStringLiteral(" (idreperaviz, limba, traducere) (SELECT :pidrepertabela, limba, denreper_tradus "
                                    "FROM denrepertraducere WHERE iddenreper = (SELECT iddenreper FROM nomenclator "
                                    "WHERE idreper = :pidreper))"),
               {{QStringLiteral("pidrepertabela"), idLinie}, {QStringLiteral("pidreper"), idReper}});
    q.exec();
}

// True means the product is barred from discounts. A blank id, as on an empty line, gives false.
// The position serves just the warning text, and the answer is the same whether or not the warning
// is shown.
bool TutilityFM::esteProdusFaraDiscount(const QString &idReper, int pozitie, bool avertizeaza)
{
    if (idReper.trimmed().isEmpty())
        return false;
    platform::Query q(bd());
    pregateste(q, QStringLiteral("SELECT * FROM nomenclator WHERE idreper = :pidreper "),
               {{QStringLiteral("pidreper"), valoareCheie(idReper)}});
    q.open();
    const bool faraDiscount = q.field(QStringLiteral("faradiscount")).asInteger() == 1;
    if (faraDiscount && avertizeaza)
        platform::ui::warning(QStringLiteral("Reperul de pe pozitia ") + QString::number(pozitie)
                                  + QStringLiteral(" este blocat pentru acordare discount"),
                              QStringLiteral("Atentionare"));
    return faraDiscount;
}

// Returns the price exactly as stored, with no conversion for VAT or currency. The caller has to
// read it together with faraTva and codValuta, which are both overwritten by the call.
double TutilityFM::citestePretGestiune(int idReper, int idGestiune, int &faraTva, QString &codValuta)
{
    platform::Query q(bd());
    pregateste(q,
               QStringLiteral("SELECT pret, faratva, codvaluta FROM gest_nom "
                              "WHERE idreper = :pidreper AND idgestiune = :pidgestiune"),
               {{QStringLiteral("pidreper"), idReper}, {QStringLiteral("pidgestiune"), idGestiune}});
    q.open();
    faraTva = q.field(QStringLiteral("faratva")).asInteger();
    codValuta = q.field(QStringLiteral("codvaluta")).asString();
    return q.field(QStringLiteral("pret")).asFloat();
}

QString TutilityFM::citesteDenumireGestiune(int idGestiune)
{
    return primaValoareUtilityCautari(bd(), QStringLiteral("SELECT den FROM gestiune WHERE idgestiune = :pidgestiune"),
                        {{QStringLiteral("pidgestiune"), idGestiune}});
}

int TutilityFM::numaraLiniiLivrare()
{
    return primulIntreg(bd(), QStringLiteral("SELECT count(*) AS nr FROM repereaviz "));
}

// Checks that a selling price is not below the latest purchase price. True also means that there
// was nothing to check, so false is the one answer that signals a price below cost. The warehouse
// and the receipt line narrow the search when they are given; otherwise the product's receipts are
// searched as a whole.
bool TutilityFM::verificaPretPesteAchizitie(const QString &idGestiune, const QString &idReper,
                                            const QString &idLinieNir, const QString &pret, bool pretFaraTva)
{
    // toInt gives 0 for text that is not a number, so a malformed id is treated like a missing
    // one.
    const int reper = idReper.trimmed().toInt();
    // The check depends on setting 148; with it off, with no product or with a blank price the
    // sale is let through.
    if (reper <= 0 || !citesteSetare(148) || pret.trimmed().isEmpty())
        return true;
    const int gestiune = idGestiune.trimmed().toInt();
    const int linie = idLinieNir.trimmed().toInt();
    QString sql = QStringLiteral("SELECT r.pretftvafurniz, r.cotatvafurniz, r.faratvafurniz FROM reperenir r, doc d "
                                 "WHERE d.iddoc = r.iddoc AND r.idreper = :pidreper");
    Parametri parametri{{QStringLiteral("pidreper"), reper}};
    if (gestiune > 0) {
        sql += QStringLiteral(" AND r.idgestiune = :pidgestiune");
        parametri.append({QStringLiteral("pidgestiune"), gestiune});
    }
    if (linie > 0) {
        sql += QStringLiteral(" AND r.idrepernir = :pidrepernir");
        parametri.append({QStringLiteral("pidrepernir"), linie});
    }
    // The newest receipt decides; on the same date the higher line id wins.
    sql += QStringLiteral(" ORDER BY d.datadoc DESC, r.idrepernir DESC LIMIT 1");
    platform::Query q(bd());
    pregateste(q, sql, parametri);
    q.open();
    // Stays 0 when no receipt is found, so a price of zero or more then passes.
    double achizitie = 0.0;
    if (!q.isEmpty()) {
        const double stocat = q.field(QStringLiteral("pretftvafurniz")).asFloat();
        const double cota = q.field(QStringLiteral("cotatvafurniz")).asFloat();
        const bool stocatFaraTva = q.field(QStringLiteral("faratvafurniz")).asInteger() == 1;
        // Both prices must be on the same VAT basis before they are compared. With a rate of 19, a
        // stored 119 with VAT becomes 119 / 1.19 = 100 when the selling price is without VAT, and
        // a stored 100 without VAT becomes 119 in the opposite case.
        if (pretFaraTva == stocatFaraTva)
            achizitie = stocat;
        else if (pretFaraTva)
            achizitie = rotunjesteValoare(stocat / (1 + cota / 100), 2);
        else
            achizitie = rotunjesteValoare(stocat * (1 + cota / 100), 2);
    }
    // An equal price passes: selling at cost is not refused.
    return textInNumarFaraSeparator(pret, QString(principalFM()->separatorMii)) >= achizitie;
}

// --- VAT rates ---

bool TutilityFM::esteCotaTvaValabila(const QString &cotaTva, const QString &data)
{
    // formatSettings() hands out a reference, so the separators set here stay in force after the
    // call. They are set before the rate is turned into a number.
    platform::FormatSettings &format = platform::formatSettings();
    format.thousandSeparator = principalFM()->separatorMii;
    format.decimalSeparator = principalFM()->separatorZecimal;
    const double cota = textInNumarFaraSeparator(cotaTva, QString(principalFM()->separatorMii));
    const QString dataSql = convertesteDataPentruSql(data);
    return primulIntreg(
               bd(),
               QStringLiteral("SELECT count(*) AS nr FROM cotatva WHERE cotatva = :pcotatva AND datastart <= "
                              "CAST(:pdata AS DATE) AND (datafinal >= CAST(:pdata AS DATE) OR datafinal IS NULL)"),
               {{QStringLiteral("pcotatva"), numarSql(cota)}, {QStringLiteral("pdata"), dataSql}})
        > 0;
}

int TutilityFM::citesteIdCotaTva(const QString &cotaTva)
{
    // Looks for the rate by value alone, without regard to its validity dates. The result is -1
    // when no such rate exists, so callers must test for it before storing the id.
    platform::Query q(bd());
    pregateste(q, QStringLiteral("select idcotatva from cotatva where cotatva =:pcotatva"),
               {{QStringLiteral("pcotatva"), numarSql(textInNumar(cotaTva.trimmed()))}});
    q.open();
    return q.isEmpty() ? -1 : q.field(QStringLiteral("idcotatva")).asInteger();
}

double TutilityFM::citesteCotaTva(int idCotaTva)
{
    return primulNumar(bd(), QStringLiteral("SELECT cotatva FROM cotatva WHERE idcotatva = :pidcotatva"),
                       {{QStringLiteral("pidcotatva"), idCotaTva}});
}

// The default rate in force today. Should several rows be marked as default, the lowest idcotatva
// wins, which keeps the answer the same from call to call.
double TutilityFM::citesteCotaTvaImplicita()
{
    return primulNumar(
        bd(),
        QStringLiteral("SELECT cotatva FROM cotatva WHERE implicit = 1 AND datastart <= current_date "
                       "AND (datafinal IS NULL OR datafinal >= current_date) ORDER BY idcotatva LIMIT 1"));
}

// --- Quantity bonuses and discount coefficients ---

bool TutilityFM::citesteBonusCantitate(const QString &data, int idReper, int idFirma, double &bonusCantitate,
                                       double &marjaCantitate)
{
    const QString dataSql = convertesteDataPentruSql(data);
    platform::Query q(bd());
    pregateste(
        q,
        QStringLiteral("SELECT * FROM reperebonus WHERE idreper = :pidreper AND (idfirma = :pidfirma OR idfirma IS "
                       "NULL) AND datastart <= CAST(:pdata AS DATE) AND (datafinal >= CAST(:pdata AS DATE) OR "
                       "datafinal IS NULL)"),
        {{QStringLiteral("pidreper"), idReper},
         {QStringLiteral("pidfirma"), idFirma},
         {QStringLiteral("pdata"), dataSql}});
    q.open();
    // With no rule for the product at this date both outputs keep the values they had, so the
    // caller must look at the result before using them.
    if (q.isEmpty())
        return false;
    bonusCantitate = q.field(QStringLiteral("bonuscantitate")).asFloat();
    marjaCantitate = q.field(QStringLiteral("marjacantitate")).asFloat();
    return true;
}

// Sums what the partner has bought of a product since its last bonus, within the period of the
// bonus rule in force. It takes three steps: find the rule, find the last bonus date, then add up
// the invoiced quantities. Without a rule the result is 0, the same as when nothing was bought.
double TutilityFM::calculeazaCantitateFaraBonus(const QString &data, int idReper, int idFirma)
{
    const QString dataSql = convertesteDataPentruSql(data);
    const Parametri reperFirma{{QStringLiteral("pidreper"), idReper}, {QStringLiteral("pidfirma"), idFirma}};
    // The bonus rule that holds at the date: the partner's own before the general one.
    Parametri p = reperFirma;
    p.append({QStringLiteral("pdata"), dataSql});
    platform::Query regula(bd());
    // idfirma IS NULL is false for the partner's own rule, and false sorts before true, so that
    // rule comes first; among equals the latest start wins. The open end is replaced by 2030-01-01
    // so that the last query has a real date to compare with.
    pregateste(
        regula,
        QStringLiteral("SELECT datastart, COALESCE(datafinal, CAST('2030-01-01' AS DATE)) AS datafinal FROM "
                       "reperebonus WHERE idreper = :pidreper AND (idfirma = :pidfirma OR idfirma IS NULL) AND "
                       "datastart <= CAST(:pdata AS DATE) AND (datafinal >= CAST(:pdata AS DATE) OR datafinal IS "
                       "NULL) ORDER BY (idfirma IS NULL), datastart DESC LIMIT 1"),
        p);
    regula.open();
    if (regula.isEmpty())
        return 0.0;
    const QDate start = regula.field(QStringLiteral("datastart")).asDate();
    const QDate final = regula.field(QStringLiteral("datafinal")).asDate();

    platform::Query bonus(bd());
    pregateste(bonus,
               QStringLiteral("SELECT max(d.datadoc) AS databonus FROM doc d, repereaviz r WHERE r.iddoc = d.iddoc AND "
                              "r.idreper = :pidreper AND d.idfirma = :pidfirma AND r.bonus = 1"),
               reperFirma);
    bonus.open();
    QDate ultimulBonus = bonus.field(QStringLiteral("databonus")).asDate();
    // max() over no rows gives NULL, so a partner without a bonus gets an early date that precedes
    // its sales, and the rule's start becomes the effective lower limit.
    if (!ultimulBonus.isValid())
        ultimulBonus = QDate(2001, 1, 1);

    // Starts again from the product and partner pair, because the sum below has no :pdata
    // parameter.
    p = reperFirma;
    p.append({QStringLiteral("pdatabonus"), ultimulBonus.toString(Qt::ISODate)});
    p.append({QStringLiteral("pdatastart"), start.toString(Qt::ISODate)});
    p.append({QStringLiteral("pdatafinal"), final.toString(Qt::ISODate)});
    // The bonus date is excluded while the period's ends are included. With a rule starting on 1
    // March and a bonus given on 10 March, invoices count from 11 March; with no bonus yet they
    // count from 1 March. Just documents of type 'F' are added.
    return primulNumar(
        bd(),
        QStringLiteral("SELECT COALESCE(sum(r.cantitate), 0) AS cantitate FROM repereaviz r, doc d WHERE "
                       "r.iddoc = d.iddoc AND r.idreper = :pidreper AND d.idfirma = :pidfirma AND d.tipdoc "
                       "= 'F' AND d.datadoc > CAST(:pdatabonus AS DATE) AND d.datadoc >= CAST(:pdatastart "
                       "AS DATE) AND d.datadoc <= CAST(:pdatafinal AS DATE)"),
        p);
}

// Finds the coefficient assigned to a product and partner in a warehouse, where 0 in the table
// stands for all products or all partners. Descending order puts a real id before 0, and the
// product is compared first: for product 12 and partner 5, a row (12, 0) wins over a row (0, 5).
// End dates are not tested here but in the two readers below.
QString TutilityFM::citesteCoeficientAplicabil(int idReper, int idFirma, int idGestiune)
{
    return primaValoareUtilityCautari(bd(),
                        QStringLiteral("SELECT idcoef FROM coefreperegestfirma WHERE idgest = :pidgest AND (idreper = "
                                       ":pidreper OR idreper = 0) AND (idfirma = :pidfirma OR idfirma = 0) "
                                       "ORDER BY idreper DESC, idfirma DESC LIMIT 1"),
                        {{QStringLiteral("pidgest"), idGestiune},
                         {QStringLiteral("pidreper"), idReper},
                         {QStringLiteral("pidfirma"), idFirma}});
}

QString TutilityFM::citesteProcentCoeficient(const QString &idCoeficient)
{
    if (idCoeficient.trimmed().isEmpty())
        return QString();
    // The percentage is given only while at least one assignment of the coefficient is open or
    // ends today or later. Once they have all ended the result is "", the same as for an unknown
    // coefficient. EXISTS keeps a coefficient with several assignments from being returned several
    // times.
    return primaValoareUtilityCautari(bd(),
                        QStringLiteral("SELECT c.procent FROM coeficienti c WHERE c.idcoef = :pidcoef AND EXISTS "
                                       "(SELECT 1 FROM coefreperegestfirma g WHERE g.idcoef = c.idcoef AND "
                                       "(g.dataend IS NULL OR g.dataend >= current_date))"),
                        {{QStringLiteral("pidcoef"), valoareCheie(idCoeficient)}});
}

QString TutilityFM::citesteDescriereCoeficient(const QString &idCoeficient)
{
    if (idCoeficient.trimmed().isEmpty())
        return QString();
    // Uses the same condition on open assignments as citesteProcentCoeficient; keep the two alike,
    // or a description could appear without its percentage.
    return primaValoareUtilityCautari(bd(),
                        QStringLiteral("SELECT c.descrcoef FROM coeficienti c WHERE c.idcoef = :pidcoef AND EXISTS "
                                       "(SELECT 1 FROM coefreperegestfirma g WHERE g.idcoef = c.idcoef AND "
                                       "(g.dataend IS NULL OR g.dataend >= current_date))"),
                        {{QStringLiteral("pidcoef"), valoareCheie(idCoeficient)}});
}

// --- Loyalty cards ---

bool TutilityFM::folosesteCarduriFidelitate()
{
    try {
        return primulIntreg(bd(),
                            QStringLiteral("SELECT count(*) AS nr FROM firmapersoanecontact "
                                           "WHERE cardfidelitate IS NOT NULL"))
            > 0
            && !citesteSetare(166);
    } catch (const platform::DbError &) {
        ignoraDoarInAfaraTranzactiei(bd());
        return false;
    }
}

// True when a raffle running on the given date has a threshold the sale reaches. With thresholds
// of 100 and 500, a sale of 250 meets the first and is enough. Both ends of the period are
// included.
bool TutilityFM::existaTombolaActiva(const QString &data, double valoareVanzare)
{
    return primulIntreg(bd(),
                        QStringLiteral("SELECT COUNT(*) FROM tombola WHERE datastart <= CAST(:pdata AS DATE) AND "
                                       "(datafinal >= CAST(:pdata AS DATE) OR datafinal IS NULL) AND "
                                       "valoarevanzare <= CAST(:pvaloare AS numeric)"),
                        {{QStringLiteral("pdata"), convertesteDataPentruSql(data)},
                         {QStringLiteral("pvaloare"), numarSql(valoareVanzare)}})
           > 0;
}

// Fills three boxes for a loyalty card: the holder, the total of its purchases so far and the
// discount that total earns. The discount depends on the total, so the order of the steps matters.
// All three boxes are overwritten, also for an unknown card.
void TutilityFM::aplicaCardFidelitate(const QString &card, QLineEdit *discount, QLineEdit *valoareCumparaturi,
                                      QLabel *titular)
{
    const Parametri cardP{{QStringLiteral("pcard"), card}};
    platform::Query persoana(bd());
    // If several persons share a card number, the one entered with the lowest id is shown.
    pregateste(persoana,
               QStringLiteral("SELECT functia, numeprenume FROM firmapersoanecontact WHERE cardfidelitate = :pcard "
                              "ORDER BY idfirmapersoanecontact LIMIT 1"),
               cardP);
    persoana.open();
    titular->setText(persoana.isEmpty() ? QString()
                                        : persoana.field(QStringLiteral("functia")).asString() + QLatin1Char(' ')
                             + persoana.field(QStringLiteral("numeprenume")).asString());

    // The card's purchases with VAT: delivery and invoice lines, then receipt lines.
    static const QString pretCuTva = QStringLiteral(
        "CASE WHEN faratva = 1 THEN pretfaratva * (1 + COALESCE(cotatva, 0) / 100) ELSE pretfaratva END");
    // Adds the two tables one after the other. In each, a price stored without VAT is raised
    // first: 2 pieces at 10 with a rate of 19 give 2 * 10 * 1.19 = 23.80. A missing rate counts as
    // 0.
    double total = 0.0;
    for (const QString &tabela : {QStringLiteral("repereaviz"), QStringLiteral("reperebonfiscal")}) {
        const double parte = primulNumar(bd(),
                                         QStringLiteral("SELECT ROUND(COALESCE(SUM(cantitate * ") + pretCuTva
                                             + QStringLiteral("), 0), 2) AS valoare FROM ") + tabela
                                             + QStringLiteral(" WHERE cardfidelitate = :pcard"),
                                         cardP);
        // A table whose sum is zero or negative is left out, so it does not reduce the other one.
        if (parte > 0)
            total += parte;
    }
    // Rounds again after the addition, because the sum of two rounded doubles can carry a tiny
    // binary remainder that would show in the box and disturb the threshold test.
    total = rotunjesteValoare(total, 2);
    // Shows the shortest form with the program's decimal sign, so 1234.50 appears as 1234,5 where
    // that sign is a comma. With no purchases the box stays empty and does not show 0.
    valoareCumparaturi->setText(
        total > 0
            ? QString::number(total, 'g', 15).replace(QLatin1Char('.'), platform::formatSettings().decimalSeparator)
            : QString());
    // The highest threshold not above the total decides: with 500 giving 3 and 1000 giving 5, a
    // total of 750 earns 3.
    const QString reducere = primaValoareUtilityCautari(bd(),
                                          QStringLiteral("SELECT discount FROM limitecardfidelitate WHERE valoare <= "
                                                         "CAST(:pvaloare AS numeric) ORDER BY valoare DESC LIMIT 1"),
                                          {{QStringLiteral("pvaloare"), numarSql(total)}});
    // Below the lowest threshold no row is found and the box gets "0", so it holds a number and
    // not a blank.
    discount->setText(reducere.isEmpty() ? QStringLiteral("0") : reducere);
}

// --- Cash-register payment modes ---

int TutilityFM::citesteCodModPlataCasa(int idModel, const QString &modPlata)
{
    // Gives the code kept for this payment mode under one register model. Names are compared
    // without case and outer spaces, and the same name may have another code under another model,
    // so the model must be the one in use.
    return primulIntreg(bd(),
                        QStringLiteral("SELECT codcmmodplatabf FROM cmmodplatabf WHERE idcmmodel = :pidcmmodel AND "
                                       "UPPER(TRIM(dencmmodplatabf)) = UPPER(TRIM(:pmodplata))"),
                        {{QStringLiteral("pidcmmodel"), idModel}, {QStringLiteral("pmodplata"), modPlata}});
}

int TutilityFM::citesteIdModPlataCasa(int idModel, const QString &modPlata)
{
    // Same match as citesteCodModPlataCasa, but it returns the row's id, which is what the combo
    // boxes use as a key. The two numbers are not interchangeable.
    return primulIntreg(bd(),
                        QStringLiteral("SELECT idcmmodplatabf FROM cmmodplatabf WHERE idcmmodel = :pidcmmodel AND "
                                       "UPPER(TRIM(dencmmodplatabf)) = UPPER(TRIM(:pmodplata))"),
                        {{QStringLiteral("pidcmmodel"), idModel}, {QStringLiteral("pmodplata"), modPlata}});
}

// Resets the payment boxes to a plain cash payment: all are cleared, then the first one gets the
// mode named Numerar. A window with fewer boxes may pass null for the others.
void TutilityFM::seteazaModPlataNumerar(platform::ui::LookupCombo *modPlata1, platform::ui::LookupCombo *modPlata2,
                                        platform::ui::LookupCombo *modPlata3, int idModel)
{
    // Clearing comes before the lookup, so a model without a cash mode leaves the boxes empty and
    // does not keep a choice made for another model.
    for (platform::ui::LookupCombo *combo : {modPlata1, modPlata2, modPlata3})
        if (combo)
            combo->setCurrentIndex(-1);
    const int idNumerar = citesteIdModPlataCasa(idModel, QStringLiteral("Numerar"));
    if (idNumerar > 0 && modPlata1)
        modPlata1->setKeyValue(QString::number(idNumerar));
}
