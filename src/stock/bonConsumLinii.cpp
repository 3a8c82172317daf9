// The lines of the consumption note: the product pick, the work order of the
// entry fields, the checks before a line is added, writing a line into the
// list, copying it back and deleting it.
#include "stock/bonConsum.h"

#include "app/principal.h"
#include "catalog/alegeMaterial.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "stock/bonuriInterne.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

// Builds the lines of a consumption note from the entry fields, which are the shared state here: a
// product pick fills them, the work-order lookup completes them, and the add button validates them
// before they become a row of ListView1. A line supplied by another window goes through the same
// fields and the same append but skips the validation. Copying a row back into the fields reverses
// the append, so both must agree on the columns. The list keeps texts, not numbers, and the pick
// stops before touching the fields when the warehouse or currency does not match the note.
void TbonConsumFM::alegeProdus()
{
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    const bool multiGestiune = u->citesteSetare(18);
    if (!multiGestiune && idGestiuneConsum <= 0) {
        platform::ui::message(QStringLiteral("Atentie ! \n\nSelectati gestiunea pentru care emiteti bonul de consum."),
                              QStringLiteral("Atentionare"), platform::ui::Icon::Warning);
        gestDBLCB->setFocus();
        return;
    }
    TalegeMaterialFM *alege = alegeMaterialFM();
    alege->idGestiuneInitiala = gestDBLCB->keyValue().toInt();
    alege->modAlegere = 0;
    // Zero marks that nothing was picked, and it must be set before the dialog opens: an id left
    // from an earlier pick would otherwise be taken as a new choice if the operator just closes
    // it.
    alege->idReper = 0;
    platform::ui::showModal(alege);
    if (alege->idReper != 0) {
        const int gestiune = alege->idGestiuneAleasa > 0 ? alege->idGestiuneAleasa : alege->idGestiune;
        if (!multiGestiune && gestiune != idGestiuneConsum) {
            platform::ui::message(
                QStringLiteral("Atentie ! \n\nNu puteti emite un bonsum de consum cu repere din alta gestiune decat cea "
                               "selectata!\n\rSelectati produsul din gestiunea corecta sau schimbati gestiunea pentru "
                               "care emiteti bonul de consum."),
                QStringLiteral("Mesaj atentionare"), platform::ui::Icon::Warning);
            return;
        }
        if (alege->codValuta.compare(monedaDBLCB->keyValue(), Qt::CaseInsensitive) != 0) {
            platform::ui::message(
                QStringLiteral("Atentie ! \n\nNu puteti emite un bonsum de consum in alta moneda decat cea a produselor "
                               "selectate din gestiune.\r\nSelectati moneda corespunzatoare pentru bonul de "
                               "consum.\r\nDaca aveti monede diferite la produse efectuati bonuri de consum "
                               "corespunzator fiecarei monede."),
                QStringLiteral("Atentionare"), platform::ui::Icon::Warning);
            monedaDBLCB->setFocus();
            return;
        }
        preiaProdusAles(alege, gestiune);
        platform::formatSettings().thousandSeparator = QLatin1Char('.');
        platform::formatSettings().decimalSeparator = QLatin1Char(',');
        // Setting 43 takes the supplier price, which counts as without VAT. Otherwise the price of
        // the picked product is used together with its own VAT flag, so that the radio button
        // matches the price.
        if (u->citesteSetare(43)) {
            if (alege->pretFurnizor != 0)
                pretEB->setText(TutilityFM::formateazaValoare(alege->pretFurnizor, p->optiune3));
            faraTVARB->setChecked(true);
        } else {
            if (alege->pret != 0)
                pretEB->setText(TutilityFM::formateazaValoare(alege->pret, p->optiune3));
            (alege->faraTva == 1 ? faraTVARB : cuTVARB)->setChecked(true);
        }
        tvaEB->setText(QString::number(alege->cotaTva, 'g', 15));
        codReperEB->show();
        codReperLL->show();
        stocEB->setText(QString::number(alege->stocDisponibil, 'g', 15));
        idMetodaStocLL->setText(QString::number(alege->idMetodaStoc));
        (codLucrareEB->text().trimmed().isEmpty() ? codLucrareEB : cantTransferEB)->setFocus();
    }
    afiseazaStocProdus();
}

// Looks up the work order for the typed code and leaves the result in idLucrareEB and
// descrLucrareLL. An unknown code empties both, and that empty id is what codLucrareEBExit and
// valideazaPozitie later recognise as missing.
void TbonConsumFM::cautaLucrareDupaCod()
{
    listaLucrariQ->close();
    listaLucrariQ->setParam(QStringLiteral("pcodlucrare"), codLucrareEB->text());
    listaLucrariQ->open();
    if (listaLucrariQ->isEmpty()) {
        idLucrareEB->clear();
        descrLucrareLL->clear();
        return;
    }
    idLucrareEB->setText(listaLucrariQ->field(QStringLiteral("idlucrare")).asExactText());
    descrLucrareLL->setText(listaLucrariQ->field(QStringLiteral("descrlucrare")).asString());
}

