// E-transport declarations: the checks before saving (every item with its
// line, and what the tax authority would refuse), the file of every kind of
// declaration accepted by the authority's schema and rules, the save in one
// transaction, the goods row's recomputation, the sending through the
// connector with the UIT awaited and written onto the delivery note, and a
// rejection kept with the authority's errors.
#include "etransportFixtura.h"

#include "catalog/nomenclator.h"
#include "common/utility.h"
#include "taxauthority/conectorLocal.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTimer>

namespace {

// One row of the table below. The change made by pregateste goes into the data before the window
// is filled, the one made by dupa goes straight into the filled window, and mesaj is the exact
// text the check must return, empty for a valid declaration.
struct CazVerificare
{
    const char *nume;
    // Either function may be left empty. An empty std::function converts to false, which the loop
    // tests first, since calling it would throw.
    std::function<void(TanafPrelRoTransportFM *, Declaratie &)> pregateste;
    std::function<void(TanafPrelRoTransportFM *)> dupa;
    QString mesaj;
    QStringList intrebariRefuzate;
};

// The cases run one after another in the same window. Each starts from a default Declaratie and
// spoils as little as it needs, so the returned text can be compared whole.
TEST_F(EtransportTest, ChecksBeforeSavingListEveryMissingItemAndWhatTheAuthorityRefuses)
{
    // The heading stands before the list of missing items. The empty date is the one refusal in
    // the table that comes without it.
    const QString adaugati = QStringLiteral("Adaugati \r\n");
    const QList<CazVerificare> cazuri{
        {"complete declaration", {}, {}, QString(), {}},
        {"empty date: its line alone, whatever else is missing",
         [](auto *, Declaratie &d) {
             // A null date together with an unknown partner and no goods: the answer must still be
             // the date line alone, so the date check ends the validation early.
             d.data = QDate();
             d.partener = QStringLiteral("NIMENI");
             d.marfuri.clear();
         },
         {}, QStringLiteral("- data inceperii efective a transportului!\r\n")},
        {"trailer of one character",
         [](auto *, Declaratie &d) { d.remorca1 = QStringLiteral("B"); }, {},
         adaugati + QStringLiteral("- numarul de inmatriculare pentru REMORCA 1 nu este valid. Trebuie sa aibe minim 2, "
                                   "maxim 20  caractere sau sa nu fie completat nimic!\r\n")},
        {"partner search listing two companies",
         [](auto *, Declaratie &d) { d.partener = QStringLiteral("RO765432"); }, {},
         adaugati + QStringLiteral("- selectati partenerul comercial!\r\n")},
        {"carrier without country",
         [](auto *, Declaratie &d) { d.transportator = QStringLiteral("FARA TARA"); }, {},
         adaugati + QStringLiteral("- transportatorul nu are setata tara (setati tara transportatorului)!\r\n")},
        {"plate number with spaces",
         [](auto *, Declaratie &d) { d.nrAuto = QStringLiteral("CJ 01 ABC"); }, {},
         adaugati + QStringLiteral("- numarul de inmatriculare CJ 01 ABC poate contine numai litere mari si cifre, fara "
                                   "spatii!\r\n")},
        {"weight of 0 on a listed line", {},
         [](TanafPrelRoTransportFM *f) {
             // Both the unit weight and the line weight are set to zero directly in the list,
             // after it was filled. Row 0 of the list is position 1 in the message.
             f->listaProduseLV->setText(0, TanafPrelRoTransportFM::colGrNeta, QStringLiteral("0"));
             f->listaProduseLV->setText(0, TanafPrelRoTransportFM::colTotGrNeta, QStringLiteral("0,00"));
         },
         adaugati + QStringLiteral("- greutate pozitia 1\r\n")},
        {"tariff code of three digits", {},
         [](TanafPrelRoTransportFM *f) {
             f->listaProduseLV->setText(0, TanafPrelRoTransportFM::colCodTarifar, QStringLiteral("847"));
         },
         adaugati + QStringLiteral("- cod tarifar pozitia 1\r\n")},
        {"transport date a week ago",
         [](auto *, Declaratie &d) { d.data = QDate::currentDate().addDays(-7); }, {},
         adaugati + QStringLiteral("- data transportului nu poate fi mai veche de 5 zile fata de data curenta!\r\n")},
        {"no documents, no goods, no unloading street: every line, focus on the first",
         [](auto *, Declaratie &d) {
             // Documents and goods are removed before filling and the street after it. The
             // expected text also fixes the order of the lines: documents, goods, street.
             d.documente.clear();
             d.marfuri.clear();
         },
         [](TanafPrelRoTransportFM *f) { f->descarcare.stradaEB->clear(); },
         adaugati + QStringLiteral("- informatiile despre documente (tip documente/serie/data)!\r\n- produse "
                                   "transportate!\r\n- strada descarcare!\r\n"),
        },
        {"intra-EU delivery to a Romanian partner, the country question answered No",
         [](auto *, Declaratie &d) {
             // Only the operation and the border point change, so the partner stays the default
             // Romanian one. That raises the country question, and answering No turns it into a
             // refusal line.
             d.operatiune = QStringLiteral("20");
             d.ptf = QStringLiteral("Nadlac");
         },
         {}, adaugati + QStringLiteral("- cod tara partener comercial - sa nu fie RO\r\n"),
         {QStringLiteral("CodTara partener comercial este RO.")}},
    };
    for (const CazVerificare &c : cazuri) {
        SCOPED_TRACE(c.nume);
        Declaratie d;
        if (c.pregateste)
            c.pregateste(w, d);
        // The order matters: compune writes the data into the window, so a change made in the list
        // or in a box before it could be overwritten.
        compune(d);
        if (c.dupa)
            c.dupa(w);
        // The scripted answers are set up after the window is filled, so they serve the validation
        // alone.
        testsupport::ScriptedDialogs dialoguri;
        for (const QString &q : c.intrebariRefuzate)
            dialoguri.answerNo(q);
        // The whole text is compared, so an extra line fails the case just as a missing one does.
        EXPECT_EQ(w->valideazaDeclaratie(), c.mesaj);
    }

    // A refused declaration writes nothing: no row, no file.
    Declaratie d;
    // The same plate is refused in the table above. Here it goes through the save button, to show
    // that the refusal reaches the operator as a message and stops the save.
    d.nrAuto = QStringLiteral("CJ 01 ABC");
    compune(d);
    w->preluareCorectaCB->setChecked(true);
    {
        testsupport::ScriptedDialogs dialoguri;
        dialoguri.expect(QStringLiteral("poate contine numai litere mari si cifre"), platform::ui::Ok,
                         QStringLiteral("Atentionare"));
        w->salveazaSiGenereazaFisierBBClick();
    }
    EXPECT_EQ(numarRanduri(QStringLiteral("rot_anaf_etransport")), "0");
    // QDir also gives an empty list for a folder that does not exist, so the check holds whether
    // or not the folder was created.
    EXPECT_TRUE(QDir(dosar.filePath(QStringLiteral("xml"))).entryList(QDir::Files).isEmpty());
    fotografiaza(w, "etransport-declaratie");
}

// Four declarations are saved in turn, each compared with its stored XML and passed to the
// validator. The database is then read once for the details of the first and for the places kept
// by all four.
TEST_F(EtransportTest, EveryKindOfDeclarationIsWrittenAsAFileTheAuthorityAccepts)
{
    // Without the validator the test is reported as skipped, not failed. The checks on stored rows
    // further down are then skipped as well.
    if (!QFileInfo(validatorEtransport()).isFile())
        GTEST_SKIP() << "the e-transport validator is missing: " << validatorEtransport().toStdString();
    // A real delivery note is created so that its id can travel with the declared document and be
    // found again in the iddoc column.
    const int aviz = document(QStringLiteral("AE"), QStringLiteral("2"), QStringLiteral("AV 7"));
    struct Caz
    {
        const char *nume;
        Declaratie d;
    };
    Declaratie national;
    national.remorca1 = QStringLiteral("CJ02XYZ");
    // The remark contains an ampersand and angle brackets, characters that must be escaped for the
    // XML to stay well formed. The second product's name does the same with quotes.
    national.documente << DocumentDeclarat{QStringLiteral("30"), QStringLiteral("AV 7"), QDate::currentDate(),
                                           QStringLiteral("aviz & anexa <1>"), QString::number(aviz)};
    MarfaDeclarata manual;
    manual.denumire = QStringLiteral("Cabluri \"UTP\" & conectori");
    // The dot separates thousands and the comma decimals, so this is 1234.5. At price 2 the line
    // is worth 2469.00, and at 0,125 net per unit it weighs 154.3125, stored as 154.31.
    manual.cant = QStringLiteral("1.234,5");
    manual.pret = QStringLiteral("2");
    manual.neta = QStringLiteral("0,125");
    manual.bruta = QStringLiteral("0,2");
    manual.codTaric = QStringLiteral("8544");
    manual.cod = QStringLiteral("CAB-1");
    national.marfuri << manual;
    Declaratie achizitie;
    achizitie.operatiune = QStringLiteral("10");
    achizitie.partener = QStringLiteral("BUDA KFT");
    achizitie.ptf = QStringLiteral("Petea");
    // An acquisition enters at a border point, which takes the place of the loading county. Its
    // stored row is expected as 10:-:40:1.
    achizitie.judetIncarcare.clear();
    Declaratie livrare;
    livrare.operatiune = QStringLiteral("20");
    livrare.partener = QStringLiteral("BUDA KFT");
    livrare.ptf = QStringLiteral("Nadlac");
    // The mirror of the acquisition: the goods leave at a border point, so the unloading county is
    // the one left out, giving 20:12:-:4.
    livrare.judetDescarcare.clear();
    Declaratie corectie;
    corectie.uitCorectie = StandInAnaf::uit(7);
    const QList<Caz> cazuri{{"national transport, two documents and two goods", national},
                            {"intra-EU acquisition entering at a border point", achizitie},
                            {"intra-EU delivery leaving at a border point", livrare},
                            {"correction of an earlier declaration", corectie}};
    // The order of the list matters after the loop: the national case must be saved first to have
    // the smallest id, and the last query lists the operations by id.
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.nume);
        compune(c.d);
        // Validation is called separately for the two operations with a foreign partner, inside
        // its own block, so the scripted dialogs are gone before genereaza runs.
        if (c.d.operatiune != QLatin1String("30")) {
            testsupport::ScriptedDialogs d; // the partner is not Romanian: no question
            EXPECT_EQ(w->valideazaDeclaratie(), QString());
        }
        const int id = genereaza();
        // The id is needed by the queries below, so a failed save ends the test here.
        ASSERT_GT(id, 0);
        QFile f(w->ultimulFisier);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString continut = QString::fromUtf8(f.readAll());
        // The file, decoded as UTF-8, must equal the text kept in the database character by
        // character.
        EXPECT_EQ(company.scalar(QStringLiteral("SELECT mesaj_xml FROM rot_anaf_etransport WHERE id = :id"), {{"id", id}}),
                  continut);
        // The file name carries the declarant's code, the same 12345678 stored in coddeclarant,
        // and the company name without its spaces.
        EXPECT_TRUE(w->ultimulFisier.contains(QStringLiteral("UBL_ETransport_12345678_CAROSTRANSPORTSRL_")));
        // valideaza returns an empty text for an accepted file. On failure the whole XML is
        // printed beside its errors.
        EXPECT_EQ(valideaza(w->ultimulFisier), QString()) << continut.toStdString();
        // The window is cleared for the next declaration, the loading place kept.
        EXPECT_EQ(w->listaProduseLV->itemCount(), 0);
        EXPECT_FALSE(w->salveazaSiGenereazaFisierBB->isEnabled());
    }

    // The stored rows of the national declaration.
    const QString id = company.scalar(QStringLiteral("SELECT min(id) FROM rot_anaf_etransport"));
    // Since scalar gives back one value, the rows are packed into one string. In SQL a NULL joined
    // with || makes the whole row NULL and string_agg skips it, so the nullable idreper goes
    // through COALESCE.
    EXPECT_EQ(company.scalar(QStringLiteral(
                                 "SELECT string_agg(nrcrt || '|' || codtarifar || '|' || codscopoperatiune || '|' || "
                                 "cantitate::numeric(12,2) || '|' || codunitatemasura || '|' || totalgreutateneta::numeric(12,2) "
                                 "|| '|' || valoareleifaratva::numeric(12,2) || '|' || COALESCE(idreper::text, 'NULL') || '|' "
                                 "|| refdeclarant, ';' ORDER BY nrcrt) FROM rot_anaf_etransport_bunuri WHERE "
                                 "id_rot_anaf_etransport = :id"),
                             {{"id", id}}),
              "1|8471|300101|2.00|KGM|5.00|2469.00|NULL|;2|8544|300101|1234.50|KGM|154.31|2469.00|NULL|CAB-1");
    // The first document was declared without an id and keeps NULL, while the delivery note keeps
    // the id of the row created above.
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT string_agg(tipdocument || '|' || numardocument || '|' || "
                                            "COALESCE(iddoc::text, 'NULL'), ';' ORDER BY tipdocument) FROM "
                                            "rot_anaf_etransport_documentetransport WHERE id_rot_anaf_etransport = :id"),
                             {{"id", id}}),
              QStringLiteral("20|FS 101|NULL;30|AV 7|") + QString::number(aviz));
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT coddeclarant || '|' || partener_cod || '|' || codtransportator || '|' "
                                            "|| nrremorca1 || '|' || locincarcare_codjudet || '|' || COALESCE(codptf, "
                                            "'NULL') FROM rot_anaf_etransport WHERE id = :id"),
                             {{"id", id}}),
              "12345678|7654321|1234567|CJ02XYZ|12|NULL");
    // The delivery and the acquisition keep only the place their operation needs.
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT string_agg(codtipoperatiune || ':' || COALESCE(locincarcare_codjudet::text, "
                                            "'-') || ':' || COALESCE(locdescarcare_codjudet::text, '-') || ':' || "
                                            "COALESCE(codptf, '-'), ',' ORDER BY id) FROM rot_anaf_etransport")),
              "30:12:40:-,10:-:40:1,20:12:-:4,30:12:40:-");
}

