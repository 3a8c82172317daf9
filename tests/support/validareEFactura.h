#pragma once

// The tax authority's acceptance check of exported e-invoices: the shared
// validator (UBL 2.1 schema and the national rules) run on each file.
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <string>

namespace testsupport {

// The shared validation folder: beside the project's clone, or a level
// higher for a clone in a folder of work trees; MERIVALTO_VALIDARE names
// another place.
inline QString dosarValidare()
{
    if (qEnvironmentVariableIsSet("MERIVALTO_VALIDARE"))
        return qEnvironmentVariable("MERIVALTO_VALIDARE");
    for (const char *sus : {"/../shared/validation", "/../../shared/validation"}) {
        const QString d = QStringLiteral(MERIVALTO_SOURCE_DIR) + QLatin1String(sus);
        if (QFileInfo(d + QStringLiteral("/validate-einvoice")).isFile())
            return QFileInfo(d).canonicalFilePath();
    }
    return QStringLiteral(MERIVALTO_SOURCE_DIR "/../shared/validation");
}

inline QString validatorEFactura()
{
    return dosarValidare() + QStringLiteral("/validate-einvoice");
}

// The validator and its rules (the UBL 2.1 schemas, EN 16931 and the national
// CIUS-RO rules) lie in ../shared/validation beside the clone, not in the
// repository; CI has that folder. Without it a test that needs the validator
// is skipped, saying why, instead of failing.
inline bool existaValidatorEFactura()
{
    return QFileInfo(validatorEFactura()).isFile();
}

inline std::string motivFaraValidatorEFactura()
{
    return "skipped: the e-invoice validator " + validatorEFactura().toStdString()
           + " is missing (the folder ../shared/validation beside the clone holds it and the tax authority's "
             "rules; CI has it)";
}

} // namespace testsupport

// In a test or its SetUp: skips it when the validator is absent.
#define MERIVALTO_CERE_VALIDATOR_EFACTURA()                                                                      \
    do {                                                                                                           \
        if (!testsupport::existaValidatorEFactura())                                                               \
            GTEST_SKIP() << testsupport::motivFaraValidatorEFactura();                                             \
    } while (false)

namespace testsupport {

// The validator's verdict on each file: empty when the file is accepted, else
// its report. The validator starts a Java machine per file, so three run at once.
inline QStringList valideazaEFacturi(const QStringList &fisiere)
{
    QStringList verdicte;
    for (int inceput = 0; inceput < fisiere.size(); inceput += 3) {
        QList<QProcess *> procese;
        for (int i = inceput; i < qMin(inceput + 3, int(fisiere.size())); ++i) {
            auto *p = new QProcess;
            p->setProcessChannelMode(QProcess::MergedChannels);
            p->start(QStringLiteral("sh"), {validatorEFactura(), fisiere[i]});
            procese << p;
        }
        for (QProcess *p : procese) {
            if (!p->waitForFinished(300000))
                verdicte << QStringLiteral("validator did not finish");
            else
                verdicte << (p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0
                                 ? QString()
                                 : QString::fromUtf8(p->readAll()));
            delete p;
        }
    }
    return verdicte;
}

// Every .xml file of a folder through the validator in one Java run.
struct RezultatValidare
{
    bool acceptate = false;
    QString respinse; // the validator's lines of rejected files (and of the newest rules when asked)
    QString iesire;   // its whole report
};

inline RezultatValidare valideazaDosarEFacturi(const QString &dosar, bool celeMaiNoi = false)
{
    RezultatValidare r;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QStringList argumente{dosarValidare() + QStringLiteral("/validate-einvoice-dir")};
    if (celeMaiNoi)
        argumente << QStringLiteral("--latest");
    argumente << dosar;
    p.start(QStringLiteral("sh"), argumente);
    if (!p.waitForFinished(900000)) {
        r.respinse = QStringLiteral("validator did not finish");
        return r;
    }
    r.iesire = QString::fromUtf8(p.readAll());
    r.acceptate = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    QStringList respinse;
    for (const QString &linie : r.iesire.split(QLatin1Char('\n')))
        if (!linie.startsWith(QLatin1String("ok ")) && !linie.trimmed().isEmpty())
            respinse << linie;
    r.respinse = respinse.join(QLatin1Char('\n'));
    if (!r.acceptate && r.respinse.isEmpty())
        r.respinse = r.iesire.isEmpty() ? QStringLiteral("validator failed") : r.iesire;
    return r;
}

} // namespace testsupport
