// Key filters, input checks, list-view helpers and files.
#include "app/principal.h"
#include "common/utility.h"
#include "platform/formatsettings.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "support/scripteddialogs.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "utilityFixture.h"

#include <unistd.h>

namespace {

// Drives the interface helpers with real widgets, keys and temporary files, without connecting a
// company database. The key filters take the key by reference and change it in place: a null key
// afterwards means it was swallowed. Messages are scripted in advance with ScriptedDialogs, so a
// test says which texts it expects before it makes the call that shows them. The helper and the
// format settings are taken anew before each test and the instances destroyed after it.
class UtilityInterfata : public ::testing::Test {
protected:
    void SetUp() override
    {
        u = utilityFM();
        // The format settings are shared by the whole program and a test below changes them, so
        // they are put back to the helper's own before each test.
        platform::formatSettings() = u->setariFormat;
    }
    void TearDown() override { platform::ui::destroyAllInstances(); }
    TutilityFM *u = nullptr;
};

// A default QChar is U+0000, for which isNull is true; the tables use it both as a key and as the
// mark of a refusal.
const QChar nul;
const QChar backspace(0x08);
const QChar enter(0x0D);

struct CazTasta {
    QChar tasta;
    QChar rezultat; // null: refused with the message
};

// Passes each key through the decimal filter and compares what is left of it.
TEST_F(UtilityInterfata, DecimalBoxesTakeDigitsCommaAndMinus)
{
    principalFM()->separatorMii = QLatin1Char('.');
    principalFM()->separatorZecimal = QLatin1Char(',');
    // Set to differ from the main window's comma on purpose, so the check after the loop can tell
    // that the filter copied the main window's separators.
    platform::formatSettings().decimalSeparator = QLatin1Char('.');
    // A typed point is turned into a comma, so the numeric keypad works too. Backspace and Enter
    // must pass, or the box could not be corrected or left.
    const CazTasta cazuri[] = {{QLatin1Char('5'), QLatin1Char('5')},
                               {QLatin1Char('.'), QLatin1Char(',')},
                               {QLatin1Char(','), QLatin1Char(',')},
                               {QLatin1Char('-'), QLatin1Char('-')},
                               {backspace, backspace},
                               {enter, enter},
                               {nul, nul},
                               {QLatin1Char('a'), nul},
                               {QLatin1Char(' '), nul},
                               {QLatin1Char('+'), nul}};
    for (const CazTasta &c : cazuri) {
        testsupport::ScriptedDialogs dialogs;
        // A null result alone isn't enough: the null key itself passes unchanged and shows no
        // message.
        const bool refuzata = c.rezultat.isNull() && !c.tasta.isNull();
        if (refuzata)
            dialogs.expect("Accepta numai CIFRE !", platform::ui::Ok, "Mesaj");
        // Works on a copy, because the filter overwrites its argument and the table entry is still
        // needed for the comparison.
        QChar tasta = c.tasta;
        u->filtreazaTastaNumarZecimal(tasta);
        EXPECT_EQ(tasta, c.rezultat) << int(c.tasta.unicode());
        dialogs.verify();
    }
    // The main window's separators became the program's.
    EXPECT_EQ(platform::formatSettings().decimalSeparator, QLatin1Char(','));
}

// The integer filter also reports through its return value whether the key was accepted.
TEST_F(UtilityInterfata, IntegerBoxesTakeDigitsAndMinus)
{
    const CazTasta cazuri[] = {{QLatin1Char('7'), QLatin1Char('7')},
                               {QLatin1Char('-'), QLatin1Char('-')},
                               {backspace, backspace},
                               {enter, enter},
                               {nul, nul},
                               {QLatin1Char(','), nul},
                               {QLatin1Char('.'), nul},
                               {QLatin1Char('x'), nul}};
    for (const CazTasta &c : cazuri) {
        testsupport::ScriptedDialogs dialogs;
        const bool refuzata = c.rezultat.isNull() && !c.tasta.isNull();
        if (refuzata)
            dialogs.expect("Accepta numai CIFRE, numere intregi !", platform::ui::Ok, "Mesaj");
        QChar tasta = c.tasta;
        // The null key counts as accepted and returns true, although the key is null afterwards
        // too; callers can't tell a refusal from the key alone.
        EXPECT_EQ(u->filtreazaTastaNumarIntreg(tasta), !refuzata) << int(c.tasta.unicode());
        EXPECT_EQ(tasta, c.rezultat);
        dialogs.verify();
    }
}

// For codes even the minus and the blank are refused.
TEST_F(UtilityInterfata, CodeBoxesTakeDigitsAndLatinLetters)
{
    // U+0103 is a letter, the Romanian a with breve, yet it is refused: being a letter in Unicode
    // is not enough, it must be one of the plain Latin ones.
    const CazTasta cazuri[] = {{QLatin1Char('a'), QLatin1Char('a')},
                               {QLatin1Char('Z'), QLatin1Char('Z')},
                               {QLatin1Char('5'), QLatin1Char('5')},
                               {backspace, backspace},
                               {QLatin1Char('-'), nul},
                               {QLatin1Char(' '), nul},
                               {QChar(0x0103), nul}};
    for (const CazTasta &c : cazuri) {
        testsupport::ScriptedDialogs dialogs;
        if (c.rezultat.isNull())
            dialogs.expect("Accepta numai CIFRE sau LITERE !", platform::ui::Ok, "Mesaj");
        QChar tasta = c.tasta;
        u->filtreazaTastaCifreLitere(tasta);
        EXPECT_EQ(tasta, c.rezultat) << int(c.tasta.unicode());
        dialogs.verify();
    }
}

// Covers the checks made on text already entered: zeros, memos and IBANs.
TEST_F(UtilityInterfata, InputChecks)
{
    QLineEdit camp;
    // Zero is recognised by value and not by spelling: decimals, a minus sign and blanks around it
    // make no difference.
    for (const QString text : {"0", "0,00", " -0 "}) {
        camp.setText(text);
        u->golesteCampCuZero(&camp);
        EXPECT_EQ(camp.text(), "") << text.toStdString();
    }
    // Text that is not a number must stay as typed and not be taken for zero, and 0,01 must not be
    // rounded away.
    for (const QString text : {"0,01", "abc", ""}) {
        camp.setText(text);
        u->golesteCampCuZero(&camp);
        EXPECT_EQ(camp.text(), text);
    }

    QPlainTextEdit memo;
    EXPECT_FALSE(u->verificaMemoCompletat(&memo));
    // Blanks and line breaks alone count as not filled in.
    memo.setPlainText("   \n  ");
    EXPECT_FALSE(u->verificaMemoCompletat(&memo));
    memo.setPlainText("\n  x ");
    EXPECT_TRUE(u->verificaMemoCompletat(&memo));

    testsupport::ScriptedDialogs dialogs;
    // Blanks between the groups are ignored. The length depends on the country: 24 characters for
    // RO here, 22 for DE in the next line.
    EXPECT_TRUE(u->verificaIban("RO49 AAAA 1B31 0075 9384 0000"));
    EXPECT_TRUE(u->verificaIban("DE89 3704 0044 0532 0130 00"));
    // The right length but the last digit changed from 0 to 1, so the check digits no longer
    // match. This gives false with no message scripted, and so does the empty text.
    EXPECT_FALSE(u->verificaIban("RO49AAAA1B31007593840001"));
    EXPECT_FALSE(u->verificaIban(""));
    // A wrong length does get a message with the number counted: the code below has 23 characters
    // where RO needs 24.
    dialogs.expect("Codul IBAN are 23 caractere.\r\nVerificati daca ati scris codul corect.", platform::ui::Ok,
                   "Atentie");
    EXPECT_FALSE(u->verificaIban("RO49AAAA1B3100759384000"));
    dialogs.verify();
}

// Works through a list from empty to three rows and back, checking the label, the selection after
// a deletion and the count of ticked rows.
TEST_F(UtilityInterfata, ListViewPositionDeleteAndCount)
{
    platform::ui::ListView lista;
    lista.setColumns({"Denumire", "Cod", "Id"});
    QLabel eticheta;
    u->afiseazaPozitieInDocument(&lista, &eticheta);
    EXPECT_EQ(eticheta.text(), "Pozitii in document 0 ");
    // With nothing selected nothing is deleted, and the result is the number of rows left, 0.
    EXPECT_EQ(u->stergeElementSelectat(&lista), 0);

    for (int i = 0; i < 3; ++i)
        u->adaugaRandGol(&lista);
    ASSERT_EQ(lista.itemCount(), 3);
    // The new row has an empty text in its last column too.
    EXPECT_EQ(lista.text(2, 2), "");
    lista.setText(0, 0, "a");
    lista.setText(1, 0, "b");
    lista.setText(2, 0, "c");
    u->afiseazaPozitieInDocument(&lista, &eticheta);
    EXPECT_EQ(eticheta.text(), "Pozitii in document 3 ");
    // Rows count from 0 and the label from 1, so row 1 of three reads 2/3. Without a selection the
    // label gives the total alone.
    lista.selectRow(1);
    u->afiseazaPozitieInDocument(&lista, &eticheta);
    EXPECT_EQ(eticheta.text(), " 2/3 ");

    // Returns the rows left, 2. The selection stays at position 1, where "c" has moved up, so
    // repeated deletions go on down the list.
    EXPECT_EQ(u->stergeElementSelectat(&lista), 2);
    EXPECT_EQ(lista.text(lista.selectedRow(), 0), "c"); // the item now at that place
    EXPECT_EQ(u->stergeElementSelectat(&lista), 1);
    EXPECT_EQ(lista.text(lista.selectedRow(), 0), "a"); // the last one, the deleted was last

    // One row is ticked and one has an empty tick box, so the count must go by the state and not
    // by the number of rows.
    lista.item(0)->setCheckState(0, Qt::Checked);
    u->adaugaRandGol(&lista);
    lista.item(1)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(u->numaraElementeBifate(&lista), 1);
}

// Copies column names from one list to another and shows that a repeat is refused, except for a
// discount column.
TEST_F(UtilityInterfata, ImportColumnsAreAddedOnceExceptTheDiscountOnes)
{
    platform::ui::ListView sursa, destinatie;
    sursa.setColumns({"Coloana"});
    destinatie.setColumns({"Coloana"});
    // The first eight names in their own order, so a row number in this list equals the index in
    // coloaneImportNomenclator.
    for (const QString &c : u->coloaneImportNomenclator.mid(0, 8))
        sursa.addItem(c);
    // Without a selection the call does nothing.
    u->adaugaColoanaImport(&sursa, &destinatie); // nothing selected
    EXPECT_EQ(destinatie.itemCount(), 0);

    sursa.selectRow(1); // "Denumire produs"
    u->adaugaColoanaImport(&sursa, &destinatie);
    testsupport::ScriptedDialogs dialogs;
    dialogs.expect("Coloana selectata este deja in lista.\r\n Nu o puteti adauga de mai multe ori.", platform::ui::Ok,
                   "Atentie");
    u->adaugaColoanaImport(&sursa, &destinatie);
    dialogs.verify();
    sursa.selectRow(5); // "Pret discount"
    // Added twice without a message. With "Denumire produs" that makes three rows, and the last
    // one is the second discount.
    u->adaugaColoanaImport(&sursa, &destinatie);
    u->adaugaColoanaImport(&sursa, &destinatie);
    ASSERT_EQ(destinatie.itemCount(), 3);
    EXPECT_EQ(destinatie.text(2, 0), "Pret discount");
}

// Follows one file through creation, appending and reopening, then tries paths that don't exist.
TEST_F(UtilityInterfata, FilesAreCreatedAppendedAndChecked)
{
    QTemporaryDir dir;
    const QString cale = dir.filePath("bon.txt");
    {
        // Old content is written first, to show that creating the file again empties it.
        QFile vechi(cale);
        ASSERT_TRUE(vechi.open(QIODevice::WriteOnly));
        vechi.write("continut vechi");
    }
    // The helper returns a plain file descriptor. The caller owns it and has to close it, as done
    // further down.
    int f = u->creeazaFisier(cale);
    ASSERT_GE(f, 0);
    EXPECT_EQ(u->scrieLaSfarsitFisier(f, "S,1,"), 0);
    u->adaugaTextInFisier(QString::fromUtf8("ș;ț\r\n"), f);
    ::close(f);
    // Unlike creation, this keeps an existing file, and the next write goes after the nine bytes
    // already there.
    f = u->deschideSauCreeazaFisier(cale);
    ASSERT_GE(f, 0);
    u->scrieLaSfarsitFisier(f, QString(2000000, QLatin1Char('x')));
    ::close(f);
    QFile citit(cale);
    ASSERT_TRUE(citit.open(QIODevice::ReadOnly));
    const QByteArray octeti = citit.readAll();
    // The two Romanian letters are written as one byte each, BA and FE; in UTF-8 they would take
    // two each. That makes 4 + 3 + 2 = 9 bytes.
    EXPECT_EQ(octeti.left(9), QByteArray("S,1,\xba;\xfe\r\n"));
    EXPECT_EQ(octeti.size(), 9 + 2000000); // nothing cut off
    // A descriptor of -1, as returned by a failed creation, is accepted and gives 0, the same
    // value as a successful write.
    EXPECT_EQ(u->scrieLaSfarsitFisier(-1, "x"), 0);

    EXPECT_TRUE(u->verificaExistentaFisier(cale));
    testsupport::ScriptedDialogs dialogs;
    dialogs.expect(dir.filePath("lipsa.txt") + " nu exista.\r\nCompletati corect calea spre fisierul dorit.",
                   platform::ui::Ok, "Atentionare");
    EXPECT_FALSE(u->verificaExistentaFisier(dir.filePath("lipsa.txt")));
    // The folder "nu" does not exist and is not created on the way, so opening fails and -1 comes
    // back. The other function reports the same case with a shorter message.
    dialogs.expect("Eroare generare fisier!\r\nFisierul nu a putut fi creat!\r\nVerificati daca aveti drepturi de "
                   "creare fisiere in "
                       + dir.filePath("nu/exista.txt"),
                   platform::ui::Ok, "eroare");
    EXPECT_EQ(u->creeazaFisier(dir.filePath("nu/exista.txt")), -1);
    dialogs.expect("Eroare generare fisier!", platform::ui::Ok, "eroare");
    EXPECT_EQ(u->deschideSauCreeazaFisier(dir.filePath("nu/exista.txt")), -1);
    dialogs.verify();
}

// Checks the two background colours and the helper that sets them on a pair of boxes at once.
TEST_F(UtilityInterfata, ColoursOfTheFocusedBox)
{
    EXPECT_EQ(u->alegeCuloareFundal(true), QColor(255, 251, 240));
    QLineEdit a, b;
    // The second box gets the colour of the focused one and the first the normal colour, as when
    // the focus moves from a to b. The order of the arguments decides, since neither box has the
    // focus here.
    u->coloreazaPerecheCampuri(&a, &b);
    EXPECT_EQ(b.palette().color(QPalette::Base), QColor(255, 251, 240));
    EXPECT_EQ(a.palette().color(QPalette::Base), u->alegeCuloareFundal(false));
}

} // namespace
