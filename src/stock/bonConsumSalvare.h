#pragma once

#include "stock/bonuriSalvare.h"

#include <QVariant>
#include <QVector>

class TbonConsumFM;

// Saving a consumption note. The window is read once into DateBonConsum (GUI
// thread); SalvareBonConsum writes it inside the caller's transaction: the
// products and the entry lines the exits may be charged to are locked first
// (each by id), every line writes its exit row and its exit movement, charged
// to the warehouse's entry lines, then the link to the goods-received note,
// and the series number is taken last.

struct LinieBonConsum : StocLinieBon
{
    int pozitie = 0;              // counted from 1
    int idReper = 0;
    QString cod;                  // trimmed
    QString denumire;             // as stored (with the code when asked)
    QString um;
    double cantitate = 0;         // negative for a return
    QVariant pret;                // as entered; NULL without values
    int faraTva = 0;
    QVariant cotaTva;             // NULL without values
    int idLucrare = 0;
    QVariant idGestiune;          // NULL when empty
    QVariant idReperAvizStorno;   // NULL on an ordinary line
};

struct DateBonConsum
{
    AntetBonIntern antet;
    bool legaSerieDeGestiune = true;  // option 118 off
    bool validareStoc = false;        // option 2
    bool alocaIesiri = false;         // option 2 or 106
    int idDocImportat = 0;
    QVector<LinieBonConsum> linii;
};

class SalvareBonConsum
{
public:
    SalvareBonConsum(platform::Database &db, const DateBonConsum &date);

    NumarBonIntern scrie();
    static NumarBonIntern salveaza(platform::Database &db, const DateBonConsum &date);

private:
    void blocheaza();
    void salveazaPozitieBonConsum(int idDoc, const LinieBonConsum &l);
    void salveazaMiscareIesire(int idDoc, const LinieBonConsum &l, int idReperAviz);

    platform::Database &m_db;
    const DateBonConsum &m_date;
};

// Reads the window into the data of one save (GUI thread). A line text that
// cannot be converted raises EroareSalvareBon with the line's position.
DateBonConsum colecteazaDateBonConsum(TbonConsumFM &fereastra);
