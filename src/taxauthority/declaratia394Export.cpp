// The producers of declaration 394: the XML declaration, the older text
// file, the old-format spreadsheet and the per-document list.
#include "taxauthority/declaratia394.h"

#include "app/principal.h"
#include "common/office/officeAutomation.h"
#include "common/office/officeCells.h"
#include "common/office/officeGridExport.h"
#include "common/office/officeProgress.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>

#include <cmath>

namespace {

// Used twice in the root element: alone as the xmlns value, and before " D394.xsd" in
// xsi:schemaLocation, which holds a pair of namespace and schema file parted by a space. Keeping
// it in one constant makes the two agree.
const QString kNamespace = QStringLiteral("mfp:anaf:dgti:d394:declaratie:v5");

// The default title serves the refusals; the two success messages call platform::ui::message
// themselves because they need another title and icon.
void mesaj(const QString &text, const QString &titlu = QStringLiteral("Atentie"))
{
    platform::ui::message(text, titlu, platform::ui::Icon::Warning);
}

// Values go into the file escaped; the names marked cleaned first lose the
// characters the tax authority's program refuses.
QString valoare(const QString &t)
{
    // Replaces the ampersand, the angle brackets and the double quote with entities. The
    // apostrophe stays as it is, which is enough only because atribut puts every value between
    // double quotes.
    return t.toHtmlEscaped();
}

// Cleaning has to come before escaping: the other way round it would work on the entities that
// valoare has just put in.
QString curat(const QString &t)
{
    return valoare(utilityFM()->curataNumeFisier(t));
}

// Writes the leading space itself, so calls can be chained straight after an element name. The
// value is not escaped here: free text must already have passed through valoare or curat, while
// digits and fixed texts go in directly.
QString atribut(const char *nume, const QString &v)
{
    return QLatin1Char(' ') + QLatin1String(nume) + QStringLiteral("=\"") + v + QLatin1Char('"');
}

// A rate in its shortest number form (19.00 is 19).
QString cota(const platform::Field &f)
{
    // A missing rate is written like the rate 0. The short form also matters to the summary loop,
    // which compares the result with "0": a stored 0.00 comes out as "0" and matches.
    if (f.isNull())
        return QStringLiteral("0");
    return QString::number(f.asFloat(), 'g', 10);
}

// The amounts passed here were already rounded by SQL and the others are counts, so the rounding
// only removes the decimal form, 1250.00 becoming 1250. A null gives "0", so the attribute is
// still written and toLongLong can still read it.
QString intreg(const platform::Field &f)
{
    return f.isNull() ? QStringLiteral("0") : QString::number(qRound64(f.asFloat()));
}

} // namespace

