// Raffles: defining one (refusals, grouped value, open end), opening and
// closing it from a date, deleting it with its products, and the prize
// products added, filtered and excluded.
#include "fiscal/prelTombola.h"

#include "app/calendarOKCancel.h"
#include "platform/db/query.h"
#include "platform/ui/widgets.h"
#include "support/fixturaNomenclator.h"
#include "support/poza.h"
#include "support/scripteddialogs.h"

#include <QCheckBox>
#include <QDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// Drives the raffle window as a user would and checks the outcome both in the window's lists and
// directly in the database. Each test starts from two warehouses and three products, opens the
// window already filtered, then sets boxes or moves a list's current row before calling a handler.
// The handlers act on the current raffle, so rows are located before the call that depends on
// them. Message boxes are scripted beforehand, and the calendar is answered through a hook.
class PrelTombolaTest : public NomenclatorTest
{
protected:
    // The base fixture goes first, since the warehouses and products are stored through it. C1 is
    // entered at 10 and C2 at 11.90, and PrizeProducts later reads C1 back as 11.9. The pen sits
    // in the other warehouse, outside the window's starting filter.
    void SetUp() override
    {
        NomenclatorTest::SetUp();
        magazin = gestiune(QStringLiteral("M"), QStringLiteral("Magazin"));
        depozit = gestiune(QStringLiteral("D"), QStringLiteral("Depozit"));
        cana = produs(QStringLiteral("C1"), QStringLiteral("Cana ceramica alba"), magazin, QStringLiteral("10"), 1);
        produs(QStringLiteral("C2"), QStringLiteral("Cana sticla"), magazin, QStringLiteral("11.90"));
        produs(QStringLiteral("P1"), QStringLiteral("Pix"), depozit);
    }
    // The combo's key and the current row of its query are set separately, so both must name the
    // same warehouse. The product text comes last, when the warehouse is already chosen; "cana"
    // matches C1 and C2.
    TprelTombolaFM *deschide()
    {
        TprelTombolaFM *w = prelTombolaFM();
        w->show();
        w->denGestDBLCB->setKeyValue(QString::number(magazin));
        w->denGestQ->locate(QStringLiteral("idgestiune"), magazin);
        w->denMatEB->setText(QStringLiteral("cana"));
        return w;
    }
    // Stores a raffle directly, bypassing the window's checks, and returns its id. A null end
    // becomes SQL NULL, which means an open end.
    int tombola(const char *start, const char *final)
    {
        return company
            .insertRow(QStringLiteral("tombola"),
                       {{"valoarevanzare", 100}, {"discounttombola", -100}, {"datastart", start},
                        {"datafinal", final ? QVariant(final) : QVariant()}},
                       "idtombola")
            .toInt();
    }
    // Row ids, filled anew by SetUp; the tests use them for direct inserts, counts and locating.
    int magazin = 0, depozit = 0, cana = 0;
};

TEST_F(PrelTombolaTest, DefiningARaffle)
{
    TprelTombolaFM *w = deschide();
    struct Caz
    {
        QLineEdit *camp;
        const char *mesaj;
    };
    // The discount box is never filled here, so the -100 stored at the end is the text the window
    // itself put there.
    w->valoareEB->setText(QStringLiteral("1.500"));
    w->dataStartEB->setText(QStringLiteral("01.12.2026"));
    for (const Caz &c : {Caz{w->valoareEB, "Completati valoarea de vanzare de la care aplica tombola!"},
                         Caz{w->discounttombolaEB, "Completati valoarea discountului care se aplica"},
                         Caz{w->dataStartEB, "Completati data de start!"}}) {
        const QString inainte = c.camp->text();
        // Two spaces must count as empty. The old text is put back after each pass, so only one
        // box is at fault at a time and the message expected is its own.
        c.camp->setText(QStringLiteral("  "));
        testsupport::ScriptedDialogs d;
        d.expect(c.mesaj, platform::ui::Ok, "ATENTIONARE");
        w->seteazaBBClick();
        c.camp->setText(inainte);
    }
    // February has no 31st day, so the date conversion throws. The other boxes are valid by now,
    // and the zero count shows that nothing was stored before the failure.
    w->dataFinalEB->setText(QStringLiteral("31.02.2026"));
    EXPECT_THROW(w->seteazaBBClick(), std::invalid_argument);
    EXPECT_EQ(numarRanduri(QStringLiteral("tombola")), "0");

    // The grouped value is stored as the plain number; no end date is NULL.
    w->dataFinalEB->clear();
    w->seteazaBBClick();
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT valoarevanzare || '/' || discounttombola || '/' || datastart || "
                                            "'/' || COALESCE(datafinal::text, '-') FROM tombola")),
              "1500/-100/2026-12-01/-");
    // The window's own list has the new raffle without being reopened.
    EXPECT_EQ(w->tombolaQ->recordCount(), 1);
    EXPECT_EQ(w->valoareEB->text(), "1.500") << "the boxes keep their texts";
}

