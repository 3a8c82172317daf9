/*
 * Runs the dialog that lists the contact persons of one partner and writes new or corrected rows
 * to firmapersoanecontact. The list query, bound to idFirma, feeds the grid; with modificaCB
 * ticked, each move or reopening of that query also copies the current row into the entry boxes.
 * Saving and excluding go through short-lived queries of their own and then refresh the list. The
 * same modificaCB decides whether saving updates the current row or inserts another. idFirma has
 * to be set before the list is opened or a row is saved, because both take the partner from it.
 */
#include "catalog/adaugaPersoaneContactFirma.h"

#include "admin/ajutorFerestre.h"
#include "app/calendar.h"
#include "app/principal.h"
#include "common/office/officeLookups.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "stock/evidentiereOptiuni.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// Ends in a space so that afiseazaPersoane can append an optional filter and then the ordering.
// The ordering has to stay a separate piece, since a condition added after ORDER BY would not be
// valid SQL.
const QString kSelectPersoane = QStringLiteral("SELECT * FROM firmapersoanecontact WHERE idfirma = :pidfirma ");
const QString kOrdinePersoane = QStringLiteral(" ORDER BY functia, numeprenume ");

// The trimmed text of a box, or a null of string type when nothing is left. "  Ion " is stored as
// "Ion" and "   " as NULL, so blank boxes do not end up in the table as empty strings.
QVariant textSauNul(const QLineEdit *caseta)
{
    const QString text = caseta->text().trimmed();
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

// A date box as a date; the conversion error when it holds no date.
QVariant dataSauNul(const QLineEdit *caseta)
{
    const QString text = caseta->text().trimmed();
    if (text.isEmpty())
        return QVariant(QMetaType(QMetaType::QString));
    // These settings do not influence the parsing below, which names its patterns explicitly.
    platform::formatSettings().dateSeparator = QLatin1Char('.');
    platform::formatSettings().shortDateFormat = QStringLiteral("dd.MM.yyyy");
    QDate data = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
    // "dd.MM.yyyy" wants two digits for day and month, so "5.3.2024" fails the first attempt and
    // is read here. "31.02.2024" fails both, because no such day exists.
    if (!data.isValid())
        data = QDate::fromString(text, QStringLiteral("d.M.yyyy"));
    // Throwing, rather than returning a null, keeps a mistyped date from being saved as if the box
    // had been empty.
    if (!data.isValid())
        throw std::invalid_argument(QString(QStringLiteral("'") + text + QStringLiteral("' is not a valid date")).toStdString());
    return data;
}

} // namespace

