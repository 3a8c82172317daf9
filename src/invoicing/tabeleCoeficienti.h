#pragma once

#include <QString>

// The temporary tables of coefficient amounts and partial totals per VAT rate
// that a printed invoice or delivery note fills while it is prepared
// (coeftemp, totaluripartialetvatemp): descrcoef, coeficient, pozfact, v1, v2,
// cotatva. They live on the program's one connection.
namespace tabelecoeficienti {

// "drop table if exists", errors ignored.
void sterge(const QString &tabela);
// False when the table cannot be created.
bool creeaza(const QString &tabela);
// One row; v1 and v2 are number texts in the format in force, the position
// text is read as an integer. False when the row cannot be written.
bool adaugaRand(const QString &tabela, const QString &descriere, const QString &pozitie, const QString &v1,
                const QString &v2, double cotaTva, double coeficient);

} // namespace tabelecoeficienti
