#pragma once

#include <QList>
#include <QString>

#include <array>

// One line of a fiscal receipt, as the point-of-sale window or the invoice
// window shows it. Numbers are texts in the user's number format ("."
// thousands, "," decimals), exactly as the list holds them.
struct LinieBonFiscal
{
    QString denumire;          // product name ("Produse / Servicii")
    QString cantitate;         // "Cant."
    QString um;                // "UM"
    QString codProdus;         // "Cod Reper"
    QString idReper;           // "idreper": the product's id, blank for free text
    QString pretNomenclator;   // catalogue price
    QString valoare;           // "Valoare": line value
    QString pozitie;           // "Poz": position
    QString pretCuTva;         // "PretCuTVA": unit price with VAT
    QString pretFaraTva;       // "PretFaraTVA"
    QString faraTva;           // "faratva": "1" when the price was typed without VAT
    QString coeficient;        // "%Coef.": discount (negative) or markup percent, blank
                               // when none
    QString cotaTva;           // "TVA%"
    QString departament;       // "Dep.": register department
    QString numeDepartament;   // the department as the department picker shows it
    QString grupa;             // "Grupa": register group
    QString idReperAvizStorno; // "idreperavizstorno": the exit line this line reverses
};

// One payment of a receipt: the method chosen in the picker (its register
// code and id) and the amount typed. A payment whose method name is blank is
// absent.
struct PlataBonFiscal
{
    QString denumire;    // dencmmodplatabf, as the picker shows it
    int idModPlata = 0;  // idcmmodplatabf
    int codModPlata = 0; // codcmmodplatabf: the register's payment code
    QString suma;        // amount as typed, blank when not used
};

// A whole receipt handed to a cash-register driver.
struct BonFiscal
{
    QList<LinieBonFiscal> linii;
    std::array<PlataBonFiscal, 3> plati;
    QString total;     // receipt total as shown
    QString textPeBon; // free text printed on the receipt; may be blank
    QString codValuta = QStringLiteral("RON");
    // The buyer, for the models that print it: the fiscal code (trimmed by
    // the caller) and, for the Activa new models, the ready buyer line.
    QString codFiscalClient;
    QString linieClient;
    // The invoice window issues a partly paid receipt without asking (Optimus).
    bool plataPartiala = false;
};
