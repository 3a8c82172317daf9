#pragma once

#include <QString>

namespace platform::sys {

// Where the local connector keeps its TLS certificate, its key and its
// process file: MERIVALTO_CONECTOR_DIR when set, else merivalto/vireltum under
// the user's data folder. Created (0700) on first use.
QString connectorDirectory();

// The loopback port the connector listens on: 8443, or MERIVALTO_CONECTOR_PORT
// when that names a port (a second installation, the tests).
int connectorPort();

// The connector's certificate (PEM) in connectorDirectory(); the program
// trusts that certificate alone for its calls to the connector.
QString connectorCertificateFile();
QString connectorKeyFile();

} // namespace platform::sys
