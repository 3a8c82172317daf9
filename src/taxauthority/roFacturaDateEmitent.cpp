/*
 * Builds the window in which the supplier's data is typed and turns it into an XML invoice
 * template on disk. A generation runs in a fixed order: check the fields, move an old template
 * aside, write the schema memo as it stands, then parse that file again and append the supplier
 * party to its root. Each step tells the user about its own failure and returns a failure value,
 * on which BitBtn1Click just stops. The later steps depend on the earlier ones through the file at
 * one path, worked out once per generation. The country and county lists come from two queries
 * that are refreshed whenever the window is activated.
 */
#include "taxauthority/roFacturaDateEmitent.h"

#include "app/principal.h"
#include "common/office/officeLookups.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Writes all the bytes, going on after a partial write.
bool scrieOcteti(int fisier, const QByteArray &octeti)
{
    // Counts the bytes already handed over, and so is also the offset of the next write. With 1500
    // bytes of which the first call takes 1000, the second call starts at offset 1000 with 500
    // left. An empty array returns true without a call to write.
    qsizetype scrisi = 0;
    while (scrisi < octeti.size()) {
        const ssize_t n = ::write(fisier, octeti.constData() + scrisi, size_t(octeti.size() - scrisi));
        // errno is left as write set it, because BitBtn1Click builds its message from it.
        if (n < 0)
            return false;
        scrisi += n;
    }
    return true;
}

// The returned QDomElement is a handle on the node now in the tree, not a detached copy, so
// children added through it land under parinte. The name is taken whole, prefix included, and new
// elements go after the existing children: the order of the calls is the order in the file.
QDomElement adaugaElement(QDomDocument &document, QDomElement &parinte, const QString &nume)
{
    QDomElement e = document.createElement(nume);
    parinte.appendChild(e);
    return e;
}

// The text goes in as a text node, so characters such as & and < are escaped when the document is
// written; a company name like "A & B" needs no treatment by the caller.
QDomElement adaugaElement(QDomDocument &document, QDomElement &parinte, const QString &nume, const QString &text)
{
    QDomElement e = adaugaElement(document, parinte, nume);
    e.appendChild(document.createTextNode(text));
    return e;
}

} // namespace

