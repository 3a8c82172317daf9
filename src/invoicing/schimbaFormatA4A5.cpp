/*
 * Shows the print layout stored for an invoice and saves another one, together with the condense
 * level of its lines. The layout lives in two columns of factura, a5 and factchi, which become a
 * checked radio button when the window opens and column values again on save. The level is kept
 * apart, in valfaratva of the reperefact row with tiprepfact 'p'. What the buttons stand for
 * depends on codModPlata: with 2 they mean an invoice with its receipt, and the same button is
 * saved under another factchi. FormShow reads idFactura and codModPlata, so both must be set
 * before the window is shown.
 */
#include "invoicing/schimbaFormatA4A5.h"

#include "app/principal.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/instances.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

TschimbaFormatFM *schimbaFormatFM()
{
    return platform::ui::instance<TschimbaFormatFM>();
}

// The save and exit buttons are created after the window's own choices, which puts them last in
// the default tab order, and before aseazaFereastra, which places them.
TschimbaFormatFM::TschimbaFormatFM(QWidget *parent)
    : TschimbaFormatBazaFM(parent, QStringLiteral("schimbaFormatFM"), QStringLiteral("Schimba Formatul Facturii"))
{
    Label8 = new QLabel(this);
    modPlataLL = new QLabel(this);
    factChiRB = new QRadioButton(QStringLiteral("Factura Format 1/A4"), this);
    a5RB = new QRadioButton(QStringLiteral("Factura A5"), this);
    factChi2X2RB = new QRadioButton(QStringLiteral("Factura Format 2/A4"), this);
    factChi3X3RB = new QRadioButton(QStringLiteral("Factura Format 3/A4"), this);
    fact1chi3RB = new QRadioButton(QStringLiteral("Factura 1/A4"), this);
    fact1chi3RB->hide();
    // The five layout buttons form one exclusive group. niv1RB and niv2RB stay outside it and
    // exclude each other as children of Panel2, so picking a level does not clear the layout.
    auto *grup = new QButtonGroup(this);
    for (QRadioButton *b : {factChiRB, a5RB, factChi2X2RB, factChi3X3RB, fact1chi3RB})
        grup->addButton(b);
    maiMulteCB = new QCheckBox(QStringLiteral("Restrange reperele in factura"), this);
    Panel2 = new QFrame(this);
    niv1RB = new QRadioButton(QStringLiteral("nivel1"), Panel2);
    niv2RB = new QRadioButton(QStringLiteral("nivel2"), Panel2);
    niv1RB->setChecked(true);
    auto *niveluri = new QHBoxLayout(Panel2);
    niveluri->addWidget(niv1RB);
    niveluri->addWidget(niv2RB);
    Panel2->hide();
    creeazaButoane();

    auto *g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Data facturii"), this), 0, 0);
    g->addWidget(dataFactEB, 0, 1);
    g->addWidget(Label8, 1, 0, 1, 2);
    g->addWidget(modPlataLL, 2, 0, 1, 2);
    g->addWidget(fact1chi3RB, 3, 0);
    g->addWidget(factChiRB, 4, 0);
    g->addWidget(a5RB, 4, 1);
    g->addWidget(factChi2X2RB, 5, 0);
    g->addWidget(factChi3X3RB, 5, 1);
    g->addWidget(maiMulteCB, 6, 0);
    g->addWidget(Panel2, 6, 1);
    aseazaFereastra(g);

    // clicked is not emitted by setChecked, so the code that checks a button while loading has to
    // call arataRestrangere itself. Condensing is offered for the two buttons that print one
    // invoice per page.
    for (QRadioButton *b : {factChiRB, fact1chi3RB})
        connect(b, &QRadioButton::clicked, this, [this] { arataRestrangere(true); });
    for (QRadioButton *b : {a5RB, factChi2X2RB, factChi3X3RB})
        connect(b, &QRadioButton::clicked, this, [this] { arataRestrangere(false); });
    connect(maiMulteCB, &QCheckBox::clicked, this, [this] { maiMulteCBClick(); });
}

TschimbaFormatFM::~TschimbaFormatFM() = default;

// The order counts: citesteFormatFactura checks a button and shows or hides the condense box,
// seteazaEticheteFormat may then move the choice off fact1chi3RB, and citesteNivelRestrangere uses
// the visibility of the box to decide on Panel2.
void TschimbaFormatFM::FormShow()
{
    Label8->setText(QStringLiteral("Formatul Facturii: ") + citesteFormatFactura(idFactura));
    seteazaEticheteFormat(codModPlata);
    citesteNivelRestrangere();
}

