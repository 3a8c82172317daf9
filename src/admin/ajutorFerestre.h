#pragma once

// Small helpers the windows of the company setup and of the partners share:
// mouse and focus events of a box turned into handlers, grid rows painted
// by their data, labelled boxes, and questions with a chosen icon.

#include "platform/ui/dialogs.h"

#include <QStyledItemDelegate>
#include <QString>

#include <functional>

class QBoxLayout;
class QGridLayout;
class QLabel;
class QWidget;

namespace interfata {

// A click (mouse press) on the widget runs the handler.
void laClick(QWidget *widget, std::function<void()> handler);
// A double click on the widget runs the handler.
void laDubluClick(QWidget *widget, std::function<void()> handler);
// The widget receives the focus.
void laIntrare(QWidget *widget, std::function<void()> handler);
// A key released in the widget.
void laTastaEliberata(QWidget *widget, std::function<void()> handler);

// Paints the cells of a grid from the data of their row: the handler gets the
// row number of the grid's dataset and changes the font and the text colour.
class StilRanduri : public QStyledItemDelegate
{
public:
    using Stil = std::function<void(int rand, QFont &font, QColor &culoareText)>;
    StilRanduri(Stil stil, QObject *parent);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    Stil m_stil;
};

// A label and a box on one row of a grid layout.
QLabel *adaugaRand(QGridLayout *grila, int rand, const QString &eticheta, QWidget *caseta, int coloana = 0);

// A question with Yes and No, No being the default answer.
bool intreabaDaNu(const QString &text, const QString &titlu, platform::ui::Icon icon = platform::ui::Icon::Warning);
// A message with OK.
void mesaj(const QString &text, const QString &titlu, platform::ui::Icon icon = platform::ui::Icon::Warning);

} // namespace interfata
