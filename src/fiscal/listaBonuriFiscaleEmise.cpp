#include "fiscal/listaBonuriFiscaleEmise.h"

#include "app/principal.h"
#include "common/office/officeGridExport.h"
#include "common/utility.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// The payment-method names of a receipt row.
const QString kJoinModPlata = QStringLiteral(
    "LEFT JOIN cmmodplatabf mp1 ON mp1.idcmmodplatabf = lb.idcmmodplatabf1 "
    "LEFT JOIN cmmodplatabf mp2 ON mp2.idcmmodplatabf = lb.idcmmodplatabf2 "
    "LEFT JOIN cmmodplatabf mp3 ON mp3.idcmmodplatabf = lb.idcmmodplatabf3 ");

QString coloaneLinie(const QString &tabel, const QString &idLinie, bool dinStoc)
{
    return QStringLiteral(
               "r.%2 AS idreperbonfiscal, r.idcmlogbonfiscal, r.cod, r.denprodus, r.cantitate, r.um, r.pretfaratva, "
               "r.faratva, r.cotatva, r.coeficient, r.descrcoef, r.valfaratva, r.idreper, r.nrdepartament, r.idcmmodel, "
               "r.moment, r.datadoc, r.username, r.ipname, r.lot, r.dataexpirare, %4, g.idgestiune, g.den, "
               "gp.dengrupaprodus, dc.dendepartamentcasa, "
               "CAST(%3 AS varchar(1)) AS dinstoc, "
               "CASE WHEN r.faratva = 0 THEN r.pretfaratva ELSE round(r.pretfaratva * (1 + r.cotatva / 100), 2) END "
               "AS pretcutva, r.valfaratva * r.coeficient / 100 AS valdiscount "
               "FROM %1 r LEFT JOIN gestiune g ON g.idgestiune = r.idgestiune "
               "LEFT JOIN gest_nom gn ON gn.idgestiune = r.idgestiune AND gn.idreper = r.idreper "
               "LEFT JOIN grupaprodus gp ON gp.idgrupaprodus = gn.idgrupaprodus "
               "LEFT JOIN cmdepartamentecasa dc ON dc.nrdepartamentcasa = r.nrdepartament "
               "AND dc.idcmmodel = r.idcmmodel ")
        .arg(tabel, idLinie,
             dinStoc ? QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM miscare m WHERE m.idreperbonfiscal = "
                                      "r.idreperbonfiscal) THEN 'X' ELSE '' END")
                     : QStringLiteral("''"),
             dinStoc ? QStringLiteral("r.cardfidelitate, r.cardfidelitatecotadiscount")
                     : QStringLiteral("CAST(NULL AS varchar(50)) AS cardfidelitate, "
                                      "CAST(NULL AS integer) AS cardfidelitatecotadiscount"));
}

} // namespace

