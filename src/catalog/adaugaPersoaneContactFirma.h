#pragma once

#include "platform/ui/form.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
}

// The contact persons of one partner: listed, added and corrected; a person
// is never deleted, only excluded from the lists and shown again.
//
// The caller sets idFirma, the three partner labels and the parameter
// pidfirma of persoaneContactQ (pregatesteFirma does all of it), shows the
// dialog modally and reopens its own list of persons afterwards.
class TadaugaPersoaneContactFirmaFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TadaugaPersoaneContactFirmaFM(QWidget *parent = nullptr);
    ~TadaugaPersoaneContactFirmaFM() override;

    int idFirma = 0;

    QLabel *firmaLL = nullptr;
    QLabel *adrFirmaLL = nullptr;
    QLabel *nrRegComLL = nullptr;
    QCheckBox *nuAfisaCB = nullptr;
    platform::ui::DbGrid *persoaneContactDBG = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *excludeMI = nullptr;
    QAction *afiseazaMI = nullptr;
    QCheckBox *modificaCB = nullptr;
    QLineEdit *functiaEB = nullptr;
    QLineEdit *numeEB = nullptr;
    QLineEdit *telefonEB = nullptr;
    QLineEdit *emailEB = nullptr;
    QLineEdit *cardFidelitateEB = nullptr;
    QLineEdit *dataEB = nullptr;
    QLineEdit *dataNastereEB = nullptr;
    QCheckBox *notificareSoldCB = nullptr;
    QToolButton *Image2 = nullptr;
    QPushButton *salveazaBB = nullptr;
    QPushButton *iesireBB = nullptr;

    platform::Query *persoaneContactQ = nullptr;

    // The caller's preset in one step: the partner, its labels and the list.
    void pregatesteFirma(int id, const QString &denumire, const QString &adresa, const QString &nrRegCom);

    void iesireBBClick();
    void salveazaBBClick();
    void modificaCBClick();
    void nuAfisaCBClick();
    void persoaneContactDSDataChange();
    void persoaneContactDBGDrawColumnCell(int rand, QFont &font, QColor &culoareText);
    void PopupMenu1Popup();
    void excludeMIClick();
    void afiseazaMIClick();
    void dataEBClick();
    void dataNastereEBClick();
    // A key in a date box: Backspace edits it, any other key opens the date picker.
    void dataEBKeyPress(QChar &tasta);
    void dataNastereEBKeyPress(QChar &tasta);
    void Image2Click();
    // Enter walks the boxes: function, name, phone, e-mail, card, then the save button.
    void functiaEBKeyPress(QChar &tasta);
    void numeEBKeyPress(QChar &tasta);
    void telefonEBKeyPress(QChar &tasta);
    void emailEBKeyPress(QChar &tasta);
    void cardFidelitateEBKeyPress(QChar &tasta);
    // The box that has the focus is highlighted.
    void functiaEBEnter();
    void numeEBEnter();
    void telefonEBEnter();
    void emailEBEnter();
    void cardFidelitateEBEnter();
    void dataEBEnter();
    void dataEBExit();
    void dataNastereEBEnter();
    void dataNastereEBExit();

    void afiseazaPersoane();
    void completeazaCampuri();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    void alegeData(QLineEdit *caseta);
    void tastaData(QLineEdit *caseta, QChar &tasta);
    void seteazaAscundere(bool exclude);
    void treceLa(QWidget *urmator, QChar &tasta);
    void evidentiaza(QWidget *caseta);

    QWidget *m_casetaColorata = nullptr;
    QString m_sqlPersoane;
};

TadaugaPersoaneContactFirmaFM *adaugaPersoaneContactFirmaFM();
