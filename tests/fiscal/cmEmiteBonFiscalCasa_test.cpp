// The till's register operations: the one menu of this computer's model, the
// reports sent through the stand-in of the maker's program (with the Z
// question where the model asks it), the save button's keys, and the
// response time of a resident maker's program kept in the register row.

#include "fixturaFereastraBon.h"

#include "fiscal/cmCodProdusUMTVA.h"
#include "fiscal/cmSamsungOCX.h"
#include "fiscal/cmSertarIntroducereExtragere.h"
#include "fiscal/cmTastaturaBlocheazaDeblocheaza.h"
#include "platform/db/query.h"
#include "registruAC260.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

using testsupport::ScriptedDialogs;

namespace {

// Held once because the refusing and the accepting pass of the report test expect the same
// question.
const QString kIntrebareZ = QStringLiteral("Doriti obtinerea raportului fiscal zilnic ( Z ) ?");

// Adds two ways of reading the outcome to the shared till fixture: the menu that is showing, and
// the response time as the database holds it, which the field in the window alone could not prove.
class OperatiiCasaTest : public FereastraBonTest
{
protected:
    // Asks each menu's action for visibility, since a QMenu itself counts as visible only while it
    // is popped up. Returns null when no listed menu shows, so a caller must be ready for that.
    QMenu *meniuVizibil(TcmEmiteBonFiscalFM *w)
    {
        QMenu *gasit = nullptr;
        int vizibile = 0;
        for (QMenu *m : {w->DatecsMI, w->ActivaMI, w->EltradeMI, w->PartnerMI, w->SamsungMI, w->ACLASMI, w->DAISYMI,
                         w->DatecsMIModelNou, w->FiscalnetMI})
            if (m->menuAction()->isVisible()) {
                gasit = m;
                ++vizibile;
            }
        // A non-fatal check: with two menus showing the test is marked as failed, but the last one
        // found is still returned and the caller goes on.
        EXPECT_LE(vizibile, 1);
        return gasit;
    }
    // Reads the column from the database by the id that casa() returned. The cast to text lets
    // COALESCE put the word NULL in place of an SQL null, so an unset time stays distinct from a
    // stored 0.
    QString timpRaspunsStocat(int id)
    {
        return company.scalar(
            QStringLiteral("SELECT COALESCE(timpraspuns::text, 'NULL') FROM cmnumarlogic WHERE idcmnumarlogic = %1")
                .arg(id));
    }
};

TEST_F(OperatiiCasaTest, OnlyTheMenuOfThisComputersModelIsShown)
{
    // A null name means that no menu may show for that model, as for 3, 8, 9 and 21. The other
    // nine models pair one to one with the nine menus that meniuVizibil() looks at.
    const QList<QPair<int, const char *>> cazuri = {
        {1, "DatecsMI"}, {2, "ActivaMI"},  {4, "EltradeMI"}, {5, "PartnerMI"},         {6, "SamsungMI"},
        {7, "ACLASMI"},  {10, "DAISYMI"},  {11, "DatecsMIModelNou"}, {12, "FiscalnetMI"}, {3, nullptr},
        {8, nullptr},    {9, nullptr},     {21, nullptr}};
    for (const auto &[model, meniu] : cazuri) {
        SCOPED_TRACE(model);
        // The previous model's row has to go before the next one is added, so that each pass opens
        // the window with a single register row.
        company.exec(QStringLiteral("DELETE FROM cmnumarlogic"));
        casa(model, nullptr);
        TcmEmiteBonFiscalFM *w = deschide();
        QMenu *m = meniuVizibil(w);
        // Both sides turn a null pointer into an empty string. For model 3 that compares empty
        // with empty, and a menu showing there by mistake would appear by name in the failure.
        EXPECT_EQ(m ? m->objectName() : QString(), meniu ? QString::fromLatin1(meniu) : QString());
        // The model-6 connect button shows while that register is not connected.
        EXPECT_EQ(!w->conecteazaCMSamsungOCXBB->isHidden(), model == 6);
        w->close();
    }
}

TEST_F(OperatiiCasaTest, ReportsReachTheMakersProgramAndZAsksWhereTheModelAsks)
{
    struct Caz
    {
        int model;
        const char *standin;
        QString intrare;
        bool intrebare;
        QByteArray fisier;
        QString mesaj; // what the maker's program answers, shown by the driver
    };
    // Entry texts are written as each model's menu has them, spacing included. Models 10, 11 and
    // 12 ask before Z while model 7 does not, and on model 10 the X and Z files differ in one
    // digit: XZREPORT;2 against XZREPORT;0.
    const QList<Caz> cazuri = {
        {1, "datecs", QStringLiteral("Raport X (fara golire)"), false,
         "H,2,______,_,__;\r\nA,1,______,_,__;;;X;;;\r\nF,1,______,_,__;\r\n", {}},
        {7, "aclas", QStringLiteral("Raport Z ( cu inchidere zi )"), false, "Z;\r\n", {}},
        {7, "aclas", QStringLiteral("Inchide fortat bonul"), false, "I;\r\n", {}},
        {10, "daisy", QStringLiteral("Raport X ( informativ - fara golire )"), false,
         "X,1,______,_,__;XZREPORT;2;;\r\n", {}},
        {10, "daisy", QStringLiteral("Raport Z ( fiscal - cu golire )"), true, "X,1,______,_,__;XZREPORT;0;;\r\n", {}},
        {11, "datecsnou", QStringLiteral("Raport Z (cu golire)"), true,
         "H,2,______,_,__;\r\nA,1,______,_,__;;;Z;;;\r\nF,1,______,_,__;\r\n", {}},
        {12, "fiscalnet", QStringLiteral("Raport Z ( fiscal - cu golire )"), true, "Z^\r\n",
         QStringLiteral("Bon fiscal generat corect!")},
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.intrare.toStdString() + " model " + std::to_string(c.model));
        company.exec(QStringLiteral("DELETE FROM cmnumarlogic"));
        casa(c.model, c.standin);
        TcmEmiteBonFiscalFM *w = deschide();
        QAction *a = intrare(meniuVizibil(w), c.intrare);
        // Fatal, because the action is dereferenced below. It ends the whole test, so the
        // remaining models are not tried after an entry that was not found.
        ASSERT_TRUE(a);
        // The refusal has to run before the acceptance, which creates the file. The print file is
        // removed first because an earlier case may have left one, as the model 10 X report does
        // just before the model 10 Z report.
        if (c.intrebare) {
            // No: nothing is sent.
            QFile::remove(fisierPrint);
            {
                ScriptedDialogs d;
                d.expect(kIntrebareZ, platform::ui::No);
                a->trigger();
            }
            EXPECT_FALSE(QFile::exists(fisierPrint));
        }
        {
            ScriptedDialogs d;
            // The script follows the order on screen: first the question, then the program's
            // answer. Model 12 needs both, model 7 neither.
            if (c.intrebare)
                d.expect(kIntrebareZ, platform::ui::Yes);
            if (!c.mesaj.isEmpty())
                d.expect(c.mesaj);
            a->trigger();
        }
        // Compared as raw bytes, so separators and the closing carriage return and line feed count
        // as much as the command itself.
        EXPECT_EQ(citeste(fisierPrint), c.fisier);
        w->close();
    }
}

