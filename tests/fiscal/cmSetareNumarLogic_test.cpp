// The register of each computer: saving a row, replacing the row of an
// address that has one, the DATECS model options, the files a maker's
// program implies, and the prefill of the panel.

#include "fiscal/cmSetareNumarLogic.h"
#include "fixturaCasaMarcat.h"

#include "platform/db/query.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QTest>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// The tests fill in the window that ties a computer's address to a register and read the result
// back from cmnumarlogic, where an address has one row. Choosing a model reloads the panel with
// that model's row or its defaults, and the confirm button checks the fields before it stores
// them. Other tests cover what the window does around saving: options shared through the main
// window, file names derived from a program path, and file dialogs opened by a click. Checkbox
// handlers are called explicitly after setChecked().
class SetareNumarLogicTest : public CasaMarcatTest
{
protected:
    TcmSetareNumarLogicFM *deschide(int model)
    {
        TcmSetareNumarLogicFM *w = cmSetareNumarLogicFM();
        w->show();
        EXPECT_TRUE(w->cmModelDBLCB->setKeyValue(QString::number(model)));
        return w;
    }
    // Returns the requested columns of one address as a single text joined with "|". concat_ws
    // leaves out NULL values, so columns that may be NULL are wrapped in coalesce by the callers;
    // otherwise the later values would move up and the comparison would mislead.
    QString rand(const QString &ip, const QString &coloane)
    {
        return company.scalar(QStringLiteral("SELECT concat_ws('|', %1) FROM cmnumarlogic WHERE ip = :ip").arg(coloane),
                              {{"ip", ip}});
    }
};

TEST_F(SetareNumarLogicTest, ANewAddressIsAddedAndAKnownOneTakesTheNewSettingsKeepingItsLengths)
{
    TcmSetareNumarLogicFM *w = deschide(2);
    // No row yet: the panel proposes the shared address and asks for the files.
    EXPECT_TEXT(w->ipEB->text(), "127.0.0.1");
    EXPECT_TEXT(w->printFileEB->text(), "click aici pentru selectie");
    w->Adaugamesaj1Click();
    w->ipEB->setText(QStringLiteral(" 10.0.0.5 "));
    w->computerNameEB->setText(QStringLiteral("CASA1"));
    w->cmNumarLogicCBX->setCurrentText(QStringLiteral("3"));
    w->caleFisierComandaEB->setText(QStringLiteral("/opt/casa/prog"));
    w->printFileEB->setText(QStringLiteral("/opt/casa/bon.txt"));
    w->answerFileEB->setText(QStringLiteral("/opt/casa/raspuns.txt"));
    w->seriaFiscalaEB->setText(QStringLiteral(" AB12 "));
    // The port is chosen by name but stored as its number: COM3 becomes 3.
    w->comCBX->setCurrentText(QStringLiteral("COM3"));
    w->vitezaCBX->setCurrentText(QStringLiteral("9600"));
    w->maxLungimeMesajPublicitarEB->setText(QStringLiteral("0")); // below 1: the driver's default
    w->maxLungimeProdusEB->setText(QStringLiteral("20"));
    w->BitBtn1Click();
    EXPECT_FALSE(w->panelAsociere->isVisible());
    // The -1 values stand for NULL here: the message length because 0 was typed, the VAT flag
    // because it was not set.
    EXPECT_TEXT(rand("10.0.0.5", "ipname, cmnumarlogic, idcmmodel, cmprintfile, cmseriafiscala, cmcom, cmviteza, "
                                 "coalesce(maxlungimemesajpublicitar, -1), maxlungimeprodus, coalesce(tvadepartament, -1)"),
                "CASA1|3|2|/opt/casa/bon.txt|AB12|3|9600|-1|20|-1");
    // These values are written straight to the row, past the window, so that the next save shows
    // whether it keeps what it finds there.
    company.exec(QStringLiteral("UPDATE cmnumarlogic SET timpraspuns = 7, tvadepartament = 1"));

    // The same address under model 11: the row moves there; lengths, flag and
    // response time stay; series, port and speed are not shown, so NULL.
    w->cmModelDBLCB->setKeyValue(QStringLiteral("11"));
    w->Adaugamesaj1Click();
    w->ipEB->setText(QStringLiteral("10.0.0.5"));
    // Typed in vain by design: the address already has a row with length 20, and that length is
    // kept. The resident flag set next is taken over, so the save merges old and new values.
    w->maxLungimeProdusEB->setText(QStringLiteral("40"));
    w->residentModeCB->setChecked(true);
    w->BitBtn1Click();
    // Still one row: the known address was moved to model 11 and not added a second time.
    EXPECT_EQ(company.scalar("SELECT count(*) FROM cmnumarlogic"), "1");
    EXPECT_TEXT(rand("10.0.0.5", "idcmmodel, coalesce(cmseriafiscala, 'NULL'), coalesce(cmcom, -1), residentmode, "
                                 "maxlungimeprodus, tvadepartament, timpraspuns"),
                "11|NULL|-1|1|20|1|7");
    EXPECT_EQ(w->cmAsociereQ->recordCount(), 1);
    EXPECT_TEXT(w->cmAsociereQ->field(QStringLiteral("x")).asString().trimmed(), "X");

    w->Stergemesaj1Click();
    EXPECT_EQ(company.scalar("SELECT count(*) FROM cmnumarlogic"), "0");
    EXPECT_TEXT(w->ipEB->text(), "127.0.0.1"); // the defaults come back
}

