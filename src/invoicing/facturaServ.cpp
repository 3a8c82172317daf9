// The invoice window as a whole: what happens when it is shown, reset,
// activated and closed, the display settings and the default layout read
// from the options, the issuer extras printed in the issuer block, and the
// "Factura corecta" gate in front of saving.
#include "invoicing/facturaServ.h"

#include "admin/emiBanca.h"
#include "app/principal.h"
#include "catalog/utilityNomenclator.h"
#include "common/tiparireSabloane.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <exception>

namespace {

// Key under which FormActivate stores and restores the column layout of ListView2 and registers
// the window. It is an identifier, not a title: with another value, the layouts saved under this
// one would no longer be found.
const QString kFereastra = QStringLiteral("facturaServFM");
const QString kTitluFormular
    = QStringLiteral("Preluare FACTURI fara avize ( Facturi Servicii, Marfa, Facturi Proforme, etc. )");
const QString kTitluTeren = QStringLiteral("Preluare FACTURI fara avize - care au fost EMISE pe TEREN");
const QString kTitluOferta = QStringLiteral("Preluare OFERTA pentru clienti");
// Given to modplataQ in initStare and again by FormShow outside a fill mode, so a statement set in
// the meantime does not outlive the next normal showing.
const QString kSqlModPlata = QStringLiteral("SELECT * FROM modplata ORDER BY ordine, codmodplata");
// descrproc is the text shown in the combo: a description "Discount" with procent 10 gives
// "Discount 10%". The sort goes by the second column, descrcoef, not by the percentage.
const QString kSqlCoeficienti = QStringLiteral("select idcoef, descrcoef, procent, CAST(descrcoef || ' ' || procent "
                                               "|| '%' AS CHAR(254)) as descrproc, faratva from coeficienti order by 2");
const QString kSqlModPlataBonFiscal
    = QStringLiteral("SELECT * FROM cmmodplatabf\nWHERE idcmmodel IN (SELECT idcmmodel FROM cmnumarlogic WHERE ip = "
                     ":pip OR ip = '127.0.0.1')\nAND activ = 1\nORDER BY codcmmodplatabf");

// Opens a list that is closed; a list already open stays on its current row.
// A list whose statement its module has not given yet stays closed.
bool deschideLista(platform::Query *q)
{
    // True means that the list is open, not that it has rows. Callers that need a row still go
    // through areRanduri or campCurent.
    if (q->isActive())
        return true;
    if (q->sql().trimmed().isEmpty())
        return false;
    q->open();
    return true;
}

// Tests isActive first, so a closed list counts as one without rows and callers need no separate
// check.
bool areRanduri(const platform::Query *q)
{
    return q->isActive() && !q->isEmpty();
}

// A column of the current row of an open list; "" when there is none.
QString campCurent(const platform::Query *q, const QString &camp)
{
    // Past the last row, or when the statement does not return the column, the answer is the same
    // empty text as for an empty list, so callers can pass it straight to a label or combo.
    if (!areRanduri(q) || q->eof() || !q->hasField(camp))
        return QString();
    return q->field(camp).asString();
}

// Width of a line-list column (a column member); 0 hides it.
void latimeColoana(platform::ui::ListView *lista, int coloanaMembru, int latime)
{
    // The list keeps one column in front of the member columns, so member 3 sits in list column 4.
    // Callers pass the member number and must not add the 1 themselves.
    const int c = coloanaMembru + 1;
    lista->setColumnHidden(c, latime <= 0);
    if (latime > 0)
        lista->setColumnWidth(c, latime);
}

// Counts the rows a cash-register model has in the given table. A table name cannot be bound as a
// parameter, so it is joined into the statement and must come from a constant in the code; the
// model id is bound.
int numaraRanduriModel(const QString &tabela, int idModel)
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT count(*) AS nr FROM ") + tabela + QStringLiteral(" WHERE idcmmodel = :pidcmmodel"));
    q.setParam(QStringLiteral("pidcmmodel"), idModel);
    q.open();
    // count(*) without grouping returns one row even when nothing matches, so the field is read
    // without testing for an empty result.
    return q.field(QStringLiteral("nr")).asInteger();
}

// This computer's cash-register row (its own address or the row that serves
// every computer), restricted to the register chosen on the main window when
// several are defined.
QString selectCasaMarcatCurenta(bool restrangeLaModel)
{
    QString sql = QStringLiteral("SELECT * FROM cmnumarlogic WHERE (ip = :pip OR ip = '127.0.0.1')");
    if (restrangeLaModel)
        sql += QStringLiteral(" AND idcmmodel = :pidcmmodel");
    return sql + QStringLiteral(" ORDER BY (ip = '127.0.0.1'), idcmnumarlogic");
}

} // namespace

