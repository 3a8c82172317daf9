// The print of an invoice of delivery notes after its save: the texts the
// window composes (note numbers, buyer with its country, delegate, payment,
// VAT rate, work point) on the invoice form of notes.
#include "facturaFMFixtura.h"

#include "app/principal.h"
#include "common/tiparireFisiere.h"
#include "invoicing/facturaServTiparire.h"
#include "invoicing/raportFact2007.h"
#include "platform/report/components.h"
#include "platform/report/output.h"
#include "platform/report/report.h"
#include "platform/report/reportform.h"
#include "platform/report/preview.h"
#include "platform/sys/host.h"
#include "support/poza.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

// Follows an invoice past its save, to the page or the file that comes out of it. The first test
// lets the real print run, takes the document from the preview dialog, writes it to PDF and reads
// the text back with pdftotext. The second leaves the save out and calls the layout functions
// directly on the global report form, which has to be created before them and released after. The
// third saves with the contract option on and catches the opened file through a URL handler.
// Options and the contract folder are global state, so the tests put them back themselves.
TEST_F(FacturaFMTest, ThePrintShowsTheNotesBuyerDelegateAndPayment)
{
    company.exec(QStringLiteral("INSERT INTO tara (codtara, dentara) VALUES ('RO', 'Romania') ON CONFLICT DO NOTHING"));
    company.exec(QStringLiteral("UPDATE firma SET adrfirma = 'Str. Lunga 5', codtara = 'RO', nrregcom = 'J12/5/2019' "
                                "WHERE idfirma = %1").arg(idFirma));
    company.insertRow(QStringLiteral("emitent"), {{"denemitent", "EMITENT SRL"}, {"codfiscal", "RO999"}});
    // Only note 12 gets this work point. Note 112 stays without one, which is what raises the
    // question about different work points further down.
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
        // Yes keeps both notes on one invoice; the expected "12 112" on the page depends on it.
        // The script lives only for this tick, so the question has to come here.
        testsupport::ScriptedDialogs d;
        d.answerYes(QStringLiteral("Avizele bifate sunt din Puncte de Lucru diferite!"));
        bifeaza(QStringLiteral("112"));
    }
    w->serieBuletinEB->setText(QStringLiteral("CJ"));
    w->nrBuletinEB->setText(QStringLiteral("123456"));
    // Key, query position and handler are set one after another, so that schimbaModPlata finds
    // both the box and modplataQ on method 6, the one with a due date.
    w->DBLookupComboBox1->setKeyValue(QStringLiteral("6"));
    w->modplataQ->locate(QStringLiteral("codmodplata"), QStringLiteral("6"));
    w->schimbaModPlata();
    w->zileEB->setText(QStringLiteral("30"));
    // setText sends no key event, so the handler that works out the due date from the days is
    // called by hand.
    w->zileEBKeyUp();
    const QString scadenta = QDate::currentDate().addDays(30).toString(QStringLiteral("dd.MM.yyyy"));
    EXPECT_TEXT(w->dataScadentaEB->text(), scadenta);
    testsupport::salveazaPoza(w);

    QList<platform::report::Document> pagini;
    int id = 0;
    {
        // Answers the preview in place of a user: keeps its document and returns Accepted, so the
        // save can go on. The lambda returns int, where a fatal ASSERT does not compile; hence
        // EXPECT followed by the if that guards the null pointer.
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
    // The flag has to be down again once the preview has closed.
    EXPECT_FALSE(w->previzualizareDeschisa);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("factura-avize.pdf"));
    platform::report::writePdf(pagini.first(), pdf);
    // Optional: with this variable naming a folder, the PDF outlives the temporary directory and
    // can be looked at after the run.
    const QString pastrare = qEnvironmentVariable("MERIVALTO_PDF_DIR");
    if (!pastrare.isEmpty()) {
        // QFile::copy does not overwrite, so a copy from an earlier run has to go first.
        QFile::remove(QDir(pastrare).filePath(QStringLiteral("factura-avize.pdf")));
        QFile::copy(pdf, QDir(pastrare).filePath(QStringLiteral("factura-avize.pdf")));
    }
    // The final dash sends the text to standard output. -layout keeps neighbouring columns on one
    // line, and simplified() folds each run of blanks and line ends into one space, so an expected
    // text may span several cells.
    const auto r = platform::host::runAndWait(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    const QString text = QString::fromUtf8(r.standardOutput).simplified();
    // The amounts: 2 x 10 + 1 x 5 = 25,00 without VAT, 19% of that is 4,75, together 29,75.
    for (const QString &asteptat : QStringList{QStringLiteral("Seria FS nr. 11"), QStringLiteral("12 112"), QStringLiteral("CLIENT SRL"),
          QStringLiteral("Str. Lunga 5 - ROMANIA"), QStringLiteral("Ionescu"), QStringLiteral("CJ123456"),
          QStringLiteral("Scadent la 30 zile -"), scadenta, QStringLiteral("COTA 19%"), QStringLiteral("Depozit Nord/Str. Depozitului 2"),
          QStringLiteral("Produs unu"), QStringLiteral("Produs doi"), QStringLiteral("25,00 4,75"), QStringLiteral("TOTAL DE PLATA 29,75")})
        EXPECT_TRUE(text.contains(asteptat)) << asteptat.toStdString() << "\n" << text.toStdString();
    // The last column is a comparison, so 1 means that the stored due date is 30 days after the
    // database's current date.
    EXPECT_TEXT(rand(QStringLiteral("SELECT cecchitanta, scadentzile, datascadenta = CURRENT_DATE + 30 FROM factura WHERE "
                                    "idfactura = %1").arg(id)),
                QStringLiteral("Scadent la 30 zile - ") + scadenta + QStringLiteral("|30|1"));
}

