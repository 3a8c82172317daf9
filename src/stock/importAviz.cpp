/*
 * Turns delimited text into lines of the delivery note being drawn up. The base form loads the
 * text into a staged table read through fisierImportQ; the code here checks that table, looks its
 * rows up in the catalogue and passes them to the note's list. Verifying comes first, since it
 * fills idreper and brings up the choices tested before the execute button appears. The hand-off
 * goes through a temporary table with one text column per list column, where SQL computes the
 * prices. Its column numbers and those set in FormShow both follow the note's list, so they must
 * change together.
 */
#include "stock/importAviz.h"

#include "app/principal.h"
#include "common/tabelaTemporara.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "stock/avizExp2.h"
#include "stock/importDocumentText.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionViewItem>
#include <QTreeWidget>

namespace {

TimportDocumentFM::Setari setariAviz()
{
    TimportDocumentFM::Setari s;
    s.obiect = QStringLiteral("importAvizFM");
    s.titlu = QStringLiteral("Import AVIZ");
    s.tabela = QStringLiteral("fisierImportAvizTMP");
    // Appended as it stands to the imported columns when the staged table is created.
    // copiazaInStagiu names idinregistrare and cufaratva in its INSERT, so both must stay here;
    // the other columns start from their defaults, for example salveazainnomenclator at 1.
    s.coloaneEvidenta = QStringLiteral(
        "idinregistrare SERIAL NOT NULL, salveazainnomenclator INTEGER DEFAULT 1, cufaratva INTEGER, idreper INTEGER, "
        "eroare CHAR(1) DEFAULT NULL, PRIMARY KEY (idinregistrare)");
    s.textLipit = true;
    s.titluSursa = QStringLiteral(" Continutul AVIZULUI se importa din  ");
    s.textRadio2 = QStringLiteral("Zona alaturata din dreapt  >>>");
    s.etichetaText = QStringLiteral("Continut aviz de importat");
    s.textModel = QStringLiteral(
        "liniile urmatoare sunt model, acestea trebuie sterse\n\no linie este de forma (corespunzator ordinii coloanelor "
        "stabilite mai jos)\ncod produs@denumire produs@cantitate@pret\n\nExemplu:\n13131@program facturare@1.9@147.50");
    s.delimitator = QStringLiteral("@");
    s.etichetaDelimitator = QStringLiteral("Delimitator campuri");
    s.notaDelimitator = QStringLiteral("(modificati daca este cazul)");
    s.titluPret = QStringLiteral(" Preturile din AVIZ ");
    s.textCuTva = QStringLiteral("includ TVA");
    s.textFaraTva = QStringLiteral("NU includ TVA");
    // Keeps the rows in load order each time the grid is reopened, because idinregistrare is
    // numbered from 1 while staging.
    s.ordine = QStringLiteral("idinregistrare");
    s.ajutor = QStringLiteral("importAviz");
    return s;
}

// The name under which the lines travel to the note: not "aviz", under which
// the note keeps a user's unfinished lines.
const QString kPredare = QStringLiteral("avizimport");

// A column the operator did not import reads as empty text, so callers need no separate test for
// it. Trimming removes the padding of the CHAR(250) columns.
QString textImportAviz(const platform::Query &q, int rand, const QString &camp)
{
    const int c = q.fieldIndex(camp);
    return c < 0 ? QString() : q.fieldAt(rand, c).asString().trimmed();
}

} // namespace

