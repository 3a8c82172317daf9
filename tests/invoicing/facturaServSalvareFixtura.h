/*
 * Prepares the database rows and the invoice window for tests that save an invoice, and reads back
 * what the saving wrote. SetUp inserts the rows and keeps their ids in fields, replaces the
 * window's print callback with one that records into tiparite, and then has pregatesteFereastra()
 * open the lists and select entries by those ids. Tests add lines with linie(), which relies on
 * the warehouse from SetUp, and compare results as text through rand(), randuri(), nrajuns() and
 * randuriFactura(). Dates follow the current day, so expected values must be built from an, azi
 * and aziSql.
 */
#pragma once

// A logged-in company with a buyer, two products with stock, the invoice and
// receipt series of the year, and the invoice window's lists opened on them,
// so that a test composes an invoice through the window's controls and lines
// and presses "SALVEAZA si genereaza FACTURA".

#include "app/principal.h"
#include "invoicing/facturaServ.h"
#include "platform/db/query.h"
#include "platform/ui/widgets.h"
#include "controaleTacute.h"
#include "support/fixturaNomenclator.h"
#include "support/scripteddialogs.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <memory>

// Texts compared with readable failure messages.
#define EXPECT_TEXT(a, b) EXPECT_EQ(QString(a).toStdString(), QString(b).toStdString())

