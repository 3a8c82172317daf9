// The issued-receipts list: totals per receipt and per day against the
// receipt log the drivers write, the lines of a receipt, the filters, and the
// delete and stock commands (one unit of work each).

#include "fiscal/datecsMP55.h"
#include "fiscal/listaBonuriFiscaleEmise.h"
#include "fixturaCasaMarcat.h"

#include "platform/db/query.h"
#include "platform/ui/widgets.h"
#include "stock/bonTransfer.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Fills the receipt log through the driver class, adds lines, stock movements, payments and
// invoices directly in the tables, and then works the list window the way its menus and buttons
// would. A receipt's lines live in one of two tables, depending on whether they were meant to
// reach stock, and a line counts as taken out of stock when a row of miscare points to it. The
// tests compare the window's queries, listaBonuriQ for receipts and bonQ for the lines of the
// current one, with the database after each command. Dialog answers are scripted in advance, so
// they must be queued before the command that asks.
class ListaBonuriTest : public CasaMarcatTest
{
protected:
    void SetUp() override
    {
        CasaMarcatTest::SetUp();
        // Each register model has its own rows for the means of payment, so "Numerar" of model 1
        // and of model 11 have different ids. The map is keyed by both for that reason.
        for (int model : {1, 11})
            for (const auto &m : {std::pair{1, "Numerar"}, std::pair{2, "Card"}})
                modPlataId[{model, QString::fromLatin1(m.second)}] =
                    company
                        .insertRow(QStringLiteral("cmmodplatabf"),
                                   {{"idcmmodel", model}, {"codcmmodplatabf", m.first}, {"dencmmodplatabf", m.second}},
                                   "idcmmodplatabf")
                        .toInt();
        gestiune = company.insertRow(QStringLiteral("gestiune"), {{"cod", "M1"}, {"den", "Magazin"}}, "idgestiune").toInt();
    }

    // A receipt logged by the register driver of a model, paid as given.
    int bon(int model, const QList<QPair<QString, QString>> &plati, const QString &total)
    {
        BonFiscal b;
        // The position in the list becomes both the slot and the order number, counted from 1. A
        // name not registered for the model would give id 0, the default of QMap::value.
        for (int i = 0; i < plati.size(); ++i)
            b.plati[size_t(i)] = {plati[i].first, modPlataId.value({model, plati[i].first}), i + 1, plati[i].second};
        b.total = total;
        // The same driver class writes the log for either model; the model comes from the settings
        // passed in.
        DatecsMP55 casa(setari(model));
        return casa.salveazaLogBonFiscal(b);
    }
    // Adds a line to the stock table or, with faraStoc, to the table of lines that exist on the
    // receipt only. Price, value and discount are fixed whatever the quantity: each line is worth
    // 200 with -10%, so it contributes -20 to the receipt's discount. The returned id belongs to
    // the chosen table, and movements refer to the stock table's ids.
    int linie(int idBon, const QString &denumire, int idReper, const QString &cantitate, bool faraStoc = false)
    {
        return company
            .insertRow(faraStoc ? QStringLiteral("reperebonfiscaldoarbon") : QStringLiteral("reperebonfiscal"),
                       {{"idcmlogbonfiscal", idBon}, {"denprodus", denumire}, {"idreper", idReper},
                        {"idgestiune", gestiune}, {"cantitate", cantitate}, {"um", "BUC"},
                        {"pretfaratva", "100"}, {"faratva", 1}, {"cotatva", "19"}, {"valfaratva", "200"},
                        {"coeficient", "-10"}, {"datadoc", QDate::currentDate()}, {"idcmmodel", 1}},
                       faraStoc ? "idreperbonfiscaldoarbon" : "idreperbonfiscal")
            .toInt();
    }
    // Opens the list in one of its two modes. The mode is set before the list is loaded, and the
    // load is called explicitly because setChecked() does not emit clicked().
    TlistaBonuriFiscaleEmiseFM *deschide(bool peZile = false)
    {
        TlistaBonuriFiscaleEmiseFM *w = listaBonuriFiscaleEmiseFM();
        w->show();
        (peZile ? w->peZileRB : w->distinctRB)->setChecked(true);
        w->afiseazaBBClick();
        return w;
    }
    // Lists a line's movements as quantity|day|type|store, joined with a semicolon, so a movement
    // written twice cannot pass for one. Without movements the result is empty, and the cast to
    // float8 drops trailing zeros, giving -2.5.
    QString miscari(int idLinie)
    {
        return company.scalar(QStringLiteral("SELECT coalesce(string_agg(concat_ws('|', cantitate::float8, datadoc, "
                                             "idtipmiscare, idgestiune), ';'), '') FROM miscare WHERE "
                                             "idreperbonfiscal = :l"),
                              {{"l", idLinie}});
    }

