-- EDI exchange with retail chains and the marketplace connector tables.

-- Folder settings of the EDI messages (rows 1 to 5 ship with the database).
CREATE TABLE edisetari (
    idsetareedi       integer NOT NULL,
    valoaresetareedi  text,
    CONSTRAINT edisetari_pkey PRIMARY KEY (idsetareedi)
);

-- Folder settings of the DocProcess invoice writer (row 1 ships with the database).
CREATE TABLE docxchangesetari (
    iddocxchangesetari       integer NOT NULL,
    valoaresetaredocxchange  text,
    CONSTRAINT docxchangesetari_pkey PRIMARY KEY (iddocxchangesetari)
);

-- Log of the message files written; the writers supply neither the key
-- nor the time stamp.
CREATE TABLE logedixml (
    idlogedixml   serial NOT NULL,
    idfactura     integer,
    tipdoc        varchar(10),
    numefisier    text,
    fisier        text,
    ip            varchar(100),
    computername  varchar(100),
    username      varchar(100),
    moment        timestamp DEFAULT now(),
    CONSTRAINT logedixml_pkey PRIMARY KEY (idlogedixml)
);
CREATE INDEX logedixml_idfactura_idx ON logedixml (idfactura);

-- Stored EDI order files and the delivery notes made from them.
CREATE SEQUENCE edicomanda_idedicomanda_seq;
CREATE TABLE edicomanda (
    idedicomanda      integer NOT NULL DEFAULT nextval('edicomanda_idedicomanda_seq'),
    documentdate      varchar(50),
    documentfilename  text,
    documenttype      varchar(50),
    continutcomanda   text,
    CONSTRAINT edicomanda_pkey PRIMARY KEY (idedicomanda)
);
ALTER SEQUENCE edicomanda_idedicomanda_seq OWNED BY edicomanda.idedicomanda;

CREATE TABLE edicomandadoc (
    idedicomanda  integer,
    iddoc         integer
);
CREATE INDEX edicomandadoc_idedicomanda_idx ON edicomandadoc (idedicomanda);
CREATE INDEX edicomandadoc_iddoc_idx ON edicomandadoc (iddoc);

-- Order header and parties, texts as they stand in the order file.
CREATE SEQUENCE edi_comanda_orderheader_idedi_comanda_orderheader_seq;
CREATE TABLE edi_comanda_orderheader (
    idedi_comanda_orderheader  integer NOT NULL DEFAULT nextval('edi_comanda_orderheader_idedi_comanda_orderheader_seq'),
    idedicomanda               integer,
    buyerordernumber           varchar(100),
    orderissuedate             varchar(50),
    ordercurrencycoded         varchar(10),
    requesteddeliverydate      varchar(50),
    deliverydateearliest       varchar(50),
    deliverydatelatest         varchar(50),
    purchasinginfo             text,
    promotiondealno            varchar(100),
    CONSTRAINT edi_comanda_orderheader_pkey PRIMARY KEY (idedi_comanda_orderheader)
);
ALTER SEQUENCE edi_comanda_orderheader_idedi_comanda_orderheader_seq OWNED BY edi_comanda_orderheader.idedi_comanda_orderheader;
CREATE INDEX edi_comanda_orderheader_idedicomanda_idx ON edi_comanda_orderheader (idedicomanda);
CREATE INDEX edi_comanda_orderheader_buyerordernumber_idx ON edi_comanda_orderheader (buyerordernumber);

CREATE TABLE edi_comanda_buyerparty (
    idedi_comanda_orderheader  integer,
    obp_gln                    varchar(50),
    obp_name                   text,
    obp_street                 text,
    obp_postalcode             varchar(50),
    obp_city                   text,
    obp_countrycode            varchar(10),
    obp_purchasingcontact      text,
    obp_contacttel             varchar(100),
    obp_contactfax             varchar(100)
);
CREATE INDEX edi_comanda_buyerparty_idedi_comanda_orderheader_idx ON edi_comanda_buyerparty (idedi_comanda_orderheader);