// Hiding the box leaves its check mark as it was, which is why the save tests visibility as well.
void TschimbaFormatFM::arataRestrangere(bool vizibil)
{
    maiMulteCB->setVisible(vizibil);
    if (!vizibil)
        Panel2->hide();
}

void TschimbaFormatFM::maiMulteCBClick()
{
    if (maiMulteCB->isChecked()) {
        Panel2->show();
        niv1RB->setChecked(true);
        return;
    }
    Panel2->hide();
    // Qt refuses to uncheck the checked button of an auto-exclusive set. Exclusivity is lifted
    // while both levels are cleared and restored afterwards; without that the last level would
    // stay checked.
    niv1RB->setAutoExclusive(false);
    niv2RB->setAutoExclusive(false);
    niv1RB->setChecked(false);
    niv2RB->setChecked(false);
    niv1RB->setAutoExclusive(true);
    niv2RB->setAutoExclusive(true);
}

// Returns the name of the stored layout and, on the way, checks the matching button. The name is
// empty when both columns are null, when the invoice has no row, and for a factchi outside 0 to 5
// unless a5 is 1.
QString TschimbaFormatFM::citesteFormatFactura(int id)
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("select factchi, a5 from factura where idfactura=:pidfactura"));
    q.setParam(QStringLiteral("pidfactura"), id);
    q.open();
    const bool faraFactChi = q.isEmpty() || q.field(QStringLiteral("factchi")).isNull();
    const bool faraA5 = q.isEmpty() || q.field(QStringLiteral("a5")).isNull();
    QString format;
    // Two nulls are a layout of their own: with codModPlata 2 they are what fact1chi3RB saves. For
    // other methods the one-per-page button is taken.
    if (faraFactChi && faraA5) {
        if (codModPlata == 2) {
            fact1chi3RB->show();
            fact1chi3RB->setChecked(true);
        } else {
            fact1chi3RB->hide();
            factChiRB->setChecked(true);
        }
        arataRestrangere(true);
        return format;
    }
    static const char *const formate[] = {"Factura Format 1/A4",        "Factura si Chitanta 1X1/A4",
                                          "Factura si Chitanta 2X2/A4", "Factura si Chitanta 3X3/A4",
                                          "Factura Format 3/A4",        "Factura Format 2/A4"};
    // Reached with a null factchi only when a5 holds something; code 0 then stands until the A5
    // test below.
    const int cod = faraFactChi ? 0 : q.field(QStringLiteral("factchi")).asInteger();
    if (cod >= 0 && cod <= 5) {
        format = QString::fromLatin1(formate[cod]);
        // Layouts with and without a receipt share a button: 0 and 1 go to factChiRB, 2 and 5 to
        // factChi2X2RB, 3 and 4 to factChi3X3RB. The save splits them again by codModPlata.
        QRadioButton *ales = cod <= 1 ? factChiRB : (cod == 2 || cod == 5) ? factChi2X2RB : factChi3X3RB;
        ales->setChecked(true);
        arataRestrangere(cod == 0);
    }
    // Tested last, so that A5 wins over the button chosen from factchi.
    if (!faraA5 && q.field(QStringLiteral("a5")).asInteger() == 1) {
        format = QStringLiteral("Format A5");
        a5RB->setChecked(true);
        arataRestrangere(false);
    }
    return format;
}

void TschimbaFormatFM::seteazaEticheteFormat(int cod)
{
    const bool cuChitanta = cod == 2;
    // The choice must leave fact1chi3RB before it is hidden, or the save would go by a button the
    // user cannot see.
    if (!cuChitanta && fact1chi3RB->isChecked())
        factChiRB->setChecked(true);
    fact1chi3RB->setVisible(cuChitanta);
    factChiRB->setText(cuChitanta ? QStringLiteral("Factura si chitanta 1X1/A4") : QStringLiteral("Factura Format 1/A4"));
    factChi2X2RB->setText(cuChitanta ? QStringLiteral("Factura si chitanta 2X2/A4")
                                     : QStringLiteral("Factura Format 2/A4"));
    factChi3X3RB->setText(cuChitanta ? QStringLiteral("Factura si chitanta 3X3/A4")
                                     : QStringLiteral("Factura Format 3/A4"));
}

