-- Recycling collection: localities, streets, vehicles, drivers, routes,
-- collection points and the waste forms generated along the routes.

CREATE TABLE reciclare_localitate (
    idreciclarelocalitate  serial NOT NULL,
    denlocalitate          varchar(250),
    codjudet               varchar(10),
    ordinelocalitate       integer,
    CONSTRAINT reciclare_localitate_pkey PRIMARY KEY (idreciclarelocalitate)
);
CREATE INDEX reciclare_localitate_codjudet_idx ON reciclare_localitate (codjudet);

CREATE TABLE reciclare_localitate_strada (
    idreciclarelocalitatestrada  serial NOT NULL,
    idreciclarelocalitate        integer,
    denstrada                    varchar(250),
    ordinestrada                 integer,
    CONSTRAINT reciclare_localitate_strada_pkey PRIMARY KEY (idreciclarelocalitatestrada)
);
CREATE INDEX reciclare_localitate_strada_idreciclarelocalitate_idx ON reciclare_localitate_strada (idreciclarelocalitate);

-- Vehicles; the registration number is unique.
CREATE TABLE reciclare_auto (
    idreciclareauto  serial NOT NULL,
    nrauto           varchar(10) NOT NULL,
    CONSTRAINT reciclare_auto_pkey PRIMARY KEY (idreciclareauto),
    CONSTRAINT reciclare_auto_nrauto_key UNIQUE (nrauto)
);

-- Employees driving a vehicle; dataend empty while the association holds.
CREATE TABLE reciclare_auto_ang (
    idreciclareautoang  serial NOT NULL,
    idreciclareauto     integer,
    idang               integer,
    datastart           date,
    dataend             date,
    CONSTRAINT reciclare_auto_ang_pkey PRIMARY KEY (idreciclareautoang)
);
CREATE INDEX reciclare_auto_ang_idreciclareauto_idx ON reciclare_auto_ang (idreciclareauto);

CREATE TABLE reciclare_traseu (
    idreciclaretraseu   serial NOT NULL,
    denreciclaretraseu  varchar(250),
    datastart           date,
    idreciclareauto     integer,
    dataend             date,
    CONSTRAINT reciclare_traseu_pkey PRIMARY KEY (idreciclaretraseu)
);

-- Collection point: one partner at one house number of one street. The
-- sequences of the next two tables carry the names the server gives a
-- serial column there (cut to 63 characters); the program reads the new ids
-- back by those names.
CREATE SEQUENCE reciclare_firma_punctcolectar_idreciclarefirmapunctcolectar_seq;
CREATE TABLE reciclare_firma_punctcolectare (
    idreciclarefirmapunctcolectare  integer NOT NULL DEFAULT nextval('reciclare_firma_punctcolectar_idreciclarefirmapunctcolectar_seq'),
    idfirma                         integer,
    idreciclarelocalitatestrada     integer,
    nr                              integer,
    nrpoz                           integer,
    telefon                         varchar(100),
    perscontact                     varchar(250),
    observatiifirmapunctcolectare   text,
    ordinepunctcolectare            integer,
    CONSTRAINT reciclare_firma_punctcolectare_pkey PRIMARY KEY (idreciclarefirmapunctcolectare)
);
ALTER SEQUENCE reciclare_firma_punctcolectar_idreciclarefirmapunctcolectar_seq OWNED BY reciclare_firma_punctcolectare.idreciclarefirmapunctcolectare;
CREATE INDEX reciclare_firma_punctcolectare_idfirma_idx ON reciclare_firma_punctcolectare (idfirma);
CREATE INDEX reciclare_firma_punctcolectare_strada_idx ON reciclare_firma_punctcolectare (idreciclarelocalitatestrada);

-- Position of a collection point in a route.
CREATE SEQUENCE reciclare_traseu_punctcolecta_idreciclaretraseupunctcolecta_seq;
CREATE TABLE reciclare_traseu_punctcolectare (
    idreciclaretraseupunctcolectare  integer NOT NULL DEFAULT nextval('reciclare_traseu_punctcolecta_idreciclaretraseupunctcolecta_seq'),
    idreciclaretraseu                integer,
    idfirma                          integer,
    idreciclarefirmapunctcolectare   integer,
    ordineintraseu                   integer,
    observatiitraseupunctcolectare   text,
    CONSTRAINT reciclare_traseu_punctcolectare_pkey PRIMARY KEY (idreciclaretraseupunctcolectare)
);
ALTER SEQUENCE reciclare_traseu_punctcolecta_idreciclaretraseupunctcolecta_seq OWNED BY reciclare_traseu_punctcolectare.idreciclaretraseupunctcolectare;
CREATE INDEX reciclare_traseu_punctcolectare_traseu_idx ON reciclare_traseu_punctcolectare (idreciclaretraseu);
CREATE INDEX reciclare_traseu_punctcolectare_punct_idx ON reciclare_traseu_punctcolectare (idreciclarefirmapunctcolectare);

-- Waste forms; stare 'A' = cancelled; the mark columns hold 'X' or NULL.
CREATE TABLE reciclare_doc (
    idreciclaredoc                   serial NOT NULL,
    nrdoc                            varchar(50),
    serie                            varchar(20),
    nr                               integer,
    idseriedoc                       integer,
    datadoc                          date,
    idfirma                          integer,
    idreciclaretraseu                integer,
    idreciclarelocalitate            integer,
    idreciclarelocalitatestrada      integer,
    idreciclaretraseupunctcolectare  integer,
    idreciclareauto                  integer,
    idang                            integer,
    ciserie                          varchar(20),
    cinumar                          varchar(20),
    incarcare                        varchar(1),
    descarcare                       varchar(1),
    destinatcolectare                varchar(1),
    destinatstocaretemporara         varchar(1),
    destinattratare                  varchar(1),
    destinatvalorificare             varchar(1),
    destinateliminare                varchar(1),
    coddeseu                         varchar(50),
    canttone                         double precision,
    cantmc                           double precision,
    observatiidoc                    text,
    stare                            varchar(1),
    CONSTRAINT reciclare_doc_pkey PRIMARY KEY (idreciclaredoc)
);
CREATE INDEX reciclare_doc_datadoc_idx ON reciclare_doc (datadoc);
CREATE INDEX reciclare_doc_idfirma_idx ON reciclare_doc (idfirma);
CREATE INDEX reciclare_doc_idreciclaretraseu_idx ON reciclare_doc (idreciclaretraseu);
