// The invoice window as a whole: the three main-menu commands and the fill
// mode of other windows, the reset, the settings read at show, the default
// layout, the issuer extras, the activation, the "Factura corecta" gate and
// "IESIRE".
#include "invoicing/comenziFactura.h"
#include "invoicing/facturaServ.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kTitluFormular
    = QStringLiteral("Preluare FACTURI fara avize ( Facturi Servicii, Marfa, Facturi Proforme, etc. )");
// An account comes back only if it has started, has not ended (an empty enddate counts as open)
// and has implicit = '1'. The order by ordine matters: the issuer extras test expects the first
// record to be left out of the extra text.
const QString kSqlConturiEmitent = QStringLiteral(
    "SELECT ecb.idemicontbanca, CAST( b.denbanca || ' - ' || ecb.nrcont AS CHAR(254)) AS emicont, b.denbanca, "
    "b.idbanca, ecb.nrcont FROM banca AS b, emicontbanca AS ecb WHERE b.idbanca = ecb.idbanca AND CURRENT_DATE >= "
    "ecb.startdate AND (CURRENT_DATE <= ecb.enddate OR ecb.enddate IS NULL) AND implicit = '1' ORDER BY ecb.ordine");

// Each test gets its own company database and a newly built window. Within one test
// facturaServFM() hands out the same window again, so whatever a step leaves in it is still there
// for the next, and several tests rely on that.
class FacturaServTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Points the program's own connection at the test database before any window opens a query
        // through it.
        company.connect(principalFM()->facturareDB);
        TprincipalFM *p = principalFM();
        // Column widths are stored per user, and the activation test looks them up under this
        // name.
        p->numeUtilizator = QStringLiteral("ana");
        p->esteConectat = true;
        platform::formatSettings() = utilityFM()->setariFormat;
        // An issuer account valid today, so that showing asks nothing.
        cont(QStringLiteral("RO49AAAA1B31007593840000"), QStringLiteral("Banca Unu"), 1);
        company.exec("INSERT INTO emitent (denemitent, altedate) VALUES ('FIRMA TEST SRL', 'Tel. 0721 000 000')");
        // A different text for each document kind, so a test can tell from Memo1 which kind's
        // message was loaded.
        company.exec("INSERT INTO emitentmesaj (tipdoc, emitentmesaj) VALUES ('F', 'Mesaj factura'), "
                     "('OF', 'Mesaj oferta'), ('FP', 'Mesaj proforma')");
        // One numbering series per kind, for the year the database server reports, so the tests
        // keep working in any year. For 'FIN' the row has the root 'FINX', starts at 1 and has no
        // number used yet.
        company.exec("INSERT INTO seriedoc (tipfactura, anul, radacinaserie, nrstart, nrajuns, ordine) SELECT t, "
                     "CAST(extract(year FROM CURRENT_DATE) AS integer), t || 'X', 1, 0, 1 FROM unnest(ARRAY['FIN', "
                     "'OF', 'FP']) AS t");
        leagaComenziFactura();
    }
    // Runs before the fixture's members are destroyed, so the windows go while the database they
    // query still exists. Fields a test changed on them do not reach the next test.
    void TearDown() override { platform::ui::destroyAllInstances(); }

    // Adds a bank and one account of the issuer that kSqlConturiEmitent will return: started ten
    // days ago, without an end date, and marked implicit. The value of ordine decides its place
    // among the accounts.
    void cont(const QString &nrcont, const QString &banca, int ordine)
    {
        // The new key comes back as text, which is why the insert below casts it to integer.
        const QString idBanca = company.insertRow(QStringLiteral("banca"), {{"denbanca", banca}}, "idbanca");
        company.exec("INSERT INTO emicontbanca (idbanca, nrcont, startdate, implicit, ordine) "
                     "VALUES (CAST(:b AS integer), :n, CURRENT_DATE - 10, '1', CAST(:o AS integer))",
                     {{"b", idBanca}, {"n", nrcont}, {"o", ordine}});
    }
    // Changes an option in the database, unlike the optiuneNNN fields of principalFM(), which
    // tests set directly. It is a plain UPDATE: the option's row has to exist already, and an
    // unknown id changes nothing and raises no error.
    void optiune(int id, int valoare)
    {
        company.exec("UPDATE setaridiverse SET valoarecurenta = CAST(:v AS integer) WHERE idsetaridiverse = "
                     "CAST(:id AS integer)",
                     {{"v", valoare}, {"id", id}});
    }
    // The window as the module of the issuer accounts prepares it.
    TfacturaServFM *fereastra()
    {
        TfacturaServFM *w = facturaServFM();
        // The text is set only while the query has none, so calling this again in the same test,
        // as comanda() does, leaves a query that may already be open untouched.
        if (w->emiContBancaQ->sql().trimmed().isEmpty())
            w->emiContBancaQ->setSql(kSqlConturiEmitent);
        return w;
    }
    // Runs a main-menu command; `peEcran` plays the operator while the window is shown.
    void comanda(const QString &nume, const std::function<void(TfacturaServFM *)> &peEcran)
    {
        TfacturaServFM *w = fereastra();
        bool aratata = false;
        // Takes the place of the modal loop. When the command runs the window as a dialog, the
        // hook shows it, lets peEcran act, closes it and returns 0 as the dialog's result. The
        // command then carries on with whatever follows its modal call, so tests can check the
        // state after closing once comanda() returns. Any other dialog gets 0 without being shown.
        testsupport::ModalHookGuard hook([&](QDialog *d) {
            if (d != w)
                return 0;
            aratata = true;
            // A real show() and close() make Qt deliver the show and close events, so the window's
            // own handling of them runs as it does for an operator.
            w->show();
            peEcran(w);
            w->close();
            return 0;
        });
        principalFM()->executaComanda(nume);
        // Without this check a command that did not open the window would skip everything in
        // peEcran, and the test would pass without having tested anything.
        EXPECT_TRUE(aratata) << nume.toStdString();
    }
    // An invoice left behind by the previous showing.
    void lasaFactura(TfacturaServFM *w)
    {
        // Fills the fields that the main-menu test later expects to find emptied or reloaded; a
        // new field added to the reset should be given an old value here too.
        const int r = w->adaugaLinieGoala(QStringLiteral("Servicii"));
        w->seteazaTextLinie(r, w->colCantitate, QStringLiteral("1"));
        w->Memo1->setPlainText(QStringLiteral("observatii vechi"));
        w->Memo2->setPlainText(QStringLiteral("beneficiar vechi"));
        w->numeDelegEB->setText(QStringLiteral("Popescu"));
        w->descrServEB->setText(QStringLiteral("produs"));
        w->proformaCB->setChecked(true);
        w->totalFactEB->setText(QStringLiteral("119,00"));
        // setChecked() does not emit clicked(), so nothing tied to a click on the box runs. That
        // is why the save button is made visible by hand on the next line.
        w->ok1CB->setChecked(true);
        w->salveazaBB->setVisible(true);
    }
    // The save and the fiscal receipt are their modules' business: only the
    // clicks on their buttons are counted here.
    static void doarNumaraClickuri(TfacturaServFM *w)
    {
        // With no receiver given, this cuts every connection to the signal, a QSignalSpy included.
        // It therefore has to be called before the spies are created, or they would count nothing.
        QObject::disconnect(w->salveazaBB, &QPushButton::clicked, nullptr, nullptr);
        QObject::disconnect(w->emiteBonFiscalBB, &QPushButton::clicked, nullptr, nullptr);
    }
    static void activeaza(TfacturaServFM *w)
    {
        // Sent straight to the window, so activation does not depend on a window manager giving it
        // focus. sendEvent() returns after the event is handled, which lets the event live on the
        // stack.
        QEvent e(QEvent::WindowActivate);
        QCoreApplication::sendEvent(w, &e);
    }

    testsupport::CompanyDatabase company;
    // Any message nobody expected fails the test instead of waiting for an answer.
    testsupport::ScriptedDialogs neasteptate;
};

