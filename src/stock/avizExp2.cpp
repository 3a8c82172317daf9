// Lifecycle and header of the delivery-note window: showing, reset for a new
// note, series of the year, client, delegate, currency, dates, the
// "Aviz corect" gate, the unsaved preview and the exit.
#include "stock/avizExp2.h"

#include "admin/adaugaSerieFactura.h"
#include "app/calendar.h"
#include "app/principal.h"
#include "catalog/prelClienti.h"
#include "common/utility.h"
#include "invoicing/delegat.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QScreen>
#include <QTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace {

// The settings behind platform::formatSettings() are shared, so the change outlasts the call and
// reaches code outside this window.
void seteazaFormatData()
{
    platform::formatSettings().dateSeparator = QLatin1Char('.');
    platform::formatSettings().shortDateFormat = QStringLiteral("dd.MM.yyyy");
}

// Gives the form that incarcaSeriiAnAviz parses back. An invalid date becomes an empty string,
// which that method takes as no date at all.
QString textData(const QDate &data)
{
    return data.toString(QStringLiteral("dd.MM.yyyy"));
}

// Blocks until the calendar closes, then reads the date from the same shared calendar window, so
// the two calls must stay in this order.
QDate alegeDinCalendar()
{
    seteazaFormatData();
    platform::ui::showModal(calendarFM());
    return calendarFM()->citesteData();
}

// Serves both as the text put in Memo1 and as the key by which avizulNuSeFactureazaCBClick finds
// it again, so a line with any other wording is not removed when the box is unticked.
const QString markerNuSeFactureaza = QStringLiteral("AVIZUL NU SE FACTUREAZA");

} // namespace