// Returns true when it has shown the warning, which lets ok1CBClick stop at the first such line.
// "12,3450" warns, because "50" remains after two decimals; "12,3400" does not, because the
// remainder is 0.
bool TfacturaServFM::verificaZecimalePretCasa(const QString &pret, int pozitie)
{
    // The price is examined as the text shown in the list, with a comma before the decimals;
    // without a comma there is nothing to check.
    const int virgula = pret.indexOf(QLatin1Char(','));
    if (virgula < 0)
        return false;
    const QString zecimale = pret.mid(virgula + 1).trimmed();
    if (zecimale.size() <= 2)
        return false;
    bool ok = false;
    // Decimals from the third onward, read as a whole number. Text that is not a number clears ok
    // and ends the check without a warning.
    const qlonglong rest = zecimale.mid(2).toLongLong(&ok);
    if (!ok || rest <= 0)
        return false;
    platform::ui::warning(
        QStringLiteral("ATENTIE !\r\n") + QStringLiteral("Casele de marcat lucreaza cu preturi fara TVA care au cel mult 2 zecimale.\r\n")
            + QStringLiteral("La pozitia ") + QString::number(pozitie) + QStringLiteral(" pretul fara TVA ") + pret
            + QStringLiteral(" are ") + QString::number(zecimale.size()) + QStringLiteral(" zecimale!\r\n")
            + QStringLiteral("Pot sa apara erori sau diferente de calcul la generarea bonului fiscal.\r\n\r\nDupa caz "
                             "corectati sau nu aceasta valoare sau setati numarul de zecimale la pretul din nomenclator "
                             "la 2 pentru rotunjire automata la 2 zecimale (Administrare->Configurare APLICATIE)."),
        QStringLiteral("Atentionare"));
    return true;
}

// ------------------------------------------------------------------ creation

void TfacturaServFM::initStare()
{
    // The lists of the payment zone and of the discount coefficients, with
    // the combos that show them.
    modplataQ->setSql(kSqlModPlata);
    // The combos are tied to their lists here, but the lists stay closed; FormShow and the reset
    // open them and then reload the combos.
    DBLookupComboBox1->setDataset(modplataQ, QStringLiteral("codmodplata"), QStringLiteral("descmodplata"));
    coefQ->setSql(kSqlCoeficienti);
    coefLCB->setDataset(coefQ, QStringLiteral("idcoef"), QStringLiteral("descrproc"));
    for (platform::Query *q : {modPlataBFQ2, modPlataBFQ3, modPlataBFQ4})
        q->setSql(kSqlModPlataBonFiscal);
    DBLookupComboBox2->setDataset(modPlataBFQ2, QStringLiteral("idcmmodplatabf"), QStringLiteral("dencmmodplatabf"));
    DBLookupComboBox3->setDataset(modPlataBFQ3, QStringLiteral("idcmmodplatabf"), QStringLiteral("dencmmodplatabf"));
    DBLookupComboBox4->setDataset(modPlataBFQ4, QStringLiteral("idcmmodplatabf"), QStringLiteral("dencmmodplatabf"));

    // The clicked signal comes from the operator or from click(), not from setChecked. The resets
    // can therefore untick the box without running ok1CBClick, and must hide the save button
    // themselves.
    connect(ok1CB, &QCheckBox::clicked, this, [this] { ok1CBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });
}

// True while the window is shown with content prepared by its caller. The resets then keep the
// lines, remarks, delegate and transport; FormShow lowers both flags at its end, so the mode
// covers a single showing.
bool TfacturaServFM::esteModUmplere() const
{
    return modDocumentPreluat || modComandaService;
}

// The shown text decides first: a blank combo gives "" even if it still holds a key. Code "99" is
// the one the fiscal receipt logic looks for.
QString TfacturaServFM::codModPlataCurent() const
{
    if (DBLookupComboBox1->currentText().trimmed().isEmpty())
        return QString();
    return DBLookupComboBox1->keyValue();
}

// ---------------------------------------------------------------------- show