// The starting query carries the filter that goes with an unticked nuAfisaCB, so list and check
// box agree from the start. The partner parameter is still unset here and the query stays closed
// until pregatesteFirma or FormShow opens it.
TadaugaPersoaneContactFirmaFM::TadaugaPersoaneContactFirmaFM(QWidget *parent)
    : platform::ui::Form(parent)
    , m_sqlPersoane(QStringLiteral("SELECT * FROM firmapersoanecontact WHERE idfirma = :pidfirma AND nuafisa IS NULL")
                    + kOrdinePersoane)
{
    setObjectName(QStringLiteral("adaugaPersoaneContactFirmaFM"));
    setWindowTitle(QStringLiteral("Adaugare / corectie date persoana contact firma"));
    resize(900, 600);

    persoaneContactQ = new platform::Query(principalFM()->facturareDB, this);
    persoaneContactQ->setSql(m_sqlPersoane);

    auto *panelSus = new QFrame(this);
    firmaLL = new QLabel(panelSus);
    adrFirmaLL = new QLabel(panelSus);
    nrRegComLL = new QLabel(panelSus);
    nuAfisaCB = new QCheckBox(QStringLiteral("Afiseaza si persoanele excluse din lista"), panelSus);
    auto *sus = new QGridLayout(panelSus);
    interfata::adaugaRand(sus, 0, QStringLiteral("Firma :"), firmaLL);
    interfata::adaugaRand(sus, 1, QStringLiteral("Adresa :"), adrFirmaLL);
    interfata::adaugaRand(sus, 2, QStringLiteral("Nr.Reg.Comertului :"), nrRegComLL);
    sus->addWidget(nuAfisaCB, 2, 2);

    persoaneContactDBG = new platform::ui::DbGrid(this);
    persoaneContactDBG->setDataset(persoaneContactQ);
    // The delegate hands over the number of the row being painted, which is usually not the
    // current row of the query. The colouring method must therefore read by that number.
    persoaneContactDBG->setItemDelegate(new interfata::StilRanduri(
        [this](int rand, QFont &font, QColor &culoare) { persoaneContactDBGDrawColumnCell(rand, font, culoare); },
        persoaneContactDBG));
    PopupMenu1 = new QMenu(this);
    excludeMI = PopupMenu1->addAction(QStringLiteral("Exclude persoana din lista"));
    afiseazaMI = PopupMenu1->addAction(QStringLiteral("Afiseaza persoana din lista (nu mai este exclusa)"));
    persoaneContactDBG->setContextMenuPolicy(Qt::CustomContextMenu);
    // The two menu items are switched first and the menu is shown afterwards, so they match the
    // current row. The point arrives in viewport coordinates, hence the mapping through the
    // viewport and not the grid itself.
    connect(persoaneContactDBG, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        PopupMenu1Popup();
        PopupMenu1->popup(persoaneContactDBG->viewport()->mapToGlobal(p));
    });
    modificaCB = new QCheckBox(QStringLiteral("Modifica / corecteaza datele persoanei selectate"), this);

    auto *intrare = new QGroupBox(QStringLiteral("   Persoane contact firma"), this);
    functiaEB = new QLineEdit(intrare);
    numeEB = new QLineEdit(intrare);
    telefonEB = new QLineEdit(intrare);
    emailEB = new QLineEdit(intrare);
    cardFidelitateEB = new QLineEdit(intrare);
    dataEB = new QLineEdit(intrare);
    dataNastereEB = new QLineEdit(intrare);
    notificareSoldCB = new QCheckBox(QStringLiteral("adresa utilizata pentru notificare sold facturi"), intrare);
    Image2 = new QToolButton(intrare);
    Image2->setText(QStringLiteral("?"));
    salveazaBB = new QPushButton(QStringLiteral("S A L V E A Z A"), intrare);
    auto *grila = new QGridLayout(intrare);
    interfata::adaugaRand(grila, 0, QStringLiteral("Functia"), functiaEB);
    interfata::adaugaRand(grila, 1, QStringLiteral("Nume"), numeEB);
    interfata::adaugaRand(grila, 2, QStringLiteral("Telefon"), telefonEB);
    interfata::adaugaRand(grila, 3, QStringLiteral("e-mail"), emailEB);
    interfata::adaugaRand(grila, 0, QStringLiteral("CARD FIDELITATE"), cardFidelitateEB, 2);
    interfata::adaugaRand(grila, 1, QStringLiteral("Data atribuire CARD"), dataEB, 2);
    interfata::adaugaRand(grila, 2, QStringLiteral("Data nastere"), dataNastereEB, 2);
    grila->addWidget(notificareSoldCB, 3, 3);
    grila->addWidget(Image2, 0, 4);
    grila->addWidget(salveazaBB, 4, 3);

    iesireBB = new QPushButton(QStringLiteral("I E S I R E"), this);
    auto *jos = new QHBoxLayout;
    jos->addStretch(1);
    jos->addWidget(iesireBB);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panelSus);
    layout->addWidget(persoaneContactDBG, 1);
    layout->addWidget(modificaCB);
    layout->addWidget(intrare);
    layout->addLayout(jos);

    // The handlers receive the key by reference: they may let it through unchanged or replace it
    // with a null character.
    onKeyPress(functiaEB, [this](QChar &tasta) { functiaEBKeyPress(tasta); });
    onKeyPress(numeEB, [this](QChar &tasta) { numeEBKeyPress(tasta); });
    onKeyPress(telefonEB, [this](QChar &tasta) { telefonEBKeyPress(tasta); });
    onKeyPress(emailEB, [this](QChar &tasta) { emailEBKeyPress(tasta); });
    onKeyPress(cardFidelitateEB, [this](QChar &tasta) { cardFidelitateEBKeyPress(tasta); });
    interfata::laIntrare(functiaEB, [this] { functiaEBEnter(); });
    interfata::laIntrare(numeEB, [this] { numeEBEnter(); });
    interfata::laIntrare(telefonEB, [this] { telefonEBEnter(); });
    interfata::laIntrare(emailEB, [this] { emailEBEnter(); });
    interfata::laIntrare(cardFidelitateEB, [this] { cardFidelitateEBEnter(); });
    interfata::laIntrare(dataEB, [this] { dataEBEnter(); });
    interfata::laIntrare(dataNastereEB, [this] { dataNastereEBEnter(); });
    onExit(dataEB, [this] { dataEBExit(); });
    onExit(dataNastereEB, [this] { dataNastereEBExit(); });
    interfata::laClick(dataEB, [this] { dataEBClick(); });
    interfata::laClick(dataNastereEB, [this] { dataNastereEBClick(); });
    onKeyPress(dataEB, [this](QChar &tasta) { dataEBKeyPress(tasta); });
    onKeyPress(dataNastereEB, [this](QChar &tasta) { dataNastereEBKeyPress(tasta); });

    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });
    connect(salveazaBB, &QPushButton::clicked, this, [this] { salveazaBBClick(); });
    // clicked is sent for the user's own clicks, while a setChecked from code does not send it.
    // Code that ticks modificaCB or nuAfisaCB must call the matching handler itself.
    connect(modificaCB, &QCheckBox::clicked, this, [this] { modificaCBClick(); });
    connect(nuAfisaCB, &QCheckBox::clicked, this, [this] { nuAfisaCBClick(); });
    connect(excludeMI, &QAction::triggered, this, [this] { excludeMIClick(); });
    connect(afiseazaMI, &QAction::triggered, this, [this] { afiseazaMIClick(); });
    connect(Image2, &QToolButton::clicked, this, [this] { Image2Click(); });
    // Both signals are needed: moved follows the user from row to row, and reopened covers the
    // lists loaded again after a filter change or for another partner.
    connect(persoaneContactQ, &platform::Query::moved, this, [this] { persoaneContactDSDataChange(); });
    connect(persoaneContactQ, &platform::Query::reopened, this, [this] { persoaneContactDSDataChange(); });
}

