/*
 * Takes a cash amount, a direction and an optional description, and turns them into one register
 * command whose layout depends on the register model. Showing the form loads the current register
 * settings, and closing it resets them, so the button handler relies on the form being shown.
 * Leaving the amount box normalizes its text, and the handler then checks it and builds the
 * command from that form. The payment-mode query stays open between showings and its current row
 * is the selected mode.
 */
#include "fiscal/cmSertarIntroducereExtragere.h"

#include "app/principal.h"
#include "common/utility.h"
#include "fiscal/comandaCasaMarcat.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The amount as typed after leaving the box: a whole number or one with the
// decimal separator and two decimals.
double valoare(const QString &suma)
{
    // Removing the separator scales the number: with a comma, "12,50" gives 1250 while "12" gives
    // 12. The result is therefore good only for comparing with zero, not as an amount. Text that
    // does not parse gives 0 and is rejected as well.
    return QString(suma).remove(principalFM()->separatorZecimal).toDouble();
}

QString formaPunct(const QString &suma)
{
    // Gives a dot and two decimals whatever the local separator: "12,50" becomes "12.50" and "12"
    // becomes "12.00".
    const QChar zec = principalFM()->separatorZecimal;
    return suma.contains(zec) ? QString(suma).replace(zec, QLatin1Char('.')) : suma + QStringLiteral(".00");
}

QString formaSutimi(const QString &suma)
{
    // Gives the amount in hundredths without a separator: "12,50" becomes "1250" and "12" becomes
    // "1200".
    const QChar zec = principalFM()->separatorZecimal;
    return suma.contains(zec) ? QString(suma).remove(zec) : suma + QStringLiteral("00");
}

} // namespace

TcmSertarIntroducereExtragereFM::TcmSertarIntroducereExtragereFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("cmSertarIntroducereExtragereFM"));
    setWindowTitle(QStringLiteral("SERTAR - Introducere/Extragere numerar"));
    modPlataBFQ1 = new platform::Query(principalFM()->facturareDB, this);
    modPlataBFQ1->setSql(QStringLiteral("SELECT DISTINCT * FROM cmmodplatabf "));
    // Takes the modes of models registered for this computer's address or for the local address;
    // the parameter is filled in when the form is first shown.
    modPlataBFQ1->addSql(
        QStringLiteral("WHERE idcmmodel IN (SELECT idcmmodel FROM cmnumarlogic WHERE ip = :pip OR ip = '127.0.0.1')"));
    modPlataBFQ1->addSql(QStringLiteral("AND activ = 1"));
    modPlataBFQ1->addSql(QStringLiteral("ORDER BY codcmmodplatabf"));

    introducereNumerarCB = new QRadioButton(QStringLiteral("INTRODUCERE in sertar  ( + )"), this);
    extragereNumerarCB = new QRadioButton(QStringLiteral("EXTRAGERE din sertar    ( - )"), this);
    DBLookupComboBox1 = new platform::ui::LookupCombo(this);
    sumaEB = new QLineEdit(this);
    sumaEB->setMaxLength(9);
    reprezintaEB = new QLineEdit(this);
    reprezintaEB->setMaxLength(85);
    reprezintaEB->setToolTip(QStringLiteral("Optional, scrieti ce reprezinta suma"));
    reprezintaLL = new QLabel(QStringLiteral("Reprezinta"), this);
    okBB = new QPushButton(QStringLiteral("Inregistreaza in CASA DE MARCAT"), this);
    iesBB = new QPushButton(QStringLiteral("IESIRE"), this);

    auto *f = new QFormLayout;
    f->addRow(introducereNumerarCB);
    f->addRow(extragereNumerarCB);
    f->addRow(QStringLiteral("Operatiune"), DBLookupComboBox1);
    f->addRow(new QLabel(QStringLiteral("F8 - Schimba modalitatea de plata"), this));
    auto *suma = new QHBoxLayout;
    suma->addWidget(sumaEB);
    suma->addWidget(new QLabel(QStringLiteral("RON"), this));
    f->addRow(QStringLiteral("Suma"), suma);
    auto *nota = new QLabel(QStringLiteral("se trece suma fara semnul + sau - pentru operatiuni in numerar sau total "
                                           "suma pentru alte tipuri de operatiuni (tichete, CEC, etc...) "),
                            this);
    nota->setWordWrap(true);
    f->addRow(nota);
    f->addRow(reprezintaLL, reprezintaEB);
    f->addRow(new QLabel(QStringLiteral("optional - se poate scrie ce reprezinta suma"), this));
    auto *jos = new QHBoxLayout;
    jos->addWidget(okBB);
    jos->addStretch();
    jos->addWidget(iesBB);
    auto *l = new QVBoxLayout(this);
    l->addLayout(f);
    l->addLayout(jos);

    connect(okBB, &QPushButton::clicked, this, [this] { okBBClick(); });
    connect(iesBB, &QPushButton::clicked, this, [this] { close(); });
    // toggled fires for the button going off as well as the one going on, so only the checked one
    // moves the focus. Clearing both buttons leaves the focus alone.
    for (QRadioButton *r : {introducereNumerarCB, extragereNumerarCB})
        connect(r, &QRadioButton::toggled, this, [this](bool bifat) {
            if (bifat)
                sumaEB->setFocus();
        });
    onKeyPress(sumaEB, [](QChar &k) { utilityFM()->filtreazaTastaNumarZecimal(k); });
    // Formatting waits until the box is left, so the text does not change under the user while
    // typing.
    onExit(sumaEB, [this] { sumaEBExit(); });
    // F8 is attached to each input, so the payment mode can be changed without leaving the current
    // field.
    for (QWidget *w : std::initializer_list<QWidget *>{introducereNumerarCB, extragereNumerarCB, DBLookupComboBox1,
                                                       sumaEB, reprezintaEB, okBB})
        onKeyDown(w, [this, w](int tasta, Qt::KeyboardModifiers) {
            if (tasta == Qt::Key_F8) {
                urmatorulModPlata();
                return true;
            }
            // Enter moves to the button without pressing it. The amount box loses focus on the
            // way, which runs sumaEBExit before the command can be sent.
            if (w == sumaEB && (tasta == Qt::Key_Return || tasta == Qt::Key_Enter)) {
                okBB->setFocus();
                return true;
            }
            return false;
        });
}

