#include "platform/sys/odbcini.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Merivalto"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Merivalto"));
    const QStringList companies = platform::odbc::dataSourcesEndingWith(QStringLiteral("PGSQLDSN"));
    window.setCentralWidget(new QLabel(companies.join(QLatin1Char('\n')), &window));
    window.resize(800, 600);
    window.show();
    return app.exec();
}
