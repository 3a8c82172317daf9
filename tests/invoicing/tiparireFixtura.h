/*
 * Builds the database rows, window state and dialog handling that the invoice printing tests start
 * from. SetUp inserts the rows first and keeps their ids in members, because the window's lists
 * are then opened on those ids and a row is chosen in several of them. A test adds lines with
 * linie, or stores a finished invoice with documentFactura, and runs the printing inside
 * previzualizari, which answers the modal dialogs and returns the captured documents. Those can be
 * checked item by item or, through textPdf, as the text of a real PDF. Working files go to a
 * temporary folder that is also the current directory until TearDown.
 */
#pragma once

// A logged-in company with its issuer, three printed bank accounts, a foreign
// buyer, the invoice and receipt series, and the invoice window's lists
// opened on them; helpers that write a saved invoice the way the save stores
// it and that catch the previews the printing opens.

#include "app/principal.h"
#include "invoicing/facturaServ.h"
#include "platform/db/query.h"
#include "platform/report/output.h"
#include "platform/report/pagemodel.h"
#include "platform/report/preview.h"
#include "platform/report/reportform.h"
#include "platform/sys/host.h"
#include "platform/ui/widgets.h"
#include "controaleTacute.h"
#include "support/fixturaNomenclator.h"
#include "support/scripteddialogs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QSignalBlocker>
#include <QTemporaryDir>

#include <functional>
#include <optional>

class TiparireTest : public NomenclatorTest, protected ControaleTacute
{
protected:
    // The order matters: the base class prepares the database first, the rows follow, and the
    // window is filled last because its queries filter on idFirma and its choices need idSerie,
    // idSerieChitanta and idMijloc.
    void SetUp() override
    {
        NomenclatorTest::SetUp();
        TprincipalFM *p = principalFM();
        // These options live on the shared principal form, so they are put to a known value here;
        // a test that needs another value sets it after SetUp.
        p->optiune160 = 0;
        p->optiune161 = 0;
        p->optiune120 = 0;
        p->optiune99 = 0;
        // The employee logged in as the user. The invoice prints this name surname first, so the
        // tests expect "Popescu Ana".
        p->idAngajatUtilizator = company.insertRow(QStringLiteral("angajat"),
                                                   {{"nume", "Popescu"}, {"prenume", "Ana"}, {"cnp", "2800101123456"}},
                                                   "idang")
                                     .toInt();
        {
            // The blocker keeps the change of entry from running the handlers connected to the
            // combo box. The new entry goes in last, so count() - 1 selects it.
            QComboBox *baza = p->bazaCB;
            const QSignalBlocker b(baza);
            baza->addItem(QStringLiteral("12345678"));
            baza->setCurrentIndex(baza->count() - 1);
        }
        // Checked before the directory change, since the current directory must not move to a
        // folder that could not be created.
        ASSERT_TRUE(dir.isValid());
        // The old directory is remembered before the switch so that TearDown can go back. From
        // here a relative file name resolves inside dir, which is also where imagine puts its
        // pictures.
        anterior = QDir::currentPath();
        QDir::setCurrent(dir.path());

        // The conflict clauses let these code lists already hold the same keys; an existing row
        // then stays as it is. RON is chosen later without being inserted here, so the starting
        // database must supply it.
        company.exec(QStringLiteral("INSERT INTO judet (codjudet, denjudet) VALUES ('CJT', 'CLUJTEST') "
                                    "ON CONFLICT DO NOTHING"));
        company.exec(QStringLiteral("INSERT INTO tara (codtara, dentara) VALUES ('RO', 'Romania'), ('DE', 'Germania') "
                                    "ON CONFLICT DO NOTHING"));
        company.exec(QStringLiteral("INSERT INTO valuta (codvaluta, descrvaluta, ordine) VALUES ('EUR', 'Euro', 2) "
                                    "ON CONFLICT DO NOTHING"));
        company.insertRow(QStringLiteral("emitent"), {{"denemitent", "EMITENT PRINT SRL"},
                                                      {"adremitent", "Str. Tiparului 1"},
                                                      {"codjudet", "CJT"},
                                                      {"codfiscal", "RO12345678"},
                                                      {"nrregcom", "J12/1/2020"},
                                                      {"capitalsocial", "200 RON"},
                                                      {"altedate", "Telefon 0264 000000"}});
        const QString banca = company.insertRow(QStringLiteral("banca"), {{"denbanca", "BANCA EMITENT"}}, "idbanca");
        // Four accounts although three are printed, so a test can see that the last is left out.
        // The loop gives RO00EMIT0001 to RO00EMIT0004 with ordine 1 to 4, and the first is the
        // default one.
        for (int i = 1; i <= 4; ++i)
            company.insertRow(QStringLiteral("emicontbanca"), {{"idbanca", banca},
                                                               {"nrcont", QStringLiteral("RO00EMIT000%1").arg(i)},
                                                               {"implicit", i == 1 ? "1" : "0"},
                                                               {"ordine", i}});
        // The buyer has both a foreign country and a county because the two forms use different
        // ones: the invoice address ends in GERMANIA, the receipt address in CLUJTEST.
        idFirma = company
                      .insertRow(QStringLiteral("firma"), {{"denfirma", "KUNDE GMBH"},
                                                           {"codfiscal", "DE999"},
                                                           {"nrregcom", "HRB 42"},
                                                           {"adrfirma", "Hauptstrasse 5, Berlin"},
                                                           {"codjudet", "CJT"},
                                                           {"codtara", "DE"}},
                                 "idfirma")
                      .toInt();
        const QString bancaClient = company.insertRow(QStringLiteral("banca"), {{"denbanca", "BANCA CLIENT"}}, "idbanca");
        company.insertRow(QStringLiteral("contbanca"),
                          {{"idfirma", idFirma}, {"idbanca", bancaClient}, {"nrcont", "DE00CLIENT01"}});
        idMijloc = company.insertRow(QStringLiteral("mijloctransp"), {{"denmijltr", "AUTO"}}, "idmijltr").toInt();
        // Must be set before the two calls below, because serie writes this member into the row's
        // anul column.
        an = QDate::currentDate().year();
        // The last numbers used are 10 and 14, so the next invoice prints as FS 11 and the tests'
        // receipt is number 15.
        idSerie = serie(QStringLiteral("FIN"), QStringLiteral("FS"), 10);
        idSerieChitanta = serie(QStringLiteral("C"), QStringLiteral("CH"), 14);

        f = facturaServFM();
        pregatesteFereastra();
    }

