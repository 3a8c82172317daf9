/*
 * Loads goods-received lines from a delimited text file, ties them to catalogue products and pours
 * them into the list of the open note. The constructor maps note columns to fields of a staging
 * table; BitBtn1Click checks the inputs and loads, BitBtn2Click verifies the rows and stores
 * product ids in them, and executaImportBBClick passes the result on through handOff. The steps
 * share the staging table and fisierImportQ, the query over it, which is reopened with
 * deschideGrila once ids have been written. Loading, verifying, confirming and handing off must
 * follow in this order.
 */
#include "stock/importNIR.h"

#include "app/principal.h"
#include "common/tabelaTemporara.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "stock/prelNir.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Columns of a note line, COL0 to COL37. The hand-off's CREATE TABLE, its insert placeholders and
// its fill loop all count up to this number and must stay equal.
const int kColoaneNir = 38;

// Gives the base window its captions, the staging table's name and the extra columns the
// verification works with: idinregistrare identifies a row in the UPDATEs, idreper holds the
// product found and eroare the 'X' of a conflicting row.
TimportDocumentFM::Setari setariNir()
{
    TimportDocumentFM::Setari s;
    s.obiect = QStringLiteral("importNIRFM");
    s.titlu = QStringLiteral("Import N.I.R.");
    s.tabela = QStringLiteral("fisierImportNIRTMP");
    s.coloaneEvidenta = QStringLiteral(
        "idinregistrare SERIAL NOT NULL, salveazainnomenclator INTEGER DEFAULT 1, cufaratva INTEGER, idreper INTEGER, "
        "eroare CHAR(1) DEFAULT NULL, PRIMARY KEY (idinregistrare)");
    s.textLipit = false;
    s.etichetaDelimitator = QStringLiteral("Delimitator");
    s.notaDelimitator = QStringLiteral("(completati daca este cazul)");
    s.titluPret = QStringLiteral("Pret Receptie");
    s.textCuTva = QStringLiteral("include TVA");
    s.textFaraTva = QStringLiteral("NU include TVA");
    // The file's order.
    s.ordine = QStringLiteral("idinregistrare");
    s.ajutor = QStringLiteral("importNIR");
    return s;
}

} // namespace

