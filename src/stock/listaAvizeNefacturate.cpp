/*
 * Builds the report's filter window and prepares its data in two steps: creeazaTabelaVanzariExcel
 * makes the temporary table vanzariexcel and incarcaLiniiAvize fills it with the note lines that
 * pass the filters. The click handlers only keep the check boxes and the number boxes consistent
 * with each other; the filters are read from the controls when the table is filled.
 * verificaPerioada has to pass first, because both dates go into the query. The table belongs to
 * the database connection, so each query that touches it must run on principalFM()->facturareDB.
 */
#include "stock/listaAvizeNefacturate.h"

#include "app/calendar.h"
#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "stock/dataCalendar.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TlistaAvizeNefacturateFM *listaAvizeNefacturateFM()
{
    return platform::ui::instance<TlistaAvizeNefacturateFM>();
}

TlistaAvizeNefacturateFM::TlistaAvizeNefacturateFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("listaAvizeNefacturateFM"));
    setWindowTitle(QStringLiteral("Situatie avize ramase de facturat (CUSTODII)"));
    vanzariQ = new platform::Query(principalFM()->facturareDB, this);

    auto *radacina = new QVBoxLayout(this);
    auto *grup = new QGroupBox(QStringLiteral("  Situatia avizelor nefacturate integral la data  "), this);
    auto *g = new QGridLayout(grup);
    // Takes the pointer by reference, so the member itself is set. The label goes in the given
    // column and the box in the next one, which is why pairs on the same row start at columns 0
    // and 2.
    auto camp = [&](QLineEdit *&e, const char *nume, QLabel *eticheta, int rand, int coloana) {
        e = new QLineEdit(grup);
        e->setObjectName(QLatin1String(nume));
        g->addWidget(eticheta, rand, coloana, Qt::AlignRight);
        g->addWidget(e, rand, coloana + 1);
    };
    auto bifa = [&](QCheckBox *&c, const char *nume, const QString &text) {
        c = new QCheckBox(text, grup);
        c->setObjectName(QLatin1String(nume));
    };
    camp(delaEB, "delaEB", new QLabel(QStringLiteral("De la data"), grup), 0, 0);
    camp(panalaEB, "panalaEB", new QLabel(QStringLiteral("Pana la data"), grup), 0, 2);
    // The event filter is what opens the calendar on a mouse click; the key handlers further down
    // cover the keyboard.
    for (QLineEdit *data : {delaEB, panalaEB}) {
        data->setMaximumWidth(100);
        data->installEventFilter(this);
    }
    bifa(interneCB, "interneCB", QStringLiteral("Inclusiv cele nescazute din gestiune (custodii, interne)"));
    g->addWidget(interneCB, 1, 0, 1, 4);
    bifa(filtruNumarCB, "filtruNumarCB", QStringLiteral("Filtreaza dupa numar"));
    g->addWidget(filtruNumarCB, 2, 0, 1, 4);
    delanumarulLL = new QLabel(QStringLiteral("De la numarul"), grup);
    delanumarulLL->setObjectName(QStringLiteral("delanumarulLL"));
    lanumarulLL = new QLabel(QStringLiteral("la numarul"), grup);
    lanumarulLL->setObjectName(QStringLiteral("lanumarulLL"));
    camp(delanumarulEB, "delanumarulEB", delanumarulLL, 3, 0);
    camp(lanumarulEB, "lanumarulEB", lanumarulLL, 3, 2);
    camp(denFirmaEB, "denFirmaEB", new QLabel(QStringLiteral("Doar pentru firma"), grup), 4, 0);
    // Adding the box again moves it from the single cell that camp gave it to a span over columns
    // 1 to 3. The product box below is treated the same way.
    g->addWidget(denFirmaEB, 4, 1, 1, 3);
    denFirmaEB->setToolTip(QStringLiteral("Contine in denumirea firmei"));
    camp(denProdusEB, "denProdusEB", new QLabel(QStringLiteral("Denumire produs"), grup), 5, 0);
    g->addWidget(denProdusEB, 5, 1, 1, 3);
    denProdusEB->setToolTip(QStringLiteral("Contine in denumirea produsului"));
    radacina->addWidget(grup);

    detaliiFacturareCB = new QCheckBox(QStringLiteral("Afiseaza facturile emise la avize"), this);
    detaliiFacturareCB->setObjectName(QStringLiteral("detaliiFacturareCB"));
    detaliiFacturareCompletCB =
        new QCheckBox(QStringLiteral("Afiseaza si facturile emise in afara intervalului specificat"), this);
    detaliiFacturareCompletCB->setObjectName(QStringLiteral("detaliiFacturareCompletCB"));
    // Starts disabled because it depends on detaliiFacturareCB; detaliiFacturareCBClick switches
    // it from then on.
    detaliiFacturareCompletCB->setEnabled(false);
    cumulatCB = new QCheckBox(QStringLiteral("Cumulat pe produse"), this);
    cumulatCB->setObjectName(QStringLiteral("cumulatCB"));
    radacina->addWidget(detaliiFacturareCB);
    radacina->addWidget(detaliiFacturareCompletCB);
    radacina->addWidget(cumulatCB);

    auto *butoane = new QHBoxLayout;
    excelBB = new QPushButton(QStringLiteral("Obtine lista in Excel"), this);
    excelBB->setObjectName(QStringLiteral("excelBB"));
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);
    iesireBB->setObjectName(QStringLiteral("iesireBB"));
    butoane->addWidget(excelBB);
    butoane->addStretch();
    butoane->addWidget(iesireBB);
    radacina->addLayout(butoane);

    // Matches the initially unticked filtruNumarCB. filtruNumarCBClick goes through the same four
    // controls, so a control added to the range must be added in both lists.
    for (QWidget *w : {static_cast<QWidget *>(delanumarulLL), static_cast<QWidget *>(delanumarulEB),
                       static_cast<QWidget *>(lanumarulLL), static_cast<QWidget *>(lanumarulEB)})
        w->setEnabled(false);

    // Dates come from the calendar: any key in a date box opens it.
    onKeyPress(delaEB, [this](QChar &k) {
        k = QChar();
        delaEBClick();
    });
    onKeyPress(panalaEB, [this](QChar &k) {
        k = QChar();
        panalaEBClick();
    });
    for (QLineEdit *numar : {delanumarulEB, lanumarulEB})
        onKeyPress(numar, [](QChar &k) { utilityFM()->filtreazaTastaNumarIntreg(k); });
    // clicked is emitted for the user's action and not for setChecked. A handler that changes
    // another box from code must therefore call that box's handler itself, as cumulatCBClick does.
    connect(filtruNumarCB, &QCheckBox::clicked, this, [this] { filtruNumarCBClick(); });
    connect(cumulatCB, &QCheckBox::clicked, this, [this] { cumulatCBClick(); });
    connect(detaliiFacturareCB, &QCheckBox::clicked, this, [this] { detaliiFacturareCBClick(); });
    connect(excelBB, &QPushButton::clicked, this, [this] { excelBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });
}

