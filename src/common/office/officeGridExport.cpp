/*
 * Exports the shown columns of a grid or list to a new Excel or Calc sheet. One routine lays out
 * title, captions, records and footer, while a source object lists the columns, walks the rows and
 * gives each cell's text; for Excel it also decides between number and text. The source has to be
 * set to its first row before it is read, and walking a grid moves the dataset's own current
 * record. A cell that cannot be read or written does not stop the export.
 */
#include "common/office/officeGridExport.h"

#include "app/principal.h"
#include "common/office/officeAutomation.h"
#include "common/office/officeCells.h"
#include "common/office/officeProgress.h"
#include "common/utility.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QTreeWidgetItem>

#include <stdexcept>

namespace office {

namespace {

const QString kCampNedefinit = QStringLiteral("CAMP NEDEFINIT");

// A shown column as the sources hand it to exporta. List columns keep the defaults of the last two
// members, since their texts are reached by index alone.
struct Coloana
{
    int index;         // the grid's (or list's) own column
    QString titlu;
    int camp = -1;     // the dataset's field
    bool virgulaMobila = false;
};

// Where the rows of an export come from, and how a data cell is read and written.
class Sursa
{
public:
    virtual ~Sursa() = default;
    virtual int numarRanduri() const = 0;
    virtual QVector<Coloana> coloaneAfisate() const = 0;
    virtual void primul() = 0;
    virtual bool laSfarsit() const = 0;
    virtual void urmatorul() = 0;
    // The text of a column of the current row; raises when it cannot be read.
    virtual QString citeste(const Coloana &coloana) const = 0;
    // Writes the text of a column (already read) to an Excel cell.
    virtual void scrieExcel(const FoaieDeCalcul &f, int rand, int cod, const Coloana &coloana,
                            const QString &text) const = 0;
};

// Whether a dataset column holds floating-point numbers. The dataset shows it
// only through its texts: a number column gives the decimal separator in
// force where the server wrote a point; integer, date and text columns do not.
bool esteVirgulaMobila(const platform::Query &q, int camp)
{
    for (int r = 0; r < q.recordCount(); ++r) {
        const QVariant valoare = q.valueAt(r, camp);
        const int tip = valoare.metaType().id();
        if (tip == QMetaType::Double || tip == QMetaType::Float)
            return true;
        if (tip != QMetaType::QString)
            continue;
        const platform::Field f = q.fieldAt(r, camp);
        // The text the dataset shows is compared with that of a field built from the raw value:
        // "12.5" shown as "12,5" differs and marks the column. Null fields are passed over, as
        // they say nothing about the type.
        if (!f.isNull() && f.asString() != platform::Field(f.name(), valoare, false).asString())
            return true;
    }
    return false;
}

class SursaGrid : public Sursa
{
public:
    explicit SursaGrid(platform::ui::DbGrid *grid)
        : m_grid(grid)
        , m_q(grid->dataset())
    {
    }

    int numarRanduri() const override { return m_q ? m_q->recordCount() : 0; }

    QVector<Coloana> coloaneAfisate() const override
    {
        QVector<Coloana> coloane;
        const platform::DatasetModel *model = m_grid->datasetModel();
        for (int c = 0; c < model->columnCount(); ++c) {
            if (m_grid->isColumnHidden(c) || m_grid->columnWidth(c) < 1)
                continue;
            Coloana coloana{c, model->headerData(c, Qt::Horizontal).toString()};
            coloana.camp = model->fieldColumn(c);
            // Worked out once per column here, since the scan can run through the whole dataset.
            // The checks before it keep it from a missing dataset or a negative field number.
            coloana.virgulaMobila = m_q && coloana.camp >= 0 && esteVirgulaMobila(*m_q, coloana.camp);
            coloane.append(coloana);
        }
        return coloane;
    }

    void primul() override
    {
        if (m_q)
            m_q->first();
    }
    // A grid without a dataset is at its end at once, so the loop in exporta never reaches
    // urmatorul or citeste, which need the dataset.
    bool laSfarsit() const override { return !m_q || m_q->eof(); }
    void urmatorul() override { m_q->next(); }

    QString citeste(const Coloana &coloana) const override
    {
        if (coloana.camp < 0)
            throw std::out_of_range("no field");
        return m_q->field(coloana.camp).asString();
    }

