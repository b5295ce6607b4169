-- The nurses' station of the demo home: the last week's day and night
-- handovers of three residents, their care records, and two accidents (one
-- registered this week, one a few days after it happened). Dates follow the
-- day the demo database is built; residents are found by contract.

WITH RECURSIVE days(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM days WHERE n < 7)
INSERT INTO day_switch(elder_id, ser_date, food_A, food_M, food_N, food_madd, food_nadd, haircut, wash, montage,
                       footbash, dress, num, disinfect, drag_A, drag_M, drag_N, rest, act_out, act_else, remark,
                       off_man, on_man)
SELECT e.id, date('now', 'localtime', '-' || days.n || ' days') || ' 17:00:00',
       '稀饭、鸡蛋', CASE WHEN days.n % 3 = 0 THEN '吃了一半' ELSE '正常' END, '正常', '水果', '酸奶',
       CASE WHEN days.n = 6 THEN '已理发' ELSE '' END, CASE WHEN days.n % 2 = 0 THEN '已洗澡' ELSE '' END,
       CASE WHEN days.n = 4 THEN '已剪' ELSE '' END, '已洗', CASE WHEN days.n % 2 = 0 THEN '已更衣' ELSE '' END,
       4 + days.n % 3, '已消毒', '已服', '已服', '已服', '午睡两小时',
       CASE WHEN days.n % 2 = 1 THEN '院内散步' ELSE '' END, '看电视',
       CASE WHEN e.contract = 'HT2023012' THEN '注意血压' ELSE '' END,
       CASE WHEN days.n % 2 = 0 THEN '王秀兰' ELSE '张桂芳' END, CASE WHEN days.n % 2 = 0 THEN '赵海' ELSE '孙丽' END
FROM days, elder_base_info e
WHERE e.contract IN ('HT2023001', 'HT2024015', 'HT2023012');

WITH RECURSIVE days(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM days WHERE n < 7)
INSERT INTO night_switch(elder_id, ser_date, wash_body, wash, dress, num, rest, emotion, remark, off_man, on_man)
SELECT e.id, date('now', 'localtime', '-' || (days.n - 1) || ' days') || ' 07:30:00',
       '已擦身', '已洗漱', '已更衣', 1 + days.n % 2,
       CASE WHEN days.n = 3 THEN '夜间醒来两次' ELSE '睡眠良好' END,
       CASE WHEN days.n = 3 THEN '有些焦虑' ELSE '平稳' END,
       CASE WHEN e.contract = 'HT2023012' THEN '晨起测血压' ELSE '' END,
       CASE WHEN days.n % 2 = 0 THEN '赵海' ELSE '孙丽' END, CASE WHEN days.n % 2 = 0 THEN '王秀兰' ELSE '张桂芳' END
FROM days, elder_base_info e
WHERE e.contract IN ('HT2023001', 'HT2024015', 'HT2023012');

WITH RECURSIVE days(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM days WHERE n < 7)
INSERT INTO tend_record(elder_id, elder_name, con_code, tend_date, health_memo, tend_memo, input_id, input_date)
SELECT e.id, e.oldername, e.contract, date('now', 'localtime', '-' || days.n || ' days'),
       CASE WHEN e.contract = 'HT2023012' THEN '血压偏高 150/90' ELSE '精神好，饮食正常' END,
       CASE WHEN e.contract = 'HT2023012' THEN '按时服降压药，测血压两次' ELSE '日常护理，协助散步' END,
       1, datetime('now', 'localtime', '-' || days.n || ' days', 'start of day', '+18 hours')
FROM days, elder_base_info e
WHERE e.contract IN ('HT2023001', 'HT2023012') AND days.n % 2 = 1;

INSERT INTO accident_record(elder_id, elder_name, con_code, tend_date, health_memo, tend_memo, duty_man, input_id,
                            input_date)
SELECT id, oldername, contract, datetime('now', 'localtime', '-2 days', 'start of day', '+9 hours', '+40 minutes'), 3,
       '起身时不慎碰到床头柜，左小腿轻微淤青，已冷敷', care_people, 1,
       datetime('now', 'localtime', '-2 days', 'start of day', '+10 hours')
FROM elder_base_info WHERE contract = 'HT2024015';

INSERT INTO accident_record(elder_id, elder_name, con_code, tend_date, health_memo, tend_memo, duty_man, input_id,
                            input_date)
SELECT id, oldername, contract, datetime('now', 'localtime', '-12 days', 'start of day', '+21 hours'), 0,
       '夜间突发胸闷，值班医生处置后送医院观察', '李慧敏,王秀兰', 1,
       datetime('now', 'localtime', '-9 days', 'start of day', '+15 hours')
FROM elder_base_info WHERE contract = 'HT2023012';
