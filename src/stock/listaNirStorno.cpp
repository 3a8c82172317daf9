#include "stock/listaNirStorno.h"

#include "app/calendar.h"
#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TlistaNirStornoFM *listaNirStornoFM()
{
    return platform::ui::instance<TlistaNirStornoFM>();
}

namespace {

QString dataScurta(const QDate &d)
{
    return QStringLiteral("%1.%2.%3").arg(d.day()).arg(d.month()).arg(d.year());
}

QString tipar(const QLineEdit *e)
{
    return QLatin1Char('%') + e->text().trimmed().toUpper() + QLatin1Char('%');
}

} // namespace

TlistaNirStornoFM::TlistaNirStornoFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("listaNirStornoFM"));
    setWindowTitle(QStringLiteral("Lista NIR-uri la care se face STORNO"));
    platform::Database &db = principalFM()->facturareDB;
    nirVechiQ = new platform::Query(db, this);
    nirVechiQ->setObjectName(QStringLiteral("nirVechiQ"));
    continutNirQR = new platform::Query(db, this);
    continutNirQR->setObjectName(QStringLiteral("continutNirQR"));

    delaEB = new QLineEdit(this);
    panalaEB = new QLineEdit(this);
    for (QLineEdit *e : {delaEB, panalaEB})
        e->setReadOnly(true);
    afiseazaBB = new QPushButton(QStringLiteral("Afiseaza"), this);
    beneficiarEB = new QLineEdit(this);
    observatiiEB = new QLineEdit(this);
    DBGrid1 = new platform::ui::DbGrid(this);
    denprodusEB = new QLineEdit(this);
    DBGrid2 = new platform::ui::DbGrid(this);
    selecteazaBB = new QPushButton(QStringLiteral("Selecteaza reper la care se face STORNO"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE FARA SELECTARE STORNO"), this);

    auto *sus = new QGridLayout;
    sus->addWidget(new QLabel(QStringLiteral("De la data"), this), 0, 0);
    sus->addWidget(delaEB, 0, 1);
    sus->addWidget(new QLabel(QStringLiteral("Pana la data"), this), 0, 2);
    sus->addWidget(panalaEB, 0, 3);
    sus->addWidget(afiseazaBB, 0, 4);
    sus->addWidget(new QLabel(QStringLiteral("De la beneficiar"), this), 1, 0);
    sus->addWidget(beneficiarEB, 1, 1, 1, 2);
    sus->addWidget(new QLabel(QStringLiteral("Contin la observatii"), this), 1, 3);
    sus->addWidget(observatiiEB, 1, 4);
    auto *mijloc = new QHBoxLayout;
    mijloc->addWidget(new QLabel(QStringLiteral("Denumire produs"), this));
    mijloc->addWidget(denprodusEB, 1);
    auto *jos = new QHBoxLayout;
    jos->addWidget(selecteazaBB);
    jos->addWidget(iesireBB);
    auto *l = new QVBoxLayout(this);
    l->addLayout(sus);
    l->addWidget(DBGrid1, 1);
    l->addLayout(mijloc);
    l->addWidget(new QLabel(QStringLiteral("Continut Document (dublu click pe reper pentru selectie sau apasati "
                                           "butonul selecteaza reper)"),
                            this));
    l->addWidget(DBGrid2, 1);
    l->addLayout(jos);
    resize(900, 560);

    connect(afiseazaBB, &QPushButton::clicked, this, [this] { afiseazaBBClick(); });
    connect(selecteazaBB, &QPushButton::clicked, this, [this] { selecteazaBBClick(); });
    connect(DBGrid2, &platform::ui::DbGrid::activated, this, [this] { selecteazaBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });
    // The lines of the document the operator clicks (or reaches by keys).
    connect(DBGrid1, &platform::ui::DbGrid::currentRowChanged, this, [this] {
        if (isVisible())
            incarcaContinutNir();
    });
    connect(denprodusEB, &QLineEdit::textChanged, this, [this] {
        if (nirVechiQ->isActive())
            afiseazaBBClick();
    });
    for (QLineEdit *e : {delaEB, panalaEB}) {
        onKeyPress(e, [this, e](QChar &k) {
            k = QChar();
            platform::ui::showModal(calendarFM());
            e->setText(dataScurta(calendarFM()->citesteData()));
            (e == delaEB ? static_cast<QWidget *>(panalaEB) : afiseazaBB)->setFocus();
        });
    }
}

TlistaNirStornoFM::~TlistaNirStornoFM() = default;

void TlistaNirStornoFM::FormShow()
{
    m_ales = false;
    golesteSelectia();
    QDate azi = QDate::currentDate();
    try {
        utilityFM()->citesteDataServer();
        azi = utilityFM()->dataServer.date();
    } catch (const std::exception &) {
    }
    if (delaEB->text().trimmed().isEmpty())
        delaEB->setText(dataScurta(azi));
    if (panalaEB->text().trimmed().isEmpty())
        panalaEB->setText(dataScurta(azi));
    afiseazaBBClick();
}

void TlistaNirStornoFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    // Closed by the close box: no choice.
    if (!m_ales)
        golesteSelectia();
    nirVechiQ->close();
    continutNirQR->close();
}

