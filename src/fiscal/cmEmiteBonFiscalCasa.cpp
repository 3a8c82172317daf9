// The till's register operations: the menu of this computer's register model
// (reports, drawer, day opening, forced close, status, error reset), the
// model-6 connect button, the keys on the save button and the response time
// of a register whose maker's program runs resident.

#include "fiscal/cmEmiteBonFiscal.h"

#include "fiscal/cmTastaturaBlocheazaDeblocheaza.h"

#include "app/principal.h"
#include "common/utility.h"
#include "fiscal/ac260.h"
#include "fiscal/cmAclas.h"
#include "fiscal/cmCodProdusUMTVA.h"
#include "fiscal/cmDaisy.h"
#include "fiscal/cmEltrade.h"
#include "fiscal/cmFiscalnet.h"
#include "fiscal/cmPartner.h"
#include "fiscal/cmSamsungOCX.h"
#include "fiscal/cmSertarIntroducereExtragere.h"
#include "fiscal/cmTastaturaBlocheazaDeblocheaza.h"
#include "fiscal/datecsModelNou.h"
#include "fiscal/samsungOCXStatus.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace {

using platform::ui::Icon;

// The question emiteRaportCasa puts before a Z report, but just for the menu entries that pass
// true as its second argument.
const QString kIntrebareZ =
    QStringLiteral("Doriti obtinerea raportului fiscal zilnic ( Z ) ?\r\nAceasta operatiune se efectueaza in mod uzual "
                   "la inchidererea zilei.\r\n\r\n Continuati obtinerea raportului Z ? \r\n\r\nYES - se scoate raportul "
                   "Z\r\nNO - nu se scoate raportul Z");

// Gives the same object name to the menu and to its action, so either can be looked up by it. The
// action matters as well because aplicaCasaMarcat shows or hides a whole menu through
// menuAction().
QMenu *meniu(QMenuBar *bara, const char *nume, const QString &titlu)
{
    QMenu *m = bara->addMenu(titlu);
    m->setObjectName(QString::fromLatin1(nume));
    m->menuAction()->setObjectName(QString::fromLatin1(nume));
    return m;
}

// The model-6 register's host form, made on first use; nullptr after telling
// why it could not be made.
TcmSamsungOCXFM *formaSamsung()
{
    // Only EroareAC260 is turned into a message and a null result; another kind of exception
    // passes on to the caller. Callers test the pointer and do nothing on null, since the user has
    // already been told.
    try {
        return creeazaCmSamsungOCXFM();
    } catch (const EroareAC260 &e) {
        platform::ui::message(QString::fromStdString(e.what()), QStringLiteral("Eroare"), Icon::Error);
        return nullptr;
    }
}

} // namespace

