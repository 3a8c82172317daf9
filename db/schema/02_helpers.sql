-- Shared helpers and e-mail: blank document numbers, partner delegates,
-- the outgoing mail account and the log of sent messages.

-- Document numbers handed out as "blank" before the document itself is
-- filled in; the row goes away when the real document is saved under
-- that number, or is marked 'A' when the blank is cancelled.
CREATE TABLE doc_blanco (
    idserieblanco   serial PRIMARY KEY,
    tipdoc          varchar(10),
    nrdoc           varchar(30),
    moment          timestamp DEFAULT now(),
    username        text,
    computername    text,
    altedate        text,
    a5              integer,
    idemicontbanca  integer,
    stare           char(1)
);
CREATE INDEX ix_doc_blanco_nrdoc ON doc_blanco (nrdoc);
CREATE INDEX ix_doc_blanco_moment ON doc_blanco (moment);

-- Delegates already used for a partner (offered first by the delegate picker).
CREATE TABLE firmadelegat (
    idfirma    integer NOT NULL,
    iddelegat  integer NOT NULL,
    PRIMARY KEY (idfirma, iddelegat)
);
CREATE INDEX ix_firmadelegat_iddelegat ON firmadelegat (iddelegat);

-- The one outgoing mail account of the company.
CREATE TABLE emailconfigclient (
    name                text,
    fromemail           text,
    username            text,
    pass                text,
    emailreplyto        text,
    emailcc             text,
    usessl              integer,
    outgoingmailserver  text,
    outgoingserverport  integer,
    method              varchar(20),
    semnaturaemail      text
);

-- One row per message the program tried to send, whatever the outcome.
-- moment is filled by the server; the sent-mail list filters on it.
CREATE TABLE emaillog (
    idfirma        integer,
    emailfromname  text,
    emailfrom      text,
    emailto        text,
    emailcc        text,
    emailreplyto   text,
    subject        text,
    emailbody      text,
    rezultat       text,
    moment         timestamp DEFAULT now()
);
CREATE INDEX ix_emaillog_idfirma ON emaillog (idfirma);
CREATE INDEX ix_emaillog_moment ON emaillog (moment);
