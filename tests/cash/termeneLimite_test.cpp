// Payment terms of customers and credit limits of partners: the rows each
// save writes or changes, the refusals, the deletes, the partner search, and
// the invoice window's buyer-panel commands that open them.
#include "fixturaIncasari.h"
#include "support/poza.h"

#include "cash/comenziIncasari.h"
#include "cash/limitaCreditareFirma.h"
#include "cash/setariTermenPlataClienti.h"
#include "invoicing/facturaServFerestre.h"
#include "platform/ui/widgets.h"

#include <QDialog>
#include <QLineEdit>

using testsupport::ScriptedDialogs;

namespace {

// Checks the windows that keep payment terms and credit limits per partner, and the commands that
// open them. Each test searches for a partner, fills the boxes, calls the click handlers directly,
// and then reads the tables to see which rows were written, changed or deleted. The partners made
// in SetUp differ in letter case and in having an end date, so the searches must pick exactly one
// of them. The last test needs leagaComenziIncasari before any command is called.
class TermeneTest : public IncasariTest
{
protected:
    void SetUp() override
    {
        IncasariTest::SetUp();
        beta = company.insertRow(QStringLiteral("firma"), {{"denfirma", "SC ALFA BETA SRL"}, {"codfiscal", "RO7"}},
                                 "idfirma").toInt();
        // Both extra partners have BETA in their name and must still stay out of the results: this
        // one because it is in lower case, the next because of its end date.
        company.insertRow(QStringLiteral("firma"), {{"denfirma", "sc beta mic srl"}, {"codfiscal", "RO8"}}, "idfirma");
        company.insertRow(QStringLiteral("firma"),
                          {{"denfirma", "SC BETA INCHISA SRL"}, {"codfiscal", "RO9"}, {"enddate", "2020-01-01"}}, "idfirma");
    }

    QString termene()
    {
        // NULL is written out as a word, so an unset term can be told from an empty text, for
        // example "5|7|30|NULL|3" for thirty days with no fixed day.
        return randuri(QStringLiteral("SELECT idfirmatermenplata, idfirma, COALESCE(ziletermenplata::text, 'NULL'), "
                                      "COALESCE(zidinluna::text, 'NULL'), codmodplata FROM firmatermenplata ORDER BY 1"));
    }

