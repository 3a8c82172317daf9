#include "invoicing/listaFacturaStorno.h"

#include "app/calendar.h"
#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TlistaFacturaStornoFM *listaFacturaStornoFM()
{
    return platform::ui::instance<TlistaFacturaStornoFM>();
}

namespace {

QString dataScurta(const QDate &d)
{
    return QStringLiteral("%1.%2.%3").arg(d.day()).arg(d.month()).arg(d.year());
}

void atentionare(const QString &text)
{
    platform::ui::ask({QStringLiteral("ATENTIONARE"), text, platform::ui::Icon::Warning, platform::ui::Ok,
                       platform::ui::Ok});
}

QString tipar(const QString &text)
{
    return QLatin1Char('%') + text.trimmed().toUpper() + QLatin1Char('%');
}

} // namespace

TlistaFacturaStornoFM::TlistaFacturaStornoFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("listaFacturaStornoFM"));
    setWindowTitle(QStringLiteral("Lista FACTURI EMISE la care se face STORNO"));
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
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(nirVechiQ);
    DBGrid1->setColumns({QStringLiteral("nrdoc"), QStringLiteral("datadoc"), QStringLiteral("denfirma"),
                         QStringLiteral("tipdoc"), QStringLiteral("nrfactura"), QStringLiteral("datafactura"),
                         QStringLiteral("tipdoc")},
                        {QStringLiteral("Nr.doc."), QStringLiteral("Data"), QStringLiteral("Beneficiar"),
                         QStringLiteral("Doc. beneficiar"), QStringLiteral("Serie"), QStringLiteral("Data"),
                         QStringLiteral("TipDoc")});
    denprodusEB = new QLineEdit(this);
    DBGrid2 = new platform::ui::DbGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setDataset(continutNirQR);
    DBGrid2->setColumns({QStringLiteral("pozfact"), QStringLiteral("denprodus"), QStringLiteral("cantitate_rand"),
                         QStringLiteral("um"), QStringLiteral("pretfaratva"), QStringLiteral("stornat")},
                        {QStringLiteral("Poz"), QStringLiteral("Produs"), QStringLiteral("Cantitate"), QStringLiteral("UM"),
                         QStringLiteral("Pret Vanzare"), QStringLiteral("Stornat")});
    for (platform::ui::DbGrid *g : {DBGrid1, DBGrid2}) {
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
    }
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
    mijloc->addWidget(new QLabel(QStringLiteral("Continut FACTURA/AVIZ"), this));
    mijloc->addStretch(1);
    mijloc->addWidget(new QLabel(QStringLiteral("Denumire produs"), this));
    mijloc->addWidget(denprodusEB, 1);
    auto *jos = new QHBoxLayout;
    jos->addWidget(selecteazaBB);
    jos->addWidget(iesireBB);
    auto *l = new QVBoxLayout(this);
    l->addLayout(sus);
    l->addWidget(DBGrid1, 1);
    l->addLayout(mijloc);
    l->addWidget(new QLabel(QStringLiteral("(dublu click pe reper pentru selectie sau apasati butonul selecteaza reper)"),
                            this));
    l->addWidget(DBGrid2, 1);
    l->addLayout(jos);
    resize(900, 560);

    connect(afiseazaBB, &QPushButton::clicked, this, [this] { afiseazaBBClick(); });
    connect(selecteazaBB, &QPushButton::clicked, this, [this] { selecteazaBBClick(); });
    connect(DBGrid2, &platform::ui::DbGrid::activated, this, [this] { DBGrid2DblClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });
    connect(DBGrid1, &platform::ui::DbGrid::currentRowChanged, this, [this] { nirVechiDSDataChange(); });
    connect(denprodusEB, &QLineEdit::textChanged, this, [this] { denprodusEBChange(); });
    for (QLineEdit *e : {delaEB, panalaEB}) {
        const auto alege = [this, e] {
            platform::ui::showModal(calendarFM());
            e->setText(calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy")));
            (e == delaEB ? static_cast<QWidget *>(panalaEB) : afiseazaBB)->setFocus();
        };
        onKeyPress(e, [alege](QChar &k) {
            k = QChar();
            alege();
        });
    }
}

TlistaFacturaStornoFM::~TlistaFacturaStornoFM() = default;

void TlistaFacturaStornoFM::FormShow()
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
        delaEB->setText(dataScurta(azi.addDays(-60)));
    if (panalaEB->text().trimmed().isEmpty())
        panalaEB->setText(dataScurta(azi));
    afiseazaBBClick();
}

void TlistaFacturaStornoFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    if (!m_ales)
        golesteSelectia();
    nirVechiQ->close();
    continutNirQR->close();
}

