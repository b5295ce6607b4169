-- Monthly fee standards: what a month costs for a care level and a room type.
-- The leave of absence refunds from food_fee; the statistics upload reports them.
CREATE TABLE fix_charge (
  id         INTEGER PRIMARY KEY AUTOINCREMENT,
  tend_level TEXT,   -- care level name (dictionary "carelevel")
  room_type  TEXT,   -- room type name (dictionary "roomcat")
  bed_fee    REAL,
  food_fee   REAL,
  tend_fee   REAL,
  manage_fee REAL,
  total_fee  INTEGER, -- the four fees added, a whole number
  memo       TEXT
) STRICT;
