-- Tax authority exchange: OAuth clients and tokens, the e-invoice upload
-- queue, e-transport declarations with their nomenclatures, customs tariff
-- codes and the UBL / EDI code lists.

-- OAuth client of a service ("E-Factura", "E-Transport"); rows are only
-- inserted and deleted.
CREATE TABLE anaf_config (
    id                  serial NOT NULL,
    denumire_aplicatie  text,
    callback_url        text,
    client_id           text,
    client_secret       text,
    data_start          date,
    data_end            date,
    serviciu            text,
    created_date        timestamp DEFAULT CURRENT_TIMESTAMP,
    CONSTRAINT anaf_config_pkey PRIMARY KEY (id)
);

-- Tokens, written by the local connector program; expiry is update_at
-- plus expires_in seconds.
CREATE TABLE anaf_token (
    aplicatia      text,
    serviciu       text,
    client_id      text,
    client_secret  text,
    callback_url   text,
    access_token   text,
    refresh_token  text,
    token_type     text,
    scope          text,
    created_on     timestamp,
    update_at      timestamp,
    expires_in     integer,
    username       text,
    ip             text
);
CREATE INDEX anaf_token_client_id_idx ON anaf_token (client_id);

-- Authorisation requests waiting for the tax authority's redirect: the
-- connector takes a token only for a state drawn here, once, within the hour.
CREATE TABLE anaf_oauth_stare (
    stare         text NOT NULL,
    serviciu      text,
    client_id     text,
    created_date  timestamp DEFAULT CURRENT_TIMESTAMP,
    CONSTRAINT anaf_oauth_stare_pkey PRIMARY KEY (stare)
);

-- E-invoice upload queue. The export fills the invoice columns; the
-- connector fills executionstatus (NULL, '0', '1'; '-1' superseded), stare,
-- the indexes and dateresponse; blocat 1 holds a row back.
CREATE TABLE anaf_efactura (
    id                serial NOT NULL,
    iddoc             integer,
    idfactura         integer,
    nr_factura        text,
    data_factura      varchar(10),
    cif_beneficiar    text,
    den_beneficiar    text,
    filename          text,
    file_content      text,
    created_date      timestamp DEFAULT CURRENT_TIMESTAMP,
    executionstatus   varchar(10),
    stare             text,
    index_incarcare   text,
    index_descarcare  text,
    dateresponse      timestamp,
    blocat            integer,
    ip                text,
    computername      text,
    username          text,
    arhiva_raspuns    text,
    CONSTRAINT anaf_efactura_pkey PRIMARY KEY (id)
);
CREATE INDEX anaf_efactura_nr_factura_idx ON anaf_efactura (nr_factura);
CREATE INDEX anaf_efactura_idfactura_idx ON anaf_efactura (idfactura);
CREATE INDEX anaf_efactura_iddoc_idx ON anaf_efactura (iddoc);
CREATE INDEX anaf_efactura_created_date_idx ON anaf_efactura (created_date);

-- One row per connector call about a queued e-invoice.
CREATE TABLE anaf_efactura_audit (
    id_anaf_efactura  integer,
    created_date      timestamp DEFAULT CURRENT_TIMESTAMP,
    actiune           text,
    response_code     text,
    dateresponse      timestamp,
    executionstatus   varchar(10),
    index_incarcare   text,
    index_descarcare  text,
    error_message     text
);
CREATE INDEX anaf_efactura_audit_idaef_idx ON anaf_efactura_audit (id_anaf_efactura);

-- Customs tariff (TARIC) codes; inchis 1 = inactive.
CREATE TABLE coduritaric (
    idcodtaric   serial NOT NULL,
    codtaric     varchar(50),
    dencodtaric  varchar(80),
    inchis       integer,
    CONSTRAINT coduritaric_pkey PRIMARY KEY (idcodtaric)
);
CREATE INDEX coduritaric_codtaric_idx ON coduritaric (codtaric);

-- EDI payment codes and their link to the payment methods.
CREATE TABLE edipaymentcode (
    edipaymentcode          varchar(10),
    descredipaymentcodero   text,
    descredipaymentcodeeng  text
);
CREATE INDEX edipaymentcode_edipaymentcode_idx ON edipaymentcode (edipaymentcode);

