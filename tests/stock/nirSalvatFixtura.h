#pragma once

// Saved goods-received notes for the register and correction tests: each note
// composed through the note window and its save, with a supplier document of
// its own whose values match the lines, and goods of A1 leaving the
// warehouse through the stock engine.

#include "app/principal.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "stock/metodaStoc.h"
#include "stock/motorStoc.h"
#include "stock/prelNir.h"
#include "support/fixturaNir.h"
#include "support/scripteddialogs.h"

#include <QCheckBox>

class NirSalvatTest : public NirTest {
protected:
    // A note of `cantitate` A1 at 5, received at 8; with `cafea`, a second
    // line of 4 "Cafea" at 2,50 received at 4, a product the catalogue lacks
    // (created and entered into stock unless `cafeaInStoc` is false). The
    // note's id.
    int salveazaNir(const QString &cantitate, bool cafea = false, bool cafeaInStoc = true,
                    const QString &furnizor = QStringLiteral("RO222"), const QString &denumireCafea = QStringLiteral("Cafea"))
    {
        testsupport::ScriptedDialogs dialogs;
        double valoare = cantitate.toDouble() * 5;
        if (cafea)
            valoare += 10;
        const auto text = [](double v) { return QString::number(v, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')); };
        nirtest::pregatesteNir(f, azi, idGestiune, furnizor, text(valoare), text(valoare * 0.19),
                               QStringLiteral("F%1").arg(++documente));
        nirtest::adaugaLinie(f, {.cod = QStringLiteral("A1"),
                                 .cantFurniz = cantitate,
                                 .cantRecep = cantitate,
                                 .pretFurniz = QStringLiteral("5"),
                                 .pretRecep = QStringLiteral("8")});
        if (cafea)
            nirtest::adaugaLinie(f, {.denumire = denumireCafea,
                                     .cantFurniz = QStringLiteral("4"),
                                     .cantRecep = QStringLiteral("4"),
                                     .pretFurniz = QStringLiteral("2,50"),
                                     .pretRecep = QStringLiteral("4"),
                                     .salveaza = cafeaInStoc});
        f->ok1CB->click();
        f->salveazaBBClick();
        dialogs.verify();
        return company.scalar(QStringLiteral("SELECT max(iddoc) FROM doc WHERE tipdoc = 'NIR'")).toInt();
    }

    // Goods of A1 leave the warehouse through the stock engine; the exit's id.
    int vinde(const QString &cantitate)
    {
        platform::Database &db = principalFM()->facturareDB;
        platform::Transaction t(db);
        platform::Query q(db);
        q.setSql(QStringLiteral("INSERT INTO miscare (idgestiune, idreper, cantitate, um, datadoc, idtipmiscare) "
                                "VALUES (:g, :p, CAST(:c AS numeric), 'BUC', CURRENT_DATE, 2) RETURNING idmiscare"));
        q.setParam(QStringLiteral("g"), idGestiune);
        q.setParam(QStringLiteral("p"), idProdusA);
        q.setParam(QStringLiteral("c"), QString(QLatin1Char('-') + cantitate));
        q.open();
        const int id = q.field(0).asInteger();
        MotorStoc(db, true).descarcaIesireDinStoc(0, id, -cantitate.toDouble(), MetodaFifo);
        t.commit();
        return id;
    }

    int documente = 0;
};