TimportNIRFM::TimportNIRFM(QWidget *parent)
    : TimportDocumentFM(setariNir(), parent)
{
    // FormCreate: the column table, entry i for column i of the note's lines.
    coloaneImport = QVector<ColoanaImport>(40);
    const QStringList etichete{QStringLiteral("Cod produs"), QStringLiteral("Denumire produs"), QStringLiteral("UM"),
                               QStringLiteral("Cantitate furnizor"), QStringLiteral("Cantitate receptionata"),
                               QStringLiteral("Pret fara TVA Furnizor"), QStringLiteral("Cota TVA Furnizor"),
                               QStringLiteral("Pret fara TVA Receptie"), QStringLiteral("Cota TVA Receptie"),
                               QStringLiteral("Pret Receptie (STOC)")};
    for (int i = 0; i < etichete.size(); ++i)
        coloaneImport[i].denumireColoana = etichete.at(i);
    // Pairs a note column with its staging field. Columns 3, 6 and 7 have a caption but no field,
    // so they are neither offered for the file nor read from it; handOff derives them from columns
    // 4, 8 and 9.
    const QList<QPair<int, QString>> campuri{{0, QStringLiteral("cod")},
                                             {1, QStringLiteral("denreper_ro")},
                                             {2, QStringLiteral("UM")},
                                             {4, QStringLiteral("cant")},
                                             {5, QStringLiteral("pretftvafurnizor")},
                                             {8, QStringLiteral("cotatva")},
                                             {9, QStringLiteral("pret")}};
    for (const auto &[i, camp] : campuri)
        coloaneImport[i].campImport = camp;
    importInLL->setText(QStringLiteral(" Importul se face in "));
    importDinAvizCB->setChecked(false);
    PopupMenu1->addAction(QStringLiteral("Modifica cod produs din fisierul de importat"));
    PopupMenu1->addAction(QStringLiteral("Modifica denumire produs din fisierul de importat"));
    connect(verificaDateBB, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(confirmCB, &QCheckBox::clicked, this, [this] { confirmCBClick(); });
    connect(executaImportBB, &QPushButton::clicked, this, [this] { executaImportBBClick(); });
}

TimportNIRFM::~TimportNIRFM() = default;

void TimportNIRFM::FormShow()
{
    completeazaColoaneDisponibile();
}

// Offers the columns that have a staging field; entries without one are skipped. Clearing first
// lets FormShow run again without doubling the list.
void TimportNIRFM::completeazaColoaneDisponibile()
{
    coloaneLV->clear();
    for (int i = 0; i <= 25 && i < coloaneImport.size(); ++i)
        if (!coloaneImport.at(i).campImport.trimmed().isEmpty())
            coloaneLV->addItem(coloaneImport.at(i).denumireColoana);
}

// Captions go by position: the first staging fields are the file's columns in the order of
// structuraFisierLV, so caption i belongs to field i. The bookkeeping fields get no caption or
// width here.
void TimportNIRFM::aplicaTitluriGrila()
{
    // The file's columns under their captions, the bookkeeping after them.
    QStringList titluri;
    QList<int> latimi;
    for (int c = 0; c < structuraFisierLV->itemCount(); ++c) {
        titluri << structuraFisierLV->text(c, 0);
        latimi << 70;
    }
    DBGrid1->setColumns(fisierImportQ->fieldNames(), titluri, latimi);
}

// ------------------------------------------------------------ view

void TimportNIRFM::BitBtn1Click()
{
    const QString cale = caleFisierEB->text().trimmed();
    // A delimiter typed as blanks or a tab character counts as missing, because trimmed() removes
    // it.
    if (delimitatorEB->text().trimmed().isEmpty()) {
        avertizeaza(QStringLiteral("Specificati separatorul pentru campuri utilizat in fisier!"));
        delimitatorEB->setFocus();
        return;
    }
    if (cale.isEmpty()) {
        avertizeaza(QStringLiteral("Specificati calea spre fisierul de import!"));
        caleFisierEB->setFocus();
        return;
    }
    if (cale.contains(QLatin1Char(' '))) {
        avertizeaza(QStringLiteral("Calea spre fisierul de import contine spatii! Modificati denumirea fisierul sau "
                                   "mutati fisierul intr-o locatie in care nu sunt spatii in denumiri (mutati-l in C:)"));
        caleFisierEB->setFocus();
        return;
    }
    // Both buttons can be off. The choice becomes col14 in handOff and selects the price and value
    // formulas there, so loading waits for it.
    if (!faraTVARB->isChecked() && !cuTVARB->isChecked()) {
        avertizeaza(QStringLiteral("Specificati daca pretul este cu sau fara TVA!"));
        cuTVARB->setFocus();
        return;
    }
    RadioButton1->setChecked(true);
    incarcaDate();
}

// ------------------------------------------------------------ verify

void TimportNIRFM::BitBtn2Click()
{
    // The order of the two matching steps matters. asociazaProduseNomenclator gives a row the
    // first product found, then potrivesteProduse overwrites it where its own search finds exactly
    // one. A row with several candidates for its code therefore keeps the lowest idreper. The last
    // deschideGrila shows the ids written by the second step.
    try {
        if (!verificaDateImport()) {
            ascundeAlegeri();
            return;
        }
        asociazaProduseNomenclator();
        afiseazaAlegeri(QStringLiteral("UM"), QStringLiteral("Cota TVA Receptie"));
        potrivesteProduse();
        deschideGrila();
    } catch (const platform::DbError &e) {
        platform::ui::error(e.message());
    }
}

// Returns true when the rows may be matched. The checks run in sequence and the first failure ends
// them, so the user deals with one kind of problem at a time.
bool TimportNIRFM::verificaDateImport()
{
    reinitializeazaVerificari();
    deschideGrila();
    if (!verificaDacaExista(QStringLiteral("UM"), umCB, [this] { return verificaUnitatiMasura(); })
        || !verificaDacaExista(QStringLiteral("Cota TVA Receptie"), cotaTVACB, [this] { return verificaCoteTva(); }))
        return false;
    // With this box ticked, duplicates and code/name conflicts are not looked for; the unit and
    // VAT rate checks above still apply.
    if (importDinAvizCB->isChecked())
        return true;
    return verificaDacaExista(QStringLiteral("Cod produs"), coduriCB, [this] { return verificaCoduriDublate(); })
           && verificaDacaExista(QStringLiteral("Denumire produs"), denumiriCB, [this] { return verificaDenumiriDublate(); })
           && marcheazaLiniiNecorespunzatoare();
}

// Returns true when no row is in conflict. Otherwise the conflicting rows carry 'X' in eroare, the
// grid is filtered down to them and the user is warned.
bool TimportNIRFM::marcheazaLiniiNecorespunzatoare()
{
    // Old marks are wiped first, so that a row corrected since the last run does not stay marked
    // and the count below sees this run's conflicts alone.
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("UPDATE ") + tabela() + QStringLiteral(" SET eroare = NULL"));
    q.exec();
    // A line with both a code and a name is in conflict when no product has
    // that very pair while a product has its code under another name, or its
    // name under another code.
    if (areInStructura(QStringLiteral("Cod produs")) && areInStructura(QStringLiteral("Denumire produs"))) {
        // For a row A1/Bolt, a catalogue holding A1/Nut or B2/Bolt but no A1/Bolt gives a
        // conflict. With neither the code nor the name in the catalogue the row is a new product
        // and stays unmarked. A name held by a product without a code is no conflict either, hence
        // the length test on n.cod.
        q.setSql(QStringLiteral("UPDATE ") + tabela() + QStringLiteral(
                     " f SET eroare = 'X' WHERE length(trim(f.cod)) > 0 AND length(trim(f.denreper_ro)) > 0 "
                     "AND NOT EXISTS (SELECT 1 FROM nomenclator n JOIN denreper dr ON dr.iddenreper = n.iddenreper "
                     "  WHERE UPPER(TRIM(n.cod)) = UPPER(TRIM(f.cod)) AND UPPER(TRIM(dr.denreper_ro)) = UPPER(TRIM(f.denreper_ro))) "
                     "AND EXISTS (SELECT 1 FROM nomenclator n JOIN denreper dr ON dr.iddenreper = n.iddenreper "
                     "  WHERE UPPER(TRIM(n.cod)) = UPPER(TRIM(f.cod)) "
                     "     OR (UPPER(TRIM(dr.denreper_ro)) = UPPER(TRIM(f.denreper_ro)) AND length(trim(n.cod)) > 0))"));
        q.exec();
    }
    q.setSql(QStringLiteral("SELECT count(*) AS nr FROM ") + tabela() + QStringLiteral(" WHERE eroare = 'X'"));
    q.open();
    if (q.field(QStringLiteral("nr")).asInteger() == 0)
        return true;
    seteazaFiltru(QStringLiteral("eroare"), QStringLiteral("X"));
    avertizeaza(QStringLiteral(" Fisierul de importat contine coduri de produs/denumiri necorespunzatoare.\r\ncodul sau "
                               "denumirea exista deja in nomenclatorul de produse dar in alta asociere "
                               "cod/denumire.\r\n\r\nAcestea sunt MARCATE CU ROSU."));
    return false;
}