    // Leaves the temporary folder before the base class cleans up. The folder itself goes later,
    // when dir is destroyed, and some systems refuse to delete a directory that is still current.
    void TearDown() override
    {
        QDir::setCurrent(anterior);
        NomenclatorTest::TearDown();
    }

    // Inserts a series for the year in an and returns its id. nrajuns is the last number given
    // out, not the next one: 10 means that the next document gets 11.
    int serie(const QString &tip, const QString &radacina, int nrajuns)
    {
        return company
            .insertRow(QStringLiteral("seriedoc"),
                       {{"tipfactura", tip}, {"anul", an}, {"radacinaserie", radacina}, {"nrajuns", nrajuns}}, "idseriedoc")
            .toInt();
    }

    // Opens each list and then picks its row by key, in that order, since a key can be looked up
    // only in an open query. The values chosen are the defaults of the tests: RON, payment method
    // 1 and the series made in SetUp.
    void pregatesteFereastra()
    {
        // Left joins keep the company in the result even when it has no matching county or
        // country. The null idfirmapunctlucru gives the row that column without a value, cast so
        // that it has an integer type.
        deschide(f->listaFirmeQ,
                 QStringLiteral("SELECT f.*, j.denjudet, t.dentara, NULL::integer AS idfirmapunctlucru FROM firma f "
                                "LEFT JOIN judet j ON j.codjudet = f.codjudet LEFT JOIN tara t ON t.codtara = f.codtara "
                                "WHERE f.idfirma = %1")
                     .arg(idFirma));
        // Accounts with inchis filled in are left out, so the buyer's one open account is the row
        // that reaches the print.
        deschide(f->contbancaQ, QStringLiteral("SELECT c.nrcont, c.idbanca, c.idcontbanca, b.denbanca FROM contbanca c "
                                               "LEFT JOIN banca b ON b.idbanca = c.idbanca WHERE c.idfirma = %1 "
                                               "AND c.inchis IS NULL ORDER BY b.denbanca")
                                    .arg(idFirma));
        // Sorted by ordine, which decides the account printed first and the three that are listed.
        deschide(f->emiContBancaQ, QStringLiteral("SELECT ec.idemicontbanca, ec.nrcont, b.denbanca FROM emicontbanca ec "
                                                  "LEFT JOIN banca b ON b.idbanca = ec.idbanca ORDER BY ec.ordine"),
                 f->emiContBancaDBLCB1, QStringLiteral("idemicontbanca"), QStringLiteral("nrcont"));
        // This list holds both series, so the invoice series is chosen by its id; the receipt list
        // below is limited to type C.
        deschide(f->serieQ, QStringLiteral("SELECT * FROM seriedoc ORDER BY idseriedoc"), f->seriaDBLCB,
                 QStringLiteral("idseriedoc"), QStringLiteral("radacinaserie"));
        alege(f->seriaDBLCB, f->serieQ, QStringLiteral("idseriedoc"), QString::number(idSerie));
        deschide(f->serieChiQ, QStringLiteral("SELECT * FROM seriedoc WHERE tipfactura = 'C'"), f->serieChiDBLCB,
                 QStringLiteral("idseriedoc"), QStringLiteral("radacinaserie"));
        alege(f->serieChiDBLCB, f->serieChiQ, QStringLiteral("idseriedoc"), QString::number(idSerieChitanta));
        deschide(f->monedaQ, QStringLiteral("SELECT * FROM valuta ORDER BY codvaluta"), f->monedaDBLCB,
                 QStringLiteral("codvaluta"), QStringLiteral("codvaluta"));
        alege(f->monedaDBLCB, f->monedaQ, QStringLiteral("codvaluta"), QStringLiteral("RON"));
        deschide(f->echivalentMonedaQ, QStringLiteral("SELECT * FROM valuta ORDER BY codvaluta"), f->echivalentMonedaDBLCB,
                 QStringLiteral("codvaluta"), QStringLiteral("codvaluta"));
        alege(f->echivalentMonedaDBLCB, f->echivalentMonedaQ, QStringLiteral("codvaluta"), QStringLiteral("RON"));
        // The union adds a neutral row with id 0 in front of the real VAT types, and that row is
        // then chosen, so no special type applies unless a test picks one.
        deschide(f->modTaxTVaQ,
                 QStringLiteral("SELECT 0 AS idtiptva, 'Selecteaza daca e cazul' AS tiptva, NULL AS scrieincoloanatva, "
                                "0 AS scrie UNION ALL SELECT idtiptva, tiptva, scrieincoloanatva, scrie FROM tiptva "
                                "ORDER BY 1"),
                 f->modTaxTVaDBLCB, QStringLiteral("idtiptva"), QStringLiteral("tiptva"));
        alege(f->modTaxTVaDBLCB, f->modTaxTVaQ, QStringLiteral("idtiptva"), QStringLiteral("0"));
        deschide(f->modplataQ, QStringLiteral("SELECT * FROM modplata ORDER BY ordine, codmodplata"),
                 f->DBLookupComboBox1, QStringLiteral("codmodplata"), QStringLiteral("descmodplata"));
        alege(f->DBLookupComboBox1, f->modplataQ, QStringLiteral("codmodplata"), QStringLiteral("1"));
        deschide(f->mijlTranspQ, QStringLiteral("SELECT * FROM mijloctransp"), f->transportLCB, QStringLiteral("idmijltr"),
                 QStringLiteral("denmijltr"));
        alege(f->transportLCB, f->mijlTranspQ, QStringLiteral("idmijltr"), QString::number(idMijloc));
        // The same day as the datadoc that documentFactura stores, so the window and the saved row
        // agree. A test that changes one date has to change the other.
        scrie(f->dataEB, QStringLiteral("15.03.2024"));
        scrie(f->numeDelegEB, QStringLiteral("Ionescu"));
        scrie(f->prenDelegEB, QStringLiteral("Dan"));
        scrie(f->serieBuletinEB, QStringLiteral("CJ"));
        scrie(f->nrBuletinEB, QStringLiteral("123456"));
        scrie(f->nrTranspEB, QStringLiteral("CJ 01 ABC"));
        f->nrZecimalePret = 2;
    }

