#pragma once

// Setting the invoice window's lists and boxes the way a test prepares them:
// without firing the window's handlers (signals blocked).
#include "platform/db/query.h"
#include "platform/ui/widgets.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QString>

struct ControaleTacute
{
    // Opens the query on this SQL and, when given, shows it in the lookup box.
    static void deschide(platform::Query *q, const QString &sql, platform::ui::LookupCombo *combo = nullptr,
                         const QString &cheie = QString(), const QString &text = QString())
    {
        const QSignalBlocker bq(q);
        q->close();
        q->setSql(sql);
        q->open();
        if (combo) {
            const QSignalBlocker bc(combo);
            combo->setDataset(q, cheie, text);
        }
    }
    static void alege(platform::ui::LookupCombo *combo, const QString &cheie)
    {
        const QSignalBlocker b(combo);
        combo->setKeyValue(cheie);
    }
    // Chooses the key in the box and moves its query to the same row.
    static void alege(platform::ui::LookupCombo *combo, platform::Query *q, const QString &camp, const QString &cheie)
    {
        alege(combo, cheie);
        const QSignalBlocker bq(q);
        q->locate(camp, cheie);
    }
    static void scrie(QLineEdit *e, const QString &text)
    {
        const QSignalBlocker b(e);
        e->setText(text);
    }
    static void bifeaza(QAbstractButton *b, bool bifat = true)
    {
        const QSignalBlocker s(b);
        b->setChecked(bifat);
    }
};
