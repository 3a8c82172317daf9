#pragma once

#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"

#include <functional>

class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The frame of a window that corrects a saved goods-received note while the
// note is inside the correction interval (option 16): the note's number, date
// and warehouse on top, the correction's own boxes under them, its button and
// "I E S I R E" at the bottom.
class TcorectieNirSalvatFM : public platform::ui::Form
{
    Q_OBJECT

public:
    int iddoc = 0; // the note; set by the opener, 0 once the window closes

    QLabel *numarLL = nullptr;
    QLabel *dataLL = nullptr;
    QLabel *gestiuneaLL = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

    // The correction, then the window closes.
    virtual void BitBtn1Click() = 0;

protected:
    // Builds the note's captions into grila (rows 0 to 2) inside radacina.
    TcorectieNirSalvatFM(QWidget *parent, const QString &nume, const QString &titlu);

    // The button row, BitBtn1 captioned textButon; the derived window calls it
    // once its own boxes are in place.
    void adaugaButoane(const QString &textButon);

    // Refused with a warning naming what would change (ceSeModifica, e.g.
    // "gestiunea") once the note is out of the interval; otherwise scrie runs
    // and its outcome is shown, a database error with iconEroare (nothing
    // when scrie finds nothing to write and gives false).
    void corecteaza(const QString &ceSeModifica, platform::ui::Icon iconEroare, const std::function<bool()> &scrie);

    void FormClose(platform::ui::CloseAction &action) override;

    QVBoxLayout *radacina = nullptr;
    QGridLayout *grila = nullptr;
};

// "Intervalul de " N " zile permis pentru corectii s-a depasit!": the value of
// option 16 as the messages show it.
QString valoareIntervalCorectii();
