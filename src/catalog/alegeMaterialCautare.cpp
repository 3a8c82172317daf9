// The product picker's searches (catalogue rows and batch rows), its stock
// panel and the hand-back of the row under the cursor.
#include "catalog/alegeMaterial.h"

#include "app/principal.h"
#include "catalog/utilityNomenclator.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "stock/stocLaData.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>

#include <stdexcept>

namespace {

// Text of a search box as a LIKE pattern: at the start or anywhere.
QString tipar(const QString &text, bool incepeCu)
{
    // With the text "suc" this gives "suc%" for a search at the start and "%suc%" for one
    // anywhere. The catalogue statement later turns the spaces inside the pattern into '%' as
    // well, so "suc mere" also finds names with other words between the two.
    return incepeCu ? QString(text + QLatin1Char('%')) : QString(QLatin1Char('%') + text + QLatin1Char('%'));
}

// Catalogue prices with and without VAT from the warehouse price, rounded to
// the decimals of sale prices.
QString pretFaraTva(const QString &d3)
{
    // A price stored without VAT (faratva = 1) is just rounded; otherwise the VAT is taken out by
    // division. With a rate of 19, a stored 119 becomes 119 / 1.19 = 100.
    return QStringLiteral("round(CASE WHEN gn.faratva = 1 THEN gn.pret ELSE gn.pret / (1 + ct.cotatva / 100) END, ")
           + d3 + QStringLiteral(")");
}

// The counterpart of pretFaraTva(): a price stored with VAT (faratva = 0) is just rounded,
// otherwise the VAT is added. With a rate of 19, a stored 100 becomes 100 + 100 * 19 / 100 = 119.
QString pretCuTva(const QString &d3)
{
    return QStringLiteral("round(CASE WHEN gn.faratva = 0 THEN gn.pret ELSE gn.pret + gn.pret * ct.cotatva / 100 END, ")
           + d3 + QStringLiteral(")");
}

// Reads back a number that afiseazaStocReper() wrote into a stock box. Text that is not a number
// counts as 0, so that FormClose() can finish handing back the row instead of being left by an
// exception.
double numarAfisat(const QString &text)
{
    try {
        return utilityFM()->textInNumar(text);
    } catch (const std::invalid_argument &) {
        return 0;
    }
}

} // namespace

// The tick decides which statement cautaProduse() runs, and so which columns the list has
// afterwards. The columns cantitate, metodastoc and idrepernir are read in batch mode only.
bool TalegeMaterialFM::modLoturi() const
{
    return dinStocCB->isChecked();
}

