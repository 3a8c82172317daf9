/*
 * Changes the exchange rate group of one product, or of all products, in the nomenclator table.
 * The new group comes from the combo, unless the check box for removal is ticked, in which case
 * the column is set to null. The product is given by idReper, which must be set before saving
 * unless the change covers all products. Saving goes through the checks and questions first, then
 * runs a single update in a transaction and closes the window.
 */
#include "admin/modifGrupaCursReper.h"

#include "admin/ajutorFerestre.h"
#include "app/principal.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TmodifGrupaCursReperFM::TmodifGrupaCursReperFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("modifGrupaCursReperFM"));
    setWindowTitle(QStringLiteral("Asociaza/Schimba Grupa Curs Valutar la Produs"));

    grupaQ = new platform::Query(principalFM()->facturareDB, this);
    grupaQ->setSql(QStringLiteral("SELECT  *  FROM  grupacurs"));
    codEB = new QLineEdit(this);
    denEB = new QLineEdit(this);
    grupaCursEB = new QLineEdit(this);
    for (QLineEdit *e : {codEB, denEB, grupaCursEB})
        e->setReadOnly(true);
    grupaCursDBLCB = new platform::ui::LookupCombo(this);
    stergeAsociereaCB = new QCheckBox(
        QStringLiteral("Sterge ASOCIEREA EXISTENTA (produsul nu va avea o grupa de curs valutar asociata)"), this);
    toateCB = new QCheckBox(QStringLiteral("Aplica modificarea pentru toate produsele "), this);
    toateCB->setStyleSheet(QStringLiteral("color: red"));
    salveazaBB = new QPushButton(QStringLiteral("SALVEAZA MODIFICARILE"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);

    auto *grila = new QGridLayout;
    interfata::adaugaRand(grila, 0, QStringLiteral("Cod"), codEB);
    interfata::adaugaRand(grila, 1, QStringLiteral("Denumire"), denEB);
    interfata::adaugaRand(grila, 2, QStringLiteral("Grupa curs valutar actuala"), grupaCursEB);
    interfata::adaugaRand(grila, 3, QStringLiteral("Grupa curs valutar noua"), grupaCursDBLCB);
    auto *butoane = new QHBoxLayout;
    butoane->addWidget(salveazaBB);
    butoane->addStretch(1);
    butoane->addWidget(iesireBB);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grila);
    layout->addWidget(stergeAsociereaCB);
    layout->addWidget(toateCB);
    layout->addLayout(butoane);

    connect(stergeAsociereaCB, &QCheckBox::clicked, this, [this] { stergeAsociereaCBClick(); });
    connect(toateCB, &QCheckBox::clicked, this, [this] { toateCBClick(); });
    connect(salveazaBB, &QPushButton::clicked, this, [this] { salveazaBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });
}

TmodifGrupaCursReperFM::~TmodifGrupaCursReperFM() = default;

TmodifGrupaCursReperFM *modifGrupaCursReperFM()
{
    return platform::ui::instance<TmodifGrupaCursReperFM>();
}

void TmodifGrupaCursReperFM::FormShow()
{
    grupaQ->close();
    grupaQ->open();
    // The combo is tied to the query again at each showing, after the reopen, so it offers the
    // groups as they are now.
    grupaCursDBLCB->setDataset(grupaQ, QStringLiteral("idgrupacurs"), QStringLiteral("dengrupacurs"));
    // Called directly because the box can still be ticked from an earlier showing, and no click
    // would then bring the combo in line with it.
    stergeAsociereaCBClick();
}

// Removing the group and choosing a new one exclude each other, so the combo can be used only
// while the box is clear. Its key is kept when disabled, but the save ignores it.
void TmodifGrupaCursReperFM::stergeAsociereaCBClick()
{
    grupaCursDBLCB->setEnabled(!stergeAsociereaCB->isChecked());
}

// Warns only when the box is being ticked, not when it is cleared. Nothing is written here; the
// save asks once more.
void TmodifGrupaCursReperFM::toateCBClick()
{
    if (toateCB->isChecked())
        interfata::mesaj(QStringLiteral("ATENTIE!\r\n\r\nLa salvare, prin bifarea acestei optiuni se vor modifica toate produsele!"),
                         QStringLiteral("ATENTIONARE"));
}

void TmodifGrupaCursReperFM::salveazaBBClick()
{
    const bool sterge = stergeAsociereaCB->isChecked();
    const QString idGrupa = grupaCursDBLCB->keyValue();
    // Without a group chosen the save would take every product out of its group.
    if (!sterge && idGrupa.isEmpty()) {
        interfata::mesaj(QStringLiteral("Nu ati selectat grupa curs valutar!"), QStringLiteral("Atentionare"));
        return;
    }
    // The extra question is put only for a change to all products. A no returns before anything is
    // written and leaves the window open with its choices.
    const bool toate = toateCB->isChecked();
    if (toate
        && !interfata::intreabaDaNu(
            QStringLiteral("ATENTIE!\r\n\r\nEste bifata optiunea \"Aplica modificarea pentru toate produsele \" !\r\nSe vor modifica toate produsele!\r\n\r\nContinuati sa efectuati modificarea ?"),
                                    QStringLiteral("ATENTIONARE")))
        return;

    platform::Database &bd = principalFM()->facturareDB;
    try {
        platform::Transaction tranzactie(bd);
        platform::Query q(bd);
        // The WHERE clause is what limits the change to one product. With group 4 chosen and the
        // box clear, only the row with idReper gets 4; with the box ticked the clause is dropped
        // and every row of nomenclator gets it.
        q.setSql(QStringLiteral("update nomenclator set idgrupacurs = :pidgrupacurs  ")
                 + (toate ? QString() : QStringLiteral(" WHERE idreper=:pidreper ")));
        // Removal binds a null that still carries the integer type, so the column is emptied
        // instead of receiving 0, which would be read as a group id.
        q.setParam(QStringLiteral("pidgrupacurs"), sterge ? QVariant(QMetaType(QMetaType::Int)) : QVariant(idGrupa.toInt()));
        // The placeholder exists only in the statement for one product, so its value is bound only
        // then.
        if (!toate)
            q.setParam(QStringLiteral("pidreper"), idReper);
        q.exec();
        tranzactie.commit();
        interfata::mesaj(QStringLiteral("Salvarea efectuata cu SUCCES!"), QStringLiteral("Succes"),
                         platform::ui::Icon::None);
    } catch (const platform::DbError &e) {
        interfata::mesaj(QStringLiteral("Eroare la corectia grupei cursului de schimb.\r\n") + e.message(),
                         QStringLiteral("Eroare"));
    }
    // Reached after a success and after a database error alike, once the message is dismissed.
    // Only the earlier returns, for a missing group or a refused question, keep the window open.
    close();
}

void TmodifGrupaCursReperFM::iesireBBClick()
{
    close();
}