CREATE TABLE edi_comanda_invoiceeparty (
    idedi_comanda_orderheader  integer,
    oip_gln                    varchar(50),
    oip_name                   text,
    oip_street                 text,
    oip_postalcode             varchar(50),
    oip_city                   text,
    oip_countrycode            varchar(10)
);
CREATE INDEX edi_comanda_invoiceeparty_idedi_comanda_orderheader_idx ON edi_comanda_invoiceeparty (idedi_comanda_orderheader);

CREATE TABLE edi_comanda_shiptoparty (
    idedi_comanda_orderheader  integer,
    ostp_gln                   varchar(50),
    ostp_name                  text,
    ostp_street                text,
    ostp_postalcode            varchar(50),
    ostp_city                  text,
    ostp_countrycode           varchar(10)
);
CREATE INDEX edi_comanda_shiptoparty_idedi_comanda_orderheader_idx ON edi_comanda_shiptoparty (idedi_comanda_orderheader);

CREATE TABLE edi_comanda_sellerparty (
    idedi_comanda_orderheader  integer,
    osp_gln                    varchar(50),
    osp_name                   text,
    osp_sellerid               varchar(100),
    osp_street                 text,
    osp_postalcode             varchar(50),
    osp_city                   text,
    osp_countrycode            varchar(10)
);
CREATE INDEX edi_comanda_sellerparty_idedi_comanda_orderheader_idx ON edi_comanda_sellerparty (idedi_comanda_orderheader);

-- Order lines; the four amounts are numbers (NULL for an empty element).
CREATE TABLE edi_comanda_orderdetail (
    idedi_comanda_orderheader     integer,
    ood_gtin                      varchar(50),
    ood_buyeritemnum              varchar(100),
    ood_buyeritemid               varchar(100),
    ood_buyerproductgroupid       varchar(100),
    ood_selleritemid              varchar(100),
    ood_quantityordered           numeric(15,8),
    ood_unitofmeasure             varchar(20),
    ood_packagetype               varchar(20),
    ood_numberintradeunit         numeric(15,8),
    ood_productdescription        text,
    ood_description               text,
    ood_unitnetprice              numeric(15,9),
    ood_retailprice               numeric(15,9),
    ood_bestbeforedate            varchar(50),
    ood_itemrequesteddeliverdate  varchar(50)
);
CREATE INDEX edi_comanda_orderdetail_idedi_comanda_orderheader_idx ON edi_comanda_orderdetail (idedi_comanda_orderheader);

-- EDI customers (retail chains) and EDI units (rows ship with the database).
CREATE TABLE edicustomer (
    idedicustomer   integer NOT NULL,
    denedicustomer  varchar(100),
    CONSTRAINT edicustomer_pkey PRIMARY KEY (idedicustomer)
);

CREATE TABLE umedi (
    umedi     varchar(20) NOT NULL,
    denumedi  varchar(250),
    CONSTRAINT umedi_pkey PRIMARY KEY (umedi)
);

-- Unit map per EDI customer; customer holds the customer's name.
CREATE TABLE umedicustomer (
    umedi     varchar(20),
    um        varchar(20),
    customer  varchar(100)
);
CREATE INDEX umedicustomer_um_idx ON umedicustomer (um);

-- The company's buyer codes at each EDI customer.
CREATE TABLE emitentedicustomer (
    idemitentedicustomer  serial NOT NULL,
    idedicustomer         integer,
    buyersellerid         varchar(10),
    name                  varchar(100),
    explicatii            varchar(80),
    CONSTRAINT emitentedicustomer_pkey PRIMARY KEY (idemitentedicustomer)
);
CREATE INDEX emitentedicustomer_idedicustomer_idx ON emitentedicustomer (idedicustomer);

