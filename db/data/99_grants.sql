-- Users of the program are database roles, members of one group role that
-- holds the rights on the company tables; the program's own rights tables then
-- decide what each user may do.
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'merivalto_users') THEN
        CREATE ROLE merivalto_users NOLOGIN;
    END IF;
END
$$;
GRANT USAGE, CREATE ON SCHEMA public TO merivalto_users;
GRANT ALL ON ALL TABLES IN SCHEMA public TO merivalto_users;
GRANT ALL ON ALL SEQUENCES IN SCHEMA public TO merivalto_users;
