// The corrections of an issued invoice from the register: who may correct,
// the tax-authority lock and the cancelled state, and the change of partner
// with its work point, payments and printed bank account in one transaction.
// With MERIVALTO_ECRAN set to a file name, the partner-change window is saved
// as a picture (used for the documentation).
#include "invoicing/factServVechi.h"

#include "app/principal.h"
#include "app/calendar.h"
#include "invoicing/modifContBancarPeFactura.h"
#include "invoicing/modifGestiuneaRepereFactura.h"
#include "invoicing/modifTexteFactura.h"
#include "invoicing/schFirma.h"
#include "invoicing/schimbaDelegat.h"
#include "invoicing/schimbaFormatA4A5.h"
#include "invoicing/schimbaFormatAviz.h"
#include "invoicing/schimbaModPlata.h"
#include "platform/db/query.h"
#include "platform/ui/widgets.h"
#include "support/poza.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"
#include "facturaCompusaFixtura.h"

#include <QCalendarWidget>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using testsupport::ModalHookGuard;
using testsupport::ScriptedDialogs;

namespace {

// Corrections are started by the register's commands, which open a window; a ModalHookGuard lambda
// then plays the user inside it, and the result is read from the tables. SetUp saves one default
// invoice issued by 'ana', and idFactura names the invoice that selecteaza looks for, so a test
// that saves its own invoice has to store the new id there. After a direct UPDATE the list is read
// again with selecteaza before the next command. utilizator decides who is logged in, which most
// corrections check.
class CorectiiTest : public FacturaCompusaTest
{
protected:
    void SetUp() override
    {
        FacturaCompusaTest::SetUp();
        principalFM()->optiune188 = 0;
        firmaRo = idFirma;
        w = fsVechiFM();
        idFactura = salveaza(FacturaCompusa());
        // There is no WHERE because this is the only invoice at this point. The name stored here
        // is what the permission check compares with the logged-in user.
        company.exec("UPDATE factura SET username = 'ana'");
        const int ang = company.insertRow("angajat", {{"nume", "POP"}, {"prenume", "ANA"}}, "idang").toInt();
        // The level is 1, not the 0 of an administrator, so 'ana' gets through as the issuer and
        // not by her rights. The link to the employee row supplies the full name POP ANA in the
        // refusal message.
        company.exec("INSERT INTO dreptprog (username, drept, idang) VALUES ('ana', 1, :a)", {{"a", ang}});
    }
    void selecteaza()
    {
        // Only invoices without delivery notes are ticked here. A test that turns its invoice into
        // type FM has to tick the other box itself before calling this.
        w->delaEB->setText(azi);
        w->panalaEB->setText(azi);
        w->construiesteSqlLista();
        w->facturiFaraAvizeCB->setChecked(true);
        w->BitBtn2Click();
        ASSERT_TRUE(w->fsVechiQ->locate(QStringLiteral("idfactura"), idFactura));
    }
    void utilizator(const QString &nume, QVariant drept)
    {
        principalFM()->numeUtilizator = nume;
        // The row of 'ana' is kept whoever logs in, because the refusal message takes the issuer's
        // name from it. For 'ana', with or without blanks around the name, the level passed in is
        // ignored; "ANA" is another user and gets a row of its own.
        company.exec("DELETE FROM dreptprog WHERE username <> 'ana'");
        if (drept.isValid() && nume.trimmed() != QLatin1String("ana"))
            company.exec("INSERT INTO dreptprog (username, drept) VALUES (:u, :d)", {{"u", nume}, {"d", drept}});
    }
    QString randuriSchimbare()
    {
        // The first column starts with a letter for the source of the row: f for the invoice, d
        // and the type for documents, p for payments, c and the number for the printed account.
        // Sorting by it gives a stable text, so a single comparison covers all the rows a partner
        // change writes.
        return randuri(QStringLiteral("SELECT 'f', idfirma, idfirmapunctlucru FROM factura UNION ALL "
                                      "SELECT 'd' || tipdoc, idfirma, idfirmapunctlucru FROM doc UNION ALL "
                                      "SELECT 'p', idfirma, idplata FROM plati UNION ALL "
                                      "SELECT 'c' || nrcont, idcontbanca, idfactura FROM fact_contbanca ORDER BY 1, 2, 3"));
    }

    TfsVechiFM *w = nullptr;
    int idFactura = 0;
};

TEST_F(CorectiiTest, OnlyTheIssuerOrAnAdministratorMayCorrect)
{
    const QString refuz = QStringLiteral("Numai utilizatorul cu drepturi de administrare sau care a creat factura poate "
                                         "opera modificari.\nFactura a fost preluata de utilizatorul 'ana' = POP ANA .");
    // poate says whether the window must open. When it is false, the refusal has to appear and the
    // hook must not run at all.
    const struct
    {
        const char *utilizator;
        QVariant drept; // invalid: no rights row
        bool poate;
    } cazuri[] = {
        {"ana", QVariant(), true},     // the issuer, whatever her level
        {" ana ", QVariant(), true},   // surrounding blanks do not count
        {"ANA", 1, false},             // letter case does
        {"ion", 0, true},              // an administrator
        {"ion", 2, false},             // a restricted operator
        {"ion", QVariant(), false},    // no rights row: no administrator right
    };
    selecteaza();
    for (const auto &c : cazuri) {
        SCOPED_TRACE(c.utilizator);
        utilizator(QString::fromLatin1(c.utilizator), c.drept);
        bool deschis = false;
        // The hook stands in for the modal window: it notes that the window was about to open and
        // returns 0 without touching it, so no case changes the invoice.
        ModalHookGuard hook([&](QDialog *) {
            deschis = true;
            return 0;
        });
        ScriptedDialogs dialogs;
        if (!c.poate)
            dialogs.expect(refuz, platform::ui::Ok, QStringLiteral("Mesaj"));
        w->Schimbafirma1Click();
        dialogs.verify();
        EXPECT_EQ(deschis, c.poate);
    }
}

TEST_F(CorectiiTest, AcceptedOrCancelledInvoicesAreRefused)
{
    utilizator(QStringLiteral("ana"), QVariant());
    company.insertRow("anaf_efactura", {{"nr_factura", "FS11"}, {"cif_beneficiar", "RO111"}, {"data_factura", aziSql},
                                        {"executionstatus", "0"}, {"stare", "OK"}});
    selecteaza();
    int deschise = 0;
    // The counter shows whether a refused command still opened its window. It is never reset, so
    // the later checks are on the running total.
    ModalHookGuard hook([&](QDialog *) {
        ++deschise;
        return 0;
    });
    const QString blocata = QStringLiteral("Aceasta factura a fost incarcata pe ANAF. Nu poate fi modificata.");
    {
        ScriptedDialogs dialogs;
        dialogs.expect(blocata, platform::ui::Ok, QStringLiteral("Atentionare"));
        dialogs.expect(blocata, platform::ui::Ok, QStringLiteral("Atentionare"));
        dialogs.expect(blocata, platform::ui::Ok, QStringLiteral("Atentionare"));
        w->Corectiilafactura1Click(); // opening the submenu warns
        w->Schimbafirma1Click();
        w->Schimbadelegatullafactura1Click();
        dialogs.verify();
    }
    EXPECT_EQ(deschise, 0);

    // Option 188 switches the lock off: no warning, the dialogs open.
    principalFM()->optiune188 = 1;
    {
        ScriptedDialogs dialogs;
        w->Corectiilafactura1Click();
        w->Schimbafirma1Click();
        w->Schimbadelegatullafactura1Click();
        dialogs.verify();
    }
    // Three commands ran, but opening the submenu shows no window of its own, so the total is 2.
    EXPECT_EQ(deschise, 2);

    // Cancelled on the document, or on the invoice only.
    company.exec("UPDATE doc SET stare = 'A' WHERE tipdoc = 'F'");
    // Option 188 is still 1 and the anaf_efactura row is still there, so the refusals that follow
    // come from the cancelled state and not from the tax-authority lock.
    selecteaza();
    {
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Nu poate fi schimbata firma pentru o factura ANULATA."), platform::ui::Ok,
                       QStringLiteral("Mesaj"));
        dialogs.expect(QStringLiteral("Nu poate fi schimbat delegatul pentru o factura ANULATA."));
        w->Schimbafirma1Click();
        w->Schimbadelegatullafactura1Click();
        dialogs.verify();
    }
    company.exec("UPDATE doc SET stare = NULL WHERE tipdoc = 'F'");
    company.exec("UPDATE factura SET ajunsa = 'A'");
    selecteaza();
    {
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Nu poate fi schimbat delegatul pentru o factura ANULATA."));
        w->Schimbadelegatullafactura1Click();
        dialogs.verify();
    }
    EXPECT_EQ(deschise, 2);
}

