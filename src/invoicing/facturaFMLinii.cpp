// The lines of the ticked delivery notes: loading and removing them, the
// edits of the selected line, the VAT rates, the other taxes on the whole
// invoice, the coefficients, the totals and the invoice currency.
#include "invoicing/facturaFM.h"

#include "admin/setareColoaneGridFereastra.h"
#include "admin/utilityCurs.h"
#include "app/principal.h"
#include "common/utility.h"
#include "common/office/officeGridExport.h"
#include "common/office/officeLookups.h"
#include "invoicing/alegTva.h"
#include "invoicing/calculTva.h"
#include "invoicing/campuriFactura.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/eventfilter.h"
#include "platform/ui/widgets.h"
#include "stock/importFacturaLaAviz.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Copies the main form's thousand and decimal separators into the shared format settings. Methods
// here that turn cell text into numbers or back call it first, so both directions work with the
// same separators.
void puneSeparatori()
{
    platform::FormatSettings &format = platform::formatSettings();
    format.thousandSeparator = principalFM()->separatorMii;
    format.decimalSeparator = principalFM()->separatorZecimal;
}

QString bani(double valoare)
{
    return TutilityFM::formateazaValoare(valoare, 2);
}

int zecimalePret()
{
    // A zero or negative option falls back to two decimals, so prices never lose their hundredths
    // because the option was left unset.
    return principalFM()->optiune133 > 0 ? principalFM()->optiune133 : 2;
}

// A number written the way it is typed: no grouping, the company's decimal
// separator, no trailing zeros.
QString textSimplu(double valoare)
{
    // Six decimals are the most a value keeps here. The loop runs only while a point is present,
    // so 12.500000 becomes 12.5 and 100.000000 becomes 100: once the point itself is cut, the
    // zeros of the whole part stay.
    QString t = QString::number(valoare, 'f', 6);
    while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.'))))
        t.chop(1);
    // The separator is swapped last, because the trimming loop above looks for the plain point
    // that QString::number writes.
    return t.replace(QLatin1Char('.'), principalFM()->separatorZecimal);
}

} // namespace

QString TfacturaFM::textLinie(int rand, int coloana) const
{
    // Column 0 of the list holds the position number, so the colPoz constants count from the cell
    // after it. Code that goes to ListView1 directly with such a constant has to add the same 1.
    return ListView1->text(rand, coloana + 1);
}

void TfacturaFM::seteazaTextLinie(int rand, int coloana, const QString &text)
{
    ListView1->setText(rand, coloana + 1, text);
}

int TfacturaFM::numarLinii() const
{
    return ListView1->itemCount();
}

