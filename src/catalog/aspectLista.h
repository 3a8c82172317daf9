#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStyledItemDelegate>

#include <functional>

namespace platform::ui {
class DbGrid;
}

// The look of the catalogue's lists: which columns a grid shows and how wide,
// and the colours and fonts of its rows.

struct ColoanaLista
{
    QString camp;
    QString titlu;
    int latime = 70; // 0: not shown
};

// The columns of a grid with their widths; a width of 0 hides the column.
// The widths are laid out again every time the grid's dataset is reopened.
class ColoaneLista : public QObject
{
public:
    explicit ColoaneLista(platform::ui::DbGrid *grid);

    void seteaza(const QList<ColoanaLista> &coloane);
    void seteazaLatime(const QString &camp, int latime);
    int latime(const QString &camp) const { return m_latimi.value(camp.toLower(), 0); }
    // The caption of the shown column at that position; "" when out of range.
    QString titluColoana(int coloana) const;
    // The position of a field's column among those of the dataset; -1 when absent.
    int pozitie(const QString &camp) const;
    void aplica();

private:
    platform::ui::DbGrid *m_grid;
    QHash<QString, int> m_latimi;
};

// Runs `handler` every time the widget takes the focus (the Enter event of a grid).
void laIntrare(QWidget *control, std::function<void()> handler);
// Runs `handler` with the key every time a key is released in the widget (KeyUp).
void laTastaEliberata(QWidget *control, std::function<void(int tasta)> handler);
// Runs `handler` every time a mouse button is released over the widget (MouseUp).
void laMouseEliberat(QWidget *control, std::function<void()> handler);
// Runs `handler` on a double click in the widget.
void laDubluClick(QWidget *control, std::function<void()> handler);

// Draws the cells of a grid the usual way after `stil` has changed the font,
// the text colour or the background of the cell's row.
class StilRanduri : public QStyledItemDelegate
{
public:
    using Stil = std::function<void(int rand, int coloana, QStyleOptionViewItem &optiune)>;
    StilRanduri(Stil stil, QObject *parent);

protected:
    void initStyleOption(QStyleOptionViewItem *optiune, const QModelIndex &index) const override;

private:
    Stil m_stil;
};
