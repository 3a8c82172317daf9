/*
 * Replaces the rows of chosen PostgreSQL tables in one database with the rows of the same tables
 * in another, and gives an administrator the form to run it. The form connects transferDB to a
 * second source, lists the company's tables with check boxes and passes the ticked names to
 * transferaTabele, with the direction deciding which database is read. For each table the
 * catalogues of both sides give the shared columns; the values then travel as text and are cast to
 * the destination's types. Connecting must come before transferring, and closing the form drops
 * the connection.
 */
#include "admin/transferTabele.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/sys/odbcini.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

namespace {

// Quotes a name as an SQL identifier and doubles the quotes inside it, so a"b becomes "a""b".
// Names cannot be bound as parameters, so the table and column names put into SQL text here pass
// through this function. Quoting also keeps their upper and lower case.
QString identificatorTransferTabele(const QString &nume)
{
    return QLatin1Char('"') + QString(nume).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// One column as the catalogue of its server describes it. For shared columns transferaTabele keeps
// the destination's description, because both the cast and the sequence belong to the side that is
// written.
struct Coloana
{
    QString nume;
    QString tip;        // the destination's type, as the server writes it
    QString secventa;   // the sequence that feeds it, if any
};

// The columns of a table of the public schema, in their order; empty when
// there is no such table.
QList<Coloana> coloaneTabela(platform::Database &bd, const QString &tabela)
{
    platform::Query q(bd);
    // attnum > 0 leaves out the system columns, attisdropped the removed ones and attgenerated the
    // computed ones, which accept no inserted value. pg_get_serial_sequence reads its first
    // argument as an identifier, hence quote_ident there, but takes the column name literally.
    q.setSql(QStringLiteral(
        "SELECT a.attname, format_type(a.atttypid, a.atttypmod) AS tip, "
        "pg_get_serial_sequence(quote_ident(n.nspname) || '.' || quote_ident(c.relname), a.attname) AS secventa "
        "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "JOIN pg_attribute a ON a.attrelid = c.oid "
        "WHERE n.nspname = 'public' AND c.relkind IN ('r', 'p') AND c.relname = :ptabela "
        "AND a.attnum > 0 AND NOT a.attisdropped AND a.attgenerated = '' ORDER BY a.attnum"));
    q.setParam(QStringLiteral("ptabela"), tabela);
    q.open();
    QList<Coloana> coloane;
    for (q.first(); !q.eof(); q.next())
        coloane.append({q.field(QStringLiteral("attname")).asString(), q.field(QStringLiteral("tip")).asString(),
                        q.field(QStringLiteral("secventa")).asString()});
    return coloane;
}

// A value read from one server as the text the other server reads back.
QVariant caText(const QVariant &valoare)
{
    // A null stays a null, of string type, and the cast at the destination turns it into a NULL of
    // the column's type. An empty text would instead be refused by a number or date column.
    if (valoare.isNull() || !valoare.isValid())
        return QVariant(QMetaType(QMetaType::QString));
    // The CAST in the INSERT parses this text, so dates are written year first, a form the server
    // reads the same way under any date style.
    switch (valoare.metaType().id()) {
    case QMetaType::QDate:
        return valoare.toDate().toString(Qt::ISODate);
    case QMetaType::QTime:
        return valoare.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    case QMetaType::QDateTime:
        return valoare.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    case QMetaType::QByteArray:
        // The hexadecimal form of bytea: the bytes 0A FF become \x0aff.
        return QString(QStringLiteral("\\x") + QString::fromLatin1(valoare.toByteArray().toHex()));
    case QMetaType::Bool:
        return valoare.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
    case QMetaType::Float:
        // Seventeen significant digits are enough for a double to be read back as the same value;
        // 0.1 travels as 0.10000000000000001.
        return QString::number(valoare.toDouble(), 'g', 17);
    default:
        return valoare.toString();
    }
}

} // namespace

QStringList tabeleBazaDate(platform::Database &bd)
{
    platform::Query q(bd);
    // Only ordinary ('r') and partitioned ('p') tables are listed; views and sequences have other
    // kinds.
    q.setSql(QStringLiteral("SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                            "WHERE n.nspname = 'public' AND c.relkind IN ('r', 'p') ORDER BY c.relname"));
    q.open();
    QStringList tabele;
    for (q.first(); !q.eof(); q.next())
        tabele << q.field(QStringLiteral("relname")).asString();
    return tabele;
}

int transferaTabele(platform::Database &sursa, platform::Database &destinatie, const QStringList &tabele)
{
    int randuri = 0;
    // One transaction spans all the tables, and commit is reached only after the last of them. An
    // exception on the way leaves the function before it.
    platform::Transaction t(destinatie);
    for (const QString &tabela : tabele) {
        const QList<Coloana> coloaneSursa = coloaneTabela(sursa, tabela);
        const QList<Coloana> coloaneDestinatie = coloaneTabela(destinatie, tabela);
        // An empty column list means that the table is missing on that side. The test comes before
        // this table's DELETE.
        if (coloaneSursa.isEmpty() || coloaneDestinatie.isEmpty())
            throw platform::DbError(QStringLiteral("Tabela ") + tabela
                                    + QStringLiteral(" nu exista in ambele baze de date."));
        // The columns both tables have, by name; the names come from the catalogues.
        QList<Coloana> comune;
        // The outer loop runs over the destination, so comune has its order and its types. With
        // source columns (id, nume, vechi) and destination columns (nume, id, nou) the result is
        // nume, id: vechi is not copied, and nou is left out of the INSERT and takes its default.
        for (const Coloana &d : coloaneDestinatie) {
            for (const Coloana &s : coloaneSursa) {
                if (s.nume == d.nume) {
                    comune.append(d);
                    break;
                }
            }
        }
        QStringList nume;
        QStringList valori;
        for (int i = 0; i < comune.size(); ++i) {
            nume << identificatorTransferTabele(comune.at(i).nume);
            // The index i ties the lists together: column i of the SELECT feeds placeholder :pi. A
            // second column of type numeric(10,2) gives CAST(:p1 AS numeric(10,2)).
            valori << QStringLiteral("CAST(:p%1 AS %2)").arg(i).arg(comune.at(i).tip);
        }
        const QString numeTabela = identificatorTransferTabele(tabela);

        platform::Query citire(sursa);
        citire.setSql(QStringLiteral("SELECT ") + nume.join(QLatin1String(", ")) + QStringLiteral(" FROM ")
                      + numeTabela);
        // A source table that cannot be read fails here, before the destination's rows are
        // deleted.
        citire.open();

        platform::Query scriere(destinatie);
        // The DELETE has no condition, so an empty source table leaves an empty destination table.
        scriere.setSql(QStringLiteral("DELETE FROM ") + numeTabela);
        scriere.exec();
        scriere.setSql(QStringLiteral("INSERT INTO ") + numeTabela + QStringLiteral(" (")
                       + nume.join(QLatin1String(", ")) + QStringLiteral(") VALUES (")
                       + valori.join(QLatin1String(", ")) + QLatin1Char(')'));
        for (int r = 0; r < citire.recordCount(); ++r) {
            // Column c of the result is column c of comune, because the SELECT was built from that
            // list. The INSERT text stays the same for all rows and only its parameters change.
            for (int c = 0; c < comune.size(); ++c)
                scriere.setParam(QStringLiteral("p%1").arg(c), caText(citire.valueAt(r, c)));
            scriere.exec();
            ++randuri;
        }

        // New rows of the destination get keys after those copied.
        for (const Coloana &c : comune) {
            if (c.secventa.isEmpty())
                continue;
            platform::Query secventa(destinatie);
            // With false as the last argument the next key drawn is exactly the value set: a
            // greatest key of 41 sets 42, and the next new row gets 42. For an empty table max is
            // NULL, so coalesce gives 0 and the sequence starts at 1.
            secventa.setSql(QStringLiteral("SELECT setval(CAST(:psecventa AS regclass), coalesce((SELECT max(")
                            + identificatorTransferTabele(c.nume) + QStringLiteral(") FROM ") + numeTabela
                            + QStringLiteral("), 0) + 1, false)"));
            secventa.setParam(QStringLiteral("psecventa"), c.secventa);
            secventa.open();
        }
    }
    t.commit();
    return randuri;
}

TtransferTabeleFM::TtransferTabeleFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("transferTabeleFM"));
    setWindowTitle(QStringLiteral("Transfer tabele intre baze de date"));
    resize(620, 600);
    auto *layout = new QVBoxLayout(this);

    auto *conexiune = new QFormLayout;
    sursaDateCB = new QComboBox(this);
    utilizatorEB = new QLineEdit(this);
    parolaEB = new QLineEdit(this);
    parolaEB->setEchoMode(QLineEdit::Password);
    conecteazaBB = new QPushButton(QStringLiteral("Conecteaza"), this);
    directieCB = new QComboBox(this);
    // The order of these two items matters, since transferaBBClick decides the direction by index
    // 0.
    directieCB->addItems({QStringLiteral("Din baza de date a firmei in sursa de date aleasa"),
                          QStringLiteral("Din sursa de date aleasa in baza de date a firmei")});
    conexiune->addRow(QStringLiteral("A doua sursa de date"), sursaDateCB);
    conexiune->addRow(QStringLiteral("Utilizator"), utilizatorEB);
    conexiune->addRow(QStringLiteral("Parola"), parolaEB);
    conexiune->addRow(QString(), conecteazaBB);
    conexiune->addRow(QStringLiteral("Sensul transferului"), directieCB);
    layout->addLayout(conexiune);

    tabeleLV = new platform::ui::ListView(this);
    tabeleLV->setObjectName(QStringLiteral("tabeleLV"));
    tabeleLV->setColumns({QStringLiteral("Tabela")}, {300});
    layout->addWidget(new QLabel(QStringLiteral("Tabelele transferate (randurile destinatiei se inlocuiesc):"), this));
    layout->addWidget(tabeleLV, 1);

    auto *butoane = new QHBoxLayout;
    transferaBB = new QPushButton(QStringLiteral("T R A N S F E R A"), this);
    inchideBB = new QPushButton(QStringLiteral("I N C H I D E"), this);
    butoane->addStretch(1);
    butoane->addWidget(transferaBB);
    butoane->addWidget(inchideBB);
    layout->addLayout(butoane);

    connect(conecteazaBB, &QPushButton::clicked, this, [this] { conecteazaBBClick(); });
    connect(transferaBB, &QPushButton::clicked, this, [this] { transferaBBClick(); });
    connect(inchideBB, &QPushButton::clicked, this, [this] { inchideBBClick(); });
}

TtransferTabeleFM::~TtransferTabeleFM() = default;

TtransferTabeleFM *transferTabeleFM()
{
    return platform::ui::instance<TtransferTabeleFM>();
}

// Checked on showing, on connecting and again on transferring, so a login that changed while the
// window was open is noticed. The right level is 0 and the user must also be connected; otherwise
// the form is hidden before the warning appears.
bool TtransferTabeleFM::verificaAdministrator()
{
    if (principalFM()->esteConectat && principalFM()->nivelDrept == 0)
        return true;
    if (isVisible())
        hide();
    platform::ui::warning(QStringLiteral("Numai utilizatorul cu drepturi de administrare poate transfera tabele!"));
    return false;
}

void TtransferTabeleFM::FormShow()
{
    if (!verificaAdministrator())
        return;
    const QString curenta = principalFM()->facturareDB.dataSource();
    sursaDateCB->clear();
    // The company's own source is left out, ignoring case, because the transfer needs two
    // different sides.
    for (const QString &sursa : platform::odbc::dataSources()) {
        if (sursa.compare(curenta, Qt::CaseInsensitive) != 0)
            sursaDateCB->addItem(sursa);
    }
    if (utilizatorEB->text().isEmpty())
        utilizatorEB->setText(principalFM()->numeUtilizator);
    incarcaTabele();
}

void TtransferTabeleFM::FormActivate()
{
    utilityFM()->inregistreazaFereastra(objectName(), QStringLiteral("Transfer tabele intre baze de date"),
                                        windowTitle(), 1, QStringLiteral("admin"));
    utilityFM()->verificaDreptFereastra(this);
}

// Clears the password and the connection, so the next use must connect again before a transfer.
void TtransferTabeleFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    parolaEB->clear();
    transferDB.close();
}