    // A line of the window's list as the line editor leaves it.
    int linie(const QString &denumire, const QString &cantitate, const QString &pret, const QString &cota,
              const QString &faraTva = QStringLiteral("1"), const QString &valoare = QString())
    {
        // Blocks the list's signals for the whole method, so no handler sees a line that is only
        // partly filled.
        const QSignalBlocker b(f->ListView2);
        const int i = f->adaugaLinieGoala(denumire);
        f->seteazaTextLinie(i, f->colCantitate, cantitate);
        // A line without a quantity is a plain text line and gets no unit either; the tests use it
        // for notes.
        f->seteazaTextLinie(i, f->colUm, cantitate.isEmpty() ? QString() : QStringLiteral("BUC"));
        f->seteazaTextLinie(i, f->colPretNomenclator, pret);
        // Without valoare the line's value is its price, which is right for quantity 1. For other
        // quantities pass the product: 2 pieces at 50 need "100".
        f->seteazaTextLinie(i, f->colValoareFaraTva, valoare.isEmpty() ? pret : valoare);
        f->seteazaTextLinie(i, f->colCotaTva, cota);
        // "1" means that the price excludes VAT, "0" that it includes it: 109 at 9 % with "0"
        // prints as 100,00 plus 9,00 VAT.
        f->seteazaTextLinie(i, f->colFaraTva, faraTva);
        f->seteazaTextLinie(i, f->colPoz, QString::number(i + 1));
        return i;
    }

