#pragma once

#include "platform/ui/form.h"

#include <functional>

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QStyleOptionViewItem;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
class LookupCombo;
}

// The numbering series of the documents: created for a document kind and a
// year, listed, hidden from document issue and deleted while unused.
//
// A document window that finds no series of its kind for the document's year
// sets tipDocumentInitial to its kind's number, shows the window and reads the
// flag of its kind afterwards.
class TadaugaSerieDocumentFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TadaugaSerieDocumentFM(QWidget *parent = nullptr);
    ~TadaugaSerieDocumentFM() override;

    // The kind selected when the window is shown: 1 delivery notes, 2 invoices,
    // 3 receipts, 4 proforma invoices, 5 goods-received notes, 6 transfer notes,
    // 7 consumption notes, 8 inventory sheets, 9 collection dispositions,
    // 10 payment dispositions, 11 customer orders, 12 auto-service orders,
    // 13 auto-service orders numbered apart, 14 custody notes, 15 printing-shop
    // orders, 16 offers, 17 recycling forms; anything else: the first kind.
    // The window never resets it.
    int tipDocumentInitial = 0;

    // Set when the window closes: a series of that kind exists for the year
    // of the server's date (hidden or not).
    bool existaSerieAL = false;
    bool existaSerieFIN = false;
    bool existaSerieFP = false;
    bool existaSerieC = false;
    bool existaSerieNIR = false;
    bool existaSerieBT = false;
    bool existaSerieBC = false;
    bool existaSerieINV = false;
    bool existaSerieDI = false;
    bool existaSerieDP = false;
    bool existaSerieM = false;
    bool existaSeriePVM = false;
    bool existaSerieCS = false;
    bool existaSerieOF = false;
    bool existaSerieRD = false;

    // The decision document on the series; the button "Genereaza decizie"
    // is shown while it is set.
    std::function<void()> genereazaDecizie;

    platform::ui::LookupCombo *tipdocDBLCB = nullptr;
    QLineEdit *serieEB = nullptr;
    QLineEdit *nrEB = nullptr;
    QLineEdit *anulEB = nullptr;
    QCheckBox *totiAniiCB = nullptr;
    QPushButton *BitBtn1 = nullptr; // "Salveaza"
    QPushButton *BitBtn2 = nullptr; // "IESIRE"
    QPushButton *BitBtn3 = nullptr; // "Genereaza decizie"
    platform::ui::DbGrid *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *StergeSeriaGenerata1 = nullptr;
    QAction *nuafisaMI = nullptr;
    QAction *afisaMI = nullptr;
    QAction *StergeSeriaGenerata2 = nullptr;
    QAction *nuafisaMI2 = nullptr;
    QAction *afisaMI2 = nullptr;
    QAction *Help1 = nullptr;

    platform::Query *tipdocQ = nullptr;
    platform::Query *seriedocQR = nullptr;

    void anulEBExit();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void totiAniiCBClick();
    void StergeSeriaGenerata1Click();
    void nuafisaMIClick();
    void afisaMIClick();
    void seriedocDSDataChange();
    // Hidden series are written in red.
    void DBGrid1DrawColumnCell(int rand, QFont &font, QColor &culoareText);
    void DBGrid1Enter();
    void Help1Click();

    bool existaSerieInAnulCurent(const QString &tipFactura);
    // True, after telling the user, when the root is already defined for the
    // document kind and the year (without regard to letter case).
    bool esteSerieDuplicata(const QString &tipDoc, const QString &radacina, int an);
    void seteazaAscundereSerie(bool ascunde);

    void FormActivate() override;

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    // The year check of the year box; false when the text was refused.
    bool verificaAnul();
    void deschideListaSerii();
    int anulDinCaseta() const;

    QString m_conditieLista;
    QString m_ordineLista;
};

TadaugaSerieDocumentFM *adaugaSerieDocumentFM();

// The series list's columns (id, root, start, last number reached, year, kind
// description, hidden mark) from seriedoc, without a condition or an order.
QString selectSeriiDocument();
