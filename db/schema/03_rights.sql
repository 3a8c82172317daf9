-- Users, rights and settings: numbered options and their per-user
-- exceptions, keyed text settings, the window catalogue and window rights,
-- right levels, employees, series / warehouse / working-date rights of a
-- user and per-user column layouts of lists.
-- Users themselves are database roles; username columns hold the role name.

-- Numbered options of the company.
-- tipsetare: 'B' yes/no option (on when valoarecurenta is not 0),
--            'V' value option (valoarecurenta read as an integer).
-- minim, maxim: the limits the options window allows, NULL when free.
CREATE TABLE setaridiverse (
    idsetaridiverse  integer PRIMARY KEY,
    densetare        varchar(250),
    tipsetare        char(1),
    minim            integer,
    maxim            integer,
    valoarecurenta   integer
);

-- A row inverts the yes/no option idsetaridiverse for that user.
CREATE TABLE dreptsetaridiverseuser (
    username         text NOT NULL,
    idsetaridiverse  integer NOT NULL,
    PRIMARY KEY (username, idsetaridiverse)
);

-- Keyed text settings (1 document frame colour, 6 marketplace connector
-- address); the program only updates rows, it never creates them.
CREATE TABLE setarialtele (
    idsetarialtele    integer PRIMARY KEY,
    valoarecurenta    text,
    valoareimplicita  text
);

-- Window catalogue, filled by the windows themselves on activation.
CREATE TABLE ferestre (
    idfereastra  serial PRIMARY KEY,
    fereastra    varchar(100),
    descriere    varchar(250),
    caption      varchar(250),
    vizibil      integer,
    modul        varchar(100)
);
CREATE INDEX ix_ferestre_fereastra ON ferestre (upper(fereastra));

-- A window (by name, compared without regard to case) granted either to a
-- user (username set) or to every user of a right level (drept set).
CREATE TABLE dreptferestre (
    iddreptferestre  serial PRIMARY KEY,
    username         text,
    drept            integer,
    fereastra        varchar(100) NOT NULL
);
CREATE INDEX ix_dreptferestre_username ON dreptferestre (username);
CREATE INDEX ix_dreptferestre_fereastra ON dreptferestre (upper(fereastra));

-- Right level of each user: 0 administrator, 1 operator, 2 restricted
-- operator; idang is the user's employee.
CREATE TABLE dreptprog (
    username  text PRIMARY KEY,
    drept     integer,
    idang     integer
);

-- Employees; an empty data_lichidare marks an active employee.
CREATE TABLE angajat (
    idang           serial PRIMARY KEY,
    nume            varchar(100),
    prenume         varchar(100),
    cnp             varchar(20),
    data_lichidare  date
);

-- Document series a user may use; a user without rows may use every series.
CREATE TABLE dreptseriedocuser (
    username    text NOT NULL,
    idseriedoc  integer NOT NULL,
    PRIMARY KEY (username, idseriedoc)
);
CREATE INDEX ix_dreptseriedocuser_idseriedoc ON dreptseriedocuser (idseriedoc);

-- Warehouses a user may use; a user without rows may use every warehouse.
CREATE TABLE dreptgestiuneuser (
    username    text NOT NULL,
    idgestiune  integer NOT NULL,
    PRIMARY KEY (username, idgestiune)
);
CREATE INDEX ix_dreptgestiuneuser_idgestiune ON dreptgestiuneuser (idgestiune);

-- Warehouses whose stock a user may see; a user without rows sees none.
CREATE TABLE dreptgestiuneuserstoc (
    username    text NOT NULL,
    idgestiune  integer NOT NULL,
    PRIMARY KEY (username, idgestiune)
);
CREATE INDEX ix_dreptgestiuneuserstoc_idgestiune ON dreptgestiuneuserstoc (idgestiune);

-- Working-date limit of a user: the earliest date the date picker hands
-- back, either fixed (datalimita) or nrzile days before today.
CREATE TABLE dreptdatauser (
    username    text PRIMARY KEY,
    datalimita  date,
    nrzile      integer
);

-- Per-user column layout of the lists of a window.
CREATE TABLE setarecoloanegridfereastra (
    denfereastra     varchar(100),
    componenta       varchar(100),
    coloana          integer,
    titlucoloana     varchar(250),
    vizibila         integer,
    latime           integer,
    latimeimplicita  integer,
    username         text
);
CREATE INDEX ix_setarecoloanegridfereastra_lista
    ON setarecoloanegridfereastra (username, denfereastra, componenta);