// Which placeholders end up in the statement depends on the boxes: :pidgestiune, :pdenreper or
// :pcod, and :pobsnomenclator. cautaProduse() repeats the same conditions when it binds the
// values, so a condition changed here has to be changed there too.
QString TalegeMaterialFM::construiesteSelectNomenclator() const
{
    TprincipalFM *p = principalFM();
    const QString d3 = QString::number(p->optiune3);
    const QString d1 = QString::number(p->optiune1);
    QString sql =
        QStringLiteral("SELECT gc.dengrupacurs, n.cod, n.codbare, n.um, dr.denreper_ro, gn.pret, n.idreper, "
                       "n.obsnomenclator, g.den, g.cod AS codgestiune, g.idgestiune, ct.cotatva, ct.idcotatva, "
                       "gn.stocminim, gn.stocmaxim, gn.faratva, gn.codvaluta, n.valacciza, n.idacciza, gn.idlocgestiune, "
                       "gn.idgrupaprodus, n.cantaribil, n.fractie, n.farastoc, n.faradiscount, n.umfractie, ")
        + pretFaraTva(d3) + QStringLiteral(" AS pretfaratva, ") + pretFaraTva(d3)
        + QStringLiteral(" AS pretfaratvanomenclator, ") + pretCuTva(d3) + QStringLiteral(" AS pretcutva, ")
        + pretCuTva(d3)
        + QStringLiteral(
              " AS pretcutvanomenclator, a.descracciza, s.stoc_ramas, s.stocfractie, fz.pretftvafurniz, "
              "round(fz.pretftvafurniz * (1 + fz.cotatvafurniz / 100), ")
        + d1
        + QStringLiteral(
              ") AS pretcutvafurniz, lg.denlocgestiune, gp.dengrupaprodus, CAST('' AS varchar(50)) AS lot, "
              "CAST(NULL AS date) AS dataexpirare, "
              "CAST(CASE WHEN n.cantaribil = 1 THEN 'X' ELSE '' END AS CHAR(254)) AS xcantaribil, "
              "CAST(CASE WHEN n.farastoc = 1 THEN 'X' ELSE '' END AS CHAR(254)) AS xfarastoc, "
              "CAST(CASE WHEN n.faradiscount = 1 THEN 'X' ELSE '' END AS CHAR(254)) AS xfaradiscount "
              "FROM nomenclator AS n LEFT JOIN gest_nom AS gn ON n.idreper = gn.idreper "
              "LEFT JOIN denreper AS dr ON n.iddenreper = dr.iddenreper "
              "LEFT JOIN gestiune AS g ON gn.idgestiune = g.idgestiune "
              "LEFT OUTER JOIN cotatva AS ct ON n.idcotatva = ct.idcotatva "
              "LEFT OUTER JOIN grupacurs AS gc ON n.idgrupacurs = gc.idgrupacurs "
              "LEFT JOIN accize AS a ON n.idacciza = a.idacciza "
              "LEFT JOIN locgestiune AS lg ON gn.idlocgestiune = lg.idlocgestiune "
              "LEFT JOIN grupaprodus AS gp ON gn.idgrupaprodus = gp.idgrupaprodus "
              // Stock of the product in that warehouse, whole and in fractions.
              "LEFT JOIN LATERAL (SELECT sum(m.cantitate) AS stoc_ramas, round(sum(m.cantitate * CASE WHEN "
              "n.fractie IS NULL OR n.fractie = 0 THEN 1 ELSE n.fractie END), 2) AS stocfractie FROM miscare m "
              "WHERE m.idreper = n.idreper AND m.idgestiune = g.idgestiune) s ON true "
              // Supplier price of the product's latest entry line in that warehouse.
              "LEFT JOIN LATERAL (SELECT r.pretftvafurniz, r.cotatvafurniz FROM reperenir r "
              "WHERE r.idreper = n.idreper AND r.idgestiune = g.idgestiune "
              "ORDER BY r.iddoc DESC, r.idrepernir DESC LIMIT 1) fz ON true ");

    // The user's warehouses, with the column of this statement.
    const QString filtru = inlocuiesteText(p->filtruGestiuniUtilizator, QStringLiteral(" idgestiune"),
                                           QStringLiteral(" gn.idGestiune"));
    // The base condition: the user's warehouses when toateCB is ticked, else the warehouse of the
    // box. A product is left out when nuafisa is 1 and stays when it is NULL. The text of filtru
    // is appended as it stands, so when it is not empty it must bring its own AND.
    QString a;
    if (toateCB->isChecked())
        a = QStringLiteral(" (n.nuafisa IS NULL OR n.nuafisa <> 1)") + filtru;
    else
        a = QStringLiteral(" gn.idgestiune=:pidgestiune AND (n.nuafisa IS NULL OR n.nuafisa <> 1)");
    // Goods-received windows also need products the chosen warehouse does not have yet. A product
    // held by warehouses 2 and 3 but not by the chosen 1 appears twice, once for each of them,
    // provided the user's warehouse filter lets both through.
    QString b;
    if (modAlegere == 1)
        b = QStringLiteral(" OR (gn.idgestiune<>:pidgestiune AND n.idreper NOT IN (SELECT idreper FROM gest_nom WHERE idgestiune = :pidgestiune) ")
            + filtru + QStringLiteral(" )");
    // Conditions that narrow the list, each starting with AND because they follow the bracketed
    // warehouse part.
    QString c;
    if (!denmatEB->text().trimmed().isEmpty()) {
        // A name search looks at the name alone; a code search accepts a match in either the
        // product code or the barcode. Both sides are put in upper case, so the case of the typed
        // text does not matter.
        if (denRB->isChecked())
            c += QStringLiteral(" AND upper(dr.denreper_ro) LIKE replace(upper(:pdenreper),' ','%') ");
        else
            c += QStringLiteral(" AND (upper(n.cod) LIKE replace(upper(:pcod),' ','%') OR upper(n.codbare) LIKE replace(upper(:pcod),' ','%')) ");
    }
    // isHidden() tells whether the box itself was hidden, not whether it is on screen, so the
    // condition also works while the window is not shown yet. The binding in cautaProduse() uses
    // the same test.
    if (!obsnomenclatorEB->isHidden() && !obsnomenclatorEB->text().trimmed().isEmpty())
        c += QStringLiteral(" AND upper(n.obsnomenclator) LIKE replace(upper(:pobsnomenclator),' ','%') ");
    // The comparison is with 0 and not "greater than", so products with negative stock stay in the
    // list. A product without movements has a NULL sum and drops out.
    if (doarCuStocCB->isChecked())
        c += QStringLiteral(" AND (select sum(m.cantitate) AS cantitate from miscare m where m.idreper=n.idreper and m.idgestiune=g.idgestiune ) <> 0 ");
    // The outer brackets keep the OR of the second part together with the first. Without them the
    // narrowing conditions would bind to the last alternative alone, and the rows of the chosen
    // warehouse would ignore the search text.
    sql += QStringLiteral("where ((") + a + QStringLiteral(" ) ") + b + QStringLiteral(" ) ") + c
           + QStringLiteral(" order by dr.denreper_ro, idreper, idgestiune");
    return sql;
}

