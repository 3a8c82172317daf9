// How the line-entry fields of the invoice window react while a line is
// prepared: the minimum-stock and markup labels, the customer display, the
// formatting of the numbers when a field is left, the length of the name, the
// reverse-charge mark and the units of measure; also the highlighting of the
// fields and the customer-display timers.
#include "invoicing/facturaServ.h"
#include "invoicing/campuriFactura.h"

#include "app/principal.h"
#include "catalog/prelUM.h"
#include "common/utility.h"
#include "common/utilityAfisajClient.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/eventfilter.h"
#include "platform/ui/widgets.h"
#include "stock/motorStocCautari.h"
#include "stock/stocLaData.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTimer>

#include <stdexcept>

namespace {

// A number typed in a field, the thousand separators ignored; false when the
// text does not read as a number.
bool citesteNumar(const QString &text, double &valoare)
{
    // The parser reports bad text by throwing; here that becomes a false result, and valoare keeps
    // what it held before.
    try {
        valoare = numarFaraSeparatorMii(text.trimmed());
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// The context menu of a field from the commands it holds.
void afiseazaComenzileCampului(QWidget *camp, QMenu *meniu)
{
    // Setting 15 switches off the menus that open by themselves on entering a field; the
    // right-click menus set up in initCampuri do not depend on it.
    if (!utilityFM()->citesteSetare(15))
        return;
    // Without a ready menu a temporary one is built from the field's actions and deletes itself
    // when closed. The actions still belong to their owner, so they outlive it.
    if (!meniu) {
        meniu = new QMenu(camp);
        meniu->setAttribute(Qt::WA_DeleteOnClose);
        meniu->addActions(camp->actions());
    }
    if (!meniu->isEmpty())
        utilityFM()->afiseazaMeniuContextual(meniu, camp);
}

} // namespace

void TfacturaServFM::initCampuri()
{
    // textChanged also fires when the program fills a field, so the stock and markup labels follow
    // a product loaded by code as well as typing. The writing to the customer display is filtered
    // separately in scrieCampPeAfisaj.
    connect(stocEB, &QLineEdit::textChanged, this, [this] { stocEBChange(); });
    connect(pretEB, &QLineEdit::textChanged, this, [this] { pretEBChange(); });
    connect(descrServEB, &QLineEdit::textChanged, this, [this] { scrieCampPeAfisaj(descrServEB); });
    connect(cantEB, &QLineEdit::textChanged, this, [this] { scrieCampPeAfisaj(cantEB); });
    onKeyPress(descrServEB, [this](QChar &tasta) { descrServEBKeyPress(tasta); });
    onExit(pretEB, [this] { pretEBExit(); });
    onExit(tvaEB, [this] { tvaEBExit(); });
    // Ticked by the operator (a line loaded back keeps its own rate).
    connect(repereTaxareInversaCB, &QCheckBox::clicked, this, [this](bool bifat) {
        if (bifat)
            tvaEB->setText(QStringLiteral("0"));
    });

    // One filter serves all four fields and tells them apart by the object. It returns false in
    // every case, so the field still handles its own focus event.
    auto *intrare = new platform::ui::EventFilter(this, [this](QObject *obiect, QEvent *e) {
        if (e->type() != QEvent::FocusIn)
            return false;
        if (obiect == descrServEB) {
            afiseazaComenzileCampului(descrServEB, nullptr);
            scrieCampPeAfisaj(descrServEB, true);
        } else if (obiect == cantEB) {
            scrieCampPeAfisaj(cantEB, true);
        } else if (obiect == pretEB) {
            afiseazaComenzileCampului(pretEB, nullptr);
            scrieCampPeAfisaj(pretEB, true);
        } else if (obiect == umLCB) {
            afiseazaComenzileCampului(umLCB, umPM);
        }
        return false;
    });
    // The casts give the list one common element type, since the unit list is not a line edit like
    // the others.
    for (QObject *o : {static_cast<QObject *>(descrServEB), static_cast<QObject *>(cantEB),
                       static_cast<QObject *>(pretEB), static_cast<QObject *>(umLCB)})
        o->installEventFilter(intrare);

    // "Adauga unitate de masura" on the unit list, "Reper cu TAXARE INVERSA" on the VAT rate.
    AdaugaUM1 = umPM->addAction(QStringLiteral("Adauga unitate de masura"));
    connect(AdaugaUM1, &QAction::triggered, this, [this] { AdaugaUM1Click(); });
    umLCB->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(umLCB, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { umPM->popup(umLCB->mapToGlobal(p)); });
    RepercuTAXAREINVERSA1 = new QAction(QStringLiteral("Reper cu TAXARE INVERSA"), this);
    connect(RepercuTAXAREINVERSA1, &QAction::triggered, this, [this] { RepercuTAXAREINVERSA1Click(); });
    tvaEB->addAction(RepercuTAXAREINVERSA1);
    // Qt builds the right-click menu from the actions added to the field, so the command needs no
    // menu of its own.
    tvaEB->setContextMenuPolicy(Qt::ActionsContextMenu);

    Timer1->setInterval(15000);
    TimerStandBy->setInterval(15000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(TimerStandBy, &QTimer::timeout, this, [this] { TimerStandByTimer(); });
}

// ------------------------------------------------------------ labels

void TfacturaServFM::stocEBChange()
{
    // Hidden first, so that each early return below leaves no warning from the previous product.
    // The product and store ids must be filled before stocEB, because it is the change of stocEB
    // that starts this check.
    stocMinimLL->setVisible(false);
    const QString idReper = idreperEB->text().trimmed();
    const QString idGestiune = idGestEB->text().trimmed();
    if (idReper.isEmpty() || stocEB->text().trimmed().isEmpty() || idGestiune.isEmpty())
        return;
    TprincipalFM *p = principalFM();
    // Either option turns the check on and shows the label; the pop-up warning further down needs
    // option 178.
    if (p->optiune176 == 0 && p->optiune178 == 0)
        return;
    double stoc = 0;
    if (!citesteNumar(stocEB->text(), stoc))
        return;
    const double minim = StocLaData(p->facturareDB).citesteStocMinim(idReper.toInt(), idGestiune.toInt());
    // Stock equal to the minimum already counts as low: with a minimum of 5, a stock of 5 shows
    // the label and 5.01 does not.
    if (stoc > minim)
        return;
    stocMinimLL->setText(QStringLiteral("STOC MINIM ") + textNumarFix(minim, p->optiune133));
    stocMinimLL->setVisible(true);
    if (p->optiune178 != 0)
        platform::ui::warning(QStringLiteral("ATENTIONARE STOC MINIM!\r\n") + QStringLiteral("La produsul ")
                                  + descrServEB->text() + QStringLiteral(" Stocul este sub STOCUL MINIM ")
                                  + stocMinimLL->text(),
                              QStringLiteral("Atentionare"));
}

void TfacturaServFM::pretEBChange()
{
    // Comes before the markup option is tested, so the customer display follows the price even
    // when the markup label is off.
    scrieCampPeAfisaj(pretEB);
    adaosLL->setVisible(principalFM()->optiune177 != 0);
    if (principalFM()->optiune177 == 0)
        return;
    const QString idReper = idreperEB->text().trimmed();
    if (idReper.isEmpty() || pretEB->text().trimmed().isEmpty())
        return;
    adaosLL->clear();
    double pret = 0;
    double cota = 0;
    if (tvaEB->text().trimmed().isEmpty() || !citesteNumar(pretEB->text(), pret) || !citesteNumar(tvaEB->text(), cota)) {
        adaosLL->setText(QStringLiteral("Adaos - %"));
        return;
    }
    // The markup is computed on the price without VAT, so a price typed with VAT is reduced first:
    // 121 at a rate of 21 gives 121 / 1.21 = 100.
    const double pretNet = cuTvaRB->isChecked() ? pret / (1 + cota / 100) : pret;
    // Despite its name, the call's result is used as the markup percentage for this net price, not
    // as a price.
    const double adaos = cautariStoc::citesteUltimulPretFurnizor(principalFM()->facturareDB, idReper.toInt(), pretNet);
    adaosLL->setText(QStringLiteral("Adaos ") + textNumarFix(adaos, 2) + QStringLiteral(" %"));
}

// ------------------------------------------------------ customer display

void TfacturaServFM::scrieCampPeAfisaj(QLineEdit *camp, bool laIntrare)
{
    if (!existaAfisajClient)
        return;
    // A text change reaches the display only from the field being worked in, either focused or
    // currently highlighted. This keeps values filled in by the program from overwriting what the
    // customer sees. Entering a field passes laIntrare and skips the test.
    if (!laIntrare && !camp->hasFocus() && controlEvidentiat != camp)
        return;
    QString eticheta;
    if (camp == descrServEB)
        eticheta = QStringLiteral("Produs ");
    else if (camp == cantEB)
        eticheta = QStringLiteral("Cantitate ");
    else
        eticheta = QStringLiteral("Pret ");
    scrieAfisajClient(eticheta, camp->text().trimmed());
}

void TfacturaServFM::scrieAfisajClient(const QString &text1, const QString &text2)
{
    // The availability flag goes in and is replaced by the result, so each write starts from the
    // outcome of the previous one.
    afisajClientDisponibil = afisajClient::scrieAfisajClient(text1, text2, portAfisajClient, nrLiniiAfisajClient,
                                                             nrCaractereAfisajClient, afisajClientDisponibil);
}

// Alternates between two paces. An empty invoice shows the welcome message and date, then waits
// 1000000 ms, close to 17 minutes; an invoice with lines shows its total again every 15 seconds.
void TfacturaServFM::Timer1Timer()
{
    if (numarLinii() == 0) {
        if (existaAfisajClient)
            scrieAfisajClient(mesajAfisajClient, dataEB->text());
        Timer1->setInterval(1000000);
        return;
    }
    if (existaAfisajClient)
        scrieAfisajClient(QStringLiteral("Total ") + totalFactEB->text(), QString());
    Timer1->setInterval(15000);
}

void TfacturaServFM::TimerStandByTimer()
{
    afisajClientInAsteptare = afisajClient::golesteAfisajClient(portAfisajClient) == 1;
    // 100000000 ms is nearly 28 hours, which in practice keeps Timer1 from writing over the
    // cleared display.
    Timer1->setInterval(100000000);
}

// ------------------------------------------------------ leaving a field

void TfacturaServFM::pretEBExit()
{
    const QString text = utilityFM()->formateazaNumar(pretEB->text(), principalFM()->optiune133);
    // An empty result leaves the typed text alone. Writing a different text back fires
    // textChanged, so pretEBChange runs again before the markup is refreshed from the formatted
    // price below.
    if (!text.isEmpty())
        pretEB->setText(text);
    actualizeazaAdaosDinPret();
}

void TfacturaServFM::tvaEBExit()
{
    const QString text = utilityFM()->formateazaNumar(tvaEB->text(), 2);
    if (!text.isEmpty())
        tvaEB->setText(text);
}

void TfacturaServFM::descrServEBKeyPress(QChar &tasta)
{
    // The box holds at most 250 characters: a character more is refused with
    // the reason; Backspace still shortens the name.
    if (tasta.isNull() || tasta == QChar(8) || tasta == QChar(13))
        return;
    // A selection lets the key through even at the limit, because the new character replaces the
    // selected text.
    if (descrServEB->text().trimmed().size() < 250 || descrServEB->hasSelectedText())
        return;
    platform::ui::ask({QString(),
                       QStringLiteral("S-a atins lungimea maxima de 250 de caractere.\nPuteti scrie mai mult daca "
                                      "doriti in rubrica Explicatii/Observatii "),
                       platform::ui::Icon::None, platform::ui::Ok, platform::ui::Ok});
    // Clearing the character through the reference is what refuses the key.
    tasta = QChar();
}

// ------------------------------------------------ context-menu commands

void TfacturaServFM::AdaugaUM1Click()
{
    TumFM *um = umFM();
    platform::ui::showModal(um);
    // The units are reloaded before the new one is selected, since the key has to be in the list
    // to be found. Closing the window without a choice leaves umSelectata empty and selects
    // nothing.
    incarcaUnitatiMasura();
    if (!um->umSelectata.trimmed().isEmpty())
        umLCB->setKeyValue(um->umSelectata);
}

// A toggle driven by whether the box is hidden: the first use shows and ticks it, the next hides
// and unticks it. The zero rate is written here because setChecked does not emit clicked, so the
// handler in initCampuri stays silent. Hiding the box leaves the rate field as it is.
void TfacturaServFM::RepercuTAXAREINVERSA1Click()
{
    const bool arata = repereTaxareInversaCB->isHidden();
    repereTaxareInversaCB->setVisible(arata);
    repereTaxareInversaCB->setChecked(arata);
    if (arata)
        tvaEB->setText(QStringLiteral("0"));
}