void TlistaFacturaStornoFM::afiseazaBBClick()
{
    if (delaEB->text().trimmed().isEmpty()) {
        platform::ui::message(
            QStringLiteral("Alegeti data de pornire pentru intervalul in care doriti lista FACTURILOR/AVIZELOR."));
        return;
    }
    if (panalaEB->text().trimmed().isEmpty()) {
        platform::ui::message(
            QStringLiteral("Alegeti data de final pentru intervalul in care doriti lista FACTURILOR/AVIZELOR."));
        return;
    }
    QString liniiFiltru = QStringLiteral("ra.idreperavizstorno IS NULL");
    if (idReperCautat > 0)
        liniiFiltru += QStringLiteral(" AND ra.idreper = :pidreper");
    if (idGestiuneCautata > 0)
        liniiFiltru += QStringLiteral(" AND ra.idgestiune = :pidgestiune");
    QString sql = QStringLiteral(
        "SELECT d.nrdoc, d.iddoc, d.idfirma, d.stare, d.datadoc, d.valdoc, d.obsnir, d.idang, f.adrfirma, j.denjudet, "
        "f.denfirma, d.neplatitortva, d.codvaluta, fac.nrfactura, fac.datafactura, tf.descrtipfact AS tipdoc "
        "FROM doc AS d JOIN doc_factura AS df ON df.iddoc = d.iddoc JOIN factura AS fac ON fac.idfactura = df.idfactura "
        "LEFT JOIN tipfactura AS tf ON tf.tipfactura = fac.tipdoc LEFT JOIN firma AS f ON f.idfirma = d.idfirma "
        "LEFT JOIN judet AS j ON j.codjudet = f.codjudet "
        "WHERE d.tipdoc = 'F' AND (d.stare IS NULL OR d.stare <> 'A') AND d.idfirma = :pidfirma "
        "AND d.datadoc BETWEEN CAST(:pdela AS date) AND CAST(:ppanala AS date) "
        "AND EXISTS (SELECT 1 FROM repereaviz AS ra WHERE ra.iddoc = d.iddoc AND ")
        + liniiFiltru + QLatin1Char(')');
    if (!beneficiarEB->text().trimmed().isEmpty())
        sql += QStringLiteral(" AND upper(f.denfirma) LIKE :pbeneficiar");
    if (!observatiiEB->text().trimmed().isEmpty())
        sql += QStringLiteral(" AND upper(d.obsnir) LIKE :pobservatii");
    sql += QStringLiteral(" ORDER BY d.datadoc DESC, d.iddoc DESC");
    nirVechiQ->close();
    continutNirQR->close();
    nirVechiQ->clearParams();
    nirVechiQ->setSql(sql);
    TutilityFM *u = utilityFM();
    nirVechiQ->setParam(QStringLiteral("pdela"), u->convertesteDataPentruSql(delaEB->text()));
    nirVechiQ->setParam(QStringLiteral("ppanala"), u->convertesteDataPentruSql(panalaEB->text()));
    nirVechiQ->setParam(QStringLiteral("pidfirma"), idFirmaCautata);
    if (idReperCautat > 0)
        nirVechiQ->setParam(QStringLiteral("pidreper"), idReperCautat);
    if (idGestiuneCautata > 0)
        nirVechiQ->setParam(QStringLiteral("pidgestiune"), idGestiuneCautata);
    if (!beneficiarEB->text().trimmed().isEmpty())
        nirVechiQ->setParam(QStringLiteral("pbeneficiar"), tipar(beneficiarEB->text()));
    if (!observatiiEB->text().trimmed().isEmpty())
        nirVechiQ->setParam(QStringLiteral("pobservatii"), tipar(observatiiEB->text()));
    nirVechiQ->open();
    nirVechiQ->first();
    afiseazaPozitiiFactura();
}

void TlistaFacturaStornoFM::nirVechiDSDataChange()
{
    if (nirVechiQ->isActive())
        afiseazaPozitiiFactura();
}

void TlistaFacturaStornoFM::denprodusEBChange()
{
    if (nirVechiQ->isActive())
        afiseazaPozitiiFactura();
}

