/*
 * Looks up an exchange rate by date and currency pair and multiplies a price by it. A change of
 * date or of either currency leads to citesteCursLaData, which fills the rate box and then calls
 * calculeazaPretEchivalent; a change of the price calls the latter directly. The two currency
 * queries stay open after the first FormActivate, and their current rows remember the chosen
 * currencies. The calculation sets the separators in platform::formatSettings(), which other
 * windows read as well.
 */
#include "invoicing/convertestePret.h"

#include "admin/ajutorFerestre.h"
#include "app/calendar.h"
#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include <cmath>
#include <stdexcept>

TconvertestePretFM *convertestePretFM()
{
    return platform::ui::instance<TconvertestePretFM>();
}

namespace {

// Lists the currencies whose dataf is null, sorted by ordine. Both combos use this text, but
// through separate queries, since each needs a current row of its own.
const QString kMonede = QStringLiteral("select codvaluta, descrvaluta, ordine, CAST(codvaluta || ' - ' || descrvaluta "
                                       "AS CHAR(254)) AS moneda from valuta where dataf is null order by ordine");

void coloreaza(QWidget *w, bool areFocus)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, utilityFM()->alegeCuloareFundal(areFocus));
    w->setPalette(p);
}

// The value rounded to the decimals, grouped by thousands with the
// separators of the moment.
QString scrieCuMii(double valoare, int zecimale)
{
    // With a point for thousands and a comma for decimals, 1234567.891 at two decimals is first
    // rounded to 1234567.89 and comes out as 1.234.567,89. The sign is set aside by fabs so that
    // it does not count as a digit in the grouping.
    const platform::FormatSettings &f = platform::formatSettings();
    QString text = QString::number(std::fabs(valoare), 'f', qMax(0, zecimale));
    QString intreg = text.section(QLatin1Char('.'), 0, 0);
    const QString fractie = text.section(QLatin1Char('.'), 1);
    // Works from the right, so an insertion does not shift the positions still to come: for
    // 1234567 the separators go in at 4 and then at 1. With three digits or fewer the loop does
    // not run.
    for (int i = intreg.size() - 3; i > 0; i -= 3)
        intreg.insert(i, f.thousandSeparator);
    QString rezultat = intreg;
    if (!fractie.isEmpty())
        rezultat += f.decimalSeparator + fractie;
    // A small negative value can round to zero: -0.004 at two decimals is written 0,00, without a
    // minus.
    const bool zero = QString::number(std::fabs(valoare), 'f', qMax(0, zecimale)).toDouble() == 0.0;
    return (valoare < 0 && !zero ? QStringLiteral("-") : QString()) + rezultat;
}

// The filter of the price and rate boxes: "." becomes ","; digits,
// Backspace, "," and "-" pass; anything else is refused with the message.
void filtreazaNumar(QChar &tasta, QLineEdit *caseta, const QString &mesaj)
{
    // Done before the test below, so a typed point is accepted as the decimal comma.
    if (tasta == QLatin1Char('.'))
        tasta = QLatin1Char(',');
    if ((tasta >= QLatin1Char('0') && tasta <= QLatin1Char('9')) || tasta == QLatin1Char('\b')
        || tasta == QLatin1Char(',') || tasta == QLatin1Char('-'))
        return;
    // An empty QChar cancels the key for the caller, so the refused character does not reach the
    // box.
    tasta = QChar();
    platform::ui::message(mesaj, QStringLiteral("Mesaj"));
    caseta->setFocus();
}

} // namespace

