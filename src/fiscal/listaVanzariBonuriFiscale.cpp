// The receipt sales report: the window, its checks, the session table
// vanzariexcel and the statement that fills it from the receipt lines.
#include "fiscal/listaVanzariBonuriFiscale.h"

#include "app/calendar.h"
#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

namespace {

// Used for dropping the table. The CREATE, INSERT and SELECT texts below spell the same name out,
// so a change here has to be made there too.
const QString kTabela = QStringLiteral("vanzariexcel");

void atentieListaVanzariBonuriFiscale(const QString &text, const QString &captie = QStringLiteral("Atentie"))
{
    // The values are matched to the fields of the request by position, so they depend on the order
    // in which DialogRequest declares them.
    platform::ui::ask({captie, text, platform::ui::Icon::Warning, platform::ui::Ok, platform::ui::Ok});
}

// The ticked items' texts of a column, each read as a number of the kind
// given; items that do not read as one are left out.
QStringList bifate(platform::ui::ListView *lista, int coloana, bool intreg)
{
    // What is collected is the number printed again, not the item's text, because the callers
    // paste the result into SQL IN lists. Read as a decimal, "19" becomes "19.00"; read as an
    // integer, " 12 " becomes "12" and "12a" is skipped.
    QStringList valori;
    for (int i = 0; i < lista->itemCount(); ++i) {
        // The tick is looked for in the first column, whichever column the value is read from.
        if (lista->item(i)->checkState(0) != Qt::Checked)
            continue;
        bool ok = false;
        const QString text = lista->text(i, coloana).trimmed();
        if (intreg) {
            const qlonglong n = text.toLongLong(&ok);
            if (ok)
                valori << QString::number(n);
        } else {
            const double n = text.toDouble(&ok);
            if (ok)
                valori << QString::number(n, 'f', 2);
        }
    }
    return valori;
}

} // namespace

