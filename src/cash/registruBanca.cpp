/*
 * Turns the cash book window into a bank register by replacing the queries, filter and texts that
 * the base listing asks for, while the day loop and the totals stay in TregistruCasaFM. FormShow
 * fills the currencies, dates and accounts and then starts the listing, which calls back into
 * surseLinii, ordineLinii and, through the balance calculation, surseSold. The chosen account is
 * read live from the widgets by contAles. conditieCont writes it into the SQL and legaFiltru binds
 * it, so both must keep the same test.
 */
#include "cash/registruBanca.h"

#include "app/calendar.h"
#include "app/principal.h"
#include "cash/rapRegCasa.h"
#include "platform/db/query.h"
#include "platform/report/components.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidgetItem>

// The base constructor has already built and connected its widgets, so this one relabels them,
// adds the account controls and hides what the bank has no use for. The hidden widgets must stay
// alive because base methods still touch them, as the listing does with schimbaCasaPanel.
TregistruBancaFM::TregistruBancaFM(QWidget *parent)
    : TregistruCasaFM(parent)
{
    setObjectName(QStringLiteral("registruBancaFM"));
    setWindowTitle(QStringLiteral("Registrul de banca"));
    Label3->setText(QStringLiteral("Moneda"));
    emicontbancaTT = new platform::Query(principalFM()->facturareDB, this);
    // The cash desk's place holds the own bank account.
    casierieLL->setText(QStringLiteral("Cont"));
    casierieLL->setVisible(true);
    emicontbancaDBLCB = new platform::ui::LookupCombo(this);
    emicontbancaDBLCB->setMinimumWidth(220);
    emicontbancaDBLCB->setVisible(false);
    toateConturileCB = new QCheckBox(QStringLiteral("Toate CONTURILE CUMULAT"), this);
    // This relies on the row with the dates being the first item of the window's layout. The combo
    // takes the index of the cash-desk combo and the check box the next one, so both end up just
    // before it. If the first item is not a box layout, the cast gives null and the controls stay
    // outside the layout.
    if (auto *rand = qobject_cast<QBoxLayout *>(casierieDBLCB->parentWidget()->layout()->itemAt(0)->layout())) {
        const int i = rand->indexOf(casierieDBLCB);
        rand->insertWidget(i, emicontbancaDBLCB);
        rand->insertWidget(i + 1, toateConturileCB);
    }
    ListView1->headerItem()->setText(0, QString());
    // The col constants count the columns after the caption, hence the + 1 for the tree column.
    ListView1->headerItem()->setText(colCasa + 1, QStringLiteral("CONT"));
    for (QWidget *w : std::initializer_list<QWidget *>{pageNumberEB, pageNumberLL, alteDateMM, alteDateLL,
                                                       schimbaCasaPanel, meniuFereastra, genereazaBB})
        w->setVisible(false);
    Modificadatadocumentului1->setVisible(false);
    N2->setVisible(false);
    N3->setVisible(false);
}

TregistruBancaFM::~TregistruBancaFM() = default;

TregistruBancaFM *registruBancaFM()
{
    return platform::ui::instance<TregistruBancaFM>();
}

// The base version is not called, so the cash desks, option 26 and the header text are not loaded
// here.
void TregistruBancaFM::FormShow()
{
    valutaQR->close();
    // Trimming the codes from plati lets the UNION merge those that differ from the other table's
    // only by trailing spaces.
    valutaQR->setSql(QStringLiteral("SELECT DISTINCT codvaluta::varchar AS codvaluta FROM alte_doc_plata WHERE codvaluta "
                                    "IS NOT NULL UNION SELECT DISTINCT trim(codvaluta)::varchar FROM plati WHERE "
                                    "codvaluta IS NOT NULL"));
    valutaQR->open();
    valutaDBLCB->setDataset(valutaQR, QStringLiteral("codvaluta"), QStringLiteral("codvaluta"));
    valutaDBLCB->setCurrentIndex(valutaQR->isEmpty() ? -1 : 0);
    if (dataStartEB->text().trimmed().isEmpty() || dataFinalEB->text().trimmed().isEmpty()) {
        const QString azi = calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy"));
        dataStartEB->setText(azi);
        dataFinalEB->setText(azi);
    }
    emicontbancaTT->close();
    emicontbancaTT->setSql(QStringLiteral("SELECT idemicontbanca, nrcont FROM emicontbanca ORDER BY ordine, nrcont"));
    emicontbancaTT->open();
    casierieLL->setVisible(true);
    casierieDBLCB->setVisible(false);
    casierieCB->setVisible(false);
    // Without own accounts the combo stays hidden, which contAles takes as no restriction, so the
    // register still lists all bank documents.
    if (emicontbancaTT->isEmpty()) {
        emicontbancaTT->close();
        emicontbancaDBLCB->setVisible(false);
    } else {
        emicontbancaDBLCB->setDataset(emicontbancaTT, QStringLiteral("idemicontbanca"), QStringLiteral("nrcont"));
        emicontbancaDBLCB->setVisible(true);
        ListView1->setColumnWidth(colCursSchimb + 1, 70);
    }
    afiseazaBBClick();
}

