/*
 * Links a discount or markup coefficient to a product group for chosen companies, over a date
 * range, as rows of coefgrupafirma. The upper half supplies the parts: a coefficient from the
 * combo, ticked companies from a filtered list, the current row of the group grid and two dates.
 * BitBtn1Click turns them into one insert per ticked company. The lower grid shows the existing
 * links through listaAsocieriQ, which incarcaListaAsocieri fills from its own filter boxes.
 * FormShow loads both halves, and adding or deleting a link refreshes the lower one.
 */
#include "catalog/modifCoeficientGrupaProdusFirma.h"

#include "app/principal.h"
#include "catalog/aspectLista.h"
#include "catalog/reguliPret.h"
#include "catalog/utilityNomenclator.h"
#include "common/office/officeGridExport.h"
#include "common/office/officeLookups.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TmodifCoeficientGrupaProdusFirmaFM::TmodifCoeficientGrupaProdusFirmaFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("modifCoeficientGrupaProdusFirmaFM"));
    setWindowTitle(QStringLiteral("Setare / Modificare coeficienti la nivel de grupa produs / firma"));
    resize(1100, 720);
    platform::Database &db = principalFM()->facturareDB;
    coeficientiQ = new platform::Query(db, this);
    // sirafisat is the text shown in the combo: percent 5 with description "Standard" reads "5% =
    // Standard". The order by procent matters beyond display, because BitBtn1Click falls back on
    // the first row.
    coeficientiQ->setSql(QStringLiteral(
        "SELECT *,  procent ||'% = ' || trim(descrcoef) AS sirafisat FROM coeficienti order by procent"));
    grupaProdusQ = new platform::Query(db, this);
    grupaProdusQ->setSql(QStringLiteral("SELECT * FROM grupaprodus ORDER BY dengrupaprodus"));
    // Gets its SQL in incarcaListaAsocieri, so that method must run before the grid has rows.
    listaAsocieriQ = new platform::Query(db, this);

    coeficientiDBLCB = new platform::ui::LookupCombo(this);
    coeficientiDBLCB->setDataset(coeficientiQ, QStringLiteral("idcoef"), QStringLiteral("sirafisat"));
    coeficientiDBLCB->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu2 = new QMenu(this);
    Definestecoeficient1 = PopupMenu2->addAction(QStringLiteral("Defineste coeficient"));
    Edit1 = new QLineEdit(this);
    Edit1->setToolTip(QStringLiteral("Filtreaza dupa denumire firma"));
    Edit2 = new QLineEdit(this);
    Edit2->setToolTip(QStringLiteral("Filtreaza dupa codfiscal"));
    Edit3 = new QLineEdit(this);
    Edit3->setToolTip(QStringLiteral("Filtreaza dupa judet"));
    Edit4 = new QLineEdit(this);
    Edit4->setToolTip(QStringLiteral("Filtreaza dupa adresa"));
    afiseazaToateFirmeleCB = new QCheckBox(QStringLiteral("Afiseaza Toate Firmele"), this);
    afiseazaToateFirmeleCB->setEnabled(false);
    listaFirmeLV = new platform::ui::ListView(this);
    reguliPret::pregatesteListaFirme(listaFirmeLV);
    grupaProdusDBG = new platform::ui::DbGrid(this);
    grupaProdusDBG->setDataset(grupaProdusQ);
    (new ColoaneLista(grupaProdusDBG))
        ->seteaza({{QStringLiteral("codgrupaprodus"), QStringLiteral("Cod grupa produs"), 100},
                   {QStringLiteral("dengrupaprodus"), QStringLiteral("Denumire grupa produs"), 200}});
    dataStartEB = new QLineEdit(this);
    // The date boxes cannot be typed into; the handlers connected below fill them through
    // alegeData.
    dataStartEB->setReadOnly(true);
    dataEndEB = new QLineEdit(this);
    dataEndEB->setReadOnly(true);
    BitBtn1 = new QPushButton(QStringLiteral("A s o c i a z a"), this);
    denFirmaEB = new QLineEdit(this);
    denFirmaEB->setToolTip(QStringLiteral("Filtreaza dupa denumire firma"));
    adresaEB = new QLineEdit(this);
    adresaEB->setToolTip(QStringLiteral("Filtreaza dupa adresa"));
    denJudetEB = new QLineEdit(this);
    denJudetEB->setToolTip(QStringLiteral("Filtreaza dupa denumire judet"));
    codFiscalEB = new QLineEdit(this);
    codFiscalEB->setToolTip(QStringLiteral("Filtreaza dupa codfiscal"));
    grupaEB = new QLineEdit(this);
    listaAsocieriDBG = new platform::ui::DbGrid(this);
    listaAsocieriDBG->setDataset(listaAsocieriQ);
    (new ColoaneLista(listaAsocieriDBG))
        ->seteaza({{QStringLiteral("denfirma"), QStringLiteral("Firma"), 200},
                   {QStringLiteral("codfiscal"), QStringLiteral("Cod fiscal"), 90},
                   {QStringLiteral("adrfirma"), QStringLiteral("Adresa firma"), 180},
                   {QStringLiteral("dengrupaprodus"), QStringLiteral("Grupa"), 150},
                   {QStringLiteral("procent"), QStringLiteral("Procent"), 60},
                   {QStringLiteral("datastart"), QStringLiteral("Data inceput"), 80},
                   {QStringLiteral("dataend"), QStringLiteral("Data final"), 80}});
    listaAsocieriDBG->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(this);
    Stergeasociereaselectata1 = PopupMenu1->addAction(QStringLiteral("Sterge asocierea selectata"));
    BitBtn2 = new QPushButton(QStringLiteral("Exporta in fisier"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);

    auto *sus = new QGridLayout;
    sus->addWidget(new QLabel(QStringLiteral("Coeficient discount/adaos"), this), 0, 0);
    sus->addWidget(coeficientiDBLCB, 0, 1, 1, 4);
    sus->addWidget(new QLabel(QStringLiteral("Firma"), this), 1, 0);
    sus->addWidget(Edit1, 1, 1);
    sus->addWidget(Edit2, 1, 2);
    sus->addWidget(Edit3, 1, 3);
    sus->addWidget(Edit4, 1, 4);
    sus->addWidget(afiseazaToateFirmeleCB, 2, 1, 1, 4);
    auto *stanga = new QVBoxLayout;
    stanga->addLayout(sus);
    stanga->addWidget(listaFirmeLV, 1);
    auto *dreapta = new QVBoxLayout;
    dreapta->addWidget(new QLabel(QStringLiteral("Grupa produs"), this));
    dreapta->addWidget(grupaProdusDBG, 1);
    auto *date = new QGridLayout;
    date->addWidget(new QLabel(QStringLiteral("Asociaza incepand cu data"), this), 0, 0);
    date->addWidget(dataStartEB, 0, 1);
    date->addWidget(new QLabel(QStringLiteral("Pana la data (optional)"), this), 1, 0);
    date->addWidget(dataEndEB, 1, 1);
    date->addWidget(BitBtn1, 2, 1);
    dreapta->addLayout(date);
    auto *corp = new QHBoxLayout;
    corp->addLayout(stanga, 3);
    corp->addLayout(dreapta, 2);
    auto *filtre = new QHBoxLayout;
    filtre->addWidget(new QLabel(QStringLiteral("   Asocieri existente"), this));
    filtre->addWidget(new QLabel(QStringLiteral("  Afiseaza conform filtre  "), this));
    for (QLineEdit *e : {denFirmaEB, adresaEB, denJudetEB, codFiscalEB})
        filtre->addWidget(e);
    filtre->addWidget(new QLabel(QStringLiteral("Grupa"), this));
    filtre->addWidget(grupaEB);
    auto *jos = new QHBoxLayout;
    jos->addWidget(BitBtn2);
    jos->addStretch();
    jos->addWidget(iesireBB);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(corp, 3);
    layout->addLayout(filtre);
    layout->addWidget(listaAsocieriDBG, 2);
    layout->addLayout(jos);

    // The first two boxes react to a released key, the other two to any change of text, including
    // a paste with the mouse.
    laTastaEliberata(Edit1, [this](int) { incarcaListaFirme(); });
    laTastaEliberata(Edit2, [this](int) { incarcaListaFirme(); });
    connect(Edit3, &QLineEdit::textChanged, this, [this] { incarcaListaFirme(); });
    connect(Edit4, &QLineEdit::textChanged, this, [this] { incarcaListaFirme(); });
    laTastaEliberata(denFirmaEB, [this](int) { incarcaListaAsocieri(); });
    laTastaEliberata(adresaEB, [this](int) { incarcaListaAsocieri(); });
    connect(denJudetEB, &QLineEdit::textChanged, this, [this] { incarcaListaAsocieri(); });
    connect(codFiscalEB, &QLineEdit::textChanged, this, [this] { incarcaListaAsocieri(); });
    // Both a mouse click and a key press open the date choice. The loop variable is captured by
    // value, so each handler keeps its own box.
    for (QLineEdit *e : {dataStartEB, dataEndEB}) {
        laMouseEliberat(e, [e] { reguliPret::alegeData(e); });
        onKeyPress(e, [e](QChar &k) {
            // Blanks the typed character, so the key serves only to open the date choice.
            k = QChar();
            reguliPret::alegeData(e);
        });
    }
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(coeficientiDBLCB, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu2->popup(coeficientiDBLCB->mapToGlobal(p)); });
    // The combo's menu has this single command, so coefficients can be defined without leaving the
    // form.
    connect(Definestecoeficient1, &QAction::triggered, this, [this] { Definestecoeficient1Click(); });
    connect(listaAsocieriDBG, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(listaAsocieriDBG->viewport()->mapToGlobal(p)); });
    connect(Stergeasociereaselectata1, &QAction::triggered, this, [this] { Stergeasociereaselectata1Click(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });
}

