#pragma once

#include "platform/ui/form.h"

class QTreeWidgetItem;

namespace platform::ui {
class ListView;
}

// The display order of the partners: the user types each partner's order
// number beside its read-only data; a click on a column title sorts by it.
class TtabelaFirmaFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TtabelaFirmaFM(QWidget *parent = nullptr);
    ~TtabelaFirmaFM() override;

    // Lists the partners sorted by the column (an index of the list).
    void incarcaFirme(int coloanaOrdonare);
    // Stores the order typed on a row ("" clears it).
    bool salveazaOrdine(int rand, const QString &ordine);

    platform::ui::ListView *ListView1 = nullptr;

    // Columns of ListView1.
    enum Coloana { Ordonare, Denumire, CodFiscal, Judet, Tara, Adresa, NrRegCom, IdFirma };

protected:
    void FormShow() override;
    void FormActivate() override;

private:
    void elementModificat(QTreeWidgetItem *element, int coloana);

    int m_coloanaOrdonare = Ordonare;
    bool m_incarcare = false;
};

TtabelaFirmaFM *tabelaFirmaFM();