    // Id of a means of payment by register model and name.
    QMap<QPair<int, QString>, int> modPlataId;
    // The shop's store, used for all lines and for the movements out of it.
    int gestiune = 0;
};

TEST_F(ListaBonuriTest, TotalsPerReceiptAndPerDayAgreeWithTheLogOfTwoRegisters)
{
    bon(1, {{"Numerar", "30,00"}}, QStringLiteral("30,00"));
    bon(1, {{"Numerar", "20,00"}, {"Card", "10,50"}}, QStringLiteral("30,50"));
    bon(11, {{"Numerar", "15,00"}}, QStringLiteral("15,00"));
    bon(11, {{"Card", "40,00"}}, QStringLiteral("40,00"));
    const int sters = bon(11, {{"Card", "99,00"}}, QStringLiteral("99,00"));
    // Deleting a receipt sets a flag and keeps the row, so the list has to filter on it.
    company.exec(QStringLiteral("UPDATE cmlogbonfiscal SET sters = '1' WHERE idcmlogbonfiscal = :i"), {{"i", sters}});

    TlistaBonuriFiscaleEmiseFM *w = deschide();
    ASSERT_EQ(w->listaBonuriQ->recordCount(), 4);
    double total = 0;
    for (w->listaBonuriQ->first(); !w->listaBonuriQ->eof(); w->listaBonuriQ->next())
        total += w->listaBonuriQ->field(QStringLiteral("totalbon")).asFloat();
    // 30 + 30,50 + 15 + 40. The deleted 99 must not be counted.
    EXPECT_DOUBLE_EQ(total, 115.5);
    w->listaBonuriQ->setRecNo(1);
    // Just one of the listed receipts was paid by two means, so a second one identifies it.
    EXPECT_TEXT(w->listaBonuriQ->field(QStringLiteral("modplata2")).asString(), "Card");

    w->peZileRB->setChecked(true);
    // setChecked() does not emit clicked(), so the handler that switches the list is called by
    // hand.
    w->peZileRBClick();
    QStringList randuri;
    for (w->listaBonuriQ->first(); !w->listaBonuriQ->eof(); w->listaBonuriQ->next()) {
        auto c = [&](const char *n) { return w->listaBonuriQ->field(QString::fromLatin1(n)).asString(); };
        auto v = [&](const char *n) {
            // Going through a number drops trailing zeros, so 30,50 is compared as 30.5.
            return QString::number(w->listaBonuriQ->field(QString::fromLatin1(n)).asFloat());
        };
        randuri << QStringLiteral("%1/%2/%3=%4:%5+%6").arg(c("modplata1"), c("modplata2"), c("modplata3"),
                                                          v("totalbon"), v("sumaincasata1"), v("sumaincasata2"));
        EXPECT_EQ(w->listaBonuriQ->field(QStringLiteral("momenttrimitere")).asDate(), QDate::currentDate());
    }
    // Within a day the rows are grouped by combination of payment means, across registers: the
    // cash receipts of 30 and 15 make 45 although they come from models 1 and 11. The mixed
    // receipt stays a group of its own and does not add its 20 to the cash row.
    EXPECT_EQ(randuri, QStringList({"Card//=40:40+0", "Numerar/Card/=30.5:20+10.5", "Numerar//=45:45+0"}));

    // The deleted view holds only the deleted receipt.
    w->distinctRB->setChecked(true);
    w->inclusivSterseCB->setChecked(true);
    w->afiseazaBBClick();
    ASSERT_EQ(w->listaBonuriQ->recordCount(), 1);
    EXPECT_EQ(w->listaBonuriQ->field(QStringLiteral("idcmlogbonfiscal")).asInteger(), sters);
}