// The error is provoked in the save itself: the declaration passes the checks, then a value cannot
// be converted. The message has the title of a save error, not that of a refused check.
TEST_F(EtransportTest, AFailedSaveLeavesNoRowAndTheWindowAsTyped)
{
    compune(Declaratie());
    // 31 February has the right form but is no calendar date. It is written into the list after
    // filling, because a QDate could not carry it.
    w->listaDocumenteLV->setText(0, TanafPrelRoTransportFM::colDocData, QStringLiteral("31.02.2026"));
    w->preluareCorectaCB->setChecked(true);
    {
        testsupport::ScriptedDialogs d;
        d.expect(QStringLiteral("Informatiile nu au fost salvate.\r\n'31.02.2026' nu este o data valida"),
                 platform::ui::Ok, QStringLiteral("Eroare salvare!"));
        w->salveazaSiGenereazaFisierBBClick();
    }
    EXPECT_EQ(numarRanduri(QStringLiteral("rot_anaf_etransport")), "0");
    // The goods table is counted as well as the declaration table, so a half-finished save would
    // show here.
    EXPECT_EQ(numarRanduri(QStringLiteral("rot_anaf_etransport_bunuri")), "0");
    EXPECT_EQ(w->listaProduseLV->itemCount(), 1);
    // The button stays enabled and the goods stay listed, so the operator can correct the date and
    // try again. After a successful save both are the other way round.
    EXPECT_TRUE(w->salveazaSiGenereazaFisierBB->isEnabled());
}