// Builds the context menu of the line list and connects the controls that act on the lines. It is
// meant to run once per form: a second run would add the menu entries again and make the handlers
// fire twice.
void TfacturaFM::initLinii()
{
    auto *a = PopupMenu2->addAction(QStringLiteral("Specifica TVA-ul reperului"));
    // The flag passed to alegeCotaTva chooses the scope: false changes the selected line, true
    // changes all lines of the invoice.
    connect(a, &QAction::triggered, this, [this] { alegeCotaTva(false); });
    a = PopupMenu2->addAction(QStringLiteral("Alege TVA-ul pentru toate reperele din factura"));
    connect(a, &QAction::triggered, this, [this] { alegeCotaTva(true); });
    PopupMenu2->addSeparator();
    a = PopupMenu2->addAction(QStringLiteral("Sterge pozitia curenta din lista (nu se factureaza)"));
    connect(a, &QAction::triggered, this, [this] { stergePozitiaCurenta(); });
    a = PopupMenu2->addAction(QStringLiteral("STERGE din lista produsele NEBIFATE (raman cele bifate)"));
    // The argument names the tick state that is removed, not the one that is kept: false deletes
    // the unticked lines, true the ticked ones.
    connect(a, &QAction::triggered, this, [this] { stergePozitiiDupaBifa(false); });
    a = PopupMenu2->addAction(QStringLiteral("STERGE din lista produsele BIFATE  (raman cele nebifate)"));
    connect(a, &QAction::triggered, this, [this] { stergePozitiiDupaBifa(true); });
    a = PopupMenu2->addAction(QStringLiteral("Sterge toate produsele incarcate"));
    connect(a, &QAction::triggered, this, [this] {
        ListView1->clear();
        golesteCumparator();
        GroupBox1->setTitle(QStringLiteral(" Produse "));
        // The delivery notes are unticked as well, so the list of notes does not show as chosen a
        // note whose lines have just been removed.
        for (int r = 0; r < ListView3->itemCount(); ++r)
            ListView3->item(r)->setCheckState(0, Qt::Unchecked);
        afiseazaTotaluri();
    });
    PopupMenu2->addSeparator();
    a = PopupMenu2->addAction(QStringLiteral("Bifeaza toate produsele din lista din avizul produsului selectat"));
    connect(a, &QAction::triggered, this, [this] { bifeazaPozitiiAviz(true); });
    a = PopupMenu2->addAction(QStringLiteral("Debifeaza toate produsele din lista din avizul produsului selectat"));
    connect(a, &QAction::triggered, this, [this] { bifeazaPozitiiAviz(false); });
    PopupMenu2->addSeparator();
    a = PopupMenu2->addAction(
        QStringLiteral("SALVEAZA TEMPORAR pozitiile din FACTURA pentru a continua preluarea mai tarziu"));
    connect(a, &QAction::triggered, this,
            [this] { utilityFM()->salveazaListaInTemporara(QStringLiteral("fm"), ListView1); });
    a = PopupMenu2->addAction(QStringLiteral("REFA pozitiile in FACTURA din ultima salvare temporara"));
    connect(a, &QAction::triggered, this, [this] {
        // The list is refilled outside this form, so the totals, the position list and the payment
        // value have to be recomputed afterwards from the restored rows.
        utilityFM()->refaceListaDinTemporara(QStringLiteral("fm"), ListView1);
        afiseazaTotaluri();
    });
    PopupMenu2->addSeparator();
    importCantitatiMI = PopupMenu2->addAction(QStringLiteral("Import lista de facturat - Facturi la avize"));
    connect(importCantitatiMI, &QAction::triggered, this, [this] { importCantitatiMIClick(); });
    PopupMenu2->addSeparator();
    a = PopupMenu2->addAction(QStringLiteral("Seteaza vizibilitatea coloanelor si latimea lor"));
    connect(a, &QAction::triggered, this, [this] { seteazaColoaneLinii(); });
    a = PopupMenu2->addAction(QStringLiteral("Salveaza latimea coloanelor din lista asa cum sunt acum"));
    connect(a, &QAction::triggered, this, [this] { utilityFM()->salveazaLatimiColoane(ListView1, objectName()); });
    connect(ListView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu2->popup(ListView1->viewport()->mapToGlobal(p)); });
    // Sorting moves the rows together with their old numbers. Renumbering restores the rule that
    // row i carries number i + 1, which the position list of the coefficients relies on to find
    // its line.
    connect(ListView1->header(), &QHeaderView::sectionClicked, this, [this](int coloana) {
        utilityFM()->ordoneazaListaDupaColoana(coloana + 1, ListView1);
        renumeroteazaPozitii();
    });
    // Delete removes the selected line only when there is one; otherwise the handler returns false
    // and changes nothing. After a removal the numbers must close the gap before the totals and
    // the position list are rebuilt.
    onKeyDown(ListView1, [this](int tasta, Qt::KeyboardModifiers) {
        if (tasta != Qt::Key_Delete || ListView1->selectedRow() < 0)
            return false;
        utilityFM()->stergeElementSelectat(ListView1);
        renumeroteazaPozitii();
        afiseazaTotaluri();
        return true;
    });
    // The loyalty card: Enter looks the card up, the button gives its
    // discount to the lines as a coefficient.
    onKeyPress(cardFidelitateEB, [this](QChar &tasta) {
        if (tasta != QLatin1Char('\r'))
            return;
        // The key comes by reference, so the handler can replace it: Enter becomes the null
        // character before the card is looked up.
        tasta = QChar();
        utilityFM()->aplicaCardFidelitate(cardFidelitateEB->text().trimmed(), cardFidelitateCotaDiscountEB,
                                          valoareVanzareEB, beneficiarLL);
        // With no lines loaded there is nothing to discount, so the focus goes to the delivery
        // notes; otherwise it goes to the button that applies the card's percentage.
        if (numarLinii() == 0)
            ListView3->setFocus();
        else
            aplicaDiscountCardBB->setFocus();
    });
    connect(aplicaDiscountCardBB, &QPushButton::clicked, this, [this] { aplicaDiscountCardBBClick(); });
    // One filter serves the three card fields. controlEvidentiat remembers the field highlighted
    // last, so the colouring call gets both the field being left and the one being entered.
    // Returning false leaves the focus event to the field itself.
    auto *evidentiere = new platform::ui::EventFilter(this, [this](QObject *obiect, QEvent *e) {
        if (e->type() != QEvent::FocusIn)
            return false;
        auto *camp = static_cast<QWidget *>(obiect);
        utilityFM()->coloreazaPerecheCampuri(controlEvidentiat, camp);
        controlEvidentiat = camp;
        return false;
    });
    for (QLineEdit *e : {cardFidelitateEB, cardFidelitateCotaDiscountEB, valoareVanzareEB})
        e->installEventFilter(evidentiere);
    connect(exportExcelBB, &QPushButton::clicked, this, [this] {
        office::exportaListViewInExcel(ListView1, QStringLiteral("Continut Factura la AVIZE"),
                                       QStringLiteral("Lista produse facturate la avize "));
    });
    // A click may select a row, toggle its tick box or do both, so the edit fields and the tick
    // count are refreshed together.
    connect(ListView1, &QTreeWidget::itemClicked, this, [this] {
        afiseazaPozitieSelectata();
        numaraPozitiiBifate();
    });
    connect(modificaCantitateBB, &QPushButton::clicked, this, [this] { modificaCantitateBBClick(); });
    connect(okTaxeBB, &QPushButton::clicked, this, [this] { okTaxeBBClick(); });
    connect(coefSuplimBB, &QPushButton::clicked, this, [this] { coefSuplimBBClick(); });
    connect(atasezCoefBB, &QPushButton::clicked, this, [this] { atasezCoefBBClick(); });
    connect(anulezCoefBB, &QPushButton::clicked, this, [this] { anulezCoefBBClick(); });
    connect(coefLCB, qOverload<int>(&QComboBox::activated), this, [this] {
        // The query stays on the chosen row after this. atasezCoefBBClick and
        // aplicaDiscountCardBBClick later read the current row of coefQ, so moving the query
        // elsewhere would change the description or the VAT choice they write.
        coefQ->locate(QStringLiteral("idcoef"), coefLCB->keyValue());
        coefLL->setText(coefQ->isEmpty() ? QString() : coefQ->field(QStringLiteral("procent")).asString());
    });
    connect(monedaDBLCB, qOverload<int>(&QComboBox::activated), this, [this] {
        // The visibility of the rate field is settled first. The rate is then read again for the
        // new currency, replacing what the field held, provided that both a currency and a
        // document date are present.
        monedaSchimbata();
        if (!citesteCodValuta().isEmpty() && !dataEB->text().trimmed().isEmpty())
            cursSchimbEB->setText(curs::citesteCursFataDeMoneda(citesteCodValuta(), dataEB->text(),
                                                                citesteValutaAvizBifat()));
    });
    // textEdited is emitted for typing but not for setText, so code that fills in the rate itself
    // has to call adaugaCursSchimbInExplicatii if the explanations are to follow.
    connect(cursSchimbEB, &QLineEdit::textEdited, this, [this] { adaugaCursSchimbInExplicatii(); });
    // The three edit fields are reformatted when they are left, each with its own number of
    // decimals: optiune29 for the quantity, the price option for the price and two for the VAT
    // rate.
    onExit(cantitateEB, [this] {
        puneSeparatori();
        cantitateEB->setText(utilityFM()->formateazaNumar(cantitateEB->text(), principalFM()->optiune29));
    });
    onExit(pretEB, [this] {
        puneSeparatori();
        pretEB->setText(utilityFM()->formateazaNumar(pretEB->text(), zecimalePret()));
    });
    onExit(tvaEB, [this] {
        puneSeparatori();
        tvaEB->setText(utilityFM()->formateazaNumar(tvaEB->text(), 2));
    });
}

// -------------------------------------------------------------- loading

