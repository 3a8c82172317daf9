#pragma once

#include "fiscal/casaMarcat.h"

#include <QString>
#include <QStringList>

// A one-off command sent to this computer's register outside a receipt (drawer
// cash, keyboard lock): one command file with a first line and, optionally,
// text lines and a closing line, run by the maker's program.
struct ComandaUnicaCasaMarcat
{
    QString cod;   // first line: command code, text and price
    QString text;
    QString pret;
    QString codText; // text lines: one code, one line per piece
    QStringList bucati;
    QString codInchidere; // closing line; none when empty
};

// This computer's register row: its own address or "127.0.0.1"; with two or
// more registers in the company only those of the model chosen in the main
// window. No row: an empty model id.
SetariCasaMarcat casaMarcatCurenta();

// The pieces of a text of a fixed width: up to the first piece that is blank;
// each piece is kept untrimmed. Nothing for a blank text.
QStringList bucatiText(const QString &text, int latime);

// Sends the command through the model's driver; nothing for a model without
// one. False when nothing was sent or the maker's program did not take it.
bool trimiteComandaUnica(const SetariCasaMarcat &setari, const ComandaUnicaCasaMarcat &comanda);
// As above through a driver the caller chose.
bool trimiteComandaUnica(CasaMarcat &casa, const ComandaUnicaCasaMarcat &comanda);