TEST_F(EtransportTest, GoodsRowRecomputesValuesAndWeightsFromTheBoxBeingTyped)
{
    struct Pas
    {
        // A pointer to member lets the table name a box without a window. The loop joins it to w
        // when the step is played.
        QLineEdit *TanafPrelRoTransportFM::*caseta;
        const char *text;
    };
    struct Caz
    {
        const char *nume;
        // When true, gross weight follows net weight, so a case typing only the net weight expects
        // both to be filled.
        bool egale;
        QList<Pas> pasi;
        QStringList asteptat; // quantity|price|total|net|gross|line net|line gross
    };
    using W = TanafPrelRoTransportFM;
    // A typed box keeps its text, while a computed one gets two decimals. Total 100 for 3 units
    // gives price 33,33 and the total stays 100, not 99,99. Net 0,333 settles at 0,33 once the
    // quantity is typed again, and the line weight is 3 x 0,33 = 0,99.
    const QList<Caz> cazuri{
        {"price typed after the quantity", true, {{&W::cantEB, "3"}, {&W::pretEB, "1.234,50"}},
         {"3", "1.234,50", "3.703,50", "", "", "", ""}},
        {"a total typed afterwards gives the price", true,
         {{&W::cantEB, "3"}, {&W::pretEB, "1.234,50"}, {&W::totalEB, "100"}}, {"3", "33,33", "100", "", "", "", ""}},
        {"net weight typed last, then the quantity again: the row settles", true,
         {{&W::cantEB, "3"}, {&W::greutateNetaEB, "0,333"}, {&W::cantEB, "3"}},
         {"3", "", "", "0,33", "0,33", "0,99", "0,99"}},
        {"line net weight without quantity is emptied", false, {{&W::totalGreutateNetaEB, "5"}},
         {"", "", "", "", "", "", ""}},
        {"gross per unit on its own when weights differ", false, {{&W::cantEB, "4"}, {&W::greutateBrutaEB, "1,5"}},
         {"4", "", "", "", "1,5", "", "6,00"}},
        {"a zero quantity gives no price", true, {{&W::cantEB, "0"}, {&W::totalEB, "10"}},
         {"0", "", "10", "", "", "", ""}},
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.nume);
        w->pastreazaCodTarifarCB->setChecked(false);
        // The boxes are emptied before each case, since a value left from the previous one would
        // enter the new computation.
        w->golesteCampuriProdus();
        w->greutateEgalaCB->setChecked(c.egale);
        for (const Pas &p : c.pasi) {
            (w->*p.caseta)->setText(QString::fromUtf8(p.text));
            // The box passed in tells which value the operator has just typed. With the same three
            // boxes filled, the price gives the total or the total gives the price depending on
            // it.
            w->recalculeazaValoriSiGreutati(w->*p.caseta);
        }
        // The extra parentheses keep the commas inside the braces from being read as separate
        // macro arguments.
        EXPECT_EQ((QStringList{w->cantEB->text(), w->pretEB->text(), w->totalEB->text(), w->greutateNetaEB->text(),
                               w->greutateBrutaEB->text(), w->totalGreutateNetaEB->text(), w->totalGreutateBrutaEB->text()}),
                  c.asteptat);
    }

    // Adding: a name already listed asks, Yes replaces, No appends; a net
    // weight above the gross one is refused.
    compune(Declaratie());
    // Lower case and outer spaces are deliberate: the question below names LAPTOP, so the name is
    // matched with the row already listed regardless of both.
    w->descrServEB->setText(QStringLiteral(" laptop "));
    w->cantEB->setText(QStringLiteral("1"));
    w->pretEB->setText(QStringLiteral("10"));
    w->greutateNetaEB->setText(QStringLiteral("2"));
    w->greutateBrutaEB->setText(QStringLiteral("1"));
    w->codTarifarEB->setText(QStringLiteral("8471"));
    w->denumireCodTarifarEB->setText(QStringLiteral("Masini"));
    w->scopOperatiuneEB->setText(QStringLiteral("300101"));
    w->denumireScopOperatiuneEB->setText(QStringLiteral("Comercializare"));
    {
        testsupport::ScriptedDialogs d;
        d.expect(QStringLiteral("Completati :\r\n- greutatea NETA < BRUTA \r\n"), platform::ui::Ok,
                 QStringLiteral("Atentionare"));
        w->scrieProdusInLista(true);
    }
    w->greutateBrutaEB->setText(QStringLiteral("2"));
    // Yes comes first and replaces row 1, so the second pass meets the same name in the same
    // position. No then appends.
    for (int raspuns : {platform::ui::Yes, platform::ui::No}) {
        // The product boxes are filled again in each pass, while the purpose typed once above
        // serves both.
        w->descrServEB->setText(QStringLiteral(" laptop "));
        w->cantEB->setText(QStringLiteral("1"));
        w->pretEB->setText(QStringLiteral("10"));
        w->greutateNetaEB->setText(QStringLiteral("2"));
        w->greutateBrutaEB->setText(QStringLiteral("2"));
        w->codTarifarEB->setText(QStringLiteral("8471"));
        w->denumireCodTarifarEB->setText(QStringLiteral("Masini"));
        testsupport::ScriptedDialogs d;
        d.expect(QStringLiteral("Produsul LAPTOP este deja in lista in pozitia 1."), raspuns);
        w->scrieProdusInLista(true);
    }
    // One row from compune, none from the refused weight, none more from Yes, one from No: two in
    // all. The 1 in the first row has replaced the default quantity of 2.
    EXPECT_EQ(w->listaProduseLV->itemCount(), 2);
    EXPECT_EQ(w->listaProduseLV->text(0, TanafPrelRoTransportFM::colCant), "1");
}

