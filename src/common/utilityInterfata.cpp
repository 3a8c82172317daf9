// Small helpers of the windows: key filters and input checks, pop-up menus,
// colours, menu visibility, list views, grid ordering and search, files and
// the computer's address.
#include "common/utility.h"

#include "app/principal.h"
#include "app/webBrowser.h"
#include "platform/db/query.h"
#include "platform/db/datasetmodel.h"
#include "platform/formatsettings.h"
#include "platform/sys/host.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>

#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace {

// Backspace and Enter arrive as characters too. The key filters must let them through, or the user
// could neither correct the text nor confirm it.
const QChar tastaBackspace(0x08);
const QChar tastaEnter(0x0D);

// Accepts ASCII digits alone, unlike QChar::isDigit, which takes digits of other scripts as well.
// verificaIban relies on this when it subtracts '0' to get the value.
bool esteCifra(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A null character is what the filters leave behind for a refused key. Letting it pass means that
// a second filter on the same key shows no second message.
bool esteTastaDeControlPermisa(QChar c)
{
    return c.isNull() || c == tastaBackspace || c == tastaEnter;
}

// Captions are compared without the mnemonic mark: "&Sterge Factura" becomes "Sterge Factura". The
// copy is needed because remove() changes the string in place.
QString faraAccelerator(const QString &text)
{
    QString t = text;
    return t.remove(QLatin1Char('&')).trimmed();
}

// True when the action sits, directly or through sub-menus, in a window's menu bar.
bool esteInBaraMeniu(QAction *actiune, int adancime = 0)
{
    // Bounds the climb, so that menus nested in a circle cannot recurse without end. Calls at
    // depth 0 to 10 are examined.
    if (adancime > 10)
        return false;
    for (QObject *o : actiune->associatedObjects()) {
        if (qobject_cast<QMenuBar *>(o))
            return true;
        // A sub-menu is represented in its parent by its own menuAction(), so asking the same
        // question about that action climbs one level towards the menu bar.
        if (auto *meniu = qobject_cast<QMenu *>(o))
            if (esteInBaraMeniu(meniu->menuAction(), adancime + 1))
                return true;
    }
    return false;
}

// Shows or hides an action and the separator right before it in each of its menus.
void arataCuSeparator(QAction *actiune, bool vizibil)
{
    actiune->setVisible(vizibil);
    for (QObject *o : actiune->associatedObjects()) {
        // An action may also be associated with objects that are not widgets, and those have no
        // list of actions to search.
        auto *meniu = qobject_cast<QWidget *>(o);
        if (!meniu)
            continue;
        const QList<QAction *> actiuni = meniu->actions();
        const int i = actiuni.indexOf(actiune);
        // With i at 0 the action comes first and nothing stands before it; -1 would mean it is not
        // in this widget. Both are kept away from at(i - 1).
        if (i > 0 && actiuni.at(i - 1)->isSeparator())
            actiuni.at(i - 1)->setVisible(vizibil);
    }
}

// Text as single-byte Windows text (Central European code page), as the
// files read by cash-register and accounting programs expect.
QByteArray textOctetiSimpli(const QString &text)
{
    QByteArray octeti;
    octeti.reserve(text.size());
    for (const QChar c : text) {
        const ushort u = c.unicode();
        char b = '?';
        // The code page has one form of these letters while Unicode has two, comma and cedilla, so
        // both go to the same byte: U+0219 and U+015F each give 0xBA. Codes below 0x100 are
        // copied, as with î, 0xEE in both sets. Anything else becomes '?', for example the euro
        // sign.
        switch (u) {
        case 0x0102: b = char(0xC3); break; // Ă
        case 0x0103: b = char(0xE3); break; // ă
        case 0x0218:
        case 0x015E: b = char(0xAA); break; // Ș
        case 0x0219:
        case 0x015F: b = char(0xBA); break; // ș
        case 0x021A:
        case 0x0162: b = char(0xDE); break; // Ț
        case 0x021B:
        case 0x0163: b = char(0xFE); break; // ț
        default:
            if (u < 0x100)
                b = char(u);
        }
        octeti.append(b);
    }
    return octeti;
}

// One write() may take fewer bytes than asked, so the rest is offered again. With 10 bytes of
// which 4 are taken, the next call starts at offset 4 with 6 left. On false, the part already
// written stays in the file; an empty array gives true without a write.
bool scrieTot(int fisier, const QByteArray &octeti)
{
    qsizetype scris = 0;
    while (scris < octeti.size()) {
        const ssize_t n = ::write(fisier, octeti.constData() + scris, static_cast<size_t>(octeti.size() - scris));
        if (n <= 0)
            return false;
        scris += n;
    }
    return true;
}

// Does nothing for a null control, so coloreazaPerecheCampuri can be called when there is no
// previous field. Base is the palette role that text fields use behind their text.
void coloreazaFundal(QWidget *control, const QColor &culoare)
{
    if (!control)
        return;
    QPalette paleta = control->palette();
    paleta.setColor(QPalette::Base, culoare);
    control->setPalette(paleta);
}

} // namespace

