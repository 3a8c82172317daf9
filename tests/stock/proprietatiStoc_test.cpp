// Random sequences of receipts, exit documents and cancellations on a few
// products, checked after every step against a plain in-memory model of the
// batch balances, the charges and the stock at a date. The seeds are fixed.
#include "support/fixturaStoc.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/instances.h"
#include "stock/metodaStoc.h"
#include "stock/motorStoc.h"
#include "stock/stocLaData.h"
#include "support/scripteddialogs.h"

#include <QMap>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>

namespace {

// Runs the stock engine and a simple model side by side and compares them through what the
// database holds. Secventa draws an operation, writes its documents and movements with SQL, has
// the engine charge or undo the exits, and makes the same change in Model; verifica then reads the
// batches, the charges and the stock at a date back. Movement ids tie a batch, its charges and the
// movements together. Quantities are signed, exits being negative, so charging a batch means
// adding to its balance. One random generator serves every choice, so an extra draw anywhere
// changes the rest of the sequence.
struct Linie
{
    int idRepernir = 0;
    int idDoc = 0;
    int idMiscare = 0;
    int idReper = 0;
    int idGestiune = 0;
    QDate data;
    // The balance now, moved by each charge and each cancellation.
    CantitateStoc sold;
    // The quantity received, never changed afterwards: a rebuild starts the balance from it again.
    CantitateStoc primit;
    bool anulata = false; // its note cancelled: never a candidate again
    bool gol = false;     // balance emptied by a rebuild
};

// The part of one exit that one batch supplied. An exit spread over several batches has several of
// these, and each keeps the balance its batch had right after it.
struct Alocare
{
    int intrare = 0; // 0: no entry
    int iesire = 0;
    CantitateStoc cantitate;
    CantitateStoc stocRamas;
    int metoda = 0;

    // Both the rows read from the database and the modelled charges pass through this text, so
    // they can be sorted and compared as strings. A charge without an entry starts with a dash.
    QString text() const
    {
        return QStringLiteral("%1 %2 %3 %4 %5")
            .arg(intrare ? QString::number(intrare) : QStringLiteral("-"))
            .arg(iesire)
            .arg(cantitate.text(), stocRamas.text())
            .arg(metoda);
    }
};

// The sign does not tell an entry from an exit, since an exit that gives goods back is positive;
// only tip does.
struct Miscare
{
    int idMiscare = 0;
    int idDoc = 0;
    int idReper = 0;
    int idGestiune = 0;
    QDate data;
    CantitateStoc cantitate;
    int tip = 1; // 1 entry, 2 exit
};

// What the ledger should hold.
struct Model
{
    QList<Linie> linii;
    QList<Alocare> alocari;
    QList<Miscare> miscari;
    // Exit documents saved and not yet cancelled, from which the next cancellation is drawn.
    QList<int> documenteIesire;

    // Finds cancelled lines too. The pointer leads into linii, so it must not be kept across an
    // append.
    Linie *linie(int idRepernir)
    {
        for (Linie &l : linii)
            if (l.idRepernir == idRepernir)
                return &l;
        return nullptr;
    }
    // Skips cancelled lines, so undoing an exit gives nothing back to a batch whose note has gone.
    Linie *linieIntrare(int idMiscare)
    {
        for (Linie &l : linii)
            if (l.idMiscare == idMiscare && !l.anulata)
                return &l;
        return nullptr;
    }