// The list comes from the company's database in both directions. A ticked table that the second
// source lacks makes transferaTabele raise an error.
void TtransferTabeleFM::incarcaTabele()
{
    tabeleLV->clear();
    try {
        // Setting a check state is what gives the item its check box.
        for (const QString &tabela : tabeleBazaDate(principalFM()->facturareDB))
            tabeleLV->addItem(tabela)->setCheckState(0, Qt::Unchecked);
    } catch (const platform::DbError &e) {
        platform::ui::error(QStringLiteral("Eroare la citirea tabelelor!\r\n") + e.message());
    }
}

void TtransferTabeleFM::conecteazaBBClick()
{
    if (!verificaAdministrator())
        return;
    if (sursaDateCB->currentText().isEmpty()) {
        platform::ui::warning(QStringLiteral("Alegeti a doua sursa de date!"));
        return;
    }
    // The former connection is closed first, so that after a failed attempt transferaBBClick does
    // not find the previous source still open.
    transferDB.close();
    transferDB.setParams(sursaDateCB->currentText(), utilizatorEB->text().trimmed(), parolaEB->text());
    parolaEB->clear();
    try {
        transferDB.open();
    } catch (const platform::DbError &e) {
        // After a failure transferDB keeps the source's name, with an empty user and password.
        transferDB.setParams(sursaDateCB->currentText(), QString(), QString());
        platform::ui::error(QStringLiteral("Conectarea la sursa de date a esuat!\r\n") + e.message());
        return;
    }
    platform::ui::message(QStringLiteral("Conectat la ") + sursaDateCB->currentText() + QLatin1Char('.'));
}