// Builds the menus of all models in one go, whichever register this computer has; aplicaCasaMarcat
// later leaves visible the one that fits. It must therefore run first, because aplicaCasaMarcat
// uses these menu pointers without testing them. The entries call the shared dialog,
// emiteRaportCasa or, for Samsung, the host form.
void TcmEmiteBonFiscalFM::construiesteMeniuCasa()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // The window needs its layout before this point, as the bar is attached to the layout and not
    // just parented to the window.
    layout()->setMenuBar(MainMenu1);
    // Adds one entry and ties its action to the callback. The window is the context object of the
    // connection, so a callback that captured it can't run after the window is destroyed.
    const auto intrare = [this](QMenu *m, const QString &titlu, std::function<void()> f) {
        QAction *a = m->addAction(titlu);
        connect(a, &QAction::triggered, this, std::move(f));
        return a;
    };
    const QString sertar = QStringLiteral("SERTAR - Introducere/Scoatere numerar");

    DatecsMI = meniu(MainMenu1, "DatecsMI", QStringLiteral("Alte operatiuni in casa de marcat DATECS"));
    intrare(DatecsMI, sertar, [this] { deschideSertarCasa(); });
    intrare(DatecsMI, QStringLiteral("TASTATURA - Blocheaza/Deblocheaza"),
            [] { platform::ui::showModal(cmTastaturaBlocheazaDeblocheazaFM()); });
    intrare(DatecsMI, QStringLiteral("Raport X (fara golire)"), [this] { emiteRaportCasa(QStringLiteral("X"), false); });
    // The false means that emiteRaportCasa sends this Z without asking; the entries of the 2018
    // Datecs, Daisy and Fiscalnet menus pass true and do ask.
    intrare(DatecsMI, QStringLiteral("Raport Z (cu golire)"), [this] { emiteRaportCasa(QStringLiteral("Z"), false); });

    // This model gets the cash drawer dialog alone; emiteRaportCasa has no case for its number, 2,
    // so a report entry added here would do nothing without a new case there.
    ActivaMI = meniu(MainMenu1, "ActivaMI", QStringLiteral("Alte operatiuni in casa de marcat ACTIVA"));
    intrare(ActivaMI, sertar, [this] { deschideSertarCasa(); });

    EltradeMI = meniu(MainMenu1, "EltradeMI", QStringLiteral("Alte operatiuni in casa de marcat ELTRADE"));
    intrare(EltradeMI, QStringLiteral("Raport X (fara inchidere casa)"),
            [this] { emiteRaportCasa(QStringLiteral("X"), false); });
    intrare(EltradeMI, QStringLiteral("Raport Z (cu inchidere casa)"),
            [this] { emiteRaportCasa(QStringLiteral("Z"), false); });

    PartnerMI = meniu(MainMenu1, "PartnerMI", QStringLiteral("Alte operatiuni in casa de marcat PARTNER"));
    intrare(PartnerMI, sertar, [this] { deschideSertarCasa(); });
    intrare(PartnerMI, QStringLiteral("Raport X (fara inchidere, informativ)"),
            [this] { emiteRaportCasa(QStringLiteral("X"), false); });
    intrare(PartnerMI, QStringLiteral("Raport Z (cu inchidere, la sfarsit de zi)"),
            [this] { emiteRaportCasa(QStringLiteral("Z"), false); });

    // Apart from the cash in/out dialog and the status window, these entries work on the host form
    // and not through emiteRaportCasa, which has no case for model 6. The form is asked for on
    // each click, not while the menu is built, so a failure to make it shows up when an entry is
    // used and not when the till opens.
    SamsungMI = meniu(MainMenu1, "SamsungMI", QStringLiteral("Alte operatiuni in casa de marcat SAMSUNG"));
    intrare(SamsungMI, QStringLiteral("DESCHIDE ZI de lucru"), [] {
        if (TcmSamsungOCXFM *f = formaSamsung())
            f->deschideZiua();
    });
    QMenu *sertarSamsung = SamsungMI->addMenu(QStringLiteral("SERTAR"));
    intrare(sertarSamsung, QStringLiteral("Deschidere"), [] {
        if (TcmSamsungOCXFM *f = formaSamsung())
            f->deschideSertar();
    });
    intrare(sertarSamsung, QStringLiteral("Depunere / Retragere Numerar"), [this] { deschideSertarCasa(); });
    QMenu *raportSamsung = SamsungMI->addMenu(QStringLiteral("RAPORT"));
    intrare(raportSamsung, QStringLiteral("Raport X   ( Informativ )"), [] {
        if (TcmSamsungOCXFM *f = formaSamsung())
            f->emiteRaportX();
    });
    intrare(raportSamsung, QStringLiteral("Raport Z   ( Inchidere zi )"), [] {
        if (TcmSamsungOCXFM *f = formaSamsung())
            f->emiteRaportZ();
    });
    // Connects with true, while the connect button on the window passes false to the same method.
    intrare(SamsungMI, QStringLiteral("Conecteaza casa la calculator"), [] {
        if (TcmSamsungOCXFM *f = formaSamsung())
            f->conecteazaCasa(true);
    });
    intrare(SamsungMI, QStringLiteral("STATUS Casa"), [] { samsungOCXStatusFM()->show(); });
    intrare(SamsungMI, QStringLiteral("Oprire mesaj eroare casa marcat"), [] {
        if (TcmSamsungOCXFM *f = formaSamsung())
            f->opresteMesajEroare();
    });

    ACLASMI = meniu(MainMenu1, "ACLASMI", QStringLiteral("Alte operatiuni in casa de marcat ACLAS"));
    intrare(ACLASMI, QStringLiteral("Sertar Intorducere/Extragere Numerar"), [this] { deschideSertarCasa(); });
    intrare(ACLASMI, QStringLiteral("Raport X ( fara inchidere zi )"),
            [this] { emiteRaportCasa(QStringLiteral("X"), false); });
    intrare(ACLASMI, QStringLiteral("Raport Z ( cu inchidere zi )"),
            [this] { emiteRaportCasa(QStringLiteral("Z"), false); });
    // Forced closing travels the same road as a report: "I" goes in as the report type and reaches
    // the ACLAS driver's emiteRaport unchanged.
    intrare(ACLASMI, QStringLiteral("Inchide fortat bonul"), [this] { emiteRaportCasa(QStringLiteral("I"), false); });

    DAISYMI = meniu(MainMenu1, "DAISYMI", QStringLiteral("Alte operatiuni in casa de marcat DAISY"));
    intrare(DAISYMI, QStringLiteral("SERTAR - Introducere / Scoatere numerar"), [this] { deschideSertarCasa(); });
    intrare(DAISYMI,
            QStringLiteral("Configurare  - Corespondenta produse - UM - cota TVA casa de marcat / program"), [this] {
                // The receipt being composed stays when the till shows again.
                const bool pastreaza = pastreazaPozitiile;
                hide();
                platform::ui::showModal(cmCodProdusUMTVAFM());
                // Raised just around show() and then put back to its earlier value rather than to
                // false, so a caller that had already asked for the lines to be kept still gets
                // that.
                pastreazaPozitiile = true;
                show();
                pastreazaPozitiile = pastreaza;
            });
    // The Daisy driver receives "2" for X and "0" for Z, where the other menus send the letters.
    // emiteRaportCasa passes the text through as it is, so these two must not be changed to "X"
    // and "Z".
    intrare(DAISYMI, QStringLiteral("Raport X ( informativ - fara golire )"),
            [this] { emiteRaportCasa(QStringLiteral("2"), false); });
    intrare(DAISYMI, QStringLiteral("Raport Z ( fiscal - cu golire )"),
            [this] { emiteRaportCasa(QStringLiteral("0"), true); });

    DatecsMIModelNou =
        meniu(MainMenu1, "DatecsMIModelNou", QStringLiteral("Alte operatiuni in casa de marcat DATECS MODEL 2018"));
    intrare(DatecsMIModelNou, sertar, [this] { deschideSertarCasa(); });
    intrare(DatecsMIModelNou, QStringLiteral("Raport X (fara golire)"),
            [this] { emiteRaportCasa(QStringLiteral("X"), false); });
    intrare(DatecsMIModelNou, QStringLiteral("Raport Z (cu golire)"),
            [this] { emiteRaportCasa(QStringLiteral("Z"), true); });

    FiscalnetMI = meniu(MainMenu1, "FiscalnetMI", QStringLiteral("Alte operatiuni in casa driver FISCALNET"));
    intrare(FiscalnetMI, QStringLiteral("SERTAR - Introducere / Scoatere numerar"), [this] { deschideSertarCasa(); });
    intrare(FiscalnetMI, QStringLiteral("Raport X ( informativ - fara golire )"),
            [this] { emiteRaportCasa(QStringLiteral("X"), false); });
    intrare(FiscalnetMI, QStringLiteral("Raport Z ( fiscal - cu golire )"),
            [this] { emiteRaportCasa(QStringLiteral("Z"), true); });

    // The save button: F1 to F3 go to the paid amounts; its pop-up saves in the program only.
    onKeyDown(salveazaBB, [this](int tasta, Qt::KeyboardModifiers) {
        // Returning false leaves the key to its normal handling; true marks it as used up.
        if (tasta < Qt::Key_F1 || tasta > Qt::Key_F3)
            return false;
        // F1 gives 112 and the first amount, F2 gives 113 and the second, F3 gives 114 and the
        // third. The same numbering from 112 is used by the keys of the clear-list button of the
        // department printer.
        ultimaTastaApasata = 112 + (tasta - Qt::Key_F1);
        sumaIncasata(tasta - Qt::Key_F1 + 1)->setFocus();
        return true;
    });
    // With this policy Qt shows the button's own actions as its pop-up, so adding the action to
    // the button is enough and no QMenu is needed.
    salveazaBB->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *doarProgram = new QAction(QStringLiteral("F10 - Inregistreaza bon doar in program"), salveazaBB);
    doarProgram->setObjectName(QStringLiteral("F10Inregistreazabondoarinprogram1"));
    salveazaBB->addAction(doarProgram);
    connect(doarProgram, &QAction::triggered, this, [this] {
        // The key code must be stored before the call, because emiteBonDinTastatura takes no
        // argument. 121 is also what F10 yields on the clear-list button (112 + 9), so both ways
        // look the same to it.
        ultimaTastaApasata = 121;
        emiteBonDinTastatura();
    });

    // Stays hidden until aplicaCasaMarcat learns the register's model.
    conecteazaCMSamsungOCXBB->setVisible(false);
    connect(conecteazaCMSamsungOCXBB, &QPushButton::clicked, this, [this] { conecteazaCMSamsungOCXBBClick(); });

    // Response time of a resident maker's program: whole seconds.
    onKeyPress(timpRaspunsEB, [this](QChar &c) {
        // Lets through digits, backspace, comma and minus. Anything else brings the message, and
        // the character, held by reference, is blanked so that it does not reach the field.
        if (c.isDigit() || c == QChar(8) || c == QLatin1Char(',') || c == QLatin1Char('-'))
            return;
        platform::ui::message(QStringLiteral("Accepta numai CIFRE !"));
        c = QChar();
        timpRaspunsEB->setFocus();
    });
    // textChanged fires for setText as well as for typing, so values written by the program also
    // reach timpRaspunsEBChange. That is why afiseazaTimpRaspuns hides the field before filling
    // it.
    connect(timpRaspunsEB, &QLineEdit::textChanged, this, [this] { timpRaspunsEBChange(); });
}