-- Receiving advice of the retail chain for an invoice (at most one per invoice).
CREATE TABLE edifacturanirmetro (
    idfactura              integer,
    receivingadvicenumber  varchar(50),
    receivingadvicedate    date
);
CREATE INDEX edifacturanirmetro_idfactura_idx ON edifacturanirmetro (idfactura);

-- Choice lists of the EDI product data (rows ship with the database).
CREATE TABLE editiptva (
    editiptva       varchar(20) NOT NULL,
    descreditiptva  varchar(250),
    ordine          integer,
    CONSTRAINT editiptva_pkey PRIMARY KEY (editiptva)
);

CREATE TABLE ediProductIdentifierExt (
    ProductIdentifierExt       varchar(20) NOT NULL,
    descrProductIdentifierExt  varchar(250),
    ordine                     integer,
    CONSTRAINT ediproductidentifierext_pkey PRIMARY KEY (ProductIdentifierExt)
);

CREATE TABLE ediPackageType (
    PackageType       varchar(20) NOT NULL,
    descrPackageType  varchar(250),
    ordine            integer,
    CONSTRAINT edipackagetype_pkey PRIMARY KEY (PackageType)
);

-- EDI VAT type to send for a VAT rate, apart for VAT on collection.
CREATE TABLE editiptvacotatva (
    cotatva        numeric(5,2),
    tvalaincasare  integer,
    editiptva      varchar(20)
);

-- EDI data of a product (at most one row per product) and its codes at
-- each EDI customer.
CREATE TABLE nomenclatoredi (
    idnomenclatoredi      serial NOT NULL,
    idreper               integer,
    ean                   varchar(50),
    editiptva             varchar(20),
    productidentifierext  varchar(20),
    customtariffnumber    varchar(50),
    packagetype           varchar(20),
    unitpercolet          integer,
    CONSTRAINT nomenclatoredi_pkey PRIMARY KEY (idnomenclatoredi)
);
CREATE INDEX nomenclatoredi_idreper_idx ON nomenclatoredi (idreper);
CREATE INDEX nomenclatoredi_ean_idx ON nomenclatoredi (trim(ean));

CREATE TABLE nomenclatoredicustomer (
    idnomenclatoredicustomer  serial NOT NULL,
    idreper                   integer,
    idedicustomer             integer,
    selleritemid              varchar(100),
    buyeritemid               varchar(100),
    name                      varchar(250),
    CONSTRAINT nomenclatoredicustomer_pkey PRIMARY KEY (idnomenclatoredicustomer)
);
CREATE INDEX nomenclatoredicustomer_idreper_idx ON nomenclatoredicustomer (idreper, idedicustomer);

-- Marketplace tables, filled by the outside connector program; the program
-- itself writes only the ean rows of marketplace_emag.
CREATE TABLE marketplace_stoc_parteneri (
    id                  serial NOT NULL,
    ean                 numeric,
    stoc                numeric,
    codprodus_partener  varchar(100),
    denprodus_partener  text,
    cui_partener        varchar(50),
    denfirma_partener   text,
    to_marketplace      varchar(50),
    validity_days       integer,
    um                  varchar(20),
    creation_date       timestamp,
    validitity_days     integer,
    CONSTRAINT marketplace_stoc_parteneri_pkey PRIMARY KEY (id)
);
CREATE INDEX marketplace_stoc_parteneri_ean_idx ON marketplace_stoc_parteneri (ean);

CREATE TABLE marketplace_emag (
    ean              numeric,
    id               bigint,
    part_number_key  varchar(100),
    name             text
);
CREATE UNIQUE INDEX marketplace_emag_ean_key ON marketplace_emag (ean);

CREATE TABLE marketplace_emag_log (
    ean     varchar(30),
    stoc    numeric,
    id      bigint,
    status  varchar(100),
    mesaj   text,
    moment  timestamp DEFAULT now()
);
CREATE INDEX marketplace_emag_log_ean_idx ON marketplace_emag_log (trim(ean), moment);
