// The e-transport window's aids: vehicle and trailer numbers and unloading
// places used before in declarations, the colouring of documents found in the
// database, and the window's menu of related windows.
#include "taxauthority/anafPrelRoTransport.h"

#include "admin/ajutorFerestre.h"
#include "app/principal.h"
#include "catalog/prelClienti.h"
#include "common/culoriLinii.h"
#include "common/office/officeLookups.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/eventfilter.h"
#include "platform/ui/widgets.h"
#include "taxauthority/anafConfigANAF.h"
#include "taxauthority/anaf_DeclaratiiETransport.h"
#include "taxauthority/prelCoduriTaric.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

// Connects the boxes, lists and signals behind the window's aids. Each list works the same way: a
// request opens its query for the current carrier or partner, moving the cursor copies the current
// row into the boxes while the grid has the focus, and leaving or activating the grid hides it and
// closes the query. For the vehicle list, afiseazaListaAuto notes which box asked, and
// preiaNumarAuto later reads that note to know where to write. The menu commands open other
// windows and then refresh the datasets shown here.
void TanafPrelRoTransportFM::construiesteListeAnterioare()
{
    // Vehicle and trailer numbers: a double click, Down or the field's menu.
    for (QLineEdit *e : {nrAutoEB, remorca1EB, remorca2EB}) {
        interfata::laDubluClick(e, [this, e] { afiseazaListaAuto(e, true); });
        onKeyDown(e, [this, e](int tasta, Qt::KeyboardModifiers) {
            if (tasta != Qt::Key_Down)
                return false;
            afiseazaListaAuto(e, true);
            return true;
        });
        e->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(e, &QWidget::customContextMenuRequested, this, [this, e](const QPoint &p) {
            // The same three choices appear whichever box was clicked, so the command decides
            // which box is filled and e only places the menu. exec() blocks until the menu closes,
            // which is why the menu can live on the stack.
            QMenu meniu;
            meniu.addAction(QStringLiteral("Selecteaza AUTO"), this, [this] { afiseazaListaAuto(nrAutoEB, true); });
            meniu.addAction(QStringLiteral("Selecteaza Remorca 1"), this,
                            [this] { afiseazaListaAuto(remorca1EB, true); });
            meniu.addAction(QStringLiteral("Selecteaza Remorca 2"), this,
                            [this] { afiseazaListaAuto(remorca2EB, true); });
            meniu.exec(e->mapToGlobal(p));
        });
    }
    // The focus test keeps a cursor move made by opening the query from overwriting the box. When
    // the list is opened from a box, the grid gets the focus after open(), so its first row is not
    // copied by itself.
    connect(autoQ, &platform::Query::moved, this, [this] {
        if (QApplication::focusWidget() == autoDBG)
            preiaNumarAuto();
    });
    auto inchideAuto = [this] {
        autoDBG->hide();
        autoQ->close();
    };
    // The number must be copied before the query is closed, because preiaNumarAuto returns at once
    // when autoQ is not active.
    connect(autoDBG, &platform::ui::DbGrid::activated, this, [this, inchideAuto] {
        preiaNumarAuto();
        inchideAuto();
    });
    onExit(autoDBG, inchideAuto);

    // Unloading places of the partner's earlier declarations.
    locDescarcareQ = new platform::Query(principalFM()->facturareDB, this);
    // The ORDER BY numbers are positions in the select list: 2 is the locality, 3 the street and 5
    // the street number. Adding a column before them would change the sorting.
    locDescarcareQ->setSql(QStringLiteral(
        "SELECT DISTINCT locdescarcare_codjudet, locdescarcare_denlocalitate, locdescarcare_denstrada, "
        "locdescarcare_codpostal, locdescarcare_numar, locdescarcare_bloc, locdescarcare_scara, locdescarcare_etaj, "
        "locdescarcare_apartament FROM rot_anaf_etransport WHERE partener_idfirma = :pidfirma ORDER BY 2, 3, 5"));
    BitBtn2 = new QPushButton(QStringLiteral("Selecteaza loc descarcare utilizat anterior"), descarcare.panel);
    locDescarcareDBG = new platform::ui::DbGrid(descarcare.panel);
    locDescarcareDBG->setDataset(locDescarcareQ);
    // The grid shows four of the nine selected columns. Two rows can therefore look alike and
    // still differ in block, entrance, floor, flat or county, which preiaLocDescarcare copies too.
    locDescarcareDBG->setColumns({QStringLiteral("locdescarcare_denlocalitate"),
                                  QStringLiteral("locdescarcare_denstrada"), QStringLiteral("locdescarcare_numar"),
                                  QStringLiteral("locdescarcare_codpostal")},
                                 {QStringLiteral("Localitate"), QStringLiteral("Strada"), QStringLiteral("Nr"),
                                  QStringLiteral("Cod postal")});
    locDescarcareDBG->setSelectionBehavior(QAbstractItemView::SelectRows);
    locDescarcareDBG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    locDescarcareDBG->setMaximumHeight(120);
    locDescarcareDBG->hide();
    if (auto *g = qobject_cast<QGridLayout *>(descarcare.panel->layout())) {
        // rowCount() is read again for the second widget, so the grid lands below the button. With
        // rows 0 to 5 in use, the button goes to row 6 and the list to row 7, both across the full
        // width.
        g->addWidget(BitBtn2, g->rowCount(), 0, 1, g->columnCount());
        g->addWidget(locDescarcareDBG, g->rowCount(), 0, 1, g->columnCount());
    }
    connect(BitBtn2, &QPushButton::clicked, this, [this] { afiseazaLocuriDescarcare(); });
    connect(locDescarcareQ, &platform::Query::moved, this, [this] {
        if (QApplication::focusWidget() == locDescarcareDBG)
            preiaLocDescarcare();
    });
    auto inchideLocuri = [this] {
        locDescarcareDBG->hide();
        locDescarcareQ->close();
    };
    // Activating a row has nothing left to copy: the place was taken over when the list opened or
    // when the cursor reached the row. The vehicle list differs, since its first row is not copied
    // on opening.
    connect(locDescarcareDBG, &platform::ui::DbGrid::activated, this, inchideLocuri);
    onExit(locDescarcareDBG, inchideLocuri);

    // Focus colour: the box entered turns cream, the one left goes back to
    // the window colour; the border-point grid and the unloading county list
    // take no part, nor do the other buttons and the check boxes.
    auto *culoare = new platform::ui::EventFilter(this, [this](QObject *obiect, QEvent *e) {
        if (e->type() != QEvent::FocusIn)
            return false;
        auto *control = static_cast<QWidget *>(obiect);
        // Focus can come back to the same box, for example after switching windows. Without this
        // test the box would be passed both as the one left and as the one entered.
        if (control == controlAnterior)
            return false;
        utilityFM()->coloreazaPerecheCampuri(controlAnterior, control);
        // Must follow the colouring, which still needs the earlier control in order to restore it.
        controlAnterior = control;
        return false;
    });
    // findChildren sees the controls that exist at this moment, so one created later gets no focus
    // colour. This loop has to stay after the window's boxes and the grids above are built.
    for (QWidget *control : findChildren<QWidget *>()) {
        const bool participa = qobject_cast<QLineEdit *>(control) || qobject_cast<QComboBox *>(control)
                               || qobject_cast<QAbstractItemView *>(control) || control == adaugaDocumentBB
                               || control == adaugaProdusBB;
        if (participa && control != ptfDBG && control != descarcare.judetDBLCB)
            control->installEventFilter(culoare);
    }

    // Documents found in the database are drawn green on the hint colour.
    listaDocumenteLV->setItemDelegate(new DelegatCuloriLinii(this, [this](int rand) {
        // The document id decides the colour. A row with an id such as 1523 counts as found in the
        // database, while a blank id, even one made of spaces, gives the other style.
        return listaDocumenteLV->text(rand, colDocIdDoc).trimmed().isEmpty() ? CuloareLinieDocument::Produs
                                                                             : CuloareLinieDocument::TextLiber;
    }));
}

