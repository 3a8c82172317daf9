/*
 * Shows the lines of one document and lets the user store a price on those that have none.
 * Selecting a grid row runs afiseazaLiniaSelectata, which copies the row into the entry panel
 * together with its key; BitBtn1Click checks the typed price, updates the line with that key in a
 * transaction and opens the list again. The opener must set idDoc before the window is shown,
 * because FormShow binds it to the query.
 */
#include "invoicing/completPret.h"

#include "admin/ajutorFerestre.h"
#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TcompletPretFM *completPretFM()
{
    return platform::ui::instance<TcompletPretFM>();
}

TcompletPretFM::TcompletPretFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("completPretFM"));
    setWindowTitle(QStringLiteral("Completare Pret"));

    repavizQ = new platform::Query(principalFM()->facturareDB, this);
    repavizQ->setObjectName(QStringLiteral("repavizQ"));
    // Left joins keep a line in the list even when it has no match in nomenclator or gestiune; its
    // cod or den is then null.
    repavizQ->setSql(QStringLiteral(
        "SELECT ra.idreperaviz, ra.iddoc, n.cod, ra.denprodus, ra.um, ra.cantitate, ra.pretfaratva, g.den, "
        "ra.pozaviz FROM repereaviz AS ra LEFT OUTER JOIN nomenclator AS n ON ra.idreper = n.idreper "
        "LEFT OUTER JOIN gestiune AS g ON ra.idgestiune = g.idgestiune WHERE ra.iddoc = :piddoc ORDER BY ra.pozaviz"));

    auto eticheta = [this](const char *nume) {
        auto *l = new QLabel(this);
        l->setObjectName(QLatin1String(nume));
        return l;
    };
    nravizLL = eticheta("nravizLL");
    dataavizLL = eticheta("dataavizLL");
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(repavizQ);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Label7 = eticheta("Label7");
    Label8 = eticheta("Label8");
    Label9 = eticheta("Label9");
    idreperavizLL = eticheta("idreperavizLL");
    // Carries the line's key as text from the selection to the update; showing Panel1 does not
    // bring back a label hidden explicitly.
    idreperavizLL->setVisible(false);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    BitBtn1 = new QPushButton(QStringLiteral("Completeaza"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("I e s i r e"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    {
        auto *p = new QGridLayout(Panel1);
        p->addWidget(new QLabel(QStringLiteral("Cod"), this), 0, 0);
        p->addWidget(Label7, 0, 1);
        p->addWidget(new QLabel(QStringLiteral("Denumire"), this), 1, 0);
        p->addWidget(Label8, 1, 1);
        p->addWidget(new QLabel(QStringLiteral("Cantitate"), this), 2, 0);
        p->addWidget(Label9, 2, 1);
        p->addWidget(new QLabel(QStringLiteral("Pret fara TVA"), this), 3, 0);
        p->addWidget(Edit1, 3, 1);
        p->addWidget(BitBtn1, 4, 1);
        p->addWidget(idreperavizLL, 4, 0);
    }
    Panel1->setVisible(false);

    auto *antet = new QHBoxLayout;
    antet->addWidget(new QLabel(QStringLiteral("Nr.aviz:"), this));
    antet->addWidget(nravizLL);
    antet->addWidget(new QLabel(QStringLiteral("Data aviz:"), this));
    antet->addWidget(dataavizLL);
    antet->addStretch();
    auto *l = new QGridLayout(this);
    l->addLayout(antet, 0, 0, 1, 2);
    l->addWidget(DBGrid1, 1, 0, 1, 2);
    l->addWidget(Panel1, 2, 0);
    l->addWidget(BitBtn2, 2, 1, Qt::AlignBottom);

    connect(DBGrid1, &QAbstractItemView::clicked, this, [this] { afiseazaLiniaSelectata(); });
    // The clicked signal covers only the mouse; the key release covers moving through the rows
    // with the arrows, after the current row has changed.
    interfata::laTastaEliberata(DBGrid1, [this] { afiseazaLiniaSelectata(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

TcompletPretFM::~TcompletPretFM() = default;

void TcompletPretFM::FormShow()
{
    repavizQ->setParam(QStringLiteral("piddoc"), idDoc);
    repavizQ->open();
    Edit1->clear();
}

void TcompletPretFM::FormActivate()
{
    utilityFM()->inregistreazaFereastra(objectName(),
                                        QStringLiteral("Completeaza/corecteaza pretul la avizele de marfa"),
                                        windowTitle(), 1, QString());
    utilityFM()->verificaDreptFereastra(this);
}

void TcompletPretFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    // Closing also stops the selection handler, which returns at once on an inactive query.
    repavizQ->close();
}

void TcompletPretFM::afiseazaLiniaSelectata()
{
    if (!repavizQ->isActive() || repavizQ->isEmpty())
        return;
    // Null is what marks a missing price: a line priced 0 counts as priced and hides the panel.
    if (repavizQ->field(QStringLiteral("pretfaratva")).isNull()) {
        Label7->setText(repavizQ->field(QStringLiteral("cod")).asString());
        Label8->setText(repavizQ->field(QStringLiteral("denprodus")).asString());
        Label9->setText(repavizQ->field(QStringLiteral("cantitate")).asString());
        // The update uses this copied key, not the grid's current row, so it goes to the line the
        // panel describes.
        idreperavizLL->setText(repavizQ->field(QStringLiteral("idreperaviz")).asString());
        Edit1->clear();
        Panel1->setVisible(true);
    } else {
        Panel1->setVisible(false);
    }
}

void TcompletPretFM::BitBtn1Click()
{
    // A number written with the application's decimal separator, nothing else.
    QString text = Edit1->text().trimmed();
    text.replace(platform::formatSettings().decimalSeparator, QLatin1Char('.'));
    // A comma still present here is not the decimal separator; with a point as separator, 12,5 is
    // refused instead of being read as another number.
    bool ok = !text.isEmpty() && !text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char(' '));
    if (ok)
        text.toDouble(&ok);
    if (!ok) {
        platform::ui::message(QStringLiteral("Valoarea pretului este gresita !"), QStringLiteral("Atentie"),
                              platform::ui::Icon::Warning);
        return;
    }
    platform::Database &db = principalFM()->facturareDB;
    try {
        platform::Transaction tranzactie(db);
        platform::Query q(db);
        q.setSql(QStringLiteral("update repereaviz set pretfaratva = :ppretfaratva where idreperaviz = :pidreperaviz"));
        // The normalised text is bound rather than a double, so this code does not round the price
        // through binary floating point.
        q.setParam(QStringLiteral("ppretfaratva"), text);
        q.setParam(QStringLiteral("pidreperaviz"), idreperavizLL->text().toInt());
        q.exec();
        tranzactie.commit();
    } catch (const platform::DbError &) {
        return; // rolled back by the guard; the window stays as it was
    }
    // Opened again after the commit so that the grid shows the new price and the line no longer
    // counts as missing one.
    repavizQ->open();
    Edit1->clear();
    Label7->clear();
    Label8->clear();
    Label9->clear();
    // With the key gone and the panel hidden, a line has to be selected again before another price
    // can be stored.
    idreperavizLL->clear();
    Panel1->setVisible(false);
}

void TcompletPretFM::BitBtn2Click()
{
    close();
}
