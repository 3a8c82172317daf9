// "SALVEAZA si Genereaza BON Transfer": the checks, the window read once, the
// rows written in one transaction (each line: the destination price, the
// entry row, the exit row, the exit movement with its charge to the source's
// entry lines and the entry movement), the number last, then the print and
// the window made ready for the next note.
#include "stock/bonTransfer.h"
#include "stock/bonTransferSalvare.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "stock/bonuriInterne.h"
#include "stock/motorStoc.h"
#include "stock/motorStocCautari.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>

#include <stdexcept>

namespace {

using salvarebon::esueaza;
using salvarebon::numar;

// A quotient that has no value (a division by 0) is stored as NULL.
QVariant catSauNul(double deimpartit, double impartitor)
{
    return impartitor == 0 ? QVariant() : numar(deimpartit / impartitor);
}

} // namespace

// Copies the whole window into plain data before anything is written, so the saving code reads no
// line or header fields from the widgets. It throws std::invalid_argument when a row has no
// numeric product id.
DateBonTransfer colecteazaDateBonTransfer(TbonTransferFM &f)
{
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    bonuri::copiazaSeparatori();
    DateBonTransfer d;
    AntetBonIntern &a = d.antet;
    a = f.citesteAntet(f.nrBTEB);
    // The first line speaks for the whole note, which holds because valideazaPozitie refuses a
    // line in another currency. With no lines the currency is empty.
    a.codValuta = f.numarLinii() > 0 ? f.textLinie(0, f.colMonedaIesire) : QString();
    d.idGestiuneIesire = f.gestDBLCB->keyValue().toInt();
    d.idGestiuneIntrare = f.gest2DBLCB->keyValue().toInt();
    // Setting 119 switched on means the series is independent of the store; switched off, the
    // source store goes into the header and the series is tied to it while saving.
    d.legaSerieDeGestiune = !u->citesteSetare(119);
    if (d.legaSerieDeGestiune)
        a.idGestiuneSerie = d.idGestiuneIesire;
    d.validareStoc = p->optiune2 != 0;
    // Charging exits to entry lines is wider than validating stock: optiune106 alone turns on the
    // charging but leaves validareStoc false.
    d.alocaIesiri = p->optiune2 != 0 || p->optiune106 != 0;

    for (int i = 0; i < f.numarLinii(); ++i) {
        LinieBonTransfer l;
        // Positions start at 1, and the same number goes into the stored rows and into the error
        // messages.
        l.pozitie = i + 1;
        bool ok = false;
        // The ok flag separates unreadable text from a real number; toInt alone would return 0 and
        // the line would be saved under product 0.
        l.idReper = f.ListView1->text(i, 0).trimmed().toInt(&ok);
        if (!ok)
            throw std::invalid_argument(QStringLiteral("Pozitia %1: produsul nu are cod intern.").arg(l.pozitie).toStdString());
        l.cod = f.textLinie(i, f.colCod);
        l.denumire = f.textLinie(i, f.colDenumire);
        // With the box ticked, the code becomes part of the stored name: "Ciment" with code "A12"
        // is saved as "Ciment (A12)". A blank code adds nothing.
        if (f.afiseazaCodProdusCB->isChecked() && !l.cod.trimmed().isEmpty())
            l.denumire += QStringLiteral(" (") + l.cod.trimmed() + QLatin1Char(')');
        l.um = f.textLinie(i, f.colUm);
        l.cantitate = u->textInNumar(f.textLinie(i, f.colCantitate));
        // Taken from the text, because once it is a number a missing price could not be told from
        // a price of 0.
        l.farePretIesire = f.textLinie(i, f.colPretFaraTvaIesire).trimmed().isEmpty();
        l.pretFaraTvaIesire = u->textInNumar(f.textLinie(i, f.colPretFaraTvaIesire));
        l.pretCuTvaIesire = u->textInNumar(f.textLinie(i, f.colPretCuTvaIesire));
        l.faraTvaIesire = f.textLinie(i, f.colFaraTvaIesire).trimmed().toInt();
        // Keeps the text of the price the flag points to, because the number of decimals typed
        // cannot be recovered from a double.
        l.textPretIesire = f.textLinie(i, l.faraTvaIesire == 0 ? f.colPretCuTvaIesire : f.colPretFaraTvaIesire);
        l.monedaIesire = f.textLinie(i, f.colMonedaIesire);
        l.pretFaraTvaIntrare = u->textInNumar(f.textLinie(i, f.colPretFaraTvaIntrare));
        l.pretCuTvaIntrare = u->textInNumar(f.textLinie(i, f.colPretCuTvaIntrare));
        l.faraTvaIntrare = f.textLinie(i, f.colFaraTvaIntrare).trimmed().toInt();
        l.textPretIntrare = f.textLinie(i, l.faraTvaIntrare == 0 ? f.colPretCuTvaIntrare : f.colPretFaraTvaIntrare);
        l.cotaTva = u->textInNumar(f.textLinie(i, f.colCotaTva));
        f.citesteStocLinie(i, f.coloaneStoc(), l);
        // Anything but blanks counts as a request to update the price.
        l.actualizeazaPret = !f.textLinie(i, f.colActualizeazaPret).trimmed().isEmpty();
        d.linii.append(l);
    }
    return d;
}