void TtransferTabeleFM::transferaBBClick()
{
    if (!verificaAdministrator())
        return;
    if (!transferDB.isOpen()) {
        platform::ui::warning(QStringLiteral("Conectati-va mai intai la a doua sursa de date!"));
        return;
    }
    QStringList tabele;
    for (int r = 0; r < tabeleLV->itemCount(); ++r) {
        if (tabeleLV->item(r)->checkState(0) == Qt::Checked)
            tabele << tabeleLV->text(r, 0);
    }
    if (tabele.isEmpty()) {
        platform::ui::warning(QStringLiteral("Bifati tabelele de transferat!"));
        return;
    }
    const bool spreSursa = directieCB->currentIndex() == 0;
    // The question names the side whose rows will be replaced, which depends on the direction.
    const QString destinatie = spreSursa ? transferDB.dataSource() : principalFM()->facturareDB.dataSource();
    if (!platform::ui::questionYesNo(QStringLiteral("ATENTIE!\r\nRandurile tabelelor bifate din ") + destinatie
                                     + QStringLiteral(" vor fi inlocuite.\r\n\r\nContinuati transferul?")))
        return;
    // Qt keeps override cursors on a stack, so each path restores once, and does it before its
    // dialog so that the dialog does not show the wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const int randuri = spreSursa ? transferaTabele(principalFM()->facturareDB, transferDB, tabele)
                                      : transferaTabele(transferDB, principalFM()->facturareDB, tabele);
        QApplication::restoreOverrideCursor();
        platform::ui::message(QStringLiteral("Transfer efectuat: ") + QString::number(randuri)
                              + QStringLiteral(" randuri."));
    } catch (const platform::DbError &e) {
        QApplication::restoreOverrideCursor();
        platform::ui::error(QStringLiteral("Transferul a esuat! Nu s-a modificat nimic.\r\n") + e.message());
    }
}

void TtransferTabeleFM::inchideBBClick()
{
    close();
}
