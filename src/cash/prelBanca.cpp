/*
 * Runs a window that searches, adds and deletes rows of the banca table, with one query, bancaQ,
 * feeding the grid. The constructor wires the controls to short handlers; showing the window,
 * typing, adding and deleting all go through afiseazaBBClick, which rebuilds the list from the
 * search box. Adding and deleting use statements of their own inside a transaction and reload
 * afterwards. The delete and exit handlers act on the current row of bancaQ, so code that reloads
 * the list has to place the cursor again.
 */
#include "cash/prelBanca.h"

#include "admin/ajutorFerestre.h"
#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TprelBancaFM::TprelBancaFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("prelBancaFM"));
    setWindowTitle(QStringLiteral("Preluare banci"));
    resize(460, 480);

    bancaQ = new platform::Query(principalFM()->facturareDB, this);
    Edit1 = new QLineEdit(this);
    afiseazaBB = new QPushButton(QStringLiteral("Afiseaza"), this);
    // The button stays hidden because the list refreshes on each key released in Edit1; its click
    // handler is the shared reload routine.
    afiseazaBB->setVisible(false);
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(bancaQ);
    DBGrid1->setToolTip(QStringLiteral("Click dreapta - afiseaza meniu pentru stergerea unei Banci."));
    denBancaEB = new QLineEdit(this);
    denBancaEB->setMaxLength(40);
    adaugaBancaBB = new QPushButton(QStringLiteral("Adauga"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);

    PopupMenu1 = new QMenu(this);
    StergeBanca1 = PopupMenu1->addAction(QStringLiteral("Sterge Banca"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });

    auto *cautare = new QHBoxLayout;
    cautare->addWidget(new QLabel(QStringLiteral("Cautare dupa denumirea bancii: "), this));
    cautare->addWidget(Edit1, 1);
    cautare->addWidget(new QLabel(QStringLiteral("( contine )"), this));
    cautare->addWidget(afiseazaBB);
    auto *adaugare = new QGridLayout;
    interfata::adaugaRand(adaugare, 0, QStringLiteral("Banca"), denBancaEB);
    adaugare->addWidget(adaugaBancaBB, 0, 2);
    adaugare->addWidget(new QLabel(QStringLiteral("Exemplu :  BCR Sector 2 Bucuresti"), this), 1, 1);
    auto *jos = new QHBoxLayout;
    jos->addStretch(1);
    jos->addWidget(iesireBB);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(cautare);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(adaugare);
    layout->addLayout(jos);

    // Both boxes turn typed letters into capitals, so names typed here are stored in capitals and
    // the exact comparison in adaugaBancaBBClick meets them in the same form.
    for (QLineEdit *caseta : {Edit1, denBancaEB}) {
        onKeyPress(caseta, [](QChar &tasta) { tasta = tasta.toUpper(); });
        interfata::laIntrare(caseta, [this, caseta] {
            // m_casetaColorata remembers the box highlighted last, so that entering another one
            // can hand over the old and the new box together.
            utilityFM()->coloreazaPerecheCampuri(m_casetaColorata, caseta);
            m_casetaColorata = caseta;
        });
        onExit(caseta, [this, caseta] {
            utilityFM()->coloreazaPerecheCampuri(caseta, nullptr);
            // The pointer is reset only if it still names this box; otherwise leaving one box
            // could wipe the record of another that was entered in the meantime.
            if (m_casetaColorata == caseta)
                m_casetaColorata = nullptr;
        });
    }
    interfata::laTastaEliberata(Edit1, [this] { Edit1KeyUp(); });
    interfata::laDubluClick(Edit1, [this] { Edit1DblClick(); });
    interfata::laDubluClick(denBancaEB, [this] { denBancaEBDblClick(); });
    // Enter moves on to the add button without pressing it, so a second key press is needed to
    // insert the bank. Returning false leaves other keys to their normal handling.
    onKeyDown(denBancaEB, [this](int tasta, Qt::KeyboardModifiers) {
        if (tasta != Qt::Key_Return && tasta != Qt::Key_Enter)
            return false;
        adaugaBancaBB->setFocus();
        return true;
    });
    interfata::laIntrare(DBGrid1, [this] { utilityFM()->afiseazaMeniuContextual(PopupMenu1, DBGrid1); });

    connect(afiseazaBB, &QPushButton::clicked, this, [this] { afiseazaBBClick(); });
    connect(adaugaBancaBB, &QPushButton::clicked, this, [this] { adaugaBancaBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });
    connect(StergeBanca1, &QAction::triggered, this, [this] { StergeBanca1Click(); });
}

TprelBancaFM::~TprelBancaFM() = default;

TprelBancaFM *prelBancaFM()
{
    return platform::ui::instance<TprelBancaFM>();
}

void TprelBancaFM::FormShow()
{
    afiseazaBBClick();
}

// Reloads the list from the search text. The pattern is put in capitals and its spaces become
// wildcards, so "bcr sector" turns into "%BCR%SECTOR%" and finds "BCR - SECTOR 2". An empty box
// gives "%%", which matches every row; coalesce keeps banks without a name among them, since LIKE
// on NULL would drop them.
void TprelBancaFM::afiseazaBBClick()
{
    bancaQ->close();
    bancaQ->setSql(QStringLiteral("SELECT * FROM banca WHERE UPPER(coalesce(denbanca, '')) LIKE :pdenbanca "
                                  "ORDER BY denbanca"));
    bancaQ->setParam(QStringLiteral("pdenbanca"),
                     (QStringLiteral("%") + Edit1->text() + QStringLiteral("%")).toUpper().replace(QLatin1Char(' '),
                                                                                                  QLatin1Char('%')));
    bancaQ->open();
    DBGrid1->setColumns({QStringLiteral("denbanca")}, {QStringLiteral("Banca")}, {320});
}

