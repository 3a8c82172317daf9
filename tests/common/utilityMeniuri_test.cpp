// Pop-up menus, the menus that options show or hide, warnings that may be
// switched off, and pages opened in the program's browser window.
#include "utilityFixture.h"

#include "app/webBrowser.h"
#include "support/scripteddialogs.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

namespace proba {

// A document register as the owners build theirs: a menu bar and a context menu.
class TnirVechiFM : public platform::ui::Form {
    Q_OBJECT

public:
    // Puts the same command in a menu bar and in a context menu, because the two are treated
    // differently when the option is off. The actions are kept in public fields so that a test can
    // look at each of them.
    TnirVechiFM()
    {
        // Giving the form as parent makes Qt delete the menus and their actions with it, so the
        // plain pointers in the fields are valid just as long as the form.
        auto *bara = new QMenuBar(this);
        auto *operatii = bara->addMenu("Operatii");
        alteBara = operatii->addAction("Alte operatiuni NIR");
        meniu = new QMenu(this);
        meniu->addAction("Tipareste");
        separator = meniu->addSeparator();
        // The ampersand marks the keyboard mnemonic but is part of the action's text. A search by
        // caption has to disregard it to find this entry as well as the one in the bar.
        alteContext = meniu->addAction("&Alte operatiuni NIR");
        sterge = meniu->addAction("Sterge documentul");
        // A dynamic property can be read from any QAction without knowing the form's class.
        sterge->setProperty("stergereDocument", true);
    }
    QMenu *meniu;
    QAction *alteBara, *alteContext, *separator, *sterge;
};

} // namespace proba

