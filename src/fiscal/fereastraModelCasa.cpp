/*
 * Keeps a combo of register models and a dependent row query in step: FormShow opens the list, and
 * a choice in it calls the subclass's cmModelDSDataChange. The subclass must have set
 * m_randuriModel before the window closes, because closing dereferences it.
 */
#include "fiscal/fereastraModelCasa.h"

#include "app/principal.h"
#include "platform/db/query.h"
#include "platform/ui/widgets.h"

FereastraModelCasa::FereastraModelCasa(QWidget *parent)
    : platform::ui::Form(parent)
{
    cmModelQ = new platform::Query(principalFM()->facturareDB, this);
    cmModelQ->setSql(QStringLiteral("SELECT * FROM cmmodel ORDER BY dencmmodel"));
    cmModelDBLCB = new platform::ui::LookupCombo(this);
    connect(cmModelDBLCB, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_incarcare)
            cmModelDSDataChange();
    });
}

int FereastraModelCasa::modelAles() const
{
    return cmModelDBLCB->keyValue().toInt();
}

void FereastraModelCasa::FormShow()
{
    activeazaInterogari(true);
}

void FereastraModelCasa::FormClose(platform::ui::CloseAction &)
{
    activeazaInterogari(false);
}

void FereastraModelCasa::activeazaInterogari(bool activ)
{
    if (!activ) {
        m_randuriModel->close();
        cmModelQ->close();
        return;
    }
    // While this is set, filling the combo and picking index 0 trigger no read; the one explicit
    // call below does it, even for an empty list.
    m_incarcare = true;
    cmModelQ->close();
    cmModelQ->open();
    cmModelDBLCB->setDataset(cmModelQ, QStringLiteral("idcmmodel"), QStringLiteral("dencmmodel"));
    cmModelDBLCB->setCurrentIndex(cmModelDBLCB->count() > 0 ? 0 : -1);
    m_incarcare = false;
    cmModelDSDataChange();
}