    // The invoice's own document and its lines as the save stores them.
    int documentFactura(const QString &nrdoc, const QList<QVariantMap> &linii)
    {
        const int idDoc = company
                              .insertRow(QStringLiteral("doc"), {{"tipdoc", "F"}, {"nrdoc", nrdoc}, {"stare", "9"},
                                                                 {"idfirma", idFirma}, {"datadoc", "2024-03-15"}},
                                         "iddoc")
                              .toInt();
        // Positions start at 1 and follow the order of the list, as the discount texts refer to
        // lines by these numbers. Each map is taken by value because iddoc and pozfact are added
        // to it.
        int poz = 0;
        for (QVariantMap l : linii) {
            l.insert(QStringLiteral("iddoc"), idDoc);
            l.insert(QStringLiteral("pozfact"), ++poz);
            company.insertRow(QStringLiteral("repereaviz"), l);
        }
        return idDoc;
    }

    // Runs `actiune` and gives the pages of every preview it opened, in order.
    // `inPreviziualizare` runs inside each preview (for a print from it).
    QList<platform::report::Document> previzualizari(const std::function<void()> &actiune,
                                                     const std::function<void(platform::report::PreviewWindow *)>
                                                         &inPrevizualizare = {})
    {
        // Filled by the hook below while actiune runs, so its order is the order in which the
        // previews opened. It stays empty if nothing was previewed.
        QList<platform::report::Document> documente;
        // Must be in place before actiune starts, because printing blocks on modal dialogs that
        // nobody would close. The value returned stands for the user's answer to the dialog.
        testsupport::ModalHookGuard hook([&](QDialog *dialog) {
            // Pressing print in a preview opens this dialog from inside inPrevizualizare, so the
            // hook runs nested. Sending the output to a PDF file lets the print go through without
            // a printer.
            if (auto *print = qobject_cast<QPrintDialog *>(dialog)) {
                print->printer()->setOutputFormat(QPrinter::PdfFormat);
                print->printer()->setOutputFileName(dir.filePath(QStringLiteral("imprimanta.pdf")));
                return int(QDialog::Accepted);
            }
            auto *preview = dynamic_cast<platform::report::PreviewWindow *>(dialog);
            // An ASSERT cannot be used in a lambda that returns a value, so the failure is
            // recorded here and the unknown dialog is then rejected.
            EXPECT_TRUE(preview);
            if (!preview)
                return int(QDialog::Rejected);
            // Stored before the callback, so the document is kept even if a check in
            // inPrevizualizare fails.
            documente << preview->document();
            if (inPrevizualizare)
                inPrevizualizare(preview);
            return int(QDialog::Accepted);
        });
        actiune();
        return documente;
    }

    // The PDF of the pages, as pdftotext reads it (kept in MERIVALTO_PDF_DIR when set).
    QString textPdf(const platform::report::Document &doc, const QString &nume)
    {
        const QString cale = dir.filePath(nume);
        platform::report::writePdf(doc, cale);
        const QString pastrare = qEnvironmentVariable("MERIVALTO_PDF_DIR");
        if (!pastrare.isEmpty()) {
            // QFile::copy does not overwrite, so a file kept from an earlier run has to go first.
            QFile::remove(QDir(pastrare).filePath(nume));
            QFile::copy(cale, QDir(pastrare).filePath(nume));
        }
        // Needs pdftotext on the machine. -layout keeps columns in place, and the final "-" sends
        // the text to standard output, where runAndWait collects it.
        const auto r = platform::host::runAndWait(QStringLiteral("pdftotext"),
                                                  {QStringLiteral("-layout"), cale, QStringLiteral("-")});
        EXPECT_EQ(r.exitCode, 0) << r.standardError.toStdString();
        return QString::fromUtf8(r.standardOutput);
    }

    // Writes a plain JPEG, 40 pixels high, into the current directory of the test. Giving pictures
    // different widths lets a check tell which file ended up on the page. A failed save ends this
    // helper and marks the test failed, but the caller goes on.
    void imagine(const QString &nume, int latime)
    {
        QImage img(latime, 40, QImage::Format_RGB32);
        img.fill(Qt::darkBlue);
        ASSERT_TRUE(img.save(dir.filePath(nume), "JPG"));
    }

    // Changes an existing row and adds none, so an id missing from setaridiverse leaves everything
    // as it was. Call it before the code that reads the setting.
    void setare(int id, int valoare)
    {
        company.exec(QStringLiteral("UPDATE setaridiverse SET valoarecurenta = :v WHERE idsetaridiverse = :id"),
                     {{"v", valoare}, {"id", id}});
    }

    // Borrowed from facturaServFM() in SetUp; the fixture does not delete it.
    TfacturaServFM *f = nullptr;
    // Created with the test object and removed with it, so its files last through TearDown.
    QTemporaryDir dir;
    QString anterior;
    int an = 0;
    int idFirma = 0;
    int idMijloc = 0;
    int idSerie = 0;
    int idSerieChitanta = 0;
};
