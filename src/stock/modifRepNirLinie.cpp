// The line panel of the correction window: a product found by its code, the
// checks of a line and its save at a position of the note.
#include "stock/modifRepNir.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "stock/calculAdaos.h"
#include "stock/motorStocCautari.h"
#include "stock/nirVechiOperatii.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <exception>

namespace {

using platform::ui::Icon;

// Yes and No; true on Yes.
bool intreabaModifRepNirLinie(const QString &text, const QString &captie, int implicit = platform::ui::Yes)
{
    return platform::ui::ask({captie, text, Icon::Warning, platform::ui::Yes | platform::ui::No, implicit})
           == platform::ui::Yes;
}

// Spaces alone count as empty, so a field holding blanks is reported as missing and not as a wrong
// number.
bool completat(const QLineEdit *e)
{
    return !e->text().trimmed().isEmpty();
}

// The conversion signals a bad text by throwing, which is turned into false here. The finite test
// also refuses a text that converts to infinity or to a value that is not a number, since later
// sums and comparisons would be spoiled by it.
bool esteNumar(const QLineEdit *e)
{
    try {
        const double v = utilityFM()->textInNumar(e->text());
        return std::isfinite(v);
    } catch (const std::exception &) {
        return false;
    }
}

// Lets a failed conversion throw to the caller, so the field has to pass esteNumar first, as the
// checks and calculeazaAdaos do.
double numarModifRepNirLinie(const QLineEdit *e)
{
    return utilityFM()->textInNumar(e->text());
}

// The decimals typed in a number text.
int zecimale(const QString &text)
{
    // The count runs from the last comma to the end: "12,50" has 5 characters with the comma at
    // index 2, so 5 - 2 - 1 = 2 decimals, while "12" has no comma and gives 0.
    const int i = text.lastIndexOf(QLatin1Char(','));
    return i < 0 ? 0 : int(text.trimmed().size()) - i - 1;
}

} // namespace

