-- System parameters and the data dictionary.

-- Tunable values as name/value pairs. Rows of cat_id 1 are read by the program
-- by name and cannot be deleted from the parameter window; users add rows of cat_id 2.
CREATE TABLE dict_sysparam (
  id      INTEGER PRIMARY KEY AUTOINCREMENT,
  name    TEXT NOT NULL,
  value   TEXT,
  remark  TEXT,
  comment TEXT,
  cat_id  INTEGER NOT NULL DEFAULT 2
) STRICT;
CREATE INDEX dict_sysparam_name ON dict_sysparam(name);

-- The categories of the coded lists; shipped here, never written by the program.
CREATE TABLE dict_comm_cat (
  id   INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT NOT NULL,
  code TEXT NOT NULL UNIQUE
) STRICT;

-- The items of the coded lists. Every reader selects by cat_code and orders by ordernum.
CREATE TABLE dict_comm (
  id       INTEGER PRIMARY KEY AUTOINCREMENT,
  name     TEXT,
  memo     TEXT,
  cat_id   INTEGER,
  cat_code TEXT,
  ordernum INTEGER
) STRICT;
CREATE INDEX dict_comm_code ON dict_comm(cat_code, ordernum);

-- The program never writes an order number for a new item; the table gives it
-- one past the highest of its category, so a new item comes last in every list.
CREATE TRIGGER dict_comm_ordernum AFTER INSERT ON dict_comm
WHEN NEW.ordernum IS NULL
BEGIN
  UPDATE dict_comm
     SET ordernum = (SELECT coalesce(max(ordernum), 0) + 1 FROM dict_comm
                      WHERE cat_code IS NEW.cat_code AND id <> NEW.id)
   WHERE id = NEW.id;
END;
