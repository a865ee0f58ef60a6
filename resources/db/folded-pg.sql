-- Schema version 6 for a PostgreSQL server: each rate's description folded as casefold()
-- folds it, in "main_folded" by the rate's "rowid", for the catalogue's search. Statement
-- triggers on "main" keep it: a statement's rows are folded together (a bulk insert in one
-- pass), a rate whose description an update leaves alone is not written again. A server
-- without pg_trgm, or a user who may not add it, keeps the table without its index.
-- (A statement of a function body stays on one line: the script is cut at lines that end
-- in ";".)

CREATE TABLE IF NOT EXISTS "main_folded" ("rowid" bigint PRIMARY KEY, "folded" text);

CREATE OR REPLACE FUNCTION "main_folded_keep"() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF TG_OP = 'TRUNCATE' THEN TRUNCATE "main_folded"; RETURN NULL; END IF; IF TG_OP = 'DELETE' THEN DELETE FROM "main_folded" AS f USING "gone" AS g WHERE f."rowid" = g."rowid"; RETURN NULL; END IF; IF TG_OP = 'UPDATE' THEN DELETE FROM "main_folded" AS f USING "gone" AS g WHERE f."rowid" = g."rowid" AND NOT EXISTS (SELECT 1 FROM "added" AS a WHERE a."rowid" = g."rowid"); END IF; INSERT INTO "main_folded" ("rowid", "folded") SELECT a."rowid", casefold(a."name") FROM "added" AS a ON CONFLICT ("rowid") DO UPDATE SET "folded" = EXCLUDED."folded" WHERE "main_folded"."folded" IS DISTINCT FROM EXCLUDED."folded"; RETURN NULL; END $$;

DROP TRIGGER IF EXISTS "main_folded_insert" ON "main";
CREATE TRIGGER "main_folded_insert" AFTER INSERT ON "main" REFERENCING NEW TABLE AS "added"
  FOR EACH STATEMENT EXECUTE FUNCTION "main_folded_keep"();
DROP TRIGGER IF EXISTS "main_folded_update" ON "main";
CREATE TRIGGER "main_folded_update" AFTER UPDATE ON "main" REFERENCING OLD TABLE AS "gone" NEW TABLE AS "added"
  FOR EACH STATEMENT EXECUTE FUNCTION "main_folded_keep"();
DROP TRIGGER IF EXISTS "main_folded_delete" ON "main";
CREATE TRIGGER "main_folded_delete" AFTER DELETE ON "main" REFERENCING OLD TABLE AS "gone"
  FOR EACH STATEMENT EXECUTE FUNCTION "main_folded_keep"();
DROP TRIGGER IF EXISTS "main_folded_truncate" ON "main";
CREATE TRIGGER "main_folded_truncate" AFTER TRUNCATE ON "main"
  FOR EACH STATEMENT EXECUTE FUNCTION "main_folded_keep"();

-- The rates written before the step, and none that is gone.
DELETE FROM "main_folded" AS f WHERE NOT EXISTS (SELECT 1 FROM "main" AS m WHERE m."rowid" = f."rowid");
INSERT INTO "main_folded" ("rowid", "folded") SELECT "rowid", casefold("name") FROM "main"
  ON CONFLICT ("rowid") DO UPDATE SET "folded" = EXCLUDED."folded";

DO $$ BEGIN CREATE EXTENSION IF NOT EXISTS pg_trgm; CREATE INDEX IF NOT EXISTS "main_folded_search" ON "main_folded" USING gin ("folded" gin_trgm_ops); EXCEPTION WHEN insufficient_privilege OR undefined_file OR feature_not_supported THEN RAISE NOTICE 'no trigram index: %', SQLERRM; END $$;

-- The index of the search before this step: nothing reads it now.
DROP INDEX IF EXISTS "main_name_search";