TEST_F(FacturaServTest, MainMenuShowEmptiesThePreviousInvoiceAndOption173TheDescription)
{
    // Both passes use the same window, so the second starts from what the first left, plus a fresh
    // lasaFactura(). With 0 the description reads FACTURA, with 1 it is empty.
    for (const int optiune173 : {0, 1}) {
        SCOPED_TRACE(optiune173);
        principalFM()->optiune173 = optiune173;
        TfacturaServFM *w = fereastra();
        lasaFactura(w);
        // Left over as if the typed-number command had run before; the ordinary command has to
        // switch it off and hide the number field.
        w->modNumarTastat = true;
        comanda(QStringLiteral("EmiteFacturafaraavize1"), [&](TfacturaServFM *w) {
            EXPECT_EQ(w->numarLinii(), 0);
            // Memo1 is not simply emptied: the old remarks give way to the message stored for kind
            // 'F', while Memo2 ends up blank.
            EXPECT_EQ(w->Memo1->toPlainText(), QStringLiteral("Mesaj factura"));
            EXPECT_EQ(w->Memo2->toPlainText(), QString());
            EXPECT_EQ(w->numeDelegEB->text(), QString());
            EXPECT_EQ(w->descrServEB->text(), QString());
            EXPECT_FALSE(w->proformaCB->isChecked());
            EXPECT_EQ(w->totalFactEB->text(), QStringLiteral("0"));
            EXPECT_FALSE(w->ok1CB->isChecked());
            // isHidden() tells whether the widget itself was hidden, whatever the state of its
            // parents, so the answer is about this button and not about the window around it.
            EXPECT_TRUE(w->salveazaBB->isHidden());
            EXPECT_EQ(w->descrEB->text(), optiune173 ? QString() : QStringLiteral("FACTURA"));
            EXPECT_FALSE(w->modNumarTastat);
            EXPECT_TRUE(w->nrFactEB->isHidden());
            EXPECT_EQ(w->windowTitle(), kTitluFormular);
            EXPECT_FALSE(w->blancoCB->isHidden());
            EXPECT_FALSE(w->proformaCB->isHidden());
            EXPECT_EQ(w->dataEB->text(), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
            EXPECT_EQ(w->emiBancaLL->text(), QStringLiteral("Banca Unu"));
            EXPECT_FALSE(principalFM()->isVisible());
        });
    }
}

TEST_F(FacturaServTest, TypedNumberCommandShowsTheFieldCaptionWithoutBlankAndProforma)
{
    TfacturaServFM *w = fereastra();
    // Both boxes start ticked, so the command has to untick them and not just hide them: the
    // operator could not clear a tick on a box that is out of sight.
    w->blancoCB->setChecked(true);
    w->proformaCB->setChecked(true);
    comanda(QStringLiteral("Facturifaraavizeemisepeteren1"), [](TfacturaServFM *w) {
        EXPECT_TRUE(w->modNumarTastat);
        EXPECT_FALSE(w->nrFactEB->isHidden());
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Preluare FACTURI fara avize - care au fost EMISE pe TEREN"));
        EXPECT_FALSE(w->blancoCB->isChecked());
        EXPECT_TRUE(w->blancoCB->isHidden());
        EXPECT_FALSE(w->proformaCB->isChecked());
    });
}

TEST_F(FacturaServTest, OfferCommandChangesTheCaptionsAndPutsThemBackAfterClosing)
{
    TfacturaServFM *w = fereastra();
    // Read before the command runs, so the check after closing compares with the window's own
    // captions and not with texts copied into the test.
    const QString grup1 = w->GroupBox1->title(), grup2 = w->GroupBox2->title(), corecta = w->ok1CB->text(),
                  discount = w->BitBtn5->text();
    comanda(QStringLiteral("GenereazaOFERTA1"), [](TfacturaServFM *w) {
        EXPECT_TRUE(w->ofertaCB->isChecked());
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Preluare OFERTA pentru clienti"));
        EXPECT_EQ(w->GroupBox1->title(), QStringLiteral("Articole din OFERTA"));
        EXPECT_EQ(w->GroupBox2->title(), QStringLiteral("D a t e  O F E R T A  E m i t e n t"));
        EXPECT_EQ(w->ok1CB->text(), QStringLiteral("OFERTA Corecta"));
        EXPECT_EQ(w->BitBtn5->text(), QStringLiteral("Discount / Coeficient OFERTA"));
        EXPECT_EQ(w->salveazaBB->text(), QStringLiteral("SALVEAZA si genereaza OFERTA"));
        EXPECT_EQ(w->vizualizFactBB->text(), QStringLiteral("Vizualizare OFERTA NESALVATA"));
        EXPECT_TRUE(w->proformaCB->isHidden());
        EXPECT_EQ(w->descrEB->text(), QStringLiteral("OFERTA"));
        EXPECT_EQ(w->Memo1->toPlainText(), QStringLiteral("Mesaj oferta"));
    });
    // The window has closed and the command has finished by now, so these lines check what it put
    // back: captions, the proforma box, the offer tick and the main window, which is hidden while
    // an invoice is on screen.
    EXPECT_EQ(w->windowTitle(), kTitluFormular);
    EXPECT_EQ(w->GroupBox1->title(), grup1);
    EXPECT_EQ(w->GroupBox2->title(), grup2);
    EXPECT_EQ(w->ok1CB->text(), corecta);
    EXPECT_EQ(w->BitBtn5->text(), discount);
    EXPECT_FALSE(w->proformaCB->isHidden());
    EXPECT_FALSE(w->ofertaCB->isChecked());
    EXPECT_TRUE(w->ofertaCB->isHidden());
    EXPECT_TRUE(principalFM()->isVisible());

    // The next invoice reads as an invoice again.
    comanda(QStringLiteral("EmiteFacturafaraavize1"), [](TfacturaServFM *w) {
        EXPECT_EQ(w->salveazaBB->text(), QStringLiteral("SALVEAZA si genereaza FACTURA"));
        EXPECT_EQ(w->Memo1->toPlainText(), QStringLiteral("Mesaj factura"));
    });
}

TEST_F(FacturaServTest, FillModeKeepsWhatTheCallerLoadedUntilTheResetAfterSaving)
{
    TfacturaServFM *w = fereastra();
    // This is how another window hands over its data: it sets the flag and the order's id, fills
    // the fields and then shows the window, which must keep them instead of emptying them as the
    // main menu does.
    w->modComandaService = true;
    w->idComandaService = 7;
    lasaFactura(w);
    // lasaFactura() ticks proforma; here the loaded document is meant to be an ordinary invoice.
    w->proformaCB->setChecked(false);
    w->show();
    EXPECT_EQ(w->numarLinii(), 1);
    EXPECT_EQ(w->Memo1->toPlainText(), QStringLiteral("observatii vechi"));
    EXPECT_EQ(w->Memo2->toPlainText(), QStringLiteral("beneficiar vechi"));
    EXPECT_EQ(w->numeDelegEB->text(), QStringLiteral("Popescu"));
    // The flag serves for one showing and is already off after it, whereas the id stays at 7 until
    // the window closes. With the flag off, the reset below empties the window in the usual way.
    EXPECT_FALSE(w->modComandaService);
    EXPECT_FALSE(w->modDocumentPreluat);
    EXPECT_EQ(w->idComandaService, 7);

    // The save resets the window once the invoice is written.
    w->reinitializeazaFereastra();
    EXPECT_EQ(w->numarLinii(), 0);
    EXPECT_EQ(w->Memo1->toPlainText(), QStringLiteral("Mesaj factura"));
    EXPECT_EQ(w->Memo2->toPlainText(), QString());
    EXPECT_EQ(w->numeDelegEB->text(), QString());

    w->close();
    EXPECT_EQ(w->idComandaService, 0);
    EXPECT_EQ(w->setariCasaMarcat, nullptr);
}

// Option 133 gives the number of price decimals and option 67, when on, caps it at 2. So 4 with
// the cap becomes 2, while 2 and 0 stay as they are; without the cap, 4 and 3 are taken unchanged.
TEST_F(FacturaServTest, PriceDecimalsFollowOption133LimitedByOption67)
{
    struct Caz
    {
        int optiune133;
        int optiune67;
        int zecimale;
    };
    TfacturaServFM *w = fereastra();
    for (const Caz &c : {Caz{4, 0, 4}, Caz{4, 1, 2}, Caz{2, 1, 2}, Caz{0, 1, 0}, Caz{3, 0, 3}}) {
        SCOPED_TRACE(testing::Message() << c.optiune133 << "/" << c.optiune67);
        optiune(133, c.optiune133);
        optiune(67, c.optiune67);
        // Called directly, without a new show: the options just written to the database must take
        // effect on this call.
        w->aplicaSetariAfisare();
        EXPECT_EQ(w->nrZecimalePret, c.zecimale);
        EXPECT_EQ(w->limiteazaZecimaleCasa, c.optiune67 != 0);
    }
}

// The formats are tried in a fixed order: A5, then 2X2, then 3X3, then the plain one. With options
// 21, 19 and 9 all on, for example, only factChi2X2CB is ticked.
TEST_F(FacturaServTest, DefaultLayoutTicksTheFirstFormatThatApplies)
{
    struct Caz
    {
        int a5, format2, format3, format1;
        // The box expected to be ticked, as a pointer to member so the table can be written
        // without a window; nullptr means that none is.
        QCheckBox *TfacturaServFM::*bifata;
        // Whether maiMulteCB and the two level buttons stay enabled. In these rows they are
        // disabled as soon as option 21 or 19 is on, even when A5 is the format ticked, as in the
        // first row.
        bool condensare;
    };
    TfacturaServFM *w = fereastra();
    const Caz cazuri[] = {
        {1, 1, 0, 0, &TfacturaServFM::a5CB, false},
        {1, 0, 0, 1, &TfacturaServFM::a5CB, true},
        {0, 1, 1, 1, &TfacturaServFM::factChi2X2CB, false},
        {0, 0, 1, 1, &TfacturaServFM::factChi3X3CB, false},
        {0, 0, 0, 1, &TfacturaServFM::factChiCB, true},
        {0, 0, 0, 0, nullptr, true},
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(testing::Message() << c.a5 << c.format2 << c.format3 << c.format1);
        optiune(10, c.a5);
        optiune(21, c.format2);
        optiune(19, c.format3);
        optiune(9, c.format1);
        // All boxes are ticked beforehand, so a box found unticked was cleared by
        // aplicaFormatImplicit() and was not merely left alone.
        for (QCheckBox *b : {w->a5CB, w->factChiCB, w->factChi2X2CB, w->factChi3X3CB})
            b->setChecked(true);
        w->aplicaFormatImplicit();
        for (QCheckBox *TfacturaServFM::*b :
             {&TfacturaServFM::a5CB, &TfacturaServFM::factChiCB, &TfacturaServFM::factChi2X2CB,
              &TfacturaServFM::factChi3X3CB})
            EXPECT_EQ((w->*b)->isChecked(), b == c.bifata) << (w->*b)->objectName().toStdString();
        EXPECT_EQ(w->maiMulteCB->isEnabled(), c.condensare);
        EXPECT_EQ(w->niv1RB->isEnabled(), c.condensare);
        EXPECT_EQ(w->niv2RB->isEnabled(), c.condensare);
    }
}

TEST_F(FacturaServTest, ActiveInvoiceTemplateLeavesEveryLayoutBoxUntickedAndDisabled)
{
    // With this option on and no template, the 2X2 box would be ticked and maiMulteCB disabled, so
    // the results below show that the active template takes precedence over it.
    optiune(21, 1);
    company.exec("INSERT INTO sablonraport (tipdoc, denumiresablon, activ) VALUES ('F', 'Formular tipizat', 1)");
    TfacturaServFM *w = fereastra();
    w->show();
    w->reinitializeazaFereastra();
    for (QCheckBox *b : {w->a5CB, w->factChiCB, w->factChi2X2CB, w->factChi3X3CB, w->blancoCB}) {
        EXPECT_FALSE(b->isChecked()) << b->objectName().toStdString();
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    }
    EXPECT_TRUE(w->maiMulteCB->isEnabled());
}

TEST_F(FacturaServTest, IssuerExtrasHoldTheWorkPointFileTheOtherAccountsAndTheIssuerText)
{
    // Together with the account from SetUp there are four, but only the second and third appear in
    // the expected text: the first is left out and the list stops before the fourth.
    cont(QStringLiteral("RO02BBBB"), QStringLiteral("Banca Doi"), 2);
    cont(QStringLiteral("RO03CCCC"), QStringLiteral("Banca Trei"), 3);
    cont(QStringLiteral("RO04DDDD"), QStringLiteral("Banca Patru"), 4);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString inapoi = QDir::currentPath();
    // punctdelucru.txt is looked for in the current directory. Moving to an empty temporary one
    // gives a first run without the file and a second with it.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    TfacturaServFM *w = fereastra();
    // The extras are built from the records of this query, so it has to be open before the call.
    w->emiContBancaQ->open();

    const QString margine(26, QLatin1Char(' '));
    const QString conturi = margine + "RO02BBBB\n" + margine + "Banca Doi\n" + margine + "RO03CCCC\n" + margine
                            + "Banca Trei\nTel. 0721 000 000";
    w->completeazaAlteDateEmitent();
    EXPECT_EQ(w->alteDateMM->toPlainText(), conturi);

    QFile fisier(dir.filePath(QStringLiteral("punctdelucru.txt")));
    ASSERT_TRUE(fisier.open(QIODevice::WriteOnly));
    // The Windows line ends must come out as plain ones in the memo, and the file's text stands
    // before the accounts.
    fisier.write("Punct de lucru: Cluj\r\nStr. Lunga 1\r\n");
    fisier.close();
    w->completeazaAlteDateEmitent();
    EXPECT_EQ(w->alteDateMM->toPlainText(), QStringLiteral("Punct de lucru: Cluj\nStr. Lunga 1\n") + conturi);
    // Going through the accounts must end back at record 0, since the window uses the same query
    // for its current account.
    EXPECT_EQ(w->emiContBancaQ->recNo(), 0);
    QDir::setCurrent(inapoi);
}

TEST_F(FacturaServTest, ActivationAppliesTheSavedColumnWidthsOverThoseOfTheShowAndRegistersTheWindow)
{
    principalFM()->optiune157 = 14;
    principalFM()->optiune76 = 1;
    TfacturaServFM *w = fereastra();
    w->show();
    // The list's column numbers are one higher than the window's col fields, both on screen and in
    // the saved widths.
    const int lot = w->colLot + 1;
    EXPECT_EQ(w->ListView2->columnWidth(lot), 70);
    activeaza(w);
    // No width was saved for this user yet, so the first activation stores the current one, 70,
    // instead of applying anything.
    EXPECT_EQ(company.scalar("SELECT latime FROM setarecoloanegridfereastra WHERE denfereastra = 'facturaServFM' "
                             "AND componenta = 'ListView2' AND username = 'ana' AND coloana = " + QString::number(lot)),
              QStringLiteral("70"));
    EXPECT_EQ(company.scalar("SELECT descriere FROM ferestre WHERE fereastra = 'facturaServFM'"),
              QStringLiteral("Emitere Facturi"));
    EXPECT_EQ(w->ListView2->font().pointSize(), 14);

    // Stands for a width the user saved earlier. The display settings then put 70 back, so the 120
    // found after the second activation can only come from the saved row.
    company.exec("UPDATE setarecoloanegridfereastra SET latime = 120 WHERE denfereastra = 'facturaServFM' "
                 "AND coloana = " + QString::number(lot));
    w->aplicaSetariAfisare();
    EXPECT_EQ(w->ListView2->columnWidth(lot), 70);
    activeaza(w);
    EXPECT_EQ(w->ListView2->columnWidth(lot), 120);
}

TEST_F(FacturaServTest, CustomerDisplayOfThisComputerIsReadAtShow)
{
    TfacturaServFM *w = fereastra();
    w->show();
    EXPECT_FALSE(w->existaAfisajClient);
    EXPECT_TRUE(w->afisajClientDisponibil);
    EXPECT_EQ(w->controlEvidentiat, w->descrServEB);
    w->close();

    company.exec("INSERT INTO cmafisajclientsetari (ip, com, mesajpedisplay, timpinchidereafisaj, numarlinii, "
                 "numarcaracterepelinie) VALUES ('127.0.0.1', 'COM3', 'Bine ati venit', 2, 2, 20)");
    // The settings row was added while the window was closed; showing it again is enough for the
    // row to be read.
    w->show();
    EXPECT_TRUE(w->existaAfisajClient);
    EXPECT_EQ(w->portAfisajClient, QStringLiteral("COM3"));
    EXPECT_EQ(w->nrLiniiAfisajClient, 2);
    EXPECT_EQ(w->nrCaractereAfisajClient, 20);
    EXPECT_EQ(w->mesajAfisajClient, QStringLiteral("Bine ati venit"));
    // The table holds minutes and the timer wants milliseconds: 2 * 60 * 1000 = 120000. Showing
    // the window sets the interval but does not start the timer.
    EXPECT_EQ(w->timpStingereAfisajClient, 120000);
    EXPECT_EQ(w->TimerStandBy->interval(), 120000);
    EXPECT_FALSE(w->TimerStandBy->isActive());
}

TEST_F(FacturaServTest, UntickingCorrectWhileThePreviousInvoiceIsStillPreviewedIsRefused)
{
    TfacturaServFM *w = fereastra();
    w->show();
    w->ok1CB->click();
    EXPECT_TRUE(w->ok1CB->isChecked());
    EXPECT_FALSE(w->salveazaBB->isHidden());

    w->listareAnterioaraIncheiata = false;
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Nu ati finalizat listarea facturii emise anterior!\nInchideti fereastra cu "
                                      "factura generata anterior. "),
                       platform::ui::Ok, QStringLiteral("Atentionare"));
        // Qt unticks the box before clicked() is emitted, so for the refusal to hold, the window
        // has to tick it again; the checks below look for that and for the save button still being
        // there.
        w->ok1CB->click();
    }
    EXPECT_TRUE(w->ok1CB->isChecked());
    EXPECT_FALSE(w->salveazaBB->isHidden());

    w->listareAnterioaraIncheiata = true;
    w->ok1CB->click();
    EXPECT_FALSE(w->ok1CB->isChecked());
    EXPECT_TRUE(w->salveazaBB->isHidden());
}

