// The invoice window's main menu (each item runs the same action as the
// context-menu item or button of the same caption) and the highlighting of
// the entry control that has the focus.
#include "invoicing/facturaServ.h"

#include "admin/adaugaSerieFactura.h"
#include "admin/setariDiverse.h"
#include "app/principal.h"
#include "catalog/utilityNomenclator.h"
#include "common/utility.h"
#include "invoicing/modPlata.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Runs a handler when the watched control takes or loses the focus.
class UrmarireFocus : public QObject
{
public:
    // Passing the control as QObject parent gives the watcher an owner: it is deleted together
    // with the control, so the callers can use a bare new and let the handlers capture the
    // control's pointer. Either handler may be empty.
    UrmarireFocus(QWidget *control, std::function<void()> intrare, std::function<void()> iesire)
        : QObject(control), m_intrare(std::move(intrare)), m_iesire(std::move(iesire))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        // An empty std::function throws when it is called, so each handler is tested first. This
        // is what lets a caller pass {} for the side it does not need.
        if (e->type() == QEvent::FocusIn && m_intrare)
            m_intrare();
        else if (e->type() == QEvent::FocusOut && m_iesire)
            m_iesire();
        // Returning false lets the event travel on to the control and to its other filters.
        // Several watchers can therefore share one control, as on modTaxTVaDBLCB and codReperEB,
        // and each of them still runs.
        return false;
    }

private:
    std::function<void()> m_intrare;
    std::function<void()> m_iesire;
};

} // namespace

// Only the Base colour is replaced, on a copy of the control's own palette, so the other colour
// roles stay as they were. The focus handlers call this without capturing the window, so it has to
// remain a static method.
void TfacturaServFM::coloreazaFundal(QWidget *control, bool evidentiat)
{
    QPalette paleta = control->palette();
    paleta.setColor(QPalette::Base, utilityFM()->alegeCuloareFundal(evidentiat));
    control->setPalette(paleta);
}

