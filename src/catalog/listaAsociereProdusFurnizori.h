#pragma once

#include "platform/ui/form.h"

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
class LookupCombo;
}

// The links between products and their suppliers, with the supplier of each
// product's latest receipt: link a chosen company or the latest supplier to
// one product or to many, and delete links.
class TlistaAsociereProdusFurnizoriFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TlistaAsociereProdusFurnizoriFM(QWidget *parent = nullptr);
    ~TlistaAsociereProdusFurnizoriFM() override;

    platform::ui::LookupCombo *DBLookupComboBox1;
    QRadioButton *toateRB;
    QRadioButton *faraFurnizorRB;
    QRadioButton *cuFurnizorRB;
    QLineEdit *codProdusEB;
    QLineEdit *denumireProdusEB;
    QLineEdit *furnizorAsociatEB;
    platform::ui::DbGrid *DBGrid1;
    QMenu *PopupMenu1;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;
    platform::Query *Query1;
    platform::Query *listaFirmeQ;

    void incarcaLista();
    void BitBtn2Click();

    // The commands of the list's menu.
    void asociazaFirmaLaProdus();
    void asociazaFirmaLaProduseleFaraFurnizor();
    void asociazaFirmaLaToateProdusele();
    void asociazaUltimulFurnizorLaProdus();
    void asociazaUltimulFurnizorInLista();
    void asociazaUltimulFurnizorSelectat();
    void stergeAsociereaSelectata();
    void stergeAsocierileFirmei();
    void stergeToateAsocierile();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    // Inserts one link per row that `alege` keeps, with the company it gives
    // (0: none), in one transaction, after `inainte` (SQL run first, or "").
    void asociazaInLista(const std::function<int(int rand)> &alege, const QString &inainte = QString());
    void asociazaUnul(int idReper, int idFirma);
    void sterge(const QString &intrebare, const QString &sql, const QVariantMap &parametri, const QString &eroare);
    int idFirmaAleasa() const;
};

TlistaAsociereProdusFurnizoriFM *listaAsociereProdusFurnizoriFM();
