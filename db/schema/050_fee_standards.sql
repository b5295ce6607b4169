-- Initial, phase and special-care fee standards: the price lists that the
-- admission, fee payment and special care services read.

CREATE TABLE tini_fee_set (
  id     INTEGER PRIMARY KEY AUTOINCREMENT,
  name   TEXT,
  price  REAL,
  state  TEXT,   -- '不退' kept at move-out, '退还' refunded at move-out
  remark TEXT
) STRICT;

CREATE TABLE tphase_fee_set (
  id         INTEGER PRIMARY KEY AUTOINCREMENT,
  name       TEXT,
  price      REAL,
  start_date TEXT,  -- yyyy-MM-dd
  end_date   TEXT,  -- yyyy-MM-dd
  remark     TEXT
) STRICT;

CREATE TABLE tspecific_fee_set (
  id         INTEGER PRIMARY KEY AUTOINCREMENT,
  name       TEXT,
  price      REAL,
  remark     TEXT,
  input_id   INTEGER,
  input_date TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f','now','localtime'))
) STRICT;