void TfacturaServFM::FormShow()
{
    TprincipalFM *principal = principalFM();
    TutilityFM *utility = utilityFM();

    utility->verificaConexiunea();
    compuneSqlListaFirme();
    Edit1->setEnabled(principal->optiune179 == 0);
    if (ofertaCB->isChecked()) {
        salveazaBB->setText(QStringLiteral("SALVEAZA si genereaza OFERTA"));
        vizualizFactBB->setText(QStringLiteral("Vizualizare OFERTA NESALVATA"));
    } else {
        salveazaBB->setText(QStringLiteral("SALVEAZA si genereaza FACTURA"));
        vizualizFactBB->setText(QStringLiteral("Vizualizare FACTURA NESALVATA"));
    }
    panelCardFidelitate->setVisible(utility->folosesteCarduriFidelitate());
    controlEvidentiat = descrServEB;
    afisajClientDisponibil = true;
    afisajClientInAsteptare = false;
    citesteAfisajClient();
    previzualizareDeschisa = false;
    tvaLaIncasareCB->setVisible(principal->optiune131 != 0);
    oraLivrareME->setText(utility->citesteOraServer());
    // For an invoice, option 95 locks the price, the VAT rate and the choice between prices with
    // and without VAT. For an offer these controls are left as they are.
    if (!ofertaCB->isChecked()) {
        const bool modificabil = principal->optiune95 == 0;
        for (QWidget *w : std::initializer_list<QWidget *>{pretEB, tvaEB, cuTvaRB, faraTvaRB})
            w->setEnabled(modificabil);
    }
    utility->avertizeazaValidareStoc();
    nrZecimalePret = principal->optiune133;
    limiteazaZecimaleCasa = utility->citesteSetare(67);
    afiseazaCampuriLot();
    repereTaxareInversaCB->setVisible(utility->citesteSetare(17));
    repereTaxareInversaCB->setChecked(false);
    aplicaSetariAfisare();
    // In a fill mode the caller may already have chosen the payment method, so its list is not
    // closed and read again here.
    if (!esteModUmplere()) {
        modplataQ->close();
        modplataQ->setSql(kSqlModPlata);
        modplataQ->open();
        DBLookupComboBox1->reload();
    }
    // Must stay ahead of reinitializeazaFereastra: that call goes through golesteEditorLinie,
    // which unticks proformaCB, and the choice between options 123 and 122 would then be lost.
    completeazaAutomatDenumireaCB->setChecked(proformaCB->isChecked() ? principal->optiune123 != 0
                                                                       : principal->optiune122 != 0);
    reinitializeazaFereastra();
    preiaDocIncasareCB->setChecked(false);
    afiseazaBBClick();
    firmaLL->setText(campCurent(listaFirmeQ, QStringLiteral("denfirma")));

    // Payment methods, units, issuer accounts and currencies.
    for (platform::Query *q : {modplataQ, umQ, emiContBancaQ})
        deschideLista(q);
    // A combo shows the rows its list had at the last reload, so each one is reloaded after its
    // list has been opened.
    DBLookupComboBox1->reload();
    umLCB->reload();
    emiContBancaDBLCB1->reload();
    selecteazaMonedeleListelor();

    // The invoice date and the series of its year.
    if (dataEB->text().trimmed().isEmpty())
        dataEB->setText(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    // Needs a date in dataEB, which is why an empty one has just been filled with today's.
    incarcaSeriiFactura();

    // Asks for an open list without rows. A list that is not open says nothing about the issuer's
    // accounts and must not bring up this message.
    if (emiContBancaQ->isActive() && emiContBancaQ->isEmpty()) {
        platform::ui::message(
            QStringLiteral("Nu exista un cont bancar valid pentru emitent. Se va deschide macheta pentru incarcarea Cod "
                           "IBAN Emitent.\r\n\r\nDaca stiti ca aveti conturi bancare adaugate VERIFICATI data "
                           "calculatorului."),
            QStringLiteral("Atentie - Lipsa Cod IBAN Emitent"));
        deschideConturiBancareEmitent();
        // The rows were read before the accounts window was opened, so the list is closed and
        // opened again to pick up an account added there.
        emiContBancaQ->close();
        emiContBancaQ->open();
        emiContBancaDBLCB1->reload();
    }
    selecteazaPrimulContEmitent();
    afiseazaCampStoc();

    // With a typed invoice number the blank-form and proforma choices are both unticked, and the
    // blank-form box is hidden as well.
    if (modNumarTastat) {
        setWindowTitle(kTitluTeren);
        blancoCB->setChecked(false);
        blancoCB->setVisible(false);
        proformaCB->setChecked(false);
    } else {
        setWindowTitle(ofertaCB->isChecked() ? kTitluOferta : kTitluFormular);
        blancoCB->setVisible(true);
        proformaCB->setVisible(!ofertaCB->isChecked());
    }
    aplicaFormatImplicit();

    // FormShow can run many times on the same window, so the query of the previous showing is
    // deleted before a new one is made. FormClose sets the pointer to null, and deleting null does
    // nothing.
    delete setariCasaMarcat;
    setariCasaMarcat = new platform::Query(principal->facturareDB, this);
    setariCasaMarcat->setObjectName(QStringLiteral("setariCasaMarcat"));
    // Restricts to one model when several registers are defined and one is chosen. Two rows with
    // model 3 give a restricted statement; a single row, or a negative model id, gives the plain
    // one.
    const bool maiMulteCase = principal->casaMarcatCurentaQ && principal->casaMarcatCurentaQ->isActive()
                              && principal->casaMarcatCurentaQ->recordCount() > 1
                              && principal->idModelCasaMarcatCurenta >= 0;
    setariCasaMarcat->setSql(selectCasaMarcatCurenta(maiMulteCase));
    setariCasaMarcat->setParam(QStringLiteral("pip"), utility->citesteAdresaIpLocala());
    // The statement contains this parameter in the restricted form alone, so it is bound under the
    // same condition that was passed to selectCasaMarcatCurenta.
    if (maiMulteCase)
        setariCasaMarcat->setParam(QStringLiteral("pidcmmodel"), principal->idModelCasaMarcatCurenta);
    setariCasaMarcat->open();

    afiseazaDataLivrare = utility->citesteSetare(38);
    afiseazaCampuriLivrare();
    // Set before the two counts further down, which look for departments and groups of this model.
    idModelCasaMarcat = principal->idModelCasaMarcatCurenta;
    deschideLista(monedaQ);
    deschideLista(echivalentMonedaQ);
    latimiColoaneCasa();
    completeazaAlteDateEmitent();
    principal->hide();
    // The reset has put the total at 0 but kept the caller's lines, so in a fill mode the totals
    // have to be worked out again from them.
    if (esteModUmplere())
        afiseazaTotaluri();
    afiseazaCodProdusCB->setChecked(principal->optiune8 != 0);
    areDepartamenteCasa = numaraRanduriModel(QStringLiteral("cmdepartamentecasa"), idModelCasaMarcat) > 0;
    areGrupeCasa = numaraRanduriModel(QStringLiteral("cmgrupacasa"), idModelCasaMarcat) > 0;
    // Lowered after the last step that asks esteModUmplere. Doing it earlier would make the reset
    // clear the caller's lines or leave the total at 0.
    modDocumentPreluat = false;
    modComandaService = false;
    // Remembers whether the window started with payment "99"; reincarcaPozitiiPlataBonFiscal
    // compares the current state with it to decide whether the lines need loading again.
    plataBonFiscalLaIncarcare = codModPlataCurent() == QLatin1String("99");
}

void TfacturaServFM::citesteAfisajClient()
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT * FROM cmAfisajClientSetari WHERE (ip='127.0.0.1' OR ip = :pip) LIMIT 1 "));
    q.setParam(QStringLiteral("pip"), utilityFM()->citesteAdresaIpLocala());
    q.open();
    existaAfisajClient = !q.isEmpty();
    // Without a settings row the other display members keep their earlier values, so code that
    // uses them has to look at existaAfisajClient first.
    if (!existaAfisajClient)
        return;
    portAfisajClient = q.field(QStringLiteral("com")).asString();
    nrLiniiAfisajClient = q.field(QStringLiteral("numarlinii")).asInteger();
    nrCaractereAfisajClient = q.field(QStringLiteral("numarcaracterepelinie")).asInteger();
    mesajAfisajClient = q.field(QStringLiteral("mesajpedisplay")).asString();
    // The setting is in minutes and the timer works in milliseconds: 5 becomes 300000.
    timpStingereAfisajClient = q.field(QStringLiteral("timpinchidereafisaj")).asInteger() * 60000;
    TimerStandBy->setInterval(timpStingereAfisajClient);
}