TEST_F(OperatiiCasaTest, SamsungEntriesCallTheRegisterAndTheConnectButtonOpensTheDay)
{
    RegistruAC260 *registru = nullptr;
    seteazaCreareControlAC260([&registru] {
        auto r = std::make_unique<RegistruAC260>();
        r->dataOra = QDateTime::currentDateTime().toString(QStringLiteral("yyyy.MM.dd hh:mm:ss"));
        // The day starts closed, so finding it open after the connect button can only be the
        // result of connecting.
        r->ziDeschisa = false;
        registru = r.get();
        return r;
    });
    casa(6, nullptr);
    TcmEmiteBonFiscalFM *w = deschide();
    ASSERT_FALSE(w->conecteazaCMSamsungOCXBB->isHidden());
    {
        ScriptedDialogs d;
        d.expect(QStringLiteral("Ziua de lucru a fost deschisa in casa de marcat cu SUCCES"));
        w->conecteazaCMSamsungOCXBB->click();
    }
    ASSERT_TRUE(registru);
    EXPECT_TRUE(w->conecteazaCMSamsungOCXBB->isHidden());
    EXPECT_EQ(cmSamsungOCXFM()->portCasa, registru->portRegistru);
    EXPECT_TRUE(registru->ziDeschisa) << registru->apeluri.join(QLatin1Char('\n')).toStdString();

    // The Z report goes without a question.
    registru->apeluri.clear();
    {
        ScriptedDialogs d;
        d.expect(QStringLiteral("Ziua este inchisa la casa de marcat."));
        intrare(w->SamsungMI, QStringLiteral("Raport Z   ( Inchidere zi )"))->trigger();
    }
    EXPECT_TRUE(registru->apeluri.join(QLatin1Char(' ')).contains(QStringLiteral("DayClose")))
        << registru->apeluri.join(QLatin1Char('\n')).toStdString();
    registru->apeluri.clear();
    intrare(w->SamsungMI, QStringLiteral("Oprire mesaj eroare casa marcat"))->trigger();
    EXPECT_TRUE(registru->apeluri.join(QLatin1Char(' ')).contains(QStringLiteral("SendClear")));
    w->close();
    // The installed factory captures the local pointer by reference, so it must be taken out
    // before that variable goes out of scope.
    seteazaCreareControlAC260({});
}