// Lays the panel out as one grid: captions in row 0, fields in row 1, the "in denumire" boxes in
// row 2 and the command bar in row 3. The local coloana is the next free column, so the order of
// the calls below is the order on screen.
void TmodifRepNirFM::construiestePanouLinie(QWidget *parinte)
{
    Panel1 = new QGroupBox(parinte);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *g = new QGridLayout(Panel1);
    int coloana = 0;
    // The member pointer is taken by reference and set here. Caption and field share a column, and
    // aranjeazaCampuriOptionale relies on that to find the caption of a currency field. A width of
    // 0 leaves the field free to stretch.
    auto camp = [&](QLineEdit *&e, const char *nume, const QString &eticheta, int latime = 0) {
        e = new QLineEdit(Panel1);
        e->setObjectName(QLatin1String(nume));
        if (latime > 0)
            e->setMaximumWidth(latime);
        g->addWidget(new QLabel(eticheta, Panel1), 0, coloana);
        g->addWidget(e, 1, coloana);
        ++coloana;
    };
    camp(denEB, "denEB", QStringLiteral("Denumire produs"));
    denEB->setMaxLength(250);
    g->addWidget(new QLabel(QStringLiteral("UM"), Panel1), 0, coloana);
    // The query gets its text here but is opened in golesteCampuri, which runs whenever the panel
    // is opened through BitBtn3Click.
    umQ = new platform::Query(principalFM()->facturareDB, this);
    umQ->setSql(QStringLiteral("SELECT um FROM um ORDER BY um"));
    umLCB = new platform::ui::LookupCombo(Panel1);
    umLCB->setObjectName(QStringLiteral("umLCB"));
    umLCB->setDataset(umQ, QStringLiteral("um"), QStringLiteral("um"));
    g->addWidget(umLCB, 1, coloana++);
    camp(codEB, "codEB", QStringLiteral("Cod produs"), 90);
    onExit(codEB, [this] { codEBExit(); });
    // The search by name runs just while no catalogue product is held. Once idreperEB is filled,
    // editing the name keeps the chosen product and changes its text alone.
    onExit(denEB, [this] {
        if (!completat(idreperEB) && completat(denEB))
            cautaProdusDupaDenumire();
    });
    // Two hidden fields carry the product's id and its warehouse's id as text between the lookup
    // and the save. An empty idreperEB means that the line has no catalogue product yet.
    idreperEB = new QLineEdit(Panel1);
    idreperEB->setObjectName(QStringLiteral("idreperEB"));
    idreperEB->hide();
    idgestEB = new QLineEdit(Panel1);
    idgestEB->setObjectName(QStringLiteral("idgestEB"));
    idgestEB->hide();
    camp(cant1EB, "cant1EB", QStringLiteral("Cantitate (furnizor)"), 80);
    camp(cant2EB, "cant2EB", QStringLiteral("Cantitate (receptionata)"), 80);
    camp(pret1EB, "pret1EB", QStringLiteral("Pret faraTVA (la furnizor)"), 90);
    camp(totalFaraTVAFurnizEB, "totalFaraTVAFurnizEB", QStringLiteral("Total faraTVA (la furnizor)"), 90);
    camp(tva1EB, "tva1EB", QStringLiteral("Cota TVA (la furnizor)"), 50);
    auto *tip = new QVBoxLayout;
    cuTvaRB = new QRadioButton(QStringLiteral("cu TVA"), Panel1);
    cuTvaRB->setObjectName(QStringLiteral("cuTvaRB"));
    faraTvaRB = new QRadioButton(QStringLiteral("fara TVA"), Panel1);
    faraTvaRB->setObjectName(QStringLiteral("faraTvaRB"));
    tip->addWidget(cuTvaRB);
    tip->addWidget(faraTvaRB);
    // Two choices of their own: the price kind and the save mode.
    auto *grupTva = new QButtonGroup(Panel1);
    // Radio buttons with the same parent exclude one another by default. Without a separate group
    // for the price kind and one for the save mode, choosing "Inlocuieste pozitia" would clear the
    // choice between "cu TVA" and "fara TVA".
    grupTva->addButton(cuTvaRB);
    grupTva->addButton(faraTvaRB);
    g->addLayout(tip, 0, coloana++, 2, 1);
    camp(pretValutaFEB, "pretValutaFEB", QStringLiteral("Pret valuta furnizor"), 80);
    camp(pretValutaREB, "pretValutaREB", QStringLiteral("Pret valuta receptie"), 80);
    camp(cursSchimbEB, "cursSchimbEB", QStringLiteral("Curs schimb"), 70);
    camp(pret2EB, "pret2EB", QStringLiteral("Pret la receptie RON"), 90);
    camp(tva2EB, "tva2EB", QStringLiteral("Cota TVA (la receptie)"), 50);
    camp(adaosEB, "adaosEB", QStringLiteral("Adaos comercial %"), 60);
    camp(lotEB, "lotEB", QStringLiteral("LOT"), 80);
    // Creates the box without placing it, because some boxes go under their field in row 2 and
    // others into the command bar.
    auto bifa = [&](const char *nume, const QString &text) {
        auto *b = new QCheckBox(text, Panel1);
        b->setObjectName(QLatin1String(nume));
        return b;
    };
    lotCB = bifa("lotCB", QStringLiteral("in denumire"));
    // The column counter has already moved past the lot field, so coloana - 1 is that field's
    // column. This line has to stay right after the field is added.
    g->addWidget(lotCB, 2, coloana - 1);
    // The query is left without SQL here; aranjeazaCampuriOptionale sets its text and opens it
    // when the matching option is on.
    auto lista = [&](platform::ui::LookupCombo *&c, platform::Query *&q, QLabel *&e, const char *nume,
                     const QString &eticheta) {
        q = new platform::Query(principalFM()->facturareDB, this);
        c = new platform::ui::LookupCombo(Panel1);
        c->setObjectName(QLatin1String(nume));
        c->setMinimumWidth(104);
        e = new QLabel(eticheta, Panel1);
        g->addWidget(e, 0, coloana);
        g->addWidget(c, 1, coloana++);
    };
    lista(locatieDBLCB, locatieQ, locatieLL, "locatieDBLCB", QStringLiteral("Locatie"));
    lista(grupaProdusDBLCB, grupaProdusQ, grupaProdusLL, "grupaProdusDBLCB", QStringLiteral("Grupa (categ.)"));
    camp(dataExpirareEB, "dataExpirareEB", QStringLiteral("Data Expirare"), 80);
    // The helper does not hand back the caption it creates, so it is fetched from row 0 of the
    // column just filled. It is kept because the caption is hidden together with its field when
    // expiry dates are off.
    dataExpirareLL = qobject_cast<QLabel *>(g->itemAtPosition(0, coloana - 1)->widget());
    dataExpirareCB = bifa("dataExpirareCB", QStringLiteral("in denumire"));
    g->addWidget(dataExpirareCB, 2, coloana - 1);
    // Leaving one of these fields recomputes the markup, which replaces a markup typed earlier if
    // both prices and the reception rate are numbers.
    for (QLineEdit *e : {pret1EB, pret2EB, tva1EB, tva2EB})
        onExit(e, [this] { calculeazaAdaos(); });

    auto *jos = new QHBoxLayout;
    salveazaProdusCB = new QCheckBox(QStringLiteral("Salveaza produs in gestiunea curenta"), Panel1);
    salveazaProdusCB->setObjectName(QStringLiteral("salveazaProdusCB"));
    salveazaProdusCB->setChecked(true);
    jos->addWidget(salveazaProdusCB);
    actualizeazaPretCB = bifa("actualizeazaPretCB", QStringLiteral("Actualizeaza pret in nomenclator"));
    actualizeazaPretCB->hide();
    jos->addWidget(actualizeazaPretCB);
    afiseazaCodProdusCB = bifa("afiseazaCodProdusCB", QStringLiteral("Afiseaza cod produs in NIR"));
    afiseazaCodProdusCB->hide();
    jos->addWidget(afiseazaCodProdusCB);
    jos->addStretch(1);
    adaugaRB = new QRadioButton(QStringLiteral("Adauga in pozitia"), Panel1);
    adaugaRB->setObjectName(QStringLiteral("adaugaRB"));
    adaugaRB->setChecked(true);
    inlocuiesteRB = new QRadioButton(QStringLiteral("Inlocuieste pozitia"), Panel1);
    inlocuiesteRB->setObjectName(QStringLiteral("inlocuiesteRB"));
    // A replacement must name an existing line, so the number proposed for a new line is cleared.
    // The clicked signal comes from the user's click and not from setChecked, so code that sets
    // the button does not touch the position.
    connect(inlocuiesteRB, &QRadioButton::clicked, this, [this] {
        if (inlocuiesteRB->isChecked())
            pozNirEB->clear();
    });
    // Going back to adding proposes the place after the last line, 4 for a note with 3 lines, but
    // a number already typed is kept.
    connect(adaugaRB, &QRadioButton::clicked, this, [this] {
        if (adaugaRB->isChecked() && pozNirEB->text().trimmed().isEmpty())
            pozNirEB->setText(QString::number(reperenirQ->recordCount() + 1));
    });
    auto *grupMod = new QButtonGroup(Panel1);
    grupMod->addButton(adaugaRB);
    grupMod->addButton(inlocuiesteRB);
    pozNirEB = new QLineEdit(Panel1);
    pozNirEB->setObjectName(QStringLiteral("pozNirEB"));
    pozNirEB->setMaximumWidth(50);
    onExit(pozNirEB, [this] { pozNirEBExit(); });
    salvBB = new QPushButton(QStringLiteral("Salveaza inregistrarea"), Panel1);
    salvBB->setObjectName(QStringLiteral("salvBB"));
    connect(salvBB, &QPushButton::clicked, this, [this] { salvBBClick(); });
    auto *renunta = new QPushButton(QStringLiteral("RENUNTA"), Panel1);
    // Cancelling leaves the typed values in the hidden panel; they are cleared by golesteCampuri
    // when BitBtn3Click opens it again.
    connect(renunta, &QPushButton::clicked, this, [this] {
        Panel1->hide();
        afiseazaObservatii(true);
    });
    for (QWidget *w : std::initializer_list<QWidget *>{adaugaRB, inlocuiesteRB, pozNirEB, salvBB, renunta})
        jos->addWidget(w);
    // By now coloana equals the number of columns used, so the command bar spans the whole width.
    // Fields added after this line would fall outside that span.
    g->addLayout(jos, 3, 0, 1, coloana);
}

