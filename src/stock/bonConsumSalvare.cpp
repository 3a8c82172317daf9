// "SALVEAZA si Genereaza BON CONSUM": the checks, the window read once, the
// rows written in one transaction (each line: its exit row and its exit
// movement charged to the warehouse's entry lines; the link to the
// goods-received note; the number last), then the print and the reset.
#include "stock/bonConsum.h"
#include "stock/bonConsumSalvare.h"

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

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>

#include <stdexcept>

namespace {

using salvarebon::esueaza;
using salvarebon::intreg;
using salvarebon::numar;

} // namespace

// Saves the consumption note shown in the window, with reading and writing kept apart. The save
// button validates the window, colecteazaDateBonConsum copies it into a plain DateBonConsum, and
// SalvareBonConsum then works from that copy, so the transaction needs no control. Inside it,
// locking comes before the first insert, the lines need the id of the header and a movement needs
// the id of its exit row. Failures reach the button handler as exceptions carrying a line
// position, and only a completed save goes on to the print and to resetting the window.
DateBonConsum colecteazaDateBonConsum(TbonConsumFM &f)
{
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    bonuri::copiazaSeparatori();
    DateBonConsum d;
    AntetBonIntern &a = d.antet;
    try {
        a = f.citesteAntet(f.nrBCEB);
    } catch (const std::exception &e) {
        throw EroareSalvareBon(QString(), QString(), QString::fromUtf8(e.what()), 1);
    }
    a.codValuta = f.monedaDBLCB->keyValue();
    d.legaSerieDeGestiune = !u->citesteSetare(118);
    if (d.legaSerieDeGestiune)
        a.idGestiuneSerie = f.gestDBLCB->keyValue().toInt();
    d.validareStoc = p->optiune2 != 0;
    // Option 106 alone still charges exits to entry lines, but validareStoc stays false; option 2
    // turns on both.
    d.alocaIesiri = p->optiune2 != 0 || p->optiune106 != 0;
    d.idDocImportat = f.idDocImportat;
    const bool faraValoare = f.faraValoareCB->isChecked();

    for (int i = 0; i < f.numarLinii(); ++i) {
        LinieBonConsum l;
        l.pozitie = i + 1;
        try {
            l.idReper = intreg(f.ListView1->text(i, 0));
            l.cod = f.textLinie(i, f.colCod).trimmed();
            l.denumire = f.textLinie(i, f.colDenumire);
            // With the box ticked the code becomes part of the stored name: "Surub" with code A12
            // is saved as "Surub (A12)".
            if (f.afiseazaCodProdusCB->isChecked() && !l.cod.isEmpty())
                l.denumire += QStringLiteral(" (") + l.cod + QLatin1Char(')');
            l.um = f.textLinie(i, f.colUm);
            l.cantitate = u->textInNumar(f.textLinie(i, f.colCantitate));
            const QString gest = f.textLinie(i, f.colIdGestiune).trimmed();
            // An empty text becomes null rather than 0, so the inserts store no warehouse instead
            // of a warehouse 0.
            l.idGestiune = gest.isEmpty() ? QVariant() : QVariant(intreg(gest));
            l.faraTva = intreg(f.textLinie(i, f.colFaraTva));
            if (!faraValoare) {
                // The price is read from the column that the VAT flag names, so the pair stored in
                // repereaviz agrees: flag 1 goes with the price without VAT. A note marked as
                // without value skips both the price and the rate.
                l.pret = numar(u->textInNumar(f.textLinie(i, l.faraTva == 1 ? f.colPretFaraTva : f.colPretCuTva)));
                l.cotaTva = numar(u->textInNumar(f.textLinie(i, f.colCotaTva)));
            }
            l.idLucrare = intreg(f.textLinie(i, f.colIdLucrare));
            f.citesteStocLinie(i, f.coloaneStoc(), l);
            const QString storno = f.textLinie(i, f.colIdReperAvizStorno).trimmed();
            l.idReperAvizStorno = storno.isEmpty() ? QVariant() : QVariant(intreg(storno));
        } catch (const std::exception &e) {
            throw EroareSalvareBon(QString(), QString(), QString::fromUtf8(e.what()), l.pozitie);
        }
        d.linii.append(l);
    }
    return d;
}

