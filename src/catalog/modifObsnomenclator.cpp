/*
 * Replaces the free text kept about a product, showing the old text read-only above the box for
 * the new one. The product is identified by the number held as text in the hidden idreperEB, which
 * must be filled before saving. The click handler overwrites the whole column in one transaction,
 * reports the outcome and closes the form.
 */
#include "catalog/modifObsnomenclator.h"

#include "app/principal.h"
#include "catalog/corectieReper.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TmodifObsnomenclatorFM::TmodifObsnomenclatorFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("modifObsnomenclatorFM"));
    setWindowTitle(QStringLiteral("Corecteaza alte informatii despre reper"));
    codEB = corectieReper::campCitire(this);
    denEB = corectieReper::campCitire(this);
    idreperEB = new QLineEdit(this);
    // Hidden because it only carries the product id to modifBBClick; it is left out of the layout
    // too.
    idreperEB->hide();
    obsnomenclatorMM = new QPlainTextEdit(this);
    obsnomenclatorMM->setReadOnly(true);
    obsnomenclatornoiMM = new QPlainTextEdit(this);
    modifBB = new QPushButton(QStringLiteral("SALVEAZA NOILE VALORI"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);
    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("Cod produs"), codEB);
    f->addRow(QStringLiteral("Denumire produs"), denEB);
    f->addRow(QStringLiteral("Alte informatii despre produs"), obsnomenclatorMM);
    f->addRow(new QLabel(QStringLiteral("    CORECTIE"), this));
    f->addRow(QStringLiteral("Alte informatii despre produs"), obsnomenclatornoiMM);
    auto *l = new QVBoxLayout(this);
    l->addLayout(f);
    l->addLayout(corectieReper::bareButoane(modifBB, iesireBB));
    connect(modifBB, &QPushButton::clicked, this, [this] { modifBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
}

TmodifObsnomenclatorFM::~TmodifObsnomenclatorFM() = default;

void TmodifObsnomenclatorFM::FormShow()
{
    obsnomenclatornoiMM->setFocus();
}

void TmodifObsnomenclatorFM::modifBBClick()
{
    platform::Database &db = principalFM()->facturareDB;
    try {
        platform::Transaction t(db);
        platform::Query q(db);
        q.setSql(QStringLiteral("update nomenclator set obsnomenclator=:pobs where idreper=:pidreper"));
        // The new text replaces the old one rather than being added to it. Blank space at both
        // ends is dropped, line breaks inside stay, and a box holding only spaces is saved as an
        // empty text.
        q.setParam(QStringLiteral("pobs"), obsnomenclatornoiMM->toPlainText().trimmed());
        // A text that is not a whole number converts to 0 here.
        q.setParam(QStringLiteral("pidreper"), idreperEB->text().toInt());
        q.exec();
        t.commit();
        // Placed after the commit and inside the try, so success is announced only when neither
        // the update nor the commit has thrown.
        platform::ui::message(QStringLiteral("Salvarea efectuata cu SUCCES!"), QStringLiteral("Succes"),
                              platform::ui::Icon::None);
    } catch (const platform::DbError &e) {
        platform::ui::warning(QStringLiteral("Eroare la corectia altor informatii ale reperului.\r\n") + e.message(),
                              QStringLiteral("Eroare"));
    }
    // Success and failure both end here, after their message.
    close();
}

TmodifObsnomenclatorFM *modifObsnomenclatorFM()
{
    return platform::ui::instance<TmodifObsnomenclatorFM>();
}