// Decides whether the code field may be left; false means that the focus has been sent back to it.
// It does not search by itself but judges the id that cautaLucrareDupaCod stored, so the lookup
// has to run before it.
bool TbonConsumFM::codLucrareEBExit()
{
    // An empty code is accepted here, because valideazaPozitie asks for the work order when the
    // line is added. The rows in the list are not touched in this case.
    if (codLucrareEB->text().trimmed().isEmpty())
        return true;
    bool ok = false;
    idLucrareEB->text().trimmed().toInt(&ok);
    if (!ok) {
        descrLucrareLL->setText(QStringLiteral("Cod inexistent"));
        idLucrareEB->clear();
        platform::ui::message(QStringLiteral("ATENTIE!\r\n\r\nCodul preluat este incorect\r\nSelectati codul de "
                                             "lucrare(comanda) din nomenclatorul de lucrari(comenzi)."),
                              QStringLiteral("ATENTIONARE"), platform::ui::Icon::Warning);
        codLucrareEB->setFocus();
        return false;
    }
    aplicaLucrareaPozitiilorFaraLucrare();
    return true;
}

// Gives the current work order to the rows that have none, such as those appended by
// adaugaPozitie, which clears the work-order fields. Rows that already have an id keep it, so one
// note can charge different work orders.
void TbonConsumFM::aplicaLucrareaPozitiilorFaraLucrare()
{
    for (int i = 0; i < numarLinii(); ++i) {
        if (!textLinie(i, colIdLucrare).trimmed().isEmpty())
            continue;
        // ListView1 counts the caption as column 0 while the col fields count from the first
        // sub-item, hence the + 1: colIdLucrare is 9 by default and its text sits in column 10.
        ListView1->setText(i, colIdLucrare + 1, idLucrareEB->text());
        ListView1->setText(i, colCodLucrare + 1, codLucrareEB->text());
        ListView1->setText(i, colDescrLucrare + 1, descrLucrareLL->text());
    }
}

