#pragma once

#include <QString>

#include <functional>

class TadaugaSerieDocumentFM;

// The administrator's decision on the document series: the issuer block, the
// decision's text and one line per series listed in the series window, written
// as a new rich-text document that the desktop's word processor opens for the
// user to complete, print and save. Nothing is stored in the database.
namespace decizieSerii {

// The decision as plain text, paragraphs separated by "\n", for the series
// the window lists now (read from its first row to its last).
QString compuneText(TadaugaSerieDocumentFM &fereastra);
// Writes the decision into a new file of the export folder and opens it;
// when it cannot, tells the user that no word processor is available.
void genereaza(TadaugaSerieDocumentFM &fereastra);

// Opens a written document with the desktop's word processor; false when
// none started. Tests replace it.
std::function<bool(const QString &fisier)> &deschideDocument();
// The last document written, for the tests.
QString ultimulFisier();

} // namespace decizieSerii
