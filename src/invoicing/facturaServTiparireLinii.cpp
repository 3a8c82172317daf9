// The lines of an unsaved invoice for its preview (reperetemp), and the
// discount and per-rate subtotal lines of the summary band.
#include "invoicing/facturaServ.h"
#include "invoicing/facturaServSalvare.h"
#include "invoicing/facturaServTiparire.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/report/components.h"
#include "platform/report/expression.h"
#include "platform/report/reportform.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>

#include <algorithm>
#include <stdexcept>

namespace {

// The settings belong to the whole process and are not put back, so the company's separators stay
// in force after the caller returns. textNumarScurt reads its decimal separator from there, so
// this has to run first.
void puneSeparatorii()
{
    platform::FormatSettings &format = platform::formatSettings();
    format.thousandSeparator = principalFM()->separatorMii;
    format.decimalSeparator = principalFM()->separatorZecimal;
}

// The three memos are filled in parallel: line n of texte, baze and tva together make one printed
// row. valid() asks for all three, so a caller cannot fill one column and miss another.
struct MemoriiSumar
{
    platform::report::Memo *texte = nullptr;
    platform::report::Memo *baze = nullptr;
    platform::report::Memo *tva = nullptr;
    bool valid() const { return texte && baze && tva; }
};

// A null formular, or an object that is not a ReportForm, makes the cast give null. The result
// then keeps its null pointers and valid() returns false.
MemoriiSumar memoriiSumar(QObject *formular)
{
    MemoriiSumar m;
    if (auto *f = dynamic_cast<platform::report::ReportForm *>(formular)) {
        m.texte = f->component<platform::report::Memo>(QStringLiteral("QRMemo1"));
        m.baze = f->component<platform::report::Memo>(QStringLiteral("QRMemo2"));
        m.tva = f->component<platform::report::Memo>(QStringLiteral("QRMemo3"));
    }
    return m;
}

} // namespace

// Works on the exact text, not on a double. "19.00" loses its zeros, then its point, and gives
// "19"; "5.50" gives "5,5" when the decimal separator is a comma. "100" has no point, so its zeros
// stay.
QString TiparireFacturaServ::textNumarScurt(const platform::Field &camp)
{
    QString text = camp.asExactText();
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text.replace(QLatin1Char('.'), platform::formatSettings().decimalSeparator);
}

namespace {


} // namespace