// Checks the entry fields in a fixed order and stops at the first failure. True means that the
// line may be appended as it stands; nothing is written to the list here.
bool TbonConsumFM::valideazaPozitie()
{
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    bonuri::copiazaSeparatori();
    const bool multiGestiune = u->citesteSetare(18);
    const QString alegetiGestiunea = QStringLiteral("Selectati gestiunea din care faceti consumul!");
    if (!multiGestiune && idGestiuneConsum <= 0) {
        platform::ui::message(alegetiGestiunea, QStringLiteral("Atentionare"));
        gestDBLCB->setFocus();
        return false;
    }
    if (descrServEB->text().trimmed().isEmpty()) {
        platform::ui::message(QStringLiteral("Selectati produsul pentru consum."), QStringLiteral("Atentionare"),
                              platform::ui::Icon::Warning);
        descrServEB->setFocus();
        return false;
    }
    if (!multiGestiune && gestDBLCB->keyValue().toInt() == 0) {
        platform::ui::message(alegetiGestiunea, QStringLiteral("Atentionare"));
        gestDBLCB->setFocus();
        return false;
    }
    if (monedaDBLCB->keyValue().compare(monedaLL->text(), Qt::CaseInsensitive) != 0) {
        platform::ui::message(
            QStringLiteral("Atentie ! \n\nNu puteti emite un bonsum de consum in alta moneda decat cea a produselor "
                           "selectate din gestiune.\r\nSelectati moneda corespunzatoare pentru bonul de consum.\r\nDaca "
                           "aveti monede diferite la produse efectuati bonuri de consum corespunzator fiecarei monede."),
            QStringLiteral("Atentionare"), platform::ui::Icon::Warning);
        monedaDBLCB->setFocus();
        return false;
    }
    if (!multiGestiune && idGestEB->text() != QString::number(idGestiuneConsum)) {
        platform::ui::message(
            QStringLiteral("Produsul este din alta gestiune decat cea selectata!\r\nSchimbati gestiunea din care se face "
                           "consumul sau alegeti produsul din gestiunea corecta!")
                + QStringLiteral("\r\nDaca doriti sa emiteti bonuri de consum cu produse din gestiuni diferite activati "
                                 "optiunea corespunzatoare din Administrare->Configurare APLICATIE"),
            QStringLiteral("Atentionare"));
        gestDBLCB->setFocus();
        return false;
    }
    if (cantTransferEB->text().trimmed().isEmpty()) {
        platform::ui::message(QStringLiteral("Nu ati completat cantitatea!"), QStringLiteral("Atentionare"));
        cantTransferEB->setFocus();
        return false;
    }
    if (!verificaLotCompletat())
        return false;
    const double cantitate = u->textInNumar(cantTransferEB->text());
    // A negative quantity means goods going back to stock: the save negates it, so -2 becomes a
    // movement of +2. It is allowed only after the operator confirms.
    if (cantitate < 0
        && !bonuri::intreaba(QStringLiteral("ATENTIE!\r\n\r\nCantitatea pe care doriti sa o consumati se va adauga la stocul "
                                    "existent in loc sa se scada (este cu minus)!\r\nContinuati adaugarea pozitiei in bon?"),
                     QStringLiteral("ATENTIONARE"))) {
        cantTransferEB->setFocus();
        return false;
    }
    // The caption holds the product id, so the same product counts as a duplicate even with
    // another lot or work order. A duplicate is allowed; the first No refuses the line.
    for (int i = 0; i < numarLinii(); ++i) {
        if (ListView1->text(i, 0) != idreperEB->text())
            continue;
        if (!platform::ui::questionYesNo(
                QStringLiteral("Acest produs este deja in lista.\r\nAdaugati de mai multe ori acelasi produs pe document?"),
                QStringLiteral("Atentionare")))
            return false;
    }
    // The stock limit applies only if the stock field and the skip box are both shown, option 2 or
    // 106 is on and the box is not ticked. With 5 in stock a quantity of 7 is refused, while 5
    // passes because the comparison is strict. isVisibleTo does not depend on the window itself
    // being on screen.
    if (stocEB->isVisibleTo(this) && (p->optiune2 != 0 || p->optiune106 != 0)
        && u->textInNumar(stocEB->text()) < cantitate && faraValidareStocCB->isVisibleTo(this)
        && !faraValidareStocCB->isChecked()) {
        platform::ui::message(QStringLiteral("ATENTIE!\r\n\r\nCantitatea pe care doriti sa o consumati este mai mare "
                                             "decat STOCUL existent!"),
                              QStringLiteral("ATENTIONARE"), platform::ui::Icon::Warning);
        cantTransferEB->setFocus();
        return false;
    }
    if (!u->citesteSetare(13) && pretEB->text().trimmed().isEmpty()
        && !bonuri::intreaba(QStringLiteral("ATENTIE!\r\n\r\nProdusul NU ARE pretul specificat!\rDoriti sa emiteti bunul de "
                                    "consum fara valoare?"),
                     QStringLiteral("ATENTIONARE"), platform::ui::Yes)) {
        pretEB->setFocus();
        return false;
    }
    // The id is tested, not the typed code, so a code that the lookup did not find is refused too.
    if (idLucrareEB->text().trimmed().isEmpty()) {
        platform::ui::message(QStringLiteral("ATENTIE!\r\n\r\nNu ati specificat destinatia consumului - codul de lucrare "
                                             "(comanda)!\r\nSpecificati codul de lucrare sau selectati din nomenclator."),
                              QStringLiteral("ATENTIONARE"), platform::ui::Icon::Warning);
        codLucrareEB->setFocus();
        return false;
    }
    return confirmaLotSiCotaTva(cantitate);
}

// The steps depend on their order: appending reads the entry fields, so they are reset only after
// the line is in the list.
void TbonConsumFM::adaugaBBClick()
{
    if (!valideazaPozitie())
        return;
    adaugaPozitieInLista();
    salveazaTemporarLaPrag();
    reinitializeazaCampuri();
}

// Turns the entry fields into one row without checking them; adaugaBBClick validates first,
// adaugaPozitie does not.
void TbonConsumFM::adaugaPozitieInLista()
{
    TutilityFM *u = utilityFM();
    QStringList c;
    // The caption is passed separately, so there is one text fewer than there are columns: 23
    // entries, indexes 0 to 22. The list needs its full size before the assignments by index
    // below.
    for (int i = 0; i < numarColoane - 1; ++i)
        c << QString();
    c[colCod] = codReperEB->text();
    c[colDenumire] = descrServEB->text();
    c[colCantitate] = cantTransferEB->text();
    c[colUm] = umLL->text();
    const double pret = u->textInNumar(pretEB->text());
    // k is the factor between the two prices: a rate of 19 gives 1.19. The entered text is kept as
    // typed in its own column and only the other price is computed, so 100 without VAT gives 119
    // with it, and 119 with VAT gives 100 without.
    const double k = u->textInNumar(tvaEB->text()) * 0.01 + 1;
    if (faraTVARB->isChecked()) {
        c[colPretFaraTva] = pretEB->text();
        c[colPretCuTva] = bonuri::formateazaPret(pret * k);
    } else {
        c[colPretFaraTva] = bonuri::formateazaPret(pret / k);
        c[colPretCuTva] = pretEB->text();
    }
    c[colMoneda] = monedaLL->text();
    c[colFaraTva] = faraTVARB->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    c[colCotaTva] = tvaEB->text();
    c[colIdLucrare] = idLucrareEB->text();
    c[colCodLucrare] = codLucrareEB->text();
    c[colDescrLucrare] = descrLucrareLL->text();
    c[colContDebit] = contDebitEB->text();
    c[colContCredit] = contCreditEB->text();
    scrieCampuriStoc(c, coloaneStoc());
    c[colIdReperAvizStorno] = idreperavizstornoEB->text();
    QTreeWidgetItem *item = ListView1->addItem(idreperEB->text(), c);
    evidentiazaFaraValidare(item, c[colFaraValidareStoc], numarColoane);
}

