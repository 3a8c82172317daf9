#pragma once

// Composing a goods-received note the way an operator does (the date, the
// supplier, the document, the lines through the entry fields) on the
// goods-received note window, and a fixture with a company ready for it: a
// supplier, a warehouse, the note series of the year and a catalogue product.

#include "support/fixturaNomenclator.h"

#include <QString>

class TprelNirFM;

namespace nirtest {

// One line as the operator types it; an empty markup is computed from the
// prices.
struct Linie {
    QString cod;
    QString denumire;
    QString cantFurniz;
    QString cantRecep;
    QString pretFurniz;
    QString pretRecep;
    bool cuTva = false;
    QString tvaFurniz = QStringLiteral("19");
    QString tvaRecep = QStringLiteral("19");
    QString adaos;
    QString lot;
    QString um = QStringLiteral("BUC");
    bool salveaza = true; // "Salveaza produs in gestiunea curenta", where the window shows it
};

// Shows the window and fills the date, the supplier (found by fiscal code)
// and its document ("F100") of that date with the values given.
void pregatesteNir(TprelNirFM *f, const QString &data, int idGestiune, const QString &cifFurnizor,
                   const QString &valoare, const QString &tva, const QString &nrDocument = QStringLiteral("F100"));
// Types the line into the entry fields (a code is looked up on leaving its
// box, a name on leaving its own) and adds it.
void adaugaLinie(TprelNirFM *f, const Linie &l);

} // namespace nirtest

class NirTest : public NomenclatorTest {
protected:
    void SetUp() override;

    void pregatesteNir(const QString &valoare, const QString &tva)
    {
        nirtest::pregatesteNir(f, azi, idGestiune, QStringLiteral("RO222"), valoare, tva);
    }
    void adaugaLinie(const nirtest::Linie &l) { nirtest::adaugaLinie(f, l); }
    QString rand(const QString &sql) { return company.row(sql); }
    QString randuri(const QString &sql) { return company.rows(sql); }
    QString nrajunsSerie()
    {
        return company.scalar(QStringLiteral("SELECT nrajuns FROM seriedoc WHERE idseriedoc = %1").arg(idSerieNir));
    }

    TprelNirFM *f = nullptr;
    QString azi;
    QString aziSql;
    int idFurnizor = 0;
    int idGestiune = 0;
    int idSerieNir = 0;
    int idProdusA = 0;
};

#ifndef EXPECT_TEXT
#define EXPECT_TEXT(a, b) EXPECT_EQ(QString(a).toStdString(), QString(b).toStdString())
#endif