TconvertestePretFM::TconvertestePretFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("convertestePretFM"));
    setWindowTitle(QStringLiteral("Converteste pret"));

    platform::Database &db = principalFM()->facturareDB;
    monedaValutaQ = new platform::Query(db, this);
    monedaValutaQ->setObjectName(QStringLiteral("monedaValutaQ"));
    monedaValutaQ->setSql(kMonede);
    monedaReferintaQ = new platform::Query(db, this);
    monedaReferintaQ->setObjectName(QStringLiteral("monedaReferintaQ"));
    monedaReferintaQ->setSql(kMonede);

    auto camp = [this](const char *nume) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nume));
        return e;
    };
    auto lista = [this](const char *nume) {
        auto *c = new platform::ui::LookupCombo(this);
        c->setObjectName(QLatin1String(nume));
        return c;
    };
    dataEB = camp("dataEB");
    dataEB->setReadOnly(true);
    monedaValutaDBLCB = lista("monedaValutaDBLCB");
    monedaValutaDBLCB->setDataset(monedaValutaQ, QStringLiteral("codvaluta"), QStringLiteral("moneda"));
    cursSchimbEB = camp("cursSchimbEB");
    monedaReferintaDBLCB = lista("monedaReferintaDBLCB");
    monedaReferintaDBLCB->setDataset(monedaReferintaQ, QStringLiteral("codvaluta"), QStringLiteral("moneda"));
    dataCursAfisatEB = camp("dataCursAfisatEB");
    dataCursAfisatEB->setReadOnly(true);
    dataCursAfisatEB->setText(QStringLiteral("-"));
    pretEB = camp("pretEB");
    monedaValutaLL = new QLabel(this);
    monedaValutaLL->setObjectName(QStringLiteral("monedaValutaLL"));
    monedaReferintaLL = new QLabel(this);
    monedaReferintaLL->setObjectName(QStringLiteral("monedaReferintaLL"));
    pretEchivalentEB = camp("pretEchivalentEB");
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);
    iesireBB->setObjectName(QStringLiteral("iesireBB"));

    auto *l = new QGridLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Curs la data"), this), 0, 0);
    l->addWidget(dataEB, 0, 1);
    l->addWidget(new QLabel(QStringLiteral("Data cursului afisat"), this), 0, 3);
    l->addWidget(dataCursAfisatEB, 0, 4);
    l->addWidget(new QLabel(QStringLiteral("Moneda"), this), 1, 0);
    l->addWidget(new QLabel(QStringLiteral("Echivalent"), this), 1, 3);
    l->addWidget(new QLabel(QStringLiteral("1"), this), 2, 0);
    l->addWidget(monedaValutaDBLCB, 2, 1);
    l->addWidget(new QLabel(QStringLiteral("="), this), 2, 2);
    l->addWidget(cursSchimbEB, 2, 3);
    l->addWidget(monedaReferintaDBLCB, 2, 4);
    l->addWidget(new QLabel(QStringLiteral("Pret"), this), 3, 0);
    l->addWidget(pretEB, 3, 1);
    l->addWidget(monedaValutaLL, 3, 2);
    l->addWidget(pretEchivalentEB, 3, 3);
    l->addWidget(monedaReferintaLL, 3, 4);
    l->addWidget(iesireBB, 4, 4);

    interfata::laClick(dataEB, [this] { dataEBClick(); });
    // Every key is swallowed and opens the calendar instead, so the date text has the one format
    // that citesteCursLaData parses.
    onKeyPress(dataEB, [this](QChar &tasta) {
        tasta = QChar();
        dataEBClick();
    });
    // dataEBClick only writes the text; the rate is looked up from this signal, and picking the
    // same date again causes no new lookup.
    connect(dataEB, &QLineEdit::textChanged, this, [this] { citesteCursLaData(); });
    connect(monedaValutaDBLCB, &QComboBox::activated, this, [this] { monedaValutaDBLCBCloseUp(); });
    connect(monedaReferintaDBLCB, &QComboBox::activated, this, [this] { monedaReferintaDBLCBCloseUp(); });
    connect(pretEB, &QLineEdit::textChanged, this, [this] { calculeazaPretEchivalent(); });
    onKeyPress(pretEB, [this](QChar &tasta) { pretEBKeyPress(tasta); });
    onKeyPress(cursSchimbEB, [this](QChar &tasta) { cursSchimbEBKeyPress(tasta); });
    for (QLineEdit *e : {dataEB, pretEB, cursSchimbEB, pretEchivalentEB}) {
        interfata::laIntrare(e, [e] { coloreaza(e, true); });
        onExit(e, [e] { coloreaza(e, false); });
    }
    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });
}

TconvertestePretFM::~TconvertestePretFM() = default;

void TconvertestePretFM::FormActivate()
{
    for (auto [q, combo] : {std::pair{monedaValutaQ, monedaValutaDBLCB},
                            std::pair{monedaReferintaQ, monedaReferintaDBLCB}}) {
        // The query is opened once and stays open, so on later activations only the combo is set
        // again, to the query's current row.
        if (!q->isActive()) {
            q->open();
            combo->reload();
        }
        if (!q->isEmpty())
            combo->setKeyValue(q->field(QStringLiteral("codvaluta")).asExactText());
    }
}