void TregistruBancaFM::FormClose(platform::ui::CloseAction &)
{
    emicontbancaDBLCB->setVisible(false);
    emicontbancaTT->close();
    valutaQR->close();
}

void TregistruBancaFM::ListView1Click()
{
    TregistruCasaFM::ListView1Click();
    // Moving a document to another cash desk has no meaning for the bank.
    N2->setVisible(false);
    N3->setVisible(false);
}

int TregistruBancaFM::contAles() const
{
    // isHidden tests the widget's own flag, so a chosen account counts even while the window is
    // not yet on screen, when isVisible would be false. A hidden or blank combo, or the tick for
    // all accounts, gives 0.
    if (emicontbancaDBLCB->isHidden() || emicontbancaDBLCB->currentText().trimmed().isEmpty()
        || toateConturileCB->isChecked())
        return 0;
    return emicontbancaDBLCB->keyValue().toInt();
}

QString TregistruBancaFM::conditieCont(const QString &coloana) const
{
    // The parameter appears in the SQL only when an account is chosen, the same test under which
    // legaFiltru binds it. The caller passes the column with its alias, since each half of a UNION
    // has its own.
    return contAles() > 0 ? QStringLiteral(" AND ") + coloana + QStringLiteral(" = :pidemicontbanca") : QString();
}

void TregistruBancaFM::legaFiltru(platform::Query &q) const
{
    if (contAles() > 0)
        q.setParam(QStringLiteral("pidemicontbanca"), contAles());
}

QString TregistruBancaFM::mesajFaraOperatiuni() const
{
    return QStringLiteral("Nu sunt operatiuni prin BANCA in perioada selectata!");
}

QString TregistruBancaFM::ordineLinii() const
{
    // Here idcasierie carries the account, so the lines of a day run account by account and those
    // without one come last.
    return QStringLiteral("u.idcasierie NULLS LAST, u.idplata, u.incasare, u.plata, u.denfirma");
}