void TfacturaServFM::selecteazaMonedeleListelor()
{
    // The current row of each list: its first row when it has just been
    // opened, the caller's currency in a fill mode.
    if (deschideLista(monedaQ)) {
        // The combo is reloaded before the key is set, since the key has to be found among the
        // rows it currently holds.
        monedaDBLCB->reload();
        monedaDBLCB->setKeyValue(campCurent(monedaQ, QStringLiteral("codvaluta")));
    }
    if (deschideLista(echivalentMonedaQ)) {
        echivalentMonedaDBLCB->reload();
        echivalentMonedaDBLCB->setKeyValue(campCurent(echivalentMonedaQ, QStringLiteral("codvaluta")));
    }
}

void TfacturaServFM::selecteazaPrimulContEmitent()
{
    // With no account, both the combo and the bank name are emptied, so the bank of an earlier
    // selection does not stay on screen.
    if (!areRanduri(emiContBancaQ)) {
        emiContBancaDBLCB1->setCurrentIndex(-1);
        emiBancaLL->clear();
        return;
    }
    // Moves the list itself to the first row, because the bank name below is read from the current
    // row and must belong to the account shown in the combo.
    emiContBancaQ->first();
    emiContBancaDBLCB1->setKeyValue(campCurent(emiContBancaQ, QStringLiteral("idemicontbanca")));
    emiBancaLL->setText(campCurent(emiContBancaQ, QStringLiteral("denbanca")));
}

void TfacturaServFM::afiseazaCampuriLot()
{
    const TprincipalFM *principal = principalFM();
    // The expiry date needs option 75, or options 76 and 69 together, while the lot follows option
    // 76 alone. With 76 on and the other two off, the lot shows without an expiry date.
    const bool expirare = principal->optiune75 != 0 || (principal->optiune76 != 0 && principal->optiune69 != 0);
    dataExpirareEB->setVisible(expirare);
    dataExpirareLL->setVisible(expirare);
    lotEB->setVisible(principal->optiune76 != 0);
    lotLL->setVisible(principal->optiune76 != 0);
}

void TfacturaServFM::afiseazaCampuriLivrare()
{
    for (QWidget *w : std::initializer_list<QWidget *>{dataLivrareLL, dataLivrareEB, oraLivrareLL, oraLivrareME,
                                                         nuModificaOraCB})
        w->setVisible(afiseazaDataLivrare);
}

void TfacturaServFM::latimiColoaneCasa()
{
    latimeColoana(ListView2, colDep, 50);
    latimeColoana(ListView2, colDep2, 70);
    latimeColoana(ListView2, colGrupa, 50);
    latimeColoana(ListView2, colGrupa2, 70);
}

// --------------------------------------------------------------------- reset

void TfacturaServFM::golesteFereastraDupaSalvare()
{
    // What the reset needs no database for: the saved invoice leaves the
    // window even when the reset's queries fail afterwards.
    const bool umplere = esteModUmplere();
    // A fill mode keeps the lines, remarks, delegate and transport, the same group that
    // reinitializeazaFereastra spares. The two methods have to stay in step on what belongs to it.
    if (!umplere) {
        Memo1->clear();
        ListView2->clear();
        Memo2->clear();
        transportLCB->setCurrentIndex(-1);
        for (QLineEdit *e : {numeDelegEB, prenDelegEB, serieBuletinEB, nrBuletinEB, nrTranspEB})
            e->clear();
    }
    for (QLineEdit *e : {valaccizaEB, idaccizaEB, idrepernirEB, idreperavizstornoEB})
        e->clear();
    observatiiPretLL->clear();
    ok1CB->setChecked(false);
    // Hidden explicitly, because unticking ok1CB from code does not run its click handler.
    salveazaBB->setVisible(false);
    nrFactEB->clear();
    golesteEditorLinie();
}