// Has no placeholders: the warehouse and the text are applied earlier, when cautaProduse() has the
// batches loaded. The rows come from stocuriTEMP and are ordered by document date within a
// product, oldest first. The supplier price with VAT is worked out here: 10 at a rate of 19 gives
// 11.9.
QString TalegeMaterialFM::construiesteSelectLoturi() const
{
    return QStringLiteral("SELECT gc.dengrupacurs, stmp.*, round(stmp.pretftvafurniz * (1 + stmp.cotatvafurniz / 100), ")
           + QString::number(principalFM()->optiune1)
           + QStringLiteral(
                 ") AS pretcutvafurniz, n.faradiscount, "
                 "CAST(CASE WHEN n.faradiscount = 1 THEN 'X' ELSE '' END AS CHAR(254)) AS xfaradiscount "
                 "FROM stocuriTEMP AS stmp LEFT JOIN nomenclator AS n ON stmp.idreper = n.idreper "
                 "LEFT JOIN gest_nom AS gn ON stmp.idreper = gn.idreper AND stmp.idgestiune = gn.idgestiune "
                 "LEFT JOIN grupacurs AS gc ON n.idgrupacurs = gc.idgrupacurs "
                 "ORDER BY stmp.idgestiune, denreper_ro, datadoc asc, nrdoc asc");
}

