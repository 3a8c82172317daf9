// The weighing scale at the till: this computer's scale settings, read at
// every activation, and the reading of one weight into the quantity, either
// straight from the scale's serial port or through the scale maker's program
// and its answer file. Each step of a reading goes to the debug memo.

#include "fiscal/cmEmiteBonFiscal.h"
#include "fiscal/cmEmiteBonFiscalInterne.h"

#include "app/principal.h"
#include "common/utility.h"
#include "common/utilityText.h"
#include "fiscal/testeazaCantar.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/serial/portSerial.h"
#include "platform/sys/host.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

using platform::ui::DialogRequest;
using platform::ui::Icon;

namespace {

// The scale is asked nothing: one read of what it sends, at most this much.
constexpr int octetiCititiCantar = 50;
// Used for the single port read in citesteCantarDirect, which runs inside the button click, so the
// window waits for that read to end.
constexpr int timpCitireCantarMs = 100;
// How long the maker's program may take to read the scale.
constexpr int timpMaximProgramCantarMs = 30000;

} // namespace

// Builds the debug menu and links the scale button to the reading. cantarBB, debugCantarMM and
// ListView2 must already exist, because they are dereferenced here. Call it once: a second call
// would connect cantarBB again, and one click would then take two readings.
void TcmEmiteBonFiscalFM::conecteazaCantar()
{
    debugCantarPM = new QMenu(this);
    debugCantarPM->setObjectName(QStringLiteral("debugCantarPM"));
    activeazaDebugCantarMI = debugCantarPM->addAction(QStringLiteral("Activeaza depanare citire cantar"));
    dezactiveazaDebugCantarMI = debugCantarPM->addAction(QStringLiteral("Dezactiveza depanare citire cantar"));
    connect(activeazaDebugCantarMI, &QAction::triggered, this, [this] { activeazaDebugCantarMIClick(); });
    connect(dezactiveazaDebugCantarMI, &QAction::triggered, this, [this] { dezactiveazaDebugCantarMIClick(); });
    // The enabled states are worked out from depanareCantar whenever the menu opens, so exactly
    // one of the two entries can be chosen and the handlers need not touch the menu.
    connect(debugCantarPM, &QMenu::aboutToShow, this, [this] {
        activeazaDebugCantarMI->setEnabled(!depanareCantar);
        dezactiveazaDebugCantarMI->setEnabled(!activeazaDebugCantarMI->isEnabled());
    });
    // The scale button shares the menu with the memo because a hidden memo cannot be
    // right-clicked. The click position is relative to the widget, while popup expects screen
    // coordinates, hence mapToGlobal on that same widget.
    for (QWidget *w : {static_cast<QWidget *>(cantarBB), static_cast<QWidget *>(debugCantarMM)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint &p) { debugCantarPM->popup(w->mapToGlobal(p)); });
    }
    connect(cantarBB, &QPushButton::clicked, this, [this] { cantarBBClick(); });

    auto *testeaza = new QAction(QStringLiteral("Testeaza CANTAR"), ListView2);
    testeaza->setObjectName(QStringLiteral("TesteazaCANTAR1"));
    ListView2->addAction(testeaza);
    connect(testeaza, &QAction::triggered, this, [] { testeazaCantarFM()->show(); });
}