TEST_F(FacturaServTest, Option79SavesWhenTheInvoiceIsDeclaredCorrectNeverWhenUnticked)
{
    TfacturaServFM *w = fereastra();
    w->show();
    // Has to come before the two spies, because it cuts every connection to the signals they
    // listen to.
    doarNumaraClickuri(w);
    QSignalSpy salvari(w->salveazaBB, &QPushButton::clicked);
    QSignalSpy bonuri(w->emiteBonFiscalBB, &QPushButton::clicked);

    // Ticks and then unticks with option 79 still off: neither click may save.
    w->ok1CB->click();
    w->ok1CB->click();
    EXPECT_EQ(salvari.count(), 0);

    // Changed while the window is already on screen, so the option must be read at the click and
    // not remembered from the show.
    optiune(79, 1);
    w->ok1CB->click();
    EXPECT_EQ(salvari.count(), 1);
    w->ok1CB->click();
    EXPECT_EQ(salvari.count(), 1);
    EXPECT_EQ(bonuri.count(), 0);
}

TEST_F(FacturaServTest, FiscalReceiptPaymentShowsItsButtonChecksLinePricesAndIsWhatOption79Runs)
{
    optiune(79, 1);
    TfacturaServFM *w = fereastra();
    w->show();
    doarNumaraClickuri(w);
    QSignalSpy salvari(w->salveazaBB, &QPushButton::clicked);
    QSignalSpy bonuri(w->emiteBonFiscalBB, &QPushButton::clicked);
    // What counts is the decimals that matter: 12,3400 passes as two because its trailing zeros
    // are ignored, while 7,129 on the third line really has three and is the one reported.
    for (const QString &pret : {QStringLiteral("10,00"), QStringLiteral("12,3400"), QStringLiteral("7,129")}) {
        const int r = w->adaugaLinieGoala(QStringLiteral("Produs"));
        w->seteazaTextLinie(r, w->colPretCuTva, pret);
    }
    // Key 99 is the payment by fiscal receipt; with it, declaring the invoice correct reveals the
    // receipt button, and option 79 presses that one instead of the save.
    ASSERT_TRUE(w->DBLookupComboBox1->setKeyValue(QStringLiteral("99")));
    w->preiaDocIncasareCB->setChecked(true);
    {
        // Only the first price the cash register cannot take is told.
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("La pozitia 3 pretul fara TVA 7,129 are 3 zecimale!"), platform::ui::Ok,
                       QStringLiteral("Atentionare"));
        w->ok1CB->click();
    }
    EXPECT_FALSE(w->emiteBonFiscalBB->isHidden());
    EXPECT_EQ(bonuri.count(), 1);
    EXPECT_EQ(salvari.count(), 0);

    w->ok1CB->click();
    EXPECT_TRUE(w->emiteBonFiscalBB->isHidden());

    // Another payment method hides the receipt button and saves.
    ASSERT_TRUE(w->DBLookupComboBox1->setKeyValue(QStringLiteral("2")));
    w->ok1CB->click();
    EXPECT_TRUE(w->emiteBonFiscalBB->isHidden());
    EXPECT_EQ(salvari.count(), 1);
    EXPECT_EQ(bonuri.count(), 1);
}

