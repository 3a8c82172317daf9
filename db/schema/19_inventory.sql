-- Inventory sheets: counted lines and totals. (Price-change reports use the
-- shared doc and reperenir tables.)

-- One row per counted line; cants = book quantity, cantr = counted quantity;
-- the line values are stored unrounded.
CREATE SEQUENCE reperefisainv_idreperefisainv_seq;
CREATE TABLE reperefisainv (
    idreperefisainv     integer NOT NULL DEFAULT nextval('reperefisainv_idreperefisainv_seq'),
    iddoc               integer,
    idreper             integer,
    denprodus           varchar(250),
    cod                 text,
    um                  text,
    cants               numeric(15,8),
    cantr               numeric(15,8),
    stoc_ramas_fisainv  numeric(15,8),
    pretfaratva         numeric(15,9),
    pretcutva           numeric(15,9),
    cotatva             numeric(5,2),
    valfaratva          numeric,
    valcutva            numeric,
    codvaluta           varchar(3),
    cursschimb          numeric(15,4),
    idgestiune          integer,
    pretnomenclator     numeric(15,9),
    faratva             integer,
    pozfisa             integer,
    nrzecimalepu        integer,
    neplatitortva       integer,
    CONSTRAINT reperefisainv_pkey PRIMARY KEY (idreperefisainv)
);
ALTER SEQUENCE reperefisainv_idreperefisainv_seq OWNED BY reperefisainv.idreperefisainv;
CREATE INDEX reperefisainv_iddoc_idx ON reperefisainv (iddoc);
CREATE INDEX reperefisainv_idreper_idx ON reperefisainv (idreper);

-- Totals of an inventory sheet, one row per sheet.
CREATE TABLE totalurifisainv (
    iddoc       integer,
    totfaratva  numeric(15,2),
    tottva      numeric(15,2),
    totcutva    numeric(15,2)
);
CREATE INDEX totalurifisainv_iddoc_idx ON totalurifisainv (iddoc);