TcmSertarIntroducereExtragereFM::~TcmSertarIntroducereExtragereFM() = default;

void TcmSertarIntroducereExtragereFM::FormShow()
{
    // Clears direction and amount but not the description, which survives closing the form without
    // sending.
    golesteOperatia();
    // Read at each showing, so a register changed in the meantime is picked up.
    casaMarcat = casaMarcatCurenta();
    DBLookupComboBox1->setEnabled(casaMarcat.idModel == 6);
    // The payment modes stay open between showings, on their current row.
    if (!modPlataBFQ1->isActive()) {
        // The address is bound once, before the first open; later showings reuse the same rows.
        modPlataBFQ1->setParam(QStringLiteral("pip"), utilityFM()->citesteAdresaIpLocala());
        modPlataBFQ1->open();
    }
    DBLookupComboBox1->setDataset(modPlataBFQ1, QStringLiteral("idcmmodplatabf"), QStringLiteral("dencmmodplatabf"));
    // Selects the query's current row, so the mode chosen at the last showing comes back. With no
    // rows there is no field to read.
    if (!modPlataBFQ1->isEmpty())
        DBLookupComboBox1->setKeyValue(modPlataBFQ1->field(QStringLiteral("idcmmodplatabf")).asString());
    // Model 12 gets no description box, though a text typed earlier would still be in it.
    reprezintaEB->setVisible(casaMarcat.idModel != 12);
    reprezintaLL->setVisible(casaMarcat.idModel != 12);
}

void TcmSertarIntroducereExtragereFM::FormClose(platform::ui::CloseAction &)
{
    // Drops the register settings; the next FormShow loads them again.
    casaMarcat = SetariCasaMarcat();
}

void TcmSertarIntroducereExtragereFM::urmatorulModPlata()
{
    // Without rows there is nothing to step to, and reading the field below would have no current
    // row.
    if (!modPlataBFQ1->isActive() || modPlataBFQ1->isEmpty())
        return;
    modPlataBFQ1->next();
    // Wraps around: with three modes, F8 on the third returns to the first.
    if (modPlataBFQ1->eof())
        modPlataBFQ1->first();
    DBLookupComboBox1->setKeyValue(modPlataBFQ1->field(QStringLiteral("idcmmodplatabf")).asString());
}

void TcmSertarIntroducereExtragereFM::sumaEBExit()
{
    // An empty box is allowed here so the user can leave it or close the form; okBBClick is what
    // insists on an amount.
    if (sumaEB->text().trimmed().isEmpty())
        return;
    // These settings are shared by the whole program, so the separators are set right before
    // formatting to match those used when the text is read back.
    platform::FormatSettings &format = platform::formatSettings();
    format.thousandSeparator = principalFM()->separatorMii;
    format.decimalSeparator = principalFM()->separatorZecimal;
    // Thousands separators are removed because formaPunct and formaSutimi handle only the decimal
    // one.
    sumaEB->setText(utilityFM()->formateazaNumar(sumaEB->text(), 2).remove(principalFM()->separatorMii));
    if (valoare(sumaEB->text()) <= 0) {
        platform::ui::warning(QStringLiteral("Suma trebuie sa fie mai mare decat zero!\r\nCompletati o valoare corecta "
                                             "sau lasati campul necompletat! "));
        sumaEB->setFocus();
    }
}

void TcmSertarIntroducereExtragereFM::golesteOperatia()
{
    // Qt refuses to uncheck the checked button of an exclusive group, so exclusivity is switched
    // off while both are cleared and then restored.
    introducereNumerarCB->setAutoExclusive(false);
    extragereNumerarCB->setAutoExclusive(false);
    introducereNumerarCB->setChecked(false);
    extragereNumerarCB->setChecked(false);
    introducereNumerarCB->setAutoExclusive(true);
    extragereNumerarCB->setAutoExclusive(true);
    sumaEB->clear();
}

