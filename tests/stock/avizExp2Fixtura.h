/*
 * Builds a complete business setting in the test database and binds the delivery-note window to
 * it, so that tests drive the real window and read back the rows it wrote. SetUp inserts the rows
 * first, because later ones need earlier keys and the window's lists are opened on them
 * afterwards. A test then picks the client, adds lines through the editor helpers and runs a save
 * or a handler. The generated keys stay in members for use in expected values.
 */
#pragma once

// A logged-in company with a client (bank account, work point), a warehouse,
// two products received on goods-received lines, a delivery-note series of
// the year and the delivery-note window's lists opened on them, so that a test
// composes a note through the window's editor and handlers and saves it.

#include "app/principal.h"
#include "platform/db/query.h"
#include "platform/ui/widgets.h"
#include "stock/avizExp2.h"
#include "support/fixturaNomenclator.h"
#include "support/scripteddialogs.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <memory>

// Both sides go through QString to std::string, so literals, QLatin1String and QString can be
// mixed and a failure prints readable text.
#define EXPECT_TEXT(a, b) EXPECT_EQ(QString(a).toStdString(), QString(b).toStdString())

class AvizTest : public NomenclatorTest
{
protected:
    void SetUp() override
    {
        NomenclatorTest::SetUp();
        // The start date of the VAT rates is moved back to 2000, whatever the rate, so that a note
        // dated today falls after it.
        company.exec(QStringLiteral("UPDATE cotatva SET datastart = '2000-01-01'"));
        TprincipalFM *p = principalFM();
        p->optiune2 = 1;
        p->optiune133 = 2;
        p->optiune84 = 19;
        p->idAngajatUtilizator = 7;
        azi = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
        aziSql = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));

        idFirma = company.insertRow(QStringLiteral("firma"),
                                    {{"denfirma", "CLIENT SRL"}, {"codfiscal", "RO111"}, {"nrregcom", "J01/1/2020"}},
                                    "idfirma").toInt();
        idPunct = company.insertRow(QStringLiteral("firmapunctlucru"), {{"idfirma", idFirma}}, "idfirmapunctlucru").toInt();
        const QString idBanca = company.insertRow(QStringLiteral("banca"), {{"denbanca", "BANCA UNU"}}, "idbanca");
        idContBanca = company.insertRow(QStringLiteral("contbanca"),
                                        {{"idfirma", idFirma}, {"idbanca", idBanca}, {"nrcont", "RO49AAAA1B31007593840000"}},
                                        "idcontbanca").toInt();
        idMijloc = company.insertRow(QStringLiteral("mijloctransp"), {{"denmijltr", "AUTO"}}, "idmijltr").toInt();
        idGestiune = gestiune(QStringLiteral("G1"), QStringLiteral("Magazie"));
        // The tests sell A at 10 without VAT and B at 119 with VAT included, which is 100 net at
        // 19%, so both kinds of price come up. A alone gets a weight, which its saved line shows
        // as 1.5000.
        idProdusA = produs(QStringLiteral("A1"), QStringLiteral("Produs A"), idGestiune, QStringLiteral("10"), 1,
                           {{"greutate", "1.5"}});
        idProdusB = produs(QStringLiteral("B1"), QStringLiteral("Produs B"), idGestiune, QStringLiteral("119"), 0);
        // Twenty of each product are received, and expected balances start from there: after an
        // exit of 3, the entry line of A holds 17.
        nirA = receptie(idProdusA, QStringLiteral("20"));
        nirB = receptie(idProdusB, QStringLiteral("20"));
        // The last number used is 10, so the first note saved in this series gets 11 and is
        // written AV11.
        idSerie = company
                      .insertRow(QStringLiteral("seriedoc"),
                                 {{"tipfactura", "AL"}, {"anul", QDate::currentDate().year()}, {"radacinaserie", "AV"},
                                  {"nrajuns", 10}},
                                 "idseriedoc")
                      .toInt();
        f = avizExp2FM();
        pregatesteFereastra();
        // A dialog that no test expects fails the test instead of waiting.
        dialogNeasteptat = std::make_unique<testsupport::ScriptedDialogs>();
    }

    void TearDown() override
    {
        dialogNeasteptat.reset();
        NomenclatorTest::TearDown();
    }

    // The window as a new note leaves it.
    void notaNoua()
    {
        // The flags set after the reset are ones that single cases change: a field note, an
        // unfinished preview, an internal note. Restoring them here lets one test run many cases
        // on the same window without one case affecting the next.
        f->reinitializeazaAviz();
        f->avizEmisPeTeren = false;
        f->listareFinalizata = true;
        f->avizInternCB->setChecked(false);
        pregatesteFereastra();
    }

    // A goods-received line of the product in the note's warehouse.
    int receptie(int idReper, const QString &cantitate)
    {
        // The base name must be qualified, since this two-argument method hides the three-argument
        // one. The returned key is the idrepernir that linieProdus takes as its last argument.
        return NomenclatorTest::receptie(idReper, idGestiune, cantitate);
    }

    static void deschide(platform::Query *q, const QString &sql, platform::ui::LookupCombo *combo, const QString &cheie,
                         const QString &text)
    {
        q->close();
        q->setSql(sql);
        q->open();
        combo->setDataset(q, cheie, text);
    }

    void pregatesteFereastra()
    {
        // While the blocker lives, setting the date does not run the handlers connected to the
        // field's signals.
        const QSignalBlocker b(f->dataEB);
        f->dataEB->setText(azi);
        f->incarcaSeriiAnAviz();
        deschide(f->monedaQ, QStringLiteral("SELECT codvaluta, codvaluta AS moneda FROM valuta ORDER BY ordine"),
                 f->monedaDBLCB, QStringLiteral("codvaluta"), QStringLiteral("moneda"));
        f->monedaDBLCB->setKeyValue(QStringLiteral("RON"));
        deschide(f->mijlTranspQ, QStringLiteral("SELECT * FROM mijloctransp ORDER BY denmijltr"), f->transportLCB,
                 QStringLiteral("idmijltr"), QStringLiteral("denmijltr"));
        // No transport is chosen at the start, which the check for a vehicle without transport
        // relies on.
        f->transportLCB->setCurrentIndex(-1);
        deschide(f->umQ, QStringLiteral("SELECT um FROM um ORDER BY um"), f->umLCB, QStringLiteral("um"), QStringLiteral("um"));
        // The query stays unopened here because it needs a product; linieProdus gives it pidreper
        // and opens it.
        f->denGestQ->setSql(QStringLiteral(
            "SELECT * FROM gestiune WHERE idgestiune IN (SELECT idgestiune FROM gest_nom WHERE idreper = :pidreper)"));
        f->nuModificaOraCB->setChecked(true);
        f->faraValidareStocCB->setVisible(true);
        f->stocEB->setVisible(true);
    }

    void alegeClient()
    {
        f->incarcaFirma(idFirma, QStringLiteral("CLIENT SRL"), QStringLiteral("RO111"), QStringLiteral("J01/1/2020"),
                        QStringLiteral("Str. Unu 1"), QStringLiteral("Cluj"), QString(), idPunct,
                        QStringLiteral("Depozit Sud"), QStringLiteral("Str. Doi 2"), QString(), QStringLiteral("CJ"),
                        QStringLiteral("RO"));
    }

    // A product line through the editor, as the product pick leaves it.
    void linieProdus(int idReper, const QString &cod, const QString &denumire, const QString &cantitate,
                     const QString &pret, bool faraTva, const QString &stoc, int idRepernir)
    {
        // The fields are filled directly and the add button's handler runs last, so its checks and
        // questions apply as for an operator. The reversal field is not touched: a test that wants
        // a reversal sets idreperavizstornoEB before the call.
        f->idreperEB->setText(QString::number(idReper));
        f->codReperEB->setText(cod);
        f->denEB->setText(denumire);
        f->idGestEB->setText(QString::number(idGestiune));
        f->denGestEB->setText(QStringLiteral("Magazie"));
        f->denGestQ->close();
        f->denGestQ->setParam(QStringLiteral("pidreper"), idReper);
        f->denGestQ->open();
        f->denGestDBLCB->setDataset(f->denGestQ, QStringLiteral("idgestiune"), QStringLiteral("den"));
        f->denGestDBLCB->setKeyValue(QString::number(idGestiune));
        f->umLCB->setKeyValue(QStringLiteral("BUC"));
        f->cantEB->setText(cantitate);
        f->pretEB->setText(pret);
        (faraTva ? f->faraTvaRB : f->cuTvaRB)->setChecked(true);
        f->tvaEB->setText(QStringLiteral("19"));
        // The stock is the caller's text and is not read from the database, so a test can stage a
        // shortage: 8 on screen although 20 were received.
        f->stocEB->setText(stoc);
        f->idrepernirEB->setText(QString::number(idRepernir));
        f->adaugProdBBClick();
    }

    // A line typed without a catalogue product.
    void linieText(const QString &denumire, const QString &cantitate, const QString &pret)
    {
        // The editor is emptied first, so that no product or warehouse key left in it turns the
        // text line into a product line.
        f->golesteCampuriLinie();
        f->denEB->setText(denumire);
        f->umLCB->setKeyValue(QStringLiteral("BUC"));
        f->cantEB->setText(cantitate);
        f->pretEB->setText(pret);
        f->faraTvaRB->setChecked(true);
        f->tvaEB->setText(QStringLiteral("19"));
        f->stocEB->clear();
        f->adaugProdBBClick();
    }

    QString rand(const QString &sql) { return company.row(sql); }
    QString randuri(const QString &sql) { return company.rows(sql); }
    QString nrajuns() { return company.scalar(QStringLiteral("SELECT nrajuns FROM seriedoc WHERE idseriedoc = %1").arg(idSerie)); }
    // Rows of every table a note writes, "table:count" when not 0.
    QString randuriAviz()
    {
        // Documents are counted apart because just those of type AE are notes. Before any save the
        // result is "doc:0 iesiri:0".
        QStringList r;
        r << QStringLiteral("doc:") + company.scalar(QStringLiteral("SELECT count(*) FROM doc WHERE tipdoc = 'AE'"));
        r << randuriScrise({"repereaviz", "delegat", "firmadelegat", "expediere", "fact_contbanca", "doc_blanco",
                            "miscarestoc", "docimport"});
        return r.join(QLatin1Char(' '));
    }

    TavizExp2FM *f = nullptr;
    std::unique_ptr<testsupport::ScriptedDialogs> dialogNeasteptat;
    QString azi;
    QString aziSql;
    int idFirma = 0;
    int idPunct = 0;
    int idContBanca = 0;
    int idMijloc = 0;
    int idGestiune = 0;
    int idProdusA = 0;
    int idProdusB = 0;
    int nirA = 0;
    int nirB = 0;
    int idSerie = 0;
};
