-- The demo home's statistics come alive on the day the demo is built: two
-- residents with a birthday this week (one of them by the lunar calendar, on
-- today's lunar date), and a resident who moved out this month.

-- 陈国华 turns a year older in two days (born in the leap year 1940, so
-- 29 February is a date of his year too).
UPDATE elder_base_info SET birth_date = '1940' || substr(date('now', 'localtime', '+2 days'), 5)
WHERE contract = 'HT2024002';

-- 周淑英 keeps her birthday by the lunar calendar, and it is today. The lunar
-- date of today comes from the first days of the lunar months 2025 to 2030
-- (the published Chinese calendar); a month number repeats for a leap month.
CREATE TEMP TABLE demo_lunar_months(first_day TEXT, month INTEGER);
INSERT INTO demo_lunar_months(first_day, month) VALUES
  ('2025-01-29', 1), ('2025-02-28', 2), ('2025-03-29', 3), ('2025-04-28', 4), ('2025-05-27', 5), ('2025-06-25', 6),
  ('2025-07-25', 6), ('2025-08-23', 7), ('2025-09-22', 8), ('2025-10-21', 9), ('2025-11-20', 10), ('2025-12-20', 11),
  ('2026-01-19', 12), ('2026-02-17', 1), ('2026-03-19', 2), ('2026-04-17', 3), ('2026-05-17', 4), ('2026-06-15', 5),
  ('2026-07-14', 6), ('2026-08-13', 7), ('2026-09-11', 8), ('2026-10-10', 9), ('2026-11-09', 10), ('2026-12-09', 11),
  ('2027-01-08', 12), ('2027-02-06', 1), ('2027-03-08', 2), ('2027-04-07', 3), ('2027-05-06', 4), ('2027-06-05', 5),
  ('2027-07-04', 6), ('2027-08-02', 7), ('2027-09-01', 8), ('2027-09-30', 9), ('2027-10-29', 10), ('2027-11-28', 11),
  ('2027-12-28', 12), ('2028-01-26', 1), ('2028-02-25', 2), ('2028-03-26', 3), ('2028-04-25', 4), ('2028-05-24', 5),
  ('2028-06-23', 5), ('2028-07-22', 6), ('2028-08-20', 7), ('2028-09-19', 8), ('2028-10-18', 9), ('2028-11-16', 10),
  ('2028-12-16', 11), ('2029-01-15', 12), ('2029-02-13', 1), ('2029-03-15', 2), ('2029-04-14', 3), ('2029-05-13', 4),
  ('2029-06-12', 5), ('2029-07-11', 6), ('2029-08-10', 7), ('2029-09-08', 8), ('2029-10-08', 9), ('2029-11-06', 10),
  ('2029-12-05', 11), ('2030-01-04', 12), ('2030-02-03', 1), ('2030-03-04', 2), ('2030-04-03', 3), ('2030-05-02', 4),
  ('2030-06-01', 5), ('2030-07-01', 6), ('2030-07-30', 7), ('2030-08-29', 8), ('2030-09-27', 9), ('2030-10-27', 10),
  ('2030-11-25', 11), ('2030-12-25', 12), ('2031-01-23', 1);
CREATE TEMP TABLE demo_today_lunar AS
SELECT month, CAST(julianday(date('now', 'localtime')) - julianday(first_day) AS INTEGER) + 1 AS day
FROM demo_lunar_months
WHERE first_day <= date('now', 'localtime') AND date('now', 'localtime') BETWEEN '2025-01-29' AND '2031-01-22'
ORDER BY first_day DESC LIMIT 1;
-- She was born in the lunar year 1939 on that month and day: the first day
-- and length of each lunar month of 1939, and of a month of 30 days in a
-- year close by where 1939's month has only 29.
CREATE TEMP TABLE demo_birth_months(month INTEGER, first_day TEXT, days INTEGER);
INSERT INTO demo_birth_months(month, first_day, days) VALUES
  (1, '1939-02-19', 30), (2, '1939-03-21', 30), (3, '1939-04-20', 29), (3, '1942-04-15', 30), (4, '1939-05-19', 29),
  (4, '1940-05-07', 30), (5, '1939-06-17', 30), (6, '1939-07-17', 29), (6, '1940-07-05', 30), (7, '1939-08-15', 29),
  (7, '1937-08-06', 30), (8, '1939-09-13', 30), (9, '1939-10-13', 29), (9, '1938-10-23', 30), (10, '1939-11-11', 30),
  (11, '1939-12-11', 29), (11, '1940-11-29', 30), (12, '1940-01-09', 30);
UPDATE elder_base_info
SET lunar = 1,
    lunar_month = (SELECT printf('%02d-%02d', month, day) FROM demo_today_lunar),
    birth_date = (SELECT date(b.first_day, '+' || (t.day - 1) || ' days')
                  FROM demo_today_lunar t JOIN demo_birth_months b ON b.month = t.month AND b.days >= t.day
                  ORDER BY b.days LIMIT 1)
WHERE contract = 'HT2022020' AND EXISTS (SELECT 1 FROM demo_today_lunar);
-- Her ID number carries the birth date, and its check character after it.
UPDATE elder_base_info
SET ident = ident_body || substr('10X98765432', (
      substr(ident_body, 1, 1) * 7 + substr(ident_body, 2, 1) * 9 + substr(ident_body, 3, 1) * 10
    + substr(ident_body, 4, 1) * 5 + substr(ident_body, 5, 1) * 8 + substr(ident_body, 6, 1) * 4
    + substr(ident_body, 7, 1) * 2 + substr(ident_body, 8, 1) * 1 + substr(ident_body, 9, 1) * 6
    + substr(ident_body, 10, 1) * 3 + substr(ident_body, 11, 1) * 7 + substr(ident_body, 12, 1) * 9
    + substr(ident_body, 13, 1) * 10 + substr(ident_body, 14, 1) * 5 + substr(ident_body, 15, 1) * 8
    + substr(ident_body, 16, 1) * 4 + substr(ident_body, 17, 1) * 2) % 11 + 1, 1)
FROM (SELECT id AS body_id, '110107' || strftime('%Y%m%d', birth_date) || '022' AS ident_body
      FROM elder_base_info WHERE contract = 'HT2022020')
WHERE id = body_id AND EXISTS (SELECT 1 FROM demo_today_lunar);
DROP TABLE demo_birth_months;
DROP TABLE demo_today_lunar;
DROP TABLE demo_lunar_months;

-- 冯玉兰 moved out on the first of this month; her bed is free again.
INSERT INTO elder_base_info(contract, oldername, gender, birth_date, ident, marrige, telephone, nativeplace, nation,
                            edu_level, hobby, care_level, month_fee, bed_id, state, care_people, instate, introduce,
                            in_date, fee_type, elder_type, lunar, lunar_month, remark, update_date, quit_cause,
                            input_date) VALUES
  ('HT2023025', '冯玉兰', 1, '1943-07-09', '110106194307090421', 3, '13801015566', '北京市丰台区', '汉族',
   '初中', '剪纸', '二级护理', 3000, 14, 1, '孙丽', 2, '报纸杂志', '2023-10-16', '自费', 1, 0, '', '',
   date('now', 'localtime', 'start of month'), '回家由子女照料', '2023-10-16 09:20:00.000');
INSERT INTO elder_health_info(elder_id, height, weight, flood_type, flood_press, eye, ear, memory, sanity, pulse, relive,
                              sensiti, drug, ill, else_health)
SELECT id, '158', '55', 'B', '正常', '老花', '一般', '一般', '清醒', '70', '正常', '', '', '00010000000000', ''
FROM elder_base_info WHERE contract = 'HT2023025';

-- Every resident was entered on the day of admission, and the health record
-- with it: the period statistics count the month's admissions (and their
-- illnesses) by that moment, so only this month's admissions count as new.
UPDATE elder_base_info SET input_date = in_date || ' 09:00:00.000' WHERE contract <> 'HT2023025';
UPDATE elder_health_info
SET input_date = (SELECT e.input_date FROM elder_base_info e WHERE e.id = elder_health_info.elder_id)
WHERE elder_id IN (SELECT id FROM elder_base_info);
-- 钱淑珍, admitted this month, came with high blood pressure.
UPDATE elder_health_info SET ill = '00010000000000'
WHERE elder_id = (SELECT id FROM elder_base_info WHERE contract = 'HT' || strftime('%Y%m', 'now', 'localtime') || '01');
