#pragma once

#include "platform/ui/form.h"

class QCheckBox;
class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class TrapRegCasaFM;

namespace platform {
class Query;
}
namespace platform::ui {
class ListView;
class LookupCombo;
}

// "Registrul de casa": the cash movements of a period in one currency, day by
// day, with the balance before each day, the day's documents and totals, and
// the closing balance; for one cash desk or all of them. Its lines are also
// what the register prints and what its corrections act on.
class TregistruCasaFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TregistruCasaFM(QWidget *parent = nullptr);
    ~TregistruCasaFM() override;

    // Sub-item positions of the list's columns (the caption is the source id).
    static constexpr int colExplicatii = 0;
    static constexpr int colFirma = 1;
    static constexpr int colData = 2;
    static constexpr int colDocument = 3;
    static constexpr int colSeria = 4;
    static constexpr int colIncasare = 5;
    static constexpr int colPlata = 6;
    static constexpr int colMoneda = 7;
    static constexpr int colCursSchimb = 8;
    static constexpr int colEchivalentRon = 9;
    static constexpr int colCasa = 10;
    static constexpr int colDeUnde = 11;

    int optiuneCasierii = 0;
    QString monedaLaIntrare;

    platform::Query *valutaQR = nullptr;
    platform::Query *casierieTT = nullptr;
    platform::Query *casierieNouaTT = nullptr;

    QLineEdit *dataStartEB = nullptr;
    QLineEdit *dataFinalEB = nullptr;
    platform::ui::LookupCombo *valutaDBLCB = nullptr;
    QLabel *casierieLL = nullptr;
    platform::ui::LookupCombo *casierieDBLCB = nullptr;
    QCheckBox *casierieCB = nullptr;
    QPushButton *afiseazaBB = nullptr;
    platform::ui::ListView *ListView1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QLineEdit *pageNumberEB = nullptr;
    QPlainTextEdit *alteDateMM = nullptr;
    QFrame *schimbaCasaPanel = nullptr;
    platform::ui::LookupCombo *casierieNouaDBLCB = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QPushButton *iesireBB = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *N1 = nullptr;
    QAction *N2 = nullptr;
    QAction *N3 = nullptr;
    QAction *Modificadatadocumentului1 = nullptr;

    // Lines (registruCasa.cpp).
    void afiseazaBBClick();
    void calculeazaSoldLaData(const QString &data, const QString &sufix);
    void adaugaLiniiSold();
    void adaugaLinieTotalZi(const QString &data, double incasari, double plati);
    void valutaDBLCBEnter();
    void valutaDBLCBCloseUp();
    virtual void ListView1Click();
    void iesireBBClick();

    // Corrections (registruCasaCorectii.cpp).
    void N1Click();
    void N3Click();
    void BitBtn3Click();
    void Modificadatadocumentului1Click();
    void DefinesteCasierie1Click();
    void DefinesteCasierie2Click();
    void SetariDIVERSE1Click();
    void Stergedocumentulselectat1Click() { N1Click(); }
    void MutadocumentuldecasainaltRegistrudeCasaCasierie1Click() { N3Click(); }

    // Printing (registruCasaTiparire.cpp).
    void BitBtn1Click();
    bool completeazaTabelaRaport();

    // Deletes the other cash or bank document of a register line (its id,
    // series and source mark) and the document it pays, after the question;
    // false, with the message shown, when nothing was deleted.
    static bool stergeAltDocument(const QString &idText, const QString &seria, const QString &deUnde);

    // The cash desk that restricts the lines, 0 for all.
    int casierieAleasa() const;

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

    // What the bank register changes: the union of the source rows of the
    // lines (with :pcodvaluta, :pstart, :pfinal), their order within a day, the
    // signed sums of the history before (or up to) a day (with :pcodvaluta,
    // :pdata, :pdatatext), the parameters of the extra filter, the message of
    // an empty period, the width of the printed texts and the last touches on
    // the printed form.
    virtual QString surseLinii() const;
    virtual QString ordineLinii() const;
    virtual QString surseSold(const QString &comparatie) const;
    virtual void legaFiltru(platform::Query &q) const;
    virtual QString mesajFaraOperatiuni() const;
    // The closing balance is read from all history again (true) or is the
    // opening balance plus the lines listed (false: every movement the
    // balance counts is a line).
    virtual bool soldFinalDinIstoric() const { return false; }
    virtual int latimeTextRaport() const { return 250; }
    virtual void completeazaFormular(TrapRegCasaFM *formular) { Q_UNUSED(formular); }

    QLabel *Label3 = nullptr;
    QWidget *meniuFereastra = nullptr;
    QLabel *alteDateLL = nullptr;
    QLabel *pageNumberLL = nullptr;
    QPushButton *genereazaBB = nullptr;

private:
    QString conditieCasierie(const QString &coloana) const;
    // Rebuilds the list and puts the focus back on the line at `rand`.
    void reconstruiesteLaRand(int rand);
    void alegeData(QLineEdit *camp);
};

TregistruCasaFM *registruCasaFM();