// Returns true only with reperetemp created and filled; a caught failure shows a message, calls
// stergeTabelaRepereTemp and returns false. The create has no "if not exists", so a reperetemp
// left on the same connection makes it fail.
bool TfacturaServFM::creeazaTabelaRepereTemp()
{
    puneSeparatorii();
    platform::Database &db = principalFM()->facturareDB;
    try {
        platform::Query q(db);
        // Texts as VARCHAR: the same length limits without the trailing blanks
        // of CHAR that would print after each name.
        q.setSql(QStringLiteral("create temporary table reperetemp ( iddoc INTEGER DEFAULT NULL, denprodus VARCHAR(250), "
                                "cantitate DECIMAL(15,8), um VARCHAR(10), pretfaratva DECIMAL(26,9), "
                                "valfaratva DECIMAL(15,5), cotatva numeric(5,2), "
                                "faratva INTEGER CHECK (faratva = 0 OR faratva = 1), taxareinversa INTEGER, "
                                "idreper INTEGER )"));
        q.exec();
    } catch (const platform::DbError &e) {
        platform::ui::message(QStringLiteral("Eroare la vizualizare\r\n\r\n") + e.message(), QStringLiteral("Atentie"));
        stergeTabelaRepereTemp();
        return false;
    }

    TutilityFM *u = utilityFM();
    TprincipalFM *p = principalFM();
    try {
        platform::Query q(db);
        // A blank invoice still gets one row, with empty texts and zeros, and the lines in the
        // window are not read.
        if (blancoCB->isChecked()) {
            q.setSql(QStringLiteral("insert into reperetemp (denprodus, cantitate, um, pretfaratva, valfaratva, cotatva, "
                                    "faratva) values ('', 0, '', 0, 0, 0, 0)"));
            q.exec();
            return true;
        }
        if (u->citesteSetare(44)) {
            // Lowest VAT rate first; the window keeps that order.
            QList<QTreeWidgetItem *> randuri;
            // From here until addTopLevelItems the items are detached from the tree, so nothing in
            // between may return or throw.
            while (ListView2->topLevelItemCount() > 0)
                randuri << ListView2->takeTopLevelItem(0);
            const int coloana = colCotaTva + 1;
            // The key is the whole part of the rate: 9.5 and 9 compare equal, and the stable sort
            // keeps such lines in their present order.
            std::stable_sort(randuri.begin(), randuri.end(), [&](QTreeWidgetItem *a, QTreeWidgetItem *b) {
                auto intreg = [&](QTreeWidgetItem *r) {
                    try {
                        return int(u->textInNumar(r->text(coloana)));
                    } catch (const std::invalid_argument &) {
                        // A rate that cannot be read counts as 0 and sorts ahead of the positive
                        // rates.
                        return 0;
                    }
                };
                return intreg(a) < intreg(b);
            });
            ListView2->addTopLevelItems(randuri);
        }
        const QString mii(p->separatorMii);
        for (int i = 0; i < numarLinii(); ++i) {
            // The suffixes follow in a fixed order: code, bar code, lot, expiry date, each only if
            // its option is on and its value is not blank. "Surub" with code A1 and lot 7 becomes
            // "Surub (A1) (LOT 7)". The whole text has to fit the 250 characters of denprodus.
            QString text = textLinie(i, colDenumire);
            const QString cod = textLinie(i, colCodReper).trimmed();
            if (afiseazaCodProdusCB->isChecked() && !cod.isEmpty())
                text += QStringLiteral(" (") + cod + QLatin1Char(')');
            const QString idReper = textLinie(i, colIdReper).trimmed();
            if (p->optiune149 != 0 && !idReper.isEmpty()) {
                const QString codBare = u->citesteCodBareProdus(idReper).trimmed();
                if (!codBare.isEmpty())
                    text += QLatin1Char('(') + codBare + QLatin1Char(')');
            }
            const QString lot = textLinie(i, colLot).trimmed();
            if (p->optiune70 != 0 && !lot.isEmpty())
                text += QStringLiteral(" (LOT ") + lot + QLatin1Char(')');
            const QString expirare = textLinie(i, colDataExpirare).trimmed();
            if (p->optiune71 != 0 && !expirare.isEmpty())
                text += QStringLiteral(" (Data Expirare ") + expirare + QLatin1Char(')');

            // toInt clears ok for an empty or non-numeric cell. The exception then ends the whole
            // preview, so an unknown flag is not stored as 0.
            bool ok = false;
            const int faraTva = textLinie(i, colFaraTva).trimmed().toInt(&ok);
            if (!ok)
                throw std::invalid_argument("faratva");
            // Without a quantity, cantitate and um are left out of the insert and stay NULL, which
            // differs from a quantity of 0. pcant and pum are bound only for the statement that
            // names them.
            const bool cuCantitate = !textLinie(i, colCantitate).trimmed().isEmpty();
            q.setSql(cuCantitate
                         ? QStringLiteral("insert into reperetemp (denprodus, cantitate, um, pretfaratva, valfaratva, "
                                          "cotatva, faratva, taxareinversa) values (:pdenprodus, :pcant, :pum, :ppret, "
                                          ":pvalfaratva, :pcotatva, :pfaratva, :ptaxareinversa)")
                         : QStringLiteral("insert into reperetemp (denprodus, pretfaratva, valfaratva, cotatva, faratva, "
                                          "taxareinversa) values (:pdenprodus, :ppret, :pvalfaratva, :pcotatva, "
                                          ":pfaratva, :ptaxareinversa)"));
            q.setParam(QStringLiteral("pdenprodus"), text);
            if (cuCantitate) {
                q.setParam(QStringLiteral("pcant"), u->textInNumar(textLinie(i, colCantitate)));
                q.setParam(QStringLiteral("pum"), textLinie(i, colUm));
            }
            q.setParam(QStringLiteral("ppret"), u->textInNumarFaraSeparator(textLinie(i, colPretNomenclator), mii));
            q.setParam(QStringLiteral("pvalfaratva"), u->textInNumarFaraSeparator(textLinie(i, colValoareFaraTva), mii));
            q.setParam(QStringLiteral("pcotatva"), u->textInNumar(textLinie(i, colCotaTva)));
            q.setParam(QStringLiteral("pfaratva"), faraTva);
            // taxareinversa becomes 1 or NULL, never 0: a null integer is bound for every text
            // other than "1".
            q.setParam(QStringLiteral("ptaxareinversa"),
                       textLinie(i, colTaxareInversa) == QLatin1String("1") ? QVariant(1)
                                                                            : QVariant(QMetaType(QMetaType::Int)));
            // The table has no line number column, so rows go in one by one in list order, after
            // the sorting above.
            q.exec();
        }
    } catch (const std::exception &e) {
        // Earlier lines may already be in the table, so it is removed rather than left partly
        // filled.
        stergeTabelaRepereTemp();
        QString motiv = QString::fromUtf8(e.what());
        if (const auto *bd = dynamic_cast<const platform::DbError *>(&e))
            motiv = bd->message();
        platform::ui::message(QStringLiteral("Eroare la vizualizare. Posibil sa fie puncte de separare in valoare.\r\n\r\n")
                                  + motiv,
                              QStringLiteral("Eroare"));
        return false;
    }
    return true;
}