TlistaBonuriFiscaleEmiseFM::TlistaBonuriFiscaleEmiseFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("listaBonuriFiscaleEmiseFM"));
    setWindowTitle(QStringLiteral("Lista Bonuri Fiscale Emise"));
    resize(1064, 535);
    platform::Database &db = principalFM()->facturareDB;
    listaBonuriQ = new platform::Query(db, this);
    bonQ = new platform::Query(db, this);
    listaGestiuniQ = new platform::Query(db, this);
    listaGestiuniQ->setSql(QStringLiteral(
        "SELECT DISTINCT g.idgestiune, g.cod, g.den, g.ordine FROM gestiune g WHERE g.idgestiune IN "
        "(SELECT r.idgestiune FROM reperebonfiscal r JOIN cmlogbonfiscal lb ON lb.idcmlogbonfiscal = r.idcmlogbonfiscal "
        "WHERE DATE(lb.momenttrimitere) BETWEEN :pdatadela AND :pdatapanala) ORDER BY g.ordine, g.den"));

    auto *filtre = new QGroupBox(QStringLiteral("  Lista bonurilor fiscale emise in perioada  "), this);
    delaEB = new QLineEdit(filtre);
    panalaEB = new QLineEdit(filtre);
    distinctRB = new QRadioButton(QStringLiteral("Distinct fiecare bon fiscal"), filtre);
    distinctRB->setChecked(true);
    peZileRB = new QRadioButton(QStringLiteral("Cumulat pe zile"), filtre);
    inclusivSterseCB = new QCheckBox(QStringLiteral("Bonurile fiscale sterse"), filtre);
    semnCBX = new QComboBox(filtre);
    semnCBX->addItems({QStringLiteral(">="), QStringLiteral(">"), QStringLiteral("="), QStringLiteral("<"),
                       QStringLiteral("<=")});
    valoareBonEB = new QLineEdit(filtre);
    valoareBonEB->setToolTip(QStringLiteral("Completati cu valoare pentru a se aplica filitrarea dupa valoarea "
                                            "bonurilor. Lasati necompletat pentru a ignora filtrarea dupa valoarea "
                                            "bonurilor."));
    denprodusEB = new QLineEdit(filtre);
    cardFidelitateEB = new QLineEdit(filtre);
    afiseazaBB = new QPushButton(QStringLiteral("Afiseaza"), filtre);
    BitBtn4 = new QPushButton(QStringLiteral("Exporta lista in fisier EXCEL"), filtre);
    auto *f = new QGridLayout(filtre);
    f->addWidget(new QLabel(QStringLiteral("De la data"), filtre), 0, 0);
    f->addWidget(delaEB, 0, 1);
    f->addWidget(new QLabel(QStringLiteral("Pana la data"), filtre), 0, 2);
    f->addWidget(panalaEB, 0, 3);
    f->addWidget(distinctRB, 0, 4);
    f->addWidget(peZileRB, 0, 5);
    f->addWidget(inclusivSterseCB, 0, 6);
    f->addWidget(new QLabel(QStringLiteral("Bonurile cu valoare"), filtre), 1, 0);
    f->addWidget(semnCBX, 1, 1);
    f->addWidget(valoareBonEB, 1, 2);
    f->addWidget(new QLabel(QStringLiteral("Bonurile contin produsul cu denumirea"), filtre), 1, 3);
    f->addWidget(denprodusEB, 1, 4);
    f->addWidget(new QLabel(QStringLiteral("Card fidelitate"), filtre), 1, 5);
    f->addWidget(cardFidelitateEB, 1, 6);
    f->addWidget(afiseazaBB, 2, 0);
    f->addWidget(BitBtn4, 2, 1, 1, 2);

    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(listaBonuriQ);
    DBGrid1->setColumns(
        {QStringLiteral("momenttrimitere"), QStringLiteral("totalbon"), QStringLiteral("codvaluta"),
         QStringLiteral("modplata1"), QStringLiteral("sumaincasata1"), QStringLiteral("modplata2"),
         QStringLiteral("sumaincasata2"), QStringLiteral("modplata3"), QStringLiteral("sumaincasata3"),
         QStringLiteral("valdiscount"), QStringLiteral("ip"), QStringLiteral("ipname"), QStringLiteral("username"),
         QStringLiteral("doarbon"), QStringLiteral("textpebon"), QStringLiteral("codfiscal"),
         QStringLiteral("denfirma"), QStringLiteral("listafacturi"), QStringLiteral("cardfidelitate"),
         QStringLiteral("cardfidelitatecotadiscount")},
        {QStringLiteral("Moment Generare Bon"), QStringLiteral("Total Bon"), QStringLiteral("Moneda"),
         QStringLiteral("Incasare1"), QStringLiteral("Valoare1"), QStringLiteral("Incasare2"),
         QStringLiteral("Valoare2"), QStringLiteral("Incasare3"), QStringLiteral("Valoare3"),
         QStringLiteral("Val Discount"), QStringLiteral("IP"), QStringLiteral("Calculator"),
         QStringLiteral("username"), QStringLiteral(" "), QStringLiteral("Texp pe bon"), QStringLiteral("CodFiscal"),
         QStringLiteral("Denumire Firma"), QStringLiteral("ListaFacturi"), QStringLiteral("CardFidelitate"),
         QStringLiteral("DiscountCard")});
    bonDBG = new platform::ui::DbGrid(this);
    bonDBG->setDataset(bonQ);
    bonDBG->setColumns(
        {QStringLiteral("cod"), QStringLiteral("denprodus"), QStringLiteral("cantitate"), QStringLiteral("um"),
         QStringLiteral("dinstoc"), QStringLiteral("pretcutva"), QStringLiteral("cotatva"),
         QStringLiteral("coeficient"), QStringLiteral("descrcoef"), QStringLiteral("valdiscount"),
         QStringLiteral("den"), QStringLiteral("dengrupaprodus"), QStringLiteral("nrdepartament"),
         QStringLiteral("dendepartamentcasa"), QStringLiteral("moment"), QStringLiteral("idcmlogbonfiscal"),
         QStringLiteral("username"), QStringLiteral("ipname"), QStringLiteral("cardfidelitate"),
         QStringLiteral("cardfidelitatecotadiscount")},
        {QStringLiteral("Cod"), QStringLiteral("Denumire produs"), QStringLiteral("Cantitate"), QStringLiteral("UM"),
         QStringLiteral("Din stoc"), QStringLiteral("PretCuTVA"), QStringLiteral("TVA %"), QStringLiteral("Discount"),
         QStringLiteral("descrcoef"), QStringLiteral("Val Discount"), QStringLiteral("Gestiunea"),
         QStringLiteral("GrupaProdus"), QStringLiteral("CodDepartamentCM"), QStringLiteral("DepartamentCM"),
         QStringLiteral("Moment"), QStringLiteral("idbon"), QStringLiteral("Username"), QStringLiteral("IP calculator"),
         QStringLiteral("CardFidelitate"), QStringLiteral("DiscountCard")});
    for (platform::ui::DbGrid *g : {DBGrid1, bonDBG}) {
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setContextMenuPolicy(Qt::CustomContextMenu);
    }
    BitBtn2 = new QPushButton(QStringLiteral("Exporta continut bon in fisier EXCEL"), this);
    BitBtn2->setToolTip(QStringLiteral("Exporta lista in fisier EXCEL"));
    listaGestiuniLL = new QLabel(QStringLiteral("Afiseaza doar reperele vandute din gestiunea selectata    "), this);
    listaGestiuniLV = new platform::ui::ListView(this);
    listaGestiuniLV->setColumns({QStringLiteral("Cod"), QStringLiteral("Gestiune"), QStringLiteral("idgestiune")},
                                {60, 150, 0});
    listaGestiuniLL->hide();
    listaGestiuniLV->hide();
    dataBTEB = new QLineEdit(this); // the date of the transfer note made from the lines

    PopupMenu1 = new QMenu(this);
    PopupMenu1->addSeparator();
    stergeBonMI = PopupMenu1->addAction(QStringLiteral("Sterge bonul fiscal selectat (optiunea 138)"));
    PopupMenu1->addSeparator();
    NUSCADEdinstocproduseledinfacturaselectata1 =
        PopupMenu1->addAction(QStringLiteral("NU SCADE din stoc produsele din BONUL FISCAL selectat"));
    SCADEDINSTOCproduseledinfacturaselectata1 =
        PopupMenu1->addAction(QStringLiteral("SCADE DIN STOC produsele din BONUL FISCAL selectat"));
    PopupMenu2 = new QMenu(this);
    NUSCADEdinstocPRODUSULSELECTATdinBONULFISCAL1 =
        PopupMenu2->addAction(QStringLiteral("NU SCADE din stoc PRODUSUL SELECTAT din BONUL FISCAL"));
    SCADEdinstocPRODUSULSELECTATdinBONULFISCAL1 =
        PopupMenu2->addAction(QStringLiteral("SCADE din stoc PRODUSUL SELECTAT din BONUL FISCAL"));
    PopupMenu2->addSeparator();
    NUSCADEdinstocproduseledinBONULFISCALselectat1 =
        PopupMenu2->addAction(QStringLiteral("NU SCADE din stoc TOATE produsele din BONUL FISCAL selectat"));
    SCADEDINSTOCproduseledinBONULFISCALselectata1 =
        PopupMenu2->addAction(QStringLiteral("SCADE DIN STOC TOATE produsele din BONUL FISCAL selectata"));
    PopupMenu2->addSeparator();
    GenereazaBONTRANSFER1 =
        PopupMenu2->addAction(QStringLiteral("Genereaza BON TRANSFER pentru produsele scazute din gestiune"));

    auto *panelListaBonuri = new QWidget(this);
    auto *ls = new QVBoxLayout(panelListaBonuri);
    ls->addWidget(filtre);
    ls->addWidget(DBGrid1, 1);
    auto *panelBonFiscal = new QWidget(this);
    auto *ld = new QVBoxLayout(panelBonFiscal);
    ld->addWidget(BitBtn2);
    ld->addWidget(listaGestiuniLL);
    ld->addWidget(listaGestiuniLV);
    ld->addWidget(bonDBG, 1);
    ld->addWidget(construiestePanelTransfer());
    auto *splitter = new QSplitter(this);
    splitter->addWidget(panelListaBonuri);
    splitter->addWidget(panelBonFiscal);
    splitter->setSizes({664, 400});
    auto *l = new QVBoxLayout(this);
    l->addWidget(splitter);

    connect(afiseazaBB, &QPushButton::clicked, this, [this] { afiseazaBBClick(); });
    connect(inclusivSterseCB, &QCheckBox::clicked, this, [this] { afiseazaBBClick(); });
    connect(distinctRB, &QRadioButton::clicked, this, [this] { distinctRBClick(); });
    connect(peZileRB, &QRadioButton::clicked, this, [this] { peZileRBClick(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(listaBonuriQ, &platform::Query::moved, this, [this] { listaBonuriDSDataChange(); });
    connect(listaBonuriQ, &platform::Query::reopened, this, [this] { listaBonuriDSDataChange(); });
    for (QLineEdit *e : {delaEB, panalaEB})
        connect(e, &QLineEdit::textChanged, this, [this] {
            if (!delaEB->text().trimmed().isEmpty() && !panalaEB->text().trimmed().isEmpty())
                incarcaListaGestiuni();
        });
    onKeyPress(valoareBonEB, [this](QChar &k) {
        if (!utilityFM()->filtreazaTastaNumarIntreg(k))
            valoareBonEB->setFocus();
    });
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        PopupMenu1Popup();
        PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p));
    });
    connect(bonDBG, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        PopupMenu2Popup();
        PopupMenu2->popup(bonDBG->viewport()->mapToGlobal(p));
    });
    connect(stergeBonMI, &QAction::triggered, this, [this] { stergeBonMIClick(); });
    for (QAction *a : {NUSCADEdinstocproduseledinfacturaselectata1, NUSCADEdinstocproduseledinBONULFISCALselectat1})
        connect(a, &QAction::triggered, this, [this] { anuleazaScadereStocBon(); });
    for (QAction *a : {SCADEDINSTOCproduseledinfacturaselectata1, SCADEDINSTOCproduseledinBONULFISCALselectata1})
        connect(a, &QAction::triggered, this, [this] { scadeStocBon(); });
    connect(NUSCADEdinstocPRODUSULSELECTATdinBONULFISCAL1, &QAction::triggered, this,
            [this] { anuleazaScadereStocLinie(); });
    connect(SCADEdinstocPRODUSULSELECTATdinBONULFISCAL1, &QAction::triggered, this, [this] { scadeStocLinie(); });
}

