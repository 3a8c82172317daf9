/*
 * Lets the user pick one of a partner's open bank accounts, or add a new one, and leaves the
 * choice in the window's fields. The caller sets idFirma before showing the window, since both the
 * title label and the account list are loaded from it on show. Adding goes through a panel that is
 * normally hidden: choose or create a bank, type the IBAN, save, and the list is reloaded. The
 * result is read from the list's current row when the window closes, whichever way it is closed.
 */
#include "invoicing/alegeContbancar.h"

#include "admin/ajutorFerestre.h"
#include "app/principal.h"
#include "cash/prelBanca.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TalegeContbancarFM::TalegeContbancarFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("alegeContbancarFM"));
    setWindowTitle(QStringLiteral("Alege cont bancar pentru firma"));
    resize(560, 380);
    platform::Database &db = principalFM()->facturareDB;
    conturiBancaQ = new platform::Query(db, this);
    // The left join keeps an account in the list even when its bank row is not found; accounts
    // with inchis filled in are left out.
    conturiBancaQ->setSql(QStringLiteral("SELECT c.nrcont, b.denbanca, c.idbanca, c.idcontbanca FROM contbanca c "
                                         "LEFT JOIN banca b ON b.idbanca = c.idbanca WHERE c.idfirma = :pidfirma "
                                         "AND c.inchis IS NULL ORDER BY b.denbanca"));
    bancaQ = new platform::Query(db, this);
    bancaQ->setSql(QStringLiteral("SELECT * FROM banca ORDER BY denbanca"));

    firmaLL = new QLabel(this);
    DBGrid2 = new platform::ui::DbGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setDataset(conturiBancaQ);
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    adaugContBB = new QPushButton(QStringLiteral("Adauga Cod IBAN"), this);
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    GroupBox2 = new QGroupBox(this);
    bancaLCB = new platform::ui::LookupCombo(GroupBox2);
    bancaLCB->setDataset(bancaQ, QStringLiteral("idbanca"), QStringLiteral("denbanca"));
    bancaNouaBB = new QPushButton(QStringLiteral("Banca noua"), GroupBox2);
    contEB = new QLineEdit(GroupBox2);
    BitBtn6 = new QPushButton(QStringLiteral("Salvez Cod IBAN"), GroupBox2);
    GroupBox2->setVisible(false);

    auto *g = new QGridLayout(GroupBox2);
    g->addWidget(new QLabel(QStringLiteral("Banca :"), GroupBox2), 0, 0);
    g->addWidget(bancaLCB, 0, 1);
    g->addWidget(bancaNouaBB, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Cod IBAN :"), GroupBox2), 1, 0);
    g->addWidget(contEB, 1, 1);
    g->addWidget(BitBtn6, 1, 2);
    auto *butoane = new QHBoxLayout;
    butoane->addWidget(adaugContBB);
    butoane->addStretch(1);
    butoane->addWidget(BitBtn1);
    auto *l = new QVBoxLayout(this);
    l->addWidget(firmaLL);
    l->addWidget(DBGrid2, 1);
    l->addWidget(GroupBox2);
    l->addLayout(butoane);

    onKeyPress(contEB, [](QChar &tasta) { tasta = tasta.toUpper(); });
    // Pasted text does not arrive as single key presses, so it is raised to upper case here.
    // setText does not emit textEdited, so the handler does not call itself, but it does move the
    // cursor to the end, hence the saved position.
    connect(contEB, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (t != t.toUpper()) {
            const int cursor = contEB->cursorPosition();
            contEB->setText(t.toUpper());
            contEB->setCursorPosition(cursor);
        }
    });
    connect(adaugContBB, &QPushButton::clicked, this, [this] { adaugContBBClick(); });
    connect(bancaNouaBB, &QPushButton::clicked, this, [this] { bancaNouaBBClick(); });
    connect(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { close(); });
}

TalegeContbancarFM::~TalegeContbancarFM() = default;

TalegeContbancarFM *alegeContbancarFM()
{
    return platform::ui::instance<TalegeContbancarFM>();
}

// Runs the list again for the current idFirma; used on show and after an account has been added.
// The query is closed before its parameter changes so that opening it fetches fresh rows.
void TalegeContbancarFM::deschideConturi()
{
    conturiBancaQ->close();
    conturiBancaQ->setParam(QStringLiteral("pidfirma"), idFirma);
    conturiBancaQ->open();
}

