#pragma once

#include "support/testdb.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>

// A company database with a logged-in session for the catalogue windows:
// VAT rates 19 and 9, units BUC and KG, and helpers that write products,
// warehouses and stock the way the program stores them.
class NomenclatorTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    int gestiune(const QString &cod, const QString &den = QString());
    // A product (name row, product row) in a warehouse at a price; faratva 1:
    // the price is without VAT. idGestiune 0: in no warehouse.
    int produs(const QString &cod, const QString &den, int idGestiune, const QString &pret = QStringLiteral("10"),
               const QVariant &faratva = 0, const QVariantMap &altele = {});
    void inGestiune(int idReper, int idGestiune, const QString &pret = QStringLiteral("10"),
                    const QVariant &faratva = 0);
    // A stock movement of the product in the warehouse, on a document (0: none).
    void miscare(int idReper, int idGestiune, const QString &cantitate, int idDoc = 0);
    // A goods-received line of the product in the warehouse, on note NIR1 of
    // 2020-01-01, with its entry movement; `altele`: more columns of the line.
    // Returns the line's id.
    int receptie(int idReper, int idGestiune, const QString &cantitate, const QVariantMap &altele = {});
    int document(const QString &tipdoc, const QString &stare = QStringLiteral("2"), const QString &nrdoc = QString(),
                 const QString &data = QStringLiteral("2024-02-01"));
    QString numarRanduri(const QString &tabela);
    // "table:count" of every table of `tabele` that holds rows, then
    // "iesiri:count" of the stock exits: what a document's save wrote.
    QStringList randuriScrise(std::initializer_list<const char *> tabele);

    testsupport::CompanyDatabase company;
    int idTva19 = 0;
    int idTva9 = 0;
};

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
