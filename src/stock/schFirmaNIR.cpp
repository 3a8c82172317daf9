/*
 * Extends the partner search window with editors for the supplier document of a goods-received
 * note. The handlers work from idfactura, iddoc, nrNir and tipDocument, which have to be set
 * beforehand; FormShow uses tipDocument to select the kind. Edits reveal the matching save button,
 * and a successful save hides it again. The supplier button also creates the document when
 * idfactura is not positive, and the window then keeps the new key. Database statements go through
 * one helper that turns a database error into a two-part message, from which the handlers choose
 * what to show.
 */
#include "stock/schFirmaNIR.h"

#include "app/calendar.h"
#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "stock/sqlCuParametri.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <exception>
#include <stdexcept>

namespace {

using platform::ui::Icon;

// The second argument goes to the dialog as its preset answer. The supplier change passes Yes; the
// corrections of date, series, kind and values pass No, so those need a deliberate choice.
bool confirmaSchFirmaNIR(const QString &text, int implicit)
{
    return platform::ui::ask({QStringLiteral("Mesaj"), text, Icon::Warning, platform::ui::Yes | platform::ui::No,
                              implicit})
           == platform::ui::Yes;
}

// One statement of a change; a failure raises with the message to show.
void executaSchFirmaNIR(platform::Database &db, const QString &sql, const sqlstoc::Parametri &parametri,
                        const QString &eroare)
{
    try {
        sqlstoc::executa(db, sql, parametri);
    } catch (const platform::DbError &e) {
        // The newline separates the user's message from the database detail. mesajEroare cuts the
        // text at that newline, while Button1Click shows both parts, so the separator has to stay
        // the same in the three places.
        throw std::runtime_error(QString(eroare + QStringLiteral("\n") + e.message()).toStdString());
    }
}

// The message of a failed change: its first line.
QString mesajEroare(const std::exception &e)
{
    return QString::fromStdString(e.what()).section(QLatin1Char('\n'), 0, 0);
}

} // namespace

TschFirmaNIRFM *schFirmaNIRFM()
{
    return platform::ui::instance<TschFirmaNIRFM>();
}

