#pragma once

#include "fiscal/bonFiscal.h"
#include "platform/ui/form.h"

#include <QString>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTimer;
class QWidget;
class CasaMarcat;

namespace platform {
class Query;
}
namespace platform::ui {
class ListView;
class LookupCombo;
}

// The till: the operator composes a fiscal receipt line by line (typed,
// scanned or weighed codes), takes up to three payments, and the save prints
// it on this computer's cash register and writes its log, payments, lines and
// stock exits.
class TcmEmiteBonFiscalFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TcmEmiteBonFiscalFM(QWidget *parent = nullptr);
    ~TcmEmiteBonFiscalFM() override;

    // --- Receipt lines: column members (the caption is -1) ---
    int colProdus, colCantitate, colUm, colPretNomenclator, colValoare, colPozitie, colCoeficient,
        colDescriereCoeficient, colCotaTva, colIdReper, colCodReper, colIdGestiune, colGestiune, colPretFaraTva,
        colPretCuTva, colFaraTva, colIdAcciza, colAcciza, colCoefInPret, colStocDisponibil, colIdReperNir,
        colFaraValidareStoc, colIdReperAvizStorno, colTaxareInversa, colDepartament, colNrDepartament, colGrupa,
        colNrGrupa, colIdDepartament, colIdGrupa, colLot, colDataExpirare, colIdReperNirLot, colBonus, colFractie,
        colIdNomenclatorLucrariService, colCodAlternativ;

    // --- Members set by callers before showing ---
    bool bonPentruAviz = false;
    bool bonPentruComandaService = false;
    int idComandaService = 0;
    bool pastreazaPozitiile = false;

    // --- Window state ---
    QWidget *campEvidentiat = nullptr;
    QWidget *campCurent = nullptr;
    QString denumireProdusAles;
    bool produsCantaribil = false;
    int ultimaTastaApasata = 0;
    bool adaugareTaxaInCurs = false;
    QString totalUltimulBon;
    QString codFiscalClientBon;
    QString dateClientBon;

    // Customer display of this computer.
    QString portAfisajClient;
    int numarLiniiAfisaj = 0;
    int numarCaracterePeLinieAfisaj = 0;
    QString mesajAfisajClient;
    int intervalInchidereAfisaj = 0;
    bool afisajClientActiv = false;
    bool afisajClientConectat = true;
    bool afisajClientInStandBy = false;

    // --- Queries ---
    platform::Query *setariCasaMarcatQ = nullptr;
    platform::Query *cmModelQ = nullptr;
    platform::Query *monedaQ = nullptr;
    platform::Query *umQ = nullptr;
    platform::Query *coefQ = nullptr;
    platform::Query *modPlataBFQ1 = nullptr;
    platform::Query *modPlataBFQ2 = nullptr;
    platform::Query *modPlataBFQ3 = nullptr;
    platform::Query *departamentQ = nullptr;
    platform::Query *grupaQ = nullptr;
    platform::Query *denGestQ = nullptr;

    // --- Line editor ---
    QLineEdit *descrServEB, *codReperEB, *cantEB, *pretEB, *tvaEB, *stocEB, *lotEB, *dataExpirareEB,
        *codAlternativReperEB;
    QLineEdit *idreperEB, *idGestEB, *idaccizaEB, *valaccizaEB, *idrepernirEB, *idreperavizstornoEB,
        *idrepernirLotEB, *pretReferintaEB, *cursSchimbEB;
    platform::ui::LookupCombo *umLCB, *denGestDBLCB, *departamentDBLCB, *grupaDBLCB;
    QRadioButton *cuTvaRB, *faraTvaRB;
    QCheckBox *faraValidareStocCB, *repereTaxareInversaCB, *afiseazaCodProdusCB, *nuCompletaPretulCB,
        *nuCompletaAutomatCantitateaCB;
    QLabel *departamentLL, *depLL, *grupaLL, *grLL, *fractieLL, *promoLL, *stocLL, *lotLL, *dataExpirareLL;
    QPushButton *adaugaBB, *cantarBB;

    // --- Receipt lines and positions ---
    platform::ui::ListView *ListView2;
    QListWidget *pozitiiLB;
    QLabel *pozitiiInBonLL, *f12LL;

    // --- Coefficients ---
    QWidget *Panel5;
    platform::ui::LookupCombo *coefLCB;
    QLabel *coefLL;
    QCheckBox *includeInPretCB;
    QPushButton *BitBtn5, *okCoefBB, *anulareCoefBB;

    // --- Header, payments, save ---
    QLineEdit *dataEB, *timpRaspunsEB, *totalFactEB, *sumaIncasataEB1, *sumaIncasataEB2, *sumaIncasataEB3,
        *restDePlataEB;
    platform::ui::LookupCombo *monedaDBLCB, *DBLookupComboBox1, *DBLookupComboBox2, *DBLookupComboBox3;
    QLabel *cmModelLL, *restDePlataLL;
    QCheckBox *ok1CB, *salveazaFaraBonFiscalCB, *emiteDoarBonFiscalCB;
    QPushButton *salveazaBB, *iesireBB;

    // --- Invoice and customer ---
    QCheckBox *bfLaFacturaCB;
    QWidget *facturaPanel;
    QLineEdit *seriaFacturaEB, *numarFacturaEB, *textPeBonEB;
    QLabel *idfacturaLL, *idfirmaLL, *explicatiiFacturaLL, *beneficiarLL;
    QPushButton *selecteazaFirmaBT;

    // --- Loyalty card (cleared with every receipt) ---
    QLineEdit *cardFidelitateEB, *cardFidelitateCotaDiscountEB, *valoareVanzareEB;

    QTimer *Timer1;

    // --- Department printer ticket ---
    QPushButton *stergeProduseleBB = nullptr;
    // Folder of the ticket, its daily log ("log/yyyymmdd") and the site's print script.
    static QString dosarImprimantaDepartament;
    void tiparesteBonImprimantaDepartament();
    void stergeProduseleBBClick();

    // --- Opening and closing ---
    void iesireBBClick();
    void initializeazaBonNou();

    // --- Lines ---
    void adaugaBBClick();
    bool verificaLinie();
    QString calculeazaValoareLinie(const QString &cantitate, const QString &pret);
    void initializeazaCampuriLinie();
    void codReperEBExit();
    bool cautaProdusDupaCod();
    void completeazaProdusInLinie(const QString &idReper, const QString &cod, const QString &denumire,
                                  const QString &um, double pret, const QString &codValuta, const QString &faraTva,
                                  int idCotaTva, const QString &idGestiune);
    void asociazaDepartamentGrupa();
    void adaugaTaxeProdus();
    void stergeLinieSelectata();
    // The two commands of the lines list's pop-up menu (key "bf").
    void SalveazaTEMPORARpozitiiledinFACTURApentruacontinuapreluareamaitarziu1Click();
    void Refaprelaureadinsalvareatemporara1Click();

    // --- Totals ---
    void recalculeazaTotalBon();
    void completeazaListaPozitii();
    void renumeroteazaPozitii();
    void calculeazaTotaluriBon(QString &totalFaraTva, QString &totalTva, QString &total);
    void calculeazaTotaluriBonModel3(QString &totalFaraTva, QString &totalTva, QString &total);
    void ok1CBClick();

    // --- Coefficients ---
    void okCoefBBClick();
    void anulareCoefBBClick();
    void includeCoeficientInPret();
    void anuleazaCoeficienti();
    void calculeazaValoareCoeficienti(QString &valoare, QString &tva);
    void calculeazaValoareCoeficientiModel3(QString &valoareFaraTva, QString &valoare);

    // --- Payments ---
    void calculeazaRestDePlata();
    void sumaIncasataChange(int n);
    void sumaIncasataExit(int n);
    void totalFactEBChange();

    // --- Invoice and customer ---
    void bfLaFacturaCBClick();
    void cautaFacturaDupaSerieNumar();

    // --- Keys and save ---
    void emiteBonDinTastatura();
    bool verificaInainteDeSalvare();
    void salveazaBBClick();
    void salveazaPlatiBon(int idLog);
    void salveazaPozitiiBon(int idLog);
    void salveazaPozitiiDoarBon(int idLog);
    void salveazaIesireStoc(int rand, int idReperBonFiscal);

    // The model id of this computer's register (0 when none is set up).
    int idModelCasa() const;
    // True while a receipt that the register printed is not yet saved: the
    // next save writes it without printing it again.
    bool areBonTiparitNesalvat() const { return m_bonTiparit != nullptr; }

