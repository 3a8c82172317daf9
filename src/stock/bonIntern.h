#pragma once

#include "platform/ui/form.h"
#include "platform/ui/dialogs.h"
#include "stock/bonuriSalvare.h"

#include <QString>
#include <QStringList>

#include <optional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTreeWidgetItem;
class TadaugaSerieDocumentFM;
class TalegeMaterialFM;

namespace platform {
class Query;
}
namespace platform::ui {
class ListView;
class LookupCombo;
}

// What tells one internal stock note from the other where their windows
// otherwise work alike.
struct DescriereBonIntern
{
    QString tipDoc;                 // "BC", "BT": the kind of the note's series
    QString numeFereastra;          // object name: the user's columns and rights are kept by it
    QString titluInregistrare;      // the window's name in the windows register
    QString cheieListaTemporara;    // "bc", "bt": the lines saved for later
    QString titluColoane;           // caption of the column settings of the list
    QString documentInMeniu;        // "BONUL DE CONSUM": named in the list's menu
    int optiuneSeriiFaraGestiune = 0; // the setting that frees the series from the warehouse
    QString mesajFaraSerii;         // no series for the date's year
    platform::ui::Icon iconFaraSerii = platform::ui::Icon::Information;
    int tipDocumentSerie = 0;       // the kind the series window opens on
    bool TadaugaSerieDocumentFM::*serieAdaugata = nullptr; // the series window added one of this kind
};

// Where a note's list keeps the stock fields of a line (sub-item indexes).
struct ColoaneStocBon
{
    int idMetodaStoc;
    int metodaStoc;
    int idGestiune;
    int idRepernir;
    int lot;
    int dataExpirare;
    int idRepernirLot;
    int faraValidareStoc;
};

// What the consumption-note and the transfer-note windows share: the header
// (date, series and the next number, the source warehouse), the line editor's
// common fields, the list of lines with its menu, the "... Corect" gate and
// the exit. Each window builds its controls, keeps its own columns and adds
// what its note has apart (the work order, the receiving warehouse, prices).
class TbonInternFM : public platform::ui::Form
{
    Q_OBJECT

public:
    ~TbonInternFM() override;

    bool numarTastat = false;          // typed-number mode
    bool vizualizareDeschisa = false;  // a preview of this window is open
    int numarDocument = 0;
    QString nrDocDocument;
    QString selectSerii;

    // ----------------------------------------------------------- header
    QLineEdit *dataEB = nullptr;
    platform::ui::LookupCombo *seriaDBLCB = nullptr;
    QLabel *numarLL = nullptr;
    platform::ui::LookupCombo *gestDBLCB = nullptr;
    platform::ui::LookupCombo *monedaDBLCB = nullptr;
    QCheckBox *a5CB = nullptr;
    QCheckBox *afiseazaCodProdusCB = nullptr;
    QCheckBox *inclusivTVACB = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPlainTextEdit *alteDateMM = nullptr;
    QCheckBox *ok1CB = nullptr;
    QPushButton *salveazaBB = nullptr;
    QPushButton *vizualizBB = nullptr;
    QPushButton *iesireBB = nullptr;

    // ------------------------------------------------------ line editor
    QLineEdit *descrServEB = nullptr;
    QPushButton *alegeMaterBB = nullptr;
    QLabel *codReperLL = nullptr;
    QLineEdit *codReperEB = nullptr;
    QLineEdit *cantTransferEB = nullptr;
    QLineEdit *tvaEB = nullptr;
    QLabel *lotLL = nullptr;
    QLineEdit *lotEB = nullptr;
    QLabel *dataExpirareLL = nullptr;
    QLineEdit *dataExpirareEB = nullptr;
    QLabel *stocLL = nullptr;
    QLineEdit *stocEB = nullptr;
    QLabel *umStocLL = nullptr;
    QCheckBox *faraValidareStocCB = nullptr;
    QLabel *umLL = nullptr;
    QLabel *monedaLL = nullptr;
    QLabel *idMetodaStocLL = nullptr;
    QLineEdit *metodaStocEB = nullptr;
    QLineEdit *idreperEB = nullptr;
    QLineEdit *idGestEB = nullptr;
    QLineEdit *idrepernirEB = nullptr;
    QLineEdit *idrepernirLotEB = nullptr;
    QPushButton *adaugaBB = nullptr;
    QLabel *pozTotalLL = nullptr;
    platform::ui::ListView *ListView1 = nullptr;