    // The charge of one exit; false when a chosen batch ends below 0.
    // panaLa (the rebuild) keeps to entries dated on or before it.
    bool descarca(int idRepernir, const Miscare &x, int metoda, const QDate &panaLa = QDate())
    {
        // A chosen batch takes the whole quantity, even below zero: 5 left and an exit of 7 gives
        // -2 and false. The balance and the charge are already changed by then, so the caller must
        // throw this model away. The batch has to exist, as the pointer is not tested.
        if (idRepernir > 0) {
            Linie *l = linie(idRepernir);
            l->sold += x.cantitate;
            alocari.append({l->idMiscare, x.idMiscare, x.cantitate, l->sold, metoda});
            return l->sold >= CantitateStoc();
        }
        // Each pass charges one batch and lowers what remains. With 3 and 5 in stock and an exit
        // of 7, the first pass takes 3 and leaves 4 to find, and the second takes 4 and leaves the
        // batch at 1.
        CantitateStoc rest = x.cantitate;
        while (!rest.esteZero()) {
            QList<Linie *> candidati;
            QList<Linie *> toate;
            for (Linie &l : linii)
                if (l.idReper == x.idReper && l.idGestiune == x.idGestiune && !l.anulata
                    && (!panaLa.isValid() || l.data <= panaLa)) {
                    // toate keeps the used-up batches as well, because goods given back may need
                    // one when no batch has stock left.
                    toate.append(&l);
                    if (l.sold > CantitateStoc())
                        candidati.append(&l);
                }
            // The line id comes last as a tie-break, so batches of one date and document still
            // have a definite order and the result does not hang on how the list is stored.
            auto maiVeche = [](const Linie *a, const Linie *b) {
                return std::tie(a->data, a->idDoc, a->idRepernir) < std::tie(b->data, b->idDoc, b->idRepernir);
            };
            std::sort(candidati.begin(), candidati.end(), maiVeche);
            std::sort(toate.begin(), toate.end(), maiVeche);
            // Only the candidates are reversed. toate stays oldest first, so its last element is
            // the newest line under either method.
            if (metoda == MetodaLifo)
                std::reverse(candidati.begin(), candidati.end());
            Linie *c = candidati.isEmpty() ? nullptr : candidati.first();
            // Goods given back with every line used up go to the newest line.
            if (!c && rest > CantitateStoc() && !toate.isEmpty())
                c = toate.last();
            // No batch has stock left: the rest of the exit stays uncharged, and the result is
            // still true. Only a chosen batch can make the method fail.
            if (!c && rest < CantitateStoc())
                break;
            // Without a batch at this point the goods are being given back and no line exists to
            // take them; the charge is then recorded with entry 0 and balance 0.
            const CantitateStoc sold = c ? c->sold : CantitateStoc();
            CantitateStoc luat;
            if (-rest > sold) {
                luat = -sold;
                rest += sold;
            } else {
                luat = rest;
                rest = CantitateStoc();
            }
            if (c)
                c->sold += luat;
            alocari.append({c ? c->idMiscare : 0, x.idMiscare, luat, c ? c->sold : CantitateStoc(), metoda});
        }
        return true;
    }

    // The rebuild of every warehouse, chosen batches included: every exit
    // charged again oldest entry first, in date order, to the entries that
    // existed at its date.
    void refa()
    {
        alocari.clear();
        for (Linie &l : linii) {
            // Start again from the quantities received. A cancelled line is marked gol as well, as
            // the database then holds no balance for it rather than a zero.
            l.sold = l.anulata ? CantitateStoc() : l.primit;
            l.gol = l.anulata;
        }
        QList<Miscare> iesiri;
        for (const Miscare &m : miscari)
            if (m.tip == 2)
                iesiri << m;
        std::sort(iesiri.begin(), iesiri.end(),
                  [](const Miscare &a, const Miscare &b) { return std::tie(a.data, a.idMiscare) < std::tie(b.data, b.idMiscare); });
        // Passing 0 drops the batch once chosen. The result can be ignored, because without a
        // chosen batch descarca returns true.
        for (const Miscare &x : iesiri)
            descarca(0, x, MetodaFifo, x.data);
    }

    void anuleazaReceptie(int idRepernir)
    {
        Linie *l = linie(idRepernir);
        // The line stays in the list, since its row in reperenir stays too and verifica compares
        // them all. Its balance and charges are left alone until the next rebuild.
        l->anulata = true;
        const int idMiscare = l->idMiscare;
        miscari.erase(std::remove_if(miscari.begin(), miscari.end(), [&](const Miscare &m) { return m.idMiscare == idMiscare; }),
                      miscari.end());
    }

