/*
 * Lets the user list, add, rename, colour, order, close, reopen and delete the document statuses
 * kept in the table status. One query, statusQ, feeds the grid, and its moved and reopened signals
 * copy the current row into the edit fields, so the fields follow the selection. Button and menu
 * handlers write through their own short queries inside a transaction, then refresh statusQ to
 * show the result. culoareAleasa carries the colour from the loaded row or the dialog to the next
 * save. The list is opened when the form is shown and closed with it, so reads of the current row
 * first test for an inactive or empty query.
 */
#include "orders/prelSTATUS.h"

#include "admin/ajutorFerestre.h"
#include "app/principal.h"
#include "common/office/officeLookups.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using platform::ui::Icon;

namespace {

// Colours are held as 0xRRGGBB with no alpha, the reverse byte order of the stored hex numbers.
struct CuloareNumita
{
    const char *nume;
    QRgb rgb;
};

// These names are both written to and read from status.culoarefont, so renaming or dropping an
// entry makes texts already stored with it unreadable as colours, and they then show as black.
const CuloareNumita culoriStandard[] = {
    {"clBlack", 0x000000},   {"clMaroon", 0x800000}, {"clGreen", 0x008000},      {"clOlive", 0x808000},
    {"clNavy", 0x000080},    {"clPurple", 0x800080}, {"clTeal", 0x008080},       {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},  {"clRed", 0xFF0000},    {"clLime", 0x00FF00},       {"clYellow", 0xFFFF00},
    {"clBlue", 0x0000FF},    {"clFuchsia", 0xFF00FF}, {"clAqua", 0x00FFFF},      {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xA6CAF0}, {"clCream", 0xFFFBF0}, {"clMedGray", 0xA0A0A4},
};

} // namespace

QString TprelStatusFM::textCuloare(const QColor &culoare)
{
    // rgb() fills in the alpha byte, which the table lacks, so it is cleared before comparing.
    const QRgb rgb = culoare.rgb() & 0xFFFFFF;
    for (const CuloareNumita &c : culoriStandard)
        if (c.rgb == rgb)
            return QLatin1String(c.nume);
    // Red goes to the lowest byte: red 0x12, green 0x34, blue 0x56 gives 0x563412, padded to
    // "0x00563412". toUpper touches the digits only, so the prefix stays "0x".
    const quint32 valoare = quint32(culoare.red()) | (quint32(culoare.green()) << 8) | (quint32(culoare.blue()) << 16);
    return QStringLiteral("0x") + QStringLiteral("%1").arg(valoare, 8, 16, QLatin1Char('0')).toUpper();
}

// Tries the names first, then the number forms. The result is invalid for an empty or malformed
// text, which callers have to test with isValid.
QColor TprelStatusFM::culoareDinText(const QString &text)
{
    const QString t = text.trimmed();
    for (const CuloareNumita &c : culoriStandard)
        if (t.compare(QLatin1String(c.nume), Qt::CaseInsensitive) == 0)
            return QColor::fromRgb(c.rgb);
    bool ok = false;
    qint64 valoare = 0;
    // The prefix is cut off before parsing: "$00563412" and "0x00563412" give the same value,
    // while "255" is read as decimal.
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        valoare = t.mid(2).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1Char('$')))
        valoare = t.mid(1).toLongLong(&ok, 16);
    else
        valoare = t.toLongLong(&ok, 10);
    if (!ok)
        return QColor();
    // Only the low 24 bits count. 0x563412 splits into red 0x12, green 0x34 and blue 0x56, undoing
    // textCuloare; decimal 255 is pure red.
    return QColor(int(valoare & 0xFF), int((valoare >> 8) & 0xFF), int((valoare >> 16) & 0xFF));
}

