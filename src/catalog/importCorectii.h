#pragma once

#include <QString>

class QCheckBox;
class QColor;
class QPushButton;
class QWidget;

// The checks and corrections panels of the import windows (the catalogue
// import and the document imports): a light per check, a panel that maps the
// file's unknown values to existing ones, and the panels of duplicate codes
// and names.
namespace importcorectii {

// A hidden panel: `titlu1` over the list of the file's values `w1`, then,
// when `w2` is given, `titlu2` over the list of existing values, then the
// button (when given) across both. With `colorat` the first caption is red
// and the second green.
QWidget *panouCorelare(QWidget *parinte, const QString &titlu1, QWidget *w1, const QString &titlu2, QWidget *w2,
                       QPushButton *buton, bool colorat);

// A hidden panel of duplicates: `titlu` over the `lista`, and under it the
// hint that a right click on the grid's rows deletes or changes them. Its
// grid has room for more widgets from row 2.
QWidget *panouDublate(QWidget *parinte, const QString &titlu, QWidget *lista, bool colorat);

// The light of one check: ticked on a green ground when it passed
// (`stare` > 0), unticked on red when it failed (< 0), unticked on `neutru`
// when not yet made (0).
void aprindeIndicator(QCheckBox *indicator, int stare, const QColor &neutru);

} // namespace importcorectii
