-- Directions of money in the cash book and the bank register.
INSERT INTO operatiune (idoperatiune, operatiune) VALUES
    (1, 'Incasare'),
    (2, 'Plata');
