/*
 * Collects and stores the data a company needs at first start: the administrator, the issuing
 * company, its bank accounts and the first document series. The caller runs pregateste before
 * showing the form; "S A L V E A Z A" then goes through verificaDatele, a check that the role name
 * is free, and salveaza, which writes everything in one transaction. The outcome is left in salvat
 * and utilizatorAdministrator. The connected user's name, kept by pregateste, decides whether a
 * new database role is created, and salvat also tells FormCloseQuery whether closing would lose
 * data.
 */
#include "app/dateAdm.h"

#include "app/principal.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/keyfilters.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageAuthenticationCode>
#include <QPasswordDigestor>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// The focus moves after the message is dismissed, so the user lands on the field to correct. A
// null field shows the message only.
void atentionare(const QString &text, QWidget *camp, const QString &titlu = QStringLiteral("Atentionare"))
{
    platform::ui::message(text, titlu, platform::ui::Icon::Warning);
    if (camp)
        camp->setFocus();
}

// Start number of a series: an integer of at least 1, or 0 after telling the user.
int numarPornire(QLineEdit *camp)
{
    // toInt fails for an empty field, for other text and for numbers too large for int, so all of
    // these get the first message. Zero and negative numbers convert well and are caught by the
    // second test. That leaves 0 free to mean failure.
    bool ok = false;
    const int numar = camp->text().trimmed().toInt(&ok);
    if (!ok) {
        atentionare(QStringLiteral("Numar pornire incorect!"), camp, QStringLiteral("Numar incorect"));
        return 0;
    }
    if (numar < 1) {
        atentionare(QStringLiteral("Numarul trebuie sa fie mai mare decat zero!"), camp, QStringLiteral("Numar incorect"));
        return 0;
    }
    return numar;
}

// Runs a statement that returns no rows, binding each map entry to the placeholder of the same
// name; the keys carry no colon. Errors come out as DbError and are left to the caller, which
// salveaza relies on to stop before its commit.
void executa(platform::Database &db, const QString &sql, const QVariantMap &parametri = {})
{
    platform::Query q(db);
    q.setSql(sql);
    for (auto it = parametri.begin(); it != parametri.end(); ++it)
        q.setParam(it.key(), it.value());
    q.exec();
}

// Returns the first column of the first row as text, or an empty string when there is no row.
// Callers therefore compare counts and truth values with "0" and "1" as text.
QString valoare(platform::Database &db, const QString &sql, const QVariantMap &parametri = {})
{
    platform::Query q(db);
    q.setSql(sql);
    for (auto it = parametri.begin(); it != parametri.end(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    return q.isEmpty() ? QString() : q.field(0).asString();
}

} // namespace

// Computes the SCRAM verifier on the client, so that the password itself is not part of the CREATE
// ROLE statement. The password and a random salt give a salted key; from it come a client key,
// which is stored only as a hash, and a server key.
QString verificatorParolaScram(const QString &parola)
{
    // The password is normalised as the PostgreSQL client normalises it
    // before the exchange (compatibility composition, every space a blank).
    QString normalizata = parola.normalized(QString::NormalizationForm_KC);
    for (QChar &c : normalizata) {
        if (c.isSpace())
            c = QLatin1Char(' ');
    }
    // The count is also written into the verifier, because a login has to repeat the derivation
    // with the same number of rounds.
    const int iteratii = 4096;
    // A fresh salt for each call makes equal passwords give different verifiers. fillRange counts
    // 32-bit words, so 16 bytes are 4 words; another length must stay a multiple of 4 or its last
    // bytes would remain zero.
    QByteArray sare(16, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(sare.data()), sare.size() / 4);
    // 32 bytes is the output length of SHA-256, which the SCRAM variant named below requires for
    // the salted key.
    const QByteArray cheieSarata = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, normalizata.toUtf8(),
                                                                      sare, iteratii, 32);
    const QByteArray cheieClient =
        QMessageAuthenticationCode::hash(QByteArrayLiteral("Client Key"), cheieSarata, QCryptographicHash::Sha256);
    // The hash is enough to check a client's proof, while the client key cannot be computed back
    // from it.
    const QByteArray cheieStocata = QCryptographicHash::hash(cheieClient, QCryptographicHash::Sha256);
    const QByteArray cheieServer =
        QMessageAuthenticationCode::hash(QByteArrayLiteral("Server Key"), cheieSarata, QCryptographicHash::Sha256);
    // The result has the form SCRAM-SHA-256$4096:salt$stored key:server key, which PostgreSQL
    // recognises as a ready verifier and stores unchanged. Base64 contains neither "$" nor ":", so
    // the separators stay unambiguous.
    return QStringLiteral("SCRAM-SHA-256$%1:%2$%3:%4")
        .arg(iteratii)
        .arg(QString::fromLatin1(sare.toBase64()), QString::fromLatin1(cheieStocata.toBase64()),
             QString::fromLatin1(cheieServer.toBase64()));
}

