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
    (1, 'Instrument not defined'),
    (10, 'In cash'),
    (20, 'Cheque'),
    (30, 'Credit transfer'),
    (31, 'Debit transfer'),
    (42, 'Payment to bank account'),
    (48, 'Bank card'),
    (49, 'Direct debit'),
    (57, 'Standing agreement'),
    (58, 'SEPA credit transfer'),
    (59, 'SEPA direct debit'),
    (97, 'Clearing between partners');

INSERT INTO xml_unitcode (unitcode, unitcodedescription) VALUES
    ('EA',  'each'),
    ('H87', 'piece'),
    ('C62', 'one'),
    ('SET', 'set'),
    ('PR',  'pair'),
    ('XBX', 'box'),
    ('XPK', 'package'),
    ('XPX', 'pallet'),
    ('KGM', 'kilogram'),
    ('GRM', 'gram'),
    ('TNE', 'tonne (metric ton)'),
    ('MTR', 'metre'),
    ('CMT', 'centimetre'),
    ('MMT', 'millimetre'),
    ('KMT', 'kilometre'),
    ('MTK', 'square metre'),
    ('MTQ', 'cubic metre'),
    ('LTR', 'litre'),
    ('MLT', 'millilitre'),
    ('HUR', 'hour'),
    ('DAY', 'day'),
    ('MON', 'month'),
    ('ANN', 'year'),
    ('KWH', 'kilowatt hour'),
    ('LS',  'lump sum');

-- Keyed settings of the exchange with the tax authority:
-- 131 the OAuth server (authorisation, token and revocation endpoints under
--     /anaf-oauth2/v1), 132/133 the e-invoice service of production / test,
-- 134/135 the e-transport service of production / test, 136 which of the
-- two environments the connector uses ("prod" or "test"), 137/138 the
-- default OAuth client id and (protected) secret of E-Factura, 139/140 those
-- of E-Transport, 141 an extra certificate file the connector trusts for
-- the tax authority's servers (empty: the system's), 142 the seconds the
-- connector waits for one answer, 143 the customs tariff browsing site.
INSERT INTO setarialtele (idsetarialtele, valoarecurenta, valoareimplicita) VALUES
    (131, NULL, 'https://logincert.anaf.ro'),
    (132, NULL, 'https://api.anaf.ro/prod/FCTEL/rest'),
    (133, NULL, 'https://api.anaf.ro/test/FCTEL/rest'),
    (134, NULL, 'https://api.anaf.ro/prod/ETRANSPORT/ws/v1'),
    (135, NULL, 'https://api.anaf.ro/test/ETRANSPORT/ws/v1'),
    (136, NULL, 'prod'),
    (137, NULL, ''),
    (138, NULL, ''),
    (139, NULL, ''),
    (140, NULL, ''),
    (141, NULL, ''),
    (142, NULL, '60'),
    (143, NULL, 'http://www.customs.ro:8080');