// Run this after the context-menu actions have been created: their captions are read and their
// pointers copied here. GenereazaSERIEDECHITANTA1, for example, comes from initPlata.
void TfacturaServFM::initMeniu()
{
    // ---- focus highlighting
    auto pereche = [](QWidget *c) {
        new UrmarireFocus(c, [c] { coloreazaFundal(c, true); }, [c] { coloreazaFundal(c, false); });
    };
    for (QWidget *c : std::initializer_list<QWidget *>{
             descrEB, seriaDBLCB, nrFactEB, echivalentMonedaDBLCB, cursSchimbEB, monedaDBLCB, modTaxTVaDBLCB,
             codReperEB, umLCB, tvaEB, denGestDBLCB, lotEB, dataExpirareEB, coefLCB, pozitiiLB, Edit1, Edit2, Edit4, Memo1, Memo2,
             DBLookupComboBox1, zileEB, dataDocPlataEB, valoarePlataEB, dataScadentaEB, serieChiDBLCB,
             DBLookupComboBox2, DBLookupComboBox3, sumaIncasataEB2, sumaIncasataEB3, sumaIncasataEB4, numeDelegEB,
             serieBuletinEB, nrBuletinEB, transportLCB, nrTranspEB, dataLivrareEB, oraLivrareME})
        pereche(c);
    new UrmarireFocus(dataEB, [this] { coloreazaFundal(dataEB, true); }, {}); // leaving: the date handling
    // These fields also leave a trace of the focus in two pointers, which the handler of
    // cardFidelitateEB below shares.
    for (QWidget *c :
         std::initializer_list<QWidget *>{descrServEB, cantEB, pretEB, ultimulPretFurnizorEB, adaosProcentualEB}) {
        new UrmarireFocus(
            c,
            [this, c] {
                coloreazaFundal(c, true);
                controlEvidentiat = c;
                // adaosProcentualEB is highlighted but does not count as the last entered control.
                // Going from pretEB to adaosProcentualEB leaves ultimulControlIntrat on pretEB,
                // while controlEvidentiat moves on.
                if (c != adaosProcentualEB)
                    ultimulControlIntrat = c;
            },
            [c] { coloreazaFundal(c, false); });
    }
    new UrmarireFocus(cardFidelitateEB, [this] {
        // Takes the highlight off the field recorded last before colouring this one. The pointer
        // may still be null, and it may already be cardFidelitateEB when the focus returns here,
        // so both cases are excluded.
        if (controlEvidentiat && controlEvidentiat != cardFidelitateEB)
            coloreazaFundal(controlEvidentiat, false);
        coloreazaFundal(cardFidelitateEB, true);
        controlEvidentiat = cardFidelitateEB;
        ultimulControlIntrat = cardFidelitateEB;
    }, {});
    // A second watcher on a control that is already in the list above. The tooltip is rebuilt at
    // each entry, so it shows the text selected at that moment.
    new UrmarireFocus(modTaxTVaDBLCB,
                      [this] { modTaxTVaDBLCB->setToolTip(QStringLiteral("Tip TVA : ") + modTaxTVaDBLCB->currentText()); },
                      {});
    new UrmarireFocus(codReperEB, [this] {
        // A date made only of spaces counts as missing. In that case the user gets the warning and
        // the focus goes back to dataEB.
        if (!dataEB->text().trimmed().isEmpty())
            return;
        platform::ui::warning(QStringLiteral("Nu ati completat data facturii."), QStringLiteral("Atentie"));
        dataEB->setFocus();
    }, {});

    // ---- main menu
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    if (layout())
        layout()->setMenuBar(MainMenu1);
    QMenu *f = MainMenu1->addMenu(QStringLiteral("Functionalitati in fereastra"));
    // Builds a new menu entry around any callable. The window is the connection's context, so the
    // connection ends with it, and the action is returned so that a caller can adjust it further.
    auto item = [this](QMenu *m, const QString &text, std::function<void()> actiune) {
        QAction *a = m->addAction(text);
        connect(a, &QAction::triggered, this, [actiune] { actiune(); });
        return a;
    };
    // Wraps an existing action so that a menu entry triggers it and runs the slots already
    // connected to it. The pointer is copied now, so an action created later would not be reached.
    auto ca = [](QAction *a) { return [a] { a->trigger(); }; };

    QMenu *vanzare = f->addMenu(QStringLiteral("Vanzare Produse"));
    item(vanzare, QStringLiteral("Alege produs din nomenclator"), [this] { adprodDinNomBBClick(); });
    item(vanzare, QStringLiteral("Initializeaza campurile din zona Articole din Factura (Servicii, etc...)"),
         [this] { initializeazaCampuriLinie(); });
    item(vanzare, QStringLiteral("Produs BONUS"), ca(BonusCantitate1));
    item(vanzare,
         QStringLiteral("Selecteaza pret din livrarile anterioare la produsul selectat  la clientul specificat"),
         ca(Selecteazapretdinlivrarileanterioare1));
    item(vanzare, QStringLiteral("Afiseaza ultimele preturi de intrare de la furnizori pentru produsul selectat"),
         ca(Afiseazalistacuultimelepreturi1));
    item(vanzare, QStringLiteral("Afiseaza Preturi Discount"), ca(AfiseazaPreturiDiscount1));
    item(vanzare, AdaugaUM1->text(), ca(AdaugaUM1));
    item(vanzare, RepercuTAXAREINVERSA1->text(), ca(RepercuTAXAREINVERSA1));

    QMenu *lista = f->addMenu(QStringLiteral("Lista produse / servicii adaugate in factura"));
    item(lista, StergePozitiaCurenta1->text(), ca(StergePozitiaCurenta1));
    // These two entries are the context-menu actions themselves, not wrappers made by item, so
    // their caption and enabled state are shared with the context menu.
    lista->addAction(AnuleazacoeficientlaPOZITIACURENTA1);
    lista->addAction(Stergecoeficientpozitie1);
    item(lista, RefaDinTemporar1->text(), ca(RefaDinTemporar1));
    item(lista, SalveazaTemporar1->text(), ca(SalveazaTemporar1));
    // Only the new menu entry is disabled; ImportFactura1 itself keeps its state.
    item(lista, ImportFactura1->text(), ca(ImportFactura1))->setEnabled(false);

    item(f, QStringLiteral("Defineste serie noua de document"), ca(DefinesteSerieNoua1));
    item(f, QStringLiteral("Adauga cont bancar/Schimba conturile afisate pentru firma emitenta"), [this] {
        principalFM()->executaComanda(QStringLiteral("Adaugacontbancar1"));
        // The query is closed and reopened so that accounts added by the command are read, and
        // only then does the combo reload from it.
        emiContBancaQ->close();
        emiContBancaQ->open();
        emiContBancaDBLCB1->reload();
    });
    item(f, QStringLiteral("Tipareste pe documente alte informatii"),
         [] { principalFM()->executaComanda(QStringLiteral("Tiparestepedocumenteinantetalteinformatii1")); });
    QMenu *curs = f->addMenu(QStringLiteral("Curs Valutar"));
    item(curs, QStringLiteral("Preluare curs valutar"), ca(PreluareCursValutar1));
    item(curs, QStringLiteral("Vizualizare curs valutar"), ca(VizualizareCursValutar1));
    item(curs, QStringLiteral("Vizualizeaza curs BNR pe internet"), ca(VizualizeazaCursBNR1));
    QMenu *cumparator = f->addMenu(QStringLiteral("Date Cumparator/Firma"));
    item(cumparator, QStringLiteral("Preluare Cumparator / Corectie Date Cumparator"), [this] { BitBtn3Click(); });
    item(cumparator, QStringLiteral("Agenda firma (alte informatii despre firma)"), ca(Agendafirma1));
    item(cumparator, QStringLiteral("Stabileste limita de creditare"), ca(Stabilestelimitadecreditare1));
    item(f, QStringLiteral("Activeaza Validarea de Stoc"), [this] { ActiveazaValidareadeStoc1Click(); });
    QMenu *lot = f->addMenu(QStringLiteral("LOT Produs"));
    item(lot, QStringLiteral("Selecteaza LOT"), ca(SelecteazaLOT1));
    item(lot, QStringLiteral("Verifica STOC LOT"), ca(VerificaSTOCLOT1));
    QMenu *plata = f->addMenu(QStringLiteral("Modalitata plata"));
    item(plata, GenereazaSERIEDECHITANTA1->text(), ca(GenereazaSERIEDECHITANTA1));
    item(plata, QStringLiteral("Adauga o modalite noua de plata"), [this] { modPlBBClick(); });
    item(f, QStringLiteral("Configurare APLICATIE"), [this] {
        platform::ui::showModal(setariDiverseFM());
        // The setting is read again after the dialog, as it may have changed there. The tick is
        // cleared in either case, so a hidden box cannot stay ticked.
        repereTaxareInversaCB->setVisible(utilityFM()->citesteSetare(17));
        repereTaxareInversaCB->setChecked(false);
    });
    item(MainMenu1->addMenu(QStringLiteral("Help Facturare")), QStringLiteral("Help Facturare"), [] {
        const QString adresa = adresaAjutor(QStringLiteral("facturare"));
        if (!adresa.isEmpty())
            utilityFM()->deschideAdresaWeb(adresa);
    });
}
