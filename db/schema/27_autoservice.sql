-- Auto-service orders: header, labour and parts lines, vehicle state,
-- header catalogues, service catalogues and the final-inspection register.

-- Header catalogues: fixed lists, rows ship with the database.
CREATE TABLE s_tipcomanda (
    idtipcomanda   integer NOT NULL,
    dentipcomanda  varchar(250),
    observatii     varchar(250),
    ordine         integer,
    CONSTRAINT s_tipcomanda_pkey PRIMARY KEY (idtipcomanda)
);

CREATE TABLE s_caroserie (
    idcaroserie   integer NOT NULL,
    dencaroserie  varchar(250),
    ordine        integer,
    CONSTRAINT s_caroserie_pkey PRIMARY KEY (idcaroserie)
);

CREATE TABLE s_categorieauto (
    idcategorieauto   integer NOT NULL,
    dencategorieauto  varchar(250),
    ordine            integer,
    CONSTRAINT s_categorieauto_pkey PRIMARY KEY (idcategorieauto)
);

CREATE TABLE s_tipauto (
    idtipauto   integer NOT NULL,
    dentipauto  varchar(250),
    ordine      integer,
    CONSTRAINT s_tipauto_pkey PRIMARY KEY (idtipauto)
);

CREATE TABLE s_modplatalucrare (
    idmodplatalucrare   integer NOT NULL,
    denmodplatalucrare  varchar(250),
    ordine              integer,
    CONSTRAINT s_modplatalucrare_pkey PRIMARY KEY (idmodplatalucrare)
);

-- Execution statuses: 1 = saved / default of a new line, 12 = cancelled.
CREATE TABLE s_statusexecutie (
    idstatusexecutie   integer NOT NULL,
    denstatusexecutie  varchar(250),
    ordine             integer,
    CONSTRAINT s_statusexecutie_pkey PRIMARY KEY (idstatusexecutie)
);

-- Vehicle zones offered for the intake remarks (read only).
CREATE TABLE s_zonavehicul (
    idzonavehicul   integer NOT NULL,
    denzonavehicul  varchar(50),
    observatii      text,
    ordine          integer,
    CONSTRAINT s_zonavehicul_pkey PRIMARY KEY (idzonavehicul)
);

-- Service order header.
CREATE SEQUENCE s_comanda_idcomanda_seq;
CREATE TABLE s_comanda (
    tipdoc                  varchar(10),
    idtipcomanda            integer,
    serienrdoc              varchar(50),
    nr                      integer,
    datacomanda             date,
    idfirma                 integer,
    idmarcaauto             integer,
    idmodelauto             integer,
    idtipauto               integer,
    idcaroserie             integer,
    idcategorieauto         integer,
    nrinmatriculare         varchar(50),
    seriecaroserie          varchar(100),
    seriemotor              varchar(100),
    numarcertificat         varchar(100),
    nrusi                   varchar(20),
    idseriedoc              integer,
    codvaluta               varchar(3),
    idstatusexecutie        integer,
    idmodplatalucrare       integer,
    datatermenexecutie      date,
    anfabricatie            varchar(10),
    kmlabord                varchar(20),
    defecteclient           text,
    defectesuplimentare     text,
    idang                   integer,
    username                varchar(100),
    ip                      varchar(100),
    ipname                  varchar(100),
    textcertificatcalitate  text,
    verificat               varchar(250),
    idcomanda               integer NOT NULL DEFAULT nextval('s_comanda_idcomanda_seq'),
    moment                  timestamp DEFAULT now(),
    CONSTRAINT s_comanda_pkey PRIMARY KEY (idcomanda)
);
ALTER SEQUENCE s_comanda_idcomanda_seq OWNED BY s_comanda.idcomanda;
CREATE INDEX s_comanda_datacomanda_idx ON s_comanda (datacomanda);
CREATE INDEX s_comanda_idfirma_idx ON s_comanda (idfirma);
CREATE INDEX s_comanda_idmarcaauto_idx ON s_comanda (idmarcaauto);
CREATE INDEX s_comanda_idmodelauto_idx ON s_comanda (idmodelauto);
CREATE INDEX s_comanda_nrinmatriculare_idx ON s_comanda (nrinmatriculare);

