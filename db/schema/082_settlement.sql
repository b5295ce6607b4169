-- The move-out settlement: one row per item of a resident's settlement. The
-- settlement window draws its rows as drafts (delete_flag 0) and deletes what
-- is still a draft when it closes; the save marks its rows settled (1).
CREATE TABLE elder_handin_back (
  id          INTEGER PRIMARY KEY AUTOINCREMENT,
  elder_id    INTEGER,
  elder_name  TEXT,
  con_code    TEXT COLLATE NOCASE,
  fee_type    INTEGER,            -- 0 month, 1 initial, 2 special care, 3 phase
  fee_item    TEXT,
  fee_sum     REAL,               -- yuan, rounded to whole fen
  hand_flag   INTEGER,            -- of the item: 0 paid, 1 waived, 2 on account, 3 appended month; NULL undecided
  start_date  TEXT,               -- yyyy-MM-dd, or a moment yyyy-MM-dd HH:mm:ss.zzz
  end_date    TEXT,
  cycle_fee   REAL,
  remark      TEXT,
  back_flag   INTEGER NOT NULL DEFAULT 6, -- 0 不退, 1 全部退, 2 部分退, 3 全部扣, 4 部分扣, 6 none chosen
  back_fee    REAL NOT NULL DEFAULT 0,    -- positive refunded to the resident, negative deducted
  delete_flag INTEGER NOT NULL DEFAULT 0, -- 0 draft of an open settlement window, 1 settled
  input_id    INTEGER,
  input_date  TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f','now','localtime'))
) STRICT;
CREATE INDEX elder_handin_back_elder ON elder_handin_back(elder_id, delete_flag);

-- The payment queries find paid items by the day they were entered.
CREATE INDEX elder_handin_all_input ON elder_handin_all(input_date);

-- A resident is settled once: a second settlement movement cannot be stored,
-- whichever program or window tries.
CREATE UNIQUE INDEX elder_bank_one_settlement ON elder_bank(elder_id) WHERE hand_flag = 3;