// Copies one settings row into the members that both ways of reading use. With no row, texts
// become empty and numbers 0, so cantarConectatDirect is false and cantarBBClick goes to the
// program branch.
void TcmEmiteBonFiscalFM::citesteSetariCantar()
{
    TutilityFM *u = utilityFM();
    platform::Query q(principalFM()->facturareDB);
    // This computer's own row wins over the one shared by every computer.
    q.setSql(QStringLiteral("SELECT cs.*, c.dencantar FROM cantarsetari AS cs LEFT JOIN cantar AS c ON cs.idcantar = "
                            "c.idcantar WHERE cs.ip = :pip OR cs.ip = '127.0.0.1' ORDER BY (cs.ip = '127.0.0.1'), "
                            "cs.idcantarsetari LIMIT 1"));
    // The sort key is a comparison, and false comes before true: a row with this computer's
    // address sorts ahead of the shared one. Among rows of the same kind the lowest idcantarsetari
    // is taken.
    q.setParam(QStringLiteral("pip"), u->citesteAdresaIpLocala());
    q.open();
    const auto text = [&](const char *camp) {
        return q.isEmpty() ? QString() : q.field(QString::fromLatin1(camp)).asString();
    };
    const auto intreg = [&](const char *camp) {
        return q.isEmpty() ? 0 : q.field(QString::fromLatin1(camp)).asInteger();
    };
    cantarConectatDirect = text("cantardirect").trimmed() == QLatin1String("1");
    // Counted from 1, as in the loop of citesteCantarDirect; 0 matches no piece there, so no
    // weight is taken. The line number, the automatic reading and the unit length are reset when
    // the scale is not connected directly.
    linieCantitateCantar = cantarConectatDirect ? intreg("liniecantitate") : 0;
    citireAutomataCantar = cantarConectatDirect && text("rezidentmode").trimmed() == QLatin1String("1");
    lungimeUmCantar = cantarConectatDirect ? intreg("caractereum") : 0;
    portCantar = text("com");
    umCantar = text("cantarum");
    serialCantar = text("cantarserial");
    separatorZecimalCantar = text("separatorzecimal");
    caleProgramCantar = text("cantarcalefisiercomanda");
    caleRaspunsCantar = text("cantarcalefisierraspuns");
    const QString raspuns = caleRaspunsCantar.trimmed();
    if (raspuns.isEmpty())
        caleEroriCantar = QStringLiteral("cantar.err");
    else
        caleEroriCantar = raspuns.left(raspuns.indexOf(QLatin1Char('.')) + 1) + QStringLiteral("err");
    cantitateLL->setText(QStringLiteral("Cant"));
    // The left join keeps a settings row whose scale model is not found. A missing model changes
    // only this tooltip and does not stop a reading.
    const QString model = text("dencantar").trimmed();
    cantarBB->setToolTip(model.isEmpty()
                             ? QStringLiteral("Model cantar neidentificat! Verificati setarile pentru cantar in program.")
                             : QStringLiteral("Preia greutatea din ") + text("dencantar"));
}

// Only shows the memo. The readings write their steps to it even while it is hidden, so switching
// it on after a reading shows the steps of that last one.
void TcmEmiteBonFiscalFM::activeazaDebugCantarMIClick()
{
    depanareCantar = true;
    debugCantarMM->setVisible(true);
}

void TcmEmiteBonFiscalFM::dezactiveazaDebugCantarMIClick()
{
    depanareCantar = false;
    debugCantarMM->setVisible(false);
}

// The readers return nothing; the weight is handed over through the text of cantEB. A filled field
// is confirmed at once as if typed, an empty one gets the focus so that the quantity can be
// entered by hand.
void TcmEmiteBonFiscalFM::cantarBBClick()
{
    if (cantarConectatDirect)
        citesteCantarDirect();
    else
        citesteCantarPrinProgram();
    if (!cantEB->text().trimmed().isEmpty())
        confirmaCantitatea();
    else
        cantEB->setFocus();
}

// Opens the port, takes one read, cuts it into pieces and puts the piece numbered
// linieCantitateCantar into cantEB. The field is emptied before the port is opened, so a failed
// connection or an empty read cannot leave an earlier quantity for cantarBBClick to confirm.
void TcmEmiteBonFiscalFM::citesteCantarDirect()
{
    debugCantarMM->clear();
    const auto jurnal = [this](const QString &linie) { debugCantarMM->appendPlainText(linie); };
    jurnal(QStringLiteral("Setari facute pentru conexiune directa"));
    jurnal(QStringLiteral("comm port : ") + portCantar);
    jurnal(QStringLiteral("Cantitate pe linia : ") + QString::number(linieCantitateCantar));
    jurnal(QStringLiteral("Caractere UM : ") + QString::number(lungimeUmCantar));
    jurnal(QStringLiteral("Rezident mode (autocitire) : ") + (citireAutomataCantar ? QStringLiteral("1")
                                                                                    : QStringLiteral("0")));
    jurnal(QStringLiteral("IP : ") + utilityFM()->citesteAdresaIpLocala());
    jurnal(QStringLiteral("realizez conexiunea la cantar"));
    cantEB->clear();
    platform::serial::PortSerial port;
    if (!port.deschide(TtesteazaCantarFM::dispozitivPentru(portCantar.trimmed()))) {
        cantEB->clear();
        jurnal(QStringLiteral("Connection ERROR"));
        return;
    }
    jurnal(QStringLiteral("Connected OK"));
    const QByteArray citit = port.citeste(octetiCititiCantar, timpCitireCantarMs);
    jurnal(QStringLiteral("Am citit din cantar"));
    if (citit.isEmpty()) {
        jurnal(QStringLiteral("nu am citit nimic"));
    } else {
        cantEB->clear();
        const QString s = utilityText::decodificaCp1250(citit);
        jurnal(s);
        // Pieces as long as the first line (its carriage return included),
        // each three characters after the end of the one before.
        const int lungime = s.indexOf(QLatin1Char('\r')) + 1;
        int start = 0;
        // With a first line of 10 characters the pieces start at 0, 13 and 26. The same length
        // also limits how many pieces are tried, here 10. Beyond the end of the text mid returns
        // an empty string, so a line number past the data gives an empty quantity.
        for (int i = 1; lungime >= i; ++i) {
            const QString bucata = s.mid(start, lungime);
            jurnal(bucata);
            if (i == linieCantitateCantar) {
                // The carriage return is part of the piece, so lungimeUmCantar has to count it:
                // "1.250kg" plus the return is 8 characters, and a setting of 3 leaves "1.250".
                // qMax matters because left with a negative length returns the whole string, which
                // would let a too short piece through uncut.
                QString greutate = bucata.left(qMax(0, int(bucata.size()) - lungimeUmCantar));
                // The test for empty is needed: replacing an empty string would insert the decimal
                // separator around every character.
                if (!separatorZecimalCantar.isEmpty())
                    greutate.replace(separatorZecimalCantar, platform::formatSettings().decimalSeparator);
                cantEB->setText(greutate);
                break;
            }
            start += int(bucata.size()) + 3;
        }
    }
    jurnal(QStringLiteral("inchid conexiunea la cantar"));
    // Reached after an empty read as well, so the port is closed whenever it was opened.
    port.inchide();
    jurnal(QStringLiteral("am inchis conexiunea cu succes"));
}