// ---------------------------------------------------------------- the transaction

SalvareBonTransfer::SalvareBonTransfer(platform::Database &db, const DateBonTransfer &date)
    : m_db(db)
    , m_date(date)
{
}

NumarBonIntern SalvareBonTransfer::salveaza(platform::Database &db, const DateBonTransfer &date)
{
    // The object is built inside the lambda, so each run of it starts afresh from the same
    // unchanged data and keeps nothing from an earlier run.
    return salvarebon::cuReluare(db, [&] { return SalvareBonTransfer(db, date).scrie(); });
}

// Writes the note in dependency order: locks, header, lines, series link and number. The header
// supplies the document id that every row refers to, and the locks must be held before any price
// or stock row is read.
NumarBonIntern SalvareBonTransfer::scrie()
{
    blocheaza();
    const int idDoc =
        salvarebon::insereazaAntet(m_db, m_date.antet, QStringLiteral("Eroare la salvarea Bonului de Transfer\r\n"));
    for (const LinieBonTransfer &l : m_date.linii) {
        // For each line the entry and exit rows come before the movements, because the movements
        // store the ids those two inserts return.
        salveazaPretGestiuneDestinatie(l);
        const int idRepernir = salveazaIntrareGestiune(idDoc, l);
        const int idReperAviz = salveazaIesireGestiune(idDoc, l);
        salveazaMiscariTransfer(idDoc, l, idReperAviz, idRepernir);
    }
    if (m_date.legaSerieDeGestiune)
        salvarebon::leagaSerieDeGestiune(m_db, m_date.antet.idSerie, m_date.idGestiuneIesire);
    // Taking the number last means that a line that fails stops the save before a number is asked
    // for.
    return salvarebon::numeroteaza(m_db, m_date.antet, idDoc,
                                   QStringLiteral("A aparut o eroare la generarea numarului de Bon de Transfer"));
}

void SalvareBonTransfer::blocheaza()
{
    // One order for every save: the products (which also keeps two saves
    // from adding the same product to the destination at once), then the
    // source's entry lines that the exits may be charged to.
    QMap<int, bool> produse;
    QList<int> loturi;
    for (const LinieBonTransfer &l : m_date.linii) {
        produse.insert(l.idReper, true);
        // Only lines that will be charged and name an entry line are collected. Empty text
        // converts to 0 and is left out.
        if (m_date.alocaIesiri && !l.faraValidareStoc && l.textIdRepernir.toInt() > 0)
            loturi << l.textIdRepernir.toInt();
    }
    try {
        salvarebon::blocheazaProduse(m_db, produse.keys());
        QList<QPair<int, int>> perechi;
        // Each product is paired with the source store, since that is where the exits take their
        // stock from.
        for (int id : produse.keys())
            perechi.append({id, m_date.idGestiuneIesire});
        if (m_date.alocaIesiri)
            MotorStoc(m_db, m_date.validareStoc).blocheazaLoturi(perechi, loturi);
    } catch (const std::exception &e) {
        // No single line is being worked on yet, so the failure is reported at position 1.
        esueaza(QString(), QString(), 1, e);
    }
}