TimportAvizFM::TimportAvizFM(QWidget *parent)
    : TimportDocumentFM(setariAviz(), parent)
{
    importInLL->setText(QStringLiteral(" Facturarea se face din  "));
    mesajLL = new QLabel(QStringLiteral("Exista produse in lista care nu sunt in nomenclator.  Pentru salvarea lor in "
                                        "nomenclator Click dreapta pe produs"),
                         this);
    mesajLL->setStyleSheet(QStringLiteral("color: red;"));
    mesajLL->hide();
    zonaOptiuni->addWidget(mesajLL);
    zonaOptiuni->addStretch();
    importDinAvizCB->setChecked(true);
    PopupMenu1->addAction(QStringLiteral("Modifica cod produs din fisierul de importat"));
    PopupMenu1->addAction(QStringLiteral("Modifica denumire produs din fisierul de importat"));
    // The base form creates these three buttons and boxes but leaves their signals unconnected;
    // each import connects its own steps.
    connect(verificaDateBB, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(confirmCB, &QCheckBox::clicked, this, [this] { confirmCBClick(); });
    connect(executaImportBB, &QPushButton::clicked, this, [this] { executaImportBBClick(); });
}

TimportAvizFM::~TimportAvizFM() = default;

// Builds the column catalogue from the note's list, entry i describing list column i. A title
// changed in that list therefore changes the title looked up here as well.
void TimportAvizFM::FormShow()
{
    // The catalogue of the note's lines list.
    platform::ui::ListView *linii = avizExp2FM()->ListView1;
    // Fifty entries keep the fixed indexes used below, the highest being 15, valid even when the
    // list has fewer columns.
    coloaneImport = QVector<ColoanaImport>(50);
    for (int i = 0; i < linii->columnCount() && i < coloaneImport.size(); ++i)
        coloaneImport[i] = {linii->headerItem()->text(i), QString()};
    const QList<QPair<int, QString>> campuri{{1, QStringLiteral("denreper_ro")}, {2, QStringLiteral("cod")},
                                             {3, QStringLiteral("um")},          {4, QStringLiteral("cantitate")},
                                             {10, QStringLiteral("dengestiune")}, {13, QStringLiteral("pret")},
                                             {14, QStringLiteral("cotatva")},    {15, QStringLiteral("faratva")}};
    // A column can be imported once it has a staged field name; the other entries keep an empty
    // one and are not offered. For example, list column 13 is staged as pret.
    for (const auto &[i, camp] : campuri)
        coloaneImport[i].campImport = camp;
    completeazaColoaneDisponibile();
    // Brings the enabled state of the file and text inputs in line with the radio buttons each
    // time the form is shown.
    RadioButton2Click();
}

// Refills the list of columns on offer from the first 26 catalogue entries, skipping those without
// a field name. Clearing first prevents duplicates when the form is shown again.
void TimportAvizFM::completeazaColoaneDisponibile()
{
    coloaneLV->clear();
    for (int i = 0; i <= 25 && i < coloaneImport.size(); ++i)
        if (!coloaneImport.at(i).campImport.trimmed().isEmpty())
            coloaneLV->addItem(coloaneImport.at(i).denumireColoana);
}

// Green marks a line that already has its catalogue product. The base adds red text for a line
// with an error, and since one sets the background and the other the text, both can show together.
void TimportAvizFM::stilRand(int rand, QStyleOptionViewItem &o)
{
    if (!textImportAviz(*fisierImportQ, rand, QStringLiteral("idreper")).isEmpty())
        o.backgroundBrush = QColor(Qt::green);
    TimportDocumentFM::stilRand(rand, o);
}

// ------------------------------------------------------------ verify

void TimportAvizFM::BitBtn2Click()
{
    // A database error in any step ends the sequence and is shown once here, so the steps
    // themselves do not catch it.
    try {
        if (verificaDateImport()) {
            // Association runs before matching because it may rewrite the code and name that the
            // matching step then searches by.
            asociazaProduseNomenclator();
            afiseazaAlegeri(QStringLiteral("UM"), QStringLiteral("CotaTVA"));
            potrivesteProduse();
            // Matching writes idreper straight to the table, so the grid is read again to show the
            // new values and their colour.
            deschideGrila();
        } else {
            ascundeAlegeri();
        }
        afiseazaMesajProduseNoi();
    } catch (const platform::DbError &e) {
        platform::ui::error(e.message());
    }
}

// The checks are chained with &&, so the first one that fails stops the rest and the operator
// deals with one message at a time. A unit missing from the application, for instance, is reported
// before the VAT rates are looked at.
bool TimportAvizFM::verificaDateImport()
{
    // Also clears any filter left by an earlier correction; reopening the grid afterwards makes
    // the number check see every staged row.
    reinitializeazaVerificari();
    deschideGrila();
    // The titles must equal the headers of the note's list, since they are compared with the texts
    // in the structure list. A column that was not imported counts as passed.
    return verificaDacaExista(QStringLiteral("UM"), umCB, [this] { return verificaUnitatiMasura(); })
           && verificaDacaExista(QStringLiteral("CotaTVA"), cotaTVACB, [this] { return verificaCoteTva(); })
           && verificaNumere({QStringLiteral("Cantitate"), QStringLiteral("Pret")});
}

// Looks each line up by code, or by name when it has no code but already has an idreper from an
// earlier pass. When several products fit, ORDER BY makes the first one returned the choice, so
// with ids 7 and 12 the line gets 7. Lines that find nothing are left as they are.
void TimportAvizFM::asociazaProduseNomenclator()
{
    platform::Database &db = principalFM()->facturareDB;
    platform::Query cauta(db);
    platform::Query scrie(db);
    scrie.setSql(QStringLiteral("UPDATE ") + tabela()
                 + QStringLiteral(" SET idreper = :pidreper , cod = :pcod , denreper_ro = :pdenreper_ro WHERE "
                                  "idinregistrare = :pidinregistrare "));
    const bool areDenumire = fisierImportQ->hasField(QStringLiteral("denreper_ro"));
    for (int r = 0; r < fisierImportQ->recordCount(); ++r) {
        const QString cod = textImportAviz(*fisierImportQ, r, QStringLiteral("cod"));
        const QString denumire = textImportAviz(*fisierImportQ, r, QStringLiteral("denreper_ro"));
        const int idReper = textImportAviz(*fisierImportQ, r, QStringLiteral("idreper")).toInt();
        bool faraCod = false;
        if (!cod.isEmpty()) {
            cauta.setSql(QStringLiteral("SELECT idreper, cod, denreper_ro FROM nomenclator AS n LEFT JOIN denreper AS dr ON "
                                        "dr.iddenreper = n.iddenreper WHERE UPPER(TRIM(cod)) = UPPER(TRIM(:pcod)) ORDER BY idreper"));
            cauta.setParam(QStringLiteral("pcod"), cod);
        } else if (!denumire.isEmpty() && idReper > 0) {
            cauta.setSql(QStringLiteral("SELECT idreper, cod, denreper_ro FROM denreper AS dr LEFT JOIN nomenclator AS n ON "
                                        "dr.iddenreper = n.iddenreper WHERE UPPER(TRIM(denreper_ro)) = UPPER(TRIM(:pdenreper)) "
                                        "ORDER BY idreper"));
            cauta.setParam(QStringLiteral("pdenreper"), denumire);
            // The name search is reached with an empty code, and this flag makes the update write
            // NULL there instead of the code found.
            faraCod = true;
        } else {
            continue;
        }
        cauta.open();
        if (cauta.isEmpty())
            continue;
        // The name search starts from denreper with a LEFT JOIN, so a name that no product uses
        // gives a NULL idreper, which is written on as NULL.
        scrie.setParam(QStringLiteral("pidreper"), cauta.fieldAt(0, 0).isNull() ? QVariant(QMetaType(QMetaType::Int))
                                                                                 : QVariant(cauta.fieldAt(0, 0).asInteger()));
        scrie.setParam(QStringLiteral("pcod"),
                       faraCod ? QVariant(QMetaType(QMetaType::QString)) : QVariant(cauta.fieldAt(0, 1).asString()));
        scrie.setParam(QStringLiteral("pdenreper_ro"), cauta.fieldAt(0, 2).asString());
        scrie.setParam(QStringLiteral("pidinregistrare"), textImportAviz(*fisierImportQ, r, QStringLiteral("idinregistrare")).toInt());
        // Without a name column the line keeps no name to correct.
        if (!areDenumire)
            scrie.setSql(QStringLiteral("UPDATE ") + tabela()
                         + QStringLiteral(" SET idreper = :pidreper , cod = :pcod WHERE idinregistrare = :pidinregistrare "));
        scrie.exec();
    }
    // Reads the rows again so that the next step works with the codes and names just written.
    deschideGrila();
}

// Sets idreper when exactly one product fits. With none or several the line keeps the idreper it
// had, including one set by asociazaProduseNomenclator.
void TimportAvizFM::potrivesteProduse()
{
    platform::Database &db = principalFM()->facturareDB;
    // Matching has to cover the whole table, so a filter is removed first; this also reopens the
    // query that the loop reads.
    seteazaFiltru(QString(), QString());
    platform::Query cauta(db);
    platform::Query scrie(db);
    scrie.setSql(QStringLiteral("UPDATE ") + tabela()
                 + QStringLiteral(" SET idreper = :pidreper WHERE idinregistrare = :pidinregistrare"));
    for (int r = 0; r < fisierImportQ->recordCount(); ++r) {
        const QString cod = textImportAviz(*fisierImportQ, r, QStringLiteral("cod"));
        if (cod.isEmpty()) {
            // A line without a code is compared by name with products that have no code either, so
            // a product sharing the name but holding a code is not taken.
            cauta.setSql(QStringLiteral("SELECT n.idreper FROM nomenclator AS n, denreper As dr WHERE n.cod IS NULL AND "
                                        "UPPER(TRIM(denreper_ro)) = UPPER(TRIM(:pdenreper_ro)) AND n.iddenreper = dr.iddenreper"));
            cauta.setParam(QStringLiteral("pdenreper_ro"), textImportAviz(*fisierImportQ, r, QStringLiteral("denreper_ro")));
        } else {
            cauta.setSql(QStringLiteral("SELECT n.idreper FROM nomenclator AS n WHERE UPPER(TRIM(n.cod)) = UPPER(TRIM(:pcod)) "));
            cauta.setParam(QStringLiteral("pcod"), cod);
        }
        cauta.open();
        if (cauta.recordCount() != 1)
            continue;
        scrie.setParam(QStringLiteral("pidreper"), cauta.fieldAt(0, 0).asInteger());
        scrie.setParam(QStringLiteral("pidinregistrare"), textImportAviz(*fisierImportQ, r, QStringLiteral("idinregistrare")).toInt());
        scrie.exec();
    }
}

void TimportAvizFM::afiseazaMesajProduseNoi()
{
    // A closed query can mean that the staged table does not exist, either before the first load
    // or after the hand-off has dropped it, and counting in it would then fail.
    if (!fisierImportQ->isActive()) {
        mesajLL->hide();
        return;
    }
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT count(*) AS nr FROM ") + tabela() + QStringLiteral(" WHERE idreper IS NULL "));
    q.open();
    // The count runs on the table and not on the grid, so a filter in the grid does not change the
    // result.
    mesajLL->setVisible(q.field(QStringLiteral("nr")).asInteger() > 0);
}

void TimportAvizFM::confirmCBClick()
{
    // With the choices complete, the execute button follows the tick, and unticking hides it
    // again. With a list left empty, alegeriCompletate itself removes the tick and hides the
    // button.
    afiseazaMesajProduseNoi();
    if (alegeriCompletate())
        executaImportBB->setVisible(confirmCB->isChecked());
}

// ------------------------------------------------------------ hand-off

bool TimportAvizFM::verificaProduseInGestiune()
{
    // Asks about each matched product that has no gest_nom row for the chosen warehouse. Cancel
    // ends the loop, but products added by earlier answers are not taken out again here.
    platform::Database &db = principalFM()->facturareDB;
    const int idGestiune = gestiuneaDBLCB->keyValue().toInt();
    platform::Query numara(db);
    numara.setSql(QStringLiteral("SELECT count(*) AS nr FROM gest_nom WHERE idreper = :pidreper AND idgestiune = :pidgestiune"));
    platform::Query adauga(db);
    adauga.setSql(QStringLiteral("INSERT INTO gest_nom (idreper, idgestiune, pret, codvaluta, faratva) VALUES (:pidreper, "
                                 ":pidgestiune, :ppret, :pcodvaluta, :pfaratva)"));
    for (int r = 0; r < fisierImportQ->recordCount(); ++r) {
        // Empty text converts to 0, so lines without a product are skipped without a question.
        const int idReper = textImportAviz(*fisierImportQ, r, QStringLiteral("idreper")).toInt();
        if (idReper <= 0)
            continue;
        numara.setParam(QStringLiteral("pidreper"), idReper);
        numara.setParam(QStringLiteral("pidgestiune"), idGestiune);
        // Counted again for every line. A product that appears twice is asked about once if the
        // first answer was Yes, because its row now exists, and twice if it was No.
        numara.open();
        if (numara.field(QStringLiteral("nr")).asInteger() > 0)
            continue;
        platform::ui::DialogRequest intrebare;
        intrebare.caption = QStringLiteral("ATENTIONARE");
        intrebare.text = QStringLiteral("Produsul ") + textImportAviz(*fisierImportQ, r, QStringLiteral("denreper_ro"))
            + QStringLiteral(" nu exista in gestiunea ") + gestiuneaDBLCB->currentText() + QStringLiteral("\r\n")
            + QStringLiteral("Doriti ca produsul sa fie salvat in aceasta gestiune ?\r\n")
            + QStringLiteral("YES - va fi salvat produsul in gestiune\r\n")
            + QStringLiteral("NO  - produsul nu va fi salvat in gestiune (nerecomandat)\r\n")
            + QStringLiteral("      se trece la urmatoarea inregistrare\r\n")
            + QStringLiteral("Cancel - se renunta complet\r\n");
        intrebare.icon = platform::ui::Icon::Warning;
        intrebare.buttons = platform::ui::Yes | platform::ui::No | platform::ui::Cancel;
        // No is the default, so pressing Enter adds nothing to the warehouse.
        intrebare.defaultButton = platform::ui::No;
        const int raspuns = platform::ui::ask(intrebare);
        if (raspuns == platform::ui::Cancel)
            return false;
        if (raspuns != platform::ui::Yes)
            continue;
        adauga.setParam(QStringLiteral("pidreper"), idReper);
        adauga.setParam(QStringLiteral("pidgestiune"), idGestiune);
        // The price is stored as imported, with or without VAT; the pfaratva value written beside
        // it says which, 0 meaning that VAT is included.
        adauga.setParam(QStringLiteral("ppret"),
                        QString::number(importdocument::numar(textImportAviz(*fisierImportQ, r, QStringLiteral("pret"))), 'g', 15));
        adauga.setParam(QStringLiteral("pcodvaluta"), inMonedaDBLCB->keyValue());
        adauga.setParam(QStringLiteral("pfaratva"), cuFaraTva());
        adauga.exec();
    }
    return true;
}

void TimportAvizFM::executaImportBBClick()
{
    try {
        // Cancel returns before anything is handed over, so the form stays open with its staged
        // lines and the operator can try again.
        if (!verificaProduseInGestiune())
            return;
        predaLinii();
    } catch (const platform::DbError &e) {
        platform::ui::error(e.message());
        return;
    }
    deImportatMemo->clear();
    close();
}

// Writes the lines to a temporary table laid out like the note's list, completes the prices in
// SQL, sorts the table, refills the list from it and then drops the tables. The order matters,
// because each step reads what the one before it left.
void TimportAvizFM::predaLinii()
{
    TprincipalFM *p = principalFM();
    platform::Database &db = p->facturareDB;
    platform::ui::ListView *lista = avizExp2FM()->ListView1;
    const QString nume = numeTabelaTemporara(kPredare);
    const int coloane = lista->columnCount();
    // Removes a table left by an earlier import, which would make the CREATE below fail.
    utilityFM()->stergeTabelaTemporara(nume);
    platform::Query q(db);
    QStringList definitii;
    QStringList parametri;
    // Columns are named by list position, COL0, COL1 and so on, which is why the updates below
    // refer to col4 or col13.
    for (int c = 0; c < coloane; ++c) {
        definitii << QStringLiteral("COL%1 CHAR(250)").arg(c);
        parametri << QStringLiteral(":pcol%1").arg(c);
    }
    q.setSql(QStringLiteral("CREATE TABLE ") + nume + QStringLiteral(" ( ") + definitii.join(QStringLiteral(", "))
             + QStringLiteral(" ) "));
    q.exec();

    platform::Query insereaza(db);
    insereaza.setSql(QStringLiteral("INSERT INTO ") + nume + QStringLiteral(" VALUES (") + parametri.join(QStringLiteral(", "))
                     + QStringLiteral(")"));
    const QString idGestiune = gestiuneaDBLCB->keyValue();
    for (int r = 0; r < fisierImportQ->recordCount(); ++r) {
        for (int c = 0; c < coloane; ++c) {
            QString valoare;
            const QString titlu = lista->headerItem()->text(c);
            // The row in the structure list doubles as the field index in fisierImportQ, because
            // the staged columns were created in that order. The structure list must therefore
            // stay unchanged between loading and this point.
            const int pozitie = pozitieColoanaInStructura(titlu);
            if (c == 0)
                valoare = QString::number(r + 1);
            else if (c == 11)
                valoare = idGestiune;
            else if (c == 12)
                valoare = textImportAviz(*fisierImportQ, r, QStringLiteral("idreper"));
            else if (c == 1 || c == 2 || c == 3 || c == 4 || c == 13 || c == 14 || c == 15) {
                // An imported value wins. Otherwise the unit and the VAT rate come from the form's
                // lists, the same for each line, and col15 from the price choice, 0 when VAT is
                // included. The rate's comma becomes a point because it is cast to NUMERIC below.
                if (pozitie >= 0)
                    valoare = fisierImportQ->fieldAt(r, pozitie).asString().trimmed();
                else if (c == 3)
                    valoare = inUMDBLCB->currentText();
                else if (c == 14)
                    valoare = inCotaTVADBLCB->currentText().replace(QLatin1Char(','), QLatin1Char('.'));
                else if (c == 15)
                    valoare = cuTVARB->isChecked() ? QStringLiteral("0") : QStringLiteral("1");
            }
            insereaza.setParam(QStringLiteral("pcol%1").arg(c), valoare);
        }
        insereaza.exec();
    }

    // Takes just the SET part and applies it to every row of the hand-off table.
    auto executa = [&](const QString &sql) {
        q.setSql(QStringLiteral("UPDATE ") + nume + QStringLiteral(" SET ") + sql);
        q.exec();
    };
    // Takes VAT out of the price. For quantity 2, price 119 and rate 19, col8 is 119 / 1.19 = 100
    // and col9 is 2 * 119 / 1.19 = 200. col9 starts from the full price and not from the rounded
    // col8, so the unit rounding is not multiplied by the quantity.
    if (cuTVARB->isChecked()) {
        executa(QStringLiteral("col8 = ROUND(CAST(col13 AS NUMERIC) / (1 + CAST(col14 AS NUMERIC)/100), %1) ")
                    .arg(p->optiune3 + 1));
        executa(QStringLiteral("col9 = ROUND(CAST(col4 AS NUMERIC)*CAST(col13 AS NUMERIC) / (1 + CAST(col14 AS NUMERIC)/100), 2)  "));
    } else {
        executa(QStringLiteral("col8 = col13 "));
        executa(QStringLiteral("col9 = CAST(col4 AS NUMERIC)*CAST(col13 AS NUMERIC) "));
    }
    // The warehouse name is filled in for lines with a product; where col12 is blank the subquery
    // finds no row and col10 becomes NULL.
    executa(QStringLiteral("col10 = (SELECT den FROM gestiune WHERE LENGTH(TRIM(col12)) > 0 AND idgestiune = CAST(col11 AS NUMERIC)) "));
    // Must follow the calculations, since a number with a decimal comma may no longer cast to
    // NUMERIC. Commas are removed before the points are replaced; the other way round, a comma
    // just written as separator would be lost. With a comma as separator, 147.50 becomes 147,50.
    for (int c : {4, 8, 9, 13, 14}) {
        executa(QStringLiteral("col%1 = replace(col%1 , ',', '') ").arg(c));
        q.setSql(QStringLiteral("UPDATE ") + nume + QStringLiteral(" SET col%1 = replace(col%1 , '.', :pseparator ) ").arg(c));
        q.setParam(QStringLiteral("pseparator"), QString(utilityFM()->separatorZecimal));
        q.exec();
    }
    // Column 0 holds the running number given above, so the list receives the lines in staged
    // order.
    rescrieInOrdine(nume, 0);
    utilityFM()->refaceListaDinTemporara(kPredare, lista);
    // The list has its lines by now, so the hand-off, staged and raw tables can all go.
    for (const QString &t : {nume, tabela(), tabelaBruta()}) {
        q.setSql(QStringLiteral("DROP TABLE IF EXISTS ") + t);
        q.exec();
    }
    fisierImportQ->close();
}

TimportAvizFM *importAvizFM()
{
    return platform::ui::instance<TimportAvizFM>();
}