TmodifCoeficientGrupaProdusFirmaFM::~TmodifCoeficientGrupaProdusFirmaFM() = default;

// Loads the choices of the upper half, then the existing links with the filter texts still in the
// boxes.
void TmodifCoeficientGrupaProdusFirmaFM::FormShow()
{
    deschideListe(true);
    incarcaListaAsocieri();
}

// With true, opens what is not open yet and reloads the companies; with false, closes both queries
// and empties the company list.
void TmodifCoeficientGrupaProdusFirmaFM::deschideListe(bool deschide)
{
    if (!deschide) {
        coeficientiQ->close();
        grupaProdusQ->close();
        listaFirmeLV->clear();
        return;
    }
    // An open query is left alone, so calling this again keeps the coefficient the user has
    // chosen. The combo is reloaded only together with its query.
    if (!coeficientiQ->isActive()) {
        coeficientiQ->open();
        coeficientiDBLCB->reload();
        coeficientiDBLCB->setCurrentIndex(-1); // nothing preselected
    }
    if (!grupaProdusQ->isActive())
        grupaProdusQ->open();
    // Runs on each call, unlike the two queries above, so the companies follow the current
    // filters.
    incarcaListaFirme();
}

void TmodifCoeficientGrupaProdusFirmaFM::incarcaListaFirme()
{
    // The "all partners" box stays disabled here: the filters always apply.
    reguliPret::incarcaFirme(listaFirmeLV, {Edit1->text(), Edit2->text(), Edit3->text(), Edit4->text()}, false);
}