TEST_F(CorectiiTest, ThePartnerChangeMovesTheInvoiceItsPaymentsAndItsPrintedAccount)
{
    utilizator(QStringLiteral("ana"), QVariant());
    // A payment of this invoice that also pays another invoice of the old partner.
    const QString idPlata = company.insertRow("plati", {{"idfirma", idFirma}, {"valoareplata", "50"}}, "idplata");
    company.insertRow("factura_plati", {{"idfactura", idFactura}, {"idplata", idPlata}, {"valoareplatafp", "20"}});
    // No invoice 999 is created; the row just makes 30 of the payment's 50 belong elsewhere. The
    // payment is still moved to the new partner as a whole, not split.
    company.insertRow("factura_plati", {{"idfactura", 999}, {"idplata", idPlata}, {"valoareplatafp", "30"}});

    // Of these three partners only the first may be found by BETA%NORD. The second has the words
    // in the other order, and the third was closed in 2020.
    const int beta = firma({{"denfirma", "BETA NORD SRL"}, {"codfiscal", "RO222"}, {"adrfirma", "STR. LUNGA 2"}});
    firma({{"denfirma", "NORD BETA SRL"}, {"codfiscal", "RO333"}});
    firma({{"denfirma", "BETA NORD VECHE SRL"}, {"enddate", "2020-01-01"}});
    const int depozit = company.insertRow("firmapunctlucru", {{"idfirma", beta}, {"denfirmapunctlucru", "DEPOZIT"},
                                                               {"adrfirmapunctlucru", "DN1 KM 5"}, {"ordinepunctlucru", 2}},
                                          "idfirmapunctlucru").toInt();
    // MAGAZIN is inserted after DEPOZIT but has the lower order number, so it must be listed
    // first. ASCUNS is marked as not shown and must be missing from the list.
    company.insertRow("firmapunctlucru", {{"idfirma", beta}, {"denfirmapunctlucru", "MAGAZIN"}, {"ordinepunctlucru", 1}});
    company.insertRow("firmapunctlucru", {{"idfirma", beta}, {"denfirmapunctlucru", "ASCUNS"}, {"nuafisapunctlucru", 1}});
    const QString banca1 = company.insertRow("banca", {{"denbanca", "A BANCA"}}, "idbanca");
    const QString banca2 = company.insertRow("banca", {{"denbanca", "B BANCA"}}, "idbanca");
    // The accounts are inserted in the opposite order to the one expected, RO01AAAA and then
    // RO02BBBB, so the list cannot simply follow the order of insertion. The account with inchis
    // set to 1 must not be offered.
    company.insertRow("contbanca", {{"idfirma", beta}, {"idbanca", banca2}, {"nrcont", "RO02BBBB"}});
    const int cont = company.insertRow("contbanca", {{"idfirma", beta}, {"idbanca", banca1}, {"nrcont", "RO01AAAA"}},
                                       "idcontbanca").toInt();
    company.insertRow("contbanca", {{"idfirma", beta}, {"idbanca", banca1}, {"nrcont", "RO03INCHIS"}, {"inchis", 1}});
    selecteaza();

    TschFirmaFM *d = schFirmaFM();
    d->Edit1->clear();
    QStringList randuriLista;
    QString conturi;
    bool aratata = false;
    ModalHookGuard hook([&](QDialog *dialog) {
        if (dialog != d)
            return 0;
        aratata = true;
        d->show();
        EXPECT_TEXT(d->Label1->text(), "Factura FS11 a fost creata pentru firma CLIENT SRL");
        // Two words typed with a blank between them, in this order.
        d->Edit1->setText(QStringLiteral("BETA%NORD"));
        d->afiseazaBBClick();
        // The list has one row per work point, so the partner appears twice. A row without a work
        // point would be written with a dash, and the star records that DBGrid1DrawColumnCell
        // returned true for that row.
        for (int r = 0; r < d->listaFirmeQ->recordCount(); ++r) {
            const platform::Field p = d->listaFirmeQ->fieldAt(r, d->listaFirmeQ->fieldIndex("denfirmapunctlucru"));
            randuriLista << d->listaFirmeQ->fieldAt(r, d->listaFirmeQ->fieldIndex("denfirma")).asString() + "/"
                                + (p.isNull() ? QStringLiteral("-") : p.asString())
                                + (d->DBGrid1DrawColumnCell(r) ? QStringLiteral("*") : QString());
        }
        // The order of these calls counts: the accounts are loaded after the work point has been
        // selected, and the account to print is selected once they are loaded. Neither choice is
        // the first row of its list as a matter of course, so both are located by id.
        d->listaFirmeQ->locate(QStringLiteral("idfirmapunctlucru"), depozit);
        d->afiseazaConturiBancare();
        for (int r = 0; r < d->conturiBancaQ->recordCount(); ++r)
            conturi += d->conturiBancaQ->fieldAt(r, 0).asString() + QLatin1Char(' ');
        d->conturiBancaQ->locate(QStringLiteral("idcontbanca"), cont);
        const QByteArray ecran = qgetenv("MERIVALTO_ECRAN");
        if (!ecran.isEmpty()) {
            // Qt delivers layout and update events through the queue, so they are sent now;
            // otherwise the picture could show the window before it was laid out.
            QCoreApplication::sendPostedEvents();
            d->grab().save(QString::fromLocal8Bit(ecran));
        }
        ScriptedDialogs dialogs;
        dialogs.answerYes(QStringLiteral("Schimbati firma pentru factura FS11. \nAti ales firma BETA NORD SRL.\r\nCorect ?"));
        d->BitBtn1Click();
        dialogs.verify();
        return 0;
    });
    w->Schimbafirma1Click();
    // The checks inside the hook count for nothing if the window never opened, so this makes sure
    // that it did.
    ASSERT_TRUE(aratata);
    EXPECT_EQ(randuriLista, (QStringList{"BETA NORD SRL/MAGAZIN*", "BETA NORD SRL/DEPOZIT*"}));
    EXPECT_TEXT(conturi, "RO01AAAA RO02BBBB ");
    EXPECT_FALSE(d->isVisible());
    const QString b = QString::number(beta);
    // The rows read c, d, f, p in sorted order. The printed account is the chosen one, the
    // document and the invoice have the new partner with the DEPOZIT work point, and the payment
    // has the new partner. Markers %3 and %4 occur more than once, and each arg call fills all the
    // places of its number.
    EXPECT_TEXT(randuriSchimbare(), QStringLiteral("cRO01AAAA|%1|%2;dF|%3|%4;f|%3|%4;p|%3|%5")
                                        .arg(cont)
                                        .arg(idFactura)
                                        .arg(b)
                                        .arg(depozit)
                                        .arg(idPlata));
    EXPECT_TEXT(w->fsVechiQ->field("denfirma").asString(), "BETA NORD SRL");
}

