-- Directions of money in the cash book and the bank register.
INSERT INTO operatiune (idoperatiune, operatiune) VALUES
    (1, 'Incasare'),
    (2, 'Plata');

-- Denominations of the leu: notes counted in lei, coins in bani (1/100).
INSERT INTO cupiura (idcupiura, codvaluta, cupiura, fractie, moneda, factor, ordine) VALUES
    (1,  'RON', 500, 1,   'lei',  1, 1),
    (2,  'RON', 200, 1,   'lei',  1, 2),
    (3,  'RON', 100, 1,   'lei',  1, 3),
    (4,  'RON', 50,  1,   'lei',  1, 4),
    (5,  'RON', 20,  1,   'lei',  1, 5),
    (6,  'RON', 10,  1,   'lei',  1, 6),
    (7,  'RON', 5,   1,   'lei',  1, 7),
    (8,  'RON', 1,   1,   'leu',  1, 8),
    (9,  'RON', 50,  100, 'bani', 1, 9),
    (10, 'RON', 10,  100, 'bani', 1, 10),
    (11, 'RON', 5,   100, 'bani', 1, 11),
    (12, 'RON', 1,   100, 'ban',  1, 12);
