-- Product catalogue and warehouses: product names and records, prices per
-- warehouse, warehouses and their locations, stock-costing methods, groups,
-- units, excise duties, quantity prices and bonuses, discount coefficients,
-- taxes per product, partner and alternative codes.

-- Product names, one row per name (compared without regard to case).
CREATE SEQUENCE denreper_iddenreper_seq;
CREATE TABLE denreper (
    iddenreper   integer NOT NULL DEFAULT nextval('denreper_iddenreper_seq') PRIMARY KEY,
    denreper_ro  varchar(250),
    eticheta     text
);
ALTER SEQUENCE denreper_iddenreper_seq OWNED BY denreper.iddenreper;
CREATE INDEX ix_denreper_denreper_ro ON denreper (upper(denreper_ro));
-- Lists ordered by name stop after their row limit without sorting the catalogue.
CREATE INDEX ix_denreper_ordine ON denreper (denreper_ro);
-- Searches by the beginning of the name (LIKE 'TEXT%' on the upper-case name).
CREATE INDEX ix_denreper_inceput ON denreper (upper(denreper_ro) text_pattern_ops);

-- Products. Flags are 1 or NULL; pret / faratva are filled only by the
-- importers and the inventory sheet; idcotatva_19 keeps the VAT rate a
-- product had before a mass VAT change.
CREATE SEQUENCE nomenclator_idreper_seq;
CREATE TABLE nomenclator (
    idreper         integer NOT NULL DEFAULT nextval('nomenclator_idreper_seq') PRIMARY KEY,
    iddenreper      integer,
    cod             varchar(50),
    codbare         varchar(50),
    um              varchar(10),
    idcotatva       integer,
    codvaluta       varchar(3),
    idacciza        integer,
    valacciza       numeric(15,3),
    fractie         integer,
    umfractie       varchar(10),
    greutate        numeric(15,4),
    greutatebruta   numeric(15,4),
    cantpachet      numeric(15,8),
    cantreferinta   numeric(15,8),
    umreferinta     varchar(10),
    obsnomenclator  text,
    nuafisa         integer,
    farastoc        integer,
    faradiscount    integer,
    cantaribil      integer,
    idcodtaric      integer,
    codtaraorigine  varchar(10),
    idgrupacurs     integer,
    pret            numeric(15,9),
    faratva         integer,
    idcotatva_19    integer,
    stocdedeman     integer
);
ALTER SEQUENCE nomenclator_idreper_seq OWNED BY nomenclator.idreper;
CREATE INDEX ix_nomenclator_iddenreper ON nomenclator (iddenreper);
CREATE INDEX ix_nomenclator_cod ON nomenclator (cod);
CREATE INDEX ix_nomenclator_codbare ON nomenclator (codbare);
CREATE INDEX ix_nomenclator_idcotatva ON nomenclator (idcotatva);
-- Searches by the beginning of the code or of the secondary code.
CREATE INDEX ix_nomenclator_cod_inceput ON nomenclator (upper(cod) text_pattern_ops);
CREATE INDEX ix_nomenclator_codbare_inceput ON nomenclator (upper(codbare) text_pattern_ops);

-- A product in a warehouse: its sale price there and its settings.
-- faratva 1: pret is without VAT, 0: pret includes VAT.
-- pret_19 keeps the price before a mass VAT change.
CREATE TABLE gest_nom (
    idreper            integer NOT NULL,
    idgestiune         integer NOT NULL,
    pret               numeric(15,9),
    faratva            integer,
    codvaluta          varchar(3),
    pretvaluta         numeric(15,9),
    codvalutafurnizor  varchar(3),
    idgrupaprodus      integer,
    idlocgestiune      integer,
    lotobligatoriu     integer,
    stocminim          integer,
    stocmaxim          integer,
    pret_19            numeric(15,9),
    PRIMARY KEY (idreper, idgestiune)
);
CREATE INDEX ix_gest_nom_idgestiune ON gest_nom (idgestiune);

-- Warehouses. Flags are 1 or NULL.
CREATE SEQUENCE gestiune_idgestiune_seq;
CREATE TABLE gestiune (
    idgestiune       integer NOT NULL DEFAULT nextval('gestiune_idgestiune_seq') PRIMARY KEY,
    cod              varchar(10),
    den              varchar(80),
    ordine           integer,
    infiintare       date,
    desfiintare      date,
    faralot          integer,
    nucasamarcat     integer,
    nucompletapret   integer,
    codgestiunesaga  varchar(10),
    dengestiunesaga  varchar(80),
    username         text
);
ALTER SEQUENCE gestiune_idgestiune_seq OWNED BY gestiune.idgestiune;

-- Locations inside a warehouse (shelf, zone); activa 0 = removed from lists.
CREATE TABLE locgestiune (
    idlocgestiune   serial PRIMARY KEY,
    denlocgestiune  varchar(30),
    idgestiune      integer,
    activa          integer DEFAULT 1
);
CREATE INDEX ix_locgestiune_idgestiune ON locgestiune (idgestiune);

