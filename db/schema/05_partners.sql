-- Partner companies: partners with their bank accounts, VAT-on-collection
-- periods, work points and EDI identities, contact persons, scanned
-- documents and sales agents; countries, counties and sales zones.

CREATE SEQUENCE firma_idfirma_seq;
CREATE TABLE firma (
    idfirma                integer NOT NULL DEFAULT nextval('firma_idfirma_seq') PRIMARY KEY,
    denfirma               varchar(150),
    codfiscal              varchar(50),
    nrregcom               varchar(50),
    adrfirma               varchar(180),
    localitatea            varchar(100),
    codjudet               varchar(10),
    codtara                varchar(10),
    idzona                 integer,
    contanalitic           varchar(50),
    datecontact            text,
    istoric                text,
    mesajfirma             text,
    mesajcumparator        text,
    adrfirmacorespondenta  text,
    blocata                integer,
    enddate                date,
    ordine                 integer
);
ALTER SEQUENCE firma_idfirma_seq OWNED BY firma.idfirma;
CREATE INDEX ix_firma_codfiscal ON firma (codfiscal);
CREATE INDEX ix_firma_idzona ON firma (idzona);
CREATE INDEX ix_firma_codjudet ON firma (codjudet);

-- Bank accounts of partners; inchis set = no longer listed.
CREATE TABLE contbanca (
    idcontbanca  serial PRIMARY KEY,
    idfirma      integer,
    idbanca      integer,
    nrcont       varchar(30),
    inchis       integer
);
CREATE INDEX ix_contbanca_idfirma ON contbanca (idfirma);

-- Periods in which a partner applies VAT on collection (dataend NULL = open).
CREATE TABLE firmatvalaincasare (
    idfirmatvalaincasare  serial PRIMARY KEY,
    idfirma               integer,
    datastart             date,
    dataend               date
);
CREATE INDEX ix_firmatvalaincasare_idfirma ON firmatvalaincasare (idfirma);

-- Countries; zona is the economic-area mark (none = outside the EU).
CREATE TABLE tara (
    codtara   varchar(10) PRIMARY KEY,
    dentara   varchar(100),
    descreng  varchar(100),
    zona      varchar(20)
);

-- Counties (shipped with the database, never written by the program).
CREATE TABLE judet (
    codjudet  varchar(10) PRIMARY KEY,
    denjudet  varchar(50)
);

-- Sales zones and the counties linked to them.
CREATE SEQUENCE zona_idzona_seq;
CREATE TABLE zona (
    idzona  integer NOT NULL DEFAULT nextval('zona_idzona_seq') PRIMARY KEY,
    zona    varchar(80)
);
ALTER SEQUENCE zona_idzona_seq OWNED BY zona.idzona;

CREATE TABLE zonajudet (
    idzona    integer NOT NULL,
    codjudet  varchar(10) NOT NULL,
    PRIMARY KEY (idzona, codjudet)
);
CREATE INDEX ix_zonajudet_codjudet ON zonajudet (codjudet);

-- Work points of a partner; nuafisapunctlucru 1 = closed.
CREATE TABLE firmapunctlucru (
    idfirmapunctlucru       serial PRIMARY KEY,
    idfirma                 integer,
    denfirmapunctlucru      varchar(150),
    adrfirmapunctlucru      text,
    codtarapunctlucru       varchar(10),
    codjudetpunctlucru      varchar(10),
    codfiscalpunctlucru     varchar(50),
    nrregcompunctlucru      varchar(50),
    nuafisapunctlucru       integer,
    idzonapunctlucru        integer,
    ordinepunctlucru        integer,
    contanaliticpunctlucru  varchar(50)
);
CREATE INDEX ix_firmapunctlucru_idfirma ON firmapunctlucru (idfirma);

-- EDI identity of a partner (idfirmapunctlucru NULL) or of one of its
-- work points; at most one row per pair, kept by the saving window.
CREATE TABLE firmaedi (
    idfirma            integer,
    idfirmapunctlucru  integer,
    gln                varchar(50),
    strada             varchar(250),
    numar              varchar(10),
    codpostal          varchar(20),
    localitatea        varchar(50)
);
CREATE INDEX ix_firmaedi_idfirma ON firmaedi (idfirma, idfirmapunctlucru);

-- Contact persons of a partner (or of one of its work points).
CREATE TABLE firmapersoanecontact (
    idfirmapersoanecontact       serial PRIMARY KEY,
    idfirma                      integer,
    idfirmapunctlucru            integer,
    functia                      text,
    numeprenume                  text,
    telefon                      text,
    email                        text,
    cardfidelitate               varchar(50),
    cardfidelitatedataatribuire  date,
    datanastere                  date,
    notificaresold               integer,
    nuafisa                      integer
);
CREATE INDEX ix_firmapersoanecontact_idfirma ON firmapersoanecontact (idfirma);
CREATE INDEX ix_firmapersoanecontact_cardfidelitate ON firmapersoanecontact (cardfidelitate);

-- Scanned documents attached to a partner (paths; the files stay where they are).
CREATE TABLE firmascanate (
    idfirmascanate  serial PRIMARY KEY,
    idfirma         integer,
    calefisier      text,
    observatii      text
);
CREATE INDEX ix_firmascanate_idfirma ON firmascanate (idfirma);

-- Sales agent (an employee) of a partner; at most one per partner.
CREATE TABLE firmaagent (
    idfirmaagent  serial PRIMARY KEY,
    idfirma       integer,
    idang         integer
);
CREATE UNIQUE INDEX ux_firmaagent_idfirma ON firmaagent (idfirma);
CREATE INDEX ix_firmaagent_idang ON firmaagent (idang);
