/*
 * Runs the window that checks a client's staged list and matches its lines to products before the
 * quantities are spread over delivery notes. Showing the window builds the importable columns from
 * the invoice window's list; verification then validates VAT, quantities and prices, looks up each
 * line's product and writes the result back into the staging table. That table is the shared
 * state: the grid, its colours, the delete command and the distribution all work from its columns.
 * The distribution button appears only through the confirmation box, and loading or verifying
 * again withdraws it.
 */
#include "stock/importFacturaLaAviz.h"

#include "app/principal.h"
#include "catalog/asociazaCodInternCodFirma.h"
#include "common/office/officeGridExport.h"
#include "common/office/officeLookups.h"
#include "common/utility.h"
#include "invoicing/facturaFM.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "stock/importDocumentText.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionViewItem>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

TimportDocumentFM::Setari setariFacturaLaAviz()
{
    TimportDocumentFM::Setari s;
    s.obiect = QStringLiteral("importFacturaLaAvizFM");
    s.titlu = QStringLiteral("Import lista de facturat - preluare automata a produselor din avizele emise");
    s.tabela = QStringLiteral("fisierImportFacturaAvizTMP");
    // These columns are added to the list's own. The matching fills idreper, observatii and the
    // nomenclator copies, the distribution fills cantitatedistribuita and STAREDISTRIBUIRE, and
    // idinregistrare identifies a row for updates and fixes the order in which rows are served.
    // The default of 0 for cantitatedistribuita makes a fresh row count as wholly unserved.
    s.coloaneEvidenta = QStringLiteral(
        "cantitatedistribuita NUMERIC DEFAULT 0, idinregistrare SERIAL NOT NULL, cufaratva INTEGER, idreper INTEGER, "
        "eroare CHAR(1) DEFAULT NULL, observatii CHAR(250) DEFAULT NULL, codreperfirmanomenclator CHAR(250) DEFAULT NULL, "
        "codnomenclator CHAR(250) DEFAULT NULL, denreper_ronomenclator CHAR(250) DEFAULT NULL, "
        "codreperfirmadiferit CHAR(1) DEFAULT NULL, coddiferit CHAR(1) DEFAULT NULL, denreper_rodiferit CHAR(1) DEFAULT NULL, "
        "STAREDISTRIBUIRE CHAR(50), PRIMARY KEY (idinregistrare)");
    s.textLipit = true;
    s.titluSursa = QStringLiteral(" Continutul facturii se importa din  ");
    s.textRadio2 = QStringLiteral("Zona alaturata din dreapta  >>>");
    s.etichetaText = QStringLiteral("Continut factura de importat");
    s.textModel = QStringLiteral(
        "liniile urmatoare sunt model, acestea trebuie sterse\n\no linie este de forma (corespunzator ordinii coloanelor "
        "stabilite mai jos)\ncod produs@denumire produs@cantitate@pret@codreperfurnizor\n\nordinea coloana cod si cod "
        "reper furnizor trebuie sa fie selectate si sa aibe \ncorespondent in datele de importat (chiar campuri goale)\n"
        "Exemplu:\n13131@program facturare@1.9@147.50@");
    s.delimitator = QStringLiteral("@");
    s.etichetaDelimitator = QStringLiteral("Delimitator campuri");
    s.notaDelimitator = QStringLiteral("(modificati daca este cazul)");
    s.titluPret = QStringLiteral("Pret Facturare");
    s.textCuTva = QStringLiteral("include TVA");
    s.textFaraTva = QStringLiteral("NU include TVA");
    s.ordine = QStringLiteral("idinregistrare");
    s.ajutor = QStringLiteral("importFacturaLaAviz");
    return s;
}

// A column absent from the list reads as empty text instead of failing, because the user chooses
// which columns the list holds. Callers therefore cannot tell a missing column from an empty
// field.
QString textImportFacturaLaAviz(const platform::Query &q, int rand, const QString &camp)
{
    const int c = q.fieldIndex(camp);
    return c < 0 ? QString() : q.fieldAt(rand, c).asString().trimmed();
}

} // namespace

