/*
 * Declares the window that keeps the places inside warehouses. Its handlers work on the current
 * records of two queries, locGestiuneQ behind the grid and depozitQ behind the warehouse combo.
 * eliminaLocatia stands apart from its menu handler so that stergeMIClick can fall back on it for
 * a place still in use.
 */
#pragma once

#include "platform/ui/form.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
class LookupCombo;
}

// The named places of the warehouses (shelf, zone, room): every warehouse
// with its locations; adds, removes from the lists, brings back and deletes
// a location that nothing uses.
class TgestPrimaLocatiiFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TgestPrimaLocatiiFM(QWidget *parent = nullptr);
    ~TgestPrimaLocatiiFM() override;

    QLabel *Label4;
    platform::ui::DbGrid *DBGrid1;
    QGroupBox *GroupBox1;
    QLineEdit *denGrupaEB;
    platform::ui::LookupCombo *depozitDBLCB;
    QPushButton *adaugaLocatieBB;
    QPushButton *iesireBB;
    QMenu *PopupMenu1;
    QAction *DefinireGestiune1;
    QAction *N1;
    QAction *Activeaza1;
    QAction *eliminaMI;
    QAction *stergeMI;
    QMenu *PopupMenu2;
    QAction *PreluareGestiune1;

    // One row for each place, plus one with a null idlocgestiune for a warehouse that has none.
    platform::Query *locGestiuneQ;
    platform::Query *depozitQ;

    void adaugaLocatieBBClick();
    void eliminaMIClick();
    void Activeaza1Click();
    void stergeMIClick();
    void DefinireGestiune1Click();
    void PreluareGestiune1Click();
    void adaugaGestiune();
    void eliminaLocatia();
    void activeazaLocatia();
    void locGestiuneDSDataChange();
    void denGrupaEBKeyUp(int tasta);
    void DBGrid1Enter();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    void deschideLocatii();
    void deschideDepozite();
    // `sql` changes the place given by :pidlocgestiune; the grid is then reread at the same row.
    void schimbaActiva(const QString &sql);
    bool listaGoala();
};

TgestPrimaLocatiiFM *gestPrimaLocatiiFM();