TprelStatusFM::TprelStatusFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("prelStatusFM"));
    setWindowTitle(QStringLiteral("STATUS documente"));
    resize(620, 520);
    statusQ = new platform::Query(principalFM()->facturareDB, this);
    // Closed rows stay in the list because nothing filters on activa; sactiv turns the flag into
    // an X for the grid. Rows without an order number come last, and equal numbers sort by name.
    statusQ->setSql(QStringLiteral("SELECT s.*, CAST(CASE WHEN s.activa = 1 THEN 'X' ELSE '' END AS varchar(1)) AS "
                                   "sactiv FROM status s ORDER BY s.ordine NULLS LAST, s.denstatus"));

    auto *titlu = new QLabel(QStringLiteral("STATUS documente"), this);
    QFont f = titlu->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    titlu->setFont(f);
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(statusQ);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Blue text; a closed status red.
    DBGrid1->setItemDelegate(new interfata::StilRanduri(
        [this](int rand, QFont &, QColor &culoare) {
            // The value is taken by the painted row's number, not from the current record, so
            // painting does not depend on the selection. If the column is not found the row stays
            // blue.
            const int c = statusQ->fieldIndex(QStringLiteral("activa"));
            culoare = c >= 0 && statusQ->fieldAt(rand, c).asString().trimmed() != QLatin1String("1")
                ? QColor(Qt::red)
                : QColor(Qt::blue);
        },
        DBGrid1));

    auto *grup = new QGroupBox(QStringLiteral("  Adauga / Modifica denumire STATUS  "), this);
    statusEB = new QLineEdit(grup);
    statusEB->setMaxLength(249);
    culoareLL = new QLabel(grup);
    culoareLL->setMinimumSize(40, 20);
    // Without this the label would not paint the Window colour that arataCuloare sets.
    culoareLL->setAutoFillBackground(true);
    auto *culoareText = new QLabel(QStringLiteral("Culoare"), grup);
    for (QLabel *l : {culoareLL, culoareText})
        l->setToolTip(QStringLiteral("Click aici pentru a schimba culoarea facturii"));
    ordineEB = new QLineEdit(grup);
    ordineEB->setMaxLength(2);
    ordineEB->setMaximumWidth(40);
    auto *ordineText = new QLabel(QStringLiteral("Ordine in lista"), grup);
    ordineText->setToolTip(QStringLiteral("Ordinea in lista"));
    adaugaRB = new QRadioButton(QStringLiteral("Adauga STATUS"), grup);
    modificaRB = new QRadioButton(QStringLiteral("Modifica STATUS"), grup);
    adaugaBB = new QPushButton(QStringLiteral("Adauga"), grup);
    {
        auto *g = new QGridLayout(grup);
        g->addWidget(new QLabel(QStringLiteral("STATUS"), grup), 0, 0);
        g->addWidget(statusEB, 0, 1, 1, 4);
        g->addWidget(culoareText, 1, 0);
        g->addWidget(culoareLL, 1, 1);
        g->addWidget(ordineText, 1, 2);
        g->addWidget(ordineEB, 1, 3);
        g->addWidget(adaugaRB, 2, 0, 1, 2);
        g->addWidget(modificaRB, 2, 2, 1, 2);
        g->addWidget(adaugaBB, 2, 4);
    }
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);
    auto *radacina = new QVBoxLayout(this);
    radacina->addWidget(titlu);
    radacina->addWidget(DBGrid1, 1);
    radacina->addWidget(grup);
    auto *jos = new QHBoxLayout;
    jos->addStretch(1);
    jos->addWidget(iesireBB);
    radacina->addLayout(jos);
    arataCuloare();

    PopupMenu1 = new QMenu(this);
    nuAfisaMI = PopupMenu1->addAction(QStringLiteral("NU afisa status"));
    afiseazaMI = PopupMenu1->addAction(QStringLiteral("Afiseaza STATUS"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    // Hooked to aboutToShow so that the two actions are enabled for the current row however the
    // menu is opened.
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] { PopupMenu1Popup(); });
    interfata::laIntrare(DBGrid1, [this] { utilityFM()->afiseazaMeniuContextual(PopupMenu1, DBGrid1); });
    connect(nuAfisaMI, &QAction::triggered, this, [this] { nuAfisaMIClick(); });
    connect(afiseazaMI, &QAction::triggered, this, [this] { afiseazaMIClick(); });
    connect(adaugaRB, &QRadioButton::clicked, this, [this] { adaugaBB->setText(QStringLiteral("Adauga")); });
    connect(modificaRB, &QRadioButton::clicked, this, [this] { adaugaBB->setText(QStringLiteral("MODIFICA")); });
    connect(adaugaBB, &QPushButton::clicked, this, [this] { adaugaBBClick(); });
    interfata::laClick(culoareLL, [this] { culoareLLClick(); });
    interfata::laClick(culoareText, [this] { culoareLLClick(); });
    // Both signals are needed: moved covers a change of row, reopened a reload of the data under
    // the grid.
    connect(statusQ, &platform::Query::moved, this, [this] { incarcaStatusSelectat(); });
    connect(statusQ, &platform::Query::reopened, this, [this] { incarcaStatusSelectat(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
}

TprelStatusFM::~TprelStatusFM() = default;

TprelStatusFM *prelStatusFM()
{
    return platform::ui::instance<TprelStatusFM>();
}

void TprelStatusFM::FormShow()
{
    deschideLista();
}

void TprelStatusFM::FormClose(platform::ui::CloseAction &)
{
    statusQ->close();
}

// Close and open run the SELECT again, so rows written in the meantime appear. The three lists
// given to setColumns are parallel: field, heading, width.
void TprelStatusFM::deschideLista()
{
    statusQ->close();
    statusQ->open();
    DBGrid1->setColumns({QStringLiteral("idstatus"), QStringLiteral("denstatus"), QStringLiteral("ordine"),
                         QStringLiteral("sactiv")},
                        {QString(), QStringLiteral("Denumire"), QStringLiteral("Ordine"), QStringLiteral("Vizibil")},
                        {0, 380, 60, 60});
    // Called after setColumns because the new layout brings the id column back, and this hides it
    // again.
    incarcaStatusSelectat();
}

// Gives 0 when there is no current row. Handlers read it before they refresh statusQ, since the
// current row may change then.
int TprelStatusFM::idStatusCurent() const
{
    return statusQ->isActive() && !statusQ->isEmpty() ? statusQ->field(QStringLiteral("idstatus")).asInteger() : 0;
}

void TprelStatusFM::arataCuloare()
{
    QPalette p = culoareLL->palette();
    p.setColor(QPalette::Window, culoareAleasa);
    culoareLL->setPalette(p);
}

// Copies the current row into the fields, replacing whatever was typed there. With no row the
// fields keep their content, but the id column is hidden first in either case.
void TprelStatusFM::incarcaStatusSelectat()
{
    // The grid lays its columns out again at each opening.
    DBGrid1->setColumnHidden(0, true);
    if (!statusQ->isActive() || statusQ->isEmpty())
        return;
    statusEB->setText(statusQ->field(QStringLiteral("denstatus")).asString());
    const QString culoare = statusQ->field(QStringLiteral("culoarefont")).asString().trimmed();
    const QColor citita = culoare.isEmpty() ? QColor(Qt::black) : culoareDinText(culoare);
    // A text that is no colour shows black rather than stopping the list.
    culoareAleasa = citita.isValid() ? citita : QColor(Qt::black);
    arataCuloare();
    ordineEB->setText(statusQ->field(QStringLiteral("ordine")).asString());
}

// Changes only the colour held in memory; it reaches the table when adaugaBBClick saves. The
// dialog opens on the colour last confirmed in it, not on that of the selected row.
void TprelStatusFM::culoareLLClick()
{
    QColorDialog dialog(culoareDialog, this);
    if (platform::ui::showModal(&dialog) == QDialog::Accepted)
        culoareDialog = dialog.selectedColor();
    culoareAleasa = culoareDialog;
    arataCuloare();
}

// Adds a status when adaugaRB is checked, otherwise updates the current one. The checks run before
// the transaction, and a failed save returns before the name is cleared, so the typed text stays
// for another try.
void TprelStatusFM::adaugaBBClick()
{
    const QString nume = statusEB->text().trimmed();
    if (nume.isEmpty()) {
        platform::ui::ask({QStringLiteral("Atentionare"), QStringLiteral("Nu ati completat STATUS-ul."), Icon::None,
                           platform::ui::Ok, platform::ui::Ok});
        statusEB->setFocus();
        return;
    }
    platform::Database &db = principalFM()->facturareDB;
    const bool adaugare = adaugaRB->isChecked();
    {
        platform::Query q(db);
        q.setSql(QStringLiteral("SELECT idstatus FROM status WHERE upper(denstatus) = upper(:pdenstatus)"));
        q.setParam(QStringLiteral("pdenstatus"), nume);
        q.open();
        // The comparison ignores case, so an existing "Platit" blocks adding "PLATIT". An update
        // is let through, since the row being edited would match its own name.
        if (!q.isEmpty() && adaugare) {
            platform::ui::message(QStringLiteral("Aceasta denumire deja exista"), QStringLiteral("Mesaj"), Icon::Warning);
            return;
        }
    }
    // The order is read before anything is written.
    QVariant ordine(QMetaType(QMetaType::Int));
    const QString textOrdine = ordineEB->text().trimmed();
    // A blank order stays a null of integer type and is stored as NULL, which the list sorts last.
    if (!textOrdine.isEmpty()) {
        bool ok = false;
        const int n = textOrdine.toInt(&ok);
        // This throw is outside the try below, so it leaves the method with nothing written: "1a"
        // ends here, "12" goes on.
        if (!ok)
            throw platform::DbError(QStringLiteral("'") + textOrdine + QStringLiteral("' is not a valid integer value"));
        ordine = n;
    }
    const int id = idStatusCurent();
    try {
        platform::runTransaction(db, [&] {
            platform::Query q(db);
            // The insert leaves the value of activa to the database, as it is not in the column
            // list.
            q.setSql(adaugare ? QStringLiteral("INSERT INTO status (denstatus, culoarefont, ordine) VALUES (:pdenstatus, "
                                               ":pculoarefont, :pordine)")
                              : QStringLiteral("UPDATE status SET denstatus = :pdenstatus, culoarefont = :pculoarefont, "
                                               "ordine = :pordine WHERE idstatus = :pidstatus"));
            q.setParam(QStringLiteral("pdenstatus"), nume);
            q.setParam(QStringLiteral("pculoarefont"), textCuloare(culoareAleasa));
            q.setParam(QStringLiteral("pordine"), ordine);
            if (!adaugare)
                q.setParam(QStringLiteral("pidstatus"), id);
            q.exec();
        });
    } catch (const platform::DbError &) {
        platform::ui::message(QStringLiteral("Adaugare nerealizata."), QStringLiteral("Eroare"), Icon::Warning);
        return;
    }
    // Kept before deschideLista, which loads the current row over the field.
    ultimaDenumire = statusEB->text();
    statusEB->clear();
    deschideLista();
    // The row whose name begins with what was typed (blanks included).
    for (int r = 0; r < statusQ->recordCount(); ++r)
        if (statusQ->fieldAt(r, statusQ->fieldIndex(QStringLiteral("denstatus")))
                .asString()
                .startsWith(ultimaDenumire, Qt::CaseInsensitive)) {
            statusQ->setRecNo(r);
            break;
        }
    incarcaStatusSelectat();
}

// Exactly one of the two actions is enabled: nuAfisaMI on an active status, afiseazaMI otherwise.
void TprelStatusFM::PopupMenu1Popup()
{
    const bool activ = statusQ->isActive() && !statusQ->isEmpty()
        && statusQ->field(QStringLiteral("activa")).asInteger() == 1;
    nuAfisaMI->setEnabled(activ);
    afiseazaMI->setEnabled(!activ);
}

// A status found in statusdoc can only be closed, while one without documents is deleted. Either
// step waits for the user's consent.
void TprelStatusFM::nuAfisaMIClick()
{
    if (!statusQ->isActive() || statusQ->isEmpty()) {
        platform::ui::message(QStringLiteral("Nu aveti nici o valoare definita in lista"), QStringLiteral("Atentie"),
                              Icon::Warning);
        return;
    }
    platform::Database &db = principalFM()->facturareDB;
    const int id = idStatusCurent();
    const QString nume = statusQ->field(QStringLiteral("denstatus")).asString();
    platform::Query q(db);
    // One row is enough to prove the status is in use, hence LIMIT 1.
    q.setSql(QStringLiteral("SELECT 1 FROM statusdoc WHERE idstatus = :pidstatus LIMIT 1"));
    q.setParam(QStringLiteral("pidstatus"), id);
    q.open();
    if (!q.isEmpty()) {
        if (platform::ui::ask({QStringLiteral("Atentie"),
                               QStringLiteral("Exista in baza de date documente care au utilizat acest STATUS.\nStatusul "
                                              "poate fi INCHIS - sa nu mai apara in lista.\r\nDoriti inchiderea "
                                              "statusului ")
                                   + nume.trimmed() + QStringLiteral(" ?"),
                               Icon::Question, platform::ui::Yes | platform::ui::No, platform::ui::Yes})
            == platform::ui::Yes)
            seteazaActiva(0);
        // Leaves after either answer, so a status in use cannot fall through to the deletion.
        return;
    }
    if (platform::ui::ask({QStringLiteral("Atentie"), QStringLiteral("Doriti sa stergeti ") + nume, Icon::Question,
                           platform::ui::Yes | platform::ui::No, platform::ui::Yes})
        != platform::ui::Yes)
        return;
    try {
        platform::runTransaction(db, [&] {
            platform::Query d(db);
            d.setSql(QStringLiteral("DELETE FROM status WHERE idstatus = :pidstatus"));
            d.setParam(QStringLiteral("pidstatus"), id);
            d.exec();
        });
    } catch (const platform::DbError &) {
        platform::ui::message(QStringLiteral("Stergere nerealizata. "), QStringLiteral("Atentie"), Icon::Warning);
        return;
    }
    office::reimprospateazaSetDate(statusQ);
}

void TprelStatusFM::afiseazaMIClick()
{
    seteazaActiva(1);
}

// Writes 0 to close or 1 to reopen the current status and touches no other column. The row stays
// in this window's list; once refreshed, a closed one is red and has lost its X.
void TprelStatusFM::seteazaActiva(int valoare)
{
    platform::Database &db = principalFM()->facturareDB;
    const int id = idStatusCurent();
    try {
        platform::runTransaction(db, [&] {
            platform::Query q(db);
            q.setSql(QStringLiteral("UPDATE status SET activa = :pactiva WHERE idstatus = :pidstatus"));
            q.setParam(QStringLiteral("pactiva"), valoare);
            q.setParam(QStringLiteral("pidstatus"), id);
            q.exec();
        });
    } catch (const platform::DbError &) {
        platform::ui::message(QStringLiteral("Modificare nerealizata. "), QStringLiteral("Atentie"), Icon::Warning);
        return;
    }
    office::reimprospateazaSetDate(statusQ);
}