TlistaAvizeNefacturateFM::~TlistaAvizeNefacturateFM() = default;

// Keeps the period chosen earlier when the window is shown again. If just one of the two dates is
// empty, both are replaced by the calendar's date, so the period is never half old and half new.
void TlistaAvizeNefacturateFM::FormShow()
{
    if (delaEB->text().trimmed().isEmpty() || panalaEB->text().trimmed().isEmpty()) {
        const QString azi = calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy"));
        delaEB->setText(azi);
        panalaEB->setText(azi);
    }
}

// The click opens the calendar, and the event is then still passed to the base class rather than
// being swallowed here.
bool TlistaAvizeNefacturateFM::eventFilter(QObject *obiect, QEvent *eveniment)
{
    if (eveniment->type() == QEvent::MouseButtonRelease) {
        if (obiect == delaEB)
            delaEBClick();
        else if (obiect == panalaEB)
            panalaEBClick();
    }
    return platform::ui::Form::eventFilter(obiect, eveniment);
}

void TlistaAvizeNefacturateFM::delaEBClick()
{
    alegeDataInCaseta(delaEB);
}

void TlistaAvizeNefacturateFM::panalaEBClick()
{
    alegeDataInCaseta(panalaEB);
}

// Only enables or disables the controls; numbers already typed stay in the boxes. They have no
// effect while the box is unticked, because filtruNumarActiv checks it first.
void TlistaAvizeNefacturateFM::filtruNumarCBClick()
{
    const bool activ = filtruNumarCB->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(delanumarulLL), static_cast<QWidget *>(delanumarulEB),
                       static_cast<QWidget *>(lanumarulLL), static_cast<QWidget *>(lanumarulEB)})
        w->setEnabled(activ);
}

// Cumulated rows have no single note line to list invoices under, so ticking this box switches the
// invoice details off. Unticking it does not bring them back.
void TlistaAvizeNefacturateFM::cumulatCBClick()
{
    if (!cumulatCB->isChecked())
        return;
    detaliiFacturareCB->setChecked(false);
    detaliiFacturareCBClick();
}

// Ticking the details also ticks the second box, so all invoices are shown unless the user then
// unticks it. Unticking the details clears the second box too, which matters because excelBBClick
// reads that box without looking at this one.
void TlistaAvizeNefacturateFM::detaliiFacturareCBClick()
{
    detaliiFacturareCompletCB->setChecked(detaliiFacturareCB->isChecked());
    detaliiFacturareCompletCB->setEnabled(detaliiFacturareCB->isChecked());
}

