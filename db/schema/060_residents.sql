-- The residents ("elders"): one row per resident, kept after move-out.

CREATE TABLE elder_base_info (
  id          INTEGER PRIMARY KEY AUTOINCREMENT,
  card        TEXT,
  contract    TEXT COLLATE NOCASE,  -- the resident's business key
  oldername   TEXT,
  gender      INTEGER,              -- 0 男, 1 女
  birth_date  TEXT,                 -- yyyy-MM-dd
  ident       TEXT COLLATE NOCASE,
  position    TEXT,
  marrige     INTEGER,              -- 0 未婚, 1 已婚, 2 离异, 3 丧偶
  remark      TEXT,
  telephone   TEXT,
  nativeplace TEXT,
  nation      TEXT,
  edu_level   TEXT,
  hobby       TEXT,
  care_level  TEXT,
  month_fee   INTEGER,
  bed_id      INTEGER,              -- kept after move-out
  state       INTEGER,              -- self-care level: 0 自理, 1 半自理, 2 完全不能自理
  charact     TEXT,
  food        TEXT,
  normal      TEXT,
  care_people TEXT,                 -- caregivers' names joined by ','
  medicare    TEXT,
  else_mand   TEXT,
  instate     INTEGER,              -- 0 试住, 1 入住, 2 退住, 3 转院, 4 死亡
  introduce   TEXT,
  fphoto      TEXT,
  in_date     TEXT,                 -- yyyy-MM-dd
  fee_type    TEXT,
  elder_type  INTEGER,              -- 0 三无或五保, 1 其他
  lunar       INTEGER,
  lunar_month TEXT,                 -- MM-DD
  update_date TEXT,                 -- move-out date, yyyy-MM-dd
  quit_cause  TEXT,
  quit_memo   TEXT,
  input_date  TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f','now','localtime'))
) STRICT;
CREATE INDEX elder_base_info_contract ON elder_base_info(contract);
CREATE INDEX elder_base_info_bed ON elder_base_info(bed_id);
-- The resident list searches by admission day.
CREATE INDEX elder_base_info_in_date ON elder_base_info(in_date);
