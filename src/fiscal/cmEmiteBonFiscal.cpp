/*
 * Runs the window in which a fiscal receipt is put together, from the widgets and their queries to
 * the totals, coefficients and payments. The lines list is the working state: totals, coefficients
 * and row colours are worked out from the text of its cells, many of them in columns of zero
 * width. Code that changes lines or prices must therefore call recalculeazaTotalBon afterwards,
 * which also puts the payments back to the full total. FormShow reads the register model first,
 * because payment modes, departments and the way totals are computed depend on it. Ticking the
 * confirmation box checks the receipt and unlocks the button that issues it.
 */
#include "fiscal/cmEmiteBonFiscal.h"
#include "fiscal/cmEmiteBonFiscalBon.h"
#include "fiscal/cmEmiteBonFiscalInterne.h"

#include "admin/setariDiverse.h"
#include "app/principal.h"
#include "catalog/prelClienti.h"
#include "invoicing/coef.h"
#include "common/utility.h"
#include "fiscal/liniiBonFiscal.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <tuple>

using platform::ui::DialogRequest;
using platform::ui::Icon;

TcmEmiteBonFiscalFM *cmEmiteBonFiscalFM()
{
    return platform::ui::instance<TcmEmiteBonFiscalFM>();
}

namespace {

// The parent may be null, as for the campEvidentiat placeholder; such a field has no owner until
// setParent gives it one.
QLineEdit *camp(QWidget *parinte, const QString &nume, const QString &text = QString())
{
    auto *e = new QLineEdit(text, parinte);
    e->setObjectName(nume);
    return e;
}

// The field is hidden explicitly, so showing its parent later does not bring it up. It serves as
// text storage for a value the user does not edit.
QLineEdit *campAscuns(QWidget *parinte, const QString &nume)
{
    QLineEdit *e = camp(parinte, nume);
    e->setVisible(false);
    return e;
}

QLabel *eticheta(QWidget *parinte, const QString &nume, const QString &text = QString())
{
    auto *l = new QLabel(text, parinte);
    l->setObjectName(nume);
    return l;
}

QPushButton *buton(QWidget *parinte, const QString &nume, const QString &text)
{
    auto *b = new QPushButton(text, parinte);
    b->setObjectName(nume);
    // Inside a dialog Qt lets Enter press an auto-default button. Enter moves between fields in
    // this window, so it must not set off a button by accident.
    b->setAutoDefault(false);
    return b;
}

platform::ui::LookupCombo *combo(QWidget *parinte, const QString &nume)
{
    auto *c = new platform::ui::LookupCombo(parinte);
    c->setObjectName(nume);
    return c;
}

QCheckBox *bifa(QWidget *parinte, const QString &nume, const QString &text)
{
    auto *c = new QCheckBox(text, parinte);
    c->setObjectName(nume);
    return c;
}

using fereastraBon::cuZecimale;
using fereastraBon::numar;
// Two decimals by the program's shared rounding rule. The coefficient values use rotunjestePar
// instead, so the two must not be swapped: they can differ by a cent on exact halves.
double rotunjeste(double v) { return utilityFM()->rotunjesteValoare(v, 2); }
// A plain number text: no thousands, the decimal separator of the program.
QString simplu(double v)
{
    // Ten decimals are printed and the useless end is cut: 12.5 gives "12.5000000000" and then
    // "12.5". The loop stops once the point is gone, so 100 passes through "100." to "100" and
    // keeps its own zeros.
    QString t = QString::number(v, 'f', 10);
    while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.'))))
        t.chop(1);
    // A tiny negative remainder such as -0.00000000001 prints as zeros with a minus sign and is
    // trimmed to "-0", which would look odd in a message or a total.
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    // The separator is replaced last, because the trimming above looks for a point.
    return t.replace(QLatin1Char('.'), platform::formatSettings().decimalSeparator);
}

// Rounds half to even to cents.
double rotunjestePar(double v) { return std::nearbyint(v * 100.0) / 100.0; }

} // namespace

// The order of the steps matters. Column indexes are set before the window is built, since the
// column widths use them, and the queries exist before the combos that are bound to them. The
// queries get their SQL here, but FormShow and the loading methods open them.
TcmEmiteBonFiscalFM::TcmEmiteBonFiscalFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("cmEmiteBonFiscalFM"));
    setWindowTitle(QStringLiteral("Emite BON FISCAL la CASA DE MARCAT"));

    // Creation: the stand-ins for the highlighted field, then the column members in order.
    campEvidentiat = camp(nullptr, QStringLiteral("campEvidentiatInitial"));
    // The placeholder keeps campEvidentiat from being null until FormShow points it at the name
    // field. As a child of the form it is deleted together with it.
    campEvidentiat->setParent(this);
    campEvidentiat->setVisible(false);
    campCurent = new QWidget(this);
    campCurent->setVisible(false);
    // This order must match the column titles in construiesteFereastra one for one, 37 entries in
    // both. A column added or moved in one place has to be added or moved in the other, or cells
    // are read under the wrong title.
    int *coloane[] = {&colProdus,
                      &colCantitate,
                      &colUm,
                      &colPretNomenclator,
                      &colValoare,
                      &colPozitie,
                      &colCoeficient,
                      &colDescriereCoeficient,
                      &colCotaTva,
                      &colIdReper,
                      &colCodReper,
                      &colIdGestiune,
                      &colGestiune,
                      &colPretFaraTva,
                      &colPretCuTva,
                      &colFaraTva,
                      &colIdAcciza,
                      &colAcciza,
                      &colCoefInPret,
                      &colStocDisponibil,
                      &colIdReperNir,
                      &colFaraValidareStoc,
                      &colIdReperAvizStorno,
                      &colTaxareInversa,
                      &colDepartament,
                      &colNrDepartament,
                      &colGrupa,
                      &colNrGrupa,
                      &colIdDepartament,
                      &colIdGrupa,
                      &colLot,
                      &colDataExpirare,
                      &colIdReperNirLot,
                      &colBonus,
                      &colFractie,
                      &colIdNomenclatorLucrariService,
                      &colCodAlternativ};
    // Numbering starts at -1: colProdus is -1, colCantitate 0, colUm 1 and so on. The list's own
    // column number is therefore the index plus 1, which is why the width calls in this class
    // write colX + 1.
    int index = -1;
    for (int *c : coloane)
        *c = index++;
    idComandaService = 0;
    pastreazaPozitiile = false;

    platform::Database &db = principalFM()->facturareDB;
    // The form is the parent of each query made here, so they live as long as the window and need
    // no delete.
    const auto interogare = [&](const QString &sql) {
        auto *q = new platform::Query(db, this);
        q->setSql(sql);
        return q;
    };
    // The descrproc column joins description and percentage into one text for the combo, while
    // procent stays apart as the number used in calculations.
    coefQ = interogare(QStringLiteral("select idcoef, descrcoef, procent, CAST(descrcoef || ' ' || procent || '%' AS "
                                      "CHAR(254)) as descrproc from coeficienti order by 2"));
    // The union adds a blank unit, so a line can be left without one, and also drops duplicate
    // unit names.
    umQ = interogare(QStringLiteral("select um from um union select ' ' from um order by 1"));
    monedaQ = interogare(QStringLiteral("select codvaluta, descrvaluta, ordine, CAST(codvaluta || ' - ' || descrvaluta "
                                        "AS CHAR(254)) AS moneda from valuta where dataf is null order by ordine"));
    // The payment modes are those of the register models set up for this computer or for the
    // loopback address. FormShow fills :pip before opening.
    const QString sqlModPlata = QStringLiteral(
        "SELECT DISTINCT * FROM cmmodplatabf WHERE idcmmodel IN (SELECT idcmmodel FROM cmnumarlogic WHERE ip = :pip "
        "OR ip = '127.0.0.1') AND activ = 1 ORDER BY codcmmodplatabf");
    // Three queries with the same text, one for each payment combo, so that moving through one
    // list does not move the record under another.
    modPlataBFQ1 = interogare(sqlModPlata);
    modPlataBFQ2 = interogare(sqlModPlata);
    modPlataBFQ3 = interogare(sqlModPlata);
    cmModelQ = interogare(QStringLiteral("SELECT * FROM cmmodel WHERE idcmmodel = :pidcmmodel ORDER BY dencmmodel"));
    departamentQ = interogare(QStringLiteral("SELECT * FROM cmdepartamentecasa WHERE idcmmodel = :pidcmmodel"));
    grupaQ = interogare(QStringLiteral("SELECT * FROM cmgrupacasa WHERE idcmmodel = :pidcmmodel"));
    // Left without SQL on purpose: incarcaGestiuni writes the text, which differs with and without
    // a chosen product.
    denGestQ = interogare(QString());

    construiesteFereastra();
    conecteazaTaste();
    construiesteTastatura();
    construiesteMeniuCasa();
    construiesteCautare();
    conecteazaCampuriLinie();
    conecteazaCantar();
    construiesteImprimantaDepartament();

    Timer1 = new QTimer(this);
    // The interval is 15000 ms, that is 15 seconds. The timer is not started at this point.
    Timer1->setInterval(15000);
    construiesteAfisaj();
}