TdateAdmFM::TdateAdmFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("dateAdmFM"));
    setWindowTitle(QStringLiteral("Configurare firma - prima pornire"));
    auto *layout = new QVBoxLayout(this);

    auto *admin = new QGroupBox(QStringLiteral("Administratorul aplicatiei"), this);
    auto *adminLayout = new QFormLayout(admin);
    utilizatorEB = new QLineEdit(admin);
    parolaEB = new QLineEdit(admin);
    parolaEB->setEchoMode(QLineEdit::Password);
    confirmareParolaEB = new QLineEdit(admin);
    confirmareParolaEB->setEchoMode(QLineEdit::Password);
    adminLayout->addRow(QStringLiteral("Utilizator"), utilizatorEB);
    adminLayout->addRow(QStringLiteral("Parola"), parolaEB);
    adminLayout->addRow(QStringLiteral("Confirmare parola"), confirmareParolaEB);
    layout->addWidget(admin);

    auto *firma = new QGroupBox(QStringLiteral("Firma emitenta"), this);
    auto *firmaLayout = new QFormLayout(firma);
    denumireEB = new QLineEdit(firma);
    adresaEB = new QLineEdit(firma);
    judetLCB = new platform::ui::LookupCombo(firma);
    punctLucruEB = new QLineEdit(firma);
    codFiscalEB = new QLineEdit(firma);
    nrRegComEB = new QLineEdit(firma);
    capitalSocialEB = new QLineEdit(firma);
    platitorTvaCB = new QCheckBox(QStringLiteral("Firma platitoare de TVA"), firma);
    platitorTvaCB->setChecked(true);
    firmaLayout->addRow(QStringLiteral("Denumire"), denumireEB);
    firmaLayout->addRow(QStringLiteral("Adresa"), adresaEB);
    firmaLayout->addRow(QStringLiteral("Judet"), judetLCB);
    firmaLayout->addRow(QStringLiteral("Punct de lucru"), punctLucruEB);
    firmaLayout->addRow(QStringLiteral("Cod fiscal"), codFiscalEB);
    firmaLayout->addRow(QStringLiteral("Nr. Reg. Com."), nrRegComEB);
    firmaLayout->addRow(QStringLiteral("Capital social"), capitalSocialEB);
    firmaLayout->addRow(platitorTvaCB);
    layout->addWidget(firma);

    auto *conturi = new QGroupBox(QStringLiteral("Conturi bancare"), this);
    auto *conturiLayout = new QGridLayout(conturi);
    bancaLCB = new platform::ui::LookupCombo(conturi);
    codibanEB = new QLineEdit(conturi);
    adaugaContBB = new QPushButton(QStringLiteral("A d a u g a"), conturi);
    stergeContBB = new QPushButton(QStringLiteral("Sterge"), conturi);
    bancaNouaBB = new QPushButton(QStringLiteral("Banca noua"), conturi);
    conturiLV = new platform::ui::ListView(conturi);
    // The third column is hidden and carries the bank's id beside each account. adaugaContBBClick
    // fills the columns in this order and salveaza reads them by index, so a change of order must
    // be made in all three places.
    conturiLV->setColumns({QStringLiteral("Banca"), QStringLiteral("Cod IBAN"), QStringLiteral("idbanca")},
                          {160, 260, 0});
    conturiLV->setColumnHidden(2, true);
    conturiLayout->addWidget(new QLabel(QStringLiteral("Banca"), conturi), 0, 0);
    conturiLayout->addWidget(bancaLCB, 0, 1);
    conturiLayout->addWidget(bancaNouaBB, 0, 2);
    conturiLayout->addWidget(new QLabel(QStringLiteral("Cod IBAN"), conturi), 1, 0);
    conturiLayout->addWidget(codibanEB, 1, 1);
    conturiLayout->addWidget(adaugaContBB, 1, 2);
    conturiLayout->addWidget(conturiLV, 2, 0, 1, 2);
    conturiLayout->addWidget(stergeContBB, 2, 2, Qt::AlignTop);
    layout->addWidget(conturi);

    auto *serii = new QGroupBox(QStringLiteral("Primele serii de documente"), this);
    auto *seriiLayout = new QGridLayout(serii);
    serieFacturaEB = new QLineEdit(serii);
    nrFacturaEB = new QLineEdit(serii);
    serieAvizEB = new QLineEdit(serii);
    nrAvizEB = new QLineEdit(serii);
    seriiLayout->addWidget(new QLabel(QStringLiteral("Facturi: seria"), serii), 0, 0);
    seriiLayout->addWidget(serieFacturaEB, 0, 1);
    seriiLayout->addWidget(new QLabel(QStringLiteral("primul numar"), serii), 0, 2);
    seriiLayout->addWidget(nrFacturaEB, 0, 3);
    seriiLayout->addWidget(new QLabel(QStringLiteral("Avize: seria"), serii), 1, 0);
    seriiLayout->addWidget(serieAvizEB, 1, 1);
    seriiLayout->addWidget(new QLabel(QStringLiteral("primul numar"), serii), 1, 2);
    seriiLayout->addWidget(nrAvizEB, 1, 3);
    // The filter works on single key presses; the whole number is checked again by numarPornire
    // when saving.
    onKeyPress(nrFacturaEB, [](QChar &k) { platform::ui::filterIntegerKey(k); });
    onKeyPress(nrAvizEB, [](QChar &k) { platform::ui::filterIntegerKey(k); });
    layout->addWidget(serii);

    auto *butoane = new QHBoxLayout;
    salveazaBB = new QPushButton(QStringLiteral("S A L V E A Z A"), this);
    renuntaBB = new QPushButton(QStringLiteral("R E N U N T A"), this);
    butoane->addStretch(1);
    butoane->addWidget(salveazaBB);
    butoane->addWidget(renuntaBB);
    layout->addLayout(butoane);

    // The queries only get their text here and are opened in pregateste, so building the form does
    // not read these tables. The form is passed as their parent.
    judetQ = new platform::Query(principalFM()->facturareDB, this);
    judetQ->setSql(QStringLiteral("SELECT codjudet, denjudet FROM judet ORDER BY denjudet"));
    bancaQ = new platform::Query(principalFM()->facturareDB, this);
    bancaQ->setSql(QStringLiteral("select * from banca order by denbanca"));

    connect(adaugaContBB, &QPushButton::clicked, this, [this] { adaugaContBBClick(); });
    connect(stergeContBB, &QPushButton::clicked, this, [this] { stergeContBBClick(); });
    connect(bancaNouaBB, &QPushButton::clicked, this, [this] { bancaNouaBBClick(); });
    connect(salveazaBB, &QPushButton::clicked, this, [this] { salveazaBBClick(); });
    connect(renuntaBB, &QPushButton::clicked, this, [this] { renuntaBBClick(); });
}