// --- Key filters and input checks ---

void TutilityFM::filtreazaTastaNumarZecimal(QChar &tasta)
{
    // A reference to the shared settings, not a copy: each key press, a refused one included, sets
    // the user's separators for whoever reads these settings afterwards.
    platform::FormatSettings &format = platform::formatSettings();
    format.thousandSeparator = principalFM()->separatorMii;
    format.decimalSeparator = principalFM()->separatorZecimal;
    // Done before the check, so the point of the numeric keypad is accepted and enters the field
    // as a comma: typing 12.5 gives 12,5.
    if (tasta == QLatin1Char('.'))
        tasta = QLatin1Char(',');
    if (esteCifra(tasta) || tasta == QLatin1Char(',') || tasta == QLatin1Char('-') || esteTastaDeControlPermisa(tasta))
        return;
    platform::ui::message(QStringLiteral("Accepta numai CIFRE !"), QStringLiteral("Mesaj"));
    // tasta is the caller's own variable. A null character in it tells the caller that the key was
    // refused and nothing should be typed.
    tasta = QChar();
}

// Judges one key without seeing the text around it, so a minus passes at any position. The result
// says whether the key was kept, and a refused one is also replaced by a null character.
bool TutilityFM::filtreazaTastaNumarIntreg(QChar &tasta)
{
    if (esteCifra(tasta) || tasta == QLatin1Char('-') || esteTastaDeControlPermisa(tasta))
        return true;
    platform::ui::message(QStringLiteral("Accepta numai CIFRE, numere intregi !"), QStringLiteral("Mesaj"));
    tasta = QChar();
    return false;
}

// Letters are the unaccented A to Z in both cases; ă or ș is refused like punctuation, and so is a
// space.
void TutilityFM::filtreazaTastaCifreLitere(QChar &tasta)
{
    const bool litera = (tasta >= QLatin1Char('A') && tasta <= QLatin1Char('Z'))
        || (tasta >= QLatin1Char('a') && tasta <= QLatin1Char('z'));
    if (esteCifra(tasta) || litera || esteTastaDeControlPermisa(tasta))
        return;
    platform::ui::message(QStringLiteral("Accepta numai CIFRE sau LITERE !"), QStringLiteral("Mesaj"));
    tasta = QChar();
}

// Empties a field whose text has the value zero, so the user can type without deleting it first.
// Any other number stays untouched.
void TutilityFM::golesteCampCuZero(QLineEdit *camp)
{
    // A blank field is left before the conversion, as there is nothing to clear in it.
    const QString text = camp->text().trimmed();
    if (text.isEmpty())
        return;
    try {
        if (textInNumar(text) == 0)
            camp->clear();
    } catch (const std::invalid_argument &) {
        // Not a number: left as typed.
    }
}

// Counts a memo as filled in when at least one line holds something other than white space. Blank
// lines alone give false.
bool TutilityFM::verificaMemoCompletat(QPlainTextEdit *memo)
{
    const QStringList linii = memo->toPlainText().split(QLatin1Char('\n'));
    for (const QString &linie : linii)
        if (!linie.trimmed().isEmpty())
            return true;
    return false;
}

