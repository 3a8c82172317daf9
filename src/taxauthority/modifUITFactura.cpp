/*
 * Writes the UIT typed by the user into the row of one document. The code here reads idDoc but
 * doesn't set it or load the stored value, so the caller has to set idDoc, and any text to start
 * from, before showing the window.
 */
#include "taxauthority/modifUITFactura.h"

#include "admin/ajutorFerestre.h"
#include "app/principal.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TmodifUITFacturaFM::TmodifUITFacturaFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("modifUITFacturaFM"));
    setWindowTitle(QStringLiteral("Seteaza/Modifica UIT factura"));
    Label1 = new QLabel(this);
    uitEB = new QLineEdit(this);
    // The box cuts longer typed or pasted text at 200 characters.
    uitEB->setMaxLength(200);
    salveazaBB = new QPushButton(QStringLiteral("Salveaza modificarile"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);
    auto *g = new QGridLayout;
    g->addWidget(Label1, 0, 0, 1, 2);
    interfata::adaugaRand(g, 1, QStringLiteral("UIT Document"), uitEB);
    auto *b = new QHBoxLayout;
    b->addStretch(1);
    b->addWidget(salveazaBB);
    b->addWidget(iesireBB);
    auto *l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addLayout(b);
    connect(salveazaBB, &QPushButton::clicked, this, [this] { salveazaBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
}

TmodifUITFacturaFM::~TmodifUITFacturaFM() = default;

TmodifUITFacturaFM *modifUITFacturaFM()
{
    return platform::ui::instance<TmodifUITFacturaFM>();
}

void TmodifUITFacturaFM::salveazaBBClick()
{
    platform::Database &bd = principalFM()->facturareDB;
    try {
        // The transaction lives inside the try block, so on an error it is destroyed before the
        // message box starts waiting for the user.
        platform::Transaction t(bd);
        platform::Query q(bd);
        q.setSql(QStringLiteral("update doc set uit = :puit where iddoc = :piddoc"));
        // The text goes in as typed, without trimming; an empty box stores an empty string, not
        // NULL.
        q.setParam(QStringLiteral("puit"), uitEB->text());
        q.setParam(QStringLiteral("piddoc"), idDoc);
        q.exec();
        // Reached only if the update didn't throw; the change is confirmed here.
        t.commit();
    } catch (const platform::DbError &e) {
        platform::ui::message(QStringLiteral("Eroare la salvarea modificarilor.\r\n") + e.message(),
                              QStringLiteral("Atentie"), platform::ui::Icon::Warning);
    }
    close();
}