// Makes sure the product has a price row in the destination store. A missing row is always
// created, while an existing one changes only if the line asks for it. When a product appears
// twice on a note, the second line finds the row made by the first and leaves it alone unless
// marked.
void SalvareBonTransfer::salveazaPretGestiuneDestinatie(const LinieBonTransfer &l)
{
    // The price stored is the one the flag names, and the flag is saved beside it; without that
    // pairing the number could not be read as gross or net.
    const QVariant pret = numar(l.faraTvaIntrare == 1 ? l.pretFaraTvaIntrare : l.pretCuTvaIntrare);
    bool exista = false;
    try {
        platform::Query q(m_db);
        q.setSql(QStringLiteral("select * from gest_nom where idgestiune=:pidgest and idreper=:pidrep"));
        q.setParam(QStringLiteral("pidgest"), m_date.idGestiuneIntrare);
        q.setParam(QStringLiteral("pidrep"), l.idReper);
        q.open();
        // Only the presence of a row matters here; its values are not used.
        exista = !q.isEmpty();
    } catch (const std::exception &e) {
        esueaza(QString(), QString(), l.pozitie, e);
    }
    if (!exista) {
        try {
            platform::Query q(m_db);
            q.setSql(QStringLiteral("insert into gest_nom( idreper, idgestiune, pret, codvaluta, faratva) VALUES "
                                    "(:pidrep, :pidgest, CAST(:ppret AS numeric), :pcodvaluta, :pfaratva)"));
            q.setParam(QStringLiteral("pidrep"), l.idReper);
            q.setParam(QStringLiteral("pidgest"), m_date.idGestiuneIntrare);
            q.setParam(QStringLiteral("ppret"), pret);
            q.setParam(QStringLiteral("pcodvaluta"), l.monedaIesire);
            q.setParam(QStringLiteral("pfaratva"), l.faraTvaIntrare);
            q.exec();
        } catch (const std::exception &e) {
            esueaza(QStringLiteral("Mesaj eroare"),
                    QStringLiteral("Eroare la salvarea produsului ") + l.denumire + QStringLiteral(" la gestiune"),
                    l.pozitie, e);
        }
        return;
    }
    // An unmarked line keeps the destination's current price, even when the transfer price
    // differs.
    if (!l.actualizeazaPret)
        return;
    try {
        platform::Query q(m_db);
        q.setSql(QStringLiteral("update gest_nom set pret=CAST(:ppret AS numeric), codvaluta=:pcodvaluta, "
                                "faratva=:pfaratva where idreper=:pidrep and idgestiune=:pidgest"));
        q.setParam(QStringLiteral("ppret"), pret);
        q.setParam(QStringLiteral("pcodvaluta"), l.monedaIesire);
        q.setParam(QStringLiteral("pfaratva"), l.faraTvaIntrare);
        q.setParam(QStringLiteral("pidrep"), l.idReper);
        q.setParam(QStringLiteral("pidgest"), m_date.idGestiuneIntrare);
        q.exec();
    } catch (const std::exception &e) {
        esueaza(QStringLiteral("Mesaj eroare"), QStringLiteral("Eroare la actualizarea pretului."), l.pozitie, e);
    }
}