// Checks the control digits after removing spaces and raising letters to upper case, so a code
// typed in groups of four is accepted. True means that the remainder is right, not that the
// account exists.
bool TutilityFM::verificaIban(const QString &iban)
{
    const QString cod = eliminaSpatii(iban).toUpper();
    // A Romanian code has 24 characters. A wrong length brings a warning but does not decide the
    // result, which still comes from the remainder below.
    if (cod.startsWith(QLatin1String("RO")) && cod.size() != 24)
        platform::ui::message(QStringLiteral("Codul IBAN are ") + QString::number(cod.size())
                                  + QStringLiteral(" caractere.\r\nVerificati daca ati scris codul corect."),
                              QStringLiteral("Atentie"), platform::ui::Icon::Warning);
    // The rearrangement moves four characters to the end and needs at least one more to stand in
    // front of them.
    if (cod.size() < 5)
        return false;
    // ISO 13616: the first four characters moved to the end, letters as 10..35, remainder modulo 97 is 1.
    const QString rearanjat = cod.mid(4) + cod.left(4);
    int rest = 0;
    for (const QChar c : rearanjat) {
        int valoare = 0;
        if (esteCifra(c))
            valoare = c.unicode() - '0';
        else if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            valoare = c.unicode() - 'A' + 10;
        else
            return false;
        // The full number would not fit an int, so the remainder is carried along. A letter counts
        // as two digits and shifts by 100: with rest 5 and 'B' as 11, 511 leaves 26. The largest
        // value before the division is 96 * 100 + 35.
        rest = (valoare >= 10 ? rest * 100 : rest * 10) + valoare;
        rest %= 97;
    }
    return rest == 1;
}

// --- Menus and colours ---

void TutilityFM::afiseazaMeniuContextual(QMenu *meniu, QWidget *control)
{
    // Setting 15 turns these menus on; while it is off the call does nothing and shows no message.
    if (!meniu || !control || !citesteSetare(15))
        return;
    // popup() returns at once, unlike exec(), so the caller goes on while the menu is still open.
    meniu->popup(QPoint(calculeazaMargineDreaptaEcran(control), calculeazaMargineSusEcran(control)));
}

// The result is in screen coordinates, which QMenu::popup expects. A control 80 wide that starts
// at 100 on the screen gives 180.
int TutilityFM::calculeazaMargineDreaptaEcran(QWidget *control)
{
    return control->mapToGlobal(QPoint(control->width(), 0)).x();
}

// Stays 20 pixels below the top edge of the control: with the top at 300 on the screen the menu
// opens at 320.
int TutilityFM::calculeazaMargineSusEcran(QWidget *control)
{
    return control->mapToGlobal(QPoint(0, 0)).y() + 20;
}

QColor TutilityFM::alegeCuloareFundal(bool areFocus)
{
    if (areFocus)
        return QColor(255, 251, 240); // cream
    // Taken from the application's palette, so a field without focus follows the current theme.
    return QApplication::palette().color(QPalette::Base);
}

// The order matters when both arguments are the same control: the focus colour is set last and
// remains.
void TutilityFM::coloreazaPerecheCampuri(QWidget *anterior, QWidget *curent)
{
    coloreazaFundal(anterior, alegeCuloareFundal(false));
    coloreazaFundal(curent, alegeCuloareFundal(true));
}

// Works on check boxes and radio buttons at any depth in the window. Bold is set in both
// directions, so calling it again after a change also takes the bold off options no longer ticked.
void TutilityFM::evidentiazaOptiuniBifate(QWidget *fereastra)
{
    for (QAbstractButton *b : fereastra->findChildren<QAbstractButton *>()) {
        // Push buttons and tool buttons are QAbstractButton too, and their fonts must stay as they
        // are.
        if (!qobject_cast<QCheckBox *>(b) && !qobject_cast<QRadioButton *>(b))
            continue;
        QFont font = b->font();
        font.setBold(b->isChecked());
        b->setFont(font);
    }
}