TadaugaPersoaneContactFirmaFM::~TadaugaPersoaneContactFirmaFM() = default;

TadaugaPersoaneContactFirmaFM *adaugaPersoaneContactFirmaFM()
{
    return platform::ui::instance<TadaugaPersoaneContactFirmaFM>();
}

// Points the form at another partner. idFirma is set before the query opens, because saving and
// later reloads use it too. The SQL text is left alone, so a list that was showing excluded
// persons goes on showing them for the next partner.
void TadaugaPersoaneContactFirmaFM::pregatesteFirma(int id, const QString &denumire, const QString &adresa,
                                                    const QString &nrRegCom)
{
    idFirma = id;
    firmaLL->setText(denumire);
    adrFirmaLL->setText(adresa);
    nrRegComLL->setText(nrRegCom);
    persoaneContactQ->close();
    persoaneContactQ->setParam(QStringLiteral("pidfirma"), id);
    persoaneContactQ->open();
}

// A list already opened by pregatesteFirma is not run a second time. A caller that only filled in
// idFirma gets its list opened here.
void TadaugaPersoaneContactFirmaFM::FormShow()
{
    persoaneContactQ->setParam(QStringLiteral("pidfirma"), idFirma);
    if (!persoaneContactQ->isActive())
        persoaneContactQ->open();
    // Field names and captions are paired by position, eight of each; a column added to one list
    // needs its caption at the same place in the other.
    persoaneContactDBG->setColumns(
        {QStringLiteral("functia"), QStringLiteral("numeprenume"), QStringLiteral("telefon"), QStringLiteral("email"),
         QStringLiteral("cardfidelitate"), QStringLiteral("cardfidelitatedataatribuire"), QStringLiteral("datanastere"),
         QStringLiteral("notificaresold")},
        {QStringLiteral("Functia"), QStringLiteral("Nume"), QStringLiteral("Telefon"), QStringLiteral("email"),
         QStringLiteral("CARD"), QStringLiteral("DataAtribuireCARD"), QStringLiteral("DataNastere"),
         QStringLiteral("notificaresold")});
    functiaEB->setFocus();
}