TEST_F(CorectiiTest, AFailedPartnerChangeLeavesEveryRowAndTheWindowOpen)
{
    utilizator(QStringLiteral("ana"), QVariant());
    const int gama = firma({{"denfirma", "GAMA SRL"}});
    const QString banca = company.insertRow("banca", {{"denbanca", "A BANCA"}}, "idbanca");
    company.insertRow("contbanca", {{"idfirma", gama}, {"idbanca", banca}, {"nrcont", "RO09GAMA"}});
    const int fara = firma({{"denfirma", "FARA CONT SRL"}});
    company.exec("CREATE FUNCTION refuza() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refuzat de test'; END $$ "
                 "LANGUAGE plpgsql");
    // The printed account is refused by the server, so the whole partner change has to be undone,
    // including anything already written to the invoice, its document or its payments.
    company.exec("CREATE TRIGGER refuza BEFORE INSERT ON fact_contbanca FOR EACH ROW EXECUTE FUNCTION refuza()");
    selecteaza();
    const QString inainte = randuriSchimbare();
    TschFirmaFM *d = schFirmaFM();
    ModalHookGuard hook([&](QDialog *) {
        d->show();
        d->Edit1->setText(QStringLiteral("GAMA"));
        d->afiseazaBBClick();
        {
            ScriptedDialogs dialogs;
            dialogs.answerYes(QStringLiteral("Ati ales firma GAMA SRL."));
            dialogs.expect(QStringLiteral("Eroare la salvarea noului cont bancar.\r\nERROR: refuzat de test"),
                           platform::ui::Ok, QStringLiteral("Eroare"));
            d->BitBtn1Click();
            dialogs.verify();
        }
        // After the failure the window has to stay open with the rows unchanged, so that another
        // partner can be chosen in it, as the next steps do.
        EXPECT_TRUE(d->isVisible());
        EXPECT_TEXT(randuriSchimbare(), inainte);

        // A partner without an open account leaves the invoice without one.
        d->Edit1->setText(QStringLiteral("FARA"));
        d->afiseazaBBClick();
        ScriptedDialogs dialogs;
        dialogs.answerYes(QStringLiteral("Ati ales firma FARA CONT SRL."));
        // The trigger is still in place and would refuse any row in fact_contbanca. That the
        // change goes through shows that no account row is attempted for this partner.
        d->BitBtn1Click();
        dialogs.verify();
        return 0;
    });
    w->Schimbafirma1Click();
    EXPECT_TEXT(company.scalar("SELECT idfirma FROM factura"), QString::number(fara));
    EXPECT_TEXT(company.scalar("SELECT count(*) FROM fact_contbanca"), "0");
}

TEST_F(CorectiiTest, TextCorrectionsWriteTheRowTheyWereReadFrom)
{
    utilizator(QStringLiteral("ana"), QVariant());
    // The text is 17 characters repeated 400 times, 6800 in all. Its length is checked in the
    // window, so a text cut short on reading would be noticed.
    const QString lung = QString(QStringLiteral("observatie lunga ")).repeated(400);
    company.exec("UPDATE doc SET obsnir = :t, obsbeneficiar = 'SUB BENEFICIAR' WHERE tipdoc = 'F'", {{"t", lung}});
    company.exec("UPDATE factura SET altedate = 'PUNCT DE LUCRU 1'");
    // Each dialog: what it showed, then the text typed into it and saved.
    QStringList aratate;
    QString tastat;
    ModalHookGuard hook([&](QDialog *dialog) {
        if (auto *t = qobject_cast<TmodifTextDocumentFM *>(dialog)) {
            // The entry is the label, the first 40 characters and then the full length, so SUB
            // BENEFICIAR shows as SUB BENEFICIAR14. In the same way PUNCT DE LUCRU 1 has 16
            // characters and ends in 116. The description window adds no length.
            aratate << t->Label1->text() + QLatin1Char(':') + t->Memo1->toPlainText().left(40)
                    + QString::number(t->Memo1->toPlainText().size());
            t->Memo1->setPlainText(tastat);
            t->salveazaBBClick();
        } else if (auto *d = qobject_cast<TmodifDescriereFacturaFM *>(dialog)) {
            aratate << d->Label1->text() + QLatin1Char(':') + d->descriereFacturaEB->text();
            d->descriereFacturaEB->setText(tastat);
            d->salveazaBBClick();
        }
        return 0;
    });
    selecteaza();
    // The hook reads tastat by reference, so the text for a correction has to be set before its
    // command is called.
    tastat = QStringLiteral("OBS NOU");
    w->completeazaObservatii1Click();
    tastat = QString(); // an emptied memo clears the text
    w->Modificaobservatiilabeneficiarfacturasubdatebeneficiarfactura1Click();
    tastat = QStringLiteral("DESCRIERE NOUA");
    w->Modificadescrierefactura1Click();
    tastat = QStringLiteral("PUNCT DE LUCRU 2");
    w->Corecteazaaltedateinantetfacturapunctdelucruetc1Click();
    EXPECT_EQ(aratate, (QStringList{"Factura FS11:" + lung.left(40) + QString::number(lung.size()),
                                    "Factura FS11:SUB BENEFICIAR14", "Factura FS11:FACTURA",
                                    "Factura FS11:PUNCT DE LUCRU 116"}));
    // The second column is an empty string and not NULL, which would be printed as ~. The
    // description is written to both the document and the invoice, the two remarks go to the
    // document alone, and the invoice's own remark columns stay NULL.
    EXPECT_TEXT(rand("SELECT d.obsnir, d.obsbeneficiar, d.descrieredoc, f.denfactura, f.altedate, "
                     "COALESCE(f.obs, '~'), COALESCE(f.obsbeneficiar, '~') FROM factura f, doc d WHERE d.tipdoc = 'F'"),
                "OBS NOU||DESCRIERE NOUA|DESCRIERE NOUA|PUNCT DE LUCRU 2|~|~");

    // An invoice on delivery notes keeps its observations on the invoice row.
    company.exec("UPDATE factura SET tipdoc = 'FM', obs = 'PE FACTURA'");
    // The invoice now has type FM and is listed under the delivery-notes box; without it
    // selecteaza would not find the invoice.
    w->facturiLaAvizeCB->setChecked(true);
    selecteaza();
    aratate.clear();
    tastat = QStringLiteral("FM NOU");
    w->completeazaObservatii1Click();
    EXPECT_EQ(aratate, (QStringList{"Factura FS11:PE FACTURA10"}));
    // The document still holds OBS NOU from the earlier correction, so the new text went to the
    // invoice row alone.
    EXPECT_TEXT(rand("SELECT f.obs, d.obsnir FROM factura f, doc d WHERE d.tipdoc = 'F'"), "FM NOU|OBS NOU");
}

