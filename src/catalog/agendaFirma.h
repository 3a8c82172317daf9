#pragma once

#include "platform/ui/form.h"

class QAction;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
}

// The free texts of a partner (contact notes, history, the message printed on
// its documents and under the buyer's data, the correspondence address) and
// the scanned documents attached to it.
class TagendaFirmaFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TagendaFirmaFM(QWidget *parent = nullptr);
    ~TagendaFirmaFM() override;

    QLineEdit *Edit1 = nullptr; // the partner's name (contains)
    QPushButton *afiseazaBB = nullptr;
    platform::ui::DbGrid *DBGrid1 = nullptr;
    QPlainTextEdit *dateContactMM = nullptr;
    QPlainTextEdit *istoricMM = nullptr;
    QPlainTextEdit *mesajFirmaMM = nullptr;
    QPlainTextEdit *mesajCumparatorMM = nullptr;
    QPlainTextEdit *adrfirmacorespondentaMM = nullptr;
    platform::ui::DbGrid *DBGrid2 = nullptr;
    QPlainTextEdit *DBMemo1 = nullptr; // the remark of the selected attachment
    QPushButton *vizualizeazaDocumentScanatBB = nullptr;
    QPushButton *BitBtn5 = nullptr; // "Ataseaza document scanat"
    QMenu *PopupMenu1 = nullptr;
    QAction *Ataseazadocumentscanata1 = nullptr;
    QAction *Stergedocumentscanatatasat1 = nullptr;
    QPushButton *BitBtn1 = nullptr; // "Salvez noile valori"
    QPushButton *iesireBB = nullptr;
    platform::Query *listaFirmeQ = nullptr;
    platform::Query *docScanateQ = nullptr;

    void afiseazaBBClick();
    void listaFirmeDSDataChange();
    void afiseazaAgenda();
    void BitBtn1Click();
    void salveazaAgenda();
    void vizualizeazaDocumentScanatBBClick();
    void BitBtn5Click();
    void Stergedocumentscanatatasat1Click();

    void FormActivate() override;

protected:
    void FormShow() override;

private:
    void afiseazaObservatii();
};

TagendaFirmaFM *agendaFirmaFM();
