-- The nurses' station: shift handovers per resident, care records and
-- accident records. A resident row may leave the home (instate 2 and above)
-- and keep its records; the windows name him or her from elder_base_info
-- whatever the state. Moments are "yyyy-MM-dd HH:mm:ss", days "yyyy-MM-dd".

-- The day shift's handover: one row per resident per handover, every care
-- item free text as the nurse wrote it.
CREATE TABLE day_switch (
  id          INTEGER PRIMARY KEY AUTOINCREMENT,
  elder_id    INTEGER NOT NULL,           -- elder_base_info.id
  ser_date    TEXT NOT NULL,              -- moment of the handover
  food_A      TEXT,                       -- breakfast
  food_M      TEXT,                       -- lunch
  food_N      TEXT,                       -- supper
  food_madd   TEXT,                       -- morning snack
  food_nadd   TEXT,                       -- afternoon snack
  haircut     TEXT,
  wash        TEXT,                       -- bath
  montage     TEXT,                       -- nail trimming
  footbash    TEXT,                       -- foot bath
  dress       TEXT,                       -- change of clothes
  num         INTEGER CHECK (num >= 0),   -- toilet visits
  disinfect   TEXT,                       -- bedpan disinfection
  drag_A      TEXT,                       -- medication: morning
  drag_M      TEXT,                       -- medication: midday
  drag_N      TEXT,                       -- medication: evening
  rest        TEXT,                       -- midday rest
  act_out     TEXT,                       -- outdoor activity
  act_else    TEXT,                       -- other activity
  remark      TEXT,                       -- points to watch
  off_man     TEXT NOT NULL,              -- handing over, as typed
  on_man      TEXT NOT NULL               -- taking over, as typed
) STRICT;
CREATE INDEX day_switch_elder ON day_switch(elder_id);
CREATE INDEX day_switch_date ON day_switch(ser_date);

-- The night shift's handover, the same way.
CREATE TABLE night_switch (
  id          INTEGER PRIMARY KEY AUTOINCREMENT,
  elder_id    INTEGER NOT NULL,           -- elder_base_info.id
  ser_date    TEXT NOT NULL,              -- moment of the handover
  wash_body   TEXT,                       -- morning care: body wash
  wash        TEXT,                       -- morning care: washing up
  dress       TEXT,                       -- morning care: dressing
  num         INTEGER CHECK (num >= 0),   -- toilet visits
  rest        TEXT,                       -- how the resident slept
  emotion     TEXT,                       -- mood
  remark      TEXT,                       -- points to watch
  off_man     TEXT NOT NULL,
  on_man      TEXT NOT NULL
) STRICT;
CREATE INDEX night_switch_elder ON night_switch(elder_id);
CREATE INDEX night_switch_date ON night_switch(ser_date);

-- Dated notes on a resident's health and the care given. The name and the
-- contract number are those of the day of entry.
CREATE TABLE tend_record (
  id          INTEGER PRIMARY KEY AUTOINCREMENT,
  elder_id    INTEGER NOT NULL,           -- elder_base_info.id
  elder_name  TEXT,
  con_code    TEXT COLLATE NOCASE,
  tend_date   TEXT NOT NULL,              -- yyyy-MM-dd
  health_memo TEXT,                       -- 健康情况
  tend_memo   TEXT,                       -- 护理及用药情况
  input_id    INTEGER,                    -- dict_op.id of the operator who last saved it
  input_date  TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f','now','localtime'))
) STRICT;
CREATE INDEX tend_record_elder ON tend_record(elder_id);
CREATE INDEX tend_record_date ON tend_record(tend_date);

-- Accidents to residents, with who was responsible. The report counts them by
-- the day they were registered (input_date), not the day they happened.
CREATE TABLE accident_record (
  id          INTEGER PRIMARY KEY AUTOINCREMENT,
  elder_id    INTEGER NOT NULL,           -- elder_base_info.id
  elder_name  TEXT,
  con_code    TEXT COLLATE NOCASE,
  tend_date   TEXT NOT NULL,              -- moment of the accident
  health_memo INTEGER NOT NULL DEFAULT -1 CHECK (health_memo BETWEEN -1 AND 5),
                                          -- AccidentType: 0 突发病, 1 骨折, 2 烫伤, 3 碰伤, 4 褥疮, 5 其他; -1 not chosen
  tend_memo   TEXT,                       -- 事故原因
  duty_man    TEXT,                       -- 责任人, names as typed
  input_id    INTEGER,
  input_date  TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f','now','localtime'))
) STRICT;
CREATE INDEX accident_record_elder ON accident_record(elder_id);
CREATE INDEX accident_record_input ON accident_record(input_date);