// Adapts the panel to the program options and to the supplier document's currency, then refills
// the two lists. It runs from golesteCampuri, so a change of document or warehouse takes effect
// the next time the fields are cleared.
void TmodifRepNirFM::aranjeazaCampuriOptionale()
{
    TprincipalFM *p = principalFM();
    const bool cuLocatie = p->optiune72 != 0, cuGrupa = p->optiune73 != 0, cuExpirare = p->optiune68 != 0;
    const QString moneda = codValutaDocLivLL->text().trimmed();
    // An empty currency is treated like RON, and case is ignored: "ron" hides the three currency
    // fields while "EUR" shows them.
    const bool inValuta = !moneda.isEmpty() && moneda.compare(QLatin1String("RON"), Qt::CaseInsensitive) != 0;
    for (QLineEdit *e : {pretValutaFEB, pretValutaREB, cursSchimbEB}) {
        e->setVisible(inValuta);
        // The captions of the currency fields are not kept in members, so each is found through
        // the grid: the field's column is looked up and the widget in row 0 of that column gets
        // the same visibility.
        if (auto *eticheta = qobject_cast<QGridLayout *>(Panel1->layout())) {
            const int i = eticheta->indexOf(e);
            int r = 0, c = 0, rs = 0, cs = 0;
            eticheta->getItemPosition(i, &r, &c, &rs, &cs);
            if (QLayoutItem *sus = eticheta->itemAtPosition(0, c))
                if (sus->widget())
                    sus->widget()->setVisible(inValuta);
        }
    }
    for (QWidget *w : std::initializer_list<QWidget *>{locatieLL, locatieDBLCB})
        w->setVisible(cuLocatie);
    for (QWidget *w : std::initializer_list<QWidget *>{grupaProdusLL, grupaProdusDBLCB})
        w->setVisible(cuGrupa);
    for (QWidget *w : std::initializer_list<QWidget *>{dataExpirareLL, dataExpirareEB, dataExpirareCB})
        w->setVisible(cuExpirare);
    // Closed before the option is tested, so that with the option off the query stays inactive.
    // The save relies on this when it stores 0 for a list that is not in use.
    locatieQ->close();
    if (cuLocatie) {
        locatieQ->setSql(QStringLiteral("SELECT * FROM locgestiune WHERE activa=1 AND idgestiune = :pidgestiune"));
        locatieQ->setParam(QStringLiteral("pidgestiune"), idgestiune);
        locatieQ->open();
    }
    locatieDBLCB->setDataset(locatieQ, QStringLiteral("idlocgestiune"), QStringLiteral("denlocgestiune"));
    // No row is preselected, which keeps a location chosen for an earlier line from passing
    // silently to the next one.
    locatieDBLCB->setCurrentIndex(-1);
    // Unlike the locations, the groups are not filtered by warehouse, so the query needs no
    // parameter.
    grupaProdusQ->close();
    if (cuGrupa) {
        grupaProdusQ->setSql(QStringLiteral("SELECT * FROM grupaprodus WHERE activ=1"));
        grupaProdusQ->open();
    }
    grupaProdusDBLCB->setDataset(grupaProdusQ, QStringLiteral("idgrupaprodus"), QStringLiteral("dengrupaprodus"));
    grupaProdusDBLCB->setCurrentIndex(-1);
}

// The parts are appended in a fixed order: code, lot, expiry. With the name "Vopsea", code "A12"
// and lot "7", and both boxes ticked, the result is "Vopsea (A12) (Lot 7)". The plain name in
// denEB is not changed, so the catalogue can still be searched by it.
QString TmodifRepNirFM::denumireDecorata() const
{
    QString nume = denEB->text().trimmed();
    if (afiseazaCodProdusCB->isChecked())
        nume += QStringLiteral(" (") + codEB->text().trimmed() + QLatin1Char(')');
    // isVisibleTo tells whether the field itself is hidden within the window, even if the window
    // is not on screen. Text left in a hidden field is thus kept out of the name; the expiry below
    // follows the same rule.
    const QString lot = lotEB->isVisibleTo(this) ? lotEB->text().trimmed() : QString();
    if (lotCB->isChecked() && !lot.isEmpty())
        nume += QStringLiteral(" (Lot ") + lot + QLatin1Char(')');
    const QString expirare = dataExpirareEB->isVisibleTo(this) ? dataExpirareEB->text() : QString();
    if (dataExpirareCB->isChecked() && !expirare.trimmed().isEmpty())
        nume += QStringLiteral(" (Data Expirare ") + expirare + QLatin1Char(')');
    return nume;
}

// Works as a switch: an open panel is closed, a closed one is opened with cleared fields. The
// observations are shown exactly when the panel is not.
void TmodifRepNirFM::BitBtn3Click()
{
    if (Panel1->isVisible()) {
        Panel1->hide();
    } else {
        // Proposes the place after the last line, 6 for a note with 5 lines. It is set here
        // because golesteCampuri does not touch the position.
        pozNirEB->setText(QString::number(reperenirQ->recordCount() + 1));
        Panel1->show();
        golesteCampuri();
    }
    afiseazaObservatii(!Panel1->isVisible());
}

// Prepares the panel for a new line. The position, the save mode, the price kind and the two "in
// denumire" boxes are left as they were. Clearing idreperEB matters most: a leftover id would tie
// the next line to the previous product.
void TmodifRepNirFM::golesteCampuri()
{
    for (QLineEdit *e : {codEB, denEB, idreperEB, idgestEB, cant1EB, cant2EB, pret1EB, totalFaraTVAFurnizEB, tva1EB,
                         pret2EB, tva2EB, adaosEB, lotEB, dataExpirareEB, pretValutaFEB, pretValutaREB, cursSchimbEB})
        e->clear();
    salveazaProdusCB->setChecked(true);
    salveazaProdusCB->show();
    afiseazaCodProdusCB->setChecked(false);
    actualizeazaPretCB->setChecked(false);
    actualizeazaPretCB->hide();
    aranjeazaCampuriOptionale();
    // The units are read again so that one added to the table meanwhile appears. The query must be
    // open before the list reloads from it.
    umQ->close();
    umQ->open();
    umLCB->reload();
    umLCB->setCurrentIndex(-1);
}