-- Saved labour lines of an order.
CREATE TABLE s_reperecomandamanopera (
    id                     serial NOT NULL,
    idcomanda              integer,
    idnomenclatorlucrari   integer,
    pozmanopera            integer,
    denlucrare             varchar(250),
    cantitate              numeric(15,8),
    um                     varchar(10),
    minutemanopera         integer,
    totalminutemanopera    integer,
    tarifora               numeric(15,4),
    totaltariffaratva      numeric(15,4),
    totaltarifcutva        numeric(15,4),
    codvaluta              varchar(3),
    observatiidenlucrare   text,
    cotatva                numeric(5,2),
    faratva                integer,
    idtiplucrare           integer,
    dentiplucrare          varchar(250),
    manoperamateriale      varchar(50),
    observatii             text,
    acceptat               varchar(2) DEFAULT 'DA',
    idstatusexecutie       integer DEFAULT 1,
    datapreluare           date,
    datalansareinexecutie  date,
    datatermenexecutie     date,
    username               varchar(100),
    ip                     varchar(100),
    ipname                 varchar(100),
    idang                  integer,
    numeprenume            varchar(150),
    CONSTRAINT s_reperecomandamanopera_pkey PRIMARY KEY (id),
    CONSTRAINT s_reperecomandamanopera_acceptat_check CHECK (acceptat IN ('DA', 'NU'))
);
CREATE INDEX s_reperecomandamanopera_idcomanda_idx ON s_reperecomandamanopera (idcomanda);
CREATE INDEX s_reperecomandamanopera_idang_idx ON s_reperecomandamanopera (idang);

-- Saved parts and materials lines of an order.
CREATE TABLE s_reperecomandamateriale (
    id                 serial NOT NULL,
    idcomanda          integer,
    idreper            integer,
    pozmaterial        integer,
    denreper_ro        varchar(250),
    cod                varchar(30),
    cantitate          numeric(15,8),
    um                 varchar(10),
    pretcutva          numeric(17,5),
    totalcutva         numeric(15,2),
    codvaluta          varchar(3),
    pret               numeric(17,5),
    faratva            integer,
    cotatva            numeric(5,2),
    idgestiune         integer,
    idtiplucrare       integer,
    manoperamateriale  varchar(50),
    observatii         text,
    acceptat           varchar(2) DEFAULT 'DA',
    datapreluare       date,
    idstatusexecutie   integer DEFAULT 1,
    username           varchar(100),
    ip                 varchar(100),
    ipname             varchar(100),
    idang              integer,
    numeprenume        varchar(150),
    CONSTRAINT s_reperecomandamateriale_pkey PRIMARY KEY (id)
);
CREATE INDEX s_reperecomandamateriale_idcomanda_idx ON s_reperecomandamateriale (idcomanda);
CREATE INDEX s_reperecomandamateriale_idreper_idx ON s_reperecomandamateriale (idreper);

-- Saved vehicle-state remarks of an order.
CREATE TABLE s_comandastarevehicul (
    idcomandastarevehicul  serial NOT NULL,
    idcomanda              integer,
    idzonavehicul          integer,
    observatii             text,
    username               varchar(100),
    ip                     varchar(100),
    ipname                 varchar(100),
    CONSTRAINT s_comandastarevehicul_pkey PRIMARY KEY (idcomandastarevehicul)
);
CREATE INDEX s_comandastarevehicul_idcomanda_idx ON s_comandastarevehicul (idcomanda);

-- Documents issued from an order: an invoice id, or the receipt-log id of a
-- fiscal receipt.
CREATE TABLE s_comandafactura (
    idcomanda  integer,
    idfactura  integer
);
CREATE INDEX s_comandafactura_idcomanda_idx ON s_comandafactura (idcomanda);
CREATE INDEX s_comandafactura_idfactura_idx ON s_comandafactura (idfactura);

-- Scanned documents attached to an order.
CREATE TABLE s_comandascanate (
    idcomandascanate  serial NOT NULL,
    idcomanda         integer,
    calefisier        text,
    observatii        text,
    CONSTRAINT s_comandascanate_pkey PRIMARY KEY (idcomandascanate)
);
CREATE INDEX s_comandascanate_idcomanda_idx ON s_comandascanate (idcomanda);