// Empties the line editor and the payment fields without running a query, so
// golesteFereastraDupaSalvare can rely on it when the database fails. The reset starts with it
// too.
void TfacturaServFM::golesteEditorLinie()
{
    TprincipalFM *principal = principalFM();
    codAlternativReperEB->clear();
    codAlternativReperEB->setVisible(false);
    tombolaBB->setVisible(false);
    stocEB->clear();
    seriaDocPlataEB->clear();
    // The payment document starts with the invoice date, not with today's.
    dataDocPlataEB->setText(dataEB->text());
    for (QLineEdit *e : {valoarePlataEB, cardFidelitateEB, cardFidelitateCotaDiscountEB, valoareVanzareEB})
        e->clear();
    beneficiarLL->clear();
    proformaCB->setChecked(false);
    totalFactEB->setText(QStringLiteral("0"));

    descrServEB->clear();
    cantEB->clear();
    pretEB->clear();
    // A VAT rate already in the field is kept for the next line; an empty field takes the default
    // from option 84.
    if (tvaEB->text().trimmed().isEmpty())
        tvaEB->setText(QString::number(principal->optiune84));
    for (QLineEdit *e : {pozEB, idreperEB, codReperEB, idGestEB, denGestEB})
        e->clear();
    denGestDBLCB->setCurrentIndex(-1);
    coefEB->clear();
    descrCoefEB->clear();
    Panel5->setVisible(false);
}

void TfacturaServFM::reinitializeazaFereastra()
{
    TprincipalFM *principal = principalFM();
    TutilityFM *utility = utilityFM();
    const bool umplere = esteModUmplere();

    golesteEditorLinie();
    // Closed and opened again, unlike the lists that go through deschideLista, so coefficients
    // changed since the last reset show up.
    coefQ->close();
    coefQ->open();
    coefLCB->reload();
    coefQ->first();
    coefLCB->setKeyValue(campCurent(coefQ, QStringLiteral("idcoef")));
    coefLL->setText(campCurent(coefQ, QStringLiteral("procent")));
    deschideLista(mijlTranspQ);
    transportLCB->reload();

    if (!umplere) {
        transportLCB->setCurrentIndex(-1);
        for (QLineEdit *e : {numeDelegEB, prenDelegEB, serieBuletinEB, nrBuletinEB, nrTranspEB})
            e->clear();
    }
    for (QLineEdit *e : {valaccizaEB, idaccizaEB, idrepernirEB, idreperavizstornoEB})
        e->clear();

    const bool existaCumparator = areRanduri(listaFirmeQ) && !listaFirmeQ->eof();
    // Without a current buyer the id is 0, and the steps below that need a buyer are skipped
    // through existaCumparator.
    const int idFirma = existaCumparator ? listaFirmeQ->field(QStringLiteral("idfirma")).asInteger() : 0;
    if (!umplere) {
        Memo1->clear();
        ListView2->clear();
        Memo2->clear();
        if (existaCumparator) {
            const QString mesaj = utility->citesteMesajCumparator(idFirma);
            if (!mesaj.isEmpty())
                Memo2->appendPlainText(mesaj);
        }
    }
    observatiiPretLL->clear();
    descrServEB->clear();
    ok1CB->setChecked(false);
    salveazaBB->setVisible(false);

    // Printing an invoice with lines at several VAT rates switches options 160 and 161 on in
    // memory. They are read back from the settings here, so the next invoice does not inherit
    // that.
    principal->optiune160 = utility->citesteSetare(160) ? 1 : 0;
    principal->optiune161 = utility->citesteSetare(161) ? 1 : 0;
    if (principal->optiune173 != 0)
        descrEB->clear();

    // Receipt series of the payment zone.
    if (!serieChiDBLCB->isHidden()) {
        if (deschideLista(serieChiQ)) {
            // The chosen series is remembered before the refresh and put back after it, so the
            // operator's choice survives while the last used number is read afresh.
            const QString idSerie = serieChiDBLCB->keyValue();
            serieChiQ->refresh();
            serieChiDBLCB->reload();
            // The list must stand on the series shown in the combo, because nrajuns below comes
            // from the list's current row.
            if (serieChiDBLCB->setKeyValue(idSerie))
                serieChiQ->locate(QStringLiteral("idseriedoc"), idSerie);
            const QString ajuns = campCurent(serieChiQ, QStringLiteral("nrajuns"));
            // The next receipt number: 41 reached gives 42. An empty value counts as 0 and gives
            // 1.
            zileEB->setText(QString::number(ajuns.toInt() + 1));
        }
    } else {
        serieChiQ->close();
        serieChiDBLCB->setVisible(false);
        zileEB->setReadOnly(false);
        zileEB->clear();
    }

    latimeColoana(ListView2, colProcentCoef, 0);
    latimeColoana(ListView2, colDescriereCoef, 0);
    aplicaFormatImplicit();
    // Comes after aplicaFormatImplicit, because it also decides from the ticked layout boxes
    // whether the condensing controls are enabled.
    actualizeazaEticheteFormat(false);

    // A document taken over keeps the VAT regime it came with; otherwise the combo is left with
    // nothing chosen, although the list stands on its first row.
    if (!modDocumentPreluat && deschideLista(modTaxTVaQ)) {
        modTaxTVaQ->first();
        modTaxTVaDBLCB->reload();
        modTaxTVaDBLCB->setCurrentIndex(-1);
    }
    faraValidareStocCB->setVisible(principal->optiune2 != 0 || principal->optiune106 != 0);
    faraValidareStocCB->setChecked(false);
    nrFactEB->clear();

    if (existaCumparator && !umplere) {
        // The buyer's message and the exchange-rate note go into Memo1 after it was cleared above;
        // moved ahead of that clearing, they would be lost.
        utility->incarcaMesajFirmaInMemo(Memo1, campCurent(listaFirmeQ, QStringLiteral("mesajfirma")), idFirma);
        adaugaCursFacturareInObservatii();
    }
    if (!umplere) {
        const QString tipDoc = proformaCB->isChecked() ? QStringLiteral("FP")
                               : ofertaCB->isChecked() ? QStringLiteral("OF")
                                                       : QStringLiteral("F");
        utility->incarcaMesajEmitentInMemo(Memo1, tipDoc);
    }
    repereTaxareInversaCB->setVisible(utility->citesteSetare(17));
    repereTaxareInversaCB->setChecked(false);

    // With an active invoice template the built-in layout boxes are unticked and disabled, and the
    // condensing controls are enabled whatever the default layout decided.
    if (TtiparireSabloane::citesteSablonFacturaActiv() > 0) {
        for (QCheckBox *c : {a5CB, factChiCB, factChi2X2CB, factChi3X3CB, blancoCB}) {
            c->setChecked(false);
            c->setEnabled(false);
        }
        for (QWidget *w : std::initializer_list<QWidget *>{maiMulteCB, niv1RB, niv2RB})
            w->setEnabled(true);
    }

    // Payment types of the fiscal receipt issued with the invoice.
    const QString ip = utility->citesteAdresaIpLocala();
    // (read again only when not open yet or this computer's address changed)
    for (platform::Query *q : {modPlataBFQ2, modPlataBFQ3, modPlataBFQ4}) {
        // An open list with the same address already holds the right rows, which saves three
        // queries at each reset.
        if (q->isActive() && q->param(QStringLiteral("pip")) == ip)
            continue;
        // The address is a parameter of the statement, so a new one takes effect when the list is
        // closed and opened again.
        q->close();
        q->setParam(QStringLiteral("pip"), ip);
        q->open();
    }
    for (platform::ui::LookupCombo *c : {DBLookupComboBox2, DBLookupComboBox3, DBLookupComboBox4})
        c->reload();
    // The first payment type is preselected in one combo; the other two start with nothing chosen,
    // and all the amounts start at 0.
    modPlataBFQ2->first();
    DBLookupComboBox2->setKeyValue(campCurent(modPlataBFQ2, QStringLiteral("idcmmodplatabf")));
    for (QLineEdit *e : {sumaIncasataEB2, sumaIncasataEB3, sumaIncasataEB4, restDePlataEB})
        e->setText(QStringLiteral("0"));
    DBLookupComboBox3->setCurrentIndex(-1);
    DBLookupComboBox4->setCurrentIndex(-1);

    // Ticking nuModificaOraCB keeps the delivery time already in the field; ok1CBClick respects
    // the same box.
    if (!nuModificaOraCB->isChecked())
        oraLivrareME->setText(utility->citesteOraServer());
    idBonFiscalEmis = 0;

    nuCompletaAutomatCantitateaCB->setVisible(false);
    const bool cuCod = principal->optiune45 != 0;
    codReperLL->setVisible(cuCod);
    codReperEB->setVisible(cuCod);
    codReperEB->setReadOnly(!cuCod);
    // Option 45 governs the item code as a whole: with it on, the field can be typed in and its
    // column is 80 wide; with it off, both are hidden.
    latimeColoana(ListView2, colCodReper, cuCod ? 80 : 0);
    nuCompletaAutomatCantitateaCB->setVisible(cuCod);

    aplicaSetariAfisare();
    if (existaCumparator)
        completeazaTermenPlata();
    textClientBonFiscal.clear();
}

