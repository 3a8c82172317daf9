#pragma once

#include <QColor>
#include <QString>

namespace platform::report {
class ReportForm;
}

// The look every printed document shares, applied to a filled report form
// just before its preview: line and frame thickness, black print, the
// document frame colour, no vertical lines, transparent fields. Components
// are told apart by their exact kind (a rounded frame is not a shape, a memo
// not a label). Options are read at every call; database errors reach the
// caller.
class TtiparireStil
{
public:
    using ReportForm = platform::report::ReportForm;

    // Line thickness (options 62, 63, 64), then black print with the
    // expressions (option 6), then no vertical lines (option 51).
    static void aplicaStilRaport(ReportForm *formular);
    // Vertical lines get option 62's width, horizontal lines option 63's
    // height, band frames option 64's width, each only when above 1; the
    // page frame keeps its width.
    static void aplicaGrosimeLiniiRaport(ReportForm *formular);
    // Option 6: page and band frames, shape pens, label and expression fonts black.
    static void aplicaTiparNegruRaportExpresii(ReportForm *formular);
    // Option 6: page and band frames, shape and rounded-frame pens and label
    // fonts black; expressions, memos and system fields keep their colours.
    static void aplicaTiparNegruRaport(ReportForm *formular);
    // The fixed captions and lines named, black while option 6 is on (the
    // per-document black print of the forms' navy captions).
    static void aplicaTiparNegruComponente(ReportForm *formular, const QStringList &nume);
    // Page frame, band frames and the pens of shapes and rounded frames in
    // the colour; an invalid colour (setting 1 at 0 or empty) changes nothing.
    static void coloreazaChenareRaport(ReportForm *formular, const QColor &culoare);
    // The document frame colour of a setting text: a colour number as the
    // settings store it (blue, green, red from the high byte down), "$"
    // followed by such a number in hex, or a colour name with or without
    // "cl" ("clNavy", "red"). 0, an empty text or an unknown name give an
    // invalid colour.
    static QColor culoareDinText(const QString &text);
    // The page's side frames off; labels, expressions and bands transparent
    // with the flag, opaque (their background prints) without it.
    static void seteazaTransparentaRaport(ReportForm *formular, bool transparent);
};
