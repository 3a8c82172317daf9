/*
 * Replaces the net and gross weight stored for one product. The form fills neither idReper nor the
 * boxes with the current values, so both must be set from outside before it is of use. Typed keys
 * pass through a number filter and each new weight is reformatted when its box is left. The click
 * handler then compares the two weights, settles blanks and zeros, and writes both columns of the
 * nomenclator row in one transaction.
 */
#include "catalog/modifGreutateProdus.h"

#include "app/principal.h"
#include "catalog/corectieReper.h"
#include "catalog/reguliPret.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TmodifGreutateProdusFM::TmodifGreutateProdusFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("modifGreutateProdusFM"));
    setWindowTitle(QStringLiteral("Modifica greutatea KG/UM la produs"));
    codEB = corectieReper::campCitire(this);
    denEB = corectieReper::campCitire(this);
    accizaEB = corectieReper::campCitire(this);
    greutateBrutaEB = corectieReper::campCitire(this);
    umEB = corectieReper::campCitire(this);
    accizaNouEB = new QLineEdit(this);
    greutateBrutaNouaEB = new QLineEdit(this);
    modifBB = new QPushButton(QStringLiteral("Modifica KG/UM"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);
    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("Cod produs"), codEB);
    f->addRow(QStringLiteral("Denumire produs"), denEB);
    f->addRow(QStringLiteral("Greutate KG/UM NET"), accizaEB);
    f->addRow(QStringLiteral("BRUT"), greutateBrutaEB);
    f->addRow(QStringLiteral("UM"), umEB);
    f->addRow(QStringLiteral("Valoarea noua KG/UM NET"), accizaNouEB);
    f->addRow(QStringLiteral("BRUT"), greutateBrutaNouaEB);
    auto *l = new QVBoxLayout(this);
    l->addLayout(f);
    l->addLayout(corectieReper::bareButoane(modifBB, iesireBB));
    for (QLineEdit *e : {accizaNouEB, greutateBrutaNouaEB}) {
        // The filter returns true for Enter, which walks the form: from the new net box to the new
        // gross box, and from there to the save button. The cast is needed because a QLineEdit
        // pointer and a QPushButton pointer have no common type for the conditional.
        onKeyPress(e, [this, e](QChar &k) {
            if (corectieReper::filtreazaNumar(k, QStringLiteral("Greutatea accepta numai CIFRE !")))
                (e == accizaNouEB ? static_cast<QWidget *>(greutateBrutaNouaEB) : modifBB)->setFocus();
        });
        onExit(e, [e] {
            reguliPret::aplicaSeparatori();
            e->setText(utilityFM()->formateazaNumar(e->text(), 4));
        });
    }
    connect(modifBB, &QPushButton::clicked, this, [this] { modifBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
}

TmodifGreutateProdusFM::~TmodifGreutateProdusFM() = default;

void TmodifGreutateProdusFM::FormShow()
{
    accizaNouEB->setFocus();
}

void TmodifGreutateProdusFM::modifBBClick()
{
    QString neta = accizaNouEB->text().trimmed();
    QString bruta = greutateBrutaNouaEB->text().trimmed();
    // The comparison needs both weights, since a blank one is copied from the other further down
    // and so ends up equal. Net 3 with gross 2 stops here and keeps the window open; net 3 with
    // gross 3 passes.
    if (!neta.isEmpty() && !bruta.isEmpty() && corectieReper::numar(neta) > corectieReper::numar(bruta)) {
        corectieReper::mesaj(QStringLiteral("Greutatea BRUTA este mai mica decat greutatea NETA!\r\nModificati una "
                                            "dintre greutati asfel incat Greutatea BRUTA sa fie mai mare sau egala cu "
                                            "Greutatea NETA"),
                             QStringLiteral("Mesaj"));
        greutateBrutaNouaEB->setFocus();
        return;
    }
    // One typed weight serves for both columns: net 3 with a blank gross stores 3 and 3, and the
    // reverse works the same way.
    if (bruta.isEmpty())
        bruta = neta;
    if (neta.isEmpty())
        neta = bruta;
    // A weight other than 0 is converted at once, while 0 is first put to the user. Agreeing binds
    // 0; declining does not cancel the save but binds a null, so that column becomes NULL.
    auto valoare = [](const QString &text, const QString &intrebare) -> QVariant {
        const double v = corectieReper::numar(text);
        if (v != 0)
            return reguliPret::numarSql(v);
        if (corectieReper::intreabaDa(intrebare, QStringLiteral("ATENTIONARE"), true))
            return reguliPret::numarSql(0);
        return QVariant(QMetaType::fromType<QString>());
    };
    // Both questions are asked before the transaction starts, so it does not stay open while a
    // dialog waits for an answer.
    const QVariant pNeta = valoare(neta, QStringLiteral("Valoarea greutatii NETE este 0. Doriti salvarea acestei "
                                                        "valori ?"));
    const QVariant pBruta = valoare(bruta, QStringLiteral("Valoarea greutatii BRUTE este 0. Doriti salvarea acestei "
                                                          "valori ?"));
    platform::Database &db = principalFM()->facturareDB;
    try {
        platform::Transaction t(db);
        platform::Query q(db);
        // The casts give the database a numeric whatever type the value was bound as, and a null
        // stays NULL through them.
        q.setSql(QStringLiteral("update nomenclator set greutate=CAST(:pgreutate AS numeric), "
                                "greutatebruta=CAST(:pgreutatebruta AS numeric) where idreper=:pidreper "));
        q.setParam(QStringLiteral("pgreutate"), pNeta);
        q.setParam(QStringLiteral("pgreutatebruta"), pBruta);
        q.setParam(QStringLiteral("pidreper"), idReper);
        q.exec();
        t.commit();
    } catch (const platform::DbError &) {
        corectieReper::mesaj(QStringLiteral("A aparut o eroare la modificarea greutatii."));
    }
    // Reached after a commit and after a caught database error alike; only the net and gross check
    // leaves the window open.
    close();
}

TmodifGreutateProdusFM *modifGreutateProdusFM()
{
    return platform::ui::instance<TmodifGreutateProdusFM>();
}