// Builds the box in which one line is prepared before it goes into the list. The widgets are
// created first and then laid on a six-column grid, with r as the running row. The caller places
// the returned box in the window.
QWidget *TcmEmiteBonFiscalFM::construiesteEditorLinie()
{
    auto *editor = new QGroupBox(QStringLiteral("Produs / serviciu"), this);
    auto *g = new QGridLayout(editor);
    codReperEB = camp(editor, QStringLiteral("codReperEB"));
    descrServEB = camp(editor, QStringLiteral("descrServEB"));
    cantEB = camp(editor, QStringLiteral("cantEB"));
    umLCB = combo(editor, QStringLiteral("umLCB"));
    // The unit has no separate id, so the same column serves as key and as shown text. The
    // warehouse combo below uses idgestiune as key and den as text.
    umLCB->setDataset(umQ, QStringLiteral("um"), QStringLiteral("um"));
    pretEB = camp(editor, QStringLiteral("pretEB"));
    tvaEB = camp(editor, QStringLiteral("tvaEB"));
    cuTvaRB = new QRadioButton(QStringLiteral("cu TVA"), editor);
    cuTvaRB->setObjectName(QStringLiteral("cuTvaRB"));
    // The two radio buttons share a parent, so Qt keeps them exclusive. Prices are taken as
    // including VAT unless the user switches.
    cuTvaRB->setChecked(true);
    faraTvaRB = new QRadioButton(QStringLiteral("fara TVA"), editor);
    faraTvaRB->setObjectName(QStringLiteral("faraTvaRB"));
    denGestDBLCB = combo(editor, QStringLiteral("denGestDBLCB"));
    denGestDBLCB->setDataset(denGestQ, QStringLiteral("idgestiune"), QStringLiteral("den"));
    stocLL = eticheta(editor, QStringLiteral("stocLL"), QStringLiteral("Stoc"));
    stocEB = camp(editor, QStringLiteral("stocEB"));
    stocEB->setReadOnly(true);
    lotLL = eticheta(editor, QStringLiteral("lotLL"), QStringLiteral("Lot"));
    lotEB = camp(editor, QStringLiteral("lotEB"));
    dataExpirareLL = eticheta(editor, QStringLiteral("dataExpirareLL"), QStringLiteral("Data expirare"));
    dataExpirareEB = camp(editor, QStringLiteral("dataExpirareEB"));
    codAlternativReperEB = camp(editor, QStringLiteral("codAlternativReperEB"));
    depLL = eticheta(editor, QStringLiteral("depLL"), QStringLiteral("Dep."));
    // The number 1 is also what incarcaDepartamenteGrupe falls back to when the register model has
    // no departments, so the label holds a usable number from the start. The group label follows
    // the same rule.
    departamentLL = eticheta(editor, QStringLiteral("departamentLL"), QStringLiteral("1"));
    departamentDBLCB = combo(editor, QStringLiteral("departamentDBLCB"));
    departamentDBLCB->setDataset(departamentQ, QStringLiteral("idcmdepartamentecasa"),
                                 QStringLiteral("dendepartamentcasa"));
    grLL = eticheta(editor, QStringLiteral("grLL"), QStringLiteral("Grupa"));
    grupaLL = eticheta(editor, QStringLiteral("grupaLL"), QStringLiteral("1"));
    grupaDBLCB = combo(editor, QStringLiteral("grupaDBLCB"));
    grupaDBLCB->setDataset(grupaQ, QStringLiteral("idcmgrupacasa"), QStringLiteral("dengrupa"));
    fractieLL = eticheta(editor, QStringLiteral("fractieLL"), QStringLiteral("1"));
    fractieLL->setVisible(false);
    fractieLLLabel = eticheta(editor, QStringLiteral("fractieLLLabel"), QStringLiteral("Fractie"));
    fractieLLLabel->setVisible(false);
    afiseazaFractieCB = bifa(editor, QStringLiteral("afiseazaFractieCB"), QStringLiteral("Afiseaza fractie (F9)"));
    adaosLL = eticheta(editor, QStringLiteral("adaosLL"), QStringLiteral("Adaos"));
    adaosLL->setVisible(false);
    promoLL = eticheta(editor, QStringLiteral("promoLL"));
    faraValidareStocCB = bifa(editor, QStringLiteral("faraValidareStocCB"), QStringLiteral("FARA VALIDARE stoc"));
    repereTaxareInversaCB =
        bifa(editor, QStringLiteral("repereTaxareInversaCB"), QStringLiteral("reper cu TAXARE INVERSA"));
    afiseazaCodProdusCB =
        bifa(editor, QStringLiteral("afiseazaCodProdusCB"), QStringLiteral("Afiseaza cod produs in denumire"));
    nuCompletaPretulCB = bifa(editor, QStringLiteral("nuCompletaPretulCB"), QStringLiteral("nu completa automat pretul"));
    nuCompletaAutomatCantitateaCB =
        bifa(editor, QStringLiteral("nuCompletaAutomatCantitateaCB"), QStringLiteral("nu completa cantitatea"));
    adaugaBB = buton(editor, QStringLiteral("adaugaBB"), QStringLiteral("Adauga"));
    cantarBB = buton(editor, QStringLiteral("cantarBB"), QStringLiteral("Cantar"));
    cantarBB->setVisible(false);
    adprodDinNomBB = buton(editor, QStringLiteral("adprodDinNomBB"), QStringLiteral("Alege produs din nomenclator"));

    // These fields are left out of the grid and hidden. They carry, as text, ids and values that
    // belong to the line being prepared but are not typed by the user.
    idreperEB = campAscuns(editor, QStringLiteral("idreperEB"));
    idGestEB = campAscuns(editor, QStringLiteral("idGestEB"));
    idaccizaEB = campAscuns(editor, QStringLiteral("idaccizaEB"));
    valaccizaEB = campAscuns(editor, QStringLiteral("valaccizaEB"));
    idrepernirEB = campAscuns(editor, QStringLiteral("idrepernirEB"));
    idreperavizstornoEB = campAscuns(editor, QStringLiteral("idreperavizstornoEB"));
    idrepernirLotEB = campAscuns(editor, QStringLiteral("idrepernirLotEB"));
    pretReferintaEB = campAscuns(editor, QStringLiteral("pretReferintaEB"));
    cursSchimbEB = campAscuns(editor, QStringLiteral("cursSchimbEB"));

    int r = 0;
    g->addWidget(new QLabel(QStringLiteral("Cod produs"), editor), r, 0);
    g->addWidget(codReperEB, r, 1);
    g->addWidget(new QLabel(QStringLiteral("Denumire"), editor), r, 2);
    g->addWidget(descrServEB, r, 3, 1, 3);
    ++r;
    cantitateLL = eticheta(editor, QStringLiteral("cantitateLL"), QStringLiteral("Cantitate"));
    g->addWidget(cantitateLL, r, 0);
    g->addWidget(cantEB, r, 1);
    g->addWidget(new QLabel(QStringLiteral("UM"), editor), r, 2);
    g->addWidget(umLCB, r, 3);
    g->addWidget(new QLabel(QStringLiteral("Pret"), editor), r, 4);
    g->addWidget(pretEB, r, 5);
    ++r;
    g->addWidget(new QLabel(QStringLiteral("TVA %"), editor), r, 0);
    g->addWidget(tvaEB, r, 1);
    g->addWidget(cuTvaRB, r, 2);
    g->addWidget(faraTvaRB, r, 3);
    g->addWidget(new QLabel(QStringLiteral("Gestiune"), editor), r, 4);
    g->addWidget(denGestDBLCB, r, 5);
    ++r;
    g->addWidget(stocLL, r, 0);
    g->addWidget(stocEB, r, 1);
    g->addWidget(lotLL, r, 2);
    g->addWidget(lotEB, r, 3);
    g->addWidget(dataExpirareLL, r, 4);
    g->addWidget(dataExpirareEB, r, 5);
    ++r;
    g->addWidget(depLL, r, 0);
    auto *dep = new QHBoxLayout;
    dep->addWidget(departamentLL);
    dep->addWidget(departamentDBLCB, 1);
    g->addLayout(dep, r, 1);
    g->addWidget(grLL, r, 2);
    auto *gr = new QHBoxLayout;
    gr->addWidget(grupaLL);
    gr->addWidget(grupaDBLCB, 1);
    g->addLayout(gr, r, 3);
    g->addWidget(codAlternativReperEB, r, 4);
    g->addWidget(promoLL, r, 5);
    ++r;
    // The line options in two rows, the buttons at the end of the second:
    // the window fits a 1366-pixel screen.
    auto *bife = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(faraValidareStocCB), static_cast<QWidget *>(repereTaxareInversaCB),
                       static_cast<QWidget *>(afiseazaCodProdusCB), static_cast<QWidget *>(afiseazaFractieCB)})
        bife->addWidget(w);
    bife->addStretch();
    bife->addWidget(adaosLL);
    g->addLayout(bife, r, 0, 1, 6);
    ++r;
    auto *butoane = new QHBoxLayout;
    butoane->addWidget(nuCompletaPretulCB);
    butoane->addWidget(nuCompletaAutomatCantitateaCB);
    butoane->addStretch();
    butoane->addWidget(fractieLLLabel);
    butoane->addWidget(fractieLL);
    butoane->addWidget(cantarBB);
    butoane->addWidget(adprodDinNomBB);
    butoane->addWidget(adaugaBB);
    g->addLayout(butoane, r, 0, 1, 6);
    ++r;
    debugCantarMM = new QPlainTextEdit(editor);
    debugCantarMM->setObjectName(QStringLiteral("debugCantarMM"));
    debugCantarMM->setPlaceholderText(QStringLiteral("Status cantar :"));
    debugCantarMM->setReadOnly(true);
    debugCantarMM->setMaximumHeight(90);
    debugCantarMM->setVisible(false);
    g->addWidget(debugCantarMM, r, 0, 1, 6);
    return editor;
}