-- Stock-costing methods (shipped with the database, read only):
-- 1 FIFO, 2 newest entry first, 3 no behaviour of its own, 4 chosen batch.
CREATE TABLE metodastoc (
    idmetodastoc  integer PRIMARY KEY,
    metodastoc    varchar(10)
);

-- Costing method of a warehouse, and of a product in a warehouse;
-- an: 1 January of the year from which the setting applies.
CREATE TABLE metodastocgestiune (
    idgestiune    integer,
    idmetodastoc  integer,
    an            date
);
CREATE INDEX ix_metodastocgestiune_idgestiune ON metodastocgestiune (idgestiune);

CREATE TABLE metodastocreper (
    idreper       integer,
    idgestiune    integer,
    idmetodastoc  integer,
    an            date
);
CREATE INDEX ix_metodastocreper_idreper ON metodastocreper (idreper, idgestiune);

-- Product groups (categories); activ 1 = shown in lists.
CREATE TABLE grupaprodus (
    idgrupaprodus   serial PRIMARY KEY,
    codgrupaprodus  varchar(20),
    dengrupaprodus  varchar(50),
    activ           integer DEFAULT 1
);

-- Units of measure, stored by their text in products and document lines.
CREATE TABLE um (
    um            varchar(10) PRIMARY KEY,
    umedi         varchar(10),
    xml_unitcode  varchar(10),
    umedixcbl     varchar(10)
);

-- Excise duties; the amount per unit is nomenclator.valacciza.
CREATE TABLE accize (
    idacciza     serial PRIMARY KEY,
    descracciza  varchar(50)
);

-- Preferential unit price from a minimum quantity, per warehouse.
CREATE TABLE preturirepercantitate (
    idpreturireper  serial PRIMARY KEY,
    idreper         integer,
    idgestiune      integer,
    cantminima      numeric(15,8),
    um              varchar(10),
    pret            numeric(15,9),
    codvaluta       varchar(3),
    faratva         integer,
    CONSTRAINT uq_preturirepercantitate UNIQUE (idreper, idgestiune, cantminima)
);

-- Quantity bonuses per product, partner (NULL = every partner) and period.
CREATE TABLE reperebonus (
    idreperebonus   serial PRIMARY KEY,
    idreper         integer,
    idfirma         integer,
    marjacantitate  numeric(15,8),
    bonuscantitate  numeric(15,8),
    datastart       date,
    datafinal       date
);
CREATE INDEX ix_reperebonus_idreper ON reperebonus (idreper);

-- Discount coefficient per product (0 = all), warehouse and partner (0 = all).
CREATE TABLE coefreperegestfirma (
    idinreg       serial PRIMARY KEY,
    idcoef        integer,
    idreper       integer,
    idgest        integer,
    idfirma       integer,
    dataend       date,
    inclusinpret  integer,
    CONSTRAINT uq_coefreperegestfirma UNIQUE (idreper, idgest, idfirma)
);
CREATE INDEX ix_coefreperegestfirma_idfirma ON coefreperegestfirma (idfirma);

-- Tax items sold together with a product.
CREATE TABLE reperetaxe (
    idreperetaxe     serial PRIMARY KEY,
    idreper          integer,
    idrepertaxa      integer,
    raport           integer,
    valoaretaxa      numeric(15,9),
    cotatva          numeric(5,2),
    faratva          integer,
    datastart        date,
    datafinal        date,
    um               varchar(10),
    idgestiune       integer,
    discountprocent  numeric(15,4)
);
CREATE INDEX ix_reperetaxe_idreper ON reperetaxe (idreper);

-- A partner's own code for a product (at most one per product and partner).
CREATE TABLE nomenclatorcodreperfirma (
    idfirma        integer NOT NULL,
    idreper        integer NOT NULL,
    codreperfirma  varchar(100),
    PRIMARY KEY (idreper, idfirma)
);
CREATE INDEX ix_nomenclatorcodreperfirma_idfirma ON nomenclatorcodreperfirma (idfirma);

-- Alternative codes and names of a product.
CREATE TABLE nomenclatorcodalternativ (
    idnomenclatorcodalternativ  serial PRIMARY KEY,
    idreper                     integer,
    codalternativ               varchar(50),
    denreperalternativ          varchar(250)
);
CREATE INDEX ix_nomenclatorcodalternativ_idreper ON nomenclatorcodalternativ (idreper);
CREATE INDEX ix_nomenclatorcodalternativ_cod ON nomenclatorcodalternativ (codalternativ);

-- Discount coefficient of a product group for a partner.
CREATE TABLE coefgrupafirma (
    idcoefgrupafirma  serial PRIMARY KEY,
    idcoef            integer,
    idgrupaprodus     integer,
    idfirma           integer,
    datastart         date,
    dataend           date,
    CONSTRAINT uq_coefgrupafirma UNIQUE (idgrupaprodus, idfirma)
);
CREATE INDEX ix_coefgrupafirma_idfirma ON coefgrupafirma (idfirma);
