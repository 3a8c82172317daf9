/*
 * Lists the document series whose type has doccasa = 1 next to the cash desk each is bound to, and
 * lets the user set, change or remove that binding. The context menu acts on the current row of
 * serieQ: binding first opens Panel1 with the desks from casierieQ, and BitBtn3Click then writes
 * to seriedoccasierie. Removing deletes the binding row directly. Both queries are opened on
 * demand and closed with the window.
 */
#include "cash/asociazaSerieDocumentCasa.h"

#include "app/principal.h"
#include "common/office/officeLookups.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TasociazaSerieDocumentCasaFM::TasociazaSerieDocumentCasaFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("asociazaSerieDocumentCasaFM"));
    setWindowTitle(QStringLiteral("Asociaza Serii Chitante Emise - Casierie (Registru de Casa)"));
    resize(720, 480);

    serieQ = new platform::Query(principalFM()->facturareDB, this);
    casierieQ = new platform::Query(principalFM()->facturareDB, this);
    Label1 = new QLabel(QStringLiteral("(Click dreapta pe inregistrarea dorita pentru a AsosicaModica/Sterge)"), this);
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(serieQ);
    // The grid is for reading; bindings are changed through the context menu and Panel1.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);

    Panel1 = new QWidget(this);
    casieriaDBLCB = new platform::ui::LookupCombo(Panel1);
    BitBtn3 = new QPushButton(QStringLiteral("Asociaza seria selectata"), Panel1);
    auto *panou = new QHBoxLayout(Panel1);
    panou->addWidget(new QLabel(QStringLiteral("CASA"), Panel1));
    panou->addWidget(casieriaDBLCB, 1);
    panou->addWidget(BitBtn3);
    // The panel stays hidden until afisaMIClick has filled the desk list.
    Panel1->setVisible(false);
    okBB = new QPushButton(QStringLiteral("IESIRE"), this);

    PopupMenu1 = new QMenu(this);
    afisaMI = PopupMenu1->addAction(QStringLiteral("Asociaza/Modifica Serie document-Casa"));
    Stergeasociereaexistenta1 = PopupMenu1->addAction(QStringLiteral("Sterge asocierea existenta"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports this position in viewport coordinates, so it is mapped through the
    // viewport; mapping through the grid itself would shift the menu by the header.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });

    auto *jos = new QHBoxLayout;
    jos->addStretch(1);
    jos->addWidget(okBB);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(Panel1);
    layout->addLayout(jos);

    connect(afisaMI, &QAction::triggered, this, [this] { afisaMIClick(); });
    connect(Stergeasociereaexistenta1, &QAction::triggered, this, [this] { Stergeasociereaexistenta1Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(okBB, &QPushButton::clicked, this, [this] { okBBClick(); });
}

TasociazaSerieDocumentCasaFM::~TasociazaSerieDocumentCasaFM() = default;

TasociazaSerieDocumentCasaFM *asociazaSerieDocumentCasaFM()
{
    return platform::ui::instance<TasociazaSerieDocumentCasaFM>();
}

void TasociazaSerieDocumentCasaFM::deschideSerii()
{
    serieQ->close();
    // The LEFT JOINs keep series that have no desk yet; they appear with an empty CASA cell and
    // can be bound from there. A last number below the start is shown as 0: with start 100, a
    // missing or 0 nrajuns gives 0, while 105 stays 105.
    serieQ->setSql(QStringLiteral(
        "SELECT s.idseriedoc, c.idcasierie, c.dencasierie, td.descrtipdoc, s.radacinaserie, s.nrstart, "
        "CASE WHEN coalesce(s.nrajuns, 0) < coalesce(s.nrstart, 0) THEN 0 ELSE s.nrajuns END AS nrajuns, s.anul "
        "FROM seriedoc s "
        "JOIN tipfactura tf ON tf.tipfactura = s.tipfactura "
        "JOIN tipdoc td ON td.tipdoc = tf.tipdoc "
        "LEFT JOIN seriedoccasierie sc ON sc.idseriedoc = s.idseriedoc "
        "LEFT JOIN casierie c ON c.idcasierie = sc.idcasierie "
        "WHERE td.doccasa = 1 "
        "ORDER BY s.anul DESC, td.descrtipdoc, s.radacinaserie"));
    serieQ->open();
    // idseriedoc is selected but not shown; the binding and removal code reads it from the current
    // row.
    DBGrid1->setColumns({QStringLiteral("dencasierie"), QStringLiteral("descrtipdoc"), QStringLiteral("radacinaserie"),
                         QStringLiteral("nrstart"), QStringLiteral("nrajuns"), QStringLiteral("anul")},
                        {QStringLiteral("CASA"), QStringLiteral("Tip document"), QStringLiteral("Seria"),
                         QStringLiteral("Nr. Pornire"), QStringLiteral("Nr. ajuns"), QStringLiteral("Anul")},
                        {180, 200, 80, 80, 80, 60});
}

void TasociazaSerieDocumentCasaFM::FormShow()
{
    // FormClose closed the list, so each showing queries it again, and a panel left open last time
    // is hidden.
    Panel1->setVisible(false);
    deschideSerii();
}

void TasociazaSerieDocumentCasaFM::FormClose(platform::ui::CloseAction &)
{
    serieQ->close();
    casierieQ->close();
}

void TasociazaSerieDocumentCasaFM::afisaMIClick()
{
    // The desks are queried again on each call, so desks added since the last time appear.
    casierieQ->close();
    casierieQ->setSql(QStringLiteral("SELECT idcasierie, dencasierie FROM casierie ORDER BY dencasierie"));
    casierieQ->open();
    casieriaDBLCB->setDataset(casierieQ, QStringLiteral("idcasierie"), QStringLiteral("dencasierie"));
    // No desk is preselected. Pressing the button without a choice then yields key 0, and
    // BitBtn3Click writes nothing.
    casieriaDBLCB->setCurrentIndex(-1);
    Panel1->setVisible(true);
}

void TasociazaSerieDocumentCasaFM::BitBtn3Click()
{
    const int idCasierie = casieriaDBLCB->keyValue().toInt();
    // Without a chosen desk or a current series the write is skipped, and the click just closes
    // the panel.
    if (idCasierie > 0 && serieQ->isActive() && !serieQ->isEmpty()) {
        platform::Database &bd = principalFM()->facturareDB;
        const int idSerie = serieQ->field(QStringLiteral("idseriedoc")).asInteger();
        platform::Query q(bd);
        // Both statements below use these two parameter names, so the values are set once, ahead
        // of them.
        q.setParam(QStringLiteral("pidseriedoc"), idSerie);
        q.setParam(QStringLiteral("pidcasierie"), idCasierie);
        try {
            // The insert is tried first and a DbError from it leads to the update, so one button
            // serves a new binding and a changed one. An error raised by the update itself is not
            // caught here and reaches the caller.
            q.setSql(QStringLiteral("INSERT INTO seriedoccasierie (idseriedoc, idcasierie) VALUES (:pidseriedoc, :pidcasierie)"));
            q.exec();
        } catch (const platform::DbError &) {
            // The series is bound already: the binding moves to the chosen desk.
            q.setSql(QStringLiteral("UPDATE seriedoccasierie SET idcasierie = :pidcasierie WHERE idseriedoc = :pidseriedoc"));
            q.exec();
        }
        office::reimprospateazaSetDate(serieQ);
    }
    Panel1->setVisible(false);
    // The desk query is released until the next afisaMIClick, and the combo is reloaded after its
    // dataset has closed.
    casierieQ->close();
    casieriaDBLCB->reload();
}

void TasociazaSerieDocumentCasaFM::stergeAsociere()
{
    // Reading a field needs a current row, so a closed or empty list ends here.
    if (!serieQ->isActive() || serieQ->isEmpty())
        return;
    const int idSerie = serieQ->field(QStringLiteral("idseriedoc")).asInteger();
    if (idSerie > 0) {
        try {
            platform::Query q(principalFM()->facturareDB);
            // Just the binding row goes; the series itself stays in seriedoc. For a series without
            // a desk the statement matches no rows, which is not an error.
            q.setSql(QStringLiteral("DELETE FROM seriedoccasierie WHERE idseriedoc = :pidseriedoc"));
            q.setParam(QStringLiteral("pidseriedoc"), idSerie);
            q.exec();
        } catch (const platform::DbError &) {
        }
    }
    // The list is read again so that the CASA column shows the state now stored.
    office::reimprospateazaSetDate(serieQ);
}

void TasociazaSerieDocumentCasaFM::Stergeasociereaexistenta1Click()
{
    stergeAsociere();
}

void TasociazaSerieDocumentCasaFM::okBBClick()
{
    close();
}
