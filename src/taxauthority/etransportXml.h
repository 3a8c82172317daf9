#pragma once

#include <QString>

namespace platform {
class Database;
}

namespace etransport {

// Namespace of the tax authority's e-transport declaration (schema v2).
inline constexpr const char *kNamespace = "mfp:anaf:dgti:eTransport:declaratie:v2";

// The XML text of the stored declaration `id` (rot_anaf_etransport and its
// goods, documents and earlier notifications), declared by `codDeclarant`.
QString compuneXml(platform::Database &bd, int id, const QString &codDeclarant);

// A quantity, weight or value as the file writes it: two decimals, "." as
// decimal separator, no thousands separator.
QString numarXml(double valoare);

// A purpose code kept with the operation type in front of it (300101 under
// operation 30) as the file's purpose code (101); a code without the prefix
// stays as it is.
QString codScopXml(const QString &codScop, const QString &codTipOperatiune);

} // namespace etransport