// Looks the typed code up, with case and the outer spaces ignored, and hands the product's id to
// completeazaProdus. A blank or unknown code changes nothing in the panel, so a product missing
// from the catalogue can still be typed by hand.
void TmodifRepNirFM::codEBExit()
{
    const QString cod = codEB->text().trimmed();
    if (cod.isEmpty())
        return;
    platform::Query q(principalFM()->facturareDB);
    // The comparison in ORDER BY sorts true first because of DESC, so a product of the note's
    // warehouse wins over the same code elsewhere; among equals the lowest id is taken. The inner
    // join leaves out products that have no warehouse row.
    q.setSql(QStringLiteral("SELECT n.idreper FROM nomenclator n JOIN gest_nom gn ON gn.idreper = n.idreper WHERE "
                            "upper(trim(n.cod)) = upper(:pcod) ORDER BY (gn.idgestiune = :pidgestiune) DESC, n.idreper "
                            "LIMIT 1"));
    q.setParam(QStringLiteral("pcod"), cod);
    q.setParam(QStringLiteral("pidgestiune"), idgestiune);
    q.open();
    if (!q.isEmpty())
        completeazaProdus(q.field(0).asInteger());
}

// Fills the panel from the catalogue and decides which of the two save boxes is offered.
// Quantities, the supplier's price and total, lot and expiry are left alone. It is reached from
// both the code and the name search, and an id with no result changes nothing.
void TmodifRepNirFM::completeazaProdus(int idReper)
{
    platform::Query q(principalFM()->facturareDB);
    // The left joins keep a product that has no warehouse row or no VAT rate. When it has rows in
    // several warehouses, the ordering and LIMIT 1 take the one of the note's warehouse if there
    // is one.
    q.setSql(QStringLiteral(
        "SELECT n.idreper, trim(n.cod) AS cod, d.denreper_ro, n.um, gn.pret, gn.faratva, gn.idgestiune, c.cotatva "
        "FROM nomenclator n JOIN denreper d ON d.iddenreper = n.iddenreper LEFT JOIN gest_nom gn ON gn.idreper = "
        "n.idreper LEFT JOIN cotatva c ON c.idcotatva = n.idcotatva WHERE n.idreper = :pidreper "
        "ORDER BY (gn.idgestiune = :pidgestiune) DESC LIMIT 1"));
    q.setParam(QStringLiteral("pidreper"), idReper);
    q.setParam(QStringLiteral("pidgestiune"), idgestiune);
    q.open();
    if (q.isEmpty())
        return;
    TutilityFM *u = utilityFM();
    idreperEB->setText(q.field(QStringLiteral("idreper")).asExactText());
    idgestEB->setText(q.field(QStringLiteral("idgestiune")).asExactText());
    codEB->setText(q.field(QStringLiteral("cod")).asString());
    denEB->setText(q.field(QStringLiteral("denreper_ro")).asString().trimmed());
    umLCB->setKeyValue(q.field(QStringLiteral("um")).asString().trimmed());
    const double pret = q.field(QStringLiteral("pret")).asFloat();
    // A price of 0 is not written, so the reception field keeps what it had. QString::number
    // writes a decimal point, which is changed to the program's separator before the text is
    // formatted.
    if (pret != 0)
        pret2EB->setText(u->formateazaNumar(QString::number(pret, 'f', principalFM()->optiune134).replace(
                                                QLatin1Char('.'), principalFM()->separatorZecimal),
                                            principalFM()->optiune134));
    // A button of an exclusive group cannot be unchecked directly, so the choice changes through
    // whichever of the two calls passes true. Both are needed to cover both cases; a value other
    // than 1 means a price with VAT.
    faraTvaRB->setChecked(q.field(QStringLiteral("faratva")).asInteger() == 1);
    cuTvaRB->setChecked(q.field(QStringLiteral("faratva")).asInteger() != 1);
    const QString cota = u->formateazaNumarGeneral(q.field(QStringLiteral("cotatva")).asFloat());
    // On a note marked "1" the reception rate is forced to 0 while the supplier's rate stays: a
    // catalogue rate of 19 gives 19 at the supplier and 0 at reception.
    tva2EB->setText(esteNeplatitorTvaLL->text().trimmed() == QLatin1String("1") ? QStringLiteral("0") : cota);
    tva1EB->setText(cota);
    // A product of the note's warehouse may take the new price; another
    // warehouse's product is recorded in this one.
    const bool inGestiune = idgestEB->text().toInt() == idgestiune;
    // The two boxes exclude each other: with note warehouse 3, a product of warehouse 3 offers the
    // price update, while one of warehouse 5 offers, already ticked, to be recorded in warehouse
    // 3.
    actualizeazaPretCB->setVisible(inGestiune);
    salveazaProdusCB->setVisible(!inGestiune);
    salveazaProdusCB->setChecked(!inGestiune);
}

// The highest position allowed is one past the last line, which means adding at the end. With 5
// lines, 6 is accepted, while 7 brings the message and is put back to 6.
void TmodifRepNirFM::pozNirEBExit()
{
    const int n = reperenirQ->recordCount();
    const QString text = pozNirEB->text().trimmed();
    if (text.isEmpty()) {
        pozNirEB->setText(QString::number(n + 1));
        return;
    }
    bool ok = false;
    const int p = text.toInt(&ok);
    if (!ok) {
        platform::ui::message(QStringLiteral("Nu ati introdus o valoare corecta la pozitie NIR!"),
                              QStringLiteral("Atentionare"), Icon::Warning);
    } else if (p > n + 1) {
        platform::ui::message(QStringLiteral("Nu ati introdus o valoare corecta la pozitie NIR!Numarul maxim este ")
                                  + QString::number(n + 1),
                              QStringLiteral("Atentionare"), Icon::Warning);
    } else {
        return;
    }
    // Reached after either message; an accepted number has already returned. The focus goes back
    // so that the user sees the replaced value.
    pozNirEB->setText(QString::number(n + 1));
    pozNirEB->setFocus();
}

