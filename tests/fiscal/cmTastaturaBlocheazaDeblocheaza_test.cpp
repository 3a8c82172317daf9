// The register keyboard lock: the Datecs command file whatever the model,
// checked by the stand-in of the maker's program; the refusal without a
// choice; and the point-of-sale entries of the main menu.

#include "fiscal/cmTastaturaBlocheazaDeblocheaza.h"
#include "fiscal/comenziCasaMarcat.h"
#include "fixturaCasaMarcat.h"
#include "support/poza.h"

#include <QDialog>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The tests choose lock or unlock in the window, send, and compare the command file and the
// checker's answer with what is expected. The register settings supply the paths and the program,
// while the syntax of the file stays the same for the models tried. Dialogs raised by a choice or
// a refusal are scripted in advance. The last test leaves the window aside and runs main menu
// commands, noting which window each one opens.
class TastaturaTest : public CasaMarcatTest
{
protected:
    TcmTastaturaBlocheazaDeblocheazaFM *deschide(const SetariCasaMarcat &s)
    {
        TcmTastaturaBlocheazaDeblocheazaFM *w = cmTastaturaBlocheazaDeblocheazaFM();
        w->show();
        // Set once the window is shown, so that the test's paths and program are the ones used for
        // sending.
        w->casaMarcatQ = s;
        return w;
    }
};

TEST_F(TastaturaTest, LockAndUnlockInTheDatecsSyntaxWhateverTheModel)
{
    struct Caz
    {
        int model;
        const char *program;
        bool blocheaza;
        const char *fisier;
    };
    // The files differ in the middle line alone: H,1 locks and F,1 unlocks, between the same H,2
    // opening and F,1 closing. An unlock file therefore ends with two equal lines.
    const QList<Caz> cazuri = {
        {1, "DATPRINT.EXE", true, "H,2,______,_,__;\r\nH,1,______,_,__;\r\nF,1,______,_,__;\r\n"},
        {1, "DATPRINT.EXE", false, "H,2,______,_,__;\r\nF,1,______,_,__;\r\nF,1,______,_,__;\r\n"},
        // A register of another model: its paths and program, the Datecs file.
        {7, "DATPRINT.EXE", true, "H,2,______,_,__;\r\nH,1,______,_,__;\r\nF,1,______,_,__;\r\n"},
        {12, "DATPRINT.EXE", false, "H,2,______,_,__;\r\nF,1,______,_,__;\r\nF,1,______,_,__;\r\n"},
    };
    // One checker serves the whole loop, because models 7 and 12 also get the Datecs file.
    standin("datecs");
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(std::to_string(c.model) + (c.blocheaza ? " lock" : " unlock"));
        const SetariCasaMarcat s = setari(c.model, QString::fromLatin1(c.program));
        QFile::remove(s.fisierPrint);
        // The answer goes too: an "OK" left by the previous case would hide a checker that did not
        // run.
        QFile::remove(s.fisierRaspuns);
        TcmTastaturaBlocheazaDeblocheazaFM *w = deschide(s);
        {
            // No picture files here: the loader's error, the choice stays.
            testsupport::ScriptedDialogs d;
            // Scripted before the button is set, because the picture is loaded as soon as the
            // choice changes.
            d.expect(c.blocheaza ? "casademarcatLock.jpg" : "casademarcatUnlock.jpg", platform::ui::Ok, "Eroare");
            (c.blocheaza ? w->blocheazaTastaturaCB : w->deblocheazaTastaturaCB)->setChecked(true);
            d.verify();
        }
        w->okBBClick();
        EXPECT_TEXT(QString::fromLatin1(citeste(s.fisierPrint)), QString::fromLatin1(c.fisier));
        // The stand-in ran and took the file as valid.
        EXPECT_TEXT(QString::fromLatin1(citeste(s.fisierRaspuns)), "OK\r\n");
        // Sending clears the choice, so a second press would not repeat the command by accident.
        EXPECT_FALSE(w->blocheazaTastaturaCB->isChecked() || w->deblocheazaTastaturaCB->isChecked());
        w->close();
    }
}

TEST_F(TastaturaTest, SendWithoutAChoiceWarnsAndSendsNothing)
{
    const SetariCasaMarcat s = setari(1, QStringLiteral("DATPRINT.EXE"));
    QFile::remove(s.fisierPrint);
    TcmTastaturaBlocheazaDeblocheazaFM *w = deschide(s);
    testsupport::ScriptedDialogs d;
    d.expect("Selectati operatiunea dorita ", platform::ui::Ok, "Atentionare");
    w->okBBClick();
    d.verify();
    EXPECT_FALSE(QFile::exists(s.fisierPrint));
    // After the warning the focus goes to the first of the two choices, ready for the operator to
    // pick one.
    EXPECT_EQ(w->focusWidget(), w->blocheazaTastaturaCB);
    testsupport::salveazaPoza(w);
}

TEST_F(TastaturaTest, MainMenuEntriesOpenTheirWindows)
{
    TprincipalFM *p = principalFM();
    // The connected state and the binding of the register commands are prepared first, since the
    // menu commands below are run through the main window.
    p->esteConectat = true;
    leagaComenziCasaMarcat();
    // Pairs of a menu command and the object name of the window it must open.
    const QList<QPair<QString, QString>> intrari = {
        {"TASTATURABlocheazaDeblocheaza1", "cmTastaturaBlocheazaDeblocheazaFM"},
        {"DefinesteConfigureazaTOMBOLA1", "prelTombolaFM"},
        {"SetariCantar1", "setariCantarFM"},
        {"Situatieproduseserviciilivratepebazabonurilorfiscaleemise1", "listaVanzariBonuriFiscaleFM"},
    };
    for (const auto &[comanda, fereastra] : intrari) {
        // Starts empty for each command, so one that opens nothing fails the comparison and cannot
        // inherit the previous name. It is declared before the hook that writes to it and so
        // outlives it.
        QString deschisa;
        // Rejecting the dialog at once lets executaComanda() return without a user to close the
        // window.
        testsupport::ModalHookGuard hook([&](QDialog *d) {
            deschisa = d->objectName();
            return int(QDialog::Rejected);
        });
        p->executaComanda(comanda);
        EXPECT_TEXT(deschisa, fereastra) << comanda.toStdString();
    }
}

} // namespace
