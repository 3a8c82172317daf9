/*
 * Sets the font weight of check boxes and radio buttons at any depth under the window; other
 * buttons are skipped and a null window is ignored.
 */
#include "stock/evidentiereOptiuni.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QWidget>

void evidentiazaOptiuniBifate(QWidget *fereastra)
{
    if (!fereastra)
        return;
    const QList<QAbstractButton *> butoane = fereastra->findChildren<QAbstractButton *>();
    for (QAbstractButton *buton : butoane) {
        if (!qobject_cast<QCheckBox *>(buton) && !qobject_cast<QRadioButton *>(buton))
            continue;
        QFont font = buton->font();
        font.setBold(buton->isChecked());
        buton->setFont(font);
    }
}
