/*
 * Corrects a product's name and codes, which lie in two tables. The opener fills the read-only
 * current values, the hidden idreperEB and idDenReper; showing the form copies the current values
 * into the correction boxes. Saving first checks that a changed name and a changed main code are
 * unique, then updates both tables in one transaction, and last, if the box is ticked, rewrites
 * the name on the document lines.
 */
#include "catalog/modifDenReper.h"

#include "app/principal.h"
#include "catalog/corectieReper.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Turns an empty text into a typed null, so a cleared code is stored as NULL and not as an empty
// string.
QVariant textSauNull(const QString &text)
{
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

} // namespace

TmodifDenReperFM::TmodifDenReperFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("modifDenReperFM"));
    setWindowTitle(QStringLiteral("Corecteaza denumirea reperului"));
    resize(560, 300);
    codEB = corectieReper::campCitire(this);
    codBareEB = corectieReper::campCitire(this);
    denEB = corectieReper::campCitire(this);
    // Never shown: it only carries the product's id as text from the opener to the save.
    idreperEB = new QLineEdit(this);
    idreperEB->hide();
    codReperCorectaEB = new QLineEdit(this);
    codReperCorectaEB->setMaxLength(30);
    codBareCorectaEB = new QLineEdit(this);
    codBareCorectaEB->setMaxLength(30);
    denReperCorectaEB = new QLineEdit(this);
    inlocuiesteCB = new QCheckBox(QStringLiteral("Inlocuieste si pe documente denumirea"), this);
    modifBB = new QPushButton(QStringLiteral("SALVEAZA NOILE VALORI"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);
    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("Cod produs"), codEB);
    f->addRow(QStringLiteral("Cod secundar"), codBareEB);
    f->addRow(QStringLiteral("Denumire produs"), denEB);
    f->addRow(new QLabel(QStringLiteral("    CORECTIE"), this));
    f->addRow(QStringLiteral("Cod produs"), codReperCorectaEB);
    f->addRow(QStringLiteral("Cod secundar"), codBareCorectaEB);
    f->addRow(QStringLiteral("Denumire"), denReperCorectaEB);
    f->addRow(inlocuiesteCB);
    f->addRow(new QLabel(QStringLiteral("ATENTIE ! Noile valori trebuie sa fie unice, denumirile si codul principal "
                                        "nu se pot dubla."),
                         this));
    auto *l = new QVBoxLayout(this);
    l->addLayout(f);
    l->addLayout(corectieReper::bareButoane(modifBB, iesireBB));
    connect(modifBB, &QPushButton::clicked, this, [this] { modifBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
}

TmodifDenReperFM::~TmodifDenReperFM() = default;

// Prefilling means that a field the user leaves alone is saved back with its current value. The
// current-value boxes must therefore be filled before the form is shown.
void TmodifDenReperFM::FormShow()
{
    codReperCorectaEB->setText(codEB->text());
    codBareCorectaEB->setText(codBareEB->text());
    denReperCorectaEB->setText(denEB->text());
    denReperCorectaEB->setFocus();
}

void TmodifDenReperFM::modifBBClick()
{
    const QString den = denReperCorectaEB->text().trimmed();
    // The check receives only the name, with no id to leave this product out, so it runs only when
    // the name really differs. Changing "Surub" to "SURUB" differs in case alone and skips it.
    if (den.compare(denEB->text().trimmed(), Qt::CaseInsensitive) != 0
        && !utilityFM()->esteDenumireReperUnica(den)) {
        corectieReper::mesaj(QStringLiteral("Aceasta denumire este atribuita deja!\r\nNu puteti utiliza aceeasi "
                                            "denumire pentru doua repere diferite!\r\nNoua denumire NU a fost salvata!"));
        denReperCorectaEB->setFocus();
        return;
    }
    const int idReper = idreperEB->text().toInt();
    const QString cod = codReperCorectaEB->text().trimmed();
    // Same rule for the main code, though here the product's id goes along with the question. The
    // secondary code is not checked, in line with the notice on the form, which asks uniqueness of
    // names and main codes.
    if (cod.compare(codEB->text().trimmed(), Qt::CaseInsensitive) != 0
        && !utilityFM()->esteCodReperUnic(cod, idReper)) {
        corectieReper::mesaj(QStringLiteral("Acest cod de reper este atribuit deja!\r\nNu puteti utiliza aceelasi cod "
                                            "pentru doua repere diferite!\r\nNoua denumire NU a fost salvata!"));
        codReperCorectaEB->setFocus();
        return;
    }
    platform::Database &db = principalFM()->facturareDB;
    try {
        // One commit after both updates keeps name and codes together: if the second update fails,
        // the new name is not stored alone.
        platform::Transaction t(db);
        platform::Query q(db);
        // The name row has its own key, idDenReper, while the codes are found by the product's
        // idreper; the two ids must not be swapped.
        q.setSql(QStringLiteral("update denreper set denreper_ro=:pdenreper where iddenreper=:piddenreper"));
        q.setParam(QStringLiteral("pdenreper"), den);
        q.setParam(QStringLiteral("piddenreper"), idDenReper);
        q.exec();
        platform::Query c(db);
        c.setSql(QStringLiteral("update nomenclator set cod=:pcod, codbare=:pcodbare where idreper=:pidreper"));
        c.setParam(QStringLiteral("pcod"), textSauNull(cod));
        c.setParam(QStringLiteral("pcodbare"), textSauNull(codBareCorectaEB->text().trimmed()));
        c.setParam(QStringLiteral("pidreper"), idReper);
        c.exec();
        t.commit();
    } catch (const platform::DbError &e) {
        platform::ui::warning(QStringLiteral("Eroare la corectia denumirii reperului.\r\n") + e.message(),
                              QStringLiteral("Eroare"));
        // A database error ends the dialog, whereas a refused name or code above leaves it open
        // for another try.
        close();
        return;
    }
    platform::ui::message(QStringLiteral("Salvarea efectuata cu SUCCES!"), QStringLiteral("Succes"),
                          platform::ui::Icon::None);
    // Document lines hold their own copy of the product name, so without this step they keep the
    // old one.
    if (inlocuiesteCB->isChecked()) {
        for (const char *tabela : {"reperenir", "repereaviz", "reperebonfiscal", "reperebonfiscaldoarbon"}) {
            platform::Query q(db);
            // A table name can't be bound as a parameter, so it is put into the text from the
            // fixed list above; the name and the id are still bound.
            q.setSql(QStringLiteral("update %1 set denprodus=:pdenprodus where idreper=:pidreper")
                         .arg(QString::fromLatin1(tabela)));
            q.setParam(QStringLiteral("pdenprodus"), den);
            q.setParam(QStringLiteral("pidreper"), idReper);
            q.exec();
        }
    }
    close();
}

TmodifDenReperFM *modifDenReperFM()
{
    return platform::ui::instance<TmodifDenReperFM>();
}
