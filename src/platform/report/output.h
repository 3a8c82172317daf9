#pragma once

class QPrinter;
class QString;

namespace platform::report {

struct Document;

// Writes the pages into a PDF file; nothing when there is no page. Throws
// ReportError when the file cannot be written.
void writePdf(const Document &document, const QString &path);

// Prints the pages on the printer (its paper set to the pages' size).
void printDocument(const Document &document, QPrinter &printer);

} // namespace platform::report