TEST_F(CorectiiTest, TheDateMovesTheInvoiceItsDocumentAndItsStockMovementsTogether)
{
    utilizator(QStringLiteral("ion"), 2); // any user may correct the date
    // Stock is received first so that the invoice of 2 units has an exit in miscare, whose date
    // must follow the invoice's. The default service line would have no movement to check.
    receptie(idProdusA, QStringLiteral("5"));
    FacturaCompusa c;
    LinieCompusa l(QStringLiteral("Produs A"), QStringLiteral("2"), QStringLiteral("10"));
    l.idReper = idProdusA;
    l.cod = QStringLiteral("A1");
    c.linii = {l};
    idFactura = salveaza(c);
    // Distinct movement dates are joined with a comma, so movements that were left behind or only
    // partly moved would show as an old date or as two dates.
    auto date = [&] {
        return rand(QStringLiteral("SELECT f.datafactura, d.datadoc, (SELECT string_agg(DISTINCT datadoc::text, ',') "
                                   "FROM miscare WHERE iddoc = d.iddoc) FROM factura f JOIN doc_factura df ON "
                                   "df.idfactura = f.idfactura JOIN doc d ON d.iddoc = df.iddoc WHERE f.idfactura = %1")
                        .arg(idFactura));
    };
    const QDate noua(an, 1, 15);
    ModalHookGuard hook([&](QDialog *dialog) {
        // The new date is chosen in the calendar window, so the hook sets it there and leaves
        // other windows alone.
        if (dialog == calendarFM())
            calendarFM()->MonthCalendar1->setSelectedDate(noua);
        return 0;
    });
    const QString inainte = date();
    selecteaza();
    {
        ScriptedDialogs dialogs;
        dialogs.answerNo(QStringLiteral("Doriti modificarea DATEI de intocmire a FACTURII?"));
        w->Corecteazadataintocmiriifacturii1Click();
        dialogs.verify();
    }
    EXPECT_TEXT(date(), inainte);

    company.exec("CREATE FUNCTION refuza() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refuzat de test'; END $$ "
                 "LANGUAGE plpgsql");
    // The movements are refused while the invoice and its document could already have the new
    // date. The check reads all three together, so a change that was only half undone would show.
    company.exec("CREATE TRIGGER refuza BEFORE UPDATE ON miscare FOR EACH ROW EXECUTE FUNCTION refuza()");
    {
        ScriptedDialogs dialogs;
        dialogs.answerYes(QStringLiteral("Doriti modificarea DATEI de intocmire a FACTURII?"));
        dialogs.expect(QStringLiteral("Modificare data NEREALIZATA!\r\nERROR: refuzat de test"), platform::ui::Ok,
                       QStringLiteral("Atentie"));
        w->Corecteazadataintocmiriifacturii1Click();
        dialogs.verify();
    }
    EXPECT_TEXT(date(), inainte);

    company.exec("DROP TRIGGER refuza ON miscare");
    {
        ScriptedDialogs dialogs;
        dialogs.answerYes(QStringLiteral("Doriti modificarea DATEI de intocmire a FACTURII?"));
        dialogs.expect(QStringLiteral("Data a fost modificata cu SUCCES!"), platform::ui::Ok, QStringLiteral("Mesaj"));
        w->Corecteazadataintocmiriifacturii1Click();
        dialogs.verify();
    }
    const QString n = noua.toString(QStringLiteral("yyyy-MM-dd"));
    EXPECT_TEXT(date(), n + "|" + n + "|" + n);
}

TEST_F(CorectiiTest, TheVatOnCollectionMentionIsSetAndCleared)
{
    selecteaza();
    // The mention is stored as 1, and the list must show X straight away without being read again
    // by the test.
    w->ScriepefacturaTVALAINCASARE1Click();
    EXPECT_TEXT(company.scalar("SELECT COALESCE(tvalaincasare::text, '~') FROM factura"), "1");
    EXPECT_TEXT(w->fsVechiQ->field("stvalaincasare").asString(), "X");
    // Clearing the mention writes NULL and not 0; the ~ in the query stands for NULL.
    w->NUscriepefacturaTVALAINCASARE1Click();
    EXPECT_TEXT(company.scalar("SELECT COALESCE(tvalaincasare::text, '~') FROM factura"), "~");
}

TEST_F(CorectiiTest, TheIssuerBankAccountIsReplacedByOneValidToday)
{
    const QString banca = company.insertRow("banca", {{"denbanca", "BANCA EMITENT"}}, "idbanca");
    // The limits are counted from today, so that on any day the test runs one account ended
    // yesterday and another starts tomorrow. The valid one has no end date at all.
    const QString ieri = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
    const QString maine = QDate::currentDate().addDays(1).toString(Qt::ISODate);
    const int valabil = company.insertRow("emicontbanca", {{"idbanca", banca}, {"nrcont", "RO10VALABIL"},
                                                            {"startdate", "2020-01-01"}, {"implicit", "1"}},
                                          "idemicontbanca").toInt();
    company.insertRow("emicontbanca", {{"idbanca", banca}, {"nrcont", "RO20INCHIS"}, {"startdate", "2020-01-01"},
                                       {"enddate", ieri}});
    company.insertRow("emicontbanca", {{"idbanca", banca}, {"nrcont", "RO30VIITOR"}, {"startdate", maine}});
    selecteaza();
    TmodifContBancarPeFacturaFM *d = modifContBancarPeFacturaFM();
    QString conturi, peFactura;
    ModalHookGuard hook([&](QDialog *) {
        d->show();
        // Each account is followed by its afiseaza column, so RO10VALABILX is the valid account
        // with an X. A closed or future account would lengthen this text.
        for (int r = 0; r < d->conturiQ->recordCount(); ++r)
            conturi += d->conturiQ->fieldAt(r, d->conturiQ->fieldIndex("nrcont")).asString()
                       + d->conturiQ->fieldAt(r, d->conturiQ->fieldIndex("afiseaza")).asString();
        d->Asociazacontullafactura1Click();
        // The window's own query is read after the account has been attached, which shows that the
        // window refreshes the invoice and not only the table.
        peFactura = d->facturaQ->field("nrcont").asString();
        d->iesireBBClick();
        return 0;
    });
    w->Modificaconturilebancarepefactura1Click();
    EXPECT_TEXT(conturi, "RO10VALABILX");
    EXPECT_TEXT(peFactura, "RO10VALABIL");
    EXPECT_TEXT(company.scalar("SELECT idemicontbanca FROM factura"), QString::number(valabil));
}

TEST_F(CorectiiTest, ThePaymentTextOfAnInvoice)
{
    // The method is added only if code 6 does not exist yet, so the test works whether or not the
    // test database already has it.
    company.exec("INSERT INTO modplata (codmodplata, descmodplata) SELECT 6, 'La termen' "
                 "WHERE NOT EXISTS (SELECT 1 FROM modplata WHERE codmodplata = 6)");
    const QString descriere1 = company.scalar("SELECT descmodplata FROM modplata WHERE codmodplata = 1");
    // text is the stored payment text and asteptat the one returned. codCitit is the code left in
    // codModPlataFactura, which is 0 when modplata has no row for the invoice's code, even if a
    // stored text is returned.
    const struct
    {
        int cod;
        const char *text;
        QString asteptat;
        int codCitit;
    } cazuri[] = {
        {6, "", QStringLiteral("Scadent la 30 zile - 15.02.2026"), 6},   // due on a date, no stored text
        {6, "OP 12/01.02.2026", QStringLiteral("OP 12/01.02.2026"), 6}, // the stored text wins
        {1, "  ", descriere1, 1},                                         // the method's name
        {77, "", QString(), 0},                                           // a code without a method
        {77, "Numerar", QStringLiteral("Numerar"), 0},
    };
    for (const auto &c : cazuri) {
        SCOPED_TRACE(c.text);
        // The days and the date are the same in all cases, but they appear only for code 6 without
        // a stored text: 30 and 2026-02-15 give "Scadent la 30 zile - 15.02.2026". A text of
        // blanks counts as no text, as the case with code 1 shows.
        company.exec("UPDATE factura SET codmodplata = :c, cecchitanta = :t, scadentzile = 30, datascadenta = '2026-02-15'",
                     {{"c", c.cod}, {"t", QString::fromLatin1(c.text)}});
        EXPECT_TEXT(w->citesteModalitatePlataFactura(idFactura), c.asteptat);
        // The code is a side result of the call above, so it has to be read after it.
        EXPECT_EQ(w->codModPlataFactura, c.codCitit);
    }
}