void TfacturaFM::incarcaPozitiiAviz(const QString &nrAviz, const QString &idDoc)
{
    // Appends the still uninvoiced lines of one delivery note to ListView1. The checks that can
    // refuse the note come before anything on the form is changed, then the notes, currency and
    // rate are settled, and the rows are added last.
    puneSeparatori();
    TutilityFM *u = utilityFM();
    // Chooses the quantity expression of the query. In the reversal mode the remaining quantities
    // of the linked reversal lines are subtracted: 8 left with a reversal line of -2 gives 8 -
    // (-2) = 10. COALESCE is needed because SUM over no rows is NULL, which would make the whole
    // quantity NULL.
    const bool stornoDistinct = stornoDistinctCB->isChecked();
    // In the reversal mode a reversed line is offered with its quantity
    // before the reversal; the reversal note is invoiced on its own.
    const QString cantitati = stornoDistinct
        ? QStringLiteral(" ra.cantitate_ramasa - COALESCE((SELECT SUM(rs.cantitate_ramasa) FROM repereaviz rs "
                         "LEFT JOIN doc ds ON ds.iddoc = rs.iddoc LEFT JOIN factura fs ON fs.idfactura = rs.idfactura "
                         "WHERE rs.idreperavizstorno = ra.idreperaviz AND (ds.stare <> 'A' OR fs.ajunsa <> 'A')), 0) "
                         "AS cantitate_ramasa, ")
        : QStringLiteral(" ra.cantitate AS cantitate, ra.cantitate_ramasa AS cantitate_ramasa, ");
    // The note stores one price and the faratva flag that says whether it excludes VAT; the query
    // derives both forms. At a rate of 19, a stored 100 with flag 1 gives 100 and 119, and a
    // stored 119 with another flag value gives the same pair. The alias pret keeps the stored
    // price. The left joins keep lines that have no product record or work point.
    QString s = QStringLiteral("SELECT ra.denprodus, ra.um, ") + cantitati
        + QStringLiteral(
            "ra.pretfaratva AS pret, CASE WHEN ra.faratva = 1 THEN ra.pretfaratva ELSE ra.pretfaratva / (1 + "
            "COALESCE(ra.cotatva, 0) / 100) END AS pretfaratva, CASE WHEN ra.faratva = 1 THEN ra.pretfaratva * (1 + "
            "COALESCE(ra.cotatva, 0) / 100) ELSE ra.pretfaratva END AS pretcutva, ra.faratva, ra.idreperaviz, "
            "ra.pozaviz, ra.idreper, ra.cotatva, ra.iddoc, ra.idgestiune, nom.cod, nom.idacciza, nom.valacciza, "
            "d.obsnir, d.obsbeneficiar, d.codvaluta, ra.idreperavizstorno, d.nrdoc, ra.coeficient, ra.descrcoef, "
            "ra.cotatvacoef, fpl.idfirmapunctlucru, fpl.denfirmapunctlucru, fpl.adrfirmapunctlucru, "
            "ra.nrcomandaclient, ra.datacomandaclient FROM repereaviz AS ra LEFT JOIN doc AS d ON d.iddoc = ra.iddoc "
            "LEFT JOIN nomenclator AS nom ON nom.idreper = ra.idreper LEFT OUTER JOIN firmapunctlucru AS fpl ON "
            "fpl.idfirmapunctlucru = d.idfirmapunctlucru WHERE d.iddoc = :ppiddoc AND ra.cantitate_ramasa <> 0 ");
    const QString produs = denprodusEB->text().trimmed();
    // The product filter matches the words in order with anything between them: "surub m8" is
    // bound with a % at each end and becomes %SURUB%M8% in the query. The placeholder exists only
    // when there is a filter, so the parameter is set under the same condition.
    if (!produs.isEmpty())
        s += QStringLiteral(" AND UPPER(ra.denprodus) LIKE REPLACE(UPPER(:pdenprodus), ' ', '%') ");
    s += QStringLiteral(" order by pozaviz ");
    platform::Query q(principalFM()->facturareDB);
    q.setSql(s);
    q.setParam(QStringLiteral("ppiddoc"), idDoc.toInt());
    if (!produs.isEmpty())
        q.setParam(QStringLiteral("pdenprodus"), QString(QLatin1Char('%') + produs + QLatin1Char('%')));
    q.open();
    // An empty result also occurs when the product filter matches nothing or when no quantity is
    // left on the note, not just when the note has no lines.
    if (q.isEmpty()) {
        platform::ui::ask({QStringLiteral("Atentionare"), QStringLiteral("Nu exista repere la acest aviz!"),
                           platform::ui::Icon::Warning, platform::ui::Ok, platform::ui::Ok});
        return;
    }
    q.first();
    // The first row decides for the whole note: an idreperavizstorno of at least 1 marks it as a
    // reversal. Outside the reversal mode such a note is refused, and the focus goes to the option
    // that would allow it.
    if (!stornoDistinct && q.field(QStringLiteral("idreperavizstorno")).asInteger() >= 1) {
        platform::ui::ask({QStringLiteral("Atentionare"),
                           QStringLiteral("Avizul ") + nrAviz
                               + QStringLiteral(" este STORNO! Nu il puteti factura.\r\n Se factureaza avizul initial cu "
                                                "cantitatea ramasa nestornata.\r\nDaca doriti sa il facturati bifati "
                                                "optiunea \"Afiseaza avizele STORNO distinct\"."),
                           platform::ui::Icon::Warning, platform::ui::Ok, platform::ui::Ok});
        stornoDistinctCB->setFocus();
        return;
    }
    // The two remarks are treated differently: obsnir is merged into the explanations without
    // repeating lines already there, while obsbeneficiar is appended to Memo2 as it is.
    if (!q.field(QStringLiteral("obsnir")).asString().trimmed().isEmpty())
        adaugaObservatiiAviz(explicMM, q.field(QStringLiteral("obsnir")).asString());
    if (!q.field(QStringLiteral("obsbeneficiar")).asString().trimmed().isEmpty())
        Memo2->appendPlainText(q.field(QStringLiteral("obsbeneficiar")).asString());

    // The first note loaded gives the invoice its currency. A currency that is already chosen
    // stays, and the lines of later notes are converted to it.
    if (monedaDBLCB->keyValue().isEmpty())
        monedaDBLCB->setKeyValue(q.field(QStringLiteral("codvaluta")).asString());
    const QString c = citesteCodValuta();
    const QString n = citesteValutaAvizBifat();
    if (c.compare(n, Qt::CaseInsensitive) != 0) {
        cursSchimbEB->setVisible(true);
        // The rate is looked up only while its field is empty, so a rate typed by the user or
        // brought in with an earlier note is kept.
        if (!c.isEmpty() && !dataEB->text().trimmed().isEmpty() && cursSchimbEB->text().trimmed().isEmpty())
            cursSchimbEB->setText(curs::citesteCursFataDeMoneda(c, dataEB->text(), n));
    }
    // This has to run before the rows are added: the rate line is written into the explanations
    // only while the list of lines is empty.
    adaugaCursSchimbInExplicatii();

    // Read once, after the field may have been filled in above, so all rows of the note are
    // converted at the same rate.
    const QString cursText = cursSchimbEB->text().trimmed();
    for (q.first(); !q.eof(); q.next()) {
        auto t = [&](const char *camp) { return q.field(QLatin1String(camp)).asString(); };
        const double cant = q.field(QStringLiteral("cantitate_ramasa")).asFloat();
        double p = q.field(QStringLiteral("pretfaratva")).asFloat();
        double g = q.field(QStringLiteral("pretcutva")).asFloat();
        double r = q.field(QStringLiteral("pret")).asFloat();
        // The line values are multiplied before the conversion and then converted on their own.
        // They therefore do not pass through the converted unit price, whose displayed text is
        // limited to the price decimals.
        double v = cant * p;
        double w = cant * g;
        const QString monedaRand = t("codvaluta");
        // A row is converted when its currency differs from the invoice currency, ignoring case.
        // With no rate entered, the amounts stay as read from the note.
        if (monedaRand.compare(c, Qt::CaseInsensitive) != 0 && !cursText.isEmpty()) {
            auto conv = [&](double x) {
                return curs::convertesteCuCursulDocumentului(x, c, monedaRand, cursText, dataEB->text());
            };
            p = conv(p);
            v = conv(v);
            r = conv(r);
            g = conv(g);
            w = conv(w);
        }
        // The id of the delivery line identifies a row of the list, so loading a note again adds
        // only the lines that are not already present.
        if (!pozitieNeincarcata(t("idreperaviz")))
            continue;
        const double cota = q.field(QStringLiteral("cotatva")).asFloat();
        const bool cuCurs = c != n && cursSchimbEB->isVisibleTo(this) && !cursText.isEmpty();
        // One empty cell for each column after the position number. Cells that are not filled
        // below, such as the coefficient included in the price, stay empty.
        QStringList celule(kColoaneLiniiNumar(), QString());
        auto pune = [&](int col, const QString &text) { celule[col] = text; };
        pune(colPozDenProdus, t("denprodus"));
        pune(colPozUm, t("um"));
        pune(colPozCantitate, textSimplu(cant));
        pune(colPozPretFaraTva, TutilityFM::formateazaValoare(p, zecimalePret()));
        pune(colPozValFaraTva, bani(v));
        pune(colPozCotaTva, textSimplu(cota));
        // The VAT comes from the value after conversion, not from its rounded text, and is rounded
        // once to two decimals: 19 * 0.01 * 100 gives 19.
        pune(colPozValTva, textSimplu(u->rotunjesteValoare(cota * 0.01 * v, 2)));
        pune(colPozNrAviz, nrAviz);
        pune(colPozCoef, t("coeficient"));
        pune(colPozDescrCoef, t("descrcoef"));
        pune(colPozIdReperAviz, t("idreperaviz"));
        // A line without a product id gets a single space instead of an empty cell, so readers of
        // this column trim it before use.
        pune(colPozIdReper, t("idreper").isEmpty() ? QStringLiteral(" ") : t("idreper"));
        // This is the price in the form the note stores it, with or without VAT. It has meaning
        // only together with the flag in the next cell; the totals are computed from this pair and
        // not from the price without VAT.
        pune(colPozPret, TutilityFM::formateazaValoare(r, zecimalePret()));
        pune(colPozFaraTva, t("faratva"));
        // The quantity is stored twice. The first copy can be edited; this one stays as the limit
        // against which modificaCantitateBBClick checks a new quantity.
        pune(colPozCantitateRamasa, textSimplu(cant));
        pune(colPozIdDoc, t("iddoc"));
        pune(colPozPozAviz, t("pozaviz"));
        pune(colPozIdGestiune, t("idgestiune"));
        pune(colPozIdAcciza, t("idacciza"));
        pune(colPozAcciza, t("valacciza"));
        pune(colPozCursSchimb, cuCurs ? cursText : QString());
        pune(colPozValCuTva, bani(w));
        pune(colPozCotaTvaCoef, t("cotatvacoef"));
        pune(colPozCod, t("cod").trimmed());
        pune(colPozIdPunctLucru, t("idfirmapunctlucru").trimmed());
        pune(colPozDenPunctLucru, t("denfirmapunctlucru").trimmed());
        pune(colPozAdresaPunctLucru, t("adrfirmapunctlucru").trimmed());
        pune(colPozNrComandaClient, t("nrcomandaclient").trimmed());
        const QDate dc = q.field(QStringLiteral("datacomandaclient")).asDate();
        pune(colPozDataComandaClient, dc.isValid() ? dc.toString(QStringLiteral("dd.MM.yyyy")) : QString());
        // The number is the count before the insertion plus one, so rows continue the numbering of
        // the notes loaded earlier.
        QTreeWidgetItem *it = ListView1->addItem(QString::number(numarLinii() + 1), celule);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(0, Qt::Unchecked);
        // A note can bring lines that already carry a coefficient. The two columns are then given
        // a readable width even though the coefficient panel was not opened.
        if (!t("coeficient").trimmed().isEmpty()) {
            ListView1->setColumnWidth(colPozCoef + 1, 50);
            ListView1->setColumnWidth(colPozDescrCoef + 1, 66);
        }
    }
}