TlistaBonuriFiscaleEmiseFM::~TlistaBonuriFiscaleEmiseFM() = default;

void TlistaBonuriFiscaleEmiseFM::FormShow()
{
    const QString azi = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    for (QLineEdit *e : {delaEB, panalaEB})
        if (e->text().trimmed().isEmpty())
            e->setText(azi);
}

void TlistaBonuriFiscaleEmiseFM::FormActivate()
{
    utilityFM()->inregistreazaFereastra(objectName(), QStringLiteral("Lista bonuri fiscale emise"), windowTitle(), 1,
                                        QString());
    utilityFM()->verificaDreptFereastra(this);
}

void TlistaBonuriFiscaleEmiseFM::FormClose(platform::ui::CloseAction &)
{
    BitBtn3Click();
    listaGestiuniLV->hide();
    listaGestiuniLL->hide();
}

void TlistaBonuriFiscaleEmiseFM::distinctRBClick()
{
    listaGestiuniLL->hide();
    listaGestiuniLV->hide();
    afiseazaBBClick();
}

void TlistaBonuriFiscaleEmiseFM::peZileRBClick()
{
    listaGestiuniLL->show();
    listaGestiuniLV->show();
    afiseazaBBClick();
}

void TlistaBonuriFiscaleEmiseFM::afiseazaBBClick()
{
    listaBonuriQ->close();
    bonQ->close();
    QString filtre = QStringLiteral("WHERE DATE(lb.momenttrimitere) >= :pdatastart AND DATE(lb.momenttrimitere) <= "
                                    ":pdataend ");
    filtre += inclusivSterseCB->isChecked() ? QStringLiteral("AND lb.sters IS NOT NULL ")
                                            : QStringLiteral("AND lb.sters IS NULL ");
    const QString produs = denprodusEB->text().trimmed();
    if (!produs.isEmpty())
        filtre += QStringLiteral(
            "AND lb.idcmlogbonfiscal IN (SELECT idcmlogbonfiscal FROM reperebonfiscal WHERE upper(trim(denprodus)) "
            "LIKE :pdenprodus UNION SELECT idcmlogbonfiscal FROM reperebonfiscaldoarbon WHERE upper(trim(denprodus)) "
            "LIKE :pdenprodus) ");
    const QString card = cardFidelitateEB->text().trimmed();
    if (!card.isEmpty())
        filtre += QStringLiteral("AND lb.idcmlogbonfiscal IN (SELECT idcmlogbonfiscal FROM reperebonfiscal WHERE "
                                 "upper(trim(cardfidelitate)) LIKE :pcard) ");
    const QString valoare = valoareBonEB->text().trimmed();
    int valoareBon = 0;
    if (!valoare.isEmpty()) {
        bool ok = false;
        valoareBon = valoare.toInt(&ok);
        if (!ok) {
            platform::ui::error(QStringLiteral("'") + valoare + QStringLiteral("' is not a valid integer value"));
            return;
        }
        // The operator comes from the window's own fixed list.
        const QStringList semne = {QStringLiteral(">="), QStringLiteral(">"), QStringLiteral("="),
                                   QStringLiteral("<"), QStringLiteral("<=")};
        const QString semn = semne.contains(semnCBX->currentText()) ? semnCBX->currentText() : QStringLiteral(">=");
        filtre += QStringLiteral("AND lb.totalbon ") + semn + QStringLiteral(" :pvaloarebon ");
    }
    QString sql;
    if (distinctRB->isChecked()) {
        sql = QStringLiteral(
                  "SELECT DISTINCT lb.*, "
                  "(SELECT count(*) FROM reperebonfiscal r JOIN miscare m ON m.idreperbonfiscal = r.idreperbonfiscal "
                  "WHERE r.idcmlogbonfiscal = lb.idcmlogbonfiscal) AS nusuntinmiscare, "
                  "mp1.dencmmodplatabf AS modplata1, mp2.dencmmodplatabf AS modplata2, "
                  "mp3.dencmmodplatabf AS modplata3, "
                  "CASE WHEN EXISTS (SELECT 1 FROM reperebonfiscaldoarbon d WHERE d.idcmlogbonfiscal = "
                  "lb.idcmlogbonfiscal) THEN CAST('S-a emis doar bon - nu s-a scazut din gestiune' AS CHAR(100)) END "
                  "AS doarbon, "
                  "CAST((SELECT string_agg(DISTINCT trim(f.nrfactura) || '/' || f.datafactura, '; ') FROM plati p "
                  "JOIN factura_plati fp ON fp.idplata = p.idplata JOIN factura f ON f.idfactura = fp.idfactura "
                  "WHERE p.idcmlogbonfiscal = lb.idcmlogbonfiscal) AS CHAR(254)) AS listafacturi, "
                  "(SELECT fi.codfiscal FROM plati p JOIN firma fi ON fi.idfirma = p.idfirma WHERE p.idcmlogbonfiscal "
                  "= lb.idcmlogbonfiscal ORDER BY p.idplata LIMIT 1) AS codfiscal, "
                  "(SELECT fi.denfirma FROM plati p JOIN firma fi ON fi.idfirma = p.idfirma WHERE p.idcmlogbonfiscal "
                  "= lb.idcmlogbonfiscal ORDER BY p.idplata LIMIT 1) AS denfirma, "
                  "(SELECT sum(r.coeficient / 100 * r.valfaratva) FROM reperebonfiscal r WHERE r.idcmlogbonfiscal = "
                  "lb.idcmlogbonfiscal) AS valdiscount, "
                  "CAST(NULL AS varchar(50)) AS cardfidelitate, CAST(NULL AS integer) AS cardfidelitatecotadiscount "
                  "FROM cmlogbonfiscal lb ")
              + kJoinModPlata + filtre + QStringLiteral("ORDER BY lb.momenttrimitere");
    } else {
        sql = QStringLiteral("SELECT z.momenttrimitere, z.nusuntinmiscare, "
                             "(SELECT sum(r.coeficient / 100 * r.valfaratva) FROM reperebonfiscal r WHERE "
                             "DATE(r.datadoc) = z.momenttrimitere) AS valdiscount, "
                             "z.modplata1, z.modplata2, z.modplata3, z.totalbon, z.sumaincasata1, z.sumaincasata2, "
                             "z.sumaincasata3, z.cardfidelitate, z.cardfidelitatecotadiscount FROM ("
                             "SELECT DATE(lb.momenttrimitere) AS momenttrimitere, CAST('0' AS text) AS nusuntinmiscare, "
                             "mp1.dencmmodplatabf AS modplata1, mp2.dencmmodplatabf AS modplata2, "
                             "mp3.dencmmodplatabf AS modplata3, sum(lb.totalbon) AS totalbon, "
                             "sum(lb.sumaincasata1) AS sumaincasata1, sum(lb.sumaincasata2) AS sumaincasata2, "
                             "sum(lb.sumaincasata3) AS sumaincasata3, CAST(NULL AS varchar(50)) AS cardfidelitate, "
                             "CAST(NULL AS integer) AS cardfidelitatecotadiscount "
                             "FROM cmlogbonfiscal lb ")
              + kJoinModPlata + filtre
              + QStringLiteral("GROUP BY 1, 3, 4, 5) z ORDER BY z.momenttrimitere, z.modplata1, z.modplata2, "
                               "z.modplata3");
    }
    listaBonuriQ->setSql(sql);
    listaBonuriQ->clearParams();
    const QString start = utilityFM()->convertesteDataPentruSql(delaEB->text());
    const QString sfarsit = utilityFM()->convertesteDataPentruSql(panalaEB->text());
    listaBonuriQ->setParam(QStringLiteral("pdatastart"), start);
    listaBonuriQ->setParam(QStringLiteral("pdataend"), sfarsit);
    if (!produs.isEmpty())
        listaBonuriQ->setParam(QStringLiteral("pdenprodus"),
                               (QStringLiteral("%") + produs + QStringLiteral("%")).toUpper().replace(
                                   QLatin1Char(' '), QLatin1Char('%')));
    if (!card.isEmpty())
        listaBonuriQ->setParam(QStringLiteral("pcard"), QString(QStringLiteral("%") + card.toUpper() + QStringLiteral("%")));
    if (!valoare.isEmpty())
        listaBonuriQ->setParam(QStringLiteral("pvaloarebon"), valoareBon);
    try {
        listaBonuriQ->open();
    } catch (const platform::DbError &e) {
        platform::ui::error(e.message());
    }
}

