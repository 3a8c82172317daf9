/*
 * Edits the stored layout of the shelf label: position, size, font and visibility of each field,
 * the band height and the labels per row. The constructor builds one group of controls per entry
 * of kCampuriSetariEticheta and files them in maps under the field and property names, which are
 * also the names stored in setariproprietati. Loading and saving are therefore loops over names,
 * with no code per control. FormShow paints the legend and loads the rows, BitBtn1Click replaces
 * them in one transaction, and BitBtn2Click previews ten products.
 */
#include "catalog/setariEticheta.h"

#include "app/principal.h"
#include "catalog/rapEticheta.h"
#include "catalog/utilityNomenclator.h"
#include "common/tiparireEticheta.h"
#include "common/tiparireSabloane.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Stored with every row; incarcaSetariEticheta spells the same name inside its SQL, so the two
// must change together.
const QString kRaport = QStringLiteral("rapEtichetaFM");

// Describes one editable field. `camp` must equal a component name of TrapEtichetaFM, since it is
// used both to find the colour and as the stored field name.
struct CampMacheta
{
    const char *camp;    // the report field
    const char *prefix;  // of the window's boxes
    const char *titlu;   // caption of the field
    bool areInaltime;
};

// In the order of the save.
const CampMacheta kCampuriSetariEticheta[] = {
    {"denReperQRE", "denReper", "Denumire produs", true},
    {"codQRE", "cod", "Cod produs", true},
    {"pretCuTVAQRE", "pretCuTVA", "Pret", false},
    {"pretReferintaQRE", "pretReferinta", "Pret referinta", false},
    {"cantPachetQRE", "cantPachet", "Cantitate pachet", false},
    {"monedaQRL", "moneda", "Moneda", false},
};

// Builds the key of m_casete, such as "codQRE|Top".
QString cheie(const QString &camp, const QString &proprietate)
{
    return camp + QLatin1Char('|') + proprietate;
}

// The single list of box properties for a field: the constructor makes a box for each and the save
// reads a box for each. As both use it, the save never asks for a box that was not made.
QStringList proprietati(bool areInaltime)
{
    QStringList p = {QStringLiteral("Top"), QStringLiteral("Left"), QStringLiteral("Width")};
    if (areInaltime)
        p << QStringLiteral("Height");
    p << QStringLiteral("FontSize");
    return p;
}

// Anything not named above is captioned as the font size, so a property added to proprietati needs
// its own branch here.
QString eticheta(const QString &proprietate)
{
    if (proprietate == QLatin1String("Top"))
        return QStringLiteral("Pozitionare sus");
    if (proprietate == QLatin1String("Left"))
        return QStringLiteral("Pozitionare stanga");
    if (proprietate == QLatin1String("Width"))
        return QStringLiteral("Latime");
    if (proprietate == QLatin1String("Height"))
        return QStringLiteral("Inaltime");
    return QStringLiteral("Marime font");
}

} // namespace

