#pragma once

#include <QApplication>
#include <QByteArray>
#include <QString>
#include <QWidget>

namespace testsupport {

// With MERIVALTO_ECRAN set to a file name the window is saved there as a
// picture (run one test under xvfb with MERIVALTO_TEST_QPA=xcb).
inline void salveazaPoza(QWidget *fereastra)
{
    const QByteArray ecran = qgetenv("MERIVALTO_ECRAN");
    if (ecran.isEmpty())
        return;
    QApplication::processEvents();
    fereastra->grab().save(QString::fromLocal8Bit(ecran));
}

} // namespace testsupport
