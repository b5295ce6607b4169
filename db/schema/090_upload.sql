-- The statistics upload: one row per upload the authority's service accepted,
-- holding each figure as the operator left it (texts, as they were sent).
-- Written only by the upload window; no window reads it. The column names are
-- those the authority's exchange uses, "fixed_proerty" and "wubao_fee_hightest"
-- included.
CREATE TABLE zuploadlog (
  id                  INTEGER PRIMARY KEY AUTOINCREMENT,
  date                TEXT,   -- the day of the upload, yyyy-MM-dd
  building_area       TEXT,
  area                TEXT,
  bed_num             TEXT,
  fixed_proerty       TEXT,
  leader_num          TEXT,
  doctor_num          TEXT,
  nurse_num           TEXT,
  otherperson_num     TEXT,
  zili_num            TEXT,
  banzili_num         TEXT,
  notzili_num         TEXT,
  fee_num             TEXT,
  wubao_num           TEXT,
  zili_fee_highest    TEXT,
  zili_fee_lowest     TEXT,
  banzili_fee_highest TEXT,
  banzili_fee_lowest  TEXT,
  notzili_fee_highest TEXT,
  notzili_fee_lowest  TEXT,
  wubao_fee_hightest  TEXT,
  wubao_fee_lowest    TEXT,
  input_date          TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f','now','localtime'))
) STRICT;