TEST_F(PrelTombolaTest, OpeningClosingAndDeletingFromTheRaffleList)
{
    const int t = tombola("2026-01-01", "2026-06-30");
    TprelTombolaFM *w = deschide();
    QString raspuns = QStringLiteral("01.10.2026");
    // The lambda holds raspuns by reference, so changing the string changes the next answer. The
    // cast is unchecked, so the calendar must be the only dialog reaching this hook. Returning 0
    // does not cancel anything: the date text alone decides whether the handler goes on.
    testsupport::ModalHookGuard hook([&](QDialog *d) {
        static_cast<TcalendarOKCancelFM *>(d)->dataAleasa = raspuns;
        return 0;
    });
    {
        testsupport::ScriptedDialogs d;
        d.expect("Tombola a fost deschisa incepand cu data selectata!", platform::ui::Ok, "Mesaj");
        w->Deschidetombolaselectataincepandcudata1Click();
    }
    EXPECT_EQ(calendarOKCancelFM()->windowTitle(), "Deschide tombola incepand cu data");
    // Opening moves the start from 2026-01-01 to the chosen day and also clears the earlier end of
    // 2026-06-30.
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT datastart || '/' || COALESCE(datafinal::text, '-') FROM tombola")),
              "2026-10-01/-");
    // An end before the start is taken.
    raspuns = QStringLiteral("15.09.2026");
    {
        testsupport::ScriptedDialogs d;
        d.expect("Tombola a fost inchisa incepand cu data selectata!");
        w->Inchidetombolaselectataincepandcudata1Click();
    }
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT datafinal FROM tombola")), "2026-09-15");
    // "Renunta": the date does not convert, nothing changes.
    raspuns.clear();
    EXPECT_THROW(w->Inchidetombolaselectataincepandcudata1Click(), std::invalid_argument);
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT datafinal FROM tombola")), "2026-09-15");

    // Gives the raffle a product row, so that the deletion below has to remove that as well.
    company.insertRow(QStringLiteral("reperetombola"), {{"idtombola", t}, {"idreper", cana}, {"idgestiune", magazin}});
    {
        testsupport::ScriptedDialogs d;
        d.answerNo("Doriti stergerea tombolei selectate ?");
        w->Stergetombolaselectata1Click();
    }
    EXPECT_EQ(numarRanduri(QStringLiteral("tombola")), "1");
    testsupport::ScriptedDialogs d;
    d.answerYes("Doriti stergerea tombolei selectate ?");
    w->Stergetombolaselectata1Click();
    EXPECT_EQ(numarRanduri(QStringLiteral("tombola")), "0");
    EXPECT_EQ(numarRanduri(QStringLiteral("reperetombola")), "0");
    EXPECT_EQ(w->tombolaQ->recordCount(), 0);
}

