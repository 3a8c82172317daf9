#pragma once

// The folders of the message files and the log of every file written.

#include <QString>

namespace edi {

// The folder settings of `edisetari`.
enum SetareFolder {
    FolderFacturi = 1,
    FolderComenzi = 2,
    FolderAvize = 3,
    FolderEFactura = 4,
    FolderETransport = 5,
};

// The folder of a setting; empty when its row is missing.
QString citesteFolder(int idSetare);

// A file path in the folder of a setting: the folder, a separator and the name.
QString caleFisier(int idSetare, const QString &numeFisier);

// One row of `logedixml` for a file just written, outside any transaction,
// with this workstation's address and name and the logged-in user. A failure
// is told as "Eroare salvare in log!" and the caller goes on.
void scrieLog(int idDocument, const QString &tipDoc, const QString &numeFisier, const QString &fisier);

} // namespace edi
