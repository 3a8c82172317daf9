-- Print helpers: stored layout templates (invoice layouts, logo placement,
-- price labels) and their component properties.

-- One template; tipdoc "F" invoice, "AE" delivery note, "C" receipt,
-- "ETC" product label. At most one "F" template has activ = 1.
CREATE SEQUENCE sablonraport_idsablon_seq;
CREATE TABLE sablonraport (
    idsablon        integer NOT NULL DEFAULT nextval('sablonraport_idsablon_seq') PRIMARY KEY,
    tipdoc          varchar(10),
    denumiresablon  varchar(100),
    activ           integer DEFAULT 0
);
ALTER SEQUENCE sablonraport_idsablon_seq OWNED BY sablonraport.idsablon;
CREATE INDEX ix_sablonraport_tipdoc ON sablonraport (tipdoc, denumiresablon);

-- One stored property of a component of a report form within a template.
CREATE TABLE setariproprietati (
    idsablon     integer NOT NULL,
    numeraport   varchar(100) NOT NULL,
    dencamp      varchar(100) NOT NULL,
    proprietate  varchar(50) NOT NULL,
    valoare      numeric,
    PRIMARY KEY (idsablon, numeraport, dencamp, proprietate)
);
