/*
 * Converts text to and from a single-byte code page, edits strings by search and replace, and
 * reads whole text files. Encoding and decoding rest on one table: decoding indexes it directly,
 * while encoding uses a hash built from it on first use. A few letters are added to the encoding
 * side only, so they come back from a round trip in another form. File reading cleans the raw
 * bytes first and then goes through the same decoder.
 */
#include "common/utilityText.h"

#include <QFile>
#include <QHash>

namespace {

// The upper half of the Central European Windows code page.
const char16_t kCp1250[128] = {
    0x20AC, 0x0000, 0x201A, 0x0000, 0x201E, 0x2026, 0x2020, 0x2021, 0x0000, 0x2030, 0x0160, 0x2039, 0x015A,
    0x0164, 0x017D, 0x0179, 0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0000, 0x2122,
    0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

const QHash<char16_t, char> &tabelaInversa()
{
    static const QHash<char16_t, char> t = [] {
        QHash<char16_t, char> h;
        // Zero entries mark byte values without a character and are left out of the hash.
        for (int i = 0; i < 128; ++i)
            if (kCp1250[i])
                h.insert(kCp1250[i], char(0x80 + i));
        // Romanian comma-below letters are printed in their cedilla forms.
        h.insert(0x0218, char(0xAA)); // Ș
        h.insert(0x0219, char(0xBA)); // ș
        h.insert(0x021A, char(0xDE)); // Ț
        h.insert(0x021B, char(0xFE)); // ț
        return h;
    }();
    return t;
}

} // namespace

// --- The registers' 8-bit code page ---

QByteArray utilityText::codificaCp1250(const QString &text)
{
    // Each UTF-16 unit gives exactly one byte, so the result is as long as the text. Whatever the
    // table lacks becomes a question mark, and a character outside the basic plane, being two
    // units, becomes two of them.
    QByteArray b;
    b.reserve(text.size());
    const auto &inv = tabelaInversa();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            b.append(char(u));
        else if (auto it = inv.constFind(u); it != inv.constEnd())
            b.append(it.value());
        else
            b.append('?');
    }
    return b;
}

QString utilityText::decodificaCp1250(const QByteArray &octeti)
{
    QString s;
    s.reserve(octeti.size());
    for (const char c : octeti) {
        // Plain char may be signed; without the cast, bytes from 0x80 up would be negative, pass
        // the ASCII test and never reach the table.
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x80)
            s.append(QChar(u));
        else
            s.append(kCp1250[u - 0x80] ? QChar(kCp1250[u - 0x80]) : QChar(0xFFFD));
    }
    return s;
}

// --- Texts ---

QString utilityText::eliminaCaracter(QString text, const QString &caracter)
{
    // An empty search string is found at every position, even in an empty text, so the loop would
    // never end without this return.
    if (caracter.isEmpty())
        return text;
    for (int p = text.indexOf(caracter); p >= 0; p = text.indexOf(caracter))
        text.remove(p, 1);
    return text;
}

QString utilityText::inlocuiesteCaracter(QString text, const QString &caracter, const QString &inlocuire)
{
    if (caracter.isEmpty())
        return text;
    // The search goes on behind the inserted text, so the replacement may itself contain the
    // character: doubling the quote in "a'b" gives "a''b" and stops.
    for (int p = text.indexOf(caracter); p >= 0; p = text.indexOf(caracter, p + inlocuire.size()))
        text.replace(p, 1, inlocuire);
    return text;
}

QString utilityText::inlocuiesteText(QString text, const QString &cautat, const QString &inlocuire)
{
    if (cautat.isEmpty())
        return text;
    // Both sides are compared in upper case, while the result is cut from the original text, so
    // the parts around a match keep their case.
    const QString sus = cautat.toUpper();
    for (int p = text.toUpper().indexOf(sus); p >= 0; p = text.toUpper().indexOf(sus))
        text = text.left(p) + inlocuire + text.mid(p + cautat.size());
    return text;
}

QString utilityText::citesteFisierText(const QString &cale)
{
    QFile f(cale);
    // Failure is not signalled separately: the caller gets this message as if it were the content
    // of the file.
    if (cale.isEmpty() || !f.open(QIODevice::ReadOnly))
        return QStringLiteral("nu exista fisierul ") + cale;
    QByteArray continut = f.readAll();
    // Only CR LF pairs are folded; a lone carriage return stays in the text.
    continut.replace("\r\n", "\n");
    // A zero byte has no place in a text (nor in a database text column).
    continut.replace('\0', QByteArray());
    // The bytes are always taken as this code page, whatever encoding the file was saved in.
    return decodificaCp1250(continut);
}
