// Taxes attached to products: the refusals, the stored association with its
// derived values, the end date through the calendar, the delete, and the
// warehouse's products offered as tax items.
#include "catalog/prelRepereTaxa.h"

#include "app/calendarOKCancel.h"
#include "platform/db/query.h"
#include "platform/ui/widgets.h"
#include "support/fixturaNomenclator.h"
#include "support/scripteddialogs.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// Exercises the window that ties a tax item to a product of a warehouse. SetUp creates one
// warehouse with a product and two tax items, and deschide() shows the window with the boxes
// filled so that a single click on seteazaBB would store a valid association. The tests then spoil
// one value, store, end, delete or filter, and read both the list and the table reperetaxe. The
// association is built from the current rows of the product and tax lists, so the search texts
// decide what gets stored.
class PrelRepereTaxaTest : public NomenclatorTest
{
protected:
    void SetUp() override
    {
        NomenclatorTest::SetUp();
        magazin = gestiune(QStringLiteral("M"), QStringLiteral("Magazin"));
        bec = produs(QStringLiteral("B1"), QStringLiteral("Bec"), magazin);
        // Both tax items have codes starting with TV-, but just this one has "timbru" in its name,
        // so searching by name and by code gives different counts.
        timbru = produs(QStringLiteral("TV-1"), QStringLiteral("Timbru verde"), magazin);
        produs(QStringLiteral("TV-2"), QStringLiteral("Ecotaxa"), magazin);
    }

    // Shows the window first and types afterwards, so the two search texts narrow lists that are
    // already open. Numbers use the decimal comma, and the empty end date leaves the association
    // open-ended.
    TprelRepereTaxaFM *deschide()
    {
        TprelRepereTaxaFM *w = prelRepereTaxaFM();
        w->show();
        w->denMatEB->setText(QStringLiteral("bec"));
        w->denTaxaEB->setText(QStringLiteral("timbru"));
        w->valoareTaxaEB->setText(QStringLiteral("0,5"));
        w->raportTaxaEB->setText(QStringLiteral("2"));
        w->discountProcentEB->setText(QStringLiteral("-10"));
        w->dataStartEB->setText(QStringLiteral("01.01.2024"));
        w->dataFinalEB->clear();
        w->faraTvaRB->setChecked(true);
        return w;
    }

    int magazin = 0, bec = 0, timbru = 0;
};

TEST_F(PrelRepereTaxaTest, RefusesMissingValuesThenStoresTheAssociation)
{
    TprelRepereTaxaFM *w = deschide();
    // The store works on the current row of these lists, so the test cannot go on unless each
    // holds exactly the intended item.
    ASSERT_EQ(w->listaMatQ->recordCount(), 1);
    ASSERT_EQ(w->listaTaxaQ->recordCount(), 1);
    // deschide() does not type a rate; it was filled in from the tax item found.
    EXPECT_EQ(w->cotaTvaEB->text(), "19") << "the tax item's VAT rate";
    struct Caz
    {
        QLineEdit *camp;
        const char *mesaj;
    };
    // One box is emptied per case and then restored, so the message can come from that box alone.
    for (const Caz &c : {Caz{w->valoareTaxaEB, "Completati valoarea taxei!"},
                         Caz{w->cotaTvaEB, "Completati valoarea cotei de TVA care se aplica taxei!"},
                         Caz{w->dataStartEB, "Completati data de start!"}}) {
        const QString inainte = c.camp->text();
        c.camp->clear();
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect(c.mesaj, platform::ui::Ok, "ATENTIONARE");
        w->seteazaBBClick();
        c.camp->setText(inainte);
    }
    w->raportTaxaEB->setText(QStringLiteral("1,5"));
    // A bad number leaves the handler as an exception, not as a message. The count that follows
    // covers this and the three refusals: none of them stored a row.
    EXPECT_THROW(w->seteazaBBClick(), std::invalid_argument) << "a ratio must be a whole number";
    EXPECT_EQ(numarRanduri(QStringLiteral("reperetaxe")), "0");

    w->raportTaxaEB->setText(QStringLiteral("2"));
    // Unticked, so the boxes go back to their starting values after the store, which is checked
    // further down.
    w->initCB->setChecked(false);
    w->seteazaBBClick();
    // Packs the row into one text. The casts to float drop trailing zeros, and COALESCE is needed
    // because joining a NULL end date would make the whole text NULL.
    EXPECT_EQ(company.scalar(QStringLiteral(
                  "SELECT idreper || '/' || idrepertaxa || '/' || raport || '/' || valoaretaxa::float || '/' || "
                  "cotatva::float || '/' || faratva || '/' || discountprocent::float || '/' || um || '/' || "
                  "idgestiune || '/' || datastart || '/' || COALESCE(datafinal::text, '-') FROM reperetaxe")),
              QStringLiteral("%1/%2/2/0.5/19/1/-10/BUC/%3/2024-01-01/-").arg(bec).arg(timbru).arg(magazin));
    ASSERT_EQ(w->repereTaxeQ->recordCount(), 1);
    // 0.5 plus 19% VAT is 0.595, rounded to two decimals as 0.6. The discount of -10 does not
    // enter this value.
    EXPECT_DOUBLE_EQ(w->repereTaxeQ->field(QStringLiteral("valoaretaxacutva")).asFloat(), 0.6);
    EXPECT_EQ(w->repereTaxeQ->field(QStringLiteral("valoaretaxafaratva")).asFloat(), 0.5);
    EXPECT_EQ(w->repereTaxeQ->field(QStringLiteral("dentaxa")).asString(), "Timbru verde");
    EXPECT_EQ(w->valoareTaxaEB->text(), "0") << "the boxes are reset when values are not kept";
    EXPECT_EQ(w->raportTaxaEB->text(), "1");
    EXPECT_EQ(w->dataStartEB->text(), "");
    w->initCB->setChecked(true);
    w->close();
}