// Creates and connects the controls but loads no country or county rows itself; that is left to
// FormActivate. The handlers are reached through lambdas, so they remain plain methods that can
// also be called directly.
TroFacturaDateEmitentFM::TroFacturaDateEmitentFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("roFacturaDateEmitentFM"));
    setWindowTitle(QStringLiteral("Configureaza date emitent ROFactura"));
    resize(900, 640);

    // The tax authority's rules limit most of these texts (0: no limit);
    // a longer one would get every invoice written from the template rejected.
    auto camp = [this](const QString &nume, int lungimeMaxima) {
        auto *e = new QLineEdit(this);
        e->setObjectName(nume);
        // With 0 the box keeps QLineEdit's own default limit. setMaxLength also cuts text set from
        // code, not just typed text.
        if (lungimeMaxima > 0)
            e->setMaxLength(lungimeMaxima);
        return e;
    };
    denumireFirmaEB = camp(QStringLiteral("denumireFirmaEB"), 200);
    codFiscalEB = camp(QStringLiteral("codFiscalEB"), 0);
    nrRegComEB = camp(QStringLiteral("nrRegComEB"), 0);
    stradaEB = camp(QStringLiteral("stradaEB"), 150);
    localitateEB = camp(QStringLiteral("localitateEB"), 50);
    codPostalEB = camp(QStringLiteral("codPostalEB"), 20);
    reprezentantFirmaEB = camp(QStringLiteral("reprezentantFirmaEB"), 100);
    adresaEmailEB = camp(QStringLiteral("adresaEmailEB"), 100);
    telefonEB = camp(QStringLiteral("telefonEB"), 100);
    locatieCurentaEB = new QLineEdit(this);
    locatieCurentaEB->setObjectName(QStringLiteral("locatieCurentaEB"));

    taraQ = new platform::Query(principalFM()->facturareDB, this);
    taraQ->setObjectName(QStringLiteral("taraQ"));
    taraQ->setSql(QStringLiteral("select * from tara order by dentara"));
    judetQ = new platform::Query(principalFM()->facturareDB, this);
    judetQ->setObjectName(QStringLiteral("judetQ"));
    judetQ->setSql(QStringLiteral("select * from judet order by denjudet"));
    taraLCB = new platform::ui::LookupCombo(this);
    taraLCB->setObjectName(QStringLiteral("taraLCB"));
    // The same column is given twice, and keyValue() of this combo is what ends up in the XML as
    // the country code. The county combo is set up in the same way.
    taraLCB->setDataset(taraQ, QStringLiteral("codtara"), QStringLiteral("codtara"));
    judetLCB = new platform::ui::LookupCombo(this);
    judetLCB->setObjectName(QStringLiteral("judetLCB"));
    judetLCB->setDataset(judetQ, QStringLiteral("codjudet"), QStringLiteral("codjudet"));
    judetLL = new QLabel(QStringLiteral("Judet"), this);
    judetLL->setObjectName(QStringLiteral("judetLL"));

    taraPM = new QMenu(this);
    taraPM->setObjectName(QStringLiteral("taraPM"));
    AdaugaTara1 = taraPM->addAction(QStringLiteral("Adauga Tara"));
    AdaugaTara1->setObjectName(QStringLiteral("AdaugaTara1"));
    AdaugaTara1->setEnabled(false);
    // With this policy Qt emits customContextMenuRequested instead of showing a menu of its own.
    // The point arrives in the combo's coordinates, so it is mapped to the screen before the popup
    // opens.
    taraLCB->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(taraLCB, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { taraPM->popup(taraLCB->mapToGlobal(p)); });
    connect(AdaugaTara1, &QAction::triggered, this, [this] { AdaugaTara1Click(); });

    modificaSchemaCB = new QCheckBox(
        QStringLiteral("Modifica schema (nerecomandat) - Namespace prefix (se modifica doar daca este necesar)"), this);
    modificaSchemaCB->setObjectName(QStringLiteral("modificaSchemaCB"));
    schemaMM = new QPlainTextEdit(this);
    schemaMM->setObjectName(QStringLiteral("schemaMM"));
    // The memo's text is the real source of the file: an edit made here reaches the template, and
    // schemaImplicita only supplies the starting text.
    schemaMM->setPlainText(schemaImplicita());
    schemaMM->setLineWrapMode(QPlainTextEdit::NoWrap);
    schemaMM->setReadOnly(true);
    schemaMM->setEnabled(false);

    BitBtn1 = new QPushButton(QStringLiteral("Genereaza fisier"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);
    iesireBB->setObjectName(QStringLiteral("iesireBB"));

    // The fiscal code and the trade register number are typed in upper case.
    for (QLineEdit *e : {codFiscalEB, nrRegComEB})
        onKeyPress(e, [](QChar &tasta) { tasta = tasta.toUpper(); });

    auto *date = new QGridLayout;
    int rand = 0;
    // Takes the row counter by reference and moves it on after each pair, so the order of the
    // calls is the order on screen.
    auto linie = [&](const QString &eticheta, QWidget *control) {
        date->addWidget(new QLabel(eticheta, this), rand, 0);
        date->addWidget(control, rand, 1);
        ++rand;
    };
    linie(QStringLiteral("Denumire firma"), denumireFirmaEB);
    linie(QStringLiteral("Cod fiscal"), codFiscalEB);
    linie(QStringLiteral("Nr. Reg. Comertului"), nrRegComEB);
    linie(QStringLiteral("Adresa sediu (strada, nr., etc...)"), stradaEB);
    linie(QStringLiteral("Localitate"), localitateEB);
    linie(QStringLiteral("Cod postal"), codPostalEB);
    linie(QStringLiteral("Tara"), taraLCB);
    // The county row is added by hand because its label is the member judetLL, which
    // selecteazaTaraAdaugata hides together with the combo; linie would make a label nobody keeps.
    // The counter must then be raised here too, or the next pair would share this row.
    date->addWidget(judetLL, rand, 0);
    date->addWidget(judetLCB, rand, 1);
    ++rand;
    linie(QStringLiteral("Reprezentant firma"), reprezentantFirmaEB);
    linie(QStringLiteral("Adresa email"), adresaEmailEB);
    linie(QStringLiteral("Telefon"), telefonEB);
    linie(QStringLiteral("Locatie curenta"), locatieCurentaEB);

    auto *butoane = new QHBoxLayout;
    butoane->addWidget(BitBtn1);
    butoane->addStretch(1);
    butoane->addWidget(iesireBB);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(date);
    layout->addWidget(modificaSchemaCB);
    // The stretch of 1 gives the memo the spare height when the window grows.
    layout->addWidget(schemaMM, 1);
    layout->addLayout(butoane);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });
    // clicked() comes from the user's click and not from setChecked(), so code that ticks the box
    // itself must also call modificaSchemaCBClick to unlock the memo.
    connect(modificaSchemaCB, &QCheckBox::clicked, this, [this] { modificaSchemaCBClick(); });
}