TEST_F(ListaBonuriTest, LinesOfAReceiptAndTheFilters)
{
    const int b1 = bon(1, {{"Numerar", "50,00"}}, QStringLiteral("50,00"));
    const int l1 = linie(b1, QStringLiteral("Paine alba feliata"), 5, QStringLiteral("2"));
    // This line gets a movement and "Lapte" does not, so the receipt is partly out of stock.
    company.insertRow(QStringLiteral("miscare"), {{"idreperbonfiscal", l1}, {"idreper", 5}, {"cantitate", "-2"}});
    linie(b1, QStringLiteral("Lapte"), 6, QStringLiteral("1"));
    const int b2 = bon(1, {{"Numerar", "7,00"}}, QStringLiteral("7,00"));
    linie(b2, QStringLiteral("Apa"), 7, QStringLiteral("1"), true);
    // The spaces around the number are deliberate: the list must show 12/2026-03-04 without them.
    const int f = company.insertRow(QStringLiteral("factura"), {{"nrfactura", " 12 "}, {"datafactura", QDate(2026, 3, 4)}},
                                    "idfactura").toInt();
    // An invoice is tied to a receipt through a payment: plati points to the receipt, and
    // factura_plati joins that payment to the invoice.
    const int p = company.insertRow(QStringLiteral("plati"), {{"idcmlogbonfiscal", b1}}, "idplata").toInt();
    company.insertRow(QStringLiteral("factura_plati"), {{"idplata", p}, {"idfactura", f}});

    TlistaBonuriFiscaleEmiseFM *w = deschide();
    ASSERT_EQ(w->listaBonuriQ->recordCount(), 2);
    // Moving the receipt cursor also brings the lines of that receipt into bonQ, which the checks
    // below rely on.
    ASSERT_TRUE(w->listaBonuriQ->locate(QStringLiteral("idcmlogbonfiscal"), b1));
    EXPECT_TEXT(w->listaBonuriQ->field(QStringLiteral("listafacturi")).asString().trimmed(), "12/2026-03-04");
    // Counts the lines without a movement, here "Lapte".
    EXPECT_EQ(w->listaBonuriQ->field(QStringLiteral("nusuntinmiscare")).asInteger(), 1);
    // Two lines of 200 with -10% each: 2 x -20.
    EXPECT_DOUBLE_EQ(w->listaBonuriQ->field(QStringLiteral("valdiscount")).asFloat(), -40.0);
    ASSERT_EQ(w->bonQ->recordCount(), 2);
    EXPECT_TEXT(w->bonQ->field(QStringLiteral("dinstoc")).asString(), "X");
    EXPECT_DOUBLE_EQ(w->bonQ->field(QStringLiteral("pretcutva")).asFloat(), 119.0); // without VAT: 100 + 19 %
    EXPECT_TEXT(w->dataBTEB->text(), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    w->bonQ->next();
    EXPECT_TEXT(w->bonQ->field(QStringLiteral("dinstoc")).asString(), "");
    // With MERIVALTO_ECRAN set to a file name the window is saved as a picture
    // (used for the documentation).
    if (const QByteArray ecran = qgetenv("MERIVALTO_ECRAN"); !ecran.isEmpty())
        w->grab().save(QString::fromLocal8Bit(ecran));

    ASSERT_TRUE(w->listaBonuriQ->locate(QStringLiteral("idcmlogbonfiscal"), b2));
    EXPECT_TEXT(w->listaBonuriQ->field(QStringLiteral("doarbon")).asString().trimmed(),
                "S-a emis doar bon - nu s-a scazut din gestiune");
    // This line comes from the receipt-only table, so bonQ has to read both tables.
    ASSERT_EQ(w->bonQ->recordCount(), 1);
    EXPECT_TEXT(w->bonQ->field(QStringLiteral("denprodus")).asString(), "Apa");
    EXPECT_TEXT(w->bonQ->field(QStringLiteral("dinstoc")).asString(), "");

    // One filter case: product text, comparison sign, receipt value and the number of receipts
    // expected.
    struct Filtru
    {
        const char *produs, *semn, *valoare;
        int randuri;
    };
    // The words must occur in the given order, in any case and with a gap allowed: "PAINE feli"
    // finds "Paine alba feliata", "alba paine" does not. "apa" shows that receipt-only lines are
    // searched too. The value 7 tests the boundary, as the 7,00 receipt is outside > and inside
    // <=. The last text contains a quote and SQL and must be searched for as plain text, finding
    // nothing.
    for (const Filtru &c : {Filtru{"alba paine", ">=", "", 0}, Filtru{"PAINE feli", ">=", "", 1},
                            Filtru{"apa", ">=", "", 1}, Filtru{"", ">", "7", 1}, Filtru{"", "<=", "7", 1},
                            Filtru{"", "=", "50", 1}, Filtru{"x'); DROP TABLE plati; --", ">=", "", 0}}) {
        SCOPED_TRACE(c.produs);
        w->denprodusEB->setText(QString::fromLatin1(c.produs));
        w->semnCBX->setCurrentText(QString::fromLatin1(c.semn));
        w->valoareBonEB->setText(QString::fromLatin1(c.valoare));
        w->afiseazaBBClick();
        EXPECT_EQ(w->listaBonuriQ->recordCount(), c.randuri);
    }
}

TEST_F(ListaBonuriTest, DeletingAReceiptRemovesItsLinesMovementsAndPaymentsAndLeavesAnAuditRow)
{
    const int b = bon(1, {{"Numerar", "50,00"}}, QStringLiteral("50,00"));
    const int l1 = linie(b, QStringLiteral("Paine"), 5, QStringLiteral("2"));
    linie(b, QStringLiteral("Apa"), 7, QStringLiteral("1"), true);
    company.insertRow(QStringLiteral("miscare"), {{"idreperbonfiscal", l1}, {"idreper", 5}, {"cantitate", "-2"}});
    const int f = company.insertRow(QStringLiteral("factura"), {{"nrfactura", "1"}}, "idfactura").toInt();
    const int p = company.insertRow(QStringLiteral("plati"), {{"idcmlogbonfiscal", b}}, "idplata").toInt();
    company.insertRow(QStringLiteral("factura_plati"), {{"idplata", p}, {"idfactura", f}});
    // A second receipt with its own line and movement, for the same product, shows whether the
    // deletion reaches further than the selected receipt.
    const int alt = bon(1, {{"Numerar", "5,00"}}, QStringLiteral("5,00"));
    const int lAlt = linie(alt, QStringLiteral("Alt"), 5, QStringLiteral("1"));
    company.insertRow(QStringLiteral("miscare"), {{"idreperbonfiscal", lAlt}, {"idreper", 5}, {"cantitate", "-1"}});
    // Seven counts in a fixed order: stock lines, receipt-only lines, movements, payments,
    // payment-invoice links, receipts flagged as deleted, audit rows.
    const QString stare = QStringLiteral(
        "SELECT concat_ws('|', (SELECT count(*) FROM reperebonfiscal), (SELECT count(*) FROM reperebonfiscaldoarbon), "
        "(SELECT count(*) FROM miscare), (SELECT count(*) FROM plati), (SELECT count(*) FROM factura_plati), "
        "(SELECT count(*) FROM cmlogbonfiscal WHERE sters = '1'), (SELECT count(*) FROM cmlogbonfiscalsters))");
    // The delete command depends on this option, and its state is worked out when the menu pops
    // up.
    principalFM()->optiune138 = 1;

    TlistaBonuriFiscaleEmiseFM *w = deschide();
    ASSERT_TRUE(w->listaBonuriQ->locate(QStringLiteral("idcmlogbonfiscal"), b));
    w->PopupMenu1Popup();
    EXPECT_TRUE(w->stergeBonMI->isEnabled());
    const char *intrebare = "ATENTIE!Bonul fiscal selectat va fi sters din baza de date. Aceasta operatiune nu "
                            "afecteaza in nici un fel inregistrarile in casa de marcat.\r\nDoriti stergerea bonului "
                            "fiscal selectat ?";
    testsupport::ScriptedDialogs d;
    d.expect(intrebare, platform::ui::No, "Atentie");
    w->stergeBonMIClick();
    // Answering No changes nothing: the two receipts still have 2 stock lines, 1 receipt-only line
    // and 2 movements, with the payment and its link in place.
    EXPECT_TEXT(company.scalar(stare), "2|1|2|1|1|0|0");

    // A failure at the last statement leaves everything as it was.
    company.exec(QStringLiteral("ALTER TABLE cmlogbonfiscalsters ADD CONSTRAINT fara_blocat CHECK (username <> 'blocat')"));
    principalFM()->numeUtilizator = QStringLiteral("blocat");
    // The error shown contains the name of the violated constraint, which proves that the failure
    // is the intended one.
    d.expect(intrebare, platform::ui::Yes, "Atentie").expect("fara_blocat", platform::ui::Ok, "Eroare");
    w->stergeBonMIClick();
    EXPECT_TEXT(company.scalar(stare), "2|1|2|1|1|0|0");

    principalFM()->numeUtilizator = QStringLiteral("casier");
    d.expect(intrebare, platform::ui::Yes, "Atentie");
    w->stergeBonMIClick();
    d.verify();
    // What remains is the line and the movement of the other receipt. The payment and its link to
    // the invoice are gone, while the receipt itself stays in the log, flagged, with one audit
    // row.
    EXPECT_TEXT(company.scalar(stare), "1|0|1|0|0|1|1");
    EXPECT_TEXT(company.scalar("SELECT concat_ws('|', idcmlogbonfiscal, username) FROM cmlogbonfiscalsters"),
                QStringLiteral("%1|casier").arg(b));
    EXPECT_FALSE(w->listaBonuriQ->locate(QStringLiteral("idcmlogbonfiscal"), b)); // gone from the list
    EXPECT_EQ(w->listaBonuriQ->recordCount(), 1);

    // Option 138 off or the per-day mode: the command is not offered.
    principalFM()->optiune138 = 0;
    // The menu has to pop up again for the changed option to take effect on the command.
    w->PopupMenu1Popup();
    EXPECT_FALSE(w->stergeBonMI->isEnabled());
}

TEST_F(ListaBonuriTest, TakingLinesOutOfStockAndBack)
{
    const int b = bon(1, {{"Numerar", "50,00"}}, QStringLiteral("50,00"));
    // Movements are dated by the receipt's sending moment, so it is set to the database's current
    // time and its day is read back from there. Taking the day from the local clock could differ
    // around midnight.
    company.exec(QStringLiteral("UPDATE cmlogbonfiscal SET momenttrimitere = now() - interval '0 day'"));
    const QString ziBon =
        company.scalar(QStringLiteral("SELECT CAST(momenttrimitere AS date) FROM cmlogbonfiscal WHERE idcmlogbonfiscal = :b"),
                       {{"b", b}});
    // Three kinds of line: one not yet out of stock, one with product id 0, and one already taken
    // out by a movement dated 2020. The old date makes it possible to tell later whether that
    // movement was kept or replaced.
    const int fara = linie(b, QStringLiteral("Fara"), 5, QStringLiteral("2.5"));
    const int zero = linie(b, QStringLiteral("Serviciu"), 0, QStringLiteral("1"));
    const int cu = linie(b, QStringLiteral("Cu"), 6, QStringLiteral("1"));
    company.insertRow(QStringLiteral("miscare"),
                      {{"idreperbonfiscal", cu}, {"idreper", 6}, {"cantitate", "-1"}, {"datadoc", QDate(2020, 1, 1)},
                       {"idtipmiscare", 2}, {"idgestiune", gestiune}});
    // With this option on, each stock command for a whole receipt ends with the reminder to
    // rebuild the stock, so every Yes below needs a second expected dialog.
    principalFM()->optiune2 = 1;
    const char *scade = "ATENTIE!\r\nProdusele de pe bonul fiscal selectat VOR FI SCAZUTE DIN STOC. Aceasta operatiune "
                        "are impact asupra stocurilor!\r\n\r\nContinuati?";
    const char *anuleaza = "ATENTIE!\r\nProdusele de pe bonul fiscal selectat nu vor fi scazute din stoc. Aceasta "
                           "operatiune are impact asupra stocurilor!\r\n\r\nContinuati?";
    const char *memento = "Dupa aceasta operatiune intrati in Gestiune->Stocuri si efectuati Refacere STOC.";

    TlistaBonuriFiscaleEmiseFM *w = deschide();
    testsupport::ScriptedDialogs d;
    d.expect(scade, platform::ui::No, "ATENTIONARE");
    w->scadeStocBon();
    EXPECT_TEXT(miscari(fara), "");
    d.expect(scade, platform::ui::Yes, "ATENTIONARE").expect(memento, platform::ui::Ok, "ATENTIONARE");
    w->scadeStocBon();
    // Goods leaving the store are a negative quantity with movement type 2, dated on the receipt's
    // day.
    const QString iesire = QStringLiteral("-2.5|%1|2|%2").arg(ziBon).arg(gestiune);
    EXPECT_TEXT(miscari(fara), iesire);
    EXPECT_TEXT(miscari(zero), ""); // no product, no movement
    // A line that already has a movement is skipped. A second one would take the goods out twice
    // and would show here after a semicolon.
    EXPECT_TEXT(miscari(cu), QStringLiteral("-1|2020-01-01|2|%1").arg(gestiune)); // left as it was

    // Back into stock and out again: one movement each, at the receipt's day.
    d.expect(anuleaza, platform::ui::Yes, "ATENTIONARE").expect(memento, platform::ui::Ok, "ATENTIONARE");
    w->anuleazaScadereStocBon();
    // Putting back removes the movements themselves, with no opposite entry added, and that
    // includes the one from 2020.
    EXPECT_EQ(company.scalar("SELECT count(*) FROM miscare"), "0");
    principalFM()->optiune2 = 0; // no reminder
    d.expect(scade, platform::ui::Yes, "ATENTIONARE");
    w->scadeStocBon();
    // The 2020 movement was removed above, so this one is new and carries the receipt's day.
    EXPECT_TEXT(miscari(cu), QStringLiteral("-1|%1|2|%2").arg(ziBon).arg(gestiune));

    // One line: the menu offers the command that applies to it.
    ASSERT_TRUE(w->bonQ->locate(QStringLiteral("idreperbonfiscal"), fara));
    w->PopupMenu2Popup();
    // The line has a movement at this point, so just the command that puts it back is offered.
    EXPECT_TRUE(w->NUSCADEdinstocPRODUSULSELECTATdinBONULFISCAL1->isEnabled());
    EXPECT_FALSE(w->SCADEdinstocPRODUSULSELECTATdinBONULFISCAL1->isEnabled());
    d.expect("ATENTIE!\r\nProdusul selectat nu va fi scazut din stoc. Aceasta operatiune are impact asupra "
             "stocurilor!\r\n\r\nContinuati?",
             platform::ui::Yes, "ATENTIONARE");
    w->anuleazaScadereStocLinie();
    EXPECT_TEXT(miscari(fara), "");
    // The movement left is that of "Cu": the command touched the selected line and no other.
    EXPECT_EQ(company.scalar("SELECT count(*) FROM miscare"), "1");
    // Located again before the opposite command, so that the menu and the command both look at the
    // intended line.
    ASSERT_TRUE(w->bonQ->locate(QStringLiteral("idreperbonfiscal"), fara));
    w->PopupMenu2Popup();
    EXPECT_TRUE(w->SCADEdinstocPRODUSULSELECTATdinBONULFISCAL1->isEnabled());
    d.expect("ATENTIE!\r\nProdusul selectat VA FI SCAZUT DIN STOC. Aceasta operatiune are impact asupra "
             "stocurilor!\r\n\r\nContinuati?",
             platform::ui::Yes, "ATENTIONARE");
    w->scadeStocLinie();
    EXPECT_TEXT(miscari(fara), iesire);
    ASSERT_TRUE(w->bonQ->locate(QStringLiteral("idreperbonfiscal"), zero));
    w->PopupMenu2Popup();
    EXPECT_FALSE(w->SCADEdinstocPRODUSULSELECTATdinBONULFISCAL1->isEnabled()); // product id 0
    d.verify();
}

} // namespace