// Reads the links again with the five filter boxes. Case is ignored, and a space in a filter
// becomes a wildcard: "alfa srl" gives ALFA%SRL, which also finds names with something between the
// two words. Rows come ordered by the coefficient's description, then by company.
void TmodifCoeficientGrupaProdusFirmaFM::incarcaListaAsocieri()
{
    listaAsocieriQ->close();
    listaAsocieriQ->setSql(QStringLiteral(
        "SELECT cgf.*, f.*, c.*, gp.*, c.procent, c.descrcoef AS dencoeficient, j.denjudet FROM coefgrupafirma AS cgf "
        "LEFT OUTER JOIN firma AS f ON cgf.idfirma = f.idfirma LEFT OUTER JOIN judet AS j ON f.codjudet = j.codjudet "
        "LEFT OUTER JOIN grupaprodus AS gp ON cgf.idgrupaprodus = gp.idgrupaprodus LEFT OUTER JOIN coeficienti AS c "
        "ON cgf.idcoef = c.idcoef WHERE UPPER(gp.dengrupaprodus) LIKE REPLACE(UPPER(:pdengrupaprodus), ' ', '%') AND "
        "UPPER(f.denfirma) LIKE REPLACE(UPPER(:pdenfirma), ' ', '%') AND UPPER(f.codfiscal) LIKE "
        "REPLACE(UPPER(:pcodfiscal), ' ', '%') AND UPPER(j.denjudet) LIKE REPLACE(UPPER(:pdenjudet), ' ', '%') AND "
        "UPPER(f.adrfirma) LIKE REPLACE(UPPER(:padrfirma), ' ', '%') ORDER BY dencoeficient, f.denfirma"));
    // The five conditions are always in the SQL, unlike a text built from filled boxes only, so
    // each parameter has to be bound on every load, even for an empty box.
    listaAsocieriQ->setParam(QStringLiteral("pdengrupaprodus"), reguliPret::tipar(grupaEB->text()));
    listaAsocieriQ->setParam(QStringLiteral("pdenfirma"), reguliPret::tipar(denFirmaEB->text()));
    listaAsocieriQ->setParam(QStringLiteral("pcodfiscal"), reguliPret::tipar(codFiscalEB->text()));
    listaAsocieriQ->setParam(QStringLiteral("pdenjudet"), reguliPret::tipar(denJudetEB->text()));
    listaAsocieriQ->setParam(QStringLiteral("padrfirma"), reguliPret::tipar(adresaEB->text()));
    listaAsocieriQ->open();
}

