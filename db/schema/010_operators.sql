-- Operators, roles with their menu rights, and the operator log.

CREATE TABLE dict_role_right (
  id       INTEGER PRIMARY KEY AUTOINCREMENT,
  name     TEXT NOT NULL,
  allright TEXT
) STRICT;

CREATE TABLE dict_op (
  id      INTEGER PRIMARY KEY AUTOINCREMENT,
  op_code TEXT NOT NULL COLLATE NOCASE,
  name    TEXT,
  passwd  TEXT NOT NULL DEFAULT '',
  role_id INTEGER,
  state   INTEGER NOT NULL DEFAULT 0,
  remark  TEXT
) STRICT;
CREATE INDEX dict_op_code ON dict_op(op_code);

CREATE TABLE sys_op_log (
  id         INTEGER PRIMARY KEY AUTOINCREMENT,
  input_id   INTEGER,
  input_name TEXT,
  op_menu    TEXT,
  content    TEXT,
  input_date TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f','now','localtime'))
) STRICT;
CREATE INDEX sys_op_log_date ON sys_op_log(input_date);
