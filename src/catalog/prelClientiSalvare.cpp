// The detail panel of the partner window: adding a partner (with a first
// contact person) and completing one whose identity is incomplete; the
// country, county and zone choices; the checks of the save and the listing
// of partners that look like duplicates.
#include "catalog/prelClienti.h"

#include "admin/ajutorFerestre.h"
#include "app/principal.h"
#include "catalog/prelClientiPunctLucru.h"
#include "catalog/prelTara.h"
#include "common/office/officeLookups.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// These two titles and the two button captions below come in pairs, one pair for each mode of the
// panel: pregatesteFirmaNoua sets the first of each, modifBBClick the second.
const QString kTitluAdaugare =
    QStringLiteral("------------------------------ Adaugare Firma -----------------------------");
const QString kTitluModificare =
    QStringLiteral("---------------------------- Modificare Firma -----------------------------");
// This caption is also the mode switch: BitBtn1Click compares the button's text with it to choose
// between INSERT and UPDATE. Setting any other text on the button for a new partner would send the
// save down the UPDATE branch.
const QString kSalvezFirmaNoua = QStringLiteral("Salvez firma noua");
const QString kSalvezModificarile = QStringLiteral("Salvez modificarile");

// A value compared for duplicates: capitals, without blanks, and for the
// fiscal code without the "RO" of a VAT payer, so "ro 123" finds "RO123" and "123".
QString valoareComparata(const QString &coloana, const QString &text)
{
    // Capitals come first because the prefix test below is case-sensitive, and blanks go before it
    // so that " ro 12 3" becomes "RO123" and then "123". conditieComparata must follow the same
    // steps, or equal values stop matching.
    QString v = text.toUpper();
    v.remove(QRegularExpression(QStringLiteral("\\s")));
    if (coloana == QLatin1String("codfiscal") && v.startsWith(QLatin1String("RO")))
        v = v.mid(2);
    return v;
}

// The same normalisation in SQL; only these fixed columns are compared.
QString conditieComparata(const QString &coloana)
{
    // coalesce turns a NULL column into an empty string. The 'g' flag is needed because
    // regexp_replace otherwise removes only the first blank it finds.
    const QString faraBlancuri =
        QStringLiteral("regexp_replace(upper(coalesce(%1, '')), '[[:space:]]', '', 'g')").arg(coloana);
    // No 'g' is needed here: '^RO' can match only once, at the start. The prefix is cut from the
    // text already in capitals and without blanks, as in valoareComparata.
    if (coloana == QLatin1String("codfiscal"))
        return QStringLiteral("regexp_replace(%1, '^RO', '') = :pvaloare").arg(faraBlancuri);
    return faraBlancuri + QStringLiteral(" = :pvaloare");
}

// Makes Enter in one control move the focus to another. The handler keeps a bare pointer to the
// target, so both controls must live as long as the handler does; here they are all children of
// the same form.
void mutaFocusLaEnter(platform::ui::Form *fereastra, QWidget *de, QWidget *la)
{
    // Qt gives the main Enter key and the keypad one different codes, Key_Return and Key_Enter, so
    // both are tested. All other keys return false.
    fereastra->onKeyDown(de, [la](int tasta, Qt::KeyboardModifiers) {
        if (tasta != Qt::Key_Return && tasta != Qt::Key_Enter)
            return false;
        la->setFocus();
        return true;
    });
}

} // namespace

