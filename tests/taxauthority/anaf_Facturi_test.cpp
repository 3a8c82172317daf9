// The e-invoice submission list: its filters, the send and status actions
// through the running connector (list and audit read again when the answer
// page arrives, or after the error message), blocking, unblocking and
// deleting unsent rows; and the e-transport list's differences.
#include "fixturaAnaf.h"

#include "platform/ui/widgets.h"
#include "support/scripteddialogs.h"
#include "taxauthority/anaf_DeclaratiiETransport.h"
#include "taxauthority/anaf_Facturi.h"
#include "taxauthority/conectorLocal.h"

#include <QAction>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using AnafFacturiTest = AnafTest;

// Clears the ticks of the whole list first, so that nothing is carried over from an earlier case;
// an empty set of rows leaves the list without ticks. The rows count from 0 and must exist in the
// list.
void bifeaza(platform::ui::ListView *lista, std::initializer_list<int> randuri)
{
    for (int r = 0; r < lista->itemCount(); ++r)
        lista->item(r)->setCheckState(0, Qt::Unchecked);
    for (int r : randuri)
        lista->item(r)->setCheckState(0, Qt::Checked);
}

QStringList numere(platform::Query *q)
{
    QStringList n;
    for (int r = 0; r < q->recordCount(); ++r)
        n << q->fieldAt(r, q->fieldIndex(QStringLiteral("nr_factura"))).asString();
    // Sorted, so that the comparisons do not depend on the order in which the list shows its rows.
    n.sort();
    return n;
}

bool asteaptaSfarsit(ListaTrimitereAnaf *w)
{
    // Keeps the event loop running while it waits, which the connector's answer needs in order to
    // be handled. After 30 seconds it gives false, so callers assert the result.
    return QTest::qWaitFor([w] { return !w->operatieInCurs; }, 30000);
}

TEST_F(AnafFacturiTest, FirstShowingListsTodaysRowsAndTheStateFiltersCombine)
{
    const int trimisaOk = coada(QStringLiteral("A1"));
    const int nok = coada(QStringLiteral("A2"));
    const int esuata = coada(QStringLiteral("A3"));
    const int inlocuita = coada(QStringLiteral("A4"));
    coada(QStringLiteral("A5")); // queued, nothing yet
    const int veche = coada(QStringLiteral("A6"));
    // From here the rows get one situation each: A1 and A2 uploaded with the states OK and nok, A3
    // failed, A4 superseded with -1, while A5 stays as queued.
    company.exec(QStringLiteral("UPDATE anaf_efactura SET executionstatus = '0', stare = 'OK' WHERE id = :id"), {{"id", trimisaOk}});
    company.exec(QStringLiteral("UPDATE anaf_efactura SET executionstatus = '0', stare = 'nok' WHERE id = :id"), {{"id", nok}});
    company.exec(QStringLiteral("UPDATE anaf_efactura SET executionstatus = '1' WHERE id = :id"), {{"id", esuata}});
    company.exec(QStringLiteral("UPDATE anaf_efactura SET executionstatus = '-1' WHERE id = :id"), {{"id", inlocuita}});
    // Three days old, so the list's default start date of today leaves this row out.
    company.exec(QStringLiteral("UPDATE anaf_efactura SET created_date = now() - interval '3 days' WHERE id = :id"),
                 {{"id", veche}});

    Tanaf_FacturiFM *w = anaf_FacturiFM();
    // Showing the window loads the list by itself; no click on the display button comes before the
    // check of its rows.
    w->show();
    const QString azi = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(w->delaEB->text(), azi);
    EXPECT_EQ(numere(w->listaQ), (QStringList{"A1", "A2", "A3", "A4", "A5"}));

    const struct
    {
        std::initializer_list<int> stari;
        // The numbers are rows of the two tick lists. A4 appears neither under {0} nor under {1,
        // 2}, yet it is there when all three are ticked, because a fully ticked list filters
        // nothing.
        std::initializer_list<int> statusuri;
        QStringList asteptat;
    } cazuri[] = {
        {{0}, {}, {"A1"}},                                   // ok, in any letter case
        {{0, 1}, {}, {"A1", "A2"}},
        {{3}, {}, {"A3", "A4", "A5"}},                       // no state yet
        {{0, 1, 2, 3}, {}, {"A1", "A2", "A3", "A4", "A5"}}, // all ticked = none ticked
        {{}, {0}, {"A5"}},                                   // not sent: the superseded row is no unsent row
        {{}, {1, 2}, {"A1", "A2", "A3"}},
        {{}, {0, 1, 2}, {"A1", "A2", "A3", "A4", "A5"}},
    };
    for (const auto &c : cazuri) {
        bifeaza(w->stareTrimitereLV, c.stari);
        bifeaza(w->statusTrimitereLV, c.statusuri);
        // The ticks take effect when the list is displayed again.
        w->afiseazaBBClick();
        EXPECT_EQ(numere(w->listaQ), c.asteptat);
    }
    bifeaza(w->stareTrimitereLV, {});
    bifeaza(w->statusTrimitereLV, {});
    // Without a start date the three-day-old A6 comes within reach, and the beneficiary's text
    // then narrows the list to it.
    w->delaEB->clear();
    w->beneficiarEB->setText(QStringLiteral("a6<"));
    w->afiseazaBBClick();
    EXPECT_EQ(numere(w->listaQ), QStringList{"A6"});
}

