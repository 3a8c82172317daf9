-- Stock entry lines (goods-received notes, transfer entries, price-change
-- reports), goods-received note totals, received invoice to incoming note
-- links, scanned documents of a note and work orders of consumption notes.

-- One row per stock entry line. A reversal line has idrepernirstorno set and
-- negative quantities. Supplier columns are without VAT when faratvafurniz
-- is 1; stoc_ramas_recep is the quantity of the entry not yet issued.
CREATE SEQUENCE reperenir_idrepernir_seq;
CREATE TABLE reperenir (
    idrepernir                 integer NOT NULL DEFAULT nextval('reperenir_idrepernir_seq'),
    iddoc                      integer,
    poznir                     integer,
    idreper                    integer,
    cod                        text,
    denprodus                  text,
    um                         text,
    idgestiune                 integer,
    cantfurniz                 numeric(15,8),
    cantrecep                  numeric(15,8),
    stoc_ramas_recep           numeric(15,8),
    pretftvafurniz             numeric(15,9),
    cotatvafurniz              numeric(5,2),
    totalftvafurniz            numeric,
    totaltvafurniz             numeric,
    faratvafurniz              integer,
    pretftvarecep              numeric(15,9),
    pretctvarecep              numeric(15,9),
    cotatvarecep               numeric(5,2),
    tvaunitarrecep             numeric,
    tvatotalrecep              numeric(15,2),
    totalftvarecep             numeric(15,2),
    totalcutvarecep            numeric(15,2),
    adaosprocent               numeric,
    adaosunitar                numeric,
    adaosftvatotal             numeric(15,2),
    faratva                    integer,
    neplatitortva              integer,
    codvaluta                  varchar(3),
    codvalutafurnizor          varchar(3),
    pretvaluta                 numeric(15,9),
    pretvalutareceptie         numeric(15,9),
    cursschimb                 numeric(15,4),
    lot                        text,
    dataexpirare               date,
    idrepernirstorno           integer,
    idlocgestiune              integer,
    idgrupaprodus              integer,
    idacciza                   integer,
    valacciza                  numeric(15,3),
    greutate                   numeric(15,4),
    idcodtaric                 integer,
    codtaraorigine             text,
    nrzecimalepretfurniz       integer,
    nrzecimalepretrecep        integer,
    transportftvafurnizunitar  numeric,
    transportftvafurniztotal   numeric,
    codalternativ              text,
    ambalaj                    integer,
    CONSTRAINT reperenir_pkey PRIMARY KEY (idrepernir)
);
ALTER SEQUENCE reperenir_idrepernir_seq OWNED BY reperenir.idrepernir;
CREATE INDEX reperenir_iddoc_idx ON reperenir (iddoc);
CREATE INDEX reperenir_idreper_gestiune_idx ON reperenir (idreper, idgestiune);
CREATE INDEX reperenir_idgestiune_idx ON reperenir (idgestiune);
CREATE INDEX reperenir_idrepernirstorno_idx ON reperenir (idrepernirstorno);
-- The lines an exit can still be charged to (the stock engine's candidates).
CREATE INDEX reperenir_cu_stoc_idx ON reperenir (idreper, idgestiune) WHERE stoc_ramas_recep > 0;

-- Totals of a goods-received note, one row per note, rounded to 2 decimals.
CREATE TABLE totalurinir (
    iddoc              integer,
    totvalfurnizftva   numeric(15,2),
    totvalfurnizcutva  numeric(15,2),
    totaladaos         numeric(15,2),
    totaltva           numeric(15,2),
    totvalrecepftva    numeric(15,2),
    totvalrecepcutva   numeric(15,2),
    ambalajecutva      numeric(15,2)
);
CREATE INDEX totalurinir_iddoc_idx ON totalurinir (iddoc);

-- Received invoice ('FI') covering an incoming delivery note ('AI'); a note
-- is covered by at most one invoice.
CREATE TABLE factintr_avintr (
    idfactura     integer,
    i_idfactaviz  integer
);
CREATE INDEX factintr_avintr_idfactura_idx ON factintr_avintr (idfactura);
CREATE INDEX factintr_avintr_i_idfactaviz_idx ON factintr_avintr (i_idfactaviz);

-- Files attached to a document: only the path and a remark are stored.
CREATE TABLE docscanate (
    iddocscanate  serial NOT NULL,
    iddoc         integer,
    calefisier    text,
    observatii    text,
    CONSTRAINT docscanate_pkey PRIMARY KEY (iddocscanate)
);
CREATE INDEX docscanate_iddoc_idx ON docscanate (iddoc);

-- Work orders of consumption notes; active while datafinal is NULL or not
-- yet past.
CREATE SEQUENCE lucrare_idlucrare_seq;
CREATE TABLE lucrare (
    idlucrare     integer NOT NULL DEFAULT nextval('lucrare_idlucrare_seq'),
    codlucrare    varchar(50),
    descrlucrare  varchar(250),
    datastart     date,
    datafinal     date,
    CONSTRAINT lucrare_pkey PRIMARY KEY (idlucrare)
);
ALTER SEQUENCE lucrare_idlucrare_seq OWNED BY lucrare.idlucrare;