TdateAdmFM::~TdateAdmFM() = default;

TdateAdmFM *dateAdmFM()
{
    return platform::ui::instance<TdateAdmFM>();
}

// Brings the form back to its starting state and must run before each showing, as values from an
// earlier one would otherwise remain. The name given here is later compared with the typed one to
// tell an existing user from a new administrator.
void TdateAdmFM::pregateste(const QString &utilizatorConectat)
{
    m_utilizatorConectat = utilizatorConectat;
    salvat = false;
    utilizatorAdministrator.clear();
    // Leaving this suggestion unchanged makes the connected user the administrator; then no
    // password is asked for and no role is created.
    utilizatorEB->setText(utilizatorConectat);
    for (QLineEdit *e : {parolaEB, confirmareParolaEB, denumireEB, adresaEB, punctLucruEB, codFiscalEB, nrRegComEB,
                         capitalSocialEB, codibanEB, serieFacturaEB, nrFacturaEB, serieAvizEB, nrAvizEB})
        e->clear();
    platitorTvaCB->setChecked(true);
    conturiLV->clear();
    try {
        judetQ->open();
        judetLCB->setDataset(judetQ, QStringLiteral("codjudet"), QStringLiteral("denjudet"));
        // Nothing is preselected, so that the user has to choose a county; verificaDatele refuses
        // an empty key.
        judetLCB->setCurrentIndex(-1);
        bancaQ->open();
        bancaLCB->setDataset(bancaQ, QStringLiteral("idbanca"), QStringLiteral("denbanca"));
        bancaLCB->setCurrentIndex(-1);
    } catch (const platform::DbError &e) {
        platform::ui::error(QStringLiteral("Eroare la citirea datelor!\r\n") + e.message());
    }
    // The banks window wires the new-bank button once it exists.
    bancaNouaBB->setEnabled(static_cast<bool>(bancaNoua));
}