// Builds the window and its connections without reading any data. The dates, the VAT rates and the
// product groups are filled in by FormShow.
TlistaVanzariBonuriFiscaleFM::TlistaVanzariBonuriFiscaleFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("listaVanzariBonuriFiscaleFM"));
    setWindowTitle(QStringLiteral("Raport vanzari pe baza bonurilor fiscale emise"));

    auto *perioada = new QGroupBox(QStringLiteral("  Lista bonurilor fiscale emise in perioada  "), this);
    delaEB = new QLineEdit(perioada);
    panalaEB = new QLineEdit(perioada);
    auto *lp = new QGridLayout(perioada);
    lp->addWidget(new QLabel(QStringLiteral("De la data"), perioada), 0, 0);
    lp->addWidget(delaEB, 1, 0);
    lp->addWidget(new QLabel(QStringLiteral("Pana la data"), perioada), 0, 1);
    lp->addWidget(panalaEB, 1, 1);
    for (QLineEdit *data : {delaEB, panalaEB}) {
        data->setMaximumWidth(100);
        // Mouse clicks on the two date boxes reach eventFilter, which opens the calendar; key
        // presses are handled separately below.
        data->installEventFilter(this);
    }
    // Dates are picked in the calendar, never typed.
    onKeyPress(delaEB, [this](QChar &k) {
        k = QChar();
        delaEBClick();
    });
    onKeyPress(panalaEB, [this](QChar &k) {
        k = QChar();
        panalaEBClick();
    });
    // textChanged also fires when the code sets the text, so a date picked in the calendar reloads
    // the VAT rates without another call.
    connect(delaEB, &QLineEdit::textChanged, this, [this] { incarcaCoteTva(); });
    connect(panalaEB, &QLineEdit::textChanged, this, [this] { incarcaCoteTva(); });

    auto *tipuri = new QGroupBox(QStringLiteral("  Pentru tipurile de documente  "), this);
    facturiCB = new QCheckBox(QStringLiteral("Bonuri fiscale"), tipuri);
    facturiCB->setChecked(true);
    (new QVBoxLayout(tipuri))->addWidget(facturiCB);

    auto *info = new QGroupBox(QStringLiteral("  Afiseaza urmatoarele informatii  "), this);
    pretCB = new QCheckBox(QStringLiteral("Pret vanzare"), info);
    pretReceptieCB = new QCheckBox(QStringLiteral("Pret receptie/furnizor"), info);
    pretReceptieCB->setEnabled(false);
    nrdocCB = new QCheckBox(QStringLiteral("Numarul Documentului"), info);
    firmaCB = new QCheckBox(QStringLiteral("Firma Client"), info);
    denFirmaLL = new QLabel(QStringLiteral("Doar pentru firma"), info);
    denFirmaEB = new QLineEdit(info);
    // The company name can be filled in after firmaCB has been ticked; firmaCBClick switches both
    // widgets together.
    denFirmaLL->setEnabled(false);
    denFirmaEB->setEnabled(false);
    auto *li = new QGridLayout(info);
    li->addWidget(pretCB, 0, 0);
    li->addWidget(pretReceptieCB, 1, 0);
    li->addWidget(nrdocCB, 2, 0);
    li->addWidget(firmaCB, 3, 0);
    li->addWidget(denFirmaLL, 4, 0);
    li->addWidget(denFirmaEB, 5, 0);
    // The clicked signal answers to the user and not to setChecked, so ticking the box from code
    // would not run the handler.
    connect(pretCB, &QCheckBox::clicked, this, [this] { pretCBClick(); });
    connect(firmaCB, &QCheckBox::clicked, this, [this] { firmaCBClick(); });

    ListView1 = new platform::ui::ListView(this);
    ListView1->setColumns({QStringLiteral("Cota TVA")}, {90});
    ListView1->setToolTip(QStringLiteral("Bifati daca doriti situatia doar pentru anumite cote de TVA"));

    auto *speciale = new QGroupBox(QStringLiteral("   Inclusiv bonurile emise cu optiunea bifata   "), this);
    salveazaFaraBonFiscalCB =
        new QCheckBox(QStringLiteral("Salveaza in gestiune  FARA sa emita bon fiscal (F5)"), speciale);
    emiteDoarBonFiscalCB =
        new QCheckBox(QStringLiteral("Emite bonul fiscal fara salvare iesire din gestiune (F6)"), speciale);
    auto *ls = new QVBoxLayout(speciale);
    ls->addWidget(salveazaFaraBonFiscalCB);
    ls->addWidget(emiteDoarBonFiscalCB);

    grupaLV = new platform::ui::ListView(this);
    // The second column holds the group id and has no use on screen, so it is hidden. filtruGrupe
    // reads it by its position, 1, so the order of the columns must not change.
    grupaLV->setColumns({QStringLiteral("GrupaProdus"), QStringLiteral("idgrupaprodus"), QStringLiteral("Cod")},
                        {200, 0, 80});
    grupaLV->setColumnHidden(1, true);

    excelBB = new QPushButton(QStringLiteral("Obtine lista in Excel"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);
    connect(excelBB, &QPushButton::clicked, this, [this] { excelBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });

    auto *stanga = new QVBoxLayout;
    stanga->addWidget(perioada);
    stanga->addWidget(tipuri);
    stanga->addWidget(info);
    stanga->addWidget(speciale);
    auto *mijloc = new QVBoxLayout;
    mijloc->addWidget(ListView1);
    auto *sus = new QHBoxLayout;
    sus->addLayout(stanga);
    sus->addLayout(mijloc);
    sus->addWidget(grupaLV, 1);
    auto *jos = new QHBoxLayout;
    jos->addWidget(excelBB);
    jos->addStretch();
    jos->addWidget(iesireBB);
    auto *l = new QVBoxLayout(this);
    l->addLayout(sus);
    l->addLayout(jos);
    resize(880, 460);
}

TlistaVanzariBonuriFiscaleFM::~TlistaVanzariBonuriFiscaleFM() = default;

// Opens the calendar when a mouse button is released over one of the date boxes. The event is then
// passed on, so the box still handles it in the usual way.
bool TlistaVanzariBonuriFiscaleFM::eventFilter(QObject *obiect, QEvent *eveniment)
{
    if (eveniment->type() == QEvent::MouseButtonRelease) {
        if (obiect == delaEB)
            delaEBClick();
        else if (obiect == panalaEB)
            panalaEBClick();
    }
    return platform::ui::Form::eventFilter(obiect, eveniment);
}