void TlistaBonuriFiscaleEmiseFM::listaBonuriDSDataChange()
{
    bonQ->close();
    if (!listaBonuriQ->isActive() || listaBonuriQ->isEmpty())
        return;
    bonQ->clearParams();
    if (distinctRB->isChecked()) {
        const bool doarBon = !listaBonuriQ->field(QStringLiteral("doarbon")).asString().trimmed().isEmpty();
        bonQ->setSql(QStringLiteral("SELECT ")
                     + (doarBon ? coloaneLinie(QStringLiteral("reperebonfiscaldoarbon"),
                                               QStringLiteral("idreperbonfiscaldoarbon"), false)
                                : coloaneLinie(QStringLiteral("reperebonfiscal"), QStringLiteral("idreperbonfiscal"),
                                               true))
                     + QStringLiteral("WHERE r.idcmlogbonfiscal = :pidcmlogbonfiscal ORDER BY r.moment"));
        bonQ->setParam(QStringLiteral("pidcmlogbonfiscal"),
                       listaBonuriQ->field(QStringLiteral("idcmlogbonfiscal")).asInteger());
    } else {
        const QString gest = filtruGestiuniSelectate();
        bonQ->setSql(QStringLiteral("SELECT * FROM (SELECT ")
                     + coloaneLinie(QStringLiteral("reperebonfiscal"), QStringLiteral("idreperbonfiscal"), true)
                     + QStringLiteral("WHERE r.datadoc = :pdatadoc ") + gest + QStringLiteral(" UNION SELECT ")
                     + coloaneLinie(QStringLiteral("reperebonfiscaldoarbon"),
                                    QStringLiteral("idreperbonfiscaldoarbon"), false)
                     + QStringLiteral("WHERE r.datadoc = :pdatadoc ") + gest
                     + QStringLiteral(") u ORDER BY u.moment"));
        bonQ->setParam(QStringLiteral("pdatadoc"), listaBonuriQ->field(QStringLiteral("momenttrimitere")).asDate());
    }
    try {
        bonQ->open();
    } catch (const platform::DbError &e) {
        platform::ui::error(e.message());
    }
    dataBTEB->setText(
        listaBonuriQ->field(QStringLiteral("momenttrimitere")).asDateTime().date().toString(QStringLiteral("dd.MM.yyyy")));
}