CREATE TABLE edipaymentcodemodplata (
    codmodplata     integer,
    edipaymentcode  varchar(10)
);
CREATE INDEX edipaymentcodemodplata_codmodplata_idx ON edipaymentcodemodplata (codmodplata);

-- UBL payment means codes (UN/EDIFACT 4461) and the link of a payment method
-- to one of them; UBL unit codes (UN/ECE Recommendation 20).
CREATE TABLE xml_paymentmeanscode (
    paymentmeanscode             integer,
    paymentmeanscodedescription  text
);
CREATE INDEX xml_paymentmeanscode_code_idx ON xml_paymentmeanscode (paymentmeanscode);

CREATE TABLE xml_paymentmeanscode_modplata (
    id                serial NOT NULL,
    codmodplata       integer,
    paymentmeanscode  integer,
    CONSTRAINT xml_paymentmeanscode_modplata_pkey PRIMARY KEY (id)
);
CREATE INDEX xml_pmc_modplata_codmodplata_idx ON xml_paymentmeanscode_modplata (codmodplata);

CREATE TABLE xml_unitcode (
    unitcode             varchar(10),
    unitcodedescription  text
);
CREATE INDEX xml_unitcode_unitcode_idx ON xml_unitcode (unitcode);

-- E-transport nomenclatures of the tax authority (read only). The flags of
-- an operation type (1) say which parts of the declaration it needs.
CREATE TABLE rot_tipoperatiune (
    cod            varchar(20),
    descriere      text,
    ordine         integer,
    locincarcare   integer,
    locdescarcare  integer,
    birouvamal     integer,
    ptf            integer
);
CREATE INDEX rot_tipoperatiune_cod_idx ON rot_tipoperatiune (cod);

CREATE TABLE rot_birouvamal (
    cod        varchar(20),
    descriere  text
);
CREATE INDEX rot_birouvamal_cod_idx ON rot_birouvamal (cod);

CREATE TABLE rot_ptf (
    cod        varchar(20),
    descriere  text
);
CREATE INDEX rot_ptf_cod_idx ON rot_ptf (cod);

CREATE TABLE rot_anaf_judet (
    cod          integer,
    semnificatie text
);
CREATE INDEX rot_anaf_judet_cod_idx ON rot_anaf_judet (cod);

-- Purposes of an operation; a purpose code begins with the code of the
-- operation types it belongs to.
CREATE TABLE rot_scopoperatiune (
    cod        integer,
    descriere  text
);
CREATE INDEX rot_scopoperatiune_cod_idx ON rot_scopoperatiune (cod);

CREATE TABLE rot_tipdocument (
    cod        integer,
    descriere  text
);
CREATE INDEX rot_tipdocument_cod_idx ON rot_tipdocument (cod);