// Follows lines sold from the shop without cover into a transfer note that brings the goods from
// the depot, then saves the note and checks its movements. The four products each differ in one
// condition, so a wrong filter shows up as a wrong product in the note.
TEST_F(ListaBonuriTest, TransferNoteOfTheLinesSoldWithoutStock)
{
    const int sursa = company.insertRow(QStringLiteral("gestiune"), {{"cod", "D1"}, {"den", "Depozit"}}, "idgestiune").toInt();
    principalFM()->optiune3 = 2; // prices with 2 decimals
    company.insertRow(QStringLiteral("seriedoc"),
                      {{"tipfactura", "BT"}, {"anul", QDate::currentDate().year()}, {"radacinaserie", "TR"}, {"nrajuns", 0}});
    const int b = bon(1, {{"Numerar", "50,00"}}, QStringLiteral("50,00"));
    // 5: sold with no stock left in the shop, kept in the depot; 6: still in
    // stock in the shop; 7: not taken out of stock; 8: not kept in the depot.
    QMap<int, int> linii;
    for (int idReper : {5, 6, 7, 8})
        linii[idReper] = linie(b, QStringLiteral("Produs %1").arg(idReper), idReper, QStringLiteral("2"));
    // Product 7 gets no movement, which is what keeps it out of the note whichever boxes are
    // ticked.
    for (int idReper : {5, 6, 8})
        company.insertRow(QStringLiteral("miscare"), {{"idreperbonfiscal", linii[idReper]}, {"idreper", idReper},
                                                      {"cantitate", "-2"}, {"datadoc", QDate::currentDate()},
                                                      {"idtipmiscare", 2}, {"idgestiune", gestiune}});
    // Leaves 10 - 2 = 8 of product 6 in the shop, while 5 and 8 stand at -2.
    company.insertRow(QStringLiteral("miscare"), {{"idreper", 6}, {"cantitate", "10"}, {"datadoc", QDate(2020, 1, 1)},
                                                  {"idtipmiscare", 1}, {"idgestiune", gestiune}});
    // A row in gest_nom means that the store keeps the product. Product 8 has none for the depot;
    // the others have a price of 100 without VAT there.
    for (int idReper : {5, 6, 7})
        company.exec(QStringLiteral("INSERT INTO gest_nom (idreper, idgestiune, pret, faratva, codvaluta) "
                                    "VALUES (%1, %2, 100, 1, 'RON')").arg(idReper).arg(sursa));
    // The last reception price of 5 in the depot.
    const QString nir = company.insertRow(QStringLiteral("doc"), {{"tipdoc", "NIR"}, {"stare", "2"}, {"nrdoc", "N1"},
                                                                  {"datadoc", QDate(2020, 1, 1)}}, "iddoc");
    // The reception price, 80 without VAT and 95,20 with it, differs from the depot's price of
    // 100, so the note shows which of the two went into which column.
    company.insertRow(QStringLiteral("reperenir"), {{"iddoc", nir}, {"idreper", 5}, {"idgestiune", sursa},
                                                    {"pretftvarecep", "80"}, {"pretctvarecep", "95.2"}});

    TlistaBonuriFiscaleEmiseFM *w = deschide();
    w->GenereazaBONTRANSFER1->trigger();
    ASSERT_TRUE(w->panelGenereazaBonTransfer->isVisibleTo(w));
    EXPECT_TEXT(w->gestDBLCB->currentText().trimmed(), "Toate gestiunile");
    EXPECT_TEXT(w->dataBTEB->text(), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    // The panel opens on all stores; the depot is picked here and becomes the store the note takes
    // goods from.
    w->gestDBLCB->setKeyValue(QString::number(sursa));
    TbonTransferFM *bt = bonTransferFM();
    {
        testsupport::ScriptedDialogs d;
        w->BitBtn1->click();
    }
    EXPECT_FALSE(w->panelGenereazaBonTransfer->isVisibleTo(w));
    ASSERT_TRUE(bt->isVisible());
    // Product 5 alone meets all conditions: 6 is not negative in the shop, 7 has no movement and 8
    // is not kept in the depot.
    ASSERT_EQ(bt->numarLinii(), 1);
    QStringList campuri{bt->ListView1->text(0, 0)};
    // Column 0 was read from the list itself, and textLinie() counts from the column after it, so
    // one column fewer is left to read.
    for (int c = 0; c < TbonTransferFM::numarColoane - 1; ++c)
        campuri << bt->textLinie(0, c);
    EXPECT_TEXT(campuri.join(QLatin1Char('|')),
                QStringLiteral("5||Produs 5|2|BUC|80|95,20|RON|0|100|119|RON|0|19|||%1|||||1|").arg(sursa));
    EXPECT_EQ(bt->gestDBLCB->keyValue().toInt(), sursa);

    // The note brings the goods from the depot into the shop.
    bt->gest2DBLCB->setKeyValue(QString::number(gestiune));
    {
        testsupport::ScriptedDialogs d;
        bt->ok1CB->click();
        bt->salveazaBB->click();
    }
    // A transfer writes two movements per line, in this order: out of the depot as -2 with type 2,
    // then into the shop as 2 with type 1.
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT string_agg(concat_ws('|', cantitate::float8, idgestiune, "
                                              "idtipmiscare), ';' ORDER BY idmiscare) FROM miscare WHERE iddoc = "
                                              "(SELECT iddoc FROM doc WHERE tipdoc = 'BT')")),
                QStringLiteral("-2|%1|2;2|%2|1").arg(sursa).arg(gestiune));
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM miscarestoc")), "0");

    // With both boxes unticked every line taken out of stock is loaded.
    w->GenereazaBONTRANSFER1->trigger();
    w->gestDBLCB->setKeyValue(QString::number(sursa));
    // Without this condition product 6 is loaded as well, although the shop still has 8 of it.
    w->stocNegativCB->setChecked(false);
    // Without this one product 8 is loaded too, although the depot does not keep it.
    w->existaProdusInGestiuneCB->setChecked(false);
    w->BitBtn1->click();
    QStringList produse;
    for (int i = 0; i < bt->numarLinii(); ++i)
        produse << bt->ListView1->text(i, 0);
    // Product 7 is still absent, as having a movement is required in any case. The list holds
    // exactly these three, so the line of the first note was not carried over or doubled.
    EXPECT_EQ(produse, QStringList({"5", "6", "8"}));
}
