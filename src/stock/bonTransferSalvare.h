#pragma once

#include "stock/bonuriSalvare.h"

#include <QVariant>
#include <QVector>

class TbonTransferFM;

// Saving a transfer note. The window is read once into DateBonTransfer (GUI
// thread); SalvareBonTransfer writes it inside the caller's transaction,
// touching neither the window nor the session: products first, then the
// entry lines the exits may be charged to are locked (each by id), every line
// writes the destination price, its entry row, its exit row and both
// movements, and the series number is taken last.

struct LinieBonTransfer : StocLinieBon
{
    int pozitie = 0;             // counted from 1
    int idReper = 0;
    QString cod;
    QString denumire;            // as stored (with the code when asked)
    QString um;
    double cantitate = 0;
    bool farePretIesire = false; // no exit price entered
    double pretFaraTvaIesire = 0;
    double pretCuTvaIesire = 0;
    QString textPretIesire;      // the exit price as stored, as typed in the line
    QString monedaIesire;
    int faraTvaIesire = 0;       // 1: the exit price was entered without VAT
    double pretFaraTvaIntrare = 0;
    double pretCuTvaIntrare = 0;
    QString textPretIntrare;
    int faraTvaIntrare = 0;
    double cotaTva = 0;
    bool actualizeazaPret = false;
};

struct DateBonTransfer
{
    AntetBonIntern antet;
    int idGestiuneIesire = 0;
    int idGestiuneIntrare = 0;
    bool legaSerieDeGestiune = true;  // option 119 off
    bool validareStoc = false;        // option 2
    bool alocaIesiri = false;         // option 2 or 106
    QVector<LinieBonTransfer> linii;
};

class SalvareBonTransfer
{
public:
    SalvareBonTransfer(platform::Database &db, const DateBonTransfer &date);

    // The rows of one note in the caller's open transaction; every failure
    // is raised as EroareSalvareBon.
    NumarBonIntern scrie();
    // The same in a transaction of its own, run again on a conflict.
    static NumarBonIntern salveaza(platform::Database &db, const DateBonTransfer &date);

private:
    void blocheaza();
    void salveazaPretGestiuneDestinatie(const LinieBonTransfer &l);
    int salveazaIntrareGestiune(int idDoc, const LinieBonTransfer &l);
    int salveazaIesireGestiune(int idDoc, const LinieBonTransfer &l);
    void salveazaMiscariTransfer(int idDoc, const LinieBonTransfer &l, int idReperAviz, int idRepernir);

    platform::Database &m_db;
    const DateBonTransfer &m_date;
};

// Reads the window into the data of one save (GUI thread). Raises
// std::invalid_argument for a line text that is not a number or a date.
DateBonTransfer colecteazaDateBonTransfer(TbonTransferFM &fereastra);
