#include "app/principal.h"

#include "app/actualizare.h"
#include "app/configurare.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/sys/host.h"
#include "platform/sys/odbcini.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kRolDenumire = Qt::UserRole + 1;

// The company list shows "name (code)" where the name is known.
class DelegatFirma : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString denumire = index.data(kRolDenumire).toString();
        if (!denumire.isEmpty())
            option->text = denumire;
    }
};

const QString kSufixDsn = QStringLiteral("PGSQLDSN");
const QString kSufixRetea = QStringLiteral("PGSQLDSN_IP");

// "db12345678PGSQLDSN" or "db12345678PGSQLDSN_IP" -> "12345678"; "" for any other name.
QString codFirmaDinSursaDate(const QString &sursa)
{
    static const QRegularExpression re(QStringLiteral("^db([0-9]+)PGSQLDSN(_IP)?$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(sursa);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString cifre(const QString &text)
{
    QString r;
    for (const QChar c : text) {
        if (c.isDigit())
            r.append(c);
    }
    return r;
}

} // namespace

TprincipalFM::TprincipalFM(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("principalFM"));
    setWindowTitle(QStringLiteral("Merivalto"));
    // The decimal separator of the computer's regional settings, for the
    // number formats of the spreadsheet exports.
    textSeparatorZecimal = QLocale::system().decimalPoint();

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);

    auto *firmaRand = new QHBoxLayout;
    auto *firmaLL = new QLabel(QStringLiteral("Firma"), central);
    bazaCB = new QComboBox(central);
    bazaCB->setObjectName(QStringLiteral("bazaCB"));
    bazaCB->setMinimumWidth(220);
    bazaCB->setItemDelegate(new DelegatFirma(bazaCB));
    firmaLL->setBuddy(bazaCB);
    denumireFirmaLL = new QLabel(central);
    denumireFirmaLL->setObjectName(QStringLiteral("denumireFirmaLL"));
    firmaRand->addWidget(firmaLL);
    firmaRand->addWidget(bazaCB);
    firmaRand->addWidget(denumireFirmaLL);
    firmaRand->addStretch(1);
    layout->addLayout(firmaRand);

    auto *casaRand = new QHBoxLayout;
    casaMarcatCurentaLL = new QLabel(QStringLiteral("Selectati modelul de casa de marcat utilizat in aceasta locatie"),
                                     central);
    casaMarcatCurentaDBLCB = new platform::ui::LookupCombo(central);
    casaMarcatCurentaDBLCB->setObjectName(QStringLiteral("casaMarcatCurentaDBLCB"));
    casaRand->addWidget(casaMarcatCurentaLL);
    casaRand->addWidget(casaMarcatCurentaDBLCB);
    casaRand->addStretch(1);
    layout->addLayout(casaRand);
    casaMarcatCurentaLL->hide();
    casaMarcatCurentaDBLCB->hide();

    layout->addWidget(construiesteButoanele(central));
    layout->addStretch(1);
    setCentralWidget(central);

    versiuneLL = new QLabel(this);
    versiuneLL->setObjectName(QStringLiteral("versiuneLL"));
    statusBar()->addPermanentWidget(versiuneLL);

    casaMarcatCurentaQ = new platform::Query(facturareDB, this);
    casaMarcatCurentaQ->setSql(QStringLiteral("SELECT * FROM cmnumarlogic"));
    connect(casaMarcatCurentaQ, &platform::Query::reopened, this, [this] { casaMarcatCurentaQDataChange(); });
    connect(casaMarcatCurentaDBLCB, &QComboBox::activated, this, [this] {
        if (casaMarcatCurentaQ->isActive()
            && casaMarcatCurentaQ->locate(QStringLiteral("idcmnumarlogic"), casaMarcatCurentaDBLCB->keyValue()))
            casaMarcatCurentaQDataChange();
    });

    sagaDB.setParams(QStringLiteral("sagaDBF"), QString(), QString());
    sagaQ = new platform::Query(sagaDB, this);
    sagaQ->setSql(QStringLiteral("select * from saga\\clienti"));

    construiesteMeniul();
    incarcaFirme();
    connect(bazaCB, &QComboBox::currentIndexChanged, this, [this] { bazaCBChange(); });
    aplicaVizibilitateMeniu();
    resize(1240, 640);
}

TprincipalFM::~TprincipalFM() = default;