// Waits for the connector's answer to the window's call.
bool asteaptaCererea(TanafPrelRoTransportFM *w)
{
    QElapsedTimer t;
    t.start();
    // The answer arrives through the Qt event loop, so waiting must keep processing events. Each
    // pass takes at most 50 ms and the wait ends after 20 seconds.
    while (w->CppWebBrowser1->inCurs() && t.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // The state is read again instead of judging by the time, so an answer that arrives right at
    // the limit still counts.
    return !w->CppWebBrowser1->inCurs();
}

// The path runs from saving with sending switched on, through the connector's answer and one timer
// tick, to the text on the delivery note. The note is then written again by direct call, and once
// more with the option off.
TEST_F(EtransportTest, SentDeclarationGetsItsUitWrittenOntoTheDeliveryNote)
{
    pornesteServer();
    token(QStringLiteral("acces-et"), 0, 7776000, QStringLiteral("E-Transport"));
    principalFM()->optiune190 = 1;
    const int aviz = document(QStringLiteral("AE"), QStringLiteral("2"), QStringLiteral("AV 9"));
    // The trailing space is there on purpose: the expected text has none before the line break, so
    // the old remark is trimmed before the UIT is added.
    company.exec(QStringLiteral("UPDATE doc SET obsnir = 'marfa fragila ' WHERE iddoc = :id"), {{"id", aviz}});
    Declaratie d;
    // The list is assigned, not extended, so the delivery note is the only document, and its id
    // tells where the UIT is to be written.
    d.documente = {DocumentDeclarat{QStringLiteral("30"), QStringLiteral("AV 9"), QDate::currentDate(), QString(),
                                    QString::number(aviz)}};
    compune(d);
    w->trimiteCB->setChecked(true);
    const int id = genereaza();
    ASSERT_GT(id, 0);
    EXPECT_TRUE(w->Timer1->isActive());
    // Waiting for the answer processes events, so a running timer could tick by itself in the
    // meantime and upset the count.
    w->Timer1->stop(); // the ticks are driven below
    ASSERT_TRUE(asteaptaCererea(w));
    w->Timer1Timer();
    // The value 100 marks the end of the waiting. The rejection test relies on the same limit when
    // it requires the counter to stay below it.
    EXPECT_EQ(w->incercariUIT, 100);
    const QString uit = StandInAnaf::uit(1);
    EXPECT_TRUE(w->rezultatGenerareMM->toPlainText().startsWith(QStringLiteral("UIT: ") + uit + QStringLiteral(" index_incarcare: ")));
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT obsnir FROM doc WHERE iddoc = :id"), {{"id", aviz}}),
              QStringLiteral("marfa fragila\r\nUIT : ") + uit
                  + QStringLiteral("\r\nTransportator :  RO 1234567 CAROS TRANSPORT SRL Nr.auto :CJ01ABC\r\nLoc incarcare : "
                                   "CLUJ Cluj-NapocaMemorandumului28\r\nLoc descarcare : MUNICIPIUL BUCURESTI "
                                   "BucurestiStr. Calea Victoriei"));
    // The register's command writes the same text again, with its message.
    {
        testsupport::ScriptedDialogs m;
        m.expect(QStringLiteral("Informatiile au fost actualizate cu SUCCES pe document!"), platform::ui::Ok,
                 QStringLiteral("SUCCES"));
        // An empty return means no error. The text is added after the one already there, not put
        // in its place, as the next query shows.
        EXPECT_EQ(utilityFM()->scrieDateETransportPeDocument(uit, true), QString());
    }
    // Removing the marker and dividing the lost length by 6, its number of characters, counts its
    // occurrences: one from the timer and one from the direct call.
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT (length(obsnir) - length(replace(obsnir, 'UIT : ', ''))) / 6 FROM doc "
                                            "WHERE iddoc = :id"),
                             {{"id", aviz}}),
              "2");
    // With option 190 off nothing is written.
    principalFM()->optiune190 = 0;
    // With the option off the call still returns an empty text: being switched off is not reported
    // as an error.
    EXPECT_EQ(utilityFM()->scrieDateETransportPeDocument(uit, true), QString());
    EXPECT_TRUE(stand.greseli().isEmpty()) << stand.greseli().join(QStringLiteral("\n")).toStdString();
}