// Builds the panel once, hidden, wires its signals and returns it for the caller to place. Qt's
// parent chain (form, panelJos, GroupBox1) owns the controls, so none is deleted by hand. modifBB
// is not created here and must already exist, since its click is connected at the end.
QWidget *TprelClientiFM::construiestePanouDetalii()
{
    panelJos = new QFrame(this);
    GroupBox1 = new QGroupBox(panelJos);
    codFiscalEB = new QLineEdit(GroupBox1);
    denClientEB = new QLineEdit(GroupBox1);
    denClientEB->setMaxLength(150);
    regComertEB = new QLineEdit(GroupBox1);
    sediuEB = new QLineEdit(GroupBox1);
    localitateaEB = new QLineEdit(GroupBox1);
    taraLCB = new platform::ui::LookupCombo(GroupBox1);
    judetLCB = new platform::ui::LookupCombo(GroupBox1);
    zonaDBLCB = new platform::ui::LookupCombo(GroupBox1);
    contAnaliticEB = new QLineEdit(GroupBox1);
    contAnaliticEB->setMaxLength(50);
    functiaEB = new QLineEdit(GroupBox1);
    numeEB = new QLineEdit(GroupBox1);
    telefonEB = new QLineEdit(GroupBox1);
    emailEB = new QLineEdit(GroupBox1);
    // This caption lasts only until pregatesteFirmaNoua or modifBBClick replaces it with the one
    // for its mode.
    BitBtn1 = new QPushButton(QStringLiteral("Salvez Firma in Lista"), GroupBox1);
    BitBtn4 = new QPushButton(QStringLiteral("ANAF"), GroupBox1);
    BitBtn4->setToolTip(QStringLiteral("Preia datele firmei dupa codul fiscal"));
    BitBtn5 = new QPushButton(QStringLiteral("ANAF"), GroupBox1);
    BitBtn5->setToolTip(QStringLiteral("Preia datele firmei dupa denumire"));
    BitBtn8 = new QPushButton(QStringLiteral("X"), GroupBox1);
    BitBtn8->setToolTip(QStringLiteral("Renunta - Ascunde zona de preluare a unei firme noi"));

    // The grid has seven columns, 0 to 6: the first label and box take 0 and 1, the second pair
    // starts at 3, and the small buttons sit beside the boxes. The spans of the address and
    // contact rows count on this number.
    auto *g = new QGridLayout(GroupBox1);
    g->setVerticalSpacing(3);
    interfata::adaugaRand(g, 0, QStringLiteral("CIF/CNP :"), codFiscalEB);
    g->addWidget(BitBtn4, 0, 2);
    interfata::adaugaRand(g, 0, QStringLiteral("Denumire firma/persoana :"), denClientEB, 3);
    g->addWidget(BitBtn5, 0, 5);
    g->addWidget(BitBtn8, 0, 6);
    interfata::adaugaRand(g, 1, QStringLiteral("Nr.ord. Reg.Comert :"), regComertEB);
    interfata::adaugaRand(g, 1, QStringLiteral("Tara :"), taraLCB, 3);
    interfata::adaugaRand(g, 2, QStringLiteral("Localitate"), localitateaEB);
    Label4 = interfata::adaugaRand(g, 2, QStringLiteral("Judetul :"), judetLCB, 3);
    g->addWidget(new QLabel(QStringLiteral("Adresa sediu :"), GroupBox1), 3, 0);
    g->addWidget(sediuEB, 3, 1, 1, 6);
    zonaLL = interfata::adaugaRand(g, 4, QStringLiteral("Zona :"), zonaDBLCB);
    contAnaliticLL = interfata::adaugaRand(g, 4, QStringLiteral("Extensie Cont Analitic"), contAnaliticEB, 3);
    auto *contact = new QHBoxLayout;
    contact->addWidget(new QLabel(QStringLiteral("Date contact firma (se completeaza optional):"), GroupBox1));
    // Each box gets stretch 1, so the four contact boxes share evenly the width left by their
    // labels.
    for (auto [eticheta, caseta] : {std::pair{"Functia", functiaEB}, std::pair{"Nume", numeEB},
                                    std::pair{"Telefon", telefonEB}, std::pair{"e-mail", emailEB}}) {
        contact->addWidget(new QLabel(QLatin1String(eticheta), GroupBox1));
        contact->addWidget(caseta, 1);
    }
    g->addLayout(contact, 5, 0, 1, 7);
    g->addWidget(BitBtn1, 6, 3, 1, 4);
    // Only the two box columns stretch, the second one twice as much as the first, which gives the
    // name more room than the fiscal code.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(4, 2);
    // Zone and analytic account start hidden. The hidden state is more than looks: BitBtn1Click
    // tests isHidden and does not save a value whose box is hidden. pregatesteZone shows the zone
    // pair when zones are defined.
    zonaLL->setVisible(false);
    zonaDBLCB->setVisible(false);
    contAnaliticLL->setVisible(false);
    contAnaliticEB->setVisible(false);

    auto *jos = new QVBoxLayout(panelJos);
    jos->setContentsMargins(0, 0, 0, 0);
    jos->addWidget(GroupBox1);
    panelJos->setVisible(false);

    AdaugaTara1 = new QAction(QStringLiteral("Adauga Tara"), this);
    // With this policy Qt builds the right-click menu from the actions added to the combo, so no
    // QMenu is needed.
    taraLCB->setContextMenuPolicy(Qt::ActionsContextMenu);
    taraLCB->addAction(AdaugaTara1);
    auto *preluareZona = new QAction(QStringLiteral("Preluare ZONA"), this);
    zonaDBLCB->setContextMenuPolicy(Qt::ActionsContextMenu);
    zonaDBLCB->addAction(preluareZona);

    // Letters typed in these boxes become capitals at once. For the locality this also helps the
    // sector check in BitBtn1Click, which accepts only capitals.
    for (QLineEdit *caseta : {codFiscalEB, denClientEB, regComertEB, localitateaEB})
        onKeyPress(caseta, [](QChar &tasta) { tasta = tasta.toUpper(); });
    // The Enter chain runs fiscal code, name, register number, address, country, county, save
    // button. The locality is not a stop on it but joins it at the address.
    mutaFocusLaEnter(this, codFiscalEB, denClientEB);
    mutaFocusLaEnter(this, denClientEB, regComertEB);
    mutaFocusLaEnter(this, regComertEB, sediuEB);
    mutaFocusLaEnter(this, localitateaEB, sediuEB);
    mutaFocusLaEnter(this, sediuEB, taraLCB);
    mutaFocusLaEnter(this, taraLCB, judetLCB);
    mutaFocusLaEnter(this, judetLCB, BitBtn1);
    for (QLineEdit *caseta : {functiaEB, numeEB, telefonEB, emailEB})
        interfata::laIntrare(caseta, [this, caseta] { coloreazaControlActiv(caseta); });

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    connect(modifBB, &QPushButton::clicked, this, [this] { modifBBClick(); });
    // activated comes only from a choice made by the user. Code that sets the country with
    // setKeyValue must therefore show or hide the county itself, as pregatesteFirmaNoua and
    // AdaugaTara1Click do.
    connect(taraLCB, &QComboBox::activated, this, [this] { taraLCBCloseUp(); });
    connect(AdaugaTara1, &QAction::triggered, this, [this] { AdaugaTara1Click(); });
    // Unlike activated, currentIndexChanged also fires when code changes the index, for instance
    // while the lists are being refilled. This is why judetDSDataChange checks the state of the
    // lists before using them.
    connect(judetLCB, &QComboBox::currentIndexChanged, this, [this] { judetDSDataChange(); });
    return panelJos;
}

