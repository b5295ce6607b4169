-- Reception consultations: every enquiry about a place in the home. "sflag"
-- turns 1 when the admission of the prospective resident is saved, in the
-- admission's own transaction, and never goes back.
CREATE TABLE rec_reg (
  id           INTEGER PRIMARY KEY AUTOINCREMENT,
  visitor      TEXT,                    -- the enquirer
  name         TEXT,                    -- the prospective resident
  relation     TEXT,                    -- the enquirer's relation to the resident
  receptionst  INTEGER NOT NULL DEFAULT 0, -- emp_base_info.id of the receiving staff member; 0: none chosen
  rec_date     TEXT,                    -- yyyy-MM-dd HH:mm:ss
  purpose      INTEGER,                 -- 0 咨询, 1 看房, 2 预定, 3 入住
  introducer   TEXT,                    -- referral channel
  head_count   INTEGER NOT NULL DEFAULT 1,
  telephone    TEXT,
  addr         TEXT,
  remark       TEXT,
  sflag        INTEGER NOT NULL DEFAULT 0, -- 0 not yet admitted, 1 turned into an admission
  input_id     INTEGER,
  input_date   TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f','now','localtime'))
) STRICT;
CREATE INDEX rec_reg_input_date ON rec_reg(input_date);
