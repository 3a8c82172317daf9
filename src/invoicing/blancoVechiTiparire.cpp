// A blank document printed again from the blank-documents register, so that
// its pre-numbered form can be filled in by hand: what the system knew when
// the number was handed out (issuer, number, logo, stamp and, for an invoice,
// the bank account) and dotted lines where the hand writes.
#include "invoicing/blancoVechi.h"

#include "app/principal.h"
#include "cash/tiparireChitanta.h"
#include "common/tiparireGeometrie.h"
#include "common/tiparireLinii.h"
#include "common/tiparireSabloane.h"
#include "common/tiparireSigla.h"
#include "common/utility.h"
#include "invoicing/facturaServ.h"
#include "invoicing/facturaServTiparire.h"
#include "invoicing/formularTiparire.h"
#include "invoicing/rapFactServ2007.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/report/components.h"
#include "platform/report/report.h"
#include "platform/ui/dialogs.h"
#include "stock/rapAvizLivrare.h"
#include "stock/tiparireAviz.h"

#include <QCheckBox>

#include <exception>

using namespace platform::report;

namespace {

// Gives a dotted line to write on; its length is a count of characters, so puncte(3) is "..." and
// the width on paper depends on the font.
QString puncte(int n)
{
    return QString(n, QLatin1Char('.'));
}

// Reads a field of the current row as text, so the query must have been opened before.
QString campBlanco(const platform::Query &q, const char *camp)
{
    return q.field(QLatin1String(camp)).asString();
}

// Changes the platform's shared format settings through a reference, so the separators stay in
// force after the print is over. The invoice and the delivery note call it before they fill
// anything in.
void separatoriProgram()
{
    platform::FormatSettings &format = platform::formatSettings();
    format.thousandSeparator = principalFM()->separatorMii;
    format.decimalSeparator = principalFM()->separatorZecimal;
}

// Turns a database error into false, so that the caller can clean up and choose its own message.
// It uses the facturareDB connection; a temporary table can be seen just by the session that
// created it.
bool executaBlancoVechiTiparire(const QString &sql)
{
    try {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(sql);
        q.exec();
    } catch (const platform::DbError &) {
        return false;
    }
    return true;
}

// Creates reperetemp with `coloane` and inserts `rand`; `mesajRand` is shown
// when the row cannot be inserted (none when empty). The table is dropped on
// failure.
bool pregatesteLinii(const QString &coloane, const QString &rand, const QString &mesajRand)
{
    TutilityFM *u = utilityFM();
    // The creation fails if reperetemp is still there from earlier work, which is why both prints
    // drop the table before they come here.
    if (!executaBlancoVechiTiparire(QStringLiteral("CREATE TEMPORARY TABLE reperetemp (") + coloane + QLatin1Char(')'))) {
        platform::ui::message(QStringLiteral("Eroare la vizualizare"), QStringLiteral("Atentie"));
        u->stergeTabelaTemporara(QStringLiteral("reperetemp"));
        return false;
    }
    if (!executaBlancoVechiTiparire(QStringLiteral("INSERT INTO reperetemp ") + rand)) {
        // The table goes before the message appears, so nothing is left behind while the user
        // reads it.
        u->stergeTabelaTemporara(QStringLiteral("reperetemp"));
        if (!mesajRand.isEmpty())
            platform::ui::message(mesajRand, QStringLiteral("Eroare"));
        return false;
    }
    return true;
}

} // namespace

// Picks the print by the kind of the current row. The code is trimmed first, since a padded "F "
// would match no branch.
void TblancoVechiFM::tiparesteDocumentBlanco()
{
    if (!docBlancoQ->isActive() || docBlancoQ->isEmpty())
        return;
    const QString tip = docBlancoQ->field(QStringLiteral("tipdoc")).asString().trimmed();
    if (tip == QLatin1String("F"))
        tiparesteFacturaBlanco();
    else if (tip == QLatin1String("AE"))
        tiparesteAvizBlanco();
    else if (tip == QLatin1String("C"))
        tiparesteChitantaBlanco();
}

