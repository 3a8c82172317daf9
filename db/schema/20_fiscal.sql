-- Fiscal cash registers: models, receipt log, receipt lines, register setup
-- of each computer, register code tables, customer display, scale,
-- loyalty-card thresholds and raffles.

-- Register models (rows ship with the database).
CREATE TABLE cmmodel (
    idcmmodel   integer NOT NULL,
    dencmmodel  varchar(100),
    CONSTRAINT cmmodel_pkey PRIMARY KEY (idcmmodel)
);

-- Receipt log: one row per receipt a driver reported as printed.
CREATE SEQUENCE cmlogbonfiscal_idcmlogbonfiscal_seq;
CREATE TABLE cmlogbonfiscal (
    idcmlogbonfiscal  integer NOT NULL DEFAULT nextval('cmlogbonfiscal_idcmlogbonfiscal_seq'),
    idcmmodel         integer,
    bonfiscaltrimis   text,
    momenttrimitere   timestamp,
    ip                varchar(100),
    ipname            varchar(100),
    username          varchar(100),
    setari            text,
    obs               text,
    idcmmodplatabf1   integer,
    sumaincasata1     numeric(15,2),
    idcmmodplatabf2   integer,
    sumaincasata2     numeric(15,2),
    idcmmodplatabf3   integer,
    sumaincasata3     numeric(15,2),
    totalbon          numeric(15,2),
    codvaluta         varchar(3),
    bonfiscalraspuns  text,
    momentraspuns     timestamp,
    textpebon         text,
    sters             varchar(1),
    CONSTRAINT cmlogbonfiscal_pkey PRIMARY KEY (idcmlogbonfiscal)
);
ALTER SEQUENCE cmlogbonfiscal_idcmlogbonfiscal_seq OWNED BY cmlogbonfiscal.idcmlogbonfiscal;
CREATE INDEX cmlogbonfiscal_momenttrimitere_idx ON cmlogbonfiscal (momenttrimitere);
CREATE INDEX cmlogbonfiscal_idcmmodel_idx ON cmlogbonfiscal (idcmmodel);

-- Receipt lines that move stock.
CREATE SEQUENCE reperebonfiscal_idreperbonfiscal_seq;
CREATE TABLE reperebonfiscal (
    idreperbonfiscal            integer NOT NULL DEFAULT nextval('reperebonfiscal_idreperbonfiscal_seq'),
    iddoc                       integer,
    idcmlogbonfiscal            integer,
    denprodus                   varchar(250),
    pretfaratva                 numeric(15,9),
    valfaratva                  numeric(15,2),
    pozfact                     integer,
    nrzecimalepu                integer,
    datadoc                     date,
    cantitate                   numeric(15,8),
    um                          varchar(20),
    coeficient                  numeric(15,4),
    descrcoef                   varchar(250),
    cotatva                     numeric(5,2),
    idreper                     integer,
    idgestiune                  integer,
    idreperavizstorno           integer,
    faratva                     integer,
    idacciza                    integer,
    valacciza                   numeric(15,3),
    taxareinversa               integer,
    idcmmodel                   integer,
    nrdepartament               integer,
    nrgrupacasa                 integer,
    username                    varchar(100),
    ipname                      varchar(100),
    computername                varchar(100),
    idfactura                   integer,
    dataexpirare                date,
    lot                         varchar(100),
    idrepernir                  integer,
    fractie                     integer,
    cardfidelitate              varchar(50),
    cardfidelitatecotadiscount  integer,
    codalternativ               varchar(50),
    cod                         varchar(50),
    moment                      timestamp DEFAULT now(),
    ambalaj                     integer,
    CONSTRAINT reperebonfiscal_pkey PRIMARY KEY (idreperbonfiscal)
);
ALTER SEQUENCE reperebonfiscal_idreperbonfiscal_seq OWNED BY reperebonfiscal.idreperbonfiscal;
CREATE INDEX reperebonfiscal_idcmlogbonfiscal_idx ON reperebonfiscal (idcmlogbonfiscal);
CREATE INDEX reperebonfiscal_iddoc_idx ON reperebonfiscal (iddoc);
CREATE INDEX reperebonfiscal_idfactura_idx ON reperebonfiscal (idfactura);
CREATE INDEX reperebonfiscal_idreper_idx ON reperebonfiscal (idreper);
CREATE INDEX reperebonfiscal_idgestiune_idx ON reperebonfiscal (idgestiune);
CREATE INDEX reperebonfiscal_datadoc_idx ON reperebonfiscal (datadoc);
CREATE INDEX reperebonfiscal_cardfidelitate_idx ON reperebonfiscal (cardfidelitate);