// ---------------------------------------------------------------- the transaction

SalvareBonConsum::SalvareBonConsum(platform::Database &db, const DateBonConsum &date)
    : m_db(db)
    , m_date(date)
{
}

NumarBonIntern SalvareBonConsum::salveaza(platform::Database &db, const DateBonConsum &date)
{
    // The lambda builds a new SalvareBonConsum for each call from the same constant data, so a
    // repeated attempt starts without leftovers of an earlier one.
    return salvarebon::cuReluare(db, [&] { return SalvareBonConsum(db, date).scrie(); });
}

NumarBonIntern SalvareBonConsum::scrie()
{
    blocheaza();
    const int idDoc =
        salvarebon::insereazaAntet(m_db, m_date.antet, QStringLiteral("Eroare la salvarea bonului de consum\r\n"));
    for (const LinieBonConsum &l : m_date.linii)
        salveazaPozitieBonConsum(idDoc, l);
    if (m_date.idDocImportat > 0) {
        try {
            platform::Query q(m_db);
            q.setSql(QStringLiteral(
                "INSERT INTO docimport (iddocimportat, iddocgenerat) VALUES (:piddocimportat, :piddocgenerat)"));
            q.setParam(QStringLiteral("piddocimportat"), m_date.idDocImportat);
            q.setParam(QStringLiteral("piddocgenerat"), idDoc);
            q.exec();
        } catch (const std::exception &e) {
            // A failure of the link is given the position after the last line, 4 on a note with
            // three lines, so it is not blamed on a product.
            esueaza(QString(), QString(), m_date.linii.size() + 1, e);
        }
    }
    if (m_date.legaSerieDeGestiune && m_date.antet.idGestiuneSerie > 0)
        salvarebon::leagaSerieDeGestiune(m_db, m_date.antet.idSerie, m_date.antet.idGestiuneSerie);
    // The error text passed here begins with the words that salveazaBBClick looks for to recognise
    // a numbering failure; changing one without the other breaks that test.
    return salvarebon::numeroteaza(m_db, m_date.antet, idDoc,
                                   QStringLiteral("Eroare la generarea numarului de Bon de Consum\r\n"));
}

// Takes the locks before anything is inserted. It goes through the whole note first so that the
// locks are requested together; locking line by line would let two notes with the same products in
// a different order wait for each other.
void SalvareBonConsum::blocheaza()
{
    // One order for every save: the products, then the entry lines the
    // exits may be charged to (of the lines' warehouses, and the chosen ones).
    QMap<int, bool> produse;
    QList<QPair<int, int>> perechi;
    QList<int> loturi;
    for (const LinieBonConsum &l : m_date.linii) {
        // QMap returns its keys unique and ascending, so lines with products 7, 3 and 7 give 3,
        // then 7, whatever order the operator used.
        produse.insert(l.idReper, true);
        // The same condition ends salveazaMiscareIesire early: a line that will not be charged to
        // entry lines needs only its product locked. Both tests must stay alike, or exits could be
        // charged to entry lines that were not locked here.
        if (!m_date.alocaIesiri || l.faraValidareStoc)
            continue;
        if (!l.idGestiune.isNull() && !perechi.contains({l.idReper, l.idGestiune.toInt()}))
            perechi.append({l.idReper, l.idGestiune.toInt()});
        if (l.textIdRepernir.toInt() > 0)
            loturi << l.textIdRepernir.toInt();
    }
    try {
        salvarebon::blocheazaProduse(m_db, produse.keys());
        if (m_date.alocaIesiri)
            MotorStoc(m_db, m_date.validareStoc).blocheazaLoturi(perechi, loturi);
    } catch (const std::exception &e) {
        esueaza(QString(), QString(), 1, e);
    }
}

