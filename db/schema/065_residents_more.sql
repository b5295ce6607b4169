-- The rest of a resident: health record, relatives, the three change logs,
-- and the fee items an admission writes (outstanding and paid), with the
-- elder bank the fee menu consults before a settlement.

CREATE TABLE elder_health_info (
  id          INTEGER PRIMARY KEY AUTOINCREMENT,
  elder_id    INTEGER NOT NULL,
  height      TEXT,
  weight      TEXT,
  flood_type  TEXT,               -- blood type
  flood_press TEXT,               -- blood pressure
  eye         TEXT,
  ear         TEXT,
  memory      TEXT,
  sanity      TEXT,
  pulse       TEXT,
  relive      TEXT,               -- continence
  sensiti     TEXT,               -- drug allergies
  drug        TEXT,               -- medicines taken regularly
  ill         TEXT,               -- one '0'/'1' per illness, 14 characters
  else_health TEXT,
  input_date  TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f','now','localtime'))
) STRICT;
CREATE INDEX elder_health_info_elder ON elder_health_info(elder_id);

CREATE TABLE elder_relation (
  id          INTEGER PRIMARY KEY AUTOINCREMENT,
  elder_id    INTEGER,            -- the resident; always set by the record's save
  name        TEXT,
  gender      TEXT,               -- 男 / 女
  relation    TEXT,               -- a dictionary entry of category "relation"
  id_code     TEXT COLLATE NOCASE,
  telephone   TEXT,
  workunit    TEXT,
  addr        TEXT,
  remark      TEXT,
  input_date  TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f','now','localtime'))
) STRICT;
CREATE INDEX elder_relation_elder ON elder_relation(elder_id);

CREATE TABLE elder_chg (
  id          INTEGER PRIMARY KEY AUTOINCREMENT,
  elder_id    INTEGER,
  elder_con   TEXT COLLATE NOCASE,
  elder_name  TEXT,
  chg_memo    TEXT,
  input_id    INTEGER,
  input_date  TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f','now','localtime'))
) STRICT;
CREATE INDEX elder_chg_elder ON elder_chg(elder_id);

CREATE TABLE elder_chg_health (
  id          INTEGER PRIMARY KEY AUTOINCREMENT,
  elder_id    INTEGER,
  elder_con   TEXT COLLATE NOCASE,
  elder_name  TEXT,
  chg_memo    TEXT,
  input_id    INTEGER,
  input_date  TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f','now','localtime'))
) STRICT;
CREATE INDEX elder_chg_health_elder ON elder_chg_health(elder_id);

CREATE TABLE elder_chg_manage (
  id          INTEGER PRIMARY KEY AUTOINCREMENT,
  elder_id    INTEGER,
  elder_con   TEXT COLLATE NOCASE,
  elder_name  TEXT,
  chg_memo    TEXT,
  input_id    INTEGER,
  input_date  TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f','now','localtime'))
) STRICT;
CREATE INDEX elder_chg_manage_elder ON elder_chg_manage(elder_id);

-- Outstanding fee items of a resident, settled at the cashier.
CREATE TABLE elder_handin_fee (
  id          INTEGER PRIMARY KEY AUTOINCREMENT,
  elder_id    INTEGER,
  elder_name  TEXT,
  con_code    TEXT COLLATE NOCASE,
  fee_type    INTEGER,            -- 0 month, 1 initial, 2 special care, 3 phase, 5 trial stay
  fee_item    TEXT,
  fee_sum     REAL,               -- yuan, rounded to whole fen
  hand_flag   INTEGER,            -- 0 paid, 1 waived, 2 on account, 3 appended month; NULL undecided
  start_date  TEXT,
  end_date    TEXT,
  cycle_fee   REAL,
  remark      TEXT,
  print_flag  INTEGER DEFAULT 0,
  spec_id     INTEGER DEFAULT 0,
  input_id    INTEGER,
  input_date  TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f','now','localtime'))
) STRICT;
CREATE INDEX elder_handin_fee_elder ON elder_handin_fee(elder_id);

-- Paid fee items.
CREATE TABLE elder_handin_all (
  id          INTEGER PRIMARY KEY AUTOINCREMENT,
  elder_id    INTEGER,
  elder_name  TEXT,
  con_code    TEXT COLLATE NOCASE,
  fee_type    INTEGER,
  fee_item    TEXT,
  fee_sum     REAL,
  remark      TEXT,
  input_id    INTEGER,
  start_date  TEXT,
  end_date    TEXT,
  cycle_fee   REAL,
  cash_type   INTEGER,            -- 0 现金, 1 刷卡, 2 老人银行, 3 转账
  input_date  TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f','now','localtime'))
) STRICT;
CREATE INDEX elder_handin_all_elder ON elder_handin_all(elder_id);

-- The elder bank: one row per movement of a resident's deposit.
CREATE TABLE elder_bank (
  id          INTEGER PRIMARY KEY AUTOINCREMENT,
  elder_id    INTEGER,
  elder_name  TEXT,
  con_code    TEXT COLLATE NOCASE,
  fee_sum     REAL,
  real_fee    REAL,
  hand_flag   INTEGER,            -- 3: the move-out settlement
  else_fee    REAL,
  cash_type   INTEGER,
  act_man     TEXT,
  act_date    TEXT,
  relation    TEXT,
  remark      TEXT,
  input_id    INTEGER,
  input_date  TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f','now','localtime'))
) STRICT;
-- The balance is the newest movement of a resident: one index seek.
CREATE INDEX elder_bank_elder ON elder_bank(elder_id, input_date, id);