// Builds the payment side: register, total, three payment modes with their amounts, the invoice
// panel and the card panel. The combos and amount fields must be created before the layout loop,
// because comboModPlata and sumaIncasata hand back these members.
QWidget *TcmEmiteBonFiscalFM::construiestePlati()
{
    auto *panou = new QGroupBox(QStringLiteral("Incasare"), this);
    panou->setObjectName(QStringLiteral("Panel4"));
    Panel4 = panou;
    auto *f = new QGridLayout(panou);
    dataEB = camp(panou, QStringLiteral("dataEB"));
    dataEB->setReadOnly(true);
    dataEB->setToolTip(QStringLiteral("Cu aceasta data se va inregistra in calculator bonul fiscal. Este data "
                                      "calculatorului. Daca este incorecta setati data calculatorului "
                                      "corespunzator."));
    monedaDBLCB = combo(panou, QStringLiteral("monedaDBLCB"));
    monedaDBLCB->setDataset(monedaQ, QStringLiteral("codvaluta"), QStringLiteral("moneda"));
    // The currency is shown but cannot be changed here; FormShow selects the first row of the
    // query, which is sorted by ordine.
    monedaDBLCB->setEnabled(false);
    cmModelLL = eticheta(panou, QStringLiteral("cmModelDBLCB"));
    timpRaspunsEB = camp(panou, QStringLiteral("timpRaspunsEB"), QStringLiteral("4"));
    // Two characters limit the answer time to 99 seconds.
    timpRaspunsEB->setMaxLength(2);
    totalFactEB = camp(panou, QStringLiteral("totalFactEB"), QStringLiteral("0,00"));
    totalFactEB->setReadOnly(true);
    QFont mare = totalFactEB->font();
    mare.setPointSize(20);
    mare.setBold(true);
    totalFactEB->setFont(mare);
    sumaIncasataEB1 = camp(panou, QStringLiteral("sumaIncasataEB1"), QStringLiteral("0"));
    sumaIncasataEB2 = camp(panou, QStringLiteral("sumaIncasataEB2"), QStringLiteral("0"));
    sumaIncasataEB3 = camp(panou, QStringLiteral("sumaIncasataEB3"), QStringLiteral("0"));
    DBLookupComboBox1 = combo(panou, QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox2 = combo(panou, QStringLiteral("DBLookupComboBox2"));
    DBLookupComboBox3 = combo(panou, QStringLiteral("DBLookupComboBox3"));
    DBLookupComboBox1->setDataset(modPlataBFQ1, QStringLiteral("idcmmodplatabf"), QStringLiteral("dencmmodplatabf"));
    DBLookupComboBox2->setDataset(modPlataBFQ2, QStringLiteral("idcmmodplatabf"), QStringLiteral("dencmmodplatabf"));
    DBLookupComboBox3->setDataset(modPlataBFQ3, QStringLiteral("idcmmodplatabf"), QStringLiteral("dencmmodplatabf"));
    restDePlataLL = eticheta(panou, QStringLiteral("restDePlataLL"), QStringLiteral("   Rest de plata"));
    restDePlataEB = camp(panou, QStringLiteral("restDePlataEB"), QStringLiteral("0"));
    restDePlataEB->setReadOnly(true);
    ok1CB = bifa(panou, QStringLiteral("ok1CB"), QStringLiteral("Preluare corecta"));
    salveazaBB = buton(panou, QStringLiteral("salveazaBB"), QStringLiteral("Genereaza BON FISCAL"));
    salveazaBB->setToolTip(QStringLiteral("Documentele salvate nu mai pot fi modificate"));
    // The button stays locked until ok1CBClick has run the checks and accepted the tick.
    salveazaBB->setEnabled(false);
    iesireBB = buton(panou, QStringLiteral("iesireBB"), QStringLiteral("IESIRE"));
    Image1 = buton(panou, QStringLiteral("Image1"), QString());
    Image1->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    Image1->setFlat(true);
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->setToolTip(QStringLiteral("Modificare setari curente -> Configurare APLICATIE"));
    salveazaFaraBonFiscalCB = bifa(panou, QStringLiteral("salveazaFaraBonFiscalCB"),
                                   QStringLiteral("Salveaza in gestiune  FARA sa emita bon fiscal (F5)"));
    emiteDoarBonFiscalCB = bifa(panou, QStringLiteral("emiteDoarBonFiscalCB"),
                                QStringLiteral("Emite bonul fiscal fara salvare iesire din gestiune (F6)"));

    int r = 0;
    f->addWidget(new QLabel(QStringLiteral("Data inregistrare"), panou), r, 0);
    f->addWidget(dataEB, r, 1);
    f->addWidget(monedaDBLCB, r, 2);
    ++r;
    f->addWidget(new QLabel(QStringLiteral("Casa de marcat"), panou), r, 0);
    f->addWidget(cmModelLL, r, 1);
    f->addWidget(Image1, r, 2, Qt::AlignLeft);
    ++r;
    timpRaspunsLL = eticheta(panou, QStringLiteral("timpRaspunsLL"), QStringLiteral("Timp de raspuns               secunde"));
    f->addWidget(timpRaspunsLL, r, 0, 1, 2);
    f->addWidget(timpRaspunsEB, r, 2);
    ++r;
    conecteazaCMSamsungOCXBB = buton(panou, QStringLiteral("conecteazaCMSamsungOCXBB"),
                                     QStringLiteral("C O N E C T E A Z A  C A S A   D E   MA R C A T "));
    f->addWidget(conecteazaCMSamsungOCXBB, r, 0, 1, 3);
    ++r;
    f->addWidget(new QLabel(QStringLiteral("Total BON"), panou), r, 0);
    f->addWidget(totalFactEB, r, 1, 1, 2);
    // Row by row, payment mode n stands beside amount n, so the pairs used in the calculations are
    // also the pairs on the screen.
    for (int n = 1; n <= 3; ++n) {
        ++r;
        f->addWidget(comboModPlata(n), r, 0);
        f->addWidget(sumaIncasata(n), r, 1, 1, 2);
        sumaIncasata(n)->setToolTip(QStringLiteral("Suma incasata %1").arg(n));
    }
    ++r;
    f->addWidget(restDePlataLL, r, 0);
    f->addWidget(restDePlataEB, r, 1, 1, 2);
    ++r;
    f->addWidget(salveazaFaraBonFiscalCB, r, 0, 1, 3);
    ++r;
    f->addWidget(emiteDoarBonFiscalCB, r, 0, 1, 3);
    ++r;
    f->addWidget(ok1CB, r, 0);
    f->addWidget(salveazaBB, r, 1);
    f->addWidget(iesireBB, r, 2);

    // Invoice the receipt collects, and the customer.
    ++r;
    bfLaFacturaCB = bifa(panou, QStringLiteral("bfLaFacturaCB"), QStringLiteral("BonFiscal la Factura Text pe bon"));
    selecteazaFirmaBT = buton(panou, QStringLiteral("selecteazaFirmaBT"), QStringLiteral("Selecteaza/Adauga FIRMA"));
    // Both this button and the invoice panel stay hidden until bfLaFacturaCB is ticked;
    // bfLaFacturaCBClick shows and hides them together.
    selecteazaFirmaBT->setVisible(false);
    f->addWidget(bfLaFacturaCB, r, 0, 1, 2);
    f->addWidget(selecteazaFirmaBT, r, 2);
    ++r;
    facturaPanel = new QWidget(panou);
    facturaPanel->setObjectName(QStringLiteral("facturaPanel"));
    auto *fp = new QFormLayout(facturaPanel);
    seriaFacturaEB = camp(facturaPanel, QStringLiteral("seriaFacturaEB"));
    numarFacturaEB = camp(facturaPanel, QStringLiteral("numarFacturaEB"));
    textPeBonEB = camp(facturaPanel, QStringLiteral("textPeBonEB"));
    // The limit also holds for text set by the program: QLineEdit cuts a longer customer text from
    // selecteazaFirmaBTClick at 150 characters.
    textPeBonEB->setMaxLength(150);
    explicatiiFacturaLL = eticheta(facturaPanel, QStringLiteral("explicatiiFacturaLL"));
    // The two hidden labels keep the invoice id and the customer id as text. The invoice search
    // fills both, the partner window the customer id.
    idfacturaLL = eticheta(facturaPanel, QStringLiteral("idfacturaLL"));
    idfacturaLL->setVisible(false);
    idfirmaLL = eticheta(facturaPanel, QStringLiteral("idfirmaLL"));
    idfirmaLL->setVisible(false);
    fp->addRow(QStringLiteral("Factura Seria"), seriaFacturaEB);
    fp->addRow(QStringLiteral("Numar"), numarFacturaEB);
    fp->addRow(QStringLiteral("Scrie text suplimentar pe bonul fiscal"), textPeBonEB);
    fp->addRow(explicatiiFacturaLL);
    facturaPanel->setVisible(false);
    f->addWidget(facturaPanel, r, 0, 1, 3);
    ++r;
    f->addWidget(construiestePanelCard(panou), r, 0, 1, 3);
    // The row after the last one takes up the spare height, which leaves the empty bottom where
    // the title is drawn.
    f->setRowStretch(r + 1, 1);

    // The title over the panel's empty bottom, under its controls: the
    // shadow first, the title 2 pixels above it.
    labelMerivalto1LL = eticheta(panou, QStringLiteral("labelMerivalto1LL"), QStringLiteral("Merivalto"));
    labelMerivalto2LL = eticheta(panou, QStringLiteral("labelMerivalto2LL"), QStringLiteral("Merivalto"));
    QPalette umbra = labelMerivalto1LL->palette();
    umbra.setColor(QPalette::WindowText, QColor(160, 160, 160));
    labelMerivalto1LL->setPalette(umbra);
    QPalette titlu = labelMerivalto2LL->palette();
    titlu.setColor(QPalette::WindowText, QColor(0, 51, 153));
    labelMerivalto2LL->setPalette(titlu);
    // The order counts: each lower() puts a label at the very bottom, so the title goes down first
    // and the shadow ends up beneath it, with both behind the controls. Mouse events pass through
    // the labels to whatever they overlap.
    for (QLabel *l : {labelMerivalto2LL, labelMerivalto1LL}) {
        QFont font = l->font();
        font.setBold(true);
        font.setItalic(true);
        l->setFont(font);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->lower();
    }
    // The two labels are in no layout, so they have to be placed again whenever the panel changes
    // size.
    laRedimensionare(panou, [this] { aseazaTitlu(); });
    return panou;
}

// Centres the title at the bottom of the panel. The font drops from 40 to 26 points when the
// invoice panel is open and takes up room. With a panel of 500 pixels and a label of 300 the left
// edge is 100; a label wider than the panel starts at 0. adjustSize must come before the
// measuring, or the old width would be used.
void TcmEmiteBonFiscalFM::aseazaTitlu()
{
    for (QLabel *l : {labelMerivalto1LL, labelMerivalto2LL}) {
        QFont font = l->font();
        font.setPointSize(bfLaFacturaCB->isChecked() ? 26 : 40);
        l->setFont(font);
        l->adjustSize();
    }
    const int stanga = qMax(0, (Panel4->width() - labelMerivalto1LL->width()) / 2);
    labelMerivalto1LL->move(stanga, Panel4->height() - labelMerivalto1LL->height() - 4);
    labelMerivalto2LL->move(stanga, labelMerivalto1LL->y() - 2);
    Panel4->update();
}

// Assembles the window and then wires it. The signals are connected after both sides are built,
// since the handlers reach into payment fields as well as the line editor, and so that the
// starting texts set during building do not trigger them.
void TcmEmiteBonFiscalFM::construiesteFereastra()
{
    auto *principal = new QHBoxLayout(this);
    auto *stanga = new QVBoxLayout;
    stanga->addWidget(construiesteEditorLinie());

    ListView2 = new platform::ui::ListView(this);
    ListView2->setObjectName(QStringLiteral("ListView2"));
    const QStringList titluri = {
        QStringLiteral("Produse / Servicii"), QStringLiteral("Cant."), QStringLiteral("UM"),
        QStringLiteral("Pret nomenclator"), QStringLiteral("Valoare"), QStringLiteral("Poz"), QStringLiteral("%Coef."),
        QStringLiteral("Descriere coeficient"), QStringLiteral("TVA%"), QStringLiteral("idreper"),
        QStringLiteral("Cod Reper"), QStringLiteral("idGestiune"), QStringLiteral("Gestiune"),
        QStringLiteral("PretFaraTVA"), QStringLiteral("PretCuTVA"), QStringLiteral("faratva"),
        QStringLiteral("idacciza"), QStringLiteral("Acciza"), QStringLiteral("Coef in Pret"),
        QStringLiteral("stocdisp"), QStringLiteral("idrepernir"), QStringLiteral("faravalidarestoc"),
        QStringLiteral("idreperavizstorno"), QStringLiteral("taxareinversa"), QStringLiteral("Dep."),
        QStringLiteral("nrdep"), QStringLiteral("Grupa"), QStringLiteral("nrgrupa"), QStringLiteral("iddepartament"),
        QStringLiteral("idgrupa"), QStringLiteral("LOT"), QStringLiteral("Data Expirare"),
        QStringLiteral("idrepernirlot"), QStringLiteral("Bonus"), QStringLiteral("Fractie"),
        QStringLiteral("idnomenclatorilucrariservice"), QStringLiteral("CodAlternativ")};
    // Every column starts at width 0, so its cell carries data without being seen, and the lines
    // below open the ones meant for the user. FormShow and the coefficient button widen others
    // later.
    QList<int> latimi(titluri.size(), 0);
    latimi[colProdus + 1] = 260;
    latimi[colCantitate + 1] = 60;
    latimi[colUm + 1] = 40;
    latimi[colValoare + 1] = 80;
    latimi[colCotaTva + 1] = 45;
    latimi[colPretCuTva + 1] = 80;
    latimi[colDepartament + 1] = 40;
    ListView2->setColumns(titluri, latimi);
    ListView2->setMinimumHeight(220);
    stanga->addWidget(ListView2, 1);

    auto *sub = new QHBoxLayout;
    pozitiiLB = new QListWidget(this);
    pozitiiLB->setObjectName(QStringLiteral("pozitiiLB"));
    // Several positions can be selected at once, because a coefficient may be applied to a group
    // of lines.
    pozitiiLB->setSelectionMode(QAbstractItemView::MultiSelection);
    pozitiiLB->setToolTip(QStringLiteral("Ctrl + click = selectare multipla "));
    pozitiiLB->setMaximumWidth(60);
    pozitiiLB->setMaximumHeight(90);
    pozitiiInBonLL = eticheta(this, QStringLiteral("pozitiiInBonLL"), QStringLiteral("0"));
    f12LL = eticheta(this, QStringLiteral("f12LL"), QStringLiteral("F12 - Genereaza automat bonul fiscal"));

    BitBtn5 = buton(this, QStringLiteral("BitBtn5"), QStringLiteral("Coeficienti suplimentari"));
    BitBtn5->setToolTip(QStringLiteral("Pentru adaugarea unui coeficient de cheltuieli reperelor"));
    Panel5 = new QWidget(this);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    auto *pc = new QHBoxLayout(Panel5);
    coefLCB = combo(Panel5, QStringLiteral("coefLCB"));
    coefLCB->setDataset(coefQ, QStringLiteral("idcoef"), QStringLiteral("descrproc"));
    coefLL = eticheta(Panel5, QStringLiteral("coefLL"));
    includeInPretCB = bifa(Panel5, QStringLiteral("includeInPretCB"), QStringLiteral("Include in pret"));
    okCoefBB = buton(Panel5, QStringLiteral("okCoefBB"), QStringLiteral("Ataseaza coeficient  "));
    anulareCoefBB = buton(Panel5, QStringLiteral("anulareCoefBB"), QStringLiteral("Anulare  coeficienti  "));
    BitBtn4 = buton(Panel5, QStringLiteral("BitBtn4"), QStringLiteral("Adauga coeficient nou in lista"));
    pc->addWidget(coefLCB, 1);
    pc->addWidget(coefLL);
    pc->addWidget(includeInPretCB);
    pc->addWidget(okCoefBB);
    pc->addWidget(anulareCoefBB);
    pc->addWidget(BitBtn4);
    Panel5->setVisible(false);
    sub->addWidget(pozitiiLB);
    auto *info = new QVBoxLayout;
    info->addWidget(pozitiiInBonLL);
    info->addWidget(f12LL);
    dezactiveazaTimerCB = bifa(this, QStringLiteral("dezactiveazaTimerCB"), QStringLiteral("Dezactiveaza timer display"));
    info->addWidget(dezactiveazaTimerCB);
    info->addWidget(BitBtn5);
    info->addWidget(Panel5);
    info->addStretch();
    sub->addLayout(info, 1);
    stanga->addLayout(sub);

    principal->addLayout(stanga, 3);
    principal->addWidget(construiestePlati(), 2);
    resize(1340, 690);

    connect(adaugaBB, &QPushButton::clicked, this, [this] { adaugaBBClick(); });
    connect(salveazaBB, &QPushButton::clicked, this, [this] { salveazaBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });
    connect(Image1, &QPushButton::clicked, this, [this] { Image1Click(); });
    // The signal is clicked, which Qt sends for user action and not for setChecked. ok1CBClick can
    // thus take back the tick without calling itself, and initializeazaBonNou has to lock the save
    // button on its own.
    connect(ok1CB, &QCheckBox::clicked, this, [this] { ok1CBClick(); });
    // Here the signal is toggled, which also fires for setChecked: when initializeazaBonNou clears
    // the box, the invoice panel closes with it.
    connect(bfLaFacturaCB, &QCheckBox::toggled, this, [this] { bfLaFacturaCBClick(); });
    connect(okCoefBB, &QPushButton::clicked, this, [this] { okCoefBBClick(); });
    connect(anulareCoefBB, &QPushButton::clicked, this, [this] { anulareCoefBBClick(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    // Opening the coefficient panel also widens the two coefficient columns, so the attached
    // values can be seen. They keep their width when the panel is closed again.
    connect(BitBtn5, &QPushButton::clicked, this, [this] {
        Panel5->setVisible(!Panel5->isVisible());
        if (Panel5->isVisible()) {
            ListView2->setColumnWidth(colCoeficient + 1, 50);
            ListView2->setColumnWidth(colDescriereCoeficient + 1, 66);
        }
    });
    // Shows the percentage of the chosen coefficient, which okCoefBBClick later reads back from
    // the label. An empty key or a coefficient not found leaves the label empty, and that counts
    // as nothing selected.
    connect(coefLCB, &QComboBox::currentIndexChanged, this, [this] {
        coefLL->setText(coefLCB->keyValue().isEmpty() || !coefQ->locate(QStringLiteral("idcoef"), coefLCB->keyValue())
                            ? QString()
                            : simplu(coefQ->field(QStringLiteral("procent")).asFloat()));
    });
    // textChanged fires for changes made by the program too, so a new total from
    // recalculeazaTotalBon also goes through totalFactEBChange. Setting the same text again sends
    // no signal.
    connect(totalFactEB, &QLineEdit::textChanged, this, [this] { totalFactEBChange(); });
    for (int n = 1; n <= 3; ++n) {
        // The number n is captured by value, as the loop variable is gone by the time the handler
        // runs.
        connect(sumaIncasata(n), &QLineEdit::textChanged, this, [this, n] { sumaIncasataChange(n); });
        onExit(sumaIncasata(n), [this, n] { sumaIncasataExit(n); });
    }
    connect(DBLookupComboBox1, &QComboBox::currentIndexChanged, this, [this] {
        // Payment mode 1 changed with the other two empty: the whole total on it.
        if (DBLookupComboBox2->currentText().trimmed().isEmpty() &&
            DBLookupComboBox3->currentText().trimmed().isEmpty()) {
            // The handler also runs when code changes the mode, not just the user. A split between
            // several modes is left alone, since then one of the other two combos has a text.
            sumaIncasataEB1->setText(totalFactEB->text());
            sumaIncasataEB2->setText(QStringLiteral("0"));
            sumaIncasataEB3->setText(QStringLiteral("0"));
        }
    });
    onExit(codReperEB, [this] { codReperEBExit(); });

    // The lines list's pop-up: park the lines for later and take them back.
    ListView2->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *salveaza = new QAction(
        QStringLiteral("SALVEAZA TEMPORAR pozitiile din BONUL FISCAL pentru a continua preluarea mai tarziu"), ListView2);
    salveaza->setObjectName(QStringLiteral("SalveazaTEMPORARpozitiiledinFACTURApentruacontinuapreluareamaitarziu1"));
    auto *reface =
        new QAction(QStringLiteral("REFA pozitiile in BONUL FISCAL din ultima salvare temporara"), ListView2);
    reface->setObjectName(QStringLiteral("Refaprelaureadinsalvareatemporara1"));
    ListView2->addAction(salveaza);
    ListView2->addAction(reface);
    connect(salveaza, &QAction::triggered, this,
            [this] { SalveazaTEMPORARpozitiiledinFACTURApentruacontinuapreluareamaitarziu1Click(); });
    connect(reface, &QAction::triggered, this, [this] { Refaprelaureadinsalvareatemporara1Click(); });
    // textEdited fires for typing only, so clearing the fields for a new receipt does not start a
    // search. While the user types, each change runs the query again.
    connect(seriaFacturaEB, &QLineEdit::textEdited, this, [this] { cautaFacturaDupaSerieNumar(); });
    connect(numarFacturaEB, &QLineEdit::textEdited, this, [this] { cautaFacturaDupaSerieNumar(); });
    // Enter moves on: from the series to the number, from the number to the payment.
    onKeyDown(seriaFacturaEB, [this](int tasta, Qt::KeyboardModifiers) {
        // Qt has two codes for Enter, Key_Return on the main keyboard and Key_Enter on the numeric
        // pad; both must be tested.
        if (tasta != Qt::Key_Return && tasta != Qt::Key_Enter)
            return false;
        numarFacturaEB->setFocus();
        return true;
    });
    onKeyDown(numarFacturaEB, [this](int tasta, Qt::KeyboardModifiers) {
        if (tasta != Qt::Key_Return && tasta != Qt::Key_Enter)
            return false;
        DBLookupComboBox1->setFocus();
        return true;
    });
    connect(selecteazaFirmaBT, &QPushButton::clicked, this, [this] { selecteazaFirmaBTClick(); });
}

// --- Opening and closing ---

void TcmEmiteBonFiscalFM::FormShow()
{
    // Prepares the window each time it is shown. The register of this computer is found first,
    // then the lists that depend on its model are opened, then fields are shown or hidden by the
    // program options. Clearing for a new receipt comes near the end, followed by a fresh total.
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    u->verificaConexiunea();
    campEvidentiat = descrServEB;
    nuCompletaPretulCB->setChecked(p->optiune98 != 0);
    // With option 95 on, price, VAT rate and the with or without VAT choice are locked together,
    // because a change to any of them would alter the price sold.
    const bool pretBlocat = p->optiune95 != 0;
    pretEB->setEnabled(!pretBlocat);
    tvaEB->setEnabled(!pretBlocat);
    cuTvaRB->setEnabled(!pretBlocat);
    faraTvaRB->setEnabled(!pretBlocat);
    promoLL->clear();
    aseazaTitlu();
    produsCantaribil = false;
    u->avertizeazaValidareStoc();
    panelCardFidelitate->setVisible(u->folosesteCarduriFidelitate());

    // Register of this computer.
    delete setariCasaMarcatQ;
    // The query is made anew at each showing, and deleting a null pointer is harmless the first
    // time.
    setariCasaMarcatQ = new platform::Query(p->facturareDB, this);
    // The comparison in ORDER BY is false for a row with this computer's own address and false
    // sorts first, so that row wins. The loopback row is the fallback when the computer has none
    // of its own.
    setariCasaMarcatQ->setSql(QStringLiteral("SELECT * FROM cmnumarlogic WHERE (ip = :pip OR ip = '127.0.0.1') "
                                             "ORDER BY (ip = '127.0.0.1'), idcmnumarlogic LIMIT 1"));
    setariCasaMarcatQ->setParam(QStringLiteral("pip"), u->citesteAdresaIpLocala());
    setariCasaMarcatQ->open();
    // Model 0 stands for no register set up. The model query then runs with 0, and idModelCasa
    // gives 0 as well if it finds nothing.
    const int idModel =
        setariCasaMarcatQ->isEmpty() ? 0 : setariCasaMarcatQ->field(QStringLiteral("idcmmodel")).asInteger();
    cmModelQ->close();
    cmModelQ->setParam(QStringLiteral("pidcmmodel"), idModel);
    cmModelQ->open();
    cmModelLL->setText(cmModelQ->isEmpty() ? QString() : cmModelQ->field(QStringLiteral("dencmmodel")).asString());
    aplicaCasaMarcat(idModel);

    dataEB->setText(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    // Closing and opening again picks up rows changed since the last showing. The combos must be
    // reloaded afterwards, as they show what the queries hold.
    for (platform::Query *q : {umQ, monedaQ, coefQ}) {
        q->close();
        q->open();
    }
    umLCB->reload();
    monedaDBLCB->reload();
    coefLCB->reload();
    coefLL->clear();
    for (int n = 1; n <= 3; ++n) {
        // The address parameter has to be set while the query is closed and before it is opened,
        // and the combo reloaded last.
        modPlataQ(n)->close();
        modPlataQ(n)->setParam(QStringLiteral("pip"), u->citesteAdresaIpLocala());
        modPlataQ(n)->open();
        comboModPlata(n)->reload();
    }
    if (!monedaQ->isEmpty()) {
        monedaQ->first();
        monedaDBLCB->setKeyValue(monedaQ->field(QStringLiteral("codvaluta")).asString());
    }
    // Must come after cmModelQ is opened, since the model is read from there through idModelCasa.
    incarcaDepartamenteGrupe();
    ListView2->setColumnWidth(colCodReper + 1, p->optiune45 ? 80 : 0);
    u->seteazaModPlataNumerar(DBLookupComboBox1, DBLookupComboBox2, DBLookupComboBox3, idModel);

    // Lots and expiry dates.
    const bool expirareVizibila = p->optiune75 || (p->optiune76 && p->optiune69);
    // The lot needs option 76 alone, the expiry date needs option 75, or 76 together with 69. With
    // 76 on and the other two off, the lot is shown without its date. Fields, labels and list
    // columns follow the same two flags.
    const bool lotVizibil = p->optiune76 != 0;
    dataExpirareEB->setVisible(expirareVizibila);
    dataExpirareLL->setVisible(expirareVizibila);
    lotEB->setVisible(lotVizibil);
    lotLL->setVisible(lotVizibil);
    ListView2->setColumnWidth(colLot + 1, lotVizibil ? 70 : 0);
    ListView2->setColumnWidth(colDataExpirare + 1, expirareVizibila ? 70 : 0);
    const bool stocVizibil = p->optiune2 || p->optiune106 || p->optiune129;
    stocEB->setVisible(stocVizibil);
    stocLL->setVisible(stocVizibil);
    faraValidareStocCB->setVisible(p->optiune2 || p->optiune106);
    afiseazaFractieCB->setVisible(p->optiune91 != 0);

    // If a product is already in the editor, the warehouses offered are the ones tied to it.
    incarcaGestiuni(idreperEB->text().trimmed());
    // The first warehouse is a default for an empty field; a warehouse set earlier is kept.
    if (idGestEB->text().isEmpty() && !denGestQ->isEmpty()) {
        denGestQ->first();
        idGestEB->setText(denGestQ->field(QStringLiteral("idgestiune")).asString());
    }
    denGestDBLCB->setKeyValue(idGestEB->text());

    // Entry by code or by name.
    codReperEB->setVisible(p->optiune45 != 0);
    codReperEB->setReadOnly(p->optiune45 == 0);
    nuCompletaAutomatCantitateaCB->setVisible(p->optiune45 != 0);
    if (p->optiune45)
        codReperEB->setFocus();
    else
        descrServEB->setFocus();

    if (ListView2->itemCount() > 0)
        recalculeazaTotalBon();
    // With pastreazaPozitiile set, the lines and the entered data survive the showing. FormClose
    // clears the flag, so it holds for one opening of the window.
    if (!pastreazaPozitiile)
        initializeazaBonNou();
    // Needed after the reset too: initializeazaBonNou writes a total of 0, yet lines from a
    // service order or an aviz stay in the list and must be counted.
    recalculeazaTotalBon();
    incarcaSetariAfisaj();
    afiseazaTastaturaTouchscreen();

    // The window fits the screen it opens on (a laptop's 1366x768 included).
    if (const QScreen *ecran = screen()) {
        // The frame is the title bar and borders, which the available area must hold as well. With
        // 1366 x 728 available and a frame of 16 x 39, the room is 1350 x 689: a window of 1340 x
        // 690 keeps its width and loses one pixel of height. The result does not go below the
        // minimum size hint, even on a smaller screen.
        const QSize cadru = frameGeometry().size() - size();
        const QSize loc = ecran->availableGeometry().size() - cadru;
        if (width() > loc.width() || height() > loc.height())
            resize(qMax(minimumSizeHint().width(), qMin(width(), loc.width())),
                   qMax(minimumSizeHint().height(), qMin(height(), loc.height())));
    }
}

// Applies again what depends on the options: list font, scale, F5/F6 boxes and the field that gets
// the focus.
void TcmEmiteBonFiscalFM::FormActivate()
{
    TprincipalFM *p = principalFM();
    depanareCantar = false;
    debugCantarMM->setVisible(false);
    utilityFM()->verificaConexiunea();
    aplicaMarimeFontLista();
    cantarBB->setVisible(p->optiune142 != 0);
    // Set to false before the scale settings are read, so that with option 142 off no direct
    // connection is left over from an earlier activation.
    cantarConectatDirect = false;
    if (p->optiune142)
        citesteSetariCantar();
    aplicaOptiuniF5F6();
    if (p->optiune45)
        codReperEB->setFocus();
    else
        descrServEB->setFocus();
}

void TcmEmiteBonFiscalFM::FormCloseQuery(bool &canClose)
{
    // A receipt the register printed must reach the database before the till closes.
    if (m_bonTiparit) {
        platform::ui::message(
            QStringLiteral("Atentie! Bonul fiscal a fost emis la casa de marcat dar nu a fost salvat in baza de date."
                           "\r\nApasati \"Genereaza BON FISCAL\" pentru a-l salva (nu se va emite inca o data)."),
            QStringLiteral("Atentie"), Icon::Warning);
        // Only a printed but unsaved receipt blocks the closing; in the other case canClose keeps
        // the value it came with.
        canClose = false;
    }
}

void TcmEmiteBonFiscalFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    // An error while a display or a query is being closed is swallowed here, so it cannot stop the
    // window from closing.
    try {
        inchideAfisaj();
        for (platform::Query *q : {cmModelQ, monedaQ, umQ, coefQ, modPlataBFQ1, modPlataBFQ2, modPlataBFQ3, denGestQ})
            q->close();
        delete setariCasaMarcatQ;
        // Set to null after the delete because citesteSetareText tests this pointer and then gives
        // an empty text instead of reading a deleted query.
        setariCasaMarcatQ = nullptr;
        // With both flags off, the next showing starts with an empty list, as initializeazaBonNou
        // keeps the lines for these two cases.
        bonPentruComandaService = false;
        bonPentruAviz = false;
        idComandaService = 0;
    } catch (...) {
    }
    // Stands after the try block, so the flag is cleared even when something above has thrown.
    pastreazaPozitiile = false;
}

void TcmEmiteBonFiscalFM::Image1Click()
{
    platform::ui::showModal(setariDiverseFM());
    // The settings window is modal, so at this point options 116 and 117 may have changed and the
    // boxes must follow them.
    aplicaOptiuniF5F6();
}

void TcmEmiteBonFiscalFM::aplicaOptiuniF5F6()
{
    // The save without receipt (F5) and the receipt without stock exit (F6),
    // their boxes and their keys on the on-screen keypad, by options 116/117.
    TprincipalFM *p = principalFM();
    salveazaFaraBonFiscalCB->setVisible(p->optiune116 != 0);
    emiteDoarBonFiscalCB->setVisible(p->optiune117 != 0);
    // The keypad buttons are separate from the boxes and may be null, hence the test before each
    // of them.
    if (f5BB)
        f5BB->setVisible(p->optiune116 != 0);
    if (f6BB)
        f6BB->setVisible(p->optiune117 != 0);
}

// A ticked confirmation means the receipt was accepted but not issued, so leaving is refused until
// the user unticks it.
void TcmEmiteBonFiscalFM::iesireBBClick()
{
    if (ok1CB->isChecked()) {
        platform::ui::message(QStringLiteral("Atentie! Nu ati generat bonul fiscal! \nDaca doriti sa iesiti fara se "
                                             "emiteti bonul debifati 'Preluare corecta'."),
                              QStringLiteral("Atentie"));
        ok1CB->setFocus();
        return;
    }
    close();
}

// Clears card, payments, customer and invoice data for the next receipt. Lines stay when the
// receipt comes from a service order or an aviz, since they were put in the list beforehand. The
// caller must recalculate the total afterwards, because it is set to 0 here whatever the list
// holds.
void TcmEmiteBonFiscalFM::initializeazaBonNou()
{
    cardFidelitateEB->clear();
    cardFidelitateCotaDiscountEB->clear();
    valoareVanzareEB->clear();
    beneficiarLL->clear();
    tombolaBB->setVisible(false);
    if (!bonPentruComandaService && !bonPentruAviz)
        ListView2->clear();
    for (QLineEdit *e : {sumaIncasataEB1, sumaIncasataEB2, sumaIncasataEB3, restDePlataEB})
        e->setText(QStringLiteral("0"));
    // Index -1 leaves the combos without a payment mode; recalculeazaTotalBon sets the modes again
    // through seteazaModPlataNumerar.
    for (int n = 1; n <= 3; ++n)
        comboModPlata(n)->setCurrentIndex(-1);
    ok1CB->setChecked(false);
    salveazaBB->setEnabled(false);
    salveazaFaraBonFiscalCB->setChecked(false);
    emiteDoarBonFiscalCB->setChecked(false);
    // Written after the combos were emptied: the change handler of the first one may have copied
    // the old total into amount 1, and this change of the total brings the amounts back to 0.
    totalFactEB->setText(QStringLiteral("0"));
    for (QLineEdit *e : {seriaFacturaEB, numarFacturaEB, textPeBonEB})
        e->clear();
    for (QLabel *l : {idfacturaLL, idfirmaLL, explicatiiFacturaLL})
        l->clear();
    bfLaFacturaCB->setChecked(false);
    cardFidelitateEB->clear();
    cardFidelitateCotaDiscountEB->clear();
    dateClientBon.clear();
    codFiscalClientBon.clear();
    codAlternativReperEB->setVisible(!codAlternativReperEB->text().trimmed().isEmpty());
    // The position numbers are rebuilt last, from whatever lines were kept.
    completeazaListaPozitii();
}

// Gives 0 both when the model query is closed and when it found no row, so callers can compare
// with a model number without testing the query themselves.
int TcmEmiteBonFiscalFM::idModelCasa() const
{
    return cmModelQ->isActive() && !cmModelQ->isEmpty() ? cmModelQ->field(QStringLiteral("idcmmodel")).asInteger()
                                                         : 0;
}

// Outside the time between FormShow and FormClose the settings query does not exist, and an empty
// text is returned, the same as for a computer without a register row.
QString TcmEmiteBonFiscalFM::citesteSetareText(const QString &campSetare) const
{
    return setariCasaMarcatQ && !setariCasaMarcatQ->isEmpty() ? setariCasaMarcatQ->field(campSetare).asString()
                                                              : QString();
}

// Loads the warehouses a line can be sold from: the ones tied to the product in gest_nom, or
// without a product the whole set. Both forms drop the closed ones, whose desfiintare lies before
// today, and those with nucasamarcat filled in.
void TcmEmiteBonFiscalFM::incarcaGestiuni(const QString &idReper)
{
    denGestQ->close();
    QString sql =
        idReper.isEmpty()
            ? QStringLiteral("SELECT * FROM gestiune WHERE (desfiintare is null or desfiintare >= current_date) AND "
                             "nucasamarcat IS NULL ")
            : QStringLiteral("SELECT * FROM gestiune WHERE idgestiune IN (SELECT idgestiune FROM gest_nom WHERE "
                             "idreper = :pidreper) AND (desfiintare is null or desfiintare >= current_date) AND "
                             "nucasamarcat IS NULL");
    // The user filter is glued straight onto the WHERE clause, so it must be empty or begin with a
    // blank and its own AND. The ORDER BY has to come after it.
    sql += principalFM()->filtruGestiuniUtilizator + QStringLiteral(" ORDER BY ordine, den ");
    denGestQ->setSql(sql);
    // The parameter exists only in the text with a product, so it is set only then. A product id
    // that is not a number becomes 0.
    if (!idReper.isEmpty())
        denGestQ->setParam(QStringLiteral("pidreper"), idReper.toInt());
    denGestQ->open();
    denGestDBLCB->reload();
}

void TcmEmiteBonFiscalFM::incarcaDepartamenteGrupe()
{
    const int idModel = idModelCasa();
    // The department and the group are handled by the same steps; each tuple brings the query, its
    // three widgets, the key column and the column with the number. A change to the loop body
    // affects both.
    for (auto [q, comboCasa, titlu, numarLL, cheie, camp] :
         {std::tuple{departamentQ, departamentDBLCB, depLL, departamentLL, QStringLiteral("idcmdepartamentecasa"),
                     QStringLiteral("nrdepartamentcasa")},
          std::tuple{grupaQ, grupaDBLCB, grLL, grupaLL, QStringLiteral("idcmgrupacasa"),
                     QStringLiteral("nrgrupacasa")}}) {
        q->close();
        q->setSql(q == departamentQ ? QStringLiteral("SELECT * FROM cmdepartamentecasa WHERE idcmmodel = :pidcmmodel")
                                    : QStringLiteral("SELECT * FROM cmgrupacasa WHERE idcmmodel = :pidcmmodel"));
        q->setParam(QStringLiteral("pidcmmodel"), idModel);
        q->open();
        comboCasa->reload();
        const bool are = !q->isEmpty();
        // Without rows for this model the combo and its labels are hidden and the number is 1;
        // otherwise the first row is chosen and its number shown.
        comboCasa->setVisible(are);
        titlu->setVisible(are);
        numarLL->setVisible(are);
        if (!are) {
            numarLL->setText(QStringLiteral("1"));
        } else {
            q->first();
            comboCasa->setKeyValue(q->field(cheie).asString());
            numarLL->setText(q->field(camp).asString());
        }
    }
}

// --- Totals ---

void TcmEmiteBonFiscalFM::recalculeazaTotalBon()
{
    // The one place to call after lines, prices or coefficients change. Model 3 has its own
    // calculation. The payments go back to the whole total on amount 1, so a split typed earlier
    // is lost.
    QString faraTva, tva, total;
    if (idModelCasa() == 3)
        calculeazaTotaluriBonModel3(faraTva, tva, total);
    else
        calculeazaTotaluriBon(faraTva, tva, total);
    totalFactEB->setText(total);
    // The amounts are written here as well as in totalFactEBChange, because that handler does not
    // run when the new total has the same text as the old one.
    sumaIncasataEB1->setText(total);
    sumaIncasataEB2->setText(QStringLiteral("0"));
    sumaIncasataEB3->setText(QStringLiteral("0"));
    restDePlataEB->setText(QStringLiteral("0"));
    utilityFM()->seteazaModPlataNumerar(DBLookupComboBox1, DBLookupComboBox2, DBLookupComboBox3, idModelCasa());
    pozitiiInBonLL->setText(QString::number(ListView2->itemCount()));
    coloreazaLinii();
}

// A free-text line pale yellow with green text, a line sold without stock
// check pink with red text, a line sold by fractions in italics.
void TcmEmiteBonFiscalFM::coloreazaLinii()
{
    for (int r = 0; r < ListView2->itemCount(); ++r) {
        QTreeWidgetItem *it = ListView2->item(r);
        QColor fundal(Qt::white), text = ListView2->palette().color(QPalette::Text);
        // A line without a product id is free text, and this test comes first, so such a line
        // keeps its yellow even if it is also marked as sold without stock check.
        if (celulaBon(ListView2, r, colIdReper).trimmed().isEmpty()) {
            fundal = QColor(255, 255, 225);
            text = QColor(Qt::darkGreen);
        } else if (celulaBon(ListView2, r, colFaraValidareStoc).trimmed() == QLatin1String("1")) {
            fundal = QColor(253, 220, 217);
            text = QColor(Qt::red);
        }
        const QString fractie = celulaBon(ListView2, r, colFractie).trimmed();
        // An empty fraction and the fraction 1 both mean a whole unit and stay upright.
        const bool cursiv = !fractie.isEmpty() && fractie != QLatin1String("1");
        // Ordinary lines are painted too, in white and with the normal text colour, which removes
        // colours and italics left from an earlier state of the row.
        for (int c = 0; c < ListView2->columnCount(); ++c) {
            it->setBackground(c, fundal);
            it->setForeground(c, text);
            QFont f = it->font(c);
            f.setItalic(cursiv);
            it->setFont(c, f);
        }
    }
    f12LL->setVisible(ListView2->itemCount() > 0);
}

// Adds up net, VAT and total from the list. For each line the net value and the gross value are
// rounded to cents and the VAT is their difference, so net and VAT give back the gross. For 3
// pieces at 10.00 with 19% VAT the gross is 30.00, the net 30 / 1.19 = 25.21 and the VAT 4.79.
void TcmEmiteBonFiscalFM::calculeazaTotaluriBon(QString &totalFaraTva, QString &totalTva, QString &total)
{
    double n = 0, t = 0;
    for (int r = 0; r < ListView2->itemCount(); ++r) {
        const double q = numar(celulaBon(ListView2, r, colCantitate));
        const double p = numar(celulaBon(ListView2, r, colPretCuTva));
        const double cota = numar(celulaBon(ListView2, r, colCotaTva));
        const double net = rotunjeste(q * p / (1 + cota / 100));
        const double brut = rotunjeste(q * p);
        n += net;
        t += rotunjeste(brut - net);
        // The running sum is tested after each line, so the order of the lines matters: -5
        // followed by 20 warns at position 1, while 20 followed by -5 does not. The small margin
        // keeps rounding noise around zero from counting as negative. The message does not stop
        // the calculation.
        if (n < -0.000001) {
            DialogRequest m;
            m.caption = QStringLiteral("Atentionare");
            m.text = QStringLiteral("Atentie!\r\nLa pozitia ") + QString::number(r + 1) +
                     QStringLiteral(" bonul ajunge sa aibe valoare negativa ") + simplu(n) +
                     QStringLiteral(" Aceasta poate genera erori la emiterea bonului fiscal (pana la blocarea casei). "
                                    "Nu sunt permise bonuri care au sume total (partial) pe minus. ") +
                     QStringLiteral("\r\nVerificati pozitiile preluate in bon, sau ordonati produsele astfel incat "
                                    "bonul sa ajunga dupa nici o pozitie pe valoare negativa (mutati valoare cu minus "
                                    "la sfarsit bonului astfel incat bonul sa aibe valoare pozitiva intotdeauna).");
            m.icon = Icon::Warning;
            platform::ui::ask(m);
        }
    }
    QString g, v;
    calculeazaValoareCoeficienti(g, v);
    // g is the coefficient value with VAT and v the VAT inside it, so g - v belongs to the net. A
    // coefficient of 10% on the 30.00 line gives g = 3.00 and v = 0.48: net 25.21 + 2.52 = 27.73,
    // VAT 4.79 + 0.48 = 5.27, total 33.00.
    const double net = n + (numar(g) - numar(v));
    const double tvaTotal = t + numar(v);
    totalFaraTva = simplu(net);
    totalTva = cuZecimale(tvaTotal, 2);
    // Net and VAT are rounded before they are added, so the total equals the sum of the two
    // rounded parts.
    total = cuZecimale(rotunjeste(rotunjeste(net) + rotunjeste(tvaTotal)), 2);
}

// For model 3 the gross is added up directly and the VAT is what remains after taking off the net,
// instead of being summed line by line. The three results still agree, as the VAT comes from the
// other two.
void TcmEmiteBonFiscalFM::calculeazaTotaluriBonModel3(QString &totalFaraTva, QString &totalTva, QString &total)
{
    double n = 0, g = 0;
    for (int r = 0; r < ListView2->itemCount(); ++r) {
        const double q = numar(celulaBon(ListView2, r, colCantitate));
        const double p = numar(celulaBon(ListView2, r, colPretCuTva));
        const double cota = numar(celulaBon(ListView2, r, colCotaTva));
        n += rotunjeste(q * p / (1 + cota / 100));
        // Whole cents of the value already rounded to cents (exact in cents).
        g += std::trunc(std::round(rotunjeste(q * p) * 100.0)) / 100.0;
    }
    QString cn, cg;
    calculeazaValoareCoeficientiModel3(cn, cg);
    // The coefficient sums come back as text with two decimals, net first and gross second, and
    // are added to the matching sums before the VAT is derived.
    n += numar(cn);
    g += numar(cg);
    totalFaraTva = simplu(n);
    totalTva = cuZecimale(g - n, 2);
    total = cuZecimale(g, 2);
}

// The positions shown here count from 1, and estePozitieSelectata depends on that. Rebuilding the
// list also drops the current selection.
void TcmEmiteBonFiscalFM::completeazaListaPozitii()
{
    pozitiiLB->clear();
    for (int r = 0; r < ListView2->itemCount(); ++r)
        pozitiiLB->addItem(QString::number(r + 1));
}

// The position cell counts from 0, unlike the numbers in pozitiiLB. Call it after rows are removed
// or moved, so that the cell again equals the row index.
void TcmEmiteBonFiscalFM::renumeroteazaPozitii()
{
    for (int r = 0; r < ListView2->itemCount(); ++r)
        scrieCelulaBon(ListView2, r, colPozitie, QString::number(r));
}

void TcmEmiteBonFiscalFM::ok1CBClick()
{
    // The tick is taken back when the checks fail, and the save button follows the final state of
    // the box, not the click itself.
    if (ok1CB->isChecked() && !verificaInainteDeSalvare())
        ok1CB->setChecked(false);
    salveazaBB->setEnabled(ok1CB->isChecked());
    // With setting 79 on and entry by product code off, a successful tick issues the receipt at
    // once, without a second click.
    if (ok1CB->isChecked() && salveazaBB->isVisible() && utilityFM()->citesteSetare(79) && !principalFM()->optiune45)
        salveazaBBClick();
}

// --- Coefficients ---

bool TcmEmiteBonFiscalFM::estePozitieSelectata(int rand) const
{
    // The list shows positions from 1 while rows count from 0, so row 0 is looked up as "1".
    const QString text = QString::number(rand + 1);
    for (QListWidgetItem *it : pozitiiLB->selectedItems())
        if (it->text() == text)
            return true;
    return false;
}

// A free-text line has no product id and is not locked. For the rest, utilityFM decides whether
// the product refuses discounts, and it gets the position counted from 1.
bool TcmEmiteBonFiscalFM::esteLinieBlocata(int rand)
{
    const QString idReper = celulaBon(ListView2, rand, colIdReper).trimmed();
    return !idReper.isEmpty() && utilityFM()->esteProdusFaraDiscount(idReper, rand + 1, true);
}

// True means the coefficient may be applied. The conditions are tested from left to right, and the
// question appears just for model 7 with driver type 2013 and a percentage above zero; in other
// cases the answer is true without asking.
bool TcmEmiteBonFiscalFM::confirmaCoeficientul(const QString &procent)
{
    return idModelCasa() != 7 || citesteSetareText(QStringLiteral("tipdriver")).trimmed() != QLatin1String("2013")
           || !(numar(procent) > 0)
           || platform::ui::questionYesNo(
               QStringLiteral("Acest driver nu suporta coeficienti pozitivi (care majoreaza pretul/valoarea).\r\n"
                              "Coeficientul va scadea valoarea produsului in loc sa o majoreze!\r\nContinuati sa "
                              "setati coeficientul la produse?"),
               QStringLiteral("Atentie"));
}

// Applies the chosen percentage in one of two ways. Included in the price, it rewrites the price
// cells of the line; otherwise the percentage is only attached to the line and
// calculeazaValoareCoeficienti turns it into an amount. The total is recalculated for both.
void TcmEmiteBonFiscalFM::okCoefBBClick()
{
    const QString procent = coefLL->text().trimmed();
    if (procent.isEmpty()) {
        platform::ui::warning(QStringLiteral("Selectati coeficientul din lista. "));
        return;
    }
    if (!confirmaCoeficientul(procent))
        return;
    if (includeInPretCB->isChecked()) {
        includeCoeficientInPret();
    } else {
        const QString descriere = coefQ->locate(QStringLiteral("idcoef"), coefLCB->keyValue())
                                      ? coefQ->field(QStringLiteral("descrcoef")).asString()
                                      : QString();
        const int linii = ListView2->itemCount();
        const auto ataseaza = [&](int r) {
            scrieCelulaBon(ListView2, r, colCoeficient, procent);
            scrieCelulaBon(ListView2, r, colDescriereCoeficient, descriere);
        };
        // A single line needs no selection, as there is no doubt which one is meant.
        if (linii == 1) {
            if (!esteLinieBlocata(0))
                ataseaza(0);
        } else {
            // The flag turns true when a selected line has really taken the coefficient. If it
            // stays false, the coefficient goes to all lines that are not locked, and the
            // positions are then selected to show that it covered the whole receipt.
            bool atasat = false;
            for (int r = 0; r < linii; ++r)
                if (estePozitieSelectata(r) && !esteLinieBlocata(r)) {
                    ataseaza(r);
                    atasat = true;
                }
            if (!atasat) {
                for (int r = 0; r < linii; ++r)
                    if (!esteLinieBlocata(r))
                        ataseaza(r);
                for (int i = 0; i < pozitiiLB->count(); ++i)
                    pozitiiLB->item(i)->setSelected(true);
            }
        }
    }
    recalculeazaTotalBon();
}

void TcmEmiteBonFiscalFM::BitBtn4Click()
{
    TcoefFM *coeficienti = coefFM();
    platform::ui::showModal(coeficienti);
    // The list is opened again because coefficients may have been added in the window just closed.
    // If one was chosen there, it is selected here, which also fills in its percentage.
    coefQ->close();
    coefQ->open();
    coefLCB->reload();
    if (coeficienti->idcoefAles > 0)
        coefLCB->setKeyValue(QString::number(coeficienti->idcoefAles));
}

// Builds the percentage into the price cells of the selected lines. Unlike okCoefBBClick with an
// attached coefficient, it does not fall back to the whole receipt when nothing is selected; it
// asks for a selection.
void TcmEmiteBonFiscalFM::includeCoeficientInPret()
{
    const int zecimale = principalFM()->optiune3;
    const double c = numar(coefLL->text());
    const auto aplica = [&](int r) {
        // The percentage already inside the price is divided out before the new one goes in, so
        // coefficients replace each other and do not pile up. A price of 110 holding 10% returns
        // to 100, and with 5% becomes 105, not 115.50.
        const double o = numar(celulaBon(ListView2, r, colCoefInPret));
        for (int col : {colPretNomenclator, colValoare, colPretFaraTva, colPretCuTva}) {
            const QString fara = cuZecimale(numar(celulaBon(ListView2, r, col)) / (1 + o / 100), zecimale);
            scrieCelulaBon(ListView2, r, col, cuZecimale(numar(fara) * (1 + c / 100), zecimale));
        }
        // The new percentage must be stored, as a later change or cancellation needs it to get
        // back to the price without coefficient.
        scrieCelulaBon(ListView2, r, colCoefInPret, coefLL->text().trimmed());
    };
    const int linii = ListView2->itemCount();
    if (linii == 1) {
        if (!esteLinieBlocata(0))
            aplica(0);
        return;
    }
    bool aplicat = false;
    for (int r = 0; r < linii; ++r)
        if (estePozitieSelectata(r) && !esteLinieBlocata(r)) {
            aplica(r);
            aplicat = true;
        }
    if (!aplicat && linii > 1)
        platform::ui::message(QStringLiteral("Selectati pentru ce pozitii se aplica coeficientul. "));
}

void TcmEmiteBonFiscalFM::anulareCoefBBClick()
{
    anuleazaCoeficienti();
    recalculeazaTotalBon();
}

// Removes coefficients from every line, whatever is selected. The box includeInPretCB decides
// which kind goes: the one built into the price or the one attached to the line; the other kind
// stays.
void TcmEmiteBonFiscalFM::anuleazaCoeficienti()
{
    const int zecimale = principalFM()->optiune3;
    for (int r = 0; r < ListView2->itemCount(); ++r) {
        if (includeInPretCB->isChecked()) {
            const double o = numar(celulaBon(ListView2, r, colCoefInPret));
            // The opposite of the step in includeCoeficientInPret: a price of 105 holding 5% is
            // divided by 1.05 and gives 100 again. The stored percentage is cleared afterwards, so
            // a second cancellation does not divide once more.
            for (int col : {colPretNomenclator, colValoare, colPretFaraTva, colPretCuTva})
                scrieCelulaBon(ListView2, r, col,
                               cuZecimale(numar(celulaBon(ListView2, r, col)) / (1 + o / 100), zecimale));
            scrieCelulaBon(ListView2, r, colCoefInPret, QString());
        } else {
            // The cell gets a blank, not an empty text. The readers trim it, so the line counts as
            // having no coefficient.
            scrieCelulaBon(ListView2, r, colCoeficient, QStringLiteral(" "));
            scrieCelulaBon(ListView2, r, colDescriereCoeficient, QStringLiteral(" "));
        }
    }
}

// Gives the sum of the attached coefficients with VAT and, separately, the VAT contained in it. A
// negative percentage gives negative amounts, that is a discount. Coefficients built into the
// price do not appear here, as the price cells already hold them.
void TcmEmiteBonFiscalFM::calculeazaValoareCoeficienti(QString &valoare, QString &tva)
{
    double suma = 0, sumaTva = 0;
    for (int r = 0; r < ListView2->itemCount(); ++r) {
        const QString coef = celulaBon(ListView2, r, colCoeficient).trimmed();
        if (coef.isEmpty())
            continue;
        const double q = numar(celulaBon(ListView2, r, colCantitate));
        const double p = numar(celulaBon(ListView2, r, colPretCuTva));
        const double cota = numar(celulaBon(ListView2, r, colCotaTva));
        // The amount is rounded to cents with halves going to the even cent: 5% of 2.50 is 0.125
        // and becomes 0.12, while 5% of 7.50 is 0.375 and becomes 0.38.
        const double a = rotunjestePar(rotunjeste(q * p) * numar(coef) / 100);
        suma += a;
        // The amount includes VAT, so the tax is taken out of it, not added: 3.00 at 19% holds 3 *
        // 19 / 119 = 0.479. The sum is rounded once, at the end.
        sumaTva += a * cota / (cota + 100);
    }
    valoare = cuZecimale(suma, 2);
    tva = cuZecimale(sumaTva, 2);
}

// Mind the order of the results: net first, then gross, while calculeazaValoareCoeficienti returns
// gross first and then VAT. Here the line values are rounded before the percentage is applied, and
// the coefficient amounts only as sums.
void TcmEmiteBonFiscalFM::calculeazaValoareCoeficientiModel3(QString &valoareFaraTva, QString &valoare)
{
    double n = 0, g = 0;
    for (int r = 0; r < ListView2->itemCount(); ++r) {
        const QString coef = celulaBon(ListView2, r, colCoeficient).trimmed();
        if (coef.isEmpty())
            continue;
        const double q = numar(celulaBon(ListView2, r, colCantitate));
        const double p = numar(celulaBon(ListView2, r, colPretCuTva));
        const double cota = numar(celulaBon(ListView2, r, colCotaTva));
        const double c = numar(coef);
        n += rotunjeste(q * p / (1 + cota / 100)) * c / 100;
        g += c * rotunjeste(q * p) / 100;
    }
    valoareFaraTva = cuZecimale(n, 2);
    valoare = cuZecimale(g, 2);
}

// --- Paid amounts and change ---

QLineEdit *TcmEmiteBonFiscalFM::sumaIncasata(int n) const
{
    // n is expected to be 1, 2 or 3; any other number would end at the third field. The two
    // accessors below follow the same rule.
    return n == 1 ? sumaIncasataEB1 : n == 2 ? sumaIncasataEB2 : sumaIncasataEB3;
}

platform::ui::LookupCombo *TcmEmiteBonFiscalFM::comboModPlata(int n) const
{
    return n == 1 ? DBLookupComboBox1 : n == 2 ? DBLookupComboBox2 : DBLookupComboBox3;
}

platform::Query *TcmEmiteBonFiscalFM::modPlataQ(int n) const
{
    return n == 1 ? modPlataBFQ1 : n == 2 ? modPlataBFQ2 : modPlataBFQ3;
}

// Change is the sum of the three amounts minus the total. Paying 50 for 33 gives 17, money to hand
// back; a negative result is the part still unpaid.
void TcmEmiteBonFiscalFM::calculeazaRestDePlata()
{
    double rest = 0;
    try {
        rest = numar(sumaIncasataEB1->text()) + numar(sumaIncasataEB2->text()) + numar(sumaIncasataEB3->text()) -
               numar(totalFactEB->text());
    } catch (const std::invalid_argument &) {
        // A text that cannot be read as a number, such as a half-typed amount, leaves the last
        // change on the screen instead of raising an error during typing.
        return;
    }
    restDePlataEB->setText(cuZecimale(rest, 2));
    // The colour is chosen on whole cents, so binary noise far below a cent counts as zero and
    // shows green. Blue means change to give, red means money missing.
    const long long bani = static_cast<long long>(std::trunc(rest * 100));
    const QColor culoare = bani > 0 ? QColor(Qt::blue) : bani == 0 ? QColor(Qt::darkGreen) : QColor(Qt::red);
    // The label and the edit field are of different classes, so both are cast to QWidget to share
    // one loop. Two palette roles are set because a label draws with WindowText and an edit field
    // with Text.
    for (QWidget *w : {static_cast<QWidget *>(restDePlataLL), static_cast<QWidget *>(restDePlataEB)}) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::WindowText, culoare);
        pal.setColor(QPalette::Text, culoare);
        w->setPalette(pal);
    }
}

void TcmEmiteBonFiscalFM::sumaIncasataChange(int n)
{
    if (n == 1 && sumaIncasataEB1->text().trimmed().isEmpty())
        restDePlataEB->clear();
    // Amounts 2 and 3 are accepted only after amount 1 has a text; until then they are put back to
    // 0.
    if (n > 1 && sumaIncasataEB1->text().trimmed().isEmpty()) {
        // Without the blocker, setText would send textChanged and call this method again from
        // within itself.
        QSignalBlocker b(sumaIncasata(n));
        sumaIncasata(n)->setText(QStringLiteral("0"));
        restDePlataEB->clear();
    }
    calculeazaRestDePlata();
}

void TcmEmiteBonFiscalFM::sumaIncasataExit(int n)
{
    QLineEdit *e = sumaIncasata(n);
    // An empty amount becomes 0 before it is formatted, so the fields hold a number once the user
    // has left them.
    if (e->text().trimmed().isEmpty()) {
        e->setText(QStringLiteral("0"));
        restDePlataEB->clear();
    }
    e->setText(utilityFM()->formateazaNumar(e->text(), 2));
    // Called explicitly, because formatting may leave the text unchanged and then no change signal
    // would recalculate the rest.
    calculeazaRestDePlata();
    if (n == 3) {
        campEvidentiat = descrServEB;
        campCurent = sumaIncasataEB3;
    }
}

void TcmEmiteBonFiscalFM::totalFactEBChange()
{
    // A new total makes the earlier split meaningless, so the whole sum goes on amount 1. Each of
    // these writes also refreshes the change through sumaIncasataChange.
    sumaIncasataEB1->setText(totalFactEB->text());
    sumaIncasataEB2->setText(QStringLiteral("0"));
    sumaIncasataEB3->setText(QStringLiteral("0"));
    // The raffle button: a raffle runs at the receipt's date and the total reaches it.
    bool tombola = false;
    if (ListView2->itemCount() > 0 &&
        QDate::fromString(dataEB->text().trimmed(), QStringLiteral("dd.MM.yyyy")).isValid()) {
        // A total that cannot be read as a number is taken as no raffle, and the button stays
        // hidden.
        try {
            tombola = utilityFM()->existaTombolaActiva(dataEB->text(), numar(totalFactEB->text()));
        } catch (const std::invalid_argument &) {
        }
    }
    tombolaBB->setVisible(tombola);
}

// --- Invoice and customer ---

void TcmEmiteBonFiscalFM::bfLaFacturaCBClick()
{
    facturaPanel->setVisible(bfLaFacturaCB->isChecked());
    selecteazaFirmaBT->setVisible(bfLaFacturaCB->isChecked());
    // The invoice panel takes up part of the free bottom, so the title must be given its other
    // size and placed again.
    aseazaTitlu();
}

// The customer printed on the receipt, from the partner window.
void TcmEmiteBonFiscalFM::selecteazaFirmaBTClick()
{
    // The old customer data is dropped before the partner window opens, so nothing of the previous
    // customer remains in the two texts.
    dateClientBon.clear();
    codFiscalClientBon.clear();
    TprelClientiFM *clienti = prelClientiFM();
    platform::ui::showModal(clienti);
    idfirmaLL->setText(QString::number(clienti->idFirmaAleasa));
    textPeBonEB->setText(QStringLiteral("Beneficiar:") + clienti->codFiscalFirmaAleasa + QLatin1Char('/') +
                         clienti->denFirmaAleasa);
    // Blanks up to each mark, nothing ever cut.
    codFiscalClientBon = clienti->codFiscalFirmaAleasa.leftJustified(15, QLatin1Char(' '));
    // The text is built by position: a 3-character mark, the fiscal code filled to 15, the name
    // from character 19, the address from character 49, with blanks up to 158. A part too long
    // shifts what follows: with a 35-character name the address starts at character 54.
    dateClientBon = QString(QStringLiteral("Rd0") + codFiscalClientBon + clienti->denFirmaAleasa).leftJustified(48);
    dateClientBon = QString(dateClientBon + clienti->adresaFirmaAleasa).leftJustified(158);
}

void TcmEmiteBonFiscalFM::cautaFacturaDupaSerieNumar()
{
    // Looks for the invoice by series and number, ignoring blanks at the ends and, for the series,
    // upper and lower case. If several match, the one with the latest date is taken.
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT f.*, fi.denfirma, fi.codfiscal FROM factura AS f, firma AS fi WHERE f.idfirma = "
                            "fi.idfirma AND TRIM(UPPER(serie)) = UPPER(TRIM(:pserie)) AND TRIM(nr) = :pnumar \t\tORDER BY "
                            "datafactura DESC LIMIT 1"));
    q.setParam(QStringLiteral("pserie"), seriaFacturaEB->text().trimmed());
    // The invoice number is stored as text.
    q.setParam(QStringLiteral("pnumar"), numarFacturaEB->text().trimmed());
    q.open();
    // This also happens while the number is still being typed, so the invoice id is cleared and an
    // earlier match cannot remain attached to a different number.
    if (q.isEmpty()) {
        explicatiiFacturaLL->clear();
        idfacturaLL->clear();
        return;
    }
    // Shown for the user to check the match: fiscal code, name, value with its currency, and date,
    // separated by slashes.
    explicatiiFacturaLL->setText(q.field(QStringLiteral("codfiscal")).asString() + QLatin1Char('/') +
                                 q.field(QStringLiteral("denfirma")).asString() + QLatin1Char('/') +
                                 q.field(QStringLiteral("valoare")).asString() +
                                 q.field(QStringLiteral("codvaluta")).asString() + QLatin1Char('/') +
                                 q.field(QStringLiteral("datafactura")).asString());
    idfacturaLL->setText(q.field(QStringLiteral("idfactura")).asString());
    idfirmaLL->setText(q.field(QStringLiteral("idfirma")).asString());
}
