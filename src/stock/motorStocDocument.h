#pragma once

// The stock engine's steps that a document's save or cancellation runs
// inside its own statements and transaction.
#include "stock/cantitateStoc.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace platform {
class Database;
}

namespace motorstoc {

// The charge of an exit to its chosen batch, for a save that writes the exit
// and charges it in one statement (MotorStoc charges a chosen batch with the
// same text): two common table expressions to follow the caller's WITH,
// "sold" (the batch's relative update) and "alocare" (the charge, RETURNING
// stoc_ramas). idMiscare is the SQL of the exit's id; the parameters are
// named with the prefix and bound from parametriDescarcaPeLotAles.
QString sqlDescarcaPeLotAles(const QString &idMiscare, const QString &prefix);
QList<QPair<QString, QVariant>> parametriDescarcaPeLotAles(const QString &prefix, int idRepernir,
                                                           CantitateStoc cantitate, int idMetodaStoc);
// Throws EroareStocNegativ when the batch went below 0.
void verificaStocRamas(CantitateStoc stocRamas, CantitateStoc cantitate);

// Gives back the stock charges of the documents' movements, inside the
// caller's transaction: the entry lines they touch are locked first, in the
// order of every save (product, then line), then the engine returns each
// charge to its line and deletes it. The movements themselves stay.
void dauInapoiStoculDocumentelor(platform::Database &db, bool validareStoc, const QList<int> &documente);

} // namespace motorstoc
