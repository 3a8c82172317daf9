/*
 * Keeps the OAuth client settings for the tax authority's services and manages the tokens obtained
 * with them. The upper fields are saved as rows of anaf_config; the current row of that grid
 * decides which anaf_token rows are listed below, and incarcaTokene reloads them when the row
 * changes or the query is reopened. Generating a token stores a state row and opens an
 * authorisation address, while renewing and revoking are requests to a local connector. All three
 * therefore test the connector first and read the token list again at the end.
 */
#include "taxauthority/anafConfigANAF.h"

#include "admin/ajutorFerestre.h"
#include "app/calendar.h"
#include "app/principal.h"
#include "common/office/officeGridExport.h"
#include "common/office/officeLookups.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/sys/secret.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "taxauthority/conectorLocal.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRandomGenerator>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// These texts are the combo's entries, the keys completeazaValoriImplicite compares with, and the
// values saved in the serviciu column. A changed text would no longer match the rows already
// stored.
const QString kEFactura = QStringLiteral("E-Factura");
const QString kETransport = QStringLiteral("E-Transport");

// The trimming matters to secretImplicit, which looks for its marker at the very start of the
// value.
QString setareAnaf(int id)
{
    return utilityFM()->citesteSetareAlta(id).trimmed();
}

// A default secret of the installation, kept protected like the clients' own.
QString secretImplicit(int id)
{
    const QString stocat = setareAnaf(id);
    // Only values starting with "v1:" are treated as encrypted; anything else is returned as it is
    // stored.
    if (!stocat.startsWith(QLatin1String("v1:")))
        return stocat;
    QString clar;
    // A value that cannot be decrypted gives an empty text. The secret field then stays empty and
    // valideazaConfigurare stops the save, instead of the encrypted form being stored as if it
    // were the secret.
    return platform::sys::decryptSecret(stocat, &clar) ? clar : QString();
}

// An empty field becomes a null of type date, so the column is stored as NULL. Other text must be
// a real day.month.year date: "31.2.2024" throws. The exception is meant for salveazaBBClick,
// which shows its text to the operator.
QVariant dataSauNull(const QString &text)
{
    if (text.trimmed().isEmpty())
        return QVariant(QMetaType(QMetaType::QDate));
    const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("d.M.yyyy"));
    if (!d.isValid())
        throw std::invalid_argument(QString(QStringLiteral("'") + text.trimmed() + QStringLiteral("' nu este o data valida")).toStdString());
    return d;
}

} // namespace