// The counterpart of the accepted declaration: the timer is ticked by hand until the window gives
// up. The outcome is then read from the report box, the declaration's row and the audit table.
TEST_F(EtransportTest, RejectedDeclarationIsPolledSixTimesAndKeepsTheAuthoritysErrors)
{
    pornesteServer();
    token(QStringLiteral("acces-et"), 0, 7776000, QStringLiteral("E-Transport"));
    // The refusal is set before the declaration is sent. The same text is compared at the end with
    // the audit row, so it must be kept whole.
    stand.respingeDeclaratii = QStringLiteral("E: [BR-020] Greutatea bruta TREBUIE sa fie mai mare decat greutatea neta");
    compune(Declaratie());
    w->trimiteCB->setChecked(true);
    const int id = genereaza();
    ASSERT_GT(id, 0);
    w->Timer1->stop();
    ASSERT_TRUE(asteaptaCererea(w));
    for (int tic = 0; tic < 6; ++tic) {
        // Before each tick after the first, the counter must still be under 100, so the window may
        // not stop waiting too early.
        ASSERT_TRUE(tic == 0 || w->incercariUIT < 100);
        w->Timer1Timer();
    }
    const QStringList linii = w->rezultatGenerareMM->toPlainText().split(QLatin1Char('\n'));
    const QString sid = QString::number(id);
    // The conclusion is expected on the first line, above the lines of the single attempts.
    // value(0) gives an empty string when there is no line, so the comparison fails without a
    // crash.
    EXPECT_EQ(linii.value(0), QStringLiteral("Nu am identificat UIT (id inregistrare ") + sid
                                  + QStringLiteral("), verificati trimiterea declaratiei."));
    // The conclusion is worded differently and does not match this filter, so exactly the six
    // attempts are counted.
    EXPECT_EQ(linii.filter(QStringLiteral("nu s-a generat UIT (id inregistrare ") + sid).size(), 6);
    // COALESCE keeps a NULL uit from turning the whole result into NULL. The expected text is
    // status 1 with nothing after the bar.
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT executionstatus || '|' || COALESCE(uit, '') FROM rot_anaf_etransport WHERE id = :id"),
                             {{"id", id}}),
              "1|");
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT error FROM rot_anaf_etransport_audit WHERE id_rot_anaf_etransport = :id"),
                             {{"id", id}}),
              stand.respingeDeclaratii);
}

} // namespace

