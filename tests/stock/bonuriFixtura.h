/*
 * Prepares the same small stock database before each test and gives tests short ways to read it
 * back as text. SetUp fills the ids and date texts that the helpers and derived tests use, so a
 * derived fixture must call it before touching them. The helpers query the database directly, so
 * they show what was stored and not what a window displays.
 */
#pragma once

// A logged-in company with two warehouses (G1 "Magazie", G2 "Magazin"), two
// products received into G1 on goods-received lines (20 each), series of the
// year for transfer notes (BT, at 10) and consumption notes (BC, at 41), a
// work order, and helpers that read the rows a save wrote.

#include "app/principal.h"
#include "platform/db/query.h"
#include "platform/ui/widgets.h"
#include "stock/stocLaData.h"
#include "support/fixturaNomenclator.h"
#include "support/scripteddialogs.h"

#include <QDate>

#include <memory>

// Both sides become std::string so that a failed check prints readable text; QString values and
// plain literals can be mixed.
#define EXPECT_TEXT(a, b) EXPECT_EQ(QString(a).toStdString(), QString(b).toStdString())

class BonuriTest : public NomenclatorTest
{
protected:
    void SetUp() override
    {
        NomenclatorTest::SetUp();
        // Moves the start of every VAT rate row well before the current date, which the tests use
        // for their documents.
        company.exec(QStringLiteral("UPDATE cotatva SET datastart = '2000-01-01'"));
        TprincipalFM *p = principalFM();
        p->optiune2 = 1;
        p->optiune3 = 2;
        p->optiune29 = 2;
        // A saved transfer note carries this number in doc.idang.
        p->idAngajatUtilizator = 7;
        // Typed amounts follow these separators, so "142,80" is read as 142.80, while values read
        // by SQL keep the decimal point.
        p->separatorMii = QLatin1Char('.');
        p->separatorZecimal = QLatin1Char(',');
        azi = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
        aziSql = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        g1 = gestiune(QStringLiteral("G1"), QStringLiteral("Magazie"));
        g2 = gestiune(QStringLiteral("G2"), QStringLiteral("Magazin"));
        produsA = produs(QStringLiteral("A1"), QStringLiteral("Produs A"), g1, QStringLiteral("10"), 1);
        produsB = produs(QStringLiteral("B1"), QStringLiteral("Produs B"), g1, QStringLiteral("119"), 0);
        // The receipts need the product and warehouse ids created above; their own ids let a test
        // charge one chosen entry line.
        nirA = receptie(produsA, g1, QStringLiteral("20"));
        nirB = receptie(produsB, g1, QStringLiteral("20"));
        serieBT = serie(QStringLiteral("BT"), QStringLiteral("TR"), 10);
        serieBC = serie(QStringLiteral("BC"), QStringLiteral("CO"), 41);
        lucrare = company
                      .insertRow(QStringLiteral("lucrare"), {{"codlucrare", "L1"}, {"descrlucrare", "Reparatie hala"}},
                                 "idlucrare")
                      .toInt();
    }

    // nrajuns is the last number used, so a series created at 10 gives 11 to the next note.
    int serie(const QString &tip, const QString &radacina, int nrajuns)
    {
        return company
            .insertRow(QStringLiteral("seriedoc"),
                       {{"tipfactura", tip}, {"anul", QDate::currentDate().year()}, {"radacinaserie", radacina},
                        {"nrajuns", nrajuns}},
                       "idseriedoc")
            .toInt();
    }

    // A goods-received line of the product at 8 without VAT (9.52 with).
    int receptie(int idReper, int idGestiune, const QString &cantitate)
    {
        // The qualified name is required because this method hides the base one, which also takes
        // extra column values.
        return NomenclatorTest::receptie(idReper, idGestiune, cantitate,
                                         {{"pretftvarecep", "8"}, {"pretctvarecep", "9.52"}});
    }

    QString stoc(int idReper, int idGestiune)
    {
        // The far date takes in movements dated today or later.
        const auto s = StocLaData::principal().citesteStocCantitativLaData(idReper, idGestiune, QDate(2100, 1, 1), true);
        return s.isEmpty() ? QStringLiteral("0") : s.first().stoc.text();
    }

    // An empty result turns into a visible marker, so a missing row stands out in a failed
    // comparison.
    QString rand(const QString &sql)
    {
        const QString r = randuri(sql);
        return r.isEmpty() ? QStringLiteral("<none>") : r;
    }
    QString randuri(const QString &sql) { return company.rows(sql); }
    QString nrajuns(int idSerie)
    {
        return company.scalar(QStringLiteral("SELECT nrajuns FROM seriedoc WHERE idseriedoc = %1").arg(idSerie));
    }
    // What a save writes, "table:count", and the entry lines' balances.
    QString urmeSalvare()
    {
        // Compare the text from before and after a refused save. Counts reveal added or removed
        // rows, but of in-place changes only the entry lines' balances show, so the series counter
        // needs its own check through nrajuns.
        QStringList r;
        for (const char *t : {"doc", "repereaviz", "miscarestoc", "docimport", "seriedocgestiune"})
            r << QString::fromLatin1(t) + QLatin1Char(':') + numarRanduri(QString::fromLatin1(t));
        r << QStringLiteral("reperenir:") + numarRanduri(QStringLiteral("reperenir"));
        r << QStringLiteral("miscare:") + numarRanduri(QStringLiteral("miscare"));
        r << QStringLiteral("gest_nom:") + numarRanduri(QStringLiteral("gest_nom"));
        // The fixed order keeps the text identical when no balance has changed.
        r << QStringLiteral("sold:") + randuri(QStringLiteral("SELECT stoc_ramas_recep FROM reperenir ORDER BY idrepernir"));
        return r.join(QLatin1Char(' '));
    }

    QString azi;
    QString aziSql;
    int g1 = 0;
    int g2 = 0;
    int produsA = 0;
    int produsB = 0;
    int nirA = 0;
    int nirB = 0;
    int serieBT = 0;
    int serieBC = 0;
    int lucrare = 0;
};