void TlistaAvizeNefacturateFM::iesireBBClick()
{
    close();
}

// One filled limit is enough, and spaces count as empty. incarcaLiniiAvize relies on this: at
// least one condition is sure to exist when it builds the bracketed number filter.
bool TlistaAvizeNefacturateFM::filtruNumarActiv() const
{
    return filtruNumarCB->isChecked()
        && (!delanumarulEB->text().trimmed().isEmpty() || !lanumarulEB->text().trimmed().isEmpty());
}

// Checks only that both boxes hold something. Whether the text is a date is left to the conversion
// in incarcaLiniiAvize, and a start later than the end simply selects no lines.
bool TlistaAvizeNefacturateFM::verificaPerioada()
{
    // Returns false so that a check can show its message, move the focus and leave in a single
    // return statement.
    auto refuza = [](QLineEdit *camp, const QString &text) {
        platform::ui::ask({QStringLiteral("Atentie"), text, platform::ui::Icon::Warning, platform::ui::Ok, platform::ui::Ok});
        camp->setFocus();
        return false;
    };
    if (delaEB->text().trimmed().isEmpty())
        return refuza(delaEB, QStringLiteral("Nu ati completat data de pornire!"));
    if (panalaEB->text().trimmed().isEmpty())
        return refuza(panalaEB, QStringLiteral("Nu ati completat data de final!"));
    return true;
}

// Fails if a table of this name already exists on the connection, so excelBBClick drops it
// beforehand. On an error it returns false without showing a message.
bool TlistaAvizeNefacturateFM::creeazaTabelaVanzariExcel()
{
    try {
        vanzariQ->close();
        // The insert in incarcaLiniiAvize names these columns, and the export reads them by name,
        // so a rename has to reach all three places. The CHAR columns are padded with blanks,
        // which the export trims.
        vanzariQ->setSql(QStringLiteral(
            "CREATE TEMPORARY TABLE vanzariexcel (cantitate decimal(15,8), cantitate_ramasa decimal(15,3), "
            "um CHAR(10), denprodus CHAR(250), cod CHAR(50), pretfaratva DECIMAL(15,5), pretcutva DECIMAL(15,5), "
            "idgestiune INTEGER, dengestiune CHAR(200), nrdoc CHAR(30), iddoc INTEGER, datadoc DATE, "
            "codvaluta CHAR(5), denfirma CHAR(150), codfiscal CHAR(30), idfirma INTEGER, adrfirma CHAR(180), "
            "denjudet CHAR(50), idreperaviz INTEGER, i_idreperaviz INTEGER, idreper INTEGER)"));
        vanzariQ->exec();
        return true;
    } catch (const platform::DbError &) {
        utilityFM()->stergeTabelaTemporara(QStringLiteral("vanzariexcel"));
        return false;
    }
}