TEST_F(SetareNumarLogicTest, RefusalsStoreNothing)
{
    TcmSetareNumarLogicFM *w = deschide(1);
    w->Adaugamesaj1Click();
    // An address made of blanks alone counts as missing.
    w->ipEB->setText(QStringLiteral("  "));
    testsupport::ScriptedDialogs d;
    d.expect("Atentie! Nu ati setat IP-ul calculatorului!.", platform::ui::Ok, "Atentionare");
    w->BitBtn1Click();
    w->ipEB->setText(QStringLiteral("10.0.0.9"));
    w->setezComunicatiaCB->setChecked(true);
    // setChecked() does not emit clicked(), so the click handler is run by hand.
    w->setezComunicatiaCBClick();
    w->seriaFiscalaEB->setText(QStringLiteral("DT1"));
    // Index 0 in the port and speed boxes means that nothing is chosen. The port is complained
    // about first; once it is set, the missing speed is reported.
    w->comCBX->setCurrentIndex(0);
    d.expect("Atentie! Nu ati setat portul de comunicatie la casa de marcat!.", platform::ui::Ok, "Atentionare");
    w->BitBtn1Click();
    w->comCBX->setCurrentIndex(2);
    w->vitezaCBX->setCurrentIndex(0);
    d.expect("Atentie! Nu ati setat viteza de comunicatie intre calculator si casa de marcat!.", platform::ui::Ok,
             "Atentionare");
    w->BitBtn1Click();
    w->vitezaCBX->setCurrentIndex(3);
    // With port and speed in order, the save reaches the lengths, and the text that is not a
    // number ends it with a conversion error.
    w->maxLungimeProdusEB->setText(QStringLiteral("2x"));
    d.expect("'2x' is not a valid integer value", platform::ui::Ok, "Eroare");
    w->BitBtn1Click();
    d.verify();
    // One panel went through four refusals, and none of them may leave a row behind, not even a
    // partial one.
    EXPECT_EQ(company.scalar("SELECT count(*) FROM cmnumarlogic"), "0");
}