TEST_F(AnafFacturiTest, SendingAllAndAskingTheStateGoThroughTheConnectorAndReloadTheList)
{
    pornesteServer();
    token(QStringLiteral("acces-test"));
    const int id = coada(QStringLiteral("B1"));
    stand.stari[QStringLiteral("5001")] = {QStringLiteral("ok")};
    Tanaf_FacturiFM *w = anaf_FacturiFM();
    w->show();
    EXPECT_TRUE(w->conectorPornit);
    EXPECT_FALSE(w->panelStatusServer->panelGreen->isHidden());

    w->trimiteFacturiBBClick();
    // The click returns while the request is still under way, so the busy state can be checked
    // before the event loop runs again.
    EXPECT_TRUE(w->operatieInCurs);
    EXPECT_FALSE(w->trimiteFacturiBB->isEnabled());
    EXPECT_FALSE(w->panelMesaj->isHidden());
    w->trimiteFacturiBBClick(); // a second action meanwhile is ignored
    ASSERT_TRUE(asteaptaSfarsit(w));
    EXPECT_TRUE(w->trimiteFacturiBB->isEnabled());
    // The list was not displayed again by the test, so the new value shows that the window
    // reloaded it when the answer came. One audit row after two clicks shows that the second click
    // sent nothing.
    EXPECT_EQ(w->listaQ->field(QStringLiteral("executionstatus")).asString(), "0");
    EXPECT_EQ(w->auditQ->recordCount(), 1);

    w->actualizeazaStatusBBClick();
    ASSERT_TRUE(asteaptaSfarsit(w));
    EXPECT_EQ(w->listaQ->field(QStringLiteral("stare")).asString(), "ok");
    EXPECT_EQ(w->auditQ->recordCount(), 2);
    EXPECT_EQ(rand(id, "index_descarcare"), "95001");
    EXPECT_EQ(stand.incarcari.value(QStringLiteral("B1")), 1);
    fotografiaza(w, "efactura-lista");
    EXPECT_TRUE(stand.greseli().isEmpty()) << stand.greseli().join(QStringLiteral("\n")).toStdString();
}

TEST_F(AnafFacturiTest, SendingWithoutATokenWarnsAndGoesOnAndTheSelectedRowTravelsEncoded)
{
    pornesteServer();
    // In a URL the & would start another parameter and the # would cut off the rest, so this
    // number reaches the connector whole only if it is encoded.
    const int id = coada(QStringLiteral("C&1#"));
    Tanaf_FacturiFM *w = anaf_FacturiFM();
    w->show();
    {
        testsupport::ScriptedDialogs d;
        d.expect(QStringLiteral("Tokenul pentru E-Factura este expirat (nu aveti nici un token activ)"), platform::ui::Ok,
                 QStringLiteral("ATENTIONARE"));
        w->trimiteFacturiBBClick();
        // The wait stays inside the block, so that the script is still in place for a dialog
        // raised while the operation runs.
        ASSERT_TRUE(asteaptaSfarsit(w));
    }
    // The warning did not stop the sending: the request went out, and the lack of a token was
    // recorded as an error on the row.
    EXPECT_TRUE(erori(id).contains(QStringLiteral("Nu exista un token valabil")));

    token(QStringLiteral("acces-test"));
    // The same row is sent again after its failed attempt, this time with a token and so without a
    // warning.
    w->trimiteSelectatClick();
    ASSERT_TRUE(asteaptaSfarsit(w));
    EXPECT_EQ(rand(id, "executionstatus"), "0");
    EXPECT_EQ(stand.incarcari.value(QStringLiteral("C&1#")), 1);
}