TEST_F(FacturaServTest, ExitIsRefusedWhileTheInvoiceIsTickedCorrect)
{
    TfacturaServFM *w = fereastra();
    comanda(QStringLiteral("GenereazaOFERTA1"), [](TfacturaServFM *w) {
        // Set without a click, so the gate's own checks stay out of this test and only the exit is
        // examined.
        w->ok1CB->setChecked(true);
        {
            testsupport::ScriptedDialogs dialogs;
            dialogs.expect(QStringLiteral("Atentie! Nu ati salvat documentul! \nDaca doriti sa iesiti fara salvare "
                                          "debifati 'Factura Corecta'."),
                           platform::ui::Ok, QStringLiteral("Atentie"));
            w->iesireBB->click();
        }
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->ofertaCB->isChecked());

        w->ok1CB->setChecked(false);
        // Once the exit is accepted the offer mode is already undone, which is checked here,
        // before the command itself has returned.
        w->iesireBB->click();
        EXPECT_FALSE(w->isVisible());
        EXPECT_FALSE(w->ofertaCB->isChecked());
        EXPECT_TRUE(w->ofertaCB->isHidden());
    });
    EXPECT_FALSE(w->modDocumentPreluat);
    EXPECT_EQ(w->setariCasaMarcat, nullptr);
}