TEST_F(OperatiiCasaTest, ResponseTimeIsKeptInTheRegisterRowOnlyInResidentMode)
{
    {
        // Not resident: the pair is hidden and a change stores nothing.
        const int id = casa(10, "daisy");
        TcmEmiteBonFiscalFM *w = deschide();
        EXPECT_TRUE(w->timpRaspunsEB->isHidden());
        EXPECT_TRUE(w->timpRaspunsLL->isHidden());
        w->timpRaspunsEB->setText(QStringLiteral("9"));
        EXPECT_EQ(timpRaspunsStocat(id), QStringLiteral("NULL"));
        w->close();
    }
    company.exec(QStringLiteral("DELETE FROM cmnumarlogic"));
    // The extra columns switch resident mode on and store 6 seconds, which the field must show as
    // soon as the window opens.
    const int id = casa(10, "daisy", {{"residentmode", "1"}, {"timpraspuns", 6}});
    TcmEmiteBonFiscalFM *w = deschide();
    ASSERT_FALSE(w->timpRaspunsEB->isHidden());
    EXPECT_FALSE(w->timpRaspunsLL->isHidden());
    EXPECT_EQ(w->timpRaspunsEB->text(), QStringLiteral("6"));
    // Changing the text is enough to store it: no key, button or loss of focus is involved.
    w->timpRaspunsEB->setText(QStringLiteral("7"));
    EXPECT_EQ(timpRaspunsStocat(id), QStringLiteral("7"));
    // What is not a whole number of seconds of 0 or more never reaches the row.
    for (const QString t : {QStringLiteral("-3"), QStringLiteral("2,5"), QStringLiteral("-")}) {
        // setText sends no key events, so this exercises the check made before storing and not the
        // one on typed characters. The row must still hold the 7 stored just above.
        w->timpRaspunsEB->setText(t);
        EXPECT_EQ(timpRaspunsStocat(id), QStringLiteral("7")) << t.toStdString();
    }
    {
        ScriptedDialogs d;
        d.expect(QStringLiteral("Accepta numai CIFRE !"));
        w->timpRaspunsEB->setText(QStringLiteral("1"));
        w->timpRaspunsEB->setCursorPosition(1);
        // A real key press this time: the letter is answered with a message and does not enter the
        // field.
        QTest::keyClick(w->timpRaspunsEB, Qt::Key_A);
        EXPECT_EQ(w->timpRaspunsEB->text(), QStringLiteral("1"));
    }
    w->timpRaspunsEB->clear();
    // An emptied field is stored as a null, not as 0, which would be a valid time of its own.
    EXPECT_EQ(timpRaspunsStocat(id), QStringLiteral("NULL"));

    // An empty time: the driver waits its 4 seconds, shows "4", and the row keeps it.
    CasaMarcat::milisecundePeSecunda = 100;
    // The resident has to be running before the entry is triggered, because the field and the row
    // are checked as soon as trigger() returns.
    pornesteRezident(fisierPrint, 100);
    intrare(w->DAISYMI, QStringLiteral("Raport X ( informativ - fara golire )"))->trigger();
    EXPECT_EQ(w->timpRaspunsEB->text(), QStringLiteral("4"));
    EXPECT_EQ(timpRaspunsStocat(id), QStringLiteral("4"));
}