// Opens the list for one of the three number boxes. The vehicle box lists the vehicle numbers of
// the carrier's declarations. Either trailer box lists both trailer columns joined by UNION, which
// drops duplicates, so a trailer once used as the second can be picked as the first. With focus
// false the list is shown but the user stays where he was, and cursor moves are not copied.
void TanafPrelRoTransportFM::afiseazaListaAuto(QLineEdit *tinta, bool focus)
{
    tintaNrAuto = tinta == nrAutoEB;
    tintaRemorca1 = tinta == remorca1EB;
    tintaRemorca2 = tinta == remorca2EB;
    autoQ->close();
    autoQ->setSql(tintaNrAuto
                      ? QStringLiteral("select distinct cast('Auto' as char(10)) auto, nrvehicul as nrauto from "
                                       "rot_anaf_etransport where transportator_idfirma = :pidfirma order by 2 ")
                      : QStringLiteral("select distinct cast('Remorca' as char(10)) auto, nrremorca1 as nrauto from "
                                       "rot_anaf_etransport where transportator_idfirma = :pidfirma  union select "
                                       "distinct cast('Remorca' as char(10)) auto, nrremorca2 as nrauto from "
                                       "rot_anaf_etransport where transportator_idfirma = :pidfirma order by 2 "));
    const bool areTransportator = transportatorQ->isActive() && !transportatorQ->isEmpty();
    // With no carrier chosen the query still runs, with -1 in place of the firm's id, so numbers
    // of an earlier carrier do not stay in the list.
    autoQ->setParam(QStringLiteral("pidfirma"),
                    areTransportator ? transportatorQ->field(QStringLiteral("idfirma")).asInteger() : -1);
    autoQ->open();
    autoDBG->show();
    if (focus)
        autoDBG->setFocus();
}