// Writes one line as its exit row in repereaviz, then hands the new id to salveazaMiscareIesire,
// which ties the stock movement to it.
void SalvareBonConsum::salveazaPozitieBonConsum(int idDoc, const LinieBonConsum &l)
{
    const QString iesire = QStringLiteral("2. Eroare la salvarea iesirii din gestiune pozitia ") + QString::number(l.pozitie);
    int idReperAviz = 0;
    try {
        platform::Query q(m_db);
        q.setSql(QStringLiteral(
            "insert into repereaviz( iddoc, idreper, cod, denprodus, um, cantitate, idgestiune, pretfaratva, faratva, "
            "cotatva, idlucrare, pozaviz, lot, dataexpirare, idrepernir, idacciza, valacciza, idreperavizstorno) "
            "VALUES (:piddoc, :pidrep, :pcod, :pdenprodus, :pum, CAST(:pcantitate AS numeric), CAST(:pidgest AS integer), "
            "CAST(:ppret AS numeric), :pfaratva, CAST(:pcotatva AS numeric), :pidlucrare, :ppozaviz, CAST(:plot AS text), "
            "CAST(:pdataexpirare AS date), CAST(:pidrepernir AS integer), "
            "(SELECT idacciza FROM nomenclator WHERE idreper = :pidrep), "
            "(SELECT valacciza FROM nomenclator WHERE idreper = :pidrep), CAST(:pidreperavizstorno AS integer)) "
            "RETURNING idreperaviz"));
        q.setParam(QStringLiteral("piddoc"), idDoc);
        q.setParam(QStringLiteral("pidrep"), l.idReper);
        q.setParam(QStringLiteral("pcod"), l.cod);
        q.setParam(QStringLiteral("pdenprodus"), l.denumire);
        q.setParam(QStringLiteral("pum"), l.um);
        q.setParam(QStringLiteral("pcantitate"), numar(l.cantitate));
        q.setParam(QStringLiteral("pidgest"), l.idGestiune);
        q.setParam(QStringLiteral("ppret"), l.pret);
        q.setParam(QStringLiteral("pfaratva"), l.faraTva);
        q.setParam(QStringLiteral("pcotatva"), l.cotaTva);
        q.setParam(QStringLiteral("pidlucrare"), l.idLucrare);
        // Positions are counted from 1 in messages but stored from 0: the first line has pozitie 1
        // and pozaviz 0.
        q.setParam(QStringLiteral("ppozaviz"), l.pozitie - 1);
        q.setParam(QStringLiteral("plot"), l.lot);
        q.setParam(QStringLiteral("pdataexpirare"), l.dataExpirare);
        q.setParam(QStringLiteral("pidrepernir"), l.idRepernirLot);
        q.setParam(QStringLiteral("pidreperavizstorno"), l.idReperAvizStorno);
        // The insert is opened like a select because RETURNING yields a row, and its first field
        // is the new idreperaviz.
        q.open();
        idReperAviz = q.field(0).asInteger();
    } catch (const std::exception &e) {
        esueaza(QStringLiteral("Mesaj eroare"), iesire + salvarebon::textEroare(e), l.pozitie, e);
    }
    salveazaMiscareIesire(idDoc, l, idReperAviz);
}

