#pragma once

#include "platform/ui/form.h"

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
}

// "Lista Dispozitii de Plata/Incasare emise": the issued payment and
// collection dispositions of a period or of a number, with cancel, delete
// (the series stepping back when it held the last number), date correction,
// the RON-equivalent switch, printing one or all, and the list export.
class TdispozitiepiVechiFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TdispozitiepiVechiFM(QWidget *parent = nullptr);
    ~TdispozitiepiVechiFM() override;

    QLineEdit *delaEB = nullptr;
    QLineEdit *panalaEB = nullptr;
    QLineEdit *beneficiarEB = nullptr;
    QPushButton *afiseazaBB = nullptr;
    QLineEdit *nrChitantaEB = nullptr;
    QPushButton *okBB = nullptr;
    platform::ui::DbGrid *DBGrid1 = nullptr;
    QPushButton *vizualizBB = nullptr;
    QPushButton *printeazaInSerieBB = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *iesireBB = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *AnuleazaDocumentulselectat1 = nullptr;
    QAction *AfiseazaechivalentRON1 = nullptr;
    QAction *CorecteazaDATA1 = nullptr;
    QAction *StergeDocumentulselectat1 = nullptr;
    platform::Query *chiVechiQ = nullptr;

    void afiseazaBBClick();
    void okBBClick();
    void AnuleazaDocumentulselectat1Click();
    void AfiseazaechivalentRON1Click();
    void CorecteazaDATA1Click();
    void StergeDocumentulselectat1Click();
    void vizualizBBClick();
    void printeazaInSerieBBClick();
    void BitBtn1Click();
    void chiVechiDSDataChange();

protected:
    void FormShow() override;
    void FormActivate() override;

private:
    void deschideLista(const QString &conditie, const QList<QPair<QString, QVariant>> &parametri);
    int idDocCurent() const;
    QString campCurent(const QString &nume) const;
};

TdispozitiepiVechiFM *dispozitiepiVechiFM();