// ------------------------------------------------------ settings and layout

void TfacturaServFM::aplicaSetariAfisare()
{
    TprincipalFM *principal = principalFM();
    TutilityFM *utility = utilityFM();

    afiseazaDataLivrare = utility->citesteSetare(38);
    nrZecimalePret = citesteSetareCamp(133, QStringLiteral("valoarecurenta"));
    limiteazaZecimaleCasa = utility->citesteSetare(67);
    // The register limit lowers the number of decimals and does not raise it: 4 becomes 2, while 1
    // stays 1. Both values must be read before this test.
    if (nrZecimalePret > 2 && limiteazaZecimaleCasa)
        nrZecimalePret = 2;
    afiseazaCampuriLivrare();
    afiseazaCampuriLot();
    // Follows the lot field that afiseazaCampuriLot has just shown or hidden, so the order
    // matters. isHidden gives the right answer even before the window is on screen.
    latimeColoana(ListView2, colLot, lotEB->isHidden() ? 0 : 70);
    latimeColoana(ListView2, colDataExpirare, dataExpirareEB->isHidden() ? 0 : 70);
    latimiColoaneCasa();
    afiseazaCampStoc();
    panelTiparesteSold->setVisible(principal->optiune168 != 0 && !ofertaCB->isChecked());
    Memo3->clear();
    // The tick needs option 168 as well as 169, so it is not left on when the balance printing
    // itself is switched off.
    tiparesteSoldCB->setChecked(principal->optiune168 != 0 && principal->optiune169 != 0);
}

// Ticks at most one layout box. The settings are tried in the order 10, 21, 19, 9, and the first
// one that is on wins: with 21 and 19 both on, the 2X2 layout is chosen.
void TfacturaServFM::aplicaFormatImplicit()
{
    TutilityFM *utility = utilityFM();
    const bool a5 = utility->citesteSetare(10);
    const bool format2 = utility->citesteSetare(21);
    const bool format3 = utility->citesteSetare(19);
    // All boxes are cleared first, so a layout ticked for the previous invoice does not remain
    // beside the default one.
    for (QCheckBox *c : {a5CB, factChiCB, factChi2X2CB, factChi3X3CB})
        c->setChecked(false);
    if (a5)
        a5CB->setChecked(true);
    else if (format2)
        factChi2X2CB->setChecked(true);
    else if (format3)
        factChi3X3CB->setChecked(true);
    else
        factChiCB->setChecked(utility->citesteSetare(9));
    const bool condensare = !format2 && !format3;
    for (QWidget *w : std::initializer_list<QWidget *>{maiMulteCB, niv1RB, niv2RB})
        w->setEnabled(condensare);
}

