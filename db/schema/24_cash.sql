-- Cash desks, banks, operation groups, other cash and bank documents,
-- daily takings by denomination.

CREATE SEQUENCE casierie_idcasierie_seq;
CREATE TABLE casierie (
    idcasierie   integer NOT NULL DEFAULT nextval('casierie_idcasierie_seq'),
    dencasierie  varchar(80),
    inchis       integer,
    CONSTRAINT casierie_pkey PRIMARY KEY (idcasierie)
);
ALTER SEQUENCE casierie_idcasierie_seq OWNED BY casierie.idcasierie;

-- Cash desk of a document series; a series has at most one binding
-- (the save relies on the refusal of a second one).
CREATE TABLE seriedoccasierie (
    idseriedoc  integer NOT NULL,
    idcasierie  integer,
    CONSTRAINT seriedoccasierie_pkey PRIMARY KEY (idseriedoc)
);
CREATE INDEX seriedoccasierie_idcasierie_idx ON seriedoccasierie (idcasierie);

CREATE SEQUENCE banca_idbanca_seq;
CREATE TABLE banca (
    idbanca   integer NOT NULL DEFAULT nextval('banca_idbanca_seq'),
    denbanca  varchar(40),
    CONSTRAINT banca_pkey PRIMARY KEY (idbanca)
);
ALTER SEQUENCE banca_idbanca_seq OWNED BY banca.idbanca;

-- Operation groups (accounts); the code is unique without regard to case.
CREATE TABLE grupa (
    idgrupa   serial NOT NULL,
    codgrupa  varchar(50),
    dengrupa  varchar(250),
    CONSTRAINT grupa_pkey PRIMARY KEY (idgrupa)
);
CREATE UNIQUE INDEX grupa_codgrupa_upper_key ON grupa (upper(codgrupa));

-- Directions of money: 1 collection, 2 payment (rows ship with the database).
CREATE TABLE operatiune (
    idoperatiune  integer NOT NULL,
    operatiune    varchar(50),
    CONSTRAINT operatiune_pkey PRIMARY KEY (idoperatiune)
);

-- Other cash and bank documents and their payments; a payment row points to
-- the document it pays through i_idaltedocplata.
CREATE SEQUENCE alte_doc_plata_idaltedocplata_seq;
CREATE TABLE alte_doc_plata (
    idaltedocplata     integer NOT NULL DEFAULT nextval('alte_doc_plata_idaltedocplata_seq'),
    idoperatiune       integer,
    idgrupa            integer,
    codmodplata        integer,
    idfirma            integer,
    tipdoc             varchar(10),
    seriedoc           varchar(30),
    descrieredoc       varchar(255),
    data               date,
    datascadenta       date,
    codvaluta          varchar(3),
    cotatva            numeric(5,2),
    valoareftva        numeric(15,2),
    valoaretva         numeric(15,2),
    valoare            numeric(15,2),
    doccasa            integer,
    i_idaltedocplata   integer,
    idcasierie         integer,
    cursschimb         numeric(15,4),
    docbanca           integer,
    idemicontbanca     integer,
    idoperatiunebanca  integer,
    CONSTRAINT alte_doc_plata_pkey PRIMARY KEY (idaltedocplata)
);
ALTER SEQUENCE alte_doc_plata_idaltedocplata_seq OWNED BY alte_doc_plata.idaltedocplata;
CREATE INDEX alte_doc_plata_data_idx ON alte_doc_plata (data);
CREATE INDEX alte_doc_plata_idfirma_idx ON alte_doc_plata (idfirma);
CREATE INDEX alte_doc_plata_i_idaltedocplata_idx ON alte_doc_plata (i_idaltedocplata);
CREATE INDEX alte_doc_plata_idgrupa_idx ON alte_doc_plata (idgrupa);

-- Scanned files attached to other cash and bank documents.
CREATE TABLE alte_doc_platascanate (
    idaltedocplatascanate  serial NOT NULL,
    idaltedocplata         integer,
    calefisier             text,
    observatii             text,
    CONSTRAINT alte_doc_platascanate_pkey PRIMARY KEY (idaltedocplatascanate)
);
CREATE INDEX alte_doc_platascanate_idaltedocplata_idx ON alte_doc_platascanate (idaltedocplata);

-- Denominations of each currency (rows ship with the database); the value of
-- one piece is cupiura / fractie currency units.
CREATE TABLE cupiura (
    idcupiura  integer NOT NULL,
    codvaluta  varchar(3),
    cupiura    integer,
    fractie    integer,
    moneda     varchar(20),
    factor     integer,
    ordine     integer,
    CONSTRAINT cupiura_pkey PRIMARY KEY (idcupiura)
);
CREATE INDEX cupiura_codvaluta_idx ON cupiura (codvaluta);

-- Daily takings documents and their denomination lines.
CREATE SEQUENCE monetar_idmonetar_seq;
CREATE TABLE monetar (
    idmonetar         integer NOT NULL DEFAULT nextval('monetar_idmonetar_seq'),
    tipdoc            varchar(10),
    serie             varchar(20),
    numar             integer,
    nrdoc             varchar(50),
    datadoc           date,
    idcasierie        integer,
    idcasierpredator  integer,
    idcasierprimitor  integer,
    total             numeric(15,2),
    ambalaje          numeric(15,2),
    codvaluta         varchar(3),
    cotatva           numeric(5,2),
    explicatii        varchar(250),
    doccasa           integer,
    idseriedoc        integer,
    username          varchar(100),
    computername      varchar(100),
    CONSTRAINT monetar_pkey PRIMARY KEY (idmonetar)
);
ALTER SEQUENCE monetar_idmonetar_seq OWNED BY monetar.idmonetar;
CREATE INDEX monetar_datadoc_idx ON monetar (datadoc);
CREATE INDEX monetar_idcasierie_idx ON monetar (idcasierie);

CREATE TABLE reperemonetar (
    idmonetar     integer,
    idcupiura     integer,
    bucati        integer,
    username      varchar(100),
    computername  varchar(100)
);
CREATE INDEX reperemonetar_idmonetar_idx ON reperemonetar (idmonetar);

-- The cash book lists the currencies in use by stepping through these.
CREATE INDEX alte_doc_plata_codvaluta_idx ON alte_doc_plata (codvaluta);
CREATE INDEX plati_codvaluta_idx ON plati (codvaluta);
