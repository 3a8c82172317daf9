/*
 * Lists the application's options from setaridiverse, filters them by number or text, and lets an
 * administrator change the value of one. Each change in a filter box goes through aplicaFiltru,
 * which rebuilds and reopens Query1; the query's signals then lead to incarcaOptiuneaCurenta,
 * which sets up a check box or a number box for the current option. salv2BBClick validates the
 * entry, stores it, has the main window reload its options and calls aplicaEfecteOptiune, so that
 * the menus change without a restart. The order matters: the value must be stored before the
 * options are reloaded.
 */
#include "admin/setariDiverse.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/keyfilters.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The disposition register's delete command and the separator before it.
void afiseazaStergereDispozitie(bool vizibil)
{
    // The command is found by its caption in all top-level windows, so each action with this
    // caption is shown or hidden, whichever window owns it. A changed caption would no longer be
    // found.
    const QWidgetList ferestre = QApplication::topLevelWidgets();
    for (QWidget *fereastra : ferestre) {
        for (QAction *actiune : fereastra->findChildren<QAction *>()) {
            // The ampersand marks a menu shortcut letter and is part of the text: "&Sterge
            // Documentul selectat" has to match too.
            QString text = actiune->text();
            text.remove(QLatin1Char('&'));
            if (text.trimmed().compare(QLatin1String("Sterge Documentul selectat"), Qt::CaseInsensitive) != 0)
                continue;
            actiune->setVisible(vizibil);
            // One action can sit in several menus or toolbars, so the separator is looked for in
            // each widget that holds it. Associated objects that are not widgets are skipped.
            for (QObject *o : actiune->associatedObjects()) {
                auto *meniu = qobject_cast<QWidget *>(o);
                if (!meniu)
                    continue;
                const QList<QAction *> actiuni = meniu->actions();
                const int i = actiuni.indexOf(actiune);
                // With i at 0 nothing stands before the command, and -1 means it was not found;
                // both would make i - 1 an invalid index.
                if (i > 0 && actiuni.at(i - 1)->isSeparator())
                    actiuni.at(i - 1)->setVisible(vizibil);
            }
        }
    }
}

} // namespace

TsetariDiverseFM::TsetariDiverseFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("setariDiverseFM"));
    setWindowTitle(QStringLiteral("C O N F I G U R A R E   A P L I C A T I E"));
    resize(1000, 640);
    auto *layout = new QVBoxLayout(this);

    auto *filtre = new QHBoxLayout;
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaximumWidth(90);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    filtre->addWidget(new QLabel(QStringLiteral("Optiunea nr."), this));
    filtre->addWidget(Edit1);
    filtre->addWidget(new QLabel(QStringLiteral("Cauta in text"), this));
    filtre->addWidget(Edit2, 1);
    layout->addLayout(filtre);

    Query1 = new platform::Query(principalFM()->facturareDB, this);
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(Query1);
    DBGrid1->setColumns(
        {QStringLiteral("idsetaridiverse"), QStringLiteral("densetare"), QStringLiteral("valoarecurenta")},
        {QStringLiteral("Nr."), QStringLiteral("Optiune"), QStringLiteral("Valoare")}, {50, 680, 80});
    layout->addWidget(DBGrid1, 1);

    auto *editare = new QGridLayout;
    optiuneLL = new QLabel(this);
    optiuneLL->setWordWrap(true);
    limiteLL = new QLabel(this);
    valoareCB = new QCheckBox(QStringLiteral("Activata"), this);
    valoareEB = new QLineEdit(this);
    valoareEB->setMaximumWidth(120);
    // The minus sign bypasses the integer filter so that negative values can be typed. A misplaced
    // one, as in "5-3", is caught when the text is parsed on saving.
    onKeyPress(valoareEB, [](QChar &k) {
        if (k != QLatin1Char('-'))
            platform::ui::filterIntegerKey(k);
    });
    salv2BB = new QPushButton(QStringLiteral("S A L V E A Z A"), this);
    inchideBB = new QPushButton(QStringLiteral("I N C H I D E"), this);
    editare->addWidget(optiuneLL, 0, 0, 1, 4);
    editare->addWidget(valoareCB, 1, 0);
    editare->addWidget(valoareEB, 1, 1);
    editare->addWidget(limiteLL, 1, 2);
    editare->setColumnStretch(2, 1);
    editare->addWidget(salv2BB, 1, 3);
    editare->addWidget(inchideBB, 1, 4);
    layout->addLayout(editare);

    connect(Edit1, &QLineEdit::textChanged, this, [this] { aplicaFiltru(); });
    connect(Edit2, &QLineEdit::textChanged, this, [this] { aplicaFiltru(); });
    connect(Query1, &platform::Query::moved, this, [this] { incarcaOptiuneaCurenta(); });
    // The columns are arranged first because a reopening rebuilds them, then the editor is loaded
    // from the new current row.
    connect(Query1, &platform::Query::reopened, this, [this] {
        aseazaColoanele();
        incarcaOptiuneaCurenta();
    });
    connect(DBGrid1, &platform::ui::DbGrid::currentRowChanged, this, [this] { incarcaOptiuneaCurenta(); });
    connect(salv2BB, &QPushButton::clicked, this, [this] { salv2BBClick(); });
    connect(inchideBB, &QPushButton::clicked, this, [this] { inchideBBClick(); });
}

