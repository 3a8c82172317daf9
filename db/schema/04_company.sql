-- Company setup, document series and currency: document kinds and series,
-- the issuing company with its bank accounts and document messages, VAT
-- rates, text templates, currencies and exchange rates, print translations.

-- Numbering series: one per series kind, year and root.
CREATE SEQUENCE seriedoc_idseriedoc_seq;
CREATE TABLE seriedoc (
    idseriedoc     integer NOT NULL DEFAULT nextval('seriedoc_idseriedoc_seq') PRIMARY KEY,
    tipfactura     varchar(10),
    anul           integer,
    radacinaserie  varchar(10),
    nrstart        integer,
    nrajuns        integer,
    ordine         integer,
    nuafisa        integer,
    exclusadinrzg  integer
);
ALTER SEQUENCE seriedoc_idseriedoc_seq OWNED BY seriedoc.idseriedoc;
CREATE INDEX ix_seriedoc_tipfactura_anul ON seriedoc (tipfactura, anul);

-- Series bound to warehouses.
CREATE TABLE seriedocgestiune (
    idseriedoc  integer NOT NULL,
    idgestiune  integer NOT NULL,
    PRIMARY KEY (idseriedoc, idgestiune)
);
CREATE INDEX ix_seriedocgestiune_idgestiune ON seriedocgestiune (idgestiune);

-- Document kinds (shipped with the database, never written by the program).
-- Flags are 1 or NULL:
--   genereazaserie  offered in the series window
--   aremesaj        may carry a standing message (emitentmesaj)
--   altele          offered for other cash and bank operations
--   aretva          has a value without VAT, a VAT rate and a VAT value
--   aredocincasare  is paid through a separate payment document
--   doccasa         by default a line of the cash book
--   docbanca        by default a line of the bank register
CREATE TABLE tipdoc (
    tipdoc          varchar(10) PRIMARY KEY,
    descrtipdoc     varchar(100),
    genereazaserie  integer,
    aremesaj        integer,
    altele          integer,
    aretva          integer,
    aredocincasare  integer,
    doccasa         integer,
    docbanca        integer
);

-- Series kinds and invoice / supplier-document kinds, each with the
-- document kind it belongs to; flag '1' offers the kind as the supplier
-- document of a goods-received note.
CREATE TABLE tipfactura (
    tipfactura    varchar(10) PRIMARY KEY,
    descrtipfact  varchar(100),
    tipdoc        varchar(10),
    flag          char(1)
);
CREATE INDEX ix_tipfactura_tipdoc ON tipfactura (tipdoc);

-- The issuing company: exactly one row, created by the first-run setup.
CREATE TABLE emitent (
    denemitent        text,
    adremitent        text,
    codjudet          varchar(10),
    pctlucru          text,
    codfiscal         varchar(30),
    nrregcom          varchar(50),
    capitalsocial     text,
    altedate          text,
    persoanacontact   text,
    stradaemitent     text,
    numaremitent      varchar(20),
    codpostalemitent  varchar(20),
    gln               varchar(20),
    localitate        text,
    telefon           varchar(50)
);

-- Standing message per document kind, put in the document's observations.
CREATE TABLE emitentmesaj (
    tipdoc        varchar(10) PRIMARY KEY,
    emitentmesaj  text
);

-- Own bank accounts; implicit '1' = printed on documents.
CREATE TABLE emicontbanca (
    idemicontbanca  serial PRIMARY KEY,
    idbanca         integer,
    nrcont          varchar(50),
    startdate       date,
    enddate         date,
    implicit        char(1),
    ordine          integer,
    CONSTRAINT uq_emicontbanca_nrcont UNIQUE (nrcont)
);

-- VAT rates with their validity period; implicit 1 = a default rate.
CREATE TABLE cotatva (
    idcotatva  serial PRIMARY KEY,
    cotatva    numeric(5,2),
    datastart  date,
    datafinal  date,
    implicit   integer
);

-- Text templates; idformular 1 is the sale-purchase contract.
CREATE TABLE formulare (
    idformular        serial PRIMARY KEY,
    denformular       varchar(100),
    calegenerare      text,
    continutformular  text,
    parametri         text,
    explicatii        text
);

-- Currencies; only rows without dataf are offered.
CREATE TABLE valuta (
    codvaluta    varchar(3) PRIMARY KEY,
    descrvaluta  varchar(100),
    ordine       integer,
    dataf        date
);

-- Daily exchange rates: one unit of codvaluta is worth valoare units of
-- codreferinta on datacurs. Seven decimals: the rate of one unit of a currency
-- published per 100 units (HUF, JPY, KRW) and the inverse rates keep every digit.
CREATE TABLE cursvalutar (
    codvaluta     varchar(3) NOT NULL,
    datacurs      date NOT NULL,
    valoare       numeric(18,7),
    codreferinta  varchar(3) NOT NULL,
    PRIMARY KEY (codvaluta, datacurs, codreferinta)
);
CREATE INDEX ix_cursvalutar_datacurs ON cursvalutar (datacurs);

-- Currency groups of products and their own rates.
CREATE SEQUENCE grupacurs_idgrupacurs_seq;
CREATE TABLE grupacurs (
    idgrupacurs   integer NOT NULL DEFAULT nextval('grupacurs_idgrupacurs_seq') PRIMARY KEY,
    dengrupacurs  varchar(30)
);
ALTER SEQUENCE grupacurs_idgrupacurs_seq OWNED BY grupacurs.idgrupacurs;

CREATE TABLE cursvalutargrupe (
    codvaluta     varchar(3) NOT NULL,
    datacurs      date NOT NULL,
    valoare       numeric(18,7),
    codreferinta  varchar(3) NOT NULL,
    idgrupacurs   integer NOT NULL,
    PRIMARY KEY (codvaluta, datacurs, codreferinta, idgrupacurs)
);
CREATE INDEX ix_cursvalutargrupe_idgrupacurs ON cursvalutargrupe (idgrupacurs, datacurs);

-- Print-translation dictionary: one row per translatable caption of a
-- report form. Every further print language is one more CHAR(100) column,
-- added and dropped at run time.
CREATE TABLE traducere (
    denraport  char(30) NOT NULL,
    dencamp    char(30) NOT NULL,
    romana     char(100) NOT NULL,
    engleza    char(100) NOT NULL,
    document   char(50),
    PRIMARY KEY (denraport, dencamp)
);

-- Translations of product names, one per name and language.
CREATE TABLE denrepertraducere (
    iddenreper       integer NOT NULL,
    limba            varchar(100) NOT NULL,
    denreper_tradus  varchar(250),
    PRIMARY KEY (iddenreper, limba)
);

-- Translated names of invoice lines, copied when the line is saved.
CREATE TABLE repereaviztraducere (
    idreperaviz  integer,
    limba        varchar(100),
    traducere    varchar(250)
);
CREATE INDEX ix_repereaviztraducere_idreperaviz ON repereaviztraducere (idreperaviz);
