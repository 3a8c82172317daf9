#pragma once

#include "platform/ui/form.h"

#include <QVariantMap>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// What the dialogs that correct one field of a saved partner share: the
// partner's id set by the opener, labels that show its data, the save that
// runs one UPDATE of the partner in a transaction, and "IESIRE".
class TmodifFirmaBaza : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TmodifFirmaBaza(QWidget *parent = nullptr);

    // The partner being corrected, set by the opener.
    int idFirma = 0;

    QLabel *firmaLL = nullptr;
    QPushButton *salvezBB = nullptr;
    QPushButton *iesireBB = nullptr;

    void iesireBBClick();

protected:
    // A label row ("Firma :") of the upper part.
    QLabel *adaugaEticheta(const QString &titlu);
    // A box row of the lower part.
    void adaugaCaseta(const QString &titlu, QWidget *caseta);
    // Runs the statement with :pidfirma = idFirma and the values; on success
    // commits and closes the dialog, on error shows the message (with the
    // database's text when asked), rolls back and keeps the dialog open.
    bool salveaza(const QString &sql, const QVariantMap &valori, const QString &mesajEroare,
                  const QString &titluEroare, bool cuTextEroare);
    // Enter in the box moves the focus to the save button.
    void enterLaSalvare(QWidget *caseta);

private:
    QGridLayout *m_grila = nullptr;
    int m_rand = 0;
};
