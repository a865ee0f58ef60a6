-- Schema version 2: the courts built into the program and the dated details of the one
-- treasury recipient that takes every court's duty. Written for SQLite; courts-pg.sql is the
-- same for a PostgreSQL server. The rows come from courts.tsv and treasury.tsv, which travel
-- inside the program; "veldora-cli courts import" adds and updates courts later.
--
--  * A court is known by its code, or by its name while it has none.
--  * Empty values are the empty text, never null.
--  * Dates are ISO 8601 days, "YYYY-MM-DD"; an empty valid_to: still in force.
--  * The user's own corrections lie in a table of their own, which an import never touches.

CREATE TABLE "courts" (
  "code"        TEXT NOT NULL DEFAULT '' CONSTRAINT "code: не длиннее 20 знаков" CHECK (length("code") <= 20),
  "name"        TEXT NOT NULL CONSTRAINT "name: от 1 до 255 знаков" CHECK (length("name") BETWEEN 1 AND 255),
  "kind"        TEXT NOT NULL CONSTRAINT "kind: две буквы" CHECK (length("kind") = 2),
  "subject"     TEXT NOT NULL DEFAULT '',
  "address"     TEXT NOT NULL DEFAULT '',
  "oktmo"       TEXT NOT NULL DEFAULT '' CONSTRAINT "oktmo: 8 цифр" CHECK ("oktmo" = '' OR (length("oktmo") = 8 AND "oktmo" NOT GLOB '*[^0-9]*')),
  "oktmo_check" TEXT NOT NULL DEFAULT '',
  "kbk"         TEXT NOT NULL DEFAULT '',
  "sources"     TEXT NOT NULL DEFAULT '',
  "note"        TEXT NOT NULL DEFAULT ''
);
CREATE INDEX "courts_code" ON "courts" ("code");

CREATE TABLE "treasury" (
  "field"      TEXT NOT NULL,
  "value"      TEXT NOT NULL,
  "valid_from" TEXT NOT NULL CONSTRAINT "valid_from: дата ГГГГ-ММ-ДД" CHECK ("valid_from" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]'),
  "valid_to"   TEXT NOT NULL DEFAULT '' CONSTRAINT "valid_to: дата ГГГГ-ММ-ДД" CHECK ("valid_to" = '' OR "valid_to" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]'),
  "status"     TEXT NOT NULL DEFAULT '',
  "source"     TEXT NOT NULL DEFAULT ''
);

CREATE TABLE "court_corrections" (
  "court"   TEXT NOT NULL,
  "field"   TEXT NOT NULL,
  "value"   TEXT NOT NULL,
  "changed" TEXT NOT NULL DEFAULT '',
  PRIMARY KEY ("court", "field")
);