// Applies the setting to the windows that exist now, hidden ones included. A window created later
// keeps the state it was built with until this is called again. Just the value 1 shows the
// commands; any other value hides them.
void TutilityFM::afiseazaMeniuriStergereDocumente(int idSetare, int valoare)
{
    Q_UNUSED(idSetare);
    const bool vizibil = valoare == 1;
    static const QStringList comenzi{QStringLiteral("Sterge Factura Selectata"),
                                     QStringLiteral("STERGE AVIZUL selectat"),
                                     QStringLiteral("Sterge Chitanta selectata")};
    const QWidgetList ferestre = QApplication::topLevelWidgets();
    for (QWidget *fereastra : ferestre) {
        // The class name may come with its namespaces, so the part after the last "::" is kept for
        // the comparisons below.
        const QString clasa
            = QString::fromLatin1(fereastra->metaObject()->className()).section(QStringLiteral("::"), -1);
        for (QAction *actiune : fereastra->findChildren<QAction *>()) {
            const QString text = faraAccelerator(actiune->text());
            // An action is recognised by its stergereDocument property or, without it, by its
            // caption, ignoring case and the mnemonic mark. Changing one of these captions
            // therefore also means changing the list here.
            if (actiune->property("stergereDocument").toBool() || comenzi.contains(text, Qt::CaseInsensitive)
                || text.compare(QLatin1String("Corectii la Factura Selectata"), Qt::CaseInsensitive) == 0) {
                arataCuSeparator(actiune, vizibil);
            } else if (clasa == QLatin1String("TnirVechiFM")
                       && text.compare(QLatin1String("Alte operatiuni NIR"), Qt::CaseInsensitive) == 0) {
                // The context group is shown or hidden, its main-menu twin enabled or disabled.
                if (esteInBaraMeniu(actiune))
                    actiune->setEnabled(vizibil);
                else
                    arataCuSeparator(actiune, vizibil);
            } else if (clasa == QLatin1String("TbonConsumVechiFM")
                       && (actiune->objectName() == QLatin1String("Stergebonuldeconsumselectat1")
                           || actiune->objectName() == QLatin1String("N1"))) {
                actiune->setVisible(vizibil);
            }
        }
    }
}

// Looks through the main window's actions alone, marked by the documenteTeren property or known by
// caption. Setting 7 is read on each call, so a change shows after calling this again.
void TutilityFM::afiseazaMeniuriDocumenteTeren()
{
    const bool vizibil = citesteSetare(7);
    for (QAction *actiune : principalFM()->findChildren<QAction *>())
        if (actiune->property("documenteTeren").toBool()
            || faraAccelerator(actiune->text())
                    .compare(QLatin1String("Preluare documente emise pe teren"), Qt::CaseInsensitive)
                == 0)
            actiune->setVisible(vizibil);
}

// --- List views ---

void TutilityFM::adaugaRandGol(platform::ui::ListView *lista)
{
    // The caption is the first column and the sub-items fill the rest: four columns give an empty
    // caption and three empty texts. qMax keeps the count from being -1 when the list has no
    // columns.
    lista->addItem(QString(), QStringList(qMax(0, lista->columnCount() - 1), QString()));
}

// Looks at the check box of the first column. An item without one reads as unchecked and is not
// counted.
int TutilityFM::numaraElementeBifate(platform::ui::ListView *lista)
{
    int bifate = 0;
    for (int r = 0; r < lista->itemCount(); ++r)
        if (lista->item(r)->checkState(0) == Qt::Checked)
            ++bifate;
    return bifate;
}

// Rows are counted from 0 but shown from 1: row 2 of 10 appears as " 3/10 ". Without a selection,
// or with an empty list, the label gives just the number of items.
void TutilityFM::afiseazaPozitieInDocument(platform::ui::ListView *lista, QLabel *eticheta)
{
    const int numar = lista->itemCount();
    const int selectat = lista->selectedRow();
    if (numar == 0 || selectat < 0)
        eticheta->setText(QStringLiteral("Pozitii in document ") + QString::number(numar) + QLatin1Char(' '));
    else
        eticheta->setText(QLatin1Char(' ') + QString::number(selectat + 1) + QLatin1Char('/') + QString::number(numar)
                          + QLatin1Char(' '));
}

