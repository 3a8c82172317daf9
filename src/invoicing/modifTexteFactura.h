#pragma once

#include "platform/ui/form.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The small dialogs that correct a text of an issued document: the register
// sets the document and the text, shows the dialog modally, and the dialog
// writes the text in one transaction and closes.
class TmodifTextDocumentFM : public platform::ui::Form
{
    Q_OBJECT

public:
    QLabel *Label1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *salveazaBB = nullptr; // "Salveaza modificarile"
    QPushButton *iesireBB = nullptr;   // "IESIRE"

    void salveazaBBClick();
    virtual void iesireBBClick();

protected:
    TmodifTextDocumentFM(const QString &nume, const QString &titlu, QWidget *parent);
    // The statement that stores the memo's text, with its parameters.
    virtual void scrieText(const QString &text) = 0;
};

// "Modifica Observatiile": the observations of a document (obsnir of its doc
// row for the free invoice kinds and the document kinds F, AE and CCC,
// otherwise obs of the factura row).
class TmodifObsFM : public TmodifTextDocumentFM
{
    Q_OBJECT

public:
    explicit TmodifObsFM(QWidget *parent = nullptr);
    QString tipDocument;
    int idDocument = 0;

protected:
    void scrieText(const QString &text) override;
};

// "Modifica Observatiile inscrise la Beneficiar pe factura": obsbeneficiar of
// the doc row (kinds FS, FP, OF, F, AE) or of the factura row.
class TmodifObsBeneficiarFM : public TmodifTextDocumentFM
{
    Q_OBJECT

public:
    explicit TmodifObsBeneficiarFM(QWidget *parent = nullptr);
    QString tipDocument;
    int idDocument = 0;

protected:
    void scrieText(const QString &text) override;
};

// "Modifica ALTE DATE in antet": altedate of the factura row.
class TmodifAlteDateFM : public TmodifTextDocumentFM
{
    Q_OBJECT

public:
    explicit TmodifAlteDateFM(QWidget *parent = nullptr);
    int idFactura = 0;

protected:
    void scrieText(const QString &text) override;
};

// "Modifica descriere factura": the description, in the document and in the
// invoice (at most 200 characters).
class TmodifDescriereFacturaFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TmodifDescriereFacturaFM(QWidget *parent = nullptr);
    int idFactura = 0;
    int idDoc = 0;
    QLabel *Label1 = nullptr;
    QLineEdit *descriereFacturaEB = nullptr;
    QPushButton *salveazaBB = nullptr;
    QPushButton *iesireBB = nullptr;

    void salveazaBBClick();
    void iesireBBClick();
};

TmodifObsFM *modifObsFM();
TmodifObsBeneficiarFM *modifObsBeneficiarFM();
TmodifAlteDateFM *modifAlteDateFM();
TmodifDescriereFacturaFM *modifDescriereFacturaFM();