// Numbers and unloading places of earlier declarations offered again: the
// carrier's vehicles, its trailers from both trailer columns, the partner's
// unloading places; and the goods list saved for later and put back.
TEST_F(EtransportTest, EarlierVehiclesTrailersAndUnloadingPlacesArePickedFromPastDeclarations)
{
    // Two saved declarations make up the history: the default vehicle with a first trailer, then
    // another vehicle with a second trailer and another unloading town.
    Declaratie unu;
    unu.remorca1 = QStringLiteral("CJ02XYZ");
    compune(unu);
    ASSERT_GT(genereaza(), 0);
    Declaratie doi;
    doi.nrAuto = QStringLiteral("B99ZZZ");
    compune(doi);
    // The second trailer and the town are typed into the window after filling, so they belong to
    // this declaration alone.
    w->remorca2EB->setText(QStringLiteral("B77RRR"));
    w->descarcare.localitateEB->setText(QStringLiteral("Ploiesti"));
    ASSERT_GT(genereaza(), 0);

    compune(Declaratie());
    w->nrAutoEB->clear();
    // Reading the list moves the query past its last row, so the cursor has to be placed again
    // before a row is picked.
    auto numere = [this] {
        QStringList n;
        for (w->autoQ->first(); !w->autoQ->eof(); w->autoQ->next())
            n << w->autoQ->field(QStringLiteral("nrauto")).asString().trimmed();
        return n.join(QLatin1Char(','));
    };
    w->afiseazaListaAuto(w->nrAutoEB, false);
    EXPECT_EQ(numere(), "B99ZZZ,CJ01ABC");
    w->autoQ->first();
    // Emitting the grid's signal stands for the operator choosing the current row. The number goes
    // into the box the list was opened for, and the grid closes.
    Q_EMIT w->autoDBG->activated();
    EXPECT_EQ(w->nrAutoEB->text(), "B99ZZZ");
    EXPECT_FALSE(w->autoDBG->isVisible());
    // Trailers come from both trailer columns; a declaration without one
    // gives an empty row, last.
    w->afiseazaListaAuto(w->remorca1EB, false);
    EXPECT_EQ(numere(), "B77RRR,CJ02XYZ,");
    w->autoQ->locate(QStringLiteral("nrauto"), QStringLiteral("B77RRR"));
    // The call names no box: it uses the one given when the list was opened. The vehicle's number
    // must therefore stay as it was.
    w->preiaNumarAuto();
    EXPECT_EQ(w->remorca1EB->text() + QLatin1Char('|') + w->nrAutoEB->text(), "B77RRR|B99ZZZ");

    // The partner's unloading places; the first one is taken at once.
    w->descarcare.localitateEB->clear();
    // Both boxes are emptied so that the values found afterwards can only come from the list of
    // earlier places.
    w->descarcare.stradaEB->clear();
    w->BitBtn2->click();
    // isVisibleTo asks whether the grid would show if the window did, so the answer does not
    // depend on the window being on screen. The second click on the button hides it again.
    ASSERT_TRUE(w->locDescarcareDBG->isVisibleTo(w));
    // The two places are Bucuresti from the first declaration and Ploiesti from the second.
    EXPECT_EQ(w->locDescarcareQ->recordCount(), 2);
    EXPECT_EQ(w->descarcare.localitateEB->text() + QLatin1Char('|') + w->descarcare.stradaEB->text() + QLatin1Char('|')
                    + w->judetDescarcareDBLCB->keyValue(),
                "Bucuresti|Calea Victoriei|40");
    w->BitBtn2->click();
    EXPECT_FALSE(w->locDescarcareDBG->isVisibleTo(w));

    // The goods list saved for later survives clearing the window.
    ASSERT_EQ(w->listaProduseLV->itemCount(), 1);
    QMenu *meniu = nullptr;
    // The menu is found by the beginning of one of its captions, so changing that caption means
    // changing this search too.
    for (QMenu *m : w->findChildren<QMenu *>())
        for (QAction *a : m->actions())
            if (a->text().startsWith(QStringLiteral("SALVEAZA TEMPORAR pozitiile din DECLARATIE")))
                meniu = m;
    ASSERT_NE(meniu, nullptr);
    // Commands are also chosen by the beginning of their caption. The pointer is used without a
    // check here, which the ASSERT above makes possible.
    auto comanda = [meniu](const QString &inceput) {
        for (QAction *a : meniu->actions())
            if (a->text().startsWith(inceput))
                a->trigger();
    };
    {
        testsupport::ScriptedDialogs d;
        d.expect(QStringLiteral("Salvarea datelor a fost efectuata cu SUCCES."));
        comanda(QStringLiteral("SALVEAZA TEMPORAR"));
    }
    // The list is emptied and the totals computed again, so the 5,00 at the end can only come from
    // the goods put back.
    w->listaProduseLV->clear();
    w->calculeazaTotalGreutati();
    {
        testsupport::ScriptedDialogs d;
        d.expect(QStringLiteral("Refacerea datelor a fost efectuata cu SUCCES."));
        comanda(QStringLiteral("REFA pozitiile"));
    }
    ASSERT_EQ(w->listaProduseLV->itemCount(), 1);
    EXPECT_EQ(w->listaProduseLV->text(0, TanafPrelRoTransportFM::colDenumire), "Laptop");
    EXPECT_EQ(w->totalNetEB->text(), "5,00");
}