// Builds the issuer's extra text in a fixed order: the work point file, the second and third bank
// accounts, then the text stored for the issuer. It moves through emiContBancaQ, so the selected
// account is set back at the end.
void TfacturaServFM::completeazaAlteDateEmitent()
{
    alteDateMM->clear();
    // Looked up in the current directory of the process, which need not be the program's folder.
    // If the file cannot be opened, this part is left out.
    QFile punctDeLucru(QDir::current().filePath(QStringLiteral("punctdelucru.txt")));
    if (punctDeLucru.open(QIODevice::ReadOnly)) {
        QString text = QString::fromLocal8Bit(punctDeLucru.readAll());
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // One final line break is dropped, because appendPlainText starts a new paragraph itself
        // and a blank line would appear before the accounts.
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        alteDateMM->setPlainText(text);
    }
    if (deschideLista(emiContBancaQ)) {
        const QString margine(26, QLatin1Char(' '));
        int rand = 0;
        // Reads at most three accounts and skips the first, which has its own place in the window.
        // With accounts A, B, C and D, the lines written are those of B and C.
        for (emiContBancaQ->first(); !emiContBancaQ->eof() && rand < 3; emiContBancaQ->next(), ++rand) {
            if (rand == 0)
                continue;
            alteDateMM->appendPlainText(margine + emiContBancaQ->field(QStringLiteral("nrcont")).asString());
            alteDateMM->appendPlainText(margine + emiContBancaQ->field(QStringLiteral("denbanca")).asString());
        }
    }
    alteDateMM->appendPlainText(
        utilityFM()->citesteCampTextPeBucati(QStringLiteral("emitent"), QStringLiteral("altedate"), QString(), QString()));
    // The loop has moved the list off its first row, so the list, the account combo and the bank
    // name are brought back together.
    selecteazaPrimulContEmitent();
}

void TfacturaServFM::aplicaMarimeFont()
{
    const int marime = principalFM()->optiune157;
    // Zero or less means that the fonts stay as they are; a point size has to be above 0.
    if (marime <= 0)
        return;
    for (QWidget *w : std::initializer_list<QWidget *>{DBGrid1, ListView2}) {
        // Starts from the widget's own font and changes the size alone, so the family and style
        // are kept.
        QFont f = w->font();
        f.setPointSize(marime);
        w->setFont(f);
    }
}

void TfacturaServFM::afiseazaCampStoc()
{
    const TprincipalFM *principal = principalFM();
    const bool vizibil = principal->optiune2 != 0 || principal->optiune106 != 0;
    stocLL->setVisible(vizibil);
    stocEB->setVisible(vizibil);
}

void TfacturaServFM::actualizeazaEticheteFormat(bool cuChitanta)
{
    if (cuChitanta) {
        factChiCB->setText(QStringLiteral("Factura+Chitanta 1X1/A4"));
        factChi2X2CB->setText(QStringLiteral("Factura+Chitanta 2X2/A4"));
        factChi3X3CB->setText(QStringLiteral("Factura+Chitanta 3X3/A4"));
    } else {
        factChiCB->setText(QStringLiteral("Factura Format 1/A4"));
        factChi2X2CB->setText(QStringLiteral("Factura Format 2/A4"));
        factChi3X3CB->setText(QStringLiteral("Factura Format 3/A4"));
    }
    // Callers get the labels and the condensing controls brought up to date in one call.
    activeazaOptiuniCondensare();
}

void TfacturaServFM::activeazaOptiuniCondensare()
{
    // Condensing applies while none of the 2X2, 3X3 and blank-form boxes is ticked. It is judged
    // from the boxes, so a layout changed by the operator counts as well as the default one.
    const bool condensare = !factChi2X2CB->isChecked() && !factChi3X3CB->isChecked() && !blancoCB->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{maiMulteCB, niv1RB, niv2RB})
        w->setEnabled(condensare);
}

void TfacturaServFM::reincarcaPozitiiPlataBonFiscal()
{
    // Runs only when the invoice is declared correct, the payment is "99" and the receipt state
    // differs from the one at loading; otherwise the lines already fit.
    if (!ok1CB->isChecked() || codModPlataCurent() != QLatin1String("99")
        || plataBonFiscalCurenta == plataBonFiscalLaIncarcare)
        return;
    // Each line goes through the line editor again; the last stays loaded.
    for (int i = 0; i < numarLinii(); ++i) {
        // incarcaLinieSelectata works on the selected row, so each row is selected before it is
        // loaded.
        ListView2->selectRow(i);
        incarcaLinieSelectata();
    }
}

// ---------------------------------------------------------------- activation

