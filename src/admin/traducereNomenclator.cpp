/*
 * Lets the user choose a language, browse the product names beside their translations and store
 * one translation at a time. The language, the search text and the all-languages box together
 * decide the SQL that construiesteLista builds, and changing one of them on the visible form
 * rebuilds the list. The grid and the panel below it share traducereQ: moving in the grid copies
 * the current row into the panel, and saving takes the product id from that same row. The
 * languages are column names of another table, so FormShow loads them before it builds the list.
 */
#include "admin/traducereNomenclator.h"

#include "app/principal.h"
#include "common/office/officeGridExport.h"
#include "common/office/officeLookups.h"
#include "platform/db/query.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TtraducereNomenclatorFM::TtraducereNomenclatorFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("traducereNomenclatorFM"));
    setWindowTitle(QStringLiteral("Traducere denumire repere"));
    resize(820, 560);
    limbiQ = new platform::Query(principalFM()->facturareDB, this);
    traducereQ = new platform::Query(principalFM()->facturareDB, this);

    limbaDBLCB = new platform::ui::LookupCombo(this);
    limbaDBLCB->setObjectName(QStringLiteral("limbaDBLCB"));
    cautaReperEB = new QLineEdit(this);
    toateLimbileCB = new QCheckBox(QStringLiteral("Afiseaza traducerea in toate limbile"), this);
    traducereDBG = new platform::ui::DbGrid(this);
    traducereDBG->setDataset(traducereQ);
    traducereDBG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    traducereDBG->setSelectionBehavior(QAbstractItemView::SelectRows);
    denreperLL = new QLabel(this);
    traducereLL = new QLabel(this);
    denreperTradusaEB = new QLineEdit(this);
    BitBtn2 = new QPushButton(this);
    BitBtn1 = new QPushButton(QStringLiteral("Exporta in fisier"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);

    auto *sus = new QGridLayout;
    sus->addWidget(new QLabel(QStringLiteral("Traduc denumirea reperelor in :"), this), 0, 0);
    sus->addWidget(limbaDBLCB, 0, 1);
    sus->addWidget(new QLabel(QStringLiteral("Cauta reper"), this), 1, 0);
    sus->addWidget(cautaReperEB, 1, 1);
    sus->addWidget(toateLimbileCB, 1, 2);
    auto *panou = new QGridLayout;
    panou->addWidget(denreperLL, 0, 0, 1, 2);
    panou->addWidget(traducereLL, 1, 0);
    panou->addWidget(denreperTradusaEB, 1, 1);
    panou->addWidget(BitBtn2, 1, 2);
    auto *jos = new QHBoxLayout;
    jos->addWidget(BitBtn1);
    jos->addStretch(1);
    jos->addWidget(iesireBB);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(sus);
    layout->addWidget(traducereDBG, 1);
    layout->addLayout(panou);
    layout->addLayout(jos);

    // An index change that comes while the form is not visible is ignored, because FormShow ends
    // by building the list itself.
    connect(limbaDBLCB, &QComboBox::currentIndexChanged, this, [this] {
        if (isVisible())
            construiesteLista();
    });
    connect(cautaReperEB, &QLineEdit::textChanged, this, [this] { construiesteLista(); });
    connect(toateLimbileCB, &QCheckBox::toggled, this, [this] { construiesteLista(); });
    // A move to another row refills the panel from the query, so text typed there and not saved is
    // replaced.
    connect(traducereDBG, &platform::ui::DbGrid::currentRowChanged, this, [this] { afiseazaRandCurent(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
}

TtraducereNomenclatorFM::~TtraducereNomenclatorFM() = default;

TtraducereNomenclatorFM *traducereNomenclatorFM()
{
    return platform::ui::instance<TtraducereNomenclatorFM>();
}

void TtraducereNomenclatorFM::FormShow()
{
    // Read before the combo is reloaded, so that a form shown again can return to the language
    // used last.
    const QString anterioara = limbaDBLCB->keyValue();
    limbiQ->close();
    // Each column of this table other than the three excluded ones counts as a language, so a
    // column added there appears in the list with no change here. current_schema() keeps out a
    // table of the same name in another schema.
    limbiQ->setSql(QStringLiteral("select column_name from information_schema.columns where table_name='traducere' "
                                  "and table_schema = current_schema() and column_name not in ( 'denraport', "
                                  "'dencamp', 'document') order by ordinal_position"));
    limbiQ->open();
    limbaDBLCB->setDataset(limbiQ, QStringLiteral("column_name"), QStringLiteral("column_name"));
    limbaDBLCB->reload();
    // When nothing was chosen before, or the former language is no longer found, the first one is
    // taken; -1 selects none when the query gave no rows.
    if (anterioara.isEmpty() || !limbaDBLCB->setKeyValue(anterioara))
        limbaDBLCB->setCurrentIndex(limbiQ->isEmpty() ? -1 : 0);
    construiesteLista();
}

void TtraducereNomenclatorFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    traducereQ->close();
    limbiQ->close();
}

QString TtraducereNomenclatorFM::limbaAleasa() const
{
    return limbaDBLCB->keyValue();
}

// Writes the whole SQL text anew on each call and then binds the parameters it contains. A clause
// and its parameter stand under the same condition, and the two must change together.
void TtraducereNomenclatorFM::construiesteLista()
{
    // The outer join keeps the names without a translation, which come once with an empty
    // language. With all languages shown, a name translated into two of them takes two rows.
    QString sql = QStringLiteral("SELECT d.iddenreper, d.denreper_ro, t.limba, t.denreper_tradus FROM denreper AS d "
                                 "LEFT OUTER JOIN denrepertraducere AS t ON t.iddenreper = d.iddenreper");
    // This continues the ON clause and must be added before WHERE. A name translated only into
    // another language thus still appears, with empty translation columns; the same test in WHERE
    // would remove it from the list.
    if (!toateLimbileCB->isChecked())
        sql += QStringLiteral(" AND (UPPER(TRIM(t.limba)) = UPPER(TRIM(:plimba)) OR t.denreper_tradus IS NULL)");
    const QString cautat = cautaReperEB->text().trimmed();
    if (!cautat.isEmpty())
        sql += QStringLiteral(" WHERE UPPER(d.denreper_ro) LIKE :pcauta");
    sql += QStringLiteral(" ORDER BY d.denreper_ro, t.limba");
    traducereQ->setSql(sql);
    // The query object is reused, so the parameters of the previous text go before the new ones
    // are set.
    traducereQ->clearParams();
    if (!toateLimbileCB->isChecked())
        traducereQ->setParam(QStringLiteral("plimba"), limbaAleasa());
    if (!cautat.isEmpty()) {
        // The words in the order typed, anything between and around them.
        QString tipar = cautat.toUpper();
        // For example "surub m8" becomes "SURUB%M8" here and "%SURUB%M8%" when bound: it matches
        // "SURUB ZINCAT M8X20" but not "M8 SURUB".
        tipar.replace(QLatin1Char(' '), QLatin1Char('%'));
        traducereQ->setParam(QStringLiteral("pcauta"), QString(QLatin1Char('%') + tipar + QLatin1Char('%')));
    }
    office::reimprospateazaSetDate(traducereQ);
    traducereDBG->setColumns({QStringLiteral("limba"), QStringLiteral("denreper_ro"), QStringLiteral("denreper_tradus")},
                             {QStringLiteral("Limba"), QStringLiteral("Denumire reper"), QStringLiteral("Traducere")},
                             {80, 320, 320});
    afiseazaRandCurent();
}

void TtraducereNomenclatorFM::afiseazaRandCurent()
{
    // Fields are read only when there is a current row; with a closed or empty query the texts are
    // cleared instead.
    const bool rand = traducereQ->isActive() && !traducereQ->isEmpty();
    const QString limbaRand = rand ? traducereQ->field(QStringLiteral("limba")).asString().trimmed() : QString();
    denreperLL->setText(rand ? traducereQ->field(QStringLiteral("denreper_ro")).asString() : QString());
    denreperTradusaEB->setText(rand ? traducereQ->field(QStringLiteral("denreper_tradus")).asString() : QString());
    // This label names the language of the row, or the chosen one for a row without translation.
    // The button names the chosen language, since that is the one BitBtn2Click writes.
    traducereLL->setText(QStringLiteral("Traducere in ") + (limbaRand.isEmpty() ? limbaAleasa() : limbaRand));
    BitBtn2->setText(QStringLiteral("Salveaza traducerea in ") + limbaAleasa());
}

void TtraducereNomenclatorFM::BitBtn2Click()
{
    if (!traducereQ->isActive() || traducereQ->isEmpty() || limbaAleasa().isEmpty())
        return;
    const int idDenReper = traducereQ->field(QStringLiteral("iddenreper")).asInteger();
    platform::Query sterge(principalFM()->facturareDB);
    // Deleting before inserting replaces an earlier translation instead of adding a second one,
    // and removes nothing if there was none. Case and outer spaces are ignored, so a row stored as
    // "EN " is also replaced when "en" is chosen.
    sterge.setSql(QStringLiteral("DELETE FROM denrepertraducere where iddenreper = :piddenreper AND "
                                 "UPPER(TRIM(limba)) = UPPER(TRIM(:plimba))"));
    sterge.setParam(QStringLiteral("piddenreper"), idDenReper);
    sterge.setParam(QStringLiteral("plimba"), limbaAleasa());
    sterge.exec();
    platform::Query adauga(principalFM()->facturareDB);
    adauga.setSql(QStringLiteral("INSERT INTO denrepertraducere (iddenreper, limba, denreper_tradus) VALUES "
                                 "(:piddenreper, :plimba, :pdenreper_tradus)"));
    adauga.setParam(QStringLiteral("piddenreper"), idDenReper);
    adauga.setParam(QStringLiteral("plimba"), limbaAleasa());
    // An empty translation is stored empty, so that the name prints empty.
    const QString tradus = denreperTradusaEB->text().trimmed();
    adauga.setParam(QStringLiteral("pdenreper_tradus"), tradus.isNull() ? QStringLiteral("") : tradus);
    adauga.exec();
    office::reimprospateazaSetDate(traducereQ);
    afiseazaRandCurent();
}

void TtraducereNomenclatorFM::BitBtn1Click()
{
    // The title carries the language chosen in the list, also while the grid shows all of them.
    office::exportaGridInExcel(traducereDBG, QStringLiteral("Traducere denumire repere in ") + limbaAleasa(),
                               QString());
    office::reimprospateazaSetDate(traducereQ);
}