void TalegeContbancarFM::FormShow()
{
    // Cleared so that an earlier choice is not read as the present one while the window is open.
    idBanca = 0;
    nrCont.clear();
    idContBanca = 0;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT denfirma FROM firma WHERE idfirma = :pidfirma"));
    q.setParam(QStringLiteral("pidfirma"), idFirma);
    q.open();
    firmaLL->setText(q.isEmpty() ? QString() : q.field(QStringLiteral("denfirma")).asString());
    deschideConturi();
}

void TalegeContbancarFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    // With no current row, as for a partner without open accounts, the texts come back empty and
    // the ids 0, so a caller can tell by idContBanca that nothing was chosen.
    const bool rand = conturiBancaQ->isActive() && !conturiBancaQ->isEmpty() && !conturiBancaQ->eof();
    nrCont = rand ? conturiBancaQ->field(QStringLiteral("nrcont")).asString() : QString();
    idBanca = rand ? conturiBancaQ->field(QStringLiteral("idbanca")).asInteger() : 0;
    denBanca = rand ? conturiBancaQ->field(QStringLiteral("denbanca")).asString() : QString();
    idContBanca = rand ? conturiBancaQ->field(QStringLiteral("idcontbanca")).asInteger() : 0;
}

void TalegeContbancarFM::adaugContBBClick()
{
    // The same button shows and hides the panel. Banks are fetched again only when it opens, and
    // the combo is reloaded after the query because it takes its entries from there.
    if (GroupBox2->isVisible()) {
        GroupBox2->setVisible(false);
        return;
    }
    GroupBox2->setVisible(true);
    bancaQ->close();
    bancaQ->open();
    bancaLCB->reload();
}

void TalegeContbancarFM::bancaNouaBBClick()
{
    // The bank window is modal, so the lines below run after it has closed. The list has to be
    // reloaded before the key is set, or a bank just added would not be among the entries to
    // select.
    platform::ui::showModal(prelBancaFM());
    bancaQ->close();
    bancaQ->open();
    bancaLCB->reload();
    bancaLCB->setKeyValue(QString::number(prelBancaFM()->idBancaAleasa));
}

void TalegeContbancarFM::BitBtn6Click()
{
    if (bancaLCB->currentText().trimmed().isEmpty()) {
        platform::ui::warning(QStringLiteral("Alegeti banca!"), QStringLiteral("Atentie"));
        bancaLCB->setFocus();
        return;
    }
    if (contEB->text().trimmed().isEmpty()) {
        platform::ui::warning(QStringLiteral("Completati codul IBAN!"), QStringLiteral("Atentie"));
        contEB->setFocus();
        return;
    }
    // The key is taken while the combo's query is still open, as bancaQ is closed two lines below.
    const QString banca = bancaLCB->keyValue();
    GroupBox2->setVisible(false);
    bancaQ->close();
    platform::Database &db = principalFM()->facturareDB;
    try {
        platform::Transaction t(db);
        // The check and the insert share one transaction, and commit is reached only if neither
        // has thrown.
        platform::Query q(db);
        // The table does not refuse a repeated number: an open account of
        // the partner with the same number counts as refused.
        q.setSql(QStringLiteral("SELECT 1 FROM contbanca WHERE idfirma = :pidfirma AND inchis IS NULL AND "
                                "UPPER(TRIM(nrcont)) = UPPER(TRIM(:pnrcont))"));
        // Case and outer spaces are ignored: " ro12 " matches "RO12", but a space inside the
        // number makes it different. The bank is not compared, so the same number at another bank
        // is refused too, while a closed account or one of another partner does not block it.
        q.setParam(QStringLiteral("pidfirma"), idFirma);
        q.setParam(QStringLiteral("pnrcont"), contEB->text().toUpper());
        q.open();
        // Thrown as a database error so that a duplicate found here ends in the same warning as an
        // insert the database refuses. The list is then left as it was.
        if (!q.isEmpty())
            throw platform::DbError(QStringLiteral("contul exista"));
        q.close();
        q.setSql(QStringLiteral("INSERT INTO contbanca (idbanca, nrcont, idfirma) VALUES (:pidbanca, :pnrcont, "
                                ":pidfirma)"));
        q.setParam(QStringLiteral("pidbanca"), banca.toInt());
        q.setParam(QStringLiteral("pnrcont"), contEB->text().toUpper());
        q.setParam(QStringLiteral("pidfirma"), idFirma);
        q.exec();
        t.commit();
    } catch (const platform::DbError &) {
        platform::ui::warning(QStringLiteral("Exista deja preluat contul bancar!"), QStringLiteral("Atentie"));
        return;
    }
    // Reached only after the commit, so the list shows the new account among the others.
    deschideConturi();
}
