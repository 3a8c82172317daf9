// A line of the goods-received note that gives goods back: the reversal of a
// line of an earlier note of the same supplier, product and warehouse, picked
// in the reversal picker and checked against what is left of it.
#include "stock/prelNir.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "stock/listaNirStorno.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

// Ties a line with negative figures to the earlier line it reverses. Once the user confirms, the
// supplier, product and warehouse are handed to the modal picker, whose public fields carry the
// criteria in and the choice back. A choice that passes the quantity check fills the link id,
// document text, prices, lot and expiry from the reversed line, then shows the reversal label and
// box. Those two controls, when shown, also mark the line as already linked, so a later call
// returns at once.
void TprelNirFM::verificaPozitieStorno()
{
    if (stornoLL->isVisibleTo(this) || stornoEB->isVisibleTo(this))
        return;
    separatoriFirma();
    TutilityFM *u = utilityFM();
    bool negativ = false;
    // One negative value among the four is enough, such as quantity -2 with a blank price; blank
    // boxes are skipped and not parsed.
    for (const QLineEdit *e : {cant1EB, cant2EB, pret1EB, pret2EB})
        negativ = negativ || (!e->text().trimmed().isEmpty() && u->textInNumar(e->text()) < 0);
    auto ascunde = [this] {
        stornoLL->setVisible(false);
        stornoEB->setVisible(false);
    };
    // The conditions short-circuit, so the question appears only for a negative line with product
    // and warehouse filled in. An answer other than Yes counts as no.
    if (!negativ || idreperEB->text().trimmed().isEmpty() || idgestEB->text().trimmed().isEmpty()
        || platform::ui::ask({QStringLiteral("ATENTIONARE"),
                              QStringLiteral("Pozitia preluata este STORNO la o alta factura (un alt NIR) ?"),
                              platform::ui::Icon::Warning, platform::ui::Yes | platform::ui::No, platform::ui::No})
            != platform::ui::Yes) {
        ascunde();
        return;
    }
    // The picker needs idfirma from the current supplier row, so the list must be open and hold a
    // row before it is read.
    if (!listaFirmeQ->isActive() || listaFirmeQ->isEmpty()) {
        platform::ui::ask({QStringLiteral("ATENTIONARE"), QStringLiteral("Selectati firma furnizoare!"),
                           platform::ui::Icon::Warning, platform::ui::Ok, platform::ui::Ok});
        cifFurnizEB->setFocus();
        return;
    }
    TlistaNirStornoFM *picker = listaNirStornoFM();
    picker->idReper = idreperEB->text().trimmed().toInt();
    picker->idGestiune = gestDBLCB->keyValue().toInt();
    picker->idFirma = listaFirmeQ->field(QStringLiteral("idfirma")).asInteger();
    platform::ui::showModal(picker);
    // An idReperNir of 0 means nothing was chosen, and a link left from before is cleared with it.
    if (picker->idReperNir == 0) {
        idrepernirStornoEB->clear();
        stornoEB->clear();
        ascunde();
        return;
    }
    // The quantity given back may not pass what is left of the reversed line.
    if (u->textInNumarFaraSeparator(cant1EB->text(), QString(principalFM()->separatorMii)) < picker->cantitateMinima) {
        platform::ui::ask({QStringLiteral("ATENTIONARE"),
                           QStringLiteral("Cantitatea care doriti sa o stornati este mai mare decat cantitatea "
                                          "existenta la NIR-ul/Factura selectata!\r\nFie corectati cantitatea care "
                                          "doriti sa o stornati fi apasati  buntonul ca NU este stornare."),
                           platform::ui::Icon::Warning, platform::ui::Ok, platform::ui::Ok});
        cant1EB->setFocus();
        return;
    }
    idrepernirStornoEB->setText(QString::number(picker->idReperNir));
    stornoEB->setText(picker->nrDocNir + QStringLiteral("/poz ") + QString::number(picker->pozNir));
    pret1EB->setText(formateaza(picker->pretFurnizor, nrZecimalePret));
    pret2EB->setText(formateaza(picker->pretReceptie, nrZecimalePretReceptie));
    faraTvaRB->setChecked(true);
    stornoLL->setVisible(true);
    stornoEB->setVisible(true);
    lotEB->setText(picker->lot);
    dataExpirareEB->setText(picker->dataExpirare);
}