TEST_F(SetareNumarLogicTest, TheDatecsModelChoiceSetsOptions60And127ForEveryComputer)
{
    struct Caz
    {
        // A pointer to member names the button without needing a window, so the table can list the
        // three buttons and the loop can apply them to the open one.
        QRadioButton *TcmSetareNumarLogicFM::*buton;
        const char *optiuni;
        const char *lungime;
    };
    TcmSetareNumarLogicFM *w = deschide(1);
    // The option text gives 60 first and then 127: DP25 means 0|1, MP55 means 1|0, another model
    // 0|0. DP25 alone also proposes a message length of 16.
    for (const Caz &c : {Caz{&TcmSetareNumarLogicFM::dp25RB, "0|1", "16"},
                         Caz{&TcmSetareNumarLogicFM::mp55RB, "1|0", ""},
                         Caz{&TcmSetareNumarLogicFM::altModelDatecsRB, "0|0", ""}}) {
        SCOPED_TRACE(c.optiuni);
        w->Adaugamesaj1Click();
        w->ipEB->setText(QStringLiteral("127.0.0.1"));
        (w->*c.buton)->click();
        // click() emits clicked(), unlike setChecked(), so the proposed length is already in the
        // field before anything is saved. It must be emptied again when the choice moves away from
        // DP25.
        EXPECT_TEXT(w->maxLungimeMesajPublicitarEB->text(), c.lungime);
        w->BitBtn1Click();
        EXPECT_TEXT(company.scalar("SELECT string_agg(valoarecurenta::text, '|' ORDER BY idsetaridiverse) "
                                   "FROM setaridiverse WHERE idsetaridiverse IN (60, 127)"),
                    c.optiuni);
        // The copies held by the main window must change together with the table, so that the
        // running program follows the new choice.
        EXPECT_EQ(QStringLiteral("%1|%2").arg(principalFM()->optiune60).arg(principalFM()->optiune127),
                  QString::fromLatin1(c.optiuni));
    }
    // Both options on: the panel opens on "DP25".
    principalFM()->optiune60 = 1;
    principalFM()->optiune127 = 1;
    w->Adaugamesaj1Click();
    EXPECT_TRUE(w->dp25RB->isChecked());
}

TEST_F(SetareNumarLogicTest, FilesImpliedByTheMakersProgram)
{
    struct Caz
    {
        int model;
        const char *program, *print, *raspuns;
    };
    // Model 4 keeps the path up to and including its first dot and adds "bon" or "rep". In
    // "C:\ECR.V2\ecr.exe" that dot is in the folder name, which gives "C:\ECR.bon"; "ecr" has no
    // dot, so nothing is kept. Model 5 replaces the extension for the print file but uses the
    // fixed name vsuerr.log in the same folder for the answers.
    for (const Caz &c : {Caz{4, "C:\\ECR\\ecr.exe", "C:\\ECR\\ecr.bon", "C:\\ECR\\ecr.rep"},
                         Caz{4, "C:\\ECR.V2\\ecr.exe", "C:\\ECR.bon", "C:\\ECR.rep"},
                         Caz{4, "ecr", "bon", "rep"},
                         Caz{5, "C:\\X\\VSU.EXE", "C:\\X\\VSU.bon", "C:\\X\\vsuerr.log"}}) {
        QString print, raspuns;
        ASSERT_TRUE(TcmSetareNumarLogicFM::fisiereDerivate(c.model, QString::fromLatin1(c.program), print, raspuns));
        EXPECT_TEXT(print, c.print);
        EXPECT_TEXT(raspuns, c.raspuns);
    }
    QString print, raspuns;
    // For model 2 nothing is derived: the false result tells the caller that the files have to be
    // chosen by hand.
    EXPECT_FALSE(TcmSetareNumarLogicFM::fisiereDerivate(2, QStringLiteral("a.exe"), print, raspuns));

    TcmSetareNumarLogicFM *w = deschide(7);
    // A stale answer file is put in first, to show that picking a new print file empties it.
    w->answerFileEB->setText(QStringLiteral("x"));
    w->alegePrintFile(QStringLiteral("/tmp/p.txt"));
    EXPECT_TEXT(w->answerFileEB->text(), "");
    // Resident mode fills an empty program path with "-" and takes it back.
    w->caleFisierComandaEB->clear();
    w->residentModeCB->setChecked(true);
    w->residentModeCBClick();
    EXPECT_TEXT(w->caleFisierComandaEB->text(), "-");
    w->residentModeCB->setChecked(false);
    w->residentModeCBClick();
    EXPECT_TEXT(w->caleFisierComandaEB->text(), "");
}