// Runs the search again from the current state of the boxes: it notes the row under the cursor,
// closes the list, builds and binds the statement, opens it, goes back to the noted row and
// refreshes the stock panel. Without a chosen warehouse nothing happens and the old list stays.
void TalegeMaterialFM::cautaProduse()
{
    if (DBLookupComboBox1->currentText().trimmed().isEmpty())
        return;
    int idReperAnterior = 0;
    int idGestiuneAnterioara = 0;
    const bool revine = areRanduri();
    // The row has to be noted before the list is closed. It takes both ids, because the same
    // product can be listed once for each warehouse.
    if (revine) {
        idReperAnterior = listaMatQ->field(QStringLiteral("idreper")).asInteger();
        idGestiuneAnterioara = listaMatQ->field(QStringLiteral("idgestiune")).asInteger();
    }
    listaMatQ->close();

    const QString text = denmatEB->text().trimmed();
    const int idGestiuneCutie = DBLookupComboBox1->keyValue().toInt();
    // The previous search may have used other placeholders, so its values are dropped before the
    // new statement is set.
    listaMatQ->clearParams();
    if (modLoturi()) {
        afiseazaColoaneLot(true);
        // The batches are loaded before the list is opened. The text, the kind of search and the
        // place of the match are handed over here, since the batch statement takes no parameters.
        StocLaData::principal().incarcaLoturiStocGestiune(idGestiuneCutie, text, denRB->isChecked(),
                                                          incepeCuRB->isChecked());
        listaMatQ->setSql(construiesteSelectLoturi() + utilityFM()->construiesteLimitaRanduri());
    } else {
        afiseazaColoaneLot(false);
        listaMatQ->setSql(construiesteSelectNomenclator() + utilityFM()->construiesteLimitaRanduri());
        // The same cases in which construiesteSelectNomenclator() writes :pidgestiune: the
        // single-warehouse condition, or the extra part for products of other warehouses.
        if (!toateCB->isChecked() || modAlegere == 1)
            listaMatQ->setParam(QStringLiteral("pidgestiune"), idGestiuneCutie);
        // The trimmed text only decides whether there is a search; the pattern is made from the
        // text as typed.
        if (!text.isEmpty())
            listaMatQ->setParam(denRB->isChecked() ? QStringLiteral("pdenreper") : QStringLiteral("pcod"),
                                tipar(denmatEB->text(), incepeCuRB->isChecked()));
        const QString obs = obsnomenclatorEB->text().trimmed();
        if (!obsnomenclatorEB->isHidden() && !obs.isEmpty())
            listaMatQ->setParam(QStringLiteral("pobsnomenclator"), tipar(obs, false));
    }
    // From the first search on, the warehouse may not change in this mode. FormClose() releases
    // the box again.
    if (modAlegere == 1)
        DBLookupComboBox1->setEnabled(false);
    listaMatQ->open();
    if (revine) {
        const int cReper = listaMatQ->fieldIndex(QStringLiteral("idreper"));
        const int cGestiune = listaMatQ->fieldIndex(QStringLiteral("idgestiune"));
        // Batch rows of one product share both ids, so the first of them is taken. If the noted
        // row is no longer in the list, the cursor stays where opening left it.
        for (int r = 0; r < listaMatQ->recordCount(); ++r) {
            if (listaMatQ->fieldAt(r, cReper).asInteger() == idReperAnterior
                && listaMatQ->fieldAt(r, cGestiune).asInteger() == idGestiuneAnterioara) {
                listaMatQ->setRecNo(r);
                break;
            }
        }
    }
    // The message is meant for a warehouse without products, so it is held back when a search text
    // could be the reason for the empty list, and when cautareModificata is not set.
    if (text.isEmpty() && !DBLookupComboBox1->currentText().isEmpty() && listaMatQ->isEmpty() && cautareModificata) {
        platform::ui::warning(
            QStringLiteral("Nu exista produse preluate la aceasta gestiune. Click 'Adauga Produs in Nomenclator'"),
            QStringLiteral("Mesaj"));
        return;
    }
    afiseazaStocReper();
}