TsetariDiverseFM::~TsetariDiverseFM() = default;

void TsetariDiverseFM::aseazaColoanele()
{
    // The option's text takes the width left by the number and the value;
    // reopening the list rebuilds the columns, so this runs after each.
    QHeaderView *antet = DBGrid1->horizontalHeader();
    antet->setStretchLastSection(false);
    // With fewer than three sections the calls below would address sections that do not exist.
    if (antet->count() < 3)
        return;
    antet->setSectionResizeMode(0, QHeaderView::Interactive);
    antet->setSectionResizeMode(1, QHeaderView::Stretch);
    antet->setSectionResizeMode(2, QHeaderView::Interactive);
    DBGrid1->setColumnWidth(0, 50);
    DBGrid1->setColumnWidth(2, 90);
}

TsetariDiverseFM *setariDiverseFM()
{
    return platform::ui::instance<TsetariDiverseFM>();
}

// Makes the main window read the options again; salv2BBClick calls it after the update so that the
// running program works with the new value.
void TsetariDiverseFM::incarcaSetariAplicatie()
{
    principalFM()->incarcaOptiuni(false);
}

// The filter runs first because it opens the list and so produces the columns that are then
// arranged. Text already in the filter boxes takes effect here.
void TsetariDiverseFM::FormShow()
{
    aplicaFiltru();
    aseazaColoanele();
}

void TsetariDiverseFM::FormActivate()
{
    utilityFM()->inregistreazaFereastra(objectName(), QStringLiteral("Configurare APLICATIE (setari diverse)"),
                                        windowTitle(), 1, QStringLiteral("admin"));
    utilityFM()->verificaDreptFereastra(this);
}

void TsetariDiverseFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    // A filter preset by one caller does not stay for the next.
    const QSignalBlocker b1(Edit1);
    const QSignalBlocker b2(Edit2);
    // Without the blockers, clearing a filled box would emit textChanged and run the query once
    // more while the window closes.
    Edit1->clear();
    Edit2->clear();
}

// Builds the select from the two filter boxes and reopens the list. An empty box adds no
// condition, and when both are filled an option must satisfy both.
void TsetariDiverseFM::aplicaFiltru()
{
    const QString numar = Edit1->text().trimmed();
    const QString cuvant = Edit2->text().trimmed();
    // The condition 1 = 1 is true for every row and lets each filter be appended with AND, whether
    // or not another came before it.
    QString sql = QStringLiteral("SELECT idsetaridiverse, densetare, tipsetare, minim, maxim, valoarecurenta "
                                 "FROM setaridiverse WHERE 1 = 1");
    // The number box matches the whole option number or any part of the description: 9 finds
    // option 9 and descriptions containing a 9, but not option 94 on account of its number.
    if (!numar.isEmpty())
        sql += QStringLiteral(" AND (CAST(idsetaridiverse AS text) = :pnumar "
                              "OR upper(densetare) LIKE '%' || upper(:pnumar) || '%')");
    if (!cuvant.isEmpty())
        sql += QStringLiteral(" AND upper(densetare) LIKE '%' || upper(:pcuvant) || '%'");
    sql += QStringLiteral(" ORDER BY idsetaridiverse");
    Query1->close();
    // Drops values left from the previous filter, whose placeholders may be absent from the new
    // SQL. For the same reason each parameter below is set only if its condition was added.
    Query1->clearParams();
    Query1->setSql(sql);
    if (!numar.isEmpty())
        Query1->setParam(QStringLiteral("pnumar"), numar);
    if (!cuvant.isEmpty())
        Query1->setParam(QStringLiteral("pcuvant"), cuvant);
    try {
        Query1->open();
    } catch (const platform::DbError &e) {
        platform::ui::error(QStringLiteral("Eroare la citirea setarilor!\r\n") + e.message());
    }
    // Also runs after a failed open, so that the editor matches the state the query was left in.
    incarcaOptiuneaCurenta();
}

