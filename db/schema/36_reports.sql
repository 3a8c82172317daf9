-- Definitions of the daily management report and its other operations.

-- Opening balance of a definition (RON, VAT included); goods = valoare - ambalaje.
CREATE SEQUENCE raportgestiunesold_idraportgestiune_seq;
CREATE TABLE raportgestiunesold (
    idraportgestiune  integer NOT NULL DEFAULT nextval('raportgestiunesold_idraportgestiune_seq'),
    valoare           numeric(15,2),
    ambalaje          numeric(15,2),
    datastart         date,
    datafinal         date,
    CONSTRAINT raportgestiunesold_pkey PRIMARY KEY (idraportgestiune)
);
ALTER SEQUENCE raportgestiunesold_idraportgestiune_seq OWNED BY raportgestiunesold.idraportgestiune;

CREATE TABLE raportgestiunegestiune (
    idraportgestiune  integer,
    idgestiune        integer,
    datastart         date,
    datafinal         date
);
CREATE INDEX raportgestiunegestiune_idraportgestiune_idx ON raportgestiunegestiune (idraportgestiune);
CREATE INDEX raportgestiunegestiune_idgestiune_idx ON raportgestiunegestiune (idgestiune);

CREATE TABLE raportgestiunecasierie (
    idraportgestiune  integer,
    idcasierie        integer,
    datastart         date,
    datafinal         date
);
CREATE INDEX raportgestiunecasierie_idraportgestiune_idx ON raportgestiunecasierie (idraportgestiune);
CREATE INDEX raportgestiunecasierie_idcasierie_idx ON raportgestiunecasierie (idcasierie);

-- Payment methods a definition leaves out.
CREATE TABLE raportgestiunefaramodplata (
    idraportgestiune  integer,
    codmodplata       integer
);
CREATE INDEX raportgestiunefaramodplata_idraportgestiune_idx ON raportgestiunefaramodplata (idraportgestiune);

-- Other entries and exits of a warehouse; semn 1 = entry, -1 = exit.
CREATE TABLE raportgestiunealteoperatiuni (
    idraportgestiunealteoperatiuni  serial NOT NULL,
    semn                            integer,
    op                              varchar(20),
    idgestiune                      integer,
    descrtipdoc                     varchar(100),
    nrdoc                           varchar(50),
    datadoc                         date,
    total                           numeric(15,2),
    marfa                           numeric(15,2),
    ambalaje                        numeric(15,2),
    codvaluta                       varchar(3),
    obs                             text,
    CONSTRAINT raportgestiunealteoperatiuni_pkey PRIMARY KEY (idraportgestiunealteoperatiuni)
);
CREATE INDEX raportgestiunealteoperatiuni_datadoc_idx ON raportgestiunealteoperatiuni (datadoc);
CREATE INDEX raportgestiunealteoperatiuni_idgestiune_idx ON raportgestiunealteoperatiuni (idgestiune);
