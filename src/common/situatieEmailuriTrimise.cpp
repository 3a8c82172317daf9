/*
 * Searches the e-mail log by period, partner and text, and shows the matches in a grid with the
 * selected body under it. afiseazaBBClick builds the SQL and its parameters from the filter boxes
 * and reopens emailuriQ, the dataset of the grid; DBGrid1CellClick then copies the body of the
 * current record into corpMM. The partner list comes from a separate query, firmeQ, opened in
 * FormShow.
 */
#include "common/situatieEmailuriTrimise.h"

#include "app/principal.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The format set here is only for display; the search writes its dates in another form.
QDateEdit *casetaData(QWidget *parent)
{
    auto *box = new QDateEdit(parent);
    box->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    box->setCalendarPopup(true);
    box->setDate(QDate::currentDate());
    return box;
}

} // namespace

TsituatieEmailuriTrimiseFM::TsituatieEmailuriTrimiseFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Situatie emailuri"));
    resize(900, 600);

    platform::Database &db = principalFM()->facturareDB;
    firmeQ = new platform::Query(db, this);
    firmeQ->setSql(QStringLiteral("SELECT idfirma, denfirma FROM firma ORDER BY denfirma"));
    emailuriQ = new platform::Query(db, this);

    dataStartDE = casetaData(this);
    // The default period runs from the first of the current month to today: on 17 May it is 1 May
    // to 17 May.
    dataStartDE->setDate(QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1));
    dataFinalDE = casetaData(this);
    toateFirmeleCB = new QCheckBox(QStringLiteral("Toate firmele"), this);
    toateFirmeleCB->setChecked(true);
    firmaDBLCB = new platform::ui::LookupCombo(this);
    // Matches the ticked box above. QCheckBox emits clicked for a user's click but not for
    // setChecked, so the handler does not do this at start.
    firmaDBLCB->setEnabled(false);
    firmaDBLCB->setMinimumWidth(220);
    textEB = new QLineEdit(this);
    textEB->setPlaceholderText(QStringLiteral("Text cautat in adrese, subiect, mesaj sau rezultat"));
    afiseazaBB = new QPushButton(QStringLiteral("Afiseaza"), this);
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(emailuriQ);
    corpMM = new QPlainTextEdit(this);
    corpMM->setReadOnly(true);
    iesireBB = new QPushButton(QStringLiteral("Iesire"), this);

    auto *filtre = new QHBoxLayout;
    filtre->addWidget(new QLabel(QStringLiteral("De la"), this));
    filtre->addWidget(dataStartDE);
    filtre->addWidget(new QLabel(QStringLiteral("Pana la"), this));
    filtre->addWidget(dataFinalDE);
    filtre->addWidget(toateFirmeleCB);
    filtre->addWidget(firmaDBLCB);
    filtre->addWidget(new QLabel(QStringLiteral("Text"), this));
    filtre->addWidget(textEB, 1);
    filtre->addWidget(afiseazaBB);

    auto *jos = new QHBoxLayout;
    jos->addStretch();
    jos->addWidget(iesireBB);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filtre);
    layout->addWidget(DBGrid1, 3);
    layout->addWidget(new QLabel(QStringLiteral("Mesaj"), this));
    layout->addWidget(corpMM, 1);
    layout->addLayout(jos);

    connect(toateFirmeleCB, &QCheckBox::clicked, this, [this] { toateFirmeleCBClick(); });
    connect(afiseazaBB, &QPushButton::clicked, this, [this] { afiseazaBBClick(); });
    connect(textEB, &QLineEdit::returnPressed, this, [this] { afiseazaBBClick(); });
    connect(DBGrid1, &platform::ui::DbGrid::currentRowChanged, this, [this] { DBGrid1CellClick(); });
    // Reopening and closing refresh the body too; otherwise the text of a message from the
    // previous search could stay under an empty list.
    connect(emailuriQ, &platform::Query::reopened, this, [this] { DBGrid1CellClick(); });
    connect(emailuriQ, &platform::Query::closed, this, [this] { DBGrid1CellClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });
}

TsituatieEmailuriTrimiseFM::~TsituatieEmailuriTrimiseFM() = default;

void TsituatieEmailuriTrimiseFM::FormShow()
{
    // A failure here is reported but does not stop the window, since the e-mail search does not
    // read firmeQ.
    try {
        firmeQ->open();
    } catch (const platform::DbError &e) {
        platform::ui::error(QStringLiteral("A aparut o eroare la citirea firmelor!\r\n") + e.message());
    }
    firmaDBLCB->setDataset(firmeQ, QStringLiteral("idfirma"), QStringLiteral("denfirma"));
    // Only the first showing searches by itself. The flag is set before the search, so a failed
    // first search is not repeated at the next showing.
    if (!m_afisat) {
        m_afisat = true;
        afiseazaBBClick();
    }
}

