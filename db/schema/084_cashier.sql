-- The cashier journal: one row per cash or bank movement of the home, each
-- holding the cash and bank balances after it. The row with id 21 is not a
-- movement: it holds the current balances (c_blance, b_blance), and every
-- save of a movement changes it in the same transaction. Lists leave it out.
CREATE TABLE z_recivepay (
  id          INTEGER PRIMARY KEY AUTOINCREMENT,
  in_date     TEXT,                   -- yyyy-MM-dd, the day of the movement
  project     TEXT,                   -- what it is for
  remark      TEXT,
  payway      INTEGER,                -- 1 现金, 2 刷卡, 3 支票, 4 银行转帐
  c_debit     REAL NOT NULL DEFAULT 0, -- cash in, yuan rounded to whole fen
  c_credit    REAL NOT NULL DEFAULT 0, -- cash out
  c_blance    REAL NOT NULL DEFAULT 0, -- cash balance after the movement
  b_debit     REAL NOT NULL DEFAULT 0, -- bank in
  b_credit    REAL NOT NULL DEFAULT 0, -- bank out
  b_blance    REAL NOT NULL DEFAULT 0, -- bank balance after the movement
  input_id    INTEGER,
  input_date  TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f','now','localtime'))
) STRICT;
CREATE INDEX z_recivepay_in_date ON z_recivepay(in_date);