// The markup from the two prices, once both are there.
void TmodifRepNirFM::calculeazaAdaos()
{
    // Leaves quietly while something is missing or wrong, because this runs as the user moves
    // between fields. The same problems are reported by valideazaPozitie at the save. The
    // reception rate has to be a number even for a price without VAT.
    if (!completat(pret1EB) || !completat(pret2EB) || !esteNumar(pret1EB) || !esteNumar(pret2EB) || !esteNumar(tva2EB))
        return;
    // The markup is a percentage of the supplier's price, so a price of 0 has no result and the
    // field keeps its text.
    const double p1 = numarModifRepNirLinie(pret1EB);
    if (p1 == 0)
        return;
    const double p2 = numarModifRepNirLinie(pret2EB);
    // The reception price is brought to its value without VAT before it is compared. A price of
    // 119 with VAT at 19 becomes 119 / 1.19 = 100; against a supplier price of 80 the markup is 20
    // / 80 * 100 = 25,00 where the separator is a comma.
    const double pf = faraTvaRB->isChecked() ? p2 : p2 / (1 + numarModifRepNirLinie(tva2EB) / 100);
    adaosEB->setText(QString::number((pf - p1) / p1 * 100, 'f', 2).replace(QLatin1Char('.'), principalFM()->separatorZecimal));
}

// Runs the checks in order and stops at the first that fails. Wrong or missing values are refused,
// while unusual ones are put as a question that Yes lets through. The order matters: a field is
// tested as a number before it is converted. It also has effects: it moves the cursor of
// reperenirQ, trims the rates and may fill the panel from the catalogue.
bool TmodifRepNirFM::valideazaPozitie()
{
    // Returns false so that a check can report, set the focus and leave in one statement.
    auto refuz = [](QLineEdit *e, const QString &text, const QString &captie, Icon icon) {
        platform::ui::message(text, captie, icon);
        e->setFocus();
        return false;
    };
    if (inlocuiesteRB->isChecked()) {
        if (!completat(pozNirEB))
            return refuz(pozNirEB, QStringLiteral("Specificati pozitia in NIR care doriti sa o inlocuiti sau bifati Adauga! "),
                         QStringLiteral("Atentie"), Icon::Information);
        // Row n of the open query is taken as position n: for position 3 the cursor goes to the
        // first row and then moves twice. The bound on recordCount stops it at the last row when
        // the position is larger.
        const int pozitie = pozNirEB->text().trimmed().toInt();
        reperenirQ->first();
        for (int i = 1; i < pozitie && reperenirQ->recNo() < reperenirQ->recordCount() - 1; ++i)
            reperenirQ->next();
        // A line may be replaced just by the same product, so a line typed without a catalogue
        // product is refused too. Changing the product takes a deletion followed by an addition.
        if (!completat(idreperEB) || reperenirQ->isEmpty()
            || reperenirQ->field(QStringLiteral("idreper")).asInteger() != idreperEB->text().toInt())
            return refuz(pozNirEB,
                         QStringLiteral("ATENTIE!\r\nProdusul care doriti sa il inlocuiti nu este acelasi cu cel care l-ati "
                                        "adaugat acum!\r\nPentru a inlocui o pozitie in NIR trebuie sa selectati acelasi "
                                        "produs, sau stergeti intai produsul si apoi adaugati-l pe cel nou."),
                         QStringLiteral("Atentie"), Icon::Warning);
    }
    if (!completat(denEB))
        return refuz(denEB, QStringLiteral("Tastati denumirea produsului! "), QStringLiteral("Atentie"), Icon::Information);
    // The unit is a list and not a line edit, so refuz cannot take it and the same steps are
    // written out here.
    if (umLCB->currentText().trimmed().isEmpty()) {
        platform::ui::message(QStringLiteral("Alegeti unitatea de masura! "), QStringLiteral("Atentie"));
        umLCB->setFocus();
        return false;
    }
    struct Numeric
    {
        QLineEdit *camp;
        const char *lipsa;
        const char *gresit;
    };
    const Numeric cantitati[] = {
        {cant1EB, "Cantitatea furnizata nu este completata", "Cantitatea furnizata nu este corecta"},
        {cant2EB, "Cantitatea receptionata nu este completata", "Cantitatea receptionata nu este corecta"},
    };
    const QString atentie = QStringLiteral("Atentie!");
    for (const Numeric &n : cantitati) {
        if (!completat(n.camp))
            return refuz(n.camp, QLatin1String(n.lipsa), atentie, Icon::Warning);
        if (!esteNumar(n.camp))
            return refuz(n.camp, QLatin1String(n.gresit), atentie, Icon::Warning);
    }
    // A difference between the quantities is asked about in both directions and not refused, since
    // a partial or larger reception can be real. Equal quantities bring no question.
    if (numarModifRepNirLinie(cant2EB) > numarModifRepNirLinie(cant1EB)
        && !intreabaModifRepNirLinie(QStringLiteral("Cantitatea receptionata nu poate fi mai mare decat cantitatea furnizata!\n Este "
                                    "corect? Continuati?"),
                     atentie))
        return false;
    if (numarModifRepNirLinie(cant2EB) < numarModifRepNirLinie(cant1EB)
        && !intreabaModifRepNirLinie(QStringLiteral("Cantitatea receptionata este mai mica decat cantitatea furnizata!\n Este corect? "
                                    "Continuati?"),
                     atentie))
        return false;
    const Numeric preturi[] = {
        {pret1EB, "Pretul la furnizor nu este completat", "Pretul la furnizor nu este corect"},
        {totalFaraTVAFurnizEB, "Total valoare fara TVA la furnizor nu este completata!",
         "Total valoare fara TVA la furnizor nu este corecta!"},
    };
    for (const Numeric &n : preturi) {
        if (!completat(n.camp))
            return refuz(n.camp, QLatin1String(n.lipsa), atentie, Icon::Warning);
        if (!esteNumar(n.camp))
            return refuz(n.camp, QLatin1String(n.gresit), atentie, Icon::Warning);
    }
    // Both sides are scaled by 10000, so the limit of 100 stands for 0.01 in the document's
    // currency. For 4 pieces at 2,50 the product is 100000: a total of 10,01 differs by 100 and
    // passes, a total of 10,02 differs by 200 and is asked about.
    const double diferenta = std::trunc(numarModifRepNirLinie(pret1EB) * 100 * numarModifRepNirLinie(cant1EB) * 100 - numarModifRepNirLinie(totalFaraTVAFurnizEB) * 10000);
    if (std::abs(diferenta) > 100
        && !intreabaModifRepNirLinie(QStringLiteral("Cantitate furnizata X Pret unitar furnizor DIFERA de Total Fara TVA la Furnizor!\r\n"
                                    "Corect?\r\n\r\nAdaugati pozitia in NIR?"),
                     atentie))
        return false;
    const QString atentionare = QStringLiteral("Atentionare");
    tva1EB->setText(tva1EB->text().trimmed());
    if (completat(tva1EB) && !esteNumar(tva1EB))
        return refuz(tva1EB, QStringLiteral("TVA-ul (la furnizor) trebuie sa fie numeric !"), atentionare, Icon::Information);
    if (!completat(tva1EB))
        return refuz(tva1EB, QStringLiteral("TVA (furnizor) nu are completata valoarea !"), atentionare, Icon::Information);
    TutilityFM *u = utilityFM();
    // The company does not pay VAT: a reception rate other than 0 is asked about.
    if (u->citesteSetare(4)) {
        // The rate is compared as text, so "0,00" brings the question as well. No is the answer
        // offered first here, unlike in the quantity questions.
        if (tva2EB->text().trimmed() != QLatin1String("0")
            && !intreabaModifRepNirLinie(QStringLiteral("ATENTIE!\r\nCota de TVA la receptie este  diferita de 0?\r\n  Corect?"),
                         atentionare, platform::ui::No)) {
            tva2EB->setFocus();
            return false;
        }
    } else {
        const QString mii(principalFM()->separatorMii);
        bool difera = true; // a reception rate that is no number is reported by its own check below
        try {
            difera = u->textInNumarFaraSeparator(tva1EB->text(), mii) != u->textInNumarFaraSeparator(tva2EB->text(), mii);
        } catch (const std::exception &) {
        }
        if (difera
            && !intreabaModifRepNirLinie(QStringLiteral("TVA la furnizor difera de TVA-ul la beneficiar! Corect?"), atentionare)) {
            tva1EB->setFocus();
            return false;
        }
    }
    // The shared end of two questions; the text before it names the supplier's or the reception
    // rate.
    const QString textCota = QStringLiteral(
        " completata ne se regaseste in COTELE de TVA predefinite sau nu este valida pentru data documentului "
        "!\n\nCota de TVA preluata este CORECTA ? Data este corecta ?");
    // The rate is judged at the note's date, because the valid rates change over time. Answering
    // Yes keeps a rate that is not among them.
    if (!u->esteCotaTvaValabila(tva1EB->text(), dataNirLL->text())
        && !intreabaModifRepNirLinie(QStringLiteral("Cota de TVA la FURNIZOR") + textCota, atentionare, platform::ui::No)) {
        tva1EB->setFocus();
        return false;
    }
    if (!completat(pret2EB))
        return refuz(pret2EB, QStringLiteral("Pretul la receptie nu este completat"), atentie, Icon::Warning);
    if (!esteNumar(pret2EB))
        return refuz(pret2EB, QStringLiteral("Pretul la receptie nu este corect"), atentie, Icon::Warning);
    // Trimmed and tested before the validity check below, which comes after the empty and
    // non-numeric cases have been refused.
    tva2EB->setText(tva2EB->text().trimmed());
    if (completat(tva2EB) && !esteNumar(tva2EB))
        return refuz(tva2EB, QStringLiteral("TVA-ul (la receptie) trebuie sa fie numeric !"), atentionare, Icon::Information);
    if (!completat(tva2EB))
        return refuz(tva2EB, QStringLiteral("TVA (la receptie) nu are completata valoarea !"), atentionare,
                     Icon::Information);
    if (!u->esteCotaTvaValabila(tva2EB->text(), dataNirLL->text())
        && !intreabaModifRepNirLinie(QStringLiteral("Cota de TVA la RECEPTIE") + textCota, atentionare, platform::ui::No)) {
        tva2EB->setFocus();
        return false;
    }
    // The markup is normally filled by calculeazaAdaos, so this catches one that was erased, or
    // one that could not be computed because the supplier's price is 0.
    if (!completat(adaosEB) || !esteNumar(adaosEB))
        return refuz(adaosEB,
                     QStringLiteral("Completati adaosul comercial !\r\nPentru completare automata apasati click dreapta "
                                    "pe casuta de preluare a adaosului comercial."),
                     atentionare, Icon::Information);
    // Placed after the single checks because it compares the prices, rates and markup with each
    // other and needs them filled in.
    if (!verificaAdaos())
        return false;
    // A typed name that the catalogue knows is saved as that product.
    if (!completat(idreperEB))
        cautaProdusDupaDenumire();
    // A name without a match passes too: idreperEB stays empty and the save then works with
    // product id 0.
    return true;
}

