-- The demonstration company, ready to issue an invoice: loaded by scripts/run
-- into the demonstration database only, after db/schema and db/data. New
-- companies and the test databases never get these rows.
-- Role :'admin' (psql variable) is the demonstration administrator.

INSERT INTO emitent (denemitent, adremitent, codjudet, codfiscal, nrregcom, capitalsocial, localitate,
                     stradaemitent, numaremitent, codpostalemitent, telefon, persoanacontact)
VALUES ('DEMO COMERT SRL', 'Str. Lunga nr. 10', 'CJ', 'RO12345678', 'J12/1234/2020', '200 lei', 'Cluj-Napoca',
        'Str. Lunga', '10', '400001', '0264000000', 'Ion Popescu');

INSERT INTO dreptprog (username, drept) VALUES (:'admin', 0);

-- The issuer's bank account, printed on the documents.
INSERT INTO banca (denbanca) VALUES ('BANCA DEMO');
INSERT INTO emicontbanca (idbanca, nrcont, startdate, implicit, ordine)
SELECT idbanca, 'RO49AAAA1B31007593840000', DATE '2020-01-01', '1', 1 FROM banca WHERE denbanca = 'BANCA DEMO';

-- VAT rates: those in force, and the earlier ones closed.
INSERT INTO cotatva (cotatva, datastart, datafinal, implicit) VALUES
    (19, DATE '2017-01-01', DATE '2025-07-31', NULL),
    (9,  DATE '2017-01-01', DATE '2025-07-31', NULL),
    (5,  DATE '2017-01-01', DATE '2025-07-31', NULL),
    (21, DATE '2025-08-01', NULL, 1),
    (11, DATE '2025-08-01', NULL, NULL),
    (0,  DATE '2017-01-01', NULL, NULL);

-- Units with their e-invoice codes.
INSERT INTO um (um, xml_unitcode) VALUES
    ('BUC', 'H87'), ('KG', 'KGM'), ('L', 'LTR'), ('M', 'MTR'), ('ORE', 'HUR'), ('SERV', 'C62');

-- One warehouse, first-in first-out.
INSERT INTO gestiune (cod, den, ordine, infiintare) VALUES ('MAG', 'Magazin', 1, DATE '2020-01-01');
INSERT INTO metodastocgestiune (idgestiune, idmetodastoc, an)
SELECT idgestiune, 1, DATE '2000-01-01' FROM gestiune WHERE cod = 'MAG';

-- Partners: a Romanian company, a person and a buyer from another EU country.
INSERT INTO firma (denfirma, codfiscal, nrregcom, adrfirma, localitatea, codjudet, codtara) VALUES
    ('CLIENT ALFA SRL', 'RO16241690', 'J12/34/2010', 'Str. Florilor nr. 3', 'Cluj-Napoca', 'CJ', 'RO'),
    ('POPESCU MARIA', '1800101120011', NULL, 'Str. Mare nr. 5', 'Turda', 'CJ', 'RO'),
    ('BETA HANDELS GMBH', 'DE123456789', NULL, 'Hauptstrasse 1', 'Berlin', NULL, 'DE');

-- Products (in stock) and services (no stock).
CREATE TEMPORARY TABLE demo_produs (cod text, den text, um text, cota numeric, pret numeric, cost numeric,
                                    cant numeric, farastoc integer);
INSERT INTO demo_produs VALUES
    ('P001', 'Hartie copiator A4 500 coli', 'BUC', 21, 25, 18, 200, NULL),
    ('P002', 'Toner imprimanta laser',      'BUC', 21, 310, 240, 20, NULL),
    ('P003', 'Dosar plic transparent',      'BUC', 21, 1.5, 0.8, 1000, NULL),
    ('P004', 'Cafea boabe 1 kg',            'KG',  11, 80, 60, 50, NULL),
    ('S001', 'Montaj si configurare',       'ORE', 21, 150, 0, 0, 1),
    ('S002', 'Transport marfa',             'SERV', 21, 100, 0, 0, 1);

INSERT INTO denreper (denreper_ro) SELECT den FROM demo_produs ORDER BY cod;
INSERT INTO nomenclator (iddenreper, cod, um, idcotatva, codvaluta, farastoc)
SELECT d.iddenreper, p.cod, p.um,
       (SELECT idcotatva FROM cotatva c WHERE c.cotatva = p.cota AND c.datafinal IS NULL), 'RON', p.farastoc
FROM demo_produs p JOIN denreper d ON d.denreper_ro = p.den;
-- Sale prices without VAT in the warehouse.
INSERT INTO gest_nom (idreper, idgestiune, pret, faratva, codvaluta)
SELECT n.idreper, g.idgestiune, p.pret, 1, 'RON'
FROM demo_produs p JOIN nomenclator n ON n.cod = p.cod CROSS JOIN gestiune g WHERE g.cod = 'MAG';

-- The goods came in with one goods-received note.
INSERT INTO doc (tipdoc, nrdoc, datadoc, stare, idgestiune)
SELECT 'NIR', 'NIR1', DATE '2026-01-05', '2', idgestiune FROM gestiune WHERE cod = 'MAG';
INSERT INTO reperenir (iddoc, idreper, cod, denprodus, um, idgestiune, cantfurniz, cantrecep, stoc_ramas_recep,
                       pretftvarecep, pretctvarecep, cotatvarecep)
SELECT d.iddoc, n.idreper, p.cod, p.den, p.um, d.idgestiune, p.cant, p.cant, p.cant,
       p.cost, round(p.cost * (1 + p.cota / 100), 2), p.cota
FROM demo_produs p JOIN nomenclator n ON n.cod = p.cod CROSS JOIN doc d
WHERE d.nrdoc = 'NIR1' AND d.tipdoc = 'NIR' AND p.farastoc IS NULL;
INSERT INTO miscare (iddoc, idgestiune, idreper, cantitate, um, datadoc, idtipmiscare, idrepernir)
SELECT r.iddoc, r.idgestiune, r.idreper, r.cantrecep, r.um, DATE '2026-01-05', 1, r.idrepernir
FROM reperenir r JOIN doc d ON d.iddoc = r.iddoc WHERE d.nrdoc = 'NIR1' AND d.tipdoc = 'NIR';

-- Invoice, delivery-note and receipt series of this year and the next.
INSERT INTO seriedoc (tipfactura, anul, radacinaserie, nrstart, nrajuns, ordine)
SELECT t, a, r, 1, 0, 1
FROM (VALUES ('FIN', 'DMF'), ('AL', 'DMA'), ('C', 'DMC')) AS s(t, r)
CROSS JOIN (VALUES (CAST(extract(year FROM current_date) AS integer)),
                   (CAST(extract(year FROM current_date) AS integer) + 1)) AS y(a);

DROP TABLE demo_produs;
