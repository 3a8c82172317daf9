#pragma once

#include <QString>

#include <functional>

class QDate;
class QLineEdit;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
}

// What the lists of issued receipts and of issued dispositions share: the
// period of the list, the cancelled documents shown in red, the date
// correction, the print switches of a document and printing the whole list.
namespace listaDocumenteEmise {

// Both boxes read-only, a click choosing their date from the calendar.
void leagaPerioada(QLineEdit *dela, QLineEdit *panala);
// Today in both boxes when either is empty.
void perioadaImplicita(QLineEdit *dela, QLineEdit *panala);
// False, after saying which end is missing, when a box is empty.
bool verificaPerioada(QLineEdit *dela, QLineEdit *panala);
// Rows of cancelled documents (stare 'A') in red.
void coloreazaAnulate(platform::ui::DbGrid *grila, platform::Query *lista);
// The document's date and its payment rows' date, in one transaction; a
// failure is thrown as a database error.
void schimbaData(int idDoc, const QDate &data);
// Switches a print flag of the document (1 or none), says so and rereads the
// list on the document. `coloana` is one of the caller's fixed column names.
void comutaAfisare(platform::Query *lista, int idDoc, const QString &coloana);
// After a confirmation, `tipareste` on every row of the list in turn; then
// back to the row the list stood on.
void tiparesteInSerie(platform::Query *lista, const std::function<void()> &tipareste);

} // namespace listaDocumenteEmise
