/*
 * Lets the user pair the program's payment methods with ROFactura payment codes, storing each pair
 * as a row in xml_paymentmeanscode_modplata. Three queries feed three grids: methods not yet
 * paired, all codes, and the existing pairs. Adding takes the current row of the first two grids,
 * and removing takes the current row of the third. Both then re-read the unpaired methods and the
 * pairs, so a method moves from one side of the window to the other.
 */
#include "taxauthority/asociereROFacturaModPlataProgram.h"

#include "app/principal.h"
#include "common/office/officeLookups.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TasociereROFacturaModPlataProgramFM::TasociereROFacturaModPlataProgramFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("asociereROFacturaModPlataProgramFM"));
    setWindowTitle(QStringLiteral("ROFactura - asociere mod plata program - cod plata ROFactura"));
    resize(1000, 560);
    platform::Database &bd = principalFM()->facturareDB;
    // Each clause of these queries stands on a line of its own.
    modPlataProgramQ = new platform::Query(bd, this);
    // Leaving out methods that already have a pair means a method can be linked just once from
    // this window, while one code may serve several methods. Rows in the link table need a
    // codmodplata, because a null among them makes NOT IN match nothing and empties this list.
    modPlataProgramQ->setSql(QStringLiteral("SELECT * FROM modplata where codmodplata not in (select codmodplata from "
                                            "xml_paymentmeanscode_modplata)\norder by ordine, descmodplata"));
    xmlPaymentMeansCodeQ = new platform::Query(bd, this);
    xmlPaymentMeansCodeQ->setSql(QStringLiteral("SELECT * FROM xml_paymentmeanscode\norder by paymentmeanscode"));
    asocieriQ = new platform::Query(bd, this);
    // Inner joins show a pair if both its method and its code still exist in their own tables.
    asocieriQ->setSql(QStringLiteral("SELECT * FROM xml_paymentmeanscode_modplata xml\njoin modplata mp on xml.codmodplata = "
                                     "mp.codmodplata\njoin xml_paymentmeanscode pc on xml.paymentmeanscode = "
                                     "pc.paymentmeanscode \norder by mp.ordine, descmodplata"));

    // The grids are read-only and select whole rows, so the data changes through the insert and
    // delete below and not by typing in a cell. The form is the parent of each grid and deletes
    // it.
    auto grila = [this](platform::Query *q) {
        auto *g = new platform::ui::DbGrid(this);
        g->setDataset(q);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        return g;
    };
    modPlataDBG = grila(modPlataProgramQ);
    xmlPaymentMeansCodeDBG = grila(xmlPaymentMeansCodeQ);
    asocieriDBG = grila(asocieriQ);
    adaugaBB = new QPushButton(QStringLiteral(">>>"), this);
    adaugaBB->setToolTip(QStringLiteral("Asociaza mod plata program - mod plata ROFactura"));
    stergeBB = new QPushButton(QStringLiteral("<<<"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);

    auto *g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Selectati modalitatea de plata definita in program"), this), 0, 0);
    g->addWidget(modPlataDBG, 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Selectati modalitatea de plata ROFactura"), this), 2, 0);
    g->addWidget(xmlPaymentMeansCodeDBG, 3, 0);
    auto *mijloc = new QVBoxLayout;
    mijloc->addStretch(1);
    mijloc->addWidget(adaugaBB);
    mijloc->addWidget(stergeBB);
    mijloc->addStretch(1);
    // The button column spans the four rows of the left side, and the stretches above and below
    // keep the buttons centred. The outer columns share the spare width equally.
    g->addLayout(mijloc, 0, 1, 4, 1);
    g->addWidget(new QLabel(QStringLiteral("Asocieri existente"), this), 0, 2);
    g->addWidget(asocieriDBG, 1, 2, 3, 1);
    g->setColumnStretch(0, 1);
    g->setColumnStretch(2, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(g, 1);
    auto *jos = new QHBoxLayout;
    jos->addStretch(1);
    jos->addWidget(iesireBB);
    layout->addLayout(jos);

    connect(adaugaBB, &QPushButton::clicked, this, [this] { asociazaModPlata(); });
    // Activating a row in either left grid acts like the >>> button, using the current row of the
    // other grid as the second half of the pair. The grid of pairs is not wired this way, so
    // removal needs the <<< button.
    connect(modPlataDBG, &platform::ui::DbGrid::activated, this, [this] { asociazaModPlata(); });
    connect(xmlPaymentMeansCodeDBG, &platform::ui::DbGrid::activated, this, [this] { asociazaModPlata(); });
    connect(stergeBB, &QPushButton::clicked, this, [this] { stergeBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
}

TasociereROFacturaModPlataProgramFM::~TasociereROFacturaModPlataProgramFM() = default;

TasociereROFacturaModPlataProgramFM *asociereROFacturaModPlataProgramFM()
{
    return platform::ui::instance<TasociereROFacturaModPlataProgramFM>();
}

void TasociereROFacturaModPlataProgramFM::FormShow()
{
    // The lists are re-read on each show, which picks up payment methods or codes changed
    // elsewhere since the last time.
    for (platform::Query *q : {modPlataProgramQ, xmlPaymentMeansCodeQ, asocieriQ})
        office::reimprospateazaSetDate(q);
    modPlataDBG->setColumns({QStringLiteral("descmodplata")}, {QStringLiteral("Mod plata program")}, {260});
    xmlPaymentMeansCodeDBG->setColumns({QStringLiteral("paymentmeanscode"), QStringLiteral("paymentmeanscodedescription")},
                                       {QStringLiteral("Cod ROFactura"), QStringLiteral("Descriere")}, {90, 260});
    asocieriDBG->setColumns({QStringLiteral("descmodplata"), QStringLiteral("paymentmeanscode"),
                             QStringLiteral("paymentmeanscodedescription")},
                            {QStringLiteral("Mod plata program"), QStringLiteral("Cod ROFactura"),
                             QStringLiteral("Descriere cod ROFactura")},
                            {200, 90, 220});
}

// Leaving the action untouched keeps the closing behaviour chosen by the platform form.
void TasociereROFacturaModPlataProgramFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    modPlataProgramQ->close();
    xmlPaymentMeansCodeQ->close();
}

void TasociereROFacturaModPlataProgramFM::asociazaModPlata()
{
    // A pair needs a row on both sides; once all methods are linked the first list is empty and
    // nothing happens.
    if (modPlataProgramQ->isEmpty() || xmlPaymentMeansCodeQ->isEmpty())
        return;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("INSERT INTO xml_paymentmeanscode_modplata (codmodplata , paymentmeanscode ) VALUES "
                            "(:pcodmodplata , :ppaymentmeanscode)"));
    q.setParam(QStringLiteral("pcodmodplata"), modPlataProgramQ->field(QStringLiteral("codmodplata")).asInteger());
    q.setParam(QStringLiteral("ppaymentmeanscode"), xmlPaymentMeansCodeQ->field(QStringLiteral("paymentmeanscode")).asInteger());
    q.exec();
    // The linked method must leave the left list, or it could be added again. Linking method 3 to
    // code 30 inserts (3, 30), then 3 drops out of the unpaired list and shows among the pairs.
    // The code list does not depend on the link table, so it is not re-read.
    office::reimprospateazaSetDate(modPlataProgramQ);
    office::reimprospateazaSetDate(asocieriQ);
}

// Deletes the link row by its id and leaves the method and the code in place. After the refresh
// the method is back among the unpaired ones and can be linked to another code.
void TasociereROFacturaModPlataProgramFM::stergeBBClick()
{
    if (!asocieriQ->isActive() || asocieriQ->isEmpty())
        return;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("DELETE FROM xml_paymentmeanscode_modplata WHERE id = :pid"));
    q.setParam(QStringLiteral("pid"), asocieriQ->field(QStringLiteral("id")).asInteger());
    q.exec();
    office::reimprospateazaSetDate(modPlataProgramQ);
    office::reimprospateazaSetDate(asocieriQ);
}
