-- A resident's life after admission: the bed changes and the leaves of absence.

-- One row per bed change. The room, floor, building and bed texts are kept as
-- they were at the moment of the change, so the log reads the same after the
-- rooms are renamed or the beds removed.
CREATE TABLE chg_bed (
  id          INTEGER PRIMARY KEY AUTOINCREMENT,
  oldbedid    INTEGER,
  newbedid    INTEGER,
  oldroom     TEXT,
  newroom     TEXT,
  oldfloor    TEXT,               -- '0' when the room had no floor
  newfloor    TEXT,
  oldzone     TEXT,               -- building names
  newzone     TEXT,
  oldbedcode  TEXT,
  newbedcode  TEXT,
  input_id    INTEGER,            -- the operator who made the change
  elder_id    INTEGER,
  elder_name  TEXT,
  elder_code  TEXT COLLATE NOCASE, -- the resident's contract number
  input_date  TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f','now','localtime'))
) STRICT;
CREATE INDEX chg_bed_elder ON chg_bed(elder_id);
CREATE INDEX chg_bed_date ON chg_bed(input_date);

-- One row per leave of absence: entered away, returned, then refunded at most once.
CREATE TABLE elder_leave (
  id          INTEGER PRIMARY KEY AUTOINCREMENT,
  elder_id    INTEGER NOT NULL,
  leave_flag  INTEGER NOT NULL DEFAULT 0,  -- 0 请假 (away), 1 已销假 (returned)
  cause       TEXT,
  leave_date  TEXT,               -- yyyy-MM-dd, the first day away
  resum_date  TEXT,               -- yyyy-MM-dd, the day of return
  leave_num   INTEGER,            -- days away
  remark      TEXT,
  input_id    INTEGER,            -- who entered or last edited the leave
  input_date  TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f','now','localtime')),
  back_flag   INTEGER NOT NULL DEFAULT 0,  -- 1 the food fee was refunded
  back_sum    REAL,               -- the refund paid, rounded to whole fen
  back_id     INTEGER,            -- who paid the refund
  back_time   TEXT                -- yyyy-MM-dd HH:mm:ss
) STRICT;
CREATE INDEX elder_leave_elder ON elder_leave(elder_id);
CREATE INDEX elder_leave_date ON elder_leave(leave_date);