// Prepares the import for a single buyer. All rows of the note list must have the same company id,
// whether ticked or not, because the buyer's data is then taken from row 0. The import window is
// opened with show, so this method returns while the window is still open.
void TfacturaFM::importCantitatiMIClick()
{
    auto atentie = [](const QString &text) {
        platform::ui::ask({QStringLiteral("Atentionare"), text, platform::ui::Icon::Warning, platform::ui::Ok,
                           platform::ui::Ok});
    };
    if (ListView3->itemCount() == 0) {
        atentie(QStringLiteral("Nu aveti nici un aviz in lista.\r\nAlegeti criteriile de selectia astfel incat sa aveti "
                               "cel putin un aviz in lista."));
        return;
    }
    const QString idFirma = ListView3->text(0, colAvizIdFirma + 1).trimmed();
    for (int r = 1; r < ListView3->itemCount(); ++r) {
        if (ListView3->text(r, colAvizIdFirma + 1).trimmed() != idFirma) {
            atentie(QStringLiteral("Selectati firma pentru care doriti sa faceti importul!\r\nCompletati numele firmei in "
                                   "casuta DOAR PENTRU FIRMA astfel incat sa ramana doar avizele de la firma respectiva."));
            return;
        }
    }
    idfirmaxEB->setText(idFirma);
    codfiscalfirmaxEB->setText(ListView3->text(0, colAvizCodFiscal + 1));
    codvalutaxEB->setText(ListView3->text(0, colAvizMoneda + 1));
    GroupBox1->setTitle(QStringLiteral(" Beneficiar ") + ListView3->text(0, colAvizDenFirma + 1)
                        + QStringLiteral(" Produse care se factureaza "));
    TimportFacturaLaAvizFM *import = importFacturaLaAvizFM();
    import->idFirmaClient = idFirma;
    import->show();
    import->raise();
}

int TfacturaFM::kColoaneLiniiNumar() const
{
    // The number of cells after the position number, which is the size of the cell list that
    // incarcaPozitiiAviz builds for each row.
    return ListView1->columnCount() - 1;
}

void TfacturaFM::stergePozitiiAviz(const QString &nrAviz, const QString &idDoc)
{
    // Runs from the end because removing a row shifts the ones after it; going forwards would skip
    // the row that moves into the freed place. Number and document id must both match, so another
    // note with the same number keeps its lines.
    for (int i = numarLinii() - 1; i >= 0; --i)
        if (textLinie(i, colPozNrAviz) == nrAviz && textLinie(i, colPozIdDoc) == idDoc)
            ListView1->removeRow(i);
    // When the last line goes, the explanations, the remarks and the buyer go too, so the next
    // note loaded starts from an empty invoice.
    if (numarLinii() == 0) {
        explicMM->clear();
        Memo2->clear();
        golesteCumparator();
        GroupBox1->setTitle(QStringLiteral(" Produse "));
    }
}

void TfacturaFM::renumeroteazaPozitii()
{
    for (int i = 0; i < numarLinii(); ++i)
        ListView1->setText(i, 0, QString::number(i + 1));
}

bool TfacturaFM::pozitieNeincarcata(const QString &idReperAviz) const
{
    // Compares the id of the delivery line, which is finer than the note checks below. It still
    // applies when reloading a note is allowed, and so keeps one delivery line from being added
    // twice by incarcaPozitiiAviz.
    for (int i = 0; i < numarLinii(); ++i)
        if (textLinie(i, colPozIdReperAviz) == idReperAviz)
            return false;
    return true;
}