// The page of the invoice form of notes for A4 (with the extra margins of
// settings 57 and 14) and A5, and the header it is given before.
TEST_F(FacturaFMTest, TheNotesFormIsLaidOutForA4AndA5)
{
    struct Caz
    {
        int sus;        // setting 57, tenths of an inch
        int jos;        // setting 14
        bool a5;
        // Expected margins in inches. On A4 the setting adds tenths to 0.5: 3 gives 0.8 at the
        // top, 5 gives 1.0 at the bottom. On A5 the top stays 0.5 although setting 57 is still 3.
        double margineSus, margineJos;
        int linii;      // top of the column lines
        // On A4 the lines lose what the margins gain: 6.25 - 0.3 - 0.5 = 5.45.
        double lungime; // of the first ones, inches
        int semnatura;
    };
    const Caz cazuri[] = {
        {0, 0, false, 0.5, 0.5, 330, 6.25, 1078},
        {3, 5, false, 0.8, 1.0, 358, 5.45, 1030},
        {3, 5, true, 0.5, 6.2, 248, 1.39, 528},
    };
    deschide();
    for (const Caz &c : cazuri) {
        company.exec(QStringLiteral("UPDATE setaridiverse SET valoarecurenta = %1 WHERE idsetaridiverse = 57").arg(c.sus));
        company.exec(QStringLiteral("UPDATE setaridiverse SET valoarecurenta = %1 WHERE idsetaridiverse = 14").arg(c.jos));
        // A new form for each case, released at the end of the round, so that positions moved for
        // one format do not carry over into the next.
        auto *rap = platform::report::createGlobalForm<TraportFact2007FM>();
        TiparireFacturaServ::completeazaAntetRaportFactura2007(rap, false, 18, 0, 0, QStringLiteral("FA7"),
                                                              QStringLiteral("Seria FA nr. 7"), QStringLiteral("01.03.2024"),
                                                              QStringLiteral("02.03.2024"), QStringLiteral("12 14"), 0);
        // The layout call receives only the A5 flag and finds the form through this member. It is
        // cleared right after, so it does not point to a form already released.
        w->formularInCompletare = rap;
        w->aranjeazaFormatFactura(c.a5);
        w->formularInCompletare = nullptr;
        const QString caz = QStringLiteral("sus %1 jos %2 a5 %3").arg(c.sus).arg(c.jos).arg(c.a5);
        EXPECT_NEAR(rap->raport->topMargin(), c.margineSus, 1e-9) << caz.toStdString();
        EXPECT_NEAR(rap->raport->bottomMargin(), c.margineJos, 1e-9) << caz.toStdString();
        EXPECT_EQ(rap->QRShape9->top(), c.linii) << caz.toStdString();
        EXPECT_NEAR(rap->QRShape9->unitHeight(), c.lungime, 1e-6) << caz.toStdString();
        EXPECT_EQ(rap->semnaturaLumentarQRL->top(), c.semnatura) << caz.toStdString();
        EXPECT_EQ(rap->QRBand3->height(), 18);
        EXPECT_EQ(rap->tipContorListari, 2);
        EXPECT_TEXT(rap->nrDocumentListat, "FA7");
        EXPECT_TEXT(rap->docQRL->caption + rap->nravizQRL->caption, "Nr.aviz:12 14");
        // A5: the note numbers beside the number box.
        if (c.a5)
            EXPECT_EQ(rap->nravizQRL->left(), rap->docQRL->left() + rap->docQRL->width() + 3);
        platform::report::releaseGlobalForm<TraportFact2007FM>();
    }
    // With option 152 on, the note number passed below must not show: both captions are expected
    // empty.
    principalFM()->optiune152 = 1;
    auto *rap = platform::report::createGlobalForm<TraportFact2007FM>();
    TiparireFacturaServ::completeazaAntetRaportFactura2007(rap, true, 24, 81, 253, QString(), QString(), QString(),
                                                          QString(), QStringLiteral("12"), 0);
    principalFM()->optiune152 = 0;
    EXPECT_TEXT(rap->docQRL->caption + rap->nravizQRL->caption, "");
    EXPECT_EQ(rap->modVizualizare, 1);
    EXPECT_EQ(rap->QRImage1->width(), 253);
    // Under a template the lines band keeps its top rule and the operator captions stay.
    const int stangaCnp = rap->QRLabel18->left();
    TiparireFacturaServ::ascundeElementeFixeFactura2007(rap);
    TiparireFacturaServ::aplicaSablonFacturaDinAvize(rap);
    EXPECT_TRUE(rap->QRBand4->frame.top);
    EXPECT_EQ(rap->semnaturaLumentarQRL->width(), 0);
    EXPECT_EQ(rap->QRLabel18->left(), stangaCnp);
    // A negative left edge puts the shape off the page, so it is not seen under the template.
    EXPECT_LT(rap->QRShape15->left(), 0);
    platform::report::releaseGlobalForm<TraportFact2007FM>();
}

