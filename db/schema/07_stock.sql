-- Stock engine: movements, allocations of exits to entries, the column
-- settings of the stock file and the product-supplier links.

-- One stock movement; the stock of a product in a warehouse is the sum of
-- cantitate (positive entries, negative exits).
-- idtipmiscare: 1 entry, 2 exit. inventar 1: entry written by an inventory sheet.
CREATE SEQUENCE miscare_idmiscare_seq;
CREATE TABLE miscare (
    idmiscare         integer NOT NULL DEFAULT nextval('miscare_idmiscare_seq') PRIMARY KEY,
    iddoc             integer,
    idgestiune        integer,
    idreper           integer,
    cantitate         numeric(15,8),
    um                varchar(10),
    fractie           integer,
    datadoc           date,
    idtipmiscare      integer,
    idreperaviz       integer,
    idrepernir        integer,
    idreperbonfiscal  integer,
    idmiscarestorno   integer,
    inventar          integer
);
ALTER SEQUENCE miscare_idmiscare_seq OWNED BY miscare.idmiscare;
CREATE INDEX ix_miscare_iddoc ON miscare (iddoc);
-- The stock of a product at a date is read from this index alone.
CREATE INDEX ix_miscare_idreper_idgestiune ON miscare (idreper, idgestiune, datadoc) INCLUDE (cantitate, um);
CREATE INDEX ix_miscare_idgestiune_datadoc ON miscare (idgestiune, datadoc);
CREATE INDEX ix_miscare_datadoc ON miscare (datadoc);
CREATE INDEX ix_miscare_idreperaviz ON miscare (idreperaviz);
CREATE INDEX ix_miscare_idrepernir ON miscare (idrepernir);
CREATE INDEX ix_miscare_idreperbonfiscal ON miscare (idreperbonfiscal);
CREATE INDEX ix_miscare_idmiscarestorno ON miscare (idmiscarestorno);

-- The part of one exit movement charged to one entry movement; a row is
-- identified by the pair of movements.
CREATE TABLE miscarestoc (
    idmiscare_intrare  integer,
    idmiscare_iesire   integer,
    cantitate_iesire   numeric(15,8),
    stoc_ramas         numeric(15,8),
    pretmediuponderat  numeric(15,9),
    idmetodastoc       integer
);
-- The charges of an entry in exit order (an undo raises the later ones).
CREATE INDEX ix_miscarestoc_intrare ON miscarestoc (idmiscare_intrare, idmiscare_iesire);
CREATE INDEX ix_miscarestoc_iesire ON miscarestoc (idmiscare_iesire);

-- Which columns of the stock list go into the stock file (by position).
CREATE TABLE coloanefisierstoc (
    idcoloana  integer PRIMARY KEY,
    coloana    varchar(100),
    vizibila   integer
);

-- Links of products to their suppliers.
CREATE TABLE reperfurnizori (
    idreperfurnizor  serial PRIMARY KEY,
    idreper          integer,
    idfirma          integer
);
CREATE INDEX ix_reperfurnizori_idreper ON reperfurnizori (idreper);
CREATE INDEX ix_reperfurnizori_idfirma ON reperfurnizori (idfirma);
