#pragma once

#include "platform/ui/form.h"

#include <QList>

#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenuBar;
class QAction;
class QPushButton;
class TrapFactServ2007FM;
class TrapChitantaFM;

namespace platform::report {
class ReportForm;
}

// Where the company logo stands on the printed invoice, delivery note and
// receipt: shown or not, stretched or not, its left, top, width and height in
// report pixels. The user clicks the logo of a mock-up to choose the layout,
// previews the real form filled with sample texts, and saves; the values are
// kept as a print template that every print of these documents reads back.
class TsiglaFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TsiglaFM(QWidget *parent = nullptr);
    ~TsiglaFM() override;

    enum class Macheta { Niciuna, Factura, Aviz, Chitanta };

    QLabel *Label31 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label27 = nullptr;
    QLabel *Label7 = nullptr;
    QFrame *Panel1 = nullptr;
    QFrame *Panel2 = nullptr;
    QFrame *Panel5 = nullptr;
    QFrame *Panel7 = nullptr;
    QFrame *Panel8 = nullptr;
    QFrame *Panel9 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Image2 = nullptr;
    QLabel *Image3 = nullptr;
    QLabel *Label29 = nullptr;
    QLabel *Label30 = nullptr;
    QCheckBox *vizibilaCB = nullptr;
    QCheckBox *autodimCB = nullptr;
    QLineEdit *xEB = nullptr;
    QLineEdit *yEB = nullptr;
    QLineEdit *latimeEB = nullptr;
    QLineEdit *inaltimeEB = nullptr;
    QLabel *serieDocLL = nullptr;
    QLineEdit *serieDocEB = nullptr;
    QPushButton *vizualizBB = nullptr;
    QPushButton *salvBB = nullptr;
    QLabel *Label32 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QLabel *Label35 = nullptr;
    QAction *HelpPozitionareSigla1 = nullptr;

    // Values previewed or typed since the last save, selection or deselection.
    bool valoriNesalvate = false;

    void Image1Click();
    void Image2Click();
    void Image3Click();
    void vizualizBBClick();
    void salvBBClick();
    void BitBtn1Click();
    void HelpPozitionareSigla1Click();

    Macheta machetaAleasa() const;
    // The forms created when the window is shown; nullptr when one could not be.
    TrapFactServ2007FM *formularFactura() const { return m_factura; }
    platform::report::ReportForm *formularAviz() const { return m_aviz; }
    TrapChitantaFM *formularChitanta() const { return m_chitanta; }

    // The delivery-note form, made by the delivery notes' printing when the
    // program has it; without it the delivery-note layout is kept without a preview.
    static std::function<platform::report::ReportForm *()> &creeazaFormularAviz();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    void alegeMacheta(Macheta macheta);
    void ascundeEditarea();
    void incarcaValori(Macheta macheta);
    bool previzualizeazaFactura();
    bool previzualizeazaAviz();
    void previzualizeazaChitanta();
    bool creeazaLiniiDemonstrative(bool factura);
    void elibereazaFormulare();

    TrapFactServ2007FM *m_factura = nullptr;
    platform::report::ReportForm *m_aviz = nullptr;
    TrapChitantaFM *m_chitanta = nullptr;
    QList<QLabel *> m_eticheteCasete;
};

TsiglaFM *siglaFM();
