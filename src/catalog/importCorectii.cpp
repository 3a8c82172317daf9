/*
 * Builds the correction panels of the import windows and colours their check lights. panouDublate
 * reuses panouCorelare with no second list and no button, and puts its hint in the grid row this
 * leaves free.
 */
#include "catalog/importCorectii.h"

#include <QCheckBox>
#include <QColor>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace importcorectii {

QWidget *panouCorelare(QWidget *parinte, const QString &titlu1, QWidget *w1, const QString &titlu2, QWidget *w2,
                       QPushButton *buton, bool colorat)
{
    auto *p = new QGroupBox(parinte);
    auto *g = new QGridLayout(p);
    auto *e1 = new QLabel(titlu1, p);
    if (colorat)
        e1->setStyleSheet(QStringLiteral("color: red;"));
    // Adding a widget to the layout also makes it a child of the panel, so the lists and the
    // button are hidden and shown together with it.
    g->addWidget(e1, 0, 0);
    g->addWidget(w1, 0, 1);
    if (w2) {
        auto *e2 = new QLabel(titlu2, p);
        if (colorat)
            e2->setStyleSheet(QStringLiteral("color: green;"));
        g->addWidget(e2, 1, 0);
        g->addWidget(w2, 1, 1);
    }
    if (buton)
        g->addWidget(buton, 2, 0, 1, 2);
    p->hide();
    return p;
}

QWidget *panouDublate(QWidget *parinte, const QString &titlu, QWidget *lista, bool colorat)
{
    QWidget *p = panouCorelare(parinte, titlu, lista, QString(), nullptr, nullptr, colorat);
    // The cast holds as long as panouCorelare gives its panel a QGridLayout.
    static_cast<QGridLayout *>(p->layout())
        ->addWidget(new QLabel(QStringLiteral("Click dreapta pe inregistrarile corespunzatoare pentru a le sterge sau "
                                              "modifica"),
                               p),
                    1, 0, 1, 2);
    return p;
}

void aprindeIndicator(QCheckBox *indicator, int stare, const QColor &neutru)
{
    indicator->setChecked(stare > 0);
    QPalette p = indicator->palette();
    // Window is the background role, so the indicator needs autoFillBackground for the colour to
    // show.
    p.setColor(QPalette::Window, stare > 0 ? QColor(Qt::green) : stare < 0 ? QColor(Qt::red) : neutru);
    indicator->setPalette(p);
}

} // namespace importcorectii