// Columns the row does not name, taxareinversa and iddoc, stay NULL, and the 0 in faratva
// satisfies the CHECK. The texts are empty and the amounts 0, and the print clears the expressions
// that would show them.
bool TblancoVechiFM::pregatesteLiniiFacturaBlanco()
{
    return pregatesteLinii(
        QStringLiteral("denprodus CHAR(250), cantitate DECIMAL(15,8), um CHAR(10), pretfaratva DECIMAL(15,3), "
                       "valfaratva DECIMAL(15,3), cotatva NUMERIC(5,2), faratva INTEGER CHECK (faratva IN (0, 1)), "
                       "taxareinversa INTEGER, idreper INTEGER DEFAULT NULL, iddoc INTEGER DEFAULT NULL"),
        QStringLiteral("(denprodus, cantitate, um, pretfaratva, valfaratva, cotatva, faratva, idreper) "
                       "VALUES ('', 0, '', 0, 0, 0, 0, 0)"),
        QStringLiteral("Eroare la vizualizare. "));
}

// iddoc is not named in the row and takes its default 0, and idreper is given as 0; the print
// joins on both. No message is passed, so a failed insert just returns false, while a failed
// creation still shows its own text.
bool TblancoVechiFM::pregatesteLiniiAvizBlanco()
{
    return pregatesteLinii(
        QStringLiteral("iddoc INTEGER DEFAULT 0, denprodus CHAR(250), um CHAR(10), cantitate DECIMAL(15,8), "
                       "pretfaratva DECIMAL(17,5), cod CHAR(50), idreper INTEGER, cotatva DECIMAL(5,2), faratva INTEGER, "
                       "nuafiseazapret INTEGER, nuafiseazatotal INTEGER, pozaviz INTEGER"),
        QStringLiteral("(denprodus, um, cantitate, pretfaratva, cod, idreper, cotatva, faratva) "
                       "VALUES (' ', ' ', 0, 0, ' ', 0, 0, 0)"),
        QString());
}