void TdateAdmFM::FormShow()
{
    denumireEB->setFocus();
}

void TdateAdmFM::adaugaContBBClick()
{
    const QString idBanca = bancaLCB->keyValue();
    // Trimming and upper case make the same account typed in small letters compare equal in the
    // duplicate search below. Spaces inside the code are kept.
    const QString iban = codibanEB->text().trimmed().toUpper();
    if (idBanca.isEmpty()) {
        atentionare(QStringLiteral("Selectati banca!"), bancaLCB);
        return;
    }
    if (iban.isEmpty()) {
        atentionare(QStringLiteral("Completati codul IBAN!"), codibanEB);
        return;
    }
    // Only the IBAN is compared, so the same code under another bank is refused as well.
    for (int i = 0; i < conturiLV->itemCount(); ++i) {
        if (conturiLV->text(i, 1) == iban) {
            atentionare(QStringLiteral("Contul ") + iban + QStringLiteral(" a fost deja adaugat!"), codibanEB);
            return;
        }
    }
    conturiLV->addItem(bancaLCB->listText(), {iban, idBanca});
    // The bank stays selected, which helps when several accounts belong to it.
    codibanEB->clear();
}

void TdateAdmFM::stergeContBBClick()
{
    const int rand = conturiLV->selectedRow();
    // A negative row means that nothing is selected, and the click then does nothing.
    if (rand >= 0)
        conturiLV->removeRow(rand);
}

void TdateAdmFM::bancaNouaBBClick()
{
    if (!bancaNoua)
        return;
    const int idBanca = bancaNoua();
    try {
        // The query is read again before the combo reloads from it; only then can the id of the
        // new bank be found and selected below.
        bancaQ->refresh();
        bancaLCB->reload();
    } catch (const platform::DbError &e) {
        platform::ui::error(QStringLiteral("Eroare la citirea bancilor!\r\n") + e.message());
        return;
    }
    // An id that is not positive leaves the selection alone.
    if (idBanca > 0)
        bancaLCB->setKeyValue(QString::number(idBanca));
}