// Adds the line as a new entry in the destination store and returns its id. In this row the
// "furniz" columns take the exit side, as if the source store were the supplier, and the "recep"
// columns take the entry side.
int SalvareBonTransfer::salveazaIntrareGestiune(int idDoc, const LinieBonTransfer &l)
{
    const double q = l.cantitate;
    const double v = l.cotaTva;
    // The exit price as entered, gross or net; the flag stored with it tells which.
    const double pretIesire = l.faraTvaIesire == 0 ? l.pretCuTvaIesire : l.pretFaraTvaIesire;   // E
    const double totalIesire = q * pretIesire;                                                  // T
    // VAT is extracted from a gross total and added on top of a net one. At 19%, a gross 119 gives
    // 119 * 19 / 119 = 19, and a net 100 gives 100 * 0.19 = 19.
    const double tvaIesire = l.faraTvaIesire == 0 ? totalIesire * v / (100 + v) : totalIesire * v * 0.01; // U
    // Both stay NULL until one of the branches below sets them.
    QVariant adaosTotal, adaosUnitar;
    if (l.faraTvaIntrare == l.faraTvaIesire && l.faraTvaIesire == 0 && v != 0) {
        // Both prices are gross, so the difference is stripped of VAT to get a net markup. From
        // 119 to 142.80 at 19% is 23.80 / 1.19 = 20 per unit, and 60 for a quantity of 3.
        const double diferenta = (l.pretCuTvaIntrare - l.pretCuTvaIesire) / (1 + v * 0.01);
        adaosTotal = numar(diferenta * q);
        adaosUnitar = numar(diferenta);
    } else if (l.faraTvaIntrare == l.faraTvaIesire) {
        // Reached when both sides are net, or both gross with a zero rate; no VAT has to be
        // removed.
        adaosTotal = numar((l.pretFaraTvaIntrare - l.pretFaraTvaIesire) * q);
        adaosUnitar = numar(l.pretFaraTvaIntrare - l.pretFaraTvaIesire);
    } else {
        const double a = q * l.pretFaraTvaIntrare - totalIesire;
        adaosTotal = numar(a);
        // A zero quantity gives NULL for the unit markup instead of a division by 0.
        adaosUnitar = catSauNul(a, q);
    }
    // Compares gross prices on both sides whatever the flags say: 142.80 against 119 is 20
    // percent. An exit price of 0 has no percentage and is stored as NULL.
    const QVariant adaosProcent =
        l.pretCuTvaIesire == 0 ? QVariant() : numar(l.pretCuTvaIntrare / l.pretCuTvaIesire * 100 - 100);
    const bool intrareCuTva = l.faraTvaIntrare == 0;
    // The totals start from the price that was entered, not from its derived and possibly rounded
    // pair. With 3 units at a gross 119 and 19% VAT, the four values are 357, 300, 57 and 19; a
    // net 100 leads to the same results.
    const double totalCuTva = intrareCuTva ? l.pretCuTvaIntrare * q : l.pretFaraTvaIntrare * (1 + v / 100) * q;
    const double totalFaraTva = intrareCuTva ? l.pretCuTvaIntrare * q / (1 + v / 100) : l.pretFaraTvaIntrare * q;
    const double tvaTotal = intrareCuTva ? l.pretCuTvaIntrare * q * v / (100 + v) : l.pretFaraTvaIntrare * q * v / 100;
    const double tvaUnitar = intrareCuTva ? l.pretCuTvaIntrare * v / (v + 100) : l.pretFaraTvaIntrare * v * 0.01;
    const QChar separator = principalFM()->separatorZecimal;
    try {
        platform::Query ins(m_db);
        // The quantity is bound once and used for three columns: received, supplied and remaining.
        // The new entry therefore starts with its full quantity still in stock. The excise fields
        // are copied from the product's catalogue row during the insert.
        ins.setSql(QStringLiteral(
            "INSERT INTO reperenir (iddoc, idreper, cod, denprodus, um, cantrecep, stoc_ramas_recep, idgestiune, "
            "pretftvafurniz, poznir, faratva, faratvafurniz, adaosftvatotal, adaosprocent, adaosunitar, cantfurniz, "
            "codvaluta, cotatvafurniz, cotatvarecep, pretftvarecep, pretctvarecep, totalcutvarecep, totalftvafurniz, "
            "totalftvarecep, totaltvafurniz, tvatotalrecep, tvaunitarrecep, lot, dataexpirare, idacciza, valacciza, "
            "nrzecimalepretfurniz, nrzecimalepretrecep) VALUES (:piddoc, :pidrep, :pcod, :pdenprodus, :pum, "
            "CAST(:pcant AS numeric), CAST(:pcant AS numeric), :pidgest, CAST(:ppretfurniz AS numeric), :ppoz, "
            ":pfaratva, :pfaratvafurniz, CAST(:padaostotal AS numeric), CAST(:padaosprocent AS numeric), "
            "CAST(:padaosunitar AS numeric), CAST(:pcant AS numeric), :pcodvaluta, CAST(:pcota AS numeric), "
            "CAST(:pcota AS numeric), CAST(:ppretftva AS numeric), CAST(:ppretctva AS numeric), "
            "CAST(:ptotalctva AS numeric), CAST(:ptotalfurniz AS numeric), CAST(:ptotalftva AS numeric), "
            "CAST(:ptvafurniz AS numeric), CAST(:ptvatotal AS numeric), CAST(:ptvaunitar AS numeric), "
            "CAST(:plot AS text), CAST(:pdataexpirare AS date), "
            "(SELECT idacciza FROM nomenclator WHERE idreper = :pidrep), "
            "(SELECT valacciza FROM nomenclator WHERE idreper = :pidrep), :pzecfurniz, :pzecrecep) "
            "RETURNING idrepernir"));
        ins.setParam(QStringLiteral("piddoc"), idDoc);
        ins.setParam(QStringLiteral("pidrep"), l.idReper);
        ins.setParam(QStringLiteral("pcod"), l.cod);
        ins.setParam(QStringLiteral("pdenprodus"), l.denumire);
        ins.setParam(QStringLiteral("pum"), l.um);
        ins.setParam(QStringLiteral("pcant"), numar(q));
        ins.setParam(QStringLiteral("pidgest"), m_date.idGestiuneIntrare);
        // Goes into pretftvafurniz even when it is gross, so that column has to be read together
        // with faratvafurniz.
        ins.setParam(QStringLiteral("ppretfurniz"), numar(pretIesire));
        ins.setParam(QStringLiteral("ppoz"), l.pozitie);
        ins.setParam(QStringLiteral("pfaratva"), l.faraTvaIntrare);
        ins.setParam(QStringLiteral("pfaratvafurniz"), l.faraTvaIesire);
        ins.setParam(QStringLiteral("padaostotal"), adaosTotal);
        ins.setParam(QStringLiteral("padaosprocent"), adaosProcent);
        ins.setParam(QStringLiteral("padaosunitar"), adaosUnitar);
        ins.setParam(QStringLiteral("pcodvaluta"), l.monedaIesire);
        // One rate serves both the supplier and the reception columns, as a transfer line has a
        // single VAT rate.
        ins.setParam(QStringLiteral("pcota"), numar(v));
        ins.setParam(QStringLiteral("ppretftva"), numar(l.pretFaraTvaIntrare));
        ins.setParam(QStringLiteral("ppretctva"), numar(l.pretCuTvaIntrare));
        ins.setParam(QStringLiteral("ptotalctva"), numar(totalCuTva));
        ins.setParam(QStringLiteral("ptotalfurniz"), numar(totalIesire));
        ins.setParam(QStringLiteral("ptotalftva"), numar(totalFaraTva));
        ins.setParam(QStringLiteral("ptvafurniz"), numar(tvaIesire));
        ins.setParam(QStringLiteral("ptvatotal"), numar(tvaTotal));
        ins.setParam(QStringLiteral("ptvaunitar"), numar(tvaUnitar));
        ins.setParam(QStringLiteral("plot"), l.lot);
        ins.setParam(QStringLiteral("pdataexpirare"), l.dataExpirare);
        // Decimals are counted in the texts as shown in the list, so the separator has to be the
        // one the program formats with.
        ins.setParam(QStringLiteral("pzecfurniz"), cautariStoc::numaraZecimale(l.textPretIesire, separator));
        ins.setParam(QStringLiteral("pzecrecep"), cautariStoc::numaraZecimale(l.textPretIntrare, separator));
        // Opened like a select, because RETURNING hands back a row with the new id, which the
        // entry movement needs.
        ins.open();
        return ins.field(0).asInteger();
    } catch (const std::exception &e) {
        esueaza(QStringLiteral("Mesaj eroare"),
                QStringLiteral("Eroare la salvarea intrarii in gestiune.") + salvarebon::textEroare(e), l.pozitie, e);
    }
}