TEST_F(CorectiiTest, TheLinesAndTheirStockMovementsMoveToAnotherWarehouse)
{
    // Both products need stock so that their lines have movements; the third line has none, which
    // is what the last check relies on.
    receptie(idProdusA, QStringLiteral("5"));
    receptie(idProdusB, QStringLiteral("5"));
    FacturaCompusa c;
    LinieCompusa a(QStringLiteral("Produs A"), QStringLiteral("1"), QStringLiteral("10"));
    a.idReper = idProdusA;
    a.cod = QStringLiteral("A1");
    LinieCompusa b(QStringLiteral("Produs B"), QStringLiteral("2"), QStringLiteral("10"));
    b.idReper = idProdusB;
    b.cod = QStringLiteral("B1");
    c.linii = {a, b, LinieCompusa()}; // the service line has no warehouse
    idFactura = salveaza(c);
    const int g2 = gestiune(QStringLiteral("G2"));
    // The LEFT JOIN keeps the service line, which has no movement, and NULL becomes 0. For each
    // line the warehouse on the invoice and the one on its movement stand side by side, so a
    // change that reached only one of them would show.
    auto gestiuni = [&] {
        return randuri(QStringLiteral("SELECT ra.pozfact, COALESCE(ra.idgestiune, 0), COALESCE(m.idgestiune, 0) FROM "
                                      "repereaviz ra JOIN doc_factura df ON df.iddoc = ra.iddoc LEFT JOIN miscare m ON "
                                      "m.idreperaviz = ra.idreperaviz WHERE df.idfactura = %1 ORDER BY ra.pozfact")
                           .arg(idFactura));
    };
    const QString g1 = QString::number(idGestiune);
    const QString doi = QString::number(g2);
    w->facturiFaraAvizeCB->setChecked(true);
    selecteaza();
    TmodifGestiuneaRepereFacturaFM *d = modifGestiuneaRepereFacturaFM();
    QStringList afisate;
    ModalHookGuard hook([&](QDialog *) {
        d->show();
        afisate << d->nrFacturaEB->text() + "|" + d->beneficiarEB->text();
        for (int r = 0; r < d->repereQ->recordCount(); ++r)
            afisate << d->repereQ->fieldAt(r, d->repereQ->fieldIndex("den")).asString();
        // The second line alone.
        d->repereQ->setRecNo(1);
        // Record numbers start at 0, so the line selected above is the second one. As the box for
        // all positions is not ticked, only this line may move. The command also brings up the
        // group in which the warehouse is chosen, and it is called again before each new change.
        d->Schimbagestiuneadincareafostfacturatprodusul1Click();
        EXPECT_TRUE(d->schimbaGestiuneGB->isVisibleTo(d));
        d->gestiuneDBLCB->setKeyValue(doi);
        {
            ScriptedDialogs dialogs;
            dialogs.expect(QStringLiteral("Salvarea noilor informatii s-a efectuat cu SUCCES!"), platform::ui::Ok,
                           QStringLiteral("SUCCES"));
            d->modificaBBClick();
            dialogs.verify();
        }
        EXPECT_TEXT(gestiuni(), "1|" + g1 + "|" + g1 + ";2|" + doi + "|" + doi + ";3|0|0");
        // A failure moves nothing.
        company.exec("CREATE FUNCTION refuza() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refuzat de test'; END $$ "
                     "LANGUAGE plpgsql");
        // This time all the lines would go back to the first warehouse, and the second would
        // really change. Its movement is refused, so its invoice line must keep the new warehouse
        // as well.
        company.exec("CREATE TRIGGER refuza BEFORE UPDATE ON miscare FOR EACH ROW EXECUTE FUNCTION refuza()");
        d->Schimbagestiuneadincareafostfacturatprodusul1Click();
        d->toatePozitiileCB->setChecked(true);
        d->gestiuneDBLCB->setKeyValue(g1);
        {
            ScriptedDialogs dialogs;
            dialogs.expect(QStringLiteral("EROARE la salvare!\r\nNoile modificari NU au fost salvate!"), platform::ui::Ok,
                           QStringLiteral("EROARE"));
            d->modificaBBClick();
            dialogs.verify();
        }
        EXPECT_TEXT(gestiuni(), "1|" + g1 + "|" + g1 + ";2|" + doi + "|" + doi + ";3|0|0");
        company.exec("DROP TRIGGER refuza ON miscare");
        // Every line: the service line keeps having none.
        d->Schimbagestiuneadincareafostfacturatprodusul1Click();
        d->toatePozitiileCB->setChecked(true);
        d->gestiuneDBLCB->setKeyValue(doi);
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Salvarea noilor informatii s-a efectuat cu SUCCES!"));
        d->modificaBBClick();
        dialogs.verify();
        return 0;
    });
    w->Modificagestiuneadincaresauscosprodusele1Click();
    const QString den = company.scalar("SELECT COALESCE(den, '') FROM gestiune WHERE idgestiune = :g", {{"g", idGestiune}});
    // These values were collected before any change, so both product lines show the first
    // warehouse and the service line shows none. The number is FS12 because SetUp had already
    // saved FS11.
    EXPECT_EQ(afisate, (QStringList{"FS12|CLIENT SRL", den, den, ""}));
    EXPECT_TEXT(gestiuni(), "1|" + doi + "|" + doi + ";2|" + doi + "|" + doi + ";3|0|0");
}

} // namespace

