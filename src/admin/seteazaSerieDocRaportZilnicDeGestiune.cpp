/*
 * Lists the document series of the years that match a typed text and marks the selected one as
 * left out of, or put back into, the daily management report. The mark is the column
 * exclusadinrzg: NULL means included and 1 means excluded. Typing a year sets the query's
 * parameter and reads the list again, while the two menu commands go through marcheaza, which
 * updates the current row and then refreshes. The menu is prepared just before it opens, so its
 * commands follow the state of the selected series.
 */
#include "admin/seteazaSerieDocRaportZilnicDeGestiune.h"

#include "admin/adaugaSerieFactura.h"
#include "admin/ajutorFerestre.h"
#include "app/calendar.h"
#include "app/principal.h"
#include "catalog/utilityNomenclator.h"
#include "common/office/officeLookups.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

TseteazaSerieDocRaportZilnicDeGestiuneFM::TseteazaSerieDocRaportZilnicDeGestiuneFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("seteazaSerieDocRaportZilnicDeGestiuneFM"));
    setWindowTitle(QStringLiteral("Adauga / Elimina serie document din raportul zilnic de gestiune"));
    resize(720, 520);

    serieDocQ = new platform::Query(principalFM()->facturareDB, this);
    // The shared SELECT is extended by text replacement: the two new columns go in after nuafisa.
    // The searched text must match the end of that column list exactly, spaces included; otherwise
    // replace changes nothing and the columns are absent.
    QString select = selectSeriiDocument();
    select.replace(QStringLiteral(", nuafisa FROM seriedoc "),
                   QStringLiteral(", nuafisa, CASE WHEN exclusadinrzg IS NULL THEN '' ELSE 'X' END AS "
                                  "xexclusadinrzg, exclusadinrzg FROM seriedoc "));
    // The sort goes by column position. The added columns stand at the end of the list, so they do
    // not shift the positions used here. The year is cast to text so that LIKE can match a part of
    // it.
    serieDocQ->setSql(select + QStringLiteral("WHERE cast(anul AS char(4)) like (:panul) ORDER BY 5, 6, 2, 1"));

    anulEB = new QLineEdit(this);
    anulEB->setMaxLength(4);
    Image1 = new QToolButton(this);
    Image1->setText(QStringLiteral("?"));
    Image1->setToolTip(QStringLiteral("HELP online"));
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(serieDocQ);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setItemDelegate(new interfata::StilRanduri(
        [this](int rand, QFont &, QColor &culoare) {
            // The flag is read from the row being painted, not from the current one. A missing
            // column gives a negative index and the row stays black.
            const int coloana = serieDocQ->fieldIndex(QStringLiteral("exclusadinrzg"));
            const bool exclusa = coloana >= 0 && serieDocQ->fieldAt(rand, coloana).asInteger() > 0;
            culoare = exclusa ? QColor(Qt::red) : QColor(Qt::black);
        },
        DBGrid1));

    PopupMenu1 = new QMenu(this);
    excludeMI = PopupMenu1->addAction(QStringLiteral("EXCLUDE seria din raportul zilnic de gestiune"));
    includeMI = PopupMenu1->addAction(QStringLiteral("Seria selectata SA APARA in raportul zilnic de gestiune"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        // Sets which command is enabled before the menu appears.
        PopupMenu1Popup();
        // For a scrolling view the point comes in viewport coordinates, so the viewport does the
        // mapping to the screen.
        PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p));
    });

    auto *sus = new QHBoxLayout;
    sus->addWidget(new QLabel(QStringLiteral("Afiseaza seriile din anul"), this));
    sus->addWidget(anulEB);
    sus->addStretch(1);
    sus->addWidget(Image1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(sus);
    layout->addWidget(new QLabel(QStringLiteral("Serii de documente definite"), this));
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(new QLabel(QStringLiteral("X - seria nu apare in raportul de gestiune (EXCLUSA)"), this));

    connect(anulEB, &QLineEdit::textChanged, this, [this] { anulEBChange(); });
    connect(excludeMI, &QAction::triggered, this, [this] { excludeMIClick(); });
    connect(includeMI, &QAction::triggered, this, [this] { includeMIClick(); });
    connect(Image1, &QToolButton::clicked, this, [this] { Image1Click(); });
}