void TfacturaServFM::FormActivate()
{
    TutilityFM *utility = utilityFM();
    TprincipalFM *principal = principalFM();

    utility->verificaConexiunea();
    // The list's columns are set up before the saved layout is applied to them.
    utility->initializeazaColoaneLista(ListView2, kFereastra);
    utility->aplicaColoaneLista(ListView2, kFereastra);
    utility->inregistreazaFereastra(kFereastra, QStringLiteral("Emitere Facturi"), windowTitle(), 1,
                                    QStringLiteral("Facturare"));
    // Without the right to this window the rest is skipped, so no balance note is started.
    if (!utility->verificaDreptFereastra(this))
        return;
    aplicaMarimeFont();
    panelTiparesteSold->setVisible(principal->optiune168 != 0 && !ofertaCB->isChecked());
    Memo3->clear();
    if (principal->optiune168 != 0) {
        tiparesteSoldCB->setChecked(principal->optiune169 != 0);
        pornesteNotaSold();
    } else {
        tiparesteSoldCB->setChecked(false);
    }
}

// ------------------------------------------------------------ the save gate

bool TfacturaServFM::verificaListareAnterioara()
{
    if (!listareAnterioaraIncheiata)
        platform::ui::message(QStringLiteral("Nu ati finalizat listarea facturii emise anterior!\nInchideti fereastra "
                                             "cu factura generata anterior. "),
                              QStringLiteral("Atentionare"));
    // False tells ok1CBClick to refuse the change; the message has been shown by then.
    return listareAnterioaraIncheiata;
}

void TfacturaServFM::ok1CBClick()
{
    if (!nuModificaOraCB->isChecked())
        oraLivrareME->setText(utilityFM()->citesteOraServer());
    const bool bifata = ok1CB->isChecked();
    // Unticking is refused while the previous invoice is still being printed. The box is ticked
    // again from code, which does not send clicked, so the handler is not entered a second time.
    if (!bifata && !verificaListareAnterioara()) {
        ok1CB->setChecked(true);
        return;
    }
    salveazaBB->setVisible(bifata);

    if (codModPlataCurent() == QLatin1String("99")) {
        reincarcaPozitiiPlataBonFiscal();
        // The receipt button needs both the declared invoice and the request for a receipt. The
        // price check below depends on the same condition, since it concerns the cash register
        // alone.
        const bool cuBon = bifata && preiaDocIncasareCB->isChecked();
        emiteBonFiscalBB->setVisible(cuBon);
        if (cuBon) {
            // One warning is enough: the loop ends at the first line that has one. Lines are
            // counted from 0 here and from 1 in the message, so i = 2 is reported as position 3.
            for (int i = 0; i < numarLinii(); ++i)
                if (verificaZecimalePretCasa(textLinie(i, colPretCuTva), i + 1))
                    break;
        }
    } else {
        emiteBonFiscalBB->setVisible(false);
    }

    // Saving at once when the invoice is declared correct: as if the
    // operator had clicked the visible button.
    if (bifata && utilityFM()->citesteSetare(79)) {
        // The receipt button takes precedence over the plain save. isHidden tests the state set a
        // few lines above, and click() runs the button's own handler but does nothing on a
        // disabled button.
        if (!emiteBonFiscalBB->isHidden())
            emiteBonFiscalBB->click();
        else
            salveazaBB->click();
    }
}

void TfacturaServFM::iesireBBClick()
{
    // An invoice declared correct but not saved blocks the exit. Once the box is unticked, the
    // question about unsaved lines is left to FormCloseQuery.
    if (ok1CB->isChecked()) {
        platform::ui::message(QStringLiteral("Atentie! Nu ati salvat documentul! \nDaca doriti sa iesiti fara salvare "
                                             "debifati 'Factura Corecta'."),
                              QStringLiteral("Atentie"));
        return;
    }
    close();
}

// --------------------------------------------------------------------- close

void TfacturaServFM::FormCloseQuery(bool &canClose)
{
    // IESIRE, Escape and the title bar: lines typed and not saved are not
    // dropped without the operator's word. A saved invoice leaves no lines.
    const int linii = numarLinii();
    // Leaves canClose as the caller set it. A window that is not on screen closes without a
    // question that nobody could see coming.
    if (linii == 0 || !isVisible())
        return;
    canClose = platform::ui::questionYesNo(
        QStringLiteral("Factura are %1 pozitii nesalvate.\r\nIesiti fara salvare? Pozitiile introduse se pierd.")
            .arg(linii),
        QStringLiteral("Atentie"), false);
}

void TfacturaServFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    // Nothing here may keep the window open: a failing step is skipped.
    try {
        // Closed so that the next showing reads fresh rows: deschideLista leaves an open list
        // untouched and would go on showing the old ones.
        for (platform::Query *q : {modplataQ, umQ, emiContBancaQ, modTaxTVaQ, modPlataBFQ2, modPlataBFQ3, modPlataBFQ4,
                                   departamentQ, grupaQ, denGestQ, monedaQ, echivalentMonedaQ, mijlTranspQ})
            q->close();
        delete setariCasaMarcat;
        // Set to null because FormShow deletes this pointer again; a leftover address would be
        // deleted twice.
        setariCasaMarcat = nullptr;
        // Also lowered here, so a showing that did not reach the end of FormShow does not leave
        // the next one in a fill mode.
        modDocumentPreluat = false;
        modComandaService = false;
        idComandaService = 0;
        for (QWidget *w : std::initializer_list<QWidget *>{depLL, departamentLL, departamentDBLCB, grLL, grupaLL,
                                                             grupaDBLCB})
            w->setVisible(false);
    } catch (const std::exception &) {
    }
    // Placed after the try block, so the offer mode ends even when a step above fails. The next
    // showing is an invoice unless the caller ticks the box again.
    ofertaCB->setChecked(false);
    ofertaCB->setVisible(false);
}
