/*
 * Moves an invoice, with the documents and payments linked to it, to the firm row selected in a
 * grid. The search text filters listaFirmeQ, whose current row decides which accounts
 * conturiBancaQ loads, and the current rows of both queries supply the ids the save writes in one
 * transaction. Showing the window runs the first search, and closing it closes both queries.
 * idFactura and nrFactura must be set before the save, which uses them as they stand.
 */
#include "invoicing/schFirma.h"

#include "app/principal.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>

#include <iterator>

TschFirmaFM *schFirmaFM()
{
    return platform::ui::instance<TschFirmaFM>();
}

namespace {

// Restyles the cells of DBGrid1 at paint time, without touching the data. Bold is decided per row
// by asking the window; the tint is decided per column by position, so it depends on the work
// point columns staying at 6 to 9 in the setColumns call.
class DelegatPunctLucru : public QStyledItemDelegate
{
public:
    explicit DelegatPunctLucru(TschFirmaFM *fereastra) : QStyledItemDelegate(fereastra), w(fereastra) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base class goes first because it fills the option from the model and could overwrite
        // a font or brush set earlier.
        QStyledItemDelegate::initStyleOption(option, index);
        if (w->DBGrid1DrawColumnCell(index.row()))
            option->font.setBold(true);
        // The work point's columns, on money green.
        if (index.column() >= 6)
            option->backgroundBrush = QColor(0xC0, 0xDC, 0xC0);
    }

private:
    TschFirmaFM *w;
};

// Which statement of the change failed, for its message.
enum class Pas { Factura, Documente, Plati, StergeCont, ScrieCont };

} // namespace