// The account travels in the cash desk's columns of the line model.
QString TregistruBancaFM::surseLinii() const
{
    // The column order and the names given in the first SELECT are a contract with the base
    // listing, which reads them by name from the union. deunde marks the source, '0' for plati and
    // '1' for alte_doc_plata. The inner join with firma leaves out documents without a partner.
    // semnat is the movement of the balance: a collection of 100 counts +100, a payment of 30
    // counts -30, and any operation other than 1 also counts as negative.
    return QStringLiteral(
               "SELECT p.idoperatiune, p.idplata, trim(p.observatii) AS explicatii, trim(f.denfirma) AS denfirma, "
               "m.descmodplata, p.nrdocplata::varchar AS seria, p.datadocplata AS data, CASE WHEN p.idoperatiune = 1 "
               "THEN p.valoareplata END AS incasare, CASE WHEN p.idoperatiune = 2 THEN p.valoareplata END AS plata, "
               "trim(p.codvaluta)::varchar AS codvaluta, p.idemicontbanca AS idcasierie, e.nrcont AS dencasierie, "
               "'0' AS deunde, p.cursschimb, round(p.valoareplata * p.cursschimb, 2) AS echivalentRON, CASE WHEN "
               "p.idoperatiune = 1 THEN p.valoareplata WHEN p.idoperatiune = 2 THEN -p.valoareplata ELSE "
               "-p.valoareplata END AS semnat "
               "FROM plati p JOIN firma f ON f.idfirma = p.idfirma LEFT JOIN modplata m ON m.codmodplata = "
               "p.codmodplata LEFT JOIN emicontbanca e ON e.idemicontbanca = p.idemicontbanca "
               "WHERE p.codmodplata IN (SELECT codmodplata FROM modplata WHERE docbanca = 1) AND p.codvaluta = "
               ":pcodvaluta AND p.datadocplata BETWEEN CAST(:pstart AS DATE) AND CAST(:pfinal AS DATE)")
        + conditieCont(QStringLiteral("p.idemicontbanca"))
        + QStringLiteral(
              " UNION ALL SELECT a.idoperatiunebanca, a.idaltedocplata, trim(a.descrieredoc), trim(f.denfirma), CASE "
              "WHEN a.codmodplata > 0 THEN m.descmodplata ELSE t.descrtipdoc END, a.seriedoc::varchar, a.data, CASE "
              "WHEN a.idoperatiunebanca = 1 THEN a.valoare END, CASE WHEN a.idoperatiunebanca = 2 THEN a.valoare END, "
              "a.codvaluta::varchar, a.idemicontbanca, e.nrcont, '1', a.cursschimb, round(a.valoare * a.cursschimb, "
              "2), CASE WHEN a.idoperatiunebanca = 1 THEN a.valoare ELSE -a.valoare END "
              "FROM alte_doc_plata a JOIN firma f ON f.idfirma = a.idfirma LEFT JOIN modplata m ON m.codmodplata = "
              "a.codmodplata LEFT JOIN tipdoc t ON t.tipdoc = a.tipdoc LEFT JOIN emicontbanca e ON e.idemicontbanca "
              "= a.idemicontbanca WHERE a.docbanca = 1 AND a.codvaluta = :pcodvaluta AND a.data BETWEEN CAST(:pstart "
              "AS DATE) AND CAST(:pfinal AS DATE)")
        + conditieCont(QStringLiteral("a.idemicontbanca"));
}

// Balances count every bank row, with a partner or without.
QString TregistruBancaFM::surseSold(const QString &comparatie) const
{
    // The filters on bank flag, currency and account match those of surseLinii, but firma is not
    // joined, so documents without a partner count here. The comparison operator is put into both
    // halves: < gives the balance before the day and <= the balance including it. Each half yields
    // no row at all when nothing matches, because of its GROUP BY.
    return QStringLiteral("SELECT sum(CASE WHEN p.idoperatiune = 1 THEN p.valoareplata ELSE -p.valoareplata END) AS "
                          "valoare, trim(p.codvaluta)::varchar AS codvaluta, CAST(:pdatatext AS varchar) AS data FROM "
                          "plati p WHERE p.codmodplata IN (SELECT codmodplata FROM modplata WHERE docbanca = 1) AND "
                          "p.codvaluta = :pcodvaluta AND p.datadocplata ")
        + comparatie + QStringLiteral(" CAST(:pdata AS DATE)") + conditieCont(QStringLiteral("p.idemicontbanca"))
        + QStringLiteral(" GROUP BY p.codvaluta UNION ALL SELECT sum(CASE WHEN a.idoperatiunebanca = 1 THEN a.valoare "
                         "ELSE -a.valoare END), a.codvaluta::varchar, CAST(:pdatatext AS varchar) FROM alte_doc_plata a "
                         "WHERE a.docbanca = 1 AND a.codvaluta = :pcodvaluta AND a.data ")
        + comparatie + QStringLiteral(" CAST(:pdata AS DATE)") + conditieCont(QStringLiteral("a.idemicontbanca"))
        + QStringLiteral(" GROUP BY a.codvaluta");
}

void TregistruBancaFM::completeazaFormular(TrapRegCasaFM *formular)
{
    formular->QRMemo4->lines.clear();
    const bool valuta = formular->valutaQRL != nullptr;
    // The account is named only when one restricts the register; otherwise the caption is emptied.
    // The longer wording goes to a form that has a valutaQRL label.
    formular->casierieQRL->caption =
        contAles() > 0 ? (valuta ? QStringLiteral("CONT BANCA ") : QStringLiteral("BANCA ")) + emicontbancaDBLCB->currentText()
                       : QString();
    formular->QRLabel1->caption = QStringLiteral("Registru Banca");
    formular->paginaQRE->expression = QStringLiteral("PAGENUMBER");
}
