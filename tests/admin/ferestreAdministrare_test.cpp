// The smaller administration windows: employees, the partners' display
// order and the column settings of a list; and a window refused to an
// operator without the right to it.
#include "admin/angajati.h"
#include "admin/setareColoaneGridFereastra.h"
#include "admin/tabelaFirma.h"
#include "app/principal.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Each test drives real window objects through their click handlers and checks the outcome with
// SQL on the database the fixture owns, so a result that exists only on screen does not pass.
// SetUp joins the program's connection to that database and signs in 'ana' at level 0; a test that
// needs another level changes the main window's members afterwards. The accessor functions hand
// out shared windows, which TearDown destroys so that no state reaches the next test. Modal
// windows run inside a hook, and expected messages are queued in a ScriptedDialogs object that
// lives for the block around the click.
class FerestreAdministrare : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Connected before any window is created, so that what the windows write can be read back
        // through company.
        company.connect(principalFM()->facturareDB);
        TprincipalFM *p = principalFM();
        p->esteConectat = true;
        p->numeUtilizator = QStringLiteral("ana");
        p->nivelDrept = 0;
    }
    void TearDown() override { platform::ui::destroyAllInstances(); }

    // Shows the window modally as the program does; it is activated once shown.
    bool arataSiActiveaza(QDialog *fereastra)
    {
        // Declared before the hook because the hook captures it by reference and must be destroyed
        // first.
        bool vizibila = false;
        testsupport::ModalHookGuard hook([&](QDialog *d) {
            d->show();
            // Activation is sent by hand, so the window's reaction to it does not depend on the
            // desktop giving it focus.
            QEvent activare(QEvent::WindowActivate);
            QCoreApplication::sendEvent(d, &activare);
            // Read after the activation and before hide(): a window that closes itself when
            // activated gives false, one that stays open gives true.
            vizibila = d->isVisible();
            d->hide();
            return int(QDialog::Rejected);
        });
        platform::ui::showModal(fereastra);
        return vizibila;
    }

    testsupport::CompanyDatabase company;
};

} // namespace

TEST_F(FerestreAdministrare, AnOperatorWithoutTheRightIsRefusedAndTheWindowDoesNotOpen)
{
    // Option 81 has to be in the table before incarcaOptiuni reads the options into the main
    // window.
    company.exec(QStringLiteral("UPDATE setaridiverse SET valoarecurenta = 1 WHERE idsetaridiverse = 81"));
    // 'ana' does hold a right, but to another window, so the refusal must depend on the window's
    // name and not on an empty table.
    company.exec(QStringLiteral("INSERT INTO dreptferestre (username, fereastra) VALUES ('ana', 'facturaServFM')"));
    TprincipalFM *p = principalFM();
    p->incarcaOptiuni(false);
    p->nivelDrept = 1;
    {
        testsupport::ScriptedDialogs dialoguri;
        dialoguri.expect(QStringLiteral("Accesul la aceasta fereastra este limitat."), platform::ui::Ok,
                         QStringLiteral("Atentionare"));
        EXPECT_FALSE(arataSiActiveaza(angajatiFM()));
    }
    EXPECT_FALSE(angajatiFM()->salveazaBB->isEnabled());
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT caption FROM ferestre WHERE fereastra = 'angajatiFM'")),
              QStringLiteral("Macheta pentru administrarea angajatilor"));

    // Granted to his level, it opens.
    company.exec(QStringLiteral("INSERT INTO dreptferestre (drept, fereastra) VALUES (1, 'ANGAJATIFM')"));
    // A new object is used because the shared window still has its save button disabled by the
    // refusal. The right just granted names level 1 and no user, and spells the window in
    // capitals, so it has to be found whatever the case.
    TangajatiFM alta;
    EXPECT_TRUE(arataSiActiveaza(&alta));
    EXPECT_TRUE(alta.salveazaBB->isEnabled());
}

TEST_F(FerestreAdministrare, EmployeesAreAddedCorrectedAndDeletedOnlyWhileUnused)
{
    TangajatiFM *w = angajatiFM();
    arataSiActiveaza(w);
    w->adaugaBBClick();
    w->numeEB->setText(QStringLiteral("Pop"));
    w->prenumeEB->setText(QStringLiteral("Ion"));
    w->cnpEB->setText(QStringLiteral("1800101123456"));
    w->salveazaBBClick();
    // The first save leaves the new row's id here; the saves that follow correct that same
    // employee instead of adding another.
    const int id = w->idAngajatCurent;
    ASSERT_GT(id, 0);

    w->dataLichidareEB->setText(QStringLiteral("31.12.2024"));
    w->salveazaBBClick();
    {
        testsupport::ScriptedDialogs dialoguri;
        dialoguri.expect(QStringLiteral("Data lichidarii nu este corecta"));
        // The shape is right but February has no 31st day. The whole save is refused, so the date
        // stored before, 31.12.2024, must still be there as 2024-12-31.
        w->dataLichidareEB->setText(QStringLiteral("31.02.2024"));
        w->salveazaBBClick();
    }
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT nume || ' ' || prenume || ' ' || cnp || ' ' || data_lichidare "
                                            "FROM angajat")),
              QStringLiteral("Pop Ion 1800101123456 2024-12-31"));

    // One row pointing at the employee through idang is enough to block deletion, and the refusal
    // comes without the confirmation question.
    company.exec(QStringLiteral("INSERT INTO dreptprog (username, drept, idang) VALUES ('ion', 1, :id)"),
                 {{QStringLiteral("id"), id}});
    {
        testsupport::ScriptedDialogs dialoguri;
        dialoguri.expect(QStringLiteral("Angajatul este folosit (dreptprog) si nu poate fi sters!"));
        w->stergeBBClick();
    }
    company.exec(QStringLiteral("DELETE FROM dreptprog"));
    {
        testsupport::ScriptedDialogs dialoguri;
        dialoguri.answerYes(QStringLiteral("Stergeti angajatul Pop Ion ?"));
        w->stergeBBClick();
    }
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT count(*) FROM angajat")), QStringLiteral("0"));
}