void TlistaBonuriFiscaleEmiseFM::incarcaListaGestiuni()
{
    listaGestiuniLV->clear();
    try {
        listaGestiuniQ->close();
        listaGestiuniQ->setParam(QStringLiteral("pdatadela"), utilityFM()->convertesteDataPentruSql(delaEB->text()));
        listaGestiuniQ->setParam(QStringLiteral("pdatapanala"), utilityFM()->convertesteDataPentruSql(panalaEB->text()));
        listaGestiuniQ->open();
    } catch (const std::exception &) {
        return; // a date still being typed
    }
    for (listaGestiuniQ->first(); !listaGestiuniQ->eof(); listaGestiuniQ->next()) {
        QTreeWidgetItem *it = listaGestiuniLV->addItem(
            listaGestiuniQ->field(QStringLiteral("cod")).asString(),
            {listaGestiuniQ->field(QStringLiteral("den")).asString(),
             listaGestiuniQ->field(QStringLiteral("idgestiune")).asString()});
        it->setCheckState(0, Qt::Unchecked);
    }
    listaGestiuniQ->close();
}

QString TlistaBonuriFiscaleEmiseFM::filtruGestiuniSelectate() const
{
    QStringList iduri;
    for (int i = 0; i < listaGestiuniLV->itemCount(); ++i)
        if (listaGestiuniLV->item(i)->checkState(0) == Qt::Checked)
            iduri << QString::number(listaGestiuniLV->text(i, 2).toInt());
    if (iduri.isEmpty())
        return QString();
    return QStringLiteral(" AND g.idgestiune IN( ") + iduri.join(QStringLiteral(", ")) + QStringLiteral(") ");
}

