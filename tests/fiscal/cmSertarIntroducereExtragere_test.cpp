// Cash put into or taken out of the drawer: the command file each model's
// driver writes (checked by the stand-in of the maker's program), the amount
// forms, the description pieces, the refusals and this computer's register.

#include "fiscal/cmSertarIntroducereExtragere.h"
#include "fiscal/comandaCasaMarcat.h"
#include "fixturaCasaMarcat.h"

#include "platform/db/query.h"
#include "platform/ui/widgets.h"

#include <QLineEdit>
#include <QRadioButton>

namespace {

// Each test drives the real drawer window through its fields and handlers, then judges it by what
// is left behind: the command file on disk, the answer file, the field contents and the dialogs
// shown. The helpers open the window with chosen register settings and run one complete operation,
// so the tests differ mainly in model and input. Expected dialogs have to be scripted before the
// handler that raises them is called, since they open inside that call. The last test leaves the
// helpers aside and lets the window find its register in database rows.
class SertarTest : public CasaMarcatTest
{
protected:
    TcmSertarIntroducereExtragereFM *deschide(const SetariCasaMarcat &s)
    {
        TcmSertarIntroducereExtragereFM *w = cmSertarIntroducereExtragereFM();
        w->show();
        // Assigned after show(): an opened window already holds the register found in the
        // database, as the last test checks, and the test's settings must replace that one.
        w->casaMarcat = s;
        return w;
    }
    // Runs one operation in an operator's order: direction, amount, leaving the amount field,
    // description, send. The handlers are called directly, so the command file can be read as soon
    // as this returns.
    void trimite(TcmSertarIntroducereExtragereFM *w, bool intra, const QString &suma, const QString &descriere)
    {
        (intra ? w->introducereNumerarCB : w->extragereNumerarCB)->setChecked(true);
        w->sumaEB->setText(suma);
        // setText() moves no focus, so the handler for leaving the field has to be called by hand
        // for the amount to be treated as a typed one.
        w->sumaEBExit();
        w->reprezintaEB->setText(descriere);
        w->okBBClick();
    }
};

TEST_F(SertarTest, CommandFileOfEachModel)
{
    // One operation and the exact file it must produce. The amount is written as typed, with a
    // decimal comma; an empty description is a case of its own because it leaves out the text
    // line.
    struct Caz
    {
        int model;
        const char *standin, *program;
        bool intra;
        const char *suma, *descriere;
        QByteArray fisier;
    };
    const QByteArray antetDatecs = "H,2,______,_,__;\r\n";
    // With DATPRINT "7,5" is written as 750, in hundredths, while FPRINT gets "7" as 7.00. In the
    // Datecs files the field after the line header is 0 for cash put in and 1 for cash taken out;
    // the ZEKA files show the direction as RI+ or RI-.
    const QList<Caz> cazuri = {
        {1, "datecs", "DATPRINT.EXE", true, "7,5", "Plata",
         "H,2,______,_,__;\r\nI,1,______,_,__;0;750;;;;;\r\nP,1,______,_,__;Plata;;;;;\r\nF,1,______,_,__;\r\n"},
        {1, "datecs", "DATPRINT.EXE", false, "7", "",
         "H,2,______,_,__;\r\nI,1,______,_,__;1;700;;;;;\r\nF,1,______,_,__;\r\n"},
        // FPRINT closes every file with a total line.
        {1, "datecs", "FPRINT.EXE", true, "7", "",
         "H,2,______,_,__;\r\nI,1,______,_,__;0;7.00;;;;;\r\nT,1,______,_,__;0;;;;;\r\nF,1,______,_,__;\r\n"},
        {11, "datecsnou", "FPRINT.EXE", true, "123,5", "",
         "H,2,______,_,__;\r\nI,1,______,_,__;0;123.50;;;;;\r\nT,1,______,_,__;0;;;;;\r\nF,1,______,_,__;\r\n"},
        {21, "activa", "casa.exe", true, "7,50", "Plata",
         "ZEKA\r\nRI+007502  Cash0\r\n\r\nPPlata\r\nT0000010000   lei\r\nEND ZEKA\r\n"},
        {2, "royal", "casa.exe", false, "7", "",
         "ZEKA\r\nRI-000007002  Cash0\r\nT0000010000   lei\r\nEND ZEKA\r\n"},
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(std::to_string(c.model) + " " + c.program + " " + c.suma);
        standin(c.standin);
        // Model 1 occurs with two programs and gives two different files, so the program name
        // takes part in choosing the format and has to be set along with the model.
        const SetariCasaMarcat s = setari(c.model, QString::fromLatin1(c.program));
        // A file left by the previous case could otherwise pass for this one's output.
        QFile::remove(s.fisierPrint);
        TcmSertarIntroducereExtragereFM *w = deschide(s);
        testsupport::ScriptedDialogs d;
        if (c.model == 2 || c.model == 21)
            d.expect("Bon fiscal generat corect!", platform::ui::Ok, "SUCCES"); // the driver's own word
        trimite(w, c.intra, QString::fromLatin1(c.suma), QString::fromLatin1(c.descriere));
        d.verify();
        // The whole file is compared, so line order and line ends count too. Latin-1 maps each
        // byte to one character, which keeps the comparison exact.
        EXPECT_TEXT(QString::fromLatin1(citeste(s.fisierPrint)), QString::fromLatin1(c.fisier));
        // The stand-in took the file.
        EXPECT_TEXT(QString::fromLatin1(citeste(s.fisierRaspuns)), "OK\r\n");
        // The fields are reset whatever the model.
        EXPECT_TEXT(w->sumaEB->text(), "");
        EXPECT_TEXT(w->reprezintaEB->text(), "");
        // Both buttons must end up off, so that the next send needs a fresh choice of direction.
        EXPECT_FALSE(w->introducereNumerarCB->isChecked() || w->extragereNumerarCB->isChecked());
        w->close();
    }
}

TEST_F(SertarTest, ModelsWithoutADrawerCommandSendNothingAndResetTheFields)
{
    for (int model : {3, 4, 8, 9}) {
        const SetariCasaMarcat s = setari(model);
        QFile::remove(s.fisierPrint);
        TcmSertarIntroducereExtragereFM *w = deschide(s);
        // The input is complete and valid, so a missing file can be put down to the model and not
        // to a refusal.
        trimite(w, true, QStringLiteral("10"), QStringLiteral("x"));
        EXPECT_FALSE(QFile::exists(s.fisierPrint));
        EXPECT_TEXT(w->sumaEB->text(), "");
    }
}

// bucatiText cuts a text into pieces of fixed width and gives up at the first piece made of blanks
// alone; the second half follows such pieces into the Daisy file.
TEST_F(SertarTest, DescriptionPiecesStopAtTheFirstBlankOne)
{
    const QString patruzeci = QStringLiteral("Depunere numerar de la sediul central 40");
    // The expected cuts rest on this length: width 30 gives 30 + 10 characters, width 17 gives 17
    // + 17 + 6.
    ASSERT_EQ(patruzeci.size(), 40);
    EXPECT_EQ(bucatiText(patruzeci, 30), QStringList({patruzeci.left(30), patruzeci.mid(30)}));
    EXPECT_EQ(bucatiText(patruzeci, 17), QStringList({patruzeci.left(17), patruzeci.mid(17, 17), patruzeci.mid(34)}));
    // With width 17 the first piece is "abc" and 14 blanks. The second, characters 17 to 33, is
    // wholly blank, so cutting stops there and "pierdut", which starts at 34, is dropped.
    const QString golInMijloc = QStringLiteral("abc") + QString(31, QLatin1Char(' ')) + QStringLiteral("pierdut");
    EXPECT_EQ(bucatiText(golInMijloc, 17), QStringList({QStringLiteral("abc") + QString(14, QLatin1Char(' '))}));
    EXPECT_TRUE(bucatiText(QStringLiteral("   "), 17).isEmpty());

    // Daisy takes the 40 characters as two text lines of 30 and 10.
    standin("daisy");
    const SetariCasaMarcat s = setari(10);
    TcmSertarIntroducereExtragereFM *w = deschide(s);
    trimite(w, false, QStringLiteral("12,30"), patruzeci);
    // The driver cuts the first piece further to its 26-character line.
    EXPECT_EQ(citeste(s.fisierPrint), QByteArray("I,1,______,_,__;1;12.30;\r\nP,1,______,_,__;")
                                          + patruzeci.left(26).toLatin1() + ";;;;;\r\nP,1,______,_,__;"
                                          + patruzeci.mid(26, 4).toLatin1() + ";;;;;\r\nP,1,______,_,__;"
                                          + patruzeci.mid(30).toLatin1() + ";;;;;\r\nT,1,______,_,__;\r\n");
}

TEST_F(SertarTest, RefusalsKeepTheFieldsAndSendNothing)
{
    const SetariCasaMarcat s = setari(11);
    QFile::remove(s.fisierPrint);
    TcmSertarIntroducereExtragereFM *w = deschide(s);
    testsupport::ScriptedDialogs d;
    // Nothing is filled in or chosen yet, and the amount is the first thing complained about; the
    // missing operation is reported once an amount is there.
    d.expect("Completati suma! ", platform::ui::Ok, "Atentionare");
    w->okBBClick();
    w->sumaEB->setText(QStringLiteral("5"));
    d.expect("Selectati operatiunea dorita ", platform::ui::Ok, "Atentionare");
    w->okBBClick();
    // A negative amount is refused twice with different texts: on leaving the field, where an
    // empty field is offered as a way out, and on sending, where a correct value is required.
    w->sumaEB->setText(QStringLiteral("-5"));
    d.expect("Suma trebuie sa fie mai mare decat zero!\r\nCompletati o valoare corecta sau lasati campul necompletat! ",
             platform::ui::Ok, "Atentionare");
    w->sumaEBExit();
    // Without a chosen operation the send would stop at the earlier check and not reach the one on
    // the sign.
    w->introducereNumerarCB->setChecked(true);
    d.expect("Suma trebuie sa fie mai mare decat zero!\r\ncompletati o valoare corecta! ", platform::ui::Ok,
             "Atentionare");
    w->okBBClick();
    d.verify();
    EXPECT_TEXT(w->sumaEB->text(), "-5");
    EXPECT_FALSE(QFile::exists(s.fisierPrint));
}

TEST_F(SertarTest, RegisterAndPaymentModesOfThisComputer)
{
    // One row: the shared one serves this computer.
    company.insertRow(QStringLiteral("cmnumarlogic"), {{"ip", "127.0.0.1"}, {"idcmmodel", 12}});
    // Inserted out of order on purpose: the window must start at M1 and step to M3 by code,
    // whatever the order of the rows.
    for (int cod : {3, 1, 2})
        company.insertRow(QStringLiteral("cmmodplatabf"),
                          {{"idcmmodel", 12}, {"codcmmodplatabf", cod}, {"dencmmodplatabf", QStringLiteral("M%1").arg(cod)}});
    // Code 0 would come before M1, so this inactive row, or the next one of model 7, would show up
    // as the first choice if it were let through.
    company.insertRow(QStringLiteral("cmmodplatabf"),
                      {{"idcmmodel", 12}, {"codcmmodplatabf", 0}, {"dencmmodplatabf", "Inactiv"}, {"activ", 0}});
    company.insertRow(QStringLiteral("cmmodplatabf"), {{"idcmmodel", 7}, {"codcmmodplatabf", 0}, {"dencmmodplatabf", "Alt"}});
    TcmSertarIntroducereExtragereFM *w = cmSertarIntroducereExtragereFM();
    w->show();
    EXPECT_EQ(w->casaMarcat.idModel, 12);
    EXPECT_FALSE(w->reprezintaEB->isVisible()); // model 12 has no description box
    EXPECT_FALSE(w->DBLookupComboBox1->isEnabled());
    EXPECT_TEXT(w->DBLookupComboBox1->currentText(), "M1");
    // Two steps from M1 pass M2 and reach M3.
    w->urmatorulModPlata();
    w->urmatorulModPlata();
    EXPECT_TEXT(w->DBLookupComboBox1->currentText(), "M3");
    w->urmatorulModPlata(); // after the last, the first
    EXPECT_TEXT(w->DBLookupComboBox1->currentText(), "M1");
    // With MERIVALTO_ECRAN set to a file name the window is saved as a picture
    // (used for the documentation).
    if (const QByteArray ecran = qgetenv("MERIVALTO_ECRAN"); !ecran.isEmpty())
        w->grab().save(QString::fromLocal8Bit(ecran));
    w->close();

    // Two registers in the company: the main window's model chooses.
    company.insertRow(QStringLiteral("cmnumarlogic"), {{"ip", "10.9.9.9"}, {"idcmmodel", 7}});
    principalFM()->idModelCasaMarcatCurenta = 7;
    // A model id of 0 means that no register was found; the lookup does not fall back to the model
    // 12 row, although that one serves this computer.
    EXPECT_EQ(casaMarcatCurenta().idModel, 0); // this computer has no model-7 row
    principalFM()->idModelCasaMarcatCurenta = 12;
    EXPECT_EQ(casaMarcatCurenta().idModel, 12);
}

} // namespace