void TlistaFacturaStornoFM::afiseazaPozitiiFactura()
{
    continutNirQR->close();
    continutNirQR->clearParams();
    if (!nirVechiQ->isActive() || nirVechiQ->isEmpty())
        return;
    // Reversed so far: the reversing lines of documents that are not cancelled.
    const QString stornat = QStringLiteral(
        "COALESCE((SELECT -sum(s.cantitate) FROM repereaviz AS s LEFT JOIN doc AS ds ON ds.iddoc = s.iddoc "
        "WHERE s.idreperavizstorno = ra.idreperaviz AND (ds.stare IS NULL OR ds.stare <> 'A')), 0) AS stornat");
    const bool loturi = principalFM()->optiune2 != 0;
    QString sql = QStringLiteral("SELECT ra.*, ") + stornat + QStringLiteral(", ra.idrepernir AS idrepernirstorno, ");
    if (loturi)
        sql += QStringLiteral("ms.idmiscare_intrare, CASE WHEN ms.idmiscare_iesire IS NULL THEN ra.cantitate ELSE "
                              "-ms.cantitate_iesire END AS cantitate_rand, COALESCE(me.idrepernir, 0) AS idrepernir_lot "
                              "FROM repereaviz AS ra JOIN doc AS d ON d.iddoc = ra.iddoc "
                              "LEFT JOIN miscare AS m ON m.idreperaviz = ra.idreperaviz "
                              "LEFT JOIN miscarestoc AS ms ON ms.idmiscare_iesire = m.idmiscare "
                              "LEFT JOIN miscare AS me ON me.idmiscare = ms.idmiscare_intrare ");
    else
        sql += QStringLiteral("ra.cantitate AS cantitate_rand, 0 AS idrepernir_lot "
                              "FROM repereaviz AS ra JOIN doc AS d ON d.iddoc = ra.iddoc ");
    sql += QStringLiteral("WHERE ra.iddoc = :piddoc AND (d.stare IS NULL OR d.stare <> 'A') "
                          "AND (ra.idreperavizstorno IS NULL OR ra.idreperavizstorno = 0)");
    if (!denprodusEB->text().trimmed().isEmpty())
        sql += QStringLiteral(" AND upper(ra.denprodus) LIKE :pdenprodus");
    sql += QStringLiteral(" ORDER BY ra.pozfact");
    continutNirQR->setSql(sql);
    continutNirQR->setParam(QStringLiteral("piddoc"), nirVechiQ->field(QStringLiteral("iddoc")).asInteger());
    if (!denprodusEB->text().trimmed().isEmpty()) {
        QString t = tipar(denprodusEB->text());
        t.replace(QLatin1Char(' '), QLatin1Char('%'));
        continutNirQR->setParam(QStringLiteral("pdenprodus"), t);
    }
    continutNirQR->open();
}

void TlistaFacturaStornoFM::DBGrid2DblClick()
{
    selecteazaBBClick();
}

void TlistaFacturaStornoFM::selecteazaBBClick()
{
    const bool areRand = continutNirQR->isActive() && !continutNirQR->isEmpty();
    if (areRand) {
        const platform::Field stornat = continutNirQR->field(QStringLiteral("stornat"));
        if (!stornat.isNull() && continutNirQR->field(QStringLiteral("cantitate_rand")).asFloat() <= stornat.asFloat()) {
            atentionare(QStringLiteral("ATENTIE.\r\nAcest produs deja a fost stornat la factura selectata.\r\n"
                                       "Selectati reperul de la alta factura."));
            return;
        }
    }
    const int idReper = areRand ? continutNirQR->field(QStringLiteral("idreper")).asInteger() : 0;
    const int idGestiune = areRand ? continutNirQR->field(QStringLiteral("idgestiune")).asInteger() : 0;
    if (idReper != idReperCautat || idGestiune != idGestiuneCautata) {
        atentionare(QStringLiteral("ATENTIE.\r\nAti selectat un reper diferit de cel preluat la STORNO.\r\nSelectati "
                                   "reperul corespunzator."));
        return;
    }
    if (areRand) {
        preiaPozitiaSelectata();
        m_ales = true;
    }
    close();
}

void TlistaFacturaStornoFM::preiaPozitiaSelectata()
{
    const platform::Query *l = continutNirQR;
    idReperAvizAles = l->field(QStringLiteral("idreperaviz")).asInteger();
    idReperNirAles = l->field(QStringLiteral("idrepernir_lot")).asInteger();
    nrDocAles = nirVechiQ->field(QStringLiteral("nrdoc")).asString();
    dataDocAles = nirVechiQ->field(QStringLiteral("datadoc")).asDate().toString(QStringLiteral("dd.MM.yyyy"));
    tipDocFactura = nirVechiQ->field(QStringLiteral("tipdoc")).asString();
    pozitieAleasa = l->field(QStringLiteral("pozfact")).asInteger();
    pretAles = l->field(QStringLiteral("pretfaratva")).asFloat();
    faraTvaAles = l->field(QStringLiteral("faratva")).asInteger();
    umAleasa = l->field(QStringLiteral("um")).asString();
    cantitateDeStornat = l->field(QStringLiteral("cantitate_rand")).asFloat() - l->field(QStringLiteral("stornat")).asFloat();
    idReperNirLotAles = l->field(QStringLiteral("idrepernirstorno")).asString();
    lotAles = l->field(QStringLiteral("lot")).asString();
    const QDate expirare = l->field(QStringLiteral("dataexpirare")).asDate();
    dataExpirareAleasa = expirare.isValid() ? expirare.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

void TlistaFacturaStornoFM::golesteSelectia()
{
    idReperAvizAles = 0;
    idReperNirAles = 0;
    pozitieAleasa = 0;
    cantitateDeStornat = 0;
    nrDocAles.clear();
    umAleasa.clear();
    idReperNirLotAles.clear();
    lotAles.clear();
    dataExpirareAleasa.clear();
}

void TlistaFacturaStornoFM::iesireBBClick()
{
    m_ales = false;
    golesteSelectia();
    close();
}
