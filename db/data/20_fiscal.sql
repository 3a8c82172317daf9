-- Register models known to the drivers; the id selects the driver class.
INSERT INTO cmmodel (idcmmodel, dencmmodel) VALUES
    (1, 'DatecsMP55'),
    (2, 'ActivaROYAL'),
    (3, 'CMOptimus'),
    (4, 'CMEltrade'),
    (5, 'CMPartner'),
    (6, 'Samsung AC260'),
    (7, 'CMAclas'),
    (8, 'CMEURO50MINI'),
    (9, 'CMEuro'),
    (10, 'CMDaisy'),
    (11, 'DatecsModelNou'),
    (12, 'CMFiscalnet'),
    (21, 'ActivaModelNou');