// Checks the fields in the order of the form and stops at the first problem, after a message and
// with the focus on that field. It only looks at what was typed; whether the role name is free is
// asked of the database in salveazaBBClick.
bool TdateAdmFM::verificaDatele()
{
    const QString utilizator = utilizatorEB->text().trimmed();
    if (utilizator.isEmpty()) {
        atentionare(QStringLiteral("Completati numele utilizatorului administrator!"), utilizatorEB);
        return false;
    }
    // The password matters only for a role that is about to be created. The names are compared
    // with regard to case, so "Admin" typed by the connected user "admin" counts as a new
    // administrator.
    if (utilizator != m_utilizatorConectat) {
        if (parolaEB->text().isEmpty()) {
            atentionare(QStringLiteral("Completati parola administratorului!"), parolaEB);
            return false;
        }
        if (parolaEB->text() != confirmareParolaEB->text()) {
            atentionare(QStringLiteral("Parola si confirmarea parolei nu coincid!"), confirmareParolaEB);
            return false;
        }
    }
    if (denumireEB->text().trimmed().isEmpty()) {
        atentionare(QStringLiteral("Completati denumirea firmei!"), denumireEB);
        return false;
    }
    if (adresaEB->text().trimmed().isEmpty()) {
        atentionare(QStringLiteral("Completati adresa firmei!"), adresaEB);
        return false;
    }
    if (judetLCB->keyValue().isEmpty()) {
        atentionare(QStringLiteral("Selectati judetul!"), judetLCB);
        return false;
    }
    if (serieFacturaEB->text().trimmed().isEmpty()) {
        atentionare(QStringLiteral("Nu ati completat seria facturilor!"), serieFacturaEB);
        return false;
    }
    // numarPornire has already shown the message and moved the focus.
    if (numarPornire(nrFacturaEB) == 0)
        return false;
    if (serieAvizEB->text().trimmed().isEmpty()) {
        atentionare(QStringLiteral("Nu ati completat seria avizelor!"), serieAvizEB);
        return false;
    }
    if (numarPornire(nrAvizEB) == 0)
        return false;
    return true;
}

void TdateAdmFM::salveazaBBClick()
{
    if (!verificaDatele())
        return;
    platform::Database &db = principalFM()->facturareDB;
    const QString utilizator = utilizatorEB->text().trimmed();
    try {
        // The existing role is looked for before salveaza starts, so the user gets a clear message
        // and keeps the typed data. For the connected user the test is skipped, since that role is
        // expected to exist.
        if (utilizator != m_utilizatorConectat
            && valoare(db, QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = :puser"),
                       {{QStringLiteral("puser"), utilizator}})
                   != QLatin1String("0")) {
            atentionare(QStringLiteral("Utilizatorul ") + utilizator
                            + QStringLiteral(" exista deja! Alegeti alt nume pentru administrator."),
                        utilizatorEB);
            return;
        }
        salveaza();
    } catch (const platform::DbError &e) {
        platform::ui::error(QStringLiteral("Eroare la salvarea datelor firmei!\r\n") + e.message());
        return;
    }
    // Reached only after the commit. salvat has to be true before setModalResult, because
    // FormCloseQuery would otherwise ask whether to drop data that is already stored.
    parolaEB->clear();
    confirmareParolaEB->clear();
    salvat = true;
    utilizatorAdministrator = utilizator;
    setModalResult(QDialog::Accepted);
}

