-- Payment methods that come with the database. Codes 1-6 are the predefined
-- methods (6: due in a number of days), 31/32 the collection and payment
-- dispositions, 99 payment by fiscal receipt (its cash-book listing is
-- governed by option 113, so it carries no cash flag).
INSERT INTO modplata (codmodplata, descmodplata, doccasa, docbanca, tvalaincasare, ordine) VALUES
    (1,  'CEC',                    NULL, 1,    NULL, 1),
    (2,  'Chitanta',               1,    NULL, NULL, 2),
    (3,  'Ordin de plata',         NULL, 1,    NULL, 3),
    (4,  'Bilet la ordin',         NULL, 1,    NULL, 4),
    (5,  'Card',                   NULL, 1,    NULL, 5),
    (6,  'Scadent la termen',      NULL, NULL, NULL, 6),
    (31, 'Dispozitie de incasare', 1,    NULL, NULL, 31),
    (32, 'Dispozitie de plata',    1,    NULL, NULL, 32),
    (99, 'Bon fiscal',             NULL, NULL, NULL, 99);

-- Invoice-wide VAT modes. The ids carry fixed behaviour in the invoice
-- window and saves: 1 and 4 take the VAT out of the totals, 2 and 3 add the
-- legal-reference remark, 5 swaps issuer and buyer blocks on print, 6 and 10
-- give their own document state. scrie 1: the lines carry no VAT amount and
-- the VAT column prints scrieincoloanatva.
INSERT INTO tiptva (idtiptva, tiptva, scrieincoloanatva, scrie, ordine) VALUES
    (1,  'Neplatitor de TVA',              '-',              1, 1),
    (2,  'Scutit cu drept de deducere',    NULL,             0, 2),
    (3,  'Scutit fara drept de deducere',  NULL,             0, 3),
    (4,  'Taxare inversa',                 'Taxare inversa', 1, 4),
    (5,  'Autofactura',                    NULL,             0, 5),
    (6,  'Regim special TVA',              NULL,             0, 6),
    (10, 'Operatiune in afara sferei TVA', NULL,             0, 10);
