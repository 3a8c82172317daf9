// The loyalty card and the raffle at the till: the card's discount written
// as a coefficient on every line whose product takes discounts, and a raffle
// product, drawn at random, added with the raffle's discount.

#include "fiscal/cmEmiteBonFiscal.h"

#include "app/principal.h"
#include "common/utility.h"
#include "fiscal/liniiBonFiscal.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>

// Creates the card panel and the raffle button, keeps the widgets in members for the other methods
// and returns the panel to be placed by the caller.
QWidget *TcmEmiteBonFiscalFM::construiestePanelCard(QWidget *parinte)
{
    auto *panou = new QWidget(parinte);
    panou->setObjectName(QStringLiteral("panelCardFidelitate"));
    panelCardFidelitate = panou;
    auto *g = new QGridLayout(panou);
    g->setContentsMargins(0, 0, 0, 0);
    // The second argument makes a field read-only: the discount and the sales value are results of
    // the card lookup, and only the card number is typed.
    const auto camp = [&](const char *nume, bool citire) {
        auto *e = new QLineEdit(panou);
        e->setObjectName(QString::fromLatin1(nume));
        e->setReadOnly(citire);
        return e;
    };
    cardFidelitateEB = camp("cardFidelitateEB", false);
    cardFidelitateCotaDiscountEB = camp("cardFidelitateCotaDiscountEB", true);
    valoareVanzareEB = camp("valoareVanzareEB", true);
    beneficiarLL = new QLabel(panou);
    beneficiarLL->setObjectName(QStringLiteral("beneficiarLL"));
    aplicaDiscountCardBB = new QPushButton(QStringLiteral("APLICA DISCOUNT CARD"), panou);
    aplicaDiscountCardBB->setObjectName(QStringLiteral("aplicaDiscountCardBB"));
    // In a dialog an auto-default button can be pressed by Enter, which in the card field has to
    // start the lookup instead.
    aplicaDiscountCardBB->setAutoDefault(false);
    g->addWidget(new QLabel(QStringLiteral("CARD FIDELITATE"), panou), 0, 0);
    g->addWidget(cardFidelitateEB, 0, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Cota discount"), panou), 1, 0);
    g->addWidget(cardFidelitateCotaDiscountEB, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("%"), panou), 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Valoare vanzare"), panou), 2, 0);
    g->addWidget(valoareVanzareEB, 2, 1, 1, 2);
    g->addWidget(beneficiarLL, 3, 0, 1, 3);
    g->addWidget(aplicaDiscountCardBB, 4, 0, 1, 3);

    tombolaBB = new QPushButton(QStringLiteral("TOMBOLA"), parinte);
    tombolaBB->setObjectName(QStringLiteral("tombolaBB"));
    tombolaBB->setAutoDefault(false);
    tombolaBB->setToolTip(QStringLiteral("Click pentru a adauga un produs din tombola"));
    QFont gros = tombolaBB->font();
    gros.setBold(true);
    tombolaBB->setFont(gros);
    QPalette rosu = tombolaBB->palette();
    rosu.setColor(QPalette::ButtonText, Qt::red);
    tombolaBB->setPalette(rosu);
    // Starts hidden, so the raffle cannot be drawn by a click until the button is made visible.
    tombolaBB->setVisible(false);
    g->addWidget(tombolaBB, 5, 0, 1, 3);

    // The character comes by reference: Enter is replaced by a null character and starts the
    // lookup, other keys are left as they are.
    onKeyPress(cardFidelitateEB, [this](QChar &c) {
        if (c != QLatin1Char('\r'))
            return;
        c = QChar();
        cautaCardFidelitate();
    });
    connect(aplicaDiscountCardBB, &QPushButton::clicked, this, [this] { aplicaDiscountCardBBClick(); });
    connect(tombolaBB, &QPushButton::clicked, this, [this] { adaugaProdusTombola(); });
    return panou;
}

// Looks up the card and fills the panel, but writes nothing on the receipt. The focus then goes to
// the next step: entering a product if the receipt is empty, the apply button if it has lines.
void TcmEmiteBonFiscalFM::cautaCardFidelitate()
{
    utilityFM()->aplicaCardFidelitate(cardFidelitateEB->text().trimmed(), cardFidelitateCotaDiscountEB,
                                      valoareVanzareEB, beneficiarLL);
    if (ListView2->itemCount() == 0)
        descrServEB->setFocus();
    else
        aplicaDiscountCardBB->setFocus();
}

// Uses the percentage left in the panel by the lookup, so a card must be looked up first. Nothing
// is written until confirmaCoeficientul accepts the value. A coefficient already on an unblocked
// line is overwritten.
void TcmEmiteBonFiscalFM::aplicaDiscountCardBBClick()
{
    const QString procent = cardFidelitateCotaDiscountEB->text().trimmed();
    if (procent.isEmpty()) {
        platform::ui::message(QStringLiteral("Nu se aplica discount!"), QStringLiteral("Atentionare"));
        return;
    }
    if (!confirmaCoeficientul(procent))
        return;
    // Both cells are written together so that the description always names the source of the
    // coefficient beside it.
    const auto scrie = [&](int r) {
        scrieCelulaBon(ListView2, r, colCoeficient, procent);
        scrieCelulaBon(ListView2, r, colDescriereCoeficient, QStringLiteral("CARD FIDELITATE"));
    };
    // esteLinieBlocata warns about each product that takes no discount.
    if (ListView2->itemCount() == 1) {
        if (!esteLinieBlocata(0))
            scrie(0);
    } else {
        for (int r = 0; r < ListView2->itemCount(); ++r) {
            if (esteLinieBlocata(r))
                continue;
            // Comes after the check for blocked lines, so if every line is blocked the selection
            // in pozitiiLB is left alone.
            for (int i = 0; i < pozitiiLB->count(); ++i)
                pozitiiLB->item(i)->setSelected(true);
            scrie(r);
        }
    }
    // Done once, after the last line, since the total depends on the coefficients just written.
    recalculeazaTotalBon();
}

// Draws one prize from the raffles that run on the receipt's date and whose threshold the total
// reaches, then adds it through the same fields and button as an ordinary product. Without a date
// no raffle can be matched.
void TcmEmiteBonFiscalFM::adaugaProdusTombola()
{
    if (dataEB->text().trimmed().isEmpty())
        return;
    TutilityFM *u = utilityFM();
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral(
        "SELECT idreper, idgestiune, \t(SELECT denreper_ro FROM denreper WHERE iddenreper IN (SELECT iddenreper FROM "
        "nomenclator WHERE idreper = reperetombola.idreper )) AS denreper, \t(SELECT discounttombola FROM tombola "
        "WHERE idtombola = reperetombola.idtombola) AS discounttombola, (SELECT cod FROM nomenclator WHERE idreper = "
        "reperetombola.idreper) AS cod \tFROM reperetombola WHERE idtombola IN (SELECT idtombola nr FROM tombola "
        "WHERE datastart <= CAST(:pdata AS DATE) and (datafinal >= CAST(:pdata AS DATE) OR datafinal IS NULL) AND "
        "valoarevanzare <= CAST(:pvaloarevanzare AS numeric)) "));
    q.setParam(QStringLiteral("pdata"), u->convertesteDataPentruSql(dataEB->text()));
    // The total must reach valoarevanzare: at 120, raffles with thresholds of 50 and 100 take part
    // and one of 200 does not. Their products form a single pool.
    q.setParam(QStringLiteral("pvaloarevanzare"), u->textInNumar(totalFactEB->text()));
    q.open();
    // Running raffles without a prize product: nothing to draw.
    if (q.isEmpty())
        return;
    // bounded(n) gives 0 to n-1, so 5 rows give 0 to 4. The rows are equally likely, which means a
    // raffle with more products is drawn more often.
    q.setRecNo(static_cast<int>(QRandomGenerator::global()->bounded(static_cast<quint32>(q.recordCount()))));
    // click() returns no result, so the line count before it is kept to tell whether a line was
    // really added.
    const int inainte = ListView2->itemCount();
    // The prize is the raffle's own product in the raffle's warehouse: found
    // by its code there, it cannot be mistaken for another of the same name.
    initializeazaCampuriLinie();
    idGestEB->setText(q.field(QStringLiteral("idgestiune")).asString());
    incarcaGestiuni(QString());
    denGestDBLCB->setKeyValue(idGestEB->text());
    codReperEB->setText(q.field(QStringLiteral("cod")).asString().trimmed());
    // The name is used only when the code is empty or its search fails; an empty code is not
    // searched at all.
    if (codReperEB->text().isEmpty() || !cautaProdusDupaCod())
        descrServEB->setText(q.field(QStringLiteral("denreper")).asString());
    cantEB->setText(QStringLiteral("1"));
    adaugaBB->click();
    // If the line was refused the count has not grown, and without this test the raffle's discount
    // would land on the last product already on the receipt.
    if (ListView2->itemCount() > inainte) {
        const int r = ListView2->itemCount() - 1;
        scrieCelulaBon(ListView2, r, colCoeficient, q.field(QStringLiteral("discounttombola")).asString());
        scrieCelulaBon(ListView2, r, colDescriereCoeficient, QStringLiteral("Discount tombola"));
        // setColumnWidth is given the column constant plus one, while scrieCelulaBon takes the
        // constant itself.
        ListView2->setColumnWidth(colCoeficient + 1, 50);
        ListView2->setColumnWidth(colDescriereCoeficient + 1, 66);
        // The line was added before it had its coefficient, so the total has to be worked out
        // again.
        recalculeazaTotalBon();
    }
}