// Prepares the editor for the current option. Both value controls are hidden first and one is
// shown again according to tipsetare: the check box for "B", the number box for anything else.
// Without a current row both stay hidden and saving is disabled.
void TsetariDiverseFM::incarcaOptiuneaCurenta()
{
    const bool areRand = Query1->isActive() && !Query1->isEmpty() && Query1->recNo() >= 0;
    valoareCB->setVisible(false);
    valoareEB->setVisible(false);
    salv2BB->setEnabled(areRand);
    if (!areRand) {
        optiuneLL->clear();
        limiteLL->clear();
        return;
    }
    optiuneLL->setText(Query1->field(QStringLiteral("idsetaridiverse")).asString() + QStringLiteral(". ")
                       + Query1->field(QStringLiteral("densetare")).asString());
    const int valoare = Query1->field(QStringLiteral("valoarecurenta")).asInteger();
    if (Query1->field(QStringLiteral("tipsetare")).asString() == QLatin1String("B")) {
        valoareCB->setVisible(true);
        // Any value other than 0 shows as ticked, but saving a ticked box stores 1.
        valoareCB->setChecked(valoare != 0);
        limiteLL->clear();
        return;
    }
    valoareEB->setVisible(true);
    valoareEB->setText(QString::number(valoare));
    const platform::Field minim = Query1->field(QStringLiteral("minim"));
    const platform::Field maxim = Query1->field(QStringLiteral("maxim"));
    // A null limit is left out of the text: with 0 and 10 it reads "minim 0, maxim 10", with only
    // the upper one "maxim 10".
    QString limite;
    if (!minim.isNull())
        limite += QStringLiteral("minim ") + minim.asString();
    if (!maxim.isNull())
        limite += (limite.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("maxim ") + maxim.asString();
    limiteLL->setText(limite);
}

// Checks the row, the user's right and the value, in that order, and stores the value only if all
// three pass. A refused number leaves the text in the box and puts the focus there for correction.
void TsetariDiverseFM::salv2BBClick()
{
    if (!Query1->isActive() || Query1->isEmpty() || Query1->recNo() < 0)
        return;
    // The options hold for the whole company (window rights among them):
    // only an administrator changes them.
    if (principalFM()->nivelDrept != 0) {
        platform::ui::warning(QStringLiteral("Numai utilizatorul cu drepturi de administrare poate modifica "
                                             "setarile aplicatiei.\r\nSolicitati modificarea administratorului "
                                             "aplicatiei."));
        return;
    }
    const int idSetare = Query1->field(QStringLiteral("idsetaridiverse")).asInteger();
    int valoare = 0;
    if (Query1->field(QStringLiteral("tipsetare")).asString() == QLatin1String("B")) {
        valoare = valoareCB->isChecked() ? 1 : 0;
    } else {
        // An empty box fails the conversion as well, so a numeric option cannot be saved without a
        // number.
        bool ok = false;
        valoare = valoareEB->text().trimmed().toInt(&ok);
        if (!ok) {
            platform::ui::warning(QStringLiteral("Completati o valoare numerica (numar intreg)!"));
            valoareEB->setFocus();
            return;
        }
        const platform::Field minim = Query1->field(QStringLiteral("minim"));
        const platform::Field maxim = Query1->field(QStringLiteral("maxim"));
        // Both limits are themselves allowed and a null one does not apply: with 0 and 10, the
        // values 0 and 10 pass while -1 and 11 are refused.
        if ((!minim.isNull() && valoare < minim.asInteger()) || (!maxim.isNull() && valoare > maxim.asInteger())) {
            platform::ui::warning(QStringLiteral("Valoarea nu este permisa pentru aceasta optiune (")
                                  + limiteLL->text() + QStringLiteral(")!"));
            valoareEB->setFocus();
            return;
        }
    }

    try {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral("UPDATE setaridiverse SET valoarecurenta = :pvaloarecurenta "
                                "WHERE idsetaridiverse = :pidsetaridiverse"));
        q.setParam(QStringLiteral("pvaloarecurenta"), valoare);
        q.setParam(QStringLiteral("pidsetaridiverse"), idSetare);
        q.exec();
        // The main window's options are reloaded before the menus are adjusted, so code called
        // from there can already rely on the new value. The grid is refreshed last.
        incarcaSetariAplicatie();
        aplicaEfecteOptiune(idSetare, valoare);
        Query1->refresh();
    } catch (const platform::DbError &e) {
        platform::ui::error(QStringLiteral("Eroare la salvarea setarii!\r\n") + e.message());
        return;
    }
    // Shows the option as stored. After a database error the method has already returned, so the
    // typed value remains.
    incarcaOptiuneaCurenta();
}

// Carries the saved option over to the menus of the running program. The numbers are
// idsetaridiverse values, so they must keep matching the rows of that table.
void TsetariDiverseFM::aplicaEfecteOptiune(int idSetare, int valoare)
{
    TutilityFM *u = utilityFM();
    if (idSetare == 23 || idSetare == 61)
        u->afiseazaMeniuriStergereDocumente(idSetare, valoare);
    if (idSetare == 94)
        afiseazaStergereDispozitie(valoare == 1);
    if (idSetare == 27) {
        // The action is looked up by name, and nothing happens if the main window does not return
        // one.
        if (QAction *import = principalFM()->actiune(QStringLiteral("ImportNOMENCLATOR1")))
            import->setVisible(valoare == 1);
    }
    // Not tied to an option number: it runs after each successful save.
    u->afiseazaMeniuriDocumenteTeren();
}

void TsetariDiverseFM::inchideBBClick()
{
    close();
}