// Records the exit as a movement of type 2 and, if allocation is on, charges it to entry lines.
// For a reversal, the subquery looks for the earlier movement of the same product and warehouse
// that belongs to the reversed exit row, taking the lowest id; without a reversed row it matches
// nothing and idmiscarestorno becomes null.
void SalvareBonConsum::salveazaMiscareIesire(int idDoc, const LinieBonConsum &l, int idReperAviz)
{
    int idMiscare = 0;
    try {
        platform::Query q(m_db);
        q.setSql(QStringLiteral(
            "insert into miscare( iddoc, idgestiune, idreper, cantitate, um, datadoc, idtipmiscare, idreperaviz, "
            "idmiscarestorno) VALUES (:piddoc, CAST(:pidgest AS integer), :pidreper, CAST(:pcantitate AS numeric), :pum, "
            "CAST(:pdatadoc AS date), 2, :pidreperaviz, (SELECT idmiscare FROM miscare WHERE idtipmiscare = 2 AND iddoc "
            "IN (SELECT iddoc FROM repereaviz WHERE idreperaviz = CAST(:pidreperavizstorno AS integer)) AND idreperaviz = "
            "CAST(:pidreperavizstorno AS integer) AND idreper = :pidreper AND idgestiune = CAST(:pidgest AS integer) "
            "ORDER BY idmiscare LIMIT 1)) RETURNING idmiscare"));
        q.setParam(QStringLiteral("piddoc"), idDoc);
        q.setParam(QStringLiteral("pidgest"), l.idGestiune);
        q.setParam(QStringLiteral("pidreper"), l.idReper);
        // The sign is turned because movements are seen from the warehouse: consuming 5 is stored
        // as -5, and a line of -2 as +2. The row in repereaviz keeps the quantity as entered.
        q.setParam(QStringLiteral("pcantitate"), numar(-l.cantitate));
        q.setParam(QStringLiteral("pum"), l.um);
        q.setParam(QStringLiteral("pdatadoc"), m_date.antet.dataSql);
        q.setParam(QStringLiteral("pidreperaviz"), idReperAviz);
        q.setParam(QStringLiteral("pidreperavizstorno"), l.idReperAvizStorno);
        q.open();
        idMiscare = q.field(0).asInteger();
    } catch (const std::exception &e) {
        esueaza(QStringLiteral("Mesaj eroare"),
                QStringLiteral("Eroare la salvarea miscarii de iesire.\r\n") + salvarebon::textEroare(e), l.pozitie, e);
    }
    // The movement row is already inserted at this point, so a line that skips stock validation
    // still has its quantity recorded and only the charging to entry lines is left out.
    if (!m_date.alocaIesiri || l.faraValidareStoc)
        return;
    try {
        salvarebon::descarcaIesire(m_db, m_date.validareStoc, l.textIdRepernir, idMiscare, -l.cantitate, l.idReper,
                                   l.idGestiune.toInt(), m_date.antet.data);
    } catch (const EroareStocNegativ &e) {
        esueaza(QStringLiteral("Eroare STOC"), e.message(), l.pozitie, e);
    } catch (const std::exception &e) {
        esueaza(QStringLiteral("Mesaj eroare"),
                QStringLiteral("2. Eroare la salvarea iesirii din gestiune pozitia ") + QString::number(l.pozitie)
                    + salvarebon::textEroare(e),
                l.pozitie, e);
    }
}

// ---------------------------------------------------------------- the window's part