    QAction *Stergepozitiaselectata1 = nullptr;
    QAction *Refapozitiile1 = nullptr;
    QAction *SalveazaTemporar1 = nullptr;

    platform::Query *gestQ = nullptr;
    platform::Query *serieQ = nullptr;
    platform::Query *monedaQ = nullptr;

    // ---------------------------------------------------------- header
    void afiseazaNumarSerie();
    void gestDBLCBExit();
    virtual void ok1CBClick();
    void iesireBBClick();
    void copiazaObservatiiInRaport(QPlainTextEdit *memoRaport);

    // ----------------------------------------------------------- lines
    virtual void alegeProdus() = 0;
    void alegeLot();
    virtual void adaugaBBClick() = 0;
    virtual void incarcaPozitieInCampuri(int linie) = 0;
    void afiseazaStocProdus();
    void stergePozitiaSelectata();
    int numarLinii() const;
    QString textLinie(int linie, int coloana) const;

    // ------------------------------------------------------------ save
    virtual void vizualizBBClick() = 0;
    virtual void salveazaBBClick() = 0;
    // The note's header as the save writes it, but for its currency and the
    // warehouse of its series (each note has its own); a date that is not one
    // raises std::invalid_argument.
    AntetBonIntern citesteAntet(const QLineEdit *nrTastatEB) const;
    // The stock fields of a list line as the save writes them; an expiry
    // that is not a date raises std::invalid_argument.
    void citesteStocLinie(int linie, const ColoaneStocBon &col, StocLinieBon &l) const;

protected:
    TbonInternFM(const DescriereBonIntern &descriere, QWidget *parent);

    void FormActivate() override;

    // The events both windows handle alike; called once the controls exist.
    void leagaEvenimenteComune();
    // The list's menu: delete, the lines saved for later, the columns.
    void construiesteMeniuLista(QMenu *meniu);
    // An empty date becomes the server's date.
    void completeazaDataImplicita();
    // The series of the note's kind for the date's year; without one, the
    // series window is offered.
    void incarcaSerii();
    // The first warehouse bound to the chosen series, as its exact text;
    // nothing when the series binds none.
    std::optional<QString> gestiuneaSeriei() const;
    // The product chosen in the picker, from the warehouse idGestiune, into
    // the line editor (product, warehouse, units, currency, entry line, lot).
    void preiaProdusAles(const TalegeMaterialFM *alege, int idGestiune);
    // The stock fields of the line editor into the line's texts: the lot and
    // the expiry only while shown, the line free of the stock check ("1")
    // when asked or when the check is not offered.
    void scrieCampuriStoc(QStringList &campuri, const ColoaneStocBon &col) const;
    // A line free of the stock check shown in red while the stock is kept.
    void evidentiazaFaraValidare(QTreeWidgetItem *linie, const QString &faraValidare, int numarColoane) const;
    // The stock fields of a list line back into the line editor.
    void citesteCampuriStoc(int linie, const ColoaneStocBon &col);
    // The lot a product must carry in the chosen warehouse: false, said and
    // focused, when the line has none.
    bool verificaLotCompletat();
    // The last questions before a line is added: a lot holding less than the
    // quantity, a VAT rate not valid at the note's date; false on a No.
    bool confirmaLotSiCotaTva(double cantitate);
    // The lines saved for later once the list reaches the count the user set.
    void salveazaTemporarLaPrag();
    // The lot and expiry fields are shown as the options ask.
    void afiseazaCampuriLot();
    // "punctdelucru.txt" of the working folder, when there is one.
    void citesteAlteDate();
    // After a save: the series reread and its next number shown.
    void afiseazaNumarulUrmator();

    static QLabel *eticheta(const QString &text, QWidget *parinte);

    const DescriereBonIntern m_descriere;
};
