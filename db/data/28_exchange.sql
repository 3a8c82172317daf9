-- EDI folder settings: 1 invoices, 2 orders, 3 despatch advices,
-- 4 national e-invoice, 5 e-transport. The program only updates them.
INSERT INTO edisetari (idsetareedi, valoaresetareedi) VALUES
    (1, ''),
    (2, ''),
    (3, ''),
    (4, ''),
    (5, '');

-- Folder of the DocProcess invoice files.
INSERT INTO docxchangesetari (iddocxchangesetari, valoaresetaredocxchange) VALUES
    (1, '');

-- Retail chains whose EDI messages the writers know; a partner is matched
-- when one of these names occurs in its company name.
INSERT INTO edicustomer (idedicustomer, denedicustomer) VALUES
    (1, 'DEDEMAN'),
    (2, 'METRO'),
    (3, 'BRICO'),
    (4, 'LEROY');
