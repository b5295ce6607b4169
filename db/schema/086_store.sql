-- The store: goods received into warehouses, the stock on hand, goods issued.
-- Warehouses, categories and suppliers are kept by NAME (dictionary items of
-- "warename", "matcat" and "supplier"), as the operator chose or typed them.
-- Amounts are yuan rounded to whole fen; quantities have at most two decimals.

-- One row per receipt line; every line of one receipt carries its voucher in_no.
CREATE TABLE bom_in_d (
  id          INTEGER PRIMARY KEY AUTOINCREMENT,
  buyer       TEXT,               -- 采购人员
  inware_date TEXT,               -- yyyy-MM-dd
  delivery_no TEXT,               -- supplier's delivery note, may be empty
  payway      TEXT,               -- 付现, 刷卡, 银行转帐, 挂帐 or as typed
  whse_id     TEXT,               -- warehouse name
  in_no       TEXT,               -- voucher: dx + yyyyMMdd + 4 digits
  mat_name    TEXT,
  cat_id      TEXT,               -- category name
  size        TEXT,
  unit        TEXT,
  price       REAL,               -- unit price
  cnt         REAL CHECK (cnt >= 0),
  sum         REAL,               -- cost of the line
  check_id    TEXT,               -- name of the inspector (验收人员)
  audit_id    TEXT,               -- name of the auditor (审核人员)
  input_id    INTEGER,            -- operator
  supplier    TEXT,
  input_date  TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f','now','localtime'))
) STRICT;
CREATE INDEX bom_in_d_date ON bom_in_d(inware_date);
CREATE INDEX bom_in_d_no ON bom_in_d(in_no);

-- Stock on hand: one row per material name, size and warehouse. The row keeps
-- the voucher, date, price and cost of the receipt that created it; later
-- receipts only add to cnt, issues take from it and delete it at zero.
CREATE TABLE stock_d (
  id         INTEGER PRIMARY KEY AUTOINCREMENT,
  whse_id    TEXT NOT NULL,
  in_no      TEXT,
  in_date    TEXT,                -- yyyy-MM-dd
  mat_name   TEXT NOT NULL,
  cat_id     TEXT,
  size       TEXT NOT NULL,
  unit       TEXT,
  price      REAL,
  cnt        REAL NOT NULL CHECK (cnt >= 0),
  sum        REAL,
  supplier   TEXT,
  input_id   INTEGER,
  input_date TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f','now','localtime'))
) STRICT;
CREATE UNIQUE INDEX stock_d_key ON stock_d(mat_name, size, whse_id);
CREATE INDEX stock_d_date ON stock_d(in_date);

-- One row per issued line; every line of one issue carries its voucher out_no.
CREATE TABLE bom_out_d (
  id         INTEGER PRIMARY KEY AUTOINCREMENT,
  audit_name TEXT,                -- 审核人员
  out_name   TEXT,                -- 出库员
  dept       TEXT,                -- department name
  receiptor  TEXT,                -- 领物人
  superior   TEXT,                -- 主管, may be empty
  whse_id    TEXT,
  out_no     TEXT,                -- voucher: ck + yyyyMMdd + 4 digits
  out_date   TEXT,                -- yyyy-MM-dd
  mat_name   TEXT,
  cat_id     TEXT,
  size       TEXT,
  unit       TEXT,
  supplier   TEXT,
  cnt        INTEGER NOT NULL CHECK (cnt >= 1),
  input_id   INTEGER,
  input_date TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f','now','localtime'))
) STRICT;
CREATE INDEX bom_out_d_date ON bom_out_d(out_date);
CREATE INDEX bom_out_d_no ON bom_out_d(out_no);