void TconvertestePretFM::dataEBClick()
{
    platform::formatSettings().dateSeparator = QLatin1Char('.');
    platform::formatSettings().shortDateFormat = QStringLiteral("dd.MM.yyyy");
    platform::ui::showModal(calendarFM());
    dataEB->setText(calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy")));
}

void TconvertestePretFM::monedaValutaDBLCBCloseUp()
{
    // Moves the query to the chosen currency; otherwise the next FormActivate would put the combo
    // back on the previous row.
    monedaValutaQ->locate(QStringLiteral("codvaluta"), monedaValutaDBLCB->keyValue());
    monedaValutaLL->setText(monedaValutaDBLCB->currentText());
    citesteCursLaData();
}

void TconvertestePretFM::monedaReferintaDBLCBCloseUp()
{
    monedaReferintaQ->locate(QStringLiteral("codvaluta"), monedaReferintaDBLCB->keyValue());
    monedaReferintaLL->setText(monedaReferintaDBLCB->currentText());
    citesteCursLaData();
}

void TconvertestePretFM::citesteCursLaData()
{
    if (!monedaValutaQ->isActive() || !monedaReferintaQ->isActive())
        return;
    double valoare = 0.0;
    QString dataCurs = QStringLiteral("-");
    // An empty or malformed date skips the query, and the boxes get a rate of 0 and a dash.
    const QDate data = QDate::fromString(dataEB->text().trimmed(), QStringLiteral("dd.MM.yyyy"));
    if (data.isValid()) {
        platform::Query q(principalFM()->facturareDB);
        // Takes the latest rate on or before the date: with rates stored for the 3rd and the 7th,
        // the 5th gets that of the 3rd. dataCursAfisatEB then shows the 3rd, so the user sees how
        // old the rate is.
        q.setSql(QStringLiteral("select valoare, datacurs from cursvalutar where codvaluta = :pcodvaluta and "
                                "codreferinta = :pcodreferinta and datacurs <= :pdatacurs order by datacurs desc "
                                "limit 1"));
        q.setParam(QStringLiteral("pcodvaluta"), monedaValutaDBLCB->keyValue());
        q.setParam(QStringLiteral("pcodreferinta"), monedaReferintaDBLCB->keyValue());
        q.setParam(QStringLiteral("pdatacurs"), data);
        q.open();
        if (!q.isEmpty()) {
            valoare = q.field(QStringLiteral("valoare")).asFloat();
            dataCurs = q.field(QStringLiteral("datacurs")).asDate().toString(QStringLiteral("dd.MM.yyyy"));
        }
    }
    // Fifteen significant digits keep a rate such as 4.9765 free of binary noise; its point is
    // then changed to the current decimal separator.
    cursSchimbEB->setText(
        QString::number(valoare, 'g', 15).replace(QLatin1Char('.'), platform::formatSettings().decimalSeparator));
    dataCursAfisatEB->setText(dataCurs);
    // Writing the rate box starts no calculation by itself, so the result is refreshed here.
    calculeazaPretEchivalent();
}

void TconvertestePretFM::calculeazaPretEchivalent()
{
    double curs = 0.0;
    double pret = 0.0;
    try {
        curs = utilityFM()->textInNumar(cursSchimbEB->text());
        pret = utilityFM()->textInNumar(pretEB->text());
    } catch (const std::invalid_argument &) {
        // Text that is not a number blanks the result, so no equivalent from earlier input is left
        // for an opener to take over.
        pretEchivalentEB->clear();
        return;
    }
    // Must precede scrieCuMii, which reads both separators. A price of 1000 at a rate of 4.9765
    // with two decimals gives 4.976,50 there.
    platform::formatSettings().thousandSeparator = QLatin1Char('.');
    platform::formatSettings().decimalSeparator = QLatin1Char(',');
    const int zecimale = principalFM()->optiune133;
    pretEchivalentEB->setText(utilityFM()->formateazaNumar(scrieCuMii(pret * curs, zecimale), zecimale));
}

void TconvertestePretFM::pretEBKeyPress(QChar &tasta)
{
    filtreazaNumar(tasta, pretEB, QStringLiteral("Pretul accepta numai CIFRE !"));
}

void TconvertestePretFM::cursSchimbEBKeyPress(QChar &tasta)
{
    filtreazaNumar(tasta, cursSchimbEB, QStringLiteral("Valoarea accepta numai CIFRE !"));
}

void TconvertestePretFM::iesireBBClick()
{
    close();
}
