/*
 * Declares the form for correcting a product's free text, with the old and the new text side by
 * side.
 */
#pragma once

#include "platform/ui/form.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The free observations of a product.
class TmodifObsnomenclatorFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TmodifObsnomenclatorFM(QWidget *parent = nullptr);
    ~TmodifObsnomenclatorFM() override;

    QLineEdit *codEB;
    QLineEdit *denEB;
    // Hidden carrier of the product id, read as a number when saving.
    QLineEdit *idreperEB;
    QPlainTextEdit *obsnomenclatorMM;
    QPlainTextEdit *obsnomenclatornoiMM;
    QPushButton *modifBB;
    QPushButton *iesireBB;

    void modifBBClick();

protected:
    void FormShow() override;
};

TmodifObsnomenclatorFM *modifObsnomenclatorFM();