void TprelBancaFM::Edit1KeyUp()
{
    afiseazaBBClick();
}

void TprelBancaFM::Edit1DblClick()
{
    Edit1->clear();
    afiseazaBBClick();
}

void TprelBancaFM::denBancaEBDblClick()
{
    denBancaEB->clear();
}

// Inserts the typed name unless it is blank or a bank with exactly that name exists. On a database
// error the text stays in the box, so the user can try again without retyping it.
void TprelBancaFM::adaugaBancaBBClick()
{
    const QString denumire = denBancaEB->text();
    if (denumire.trimmed().isEmpty())
        return;
    platform::Database &bd = principalFM()->facturareDB;
    platform::Query exista(bd);
    exista.setSql(QStringLiteral("select * from banca where denbanca=:pdenbanca"));
    exista.setParam(QStringLiteral("pdenbanca"), denumire);
    exista.open();
    if (!exista.isEmpty()) {
        interfata::mesaj(QStringLiteral("Aceasta banca deja exista"), QStringLiteral("Atentie"));
        return;
    }
    // Declared outside the try block because the id is needed after the reload, to move the cursor
    // to the new bank.
    int idBanca = 0;
    try {
        platform::Transaction tranzactie(bd);
        platform::Query q(bd);
        q.setSql(QStringLiteral("insert into banca( denbanca) values(  :pdenbanca)"));
        q.setParam(QStringLiteral("pdenbanca"), denumire);
        q.exec();
        tranzactie.commit();
        idBanca = principalFM()->valoareCurentaSecventa(QStringLiteral("banca_idbanca_seq"));
    } catch (const platform::DbError &) {
        interfata::mesaj(QStringLiteral("Adaugare nerealizata"), QStringLiteral("Atentie"));
        return;
    }
    denBancaEB->clear();
    afiseazaBBClick();
    // The new row can be found only if it passes the current search filter, as the reload above
    // still applies the text in Edit1.
    bancaQ->locate(QStringLiteral("idbanca"), idBanca);
}

// Deletes the current bank after two checks and a confirmation. Accounts in emicontbanca block the
// deletion with a plain message; accounts in contbanca block it with a list of the firms
// concerned. The id is read once at the start and used by the checks and the delete alike.
void TprelBancaFM::StergeBanca1Click()
{
    if (!bancaQ->isActive() || bancaQ->isEmpty()) {
        interfata::mesaj(QStringLiteral("Nu aveti nici o banca selectata"), QStringLiteral("Atentie"));
        return;
    }
    const int idBanca = bancaQ->field(QStringLiteral("idbanca")).asInteger();
    platform::Database &bd = principalFM()->facturareDB;
    platform::Query q(bd);
    q.setSql(QStringLiteral("SELECT count(*) AS nr FROM emicontbanca WHERE idbanca=:pidbanca"));
    q.setParam(QStringLiteral("pidbanca"), idBanca);
    q.open();
    if (q.field(QStringLiteral("nr")).asInteger() > 0) {
        interfata::mesaj(QStringLiteral("Banca are conturi asociate la firma dumneavoastra.\r\nStergeti intai conturile bancare ale firmei dumneavoastra si apoi reveniti pentru stergerea bancii!"),
                         QString());
        return;
    }
    q.close();
    q.setSql(QStringLiteral("select cb.idfirma, (select denfirma from firma f where f.idfirma=cb.idfirma) AS denfirma from contbanca cb where cb.idbanca=:pidbanca"));
    q.open();
    if (!q.isEmpty()) {
        QString text = QStringLiteral("Exista in baza de date firme care au conturi la aceasta banca.\n");
        for (q.first(); !q.eof(); q.next())
            text += QStringLiteral("  ") + q.field(QStringLiteral("denfirma")).asString() + QStringLiteral("\n");
        interfata::mesaj(text, QString());
        return;
    }
    if (!interfata::intreabaDaNu(QStringLiteral("Vreti sa stergeti ") + bancaQ->field(QStringLiteral("denbanca")).asString(),
                                 QStringLiteral("Atentie"), platform::ui::Icon::Question))
        return;
    try {
        platform::Transaction tranzactie(bd);
        platform::Query sterge(bd);
        sterge.setSql(QStringLiteral("delete from banca where idbanca=:pidbanca"));
        sterge.setParam(QStringLiteral("pidbanca"), idBanca);
        sterge.exec();
        tranzactie.commit();
    } catch (const platform::DbError &) {
        interfata::mesaj(QStringLiteral("Stergere nerealizata. "), QStringLiteral("Atentie"));
        return;
    }
    // The position is taken before the reload, which loses the current row. The bank after the
    // deleted one moves up into that position; when the position falls outside the shorter list,
    // the cursor stays where opening the query put it.
    const int pozitie = bancaQ->recNo();
    afiseazaBBClick();
    if (pozitie < bancaQ->recordCount())
        bancaQ->setRecNo(pozitie);
}

// Publishes the current row's id before closing. With an empty list the earlier value of
// idBancaAleasa remains.
void TprelBancaFM::iesireBBClick()
{
    if (bancaQ->isActive() && !bancaQ->isEmpty())
        idBancaAleasa = bancaQ->field(QStringLiteral("idbanca")).asInteger();
    close();
}