// Of a line of 10, with 4 invoiced by the end date and 3 later, 6 remain; a line invoiced in full
// is still loaded, with 0. Both prices are derived from the stored one: with a decimal cotatva of
// 19, a price of 100 and faratva 1 give 100 and 119, while 119 and faratva 0 give the same pair.
// Any other faratva leaves both prices null. The conditions on the price and on the client's
// fiscal code also drop documents without lines or without a client, despite the left joins.
bool TlistaAvizeNefacturateFM::incarcaLiniiAvize()
{
    // The quantity of a line invoiced up to the end date, on invoices not cancelled.
    QString sql = QStringLiteral(
        "INSERT INTO vanzariexcel (cantitate, cantitate_ramasa, um, denprodus, cod, pretfaratva, pretcutva, idgestiune, "
        "dengestiune, nrdoc, iddoc, datadoc, codvaluta, denfirma, codfiscal, idfirma, adrfirma, denjudet, idreperaviz, "
        "i_idreperaviz, idreper) SELECT DISTINCT ra.cantitate, "
        "round(ra.cantitate - COALESCE((SELECT sum(rf.cantitate) FROM repereaviz rf JOIN factura fa ON fa.idfactura = "
        "rf.idfactura WHERE rf.i_idreperaviz = ra.idreperaviz AND fa.datafactura <= CAST(:pdatafinal AS DATE) "
        "AND fa.ajunsa IS DISTINCT FROM 'A'), 0), 3), "
        "ra.um, ra.denprodus, (SELECT nom.cod FROM nomenclator nom WHERE nom.idreper = ra.idreper), "
        "CASE WHEN ra.faratva = 1 THEN ra.pretfaratva WHEN ra.faratva = 0 THEN round(ra.pretfaratva / (1 + "
        "ra.cotatva / 100), ra.nrzecimalepu) END, "
        "CASE WHEN ra.faratva = 1 THEN round(ra.pretfaratva * (1 + ra.cotatva / 100), ra.nrzecimalepu) WHEN "
        "ra.faratva = 0 THEN ra.pretfaratva END, "
        "ra.idgestiune, (SELECT g.den FROM gestiune g WHERE g.idgestiune = ra.idgestiune), d.nrdoc, d.iddoc, "
        "d.datadoc, d.codvaluta, f.denfirma, f.codfiscal, f.idfirma, f.adrfirma, "
        "(SELECT j.denjudet FROM judet j WHERE j.codjudet = f.codjudet), ra.idreperaviz, ra.i_idreperaviz, ra.idreper "
        "FROM doc d LEFT JOIN firma f ON f.idfirma = d.idfirma LEFT JOIN repereaviz ra ON ra.iddoc = d.iddoc "
        "WHERE d.tipdoc = 'AE' AND d.stare = '1' AND ra.pretfaratva <> 0 "
        "AND d.datadoc BETWEEN CAST(:pdatastart AS DATE) AND CAST(:pdatafinal AS DATE)");
    // Filled in step with the conditions appended below, since the query object is created only
    // once the text is complete. A condition added without its parameter, or the reverse, breaks
    // the pair.
    QList<QPair<QString, QVariant>> parametri;
    if (!interneCB->isChecked())
        sql += QStringLiteral(" AND d.docintern IS NULL");
    // Spaces become wildcards too: "abc def" turns into "%abc%def%", so the words must appear in
    // that order with anything between them.
    auto tipar = [](QLineEdit *e) {
        return QString(QLatin1Char('%') + e->text().trimmed() + QLatin1Char('%')).replace(QLatin1Char(' '), QLatin1Char('%'));
    };
    if (!denFirmaEB->text().trimmed().isEmpty()) {
        sql += QStringLiteral(" AND UPPER(f.denfirma) LIKE UPPER(:pdenfirma)");
        parametri.append({QStringLiteral("pdenfirma"), tipar(denFirmaEB)});
    }
    if (!denProdusEB->text().trimmed().isEmpty()) {
        sql += QStringLiteral(" AND UPPER(ra.denprodus) LIKE UPPER(:pdenprodus)");
        parametri.append({QStringLiteral("pdenprodus"), tipar(denProdusEB)});
    }
    // A bad number is only remembered here and raised inside the try below, so it ends in the same
    // message as a database error.
    bool numereBune = true;
    if (filtruNumarActiv()) {
        QStringList conditii;
        // An empty limit adds no condition. With 10 and an empty upper box the filter becomes d.nr
        // >= 10 alone; with 10 and 20 both conditions are joined by AND.
        auto limita = [&](QLineEdit *e, const char *operatorSql, const char *nume) {
            const QString text = e->text().trimmed();
            if (text.isEmpty())
                return;
            bool ok = false;
            // toInt also reports failure for a number too large for an int, not only for text that
            // is no number.
            const int numar = text.toInt(&ok);
            numereBune = numereBune && ok;
            conditii << QStringLiteral("d.nr %1 :%2").arg(QLatin1String(operatorSql), QLatin1String(nume));
            parametri.append({QLatin1String(nume), numar});
        };
        limita(delanumarulEB, ">=", "pdelanumarul");
        limita(lanumarulEB, "<=", "planumarul");
        sql += QStringLiteral(" AND (") + conditii.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    }
    // Notes the company issued to itself are not sales.
    sql += QStringLiteral(" AND REPLACE(f.codfiscal, ' ', '') <> (SELECT e.codfiscal FROM emitent e ORDER BY 1 LIMIT 1)");

    // The dates last: a text that is not a date stops the export with the conversion's error.
    const QString start = utilityFM()->convertesteDataPentruSql(delaEB->text().trimmed());
    const QString final = utilityFM()->convertesteDataPentruSql(panalaEB->text().trimmed());
    try {
        if (!numereBune)
            throw platform::DbError(QStringLiteral("numar invalid"));
        platform::Query q(principalFM()->facturareDB);
        q.setSql(sql);
        for (const auto &p : parametri)
            q.setParam(p.first, p.second);
        // pdatafinal stands twice in the query, as the end of the period for the notes and as the
        // limit for the invoices subtracted from them.
        q.setParam(QStringLiteral("pdatastart"), start);
        q.setParam(QStringLiteral("pdatafinal"), final);
        q.exec();
        return true;
    } catch (const platform::DbError &) {
        platform::ui::ask({QStringLiteral("Mesaj"), QStringLiteral("Eroare la incarcarea datelor"),
                           platform::ui::Icon::Warning, platform::ui::Ok, platform::ui::Ok});
        // The table is left in place here; the next export begins by dropping it.
        return false;
    }
}