void TsituatieEmailuriTrimiseFM::toateFirmeleCBClick()
{
    firmaDBLCB->setEnabled(!toateFirmeleCB->isChecked());
}

// The end date counts in full: for 1 to 31 May the range runs from the start of 1 May up to, but
// not including, the start of 1 June. The LEFT JOIN keeps messages whose idfirma matches no
// partner.
void TsituatieEmailuriTrimiseFM::afiseazaBBClick()
{
    // The optional filters are fixed pieces of text; every value is a parameter.
    QString sql = QStringLiteral(
        "SELECT e.moment, f.denfirma, e.emailfromname, e.emailfrom, e.emailto, e.emailcc, e.emailreplyto, "
        "e.subject, e.rezultat, e.emailbody, e.idfirma FROM emaillog e LEFT JOIN firma f ON f.idfirma = e.idfirma "
        "WHERE e.moment >= CAST(:pdela AS date) AND e.moment < CAST(:ppanala AS date) + 1");
    emailuriQ->close();
    // pidfirma and ptext exist only while their filters are in use. Clearing keeps a value from
    // the previous search from staying bound when the new SQL has no such name.
    emailuriQ->clearParams();
    // The ISO form has one reading for the CAST, unlike day-first text, which depends on the
    // server's date settings.
    emailuriQ->setParam(QStringLiteral("pdela"), dataStartDE->date().toString(QStringLiteral("yyyy-MM-dd")));
    emailuriQ->setParam(QStringLiteral("ppanala"), dataFinalDE->date().toString(QStringLiteral("yyyy-MM-dd")));
    const QString idFirma = firmaDBLCB->keyValue();
    // With the box unticked but no partner chosen, the search still covers all partners.
    if (!toateFirmeleCB->isChecked() && !idFirma.isEmpty()) {
        sql += QStringLiteral(" AND e.idfirma = :pidfirma");
        emailuriQ->setParam(QStringLiteral("pidfirma"), idFirma.toInt());
    }
    const QString text = textEB->text().trimmed();
    if (!text.isEmpty()) {
        // strpos looks for the text literally, so "%" and "_" are ordinary characters here, unlike
        // in LIKE. concat_ws leaves out NULL columns, so one missing address does not make the
        // whole joined text NULL.
        sql += QStringLiteral(" AND strpos(lower(concat_ws(' ', e.emailfromname, e.emailfrom, e.emailto, e.emailcc, "
                              "e.emailreplyto, e.subject, e.emailbody, e.rezultat, f.denfirma)), lower(:ptext)) > 0");
        emailuriQ->setParam(QStringLiteral("ptext"), text);
    }
    sql += QStringLiteral(" ORDER BY e.moment DESC");
    emailuriQ->setSql(sql);
    try {
        emailuriQ->open();
    } catch (const platform::DbError &e) {
        platform::ui::error(QStringLiteral("A aparut o eroare la citirea emailurilor trimise!\r\n") + e.message());
        return;
    }
    // The three lists run in parallel: "moment" has the caption "Data" and width 130, so a new
    // column needs an entry in each. emailbody is not a column, yet it must stay in the SELECT
    // because DBGrid1CellClick reads it.
    DBGrid1->setColumns({QStringLiteral("moment"), QStringLiteral("denfirma"), QStringLiteral("emailto"),
                         QStringLiteral("emailcc"), QStringLiteral("subject"), QStringLiteral("rezultat"),
                         QStringLiteral("emailfrom")},
                        {QStringLiteral("Data"), QStringLiteral("Firma"), QStringLiteral("Catre"),
                         QStringLiteral("CC"), QStringLiteral("Subiect"), QStringLiteral("Rezultat"),
                         QStringLiteral("De la")},
                        {130, 180, 200, 120, 220, 160, 160});
    DBGrid1CellClick();
}

void TsituatieEmailuriTrimiseFM::DBGrid1CellClick()
{
    // Also runs when the query closes, so the state is checked before a field is read.
    if (!emailuriQ->isActive() || emailuriQ->isEmpty()) {
        corpMM->clear();
        return;
    }
    corpMM->setPlainText(emailuriQ->field(QStringLiteral("emailbody")).asString());
}

void TsituatieEmailuriTrimiseFM::iesireBBClick()
{
    close();
}

TsituatieEmailuriTrimiseFM *situatieEmailuriTrimiseFM()
{
    return platform::ui::instance<TsituatieEmailuriTrimiseFM>();
}