// Returns the number of items left, also when nothing was selected and nothing removed.
int TutilityFM::stergeElementSelectat(platform::ui::ListView *lista)
{
    const int selectat = lista->selectedRow();
    if (lista->itemCount() == 0 || selectat < 0)
        return lista->itemCount();
    lista->removeRow(selectat);
    const int ramase = lista->itemCount();
    // The item that moved up into the freed place is selected, so repeated deletes go down the
    // list. After removing the last of five, index 4, the selection goes to index 3.
    if (ramase > 0)
        lista->selectRow(qMin(selectat, ramase - 1));
    return ramase;
}

// Copies the caption of the selected column and leaves the source list unchanged. Without a
// selection it returns silently; a column already present brings a warning and is not added.
void TutilityFM::adaugaColoanaImport(platform::ui::ListView *sursa, platform::ui::ListView *destinatie)
{
    const int selectat = sursa->selectedRow();
    if (selectat < 0)
        return;
    const QString coloana = sursa->text(selectat, 0);
    // The discount columns may be added as often as asked.
    const bool repetabila
        = coloana == coloaneImportNomenclator.value(5) || coloana == coloaneImportNomenclator.value(6);
    if (!repetabila) {
        for (int r = 0; r < destinatie->itemCount(); ++r) {
            if (destinatie->text(r, 0).startsWith(coloana, Qt::CaseInsensitive)) {
                platform::ui::message(
                    QStringLiteral("Coloana selectata este deja in lista.\r\n Nu o puteti adauga de mai multe ori."),
                    QStringLiteral("Atentie"), platform::ui::Icon::Warning);
                return;
            }
        }
    }
    destinatie->addItem(coloana);
}

// --- Grids and datasets ---

void TutilityFM::ordoneazaDupaColoana(platform::Query *setDate, const QString &textSql, const QString &camp)
{
    if (!setDate || camp.trimmed().isEmpty())
        return;
    QString text = textSql;
    const int ordonare = text.indexOf(QLatin1String("ORDER BY"), 0, Qt::CaseInsensitive);
    if (ordonare < 0) {
        // The blanks around ASC are needed: the next call searches for " ASC " with both of them
        // in order to turn it into " DESC ".
        text += QStringLiteral(" ORDER BY ") + camp + QStringLiteral(" ASC ");
    } else if (text.contains(QStringLiteral("ORDER BY ") + camp, Qt::CaseInsensitive)) {
        // "... ORDER BY den ASC " becomes "... ORDER BY den DESC " and back again. The reversal
        // works when the caller passes in the statement that resulted from the previous call.
        if (text.contains(QLatin1String(" DESC "), Qt::CaseInsensitive))
            text.replace(QLatin1String(" DESC "), QLatin1String(" ASC "), Qt::CaseInsensitive);
        else
            text.replace(QLatin1String(" ASC "), QLatin1String(" DESC "), Qt::CaseInsensitive);
    } else {
        // Ordered by another field: the old ordering goes, the new one is appended.
        text = text.left(ordonare) + QStringLiteral(" ORDER BY ") + camp + QStringLiteral(" ASC ");
    }

    // The record the dataset stands on, found again by all its values after reopening.
    QVector<QVariant> inregistrare;
    // The values have to be copied before close(), because afterwards there is no record to read.
    // A closed dataset, or one without a current record, leaves the vector empty and the search is
    // skipped.
    if (setDate->isActive() && setDate->recNo() >= 0)
        for (int c = 0; c < setDate->fieldCount(); ++c)
            inregistrare.append(setDate->valueAt(setDate->recNo(), c));
    setDate->close();
    setDate->setSql(text);
    setDate->open();
    // With another number of fields the saved values no longer line up with the columns, so no
    // comparison is tried.
    if (inregistrare.isEmpty() || setDate->fieldCount() != inregistrare.size())
        return;
    for (int r = 0; r < setDate->recordCount(); ++r) {
        // The inner loop stops at the first value that differs. Of several identical records the
        // first is chosen, and when none matches the dataset stays where open() left it.
        bool aceeasi = true;
        for (int c = 0; c < inregistrare.size() && aceeasi; ++c)
            aceeasi = setDate->valueAt(r, c) == inregistrare.at(c);
        if (aceeasi) {
            setDate->setRecNo(r);
            return;
        }
    }
}

