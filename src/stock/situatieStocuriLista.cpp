// The stock list of the stock situation window, read from its controls.
#include "stock/situatieStocuri.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "stock/listaStocuriAfisare.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// Result columns of the list query, in the order of the list's columns.
const char *const campuriLista[] = {
    "denprodus", "cod", "codbare", "idgestiune", "dengestiune", "stoc", "um", "idreper", "total", "pretfaratva",
    "pretcutva", "codvaluta", "cotatva", "idmetodastoc", "metodastoc", "nrdoc", "datadoc", "idrepernir", "lot",
    "dataexpirare", "dengrupaprodus", "denlocgestiune", "denfirma", "pretftvafurniz", "acciza", "totalftvafurniz",
    "pretnomenclatorftva", "pretnomenclatorcutva", "cotatvanomenclator",
};

} // namespace

// Takes the ids from column 2 of the ticked rows, in display order. toInt gives 0 for text that is
// not a number, so that column must hold plain integers. With nothing ticked the result is empty;
// bifeazaToateDacaNiciuna has to run first where that should mean every row.
QList<int> listaStocuri::gestiuniBifate(const platform::ui::ListView *lista)
{
    QList<int> ids;
    for (int r = 0; r < lista->itemCount(); ++r)
        if (lista->item(r)->checkState(0) == Qt::Checked)
            ids << lista->text(r, 2).toInt();
    return ids;
}

// Field c of campuriLista goes to list column pozitii[c]: with pozitii[5] equal to 0, stoc lands
// in the first column. pozitii must hold each position from 0 to size - 1 once, because a row has
// exactly that many cells, and must not be longer than campuriLista. A shorter pozitii leaves the
// last fields unread.
void listaStocuri::umpleListaStocuri(platform::ui::ListView *lista, const QList<int> &pozitii, platform::Query &q)
{
    lista->clear();
    lista->setUpdatesEnabled(false);
    QList<QTreeWidgetItem *> randuri;
    for (q.first(); !q.eof(); q.next()) {
        QStringList celule(pozitii.size(), QString());
        for (int c = 0; c < pozitii.size(); ++c) {
            const platform::Field f = q.field(QString::fromLatin1(campuriLista[c]));
            celule[pozitii.at(c)] = f.isNull() ? QString() : f.asString().trimmed();
        }
        randuri << new QTreeWidgetItem(celule);
    }
    // One bulk insert with updates off avoids a repaint for each row. The list owns the items from
    // here on.
    lista->addTopLevelItems(randuri);
    lista->setUpdatesEnabled(true);
}

// Width 0 hides the column, a positive width shows and sizes it, and a negative one shows it at
// the size it already has.
void listaStocuri::latimeColoana(platform::ui::ListView *lista, int coloana, int latime)
{
    lista->setColumnHidden(coloana, latime == 0);
    if (latime > 0)
        lista->setColumnWidth(coloana, latime);
}

void listaStocuri::bifeazaToateDacaNiciuna(platform::ui::ListView *gestiuni)
{
    if (utilityFM()->numaraElementeBifate(gestiuni) == 0)
        for (int r = 0; r < gestiuni->itemCount(); ++r)
            gestiuni->item(r)->setCheckState(0, Qt::Checked);
}

// Returns toate when nothing is ticked as well as when everything is, which also covers an empty
// list. Otherwise three spaces precede each ticked name, so the text itself starts with spaces.
QString listaStocuri::textGestiuniBifate(platform::ui::ListView *gestiuni, const QString &toate)
{
    const int bifate = utilityFM()->numaraElementeBifate(gestiuni);
    if (bifate == 0 || bifate == gestiuni->itemCount())
        return toate;
    QString text;
    for (int r = 0; r < gestiuni->itemCount(); ++r)
        if (gestiuni->item(r)->checkState(0) == Qt::Checked)
            text += QStringLiteral("   ") + gestiuni->text(r, 0);
    return text;
}

// The temporary table is created before the stock is loaded, and the query is opened only after
// both succeed. A failure up to that point leaves the rows already in the list untouched. A plain
// false from the first two steps shows no message here, while the two caught exception types are
// reported to the user and turned into false.
bool listaStocuri::afiseazaListaStocuri(const Cerere &c, platform::ui::ListView *lista, const QList<int> &pozitii,
                                        const std::function<void()> &inainteDeUmplere)
{
    try {
        if (!creeazaTabelaStocuriTemp() || !incarcaStocuriLaData(c))
            return false;
        platform::Query q(principalFM()->facturareDB);
        pregatesteInterogareLista(c, q);
        q.open();
        // The optional callback runs once the query is open but before the old rows are cleared,
        // so column changes apply only when there is a result to show.
        if (inainteDeUmplere)
            inainteDeUmplere();
        umpleListaStocuri(lista, pozitii, q);
    } catch (const platform::DbError &e) {
        platform::ui::error(e.message());
        return false;
    } catch (const std::invalid_argument &e) {
        platform::ui::error(QString::fromStdString(e.what()));
        return false;
    }
    return true;
}