// Fits the window to the register model: at most one menu remains visible, and a number outside
// the table hides them all. It can be called again when the model changes, since each menu is set
// anew.
void TcmEmiteBonFiscalFM::aplicaCasaMarcat(int idModel)
{
    // Pairs each menu with the model number it serves. The numbers must agree with the cases in
    // emiteRaportCasa, or a visible menu would lead to the wrong driver or to none.
    const std::pair<QMenu *, int> meniuri[] = {{DatecsMI, 1},  {ActivaMI, 2}, {EltradeMI, 4},
                                               {PartnerMI, 5}, {SamsungMI, 6}, {ACLASMI, 7},
                                               {DAISYMI, 10},  {DatecsMIModelNou, 11}, {FiscalnetMI, 12}};
    for (const auto &[m, model] : meniuri)
        m->menuAction()->setVisible(model == idModel);
    // Looks at the host form without making it, so a null result is normal here and counts as not
    // connected. The button then appears for model 6 as long as the port is below 1.
    TcmSamsungOCXFM *samsung = cmSamsungOCXFM();
    conecteazaCMSamsungOCXBB->setVisible(idModel == 6 && (!samsung || samsung->portCasa < 1));
    afiseazaTimpRaspuns();
}

// Puts the stored response time in the field and shows the field for a resident program only. The
// text is filled in even when the field stays hidden, because emiteRaportCasa hands it to the
// driver for whatever model is set.
void TcmEmiteBonFiscalFM::afiseazaTimpRaspuns()
{
    // The tests run from left to right, so the query is touched only if it exists and its fields
    // are read only if it is open and has a row.
    const bool areRand = setariCasaMarcatQ && setariCasaMarcatQ->isActive() && !setariCasaMarcatQ->isEmpty();
    const bool rezident =
        areRand && setariCasaMarcatQ->field(QStringLiteral("residentmode")).asString().trimmed() == QLatin1String("1");
    // Hidden first, so that showing the stored value stores nothing.
    timpRaspunsEB->setVisible(false);
    timpRaspunsEB->setText(areRand ? setariCasaMarcatQ->field(QStringLiteral("timpraspuns")).asString().trimmed()
                                   : QString());
    timpRaspunsLL->setVisible(rezident);
    timpRaspunsEB->setVisible(rezident);
}