    int beta = 0;
};

TEST_F(TermeneTest, PaymentTermIsSavedOnceAndChecked)
{
    TsetariTermenPlataClientiFM *w = setariTermenPlataClientiFM();
    w->show();
    // The blank matches any run of characters; the name is compared as stored.
    w->Edit1->setText(QStringLiteral("SC BETA"));
    w->afiseazaBBClick();
    ASSERT_EQ(w->listaQ->recordCount(), 1);
    EXPECT_TEXT(w->listaQ->field(QStringLiteral("denfirma")).asString(), "SC ALFA BETA SRL");
    testsupport::salveazaPoza(w);
    // A partner without a saved term leaves the boxes empty, so the first case below really starts
    // from nothing.
    EXPECT_TRUE(w->zileEB->text().isEmpty());
    EXPECT_TRUE(w->modPlataDBLCB->keyValue().isEmpty());

    struct Caz
    {
        const char *zile;
        const char *zi;
        const char *mesaj;
    };
    // The cases are neither variant, both variants, and a day just beyond each end of 1 to 31.
    // Each one must be refused with its own message and write no row.
    for (const Caz &c : {Caz{"", "", "Specificati termenul de plata!"}, Caz{"30", "10", "Specificati doar una din variante"},
                         Caz{"", "32", "Ziua din luna trebuie sa fe cuprina intre 1 si 31"},
                         Caz{"", "0", "Ziua din luna trebuie sa fe cuprina intre 1 si 31"}}) {
        w->zileEB->setText(QString::fromLatin1(c.zile));
        w->ziDinLunaEB->setText(QString::fromLatin1(c.zi));
        ScriptedDialogs d;
        d.expect(QString::fromLatin1(c.mesaj), platform::ui::Ok, QStringLiteral("Atentionare"));
        w->BitBtn2Click();
    }
    EXPECT_TEXT(termene(), "");

    w->modPlataDBLCB->setKeyValue(QStringLiteral("3"));
    w->zileEB->setText(QStringLiteral("30"));
    w->ziDinLunaEB->clear();
    w->BitBtn2Click();
    // The id is kept to compare after the second save: the same id with new values shows that the
    // row was updated and not deleted and written again.
    const QString id = company.scalar(QStringLiteral("SELECT idfirmatermenplata FROM firmatermenplata"));
    EXPECT_TEXT(termene(), QStringLiteral("%1|%2|30|NULL|3").arg(id).arg(beta));
    // Saving again changes the same row; day 31 is accepted.
    w->zileEB->clear();
    w->ziDinLunaEB->setText(QStringLiteral("31"));
    w->BitBtn2Click();
    EXPECT_TEXT(termene(), QStringLiteral("%1|%2|NULL|31|3").arg(id).arg(beta));
    EXPECT_TEXT(w->ziDinLunaEB->text(), "31");

    // Deleting one partner's term asks nothing; deleting all asks once.
    company.insertRow(QStringLiteral("firmatermenplata"), {{"idfirma", idFirma}, {"ziletermenplata", 10}, {"codmodplata", 3}});
    // Whatever its name says, this handler removes the payment term of the selected partner:
    // beta's row goes and the other partner's ten days stay.
    w->Stergelimitadecreditarefaralimita1Click();
    // Rows are joined with semicolons, so no semicolon means one row at most; the next check shows
    // that one is left and whose it is.
    EXPECT_EQ(termene().count(QLatin1Char(';')), 0);
    EXPECT_TRUE(termene().contains(QStringLiteral("|%1|10|").arg(idFirma)));
    {
        ScriptedDialogs d;
        d.answerNo(QStringLiteral("Se vor sterge termenele setate la toate firmele."));
        // In spite of its name, this handler deletes the terms of all partners, which is why it
        // asks first. No must keep the remaining row.
        w->Stergetermeneledeplatapentrufirmaselectata1Click();
    }
    EXPECT_FALSE(termene().isEmpty());
    {
        ScriptedDialogs d;
        d.answerYes(QStringLiteral("Se vor sterge termenele setate la toate firmele."));
        w->Stergetermeneledeplatapentrufirmaselectata1Click();
    }
    EXPECT_TEXT(termene(), "");
}

TEST_F(TermeneTest, CreditLimitsPerCurrency)
{
    TlimitaCreditareFirmaFM *w = limitaCreditareFirmaFM();
    w->show();
    // Setting the text is enough to filter the list; no search button is pressed.
    w->Edit1->setText(QStringLiteral("BETA"));
    // A closed partner is never listed.
    ASSERT_EQ(w->firmeQ->recordCount(), 1);
    // The panel is opened anew for each limit before its boxes are filled in.
    auto salveaza = [w](const char *valoare, const char *moneda) {
        w->AdaugaModificalimitaexistenta1Click();
        w->valoareMaximaEB->setText(QString::fromLatin1(valoare));
        w->valutaDBLCB->setKeyValue(QString::fromLatin1(moneda));
        w->BitBtn2Click();
    };
    auto limite = [this] {
        // The cast drops the decimals, and ordering by currency puts EUR before RON whatever the
        // order of saving.
        return randuri(QStringLiteral("SELECT idfirma, valcreditare::numeric(12,0), codvaluta FROM limitacreditare ORDER BY 3"));
    };
    // A partner has one limit per currency: 7000 RON replaces 5000 RON, while EUR gets a row of
    // its own, which leaves two rows after three saves.
    salveaza("5000", "RON");
    salveaza("7000", "RON");
    salveaza("1000", "EUR");
    EXPECT_TEXT(limite(), QStringLiteral("%1|1000|EUR;%1|7000|RON").arg(beta));
    EXPECT_EQ(w->limiteQ->recordCount(), 2);
    testsupport::salveazaPoza(w);
    // The limit is also read through the shared lookup, which must return the replaced value for
    // this partner and currency.
    EXPECT_EQ(utilityFM()->citesteLimitaCreditare(beta, QStringLiteral("RON")), 7000);
    // An empty value closes the panel and writes nothing.
    w->AdaugaModificalimitaexistenta1Click();
    w->valoareMaximaEB->clear();
    w->BitBtn2Click();
    EXPECT_FALSE(w->limitaCreditarePanel->isVisibleTo(w));
    // Deleting the EUR limit keeps the RON one.
    ASSERT_TRUE(w->limiteQ->locate(QStringLiteral("codvaluta"), QStringLiteral("EUR")));
    // Here the handler deletes only the selected limit, so the EUR row has to be made current
    // first.
    w->Stergelimitadecreditarefaralimita1Click();
    EXPECT_TEXT(limite(), QStringLiteral("%1|7000|RON").arg(beta));
}

TEST_F(TermeneTest, TheInvoiceWindowAndTheMainMenuOpenTheWindows)
{
    leagaComenziIncasari();
    QStringList deschise;
    // Each modal dialog is handed to this hook, which notes its object name and returns Accepted,
    // so the test does not wait for a user.
    testsupport::ModalHookGuard hook([&](QDialog *d) {
        deschise << d->objectName();
        // For the credit limit window the search text and the number of partners found are noted
        // too, which shows that the name given by the caller arrived and selects one partner.
        if (auto *l = qobject_cast<TlimitaCreditareFirmaFM *>(d))
            deschise << l->Edit1->text() + QStringLiteral(":") + QString::number(l->firmeQ->recordCount());
        return int(QDialog::Accepted);
    });
    facturaserv::FerestreExterne &f = facturaserv::ferestreExterne();
    ASSERT_TRUE(f.limitaCreditareFirma);
    ASSERT_TRUE(f.setariTermenPlataClienti);
    f.limitaCreditareFirma(QStringLiteral("SC ALFA BETA SRL"));
    f.setariTermenPlataClienti();
    EXPECT_TEXT(deschise.join(QLatin1Char(',')), "limitaCreditareFirmaFM,SC ALFA BETA SRL:1,setariTermenPlataClientiFM");
    deschise.clear();
    // The menu commands are run by name, and the expected list follows the order of this loop. The
    // earlier entries were cleared, so only these four windows count.
    for (const char *comanda : {"Plati1", "EmitereDPDI1", "VizualizareSituatii1", "Situatiaincasarilorpegrupe1"})
        principalFM()->executaComanda(QString::fromLatin1(comanda));
    EXPECT_TEXT(deschise.join(QLatin1Char(',')),
                "situatiePlatiFM,dispozitiepiFM,dispozitiepiVechiFM,situatieIncasariPeGrupeFM");
}

} // namespace
