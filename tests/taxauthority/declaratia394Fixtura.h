#pragma once

// Declaration 394 as the tests drive it: the window set for a monthly
// declaration of the current month, the XML button pressed and the file read
// back, the file checked against the tax authority's schema, and the sums
// that the tests compare with the database.

#include "app/principal.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "support/scripteddialogs.h"
#include "support/validareEFactura.h"
#include "taxauthority/declaratia394.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>

#include <functional>

#include <gtest/gtest.h>

namespace d394test {

// The company RO12345678; every check of the producers passed, the
// documents of the current month, issued invoices only, the file at `cale`.
inline void pregateste(Tdeclaratia394FM *w, const QString &cale)
{
    principalFM()->bazaCB->clear();
    principalFM()->bazaCB->addItem(QStringLiteral("RO12345678"));
    w->show();
    const QDate azi = QDate::currentDate();
    w->dataInceputEB->setText(QDate(azi.year(), azi.month(), 1).toString(QStringLiteral("dd.MM.yyyy")));
    w->dataFinalEB->setText(QDate(azi.year(), azi.month(), azi.daysInMonth()).toString(QStringLiteral("dd.MM.yyyy")));
    w->facturiEmiseCB->setChecked(true);
    w->lunarRB->setChecked(true);
    w->operatiuniDARB->setChecked(true);
    w->pjRB->setChecked(true);
    w->cifPEB->setText(QStringLiteral("12345678"));
    w->denPEB->setText(QStringLiteral("FIRMA TEST SRL"));
    w->adresaPEB->setText(QStringLiteral("Str. Mare 1"));
    w->functieREB->setText(QStringLiteral("Administrator"));
    w->cifIEB->setText(QStringLiteral("1234567"));
    w->numeREB->setText(QStringLiteral("Ion & <Pop>"));
    w->caleFisierEB->setText(cale);
}

// Presses the XML button and reads the file written into `doc`.
inline QDomElement exporta(Tdeclaratia394FM *w, QDomDocument &doc)
{
    {
        testsupport::ScriptedDialogs d;
        d.expect(QStringLiteral("Fisierul a fost generat corect. \r\nSe gaseste in "), platform::ui::Ok,
                 QStringLiteral("Succes"));
        w->exportXMLBBClick();
    }
    QFile f(w->caleFisierEB->text());
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray continut = f.readAll();
    EXPECT_EQ(QString::fromUtf8(continut), w->ultimulXml);
    doc.setContent(continut, true);
    return doc.documentElement();
}

inline QString schema()
{
    return testsupport::dosarValidare() + QStringLiteral("/d394/d394_20250917.xsd");
}

// What xmllint says of the file against the authority's schema: empty when
// it accepts it (or when the schema is not beside the clone).
inline std::string eroriSchema(const QString &cale)
{
    if (!QFileInfo(schema()).isFile())
        return {};
    QProcess x;
    x.setProcessChannelMode(QProcess::MergedChannels);
    x.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"), schema(), cale});
    if (!x.waitForFinished(60000))
        return "xmllint did not finish";
    return x.exitCode() == 0 ? std::string() : x.readAll().toStdString();
}

// base|VAT summed over the elements named (those the filter keeps).
inline QString suma(const QDomElement &r, const char *eticheta, const char *baza, const char *tva,
                    const std::function<bool(const QDomElement &)> &filtru = {})
{
    qint64 b = 0, t = 0;
    for (QDomElement e = r.firstChildElement(QLatin1String(eticheta)); !e.isNull();
         e = e.nextSiblingElement(QLatin1String(eticheta)))
        if (!filtru || filtru(e)) {
            b += e.attribute(QLatin1String(baza)).toLongLong();
            t += e.attribute(QLatin1String(tva)).toLongLong();
        }
    return QString::number(b) + QLatin1Char('|') + QString::number(t);
}

// The attributes named of each element, "a:b:c", in the file's order.
inline QStringList atribute(const QDomElement &r, const char *eticheta, const QStringList &nume)
{
    QStringList l;
    for (QDomElement e = r.firstChildElement(QLatin1String(eticheta)); !e.isNull();
         e = e.nextSiblingElement(QLatin1String(eticheta))) {
        QStringList v;
        for (const QString &n : nume)
            v << e.attribute(n);
        l << v.join(QLatin1Char(':'));
    }
    return l;
}

// One value of the window's own connection, where its temporary tables live.
inline QString valoare(const QString &sql)
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(sql);
    q.open();
    return q.isEmpty() || q.field(0).isNull() ? QString() : q.field(0).asExactText();
}

} // namespace d394test