bool TfacturaFM::avizNeincarcat(const QString &nrAviz, const QString &) const
{
    // With the reload option ticked, every note counts as not loaded, and the check for duplicates
    // is left to the individual lines. avizAreLiniiIncarcate answers false for the same reason.
    if (incarcaIarAvizulCB->isChecked())
        return true;
    for (int i = 0; i < numarLinii(); ++i)
        if (textLinie(i, colPozNrAviz) == nrAviz)
            return false;
    return true;
}

bool TfacturaFM::avizAreLiniiIncarcate(const QString &nrAviz, const QString &idDoc) const
{
    if (incarcaIarAvizulCB->isChecked())
        return false;
    // Unlike avizNeincarcat, which looks at the number alone, this needs the document id as well,
    // so two notes that share a number are told apart.
    for (int i = 0; i < numarLinii(); ++i)
        if (textLinie(i, colPozNrAviz) == nrAviz && textLinie(i, colPozIdDoc) == idDoc)
            return true;
    return false;
}

void TfacturaFM::adaugaObservatiiAviz(QPlainTextEdit *memo, const QString &observatii)
{
    // A scratch memo that is never shown. It only receives the issuer's message, so that the same
    // text can be taken out of the explanations below.
    QPlainTextEdit memoLocal;
    utilityFM()->incarcaMesajEmitentInMemo(&memoLocal, QStringLiteral("AE"));
    const QString mesajEmitent = memoLocal.toPlainText().trimmed();
    // Splitting an empty text would give a list with one empty string, and the explanations would
    // then begin with a blank line.
    QStringList linii = memo->toPlainText().isEmpty() ? QStringList() : memo->toPlainText().split(QLatin1Char('\n'));
    // The remarks are merged line by line: each is trimmed, and blank or already present lines are
    // dropped. With "A" in the memo, remarks of "A" and "B" leave "A" and "B", so loading several
    // notes with the same remark writes it once.
    for (const QString &bucata : observatii.split(QStringLiteral("\r\n"))) {
        const QString b = bucata.trimmed();
        if (!b.isEmpty() && !linii.contains(b))
            linii << b;
    }
    if (!mesajEmitent.isEmpty())
        linii.removeAll(mesajEmitent);
    memo->setPlainText(linii.join(QLatin1Char('\n')));
}

void TfacturaFM::numaraPozitiiBifate()
{
    bifateLL->setText(QString::number(utilityFM()->numaraElementeBifate(ListView1)) + QStringLiteral(" bifate"));
}

void TfacturaFM::stergePozitiiDupaBifa(bool bifate)
{
    // Removing from the end keeps the indexes of the rows still to be checked valid. A row goes
    // when its tick state equals the argument.
    for (int i = numarLinii() - 1; i >= 0; --i)
        if ((ListView1->item(i)->checkState(0) == Qt::Checked) == bifate)
            ListView1->removeRow(i);
    renumeroteazaPozitii();
    afiseazaTotaluri();
}

// ---------------------------------------------------------------- edits

void TfacturaFM::afiseazaPozitieSelectata()
{
    const int r = ListView1->selectedRow();
    if (r < 0)
        return;
    cantitateEB->setText(textLinie(r, colPozCantitate));
    // The field shows the price as entered, so the radio button has to be set from the same row;
    // otherwise a price with VAT would be taken as one without it at the next change.
    pretEB->setText(textLinie(r, colPozPret));
    if (textLinie(r, colPozFaraTva) == QLatin1String("1"))
        faraTvaRB->setChecked(true);
    else
        cuTvaRB->setChecked(true);
    tvaEB->setText(textLinie(r, colPozCotaTva));
    utilityFM()->afiseazaPozitieInDocument(ListView1, pozTotalLL);
}