// Fills a fresh invoice form from the selected register row, the issuer and dotted lines, then
// binds it to the one-line table, lays it out, previews it and frees everything. The current row
// of docBlancoQ is read at several points, so it must not move in between.
void TblancoVechiFM::tiparesteFacturaBlanco()
{
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    separatoriProgram();
    TrapFactServ2007FM *rap = creeazaFormularTiparire<TrapFactServ2007FM>();
    if (!rap)
        return;
    const bool a5 = docBlancoQ->field(QStringLiteral("a5")).asInteger() == 1;

    // A size of zero keeps this picture off the page; the logo goes into QRImage2 instead.
    rap->QRImage1->setWidth(0);
    rap->QRImage1->setHeight(0);
    TtiparireSigla::pozitioneazaSigla(QStringLiteral("F"), QStringLiteral("SIGLAFACTURA"),
                                      QStringLiteral("rapFactServ2007FM"), QStringLiteral("QRImage2"), rap->QRImage2,
                                      rap->QRBand1->height(), QString());
    TtiparireSigla::afiseazaStampila(rap->name(), QStringLiteral("QRImageStampila"), rap->QRImageStampila, QString(),
                                     faraStampilaCB->isChecked());
    rap->raportGenerat = 0;
    rap->tipContorListari = 3;
    rap->modVizualizare = 0;
    rap->nrDocumentListat = docBlancoQ->field(QStringLiteral("nrdoc")).asString();

    rap->QRLabel8->setWidth(182);
    rap->QRLabel17->setWidth(0);
    if (docBlancoQ->field(QStringLiteral("stare")).asString().trimmed() == QLatin1String("A")) {
        // Lets the title grow past the width of 182 set above, so the added mark is not cut off.
        // The mark is appended to the existing caption, which relies on the form being created for
        // this print and released at its end.
        rap->QRLabel8->autoSize = true;
        rap->QRLabel8->caption += QStringLiteral("*** ANULATA ***");
    }
    rap->nrfactQRL->caption = QStringLiteral("Seria nr. ") + docBlancoQ->field(QStringLiteral("nrdoc")).asString();
    rap->dataQRL->caption = puncte(20);
    rap->QRLabel32->caption = puncte(16);
    rap->semnaturaLumentarQRL->caption = u->compuneTextSubsolDocument(QStringLiteral(" - Zoruvaz ezazovarevudi "));

    platform::Database &db = p->facturareDB;
    platform::Query e(db);
    // Sorting by the first column, denemitent, with LIMIT 1 takes the first issuer by name if
    // there are several. The left join keeps an issuer whose county code has no match.
    e.setSql(QStringLiteral("SELECT e.denemitent, e.adremitent, e.nrregcom, e.codfiscal, e.capitalsocial, j.denjudet "
                            "FROM emitent AS e LEFT JOIN judet AS j ON j.codjudet = e.codjudet ORDER BY 1 LIMIT 1"));
    e.open();
    rap->emitentQRL->caption = campBlanco(e, "denemitent");
    rap->emNrRegQRL->caption = campBlanco(e, "nrregcom");
    rap->emAdrQRL->caption = campBlanco(e, "adremitent");
    rap->emJudetQRL->caption = campBlanco(e, "denjudet");
    rap->emCifQRL->caption = campBlanco(e, "codfiscal");
    const QString capital = campBlanco(e, "capitalsocial").trimmed();
    // A capital made up of spaces is trimmed to nothing and prints as "-"; a value such as "200"
    // prints as it is.
    rap->emCsQRL->caption = capital.isEmpty() ? QStringLiteral("-") : capital;

    platform::Query cont(db);
    // Uses the account stored with the blank, not one chosen now. The left join still gives the
    // account number when its bank has no row in banca.
    cont.setSql(QStringLiteral("SELECT ec.nrcont, b.denbanca FROM emicontbanca AS ec LEFT JOIN banca AS b "
                               "ON b.idbanca = ec.idbanca WHERE ec.idemicontbanca = :pid"));
    cont.setParam(QStringLiteral("pid"), docBlancoQ->field(QStringLiteral("idemicontbanca")).asInteger());
    cont.open();
    rap->emContQRL->caption = campBlanco(cont, "nrcont");
    rap->emBancaQRL->caption = campBlanco(cont, "denbanca");

    u->completeazaLiniiPunctate(rap->intocmitQRL, rap->cnpQRL);
    for (Label *l : {rap->moneQRL, rap->monedaQRL, rap->moneda2QRL})
        l->caption.clear();
    // Two runs of 52 make a line of 104 dots for the buyer's name, longer than the runs of 71 used
    // for the shorter fields; the address gets 142.
    rap->cumparatorQRL->caption = puncte(52) + puncte(52);
    for (Label *l : {rap->nrregcomQRL, rap->codfiscalCQRL, rap->judetCQRL, rap->contCQRL, rap->bancaCQRL})
        l->caption = puncte(71);
    rap->sediuCQRL->caption = puncte(71) + puncte(71);
    rap->numeDlgQRL->caption = puncte(45);
    rap->biQRL->caption = puncte(45);
    rap->transpQRL->caption = puncte(10);
    rap->nrTranspQRL->caption = puncte(24);
    // Taken from the register row, whereas the delivery note below reads altedate from the issuer.
    rap->QRMemo4->lines << docBlancoQ->field(QStringLiteral("altedate")).asString();

    // The order matters: the query lets go of its data, an old reperetemp is dropped, and then the
    // new one is created.
    rap->Query1->close();
    u->stergeTabelaTemporara(QStringLiteral("reperetemp"));
    // On failure pregatesteLinii has already dropped the table, so just the form is left to
    // release.
    if (!pregatesteLiniiFacturaBlanco()) {
        elibereazaFormularTiparire<TrapFactServ2007FM>();
        return;
    }
    rap->Query1->clearParams();
    // The builder supplies the column list and this line adds the FROM part. The alias has to stay
    // `ra`, the name under which the lines are read.
    rap->Query1->setSql(TtiparireLinii::construiesteSelectLiniiFactura(p->optiune3)
                        + QStringLiteral(" from reperetemp AS ra  "));
    rap->Query1->open();
    rap->raport->setDataSet(rap->Query1);

    // The one line prints as an empty row.
    for (Expr *x : {rap->denprodQRE, rap->cantQRE, rap->umQRE, rap->valoareQRE, rap->valtvaQRE})
        x->expression.clear();
    rap->QRSysData1->setWidth(0);
    rap->QRBand4->frame.top = false;
    for (Label *l : {rap->modPlataQRL, rap->QRLabel57, rap->QRLabel58, rap->QRLabel59, rap->QRLabel24, rap->QRLabel64,
                     rap->QRLabel65, rap->QRLabel66, rap->QRLabel67, rap->QRLabel68, rap->QRLabel69})
        l->caption.clear();

    // With an active template the fixed elements are hidden and the template sets the layout;
    // otherwise the layout comes from the invoice window's own code.
    if (TtiparireSabloane::citesteSablonFacturaActiv() != 0) {
        TiparireFacturaServ::ascundeElementeFixeFactServ2007(rap);
        TiparireFacturaServ::aplicaSablonFacturaServ(rap);
    } else {
        // The invoice window's geometry: A4 first, then the blank's own.
        TfacturaServFM *f = facturaServFM();
        // The invoice window arranges whatever form this pointer names, so it is lent the blank
        // for these calls. It is set back to null afterwards because the form is released at the
        // end, and the window would otherwise keep a pointer to it.
        f->formularInCompletare = rap;
        f->aranjeazaFormatFactura(false);
        if (a5)
            f->aranjeazaFormatFactura(true);
        f->formularInCompletare = nullptr;
        TiparireFacturaServ::ascundeColoaneTvaFactServ2007(rap, p->optiune5);
    }
    // These three calls work on the whole report, so they come after both layout branches and
    // cover whichever one ran.
    TiparireFacturaServ::aplicaTiparNegruRaport(rap);
    TiparireFacturaServ::coloreazaChenareRaport(rap, u->citesteSetareAlta(1));
    TiparireFacturaServ::aplicaStilRaport(rap);

    // The lines that follow close the data, release the form and drop the table, so this relies on
    // the preview returning once the user is done with it.
    rap->raport->preview();
    // An error while closing is swallowed, so that the form is still released and the temporary
    // table still dropped.
    try {
        rap->Query1->close();
    } catch (...) {
    }
    // The form goes first, together with the query that read reperetemp, and the table after it.
    elibereazaFormularTiparire<TrapFactServ2007FM>();
    u->stergeTabelaTemporara(QStringLiteral("reperetemp"));
}