void TutilityFM::ordoneazaGridDupaColoana(platform::Query *setDate, const QString &textSql, platform::ui::DbGrid *grid,
                                          int coloana)
{
    if (!grid || !grid->datasetModel())
        return;
    // A column number outside the visible fields gives an empty name, on which
    // ordoneazaDupaColoana returns without reopening anything.
    QString camp = grid->datasetModel()->visibleFields().value(coloana);
    // A name with a space is not a plain SQL identifier: Pret vanzare has to appear as "Pret
    // vanzare", with any quote inside it doubled. Other names remain unquoted.
    if (camp.contains(QLatin1Char(' ')))
        camp = QLatin1Char('"') + QString(camp).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
    ordoneazaDupaColoana(setDate, textSql, camp);
}

// The case of one field and one value. The count of 1 makes the search use a single name even if
// camp contains a semicolon.
void TutilityFM::cautaInSetDate(platform::Query *setDate, const QString &camp, const QString &valoare, bool exact)
{
    cautaInSetDateDupaCampuri(setDate, camp, {valoare}, 1, exact);
}

// Moves the dataset to the first record on which all the given fields match. campuri holds names
// separated by semicolons, paired by position with valori. When nothing matches, the current
// record does not change.
void TutilityFM::cautaInSetDateDupaCampuri(platform::Query *setDate, const QString &campuri, const QStringList &valori,
                                           int numarCampuri, bool exact)
{
    if (!setDate || !setDate->isActive())
        return;
    const QStringList nume = campuri.split(QLatin1Char(';'));
    QList<int> coloane;
    // The shortest of the three counts limits the search, so a name without a value, or a value
    // without a name, is ignored.
    for (int i = 0; i < numarCampuri && i < nume.size() && i < valori.size(); ++i) {
        const int c = setDate->fieldIndex(nume.at(i).trimmed());
        // One unknown field stops the whole search: going on with the remaining ones would match
        // records on fewer conditions than were asked for.
        if (c < 0)
            return;
        coloane.append(c);
    }
    if (coloane.isEmpty())
        return;
    for (int r = 0; r < setDate->recordCount(); ++r) {
        bool potrivit = true;
        for (int i = 0; i < coloane.size() && potrivit; ++i) {
            const QString text = setDate->fieldAt(r, coloane.at(i)).asString();
            // Both ways ignore case. Without exact the value needs to be just the beginning of the
            // field, so an empty value matches every record and leads to the first one.
            potrivit = exact ? text.compare(valori.at(i), Qt::CaseInsensitive) == 0
                             : text.startsWith(valori.at(i), Qt::CaseInsensitive);
        }
        if (potrivit) {
            setDate->setRecNo(r);
            return;
        }
    }
}

// --- Files, web pages and network ---

int TutilityFM::creeazaFisier(const QString &cale)
{
    // The old file is removed and not merely emptied, so the new one starts with fresh
    // permissions. A path that exists but cannot be removed ends here with its own message.
    if (QFileInfo::exists(cale) && !QFile::remove(cale)) {
        platform::ui::message(
            QStringLiteral("Eroare creare fisier!\r\n") + cale
                + QStringLiteral(" exista dar nu a putut fi sters.\r\nVerificati daca aveti drepturile "
                                 "corespunzatoare asupra fisierului sau daca nu este deschis/utilizat "
                                 "de alta aplicatie."),
            QStringLiteral("eroare"), platform::ui::Icon::Warning);
        return -1;
    }
    // O_CLOEXEC keeps the descriptor from passing to programs started by this one. The mode 0644
    // is further reduced by the process's umask.
    const int fisier = ::open(QFile::encodeName(cale).constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fisier < 0) {
        platform::ui::message(
            QStringLiteral("Eroare generare fisier!\r\nFisierul nu a putut fi creat!\r\nVerificati daca "
                           "aveti drepturi de creare fisiere in ")
                + cale,
            QStringLiteral("eroare"));
        return -1;
    }
    return fisier;
}

