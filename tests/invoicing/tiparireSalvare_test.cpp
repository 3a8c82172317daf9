// The save hands the invoice it has just committed to the printing: the
// standard form shows the rows the save wrote, numbered as saved.
#include "facturaServSalvareFixtura.h"

#include "platform/report/preview.h"
#include "platform/report/reportform.h"

#include <QPrintDialog>

TEST_F(FacturaSalvareTest, FacturaSalvataSeTiparesteDinRandurileScrise)
{
    f->tiparesteFacturaSalvata = [this](int idDoc, int idDocChitanta) { f->tiparesteDupaSalvare(idDoc, idDocChitanta); };
    linie(QStringLiteral("Consultanta IT"), QStringLiteral("2"), QStringLiteral("100"), QStringLiteral("19"),
          QStringLiteral("1"));
    QList<platform::report::Document> previzualizari;
    QStringList formulare;
    testsupport::ModalHookGuard hook([&](QDialog *dialog) {
        if (auto *p = dynamic_cast<platform::report::PreviewWindow *>(dialog)) {
            previzualizari << p->document();
            formulare << p->windowTitle();
        }
        return int(QDialog::Accepted);
    });
    testsupport::ScriptedDialogs dialogs;

    f->salveazaBBClick();

    dialogs.verify();
    ASSERT_EQ(previzualizari.size(), 1);
    // The preview is titled for the user, not with the form's internal name.
    EXPECT_TRUE(formulare.first().startsWith(QStringLiteral("Previzualizare tiparire")))
        << formulare.first().toStdString();
    const platform::report::Page &pagina = previzualizari.first().pages.first();
    const platform::report::PageItem *nr = pagina.find("nrfactQRL");
    ASSERT_TRUE(nr);
    EXPECT_EQ(nr->text, "Seria FS nr. 11");
    const platform::report::PageItem *linie = pagina.find("denprodQRE");
    ASSERT_TRUE(linie);
    EXPECT_EQ(linie->text, "Consultanta IT");
    const platform::report::PageItem *total = pagina.find("QRLabel59");
    ASSERT_TRUE(total);
    EXPECT_EQ(total->text, "238,00");
    EXPECT_TRUE(f->listareAnterioaraIncheiata);
}
