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

inline QString validatorEFactura()
{
    return QStringLiteral(MERIVALTO_SOURCE_DIR "/../shared/validation/validate-einvoice");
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

} // namespace testsupport