// The widgets and the menu have this window as parent, so Qt deletes them with it and nothing is
// freed by hand.
TroFacturaDateEmitentFM::~TroFacturaDateEmitentFM() = default;

TroFacturaDateEmitentFM *roFacturaDateEmitentFM()
{
    return platform::ui::instance<TroFacturaDateEmitentFM>();
}

// The text must stay well-formed and keep at least one element under the root, since
// scrieDateFurnizor parses it and refuses a root without children. It must also declare the cac
// and cbc prefixes, which the supplier elements use without declaring them. The supplier party is
// appended after the last element given here.
QString TroFacturaDateEmitentFM::schemaImplicita()
{
    return QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\" "
        "xmlns:cac=\"urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2\" "
        "xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\" "
        "xmlns:qdt=\"urn:oasis:names:specification:ubl:schema:xsd:QualifiedDataTypes-2\" "
        "xmlns:udt=\"urn:oasis:names:specification:ubl:schema:xsd:UnqualifiedDataTypes-2\" "
        "xmlns:ccts=\"urn:un:unece:uncefact:documentation:2\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:schemaLocation=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2 "
        "http://docs.oasis-open.org/ubl/os-UBL-2.1/xsd/maindoc/UBL-Invoice-2.1.xsd\">\n"
        "<cbc:CustomizationID>urn:cen.eu:en16931:2017#compliant#urn:efactura.mfinante.ro:CIUS-RO:1.0.1"
        "</cbc:CustomizationID>\n"
        "<cbc:ID></cbc:ID>\n"
        "<cbc:IssueDate></cbc:IssueDate>\n"
        "<cbc:DueDate></cbc:DueDate>\n"
        "<cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode>\n"
        "<cbc:Note></cbc:Note>\n"
        "<cbc:DocumentCurrencyCode></cbc:DocumentCurrencyCode>\n"
        "</Invoice>");
}

QString TroFacturaDateEmitentFM::textCodFirma() const
{
    // While there is no company combo the code is empty, and the template is then named
    // "UBI_Invoice_.xml".
    return principalFM()->bazaCB ? principalFM()->bazaCB->currentText() : QString();
}

QString TroFacturaDateEmitentFM::caleSablon() const
{
    // With location "/srv/date" and company code "F1" this gives "/srv/date/UBI_Invoice_F1.xml".
    // creeazaFisierSablon builds the name of the saved copy from the same pieces, so a change to
    // the pattern has to be made in both places.
    return locatieCurentaEB->text() + QStringLiteral("/UBI_Invoice_") + textCodFirma() + QStringLiteral(".xml");
}