// Gives each row the lowest idreper among the products with its code or, if it has no code, with
// its name. Case and outer blanks are ignored in the comparison. Rows without a match are left as
// they are.
void TimportNIRFM::asociazaProduseNomenclator()
{
    platform::Database &db = principalFM()->facturareDB;
    const bool areCod = fisierImportQ->hasField(QStringLiteral("cod"));
    const bool areDenumire = fisierImportQ->hasField(QStringLiteral("denreper_ro"));
    platform::Query cauta(db);
    platform::Query scrie(db);
    for (int r = 0; r < fisierImportQ->recordCount(); ++r) {
        const int id = fisierImportQ->fieldAt(r, fisierImportQ->fieldIndex(QStringLiteral("idinregistrare"))).asInteger();
        const QString cod = areCod ? fisierImportQ->fieldAt(r, fisierImportQ->fieldIndex(QStringLiteral("cod"))).asString().trimmed() : QString();
        const QString denumire = areDenumire
            ? fisierImportQ->fieldAt(r, fisierImportQ->fieldIndex(QStringLiteral("denreper_ro"))).asString().trimmed()
            : QString();
        // The code takes precedence: the name is searched only when the code is blank. A row whose
        // code is unknown gets no product here even if its name exists, and is left to the last
        // walk of potrivesteProduse.
        if (!cod.isEmpty()) {
            cauta.setSql(QStringLiteral("SELECT idreper, cod FROM nomenclator WHERE UPPER(TRIM(cod)) = UPPER(TRIM(:pcod)) "
                                        "ORDER BY idreper"));
            cauta.setParam(QStringLiteral("pcod"), cod);
        } else if (!denumire.isEmpty()) {
            cauta.setSql(QStringLiteral("SELECT idreper, cod FROM nomenclator WHERE iddenreper IN (SELECT iddenreper FROM "
                                        "denreper WHERE UPPER(TRIM(denreper_ro)) = UPPER(TRIM(:pdenreper))) ORDER BY idreper"));
            cauta.setParam(QStringLiteral("pdenreper"), denumire);
        } else {
            continue;
        }
        cauta.open();
        if (cauta.isEmpty())
            continue;
        cauta.first();
        // When the file has a code column, the catalogue's spelling replaces the file's, so ab1
        // becomes AB1 if that is how the product is stored. A blank code is written as a typed
        // NULL, even if the product found by name has a code.
        scrie.setSql(QStringLiteral("UPDATE ") + tabela() + QStringLiteral(" SET idreper = :pidreper")
                     + (areCod ? QStringLiteral(" , cod = :pcod") : QString())
                     + QStringLiteral(" WHERE idinregistrare = :pidinregistrare "));
        scrie.setParam(QStringLiteral("pidreper"), cauta.field(QStringLiteral("idreper")).asInteger());
        if (areCod)
            scrie.setParam(QStringLiteral("pcod"), cod.isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                                                 : QVariant(cauta.field(QStringLiteral("cod")).asString()));
        scrie.setParam(QStringLiteral("pidinregistrare"), id);
        scrie.exec();
    }
    // The UPDATEs went past the open query, so it is reopened for potrivesteProduse to read the
    // new ids and codes.
    deschideGrila();
}

