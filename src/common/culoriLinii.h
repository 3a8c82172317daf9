#pragma once

#include "common/culoareLinieDocument.h"

#include <QStyledItemDelegate>

#include <functional>

// Paints each line of a document's line list in the colours of its kind,
// asked of the window whenever the line is drawn: free text green on the
// hint background, exempt lines red on light pink, products on white.
class DelegatCuloriLinii : public QStyledItemDelegate
{
public:
    DelegatCuloriLinii(QObject *parinte, std::function<CuloareLinieDocument(int rand)> culoare);

protected:
    void initStyleOption(QStyleOptionViewItem *optiune, const QModelIndex &index) const override;

private:
    std::function<CuloareLinieDocument(int)> m_culoare;
};