void TbonConsumFM::adaugaPozitie(const PozitieBonConsum &l)
{
    // The entry fields a window filling the lines sets; the work order,
    // the accounts and the stock-method fields are left empty.
    idreperEB->setText(QString::number(l.idReper));
    codReperEB->setText(l.cod);
    descrServEB->setText(l.denumire);
    cantTransferEB->setText(l.cantitate);
    umLL->setText(l.um);
    pretEB->setText(l.pret);
    (l.pretFaraTva ? faraTVARB : cuTVARB)->setChecked(true);
    monedaLL->setText(l.moneda);
    tvaEB->setText(l.cotaTva);
    // An id of 0 becomes an empty text here, and the save reads an empty warehouse as null rather
    // than as warehouse 0.
    idGestEB->setText(l.idGestiune > 0 ? QString::number(l.idGestiune) : QString());
    idrepernirEB->setText(QString::number(l.idRepernir));
    lotEB->setText(l.lot);
    idrepernirLotEB->setText(l.idRepernirLot > 0 ? QString::number(l.idRepernirLot) : QString());
    dataExpirareEB->setText(l.dataExpirare);
    for (QLineEdit *e : {idLucrareEB, codLucrareEB, contDebitEB, contCreditEB, metodaStocEB, idreperavizstornoEB})
        e->clear();
    descrLucrareLL->clear();
    idMetodaStocLL->clear();
    faraValidareStocCB->setChecked(false);
    // The lot fields count only while they are shown: the options decide.
    const TprincipalFM *p = principalFM();
    lotEB->setVisible(p->optiune76 != 0);
    dataExpirareEB->setVisible(p->optiune75 != 0 || (p->optiune76 != 0 && p->optiune69 != 0));
    faraValidareStocCB->setVisible(p->optiune2 != 0 || p->optiune106 != 0);
    adaugaPozitieInLista();
    reinitializeazaCampuri();
}

// Reverse of adaugaPozitieInLista. An index outside the list leaves the fields as they were, and
// the row itself stays in the list.
void TbonConsumFM::incarcaPozitieInCampuri(int linie)
{
    if (linie < 0 || linie >= numarLinii())
        return;
    idreperEB->setText(ListView1->text(linie, 0));
    codReperEB->setText(textLinie(linie, colCod));
    descrServEB->setText(textLinie(linie, colDenumire));
    cantTransferEB->setText(textLinie(linie, colCantitate));
    umLL->setText(textLinie(linie, colUm));
    // The flag tells which of the two stored prices was typed. Loading the computed one instead
    // would carry its rounding into the price when the line is added again.
    if (textLinie(linie, colFaraTva) == QLatin1String("1")) {
        pretEB->setText(textLinie(linie, colPretFaraTva));
        faraTVARB->setChecked(true);
    } else {
        pretEB->setText(textLinie(linie, colPretCuTva));
        cuTVARB->setChecked(true);
    }
    monedaLL->setText(textLinie(linie, colMoneda));
    tvaEB->setText(textLinie(linie, colCotaTva));
    idLucrareEB->setText(textLinie(linie, colIdLucrare));
    codLucrareEB->setText(textLinie(linie, colCodLucrare));
    descrLucrareLL->setText(textLinie(linie, colDescrLucrare));
    contDebitEB->setText(textLinie(linie, colContDebit));
    contCreditEB->setText(textLinie(linie, colContCredit));
    citesteCampuriStoc(linie, coloaneStoc());
    const bool stoc = principalFM()->optiune2 != 0 || principalFM()->optiune106 != 0;
    faraValidareStocCB->setVisible(stoc);
    // With both stock options off the box is hidden and also unticked, so a stored 1 does not act
    // unseen.
    faraValidareStocCB->setChecked(stoc && textLinie(linie, colFaraValidareStoc) == QLatin1String("1"));
    idreperavizstornoEB->setText(textLinie(linie, colIdReperAvizStorno));
    utilityFM()->afiseazaPozitieInDocument(ListView1, pozTotalLL);
}
