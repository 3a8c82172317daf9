#pragma once

#include "platform/ui/form.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QWidget;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
class LookupCombo;
}

// Binds the series of cash documents to a cash desk, so that the documents
// issued in a series land in that desk's cash book.
class TasociazaSerieDocumentCasaFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TasociazaSerieDocumentCasaFM(QWidget *parent = nullptr);
    ~TasociazaSerieDocumentCasaFM() override;

    platform::ui::DbGrid *DBGrid1 = nullptr;
    QLabel *Label1 = nullptr;
    QWidget *Panel1 = nullptr;
    platform::ui::LookupCombo *casieriaDBLCB = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QPushButton *okBB = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *afisaMI = nullptr;
    QAction *Stergeasociereaexistenta1 = nullptr;
    platform::Query *serieQ = nullptr;
    platform::Query *casierieQ = nullptr;

    void afisaMIClick();
    void BitBtn3Click();
    void Stergeasociereaexistenta1Click();
    void stergeAsociere();
    void okBBClick();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    void deschideSerii();
};

TasociazaSerieDocumentCasaFM *asociazaSerieDocumentCasaFM();