-- Receipt lines issued without a stock exit: the same columns as
-- reperebonfiscal, without the loyalty-card pair.
CREATE TABLE reperebonfiscaldoarbon (
    idreperbonfiscaldoarbon     serial NOT NULL,
    iddoc                       integer,
    idcmlogbonfiscal            integer,
    denprodus                   varchar(250),
    pretfaratva                 numeric(15,9),
    valfaratva                  numeric(15,2),
    pozfact                     integer,
    nrzecimalepu                integer,
    datadoc                     date,
    cantitate                   numeric(15,8),
    um                          varchar(20),
    coeficient                  numeric(15,4),
    descrcoef                   varchar(250),
    cotatva                     numeric(5,2),
    idreper                     integer,
    idgestiune                  integer,
    idreperavizstorno           integer,
    faratva                     integer,
    idacciza                    integer,
    valacciza                   numeric(15,3),
    taxareinversa               integer,
    idcmmodel                   integer,
    nrdepartament               integer,
    nrgrupacasa                 integer,
    username                    varchar(100),
    ipname                      varchar(100),
    computername                varchar(100),
    idfactura                   integer,
    dataexpirare                date,
    lot                         varchar(100),
    idrepernir                  integer,
    fractie                     integer,
    codalternativ               varchar(50),
    cod                         varchar(50),
    moment                      timestamp DEFAULT now(),
    ambalaj                     integer,
    CONSTRAINT reperebonfiscaldoarbon_pkey PRIMARY KEY (idreperbonfiscaldoarbon)
);
CREATE INDEX reperebonfiscaldoarbon_idcmlogbonfiscal_idx ON reperebonfiscaldoarbon (idcmlogbonfiscal);
CREATE INDEX reperebonfiscaldoarbon_iddoc_idx ON reperebonfiscaldoarbon (iddoc);
CREATE INDEX reperebonfiscaldoarbon_idfactura_idx ON reperebonfiscaldoarbon (idfactura);
CREATE INDEX reperebonfiscaldoarbon_idreper_idx ON reperebonfiscaldoarbon (idreper);
CREATE INDEX reperebonfiscaldoarbon_datadoc_idx ON reperebonfiscaldoarbon (datadoc);

-- Audit of invoices and receipts printed on the mobile printer.
CREATE TABLE logimprimantamobila (
    idlogimprimantamobila  serial NOT NULL,
    iddoc                  integer,
    tipdoc                 varchar(1),
    datadoc                date,
    continut               text,
    username               varchar(100),
    ipname                 varchar(100),
    computername           varchar(100),
    CONSTRAINT logimprimantamobila_pkey PRIMARY KEY (idlogimprimantamobila)
);
CREATE INDEX logimprimantamobila_iddoc_idx ON logimprimantamobila (iddoc);

-- Register of each computer; one row per address ("127.0.0.1" serves all).
CREATE TABLE cmnumarlogic (
    idcmnumarlogic             serial NOT NULL,
    ip                         varchar(100) NOT NULL,
    ipname                     varchar(100),
    cmnumarlogic               integer,
    idcmmodel                  integer,
    cmnumarzecimale            integer,
    cmcalefisiercomanda        text,
    cmprintfile                text,
    cmanswerfile               text,
    cmseriafiscala             varchar(100),
    cmcom                      integer,
    cmviteza                   integer,
    residentmode               integer,
    timpraspuns                integer,
    tipdriver                  varchar(10),
    maxlungimemesajpublicitar  integer,
    maxlungimeprodus           integer,
    tvadepartament             integer,
    CONSTRAINT cmnumarlogic_pkey PRIMARY KEY (idcmnumarlogic),
    CONSTRAINT cmnumarlogic_ip_key UNIQUE (ip)
);
CREATE INDEX cmnumarlogic_idcmmodel_idx ON cmnumarlogic (idcmmodel);