// The payment method of an issued invoice: a change of method with its due
// date, a collection document recorded on it (which then locks the window),
// and a failed collection that leaves every row as it was.
TEST_F(CorectiiTest, ThePaymentMethodChangesOrACollectionIsRecorded)
{
    utilizator(QStringLiteral("ana"), QVariant());
    company.exec("UPDATE factura SET datafactura = '2024-03-01', scadentzile = 0, datascadenta = '2024-03-01'");
    // The invoice is dated back to 2024, so selecteaza, which lists only today, would not find it;
    // the list is built here for a longer period.
    w->delaEB->setText(QStringLiteral("01.03.2024"));
    w->panalaEB->setText(azi);
    w->construiesteSqlLista();
    w->facturiFaraAvizeCB->setChecked(true);
    w->BitBtn2Click();
    ASSERT_TRUE(w->fsVechiQ->locate(QStringLiteral("idfactura"), idFactura));
    TschimbaModPlataFM *d = schimbaModPlataFM();
    // The values are set in code and the handlers that a user's choice would trigger are then
    // called directly. They decide which fields are shown, as the visibility checks after each use
    // confirm.
    auto alege = [&](int cod, bool document) {
        d->DBLookupComboBox1->setKeyValue(QString::number(cod));
        d->DBLookupComboBox1CloseUp();
        d->preiaDocIncasareCB->setChecked(document);
        d->preiaDocIncasareCBClick();
    };
    // The columns are cast to text because the three parts of the union hold different types. The
    // text covers the invoice, the payments and the links, so a failed collection cannot leave a
    // trace in any of them unnoticed.
    const auto stare = [&] {
        return randuri(QStringLiteral("SELECT codmodplata::text, cecchitanta::text, scadentzile::text, datascadenta::text "
                                      "FROM factura UNION ALL SELECT codmodplata::text, nrdocplata || ' ' || observatii, "
                                      "valoareplata::text, datadocplata::text FROM plati UNION ALL "
                                      "SELECT idfactura::text, NULL, valoareplatafp::text, NULL FROM factura_plati "
                                      "ORDER BY 1, 2"));
    };
    const QString dataFactura = QStringLiteral("01.03.2024");

    // A changed method still asks for the due days and date, and writes them.
    ModalHookGuard hook([&](QDialog *dialog) {
        if (dialog != d)
            return 0;
        d->show();
        EXPECT_TEXT(d->Label1->text(), "Factura: " + w->fsVechiQ->field("nrfactura").asString());
        EXPECT_TEXT(d->dataFactLL->text(), "01.03.2024");
        EXPECT_TRUE(d->Panel1->isVisibleTo(d));
        alege(3, false);
        EXPECT_FALSE(d->panelPlata->isVisibleTo(d));
        {
            ScriptedDialogs dialogs;
            // Without the number of due days the save is turned down with a message and the window
            // goes on being used below.
            dialogs.expect(QStringLiteral("Completati Nr. zile scadenta"), platform::ui::Ok, QString());
            d->salveazaModificariBBClick();
        }
        d->zileEB->setText(QStringLiteral("-2"));
        // Negative days are accepted, and the due date is counted back from the invoice date. As
        // 2024 is a leap year, two days before 1 March is 28 February.
        d->zileEBChange();
        EXPECT_TEXT(d->dataScadentaEB->text(), "28.02.2024");
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Modificare realizata."), platform::ui::Ok, QString());
        d->salveazaModificariBBClick();
        dialogs.verify();
        EXPECT_FALSE(d->isVisible());
        return 0;
    });
    w->CorecteazaModalitateadePlatainscrisapeFactura1Click();
    // The payment text is composed of the method's name and the due date, while the days and the
    // date are also stored in their own columns.
    EXPECT_TEXT(company.scalar("SELECT codmodplata || '|' || cecchitanta || '|' || scadentzile || '|' || datascadenta "
                               "FROM factura"),
                "3|Ordin de plata; Scadent la: 28.02.2024|-2|2024-02-28");

    // A collection whose payment row the server refuses changes nothing.
    company.exec("INSERT INTO modplata (codmodplata, descmodplata) VALUES (40, 'Numerar')");
    company.exec("CREATE FUNCTION refuza() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refuzat de test'; END $$ "
                 "LANGUAGE plpgsql");
    // The link row needs the id of the payment, so the payment has already been inserted when the
    // link is refused. The payment and the change of method must both be undone.
    company.exec("CREATE TRIGGER refuza BEFORE INSERT ON factura_plati FOR EACH ROW EXECUTE FUNCTION refuza()");
    const QString inainte = stare();
    // The same steps serve the refused and the successful collection; only the final message
    // differs. With a collection document the payment fields replace the due days, and the value
    // must be filled in before saving.
    auto incaseaza = [&](const QString &final) {
        d->show();
        alege(40, true);
        EXPECT_TRUE(d->panelPlata->isVisibleTo(d));
        EXPECT_FALSE(d->zileEB->isVisibleTo(d));
        d->seriaDocPlataEB->setText(QStringLiteral("CH 12"));
        d->dataDocPlataEB->setText(QStringLiteral("05.03.2024"));
        {
            ScriptedDialogs dialogs;
            dialogs.expect(QStringLiteral("Completati valoarea documentului de plata"), platform::ui::Ok, QString());
            d->salveazaModificariBBClick();
        }
        // The amount is typed with a decimal comma. It is stored as 150.50 but keeps the comma in
        // the payment text.
        d->valoarePlataEB->setText(QStringLiteral("150,50"));
        if (final.startsWith(QStringLiteral("Modificare")))
            testsupport::salveazaPoza(d);
        ScriptedDialogs dialogs;
        dialogs.expect(final, platform::ui::Ok);
        d->salveazaModificariBBClick();
        dialogs.verify();
    };
    // The earlier guard is still in scope, so the newest one has to take over. The same holds for
    // the two guards created further down.
    ModalHookGuard esuat([&](QDialog *dialog) {
        if (dialog == d)
            incaseaza(QStringLiteral("Salvare document plata nereusita"));
        EXPECT_TRUE(d->isVisible());
        d->close();
        return 0;
    });
    w->CorecteazaModalitateadePlatainscrisapeFactura1Click();
    EXPECT_TEXT(stare(), inainte);

    company.exec("DROP TRIGGER refuza ON factura_plati");
    ModalHookGuard reusit([&](QDialog *dialog) {
        if (dialog == d)
            incaseaza(QStringLiteral("Modificare realizata."));
        return 0;
    });
    w->CorecteazaModalitateadePlatainscrisapeFactura1Click();
    const QString idPlata = company.scalar("SELECT idplata FROM plati");
    // The payment text is now made of the method, the document number, its date and the amount.
    // The due days and date keep the values of the earlier change, since a collection does not
    // rewrite them.
    EXPECT_TEXT(company.scalar("SELECT codmodplata || '|' || cecchitanta || '|' || scadentzile || '|' || datascadenta "
                               "FROM factura"),
                "40|Numerar CH 12/05.03.2024/150,50RON|-2|2024-02-28");
    // The full amount is written twice, as the value of the payment and as the part of it that
    // belongs to this invoice. The remark is built from the invoice's number and date, and the
    // payment takes the invoice's partner.
    EXPECT_TEXT(company.scalar("SELECT p.nrdocplata || '|' || p.datadocplata || '|' || p.valoareplata || '|' || "
                               "p.idoperatiune || '|' || p.observatii || '|' || (p.idfirma = f.idfirma) || '|' || "
                               "fp.valoareplatafp FROM plati p JOIN factura_plati fp ON fp.idplata = p.idplata "
                               "JOIN factura f ON f.idfactura = fp.idfactura"),
                "CH 12|2024-03-05|150.50|1|Incasare factura " + w->fsVechiQ->field("nrfactura").asString()
                    + " din data " + dataFactura + "|true|150.50");
    ASSERT_FALSE(idPlata.isEmpty());

    // With a payment attached, the window shows why and refuses to save.
    ModalHookGuard blocat([&](QDialog *dialog) {
        if (dialog != d)
            return 0;
        // The collection saved above is what locks the window: the panel for changing the method
        // is hidden, a text explains why, and a save is answered with a pointer to the menu where
        // collections are handled.
        d->show();
        EXPECT_FALSE(d->Panel1->isVisibleTo(d));
        EXPECT_TRUE(d->arePlatiLL->text().startsWith(QStringLiteral("Aceasta factura are plati specificate!")));
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("trebuie rezolvata situatia platilor din meniul 'Situatie incasari facturi "
                                      "emise'"),
                       platform::ui::Ok, QString());
        d->salveazaModificariBBClick();
        d->close();
        return 0;
    });
    w->CorecteazaModalitateadePlatainscrisapeFactura1Click();
}