// With the query closed, the next FormShow finds it inactive and opens it again for whatever
// idFirma holds by then. The close action is left as it came.
void TadaugaPersoaneContactFirmaFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    persoaneContactQ->close();
}

void TadaugaPersoaneContactFirmaFM::iesireBBClick()
{
    close();
}

// Rebuilds the query from its pieces. Unticked, the text reads "... WHERE idfirma = :pidfirma AND
// nuafisa IS NULL ORDER BY functia, numeprenume"; ticked, the middle condition is dropped and
// excluded persons appear too. The parameter is given again after the new text, before opening.
void TadaugaPersoaneContactFirmaFM::afiseazaPersoane()
{
    m_sqlPersoane = kSelectPersoane + (nuAfisaCB->isChecked() ? QString() : QStringLiteral(" AND nuafisa IS NULL "))
                    + kOrdinePersoane;
    persoaneContactQ->close();
    persoaneContactQ->setSql(m_sqlPersoane);
    persoaneContactQ->setParam(QStringLiteral("pidfirma"), idFirma);
    persoaneContactQ->open();
}

void TadaugaPersoaneContactFirmaFM::nuAfisaCBClick()
{
    afiseazaPersoane();
}

// Paints the text of excluded persons red. They only reach the grid while nuAfisaCB is ticked,
// since the other form of the query filters them out. A negative index means the column is not in
// the result, and the row then keeps its colour.
void TadaugaPersoaneContactFirmaFM::persoaneContactDBGDrawColumnCell(int rand, QFont &font, QColor &culoareText)
{
    Q_UNUSED(font);
    const int coloana = persoaneContactQ->fieldIndex(QStringLiteral("nuafisa"));
    if (coloana >= 0 && persoaneContactQ->fieldAt(rand, coloana).asInteger() == 1)
        culoareText = Qt::red;
}

// Exactly one of the two items is enabled at a time. On an empty or closed list that is the
// exclude item, which does no harm because seteazaAscundere returns when there is no current row.
void TadaugaPersoaneContactFirmaFM::PopupMenu1Popup()
{
    const bool exclusa = persoaneContactQ->isActive() && !persoaneContactQ->isEmpty()
                         && persoaneContactQ->field(QStringLiteral("nuafisa")).asInteger() == 1;
    afiseazaMI->setEnabled(exclusa);
    excludeMI->setEnabled(!exclusa);
}