// Builds the queries, widgets and connections but opens no query; the first search waits for
// FormShow.
TschFirmaFM::TschFirmaFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("schFirmaFM"));
    setWindowTitle(QStringLiteral("Schimba Firma"));
    platform::Database &db = principalFM()->facturareDB;

    listaFirmeQ = new platform::Query(db, this);
    listaFirmeQ->setObjectName(QStringLiteral("listaFirmeQ"));
    // The left joins keep a firm that has no work point, county or country. A firm with three
    // visible work points gives three rows, one with none gives a single row with null work point
    // columns. The nuafisapunctlucru test sits in the join condition for that reason: in the WHERE
    // clause it would drop a firm whose work points are all hidden.
    listaFirmeQ->setSql(QStringLiteral(
        "SELECT f.idfirma, f.denfirma, f.codfiscal, f.nrregcom, f.adrfirma, f.codtara, f.codjudet, j.denjudet, "
        "t.dentara, fpl.idfirmapunctlucru, fpl.denfirmapunctlucru, fpl.adrfirmapunctlucru, fpl.codjudetpunctlucru, "
        "fpl.codtarapunctlucru, fpl.codfiscalpunctlucru, fpl.nrregcompunctlucru, fpl.nuafisapunctlucru, "
        "fpl.idzonapunctlucru, fpl.ordinepunctlucru, fpl.contanaliticpunctlucru "
        "FROM firma AS f LEFT JOIN judet AS j ON j.codjudet = f.codjudet LEFT JOIN tara AS t ON t.codtara = f.codtara "
        "LEFT JOIN firmapunctlucru AS fpl ON fpl.idfirma = f.idfirma AND fpl.nuafisapunctlucru IS NULL "
        "WHERE f.enddate IS NULL AND f.denfirma LIKE :pdenfirma ORDER BY f.denfirma, fpl.ordinepunctlucru"));
    conturiBancaQ = new platform::Query(db, this);
    conturiBancaQ->setObjectName(QStringLiteral("conturiBancaQ"));
    // Only accounts with a null inchis are offered. The left join keeps an account whose bank is
    // not found, with an empty bank name.
    conturiBancaQ->setSql(QStringLiteral("select cb.nrcont, b.denbanca, cb.idbanca, cb.idcontbanca from contbanca AS cb "
                                         "left join banca AS b on b.idbanca = cb.idbanca where cb.idfirma = :pidfirma "
                                         "and cb.inchis is null order by b.denbanca"));

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setToolTip(QStringLiteral("Dublu click - sterge tot din aceasta casuta de editare"));
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(listaFirmeQ);
    // The order matters beyond the display: afiseazaBBClick sets widths by position and the
    // delegate tints from index 6 on.
    DBGrid1->setColumns({QStringLiteral("denfirma"), QStringLiteral("codfiscal"), QStringLiteral("nrregcom"),
                         QStringLiteral("adrfirma"), QStringLiteral("denjudet"), QStringLiteral("dentara"),
                         QStringLiteral("denfirmapunctlucru"), QStringLiteral("adrfirmapunctlucru"),
                         QStringLiteral("codjudetpunctlucru"), QStringLiteral("codtarapunctlucru")},
                        {QStringLiteral("Denumire firma"), QStringLiteral("Cod Fiscal"), QStringLiteral("Nr.Reg.Comertului"),
                         QStringLiteral("Adresa firma"), QStringLiteral("Judet"), QStringLiteral("Tara"),
                         QStringLiteral("Firma Punct Lucru"), QStringLiteral("Adresa Punct Lucru"),
                         QStringLiteral("Judet Punct Lucru"), QStringLiteral("Tara Punct Lucru")},
                        {});
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A Qt view does not own its delegate, so the window is passed as parent to delete it.
    DBGrid1->setItemDelegate(new DelegatPunctLucru(this));
    DBGrid2 = new platform::ui::DbGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setDataset(conturiBancaQ);
    DBGrid2->setColumns({QStringLiteral("nrcont"), QStringLiteral("denbanca")},
                        {QStringLiteral("Cod IBAN"), QStringLiteral("Denumire Banca")});
    DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid2->setMaximumHeight(120);
    BitBtn1 = new QPushButton(QStringLiteral("SALVEZ Modificarea Factura-Firma"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("IESIRE"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    afiseazaBB = new QPushButton(QStringLiteral("Afiseaza"), this);
    afiseazaBB->setObjectName(QStringLiteral("afiseazaBB"));
    afiseazaBB->setVisible(false);

    auto *l = new QGridLayout(this);
    QFont titlu = Label1->font();
    titlu.setBold(true);
    Label1->setFont(titlu);
    l->addWidget(Label1, 0, 0, 1, 4);
    l->addWidget(new QLabel(QStringLiteral("Aleg alta firma : "), this), 1, 0);
    l->addWidget(new QLabel(QStringLiteral("Cautare dupa denumirea firmei: "), this), 1, 1);
    l->addWidget(Edit1, 1, 2);
    l->addWidget(new QLabel(QStringLiteral("(contine)"), this), 1, 3);
    l->addWidget(DBGrid1, 2, 0, 1, 4);
    l->addWidget(DBGrid2, 3, 0, 1, 4);
    l->addWidget(BitBtn1, 4, 0, 1, 2);
    l->addWidget(BitBtn2, 4, 2, 1, 2);
    l->setRowStretch(2, 1);
    resize(1100, 560);

    // Typed in capitals; a blank stands for any run of characters.
    onKeyPress(Edit1, [](QChar &tasta) {
        // The percent sign is the LIKE wildcard. Typing "abc srl" leaves "ABC%SRL" in the box,
        // which the search wraps as "%ABC%SRL%", so "ABC COM SRL" is found too.
        if (tasta == QLatin1Char(' '))
            tasta = QLatin1Char('%');
        else if (tasta.isLetter())
            tasta = tasta.toUpper();
    });
    // textEdited fires for the user's edits and not for setText, so code that changes the box must
    // start the search itself.
    connect(Edit1, &QLineEdit::textEdited, this, [this] { afiseazaBBClick(); });
    connect(afiseazaBB, &QPushButton::clicked, this, [this] { afiseazaBBClick(); });
    // The accounts have to follow the selected firm, because the save takes the current account
    // without checking whose it is.
    connect(DBGrid1, &platform::ui::DbGrid::currentRowChanged, this, [this] { afiseazaConturiBancare(); });
    connect(listaFirmeQ, &platform::Query::reopened, this, [this] { afiseazaConturiBancare(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

TschFirmaFM::~TschFirmaFM() = default;

void TschFirmaFM::FormShow()
{
    // Goes through the hidden button's clicked connection, so the list opens filtered by whatever
    // text Edit1 still holds.
    afiseazaBB->click();
}

void TschFirmaFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    listaFirmeQ->close();
    conturiBancaQ->close();
}

void TschFirmaFM::afiseazaBBClick()
{
    listaFirmeQ->close();
    // An empty box gives "%%", which matches any name that is not null. The text is bound as a
    // parameter, so a quote in a name cannot break the statement.
    listaFirmeQ->setParam(QStringLiteral("pdenfirma"), QString(QLatin1Char('%') + Edit1->text() + QLatin1Char('%')));
    listaFirmeQ->open();
    // The columns exist once the list is open.
    const int latimi[] = {220, 90, 120, 200, 90, 80, 150, 180, 110, 110};
    // One width for each of the ten columns, in setColumns order; a column inserted there shifts
    // the widths unless one is inserted here too.
    for (int c = 0; c < static_cast<int>(std::size(latimi)); ++c)
        DBGrid1->setColumnWidth(c, latimi[c]);
    afiseazaConturiBancare();
}

// Reloads the accounts for the firm in the current row. Rows of the same firm with different work
// points show the same accounts, since the filter is idfirma alone.
void TschFirmaFM::afiseazaConturiBancare()
{
    conturiBancaQ->close();
    // With the list closed or empty the id is 0, which relies on no account having idfirma 0. The
    // query is opened all the same, so the previous firm's accounts do not stay on screen.
    const int idFirma = listaFirmeQ->isActive() && !listaFirmeQ->isEmpty()
                            ? listaFirmeQ->field(QStringLiteral("idfirma")).asInteger()
                            : 0;
    conturiBancaQ->setParam(QStringLiteral("pidfirma"), idFirma);
    conturiBancaQ->open();
    DBGrid2->setColumnWidth(0, 260);
    DBGrid2->setColumnWidth(1, 220);
}

// Reads by row number through fieldAt rather than from the current record, because painting asks
// about rows other than the selected one.
bool TschFirmaFM::DBGrid1DrawColumnCell(int rand) const
{
    const int c = listaFirmeQ->fieldIndex(QStringLiteral("idfirmapunctlucru"));
    if (c < 0 || rand < 0 || rand >= listaFirmeQ->recordCount())
        return false;
    const platform::Field punct = listaFirmeQ->fieldAt(rand, c);
    // Null comes from the left join when the firm has no work point, and ids of 0 or less count
    // the same. BitBtn1Click applies this test too, so a bold row is one whose work point gets
    // saved.
    return !punct.isNull() && punct.asInteger() > 0;
}

// Writes the selected firm, work point and account to the invoice after a confirmation. The window
// closes only on success; a refusal or a database error leaves it open with the invoice number and
// search intact.
void TschFirmaFM::BitBtn1Click()
{
    if (!listaFirmeQ->isActive() || listaFirmeQ->isEmpty())
        return;
    const QString denFirma = listaFirmeQ->field(QStringLiteral("denfirma")).asString();
    const int raspuns = platform::ui::ask({QStringLiteral("Mesaj"),
                                           QStringLiteral("Schimbati firma pentru factura ") + nrFactura
                                               + QStringLiteral(". \nAti ales firma ") + denFirma
                                               + QStringLiteral(".\r\nCorect ?"),
                                           platform::ui::Icon::Warning, platform::ui::Yes | platform::ui::No,
                                           platform::ui::Yes});
    if (raspuns != platform::ui::Yes)
        return;

    // What the change writes, read once before the transaction.
    const int idFirma = listaFirmeQ->field(QStringLiteral("idfirma")).asInteger();
    const platform::Field punct = listaFirmeQ->field(QStringLiteral("idfirmapunctlucru"));
    // An id of 7 is passed on as 7; a missing one becomes an empty QVariant, so that the work
    // point of the previous firm is not kept on the invoice.
    const QVariant idPunct = !punct.isNull() && punct.asInteger() > 0 ? QVariant(punct.asInteger()) : QVariant();
    // False when the firm has no open account. The save then still removes the old account link
    // but writes no new one.
    const bool cuCont = conturiBancaQ->isActive() && !conturiBancaQ->isEmpty();
    const QVariant nrCont = cuCont ? conturiBancaQ->field(QStringLiteral("nrcont")).value() : QVariant();
    const QVariant idCont = cuCont ? conturiBancaQ->field(QStringLiteral("idcontbanca")).value() : QVariant();

    platform::Database &db = principalFM()->facturareDB;
    // The starting value also covers a DbError raised before the first statement runs.
    Pas pas = Pas::Factura;
    using Parametri = QList<QPair<QString, QVariant>>;
    const QPair<QString, QVariant> factura{QStringLiteral("pidfactura"), idFactura};
    const QPair<QString, QVariant> firma{QStringLiteral("pidfirma"), idFirma};
    const QPair<QString, QVariant> punctLucru{QStringLiteral("pidfirmapunctlucru"), idPunct};
    auto executa = [&](Pas p, const QString &sql, const Parametri &parametri) {
        // Recorded before the statement runs, so that after an exception pas still names the one
        // that failed. The handler relies on this, as the exception itself does not tell the steps
        // apart.
        pas = p;
        platform::Query q(db);
        q.setSql(sql);
        for (const auto &v : parametri)
            q.setParam(v.first, v.second);
        q.exec();
    };
    try {
        platform::runTransaction(db, [&] {
            executa(Pas::Factura, QStringLiteral("update factura set idfirma=:pidfirma, idfirmapunctlucru = "
                                                 ":pidfirmapunctlucru where idfactura=:pidfactura"),
                    {factura, firma, punctLucru});
            // The documents reached through doc_factura get the same firm and work point as the
            // invoice, so the two do not disagree.
            executa(Pas::Documente, QStringLiteral("update doc set idfirma=:pidfirma, idfirmapunctlucru = "
                                                   ":pidfirmapunctlucru where iddoc in ( select iddoc from "
                                                   "doc_factura where idfactura=:pidfactura)"),
                    {factura, firma, punctLucru});
            // Payments receive the firm only; no work point is written for them.
            executa(Pas::Plati, QStringLiteral("update plati set idfirma=:pidfirma where idplata in ( select idplata "
                                               "from factura_plati where idfactura=:pidfactura)"),
                    {factura, firma});
            // Deleting first clears the account chosen for the previous firm and leaves at most
            // one link per invoice after the insert.
            executa(Pas::StergeCont, QStringLiteral("delete from fact_contbanca where idfactura = :pidfactura"), {factura});
            if (cuCont)
                executa(Pas::ScrieCont, QStringLiteral("INSERT INTO fact_contbanca (nrcont, idcontbanca, idfactura) "
                                                       "VALUES ( :pnrcont, :pidcontbanca, :pidfactura)"),
                        {factura, {QStringLiteral("pnrcont"), nrCont}, {QStringLiteral("pidcontbanca"), idCont}});
        });
    } catch (const platform::DbError &e) {
        // The numbers (1) to (3) in the otherwise equal texts tell which update failed.
        switch (pas) {
        case Pas::Factura:
            platform::ui::message(QStringLiteral("Eroare la modificarea firmei.(1)\r\n") + e.message(), QString());
            break;
        case Pas::Documente:
            platform::ui::message(QStringLiteral("Eroare la modificarea firmei.(2)\r\n") + e.message(), QString());
            break;
        case Pas::Plati:
            platform::ui::message(QStringLiteral("Eroare la modificarea firmei.(3)\r\n") + e.message(), QString());
            break;
        case Pas::StergeCont:
            platform::ui::error(QStringLiteral("Eroare la stergerea contului bancar precedent.\r\n") + e.message());
            break;
        case Pas::ScrieCont:
            platform::ui::error(QStringLiteral("Eroare la salvarea noului cont bancar.\r\n") + e.message());
            break;
        }
        return;
    }
    // Reached only when the transaction ended without a DbError.
    listaFirmeQ->close();
    conturiBancaQ->close();
    close();
}

void TschFirmaFM::BitBtn2Click()
{
    close();
}
