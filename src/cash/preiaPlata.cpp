/*
 * Records one payment against one received invoice, and lists or deletes the payments already
 * linked to it. The invoice comes in through idFactura, idFirma and the number, date and currency
 * labels, which this code reads but does not fill, so they have to be set before the window is
 * shown. FormShow loads the lookups and the payment list. Saving validates the fields, looks for a
 * repeated document, then writes the payment and its invoice link in one transaction. Deleting
 * removes the same two kinds of row, and the list is then read again through deschidePlati.
 */
#include "cash/preiaPlata.h"
#include "cash/filtruTasteSuma.h"
#include "cash/incasare.h"

#include "admin/ajutorFerestre.h"
#include "app/calendar.h"
#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

using platform::ui::Icon;

TpreiaPlataFM::TpreiaPlataFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("preiaPlataFM"));
    setWindowTitle(QStringLiteral("Preia Plata"));
    resize(760, 520);
    // The queries get no SQL here. The payment list receives its statement in deschidePlati,
    // because it depends on idFactura, which is not known at construction.
    platform::Database &db = principalFM()->facturareDB;
    modPlataQ = new platform::Query(db, this);
    casierieTT = new platform::Query(db, this);
    emiContBancaQ = new platform::Query(db, this);
    listaPlatiFacturaQ = new platform::Query(db, this);

    nrFactLL = new QLabel(this);
    dataFactLL = new QLabel(this);
    furnizorLL = new QLabel(this);
    tarajudetLL = new QLabel(this);
    monedaLL = new QLabel(this);
    modPlataDBLCB = new platform::ui::LookupCombo(this);
    infoModPlataEB = new QLineEdit(this);
    dataPlataEB = new QLineEdit(this);
    // The user cannot type a date; the click handler below fills it from the calendar, which keeps
    // the text in the dd.MM.yyyy form.
    dataPlataEB->setReadOnly(true);
    valPlatitaEB = new QLineEdit(this);
    casierieLL = new QLabel(QStringLiteral("CASA"), this);
    casierieDBLCB = new platform::ui::LookupCombo(this);
    emiContBancaLL = new QLabel(this);
    emiContBancaDBLCB = new platform::ui::LookupCombo(this);
    // These four start hidden and modPlataSchimbata decides when they appear. Visibility has a
    // meaning beyond looks: salveazaBBClick asks for a cash desk only while casierieDBLCB is
    // visible. The casts give the braced list a single element type, which the loop needs.
    for (QWidget *w : {static_cast<QWidget *>(casierieLL), static_cast<QWidget *>(casierieDBLCB),
                       static_cast<QWidget *>(emiContBancaLL), static_cast<QWidget *>(emiContBancaDBLCB)})
        w->setVisible(false);
    DBGrid2 = new platform::ui::DbGrid(this);
    DBGrid2->setDataset(listaPlatiFacturaQ);
    PopupMenu1 = new QMenu(this);
    Stergeincasarea1 = PopupMenu1->addAction(QStringLiteral("Sterge plata selectata"));
    // With this policy Qt emits customContextMenuRequested instead of handling the menu itself. A
    // scroll area reports the point in viewport coordinates, so it is mapped through the viewport.
    DBGrid2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid2->viewport()->mapToGlobal(p)); });
    salveazaBB = new QPushButton(QStringLiteral("Salveaza plata"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);

    auto *factura = new QGridLayout;
    interfata::adaugaRand(factura, 0, QStringLiteral("Factura"), nrFactLL);
    interfata::adaugaRand(factura, 0, QStringLiteral("din data"), dataFactLL, 2);
    interfata::adaugaRand(factura, 1, QStringLiteral("Furnizor"), furnizorLL);
    factura->addWidget(tarajudetLL, 1, 2, 1, 2);
    interfata::adaugaRand(factura, 2, QStringLiteral("Moneda"), monedaLL);
    auto *plata = new QGridLayout;
    interfata::adaugaRand(plata, 0, QStringLiteral("Modalitatea de plata"), modPlataDBLCB);
    interfata::adaugaRand(plata, 0, QStringLiteral("Nr.documentPlata"), infoModPlataEB, 2);
    interfata::adaugaRand(plata, 1, QStringLiteral("Din data"), dataPlataEB);
    interfata::adaugaRand(plata, 1, QStringLiteral("Valoarea platita"), valPlatitaEB, 2);
    plata->addWidget(casierieLL, 2, 0);
    plata->addWidget(casierieDBLCB, 2, 1);
    plata->addWidget(emiContBancaLL, 2, 2);
    plata->addWidget(emiContBancaDBLCB, 2, 3);
    auto *jos = new QHBoxLayout;
    jos->addStretch(1);
    jos->addWidget(salveazaBB);
    jos->addWidget(iesireBB);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(factura);
    layout->addLayout(plata);
    layout->addWidget(DBGrid2, 1);
    layout->addLayout(jos);

    // Blanks are dropped for any payment method and letters become upper case. Under method "6"
    // the field holds a number of days, so anything but digits, backspace, comma and minus is
    // refused: "7" passes, while "a" becomes "A", is cleared and brings up the message.
    onKeyPress(infoModPlataEB, [this](QChar &tasta) {
        if (tasta == QLatin1Char(' ')) {
            tasta = QChar();
            return;
        }
        tasta = tasta.toUpper();
        if (modPlataDBLCB->keyValue() != QLatin1String("6"))
            return;
        // QChar(8) is backspace; without it, correcting a typed number would bring up the message.
        if (tasta.isDigit() || tasta == QChar(8) || tasta == QLatin1Char(',') || tasta == QLatin1Char('-'))
            return;
        tasta = QChar();
        platform::ui::message(QStringLiteral("Introduceti o cifra!"), QStringLiteral("Atentionare"));
    });
    onKeyPress(valPlatitaEB, filtruTasteSuma(QStringLiteral("Valoarea accepta numai CIFRE !")));
    onExit(valPlatitaEB, [this] { valPlatitaEB->setText(utilityFM()->formateazaNumar(valPlatitaEB->text(), 2)); });
    interfata::laClick(dataPlataEB, [this] {
        // The modal call returns once the calendar is closed, so the date is read only afterwards.
        platform::ui::showModal(calendarFM());
        dataPlataEB->setText(calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy")));
        valPlatitaEB->setFocus();
    });
    connect(modPlataDBLCB, &QComboBox::currentIndexChanged, this, [this](int) {
        // The query is moved to the chosen method first, because modPlataSchimbata passes
        // modPlataQ on without saying which method was picked.
        modPlataQ->locate(QStringLiteral("codmodplata"), modPlataDBLCB->keyValue().toInt());
        modPlataSchimbata();
    });
    connect(Stergeincasarea1, &QAction::triggered, this, [this] { Stergeincasarea1Click(); });
    connect(salveazaBB, &QPushButton::clicked, this, [this] { salveazaBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
}

TpreiaPlataFM::~TpreiaPlataFM() = default;

TpreiaPlataFM *preiaPlataFM()
{
    return platform::ui::instance<TpreiaPlataFM>();
}

// The visibility step comes last, since it works with optiune26 and the lists prepared above it.
// Of the payment fields only the amount is cleared here directly.
void TpreiaPlataFM::FormShow()
{
    optiune26 = utilityFM()->citesteSetare(26) ? 1 : 0;
    valPlatitaEB->clear();
    documentPlata::deschideModuriPlata(modPlataQ, modPlataDBLCB, false);
    deschidePlati();
    documentPlata::deschideConturiProprii(emiContBancaQ, emiContBancaDBLCB, emiContBancaLL);
    modPlataSchimbata();
}

void TpreiaPlataFM::FormActivate()
{
    // The window is registered under the object name set in the constructor before its access
    // right is checked, so changing that name changes what it is registered as.
    TutilityFM *u = utilityFM();
    u->inregistreazaFereastra(objectName(), QStringLiteral("Preia Plata la Facturi intrate"), windowTitle(), 1,
                              QStringLiteral("cash"));
    u->verificaDreptFereastra(this);
}

// The one place that turns the current method and optiune26 into visible or hidden fields; it runs
// when the window is shown and after each change of method.
void TpreiaPlataFM::modPlataSchimbata()
{
    documentPlata::aplicaVizibilitate(modPlataQ, optiune26, casierieLL, casierieDBLCB, casierieTT, emiContBancaLL,
                                      emiContBancaDBLCB);
}

// Reads the payments linked to idFactura through factura_plati. The LEFT JOINs keep a payment
// whose method or bank account has no match. The amount listed is that of the whole payment, not
// the share of this invoice: a payment of 500 with 200 applied here shows as 500. idplata is
// selected but not displayed, because Stergeincasarea1Click takes it from the current row.
void TpreiaPlataFM::deschidePlati()
{
    listaPlatiFacturaQ->close();
    listaPlatiFacturaQ->setSql(QStringLiteral(
        "SELECT p.idplata, m.descmodplata, p.datadocplata, p.nrdocplata, p.valoareplata, ec.nrcont FROM plati p "
        "JOIN factura_plati fp ON fp.idplata = p.idplata LEFT JOIN modplata m ON m.codmodplata = p.codmodplata "
        "LEFT JOIN emicontbanca ec ON ec.idemicontbanca = p.idemicontbanca WHERE fp.idfactura = :pidfactura "
        "ORDER BY p.datadocplata"));
    listaPlatiFacturaQ->setParam(QStringLiteral("pidfactura"), idFactura);
    listaPlatiFacturaQ->open();
    // The bank account column gets width 0 unless registruBancaActiv is set.
    DBGrid2->setColumns({QStringLiteral("descmodplata"), QStringLiteral("datadocplata"), QStringLiteral("nrdocplata"),
                         QStringLiteral("valoareplata"), QStringLiteral("nrcont")},
                        {QStringLiteral("Modalitate plata"), QStringLiteral("Data document"), QStringLiteral("Numar document"),
                         QStringLiteral("Valoare achitata"), QStringLiteral("Cont Banca")},
                        {150, 90, 120, 110, principalFM()->registruBancaActiv ? 170 : 0});
}

void TpreiaPlataFM::salveazaBBClick()
{
    // For method "6" the same two fields stand for days and due date, so only the wording of the
    // messages changes; the checks stay the same.
    const bool termen = modPlataDBLCB->keyValue() == QLatin1String("6");
    const QString titlu = QStringLiteral("Mesaj atentionare");
    // Returns true when a field is missing, after showing the message and moving the focus there.
    // The || chain below therefore stops at the first gap and the user sees one message at a time.
    auto lipsa = [&](bool gol, const QString &text, const QString &caption, QWidget *focus) {
        if (!gol)
            return false;
        platform::ui::message(text, caption, Icon::Warning);
        focus->setFocus();
        return true;
    };
    if (lipsa(infoModPlataEB->text().trimmed().isEmpty(),
              termen ? QStringLiteral("Completati 'Nr.zile'") : QStringLiteral("Completati 'Nr.documentPlata'"), titlu,
              infoModPlataEB)
        || lipsa(dataPlataEB->text().trimmed().isEmpty(),
                 termen ? QStringLiteral("Completati 'Data scadenta'") : QStringLiteral("Completati 'Din data'"), titlu,
                 dataPlataEB)
        || lipsa(casierieDBLCB->isVisible() && casierieDBLCB->currentText().trimmed().isEmpty(),
                 QStringLiteral("Nu ati selectat CASA in care se face operatiunea!"), QStringLiteral("Preluare incompleta!"),
                 casierieDBLCB)
        || lipsa(valPlatitaEB->text().trimmed().isEmpty(), QStringLiteral("Completati 'Valoarea platita'"), titlu,
                 valPlatitaEB))
        return;
    TutilityFM *u = utilityFM();
    // A payment needs its method (the original stopped at a conversion error).
    if (modPlataDBLCB->keyValue().isEmpty()) {
        platform::ui::message(QStringLiteral("Nu ati selectat modalitatea de incasare!"), QStringLiteral("Preluare incompleta!"),
                              Icon::Warning);
        modPlataDBLCB->setFocus();
        return;
    }
    // The invoice is identified here by its number and date as shown in the labels plus the firm,
    // not by idFactura, so the labels must belong to the same invoice as the id.
    if (u->existaPlataPentruFactura(modPlataDBLCB->keyValue().toInt(), infoModPlataEB->text().trimmed(), nrFactLL->text(),
                                    u->convertesteDataPentruSql(dataFactLL->text()), idFirma)) {
        platform::ui::message(QStringLiteral("Documentul de plata a fost preluat la factura specificata!\r\nNu puteti prelua "
                                             "un document de plata cu aceeasi serie de mai multe ori la aceeasi factura."),
                              QStringLiteral("Atentionare"));
        return;
    }
    TprincipalFM *p = principalFM();
    TutilityFM::RandPlata plata;
    // Both payment windows write the value 2 here, so their rows agree on it.
    plata.idOperatiune = 2;
    plata.codModPlata = modPlataDBLCB->keyValue().toInt();
    plata.nrDocPlata = infoModPlataEB->text();
    plata.dataSql = u->convertesteDataPentruSql(dataPlataEB->text().trimmed());
    plata.valoare = u->textInNumar(valPlatitaEB->text());
    plata.codValuta = monedaLL->text();
    plata.observatii = QStringLiteral("Plata factura ") + nrFactLL->text() + QStringLiteral(" din data ") + dataFactLL->text();
    plata.idFirma = idFirma;
    documentPlata::completeazaCasaSiCont(plata, casierieDBLCB, emiContBancaDBLCB);
    platform::Database &db = p->facturareDB;
    try {
        // The payment and its link belong together: without the link the payment would not appear
        // in deschidePlati, which joins through factura_plati. On an error the transaction object
        // is destroyed before the handler runs, so it does not outlive the block while the message
        // box waits.
        platform::Transaction t(db);
        // The payment goes in first because the link row needs its id.
        const int idPlata = TutilityFM::insereazaPlata(db, plata);
        // The single window writes no equivalent: the received-invoice lists
        // count valoareplatafp.
        platform::Query q(db);
        q.setSql(QStringLiteral("INSERT INTO factura_plati (idfactura, idplata, valoareplatafp) VALUES (:pidfactura, "
                                ":pidplata, :pvaloareplatafp)"));
        q.setParam(QStringLiteral("pidfactura"), idFactura);
        q.setParam(QStringLiteral("pidplata"), idPlata);
        // Fifteen significant digits keep ordinary amounts exact and always use a dot. The default
        // of six would turn 1234567.89 into "1.23457e+06".
        q.setParam(QStringLiteral("pvaloareplatafp"), QString::number(plata.valoare, 'g', 15));
        q.exec();
        t.commit();
    } catch (const platform::DbError &e) {
        platform::ui::message(QStringLiteral("Eroare la salvarea platii.\r\n") + e.message(), titlu, Icon::Warning);
        // The fields keep their contents after a failure, so the user can try again without
        // retyping.
        return;
    }
    // Read again only after the commit, so the list includes the new payment. The date and
    // document number stay for a following entry, and only the amount is emptied.
    deschidePlati();
    valPlatitaEB->clear();
    infoModPlataEB->setFocus();
}

void TpreiaPlataFM::Stergeincasarea1Click()
{
    // Taken from the current row of the list; a closed or empty list gives 0.
    const int idPlata = listaPlatiFacturaQ->isActive() && !listaPlatiFacturaQ->isEmpty()
        ? listaPlatiFacturaQ->field(QStringLiteral("idplata")).asInteger()
        : 0;
    platform::Database &db = principalFM()->facturareDB;
    try {
        platform::Transaction t(db);
        platform::Query q(db);
        // The links go before the payment they refer to. They are matched by idplata alone, so a
        // payment spread over several invoices disappears from each of them, not just from the one
        // on screen.
        q.setSql(QStringLiteral("DELETE FROM factura_plati WHERE idplata = :pidplata"));
        q.setParam(QStringLiteral("pidplata"), idPlata);
        q.exec();
        q.setSql(QStringLiteral("DELETE FROM plati WHERE idplata = :pidplata"));
        q.setParam(QStringLiteral("pidplata"), idPlata);
        q.exec();
        t.commit();
    } catch (const platform::DbError &) {
        platform::ui::message(QStringLiteral("Plata nu a fost stearsa!"), QStringLiteral("Mesaj atentionare"), Icon::Warning);
    }
    // Runs after a failed delete too, so the grid shows what the database holds.
    deschidePlati();
}