// Inserts one link per ticked company, all with the same coefficient, group and dates. Nothing
// happens unless at least one company is ticked and both the groups and the coefficients have
// rows.
void TmodifCoeficientGrupaProdusFirmaFM::BitBtn1Click()
{
    // Used only to see whether anything is ticked; the loop below goes through the list rows
    // itself, since it also needs the name for the error message.
    const QList<int> firme = reguliPret::firmeBifate(listaFirmeLV);
    if (firme.isEmpty() || grupaProdusQ->isEmpty() || coeficientiQ->isEmpty())
        return;
    // No coefficient chosen: the first of the list (the lowest percent).
    QString idCoef = coeficientiDBLCB->keyValue();
    if (idCoef.isEmpty())
        idCoef = coeficientiQ->valueAt(0, coeficientiQ->fieldIndex(QStringLiteral("idcoef"))).toString();
    // Converted once before the loop, so all companies get the same range, and before the boxes
    // are cleared at the end.
    const QVariant start = reguliPret::dataSql(dataStartEB->text());
    const QVariant final = reguliPret::dataSql(dataEndEB->text());
    // The group name is kept for the error message; the insert itself uses idgrupaprodus.
    const QString grupa = grupaProdusQ->field(QStringLiteral("dengrupaprodus")).asString();
    // One query serves the whole loop: the SQL stays the same and the parameters are bound again
    // for each company.
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("INSERT INTO coefgrupafirma ( idcoef, idgrupaprodus, idfirma, datastart, dataend) \t\t\t "
                            "VALUES ( :pidcoef, :pidgrupaprodus, :pidfirma, :pdatastart, :pdataend)"));
    for (int r = 0; r < listaFirmeLV->itemCount(); ++r) {
        if (listaFirmeLV->item(r)->checkState(0) != Qt::Checked)
            continue;
        q.setParam(QStringLiteral("pidcoef"), idCoef.toInt());
        q.setParam(QStringLiteral("pidgrupaprodus"), grupaProdusQ->field(QStringLiteral("idgrupaprodus")).asInteger());
        // Column 1 of the list holds the company key as text, column 0 the name shown in messages.
        q.setParam(QStringLiteral("pidfirma"), listaFirmeLV->text(r, 1).toInt());
        q.setParam(QStringLiteral("pdatastart"), start);
        q.setParam(QStringLiteral("pdataend"), final);
        // The try is inside the loop so that one refused insert does not stop the rest. With three
        // companies ticked and the second already linked, the first and third are saved and one
        // message names the second.
        try {
            q.exec();
        } catch (const platform::DbError &e) {
            platform::ui::DialogRequest m;
            m.caption = QStringLiteral("Atentionare");
            m.text = QStringLiteral("Asocierea deja exista!\r\n") + listaFirmeLV->text(r, 0) + QStringLiteral(" - ")
                     + grupa + QStringLiteral("\r\n") + e.message();
            m.icon = platform::ui::Icon::Warning;
            platform::ui::ask(m);
        }
    }
    // Only the dates are reset. The ticks, the group and the coefficient stay, so another link can
    // be added to the same companies.
    dataStartEB->clear();
    dataEndEB->clear();
    // Reloads even if some inserts failed, since others may have succeeded. The lower filters
    // still apply, so a new link they do not match will not appear.
    incarcaListaAsocieri();
}