// Unlike creeazaFisier it keeps what the file contains. The position after opening is the start of
// the file, so text to be added goes through scrieLaSfarsitFisier. The caller closes the
// descriptor; -1 comes after a message.
int TutilityFM::deschideSauCreeazaFisier(const QString &cale)
{
    const QByteArray nume = QFile::encodeName(cale);
    const int fisier = QFileInfo::exists(cale) ? ::open(nume.constData(), O_RDWR | O_CLOEXEC)
                                               : ::open(nume.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fisier < 0)
        platform::ui::message(
            QStringLiteral("Eroare generare fisier!\r\nFisierul nu a putut fi creat!\r\nVerificati daca "
                           "aveti drepturi de creare fisiere in ")
                + cale,
            QStringLiteral("eroare"));
    return fisier;
}

int TutilityFM::scrieLaSfarsitFisier(int fisier, const QString &text)
{
    // Moves to the end before each write, wherever the caller left the position. A negative
    // descriptor, as returned after a failed open, is skipped, so the callers need not test for
    // it.
    if (fisier >= 0 && ::lseek(fisier, 0, SEEK_END) >= 0)
        scrieTot(fisier, textOctetiSimpli(text));
    return 0;
}

// The same write with the arguments in the other order; the conversion to single bytes applies
// here too.
void TutilityFM::adaugaTextInFisier(const QString &text, int fisier)
{
    scrieLaSfarsitFisier(fisier, text);
}

bool TutilityFM::verificaExistentaFisier(const QString &cale)
{
    // isFile() is false for a folder as well, so the path of an existing directory also brings the
    // warning.
    if (QFileInfo(cale).isFile())
        return true;
    platform::ui::message(cale + QStringLiteral(" nu exista.\r\nCompletati corect calea spre fisierul dorit."),
                          QStringLiteral("Atentionare"), platform::ui::Icon::Warning);
    return false;
}

// Keeps the address in adresaIpLocala after the first successful read. An empty answer is not kept
// in effect: the next call asks again.
QString TutilityFM::citesteAdresaIpLocala()
{
    // Read once: per-computer rows are keyed by it, so it must not change during a run.
    if (adresaIpLocala.isEmpty())
        adresaIpLocala = platform::host::localIpAddress();
    return adresaIpLocala;
}

void TutilityFM::deschidePaginaWeb(const QString &adresa)
{
    incarcaPaginaWeb(adresa, true);
}

// Leaves the request to the browser window's method of the same name; incarcaPaginaWeb takes no
// part in it.
void TutilityFM::deschideAdresaWeb(const QString &adresa)
{
    webBrowserFM()->deschideAdresaWeb(adresa);
}

void TutilityFM::incarcaPaginaWeb(const QString &adresa, bool vizibil)
{
    if (citesteSetare(65)) {
        platform::ui::message(QStringLiteral("Optiunea de acces la internet este dezactivata.\r\nPentru a accesa "
                                             "internetul prin din aplicatie activati optiunea 65 "
                                             "(Administrare->configurare APLICATIE) sau solicitati aceasta "
                                             "administratorului aplicatiei!"),
                              QStringLiteral("Atentie"), platform::ui::Icon::Warning);
        return;
    }
    // The same browser window serves each request, so a new address replaces the one shown before,
    // and its title is emptied until something sets it again.
    TwebBrowserFM *browser = webBrowserFM();
    browser->paginaWebEB->setText(adresa);
    browser->setWindowTitle(QString());
    // A hidden request also hides a browser window left open.
    if (vizibil)
        browser->show();
    else
        browser->hide();
    // Navigation starts from the event loop, after this method has returned and the window could
    // be shown. Giving browser as context drops the call if the window is destroyed first. adresa
    // is captured by value because the caller's string may be gone by then.
    QTimer::singleShot(0, browser, [browser, adresa] { browser->navigheaza(adresa); });
}
