#pragma once

#include "platform/ui/form.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace platform {
class Query;
}

// Attaches scanned files to a row of a table of scans: only the file's path
// and a remark are stored. The caller sets the owner id, the table, its owner
// column and its own list of scans before showing it modally. Callers name
// these members differently; the names below are the same members.
class TataseazaDocumentScanatFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TataseazaDocumentScanatFM(QWidget *parent = nullptr);
    ~TataseazaDocumentScanatFM() override;

    int idProprietar = 0;
    int &valoareCheie = idProprietar;
    int &iddoc = idProprietar;
    int &idDocument = idProprietar;

    QString tabelaScanari = QStringLiteral("docscanate");
    QString &numeTabela = tabelaScanari;

    QString coloanaProprietar;
    QString &coloanaCheie = coloanaProprietar;
    QString &numeCheie = coloanaProprietar;
    QString &coloanaDocument = coloanaProprietar;

    platform::Query *listaScanari = nullptr;
    platform::Query *&setDateLegat = listaScanari;
    platform::Query *&scanariQ = listaScanari;
    platform::Query *&interogareLista = listaScanari;

    void caleFisierScanatEBClick();
    void BitBtn1Click(); // "Salveaza"
    void BitBtn2Click(); // "I E S I R E"

    QLineEdit *caleFisierScanatEB = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

TataseazaDocumentScanatFM *ataseazaDocumentScanatFM();
