#pragma once

#include "platform/ui/form.h"
#include "stock/listaStocuri.h"

#include <QDate>
#include <QList>
#include <QString>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

namespace platform {
class Query;
}
namespace platform::ui {
class ListView;
}

// "Situatie stocuri": the stock of the ticked warehouses at a date, one row
// per product and warehouse (or per receipt batch), valued at the catalogue
// price, the last entry or supplier price at the date, or batch by batch;
// the rebuild of their stock charges; and, in the lower panel, the stock
// card of the selected product over a period.
class TsituatieStocuriFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TsituatieStocuriFM(QWidget *parent = nullptr);
    ~TsituatieStocuriFM() override;

    // Columns of the stock list, in their design order.
    enum ColoanaStoc {
        cProdus, cCodProdus, cCodBare, cIdGestiune, cGestiune, cStoc, cUm, cIdReper, cValoare, cPretFaraTva,
        cPretCuTva, cMoneda, cCotaTva, cIdMetodaStoc, cMetodaStoc, cDocument, cData, cIdRepernir, cLot,
        cDataExpirare, cGrupaProdus, cLocatie, cFurnizor, cPretFurnizor, cAcciza, cTotalFurnizor,
        cPretNomenclatorFTVA, cPretNomenclatorCuTVA, cCotaTVANomenclator, NumarColoaneStoc
    };
    // The position of every column in the list (set to 0..28 at creation);
    // every cell is reached through it, the stock file writers' too.
    QList<int> pozitieColoana;

    // Upper panel.
    QLineEdit *dataEB;
    platform::ui::ListView *gestiuniLV;
    QLineEdit *codProdusEB;
    QLineEdit *denProdusEB;
    QLabel *furnizorLL;
    QLineEdit *furnizorEB;
    QRadioButton *pretNomenclatorRB;
    QRadioButton *pretIntrareRB;
    QRadioButton *pretFurnizorRB;
    QRadioButton *conformSetariRB;
    QCheckBox *cumulatCB;
    QCheckBox *laNivelDeFirmaCB;
    QLineEdit *dataRefaStocEB;
    QGroupBox *GroupBox2;
    QPushButton *BitBtn4;
    QCheckBox *reperSelectatCB;
    QCheckBox *inclusivSelectivCB;
    QCheckBox *stocZeroCB;
    QRadioButton *ordonareProdusCB;
    QRadioButton *ordonareCodCB;
    QRadioButton *ordonareGestiuneCB;
    QPushButton *BitBtn3;
    QPushButton *BitBtn5;
    QPushButton *BitBtn1;
    platform::ui::ListView *stocLV;
    QMenu *stocPM;
    QAction *Seteazacoloanelecaresaaparainfisierulgenerat1;
    QAction *Refastoculareperulselectat1;

    // Lower panel: the stock card.
    QCheckBox *CheckBox1;
    QLineEdit *dataStartEB;
    QLineEdit *dataFinalEB;
    QLabel *denProdusLL;
    QCheckBox *inclusivPretIntrareCB;
    QCheckBox *doarPentruNIRSelectatCB;
    QCheckBox *toateGestiunileCB;
    platform::ui::ListView *fisaMagazieLV;
    QPushButton *BitBtn2;
    QPushButton *BitBtn6;
    QPushButton *iesireBB;

    // Totals of the stock card: slots 0..9 entries, 10..19 the other
    // movements, 20..29 all of them; an empty unit ends the used slots.
    QString umFisa[30];
    double cantitatiFisa[30] = {};

    // --- Stock list at a date (situatieStocuriLista.cpp) ---
    void afiseazaStocuri();
    bool creeazaTabelaStocuriTemp();
    bool incarcaStocuriLaData();
    bool incarcaStocuriFifoLaData();
    // " ( m.idgestiune = 1 OR m.idgestiune = 2 ) "; "" when none is ticked.
    QString construiesteConditieGestiuniBifate(const QString &prefix) const;
    // " ( 1 , 2 ) "; "" when none is ticked.
    QString construiesteListaGestiuniBifate() const;
    bool asiguraGestiuniBifate();
    QString compuneTextGestiuniBifate() const;
    QString compuneTextMetodaEvaluare() const;
    // What the stock list is asked for, read from the window.
    listaStocuri::Cerere cerereLista() const;

    // --- Company-level stock (situatieStocuriFirma.cpp) ---
    void incarcaStocNivelFirma();
    bool creeazaTabelaIntrariLaData(const QString &tabela);
    bool incarcaTabelaIntrariLaData(const QString &tabela, const QString &data, const QString &operatorData);
    void laNivelDeFirmaCBClick();

    // --- Stock card (situatieStocuriFisa.cpp) ---
    void afiseazaFisaMagazie();
    void adaugaRandStocLaData(int idReper, int idGestiune, const QString &data, bool inchidere);
    // The movement query of the card for the window's options.
    QString compuneInterogareFisa(bool cumulat, bool nivelFirma, bool doarLot, bool preturiIntrare,
                                  int idRepernir) const;

    // --- Commands of the window (situatieStocuri.cpp) ---
    void BitBtn3Click();
    void BitBtn4Click();
    void reafiseazaStocuri();
    void aplicaRegulileVederii(bool vizibilitateNirSelectat);
    void cumulatCBClick();
    void dataEBChange();
    void Seteazacoloanelecaresaaparainfisierulgenerat1Click();
    // The value of a cell of the selected stock row; "" when none is selected.
    QString celulaSelectata(ColoanaStoc coloana) const;
    // A date typed "dd.mm.yyyy"; std::invalid_argument when it is not one.
    static QDate dataDinText(const QString &text);
    // Colours a row red while its stock is below 0.
    void coloreazaRand(int rand);

protected:
    void FormShow() override;
    void FormActivate() override;
    bool eventFilter(QObject *obiect, QEvent *eveniment) override;

private:
    void alegeData(QLineEdit *caseta, bool pastreaza);
    void seteazaLatimeColoana(ColoanaStoc coloana, int latime);
};

TsituatieStocuriFM *situatieStocuriFM();