TsetariEtichetaFM::TsetariEtichetaFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("setariEtichetaFM"));
    setWindowTitle(QStringLiteral("Setari eticheta"));

    auto *layout = new QVBoxLayout(this);
    auto *randCurent = new QHBoxLayout;
    int index = 0;
    for (const CampMacheta &c : kCampuriSetariEticheta) {
        const QString camp = QLatin1String(c.camp);
        const QString prefix = QLatin1String(c.prefix);
        auto *grup = new QGroupBox(this);
        auto *g = new QGridLayout(grup);
        auto *legenda = new QLabel(QLatin1String(c.titlu), grup);
        legenda->setObjectName(camp + QStringLiteral("LL"));
        // Without this the label would not paint its background and the colour set in FormShow
        // would not show.
        legenda->setAutoFillBackground(true);
        legende.insert(camp, legenda);
        g->addWidget(legenda, 0, 0, 1, 3);
        auto *viz = new QCheckBox(QStringLiteral("Vizibil"), grup);
        viz->setObjectName(prefix + QStringLiteral("VisibleCB"));
        m_vizibile.insert(camp, viz);
        // clicked is not sent by setChecked, which is why the loading code calls
        // evidentiazaOptiuniBifate itself.
        connect(viz, &QCheckBox::clicked, this, [this] { evidentiazaOptiuniBifate(this); });
        g->addWidget(viz, 1, 0, 1, 3);
        int rand = 2;
        for (const QString &p : proprietati(c.areInaltime)) {
            auto *e = new QLineEdit(grup);
            e->setObjectName(prefix + p + QStringLiteral("EB"));
            e->setMaxLength(4);
            e->setMaximumWidth(60);
            // Filed under field and property, so a database row leads straight to its box.
            m_casete.insert(cheie(camp, p), e);
            g->addWidget(new QLabel(eticheta(p), grup), rand, 0);
            g->addWidget(e, rand, 1);
            if (camp == QLatin1String("denReperQRE"))
                g->addWidget(new QLabel(p == QLatin1String("FontSize") ? QStringLiteral("(8...30)")
                                                                        : QStringLiteral("(0...100)"),
                                        grup),
                             rand, 2);
            ++rand;
        }
        randCurent->addWidget(grup);
        // Two groups per line: with six fields the lines are closed at 2, 4 and 6. The second test
        // closes a half-filled line when the number of fields is odd.
        if (++index % 2 == 0 || index == int(std::size(kCampuriSetariEticheta))) {
            layout->addLayout(randCurent);
            randCurent = new QHBoxLayout;
        }
    }
    // Closing the last line also started a new one, which stays empty and has no parent to delete
    // it.
    delete randCurent;

    auto *banda = new QHBoxLayout;
    inaltimeEtichetaHeightEB = new QLineEdit(this);
    inaltimeEtichetaHeightEB->setObjectName(QStringLiteral("inaltimeEtichetaHeightEB"));
    inaltimeEtichetaHeightEB->setMaxLength(4);
    inaltimeEtichetaHeightEB->setMaximumWidth(60);
    // The band height goes into the same map under the band's name, so it is loaded, filtered and
    // highlighted like the other boxes.
    m_casete.insert(cheie(QStringLiteral("QRBand1"), QStringLiteral("Height")), inaltimeEtichetaHeightEB);
    coloanePaginaCB = new QComboBox(this);
    coloanePaginaCB->setObjectName(QStringLiteral("coloanePaginaCB"));
    // Has to be editable, because the stored value is put in with setEditText, which writes to the
    // line edit of the combo box.
    coloanePaginaCB->setEditable(true);
    coloanePaginaCB->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    // Starts at "3", which stays when no stored row gives another number.
    coloanePaginaCB->setCurrentIndex(2);
    banda->addWidget(new QLabel(QStringLiteral("Inaltime eticheta"), this));
    banda->addWidget(inaltimeEtichetaHeightEB);
    banda->addWidget(new QLabel(QStringLiteral("(20...100)"), this));
    banda->addSpacing(20);
    banda->addWidget(new QLabel(QStringLiteral("Etichete pe linie (coloane pe pagina)"), this));
    banda->addWidget(coloanePaginaCB);
    banda->addStretch();
    layout->addLayout(banda);

    auto *jos = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("SALVEAZA SETARILE"), this);
    BitBtn2 = new QPushButton(QStringLiteral("Vizualizeaza ETICHETA"), this);
    transparentCB = new QCheckBox(QStringLiteral("Evidentiaza campurile din eticheta"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);
    jos->addWidget(BitBtn1);
    jos->addWidget(BitBtn2);
    jos->addWidget(transparentCB);
    jos->addStretch();
    jos->addWidget(iesireBB);
    layout->addLayout(jos);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
    connect(transparentCB, &QCheckBox::clicked, this, [this] { evidentiazaOptiuniBifate(this); });
    for (QLineEdit *e : std::as_const(m_casete)) {
        // Filters keys as they are typed; the save parses each value again as a whole number.
        onKeyPress(e, [](QChar &k) { utilityFM()->filtreazaTastaNumarIntreg(k); });
        onExit(e, [this, e] {
            e->setStyleSheet(QString());
            // Cleared only if it still points to this box, so leaving one box does not wipe out
            // the box entered in the meantime.
            if (m_casetaEditata == e)
                m_casetaEditata = nullptr;
        });
    }
    // Entering a box paints it cream.
    for (QLineEdit *e : std::as_const(m_casete)) {
        // The application reports every focus change, so each box gets a handler that reacts only
        // to itself. Passing the box as the context makes Qt drop the connection when the box is
        // destroyed.
        connect(qApp, &QApplication::focusChanged, e, [this, e](QWidget *, QWidget *acum) {
            if (acum != e)
                return;
            m_casetaEditata = e;
            e->setStyleSheet(QStringLiteral("background-color: %1").arg(utilityFM()->alegeCuloareFundal(true).name()));
        });
    }
}

