/*
 * Shows products beside the supplier linked to them and the supplier of their latest document, and
 * adds or deletes rows of reperfurnizori through a context menu. incarcaLista builds the temporary
 * table listaTMP from the radio buttons and text boxes, and Query1 reads that table for the grid.
 * The menu commands take product and company keys from Query1 and from the company combo, then
 * write through asociazaUnul, asociazaInLista or sterge. These helpers reload the list after the
 * attempt, so the grid shows what the database now holds. listaTMP must exist before Query1 is
 * opened.
 */
#include "catalog/listaAsociereProdusFurnizori.h"

#include "app/principal.h"
#include "catalog/aspectLista.h"
#include "catalog/reguliPret.h"
#include "common/office/officeGridExport.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Used by the single and the bulk commands alike, so both bind the same two parameters.
// idreperfurnizor, the key that the list carries and the deletes use, is not supplied here.
const char *const kInsert = "INSERT INTO reperfurnizori (idreper, idfirma) VALUES (:pidreper, :pidfirma) ";

void eroareSalvare(const QString &text)
{
    platform::ui::message(text, QStringLiteral("Eroare salvare"), platform::ui::Icon::None);
}

} // namespace

TlistaAsociereProdusFurnizoriFM::TlistaAsociereProdusFurnizoriFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("listaAsociereProdusFurnizoriFM"));
    setWindowTitle(QStringLiteral("Lista Asociere Produs Furnizori"));
    resize(1100, 640);
    platform::Database &db = principalFM()->facturareDB;
    Query1 = new platform::Query(db, this);
    // Only the text is set here: listaTMP does not exist yet, so Query1 must not be opened before
    // incarcaLista has created the table.
    Query1->setSql(QStringLiteral("SELECT * FROM listaTMP"));
    listaFirmeQ = new platform::Query(db, this);
    listaFirmeQ->setSql(QStringLiteral("SELECT * FROM firma ORDER BY denfirma"));
    DBLookupComboBox1 = new platform::ui::LookupCombo(this);
    DBLookupComboBox1->setDataset(listaFirmeQ, QStringLiteral("idfirma"), QStringLiteral("denfirma"));
    DBLookupComboBox1->setToolTip(QStringLiteral("Lista cu firme care pot fi asociate la produse"));
    toateRB = new QRadioButton(QStringLiteral("Toate Produsele"), this);
    toateRB->setChecked(true);
    faraFurnizorRB = new QRadioButton(QStringLiteral("Doar cele fara furnizor atasat"), this);
    cuFurnizorRB = new QRadioButton(QStringLiteral("Doar cele cu furnizor atasat"), this);
    codProdusEB = new QLineEdit(this);
    denumireProdusEB = new QLineEdit(this);
    furnizorAsociatEB = new QLineEdit(this);
    DBGrid1 = new platform::ui::DbGrid(this);
    // Query1 returns more columns than the grid is given below. The commands read idreper,
    // idfirmafurnizorultim and idreperfurnizor from Query1 by name, so those fields must stay in
    // the SELECT of incarcaLista even if the grid columns change.
    DBGrid1->setDataset(Query1);
    (new ColoaneLista(DBGrid1))
        ->seteaza({{QStringLiteral("cod"), QStringLiteral("Cod"), 80},
                   {QStringLiteral("denreper_ro"), QStringLiteral("Produs"), 220},
                   {QStringLiteral("um"), QStringLiteral("UM"), 40},
                   {QStringLiteral("denfirma"), QStringLiteral("Furnizor asociat"), 180},
                   {QStringLiteral("codfiscal"), QStringLiteral("Cod fiscal furnizor"), 90},
                   {QStringLiteral("adrfirma"), QStringLiteral("Adresa furnizor"), 160},
                   {QStringLiteral("denfirmafurnizorultim"), QStringLiteral("Ultimul furnizor"), 160},
                   {QStringLiteral("idfirmafurnizorultim"), QString(), 0},
                   {QStringLiteral("idreperfurnizor"), QString(), 0}});
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(this);
    // Pairs a caption with the method it runs; the menu follows the order of this list. A new
    // command needs only one more entry and a method without parameters.
    const QList<QPair<const char *, void (TlistaAsociereProdusFurnizoriFM::*)()>> comenzi = {
        {"Asociaza firma din lista la produsul selectat", &TlistaAsociereProdusFurnizoriFM::asociazaFirmaLaProdus},
        {"Asociaza firma din lista la toate produsele selectate fara furnizor asociat",
         &TlistaAsociereProdusFurnizoriFM::asociazaFirmaLaProduseleFaraFurnizor},
        {"Asociaza firma din lista la toate produsele selectate chiar daca au furnizor asociat",
         &TlistaAsociereProdusFurnizoriFM::asociazaFirmaLaToateProdusele},
        {"Asociaza ultimul furnizor la produsul selectat",
         &TlistaAsociereProdusFurnizoriFM::asociazaUltimulFurnizorLaProdus},
        {"Asociaza in toata lista ultimul furnizor la produsul fara furnizor asociat",
         &TlistaAsociereProdusFurnizoriFM::asociazaUltimulFurnizorInLista},
        {"Asociaza ultimul furnizor selectat la produsele fara furnizor asociat  care acelasi ultim furnizor",
         &TlistaAsociereProdusFurnizoriFM::asociazaUltimulFurnizorSelectat},
        {"Sterge asocierea selectata furnizor produs", &TlistaAsociereProdusFurnizoriFM::stergeAsociereaSelectata},
        {"Sterge toate asocierile la firma selectata din lista",
         &TlistaAsociereProdusFurnizoriFM::stergeAsocierileFirmei},
        {"Sterge toate asocierile", &TlistaAsociereProdusFurnizoriFM::stergeToateAsocierile},
    };
    for (const auto &c : comenzi) {
        QAction *a = PopupMenu1->addAction(QString::fromLatin1(c.first));
        // The method pointer is copied into the lambda because comenzi is a local that is gone
        // once the constructor returns.
        connect(a, &QAction::triggered, this, [this, f = c.second] { (this->*f)(); });
    }
    BitBtn1 = new QPushButton(QStringLiteral("Incarca lista"), this);
    BitBtn2 = new QPushButton(QStringLiteral("Excel"), this);
    BitBtn2->setToolTip(QStringLiteral("Exporta in fisier EXCEL lista de comenzi"));

    auto *sus = new QFormLayout;
    sus->addRow(QStringLiteral("Lista firme"), DBLookupComboBox1);
    auto *filtre = new QHBoxLayout;
    filtre->addWidget(toateRB);
    filtre->addWidget(faraFurnizorRB);
    filtre->addWidget(cuFurnizorRB);
    auto *texte = new QHBoxLayout;
    texte->addWidget(new QLabel(QStringLiteral("Cod produs"), this));
    texte->addWidget(codProdusEB);
    texte->addWidget(new QLabel(QStringLiteral("Denumire produs"), this));
    texte->addWidget(denumireProdusEB);
    texte->addWidget(new QLabel(QStringLiteral("Furnizor asociat"), this));
    texte->addWidget(furnizorAsociatEB);
    auto *jos = new QHBoxLayout;
    jos->addWidget(BitBtn1);
    jos->addWidget(BitBtn2);
    jos->addStretch();
    auto *l = new QVBoxLayout(this);
    l->addLayout(sus);
    l->addLayout(filtre);
    l->addLayout(texte);
    l->addWidget(DBGrid1, 1);
    l->addLayout(jos);

    // clicked is used rather than toggled: one choice changes two buttons of the group, and
    // toggled would rebuild the list twice.
    for (QRadioButton *r : {toateRB, faraFurnizorRB, cuFurnizorRB})
        connect(r, &QRadioButton::clicked, this, [this] { incarcaLista(); });
    // textChanged fires for each edit, so listaTMP is dropped and rebuilt at every character
    // typed, pasted or deleted.
    for (QLineEdit *e : {codProdusEB, denumireProdusEB, furnizorAsociatEB})
        connect(e, &QLineEdit::textChanged, this, [this] { incarcaLista(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { incarcaLista(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    // For a scrolling view Qt reports the point in viewport coordinates, hence the mapping through
    // viewport() and not through the grid itself.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
}

TlistaAsociereProdusFurnizoriFM::~TlistaAsociereProdusFurnizoriFM() = default;

// Rebuilds the product list with whatever filters the boxes still hold, then rereads the companies
// so that ones added since the last showing appear. The combo is reloaded after its query is open,
// and the first company is preselected so that the linking commands have a target at once.
void TlistaAsociereProdusFurnizoriFM::FormShow()
{
    incarcaLista();
    listaFirmeQ->close();
    listaFirmeQ->open();
    DBLookupComboBox1->reload();
    if (!listaFirmeQ->isEmpty())
        DBLookupComboBox1->setCurrentIndex(0);
}

// Closing Query1 also means the next incarcaLista finds it inactive and does not try to return to
// an old row.
void TlistaAsociereProdusFurnizoriFM::FormClose(platform::ui::CloseAction &)
{
    Query1->close();
    listaFirmeQ->close();
}

// Key of the company chosen in the combo. An empty or non-numeric key converts to 0, which the
// linking code treats as no company.
int TlistaAsociereProdusFurnizoriFM::idFirmaAleasa() const
{
    return DBLookupComboBox1->keyValue().toInt();
}

// Rebuilds listaTMP from the current filters and reopens the grid on it. The steps depend on their
// order: remember the row, close the reader, drop the old table, create the new one, open the
// reader again.
void TlistaAsociereProdusFurnizoriFM::incarcaLista()
{
    // Must be read before the close below. 0 stands for no position to return to, as on the first
    // load.
    const int rand = Query1->isActive() ? Query1->recNo() : 0;
    Query1->close();
    // CREATE TEMPORARY TABLE fails when the name is already taken, so the table of the previous
    // load has to go first.
    utilityFM()->stergeTabelaTemporara(QStringLiteral("listaTMP"));
    // Yields one row per product and link: a product with two links appears twice, one without
    // links once with empty supplier columns. The LATERAL part runs per product and takes its
    // newest document by datadoc, then by iddoc: of documents 7 and 9 with the same date, 9 wins.
    // Joining it ON true keeps products that have no document. The text ends inside the WHERE
    // clause so that the filters below can be appended with AND.
    QString sql = QStringLiteral(
        "CREATE TEMPORARY TABLE listaTMP AS SELECT nom.*, dr.denreper_ro, f.idfirma, f.denfirma, f.codfiscal, f.adrfirma, rf.idreperfurnizor, ultim.idfirma AS "
        "idfirmafurnizorultim, ultim.denfirma AS denfirmafurnizorultim FROM nomenclator AS nom LEFT JOIN denreper AS "
        "dr ON nom.iddenreper = dr.iddenreper LEFT OUTER JOIN reperfurnizori AS rf ON rf.idreper = nom.idreper LEFT "
        "JOIN firma AS f ON f.idfirma = rf.idfirma LEFT JOIN LATERAL (SELECT d.idfirma, fu.denfirma FROM doc d JOIN "
        "firma fu ON fu.idfirma = d.idfirma WHERE d.iddoc IN (SELECT rn.iddoc FROM reperenir rn WHERE rn.idreper = "
        "nom.idreper) ORDER BY d.datadoc DESC, d.iddoc DESC LIMIT 1) AS ultim ON true WHERE nom.farastoc IS NULL");
    // The test is on the joined company, not on the link row, so a link whose company is gone from
    // firma counts as no supplier. With toateRB checked neither condition is added.
    if (faraFurnizorRB->isChecked())
        sql += QStringLiteral(" AND f.idfirma IS NULL");
    else if (cuFurnizorRB->isChecked())
        sql += QStringLiteral(" AND f.idfirma IS NOT NULL");
    // Collects values while the SQL grows, because a parameter may be bound only if its condition
    // was really added to the text.
    QVariantMap parametri;
    if (!codProdusEB->text().trimmed().isEmpty()) {
        // Unlike the two name filters below, this one leaves spaces as they are, so a space typed
        // in a code has to match a space.
        sql += QStringLiteral(" AND UPPER(nom.cod) LIKE UPPER(:pcod)");
        parametri.insert(QStringLiteral("pcod"), reguliPret::tipar(codProdusEB->text().trimmed()));
    }
    if (!furnizorAsociatEB->text().trimmed().isEmpty()) {
        // Both sides are upper-cased, so case does not matter, and a space becomes a wildcard:
        // "alfa srl" turns into ALFA%SRL and also finds names with other words in between.
        // Products without a supplier have a NULL name and drop out; together with faraFurnizorRB
        // this filter therefore gives an empty list.
        sql += QStringLiteral(" AND UPPER(f.denfirma) LIKE REPLACE(UPPER(:pdenfirma), ' ', '%')");
        parametri.insert(QStringLiteral("pdenfirma"), reguliPret::tipar(furnizorAsociatEB->text().trimmed()));
    }
    if (!denumireProdusEB->text().trimmed().isEmpty()) {
        // Follows the same pattern rule as the supplier name. Products without a row in denreper
        // drop out once this box has text.
        sql += QStringLiteral(" AND UPPER(dr.denreper_ro) LIKE REPLACE(UPPER(:pdenreper), ' ', '%')");
        parametri.insert(QStringLiteral("pdenreper"), reguliPret::tipar(denumireProdusEB->text().trimmed()));
    }
    // A separate query runs the CREATE, so Query1 keeps its fixed SELECT and its tie to the grid.
    platform::Query q(principalFM()->facturareDB);
    q.setSql(sql);
    for (auto it = parametri.begin(); it != parametri.end(); ++it)
        q.setParam(it.key(), it.value());
    q.exec();
    // Has to follow the exec above, which creates the table this query reads.
    Query1->open();
    // Filters or deletes may have shortened the list, so the old position is used only while it is
    // below the new count.
    if (rand > 0 && rand < Query1->recordCount())
        Query1->setRecNo(rand);
}

// Exports the grid as loaded. The subtitle names the radio choice, which matches the rows because
// a click on a radio button reloads the list at once; the text filters are not mentioned in it.
void TlistaAsociereProdusFurnizoriFM::BitBtn2Click()
{
    const QString subtitlu = cuFurnizorRB->isChecked()     ? QStringLiteral("Produsele care au furnizor atasat")
                             : faraFurnizorRB->isChecked() ? QStringLiteral("Produsele care nu au furnizor atasat")
                                                           : QStringLiteral("Toate produsele");
    office::exportaGridInExcel(DBGrid1, QStringLiteral("Lista furnizori produse "), subtitlu);
}

// Adds one link and keeps those the product already has. A database error is shown to the user,
// and the list is reloaded in both cases.
void TlistaAsociereProdusFurnizoriFM::asociazaUnul(int idReper, int idFirma)
{
    try {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QString::fromLatin1(kInsert));
        q.setParam(QStringLiteral("pidreper"), idReper);
        q.setParam(QStringLiteral("pidfirma"), idFirma);
        q.exec();
    } catch (const platform::DbError &e) {
        eroareSalvare(QStringLiteral("Eroare la salvarea asocierii!\r\n") + e.message());
    }
    incarcaLista();
}

// Common path of the bulk commands. It walks the rows loaded in Query1, so the filters in force
// decide which products are touched; the row highlighted in the grid plays no part in the loop.
// alege receives a row index from 0 and answers with a company key, or with 0 or less to skip the
// row.
void TlistaAsociereProdusFurnizoriFM::asociazaInLista(const std::function<int(int rand)> &alege,
                                                       const QString &inainte)
{
    platform::Database &db = principalFM()->facturareDB;
    try {
        // Covers inainte and the inserts together. An error in any of them jumps to the catch
        // before commit is reached.
        platform::Transaction t(db);
        if (!inainte.isEmpty()) {
            platform::Query d(db);
            d.setSql(inainte);
            d.exec();
        }
        platform::Query q(db);
        // The text is set once, and the loop only binds new values and executes again.
        q.setSql(QString::fromLatin1(kInsert));
        // The column index is looked up once, outside the loop, as it is the same for all rows.
        const int idReper = Query1->fieldIndex(QStringLiteral("idreper"));
        // The loop reads the rows already loaded, so a delete run through inainte does not change
        // what it sees. Query1 must not be reloaded before the loop ends.
        for (int r = 0; r < Query1->recordCount(); ++r) {
            const int idFirma = alege(r);
            if (idFirma <= 0)
                continue;
            q.setParam(QStringLiteral("pidreper"), Query1->fieldAt(r, idReper).asInteger());
            q.setParam(QStringLiteral("pidfirma"), idFirma);
            q.exec();
        }
        t.commit();
    } catch (const platform::DbError &e) {
        eroareSalvare(QStringLiteral("Eroare la salvarea asocierii!\r\n") + e.message());
    }
    // Runs after a failure too, so the grid never keeps showing rows from before the attempt.
    incarcaLista();
}

namespace {

// Trimmed text of one column in a given row, without moving the current row. The bulk commands use
// it to test whether a supplier name is blank and to read a key as text.
QString textRand(const platform::Query *q, int rand, const char *camp)
{
    return q->fieldAt(rand, q->fieldIndex(QString::fromLatin1(camp))).asString().trimmed();
}

} // namespace

// Works on the current row of the grid and needs both a row and a chosen company; otherwise it
// does nothing.
void TlistaAsociereProdusFurnizoriFM::asociazaFirmaLaProdus()
{
    if (Query1->isEmpty() || idFirmaAleasa() == 0)
        return;
    asociazaUnul(Query1->field(QStringLiteral("idreper")).asInteger(), idFirmaAleasa());
}

// Handles all loaded rows whose supplier name is blank. The company is read once before the loop,
// so all new links get the same one; when none is chosen, the lambda yields 0 for all rows and
// nothing is inserted.
void TlistaAsociereProdusFurnizoriFM::asociazaFirmaLaProduseleFaraFurnizor()
{
    const int firma = idFirmaAleasa();
    asociazaInLista([this, firma](int r) { return textRand(Query1, r, "denfirma").isEmpty() ? firma : 0; });
}

void TlistaAsociereProdusFurnizoriFM::asociazaFirmaLaToateProdusele()
{
    const int firma = idFirmaAleasa();
    // The DELETE picks its links through listaTMP, so it reaches just the links in the filtered
    // list. It needs the table of the last load, which stays in place until incarcaLista runs at
    // the end of asociazaInLista.
    asociazaInLista([firma](int) { return firma; },
                    QStringLiteral("DELETE FROM reperfurnizori WHERE idreperfurnizor IN (SELECT idreperfurnizor FROM "
                                   "listaTMP)"));
}

// A product never received has no last supplier: nothing is linked for it.
void TlistaAsociereProdusFurnizoriFM::asociazaUltimulFurnizorLaProdus()
{
    if (Query1->isEmpty())
        return;
    // Taken from the current row, as is idreper below, so both values belong to the same product.
    const int ultim = Query1->field(QStringLiteral("idfirmafurnizorultim")).asInteger();
    if (ultim > 0)
        asociazaUnul(Query1->field(QStringLiteral("idreper")).asInteger(), ultim);
}

// Gives each loaded product that has no supplier its own last supplier. A blank key converts to 0,
// so products without a last supplier are skipped.
void TlistaAsociereProdusFurnizoriFM::asociazaUltimulFurnizorInLista()
{
    asociazaInLista([this](int r) {
        return textRand(Query1, r, "denfirma").isEmpty() ? textRand(Query1, r, "idfirmafurnizorultim").toInt() : 0;
    });
}

// Takes the last supplier of the current row and links it to the rows that have no supplier and
// the same last supplier. If the current row gives 12, an unlinked row with 12 is linked, while a
// row with 15 or one that already has a supplier is skipped. A value of 0 links nothing, because
// asociazaInLista skips it.
void TlistaAsociereProdusFurnizoriFM::asociazaUltimulFurnizorSelectat()
{
    if (Query1->isEmpty())
        return;
    // Read before the loop starts, so the comparison value stays fixed for all rows.
    const int ultim = Query1->field(QStringLiteral("idfirmafurnizorultim")).asInteger();
    asociazaInLista([this, ultim](int r) {
        return textRand(Query1, r, "denfirma").isEmpty() && textRand(Query1, r, "idfirmafurnizorultim").toInt() == ultim
                   ? ultim
                   : 0;
    });
}

// Common path of the delete commands: asks intrebare, runs sql with parametri, and puts eroare in
// front of the database message on failure. Answering No leaves before the database or the list is
// touched. The keys of parametri must match the placeholders in sql.
void TlistaAsociereProdusFurnizoriFM::sterge(const QString &intrebare, const QString &sql,
                                             const QVariantMap &parametri, const QString &eroare)
{
    platform::ui::DialogRequest r;
    r.caption = QStringLiteral("Atentie");
    r.text = intrebare;
    r.buttons = platform::ui::Yes | platform::ui::No;
    r.defaultButton = platform::ui::Yes;
    if (platform::ui::ask(r) == platform::ui::No)
        return;
    try {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(sql);
        for (auto it = parametri.begin(); it != parametri.end(); ++it)
            q.setParam(it.key(), it.value());
        q.exec();
    } catch (const platform::DbError &e) {
        eroareSalvare(eroare + e.message());
    }
    incarcaLista();
}

// Deletes by the key of the link and not by product, so the other links of the same product stay.
void TlistaAsociereProdusFurnizoriFM::stergeAsociereaSelectata()
{
    if (Query1->isEmpty())
        return;
    sterge(QStringLiteral("Atentie!\r\nSe va sterge asocierea selectata. Continuati stergerea ?"),
           QStringLiteral("DELETE FROM reperfurnizori WHERE idreperfurnizor = :pidreperfurnizor"),
           {{QStringLiteral("pidreperfurnizor"), Query1->field(QStringLiteral("idreperfurnizor")).asInteger()}},
           QStringLiteral("Eroare la stergerea asocierii!\r\n"));
}

// Removes the links of the company chosen in the combo, not of the company in the current row. The
// filters do not limit it: links of products outside the loaded list go too.
void TlistaAsociereProdusFurnizoriFM::stergeAsocierileFirmei()
{
    sterge(QStringLiteral("Atentie!\r\nSe vor sterge toate asocierile la firma selectata. Continuati stergerea lor?"),
           QStringLiteral("DELETE FROM reperfurnizori WHERE idfirma = :pidfirma"),
           {{QStringLiteral("pidfirma"), idFirmaAleasa()}}, QStringLiteral("Eroare la stergerea asocierii!\r\n"));
}

// Empties the whole table whatever the filters show, which is why it needs no parameters.
void TlistaAsociereProdusFurnizoriFM::stergeToateAsocierile()
{
    sterge(QStringLiteral("Atentie!\r\nSe vor sterge toate asocierile. Continuati stergerea lor?"),
           QStringLiteral("DELETE FROM reperfurnizori "), {}, QStringLiteral("Eroare la salvarea asocierii!\r\n"));
}

TlistaAsociereProdusFurnizoriFM *listaAsociereProdusFurnizoriFM()
{
    return platform::ui::instance<TlistaAsociereProdusFurnizoriFM>();
}