void TschimbaFormatFM::citesteNivelRestrangere()
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("select * from reperefact where idfactura=:pidfactura and tiprepfact='p'"));
    q.setParam(QStringLiteral("pidfactura"), idFactura);
    q.open();
    if (q.isEmpty()) {
        maiMulteCB->setChecked(false);
        Panel2->hide();
        return;
    }
    maiMulteCB->setChecked(true);
    // isVisibleTo asks whether the box is hidden inside this window, so the answer does not depend
    // on the window being on screen yet.
    Panel2->setVisible(maiMulteCB->isVisibleTo(this));
    // A stored value other than 1 is shown as level 2.
    if (q.field(QStringLiteral("valfaratva")).asFloat() == 1)
        niv1RB->setChecked(true);
    else
        niv2RB->setChecked(true);
}

bool TschimbaFormatFM::existaNivelRestrangere()
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("select idfactura from reperefact where idfactura=:pidfactura and tiprepfact='p'"));
    q.setParam(QStringLiteral("pidfactura"), idFactura);
    q.open();
    return !q.isEmpty();
}

void TschimbaFormatFM::salveazaModificariBBClick()
{
    const bool chitanta = codModPlata == 2;
    QString sql;
    // Each branch writes both columns, so an old a5=1 cannot outrank the new factchi at the next
    // reading. Example: factChi2X2RB saves factchi=2 when codModPlata is 2 and 5 otherwise. With
    // no button checked the statement stays empty and factura is not touched.
    if (a5RB->isChecked())
        sql = QStringLiteral("update factura set a5=1, factchi=null where idfactura=:pidfactura");
    else if (fact1chi3RB->isChecked())
        sql = QStringLiteral("update factura set a5=null, factchi=null where idfactura=:pidfactura");
    else if (factChiRB->isChecked())
        sql = QStringLiteral("update factura set a5=null, factchi=%1 where idfactura=:pidfactura").arg(chitanta ? 1 : 0);
    else if (factChi2X2RB->isChecked())
        sql = QStringLiteral("update factura set a5=null, factchi=%1 where idfactura=:pidfactura").arg(chitanta ? 2 : 5);
    else if (factChi3X3RB->isChecked())
        sql = QStringLiteral("update factura set a5=null, factchi=%1 where idfactura=:pidfactura").arg(chitanta ? 3 : 4);
    // A box that is checked but hidden does not count: the level is saved only for layouts that
    // offer it.
    const bool cuNivel = maiMulteCB->isVisibleTo(this) && maiMulteCB->isChecked();
    // Chooses between updating the 'p' row and inserting one; the query is skipped when no level
    // is to be saved.
    const bool areNivel = cuNivel && existaNivelRestrangere();
    const int nivel = niv2RB->isChecked() ? 2 : niv1RB->isChecked() ? 1 : 0;

    platform::Database &db = principalFM()->facturareDB;
    // Declared outside the try so that the handler can read it. It is true only while the level is
    // being written, and then adds a message naming that step.
    bool laNivel = false;
    try {
        // Layout and level share one transaction: if either statement fails, neither change is
        // kept.
        platform::Transaction t(db);
        if (!sql.isEmpty()) {
            platform::Query q(db);
            q.setSql(sql);
            q.setParam(QStringLiteral("pidfactura"), idFactura);
            q.exec();
        }
        if (cuNivel) {
            laNivel = true;
            platform::Query n(db);
            if (areNivel) {
                n.setSql(QStringLiteral("update reperefact set valfaratva=:pval where idfactura=:pidfactura and "
                                        "tiprepfact='p'"));
                n.setParam(QStringLiteral("pval"), nivel);
                n.setParam(QStringLiteral("pidfactura"), idFactura);
                n.exec();
            } else if (nivel != 0) {
                n.setSql(QStringLiteral("INSERT INTO reperefact (idfactura, valfaratva, tiprepfact) VALUES "
                                        "(:pidfact, :pvalfaratva, 'p')"));
                n.setParam(QStringLiteral("pidfact"), idFactura);
                n.setParam(QStringLiteral("pvalfaratva"), nivel);
                n.exec();
            }
            laNivel = false;
        }
        t.commit();
    } catch (const platform::DbError &) {
        // Rolled back: the format and the level stay as they were.
        if (laNivel)
            anunta(QStringLiteral("Eroare la salvare 'mai multe pe pagina'"));
        anunta(QStringLiteral("Modificarea de formatare nu a fost realizata"));
        return;
    }
    anunta(QStringLiteral("Modificare realizata."));
    // Reached only after the commit; a failed save returns earlier and leaves the window open with
    // the user's choices.
    close();
}
