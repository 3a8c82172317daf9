-- Payment documents (receipts, dispositions, collections, payments) and
-- their application to invoices; partner payment terms and credit limits.

-- One row per payment document; idoperatiune 1 = collection, 2 = payment.
CREATE SEQUENCE plati_idplata_seq;
CREATE TABLE plati (
    idplata           integer NOT NULL DEFAULT nextval('plati_idplata_seq'),
    idoperatiune      integer,
    codmodplata       integer,
    nrdocplata        varchar(50),
    datadocplata      date,
    valoareplata      numeric(15,2),
    codvaluta         char(3),
    cursschimb        numeric(15,4),
    observatii        text,
    idfirma           integer,
    iddoc             integer,
    idcasierie        integer,
    idemicontbanca    integer,
    idcmlogbonfiscal  integer,
    dencmmodplatabf   varchar(50),
    username          varchar(100),
    computername      varchar(100),
    dataprel          timestamp DEFAULT CURRENT_TIMESTAMP,
    CONSTRAINT plati_pkey PRIMARY KEY (idplata)
);
ALTER SEQUENCE plati_idplata_seq OWNED BY plati.idplata;
CREATE INDEX plati_idfirma_idx ON plati (idfirma);
CREATE INDEX plati_iddoc_idx ON plati (iddoc);
CREATE INDEX plati_datadocplata_idx ON plati (datadocplata);
CREATE INDEX plati_idcmlogbonfiscal_idx ON plati (idcmlogbonfiscal);
CREATE INDEX plati_idcasierie_idx ON plati (idcasierie);
CREATE INDEX plati_codmodplata_idx ON plati (codmodplata);

-- Application of a payment to an invoice; cursschimb converts the payment's
-- currency into the invoice's (1 when no conversion applies).
CREATE TABLE factura_plati (
    idfactura          integer,
    idplata            integer,
    valoareplatafp     numeric(15,2),
    cursschimb         numeric DEFAULT 1,
    monedaalternativa  char(3),
    echivalent         numeric(15,2)
);
CREATE INDEX factura_plati_idfactura_idx ON factura_plati (idfactura);
CREATE INDEX factura_plati_idplata_idx ON factura_plati (idplata);

-- Payment term of a customer: at most one row per partner (the save relies
-- on the refusal of a second one).
CREATE TABLE firmatermenplata (
    idfirmatermenplata  serial NOT NULL,
    idfirma             integer,
    ziletermenplata     integer,
    zidinluna           integer,
    codmodplata         integer,
    CONSTRAINT firmatermenplata_pkey PRIMARY KEY (idfirmatermenplata),
    CONSTRAINT firmatermenplata_idfirma_key UNIQUE (idfirma)
);

-- Credit limit of a partner, at most one row per currency.
CREATE TABLE limitacreditare (
    idfirma       integer,
    valcreditare  numeric(15,2),
    codvaluta     varchar(3),
    CONSTRAINT limitacreditare_idfirma_codvaluta_key UNIQUE (idfirma, codvaluta)
);