// The key is trimmed, so a country code padded with blanks still counts. The county, its label,
// the zone and the sector rule all depend on this answer.
bool TprelClientiFM::esteRomania() const
{
    return taraLCB->keyValue().trimmed() == QLatin1String("RO");
}

bool TprelClientiFM::areFirmaCurenta() const
{
    return listaFirmeQ->isActive() && !listaFirmeQ->isEmpty();
}

// Gives an empty string when the list is closed or has no row, so callers can test the result with
// isEmpty without first checking for a current partner.
QString TprelClientiFM::campCurent(const char *camp) const
{
    return areFirmaCurenta() ? listaFirmeQ->field(QLatin1String(camp)).asString() : QString();
}

// Puts the panel in the mode for a new partner, undoing what modifBBClick left behind. The panel
// should be shown before this call, because the focus and the zones are prepared only when it is
// visible.
void TprelClientiFM::pregatesteFirmaNoua()
{
    GroupBox1->setTitle(kTitluAdaugare);
    // modifBBClick may have made these boxes read-only, coloured the name box and set tooltips
    // that explain the lock. Without this reset a new partner could not be typed in after a
    // modification.
    for (QLineEdit *caseta : {denClientEB, codFiscalEB, regComertEB}) {
        caseta->setReadOnly(false);
        caseta->setStyleSheet(QString());
        caseta->setToolTip(QString());
    }
    denClientEB->clear();
    regComertEB->clear();
    localitateaEB->clear();
    sediuEB->clear();
    // Closing and opening again reads the list afresh, so countries added meanwhile appear. The
    // combo is bound again after that, and only then is the default key set.
    taraQ->close();
    taraQ->open();
    taraLCB->setDataset(taraQ, QStringLiteral("codtara"), QStringLiteral("dentara"));
    taraLCB->setKeyValue(QStringLiteral("RO"));
    judetQ->close();
    judetQ->open();
    judetLCB->setDataset(judetQ, QStringLiteral("codjudet"), QStringLiteral("denjudet"));
    judetLCB->setKeyValue(QStringLiteral("B"));
    // Setting the country by code does not run taraLCBCloseUp, so a county hidden earlier by a
    // foreign country has to be shown again here.
    Label4->setVisible(true);
    judetLCB->setVisible(true);
    BitBtn1->setText(kSalvezFirmaNoua);
    // isVisibleTo tells whether the panel itself is shown within the form, even if the form is not
    // on the screen yet. With the panel hidden, the zone queries are not run.
    if (panelJos->isVisibleTo(this)) {
        codFiscalEB->setFocus();
        pregatesteZone();
    }
}