TEST_F(PrelTombolaTest, PrizeProducts)
{
    const int veche = tombola("2025-01-01", nullptr);
    const int noua = tombola("2026-01-01", nullptr);
    TprelTombolaFM *w = deschide();
    ASSERT_EQ(w->tombolaQ->field(QStringLiteral("idtombola")).asInteger(), noua) << "newest first";
    // The two words apart in the name find it here.
    w->denMatEB->setText(QStringLiteral("can alb"));
    ASSERT_EQ(w->produseQ->recordCount(), 1);
    // Price stored without VAT: with VAT by the rate.
    EXPECT_DOUBLE_EQ(w->produseQ->field(QStringLiteral("pretcutva")).asFloat(), 11.9);
    // Goes to the newer raffle, the current row since the window opened.
    w->Adaugaprodusulselectatintombola1Click();
    w->Adaugaprodusulselectatintombola1Click(); // twice: two rows
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT count(*) FROM reperetombola WHERE idtombola = %1 AND idreper = "
                                            "%2 AND idgestiune = %3")
                                 .arg(noua)
                                 .arg(cana)
                                 .arg(magazin)),
              "2");
    // The bottom list's plain substring test does not find "can alb".
    EXPECT_EQ(w->repereTombolaQ->recordCount(), 0);
    w->denMatEB->setText(QStringLiteral("cana"));
    // Both rows are C1, added twice; changing the text was enough to refill the list.
    EXPECT_EQ(w->repereTombolaQ->recordCount(), 2);

    // All the listed products go to the older raffle too.
    w->tombolaQ->locate(QStringLiteral("idtombola"), veche);
    // The list holds C1 and C2, so the older raffle gains two rows. The count of 2 below covers
    // that raffle alone, because the bottom list is still limited to the current one.
    w->Adaugatoateproduseledinlistaintombola1Click();
    EXPECT_EQ(w->repereTombolaQ->recordCount(), 2);
    // Row numbers start at 0, so with two products the last is 1.
    EXPECT_EQ(w->produseQ->recNo(), w->produseQ->recordCount() - 1) << "the walk ends on the last row";
    w->doarTombolaSelectataCB->setChecked(false);
    w->incarcaProduseTombola();
    // Two C1 rows of the newer raffle plus C1 and C2 of the older one.
    ASSERT_EQ(w->repereTombolaQ->recordCount(), 4);
    EXPECT_EQ(w->repereTombolaQ->field(QStringLiteral("datastart")).asDate(), QDate(2025, 1, 1))
        << "every raffle, by start date";
    // Another warehouse in the bottom filter: none of these rows.
    w->denGestDBLCB->setKeyValue(QString::number(depozit));
    w->denGestQ->locate(QStringLiteral("idgestiune"), depozit);
    w->incarcaProduseTombola();
    EXPECT_EQ(w->repereTombolaQ->recordCount(), 0);
    w->denGestDBLCB->setKeyValue(QString::number(magazin));
    w->denGestQ->locate(QStringLiteral("idgestiune"), magazin);
    w->incarcaProduseTombola();
    testsupport::salveazaPoza(w);

    // Excluding the selected rows, then all of the current raffle.
    w->repereTombolaDBG->selectionModel()->clearSelection();
    // Rows are ordered by start date, so row 0 belongs to the older raffle. Removing it leaves one
    // row there and two in the newer raffle.
    w->repereTombolaDBG->selectRow(0);
    w->Excludeproduseleselectatadintombola1Click();
    EXPECT_EQ(numarRanduri(QStringLiteral("reperetombola")), "3");
    w->doarTombolaSelectataCB->setChecked(true);
    w->tombolaQ->locate(QStringLiteral("idtombola"), noua);
    w->Excludetoateproduseledintombolaselectata1Click();
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT count(*) FROM reperetombola WHERE idtombola = %1").arg(noua)),
              "0");
    // Of the three rows left, the newer raffle's two are gone; the older raffle's remaining row
    // must survive.
    EXPECT_EQ(numarRanduri(QStringLiteral("reperetombola")), "1");
}

} // namespace