TseteazaSerieDocRaportZilnicDeGestiuneFM::~TseteazaSerieDocRaportZilnicDeGestiuneFM() = default;

TseteazaSerieDocRaportZilnicDeGestiuneFM *seteazaSerieDocRaportZilnicDeGestiuneFM()
{
    return platform::ui::instance<TseteazaSerieDocRaportZilnicDeGestiuneFM>();
}

void TseteazaSerieDocRaportZilnicDeGestiuneFM::FormShow()
{
    // A year already typed is kept. The default is set with signals blocked, so the list is read
    // once, by the call below, and not also through textChanged.
    if (anulEB->text().trimmed().isEmpty()) {
        const QSignalBlocker blocare(anulEB);
        anulEB->setText(QString::number(calendarFM()->citesteData().year()));
    }
    anulEBChange();
}

void TseteazaSerieDocRaportZilnicDeGestiuneFM::anulEBChange()
{
    // The typed text may stand anywhere in the year: "202" becomes "%202%" and finds 2020 to 2029,
    // while an empty box gives "%%" and finds any year that is not NULL.
    const QString anul = QLatin1Char('%') + anulEB->text().trimmed() + QLatin1Char('%');
    serieDocQ->setParam(QStringLiteral("panul"), anul);
    office::reimprospateazaSetDate(serieDocQ);
    DBGrid1->setColumns({QStringLiteral("descrtipdoc"), QStringLiteral("radacinaserie"), QStringLiteral("nrstart"),
                         QStringLiteral("nrajuns"), QStringLiteral("anul"), QStringLiteral("xexclusadinrzg")},
                        {QStringLiteral("Tip document"), QStringLiteral("Seria"), QStringLiteral("Nr. Pornire"),
                         QStringLiteral("Nr. ajuns"), QStringLiteral("Anul"), QStringLiteral("EXCLUSA")});
}

// Runs one of the two updates on the current series. The statement passed in must carry the
// :pidseriedoc parameter; with an empty list nothing is run.
void TseteazaSerieDocRaportZilnicDeGestiuneFM::marcheaza(const QString &sql)
{
    if (!serieDocQ->isActive() || serieDocQ->isEmpty())
        return;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(sql);
    q.setParam(QStringLiteral("pidseriedoc"), serieDocQ->field(QStringLiteral("idseriedoc")).asInteger());
    q.exec();
    // Reads the rows again so that the X and the red colour show the new state.
    office::reimprospateazaSetDate(serieDocQ);
}

void TseteazaSerieDocRaportZilnicDeGestiuneFM::excludeMIClick()
{
    marcheaza(QStringLiteral("UPDATE seriedoc SET exclusadinrzg = 1 WHERE idseriedoc = :pidseriedoc"));
}

void TseteazaSerieDocRaportZilnicDeGestiuneFM::includeMIClick()
{
    // NULL and not 0, because the list's CASE puts an X on any value that is not NULL.
    marcheaza(QStringLiteral("UPDATE seriedoc SET exclusadinrzg = NULL WHERE idseriedoc = :pidseriedoc"));
}

void TseteazaSerieDocRaportZilnicDeGestiuneFM::PopupMenu1Popup()
{
    // With no current row this is false, so the exclude command stays enabled and marcheaza
    // returns without an update.
    const bool exclusa = serieDocQ->isActive() && !serieDocQ->isEmpty()
                         && serieDocQ->field(QStringLiteral("exclusadinrzg")).asInteger() == 1;
    excludeMI->setEnabled(!exclusa);
    // Exactly one of the two commands is enabled at a time.
    includeMI->setEnabled(!excludeMI->isEnabled());
}

void TseteazaSerieDocRaportZilnicDeGestiuneFM::Image1Click()
{
    const QString adresa = adresaAjutor(QStringLiteral("serii-raport-zilnic"));
    if (!adresa.isEmpty())
        utilityFM()->deschideAdresaWeb(adresa);
}