// Fills the stock boxes for the row under the cursor and sets idMetodaStoc. The boxes are more
// than display: FormClose() takes stocDisponibil and stocFractie from their text.
void TalegeMaterialFM::afiseazaStocReper()
{
    TprincipalFM *p = principalFM();
    // After a choice by double click, or with both options at 0, the boxes and idMetodaStoc keep
    // the values they had.
    if (alesPrinDubluClick || (p->optiune2 == 0 && p->optiune106 == 0))
        return;
    // An empty value is written as a formatted 0, so a number can be read back from the box.
    auto scrie = [this, p](QLineEdit *camp, const QString &valoare) {
        camp->setText(utilityFM()->formateazaNumar(valoare.isEmpty() ? QStringLiteral("0") : valoare, p->optiune29));
    };
    if (!areRanduri()) {
        scrie(stocEB, QString());
        scrie(stocFractieEB, QString());
        umLL->clear();
        metodaStocEB->clear();
        idMetodaStocLL->clear();
    } else if (modLoturi()) {
        // A batch row carries its own remaining quantity, so no movements are added up here.
        scrie(stocEB, listaMatQ->field(QStringLiteral("cantitate")).asString());
        umLL->setText(listaMatQ->field(QStringLiteral("um")).asString().trimmed());
        metodaStocEB->setText(listaMatQ->field(QStringLiteral("metodastoc")).asString().trimmed());
        idMetodaStocLL->setText(QStringLiteral("4"));
    } else {
        // Movements of cancelled documents do not count, receipt movements always do.
        platform::Query q(p->facturareDB);
        // The stock method is the product's own in that warehouse when its id is above 0, else the
        // warehouse's. With no own method and 2 set for the warehouse, the result is 2.
        q.setSql(QStringLiteral(
            "SELECT sum(m.cantitate) AS cantitate, m.um, mt.idmetodastoc AS idmetodastocreper, "
            "mt.metodastoc AS metodastocreper, round(sum(m.cantitate * CASE WHEN n.fractie IS NULL OR n.fractie = 0 "
            "THEN 1 ELSE n.fractie END), 2) AS cantitatefractie "
            "FROM miscare m LEFT JOIN nomenclator n ON m.idreper = n.idreper "
            "LEFT JOIN metodastoc mt ON mt.idmetodastoc = CASE WHEN (SELECT r.idmetodastoc FROM metodastocreper r "
            "WHERE r.idreper = :pidrep AND r.idgestiune = :pidgest LIMIT 1) > 0 THEN (SELECT r.idmetodastoc FROM "
            "metodastocreper r WHERE r.idreper = :pidrep AND r.idgestiune = :pidgest LIMIT 1) ELSE (SELECT "
            "g.idmetodastoc FROM metodastocgestiune g WHERE g.idgestiune = :pidgest LIMIT 1) END "
            "WHERE m.idreper = :pidrep AND m.idgestiune = :pidgest AND (m.idreperbonfiscal > 0 OR m.iddoc IS NULL "
            "OR m.iddoc NOT IN (SELECT d.iddoc FROM doc d WHERE d.stare = 'A')) "
            "GROUP BY m.um, mt.idmetodastoc, mt.metodastoc"));
        // The warehouse is that of the row, not of the box; the two can differ when the list shows
        // several warehouses.
        q.setParam(QStringLiteral("pidrep"), listaMatQ->field(QStringLiteral("idreper")).asInteger());
        q.setParam(QStringLiteral("pidgest"), listaMatQ->field(QStringLiteral("idgestiune")).asInteger());
        q.open();
        // Because of GROUP BY, a product without counted movements gives no row at all rather than
        // one with a NULL sum.
        if (q.isEmpty()) {
            scrie(stocEB, QString());
            umLL->clear();
            scrie(stocFractieEB, QString());
        } else {
            scrie(stocEB, q.field(QStringLiteral("cantitate")).asString());
            scrie(stocFractieEB, q.field(QStringLiteral("cantitatefractie")).asString());
            umLL->setText(listaMatQ->field(QStringLiteral("um")).asString());
            umFractieLL->setText(listaMatQ->field(QStringLiteral("umfractie")).asString());
        }
        if (q.isEmpty() || q.field(QStringLiteral("idmetodastocreper")).asInteger() < 1) {
            metodaStocEB->clear();
            idMetodaStocLL->clear();
        } else {
            idMetodaStocLL->setText(q.field(QStringLiteral("idmetodastocreper")).asString());
            metodaStocEB->setText(q.field(QStringLiteral("metodastocreper")).asString());
        }
        // The total over all warehouses. A sum without GROUP BY returns exactly one row, so there
        // is no test for an empty result.
        if (afiseazaStocGeneralCB->isChecked()) {
            platform::Query g(p->facturareDB);
            g.setSql(QStringLiteral("SELECT sum(cantitate) AS stocGeneral FROM miscare where idreper = :pidreper "));
            g.setParam(QStringLiteral("pidreper"), listaMatQ->field(QStringLiteral("idreper")).asInteger());
            g.open();
            scrie(stocGeneralEB, g.field(QStringLiteral("stocgeneral")).asString());
        }
    }
    // The label's text is the source of the method id: "4" gives 4, while a label cleared above
    // does not convert and gives 1.
    bool numar = false;
    const int metoda = idMetodaStocLL->text().trimmed().toInt(&numar);
    idMetodaStoc = numar ? metoda : 1;
}

