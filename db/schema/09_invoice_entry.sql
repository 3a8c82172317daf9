-- Invoice entry: payment methods, invoice-wide VAT modes and the discount
-- coefficients offered on document lines.

-- Payment and collection methods. Codes 1-6, 31, 32 and 99 ship with the
-- database (see db/data); new methods are numbered from 100 upwards so that
-- they never collide with the shipped codes. Flags hold 1 or NULL.
CREATE SEQUENCE modplata_codmodplata_seq START WITH 100;
CREATE TABLE modplata (
    codmodplata    integer NOT NULL DEFAULT nextval('modplata_codmodplata_seq'),
    descmodplata   text,
    doccasa        integer,
    docbanca       integer,
    tvalaincasare  integer,
    ordine         integer,
    CONSTRAINT modplata_pkey PRIMARY KEY (codmodplata)
);
ALTER SEQUENCE modplata_codmodplata_seq OWNED BY modplata.codmodplata;
-- The payment-methods window inserts first and, when the name is refused,
-- updates the flags of the selected method: the refusal comes from here.
CREATE UNIQUE INDEX modplata_descmodplata_key ON modplata (descmodplata);

-- VAT modes of a whole invoice (read only; rows ship with the database).
CREATE TABLE tiptva (
    idtiptva           integer NOT NULL,
    tiptva             text,
    scrieincoloanatva  text,
    scrie              integer,
    ordine             integer,
    CONSTRAINT tiptva_pkey PRIMARY KEY (idtiptva)
);

-- Discount (negative) and surcharge (positive) coefficients in percent;
-- faratva 1 = the coefficient carries no VAT.
CREATE SEQUENCE coeficienti_idcoef_seq;
CREATE TABLE coeficienti (
    idcoef     integer NOT NULL DEFAULT nextval('coeficienti_idcoef_seq'),
    descrcoef  varchar(250),
    procent    numeric(11,2),
    faratva    integer,
    CONSTRAINT coeficienti_pkey PRIMARY KEY (idcoef)
);
ALTER SEQUENCE coeficienti_idcoef_seq OWNED BY coeficienti.idcoef;
