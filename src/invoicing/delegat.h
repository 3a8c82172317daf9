#pragma once

#include "platform/ui/form.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class QAction;
class QCheckBox;
class QColor;
class QFont;
class QLineEdit;
class QMenu;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
class LookupCombo;
}

// The delegate picker: every document window opens it to choose the person
// who carries the goods and the vehicle; the main menu opens it to look after
// the list (corrections of a delegate, removing one from the list).
//
// The caller names the partner whose delegates are offered through the
// filter ("idfirma=" + the partner's id, or empty), shows the window and
// afterwards reads the result members, also when the window was closed
// without "O K ".
class TdelegatFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TdelegatFM(QWidget *parent = nullptr);
    ~TdelegatFM() override;

    // Result of the pick.
    QString numeDelegat;     // nume + " " + prenume
    QString prenumeDelegat;  // emptied on every showing and never filled
    QString serieBuletin;
    QString nrBuletin;
    int idMijlocTransport = 0;
    QString nrTransport;
    QString eliberat;
    // SQL texts of the two lists as last built.
    QString sqlDelegati;
    QString sqlMijloaceTransport;

    // The filter of the delegate list: "idfirma=" followed by a partner id,
    // or empty for every delegate. The id is bound, never pasted into SQL.
    QString filtruDelegati;
    void seteazaFiltruFirma(const QString &idFirma);

    QLineEdit *Edit1;
    QCheckBox *CheckBox1;   // "Toti delegatii"
    QCheckBox *eliminatiCB; // "Afiseaza si pe cei eliminati"
    platform::ui::DbGrid *DBGrid1;
    platform::ui::DbGrid *DBGrid2;
    QPushButton *okBB;
    QPushButton *iesireBB;
    QMenu *PopupMenu1;
    QAction *Modificarebuletin1;
    QAction *Modificarenumeprenume1;
    QAction *ScoateDelegatul1;

    platform::Query *delegatQ;
    platform::Query *mijlTranspDelegQR;

    // Builds the list text (and binds the partner filter) and closes both lists.
    void construiesteSqlDelegati();
    void cautaDupaNume();
    void incarcaMijloaceTransport();

    void okBBClick();
    void iesireBBClick();
    void CheckBox1Click();
    void eliminatiCBClick();
    void Edit1KeyPress(QChar &tasta);
    void Edit1DblClick();
    void DBGrid1KeyPress(QChar &tasta);
    void DBGrid1DrawColumnCell(int rand, QFont &font, QColor &culoareText);
    void Modificarebuletin1Click();
    void Modificarenumeprenume1Click();
    void ScoateDelegatul1Click();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    // Opens the delegate list again and goes back to that delegate.
    void redeschideLaDelegat(int idDelegat);
    int idDelegatCurent() const;
};

TdelegatFM *delegatFM();

// The boxes of a document that the delegate picker fills.
struct CampuriDelegat
{
    QLineEdit *nume = nullptr;
    QLineEdit *prenume = nullptr;
    QLineEdit *serieBuletin = nullptr;
    QLineEdit *nrBuletin = nullptr;
    QLineEdit *nrTransport = nullptr;
    platform::ui::LookupCombo *transport = nullptr;
};

// Shows the picker with the delegates of the partner (every delegate for an
// empty id) and writes what it holds when it closes into the boxes.
void alegeDelegat(const QString &idFirma, const CampuriDelegat &campuri);

// Writes the delegate's changed columns ("update delegat set " + `coloane`
// for its id, with the values bound by name) in a transaction of its own; a
// database error is shown ("Eroare la modificarea datelor!").
void modificaDelegat(int idDelegat, const QString &coloane, const QList<QPair<QString, QVariant>> &valori);
