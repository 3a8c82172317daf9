// The print of an invoice of delivery notes after its save: the texts the
// window composes (note numbers, buyer with its country, delegate, payment,
// VAT rate, work point) on the invoice form of notes.
#include "facturaFMFixtura.h"

#include "platform/report/output.h"
#include "platform/report/preview.h"
#include "platform/sys/host.h"
#include "support/poza.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

TEST_F(FacturaFMTest, ThePrintShowsTheNotesBuyerDelegateAndPayment)
{
    company.exec(QStringLiteral("INSERT INTO tara (codtara, dentara) VALUES ('RO', 'Romania') ON CONFLICT DO NOTHING"));
    company.exec(QStringLiteral("UPDATE firma SET adrfirma = 'Str. Lunga 5', codtara = 'RO', nrregcom = 'J12/5/2019' "
                                "WHERE idfirma = %1").arg(idFirma));
    company.insertRow(QStringLiteral("emitent"), {{"denemitent", "EMITENT SRL"}, {"codfiscal", "RO999"}});
    const QString punct = company.insertRow(QStringLiteral("firmapunctlucru"),
                                            {{"idfirma", idFirma}, {"denfirmapunctlucru", "Depozit Nord"},
                                             {"adrfirmapunctlucru", "Str. Depozitului 2"}},
                                            "idfirmapunctlucru");
    const int av12 = aviz(QStringLiteral("12"), {{QStringLiteral("Produs unu"), "2", "2", "10", "19"}});
    aviz(QStringLiteral("112"), {{QStringLiteral("Produs doi"), "1", "1", "5", "19"}});
    company.exec(QStringLiteral("UPDATE doc SET idfirmapunctlucru = %1 WHERE iddoc = %2").arg(punct).arg(av12));
    deschide();
    w->tiparesteFacturaSalvata = nullptr; // the real print
    bifeaza(QStringLiteral("12"));
    {
        testsupport::ScriptedDialogs d;
        d.answerYes(QStringLiteral("Avizele bifate sunt din Puncte de Lucru diferite!"));
        bifeaza(QStringLiteral("112"));
    }
    w->serieBuletinEB->setText(QStringLiteral("CJ"));
    w->nrBuletinEB->setText(QStringLiteral("123456"));
    w->DBLookupComboBox1->setKeyValue(QStringLiteral("6"));
    w->modplataQ->locate(QStringLiteral("codmodplata"), QStringLiteral("6"));
    w->schimbaModPlata();
    w->zileEB->setText(QStringLiteral("30"));
    w->zileEBKeyUp();
    const QString scadenta = QDate::currentDate().addDays(30).toString(QStringLiteral("dd.MM.yyyy"));
    EXPECT_TEXT(w->dataScadentaEB->text(), scadenta);
    testsupport::salveazaPoza(w);

    QList<platform::report::Document> pagini;
    int id = 0;
    {
        testsupport::ModalHookGuard hook([&](QDialog *dialog) {
            auto *preview = dynamic_cast<platform::report::PreviewWindow *>(dialog);
            EXPECT_TRUE(preview);
            if (preview)
                pagini << preview->document();
            return int(QDialog::Accepted);
        });
        id = salveaza();
    }
    ASSERT_GT(id, 0);
    ASSERT_EQ(pagini.size(), 1);
    EXPECT_FALSE(w->previzualizareDeschisa);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("factura-avize.pdf"));
    platform::report::writePdf(pagini.first(), pdf);
    const QString pastrare = qEnvironmentVariable("MERIVALTO_PDF_DIR");
    if (!pastrare.isEmpty()) {
        QFile::remove(QDir(pastrare).filePath(QStringLiteral("factura-avize.pdf")));
        QFile::copy(pdf, QDir(pastrare).filePath(QStringLiteral("factura-avize.pdf")));
    }
    const auto r = platform::host::runAndWait(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    const QString text = QString::fromUtf8(r.standardOutput).simplified();
    for (const QString &asteptat : QStringList{QStringLiteral("Seria FS nr. 11"), QStringLiteral("12 112"), QStringLiteral("CLIENT SRL"),
          QStringLiteral("Str. Lunga 5 - ROMANIA"), QStringLiteral("Ionescu"), QStringLiteral("CJ123456"),
          QStringLiteral("Scadent la 30 zile -"), scadenta, QStringLiteral("COTA 19%"), QStringLiteral("Depozit Nord/Str. Depozitului 2"),
          QStringLiteral("Produs unu"), QStringLiteral("Produs doi"), QStringLiteral("25,00 4,75"), QStringLiteral("TOTAL DE PLATA 29,75")})
        EXPECT_TRUE(text.contains(asteptat)) << asteptat.toStdString() << "\n" << text.toStdString();
    EXPECT_TEXT(rand(QStringLiteral("SELECT cecchitanta, scadentzile, datascadenta = CURRENT_DATE + 30 FROM factura WHERE "
                                    "idfactura = %1").arg(id)),
                QStringLiteral("Scadent la 30 zile - ") + scadenta + QStringLiteral("|30|1"));
}