TEST_F(FacturaServTest, TheWindowFitsA1366x768ScreenWithItsBoxesCaptionedAndTabFollowingTheScreen)
{
    comanda(QStringLiteral("EmiteFacturafaraavize1"), [](TfacturaServFM *w) {
        // The layout as the event loop leaves it.
        QCoreApplication::sendPostedEvents();
        EXPECT_LE(w->width(), 1366);
        EXPECT_LE(w->height(), 728);
        // Nothing is squeezed below what it needs.
        EXPECT_LE(w->minimumSizeHint().height(), w->height());
        EXPECT_GE(w->ListView2->height(), 100);
        // The whole date shows.
        const QString data = w->dataEB->text();
        EXPECT_EQ(data.size(), 10) << data.toStdString();
        // Measured with the field's own font, with 8 pixels to spare beyond the text.
        EXPECT_GE(w->dataEB->width(), w->dataEB->fontMetrics().horizontalAdvance(data) + 8);
        // Each entry box has a caption tied to it.
        QSet<QWidget *> cuEticheta;
        // Collects the widgets that some label names as its buddy; an entry box missing from the
        // set has no caption tied to it.
        for (QLabel *l : w->findChildren<QLabel *>()) {
            if (l->buddy())
                cuEticheta.insert(l->buddy());
        }
        for (QWidget *camp : std::initializer_list<QWidget *>{w->codReperEB, w->descrServEB, w->cantEB, w->umLCB,
                                                             w->pretEB, w->tvaEB, w->numeDelegEB, w->serieBuletinEB,
                                                             w->nrBuletinEB, w->transportLCB, w->nrTranspEB,
                                                             w->DBLookupComboBox1, w->zileEB, w->dataScadentaEB,
                                                             w->Edit1, w->Edit2})
            EXPECT_TRUE(cuEticheta.contains(camp)) << camp->objectName().toStdString();
        // Tab goes through the line entry in the order of the screen (the
        // code box is shown only with the quick-code option).
        QStringList ordine;
        // Follows Qt's focus chain, skipping widgets that are hidden or do not take Tab. The chain
        // is circular, so the loop ends at six names and not at a null pointer; with fewer stops,
        // names would repeat and the comparison would fail.
        for (QWidget *c = w->descrServEB; ordine.size() < 6; c = c->nextInFocusChain()) {
            if (c->isVisible() && c->focusPolicy() & Qt::TabFocus)
                ordine << c->objectName();
        }
        EXPECT_EQ(ordine, (QStringList{"descrServEB", "adprodDinNomBB", "cantEB", "umLCB", "pretEB", "cuTvaRB"}))
            << ordine.join(',').toStdString();
    });
}

