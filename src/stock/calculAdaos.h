#pragma once

#include <QString>

// The markup of a reception line: how the boxes show it and the check that
// the typed markup agrees with the two prices. Shared by the note window and
// the correction window of saved notes.
namespace calculadaos {

// 2 decimals of at most 5 significant digits (1234.56 % is shown as 1.234,60).
QString textAdaos(double adaos);

struct Linie
{
    QString pretFurnizor; // without VAT
    QString pretReceptie;
    QString cotaFurnizor; // as typed: "19" and "19,00" are different rates
    QString cotaReceptie;
    QString adaos;
    bool cuTva = false; // the reception price was typed with VAT
};

enum class Verificare {
    Corect,
    FaraCotaReceptie, // a price with VAT and no reception rate: nothing to check against
    Diferit,
};

// `calculat` receives the markup the prices give, as textAdaos writes it.
// A text that is no number throws std::invalid_argument.
Verificare verifica(const Linie &l, QString *calculat = nullptr);

} // namespace calculadaos