namespace {

class UtilityMeniuri : public UtilityBdTest { };

TEST_F(UtilityMeniuri, DeleteCommandsFollowTheirOption)
{
    // Neither the form nor the loose menu is handed to the calls below, so the module has to find
    // them itself among the live widgets. Both must therefore exist before the first call.
    proba::TnirVechiFM nir;
    QMenu registruFacturi;
    QAction *separatorFacturi = registruFacturi.addSeparator();
    QAction *stergeFactura = registruFacturi.addAction("Sterge Factura Selectata");
    // The second argument is the state: 0 takes the delete commands away and 1 brings them back.
    // The same commands react to both 23 and 61.
    u->afiseazaMeniuriStergereDocumente(23, 0);
    EXPECT_FALSE(stergeFactura->isVisible());
    // The separator goes with the command it introduces, otherwise a line would remain with
    // nothing under it.
    EXPECT_FALSE(separatorFacturi->isVisible());
    EXPECT_FALSE(nir.alteContext->isVisible());
    EXPECT_FALSE(nir.separator->isVisible());
    // In the menu bar the entry stays in sight and is only disabled, while its twin in the context
    // menu is hidden.
    EXPECT_TRUE(nir.alteBara->isVisible());
    EXPECT_FALSE(nir.alteBara->isEnabled());
    EXPECT_FALSE(nir.sterge->isVisible());
    u->afiseazaMeniuriStergereDocumente(61, 1);
    EXPECT_TRUE(stergeFactura->isVisible());
    EXPECT_TRUE(nir.alteContext->isVisible());
    EXPECT_TRUE(nir.alteBara->isEnabled());
    EXPECT_TRUE(nir.sterge->isVisible());
}

TEST_F(UtilityMeniuri, FieldDocumentMenusFollowOption7)
{
    QMenu *teren = principalFM()->menuBar()->addMenu("Preluare documente emise pe teren");
    // A QMenu counts as visible only while it is popped up. Its menuAction() is the entry shown in
    // the bar, so that is what the checks look at.
    u->afiseazaMeniuriDocumenteTeren();
    EXPECT_FALSE(teren->menuAction()->isVisible());
    seteazaOptiune(7, 1);
    // Setting the option alone changes nothing on screen; the menus follow when this is called
    // again.
    u->afiseazaMeniuriDocumenteTeren();
    EXPECT_TRUE(teren->menuAction()->isVisible());
}

TEST_F(UtilityMeniuri, ContextMenuBesideTheControlOnlyWithOption15)
{
    QWidget fereastra;
    auto *layout = new QVBoxLayout(&fereastra);
    auto *camp = new QLineEdit(&fereastra);
    layout->addWidget(camp);
    // The window is shown first so that the control gets its place in the layout and on the
    // screen, which the global coordinates below depend on.
    fereastra.show();
    QMenu meniu;
    meniu.addAction("Adauga");
    u->afiseazaMeniuContextual(&meniu, camp);
    EXPECT_FALSE(meniu.isVisible());
    seteazaOptiune(15, 1);
    u->afiseazaMeniuContextual(&meniu, camp);
    EXPECT_TRUE(meniu.isVisible());
    // The right margin is the global x of the control's right edge, and the top one lies 20 pixels
    // under the control's upper edge.
    EXPECT_EQ(u->calculeazaMargineDreaptaEcran(camp), camp->mapToGlobal(QPoint(camp->width(), 0)).x());
    EXPECT_EQ(u->calculeazaMargineSusEcran(camp), camp->mapToGlobal(QPoint(0, 0)).y() + 20);
    meniu.hide();
    // Option 15 is still on here, so the null menu gets past the option check and must be ignored.
    u->afiseazaMeniuContextual(nullptr, camp); // a control without a menu
}

TEST_F(UtilityMeniuri, WarningsThatTheUserMaySwitchOff)
{
    testsupport::ScriptedDialogs dialogs;
    u->avertizeazaValidareStoc(); // option 41 off: nothing
    seteazaOptiune(41, 1);
    QString filtru;
    // Stands in for the settings window and records the filter it would be opened with. The lambda
    // holds a reference to filtru, so it may only be called while this test is running.
    u->deschideSetariFiltrate = [&](const QString &f) { filtru = f; };
    // The two answers have separate effects: the settings are opened filtered on STOC, and option
    // 41 is written back as 0, so the warning will not come up again.
    dialogs.answerNo("Validarea de stoc (optiunea 2) nu este activata.").answerYes("filtrate pe STOC");
    u->avertizeazaValidareStoc();
    dialogs.verify();
    EXPECT_EQ(filtru, "STOC");
    EXPECT_EQ(company.scalar("SELECT valoarecurenta FROM setaridiverse WHERE idsetaridiverse = 41"), "0");

    seteazaOptiune(44, 1);
    dialogs.answerYes("Doriti ca mesajul anterior de atentionare sa apara in continuare?");
    u->intreabaRepetareAvertizare(44);
    EXPECT_EQ(company.scalar("SELECT valoarecurenta FROM setaridiverse WHERE idsetaridiverse = 44"), "1");
    dialogs.answerNo("Doriti ca mesajul anterior de atentionare sa apara in continuare?");
    u->intreabaRepetareAvertizare(44);
    // No answer is scripted for this call. The No before it has stored 0, and a stored 0 must
    // suppress the question itself.
    u->intreabaRepetareAvertizare(44); // now off: not asked
    dialogs.verify();
    EXPECT_EQ(company.scalar("SELECT valoarecurenta FROM setaridiverse WHERE idsetaridiverse = 44"), "0");
}

TEST_F(UtilityMeniuri, PagesOpenInTheBrowserWindowUnlessOption65HoldsThemBack)
{
    u->deschidePaginaWeb("http://127.0.0.1:9/curs");
    EXPECT_TRUE(webBrowserFM()->isVisible());
    EXPECT_EQ(webBrowserFM()->paginaWebEB->text(), "http://127.0.0.1:9/curs");
    EXPECT_EQ(webBrowserFM()->windowTitle(), "");
    // The window is shared by both calls: a hidden request loads in the same one and takes it off
    // the screen, but its address is still shown in the field.
    u->incarcaPaginaWeb("http://127.0.0.1:9/conector", false); // a hidden request hides the window
    EXPECT_FALSE(webBrowserFM()->isVisible());
    EXPECT_EQ(webBrowserFM()->paginaWebEB->text(), "http://127.0.0.1:9/conector");

    seteazaOptiune(65, 1);
    testsupport::ScriptedDialogs dialogs;
    dialogs.expect("Optiunea de acces la internet este dezactivata.", platform::ui::Ok, "Atentie");
    u->deschidePaginaWeb("http://127.0.0.1:9/altceva");
    dialogs.verify();
    // The address is still that of the previous request, so option 65 must be checked before the
    // window is touched.
    EXPECT_EQ(webBrowserFM()->paginaWebEB->text(), "http://127.0.0.1:9/conector");
}

} // namespace

#include "utilityMeniuri_test.moc"