bool TbonConsumFM::valideazaBonConsum()
{
    if (vizualizareDeschisa) {
        bonuri::mesaj(QStringLiteral("ATENTIE!\r\nDeja aveti documentul deschis in vizualizare. Inchideti fereastra de vizualizare "
                             "a documentului si apoi puteti continua."),
              QStringLiteral("Mesaj atentionare"));
        return false;
    }
    TutilityFM *u = utilityFM();
    if (!u->verificaSerieInGestiune(seriaDBLCB->keyValue().toInt(), gestDBLCB->keyValue().toInt(),
                                    u->citesteSetare(118))) {
        bonuri::mesaj(QStringLiteral("Nu ati selectat corect seria bon consum la gestiune. "), QStringLiteral("Atentie"),
              platform::ui::Icon::None);
        return false;
    }
    if (dataEB->text().trimmed().isEmpty()) {
        bonuri::mesaj(QStringLiteral("Specificati data emiterii documentului."), QStringLiteral("Atentionare"));
        dataEB->setFocus();
        return false;
    }
    if (numarLinii() == 0) {
        bonuri::mesaj(QStringLiteral("Nu ati adaugat nici un produs in lista!"), QStringLiteral("Mesaj atentionare"));
        alegeMaterBB->setFocus();
        return false;
    }
    // adaugaPozitie appends rows without a work order, so the rule applied by the line editor has
    // to be checked again for the whole list; the message counts rows from 1.
    for (int i = 0; i < numarLinii(); ++i) {
        if (!textLinie(i, colIdLucrare).trimmed().isEmpty())
            continue;
        bonuri::mesaj(QStringLiteral("Nu ati setat lucrarea pentru care se face descarcarea produselor.") + QStringLiteral("\r\nPozitia ")
                  + QString::number(i + 1)
                  + QStringLiteral("\r\nSelectati lucrarea pentru care se intocmeste bonul de consum"),
              QStringLiteral("Atentionare"));
        dataEB->setFocus();
        return false;
    }
    // The series is required: a note without one could not be numbered.
    if (seriaDBLCB->keyValue().toInt() <= 0) {
        bonuri::mesaj(QStringLiteral("Nu ati selectat corect seria bon consum la gestiune. "), QStringLiteral("Atentie"),
              platform::ui::Icon::None);
        return false;
    }
    return true;
}

void TbonConsumFM::salveazaBBClick()
{
    if (!valideazaBonConsum())
        return;
    const QString titlu = QStringLiteral("Mesaj eroare");
    auto pozitie = [&](const EroareSalvareBon &e) {
        // A failure may bring its own message; that one is shown first, and the general one with
        // the position and the error text follows in either case.
        if (!e.mesaj.isEmpty())
            bonuri::mesaj(e.mesaj, e.titlu, platform::ui::Icon::None);
        bonuri::mesaj(QStringLiteral("1. Eroare la salvarea bonului de consum pozitia ") + QString::number(e.pozitie)
                  + QStringLiteral("\r\n") + e.textEroare,
              titlu);
    };
    NumarBonIntern rezultat;
    try {
        // Collected inside the try, so that a row that cannot be read is reported like a failed
        // write, before the transaction is started.
        const DateBonConsum date = colecteazaDateBonConsum(*this);
        rezultat = SalvareBonConsum::salveaza(principalFM()->facturareDB, date);
    } catch (const EroareSalvareBon &e) {
        // A failed numbering drops the number held by the window; other failures leave it as it
        // was.
        if (e.mesaj.startsWith(QStringLiteral("Eroare la generarea numarului"))) {
            nrDocDocument.clear();
            numarDocument = 0;
        }
        pozitie(e);
        return;
    } catch (const std::exception &e) {
        pozitie(EroareSalvareBon(QString(), QString(), salvarebon::textEroare(e), 1));
        return;
    }
    numarDocument = rezultat.numar;
    nrDocDocument = rezultat.nrDoc;

    // The note is saved: a print that fails says so and the save stands.
    try {
        if (tiparesteBonConsum)
            tiparesteBonConsum(rezultat.idDoc, 2);
    } catch (const std::exception &e) {
        // The exception ends here so that the reset below still runs; otherwise the saved rows
        // would stay in the list and a second press could write them again as a new note.
        bonuri::mesaj(QStringLiteral("Bonul de consum ESTE salvat.\r\nA aparut o eroare la vizualizarea documentului.\r\n")
                  + salvarebon::textEroare(e),
              QStringLiteral("Eroare vizualizare"));
    }
    cantTransferEB->clear();
    ok1CB->setChecked(false);
    salveazaBB->hide();
    reinitializeazaFereastra();
    afiseazaCodProdusCB->hide();
    afiseazaNumarulUrmator();
}
