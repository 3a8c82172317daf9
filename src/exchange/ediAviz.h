#pragma once

// The EDI despatch advice of an issued delivery note: the message template
// filled with the note, its parties and its lines, saved in the despatch
// advice folder and logged.

#include <QString>

#include <stdexcept>

namespace edi {

// The note as the register's current row gives it.
struct AvizEdi
{
    int idDoc = 0;
    QString denFirma; // the partner name as the register shows it
    // The chain variant: packages and their type, units from the chain's map.
    bool leroy = false;
    QString numarColete;
    QString tipAmbalaj;
};

// The template read from "EDI_advice.xml" in the working directory; the
// program's own when that file is missing.
QString sablonAvizEdi();
// The template the program ships.
extern const char *const kSablonAvizEdi;

// A template or a file that cannot be used.
class EroareFisierEdi : public std::runtime_error
{
public:
    explicit EroareFisierEdi(const QString &mesaj)
        : std::runtime_error(mesaj.toStdString())
    {
    }
};

// Writes the message and its log row; the path of the written file.
// Raises EroareFisierEdi when the template cannot be read or the file written.
QString scrieAvizEdi(const AvizEdi &aviz);

// The quantity as the message writes it: shortest form, no grouping, a comma.
QString textCantitate(double cantitate);

} // namespace edi