// Marks the current person as excluded or lifts the mark. The row itself stays in the table, so it
// can be brought back with nuAfisaCB ticked.
void TadaugaPersoaneContactFirmaFM::seteazaAscundere(bool exclude)
{
    if (!persoaneContactQ->isActive() || persoaneContactQ->isEmpty())
        return;
    platform::Query q(principalFM()->facturareDB);
    // Lifting the mark writes NULL and not 0, because the list filter tests "nuafisa IS NULL". A
    // row holding 0 would stay hidden from the normal list and would not be painted red in the
    // full one either.
    q.setSql(exclude
                 ? QStringLiteral("UPDATE firmapersoanecontact SET nuafisa = 1 WHERE idfirmapersoanecontact = :pidfirmapersoanecontact ")
                 : QStringLiteral("UPDATE firmapersoanecontact SET nuafisa = NULL WHERE idfirmapersoanecontact = :pidfirmapersoanecontact "));
    q.setParam(QStringLiteral("pidfirmapersoanecontact"),
               persoaneContactQ->field(QStringLiteral("idfirmapersoanecontact")).asInteger());
    q.exec();
    // The update went through another query, so the list has to be read again; with nuAfisaCB
    // unticked, a person just excluded drops out of it.
    office::reimprospateazaSetDate(persoaneContactQ);
}

void TadaugaPersoaneContactFirmaFM::excludeMIClick()
{
    seteazaAscundere(true);
}

void TadaugaPersoaneContactFirmaFM::afiseazaMIClick()
{
    seteazaAscundere(false);
}

// Copies the current row into the entry boxes, replacing whatever was typed there. Without a
// current row the boxes keep their contents.
void TadaugaPersoaneContactFirmaFM::completeazaCampuri()
{
    if (!persoaneContactQ->isActive() || persoaneContactQ->isEmpty())
        return;
    const auto camp = [this](const char *nume) { return persoaneContactQ->field(QLatin1String(nume)).asString(); };
    functiaEB->setText(camp("functia"));
    numeEB->setText(camp("numeprenume"));
    telefonEB->setText(camp("telefon"));
    emailEB->setText(camp("email"));
    cardFidelitateEB->setText(camp("cardfidelitate"));
    dataEB->setText(camp("cardfidelitatedataatribuire"));
    dataNastereEB->setText(camp("datanastere"));
    // Only a stored 1 ticks the box, which matches what salveazaBBClick writes: 1 or NULL.
    notificareSoldCB->setChecked(camp("notificaresold") == QLatin1String("1"));
}

// Switches between correcting the selected person and entering a new one. The button caption
// follows the mode, but salveazaBBClick looks at the check box, not at the caption.
void TadaugaPersoaneContactFirmaFM::modificaCBClick()
{
    if (modificaCB->isChecked()) {
        salveazaBB->setText(QStringLiteral("M O D I F I C A"));
        completeazaCampuri();
    } else {
        salveazaBB->setText(QStringLiteral("S A L V E A Z A"));
        for (QLineEdit *caseta : {functiaEB, numeEB, telefonEB, emailEB, cardFidelitateEB})
            caseta->clear();
    }
    evidentiazaOptiuniBifate(this);
}

// The test protects a new person being typed: without it, moving through the list would overwrite
// the boxes.
void TadaugaPersoaneContactFirmaFM::persoaneContactDSDataChange()
{
    if (modificaCB->isChecked())
        completeazaCampuri();
}