// The base class supplies the common controls; this constructor adds the distribution options to
// its zonaOptiuni area and connects the buttons to this window's handlers.
TimportFacturaLaAvizFM::TimportFacturaLaAvizFM(QWidget *parent)
    : TimportDocumentFM(setariFacturaLaAviz(), parent)
{
    auto *distribuie = new QGroupBox(QStringLiteral("Distribuie produsele din avize in factura"), this);
    primulRB = new QRadioButton(QStringLiteral("Incepand cu primul aviz din lista"), distribuie);
    ultimulRB = new QRadioButton(QStringLiteral("Incepand cu ultimul aviz din lista"), distribuie);
    auto *d = new QVBoxLayout(distribuie);
    d->addWidget(primulRB);
    d->addWidget(ultimulRB);
    preturiDinFereastraCB = new QCheckBox(QStringLiteral("Facturez la preturile din aceasta fereastra"), this);
    doarBifateCB = new QCheckBox(QStringLiteral("Doar din avizele bifate"), this);
    BitBtn2 = new QPushButton(QStringLiteral("Exporta in fisier"), this);
    auto *optiuni = new QVBoxLayout;
    optiuni->addWidget(preturiDinFereastraCB);
    optiuni->addWidget(doarBifateCB);
    zonaOptiuni->addWidget(distribuie);
    zonaOptiuni->addLayout(optiuni);
    zonaOptiuni->addStretch();
    zonaOptiuni->addWidget(BitBtn2);
    // The choice is fixed for this window: the box is checked and hidden, so the user cannot clear
    // it.
    importDinAvizCB->setChecked(true);
    importDinAvizCB->hide();
    executaImportBB->setText(QStringLiteral("  DISTRIBUIE LA AVIZE"));

    QAction *a = PopupMenu1->addAction(QStringLiteral("Sterge toate inregistrarile cu eroare"));
    connect(a, &QAction::triggered, this, [this] { Stergetoateinregistrarilecueroare1Click(); });
    a = PopupMenu1->addAction(QStringLiteral("Asociaza coduri reper firma (client) - cod reper intern"));
    connect(a, &QAction::triggered, this, [this] { Asociazacodurireperfirmaclientcodreperintern1Click(); });

    connect(verificaDateBB, &QPushButton::clicked, this, [this] { verificaDateBBClick(); });
    connect(confirmCB, &QCheckBox::clicked, this, [this] { confirmCBClick(); });
    connect(executaImportBB, &QPushButton::clicked, this, [this] { executaImportBBClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(doarBifateCB, &QCheckBox::clicked, this, [this] { doarBifateCBClick(); });
    // Clicking an option only refreshes the highlighting of the checked ones; its value is read
    // later, when the confirmation or the distribution needs it. The exception is doarBifateCB,
    // which has its own handler above.
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{cuTVARB, faraTVARB, primulRB, ultimulRB,
                                                                      preturiDinFereastraCB, RadioButton1, RadioButton2})
        connect(b, &QAbstractButton::clicked, this, [this] { utilityFM()->evidentiazaOptiuniBifate(this); });
    pretCuTVAGB->show();
}

TimportFacturaLaAvizFM::~TimportFacturaLaAvizFM() = default;

// Rebuilds the column table at each showing, so the headings follow the invoice window's current
// list. A slot takes part in the import only once it has a campImport; the others just keep the
// positions aligned with the invoice list.
void TimportFacturaLaAvizFM::FormShow()
{
    RadioButton2Click();
    platform::ui::ListView *linii = facturaFM()->ListView1;
    coloaneImport = QVector<ColoanaImport>(50);
    const int coloane = linii->columnCount();
    for (int i = 0; i < coloane && i < coloaneImport.size(); ++i)
        coloaneImport[i] = {linii->headerItem()->text(i), QString()};
    // The client's own code has no column in the invoice list, so it takes the first slot after
    // the list's columns.
    if (coloane < coloaneImport.size())
        coloaneImport[coloane] = {QStringLiteral("Cod reper Client"), QStringLiteral("codreperfirma")};
    // The numbers are column positions in the invoice window's ListView1. Adding or moving a
    // column there means changing them here, or a field would be offered under another column's
    // heading. The highest, 25, fits in the 50 slots allocated above.
    const QList<QPair<int, QString>> campuri{{1, QStringLiteral("denreper_ro")}, {2, QStringLiteral("UM")},
                                             {3, QStringLiteral("cantitate")},   {6, QStringLiteral("cotatva")},
                                             {13, QStringLiteral("pretfacturare")}, {25, QStringLiteral("cod")}};
    for (const auto &[i, camp] : campuri)
        coloaneImport[i].campImport = camp;
    // These two headings are overridden because the checks and the distribution refer to the
    // columns by exactly these texts; changing one here requires the same change in
    // verificaDateImport and distribuieLaAvize.
    coloaneImport[6].denumireColoana = QStringLiteral("TVA %");
    coloaneImport[13].denumireColoana = QStringLiteral("Pret FACTURARE");
    completeazaColoaneDisponibile();
    utilityFM()->evidentiazaOptiuniBifate(this);
}

void TimportFacturaLaAvizFM::completeazaColoaneDisponibile()
{
    coloaneLV->clear();
    // Only slots tied to a staging field are offered to the user, so the unused ones among the 50
    // stay out of the list.
    for (const ColoanaImport &c : std::as_const(coloaneImport))
        if (!c.campImport.isEmpty())
            coloaneLV->addItem(c.denumireColoana);
}

void TimportFacturaLaAvizFM::aplicaTitluriGrila()
{
    const QStringList campuri = fisierImportQ->fieldNames();
    DBGrid1->setColumns(campuri, campuri, QList<int>(campuri.size(), 70));
}

// Two independent signals: a green background means a product was found, and dark red text means
// an error mark or a quantity not fully distributed. A matched line of 5 with 3 distributed shows
// both, and before the distribution every matched line with a nonzero quantity does too.
void TimportFacturaLaAvizFM::stilRand(int rand, QStyleOptionViewItem &o)
{
    if (!textImportFacturaLaAviz(*fisierImportQ, rand, QStringLiteral("idreper")).isEmpty())
        o.backgroundBrush = QColor(192, 220, 192);
    const double cantitate = importdocument::numar(textImportFacturaLaAviz(*fisierImportQ, rand, QStringLiteral("cantitate")));
    const double distribuit = importdocument::numar(textImportFacturaLaAviz(*fisierImportQ, rand, QStringLiteral("cantitatedistribuita")));
    // The quantities are compared with a small tolerance because sums of fractions such as 0.1 and
    // 0.2 are not exact in floating point.
    if (!textImportFacturaLaAviz(*fisierImportQ, rand, QStringLiteral("eroare")).isEmpty() || qAbs(cantitate - distribuit) > 1e-9)
        o.palette.setColor(QPalette::Text, QColor(128, 0, 0));
}

// The VAT choice is shown again after the base class has reset its state, since confirmCBClick
// will not go on without it.
void TimportFacturaLaAvizFM::reinitializeazaVerificari()
{
    TimportDocumentFM::reinitializeazaVerificari();
    pretCuTVAGB->show();
}

// ------------------------------------------------------------ view, verify

void TimportFacturaLaAvizFM::BitBtn1Click()
{
    // A newly loaded list has not been verified, so the earlier confirmation and the distribution
    // button are withdrawn before the base class loads it.
    confirmCB->setChecked(false);
    executaImportBB->hide();
    TimportDocumentFM::BitBtn1Click();
}

// Withdraws any earlier confirmation, runs the checks and, only when they pass, the product
// matching. The grid is reopened afterwards because the matching writes straight to the table, and
// the rows already loaded would not show the new marks.
void TimportFacturaLaAvizFM::verificaDateBBClick()
{
    confirmCB->setChecked(false);
    executaImportBB->hide();
    try {
        if (verificaDateImport()) {
            identificaProduse();
            redeschideGrila();
        } else {
            inMonedaLL->hide();
            inMonedaDBLCB->hide();
        }
    } catch (const platform::DbError &e) {
        platform::ui::error(e.message());
    }
    confirmCB->show();
}

// The reset and the opening of the grid come first, so that the checks work on the current rows.
// The VAT step runs before the numeric one, and when it returns false the quantities and prices
// are not examined.
bool TimportFacturaLaAvizFM::verificaDateImport()
{
    reinitializeazaVerificari();
    deschideGrila();
    return verificaDacaExista(QStringLiteral("TVA %"), cotaTVACB, [this] { return verificaCoteTva(); })
           && verificaNumere({QStringLiteral("Cantitate"), QStringLiteral("Pret FACTURARE")});
}

// Looks for each staged row's product in three steps, stopping at the first that succeeds: the
// client's own code within that client's associations, then the product code, then the name. Texts
// are compared trimmed and without regard to case. The outcome is written row by row, and the
// error and difference marks are set afterwards for the whole table at once.
void TimportFacturaLaAvizFM::identificaProduse()
{
    platform::Database &db = principalFM()->facturareDB;
    platform::Query client(db);
    // Only the first row of the result is used, so the ordering makes the choice repeatable: when
    // a client's code is tied to products 12 and 40, product 12 is taken.
    client.setSql(QStringLiteral(
        "SELECT n.idreper, n.cod, dr.denreper_ro FROM nomenclatorcodreperfirma AS c JOIN nomenclator AS n ON n.idreper = "
        "c.idreper LEFT JOIN denreper AS dr ON dr.iddenreper = n.iddenreper WHERE c.idfirma = :pidfirma AND "
        "UPPER(TRIM(c.codreperfirma)) = UPPER(TRIM(:pcodreperfirma)) ORDER BY n.idreper"));
    platform::Query cod(db);
    cod.setSql(QStringLiteral("SELECT n.idreper, n.cod, dr.denreper_ro FROM nomenclator AS n LEFT JOIN denreper AS dr ON "
                              "dr.iddenreper = n.iddenreper WHERE UPPER(TRIM(n.cod)) = UPPER(TRIM(:pcod)) ORDER BY n.idreper"));
    platform::Query denumire(db);
    // The outer join keeps a name that no product uses, which allows a different remark from that
    // of an unknown name. NULLS LAST puts a real product first when the same name also occurs
    // without one.
    denumire.setSql(QStringLiteral("SELECT dr.denreper_ro, n.idreper FROM denreper AS dr LEFT JOIN nomenclator AS n ON "
                                   "n.iddenreper = dr.iddenreper WHERE UPPER(TRIM(dr.denreper_ro)) = UPPER(TRIM(:pdenreper)) "
                                   "ORDER BY n.idreper NULLS LAST"));
    platform::Query scrie(db);
    scrie.setSql(QStringLiteral("UPDATE ") + tabela() + QStringLiteral(
                     " SET idreper = :pidreper, observatii = :pobservatii, codnomenclator = :pcodnomenclator, "
                     "codreperfirmanomenclator = :pcodreperfirmanomenclator, denreper_ronomenclator = "
                     ":pdenreper_ronomenclator WHERE idinregistrare = :pidinregistrare"));
    // The NULLs carry a type, and a row starts with all five results NULL. Whatever a lookup does
    // not find is therefore written as NULL, replacing the value of an earlier verification.
    const QVariant nul(QMetaType(QMetaType::QString));
    const QVariant nulId(QMetaType(QMetaType::Int));
    // A client id that is empty or not a number becomes 0 here.
    const int idFirma = idFirmaClient.trimmed().toInt();

    for (int r = 0; r < fisierImportQ->recordCount(); ++r) {
        const QString codClient = textImportFacturaLaAviz(*fisierImportQ, r, QStringLiteral("codreperfirma"));
        const QString codLinie = textImportFacturaLaAviz(*fisierImportQ, r, QStringLiteral("cod"));
        const QString denLinie = textImportFacturaLaAviz(*fisierImportQ, r, QStringLiteral("denreper_ro"));
        QVariant idReper = nulId, observatii = nul, codNomenclator = nul, codClientNomenclator = nul, denNomenclator = nul;
        bool gasit = false;
        bool actualizeaza = false;
        if (!codClient.isEmpty()) {
            client.setParam(QStringLiteral("pidfirma"), idFirma);
            client.setParam(QStringLiteral("pcodreperfirma"), codClient);
            client.open();
            if (!client.isEmpty()) {
                idReper = client.fieldAt(0, 0).asInteger();
                codNomenclator = client.fieldAt(0, 1).asString();
                codClientNomenclator = codClient;
                denNomenclator = client.fieldAt(0, 2).asString();
                gasit = actualizeaza = true;
            }
        }
        // Reached when the client's code is empty or not associated. The remark tells the two
        // apart: with client code "A7" it is "A7-NEASOCIAT LA FIRMA", with none it is
        // "INEXISTENT". The product is accepted in both cases.
        if (!gasit && !codLinie.isEmpty()) {
            cod.setParam(QStringLiteral("pcod"), codLinie);
            cod.open();
            if (!cod.isEmpty()) {
                idReper = cod.fieldAt(0, 0).asInteger();
                denNomenclator = cod.fieldAt(0, 2).asString();
                observatii = codClient.isEmpty() ? QStringLiteral("INEXISTENT")
                                                 : codClient + QStringLiteral("-NEASOCIAT LA FIRMA");
                gasit = actualizeaza = true;
            }
        }
        // The name is the last resort, and the row is written even when nothing matches, so that
        // the remark reaches the user.
        if (!gasit && !denLinie.isEmpty()) {
            denumire.setParam(QStringLiteral("pdenreper"), denLinie);
            denumire.open();
            actualizeaza = true;
            if (denumire.isEmpty()) {
                observatii = QStringLiteral("COD SI DENUMIRE INEXISTENTE IN NOMENCLATOR");
                denNomenclator = denLinie;
            } else {
                observatii = QStringLiteral("COD INEXISTENT IN NOMENCLATOR - EXISTA DENUMIREA");
                denNomenclator = denumire.fieldAt(0, 0).asString();
                // A name without a product leaves idReper NULL, so the row still gets the error
                // mark below.
                if (!denumire.fieldAt(0, 1).isNull())
                    idReper = denumire.fieldAt(0, 1).asInteger();
            }
        }
        // A row with no match by either code and no name to try is not updated; with idreper still
        // NULL it is marked as an error below.
        if (!actualizeaza)
            continue;
        scrie.setParam(QStringLiteral("pidreper"), idReper);
        scrie.setParam(QStringLiteral("pobservatii"), observatii);
        scrie.setParam(QStringLiteral("pcodnomenclator"), codNomenclator);
        scrie.setParam(QStringLiteral("pcodreperfirmanomenclator"), codClientNomenclator);
        scrie.setParam(QStringLiteral("pdenreper_ronomenclator"), denNomenclator);
        scrie.setParam(QStringLiteral("pidinregistrare"),
                       fisierImportQ->fieldAt(r, fisierImportQ->fieldIndex(QStringLiteral("idinregistrare"))).asInteger());
        scrie.exec();
    }

    platform::Query q(db);
    auto marcheaza = [&](const QString &sql) {
        q.setSql(QStringLiteral("UPDATE ") + tabela() + sql);
        q.exec();
    };
    // This mark is what the command that deletes the rows with errors selects on, and what turns a
    // row's text red in the grid.
    marcheaza(QStringLiteral(" SET eroare = 'X' WHERE idreper IS NULL"));
    // A column the list does not hold is as good as empty.
    if (fisierImportQ->hasField(QStringLiteral("codreperfirma")))
        marcheaza(QStringLiteral(" SET codreperfirmadiferit = 'X' WHERE UPPER(TRIM(codreperfirma)) <> "
                                 "UPPER(TRIM(codreperfirmanomenclator))"));
    // In SQL a comparison with NULL is not true, so a row whose codnomenclator was not filled, as
    // after a match by product code or by name, gets no difference mark. The same holds for the
    // other two comparisons.
    if (fisierImportQ->hasField(QStringLiteral("cod")))
        marcheaza(QStringLiteral(" SET coddiferit = 'X' WHERE UPPER(TRIM(cod)) <> UPPER(TRIM(codnomenclator))"));
    if (fisierImportQ->hasField(QStringLiteral("denreper_ro")))
        marcheaza(QStringLiteral(" SET denreper_rodiferit = 'X' WHERE UPPER(TRIM(denreper_ro)) <> "
                                 "UPPER(TRIM(denreper_ronomenclator))"));
}

// The distribution button follows the confirmation box, but only once the user has said whether
// the list's prices include VAT. The distribution reads that answer when it invoices at the list's
// prices, and a wrong assumption would shift every amount by the VAT rate.
void TimportFacturaLaAvizFM::confirmCBClick()
{
    if (!cuTVARB->isChecked() && !faraTVARB->isChecked()) {
        avertizeaza(QStringLiteral("Specificati daca preturile din lista INCLUD sau NU TVA !"));
        cuTVARB->setFocus();
        return;
    }
    executaImportBB->setVisible(confirmCB->isChecked());
}

// ------------------------------------------------------------ grid commands

void TimportFacturaLaAvizFM::Stergetoateinregistrarilecueroare1Click()
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("DELETE FROM ") + tabela() + QStringLiteral(" WHERE eroare = 'X' "));
    q.exec();
    // The rows are deleted directly in the table, so the grid has to be reopened to stop showing
    // them.
    redeschideGrila();
}

