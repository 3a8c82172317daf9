-- Customer-order statuses, printing-shop orders and price offers.

-- Document status nomenclature; activa 1 = offered by the lists.
CREATE TABLE status (
    idstatus     serial NOT NULL,
    denstatus    varchar(249),
    culoarefont  varchar(50),
    ordine       integer,
    activa       integer DEFAULT 1,
    CONSTRAINT status_pkey PRIMARY KEY (idstatus)
);

-- Order-line status nomenclature.
CREATE TABLE statuspozitie (
    idstatuspozitie   serial NOT NULL,
    denstatuspozitie  varchar(249),
    culoarefont       varchar(50),
    ordine            integer,
    activa            integer,
    CONSTRAINT statuspozitie_pkey PRIMARY KEY (idstatuspozitie)
);

-- Status history of order lines (rows are only inserted).
CREATE TABLE statuspozitiereperaviz (
    idstatuspozitiereperaviz  serial NOT NULL,
    idreperaviz               integer,
    idstatuspozitie           integer,
    observatii                text,
    data                      date,
    moment                    timestamp DEFAULT now(),
    username                  varchar(100),
    computername              varchar(100),
    CONSTRAINT statuspozitiereperaviz_pkey PRIMARY KEY (idstatuspozitiereperaviz)
);
CREATE INDEX statuspozitiereperaviz_idreperaviz_idx ON statuspozitiereperaviz (idreperaviz);
CREATE INDEX statuspozitiereperaviz_idstatuspozitie_idx ON statuspozitiereperaviz (idstatuspozitie);

-- Printing-shop orders; stare NULL = valid, 'A' = cancelled.
CREATE SEQUENCE tipografiedoc_idtipografiedoc_seq;
CREATE TABLE tipografiedoc (
    idtipografiedoc     integer NOT NULL DEFAULT nextval('tipografiedoc_idtipografiedoc_seq'),
    datadoc             date,
    serienrdoc          varchar(50),
    idseriedoc          integer,
    serie               varchar(20),
    nr                  integer,
    termenlivrare       date,
    tipcomanda          varchar(50),
    denumirelucrare     varchar(200),
    descrierelucrare    text,
    stantanr            varchar(200),
    modalitatetaiere    varchar(200),
    formattipar         varchar(200),
    responsabillucrare  varchar(200),
    romayor             integer,
    adast               integer,
    legatorie           integer,
    digital             integer,
    idfirma             integer,
    segumeaza           integer,
    pretconvenit        numeric(15,2),
    moneda              varchar(3),
    obs                 text,
    username            varchar(100),
    ip                  varchar(100),
    computername        varchar(100),
    stare               varchar(1),
    CONSTRAINT tipografiedoc_pkey PRIMARY KEY (idtipografiedoc)
);
ALTER SEQUENCE tipografiedoc_idtipografiedoc_seq OWNED BY tipografiedoc.idtipografiedoc;
CREATE INDEX tipografiedoc_datadoc_idx ON tipografiedoc (datadoc);
CREATE INDEX tipografiedoc_idfirma_idx ON tipografiedoc (idfirma);

-- Paper zones of a printing-shop order, read back in id order.
CREATE TABLE tipografiedoczona (
    idtipografiedoczona   serial NOT NULL,
    idtipografiedoc       integer,
    zona                  varchar(100),
    nrcoli                integer,
    tirajminnecesar       integer,
    totallatipar          integer,
    rezultatlatipar       integer,
    intoarceinclapa       integer,
    intoarceinclapaspate  integer,
    fata                  integer,
    verso                 integer,
    culorifata            varchar(50),
    culoriverso           varchar(50),
    CONSTRAINT tipografiedoczona_pkey PRIMARY KEY (idtipografiedoczona)
);
CREATE INDEX tipografiedoczona_idtipografiedoc_idx ON tipografiedoczona (idtipografiedoc);

-- Materials and products of a printing-shop order, read back by poz.
CREATE TABLE tipografiereperedoc (
    idtipografiedoc  integer,
    poz              integer,
    denprodus        varchar(250),
    cod              varchar(50),
    idreper          integer,
    cantitate        numeric(15,8),
    um               varchar(20),
    faratva          integer,
    pretfaratva      numeric(15,9),
    pretcutva        numeric(15,9),
    cotatva          numeric(5,2),
    idgestiune       integer
);
CREATE INDEX tipografiereperedoc_idtipografiedoc_idx ON tipografiereperedoc (idtipografiedoc);
CREATE INDEX tipografiereperedoc_idreper_idx ON tipografiereperedoc (idreper);

-- Price offers, one row per offer line.
CREATE TABLE oferte (
    idoferta                serial NOT NULL,
    dataoferta              date,
    descriereoferta         varchar(250),
    idfirma                 integer,
    idreper                 integer,
    codreper                varchar(50),
    denprodus               varchar(250),
    cantitate               numeric(15,8),
    pretnomenclatorfaratva  numeric(15,9),
    pretnomenclatorcutva    numeric(15,9),
    pretfaratvavanzare      numeric(15,9),
    pretcutvavanzare        numeric(15,9),
    codvalutavanzare        varchar(3),
    codvalutanomenclator    varchar(3),
    pretfaratvaoferta       numeric(15,9),
    pretcutvaoferta         numeric(15,9),
    cotatva                 numeric(5,2),
    um                      varchar(20),
    CONSTRAINT oferte_pkey PRIMARY KEY (idoferta)
);
CREATE INDEX oferte_idfirma_idx ON oferte (idfirma, dataoferta);
CREATE INDEX oferte_idreper_idx ON oferte (idreper);
