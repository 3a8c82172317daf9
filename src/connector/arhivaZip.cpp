/*
 * Unpacks a zip archive held in memory: finds the end record, walks the central directory and
 * copies or inflates each entry. After a false result the list may still hold the entries read
 * before the failure, so it must not be used then.
 */
#include "connector/arhivaZip.h"

#include <zlib.h>

namespace vireltum {

namespace {

// Little-endian, as zip stores its numbers; the caller must have checked that the bytes lie within
// d.
quint32 u16(const QByteArray &d, qsizetype p)
{
    return quint32(quint8(d[p])) | quint32(quint8(d[p + 1])) << 8;
}

quint32 u32(const QByteArray &d, qsizetype p)
{
    return u16(d, p) | u16(d, p + 2) << 16;
}

bool dezarhiveaza(const QByteArray &comprimat, qsizetype marime, QByteArray *rezultat)
{
    rezultat->resize(marime);
    z_stream s{};
    // Negative window bits mean raw deflate: zip entries carry no zlib header or checksum of their
    // own.
    if (inflateInit2(&s, -MAX_WBITS) != Z_OK)
        return false;
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(comprimat.constData()));
    s.avail_in = static_cast<uInt>(comprimat.size());
    s.next_out = reinterpret_cast<Bytef *>(rezultat->data());
    s.avail_out = static_cast<uInt>(marime);
    const int cod = inflate(&s, Z_FINISH);
    inflateEnd(&s);
    // The stream must reach its end and fill exactly the size announced in the directory.
    return cod == Z_STREAM_END && s.total_out == static_cast<uLong>(marime);
}

} // namespace

bool citesteArhivaZip(const QByteArray &d, QList<FisierArhiva> *fisiere)
{
    fisiere->clear();
    // The end-of-directory record: the last signature within 64 KiB of comment.
    qsizetype sfarsit = -1;
    // The record takes 22 bytes before its comment, so an empty archive of 22 bytes is found at p
    // = 0.
    for (qsizetype p = d.size() - 22; p >= 0 && p >= d.size() - 22 - 65535; --p) {
        if (u32(d, p) == 0x06054b50) {
            sfarsit = p;
            break;
        }
    }
    if (sfarsit < 0)
        return false;
    const quint32 intrari = u16(d, sfarsit + 10);
    qsizetype p = u32(d, sfarsit + 16);
    for (quint32 i = 0; i < intrari; ++i) {
        if (p + 46 > d.size() || u32(d, p) != 0x02014b50)
            return false;
        const quint32 metoda = u16(d, p + 10);
        const qsizetype comprimat = u32(d, p + 20);
        const qsizetype marime = u32(d, p + 24);
        const qsizetype lungNume = u16(d, p + 28);
        const qsizetype lungExtra = u16(d, p + 30);
        const qsizetype lungComentariu = u16(d, p + 32);
        const qsizetype local = u32(d, p + 42);
        const QString nume = QString::fromUtf8(d.mid(p + 46, lungNume));
        p += 46 + lungNume + lungExtra + lungComentariu;
        if (local + 30 > d.size() || u32(d, local) != 0x04034b50)
            return false;
        // The local header has its own name and extra lengths, which can differ from those in the
        // central directory.
        const qsizetype date = local + 30 + u16(d, local + 26) + u16(d, local + 28);
        if (date + comprimat > d.size())
            return false;
        FisierArhiva f{nume, {}};
        if (metoda == 0 && comprimat == marime)
            f.continut = d.mid(date, marime);
        else if (metoda != 8 || !dezarhiveaza(d.mid(date, comprimat), marime, &f.continut))
            return false;
        fisiere->append(f);
    }
    return true;
}

} // namespace vireltum