TEST_F(OperatiiCasaTest, F1ToF3OnTheSaveButtonGoToTheAmountsWithoutSaving)
{
    casa(1, "datecs");
    TcmEmiteBonFiscalFM *w = deschideActiva();
    // With a line on the receipt there is something to save, so the empty log at the end shows
    // that the keys really did not save.
    linie(w, QStringLiteral("Paine"), QStringLiteral("1"), QStringLiteral("3"));
    const QList<QPair<Qt::Key, QLineEdit *>> taste = {
        {Qt::Key_F1, w->sumaIncasataEB1}, {Qt::Key_F2, w->sumaIncasataEB2}, {Qt::Key_F3, w->sumaIncasataEB3}};
    for (const auto &[tasta, suma] : taste) {
        // Qt gives no focus to a disabled widget, so the button is enabled again before each key.
        w->salveazaBB->setEnabled(true);
        w->salveazaBB->setFocus();
        QTest::keyClick(w->salveazaBB, tasta);
        EXPECT_TRUE(suma->hasFocus());
        // The window keeps its own key codes, not Qt's: F1 gives 112, F2 gives 113 and F3 gives
        // 114.
        EXPECT_EQ(w->ultimaTastaApasata, 112 + (tasta - Qt::Key_F1));
    }
    EXPECT_FALSE(QFile::exists(fisierPrint));
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT count(*) FROM cmlogbonfiscal")), QStringLiteral("0"));
}

TEST_F(OperatiiCasaTest, TheSaveButtonsF10EntryRecordsTheReceiptInTheProgramOnly)
{
    casa(1, "datecs");
    TcmEmiteBonFiscalFM *w = deschide();
    linie(w, QStringLiteral("Paine"), QStringLiteral("1"), QStringLiteral("3"));
    QAction *f10 = nullptr;
    for (QAction *a : w->salveazaBB->actions())
        if (a->text() == QLatin1String("F10 - Inregistreaza bon doar in program"))
            f10 = a;
    ASSERT_TRUE(f10);
    const QString intrebare = QStringLiteral("Bonul fiscal se va inregistra doar in program. Nu se va emite");
    {
        ScriptedDialogs d;
        d.expect(intrebare, platform::ui::No);
        f10->trigger();
    }
    // Counted between the two answers, so the single row found after Yes cannot come from the
    // refused attempt.
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT count(*) FROM cmlogbonfiscal")), QStringLiteral("0"));
    {
        ScriptedDialogs d;
        d.expect(intrebare, platform::ui::Yes);
        f10->trigger();
    }
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT count(*) FROM cmlogbonfiscal")), QStringLiteral("1"));
    EXPECT_FALSE(QFile::exists(fisierPrint));
    // The entry was triggered as an action and not by pressing F10, so no last key is recorded.
    EXPECT_EQ(w->ultimaTastaApasata, 0);
}

TEST_F(OperatiiCasaTest, DrawerAndCodeTableEntriesOpenTheirWindowsModally)
{
    casa(10, "daisy");
    TcmEmiteBonFiscalFM *w = deschide();
    linie(w, QStringLiteral("Paine"), QStringLiteral("1"), QStringLiteral("3"));
    QStringList deschise;
    bool casaAscunsa = false;
    // The hook stands in for running each modal window: it notes which one was asked for and
    // closes it as rejected. It captures locals by reference and is therefore cleared before the
    // test ends.
    platform::ui::setModalHook([&](QDialog *d) {
        if (qobject_cast<TcmSertarIntroducereExtragereFM *>(d))
            deschise << QStringLiteral("sertar");
        if (qobject_cast<TcmCodProdusUMTVAFM *>(d)) {
            deschise << QStringLiteral("coduri");
            // Must be read inside the hook, because by the time trigger() returns the till is
            // showing again.
            casaAscunsa = w->isHidden();
        }
        return int(QDialog::Rejected);
    });
    intrare(w->DAISYMI, QStringLiteral("SERTAR - Introducere / Scoatere numerar"))->trigger();
    intrare(w->DAISYMI,
            QStringLiteral("Configurare  - Corespondenta produse - UM - cota TVA casa de marcat / program"))->trigger();
    EXPECT_EQ(deschise, QStringList({"sertar", "coduri"}));
    // The till hides while the code table is open and comes back after.
    EXPECT_TRUE(casaAscunsa);
    EXPECT_FALSE(w->isHidden());
    // Hiding and showing the till must not cost the customer's receipt its line.
    EXPECT_EQ(w->ListView2->itemCount(), 1);

    // Datecs: the keyboard lock opens from the register menu too.
    platform::ui::setModalHook([&](QDialog *d) {
        if (qobject_cast<TcmTastaturaBlocheazaDeblocheazaFM *>(d))
            deschise << QStringLiteral("tastatura");
        return int(QDialog::Rejected);
    });
    // The window was opened for model 10, whose own menu is the one showing. The entry can still
    // be triggered directly, without going through a visible menu.
    intrare(w->DatecsMI, QStringLiteral("TASTATURA - Blocheaza/Deblocheaza"))->trigger();
    platform::ui::setModalHook({});
    EXPECT_EQ(deschise.last(), QStringLiteral("tastatura"));
}

} // namespace
