-- The version of the schema a company database was built with, so that a later
-- program can bring an older database up to date step by step.
CREATE TABLE schemaversiune (
    versiune integer NOT NULL,
    aplicata timestamp NOT NULL DEFAULT now()
);
INSERT INTO schemaversiune (versiune) VALUES (1);
