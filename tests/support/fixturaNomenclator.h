#pragma once

#include "support/testdb.h"

#include <QString>
#include <QVariant>
#include <gtest/gtest.h>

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
    int document(const QString &tipdoc, const QString &stare = QStringLiteral("2"), const QString &nrdoc = QString(),
                 const QString &data = QStringLiteral("2024-02-01"));
    QString numarRanduri(const QString &tabela);

    testsupport::CompanyDatabase company;
    int idTva19 = 0;
    int idTva9 = 0;
};

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
