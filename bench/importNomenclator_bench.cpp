// The catalogue import of a 10,000-row file through the import window: the
// file is written (a new set of codes on every run, so every run creates
// 10,000 products with two price breaks each in one warehouse), loaded,
// checked, matched and imported; the program prints the seconds of each
// step. Run through scripts/bench-catalog-import, which starts a throw-away
// server with one company database:
//   MERIVALTO_BENCH_DSN_NOMENCLATOR  the company database's data source
//   MERIVALTO_BENCH_PASSFILE         the administrator's password file
#include "bazaBench.h"
#include "catalog/importNomenclator.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using bench::executa;

constexpr int randuri = 10000;

} // namespace

int main(int argc, char **argv)
{
    return bench::ruleazaMasurarea(argc, argv, [] {
        bench::deschideFirma("MERIVALTO_BENCH_DSN_NOMENCLATOR", QStringLiteral("postgres"));
        executa(QStringLiteral("INSERT INTO cotatva (cotatva) SELECT 19 WHERE NOT EXISTS (SELECT 1 FROM cotatva)"));
        executa(QStringLiteral("INSERT INTO um (um) SELECT 'BUC' WHERE NOT EXISTS (SELECT 1 FROM um WHERE um = 'BUC')"));
        executa(QStringLiteral("INSERT INTO gestiune (cod, den) SELECT 'G1', 'Magazin' WHERE NOT EXISTS "
                               "(SELECT 1 FROM gestiune)"));

        // The file: code; "name; with the delimiter"; unit; price; currency; two breaks; VAT rate.
        QTemporaryDir dosar;
        const QString cale = dosar.filePath(QStringLiteral("nomenclator.csv"));
        const QString serie = QString::number(QDateTime::currentMSecsSinceEpoch(), 36).toUpper();
        QFile f(cale);
        f.open(QIODevice::WriteOnly);
        for (int i = 1; i <= randuri; ++i)
            f.write(QStringLiteral("%1-%2;\"PRODUS %2; %1\";BUC;%3.50;RON;%4.25;10;%5.00;100;19\n")
                        .arg(serie)
                        .arg(i)
                        .arg(10 + i % 90)
                        .arg(9 + i % 90)
                        .arg(8 + i % 90)
                        .toUtf8());
        f.close();

        TimportNomenclatorFM *w = importNomenclatorFM();
        w->show();
        for (int c : {0, 1, 2, 3, 4, 5, 6, 5, 6, 7}) {
            w->coloaneLV->selectRow(c);
            w->addBBClick();
        }
        w->caleFisierEB->setText(cale);
        w->delimitatorEB->setText(QStringLiteral(";"));

        QElapsedTimer total;
        total.start();
        QElapsedTimer pas;
        pas.start();
        w->BitBtn1Click();
        std::printf("load:   %6.2f s (%d rows)\n", pas.restart() / 1000.0, w->fisierImportQ->recordCount());
        w->BitBtn2Click();
        std::printf("check:  %6.2f s\n", pas.restart() / 1000.0);
        w->gestiuneaDBLCB->setCurrentIndex(0);
        w->cuTVARB->setChecked(true);
        w->confirmCB->setChecked(true);
        w->confirmCBClick();
        w->executaImportBBClick();
        std::printf("import: %6.2f s\n", pas.restart() / 1000.0);
        std::printf("total:  %6.2f s\n", total.elapsed() / 1000.0);
        return 0;
    });
}