void TlistaBonuriFiscaleEmiseFM::BitBtn4Click()
{
    const QString subtitlu = valoareBonEB->text().trimmed().isEmpty()
                                 ? QString()
                                 : QStringLiteral("Bonurile fiscale cu valoare ") + semnCBX->currentText()
                                       + QStringLiteral(" ") + valoareBonEB->text();
    office::exportaGridInExcel(DBGrid1,
                               QStringLiteral("Lista bonuri fiscale") + QStringLiteral(" in perioada ") + delaEB->text()
                                   + QStringLiteral(" - ") + panalaEB->text(),
                               subtitlu);
}

void TlistaBonuriFiscaleEmiseFM::BitBtn2Click()
{
    QString total, moment;
    if (listaBonuriQ->isActive() && !listaBonuriQ->isEmpty()) {
        total = listaBonuriQ->field(QStringLiteral("totalbon")).asString();
        moment = listaBonuriQ->field(QStringLiteral("momenttrimitere")).asString();
    }
    office::exportaGridInExcel(bonDBG, QStringLiteral("Continut bon fiscal"),
                               QStringLiteral("Valoare ") + total + QStringLiteral(" moment generare") + moment);
}

void TlistaBonuriFiscaleEmiseFM::PopupMenu1Popup()
{
    stergeBonMI->setEnabled(principalFM()->optiune138 == 1 && distinctRB->isChecked());
}

void TlistaBonuriFiscaleEmiseFM::PopupMenu2Popup()
{
    NUSCADEdinstocPRODUSULSELECTATdinBONULFISCAL1->setEnabled(false);
    SCADEdinstocPRODUSULSELECTATdinBONULFISCAL1->setEnabled(false);
    if (peZileRB->isChecked() || !bonQ->isActive() || bonQ->isEmpty()
        || bonQ->field(QStringLiteral("idreper")).asInteger() <= 0)
        return;
    const bool dinStoc = bonQ->field(QStringLiteral("dinstoc")).asString() == QLatin1String("X");
    NUSCADEdinstocPRODUSULSELECTATdinBONULFISCAL1->setEnabled(dinStoc);
    SCADEdinstocPRODUSULSELECTATdinBONULFISCAL1->setEnabled(!dinStoc);
}

TlistaBonuriFiscaleEmiseFM *listaBonuriFiscaleEmiseFM()
{
    return platform::ui::instance<TlistaBonuriFiscaleEmiseFM>();
}