TEST_F(FerestreAdministrare, PartnersOrderIsTypedBesideThemAndTheListSortsByAColumn)
{
    // The values make the two sort orders opposite: by ordine 1, 2, NULL gives Alfa, Beta, Gama,
    // with the empty one last, while by tax code RO1, RO2, RO9 gives Gama, Beta, Alfa.
    company.exec(QStringLiteral("INSERT INTO firma (idfirma, denfirma, codfiscal, ordine) VALUES "
                                "(1, 'Beta', 'RO2', 2), (2, 'Alfa', 'RO9', 1), (3, 'Gama', 'RO1', NULL)"));
    TtabelaFirmaFM *w = tabelaFirmaFM();
    arataSiActiveaza(w);
    // Reads the list anew at each call, so the same lambda serves before and after the reload.
    auto denumiri = [w] {
        QStringList d;
        for (int r = 0; r < w->ListView1->itemCount(); ++r)
            d << w->ListView1->text(r, TtabelaFirmaFM::Denumire);
        return d;
    };
    EXPECT_EQ(denumiri(), QStringList({QStringLiteral("Alfa"), QStringLiteral("Beta"), QStringLiteral("Gama")}));
    w->incarcaFirme(TtabelaFirmaFM::CodFiscal);
    EXPECT_EQ(denumiri(), QStringList({QStringLiteral("Gama"), QStringLiteral("Beta"), QStringLiteral("Alfa")}));

    // Typing into the order column of the first row (Gama) saves it.
    w->ListView1->setText(0, TtabelaFirmaFM::Ordonare, QStringLiteral("5"));
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT ordine FROM firma WHERE idfirma = 3")), QStringLiteral("5"));
    {
        testsupport::ScriptedDialogs dialoguri;
        dialoguri.expect(QStringLiteral("Accepta numai CIFRE"));
        w->ListView1->setText(0, TtabelaFirmaFM::Ordonare, QStringLiteral("x"));
    }
    // The refused text is replaced in the cell by the last valid value.
    EXPECT_EQ(w->ListView1->text(0, TtabelaFirmaFM::Ordonare), QStringLiteral("5"));
    // Emptying the cell stores NULL and not 0; the -1 from coalesce tells the two apart.
    w->ListView1->setText(0, TtabelaFirmaFM::Ordonare, QString());
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT coalesce(ordine, -1) FROM firma WHERE idfirma = 3")),
              QStringLiteral("-1"));
}

TEST_F(FerestreAdministrare, ColumnSettingsEditTheRowsTheCallerChose)
{
    // The row of 'ion' has the same window, list and column as the second row of 'ana', so a save
    // that ignored the user name would change both.
    company.exec(QStringLiteral(
        "INSERT INTO setarecoloanegridfereastra (denfereastra, componenta, coloana, titlucoloana, vizibila, latime, "
        "latimeimplicita, username) VALUES ('bonConsumFM', 'ListView1', 0, 'Nr', 1, 40, 40, 'ana'), "
        "('bonConsumFM', 'ListView1', 1, 'Denumire', 1, 200, 200, 'ana'), "
        "('bonConsumFM', 'ListView1', 1, 'Denumire', 1, 200, 200, 'ion')"));
    TsetareColoaneGridFereastraFM *w = setareColoaneGridFereastraFM();
    w->fereastraLL->setText(QStringLiteral("Bon consum"));
    w->listaLL->setText(QStringLiteral("Continut bon consum"));
    w->denfereastraLL->setText(QStringLiteral("bonConsumFM"));
    w->componentaLL->setText(QStringLiteral("ListView1"));
    // The caller, not the window, chooses the rows: all three parameters are set before open(),
    // and two of the three inserted rows remain.
    w->Query1->setParam(QStringLiteral("pdenfereastra"), QStringLiteral("bonConsumFM"));
    w->Query1->setParam(QStringLiteral("pcomponenta"), QStringLiteral("ListView1"));
    w->Query1->setParam(QStringLiteral("pusername"), QStringLiteral("ana"));
    w->Query1->open();
    ASSERT_EQ(w->Query1->recordCount(), 2);

    // Moving the current row is what fills the edit boxes; the save then writes to that row.
    w->Query1->locate(QStringLiteral("coloana"), 1);
    EXPECT_EQ(w->latimeEB->text(), QStringLiteral("200"));
    w->vizibilaCB->setChecked(false);
    w->latimeEB->setText(QStringLiteral("150"));
    w->salveazaBBClick();
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT string_agg(username || ':' || vizibila || ':' || latime, ',' "
                                            "ORDER BY username) FROM setarecoloanegridfereastra WHERE coloana = 1")),
              QStringLiteral("ana:0:150,ion:1:200"));
}