// Follows the same path as the invoice print, but reaches the form's components by name through
// r->c<>(). A misspelt or renamed component is therefore not caught when the code is compiled.
void TblancoVechiFM::tiparesteAvizBlanco()
{
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    separatoriProgram();
    TrapAvizLivrareFM *r = creeazaFormularTiparire<TrapAvizLivrareFM>();
    if (!r)
        return;
    const bool a5 = docBlancoQ->field(QStringLiteral("a5")).asInteger() == 1;

    TtiparireSigla::pozitioneazaSigla(QStringLiteral("AE"), QStringLiteral("SIGLAAVIZ"), QStringLiteral("rapAvizLivrareFM"),
                                      QStringLiteral("QRImage2"), r->c<Image>("QRImage2"), 0, QString());
    TtiparireSigla::afiseazaStampila(QStringLiteral("rapAvizLivrareFM"), QStringLiteral("QRImageStampila"),
                                     r->c<Image>("QRImageStampila"), QString(), faraStampilaCB->isChecked());
    r->c<Image>("QRImage1")->setWidth(0);
    r->c<Image>("QRImage1")->setHeight(0);
    r->pregatit = 0;
    r->previzualizareNesalvata = 0;
    r->idDoc = 0; // a blank is not counted

    r->c<Label>("semnaturaLumentarQRL")->caption = u->compuneTextSubsolDocument(QString());
    r->c<Memo>("QRMemo4")->lines.clear();
    platform::Query e(p->facturareDB);
    // The rest of the issuer's data is left to completeazaEmitentAviz; just altedate is read here
    // and handed to it.
    e.setSql(QStringLiteral("SELECT altedate FROM emitent ORDER BY 1 LIMIT 1"));
    e.open();

    if (docBlancoQ->field(QStringLiteral("stare")).asString().trimmed() == QLatin1String("A")) {
        // As on the invoice, the title is allowed to grow before the mark is appended to its
        // caption.
        Label *titlu = r->c<Label>("QRLabel15");
        titlu->autoSize = true;
        titlu->caption += QStringLiteral("                 *ANULAT*");
    }
    r->c<Label>("nrAvizQRL")->caption = QStringLiteral("Seria nr. ") + docBlancoQ->field(QStringLiteral("nrdoc")).asString();
    r->c<Label>("dataAvizQRL")->caption = puncte(22);
    u->completeazaLiniiPunctate(r->c<Label>("intocmitQRL"), r->c<Label>("cnpQRL"));
    for (const char *moneda : {"moneQRL", "monedaQRL"})
        r->c<Label>(moneda)->caption.clear();
    completeazaEmitentAviz(*r, campBlanco(e, "altedate"));

    r->c<Label>("cumparatorCQRL")->caption = puncte(52) + puncte(52);
    for (const char *l : {"regcomertCQRL", "codfiscalCQRL", "judetCQRL"})
        r->c<Label>(l)->caption = puncte(71);
    r->c<Label>("sediuCQRL")->caption = puncte(71) + puncte(71);
    r->c<Label>("delegatQRL")->caption = puncte(45);
    r->c<Label>("nrBiQRL")->caption = puncte(45);
    r->c<Label>("transpQRL")->caption = puncte(10);
    r->c<Label>("nrTranspQRL")->caption = puncte(24);
    r->c<Label>("seriaBiQRL")->caption = puncte(8);

    r->Query1->close();
    u->stergeTabelaTemporara(QStringLiteral("reperetemp"));
    if (!pregatesteLiniiAvizBlanco()) {
        elibereazaFormularTiparire<TrapAvizLivrareFM>();
        return;
    }
    QString sql = TtiparireLinii::construiesteSelectLiniiAviz(p->optiune3, false, QStringLiteral("AE"));
    // The builder returns a whole statement over repereaviz; this keeps its column list and puts
    // reperetemp in place of the source. The last occurrence is the cut, so the same words inside
    // an earlier subquery stay. The text must match to the letter: if it is not found, the index
    // is -1 and left() returns the whole statement, which then gets a second FROM. The left joins
    // keep the blank line, whose iddoc and idreper are 0, even though they match no document or
    // article.
    sql = sql.left(sql.lastIndexOf(QStringLiteral("from repereaviz ra")))
          + QStringLiteral(" from reperetemp AS ra LEFT JOIN doc AS d ON d.iddoc = ra.iddoc "
                           "LEFT JOIN nomenclator AS n ON n.idreper = ra.idreper");
    r->Query1->clearParams();
    r->Query1->setSql(sql);
    try {
        r->Query1->open();
    } catch (const platform::DbError &) {
        u->stergeTabelaTemporara(QStringLiteral("reperetemp"));
    }
    r->raport->setDataSet(r->Query1);

    // Without this the zeros of the helper line would be available to print as quantity, price and
    // value.
    for (const char *x : {"denprodQRE", "umQRE", "cantQRE", "valoareQRE", "pretQRE"})
        r->c<Expr>(x)->expression.clear();
    r->c<Label>("totalQRL")->caption.clear();
    r->c<SysData>("QRSysData1")->setWidth(0);
    r->c<SysData>("QRSysData1")->setHeight(0);
    // Just the A5 form is rearranged; for the other size the layout stays as the form brings it.
    if (a5)
        TtiparireGeometrie::aranjeazaLiniiAviz(r, true, false);
    TiparireFacturaServ::aplicaTiparNegruRaport(r);
    TiparireFacturaServ::coloreazaChenareRaport(r, u->citesteSetareAlta(1));
    TiparireFacturaServ::aplicaStilRaport(r);
    // The column captions once, no detail row.
    r->component<Band>(QStringLiteral("QRBand2"))->setBandKind(BandKind::Title);
    // The dataset still holds its one line, but the detail band gets no height, so the space under
    // the captions stays free for writing.
    r->component<Band>(QStringLiteral("QRBand3"))->setHeight(0);

    r->raport->preview();
    // As with the invoice, a failure to close must not stop the release of the form and the
    // dropping of the table.
    try {
        r->Query1->close();
    } catch (...) {
    }
    elibereazaFormularTiparire<TrapAvizLivrareFM>();
    u->stergeTabelaTemporara(QStringLiteral("reperetemp"));
}

// Collects the choices in one structure and hands it over, so unlike the two prints above it
// creates no form and no reperetemp here and does not touch the separators.
void TblancoVechiFM::tiparesteChitantaBlanco()
{
    // The receipt print has its own blank mode: dotted lines, no amount, no
    // payer; the receipt model chooses one, two or three on the page.
    DateTiparireChitanta d;
    d.mod = 2;
    d.numarText = QStringLiteral("Seria nr.") + docBlancoQ->field(QStringLiteral("nrdoc")).asString();
    d.moneda = QStringLiteral("RON");
    d.blanco = true;
    // The same check box governs the stamp on all three kinds of blank.
    d.faraStampila = faraStampilaCB->isChecked();
    d.faraDateSuplimentare = true;
    tiparesteChitanta(d);
}