// Writes the line as an exit from the source store and returns the id that links the exit movement
// to it.
int SalvareBonTransfer::salveazaIesireGestiune(int idDoc, const LinieBonTransfer &l)
{
    try {
        platform::Query ins(m_db);
        ins.setSql(QStringLiteral(
            "INSERT INTO repereaviz (iddoc, idreper, cod, denprodus, um, cantitate, idgestiune, pretfaratva, faratva, "
            "cotatva, lot, dataexpirare, idrepernir, pozfact, idacciza, valacciza, nrzecimalepu) VALUES (:piddoc, "
            ":pidrep, :pcod, :pdenprodus, :pum, CAST(:pcant AS numeric), :pidgest, CAST(:ppret AS numeric), :pfaratva, "
            "CAST(:pcota AS numeric), CAST(:plot AS text), CAST(:pdataexpirare AS date), CAST(:pidrepernir AS integer), "
            ":ppoz, (SELECT idacciza FROM nomenclator WHERE idreper = :pidrep), "
            "(SELECT valacciza FROM nomenclator WHERE idreper = :pidrep), :pzec) RETURNING idreperaviz"));
        ins.setParam(QStringLiteral("piddoc"), idDoc);
        ins.setParam(QStringLiteral("pidrep"), l.idReper);
        ins.setParam(QStringLiteral("pcod"), l.cod);
        ins.setParam(QStringLiteral("pdenprodus"), l.denumire);
        ins.setParam(QStringLiteral("pum"), l.um);
        ins.setParam(QStringLiteral("pcant"), numar(l.cantitate));
        ins.setParam(QStringLiteral("pidgest"), m_date.idGestiuneIesire);
        // A line without an exit price stores NULL, not 0. Otherwise the entered price goes in
        // unchanged with its flag: a gross 119 is saved as 119 with faratva 0, even though the
        // column is named pretfaratva.
        ins.setParam(QStringLiteral("ppret"), l.farePretIesire ? QVariant()
                                                               : numar(l.faraTvaIesire == 1 ? l.pretFaraTvaIesire
                                                                                            : l.pretCuTvaIesire));
        ins.setParam(QStringLiteral("pfaratva"), l.faraTvaIesire);
        ins.setParam(QStringLiteral("pcota"), numar(l.cotaTva));
        ins.setParam(QStringLiteral("plot"), l.lot);
        ins.setParam(QStringLiteral("pdataexpirare"), l.dataExpirare);
        // Ties the exit row to the chosen lot's entry line.
        ins.setParam(QStringLiteral("pidrepernir"), l.idRepernirLot);
        ins.setParam(QStringLiteral("ppoz"), l.pozitie);
        ins.setParam(QStringLiteral("pzec"), cautariStoc::numaraZecimale(l.textPretIesire, principalFM()->separatorZecimal));
        ins.open();
        return ins.field(0).asInteger();
    } catch (const std::exception &e) {
        esueaza(QStringLiteral("Mesaj eroare"),
                QStringLiteral("Eroare la salvarea iesirii din gestiune.\r\nPozitia ") + QString::number(l.pozitie)
                    + QStringLiteral("\r\n") + salvarebon::textEroare(e),
                l.pozitie, e);
    }
}