// Leaves zonaQ open only if the zona table has rows. Other methods read zonaQ->isActive() as the
// sign that zones are in use, so opening it elsewhere would change what they show and save.
void TprelClientiFM::pregatesteZone()
{
    zonaQ->close();
    zonaJudetQ->close();
    const bool cuZone = utilityFM()->numaraRanduriTabela(QStringLiteral("zona")) > 0;
    zonaLL->setVisible(cuZone);
    zonaDBLCB->setVisible(cuZone);
    if (cuZone) {
        zonaQ->open();
        zonaJudetQ->open();
        zonaDBLCB->setDataset(zonaQ, QStringLiteral("idzona"), QStringLiteral("zona"));
        // Preselects the first zone; -1 means no selection and covers an open list without rows.
        zonaDBLCB->setCurrentIndex(zonaDBLCB->count() > 0 ? 0 : -1);
    } else {
        zonaDBLCB->setDataset(zonaQ, QStringLiteral("idzona"), QStringLiteral("zona"));
    }
}

void TprelClientiFM::taraLCBCloseUp()
{
    const bool romania = esteRomania();
    Label4->setVisible(romania);
    judetLCB->setVisible(romania);
    // For a foreign country the zone boxes are hidden but zonaQ stays open, so choosing Romania
    // again brings them back without another query. While hidden, the zone is saved as NULL.
    const bool cuZone = romania && zonaQ->isActive();
    zonaLL->setVisible(cuZone);
    zonaDBLCB->setVisible(cuZone);
}

void TprelClientiFM::AdaugaTara1Click()
{
    TprelTaraFM *tari = prelTaraFM();
    // The call waits until the window is closed, and only then is codTaraAdaugat read. The country
    // list is reopened afterwards so that it holds the new row.
    platform::ui::showModal(tari);
    taraQ->close();
    taraQ->open();
    // The country added last (as a prefix, ignoring case), else the first one.
    const QString cod = tari->codTaraAdaugat.toUpper();
    // The cursor is put on the first row before the search. With no code the loop does not run,
    // and with no match nothing moves the cursor, so the first country is taken in both cases.
    // fieldAt reads a row without being positioned on it.
    taraQ->first();
    for (int r = 0; !cod.isEmpty() && r < taraQ->recordCount(); ++r) {
        if (taraQ->fieldAt(r, taraQ->fieldIndex(QStringLiteral("codtara"))).asString().toUpper().startsWith(cod)) {
            taraQ->setRecNo(r);
            break;
        }
    }
    taraLCB->setDataset(taraQ, QStringLiteral("codtara"), QStringLiteral("dentara"));
    if (!taraQ->isEmpty())
        taraLCB->setKeyValue(taraQ->field(QStringLiteral("codtara")).asExactText());
    const bool romania = esteRomania();
    Label4->setVisible(romania);
    judetLCB->setVisible(romania);
}

// Runs at each change of the county, including changes made by code. A zone is looked for only
// when both boxes are shown and all three queries are open, since alegeZonaDupaJudet reads them
// without checks of its own.
void TprelClientiFM::judetDSDataChange()
{
    if (!judetLCB->isHidden() && !zonaDBLCB->isHidden() && judetQ->isActive() && zonaQ->isActive()
        && zonaJudetQ->isActive())
        alegeZonaDupaJudet();
}

// Goes through the county-zone pairs in the order of the query and takes the first one whose
// county code equals the chosen one; later pairs for the same county are not looked at.
void TprelClientiFM::alegeZonaDupaJudet()
{
    const QString judet = judetLCB->keyValue();
    const int colJudet = zonaJudetQ->fieldIndex(QStringLiteral("codjudet"));
    const int colZona = zonaJudetQ->fieldIndex(QStringLiteral("idzona"));
    for (int r = 0; r < zonaJudetQ->recordCount(); ++r) {
        if (zonaJudetQ->fieldAt(r, colJudet).asString() == judet) {
            zonaDBLCB->setKeyValue(zonaJudetQ->fieldAt(r, colZona).asExactText());
            return;
        }
    }
    // A county of no zone keeps the zone shown.
}

