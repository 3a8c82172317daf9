// The pieces the print routines take from the helper module.
#include "utilityFixture.h"

#include "platform/report/components.h"
#include "platform/report/report.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

namespace {

// Members are initialised in the order they are declared, so raport must stay above banda, whose
// initialiser calls it. The labels are made on this one band, without printing anything.
class UtilityRaport : public UtilityBdTest {
protected:
    platform::report::Report raport;
    platform::report::Band *banda = raport.addBand("detaliu", platform::report::BandKind::Detail, 20);
    platform::report::Label *eticheta(const QString &nume) { return banda->addLabel(nume, 0, 0, 30, 5); }
};

TEST_F(UtilityRaport, EmployeeNameAndPersonalCode)
{
    const QString id
        = company.insertRow("angajat", {{"nume", "Pop"}, {"prenume", "Ana"}, {"cnp", "2900101123456"}}, "idang");
    auto *nume = eticheta("numeQRL");
    auto *cnp = eticheta("cnpQRL");
    principalFM()->optiune158 = 0;
    u->afiseazaNumeSiCnpAngajat(nume, cnp, id.toInt());
    EXPECT_EQ(nume->caption, "Pop Ana");
    EXPECT_EQ(cnp->caption, "2900101123456");
    // Option 158 withholds only the personal code; the name is still written.
    principalFM()->optiune158 = 1;
    u->afiseazaNumeSiCnpAngajat(nume, cnp, id.toInt());
    EXPECT_EQ(cnp->caption, "");
    // No employee has this id. The caption left by the previous call must be cleared, or the
    // report would print the wrong person's name.
    u->afiseazaNumeSiCnpAngajat(nume, cnp, -7);
    EXPECT_EQ(nume->caption, "");
}

TEST_F(UtilityRaport, DottedBlanksAndTheRowsOfSeveralCopiesPerPage)
{
    auto *a = eticheta("a");
    auto *b = eticheta("b");
    u->completeazaLiniiPunctate(a, b);
    EXPECT_EQ(a->caption, QString(48, '.'));
    EXPECT_EQ(b->caption, QString(48, '.'));

    QList<platform::report::Label *> l;
    for (int i = 0; i < 7; ++i)
        l.append(eticheta(QString::number(i)));
    // Of the seven texts only the sixth is formatted, from "1234,5" to "1.234,50". The others are
    // copied as given, so "0,5" is not filled up to two decimals.
    u->completeazaLinieRaport3Facturi(l[0], l[1], l[2], l[3], l[4], l[5], l[6], "1", "Surub", "buc", "1.000", "0,5",
                                      "1234,5", "");
    QStringList texte;
    for (auto *e : l)
        texte.append(e->caption);
    EXPECT_EQ(texte, QStringList({"1", "Surub", "buc", "1.000", "0,5", "1.234,50", ""}));
}

TEST_F(UtilityRaport, TheLeftPictureIsNamedAfterTheDatabase)
{
    QTemporaryDir dir;
    // The picture is looked for in the current directory, so the test moves to a temporary one and
    // remembers where it was.
    const QString inainte = QDir::currentPath();
    QDir::setCurrent(dir.path());
    principalFM()->numeBazaDate = "db123";
    auto *imagine = banda->addImage("stangaQRI", 0, 0, 10, 10);
    u->incarcaImagineStanga(imagine); // missing: ignored
    EXPECT_TRUE(imagine->picture.isNull());
    QImage poza(4, 40, QImage::Format_RGB32);
    poza.fill(Qt::blue);
    // The database name is db123 but the file is expected in capitals, which matters on file
    // systems that tell the two apart.
    ASSERT_TRUE(poza.save(dir.filePath("DB123_stanga.jpg")));
    // A height of 0 loads the picture without imposing a height, while 300 is taken over as given.
    // The height after the first call is kept to show that it was not 300 already.
    u->incarcaImagineStangaCuInaltime(imagine, 0);
    EXPECT_EQ(imagine->picture.size(), QSize(4, 40));
    const int inaltime = imagine->height();
    u->incarcaImagineStangaCuInaltime(imagine, 300);
    EXPECT_EQ(imagine->height(), 300);
    EXPECT_NE(inaltime, 300);
    // The directory is deleted with dir at the end of the test, so later tests must not be left
    // standing in it.
    QDir::setCurrent(inainte);
}

} // namespace