// Copies the row under the cursor into the members the caller reads, then closes the list. The
// order matters: everything is read from the list and the boxes before the queries are closed.
void TalegeMaterialFM::FormClose(platform::ui::CloseAction &)
{
    // A second run would find the list already closed by the first and could no longer read the
    // chosen row.
    if (m_predat)
        return;
    m_predat = true;
    doarGestiuniCasaMarcat = false;
    afiseazaStocuriCB->hide();
    // Without a row, idReper becomes 0 and denumireReper empty, which is how the caller sees that
    // nothing was chosen. fractie goes to 1, not 0, because it is a factor.
    if (!areRanduri()) {
        codReper.clear();
        denumireReper.clear();
        umReper.clear();
        denumireGestiune.clear();
        codValuta.clear();
        lot.clear();
        dataExpirare.clear();
        idReper = 0;
        idGestiune = 0;
        idCotaTva = 0;
        faraTva = 0;
        idReperNir = 0;
        faraStoc = 0;
        pret = 0;
        pretNomenclator = 0;
        pretFurnizor = 0;
        cotaTva = 0;
        stocDisponibil = 0;
        fractie = 1;
    } else {
        const bool loturi = modLoturi();
        auto camp = [this](const char *nume) { return listaMatQ->field(QString::fromLatin1(nume)); };
        // The batch rows come from a table of fixed-width texts.
        auto text = [&](const char *nume) -> QString {
            // Trailing spaces are cut from batch texts, so "buc   " is handed back as "buc".
            // Catalogue texts pass unchanged.
            const QString t = camp(nume).asString();
            return loturi ? QString(t).remove(QRegularExpression(QStringLiteral("\\s+$"))) : t;
        };
        idReper = camp("idreper").asInteger();
        codReper = text("cod");
        denumireReper = text("denreper_ro");
        umReper = text("um");
        idGestiune = camp("idgestiune").asInteger();
        denumireGestiune = text("den");
        faraTva = camp("faratva").asInteger();
        // pret follows faraTva: a price kept without VAT is handed over without it, any other with
        // VAT included.
        pret = faraTva == 1 ? camp("pret").asFloat() : camp("pretcutva").asFloat();
        pretNomenclator = faraTva == 1 ? camp("pretfaratvanomenclator").asFloat() : camp("pretcutvanomenclator").asFloat();
        // With this option the catalogue price replaces the price of the row. That matters for
        // batch rows; in the catalogue list it can change no more than the rounding.
        if (principalFM()->optiune143 != 0)
            pret = pretNomenclator;
        pretFurnizor = camp("pretftvafurniz").asFloat();
        cotaTva = camp("cotatva").asFloat();
        idCotaTva = camp("idcotatva").asInteger();
        codValuta = text("codvaluta");
        valoareAcciza = camp("valacciza").asFloat();
        textValoareAcciza = camp("valacciza").asString();
        idAcciza = camp("idacciza").asInteger();
        // A fraction count of 0 or none means one fraction per unit.
        fractie = camp("fractie").asInteger() > 0 ? camp("fractie").asInteger() : 1;
        // The stock is taken from the boxes, so it has the rounding shown there and dates from the
        // last refresh of the panel.
        stocDisponibil = numarAfisat(stocEB->text());
        stocFractie = numarAfisat(stocFractieEB->text());
        idReperNir = loturi ? camp("idrepernir").asInteger() : 0;
        lot = text("lot");
        const QDate expirare = camp("dataexpirare").asDate();
        platform::formatSettings().dateSeparator = QLatin1Char('.');
        platform::formatSettings().shortDateFormat = QStringLiteral("dd.MM.yyyy");
        // 31.12.2000 gives an empty text and 01.01.2001 gives "01.01.2001". Catalogue rows have a
        // NULL date and so no expiry text.
        dataExpirare = (expirare.isValid() && expirare.year() > 2000) ? expirare.toString(QStringLiteral("dd.MM.yyyy"))
                                                                      : QString();
        faraStoc = camp("farastoc").asInteger();
        // The warehouse of the box, kept apart from idGestiune, which belongs to the row and may
        // be another one.
        idGestiuneAleasa = DBLookupComboBox1->keyValue().toInt();
    }
    listaMatQ->close();
    depozitQ->close();
    DBLookupComboBox1->setEnabled(true);
}