-- Register of final inspections.
CREATE SEQUENCE s_registruservice_idregistruservice_seq;
CREATE TABLE s_registruservice (
    idregistruservice  integer NOT NULL DEFAULT nextval('s_registruservice_idregistruservice_seq'),
    data               date,
    nrcomanda          varchar(50),
    nrauto             varchar(20),
    frane              text,
    noxe               text,
    cuplu              text,
    presiune           text,
    profil             text,
    parbriz            text,
    probadrum          text,
    faruri             text,
    c_frane            varchar(50),
    c_noxe             varchar(50),
    c_cuplu            varchar(50),
    c_presiune         varchar(50),
    c_profil           varchar(50),
    c_parbriz          varchar(50),
    c_probadrum        varchar(50),
    c_faruri           varchar(50),
    beneficiar         varchar(250),
    furnizor           varchar(250),
    CONSTRAINT s_registruservice_pkey PRIMARY KEY (idregistruservice)
);
ALTER SEQUENCE s_registruservice_idregistruservice_seq OWNED BY s_registruservice.idregistruservice;
CREATE INDEX s_registruservice_data_idx ON s_registruservice (data);

-- Work types; names are unique.
CREATE TABLE s_tiplucrare (
    idtiplucrare   serial NOT NULL,
    dentiplucrare  varchar(250) NOT NULL,
    observatii     varchar(250),
    ordine         integer,
    CONSTRAINT s_tiplucrare_pkey PRIMARY KEY (idtiplucrare),
    CONSTRAINT s_tiplucrare_dentiplucrare_key UNIQUE (dentiplucrare)
);

-- Vehicle makes and models; blocat 1 = hidden when orders are written.
CREATE TABLE s_marcaauto (
    idmarcaauto   serial NOT NULL,
    denmarcaauto  varchar(250) NOT NULL,
    ordine        integer,
    blocat        integer,
    CONSTRAINT s_marcaauto_pkey PRIMARY KEY (idmarcaauto),
    CONSTRAINT s_marcaauto_denmarcaauto_key UNIQUE (denmarcaauto)
);

CREATE TABLE s_modelauto (
    idmodelauto   serial NOT NULL,
    idmarcaauto   integer,
    denmodelauto  varchar(250) NOT NULL,
    ordine        integer,
    blocat        integer,
    CONSTRAINT s_modelauto_pkey PRIMARY KEY (idmodelauto),
    CONSTRAINT s_modelauto_idmarcaauto_denmodelauto_key UNIQUE (idmarcaauto, denmodelauto)
);

-- Works nomenclature; names are unique.
CREATE TABLE s_nomenclatorlucrari (
    idnomenclatorlucrari  serial NOT NULL,
    denlucrare            varchar(250) NOT NULL,
    observatiidenlucrare  text,
    idtiplucrare          integer,
    minutemanopera        integer,
    CONSTRAINT s_nomenclatorlucrari_pkey PRIMARY KEY (idnomenclatorlucrari),
    CONSTRAINT s_nomenclatorlucrari_denlucrare_key UNIQUE (denlucrare)
);
CREATE INDEX s_nomenclatorlucrari_idtiplucrare_idx ON s_nomenclatorlucrari (idtiplucrare);

-- Hourly tariffs, at most one row per work type and vehicle type (the save
-- relies on the refusal of a second one).
CREATE TABLE s_tarifautolucrare (
    idtarifautolucrare  serial NOT NULL,
    idtiplucrare        integer,
    idtipauto           integer,
    tarifora            numeric(15,4),
    tariforaminim       numeric(15,4),
    tariforamaxim       numeric(15,4),
    codvaluta           varchar(3),
    cotatva             numeric(5,2),
    faratva             integer,
    CONSTRAINT s_tarifautolucrare_pkey PRIMARY KEY (idtarifautolucrare),
    CONSTRAINT s_tarifautolucrare_idtiplucrare_idtipauto_key UNIQUE (idtiplucrare, idtipauto)
);

-- Warranty text: no row or exactly one.
CREATE TABLE s_textcertificatcalitate (
    textcertificatcalitate  text
);