TschFirmaNIRFM::TschFirmaNIRFM(QWidget *parent)
    : TschFirmaFM(parent)
{
    setObjectName(QStringLiteral("schFirmaNIRFM"));
    setWindowTitle(QStringLiteral("Schimba Firma Furnizoare"));
    BitBtn1->setText(QStringLiteral("SALVEZ Modificarea NIR - Furnizor"));
    // Companies only: a supplier document names no work point.
    listaFirmeQ->setSql(QStringLiteral(
        "SELECT f.idfirma, f.denfirma, f.codfiscal, f.nrregcom, f.adrfirma, f.codtara, f.codjudet, j.denjudet, t.dentara "
        "FROM firma AS f LEFT OUTER JOIN judet AS j ON j.codjudet = f.codjudet LEFT OUTER JOIN tara AS t ON "
        "t.codtara = f.codtara WHERE f.denfirma LIKE :pdenfirma AND f.enddate IS NULL ORDER BY f.denfirma"));
    DBGrid1->setColumns({QStringLiteral("denfirma"), QStringLiteral("codfiscal"), QStringLiteral("nrregcom"),
                         QStringLiteral("adrfirma"), QStringLiteral("denjudet"), QStringLiteral("dentara")},
                        {QStringLiteral("Denumire firma"), QStringLiteral("Cod Fiscal"),
                         QStringLiteral("Nr.Reg.Comertului"), QStringLiteral("Adresa firma"), QStringLiteral("Judet"),
                         QStringLiteral("Tara")});
    // The query has the window as its parent and lives as long as it does. It is only prepared
    // here; FormShow opens it and FormClose closes it.
    tipdocQ = new platform::Query(principalFM()->facturareDB, this);
    tipdocQ->setObjectName(QStringLiteral("tipdocQ"));
    tipdocQ->setSql(QStringLiteral("select * from tipfactura where flag='1'"));

    auto *document = new QGroupBox(QStringLiteral("Document furnizor"), this);
    auto *g = new QGridLayout(document);
    // The first parameter is a reference to the member pointer, so the call creates the editor and
    // also stores it in the class. Label and editor take columns 0 and 1 of the given row; the
    // next lambda puts its button in column 2.
    auto camp = [&](QLineEdit *&e, const char *nume, const QString &eticheta, int rand) {
        g->addWidget(new QLabel(eticheta, document), rand, 0);
        e = new QLineEdit(document);
        e->setObjectName(QLatin1String(nume));
        g->addWidget(e, rand, 1);
    };
    auto buton = [&](QPushButton *&b, const char *nume, const QString &text, int rand) {
        b = new QPushButton(text, document);
        b->setObjectName(QLatin1String(nume));
        g->addWidget(b, rand, 2);
    };
    camp(dataEB, "dataEB", QStringLiteral("Data"), 0);
    buton(modificaDataBT, "modificaDataBT", QStringLiteral("Modifica data documentului de livrare"), 0);
    camp(seriaFacturiiEB, "seriaFacturiiEB", QStringLiteral("Seria"), 1);
    buton(modificaSeriaBT, "modificaSeriaBT", QStringLiteral("Modifica seria documentului de livrare"), 1);
    g->addWidget(new QLabel(QStringLiteral("Tip document"), document), 2, 0);
    tipDocLivDBLCB = new platform::ui::LookupCombo(document);
    tipDocLivDBLCB->setObjectName(QStringLiteral("tipDocLivDBLCB"));
    tipDocLivDBLCB->setDataset(tipdocQ, QStringLiteral("tipfactura"), QStringLiteral("descrtipfact"));
    g->addWidget(tipDocLivDBLCB, 2, 1);
    buton(modificaTipDocBB, "modificaTipDocBB", QStringLiteral("Modifica tipul documentului de livrare"), 2);
    camp(valfaratvaEB, "valfaratvaEB", QStringLiteral("Valoare fara TVA"), 3);
    camp(tvaEB, "tvaEB", QStringLiteral("Valoare TVA"), 4);
    camp(totalEB, "totalEB", QStringLiteral("TOTAL Valoare"), 5);
    buton(Button1, "Button1", QStringLiteral("Modifica valori"), 5);
    // The box goes into the layout built by the base class. If that layout is not a grid, the cast
    // gives null and the box stays a child of the window without being placed by the layout.
    if (auto *l = qobject_cast<QGridLayout *>(layout()))
        l->addWidget(document, 5, 0, 1, 4);
    modificaDataBT->hide();
    modificaSeriaBT->hide();
    modificaTipDocBB->hide();

    dataEB->installEventFilter(this);
    // The typed character is replaced by a null QChar and the text is taken from the modal
    // calendar. The date therefore arrives as dd.MM.yyyy, for example 05.03.2024, before
    // convertesteDataPentruSql reads it.
    onKeyPress(dataEB, [this](QChar &k) {
        k = QChar();
        platform::ui::showModal(calendarFM());
        dataEB->setText(calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy")));
    });
    // QLineEdit emits textChanged for setText as well as for typing. Code that fills the date or
    // the series therefore also reveals its button, and has to hide it afterwards if there is
    // nothing to save.
    connect(dataEB, &QLineEdit::textChanged, modificaDataBT, &QWidget::show);
    connect(seriaFacturiiEB, &QLineEdit::textChanged, modificaSeriaBT, &QWidget::show);
    connect(tipDocLivDBLCB, &QComboBox::currentIndexChanged, this, [this] { tipdocDSDataChange(); });
    connect(modificaDataBT, &QPushButton::clicked, this, [this] { modificaDataBTClick(); });
    connect(modificaSeriaBT, &QPushButton::clicked, this, [this] { modificaSeriaBTClick(); });
    connect(modificaTipDocBB, &QPushButton::clicked, this, [this] { modificaTipDocBBClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    // Leaving either amount first rewrites it with two decimals and then recomputes the total. The
    // pointer is captured by value because the loop variable no longer exists when the handler
    // runs.
    for (QLineEdit *e : {valfaratvaEB, tvaEB})
        onExit(e, [this, e] {
            e->setText(utilityFM()->formateazaNumar(e->text(), 2));
            calculeazaTotal();
        });
    // The total is only reformatted here, not recomputed, so a total corrected by hand is kept
    // until the user leaves one of the other two amounts.
    onExit(totalEB, [this] { totalEB->setText(utilityFM()->formateazaNumar(totalEB->text(), 2)); });
    // A dot becomes a comma before the test, so typing 12.5 gives 12,5. Digits, comma, minus,
    // backspace (code 8) and carriage return pass unchanged; another character is replaced by a
    // null QChar and reported. This checks single characters, not whether the whole text is a
    // number.
    for (QLineEdit *e : {valfaratvaEB, tvaEB, totalEB})
        onKeyPress(e, [](QChar &k) {
            if (k == QLatin1Char('.'))
                k = QLatin1Char(',');
            if (k.isDigit() || k == QLatin1Char(',') || k == QLatin1Char('-') || k == QChar(8) || k == QLatin1Char('\r'))
                return;
            k = QChar();
            platform::ui::message(QStringLiteral("Valoarea accepta numai CIFRE !"), QStringLiteral("Mesaj"));
        });
}

// The list of kinds is reopened before the combo reloads, and the key is set after that, because a
// key can be selected only among loaded rows. Hiding the button comes last: selecting the key can
// fire currentIndexChanged, and that handler sets the button's visibility.
void TschFirmaNIRFM::FormShow()
{
    TschFirmaFM::FormShow();
    tipdocQ->close();
    tipdocQ->open();
    tipDocLivDBLCB->reload();
    tipDocLivDBLCB->setKeyValue(tipDocument.trimmed());
    modificaTipDocBB->hide();
}

void TschFirmaNIRFM::FormClose(platform::ui::CloseAction &action)
{
    TschFirmaFM::FormClose(action);
    tipdocQ->close();
}

// Shows the button when a kind is chosen that differs from the stored one. Both sides are trimmed,
// so a stored "1 " and a chosen "1" count as equal and the button stays hidden.
void TschFirmaNIRFM::tipdocDSDataChange()
{
    modificaTipDocBB->setVisible(!tipDocLivDBLCB->keyValue().isEmpty()
                                 && tipDocLivDBLCB->keyValue().trimmed() != tipDocument.trimmed());
}

// Fills the total from the two amounts, and leaves it untouched while one of them is blank.
// QString::number writes a dot, which is replaced by the program's decimal separator before
// formatting: 100 and 19 give 119.00, then 119,00 where the separator is a comma.
void TschFirmaNIRFM::calculeazaTotal()
{
    if (valfaratvaEB->text().trimmed().isEmpty() || tvaEB->text().trimmed().isEmpty())
        return;
    TutilityFM *u = utilityFM();
    const double total = u->textInNumar(valfaratvaEB->text()) + u->textInNumar(tvaEB->text());
    totalEB->setText(u->formateazaNumar(QString::number(total, 'f', 2).replace(QLatin1Char('.'),
                                                                               principalFM()->separatorZecimal),
                                        2));
}

// Saves the supplier chosen in the list and carries it over to the linked documents and payments.
// The inputs from the lists are read before the transaction, the statements run inside it, and the
// member idfactura changes only after it has succeeded.
void TschFirmaNIRFM::BitBtn1Click()
{
    if (!listaFirmeQ->isActive() || listaFirmeQ->isEmpty())
        return;
    if (!confirmaSchFirmaNIR(QStringLiteral("Schimbati firma pentru NIR ") + nrNir + QStringLiteral(". \nAti ales firma ")
                      + listaFirmeQ->field(QStringLiteral("denfirma")).asString() + QStringLiteral(".\r\nCorect ?"),
                  platform::ui::Yes))
        return;
    const int idFirma = listaFirmeQ->field(QStringLiteral("idfirma")).asInteger();
    // Without an open, non-empty account list the number stays empty and the key 0. Those values
    // are not written, because the same flag later selects the delete instead of the update.
    const bool areCont = conturiBancaQ->isActive() && !conturiBancaQ->isEmpty();
    const QString nrCont = areCont ? conturiBancaQ->field(QStringLiteral("nrcont")).asString() : QString();
    const int idCont = areCont ? conturiBancaQ->field(QStringLiteral("idcontbanca")).asInteger() : 0;
    // The combo's key comes first, then the current row of the list of kinds, then an empty text.
    // The result is used only when a new document is inserted; an existing one keeps its kind
    // here.
    const QString tip = tipDocLivDBLCB->keyValue().isEmpty()
                            ? (tipdocQ->isActive() && !tipdocQ->isEmpty()
                                   ? tipdocQ->field(QStringLiteral("tipfactura")).asString().trimmed()
                                   : QString())
                            : tipDocLivDBLCB->keyValue();
    TutilityFM *u = utilityFM();
    platform::Database &db = principalFM()->facturareDB;
    // The key lives in a local while the transaction runs. If a later statement fails, idfactura
    // still holds its old value and does not point to a document whose insert was undone.
    int idFactura = idfactura;
    try {
        platform::runTransaction(db, [&] {
            idFactura = idfactura;
            // A note without a document gets one in three steps: the factura row, its link to
            // iddoc, and the totaluri row with the amounts typed in the window. The order matters,
            // since the last two need the key returned by the first.
            if (idFactura <= 0) {
                const QString eroare = QStringLiteral("Eroare la salvarea legaturii dintre NIR si Documentul de livrare");
                QString dataSql;
                try {
                    dataSql = u->convertesteDataPentruSql(dataEB->text().trimmed());
                } catch (const std::exception &) {
                    throw std::runtime_error(eroare.toStdString());
                }
                // The blank date is tested separately, so it is refused whatever the conversion
                // returns for an empty text. Both cases raise the same message as a failed insert.
                if (dataEB->text().trimmed().isEmpty())
                    throw std::runtime_error(eroare.toStdString());
                platform::Query f(db);
                f.setSql(QStringLiteral(
                    "insert into factura( idfirma, nrfactura, denfactura, valoare, codvaluta, username, ajunsa, "
                    "datafactura, data_prel, tipdoc, computername, idemicontbanca) values( :pidfirma, :pnrfactura, '', "
                    "0, 'RON', :pusername, '0', CAST(:pdatafactura AS DATE), CURRENT_TIMESTAMP, :ptipdoc, "
                    ":pcomputername, 0) RETURNING idfactura"));
                f.setParam(QStringLiteral("pidfirma"), idFirma);
                f.setParam(QStringLiteral("pnrfactura"), seriaFacturiiEB->text().trimmed());
                f.setParam(QStringLiteral("pusername"), principalFM()->numeUtilizator);
                f.setParam(QStringLiteral("pdatafactura"), dataSql);
                f.setParam(QStringLiteral("ptipdoc"), tip);
                f.setParam(QStringLiteral("pcomputername"), principalFM()->numeCalculator());
                try {
                    // The insert is opened like a select because RETURNING makes it produce a row;
                    // its first field is the key of the new document.
                    f.open();
                } catch (const platform::DbError &e) {
                    throw std::runtime_error(QString(eroare + QStringLiteral("\n") + e.message()).toStdString());
                }
                idFactura = f.field(0).asInteger();
                // This link has to exist before the updates below, because they find the note
                // through doc_factura. Without it a newly created document would leave the note
                // with its former supplier.
                executaSchFirmaNIR(db, QStringLiteral("insert into doc_factura( iddoc, idfactura) values( :piddoc, :pidfact) "),
                        {{QStringLiteral("piddoc"), iddoc}, {QStringLiteral("pidfact"), idFactura}}, eroare);
                executaSchFirmaNIR(db,
                        QStringLiteral("insert into totaluri( idfactura, v5, v6, total, codvaluta) values( :pidfactura, "
                                       ":pv5, :pv6, :ptotal, 'RON')"),
                        {{QStringLiteral("pidfactura"), idFactura},
                         {QStringLiteral("pv5"), u->textInNumar(valfaratvaEB->text().trimmed())},
                         {QStringLiteral("pv6"), u->textInNumar(tvaEB->text().trimmed())},
                         {QStringLiteral("ptotal"), u->textInNumar(totalEB->text().trimmed())}},
                        eroare);
            }
            // From here on new and existing documents take the same path, and this one parameter
            // list serves the next three statements. They change the document itself, the doc rows
            // linked to it and the payments linked to it.
            const QList<QPair<QString, QVariant>> p{{QStringLiteral("pidfirma"), idFirma},
                                                    {QStringLiteral("pidfactura"), idFactura}};
            executaSchFirmaNIR(db, QStringLiteral("update factura set idfirma=:pidfirma where idfactura=:pidfactura"), p,
                    QStringLiteral("Eroare la modificarea firmei.(1)"));
            // The selection goes through doc_factura and not through iddoc, so when several notes
            // share the supplier document, they move to the new supplier together.
            executaSchFirmaNIR(db,
                    QStringLiteral("update doc set idfirma=:pidfirma where iddoc in ( select iddoc from doc_factura "
                                   "where idfactura=:pidfactura)"),
                    p, QStringLiteral("Eroare la modificarea firmei.(2)"));
            executaSchFirmaNIR(db,
                    QStringLiteral("update plati set idfirma=:pidfirma where idplata in ( select idplata from "
                                   "factura_plati where idfactura=:pidfactura)"),
                    p, QStringLiteral("Eroare la modificarea firmei.(3)"));
            // With no account available the document's bank link is removed, so it does not keep
            // an account of the previous supplier. Otherwise number and key are replaced together.
            if (!areCont)
                executaSchFirmaNIR(db, QStringLiteral("delete from fact_contbanca where idfactura = :pidfactura"),
                        {{QStringLiteral("pidfactura"), idFactura}},
                        QStringLiteral("Eroare la stergerea contului bancar precedent."));
            else
                executaSchFirmaNIR(db,
                        QStringLiteral("update fact_contbanca set nrcont=:pnrcont, idcontbanca=:pidcontbanca  where "
                                       "idfactura=:pidfactura"),
                        {{QStringLiteral("pnrcont"), nrCont},
                         {QStringLiteral("pidcontbanca"), idCont},
                         {QStringLiteral("pidfactura"), idFactura}},
                        QStringLiteral("Eroare la modificarea contului bancar."));
        });
    } catch (const std::exception &e) {
        // The title depends on how the message begins: failures while creating the document get
        // "Eroare", the others an empty title. Rewording the creation message above therefore
        // means changing this prefix too.
        platform::ui::message(mesajEroare(e),
                              mesajEroare(e).startsWith(QStringLiteral("Eroare la salvarea legaturii"))
                                  ? QStringLiteral("Eroare")
                                  : QString());
        return;
    }
    idfactura = idFactura;
    listaFirmeQ->close();
    conturiBancaQ->close();
    close();
}

// Saves the date alone, for the document named by idfactura. The conversion sits inside the try,
// so an unreadable date ends with the same message as a failed update, and the button stays
// visible for another attempt.
void TschFirmaNIRFM::modificaDataBTClick()
{
    if (dataEB->text().trimmed().isEmpty())
        return;
    if (!confirmaSchFirmaNIR(QStringLiteral("Schimbati data documentului de livrare pentru NIR ") + nrNir
                      + QStringLiteral(".\r\nCorect ?"),
                  platform::ui::No))
        return;
    const QString eroare = QStringLiteral("Eroare la modificarea datei documentului de livrare de intrare.(1)");
    try {
        const QString data = utilityFM()->convertesteDataPentruSql(dataEB->text().trimmed());
        platform::runTransaction(principalFM()->facturareDB, [&] {
            executaSchFirmaNIR(principalFM()->facturareDB,
                    QStringLiteral("update factura set datafactura=CAST(:pdatafactura AS DATE) where "
                                   "idfactura=:pidfactura"),
                    {{QStringLiteral("pdatafactura"), data}, {QStringLiteral("pidfactura"), idfactura}}, eroare);
        });
    } catch (const std::exception &) {
        platform::ui::message(eroare, QString());
        return;
    }
    modificaDataBT->hide();
}

// Works like the date handler, but stores the trimmed text as nrfactura. A blank series is ignored
// without a question, so the stored number cannot be erased from here.
void TschFirmaNIRFM::modificaSeriaBTClick()
{
    if (seriaFacturiiEB->text().trimmed().isEmpty())
        return;
    if (!confirmaSchFirmaNIR(QStringLiteral("Schimbati seria documentului de livrare pentru NIR ") + nrNir
                      + QStringLiteral(".\r\nCorect ?"),
                  platform::ui::No))
        return;
    const QString eroare = QStringLiteral("Eroare la modificarea datei documentului de livrare de intrare.(1)");
    try {
        platform::runTransaction(principalFM()->facturareDB, [&] {
            executaSchFirmaNIR(principalFM()->facturareDB,
                    QStringLiteral("update factura set nrfactura=:pnrfactura where idfactura=:pidfactura"),
                    {{QStringLiteral("pnrfactura"), seriaFacturiiEB->text().trimmed()},
                     {QStringLiteral("pidfactura"), idfactura}},
                    eroare);
        });
    } catch (const std::exception &) {
        platform::ui::message(eroare, QString());
        return;
    }
    modificaSeriaBT->hide();
}

void TschFirmaNIRFM::modificaTipDocBBClick()
{
    if (!confirmaSchFirmaNIR(QStringLiteral("Schimbati tipul documentului de livrare pentru NIR ") + nrNir
                      + QStringLiteral(".\r\nCorect ?"),
                  platform::ui::No))
        return;
    const QString tip = tipDocLivDBLCB->keyValue().trimmed();
    const QString eroare = QStringLiteral("Eroare la modificarea tipului de document.(1)");
    try {
        platform::runTransaction(principalFM()->facturareDB, [&] {
            executaSchFirmaNIR(principalFM()->facturareDB,
                    QStringLiteral("update factura set tipdoc=:ptipdoc where idfactura=:pidfactura"),
                    {{QStringLiteral("ptipdoc"), tip}, {QStringLiteral("pidfactura"), idfactura}}, eroare);
        });
    } catch (const std::exception &) {
        platform::ui::message(eroare, QString());
        return;
    }
    modificaTipDocBB->hide();
    // The saved kind becomes the new reference for tipdocDSDataChange. After a change from 1 to 2,
    // choosing 1 again must show the button; with the old reference it would count as unchanged
    // and stay hidden.
    tipDocument = tip;
}

// Writes the three amounts of an existing document. The first blank field stops the save and
// receives the focus; the question is asked once the three fields are filled.
void TschFirmaNIRFM::Button1Click()
{
    for (QLineEdit *e : {valfaratvaEB, tvaEB, totalEB}) {
        if (e->text().trimmed().isEmpty()) {
            platform::ui::message(QStringLiteral("Nu ati completat valoarea fara TVA"), QStringLiteral("Atentionare"));
            e->setFocus();
            return;
        }
    }
    if (!confirmaSchFirmaNIR(QStringLiteral("Schimbati vechile valori pentru ") + nrNir + QStringLiteral(".\r\nCorect ?"),
                  platform::ui::No))
        return;
    TutilityFM *u = utilityFM();
    try {
        platform::runTransaction(principalFM()->facturareDB, [&] {
            const QString eroare1 = QStringLiteral("Eroare la modificarea valorii documentului de livrare de intrare.(1)");
            // The total is converted once and used in both statements, so factura.valoare and
            // totaluri.total receive the same number. A failed conversion is rethrown with the
            // message of the first statement in front, in the same two-part form that the helper
            // uses.
            double total = 0;
            try {
                total = u->textInNumar(totalEB->text().trimmed());
            } catch (const std::exception &e) {
                throw std::runtime_error(QString(eroare1 + QStringLiteral("\n") + QString::fromLocal8Bit(e.what())).toStdString());
            }
            executaSchFirmaNIR(principalFM()->facturareDB,
                    QStringLiteral("update factura set valoare=:pvaloare where idfactura=:pidfactura"),
                    {{QStringLiteral("pvaloare"), total}, {QStringLiteral("pidfactura"), idfactura}}, eroare1);
            // The other two amounts are converted while this parameter list is built, after the
            // first update has run. An exception there has to leave the lambda, so that the
            // transaction does not keep the first update alone.
            executaSchFirmaNIR(principalFM()->facturareDB,
                    QStringLiteral("UPDATE totaluri SET v5 = :pv5, v6 = :pv6, total = :ptotal WHERE idfactura = "
                                   ":pidfactura"),
                    {{QStringLiteral("pv5"), u->textInNumar(valfaratvaEB->text().trimmed())},
                     {QStringLiteral("pv6"), u->textInNumar(tvaEB->text().trimmed())},
                     {QStringLiteral("ptotal"), total},
                     {QStringLiteral("pidfactura"), idfactura}},
                    QStringLiteral("Eroare la modificarea valorii documentului de livrare de intrare.(2)"));
        });
    } catch (const std::exception &e) {
        // The text is split at the first newline: the message, then whatever detail follows. A
        // text without a newline simply gives an empty second line.
        const QString text = QString::fromStdString(e.what());
        platform::ui::message(text.section(QLatin1Char('\n'), 0, 0) + QStringLiteral("\r\n")
                                  + text.section(QLatin1Char('\n'), 1),
                              QString());
        return;
    }
    platform::ui::message(QStringLiteral("Corectie efectuata cu SUCCES!"), QStringLiteral("SUCCES"));
}