    void scrieExcel(
        const FoaieDeCalcul& f, int rand, int cod, const Coloana& coloana, const QString& text) const override
    {
        const ComenziAutomatizare &k = f.comenzi;
        if (coloana.virgulaMobila) {
            // Grouping points out, then read with the decimal separator in force; "" is 0.
            const QString mii(utilityFM()->setariFormat.thousandSeparator);
            // With '.' for grouping and ',' for decimals, "1.234,50" is written as 1234.5. An
            // exception from the conversion ends in exporta's cell handler, which reports it and
            // goes on.
            const double numar = utilityFM()->textInNumarFaraSeparator(text, mii);
            scrieNumarCelulaExcelStil(
                k.rangeGet, k.valueSet, f.foaie, rand, cod, numar, 1, 10, QStringLiteral("Normal"));
        } else {
            scrieTextCelulaExcelStil(k.rangeGet, k.valueSet, f.foaie, rand, cod, text, 2, 10, QStringLiteral("Normal"));
        }
    }

private:
    platform::ui::DbGrid *m_grid;
    platform::Query *m_q;
};

class SursaLista : public Sursa
{
public:
    explicit SursaLista(platform::ui::ListView *lista)
        : m_lista(lista)
    {
    }

    int numarRanduri() const override { return m_lista->itemCount(); }

    QVector<Coloana> coloaneAfisate() const override
    {
        QVector<Coloana> coloane;
        for (int c = 0; c < m_lista->columnCount(); ++c) {
            if (m_lista->isColumnHidden(c) || m_lista->columnWidth(c) < 1)
                continue;
            coloane.append({c, m_lista->headerItem()->text(c)});
        }
        return coloane;
    }

    void primul() override { m_rand = 0; }
    bool laSfarsit() const override { return m_rand >= m_lista->itemCount(); }
    void urmatorul() override { ++m_rand; }

    // Column 0 is the item's caption, column i its sub-item i - 1.
    QString citeste(const Coloana &coloana) const override
    {
        const QTreeWidgetItem *element = m_lista->item(m_rand);
        // A row may hold fewer texts than the list has columns: with two texts, column 2 raises
        // here, and exporta writes the placeholder instead.
        if (!element || coloana.index >= element->columnCount())
            throw std::out_of_range("no sub-item");
        return element->text(coloana.index);
    }