void TlistaNirStornoFM::afiseazaBBClick()
{
    nirVechiQ->close();
    continutNirQR->close();
    if (delaEB->text().trimmed().isEmpty() || panalaEB->text().trimmed().isEmpty()) {
        platform::ui::message(delaEB->text().trimmed().isEmpty()
                                  ? QStringLiteral("Alegeti data de pornire pentru intervalul in care doriti lista "
                                                   "nir-urilor.")
                                  : QStringLiteral("Alegeti data de final pentru intervalul in care doriti lista "
                                                   "nir-urilor."),
                              QStringLiteral("Mesaj"));
        return;
    }
    const QString linie = QStringLiteral("EXISTS (SELECT 1 FROM reperenir rn WHERE rn.iddoc = d.iddoc AND rn.idreper "
                                         "= :pidreper AND rn.idgestiune = :pidgestiune AND rn.idrepernirstorno IS NULL)");
    QString sql = QStringLiteral(
        "SELECT d.nrdoc, d.iddoc, d.idfirma, d.stare, d.datadoc, d.valdoc, d.obsnir, d.idang, f.adrfirma, j.denjudet, "
        "CASE WHEN d.stare = '2' THEN f.denfirma WHEN d.stare = 'A' THEN '** ANULAT **' END AS denfirma, "
        "d.neplatitortva, d.codvaluta, fa.nrfactura, fa.datafactura, tf.descrtipfact AS tipdoc "
        "FROM doc d JOIN doc_factura df ON df.iddoc = d.iddoc JOIN factura fa ON fa.idfactura = df.idfactura "
        "JOIN firma f ON f.idfirma = d.idfirma LEFT JOIN judet j ON j.codjudet = f.codjudet "
        "LEFT JOIN tipfactura tf ON tf.tipfactura = fa.tipdoc "
        "WHERE d.tipdoc = 'NIR' AND d.stare <> 'A' AND d.datadoc BETWEEN CAST(:pdela AS date) AND CAST(:ppanala AS "
        "date) AND d.idfirma = :pidfirma AND ")
        + linie;
    if (!beneficiarEB->text().trimmed().isEmpty())
        sql += QStringLiteral(" AND upper(f.denfirma) LIKE :pbeneficiar");
    if (!observatiiEB->text().trimmed().isEmpty())
        sql += QStringLiteral(" AND upper(d.obsnir) LIKE :pobservatii");
    sql += QStringLiteral(
               " UNION SELECT d.nrdoc, d.iddoc, d.idfirma, d.stare, d.datadoc, d.valdoc, d.obsnir, d.idang, NULL, NULL, "
               "NULL, d.neplatitortva, d.codvaluta, NULL, NULL, "
               "(SELECT tf.tipdoc FROM tipfactura tf WHERE tf.tipdoc = d.tipdoc LIMIT 1) "
               "FROM doc d WHERE d.tipdoc = 'BT' AND d.stare <> 'A' AND d.idfirma IS NULL AND ")
        + linie
        + QStringLiteral(" AND d.datadoc BETWEEN CAST(:pdela AS date) AND CAST(:ppanala AS date) "
                         "ORDER BY datadoc DESC, iddoc DESC");
    nirVechiQ->setSql(sql);
    TutilityFM *u = utilityFM();
    nirVechiQ->setParam(QStringLiteral("pdela"), u->convertesteDataPentruSql(delaEB->text()));
    nirVechiQ->setParam(QStringLiteral("ppanala"), u->convertesteDataPentruSql(panalaEB->text()));
    nirVechiQ->setParam(QStringLiteral("pidfirma"), idFirma);
    nirVechiQ->setParam(QStringLiteral("pidreper"), idReper);
    nirVechiQ->setParam(QStringLiteral("pidgestiune"), idGestiune);
    if (!beneficiarEB->text().trimmed().isEmpty())
        nirVechiQ->setParam(QStringLiteral("pbeneficiar"), tipar(beneficiarEB));
    if (!observatiiEB->text().trimmed().isEmpty())
        nirVechiQ->setParam(QStringLiteral("pobservatii"), tipar(observatiiEB));
    nirVechiQ->open();
    DBGrid1->setDataset(nirVechiQ);
    DBGrid1->setColumns({QStringLiteral("nrdoc"), QStringLiteral("datadoc"), QStringLiteral("denfirma"),
                         QStringLiteral("tipdoc"), QStringLiteral("nrfactura"), QStringLiteral("datafactura")},
                        {QStringLiteral("Nr.doc."), QStringLiteral("Data"), QStringLiteral("Furnizor"),
                         QStringLiteral("Doc. furnizor"), QStringLiteral("Serie"), QStringLiteral("Data")});
}

