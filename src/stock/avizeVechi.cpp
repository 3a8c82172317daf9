/*
 * Lists issued delivery notes found by number or by period and texts, and prints, exports or
 * copies the chosen one's lines into another window. A search builds on textSelectAvize, keeps the
 * unsorted text in sqlBaza and opens avizeVechiQ; a header click reruns sqlBaza in another order.
 * The current record of avizeVechiQ is the shared selection: idDocSelectat reads it, and printing
 * and both copy methods start from it. Printing goes through tiparesteAviz, which reads its
 * options from the boxes under the list. The constructor opens no query; FormShow does.
 */
#include "stock/avizeVechi.h"

#include "app/calendar.h"
#include "app/principal.h"
#include "common/office/officeGridExport.h"
#include "common/tiparireInSerie.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "stock/avizExp2.h"
#include "stock/avizExp2Interne.h"
#include "stock/tiparireAviz.h"
#include "stock/dataCalendar.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Draws every cell of a row in the colours of its note.
class DelegatCulori : public QStyledItemDelegate
{
public:
    // The window is also the delegate's parent and so destroys it, which a view does not do for
    // its item delegate. That also means w cannot outlive the window it points to.
    explicit DelegatCulori(TavizeVechiFM *fereastra)
        : QStyledItemDelegate(fereastra)
        , w(fereastra)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base call fills the option from the model, so it has to come first; colours set
        // before it could be overwritten.
        QStyledItemDelegate::initStyleOption(option, index);
        const TavizeVechiFM::CuloriRand c = w->DBGrid1DrawColumnCell(index.row());
        if (c.fundal.isValid())
            option->backgroundBrush = c.fundal;
        // The highlighted text gets the same colour, so a red note stays red while its row is
        // selected. An invalid colour means no special colour, and the normal one is left alone.
        if (c.font.isValid()) {
            option->palette.setColor(QPalette::Text, c.font);
            option->palette.setColor(QPalette::HighlightedText, c.font);
        }
    }

private:
    TavizeVechiFM *w;
};

} // namespace

TavizeVechiFM *avizeVechiFM()
{
    return platform::ui::instance<TavizeVechiFM>();
}

