-- Issued and received invoices: header, totals, links to documents, totals
-- per VAT rate, buyer bank account, free-text tax rows; means of transport.

-- One row per invoice. Issued kinds: FS, FP, OF, FM; received: FI, AI, BF.
-- ajunsa: '9' issued, '0' received, 'A' cancelled.
CREATE SEQUENCE factura_idfactura_seq;
CREATE TABLE factura (
    idfactura            integer NOT NULL DEFAULT nextval('factura_idfactura_seq'),
    tipdoc               varchar(10),
    nrfactura            text,
    serie                text,
    nr                   text,
    denfactura           text,
    idfirma              integer,
    idfirmapunctlucru    integer,
    datafactura          date,
    dataajuns            date,
    data_prel            timestamp,
    valoare              numeric(15,2),
    codvaluta            varchar(3),
    cota                 text,
    idemicontbanca       integer,
    rataschimb           numeric(15,4),
    codvalutaechivalent  varchar(3),
    scadentzile          text,
    datascadenta         date,
    cecchitanta          text,
    codmodplata          integer,
    factchi              integer,
    altedate             text,
    a5                   integer,
    idmodelfactura       integer,
    idtiptva             integer,
    tvalaincasare        integer,
    obs                  text,
    obsbeneficiar        text,
    ajunsa               varchar(1),
    username             text,
    computername         text,
    incasata             integer,
    CONSTRAINT factura_pkey PRIMARY KEY (idfactura)
);
ALTER SEQUENCE factura_idfactura_seq OWNED BY factura.idfactura;
CREATE INDEX factura_idfirma_idx ON factura (idfirma);
CREATE INDEX factura_datafactura_idx ON factura (datafactura);
CREATE INDEX factura_tipdoc_idx ON factura (tipdoc);
CREATE INDEX factura_nrfactura_idx ON factura (nrfactura);
CREATE INDEX factura_codmodplata_idx ON factura (codmodplata);

-- Totals of an invoice, one row per invoice; v7/v8 are v5/v6 in the
-- equivalent currency; the transport columns belong to received invoices.
CREATE TABLE totaluri (
    idfactura            integer,
    v5                   numeric(15,2),
    v6                   numeric(15,2),
    total                numeric(15,2),
    acciza               numeric(15,2),
    codvaluta            varchar(3),
    v7                   numeric(15,2),
    v8                   numeric(15,2),
    codvalutaechivalent  varchar(3),
    transportfaratva     numeric(15,2),
    transporttva         numeric(15,2),
    transporttotal       numeric(15,2)
);
CREATE INDEX totaluri_idfactura_idx ON totaluri (idfactura);

-- Invoice to documents: its own doc row, its receipt, and (iddocaviz) each
-- delivery note it invoices.
CREATE TABLE doc_factura (
    iddoc      integer,
    idfactura  integer,
    iddocaviz  integer
);
CREATE INDEX doc_factura_iddoc_idx ON doc_factura (iddoc);
CREATE INDEX doc_factura_idfactura_idx ON doc_factura (idfactura);
CREATE INDEX doc_factura_iddocaviz_idx ON doc_factura (iddocaviz);

-- Net amount and VAT of an invoice per VAT rate; (idfactura, cotatva) is
-- kept unique by the writer.
CREATE TABLE facturatotaluritva (
    idfactura     integer,
    cotatva       numeric(5,2),
    totalfaratva  numeric(15,2),
    totaltva      numeric(15,2)
);
CREATE INDEX facturatotaluritva_idfactura_idx ON facturatotaluritva (idfactura, cotatva);

-- Buyer's bank account printed on an invoice (idfactura) or a note (iddoc).
CREATE TABLE fact_contbanca (
    iddoc        integer,
    idfactura    integer,
    idcontbanca  integer,
    nrcont       text
);
CREATE INDEX fact_contbanca_idfactura_idx ON fact_contbanca (idfactura);
CREATE INDEX fact_contbanca_iddoc_idx ON fact_contbanca (iddoc);
CREATE INDEX fact_contbanca_nrcont_idx ON fact_contbanca (nrcont);

-- Free-text rows of an invoice: 't' other tax (description, amount, VAT
-- rate); 'p' condensed print, valfaratva holding the level 1 or 2.
CREATE TABLE reperefact (
    idfactura   integer,
    tiprepfact  varchar(1),
    denrepfact  varchar(250),
    valfaratva  numeric(15,2),
    cotatva     numeric(5,2)
);
CREATE INDEX reperefact_idfactura_idx ON reperefact (idfactura);

-- Means of transport (catalogue; no code of the program writes it).
CREATE TABLE mijloctransp (
    idmijltr   serial NOT NULL,
    denmijltr  text,
    CONSTRAINT mijloctransp_pkey PRIMARY KEY (idmijltr)
);
