// The logo placement window: the designed place of a layout never saved, the
// preview of the invoice and of the receipt with the typed place, the save of
// the six properties per logo box (the receipt's second copy lower), the
// refusals of the number boxes and the question on unsaved values.
#include "admin/sigla.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/formatsettings.h"
#include "platform/report/pagemodel.h"
#include "platform/report/preview.h"
#include "platform/ui/instances.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using platform::report::Document;
using platform::report::PageItem;

// The tests choose a layout by clicking its image, fill in the boxes, preview and save, then read
// the stored rows back with SQL. Choosing comes first because it fills the boxes and brings up the
// preview button; a preview in turn brings up the save button.
class SiglaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        company.connect(principalFM()->facturareDB);
        principalFM()->numeUtilizator = QStringLiteral("ana");
        // The tests type and expect a decimal comma, so the number format has to be in place
        // before the window is used.
        platform::formatSettings() = utilityFM()->setariFormat;
        {
            QComboBox *baza = principalFM()->bazaCB;
            // The blocker keeps the combo box from announcing the new selection, so no handler
            // reacts to it while the test database is already connected. The chosen text returns
            // in lower case in the picture name "siglaro777.jpg".
            const QSignalBlocker b(baza);
            baza->addItem(QStringLiteral("RO777"));
            baza->setCurrentIndex(baza->count() - 1);
        }
        w = siglaFM();
        w->show();
    }
    void TearDown() override
    {
        // The window asks about unsaved values, and no answer is scripted at this point, so the
        // flag is cleared before the windows are destroyed.
        w->valoriNesalvate = false;
        platform::ui::destroyAllInstances();
    }

    // The documents the previews showed.
    QList<Document> previzualizeaza()
    {
        // The hook takes the place of running a modal dialog: it copies the document out of a
        // preview window and answers Accepted. The click runs its handlers at once, so the list is
        // filled by the time it is returned.
        QList<Document> d;
        testsupport::ModalHookGuard hook([&](QDialog *dialog) {
            if (auto *p = dynamic_cast<platform::report::PreviewWindow *>(dialog))
                d << p->document();
            return int(QDialog::Accepted);
        });
        w->vizualizBB->click();
        return d;
    }
    // setText sends no key events, so these values do not pass through the key filter that the
    // number box test exercises.
    void casete(const char *x, const char *y, const char *l, const char *h)
    {
        w->xEB->setText(x);
        w->yEB->setText(y);
        w->latimeEB->setText(l);
        w->inaltimeEB->setText(h);
    }
    QString boxe() { return w->xEB->text() + "|" + w->yEB->text() + "|" + w->latimeEB->text() + "|" + w->inaltimeEB->text(); }
    // "box:property=value" of every stored row of the template.
    QString proprietati(const char *sablon)
    {
        // The rows are sorted inside the aggregate, so the text can be compared whole. The
        // template name goes straight between the SQL quotes and must not contain one itself.
        return company.scalar(QStringLiteral("SELECT string_agg(sp.dencamp || ':' || sp.proprietate || '=' || "
                                             "sp.valoare, ',' ORDER BY sp.dencamp, sp.proprietate) FROM "
                                             "setariproprietati sp JOIN sablonraport s ON s.idsablon = sp.idsablon "
                                             "WHERE s.denumiresablon = '%1'")
                                  .arg(sablon));
    }

    testsupport::CompanyDatabase company;
    TsiglaFM *w = nullptr;
};