// Works as a toggle: a click with the panel open only closes it and brings back the add button.
// Otherwise it opens the panel for the selected partner, where the fiscal code and register number
// can be filled in if missing but not changed.
void TprelClientiFM::modifBBClick()
{
    if (panelJos->isVisibleTo(this)) {
        panelJos->setVisible(false);
        adaugFirmaBB->setVisible(true);
        return;
    }
    panelJos->setVisible(true);
    adaugFirmaBB->setVisible(false);
    // The name is always locked in this mode, which fits the UPDATE in BitBtn1Click: it does not
    // write denfirma.
    denClientEB->setReadOnly(true);
    denClientEB->setStyleSheet(QStringLiteral("QLineEdit { background-color: #ffffe1; }"));
    GroupBox1->setTitle(kTitluModificare);
    BitBtn1->setText(kSalvezModificarile);
    // This has to come before the locks below, because blocheaza decides by the text found in each
    // box at that moment.
    afiseazaFirmaSelectata();
    const auto blocheaza = [](QLineEdit *caseta, const QString &indiciu) {
        const bool areValoare = !caseta->text().trimmed().isEmpty();
        caseta->setReadOnly(areValoare);
        caseta->setToolTip(areValoare ? indiciu : QString());
    };
    blocheaza(codFiscalEB, QStringLiteral("Codul fiscal existent nu poate fi modificat."));
    blocheaza(regComertEB, QStringLiteral("Nr.Reg.Comertului existent nu poate fi modificat."));
    // A partner without a country or county code leaves the combo as it was, instead of setting an
    // empty key.
    const QString tara = campCurent("codtara").trimmed();
    if (!tara.isEmpty()) {
        taraQ->close();
        taraQ->open();
        taraLCB->setDataset(taraQ, QStringLiteral("codtara"), QStringLiteral("dentara"));
        taraLCB->setKeyValue(tara);
    }
    const QString judet = campCurent("codjudet").trimmed();
    if (!judet.isEmpty())
        judetLCB->setKeyValue(judet);
}