void TroFacturaDateEmitentFM::FormActivate()
{
    // Every activation puts the process's working directory back in the box, replacing a path
    // typed earlier.
    locatieCurentaEB->setText(QDir::currentPath());
    // Each query is refreshed before its combo reloads, so that the combo takes up the new rows;
    // the other way round it would show the previous ones.
    office::reimprospateazaSetDate(taraQ);
    taraLCB->reload();
    office::reimprospateazaSetDate(judetQ);
    judetLCB->reload();
}

void TroFacturaDateEmitentFM::modificaSchemaCBClick()
{
    // Both properties follow the tick. Unticking only locks the memo: edited text is not put back
    // to the default and is still what the next generation writes.
    const bool modificabil = modificaSchemaCB->isChecked();
    schemaMM->setReadOnly(!modificabil);
    schemaMM->setEnabled(modificabil);
}

void TroFacturaDateEmitentFM::AdaugaTara1Click()
{
    // The countries window (its country added last) is not part of the
    // program yet; the command is disabled in the meantime.
}

void TroFacturaDateEmitentFM::selecteazaTaraAdaugata(const QString &codTaraAdaugata)
{
    office::reimprospateazaSetDate(taraQ);
    taraLCB->reload();
    // Surrounding spaces are dropped before the search. An empty code skips the search, because
    // every text starts with an empty one and the first country would be chosen.
    const QString cod = codTaraAdaugata.trimmed();
    if (!cod.isEmpty()) {
        for (int r = 0; r < taraQ->recordCount(); ++r) {
            const QString codTara = taraQ->fieldAt(r, taraQ->fieldIndex(QStringLiteral("codtara"))).asExactText();
            // The first row that begins with the code wins, in the order of dentara. For "ro" a
            // row holding "RO" matches, and the combo gets the table's own "RO", which the exact
            // comparison below relies on. Without a match the loop changes nothing.
            if (codTara.startsWith(cod, Qt::CaseInsensitive)) {
                taraQ->setRecNo(r);
                taraLCB->setKeyValue(codTara);
                break;
            }
        }
    }
    // The county stays chosen (and required) while it is hidden.
    const bool romania = taraLCB->keyValue() == QLatin1String("RO");
    judetLCB->setVisible(romania);
    judetLL->setVisible(romania);
}

bool TroFacturaDateEmitentFM::verificaCampuri()
{
    // The texts are copied once and checked in this order; the first blank one ends the check, so
    // the user sees a single message however many are missing. Trimming serves the test alone: "
    // " counts as empty, while " Ana " passes and keeps its spaces in the file.
    const QString texte[] = {denumireFirmaEB->text(),     codFiscalEB->text(),   nrRegComEB->text(),
                             stradaEB->text(),            localitateEB->text(),  codPostalEB->text(),
                             reprezentantFirmaEB->text(), adresaEmailEB->text(), telefonEB->text(),
                             taraLCB->keyValue(),         judetLCB->keyValue()};
    for (const QString &t : texte) {
        if (t.trimmed().isEmpty()) {
            platform::ui::warning(QStringLiteral("Toate campurile sunt obligatorii"), QStringLiteral("Atentionare"));
            return false;
        }
    }
    return true;
}