// Writes the current number into the box noted by the last afiseazaListaAuto call. A closed or
// empty list leaves the box as it was.
void TanafPrelRoTransportFM::preiaNumarAuto()
{
    if (!autoQ->isActive() || autoQ->isEmpty())
        return;
    const QString numar = autoQ->field(QStringLiteral("nrauto")).asString().trimmed();
    if (tintaNrAuto)
        nrAutoEB->setText(numar);
    else if (tintaRemorca1)
        remorca1EB->setText(numar);
    else if (tintaRemorca2)
        remorca2EB->setText(numar);
}

// Works as a switch: called while the list is visible, it hides the list and closes the query
// instead of loading it again.
void TanafPrelRoTransportFM::afiseazaLocuriDescarcare()
{
    if (locDescarcareDBG->isVisible()) {
        locDescarcareDBG->hide();
        locDescarcareQ->close();
        return;
    }
    const bool arePartener = partenerComercialQ->isActive() && !partenerComercialQ->isEmpty();
    locDescarcareQ->setParam(QStringLiteral("pidfirma"),
                             arePartener ? partenerComercialQ->field(QStringLiteral("idfirma")).asInteger() : -1);
    locDescarcareQ->open();
    locDescarcareDBG->show();
    locDescarcareDBG->setFocus();
    // The move signal is ignored until the grid has the focus, which comes after open(). This call
    // therefore fills the boxes from the first row, and the user sees a place taken over at once.
    preiaLocDescarcare();
}

void TanafPrelRoTransportFM::preiaLocDescarcare()
{
    if (!locDescarcareQ->isActive() || locDescarcareQ->isEmpty())
        return;
    auto camp = [this](const char *nume) { return locDescarcareQ->field(QLatin1String(nume)).asString(); };
    // The county list is set by key, given as plain digits: code 12 becomes "12". The additional
    // information box is not touched, since the query does not select that column.
    descarcare.judetDBLCB->setKeyValue(QString::number(locDescarcareQ->field(QStringLiteral("locdescarcare_codjudet")).asInteger()));
    descarcare.localitateEB->setText(camp("locdescarcare_denlocalitate"));
    descarcare.stradaEB->setText(camp("locdescarcare_denstrada"));
    descarcare.codPostalEB->setText(camp("locdescarcare_codpostal"));
    descarcare.nrEB->setText(camp("locdescarcare_numar"));
    descarcare.blocEB->setText(camp("locdescarcare_bloc"));
    descarcare.scaraEB->setText(camp("locdescarcare_scara"));
    descarcare.etajEB->setText(camp("locdescarcare_etaj"));
    descarcare.apartamentEB->setText(camp("locdescarcare_apartament"));
}

void TanafPrelRoTransportFM::construiesteMeniu()
{
    auto *bara = new QMenuBar(this);
    QMenu *configurari = bara->addMenu(QStringLiteral("Configurari / Rapoarte"));
    // Both datasets are refreshed because a firm entered there may serve as partner or as carrier.
    // The menu and the two grids below share this step.
    auto firmaNoua = [this] {
        platform::ui::showModal(prelClientiFM());
        office::reimprospateazaSetDate(partenerComercialQ);
        office::reimprospateazaSetDate(transportatorQ);
    };
    configurari->addAction(QStringLiteral("Preluare firma noua (partener comercial sau transportator)"), this,
                           firmaNoua);
    configurari->addAction(QStringLiteral("Declaratii ANAF Etransport - trimitere - status trimiteri"), this,
                           [] { platform::ui::showModal(anaf_DeclaratiiETransportFM()); });
    auto coduriTaric = [this] {
        platform::ui::showModal(prelCoduriTaricFM());
        office::reimprospateazaSetDate(codTaricQ);
    };
    configurari->addAction(QStringLiteral("Preluare cod tarifar (cod taric)"), this, coduriTaric);
    configurari->addAction(QStringLiteral("Genereaza / Regenereaza TOKEN trimitere E-Transport prin ANAF"), this,
                           [] { platform::ui::showModal(anafConfigANAFFM()); });
    // Needs the window's layout to exist already, so this method has to run after the layout is
    // set.
    layout()->setMenuBar(bara);

    // The partner grids and the tariff-code grid have the same commands.
    for (platform::ui::DbGrid *g : {partenerComercialDBG, transportatorDBG}) {
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        // For a scrolling view Qt gives the click position relative to the viewport, not to the
        // grid, hence the mapping through viewport(). The plain edit boxes map through themselves.
        connect(g, &QWidget::customContextMenuRequested, this, [g, firmaNoua](const QPoint &p) {
            QMenu meniu;
            meniu.addAction(QStringLiteral("Adauga / modifica date FIRMA"), firmaNoua);
            meniu.exec(g->viewport()->mapToGlobal(p));
        });
    }
    codTaricDBG->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(codTaricDBG, &QWidget::customContextMenuRequested, this, [this, coduriTaric](const QPoint &p) {
        QMenu meniu;
        meniu.addAction(QStringLiteral("Preluare cod tarifar"), coduriTaric);
        meniu.exec(codTaricDBG->viewport()->mapToGlobal(p));
    });
}
