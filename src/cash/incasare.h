#pragma once

#include "common/utility.h"
#include "platform/ui/form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace platform {
class Database;
class Query;
}
namespace platform::ui {
class DbGrid;
class LookupCombo;
}

// "Preluare Documente Incasare pentru Facturile emise": a collection
// document made outside the program (bank order, cheque...) recorded against
// one issued invoice of a customer: one payment row and its application to
// the invoice, in a transaction of their own.
class TincasareFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TincasareFM(QWidget *parent = nullptr);
    ~TincasareFM() override;

    int modDeschidere = 0;
    int idFirmaPreselectata = 0;
    QString codValutaPreselectata;
    int optiuneCasierie = 0;

    QLineEdit *dataEB = nullptr;
    QLineEdit *seriaEB = nullptr;
    platform::ui::LookupCombo *modplataDBLCB = nullptr;
    QLabel *casierieLL = nullptr;
    platform::ui::LookupCombo *casierieDBLCB = nullptr;
    QLabel *emiContBancaLL = nullptr;
    platform::ui::LookupCombo *emiContBancaDBLCB = nullptr;
    QLabel *atentionareLL = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    platform::ui::DbGrid *DBGrid1 = nullptr;
    QLabel *firmaLL = nullptr;
    platform::ui::DbGrid *DBGrid2 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QLineEdit *leiEB = nullptr;
    QLineEdit *reprezEB = nullptr;
    QLineEdit *facturaSeriaEB = nullptr;
    QLineEdit *dataFacturaEB = nullptr;
    QLabel *dinDataLL = nullptr;
    platform::ui::LookupCombo *monedaDBLCB = nullptr;
    QPushButton *iesireBB = nullptr;
    QPushButton *salveazaBB = nullptr;

    platform::Query *modplataQ = nullptr;
    platform::Query *casierieTT = nullptr;
    platform::Query *emiContBancaQ = nullptr;
    platform::Query *listaFirmeQ = nullptr;
    platform::Query *contbancaQ = nullptr;
    platform::Query *monedaQ = nullptr;

    void incarcaFirma(int idFirma);
    bool verificaSeriaDataFactura();
    void cautaFirme();
    virtual void firmaSchimbata();
    void modPlataSchimbata();
    virtual bool verificaIncasare();
    bool existaDocumentPlataFirma();
    virtual void salveazaBBClick();
    virtual void golesteCampuri();

protected:
    void FormShow() override;
    void FormActivate() override;
    // Says `text` and focuses `focus` when `gol`; returns `gol`.
    bool lipseste(bool gol, const QString &text, QWidget *focus);
    // The checks of the method, date, number, cash desk, partner, amount and
    // text of the collection, in that order; false after the first refusal.
    bool verificaCampuriIncasare();
    // A document already applied to the partner's invoices is saved again
    // only when confirmed.
    bool confirmaDocumentPreluat();
    // The collection row as the window's boxes stand.
    TutilityFM::RandPlata randIncasare();
    // The row and, through `aplica` with its id, its invoice applications in
    // one transaction; a failure is told and false returned, a success told.
    bool salveazaIncasare(const TutilityFM::RandPlata &plata,
                          const std::function<void(platform::Database &db, int idPlata)> &aplica);
    QVBoxLayout *layoutPrincipal = nullptr;
};

TincasareFM *incasareFM();

// The method list of the collection and payment windows, and the cash-desk
// and own-bank-account choices that the chosen method brings up.
namespace documentPlata {
void deschideModuriPlata(platform::Query *q, platform::ui::LookupCombo *combo, bool faraTermen);
void aplicaVizibilitate(platform::Query *modPlata, int optiune26, QLabel *casierieLL,
                        platform::ui::LookupCombo *casierie, platform::Query *casierieTT, QLabel *contLL,
                        platform::ui::LookupCombo *cont);
void deschideConturiProprii(platform::Query *q, platform::ui::LookupCombo *combo, QLabel *eticheta);
// Whether a payment document of that number (any case) and method is already
// applied to an invoice of the partner.
bool existaLaFirma(const QString &nrDocPlata, int codModPlata, int idFirma);
// The cash desk and the own bank account of the payment row where their
// boxes are shown and chosen, and the user and computer saving it.
void completeazaCasaSiCont(TutilityFM::RandPlata &plata, platform::ui::LookupCombo *casierie,
                           platform::ui::LookupCombo *cont);
} // namespace documentPlata
