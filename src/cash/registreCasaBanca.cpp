/*
 * Builds and reads the two-item list in which a window ticks whether a document enters the cash
 * book, the bank register or both, and makes sure cash desks exist where several cash books are
 * kept. Item 0 is the cash item and item 1 the bank item throughout, so the order in which
 * creeazaLista adds them fixes what the ticks mean. The captions are derived from the cash tick
 * and the direction of the document, so scrieEtichete has to run again after either changes.
 */
#include "cash/registreCasaBanca.h"

#include "cash/prelCasierii.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QSignalBlocker>
#include <QTreeWidgetItem>

namespace registreCasaBanca {

platform::ui::ListView *creeazaLista(QWidget *parinte)
{
    auto *lista = new platform::ui::ListView(parinte);
    lista->setColumns({QStringLiteral("Inregistreaza in"), QStringLiteral("Casa"), QStringLiteral("Banca")},
                      {190, 45, 45});
    lista->addItem(QStringLiteral("Registru CASA Incasare"), {QStringLiteral("X"), QString()});
    lista->addItem(QStringLiteral("Registru Banca Plata"), {QString(), QStringLiteral("X")});
    for (int i = 0; i < 2; ++i)
        lista->item(i)->setCheckState(0, Qt::Unchecked);
    lista->setMaximumHeight(62);
    return lista;
}

bool bifaCasa(const platform::ui::ListView *lista)
{
    return lista->item(0)->checkState(0) == Qt::Checked;
}

bool bifaBanca(const platform::ui::ListView *lista)
{
    return lista->item(1)->checkState(0) == Qt::Checked;
}

void seteazaBifaCasa(platform::ui::ListView *lista, bool bifat)
{
    lista->item(0)->setCheckState(0, bifat ? Qt::Checked : Qt::Unchecked);
}

void seteazaBifaBanca(platform::ui::ListView *lista, bool bifat)
{
    lista->item(1)->setCheckState(0, bifat ? Qt::Checked : Qt::Unchecked);
}

void scrieEtichete(platform::ui::ListView *lista, bool incasare)
{
    // The cash caption says collection when the direction and the cash tick agree, and the bank
    // caption says the opposite. A collection with cash ticked gives CASA INCASARE and BANCA
    // PLATA; with cash unticked it gives CASA PLATA and BANCA INCASARE.
    const bool casaIncasare = incasare == bifaCasa(lista);
    // Setting a text emits itemChanged just as a tick does, so the blocker keeps a handler of that
    // signal from running for a mere caption.
    const QSignalBlocker blocare(lista);
    lista->item(0)->setText(0, casaIncasare ? QStringLiteral("Registru CASA INCASARE")
                                            : QStringLiteral("Registru CASA PLATA"));
    lista->item(1)->setText(0, casaIncasare ? QStringLiteral("Registru BANCA PLATA")
                                            : QStringLiteral("Registru BANCA INCASARE"));
}

bool asiguraCasierii(const std::function<bool()> &faraCasierii, const std::function<void()> &redeschide)
{
    using platform::ui::Icon;
    // The condition is tested again after each visit to the cash-desk window, so defining one ends
    // the loop. Passes 0 to 2 go straight to the warning, and answering No later on leads there
    // too.
    for (int trecere = 0; faraCasierii(); ++trecere) {
        if (trecere >= 3
            && platform::ui::ask({QStringLiteral("ATENTIONARE"),
                                  QStringLiteral(" ATENTIE!\r\nContinuati fara sa definiti mai multe Casierii(Registre "
                                                 "de Casa corespunzator fiecarui punct de lucru)?\r\nAti setat in "
                                                 "Configurare APLICATIE sa utilizati mai multe Registre de Casa.\r\n"
                                                 "Continuati sa preluati fara sa definiti mai multe Registre de Casa ?"),
                                  Icon::Question, platform::ui::Yes | platform::ui::No, platform::ui::No})
                   == platform::ui::Yes)
            return false;
        platform::ui::ask({QStringLiteral("ATENTIONARE"),
                           QStringLiteral(" ATENTIE!\r\nAti setat sa utilizati mai multe Registre de Casa in acord cu "
                                          "punctele de lucru sau casieriile existente.\r\nNu ati definit nici o "
                                          "casierie.\r\nPentru a utiliza mai multe Registre de Casa definiti cel "
                                          "putin o casierie."),
                           Icon::Warning, platform::ui::Ok, platform::ui::Ok});
        platform::ui::showModal(prelCasieriiFM());
        redeschide();
    }
    return true;
}

} // namespace registreCasaBanca