-- Register departments per model.
CREATE TABLE cmdepartamentecasa (
    idcmdepartamentecasa  serial NOT NULL,
    idcmmodel             integer,
    nrdepartamentcasa     integer,
    dendepartamentcasa    varchar(100),
    CONSTRAINT cmdepartamentecasa_pkey PRIMARY KEY (idcmdepartamentecasa)
);
CREATE INDEX cmdepartamentecasa_idcmmodel_idx ON cmdepartamentecasa (idcmmodel);

-- Allowed department number ranges per model (ship with the database).
CREATE TABLE cmdepartament (
    idcmmodel  integer,
    minim      integer,
    maxim      integer
);
CREATE INDEX cmdepartament_idcmmodel_idx ON cmdepartament (idcmmodel);

-- Register article groups per model.
CREATE TABLE cmgrupacasa (
    idcmgrupacasa  serial NOT NULL,
    idcmmodel      integer,
    nrgrupacasa    integer,
    dengrupa       varchar(100),
    CONSTRAINT cmgrupacasa_pkey PRIMARY KEY (idcmgrupacasa)
);
CREATE INDEX cmgrupacasa_idcmmodel_idx ON cmgrupacasa (idcmmodel);

-- Allowed group number ranges per model (ship with the database).
CREATE TABLE cmgrupadearticole (
    idcmmodel  integer,
    minim      integer,
    maxim      integer
);
CREATE INDEX cmgrupadearticole_idcmmodel_idx ON cmgrupadearticole (idcmmodel);

-- Register payment modes per model.
CREATE TABLE cmmodplatabf (
    idcmmodplatabf   serial NOT NULL,
    idcmmodel        integer,
    codcmmodplatabf  integer,
    dencmmodplatabf  varchar(50),
    activ            integer DEFAULT 1,
    CONSTRAINT cmmodplatabf_pkey PRIMARY KEY (idcmmodplatabf)
);
CREATE INDEX cmmodplatabf_idcmmodel_idx ON cmmodplatabf (idcmmodel);

-- Register VAT groups per model; idcotatva 0 = no rate associated.
CREATE TABLE cmgrupatva (
    idcmgrupatva  serial NOT NULL,
    idcmmodel     integer,
    grupatva      varchar(20),
    idcotatva     integer DEFAULT 0,
    CONSTRAINT cmgrupatva_pkey PRIMARY KEY (idcmgrupatva)
);
CREATE INDEX cmgrupatva_idcmmodel_idx ON cmgrupatva (idcmmodel);

-- Department used for service-order lines ("Manopera" / "Piese/Materiale").
CREATE TABLE cmdepartamentecasaservice (
    idcmdepartamentecasaservice  serial NOT NULL,
    idcmdepartamentecasa         integer,
    departamentservice           varchar(50),
    CONSTRAINT cmdepartamentecasaservice_pkey PRIMARY KEY (idcmdepartamentecasaservice)
);
CREATE INDEX cmdepartamentecasaservice_idcmdepartamentecasa_idx ON cmdepartamentecasaservice (idcmdepartamentecasa);

-- Advertising lines of a model (at most 5, kept by the window).
CREATE TABLE cmmesajpublicitar (
    idcmmodel  integer,
    mesaj      varchar(22),
    ordine     integer
);
CREATE INDEX cmmesajpublicitar_idcmmodel_idx ON cmmesajpublicitar (idcmmodel);

-- Register department of a product on a model; idgestiune NULL = every warehouse.
CREATE TABLE cmreperdepartament (
    idcmreperdepartament  serial NOT NULL,
    idcmmodel             integer,
    idreper               integer,
    idcmdepartamentecasa  integer,
    idgestiune            integer,
    CONSTRAINT cmreperdepartament_pkey PRIMARY KEY (idcmreperdepartament)
);
CREATE INDEX cmreperdepartament_idreper_idx ON cmreperdepartament (idreper, idcmmodel);
CREATE INDEX cmreperdepartament_idcmdepartamentecasa_idx ON cmreperdepartament (idcmdepartamentecasa);

-- Register group of a product on a model; one row per model and product
-- (the single-product save relies on the refusal of a second one).
CREATE TABLE cmrepergrupa (
    idcmmodel      integer,
    idreper        integer,
    idcmgrupacasa  integer,
    CONSTRAINT cmrepergrupa_idcmmodel_idreper_key UNIQUE (idcmmodel, idreper)
);
CREATE INDEX cmrepergrupa_idreper_idx ON cmrepergrupa (idreper);
CREATE INDEX cmrepergrupa_idcmgrupacasa_idx ON cmrepergrupa (idcmgrupacasa);

