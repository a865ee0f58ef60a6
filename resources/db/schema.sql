-- The store of Veldora: the duty rates catalogue with its types and subtypes, and the
-- directory of payment details.
--
-- Conventions that every table follows:
--  * Text sizes are checked by the store itself, so that a value too long for its column
--    fails on posting with a message that names the column.
--  * Money columns, decimal(19,4), hold an exact count of ten-thousandths as a 64-bit
--    integer (4000 roubles is stored as 40000000): no binary floating point ever reaches
--    the file, and every Currency value round-trips unchanged.
--  * Date-time columns hold ISO 8601 text, "YYYY-MM-DDTHH:MM:SS" with optional ".zzz".
--  * The schema version is PRAGMA user_version; later versions migrate step by step.

PRAGMA user_version = 1;

CREATE TABLE "main" (
  "GUID"            TEXT CONSTRAINT "GUID: не длиннее 50 знаков" CHECK (length("GUID") <= 50),
  "Pict"            TEXT CONSTRAINT "Pict: не длиннее 50 знаков" CHECK (length("Pict") <= 50),
  "Type"            TEXT CONSTRAINT "Type: не длиннее 255 знаков" CHECK (length("Type") <= 255),
  "Subtype"         TEXT CONSTRAINT "Subtype: не длиннее 50 знаков" CHECK (length("Subtype") <= 50),
  "Name"            TEXT,
  "Summa"           DECIMAL(19,4) CONSTRAINT "Summa: точная сумма" CHECK (typeof("Summa") IN ('integer', 'null')),
  "SummaPro"        DECIMAL(19,4) CONSTRAINT "SummaPro: точная сумма" CHECK (typeof("SummaPro") IN ('integer', 'null')),
  "PerUnit"         TEXT CONSTRAINT "PerUnit: не длиннее 255 знаков" CHECK (length("PerUnit") <= 255),
  "PerUnitFor"      TEXT CONSTRAINT "PerUnitFor: не длиннее 255 знаков" CHECK (length("PerUnitFor") <= 255),
  "Min"             DECIMAL(19,4) CONSTRAINT "Min: точная сумма" CHECK (typeof("Min") IN ('integer', 'null')),
  "Max"             DECIMAL(19,4) CONSTRAINT "Max: точная сумма" CHECK (typeof("Max") IN ('integer', 'null')),
  "Condition"       TEXT,
  "Тип плательщика" TEXT CONSTRAINT "Тип плательщика: не длиннее 50 знаков" CHECK (length("Тип плательщика") <= 50),
  "Notes"           TEXT,
  "DateCreate"      DATETIME CONSTRAINT "DateCreate: дата ISO 8601" CHECK ("DateCreate" IS NULL OR (typeof("DateCreate") = 'text' AND length("DateCreate") IN (19, 23) AND "DateCreate" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]T[0-2][0-9]:[0-5][0-9]:[0-5][0-9]*')),
  "DateEditing"     DATETIME CONSTRAINT "DateEditing: дата ISO 8601" CHECK ("DateEditing" IS NULL OR (typeof("DateEditing") = 'text' AND length("DateEditing") IN (19, 23) AND "DateEditing" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]T[0-2][0-9]:[0-5][0-9]:[0-5][0-9]*'))
);

-- The types list identifies its rows by GUID, and nothing in the program sets one for a
-- new type or subtype, so the store supplies it.
CREATE TABLE "type" (
  "GUID"        TEXT DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-' || upper(hex(randomblob(2))) || '-' || upper(hex(randomblob(2))) || '-' || upper(hex(randomblob(6))) || '}')
                CONSTRAINT "GUID: не длиннее 50 знаков" CHECK (length("GUID") <= 50),
  "Type"        TEXT CONSTRAINT "Type: не длиннее 255 знаков" CHECK (length("Type") <= 255),
  "Comments"    TEXT,
  "DateCreate"  DATETIME CONSTRAINT "DateCreate: дата ISO 8601" CHECK ("DateCreate" IS NULL OR (typeof("DateCreate") = 'text' AND length("DateCreate") IN (19, 23) AND "DateCreate" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]T[0-2][0-9]:[0-5][0-9]:[0-5][0-9]*')),
  "DateEditing" DATETIME CONSTRAINT "DateEditing: дата ISO 8601" CHECK ("DateEditing" IS NULL OR (typeof("DateEditing") = 'text' AND length("DateEditing") IN (19, 23) AND "DateEditing" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]T[0-2][0-9]:[0-5][0-9]:[0-5][0-9]*'))
);

CREATE TABLE "subtype" (
  "GUID"        TEXT DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-' || upper(hex(randomblob(2))) || '-' || upper(hex(randomblob(2))) || '-' || upper(hex(randomblob(6))) || '}')
                CONSTRAINT "GUID: не длиннее 50 знаков" CHECK (length("GUID") <= 50),
  "SubType"     TEXT CONSTRAINT "SubType: не длиннее 50 знаков" CHECK (length("SubType") <= 50),
  "Comments"    TEXT,
  "DateCreate"  DATETIME CONSTRAINT "DateCreate: дата ISO 8601" CHECK ("DateCreate" IS NULL OR (typeof("DateCreate") = 'text' AND length("DateCreate") IN (19, 23) AND "DateCreate" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]T[0-2][0-9]:[0-5][0-9]:[0-5][0-9]*')),
  "DateEditing" DATETIME CONSTRAINT "DateEditing: дата ISO 8601" CHECK ("DateEditing" IS NULL OR (typeof("DateEditing") = 'text' AND length("DateEditing") IN (19, 23) AND "DateEditing" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]T[0-2][0-9]:[0-5][0-9]:[0-5][0-9]*'))
);

CREATE TABLE "Rekvizits" (
  "guid"             TEXT CONSTRAINT "guid: не длиннее 40 знаков" CHECK (length("guid") <= 40),
  "RCV_type"         TEXT CONSTRAINT "RCV_type: не длиннее 255 знаков" CHECK (length("RCV_type") <= 255),
  "RCV_name"         TEXT CONSTRAINT "RCV_name: не длиннее 255 знаков" CHECK (length("RCV_name") <= 255),
  "RCV_BIK"          TEXT CONSTRAINT "RCV_BIK: не длиннее 255 знаков" CHECK (length("RCV_BIK") <= 255),
  "RCV_INN"          TEXT CONSTRAINT "RCV_INN: не длиннее 255 знаков" CHECK (length("RCV_INN") <= 255),
  "RCV_KPP"          TEXT CONSTRAINT "RCV_KPP: не длиннее 255 знаков" CHECK (length("RCV_KPP") <= 255),
  "RCV_DATE_Actuals" DATETIME CONSTRAINT "RCV_DATE_Actuals: дата ISO 8601" CHECK ("RCV_DATE_Actuals" IS NULL OR (typeof("RCV_DATE_Actuals") = 'text' AND length("RCV_DATE_Actuals") IN (19, 23) AND "RCV_DATE_Actuals" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]T[0-2][0-9]:[0-5][0-9]:[0-5][0-9]*')),
  "RCV_NumSchet"     TEXT CONSTRAINT "RCV_NumSchet: не длиннее 255 знаков" CHECK (length("RCV_NumSchet") <= 255),
  "RCV_Autor"        TEXT CONSTRAINT "RCV_Autor: не длиннее 255 знаков" CHECK (length("RCV_Autor") <= 255),
  "RCV_PLAddress"    TEXT CONSTRAINT "RCV_PLAddress: не длиннее 255 знаков" CHECK (length("RCV_PLAddress") <= 255),
  "RCV_PLNumBank"    TEXT CONSTRAINT "RCV_PLNumBank: не длиннее 255 знаков" CHECK (length("RCV_PLNumBank") <= 255),
  "RCV_POBankName"   TEXT CONSTRAINT "RCV_POBankName: не длиннее 255 знаков" CHECK (length("RCV_POBankName") <= 255),
  "RCV_POInstanse"   TEXT CONSTRAINT "RCV_POInstanse: не длиннее 255 знаков" CHECK (length("RCV_POInstanse") <= 255),
  "RCV_POCodeBK"     TEXT CONSTRAINT "RCV_POCodeBK: не длиннее 255 знаков" CHECK (length("RCV_POCodeBK") <= 255),
  "RCV_PO_OKATO"     TEXT CONSTRAINT "RCV_PO_OKATO: не длиннее 255 знаков" CHECK (length("RCV_PO_OKATO") <= 255),
  "RCV_POPrimer"     TEXT CONSTRAINT "RCV_POPrimer: не длиннее 255 знаков" CHECK (length("RCV_POPrimer") <= 255),
  "RCV_PORorSchet"   TEXT CONSTRAINT "RCV_PORorSchet: не длиннее 255 знаков" CHECK (length("RCV_PORorSchet") <= 255),
  "RCV_types"        INTEGER CONSTRAINT "RCV_types: целое число" CHECK (typeof("RCV_types") IN ('integer', 'null') AND ("RCV_types" IS NULL OR "RCV_types" BETWEEN -2147483648 AND 2147483647)),
  "RCV_POname"       TEXT CONSTRAINT "RCV_POname: не длиннее 255 знаков" CHECK (length("RCV_POname") <= 255)
);
