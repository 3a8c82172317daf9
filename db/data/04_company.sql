-- Document kinds. Flags: genereazaserie, aremesaj, altele, aretva,
-- aredocincasare, doccasa, docbanca (1 or NULL).
INSERT INTO tipdoc (tipdoc, descrtipdoc, genereazaserie, aremesaj, altele, aretva, aredocincasare, doccasa, docbanca) VALUES
('AE',  'Aviz de insotire a marfii',                    1,    1,    NULL, NULL, NULL, NULL, NULL),
('F',   'Factura',                                      1,    1,    1,    1,    1,    NULL, NULL),
('C',   'Chitanta',                                     1,    NULL, NULL, NULL, NULL, 1,    NULL),
('FP',  'Factura proforma',                             1,    1,    NULL, NULL, NULL, NULL, NULL),
('NIR', 'Nota de receptie si constatare de diferente',  1,    1,    NULL, NULL, NULL, NULL, NULL),
('BT',  'Bon de transfer',                              1,    1,    NULL, NULL, NULL, NULL, NULL),
('BC',  'Bon de consum',                                1,    1,    NULL, NULL, NULL, NULL, NULL),
('INV', 'Fisa de inventar',                             1,    NULL, NULL, NULL, NULL, NULL, NULL),
('DI',  'Dispozitie de incasare',                       1,    NULL, NULL, NULL, NULL, 1,    NULL),
('DP',  'Dispozitie de plata',                          1,    NULL, NULL, NULL, NULL, 1,    NULL),
('CCC', 'Comanda client',                               1,    1,    NULL, NULL, NULL, NULL, NULL),
('CS',  'Comanda service auto',                         1,    NULL, NULL, NULL, NULL, NULL, NULL),
('CSO', 'Comanda service auto (numerotare separata)',   1,    NULL, NULL, NULL, NULL, NULL, NULL),
('CUS', 'Proces verbal de custodie',                    1,    1,    NULL, NULL, NULL, NULL, NULL),
('CT',  'Comanda tipografie',                           1,    NULL, NULL, NULL, NULL, NULL, NULL),
('OF',  'Oferta de pret',                               1,    1,    NULL, NULL, NULL, NULL, NULL),
('RD',  'Formular de incarcare / descarcare deseuri',   1,    NULL, NULL, NULL, NULL, NULL, NULL),
('M',   'Monetar (incasari zilnice)',                   1,    NULL, NULL, NULL, NULL, 1,    NULL),
('PVM', 'Proces verbal de modificare a pretului',       1,    1,    NULL, NULL, NULL, NULL, NULL),
('BF',  'Bon fiscal',                                   NULL, 1,    1,    1,    1,    1,    NULL);

-- Series kinds (with the document kind they number) and the kinds of
-- invoices and supplier documents; flag '1' = offered as the supplier
-- document of a goods-received note.
INSERT INTO tipfactura (tipfactura, descrtipfact, tipdoc, flag) VALUES
('AL',  'Aviz de insotire a marfii',                    'AE',  NULL),
('FIN', 'Factura',                                      'F',   NULL),
('FS',  'Factura',                                      'F',   NULL),
('FM',  'Factura la avize',                             'F',   NULL),
('FI',  'Factura',                                      'F',   '1'),
('AI',  'Aviz de insotire',                             'AE',  '1'),
('BF',  'Bon fiscal',                                   'BF',  '1'),
('C',   'Chitanta',                                     'C',   NULL),
('FP',  'Factura proforma',                             'FP',  NULL),
('NIR', 'Nota de receptie si constatare de diferente',  'NIR', NULL),
('BT',  'Bon de transfer',                              'BT',  NULL),
('BC',  'Bon de consum',                                'BC',  NULL),
('INV', 'Fisa de inventar',                             'INV', '1'),
('DI',  'Dispozitie de incasare',                       'DI',  NULL),
('DP',  'Dispozitie de plata',                          'DP',  NULL),
('CCC', 'Comanda client',                               'CCC', NULL),
('CS',  'Comanda service auto',                         'CS',  NULL),
('CSO', 'Comanda service auto (numerotare separata)',   'CSO', NULL),
('CUS', 'Proces verbal de custodie',                    'CUS', NULL),
('CT',  'Comanda tipografie',                           'CT',  NULL),
('OF',  'Oferta de pret',                               'OF',  NULL),
('RD',  'Formular de incarcare / descarcare deseuri',   'RD',  NULL),
('M',   'Monetar (incasari zilnice)',                   'M',   NULL),
('PVM', 'Proces verbal de modificare a pretului',       'PVM', NULL);

