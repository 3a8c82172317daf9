#pragma once

#include <QString>

// Printing a receipt on the form of the receipt model: every copy filled
// with the issuer, the payer, the amount in figures and in words, what it
// pays, the currency, logo and stamp; then the preview (or, for the
// register's series printing, the default printer). The receipt windows and
// the register read themselves into DateTiparireChitanta.
struct DateTiparireChitanta
{
    int mod = 2;                 // 1 specimen of an unsaved receipt, 2 a saved one
    int idDoc = 0;               // the receipt's doc row; its printings are counted
    QString serie;               // series text for the logo and stamp files
    QString numarText;           // "Seria X nr. 12"
    QString data;
    QString platitor;            // name and, by option 48, register number and fiscal code
    QString adresa;
    QString suma;                // amount in figures as printed
    QString sumaPentruLitere;    // amount text read for the words
    QString reprezentand;
    QString moneda;
    QString echivalent;
    QString alteDate;
    QString titluSufix;          // " *** ANULATA *** " on a cancelled receipt
    int idAngajat = 0;
    bool blanco = false;
    bool faraStampila = false;
    bool faraDateSuplimentare = false;
    bool directLaImprimanta = false;
};

// Fills the form and shows it; nothing is printed when the computer has no
// usable default printer (the user is told so).
void tiparesteChitanta(const DateTiparireChitanta &date);
// The issuer block (name, register, address, county, fiscal code, share
// capital, default bank account) on every copy of the current receipt form.
void completeazaDateEmitentChitanta();