// Stores the response time as it is typed: each accepted change writes the register's row and
// reads the settings again. Typing 15 therefore writes 1 and then 15.
void TcmEmiteBonFiscalFM::timpRaspunsEBChange()
{
    // isHidden() tells whether the field itself was hidden, whatever the state of the window
    // around it; isVisible() would also be false while the window is not on screen. A hidden field
    // stores nothing.
    if (timpRaspunsEB->isHidden() || !setariCasaMarcatQ || !setariCasaMarcatQ->isActive() ||
        setariCasaMarcatQ->isEmpty())
        return;
    const QString text = timpRaspunsEB->text().trimmed();
    bool ok = true;
    // An empty text also fails the conversion, so it is tested apart and goes on to be stored as
    // null. "3,5" is not a whole number and "-2" is negative, so both stop here, and the row keeps
    // its earlier value.
    const int secunde = text.toInt(&ok);
    // Only whole seconds of 0 or more reach the register row ("," and "-" pass the key filter).
    if (!text.isEmpty() && (!ok || secunde < 0))
        return;
    // Read while the query is still open, since the row is identified by this number.
    const int idRand = setariCasaMarcatQ->field(QStringLiteral("idcmnumarlogic")).asInteger();
    try {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral("UPDATE cmnumarlogic SET timpraspuns = :ptimpraspuns WHERE idcmnumarlogic = "
                                ":pidcmnumarlogic "));
        // A null of integer type stands for an emptied field, which keeps "no time set" apart from
        // a time of 0.
        q.setParam(QStringLiteral("ptimpraspuns"), text.isEmpty() ? QVariant(QMetaType::fromType<int>()) : secunde);
        q.setParam(QStringLiteral("pidcmnumarlogic"), idRand);
        q.exec();
    } catch (const std::exception &e) {
        platform::ui::message(QStringLiteral("Actualizare timp raspuns nereusita!\r\n") + QString::fromUtf8(e.what()));
    }
    // Reopened after a failed write too, so that the settings read from this query follow what the
    // database really holds.
    setariCasaMarcatQ->close();
    setariCasaMarcatQ->open();
}