TEST_F(PrelRepereTaxaTest, EndingAskedThroughTheCalendarAndDeleting)
{
    // Here faratva is 0, so the stored 1.19 already contains the VAT, the opposite of what
    // deschide() sets for new rows.
    company.exec(QStringLiteral("INSERT INTO reperetaxe (idreper, idrepertaxa, raport, valoaretaxa, cotatva, faratva, "
                                "datastart, um, idgestiune, discountprocent) VALUES (:r, :t, 1, 1.19, 19, 0, "
                                "'2024-01-01', 'BUC', :g, 0)"),
                 {{"r", bec}, {"t", timbru}, {"g", magazin}});
    TprelRepereTaxaFM *w = deschide();
    ASSERT_EQ(w->repereTaxeQ->recordCount(), 1);
    // 1.19 divided by 1.19 gives back the value without VAT.
    EXPECT_EQ(w->repereTaxeQ->field(QStringLiteral("valoaretaxafaratva")).asFloat(), 1.0);

    QString raspuns;
    // Runs in place of the modal calendar and writes raspuns as the chosen date. The variable is
    // captured by reference, so the test changes the answer between clicks. The result is 0 both
    // times; what tells a cancel from a choice is the date being empty or not. The cast holds
    // because the calendar is the dialog this command opens.
    testsupport::ModalHookGuard hook([&](QDialog *d) {
        static_cast<TcalendarOKCancelFM *>(d)->dataAleasa = raspuns;
        return 0;
    });
    w->Numaiaplicataxaincepandcudata1Click(); // "Renunta": nothing changes
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT COALESCE(datafinal::text, '-') FROM reperetaxe")), "-");
    raspuns = QStringLiteral("15.03.2024");
    w->Numaiaplicataxaincepandcudata1Click();
    // The day-first text of the calendar is stored as a date.
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT datafinal FROM reperetaxe")), "2024-03-15");
    EXPECT_EQ(calendarOKCancelFM()->windowTitle(), "Inchide cota de TVA incepand cu data");

    // Acts on the current association, the only one in the list.
    w->Stergeasociereaselectata1Click();
    EXPECT_EQ(numarRanduri(QStringLiteral("reperetaxe")), "0");
    EXPECT_EQ(w->repereTaxeQ->recordCount(), 0);
    w->close();
}

TEST_F(PrelRepereTaxaTest, TaxItemsSearchedByCodeAndAssociationsFilteredByTheTaxItem)
{
    company.exec(QStringLiteral("INSERT INTO reperetaxe (idreper, idrepertaxa, raport, valoaretaxa, cotatva, faratva, "
                                "datastart, idgestiune) VALUES (:r, :t, 1, 1, 19, 1, '2024-01-01', :g)"),
                 {{"r", bec}, {"t", timbru}, {"g", magazin}});
    TprelRepereTaxaFM *w = deschide();
    w->codTaxaRB->setChecked(true);
    w->denTaxaEB->setText(QStringLiteral("tv-"));
    // The typed "tv-" finds TV-1 and TV-2, so case is ignored here as well.
    EXPECT_EQ(w->listaTaxaQ->recordCount(), 2) << "codes that contain the text";
    // Leaves Ecotaxa as the single tax item, which is not the one in the stored association.
    w->denTaxaEB->setText(QStringLiteral("tv-2"));
    // Ticked first so that there is something for the other box's handler to untick.
    w->coreleazaDenMatCB->setChecked(true);
    w->coreleazaDenTaxaCB->setChecked(true);
    w->coreleazaDenTaxaCBClick();
    EXPECT_FALSE(w->coreleazaDenMatCB->isChecked()) << "the two correlation boxes exclude each other";
    // The association belongs to Timbru verde and the current tax item is Ecotaxa, so the filter
    // leaves nothing; without the filter it returns.
    EXPECT_EQ(w->repereTaxeQ->recordCount(), 0);
    w->coreleazaDenTaxaCB->setChecked(false);
    w->coreleazaDenTaxaCBClick();
    EXPECT_EQ(w->repereTaxeQ->recordCount(), 1);
    w->denTaxaRB->setChecked(true);
    w->close();
}

} // namespace