    void anuleaza(int idDoc)
    {
        // The exits are collected before anything is removed: the document is known only to the
        // movements, not to the charges.
        QList<int> iesiri;
        for (const Miscare &m : miscari)
            if (m.idDoc == idDoc)
                iesiri << m.idMiscare;
        // A copy, so that alocari can be changed and shortened while the loop below runs over it.
        QList<Alocare> ale;
        for (const Alocare &a : alocari)
            if (iesiri.contains(a.iesire))
                ale << a;
        std::sort(ale.begin(), ale.end(), [](const Alocare &a, const Alocare &b) {
            // entries in order, the ones without an entry last
            return std::make_tuple(a.intrare == 0, a.intrare, a.iesire)
                   < std::make_tuple(b.intrare == 0, b.intrare, b.iesire);
        });
        for (const Alocare &a : ale) {
            if (a.intrare) {
                // The quantity is negative for an ordinary exit, so subtracting it puts the goods
                // back.
                if (Linie *l = linieIntrare(a.intrare))
                    l->sold -= a.cantitate;
                // Later charges on the same entry were recorded with the lower balance. From 10,
                // exit 1 takes 4 and leaves 6, exit 2 takes 3 and leaves 3; with exit 1 cancelled,
                // the charge of exit 2 must read 7. Charges of earlier exits keep their figure.
                for (Alocare &b : alocari)
                    if (b.intrare == a.intrare && b.iesire > a.iesire)
                        b.stocRamas -= a.cantitate;
            }
            alocari.erase(std::find_if(alocari.begin(), alocari.end(), [&](const Alocare &b) {
                return b.intrare == a.intrare && b.iesire == a.iesire;
            }));
        }
        miscari.erase(std::remove_if(miscari.begin(), miscari.end(), [&](const Miscare &m) { return m.idDoc == idDoc; }),
                      miscari.end());
        documenteIesire.removeAll(idDoc);
    }

    // Sum of the movements, or no row when none matches.
    QStringList stoc(int idReper, int idGestiune, const QDate &data, bool inchidere) const
    {
        bool gasit = false;
        CantitateStoc suma;
        for (const Miscare &m : miscari) {
            // Warehouse 0 means all warehouses together.
            if (m.idReper != idReper || (idGestiune > 0 && m.idGestiune != idGestiune))
                continue;
            // With inchidere the day itself counts, without it only the days before: a movement
            // dated the 10th is in the stock at the 10th only in the first case.
            if (inchidere ? m.data > data : m.data >= data)
                continue;
            gasit = true;
            suma += m.cantitate;
        }
        // Movements that add up to zero still give a row, whereas no movement at all gives none,
        // so the flag is needed beside the sum.
        return gasit ? QStringList{suma.text() + QStringLiteral(" BUC")} : QStringList{};
    }
};

// Owns the database, the engine, the model and the generator for one seed. Each operation has to
// change the database and the model alike, or the next verifica fails.
class Secventa
{
public:
    // cuRetur: exits may give goods back (the rebuild replays those
    // products exit by exit; the others are charged by one statement).
    explicit Secventa(unsigned seed, bool cuRetur = true)
        : rng(seed)
        , cuRetur(cuRetur)
    {
        // Two warehouses and three products are few enough for exits to keep meeting the same
        // batches.
        for (int i = 0; i < 2; ++i)
            gestiuni << f.gestiune(QStringLiteral("G%1").arg(i));
        for (int i = 0; i < 3; ++i)
            produse << f.produs(QStringLiteral("P%1").arg(i));
    }

    void pas(bool cuAnulareReceptii = false)
    {
        // Out of 100 draws, 35 are receipts and 50 exit documents. The other 15 cancel an exit
        // document, or, when notes may be cancelled too, 7 cancel a note and 8 an exit. Receipts
        // are forced until three lines exist, and an exit replaces a cancellation while there is
        // no exit document to cancel.
        const int r = aleator(0, 99);
        if (r < 35 || model.linii.size() < 3)
            receptie();
        else if (r < 85 || model.documenteIesire.isEmpty())
            documentIesire();
        else if (cuAnulareReceptii && r < 92)
            anulareReceptie();
        else
            anulare();
    }

    // Every warehouse rebuilt in one transaction, from `data`.
    void refa(const QDate &data)
    {
        platform::Transaction t(f.db);
        for (int g : gestiuni)
            motor.refaStocGestiune(g, data, true);
        t.commit();
    }