-- E-transport declaration; the connector fills uit, uit_response, the
-- indexes, dateresponse, stare and executionstatus.
CREATE SEQUENCE rot_anaf_etransport_id_seq;
CREATE TABLE rot_anaf_etransport (
    id                           integer NOT NULL DEFAULT nextval('rot_anaf_etransport_id_seq'),
    coddeclarant                 text,
    codtipoperatiune             varchar(20),
    partener_codtara             text,
    partener_cod                 text,
    partener_denumire            text,
    partener_idfirma             integer,
    nrvehicul                    varchar(20),
    nrremorca1                   varchar(20),
    nrremorca2                   varchar(20),
    codtaratransportator         text,
    codtransportator             text,
    denumiretransportator        text,
    transportator_idfirma        integer,
    datatransport                date,
    locincarcare_codjudet        integer,
    locincarcare_denlocalitate   varchar(100),
    locincarcare_denstrada       varchar(100),
    locincarcare_codpostal       varchar(20),
    locincarcare_numar           varchar(20),
    locincarcare_bloc            varchar(20),
    locincarcare_scara           varchar(20),
    locincarcare_etaj            varchar(20),
    locincarcare_apartament      varchar(20),
    locincarcare_alteinfo        varchar(200),
    locdescarcare_codjudet       integer,
    locdescarcare_denlocalitate  varchar(100),
    locdescarcare_denstrada      varchar(100),
    locdescarcare_codpostal      varchar(20),
    locdescarcare_numar          varchar(20),
    locdescarcare_bloc           varchar(20),
    locdescarcare_scara          varchar(20),
    locdescarcare_etaj           varchar(20),
    locdescarcare_apartament     varchar(20),
    locdescarcare_alteinfo       varchar(200),
    corectie_uit                 varchar(16),
    codptf                       varchar(20),
    codbirouvamal                varchar(20),
    mesaj_xml                    text,
    created_date                 timestamp DEFAULT CURRENT_TIMESTAMP,
    uit                          text,
    uit_response                 text,
    index_incarcare              text,
    index_descarcare             text,
    dateresponse                 timestamp,
    stare                        text,
    executionstatus              varchar(10),
    blocat                       integer,
    CONSTRAINT rot_anaf_etransport_pkey PRIMARY KEY (id)
);
ALTER SEQUENCE rot_anaf_etransport_id_seq OWNED BY rot_anaf_etransport.id;
CREATE INDEX rot_anaf_etransport_uit_idx ON rot_anaf_etransport (uit);
CREATE INDEX rot_anaf_etransport_created_date_idx ON rot_anaf_etransport (created_date);
CREATE INDEX rot_anaf_etransport_partener_idfirma_idx ON rot_anaf_etransport (partener_idfirma);

-- Goods of a declaration, nrcrt = 1-based position.
CREATE TABLE rot_anaf_etransport_bunuri (
    id_rot_anaf_etransport  integer,
    nrcrt                   integer,
    codtarifar              varchar(4),
    denumiremarfa           varchar(200),
    codscopoperatiune       integer,
    cantitate               numeric,
    codunitatemasura        varchar(10),
    greutateneta            numeric,
    greutatebruta           numeric,
    valoareleifaratva       numeric,
    refdeclarant            text,
    um                      text,
    totalgreutateneta       numeric,
    totalgreutatebruta      numeric,
    pretfaratva             numeric,
    idreper                 integer
);
CREATE INDEX rot_anaf_etransport_bunuri_idrae_idx ON rot_anaf_etransport_bunuri (id_rot_anaf_etransport);

-- Accompanying documents of a declaration.
CREATE TABLE rot_anaf_etransport_documentetransport (
    tipdocument             integer,
    numardocument           varchar(50),
    datadocument            timestamp,
    observatii              varchar(200),
    iddoc                   integer,
    idfactura               integer,
    id_rot_anaf_etransport  integer
);
CREATE INDEX rot_anaf_etransport_doc_idrae_idx ON rot_anaf_etransport_documentetransport (id_rot_anaf_etransport);
CREATE INDEX rot_anaf_etransport_doc_iddoc_idx ON rot_anaf_etransport_documentetransport (iddoc);
CREATE INDEX rot_anaf_etransport_doc_idfactura_idx ON rot_anaf_etransport_documentetransport (idfactura);

-- Earlier notifications a declaration refers to.
CREATE TABLE rot_anaf_etransport_notificareanterioara (
    id_rot_anaf_etransport  integer,
    uit                     text,
    referintadeclarant      text,
    observatii              text
);
CREATE INDEX rot_anaf_etransport_notif_idrae_idx ON rot_anaf_etransport_notificareanterioara (id_rot_anaf_etransport);

-- One row per connector exchange about a declaration.
CREATE TABLE rot_anaf_etransport_audit (
    id_rot_anaf_etransport  integer,
    uit                     text,
    created_date            timestamp DEFAULT CURRENT_TIMESTAMP,
    dateresponse            timestamp,
    executionstatus         varchar(10),
    stare                   text,
    ref_declarant           text,
    error                   text,
    message                 text,
    trace_id                text
);
CREATE INDEX rot_anaf_etransport_audit_idrae_idx ON rot_anaf_etransport_audit (id_rot_anaf_etransport);
