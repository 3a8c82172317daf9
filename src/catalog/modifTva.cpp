/*
 * Moves one product, or all products that share its VAT rate, to another rate, and recalculates
 * stored prices where the chosen option needs it. deschideTva fills the list of rates; the caller
 * supplies idReper and the product fields, including the old rate in tvaEB. modifBBClick builds an
 * optional price update for gest_nom and a rate update for nomenclator and runs them in that order
 * within one transaction. Before a mass change it also copies prices and rate ids to backup
 * columns, outside that transaction.
 */
#include "catalog/modifTva.h"

#include "admin/tvaNou.h"
#include "app/principal.h"
#include "catalog/corectieReper.h"
#include "catalog/utilityNomenclator.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

TmodifTvaFM::TmodifTvaFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("modifTvaFM"));
    setWindowTitle(QStringLiteral("Modifica TVA-ul reperului"));
    tvaQ = new platform::Query(principalFM()->facturareDB, this);
    tvaQ->setSql(QStringLiteral("select * from cotatva order by cotatva "));
    codEB = corectieReper::campCitire(this);
    denEB = corectieReper::campCitire(this);
    tvaEB = corectieReper::campCitire(this);
    tvaDBLCB = new platform::ui::LookupCombo(this);
    tvaDBLCB->setDataset(tvaQ, QStringLiteral("idcotatva"), QStringLiteral("cotatva"));
    BitBtn4 = new QPushButton(QStringLiteral("Adauga TVA in lista"), this);
    toateCB = new QCheckBox(QStringLiteral("Modifica cota de TVA la toate produsele cu aceeasi cota de TVA"), this);
    auto *Panel1 = new QGroupBox(this);
    pretCuTVARB = new QRadioButton(QStringLiteral("Pastreaza pretul CU TVA (se modifica pretul fara TVA)"), Panel1);
    pretFaraTVARB = new QRadioButton(QStringLiteral("Pastreaza pretul FARA TVA (se modifica pretul cu TVA)"), Panel1);
    pretCuFaraTVA = new QRadioButton(
        QStringLiteral("Pastreaza pretul de referinta (cu/fara TVA functie de preluarea initiala)"), Panel1);
    // With this default modifBBClick builds no price statement, so the stored prices stay
    // untouched and just the rate changes.
    pretCuFaraTVA->setChecked(true);
    auto *p = new QVBoxLayout(Panel1);
    for (QRadioButton *r : {pretCuTVARB, pretFaraTVARB, pretCuFaraTVA})
        p->addWidget(r);
    modifBB = new QPushButton(QStringLiteral("Modifica TVA-ul reperului"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);
    auto *tva = new QHBoxLayout;
    tva->addWidget(tvaDBLCB, 1);
    tva->addWidget(BitBtn4);
    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("Cod produs"), codEB);
    f->addRow(QStringLiteral("Denumire produs"), denEB);
    f->addRow(QStringLiteral("TVA-ul reperului"), tvaEB);
    f->addRow(QStringLiteral("TVA nou"), tva);
    f->addRow(toateCB);
    auto *l = new QVBoxLayout(this);
    l->addLayout(f);
    l->addWidget(Panel1);
    l->addLayout(corectieReper::bareButoane(modifBB, iesireBB));
    // Rates added in the dialog appear only after the query is run again, hence the reopening once
    // it closes.
    connect(BitBtn4, &QPushButton::clicked, this, [this] {
        platform::ui::showModal(tvaNouFM());
        deschideTva();
    });
    connect(modifBB, &QPushButton::clicked, this, [this] { modifBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
}

TmodifTvaFM::~TmodifTvaFM() = default;

void TmodifTvaFM::FormClose(platform::ui::CloseAction &)
{
    // The change of every product never carries over to the next opening.
    toateCB->setChecked(false);
}

// Also serves as the first opening, since the constructor sets the SQL but does not run it. The
// chosen key is taken before the reload and put back after it, so that adding a rate does not lose
// the selection.
void TmodifTvaFM::deschideTva()
{
    const QString ales = tvaDBLCB->keyValue();
    tvaQ->close();
    tvaQ->open();
    tvaDBLCB->reload();
    tvaDBLCB->setKeyValue(ales);
}

void TmodifTvaFM::modifBBClick()
{
    if (tvaDBLCB->listText().trimmed().isEmpty()) {
        platform::ui::warning(QStringLiteral("Nu ati selectat o cota de TVA pentru produs."), QString());
        return;
    }
    // Taken once, so that the question, the SQL text and the parameters bound to it all follow the
    // same choice.
    const bool toate = toateCB->isChecked();
    if (toate
        && !corectieReper::intreabaDa(
            QStringLiteral("ATENTIE!\r\nSe va modifica cota de TVA la toate produsele cu TVA-ul specificat.\r\nVa "
                           "recomandam sa efectuati o salvare a bazei de date inainte de aceasta operatiune "
                           "(Administrare->Salvare baza de date)\r\n\r\nCONTINUATI sa modificati pentru toate "
                           "produsele ?"),
            QString(), false))
        return;
    // Rates are taken as whole numbers: 8,5 becomes 9 (halves away from zero).
    const int cotaVeche = static_cast<int>(std::lround(corectieReper::numar(tvaEB->text())));
    const int cotaNoua = static_cast<int>(std::lround(corectieReper::numar(tvaDBLCB->listText())));
    // The number of decimals that round() keeps in the recalculated prices.
    const int zecimale = citesteSetareCamp(3, QStringLiteral("valoarecurenta"));
    platform::Database &db = principalFM()->facturareDB;
    // The copies cover all rows, not just those of the old rate, and fill backup columns that are
    // still NULL, so rows added since an earlier mass change get theirs now. Each statement has
    // its own try: if one fails, the other and the rate change still go ahead.
    if (toate) {
        // The backups of the first mass change; a backup is never overwritten,
        // and stays when the change below is rolled back.
        for (const char *sql : {"update gest_nom set pret_19 = pret where pret_19 is null ",
                                "update nomenclator set idcotatva_19 = idcotatva where idcotatva_19 is null "}) {
            try {
                platform::Query q(db);
                q.setSql(QString::fromLatin1(sql));
                q.exec();
            } catch (const platform::DbError &) {
            }
        }
    }
    // This fragment brings its own placeholder into the price statement, :pcotatvaveche or
    // :pidreper, so the binding further down has to branch on toate in the same way. It also
    // relies on gest_nom having the alias gn.
    const QString produse = toate
        ? QStringLiteral("gn.idreper IN (SELECT n.idreper FROM nomenclator n JOIN cotatva c ON c.idcotatva = "
                         "n.idcotatva WHERE c.cotatva = :pcotatvaveche)")
        : QStringLiteral("gn.idreper = :pidreper");
    // The old rate is the product's current one, read in the statement itself.
    const QString cotaProdus = QStringLiteral(
        "(SELECT c.cotatva FROM nomenclator n JOIN cotatva c ON c.idcotatva = n.idcotatva WHERE n.idreper = "
        "gn.idreper)");
    // A price is recalculated where the stored form is not the one to keep; faratva = 1 marks
    // prices held without VAT. From 19 to 9, keeping the price with VAT turns a stored 100 into
    // 100 * 1.19 / 1.09 = 109.17 at two decimals. Keeping the price without VAT turns a stored 119
    // with faratva = 0 into 119 / (1.19 / 1.09) = 109. The cast on the new rate prevents an
    // integer division, where 9 / 100 would be 0.
    QString sqlPret;
    if (pretCuTVARB->isChecked())
        sqlPret = QStringLiteral("update gest_nom gn set pret = round(pret * (1 + %1 / 100) / (1 + CAST(:pcotatvanoua "
                                 "AS NUMERIC(10,2)) / 100), :pzecimale) where faratva = 1 AND %2")
                      .arg(cotaProdus, produse);
    else if (pretFaraTVARB->isChecked())
        sqlPret = QStringLiteral("update gest_nom gn set pret = round(pret / ((1 + %1 / 100) / (1 + "
                                 "CAST(:pcotatvanoua AS NUMERIC(10,2)) / 100)), :pzecimale) where faratva = 0 AND %2")
                      .arg(cotaProdus, produse);
    try {
        platform::Transaction t(db);
        // Prices must be updated before nomenclator: the statement looks up the old rate through
        // the product's current idcotatva. Run afterwards, it would find the new rate there, and
        // the mass condition on the old rate would no longer select the products just moved.
        if (!sqlPret.isEmpty()) {
            platform::Query q(db);
            q.setSql(sqlPret);
            q.setParam(QStringLiteral("pcotatvanoua"), cotaNoua);
            q.setParam(QStringLiteral("pzecimale"), zecimale);
            if (toate)
                q.setParam(QStringLiteral("pcotatvaveche"), cotaVeche);
            else
                q.setParam(QStringLiteral("pidreper"), idReper);
            q.exec();
        }
        platform::Query c(db);
        if (toate) {
            // Matches by the value of the rate, so products are found even if several cotatva rows
            // carry the same percentage under different ids.
            c.setSql(QStringLiteral("update nomenclator set idcotatva=:pidcotatva where idcotatva IN (SELECT idcotatva "
                                    "FROM cotatva WHERE cotatva = :pcotatvaveche) "));
            c.setParam(QStringLiteral("pcotatvaveche"), cotaVeche);
        } else {
            c.setSql(QStringLiteral("update nomenclator set idcotatva=:pidcotatva WHERE idreper = :pidreper "));
            c.setParam(QStringLiteral("pidreper"), idReper);
        }
        // The key of the combo is idcotatva, while its visible text is the percentage used in the
        // price formula.
        c.setParam(QStringLiteral("pidcotatva"), tvaDBLCB->keyValue().toInt());
        c.exec();
        t.commit();
    } catch (const platform::DbError &e) {
        corectieReper::mesaj(QStringLiteral("Eroare la modificarea cotei de TVA!\r\n") + e.message());
        return; // the window stays open
    }
    corectieReper::mesaj(QStringLiteral("Modificare efectuata cu succes!"));
    close();
}

TmodifTvaFM *modifTvaFM()
{
    return platform::ui::instance<TmodifTvaFM>();
}
