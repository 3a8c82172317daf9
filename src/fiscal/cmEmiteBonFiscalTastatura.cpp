// The till's on-screen keypad for touch screens: character keys type into the
// edit the cashier last entered, the other keys press a key on the control
// last entered, as the physical keyboard would.

#include "fiscal/cmEmiteBonFiscal.h"

#include "app/principal.h"
#include "common/utility.h"
#include "common/utilityTastatura.h"
#include "platform/ui/widgets.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// Codes handed to trimiteTasta. The function keys are counted from TastaF1, so F5 is 112 + 4 = 116
// and F12 is 112 + 11 = 123, the same numbers codTasta yields for the physical keys; the two must
// stay in step.
enum : int {
    Backspace = 8,
    Tab = 9,
    Enter = 13,
    End = 35,
    Home = 36,
    Stanga = 37,
    Dreapta = 39,
    TastaJos = 40,
    TastaF1 = 112
};

} // namespace

// Run once, after the window has its layout and its edits: the old layout is moved into a child
// widget, the rows are built below it, and the entry handlers that keep campEvidentiat and
// campCurent up to date are hooked last.
void TcmEmiteBonFiscalFM::construiesteTastatura()
{
    // The window's own content goes into a box above the keypad.
    auto *continut = new QWidget(this);
    // A widget can hold a single layout. Handing the present one to continut frees the window for
    // the new outer box, which Qt would otherwise refuse to install.
    continut->setLayout(layout());
    auto *exterior = new QVBoxLayout(this);
    exterior->setContentsMargins(0, 0, 0, 0);
    // The stretch of 1 gives spare height to the content, so the keypad stays as tall as its rows.
    exterior->addWidget(continut, 1);

    touchscreenCB = new QCheckBox(QStringLiteral("Afiseaza tastatura TOUCHSCREEN"), this);
    touchscreenCB->setObjectName(QStringLiteral("touchscreenCB"));
    exterior->addWidget(touchscreenCB);
    // Bound to clicked, which setChecked does not emit, so unticking the box from code does not
    // run the handler again.
    connect(touchscreenCB, &QCheckBox::clicked, this, [this] { afiseazaTastaturaTouchscreen(); });

    panelTastatura = new QWidget(this);
    panelTastatura->setObjectName(QStringLiteral("panelTastatura"));
    auto *randuri = new QVBoxLayout(panelTastatura);
    // With no margins or spacing here, the panel's height is exactly the sum of its rows, which
    // afiseazaTastaturaTouchscreen relies on.
    randuri->setContentsMargins(0, 0, 0, 0);
    randuri->setSpacing(0);
    exterior->addWidget(panelTastatura);

    // The row being filled. The lambdas below share these two by reference, so randNou must run
    // before the first tasta of a row.
    QWidget *rand = nullptr;
    QHBoxLayout *h = nullptr;
    const auto randNou = [&](QWidget *&panou, const char *nume) {
        panou = rand = new QWidget(panelTastatura);
        rand->setObjectName(QString::fromLatin1(nume));
        h = new QHBoxLayout(rand);
        h->setContentsMargins(1, 1, 1, 1);
        h->setSpacing(1);
        randuri->addWidget(rand);
    };
    // Adds one key to the current row. A single & in a button's text marks a shortcut letter, so
    // the label doubles it; the character typed comes from the handler and stays single. A null
    // handler gives a disabled key.
    const auto tasta = [&](const QString &text, std::function<void()> f, const QString &sugestie = QString()) {
        QString eticheta = text;
        eticheta.replace(QLatin1Char('&'), QStringLiteral("&&"));
        auto *b = new QPushButton(eticheta, rand);
        // Without this a tap would move the focus to the button and out of the field being filled.
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolTip(sugestie);
        b->setMinimumHeight(34);
        if (f)
            connect(b, &QPushButton::clicked, this, std::move(f));
        else
            b->setEnabled(false);
        h->addWidget(b);
        return b;
    };
    const auto caractere = [&](const QStringList &taste) {
        for (const QString &c : taste)
            tasta(c, [this, c] { unuBBClick(c); });
    };
    // The code is fixed when the key is built, but campCurent is read at the tap, so the key goes
    // to whichever control was entered last.
    const auto trimite = [this](int cod) { return [this, cod] { tastaturaEcran::trimiteTasta(campCurent, cod); }; };
    // With false the panel hides and the box keeps its tick; with true the box is cleared as well.
    const auto ascunde = [this](bool debifeaza) {
        return [this, debifeaza] {
            panelTastatura->setVisible(false);
            if (debifeaza)
                touchscreenCB->setChecked(false);
        };
    };

    randNou(Panel2, "Panel2");
    caractere({"!", "+", "_", "(", "*", "&", "^", "%", "$", "#", "@", "|", ")", "~"});
    tasta(QString(), nullptr);
    tasta(QStringLiteral("Clear"), [] {}, QStringLiteral("Sterge tot campul"));

    randNou(Panel9, "Panel9");
    caractere({"Q", "O", "U", "Y", "T", "R", "W", "P", "S", "X", "Z", "V"});
    tasta(QStringLiteral("TAB"), trimite(Tab));
    // Del and Bksp edit the highlighted field directly instead of sending a key code, so they act
    // on it even when campCurent is a list or a button.
    tasta(QStringLiteral("Del ->"),
          [this] { tastaturaEcran::stergeCaracterInainte(qobject_cast<QLineEdit *>(campEvidentiat)); });
    tasta(QStringLiteral("<- Bksp"),
          [this] { tastaturaEcran::stergeCaracterInapoi(qobject_cast<QLineEdit *>(campEvidentiat)); });
    tasta(QStringLiteral("S P A C E"), [this] { unuBBClick(QStringLiteral(" ")); });
    tasta(QStringLiteral("F12"), trimite(TastaF1 + 11), QStringLiteral("Genereaza automat bonul fiscal (F12)"));
    tasta(QStringLiteral("F8"), trimite(TastaF1 + 7), QStringLiteral("F8 - Schimba modalitatea de plata"));
    tasta(QStringLiteral(" "), nullptr);

    randNou(Panel10, "Panel10");
    caractere({"A", "K", "J", "H", "G", "F", "D", "L", "B", "C", "N", "M", "E", "I"});
    tasta(QStringLiteral("ENTER"), trimite(Enter));
    f6BB = tasta(QStringLiteral("F6"), trimite(TastaF1 + 5),
                 QStringLiteral("Emite bonul fiscal fara salvare iesire din gestiune (F6)"));
    f6BB->setObjectName(QStringLiteral("f6BB"));
    tasta(QStringLiteral("Sterge toate pozitiile din bon"), [this] { BitBtn7Click(); });
    tasta(QStringLiteral("F3"), trimite(TastaF1 + 2), QStringLiteral("F3 - pozitionare pe suma incasata 3"));
    tasta(QStringLiteral("F2"), trimite(TastaF1 + 1), QStringLiteral("F2 - pozitionare pe suma incasata 2"));
    tasta(QStringLiteral("F1"), trimite(TastaF1), QStringLiteral("F1 - pozitionare pe suma incasata 1"));

    randNou(Panel11, "Panel11");
    tasta(QStringLiteral("^"), nullptr);
    // Hidden explicitly, so isHidden() is true for this row and its height is left out of the
    // panel's; the same goes for Panel14.
    Panel11->setVisible(false);

    randNou(Panel12, "Panel12");
    tasta(QStringLiteral("Esc"), ascunde(false));
    caractere({",", ".", "/", "<", ">", "?", "[", "]", "{", "}", "\\", "`", "=", ";", "'", ":", "\""});

    randNou(Panel13, "Panel13");
    caractere({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "-", ","});
    tasta(QStringLiteral("Clear"), trimite(Backspace), QStringLiteral("Goleste casuta curenta"));
    tasta(QStringLiteral("Esc"), ascunde(true), QStringLiteral("Ascunde tastatura"));
    tasta(QStringLiteral("Sterge din bon pozitia"), [this] { stergePozitieDinBonBBClick(); });
    f5BB = tasta(QStringLiteral("F5"), trimite(TastaF1 + 4), QStringLiteral("Salveaza in gestiune  FARA sa emita bon fiscal (F5)"));
    f5BB->setObjectName(QStringLiteral("f5BB"));
    tasta(QStringLiteral("Home"), trimite(Home));
    tasta(QStringLiteral("End"), trimite(End));
    tasta(QStringLiteral(">"), trimite(Dreapta));
    tasta(QStringLiteral("<"), trimite(Stanga));
    tasta(QStringLiteral("v"), trimite(TastaJos));

    randNou(Panel14, "Panel14");
    // i runs from 0 to 11, giving F1 with code 112 up to F12 with code 123.
    for (int i = 0; i < 12; ++i)
        tasta(QStringLiteral("F%1").arg(i + 1), trimite(TastaF1 + i));
    tasta(QStringLiteral("<"), trimite(Stanga));
    tasta(QStringLiteral(">"), trimite(Dreapta));
    tasta(QStringLiteral("End"), trimite(End));
    tasta(QStringLiteral("Home"), trimite(Home));
    tasta(QStringLiteral("v"), trimite(TastaJos));
    tasta(QStringLiteral("Esc"), ascunde(true));
    Panel14->setVisible(false);

    // Entering an edit makes it the keypad's field (highlighted) and control.
    for (QLineEdit *e : {seriaFacturaEB, numarFacturaEB, textPeBonEB, cardFidelitateEB, descrServEB, codReperEB,
                         cantEB, pretEB, tvaEB, sumaIncasataEB1, sumaIncasataEB2, sumaIncasataEB3})
        laIntrare(e, [this, e] {
            TutilityFM *u = utilityFM();
            // The edit left behind gets its normal background back before the new one is coloured;
            // entering the same edit again skips this.
            if (campEvidentiat && campEvidentiat != e) {
                QPalette p = campEvidentiat->palette();
                p.setColor(QPalette::Base, u->alegeCuloareFundal(false));
                campEvidentiat->setPalette(p);
            }
            // campEvidentiat is the target for characters and campCurent the target for key codes.
            // An edit sets both.
            campEvidentiat = e;
            QPalette p = e->palette();
            p.setColor(QPalette::Base, u->alegeCuloareFundal(true));
            e->setPalette(p);
            campCurent = e;
        });
    // These controls take key codes but no characters, so campEvidentiat is left alone: after
    // entering pozitiiLB, letters still go to the last edit while Enter goes to the list.
    for (QWidget *w : std::initializer_list<QWidget *>{
             DBLookupComboBox1, DBLookupComboBox2, DBLookupComboBox3, salveazaFaraBonFiscalCB, emiteDoarBonFiscalCB,
             ok1CB, iesireBB, departamentDBLCB, grupaDBLCB, denGestDBLCB, coefLCB, pozitiiLB})
        laIntrare(w, [this, w] { campCurent = w; });
    panelTastatura->setVisible(false);
    panelTastatura->setFixedHeight(0);
}

// Types into the highlighted edit, not into campCurent, which may be a control without text.
void TcmEmiteBonFiscalFM::unuBBClick(const QString &caracter)
{
    tastaturaEcran::insereazaTextLaCursor(qobject_cast<QLineEdit *>(campEvidentiat), caracter);
}

// Brings the panel in line with the option and the box. With optiune137 at 0 the box is disabled
// and unticked and the panel collapses.
void TcmEmiteBonFiscalFM::afiseazaTastaturaTouchscreen()
{
    if (principalFM()->optiune137 == 0) {
        touchscreenCB->setEnabled(false);
        touchscreenCB->setChecked(false);
        panelTastatura->setVisible(false);
        panelTastatura->setFixedHeight(0);
        return;
    }
    touchscreenCB->setEnabled(true);
    panelTastatura->setVisible(touchscreenCB->isChecked());
    int inaltime = 0;
    // isHidden() tells whether the row itself was hidden. isVisible() would be false for all rows
    // while the panel is hidden, and the height would come out as 0.
    for (QWidget *r : {Panel2, Panel9, Panel10, Panel11, Panel12, Panel13, Panel14})
        if (!r->isHidden())
            inaltime += r->sizeHint().height();
    panelTastatura->setFixedHeight(inaltime);
}
