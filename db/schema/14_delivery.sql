-- Document header and exit lines used by every stock and cash document,
-- delegates and dispatch rows, and the generated-from links of documents.

-- One row per document. tipdoc: AE, CUS, NIR, BT, BC, PVM, INV, C, DP, DI,
-- CCC, F, FP, OF. stare: '1'/'2' issued, 'A' cancelled, and the codes the
-- invoice saves write for the invoice's own document ('D', 'X', 'I', '6',
-- '10'). Flags hold 1 or NULL.
CREATE SEQUENCE doc_iddoc_seq;
CREATE TABLE doc (
    iddoc              integer NOT NULL DEFAULT nextval('doc_iddoc_seq'),
    tipdoc             varchar(10),
    nrdoc              text,
    serie              text,
    nr                 integer,
    datadoc            date,
    stare              varchar(5),
    idfirma            integer,
    idfirmapunctlucru  integer,
    idang              integer,
    username           text,
    idgestiune         integer,
    idseriedoc         integer,
    valdoc             numeric(15,3),
    codvaluta          varchar(3),
    cursschimb         numeric(15,4),
    descrieredoc       text,
    obsnir             text,
    obsbeneficiar      text,
    obs                text,
    altedate           text,
    maimultepepagina   integer,
    a5                 integer,
    docintern          integer,
    nuafiseazapret     integer,
    nuafiseazatotal    integer,
    afiseazacutva      integer,
    inchis             integer,
    datalivrare        date,
    oralivrare         varchar(10),
    copie              integer,
    uit                text,
    neplatitortva      integer,
    afisnrregcodf      integer,
    afiscurschi        integer,
    factchi            integer,
    nrfact             text,
    CONSTRAINT doc_pkey PRIMARY KEY (iddoc)
);
ALTER SEQUENCE doc_iddoc_seq OWNED BY doc.iddoc;
CREATE INDEX doc_tipdoc_datadoc_idx ON doc (tipdoc, datadoc);
CREATE INDEX doc_datadoc_idx ON doc (datadoc);
CREATE INDEX doc_idfirma_idx ON doc (idfirma);
CREATE INDEX doc_idgestiune_idx ON doc (idgestiune);
CREATE INDEX doc_idseriedoc_idx ON doc (idseriedoc);
CREATE INDEX doc_nrdoc_idx ON doc (nrdoc);
CREATE INDEX doc_serie_nr_idx ON doc (serie, nr);
CREATE INDEX doc_uit_idx ON doc (uit);

-- One row per exit line (delivery and custody notes, consumption notes,
-- transfer exits, invoice lines, customer orders). pretfaratva is the price
-- as entered: without VAT when faratva is 1, with VAT when it is 0.
CREATE SEQUENCE repereaviz_idreperaviz_seq;
CREATE TABLE repereaviz (
    idreperaviz                 integer NOT NULL DEFAULT nextval('repereaviz_idreperaviz_seq'),
    iddoc                       integer,
    idfactura                   integer,
    i_idreperaviz               integer,
    pozaviz                     integer,
    pozfact                     integer,
    idreper                     integer,
    cod                         text,
    denprodus                   text,
    um                          text,
    cantitate                   numeric(15,8),
    cantitate_ramasa            numeric(15,8),
    nrzecimalepu                integer,
    pretfaratva                 numeric(15,9),
    valfaratva                  numeric,
    faratva                     integer,
    cotatva                     numeric(5,2),
    idtiptva                    integer,
    taxareinversa               integer,
    coeficient                  numeric(11,2),
    descrcoef                   text,
    cotatvacoef                 numeric(5,2),
    idgestiune                  integer,
    lot                         text,
    dataexpirare                date,
    idrepernir                  integer,
    idreperavizstorno           integer,
    idlucrare                   integer,
    idacciza                    integer,
    valacciza                   numeric(15,3),
    greutate                    numeric(15,4),
    bonus                       integer,
    cursschimb                  numeric(15,4),
    nrcomandaclient             text,
    datacomandaclient           date,
    cardfidelitate              text,
    cardfidelitatecotadiscount  numeric(5,2),
    idgrupaprodus               integer,
    codalternativ               text,
    termenlivrare               date,
    dataestimatalivrare         date,
    observatiirepercomanda      text,
    idfurnizor                  integer,
    ambalaj                     integer,
    CONSTRAINT repereaviz_pkey PRIMARY KEY (idreperaviz)
);
ALTER SEQUENCE repereaviz_idreperaviz_seq OWNED BY repereaviz.idreperaviz;
CREATE INDEX repereaviz_iddoc_idx ON repereaviz (iddoc);
CREATE INDEX repereaviz_idfactura_idx ON repereaviz (idfactura);
CREATE INDEX repereaviz_idreper_idx ON repereaviz (idreper);
CREATE INDEX repereaviz_idgestiune_idx ON repereaviz (idgestiune);
CREATE INDEX repereaviz_idrepernir_idx ON repereaviz (idrepernir);
CREATE INDEX repereaviz_i_idreperaviz_idx ON repereaviz (i_idreperaviz);
CREATE INDEX repereaviz_idreperavizstorno_idx ON repereaviz (idreperavizstorno);
CREATE INDEX repereaviz_idlucrare_idx ON repereaviz (idlucrare);

-- A person who carries goods; nuafisa 1 hides the delegate from the picker.
CREATE SEQUENCE delegat_iddelegat_seq;
CREATE TABLE delegat (
    iddelegat  integer NOT NULL DEFAULT nextval('delegat_iddelegat_seq'),
    nume       text,
    prenume    text,
    seriebi    text,
    nrbi       text,
    eliberat   text,
    nuafisa    integer,
    CONSTRAINT delegat_pkey PRIMARY KEY (iddelegat)
);
ALTER SEQUENCE delegat_iddelegat_seq OWNED BY delegat.iddelegat;
CREATE INDEX delegat_nume_idx ON delegat (nume);

-- Dispatch data of a document (iddoc) or an invoice (idfactura);
-- idmijltr 0 = no means of transport chosen.
CREATE TABLE expediere (
    iddoc      integer,
    idfactura  integer,
    iddelegat  integer,
    idmijltr   integer,
    nrtransp   text
);
CREATE INDEX expediere_iddoc_idx ON expediere (iddoc);
CREATE INDEX expediere_idfactura_idx ON expediere (idfactura);
CREATE INDEX expediere_iddelegat_idx ON expediere (iddelegat);

-- Document generated from the lines of another one (e.g. a delivery note
-- or consumption note made from a goods-received note).
CREATE TABLE docimport (
    iddocimportat  integer,
    iddocgenerat   integer
);
CREATE INDEX docimport_iddocimportat_idx ON docimport (iddocimportat);
CREATE INDEX docimport_iddocgenerat_idx ON docimport (iddocgenerat);