TEST_F(AnafFacturiTest, ConnectorDownOrFailingLeavesTheListUsable)
{
    coada(QStringLiteral("D1"));
    Tanaf_FacturiFM *w = anaf_FacturiFM();
    w->show();
    EXPECT_FALSE(w->conectorPornit);
    EXPECT_FALSE(w->panelStatusServer->panelRed->isHidden());
    {
        testsupport::ScriptedDialogs d;
        d.expect(QStringLiteral("Vireltum-ul nu este pornit!\r\nPorniti Vireltum-ul pentru a putea comunica cu site-ul ANAF."),
                 platform::ui::Ok, QStringLiteral("ATENTIONARE"));
        w->actualizeazaStatusBBClick();
    }
    // The warning ends the action before a request starts, so there is nothing to wait for.
    EXPECT_FALSE(w->operatieInCurs);

    // Something listens on the port but is no connector: the request fails.
    QTcpServer strain;
    // Asserted because, without this listener on the connector's port, the next click would meet
    // the earlier warning and not a failed request.
    ASSERT_TRUE(strain.listen(QHostAddress::LocalHost, static_cast<quint16>(platform::sys::connectorPort())));
    QObject::connect(&strain, &QTcpServer::newConnection, &strain, [&strain] {
        // Accepts each connection and closes it at once: connecting works but no answer comes,
        // unlike the case above where nothing listens.
        while (QTcpSocket *s = strain.nextPendingConnection())
            s->close();
    });
    testsupport::ScriptedDialogs d;
    d.expect(QStringLiteral("Servicul Vireltum a intampinar o eroare!"), platform::ui::Ok);
    // The window last found no connector, yet a request is now expected to start and fail, so the
    // click looks at the port anew.
    w->actualizeazaStatusBBClick();
    ASSERT_TRUE(asteaptaSfarsit(w));
    // Checks the script now, so that a missing error message is reported before the state of the
    // window is examined.
    d.verify();
    EXPECT_TRUE(w->actualizeazaStatusBB->isEnabled());
    EXPECT_TRUE(w->panelMesaj->isHidden());
    EXPECT_EQ(w->listaQ->recordCount(), 1);
}