// If either date is blank, both are set to the calendar's date, so the period is not left half
// filled. Dates already chosen are kept when the window is shown again.
void TlistaVanzariBonuriFiscaleFM::FormShow()
{
    if (delaEB->text().trimmed().isEmpty() || panalaEB->text().trimmed().isEmpty()) {
        const QString azi = calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy"));
        delaEB->setText(azi);
        panalaEB->setText(azi);
    }
    // Needed even though a changed date reloads the rates: when the dates were kept, no
    // textChanged signal has been sent.
    incarcaCoteTva();
    utilityFM()->incarcaGrupeProduseInLista(grupaLV);
}

// Waits for the calendar to close and copies its date into the given box. If the text differs from
// the old one, the VAT rates are reloaded through the textChanged connection.
void TlistaVanzariBonuriFiscaleFM::alegeData(QLineEdit *camp)
{
    platform::ui::showModal(calendarFM());
    camp->setText(calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy")));
}

void TlistaVanzariBonuriFiscaleFM::delaEBClick()
{
    alegeData(delaEB);
}

void TlistaVanzariBonuriFiscaleFM::panalaEBClick()
{
    alegeData(panalaEB);
}

void TlistaVanzariBonuriFiscaleFM::pretCBClick()
{
    pretReceptieCB->setEnabled(true);
    // The list has to be switched before the reload, because incarcaCoteTva looks at its enabled
    // state: when prices are unticked the reload empties it.
    ListView1->setEnabled(pretCB->isChecked());
    incarcaCoteTva();
}

// The text typed for the company is kept while the box is disabled. cuFiltruFirma checks firmaCB
// as well, so that leftover text does not filter the report.
void TlistaVanzariBonuriFiscaleFM::firmaCBClick()
{
    denFirmaLL->setEnabled(firmaCB->isChecked());
    denFirmaEB->setEnabled(firmaCB->isChecked());
}

// Fills the list with the distinct VAT rates of the receipt lines in the chosen period, the
// highest first. While a date cannot be read as dd.MM.yyyy, or the list is disabled, it is
// emptied, so no rates from an earlier period remain on view.
void TlistaVanzariBonuriFiscaleFM::incarcaCoteTva()
{
    TutilityFM *u = utilityFM();
    const QDate dela = QDate::fromString(delaEB->text().trimmed(), QStringLiteral("dd.MM.yyyy"));
    const QDate panala = QDate::fromString(panalaEB->text().trimmed(), QStringLiteral("dd.MM.yyyy"));
    if (!dela.isValid() || !panala.isValid() || !ListView1->isEnabled()) {
        ListView1->clear();
        return;
    }
    // Both dates are valid, so their SQL forms hold digits and dashes only.
    u->incarcaListaCampuri(ListView1,
                           QStringLiteral("SELECT DISTINCT 0 AS campid, cotatva AS camp1 FROM reperebonfiscal WHERE "
                                          "datadoc >= '")
                               + u->convertesteDataPentruSql(delaEB->text().trimmed())
                               + QStringLiteral("' AND datadoc <= '")
                               + u->convertesteDataPentruSql(panalaEB->text().trimmed())
                               + QStringLiteral("' ORDER BY cotatva DESC "),
                           1);
}

// This and the next three answers decide which optional groups of columns the report has. CREATE,
// INSERT, SELECT and the final sorting each ask again, so the check boxes must keep their state
// for the whole of one run.
bool TlistaVanzariBonuriFiscaleFM::cuLoturi() const
{
    return pretReceptieCB->isChecked();
}

bool TlistaVanzariBonuriFiscaleFM::cuPreturi() const
{
    return pretCB->isChecked();
}

bool TlistaVanzariBonuriFiscaleFM::cuBon() const
{
    return nrdocCB->isChecked();
}

bool TlistaVanzariBonuriFiscaleFM::cuClient() const
{
    return firmaCB->isChecked();
}

// Decides both whether the SQL text contains :pdenfirma and whether a value is bound to it. The
// two places must use this same test, otherwise the placeholder and the value would not match.
bool TlistaVanzariBonuriFiscaleFM::cuFiltruFirma() const
{
    return firmaCB->isChecked() && !denFirmaEB->text().trimmed().isEmpty();
}

// Ticked rates of 19 and 9 give "19.00, 9.00". Without prices the result is empty, which the
// SELECT takes as no restriction on the rate.
QString TlistaVanzariBonuriFiscaleFM::filtruCoteTva() const
{
    return pretCB->isChecked() ? bifate(ListView1, 0, false).join(QStringLiteral(", ")) : QString();
}

// Gives the ids of the ticked product groups, such as "3, 7", taken from the hidden column. No
// tick means no restriction.
QString TlistaVanzariBonuriFiscaleFM::filtruGrupe() const
{
    return bifate(grupaLV, 1, true).join(QStringLiteral(", "));
}

// Stops at the first condition that is not met, tells the user and moves the focus. excelBBClick
// calls it before touching the temporary table.
bool TlistaVanzariBonuriFiscaleFM::verificaConditii()
{
    if (delaEB->text().trimmed().isEmpty()) {
        atentieListaVanzariBonuriFiscale(QStringLiteral("Nu ati completat data de pornire!"));
        delaEB->setFocus();
        return false;
    }
    if (panalaEB->text().trimmed().isEmpty()) {
        atentieListaVanzariBonuriFiscale(QStringLiteral("Nu ati completat data de final!"));
        panalaEB->setFocus();
        return false;
    }
    if (!facturiCB->isChecked()) {
        atentieListaVanzariBonuriFiscale(QStringLiteral("Nu ati selectat tipul de document pe baza caruia se obtine situatia!"));
        panalaEB->setFocus();
        return false;
    }
    return true;
}

// Creates the table with twelve fixed columns plus the groups chosen by the check boxes. A plain
// CREATE fails if the table is already there, so the caller drops it first.
bool TlistaVanzariBonuriFiscaleFM::creeazaTabelaVanzariExcel()
{
    QString sql = QStringLiteral(
        "create temporary table vanzariexcel(cantitate decimal(15,8), um CHAR(10), denprodus CHAR(250), cod CHAR(50), "
        "idcmlogbonfiscal INTEGER DEFAULT NULL, nrdocfactura CHAR(50), datadocfactura CHAR(50), momentbonfiscal "
        "CHAR(50), ipname CHAR(50), computername CHAR(50), gestiunea CHAR(80), dengrupaprodus CHAR(100)");
    // Two of the price columns stand here in another order than in the INSERT. That does no harm
    // because the INSERT names its columns; it is the order of the INSERT list and of the SELECT
    // that must agree.
    if (cuLoturi())
        sql += QStringLiteral(", nrdoc_intrare CHAR(100), datadoc_intrare DATE, idmiscare INTEGER, pretftvarecep "
                              "DECIMAL(18,9), pretftvafurniz DECIMAL(15,6), cantitate_iesire DECIMAL(15,5), stoc_ramas "
                              "DECIMAL(15,5), valiesirelapretintrare DECIMAL(15,5)");
    if (cuPreturi())
        sql += QStringLiteral(", codvaluta CHAR(5), pretfaratva DECIMAL(15,5), tva DECIMAL(5,2), pretcutva "
                              "DECIMAL(15,5), coeficient DECIMAL(5,2), descrcoef CHAR(50), pretfinalfaratva "
                              "DECIMAL(15,5), pretfinalcutva DECIMAL(15,5)");
    if (cuBon())
        sql += QStringLiteral(", nrdoc CHAR(100), datadoc DATE, descrtipdoc CHAR(25), momentraspuns CHAR(50)");
    if (cuClient())
        sql += QStringLiteral(", codfiscal CHAR(50), denfirma CHAR(150), adrfirma CHAR(180)");
    sql += QStringLiteral(" ) ");
    try {
        // A temporary table belongs to the database session that created it, so the queries that
        // fill and read it use this same connection.
        platform::Query q(principalFM()->facturareDB);
        q.setSql(sql);
        q.exec();
        return true;
    } catch (const platform::DbError &) {
        utilityFM()->stergeTabelaTemporara(kTabela);
        return false;
    }
}

// Builds the SELECT for one of the two line tables. Both variants must return the same number of
// columns with compatible types, in the order of the INSERT list, because they can be joined by
// UNION. The table name is pasted into the SQL, so it must be one of the fixed names.
QString TlistaVanzariBonuriFiscaleFM::construiesteSelectVanzari(const QString &tabela) const
{
    const bool doarBon = tabela == QLatin1String("reperebonfiscaldoarbon");
    // The price column holds a price without VAT when faratva is 1 and one with VAT when it is 0,
    // so the missing side is computed. At a rate of 19, a stored 119 with faratva 0 gives a net
    // price of 100.00, and a stored 100 with faratva 1 gives a gross price of 119.00.
    const QString net = QStringLiteral("ROUND(rbf.pretfaratva / (1 + rbf.cotatva / 100), 2)");
    const QString brut = QStringLiteral("ROUND(rbf.pretfaratva * (1 + rbf.cotatva / 100), 2)");
    // The coefficient is a percentage added to the price: 10 multiplies it by 1.1 and -10 by 0.9.
    const QString k = QStringLiteral("(1 + rbf.coeficient / 100)");
    // The client of a receipt is the company of its payment rows.
    const QString firma = QStringLiteral("(SELECT f.%1 FROM firma f WHERE f.idfirma IN (SELECT pl.idfirma FROM plati "
                                         "pl WHERE pl.idcmlogbonfiscal = rbf.idcmlogbonfiscal))");
    // The column inserted as idcmlogbonfiscal does not carry the receipt's id but a mark: 1 for
    // lines of reperebonfiscal, -1 for lines of the other table, and NULL when the line has no
    // positive receipt id.
    QString s = QStringLiteral("SELECT sum(rbf.cantitate), rbf.um, rbf.denprodus, (SELECT n.cod FROM nomenclator n "
                               "WHERE n.idreper = rbf.idreper), CASE WHEN rbf.idcmlogbonfiscal > 0 THEN %1 ELSE NULL "
                               "END, d.nrdoc, d.datadoc, lbf.momenttrimitere, rbf.ipname, rbf.computername, g.den, "
                               "gp.dengrupaprodus")
                    .arg(doarBon ? QStringLiteral("-1") : QStringLiteral("1"));
    // Counts the columns of the SELECT for the GROUP BY at the end. Each optional block must add
    // exactly the number of columns it appends, otherwise the grouping names too few or too many
    // positions.
    int coloane = 12;
    if (cuLoturi()) {
        // Lines of the second table get typed NULLs, so the UNION finds the same columns on both
        // sides. For the others, the exit quantity changes sign: an exit of -3 at a reception
        // price of 10.50 appears as 3 with a value of 31.50.
        s += doarBon ? QStringLiteral(", CAST(NULL AS text), CAST(NULL AS date), CAST(NULL AS integer), "
                                      "CAST(NULL AS numeric), CAST(NULL AS numeric), CAST(NULL AS numeric), "
                                      "CAST(NULL AS numeric), CAST(NULL AS numeric)")
                     : QStringLiteral(", d1.nrdoc, d1.datadoc, m.idmiscare, rn.pretftvafurniz, rn.pretftvarecep, "
                                      "ms.cantitate_iesire * -1, ms.stoc_ramas, ROUND(rn.pretftvarecep * "
                                      "ms.cantitate_iesire * -1, 2)");
        coloane += 8;
    }
    if (cuPreturi()) {
        // For a stored 119 with faratva 0, a rate of 19 and a coefficient of -10, the net price is
        // 100.00, the final net price 90.00 and the final gross price 107.10. The net price is
        // rounded before the coefficient is applied. A faratva other than 0 or 1 yields NULL
        // prices, as the CASE has no ELSE.
        s += QStringLiteral(", lbf.codvaluta, CASE rbf.faratva WHEN 1 THEN rbf.pretfaratva WHEN 0 THEN %1 END, "
                            "rbf.cotatva, CASE rbf.faratva WHEN 1 THEN %2 WHEN 0 THEN rbf.pretfaratva END, "
                            "rbf.coeficient, rbf.descrcoef, CASE rbf.faratva WHEN 1 THEN ROUND(rbf.pretfaratva * %3, "
                            "2) WHEN 0 THEN ROUND(%1 * %3, 2) END, CASE rbf.faratva WHEN 1 THEN ROUND(%2 * %3, 2) "
                            "WHEN 0 THEN ROUND(rbf.pretfaratva * %3, 2) END")
                 .arg(net, brut, k);
        coloane += 8;
    }
    if (cuBon()) {
        // Here the receipt's real id is returned, and the INSERT stores it in nrdoc.
        s += QStringLiteral(", lbf.idcmlogbonfiscal, CAST(lbf.momenttrimitere AS date), 'Bon fiscal' AS descrtipdoc, "
                            "rbf.moment");
        coloane += 4;
    }
    if (cuClient()) {
        // Each subselect is tied to the receipt of the line, so the client's data adds columns
        // without adding rows.
        s += QStringLiteral(", ") + firma.arg(QStringLiteral("codfiscal")) + QStringLiteral(", ")
             + firma.arg(QStringLiteral("denfirma")) + QStringLiteral(", ") + firma.arg(QStringLiteral("adrfirma"));
        coloane += 3;
    }
    // Outer joins keep lines that have no document, warehouse or product group. The group is
    // looked up through gest_nom by warehouse and product together, so it is the one the product
    // has in the warehouse of the line.
    s += QStringLiteral(" FROM ") + tabela
         + QStringLiteral(" AS rbf LEFT OUTER JOIN doc AS d ON d.iddoc = rbf.iddoc LEFT OUTER JOIN gestiune AS g ON "
                          "g.idgestiune = rbf.idgestiune LEFT OUTER JOIN cmlogbonfiscal AS lbf ON lbf.idcmlogbonfiscal = "
                          "rbf.idcmlogbonfiscal LEFT OUTER JOIN gest_nom AS gn ON gn.idgestiune = rbf.idgestiune AND "
                          "gn.idreper = rbf.idreper LEFT OUTER JOIN grupaprodus AS gp ON gp.idgrupaprodus = "
                          "gn.idgrupaprodus");
    // Follows the goods back to where they came from: the line's exit movement, its pairing in
    // miscarestoc, the entry movement, the reception line and its document. An exit served from
    // two different receptions therefore gives two rows.
    if (cuLoturi() && !doarBon)
        s += QStringLiteral(" LEFT OUTER JOIN miscare AS m ON m.idreperbonfiscal = rbf.idreperbonfiscal LEFT OUTER JOIN "
                            "miscarestoc AS ms ON ms.idmiscare_iesire = m.idmiscare LEFT OUTER JOIN miscare AS m1 ON "
                            "m1.idmiscare = ms.idmiscare_intrare LEFT OUTER JOIN reperenir AS rn ON rn.idrepernir = "
                            "m1.idrepernir LEFT OUTER JOIN doc AS d1 ON d1.iddoc = rn.iddoc");
    // Both ends of the period are included. The moment is reduced to its date, so a line from the
    // evening of the last day still counts.
    s += QStringLiteral(" WHERE CAST(rbf.moment AS date) >= CAST(:pdatastart AS date) AND CAST(rbf.moment AS date) <= "
                        "CAST(:pdatafinal AS date)");
    const QString cote = filtruCoteTva();
    // An empty list adds no condition at all, since "IN ()" is not valid SQL.
    if (!cote.isEmpty())
        s += QStringLiteral(" AND rbf.cotatva IN (") + cote + QStringLiteral(")");
    // Letter case is ignored, and spaces in the typed text match anything. Typing "ab cd", which
    // incarcaTabelaVanzariExcel wraps in percent signs, searches for %AB%CD%.
    if (cuFiltruFirma())
        s += QStringLiteral(" AND upper(trim(") + firma.arg(QStringLiteral("denfirma"))
             + QStringLiteral(")) LIKE replace(upper(:pdenfirma), ' ', '%')");
    const QString grupe = filtruGrupe();
    // Once a group is ticked, lines without a product group disappear from the report, because
    // their NULL id does not match the list.
    if (!grupe.isEmpty())
        s += QStringLiteral(" AND gp.idgrupaprodus IN (") + grupe + QStringLiteral(")");
    // Groups by every column except the first, which is the summed quantity. With prices and
    // client data the count is 12 + 8 + 3 = 23, so the loop appends positions 13 to 23.
    s += QStringLiteral(" group by 2,3,4,5,6,7, 8, 9, 10, 11, 12 ");
    for (int i = 13; i <= coloane; ++i)
        s += QStringLiteral(", %1 ").arg(i);
    return s;
}

// Puts the column list together in the same order as construiesteSelectVanzari returns the values.
// A column added to one of them must be added at the same place in the other, and to the CREATE as
// well.
bool TlistaVanzariBonuriFiscaleFM::incarcaTabelaVanzariExcel()
{
    QString sql = QStringLiteral("insert into vanzariexcel(cantitate, um, denprodus, cod, idcmlogbonfiscal, "
                                 "nrdocfactura, datadocfactura, momentbonfiscal, ipname, computername, gestiunea, "
                                 "dengrupaprodus");
    if (cuLoturi())
        sql += QStringLiteral(", nrdoc_intrare, datadoc_intrare, idmiscare, pretftvafurniz, pretftvarecep, "
                              "cantitate_iesire, stoc_ramas, valiesirelapretintrare");
    if (cuPreturi())
        sql += QStringLiteral(", codvaluta, pretfaratva, tva, pretcutva, coeficient, descrcoef, pretfinalfaratva, "
                              "pretfinalcutva");
    if (cuBon())
        sql += QStringLiteral(", nrdoc, datadoc, descrtipdoc, momentraspuns");
    if (cuClient())
        sql += QStringLiteral(", codfiscal, denfirma, adrfirma");
    sql += QStringLiteral(" ) ");
    // With the box ticked, the lines of receipts issued without a stock decrease are added. UNION
    // drops identical rows, but the 1 or -1 mark keeps equal sales from the two tables apart when
    // they have a receipt id.
    if (emiteDoarBonFiscalCB->isChecked())
        sql += QStringLiteral(" ( ") + construiesteSelectVanzari(QStringLiteral("reperebonfiscal"))
               + QStringLiteral(" UNION ") + construiesteSelectVanzari(QStringLiteral("reperebonfiscaldoarbon"))
               + QStringLiteral(" ) ");
    else
        sql += construiesteSelectVanzari(QStringLiteral("reperebonfiscal"));
    try {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(sql);
        // Each date is set once by name, although with the UNION its placeholder appears in both
        // halves of the statement.
        q.setParam(QStringLiteral("pdatastart"), utilityFM()->convertesteDataPentruSql(delaEB->text().trimmed()));
        q.setParam(QStringLiteral("pdatafinal"), utilityFM()->convertesteDataPentruSql(panalaEB->text().trimmed()));
        // The placeholder exists in the SQL only under this condition, so the value is bound under
        // the same one.
        if (cuFiltruFirma())
            q.setParam(QStringLiteral("pdenfirma"),
                       QString(QLatin1Char('%') + denFirmaEB->text().trimmed() + QLatin1Char('%')));
        q.exec();
        return true;
    } catch (const platform::DbError &e) {
        atentieListaVanzariBonuriFiscale(QStringLiteral("Eroare la incarcarea datelor \r\n") + e.message(), QStringLiteral("Mesaj"));
        return false;
    }
}

// Runs the steps in a fixed order: check the choices, drop the old table, create it, fill it, read
// it sorted and hand the rows to the spreadsheet writer. Each step that fails ends the run.
void TlistaVanzariBonuriFiscaleFM::excelBBClick()
{
    if (!verificaConditii())
        return;
    // The table of the previous run can still be there, as it lasts as long as the session, and it
    // may have other columns if the check boxes were changed.
    utilityFM()->stergeTabelaTemporara(kTabela);
    if (!creeazaTabelaVanzariExcel())
        return;
    if (!incarcaTabelaVanzariExcel())
        return;
    platform::Query q(principalFM()->facturareDB);
    // Starts the ORDER BY that the next lines extend, so each added piece begins with a comma. The
    // sort key momentraspuns exists only when the receipt columns were asked for. With those
    // columns and the lots, the order is momentraspuns, datadoc, idmiscare, nrdoc.
    q.setSql(cuBon() ? QStringLiteral("select * from vanzariexcel order by momentraspuns")
                     : QStringLiteral("select * from vanzariexcel order by cod, denprodus"));
    if (cuBon())
        q.addSql(QStringLiteral(", datadoc"));
    if (cuLoturi())
        q.addSql(QStringLiteral(", idmiscare "));
    if (cuBon())
        q.addSql(QStringLiteral(", nrdoc"));
    q.open();
    // An empty result is reported to the user and no spreadsheet is written.
    if (q.isEmpty()) {
        atentieListaVanzariBonuriFiscale(QStringLiteral("Nu exista inregistrari."));
        q.close();
        return;
    }
    scrieFoaieDeCalcul(q);
}

TlistaVanzariBonuriFiscaleFM *listaVanzariBonuriFiscaleFM()
{
    return platform::ui::instance<TlistaVanzariBonuriFiscaleFM>();
}