// Checks the form, rebuilds declar394excelnoua, then composes the text in memory in three parts:
// the information element, the two rate summaries and the partner lines. The root element is
// composed last, because its totalPlata_A needs the total gathered on the way, and it is then put
// in front of the rest. Each failed check returns before anything is written.
void Tdeclaratia394FM::exportXMLBBClick()
{
    if (!verificaComune(true, QStringLiteral("Bifati cel putin un tip de facturi!")))
        return;
    // Shows the reason and moves the focus to the field to be filled in. It returns nothing, so
    // the checks below can leave the method with "return refuza(...)". The text is read as
    // Latin-1, so messages with letters outside ASCII would come out garbled from a UTF-8 source.
    auto refuza = [](const char *text, QWidget *focus) {
        mesaj(QLatin1String(text));
        focus->setFocus();
    };
    // One of the four periods must be chosen here, since the choice of tip further down treats
    // "none of the first three" as yearly.
    if (!lunarRB->isChecked() && !trimestrialRB->isChecked() && !semestrialRB->isChecked() && !anualRB->isChecked())
        return refuza("Bifati perioada de raportare!", trimestrialRB);
    if (!operatiuniDARB->isChecked() && !operatiuniNURB->isChecked())
        return refuza("Bifati daca s-au efectuat operatiuni perioada de raportare!", operatiuniDARB);
    if (!pfRB->isChecked() && !pjRB->isChecked())
        return refuza("Bifati tipul persoanei care a intocmit raportarea!", pjRB);
    // The tax authority's schema takes the codes as digits only.
    static const QRegularExpression cifre(QStringLiteral("^[1-9][0-9]{1,12}$"));
    // Two to thirteen digits, the first not zero: 12345678 passes, while RO12345678 and 012345 are
    // refused. Spaces around the code are tolerated here, and the same trimming is repeated when
    // the code is written to the root element.
    if (!cifre.match(cifPEB->text().trimmed()).hasMatch())
        return refuza("Completati CIF-ul contribuabilului (numai cifre)!", cifPEB);
    if (!cifre.match(cifIEB->text().trimmed()).hasMatch())
        return refuza("Completati CIF / CNP-ul persoanei care a intocmit declaratia (numai cifre)!", cifIEB);

    const QString cale = caleFisierEB->text();
    QFile fisier(cale);
    // Opened before the table is rebuilt, so a path that cannot be written ends the export before
    // that work starts.
    if (!fisier.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        mesaj(QStringLiteral("Fisierul nu a fost generat!"));
        return;
    }
    // Drops, creates and fills the table again on each export, so rows left by an earlier export
    // with other choices are not reported.
    if (!refaTabelaDocumente())
        return;
    platform::Database &bd = principalFM()->facturareDB;
    platform::Query n(bd);
    // Counts partners, not documents: a code found on ten rows counts once. A row without a code
    // falls in neither group, as the CASE gives null and count skips nulls, but it still counts in
    // randuri.
    n.setSql(QStringLiteral("SELECT count(DISTINCT CASE WHEN SUBSTR(TRIM(cifbenef), 1, 2) = 'RO' THEN cifbenef END) AS ro, "
                            "count(DISTINCT CASE WHEN SUBSTR(TRIM(cifbenef), 1, 2) <> 'RO' THEN cifbenef END) AS altii, "
                            "count(*) AS randuri FROM declar394excelnoua"));
    // An aggregate without GROUP BY returns one row even from an empty table, so the fields can be
    // read without testing for a result; emptiness shows as randuri being 0.
    n.open();
    const qint64 nrCui1 = n.field(QStringLiteral("ro")).asLargeInt();
    const qint64 nrCui2 = inclusivNeplatitoareTVACB->isChecked() ? n.field(QStringLiteral("altii")).asLargeInt() : 0;
    // Starts the control total with the two partner counts; the summary loop adds the taxable
    // bases to it.
    qint64 total = nrCui1 + nrCui2;
    if (n.field(QStringLiteral("randuri")).asInteger() == 0) {
        mesaj(QStringLiteral("Nu exista inregistrari."));
        return;
    }
    const QString tip = lunarRB->isChecked()         ? QStringLiteral("L")
                        : trimestrialRB->isChecked() ? QStringLiteral("T")
                        : semestrialRB->isChecked()  ? QStringLiteral("S")
                                                     : QStringLiteral("A");
    QString corp = QStringLiteral("\r\n") + QStringLiteral("<informatii") + atribut("nrCui1", QString::number(nrCui1))
                   + atribut("nrCui2", QString::number(nrCui2));
    // These attributes are written with a constant 0, in the order listed. To report one of them,
    // take its name out of the list and write it with its value at the same place, so that it does
    // not appear twice.
    for (const char *a : {"nrCui3", "nrCui4", "nr_BF_i1", "incasari_i1", "incasari_i2", "nrFacturi_terti",
                          "nrFacturi_benef", "nrFacturi", "nrFacturiL_PF", "nrFacturiLS_PF", "val_LS_PF", "tvaDedAI24",
                          "tvaDedAI21", "tvaDedAI11", "tvaDedAI20", "tvaDedAI19", "tvaDedAI9", "tvaDedAI5", "solicit"})
        corp += atribut(a, QStringLiteral("0"));
    corp += QStringLiteral("/>\r\n");

    // The rate summary: rates of the partners with an "RO" code, every row of the rate.
    platform::Query r(bd);
    // One row per rate, with deliveries from ordine 1 and acquisitions from ordine 2. A document
    // is the pair of series and number: one with three lines at 19 counts once, while one with
    // lines at 19 and 9 counts once under each rate, so the counts of the rates may add up to more
    // than the number of documents. COALESCE turns the sum of a side without rows into 0.
    r.setSql(QStringLiteral(
        "SELECT c.cotatva, "
        "(SELECT count(DISTINCT (seriedoc, nr)) FROM declar394excelnoua x WHERE x.cotatva = c.cotatva AND ordine = 1) AS fl, "
        "(SELECT round(COALESCE(sum(valoarefaratva), 0)) FROM declar394excelnoua x WHERE x.cotatva = c.cotatva AND ordine = "
        "1) AS bl, "
        "(SELECT round(COALESCE(sum(valoaretva), 0)) FROM declar394excelnoua x WHERE x.cotatva = c.cotatva AND ordine = 1) "
        "AS tl, "
        "(SELECT count(DISTINCT (seriedoc, nr)) FROM declar394excelnoua x WHERE x.cotatva = c.cotatva AND ordine = 2) AS fa, "
        "(SELECT round(COALESCE(sum(valoarefaratva), 0)) FROM declar394excelnoua x WHERE x.cotatva = c.cotatva AND ordine = "
        "2) AS ba, "
        "(SELECT round(COALESCE(sum(valoaretva), 0)) FROM declar394excelnoua x WHERE x.cotatva = c.cotatva AND ordine = 2) "
        "AS ta "
        "FROM (SELECT DISTINCT cotatva FROM declar394excelnoua WHERE SUBSTR(TRIM(cifbenef), 1, 2) = 'RO' AND cotatva IS "
        "NOT NULL) c ORDER BY c.cotatva"));
    r.open();
    // Both summaries are filled in the same pass but kept apart, so that in the file all the
    // rezumat1 elements come before the first rezumat2.
    QString rezumat1, rezumat2;
    for (r.first(); !r.eof(); r.next()) {
        const QString c = cota(r.field(QStringLiteral("cotatva")));
        const QString fl = intreg(r.field(QStringLiteral("fl"))), bl = intreg(r.field(QStringLiteral("bl"))),
                      tl = intreg(r.field(QStringLiteral("tl"))), fa = intreg(r.field(QStringLiteral("fa"))),
                      ba = intreg(r.field(QStringLiteral("ba"))), ta = intreg(r.field(QStringLiteral("ta")));
        rezumat1 += QStringLiteral("\r\n<rezumat1") + atribut("tip_partener", QStringLiteral("1")) + atribut("cota", c)
                    + atribut("facturiL", fl) + atribut("bazaL", bl) + atribut("tvaL", tl) + atribut("facturiA", fa)
                    + atribut("bazaA", ba) + atribut("tvaA", ta);
        for (const char *a : {"facturiAI", "bazaAI", "tvaAI", "facturiC", "bazaC", "tvaC"})
            rezumat1 += atribut(a, QStringLiteral("0"));
        rezumat1 += QStringLiteral("/>");
        // The bases are added as the rounded whole numbers just written, so the total agrees with
        // the figures in the file and not with the unrounded sums.
        total += bl.toLongLong() + ba.toLongLong();
        // The second summary has no element for the rate 0.
        if (c == QLatin1String("0"))
            continue;
        rezumat2 += QStringLiteral("\r\n<rezumat2") + atribut("cota", c);
        for (const char *a : {"bazaFSLcod", "TVAFSLcod", "bazaFSL", "TVAFSL", "bazaFSA", "TVAFSA", "bazaFSAI", "TVAFSAI",
                              "bazaBFAI", "TVABFAI"})
            rezumat2 += atribut(a, QStringLiteral("0"));
        rezumat2 += atribut("nrFacturiL", fl) + atribut("bazaL", bl) + atribut("tvaL", tl) + atribut("nrFacturiA", fa)
                    + atribut("bazaA", ba) + atribut("tvaA", ta);
        for (const char *a : {"nrFacturiAI", "bazaAI", "tvaAI", "baza_incasari_i1", "tva_incasari_i1", "baza_incasari_i2",
                              "tva_incasari_i2", "bazaL_PF", "tvaL_PF"})
            rezumat2 += atribut(a, QStringLiteral("0"));
        rezumat2 += QStringLiteral("/>");
        // A rate other than 0 thus enters the total twice, once for each summary element. With 3
        // partners, bases of 1000 and 400 at 19 and a base of 50 at 0, the total is 3 + 1400 +
        // 1400 + 50 = 2853.
        total += bl.toLongLong() + ba.toLongLong();
    }
    corp += rezumat1 + rezumat2;

    // One line per kind, partner and rate; the partner's document count of the kind, whatever the rate.
    platform::Query p(bd);
    // A partner with invoice 1 at 19 and 9 and invoice 2 at 19 gets two lines, both with nrfact 2.
    // IS NOT DISTINCT FROM would match null codes with each other, but the added NOT NULL
    // condition makes the count 0 for rows without a code. The name is part of the grouping, so
    // one code under two names gives separate lines with the same count.
    p.setSql(QStringLiteral(
        "SELECT g.operatiune, g.cifbenef, g.denbenef, g.cotatva, g.baza, g.tva, (SELECT count(DISTINCT (seriedoc, nr)) "
        "FROM declar394excelnoua x WHERE x.operatiune = g.operatiune AND x.cifbenef IS NOT DISTINCT FROM g.cifbenef AND "
        "x.cifbenef IS NOT NULL) AS nrfact FROM (SELECT operatiune, cifbenef, denbenef, cotatva, round(sum(valoarefaratva)) "
        "AS baza, round(sum(valoaretva)) AS tva FROM declar394excelnoua GROUP BY operatiune, cifbenef, denbenef, cotatva) g "
        "ORDER BY g.operatiune, g.denbenef"));
    p.open();
    for (p.first(); !p.eof(); p.next()) {
        const QString operatiune = p.field(QStringLiteral("operatiune")).asString().trimmed();
        const QString cod = p.field(QStringLiteral("cifbenef")).asString().trimmed();
        // The side is decided here by the text of operatiune, while the summaries decide it by
        // ordine, so the code filling the table must keep the two columns in step. Any text other
        // than these two counts as an acquisition.
        const bool livrare = operatiune == QLatin1String("facturi iesite") || operatiune == QLatin1String("bonuri fiscale iesite");
        // A partner whose code does not begin with RO, an empty code included, is written as type
        // 2. Amounts are rounded for each line and not taken from the summaries: two partners with
        // 10.40 each show 10 and 10, while their rate shows 21.
        corp += QStringLiteral("\r\n<op1") + atribut("tip", livrare ? QStringLiteral("L") : QStringLiteral("A"))
                + atribut("tip_partener", cod.left(2) == QLatin1String("RO") ? QStringLiteral("1") : QStringLiteral("2"))
                + atribut("cota", cota(p.field(QStringLiteral("cotatva"))))
                + atribut("cuiP", valoare(utilityFM()->codNumericFirma(cod)))
                + atribut("denP", curat(p.field(QStringLiteral("denbenef")).asString().trimmed()))
                + atribut("nrFact", intreg(p.field(QStringLiteral("nrfact"))))
                + atribut("baza", intreg(p.field(QStringLiteral("baza"))))
                + atribut("tva", intreg(p.field(QStringLiteral("tva")))) + QStringLiteral("/>");
    }

    // Leaves the attribute out altogether when the field is empty or holds only spaces, instead of
    // writing an empty value.
    auto optional = [](const char *nume, QLineEdit *e) {
        return e->text().trimmed().isEmpty() ? QString() : atribut(nume, valoare(e->text()));
    };
    QString radacina = QStringLiteral("<?xml version=\"1.0\"?><declaratie394") + atribut("optiune", QStringLiteral("0"))
                       + atribut("luna", valoare(lunaEB->text())) + atribut("an", valoare(anulEB->text()))
                       + atribut("tip_D394", tip)
                       + atribut("xmlns:xsi", QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"))
                       + atribut("xmlns", kNamespace)
                       + atribut("xsi:schemaLocation", kNamespace + QStringLiteral(" D394.xsd"))
                       + atribut("sistemTVA", sistemTVACB->isChecked() ? QStringLiteral("1") : QStringLiteral("0"))
                       + atribut("op_efectuate", operatiuniNURB->isChecked() ? QStringLiteral("0") : QStringLiteral("1"))
                       + atribut("prsAfiliat", QStringLiteral("0")) + atribut("cui", valoare(cifPEB->text().trimmed()))
                       + atribut("caen", valoare(codCAENEB->text())) + atribut("den", curat(denPEB->text()))
                       + atribut("adresa", curat(adresaPEB->text()))
                       // The schema wants the phone always, empty or not.
                       + atribut("telefon", valoare(telPEB->text())) + optional("fax", faxPEB)
                       + optional("mail", emailPEB) + atribut("totalPlata_A", QString::number(total))
                       + optional("cifR", cifREB) + atribut("denR", curat(denREB->text()))
                       + atribut("functie_reprez", valoare(functieREB->text())) + atribut("adresaR", curat(adresaREB->text()))
                       + optional("telefonR", telREB) + optional("mailR", emailREB)
                       + atribut("tip_intocmit", pfRB->isChecked() ? QStringLiteral("1") : QStringLiteral("0"))
                       + atribut("cif_intocmit", valoare(cifIEB->text().trimmed()))
                       + atribut("den_intocmit", valoare(numeREB->text()))
                       + atribut("functie_intocmit", valoare(functieIEB->text())) + QStringLiteral(">\r\n");
    // Kept in the member as well as written, so the text of the last declaration remains available
    // after the method ends.
    ultimulXml = radacina + corp + QStringLiteral("</declaratie394>");
    // The XML heading names no encoding, and a reader then takes UTF-8, so the bytes must be
    // written as UTF-8.
    fisier.write(ultimulXml.toUtf8());
    // Closed before the file is opened for viewing, so that buffered text has reached the disk by
    // then.
    fisier.close();
    platform::ui::message(QStringLiteral("Fisierul a fost generat corect. \r\nSe gaseste in ") + cale,
                          QStringLiteral("Succes"), platform::ui::Icon::Information);
    utilityFM()->deschidePaginaWeb(cale);
}

// Writes a header line and then one line per row of declar394excel. That table already holds the
// document count and the totals on each row, so nothing is grouped here, unlike in the XML export.
void Tdeclaratia394FM::exportBBClick()
{
    if (!verificaComune(true, QStringLiteral("Bifati cel putin un tip de facturi!")))
        return;
    const QString cale = caleFisierEB->text();
    QFile fisier(cale);
    if (!fisier.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        mesaj(QStringLiteral("Fisierul nu a fost generat!"));
        return;
    }
    // Texts stand between # marks, while numbers and codes go bare. The stated return type matters
    // where Qt's fast string concatenation is on: a deduced type could keep references to
    // temporaries that are gone after the return.
    auto text = [](QLineEdit *e) -> QString { return QLatin1Char('#') + e->text() + QLatin1Char('#'); };
    const QString antet = QStringLiteral("394,") + lunaEB->text() + QLatin1Char(',') + anulEB->text()
                          + QStringLiteral(",#L#,") + text(numeREB) + QLatin1Char(',') + text(prenumeREB) + QLatin1Char(',')
                          + text(functieREB) + QLatin1Char(',') + cifPEB->text() + QLatin1Char(',') + text(denPEB)
                          + QLatin1Char(',') + text(adresaPEB) + QLatin1Char(',') + text(telPEB) + QLatin1Char(',')
                          + text(faxPEB) + QLatin1Char(',') + text(emailPEB);
    if (!refaTabelaDeclaratie())
        return;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT * FROM declar394excel ORDER BY operatiune"));
    q.open();
    if (q.isEmpty()) {
        mesaj(QStringLiteral("Nu exista inregistrari."));
        return;
    }
    // Whole numbers: a half goes to the even neighbour.
    auto rotunjit = [](double v) { return QString::number(static_cast<qint64>(std::nearbyint(v))); };
    QString continut = antet;
    for (q.first(); !q.eof(); q.next()) {
        const QString operatiune = q.field(QStringLiteral("operatiune")).asString().trimmed();
        const bool livrare = operatiune == QLatin1String("facturi iesite") || operatiune == QLatin1String("bonuri fiscale iesite");
        // The line break comes before each record because the header has none, so the file ends
        // without one. A delivery of 3 documents with totals 1000.5 and 190.1 ends in 3,1000,190,
        // the half going to the even 1000.
        continut += QStringLiteral("\r\n") + (livrare ? QStringLiteral("#L#") : QStringLiteral("#A#")) + QLatin1Char(',')
                    + utilityFM()->codNumericFirma(q.field(QStringLiteral("cifbenef")).asString()) + QStringLiteral(",#")
                    + q.field(QStringLiteral("denbenef")).asString().trimmed() + QStringLiteral("#,")
                    + QString::number(q.field(QStringLiteral("numarfacturi")).asLargeInt()) + QLatin1Char(',')
                    + rotunjit(q.field(QStringLiteral("valtotal")).asFloat()) + QLatin1Char(',')
                    + rotunjit(q.field(QStringLiteral("tvatotal")).asFloat());
    }
    fisier.write(continut.toUtf8());
    fisier.close();
    platform::ui::message(QStringLiteral("Fisierul a fost generat corect. \r\nSe gaseste in ") + cale,
                          QStringLiteral("Succes"), platform::ui::Icon::Information);
}

// Fills a spreadsheet from declar394excel through either Excel or Calc. The two differ in the
// calls used, so each step either goes through the text helper or branches on excel.
void Tdeclaratia394FM::excelBBClick()
{
    if (!verificaComune(false, QStringLiteral("Selectati cel putin o optiune!")))
        return;
    if (!refaTabelaDeclaratie())
        return;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT * FROM declar394excel ORDER BY ordine"));
    q.open();
    if (q.isEmpty()) {
        mesaj(QStringLiteral("Nu exista inregistrari."));
        return;
    }
    // Needed before the loop for the progress window, and after it to place the filter and the
    // closing date text.
    const int n = q.recordCount();
    office::ProgresExport progres(n);
    office::FoaieDeCalcul f;
    // The sheet is asked for only once the program has started. Either failure closes the progress
    // window before leaving.
    if (!f.pornesteProgramul(principalFM()->optiune121 != 0,
                             QStringLiteral("Nu aveti instalat nici un editor de texte Microsoft Excel sau "
                                            "OpenOffice(free) !\r\nInstalati unul din cele doua editoare de texte si "
                                            "incercati din nou. "))
        || !f.obtineFoaia()) {
        progres.inchide();
        return;
    }
    const office::ComenziAutomatizare &k = f.comenzi;
    const bool excel = f.excelFolosit;
    // Columns are given as character codes, 66 being B, so the six columns 66 to 71 are B to G.
    // The alignment has an effect only in Excel; the Calc calls do not take it.
    auto text = [&](int rand, int col, const QString &t, int aliniere, bool gros) {
        // Equals signs are removed wherever they stand, since a text beginning with one would be
        // taken as a formula. The copy is needed because remove changes the string in place. The
        // local name hides the function curat inside this helper.
        const QString curat = QString(t).remove(QLatin1Char('='));
        if (excel && gros)
            office::scrieTextCelulaExcelStil(k.rangeGet, k.valueSet, f.foaie, rand, col, curat, aliniere, 9,
                                             QStringLiteral("Bold"));
        else if (excel)
            office::scrieTextCelulaExcel(k.rangeGet, k.valueSet, f.foaie, rand, col, curat, aliniere, 9);
        else if (gros)
            office::scrieCelulaCalcIngrosat(f.foaie, rand, col, curat, 9, QStringLiteral("Bold"));
        else
            office::scrieCelulaCalc(f.foaie, rand, col, curat, 9);
    };
    text(1, 66,
         QStringLiteral("Prezentul document este parte a Declaratiei 394 - perioada ") + dataInceputEB->text()
             + QStringLiteral(" - ") + dataFinalEB->text(),
         2, true);
    text(2, 66,
         QStringLiteral("Declaratie informativa privind livrarile/prestarile si achizitiile efectuate pe teritoriul "
                        "national"),
         2, true);
    text(3, 66, QStringLiteral("LISTA LIVRARILOR DE BUNURI/PRESTARILOR DE SERVICII EFECTUATE PE TERITORIUL NATIONAL"), 2,
         true);
    if (excel) {
        // F and G hold the two amounts, columns 70 and 71 below. The format is built with the
        // configured decimal separator, for instance 0,00 when that is a comma.
        for (const char *c : {"F:F", "G:G"}) {
            office::seteazaProprietateDomeniuExcel(k.rangeGet, k.valueSet, f.foaie, QLatin1String(c),
                                                   QStringLiteral("HorizontalAlignment"), QStringLiteral("1"));
            office::seteazaProprietateDomeniuExcel(k.rangeGet, k.valueSet, f.foaie, QLatin1String(c),
                                                   QStringLiteral("NumberFormat"),
                                                   QStringLiteral("0") + principalFM()->textSeparatorZecimal
                                                       + QStringLiteral("00"));
        }
    }
    // The order must match the cells written in the row loop: number, operation, name, code, base
    // and tax.
    const QStringList titluri{"Nr.crt.", "Operatiune", "Denumire beneficiar", "CIF", "Baza impozabila totala (lei)",
                              "Taxa pe valoare adaugata totala (lei)"};
    for (int i = 0; i < titluri.size(); ++i) {
        text(5, 66 + i, titluri.at(i), 3, true);
        if (!excel)
            f.coloreazaCelulaCalc(5, 66 + i);
    }
    if (excel) {
        // The fixed range covers exactly the six titles; another title means widening it here and
        // in the next call.
        office::coloreazaDomeniuExcel(k.rangeGet, k.valueSet, f.foaie, QStringLiteral("B5:G5"), 36);
        office::seteazaProprietateDomeniuExcel(k.rangeGet, k.valueSet, f.foaie, QStringLiteral("B5:G5"),
                                               QStringLiteral("WrapText"), QStringLiteral("true"));
    }
    // Titles are on row 5 and data starts on row 7, leaving row 6 empty for the filter, whose
    // range begins there.
    int rand = 7;
    int nr = 1;
    for (q.first(); !q.eof(); q.next(), ++rand, ++nr) {
        text(rand, 66, QString::number(nr), 3, false);
        text(rand, 67, q.field(QStringLiteral("operatiune")).asString().trimmed(), 2, false);
        text(rand, 68, q.field(QStringLiteral("denbenef")).asString().trimmed(), 2, false);
        text(rand, 69, q.field(QStringLiteral("cifbenef")).asString().trimmed(), 2, false);
        // Excel receives the amounts as numbers, which the format set on F and G needs; Calc
        // receives them as text.
        for (int c = 0; c < 2; ++c) {
            const platform::Field v = q.field(c == 0 ? QStringLiteral("valtotal") : QStringLiteral("tvatotal"));
            if (excel)
                office::scrieNumarCelulaExcel(k.rangeGet, k.valueSet, f.foaie, rand, 70 + c, v.asFloat(), 1, 9);
            else
                office::scrieCelulaCalc(f.foaie, rand, 70 + c, v.asString(), 9);
        }
        progres.randScris();
    }
    progres.inchide();
    if (excel) {
        // With 3 rows the data ends on row 9, the range is C6:E12 and the date text goes to row
        // 14, outside both the filter and the column sizing.
        const QString domeniu = QStringLiteral("C6:E") + QString::number(9 + n);
        office::aplicaFiltruAutomatExcel(k.rangeGet, k.valueSet, f.foaie, domeniu);
        office::autoDimensioneazaColoaneExcelAdresa(k.rangeGet, f.foaie, domeniu);
        text(11 + n, 66, office::compuneTextDataGenerare(), 2, false);
        f.afiseazaExcel();
    } else {
        text(9 + n, 66, office::compuneTextDataGenerare(), 2, false);
        f.latimiColoaneCalc(-1);
    }
    f.elibereaza();
}

// Exports the single documents rather than totals, by way of the form's own query and grid.
void Tdeclaratia394FM::BitBtn1Click()
{
    if (!verificaComune(false, QStringLiteral("Selectati cel putin o optiune!")))
        return;
    if (!refaTabelaDocumente())
        return;
    // The query is a member reused by each click, so it is closed before it gets its text and is
    // opened only after the table has been rebuilt.
    listaQ->close();
    listaQ->setSql(QStringLiteral("select * from declar394excelnoua order by ordine"));
    listaQ->open();
    // The field names are passed for both arguments, so the columns follow whatever the table
    // holds and need no change here when it gains one.
    DBGrid1->setColumns(listaQ->fieldNames(), listaQ->fieldNames());
    office::exportaGridInExcel(DBGrid1, QStringLiteral("Lista FACTURI"), QString());
    listaQ->close();
}