    // Draws random numbers for its stock queries, so adding or leaving out a call changes the
    // steps that follow. A failed ASSERT only leaves this method, which is why the tests look at
    // HasFatalFailure afterwards.
    void verifica(int pasNr)
    {
        SCOPED_TRACE(pasNr);
        // Batch balances.
        QMap<int, QString> solduri;
        platform::Query q(f.db);
        q.setSql(QStringLiteral("SELECT idrepernir, stoc_ramas_recep FROM reperenir"));
        q.open();
        // An empty balance is kept apart from zero by the text gol. Quantities are read as exact
        // text so that no rounding can hide a difference.
        for (q.first(); !q.eof(); q.next())
            solduri.insert(q.field(0).asInteger(), q.field(1).isNull()
                                                       ? QStringLiteral("gol")
                                                       : CantitateStoc::dinText(q.field(1).asExactText()).text());
        QMap<int, QString> asteptate;
        for (const Linie &l : model.linii)
            asteptate.insert(l.idRepernir, l.gol ? QStringLiteral("gol") : l.sold.text());
        ASSERT_EQ(solduri, asteptate);

        // Every charge, with the balance it left.
        q.setSql(QStringLiteral("SELECT idmiscare_intrare, idmiscare_iesire, cantitate_iesire, stoc_ramas, idmetodastoc "
                                "FROM miscarestoc"));
        q.open();
        QStringList alocari;
        for (q.first(); !q.eof(); q.next()) {
            alocari << Alocare{q.field(0).asInteger(), q.field(1).asInteger(),
                               CantitateStoc::dinText(q.field(2).asExactText()),
                               CantitateStoc::dinText(q.field(3).asExactText()), q.field(4).asInteger()}
                           .text();
        }
        QStringList modelate;
        for (const Alocare &a : model.alocari)
            modelate << a.text();
        // The query has no ORDER BY, so both lists are sorted before they are compared.
        alocari.sort();
        modelate.sort();
        ASSERT_EQ(alocari, modelate);

        // The stock at two dates.
        for (int i = 0; i < 2; ++i) {
            const int idReper = produse.at(aleator(0, produse.size() - 1));
            // One query in three asks for all warehouses at once.
            const int idGestiune = aleator(0, 2) == 0 ? 0 : gestiuni.at(aleator(0, gestiuni.size() - 1));
            // Receipts and exits are dated from day 1 to 20, so day 21 also tests a date after
            // them all.
            const QDate data = zi(aleator(1, 21));
            const bool inchidere = aleator(0, 1) == 1;
            stocLaData.calculeazaStocCantitativLaData(idReper, idGestiune, data, inchidere);
            q.setSql(QStringLiteral("SELECT stoc, um FROM stocCantitativLaDataTMP"));
            q.open();
            QStringList rows;
            for (q.first(); !q.eof(); q.next())
                rows << CantitateStoc::dinText(q.field(0).asExactText()).text() + QLatin1Char(' ')
                            + q.field(1).asString();
            ASSERT_EQ(rows, model.stoc(idReper, idGestiune, data, inchidere))
                << idReper << " " << idGestiune << " " << data.toString().toStdString() << " " << inchidere;
            // The same stock read without the temporary table must give the same rows.
            QStringList direct;
            for (const auto &rand : stocLaData.citesteStocCantitativLaData(idReper, idGestiune, data, inchidere))
                direct << rand.stoc.text() + QLatin1Char(' ') + rand.um;
            ASSERT_EQ(direct, rows);
        }
    }

    // Declared ahead of motor and stocLaData, which are built from f.db: members are initialised
    // in the order of declaration, so moving it below them would hand over a database not yet
    // built.
    FixturaStoc f;
    testsupport::ScriptedDialogs dialogs;
    Model model;

private:
    // Both ends are included. The standard leaves the algorithm of the distribution open, so a
    // seed repeats its sequence with one standard library but may give another elsewhere.
    int aleator(int min, int max) { return std::uniform_int_distribution<int>(min, max)(rng); }
    CantitateStoc cantitate(int maxUnitati)
    {
        // Whole units and thousandths, so balances cross zero exactly and not.
        return CantitateStoc::dinUnitati(qint64(aleator(1, maxUnitati * 1000)) * (CantitateStoc::unitate / 1000));
    }