// Records the transfer as two movements of opposite sign. For a quantity of 3 the source gets -3
// and the destination +3, so the total over both stores does not change.
void SalvareBonTransfer::salveazaMiscariTransfer(int idDoc, const LinieBonTransfer &l, int idReperAviz,
                                                 int idRepernir)
{
    // The link column is joined into the SQL text because a column name cannot be a bound
    // parameter. Both calls pass a fixed literal, idreperaviz or idrepernir, and all values are
    // bound.
    auto insereazaMiscare = [&](int idGestiune, double cantitate, int tip, const QString &legatura, int idLinie) {
        platform::Query q(m_db);
        q.setSql(QStringLiteral("INSERT INTO miscare (iddoc, idgestiune, idreper, cantitate, um, datadoc, idtipmiscare, ")
                 + legatura
                 + QStringLiteral(") VALUES (:piddoc, :pidgest, :pidrep, CAST(:pcant AS numeric), :pum, "
                                  "CAST(:pdatadoc AS date), :ptip, :plinie) RETURNING idmiscare"));
        q.setParam(QStringLiteral("piddoc"), idDoc);
        q.setParam(QStringLiteral("pidgest"), idGestiune);
        q.setParam(QStringLiteral("pidrep"), l.idReper);
        q.setParam(QStringLiteral("pcant"), numar(cantitate));
        q.setParam(QStringLiteral("pum"), l.um);
        q.setParam(QStringLiteral("pdatadoc"), m_date.antet.dataSql);
        q.setParam(QStringLiteral("ptip"), tip);
        q.setParam(QStringLiteral("plinie"), idLinie);
        q.open();
        return q.field(0).asInteger();
    };
    int idMiscare = 0;
    try {
        // The exit has a negative quantity and type 2. Its id is kept because the charge below is
        // attached to this movement.
        idMiscare = insereazaMiscare(m_date.idGestiuneIesire, -l.cantitate, 2, QStringLiteral("idreperaviz"), idReperAviz);
    } catch (const std::exception &e) {
        esueaza(QStringLiteral("Mesaj eroare"),
                QStringLiteral("Eroare la salvarea miscarii de iesire.\r\n") + salvarebon::textEroare(e), l.pozitie, e);
    }
    // Charging is skipped when stock options are off or when the line was accepted without
    // validation. Such an exit still has its movement but is not charged to an entry line.
    if (m_date.alocaIesiri && !l.faraValidareStoc) {
        try {
            salvarebon::descarcaIesire(m_db, m_date.validareStoc, l.textIdRepernir, idMiscare, -l.cantitate, l.idReper,
                                       m_date.idGestiuneIesire, m_date.antet.data);
        } catch (const EroareStocNegativ &e) {
            esueaza(QStringLiteral("Eroare STOC"), e.message(), l.pozitie, e);
        } catch (const std::exception &e) {
            esueaza(QString(), QString(), l.pozitie, e);
        }
    }
    try {
        // The entry has a positive quantity and type 1, and points to the row created by
        // salveazaIntrareGestiune. Nothing later needs its id.
        insereazaMiscare(m_date.idGestiuneIntrare, l.cantitate, 1, QStringLiteral("idrepernir"), idRepernir);
    } catch (const std::exception &e) {
        esueaza(QStringLiteral("Mesaj eroare"),
                QStringLiteral("Eroare la salvarea miscarii de intrare.\r\nPozitia ") + QString::number(l.pozitie)
                    + QStringLiteral("\r\n") + salvarebon::textEroare(e),
                l.pozitie, e);
    }
}