-- Keyed settings of the exchange rates: 21 the central bank's daily
-- reference-rate file, 22 the page shown beside the rates for checking.
INSERT INTO setarialtele (idsetarialtele, valoarecurenta, valoareimplicita) VALUES
(21, NULL, 'https://www.bnr.ro/nbrfxrates.xml'),
(22, NULL, 'https://www.bnr.ro/nbrfxrates.xml');

-- The national currency.
INSERT INTO valuta (codvaluta, descrvaluta, ordine, dataf) VALUES
('RON', 'Leu romanesc', 1, NULL);

-- Template 1: the sale-purchase contract written from an issued document.
INSERT INTO formulare (idformular, denformular, calegenerare, continutformular, parametri, explicatii) VALUES
(1,
 'Contract de vanzare-cumparare',
 'CONTRACTE-CLIENTI-MERIVALTO',
 '<html>
<head><meta charset="utf-8"><title>Contract de vanzare-cumparare</title></head>
<body>
<h2 style="text-align:center">CONTRACT DE VANZARE-CUMPARARE</h2>
<p style="text-align:center">incheiat in baza facturii nr. paramNrFactura din data paramDataFactura</p>
<h3>1. Partile contractante</h3>
<p><b>paramVanzator</b>, cu sediul in paramAdresaVanzator, cod fiscal paramCodFiscalVanzator, nr. de ordine in Registrul Comertului paramNrRegistrulComertului, reprezentata prin paramAdministrator, in calitate de <b>VANZATOR</b>,</p>
<p>si</p>
<p><b>paramCumparator</b>, cu sediul in paramAdresaCumparator, cod fiscal paramCFCumparator, nr. de ordine in Registrul Comertului paramNrRCCumparator, cont bancar paramCBCumparator, prin delegat paramDelegat, in calitate de <b>CUMPARATOR</b>,</p>
<p>au convenit incheierea prezentului contract.</p>
<h3>2. Obiectul contractului</h3>
<p>Vanzatorul vinde, iar cumparatorul cumpara, bunurile de mai jos:</p>
paramProdus
<h3>3. Pretul si plata</h3>
<p>Valoarea totala a contractului este de paramTotalFactura paramMoneda.</p>
<p>Modalitatea de plata: paramModalitatePlata.</p>
<h3>4. Predarea bunurilor</h3>
<p>Proprietatea si riscul asupra bunurilor trec la cumparator la data predarii, consemnata prin semnarea documentelor de livrare.</p>
<h3>5. Dispozitii finale</h3>
<p>Prezentul contract s-a incheiat in doua exemplare, cate unul pentru fiecare parte.</p>
<table width="100%"><tr>
<td>VANZATOR<br>paramVanzator</td>
<td style="text-align:right">CUMPARATOR<br>paramCumparator</td>
</tr></table>
</body>
</html>',
 'paramVanzator, paramAdresaVanzator, paramCodFiscalVanzator, paramNrRegistrulComertului, paramAdministrator, paramNrFactura, paramDataFactura, paramCumparator, paramNrRCCumparator, paramCFCumparator, paramCBCumparator, paramAdresaCumparator, paramDelegat, paramTotalFactura, paramModalitatePlata, paramMoneda, paramProdus',
 'Contractul de vanzare-cumparare se genereaza ca fisier HTML dupa emiterea facturii. Parametrii din text sunt inlocuiti cu datele firmei emitente, ale cumparatorului si ale documentului; paramProdus devine tabelul cu pozitiile documentului.');
SELECT setval('formulare_idformular_seq', (SELECT max(idformular) FROM formulare));