// The stored print format: the code each button stores by payment method, the
// format read back, the condense level, and a failed level that keeps both.
TEST_F(CorectiiTest, ThePrintFormatIsStoredByLayoutAndPaymentMethod)
{
    utilizator(QStringLiteral("ana"), QVariant());
    selecteaza();
    TschimbaFormatFM *d = schimbaFormatFM();
    // The three parts are the layout code, the A5 mark and the condense level, with ~ for NULL.
    // Levels are joined with a comma, so a second level row left next to the new one would show as
    // "1,2" and not pass for a replacement.
    const auto format = [&] {
        return rand(QStringLiteral("SELECT f.factchi, f.a5, (SELECT string_agg(valfaratva::int::text, ',') FROM "
                                   "reperefact r WHERE r.idfactura = f.idfactura AND r.tiprepfact = 'p') FROM factura f"));
    };
    // One choice in the window. buton is a pointer to a member, so the same row can tick the
    // button when saving and check it when the window opens again. stocat is compared with what
    // format() returns.
    struct Caz
    {
        int codPlata;
        QRadioButton *TschimbaFormatFM::*buton;
        const char *stocat;
        const char *citit; // caption shown when the dialog opens again
        bool restrangere;  // condense box shown on opening
    };
    // The same button stores a different code depending on the payment method: factChi2X2RB gives
    // 2 for method 2 but 5 for method 1. Each case starts from what the previous one stored, so
    // the ~ values prove clearing: fact1chi3RB has to remove the 3, and a5RB has to remove the 4
    // when it sets the A5 mark.
    const Caz cazuri[] = {
        {2, &TschimbaFormatFM::factChiRB, "1|~|~", "Factura si Chitanta 1X1/A4", false},
        {2, &TschimbaFormatFM::factChi2X2RB, "2|~|~", "Factura si Chitanta 2X2/A4", false},
        {2, &TschimbaFormatFM::factChi3X3RB, "3|~|~", "Factura si Chitanta 3X3/A4", false},
        {2, &TschimbaFormatFM::fact1chi3RB, "~|~|~", "", true},
        {1, &TschimbaFormatFM::factChiRB, "0|~|~", "Factura Format 1/A4", true},
        {1, &TschimbaFormatFM::factChi2X2RB, "5|~|~", "Factura Format 2/A4", false},
        {1, &TschimbaFormatFM::factChi3X3RB, "4|~|~", "Factura Format 3/A4", false},
        {1, &TschimbaFormatFM::a5RB, "~|1|~", "Format A5", false},
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.stocat);
        // The method is changed directly in the table, and the window has to read it again each
        // time it opens, since the meaning of the buttons depends on it.
        company.exec("UPDATE factura SET codmodplata = :c", {{"c", c.codPlata}});
        ModalHookGuard hook([&](QDialog *) {
            d->show();
            EXPECT_EQ(d->codModPlata, c.codPlata);
            (d->*c.buton)->setChecked(true);
            if (c.buton == &TschimbaFormatFM::factChi2X2RB && c.codPlata == 2)
                testsupport::salveazaPoza(d);
            ScriptedDialogs dialogs;
            dialogs.expect(QStringLiteral("Modificare realizata."), platform::ui::Ok, QString());
            d->salveazaModificariBBClick();
            dialogs.verify();
            return 0;
        });
        w->ModificaFormatulFacturiiA4A52X23X31Click();
        EXPECT_TEXT(format(), c.stocat);
        // A second guard replaces the one that saved, and the window is opened again only to be
        // read. This shows that the stored code leads back to the same button and caption.
        ModalHookGuard citire([&](QDialog *) {
            d->show();
            EXPECT_TEXT(d->Label8->text(), QStringLiteral("Formatul Facturii: ") + c.citit);
            EXPECT_TRUE((d->*c.buton)->isChecked());
            EXPECT_EQ(d->maiMulteCB->isVisibleTo(d), c.restrangere);
            d->close();
            return 0;
        });
        w->ModificaFormatulFacturiiA4A52X23X31Click();
    }

    // The condense level is written with the format; a refused level keeps both.
    company.exec("UPDATE factura SET codmodplata = 1, factchi = 5, a5 = NULL");
    auto salveazaNivel = [&](const QString &mesaj, QRadioButton *TschimbaFormatFM::*nivel) {
        ModalHookGuard hook([&](QDialog *) {
            d->show();
            // A real click is used so that the handler runs and shows the box for condensing,
            // which belongs to Format 1. The stored code 5 would otherwise open the window on
            // Format 2, where the box is hidden.
            d->factChiRB->click();
            EXPECT_TRUE(d->maiMulteCB->isVisibleTo(d));
            // A click reverses the box. On the last run a level is already stored and the box may
            // open ticked, in which case clicking it would turn condensing off.
            if (!d->maiMulteCB->isChecked())
                d->maiMulteCB->click();
            (d->*nivel)->setChecked(true);
            ScriptedDialogs dialogs;
            // A refused level brings two messages, its own and then the one for the whole change,
            // while a successful save brings one.
            if (mesaj.startsWith(QStringLiteral("Eroare")))
                dialogs.expect(mesaj, platform::ui::Ok, QString())
                    .expect(QStringLiteral("Modificarea de formatare nu a fost realizata"), platform::ui::Ok, QString());
            else
                dialogs.expect(mesaj, platform::ui::Ok, QString());
            d->salveazaModificariBBClick();
            dialogs.verify();
            d->close();
            return 0;
        });
        w->ModificaFormatulFacturiiA4A52X23X31Click();
    };
    company.exec("CREATE FUNCTION refuza() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refuzat de test'; END $$ "
                 "LANGUAGE plpgsql");
    // Format 1 would store code 0, but its level is refused, so the invoice must keep code 5. Code
    // and level are saved together or not at all.
    company.exec("CREATE TRIGGER refuza BEFORE INSERT ON reperefact FOR EACH ROW EXECUTE FUNCTION refuza()");
    salveazaNivel(QStringLiteral("Eroare la salvare 'mai multe pe pagina'"), &TschimbaFormatFM::niv2RB);
    EXPECT_TEXT(format(), "5|~|~");
    company.exec("DROP TRIGGER refuza ON reperefact");
    salveazaNivel(QStringLiteral("Modificare realizata."), &TschimbaFormatFM::niv2RB);
    EXPECT_TEXT(format(), "0|~|2");
    // Saving level 1 over level 2 must leave a single row for the invoice, so the earlier one is
    // replaced and not added to.
    salveazaNivel(QStringLiteral("Modificare realizata."), &TschimbaFormatFM::niv1RB);
    EXPECT_TEXT(format(), "0|~|1");
}

// The page of a delivery note: A5 stores 1, A4 stores NULL, a failure keeps it.
TEST_F(CorectiiTest, TheDeliveryNotePageIsStoredAsA5OrNull)
{
    // The starting value 0 is neither of the two values the window stores, so both the 1 for A5
    // and the NULL for A4 are seen to be written by it.
    const int aviz = company.insertRow("doc", {{"tipdoc", "AE"}, {"nrdoc", "AV1"}, {"a5", 0}}, "iddoc").toInt();
    TschimbaFormatAvizFM *d = schimbaFormatAvizFM();
    // The window is used without the register, so the test has to name the document itself before
    // saving.
    d->idDoc = aviz;
    // show is called every time because a successful save closes the window.
    const auto salveaza = [&](QRadioButton *b, const QString &mesaj) {
        d->show();
        b->setChecked(true);
        ScriptedDialogs dialogs;
        dialogs.expect(mesaj, platform::ui::Ok, QString());
        d->salveazaModificariBBClick();
        dialogs.verify();
    };
    const auto a5 = [&] { return rand(QStringLiteral("SELECT a5 FROM doc WHERE iddoc = %1").arg(aviz)); };
    salveaza(d->a5RB, QStringLiteral("Modificare realizata."));
    EXPECT_TEXT(a5(), "1");
    EXPECT_FALSE(d->isVisible());
    company.exec("CREATE FUNCTION refuza() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refuzat de test'; END $$ "
                 "LANGUAGE plpgsql");
    company.exec("CREATE TRIGGER refuza BEFORE UPDATE ON doc FOR EACH ROW EXECUTE FUNCTION refuza()");
    salveaza(d->a4RB, QStringLiteral("Modificarea de formatare nu a fost realizata"));
    EXPECT_TEXT(a5(), "1");
    EXPECT_TRUE(d->isVisible());
    company.exec("DROP TRIGGER refuza ON doc");
    salveaza(d->a4RB, QStringLiteral("Modificare realizata."));
    EXPECT_TEXT(a5(), "~");
}