    // The statement must end in a RETURNING clause with the new id first: opening the query runs
    // the insert, and the id is read from its only row.
    int insereaza(const QString &sql, const QVariantMap &params)
    {
        platform::Query q(f.db);
        q.setSql(sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            q.setParam(it.key(), it.value());
        q.open();
        return q.field(0).asInteger();
    }
    int document(const QString &tip, const QDate &data)
    {
        return insereaza(QStringLiteral("INSERT INTO doc (tipdoc, datadoc, stare) VALUES (:t, :d, '2') RETURNING iddoc"),
                         {{"t", tip}, {"d", data.toString(Qt::ISODate)}});
    }
    // Writes the movement and returns it with its id, but leaves the model alone; the caller adds
    // it to the right copy. Line id 0 is stored as null.
    Miscare miscare(int idDoc, int idReper, int idGestiune, const QDate &data, CantitateStoc cant, int tip,
                    int idRepernir)
    {
        Miscare m{0, idDoc, idReper, idGestiune, data, cant, tip};
        m.idMiscare = insereaza(
            QStringLiteral("INSERT INTO miscare (iddoc, idgestiune, idreper, cantitate, um, datadoc, idtipmiscare, "
                           "idrepernir) VALUES (:d, :g, :p, :c, 'BUC', :dt, :t, :rn) RETURNING idmiscare"),
            {{"d", idDoc},
             {"g", idGestiune},
             {"p", idReper},
             {"c", cant.text()},
             {"dt", data.toString(Qt::ISODate)},
             {"t", tip},
             {"rn", idRepernir > 0 ? QVariant(idRepernir) : QVariant()}});
        return m;
    }

    void receptie()
    {
        Linie l;
        l.idReper = produse.at(aleator(0, produse.size() - 1));
        l.idGestiune = gestiuni.at(aleator(0, gestiuni.size() - 1));
        // Dates are drawn freely, so a note may be dated before exits already charged, which is
        // what makes a rebuild give a different result.
        l.data = zi(aleator(1, 20));
        l.sold = cantitate(15);
        l.primit = l.sold;
        l.idDoc = document(aleator(0, 3) == 0 ? QStringLiteral("BT") : QStringLiteral("NIR"), l.data);
        // The same parameter fills the quantity received and the balance, which are equal until
        // the first exit.
        l.idRepernir = insereaza(
            QStringLiteral("INSERT INTO reperenir (iddoc, idreper, idgestiune, cantrecep, stoc_ramas_recep, um) "
                           "VALUES (:d, :p, :g, :c, :c, 'BUC') RETURNING idrepernir"),
            {{"d", l.idDoc}, {"p", l.idReper}, {"g", l.idGestiune}, {"c", l.sold.text()}});
        const Miscare m = miscare(l.idDoc, l.idReper, l.idGestiune, l.data, l.sold, 1, l.idRepernir);
        l.idMiscare = m.idMiscare;
        model.linii << l;
        model.miscari << m;
    }

    void documentIesire()
    {
        // The document is tried on a copy. It replaces the model only if every line succeeds, just
        // as the database changes count only after the commit.
        Model dupa = model;
        bool reuseste = true;
        const QDate data = zi(aleator(1, 20));
        platform::Transaction t(f.db);
        const int idDoc = document(QStringLiteral("AE"), data);
        const int nrLinii = aleator(1, 3);
        // All movements are inserted first and charged afterwards, in the same order.
        QList<std::tuple<int, Miscare, int>> apeluri;
        for (int i = 0; i < nrLinii; ++i) {
            const int idReper = produse.at(aleator(0, produse.size() - 1));
            const int idGestiune = gestiuni.at(aleator(0, gestiuni.size() - 1));
            const int fel = aleator(0, cuRetur ? 9 : 7);
            // 0..5 an exit, 6..7 an exit from a chosen batch, 8..9 a reversal giving goods back
            CantitateStoc cant = fel >= 8 ? cantitate(3) : -cantitate(fel >= 6 ? 4 : 8);
            int idRepernir = 0;
            int metoda = aleator(0, 1) == 0 ? MetodaFifo : MetodaLifo;
            // Returns as well as exits may name a batch, two times in three if the product has a
            // live one in that warehouse. Otherwise the FIFO or LIFO method drawn above stays.
            if (fel >= 6) {
                QList<int> loturi;
                for (const Linie &l : dupa.linii)
                    if (l.idReper == idReper && l.idGestiune == idGestiune && !l.anulata)
                        loturi << l.idRepernir;
                if (!loturi.isEmpty() && aleator(0, 2) > 0) {
                    idRepernir = loturi.at(aleator(0, loturi.size() - 1));
                    metoda = MetodaSelectiv;
                }
            }
            // The movement is stored without a line even when a batch was chosen; the choice
            // reaches the engine only as an argument of the call.
            const Miscare m = miscare(idDoc, idReper, idGestiune, data, cant, 2, 0);
            dupa.miscari << m;
            apeluri << std::make_tuple(idRepernir, m, metoda);
            // The failing line is already in apeluri, so the engine gets it as its last call and
            // has to refuse it there.
            if (reuseste && !dupa.descarca(idRepernir, m, metoda)) {
                reuseste = false; // the save stops at this line
                break;
            }
        }
        bool aReusit = true;
        try {
            // Half the exits name their product and warehouse, as a save
            // does; the others leave the engine to read them from the movement.
            for (const auto &[idRepernir, m, metoda] : apeluri) {
                const bool cuProdus = m.idMiscare % 2 == 0;
                motor.descarcaIesireDinStoc(idRepernir, m.idMiscare, m.cantitate, metoda, cuProdus ? m.idReper : 0,
                                            cuProdus ? m.idGestiune : 0);
            }
            t.commit();
        } catch (const EroareStocNegativ &) {
            aReusit = false;
        }
        // Only a negative stock counts as an expected refusal, and the engine must refuse exactly
        // when the model does.
        ASSERT_EQ(aReusit, reuseste);
        dialogs.verify();
        if (reuseste) {
            dupa.documenteIesire << idDoc;
            model = dupa;
        }
    }

    // A goods-received note cancelled: its entry movement goes, the charges
    // to it stay until the rebuild.
    void anulareReceptie()
    {
        QList<int> vii;
        for (const Linie &l : model.linii)
            if (!l.anulata)
                vii << l.idRepernir;
        const Linie *l = model.linie(vii.at(aleator(0, vii.size() - 1)));
        f.stergeMiscariDocument(l->idDoc);
        model.anuleazaReceptie(l->idRepernir);
    }

    void anulare()
    {
        const int idDoc = model.documenteIesire.at(aleator(0, model.documenteIesire.size() - 1));
        platform::Transaction t(f.db);
        // The charges are undone before the movements that tie them to the document are deleted.
        // Both statements below use the one parameter set for the first.
        motor.anuleazaAlocariStocDocument(idDoc);
        platform::Query q(f.db);
        q.setSql(QStringLiteral("update doc set stare = 'A' where iddoc=:piddoc"));
        q.setParam(QStringLiteral("piddoc"), idDoc);
        q.exec();
        q.setSql(QStringLiteral("delete from miscare where iddoc=:piddoc"));
        q.exec();
        t.commit();
        model.anuleaza(idDoc);
    }

    std::mt19937 rng;
    bool cuRetur = true;
    QList<int> gestiuni;
    QList<int> produse;
    MotorStoc motor{f.db, true};
    StocLaData stocLaData{f.db, 2};
};

TEST(ProprietatiStoc, RandomSequencesAgreeWithTheModelAfterEveryStep)
{
    for (unsigned seed : {11u, 2024u, 77777u}) {
        SCOPED_TRACE(seed);
        Secventa s(seed);
        for (int pas = 0; pas < 50; ++pas) {
            // Steps assert inside helper methods, which ends only the helper, so the failure is
            // tested here to stop the run at the first difference.
            s.pas();
            if (::testing::Test::HasFatalFailure())
                return;
            s.verifica(pas);
            if (::testing::Test::HasFatalFailure())
                return;
        }
        // The run did go through every path.
        EXPECT_GT(s.model.alocari.size(), 15);
    }
    platform::ui::destroyAllInstances();
}

TEST(ProprietatiStoc, RebuildAfterBackDatedNotesAndCancellationsEqualsChargingInDateOrder)
{
    for (const auto &[seed, cuRetur] : {std::pair{5u, true}, std::pair{909u, true}, std::pair{31337u, true},
                                        std::pair{5u, false}, std::pair{2718u, false}}) {
        SCOPED_TRACE(seed);
        SCOPED_TRACE(cuRetur);
        Secventa s(seed, cuRetur);
        // The second round starts from rebuilt balances, so ordinary steps are also tested on top
        // of a rebuild.
        for (int runda = 0; runda < 2; ++runda) {
            for (int pas = 0; pas < 35; ++pas) {
                s.pas(true);
                if (::testing::Test::HasFatalFailure())
                    return;
            }
            // The balances before the rebuild must agree too, cancelled notes with their remaining
            // charges included. The numbers passed, such as 100, 101 and 102, show in a failure
            // which round and which stage it came from.
            s.verifica(runda * 100);
            s.refa(zi(1, 1));
            s.model.refa();
            s.verifica(runda * 100 + 1);
            // Nothing changed since: a rebuild from any date leaves it as it is.
            s.refa(zi(10));
            s.verifica(runda * 100 + 2);
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }
    platform::ui::destroyAllInstances();
}

} // namespace