int TprincipalFM::valoareCurentaSecventa(const QString &numeSecventa)
{
    // currval() of this session: the id this connection drew last. The name
    // is bound, so no caller text becomes SQL.
    platform::Query q(facturareDB);
    q.setSql(QStringLiteral("SELECT currval(CAST(:psecventa AS regclass)) AS vid"));
    q.setParam(QStringLiteral("psecventa"), numeSecventa);
    q.open();
    return q.field(QStringLiteral("vid")).asInteger();
}

QString TprincipalFM::numeCalculator()
{
    return platform::host::computerName();
}

QList<QPair<QString, QString>> TprincipalFM::firmeleCalculatorului()
{
    QList<QPair<QString, QString>> firme;
    QHash<QString, int> pozitie;
    const QStringList surse = platform::odbc::dataSources();
    for (const QString &sursa : surse) {
        const QString cod = codFirmaDinSursaDate(sursa);
        if (cod.isEmpty())
            continue;
        const bool retea = sursa.endsWith(kSufixRetea, Qt::CaseInsensitive);
        auto it = pozitie.find(cod);
        if (it == pozitie.end()) {
            pozitie.insert(cod, firme.size());
            firme.append({cod, sursa});
        } else if (!retea) {
            // The data source of this computer's own server wins over the network one.
            firme[*it].second = sursa;
        }
    }
    return firme;
}

void TprincipalFM::incarcaFirme()
{
    const QString selectata = bazaCB->currentText();
    const QSignalBlocker blocker(bazaCB);
    bazaCB->clear();
    const auto firme = firmeleCalculatorului();
    for (const auto &firma : firme) {
        bazaCB->addItem(firma.first, firma.second);
        // The list shows each company by name; the box keeps the code, which
        // the program uses as the company's key.
        const QString denumire = platform::odbc::readValue(firma.second, QStringLiteral("Description"));
        if (!denumire.isEmpty())
            bazaCB->setItemData(bazaCB->count() - 1,
                                QString(denumire + QStringLiteral(" (") + firma.first + QLatin1Char(')')), kRolDenumire);
        // The driver options every company's data source needs. Protocol
        // 7.4-0: after a failed statement the server refuses every further
        // statement of the transaction until it is rolled back (the driver
        // neither rolls back by itself nor starts a new transaction behind
        // the program's back), and savepoints work. Parameters are sent
        // inside the statement text by the driver (one round trip per
        // statement).
        platform::odbc::writeValue(firma.second, QStringLiteral("Protocol"), QStringLiteral("7.4-0"));
        platform::odbc::writeValue(firma.second, QStringLiteral("UseServerSidePrepare"), QStringLiteral("0"));
    }
    const int index = bazaCB->findText(selectata);
    bazaCB->setCurrentIndex(index >= 0 ? index : (bazaCB->count() > 0 ? 0 : -1));
    bazaCBChange();
}

QString TprincipalFM::sursaDateFirma() const
{
    return bazaCB->currentData().toString();
}

QString TprincipalFM::numeServer() const
{
    const QString sursa = sursaDateFirma();
    if (sursa.isEmpty())
        return QString();
    return platform::odbc::readValue(sursa, QStringLiteral("Servername"));
}

void TprincipalFM::bazaCBChange()
{
    if (esteConectat)
        return;
    const QString cod = bazaCB->currentText();
    numeBazaDate = cod.isEmpty() ? QString() : QStringLiteral("db") + cifre(cod);
    facturareDB.setParams(sursaDateFirma(), QString(), QString());
    denumireFirmaLL->setText(sursaDateFirma().isEmpty()
                                 ? QString()
                                 : platform::odbc::readValue(sursaDateFirma(), QStringLiteral("Description")));
    calculeazaRegistruBanca();
}

void TprincipalFM::calculeazaRegistruBanca()
{
    const QString configurata = cifre(Configurare::citeste().firmaRegistreBanca);
    registruBancaActiv = !configurata.isEmpty() && cifre(bazaCB->currentText()) == configurata;
    aplicaVizibilitateMeniu();
}

void TprincipalFM::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Windows copy these before they read or format numbers.
    platform::formatSettings().thousandSeparator = separatorMii;
    platform::formatSettings().decimalSeparator = separatorZecimal;
    if (m_afisatPrimaData)
        return;
    m_afisatPrimaData = true;
    versiuneLL->setText(QStringLiteral("Versiune: ") + Actualizare::versiuneInstalata());
    // The update site is asked once the window is on the screen.
    QTimer::singleShot(0, this, [] { Actualizare().verifica(); });
}

TprincipalFM *principalFM()
{
    return platform::ui::instance<TprincipalFM>();
}