-- Register product codes by VAT rate, unit and department.
CREATE TABLE cmcodprodusumtva (
    idcmcodprodusumtva  serial NOT NULL,
    idcmmodel           integer,
    idcotatva           integer,
    cotatva             numeric(5,2),
    um                  varchar(20),
    codprodus           integer,
    departament         integer,
    CONSTRAINT cmcodprodusumtva_pkey PRIMARY KEY (idcmcodprodusumtva)
);
CREATE INDEX cmcodprodusumtva_idcmmodel_idx ON cmcodprodusumtva (idcmmodel, cotatva);

-- Customer display models (ship with the database) and settings per computer.
CREATE TABLE cmafisajclient (
    idcmafisajclient   integer NOT NULL,
    dencmafisajclient  varchar(100),
    CONSTRAINT cmafisajclient_pkey PRIMARY KEY (idcmafisajclient)
);

CREATE TABLE cmafisajclientsetari (
    idcmafisajclientsetari  serial NOT NULL,
    ip                      varchar(100),
    ipname                  varchar(100),
    idcmafisajclient        integer,
    com                     varchar(10),
    mesajpedisplay          varchar(100),
    timpinchidereafisaj     integer,
    numarlinii              integer,
    numarcaracterepelinie   integer,
    CONSTRAINT cmafisajclientsetari_pkey PRIMARY KEY (idcmafisajclientsetari)
);
CREATE INDEX cmafisajclientsetari_ip_idx ON cmafisajclientsetari (ip);

-- Scale models (ship with the database) and settings per computer.
CREATE TABLE cantar (
    idcantar   integer NOT NULL,
    dencantar  varchar(100),
    CONSTRAINT cantar_pkey PRIMARY KEY (idcantar)
);

CREATE TABLE cantarsetari (
    idcantarsetari           serial NOT NULL,
    ip                       varchar(100),
    ipname                   varchar(100),
    idcantar                 integer,
    com                      varchar(10),
    cantarserial             varchar(100),
    cantarum                 varchar(3),
    separatorzecimal         varchar(1),
    cantarcalefisiercomanda  text,
    cantarcalefisierraspuns  text,
    cantardirect             integer,
    liniecantitate           integer,
    caractereum              integer,
    rezidentmode             integer,
    CONSTRAINT cantarsetari_pkey PRIMARY KEY (idcantarsetari)
);
CREATE INDEX cantarsetari_ip_idx ON cantarsetari (ip);

-- Audit of deleted receipts.
CREATE TABLE cmlogbonfiscalsters (
    idcmlogbonfiscalsters  serial NOT NULL,
    idcmlogbonfiscal       integer,
    username               varchar(100),
    ip                     varchar(100),
    computername           varchar(100),
    CONSTRAINT cmlogbonfiscalsters_pkey PRIMARY KEY (idcmlogbonfiscalsters)
);
CREATE INDEX cmlogbonfiscalsters_idcmlogbonfiscal_idx ON cmlogbonfiscalsters (idcmlogbonfiscal);

-- Loyalty-card discount thresholds; discount is stored negative (-5 = 5 % off).
CREATE TABLE limitecardfidelitate (
    idlimitecardfidelitate  serial NOT NULL,
    valoare                 integer,
    discount                integer,
    CONSTRAINT limitecardfidelitate_pkey PRIMARY KEY (idlimitecardfidelitate)
);

-- Raffles and their prize products.
CREATE TABLE tombola (
    idtombola        serial NOT NULL,
    valoarevanzare   integer,
    discounttombola  integer,
    datastart        date,
    datafinal        date,
    CONSTRAINT tombola_pkey PRIMARY KEY (idtombola)
);

CREATE TABLE reperetombola (
    idreperetombola  serial NOT NULL,
    idtombola        integer,
    idreper          integer,
    idgestiune       integer,
    CONSTRAINT reperetombola_pkey PRIMARY KEY (idreperetombola)
);
CREATE INDEX reperetombola_idtombola_idx ON reperetombola (idtombola);
CREATE INDEX reperetombola_idreper_idx ON reperetombola (idreper);