TEST_F(SetareNumarLogicTest, PrefillByModel)
{
    company.insertRow(QStringLiteral("cmnumarlogic"), {{"ip", "10.1.1.1"}, {"idcmmodel", 2}, {"cmnumarlogic", 4},
                                                      {"cmcom", 3}, {"cmviteza", 9600}, {"cmprintfile", "/p"}});
    TcmSetareNumarLogicFM *w = deschide(2);
    EXPECT_TEXT(w->ipEB->text(), "10.1.1.1");
    EXPECT_TEXT(w->comCBX->currentText(), "COM3");
    EXPECT_TEXT(w->vitezaCBX->currentText(), "9600");
    EXPECT_TEXT(w->cmNumarLogicCBX->currentText(), "4");
    w->Adaugamesaj1Click();
    // With MERIVALTO_ECRAN set to a file name the window is saved as a picture
    // (used for the documentation).
    if (const QByteArray ecran = qgetenv("MERIVALTO_ECRAN"); !ecran.isEmpty())
        w->grab().save(QString::fromLocal8Bit(ecran));
    // Model 9 has no row, so its defaults appear. The label of the series field changes as well,
    // because the field serves another purpose for this model.
    w->cmModelDBLCB->setKeyValue(QStringLiteral("9"));
    EXPECT_TEXT(w->seriaFiscalaLL->text(), "Tip CM");
    EXPECT_TEXT(w->seriaFiscalaEB->text(), "1 /o:18");
    EXPECT_TRUE(w->tvadepartamentCB->isChecked());
    // Going straight from model 9 to model 3 shows that nothing lingers: the flag ticked for 9
    // must be cleared again.
    w->cmModelDBLCB->setKeyValue(QStringLiteral("3"));
    EXPECT_TEXT(w->printFileEB->text(), "DATA_IN.TXT");
    EXPECT_TEXT(w->answerFileEB->text(), "ERROR.TXT");
    EXPECT_FALSE(w->tvadepartamentCB->isChecked());
}

TEST_F(SetareNumarLogicTest, ClickingIntoAPathFieldOpensItsFileDialog)
{
    // An empty file is enough: it gives the dialog a real path in the test's folder to select.
    QFile program(dosar.filePath(QStringLiteral("ecr.exe")));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.close();
    TcmSetareNumarLogicFM *w = deschide(4);
    QStringList filtre;
    QString ales = program.fileName();
    int deschise = 0;
    // Takes the place of the user in modal dialogs: a file dialog is counted, its filters noted,
    // and then it is accepted with the path in "ales" or cancelled if that is empty. Any other
    // dialog is rejected uncounted. The hook refers to local variables of this test, so it has to
    // be removed before they go out of scope.
    platform::ui::setModalHook([&](QDialog *d) {
        auto *f = qobject_cast<QFileDialog *>(d);
        if (!f)
            return int(QDialog::Rejected);
        ++deschise;
        filtre = f->nameFilters();
        if (ales.isEmpty())
            return int(QDialog::Rejected);
        f->selectFile(ales);
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(w->caleFisierComandaEB, Qt::LeftButton);
    // Waits with the event loop running, since the dialog need not have opened by the time the
    // click returns.
    QTRY_COMPARE(deschise, 1);
    EXPECT_TRUE(filtre.join(QLatin1Char('|')).contains(QStringLiteral("*.exe"))) << filtre.join(QLatin1Char('|')).toStdString();
    EXPECT_TEXT(w->caleFisierComandaEB->text(), program.fileName());
    // Model 4 derives the print and answer files from the program.
    EXPECT_TEXT(w->printFileEB->text(), dosar.filePath(QStringLiteral("ecr.bon")));
    EXPECT_TEXT(w->answerFileEB->text(), dosar.filePath(QStringLiteral("ecr.rep")));
    // Cancelled: the answer file keeps its path.
    ales.clear();
    QTest::mouseClick(w->answerFileEB, Qt::LeftButton);
    // The second dialog must really have opened; otherwise an unchanged path would say nothing
    // about cancelling.
    QTRY_COMPARE(deschise, 2);
    EXPECT_TEXT(w->answerFileEB->text(), dosar.filePath(QStringLiteral("ecr.rep")));
    platform::ui::setModalHook({});
}

} // namespace
