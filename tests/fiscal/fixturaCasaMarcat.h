#pragma once

// A company with VAT rates associated to register VAT groups, a receipt
// message, and a folder where the drivers write their command files for the
// stand-in of the makers' programs.

#include "app/principal.h"
#include "common/utility.h"
#include "fiscal/casaMarcat.h"
#include "platform/db/database.h"
#include "platform/formatsettings.h"
#include "platform/ui/instances.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>

#define EXPECT_TEXT(a, b) EXPECT_EQ(QString(a).toStdString(), QString(b).toStdString())

// The stand-in of the makers' programs, for a fixture of any kind: the
// drivers wait briefly, the register's settings link to the stand-in in a
// folder of the test, and the company's VAT rates have register groups.
namespace casastandin {

inline void pregateste()
{
    CasaMarcat::milisecundePeSecunda = 20;
    CasaMarcat::timpMaximProgramMs = 3000;
    for (const char *v : {"CASA_STANDIN_MODEL", "CASA_STANDIN_RASPUNS", "CASA_STANDIN_EROARE", "CASA_STANDIN_MOD",
                          "CASA_STANDIN_LATIME"})
        qunsetenv(v);
}

// VAT groups of a model: 19 % "1", 9 % "2", 5 % "3"; 0 % has none.
inline void grupeTva(testsupport::CompanyDatabase &company, int idModel)
{
    const QList<QPair<QString, QString>> cote = {{"19", "1"}, {"9", "2"}, {"5", "3"}};
    for (const auto &c : cote) {
        QString id = company.scalar(QStringLiteral("SELECT idcotatva FROM cotatva WHERE cotatva = %1").arg(c.first));
        if (id.isEmpty())
            id = company.insertRow(QStringLiteral("cotatva"), {{"cotatva", c.first.toInt()}}, "idcotatva");
        company.insertRow(QStringLiteral("cmgrupatva"),
                          {{"idcmmodel", idModel}, {"grupatva", c.second}, {"idcotatva", id.toInt()}});
    }
}

// Settings of a register whose maker's program is the stand-in, reached
// through a link named `numeProgram` in `dosar` (some drivers look at the name).
inline SetariCasaMarcat setari(const QTemporaryDir &dosar, int idModel, const QString &numeProgram)
{
    SetariCasaMarcat s;
    s.idModel = idModel;
    s.fisierPrint = dosar.filePath(QStringLiteral("bon.txt"));
    s.fisierRaspuns = dosar.filePath(QStringLiteral("raspuns.txt"));
    s.caleFisierComanda = dosar.filePath(numeProgram);
    QFile::remove(s.caleFisierComanda);
    QFile::link(QStringLiteral(MERIVALTO_CASA_STANDIN), s.caleFisierComanda);
    s.numarLogic = QStringLiteral("2");
    s.seriaFiscala = QStringLiteral("AB1234");
    s.com = QStringLiteral("1");
    s.viteza = QStringLiteral("9600");
    return s;
}

// This computer's register (every computer's: 127.0.0.1), of the settings' model.
inline void casaCalculator(testsupport::CompanyDatabase &company, const SetariCasaMarcat &s)
{
    company.insertRow(QStringLiteral("cmnumarlogic"), {{"ip", "127.0.0.1"},
                                                        {"idcmmodel", s.idModel},
                                                        {"cmnumarlogic", 2},
                                                        {"cmcalefisiercomanda", s.caleFisierComanda},
                                                        {"cmprintfile", s.fisierPrint},
                                                        {"cmanswerfile", s.fisierRaspuns},
                                                        {"cmseriafiscala", "AB1234"},
                                                        {"cmcom", 1},
                                                        {"cmviteza", 9600}});
}

// The stand-in speaks `model` and answers as `mod` says.
inline void porneste(const QTemporaryDir &dosar, const char *model, const QString &mod)
{
    qputenv("CASA_STANDIN_MODEL", model);
    qputenv("CASA_STANDIN_MOD", mod.toLatin1());
    qputenv("CASA_STANDIN_RASPUNS", QFile::encodeName(dosar.filePath(QStringLiteral("raspuns.txt"))));
    qputenv("CASA_STANDIN_EROARE", QFile::encodeName(dosar.filePath(QStringLiteral("raspuns.err"))));
}

} // namespace casastandin

class CasaMarcatTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        company.connect(principalFM()->facturareDB);
        principalFM()->numeUtilizator = QStringLiteral("casier");
        principalFM()->optiune127 = 0;
        platform::formatSettings() = utilityFM()->setariFormat;
        casastandin::pregateste();
        faraDialoguri = std::make_unique<testsupport::ScriptedDialogs>();
    }
    void TearDown() override
    {
        for (QProcess *p : rezidenti) {
            p->waitForFinished(5000);
            delete p;
        }
        platform::ui::destroyAllInstances();
        faraDialoguri.reset();
    }

    // VAT groups of a model: 19 % "1", 9 % "2", 5 % "3"; 0 % has none.
    void grupeTva(int idModel) { casastandin::grupeTva(company, idModel); }

    void mesajBon(const QString &text)
    {
        company.exec(QStringLiteral("DELETE FROM emitentmesaj WHERE tipdoc = 'BF'"));
        company.exec(QStringLiteral("INSERT INTO emitentmesaj (tipdoc, "
                                    "emitentmesaj) VALUES ('BF', :t)"),
                     {{"t", text}});
    }

    // Settings of a register whose maker's program is the stand-in, reached
    // through a link named `numeProgram` (some drivers look at the name).
    SetariCasaMarcat setari(int idModel, const QString &numeProgram = QStringLiteral("casa.exe"))
    {
        return casastandin::setari(dosar, idModel, numeProgram);
    }

    void standin(const char *model, const QString &mod = QStringLiteral("ok"))
    {
        casastandin::porneste(dosar, model, mod);
    }

    // Starts the stand-in as the maker's resident service: it takes the
    // print file `intarziereMs` after it appears.
    void pornesteRezident(const QString &fisierPrint, int intarziereMs)
    {
        auto *p = new QProcess;
        p->start(QStringLiteral(MERIVALTO_CASA_STANDIN),
                 {QStringLiteral("--rezident"), fisierPrint, QString::number(intarziereMs)});
        ASSERT_TRUE(p->waitForStarted());
        rezidenti << p;
    }

    static QByteArray citeste(const QString &cale)
    {
        QFile f(cale);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<lipsa>");
    }

    // The receipt every model's golden file prints: three VAT groups, a
    // discount, a long name with diacritics and a quantity with three
    // decimals, paid in cash and by card.
    static BonFiscal bonDeReferinta()
    {
        BonFiscal b;
        LinieBonFiscal l1;
        l1.denumire = QStringLiteral("P\u00e2ine alb\u0103");
        l1.cantitate = QStringLiteral("2");
        l1.um = QStringLiteral("BUC");
        l1.pretCuTva = QStringLiteral("3,50");
        l1.pretFaraTva = QStringLiteral("3,21");
        l1.cotaTva = QStringLiteral("9");
        l1.coeficient = QStringLiteral("-10");
        LinieBonFiscal l2;
        l2.denumire = QStringLiteral("Ciocolat\u0103 am\u0103ruie cu alune \u00eentregi \u0219i stafide");
        l2.cantitate = QStringLiteral("0,755");
        l2.um = QStringLiteral("KG");
        l2.pretCuTva = QStringLiteral("42,90");
        l2.pretFaraTva = QStringLiteral("36,05");
        l2.cotaTva = QStringLiteral("19");
        l2.departament = QStringLiteral("2");
        LinieBonFiscal l3;
        l3.denumire = QStringLiteral("Suc portocale");
        l3.cantitate = QStringLiteral("1");
        l3.um = QStringLiteral("L");
        l3.pretCuTva = QStringLiteral("12,00");
        l3.pretFaraTva = QStringLiteral("11,43");
        l3.cotaTva = QStringLiteral("5");
        b.linii = {l1, l2, l3};
        b.plati[0] = {QStringLiteral("Numerar"), 0, 1, QStringLiteral("30,00")};
        b.plati[1] = {QStringLiteral("Card"), 0, 2, QStringLiteral("20,69")};
        b.total = QStringLiteral("50,69");
        b.textPeBon = QStringLiteral("Incas.Fact. FS 12");
        return b;
    }

    // Payment methods of a model; fills the ids of the receipt's payments.
    void modPlata(int idModel, BonFiscal &b)
    {
        for (PlataBonFiscal &p : b.plati)
            if (!p.denumire.isEmpty())
                p.idModPlata = company
                                   .insertRow(QStringLiteral("cmmodplatabf"),
                                              {{"idcmmodel", idModel},
                                               {"codcmmodplatabf", p.codModPlata},
                                               {"dencmmodplatabf", p.denumire}},
                                              "idcmmodplatabf")
                                   .toInt();
    }

    testsupport::CompanyDatabase company;
    QTemporaryDir dosar;
    std::unique_ptr<testsupport::ScriptedDialogs> faraDialoguri;
    QList<QProcess *> rezidenti;
};