// Checks the boxes one by one, stopping at the first problem with a message and the focus on the
// box concerned, then inserts or updates by the mode of the panel. On a database error or a
// refused duplicate the panel stays open with the typed data.
void TprelClientiFM::BitBtn1Click()
{
    const auto refuza = [](const QString &text, QWidget *focus) {
        platform::ui::message(text, QStringLiteral("Mesaj"), platform::ui::Icon::Warning);
        focus->setFocus();
    };
    const bool contactGol = numeEB->text().trimmed().isEmpty();
    const bool areFunctie = !functiaEB->text().trimmed().isEmpty();
    const bool areTelefon = !telefonEB->text().trimmed().isEmpty();
    if (denClientEB->text().trimmed().isEmpty())
        return refuza(QStringLiteral("Completati Denumirea Firmei!"), denClientEB);
    if (codFiscalEB->text().trimmed().isEmpty())
        return refuza(QStringLiteral("Completati CIF-ul Firmei sau CNP-ul persoanei fizice!"), codFiscalEB);
    if (sediuEB->text().trimmed().isEmpty())
        return refuza(QStringLiteral("Completati adresa Firmei!\r\nDaca nu stiti adresa scrieti Localitatea sau puneti "
                                     "un punct (sau orice alt caracter) in casuta pentru adresa."),
                      sediuEB);
    if (taraLCB->currentText().trimmed().isEmpty())
        return refuza(QStringLiteral("Alegeti tara!"), taraLCB);
    // Function, phone or e-mail without a name is refused. Past this point, any contact data
    // implies a name, so the contact row inserted later always has one.
    if ((areFunctie || areTelefon || !emailEB->text().trimmed().isEmpty()) && contactGol)
        return refuza(QStringLiteral("Completati numele persoanei de contact!"), numeEB);
    if (localitateaEB->text().trimmed().isEmpty())
        return refuza(QStringLiteral("Completati localitatea de unde este firma/clientul!"), localitateaEB);
    // The text must equal one of these exactly: "SECTOR1" passes, while "SECTOR 1" and "sector1"
    // are refused.
    static const QStringList sectoare = {QStringLiteral("SECTOR1"), QStringLiteral("SECTOR2"),
                                         QStringLiteral("SECTOR3"), QStringLiteral("SECTOR4"),
                                         QStringLiteral("SECTOR5"), QStringLiteral("SECTOR6")};
    // The sector rule is for Romanian partners: a foreign one keeps no county.
    if (esteRomania() && judetLCB->currentText().toUpper() == QLatin1String("BUCURESTI")
        && !sectoare.contains(localitateaEB->text()))
        return refuza(QStringLiteral("Pentru BUCURESTI se trece unul dintre sectoarele\r\nSECTOR1, SECTOR2, SECTOR3, "
                                     "SECTOR4, SECTOR5, SECTOR6!\r\n\r\nSe va scrie exact ca mai sus cu litere mari "
                                     "intr-un cuvant."),
                      localitateaEB);
    // Entered only when the option is on and the phone is empty. It then names the first gap in
    // the order function, name, phone, so the user is led through the boxes from left to right.
    if (principalFM()->optiune153 != 0 && !areTelefon) {
        if (!areFunctie)
            return refuza(QStringLiteral("Completati datele persoanei de contact! (optiunea 153 este activata)"),
                          functiaEB);
        if (contactGol)
            return refuza(QStringLiteral("Completati numele persoanei de contact! (optiunea 153 este activata)"),
                          numeEB);
        return refuza(QStringLiteral("Completati telefonul persoanei de contact! (optiunea 153 este activata)"),
                      telefonEB);
    }

    platform::Database &bd = principalFM()->facturareDB;
    int idFirma = 0;
    QString codFiscal;
    if (BitBtn1->text() == kSalvezFirmaNoua) {
        if (!verificaDuplicateFirmaNoua())
            return;
        const bool romania = esteRomania();
        // The two lists run in parallel: the value at position i belongs to the column at position
        // i. Adding through adauga keeps them in step.
        QStringList coloane = {QStringLiteral("denfirma"), QStringLiteral("codtara")};
        QVariantList valori = {denClientEB->text(), taraLCB->keyValue()};
        const auto adauga = [&](const char *coloana, const QVariant &valoare) {
            coloane << QLatin1String(coloana);
            valori << valoare;
        };
        if (romania)
            adauga("codjudet", judetLCB->keyValue());
        // A blank box leaves its column out of the INSERT, so the table's default applies. After
        // the checks above, this can happen here only to nrregcom.
        for (auto [coloana, caseta] : {std::pair{"codfiscal", codFiscalEB}, std::pair{"nrregcom", regComertEB},
                                       std::pair{"adrfirma", sediuEB}, std::pair{"localitatea", localitateaEB}}) {
            if (!caseta->text().trimmed().isEmpty())
                adauga(coloana, caseta->text());
        }
        if (!contAnaliticEB->isHidden() && !contAnaliticEB->text().trimmed().isEmpty())
            adauga("contanalitic", contAnaliticEB->text().trimmed());
        // The comparison with "0" is one of text, not of numbers: an empty choice fails it, while
        // a name starting with a letter passes.
        const bool cuZona = zonaQ->isActive() && !zonaDBLCB->isHidden()
                            && zonaDBLCB->currentText().trimmed() > QLatin1String("0");
        // idzona is always in the INSERT; without a zone it is bound as a NULL of integer type.
        adauga("idzona", cuZona ? QVariant(zonaDBLCB->keyValue().toInt()) : QVariant(QMetaType(QMetaType::Int)));

        // Each parameter is named after its column, adrfirma giving :padrfirma, and the loop below
        // binds by the same rule. Only the column names written in this method enter the SQL text;
        // what the user typed goes through parameters.
        QStringList parametri;
        for (const QString &c : std::as_const(coloane))
            parametri << QStringLiteral(":p") + c;
        try {
            // The partner and its contact share one transaction, and commit comes only after both
            // inserts, so a failed contact does not leave a committed partner without it.
            platform::Transaction tranzactie(bd);
            platform::Query q(bd);
            q.setSql(QStringLiteral("INSERT INTO firma (") + coloane.join(QStringLiteral(", "))
                     + QStringLiteral(") VALUES (") + parametri.join(QStringLiteral(", ")) + QStringLiteral(")"));
            for (int i = 0; i < coloane.size(); ++i)
                q.setParam(QStringLiteral("p") + coloane.at(i), valori.at(i));
            q.exec();
            // Must follow the INSERT, which moves the sequence on to the new partner's id. The
            // contact row and the final search both take the id from here.
            idFirma = principalFM()->valoareCurentaSecventa(QStringLiteral("firma_idfirma_seq"));
            if (areFunctie || areTelefon || !contactGol || !emailEB->text().trimmed().isEmpty()) {
                platform::Query contact(bd);
                contact.setSql(QStringLiteral(
                    "INSERT INTO firmapersoanecontact (functia, numeprenume, telefon, email, idfirma) "
                    "VALUES (:pfunctia, :pnumeprenume, :ptelefon, :pemail, :pidfirma)"));
                legaPersoanaContact(contact, functiaEB, numeEB, telefonEB, emailEB);
                contact.setParam(QStringLiteral("pidfirma"), idFirma);
                contact.exec();
            }
            tranzactie.commit();
        } catch (const platform::DbError &e) {
            platform::ui::message(QStringLiteral("Inserare firma nerealizata!\r\n") + e.message(),
                                  QStringLiteral("Atentie"), platform::ui::Icon::Warning);
            return;
        }
        codFiscal = codFiscalEB->text().trimmed();
    } else {
        if (!areFirmaCurenta())
            return;
        // An empty register number is not compared, since it would match every partner that has
        // none. Type 3 takes the value from the same box as type 2 but asks about saving the
        // changes.
        if (!regComertEB->text().trimmed().isEmpty()
            && !verificaFirmeExistente(QStringLiteral("nrregcom"), 3,
                                       QStringLiteral("Pentru Nr Registrul Comertului ") + regComertEB->text(),
                                       QStringLiteral("Mesaj - Nr.RegistrulComertului existent!")))
            return;
        idFirma = listaFirmeQ->field(QStringLiteral("idfirma")).asInteger();
        // This is the fiscal code from the list, as it was before the edit. If it was empty, the
        // search after the save goes by idfirma instead.
        codFiscal = campCurent("codfiscal").trimmed();
        try {
            platform::Transaction tranzactie(bd);
            platform::Query q(bd);
            q.setSql(QStringLiteral("UPDATE firma SET codjudet = :pcodjudet, adrfirma = :padrfirma, "
                                    "nrregcom = :pnrregcom, codfiscal = :pcodfiscal WHERE idfirma = :pidfirma"));
            q.setParam(QStringLiteral("pcodjudet"), judetLCB->keyValue());
            q.setParam(QStringLiteral("padrfirma"), sediuEB->text());
            q.setParam(QStringLiteral("pnrregcom"), regComertEB->text());
            q.setParam(QStringLiteral("pcodfiscal"), codFiscalEB->text());
            q.setParam(QStringLiteral("pidfirma"), idFirma);
            q.exec();
            tranzactie.commit();
        } catch (const platform::DbError &) {
            platform::ui::message(QStringLiteral("Eroare modificare firma"), QStringLiteral("Atentie"),
                                  platform::ui::Icon::Warning);
            return;
        }
    }

    // The list again, on the saved partner.
    listaFirmeQ->close();
    listaFirmeQ->open();
    bool gasita = false;
    // Also a comparison of text: it is false for an empty code, which sends the search to idfirma.
    // With a code, the first row whose fiscal code begins with it, in any case, becomes the
    // current one.
    if (codFiscal > QLatin1String("0")) {
        const int col = listaFirmeQ->fieldIndex(QStringLiteral("codfiscal"));
        for (int r = 0; r < listaFirmeQ->recordCount() && !gasita; ++r) {
            if (listaFirmeQ->fieldAt(r, col).asString().startsWith(codFiscal, Qt::CaseInsensitive)) {
                listaFirmeQ->setRecNo(r);
                gasita = true;
            }
        }
    } else {
        listaFirmeQ->locate(QStringLiteral("idfirma"), idFirma);
    }
    for (QLineEdit *caseta : {denClientEB, regComertEB, codFiscalEB, sediuEB})
        caseta->clear();
    panelJos->setVisible(false);
    adaugFirmaBB->setVisible(true);
}