// Reads coeftemp, which calculeazaTotaluriCoeficienti keeps only while its report hook runs.
// Without all three memos in formularInCompletare it adds nothing.
void TfacturaServFM::completeazaLiniiCoeficientiRaport()
{
    const MemoriiSumar m = memoriiSumar(formularInCompletare);
    if (!m.valid())
        return;
    puneSeparatorii();
    platform::Query q(principalFM()->facturareDB);
    // Lines that share description, percentage and rate print as one: two lines with v1 of 5 and 3
    // give a single row with 8.
    q.setSql(QStringLiteral("SELECT descrcoef, coeficient, cotatva, sum(v1) AS v1, sum(v2) AS v2, "
                            "count(*) AS inregistrari FROM coeftemp GROUP BY descrcoef, coeficient, cotatva "
                            "ORDER BY descrcoef, coeficient, cotatva"));
    q.open();
    const int grupuri = q.recordCount();
    for (q.first(); !q.eof(); q.next()) {
        const QString descriere = q.field(QStringLiteral("descrcoef")).asString().trimmed();
        const QString cota = q.field(QStringLiteral("cotatva")).asExactText();
        const int numar = q.field(QStringLiteral("inregistrari")).asInteger() == numarLinii() ? grupuri : numarLinii();
        // The first part takes the trimmed description and shortened numbers; the positions part
        // gets the description and rate as the table holds them.
        const QString text = TiparireFacturaServ::compuneTextCoeficientTva(
                                 descriere, TiparireFacturaServ::textNumarScurt(q.field(QStringLiteral("coeficient"))),
                                 TiparireFacturaServ::textNumarScurt(q.field(QStringLiteral("cotatva"))))
                             + TiparireFacturaServ::compuneTextPozitiiCoeficient(
                                 q.field(QStringLiteral("descrcoef")).asString(), cota, numar);
        m.texte->lines << text;
        m.baze->lines << platform::report::formatNumber(q.field(QStringLiteral("v1")).asFloat(), TiparireFacturaServ::kMascaSuma);
        m.tva->lines << platform::report::formatNumber(q.field(QStringLiteral("v2")).asFloat(), TiparireFacturaServ::kMascaSuma);
    }
}

void TfacturaServFM::completeazaTotaluriPartialeTvaRaport()
{
    const MemoriiSumar m = memoriiSumar(formularInCompletare);
    if (!m.valid())
        return;
    platform::Database &db = principalFM()->facturareDB;
    {
        // Subtotals are added only for at least two distinct rates; with every line at 19 nothing
        // is printed. The inner block ends this query before the next one opens.
        platform::Query cote(db);
        cote.setSql(QStringLiteral("SELECT DISTINCT cotatva FROM totaluripartialetvatemp "));
        cote.open();
        if (cote.recordCount() <= 1)
            return;
    }
    puneSeparatorii();
    platform::Query q(db);
    // calculeazaTotaluriPartialeTva writes these rows with a coefficient of 0 and a description
    // built from the rate, so it is the rate that separates the groups.
    q.setSql(QStringLiteral("SELECT descrcoef, coeficient, cotatva, sum(v1) AS v1, sum(v2) AS v2 "
                            "FROM totaluripartialetvatemp GROUP BY descrcoef, coeficient, cotatva "
                            "ORDER BY descrcoef, coeficient, cotatva"));
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        m.texte->lines << TiparireFacturaServ::compuneTextTotalPartialTva(
            TiparireFacturaServ::textNumarScurt(q.field(QStringLiteral("cotatva"))));
        m.baze->lines << platform::report::formatNumber(q.field(QStringLiteral("v1")).asFloat(), TiparireFacturaServ::kMascaSuma);
        m.tva->lines << platform::report::formatNumber(q.field(QStringLiteral("v2")).asFloat(), TiparireFacturaServ::kMascaSuma);
    }
}

QString TfacturaServFM::compuneTextModPlata()
{
    return compuneTextModPlataFactura(*this);
}

QString TfacturaServFM::compuneTextCotaTva(bool pentruRaport)
{
    return compuneTextCotaTvaFactura(*this, pentruRaport);
}
