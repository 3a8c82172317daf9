/*
 * Changes the delegate, the means of transport and the transport number on the expediere rows of
 * an invoice or a document. The boxes are typed in or handed to the delegate list; the save then
 * looks for a matching delegat row, inserts one if there is none, and points expediere to it, all
 * in one transaction. idDoc, idFactura, idFirma and nrDocument must be set beforehand, and a
 * negative idDoc means the target is the invoice.
 */
#include "invoicing/schimbaDelegat.h"

#include "app/principal.h"
#include "common/utility.h"
#include "invoicing/delegat.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TschimbaDelegatFM *schimbaDelegatFM()
{
    return platform::ui::instance<TschimbaDelegatFM>();
}

namespace {

// Letters typed into the box are written in capitals.
void literaMare(QChar &tasta)
{
    if (tasta.isLetter())
        tasta = tasta.toUpper();
}

} // namespace

TschimbaDelegatFM::TschimbaDelegatFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("schimbaDelegatFM"));
    setWindowTitle(QStringLiteral("Schimba Delegat"));

    mijlTranspQ = new platform::Query(principalFM()->facturareDB, this);
    mijlTranspQ->setObjectName(QStringLiteral("mijlTranspQ"));
    mijlTranspQ->setSql(QStringLiteral("select * from mijloctransp order by denmijltr"));

    auto camp = [this](const char *nume) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nume));
        return e;
    };
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    numeDelegEB = camp("numeDelegEB");
    prenDelegEB = camp("prenDelegEB");
    // Hidden, yet still in use: it is passed to the delegate list, and its text takes part in both
    // the search for a delegate and the insert.
    prenDelegEB->setVisible(false);
    serieBuletinEB = camp("serieBuletinEB");
    nrBuletinEB = camp("nrBuletinEB");
    nrBuletinEB->setMaxLength(6);
    nrTranspEB = camp("nrTranspEB");
    transportLCB = new platform::ui::LookupCombo(this);
    transportLCB->setObjectName(QStringLiteral("transportLCB"));
    // The combo shows denmijltr, while keyValue gives idmijltr as text, which the save converts to
    // a number.
    transportLCB->setDataset(mijlTranspQ, QStringLiteral("idmijltr"), QStringLiteral("denmijltr"));
    BitBtn3 = new QPushButton(QStringLiteral("..."), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setToolTip(QStringLiteral("Alege delegat din lista"));
    BitBtn1 = new QPushButton(QStringLiteral("SALVEZ Modificarea Factura-Delegat"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("IESIRE"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    auto *grup = new QGroupBox(QStringLiteral("Delegat"), this);
    auto *g = new QGridLayout(grup);
    g->addWidget(new QLabel(QStringLiteral("Nume"), this), 0, 0);
    g->addWidget(numeDelegEB, 0, 1);
    g->addWidget(BitBtn3, 0, 2);
    g->addWidget(prenDelegEB, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("BI/CI Seria"), this), 1, 0);
    g->addWidget(serieBuletinEB, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Nr."), this), 1, 2);
    g->addWidget(nrBuletinEB, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Transport"), this), 2, 0);
    g->addWidget(transportLCB, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Nr."), this), 2, 2);
    g->addWidget(nrTranspEB, 2, 3);
    auto *l = new QGridLayout(this);
    l->addWidget(Label1, 0, 0, 1, 2);
    l->addWidget(grup, 1, 0, 1, 2);
    l->addWidget(BitBtn1, 2, 0);
    l->addWidget(BitBtn2, 2, 1);

    // Capitals matter to the save, which compares name and series with "=": "pop" is typed as
    // "POP". The nrBuletinEB box is left out, so letters there stay as typed.
    for (QLineEdit *e : {numeDelegEB, serieBuletinEB, nrTranspEB})
        onKeyPress(e, literaMare);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
}

TschimbaDelegatFM::~TschimbaDelegatFM() = default;

void TschimbaDelegatFM::FormShow()
{
    // The order counts: the query must be open before the combo reloads from it, and the combo
    // filled before a key is selected.
    mijlTranspQ->open();
    transportLCB->reload();
    // Starts on the first transport by name, not on the one already stored, so saving with the
    // combo untouched writes that first one.
    if (!mijlTranspQ->isEmpty())
        transportLCB->setKeyValue(mijlTranspQ->field(QStringLiteral("idmijltr")).asExactText());
}

void TschimbaDelegatFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    mijlTranspQ->close();
}

void TschimbaDelegatFM::BitBtn3Click()
{
    // The widgets themselves are passed, in this fixed order, so the choice can land directly in
    // the boxes that the save reads.
    alegeDelegat(QString::number(idFirma),
                 {numeDelegEB, prenDelegEB, serieBuletinEB, nrBuletinEB, nrTranspEB, transportLCB});
}

// Returns the id of a matching delegate, or of a newly inserted one, or -1 when the insert fails,
// after telling the user. An error in the search is not caught here and reaches the caller's
// handler. It has to run inside the caller's transaction, so that a new delegate disappears if the
// later update fails.
int TschimbaDelegatFM::gasesteSauAdaugaDelegat()
{
    platform::Database &db = principalFM()->facturareDB;
    const QString prenume = prenDelegEB->text();
    const QString serie = serieBuletinEB->text();
    const QString numar = nrBuletinEB->text();

    // Trailing blanks do not tell two names apart: a delegate picked from the
    // list without a given name comes back with one.
    platform::Query q(db);
    // The name is always compared; the other fields narrow the search only when filled in. With
    // name "POP", series "AB" and no number, any POP with series AB matches, whatever the number
    // stored.
    QString text = QStringLiteral("SELECT iddelegat FROM delegat WHERE rtrim(nume) = rtrim(:pnume)");
    q.setParam(QStringLiteral("pnume"), numeDelegEB->text());
    if (!prenume.trimmed().isEmpty()) {
        text += QStringLiteral(" AND prenume = :pprenume");
        q.setParam(QStringLiteral("pprenume"), prenume);
    }
    if (!serie.trimmed().isEmpty()) {
        text += QStringLiteral(" AND seriebi = :pseriebi");
        q.setParam(QStringLiteral("pseriebi"), serie);
    }
    if (!numar.trimmed().isEmpty()) {
        text += QStringLiteral(" AND nrbi = :pnrbi");
        q.setParam(QStringLiteral("pnrbi"), numar);
    }
    // Several delegates can match; the lowest id is taken, so the same input picks the same row
    // each time.
    q.setSql(text + QStringLiteral(" ORDER BY iddelegat LIMIT 1"));
    q.open();
    if (!q.isEmpty())
        return q.field(QStringLiteral("iddelegat")).asInteger();

    try {
        platform::Query ins(db);
        // The two lists must grow in step, as position pairs a column with its value. Series "AB"
        // without a number gives (nume, prenume, seriebi) and (:pnume, :pprenume, :pseriebi); a
        // blank series or number is left out and the column gets its default.
        QStringList coloane{QStringLiteral("nume"), QStringLiteral("prenume")};
        QStringList valori{QStringLiteral(":pnume"), QStringLiteral(":pprenume")};
        ins.setParam(QStringLiteral("pnume"), numeDelegEB->text());
        ins.setParam(QStringLiteral("pprenume"), prenume);
        if (!serie.trimmed().isEmpty()) {
            coloane << QStringLiteral("seriebi");
            valori << QStringLiteral(":pseriebi");
            ins.setParam(QStringLiteral("pseriebi"), serie);
        }
        if (!numar.trimmed().isEmpty()) {
            coloane << QStringLiteral("nrbi");
            valori << QStringLiteral(":pnrbi");
            ins.setParam(QStringLiteral("pnrbi"), numar);
        }
        ins.setSql(QStringLiteral("INSERT INTO delegat (") + coloane.join(QStringLiteral(", "))
                   + QStringLiteral(") VALUES (") + valori.join(QStringLiteral(", ")) + QStringLiteral(")"));
        ins.exec();
        // Read right after the insert, because the new id is taken from the sequence; before the
        // insert it would not be this delegate's.
        return principalFM()->valoareCurentaSecventa(QStringLiteral("delegat_iddelegat_seq"));
    } catch (const platform::DbError &) {
        platform::ui::message(QStringLiteral("Salvare delegat nereusita"), QStringLiteral("Atentie"),
                              platform::ui::Icon::Warning);
        return -1;
    }
}

void TschimbaDelegatFM::BitBtn1Click()
{
    if (!platform::ui::questionYesNo(QStringLiteral("Schimbati delegatul pentru documentul ") + nrDocument
                                         + QStringLiteral("?"),
                                     QStringLiteral("Mesaj"), true))
        return;
    platform::Database &db = principalFM()->facturareDB;
    try {
        // Declared inside the try block so that an exception destroys it, undoing the work, before
        // the handler opens its message box.
        platform::Transaction tranzactie(db);
        const int idDelegat = gasesteSauAdaugaDelegat();
        if (idDelegat < 0)
            return; // rolled back by the guard
        platform::Query q(db);
        // Zero counts as a document id; only negative values select by invoice. The parameters set
        // after the branch are common to both statements.
        if (idDoc < 0) {
            q.setSql(QStringLiteral("update expediere set iddelegat=:piddelegat, idmijltr = :pidmijltr, nrtransp = "
                                    ":pnrtransp where idfactura=:pidfactura"));
            q.setParam(QStringLiteral("pidfactura"), idFactura);
        } else {
            q.setSql(QStringLiteral("update expediere set iddelegat=:piddelegat, idmijltr = :pidmijltr, nrtransp = "
                                    ":pnrtransp where iddoc=:piddoc"));
            q.setParam(QStringLiteral("piddoc"), idDoc);
        }
        q.setParam(QStringLiteral("piddelegat"), idDelegat);
        const QString mijloc = transportLCB->keyValue();
        // The key "3" becomes 3; with nothing chosen an empty QVariant is sent instead of the 0
        // that toInt would give for empty text.
        q.setParam(QStringLiteral("pidmijltr"), mijloc.isEmpty() ? QVariant() : QVariant(mijloc.toInt()));
        q.setParam(QStringLiteral("pnrtransp"), utilityFM()->eliminaSpatii(nrTranspEB->text().trimmed()));
        q.exec();
        tranzactie.commit();
    } catch (const platform::DbError &e) {
        platform::ui::message(QStringLiteral("Eroare la modificarea delegatului.\r\n") + e.message(), QString());
        // The window stays open with the typed values, so the save can be tried again.
        return;
    }
    close();
}

void TschimbaDelegatFM::BitBtn2Click()
{
    close();
}