// Refines the ids in two walks, accepting a product only when the search returns exactly one. It
// relies on the ids left by asociazaProduseNomenclator: an ambiguous or empty search changes
// nothing.
void TimportNIRFM::potrivesteProduse()
{
    platform::Database &db = principalFM()->facturareDB;
    const bool areCod = fisierImportQ->hasField(QStringLiteral("cod"));
    const bool areDenumire = fisierImportQ->hasField(QStringLiteral("denreper_ro"));
    // The empty filter lifts a restriction such as the 'X' one set by
    // marcheazaLiniiNecorespunzatoare.
    seteazaFiltru(QString(), QString());
    platform::Query cauta(db);
    platform::Query scrie(db);
    scrie.setSql(QStringLiteral("UPDATE ") + tabela()
                 + QStringLiteral(" SET idreper = :pidreper WHERE idinregistrare = :pidinregistrare"));
    // Runs the search already prepared in cauta, so its SQL and parameter must be set before the
    // call. Zero or several results leave the row untouched.
    auto unic = [&](int id) {
        cauta.open();
        if (cauta.recordCount() != 1)
            return false;
        scrie.setParam(QStringLiteral("pidreper"), cauta.fieldAt(0, 0).asInteger());
        scrie.setParam(QStringLiteral("pidinregistrare"), id);
        scrie.exec();
        return true;
    };
    for (int r = 0; r < fisierImportQ->recordCount(); ++r) {
        const int id = fisierImportQ->fieldAt(r, fisierImportQ->fieldIndex(QStringLiteral("idinregistrare"))).asInteger();
        const QString cod = areCod ? fisierImportQ->fieldAt(r, fisierImportQ->fieldIndex(QStringLiteral("cod"))).asString().trimmed() : QString();
        const QString denumire = areDenumire
            ? fisierImportQ->fieldAt(r, fisierImportQ->fieldIndex(QStringLiteral("denreper_ro"))).asString().trimmed()
            : QString();
        // The matching pass: a code among the products of that code, no code
        // among the products without one of the line's name.
        if (cod.isEmpty()) {
            cauta.setSql(QStringLiteral("SELECT n.idreper FROM nomenclator AS n, denreper As dr WHERE n.cod IS NULL "
                                        "AND UPPER(TRIM(denreper_ro)) = UPPER(TRIM(:pdenreper_ro)) AND n.iddenreper = dr.iddenreper"));
            cauta.setParam(QStringLiteral("pdenreper_ro"), denumire);
        } else {
            cauta.setSql(QStringLiteral("SELECT n.idreper FROM nomenclator AS n WHERE UPPER(TRIM(n.cod)) = UPPER(TRIM(:pcod)) "));
            cauta.setParam(QStringLiteral("pcod"), cod);
        }
        unic(id);
    }
    // The lines still without product, by their name alone.
    deschideGrila();
    // A typical row here has code A1, unknown to the catalogue, and a name held by a single
    // product without a code: both code searches missed it, and the name now finds it. The
    // reopening above is needed for the idreper test to see what the first walk wrote.
    for (int r = 0; r < fisierImportQ->recordCount() && areDenumire; ++r) {
        if (fisierImportQ->fieldAt(r, fisierImportQ->fieldIndex(QStringLiteral("idreper"))).asInteger() > 0)
            continue;
        cauta.setSql(QStringLiteral("SELECT n.idreper FROM nomenclator AS n JOIN denreper AS dr ON n.iddenreper = "
                                    "dr.iddenreper WHERE UPPER(TRIM(dr.denreper_ro)) = UPPER(TRIM(:pdenreper_ro))"));
        cauta.setParam(QStringLiteral("pdenreper_ro"),
                       fisierImportQ->fieldAt(r, fisierImportQ->fieldIndex(QStringLiteral("denreper_ro"))).asString().trimmed());
        unic(fisierImportQ->fieldAt(r, fisierImportQ->fieldIndex(QStringLiteral("idinregistrare"))).asInteger());
    }
}