// Writes the role, the rights, the company, the series and the accounts in one transaction.
// PostgreSQL treats CREATE ROLE and GRANT as part of it too, so an error on a later row does not
// leave a new administrator without a company. It expects input accepted by verificaDatele.
void TdateAdmFM::salveaza()
{
    platform::Database &db = principalFM()->facturareDB;
    const QString utilizator = utilizatorEB->text().trimmed();
    platform::Transaction t(db);

    // The administrator is a database role of the users' group. Names are
    // quoted by the server; the password travels only as its verifier.
    const QVariantMap rol{{QStringLiteral("puser"), utilizator}};
    if (utilizator != m_utilizatorConectat) {
        executa(db, valoare(db, QStringLiteral("SELECT format('CREATE ROLE %I LOGIN CREATEROLE PASSWORD %L', "
                                               "CAST(:puser AS text), CAST(:pverificator AS text))"),
                            {{QStringLiteral("puser"), utilizator},
                             {QStringLiteral("pverificator"), verificatorParolaScram(parolaEB->text())}}));
        // The admin option lets the new administrator pass membership of the group on to other
        // users.
        executa(db, valoare(db, QStringLiteral("SELECT format('GRANT merivalto_users TO %I WITH ADMIN OPTION', "
                                               "CAST(:puser AS text))"),
                            rol));
    } else if (valoare(db, QStringLiteral("SELECT pg_has_role(CAST(:puser AS text), 'merivalto_users', 'MEMBER')"), rol)
               != QLatin1String("1")) {
        // Reached only when the connected user stays administrator and is not yet in the group; an
        // existing membership is left as it is.
        executa(db, valoare(db, QStringLiteral("SELECT format('GRANT merivalto_users TO %I', CAST(:puser AS text))"), rol));
    }
    // Deleting first leaves the user with exactly one row, whatever rights were recorded before.
    executa(db, QStringLiteral("DELETE FROM dreptprog WHERE username = :puser"), rol);
    executa(db, QStringLiteral("INSERT INTO dreptprog (username, drept) VALUES (:puser, 0)"), rol);

    // The issuing company: name, address and county always, the other
    // columns only when filled in.
    QStringList coloane{QStringLiteral("denemitent"), QStringLiteral("adremitent"), QStringLiteral("codjudet")};
    QVariantMap emitent{{QStringLiteral("denemitent"), denumireEB->text().trimmed()},
                        {QStringLiteral("adremitent"), adresaEB->text().trimmed()},
                        {QStringLiteral("codjudet"), judetLCB->keyValue()}};
    const QList<QPair<QString, QLineEdit *>> optionale{{QStringLiteral("pctlucru"), punctLucruEB},
                                                       {QStringLiteral("codfiscal"), codFiscalEB},
                                                       {QStringLiteral("nrregcom"), nrRegComEB},
                                                       {QStringLiteral("capitalsocial"), capitalSocialEB}};
    // An empty optional field is left out of the statement altogether, so the column gets the
    // table's default instead of an empty text.
    for (const auto &o : optionale) {
        if (!o.second->text().trimmed().isEmpty()) {
            coloane << o.first;
            emitent.insert(o.first, o.second->text().trimmed());
        }
    }
    // Each placeholder is the column name with a colon, so the keys of emitent must equal the
    // names in coloane. With only the fiscal code filled in, the columns are denemitent,
    // adremitent, codjudet, codfiscal and the values :denemitent, :adremitent, :codjudet,
    // :codfiscal.
    QStringList parametri;
    for (const QString &c : coloane)
        parametri << QLatin1Char(':') + c;
    executa(db,
            QStringLiteral("INSERT INTO emitent (%1) VALUES (%2)")
                .arg(coloane.join(QLatin1String(", ")), parametri.join(QLatin1String(", "))),
            emitent);

    // The first series of invoices and delivery notes of the year: the last
    // number reached is one below the start number.
    const QString serie = QStringLiteral("insert into seriedoc( tipfactura, radacinaserie, nrstart, nrajuns, anul) "
                                         "values( :ptipdoc, :pserie, :pnrstart, :pnrajuns, "
                                         "CAST(EXTRACT(year FROM current_date) AS integer))");
    // The conversions need no check here, as verificaDatele accepted the same texts as numbers of
    // at least 1. A start at 101 stores 100 as the number reached, and a start at 1 stores 0.
    const int nrFactura = nrFacturaEB->text().trimmed().toInt();
    const int nrAviz = nrAvizEB->text().trimmed().toInt();
    executa(db, serie,
            {{QStringLiteral("ptipdoc"), QStringLiteral("FIN")},
             {QStringLiteral("pserie"), serieFacturaEB->text().trimmed().toUpper()},
             {QStringLiteral("pnrstart"), nrFactura},
             {QStringLiteral("pnrajuns"), nrFactura - 1}});
    executa(db, serie,
            {{QStringLiteral("ptipdoc"), QStringLiteral("AL")},
             {QStringLiteral("pserie"), serieAvizEB->text().trimmed().toUpper()},
             {QStringLiteral("pnrstart"), nrAviz},
             {QStringLiteral("pnrajuns"), nrAviz - 1}});

    // Only a cleared box writes the setting; a ticked one leaves the value already in the table.
    if (!platitorTvaCB->isChecked())
        executa(db, QStringLiteral("UPDATE setaridiverse SET valoarecurenta = 1 WHERE idsetaridiverse = 4"));

    // Bank accounts, active from today; the first one is printed on documents.
    for (int i = 0; i < conturiLV->itemCount(); ++i) {
        // Accounts are optional: with an empty list the loop inserts nothing. Column 2 is the
        // hidden bank id.
        executa(db,
                QStringLiteral("insert into emicontbanca(idbanca, nrcont, startdate, implicit) "
                               "values( :pidbanca, :pnrcont, current_date, :pimplicit)"),
                {{QStringLiteral("pidbanca"), conturiLV->text(i, 2).toInt()},
                 {QStringLiteral("pnrcont"), conturiLV->text(i, 1)},
                 {QStringLiteral("pimplicit"), i == 0 ? QStringLiteral("1") : QStringLiteral("0")}});
    }
    // Nothing above is permanent before this call; a DbError thrown earlier leaves the method
    // without reaching it.
    t.commit();
}

