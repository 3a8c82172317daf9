#pragma once

#include "platform/ui/form.h"

#include <QString>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace platform {
class Query;
}

namespace platform::ui {
class LookupCombo;
}

// The company's e-invoice template: the fixed head of every national e-invoice
// (the schema memo) followed by the supplier party built from what the user
// types here. The file "UBI_Invoice_" + company code + ".xml" is what the
// e-invoice export of the register of issued invoices starts from; every
// generation keeps the previous template beside it under a time-stamped name.
class TroFacturaDateEmitentFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TroFacturaDateEmitentFM(QWidget *parent = nullptr);
    ~TroFacturaDateEmitentFM() override;

    // --- Supplier data ---
    QLineEdit *denumireFirmaEB = nullptr;     // "Denumire firma"
    QLineEdit *codFiscalEB = nullptr;         // "Cod fiscal" (upper case)
    QLineEdit *nrRegComEB = nullptr;          // "Nr. Reg. Comertului" (upper case)
    QLineEdit *stradaEB = nullptr;            // "Adresa sediu (strada, nr., etc...)"
    QLineEdit *localitateEB = nullptr;        // "Localitate"
    QLineEdit *codPostalEB = nullptr;         // "Cod postal"
    QLineEdit *reprezentantFirmaEB = nullptr; // "Reprezentant firma"
    QLineEdit *adresaEmailEB = nullptr;       // "Adresa email"
    QLineEdit *telefonEB = nullptr;           // "Telefon"
    platform::ui::LookupCombo *taraLCB = nullptr;  // codtara of tara
    platform::ui::LookupCombo *judetLCB = nullptr; // codjudet of judet
    QLabel *judetLL = nullptr;                     // "Judet"
    platform::Query *taraQ = nullptr;
    platform::Query *judetQ = nullptr;
    QMenu *taraPM = nullptr;       // popup of the country lookup
    QAction *AdaugaTara1 = nullptr; // "Adauga Tara"

    // --- Template ---
    QLineEdit *locatieCurentaEB = nullptr; // "Locatie curenta"
    QCheckBox *modificaSchemaCB = nullptr;
    QPlainTextEdit *schemaMM = nullptr;
    QPushButton *BitBtn1 = nullptr;  // "Genereaza fisier"
    QPushButton *iesireBB = nullptr; // "IESIRE"

    // The memo's text as designed: the XML declaration, the root Invoice with
    // its namespaces and the empty head elements the export fills.
    static QString schemaImplicita();

    // Every field filled (after trimming); otherwise tells the user.
    bool verificaCampuri();
    // Moves an existing template aside and creates the file empty. Returns the
    // open file's descriptor, -1 after telling the user why it failed.
    int creeazaFisierSablon(const QString &cale);
    // Appends the supplier party to the template at the path.
    bool scrieDateFurnizor(const QString &cale);
    // "Locatie curenta" + "/UBI_Invoice_" + company code + ".xml".
    QString caleSablon() const;

    void BitBtn1Click();
    void iesireBBClick();
    void modificaSchemaCBClick();
    // "Adauga Tara": needs the countries window, which is not part of the
    // program yet; the command stays disabled until it is.
    void AdaugaTara1Click();
    // What "Adauga Tara" does once the countries window has closed: reopens
    // the country list, moves to the country added last (case-insensitive,
    // partial code) and shows the county lookup only for "RO".
    void selecteazaTaraAdaugata(const QString &codTaraAdaugata);

    void FormActivate() override;

private:
    QString textCodFirma() const;
};

TroFacturaDateEmitentFM *roFacturaDateEmitentFM();