TEST_F(SiglaTest, InvoiceNeverSavedShowsTheDesignedPlacePreviewsAndSavesOnce)
{
    // The buttons appear step by step: no preview before a layout is chosen, and no save before a
    // preview.
    EXPECT_FALSE(w->vizualizBB->isVisible());
    EXPECT_EQ(w->Label35->text().count("siglaro777.jpg"), 1);
    w->Image1Click();
    EXPECT_EQ(w->Label30->text(), "FACTURA");
    EXPECT_EQ(w->vizualizBB->text(), "Vizualizare Factura DEMO");
    EXPECT_FALSE(w->vizibilaCB->isChecked());
    // Nothing is stored for this layout yet, so the numbers are the designed left, top, width and
    // height.
    EXPECT_EQ(boxe(), "230|70|153|83");
    EXPECT_FALSE(w->salvBB->isVisible());

    w->vizibilaCB->setChecked(true);
    w->autodimCB->setChecked(true);
    // The top has decimals on purpose: 12,7 is stored as 12 further down, cut and not rounded to
    // 13.
    casete("300", "12,7", "120", "60");
    // With MERIVALTO_ECRAN set to a file name the window is saved as a picture.
    const QByteArray ecran = qgetenv("MERIVALTO_ECRAN");
    if (!ecran.isEmpty()) {
        // Pending layout and paint requests are delivered first, so that the picture shows the
        // window in its current state.
        QCoreApplication::sendPostedEvents();
        w->grab().save(QString::fromLocal8Bit(ecran));
    }
    const QList<Document> d = previzualizeaza();
    ASSERT_EQ(d.size(), 1);
    const platform::report::Page &pagina = d.first().pages.first();
    // The pointers found here lead into the document held by d, so d has to stay alive while they
    // are used. The assertions stop the test before a null one is read.
    const PageItem *sigla = pagina.find("QRImage2");
    ASSERT_TRUE(sigla);
    const PageItem *emitent = pagina.find("emitentQRL");
    ASSERT_TRUE(emitent);
    EXPECT_EQ(emitent->text, "XXemitentXXXXXXXX");
    EXPECT_FALSE(pagina.find("QRImage1"));
    EXPECT_TRUE(w->salvBB->isVisible());
    EXPECT_TRUE(w->valoriNesalvate);

    // Saving twice must leave one template row and one row per property, so the second save may
    // not add to the first. The save button is shown again by hand because a save hides it.
    for (int i = 0; i < 2; ++i) {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Noile setari au fost salvate", platform::ui::Ok, "Succes");
        w->salvBB->setVisible(true);
        w->salvBBClick();
        dialogs.verify();
    }
    EXPECT_FALSE(w->salvBB->isVisible());
    EXPECT_EQ(company.scalar("SELECT count(*) FROM sablonraport WHERE tipdoc = 'F' AND denumiresablon = "
                             "'SIGLAFACTURA' AND activ = 0"),
              "1");
    EXPECT_EQ(proprietati("SIGLAFACTURA"), "QRImage2:AutoDimensionare=1,QRImage2:Inaltime=60,QRImage2:Latime=120,"
                                           "QRImage2:PozitionareStanga=300,QRImage2:PozitionareSus=12,"
                                           "QRImage2:Vizibila=1");
    EXPECT_EQ(company.scalar("SELECT DISTINCT numeraport FROM setariproprietati"), "rapFactServ2007FM");

    // Deselected and chosen again: the stored place comes back.
    w->Image1Click();
    EXPECT_EQ(w->Label30->text(), "");
    EXPECT_FALSE(w->xEB->isVisible());
    w->Image1Click();
    EXPECT_TRUE(w->vizibilaCB->isChecked());
    EXPECT_EQ(boxe(), "300|12|120|60");
}