// ---------------------------------------------------------------- the window's part

bool TbonTransferFM::valideazaBonTransfer()
{
    using platform::ui::Icon;
    // A note still open in the viewer blocks saving until that window is closed.
    if (vizualizareDeschisa) {
        bonuri::mesaj(QStringLiteral("ATENTIE!\r\nDeja aveti documentul deschis in vizualizare. Inchideti fereastra de vizualizare "
                             "a documentului si apoi puteti continua."),
              QStringLiteral("Mesaj atentionare"));
        return false;
    }
    if (dataEB->text().trimmed().isEmpty()) {
        bonuri::mesaj(QStringLiteral("Completati data bonului de transfer."), QStringLiteral("Atentionare"));
        dataEB->setFocus();
        return false;
    }
    TutilityFM *u = utilityFM();
    // Setting 119 is passed along because it decides whether the series has to belong to the
    // source store; colecteazaDateBonTransfer reads the same setting.
    if (!u->verificaSerieInGestiune(seriaDBLCB->keyValue().toInt(), gestDBLCB->keyValue().toInt(),
                                    u->citesteSetare(119))) {
        bonuri::mesaj(QStringLiteral("Nu ati selectat corect seria bon transfer la gestiune. "), QStringLiteral("Atentie"),
              Icon::None);
        return false;
    }
    if (numarLinii() == 0) {
        bonuri::mesaj(QStringLiteral("Adaugati cel putin un produs in bonul de transfer."), QStringLiteral("Atentionare"));
        descrServEB->setFocus();
        return false;
    }
    // An empty or non-numeric key converts to 0, so the tests for 0 or less below cover a store
    // that was not chosen.
    const int sursa = gestDBLCB->keyValue().toInt();
    const int destinatie = gest2DBLCB->keyValue().toInt();
    if (sursa <= 0) {
        bonuri::mesaj(QStringLiteral("Selectati gestiunea din care se transfera."), QStringLiteral("Mesaj atentionare"));
        gestDBLCB->setFocus();
        return false;
    }
    // Asking for a positive destination first keeps an unselected one out of this branch, so it
    // gets its own message further down.
    if (destinatie > 0 && destinatie == sursa) {
        bonuri::mesaj(QStringLiteral("Ati selectat pentru transfer aceeasi gestiune cu cea din care doriti sa "
                             "transferati.\n\nGestiunile trebuie sa fie diferite!"),
              QStringLiteral("Mesaj atentionare"));
        gest2DBLCB->setFocus();
        return false;
    }
    if (destinatie <= 0) {
        bonuri::mesaj(QStringLiteral("Selectati gestiunea in care se transfera."), QStringLiteral("Mesaj atentionare"));
        gest2DBLCB->setFocus();
        return false;
    }
    // The series is required: a note without one could not be numbered.
    if (seriaDBLCB->keyValue().toInt() <= 0) {
        bonuri::mesaj(QStringLiteral("Nu ati selectat corect seria bon transfer la gestiune. "), QStringLiteral("Atentie"),
              Icon::None);
        return false;
    }
    return true;
}