// Every correction of an issued invoice changes only its own columns: the
// invoice's rows of every table it writes are compared column by column
// before and after.
TEST_F(CorectiiTest, EachCorrectionChangesOnlyItsOwnColumns)
{
    receptie(idProdusA, QStringLiteral("5"));
    FacturaCompusa c;
    LinieCompusa a(QStringLiteral("Produs A"), QStringLiteral("2"), QStringLiteral("10"));
    a.idReper = idProdusA;
    a.cod = QStringLiteral("A1");
    // One product line and one service line are used, so that the warehouse change meets a line
    // with a movement and one without.
    c.linii = {a, LinieCompusa()};
    idFactura = salveaza(c);
    company.exec("UPDATE factura SET username = 'ana'");
    utilizator(QStringLiteral("ana"), QVariant());
    const QString banca = company.insertRow("banca", {{"denbanca", "BANCA EMITENT"}}, "idbanca");
    company.insertRow("emicontbanca",
                      {{"idbanca", banca}, {"nrcont", "RO10NOU"}, {"startdate", "2020-01-01"}, {"implicit", "1"}},
                      "idemicontbanca");
    const int g2 = gestiune(QStringLiteral("G2"));

    // "table#id.column" -> value, for every row the invoice owns.
    const QString id = QString::number(idFactura);
    const QString documente = QStringLiteral("(SELECT iddoc FROM doc_factura WHERE idfactura = %1)").arg(id);
    // Every part of the union returns a key made of the table and a row id, followed by the whole
    // row as JSON. Because the columns are not listed, one added to a table later is compared as
    // well. Tables missing from this query are not watched.
    const QString sql =
        QStringLiteral("SELECT 'factura#' || idfactura, row_to_json(t)::text FROM factura t WHERE idfactura = %1 "
                       "UNION ALL SELECT 'totaluri#' || idfactura, row_to_json(t)::text FROM totaluri t WHERE "
                       "idfactura = %1 UNION ALL SELECT 'facturatotaluritva#' || cotatva, row_to_json(t)::text FROM "
                       "facturatotaluritva t WHERE idfactura = %1 UNION ALL SELECT 'doc#' || iddoc, "
                       "row_to_json(t)::text FROM doc t WHERE iddoc IN %2 UNION ALL SELECT 'repereaviz#' || "
                       "idreperaviz, row_to_json(t)::text FROM repereaviz t WHERE iddoc IN %2 UNION ALL SELECT "
                       "'miscare#' || idmiscare, row_to_json(t)::text FROM miscare t WHERE iddoc IN %2 UNION ALL "
                       "SELECT 'factura_plati#' || idplata, row_to_json(t)::text FROM factura_plati t WHERE idfactura = %1 "
                       "UNION ALL SELECT 'fact_contbanca#' || COALESCE(idcontbanca, 0), row_to_json(t)::text FROM fact_contbanca t "
                       "WHERE idfactura = %1")
            .arg(id, documente);
    // A QJsonDocument can hold only an array or an object, so each value is wrapped in an array
    // before it is turned into text. This also keeps NULL, written as [null], apart from an empty
    // string, written as [""].
    auto instantaneu = [&] {
        QMap<QString, QString> v;
        platform::Query q(company.fixture());
        q.setSql(sql);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            const QJsonObject o = QJsonDocument::fromJson(q.field(1).asString().toUtf8()).object();
            for (auto i = o.begin(); i != o.end(); ++i)
                v.insert(q.field(0).asString() + QLatin1Char('.') + i.key(),
                         QString::fromUtf8(QJsonDocument(QJsonArray{i.value()}).toJson(QJsonDocument::Compact)));
        }
        return v;
    };
    // The columns that changed, "table.column", sorted and without repeats.
    auto schimbate = [](const QMap<QString, QString> &inainte, const QMap<QString, QString> &dupa) {
        QStringList r;
        for (auto i = dupa.begin(); i != dupa.end(); ++i)
            if (inainte.value(i.key(), QStringLiteral("<none>")) != i.value())
                r << i.key().section(QLatin1Char('#'), 0, 0) + QLatin1Char('.') + i.key().section(QLatin1Char('.'), -1);
        for (auto i = inainte.begin(); i != inainte.end(); ++i)
            if (!dupa.contains(i.key()))
                r << QStringLiteral("missing ") + i.key();
        // Two lines changed in the same column give the same name twice, and the expected lists
        // name it once.
        r.removeDuplicates();
        r.sort();
        return r.join(QLatin1Char(' '));
    };

    QString tastat;
    // One hook serves all the corrections and recognises the window by its class. tastat is read
    // when the window opens, so the loop below sets it before starting the correction.
    ModalHookGuard hook([&](QDialog *dialog) {
        if (auto *t = qobject_cast<TmodifTextDocumentFM *>(dialog)) {
            t->Memo1->setPlainText(tastat);
            t->salveazaBBClick();
        } else if (auto *d = qobject_cast<TmodifDescriereFacturaFM *>(dialog)) {
            d->descriereFacturaEB->setText(tastat);
            d->salveazaBBClick();
        } else if (auto *b = qobject_cast<TmodifContBancarPeFacturaFM *>(dialog)) {
            b->show();
            b->Asociazacontullafactura1Click();
            b->iesireBBClick();
        } else if (auto *g = qobject_cast<TmodifGestiuneaRepereFacturaFM *>(dialog)) {
            g->show();
            g->Schimbagestiuneadincareafostfacturatprodusul1Click();
            // All the lines are chosen here, and the service line has to stay without a warehouse;
            // the names of the changed columns alone do not show which lines moved.
            g->toatePozitiileCB->setChecked(true);
            g->gestiuneDBLCB->setKeyValue(QString::number(g2));
            ScriptedDialogs dialogs;
            dialogs.expect(QStringLiteral("Salvarea noilor informatii s-a efectuat cu SUCCES!"));
            g->modificaBBClick();
        }
        return 0;
    });
    // text is what the hook types and stays empty for the windows that take no text. coloane is
    // the exact list of changed columns in sorted order, so an extra column fails the test just as
    // a missing one does.
    const struct
    {
        const char *nume;
        std::function<void()> corectie;
        const char *text;
        const char *coloane;
    } corectii[] = {
        {"remarks", [&] { w->completeazaObservatii1Click(); }, "OBS NOU", "doc.obsnir"},
        {"buyer remarks", [&] { w->Modificaobservatiilabeneficiarfacturasubdatebeneficiarfactura1Click(); },
         "SUB BENEFICIAR", "doc.obsbeneficiar"},
        {"description", [&] { w->Modificadescrierefactura1Click(); }, "DESCRIERE NOUA",
         "doc.descrieredoc factura.denfactura"},
        {"other data", [&] { w->Corecteazaaltedateinantetfacturapunctdelucruetc1Click(); }, "PUNCT DE LUCRU 2",
         "factura.altedate"},
        {"issuer bank account", [&] { w->Modificaconturilebancarepefactura1Click(); }, "",
         "factura.idemicontbanca"},
        {"warehouse of the lines", [&] { w->Modificagestiuneadincaresauscosprodusele1Click(); }, "",
         "miscare.idgestiune repereaviz.idgestiune"},
    };
    for (const auto &k : corectii) {
        SCOPED_TRACE(k.nume);
        selecteaza();
        tastat = QString::fromLatin1(k.text);
        // The corrections build on each other, so the rows are recorded anew before each one, and
        // the comparison shows only what that correction wrote.
        const QMap<QString, QString> inainte = instantaneu();
        k.corectie();
        EXPECT_TEXT(schimbate(inainte, instantaneu()), k.coloane);
    }
}
