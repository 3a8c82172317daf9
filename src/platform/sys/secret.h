#pragma once

#include <QString>

namespace platform::sys {

// Secrets kept in the company database (the e-mail account's password) are
// stored encrypted with a key that never enters the database: a random
// AES-256 key in a file of the user's own, readable only by that user.
//
// The key file is MERIVALTO_SECRET_DIR/secret.key when that environment
// variable is set, else merivalto/secret.key under the user's configuration
// folder. It is created on first use (folder 0700, file 0600); a key file that
// other users may read or write is refused.
QString secretKeyFile();

// Encrypts a text with the user's key: "v1:" followed by the base64 of nonce,
// ciphertext and tag (AES-256-GCM). An empty text stays empty. Returns false
// with the reason when the key cannot be read or created.
bool encryptSecret(const QString &plain, QString *stored, QString *error = nullptr);

// The reverse of encryptSecret. An empty text gives an empty text. Returns
// false with the reason when the text is not an encrypted secret, was made
// with another key or was changed.
bool decryptSecret(const QString &stored, QString *plain, QString *error = nullptr);

} // namespace platform::sys