void TdateAdmFM::renuntaBBClick()
{
    // With salvat false, the close request below leads to the question in FormCloseQuery. If the
    // user decides to stay, the form is still visible and the typed passwords are kept.
    salvat = false;
    setModalResult(QDialog::Rejected);
    // Closed (the user agreed, or nothing was typed): no password stays behind.
    if (!isVisible()) {
        parolaEB->clear();
        confirmareParolaEB->clear();
    }
}

// Tells whether closing would lose typed data. The user name is left out because pregateste fills
// it in itself; the two combos and the VAT box do not count either.
bool TdateAdmFM::areDateIntroduse() const
{
    for (const QLineEdit *e : {parolaEB, confirmareParolaEB, denumireEB, adresaEB, punctLucruEB, codFiscalEB,
                               nrRegComEB, capitalSocialEB, codibanEB, serieFacturaEB, nrFacturaEB, serieAvizEB,
                               nrAvizEB}) {
        if (!e->text().trimmed().isEmpty())
            return true;
    }
    return conturiLV->itemCount() > 0;
}

void TdateAdmFM::FormCloseQuery(bool &canClose)
{
    // Escape, the title bar and R E N U N T A all come here: typed data is
    // not dropped without the user's word.
    if (salvat || !isVisible() || !areDateIntroduse())
        return;
    // The early return leaves canClose as it was passed in; only this answer changes it.
    canClose = platform::ui::questionYesNo(
        QStringLiteral("Datele firmei nu au fost salvate.\r\nRenuntati la configurare? Datele introduse se pierd."),
        QStringLiteral("Atentie"), false);
}

void TdateAdmFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    // Clearing here covers each way of closing, so the passwords do not stay in the fields of a
    // form that may be shown again.
    parolaEB->clear();
    confirmareParolaEB->clear();
}