// Matches the whole name, not a part of it. Of several products the one with the lowest name id is
// taken, and within it a row of the note's warehouse first.
void TmodifRepNirFM::cautaProdusDupaDenumire()
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT gn.idreper FROM denreper d JOIN nomenclator n ON n.iddenreper = d.iddenreper JOIN "
                            "gest_nom gn ON gn.idreper = n.idreper WHERE upper(d.denreper_ro) = upper(:pdenrep) ORDER BY "
                            "d.iddenreper, (gn.idgestiune = :pidgestiune) DESC LIMIT 1"));
    q.setParam(QStringLiteral("pdenrep"), denEB->text().trimmed());
    q.setParam(QStringLiteral("pidgestiune"), idgestiune);
    q.open();
    if (q.isEmpty()) {
        // An unknown name has no catalogue price to update, so the panel offers instead to record
        // the product in the warehouse.
        actualizeazaPretCB->hide();
        salveazaProdusCB->show();
        return;
    }
    completeazaProdus(q.field(0).asInteger());
}

// The field texts go unconverted to calculadaos::verifica, which gives back a verdict and the
// markup it worked out. A typed markup that differs is refused with the computed value in the
// message; the remaining verdicts refuse without a message from here.
bool TmodifRepNirFM::verificaAdaos()
{
    QString calculat;
    const calculadaos::Verificare v = calculadaos::verifica(
        {pret1EB->text(), pret2EB->text(), tva1EB->text(), tva2EB->text(), adaosEB->text(), cuTvaRB->isChecked()},
        &calculat);
    if (v == calculadaos::Verificare::Corect)
        return true;
    if (v == calculadaos::Verificare::Diferit)
        platform::ui::message(
            QStringLiteral("Calculul adaosului nu se verifica\nDin calcule rezulta Adaos comercial = ") + calculat
                + QStringLiteral("%\nClick dreapta in casuta 'Adaos comercial' daca doriti sa schimbati una din "
                                 "valori."),
            QStringLiteral("Atentionare"), Icon::Warning);
    return false;
}