// Asks separately about name, fiscal code and register number, in this order. A "No" ends the
// checks and the save, while a "Yes" goes on to the next, so the user may get up to three
// questions.
bool TprelClientiFM::verificaDuplicateFirmaNoua()
{
    if (!verificaFirmeExistente(QStringLiteral("denfirma"), 0, QStringLiteral("Cu denumirea ") + denClientEB->text(),
                                QStringLiteral("Mesaj - Exista o firma cu acest nume!")))
        return false;
    if (!verificaFirmeExistente(QStringLiteral("codfiscal"), 1,
                                QStringLiteral("Pentru Codul de Inregistrare Fiscala ") + codFiscalEB->text(),
                                QStringLiteral("Mesaj - Cod de Inregistrare Fiscala existent!")))
        return false;
    if (!regComertEB->text().trimmed().isEmpty()
        && !verificaFirmeExistente(QStringLiteral("nrregcom"), 2,
                                   QStringLiteral("Pentru Nr Registrul Comertului ") + regComertEB->text(),
                                   QStringLiteral("Mesaj - Nr.RegistrulComertului existent!")))
        return false;
    return true;
}

// Returns true when the save may go on: no match, or the user accepted the matches. tip chooses
// both the box compared and the wording: 0 name, 1 fiscal code, 2 register number of a new
// partner, 3 the same when modifying; other types compare valoare.
bool TprelClientiFM::verificaFirmeExistente(const QString &coloana, int tip, const QString &textIntro,
                                            const QString &titlu, const QString &valoare)
{
    // The column name is put into the SQL text, so only these three are let through. For another
    // name no query is run and the answer is true.
    if (coloana != QLatin1String("denfirma") && coloana != QLatin1String("codfiscal")
        && coloana != QLatin1String("nrregcom"))
        return true;
    QString comparat = valoare;
    if (tip == 0)
        comparat = denClientEB->text();
    else if (tip == 1)
        comparat = codFiscalEB->text();
    else if (tip == 2 || tip == 3)
        comparat = regComertEB->text();
    // The typed value gets the same treatment as the column in conditieComparata; with only one
    // side normalised, "RO 123" would not find "RO123".
    comparat = valoareComparata(coloana, comparat);

    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT * FROM firma WHERE ") + conditieComparata(coloana)
             + QStringLiteral(" ORDER BY idfirma"));
    q.setParam(QStringLiteral("pvaloare"), comparat);
    q.open();
    if (q.isEmpty())
        return true;

    const int gasite = q.recordCount();
    QString text = textIntro
                   + (gasite == 1 ? QStringLiteral(" este inregistrata firma :\n\n")
                                  : QStringLiteral(" exista firmele: \n\n"));
    // At most two partners are described, to keep the dialog short. With five matches the text
    // shows the first two by idfirma and then a total of 5.
    for (int r = 0; r < qMin(2, gasite); ++r) {
        q.setRecNo(r);
        text += formeazaRandFirmaGasita(q, tip);
    }
    if (gasite > 1)
        text += QStringLiteral("Total firme gasite ") + QString::number(gasite) + QStringLiteral("\n\n");
    text += tip <= 2 ? QStringLiteral("Continuati salvarea noii firme?")
                     : (tip == 3 ? QStringLiteral("Continuati sa salvati modificarile ?")
                                 : QStringLiteral("Continuati salvarea?"));
    platform::ui::DialogRequest cerere;
    cerere.caption = titlu;
    cerere.text = text;
    cerere.icon = platform::ui::Icon::Warning;
    cerere.buttons = platform::ui::Yes | platform::ui::No;
    cerere.defaultButton = platform::ui::Yes;
    // Only an explicit Yes lets the save continue; any other answer counts as a refusal.
    return platform::ui::ask(cerere) == platform::ui::Yes;
}