void TcmEmiteBonFiscalFM::deschideSertarCasa()
{
    platform::ui::showModal(cmSertarIntroducereExtragereFM());
}

// Sends a report or a forced close to the register of this computer: asks first if told to, reads
// the settings from the register's row, makes the driver for the model and runs it with the
// window's response time. It returns nothing, so a caller can't tell a refused question or a
// missing row from a finished report.
void TcmEmiteBonFiscalFM::emiteRaportCasa(const QString &tipRaport, bool intreabaZ)
{
    if (intreabaZ) {
        platform::ui::DialogRequest r;
        r.caption = QStringLiteral("Atentie");
        r.text = kIntrebareZ;
        r.icon = Icon::Warning;
        r.buttons = platform::ui::Yes | platform::ui::No;
        // No is the default, so a stray Enter does not start the daily closing.
        r.defaultButton = platform::ui::No;
        if (platform::ui::ask(r) != platform::ui::Yes)
            return;
    }
    // With no settings row there is no driver to choose, and the call ends without a message.
    if (!setariCasaMarcatQ || !setariCasaMarcatQ->isActive() || setariCasaMarcatQ->isEmpty())
        return;
    const SetariCasaMarcat setari = SetariCasaMarcat::dinRand(*setariCasaMarcatQ);
    // The driver waits on the response time of the window and may fill a blank one.
    const auto cuTimpRaspuns = [this](CasaMarcat &casa, const std::function<void()> &operatie) {
        // Wraps each driver call. The time goes in before the operation and is compared
        // afterwards; if the driver changed it, the field takes the new value. When the field is
        // shown, that setText also stores it through timpRaspunsEBChange, which reopens the query;
        // the driver is not disturbed, as its settings were read beforehand.
        casa.timpRaspuns = timpRaspunsEB->text();
        operatie();
        if (casa.timpRaspuns != timpRaspunsEB->text())
            timpRaspunsEB->setText(casa.timpRaspuns);
    };
    // Each driver lives only inside its case, so it is made for one operation and destroyed right
    // after. A new model needs a case here and a row in the table of aplicaCasaMarcat.
    switch (setari.idModel) {
    case 1: {
        DatecsMP55 casa(setari);
        cuTimpRaspuns(casa, [&] { casa.emiteRaport(tipRaport); });
        break;
    }
    case 4: {
        CMEltrade casa(setari);
        // This driver has two methods instead of a type argument, and whatever is not exactly "Z"
        // ends as an X report.
        cuTimpRaspuns(casa, [&] { tipRaport == QLatin1String("Z") ? casa.emiteRaportZ() : casa.emiteRaportX(); });
        break;
    }
    case 5: {
        CMPartner casa(setari);
        cuTimpRaspuns(casa, [&] { casa.emiteRaport(tipRaport); });
        break;
    }
    case 7: {
        CMAclas casa(setari);
        cuTimpRaspuns(casa, [&] { casa.emiteRaport(tipRaport); });
        break;
    }
    case 10: {
        CMDaisy casa(setari);
        cuTimpRaspuns(casa, [&] { casa.emiteRaport(tipRaport); });
        break;
    }
    case 11: {
        DatecsModelNou casa(setari);
        cuTimpRaspuns(casa, [&] { casa.emiteRaport(tipRaport); });
        break;
    }
    case 12: {
        CMFiscalnet casa(setari);
        cuTimpRaspuns(casa, [&] { casa.emiteRaport(tipRaport); });
        break;
    }
    // Models 2 and 6 also end here: the first has no report entries and the second prints through
    // its host form.
    default:
        break;
    }
}

// Connects the model-6 register if it has no port yet, then opens the working day. With a port
// already present the connecting step is skipped, but the day is still opened.
void TcmEmiteBonFiscalFM::conecteazaCMSamsungOCXBBClick()
{
    TcmSamsungOCXFM *f = formaSamsung();
    if (!f)
        return;
    if (f->portCasa <= 0)
        f->conecteazaCasa(false);
    // portCasa is read again because the attempt above may have left it at 0 or below. In that
    // case the button stays for another try and the day is not opened.
    conecteazaCMSamsungOCXBB->setVisible(f->portCasa <= 0);
    if (f->portCasa > 0)
        f->deschideZiua();
}
