/*
 * Lists the rows of valuta whose dataf is null and lets the user add another by code and
 * description. One query feeds the grid; FormShow reopens it, and so does a successful insert. The
 * window also hands back a result: on closing, FormClose copies the code of the grid's current row
 * into codValutaSelectata and only then closes the query, so a caller reads that member after the
 * window has closed.
 */
#include "admin/monedaNoua.h"

#include "admin/ajutorFerestre.h"
#include "app/principal.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TmonedaNouaFM::TmonedaNouaFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("monedaNouaFM"));
    setWindowTitle(QStringLiteral("Adauga Moneda Noua"));
    resize(420, 420);

    valutaQ = new platform::Query(principalFM()->facturareDB, this);
    valutaQ->setSql(QStringLiteral("select * from valuta where dataf is null order by ordine"));
    codValutaEB = new QLineEdit(this);
    descrValutaEB = new QLineEdit(this);
    salveazaBB = new QPushButton(QStringLiteral("Salveaza"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(valutaQ);

    auto *grila = new QGridLayout;
    interfata::adaugaRand(grila, 0, QStringLiteral("Moneda"), codValutaEB);
    interfata::adaugaRand(grila, 1, QStringLiteral("Descriere Moneda"), descrValutaEB);
    auto *butoane = new QHBoxLayout;
    butoane->addWidget(salveazaBB);
    butoane->addStretch(1);
    butoane->addWidget(iesireBB);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grila);
    layout->addLayout(butoane);
    layout->addWidget(DBGrid1, 1);

    // Changes the character through the reference, so typing eur enters EUR.
    onKeyPress(codValutaEB, [](QChar &tasta) { tasta = tasta.toUpper(); });
    // Key_Return is the main Enter key and Key_Enter the one on the numeric pad; both move on to
    // the description, and from there to the save button.
    onKeyDown(codValutaEB, [this](int tasta, Qt::KeyboardModifiers) {
        if (tasta != Qt::Key_Return && tasta != Qt::Key_Enter)
            return false;
        descrValutaEB->setFocus();
        return true;
    });
    onKeyDown(descrValutaEB, [this](int tasta, Qt::KeyboardModifiers) {
        if (tasta != Qt::Key_Return && tasta != Qt::Key_Enter)
            return false;
        salveazaBB->setFocus();
        return true;
    });
    connect(salveazaBB, &QPushButton::clicked, this, [this] { salveazaBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });
}

TmonedaNouaFM::~TmonedaNouaFM() = default;

TmonedaNouaFM *monedaNouaFM()
{
    return platform::ui::instance<TmonedaNouaFM>();
}

void TmonedaNouaFM::FormShow()
{
    codValutaEB->clear();
    descrValutaEB->clear();
    valutaQ->close();
    valutaQ->open();
    DBGrid1->setColumns({QStringLiteral("codvaluta"), QStringLiteral("descrvaluta")},
                        {QStringLiteral("Moneda"), QStringLiteral("Descriere Moneda")}, {70, 240});
}

void TmonedaNouaFM::salveazaBBClick()
{
    // A box holding only spaces counts as empty.
    if (codValutaEB->text().trimmed().isEmpty() || descrValutaEB->text().trimmed().isEmpty()) {
        interfata::mesaj(QStringLiteral("Completati ambele campuri"), QStringLiteral("Mesaj atentionare"));
        return;
    }
    platform::Database &bd = principalFM()->facturareDB;
    try {
        platform::Transaction tranzactie(bd);
        platform::Query q(bd);
        // The grid sorts by ordine, so 99 places a new currency after those with a lower number,
        // for example after one with 3.
        q.setSql(QStringLiteral("insert into valuta(codvaluta, descrvaluta,ordine) values(:pcod, :pdescr, 99)"));
        q.setParam(QStringLiteral("pcod"), codValutaEB->text());
        q.setParam(QStringLiteral("pdescr"), descrValutaEB->text());
        q.exec();
        tranzactie.commit();
    } catch (const platform::DbError &) {
        // A code already there (or too long) is refused by the database; the list shows what exists.
        return;
    }
    // Reached only after the commit; a refused insert returns earlier and leaves the rows and the
    // typed text as they were.
    valutaQ->close();
    valutaQ->open();
}

void TmonedaNouaFM::iesireBBClick()
{
    close();
}

void TmonedaNouaFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    // The field has to be read while the query is still open. With no current row,
    // codValutaSelectata keeps its earlier value.
    if (valutaQ->isActive() && !valutaQ->isEmpty())
        codValutaSelectata = valutaQ->field(QStringLiteral("codvaluta")).asString();
    valutaQ->close();
}
