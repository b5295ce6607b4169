-- Buildings, rooms and beds, and the bed view every resident window joins.

CREATE TABLE dict_zone (
  id        INTEGER PRIMARY KEY AUTOINCREMENT,
  name      TEXT,
  "desc"    TEXT,
  floor_cnt INTEGER,
  room_cnt  INTEGER
) STRICT;

CREATE TABLE dict_room (
  id         INTEGER PRIMARY KEY AUTOINCREMENT,
  code       TEXT,
  zone_id    INTEGER,
  room_type  INTEGER,
  floor_cnt  INTEGER,
  bed_cnt    INTEGER,
  fdirection TEXT,
  state      INTEGER,
  remark     TEXT
) STRICT;
CREATE INDEX dict_room_zone ON dict_room(zone_id);

CREATE TABLE dict_bed (
  id       INTEGER PRIMARY KEY AUTOINCREMENT,
  name     TEXT,
  bed_type TEXT,
  room_id  INTEGER,
  price    REAL,
  state    TEXT,
  remark   TEXT
) STRICT;
CREATE INDEX dict_bed_room ON dict_bed(room_id);

CREATE VIEW v_bed AS
SELECT a.id AS bed_id, a.name AS bed_code, a.bed_type AS bed_type, a.room_id AS room_id,
       a.price AS price, a.state AS state, a.remark AS remark, b.code AS room_code,
       b.floor_cnt AS floor_cnt, b.zone_id AS zone_id, b.fdirection AS fdirection,
       c.name AS zone_name
FROM dict_bed a, dict_room b, dict_zone c
WHERE a.room_id = b.id AND b.zone_id = c.id;
