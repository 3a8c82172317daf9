// Reading the central bank's reference-rate files: every example file, daily
// and yearly, read into its days, currencies and values per unit.
#include "admin/cursBnr.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// The source folder is compiled in as a macro, so the tests find their data whatever the working
// directory is.
QString dosarExemple()
{
    return QStringLiteral(MERIVALTO_SOURCE_DIR "/tests/admin/data/bnr");
}

QByteArray citeste(const QString &cale)
{
    QFile f(cale);
    // EXPECT is used because ASSERT needs a function that returns void. If the file cannot be
    // opened, the failure is recorded and an empty array is returned.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << cale.toStdString();
    return f.readAll();
}

TEST(CursBnr, EveryExampleFileIsReadIntoItsDaysAndCurrenciesWithValuesPerUnit)
{
    // zile is the number of distinct days and cursuri the number of rates over all days. For the
    // 2022 file, 251 days with 32 currencies each make 8032 rates; for 2023, 248 days with 31 make
    // 7688.
    struct Caz
    {
        const char *fisier;
        int zile;
        int cursuri;
        const char *prima;
        const char *ultima;
        // Rates of the newest day: EUR as published; HUF, JPY, KRW per unit.
        const char *eur;
        const char *huf;
        const char *jpy;
        const char *krw;
    } cazuri[] = {
        {"nbrfxrates-2022-06-17.xml", 1, 32, "2022-06-17", "2022-06-17", "4.9472", "0.012409", "0.034927", "0.003641"},
        {"oca/nbrfxrates.xml", 1, 31, "2024-01-23", "2024-01-23", "4.9767", "0.012936", "0.030949", "0.00342"},
        {"oca/nbrfxrates2022.xml", 251, 8032, "2022-01-03", "2022-12-30", "4.9474", "0.012354", "0.035153", "0.003683"},
        {"oca/nbrfxrates2023.xml", 248, 7688, "2023-01-03", "2023-12-29", "4.9746", "0.012995", "0.031735", "0.00346"},
        {"oca/nbrfxrates2024.xml", 15, 465, "2024-01-03", "2024-01-23", "4.9767", "0.012936", "0.030949", "0.00342"},
    };
    // The files quote these three currencies for 100 units and the others for one.
    const QSet<QString> cuMultiplicator{"HUF", "JPY", "KRW"};
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.fisier);
        const bnr::Cursuri r = bnr::citesteCursuri(citeste(dosarExemple() + QLatin1Char('/') + c.fisier));
        ASSERT_TRUE(r.ok) << r.eroare.toStdString();
        EXPECT_EQ(r.cursuri.size(), c.cursuri);
        QSet<QDate> zile;
        for (const bnr::Curs &curs : r.cursuri) {
            zile.insert(curs.data);
            const int asteptat = cuMultiplicator.contains(curs.moneda) ? 100 : 1;
            EXPECT_EQ(curs.multiplicator, asteptat) << curs.moneda.toStdString();
            // The value per unit times the multiplier must give back the published figure: HUF at
            // 0.012409 per unit stands for 1.2409 per 100. The small tolerance allows for rounding
            // in double arithmetic.
            EXPECT_NEAR(curs.valoare.toDouble() * curs.multiplicator, curs.valoarePublicata.toDouble(), 1e-12);
        }
        EXPECT_EQ(zile.size(), c.zile);
        // The rates come oldest day first, so the ends of the list give the first and last day of
        // the file.
        EXPECT_EQ(r.cursuri.first().data, QDate::fromString(c.prima, Qt::ISODate));
        EXPECT_EQ(r.cursuri.last().data, QDate::fromString(c.ultima, Qt::ISODate));
        const struct
        {
            const char *moneda;
            const char *valoare;
        } ultime[] = {{"EUR", c.eur}, {"HUF", c.huf}, {"JPY", c.jpy}, {"KRW", c.krw}};
        for (const auto &u : ultime) {
            const bnr::Curs *curs = bnr::ultimulCurs(r.cursuri, u.moneda);
            ASSERT_NE(curs, nullptr) << u.moneda;
            EXPECT_EQ(curs->data, QDate::fromString(c.ultima, Qt::ISODate)) << u.moneda;
            // The values are compared as text, so trailing zeros count: 0.00342 must not come back
            // as 0.003420.
            EXPECT_EQ(curs->valoare, u.valoare) << u.moneda;
        }
        // RON is the currency the rates are expressed in and has no entry of its own. A currency
        // that is not found gives a null pointer, so callers have to test the result.
        EXPECT_EQ(bnr::ultimulCurs(r.cursuri, "RON"), nullptr);
    }
}

