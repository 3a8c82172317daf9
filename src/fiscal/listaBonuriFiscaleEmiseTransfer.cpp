// The transfer note of the receipt lines taken out of stock: the panel under
// the receipt's lines chooses the source warehouse and the filters, then the
// lines of the content grid are appended to the transfer-note window, which
// is shown without waiting.
#include "fiscal/listaBonuriFiscaleEmise.h"

#include "app/calendar.h"
#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "stock/bonTransfer.h"
#include "stock/motorStocCautari.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A price derived for the transfer window: option 3's decimals, a whole
// value without decimals.
QString pretFormatat(double valoare)
{
    // The same number of decimals goes to both steps, so the value and its text agree.
    const int zecimale = principalFM()->optiune3;
    return utilityFM()->formateazaNumar(TutilityFM::formateazaValoare(valoare, zecimale), zecimale);
}

} // namespace

// Builds the panel hidden, connects its commands and returns it for the caller to place. The
// database, dataBTEB and GenereazaBONTRANSFER1 are used here, so they must be ready beforehand.
// The warehouse query is only prepared; GenereazaBONTRANSFER1Click opens it.
QWidget *TlistaBonuriFiscaleEmiseFM::construiestePanelTransfer()
{
    gestQ = new platform::Query(principalFM()->facturareDB, this);
    // A warehouse is offered when it has no closing date or when that date is today or later. The
    // UNION adds a row with id 0 that stands for all warehouses. ORDER BY 3 sorts by the bare
    // code, not by the combined text shown to the user.
    gestQ->setSql(QStringLiteral(
        "SELECT idgestiune, CAST(cod || ' - ' || den AS CHAR(254)) AS codden, cod FROM gestiune "
        "WHERE desfiintare IS NULL OR desfiintare >= CURRENT_DATE "
        "UNION SELECT 0, CAST('Toate gestiunile' AS CHAR(254)), CAST('' AS CHAR(254)) ORDER BY 3"));
    panelGenereazaBonTransfer = new QWidget(this);
    panelGenereazaBonTransfer->setObjectName(QStringLiteral("panelGenereazaBonTransfer"));
    panelGenereazaBonTransfer->setFixedHeight(249);
    gestDBLCB = new platform::ui::LookupCombo(panelGenereazaBonTransfer);
    stocNegativCB = new QCheckBox(
        QStringLiteral("Incarca doar produsele care nu au stoc in gestiunea din care s-a emis bonul"),
        panelGenereazaBonTransfer);
    // Both filters start ticked, so the user gets the narrowest choice of products and widens it
    // by unticking them.
    stocNegativCB->setChecked(true);
    existaProdusInGestiuneCB = new QCheckBox(
        QStringLiteral("Incarca doar produsele care exista in gestiune din care se doreste transferul"),
        panelGenereazaBonTransfer);
    existaProdusInGestiuneCB->setChecked(true);
    // The date box was created with another parent. Moving it here makes it show and hide together
    // with the panel.
    dataBTEB->setParent(panelGenereazaBonTransfer);
    dataBTEB->setMaximumWidth(100);
    BitBtn1 = new QPushButton(QStringLiteral("Genereaza bon de transfer"), panelGenereazaBonTransfer);
    BitBtn1->setStyleSheet(QStringLiteral("font-weight: bold; color: navy;"));
    BitBtn3 = new QPushButton(QStringLiteral("X"), panelGenereazaBonTransfer);
    BitBtn3->setStyleSheet(QStringLiteral("font-weight: bold; color: red;"));
    BitBtn3->setToolTip(QStringLiteral("Renunta la transfer"));
    BitBtn3->setMaximumWidth(30);

    auto *g = new QGridLayout(panelGenereazaBonTransfer);
    g->addWidget(new QLabel(QStringLiteral("Gestiunea DIN care se transfera produsele"), panelGenereazaBonTransfer), 0, 0);
    g->addWidget(BitBtn3, 0, 1, Qt::AlignRight);
    g->addWidget(gestDBLCB, 1, 0, 1, 2);
    g->addWidget(stocNegativCB, 2, 0, 1, 2);
    g->addWidget(existaProdusInGestiuneCB, 3, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Data intocmire bon Transfer (data verificare stoc)"),
                            panelGenereazaBonTransfer),
                 4, 0, 1, 2);
    g->addWidget(dataBTEB, 5, 0);
    g->addWidget(BitBtn1, 6, 0, 1, 2);
    panelGenereazaBonTransfer->hide();

    connect(GenereazaBONTRANSFER1, &QAction::triggered, this, [this] { GenereazaBONTRANSFER1Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    // A typed character is replaced by an empty one and the calendar opens instead, so typing
    // cannot leave a half-written date for the stock check.
    onKeyPress(dataBTEB, [this](QChar &k) {
        k = QChar();
        dataBTEBClick();
    });
    return panelGenereazaBonTransfer;
}

// Closing before opening makes the warehouses be read again each time, so one added or closed
// since the last use is taken into account. The combo gets its dataset before a key is set, and
// the first warehouse in code order is preselected.
void TlistaBonuriFiscaleEmiseFM::GenereazaBONTRANSFER1Click()
{
    gestQ->close();
    gestQ->open();
    gestDBLCB->setDataset(gestQ, QStringLiteral("idgestiune"), QStringLiteral("codden"));
    gestQ->first();
    gestDBLCB->setKeyValue(gestQ->field(QStringLiteral("idgestiune")).asExactText());
    panelGenereazaBonTransfer->show();
}

// Gives up without touching the transfer-note window, so lines added there by an earlier run stay.
void TlistaBonuriFiscaleEmiseFM::BitBtn3Click()
{
    gestQ->close();
    panelGenereazaBonTransfer->hide();
}

// Waits for the calendar to close, then writes its date in the box as dd.MM.yyyy, which is also
// the form given to the SQL conversion in nuAreStocLaData.
void TlistaBonuriFiscaleEmiseFM::dataBTEBClick()
{
    // These are shared settings, not local ones: the separator and the date format stay changed
    // after the calendar has closed.
    platform::formatSettings().dateSeparator = QLatin1Char('.');
    platform::formatSettings().shortDateFormat = QStringLiteral("dd.MM.yyyy");
    platform::ui::showModal(calendarFM());
    dataBTEB->setText(calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy")));
}

// Sends the marked lines of the receipt to the transfer-note window and then shows it. The lines
// are added before gestQ is closed, because each of them reads the source warehouse from the combo
// fed by that query.
void TlistaBonuriFiscaleEmiseFM::BitBtn1Click()
{
    if (bonQ->isActive()) {
        // The loop moves the same query the grid displays, so the current row is remembered and
        // put back afterwards.
        const int pozitie = bonQ->recNo();
        for (bonQ->first(); !bonQ->eof(); bonQ->next()) {
            // Lines with any value other than X in dinstoc have not been taken out of stock, so
            // they are passed over.
            if (bonQ->field(QStringLiteral("dinstoc")).asString() == QLatin1String("X"))
                adaugaLinieInBonTransfer();
        }
        // An empty result has no row to return to.
        if (!bonQ->isEmpty())
            bonQ->setRecNo(pozitie);
    }
    TbonTransferFM *bt = bonTransferFM();
    // The flag is raised before the window is shown, while its list already holds the lines added
    // above.
    bt->pastreazaPozitii = true;
    gestQ->close();
    panelGenereazaBonTransfer->hide();
    bt->show();
    bt->raise();
}

// Adds the current line of bonQ to the transfer note if it passes both filters. The caller must
// have placed bonQ on the line. The two filters look at different warehouses: the first at the one
// on the receipt, the second at the source chosen in the panel.
void TlistaBonuriFiscaleEmiseFM::adaugaLinieInBonTransfer()
{
    const int idReper = bonQ->field(QStringLiteral("idreper")).asInteger();
    // A key that is not a number becomes 0, the same id as the row for all warehouses.
    const int idGestiuneSursa = gestDBLCB->keyValue().toInt();
    // Only the products the receipt's own warehouse has run out of, as the
    // box says: what was sold there with no stock is brought over.
    if (stocNegativCB->isChecked()
        && !nuAreStocLaData(idReper, bonQ->field(QStringLiteral("idgestiune")).asInteger()))
        return;
    if (existaProdusInGestiuneCB->isChecked() && !existaInGestiune(idReper, idGestiuneSursa))
        return;

    TbonTransferFM *bt = bonTransferFM();
    // Set again for each line that is added. The choice does not change during the loop, so the
    // repetition has no effect on the result.
    bt->gestDBLCB->setKeyValue(QString::number(idGestiuneSursa));
    bt->idGestEB->setText(QString::number(idGestiuneSursa));

    // The exit prices come from this lookup in the source warehouse, while the entry prices
    // further down come from the receipt itself.
    const auto pret = cautariStoc::citesteUltimulPretReceptie(
        principalFM()->facturareDB, idReper, idGestiuneSursa,
        QDate::fromString(delaEB->text().trimmed(), QStringLiteral("dd.MM.yyyy")));
    // The separators are shared settings and are put in place before the prices below are turned
    // into text.
    platform::formatSettings().thousandSeparator = principalFM()->separatorMii;
    platform::formatSettings().decimalSeparator = principalFM()->separatorZecimal;
    const double pretCuTva = bonQ->field(QStringLiteral("pretcutva")).asFloat();
    const double cotaTva = bonQ->field(QStringLiteral("cotatva")).asFloat();

    // One entry fewer than the number of columns, because the first column is passed to addItem
    // separately as the product id. The list is filled with empty texts first, since assigning
    // through an index needs an entry that already exists.
    QStringList c;
    for (int i = 0; i < TbonTransferFM::numarColoane - 1; ++i)
        c << QString();
    c[bt->colCod] = bonQ->field(QStringLiteral("cod")).asString();
    c[bt->colDenumire] = bonQ->field(QStringLiteral("denprodus")).asString();
    c[bt->colCantitate] = bonQ->field(QStringLiteral("cantitate")).asString();
    c[bt->colUm] = bonQ->field(QStringLiteral("um")).asString();
    c[bt->colPretFaraTvaIesire] = pretFormatat(pret.pretFaraTva);
    c[bt->colPretCuTvaIesire] = pretFormatat(pret.pretCuTva);
    c[bt->colMonedaIesire] = QStringLiteral("RON");
    c[bt->colFaraTvaIesire] = QStringLiteral("0");
    // The receipt price includes VAT, so the rate is taken out: 119 at a rate of 19 gives 119 /
    // 1.19 = 100.
    c[bt->colPretFaraTvaIntrare] = pretFormatat(pretCuTva / (1 + cotaTva * 0.01));
    c[bt->colPretCuTvaIntrare] = bonQ->field(QStringLiteral("pretcutva")).asString();
    c[bt->colMonedaIntrare] = QStringLiteral("RON");
    c[bt->colFaraTvaIntrare] = QStringLiteral("0");
    c[bt->colCotaTva] = bonQ->field(QStringLiteral("cotatva")).asString();
    c[bt->colIdGestiune] = QString::number(idGestiuneSursa);
    c[bt->colDataExpirare] = bonQ->field(QStringLiteral("dataexpirare")).asString();
    c[bt->colFaraValidareStoc] = QStringLiteral("1");
    bt->ListView1->addItem(QString::number(idReper), c);
}

// The stock is the sum of all movements up to and including the panel's date, with exits counted
// as negative. Movements of 5 and -5 give 0 and the answer is true; 5 and -3 give 2 and the answer
// is false. On an error the answer is false, so with the first filter ticked the line is not
// transferred.
bool TlistaBonuriFiscaleEmiseFM::nuAreStocLaData(int idReper, int idGestiune)
{
    try {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral("SELECT sum(cantitate) stoc FROM miscare WHERE idreper = :pidreper AND idgestiune = "
                                ":pidgestiune AND datadoc <= :pdatadoc"));
        q.setParam(QStringLiteral("pidreper"), idReper);
        q.setParam(QStringLiteral("pidgestiune"), idGestiune);
        q.setParam(QStringLiteral("pdatadoc"), utilityFM()->convertesteDataPentruSql(dataBTEB->text()));
        q.open();
        return q.isEmpty() || q.field(0).asFloat() <= 0;
    } catch (const std::exception &) {
        return false;
    }
}

// Tests whether the product is registered in the warehouse, whatever quantity is there. An error
// counts as not registered, which leaves the line out while the second filter is ticked.
bool TlistaBonuriFiscaleEmiseFM::existaInGestiune(int idReper, int idGestiune)
{
    try {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral("SELECT idreper FROM gest_nom WHERE idreper = :pidreper AND idgestiune = :pidgestiune"));
        q.setParam(QStringLiteral("pidreper"), idReper);
        q.setParam(QStringLiteral("pidgestiune"), idGestiune);
        q.open();
        return !q.isEmpty();
    } catch (const std::exception &) {
        return false;
    }
}