int TroFacturaDateEmitentFM::creeazaFisierSablon(const QString &cale)
{
    // The rename comes before the open because O_TRUNC would empty the old template. If the rename
    // fails, the method returns with that file still in place and unchanged.
    if (QFileInfo::exists(cale)) {
        // The previous template stays beside the new one under the moment of
        // this generation; QFile::rename never overwrites, so a second
        // generation in the same second fails here instead of losing a copy.
        const QString copie = locatieCurentaEB->text() + QStringLiteral("/UBI_Invoice_") + textCodFirma()
                              + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"))
                              + QStringLiteral(".xml");
        // The copy's name has fourteen digits straight after the company code, without a
        // separator: code "F1" gives "UBI_Invoice_F1", the digits and ".xml".
        if (!QFile::rename(cale, copie)) {
            platform::ui::message(
                QStringLiteral("Eroare redenumire fisier!\r\n") + cale
                    + QStringLiteral(" exista dar nu a putut fi redenumit.\r\nVerificati daca aveti drepturile "
                                     "corespunzatoare asupra fisierului sau daca nu este deschis/utilizat de alta "
                                     "aplicatie."),
                QStringLiteral("eroare"), platform::ui::Icon::Error);
            return -1;
        }
    }
    // The descriptor belongs to the caller, who must close it. The mode 0644 is further narrowed
    // by the process's umask, and O_CLOEXEC keeps the descriptor from being inherited by programs
    // started meanwhile.
    const int fisier =
        ::open(QFile::encodeName(cale).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fisier < 0) {
        platform::ui::message(QStringLiteral("Eroare generare fisier XML pentru ROFactura!\r\nFisierul nu a putut fi "
                                             "creat!\r\nVerificati daca aveti drepturi de creare fisiere in ")
                                  + cale,
                              QStringLiteral("eroare"), platform::ui::Icon::Error);
        return -1;
    }
    return fisier;
}