protected:
    void FormShow() override;
    void FormActivate() override;
    void FormClose(platform::ui::CloseAction &action) override;
    void FormCloseQuery(bool &canClose) override;
    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers) override;

private:
    struct BonTiparit;

    void construiesteFereastra();
    QWidget *construiesteEditorLinie();
    QWidget *construiestePlati();
    void conecteazaTaste();
    void construiesteImprimantaDepartament();
    bool tastaCamp(QWidget *camp, int tasta);
    void urmatorulModPlata(int k);
    void incarcaGestiuni(const QString &idReper);
    void incarcaDepartamenteGrupe();
    void coloreazaLinii();
    QString citesteSetareText(const QString &camp) const;
    bool estePozitieSelectata(int rand) const;
    bool esteLinieBlocata(int rand);
    BonFiscal bonPentruCasa(const QString &textPeBon) const;
    QString textPeBon(int idModel) const;
    void salveazaBonTiparit();
    QLineEdit *sumaIncasata(int n) const;
    platform::ui::LookupCombo *comboModPlata(int n) const;
    platform::Query *modPlataQ(int n) const;

    // A receipt already printed (or recorded) whose rows are not all saved.
    std::unique_ptr<BonTiparit> m_bonTiparit;
    bool m_inSalvare = false;
    bool m_inCautareCod = false;
};

TcmEmiteBonFiscalFM *cmEmiteBonFiscalFM();
