/*
 * Prepares a database with one customer, an invoice series and a receipt series, and logs a user
 * in on the main form, so that the cash windows can be opened as in the program. Test classes
 * derive from IncasariTest, call its SetUp before opening their window, and use factura to issue
 * invoices, rest to see what is still owed and randuri to turn a query into comparable text. An
 * unexpected question fails the test.
 */
#pragma once

// A logged-in company with a customer, the invoice and receipt series of the
// year and invoices written by the invoice save itself, for the receipt,
// collection and payment windows.

#include "app/principal.h"
#include "common/utility.h"
#include "invoicing/facturaServSalvare.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/instances.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"

#include <QDate>
#include <QDialog>

#include <memory>
#include <gtest/gtest.h>

// Brings both sides to std::string, so literals and QString values can be mixed and a failure
// prints readable text.
#define EXPECT_TEXT(a, b) EXPECT_EQ(QString(a).toStdString(), QString(b).toStdString())

class IncasariTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        company.connect(principalFM()->facturareDB);
        TprincipalFM *p = principalFM();
        p->numeUtilizator = QStringLiteral("ana");
        p->esteConectat = true;
        p->idAngajatUtilizator = 0;
        // The windows read amounts through these global settings; "1.234,50" in the tests depends
        // on them.
        platform::formatSettings() = utilityFM()->setariFormat;
        // Set before the first call to serie, which stores it as the year of the series.
        an = QDate::currentDate().year();
        azi = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
        idFirma = company.insertRow(QStringLiteral("firma"), {{"denfirma", "CLIENT SRL"}, {"codfiscal", "RO111"},
                                                              {"adrfirma", "Str. Unu 1"}},
                                    "idfirma").toInt();
        idSerieFactura = serie(QStringLiteral("FS"), QStringLiteral("FS"), 0);
        idSerieChitanta = serie(QStringLiteral("C"), QStringLiteral("CH"), 14);
        company.exec(QStringLiteral("INSERT INTO valuta (codvaluta, descrvaluta, ordine) VALUES ('EUR', 'Euro', 2) "
                                    "ON CONFLICT DO NOTHING"));
        company.exec(QStringLiteral("INSERT INTO cursvalutar (codvaluta, datacurs, valoare, codreferinta) "
                                    "VALUES ('EUR', CURRENT_DATE, 4.97, 'RON')"));
        // A question nobody expected fails the test instead of waiting for a user.
        faraDialoguri = std::make_unique<testsupport::ScriptedDialogs>();
    }
    void TearDown() override
    {
        // The windows go first, while the dialog guard still stands, so a question asked during
        // closing is caught too.
        platform::ui::destroyAllInstances();
        faraDialoguri.reset();
    }

    // nrajuns is the last number used, not the next one: a series created with 14 gives 15 first.
    // Returns the new idseriedoc.
    int serie(const QString &tip, const QString &radacina, int nrajuns)
    {
        return company
            .insertRow(QStringLiteral("seriedoc"),
                       {{"tipfactura", tip}, {"anul", an}, {"radacinaserie", radacina}, {"nrajuns", nrajuns}}, "idseriedoc")
            .toInt();
    }

    // An issued invoice of the customer written by the invoice save; returns its id.
    int factura(double total, const QString &moneda = QStringLiteral("RON"), int zileInUrma = 0, int idClient = 0)
    {
        DateFacturaServ d;
        // A positive zileInUrma moves the invoice into the past; the text, SQL and QDate forms
        // below all come from this one date and must agree.
        const QDate data = QDate::currentDate().addDays(-zileInUrma);
        d.idSerie = idSerieFactura;
        d.radacinaSerie = QStringLiteral("FS");
        d.data = data.toString(QStringLiteral("dd.MM.yyyy"));
        d.dataSql = data.toString(QStringLiteral("yyyy-MM-dd"));
        d.dataFactura = data;
        d.descriere = QStringLiteral("FACTURA");
        // 0 stands for the fixture's own customer.
        d.idFirma = idClient > 0 ? idClient : idFirma;
        d.codValuta = moneda;
        d.stare = QStringLiteral("1");
        d.idTipTva = 0;
        // The base equals the total, so the amount passed in is exactly what has to be collected.
        d.baza = total;
        d.total = total;
        d.numeUtilizator = QStringLiteral("ana");
        return SalvareFacturaServ::salveaza(company.fixture(), d).idFactura;
    }

    // What is left to collect of the invoice, as the situations compute it.
    QString rest(int idFactura)
    {
        // An invoice without payments has no sum, and COALESCE turns that into 0; 250 with 80
        // applied gives "170.00".
        return company.scalar(QStringLiteral("SELECT (t.total - COALESCE((SELECT sum(echivalent) FROM factura_plati fp "
                                             "WHERE fp.idfactura = t.idfactura), 0))::numeric(12,2)::text FROM totaluri t "
                                             "WHERE t.idfactura = %1")
                                  .arg(idFactura));
    }

    // Columns are joined by | and rows by ;, with nothing escaped. A query without rows gives an
    // empty text.
    QString randuri(const QString &sql)
    {
        platform::Query q(company.fixture());
        q.setSql(sql);
        q.open();
        QStringList r;
        for (int i = 0; i < q.recordCount(); ++i) {
            QStringList c;
            for (int j = 0; j < q.fieldCount(); ++j)
                c << q.fieldAt(i, j).asString();
            r << c.join(QLatin1Char('|'));
        }
        return r.join(QLatin1Char(';'));
    }

    // Declared before the dialog guard, so it is destroyed after it.
    testsupport::CompanyDatabase company;
    std::unique_ptr<testsupport::ScriptedDialogs> faraDialoguri;
    int an = 0;
    QString azi;
    int idFirma = 0;
    int idSerieFactura = 0;
    int idSerieChitanta = 0;
};

// Accepts every modal window (previews) and counts them.
struct PreviewuriAcceptate
{
    int numar = 0;
    // The lambda holds this, so the object must stay where it was created and not be copied.
    testsupport::ModalHookGuard hook{[this](QDialog *) {
        ++numar;
        return int(QDialog::Accepted);
    }};
};