TanafConfigANAFFM::TanafConfigANAFFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("anafConfigANAFFM"));
    setWindowTitle(QStringLiteral("Configurari ANAF"));
    resize(1100, 720);
    // Kept in a function member so that the address can be sent somewhere other than the browser.
    // genereazaTokenBBClick checks that it is set before calling it.
    deschideAutorizare = [](const QString &adresa) { utilityFM()->deschideAdresaWeb(adresa); };
    m_cerere = new conector::Cerere(this);

    platform::Database &bd = principalFM()->facturareDB;
    anaf_configQ = new platform::Query(bd, this);
    anaf_configQ->setSql(QStringLiteral("select * from anaf_config order by denumire_aplicatie, id"));
    // No select is set here, because its text depends on the box for all tokens; incarcaTokene
    // builds it.
    anaf_tokenQ = new platform::Query(bd, this);

    // Top panel.
    auto *sus = new QGroupBox(this);
    serviciuCB = new QComboBox(sus);
    // A service name outside the list can be typed too. It has no default client values, and it is
    // saved exactly as written.
    serviciuCB->setEditable(true);
    serviciuCB->addItems({kEFactura, kETransport});
    denumireAplicatieEB = new QLineEdit(QStringLiteral("Merivalto"), sus);
    salveazaBB = new QPushButton(QStringLiteral("SALVEAZA configurari serviciu ANAF"), sus);
    salveazaBB->setToolTip(QStringLiteral("Documentele salvate nu mai pot fi modificate"));
    auto *gs = new QGridLayout(sus);
    interfata::adaugaRand(gs, 0, QStringLiteral("Serviciu"), serviciuCB);
    interfata::adaugaRand(gs, 1, QStringLiteral("Denumire aplicatie"), denumireAplicatieEB);
    gs->addWidget(salveazaBB, 0, 2, 2, 1);

    // Client panel, hidden at first.
    panelClientSecretANAF = new QGroupBox(this);
    panelClientSecretANAF->setObjectName(QStringLiteral("panelClientSecretANAF"));
    callbackUrlEB = new QLineEdit(panelClientSecretANAF);
    clientIdEB = new QLineEdit(panelClientSecretANAF);
    clientIdEB->setToolTip(QStringLiteral("Scrieti ID-ul generat de site-ul ANAF sau contactati suportul tehnic al aplicatiei"));
    clientSecretEB = new QLineEdit(panelClientSecretANAF);
    clientSecretEB->setEchoMode(QLineEdit::Password);
    clientSecretEB->setToolTip(QStringLiteral("Scrieti parola generata de site-ul ANAF sau contactati suportul tehnic al "
                                              "aplicatiei"));
    delaEB = new QLineEdit(panelClientSecretANAF);
    panalaEB = new QLineEdit(panelClientSecretANAF);
    closePanelClientSecretANAF = new QPushButton(QStringLiteral("X"), panelClientSecretANAF);
    closePanelClientSecretANAF->setToolTip(QStringLiteral("Nu afisa parametrii"));
    auto *gc = new QGridLayout(panelClientSecretANAF);
    interfata::adaugaRand(gc, 0, QStringLiteral("Callback URL"), callbackUrlEB);
    interfata::adaugaRand(gc, 1, QStringLiteral("Client ID"), clientIdEB);
    interfata::adaugaRand(gc, 2, QStringLiteral("Client Secret"), clientSecretEB);
    interfata::adaugaRand(gc, 3, QStringLiteral("Valabil De la data"), delaEB);
    interfata::adaugaRand(gc, 4, QStringLiteral("Pana la data"), panalaEB);
    gc->addWidget(closePanelClientSecretANAF, 0, 2);
    // Hidden fields still count: they are filled with the defaults, checked and saved. A double
    // click on the application name brings the panel up.
    panelClientSecretANAF->hide();

    // Lower panel.
    auto *jos = new QGroupBox(QStringLiteral("  Configurari definite ANAF"), this);
    toateTokeneleCB = new QCheckBox(QStringLiteral("Afiseaza toate tokene-le definite"), jos);
    DBGrid1 = new platform::ui::DbGrid(jos);
    DBGrid1->setDataset(anaf_configQ);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PopupMenu1 = new QMenu(this);
    Stergeconfigurareaselectata1 = PopupMenu1->addAction(QStringLiteral("Sterge configurarea selectata"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scrolling view the signal gives the point in the coordinates of its viewport, so the
    // viewport has to do the mapping for the menu to open under the pointer.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    mesajLL = new QLabel(jos);
    refreshTokenBB = new QPushButton(QStringLiteral("Prelungeste valabilitate TOKEN (REFRESH)"), jos);
    refreshTokenBB->setToolTip(QStringLiteral("Tokenul va putea fi utilizat in continuare ca si cum ar fi generat unul nou."));
    revokeTokenBB = new QPushButton(QStringLiteral("Blocheaza TOKEN Selectat (REVOKE)"), jos);
    revokeTokenBB->setToolTip(QStringLiteral("Nu se vor mai putea face trimitere/interogari ANAF. trebuie generat un nou token."));
    genereazaTokenBB = new QPushButton(QStringLiteral("Genereaza TOKEN"), jos);
    genereazaTokenBB->setToolTip(QStringLiteral("Genereaza TOKEN pentru linia selectata"));
    panelStatusServer = new conector::PanouStatus(jos);
    anaf_tokenDBGrid = new platform::ui::DbGrid(jos);
    anaf_tokenDBGrid->setDataset(anaf_tokenQ);
    anaf_tokenDBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    anaf_tokenDBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The delegate is asked about rows other than the current one, so it reads the expiry by row
    // number and does not move the selection.
    anaf_tokenDBGrid->setItemDelegate(new interfata::StilRanduri(
        [this](int rand, QFont &font, QColor &culoare) {
            const QDateTime expira = anaf_tokenQ->fieldAt(rand, anaf_tokenQ->fieldIndex(QStringLiteral("expiration_date")))
                                         .asDateTime();
            // The limit is today's midnight, not the present moment. A token that expired
            // yesterday at 18:00 is drawn red and italic, while one that expires today at 08:00
            // keeps the normal look for the whole day. A missing expiry date is left unmarked.
            if (expira.isValid() && expira < QDateTime(QDate::currentDate(), QTime(0, 0))) {
                culoare = Qt::red;
                font.setItalic(true);
            }
        },
        anaf_tokenDBGrid));
    BitBtn4 = new QPushButton(QStringLiteral("Excel"), jos);
    BitBtn4->setToolTip(QStringLiteral("Exporta lista in fisier EXCEL"));
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);

    auto *butoane = new QVBoxLayout;
    butoane->addWidget(genereazaTokenBB);
    butoane->addWidget(refreshTokenBB);
    butoane->addWidget(revokeTokenBB);
    butoane->addWidget(panelStatusServer);
    butoane->addStretch(1);
    auto *gj = new QGridLayout(jos);
    gj->addWidget(toateTokeneleCB, 0, 0);
    gj->addWidget(DBGrid1, 1, 0);
    gj->addLayout(butoane, 1, 1, 3, 1);
    gj->addWidget(mesajLL, 2, 0);
    gj->addWidget(anaf_tokenDBGrid, 3, 0);
    gj->addWidget(BitBtn4, 4, 0, Qt::AlignLeft);
    gj->setRowStretch(1, 1);
    gj->setRowStretch(3, 2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sus);
    layout->addWidget(panelClientSecretANAF);
    layout->addWidget(jos, 1);
    auto *subsol = new QHBoxLayout;
    subsol->addStretch(1);
    subsol->addWidget(iesireBB);
    layout->addLayout(subsol);

    // This signal also fires for each typed letter. While the text reads "E-Factur" the client
    // fields are empty, and the last "a" fills them with the defaults, replacing anything entered
    // there by hand.
    connect(serviciuCB, &QComboBox::currentTextChanged, this, [this] { serviciuCBChange(); });
    connect(salveazaBB, &QPushButton::clicked, this, [this] { salveazaBBClick(); });
    connect(Stergeconfigurareaselectata1, &QAction::triggered, this, [this] { Stergeconfigurareaselectata1Click(); });
    connect(DBGrid1, &platform::ui::DbGrid::currentRowChanged, this, [this] { anaf_configDSDataChange(); });
    // A refresh can leave the grid on the same row number with another record under it, for
    // example after a deletion. Listening to the query as well keeps the token list in step with
    // that record.
    connect(anaf_configQ, &platform::Query::reopened, this, [this] { anaf_configDSDataChange(); });
    connect(toateTokeneleCB, &QCheckBox::clicked, this, [this] { toateTokeneleCBClick(); });
    connect(genereazaTokenBB, &QPushButton::clicked, this, [this] { genereazaTokenBBClick(); });
    connect(refreshTokenBB, &QPushButton::clicked, this, [this] { refreshTokenBBClick(); });
    connect(revokeTokenBB, &QPushButton::clicked, this, [this] { revokeTokenBBClick(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
    connect(closePanelClientSecretANAF, &QPushButton::clicked, this, [this] { closePanelClientSecretANAFClick(); });
    connect(panelStatusServer->butonPornire, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(panelStatusServer->butonOprire, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(panelStatusServer->verificaStatusBB, &QPushButton::clicked, this, [this] { verificaStatusBBClick(); });
    interfata::laDubluClick(denumireAplicatieEB, [this] { denumireAplicatieEBDblClick(); });
    interfata::laClick(delaEB, [this] { delaEBClick(); });
    interfata::laClick(panalaEB, [this] { panalaEBClick(); });
    // The typed character is replaced by a null one and the calendar opens instead, so typing
    // cannot put text in the field that dataSauNull would reject. The second date field works in
    // the same way.
    onKeyPress(delaEB, [this](QChar &tasta) {
        tasta = QChar();
        delaEBClick();
    });
    onKeyPress(panalaEB, [this](QChar &tasta) {
        tasta = QChar();
        panalaEBClick();
    });
}

// The queries, widgets and request object were created with the form or one of its panels as
// parent, so nothing is left to delete here.
TanafConfigANAFFM::~TanafConfigANAFFM() = default;

TanafConfigANAFFM *anafConfigANAFFM()
{
    return platform::ui::instance<TanafConfigANAFFM>();
}

// The flag tested by the token actions and the status panel are changed together here. Setting
// conectorPornit directly would let the panel show something else.
void TanafConfigANAFFM::seteazaConector(bool pornit)
{
    conectorPornit = pornit;
    panelStatusServer->arata(pornit);
}

void TanafConfigANAFFM::FormShow()
{
    seteazaConector(conector::estePornit(false));
    // The defaults are put back each time the window is shown, so unsaved edits of the callback,
    // client ID and secret are lost. The validity dates and the application name are not touched.
    completeazaValoriImplicite();
    anaf_configQ->close();
    anaf_configQ->open();
    DBGrid1->setColumns({QStringLiteral("denumire_aplicatie"), QStringLiteral("created_date"), QStringLiteral("data_start"),
                         QStringLiteral("data_end"), QStringLiteral("callback_url"), QStringLiteral("serviciu")},
                        {QStringLiteral("Denumire Aplicatie"), QStringLiteral("Data creare"), QStringLiteral("Data Start"),
                         QStringLiteral("Data_end"), QStringLiteral("CallbackURL"), QStringLiteral("Serviciu")},
                        {160, 130, 90, 90, 240, 90});
    anaf_configDSDataChange();
}

void TanafConfigANAFFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    // Only the configuration list is closed; the token query is left to the next incarcaTokene.
    anaf_configQ->close();
}

// The callback, ID and secret form one set per service, with settings 137 and 138 for the first
// and 139 and 140 for the second. The callback points to this same computer, so the browser's
// redirect after the login arrives at a local listener. An OAuth server accepts only a callback
// registered for that client, so the address cannot be changed here alone.
void TanafConfigANAFFM::completeazaValoriImplicite()
{
    const QString s = serviciuCB->currentText();
    if (s == kEFactura) {
        callbackUrlEB->setText(QStringLiteral("https://127.0.0.1:8443/factura"));
        clientIdEB->setText(setareAnaf(137));
        clientSecretEB->setText(secretImplicit(138));
    } else if (s == kETransport) {
        callbackUrlEB->setText(QStringLiteral("https://127.0.0.1:8443/etransport"));
        clientIdEB->setText(setareAnaf(139));
        clientSecretEB->setText(secretImplicit(140));
    } else {
        // For an unknown service the fields are emptied, so that the previous service's client
        // values are not saved under the new name.
        callbackUrlEB->clear();
        clientIdEB->clear();
        clientSecretEB->clear();
    }
}

void TanafConfigANAFFM::serviciuCBChange()
{
    completeazaValoriImplicite();
}

// Checks the boxes in the order of the table and stops at the first empty one, so the operator
// gets one message at a time. A text made only of spaces counts as empty. The dates are not
// checked here; dataSauNull does that during the save.
bool TanafConfigANAFFM::valideazaConfigurare()
{
    const struct
    {
        QLineEdit *caseta;
        const char *mesaj;
    } campuri[] = {{callbackUrlEB, "Completati valoarea CallbackURL."},
                   {clientIdEB, "Completati valoarea Client ID."},
                   {clientSecretEB, "Completati valoarea Client Secret."},
                   {denumireAplicatieEB, "Completati valoarea Denumire Aplicatie."}};
    for (const auto &c : campuri) {
        if (!c.caseta->text().trimmed().isEmpty())
            continue;
        platform::ui::message(QString::fromLatin1(c.mesaj), QString(), platform::ui::Icon::Warning);
        // Three of the four boxes sit in a panel that may be hidden, and focus cannot go to a box
        // that is not shown. In that case the message alone says what is missing.
        if (c.caseta->isEnabled() && c.caseta->isVisible())
            c.caseta->setFocus();
        return false;
    }
    return true;
}

void TanafConfigANAFFM::salveazaBBClick()
{
    if (!valideazaConfigurare())
        return;
    platform::Database &bd = principalFM()->facturareDB;
    try {
        // Both dates are converted before the transaction begins, so an invalid one ends in the
        // handler below with no database work started.
        const QVariant deLa = dataSauNull(delaEB->text());
        const QVariant panaLa = dataSauNull(panalaEB->text());
        // The secret is stored encrypted with this user's key; the connector,
        // run by the same user, reads it back.
        QString secret;
        QString eroare;
        // A failed encryption is turned into an exception, so that no row is written without a
        // protected secret.
        if (!platform::sys::encryptSecret(clientSecretEB->text(), &secret, &eroare))
            throw std::runtime_error(eroare.toStdString());
        platform::Transaction tranzactie(bd);
        platform::Query q(bd);
        // Saving always adds a row and never changes an existing one. To correct a configuration,
        // the operator saves a new one and deletes the old one from the grid's menu.
        q.setSql(QStringLiteral("insert into anaf_config (denumire_aplicatie, callback_url, client_id, client_secret, "
                                "data_start, data_end, serviciu) values (:pdenumire, :pcallback, :pclient, :psecret, "
                                ":pstart, :pend, :pserviciu)"));
        q.setParam(QStringLiteral("pdenumire"), denumireAplicatieEB->text());
        q.setParam(QStringLiteral("pcallback"), callbackUrlEB->text());
        q.setParam(QStringLiteral("pclient"), clientIdEB->text());
        q.setParam(QStringLiteral("psecret"), secret);
        q.setParam(QStringLiteral("pstart"), deLa);
        q.setParam(QStringLiteral("pend"), panaLa);
        q.setParam(QStringLiteral("pserviciu"), serviciuCB->currentText());
        q.exec();
        // An exception from the insert skips this line, and the handlers return before the success
        // message.
        tranzactie.commit();
    } catch (const platform::DbError &e) {
        platform::ui::message(QStringLiteral("Adaugare nerealizata!\r\n") + e.message(), QStringLiteral("Atentie"),
                              platform::ui::Icon::Warning);
        return;
    } catch (const std::exception &e) {
        platform::ui::message(QStringLiteral("Adaugare nerealizata!\r\n") + QString::fromLocal8Bit(e.what()),
                              QStringLiteral("Atentie"), platform::ui::Icon::Warning);
        return;
    }
    // Refreshed only after the commit, so the list is read with the new row already stored. The
    // reopening of this query also leads to a reload of the tokens.
    office::reimprospateazaSetDate(anaf_configQ);
    platform::ui::message(QStringLiteral("Adaugare efectuata cu SUCCES!\r\n"), QStringLiteral("SUCCES"));
}

void TanafConfigANAFFM::Stergeconfigurareaselectata1Click()
{
    platform::Database &bd = principalFM()->facturareDB;
    try {
        platform::Transaction tranzactie(bd);
        if (anaf_configQ->isActive() && !anaf_configQ->isEmpty()) {
            platform::Query q(bd);
            // The statement removes the configuration only. Token rows are tied to it by client_id
            // rather than by this id, and no anaf_token row is named here.
            q.setSql(QStringLiteral("delete from anaf_config where id = :pid"));
            q.setParam(QStringLiteral("pid"), anaf_configQ->field(QStringLiteral("id")).asInteger());
            q.exec();
        }
        tranzactie.commit();
    } catch (const platform::DbError &e) {
        platform::ui::message(QStringLiteral("Stergere nerealizata!\r\n") + e.message(), QStringLiteral("Atentie"),
                              platform::ui::Icon::Warning);
        return;
    }
    office::reimprospateazaSetDate(anaf_configQ);
    platform::ui::message(QStringLiteral("Stergere efectuata cu SUCCES!\r\n"), QStringLiteral("SUCCES"));
}

// Reached from a change of row, from a reopened query and from FormShow, so it may run more than
// once for the same record. That does no harm, since incarcaTokene simply reads the list again.
void TanafConfigANAFFM::anaf_configDSDataChange()
{
    incarcaTokene();
}

void TanafConfigANAFFM::toateTokeneleCBClick()
{
    incarcaTokene();
}

void TanafConfigANAFFM::incarcaTokene()
{
    mesajLL->clear();
    // A configuration row is needed even when all tokens are requested, because the message at the
    // end names its service. Without one, the message stays empty and nothing is read.
    if (!anaf_configQ->isActive() || anaf_configQ->isEmpty())
        return;
    // The expiry is not stored but calculated: a token updated at 10:00 with expires_in 3600
    // expires at 11:00 and counts as "Expirat" after that. The row colouring and
    // refreshTokenBBClick read it under the alias expiration_date, so that name must stay. The
    // condition 1 = 1 lets the filter be appended with a plain AND.
    QString sql = QStringLiteral("SELECT case when (update_at +  interval'1 seconds' * expires_in < now() ) then 'Expirat' "
                                 "else 'Valid' END status   , anaf_token.*, update_at +  interval'1 seconds' * expires_in "
                                 "expiration_date FROM anaf_token WHERE 1 = 1 ");
    const bool toate = toateTokeneleCB->isChecked();
    if (!toate)
        sql += QStringLiteral(" AND client_id = :pclient_id ");
    sql += QStringLiteral(" ORDER BY aplicatia, update_at desc, created_on desc ");
    // The text changes only when the box is switched. Moving between configurations keeps the same
    // select and just gives it another client ID.
    if (anaf_tokenQ->sql() != sql) {
        anaf_tokenQ->close();
        anaf_tokenQ->setSql(sql);
    }
    // The unfiltered select has no pclient_id, so a value left over from the filtered one has to
    // be removed before the query is opened.
    anaf_tokenQ->clearParams();
    if (!toate)
        anaf_tokenQ->setParam(QStringLiteral("pclient_id"), anaf_configQ->field(QStringLiteral("client_id")).asString());
    office::reimprospateazaSetDate(anaf_tokenQ);
    // The three lists run in parallel, twelve entries each, and a new column needs an entry at the
    // same place in all of them. The access_token field is not among the columns, but it stays in
    // the query, where revokeTokenBBClick reads it.
    anaf_tokenDBGrid->setColumns({QStringLiteral("aplicatia"), QStringLiteral("serviciu"), QStringLiteral("status"),
                                  QStringLiteral("token_type"), QStringLiteral("created_on"), QStringLiteral("update_at"),
                                  QStringLiteral("expires_in"), QStringLiteral("expiration_date"), QStringLiteral("scope"),
                                  QStringLiteral("username"), QStringLiteral("ip"), QStringLiteral("callback_url")},
                                 {QStringLiteral("Denumire Aplicatie"), QStringLiteral("Serviciu"), QStringLiteral("Status"),
                                  QStringLiteral("Token Type"), QStringLiteral("Data generare"),
                                  QStringLiteral("Actualizat la"), QStringLiteral("Expira in (secunde)"),
                                  QStringLiteral("Data expirare"), QStringLiteral("Scope"), QStringLiteral("username"),
                                  QStringLiteral("ip"), QStringLiteral("Callback URL")},
                                 {110, 80, 60, 70, 130, 130, 1, 130, 80, 0, 0, 220});
    // Positions are counted from 0, so these are username and ip. A column inserted before them
    // shifts both numbers.
    for (const int c : {9, 10})
        anaf_tokenDBGrid->setColumnHidden(c, true);
    // Renewal goes by the service of the configuration row, not by the selected token, so the
    // message names the service the button will act on.
    mesajLL->setText(QStringLiteral("Se prelungeste valabilitatea pentru serviciul ")
                     + anaf_configQ->field(QStringLiteral("serviciu")).asString());
}

// Ten letters from the system's random source give 26 to the power of 10, about 141 million
// million, possible values, so a state cannot be guessed in practice. bounded(26) returns 0 to 25,
// exactly the positions in the alphabet. Plain letters can also go into the address without
// encoding.
QString TanafConfigANAFFM::genereazaStare()
{
    static const QString litere = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    QString stare;
    for (int i = 0; i < 10; ++i)
        stare += litere.at(static_cast<int>(QRandomGenerator::system()->bounded(26)));
    return stare;
}

void TanafConfigANAFFM::genereazaTokenBBClick()
{
    // The connector has to be running before the browser is sent off, because it is the one that
    // receives the authority's answer.
    seteazaConector(conector::estePornit(true));
    if (!conectorPornit)
        return;
    const bool areRand = anaf_configQ->isActive() && !anaf_configQ->isEmpty();
    const QString clientId = areRand ? anaf_configQ->field(QStringLiteral("client_id")).asString() : QString();
    const QString callback = areRand ? anaf_configQ->field(QStringLiteral("callback_url")).asString() : QString();
    const QString serviciu = areRand ? anaf_configQ->field(QStringLiteral("serviciu")).asString() : QString();
    const QString stare = genereazaStare();
    // The connector takes the tax authority's answer only for a state it
    // finds here.
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("INSERT INTO anaf_oauth_stare (stare, serviciu, client_id) VALUES (:pstare, :pserviciu, "
                            ":pclient)"));
    q.setParam(QStringLiteral("pstare"), stare);
    q.setParam(QStringLiteral("pserviciu"), serviciu);
    q.setParam(QStringLiteral("pclient"), clientId);
    // The state must be stored before the address is opened, or an answer could come back for a
    // state the connector does not know. If the insert throws, the browser is not opened.
    q.exec();
    // The client ID and callback are percent-encoded because characters such as ":" and "/" would
    // otherwise be read as part of the address itself; they become %3A and %2F. With
    // response_type=code the authority returns a short-lived code to be exchanged for a token, not
    // the token.
    const QString adresa = utilityFM()->citesteSetareAlta(131).trimmed()
                           + QStringLiteral("/anaf-oauth2/v1/authorize?client_id=")
                           + QString::fromLatin1(QUrl::toPercentEncoding(clientId))
                           + QStringLiteral("&response_type=code&redirect_uri=")
                           + QString::fromLatin1(QUrl::toPercentEncoding(callback)) + QStringLiteral("&state=") + stare;
    if (deschideAutorizare)
        deschideAutorizare(adresa);
    // Nothing here waits for the login in the browser, so this shows the tokens stored at this
    // moment. A new one appears at a later reload, such as a change of row or a click on the box
    // for all tokens.
    incarcaTokene();
}

void TanafConfigANAFFM::refreshTokenBBClick()
{
    seteazaConector(conector::estePornit(true));
    if (!conectorPornit)
        return;
    // Reads the expiry of the current token row at the moment of the call. It is used once before
    // the request and once after the reload, and gives an empty text when there is no row.
    auto expirare = [this] {
        return anaf_tokenQ->isActive() && !anaf_tokenQ->isEmpty()
                   ? anaf_tokenQ->field(QStringLiteral("expiration_date")).asString()
                   : QString();
    };
    const QString inainte = expirare();
    // The request carries the service of the selected configuration. Which token is selected in
    // the lower grid does not affect what is asked for.
    const QString serviciu = anaf_configQ->isActive() && !anaf_configQ->isEmpty()
                                 ? anaf_configQ->field(QStringLiteral("serviciu")).asString()
                                 : QString();
    // The connector answers once the new expiry is written: the list is read
    // again then (or after the wait ran out).
    m_cerere->trimiteSiAsteapta(QStringLiteral("/refreshTokenVoid?serviciu=")
                                    + QString::fromLatin1(QUrl::toPercentEncoding(serviciu)),
                                asteptareReinnoireMs, nullptr);
    // The reload has to come before the second reading; otherwise the old expiry would be compared
    // with itself and every renewal would be reported as failed.
    incarcaTokene();
    const QString dupa = expirare();
    // The connector's reply is not examined; success means that the expiry text has changed. If
    // the wait runs out with nothing new written, both texts are equal and the warning appears.
    if (dupa != inainte)
        platform::ui::message(QStringLiteral("Prelungirea duratei de utilizare a tokenului s-a facut cu SUCCES!\r\nTokenul "
                                             "expira la ")
                                  + dupa,
                              QStringLiteral("SUCCES"), platform::ui::Icon::Information);
    else
        platform::ui::message(QStringLiteral("Prelungirea duratei de utilizare a token-ului nu a reusit!\r\nVerificati "
                                             "conexiunea cu serverul ANAF sau contactati suportul tehnic al aplicatie "
                                             "Merivalto ."),
                              QStringLiteral("ERROR"), platform::ui::Icon::Warning);
}

void TanafConfigANAFFM::revokeTokenBBClick()
{
    // The question comes before the connector is tested, so an answer of No leaves everything
    // untouched. Yes is the default button.
    platform::ui::DialogRequest r;
    r.caption = QStringLiteral("Atentionare");
    r.text = QStringLiteral("Pentru a putea face trimiteri/interogari ANAF va trebui sa generati un nou token.\r\nDoriti "
                            "blocarea token-ului selectat ?");
    r.icon = platform::ui::Icon::Warning;
    r.buttons = platform::ui::Yes | platform::ui::No;
    r.defaultButton = platform::ui::Yes;
    if (platform::ui::ask(r) != platform::ui::Yes)
        return;
    seteazaConector(conector::estePornit(true));
    if (!conectorPornit)
        return;
    // The token travels as the list holds it (protected); the connector
    // finds it by that text, so the token itself is in no address.
    const QString token = anaf_tokenQ->isActive() && !anaf_tokenQ->isEmpty()
                              ? anaf_tokenQ->field(QStringLiteral("access_token")).asString()
                              : QString();
    // Unlike renewal, this acts on the token selected in the lower grid. The reply is not
    // examined, which is why the message that follows sends the operator to the Status column.
    m_cerere->trimiteSiAsteapta(QStringLiteral("/revokeTokenVoid?token=") + QString::fromLatin1(QUrl::toPercentEncoding(token)),
                                asteptareReinnoireMs, nullptr);
    platform::ui::message(QStringLiteral("Revocare token-ului o puteti verifica pe coloana Status dupa."),
                          QStringLiteral("INFO"), platform::ui::Icon::Information);
    incarcaTokene();
}

void TanafConfigANAFFM::BitBtn4Click()
{
    // The extra text marks an export made with the box for all tokens ticked; a list limited to
    // one client gets none.
    office::exportaGridInExcel(anaf_tokenDBGrid, QStringLiteral("Lista TOKENE"),
                               toateTokeneleCB->isChecked() ? QStringLiteral("Toate") : QString());
}

void TanafConfigANAFFM::denumireAplicatieEBDblClick()
{
    // isHidden tells whether the panel itself was hidden, independently of whether the window is
    // on screen, so each double click switches it.
    panelClientSecretANAF->setVisible(panelClientSecretANAF->isHidden());
}

void TanafConfigANAFFM::closePanelClientSecretANAFClick()
{
    // The button lies inside the panel and can be clicked only while that is shown, so the same
    // switch always hides it here.
    panelClientSecretANAF->setVisible(panelClientSecretANAF->isHidden());
}

// The calendar's date is taken once the modal window ends, without looking at how it was closed.
// The format written is the one dataSauNull reads back at the save.
void TanafConfigANAFFM::delaEBClick()
{
    platform::ui::showModal(calendarFM());
    delaEB->setText(calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy")));
}

void TanafConfigANAFFM::panalaEBClick()
{
    platform::ui::showModal(calendarFM());
    panalaEB->setText(calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy")));
}

// The state is asked for again after the start instead of being assumed, so the panel shows
// whether the connector really came up. Stopping it works in the same way.
void TanafConfigANAFFM::BitBtn1Click()
{
    conector::porneste();
    seteazaConector(conector::estePornit(false));
}

void TanafConfigANAFFM::BitBtn2Click()
{
    conector::opreste();
    seteazaConector(conector::estePornit(false));
}

// Only refreshes the flag and the panel; the connector is neither started nor stopped from here.
void TanafConfigANAFFM::verificaStatusBBClick()
{
    seteazaConector(conector::estePornit(false));
}
