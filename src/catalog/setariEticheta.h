#pragma once

#include "platform/ui/form.h"

#include <QHash>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The layout of the configurable price label: for each field whether it
// prints, where, how large and in which font size, the label's height and
// the labels per row. Stored as the report template "ETC" / "ETICHETA".
class TsetariEtichetaFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TsetariEtichetaFM(QWidget *parent = nullptr);
    ~TsetariEtichetaFM() override;

    // The edit box of a field's property ("denReperQRE", "Top") or of the
    // band's height ("QRBand1", "Height"); nullptr when the field has none.
    QLineEdit *caseta(const QString &camp, const QString &proprietate) const;
    // The "Vizibil" box of a field.
    QCheckBox *vizibil(const QString &camp) const;

    QComboBox *coloanePaginaCB;
    QLineEdit *inaltimeEtichetaHeightEB;
    QCheckBox *transparentCB;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;
    QPushButton *iesireBB;
    // The caption of each field, coloured as the field's highlight.
    QHash<QString, QLabel *> legende;

    int obtineIdSablonEticheta();
    void stergeProprietatiSablon(int idSablon);
    void salveazaProprietate(int idSablon, const QString &numeRaport, const QString &camp, const QString &proprietate,
                             const QString &valoare);
    void insereazaProprietate(int idSablon, const QString &numeRaport, const QString &camp,
                              const QString &proprietate, const QString &valoare);
    void incarcaSetariEticheta();

    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void FormShow() override;

private:
    QHash<QString, QLineEdit *> m_casete;
    QHash<QString, QCheckBox *> m_vizibile;
    QLineEdit *m_casetaEditata = nullptr;
};

TsetariEtichetaFM *setariEtichetaFM();