// Runs the maker's program, waits for it to end, then takes the weight from the answer file it was
// told to write. The arguments are positional: port, answer file, serial, unit.
void TcmEmiteBonFiscalFM::citesteCantarPrinProgram()
{
    debugCantarMM->clear();
    debugCantarMM->appendPlainText(QStringLiteral("Nu sunt setari facute in program"));
    debugCantarMM->appendPlainText(QStringLiteral("IP : ") + utilityFM()->citesteAdresaIpLocala());
    // The maker's program is started with its arguments, never through a
    // shell; the line shown hides the program's key.
    const QStringList argumente{portCantar, caleRaspunsCantar, serialCantar, umCantar};
    // This text is only for the message below; the program is started from caleProgramCantar and
    // argumente. A change to the arguments has to be made in both places.
    comandaCantar = QLatin1Char('"') + caleProgramCantar + QStringLiteral("\" ") + portCantar + QStringLiteral(" \"") +
                    caleRaspunsCantar + QStringLiteral("\" ") +
                    (serialCantar.isEmpty() ? QString() : QStringLiteral("***")) + QLatin1Char(' ') + umCantar;
    // The old answer must go before the program starts, otherwise a run that writes nothing would
    // have its predecessor's weight read as new. If it cannot be deleted, no reading is attempted.
    if (QFile::exists(caleRaspunsCantar) && !QFile::remove(caleRaspunsCantar)) {
        fereastraBon::mesaj(QStringLiteral("eroare"), QStringLiteral("Eroare initalizare fisier raspuns cantar"));
        return;
    }
    const platform::host::ProcessResult r =
        platform::host::runAndWait(caleProgramCantar, argumente, QString(), {}, timpMaximProgramCantarMs);
    if (!r.started || !r.errorText.isEmpty() || r.exitCode != 0) {
        fereastraBon::mesaj(QStringLiteral("Eroare"),
                            QStringLiteral("Executia comenzii de citire din cantar!\r\n")
                                + QStringLiteral("Comanda executata este\r\n") + comandaCantar
                                + QStringLiteral("\r\n\r\nDeschideti fisierul ") + caleEroriCantar
                                + QStringLiteral(" pentru a identifica erorile aparute."),
                            Icon::Warning);
        cantEB->clear();
        cantEB->setFocus();
    }
    QFile f(caleRaspunsCantar);
    if (!f.open(QIODevice::ReadOnly))
        return;
    // The file is decoded with the system's own encoding, unlike the fixed code page of the direct
    // reading. Splitting at the line feed leaves a carriage return at the end of Windows lines,
    // which is cut off below.
    const QStringList linii = QString::fromLocal8Bit(f.readAll()).split(QLatin1Char('\n'));
    for (QString linie : linii) {
        if (linie.endsWith(QLatin1Char('\r')))
            linie.chop(1);
        // The first line that is not blank is the weight. An answer of an empty line followed by
        // "1.250" skips the first and gives "1.250", or "1,250" if the separator is set to a dot
        // and the program's decimal separator is a comma. No unit is cut off here.
        if (linie.trimmed().isEmpty())
            continue;
        const QString separator = separatorZecimalCantar.trimmed();
        if (!separator.isEmpty())
            linie.replace(separator, platform::formatSettings().decimalSeparator);
        cantEB->setText(linie);
        break;
    }
}