// Deletes the link in the current row of the lower grid by its own key, so other links of the same
// company or group stay. The query must be open and have rows before a field is read.
void TmodifCoeficientGrupaProdusFirmaFM::Stergeasociereaselectata1Click()
{
    if (!listaAsocieriQ->isActive() || listaAsocieriQ->isEmpty())
        return;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("DELETE FROM coefgrupafirma WHERE idcoefgrupafirma = :pidcoefgrupafirma "));
    q.setParam(QStringLiteral("pidcoefgrupafirma"),
               listaAsocieriQ->field(QStringLiteral("idcoefgrupafirma")).asInteger());
    q.exec();
    // Refreshes the rows through the shared helper and not through incarcaListaAsocieri, so the
    // SQL and parameters of the last load stay in use.
    office::reimprospateazaSetDate(listaAsocieriQ);
}

// Opens the menu command for coefficients if it is linked, then rereads the combo and restores the
// earlier choice.
void TmodifCoeficientGrupaProdusFirmaFM::Definestecoeficient1Click()
{
    // Saved first, because reloading the combo replaces its entries and with them the selection.
    const QString ales = coeficientiDBLCB->keyValue();
    if (principalFM()->esteComandaLegata(QStringLiteral("Coeficienti1")))
        deschideComandaMeniu(QStringLiteral("Coeficienti1"));
    coeficientiQ->close();
    coeficientiQ->open();
    coeficientiDBLCB->reload();
    // If the key is no longer among the coefficients, for instance because it was deleted
    // meanwhile, the combo is left with nothing chosen instead of another coefficient.
    if (!coeficientiDBLCB->setKeyValue(ales))
        coeficientiDBLCB->setCurrentIndex(-1);
}

// Exports the lower grid as loaded, so the links left out by its filters are not in the file.
void TmodifCoeficientGrupaProdusFirmaFM::BitBtn2Click()
{
    office::exportaGridInExcel(listaAsocieriDBG, QStringLiteral("Lista asocieri DISCOUNT/Grupa produs/Firma"),
                               QString());
}

void TmodifCoeficientGrupaProdusFirmaFM::iesireBBClick()
{
    close();
}

TmodifCoeficientGrupaProdusFirmaFM *modifCoeficientGrupaProdusFirmaFM()
{
    return platform::ui::instance<TmodifCoeficientGrupaProdusFirmaFM>();
}
