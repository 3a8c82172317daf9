/*
 * Builds the common frame of the partner dialogs and runs their save. Derived constructors append
 * label and box rows to a two-column grid, and derived click handlers call salveaza with their own
 * UPDATE and values.
 */
#include "catalog/modifFirmaBaza.h"

#include "app/principal.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TmodifFirmaBaza::TmodifFirmaBaza(QWidget *parent)
    : platform::ui::Form(parent)
{
    resize(620, 260);
    // Must exist before the first adaugaEticheta call below, which writes into it; the dialog's
    // layout takes it over later.
    m_grila = new QGridLayout;
    m_grila->setColumnStretch(1, 1);
    firmaLL = adaugaEticheta(QStringLiteral("Firma :"));
    salvezBB = new QPushButton(QStringLiteral("Salvez"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);
    auto *butoane = new QHBoxLayout;
    butoane->addStretch(1);
    butoane->addWidget(salvezBB);
    butoane->addWidget(iesireBB);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_grila);
    layout->addStretch(1);
    layout->addLayout(butoane);
    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });
}

QLabel *TmodifFirmaBaza::adaugaEticheta(const QString &titlu)
{
    auto *valoare = new QLabel(this);
    QFont font = valoare->font();
    font.setBold(true);
    valoare->setFont(font);
    m_grila->addWidget(new QLabel(titlu, this), m_rand, 0);
    // The counter moves on only after the second cell, so title and value share a row: "Firma :"
    // takes row 0 and the first row of a derived dialog row 1.
    m_grila->addWidget(valoare, m_rand++, 1);
    return valoare;
}

void TmodifFirmaBaza::adaugaCaseta(const QString &titlu, QWidget *caseta)
{
    m_grila->addWidget(new QLabel(titlu, this), m_rand, 0);
    m_grila->addWidget(caseta, m_rand++, 1);
}

void TmodifFirmaBaza::enterLaSalvare(QWidget *caseta)
{
    onKeyDown(caseta, [this](int tasta, Qt::KeyboardModifiers) {
        if (tasta != Qt::Key_Return && tasta != Qt::Key_Enter)
            return false;
        // Enter only moves the focus; saving still needs the button to be pressed.
        salvezBB->setFocus();
        return true;
    });
}

void TmodifFirmaBaza::iesireBBClick()
{
    close();
}

bool TmodifFirmaBaza::salveaza(const QString &sql, const QVariantMap &valori, const QString &mesajEroare,
                               const QString &titluEroare, bool cuTextEroare)
{
    platform::Database &bd = principalFM()->facturareDB;
    try {
        platform::Transaction tranzactie(bd);
        platform::Query q(bd);
        q.setSql(sql);
        // Bound here for every statement, so the SQL passed in must contain :pidfirma and callers
        // leave it out of their values.
        q.setParam(QStringLiteral("pidfirma"), idFirma);
        for (auto it = valori.constBegin(); it != valori.constEnd(); ++it)
            q.setParam(it.key(), it.value());
        q.exec();
        tranzactie.commit();
    } catch (const platform::DbError &e) {
        platform::ui::message(cuTextEroare ? mesajEroare + e.message() : mesajEroare, titluEroare,
                              platform::ui::Icon::Warning);
        return false;
    }
    // Closing comes after the commit, since a derived FormClose may reset idFirma and clear the
    // boxes.
    close();
    return true;
}
