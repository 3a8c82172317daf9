#pragma once

// Invoices composed in the invoice window and saved by its real save, then
// exported as e-invoices through the register of issued invoices: the
// company's e-invoice template and folder, the issuer's bank account and a
// few buyers of every kind.

#include "facturaCompusaFixtura.h"

#include "invoicing/factServVechi.h"
#include "platform/formatsettings.h"
#include "platform/ui/instances.h"
#include "support/validareEFactura.h"

#include <QComboBox>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

class EFacturaFereastraTest : public FacturaCompusaTest
{
protected:
    void SetUp() override
    {
        FacturaCompusaTest::SetUp();
        MERIVALTO_CERE_VALIDATOR_EFACTURA();
        TprincipalFM *p = principalFM();
        p->optiune188 = 0;
        {
            const QSignalBlocker b(p->bazaCB);
            p->bazaCB->clear();
            p->bazaCB->addItem(QStringLiteral("77"));
        }
        ASSERT_TRUE(lucru.isValid());
        dosarVechi = QDir::currentPath();
        QDir::setCurrent(lucru.path());
        folosesteSablon(QStringLiteral("UBI_Invoice.xml"));
        iesire = lucru.path() + QStringLiteral("/iesire");
        QDir().mkpath(iesire);
        company.exec(QStringLiteral("UPDATE edisetari SET valoaresetareedi = :p WHERE idsetareedi = 4"), {{"p", iesire}});
        const QString banca = company.insertRow(QStringLiteral("banca"), {{"denbanca", "BANCA TEST"}}, "idbanca");
        cont = company.insertRow(QStringLiteral("emicontbanca"),
                                 {{"idbanca", banca}, {"nrcont", "RO49AAAA1B31007593840000"}, {"implicit", "1"}},
                                 "idemicontbanca")
                   .toInt();
        firmaRo = firma({{"denfirma", "CLIENT ALFA SRL"}, {"codfiscal", "RO 123 456"}, {"nrregcom", "J12/34/2010"},
                         {"adrfirma", "Str. Florilor 3"}, {"localitatea", "Cluj-Napoca"}, {"codjudet", "CJ"},
                         {"codtara", "RO"}});
    }
    void TearDown() override
    {
        QDir::setCurrent(dosarVechi);
        FacturaCompusaTest::TearDown();
    }

    void folosesteSablon(const QString &nume)
    {
        QFile::remove(QStringLiteral("UBI_Invoice_77.xml"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(MERIVALTO_SOURCE_DIR "/tests/invoicing/data/efactura/") + nume,
                                QStringLiteral("UBI_Invoice_77.xml")));
    }

    // The register listing every kind of invoice of the year.
    TfsVechiFM *registru()
    {
        TfsVechiFM *w = fsVechiFM();
        w->delaEB->setText(QStringLiteral("01.01.%1").arg(an));
        w->panalaEB->setText(QStringLiteral("31.12.%1").arg(an));
        for (QCheckBox *c : {w->facturiFaraAvizeCB, w->facturiLaAvizeCB, w->facturiProformeCB, w->oferteCB})
            c->setChecked(true);
        w->construiesteSqlLista();
        w->BitBtn2Click();
        return w;
    }
    // The result line of exporting one invoice through the register.
    QString exportaLinie(int idFactura)
    {
        TfsVechiFM *w = registru();
        EXPECT_TRUE(w->fsVechiQ->locate(QStringLiteral("idfactura"), idFactura));
        return w->scrieFacturaUBL();
    }
    // Exports one invoice and returns the file's path.
    QString exporta(int idFactura)
    {
        const QString linie = exportaLinie(idFactura);
        EXPECT_TRUE(linie.startsWith(QStringLiteral("- /"))) << linie.toStdString();
        return linie.mid(2);
    }

public:
    static QDomElement citesteXml(const QString &cale)
    {
        QFile fisier(cale);
        EXPECT_TRUE(fisier.open(QIODevice::ReadOnly)) << cale.toStdString();
        QDomDocument d;
        d.setContent(fisier.readAll());
        return d.documentElement();
    }
    static QString text(const QDomElement &e, const QString &cale)
    {
        QDomElement c = e;
        for (const QString &p : cale.split(QLatin1Char('/')))
            c = c.firstChildElement(p);
        return c.text();
    }
    static QList<QDomElement> elemente(const QDomElement &e, const QString &nume)
    {
        QList<QDomElement> l;
        for (QDomElement c = e.firstChildElement(nume); !c.isNull(); c = c.nextSiblingElement(nume))
            l << c;
        return l;
    }

protected:
    // Every file of the folder through the validator in one run: the
    // rejected files with their rules, empty when all are accepted.
    // With the newest rule set too, whose findings are reported apart.
    QString valideazaDosar(QString *celeMaiNoi = nullptr)
    {
        const testsupport::RezultatValidare r = testsupport::valideazaDosarEFacturi(iesire, celeMaiNoi != nullptr);
        QStringList respinse;
        for (const QString &l : r.respinse.split(QLatin1Char('\n'))) {
            if (l.trimmed().startsWith(QLatin1String("newer EN 16931 rules"))) {
                if (celeMaiNoi)
                    *celeMaiNoi += l + QLatin1Char('\n');
            } else if (!l.isEmpty()) {
                respinse << l;
            }
        }
        return respinse.join(QLatin1Char('\n'));
    }

    QTemporaryDir lucru;
    QString dosarVechi;
    QString iesire;
};
