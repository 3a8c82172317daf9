#pragma once

#include <QString>

// The customer display on a serial port. Each call opens the port, writes and
// closes it; nothing is written while option 140 is off.
namespace afisajClient {

// Two texts: both on one line when they fit with a space between, else the
// first cut to the display or to its first line and the second to the next.
// False when option 140 is off or the port could not be opened (the warning
// only when `avertizeaza`).
bool scrieAfisajClient(const QString &text1, const QString &text2, const QString &port, int numarLinii,
                       int caracterePeLinie, bool avertizeaza);
// A longer text, then the parts before each separator cut to the line width;
// 1 written, 0 otherwise.
int scrieTextAfisajClient(const QString &separator, const QString &text, const QString &port, int numarLinii,
                          int caracterePeLinie, bool avertizeaza);
// Carriage return and form feed; 1 while option 140 is on, whether or not the port opened.
int golesteAfisajClient(const QString &port);

// The device of a port name: "COMn" is /dev/ttyS(n-1); when a folder is set
// (tests), the port's own name in that folder.
QString dispozitiv(const QString &port);
extern QString dosarPorturi;

} // namespace afisajClient