TsetariEtichetaFM::~TsetariEtichetaFM() = default;

// Gives a null pointer for a pair without a box. The loading code relies on that to pass over rows
// it does not know.
QLineEdit *TsetariEtichetaFM::caseta(const QString &camp, const QString &proprietate) const
{
    return m_casete.value(cheie(camp, proprietate));
}

QCheckBox *TsetariEtichetaFM::vizibil(const QString &camp) const
{
    return m_vizibile.value(camp);
}

void TsetariEtichetaFM::FormShow()
{
    m_casetaEditata = caseta(QStringLiteral("denReperQRE"), QStringLiteral("Top"));
    // The captions become the legend of the highlight colours of the label.
    try {
        // Built only to read the colours of its components and destroyed at the end of the block.
        // If it cannot be built the function returns, and the stored settings are not loaded.
        TrapEtichetaFM rap;
        for (auto it = legende.cbegin(); it != legende.cend(); ++it) {
            // The legend keys are the bare field names, which in the report are the first of the
            // three copies.
            if (auto *t = rap.component<platform::report::TextComponent>(it.key())) {
                QPalette p = it.value()->palette();
                p.setColor(QPalette::Window, t->color);
                it.value()->setPalette(p);
            }
        }
    } catch (const std::exception &) {
        return;
    }
    try {
        incarcaSetariEticheta();
    } catch (const platform::DbError &e) {
        platform::ui::error(e.message());
    }
}

// Copies each stored row into the control filed under its names. Controls without a row are not
// reset, so they keep what they held before.
void TsetariEtichetaFM::incarcaSetariEticheta()
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT * FROM setariproprietati WHERE UPPER(TRIM(numeraport)) = "
                            "UPPER(TRIM('rapEtichetaFM')) "));
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const QString camp = q.field(QStringLiteral("dencamp")).asString().trimmed();
        const QString proprietate = q.field(QStringLiteral("proprietate")).asString().trimmed();
        // Whole numbers are stored; they come back without decimals.
        QString valoare = q.field(QStringLiteral("valoare")).asExactText();
        // Zeros are cut only behind a decimal point: "20.00" becomes "20." and then "20", while
        // "100" must stay as it is. The test for "1" below also depends on this, as a stored
        // "1.00" would not match.
        if (valoare.contains(QLatin1Char('.'))) {
            while (valoare.endsWith(QLatin1Char('0')))
                valoare.chop(1);
            if (valoare.endsWith(QLatin1Char('.')))
                valoare.chop(1);
        }
        // The three kinds of control are told apart by name: the column count, then the tick
        // boxes, and the rest are line edits. A row that fits none of them is ignored.
        if (camp == QLatin1String("coloanePagina") && proprietate == QLatin1String("coloane")) {
            coloanePaginaCB->setEditText(valoare);
        } else if (proprietate == QLatin1String("Visible")) {
            if (QCheckBox *c = vizibil(camp))
                c->setChecked(valoare == QLatin1String("1"));
        } else if (QLineEdit *e = caseta(camp, proprietate)) {
            e->setText(valoare);
        }
    }
    evidentiazaOptiuniBifate(this);
}

