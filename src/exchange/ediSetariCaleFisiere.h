#pragma once

#include "platform/ui/form.h"

class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QWidget;

// "Setari cale fisiere generare/preluare Facturi Comenzi EDI XML": the five
// folders of the message files (`edisetari` rows 1 to 5), each chosen in the
// window's own folder picker and stored by "S A L V E A Z A".
class TEDI_setariCaleFisiereFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TEDI_setariCaleFisiereFM(QWidget *parent = nullptr);
    ~TEDI_setariCaleFisiereFM() override;

    void incarcaCaiFisiere();
    void salvezBBClick();
    // Marks a setting (1 to 5) as the one the picker chooses for and shows it.
    void alegeFolder(int idSetare);
    void DirectoryListBox1DblClick();
    // The edit of a setting (1 to 5).
    QLineEdit *caseta(int idSetare) const;

    QLineEdit *caleFisierFacturiXMLEB = nullptr;
    QLineEdit *caleFisierComandaXMLEB = nullptr;
    QLineEdit *caleFisierAvizeXMLEB = nullptr;
    QLineEdit *caleFisierROFacturaXMLEB = nullptr;
    QLineEdit *caleFisierETransportXMLEB = nullptr;
    QWidget *panelDirector = nullptr;
    QLabel *Label3 = nullptr;
    QComboBox *DriveComboBox1 = nullptr;
    QListView *DirectoryListBox1 = nullptr;
    QFileSystemModel *directoare = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *salvezBB = nullptr;
    QPushButton *BitBtn1 = nullptr;
    int setareAleasa = 0; // the setting the picker chooses for; 0 none

protected:
    void FormShow() override;

private:
    QStringList m_titluri;
};

TEDI_setariCaleFisiereFM *EDI_setariCaleFisiereFM();