// ------------------------------------------------------------ confirm

void TimportNIRFM::confirmCBClick()
{
    // The import button follows the tick box once the unit, VAT rate and other choices are
    // complete; until then a click leaves its visibility unchanged.
    if (alegeriCompletate())
        executaImportBB->setVisible(confirmCB->isChecked());
}

// ------------------------------------------------------------ hand-off

void TimportNIRFM::executaImportBBClick()
{
    // The window closes only after a full hand-off. On a database error it stays open, and a new
    // attempt can start over because handOff first drops its own table.
    try {
        if (!handOff())
            return;
    } catch (const platform::DbError &e) {
        platform::ui::error(e.message());
        return;
    }
    close();
}

// Copies the rows as text into a table shaped like the note's list, computes the missing columns
// there with SQL, rounds them, then has the note's list rebuilt from that table. The UPDATEs build
// on each other, so their order must be kept.
bool TimportNIRFM::handOff()
{
    TprincipalFM *p = principalFM();
    platform::Database &db = p->facturareDB;
    // The key "stoc" must be the one given to refaceListaDinTemporara below, since that call
    // receives no table name.
    const QString tabelaPredare = numeTabelaTemporara(QStringLiteral("stoc"));
    platform::Query q(db);
    // The hand-off table holds only the imported lines; the restore then asks
    // whether they replace the note's lines or follow them.
    q.setSql(QStringLiteral("DROP TABLE IF EXISTS ") + tabelaPredare);
    q.exec();
    QStringList coloane;
    for (int c = 0; c < kColoaneNir; ++c)
        coloane << QStringLiteral("COL%1 CHAR(250)").arg(c);
    q.setSql(QStringLiteral("CREATE TABLE ") + tabelaPredare + QStringLiteral(" ( ") + coloane.join(QStringLiteral(", "))
             + QStringLiteral(" ) "));
    q.exec();

    const QString idGestiune = gestiuneaDBLCB->keyValue();
    const QString um = inUMDBLCB->currentText();
    // The rate is cast to NUMERIC later, which accepts a point but no decimal comma.
    const QString cota = inCotaTVADBLCB->currentText().replace(QLatin1Char(','), QLatin1Char('.'));
    QStringList parametri;
    for (int c = 0; c < kColoaneNir; ++c)
        parametri << QStringLiteral(":pcol%1").arg(c);
    platform::Query insereaza(db);
    insereaza.setSql(QStringLiteral("INSERT INTO ") + tabelaPredare + QStringLiteral(" VALUES (")
                     + parametri.join(QStringLiteral(", ")) + QStringLiteral(")"));
    const int coloanaId = fisierImportQ->fieldIndex(QStringLiteral("idreper"));
    for (int r = 0; r < fisierImportQ->recordCount(); ++r) {
        for (int c = 0; c < kColoaneNir; ++c) {
            QString valoare;
            // Position of the column in the loaded file, or -1 when the note column has no staging
            // field.
            const int pozitie = c < coloaneImport.size() && !coloaneImport.at(c).campImport.isEmpty()
                ? pozitieColoanaInStructura(coloaneImport.at(c).denumireColoana)
                : -1;
            // The file's own value wins. The unit and VAT rate chosen in the window stand in only
            // where the file lacks the column. Column 13 takes the product id, 14 is '0' for
            // prices with VAT and '1' for prices without, 15 is the file order starting at 1, and
            // 16 is the chosen stock, 0 if its key is not a number. The rest stay empty until the
            // UPDATEs.
            if (pozitie >= 0)
                valoare = fisierImportQ->fieldAt(r, pozitie).asString().trimmed();
            else if (c == 2)
                valoare = um;
            else if (c == 8)
                valoare = cota;
            else if (c == 13)
                valoare = fisierImportQ->fieldAt(r, coloanaId).asString().trimmed();
            else if (c == 14)
                valoare = cuTVARB->isChecked() ? QStringLiteral("0") : QStringLiteral("1");
            else if (c == 15)
                valoare = QString::number(r + 1);
            else if (c == 16)
                valoare = QString::number(idGestiune.toInt());
            insereaza.setParam(QStringLiteral("pcol%1").arg(c), valoare);
        }
        insereaza.exec();
    }

    // The derived columns, in exact decimals on the staged texts.
    auto n = [](int c) { return QStringLiteral("CAST(NULLIF(TRIM(col%1), '') AS NUMERIC)").arg(c); };
    // Unlike n, which turns a blank into NULL, this cast has no guard, so a blank text in the
    // column makes the statement fail.
    auto nr = [](int c) { return QStringLiteral("CAST(col%1 AS NUMERIC)").arg(c); };
    auto text = [](const QString &expr) -> QString { return QStringLiteral("CAST(") + expr + QStringLiteral(" AS TEXT)"); };
    // The argument is everything after SET and may carry its own WHERE.
    auto executa = [&](const QString &sql) {
        q.setSql(QStringLiteral("UPDATE ") + tabelaPredare + QStringLiteral(" SET ") + sql);
        q.exec();
    };
    const QString cant = nr(4);
    const QString r = nr(8);
    executa(QStringLiteral("col3 = col4, col6 = col8"));
    // The right-hand sides of an UPDATE read the old row, so col7 receives the price as loaded
    // while col9 gets VAT added: 100 at 19% gives col7 = 100 and col9 = 119.
    executa(QStringLiteral("col7 = col9, col9 = ") + text(n(9) + QStringLiteral(" * (1 + ") + r + QStringLiteral("/100)"))
            + QStringLiteral(" WHERE col14 = '1'"));
    // The opposite case: col9 already includes VAT and stays, and col7 is the net price, 119 /
    // 1.19 = 100.
    executa(QStringLiteral("col7 = ") + text(nr(9) + QStringLiteral(" / (1 + ") + r + QStringLiteral("/100)"))
            + QStringLiteral(" WHERE col14 = '0'"));
    // Without a supplier price the net reception price is taken, which makes the markup zero
    // below. It has to come after both col7 updates.
    executa(QStringLiteral("col5 = col7 WHERE col5 IS NULL OR TRIM(col5) = ''"));
    // An 'X' in col17 marks a row without a product id; the next statement adds products that
    // gest_nom does not list for the chosen stock.
    executa(QStringLiteral("col17 = CASE WHEN TRIM(col13) = '' OR col13 IS NULL THEN 'X' ELSE '' END"));
    q.setSql(QStringLiteral("UPDATE ") + tabelaPredare
             + QStringLiteral(" SET col17 = 'X' WHERE TRIM(col13) <> '' AND NOT EXISTS (SELECT 1 FROM gest_nom g WHERE "
                              "g.idreper = CAST(TRIM(col13) AS INTEGER) AND g.idgestiune = :pidgestiune)"));
    q.setParam(QStringLiteral("pidgestiune"), idGestiune.toInt());
    q.exec();
    // VAT, net value and gross value of the row. Quantity 2 at 119 with VAT, or at 100 without,
    // gives 38, 200 and 238 at 19% either way, since the first case starts from col9 and the
    // second from col7.
    executa(QStringLiteral("col21 = ") + text(QStringLiteral("CASE WHEN col14 = '0' THEN ") + cant + QStringLiteral(" * ") + n(9)
                                                + QStringLiteral(" * ") + r + QStringLiteral(" / (100 + ") + r
                                                + QStringLiteral(") ELSE ") + cant + QStringLiteral(" * ") + n(7)
                                                + QStringLiteral(" * ") + r + QStringLiteral(" / 100 END"))
            + QStringLiteral(", col22 = ")
            + text(QStringLiteral("CASE WHEN col14 = '0' THEN ") + cant + QStringLiteral(" * ") + n(9)
                   + QStringLiteral(" / (1 + ") + r + QStringLiteral("/100) ELSE ") + cant + QStringLiteral(" * ")
                   + n(7) + QStringLiteral(" END"))
            + QStringLiteral(", col23 = ")
            + text(QStringLiteral("CASE WHEN col14 = '0' THEN ") + cant + QStringLiteral(" * ") + n(9)
                   + QStringLiteral(" ELSE ") + cant + QStringLiteral(" * ") + n(7) + QStringLiteral(" * (1 + ") + r
                   + QStringLiteral("/100) END")));
    // Value at the supplier's price: quantity 2 at 80 gives 160. It falls back on the net value
    // col22, so it must follow the statement that fills it.
    executa(QStringLiteral("col24 = CASE WHEN TRIM(col5) <> '' THEN ") + text(cant + QStringLiteral(" * ") + n(5))
            + QStringLiteral(" ELSE col22 END"));
    // Markup in percent and as an amount: net value 200 against 160 gives (200 - 160) / 160 * 100
    // = 25.00 and 40. The zero test on col24 prevents a division by zero. Prices are compared as
    // texts, so 100 and 100.00 go to the ELSE branch, which also comes to zero.
    executa(QStringLiteral("col10 = CASE WHEN col5 = col7 OR COALESCE(") + n(24)
            + QStringLiteral(", 0) = 0 THEN '0' ELSE ")
            + text(QStringLiteral("ROUND((") + n(22) + QStringLiteral(" - ") + n(24) + QStringLiteral(") / ") + n(24)
                   + QStringLiteral(" * 100, 2)"))
            + QStringLiteral(" END, col11 = CASE WHEN col5 = col7 THEN '0' ELSE ")
            + text(n(22) + QStringLiteral(" - ") + n(24)) + QStringLiteral(" END"));
    // Rounded half away from zero, trailing zeros kept, a decimal comma.
    const QString virgula = QString(utilityFM()->separatorZecimal);
    // Column and number of decimals; the two net prices, col5 and col7, take theirs from the
    // application's options.
    const QList<QPair<int, int>> rotunjiri{{3, 2}, {4, 2}, {5, p->optiune1}, {6, 2}, {7, p->optiune3}, {8, 2},
                                           {9, 2}, {10, 2}, {11, 2}, {21, 2}, {22, 2}, {23, 2}, {24, 2}};
    // This has to be the last arithmetic step: earlier rounding would carry into the derived
    // values, and once the point is replaced the texts no longer cast to NUMERIC. With two
    // decimals and a comma, 12.345 becomes 12,35. Blank columns end up NULL.
    for (const auto &[c, zecimale] : rotunjiri) {
        q.setSql(QStringLiteral("UPDATE ") + tabelaPredare + QStringLiteral(" SET col%1 = replace(").arg(c)
                 + text(QStringLiteral("ROUND(") + n(c) + QStringLiteral(", %1)").arg(zecimale))
                 + QStringLiteral(", '.', :pvirgula)"));
        q.setParam(QStringLiteral("pvirgula"), virgula);
        q.exec();
    }

    // PostgreSQL may return updated rows in another order, so the table is rewritten by column 15,
    // the file order.
    rescrieInOrdine(tabelaPredare, 15);
    TprelNirFM *nir = prelNirFM();
    utilityFM()->refaceListaDinTemporara(QStringLiteral("stoc"), nir->ListView1);
    // The temporary tables go only after the list has been rebuilt, as it reads from the hand-off
    // table. From here on the file must be loaded again before another import.
    q.setSql(QStringLiteral("DROP TABLE IF EXISTS ") + tabelaPredare);
    q.exec();
    q.setSql(QStringLiteral("DROP TABLE IF EXISTS ") + tabela());
    q.exec();
    q.setSql(QStringLiteral("DROP TABLE IF EXISTS ") + tabelaBruta());
    q.exec();
    fisierImportQ->close();
    return true;
}

TimportNIRFM *importNIRFM()
{
    return platform::ui::instance<TimportNIRFM>();
}
