-- Schema version 4: the journal of the documents that left the program (printed, saved as
-- PDF, exported to the bank, made in a batch). Written for SQLite; journal-pg.sql is the same
-- for a PostgreSQL server, where every seat writes into the one journal.
--
--  * An entry is never changed but for its status and its note.
--  * "made" is the moment in UTC, ISO 8601 with seconds ("2027-01-04T09:30:00Z").
--  * "recipient" and "payer" are copies of the details used, as JSON objects of their fields.
--  * Amounts are ten-thousandths of a ruble, as everywhere in the program.

CREATE TABLE "journal" (
  "made"          TEXT NOT NULL CONSTRAINT "made: дата и время" CHECK (length("made") >= 19),
  "who"           TEXT NOT NULL DEFAULT '',
  "way"           TEXT NOT NULL CONSTRAINT "way: печать, pdf, банк или пакет" CHECK ("way" IN ('print', 'pdf', 'bank', 'batch')),
  "kind"          INTEGER NOT NULL DEFAULT 0,
  "order_number"  TEXT NOT NULL DEFAULT '',
  "order_date"    TEXT NOT NULL DEFAULT '',
  "case_number"   TEXT NOT NULL DEFAULT '',
  "court"         TEXT NOT NULL DEFAULT '',
  "recipient"     TEXT NOT NULL DEFAULT '',
  "payer_name"    TEXT NOT NULL DEFAULT '',
  "payer"         TEXT NOT NULL DEFAULT '',
  "amount"        INTEGER NOT NULL DEFAULT 0,
  "amount_text"   TEXT NOT NULL DEFAULT '',
  "amount_source" TEXT NOT NULL DEFAULT '',
  "claim_price"   INTEGER,
  "rules"         TEXT NOT NULL DEFAULT '',
  "explanation"   TEXT NOT NULL DEFAULT '',
  "catalogue_row" TEXT NOT NULL DEFAULT '',
  "file"          TEXT NOT NULL DEFAULT '',
  "status"        TEXT NOT NULL DEFAULT 'подготовлен' CONSTRAINT "status: одно из состояний журнала" CHECK ("status" IN ('подготовлен', 'оплачен', 'приложен к делу', 'к возврату', 'возвращен', 'зачтен')),
  "note"          TEXT NOT NULL DEFAULT ''
);
CREATE INDEX "journal_made" ON "journal" ("made");
CREATE INDEX "journal_case" ON "journal" ("case_number");
