-- E-transport nomenclature entries the program relies on: operation type 30
-- (the registers preset "Transport pe" and purpose 300101), and the
-- document types 20 (invoice) and 30 (delivery note). The rest of the tax
-- authority's nomenclatures is loaded separately.
INSERT INTO rot_tipoperatiune (cod, descriere, ordine, locincarcare, locdescarcare, birouvamal, ptf) VALUES
    ('30', 'Transport pe teritoriul national', 30, 1, 1, NULL, NULL);

INSERT INTO rot_scopoperatiune (cod, descriere) VALUES
    (300101, 'Comercializare');

INSERT INTO rot_tipdocument (cod, descriere) VALUES
    (20, 'Factura'),
    (30, 'Aviz de insotire a marfii');

-- UBL code-list entries the e-invoice export falls back on: payment means 1
-- for a method without association, unit EA for a unit without one; KGM is
-- the unit of every e-transport goods line.
INSERT INTO xml_paymentmeanscode (paymentmeanscode, paymentmeanscodedescription) VALUES
    (1, 'Instrument not defined');

INSERT INTO xml_unitcode (unitcode, unitcodedescription) VALUES
    ('EA',  'each'),
    ('H87', 'piece'),
    ('KGM', 'kilogram');