// Finds the template that owns the layout rows and creates it on the first save. BitBtn1Click
// calls it inside its transaction, so a template created by a save that fails is undone with it.
int TsetariEtichetaFM::obtineIdSablonEticheta()
{
    int id = TtiparireSabloane::citesteIdSablon(QStringLiteral("ETC"), QStringLiteral("ETICHETA"));
    // 0 stands for no such template.
    if (id != 0)
        return id;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("insert into sablonraport(tipdoc, denumiresablon, activ) values(:pptipdoc, :ppdensablon, 1)"));
    q.setParam(QStringLiteral("pptipdoc"), QStringLiteral("ETC"));
    q.setParam(QStringLiteral("ppdensablon"), QStringLiteral("ETICHETA"));
    q.exec();
    // Must follow the insert, since the new id is taken from the sequence.
    return principalFM()->valoareCurentaSecventa(QStringLiteral("sablonraport_idsablon_seq"));
}

// Removes every row of the template, whatever its report name. It has to run before the inserts of
// a save, or the old values would remain beside the new ones.
void TsetariEtichetaFM::stergeProprietatiSablon(int idSablon)
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("delete from setariproprietati where idsablon=:pidsablon"));
    q.setParam(QStringLiteral("pidsablon"), idSablon);
    q.exec();
}

void TsetariEtichetaFM::salveazaProprietate(int idSablon, const QString &numeRaport, const QString &camp,
                                            const QString &proprietate, const QString &valoare)
{
    // An empty value writes no row. As the old rows are already deleted, clearing a box and saving
    // removes that property from the stored layout.
    if (!valoare.trimmed().isEmpty())
        insereazaProprietate(idSablon, numeRaport, camp, proprietate, valoare.trimmed());
}

void TsetariEtichetaFM::insereazaProprietate(int idSablon, const QString &numeRaport, const QString &camp,
                                             const QString &proprietate, const QString &valoare)
{
    platform::Query q(principalFM()->facturareDB);
    // The value is bound as text and converted by the database, so text that is not a number fails
    // here as a DbError and ends the save.
    q.setSql(QStringLiteral("insert into setariproprietati (idsablon, numeraport, dencamp, proprietate, valoare) "
                            "values (:pidsablon, :pnumerap, :pdencamp, :proprietate, CAST(:pvaloare AS numeric))"));
    q.setParam(QStringLiteral("pidsablon"), idSablon);
    q.setParam(QStringLiteral("pnumerap"), numeRaport);
    q.setParam(QStringLiteral("pdencamp"), camp);
    q.setParam(QStringLiteral("proprietate"), proprietate);
    q.setParam(QStringLiteral("pvaloare"), valoare);
    q.exec();
}

