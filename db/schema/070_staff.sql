-- The home's staff: one row per employee, kept after the employee has left.
-- A transfer overwrites dept and pos and keeps the names they had before; a
-- departure sets state 2 with its date and cause. Other tables (leave,
-- reception, handovers) store the id.

CREATE TABLE emp_base_info (
  id                INTEGER PRIMARY KEY AUTOINCREMENT,
  file_no           TEXT,
  card_no           TEXT,
  name              TEXT,
  gender            INTEGER NOT NULL DEFAULT 0 CHECK (gender IN (0, 1)),      -- 0 男, 1 女
  birth_date        TEXT,                 -- yyyy-MM-dd
  nation            TEXT,                 -- ethnic group, a name of category "nationality"
  height            INTEGER,              -- cm; NULL when not given
  weight            INTEGER,              -- kg; NULL when not given
  marriage          INTEGER CHECK (marriage BETWEEN -1 AND 3),   -- 0 未婚, 1 已婚, 2 离异, 3 丧偶; -1 not chosen
  political_status  INTEGER,              -- dict_comm id, category "politicalstatus"
  id_no             TEXT COLLATE NOCASE,
  tel               TEXT,
  edu               TEXT,                 -- a name of category "edu"
  specialty         TEXT,
  native_place      TEXT,                 -- a name of category "nation"
  domicile_place    TEXT,
  addr              TEXT,
  tend_flag         INTEGER CHECK (tend_flag BETWEEN -1 AND 3),  -- StaffCategory: 0 行政人员, 1 医护人员, 2 护理人员, 3 其他; -1 not chosen
  dept              INTEGER,              -- dict_comm id, category "dept"
  pos               INTEGER,              -- dict_comm id, category "pos"
  tech_title        TEXT,                 -- practising certificate, a name of category "certif"
  state             INTEGER NOT NULL DEFAULT 1 CHECK (state IN (0, 1, 2)),     -- StaffState: 0 正式, 1 试用, 2 离职
  entry_date        TEXT,                 -- yyyy-MM-dd
  computer_literacy TEXT,
  remark            TEXT,
  health            INTEGER,              -- dict_comm id, category "health"
  olddept           TEXT,                 -- department name before the last transfer
  oldpos            TEXT,                 -- position name before the last transfer
  movestate         INTEGER NOT NULL DEFAULT 0,   -- 1 once transferred
  movereason        TEXT,
  update_date       TEXT,                 -- date of the last transfer, yyyy-MM-dd
  dimission_date    TEXT,                 -- departure date, yyyy-MM-dd
  dimission_cause   TEXT,
  input_date        TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f','now','localtime'))
) STRICT;
CREATE INDEX emp_base_info_state ON emp_base_info(state);
CREATE INDEX emp_base_info_movestate ON emp_base_info(movestate);