QString TprelClientiFM::formeazaRandFirmaGasita(const platform::Query &q, int tip)
{
    const auto camp = [&q](const char *nume) { return q.field(QLatin1String(nume)).asString(); };
    QString bloc = QStringLiteral("- ") + camp("denfirma") + QStringLiteral("\n");
    // Shows the identifier that was not searched for: a match by fiscal code lists the register
    // number, the others list the fiscal code. Type 4 shows neither, only name, address and
    // county.
    if (tip == 1) {
        if (!camp("nrregcom").trimmed().isEmpty())
            bloc += QStringLiteral("\tNr.Reg. Comertului ") + camp("nrregcom") + QStringLiteral("\n");
    } else if (tip != 4 && !camp("codfiscal").trimmed().isEmpty()) {
        bloc += QStringLiteral("\tCod Inregistrare Fiscala ") + camp("codfiscal") + QStringLiteral("\n");
    }
    if (!camp("adrfirma").trimmed().isEmpty())
        bloc += QStringLiteral("\tAdresa ") + camp("adrfirma");
    // The row holds only the county code, so the name is looked up separately, at most twice per
    // dialog because of the limit in verificaFirmeExistente.
    if (!camp("codjudet").trimmed().isEmpty())
        bloc += QStringLiteral(" - ") + office::citesteDenumireJudet(camp("codjudet")) + QStringLiteral("\n");
    return bloc + QStringLiteral("\n");
}