// A product picked from the catalogue fills the goods row with its code,
// unit, price, weight (net, and gross when both are equal) and tariff code.
TEST_F(EtransportTest, ProductPickedFromTheCatalogueFillsTheGoodsRow)
{
    // The unit must exist before the lists are loaded again, or KG could not be shown in its box.
    // ON CONFLICT lets the row be there already.
    company.exec(QStringLiteral("INSERT INTO um (um) VALUES ('KG') ON CONFLICT DO NOTHING"));
    w->initializeazaListe(false);
    w->descrServEB->setText(QStringLiteral("cabl"));
    QString cautat;
    // The hook plays the catalogue: it notes the text searched for, sets the fields of a chosen
    // product and returns 1 as the dialog's result.
    testsupport::ModalHookGuard hook([&cautat](QDialog *d) {
        auto *n = qobject_cast<TnomenclatorFM *>(d);
        EXPECT_NE(n, nullptr);
        if (!n)
            return 0;
        cautat = n->denumireCautata;
        // The operator's choice, as the catalogue leaves it at closing.
        n->idReperSelectat = 17;
        n->codSelectat = QStringLiteral("CB-1");
        n->denumireSelectata = QStringLiteral("Cablu cupru");
        n->umSelectata = QStringLiteral("KG");
        // Three decimals here and four in the weight show that picked values are written in full,
        // as 12,125 and 1,0625, without rounding to two.
        n->pretFaraTvaSelectat = 12.125;
        n->greutateSelectata = 1.0625;
        n->codTaricSelectat = QStringLiteral("85444290");
        n->denCodTaricSelectat = QStringLiteral("Conductori electrici");
        return 1;
    });
    QKeyEvent jos(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // sendEvent delivers the key at once and returns after it was handled, so the catalogue has
    // already closed when the boxes are read.
    QApplication::sendEvent(w->descrServEB, &jos);
    EXPECT_EQ(cautat, "cabl");
    EXPECT_EQ(QStringList({w->idreperEB->text(), w->codReperEB->text(), w->descrServEB->text(), w->umLCB->currentText(),
                           w->pretEB->text(), w->greutateNetaEB->text(), w->greutateBrutaEB->text(),
                           w->codTarifarEB->text(), w->denumireCodTarifarEB->text()})
                  .join(QLatin1Char('|')),
              "17|CB-1|Cablu cupru|KG|12,125|1,0625|1,0625|85444290|Conductori electrici");
}

// The box entered turns cream and the one left goes back; the border-point
// grid takes no part.
TEST_F(EtransportTest, FocusColourFollowsTheBoxEntered)
{
    // The colours are asked from the program itself, so the test holds whatever shades are
    // configured there.
    const QColor crem = utilityFM()->alegeCuloareFundal(true);
    const QColor normal = utilityFM()->alegeCuloareFundal(false);
    // The focus event is sent directly, so the test needs no active window. No FocusOut is sent:
    // the box left behind is restored when the next one is entered.
    auto intra = [](QWidget *c) {
        QFocusEvent e(QEvent::FocusIn);
        QApplication::sendEvent(c, &e);
    };
    intra(w->nrAutoEB);
    EXPECT_EQ(w->nrAutoEB->palette().color(QPalette::Base), crem);
    intra(w->cantEB);
    EXPECT_EQ(w->cantEB->palette().color(QPalette::Base), crem);
    EXPECT_EQ(w->nrAutoEB->palette().color(QPalette::Base), normal);
    intra(w->ptfDBG);
    EXPECT_EQ(w->cantEB->palette().color(QPalette::Base), crem);
    // The grid does not become the previous control, so the quantity box is still remembered as
    // the one to restore when another box is entered.
    EXPECT_EQ(w->controlAnterior, w->cantEB);
}