// Checks the panel, derives the stored amounts, gathers them in a LinieCorectataNir and hands that
// over to salveazaLinieNir. A refusal before that call leaves the panel open with its values. Once
// the call has been made, the lines are read again and the panel closes, whether it succeeded or
// threw.
void TmodifRepNirFM::salvBBClick()
{
    if (!valideazaPozitie())
        return;
    // The line's stored values from the fields. A note of a company that
    // does not pay VAT keeps the supplier's prices with their VAT.
    const double q1 = numarModifRepNirLinie(cant1EB), q2 = numarModifRepNirLinie(cant2EB), p1 = numarModifRepNirLinie(pret1EB), tot = numarModifRepNirLinie(totalFaraTVAFurnizEB);
    const double t1 = numarModifRepNirLinie(tva1EB), p2 = numarModifRepNirLinie(pret2EB), t2 = numarModifRepNirLinie(tva2EB), a = numarModifRepNirLinie(adaosEB);
    const bool faraTva = faraTvaRB->isChecked();
    // Follows the marking shown on the note itself, while the check of the rates in
    // valideazaPozitie goes by setting 4.
    const bool neplatitor = esteNeplatitorTvaLL->text().trimmed() == QLatin1String("1");
    const int zecRecep = principalFM()->optiune134;
    TutilityFM *u = utilityFM();
    // The two forms of the reception price, without and with VAT, derived from the one typed. At a
    // rate of 19, 119 typed with VAT gives 100 and 119, and 100 typed without VAT gives the same
    // pair.
    const double pf = faraTva ? p2 : p2 / (1 + t2 / 100);
    const double pc = faraTva ? p2 * (1 + t2 / 100) : p2;
    // The value and VAT at reception are worked out from the received quantity, not from the
    // supplied one.
    const cautariStoc::ValoareTva vt =
        cautariStoc::calculeazaValoareSiTvaLinie(faraTva ? QStringLiteral("1") : QStringLiteral("0"), q2, pf, pc, t2);
    const double v = vt.tva;
    // With no markup the line's value is the supplier's total itself, so it cannot drift from the
    // document through a rounded unit price. Where the company does not pay VAT, that total is
    // raised by the supplier's rate: 200 at 19 becomes 238.
    const double w = a != 0 ? vt.valoare : (neplatitor ? tot * (1 + t1 / 100) : tot);
    const double at = a == 0 ? 0
                             : cautariStoc::calculeazaAdaosTotalFaraTva(!faraTva, tva1EB->text(), tva2EB->text(), p1, q2,
                                                                       pc, pf, tot);
    const double sv = u->rotunjesteValoare(t1 * tot / 100, 2);
    // The unit markup is measured from what the goods really cost. With a supplier price of 100 at
    // 19 and a reception price of 130 without VAT it is 30, but 11 for a company that does not pay
    // VAT, whose cost is 119.
    const double ua = u->rotunjesteValoare(neplatitor ? pf - p1 * (1 + t1 / 100) : pf - p1, zecRecep);
    const QString denumire = denumireDecorata();
    const QString lot = lotEB->isVisibleTo(this) ? lotEB->text().trimmed() : QString();
    const QString expirare = dataExpirareEB->isVisibleTo(this) ? dataExpirareEB->text().trimmed() : QString();
    // The chosen row of a shown list, else its first row (NULL for an empty
    // list); 0 when the list is not shown.
    auto aleasDin = [this](platform::ui::LookupCombo *c, platform::Query *q, const QString &cheie) -> QVariant {
        // Either test is enough for 0: the list is hidden, or its query was left closed because
        // the option is off.
        if (!c->isVisibleTo(this) || !q->isActive())
            return 0;
        if (!c->keyValue().isEmpty())
            return c->keyValue().toInt();
        if (q->isEmpty())
            return QVariant(QMetaType(QMetaType::Int));
        return q->fieldAt(0, q->fieldIndex(cheie)).asInteger();
    };

    // The object has two parts: plain members that steer the save and the catalogue update, and
    // coloane, the pairs of column name and value for the line.
    LinieCorectataNir l;
    l.idDoc = iddoc;
    l.pozitie = pozNirEB->text().trimmed().toInt();
    l.inlocuieste = inlocuiesteRB->isChecked();
    l.idReper = idreperEB->text().toInt();
    l.um = umLCB->currentText().trimmed();
    // Fixed notation with 8 decimals and a point, whatever the program's separator: 2,5 is passed
    // as "2.50000000", and a small quantity does not turn into an exponent.
    l.cantitateRecep = QString::number(q2, 'f', 8);
    l.idGestiuneProdus = idreperEB->text().trimmed().isEmpty() ? 0 : idgestEB->text().toInt();
    // The box counts just while it is offered, so its state has no effect once it is hidden for a
    // product of the note's warehouse.
    l.salveazaProdus = salveazaProdusCB->isVisibleTo(this) && salveazaProdusCB->isChecked();
    l.denumireProdus = denEB->text();
    l.cod = codEB->text();
    l.codValuta = codValutaNirLL->text().trimmed();
    l.pretReceptie = p2;
    l.faraTva = faraTva ? 1 : 0;
    l.actualizeazaPret = actualizeazaPretCB->isChecked();
    // The rate's id is needed just for a product that is new to the catalogue; it is looked up
    // from the reception rate.
    if (l.salveazaProdus && l.idReper == 0)
        l.idCotaTva = u->citesteIdCotaTva(tva2EB->text());
    // The remaining stock starts equal to the received quantity. For 2 pieces at 100 with rate 19
    // the supplier columns hold price 100, total 200 and VAT 38; for a company that does not pay
    // VAT they hold 119, 238 and 0, the VAT being part of the cost. An empty lot or expiry becomes
    // a null value and not an empty text.
    l.coloane = {
        {QStringLiteral("cod"), codEB->text().trimmed()},
        {QStringLiteral("denprodus"), denumire},
        {QStringLiteral("um"), l.um},
        {QStringLiteral("cantfurniz"), q1},
        {QStringLiteral("cantrecep"), q2},
        {QStringLiteral("stoc_ramas_recep"), q2},
        {QStringLiteral("pretftvafurniz"), neplatitor ? p1 * (1 + t1 / 100) : p1},
        {QStringLiteral("cotatvafurniz"), t1},
        {QStringLiteral("totalftvafurniz"), neplatitor ? tot + sv : tot},
        {QStringLiteral("totaltvafurniz"), neplatitor ? 0.0 : sv},
        {QStringLiteral("pretctvarecep"), pc},
        {QStringLiteral("faratva"), faraTva ? 1 : 0},
        {QStringLiteral("codvaluta"), codValutaNirLL->text().trimmed()},
        {QStringLiteral("pretftvarecep"), u->rotunjesteValoare(pf, zecRecep)},
        {QStringLiteral("cotatvarecep"), t2},
        {QStringLiteral("adaosprocent"), a},
        {QStringLiteral("adaosunitar"), ua},
        {QStringLiteral("adaosftvatotal"), u->rotunjesteValoare(at, 2)},
        {QStringLiteral("tvaunitarrecep"), u->rotunjesteValoare(t2 * pf / 100, zecRecep)},
        {QStringLiteral("tvatotalrecep"), u->rotunjesteValoare(v, 2)},
        {QStringLiteral("totalftvarecep"), u->rotunjesteValoare(w, 2)},
        {QStringLiteral("totalcutvarecep"), u->rotunjesteValoare(w + v, 2)},
        {QStringLiteral("lot"), lot.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(lot)},
        {QStringLiteral("idlocgestiune"), aleasDin(locatieDBLCB, locatieQ, QStringLiteral("idlocgestiune"))},
        {QStringLiteral("idgrupaprodus"), aleasDin(grupaProdusDBLCB, grupaProdusQ, QStringLiteral("idgrupaprodus"))},
        {QStringLiteral("dataexpirare"), expirare.isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                                            : QVariant(u->convertesteDataPentruSql(expirare))},
        {QStringLiteral("nrzecimalepretfurniz"), zecimale(pret1EB->text())},
        {QStringLiteral("nrzecimalepretrecep"), zecimale(pret2EB->text())},
        {QStringLiteral("faratvafurniz"), neplatitor ? 0 : 1},
        {QStringLiteral("neplatitortva"), neplatitor ? QVariant(1) : QVariant(QMetaType(QMetaType::Int))},
    };
    // The currency prices and the rate, each when shown and filled.
    for (const auto &[camp, coloana] : {std::pair{pretValutaFEB, "pretvaluta"}, {pretValutaREB, "pretvalutareceptie"},
                                        {cursSchimbEB, "cursschimb"}})
        if (camp->isVisibleTo(this) && completat(camp)) {
            // valideazaPozitie does not look at the currency fields, so a bad number has to be
            // stopped here, before the conversion below would throw outside the try block.
            if (!esteNumar(camp)) {
                // Not checked with the line: reported as the save's error, nothing written.
                platform::ui::message(QStringLiteral("Eroare la adaugarea unui nou reper in NIR!\r\n") + camp->text(),
                                      QStringLiteral("Eroare"), Icon::Warning);
                return;
            }
            // A hidden or blank currency field adds no entry, so its column is absent from the
            // list instead of being sent as 0.
            l.coloane.append({QLatin1String(coloana), numarModifRepNirLinie(camp)});
        }
    // Asks the table whether the position exists instead of trusting the open grid. If it does
    // not, for example position 6 in a note of 5 lines, the user may have the product added
    // instead.
    if (l.inlocuieste && reperenirQ->recordCount() > 0) {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral("select count(*) from reperenir where iddoc = :piddoc AND poznir = :ppoznir"));
        q.setParam(QStringLiteral("piddoc"), iddoc);
        q.setParam(QStringLiteral("ppoznir"), l.pozitie);
        q.open();
        if (q.field(0).asInteger() == 0) {
            if (platform::ui::ask({QStringLiteral("Eroare"),
                                   QStringLiteral("Atentie numarul pozitiei din  NIR care doriti sa o inlocuiti nu ezista "
                                                  "in acest NIR!\r\nProdusul va fi adaugat in NIR.\r\n\r\nContinuati sa "
                                                  "adaugati produsul fara inlocuire?"),
                                   Icon::Warning, platform::ui::Yes | platform::ui::No, platform::ui::No})
                != platform::ui::Yes)
                return;
            // From here the line is saved as an addition, with the same position number.
            l.inlocuieste = false;
        }
    }
    TotaluriNir t;
    try {
        // The new totals come back in t and are shown just when the call returns normally; an
        // exception skips both the totals and the price message.
        salveazaLinieNir(principalFM()->facturareDB, l, principalFM()->optiune2 != 0, nullptr, &t);
        afiseazaTotaluriNoi(t);
        if (l.actualizeazaPret && l.idReper > 0)
            platform::ui::message(QStringLiteral("Pretul produsului a fost actualizat in nomenclator!"),
                                  QStringLiteral("Mesaj"));
    } catch (const std::exception &e) {
        // A database error carries its own message as a QString. Other exceptions give plain
        // bytes, which are converted from the local encoding.
        const auto *db = dynamic_cast<const platform::DbError *>(&e);
        platform::ui::message(QStringLiteral("Eroare la adaugarea unui nou reper in NIR!\r\n")
                                  + (db ? db->message() : QString::fromLocal8Bit(e.what())),
                              QStringLiteral("Eroare"), Icon::Warning);
    }
    // The query is closed and opened again so that the grid shows the stored lines and
    // recordCount, from which the next position is proposed, is up to date.
    reperenirQ->close();
    reperenirQ->open();
    Panel1->hide();
    afiseazaObservatii(true);
}
