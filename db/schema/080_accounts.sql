-- Special care services booked for a resident; each has one outstanding fee
-- item (elder_handin_fee.fee_type 2, spec_id = this id) until it is paid.
CREATE TABLE elder_spec_service (
  id            INTEGER PRIMARY KEY AUTOINCREMENT,
  elder_id      INTEGER,
  service_item  TEXT,               -- name of the special-care standard
  service_date  TEXT,               -- yyyy-MM-dd, first day
  end_date      TEXT,               -- yyyy-MM-dd, last day
  price         REAL,               -- yuan for the whole cycle, rounded to whole fen
  remark        TEXT,
  service_flag  INTEGER DEFAULT 0,  -- 0 增加, 1 结束, 2 中止
  valid_flag    INTEGER NOT NULL DEFAULT 0, -- 0 未交, 1 已交
  cycle         INTEGER,            -- 0 天, 1 周, 2 月, 3 年; -1 a cycle outside the list
  input_id      INTEGER,
  input_date    TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f','now','localtime'))
) STRICT;
CREATE INDEX elder_spec_service_elder ON elder_spec_service(elder_id);
CREATE INDEX elder_handin_fee_spec ON elder_handin_fee(spec_id);