void TfacturaFM::modificaCantitateBBClick()
{
    // Writes the edit fields into the selected line in a fixed order: the rate is checked first,
    // then quantity, price and rate are stored, and the values are computed last from the stored
    // cells. An empty quantity, price or rate field leaves its cell unchanged.
    puneSeparatori();
    TutilityFM *u = utilityFM();
    const int r = ListView1->selectedRow();
    if (r < 0) {
        platform::ui::ask({QStringLiteral("Atentie"),
                           QStringLiteral("Nu ati selectat nici un reper din lista!\r\nSelectati un reper si apoi "
                                          "modificati cantitatea."),
                           platform::ui::Icon::Warning, platform::ui::Ok, platform::ui::Ok});
        return;
    }
    tvaEB->setText(tvaEB->text().trimmed());
    bool esteNumar = true;
    if (!tvaEB->text().isEmpty()) {
        // The conversion is used purely as a test: its exception means that the text is not a
        // number. An empty field skips the test.
        try {
            u->textInNumar(tvaEB->text());
        } catch (const std::exception &) {
            esteNumar = false;
        }
    }
    if (!esteNumar) {
        platform::ui::ask({QStringLiteral("Atentionare"), QStringLiteral("TVA-ul trebuie sa fie numeric !"),
                           platform::ui::Icon::None, platform::ui::Ok, platform::ui::Ok});
        tvaEB->setFocus();
        return;
    }
    // An empty rate is checked as 0. A rate that is not valid for the document date is a question
    // and not a refusal: the user may confirm it, and anything other than Yes returns before the
    // line is touched.
    if (!u->esteCotaTvaValabila(tvaEB->text().isEmpty() ? QStringLiteral("0") : tvaEB->text(), dataEB->text())
        && platform::ui::ask({QStringLiteral("Atentionare"),
                              QStringLiteral("Cota de TVA completata ne se regaseste in COTELE de TVA predefinite sau nu "
                                             "este valida pentru data documentului !\n\nCota de TVA preluata este "
                                             "CORECTA ? Data este corecta ?"),
                              platform::ui::Icon::Warning, platform::ui::Yes | platform::ui::No, platform::ui::No})
               != platform::ui::Yes) {
        tvaEB->setFocus();
        return;
    }
    if (!cantitateEB->text().trimmed().isEmpty()) {
        const double cant = numarFaraSeparatorMii(cantitateEB->text());
        const QString rest = textLinie(r, colPozCantitateRamasa);
        // The limit is the quantity the line had when it was loaded, and a quantity equal to it
        // passes without a question. If the user declines a larger one, the field goes back to the
        // limit, the quantity cell keeps its earlier value and the method carries on with price
        // and rate.
        if (cant <= numarFaraSeparatorMii(rest)) {
            seteazaTextLinie(r, colPozCantitate, cantitateEB->text());
        } else if (platform::ui::ask(
                       {QStringLiteral("Atentie"),
                        QStringLiteral("Cantitatea specificata depaseste cantitatea ramasa de facturat pentru avizul "
                                       "selectat!\nCantitatea poate fi maxim ")
                            + rest
                            + QStringLiteral("\r\nAtentie - daca facturati o cantitate mai mare decat cea existenta pe "
                                             "aviz pot apare probleme in situatiile obtinute in aplicatie! Va recomandam "
                                             "sa nu facturati mai mult decat este pe aviz.\r\n\r\nDoriti sa facturati o "
                                             "cantitate mai mare decat cea existenta pe aviz ?"),
                        platform::ui::Icon::Warning, platform::ui::Yes | platform::ui::No, platform::ui::No})
                   == platform::ui::Yes) {
            seteazaTextLinie(r, colPozCantitate, cantitateEB->text());
        } else {
            cantitateEB->setText(rest);
        }
    }
    if (!pretEB->text().trimmed().isEmpty()) {
        seteazaTextLinie(r, colPozPret, pretEB->text());
        // A price with VAT is divided down for the column without VAT: 119 at 19 gives 119 / 1.19
        // = 100. A price without VAT goes into both columns unchanged.
        if (cuTvaRB->isChecked()) {
            seteazaTextLinie(r, colPozPretFaraTva,
                             TutilityFM::formateazaValoare(numarFaraSeparatorMii(pretEB->text()) / (1 + numarFaraSeparatorMii(tvaEB->text()) / 100),
                                                           zecimalePret()));
            seteazaTextLinie(r, colPozFaraTva, QStringLiteral("0"));
        } else {
            seteazaTextLinie(r, colPozPretFaraTva, pretEB->text());
            seteazaTextLinie(r, colPozFaraTva, QStringLiteral("1"));
        }
    }
    if (!tvaEB->text().isEmpty())
        seteazaTextLinie(r, colPozCotaTva, tvaEB->text());
    ListView1->setFocus();
    ListView1->selectRow(r);
    // The numbers are read back from the cells and not from the edit fields, so a field left empty
    // counts with the value the line already had. This is why the cells are written first.
    const double q = numarFaraSeparatorMii(textLinie(r, colPozCantitate));
    const double p = numarFaraSeparatorMii(textLinie(r, colPozPret));
    const double cota = numarFaraSeparatorMii(textLinie(r, colPozCotaTva));
    // The flag is written again because the price block above is skipped for an empty price field,
    // while the computation below follows the radio button either way.
    seteazaTextLinie(r, colPozFaraTva, faraTvaRB->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    double baza = 0;
    double tva = 0;
    // Without VAT, the tax is added to the product: 3 pieces at 100 and 19 give a base of 300 and
    // a VAT of 57. With VAT, it is taken out: 2 pieces at 119 make 238, which splits into a base
    // of 200 and a VAT of 38.
    if (faraTvaRB->isChecked()) {
        baza = q * p;
        tva = q * p * cota / 100;
    } else {
        baza = q * p / (1 + cota / 100);
        tva = q * p * cota / (cota + 100);
    }
    seteazaTextLinie(r, colPozValFaraTva, bani(baza));
    seteazaTextLinie(r, colPozValTva, bani(tva));
    seteazaTextLinie(r, colPozValCuTva, bani(baza + tva));
    afiseazaTotaluri();
}

void TfacturaFM::aplicaCotaTva(bool toateLiniile, double cota)
{
    puneSeparatori();
    if (numarLinii() == 0)
        return;
    const int sel = ListView1->selectedRow();
    for (int i = 0; i < numarLinii(); ++i) {
        // Without a selection sel is negative and matches no row, so the single-line mode changes
        // nothing.
        if (!toateLiniile && i != sel)
            continue;
        seteazaTextLinie(i, colPozCotaTva,
                         toateLiniile ? bani(cota) : utilityFM()->formateazaNumar(textSimplu(cota), 2));
        // The VAT is worked out from the value without VAT shown in the row: a rate of 9 on 200.00
        // gives 18.00.
        seteazaTextLinie(i, colPozValTva, bani(cota * numarFaraSeparatorMii(textLinie(i, colPozValFaraTva)) / 100));
    }
    afiseazaTotaluri();
}

void TfacturaFM::alegeCotaTva(bool toateLiniile)
{
    if (numarLinii() == 0)
        return;
    TalegTvaFM *alege = alegTvaFM();
    platform::ui::showModal(alege);
    // The rate is read from the dialog after showModal has returned. With an empty list the method
    // ends earlier and the dialog is not opened.
    aplicaCotaTva(toateLiniile, alege->cotaTvaAleasa);
}

void TfacturaFM::bifeazaPozitiiAviz(bool bifa)
{
    // Without a selected line there is no note to start from: nothing changes.
    const int sel = ListView1->selectedRow();
    if (sel < 0)
        return;
    const QString nrAviz = textLinie(sel, colPozNrAviz);
    for (int i = 0; i < numarLinii(); ++i) {
        if (textLinie(i, colPozNrAviz) == nrAviz)
            ListView1->item(i)->setCheckState(0, bifa ? Qt::Checked : Qt::Unchecked);
    }
    numaraPozitiiBifate();
}

void TfacturaFM::seteazaColoaneLinii()
{
    seteazaColoaneListaFereastra(this, objectName(), ListView1, ListView1->objectName(),
                                 QStringLiteral("Continut factura la aviz"));
}

bool TfacturaFM::verificaTvaPozitii()
{
    // Returns true when a rate is missing, so callers stop on true. It ends at the first such line
    // and selects it for the user. A rate of 0 counts as given; only a blank cell fails.
    for (int i = 0; i < numarLinii(); ++i) {
        if (!textLinie(i, colPozCotaTva).trimmed().isEmpty())
            continue;
        platform::ui::ask({QStringLiteral("Atentie"),
                           QStringLiteral("Este necesar sa se precizeze TVA-ul pentru toate reperele din factura.\nClick "
                                          "dreapta in lista de repere pentru a specifica TVA-ul."),
                           platform::ui::Icon::Warning, platform::ui::Ok, platform::ui::Ok});
        ListView1->setFocus();
        ListView1->selectRow(i);
        return true;
    }
    return false;
}

void TfacturaFM::okTaxeBBClick()
{
    puneSeparatori();
    // An empty name ends the method without a message, while a missing value or rate is reported
    // and its field gets the focus.
    if (taxaEB->text().trimmed().isEmpty())
        return;
    if (valTaxaEB->text().trimmed().isEmpty()) {
        platform::ui::ask({QStringLiteral("Mesaj"), QStringLiteral("Nu a fost precizata valoarea taxei! "),
                           platform::ui::Icon::Warning, platform::ui::Ok, platform::ui::Ok});
        valTaxaEB->setFocus();
        return;
    }
    if (tvaDBLCB->currentText().isEmpty()) {
        platform::ui::ask({QStringLiteral("Mesaj"), QStringLiteral("Selectati cota de TVA aferenta taxei ! "),
                           platform::ui::Icon::Warning, platform::ui::Ok, platform::ui::Ok});
        tvaDBLCB->setFocus();
        return;
    }
    const QString cota = tvaDBLCB->currentText();
    // The cells are name, value, rate and VAT. calculeazaTotaluriFactura reads the value from
    // column 1 and the VAT from column 3, so their order must not change. A tax of 50 at 19 gets a
    // VAT of 9.50.
    ListView2->addItem(taxaEB->text(), {valTaxaEB->text(), cota, bani(numarFaraSeparatorMii(valTaxaEB->text()) * numarFaraSeparatorMii(cota) / 100)});
    taxaEB->clear();
    valTaxaEB->clear();
    afiseazaTotaluri();
}

void TfacturaFM::stergeTaxaSelectata()
{
    const int r = ListView2->selectedRow();
    if (r < 0)
        return;
    ListView2->removeRow(r);
    afiseazaTotaluri();
}

void TfacturaFM::stergePozitiaCurenta()
{
    const int r = ListView1->selectedRow();
    if (r < 0)
        return;
    ListView1->removeRow(r);
    renumeroteazaPozitii();
    afiseazaTotaluri();
}

// --------------------------------------------------------------- totals

namespace {

// The lines as the one VAT computation of the program takes them; a
// coefficient bears the line's own rate.
QList<calcultva::Linie> liniiCalcul(TfacturaFM &f)
{
    // Reads the amounts back from the text of the cells, so the separators must already be set;
    // both callers do that first. The cells with the computed values of a line are not used:
    // quantity, price, rate, flag and coefficient are enough.
    QList<calcultva::Linie> linii;
    for (int i = 0; i < f.numarLinii(); ++i) {
        calcultva::Linie l;
        l.cantitate = numarFaraSeparatorMii(f.textLinie(i, f.colPozCantitate));
        l.pret = numarFaraSeparatorMii(f.textLinie(i, f.colPozPret));
        l.cota = numarFaraSeparatorMii(f.textLinie(i, f.colPozCotaTva));
        // Anything other than "0", including an empty cell, is taken as a price without VAT.
        l.faraTva = f.textLinie(i, f.colPozFaraTva).trimmed() != QLatin1String("0");
        l.coeficient = numarFaraSeparatorMii(f.textLinie(i, f.colPozCoef));
        l.cotaCoeficient = l.cota;
        linii << l;
    }
    return linii;
}

} // namespace

void TfacturaFM::calculeazaTotaluriCoeficienti(double &baza, double &tva)
{
    puneSeparatori();
    const calcultva::Rezultat r = calcultva::calculeaza(liniiCalcul(*this), calcultva::Regim());
    qint64 b = 0;
    qint64 v = 0;
    // Only the coefficient part of each computed line is summed. The sums are kept in whole
    // hundredths and divided once at the end, so no binary fractions build up: 1050 becomes 10.50.
    for (const calcultva::LinieCalculata &l : r.linii) {
        b += l.coeficient.net;
        v += l.coeficient.tva;
    }
    baza = b / 100.0;
    tva = v / 100.0;
}

void TfacturaFM::calculeazaTotaluriFactura(double &baza, QString &tva, QString &total)
{
    // The lines and their coefficients through the program's one VAT
    // computation (each amount rounded once, per line, so the totals are the
    // sums of what the lines, the rates and the e-invoice show), plus the
    // other taxes on the whole invoice.
    puneSeparatori();
    const calcultva::Rezultat r = calcultva::calculeaza(liniiCalcul(*this), calcultva::Regim());
    qint64 b = r.baza;
    qint64 v = r.tva;
    // The other taxes are added in whole hundredths too. Lines with a base of 20000 and a VAT of
    // 3800, plus a tax of 50.00 with a VAT of 9.50, give 25000 and 4750, so the total is 297.50.
    for (int i = 0; i < ListView2->itemCount(); ++i) {
        b += calcultva::bani(numarFaraSeparatorMii(ListView2->text(i, 1)));
        v += calcultva::bani(numarFaraSeparatorMii(ListView2->text(i, 3)));
    }
    baza = b / 100.0;
    // This is the local function that makes text with two decimals, while calcultva::bani in the
    // loop gives the amount as a number to sum.
    tva = bani(v / 100.0);
    total = bani((b + v) / 100.0);
}

void TfacturaFM::afiseazaTotaluri()
{
    double baza = 0;
    QString tva;
    QString total;
    // The usual last step after a change to lines, taxes or coefficients: it recomputes everything
    // from the lists, so the cells must be up to date before the call.
    calculeazaTotaluriFactura(baza, tva, total);
    if (DBLookupComboBox1->keyValue() == QLatin1String("2"))
        valChiEB->setText(total);
    faratvaLL->setText(utilityFM()->formateazaNumarGeneral(baza));
    tvaLL->setText(tva);
    totalFactLL->setText(total);
    // The amount to pay is overwritten with the total at each refresh, so a different amount typed
    // there lasts only until the next change of the lines.
    valoarePlataEB->setText(total);
    // The position list is rebuilt here, which drops its selection. Code that needs the selected
    // positions must read them before it calls this method.
    completeazaListaPozitii();
    utilityFM()->afiseazaPozitieInDocument(ListView1, pozTotalLL);
}

// ------------------------------------------------------------- currency

void TfacturaFM::monedaSchimbata()
{
    // The rate field is hidden first and shown again only when both currencies are known and
    // differ, so a missing currency leaves it hidden.
    cursSchimbEB->setVisible(false);
    const QString c = citesteCodValuta().trimmed();
    const QString n = citesteValutaAvizBifat().trimmed();
    if (!c.isEmpty() && !n.isEmpty() && c != n)
        cursSchimbEB->setVisible(true);
}

void TfacturaFM::adaugaCursSchimbInExplicatii()
{
    QStringList linii = explicMM->toPlainText().split(QLatin1Char('\n'));
    for (int i = 0; i < linii.size(); ++i)
        if (linii.at(i).contains(QLatin1String("curs schimb"))) {
            linii.removeAt(i);
            break;
        }
    // The line is added only while no lines are loaded and the rate field is in use. For a note in
    // EUR, an invoice in RON and a rate of 5 it reads "Curs schimb : 1EUR = 5RON". isVisibleTo
    // asks about the field relative to the form, so the answer does not depend on the form being
    // on screen.
    if (numarLinii() == 0 && cursSchimbEB->isVisibleTo(this) && !cursSchimbEB->text().trimmed().isEmpty())
        linii << QStringLiteral("Curs schimb : 1") + citesteValutaAvizBifat() + QStringLiteral(" = ")
                + cursSchimbEB->text() + citesteCodValuta();
    // Splitting an empty memo gives one empty string, which would otherwise stay as a blank line
    // above the text.
    while (!linii.isEmpty() && linii.first().isEmpty())
        linii.removeFirst();
    explicMM->setPlainText(linii.join(QLatin1Char('\n')));
}

// ---------------------------------------------------------- coefficients

void TfacturaFM::completeazaListaPozitii()
{
    // The entries are the same numbers as in column 0 of the lines, and atasezCoefBBClick uses
    // them to match a selected position to its row.
    pozitiiLB->clear();
    for (int i = 0; i < numarLinii(); ++i)
        pozitiiLB->addItem(QString::number(i + 1));
}

void TfacturaFM::coefSuplimBBClick()
{
    // The button works as a switch. Closing the panel needs no check, but opening it requires a
    // rate on every line, because a coefficient usually takes over the rate of its line.
    if (Panel10->isVisible()) {
        Panel10->setVisible(false);
        return;
    }
    if (verificaTvaPozitii())
        return;
    Panel10->setVisible(true);
    ListView1->setColumnWidth(colPozCoef + 1, 50);
    ListView1->setColumnWidth(colPozDescrCoef + 1, 66);
}

void TfacturaFM::aplicaDiscountCardBBClick()
{
    const QString procent = cardFidelitateCotaDiscountEB->text().trimmed();
    if (procent.isEmpty()) {
        platform::ui::message(QStringLiteral("Nu se aplica discount!"), QStringLiteral("Atentionare"));
        return;
    }
    TutilityFM *u = utilityFM();
    // The order of the conditions matters: the field is read only from an active query that has
    // rows. Without one, the discount takes the rate of its line.
    const bool faraTvaCoef = coefQ->isActive() && !coefQ->isEmpty()
        && coefQ->field(QStringLiteral("faratva")).asInteger() == 1;
    auto aplica = [&](int i) {
        seteazaTextLinie(i, colPozCoef, procent);
        seteazaTextLinie(i, colPozDescrCoef, QStringLiteral("CARD FIDELITATE"));
        seteazaTextLinie(i, colPozCotaTvaCoef, faraTvaCoef ? QStringLiteral("0") : textLinie(i, colPozCotaTva));
    };
    // A single line gets the discount directly, without the position list. With several lines, the
    // list must have been filled, and the loop then goes over the lines themselves and skips the
    // products that take no discount.
    if (numarLinii() == 1) {
        if (!u->esteProdusFaraDiscount(textLinie(0, colPozIdReper).trimmed(), 1, true))
            aplica(0);
    } else if (pozitiiLB->count() > 0) {
        // Every position of the coefficient panel takes the discount.
        for (int k = 0; k < pozitiiLB->count(); ++k)
            pozitiiLB->item(k)->setSelected(true);
        for (int i = 0; i < numarLinii(); ++i)
            if (!u->esteProdusFaraDiscount(textLinie(i, colPozIdReper).trimmed(), i + 1, true))
                aplica(i);
    }
    afiseazaTotaluri();
}

void TfacturaFM::atasezCoefBBClick()
{
    puneSeparatori();
    TutilityFM *u = utilityFM();
    const QString procent = coefLL->text();
    const QString descriere = coefQ->isActive() && !coefQ->isEmpty() ? coefQ->field(QStringLiteral("descrcoef")).asString()
                                                                     : QString();
    const bool faraTvaCoef = coefQ->isActive() && !coefQ->isEmpty()
        && coefQ->field(QStringLiteral("faratva")).asInteger() == 1;
    const bool inPret = includeInPretCB->isChecked();
    // Two ways to apply the coefficient: worked into the price cells, or kept beside them in its
    // own cells, from where liniiCalcul passes it to the VAT computation.
    auto aplica = [&](int i) {
        if (inPret) {
            const QString vechi = textLinie(i, colPozCoefInPret);
            for (int col : {colPozPretFaraTva, colPozValFaraTva, colPozValTva, colPozPret}) {
                // The VAT helpers are used here for a plain percentage: the old coefficient is
                // taken out and then the new one is put in. A cell of 110 with an old 10 goes back
                // to 100, and a new 5 makes it 105; without the first step the two would pile up.
                // An empty old coefficient counts as 0.
                const QString fara = u->calculeazaPretFaraTva(textLinie(i, col), vechi.trimmed().isEmpty() ? QStringLiteral("0") : vechi);
                seteazaTextLinie(i, col, u->calculeazaPretCuTva(fara, procent));
            }
            // Stored only after the four cells are changed. It is the one record of what the
            // prices contain, and both the next change and anulezCoefBBClick need it to get back
            // to the original price.
            seteazaTextLinie(i, colPozCoefInPret, procent);
        } else {
            seteazaTextLinie(i, colPozCoef, procent);
            seteazaTextLinie(i, colPozDescrCoef, descriere);
            seteazaTextLinie(i, colPozCotaTvaCoef, faraTvaCoef ? QStringLiteral("0") : textLinie(i, colPozCotaTva));
        }
    };
    auto pozitieAleasa = [&](int i) {
        // The match is exact, so position 1 does not also find 10 or 11. A position missing from
        // the list counts as not selected.
        const QList<QListWidgetItem *> alese = pozitiiLB->findItems(QString::number(i + 1), Qt::MatchExactly);
        return !alese.isEmpty() && alese.first()->isSelected();
    };
    if (numarLinii() == 1) {
        if (!u->esteProdusFaraDiscount(textLinie(0, colPozIdReper).trimmed(), 1, true))
            aplica(0);
    } else if (numarLinii() > 1) {
        bool aplicat = false;
        // The selection is tested first, so the check for products without discount runs only for
        // the selected positions.
        for (int i = 0; i < numarLinii(); ++i)
            if (pozitieAleasa(i) && !u->esteProdusFaraDiscount(textLinie(i, colPozIdReper).trimmed(), i + 1, true)) {
                aplica(i);
                aplicat = true;
            }
        // No line has taken the coefficient. When it goes into the price, the user is asked to
        // select positions, since the prices themselves would change; otherwise it is applied to
        // all lines that accept a discount.
        if (!aplicat && inPret) {
            platform::ui::ask({QStringLiteral("Mesaj"),
                               QStringLiteral("Selectati pentru ce pozitii se aplica coeficientul. "),
                               platform::ui::Icon::None, platform::ui::Ok, platform::ui::Ok});
        } else if (!aplicat) {
            for (int i = 0; i < numarLinii(); ++i)
                if (!u->esteProdusFaraDiscount(textLinie(i, colPozIdReper).trimmed(), i + 1, true))
                    aplica(i);
        }
    }
    afiseazaTotaluri();
}

void TfacturaFM::anulezCoefBBClick()
{
    puneSeparatori();
    TutilityFM *u = utilityFM();
    for (int i = 0; i < numarLinii(); ++i) {
        // Applies to every line, whatever is selected in the position list. The tick box decides
        // which kind of coefficient is removed, so one applied in the other mode stays on the
        // line.
        if (includeInPretCB->isChecked()) {
            const QString vechi = textLinie(i, colPozCoefInPret);
            for (int col : {colPozPretFaraTva, colPozValFaraTva, colPozValTva, colPozPret})
                seteazaTextLinie(i, col, u->calculeazaPretFaraTva(textLinie(i, col),
                                                                  vechi.trimmed().isEmpty() ? QStringLiteral("0") : vechi));
            // Cleared after the price cells have been brought back, since the loop above needs the
            // old value. Left in place, it would be taken out a second time at the next change.
            seteazaTextLinie(i, colPozCoefInPret, QString());
        } else {
            seteazaTextLinie(i, colPozCoef, QStringLiteral(" "));
            seteazaTextLinie(i, colPozDescrCoef, QStringLiteral(" "));
        }
        seteazaTextLinie(i, colPozCotaTvaCoef, QString());
    }
    // The totals come last, once the price and coefficient cells of all lines are back to their
    // state without the coefficient.
    afiseazaTotaluri();
}
