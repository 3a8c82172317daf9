#pragma once

#include "platform/ui/form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
}

// "Lista cu ultimele preturi de receptie si preturile de vanzare catre
// clienti": for one product, its last receipt prices from suppliers (left) and
// its last sale prices to buyers (right). Not modal: a document window writes
// the product's name and id and shows it beside itself; nothing is read back.
class TlistaPreturiIntrareFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TlistaPreturiIntrareFM(QWidget *parent = nullptr);
    ~TlistaPreturiIntrareFM() override;

    // The product whose prices are listed; 0 when the document window has none.
    int idReper = 0;

    QSplitter *Splitter1;
    QLabel *denprodusEB;
    QLineEdit *limitEB;
    QPushButton *BitBtn3;
    platform::ui::DbGrid *DBGrid2;
    QLineEdit *limit1EB;
    QPushButton *BitBtn1;
    platform::ui::DbGrid *listaVanzariDBG;
    QPushButton *iesireBB;
    platform::Query *listaPreturiQ;
    platform::Query *listaVanzariQ;

    // Shows the window; when it is open already, both lists are loaded again
    // for the product written since.
    void arata();

    void incarcaPreturiReceptie();
    void incarcaPreturiVanzare();
    void BitBtn3Click();
    void BitBtn1Click();

protected:
    void FormShow() override;

private:
    // The number of rows a limit box asks for; an empty box gets "10" back.
    static int limita(QLineEdit *box);
};

TlistaPreturiIntrareFM *listaPreturiIntrareFM();