// Every line of the current document, reversal lines included.
void TlistaNirStornoFM::incarcaContinutNir()
{
    continutNirQR->close();
    if (!nirVechiQ->isActive() || nirVechiQ->isEmpty())
        return;
    continutNirQR->setSql(QStringLiteral("SELECT * FROM reperenir WHERE iddoc = :piddoc ORDER BY poznir"));
    continutNirQR->setParam(QStringLiteral("piddoc"), nirVechiQ->field(QStringLiteral("iddoc")).asInteger());
    continutNirQR->open();
    DBGrid2->setDataset(continutNirQR);
    DBGrid2->setColumns({QStringLiteral("poznir"), QStringLiteral("denprodus"), QStringLiteral("cantfurniz"),
                         QStringLiteral("cantrecep"), QStringLiteral("um"), QStringLiteral("pretftvafurniz"),
                         QStringLiteral("codvaluta"), QStringLiteral("stoc_ramas_recep"), QStringLiteral("lot"),
                         QStringLiteral("dataexpirare")},
                        {QStringLiteral("Poz"), QStringLiteral("Produs"), QStringLiteral("Cant. furnizata"),
                         QStringLiteral("Cant. receptionata"), QStringLiteral("UM"),
                         QStringLiteral("Pret fara TVA furnizor"), QStringLiteral("Moneda"), QStringLiteral("Stoc"),
                         QStringLiteral("Lot"), QStringLiteral("DataExpirare")});
}

void TlistaNirStornoFM::selecteazaBBClick()
{
    if (!continutNirQR->isActive() || continutNirQR->isEmpty()
        || continutNirQR->field(QStringLiteral("idreper")).asInteger() != idReper
        || continutNirQR->field(QStringLiteral("idgestiune")).asInteger() != idGestiune) {
        platform::ui::ask({QStringLiteral("ATENTIONARE"),
                           QStringLiteral("ATENTIE.\r\nAti selectat un reper diferit de cel preluat la "
                                          "STORNO.\r\nSelectati reperul corespunzator."),
                           platform::ui::Icon::Warning, platform::ui::Ok, platform::ui::Ok});
        return;
    }
    preiaReperSelectat();
    m_ales = true;
    close();
}

void TlistaNirStornoFM::preiaReperSelectat()
{
    const platform::Query *l = continutNirQR;
    idReperNir = l->field(QStringLiteral("idrepernir")).asInteger();
    nrDocNir = nirVechiQ->field(QStringLiteral("nrdoc")).asString();
    pozNir = l->field(QStringLiteral("poznir")).asInteger();
    pretFurnizor = l->field(QStringLiteral("pretftvafurniz")).asFloat();
    pretReceptie = l->field(QStringLiteral("pretftvarecep")).asFloat();
    cantitateMinima = 0 - l->field(QStringLiteral("stoc_ramas_recep")).asFloat();
    lot = l->field(QStringLiteral("lot")).asString();
    const QDate expirare = l->field(QStringLiteral("dataexpirare")).asDate();
    dataExpirare = expirare.isValid() ? expirare.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

void TlistaNirStornoFM::golesteSelectia()
{
    idReperNir = 0;
    nrDocNir.clear();
    pozNir = 0;
    lot.clear();
    dataExpirare.clear();
}

void TlistaNirStornoFM::iesireBBClick()
{
    golesteSelectia();
    m_ales = false;
    close();
}