// ControaleTacute is a protected base: its members can be used here and in the tests, which derive
// from this class, but not from outside.
class FacturaSalvareTest : public NomenclatorTest, protected ControaleTacute
{
protected:
    void SetUp() override
    {
        // Must come first, because all the inserts below go through the base fixture's connection.
        NomenclatorTest::SetUp();
        TprincipalFM *p = principalFM();
        p->optiune2 = 1;
        p->idAngajatUtilizator = 7;
        // The same day in three forms: the year for the document series, the text typed into the
        // window and the form used in SQL. For 5 March 2024 they are 2024, "05.03.2024" and
        // "2024-03-05".
        an = QDate::currentDate().year();
        azi = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
        aziSql = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));

        idFirma = company.insertRow(QStringLiteral("firma"), {{"denfirma", "CLIENT SRL"}, {"codfiscal", "RO111"}},
                                    "idfirma").toInt();
        const QString idBanca = company.insertRow(QStringLiteral("banca"), {{"denbanca", "BANCA UNU"}}, "idbanca");
        // Inserted after the buyer and the bank, because the account refers to both ids.
        idContBanca = company.insertRow(QStringLiteral("contbanca"),
                                        {{"idfirma", idFirma}, {"idbanca", idBanca}, {"nrcont", "RO49AAAA1B31007593840000"}},
                                        "idcontbanca").toInt();
        idMijloc = company.insertRow(QStringLiteral("mijloctransp"), {{"denmijltr", "AUTO"}}, "idmijltr").toInt();
        idGestiune = gestiune(QStringLiteral("G1"));
        // The stock method is dated 2020, so it is already in force on the invoice date, which is
        // today.
        company.exec(QStringLiteral("INSERT INTO metodastocgestiune (idgestiune, idmetodastoc, an) VALUES (:g, 1, '2020-01-01')"),
                     {{"g", idGestiune}});
        idProdusA = produs(QStringLiteral("A1"), QStringLiteral("Produs A"), idGestiune, QStringLiteral("10"), 1);
        idProdusB = produs(QStringLiteral("B1"), QStringLiteral("Produs B"), idGestiune, QStringLiteral("109"), 0);
        // The two series start from different numbers, 10 and 14, so a test can see which of them
        // was advanced.
        idSerie = serie(QStringLiteral("FIN"), QStringLiteral("FS"), 10);
        idSerieChitanta = serie(QStringLiteral("C"), QStringLiteral("CH"), 14);
        company.exec(QStringLiteral("INSERT INTO valuta (codvaluta, descrvaluta, ordine) VALUES ('EUR', 'Euro', 2)"));
        company.exec(QStringLiteral("INSERT INTO cmmodplatabf (idcmmodplatabf, dencmmodplatabf, codcmmodplatabf, activ) "
                                    "VALUES (1, 'Card', 1, 1), (2, 'NUMERAR', 2, 1)"));

        f = facturaServFM();
        // A save adds the document and receipt ids to tiparite and prints nothing. The lambda
        // holds this, so it may be called only while the fixture exists.
        f->tiparesteFacturaSalvata = [this](int idDoc, int idChitanta) { tiparite.append({idDoc, idChitanta}); };
        // Comes last because its queries and selections use the ids obtained above.
        pregatesteFereastra();
    }

    int serie(const QString &tip, const QString &radacina, int nrajuns, int anul = 0)
    {
        // A year of 0 means the current one; any other value is stored as given, which lets a test
        // create a series of another year.
        return company
            .insertRow(QStringLiteral("seriedoc"),
                       {{"tipfactura", tip}, {"anul", anul ? anul : an}, {"radacinaserie", radacina}, {"nrajuns", nrajuns}}, "idseriedoc")
            .toInt();
    }

    // A receipt line of the product in the invoice's warehouse; returns its id.
    int receptie(int idReper, const QString &cantitate)
    {
        // This method hides the base one of the same name, so the three-argument version has to be
        // called with its class name.
        return NomenclatorTest::receptie(idReper, idGestiune, cantitate);
    }

    void pregatesteFereastra()
    {
        // The query returns just the one buyer, so no row has to be picked afterwards.
        deschide(f->listaFirmeQ, QStringLiteral("SELECT * FROM firma WHERE idfirma = %1").arg(idFirma));
        deschide(f->contbancaQ, QStringLiteral("SELECT c.nrcont, c.idbanca, c.idcontbanca, b.denbanca FROM contbanca c "
                                               "LEFT JOIN banca b ON b.idbanca = c.idbanca WHERE c.idfirma = %1 "
                                               "AND c.inchis IS NULL ORDER BY b.denbanca")
                                    .arg(idFirma));
        deschide(f->serieQ, QStringLiteral("SELECT * FROM seriedoc ORDER BY idseriedoc"), f->seriaDBLCB,
                 QStringLiteral("idseriedoc"), QStringLiteral("radacinaserie"));
        // In each pair the list is opened before the key is chosen, since the key must be among
        // its rows.
        alege(f->seriaDBLCB, QString::number(idSerie));
        deschide(f->serieChiQ, QStringLiteral("SELECT * FROM seriedoc WHERE tipfactura = 'C'"), f->serieChiDBLCB,
                 QStringLiteral("idseriedoc"), QStringLiteral("radacinaserie"));
        alege(f->serieChiDBLCB, QString::number(idSerieChitanta));
        deschide(f->monedaQ, QStringLiteral("SELECT * FROM valuta ORDER BY codvaluta"), f->monedaDBLCB,
                 QStringLiteral("codvaluta"), QStringLiteral("codvaluta"));
        alege(f->monedaDBLCB, QStringLiteral("RON"));
        deschide(f->echivalentMonedaQ, QStringLiteral("SELECT * FROM valuta ORDER BY codvaluta"), f->echivalentMonedaDBLCB,
                 QStringLiteral("codvaluta"), QStringLiteral("codvaluta"));
        alege(f->echivalentMonedaDBLCB, QStringLiteral("RON"));
        // The added row 0 is the "nothing selected" entry; ORDER BY 1 sorts by id and so keeps it
        // ahead of the positive ids. It is the one selected below.
        deschide(f->modTaxTVaQ, QStringLiteral("SELECT 0 AS idtiptva, 'Selecteaza daca e cazul' AS tiptva, 0 AS scrie "
                                               "UNION ALL SELECT idtiptva, tiptva, scrie FROM tiptva ORDER BY 1"),
                 f->modTaxTVaDBLCB, QStringLiteral("idtiptva"), QStringLiteral("tiptva"));
        alege(f->modTaxTVaDBLCB, QStringLiteral("0"));
        deschide(f->modplataQ, QStringLiteral("SELECT * FROM modplata ORDER BY ordine, codmodplata"),
                 f->DBLookupComboBox1, QStringLiteral("codmodplata"), QStringLiteral("descmodplata"));
        alege(f->DBLookupComboBox1, QStringLiteral("1"));
        deschide(f->mijlTranspQ, QStringLiteral("SELECT * FROM mijloctransp"), f->transportLCB, QStringLiteral("idmijltr"),
                 QStringLiteral("denmijltr"));
        // The three payment lists show the same rows but each has its own query, so their current
        // rows are independent. None of them gets a selection here.
        for (auto [q, c] : {std::pair{f->modPlataBFQ2, f->DBLookupComboBox2}, std::pair{f->modPlataBFQ3, f->DBLookupComboBox3},
                            std::pair{f->modPlataBFQ4, f->DBLookupComboBox4}})
            deschide(q, QStringLiteral("SELECT * FROM cmmodplatabf ORDER BY codcmmodplatabf"), c,
                     QStringLiteral("idcmmodplatabf"), QStringLiteral("dencmmodplatabf"));
        scrie(f->dataEB, azi);
        scrie(f->descrEB, QStringLiteral("FACTURA"));
        scrie(f->numeDelegEB, QStringLiteral("Ionescu"));
        scrie(f->oraLivrareME, QStringLiteral("10:00"));
        bifeaza(f->nuModificaOraCB);
        // The payment-document fields show only for a payment document.
        for (QWidget *w : {static_cast<QWidget *>(f->seriaDocPlataEB), static_cast<QWidget *>(f->dataDocPlataEB),
                           static_cast<QWidget *>(f->valoarePlataEB)})
            w->setVisible(false);
    }

    // A line as the line editor leaves it.
    int linie(const QString &denumire, const QString &cantitate, const QString &pret, const QString &cota,
              const QString &faraTva, int idReper = 0, const QString &cod = QString())
    {
        // Cells are written one by one, so the list's signals are blocked to keep its handlers
        // from running on a half-filled line. The blocker releases them on return.
        const QSignalBlocker b(f->ListView2);
        const int i = f->adaugaLinieGoala(denumire);
        f->seteazaTextLinie(i, f->colCantitate, cantitate);
        f->seteazaTextLinie(i, f->colUm, QStringLiteral("BUC"));
        f->seteazaTextLinie(i, f->colPretNomenclator, pret);
        f->seteazaTextLinie(i, f->colCotaTva, cota);
        f->seteazaTextLinie(i, f->colFaraTva, faraTva);
        // Positions count from 1 while rows count from 0, so the first line has position "1".
        f->seteazaTextLinie(i, f->colPoz, QString::number(i + 1));
        // With the default idReper of 0 the line stays free text and its product, warehouse and
        // code columns are not written.
        if (idReper > 0) {
            f->seteazaTextLinie(i, f->colIdReper, QString::number(idReper));
            f->seteazaTextLinie(i, f->colIdGestiune, QString::number(idGestiune));
            f->seteazaTextLinie(i, f->colCodReper, cod);
            f->seteazaTextLinie(i, f->colIdReperNir, QStringLiteral("0"));
            f->seteazaTextLinie(i, f->colFaraValidareStoc, QStringLiteral("0"));
        }
        return i;
    }

    // The first row of a query, its columns joined by "|" (NULL as "~").
    QString rand(const QString &sql) { return company.row(sql); }
    // Every row, "|"-joined, rows separated by ";".
    QString randuri(const QString &sql) { return company.rows(sql); }
    QString nrajuns(int idSerieDoc)
    {
        // The number comes back as text: "10" for idSerie right after SetUp.
        return company.scalar(QStringLiteral("SELECT nrajuns FROM seriedoc WHERE idseriedoc = %1").arg(idSerieDoc));
    }
    // Rows of every table an invoice writes, "table:count" when not 0.
    QString randuriFactura()
    {
        QStringList r;
        // Goods receipts are left out because they are stock preparation, not part of an invoice.
        // The comparison also skips rows whose tipdoc is NULL.
        const QString documente = company.scalar(QStringLiteral("SELECT count(*) FROM doc WHERE tipdoc <> 'NIR'"));
        if (documente != QLatin1String("0"))
            r << QStringLiteral("doc:") + documente;
        // The tables come in this fixed order, so the result can be compared with one literal
        // string. An empty string means that nothing was written.
        r << randuriScrise({"factura", "totaluri", "doc_factura", "facturatotaluritva", "repereaviz", "delegat",
                            "expediere", "fact_contbanca", "reperefact", "plati", "factura_plati", "doc_blanco",
                            "miscarestoc"});
        return r.join(QLatin1Char(' '));
    }

    // Borrowed from facturaServFM() and not deleted here.
    TfacturaServFM *f = nullptr;
    // One pair for each print request, document id first and receipt id second, in the order they
    // were made.
    QList<QPair<int, int>> tiparite;
    int an = 0;
    QString azi;
    QString aziSql;
    int idFirma = 0;
    int idContBanca = 0;
    int idMijloc = 0;
    int idGestiune = 0;
    int idProdusA = 0;
    int idProdusB = 0;
    int idSerie = 0;
    int idSerieChitanta = 0;
};
