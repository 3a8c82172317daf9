/*
 * Edits the table of purchase amounts and the discount each one brings. The grid shows Query1, and
 * the two boxes hold either a new pair or, with the checkbox ticked, the values of the current
 * row. Saving and deleting each run a separate short-lived query and then call FormShow, which
 * reads the grid again. Query1's current row is therefore what decides which record an update or a
 * delete touches.
 */
#include "fiscal/limiteCardFidelitate.h"

#include "admin/ajutorFerestre.h"
#include "app/principal.h"
#include "catalog/utilityNomenclator.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "stock/evidentiereOptiuni.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

TlimiteCardFidelitateFM *limiteCardFidelitateFM()
{
    return platform::ui::instance<TlimiteCardFidelitateFM>();
}

namespace {

// A whole number as typed; anything else is refused as the conversion fails.
int intregStrict(const QString &text)
{
    // Surrounding blanks and a leading sign are accepted, so " -5 " gives -5. "12a", an empty text
    // and a number too large for int all throw.
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok)
        throw std::invalid_argument("'" + text.toStdString() + "' nu este un numar intreg valid");
    return n;
}

} // namespace

TlimiteCardFidelitateFM::TlimiteCardFidelitateFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("limiteCardFidelitateFM"));
    setWindowTitle(QStringLiteral("Limite DISCOUNT CARD FIDELITATE"));
    Query1 = new platform::Query(principalFM()->facturareDB, this);
    // Sorted by amount, so a row whose amount is changed may move to another place after the
    // reload.
    Query1->setSql(QStringLiteral("SELECT * FROM limitecardfidelitate ORDER BY valoare ASC"));

    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(Query1);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setColumns({QStringLiteral("valoare"), QStringLiteral("discount")},
                        {QStringLiteral("Valoare cumparaturi"), QStringLiteral("Discount")}, {145, 60});
    PopupMenu1 = new QMenu(this);
    connect(PopupMenu1->addAction(QStringLiteral("Sterge pozitia curenta")), &QAction::triggered, this,
            [this] { Stergepozitiacurenta1Click(); });
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports this position in its viewport's coordinates, so the viewport must do
    // the mapping; mapping through the grid would shift the menu by the size of the headers.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });

    valoareCumparaturiEB = new QLineEdit(this);
    valoareCumparaturiEB->setObjectName(QStringLiteral("valoareCumparaturiEB"));
    discountEB = new QLineEdit(this);
    discountEB->setObjectName(QStringLiteral("discountEB"));
    // Three characters leave room for a sign and two digits, as in "-10". The minus is typed by
    // the user, as the label below asks; the code does not add it or check for it.
    discountEB->setMaxLength(3);
    modificaCB = new QCheckBox(QStringLiteral("Modifica valoarea selectata"), this);
    modificaCB->setObjectName(QStringLiteral("modificaCB"));
    salveazaBB = new QPushButton(QStringLiteral("SALVEAZA"), this);
    salveazaBB->setObjectName(QStringLiteral("salveazaBB"));
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);
    iesireBB->setObjectName(QStringLiteral("iesireBB"));
    QFont gros = iesireBB->font();
    gros.setBold(true);
    iesireBB->setFont(gros);
    QPalette albastru = iesireBB->palette();
    albastru.setColor(QPalette::ButtonText, Qt::blue);
    iesireBB->setPalette(albastru);
    Image2 = new QPushButton(QStringLiteral("?"), this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setFixedSize(16, 16);
    Image2->setFlat(true);
    Image2->setCursor(Qt::PointingHandCursor);

    auto *dreapta = new QGridLayout;
    dreapta->addWidget(Image2, 0, 2, Qt::AlignRight);
    dreapta->addWidget(new QLabel(QStringLiteral("Valoare cumparaturi"), this), 1, 0);
    dreapta->addWidget(valoareCumparaturiEB, 1, 1);
    dreapta->addWidget(new QLabel(QStringLiteral("Discount acordat"), this), 2, 0);
    dreapta->addWidget(discountEB, 2, 1);
    dreapta->addWidget(new QLabel(QStringLiteral("%"), this), 2, 2);
    dreapta->addWidget(new QLabel(QStringLiteral("discountul se trece cu minus"), this), 3, 0, 1, 3);
    dreapta->addWidget(modificaCB, 4, 0, 1, 3);
    dreapta->addWidget(salveazaBB, 5, 0, 1, 3);
    dreapta->setRowStretch(6, 1);
    dreapta->addWidget(iesireBB, 7, 0, 1, 3);
    auto *principal = new QHBoxLayout(this);
    // The grid as wide as its two columns, the row numbers and a scroll bar.
    DBGrid1->setMinimumWidth(250);
    principal->addWidget(DBGrid1, 1);
    principal->addLayout(dreapta);
    setFixedSize(520, 292);

    // Enter moves on; otherwise whole numbers only.
    onKeyPress(valoareCumparaturiEB, [this](QChar &c) {
        if (c == QLatin1Char('\r')) {
            c = QChar();
            discountEB->setFocus();
            return;
        }
        utilityFM()->filtreazaTastaNumarIntreg(c);
    });
    // Enter leads from the amount to the discount and from there to the save button, so a pair can
    // be entered from the keyboard alone.
    onKeyPress(discountEB, [this](QChar &c) {
        if (c == QLatin1Char('\r')) {
            c = QChar();
            salveazaBB->setFocus();
            return;
        }
        utilityFM()->filtreazaTastaNumarIntreg(c);
    });
    for (QLineEdit *e : {valoareCumparaturiEB, discountEB})
        interfata::laIntrare(e, [this, e] {
            // The field left and the field entered are coloured as a pair. When the same field
            // gets the focus again, null is passed as the field left, so that one widget is not
            // given both roles.
            utilityFM()->coloreazaPerecheCampuri(m_campAnterior != e ? m_campAnterior : nullptr, e);
            m_campAnterior = e;
        });
    // The signal is clicked, not toggled, so changing the box with setChecked from code would not
    // run the handler or update the caption and fields.
    connect(modificaCB, &QCheckBox::clicked, this, [this] { modificaCBClick(); });
    connect(salveazaBB, &QPushButton::clicked, this, [this] { salveazaBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
    connect(Image2, &QPushButton::clicked, this, [] {
        const QString adresa = adresaAjutor(QStringLiteral("limiteCardFidelitate"));
        if (!adresa.isEmpty())
            utilityFM()->deschideAdresaWeb(adresa);
    });
    // Moving through the grid fills the boxes only in modify mode; otherwise it would overwrite a
    // new pair being typed. In modify mode, edits not yet saved are replaced by the values of the
    // row moved to.
    connect(DBGrid1, &platform::ui::DbGrid::currentRowChanged, this, [this] {
        if (modificaCB->isChecked())
            incarcaPozitiaCurenta();
    });
}

TlimiteCardFidelitateFM::~TlimiteCardFidelitateFM() = default;

// Serves both as the show handler and as the reload after a save or a delete, so the query may be
// closed or already open when it runs.
void TlimiteCardFidelitateFM::FormShow()
{
    if (Query1->isActive())
        Query1->refresh();
    else
        Query1->open();
    DBGrid1->setDataset(Query1);
    DBGrid1->setColumnWidth(0, 145);
    DBGrid1->setColumnWidth(1, 60);
}

void TlimiteCardFidelitateFM::incarcaPozitiaCurenta()
{
    // With no row to read, both boxes are emptied, so values from an earlier row do not linger in
    // them.
    const bool areRand = Query1->isActive() && !Query1->isEmpty();
    valoareCumparaturiEB->setText(areRand ? Query1->field(QStringLiteral("valoare")).asString() : QString());
    discountEB->setText(areRand ? Query1->field(QStringLiteral("discount")).asString() : QString());
}

// Ticking the box loads the current row straight away, without waiting for a move in the grid.
// Unticking empties the boxes, so the old values are not inserted by mistake as a new row.
void TlimiteCardFidelitateFM::modificaCBClick()
{
    evidentiazaOptiuniBifate(this);
    if (modificaCB->isChecked()) {
        salveazaBB->setText(QStringLiteral("M O D I F I C A"));
        incarcaPozitiaCurenta();
    } else {
        salveazaBB->setText(QStringLiteral("S A L V E A Z A"));
        valoareCumparaturiEB->clear();
        discountEB->clear();
    }
}

void TlimiteCardFidelitateFM::salveazaBBClick()
{
    if (valoareCumparaturiEB->text().trimmed().isEmpty() || discountEB->text().trimmed().isEmpty()) {
        platform::ui::warning(QStringLiteral("Completati ambele valori !"), QStringLiteral("Atentionare"));
        valoareCumparaturiEB->setFocus();
        return;
    }
    // Both conversions come before any SQL, so a text that is not a whole number throws while the
    // table is still untouched.
    const int valoare = intregStrict(valoareCumparaturiEB->text());
    const int discount = intregStrict(discountEB->text());
    platform::Query q(principalFM()->facturareDB);
    // The checkbox alone chooses between update and insert. Both statements use the same names for
    // amount and discount, which lets the two values be bound once after the branch; the id
    // belongs to the update only.
    if (modificaCB->isChecked()) {
        q.setSql(QStringLiteral("UPDATE limitecardfidelitate SET valoare = :pvaloare, discount = :pdiscount WHERE "
                                "idlimitecardfidelitate = :pidlimitecardfidelitate "));
        // The record is found by the id of the row current at the moment of saving. With no
        // current row, 0 is sent as the id.
        q.setParam(QStringLiteral("pidlimitecardfidelitate"),
                   Query1->isActive() && !Query1->isEmpty()
                       ? Query1->field(QStringLiteral("idlimitecardfidelitate")).asInteger()
                       : 0);
    } else {
        q.setSql(QStringLiteral("INSERT INTO limitecardfidelitate (valoare, discount) VALUES (:pvaloare, :pdiscount)"));
    }
    q.setParam(QStringLiteral("pvaloare"), valoare);
    q.setParam(QStringLiteral("pdiscount"), discount);
    q.exec();
    // Reads the grid again so that it shows the stored values. The boxes are not cleared here, and
    // the focus returns to the amount for the next entry.
    FormShow();
    valoareCumparaturiEB->setFocus();
}

void TlimiteCardFidelitateFM::Stergepozitiacurenta1Click()
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("DELETE FROM limitecardfidelitate WHERE idlimitecardfidelitate = :pidlimitecardfidelitate "));
    // Deletes the row current in Query1 when the menu entry is chosen, by its id, so other rows
    // with the same amount and discount are kept.
    q.setParam(QStringLiteral("pidlimitecardfidelitate"),
               Query1->isActive() && !Query1->isEmpty()
                   ? Query1->field(QStringLiteral("idlimitecardfidelitate")).asInteger()
                   : 0);
    q.exec();
    FormShow();
}
