-- Staff absences and extra hours: one row per leave or overtime of one
-- employee between two moments. The employee row may be deleted later; its
-- entries stay and drop out of the list, which joins the employee.
CREATE TABLE emp_leave (
  id          INTEGER PRIMARY KEY AUTOINCREMENT,
  emp_id      INTEGER NOT NULL,           -- emp_base_info.id
  cause       TEXT,
  remark      TEXT,
  state       INTEGER NOT NULL DEFAULT 0 CHECK (state IN (0, 1)),   -- LeaveKind: 0 请假, 1 加班
  leave_date  TEXT NOT NULL,              -- start, yyyy-MM-dd HH:mm:ss
  resum_date  TEXT NOT NULL,              -- end, yyyy-MM-dd HH:mm:ss
  input_date  TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f','now','localtime'))
) STRICT;
CREATE INDEX emp_leave_emp ON emp_leave(emp_id);
CREATE INDEX emp_leave_start ON emp_leave(leave_date);