void TsetariEtichetaFM::BitBtn1Click()
{
    // The rows to store, in their order: every value is checked before
    // anything is written, and the old layout is replaced in one transaction,
    // so a failed save leaves the layout as it was.
    struct Rand
    {
        QString camp, proprietate, valoare;
    };
    QList<Rand> randuri;
    for (const CampMacheta &c : kCampuriSetariEticheta) {
        const QString camp = QLatin1String(c.camp);
        // The box pointers are used without a null test, because the constructor made one for each
        // pair from these same two lists.
        for (const QString &p : proprietati(c.areInaltime))
            randuri.append({camp, p, caseta(camp, p)->text().trimmed()});
        randuri.append({camp, QStringLiteral("Visible"),
                        vizibil(camp)->isChecked() ? QStringLiteral("1") : QStringLiteral("0")});
    }
    // For an editable combo box this is the typed text, which need not be one of the three listed
    // numbers, so it goes through the check below as well.
    randuri.append({QStringLiteral("coloanePagina"), QStringLiteral("coloane"), coloanePaginaCB->currentText().trimmed()});
    randuri.append({QStringLiteral("QRBand1"), QStringLiteral("Height"), inaltimeEtichetaHeightEB->text().trimmed()});
    for (const Rand &r : std::as_const(randuri)) {
        bool intreg = false;
        r.valoare.toInt(&intreg);
        // An empty value is allowed and later skipped; "12a" or "2,5" stops the save with nothing
        // written.
        if (!r.valoare.isEmpty() && !intreg) {
            platform::ui::message(QStringLiteral("A aparut o eroare la salvarea proprietatii ") + r.proprietate
                                      + QStringLiteral(" avand valoarea ") + r.valoare + QStringLiteral("."),
                                  QStringLiteral("Mesaj"), platform::ui::Icon::Warning);
            return;
        }
    }

    platform::Database &db = principalFM()->facturareDB;
    // Names the property being written, for the message. It is still empty if the template step or
    // the delete failed, and then the general text is shown.
    QString proprietateCurenta;
    try {
        // Lives inside the try block, so it is destroyed before the catch body runs and no
        // transaction stays open while the messages wait for the user.
        platform::Transaction t(db);
        const int idSablon = obtineIdSablonEticheta();
        stergeProprietatiSablon(idSablon);
        for (const Rand &r : std::as_const(randuri)) {
            proprietateCurenta = r.proprietate + QStringLiteral(" avand valoarea ") + r.valoare;
            salveazaProprietate(idSablon, kRaport, r.camp, r.proprietate, r.valoare);
        }
        t.commit();
    } catch (const platform::DbError &e) {
        platform::ui::message(proprietateCurenta.isEmpty()
                                  ? QStringLiteral("A aparut o eroare in procesul de salvare !")
                                  : QStringLiteral("A aparut o eroare la salvarea proprietatii ") + proprietateCurenta
                                        + QStringLiteral("."),
                              QStringLiteral("Mesaj"), platform::ui::Icon::Warning);
        platform::ui::error(e.message());
    }
}

// Shows the label with the first ten products by name. The report gets the layout from
// aplicaMachetaEticheta, which is handed the form and one flag but no box values, so edits must be
// saved before they can show here.
void TsetariEtichetaFM::BitBtn2Click()
{
    TrapEtichetaFM *rap = nullptr;
    try {
        rap = platform::report::createGlobalForm<TrapEtichetaFM>();
    } catch (const std::exception &) {
        platform::ui::message(QStringLiteral("Imprimanta 'default' a calculatorului este inchisa."),
                              QStringLiteral("Nu e valida imprimanta!"));
        return;
    }
    try {
        // The first argument is a condition without the word WHERE, here none; the second is the
        // complete tail, keywords included.
        rap->Query1->setSql(TrapEtichetaFM::sqlEticheta(QString(), QStringLiteral("ORDER BY denreper_ro LIMIT 10")));
        rap->Query1->open();
        // The flag is the reverse of the tick box: ticked, meaning highlight the fields, passes
        // false.
        aplicaMachetaEticheta(rap, !transparentCB->isChecked());
        rap->raport->preview();
    } catch (const platform::DbError &e) {
        platform::ui::error(e.message());
    }
    // Reached after a database error too, so the shared report form is not left behind with its
    // query open. An exception during this cleanup is dropped and does not leave the click
    // handler.
    try {
        rap->Query1->close();
        platform::report::releaseGlobalForm<TrapEtichetaFM>();
    } catch (...) {
    }
}

TsetariEtichetaFM *setariEtichetaFM()
{
    return platform::ui::instance<TsetariEtichetaFM>();
}