TEST_F(SiglaTest, ReceiptSecondCopyStandsLowerAndATopWithDecimalsIsNotSaved)
{
    w->Image3Click();
    // The receipt has its own designed place, different from the invoice's 230|70|153|83.
    EXPECT_EQ(boxe(), "104|16|153|81");
    w->vizibilaCB->setChecked(false);
    casete("40", "20", "100", "50");
    const QList<Document> d = previzualizeaza();
    ASSERT_EQ(d.size(), 1);
    EXPECT_TRUE(w->salvBB->isVisible());
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Noile setari au fost salvate");
        w->salvBBClick();
    }
    // One typed top serves three logo boxes. QRImage4 and QRImage6 take 20 as it is, while
    // QRImage5 stands 91 lower: 20 + 91 = 111.
    EXPECT_EQ(company.scalar("SELECT string_agg(dencamp || '=' || valoare, ',' ORDER BY dencamp) FROM "
                             "setariproprietati WHERE proprietate = 'PozitionareSus'"),
              "QRImage4=20,QRImage5=111,QRImage6=20");
    // An unticked visibility is stored as '0' for the three boxes rather than left out, so it can
    // be told from a layout never saved.
    EXPECT_EQ(company.scalar("SELECT count(*) FROM setariproprietati WHERE numeraport = 'rapChitantaFM' "
                             "AND proprietate = 'Vizibila' AND valoare = '0'"),
              "3");
    EXPECT_EQ(company.scalar("SELECT count(*) FROM setariproprietati WHERE proprietate = 'Latime' AND valoare = '100'"),
              "3");

    // A top with decimals: nothing changes, nothing is said, the button goes.
    casete("40", "20,5", "100", "50");
    w->salvBB->setVisible(true);
    {
        testsupport::ScriptedDialogs dialogs;
        w->salvBBClick();
    }
    EXPECT_FALSE(w->salvBB->isVisible());
    // Three boxes with six properties make 18 rows. The count and the unchanged 111 show that the
    // refused save neither added rows nor rewrote the old ones.
    EXPECT_EQ(company.scalar("SELECT count(*) FROM setariproprietati"), "18");
    EXPECT_EQ(company.scalar("SELECT valoare FROM setariproprietati WHERE dencamp = 'QRImage5' AND "
                             "proprietate = 'PozitionareSus'"),
              "111");
}

TEST_F(SiglaTest, NumberBoxesTakeDigitsAndTheCommaOnly)
{
    w->Image2Click();
    EXPECT_EQ(w->Label30->text(), "AVIZ");
    EXPECT_EQ(boxe(), "16|128|153|81");
    // Emptied so that the boxes end up holding just what the key filter lets through.
    w->xEB->clear();
    w->latimeEB->clear();
    testsupport::ScriptedDialogs dialogs;
    // One message belongs to the letter in the left position, the other to the minus in the width.
    // The point raises none, since it is turned into a comma.
    dialogs.expect("Sunt acceptate numai CIFRE !", platform::ui::Ok, "Mesaj atentionare");
    dialogs.expect("Sunt acceptate numai CIFRE !", platform::ui::Ok, "Mesaj atentionare");
    QTest::keyClicks(w->xEB, "-12.5a");
    QTest::keyClicks(w->latimeEB, "-7");
    dialogs.verify();
    // A position may be negative but a size may not: "-12.5a" becomes "-12,5", while "-7" loses
    // its minus.
    EXPECT_EQ(w->xEB->text(), "-12,5");
    EXPECT_EQ(w->latimeEB->text(), "7");
    // Typing alone marks the values as unsaved; no preview was made in this test.
    EXPECT_TRUE(w->valoriNesalvate);
}

TEST_F(SiglaTest, UnsavedValuesAreAskedAboutBeforeAnotherLayoutOrLeaving)
{
    w->Image1Click();
    // A preview is enough to raise the question later, even with the designed values untouched.
    // The returned documents are not needed here.
    previzualizeaza();
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.answerYes("Dupa vizualizare nu ati salvat valorile de pozitionare a siglei in document.");
        // Yes means staying to save: the switch is given up, the invoice remains chosen and the
        // save button remains on view. Nothing is saved by the answer itself.
        w->Image3Click();
        dialogs.verify();
    }
    EXPECT_EQ(w->Label30->text(), "FACTURA");
    EXPECT_TRUE(w->salvBB->isVisible());
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.answerYes("Doriti sa le salvati?");
        // The same answer keeps the window open when the user tries to leave.
        w->BitBtn1Click();
        dialogs.verify();
    }
    EXPECT_TRUE(w->isVisible());
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.answerNo("Doriti sa le salvati?");
        // No drops the values and lets the switch go on, which also clears the flag and hides the
        // save button.
        w->Image3Click();
        dialogs.verify();
    }
    EXPECT_EQ(w->Label30->text(), "CHITANTA");
    EXPECT_FALSE(w->salvBB->isVisible());
    EXPECT_FALSE(w->valoriNesalvate);
    // Neither answer stored anything, so saving remains a step of its own.
    EXPECT_EQ(company.scalar("SELECT count(*) FROM setariproprietati"), "0");
}

} // namespace