namespace {

// Catches the page the contract opens instead of starting a browser.
class DeschideriContractAvize : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    // Qt calls this slot by the name given to setUrlHandler, so a rename must be made in both
    // places. toLocalFile turns the URL into a path that QFile can open.
    void deschide(const QUrl &url) { adrese << url.toLocalFile(); }

public:
    QStringList adrese;
};

} // namespace

// Option 147: after the save the sale-purchase contract of the invoice is written and opened.
TEST_F(FacturaFMTest, OptionForContractsWritesTheInvoicesContractAfterTheSave)
{
    aviz(QStringLiteral("12"), {{QStringLiteral("Produs unu"), "2", "2", "10", "19"}});
    // The template is nothing but one placeholder, so the finished contract must contain exactly
    // the invoice number. The upsert covers a form 1 that already exists.
    company.exec("INSERT INTO formulare (idformular, denformular, continutformular) VALUES (1, 'CVC', 'paramNrFactura') "
                 "ON CONFLICT (idformular) DO UPDATE SET continutformular = EXCLUDED.continutformular");
    QTemporaryDir dir;
    const QString vechi = TtiparireFisiere::dosarContracte();
    // dosarContracte() returns a reference, so this assignment redirects the contracts for the
    // whole program until the old folder is put back.
    TtiparireFisiere::dosarContracte() = dir.path();
    DeschideriContractAvize deschideri;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &deschideri, "deschide");
    deschide();
    bifeaza(QStringLiteral("12"));
    principalFM()->optiune147 = 1;
    const int id = salveaza();
    // Option, URL handler and folder are restored before the first ASSERT, since a failed one
    // leaves the test at once and would pass them on to later tests. The handler also must not
    // outlive deschideri.
    principalFM()->optiune147 = 0;
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    TtiparireFisiere::dosarContracte() = vechi;
    ASSERT_GT(id, 0);
    ASSERT_EQ(deschideri.adrese.size(), 1);
    QFile f(deschideri.adrese.first());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(f.readAll()),
              company.scalar(QStringLiteral("SELECT nrfactura FROM factura WHERE idfactura = %1").arg(id)));
}

#include "facturaFMTiparire_test.moc"
