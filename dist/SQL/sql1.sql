-- Changes to a year database, run whole on every year database by the update
-- tool and on the next year's database at the year rollover, inside their
-- transaction. Every statement must be safe to run again and must leave a
-- current database as it is.
CREATE INDEX IF NOT EXISTS "ix_tbUctovDennik_Datum" ON "tbUctovDennik" ("Datum");