TEST(CursBnr, WhatIsNotTheFeedIsRefusedWithTheReason)
{
    // The inputs fail in different ways: no content, another kind of document, a day without
    // rates, a decimal comma, a date with the day first, and a document that ends too early.
    struct Caz
    {
        const char *nume;
        const char *continut;
    } cazuri[] = {
        {"empty", ""},
        {"html page", "<html><body><table><tr><td>EUR</td></tr></table></body></html>"},
        {"no rates", "<DataSet xmlns=\"http://www.bnr.ro/xsd\"><Body><Cube date=\"2024-01-02\"></Cube></Body></DataSet>"},
        {"bad value",
         "<DataSet xmlns=\"http://www.bnr.ro/xsd\"><Body><Cube date=\"2024-01-02\"><Rate currency=\"EUR\">4,97</Rate>"
         "</Cube></Body></DataSet>"},
        {"bad date",
         "<DataSet xmlns=\"http://www.bnr.ro/xsd\"><Body><Cube date=\"02.01.2024\"><Rate currency=\"EUR\">4.97</Rate>"
         "</Cube></Body></DataSet>"},
        {"cut short",
         "<DataSet xmlns=\"http://www.bnr.ro/xsd\"><Body><Cube date=\"2024-01-02\"><Rate currency=\"EUR\">4.97</Rate>"},
    };
    for (const Caz &c : cazuri) {
        const bnr::Cursuri r = bnr::citesteCursuri(QByteArray(c.continut));
        EXPECT_FALSE(r.ok) << c.nume;
        EXPECT_FALSE(r.eroare.isEmpty()) << c.nume;
        // In the "cut short" case a complete EUR rate comes before the break. It must be thrown
        // away too, so a refused file gives no partial list.
        EXPECT_TRUE(r.cursuri.isEmpty()) << c.nume;
    }
}

TEST(CursBnr, AFileAddressIsFetchedAndAMissingOneFails)
{
    const bnr::Cursuri r = bnr::preiaCursuri(QStringLiteral("file://") + dosarExemple()
                                             + QStringLiteral("/oca/nbrfxrates.xml"));
    ASSERT_TRUE(r.ok) << r.eroare.toStdString();
    // The same file has 31 rates in the table of examples above.
    EXPECT_EQ(r.cursuri.size(), 31);

    const bnr::Cursuri lipsa = bnr::preiaCursuri(QStringLiteral("file://") + dosarExemple()
                                                 + QStringLiteral("/nu-exista.xml"));
    EXPECT_FALSE(lipsa.ok);
    EXPECT_FALSE(lipsa.eroare.isEmpty());
    // An empty address, as when none is set, is a failure like the missing file.
    EXPECT_FALSE(bnr::preiaCursuri(QString()).ok);
}

TEST(CursBnr, HtmlRateTableGivesTheValueFiveLinesBelowTheCode)
{
    // The code for USD is at index 0 and its value at index 5; EUR is at 6 and its value at 11.
    // The first code is in lower case and is still found by "USD".
    const QStringList linii{
        "<TR><TH>1</TH><TD>usd</TD>",
        "<TD>x</TD>", "<TD>x</TD>", "<TD>x</TD>", "<TD>x</TD>",
        "<TD class=\"bold\">4,5780</TD>",
        "<TR><TH>2</TH><TD>EUR</TD>",
        "<TD>x</TD>", "<TD>x</TD>", "<TD>x</TD>", "<TD>x</TD>",
        "<TD class=\"bold\">4,9767</TD>",
    };
    // The figure comes back as printed, with its decimal comma and without the tags around it. A
    // code that is not in the table gives an empty text.
    EXPECT_EQ(bnr::cautaCursInTabelHtml(linii, "USD"), "4,5780");
    EXPECT_EQ(bnr::cautaCursInTabelHtml(linii, "EUR"), "4,9767");
    EXPECT_EQ(bnr::cautaCursInTabelHtml(linii, "GBP"), "");
}

} // namespace