TEST_F(AnafFacturiTest, BlockingUnblockingAndDeletingAskFirstAndSpareUploadedRows)
{
    const int trimisa = coada(QStringLiteral("E1"));
    const int netrimisa = coada(QStringLiteral("E2"));
    company.exec(QStringLiteral("UPDATE anaf_efactura SET executionstatus = '0' WHERE id = :id"), {{"id", trimisa}});
    Tanaf_FacturiFM *w = anaf_FacturiFM();
    w->show();
    // The actions work on the list's current row, so the test must be on E2 before it goes on.
    ASSERT_TRUE(w->listaQ->locate(QStringLiteral("id"), netrimisa));
    {
        testsupport::ScriptedDialogs d;
        d.answerNo(QStringLiteral("Blocati Factura nr. - E2 la trimitere prin ANAF?"));
        w->blocheazaClick();
        // The same question comes a second time, which shows that No left the row unblocked; a
        // blocked row gets another message, as seen below.
        d.answerYes(QStringLiteral("Blocati Factura nr. - E2 la trimitere prin ANAF?"));
        w->blocheazaClick();
    }
    EXPECT_EQ(rand(netrimisa, "blocat"), "1");
    ASSERT_TRUE(w->listaQ->locate(QStringLiteral("id"), netrimisa));
    EXPECT_EQ(w->listaQ->field(QStringLiteral("blocat_x")).asString(), "X");
    // The menu's items are enabled or disabled for the current row when it pops up, so this call
    // has to follow locate().
    w->PopupMenu1Popup();
    EXPECT_FALSE(w->blocheazaMI->isEnabled());
    EXPECT_TRUE(w->deblocheazaMI->isEnabled());
    {
        testsupport::ScriptedDialogs d;
        d.expect(QStringLiteral("Aceasta factura este deja blocata pentru trimitere prin ANAF."));
        // Calls the action directly although its menu item is disabled: the action has a check of
        // its own and does not rely on the menu.
        w->blocheazaClick();
        d.answerYes(QStringLiteral("Deblocati Factura nr. - E2 sa se trimita prin ANAF?"));
        w->deblocheazaClick();
    }
    // Unblocking puts NULL back in the column and not 0.
    EXPECT_EQ(rand(netrimisa, "blocat"), "<null>");

    ASSERT_TRUE(w->listaQ->locate(QStringLiteral("id"), trimisa));
    w->PopupMenu1Popup();
    EXPECT_FALSE(w->stergeMI->isEnabled());
    {
        testsupport::ScriptedDialogs d;
        d.expect(QStringLiteral("Aceasta factura a fost trimisa prin ANAF. Nu poate fi stearsa"));
        // An uploaded row is held back twice, by the disabled menu item and by the refusal of the
        // action itself.
        w->stergeClick();
    }
    ASSERT_TRUE(w->listaQ->locate(QStringLiteral("id"), netrimisa));
    {
        testsupport::ScriptedDialogs d;
        d.answerYes(QStringLiteral("Stergeti Factura nr. - E2 de la trimitere prin ANAF?"))
            .expect(QStringLiteral("Documentul a fost sters!"), platform::ui::Ok, QStringLiteral("SUCCES"));
        w->stergeClick();
    }
    // Lists what is left in the whole table, so it shows both that E2 is gone and that E1 was
    // spared.
    EXPECT_EQ(company.scalar("SELECT string_agg(nr_factura, ',') FROM anaf_efactura"), "E1");
}

TEST_F(AnafFacturiTest, DeclarationListSendsThroughItsOwnPathsWithoutTheInvoiceDateFilter)
{
    pornesteServer();
    // Issued today with a validity of 7776000 seconds, which is 90 * 86400, and for E-Transport,
    // since tokens are kept per application.
    token(QStringLiteral("acces-et"), 0, 7776000, QStringLiteral("E-Transport"));
    const QString id = company.insertRow(QStringLiteral("rot_anaf_etransport"),
                                         {{"mesaj_xml", "<eTransport xmlns=\"mfp:anaf:dgti:eTransport:declaratie:v2\" codDeclarant=\"12345678\"/>"}, {"partener_denumire", "PARTENER"},
                                          {"codtipoperatiune", "30"}},
                                         "id");
    Tanaf_DeclaratiiETransportFM *w = anaf_DeclaratiiETransportFM();
    w->show();
    // Accepts either way of not being shown: isHidden() looks at the field itself, while
    // isVisibleTo() also gives false when a panel between it and the window is hidden.
    EXPECT_TRUE(w->dataEmiteredelaEB->isHidden() || !w->dataEmiteredelaEB->isVisibleTo(w));
    // The row was inserted with the code 30 alone; the list shows the description that belongs to
    // it.
    EXPECT_EQ(w->listaQ->field(QStringLiteral("descrieretipoperatinie")).asString(), "Transport pe teritoriul national");
    w->trimiteSelectatClick();
    ASSERT_TRUE(asteaptaSfarsit(w));
    EXPECT_EQ(w->listaQ->field(QStringLiteral("uit")).asString(), StandInAnaf::uit(1));
    EXPECT_EQ(w->auditQ->recordCount(), 1);
    // The audit's caption ends with the id returned by the insert, which ties the audit shown to
    // this declaration.
    EXPECT_TRUE(w->auditTrimiteriLL->text().contains(QStringLiteral(" Audit declaratii / interogari stare declaratii ") + id));
    EXPECT_EQ(stand.declaratiiPrimite, 1);
}

} // namespace
