/*
 * Colours the rows of a document's line list by asking a callback for the kind of each row while
 * its cells are prepared for drawing. The callback must not be empty, and whatever it refers to
 * must outlive the delegate.
 */
#include "common/culoriLinii.h"

#include <QColor>

namespace {

// The colour of the "FARA VALIDARE stoc" box.
const QColor fundalFaraValidareStoc(0xFD, 0xDC, 0xD9);

} // namespace

DelegatCuloriLinii::DelegatCuloriLinii(QObject *parinte, std::function<CuloareLinieDocument(int)> culoare)
    : QStyledItemDelegate(parinte)
    , m_culoare(std::move(culoare))
{
}

void DelegatCuloriLinii::initStyleOption(QStyleOptionViewItem *optiune, const QModelIndex &index) const
{
    // The base class goes first because it fills the option from the model; colours set before it
    // could be overwritten by the model's own.
    QStyledItemDelegate::initStyleOption(optiune, index);
    QColor fundal = optiune->palette.color(QPalette::Base);
    QColor text = optiune->palette.color(QPalette::Text);
    switch (m_culoare(index.row())) {
    case CuloareLinieDocument::ProdusFaraValidareStoc:
        fundal = fundalFaraValidareStoc;
        text = Qt::red;
        break;
    case CuloareLinieDocument::Produs:
        fundal = Qt::white;
        break;
    case CuloareLinieDocument::TextLiber:
        fundal = optiune->palette.color(QPalette::ToolTipBase);
        text = Qt::darkGreen;
        break;
    }
    optiune->backgroundBrush = fundal;
    optiune->palette.setColor(QPalette::Text, text);
}