QString TsituatieStocuriFM::construiesteConditieGestiuniBifate(const QString &prefix) const
{
    return listaStocuri::conditieGestiuni(listaStocuri::gestiuniBifate(gestiuniLV), prefix);
}

QString TsituatieStocuriFM::construiesteListaGestiuniBifate() const
{
    return listaStocuri::listaGestiuni(listaStocuri::gestiuniBifate(gestiuniLV));
}

bool TsituatieStocuriFM::asiguraGestiuniBifate()
{
    listaStocuri::bifeazaToateDacaNiciuna(gestiuniLV);
    return true;
}

// CUMULAT belongs to the text for the full selection; a partial selection lists just the names.
QString TsituatieStocuriFM::compuneTextGestiuniBifate() const
{
    return listaStocuri::textGestiuniBifate(
        gestiuniLV, QStringLiteral("TOATE") + (cumulatCB->isChecked() ? QStringLiteral(" CUMULAT") : QString()));
}

QString TsituatieStocuriFM::compuneTextMetodaEvaluare() const
{
    QString text;
    for (QRadioButton *rb : {pretNomenclatorRB, pretIntrareRB, pretFurnizorRB, conformSetariRB})
        if (rb->isChecked())
            text = rb->text();
    if (cumulatCB->isChecked())
        text += QLatin1Char(' ') + cumulatCB->text();
    if (laNivelDeFirmaCB->isChecked())
        text += QLatin1Char(' ') + laNivelDeFirmaCB->text();
    return text;
}

listaStocuri::Cerere TsituatieStocuriFM::cerereLista() const
{
    listaStocuri::Cerere c;
    c.data = dataEB->text();
    c.gestiuni = listaStocuri::gestiuniBifate(gestiuniLV);
    // Nomenclator is the fallback when none of the other three buttons is checked. The ordering
    // below works the same way and ends in Niciuna.
    c.evaluare = conformSetariRB->isChecked()  ? listaStocuri::Evaluare::Fifo
                 : pretIntrareRB->isChecked()  ? listaStocuri::Evaluare::Intrare
                 : pretFurnizorRB->isChecked() ? listaStocuri::Evaluare::Furnizor
                                               : listaStocuri::Evaluare::Nomenclator;
    c.cod = codProdusEB->text();
    c.denumire = denProdusEB->text();
    c.furnizor = furnizorEB->text();
    c.cumulat = cumulatCB->isChecked();
    c.stocZero = stocZeroCB->isChecked();
    c.ordonare = ordonareProdusCB->isChecked()     ? listaStocuri::Ordonare::Produs
                 : ordonareCodCB->isChecked()      ? listaStocuri::Ordonare::Cod
                 : ordonareGestiuneCB->isChecked() ? listaStocuri::Ordonare::Gestiune
                                                   : listaStocuri::Ordonare::Niciuna;
    return c;
}

bool TsituatieStocuriFM::creeazaTabelaStocuriTemp()
{
    return listaStocuri::creeazaTabelaStocuriTemp();
}

bool TsituatieStocuriFM::incarcaStocuriLaData()
{
    return listaStocuri::incarcaStocuriLaData(cerereLista());
}

// Forces Fifo on a local copy of the request, so the price buttons keep their state and the other
// filters still apply.
bool TsituatieStocuriFM::incarcaStocuriFifoLaData()
{
    listaStocuri::Cerere c = cerereLista();
    c.evaluare = listaStocuri::Evaluare::Fifo;
    return listaStocuri::incarcaStocuriLaData(c);
}

// Rows are coloured only after a successful fill. The callback widens cFurnizor to 100 for the
// FIFO choice.
void TsituatieStocuriFM::afiseazaStocuri()
{
    if (!listaStocuri::afiseazaListaStocuri(cerereLista(), stocLV, pozitieColoana, [this] {
            if (conformSetariRB->isChecked())
                seteazaLatimeColoana(cFurnizor, 100);
        }))
        return;
    for (int r = 0; r < stocLV->itemCount(); ++r)
        coloreazaRand(r);
}
