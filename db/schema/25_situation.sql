-- Status history of invoices, collections, customer orders and
-- printing-shop orders; each row names exactly one of the four.
CREATE TABLE statusdoc (
    iddoc            integer,
    idfactura        integer,
    idplata          integer,
    idtipografiedoc  integer,
    idstatus         integer,
    observatii       text,
    data             date,
    moment           timestamp DEFAULT now(),
    username         varchar(100),
    computername     varchar(100)
);
CREATE INDEX statusdoc_iddoc_idx ON statusdoc (iddoc);
CREATE INDEX statusdoc_idfactura_idx ON statusdoc (idfactura);
CREATE INDEX statusdoc_idplata_idx ON statusdoc (idplata);
CREATE INDEX statusdoc_idtipografiedoc_idx ON statusdoc (idtipografiedoc);
CREATE INDEX statusdoc_idstatus_idx ON statusdoc (idstatus);
