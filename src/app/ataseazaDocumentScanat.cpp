/*
 * Lets the user pick a scanned file, type a remark and store both as one row tied to an owner
 * record. A click on the read-only path field opens the file dialog; "Salveaza" checks the table
 * and column names, inserts the row, empties the fields and re-reads the caller's list. The window
 * stays open after a save, so several files can be attached in one showing.
 */
#include "app/ataseazaDocumentScanat.h"

#include "app/principal.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"

#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// Table and column names come from the calling windows; anything but a plain
// lower-case name is refused rather than put into the statement.
bool esteNumeSimplu(const QString &nume)
{
    // An empty name fails too, so a caller that left coloanaProprietar unset gets an error message
    // and no statement runs.
    static const QRegularExpression re(QStringLiteral("^[a-z_][a-z0-9_]*$"));
    return re.match(nume).hasMatch();
}

} // namespace

TataseazaDocumentScanatFM::TataseazaDocumentScanatFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("ataseazaDocumentScanatFM"));
    setWindowTitle(QStringLiteral("Atasare document scanat"));
    auto *layout = new QFormLayout(this);
    caleFisierScanatEB = new QLineEdit(this);
    caleFisierScanatEB->setObjectName(QStringLiteral("caleFisierScanatEB"));
    caleFisierScanatEB->setReadOnly(true);
    caleFisierScanatEB->setPlaceholderText(QStringLiteral("Click pentru a alege fisierul"));
    // QLineEdit has no clicked signal, so the form watches the field's mouse events through
    // eventFilter.
    caleFisierScanatEB->installEventFilter(this);
    Memo1 = new QPlainTextEdit(this);
    layout->addRow(QStringLiteral("Fisier"), caleFisierScanatEB);
    layout->addRow(QStringLiteral("Observatii"), Memo1);
    auto *butoane = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("Salveaza"), this);
    BitBtn2 = new QPushButton(QStringLiteral("I E S I R E"), this);
    butoane->addStretch(1);
    butoane->addWidget(BitBtn1);
    butoane->addWidget(BitBtn2);
    layout->addRow(butoane);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

TataseazaDocumentScanatFM::~TataseazaDocumentScanatFM() = default;

TataseazaDocumentScanatFM *ataseazaDocumentScanatFM()
{
    return platform::ui::instance<TataseazaDocumentScanatFM>();
}

bool TataseazaDocumentScanatFM::eventFilter(QObject *watched, QEvent *event)
{
    // The release of any mouse button counts. Returning true keeps the event from the field
    // itself; everything else goes on to the base class.
    if (watched == caleFisierScanatEB && event->type() == QEvent::MouseButtonRelease) {
        caleFisierScanatEBClick();
        return true;
    }
    return platform::ui::Form::eventFilter(watched, event);
}

void TataseazaDocumentScanatFM::caleFisierScanatEBClick()
{
    // The dialog starts from the path already chosen. It returns an empty string on cancel, and
    // then the earlier choice stays.
    const QString cale = QFileDialog::getOpenFileName(this, QStringLiteral("Alegeti documentul scanat"),
                                                      caleFisierScanatEB->text());
    if (!cale.isEmpty())
        caleFisierScanatEB->setText(cale);
}

void TataseazaDocumentScanatFM::BitBtn1Click()
{
    const QString cale = caleFisierScanatEB->text().trimmed();
    if (cale.isEmpty())
        return;
    try {
        if (!esteNumeSimplu(tabelaScanari) || !esteNumeSimplu(coloanaProprietar))
            throw platform::DbError(QStringLiteral("nume de tabela sau de coloana nepermis: ") + tabelaScanari
                                    + QLatin1Char('.') + coloanaProprietar);
        platform::Query q(principalFM()->facturareDB);
        // Table and column names cannot be bound as parameters, so they are joined into the text
        // after the check above, while the values are bound. With the table docscanate and the
        // column iddoc the text begins "INSERT INTO docscanate (iddoc , calefisier".
        q.setSql(QStringLiteral("INSERT INTO ") + tabelaScanari + QStringLiteral(" (") + coloanaProprietar
                 + QStringLiteral(" , calefisier, observatii) VALUES (:piddoc, :pcalefisier, :pobservatii)"));
        q.setParam(QStringLiteral("piddoc"), idProprietar);
        q.setParam(QStringLiteral("pcalefisier"), cale);
        q.setParam(QStringLiteral("pobservatii"), Memo1->toPlainText());
        q.exec();
    } catch (const platform::DbError &e) {
        platform::ui::message(QStringLiteral("Eroare salvare fisier atasat!\r\n") + e.message(), QStringLiteral("Eroare"),
                              platform::ui::Icon::Warning);
        // The path and the remark stay in their fields, so the user can try again.
        return;
    }
    caleFisierScanatEB->clear();
    Memo1->clear();
    // The row is already stored here, so a failed re-read has its own message and does not undo
    // the save. Closing and opening runs the caller's query again; without a list the step is
    // skipped.
    if (listaScanari) {
        try {
            listaScanari->close();
            listaScanari->open();
            listaScanari->last();
        } catch (const platform::DbError &e) {
            platform::ui::error(QStringLiteral("Eroare la citirea documentelor atasate!\r\n") + e.message());
        }
    }
}

void TataseazaDocumentScanatFM::BitBtn2Click()
{
    // This is also the result after successful saves, so a caller must not read Rejected as
    // "nothing was attached".
    setModalResult(QDialog::Rejected);
}