// Expects the memo's text to be complete on disk, so the writing descriptor must be closed first.
// The file is read whole, extended in memory and written back whole; until the final open it is
// left untouched, so a parse error leaves the memo's text there to be looked at.
bool TroFacturaDateEmitentFM::scrieDateFurnizor(const QString &cale)
{
    QFile fisier(cale);
    if (!fisier.open(QIODevice::ReadOnly)) {
        platform::ui::error(cale + QStringLiteral(": ") + fisier.errorString());
        return false;
    }
    // Read without namespace processing: the prefixed names created below
    // take their namespaces from the declarations on the root.
    QDomDocument document;
    QString eroare;
    int linie = 0;
    int coloana = 0;
    const bool citit = document.setContent(fisier.readAll(), &eroare, &linie, &coloana);
    fisier.close();
    if (!citit) {
        // The position is shown as (line:column), which helps to find a mistake made while editing
        // the memo.
        platform::ui::error(eroare + QStringLiteral(" (") + QString::number(linie) + QLatin1Char(':')
                            + QString::number(coloana) + QStringLiteral(")\r\n") + cale);
        return false;
    }
    QDomElement radacina = document.documentElement();
    if (!radacina.hasChildNodes()) {
        platform::ui::message(QStringLiteral("Fisierul eset incomplet \r\n") + cale, QStringLiteral("Atentionare"),
                              platform::ui::Icon::Warning);
        return false;
    }

    const QString cac = QStringLiteral("cac:");
    const QString cbc = QStringLiteral("cbc:");
    // The party is built detached from the root and attached only once complete. The calls below
    // follow the element order of the UBL schema, where order counts, so they should not be
    // rearranged.
    QDomElement furnizor = document.createElement(cac + QStringLiteral("AccountingSupplierParty"));
    QDomElement parte = adaugaElement(document, furnizor, cac + QStringLiteral("Party"));

    QDomElement nume = adaugaElement(document, parte, cac + QStringLiteral("PartyName"));
    adaugaElement(document, nume, cbc + QStringLiteral("Name"), denumireFirmaEB->text());

    QDomElement adresa = adaugaElement(document, parte, cac + QStringLiteral("PostalAddress"));
    adaugaElement(document, adresa, cbc + QStringLiteral("StreetName"), stradaEB->text());
    adaugaElement(document, adresa, cbc + QStringLiteral("CityName"), localitateEB->text());
    adaugaElement(document, adresa, cbc + QStringLiteral("PostalZone"), codPostalEB->text());
    // Country and county are joined with a hyphen: "RO" and "CJ" give "RO-CJ".
    adaugaElement(document, adresa, cbc + QStringLiteral("CountrySubentity"),
                  taraLCB->keyValue() + QLatin1Char('-') + judetLCB->keyValue());
    QDomElement tara = adaugaElement(document, adresa, cac + QStringLiteral("Country"));
    adaugaElement(document, tara, cbc + QStringLiteral("IdentificationCode"), taraLCB->keyValue());

    QDomElement taxe = adaugaElement(document, parte, cac + QStringLiteral("PartyTaxScheme"));
    // Two elements are called CompanyID: this one under the tax scheme carries the fiscal code,
    // the one under the legal entity carries the trade register number.
    adaugaElement(document, taxe, cbc + QStringLiteral("CompanyID"), codFiscalEB->text());
    QDomElement schemaTaxe = adaugaElement(document, taxe, cac + QStringLiteral("TaxScheme"));
    // The comparison is case-sensitive: "RO123" gets the VAT identifier, while "123" leaves the
    // TaxScheme element without an ID. The upper-casing of typed keys in the constructor makes a
    // typed "ro123" count as well.
    if (codFiscalEB->text().contains(QLatin1String("RO")))
        adaugaElement(document, schemaTaxe, cbc + QStringLiteral("ID"), QStringLiteral("VAT"));

    QDomElement juridic = adaugaElement(document, parte, cac + QStringLiteral("PartyLegalEntity"));
    adaugaElement(document, juridic, cbc + QStringLiteral("RegistrationName"), denumireFirmaEB->text());
    adaugaElement(document, juridic, cbc + QStringLiteral("CompanyID"), nrRegComEB->text());

    QDomElement contact = adaugaElement(document, parte, cac + QStringLiteral("Contact"));
    adaugaElement(document, contact, cbc + QStringLiteral("Name"), reprezentantFirmaEB->text());
    adaugaElement(document, contact, cbc + QStringLiteral("Telephone"), telefonEB->text());
    adaugaElement(document, contact, cbc + QStringLiteral("ElectronicMail"), adresaEmailEB->text());

    // Becomes the last child of the root, after DocumentCurrencyCode when the memo holds the
    // default text.
    radacina.appendChild(furnizor);

    // QFile buffers what it is given, so a full disk may show up only at flush(); testing it here
    // lets the error be reported, which close() alone would not. The argument 1 indents each
    // nesting level by one space.
    QFile iesire(cale);
    if (!iesire.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || iesire.write(document.toByteArray(1)) < 0 || !iesire.flush()) {
        platform::ui::error(cale + QStringLiteral(": ") + iesire.errorString());
        return false;
    }
    iesire.close();
    return true;
}

void TroFacturaDateEmitentFM::BitBtn1Click()
{
    if (!verificaCampuri())
        return;
    // Taken once, so that the writing, the supplier step and the messages all mean the same file.
    const QString cale = caleSablon();
    const int fisier = creeazaFisierSablon(cale);
    if (fisier < 0)
        return;
    // The memo declares UTF-8, so its text is written as UTF-8.
    const bool scris = scrieOcteti(fisier, schemaMM->toPlainText().toUtf8());
    // errno is turned into text before close(), which may overwrite it. The descriptor is closed
    // on both paths, and before scrieDateFurnizor opens the same file.
    const QString eroare = scris ? QString() : QString::fromLocal8Bit(std::strerror(errno));
    ::close(fisier);
    if (!scris) {
        platform::ui::error(cale + QStringLiteral(": ") + eroare);
        return;
    }
    if (!scrieDateFurnizor(cale))
        return;
    // Reached only when the supplier party has been written too, so this message stands for the
    // whole generation.
    platform::ui::message(QStringLiteral("S-a generat fisierul ") + cale, QStringLiteral("Succes"));
}

void TroFacturaDateEmitentFM::iesireBBClick()
{
    close();
}