    void scrieExcel(const FoaieDeCalcul &f, int rand, int cod, const Coloana &, const QString &text) const override
    {
        const ComenziAutomatizare &k = f.comenzi;
        const QString normal = QStringLiteral("Normal");
        // Blank texts skip the conversion, which would turn an empty one into 0.
        if (!text.trimmed().isEmpty()) {
            // A list gives no column types, so each remaining text is tried as a number, with
            // points taken as grouping: "1.250" is written as 1250. The write is inside the try
            // too, so an error there also ends in the text form.
            try {
                const double numar = utilityFM()->textInNumarFaraSeparator(text, QStringLiteral("."));
                scrieNumarCelulaExcelStil(k.rangeGet, k.valueSet, f.foaie, rand, cod, numar, 2, 10, normal);
                return;
            } catch (const std::exception &) {
                // not a number: written as text
            }
        }
        scrieTextCelulaExcelStil(k.rangeGet, k.valueSet, f.foaie, rand, cod, text, 2, 10, normal);
    }

private:
    platform::ui::ListView *m_lista;
    int m_rand = 0;
};

QString mesajEroare(const std::exception &e)
{
    if (const auto *a = dynamic_cast<const platform::sheet::AutomationError *>(&e))
        return a->message();
    return QString::fromUtf8(e.what());
}

void exporta(Sursa &sursa, const QString &titlu, const QString &subtitlu)
{
    const QVector<Coloana> coloane = sursa.coloaneAfisate();
    ProgresExport progres(sursa.numarRanduri());

    FoaieDeCalcul f;
    // The second call needs the started program and is not made when none starts. In that case
    // pornesteProgramul has already shown its message, so only the progress display is left to
    // close.
    if (!f.pornesteProgramul(principalFM()->optiune121 != 0) || !f.obtineFoaia()) {
        progres.inchide();
        return;
    }
    const ComenziAutomatizare &k = f.comenzi;
    const bool excel = f.excelFolosit;

    // Title and subtitle in column B; the rows stand one lower in Calc.
    int rand = 1;
    if (excel) {
        scrieTextCelulaExcelStil(k.rangeGet, k.valueSet, f.foaie, rand, 66, titlu, 1, 14, QStringLiteral("Normal"));
        seteazaProprietateDomeniuExcel(k.rangeGet, k.valueSet, f.foaie, QStringLiteral("B1:B1"),
                                       QStringLiteral("WrapText"), QStringLiteral("false"));
    } else {
        scrieCelulaCalc(f.foaie, rand, 66, titlu, 14);
    }
    ++rand;
    // Without a subtitle no row is kept for it and the table moves up by one: randAntet becomes 4
    // with a subtitle and 3 without.
    if (!subtitlu.trimmed().isEmpty()) {
        if (excel) {
            scrieTextCelulaExcelStil(
                k.rangeGet, k.valueSet, f.foaie, rand, 66, subtitlu, 1, 10, QStringLiteral("Normal"));
            seteazaProprietateDomeniuExcel(k.rangeGet, k.valueSet, f.foaie, QStringLiteral("B2:B2"),
                                           QStringLiteral("WrapText"), QStringLiteral("false"));
        } else {
            scrieCelulaCalc(f.foaie, rand, 66, subtitlu, 14);
        }
        ++rand;
    }

    // Captions after one empty row, the shown columns side by side from A.
    const int randAntet = rand + 1;
    int cod = 65;
    for (const Coloana &coloana : coloane) {
        if (excel) {
            scrieTextCelulaExcelStil(k.rangeGet, k.valueSet, f.foaie, randAntet, cod, coloana.titlu, 3, 10,
                                     QStringLiteral("Bold"));
        } else {
            scrieCelulaCalcIngrosat(f.foaie, randAntet, cod, coloana.titlu, 10, QStringLiteral("Bold"));
            f.coloreazaCelulaCalc(randAntet, cod);
        }
        ++cod;
    }
    // Three columns give 68, one past the last letter C, so with captions on row 4 the header
    // range becomes "A4:C4".
    const int codDupaUltima = 65 + static_cast<int>(coloane.size());
    if (excel) {
        const QString antet = adresaCelulaExcel(randAntet, 65) + QLatin1Char(':')
            + adresaCelulaExcel(randAntet, codDupaUltima - 1);
        coloreazaDomeniuExcel(k.rangeGet, k.valueSet, f.foaie, antet, 36);
        seteazaProprietateDomeniuExcel(k.rangeGet, k.valueSet, f.foaie, antet, QStringLiteral("WrapText"),
                                       QStringLiteral("true"));
    }

    // One row per record after one more empty row; a cell that cannot be
    // written is reported and the export goes on.
    rand = randAntet + 2;
    sursa.primul();
    while (!sursa.laSfarsit()) {
        cod = 65;
        for (const Coloana &coloana : coloane) {
            QString text;
            bool citit = true;
            // Reading has its own try block so that an unreadable value still fills its cell, with
            // the placeholder, and raises no warning of its own. The placeholder then goes out as
            // plain text, past the source's number handling.
            try {
                text = sursa.citeste(coloana);
            } catch (const std::exception &) {
                text = kCampNedefinit;
                citit = false;
            }
            try {
                if (!excel)
                    scrieCelulaCalc(f.foaie, rand, cod, text, 10);
                else if (citit)
                    sursa.scrieExcel(f, rand, cod, coloana, text);
                else
                    scrieTextCelulaExcelStil(k.rangeGet, k.valueSet, f.foaie, rand, cod, text, 2, 10,
                                             QStringLiteral("Normal"));
            } catch (const std::exception &e) {
                platform::ui::warning(QStringLiteral("Eroare coloana ") + coloana.titlu + QStringLiteral("\r\n")
                                          + mesajEroare(e),
                                      QStringLiteral("Atentionare"));
            }
            // Stands outside both try blocks, so after a failed cell the following ones still land
            // in their own columns.
            ++cod;
        }
        ++rand;
        sursa.urmatorul();
        progres.randScris();
    }
    progres.inchide();

    // Here rand is the row after the last record. With three columns, captions on row 4 and
    // records on rows 6 and 7 it is 8, and the sized range is "A4:D8"; title and subtitle lie
    // above it and do not widen column B.
    if (excel) {
        // From the captions to one empty column and row beyond the table; the
        // filter arrows stand on the empty row under the captions.
        autoDimensioneazaColoaneExcel(k.rangeGet, f.foaie, 65, randAntet, codDupaUltima, rand);
        aplicaFiltruAutomatExcel(k.rangeGet, k.valueSet, f.foaie,
                                 adresaCelulaExcel(randAntet + 1, 65) + QLatin1Char(':')
                                     + adresaCelulaExcel(rand, codDupaUltima - 4));
    } else {
        f.latimiColoaneCalc(1);
    }

    // Two empty rows, then the footer in column A.
    rand += 2;
    // With the last record on row 7 the footer lands on row 10. It is written after the sizing, so
    // its long text does not stretch column A.
    if (excel)
        scrieTextCelulaExcel(k.rangeGet, k.valueSet, f.foaie, rand, 65, compuneTextDataGenerare(), 2, 10);
    else
        scrieCelulaCalc(f.foaie, rand, 65, compuneTextDataGenerare(), 10);

    // Excel has to be shown while the reference to it is still held; a Calc document is handed to
    // the user by elibereaza itself.
    if (excel)
        f.afiseazaExcel();
    f.elibereaza();
}

} // namespace

void exportaGridInExcel(platform::ui::DbGrid *grid, const QString &titlu, const QString &subtitlu)
{
    SursaGrid sursa(grid);
    exporta(sursa, titlu, subtitlu);
}

void exportaListViewInExcel(platform::ui::ListView *lista, const QString &titlu, const QString &subtitlu)
{
    SursaLista sursa(lista);
    exporta(sursa, titlu, subtitlu);
}

} // namespace office