// Check boxes and radio buttons are wired to clicked, which Qt does not emit for setChecked. The
// handlers and the reset rely on this: they change ticks from code without running one another.
void TavizExp2FM::conecteaza()
{
    connect(alegeFirmaBB, &QPushButton::clicked, this, [this] { alegeFirmaBBClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(alegeMaterBB, &QPushButton::clicked, this, [this] { alegeMaterBBClick(); });
    connect(adaugProdBB, &QPushButton::clicked, this, [this] { adaugProdBBClick(); });
    connect(ok1CB, &QCheckBox::clicked, this, [this] { ok1CBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });
    connect(vizualizBB, &QPushButton::clicked, this, [this] { vizualizBBClick(); });
    connect(salvezBB, &QPushButton::clicked, this, [this] { salvezBBClick(); });
    connect(avizulNuSeFactureazaCB, &QCheckBox::clicked, this, [this] { avizulNuSeFactureazaCBClick(); });
    connect(maiMulteCB, &QCheckBox::clicked, this, [this] { maiMulteCBClick(); });
    connect(nuModificaOraCB, &QCheckBox::clicked, this, [this] { nuModificaOraCBClick(); });
    connect(inclusivTVACB, &QCheckBox::clicked, this, [this] { calculeazaTotalAviz(); });
    // Choosing a level implies the box above it. Ticking the box from code does not run
    // maiMulteCBClick, so the level just chosen is left alone.
    connect(niv1RB, &QRadioButton::clicked, this, [this] { maiMulteCB->setChecked(true); });
    connect(niv2RB, &QRadioButton::clicked, this, [this] { maiMulteCB->setChecked(true); });
    // Unlike clicked, textChanged also fires when code sets the text. Places that must not run
    // dataEBChange therefore put a QSignalBlocker on dataEB first.
    connect(dataEB, &QLineEdit::textChanged, this, [this] { dataEBChange(); });
    // activated answers to the user's choice and not to a selection made from code, but it also
    // fires when the same item is picked again; monedaDBLCBCloseUp has to compare the values for
    // that reason.
    connect(serieDBLCB, qOverload<int>(&QComboBox::activated), this, [this] { serieDBLCBCloseUp(); });
    connect(monedaDBLCB, qOverload<int>(&QComboBox::activated), this, [this] { monedaDBLCBCloseUp(); });
    connect(Stergeprodusulselectat1, &QAction::triggered, this, [this] { Stergeprodusulselectat1Click(); });
    connect(N1, &QAction::triggered, this, [this] { N1Click(); });
    connect(ListView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(ListView1->viewport()->mapToGlobal(p)); });
    connect(ListView1, &QTreeWidget::itemClicked, this, [this] { ListView1Click(); });
    onKeyPress(cantEB, [this](QChar &k) { cantEBKeyPress(k); });
    onKeyPress(pretEB, [this](QChar &k) { pretEBKeyPress(k); });
    onExit(pretEB, [this] { pretEBExit(); });
    onExit(cantEB, [this] { cantEBExit(); });
    onKeyPress(nrAvizEB, [this](QChar &k) {
        if (!utilityFM()->filtreazaTastaNumarIntreg(k))
            nrAvizEB->setFocus();
    });
    // Dates are never typed: a key or a click opens the calendar.
    for (QLineEdit *e : {dataEB, dataLivrareEB, dataComandaClientEB}) {
        onKeyPress(e, [this, e](QChar &k) {
            // The date of the client's order is the one that can be emptied: Backspace (8) and
            // Delete (127) clear it. In the other two boxes these keys open the calendar like the
            // rest.
            if (e == dataComandaClientEB && (k == QChar(8) || k == QChar(127))) {
                k = QChar();
                e->clear();
                return;
            }
            k = QChar();
            // The note's date goes through dataEBClick because another date can mean another year
            // and so other series. The other two dates just take the text and pass the focus on.
            if (e == dataEB)
                dataEBClick();
            else {
                e->setText(textData(alegeDinCalendar()));
                (e == dataLivrareEB ? static_cast<QWidget *>(oraLivrareME) : adaugProdBB)->setFocus();
            }
        });
    }
}

// ---------------------------------------------------------------- showing

void TavizExp2FM::FormShow()
{
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    // Just the text is set here. The query needs a product in pidreper, so it is not opened while
    // the window is being shown.
    denGestQ->setSql(QStringLiteral(
        "SELECT * FROM gestiune WHERE idgestiune IN (SELECT idgestiune FROM gest_nom WHERE idreper = :pidreper)"));
    u->verificaConexiunea();
    oraLivrareME->setText(u->citesteOraServer());
    completeazaAutomatDenumireaCB->setChecked(p->optiune122 != 0);
    u->avertizeazaValidareStoc();
    blancoCB->setChecked(false);
    // With any other value the note in progress keeps its lines when the window is shown again.
    // The lists and settings below are loaded in both cases.
    if (golesteLaAfisare == 1)
        reinitializeazaAviz();
    afiseazaCampuriLotSiLivrare();

    mijlTranspQ->close();
    mijlTranspQ->setSql(QStringLiteral("select * from mijloctransp order by denmijltr"));
    mijlTranspQ->open();
    transportLCB->setDataset(mijlTranspQ, QStringLiteral("idmijltr"), QStringLiteral("denmijltr"));
    // Must stay after reinitializeazaAviz, which leaves the transport unselected; here the row
    // with key 1 becomes the starting choice.
    transportLCB->setKeyValue(QStringLiteral("1"));
    umQ->close();
    umQ->setSql(QStringLiteral("select um   from um order by um"));
    umQ->open();
    umLCB->setDataset(umQ, QStringLiteral("um"), QStringLiteral("um"));
    monedaQ->close();
    // Currencies with dataf filled in are left out, and the first by ordine becomes the starting
    // choice. The moneda column exists for display, while codvaluta stays the key.
    monedaQ->setSql(QStringLiteral("select codvaluta, descrvaluta, ordine, CAST(codvaluta || ' - ' || descrvaluta AS "
                                   "CHAR(254)) AS moneda from valuta where dataf is null order by ordine"));
    monedaQ->open();
    monedaDBLCB->setDataset(monedaQ, QStringLiteral("codvaluta"), QStringLiteral("moneda"));
    if (!monedaQ->isEmpty())
        monedaDBLCB->setKeyValue(monedaQ->field(QStringLiteral("codvaluta")).asExactText().trimmed());

    alteDateMM->setPlainText(u->citesteCampTextPeBucati(QStringLiteral("emitent"), QStringLiteral("altedate"),
                                                        QString(), QString()));
    stocEB->clear();
    const bool cuStoc = p->optiune2 != 0 || p->optiune106 != 0;
    stocLL->setVisible(cuStoc);
    stocEB->setVisible(cuStoc);
    // In the field mode nrAvizEB is shown for the number and a blank note cannot be chosen. The
    // tick is taken off before the box is hidden, so that it cannot stay in force unseen.
    if (avizEmisPeTeren) {
        setWindowTitle(QStringLiteral("Preluare A V I Z E - care au fost EMISE pe TEREN"));
        blancoCB->setChecked(false);
        blancoCB->setVisible(false);
    } else {
        setWindowTitle(QStringLiteral("Preluare A V I Z  de  Expeditie "));
        blancoCB->setVisible(true);
    }
    nrAvizEB->setVisible(avizEmisPeTeren);
    a5CB->setChecked(u->citesteSetare(10));
    nuAfiseazaPreturileCB->setChecked(u->citesteSetare(11));
    nuAfiseazaTotalurileCB->setChecked(u->citesteSetare(12));
    inclusivTVACB->setChecked(u->citesteSetare(66));
    // The series are loaded here only for an empty date. A date kept from an earlier showing
    // leaves the series list and the selection as they were.
    if (dataEB->text().trimmed().isEmpty()) {
        // Without the blocker dataEBChange would run and read the server's hour once more. As it
        // is silenced, the delivery date has to be copied by hand on the line after.
        const QSignalBlocker b(dataEB);
        dataEB->setText(textData(QDate::currentDate()));
        dataLivrareEB->setText(dataEB->text());
        incarcaSeriiAnAviz();
    }
    afiseazaCodProdusCB->setChecked(u->citesteSetare(8));
    // The window fits its screen: a list sized by its longest item would
    // otherwise widen it past a laptop's 1366 pixels on first showing.
    QTimer::singleShot(0, this, [this] {
        const QScreen *ecran = screen();
        if (!ecran || frameGeometry().width() <= ecran->availableGeometry().width())
            return;
        // resize() takes the width without the frame, so the frame's share is taken off. With a
        // frame geometry of 1400, a width of 1384 and a screen of 1366, cadru is 16 and the window
        // becomes 1350 wide, unless its minimum width is larger.
        const int cadru = frameGeometry().width() - width();
        resize(qMax(minimumWidth(), ecran->availableGeometry().width() - cadru), height());
    });
}

void TavizExp2FM::afiseazaCampuriLotSiLivrare()
{
    TprincipalFM *p = principalFM();
    // Option 75 is enough for the expiry date, while option 76 needs 69 beside it. With 76 alone
    // the lot is shown without the expiry date.
    const bool expirare = p->optiune75 != 0 || (p->optiune76 != 0 && p->optiune69 != 0);
    dataExpirareEB->setVisible(expirare);
    dataExpirareLL->setVisible(expirare);
    lotEB->setVisible(p->optiune76 != 0);
    lotLL->setVisible(p->optiune76 != 0);
    const bool livrare = utilityFM()->citesteSetare(39);
    for (QWidget *w : {static_cast<QWidget *>(dataLivrareEB), static_cast<QWidget *>(dataLivrareLL),
                       static_cast<QWidget *>(oraLivrareME), static_cast<QWidget *>(oraLivrareLL),
                       static_cast<QWidget *>(nuModificaOraCB)})
        w->setVisible(livrare);
}

// Clears the client, the delegate, the lines, the totals and the memos for a new note. The chosen
// series is kept, and the VAT rate is filled from option 84 only when its box is empty. FormShow
// calls it before it loads the lists, so it must cope with queries that are not open yet.
void TavizExp2FM::reinitializeazaAviz()
{
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    golesteCampuriLinie();
    idNirImportat = 0;
    adaugaLinieTaxa = false;
    fisierComandaEdi.clear();
    for (QLineEdit *e : {numeDelegEB, prenDelegEB, serieBuletinEB, nrBuletinEB, nrTranspEB, comandaClientEB,
                         dataComandaClientEB})
        e->clear();
    if (tvaEB->text().trimmed().isEmpty())
        tvaEB->setText(QString::number(p->optiune84));
    transportLCB->setCurrentIndex(-1);

    ListView1->clear();
    vizualizBB->setVisible(true);
    // Unticking from code does not run ok1CBClick, so the save button has to be hidden here as
    // well; otherwise an empty note could be saved without passing the check.
    ok1CB->setChecked(false);
    ok1CB->setVisible(true);
    salvezBB->setVisible(false);
    totvalftvaLL->clear();
    totvalcutvaLL->clear();

    ListView3->clear();
    Memo1->clear();
    Memo2->clear();
    panelSelectieDiscount->setVisible(false);
    reduceriGrupeDBG->setVisible(false);

    try {
        coefQ->close();
        coefQ->setSql(QStringLiteral("select idcoef, descrcoef, procent, CAST(descrcoef || ' ' || procent || '%' AS "
                                     "CHAR(254)) as descrproc, faratva from coeficienti order by 2"));
        coefQ->open();
        coefLCB->setDataset(coefQ, QStringLiteral("idcoef"), QStringLiteral("descrproc"));
        if (!coefQ->isEmpty()) {
            // The first coefficient by description is selected, since "order by 2" sorts on the
            // second column. coefDSDataChange is called directly so that what depends on the
            // coefficient follows the selection. A failure anywhere in this block lets the rest of
            // the reset go on.
            coefLCB->setKeyValue(coefQ->field(QStringLiteral("idcoef")).asExactText());
            coefDSDataChange();
        }
    } catch (const std::exception &) {
        // The coefficient list only feeds the discount panel.
    }

    for (QLabel *l : {bancaLL, nrcontLL, idbancaLL, idcontbancaLL})
        l->clear();
    idreperavizstornoEB->clear();
    stocEB->clear();
    nrAvizEB->clear();
    a5CB->setChecked(u->citesteSetare(10));
    nuAfiseazaPreturileCB->setChecked(u->citesteSetare(11));
    nuAfiseazaTotalurileCB->setChecked(u->citesteSetare(12));
    afiseazaCodProdusCB->setChecked(u->citesteSetare(8));
    // A ticked nuModificaOraCB holds the delivery hour over from one note to the next.
    if (!nuModificaOraCB->isChecked())
        oraLivrareME->setText(u->citesteOraServer());

    const bool dupaCod = p->optiune45 != 0;
    codReperEB->setVisible(dupaCod);
    codReperLL->setVisible(dupaCod);
    codReperEB->setReadOnly(!dupaCod);
    nuCompletaAutomatCantitateaCB->setVisible(dupaCod);
    faraValidareStocCB->setVisible(p->optiune2 != 0 || p->optiune106 != 0);
    // Cleared for each new note, so that skipping the stock check does not carry over from the
    // note before.
    faraValidareStocCB->setChecked(false);

    if (serieQ->isActive()) {
        // The refresh brings in the current nrajuns but may leave the query on another row. The
        // key is saved before it and located after it, because serieDSDataChange takes the number
        // from the current row; without this the number of one series could appear beside the name
        // of another.
        const QString idSerie = serieDBLCB->keyValue();
        serieQ->refresh();
        serieDBLCB->reload();
        if (!idSerie.isEmpty()) {
            serieQ->locate(QStringLiteral("idseriedoc"), idSerie);
            serieDBLCB->setKeyValue(idSerie);
        }
        serieDSDataChange();
    }
    // These two settings are stored in the main window's fields and not in this one, so the values
    // read here are shared with whatever else reads them there.
    p->optiune160 = u->citesteSetare(160) ? 1 : 0;
    p->optiune161 = u->citesteSetare(161) ? 1 : 0;
}

// ---------------------------------------------------------------- series

void TavizExp2FM::incarcaSeriiAnAviz()
{
    // Without a date there is no year to look for, so the series list stays untouched.
    if (dataEB->text().trimmed().isEmpty())
        return;
    seteazaFormatData();
    const QDate data = QDate::fromString(dataEB->text().trimmed(), QStringLiteral("dd.MM.yyyy"));
    // Text that is not a valid date falls back to the current year, so the query is given a usable
    // year either way.
    const int an = data.isValid() ? data.year() : QDate::currentDate().year();
    serieQ->close();
    // The user's filter is placed as it stands between the conditions and ORDER BY, so it must be
    // empty or begin with AND.
    serieQ->setSql(sqlBazaSerii + QStringLiteral(" WHERE tipfactura='AL' and anul=:panul AND nuafisa IS NULL ")
                   + principalFM()->filtruSeriiUtilizator + QStringLiteral(" ORDER BY ordine, radacinaserie"));
    serieQ->setParam(QStringLiteral("panul"), an);
    serieQ->open();
    if (serieQ->isEmpty()) {
        serieQ->close();
        platform::ui::message(QStringLiteral("Nu ati stabilit SERIA si NUMARUL de pornire pentru AVIZE!\nIntrati in "
                                             "meniul Administrare->Genereaza serii noi de documente !"),
                              QStringLiteral("Atentionare"), platform::ui::Icon::Warning);
        TadaugaSerieDocumentFM *serii = adaugaSerieDocumentFM();
        serii->tipDocumentInitial = 1;
        platform::ui::showModal(serii);
        // The user may close the window without making a series for delivery notes. The date is
        // then emptied, which makes the next FormShow try again; the blocker keeps dataEBChange
        // from emptying the delivery date too.
        if (!serii->existaSerieAL) {
            const QSignalBlocker b(dataEB);
            dataEB->clear();
            numarLL->clear();
            return;
        }
        // The SQL text and the year set above are still in place, so opening the query again is
        // enough to pick up the new series.
        serieQ->open();
    }
    serieDBLCB->setDataset(serieQ, QStringLiteral("idseriedoc"), QStringLiteral("radacinaserie"));
    // The query's row and the combo's key are set separately. Both must point to the same series
    // before serieDSDataChange works out the number.
    serieQ->first();
    serieDBLCB->setKeyValue(serieQ->field(QStringLiteral("idseriedoc")).asExactText());
    serieDSDataChange();
}

void TavizExp2FM::serieDSDataChange()
{
    if (!serieQ->isActive() || serieQ->isEmpty()) {
        numarLL->clear();
        return;
    }
    // nrajuns is the last number used, so 57 in the series shows 58. The label is all that
    // changes: the series row is not written here.
    numarLL->setText(QString::number(serieQ->field(QStringLiteral("nrajuns")).asInteger() + 1));
}

// ---------------------------------------------------------------- client

void TavizExp2FM::alegeFirmaBBClick()
{
    TprelClientiFM *c = prelClientiFM();
    platform::ui::showModal(c);
    // No positive id means that no client was chosen, and the one already in the window stays.
    if (c->idFirmaAleasa <= 0)
        return;
    incarcaFirma(c->idFirmaAleasa, c->denFirmaAleasa, c->codFiscalFirmaAleasa, c->nrRegComFirmaAleasa,
                 c->adresaFirmaAleasa, c->judetFirmaAleasa, c->mesajFirmaAleasa, c->idPunctLucruAles,
                 c->denPunctLucruAles, c->adresaPunctLucruAles, c->codFiscalPunctLucruAles,
                 c->codJudetPunctLucruAles, c->codTaraPunctLucruAles);
}

void TavizExp2FM::incarcaFirma(int idFirma, const QString &denumire, const QString &codFiscal,
                               const QString &nrRegCom, const QString &adresa, const QString &judet,
                               const QString &mesaj, int idPunctLucru, const QString &denPunctLucru,
                               const QString &adresaPunctLucru, const QString &codFiscalPunctLucru,
                               const QString &judetPunctLucru, const QString &taraPunctLucru)
{
    TutilityFM *u = utilityFM();
    ListView3->clear();
    // The name goes to addItem on its own, so the list has one place fewer than there are columns,
    // and the column constants count from the first one after the name. Places not filled below
    // stay empty.
    QStringList t(numarColoaneFirma - 1, QString());
    t[colFirmaCodFiscal] = codFiscal;
    t[colFirmaNrRegCom] = nrRegCom;
    t[colFirmaAdresa] = adresa;
    t[colFirmaJudet] = judet;
    t[colFirmaId] = QString::number(idFirma);
    t[colPunctLucruDenumire] = denPunctLucru;
    t[colPunctLucruAdresa] = adresaPunctLucru;
    t[colPunctLucruCodFiscal] = codFiscalPunctLucru;
    t[colPunctLucruJudet] = judetPunctLucru;
    t[colPunctLucruTara] = taraPunctLucru;
    t[colPunctLucruId] = QString::number(idPunctLucru);
    ListView3->addItem(denumire, t);

    afiseazaContBancarFirma(idFirma);
    u->incarcaMesajFirmaInMemo(Memo1, mesaj, idFirma);
    u->incarcaMesajEmitentInMemo(Memo1, QStringLiteral("AE"));
    u->completeazaUltimaExpediereFirma(idFirma, numeDelegEB, serieBuletinEB, nrBuletinEB, transportLCB, nrTranspEB);
    // The group discounts are an extra: if their query fails, the grid is hidden and the client
    // stays loaded. The grid is also hidden when the client has no discounts.
    try {
        reduceriGrupeQ->close();
        reduceriGrupeQ->setSql(QStringLiteral(
            "SELECT * FROM coefgrupafirma AS cgf LEFT JOIN firma AS f ON cgf.idfirma = f.idfirma "
            "LEFT JOIN grupaprodus AS gp ON cgf.idgrupaprodus = gp.idgrupaprodus "
            "LEFT JOIN coeficienti AS c ON cgf.idcoef = c.idcoef WHERE cgf.idfirma = :pidfirma "
            "ORDER BY gp.dengrupaprodus"));
        reduceriGrupeQ->setParam(QStringLiteral("pidfirma"), idFirma);
        reduceriGrupeQ->open();
        reduceriGrupeDBG->setDataset(reduceriGrupeQ);
        reduceriGrupeDBG->setColumns({QStringLiteral("dengrupaprodus"), QStringLiteral("procent"),
                                      QStringLiteral("descrcoef"), QStringLiteral("datastart")},
                                     {QStringLiteral("Grupa produs"), QStringLiteral("Procent"),
                                      QStringLiteral("Descriere coeficient"), QStringLiteral("De la data")});
        reduceriGrupeDBG->setVisible(!reduceriGrupeQ->isEmpty());
    } catch (const std::exception &) {
        reduceriGrupeDBG->setVisible(false);
    }
    verificaBonusProdus();
    // Both tax codes pass through codNumericFirma before they are compared. When the client is the
    // issuer itself, option 172 ticks the box for the last supplier price, and with the option off
    // the box is left as it was. For any other client it is unticked.
    if (u->codNumericFirma(codFiscal) == u->codNumericFirma(principalFM()->codFiscalEmitent)) {
        if (principalFM()->optiune172 != 0)
            afiseazaUltimulPretFurnizorCB->setChecked(true);
    } else {
        afiseazaUltimulPretFurnizorCB->setChecked(false);
    }
}

void TavizExp2FM::afiseazaContBancarFirma(int idFirma)
{
    // Cleared before the query, so that a client without an open account does not keep the bank
    // details of the one before.
    for (QLabel *l : {bancaLL, nrcontLL, idbancaLL, idcontbancaLL})
        l->clear();
    platform::Query q(principalFM()->facturareDB);
    // Of the accounts not closed, the first by bank name is taken, and the lowest idcontbanca
    // decides between accounts at the same bank. The LEFT JOIN keeps an account whose bank is not
    // found.
    q.setSql(QStringLiteral("SELECT c.nrcont, c.idbanca, c.idcontbanca, b.denbanca FROM contbanca c "
                            "LEFT JOIN banca b ON b.idbanca = c.idbanca WHERE c.idfirma = :pidfirma "
                            "AND c.inchis IS NULL ORDER BY b.denbanca, c.idcontbanca LIMIT 1"));
    q.setParam(QStringLiteral("pidfirma"), idFirma);
    q.open();
    if (q.isEmpty())
        return;
    bancaLL->setText(q.field(QStringLiteral("denbanca")).asString());
    nrcontLL->setText(q.field(QStringLiteral("nrcont")).asString());
    idbancaLL->setText(q.field(QStringLiteral("idbanca")).asExactText());
    idcontbancaLL->setText(q.field(QStringLiteral("idcontbanca")).asExactText());
}

void TavizExp2FM::BitBtn1Click()
{
    TdelegatFM *d = delegatFM();
    const int firma = idFirma();
    // The delegate window is shared and may still hold the filter of an earlier client, so without
    // a client the filter has to be emptied explicitly.
    if (firma > 0)
        d->seteazaFiltruFirma(QString::number(firma));
    else
        d->filtruDelegati.clear();
    platform::ui::showModal(d);
    // The fields are copied back however the window was closed, so they take whatever it holds at
    // that moment.
    numeDelegEB->setText(d->numeDelegat);
    prenDelegEB->setText(d->prenumeDelegat);
    serieBuletinEB->setText(d->serieBuletin);
    nrBuletinEB->setText(d->nrBuletin);
    nrTranspEB->setText(d->nrTransport);
    transportLCB->setKeyValue(QString::number(d->idMijlocTransport));
}

// ---------------------------------------------------------------- header

void TavizExp2FM::dataEBClick()
{
    // If the text changes, setText runs dataEBChange at once, so the delivery date has followed
    // before the series of the year are loaded. If they are missing, incarcaSeriiAnAviz may empty
    // the date again.
    dataEB->setText(textData(alegeDinCalendar()));
    incarcaSeriiAnAviz();
    serieDBLCB->setFocus();
}

void TavizExp2FM::dataEBChange()
{
    // The delivery date follows every change of the note's date, replacing one picked earlier. The
    // hour is read again only when it is not held by nuModificaOraCB and the database is open,
    // since it comes from the server.
    dataLivrareEB->setText(dataEB->text());
    if (!nuModificaOraCB->isChecked() && principalFM()->facturareDB.isOpen())
        oraLivrareME->setText(utilityFM()->citesteOraServer());
}

void TavizExp2FM::monedaDBLCBEnter()
{
    utilityFM()->afiseazaMeniuContextual(PopupMenu4, monedaDBLCB);
    // This is the value monedaDBLCBCloseUp compares with and returns to when the user says No, so
    // it must be taken before the choice changes.
    monedaLaIntrare = monedaDBLCB->keyValue();
}

void TavizExp2FM::monedaDBLCBCloseUp()
{
    const QString moneda = monedaDBLCB->keyValue();
    if (moneda.compare(monedaLaIntrare, Qt::CaseInsensitive) == 0)
        return;
    // The lines and the typed price belong to the old currency, so a change with lines present
    // costs them all. No is the default answer, and anything but Yes puts the old currency back.
    // Without lines the change goes through with no question.
    if (numarLinii() > 0) {
        const int r = platform::ui::ask(
            {QStringLiteral("Mesaj atentionare"),
             QStringLiteral("Prin schimbarea monedei de facturare vor fi sterse produsele preluate in document!\n\n"
                            "Doriti schimbarea monedei de facturare?"),
             platform::ui::Icon::Warning, platform::ui::Yes | platform::ui::No, platform::ui::No});
        if (r != platform::ui::Yes) {
            monedaDBLCB->setKeyValue(monedaLaIntrare);
            return;
        }
        ListView1->clear();
        pretEB->clear();
        calculeazaTotalAviz();
    }
    // The new currency becomes the reference, so a second change made without leaving the box is
    // compared with this one.
    monedaLaIntrare = moneda;
}

void TavizExp2FM::avizulNuSeFactureazaCBClick()
{
    QStringList linii = Memo1->toPlainText().split(QLatin1Char('\n'));
    // Splitting an empty text gives one empty string, not an empty list. Without this step the
    // marker would be written under a blank line.
    if (Memo1->toPlainText().isEmpty())
        linii.clear();
    if (avizulNuSeFactureazaCB->isChecked()) {
        if (linii.isEmpty() || linii.first().trimmed() != markerNuSeFactureaza)
            linii.append(markerNuSeFactureaza);
    } else {
        // Lines are compared whole, apart from blanks at their ends, and each match goes. The
        // client's and the issuer's messages around the marker keep their text and order.
        linii.erase(std::remove_if(linii.begin(), linii.end(),
                                   [](const QString &l) { return l.trimmed() == markerNuSeFactureaza; }),
                    linii.end());
    }
    Memo1->setPlainText(linii.join(QLatin1Char('\n')));
}

void TavizExp2FM::maiMulteCBClick()
{
    // Qt does not let the checked button of an exclusive group be unchecked by itself, so
    // exclusivity is lifted while both are cleared and restored at the end.
    niv1RB->setAutoExclusive(false);
    niv2RB->setAutoExclusive(false);
    if (maiMulteCB->isChecked()) {
        // Level 2 is kept when it is already chosen, which is the case after a click on niv2RB;
        // otherwise level 1 is the starting choice.
        if (!niv2RB->isChecked())
            niv1RB->setChecked(true);
    } else {
        niv1RB->setChecked(false);
        niv2RB->setChecked(false);
    }
    niv1RB->setAutoExclusive(true);
    niv2RB->setAutoExclusive(true);
}

void TavizExp2FM::nuModificaOraCBClick()
{
    // Unticking lets the hour follow the server again, starting now. Ticking keeps the hour that
    // is in the box.
    if (!nuModificaOraCB->isChecked())
        oraLivrareME->setText(utilityFM()->citesteOraServer());
}

// ---------------------------------------------------------------- gate and exit

void TavizExp2FM::ok1CBClick()
{
    // The save button is visible only while this tick stands, so taking the tick off withdraws it
    // without a new check.
    if (!ok1CB->isChecked()) {
        salvezBB->setVisible(false);
        return;
    }
    bool corect = false;
    try {
        // An exception during the check is shown to the user and counts as a failed check, because
        // corect is still false.
        corect = verificaAvizInainteDeSalvare();
    } catch (const std::exception &e) {
        platform::ui::error(QString::fromUtf8(e.what()));
    }
    if (corect) {
        salvezBB->setVisible(true);
    } else {
        // The tick is taken back as well as the button; left on, it would make iesireBBClick
        // refuse to close the window.
        ok1CB->setChecked(false);
        salvezBB->setVisible(false);
    }
}

void TavizExp2FM::iesireBBClick()
{
    // The tick stands for a note that passed the check and was not saved. Ok is the only answer
    // offered, so the way out is to untick the box and press exit again.
    if (ok1CB->isChecked()) {
        platform::ui::ask({QStringLiteral("Atentie"),
                           QStringLiteral("Atentie! Nu ati salvat documentul! \nDaca doriti sa iesiti fara salvare "
                                          "debifati 'Aviz Corect'."),
                           platform::ui::Icon::Warning, platform::ui::Ok, platform::ui::Ok});
        return;
    }
    close();
}

bool TavizExp2FM::verificaListareFinalizata()
{
    if (listareFinalizata)
        return true;
    platform::ui::ask({QStringLiteral("Atentionare"),
                       QStringLiteral("Nu ati finalizat listarea vizului emise anterior!\nInchideti fereastra cu "
                                      "avizul generata anterior. "),
                       platform::ui::Icon::Warning, platform::ui::Ok, platform::ui::Ok});
    return false;
}

void TavizExp2FM::vizualizBBClick()
{
    // The order matters: the note is checked first, the temporary table left by an earlier preview
    // is removed next, and only then is it filled with the current lines. A failed check or a
    // failed fill ends here without a preview. The save button is not touched, as that belongs to
    // ok1CBClick.
    if (!verificaAvizInainteDeSalvare())
        return;
    utilityFM()->stergeTabelaTemporara(QStringLiteral("reperetemp"));
    if (!completeazaRepereTemp())
        return;
    // The preview is optional: when it is not set, the temporary table is filled and nothing is
    // shown.
    if (previzualizeazaAvizNesalvat)
        previzualizeazaAvizNesalvat();
}

void TavizExp2FM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    // Each query has a try of its own, so one that fails to close does not keep the next from
    // being closed, and a standard exception does not stop the window from closing.
    for (platform::Query *q : {umQ, monedaQ, denGestQ})
        try {
            q->close();
        } catch (const std::exception &) {
        }
}
