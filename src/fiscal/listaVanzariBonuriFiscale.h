#pragma once

#include "platform/ui/form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class ListView;
}

// Sales of a period from the lines of the stored fiscal receipts, grouped by
// the chosen column groups into the session table vanzariexcel and written
// to a spreadsheet.
class TlistaVanzariBonuriFiscaleFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TlistaVanzariBonuriFiscaleFM(QWidget *parent = nullptr);
    ~TlistaVanzariBonuriFiscaleFM() override;

    QLineEdit *delaEB, *panalaEB;
    QCheckBox *facturiCB, *pretCB, *pretReceptieCB, *nrdocCB, *firmaCB;
    QLabel *denFirmaLL;
    QLineEdit *denFirmaEB;
    platform::ui::ListView *ListView1;
    QCheckBox *salveazaFaraBonFiscalCB, *emiteDoarBonFiscalCB;
    platform::ui::ListView *grupaLV;
    QPushButton *excelBB, *iesireBB;

    void delaEBClick();
    void panalaEBClick();
    void pretCBClick();
    void firmaCBClick();
    void excelBBClick();

    bool verificaConditii();
    bool creeazaTabelaVanzariExcel();
    QString construiesteSelectVanzari(const QString &tabela) const;
    bool incarcaTabelaVanzariExcel();
    void incarcaCoteTva();

protected:
    void FormShow() override;
    bool eventFilter(QObject *obiect, QEvent *eveniment) override;

private:
    // Which column groups the run has, read from the boxes.
    bool cuLoturi() const;
    bool cuPreturi() const;
    bool cuBon() const;
    bool cuClient() const;
    bool cuFiltruFirma() const;
    QString filtruCoteTva() const;
    QString filtruGrupe() const;
    void alegeData(QLineEdit *camp);
    // The spreadsheet of the ordered rows; drops the table at its end.
    void scrieFoaieDeCalcul(platform::Query &q);
};

TlistaVanzariBonuriFiscaleFM *listaVanzariBonuriFiscaleFM();