// Builds the widgets and connects them, but loads no data. The two queries have the window as
// parent and are given their text later, by FormShow and the searches.
TavizeVechiFM::TavizeVechiFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("avizeVechiFM"));
    setWindowTitle(QStringLiteral("Vizualizare avize vechi"));
    platform::Database &db = principalFM()->facturareDB;
    avizeVechiQ = new platform::Query(db, this);
    coloaneQ = new platform::Query(db, this);

    auto *radacina = new QVBoxLayout(this);
    construiesteMeniurile();
    radacina->setMenuBar(MainMenu1);
    auto *titlu = new QLabel(QStringLiteral("L i s t a    A v i z e   p r e l u a t e "), this);
    titlu->setObjectName(QStringLiteral("titluLL"));
    QFont font = titlu->font();
    font.setBold(true);
    titlu->setFont(font);
    radacina->addWidget(titlu);

    // ---- searches: by number, then by period and texts
    auto *filtre = new QHBoxLayout;
    auto *numar = new QGroupBox(QStringLiteral("Cauta dupa Numar Aviz"), this);
    auto *ln = new QHBoxLayout(numar);
    avizEB = new QLineEdit(numar);
    avizEB->setObjectName(QStringLiteral("avizEB"));
    avizEB->installEventFilter(this);
    onKeyPress(avizEB, [this](QChar &k) { avizEBKeyPress(k); });
    okBB = new QPushButton(QStringLiteral("Ok"), numar);
    okBB->setObjectName(QStringLiteral("okBB"));
    connect(okBB, &QPushButton::clicked, this, [this] { okBBClick(); });
    ln->addWidget(avizEB);
    ln->addWidget(okBB);
    filtre->addWidget(numar);

    auto *perioada = new QGroupBox(QStringLiteral("Avize emise in perioada"), this);
    auto *grila = new QGridLayout(perioada);
    grila->setVerticalSpacing(2);
    int pozitie = 0;
    // Places label and box pairs down three rows, then moves to the next pair of columns, so the
    // order of the calls decides the layout. The fifth call has pozitie 4: row 1, label in column
    // 2, box in column 3. The eighth ends at row 1, column 5, which leaves row 2, column 5 for the
    // button.
    auto camp = [&](QLineEdit *&e, const char *nume, const QString &eticheta) {
        e = new QLineEdit(perioada);
        e->setObjectName(QLatin1String(nume));
        const int rand = pozitie % 3;
        const int coloana = (pozitie / 3) * 2;
        grila->addWidget(new QLabel(eticheta, perioada), rand, coloana, Qt::AlignRight);
        grila->addWidget(e, rand, coloana + 1);
        grila->setColumnStretch(coloana + 1, 1);
        ++pozitie;
    };
    camp(delaEB, "delaEB", QStringLiteral("De la data"));
    camp(panalaEB, "panalaEB", QStringLiteral("Pana la data"));
    camp(beneficiarEB, "beneficiarEB", QStringLiteral("La beneficiar"));
    camp(denProdusEB, "denProdusEB", QStringLiteral("Denumire produs"));
    camp(adresaEB, "adresaEB", QStringLiteral("Contin in adresa firmei"));
    camp(adresapunctlucruEB, "adresapunctlucruEB", QStringLiteral("Adresa punct lucru"));
    camp(observatiiEB, "observatiiEB", QStringLiteral("Observatii (sub lista de produse)"));
    camp(observatiiBeneficiarEB, "observatiiBeneficiarEB", QStringLiteral("Observatii (sub date beneficiar)"));
    BitBtn3 = new QPushButton(QStringLiteral("Afiseaza"), perioada);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    grila->addWidget(BitBtn3, 2, 5);
    for (QLineEdit *data : {delaEB, panalaEB}) {
        data->setMaximumWidth(100);
        // The filter turns a mouse click in a date box into the calendar, see eventFilter.
        data->installEventFilter(this);
    }
    // Any key in the start date opens the calendar: dates are never typed.
    onKeyPress(delaEB, [this](QChar &k) {
        // Clearing the key keeps the typed character out of the box; the date comes from the
        // calendar alone.
        k = QChar();
        delaEBClick();
    });
    // Keys are swallowed here as well, but without opening the calendar: the end date is chosen
    // with the mouse.
    onKeyPress(panalaEB, [](QChar &k) { k = QChar(); });
    filtre->addWidget(perioada, 1);
    radacina->addLayout(filtre);

    // ---- the list
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(avizeVechiQ);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setItemDelegate(new DelegatCulori(this));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        PopupMenu1Popup();
        PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p));
    });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { DBGrid1TitleClick(c); });
    connect(DBGrid1, &platform::ui::DbGrid::activated, this, [this] { DBGrid1DblClick(); });
    // Both signals are needed: one follows the user from row to row, the other covers a list that
    // was opened again and has a new current record.
    connect(avizeVechiQ, &platform::Query::moved, this, [this] { avizeVechiDSDataChange(); });
    connect(avizeVechiQ, &platform::Query::reopened, this, [this] { avizeVechiDSDataChange(); });
    radacina->addWidget(DBGrid1, 1);
    construiestePanelColeteLeroy(radacina);

    // ---- print options
    auto *optiuni = new QGroupBox(QStringLiteral("Optiuni tiparire"), this);
    auto *lo = new QGridLayout(optiuni);
    auto bifa = [&](QCheckBox *&c, const char *nume, const QString &text, int rand, int coloana) {
        c = new QCheckBox(text, optiuni);
        c->setObjectName(QLatin1String(nume));
        lo->addWidget(c, rand, coloana);
    };
    bifa(inclusivTVACB, "inclusivTVACB", QStringLiteral("Afiseaza avizele la preturile cu TVA"), 0, 0);
    bifa(faraStampilaCB, "faraStampilaCB", QStringLiteral("Nu tipari stampila"), 1, 0);
    bifa(afiseazaPretCB, "afiseazaPretCB", QStringLiteral("Afiseaza preturile in avize"), 0, 1);
    bifa(afiseazaTotalCB, "afiseazaTotalCB", QStringLiteral("Afiseaza totalurile in avize"), 1, 1);
    bifa(afiseazaUltimulPretFurnizorCB, "afiseazaUltimulPretFurnizorCB",
         QStringLiteral("Afiseaza ultimul pret de la furnizor"), 0, 2);
    bifa(duplicatCB, "duplicatCB", QStringLiteral("Afiseaza pe aviz"), 1, 2);
    duplicatEB = new QLineEdit(QStringLiteral("DUPLICAT"), optiuni);
    duplicatEB->setObjectName(QStringLiteral("duplicatEB"));
    // Starts disabled to match the unticked box; duplicatCBClick keeps the two in step afterwards.
    duplicatEB->setEnabled(false);
    lo->addWidget(duplicatEB, 1, 3);
    connect(duplicatCB, &QCheckBox::clicked, this, [this] { duplicatCBClick(); });
    lo->addWidget(new QLabel(QStringLiteral("Limba"), optiuni), 0, 4);
    limbaDBLCB = new platform::ui::LookupCombo(optiuni);
    limbaDBLCB->setObjectName(QStringLiteral("limbaDBLCB"));
    // The column name serves both as the key and as the text shown, so keyValue gives the print
    // options a column name of the translation table.
    limbaDBLCB->setDataset(coloaneQ, QStringLiteral("column_name"), QStringLiteral("column_name"));
    lo->addWidget(limbaDBLCB, 0, 5);
    limbaDBLCB->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(limbaDBLCB, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu2->popup(limbaDBLCB->mapToGlobal(p)); });
    Label7 = new QLabel(QStringLiteral("Culoare aviz"), optiuni);
    Label7->setObjectName(QStringLiteral("Label7"));
    culoareLL = new QLabel(QStringLiteral("      "), optiuni);
    culoareLL->setObjectName(QStringLiteral("culoareLL"));
    culoareLL->setAutoFillBackground(true);
    culoareLL->setToolTip(QStringLiteral("Click aici pentru a schimba culoarea facturii"));
    // A QLabel has no click signal, so the event filter catches the mouse release on the caption
    // and on the colour sample.
    for (QLabel *l : {Label7, culoareLL})
        l->installEventFilter(this);
    lo->addWidget(Label7, 1, 4);
    lo->addWidget(culoareLL, 1, 5);
    radacina->addWidget(optiuni);

    // ---- buttons
    auto *butoane = new QHBoxLayout;
    auto buton = [&](QPushButton *&b, const char *nume, const QString &text) {
        b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(nume));
        butoane->addWidget(b);
    };
    buton(vizualiz2007BB, "vizualiz2007BB", QStringLiteral("Vizualizare aviz"));
    buton(printeazaInSerieBB, "printeazaInSerieBB", QStringLiteral("Printeaza In Serie Toate AVIZELE"));
    printeazaInSerieBB->setToolTip(QStringLiteral("Listeaza automat la imprimanta toate facturile din lista"));
    buton(BitBtn4, "BitBtn4", QStringLiteral("XLS"));
    BitBtn4->setToolTip(QStringLiteral("Exporta in fisier EXCEL lista"));
    butoane->addStretch(1);
    buton(BitBtn2, "BitBtn2", QStringLiteral("IESIRE"));
    connect(vizualiz2007BB, &QPushButton::clicked, this, [this] { vizualiz2007BBClick(); });
    connect(printeazaInSerieBB, &QPushButton::clicked, this, [this] { printeazaInSerieBBClick(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    radacina->addLayout(butoane);
    // Room for the list on a 1366x768 screen.
    resize(1340, 690);

    // A print from the register counts no copy; in series it goes to the printer.
    tiparesteAviz = [this](int idDoc) {
        // The boxes are read at the moment of printing, so a change made between two prints counts
        // for the second one. When notes are printed in series, the options are read again for
        // each of them.
        OptiuniTiparireAviz o;
        o.inclusivTva = inclusivTVACB->isChecked();
        o.faraStampila = faraStampilaCB->isChecked();
        o.afiseazaPret = afiseazaPretCB->isChecked();
        o.afiseazaTotal = afiseazaTotalCB->isChecked();
        o.ultimulPretFurnizor = afiseazaUltimulPretFurnizorCB->isChecked();
        // An empty text stands for no mark on the note. The text in duplicatEB is kept but not
        // used while the box is unticked.
        o.duplicat = duplicatCB->isChecked() ? duplicatEB->text() : QString();
        o.culoare = culoareAviz;
        o.limba = limbaDBLCB->keyValue();
        o.doiCoduri = principalFM()->optiune99 != 0;
        // printareInSerie alone decides between paper and preview; everything else in the options
        // is the same for both.
        tiparesteAvizEmis(idDoc, o, printareInSerie ? imprimaAviz : previzualizeazaAviz);
    };
}

TavizeVechiFM::~TavizeVechiFM() = default;

// Handles clicks on widgets that have no click handler of their own here. The single clicks are
// passed on to the base class afterwards, so the boxes still behave normally.
bool TavizeVechiFM::eventFilter(QObject *obiect, QEvent *eveniment)
{
    if (eveniment->type() == QEvent::MouseButtonRelease) {
        if (obiect == delaEB)
            delaEBClick();
        else if (obiect == panalaEB)
            panalaEBClick();
        else if (obiect == Label7 || obiect == culoareLL)
            culoareLLClick();
    } else if (eveniment->type() == QEvent::MouseButtonDblClick && obiect == avizEB) {
        avizEBDblClick();
        // Returning true ends the event here; otherwise the line edit would go on with its own
        // double-click handling, which selects a word, on a box that was just emptied.
        return true;
    }
    return platform::ui::Form::eventFilter(obiect, eveniment);
}

// ---------------------------------------------------------------- show, activation, close

void TavizeVechiFM::FormShow()
{
    // Each showing starts with preview as the print target, whatever the flag was when the window
    // was last used.
    printareInSerie = false;
    // If either date is missing, both are set to today, so the period is never half filled. If
    // both are present, the period chosen earlier survives closing and showing the window again.
    if (delaEB->text().trimmed().isEmpty() || panalaEB->text().trimmed().isEmpty()) {
        const QString azi = calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy"));
        delaEB->setText(azi);
        panalaEB->setText(azi);
    }
    avizEB->clear();
    // Must precede incarcaListaAvize, which appends its conditions to this text. Without a fresh
    // start, conditions from an earlier search would still be in it.
    textSelectCurent = textSelectAvize();
    incarcaListaAvize();
    avizEB->setFocus();
    coloaneQ->close();
    // The languages are the columns of the table traducere, apart from the three named here. A
    // language column added to the table therefore appears in the list without a change in the
    // code.
    coloaneQ->setSql(QStringLiteral("select column_name from information_schema.columns where table_name='traducere' "
                                    "and column_name not in ( 'denraport', 'dencamp', 'document')"));
    coloaneQ->open();
    // The combo is reloaded after its query is open and before the key is set, so that romana is
    // looked for in the fresh list. A language chosen earlier is not kept between showings.
    limbaDBLCB->reload();
    limbaDBLCB->setKeyValue(QStringLiteral("romana"));
    const QString culoare = utilityFM()->citesteSetareAlta(1).trimmed();
    bool ok = false;
    const int valoare = culoare.toInt(&ok);
    // The setting can be a number, with red in the lowest byte, or a colour name. 255 gives pure
    // red and 16711680, which is 255 shifted by 16 bits, gives pure blue. An empty setting means
    // black, and a name that Qt doesn't know is turned into black just below.
    culoareAviz = ok ? QColor::fromRgb(valoare & 0xFF, (valoare >> 8) & 0xFF, (valoare >> 16) & 0xFF)
                     : QColor(culoare.isEmpty() ? QStringLiteral("black") : culoare);
    if (!culoareAviz.isValid())
        culoareAviz = Qt::black;
    QPalette paleta = culoareLL->palette();
    paleta.setColor(QPalette::Window, culoareAviz);
    culoareLL->setPalette(paleta);
    // The setting gives the starting state at each showing; ticking the box afterwards affects the
    // prints but is not written back here.
    inclusivTVACB->setChecked(utilityFM()->citesteSetare(66));
}

void TavizeVechiFM::FormActivate()
{
    utilityFM()->inregistreazaFereastra(objectName(), QStringLiteral("Vizualizare/Situatii avize emise"), windowTitle(),
                                        isVisible() ? 1 : 0, QStringLiteral("avizeVechi"));
    utilityFM()->verificaDreptFereastra(this);
}

void TavizeVechiFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    // Both queries are closed with the window; FormShow gives them their text and opens them
    // again.
    avizeVechiQ->close();
    coloaneQ->close();
}

void TavizeVechiFM::BitBtn2Click()
{
    close();
}

// ---------------------------------------------------------------- the list

QString TavizeVechiFM::textSelectAvize() const
{
    // No ORDER BY inside: the sort finds the list's own at the end. Lines
    // without a product never have a movement: they do not count as left out.
    return QStringLiteral(
        "SELECT d.nrdoc, d.iddoc, d.datadoc, d.nrfact, d.descrieredoc, d.username, d.tipdoc, f.codfiscal, f.idfirma, "
        "d.copie, d.idang, CASE WHEN d.stare = 'A' THEN 0 ELSE d.valdoc END AS valdoc, "
        "CAST(CASE WHEN d.stare = '1' THEN f.denfirma WHEN d.stare = 'A' THEN '** ANULAT **' ELSE '' END "
        "AS varchar(254)) AS denfirma, f.nrregcom, f.adrfirma, j.denjudet, d.obs, d.obsnir, d.valdoc, d.stare, "
        "d.codvaluta, d.altedate, d.a5, d.datalivrare, d.oralivrare, d.serie, d.nr, "
        "CAST(date_part('year', d.datadoc) AS integer) AS an, "
        "(SELECT count(*) FROM repereaviz ra WHERE ra.iddoc = d.iddoc AND ra.idreper > 0 AND NOT EXISTS "
        "(SELECT 1 FROM miscare m WHERE m.idreperaviz = ra.idreperaviz)) AS nusuntinmiscare, "
        "d.maimultepepagina, d.docintern, d.inchis, "
        "CAST(CASE WHEN d.docintern IS NOT NULL THEN 'AVIZ INTERN' ELSE '' END AS varchar(254)) AS sdocintern, "
        "CAST(CASE WHEN d.inchis IS NOT NULL THEN 'NU SE FACTUREAZA' ELSE '' END AS varchar(254)) AS sinchis, "
        "CAST((SELECT CASE WHEN sum(ra.cantitate_ramasa) = 0 THEN 'INTEGRAL' WHEN sum(ra.cantitate_ramasa) <> "
        "sum(ra.cantitate) THEN 'PARTIAL' ELSE '' END FROM repereaviz ra WHERE ra.iddoc = d.iddoc) AS varchar(254)) "
        "AS facturat, "
        "CAST((SELECT string_agg(DISTINCT trim(fa.nrfactura) || '/' || to_char(fa.datafactura, 'DD.MM.YYYY'), '; ') "
        "FROM factura fa WHERE fa.idfactura IN (SELECT fi.idfactura FROM repereaviz fi JOIN repereaviz ra "
        "ON ra.idreperaviz = fi.i_idreperaviz WHERE ra.iddoc = d.iddoc)) AS varchar(254)) AS listafacturi, "
        "(SELECT a.nume || ' ' || a.prenume FROM firmaagent fag JOIN angajat a ON a.idang = fag.idang "
        "WHERE fag.idfirma = d.idfirma AND fag.idfirmaagent = (SELECT min(fa2.idfirmaagent) FROM firmaagent fa2 "
        "WHERE fa2.idfirma = d.idfirma)) AS agent, "
        "d.afiseazacutva, CASE WHEN d.afiseazacutva = 1 THEN 'X' ELSE '' END AS xafiseazacutva, fpl.*, f.*, "
        "CASE WHEN d.stare = 'A' THEN 0 ELSE (SELECT round(COALESCE(sum(ra.cantitate * ra.pretfaratva * "
        "(1 + COALESCE(ra.coeficient, 0) / 100) * CASE WHEN ra.faratva = 1 THEN 1 + COALESCE(ra.cotatva, 0) / 100 "
        "ELSE 1 END), 0), 2) FROM repereaviz ra WHERE ra.iddoc = d.iddoc) END AS valdoccutva, d.uit "
        "FROM doc d LEFT JOIN firma f ON f.idfirma = d.idfirma LEFT OUTER JOIN judet j ON j.codjudet = f.codjudet "
        "LEFT OUTER JOIN firmapunctlucru fpl ON fpl.idfirmapunctlucru = d.idfirmapunctlucru "
        "WHERE d.tipdoc = 'AE'");
}

// Loads the list for the period, narrowed by the text boxes that are filled in. The caller must
// have set textSelectCurent to the plain text of textSelectAvize. All conditions are joined with
// AND, and the texts are bound as parameters, never pasted into the SQL.
void TavizeVechiFM::incarcaListaAvize()
{
    avizeVechiQ->close();
    avizeVechiQ->clearParams();
    avizeVechiQ->setSql(textSelectAvize());
    struct Filtru
    {
        QLineEdit *camp;
        const char *parametru;
        const char *conditie;
    };
    // The order of the rows matters, because the loop looks for a parameter by searching the SQL
    // text. ":padrfirma" is also the beginning of ":padrfirmapunctlucru", and ":pobservatii" of
    // ":pobservatiiBeneficiar". The shorter name must come first; after the longer one it would
    // seem to be present already and its condition would be left out. A space in a product name
    // matches anything: "ciment alb" becomes "%CIMENT%ALB%".
    const Filtru filtre[] = {
        {beneficiarEB, "pdenfirma", " AND upper(denfirma) LIKE upper(:pdenfirma)"},
        {denProdusEB, "pdenprodus",
         " AND d.iddoc IN (SELECT iddoc FROM repereaviz WHERE upper(denprodus) LIKE "
         "replace(upper(:pdenprodus), ' ', '%') )"},
        {adresaEB, "padrfirma", " AND upper(adrfirma) LIKE upper(:padrfirma)"},
        {observatiiEB, "pobservatii", " AND upper(obsnir) LIKE upper(:pobservatii)"},
        {observatiiBeneficiarEB, "pobservatiiBeneficiar", " AND upper(obsbeneficiar) LIKE upper(:pobservatiiBeneficiar)"},
        {adresapunctlucruEB, "padrfirmapunctlucru", " AND upper(adrfirmapunctlucru) LIKE upper(:padrfirmapunctlucru)"},
    };
    for (const Filtru &f : filtre) {
        const QString text = f.camp->text().trimmed();
        const QString parametru = QLatin1String(f.parametru);
        if (!text.isEmpty() && !avizeVechiQ->sql().contains(QLatin1Char(':') + parametru)) {
            // The conditions pile up in textSelectCurent, and the query gets the whole text each
            // time. With a beneficiary and an address filled in, the second round sends both
            // conditions.
            textSelectCurent += QLatin1String(f.conditie);
            avizeVechiQ->setSql(textSelectCurent);
        }
        // A value is bound only if its placeholder is in the SQL, so an empty box adds neither a
        // condition nor a parameter.
        if (avizeVechiQ->sql().contains(QLatin1Char(':') + parametru))
            avizeVechiQ->setParam(parametru, QString(QLatin1Char('%') + text + QLatin1Char('%')));
    }
    // Kept without ORDER BY, since DBGrid1TitleClick appends its own. That method binds nothing,
    // so it relies on the values set in this one. Both ends of the period are included.
    sqlBaza = avizeVechiQ->sql() + QStringLiteral(" and datadoc >=:pdatastart and datadoc <=:pdatafinal ");
    avizeVechiQ->setParam(QStringLiteral("pdatastart"), utilityFM()->convertesteDataPentruSql(delaEB->text()));
    avizeVechiQ->setParam(QStringLiteral("pdatafinal"), utilityFM()->convertesteDataPentruSql(panalaEB->text()));
    // No column has index -1, so the first click on any header after a search sorts ascending.
    coloanaOrdonare = -1;
    avizeVechiQ->setSql(sqlBaza + QStringLiteral(" order by d.datadoc desc, d.nrdoc desc"));
    avizeVechiQ->open();
}

void TavizeVechiFM::BitBtn3Click()
{
    // Starts again from the plain text, so that conditions of the previous search do not stay
    // behind when their boxes have been emptied.
    textSelectCurent = textSelectAvize();
    modCautare = 2;
    incarcaListaAvize();
    if (avizeVechiQ->isEmpty())
        platform::ui::message(QStringLiteral("Nu exista avize in aceasta perioada"), QString());
}

// Searches by number alone, through all dates: the period and the other boxes are left out. "123"
// is bound as "%123%" and so finds "AB1234" as well. With an empty number all the notes are
// listed, oldest first.
void TavizeVechiFM::okBBClick()
{
    modCautare = 1;
    avizeVechiQ->close();
    avizeVechiQ->clearParams();
    textSelectCurent = textSelectAvize();
    // The base text is kept without an order here too, so a click on a header works the same after
    // either search.
    sqlBaza = textSelectCurent;
    coloanaOrdonare = -1;
    const QString text = avizEB->text().trimmed();
    if (!text.isEmpty()) {
        sqlBaza += QStringLiteral(" AND d.nrdoc LIKE :pnrdoc");
        // Bound after clearParams, which has removed the parameters of the period search; their
        // placeholders are not in this text.
        avizeVechiQ->setParam(QStringLiteral("pnrdoc"), QString(QLatin1Char('%') + text + QLatin1Char('%')));
        avizeVechiQ->setSql(sqlBaza);
    } else {
        avizeVechiQ->setSql(sqlBaza + QStringLiteral(" order by d.datadoc, d.nrdoc"));
    }
    avizeVechiQ->open();
    if (avizeVechiQ->isEmpty())
        platform::ui::message(QStringLiteral("Nu a fost gasit avizul!"), QString());
}

// Enter starts the search and is cleared, so it does not reach the box. Other keys are turned to
// capitals because the number is compared by LIKE without upper(), which distinguishes case.
void TavizeVechiFM::avizEBKeyPress(QChar &tasta)
{
    if (tasta == QLatin1Char('\r') || tasta == QLatin1Char('\n')) {
        tasta = QChar();
        okBBClick();
        return;
    }
    tasta = tasta.toUpper();
}

void TavizeVechiFM::avizEBDblClick()
{
    avizEB->clear();
}

void TavizeVechiFM::delaEBClick()
{
    alegeDataInCaseta(delaEB);
}

void TavizeVechiFM::panalaEBClick()
{
    alegeDataInCaseta(panalaEB);
}

void TavizeVechiFM::DBGrid1TitleClick(int coloana)
{
    // One row or none needs no sorting, and before the first search there is no text to rerun.
    if (!avizeVechiQ->isActive() || avizeVechiQ->recordCount() <= 1 || sqlBaza.isEmpty())
        return;
    if (coloana < 0 || coloana >= avizeVechiQ->fieldCount())
        return;
    // By the column's place in the select list: several joined tables share
    // names (denfirma, valdoc, idfirma...), and the grid shows the first.
    // The same column again reverses the order.
    ordonareDescrescatoare = coloana == coloanaOrdonare && !ordonareDescrescatoare;
    coloanaOrdonare = coloana;
    // Read before the query is closed, so that the same note can be made current again after the
    // rows have changed places.
    const QVariant cheie = avizeVechiQ->field(QStringLiteral("iddoc")).value();
    avizeVechiQ->close();
    // SQL counts the columns of ORDER BY from 1, the grid from 0. A first click on column 2 gives
    // "order by 3 ASC", a second one "order by 3 DESC", a third one ASC again.
    avizeVechiQ->setSql(sqlBaza + QStringLiteral(" order by ") + QString::number(coloana + 1)
                        + (ordonareDescrescatoare ? QStringLiteral(" DESC") : QStringLiteral(" ASC")));
    avizeVechiQ->open();
    if (cheie.isValid())
        avizeVechiQ->locate(QStringLiteral("iddoc"), cheie);
}

// The delegate calls this while painting, with the row being drawn. The values are therefore read
// by row through fieldAt and the current record is left alone; moving it would change the
// selection and fire the signals tied to it. Colours left invalid mean a normal row.
TavizeVechiFM::CuloriRand TavizeVechiFM::DBGrid1DrawColumnCell(int rand) const
{
    CuloriRand c;
    if (!avizeVechiQ->isActive() || rand < 0 || rand >= avizeVechiQ->recordCount())
        return c;
    auto camp = [&](const char *nume) {
        return avizeVechiQ->fieldAt(rand, avizeVechiQ->fieldIndex(QString::fromLatin1(nume)));
    };
    // The count covers the product lines of the note that have no stock movement. A single such
    // line among many is enough to mark the whole row.
    if (camp("nusuntinmiscare").asInteger() > 0) {
        c.fundal = QColor(0xFF, 0xFF, 0xE1); // the info colour
        c.font = Qt::red;
    }
    // A cancelled note is red even when no line is without a movement; it then keeps the normal
    // background. If both conditions hold, the row has the info background and red text.
    if (camp("stare").asString().trimmed() == QLatin1String("A"))
        c.font = Qt::red;
    return c;
}

void TavizeVechiFM::DBGrid1DblClick()
{
    vizualiz2007BBClick();
}

// Follows the current record and sets the last supplier price option by its client. When the
// client is the issuing firm itself and option 172 is on, the box is ticked; with the option off
// it stays as it was. For any other client it is unticked, so a tick set by hand is lost on moving
// to such a note.
void TavizeVechiFM::avizeVechiDSDataChange()
{
    if (!avizeVechiQ->isActive() || avizeVechiQ->isEmpty())
        return;
    TutilityFM *u = utilityFM();
    const QString client = u->codNumericFirma(avizeVechiQ->field(QStringLiteral("codfiscal")).asString());
    const QString emitent = u->codNumericFirma(principalFM()->codFiscalEmitent);
    // An empty code is never taken as the issuer's own, even if the issuer's code is empty too.
    if (!client.isEmpty() && client == emitent) {
        if (principalFM()->optiune172 != 0)
            afiseazaUltimulPretFurnizorCB->setChecked(true);
    } else {
        afiseazaUltimulPretFurnizorCB->setChecked(false);
    }
}

// Returns 0 when the list is closed or empty, so callers treat 0 and below as nothing selected.
int TavizeVechiFM::idDocSelectat() const
{
    if (!avizeVechiQ->isActive() || avizeVechiQ->isEmpty())
        return 0;
    return avizeVechiQ->field(QStringLiteral("iddoc")).asInteger();
}

// Runs the present query again with the same text and values, so the filter and the order stay.
// The note's id is read before closing, as the current record is lost with the old rows.
void TavizeVechiFM::reimprospateazaLista()
{
    const QVariant cheie = avizeVechiQ->isEmpty() ? QVariant() : avizeVechiQ->field(QStringLiteral("iddoc")).value();
    avizeVechiQ->close();
    avizeVechiQ->open();
    if (cheie.isValid())
        avizeVechiQ->locate(QStringLiteral("iddoc"), cheie);
}

// ---------------------------------------------------------------- print options and buttons

void TavizeVechiFM::duplicatCBClick()
{
    duplicatEB->setEnabled(duplicatCB->isChecked());
}

// Any result but Accepted sets black, the same fallback as in FormShow. The colour is kept in
// culoareAviz for the prints that follow and is not stored, so the next showing reads the setting
// again.
void TavizeVechiFM::culoareLLClick()
{
    QColorDialog dialog(culoareAviz, this);
    const int rezultat = platform::ui::showModal(&dialog);
    culoareAviz = rezultat == QDialog::Accepted ? dialog.selectedColor() : QColor(Qt::black);
    QPalette paleta = culoareLL->palette();
    paleta.setColor(QPalette::Window, culoareAviz);
    culoareLL->setPalette(paleta);
}

void TavizeVechiFM::BitBtn4Click()
{
    // The title carries the period as text, taken from the date boxes at the moment of export.
    office::exportaGridInExcel(DBGrid1, QStringLiteral("Lista AVIZE"),
                       QStringLiteral("Avize Emise in perioada ") + delaEB->text() + QStringLiteral(" - ")
                           + panalaEB->text());
}

// The one way to print a note, shared by the button, the double click in the list and the printing
// in series. It does nothing when no note is selected or no print function is set.
void TavizeVechiFM::vizualiz2007BBClick()
{
    const int idDoc = idDocSelectat();
    if (idDoc > 0 && tiparesteAviz)
        tiparesteAviz(idDoc);
}

void TavizeVechiFM::printeazaInSerieBBClick()
{
    // The callback takes no argument: it prints the note that is current in avizeVechiQ when it is
    // called. While printareInSerie is true, tiparesteAviz sends that note to the printer instead
    // of the preview.
    tiparesteListaInSerie(*avizeVechiQ, QStringLiteral("avizelor"), printareInSerie, [this] { vizualiz2007BBClick(); });
}

// ---------------------------------------------------------------- a note's lines into the entry window

void TavizeVechiFM::incarcaAvizInFereastraAviz()
{
    // With no note selected the method ends before it touches the entry window, whose lines stay
    // as they are.
    const int idDoc = idDocSelectat();
    if (idDoc <= 0)
        return;
    platform::Query q(principalFM()->facturareDB);
    // A price with faratva 1 is already without VAT; otherwise the VAT is taken out. The value is
    // rounded once, from the unrounded price: 10 with 19% VAT gives 8.40 as the price, but three
    // pieces give 25.21, not 3 x 8.40 = 25.20. Where the number of decimals is missing, 2 is used.
    q.setSql(QStringLiteral(
        "SELECT ra.*, CASE WHEN ra.faratva = 1 THEN ra.pretfaratva ELSE round(ra.pretfaratva / (1 + "
        "COALESCE(ra.cotatva, 0) / 100), COALESCE(ra.nrzecimalepu, 2)) END AS pretfaratvacalculat, "
        "CASE WHEN ra.faratva = 1 THEN round(ra.pretfaratva * ra.cantitate, 2) ELSE round(ra.pretfaratva / (1 + "
        "COALESCE(ra.cotatva, 0) / 100) * ra.cantitate, 2) END AS valoare, g.den AS dengestiune, n.cod AS codprodus "
        "FROM repereaviz ra LEFT JOIN gestiune g ON g.idgestiune = ra.idgestiune "
        "LEFT JOIN nomenclator n ON n.idreper = ra.idreper WHERE ra.iddoc = :piddoc ORDER BY ra.idreperaviz"));
    q.setParam(QStringLiteral("piddoc"), idDoc);
    q.open();
    TavizExp2FM *f = avizExp2FM();
    TprincipalFM *p = principalFM();
    // The note's lines replace those already in the entry window; they are not added to them.
    f->ListView1->clear();
    for (q.first(); !q.eof(); q.next()) {
        auto camp = [&q](const char *nume) { return q.field(QLatin1String(nume)); };
        const int i = f->adaugaLinieGoala();
        f->seteazaTextLinie(i, f->colDenumire, camp("denprodus").asString());
        f->seteazaTextLinie(i, f->colCod, camp("codprodus").asString());
        f->seteazaTextLinie(i, f->colUm, camp("um").asString());
        f->seteazaTextLinie(i, f->colCantitate, avizexp2::formatat(camp("cantitate").asFloat(), p->optiune29));
        // The price without VAT, as worked out by the query. The price as it was stored goes into
        // colPret further down, and colFaraTva tells how that one is to be read.
        f->seteazaTextLinie(i, f->colPretFaraTva,
                            avizexp2::formatat(camp("pretfaratvacalculat").asFloat(), p->optiune133));
        // Always two decimals, matching the rounding in the query, whereas quantities and prices
        // follow options 29 and 133.
        f->seteazaTextLinie(i, f->colValFaraTva, avizexp2::formatat(camp("valoare").asFloat(), 2));
        f->seteazaTextLinie(i, f->colDepozit, camp("dengestiune").asString());
        // Identifiers are passed as exact text, apart from the number formatting used for
        // quantities and prices.
        f->seteazaTextLinie(i, f->colIdGest, camp("idgestiune").asExactText());
        f->seteazaTextLinie(i, f->colIdReper, camp("idreper").asExactText());
        f->seteazaTextLinie(i, f->colPret, avizexp2::formatat(camp("pretfaratva").asFloat(), p->optiune133));
        f->seteazaTextLinie(i, f->colCotaTva, utilityFM()->formateazaNumarGeneral(camp("cotatva").asFloat()));
        f->seteazaTextLinie(i, f->colFaraTva, camp("faratva").asExactText());
        // The mark is "1" only for a line that has a product, and only with option 2 on; a line of
        // free text gets "0".
        f->seteazaTextLinie(i, f->colFaraValidareStoc,
                            p->optiune2 != 0 && camp("idreper").asInteger() > 0 ? QStringLiteral("1")
                                                                               : QStringLiteral("0"));
    }
    // The total needs all the lines in place, so it comes after the loop. The entry boxes are
    // emptied last, so that the window opens without leftovers from an earlier line.
    f->calculeazaTotalAviz();
    f->golesteCampuriLinie();
    f->stocEB->clear();
    // The window is modal: the method returns after the user has closed it.
    platform::ui::showModal(f);
}

// ---------------------------------------------------------------- a note's lines onto the till

avizevechi::BonFiscalDinAviz &avizevechi::bonFiscalDinAviz()
{
    // One function shared by the whole program, returned by reference so that it can be set from
    // outside. Until that happens it is empty, and incarcaAvizInBonFiscal does nothing.
    static BonFiscalDinAviz bon;
    return bon;
}

void TavizeVechiFM::incarcaAvizInBonFiscal(bool pastreazaLiniile)
{
    const avizevechi::BonFiscalDinAviz &bon = avizevechi::bonFiscalDinAviz();
    const int idDoc = idDocSelectat();
    if (!bon || idDoc <= 0)
        return;
    // Prices with VAT on the till: a price typed without VAT gets it added,
    // one typed with VAT gives the price without it.
    platform::Query q(principalFM()->facturareDB);
    // The price is worked out both ways from faratva, and the value always includes VAT. It is
    // rounded once: a price of 8.40 without VAT at 19% becomes 10.00 with VAT, but three pieces
    // give 29.99, not 30.00, because 8.40 x 1.19 x 3 is 29.988.
    q.setSql(QStringLiteral(
        "SELECT ra.denprodus, ra.cantitate, ra.um, ra.cotatva, ra.idreper, ra.cod, ra.idgestiune, ra.idacciza, "
        "ra.lot, ra.dataexpirare, ra.idrepernir, g.den, "
        "CASE WHEN ra.faratva = 0 THEN round(ra.pretfaratva / (1 + COALESCE(ra.cotatva, 0) / 100), "
        "COALESCE(ra.nrzecimalepu, 2)) ELSE ra.pretfaratva END AS pretfaratva, "
        "CASE WHEN ra.faratva = 0 THEN ra.pretfaratva ELSE round(ra.pretfaratva * (1 + COALESCE(ra.cotatva, 0) / 100), "
        "COALESCE(ra.nrzecimalepu, 2)) END AS pretcutva, "
        "CASE WHEN ra.faratva = 0 THEN round(ra.pretfaratva * ra.cantitate, 2) ELSE round(ra.pretfaratva * (1 + "
        "COALESCE(ra.cotatva, 0) / 100) * ra.cantitate, 2) END AS valoare "
        "FROM repereaviz ra LEFT JOIN gestiune g ON g.idgestiune = ra.idgestiune "
        "WHERE ra.iddoc = :piddoc ORDER BY ra.idreperaviz"));
    q.setParam(QStringLiteral("piddoc"), idDoc);
    q.open();
    // The till's cells that a note fills; the others stay empty.
    enum Celula {
        // The numbers are positions in the list of cells handed over, so they must agree with the
        // receiver. Positions 4 to 6 and 16 to 28 are not filled. NumarCelule is the length of the
        // list, one more than the last position, and has to grow if a later cell is added.
        Cantitate = 0,
        Um = 1,
        PretNomenclator = 2,
        Valoare = 3,
        CotaTva = 7,
        IdReper = 8,
        Cod = 9,
        IdGestiune = 10,
        Gestiune = 11,
        PretFaraTva = 12,
        PretCuTva = 13,
        FaraTva = 14,
        IdAcciza = 15,
        Lot = 29,
        DataExpirare = 30,
        IdReperNir = 31,
        NumarCelule = 32
    };
    TutilityFM *u = utilityFM();
    QList<avizevechi::LinieBon> linii;
    for (q.first(); !q.eof(); q.next()) {
        auto camp = [&q](const char *nume) { return q.field(QLatin1String(nume)); };
        // A missing value becomes an empty cell, not a 0 that would look like a real quantity or
        // price.
        auto numar = [&](const char *nume) {
            return camp(nume).isNull() ? QString() : u->formateazaNumarGeneral(camp(nume).asFloat());
        };
        avizevechi::LinieBon l;
        l.denumire = camp("denprodus").asString();
        QStringList &c = l.celule;
        // The list must have its full length before the assignments below, since indexing a
        // QStringList does not extend it.
        for (int i = 0; i < NumarCelule; ++i)
            c << QString();
        c[Cantitate] = numar("cantitate");
        c[Um] = camp("um").asString();
        c[PretNomenclator] = numar("pretcutva");
        c[Valoare] = numar("valoare");
        c[CotaTva] = numar("cotatva");
        c[IdReper] = camp("idreper").asExactText();
        c[Cod] = camp("cod").asString();
        c[IdGestiune] = camp("idgestiune").asExactText();
        c[Gestiune] = camp("den").asString();
        c[PretFaraTva] = numar("pretfaratva");
        // Both cells hold the price with VAT from the query, so they cannot differ.
        c[PretCuTva] = c[PretNomenclator];
        // Always "0", whatever the note says: the price put in the cells above already includes
        // VAT, and 0 is the value the query reads as a price with VAT.
        c[FaraTva] = QStringLiteral("0");
        c[IdAcciza] = camp("idacciza").asExactText();
        c[Lot] = camp("lot").asString();
        // The date is converted only when there is one, so a product without an expiry date leaves
        // the cell empty.
        c[DataExpirare] = camp("dataexpirare").isNull()
                              ? QString()
                              : camp("dataexpirare").asDate().toString(QStringLiteral("dd.MM.yyyy"));
        c[IdReperNir] = camp("idrepernir").asExactText();
        linii << l;
    }
    // The lines are handed over in one call, after the whole note has been read. pastreazaLiniile
    // is passed on unchanged; keeping or dropping the lines already on the till is left to the
    // receiver.
    bon(linii, pastreazaLiniile);
}

void TavizeVechiFM::Pastreazaproduseledejaincarcate1Click()
{
    // The two menu entries differ just in this flag: true asks for the lines already loaded to be
    // kept, false for them to be replaced.
    incarcaAvizInBonFiscal(true);
}

void TavizeVechiFM::NUpastraproduseledejaincarcate1Click()
{
    incarcaAvizInBonFiscal(false);
}