// Writes the boxes as a correction of the current row or as a new row. At least a name, a phone or
// an e-mail is required; a box set with only the function "Director" or only a card number is
// passed over without a message.
void TadaugaPersoaneContactFirmaFM::salveazaBBClick()
{
    if (numeEB->text().trimmed().isEmpty() && telefonEB->text().trimmed().isEmpty()
        && emailEB->text().trimmed().isEmpty())
        return;
    // Dates that are no dates stop the save before anything is written.
    const QVariant dataCard = dataSauNul(dataEB);
    const QVariant dataNastere = dataSauNul(dataNastereEB);

    // Zero stands for a new person. It also remains zero when modificaCB is ticked but the list is
    // empty, so the save then inserts instead of updating nothing.
    int idPersoana = 0;
    if (modificaCB->isChecked() && persoaneContactQ->isActive() && !persoaneContactQ->isEmpty())
        idPersoana = persoaneContactQ->field(QStringLiteral("idfirmapersoanecontact")).asInteger();

    platform::Query q(principalFM()->facturareDB);
    if (idPersoana > 0) {
        q.setSql(QStringLiteral(
            "UPDATE firmapersoanecontact SET idfirma = :pidfirma, functia = :pfunctia, numeprenume = :pnumeprenume, "
            "telefon = :ptelefon, email = :pemail, cardfidelitate = :pcardfidelitate, "
            "cardfidelitatedataatribuire = :pcardfidelitatedataatribuire, datanastere = :pdatanastere, "
            "notificaresold = :pnotificaresold WHERE idfirmapersoanecontact = :pidfirmapersoanecontact"));
        // The row key exists only in the UPDATE, so it is set inside this branch.
        q.setParam(QStringLiteral("pidfirmapersoanecontact"), idPersoana);
    } else {
        q.setSql(QStringLiteral(
            "INSERT INTO firmapersoanecontact (idfirma, functia, numeprenume, telefon, email, cardfidelitate, "
            "cardfidelitatedataatribuire, datanastere, notificaresold) VALUES (:pidfirma, :pfunctia, :pnumeprenume, "
            ":ptelefon, :pemail, :pcardfidelitate, :pcardfidelitatedataatribuire, :pdatanastere, :pnotificaresold)"));
    }
    // Both statements use the same parameter names, so one block fills either of them. A new
    // column has to be added to both texts and given its value here.
    q.setParam(QStringLiteral("pidfirma"), idFirma);
    q.setParam(QStringLiteral("pfunctia"), textSauNul(functiaEB));
    q.setParam(QStringLiteral("pnumeprenume"), textSauNul(numeEB));
    q.setParam(QStringLiteral("ptelefon"), textSauNul(telefonEB));
    q.setParam(QStringLiteral("pemail"), textSauNul(emailEB));
    q.setParam(QStringLiteral("pcardfidelitate"), textSauNul(cardFidelitateEB));
    q.setParam(QStringLiteral("pcardfidelitatedataatribuire"), dataCard);
    q.setParam(QStringLiteral("pdatanastere"), dataNastere);
    // Unticked is stored as a null of integer type, not as 0.
    q.setParam(QStringLiteral("pnotificaresold"),
               notificareSoldCB->isChecked() ? QVariant(1) : QVariant(QMetaType(QMetaType::Int)));
    q.exec();
    office::reimprospateazaSetDate(persoaneContactQ);
}

