#pragma once

#include <QColor>
#include <QString>

#include <functional>

class TavizExp2FM;
class TrapAvizLivrareFM;

// What the register's print options (or the entry window's after a save)
// decide for one printed note.
struct OptiuniTiparireAviz
{
    bool inclusivTva = false;     // prices and total with VAT (also the note's own flag)
    bool faraStampila = false;
    bool afiseazaPret = false;    // prices even on a note saved without them
    bool afiseazaTotal = false;   // the total even on a note saved without it
    bool ultimulPretFurnizor = false;
    QString duplicat;             // the duplicate mark; empty: none
    QColor culoare = Qt::black;   // frame colour; black leaves the design's
    bool numaraCopiile = false;   // a paper print raises the note's print counter
    bool doiCoduri = false;       // the two-codes layout (option 99)
    QString limba;                // the dictionary's language of the fixed captions; empty or "romana": as designed
};

// The fixed captions of the form in a language of the dictionary: each the
// dictionary's text, empty where it has none.
void traduceEticheteAviz(TrapAvizLivrareFM &formular, const QString &limba);

// Fills the standard delivery-note form for a saved note from its stored
// rows and hands it to `arata` (the preview, the printer, a test); the form
// is released afterwards.
void tiparesteAvizEmis(int idDoc, const OptiuniTiparireAviz &optiuni,
                         const std::function<void(TrapAvizLivrareFM &)> &arata);

// The issuer block of the form: name, register, address, county, fiscal
// code, share capital ("-" when none), the first bank account in its labels
// and the next two with `alteDate` in the issuer memo.
void completeazaEmitentAviz(TrapAvizLivrareFM &formular, const QString &alteDate);

// The preview of the filled form (the operator prints from it), or the
// printer straight away while a whole list is printed in series.
void previzualizeazaAviz(TrapAvizLivrareFM &formular);
void imprimaAviz(TrapAvizLivrareFM &formular);

// The window's note not saved yet, from the preview table reperetemp: the
// preview carries the specimen mark and the next number of the series (the
// two-codes layout with option 99). With `tiparireBlanco` the blank note
// just saved: the table refilled here, dots in place of date, buyer and
// delegate, no lines. The form goes to `arata`, then is released.
void tiparesteAvizNesalvat(TavizExp2FM &fereastra, bool tiparireBlanco,
                           const std::function<void(TrapAvizLivrareFM &)> &arata);