void TcmSertarIntroducereExtragereFM::goleste()
{
    // Used after an operation is handled, when the description has to go too.
    golesteOperatia();
    reprezintaEB->clear();
}

void TcmSertarIntroducereExtragereFM::okBBClick()
{
    if (sumaEB->text().trimmed().isEmpty()) {
        platform::ui::DialogRequest r;
        r.caption = QStringLiteral("Atentionare");
        r.text = QStringLiteral("Completati suma! ");
        r.icon = platform::ui::Icon::Warning;
        platform::ui::ask(r);
        sumaEB->setFocus();
        return;
    }
    // Neither direction is preselected, so the user must choose one before money is recorded.
    if (!introducereNumerarCB->isChecked() && !extragereNumerarCB->isChecked()) {
        platform::ui::warning(QStringLiteral("Selectati operatiunea dorita "));
        introducereNumerarCB->setFocus();
        return;
    }
    // Checked again here because sumaEBExit only warns and returns the focus; it does not stop a
    // later click.
    if (valoare(sumaEB->text()) <= 0) {
        platform::ui::warning(
            QStringLiteral("Suma trebuie sa fie mai mare decat zero!\r\ncompletati o valoare corecta! "));
        sumaEB->setFocus();
        return;
    }
    const bool intra = introducereNumerarCB->isChecked();
    const int model = casaMarcat.idModel;
    const QString descriere = reprezintaEB->text();
    // The fields start at their defaults, and an empty cod after the switch means there is nothing
    // to send.
    ComandaUnicaCasaMarcat c;
    int latime = 0;
    switch (model) {
    case 1:
    case 11:
    case 10:
        c.cod = QStringLiteral("I");
        c.text = intra ? QStringLiteral("0") : QStringLiteral("1");
        // Model 1 takes hundredths unless its command path contains FPRINT in any letter case; the
        // others in this group take a dot. For "12,50" that is "1250" against "12.50".
        c.pret = model == 1 && !casaMarcat.caleFisierComanda.toUpper().contains(QLatin1String("FPRINT"))
                     ? formaSutimi(sumaEB->text())
                     : formaPunct(sumaEB->text());
        c.codText = QStringLiteral("P");
        latime = model == 10 ? 30 : 17;
        break;
    case 12:
        // Here the direction is in the command letter itself, while models 1, 10 and 11 keep one
        // letter and put it in the text field.
        c.cod = intra ? QStringLiteral("I") : QStringLiteral("O");
        c.pret = formaPunct(sumaEB->text());
        c.codText = QStringLiteral("TL");
        latime = 17;
        break;
    case 2:
    case 21: {
        // The amount box itself is padded with zeros to six characters.
        while (sumaEB->text().trimmed().size() < 6)
            sumaEB->setText(QStringLiteral("0") + sumaEB->text());
        // The separator counts towards the six characters: "5,00" is padded to "005,00" and yields
        // 00500, so an intake starts with RI+00500. The sign and amount are built into cod,
        // leaving pret unset for these models.
        c.cod = QStringLiteral("RI") + (intra ? QStringLiteral("+") : QStringLiteral("-"))
                + formaSutimi(sumaEB->text().trimmed()) + QStringLiteral("2  Cash0\r\n");
        c.codText = QStringLiteral("P");
        latime = model == 2 ? 17 : 22;
        // Models 2 and 21 need this closing line after the description pieces; only they set it.
        c.codInchidere = QStringLiteral("T0000010000   lei");
        break;
    }
    case 5:
        c.cod = QStringLiteral("I");
        c.text = QStringLiteral("1");
        // The direction is the sign of the amount: taking out "12,50" gives "-12.50".
        c.pret = (intra ? QStringLiteral("+") : QStringLiteral("-")) + formaPunct(sumaEB->text());
        c.codText = QStringLiteral("C");
        latime = 30;
        break;
    case 7:
        c.cod = QStringLiteral("R");
        c.text = intra ? QStringLiteral("+") : QStringLiteral("-");
        c.pret = formaPunct(sumaEB->text());
        c.codText = QStringLiteral("C");
        latime = 30;
        break;
    default:
        // Models without a drawer command here (and the register driven
        // through its own component) get nothing.
        break;
    }
    if (!c.cod.isEmpty()) {
        // The description is divided using the width set for the model, so latime must be set in
        // the same case as cod.
        c.bucati = bucatiText(descriere, latime);
        if (model == 2 && c.bucati.isEmpty()) {
            // Without a description the cash line and the closing line are one write.
            c.cod.append(c.codInchidere);
            // Cleared after being appended to cod, otherwise the closing line would be sent twice.
            c.codInchidere.clear();
        }
        trimiteComandaUnica(casaMarcat, c);
    }
    // Empties the form, so a second click stops at the missing amount instead of repeating the
    // operation.
    goleste();
}

TcmSertarIntroducereExtragereFM *cmSertarIntroducereExtragereFM()
{
    return platform::ui::instance<TcmSertarIntroducereExtragereFM>();
}