TEST_F(FacturaServTest, LeavingAnInvoiceWithLinesAsksFirstWhicheverWayItIsClosed)
{
    TfacturaServFM *w = fereastra();
    comanda(QStringLiteral("EmiteFacturafaraavize1"), [](TfacturaServFM *w) {
        w->adaugaLinieGoala(QStringLiteral("LINIE 1"));
        w->adaugaLinieGoala(QStringLiteral("LINIE 2"));
        const QString intrebare = QStringLiteral("Factura are 2 pozitii nesalvate.");
        // Answering No keeps the window and its lines: IESIRE, Escape, the title bar.
        const std::function<void()> inchideri[] = {
            [w] { w->iesireBB->click(); },
            [w] { QTest::keyClick(w, Qt::Key_Escape); },
            [w] { w->close(); },
        };
        // Each way of closing gets its own script, and verify() makes sure the question was really
        // asked that time, so one path that skips it cannot hide behind another.
        for (const auto &inchide : inchideri) {
            testsupport::ScriptedDialogs dialogs;
            dialogs.answerNo(intrebare);
            inchide();
            dialogs.verify();
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(w->numarLinii(), 2);
        }
        testsupport::ScriptedDialogs dialogs;
        dialogs.answerYes(intrebare);
        // Yes is tried through Escape, the same key that left the window open after No, so the
        // answer alone makes the difference.
        QTest::keyClick(w, Qt::Key_Escape);
        dialogs.verify();
        EXPECT_FALSE(w->isVisible());
    });
}

} // namespace