// Lets the calendar fill a date box. The text is written in the first pattern dataSauNul tries, so
// a picked date is read back unchanged on saving. An invalid QDate turns into an empty string,
// which saves as NULL.
void TadaugaPersoaneContactFirmaFM::alegeData(QLineEdit *caseta)
{
    platform::formatSettings().dateSeparator = QLatin1Char('.');
    platform::formatSettings().shortDateFormat = QStringLiteral("dd.MM.yyyy");
    platform::ui::showModal(calendarFM());
    caseta->setText(calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy")));
}

void TadaugaPersoaneContactFirmaFM::tastaData(QLineEdit *caseta, QChar &tasta)
{
    // Backspace and Delete erase; Tab moves on; any other key opens the picker.
    if (tasta.unicode() == 8 || tasta.unicode() == 127 || tasta == QLatin1Char('\t'))
        return;
    // The key is cleared before the calendar opens, so that the character that opened it is not
    // typed into the date as well.
    tasta = QChar();
    alegeData(caseta);
}

void TadaugaPersoaneContactFirmaFM::dataEBClick()
{
    alegeData(dataEB);
}

void TadaugaPersoaneContactFirmaFM::dataNastereEBClick()
{
    alegeData(dataNastereEB);
}

void TadaugaPersoaneContactFirmaFM::dataEBKeyPress(QChar &tasta)
{
    tastaData(dataEB, tasta);
}

void TadaugaPersoaneContactFirmaFM::dataNastereEBKeyPress(QChar &tasta)
{
    tastaData(dataNastereEB, tasta);
}

// Moves the focus on Enter only, and clears the key so the box being left does not handle it too.
// Other characters pass untouched and are typed as usual.
void TadaugaPersoaneContactFirmaFM::treceLa(QWidget *urmator, QChar &tasta)
{
    if (tasta != QLatin1Char('\r'))
        return;
    tasta = QChar();
    urmator->setFocus();
}

void TadaugaPersoaneContactFirmaFM::functiaEBKeyPress(QChar &tasta)
{
    treceLa(numeEB, tasta);
}

void TadaugaPersoaneContactFirmaFM::numeEBKeyPress(QChar &tasta)
{
    treceLa(telefonEB, tasta);
}

void TadaugaPersoaneContactFirmaFM::telefonEBKeyPress(QChar &tasta)
{
    treceLa(emailEB, tasta);
}

void TadaugaPersoaneContactFirmaFM::emailEBKeyPress(QChar &tasta)
{
    treceLa(cardFidelitateEB, tasta);
}

void TadaugaPersoaneContactFirmaFM::cardFidelitateEBKeyPress(QChar &tasta)
{
    // The chain ends with the focus on the button, not with a save: the user still has to press
    // it. The two date boxes are outside the chain, since any Enter in them opens the calendar.
    treceLa(salveazaBB, tasta);
}

// Hands over the box coloured before together with the one just entered, then remembers the new
// one. The order matters, because the old pointer is still needed for the call. On the first entry
// the old one is null.
void TadaugaPersoaneContactFirmaFM::evidentiaza(QWidget *caseta)
{
    utilityFM()->coloreazaPerecheCampuri(m_casetaColorata, caseta);
    m_casetaColorata = caseta;
}

void TadaugaPersoaneContactFirmaFM::functiaEBEnter()
{
    evidentiaza(functiaEB);
}

void TadaugaPersoaneContactFirmaFM::numeEBEnter()
{
    evidentiaza(numeEB);
}

void TadaugaPersoaneContactFirmaFM::telefonEBEnter()
{
    evidentiaza(telefonEB);
}

void TadaugaPersoaneContactFirmaFM::emailEBEnter()
{
    evidentiaza(emailEB);
}

void TadaugaPersoaneContactFirmaFM::cardFidelitateEBEnter()
{
    evidentiaza(cardFidelitateEB);
}

void TadaugaPersoaneContactFirmaFM::dataEBEnter()
{
    evidentiaza(dataEB);
}

void TadaugaPersoaneContactFirmaFM::dataNastereEBEnter()
{
    evidentiaza(dataNastereEB);
}

// A date box goes back to the normal background as soon as it is left.
void TadaugaPersoaneContactFirmaFM::dataEBExit()
{
    utilityFM()->coloreazaPerecheCampuri(dataEB, nullptr);
    // Forgotten only if it is still this box. If another box has already been entered and
    // recorded, its pointer must survive, or it would not be handed over as the old one at the
    // next move.
    if (m_casetaColorata == dataEB)
        m_casetaColorata = nullptr;
}

void TadaugaPersoaneContactFirmaFM::dataNastereEBExit()
{
    // The null second argument means that no other box takes over the highlight.
    utilityFM()->coloreazaPerecheCampuri(dataNastereEB, nullptr);
    if (m_casetaColorata == dataNastereEB)
        m_casetaColorata = nullptr;
}

void TadaugaPersoaneContactFirmaFM::Image2Click()
{
    // The help page is looked up under the current working directory, not beside the program:
    // started in /srv/app, it is /srv/app/help/carduriFidelitate.html.
    utilityFM()->deschideAdresaWeb(QDir::current().filePath(QStringLiteral("help/carduriFidelitate.html")));
}