// Runs the save from check to collected data, transaction, print and reset. Each failure before
// the print returns with the list intact, so the user can correct the note and try again.
void TbonTransferFM::salveazaBBClick()
{
    if (!valideazaBonTransfer())
        return;
    const QString titlu = QStringLiteral("Mesaj eroare");
    DateBonTransfer date;
    try {
        // Done outside the transaction: a row that cannot be read ends the attempt before the
        // database is touched.
        date = colecteazaDateBonTransfer(*this);
    } catch (const std::exception &e) {
        bonuri::mesaj(QStringLiteral("Eroare la salvarea transferului pozitia 1\r\n") + QString::fromUtf8(e.what()), titlu);
        return;
    }
    NumarBonIntern rezultat;
    try {
        rezultat = SalvareBonTransfer::salveaza(principalFM()->facturareDB, date);
    } catch (const EroareSalvareBon &e) {
        if (!e.mesaj.isEmpty())
            bonuri::mesaj(e.mesaj, e.titlu, platform::ui::Icon::None);
        // Recognises a numbering failure by the start of its message, and the number held by the
        // window is then dropped. The prefix must stay in step with the text that scrie passes to
        // numeroteaza; if either is reworded alone, the old number would remain.
        if (e.mesaj.startsWith(QStringLiteral("A aparut o eroare la generarea"))) {
            nrDocDocument.clear();
            numarDocument = 0;
        }
        bonuri::mesaj(QStringLiteral("Eroare la salvarea transferului pozitia ") + QString::number(e.pozitie)
                  + QStringLiteral("\r\n") + e.textEroare,
              titlu);
        return;
    } catch (const std::exception &e) {
        bonuri::mesaj(QStringLiteral("Eroare la salvarea transferului pozitia 1\r\n") + salvarebon::textEroare(e), titlu);
        return;
    }
    // Set only after the save has returned, so the window holds the number that was really stored.
    numarDocument = rezultat.numar;
    nrDocDocument = rezultat.nrDoc;

    // The note is saved: a print that fails says so and the save stands.
    try {
        // The print handler may be unset, and calling an empty one would throw, so it is tested
        // first.
        if (tiparesteBonTransfer)
            tiparesteBonTransfer(rezultat.idDoc, 2);
    } catch (const std::exception &e) {
        bonuri::mesaj(QStringLiteral("Bonul de transfer ESTE salvat.\r\nA aparut o eroare la vizualizarea documentului.\r\n")
                  + salvarebon::textEroare(e),
              QStringLiteral("Eroare vizualizare"));
    }
    // Reached after a successful save, even if printing failed. Emptying the list and hiding the
    // save button keeps the same note from being saved twice.
    cantTransferEB->clear();
    pretTransferEB->clear();
    ok1CB->setChecked(false);
    salveazaBB->hide();
    ListView1->clear();
    // Comes after the list is cleared, so the position counter reflects the empty list.
    utilityFM()->afiseazaPozitieInDocument(ListView1, pozTotalLL);
    afiseazaNumarulUrmator();
}
