/*
 * Maintains the table of VAT rates: lists them, adds a rate with its start date, and through the
 * grid's context menu deletes, closes, reopens or marks one as implicit. The menu commands act on
 * the current row of tvaQ and stop when it is closed or empty. Closing, reopening and marking go
 * through actualizeazaRandCurent, which updates that row by its id and refreshes the list; adding
 * and deleting run in their own transactions and then reopen tvaQ. Typed rates and dates are
 * converted by utilityFM before they reach the database.
 */
#include "admin/tvaNou.h"

#include "admin/ajutorFerestre.h"
#include "app/calendar.h"
#include "app/calendarOKCancel.h"
#include "app/principal.h"
#include "common/office/officeLookups.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TtvaNouFM::TtvaNouFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("tvaNouFM"));
    setWindowTitle(QStringLiteral("Preluare TVA nou"));
    resize(560, 480);

    tvaQ = new platform::Query(principalFM()->facturareDB, this);
    tvaQ->setSql(QStringLiteral("select * from cotatva order by cotatva"));
    tvaDBG = new platform::ui::DbGrid(this);
    tvaDBG->setDataset(tvaQ);

    auto *panou = new QGroupBox(QStringLiteral("  Adauga valoare noua cota TVA"), this);
    tvaEB = new QLineEdit(panou);
    dataEB = new QLineEdit(panou);
    dataEB->setReadOnly(true);
    implicitCB = new QCheckBox(QStringLiteral("IMPLICIT"), panou);
    salvBB = new QPushButton(QStringLiteral("Salveaza"), panou);
    BitBtn3 = new QPushButton(QStringLiteral("IESIRE"), this);
    auto *grila = new QGridLayout(panou);
    valoareTvaLL = interfata::adaugaRand(grila, 0, QStringLiteral("Valoare TVA"), tvaEB);
    interfata::adaugaRand(grila, 1, QStringLiteral("Valabil incepand cu data"), dataEB);
    grila->addWidget(implicitCB, 2, 1);
    grila->addWidget(salvBB, 3, 1);

    PopupMenu1 = new QMenu(this);
    StergevaloareTVA1 = PopupMenu1->addAction(QStringLiteral("Sterge valoare TVA"));
    AdaugaTVA1 = PopupMenu1->addAction(QStringLiteral("Adauga TVA"));
    InchidecotaTVA1 = PopupMenu1->addAction(QStringLiteral("Inchide cota TVA selectata incepand cu data..."));
    DeschidecotaTVA1 = PopupMenu1->addAction(QStringLiteral("Deschide cota TVA selectata incepand cu data ..."));
    implicitDaMI = PopupMenu1->addAction(QStringLiteral("IMPLICIT - DA"));
    implicitNuMI = PopupMenu1->addAction(QStringLiteral("IMPLICIT - NU"));
    tvaDBG->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu items are enabled or disabled for the current row before the menu opens.
    connect(tvaDBG, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        PopupMenu1Popup();
        PopupMenu1->popup(tvaDBG->viewport()->mapToGlobal(p));
    });

    auto *jos = new QHBoxLayout;
    jos->addStretch(1);
    jos->addWidget(BitBtn3);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("   Lista valori TVA"), this));
    layout->addWidget(tvaDBG, 1);
    layout->addWidget(panou);
    layout->addLayout(jos);

    onKeyPress(tvaEB, [this](QChar &tasta) { tvaEBKeyPress(tasta); });
    // Return true means the key is handled here; other keys go on to the field. Moving the focus
    // to the button also leaves the field, which is when tvaEBExit formats the rate.
    onKeyDown(tvaEB, [this](int tasta, Qt::KeyboardModifiers) {
        if (tasta != Qt::Key_Return && tasta != Qt::Key_Enter)
            return false;
        salvBB->setFocus();
        return true;
    });
    interfata::laIntrare(tvaEB, [this] { tvaEBEnter(); });
    onExit(tvaEB, [this] { tvaEBExit(); });
    interfata::laClick(dataEB, [this] { dataEBClick(); });
    // The field is read-only: the typed character is dropped and the calendar opens, just as on a
    // click.
    onKeyPress(dataEB, [this](QChar &tasta) {
        tasta = QChar();
        dataEBClick();
    });
    interfata::laIntrare(tvaDBG, [this] { tvaDBGEnter(); });

    connect(salvBB, &QPushButton::clicked, this, [this] { salvBBClick(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(StergevaloareTVA1, &QAction::triggered, this, [this] { StergevaloareTVA1Click(); });
    connect(AdaugaTVA1, &QAction::triggered, this, [this] { AdaugaTVA1Click(); });
    connect(InchidecotaTVA1, &QAction::triggered, this, [this] { InchidecotaTVA1Click(); });
    connect(DeschidecotaTVA1, &QAction::triggered, this, [this] { DeschidecotaTVA1Click(); });
    connect(implicitDaMI, &QAction::triggered, this, [this] { implicitDaMIClick(); });
    connect(implicitNuMI, &QAction::triggered, this, [this] { implicitNuMIClick(); });
}

TtvaNouFM::~TtvaNouFM() = default;

TtvaNouFM *tvaNouFM()
{
    return platform::ui::instance<TtvaNouFM>();
}

// The query is reopened at each showing, so the list reflects the table as it is now. The rate
// field is emptied, while the date and the implicit box keep what they held.
void TtvaNouFM::FormShow()
{
    tvaQ->close();
    tvaQ->open();
    tvaDBG->setColumns({QStringLiteral("cotatva"), QStringLiteral("datastart"), QStringLiteral("datafinal"),
                        QStringLiteral("implicit")},
                       {QStringLiteral("Cota TVA"), QStringLiteral("Data Start"), QStringLiteral("Data Final"),
                        QStringLiteral("Implicit")});
    tvaQ->first();
    tvaEB->clear();
}

void TtvaNouFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    tvaQ->close();
}

// These settings are shared by the program, so the separators are set again on entry, before the
// number is typed and then formatted by tvaEBExit.
void TtvaNouFM::tvaEBEnter()
{
    platform::formatSettings().thousandSeparator = principalFM()->separatorMii;
    platform::formatSettings().decimalSeparator = principalFM()->separatorZecimal;
}

void TtvaNouFM::tvaEBExit()
{
    tvaEB->setText(utilityFM()->formateazaNumar(tvaEB->text(), 2));
}

// Works through the reference: what tasta holds on return is what the field receives, and a null
// character cancels the key. A typed "9.5" therefore becomes "9,5".
void TtvaNouFM::tvaEBKeyPress(QChar &tasta)
{
    if (tasta == QLatin1Char('.')) {
        tasta = QLatin1Char(',');
        return;
    }
    // Codes below 32 are control characters such as Backspace (8); refusing them would block
    // editing and show the message for them.
    if (tasta.isDigit() || tasta == QLatin1Char(',') || tasta == QLatin1Char('-') || tasta.unicode() < 32)
        return;
    tasta = QChar();
    interfata::mesaj(QStringLiteral("TVA-ul accepta numai CIFRE !"), QStringLiteral("Mesaj"), platform::ui::Icon::None);
}

void TtvaNouFM::dataEBClick()
{
    platform::ui::showModal(calendarFM());
    dataEB->setText(calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy")));
    // After the date is chosen the focus goes to what is still needed: the rate if it is empty,
    // otherwise the save button.
    if (tvaEB->text().trimmed().isEmpty())
        tvaEB->setFocus();
    else
        salvBB->setFocus();
}

void TtvaNouFM::salvBBClick()
{
    if (tvaEB->text().trimmed().isEmpty())
        return;
    // A rate or a date that does not convert stops here, before anything is written.
    const double cota = utilityFM()->textInNumar(tvaEB->text());
    const QString dataStart = utilityFM()->convertesteDataPentruSql(dataEB->text());

    platform::Database &bd = principalFM()->facturareDB;
    try {
        platform::Transaction tranzactie(bd);
        platform::Query q(bd);
        // No final date is given here; InchidecotaTVA1Click sets one later.
        q.setSql(QStringLiteral("insert into cotatva( cotatva, datastart, implicit)"
                                "values(:pcotatva, :pdatastart, :pimplicit)"));
        q.setParam(QStringLiteral("pcotatva"), cota);
        q.setParam(QStringLiteral("pdatastart"), dataStart);
        // This form writes implicit as 1 or NULL and not as 0, here and in the two menu commands.
        // The null carries the integer type of the column's other value.
        q.setParam(QStringLiteral("pimplicit"),
                   implicitCB->isChecked() ? QVariant(1) : QVariant(QMetaType(QMetaType::Int)));
        q.exec();
        tranzactie.commit();
    } catch (const platform::DbError &) {
        // On failure the rate, the date and the box stay as they were, so the user can correct
        // them and save again.
        interfata::mesaj(QStringLiteral("Eroare la salvarea TVA-ului ."), QString(), platform::ui::Icon::None);
        tvaEB->setFocus();
        return;
    }
    // Only the rate is cleared, so several rates with the same start date can be entered one after
    // another. Reopening the query brings the new row into the grid.
    tvaEB->clear();
    tvaQ->close();
    tvaQ->open();
}

void TtvaNouFM::BitBtn3Click()
{
    close();
}

void TtvaNouFM::AdaugaTVA1Click()
{
    valoareTvaLL->setVisible(true);
    tvaEB->setVisible(true);
    salvBB->setVisible(true);
}

// Deletes the selected rate after two checks: no row of nomenclator may refer to it, and it may
// not be the last one in the list. Each refusal has its own message and leaves the table
// unchanged.
void TtvaNouFM::StergevaloareTVA1Click()
{
    if (!tvaQ->isActive() || tvaQ->isEmpty())
        return;
    // The id is taken once, so the check and the DELETE concern the same rate.
    const int id = tvaQ->field(QStringLiteral("idcotatva")).asInteger();
    platform::Database &bd = principalFM()->facturareDB;
    platform::Query folosita(bd);
    // One matching row is enough to refuse. A rate still in use can be ended with
    // InchidecotaTVA1Click instead, which keeps its row and so the references to it.
    folosita.setSql(QStringLiteral("select idcotatva from nomenclator where idcotatva=:pid"));
    folosita.setParam(QStringLiteral("pid"), id);
    folosita.open();
    if (!folosita.isEmpty()) {
        interfata::mesaj(QStringLiteral("Aceasta cota de TVA este atasata la cel putin un reper.\nNu poate fi stearsa."),
                         QString(), platform::ui::Icon::None);
        return;
    }
    // Counts the rows as the grid loaded them: with a single rate listed, the deletion would leave
    // none.
    if (tvaQ->recordCount() == 1) {
        interfata::mesaj(QStringLiteral("Lista cotelor de TVA nu poate fi goala !"), QString(),
                         platform::ui::Icon::None);
        return;
    }
    try {
        platform::Transaction tranzactie(bd);
        platform::Query q(bd);
        q.setSql(QStringLiteral("delete from cotatva where idcotatva=:pid"));
        q.setParam(QStringLiteral("pid"), id);
        q.exec();
        tranzactie.commit();
    } catch (const platform::DbError &) {
        interfata::mesaj(QStringLiteral("Eroare la stergerea TVA-ului ."), QString(), platform::ui::Icon::None);
        return;
    }
    tvaQ->close();
    tvaQ->open();
}

// Shows the calendar under the given title and waits for it to close before reading the date. Both
// callers take an empty result as no choice and change nothing.
QString TtvaNouFM::alegeData(const QString &titlu)
{
    TcalendarOKCancelFM *calendar = calendarOKCancelFM();
    calendar->setWindowTitle(titlu);
    platform::ui::showModal(calendar);
    return calendar->dataAleasa;
}

// Runs one UPDATE on the selected rate. The SQL must contain :pidcotatva, which is bound here from
// the current row, so callers first make sure that there is one.
void TtvaNouFM::actualizeazaRandCurent(const QString &sql, const QString &parametru, const QVariant &valoare)
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(sql);
    // An empty name means that the statement has no value of its own to bind, as with the two
    // IMPLICIT commands; valoare is then ignored.
    if (!parametru.isEmpty())
        q.setParam(parametru, valoare);
    q.setParam(QStringLiteral("pidcotatva"), tvaQ->field(QStringLiteral("idcotatva")).asInteger());
    q.exec();
    // The refresh comes after the update, so the grid shows the stored values.
    office::reimprospateazaSetDate(tvaQ);
}

void TtvaNouFM::InchidecotaTVA1Click()
{
    if (!tvaQ->isActive() || tvaQ->isEmpty())
        return;
    const QString data = alegeData(QStringLiteral("Inchide cota de TVA incepand cu data"));
    if (data.isEmpty())
        return;
    // Only the final date changes; the start date and the implicit mark stay.
    actualizeazaRandCurent(QStringLiteral("UPDATE cotatva SET datafinal = :pdatafinal WHERE idcotatva=:pidcotatva"),
                           QStringLiteral("pdatafinal"), utilityFM()->convertesteDataPentruSql(data));
}

void TtvaNouFM::DeschidecotaTVA1Click()
{
    if (!tvaQ->isActive() || tvaQ->isEmpty())
        return;
    const QString data = alegeData(QStringLiteral("Deschide cota de TVA incepand cu data"));
    if (data.isEmpty())
        return;
    // The start is moved and the end removed in one statement, so the former period is not kept. A
    // rate valid from 01.01.2020 to 31.12.2024 and reopened from 01.06.2025 ends up starting on
    // 01.06.2025 with no final date.
    actualizeazaRandCurent(
        QStringLiteral("UPDATE cotatva SET datastart = :pdatastart, datafinal = NULL WHERE idcotatva=:pidcotatva"),
        QStringLiteral("pdatastart"), utilityFM()->convertesteDataPentruSql(data));
}

void TtvaNouFM::implicitDaMIClick()
{
    if (!tvaQ->isActive() || tvaQ->isEmpty())
        return;
    // The condition on the id limits the change to the selected rate; the marks of the other rows
    // are not touched.
    actualizeazaRandCurent(QStringLiteral("UPDATE cotatva SET implicit = 1 WHERE idcotatva=:pidcotatva"), QString(),
                           QVariant());
}

void TtvaNouFM::implicitNuMIClick()
{
    if (!tvaQ->isActive() || tvaQ->isEmpty())
        return;
    actualizeazaRandCurent(QStringLiteral("UPDATE cotatva SET implicit = NULL WHERE idcotatva=:pidcotatva"),
                           QString(), QVariant());
}

// Enables just the command that would change the current row: NU when its mark is 1, DA otherwise.
// With no current row DA is enabled, and implicitDaMIClick then returns without doing anything.
void TtvaNouFM::PopupMenu1Popup()
{
    const bool implicit = tvaQ->isActive() && !tvaQ->isEmpty()
                          && tvaQ->field(QStringLiteral("implicit")).asInteger() == 1;
    implicitNuMI->setEnabled(implicit);
    implicitDaMI->setEnabled(!implicit);
}

void TtvaNouFM::tvaDBGEnter()
{
    utilityFM()->afiseazaMeniuContextual(PopupMenu1, tvaDBG);
}
