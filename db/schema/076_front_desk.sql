-- The visit register: one row per visit paid to a resident. The resident's
-- name, building and room are kept as texts of the moment, so a later bed
-- change does not alter past visits.
CREATE TABLE rec_visit_reg (
  id          INTEGER PRIMARY KEY AUTOINCREMENT,
  elder_id    INTEGER NOT NULL,          -- elder_base_info.id
  eldername   TEXT,
  zone_name   TEXT,
  visit_room  TEXT,
  visitor     TEXT,
  id_code     TEXT COLLATE NOCASE,
  telephone   TEXT,
  head_count  INTEGER NOT NULL DEFAULT 1 CHECK (head_count >= 0),
  visit_date  TEXT,                      -- arrival, yyyy-MM-dd HH:mm:ss
  leave_time  TEXT,                      -- departure; NULL until the visit is edited
  remark      TEXT,
  input_id    INTEGER,                   -- dict_op.id of the operator who added it
  input_date  TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f','now','localtime'))
) STRICT;
CREATE INDEX rec_visit_reg_elder ON rec_visit_reg(elder_id);
CREATE INDEX rec_visit_reg_input ON rec_visit_reg(input_date);