void TimportFacturaLaAvizFM::Asociazacodurireperfirmaclientcodreperintern1Click()
{
    platform::ui::showModal(asociazaCodInternCodFirmaFM());
}

void TimportFacturaLaAvizFM::BitBtn2Click()
{
    // An inactive dataset is tested first, so emptiness is asked only of an open one.
    if (!fisierImportQ->isActive() || fisierImportQ->isEmpty()) {
        avertizeaza(QStringLiteral("Nu exista inregistrari de exportat."));
        return;
    }
    office::exportaGridInExcel(DBGrid1, QStringLiteral("Date import Factura la Aviz"), QString());
    office::reimprospateazaSetDate(fisierImportQ);
}

// Switching between all notes and the ticked ones changes which notes may supply the invoice, so
// the lines already in the invoice window are cleared. The totals are refreshed after the
// clearing, so that they reflect the empty list.
void TimportFacturaLaAvizFM::doarBifateCBClick()
{
    TfacturaFM *f = facturaFM();
    f->ListView1->clear();
    f->afiseazaTotaluri();
}

void TimportFacturaLaAvizFM::executaImportBBClick()
{
    try {
        // Only primulRB is consulted: whenever it is not checked, the distribution starts from the
        // last note.
        distribuieLaAvize(primulRB->isChecked());
    } catch (const platform::DbError &e) {
        platform::ui::error(e.message());
    }
}

TimportFacturaLaAvizFM *importFacturaLaAvizFM()
{
    return platform::ui::instance<TimportFacturaLaAvizFM>();
}
