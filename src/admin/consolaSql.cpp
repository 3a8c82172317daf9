/*
 * Runs the SQL typed by an administrator on the application's database and shows the result in a
 * grid that can be exported to Excel. The button and F9 both go through executaBBClick, which
 * loads the text into rezultatQ; the grid displays that query, and the export reads the grid.
 * verificaAdministrator is asked on showing and again before each run and export, so a change of
 * user or right takes effect while the window is open.
 */
#include "admin/consolaSql.h"

#include "app/principal.h"
#include "common/office/officeGridExport.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include <stdexcept>

TconsolaSqlFM::TconsolaSqlFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("consolaSqlFM"));
    setWindowTitle(QStringLiteral("Consola SQL"));
    resize(1000, 680);
    auto *layout = new QVBoxLayout(this);
    auto *imparte = new QSplitter(Qt::Vertical, this);
    layout->addWidget(imparte, 1);

    sqlMM = new QPlainTextEdit(imparte);
    sqlMM->setObjectName(QStringLiteral("sqlMM"));
    sqlMM->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    rezultatQ = new platform::Query(principalFM()->facturareDB, this);
    rezultatDBG = new platform::ui::DbGrid(imparte);
    rezultatDBG->setObjectName(QStringLiteral("rezultatDBG"));
    rezultatDBG->setDataset(rezultatQ);
    // Index 1 is the grid, the second widget put in the splitter, so it takes the extra height
    // when the window grows.
    imparte->setStretchFactor(1, 2);

    auto *butoane = new QHBoxLayout;
    rezultatLL = new QLabel(this);
    executaBB = new QPushButton(QStringLiteral("Executa (F9)"), this);
    exportaBB = new QPushButton(QStringLiteral("Export Excel"), this);
    inchideBB = new QPushButton(QStringLiteral("I N C H I D E"), this);
    butoane->addWidget(rezultatLL, 1);
    butoane->addWidget(executaBB);
    butoane->addWidget(exportaBB);
    butoane->addWidget(inchideBB);
    layout->addLayout(butoane);
    exportaBB->setEnabled(false);

    connect(executaBB, &QPushButton::clicked, this, [this] { executaBBClick(); });
    connect(exportaBB, &QPushButton::clicked, this, [this] { exportaBBClick(); });
    connect(inchideBB, &QPushButton::clicked, this, [this] { inchideBBClick(); });
}

TconsolaSqlFM::~TconsolaSqlFM() = default;

TconsolaSqlFM *consolaSqlFM()
{
    return platform::ui::instance<TconsolaSqlFM>();
}

bool TconsolaSqlFM::verificaAdministrator()
{
    // Both conditions are needed: someone must be connected, and level 0 is the administrator's.
    if (principalFM()->esteConectat && principalFM()->nivelDrept == 0)
        return true;
    // An open window is hidden before the warning, so the statement and its results are not left
    // on screen behind it.
    if (isVisible())
        hide();
    platform::ui::warning(QStringLiteral("Numai utilizatorul cu drepturi de administrare are acces la consola SQL!"));
    return false;
}

void TconsolaSqlFM::FormShow()
{
    // The answer is not used, because the check itself hides the window and warns.
    verificaAdministrator();
}

void TconsolaSqlFM::FormActivate()
{
    utilityFM()->inregistreazaFereastra(objectName(), QStringLiteral("Consola SQL"), windowTitle(), 1,
                                        QStringLiteral("admin"));
    utilityFM()->verificaDreptFereastra(this);
}

bool TconsolaSqlFM::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    Q_UNUSED(modifiers);
    if (key == Qt::Key_F9) {
        executaBBClick();
        // true marks the key as handled; other keys are left to the form.
        return true;
    }
    return false;
}

void TconsolaSqlFM::executaBBClick()
{
    if (!verificaAdministrator())
        return;
    const QString sql = sqlMM->toPlainText().trimmed();
    if (sql.isEmpty())
        return;
    // The previous result is closed and its parameters cleared before the new text is set, so
    // nothing from the last statement carries over. An empty box returns earlier and keeps the old
    // result.
    rezultatQ->close();
    rezultatQ->clearParams();
    rezultatQ->setSql(sql);
    // Stays off after an error or a command without a result; only a result with columns turns it
    // on again.
    exportaBB->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        rezultatQ->open();
    } catch (const platform::DbError &e) {
        // Restored on both paths, and here before the error box, which would otherwise show the
        // wait cursor.
        QApplication::restoreOverrideCursor();
        rezultatLL->clear();
        platform::ui::error(QStringLiteral("Eroare la executarea comenzii!\r\n") + e.message());
        return;
    }
    QApplication::restoreOverrideCursor();
    // open serves every kind of statement. An UPDATE without RETURNING yields no columns and gets
    // the plain message, while a SELECT that finds nothing still has columns and shows 0 records.
    if (rezultatQ->fieldCount() == 0) {
        rezultatLL->setText(QStringLiteral("Comanda a fost executata."));
        return;
    }
    // Each statement can return other columns, so the grid's are rebuilt from the result.
    rezultatDBG->setColumns(rezultatQ->fieldNames());
    rezultatLL->setText(QStringLiteral("Inregistrari: ") + QString::number(rezultatQ->recordCount()));
    exportaBB->setEnabled(true);
}

void TconsolaSqlFM::exportaBBClick()
{
    if (!verificaAdministrator() || !rezultatQ->isActive() || rezultatQ->fieldCount() == 0)
        return;
    try {
        office::exportaGridInExcel(rezultatDBG, QStringLiteral("Consola SQL"),
                                   sqlMM->toPlainText().simplified().left(250));
    } catch (const std::exception &e) {
        platform::ui::error(QStringLiteral("Eroare la exportul in Excel!\r\n") + QString::fromLocal8Bit(e.what()));
    }
}

void TconsolaSqlFM::inchideBBClick()
{
    close();
}
